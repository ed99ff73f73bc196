/*
 * Turns the shared order centre into the goods-booking list: the constructor passes the frame its
 * route, mode and drawer names, with a callback that fills the request.
 */
#include "pages/order_booking/order_booking_ls.h"

#include "pages/order/state/order_list_state.h"

namespace kelo {

void applyOrderBookingArgs(OrderListHolders* holders, const OrderLsArgs& args) {
    OrderListReqRp* req = holders->req();
    if (args.orderNoMobile) req->set(QStringLiteral("orderNoMobile"), *args.orderNoMobile, true);
    OrderListReq& q = req->current();
    if (!args.time.isEmpty()) q.time = args.time;
    if (!args.timeSpan.isEmpty()) q.timeSpan = args.timeSpan;
    // These three come last and without a condition, so they hold whatever the arguments carry; an
    // empty time or timeSpan above leaves the request's own value.
    q.orderType = -999;
    q.isGoodsBooking = 1;
    q.timeType = 5;
}

OrderBookingLs::OrderBookingLs(const QVariant& arguments, QWidget* parent)
    : OrderCentreFrame(QStringLiteral("/order-booking"), QStringLiteral("booking"),
                       {QStringLiteral("log"), QStringLiteral("refund"), QStringLiteral("delivery"),
                        QStringLiteral("express")},
                       [arguments](OrderListHolders* holders) {
                           applyOrderBookingArgs(holders, OrderLsArgs::fromVariant(arguments));
                       },
                       false, parent) {
    setObjectName(QStringLiteral("orderBookingLs"));
}

}  // namespace kelo

#include "moc_order_booking_ls.cpp"
