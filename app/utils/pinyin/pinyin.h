#pragma once
// Pinyin keys of a text, for finding goods by what a cashier types: the
// initials ("奶茶" gives "nc") and the full pinyin ("naicha"). Each Chinese
// character has one toneless reading (ü written v), taken from Unihan at
// build time; a character with several readings gets its most common one
// ("长" is "zhang"), and an initial is the reading's first letter ("zh" gives
// "z"). Every other character passes through as it is, ASCII letters in
// lower case, so "Coca可乐" gives "cocakl" and "cocakele". Characters beyond
// U+FFFF count as one character.
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace kelo::pinyin {

// The toneless reading of one code point ("zhong"); empty when it has none.
QLatin1StringView reading(char32_t codePoint);

struct PinyinKeys {
    QString initials;
    QString full;  // the readings joined without separator
};

// Both keys in one pass over the text.
PinyinKeys keys(QStringView text);
QString initials(QStringView text);
QString full(QStringView text);

}  // namespace kelo::pinyin
