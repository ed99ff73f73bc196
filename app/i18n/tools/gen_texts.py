#!/usr/bin/env python3
"""Builds the typed text tree and the key tables from the two text tables.

    gen_texts.py --zh data/zh.tsv --en data/en.tsv --out <dir> [--stamp <file>]
                 [--shards 8] [--allow-partial]

Input: one row per line, `key<TAB>text` or `key<TAB>text<TAB>flag` (the flag
`written` in the Chinese file only). In a text, `\\n` is a line break, `\\t` a
tab and `\\\\` a backslash; `{name}` marks a parameter. Both files must hold
the same keys in the same order with the same parameter names.

Output (C++, into <dir>):
  texts.h          the node structs of the tree (public, included through
                   i18n/translations.h)
  texts_rows.h     the row tables and namespace builders (internal)
  texts_index.cpp  the namespace lists of both locales
  texts_<n>.cpp    one shard per group of namespaces: row tables, templates,
                   builders and the parameterised leaves
A file is rewritten only when its content changes, so a change of wording
recompiles one shard and leaves every user of texts.h alone.

Every fault of the data stops the build with a message that names the file,
the line and the key. With --allow-partial a namespace that one file lacks
entirely is left out of the tree (a warning says so); that serves the time
while the tables are being written namespace by namespace.
"""
import argparse
import os
import re
import sys

KEY_RE = re.compile(r'[a-z][A-Za-z0-9]*(?:\.[a-z][A-Za-z0-9]*){1,7}\Z')
PARAM_RE = re.compile(r'\{([a-z][A-Za-z0-9]*)\}')
ESCAPES = {'n': '\n', 't': '\t', '\\': '\\'}
FLAGS = {'written'}
MAX_PARAMS = 8  # the text function's fixed argument buffer (text_value.cpp)

# Names that cannot be C++ members as they stand: keywords, alternative tokens
# and macros that Qt or the C library define. Such a member gets a trailing
# underscore (`t.account.register_`); its key stays as it is.
RESERVED = set('''
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq
signals slots emit foreach forever major minor makedev errno assert
stdin stdout stderr offsetof setjmp unix linux
'''.split())
# Members of the hand-written root class that a namespace must not shadow.
ROOT_MEMBERS = {'locale'}


class Row:
    __slots__ = ('key', 'text', 'flag', 'line', 'pieces', 'params')

    def __init__(self, key, text, flag, line, pieces, params):
        self.key, self.text, self.flag, self.line = key, text, flag, line
        self.pieces, self.params = pieces, params


class Problems:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, msg):
        self.errors.append(msg)

    def warn(self, msg):
        self.warnings.append(msg)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != '\\':
            out.append(c)
            i += 1
            continue
        if i + 1 >= len(text):
            raise ValueError('the text ends with a lone backslash (write \\\\ for a backslash)')
        nxt = text[i + 1]
        if nxt not in ESCAPES:
            raise ValueError('unknown escape "\\%s" (only \\n, \\t and \\\\ are escapes)' % nxt)
        out.append(ESCAPES[nxt])
        i += 2
    return ''.join(out)


def split_template(text):
    """Returns (pieces, params): pieces are texts or ('param', index)."""
    pieces, params, pos = [], [], 0
    for m in PARAM_RE.finditer(text):
        literal = text[pos:m.start()]
        if '{' in literal or '}' in literal:
            raise ValueError('a brace stands outside a {name} mark')
        if literal:
            pieces.append(literal)
        name = m.group(1)
        if name not in params:
            params.append(name)
        pieces.append(('param', params.index(name)))
        pos = m.end()
    tail = text[pos:]
    if '{' in tail or '}' in tail:
        if not params:
            raise ValueError('the fixed text contains a brace')
        raise ValueError('a brace stands outside a {name} mark')
    if tail:
        pieces.append(tail)
    return pieces, params


