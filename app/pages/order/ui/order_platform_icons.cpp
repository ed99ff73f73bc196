/*
 * Finds a platform's icon by its numeric source in one shared table built on first use, and gives
 * nullopt for a source not in it.
 */
#include "pages/order/ui/order_platform_icons.h"

namespace kelo {

const QMap<qint64, KeloGlyph>& vazovevTakeoutIconMap() {
    static const QMap<qint64, KeloGlyph> icons{
        {9, KeloIcon::thirdMeituan}, {10, KeloIcon::thirdEleme}, {31, KeloIcon::thirdJingdong}};
    return icons;
}

std::optional<KeloGlyph> vazovevTakeoutIcon(qint64 source) {
    const auto& icons = vazovevTakeoutIconMap();
    const auto it = icons.constFind(source);
    if (it == icons.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace kelo
