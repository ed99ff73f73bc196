/*
 * Reopens a paid order for changes: the confirm answer becomes cart lines, returns and added goods
 * are laid over them, and the merged cart is written back into the confirm request. The paid
 * lines, the returns and the added goods each signal their changes, and each signal rebuilds the
 * final cart. Returns and goods edits also ask for a delayed confirm, which prices the new cart.
 * Returns stay local until the refund is submitted; once it is taken, the order is confirmed again
 * and the desk's own service fees replace the answered ones. The parts share the menu database and
 * the request through their owner.
 */
#include "pages/settlement/flow/settlement_reverse_checkout.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/settlement/flow/order_confirm_rp.h"
#include "pages/settlement/flow/timer_source.h"
#include "router/navigator.h"
#include "utils/decimal.h"

#include <QSet>

#include <algorithm>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// The cart line of one answer line by the fields both share; what only a
// main line or only a part takes is set by the caller.
GoodsCartStruct reverseLineBase(const AssistantConfirmOrderGoods& line, qint64 storeId) {
    // The answer's total is the line's count, not money; the money is in its price, which is read
    // in two ways below.
    GoodsCartStruct c;
    c.goodsId = line.goodsId;
    c.goodsName = line.name;
    c.goodsThumb = line.thumb;
    c.goodsType = line.goodsType;
    c.id = line.cartId;
    c.specId = line.specId;
    c.specName = line.optionName;
    c.attrStruct = line.attrStruct;
    c.ingredientStruct = line.ingredientStruct;
    c.number = line.total;
    c.weightValue = line.weightValue;
    c.weightUnit = line.weightUnit;
    c.uuid = line.uuid;
    c.md5 = line.md5;
    c.unit = line.unit;
    c.originalPrice = line.price;
    if (line.goodsType == 2) {
        // A weighed line's price is its amount; a line without a weight keeps
        // its amount as the unit price rather than dividing by zero.
        c.totalPrice = line.price;
        // A weighed line priced 30 at weight 1.5 gets the unit price 20 and keeps 30 as its total.
        c.unitPrice = line.weightValue != 0 ? Decimal::div(line.price, line.weightValue) : line.price;
    } else {
        // Here the price is for one piece: a price of 12 with a count of 3 gives a total of 36.
        c.totalPrice = Decimal::multi(line.price, line.total);
        c.unitPrice = line.price;
    }
    c.notJoinDiscountPrice = line.notJoinDiscountPrice;
    c.isExchangeGoods = line.isExchangeGoods;
    c.orderGoodsId = line.orderGoodsId;
    c.storeId = storeId;
    c.memberId = 0;
    c.stockType = 0;
    c.ingredientPrice = 0;
    c.packPrice = 0;
    c.stock = 0;
    c.invalid = false;
    c.randomSalt.clear();
    return c;
}

// Keeps one entry per uuid: a second remark for the same uuid replaces the first. A null list
// means that the caller collects no remarks.
void keepRemark(QList<OrderGoodsRemarkModel>* remarks, const QString& uuid, const QString& remark) {
    if (!remarks) return;
    for (auto& r : *remarks)
        if (r.uuid == uuid) {
            r.remark = remark;
            return;
        }
    remarks->append({uuid, remark});
}

// Missing extras and an empty list both give an empty list, so the request lines need no separate
// case.
QList<AssistantConfirmOrderOrderGoodsExtra> orderGoodsExtras(const std::optional<QList<GoodsCartExtra>>& extras) {
    QList<AssistantConfirmOrderOrderGoodsExtra> out;
    for (const auto& e : extras.value_or(QList<GoodsCartExtra>{})) out.append({e.id, e.name, e.number});
    return out;
}

// Rounds the product to two places, and falls back to the raw product when the rounding gives no
// value.
double lineTotal(double unitPrice, qint64 count) {
    const double raw = Decimal::multi(unitPrice, count);
    const auto fixed = Decimal::toFixed(raw, 2);
    return fixed ? *fixed : raw;
}

// The confirm answer's fee of one kind as the desk keeps it, charged: its
// settings as the answer has them.
template <typename Settings, typename DeskFee, typename AnsweredFee>
void takeChargedDeskFee(std::optional<DeskFee>& into, const std::optional<AnsweredFee>& answered) {
    // A kind the answer does not have leaves the target as it was, so callers start from an empty
    // set.
    if (!answered) return;
    DeskFee fee;
    // The two fee types share only the Settings base, so the casts copy that part alone. Settings
    // cannot be deduced from the arguments and has to be named at each call.
    static_cast<Settings&>(fee) = static_cast<const Settings&>(*answered);
    fee.join = true;
    fee.invalid = answered->invalid;
    into = std::move(fee);
}

}  // namespace

// --- Paid lines ----------------------------------------------------------------

SettlementReverseOldCartLs::SettlementReverseOldCartLs(SettlementReverseCheckout& owner) : owner_(owner) {}

