#pragma once
// The checkout's notifiers as the pay-method dialogs reach them. The
// settlement page owns them and hands them to each dialog it opens; the
// reservation-order page adds its deposit flow.
#include "pages/settlement/flow/computed_order_price.h"
#include "pages/settlement/flow/ic_card_reader_relay.h"
#include "pages/settlement/flow/order_confirm_rp.h"
#include "pages/settlement/flow/order_submit_rp.h"
#include "pages/settlement/flow/reserve_order_pay_rp.h"
#include "utils/seam.h"

#include <QPointer>

namespace kelo {

struct CheckoutNotifiers {
    QPointer<OrderConfirmReqRp> request;
    QPointer<OrderConfirmRp> confirm;
    QPointer<ComputedOdrPriceRp> bill;
    QPointer<OrderSubmitRp> submit;
    QPointer<ReserveOrderPayRp> reserve;  // only on the reservation-order page
    Seam<CheckoutSale(), "CheckoutNotifiers.sale", "pages/settlement">
        sale;                                  // the cashier's sale (its member); empty: none
    QPointer<IcCardReaderRelay> icCardReader;  // the Wi-Fi card reader; none: typed and keyboard readers only

    // What is still to pay, as the bill last computed it.
    double remainPayPrice() const { return bill ? bill->state().remainPayPrice : 0; }
};

// a + b (or a - b) in decimal arithmetic at two places, as every amount of
// the pay dialogs is added.
double addMoney(double a, double b);
double subtractMoney(double a, double b);

}  // namespace kelo
