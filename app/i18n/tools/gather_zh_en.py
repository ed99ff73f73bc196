"""Reads the English rows (key, pieces) so that Chinese rows can be checked against them."""
import re

SPEC = '/work/shared/spec'
PIECE = re.compile(r'"((?:[^"\\]|\\.)*)"|`([A-Za-z0-9]+)`|#(\d)')


def unescape(s):
    return re.sub(r'\\(.)', lambda m: '\n' if m.group(1) == 'n' else m.group(1), s)


def english_rows():
    """{key: (params or None, [pieces])}; a piece is ('lit', text) or ('par', name or '#n')."""
    lines = open(f'{SPEC}/piece-22.md', encoding='utf-8').read().split('\n')
    rows, group, active = {}, None, False
    for line in lines:
        if line.startswith('# Part 41.'):
            active = not line.startswith('# Part 41.101')
            group = None
            continue
        if not active:
            continue
        m = re.match(r'^`([A-Za-z0-9.]+)`\s*$', line)
        if m:
            group = m.group(1)
            continue
        m = re.match(r'^- `([A-Za-z0-9]+)`(?: \(([^)]*)\))?: (.*)$', line)
        if not m or not group:
            continue
        params = None
        if m.group(2) is not None:
            params = [p.strip().strip('`') for p in m.group(2).split(',')]
        pieces = []
        for pm in PIECE.finditer(m.group(3)):
            if pm.group(1) is not None:
                pieces.append(('lit', unescape(pm.group(1))))
            elif params is not None:
                pieces.append(('par', pm.group(2) or '#' + pm.group(3)))
        rows[f'{group}.{m.group(1)}'] = (params, pieces)
    return rows


def english_fixed():
    return {k: ''.join(t for _, t in p) for k, (params, p) in english_rows().items() if params is None}
