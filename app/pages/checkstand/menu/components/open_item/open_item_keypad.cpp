#include "pages/checkstand/menu/components/open_item/open_item_keypad.h"

#include <limits>

namespace kelo {

std::optional<KeypadResult> openItemAmountKeyInsert(const KeypadEdit& edit, const QString& key) {
    // The decimal rules are the reduction field's; the ceiling is a whole
    // number written without a fraction.
    auto r = reductionKeyInsert(edit, key, 2, std::numeric_limits<double>::infinity());
    if (r && !r->text.isEmpty() && keypadNumber(r->text) >= kOpenItemMaxAmount) {
        const QString cap = QString::number(qint64(kOpenItemMaxAmount));
        r = KeypadResult{cap, int(cap.size())};
    }
    return r;
}

std::optional<KeypadResult> openItemCountKeyInsert(const KeypadEdit& edit, const QString& key) {
    return quantityKeyInsert(edit, key, kOpenItemMaxCount);
}

}  // namespace kelo
