/*
 * Turns a confirm answer, the checkout request and the computed prices into the ordered rows of
 * the settlement bill. billRows puts the totals first, then the discount rows it gets from
 * memberRightsRows, then the amount due and the payments applied so far. A row that can be taken
 * off carries a closure made from BillRowActions; where the action is missing the closure stays
 * empty. Deductions keep the amount they come with and are marked by isMinus, not by a changed
 * sign. Building the rows also has a side effect: in a reverse checkout memberRightsRows writes
 * the paid order's vouchers into the request.
 */
#include "pages/settlement/page/bill/settlement_bill_rows.h"

#include "i18n/translations.h"
#include "utils/decimal.h"
#include "utils/number_text.h"

#include <QHash>

namespace kelo {

namespace {

// Left at its default, onDelete is empty and the row has nothing to call for a removal. Callers
// use that for discounts the cashier cannot take off here.
BillRow plainRow(const QString& key, KeloGlyph icon, const QString& title, double amount,
                 std::function<void()> onDelete = {}) {
    return BillRow{.key = key,
                   .item = {.prefixIcon = icon, .title = title, .value = amount, .isMinus = true,
                            .onDelete = std::move(onDelete)}};
}

// The payment rows of the bill: deductions in normal weight with a close icon.
BillRow paymentRow(const QString& key, const QString& title, double amount, std::function<void()> onDelete) {
    return BillRow{.key = key, .item = {.title = title, .value = amount, .isMinus = true, .onDelete = std::move(onDelete)}};
}

// Binds the arguments of the cancel action into a parameterless handler. The custom type narrows
// the cancel to one custom payment and the sku to one group of vouchers; payment ways that need
// neither leave them at their defaults.
std::function<void()> cancelWay(const BillRowActions& a, std::optional<PaymentWay> way,
                                std::optional<qint64> customType = std::nullopt, const QString& skuId = {}) {
    if (!a.paymentWayCancel) return {};
    // The function is copied so that the handler owns everything it uses. It may run long after
    // the BillRowActions reference has ended.
    auto cancel = a.paymentWayCancel;
    return [cancel, way, customType, skuId] { cancel(way, customType, skuId); };
}

QString nDiscountTitle(qint64 activityType) {
    const auto& tr = t().settlement.orderInfo.nDiscount;
    switch (activityType) {
        case 1: return tr.nth;
        case 2: return tr.secondHalf;
        case 3: return tr.buyOneGetOne;
        default: return {};  // 0 and kinds this terminal does not know: the amount speaks for itself
    }
}

// An unlisted type gives an empty title, but the row is still built, because the caller decides by
// the reduced amount and not by the type.
QString fullReduceTitle(qint64 fullReduceType) {
    const auto& tr = t().settlement.orderInfo.fullReduce;
    switch (fullReduceType) {
        case 1: return tr.amountReduce;
        case 2: return tr.amountDiscount;
        case 3: return tr.countReduce;
        case 4: return tr.countDiscount;
        default: return {};
    }
}

// TikTok vouchers grouped as the bill lists them: vouchers of one sku (and
// order) that can be taken off are one entry counted up; vouchers without a
// verify token stay one entry per certificate.
struct VoucherGroup {
    // Holds the details of one voucher standing for the group; in a group that is counted up this
    // is the first one met.
    AssistantSaleDouyinVerifyReqSelectedCouponInfo entry;
    qint64 number = 1;
    double discountPrice = 0;
};

// The hash has no stable order, so the keys are also kept in a list in the order they first
// appear, and the result follows that list. Two vouchers of sku S with tokens and no order id,
// worth 5 and 3, share the key S and come out as one entry with number 2 and a price of 8.
QList<VoucherGroup> groupTiktokVouchers(const QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>& vouchers) {
    QList<QString> order;
    QHash<QString, VoucherGroup> groups;
    for (const auto& v : vouchers) {
        const QString orderId = v.orderId.value_or(QString());
        QString key = v.skuId;
        // The three key shapes for sku S, order O and certificate 77 are S_O_77 without a token,
        // S_O with a token and an order, and S with a token alone. The certificate in the first
        // shape is what keeps vouchers without a token apart.
        if (v.verifyToken.isEmpty())
            key += u'_' + orderId + u'_' + (v.certificateId ? numberText(*v.certificateId) : QString());
        else if (!orderId.isEmpty())
            key += u'_' + orderId;
        const double price = v.discountPrice.value_or(0);
        auto found = groups.find(key);
        // Only vouchers with a token are counted up. A repeated key without a token falls through,
        // and the insert below replaces its earlier group, so the same certificate is not added
        // twice.
        if (found != groups.end() && !v.verifyToken.isEmpty()) {
            // The sum goes through Decimal because plain double addition drifts: 0.1 + 0.2 gives
            // 0.30000000000000004.
            found->discountPrice = Decimal::add(found->discountPrice, price);
            found->number += 1;
            continue;
        }
        // A replaced group keeps its place, since its key is already in the list; adding it again
        // would list the entry twice.
        if (found == groups.end()) order << key;
        // The entry is built anew and carries only part of the voucher. The rows need the title,
        // the sku and the token; the order id is used for the key and not carried over.
        AssistantSaleDouyinVerifyReqSelectedCouponInfo e;
        e.encryptedCode = v.encryptedCode;
        e.md5 = v.md5;
        e.skuId = v.skuId;
        e.title = v.title;
        e.verifyToken = v.verifyToken;
        e.certificateId = v.certificateId;
        groups.insert(key, VoucherGroup{.entry = e, .number = 1, .discountPrice = price});
    }
    QList<VoucherGroup> out;
    for (const QString& key : order) out << groups.value(key);
    return out;
}

}  // namespace

// A folding row shows its own total, which takes precedence over item. An item value that is not a
// number counts as 0, so captions and separators are harmless to callers that compare amounts.
double BillRow::amount() const {
    if (folding) return folding->value;
    const double* v = std::get_if<double>(&item.value);
    return v ? *v : 0;
}

// The name on the payment line comes first. Otherwise the first configured method whose payType,
// not its id, matches the line's type supplies it, and without a match the name is empty.
QString customPayName(const CustomPayItem& line, const QList<CustomPayment>& methods) {
    if (!line.customPayName.isEmpty()) return line.customPayName;
    for (const CustomPayment& m : methods)
        if (m.payType == line.customPayType) return m.name;
    return {};
}

// A positive deposit surplus takes precedence and is shown as a negative figure: a surplus of 5
// gives -5 whatever remains to be paid. Without a surplus the remaining price keeps its sign, so
// 12 stays 12 and -3 stays -3.
double remainingFigure(const ComputedOrderPrice& price) {
    const bool surplus = price.depositSurplusPrice > 0;
    const double magnitude = surplus ? price.depositSurplusPrice : std::abs(price.remainPayPrice);
    const bool negative = price.remainPayPrice < 0 || price.depositSurplusPrice != 0;
    return negative ? -magnitude : magnitude;
}

// Builds the discount part of the bill in its fixed display order. A null answer is read as a
// default-built model, and a null request skips the parts that need one. Call it once per build,
// since it can change the request.
QList<BillRow> memberRightsRows(const BillRowsInput& in, const BillRowActions& a) {
    QList<BillRow> rows;
    // The reference below may point to this object, so it has to outlive the expression; being
    // static, it is also built only once.
    static const OrderConfirmModel kNone;
    const OrderConfirmModel& m = in.answer ? *in.answer : kNone;
    const auto& tr = t().settlement.orderInfo;
    // The two platform coupon rows offer a removal only when a verify scene is set and the
    // checkout is not in reverse mode.
    const bool couponClose = in.verifyScene != 0 && !in.reverseMode;

    // 1-5: the delivery platforms' coupons and vouchers.
    if (m.saleDouyinVerifyInfo.discountPrice > 0)
        rows << plainRow(QStringLiteral("tiktokCoupon"), KeloIcon::tiktok, tr.tiktokGroupCoupon,
                         m.saleDouyinVerifyInfo.discountPrice, couponClose ? a.tiktokCouponDel : std::function<void()>{});
    const auto vouchers = m.saleDouyinVoucherVerifyInfo.selectedCouponInfo.value_or(
        QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{});
    // The discount amount decides whether the row appears, not the voucher list. With an amount
    // but no list, the folding row has a total and no sub-items.
    if (m.saleDouyinVoucherVerifyInfo.discountPrice > 0) {
        SettlementInfoItemWithSubItemsSpec fold{.title = tr.tiktokVoucher, .icon = KeloIcon::tiktok,
                                                .value = m.saleDouyinVoucherVerifyInfo.discountPrice};
        for (const VoucherGroup& g : groupTiktokVouchers(vouchers)) {
            SettlementSubItemInfo sub{.title = g.entry.title + QStringLiteral(" x") + numberText(g.number),
                                      .value = g.discountPrice};
            // The handler passes the sku, not a certificate, because the entry may stand for
            // several vouchers. An entry without a verify token gets no handler.
            if (!g.entry.verifyToken.isEmpty()) sub.onDelete = cancelWay(a, PaymentWay::tiktok, std::nullopt, g.entry.skuId);
            fold.subItems << sub;
        }
        rows << BillRow{.key = QStringLiteral("tiktokVoucher"), .folding = fold};
    }
    // In a reverse checkout the paid order's vouchers go back as already redeemed.
    const bool reverseVouchers = in.request && (in.request->reverseCheckoutOrderId.value_or(0) > 0 ||
                                                (in.request->reverseCheckoutOrder.value_or(false) &&
                                                 !in.reverseRefundConfirmed));
    if (reverseVouchers) {
        // Works on the ungrouped vouchers, so each one goes back as its own entry with number 1,
        // whatever the display has merged.
        QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> old = vouchers;
        for (auto& v : old) {
            v.isOld = 1;
            v.number = 1;
            // An unset goods list becomes an empty one, while a list that is present is kept.
            if (!v.goodsIds) v.goodsIds = QList<qint64>{};
        }
        // This replaces the request's earlier selection, even by an empty list. Building the rows
        // again from the same answer writes the same value, so repeated rebuilds do not pile
        // vouchers up.
        in.request->saleDouyinVerifySelectedVoucherCoupon = old;
    }
    if (m.saleMeituanVerifyInfo.discountPrice > 0)
        rows << plainRow(QStringLiteral("meituanCoupon"), KeloIcon::meituan, tr.meituanGroupCoupon,
                         m.saleMeituanVerifyInfo.discountPrice, couponClose ? a.meituanCouponDel : std::function<void()>{});
    const auto& mv = m.saleMeituanVerifyVoucherCoupon;
    if (mv.totalDiscountPrice > 0) {
        // The removal sits on the folding row and takes off the Meituan payment way as a whole;
        // the sub-items have no handler of their own, unlike the TikTok ones above.
        SettlementInfoItemWithSubItemsSpec fold{.title = tr.meituanVoucher, .icon = KeloIcon::meituan,
                                                .onDelete = cancelWay(a, PaymentWay::meituan),
                                                .value = mv.totalDiscountPrice};
        for (const auto& c : mv.couponInfo)
            fold.subItems << SettlementSubItemInfo{.title = c.title + QStringLiteral(" x") + numberText(c.num),
                                                   .value = c.discountPrice};
        if (mv.maitonPayPrice > 0) fold.subItems << SettlementSubItemInfo{.title = tr.meituanMaitonPayPrice, .value = mv.maitonPayPrice};
        rows << BillRow{.key = QStringLiteral("meituanVoucher"), .folding = fold};
    }
    if (m.reverseCheckoutOrderMeituanVoucherPrice > 0) {
        // decltype supplies an empty list of the same type when the answer has no reverse voucher
        // details, so both branches of the conditional match.
        const auto reverseInfo = m.reverseSaleMeituanVerifyVoucherCoupon ? m.reverseSaleMeituanVerifyVoucherCoupon->couponInfo
                                                                         : decltype(mv.couponInfo){};
        // With coupon details the amount folds out into them; without, the same key and title
        // appear as a plain row. Neither form can be removed.
        if (!reverseInfo.isEmpty()) {
            SettlementInfoItemWithSubItemsSpec fold{.title = tr.meituanVoucher, .icon = KeloIcon::meituan,
                                                    .value = m.reverseCheckoutOrderMeituanVoucherPrice};
            for (const auto& c : reverseInfo)
                fold.subItems << SettlementSubItemInfo{.title = c.title + QStringLiteral(" x") + numberText(c.num),
                                                       .value = c.discountPrice};
            rows << BillRow{.key = QStringLiteral("reverseMeituanVoucher"), .folding = fold};
        } else {
            rows << plainRow(QStringLiteral("reverseMeituanVoucher"), KeloIcon::meituan, tr.meituanVoucher,
                             m.reverseCheckoutOrderMeituanVoucherPrice);
        }
    }

    // 6-7: wipe-zero wins over the price override.
    auto dropChange = [&](PriceDropOrChange which) -> std::function<void()> {
        if (!a.dropOrChangeCancel) return {};
        auto f = a.dropOrChangeCancel;
        // Both rows share one action, and the bound value tells it which of the two to cancel.
        return [f, which] { f(which); };
    };
    // A joined wipe-zero of 0 does not count as shown, so the price override still gets its turn.
    // The override is tested by join alone and relies on the filter at the end to drop an amount
    // of 0.
    const bool dropShown = m.priceSmall.join && m.priceSmall.discountPrice > 0;
    if (dropShown)
        rows << plainRow(QStringLiteral("drop"), KeloIcon::roundingDiscount, t().settlement.discount.drop,
                         m.priceSmall.discountPrice, dropChange(PriceDropOrChange::drop));
    else if (m.priceChange.join)
        rows << plainRow(QStringLiteral("change"), KeloIcon::priceChange, t().settlement.discount.change,
                         m.priceChange.discountPrice, dropChange(PriceDropOrChange::change));

    // 8-10: the store's cashier discounts and its limited-time prices.
    if (m.cashierDiscountOrder && m.cashierDiscountOrder->id >= 0)
        rows << plainRow(QStringLiteral("orderCashierDiscount"), KeloIcon::cashDiscount, m.cashierDiscountOrder->name,
                         m.cashierDiscountOrder->discountPrice, a.orderCashierDiscountRemove);
    for (const auto& goods : m.cashierDiscountGoods) {
        std::function<void()> remove;
        if (a.goodsCashierDiscountRemove) {
            auto f = a.goodsCashierDiscountRemove;
            // The loop variable is a reference into the answer; capturing it by value copies the
            // discount, so the handler stays valid when the answer is replaced.
            remove = [f, goods] { f(goods); };
        }
        // All goods discounts have the same key, so the key names the kind of row and does not
        // identify a single one.
        rows << plainRow(QStringLiteral("goodsCashierDiscount"), KeloIcon::cashDiscount, goods.name, goods.discountPrice,
                         remove);
    }
    if (m.limitedTimeDiscountInfo && m.limitedTimeDiscountInfo->join && m.limitedTimeDiscountInfo->discountPrice > 0)
        rows << plainRow(QStringLiteral("limitedTime"), KeloIcon::special, tr.limitedTimeSpecial,
                         m.limitedTimeDiscountInfo->discountPrice);

    // Without a member none of the rows in this block appear, even if the answer carries their
    // amounts.
    if (in.hasMember) {
        // Makes a removal handler for one kind of benefit. Rows below that do not use it cannot be
        // taken off singly.
        auto equity = [&](EquityType kind) -> std::function<void()> {
            if (!a.equityRemove) return {};
            auto f = a.equityRemove;
            return [f, kind] { f(kind); };
        };
        // Like several rows below, this one checks only join; an amount of 0 is sorted out by the
        // filter at the end.
        if (m.saleNdiscountInfo.join)
            rows << plainRow(QStringLiteral("nDiscount"), KeloIcon::nDiscount, nDiscountTitle(m.saleNdiscountInfo.activityType),
                             m.saleNdiscountInfo.discountPrice);
        if (m.newcomerDiscount.join && m.newcomerDiscount.discountPrice > 0)
            rows << plainRow(QStringLiteral("newcomer"), KeloIcon::special, t().order.detail.newcomerSpecial,
                             m.newcomerDiscount.discountPrice);
        if (m.pluginFullreduceInfo.reduce > 0)
            rows << plainRow(QStringLiteral("fullReduce"), KeloIcon::discount,
                             fullReduceTitle(m.pluginFullreduceInfo.fullReduceType), m.pluginFullreduceInfo.reduce);
        if (m.memberCardEquityDiscount.join) {
            BillRow r = plainRow(QStringLiteral("memberCard"), KeloIcon::memberCardPrice, tr.memberCardDiscount,
                                 m.memberCardEquityDiscount.discountPrice, equity(EquityType::card));
            r.item.subTitle = m.memberCardEquityDiscount.name;
            rows << r;
        }
        if (m.memberGoodsPriceInfo.joinDiscount)
            rows << plainRow(QStringLiteral("memberPrice"), KeloIcon::memberPrice, tr.memberPriceDiscount,
                             m.memberGoodsPriceInfo.discountPrice);
        if (m.memberEquityDiscount.join) {
            BillRow r = plainRow(QStringLiteral("memberBenefit"), KeloIcon::vip, tr.memberBenefit,
                                 m.memberEquityDiscount.discountPrice, equity(EquityType::level));
            r.item.subTitle = tr.memberWithName(m.memberEquityDiscount.name);
            rows << r;
        }
        if (m.balanceEquityDiscount.join)
            rows << plainRow(QStringLiteral("balanceBenefit"), KeloIcon::storedRights, tr.balanceBenefitDiscount,
                             m.balanceEquityDiscount.discountPrice);
        if (m.friendsPriceEquityDiscount.join)
            rows << plainRow(QStringLiteral("friendPrice"), KeloIcon::qiwei, tr.friendPriceDiscount,
                             m.friendsPriceEquityDiscount.discountPrice);
        if (m.memberDayEquityDiscount.join)
            rows << plainRow(QStringLiteral("memberDay"), KeloIcon::memberDay, tr.memberDay,
                             m.memberDayEquityDiscount.discountPrice);
        if (m.memberBirthdayEquityDiscount.join)
            rows << plainRow(QStringLiteral("birthday"), KeloIcon::birthday, tr.birthdayDiscount,
                             m.memberBirthdayEquityDiscount.discountPrice);
        if (m.couponDiscount.discountPrice > 0)
            rows << plainRow(QStringLiteral("coupon"), KeloIcon::coupon, tr.coupon, m.couponDiscount.discountPrice,
                             equity(EquityType::coupon));
        // An open points scheme is not enough: the request must also say that points are used. The
        // subtitle then reads points used over points held, so 120 of 500 appear as 120/500.
        if (m.creditData.creditOpen && in.request && in.request->usedCredit.value_or(false)) {
            BillRow r = plainRow(QStringLiteral("points"), KeloIcon::credit, tr.points,
                                 m.creditData.usedCreditDiscountPrice, equity(EquityType::credit));
            r.item.subTitle = numberText(m.creditData.usedCreditVal) + u'/' + numberText(m.creditData.credit);
            rows << r;
        }
        if (m.exchangeGoodsInfo.join)
            rows << plainRow(QStringLiteral("exchange"), KeloIcon::exchangeGoods, tr.exchangeDiscount,
                             m.exchangeGoodsInfo.discountPrice);
    }
    // A row whose amount is 0 stays out, whatever its condition said.
    rows.removeIf([](const BillRow& r) { return !r.folding && r.amount() == 0; });
    return rows;
}

// Returns the rows from top to bottom as the bill lists them. A null answer or request is replaced
// by a default-built one, so the code below can read both without further checks.
QList<BillRow> billRows(const BillRowsInput& in, const BillRowActions& a) {
    static const OrderConfirmModel kNone;
    const OrderConfirmModel& m = in.answer ? *in.answer : kNone;
    // A local object is enough here, because the reference taken from it is not used beyond this
    // call.
    const OrderConfirmReq kNoRequest;
    const OrderConfirmReq& req = in.request ? *in.request : kNoRequest;
    const auto& tr = t().settlement.orderInfo;
    QList<BillRow> rows;
    // The rows made here go into the list even at 0. The always argument becomes showWhenZero,
    // which leaves it to the display to hide an empty pack fee while goods total, sale amount and
    // amount due stay visible.
    auto total = [](const QString& key, const QString& title, double amount, bool always, bool highlight) {
        return BillRow{.key = key,
                       .item = {.title = title, .value = amount, .highlight = highlight, .valueBold = true,
                                .showWhenZero = always}};
    };
    rows << total(QStringLiteral("goodsTotal"), tr.goodsTotal, m.price.goodsPrice, true, false);
    rows << total(QStringLiteral("packFee"), tr.packFee, m.price.packPrice, false, false);
    // From here on the totals come from the computed price; the goods total and the pack fee above
    // are taken directly from the answer.
    rows << total(QStringLiteral("serviceFeeTotal"), tr.serviceFeeTotal, in.price.servicePrice, false, false);
    rows << total(QStringLiteral("orderSaleAmount"), tr.orderSaleAmount, in.price.salePrice, true, true);
    BillRow discount = total(QStringLiteral("orderDiscountAmount"), tr.orderDiscountAmount, in.price.discountPrice, false, true);
    discount.item.isMinus = true;
    discount.item.bottomSpacing = 0;
    rows << discount;
    // The result is kept and used twice, for the caption test and for the rows themselves, which
    // also keeps the write to the request to one per build.
    const QList<BillRow> rights = memberRightsRows(in, a);
    // The zero rows are already filtered out, so the caption does not appear above an empty
    // section.
    if (!rights.isEmpty()) rows << BillRow{.key = QStringLiteral("discountCaption"), .item = {.title = tr.discountDetail}};
    rows << rights;
    // This row has a key and no content; it marks the place between the discounts and the amount
    // due.
    rows << BillRow{.key = QStringLiteral("dueLine")};
    BillRow due = total(QStringLiteral("needPay"), tr.needPay, in.price.needPayPrice, true, true);
    due.item.height = 28;
    due.item.titleFontSize = 16;
    due.item.valueFontSize = 20;
    rows << due;

    // 10-16: the payments applied so far.
    if (m.balanceData.usedBalanceVal > 0 && req.balanceDiscount) {
        // The answer's own wording for the balance is preferred, with the translated title as the
        // fallback.
        BillRow r = paymentRow(QStringLiteral("balance"), m.balanceData.text.isEmpty() ? tr.balance : m.balanceData.text,
                               m.balanceData.usedBalanceVal, a.balanceRemove);
        r.item.subTitle = numberText(m.balanceData.canDiscountPrice) + u'/' + numberText(m.balanceData.price);
        rows << r;
    }
    if (m.onAccountData.canDiscountPrice > 0)
        rows << paymentRow(QStringLiteral("onAccount"), tr.onAccount, m.onAccountData.canDiscountPrice,
                           cancelWay(a, PaymentWay::onaccount));
    // The row shows what the cash contributes after change: 50 handed over with 3 back gives 47.
    // The test for a price above 0 also guarantees that the optional dereferenced below has a
    // value.
    if (req.cash.value_or(false) && req.cashPrice.value_or(0) > 0)
        rows << paymentRow(QStringLiteral("cash"), tr.cash, Decimal::subt(*req.cashPrice, req.giveChangePrice.value_or(0)),
                           cancelWay(a, PaymentWay::cash));
    // Several custom payments can be applied together, so each handler carries the type of its own
    // line and cancels that one alone.
    for (const CustomPayItem& line : m.customPayData)
        if (line.customPayPrice != 0)
            rows << paymentRow(QStringLiteral("custom"), customPayName(line, in.customPayments), line.customPayPrice,
                               cancelWay(a, PaymentWay::custom, line.customPayType));
    // Covers an answer that reports a single custom payment without a list. The empty-list test
    // keeps it from being shown twice, and its handler passes no type.
    if (m.customPayData.isEmpty() && req.customPayType.value_or(0) > 0 && m.customPayPrice != 0)
        rows << paymentRow(QStringLiteral("custom"), m.customPayTypeText, m.customPayPrice, cancelWay(a, PaymentWay::custom));
    const auto& deposit = m.reserveDeskDepositInfo;
    // The deposit is left out once the request names a paid order to reverse, that is, from an
    // order id of 1 upwards.
    if (deposit.join && deposit.discountPrice > 0 && req.reverseCheckoutOrderId.value_or(0) < 1)
        rows << paymentRow(QStringLiteral("deposit"), tr.deposit, deposit.discountPrice, a.depositRefund);
    // The request must name a card and the answer must report an amount taken from it; the data is
    // tested for presence before it is read.
    if (req.iccardId.value_or(0) > 0 && m.iccardData && m.iccardData->usedDenom > 0)
        rows << paymentRow(QStringLiteral("icCard"), tr.icCard, m.iccardData->usedDenom, cancelWay(a, PaymentWay::iccard));
    return rows;
}

}  // namespace kelo
