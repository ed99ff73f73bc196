#pragma once
// The generated code-point table behind pinyin.h (built from Unihan's
// readings at build time, see tools/gen_pinyin_table.py). Blocks of 256 code
// points: kBlockPage[cp >> 8] is 0 when no code point of the block has a
// reading, else the page's number from 1; kPages[page - 1][cp & 255] is the
// syllable's number from 1 (0: none); syllable n is kSyllableText from
// kSyllableStart[n - 1] to kSyllableStart[n].
#include <cstdint>

namespace kelo::pinyin::table {

extern const int kSyllableCount;
extern const int kPageCount;
extern const char32_t kFirstCodePoint;  // the lowest code point with a reading
extern const char kSyllableText[];
extern const std::uint16_t kSyllableStart[];
extern const std::uint16_t kBlockPage[0x1100];
extern const std::uint16_t kPages[][256];

}  // namespace kelo::pinyin::table