def read_table(path, lang, problems):
    name = os.path.basename(path)
    rows = {}
    lower = {}
    try:
        with open(path, 'rb') as f:
            raw = f.read()
    except OSError as e:
        problems.error('%s: cannot be read: %s' % (path, e.strerror))
        return rows
    try:
        content = raw.decode('utf-8')
    except UnicodeDecodeError as e:
        line = raw[:e.start].count(b'\n') + 1
        problems.error('%s:%d: the line is not valid UTF-8' % (name, line))
        return rows
    if content.startswith('\ufeff'):
        problems.error('%s:1: the file starts with a byte-order mark' % name)
        return rows
    lines = content.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    for number, line in enumerate(lines, 1):
        where = '%s:%d' % (name, number)
        if '\r' in line:
            problems.error('%s: malformed line: it holds a carriage return (use LF line ends)' % where)
            continue
        fields = line.split('\t')
        if line == '' or len(fields) not in (2, 3):
            problems.error('%s: malformed line: expected "key<TAB>text" or "key<TAB>text<TAB>flag", '
                           'found %d field(s)' % (where, len(fields) if line else 0))
            continue
        key, text = fields[0], fields[1]
        flag = fields[2] if len(fields) == 3 else None
        if not KEY_RE.match(key):
            problems.error('%s: malformed line: "%s" is not a key (2 to 8 lowerCamelCase '
                           'segments of ASCII letters and digits joined by dots)' % (where, key))
            continue
        if flag is not None:
            if lang != 'zh':
                problems.error('%s: key "%s": flags belong to the Chinese file only' % (where, key))
                continue
            if flag not in FLAGS:
                problems.error('%s: key "%s": unknown flag "%s"' % (where, key, flag))
                continue
        try:
            value = unescape(text)
            pieces, params = split_template(value)
        except ValueError as e:
            problems.error('%s: key "%s": %s' % (where, key, e))
            continue
        if key in rows:
            problems.error('%s: key "%s" is duplicated (first on line %d)' % (where, key, rows[key].line))
            continue
        folded = key.lower()
        if folded in lower:
            problems.error('%s: key "%s" differs only in letter case from "%s" (line %d)'
                           % (where, key, lower[folded].key, lower[folded].line))
            continue
        if len(params) > MAX_PARAMS:
            problems.error('%s: key "%s": %d parameters, at most %d are supported'
                           % (where, key, len(params), MAX_PARAMS))
            continue
        row = Row(key, value, flag, number, pieces, params)
        rows[key] = row
        lower[folded] = row
    for key, row in rows.items():
        parts = key.split('.')
        for n in range(1, len(parts)):
            parent = '.'.join(parts[:n])
            if parent in rows:
                problems.error('%s:%d: key "%s" is the parent path of the key "%s" (line %d)'
                               % (name, rows[parent].line, parent, key, row.line))
    return rows


def namespace_of(key):
    return key.split('.', 1)[0]


def reconcile(zh, en, zh_name, en_name, allow_partial, problems):
    """Checks that the tables agree; returns the keys of the tree in table order."""
    zh_ns = {namespace_of(k) for k in zh}
    en_ns = {namespace_of(k) for k in en}
    skipped = set()
    if allow_partial:
        for ns, here, there in ((zh_ns - en_ns, zh_name, en_name), (en_ns - zh_ns, en_name, zh_name)):
            for n in sorted(ns):
                problems.warn('namespace "%s" is in %s only; it is left out of the tree until %s has it'
                              % (n, here, there))
                skipped.add(n)
    for key, row in zh.items():
        if namespace_of(key) not in skipped and key not in en:
            problems.error('%s:%d: key "%s" is missing in %s' % (zh_name, row.line, key, en_name))
    for key, row in en.items():
        if namespace_of(key) not in skipped and key not in zh:
            problems.error('%s:%d: key "%s" is missing in %s' % (en_name, row.line, key, zh_name))
    common = [k for k in zh if k in en]
    for key in common:
        a, b = zh[key], en[key]
        if set(a.params) != set(b.params):
            problems.error('key "%s": the parameters differ: %s:%d has {%s}, %s:%d has {%s}'
                           % (key, zh_name, a.line, ', '.join(a.params) or 'none',
                              en_name, b.line, ', '.join(b.params) or 'none'))
    en_order = [k for k in en if k in zh]
    for a, b in zip(common, en_order):
        if a != b:
            problems.error('key "%s" (%s:%d) stands where %s has "%s" (line %d): '
                           'both tables keep the same order'
                           % (b, en_name, en[b].line, zh_name, a, zh[a].line))
            break
    return common


# ---------------------------------------------------------------- the tree

class Node:
    def __init__(self, path):
        self.path = path          # list of segments
        self.members = []         # ('leaf', name, key) or ('node', name, Node)
        self.children = {}
        self.type_name = None

    def child(self, seg):
        node = self.children.get(seg)
        if node is None:
            node = Node(self.path + [seg])
            self.children[seg] = node
            self.members.append(('node', seg, node))
        return node


def member_name(seg):
    return seg + '_' if seg in RESERVED else seg


