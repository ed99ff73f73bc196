#include "utils/area_code.h"

#include <QStringEncoder>

namespace kelo {

QString ToAreaCode::getAreaCodes(QStringView text) {
    QString out;
    out.reserve(text.size() * 4);
    for (qsizetype i = 0; i < text.size(); ++i) out += getAreaCode(text.sliced(i, 1));
    return out;
}

QString ToAreaCode::getAreaCode(QStringView character) {
    if (character.isEmpty()) return {};
    const bool pair = character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate();
    if (character.size() > 1 && !pair) return {};
    const char16_t unit = character[0].unicode();
    if (character.size() == 1 && unit >= 0x20 && unit <= 0x7E) {
        // Zone 3 holds the full-width forms of ASCII 0x20 to 0x7E at
        // positions 0 to 94: 268 = 300 - 0x20.
        return u'0' + QString::number(unit + 268);
    }
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(character);
    if (gbk.hasError() || bytes.size() != 2) return {};
    const int zone = static_cast<unsigned char>(bytes[0]) - 160;
    const int position = static_cast<unsigned char>(bytes[1]) - 160;
    if (zone < 1 || zone > 94 || position < 1 || position > 94) return {};
    return QString::number(zone * 100 + position).rightJustified(4, u'0');
}

}  // namespace kelo