// Builds a cart line from an answer line: shared fields first, then the parts, the goods discount
// and the coupons. An invalid line is flagged and leaves no remark. The coupons are looked up in
// the menu's maps, so those must be filled before this runs.
GoodsCartStruct SettlementReverseOldCartLs::goodsLsConverter(const AssistantConfirmOrderGoods& line, bool invalid,
                                                            qint64 storeId, const QString& currencySymbol,
                                                            const QList<AssistantOrderCashierDiscountGoods>& goodsDiscounts,
                                                            const KeloMenuDatabase* menu,
                                                            QList<OrderGoodsRemarkModel>* remarks) {
    if (!invalid) keepRemark(remarks, line.uuid, line.remark);
    GoodsCartStruct c = reverseLineBase(line, storeId);
    c.isTempGoods = line.isTempGoods;
    c.isTimePriceGoods = line.isTimePriceGoods;
    c.isNewReverseGoods = 0;
    QList<GoodsCartStruct> parts;
    for (const AssistantConfirmOrderGoods& sub : line.subOrderGoods) {
        // A part's remark is kept under the part's own uuid, apart from the main line's.
        if (!invalid) keepRemark(remarks, sub.uuid, sub.remark);
        GoodsCartStruct p = reverseLineBase(sub, storeId);
        p.collocationType = sub.collocationType;
        p.saleMethod = 0;
        parts.append(p);
    }
    c.subCartItem = parts;
    if (invalid) c.isInvalidReverseGoods = 1;

    for (const AssistantOrderCashierDiscountGoods& discount : goodsDiscounts)
        for (const AssistantOrderCashierDiscountGoodsDiscountPrice& el : discount.goodsDiscountPrice) {
            // The md5 ties a discount to its line. If several entries match, the last one stays.
            if (el.md5 != c.md5) continue;
            AssistantCashierDiscountJoinGoods info;
            info.md5 = el.md5;
            info.goodsNum = el.num;
            // The restored discount has id 0, so removeLineDiscount finds it only when it is asked
            // for id 0.
            info.cashierDiscountId = 0;
            info.discountType = 1;
            info.discountValue = el.discountPrice;
            info.reason.clear();
            info.name = currencySymbol + Decimal::dropZero(Number(el.discountPrice));
            c.goodsCashDiscountInfo = info;
            // The discount price is for one piece: 2 off with a count of 3 gives 6 off the line.
            c.cashDiscountPrice = el.discountPrice * double(el.num);
        }

    // An empty md5 must not get here: each string contains the empty string, so the line would
    // match whatever coupon is in the maps.
    if (menu && !c.md5.isEmpty()) {
        // The match is by containment, not equality, as a coupon's key may hold more than the md5.
        for (const auto& [key, coupon] : menu->tiktokVerifyGoodsMap)
            if (key.contains(c.md5)) c.tiktokCouponInfo = coupon;
        for (const auto& [key, coupon] : menu->meituanVerifyGoodsMap)
            if (key.contains(c.md5)) c.meituanCouponInfo = coupon;
    }
    return c;
}

// Adds at two places in each step, so binary rounding errors do not build up over many payments.
// No payments give 0.
double SettlementReverseOldCartLs::paidTotal() const {
    double paid = 0;
    for (const auto& p : payInfoLs) paid = Decimal::add(paid, p.payPrice, 2);
    return paid;
}

