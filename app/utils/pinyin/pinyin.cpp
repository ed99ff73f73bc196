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

}  // namespace

PinyinKeys keys(QStringView text) {
    PinyinKeys k;
    k.initials.reserve(text.size());
    k.full.reserve(text.size() * 4);
    forEachCharacter(
        text,
        [&](QLatin1StringView r) {
            k.initials.append(QLatin1Char(r[0]));
            k.full.append(r);
        },
        [&](QStringView units) {
            appendOther(k.initials, units);
            appendOther(k.full, units);
        });
    return k;
}

QString initials(QStringView text) {
    QString out;
    out.reserve(text.size());
    forEachCharacter(
        text, [&](QLatin1StringView r) { out.append(QLatin1Char(r[0])); },
        [&](QStringView units) { appendOther(out, units); });
    return out;
}

QString full(QStringView text) {
    QString out;
    out.reserve(text.size() * 4);
    forEachCharacter(
        text, [&](QLatin1StringView r) { out.append(r); }, [&](QStringView units) { appendOther(out, units); });
    return out;
}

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
