/*
 * Maps three platform source codes to their icons; any other source gives nullopt, leaving the
 * fallback to the caller.
 */
#include "pages/order_calling/order_calling_ui_neighbours.h"

namespace kelo::standin {

std::optional<KeloGlyph> vazovevTakeoutIcon(qint64 source) {
    switch (source) {
    case 9: return KeloIcon::thirdMeituan;
    case 10: return KeloIcon::thirdEleme;
    case 31: return KeloIcon::thirdJingdong;
    default: return std::nullopt;
    }
}

}  // namespace kelo::standin
