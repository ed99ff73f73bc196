#pragma once
// The goods-booking list ("/order-booking"): the order centre on booking
// orders of every order type by business date, with the filter bar in
// booking mode and the drawers of the booking orders. The print-task list
// opens it on one order with a map of "orderNoMobile", "time" and "timeSpan".
#include "pages/order/list/order_ls.h"

namespace kelo {

class OrderBookingLs : public OrderCentreFrame {
    Q_OBJECT
public:
    explicit OrderBookingLs(const QVariant& arguments = {}, QWidget* parent = nullptr);
};

// The booking list's inputs and forced values, written without a fetch.
void applyOrderBookingArgs(OrderListHolders* holders, const OrderLsArgs& args);

}  // namespace kelo
