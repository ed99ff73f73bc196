/*
 * Works the bill out backwards from the confirm answer: first the discount, then the sale total,
 * then the amount due as their difference, and last what remains once the chosen payments are
 * taken off. computeOrderPrice keeps no state of its own; ComputedOdrPriceRp publishes its result
 * and starts the delay that canCheckout waits for. The request tells which payments are chosen,
 * while their amounts come from the answer.
 */
#include "pages/settlement/flow/computed_order_price.h"

#include "utils/decimal.h"

namespace kelo {

namespace {

// One step of the bill: the decimal operation at two places.
double step(DecimalMethod method, double a, double b) {
    if (auto r = Decimal::getNum(method, a, b)) return *r;
    // Only a value without a plain fraction (an overflow) cannot be fixed.
    return method == DecimalMethod::add ? a + b : a - b;
}
double plus(double a, double b) { return step(DecimalMethod::add, a, b); }
double minus(double a, double b) { return step(DecimalMethod::subt, a, b); }

double serviceFees(const AppConfirmOrderServiceGoods& fees) {
    double s = fees.serviceType0 ? fees.serviceType0->price : 0;
    if (fees.serviceType1) s = plus(s, fees.serviceType1->price);
    if (fees.serviceType2) s = plus(s, fees.serviceType2->price);
    if (fees.serviceType3) s = plus(s, fees.serviceType3->price);
    if (fees.serviceType4) s = plus(s, fees.serviceType4->price);
    return s;
}

}  // namespace

double customPayTotal(const OrderConfirmModel* answer) {
    if (!answer) return 0;
    if (answer->customPayData.size() < 2) return answer->customPayPrice;
    double total = 0;
    for (const auto& item : answer->customPayData) {
        total = Decimal::add(total, item.customPayPrice);
        // Rounded after each item, so float error does not build up along the list; if rounding
        // gives no value, the plain sum is carried on.
        if (auto fixed = Decimal::toFixed(total, 2)) total = *fixed;
    }
    return total;
}

void syncLegacyCustomPay(OrderConfirmReq& request) {
    // A request without a list counts as an empty one and clears the single fields too.
    const qsizetype n = request.customPayData ? request.customPayData->size() : 0;
    if (n == 1) {
        request.customPayType = request.customPayData->front().customPayType;
        request.customPayPrice = request.customPayData->front().customPayPrice;
    } else {
        request.customPayType = 0;
        request.customPayPrice = 0.0;
    }
}

ComputedOrderPrice computeOrderPrice(const OrderConfirmReq& req, const OrderConfirmModel* a,
                                     const ReserveOrderBillInput& reserve) {
    ComputedOrderPrice out;
    // Without an answer every amount read from it is 0, so a bill with no reservation comes out as
    // all zeros.
    const double Y = a ? a->price.payPrice : 0;
    // A reservation skips the rest: discount, sale total and service fees stay 0, and the chosen
    // payments are not taken off the deposit.
    if (reserve.id > 0) {
        out.needPayPrice = reserve.deposit;
        out.remainPayPrice = reserve.deposit;
        out.payPrice = Y;
        return out;
    }
    const double G = a ? a->price.goodsPrice : 0;
    const double P = a ? a->price.packPrice : 0;
    const double B = a ? a->balanceData.usedBalanceVal : 0;
    const double C = a ? a->cashPrice : 0;
    const double K = a ? a->giveChangePrice : 0;
    const double U = customPayTotal(a);
    const double I = a && a->iccardData ? a->iccardData->usedDenom : 0;
    const double O = a ? a->onAccountData.canDiscountPrice : 0;
    const double Dd = a ? a->reserveDeskDepositInfo.discountPrice : 0;
    const double Ds = a ? a->reserveDeskDepositInfo.surplusPrice : 0;
    const double S = a ? serviceFees(a->serviceGoodsList) : 0;

    const bool balance = req.balanceDiscount;
    const bool cash = req.cash.value_or(false);
    // Either form counts. With two or more methods syncLegacyCustomPay has set the single type to
    // 0, and the list alone shows that a custom payment is chosen.
    const bool custom = req.customPayType.value_or(0) > 0 || (req.customPayData && !req.customPayData->isEmpty());
    const bool iccard = req.iccardId.value_or(0) > 0;
    const bool onAccount = req.onAccountPersonId.value_or(0) > 0;
    const bool deposit = a && a->reserveDeskDepositInfo.join && Dd > 0;

    // What the payable amount and the chosen payments leave of the goods price is the discount.
    // With goods 100, packaging 2, payable 0, cash 100, change 10 and no fees: 100 - 0 + 2 - 100 +
    // 10 = 12, the sale total is 102, 90 is due, and 90 - 100 + 10 leaves 0.
    double d = minus(G, Y);
    if (balance) d = minus(d, B);
    d = plus(d, P);
    if (cash) d = plus(minus(d, C), K);
    if (custom) d = minus(d, U);
    if (iccard) d = minus(d, I);
    if (onAccount) d = minus(d, O);
    // Only the part of the deposit that is used up counts as paid: a deposit of 50 with 20 left
    // over pays 30.
    if (deposit) d = minus(d, minus(Dd, Ds));
    // The service fees go into both the discount and the sale total, so they cancel out of the
    // amount due.
    out.discountPrice = plus(d, S);
    out.salePrice = plus(plus(G, P), S);
    out.needPayPrice = minus(out.salePrice, out.discountPrice);

    // Takes off the same payments under the same conditions as the discount above. A payment kind
    // added to one block has to be added to the other, or the amount due and the remainder no
    // longer agree.
    double r = out.needPayPrice;
    if (balance) r = minus(r, B);
    if (cash) r = plus(minus(r, C), K);
    if (custom) r = minus(r, U);
    if (iccard) r = minus(r, I);
    if (onAccount) r = minus(r, O);
    if (deposit) {
        out.depositSurplusPrice = Ds;
        r = minus(r, minus(Dd, Ds));
    }
    out.remainPayPrice = r;
    out.payPrice = Y;
    out.servicePrice = S;
    return out;
}

ComputedOdrPriceRp::ComputedOdrPriceRp(TimerSource& timers, QObject* parent)
    : StateNotifier<ComputedOrderPrice>({}, parent), timers_(timers) {}

void ComputedOdrPriceRp::recompute(const OrderConfirmReq& request, const OrderConfirmModel* answer,
                                   const ReserveOrderBillInput& reserve) {
    setState(computeOrderPrice(request, answer, reserve));
    // Each bill starts a timer, but the first to fire sets the flag and later ones return early.
    // The signal is sent by hand because the bill itself has not changed, and listeners still have
    // to ask canCheckout again.
    timers_.singleShot(kPayReadyDelayMs, this, [this] {
        if (payReady_) return;
        payReady_ = true;
        emit changed();
    });
}

bool ComputedOdrPriceRp::canCheckout() const {
    return payReady_ && (state().remainPayPrice <= 0 || state().depositSurplusPrice > 0);
}

}  // namespace kelo

#include "moc_computed_order_price.cpp"
