#pragma once
// The item refund page by the name the order screens give it: the page that
// refunds goods of a paid order by quantity (OrderRefundPage).
#include "pages/order/refund/order_refund_page.h"

namespace kelo {

using OrderRefund = OrderRefundPage;

}  // namespace kelo
