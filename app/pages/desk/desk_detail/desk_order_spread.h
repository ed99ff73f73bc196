#pragma once
// A table's order as the back-end sends it keeps its cashier discounts and
// its Douyin and Meituan coupons in lists of their own, keyed by the line's
// md5. The desk screens show every discounted or coupon-covered part of a
// line as a line of its own, so the loaded order is spread before it is held:
// the newest add-order takes discounts first, an entry that covers more units
// than a line holds carries the rest to older lines, and lines no longer
// normal (returned) stay as they are.
#include "pages/desk/api/desk_models.h"

namespace kelo {

void spreadDeskOrderDiscounts(DeskOrderDetail& detail);

// The number the next open item added at the table carries in its name:
// one past the highest two-digit number that names its open items (1 when
// it has none).
qint64 nextUnNumberedNoOf(const DeskOrderDetail& detail);

}  // namespace kelo
