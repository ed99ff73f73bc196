#!/usr/bin/env python3
"""Builds the code-point-to-pinyin table from Unihan's readings file.

    gen_pinyin_table.py --readings Unihan_Readings.txt.bz2 --out pinyin_table.cpp [--stamp <file>]
                        [--list <file>] [--extra <file>]

The readings file may be bzip2-compressed (a name ending in .bz2) or plain.

Every reading of a code point, its most common one first: the first value
of kMandarin, else the first of kHanyuPinlu, kTGHZ2013, kHanyuPinyin,
kXHC1983 (the first field present decides); then every other value of those
fields in that order, each once. People type any of them ("重庆" is "cq",
though "重" is most often "zhong"). Tone marks are removed and u-umlaut is
written v, so every reading is a run of the letters a to z.

Readings Unihan lacks (--extra, a file of the project's: one code point a
line, "U+XXXX<TAB>reading[ reading...]<TAB>why", "#" starting a comment)
follow Unihan's own, each once; a code point Unihan gives none gets them
alone.

Output: a C++ file with the syllables (one text, with an offsets table), the
distinct reading sets (lists of syllable numbers, with an offsets table) and a
two-level table: for each block of 256 code points the number of its page
(0: no reading in the block), and for each page 256 set numbers (0: no
reading). The file is rewritten only when its content changes.
"""
import argparse
import bz2
import os
import re
import sys
import unicodedata

FIELDS = ('kMandarin', 'kHanyuPinlu', 'kTGHZ2013', 'kHanyuPinyin', 'kXHC1983')
PAGE_BITS = 8
PAGE_SIZE = 1 << PAGE_BITS
BLOCKS = 0x110000 >> PAGE_BITS
LINE_RE = re.compile(r'U\+([0-9A-F]{4,6})\t(k\w+)\t(.*)\Z')
SYLLABLE_RE = re.compile(r'[a-z]+\Z')


PRIMARY_ORDER = ('kMandarin', 'kHanyuPinlu', 'kTGHZ2013', 'kHanyuPinyin', 'kXHC1983')
# After the most common reading, the rest in this order: the modern
# dictionaries first, the historical one last.
OTHERS_ORDER = ('kMandarin', 'kHanyuPinlu', 'kTGHZ2013', 'kXHC1983', 'kHanyuPinyin')


def field_values(field, value):
    """Every reading of one field's value, with its tones, in order."""
    out = []
    for item in value.split():
        if field == 'kHanyuPinlu':          # zhōng(4875)
            out.append(item.split('(')[0])
        elif field in ('kTGHZ2013', 'kHanyuPinyin', 'kXHC1983'):  # 480.020:zhōng,zhòng
            out.extend(item.split(':', 1)[1].split(','))
        else:
            out.append(item)
    return out


def toneless(reading):
    text = reading.replace('ü', 'v').replace('Ü', 'v')
    text = unicodedata.normalize('NFD', text)
    # u-umlaut with a tone decomposes into u, the diaeresis and the tone mark.
    text = text.replace('u\u0308', 'v').replace('U\u0308', 'v')
    text = ''.join(c for c in text if not unicodedata.combining(c))
    return text.lower()


