"""Gathers every Chinese text that the written description of the terminal gives for a key.

Reads the key list (gather_zh_keys.py), then three kinds of source:
  table   - the rows of the Chinese text table itself (templates and telling texts),
  ns      - the Key / Chinese / English tables of the text namespaces,
  mention - any other place that quotes a text beside its key.
Writes a JSON file {key: [{text, kind, src}]} for gather_zh_build.py.
"""
import glob
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gather_zh_en import english_fixed  # noqa: E402
from gather_zh_keys import NAMESPACES, SPEC, ordered_keys  # noqa: E402

QUOTED = r'"((?:[^"\\]|\\.)*)"'
KEY_RE = re.compile(r'(?<![A-Za-z0-9_.])(?:t\.)?((?:' + '|'.join(NAMESPACES) +
                    r')(?:\.[A-Za-z0-9]+)+)(?:\([A-Za-z0-9, ]*\))?')
CJK = re.compile(r'[\u2e80-\u9fff\uff00-\uffef\u201c\u201d\u2018\u2019]')


def unescape(s, table_escapes):
    """The namespace tables write \\n, \\" and \\| inside quoted texts."""
    if not table_escapes:
        return s.replace('\\"', '"')
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s):
            nxt = s[i + 1]
            out.append({'n': '\n', '"': '"', '|': '|', 't': '\t', '\\': '\\'}.get(nxt, '\\' + nxt))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return ''.join(out)


def split_cells(line):
    body = line.strip()
    if body.startswith('|'):
        body = body[1:]
    if body.endswith('|') and not body.endswith('\\|'):
        body = body[:-1]
    return [c.strip() for c in re.split(r'(?<!\\)\|', body)]


SEQ_TOKEN = re.compile(r'\s*(?:"((?:[^"\\]|\\.)*)"|(Q)\b|(\(line break\)))')
LINES_WORDS = {'two': 2, 'three': 3, 'four': 4, 'five': 5}


def parse_sequence(text, pos, table_escapes):
    """Quoted pieces, Q (one ASCII double quote) and (line break) marks from pos on: (text, end)."""
    out, end, any_piece = [], pos, False
    while True:
        m = SEQ_TOKEN.match(text, end)
        if not m:
            break
        if m.group(1) is not None:
            out.append(unescape(m.group(1), table_escapes))
            any_piece = True
        elif m.group(2):
            out.append('"')
        else:
            out.append('\n')
        end = m.end()
    return (''.join(out), end) if any_piece else (None, pos)


def parse_text_cell(cell, table_escapes):
    """A cell that is only a text (quoted pieces, Q marks, (line break) marks, or "N lines:" and
    the lines): the text, else None. Annotations in brackets after it ("(empty)") are allowed."""
    m = re.fullmatch(r'(two|three|four|five) lines: (' + r'"(?:[^"\\]|\\.)*"' + r'(?:, "(?:[^"\\]|\\.)*")*)', cell)
    if m:
        lines = [unescape(q, table_escapes) for q in re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(2))]
        return '\n'.join(lines) if len(lines) == LINES_WORDS[m.group(1)] else None
    text, end = parse_sequence(cell, 0, table_escapes)
    if text is None or not re.fullmatch(r'\s*(\([^"]*\))?', cell[end:]):
        return None
    return text


def keys_of_cell(cell, keys):
    """A cell that holds nothing but keys: the keys (ranges `a.monday` … `sunday` expanded)."""
    rest = re.sub(r'`[^`]*`', '', cell)
    if re.sub(r'[\s,…]|and', '', rest):
        return None
    found = []
    names = re.findall(r'`([^`]*)`', cell)
    if '…' in cell and len(names) == 2:
        first = re.sub(r'\(.*\)$', '', names[0]).removeprefix('t.')
        if first in keys:
            parent = first.rsplit('.', 1)[0]
            siblings = [k for k in keys if k.rsplit('.', 1)[0] == parent]
            last = parent + '.' + names[1]
            if last in siblings:
                return siblings[siblings.index(first):siblings.index(last) + 1]
        return None
    for n in names:
        n = re.sub(r'\([A-Za-z0-9, ]*\)$', '', n).removeprefix('t.')
        if n not in keys:
            return None
        found.append(n)
    return found or None


