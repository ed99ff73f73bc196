/*
 * Keeps one checkout request in step with the priced order that comes back for it. A confirm first
 * remembers the sale context it was given, merges that context, the coupons and the exchange goods
 * into the shared request, then sends it. A good answer is folded back into the request before it
 * becomes the state, so the next confirm starts from what was priced. A failed one strips the
 * chosen payments and leaves the page. The first confirm of a sale takes the same path after
 * filling its arguments from the current sale.
 */
#include "pages/settlement/flow/order_confirm_rp.h"

#include "pages/settlement/flow/settlement_reverse_checkout.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/json/model_def.h"

#include <algorithm>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// Gives results made here the same shape as a back-end answer, so callers only check the code: -1
// for a confirm already running or a failed pay-later one, -2 when no answer could be read.
OrderConfirmInterface localAnswer(qint64 code, QString msg) {
    OrderConfirmInterface a;
    a.code = code;
    a.msg = std::move(msg);
    return a;
}

// The exchange-goods lines of the offers the cashier took.
QList<AppConfirmOrderAddExchangeGoods> exchangeLines(const QList<SaleExchangeGoodsListItem>& offers) {
    QList<AppConfirmOrderAddExchangeGoods> lines;
    for (const auto& offer : offers) {
        const qint64 num = offer.num.value_or(0);
        // An offer with no count, or a count below 1, was not taken and makes no line.
        if (num < 1) continue;
        AppConfirmOrderAddExchangeGoods line;
        QList<AppConfirmOrderAddExchangeGoodsExtra> attrs;
        for (const auto& group : offer.attributeList)
            for (const auto& value : group.values)
                if (value.selected == true) attrs.append({value.id, value.name, 1});
        line.attrStruct = attrs;
        line.ingredientStruct = QList<AppConfirmOrderAddExchangeGoodsExtra>{};
        line.goodsId = offer.goodsId;
        line.num = num;
        // The line carries its total beside the unit price: two at 3.5 give price 7 and unitPrice
        // 3.5.
        line.price = Decimal::multi(offer.exchangePrice, num);
        line.specId = offer.specId;
        line.type = 0;
        line.unitPrice = offer.exchangePrice;
        lines.append(line);
    }
    return lines;
}

}  // namespace

OrderConfirmReqRp::OrderConfirmReqRp(QObject* parent) : Notifier(parent) {}

void OrderConfirmReqRp::clear() {
    // Assigned in place, so references handed out by state() stay valid and see the new content.
    req_ = OrderConfirmReq::cleared();
    emit changed();
}

void OrderConfirmReqRp::invalidate() {
    req_ = OrderConfirmReq::initial();
    emit changed();
}

// If the copy fails the request stays as it was, but listeners are still notified.
void OrderConfirmReqRp::forceUpdate() {
    // The initial and cleared requests fill every required field, so the copy reads.
    if (auto copy = json::copy(req_)) req_ = std::move(copy).value();
    emit changed();
}

OrderConfirmRp::OrderConfirmRp(OrderConfirmReqRp& request, CheckoutServices services, QObject* parent)
    : StateNotifier<OrderConfirmInterface>({}, parent), request_(request), services_(std::move(services)) {}

// The remembered member, desk, order type and pay-later flag stay, and a later confirm that leaves
// them out reuses them.
void OrderConfirmRp::clear() {
    reverseOrderId = 0;
    setState({});
}

Future<OrderConfirmInterface> OrderConfirmRp::odrFirstConfirm(FirstConfirmArgs args) {
    OrderConfirmReq& req = request_.state();
    Navigator* nav = Global::navigator();
    if (args.isMemberChange) {
        // Copied out before invalidate(), which overwrites the very object req refers to; the
        // verified vouchers are all that survives a member change.
        auto meituan = req.saleMeituanVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>{});
        auto douyin = req.saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{});
        request_.invalidate();
        request_.state().saleMeituanVerifySelectedVoucherCoupon = meituan;
        request_.state().saleDouyinVerifySelectedVoucherCoupon = douyin;
        memberId = 0;
        deskId = -1;
    } else if (nav) {
        nav->showLoading(t().common.pleaseWait);
    }
    OrderConfirmReq& r = request_.state();
    const CashSettings settings = services_.cashSettings ? services_.cashSettings() : CashSettings{};
    r.priceSmall = AssistantPriceSmall{settings.autoPriceSmall};
    if (args.isQuickCash) {
        r.equity.level.discount = false;
        r.equity.card.discount = false;
        r.equity.card.cardId = 0;
    }
    const CheckoutSale sale = services_.sale ? services_.sale() : CheckoutSale{};
    OrderConfirmArgs confirm;
    confirm.memberId = sale.memberId;
    confirm.orderType = args.orderType ? *args.orderType : (sale.dineIn ? 2 : 0);
    // A desk in service makes the sale pay-later even when the caller did not ask for it: with
    // deskInServiceId 12 and no arguments, isPayLater is true and deskId is 12.
    confirm.isPayLater = args.isPayLater || sale.deskInServiceId > 0;
    confirm.deskId = args.deskId ? *args.deskId : sale.deskInServiceId;
    confirm.isFirst = true;
    confirm.reverseOrderId = args.reverseOrderId;
    Promise<OrderConfirmInterface> out;
    const bool getCustom = args.getCustomPayment;
    // Failed and busy confirms resolve too, so the loading layer is taken down on those paths as
    // well.
    orderConfirm(confirm).then(this, [this, out, getCustom](const OrderConfirmInterface& answer) {
        if (getCustom && fetchCustomPayments) fetchCustomPayments();
        if (Navigator* n = Global::navigator()) n->hideLoading();
        out.resolve(answer);
    });
    return out.future();
}