// Loads the paid order from the confirm answer. The order of steps matters: the coupon maps come
// before the goods, as the converter reads them, and setState comes after the fields that the
// final cart's rebuild reads.
void SettlementReverseOldCartLs::oldCartLsSet() {
    const OrderConfirmModel* answer = owner_.confirm().answer();
    // Without an answer a default model is used, which empties the lists and fields below instead
    // of leaving those of an earlier order.
    const OrderConfirmModel a = answer ? *answer : OrderConfirmModel{};
    KeloMenuDatabase* menu = owner_.menu();

    payInfoLs = a.reverseCheckoutOrderPayInfo;
    diningNum = a.diningNum;
    reverseAfterOrderId = a.reverseAfterOrderId;

    if (menu && a.cashierDiscountOrder) {
        const AssistantOrderCashierDiscountOrder& d = *a.cashierDiscountOrder;
        AssistantCashierDiscountJoinOrder order;
        order.cashierDiscountId = d.id;
        order.discountType = d.discountType.value_or(0);
        // The discount field wins when it is above 0, otherwise the discount price is taken: a
        // discount of 0 with a price of 5 gives 5.
        order.discountValue = d.discount > 0 ? d.discount : d.discountPrice;
        order.reason = d.reason.value_or(QString());
        menu->cashierDiscountJoinOrder = order;
    }
    if (menu) {
        // Cleared even when the answer has no coupons, so that none of an earlier order stay
        // attached to lines with the same md5.
        menu->tiktokVerifyGoodsMap.clear();
        if (a.saleDouyinVerifyInfo.discountPrice > 0)
            for (const auto& s : a.saleDouyinVerifyInfo.selectedCouponInfo.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{})) {
                TiktokVerifySelectedCoupon coupon;
                coupon.md5 = s.md5;
                coupon.skuId = s.skuId;
                coupon.title = s.title;
                coupon.verifyToken = s.verifyToken;
                coupon.encryptedCode = s.encryptedCode;
                coupon.couponNo = s.couponNo;
                coupon.certificateId = s.certificateId;
                // Marks the coupon as one that came with the paid order.
                coupon.isOld = 1;
                menu->tiktokVerifyGoodsSet(coupon);
            }
        // Same pattern as above, except that the line's md5 is also passed as an argument of its
        // own.
        menu->meituanVerifyGoodsMap.clear();
        if (a.saleMeituanVerifyInfo.discountPrice > 0)
            for (const auto& s : a.saleMeituanVerifyInfo.selectedCouponInfo) {
                AssistantSaleMeituanVerifyReqSelectedCouponInfo coupon;
                coupon.code = s.code;
                coupon.md5 = s.md5;
                coupon.meituanCouponId = s.meituanCouponId;
                coupon.title = s.title;
                coupon.isOld = 1;
                menu->meituanVerifyGoodsSet(1, s.md5, coupon);
            }
    }
    // Vouchers belong to the order and not to a line, so they go straight into the confirm request
    // and not into the menu's maps. Without a voucher discount the request's list is not touched.
    if (a.saleMeituanVerifyVoucherCoupon.totalDiscountPrice > 0) {
        QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo> vouchers;
        for (const auto& c : a.saleMeituanVerifyVoucherCoupon.couponInfo) {
            AssistantSaleMeituanVerifySelectedVoucherCouponInfo v;
            v.code = c.code;
            v.meituanCouponId = c.meituanCouponId;
            v.num = c.num;
            v.title = c.title;
            vouchers.append(v);
        }
        owner_.request().state().saleMeituanVerifySelectedVoucherCoupon = vouchers;
    }

    QList<OrderGoodsRemarkModel> remarks;
    bookTime = a.bookTime.value_or(QString());
    exchangeGoodsLs = a.exchangeGoodsData.value_or(QList<AppConfirmOrderAddExchangeGoods>{});
    // Without a store service the lines get store id 0.
    const qint64 storeId = owner_.services().storeId ? owner_.services().storeId() : 0;
    const QString symbol = owner_.currencySymbol();
    // Invalid lines are kept apart from the state: the final cart leaves them out of its counts
    // and appends them at its end. They must be ready before setState, whose signal starts that
    // rebuild.
    invalidGoodsLs.clear();
    for (const auto& g : a.reverseCheckoutOrderInvalidConfirmOrderGoods)
        invalidGoodsLs.append(goodsLsConverter(g, true, storeId, symbol, a.cashierDiscountGoods, menu, nullptr));
    QList<GoodsCartStruct> lines;
    for (const auto& g : a.goods) lines.append(goodsLsConverter(g, false, storeId, symbol, a.cashierDiscountGoods, menu, &remarks));
    // The signal makes the final cart rebuild, which reads invalidGoodsLs and reverseAfterOrderId
    // as set above.
    setState(lines);
    // Replaces the remarks as a whole, so those of lines no longer in the answer go away.
    if (owner_.checkoutServices().side)
        if (CheckoutSideState* side = owner_.checkoutServices().side()) side->goodsRemarks = remarks;
}

// Takes over the service fees of the paid order and hands them to the desk after a delay. Nothing
// happens, and the stored fee stays, unless the current service price is above 0.
void SettlementReverseOldCartLs::svcFeeUpdate() {
    const ReverseCheckoutServices& s = owner_.services();
    if (!s.servicePrice || s.servicePrice() <= 0) return;
    const OrderConfirmModel* answer = owner_.confirm().answer();
    DeskServiceFeeResp set;
    if (answer) {
        const AppConfirmOrderServiceGoods& g = answer->serviceGoodsList;
        // Each kind is converted by itself, and a kind missing from the answer stays unset. Kinds
        // 0 and 1 share one settings type.
        takeChargedDeskFee<ServiceFeeSettings0>(set.serviceType0, g.serviceType0);
        takeChargedDeskFee<ServiceFeeSettings0>(set.serviceType1, g.serviceType1);
        takeChargedDeskFee<ServiceFeeSettings2>(set.serviceType2, g.serviceType2);
        takeChargedDeskFee<ServiceFeeSettings3>(set.serviceType3, g.serviceType3);
        takeChargedDeskFee<ServiceFeeSettings4>(set.serviceType4, g.serviceType4);
        if (set.serviceType4) {
            AssistantDeskServiceType4& timed = *set.serviceType4;
            // The paid order's timer is over: the table shows the fee as stopped.
            timed.chargingState = 3;
            // The answered fee is present here, since the set gets this kind only from an answered
            // one.
            timed.chargingTime = g.serviceType4->chargingTime;
            // The time charge starts afresh: the old order's started clock is not carried over.
            timed.timeStartCharging = 0;
            timed.price = g.serviceType4->price;
        }
    }
    // Stored at once and not after the delay, because serviceFeeForRequest reads it for each
    // confirm of the reopened order until the refund is done.
    serviceFee = set;
    const qint64 dining = answer ? answer->diningNum.value_or(0) : 0;
    // The return-step flag is read when the step runs, not now.
    owner_.timers().singleShot(SettlementReverseCheckout::kServiceFeeDelayMs, this, [this, set, dining] {
        const ReverseCheckoutServices& sv = owner_.services();
        // The fees and the diner count were captured when the timer was set. After the refund only
        // the price is calculated again, as the desk's own fees then count; before it the captured
        // set is handed over.
        if (owner_.refund.isRefunded) {
            if (sv.serviceFeePriceCalc) sv.serviceFeePriceCalc();
        } else if (sv.serviceFeeResolve) {
            sv.serviceFeeResolve(set, dining, u"orderReverse"_s);
        }
    });
}