def build_tree(keys):
    root = Node([])
    for key in keys:
        parts = key.split('.')
        node = root
        for seg in parts[:-1]:
            node = node.child(seg)
        node.members.append(('leaf', parts[-1], key))
    used = set()

    def name_types(node):
        base = 'Translations' + ''.join(s[0].upper() + s[1:] for s in node.path)
        name, n = base + 'Zh', 2
        while name in used:
            name, n = '%s_%dZh' % (base, n), n + 1
        used.add(name)
        node.type_name = name
        for kind, _, child in node.members:
            if kind == 'node':
                name_types(child)

    for _, _, ns in root.members:
        name_types(ns)
    return root


def post_order(node):
    for kind, _, child in node.members:
        if kind == 'node':
            yield from post_order(child)
    yield node


def ident(key):
    return key.replace('.', '_')


def cpp_u16(text):
    out = []
    for c in text:
        if c == '\\':
            out.append('\\\\')
        elif c == '"':
            out.append('\\"')
        elif c == '\n':
            out.append('\\n')
        elif c == '\t':
            out.append('\\t')
        elif ord(c) < 0x20 or ord(c) == 0x7f:
            out.append('\\%03o' % ord(c))
        else:
            out.append(c)
    return 'u"%s"sv' % ''.join(out)


def signature(row):
    return ', '.join('const TextArg& %s' % member_name(p) for p in row.params)


HEADER_NOTE = '// Generated by app/i18n/tools/gen_texts.py from app/i18n/data/zh.tsv and en.tsv. Do not edit.\n'


def gen_header(root, zh):
    out = [HEADER_NOTE, '#pragma once\n',
           '// The node types of the text tree. Each node is one struct shared by both\n'
           '// locales: a fixed leaf is a QString over static text, a parameterised leaf\n'
           '// a function of its named parameters. Read them through kelo::t().\n',
           '#include "i18n/text_value.h"\n\n#include <span>\n\nnamespace kelo {\n']
    for _, _, ns in root.members:
        for node in post_order(ns):
            out.append('\n// %s\nstruct %s {\n' % ('.'.join(node.path), node.type_name))
            for kind, seg, val in node.members:
                name = member_name(seg)
                if kind == 'node':
                    out.append('    %s %s;\n' % (val.type_name, name))
                elif zh[val].params:
                    out.append('    QString %s(%s) const;\n' % (name, signature(zh[val])))
                    out.append('    TextTemplate tpl_%s;\n' % seg)
                else:
                    out.append('    QString %s;\n' % name)
            out.append('};\n')
    out.append('\nnamespace detail {\n\n// The namespaces of one root, in table order.\nstruct TextNamespaces {\n')
    for _, seg, ns in root.members:
        out.append('    const %s& %s;\n' % (ns.type_name, member_name(seg)))
    out.append('};\n\nTextNamespaces chineseNamespaces();\nTextNamespaces englishNamespaces();\n'
               '// The rows of each table, one span per namespace, in table order.\n'
               'std::span<const TextRowSpan> chineseRows();\nstd::span<const TextRowSpan> englishRows();\n'
               '// The key index of both tables (they hold the same keys in the same order).\n'
               'std::span<const quint32> keySlots();\n\n'
               '}  // namespace detail\n}  // namespace kelo\n')
    return ''.join(out)


def gen_rows_header(root, counts):
    out = [HEADER_NOTE, '#pragma once\n// Internal to the generated sources.\n',
           '#include "i18n/generated/texts.h"\n\nnamespace kelo::detail {\n\n']
    for _, seg, ns in root.members:
        n = counts[seg]
        out.append('extern const TextRow kZhRows_%s[%d];\nextern const TextRow kEnRows_%s[%d];\n'
                   'const %s& %sZh();\nconst %s& %sEn();\n'
                   % (seg, n, seg, n, ns.type_name, seg, ns.type_name, seg))
    out.append('\n}  // namespace kelo::detail\n')
    return ''.join(out)


def gen_templates(lang, keys, table, zh):
    out = []
    for key in keys:
        row = table[key]
        if not zh[key].params:
            continue
        order = zh[key].params                 # the signature's order
        pieces = []
        for p in row.pieces:
            if isinstance(p, tuple):
                pieces.append('{{}, %d}' % order.index(row.params[p[1]]))
            else:
                pieces.append('{%s, -1}' % cpp_u16(p))
        tag = lang.capitalize()
        out.append('constexpr detail::TextPiece k%sPieces_%s[] = {%s};\n' % (tag, ident(key), ', '.join(pieces)))
        out.append('constexpr detail::TextTemplateData k%sTpl_%s{k%sPieces_%s, %d, kParams_%s, %d};\n'
                   % (tag, ident(key), tag, ident(key), len(pieces), ident(key), len(order)))
    return ''.join(out)


