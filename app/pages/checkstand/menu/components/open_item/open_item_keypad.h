#pragma once
// How the open-item dialog's keypad types into its fields: the unit price and
// the amount kept out of discounts (two decimals, at most 9999999) and the
// quantity (whole numbers 1 to 99999). Pure functions over the field's text
// and selection, like the add-goods dialog's own.
#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"

namespace kelo {

inline constexpr qint64 kOpenItemMaxCount = 99999;
inline constexpr double kOpenItemMaxAmount = 9999999;

// Nothing when the key is refused (a second point, a third decimal).
std::optional<KeypadResult> openItemAmountKeyInsert(const KeypadEdit& edit, const QString& key);
std::optional<KeypadResult> openItemCountKeyInsert(const KeypadEdit& edit, const QString& key);

}  // namespace kelo
