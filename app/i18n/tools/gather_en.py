#!/usr/bin/env python3
"""Gather the English text table into app/i18n/data/en.tsv.

One-off tool: reads the row listings of the English text document (group
lines holding a parent path in backticks, one bullet per row), turns each
row into `key<TAB>text`, names the open parameters (#1, #2, #3) after the
Chinese key tables and checks the counts per namespace.

Usage: gather_en.py SOURCE_DIR [OUT] [--only ns1,ns2]
"""
import re
import sys
from collections import OrderedDict
from pathlib import Path

EN_DOC = "piece-22.md"
ZH_DOC = "piece-21.md"

# Expected rows / parameterised rows per namespace, in table order.
EXPECTED = OrderedDict([
    ("account", (186, 20)), ("vazovevPsi", (14, 1)), ("checkstand", (264, 47)),
    ("common", (22, 2)), ("customer", (814, 96)), ("deposit", (103, 1)),
    ("desk", (435, 54)), ("feedback", (20, 6)), ("finance", (733, 18)),
    ("goods", (585, 35)), ("onAccount", (192, 13)), ("order", (625, 41)),
    ("orderCalling", (77, 6)), ("reserve", (114, 7)), ("saveLiquor", (106, 6)),
    ("secondaryScreen", (9, 0)), ("services", (34, 18)), ("settings", (614, 24)),
    ("settlement", (316, 35)), ("verify", (36, 6)), ("widgets", (150, 16)),
])

# Rows the document describes in words instead of quoting; the values are ours.
WRITTEN = {
    # The hotline number is a store setting that the table cannot know.
    "account.register.supportHotline":
        "Support hotline: contact your service provider",
    "goods.expiryLabel.preview.operator": "Alex Morgan",
    "goods.expiryLabel.preview.storeName": "Maple Tea House",
    "goods.expiryLabel.preview.storeAddr": "3F, Riverside Shopping Centre",
}

# Open parameters (#1, #2, #3) are named after the Chinese parameter list,
# which follows the order of first use in the Chinese text. Where the
# English rows say #1 means something else than that first name, the names
# are given here: key -> names of #1, #2, ...
OPEN_NAMES_OVERRIDE = {
    # #1 is the day of the month, #2 the month; both texts show the month first.
    "customer.customerDetail.customer360.lifecycleTagDate": ["day", "month"],
    "settlement.goodsList.selfFetchBookingTime.monthDay": ["day", "month"],
    "settlement.goodsList.eatInBookingTime.monthDay": ["day", "month"],
    # #1 is the courier's fee, #2 its name.
    "order.logisticDialog.option": ["fee", "name"],
}

GROUP_RE = re.compile(r"^`([A-Za-z0-9.]+)`$")
PLAIN_RE = re.compile(r'^- `([A-Za-z0-9]+)`: (".*")$')
PARAM_RE = re.compile(r"^- `([A-Za-z0-9]+)` \(([^)]*)\): (.*)$")
WORDS_RE = re.compile(r"^- `([A-Za-z0-9]+)`: (.*)$")
TOKEN_RE = re.compile(r'"((?:[^"\\]|\\.)*)"|`([A-Za-z0-9]+)`|#([123])')


def unquote(body):
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            n = body[i + 1]
            if n == '"':
                out.append('"')
            elif n == "n":
                out.append("\n")
            else:
                raise ValueError("unknown escape \\%s in %r" % (n, body))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def tokens(text):
    """Split a piece list into ('lit', s) / ('par', name) / ('open', n)."""
    pos, out = 0, []
    while pos < len(text):
        if text[pos] == " ":
            pos += 1
            continue
        m = TOKEN_RE.match(text, pos)
        if not m:
            raise ValueError("cannot read pieces at %r" % text[pos:])
        if m.group(1) is not None:
            out.append(("lit", unquote(m.group(1))))
        elif m.group(2) is not None:
            out.append(("par", m.group(2)))
        else:
            out.append(("open", int(m.group(3))))
        pos = m.end()
    return out


def row_sections(doc):
    """Yield the lines of every row listing (after 'The rows, in table order:')."""
    inside = False
    for line in doc.splitlines():
        if line.startswith("The rows, in table order"):
            inside = True
            continue
        if line.startswith("**") or line.startswith("# "):
            inside = False
            continue
        if inside:
            yield line