def gen_rows(lang, seg, keys, table, zh):
    tag = lang.capitalize()
    out = ['constinit const TextRow k%sRows_%s[%d] = {\n' % (tag, seg, len(keys))]
    for key in keys:
        if zh[key].params:
            out.append('    {%s, {}, &k%sTpl_%s},\n' % (cpp_u16(key), tag, ident(key)))
        else:
            out.append('    {%s, %s, nullptr},\n' % (cpp_u16(key), cpp_u16(table[key].text)))
    out.append('};\n')
    return ''.join(out)


def gen_init(node, index, zh, indent):
    """The designated initializer of one node, reading the rows through `r`."""
    pad = ' ' * indent
    out = ['{\n']
    for kind, seg, val in node.members:
        name = member_name(seg)
        if kind == 'node':
            out.append('%s    .%s = %s,\n' % (pad, name, gen_init(val, index, zh, indent + 4)))
        elif zh[val].params:
            out.append('%s    .tpl_%s = {r[%d].tpl},\n' % (pad, seg, index[val]))
        else:
            out.append('%s    .%s = staticText(r[%d].text),\n' % (pad, name, index[val]))
    out.append(pad + '}')
    return ''.join(out)


def gen_shard(number, namespaces, zh, en):
    out = [HEADER_NOTE, '// Shard %d of the text tree.\n' % number]
    if not namespaces:
        out.append('// (no namespace)\n')
        return ''.join(out)
    out.append('#include "i18n/generated/texts_rows.h"\n\n#include <new>\n\nnamespace kelo {\n\n'
               'using namespace std::string_view_literals;\n\nnamespace {\n\n')
    for seg, ns, keys in namespaces:
        params = [k for k in keys if zh[k].params]
        if params:
            out.append('// %s: parameter names and templates\n' % seg)
            for key in params:
                out.append('constexpr std::u16string_view kParams_%s[] = {%s};\n'
                           % (ident(key), ', '.join(cpp_u16(p) for p in zh[key].params)))
            out.append(gen_templates('zh', keys, zh, zh))
            out.append(gen_templates('en', keys, en, zh))
            out.append('\n')
    out.append('}  // namespace\n\nnamespace detail {\n\n')
    for seg, ns, keys in namespaces:
        index = {k: i for i, k in enumerate(keys)}
        out.append(gen_rows('zh', seg, keys, zh, zh))
        out.append(gen_rows('en', seg, keys, en, zh))
        out.append('\nnamespace {\n%s build_%s(const TextRow* r) {\n    return %s;\n}\n}  // namespace\n\n'
                   % (ns.type_name, seg, gen_init(ns, index, zh, 4)))
        # Built in place and never destroyed: the texts are static data, and
        # no destructor code or exit-time work is spent on them.
        for lang in ('Zh', 'En'):
            out.append('const {t}& {s}{l}() {{\n'
                       '    alignas({t}) static unsigned char storage[sizeof({t})];\n'
                       '    static const {t}* n = new (storage) {t}(build_{s}(k{l}Rows_{s}));\n'
                       '    return *n;\n}}\n\n'.format(t=ns.type_name, s=seg, l=lang))
    out.append('}  // namespace detail\n\n')
    for seg, ns, keys in namespaces:
        for node in post_order(ns):
            for kind, leaf, key in node.members:
                if kind != 'leaf' or not zh[key].params:
                    continue
                args = ', '.join('&' + member_name(p) for p in zh[key].params)
                out.append('QString %s::%s(%s) const {\n    return tpl_%s.format({%s});\n}\n\n'
                           % (node.type_name, member_name(leaf), signature(zh[key]), leaf, args))
    out.append('}  // namespace kelo\n')
    return ''.join(out)


