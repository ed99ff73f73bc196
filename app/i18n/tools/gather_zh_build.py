"""Builds app/i18n/data/zh.tsv from the gathered Chinese texts, the choices and the written rows.

Usage: python3 gather_zh_build.py [--report] [out.tsv]
Prints the counts per namespace and fails when a check does not hold.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gather_zh import Gatherer  # noqa: E402
from gather_zh_choices import CHOICES  # noqa: E402
from gather_zh_en import english_rows  # noqa: E402
from gather_zh_keys import COUNTS, EXTRA_KEY, NAMESPACES  # noqa: E402
from gather_zh_written import COMPLETED, EXTRA_TEXT, WRITTEN  # noqa: E402

DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'zh.tsv')
PRIORITY = ['table', 'ns', 'mention', 'relative', 'pair']
CURRENCY = '__CURRENCY_SYMBOL__'
PARAM = re.compile(r'\{([A-Za-z0-9]+)\}')


def escape(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t')


def params_of(text):
    seen = []
    for p in PARAM.findall(text):
        if p not in seen:
            seen.append(p)
    return seen


def choose(cands):
    """The text of the strongest kind of place; among equals, the text most places give."""
    for kind in PRIORITY:
        texts = [c['text'] for c in cands if c['kind'] == kind and c['text'] is not None]
        if texts:
            return max(dict.fromkeys(texts), key=texts.count), kind
    return None, None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    report = '--report' in sys.argv
    out = args[0] if args else DEFAULT_OUT

    g = Gatherer().read_all()
    english = english_rows()

    # Parameterised rows are those whose template the table sections give.
    templates = {k: c['text'] for k, cs in g.found.items() for c in cs
                 if c['kind'] == 'table' and c['text'] and PARAM.search(c['text'])}
    # Where the table section describes a template in words, the namespace section quotes it.
    for k, cs in g.found.items():
        if k not in templates and english.get(k, (None,))[0] is not None:
            ns = [c['text'] for c in cs if c['kind'] == 'ns' and c['text'] and PARAM.search(c['text'])]
            if ns:
                templates[k] = ns[0]

    rows, errors, conflicts = [], [], []
    stats = {ns: {'gathered': 0, 'written': 0} for ns in NAMESPACES}
    for key in g.order:
        cands = g.found.get(key, [])
        flag = None
        if key in templates:
            text, kind = templates[key], 'table'
        elif key in COMPLETED:
            text, flag = COMPLETED[key], 'written'
        elif key in CHOICES:
            text, kind = CHOICES[key][0], 'choice'
        else:
            text, kind = choose(cands)
            if text is None:
                if key not in WRITTEN:
                    errors.append(f'no text for {key} (English: {english_text(english, key)!r})')
                    continue
                text, flag = WRITTEN[key], 'written'
        if key in WRITTEN and (flag is None or key in COMPLETED):
            errors.append(f'{key} is gathered ({text!r}) and also written ({WRITTEN[key]!r})')
        distinct = {c['text'] for c in cands if c['text'] is not None and
                    (key not in templates or c['kind'] in ('table', 'ns'))}
        if len(distinct) > 1:
            conflicts.append((key, text, cands))
        rows.append((key, text, flag))
        stats[key.split('.')[0]]['written' if flag else 'gathered'] += 1

    # The row the key lists lack stands where the English table has it.
    eng_order = list(english)
    after = eng_order[eng_order.index(EXTRA_KEY) - 1]
    pos = [r[0] for r in rows].index(after) + 1
    rows.insert(pos, (EXTRA_KEY, EXTRA_TEXT, 'written'))
    stats[EXTRA_KEY.split('.')[0]]['written'] += 1

    check(rows, templates, english, errors)

    print(f'{"namespace":16} {"rows":>5} {"fixed":>5} {"param":>5} {"cur":>4} {"gath":>5} {"writ":>5}')
    totals = [0] * 6
    for ns in NAMESPACES:
        mine = [r for r in rows if r[0].split('.')[0] == ns]
        fixed = [r for r in mine if r[0] not in templates]
        cur = sum(1 for r in fixed if CURRENCY in r[1])
        nums = [len(mine), len(fixed), len(mine) - len(fixed), cur, stats[ns]['gathered'], stats[ns]['written']]
        exp = list(COUNTS[ns])
        if ns == EXTRA_KEY.split('.')[0]:
            exp[0] += 1
            exp[1] += 1
        mark = '' if nums[:4] == exp else f'  expected {tuple(exp)}'
        if mark:
            errors.append(f'{ns}: counts {tuple(nums[:4])} expected {tuple(exp)}')
        print(f'{ns:16} {nums[0]:5} {nums[1]:5} {nums[2]:5} {nums[3]:4} {nums[4]:5} {nums[5]:5}{mark}')
        totals = [a + b for a, b in zip(totals, nums)]
    print(f'{"all":16} {totals[0]:5} {totals[1]:5} {totals[2]:5} {totals[3]:4} {totals[4]:5} {totals[5]:5}')

    if report:
        print(f'\n{len(conflicts)} keys where the places disagree:')
        for key, text, cands in conflicts:
            why = CHOICES.get(key, (None, 'strongest place / most places'))[1]
            print(f'- {key}: chose {text!r} ({why})')
            for c in cands:
                if c['text'] is not None:
                    print(f'    {c["kind"]:8} {c["src"]}: {c["text"]!r}')

    if errors:
        print('\n'.join(errors), file=sys.stderr)
        print(f'{len(errors)} errors', file=sys.stderr)
        sys.exit(1)

    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        for key, text, flag in rows:
            f.write(f'{key}\t{escape(text)}' + (f'\t{flag}' if flag else '') + '\n')
    print(f'wrote {len(rows)} rows to {os.path.normpath(out)}')


def english_text(english, key):
    params, pieces = english.get(key, (None, []))
    return ''.join(t if k == 'lit' else '{' + t + '}' for k, t in pieces)


def check(rows, templates, english, errors):
    for key, text, flag in rows:
        eparams, _ = english.get(key, (None, None))
        if key in templates:
            mine = params_of(text)
            if eparams is None:
                errors.append(f'{key}: parameterised here, fixed in English')
            elif len(eparams) != len(mine):
                errors.append(f'{key}: parameters {mine} but English has {eparams}')
            else:
                named = [p for p in eparams if not p.startswith('#')]
                if sorted(named) != sorted(p for p in mine if p in named) or \
                        any(p not in mine for p in named):
                    errors.append(f'{key}: parameters {mine} but English names {eparams}')
        else:
            if '{' in text or '}' in text:
                errors.append(f'{key}: fixed text holds a brace: {text!r}')
            if eparams is not None:
                errors.append(f'{key}: fixed here, parameterised in English')
            if flag == 'written' and not text:
                errors.append(f'{key}: empty written text')


if __name__ == '__main__':
    main()
