#pragma once
// What the order detail shows, worked out from the loaded order without
// widgets: the group-buy coupon tags of the goods lines, a line's quantity
// text and amount, a participant's share rows, and the left pane's headline,
// desk title, item count and paid amount.
#include "pages/order/models/order_detail_models.h"
#include "pages/order/widgets/detail/order_price_rows.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// Attaches to each line the Douyin and Meituan coupons redeemed for it and
// answers the lines. A Douyin coupon that started a tag of its own goes to
// no later line; a Meituan coupon tags every line of its md5. Works on the
// copies it is given: the order's lists stay as sent, so every build gives
// the same tags.
QList<OrderDetailGoodsItem> thirdCouponVerifyGoodsDealer(QList<OrderDetailGoodsItem> lines,
                                                         const OrderDetailSaleDouyinVerifyInfo* douyin,
                                                         const OrderDetailSaleMeituanVerifyInfo* meituan);

// The platform flag of the page: no detail, or a source other than 0 (an
// absent source counts as a platform).
bool isPlatformOrderDetail(const std::optional<OrderDetailModel>& detail);
// A platform source that is anything but 0, absent included.
bool isPlatformSource(const std::optional<qint64>& source);

// "￥12.8 x 0.355kg", " x 2份" for a part line (no unit price).
QString goodsQuantityText(const OrderDetailGoodsItem& line, bool isPart, const QString& symbol);
// The line's order amount: subtotal plus discount, in decimal arithmetic.
double goodsOrderAmount(const OrderDetailGoodsItem& line);
// The text of one coupon tag: the name, two spaces, "x" and the count.
QString thirdCouponTagText(const ThirdCouponInfo& tag);

// The breakdown of a group-order participant's share, in order; each row
// hides at 0 (the limited-time offer needs more than 0).
QList<PriceRow> spliceShareRows(const OrderDetailSpliceOrderDish& dish);

// The headline of the left pane (mall state and pickup code come apart).
QString orderDetailHeadline(const std::optional<OrderDetailModel>& detail, bool platform);
// "F2 | Hall | A08" / "2楼 | Hall | A08"; empty without a desk name.
QString orderDeskTitle(const OrderDetailModel& order);
// The quantity of every goods line, zero lines included.
qint64 orderItemCount(const OrderDetailModel& order);
// Paid by the customer: pay price, card, balance, custom tenders, on
// account and the booking deposit, two places each step.
double orderPaidAmount(const OrderDetailModel& order);
// The delivery method shown in the delivery section.
QString orderDeliveryMethodText(const OrderDetailModel& order, bool platform);

}  // namespace kelo
