#pragma once
// The generated code-point table behind pinyin.h (built from Unihan's
// readings at build time, see tools/gen_pinyin_table.py). Blocks of 256 code
// points: kBlockPage[cp >> 8] is 0 when no code point of the block has a
// reading, else the page's number from 1; kPages[page - 1][cp & 255] is the
// number from 1 of the code point's reading set (0: none); set n is the
// syllable numbers kSetSyllables from kSetStart[n - 1] to kSetStart[n], the
// most common reading first; syllable n is kSyllableText from
// kSyllableStart[n - 1] to kSyllableStart[n].
#include <cstdint>

namespace kelo::pinyin::table {

extern const int kSyllableCount;
extern const int kPageCount;
extern const int kSetCount;
extern const int kMaxSyllableLength;  // the letters of the longest syllable
extern const char32_t kFirstCodePoint;  // the lowest code point with a reading
extern const char kSyllableText[];
extern const std::uint16_t kSyllableStart[];
extern const std::uint16_t kSetStart[];
extern const std::uint16_t kSetSyllables[];
extern const std::uint16_t kBlockPage[0x1100];
extern const std::uint16_t kPages[][256];

}  // namespace kelo::pinyin::table