namespace {

// The single goods discount of the old and the new cart's line of the same md5.
bool setLineDiscount(QList<GoodsCartStruct>& lines, const AssistantCashierDiscountJoinGoods& discount) {
    // Stops at the first line with the md5. The result tells the caller whether there is a change
    // to signal.
    for (auto& l : lines)
        if (l.md5 == discount.md5) {
            l.goodsCashDiscountInfo = discount;
            return true;
        }
    return false;
}

// A line must match both the discount's id and one of the md5s, so another discount on the same
// goods stays.
bool removeLineDiscount(QList<GoodsCartStruct>& lines, qint64 discountId, const QStringList& md5s) {
    for (auto& l : lines)
        if (l.goodsCashDiscountInfo && l.goodsCashDiscountInfo->cashierDiscountId == discountId && md5s.contains(l.md5)) {
            l.goodsCashDiscountInfo.reset();
            return true;
        }
    return false;
}

}  // namespace

// Changes a copy and sets it only on a match, so a discount for goods of the added cart causes no
// rebuild here. The rebuild after a match passes the discount on to the menu.
void SettlementReverseOldCartLs::singleGoodsDiscountSet(const AssistantCashierDiscountJoinGoods& discount) {
    QList<GoodsCartStruct> lines = state();
    if (setLineDiscount(lines, discount)) setState(lines);
}

// Signals only when a discount was really taken off a line.
void SettlementReverseOldCartLs::singleGoodsDiscountRemove(qint64 discountId, const QStringList& md5s) {
    QList<GoodsCartStruct> lines = state();
    if (removeLineDiscount(lines, discountId, md5s)) setState(lines);
}

// --- Returns -------------------------------------------------------------------

SettlementReverseRefundInfoRp::SettlementReverseRefundInfoRp(SettlementReverseCheckout& owner)
    : StateNotifier<qint64>(0), owner_(owner) {}

// Points into refundInfoMap, so the result is valid only until an entry is added or removed there.
// Null means that no return is stored for the md5.
const SettlementReverseRefundInfo* SettlementReverseRefundInfoRp::entryFor(const QString& md5) const {
    for (const auto& e : refundInfoMap)
        if (e.md5 == md5) return &e;
    return nullptr;
}

// The state is a mere counter and the data is in plain fields, so raising it is what tells
// listeners, the final cart among them, that those fields changed.
void SettlementReverseRefundInfoRp::forceUpdate() { setState(state() + 1); }

void SettlementReverseRefundInfoRp::showRefundPanel() {
    refundPanelShow = true;
    forceUpdate();
}

void SettlementReverseRefundInfoRp::hideRefundPanel() {
    refundPanelShow = false;
    forceUpdate();
}

// Opens a return for editing. A return already stored for the md5 wins over the proposed values:
// with 3 stored and 1 proposed the panel starts at 3. It does not signal by itself.
void SettlementReverseRefundInfoRp::currentRefundInfoSet(SettlementReverseRefundInfo info) {
    if (const SettlementReverseRefundInfo* stored = entryFor(info.md5)) {
        info.refundNum = stored->refundNum;
        info.refundType = stored->refundType;
        info.remark = stored->remark;
        info.hasRefund = stored->refundNum > 0;
    } else {
        info.hasRefund = false;
    }
    currentRefundInfo = info;
}

// Hiding the panel signals, so each clear also rebuilds the final cart; confirming and cancelling
// a return rely on that.
void SettlementReverseRefundInfoRp::currentRefundInfoClear() {
    currentRefundInfo = SettlementReverseRefundInfo{};
    hideRefundPanel();
}

// Replaces the entry of the same md5 or adds one, so there is at most one per md5, as entryFor
// expects. The entry is stored before the clear, whose signal makes the final cart read the map.
// That order also holds if info refers to currentRefundInfo, which the clear resets.
void SettlementReverseRefundInfoRp::currentRefundInfoConfirm(const SettlementReverseRefundInfo& info) {
    auto it = std::find_if(refundInfoMap.begin(), refundInfoMap.end(),
                           [&](const SettlementReverseRefundInfo& e) { return e.md5 == info.md5; });
    if (it != refundInfoMap.end()) *it = info;
    else refundInfoMap.append(info);
    owner_.preRefund.set(std::nullopt);
    currentRefundInfoClear();
    owner_.reconfirm();
}