def gen_index(root, counts, by_ns):
    out = [HEADER_NOTE, '#include "i18n/generated/texts_rows.h"\n\nnamespace kelo::detail {\n\n'
           'using namespace std::string_view_literals;\n\nnamespace {\n']
    for lang in ('Zh', 'En'):
        out.append('constexpr TextRowSpan k%sParts[] = {\n' % lang)
        for _, seg, _ in root.members:
            out.append('    {%s, k%sRows_%s, %d},\n' % (cpp_u16(seg), lang, seg, counts[seg]))
        if not root.members:
            out.append('    {u""sv, nullptr, 0},\n')
        out.append('};\n')
    out.append(gen_slots(root, by_ns))
    out.append('}  // namespace\n\n')
    out.append('std::span<const quint32> keySlots() {\n    return kKeySlots;\n}\n\n')
    size = '' if root.members else '.first(0)'
    out.append('std::span<const TextRowSpan> chineseRows() {\n    return std::span(kZhParts)%s;\n}\n\n' % size)
    out.append('std::span<const TextRowSpan> englishRows() {\n    return std::span(kEnParts)%s;\n}\n\n' % size)
    for lang, fn in (('Zh', 'chineseNamespaces'), ('En', 'englishNamespaces')):
        refs = ', '.join('%s%s()' % (seg, lang) for _, seg, _ in root.members)
        out.append('TextNamespaces %s() {\n    return {%s};\n}\n\n' % (fn, refs))
    out.append('}  // namespace kelo::detail\n')
    return ''.join(out)


def key_hash(key):
    """FNV-1a over UTF-16 code units, as detail::keyHash computes it."""
    h = 2166136261
    for unit in utf16_units(key):
        h = ((h ^ unit) * 16777619) & 0xFFFFFFFF
    return h


def utf16_units(text):
    data = text.encode('utf-16-le')
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]


def gen_slots(root, by_ns):
    """The open-addressing index of the keys: (namespace << 16 | row) per slot."""
    total = sum(len(v) for v in by_ns.values())
    capacity = 16
    while capacity < total * 2:
        capacity *= 2
    slots = [0xFFFFFFFF] * capacity
    for p, (_, seg, _) in enumerate(root.members):
        for r, key in enumerate(by_ns[seg]):
            at = key_hash(key) & (capacity - 1)
            while slots[at] != 0xFFFFFFFF:
                at = (at + 1) & (capacity - 1)
            slots[at] = p << 16 | r
    lines = []
    for i in range(0, capacity, 8):
        lines.append('    ' + ', '.join('0x%08X' % v for v in slots[i:i + 8]) + ',\n')
    return 'constinit const quint32 kKeySlots[%d] = {\n%s};\n' % (capacity, ''.join(lines))


def assign_shards(root, counts, shards):
    loads = [0] * shards
    groups = [[] for _ in range(shards)]
    order = sorted(range(len(root.members)), key=lambda i: -counts[root.members[i][1]])
    for i in order:
        target = loads.index(min(loads))
        groups[target].append(i)
        loads[target] += counts[root.members[i][1]]
    return [sorted(g) for g in groups]


def write_if_changed(path, content):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == content:
                return
    except OSError:
        pass
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(content)
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--zh', required=True)
    ap.add_argument('--en', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--stamp')
    ap.add_argument('--shards', type=int, default=8)
    ap.add_argument('--allow-partial', action='store_true')
    args = ap.parse_args(argv)

    problems = Problems()
    zh = read_table(args.zh, 'zh', problems)
    en = read_table(args.en, 'en', problems)
    zh_name, en_name = os.path.basename(args.zh), os.path.basename(args.en)
    keys = [] if problems.errors else reconcile(zh, en, zh_name, en_name, args.allow_partial, problems)
    root = build_tree(keys)
    for _, seg, _ in root.members:
        if seg in ROOT_MEMBERS:
            problems.error('namespace "%s" would hide a member of the root; rename it' % seg)

    for w in problems.warnings:
        print('gen_texts: warning: ' + w, file=sys.stderr)
    if problems.errors:
        for e in problems.errors[:50]:
            print('gen_texts: error: ' + e, file=sys.stderr)
        if len(problems.errors) > 50:
            print('gen_texts: error: ... and %d more' % (len(problems.errors) - 50), file=sys.stderr)
        return 1

    by_ns = {}
    for key in keys:
        by_ns.setdefault(namespace_of(key), []).append(key)
    counts = {ns: len(k) for ns, k in by_ns.items()}
    os.makedirs(args.out, exist_ok=True)
    write_if_changed(os.path.join(args.out, 'texts.h'), gen_header(root, zh))
    write_if_changed(os.path.join(args.out, 'texts_rows.h'), gen_rows_header(root, counts))
    write_if_changed(os.path.join(args.out, 'texts_index.cpp'), gen_index(root, counts, by_ns))
    for number, group in enumerate(assign_shards(root, counts, args.shards)):
        namespaces = [(root.members[i][1], root.members[i][2], by_ns[root.members[i][1]]) for i in group]
        write_if_changed(os.path.join(args.out, 'texts_%d.cpp' % number), gen_shard(number, namespaces, zh, en))
    if args.stamp:
        with open(args.stamp, 'w') as f:
            f.write('%d rows\n' % len(keys))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
