#include "utils/pinyin/pinyin.h"

#include <algorithm>
#include <vector>

namespace kelo::pinyin {

namespace {

void appendOther(QString& out, QStringView units) {
    if (units.size() == 1) {
        const char16_t u = units[0].unicode();
        out.append(QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u));
    } else {
        out.append(units);
    }
}

// The most common reading of a code point: where it starts in the syllable
// text, its length and its first letter (0: no reading).
struct FirstReading {
    std::uint16_t start;
    std::uint8_t length;
    char initial;
};

// The number of a code point's reading set; 0 for none.
inline std::uint16_t setOf(char32_t cp) {
    if (cp < table::kFirstCodePoint || cp >= 0x110000) return 0;
    const std::uint16_t page = table::kBlockPage[cp >> 8];
    return page == 0 ? 0 : table::kPages[page - 1][cp & 0xff];
}

FirstReading firstReadingOfSet(std::uint16_t set) {
    if (set == 0) return {0, 0, 0};
    const std::uint16_t syllable = table::kSetSyllables[table::kSetStart[set - 1]];
    const std::uint16_t from = table::kSyllableStart[syllable - 1];
    return {from, std::uint8_t(table::kSyllableStart[syllable] - from), table::kSyllableText[from]};
}

// The ideographs of the Basic Multilingual Plane (U+3400 to U+9FFF, nearly
// every character of a menu) read straight from one table: a look-up a
// character instead of the chain from page to set to syllable to text.
constexpr char32_t kDirectFrom = 0x3400;
constexpr char32_t kDirectTo = 0xA000;

const FirstReading* directReadings() {
    static const std::vector<FirstReading> table = [] {
        std::vector<FirstReading> out(kDirectTo - kDirectFrom);
        for (char32_t cp = kDirectFrom; cp < kDirectTo; ++cp) out[cp - kDirectFrom] = firstReadingOfSet(setOf(cp));
        return out;
    }();
    return table.data();
}

inline FirstReading firstReadingOf(const FirstReading* direct, char32_t cp) {
    if (cp - kDirectFrom < kDirectTo - kDirectFrom) return direct[cp - kDirectFrom];
    return firstReadingOfSet(setOf(cp));
}

// The initial a code unit of the Basic Multilingual Plane is written as:
// its reading's first letter, an ASCII capital's small letter, 0 for a unit
// written as it is, kPair for a high surrogate (the pair is looked at). One
// look-up a character and no branch on what kind of character it is: menu
// names mix Chinese, letters and figures unpredictably.
constexpr std::uint8_t kPair = 0xff;

const std::uint8_t* initialOfUnit() {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> out(0x10000, 0);
        for (char32_t u = 'A'; u <= 'Z'; ++u) out[u] = std::uint8_t(u + 32);
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isHighSurrogate(u)) out[u] = kPair;
            else if (const FirstReading r = firstReadingOfSet(setOf(u)); r.length) out[u] = std::uint8_t(r.initial);
        }
        return out;
    }();
    return table.data();
}

qsizetype writeInitials(QStringView text, char16_t* to) {
    const std::uint8_t* initial = initialOfUnit();
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    char16_t* at = to;
    for (qsizetype i = 0; i < n;) {
        const char16_t u = in[i];
        const std::uint8_t c = initial[u];
        if (c == kPair) [[unlikely]] {
            if (i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
                const FirstReading r = firstReadingOfSet(setOf(QChar::surrogateToUcs4(u, in[i + 1])));
                if (r.length) {
                    *at++ = char16_t(uchar(r.initial));
                } else {
                    *at++ = u;
                    *at++ = in[i + 1];
                }
                i += 2;
                continue;
            }
            *at++ = u;
            ++i;
            continue;
        }
        *at++ = c ? char16_t(c) : u;
        ++i;
    }
    return at - to;
}

// Writes the full pinyin of a text's most common readings into `to`, which
// has room for it; gives the units written. A character without a reading is written as it
// is (ASCII letters in lower case). One loop with its cursor in a register:
// a cursor kept in memory held each character on the store before it.
qsizetype writeFull(QStringView text, char16_t* to) {
    const FirstReading* direct = directReadings();
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    char16_t* at = to;
    const auto reading = [&at](const FirstReading& r) {
        const char* letters = table::kSyllableText + r.start;
        for (int k = 0; k < r.length; ++k) at[k] = char16_t(uchar(letters[k]));
        at += r.length;
    };
    for (qsizetype i = 0; i < n;) {
        const char16_t u = in[i];
        if (char32_t(u) - kDirectFrom < kDirectTo - kDirectFrom) {
            const FirstReading r = direct[u - kDirectFrom];
            if (r.length) reading(r);
            else *at++ = u;
            ++i;
            continue;
        }
        if (u < 0x80) {
            *at++ = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
            ++i;
            continue;
        }
        qsizetype len = 1;
        char32_t cp = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            cp = QChar::surrogateToUcs4(u, in[i + 1]);
            len = 2;
        }
        if (const FirstReading r = firstReadingOf(direct, cp); r.length) {
            reading(r);
        } else {
            for (qsizetype k = 0; k < len; ++k) *at++ = in[i + k];
        }
        i += len;
    }
    return at - to;
}