Q = r'"(?:[^"\\]|\\.)*"'
LB = r'(?:\s*\(line break\)\s*' + Q + r')*'
QL = Q + LB
# One text with its translation: "A" / "B", "A" ("B"), ("A", "B"), ("A" / "B").
ITEM = (r'(?:\(\s*' + QL + r'(?:\s*(?:/|,|;)\s*' + QL + r')*\s*\)|' + QL +
        r'(?:\s*/\s*' + QL + r'|\s*\(\s*' + QL + r'\s*\))*)')
AFTER = re.compile(r'^`?(?:\s*\(\s*|\s*,\s*(?:zh\s+)?|\s*:\s*|\s*=\s*|\s+(?:zh\s+)?)?(' + ITEM + ')')
# After a key's last segments the text follows at once (a comma there starts the next piece
# of a described template).
REL_AFTER = re.compile(r'^`(?:\s*\(\s*|\s*:\s*|\s+)?(' + ITEM + ')')
REL_AFTER_PAREN = re.compile(r'^`\s*(\(\s*' + QL + r'(?:\s*(?:/|,|;)\s*' + QL + r')*\s*\))')
BEFORE = re.compile('(' + QL + r'(?:\s*/\s*' + QL + r')*)\s*\(`?(?:t\.)?$')


def item_texts(item, esc):
    """The texts of one item, a (line break) joining two quoted pieces into one text."""
    texts = []
    for m in re.finditer(r'(\(line break\)\s*)?(' + Q + ')', item):
        t = unescape(m.group(2)[1:-1], esc)
        if m.group(1) and texts:
            texts[-1] += '\n' + t
        else:
            texts.append(t)
    return texts


def parse_items(cell, esc):
    """A cell that is a comma-separated list of items: the texts of each item."""
    cell = cell.strip()
    if not re.fullmatch(ITEM + r'(?:\s*,\s*' + ITEM + r')*', cell):
        return None
    return [item_texts(m.group(0), esc) for m in re.finditer(ITEM, cell)]

# A run of last segments followed by their texts: `far`, `near` ("远", "近"; "Old", "Recent").
REL_LIST = re.compile(r'((?:`[a-z][A-Za-z0-9.]*`,\s*(?:and\s+)?)+`[a-z][A-Za-z0-9.]*`)\s*\(((?:' + Q +
                      r',\s*)+' + Q + r')(?:;\s*((?:' + Q + r',\s*)*' + Q + r'))?\)')

PAIR = re.compile(r'\(\s*(' + Q + r')\s*,\s*(' + Q + r')\s*\)|(' + Q + r')\s*(?:/|\(\s*)\s*(' + Q + ')')


LIST_PAIR = re.compile(r'((?:' + Q + r',\s*)+' + Q + r')\s*/\s*((?:' + Q + r',\s*)+' + Q + ')')


def pairs_of(line):
    """The (start, end, Chinese, English) text pairs that a line quotes (end None inside a list); a list of texts and the
    list of their translations ("日", "一" / "Sun", "Mon") pair up item by item."""
    out, taken = [], set()
    for m in LIST_PAIR.finditer(line):
        a = [unescape(q[1:-1], True) for q in re.findall(Q, m.group(1))]
        b = [unescape(q[1:-1], True) for q in re.findall(Q, m.group(2))]
        taken.update(range(m.start(), m.end()))
        if len(a) == len(b):
            for x, y in zip(a, b):
                if bool(CJK.search(x)) != bool(CJK.search(y)):
                    out.append((m.start(), None, x, y) if CJK.search(x) else (m.start(), None, y, x))
    for m in PAIR.finditer(line):
        if m.start() in taken:
            continue
        a, b = [unescape(x[1:-1], True) for x in (m.group(1) or m.group(3), m.group(2) or m.group(4))]
        if bool(CJK.search(a)) != bool(CJK.search(b)):
            out.append((m.start(), m.end(), a, b) if CJK.search(a) else (m.start(), m.end(), b, a))
    return out