// Runs for every confirm, even one then turned away as busy, so the lists are rebuilt from their
// sources and assigned, never appended to what the request already holds.
void OrderConfirmRp::prepare(const OrderConfirmArgs& args, bool reverseGiven) {
    OrderConfirmReq& r = request_.state();
    r.isFirst = args.isFirst;
    r.memberId = memberId;
    r.orderType = orderType;
    const CheckoutSideState* side = services_.side ? services_.side() : nullptr;
    const QString booking = side ? side->bookingTimeFor(orderType == 2) : u"now"_s;
    r.bookingTime = booking;
    r.bookTime = booking;
    r.moveSingleCouponId();
    if (isPayLater) {
        r.deskId = deskId;
        r.afterPay = true;
    } else {
        r.deskId.reset();
        r.afterPay = false;
    }
    if (reverseOrderId < 1) {
        r.reverseCheckoutOrder = false;
        r.reverseAfterOrderId.reset();
        r.orderServiceFeeNew.reset();
        r.orderServiceFeeUseNew = false;
    } else {
        // Comes after the pay-later branch, so a reverse checkout carries its desk even where that
        // branch has just reset it.
        r.deskId = deskId;
        r.reverseCheckoutOrder = true;
        if (reverse) reverse->prepareConfirm(r);
    }
    // Only a confirm whose own arguments name the order sends this id. Later ones drop it, while
    // the remembered reverseOrderId still keeps reverseCheckoutOrder true.
    if (reverseGiven) r.reverseCheckoutOrderId = *args.reverseOrderId;
    else if (r.reverseCheckoutOrderId.value_or(0) > 0) r.reverseCheckoutOrderId.reset();

    const CheckoutSale sale = services_.sale ? services_.sale() : CheckoutSale{};
    QList<TiktokVerifySelectedCoupon> douyin = sale.tiktokCoupons;
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan;
    // The request lists a coupon once per use: goodsNum 3 gives three entries, and a missing count
    // gives none.
    for (const auto& coupon : sale.meituanCoupons)
        for (qint64 i = 0; i < coupon.goodsNum.value_or(0); ++i) meituan.append(coupon);
    if (thirdPartyCoupons) {
        for (const auto& coupon : thirdPartyCoupons->tiktokCouponLs)
            for (qint64 i = 0; i < coupon.numForCheckout.value_or(0); ++i) douyin.append(coupon);
        for (const auto& coupon : thirdPartyCoupons->meituanCouponLs)
            for (qint64 i = 0; i < coupon.numForCheckout.value_or(0); ++i) meituan.append(coupon);
    }
    r.saleDouyinVerifySelectedCoupon = douyin;
    r.saleMeituanVerifySelectedCoupon = meituan;
    // An id of 0 or more counts as a discount; a negative one clears what an earlier confirm sent.
    if (sale.cashierDiscountJoinOrder.cashierDiscountId >= 0) r.cashierDiscountJoinOrder = sale.cashierDiscountJoinOrder;
    else r.cashierDiscountJoinOrder.reset();
    r.cashierDiscountJoinGoods = sale.cashierDiscountJoinGoods;

    if (r.balanceDiscount) {
        if (const OrderConfirmModel* a = answer()) {
            // Judged on the previous answer, so the very first confirm changes nothing here. With
            // payType 2 the level discount is turned on only while the prices match: payPrice 80
            // and subPrice 80 do, 80 and 50 do not.
            const qint64 payType = a->memberEquityDiscount.payType;
            if (payType == 1 || (payType == 2 && a->price.payPrice == a->price.subPrice)) {
                r.equity.selectType = 1;
                r.equity.level.discount = true;
            }
        }
    }
    // A reverse checkout sends the old order's exchange goods back first; its own list stays as it is.
    QList<AppConfirmOrderAddExchangeGoods> exchange;
    if (reverseOrderId >= 1 && reverse) exchange = reverse->oldCart.exchangeGoodsLs;
    exchange.append(exchangeLines(side ? side->exchangeOffers : QList<SaleExchangeGoodsListItem>{}));
    r.exchangeGoodsData = exchange;
}