def zh_parameters(doc):
    """key -> parameter names in order of first use, from the Chinese tables."""
    names = {}
    header = False
    listed = re.compile(r"^- `([A-Za-z0-9.]+)`(?: \(|,? parameters |: parameters )"
                        r"((?:`[A-Za-z0-9]+`(?:, | and )?)+)")
    for line in doc.splitlines():
        m = listed.match(line)
        if m and "." in m.group(1):
            names.setdefault(m.group(1), re.findall(r"`([A-Za-z0-9]+)`", m.group(2)))
            continue
        if line.startswith("| Key | Parameters |"):
            header = True
            continue
        if not line.startswith("|"):
            header = False
            continue
        if not header:
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].startswith("`"):
            continue
        key = cells[0].strip("`")
        names[key] = re.findall(r"`([A-Za-z0-9]+)`", cells[1])
    return names


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def gather(src):
    en = (src / EN_DOC).read_text(encoding="utf-8")
    zh = zh_parameters((src / ZH_DOC).read_text(encoding="utf-8"))
    rows, notes = [], []
    parent = None
    for line in row_sections(en):
        if not line.strip():
            continue
        m = GROUP_RE.match(line)
        if m:
            parent = m.group(1)
            continue
        if parent is None:
            raise ValueError("row before any group: %r" % line)
        m = PLAIN_RE.match(line)
        if m:
            key = parent + "." + m.group(1)
            pieces = tokens(m.group(2))
            if len(pieces) != 1 or pieces[0][0] != "lit":
                raise ValueError("plain row with pieces: %r" % line)
            rows.append((key, pieces[0][1], []))
            continue
        m = PARAM_RE.match(line)
        if m:
            key = parent + "." + m.group(1)
            declared = [t.strip() for t in m.group(2).split(",")]
            pieces = tokens(m.group(3))
            params = []
            open_names = None
            for d in declared:
                mm = re.fullmatch(r"`([A-Za-z0-9]+)`", d)
                if mm:
                    params.append(mm.group(1))
                    continue
                mm = re.fullmatch(r"#([123])", d)
                if not mm:
                    raise ValueError("bad parameter %r in %r" % (d, line))
                if open_names is None:
                    open_names = OPEN_NAMES_OVERRIDE.get(key) or zh.get(key)
                    if not open_names:
                        raise ValueError("no Chinese parameter names for " + key)
                n = int(mm.group(1))
                params.append(open_names[n - 1])
            if open_names is not None and key not in OPEN_NAMES_OVERRIDE \
                    and len(open_names) > 1:
                notes.append("open parameters of %s named by first use: %s"
                             % (key, ", ".join(open_names)))
            text = []
            for kind, v in pieces:
                if kind == "lit":
                    if "{" in v or "}" in v:
                        raise ValueError("brace in literal of " + key)
                    text.append(v)
                elif kind == "par":
                    if v not in params:
                        raise ValueError("undeclared %s in %s" % (v, key))
                    text.append("{" + v + "}")
                else:
                    text.append("{" + params[v - 1] + "}")
            if key not in zh:
                notes.append("no Chinese parameter list for " + key)
            elif sorted(zh[key]) != sorted(params):
                raise ValueError("parameter names of %s differ from Chinese: %s vs %s"
                                 % (key, params, zh[key]))
            rows.append((key, "".join(text), params))
            continue
        m = WORDS_RE.match(line)
        if m:
            key = parent + "." + m.group(1)
            if key not in WRITTEN:
                raise ValueError("row in words without a written value: %r" % line)
            rows.append((key, WRITTEN[key], []))
            notes.append("written: %s = %r" % (key, WRITTEN[key]))
            continue
        raise ValueError("unreadable line: %r" % line)
    keys = {k for k, _, _ in rows}
    for k in zh:
        if k not in keys:
            notes.append("Chinese parameterised key not in the English rows: " + k)
    for k, _, params in rows:
        if not params and k in zh:
            notes.append("plain here, parameterised in Chinese: " + k)
    return rows, notes


def check(rows):
    keys = [k for k, _, _ in rows]
    if len(set(keys)) != len(keys):
        raise SystemExit("duplicate keys")
    lower = {k.lower() for k in keys}
    if len(lower) != len(keys):
        raise SystemExit("keys differ only in case")
    keyset = set(keys)
    for k in keys:
        parts = k.split(".")
        for i in range(1, len(parts)):
            if ".".join(parts[:i]) in keyset:
                raise SystemExit("key is a parent path: " + ".".join(parts[:i]))
    order, counts = [], OrderedDict()
    for k, _, params in rows:
        ns = k.split(".")[0]
        if not order or order[-1] != ns:
            if ns in order:
                raise SystemExit("namespace not contiguous: " + ns)
            order.append(ns)
        c = counts.setdefault(ns, [0, 0])
        c[0] += 1
        c[1] += 1 if params else 0
    ok = order == list(EXPECTED)
    total = [0, 0]
    for ns, (r, p) in counts.items():
        exp = EXPECTED.get(ns)
        mark = "ok" if exp == (r, p) else "EXPECTED %s" % (exp,)
        if exp != (r, p):
            ok = False
        print("%-16s %5d rows %4d parameterised  %s" % (ns, r, p, mark))
        total[0] += r
        total[1] += p
    print("%-16s %5d rows %4d parameterised" % ("all", total[0], total[1]))
    if not ok or total != [5449, 452]:
        raise SystemExit("counts or namespace order differ from the expected table")


def main(argv):
    only = None
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == "--only":
            only = argv[i + 1].split(",")
            i += 2
            continue
        args.append(argv[i])
        i += 1
    src = Path(args[0])
    out = Path(args[1]) if len(args) > 1 else \
        Path(__file__).resolve().parent.parent / "data" / "en.tsv"
    rows, notes = gather(src)
    for n in notes:
        print("note:", n)
    check(rows)
    with out.open("w", encoding="utf-8", newline="\n") as f:
        for k, text, _ in rows:
            if only and k.split(".")[0] not in only:
                continue
            f.write(k + "\t" + escape(text) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main(sys.argv[1:])