def partner_in_row(cells, text):
    """The Chinese text that stands with the English `text` in a table row: beside it in its own
    cell, or alone in a neighbouring cell."""
    quotes = [[unescape(q[1:-1], True) for q in re.findall(Q, c)] for c in cells]
    for c, qs in enumerate(quotes):
        if text not in qs:
            continue
        i = qs.index(text)
        near = [qs[j] for j in (i - 1, i + 1) if 0 <= j < len(qs) and CJK.search(qs[j])]
        if near:
            return near[0]
        for d in (c - 1, c + 1):
            if 0 <= d < len(quotes) and len(quotes[d]) == 1 and CJK.search(quotes[d][0]):
                return quotes[d][0]
    return None


def part_lines(path):
    """(line number, section number or None, line) for every line of a file but the section headings."""
    part = None
    for no, line in enumerate(open(path, encoding='utf-8').read().split('\n'), 1):
        m = re.match(r'^# Part (\d+\.\d+)', line)
        if m:
            part = m.group(1)
            continue
        yield no, part, line


class Gatherer:
    def __init__(self):
        by_ns = ordered_keys()
        self.order = [k for ns in NAMESPACES for k in by_ns[ns]]
        self.keys = dict.fromkeys(self.order)  # ordered: ranges of keys follow table order
        self.found = {}

    def read_all(self):
        """Every source, the strongest first: later readers look only at keys still open."""
        self.read_table_parts()
        self.read_namespace_parts()
        self.read_mentions()
        self.read_pairs()
        self.read_segment_rows()
        return self

    def add(self, key, text, kind, src):
        self.found.setdefault(key, []).append({'text': text, 'kind': kind, 'src': src})

    # The Chinese table: its (b) and (c) tables and its "Text | Keys" tables.
    def read_table_parts(self):
        header = None
        for no, part, line in part_lines(f'{SPEC}/piece-21.md'):
            if not part or not part.startswith('40.') or part in ('40.101', '40.102'):
                continue
            if not line.startswith('|'):
                header = None
                self._read_give_line(line, f'piece-21.md:{no} (§{part})')
                continue
            cells = split_cells(line)
            if header is None:
                header = cells
                continue
            if cells[0].startswith('---'):
                continue
            src = f'piece-21.md:{no} (§{part})'
            if header == ['Key', 'Text'] or header == ['Key', 'Parameters', 'Template']:
                key = cells[0].strip('`')
                text = parse_text_cell(cells[-1], False)
                if key not in self.keys:
                    print(f'unknown key {key} at {src}', file=sys.stderr)
                elif text is None:
                    self.add(key, None, 'described', src + ': ' + cells[-1])
                else:
                    self.add(key, text, 'table', src)
            elif header == ['Text', 'Keys']:
                text = parse_text_cell(cells[0], False)
                ks = keys_of_cell(cells[1], self.keys)
                if text is None or ks is None:
                    print(f'unreadable row at {src}: {line}', file=sys.stderr)
                    continue
                for k in ks:
                    self.add(k, text, 'table', src)

    def _read_give_line(self, line, src):
        """Texts that the notes of the table sections give for keys, outside the tables."""
        m = re.match(r'^- `([A-Za-z0-9.]+)`(?:, parameters [`a-zA-Z0-9, ]+| \([`a-zA-Z0-9, ]+\)): (?=")', line)
        if m and m.group(1) in self.keys:
            # A template that holds a vertical bar stands outside the tables.
            text, end = parse_sequence(line, m.end(), False)
            if text is not None:
                self.add(m.group(1), text, 'table', src)
            return
        # "`a`, `b` and `c` give "…"" and "`a` and `b` ("…")": every key of the run has the text.
        run = r'((?:`[A-Za-z0-9.]+`(?:, and |, | and ))*`[A-Za-z0-9.]+`)'
        for m in re.finditer(run + r'(?: (?:both |all )?gives? | \()(?=")', line):
            if m.group(0).endswith('(') and not re.search(r'(?:^|[:;] )$', line[:m.start()]):
                continue  # "(…)" after a run names the text of all its keys only in a list of equal rows
            ks = keys_of_cell(m.group(1), self.keys)
            text, end = parse_sequence(line, m.end(), False)
            closing = r'\)' if m.group(0).endswith('(') else r'(?:[.;,:]|\s|$)'
            if ks and text is not None and re.match(closing, line[end:] or ' '):
                for k in ks:
                    self.add(k, text, 'table', src)

    # The namespace sections: Key / Chinese / English tables.
    def read_namespace_parts(self):
        header = None
        for no, part, line in part_lines(f'{SPEC}/piece-01.md'):
            if not line.startswith('|'):
                header = None
                continue
            cells = split_cells(line)
            if header is None:
                header = cells
                continue
            if header != ['Key', 'Chinese', 'English'] or cells[0].startswith('---'):
                continue
            src = f'piece-01.md:{no} (§{part})'
            ks = keys_of_cell(cells[0], self.keys)
            if ks is None:
                print(f'unreadable key cell at {src}: {cells[0]}', file=sys.stderr)
                continue
            text = parse_text_cell(cells[1], True)
            if text is None:
                texts = re.findall(QUOTED, cells[1])
                if len(texts) == len(ks) > 1 and re.fullmatch(r'(' + QUOTED + r',?\s*)+', cells[1]):
                    for k, t in zip(ks, texts):
                        self.add(k, unescape(t, True), 'ns', src)
                else:
                    for k in ks:
                        self.add(k, None, 'described', src + ': ' + cells[1])
                continue
            for k in ks:
                self.add(k, text, 'ns', src)

    # Every other place: a table cell of keys beside a cell of texts, a key with a quoted
    # text right after it, or a quoted text right before "(`key`)".
    def read_mentions(self):
        for path in sorted(glob.glob(f'{SPEC}/*.md')):
            name = os.path.basename(path)
            lines = open(path, encoding='utf-8').read().split('\n')
            part = None
            esc = True  # every file writes \n for a line break inside a quoted text
            for no, line in enumerate(lines, 1):
                m = re.match(r'^# Part (\d+\.\d+)', line)
                if m:
                    part = m.group(1)
                    continue
                src = f'{name}:{no} (§{part})'
                if line.startswith('|'):
                    if name == 'piece-01.md' and self._in_ns_table(lines, no):
                        continue
                    if name == 'piece-21.md' and part and part.startswith('40.'):
                        continue
                    cells = split_cells(line)
                    for i, cell in enumerate(cells[:-1]):
                        ks = keys_of_cell(cell, self.keys)
                        items = parse_items(cells[i + 1], esc) if ks else None
                        if not items:
                            continue
                        if len(items) == 1:
                            items = items * len(ks)
                        if len(items) == len(ks):
                            for k, texts in zip(ks, items):
                                self._add_texts(k, texts, src)
                    for cell in cells:
                        self._read_prose(cell, src, esc)
                else:
                    self._read_node_list(line, src)
                    self._read_prose(line, src, esc)

    def _read_node_list(self, line, src):
        """"- `t.node`: leaf "中文" / "English"; leaf "中文" / "English"; …"."""
        m = re.match(r'^- `(?:t\.)?([A-Za-z0-9.]+)`: (.*)$', line)
        if not m:
            return
        for entry in m.group(2).split('; '):
            em = re.fullmatch(r'([a-z][A-Za-z0-9]*) (' + ITEM + r')\.?', entry.strip())
            if em and f'{m.group(1)}.{em.group(1)}' in self.keys:
                self._add_texts(f'{m.group(1)}.{em.group(1)}', item_texts(em.group(2), True), src)

    def _read_prose(self, line, src, esc):
        grouped = self._read_key_groups(line, src)
        for km in KEY_RE.finditer(line):
            key = km.group(1)
            if key not in self.keys:
                continue
            tail = line[km.end():]
            zm = re.match(r'`?\s*(?:' + Q + r'\s*)?[,(]?\s*(?:zh|Chinese)\s+(' + Q + ')', tail)
            if zm:  # `key` "English", zh "中文" / `key` "English" (zh "中文")
                self._add_texts(key, [unescape(zm.group(1)[1:-1], esc)], src)
                continue
            cm = re.match(r'`?,\s*(' + Q + r'),\s*(' + Q + ')', tail)
            if cm:  # (`key`, "English", "中文")
                self._add_texts(key, [unescape(q[1:-1], esc) for q in cm.groups()], src)
                continue
            am = AFTER.match(tail)
            if am:
                self._add_texts(key, item_texts(am.group(1), esc), src)
                continue
            bm = BEFORE.search(line[:km.start()])
            if bm and re.match(r'`?[),;]', tail) and km.start() not in grouped:
                self._add_texts(key, item_texts(bm.group(1), esc), src)

    def _read_key_groups(self, line, src):
        """'"A" / "a" and "B" / "b" (`k1`, `k2`)': the keys of a bracket take the pairs before it
        in order. Returns the positions of the grouped keys."""
        grouped = set()
        for gm in re.finditer(r'\(((?:`(?:t\.)?[A-Za-z0-9.]+`, )+`(?:t\.)?[A-Za-z0-9.]+`)\)', line):
            names = [n.removeprefix('t.') for n in re.findall(r'`([^`]+)`', gm.group(1))]
            if not all(n in self.keys for n in names):
                continue
            grouped.update(gm.start(1) + m.start() + 1 for m in re.finditer(r'`', gm.group(1)))
            before = [p for p in pairs_of(line[:gm.start()]) if p[1] is not None]
            if len(before) >= len(names):
                for name, (_, _, zh, _) in zip(names, before[-len(names):]):
                    self.add(name, zh, 'mention', src)
        return grouped

    def _add_texts(self, key, texts, src):
        zh = [t for t in texts if CJK.search(t)]
        if zh:
            self.add(key, zh[0], 'mention', src)

    # Texts quoted without their full key, in two forms:
    #   relative - a key's last segments in backticks with its text(s) right after them;
    #   pair     - an "English" / "中文" pair alone.
    # The key is found among the keys not gathered yet: those whose path ends in the relative
    # segments (and whose English, where the pair gives one, is the pair's English), or whose
    # English is the pair's English; a key whose English is found nowhere else in the table
    # stands alone, else the node that the section names nearest to the line decides.
    def read_pairs(self):
        english = english_fixed()
        by_english = {}
        for k, e in english.items():
            if k in self.keys:
                by_english.setdefault(e, []).append(k)
        gathered = {k for k, c in self.found.items() if any(x['text'] is not None for x in c)}
        open_keys = [k for k in self.order if k not in gathered]
        path_re = re.compile(r'`(?:t\.)?((?:' + '|'.join(NAMESPACES) + r')(?:\.[A-Za-z0-9]+)*)')
        rel_re = re.compile(r'`([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9]+)*)`')
        for path in sorted(glob.glob(f'{SPEC}/*.md')):
            name = os.path.basename(path)
            if name in ('piece-21.md', 'piece-22.md'):
                continue
            lines = open(path, encoding='utf-8').read().split('\n')
            starts = [i for i, l in enumerate(lines) if l.startswith('# ')] + [len(lines)]
            for a, b in zip(starts, starts[1:]):
                part = re.match(r'^# Part (\d+\.\d+)', lines[a])
                part = part.group(1) if part else 'Overview'
                mentions = [(no, m.group(1)) for no in range(a, b) for m in path_re.finditer(lines[no])]
                # A key named in the section names its node too.
                mentions += [(no, m.rsplit('.', 1)[0]) for no, m in mentions if m in self.keys]

                def nearest(cands, no):
                    """The candidates under the node named nearest to line no."""
                    best, best_d = [], None
                    for k in cands:
                        depth = k.count('.')
                        for mno, m in mentions:
                            md = m.count('.') + 1
                            if md < 2 or md < depth - 1 or not (k == m or k.startswith(m + '.')):
                                continue
                            d = (no - mno) if mno <= no else (mno - no) * 3
                            if best_d is None or d < best_d:
                                best, best_d = [k], d
                            elif d == best_d and k not in best:
                                best.append(k)
                    return best

                def resolve(rel, zh, en, no, line, pos, kind, src):
                    cands = [k for k in open_keys if k.endswith('.' + rel)]
                    if en:
                        same = [k for k in self.order if k.endswith('.' + rel) and english.get(k) == en]
                        if len(same) == 1:
                            # The one key with these segments and this English, if the segments
                            # are more than one or the section names anything of its namespace.
                            ns = same[0].split('.')[0]
                            if same[0] in cands and ('.' in rel or any(m.split('.')[0] == ns for _, m in mentions)):
                                self.add(same[0], zh, kind, src)
                            return
                        cands = [k for k in cands if k in same] or cands
                    # A node named earlier on the line ("`rfmScale` ... `near`") narrows the choice.
                    for tm in reversed(list(rel_re.finditer(line[:pos]))):
                        narrowed = [k for k in cands if '.' + tm.group(1) + '.' in '.' + k]
                        if narrowed and len(narrowed) < len(cands):
                            cands = narrowed
                            break
                    best = nearest(cands, no)
                    if len(best) == 1:
                        self.add(best[0], zh, kind, src)

                for no in range(a, b):
                    line = lines[no]
                    src = f'{name}:{no + 1} (§{part})'
                    used = set()
                    for lm in REL_LIST.finditer(line):
                        rels = re.findall(r'`([A-Za-z0-9.]+)`', lm.group(1))
                        zhs = [unescape(q[1:-1], True) for q in re.findall(Q, lm.group(2))]
                        ens = [unescape(q[1:-1], True) for q in re.findall(Q, lm.group(3) or '')]
                        if len(zhs) != len(rels) or not all(CJK.search(z) for z in zhs):
                            continue
                        used.update(range(lm.start(), lm.end()))
                        for i, rel in enumerate(rels):
                            en = ens[i] if len(ens) == len(rels) else None
                            resolve(rel, zhs[i], en, no, line, lm.start(), 'relative', src)
                    cells = split_cells(line) if line.startswith('|') else []
                    for i, cell in enumerate(cells[:-1]):
                        cm = re.fullmatch(r'`([a-z][A-Za-z0-9.]*)`', cell)
                        items = parse_items(cells[i + 1], True) if cm else None
                        if not items or len(items) != 1:
                            continue
                        texts = items[0]
                        zh = [t for t in texts if CJK.search(t)]
                        en = [t for t in texts if not CJK.search(t)]
                        if zh and cm.group(1) not in self.keys:
                            pos = line.index(cells[i + 1])
                            used.update(range(pos, pos + len(cells[i + 1])))
                            resolve(cm.group(1), zh[0], en[0] if en else None, no, line, pos, 'relative', src)
                    for rm in rel_re.finditer(line):
                        rel = rm.group(1)
                        if rel in self.keys or rel.split('.')[0] in NAMESPACES or rm.start() in used:
                            continue
                        am = REL_AFTER_PAREN.match(line[rm.end() - 1:]) or REL_AFTER.match(line[rm.end() - 1:])
                        if not am:
                            continue
                        texts = item_texts(am.group(1), True)
                        zh = [t for t in texts if CJK.search(t)]
                        en = [t for t in texts if not CJK.search(t)]
                        if not zh:
                            continue
                        used.update(range(am.start(1) + rm.end() - 1, am.end(1) + rm.end() - 1))
                        resolve(rel, zh[0], en[0] if en else None, no, line, rm.start(), 'relative', src)
                    for pm, pend, zh, en in pairs_of(line):
                        if pm in used:
                            continue
                        # A pair followed by the name of its key belongs to that key alone.
                        nm = re.match(r'\s*[,;]?\s*\((?:key |keys )?`(?:t\.)?([A-Za-z0-9.]+)`(\)|[;,] )', line[pend:]) if pend else None
                        nm = nm or (re.match(r'\s*\(([a-z][A-Za-z0-9]*\.[A-Za-z0-9.]+)(\))', line[pend:]) if pend else None)
                        if nm:
                            if nm.group(2) == ')' and nm.group(1) not in self.keys and \
                                    nm.group(1).split('.')[0] not in NAMESPACES:
                                resolve(nm.group(1), zh, en, no, line, pm, 'relative', src)
                            continue
                        every = by_english.get(en, [])
                        cands = [k for k in every if k not in gathered]
                        if len(every) == 1 and cands:
                            self.add(cands[0], zh, 'pair', src)
                            continue
                        for k in nearest(cands, no):
                            self.add(k, zh, 'pair', src)

    # A table row that names a key by one of its segments ("| refund | "退款商品数量…" | "Refunded…" |",
    # under "key finance.daily.overview.cards.<name>.tips"): the key is the one key of the whole
    # table that holds that segment and has the row's English text.
    def read_segment_rows(self):
        english = english_fixed()
        gathered = {k for k, c in self.found.items() if any(x['text'] is not None for x in c)}
        by_segment = {}
        for k in self.order:
            for seg in k.split('.')[1:]:
                by_segment.setdefault(seg, []).append(k)
        for path in sorted(glob.glob(f'{SPEC}/*.md')):
            name = os.path.basename(path)
            if name in ('piece-21.md', 'piece-22.md'):
                continue
            part, paths = None, set()
            lines = open(path, encoding='utf-8').read().split('\n')
            for no, line in enumerate(lines, 1):
                m = re.match(r'^# Part (\d+\.\d+)', line)
                if m or no == 1:
                    part = m.group(1) if m else None
                    # The dotted paths that the section names, also in words ("key a.b.<name>.tips").
                    end = next((i for i in range(no, len(lines)) if lines[i].startswith('# ')), len(lines))
                    paths = {p for l in lines[no - 1:end]
                             for p in re.findall(r'(?<![A-Za-z0-9.])(?:t\.)?((?:' + '|'.join(NAMESPACES) +
                                                 r')(?:\.[A-Za-z0-9]+)+)', l)}
                    paths |= {p for l in lines[no - 1:end]
                              for p in re.findall(r'`(?:t\.)?(' + '|'.join(NAMESPACES) + r')`', l)}
                if not line.startswith('|'):
                    continue
                cells = split_cells(line)
                quoted = [unescape(q[1:-1], True) for q in re.findall(Q, line)]
                named = {m.group(1) for m in KEY_RE.finditer(line) if m.group(1) in self.keys}
                # A key that the row names, with its English among the row's texts: its Chinese is
                # the text next to that English.
                for k in named:
                    if k in gathered or english.get(k) not in quoted:
                        continue
                    zh = partner_in_row(cells, english[k])
                    if zh:
                        self.add(k, zh, 'mention', f'{name}:{no} (§{part})')
                zhs = [q for q in quoted if CJK.search(q)]
                ens = [q for q in quoted if not CJK.search(q)]
                if not zhs or not ens:
                    continue
                first = next((c for c in cells if c), '')
                for cell in cells:
                    dm = re.fullmatch(r'`?([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9]+)+)`?', cell)
                    if dm and dm.group(1) not in self.keys:
                        # Last segments of a key: "turnover.title".
                        hits = [k for k in self.order if k.endswith('.' + dm.group(1)) and english.get(k) in ens]
                        if len(hits) > 1:
                            hits = [k for k in hits if any(k.startswith(p + '.') for p in paths if '.' in p)]
                        if len(hits) == 1 and hits[0] not in gathered and (not named or hits[0] in named):
                            zh = partner_in_row(cells, english[hits[0]])
                            if zh:
                                self.add(hits[0], zh, 'relative', f'{name}:{no} (§{part})')
                        continue
                    cm = re.fullmatch(r'`?([a-z][A-Za-z0-9]*)`?', cell)
                    if not cm:
                        continue
                    hits = [k for k in by_segment.get(cm.group(1), []) if english.get(k) in ens]
                    if len(hits) > 1:
                        hits = [k for k in hits if any(k.startswith(p + '.') for p in paths if '.' in p)]
                    if len(hits) != 1 or hits[0] in gathered:
                        continue
                    if not any(p.split('.')[0] == hits[0].split('.')[0] for p in paths):
                        continue  # the section speaks of another area
                    # The row's texts belong to a key it names, else to the name in its first cell;
                    # the Chinese is the text next to the key's English.
                    if hits[0] in named or (not named and cell == first):
                        zh = partner_in_row(cells, english[hits[0]])
                        if zh:
                            self.add(hits[0], zh, 'relative', f'{name}:{no} (§{part})')

    def _in_ns_table(self, lines, no):
        i = no - 1
        while i >= 0 and lines[i].startswith('|'):
            i -= 1
        return split_cells(lines[i + 1]) == ['Key', 'Chinese', 'English']


def main():
    g = Gatherer().read_all()
    out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/zh_gathered.json'
    json.dump({'order': g.order, 'found': g.found}, open(out, 'w', encoding='utf-8'),
              ensure_ascii=False, indent=1)
    have = sum(1 for k in g.order if any(c['text'] is not None for c in g.found.get(k, [])))
    print(f'{have} of {len(g.order)} keys have a gathered Chinese text')


if __name__ == '__main__':
    main()
