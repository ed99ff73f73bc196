#pragma once
// Pinyin keys of a text, for finding goods by what a cashier types: the
// initials ("奶茶" gives "nc") and the full pinyin ("naicha"). Each Chinese
// character has its toneless readings (ü written v), taken from Unihan at
// build time, the most common one first ("长" is "zhang", then "chang"); an
// initial is the reading's first letter ("zh" gives "z"). Every other
// character passes through as it is, ASCII letters in lower case, so
// "Coca可乐" gives "cocakl" and "cocakele". Characters beyond U+FFFF count as
// one character.
//
// keys() gives the keys of the most common readings; allKeys() and
// forEachVariant() give those of every combination of readings too, since
// people type the reading they know ("重庆" is "cq", "银行" is "yh"). The
// combinations are bounded (kMaxVariants): a name full of characters with
// several readings cannot blow up an index.
#include "utils/pinyin/pinyin_table.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <type_traits>
#include <vector>

namespace kelo::pinyin {

// The readings of one code point, the most common first.
class Readings {
public:
    Readings() = default;
    Readings(const std::uint16_t* from, const std::uint16_t* to) : from_(from), to_(to) {}
    int size() const { return int(to_ - from_); }
    bool isEmpty() const { return from_ == to_; }
    // The number from 1 of the i-th reading's syllable (see pinyin_table.h).
    std::uint16_t syllable(int i) const { return from_[i]; }
    QLatin1StringView operator[](int i) const {
        const std::uint16_t syllable = from_[i];
        const std::uint16_t from = table::kSyllableStart[syllable - 1];
        const std::uint16_t to = table::kSyllableStart[syllable];
        return QLatin1StringView(table::kSyllableText + from, to - from);
    }

private:
    const std::uint16_t* from_ = nullptr;
    const std::uint16_t* to_ = nullptr;
};

// Every toneless reading of one code point; empty when it has none.
// Inline: index builds call it for every character of every name.
inline Readings readings(char32_t codePoint) {
    if (codePoint >= 0x110000) return {};
    const std::uint16_t page = table::kBlockPage[codePoint >> 8];
    if (page == 0) return {};
    const std::uint16_t set = table::kPages[page - 1][codePoint & 0xff];
    if (set == 0) return {};
    return Readings(table::kSetSyllables + table::kSetStart[set - 1], table::kSetSyllables + table::kSetStart[set]);
}

// The most common toneless reading of one code point ("zhong"); empty when
// it has none.
inline QLatin1StringView reading(char32_t codePoint) {
    const Readings all = readings(codePoint);
    return all.isEmpty() ? QLatin1StringView() : all[0];
}

namespace detail {

// The code point at text[i] and its length in UTF-16 units.
inline char32_t codePointAt(QStringView text, qsizetype i, qsizetype& len) {
    const QChar c = text[i];
    len = 1;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        len = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    return c.unicode();
}

// Everything below the first reading (ASCII, Latin) has none.
inline Readings readingsOf(char32_t cp) { return cp >= table::kFirstCodePoint ? readings(cp) : Readings(); }

}  // namespace detail

// Walks a text character by character: onReading(syllable) with the most
// common reading of a character that has one, onOther(units) for any other
// one, with its one or two UTF-16 units as they are (the caller decides
// about letter case). For callers that write the keys into buffers of their
// own.
template <typename Reading, typename Other>
void forEachCharacter(QStringView text, Reading&& onReading, Other&& onOther) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype len = 1;
        const char32_t cp = detail::codePointAt(text, i, len);
        if (const Readings r = detail::readingsOf(cp); !r.isEmpty()) onReading(r[0]);
        else onOther(text.sliced(i, len));
        i += len;
    }
}

// At most this many reading combinations of one text.
inline constexpr int kMaxVariants = 16;

// Walks every combination of readings of a text, the most common first:
// begin(), then for each character onReading(syllable) or onOther(units) as
// forEachCharacter does, then end(). Characters with several readings
// multiply the combinations, from the start of the text, as long as the
// count stays within maxVariants; the later ones keep their most common
// reading.
template <typename Begin, typename Reading, typename Other, typename End>
void forEachVariant(QStringView text, int maxVariants, Begin&& begin, Reading&& onReading, Other&& onOther,
                    End&& end) {
    // Plain fields, so the array below is left unwritten until used.
    struct Character {
        const QChar* units;
        qsizetype length;  // in units
        Readings readings;
        int choices;  // how many of the readings the combinations take
        int choice;   // the reading of the combination being walked
    };
    static_assert(std::is_trivially_copyable_v<Character>);
    // Names are short: a fixed array, a list only past it.
    constexpr qsizetype kOnStack = 48;
    alignas(Character) unsigned char onStackBytes[sizeof(Character) * kOnStack];
    auto* const onStack = reinterpret_cast<Character*>(onStackBytes);
    std::vector<Character> onHeap;
    Character* chars = onStack;
    qsizetype size = 0;
    if (text.size() > kOnStack) {
        onHeap.resize(std::size_t(text.size()));
        chars = onHeap.data();
    }
    int count = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype len = 1;
        const char32_t cp = detail::codePointAt(text, i, len);
        Character c{text.data() + i, len, detail::readingsOf(cp), 1, 0};
        if (c.readings.size() > 1 && qint64(count) * c.readings.size() <= maxVariants) {
            c.choices = c.readings.size();
            count *= c.choices;
        }
        chars[size++] = c;
        i += len;
    }
    for (int variant = 0; variant < count; ++variant) {
        begin();
        for (qsizetype k = 0; k < size; ++k) {
            const Character& c = chars[k];
            if (c.readings.isEmpty()) onOther(QStringView(c.units, c.length));
            else onReading(c.readings[c.choice]);
        }
        end();
        // The next combination, counting like an odometer.
        for (qsizetype k = 0; k < size; ++k) {
            Character& c = chars[k];
            if (c.choices == 1) continue;
            if (++c.choice < c.choices) break;
            c.choice = 0;
        }
    }
}

struct PinyinKeys {
    QString initials;
    QString full;  // the readings joined without separator
};

// Both keys of the most common readings in one pass over the text.
PinyinKeys keys(QStringView text);
QString initials(QStringView text);
QString full(QStringView text);
// The keys of every reading combination (at most maxVariants), the most
// common first; the first equals keys(text). Two combinations may share
// their initials ("zhang" and "zang"), never their full pinyin.
QList<PinyinKeys> allKeys(QStringView text, int maxVariants = kMaxVariants);

// Whether `lowered` is part of the initials or of the full pinyin of `text`
// in some combination of its characters' readings, without a bound: what
// allKeys would give with no maxVariants, without making the combinations.
// The text is walked once per reading of each character, so a long name
// costs its length, not its combinations. An empty `lowered` is part of
// every text.
bool anyReadingContains(QStringView text, QStringView lowered);

}  // namespace kelo::pinyin
