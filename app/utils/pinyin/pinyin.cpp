#include "utils/pinyin/pinyin.h"

#include "utils/pinyin/pinyin_table.h"

namespace kelo::pinyin {

QLatin1StringView reading(char32_t codePoint) {
    if (codePoint >= 0x110000) return {};
    const std::uint16_t page = table::kBlockPage[codePoint >> 8];
    if (page == 0) return {};
    const std::uint16_t syllable = table::kPages[page - 1][codePoint & 0xff];
    if (syllable == 0) return {};
    const std::uint16_t from = table::kSyllableStart[syllable - 1];
    const std::uint16_t to = table::kSyllableStart[syllable];
    return QLatin1StringView(table::kSyllableText + from, to - from);
}

namespace {

// Calls onReading(syllable) for a character with a reading and
// onOther(units) for any other one (one or two UTF-16 units).
template <typename Reading, typename Other>
void walk(QStringView text, Reading&& onReading, Other&& onOther) {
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
    walk(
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
    walk(
        text, [&](QLatin1StringView r) { out.append(QLatin1Char(r[0])); },
        [&](QStringView units) { appendOther(out, units); });
    return out;
}

QString full(QStringView text) {
    QString out;
    out.reserve(text.size() * 4);
    walk(
        text, [&](QLatin1StringView r) { out.append(r); }, [&](QStringView units) { appendOther(out, units); });
    return out;
}

}  // namespace kelo::pinyin