// An empty md5 does nothing. Otherwise the stored return is dropped before the clear, so the
// rebuild puts its count back into the paid line.
void SettlementReverseRefundInfoRp::currentGoodsRefundCancel(const QString& md5) {
    if (md5.isEmpty()) return;
    refundInfoMap.removeIf([&](const SettlementReverseRefundInfo& e) { return e.md5 == md5; });
    owner_.preRefund.set(std::nullopt);
    currentRefundInfoClear();
    owner_.reconfirm();
}

// Builds the request from the stored returns and changes nothing. Each entry gives a count, a type
// and a remark but no amount.
AssistantOrderCancelReq SettlementReverseRefundInfoRp::refundRequest(qint64 orderId, qint64 memberId, bool print,
                                                                     const QString& reason) const {
    AssistantOrderCancelReq req;
    req.closeType = 10;
    req.id = orderId;
    req.isPayment = false;
    req.memberId = memberId;
    req.orderPrint = print;
    req.reverseCheckoutOrder = true;
    QList<AssistantOrderCancelReverseCheckoutOrderGoods> goods;
    for (const auto& e : refundInfoMap) goods.append({e.refundNum, e.orderGoodsId, e.refundType, e.remark, e.md5});
    req.reverseCheckoutOrderGoods = goods;
    req.reverseCheckoutReason = reason;
    return req;
}

PreRefundCartGoodsInfoRp::PreRefundCartGoodsInfoRp(SettlementReverseCheckout& owner) : owner_(owner) {}

// Selecting a line proposes a return of one piece, which currentRefundInfoSet replaces with the
// stored values if there are some. Selecting nothing ends the selection but leaves the return
// being edited; callers clear that themselves.
void PreRefundCartGoodsInfoRp::set(const std::optional<GoodsCartStruct>& line) {
    setState(line);
    if (!line) return;
    SettlementReverseRefundInfo entry;
    entry.goodsId = line->goodsId;
    entry.goodsName = line->goodsName;
    entry.num = line->number;
    entry.refundNum = 1;
    entry.refundType = 1;
    entry.md5 = line->md5;
    entry.orderGoodsId = line->orderGoodsId.value_or(0);
    owner_.refund.currentRefundInfoSet(entry);
}

// --- Added goods ---------------------------------------------------------------

SettlementReverseNewCartLs::SettlementReverseNewCartLs(SettlementReverseCheckout& owner) : owner_(owner) {}

// Moves the checkstand's lines to the end of the added goods. They are read before the checkstand
// cart is emptied, otherwise there would be nothing left to move.
void SettlementReverseNewCartLs::newCartGoodsAdd() {
    const ReverseCheckoutServices& s = owner_.services();
    QList<GoodsCartStruct> lines = state();
    if (s.checkstandCartLines) lines.append(s.checkstandCartLines());
    if (s.checkstandCartEmpty) s.checkstandCartEmpty();
    setState(lines);
    owner_.reconfirm();
}

// Takes n pieces off the first line with the md5: 3 less 1 leaves 2, while 3 less 3 drops the
// line. An unknown md5 changes no line, but the selection is still cleared and a confirm still
// asked for.
void SettlementReverseNewCartLs::newCartGoodsRemove(const QString& md5, qint64 n) {
    QList<GoodsCartStruct> lines = state();
    auto it = std::find_if(lines.begin(), lines.end(), [&](const GoodsCartStruct& l) { return l.md5 == md5; });
    if (it != lines.end()) {
        it->number -= n;
        if (it->number <= 0) lines.removeIf([&](const GoodsCartStruct& l) { return l.md5 == md5; });
        setState(lines);
    }
    owner_.preRefund.set(std::nullopt);
    owner_.refund.currentRefundInfoClear();
    owner_.reconfirm();
}

// Works like its twin on the paid lines: if the md5 is not in this cart, nothing is signalled.
void SettlementReverseNewCartLs::singleGoodsDiscountSet(const AssistantCashierDiscountJoinGoods& discount) {
    QList<GoodsCartStruct> lines = state();
    if (setLineDiscount(lines, discount)) setState(lines);
}

void SettlementReverseNewCartLs::singleGoodsDiscountRemove(qint64 discountId, const QStringList& md5s) {
    QList<GoodsCartStruct> lines = state();
    if (removeLineDiscount(lines, discountId, md5s)) setState(lines);
}

// --- Final cart ----------------------------------------------------------------

SettlementReverseFinalCartLs::SettlementReverseFinalCartLs(SettlementReverseCheckout& owner) : owner_(owner) {}

