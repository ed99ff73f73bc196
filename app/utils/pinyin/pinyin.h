#pragma once
// Pinyin keys of a text, for finding goods by what a cashier types: the
// initials ("奶茶" gives "nc") and the full pinyin ("naicha"). Each Chinese
// character has one toneless reading (ü written v), taken from Unihan at
// build time; a character with several readings gets its most common one
// ("长" is "zhang"), and an initial is the reading's first letter ("zh" gives
// "z"). Every other character passes through as it is, ASCII letters in
// lower case, so "Coca可乐" gives "cocakl" and "cocakele". Characters beyond
// U+FFFF count as one character.
#include "utils/pinyin/pinyin_table.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace kelo::pinyin {

// The toneless reading of one code point ("zhong"); empty when it has none.
// Inline: index builds call it for every character of every name.
inline QLatin1StringView reading(char32_t codePoint) {
    if (codePoint >= 0x110000) return {};
    const std::uint16_t page = table::kBlockPage[codePoint >> 8];
    if (page == 0) return {};
    const std::uint16_t syllable = table::kPages[page - 1][codePoint & 0xff];
    if (syllable == 0) return {};
    const std::uint16_t from = table::kSyllableStart[syllable - 1];
    const std::uint16_t to = table::kSyllableStart[syllable];
    return QLatin1StringView(table::kSyllableText + from, to - from);
}

// Walks a text character by character: onReading(syllable) for a character
// that has a reading, onOther(units) for any other one, with its one or two
// UTF-16 units as they are (the caller decides about letter case). For
// callers that write the keys into buffers of their own.
template <typename Reading, typename Other>
void forEachCharacter(QStringView text, Reading&& onReading, Other&& onOther) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        qsizetype len = 1;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            len = 2;
        }
        // Everything below the first reading (ASCII, Latin) passes at once.
        if (cp >= table::kFirstCodePoint) {
            if (const QLatin1StringView r = reading(cp); !r.isEmpty()) {
                onReading(r);
                i += len;
                continue;
            }
        }
        onOther(text.sliced(i, len));
        i += len;
    }
}

struct PinyinKeys {
    QString initials;
    QString full;  // the readings joined without separator
};

// Both keys in one pass over the text.
PinyinKeys keys(QStringView text);
QString initials(QStringView text);
QString full(QStringView text);

}  // namespace kelo::pinyin
