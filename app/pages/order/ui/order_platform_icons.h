#pragma once
// The icon of each delivery platform an order can come from (9 Meituan,
// 10 Taobao Instant Commerce, 31 JD); the badge colours are in the order code
// tables. Any other source has no icon: the list rows that draw a platform
// badge fall back to the Meituan icon themselves.
#include "widgets/common/kelo_icon.h"

#include <QMap>

#include <optional>

namespace kelo {

const QMap<qint64, KeloGlyph>& vazovevTakeoutIconMap();
std::optional<KeloGlyph> vazovevTakeoutIcon(qint64 source);

}  // namespace kelo