// Arguments left out keep the values remembered from earlier confirms, so a plain orderConfirm()
// prices the same sale again.
Future<OrderConfirmInterface> OrderConfirmRp::orderConfirm(OrderConfirmArgs args) {
    if (args.memberId) memberId = *args.memberId;
    if (args.orderType) orderType = *args.orderType;
    if (args.isPayLater) isPayLater = *args.isPayLater;
    if (args.deskId) deskId = *args.deskId;
    if (args.reverseOrderId) reverseOrderId = *args.reverseOrderId;
    prepare(args, args.reverseOrderId.has_value());

    // One confirm at a time; the edits above go out with the next one.
    if (confirmBusy_) return Future<OrderConfirmInterface>::ready(localAnswer(-1, u"loading"_s));
    confirmBusy_ = true;
    Promise<OrderConfirmInterface> out;
    // Kept apart from the remembered reverseOrderId, which stays set on later confirms and could
    // not tell which one named the order.
    const bool reverseGiven = args.reverseOrderId.has_value();
    api_.orderConfirmV2(request_.state()).then(this, [this, out, reverseGiven](const ApiOutcome<OrderConfirmInterface>& r) {
        // Released before any outcome is handled, so a listener to the new state or the future can
        // start the next confirm at once, and no failure leaves it locked.
        confirmBusy_ = false;
        // An answer that did not come or does not read is a failed confirm,
        // told by the HTTP client as a refusal is.
        const Refusal* refused = r.refusal();
        OrderConfirmInterface answer = r.answer()  ? *r.answer()
                                       : refused   ? localAnswer(refused->code, refused->message)
                                                   : localAnswer(-2, r.unknown()->told);
        if (answer.code != 0) {
            failed(answer, out);
            return;
        }
        // Must precede setState, because it also edits the answer (total price, payment order,
        // priceSmall.join) that listeners will read.
        foldBack(answer);
        setState(answer);
        // The paid lines come from the first answer only, so returns and
        // discounts made on the page survive later confirms.
        if (reverse && reverseGiven) reverse->oldCart.oldCartLsSet();
        if (reverse && reverseOrderId > 0) reverse->oldCart.svcFeeUpdate();
        out.resolve(answer);
    });
    return out.future();
}

// The cash, custom and card payments are wiped so that none of them goes out with a later confirm.
// A pay-later failure pops one page, keeps the previous state and resolves -1 with no message; any
// other publishes the failed answer and returns to the menu.
void OrderConfirmRp::failed(OrderConfirmInterface& answer, Promise<OrderConfirmInterface> out) {
    OrderConfirmReq& r = request_.state();
    r.cash = false;
    r.cashPrice = 0.0;
    r.customPayType = 0;
    r.customPayPrice = 0.0;
    r.customPayData = QList<CustomPayItem>{};
    r.iccardId = 0;
    r.iccardPrice = 0.0;
    Navigator* nav = Global::navigator();
    if (r.afterPay == true) {
        if (nav && nav->hasState()) nav->pop();
        out.resolve(localAnswer(-1, QString()));
        return;
    }
    if (nav && nav->hasState()) nav->pushNamedAndRemoveUntil(u"/checkstand/menu"_s);
    setState(answer);
    out.resolve(answer);
}

void OrderConfirmRp::foldBack(OrderConfirmInterface& answer) {
    if (!answer.data) return;
    OrderConfirmModel& a = *answer.data;
    OrderConfirmReq& r = request_.state();
    a.price.totalPrice = Decimal::add(a.price.goodsPrice, a.price.packPrice);
    // Order matters beyond display: the submit takes payments.front() as the pay type.
    std::sort(a.payments.begin(), a.payments.end());
    r.usedCredit = a.creditData.usedCreditVal > 0 && a.creditData.usedCredit > 0;
    r.usedCreditVal = a.creditData.usedCreditVal;
    // The choice is dropped only when neither the card nor the member discount was applied; one of
    // them is enough to keep it.
    if (!a.memberCardEquityDiscount.join && !a.memberEquityDiscount.join) r.equity.selectType = 0;
    r.equity.card = {a.memberCardEquityDiscount.id, a.memberCardEquityDiscount.discount,
                     a.memberCardEquityDiscount.freeFreight};
    const auto& cd = a.couponDiscount;
    // A list of ids wins over the single discountId. Without a list, id 7 is kept as {7} only if
    // couponList holds it with isOverlying 1; otherwise couponIds becomes empty.
    if (!cd.discountIds.isEmpty()) {
        r.couponIds = cd.discountIds;
    } else {
        const auto it = std::find_if(a.couponList.begin(), a.couponList.end(),
                                     [&](const AssistantOrderCoupon& c) { return c.id == cd.discountId; });
        // A coupon the list does not carry counts as not stackable.
        r.couponIds = cd.discountId > 0 && it != a.couponList.end() && it->isOverlying == 1 ? QList<qint64>{cd.discountId}
                                                                                              : cd.discountIds;
    }
    r.equity.level = {a.memberEquityDiscount.discount, a.memberEquityDiscount.freeFreight};
    // The price actually taken off decides, not the flag sent: a discountPrice of 0.3 keeps the
    // option on for the next confirm, and 0 turns it off.
    const bool wipe = a.priceSmall.discountPrice != 0;
    a.priceSmall.join = wipe;
    r.priceSmall = AssistantPriceSmall{wipe};
}

}  // namespace kelo

#include "moc_order_confirm_rp.cpp"
