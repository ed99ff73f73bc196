#include "utils/pinyin/pinyin.h"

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

}  // namespace kelo::pinyin