// The full pinyin made in a buffer on the stack (on the heap past it) and
// copied into a string of its own size.
QString fullOf(QStringView text) {
    const qsizetype most = text.size() * table::kMaxSyllableLength;
    char16_t onStack[512];
    std::vector<char16_t> onHeap;
    char16_t* to = onStack;
    if (most > qsizetype(std::size(onStack))) {
        onHeap.resize(std::size_t(most));
        to = onHeap.data();
    }
    return QString(reinterpret_cast<const QChar*>(to), writeFull(text, to));
}

}  // namespace

QString initials(QStringView text) {
    // A character gives at most as many units as it has.
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(writeInitials(text, reinterpret_cast<char16_t*>(out.data())));
    return out;
}

PinyinKeys keys(QStringView text) { return {initials(text), fullOf(text)}; }

QString full(QStringView text) { return fullOf(text); }

QList<PinyinKeys> allKeys(QStringView text, int maxVariants) {
    QList<PinyinKeys> out;
    PinyinKeys k;
    forEachVariant(
        text, maxVariants,
        [&] {
            k.initials.clear();
            k.full.clear();
        },
        [&](QLatin1StringView r) {
            k.initials.append(QLatin1Char(r[0]));
            k.full.append(r);
        },
        [&](QStringView units) {
            appendOther(k.initials, units);
            appendOther(k.full, units);
        },
        [&] { out.append(k); });
    return out;
}

namespace {

// One character of a text as anyReadingContains walks it: its readings, or
// its units standing for themselves (ASCII letters in lower case).
struct Walked {
    const QChar* units;
    int length;
    Readings readings;
    int alternatives() const { return readings.isEmpty() ? 1 : readings.size(); }
};

char16_t otherUnit(const Walked& c, int j) {
    const char16_t u = c.units[j].unicode();
    return c.length == 1 && u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
}

// The a-th way a character is written in one key: a reading's first letter
// (initials) or the whole reading (full pinyin), or its units.
struct Alternative {
    const Walked* c;
    int a;
    bool initials;
    int length() const {
        if (c->readings.isEmpty()) return c->length;
        return initials ? 1 : int(c->readings[a].size());
    }
    char16_t at(int j) const {
        if (c->readings.isEmpty()) return otherUnit(*c, j);
        return char16_t(c->readings[a][j].unicode());
    }
    // Two readings may share their initial: the later one adds nothing.
    bool repeats() const {
        if (!initials || c->readings.isEmpty()) return false;
        for (int b = 0; b < a; ++b)
            if (c->readings[b][0] == c->readings[a][0]) return true;
        return false;
    }
};

// Whether `lowered` is part of one key (the initials or the full pinyin) of
// some combination. The text can begin inside a character's reading; after
// it every character is taken whole, so the walk keeps, for each position
// of the text, the characters that can follow there (at most one entry per
// character and position, whatever the combinations).
bool anyKeyContains(const std::vector<Walked>& chars, QStringView lowered, bool initials) {
    const int m = int(lowered.size());
    const int n = int(chars.size());
    thread_local std::vector<std::vector<int>> next;  // next[t]: characters that may start at text position t
    if (int(next.size()) < m + 1) next.resize(std::size_t(m) + 1);
    for (int t = 0; t <= m; ++t) next[std::size_t(t)].clear();
    const char16_t first = lowered[0].unicode();
    // Returns true when `alt` from offset j holds lowered[t..] to its end or
    // to the alternative's end; then `consumed` is how much it took.
    const auto matches = [&](const Alternative& alt, int j, int t, int& consumed) {
        const int room = alt.length() - j;
        const int take = std::min(room, m - t);
        for (int i = 0; i < take; ++i)
            if (alt.at(j + i) != lowered[t + i].unicode()) return false;
        consumed = take;
        return true;
    };
    for (int k = 0; k < n; ++k) {
        const Walked& c = chars[std::size_t(k)];
        for (int a = 0; a < c.alternatives(); ++a) {
            const Alternative alt{&c, a, initials};
            if (alt.repeats()) continue;
            const int length = alt.length();
            for (int j = 0; j < length; ++j) {
                if (alt.at(j) != first) continue;
                int consumed = 0;
                if (!matches(alt, j, 0, consumed)) continue;
                if (consumed == m) return true;
                if (k + 1 < n) next[std::size_t(consumed)].push_back(k + 1);
            }
        }
    }
    for (int t = 1; t < m; ++t) {
        std::vector<int>& here = next[std::size_t(t)];
        std::sort(here.begin(), here.end());
        here.erase(std::unique(here.begin(), here.end()), here.end());
        for (int k : here) {
            const Walked& c = chars[std::size_t(k)];
            for (int a = 0; a < c.alternatives(); ++a) {
                const Alternative alt{&c, a, initials};
                if (alt.repeats()) continue;
                int consumed = 0;
                if (!matches(alt, 0, t, consumed)) continue;
                if (t + consumed == m) return true;
                if (k + 1 < n) next[std::size_t(t + consumed)].push_back(k + 1);
            }
        }
    }
    return false;
}

}  // namespace

bool anyReadingContains(QStringView text, QStringView lowered) {
    if (lowered.isEmpty()) return true;
    thread_local std::vector<Walked> chars;
    chars.clear();
    for (qsizetype i = 0; i < text.size();) {
        qsizetype len = 1;
        const char32_t cp = detail::codePointAt(text, i, len);
        chars.push_back({text.data() + i, int(len), detail::readingsOf(cp)});
        i += len;
    }
    return anyKeyContains(chars, lowered, true) || anyKeyContains(chars, lowered, false);
}

}  // namespace kelo::pinyin
