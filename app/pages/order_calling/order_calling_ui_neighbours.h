#pragma once
// The thinnest form of what the calling screens need from an area that has
// not landed yet; its owner replaces it with the real one:
//   - the platform icon table of delivery-platform orders (order code tables).
#include "widgets/common/kelo_icon.h"

#include <optional>

namespace kelo::standin {

// Platform source 9 Meituan, 10 Taobao Instant Commerce, 31 JD; others none.
std::optional<KeloGlyph> vazovevTakeoutIcon(qint64 source);

}  // namespace kelo::standin
