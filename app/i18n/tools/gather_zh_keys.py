"""Expands the key lists of the Chinese text table into the full ordered key list."""
import re
import sys

SPEC = '/work/shared/spec'

NAMESPACES = ['account', 'vazovevPsi', 'checkstand', 'common', 'customer', 'deposit', 'desk',
              'feedback', 'finance', 'goods', 'onAccount', 'order', 'orderCalling', 'reserve',
              'saveLiquor', 'secondaryScreen', 'services', 'settings', 'settlement', 'verify',
              'widgets']

# Rows per namespace: total, fixed, parameterised, fixed with the currency placeholder.
COUNTS = {
    'account': (186, 166, 20, 4), 'vazovevPsi': (14, 13, 1, 0), 'checkstand': (264, 217, 47, 1),
    'common': (22, 20, 2, 0), 'customer': (814, 718, 96, 2), 'deposit': (103, 102, 1, 0),
    'desk': (435, 381, 54, 1), 'feedback': (20, 14, 6, 0), 'finance': (733, 715, 18, 80),
    'goods': (585, 550, 35, 8), 'onAccount': (192, 179, 13, 3), 'order': (625, 584, 41, 12),
    'orderCalling': (77, 71, 6, 0), 'reserve': (114, 107, 7, 0), 'saveLiquor': (106, 100, 6, 0),
    'secondaryScreen': (9, 9, 0, 0), 'services': (34, 16, 18, 0), 'settings': (613, 589, 24, 1),
    'settlement': (316, 281, 35, 0), 'verify': (36, 30, 6, 0), 'widgets': (150, 134, 16, 1),
}

# Row that the key lists lack; it follows this key (its place in the English table).
EXTRA_KEY = 'settings.storeInfo.expireTime'

SIMPLE = re.compile(r'^- `([A-Za-z0-9.]+)`(?: \(resumed\))?: ([A-Za-z0-9]+(?:, [A-Za-z0-9]+)*)$')
FOR_GROUPS = re.compile(r'^- `([A-Za-z0-9.]+)\.<\w+>`: ([A-Za-z0-9, ]+?), for the (?:\d+ )?\w+ ([A-Za-z0-9, ]+)$')
SAME_AS = re.compile(r'^- `([A-Za-z0-9.]+)`: the same (\d+) last segments as `([A-Za-z0-9.]+)`, in the same order$')
INSERT = re.compile(r'^- \(the rows of `([A-Za-z0-9.]+)`, Part (\d+\.\d+), stand here\)$')


def split_list(text):
    return [s.strip() for s in text.split(',') if s.strip()]


def read_parts():
    """Returns {section: [keys or ("insert", section)]} for the sections of the Chinese table."""
    lines = open(f'{SPEC}/piece-21.md', encoding='utf-8').read().split('\n')
    parts = {}
    part = None
    in_list = False
    for no, line in enumerate(lines, 1):
        m = re.match(r'^# Part (\d+\.\d+)', line)
        if m:
            part = m.group(1)
            in_list = False
            continue
        if line.startswith('(a) Key list'):
            in_list = True
            parts[part] = []
            continue
        if line.startswith('(b)') or line.startswith('**'):
            in_list = False
        if not in_list or not line.startswith('- '):
            continue
        keys = parts[part]
        if m := SIMPLE.match(line):
            keys += [f'{m.group(1)}.{s}' for s in split_list(m.group(2))]
        elif m := FOR_GROUPS.match(line):
            for group in split_list(m.group(3)):
                keys += [f'{m.group(1)}.{group}.{s}' for s in split_list(m.group(2))]
        elif m := SAME_AS.match(line):
            src = m.group(3) + '.'
            segs = [k[len(src):] for k in keys if k.startswith(src) and '.' not in k[len(src):]]
            if len(segs) != int(m.group(2)):
                sys.exit(f'line {no}: expected {m.group(2)} segments, found {len(segs)}')
            keys += [f'{m.group(1)}.{s}' for s in segs]
        elif m := INSERT.match(line):
            keys.append(('insert', m.group(2)))
        else:
            sys.exit(f'line {no}: unreadable key list line: {line}')
    return parts


def ordered_keys():
    parts = read_parts()
    inserted = {p for keys in parts.values() for k in keys if isinstance(k, tuple) for p in [k[1]]}
    by_ns = {ns: [] for ns in NAMESPACES}
    for part in sorted(parts, key=lambda p: [int(x) for x in p.split('.')]):
        if part in inserted:
            continue
        for k in parts[part]:
            ks = parts[k[1]] if isinstance(k, tuple) else [k]
            for key in ks:
                by_ns[key.split('.')[0]].append(key)
    for ns, keys in by_ns.items():
        # The finance channel is named ruzuva everywhere else.
        by_ns[ns] = ['finance.filter.channels.ruzuva' if k == 'finance.filter.channels.winpos' else k
                     for k in keys]
    return by_ns


if __name__ == '__main__':
    by_ns = ordered_keys()
    total = 0
    for ns in NAMESPACES:
        n = len(by_ns[ns])
        total += n
        dup = len(by_ns[ns]) - len(set(by_ns[ns]))
        print(f'{ns:16} {n:4} expected {COUNTS[ns][0]:4}' + ('' if n == COUNTS[ns][0] else '  MISMATCH') +
              (f' dup {dup}' if dup else ''))
    print('total', total)