// Merges the carts in a fixed order: paid lines, each followed by its returned part, then added
// goods, then invalid lines. The counts start from 0 on each run, so repeated signals do not add
// up.
void SettlementReverseFinalCartLs::build() {
    goodsNum = 0;
    refundGoodsNum = 0;
    QSet<QString> invalid;
    for (const auto& l : owner_.oldCart.invalidGoodsLs) invalid.insert(l.md5);
    QList<GoodsCartStruct> list;
    for (const GoodsCartStruct& paid : owner_.oldCart.state()) {
        // A paid line that is also listed as invalid is left out here, as the invalid copy is
        // appended below and it would show twice.
        if (invalid.contains(paid.md5)) continue;
        const SettlementReverseRefundInfo* entry = owner_.refund.entryFor(paid.md5);
        const qint64 r = entry ? entry->refundNum : 0;
        GoodsCartStruct rest = paid;
        // Splits a paid line by its return: 5 pieces at 4 with 2 returned give a line of 3 for 12
        // and a returned line of 2 for 8. With all 5 returned only the returned line remains.
        rest.number = paid.number - r;
        if (rest.number > 0) {
            rest.totalPrice = lineTotal(rest.unitPrice, rest.number);
            list.append(rest);
        }
        if (r >= 1) {
            GoodsCartStruct returned = rest;
            returned.number = r;
            returned.totalPrice = lineTotal(returned.unitPrice, r);
            returned.isOldReverseGoodsRefund = 1;
            list.append(returned);
        }
    }
    for (const GoodsCartStruct& added : owner_.newCart.state()) {
        GoodsCartStruct copy = added;
        copy.isNewReverseGoods = 1;
        list.append(copy);
    }
    // Finds the next free number for goods whose uuid has -100 as its second part. Their number is
    // read from the first two characters of the name: with 01 and 03 in the cart the next is 4,
    // with none it is 1. Names that do not start with a number are skipped.
    unnumberedGoodsNextNo = 0;
    for (const GoodsCartStruct& l : list) {
        // Returned pieces count here as well: 5 paid with 2 returned give 5 goods, of which 2 are
        // returned.
        goodsNum += l.number;
        const QStringList parts = l.uuid.split(u':');
        if (parts.size() >= 2 && parts.at(1) == u"-100") {
            bool ok = false;
            const qint64 no = l.goodsName.left(2).toLongLong(&ok);
            if (ok) unnumberedGoodsNextNo = std::max(unnumberedGoodsNextNo, no);
        }
        if (l.isOldReverseGoodsRefund.value_or(0) == 1) refundGoodsNum += l.number;
    }
    ++unnumberedGoodsNextNo;
    // Appended after the counting loop, so invalid lines show in the cart but are in none of its
    // counts.
    list.append(owner_.oldCart.invalidGoodsLs);
    // The new list is passed in because state() still holds the previous cart until the setState
    // at the end. Listeners of that signal thus find the request already up to date.
    cartGoodsMixInOrderConfirmReq(list);
    // The fee calculation waits for the event loop, so it runs after setState below and sees the
    // finished cart.
    if (owner_.oldCart.reverseAfterOrderId > 0)
        owner_.timers().singleShot(0, this, [this] {
            if (owner_.services().serviceFeePriceCalc) owner_.services().serviceFeePriceCalc();
        });
    setState(list);
}

// Writes the cart into the confirm request, from the given lines or else from the current state.
// It also fills the menu's goods discounts anew, but it does not start a confirm.
void SettlementReverseFinalCartLs::cartGoodsMixInOrderConfirmReq(const std::optional<QList<GoodsCartStruct>>& given) {
    const QList<GoodsCartStruct> lines = given ? *given : state();
    KeloMenuDatabase* menu = owner_.menu();
    // Emptied first, so the discount of a line that has left the cart does not stay selected; the
    // loop puts back those still in use.
    if (menu) menu->cashierDiscountJoinGoods.clear();
    orderGoodsNum = 0;
    qint64 i = 0;
    QList<AssistantConfirmOrderOrderGoods> out;
    for (const GoodsCartStruct& l : lines) {
        ++i;
        // Returned, invalid and exchange goods stay in the shown cart but are not sent as order
        // goods, nor counted in orderGoodsNum.
        if (l.isOldReverseGoodsRefund.value_or(0) == 1 || l.isInvalidReverseGoods.value_or(0) == 1 ||
            l.isExchangeGoods.value_or(0) == 1)
            continue;
        orderGoodsNum += l.number;
        AssistantConfirmOrderOrderGoods main;
        main.cartId = i;
        main.goodsId = l.goodsId;
        main.specId = l.specId;
        main.goodsType = l.goodsType;
        main.memberId = l.memberId;
        main.storeId = l.storeId;
        main.uuid = l.uuid;
        main.goodsMd5 = l.md5;
        main.num = l.number;
        main.addCartPrice = l.unitPrice;
        main.notJoinDiscountPrice = l.notJoinDiscountPrice;
        main.weightUnit = l.weightUnit;
        main.weightValue = l.weightValue;
        main.attrStruct = orderGoodsExtras(l.attrStruct);
        main.ingredientStruct = orderGoodsExtras(l.ingredientStruct);
        main.parentId = 0;
        // Parts are sent only for goods type 1; those of another type are ignored.
        if (l.goodsType == 1) {
            qint64 j = 0;
            for (const GoodsCartStruct& sub : l.subCartItem.value_or(QList<GoodsCartStruct>{})) {
                ++j;
                AssistantConfirmOrderOrderGoods part;
                part.cartId = QString(u"100"_s + QString::number(i) + QString::number(j)).toLongLong();
                part.parentId = i;
                part.goodsId = sub.goodsId;
                part.specId = sub.specId;
                part.goodsType = sub.goodsType;
                part.collocationType = sub.collocationType;
                part.optionalId = sub.optionalId;
                part.memberId = sub.memberId;
                part.storeId = sub.storeId;
                part.uuid = sub.uuid;
                part.notJoinDiscountPrice = sub.notJoinDiscountPrice;
                part.goodsMd5 = sub.md5;
                // This is the part's own count, not multiplied by that of the main line.
                part.num = sub.number;
                part.addCartPrice = sub.unitPrice;
                part.attrStruct = orderGoodsExtras(sub.attrStruct);
                part.ingredientStruct = orderGoodsExtras(sub.ingredientStruct);
                out.append(part);
            }
        }
        // The main line follows its parts in the list, so position does not tell which parts
        // belong to it; parentId does.
        out.append(main);
        if (menu && l.goodsCashDiscountInfo) {
            const AssistantCashierDiscountJoinGoods& d = *l.goodsCashDiscountInfo;
            StoreCashierDiscountItem item;
            item.discountRange = 1;
            item.discountType = d.discountType;
            item.id = d.cashierDiscountId;
            item.name = d.name.value_or(QString());
            item.discountValue = d.discountValue;
            menu->selectedGoodsDiscountSet(item, d.goodsNum, l.md5);
        }
    }
    // Replaces the whole list, so lines removed since the last run drop out of the request.
    owner_.request().state().orderGoods = out;
}