def read_readings(path):
    fields = {}
    opener = bz2.open if path.endswith('.bz2') else open
    with opener(path, 'rt', encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            m = LINE_RE.match(line)
            if not m:
                raise ValueError(f'{path}:{number}: unreadable line')
            cp, field, value = int(m.group(1), 16), m.group(2), m.group(3)
            if field in FIELDS and value.strip():
                fields.setdefault(cp, {})[field] = value
    readings = {}
    for cp, values in fields.items():
        found = []

        def add(field, reading):
            syllable = toneless(reading)
            if not SYLLABLE_RE.match(syllable):
                raise ValueError(f'{path}: U+{cp:04X} {field}: reading {syllable!r} is not plain letters')
            if syllable not in found:
                found.append(syllable)

        primary = next(field for field in PRIMARY_ORDER if field in values)
        add(primary, field_values(primary, values[primary])[0])
        for field in OTHERS_ORDER:
            if field in values:
                for reading in field_values(field, values[field]):
                    add(field, reading)
        readings[cp] = tuple(found)
    return readings


def read_extra(path, readings):
    """Adds the readings of an extra-readings file after Unihan's."""
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            parts = line.split('\t')
            m = re.match(r'U\+([0-9A-F]{4,6})\Z', parts[0])
            if not m or len(parts) < 2 or not parts[1].split():
                raise ValueError(f'{path}:{number}: unreadable line')
            cp = int(m.group(1), 16)
            found = list(readings.get(cp, ()))
            for reading in parts[1].split():
                syllable = toneless(reading)
                if not SYLLABLE_RE.match(syllable):
                    raise ValueError(f'{path}:{number}: reading {syllable!r} is not plain letters')
                if syllable not in found:
                    found.append(syllable)
            readings[cp] = tuple(found)


def render(readings):
    syllables = sorted({s for found in readings.values() for s in found})
    number = {s: i + 1 for i, s in enumerate(syllables)}  # 0 means none
    sets = sorted(set(readings.values()))
    set_number = {found: i + 1 for i, found in enumerate(sets)}  # 0 means none
    if len(sets) >= 0xFFFF or len(syllables) >= 0xFFFF:
        raise ValueError('too many reading sets for 16-bit numbers')
    pages = []
    block_page = [0] * BLOCKS
    for block in sorted({cp >> PAGE_BITS for cp in readings}):
        base = block << PAGE_BITS
        pages.append([set_number[readings[base + i]] if (base + i) in readings else 0 for i in range(PAGE_SIZE)])
        block_page[block] = len(pages)
    offsets, text = [0], ''
    for s in syllables:
        text += s
        offsets.append(len(text))
    set_offsets, set_syllables = [0], []
    for found in sets:
        set_syllables.extend(number[s] for s in found)
        set_offsets.append(len(set_syllables))
    out = ['// Generated by gen_pinyin_table.py from Unihan_Readings.txt; do not edit.',
           '#include "utils/pinyin/pinyin_table.h"',
           '',
           'namespace kelo::pinyin::table {',
           '',
           f'const int kSyllableCount = {len(syllables)};',
           f'const int kPageCount = {len(pages)};',
           f'const int kSetCount = {len(sets)};',
           f'const int kMaxSyllableLength = {max(len(s) for s in syllables)};',
           f'const char32_t kFirstCodePoint = 0x{min(readings):X};',
           f'const char kSyllableText[] = "{text}";',
           'const std::uint16_t kSyllableStart[] = {']
    for i in range(0, len(offsets), 16):
        out.append('    ' + ', '.join(str(v) for v in offsets[i:i + 16]) + ',')
    out.append('};')
    out.append('const std::uint16_t kSetStart[] = {')
    for i in range(0, len(set_offsets), 16):
        out.append('    ' + ', '.join(str(v) for v in set_offsets[i:i + 16]) + ',')
    out.append('};')
    out.append('const std::uint16_t kSetSyllables[] = {')
    for i in range(0, len(set_syllables), 16):
        out.append('    ' + ', '.join(str(v) for v in set_syllables[i:i + 16]) + ',')
    out.append('};')
    out.append(f'const std::uint16_t kBlockPage[{BLOCKS}] = {{')
    for i in range(0, BLOCKS, 32):
        out.append('    ' + ','.join(str(v) for v in block_page[i:i + 32]) + ',')
    out.append('};')
    out.append(f'const std::uint16_t kPages[][{PAGE_SIZE}] = {{')
    for row in pages:
        out.append('    {')
        for i in range(0, PAGE_SIZE, 32):
            out.append('        ' + ','.join(str(v) for v in row[i:i + 32]) + ',')
        out.append('    },')
    out.append('};')
    out.append('')
    out.append('}  // namespace kelo::pinyin::table')
    out.append('')
    return '\n'.join(out)


def write_if_changed(path, content):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(content)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--readings', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--stamp')
    parser.add_argument('--extra', help='readings Unihan lacks, added after its own')
    parser.add_argument('--list', help='also write the readings, one "U+XXXX<TAB>syllable[ syllable...]" a line')
    args = parser.parse_args()
    try:
        readings = read_readings(args.readings)
        if args.extra:
            read_extra(args.extra, readings)
    except (OSError, ValueError, EOFError) as e:
        print(f'gen_pinyin_table: {e}', file=sys.stderr)
        return 1
    if not readings:
        print(f'gen_pinyin_table: {args.readings}: no readings found', file=sys.stderr)
        return 1
    write_if_changed(args.out, render(readings))
    if args.list:
        with open(args.list, 'w', encoding='utf-8') as f:
            f.writelines(f'U+{cp:04X}\t{" ".join(readings[cp])}\n' for cp in sorted(readings))
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as f:
            f.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