// --- The whole -----------------------------------------------------------------

SettlementReverseCheckout::SettlementReverseCheckout(OrderConfirmReqRp& request, OrderConfirmRp& confirm,
                                                     KeloMenuDatabase* menu, CheckoutServices checkout,
                                                     ReverseCheckoutServices services, TimerSource& timers,
                                                     QObject* parent)
    : QObject(parent),
      oldCart(*this),
      refund(*this),
      preRefund(*this),
      newCart(*this),
      finalCart(*this),
      request_(request),
      confirm_(confirm),
      menu_(menu),
      checkout_(std::move(checkout)),
      services_(std::move(services)),
      timers_(timers) {
    // The selection and the final cart itself are not connected: selecting a line alone rebuilds
    // nothing, and the rebuild's own signal cannot start another. The parts above receive this
    // object while it is still being built, so their constructors may only keep the reference.
    connect(&oldCart, &Notifier::changed, &finalCart, &SettlementReverseFinalCartLs::build);
    connect(&newCart, &Notifier::changed, &finalCart, &SettlementReverseFinalCartLs::build);
    connect(&refund, &Notifier::changed, &finalCart, &SettlementReverseFinalCartLs::build);
}

SettlementReverseCheckout::~SettlementReverseCheckout() = default;

// A symbol that is missing or only blanks falls back to the yuan sign.
QString SettlementReverseCheckout::currencySymbol() const {
    const QString s = services_.currencySymbol ? services_.currencySymbol().trimmed() : QString();
    return s.isEmpty() ? u"￥"_s : s;
}

void SettlementReverseCheckout::reconfirm() {
    // The confirm notifier can be gone by the time the timer fires; the guarded pointer then reads
    // null and the call is skipped.
    QPointer<OrderConfirmRp> confirm(&confirm_);
    timers_.singleShot(kReconfirmDelayMs, this, [confirm] {
        if (confirm) confirm->orderConfirm();
    });
}

// Resolves true once the refund stands and the confirm after it has been answered, and false when
// it was refused, could not be settled or was already running or done. The busy flag is set until
// refunded or stay clears it, so each path has to end in one of the two; a path without them would
// block further refunds.
Future<bool> SettlementReverseCheckout::refundSubmit(qint64 orderId, qint64 memberId, bool print, const QString& reason) {
    // A second tap while the step runs sends nothing.
    if (refundBusy_ || refund.isRefunded) return Future<bool>::ready(false);
    refundBusy_ = true;
    Promise<bool> out;
    auto refunded = [this, out] {
        // The confirm comes first and the flag after its answer, so serviceFeeForRequest keeps
        // giving the paid order's fees until then.
        confirm_.orderConfirm().then(this, [this, out](const OrderConfirmInterface&) {
            refund.isRefunded = true;
            refund.forceUpdate();
            refundBusy_ = false;
            out.resolve(true);
        });
    };
    auto stay = [this, out] {
        refundBusy_ = false;
        out.resolve(false);
    };
    // A refund whose answer was lost is settled by the reopened order read
    // back: still reversible (nothing given back: told why, and the next
    // Confirm sends), refunded (here or at another terminal: told so, and
    // the order is paid on), or not readable (told unknown; the next Confirm
    // reads again and sends nothing).
    auto settle = [this, orderId, refunded, stay](const QString& told) {
        // Kept before the read starts, so if the read fails the text is still there and the next
        // call reads again.
        lostRefund_ = told;
        auto unknown = [stay] {
            if (Navigator* nav = Global::navigator())
                nav->showAlert({.content = t().settlement.reverse.refundUnknown,
                                .height = 236,
                                .hideCancel = true,
                                .titleKey = {u"settlement.reverse.refundUnknownTitle"_s}});
            stay();
        };
        // With no way to read the order back, the outcome stays unknown.
        if (!services_.reverseRefundSeen) return unknown();
        services_.reverseRefundSeen(orderId).then(this, [this, told, refunded, stay, unknown](const std::optional<ReverseRefundSeen>& seen) {
            if (!seen) return unknown();
            // The read has settled the matter, so a later call may send a refund again.
            lostRefund_.reset();
            Navigator* nav = Global::navigator();
            if (!seen->refunded) {
                if (nav) nav->showToast(told);
                return stay();
            }
            if (nav)
                nav->showAlert({.content = t().settlement.reverse.refundUnproven(seen->time),
                                .height = 236,
                                .hideCancel = true,
                                .titleKey = {u"settlement.reverse.refundUnknownTitle"_s}});
            refunded();
        });
    };
    // Checked before sending: a refund that may already have been taken must not go out a second
    // time.
    if (lostRefund_) {
        settle(*lostRefund_);
        return out.future();
    }
    api_.orderCancel(refund.refundRequest(orderId, memberId, print, reason)).then(this, [refunded, stay, settle](const ApiOutcome<BaseApiModel>& r) {
        // Only an answer that is neither taken nor refused goes on to the read, so the unknown
        // outcome is present when its text is used.
        if (r.taken()) return refunded();
        if (r.refusal()) return stay();
        settle(r.unknown()->told);
    });
    return out.future();
}

// Once the refund is done the desk's current fees count, if the service is there and gives some.
// In all other cases the fees stored by svcFeeUpdate are sent.
AssistantConfirmOrderServiceFeeNew SettlementReverseCheckout::serviceFeeForRequest() const {
    if (refund.isRefunded && services_.deskServiceFee)
        if (auto desk = services_.deskServiceFee()) return confirmServiceFee(*desk);
    return confirmServiceFee(oldCart.serviceFee);
}

AssistantConfirmOrderServiceFeeNew SettlementReverseCheckout::confirmServiceFee(const DeskServiceFeeResp& set) {
    // Each desk fee is its kind's request record with the desk's own fields
    // beside it: the request takes the settings and the switch.
    AssistantConfirmOrderServiceFeeNew out;
    // A kind the desk does not have stays unset in the request, rather than being sent as a fee of
    // 0.
    if (set.serviceType0) out.serviceType0 = AssistantConfirmOrderServiceFeeNewServiceType0(*set.serviceType0);
    if (set.serviceType1) out.serviceType1 = AssistantConfirmOrderServiceFeeNewServiceType1(*set.serviceType1);
    if (set.serviceType2) out.serviceType2 = AssistantConfirmOrderServiceFeeNewServiceType2(*set.serviceType2);
    if (set.serviceType3) out.serviceType3 = AssistantConfirmOrderServiceFeeNewServiceType3(*set.serviceType3);
    if (set.serviceType4) out.serviceType4 = AssistantConfirmOrderServiceFeeNewServiceType4(*set.serviceType4);
    return out;
}

// Completes a confirm request with what belongs to the reopened order. The goods are written again
// from the final cart's state, since the request may have changed after the last rebuild.
void SettlementReverseCheckout::prepareConfirm(OrderConfirmReq& r) {
    finalCart.cartGoodsMixInOrderConfirmReq();
    r.bookTime = oldCart.bookTime;
    // Only an order with a positive reverseAfterOrderId is sent as a reversal with its own service
    // fees; otherwise these fields of the request are not touched.
    if (oldCart.reverseAfterOrderId > 0) {
        r.orderType = 2;
        r.reverseAfterOrderId = oldCart.reverseAfterOrderId;
        r.orderServiceFeeUseNew = true;
        r.orderServiceFeeNew = serviceFeeForRequest();
    }
}

// Lines with a coupon, with goods id -100 or marked invalid cannot be picked. Returned lines can,
// so their return can still be changed.
bool SettlementReverseCheckout::selectable(const GoodsCartStruct& line) {
    return !line.tiktokCouponInfo && !line.meituanCouponInfo && line.goodsId != -100 &&
           line.isInvalidReverseGoods.value_or(0) != 1;
}

// The checks go by rank, as a line may have several marks: invalid comes before returned, returned
// before added. A paid line without marks gives 0.
int SettlementReverseCheckout::tagOf(const GoodsCartStruct& line) {
    if (line.isInvalidReverseGoods.value_or(0) == 1) return -999;
    if (line.isOldReverseGoodsRefund.value_or(0) == 1) return -1;
    if (line.isNewReverseGoods.value_or(0) == 1) return 1;
    return 0;
}

}  // namespace kelo

#include "moc_settlement_reverse_checkout.cpp"
