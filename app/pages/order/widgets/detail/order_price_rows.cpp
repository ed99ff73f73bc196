/*
 * Turns a loaded order into the tabs of the price panel and the list of rows under each tab. The
 * tab conditions decide which tabs are offered, shownPriceTab settles on one of them, and
 * priceRowsOf hands the order to the matching builder. The builders append to a RowList in display
 * order and share one discount block, which reads the order itself, its income record or its
 * refund record. They mostly add rows without looking at the amount: the row's kind decides its
 * sign, its weight and whether it is seen at 0. Nothing is kept between calls.
 */
#include "pages/order/widgets/detail/order_price_rows.h"

#include "i18n/translations.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "utils/decimal.h"


namespace kelo {

// The sign lies in the kind alone; the builders pass amounts on as they are. A new kind that takes
// money off has to be listed here.
bool PriceRow::isMinus() const {
    return kind == PriceRowKind::deduction || kind == PriceRowKind::emphasisedDeduction ||
           kind == PriceRowKind::alwaysShownDeduction || kind == PriceRowKind::subRowDeduction;
}

bool PriceRow::isEmphasised() const {
    return kind == PriceRowKind::emphasised || kind == PriceRowKind::emphasisedDeduction;
}

bool PriceRow::isSubRow() const { return kind == PriceRowKind::subRow || kind == PriceRowKind::subRowDeduction; }

// Plain rows, deductions and both sub row kinds are missing from this list, so they vanish at 0.
// The separator must be in it, since its amount is 0.
bool PriceRow::showWhenZero() const {
    return isEmphasised() || kind == PriceRowKind::alwaysShown || kind == PriceRowKind::alwaysShownDeduction ||
           kind == PriceRowKind::separator || kind == PriceRowKind::expectedIncome;
}

// Only an exact 0 hides a row. A plain row of -3 is shown, which is why some builders test for
// more than 0 before they add one.
bool PriceRow::shown() const { return showWhenZero() || amount != 0; }

// Every kind has its own name here; a value outside the enumerators gives an empty string.
QString priceRowKindName(PriceRowKind kind) {
    switch (kind) {
    case PriceRowKind::plain: return QStringLiteral("plain");
    case PriceRowKind::deduction: return QStringLiteral("deduction");
    case PriceRowKind::emphasised: return QStringLiteral("emphasised");
    case PriceRowKind::emphasisedDeduction: return QStringLiteral("emphasisedDeduction");
    case PriceRowKind::alwaysShown: return QStringLiteral("alwaysShown");
    case PriceRowKind::alwaysShownDeduction: return QStringLiteral("alwaysShownDeduction");
    case PriceRowKind::subRow: return QStringLiteral("subRow");
    case PriceRowKind::subRowDeduction: return QStringLiteral("subRowDeduction");
    case PriceRowKind::separator: return QStringLiteral("separator");
    case PriceRowKind::expectedIncome: return QStringLiteral("expectedIncome");
    }
    return {};
}

namespace {

// Decimal addition kept to two places; the plain sum for a value Decimal
// cannot write (never a sent amount).
double priceAdd(double a, double b) {
    const Result<double> sum = Decimal::getNum(DecimalMethod::add, a, b);
    return sum ? sum.value() : a + b;
}

// One of three signs is enough: a positive state, a positive refund state, or a close type that
// shows refunds. After that the order must not be an unpaid pay-later one, and the new-data flag
// must be set. With state 0, refund state 0 and another close type there is no revenue tab.
bool incomeCondition(const OrderDetailModel& order, bool isNewDataOrder) {
    return (order.state > 0 || order.refundState > 0 || isRefundViewCloseType(order.closeType)) &&
           !isAfterPayUnpaid(order) && isNewDataOrder;
}

// Looser than the revenue rule, as an unpaid pay-later order is not ruled out. Such an order with
// refund state 1 gets the refund tab but not the revenue tab.
bool refundCondition(const OrderDetailModel& order, bool isNewDataOrder) {
    return (order.refundState > 0 || isRefundViewCloseType(order.closeType)) && isNewDataOrder;
}

// An optional record or a plain one, as a pointer (nullptr when absent).
template <typename T>
const T* presentRecord(const std::optional<T>& record) {
    // For an optional this overload is the closer match, so the caller tests one pointer however
    // the source holds the record. The pointer leads into the record and lives no longer than it
    // does.
    return record ? &*record : nullptr;
}
template <typename T>
const T* presentRecord(const T& record) {
    return &record;
}

// What differs between the tabs in the shared discount block. The defaults leave out both the
// subsidy rows and the balance reward row.
struct DiscountBlockOptions {
    bool merchantSubsidy = false;       // rows 1 to 3
    // Being set is what adds the row; a set 0 is added too and then hidden by its kind.
    std::optional<double> bonusBalance;  // row 30
};

// Collects rows in the order they are added, which is the order they are shown in.
class RowList {
public:
    void add(PriceRowKind kind, const QString& title, double amount, const QString& subTitle = {}) {
        rows.append(PriceRow{kind, title, subTitle, amount});
    }
    // Has no title and no amount; it stays visible through its kind.
    void separator() { rows.append(PriceRow{PriceRowKind::separator, {}, {}, 0}); }
    QList<PriceRow> rows;
};

// Works for each source whose members carry the same names, so a discount added here needs its
// member in the order, the income record and the refund record alike. The subsidies and the order
// type are read from the order whatever the source is.
template <typename Source>
void addDiscountBlock(RowList& out, const OrderDetailModel& order, const Source& s, const DiscountBlockOptions& options) {
    const auto& tr = t();
    using K = PriceRowKind;
    // With a subsidy of 5, made up of 5 for the order and 0 for delivery, the heading and the
    // first sub row are seen and the second hides. The parts are taken as sent and not checked
    // against the heading.
    if (options.merchantSubsidy && order.vazovevOrder.merchantSubsidy > 0) {
        out.add(K::alwaysShownDeduction, tr.order.priceInfo.merchantSubsidy, order.vazovevOrder.merchantSubsidy);
        out.add(K::subRowDeduction, tr.order.priceInfo.merchantOrderSubsidy, order.vazovevOrder.merchantOrderSubsidy);
        out.add(K::subRowDeduction, tr.order.priceInfo.merchantDeliverySubsidy,
                order.vazovevOrder.merchantDeliverySubsidy);
    }
    // The total and the sub rows follow the same two join flags, so the coupons listed are the
    // ones counted in the total.
    out.add(K::deduction, tr.order.priceInfo.coupon, orderCouponTotal(s.coupon));
    for (const OrderDetailCouponInfo& c : orderCouponSubRows(s.coupon)) out.add(K::subRowDeduction, c.name, c.discountPrice);
    // These rows have no join flag to test; a discount that was not given has amount 0 and hides.
    out.add(K::deduction, s.cashierOrderDiscount.name, s.cashierOrderDiscount.discount);
    for (const CashierGoodsDiscount& g : s.cashierGoodsDiscount) out.add(K::deduction, g.name, g.discount);
    if (s.saleNdiscountInfo.joinDiscount == 1)
        out.add(K::deduction, s.saleNdiscountInfo.label, s.saleNdiscountInfo.discountPrice);
    // The record is optional, so its presence is tested before its price is read.
    if (s.limitedTimeDiscountInfo && s.limitedTimeDiscountInfo->discountPrice > 0)
        out.add(K::deduction, tr.order.detail.limitedTimeSpecial, s.limitedTimeDiscountInfo->discountPrice);
    if (s.newcomerDiscount > 0) out.add(K::deduction, tr.order.detail.newcomerSpecial, s.newcomerDiscount);
    // Some sources hold this record as an optional and others as a plain member; presentRecord
    // lets one test serve both.
    if (const auto* full = presentRecord(s.pluginFullReduceInfo); full && full->discountprice > 0)
        out.add(K::deduction, orderFullTypeText(full->fullReduceType), full->discountprice);
    if (s.memberCardDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, priceMemberDiscountLabel(s.memberCardDiscountInfo.name),
                s.memberCardDiscountInfo.discountPrice);
    if (s.memberDayDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, tr.order.detail.memberDay, s.memberDayDiscountInfo.discountPrice);
    if (s.memberBirthdayDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, s.memberBirthdayDiscountInfo.name, s.memberBirthdayDiscountInfo.discountPrice);
    if (s.friendsPriceDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, tr.order.detail.friendPriceDiscount, s.friendsPriceDiscountInfo.discountPrice);
    if (s.memberPriceDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, tr.order.detail.memberPriceDiscount, s.memberPriceDiscountInfo.discountPrice);
    // The level's discount and its free delivery have separate flags, so an order can show both
    // rows, each with the level's name as subtitle.
    if (s.memberEquity.joinDiscount)
        out.add(K::deduction, tr.order.detail.memberLevelDiscount, s.memberEquity.equityPrice, s.memberEquity.name);
    if (s.memberEquity.joinFreight)
        out.add(K::deduction, tr.order.detail.memberLevelFreeShipping, s.memberEquity.equityFreightPrice,
                s.memberEquity.name);
    // The title depends on the order type, while the name of the discount goes into the subtitle.
    if (s.deliveryDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, priceDeliveryFeeDiscountLabel(order.orderType), s.deliveryDiscountInfo.discountPrice,
                s.deliveryDiscountInfo.name);
    // For the redeemed coupons the heading takes the discount sent for the whole kind; it is not
    // summed from the coupon rows under it.
    out.add(K::deduction, tr.order.priceInfo.meituanDianpingDeal, s.saleMeituanVerifyInfo.discountPrice);
    for (const auto& c : s.saleMeituanVerifyInfo.meituanVerifyCouponInfo) out.add(K::subRowDeduction, c.title, c.discountPrice);
    out.add(K::deduction, tr.order.detail.meituanVoucher, s.saleMeituanVoucherVerifyInfo.discountPrice);
    for (const auto& c : s.saleMeituanVoucherVerifyInfo.meituanVerifyCouponInfo)
        out.add(K::subRowDeduction, c.title, c.discountPrice);
    out.add(K::deduction, tr.order.priceInfo.tiktokDeal, s.saleDouyinVerifyInfo.discountPrice);
    // The coupon list itself is optional and may only be walked when it is there. A coupon without
    // a discount price counts as 0, and its row hides.
    if (s.saleDouyinVerifyInfo.douyinVerifyCouponInfo)
        for (const auto& c : *s.saleDouyinVerifyInfo.douyinVerifyCouponInfo)
            out.add(K::subRowDeduction, c.title, c.discountPrice.value_or(0));
    out.add(K::deduction, tr.order.detail.tiktokVoucher, s.saleDouyinVoucherVerifyInfo.discountPrice);
    if (s.saleDouyinVoucherVerifyInfo.douyinVerifyCouponInfo)
        for (const auto& c : *s.saleDouyinVoucherVerifyInfo.douyinVerifyCouponInfo)
            out.add(K::subRowDeduction, c.title, c.discountPrice.value_or(0));
    out.add(K::deduction, tr.order.priceInfo.drop, s.smallPriceDiscount);
    out.add(K::deduction, tr.order.priceInfo.changePrice, s.changePriceDiscount);
    // Only the revenue tab sets this. The payment and refund tabs show the reward as a sub row of
    // the balance payment instead.
    if (options.bonusBalance) out.add(K::deduction, tr.order.priceInfo.balanceReward, *options.bonusBalance);
    if (s.balanceEquityDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, priceMemberDiscountLabel(s.balanceEquityDiscountInfo.name),
                s.balanceEquityDiscountInfo.discountPrice);
    if (s.rechargeDiscountInfo.joinDiscount == 1)
        out.add(K::deduction, tr.order.priceInfo.rechargeDiscount, s.rechargeDiscountInfo.discountPrice);
    // The amount is the money taken off; the number of points used stands in the subtitle.
    if (s.credit.join)
        out.add(K::deduction, tr.order.detail.pointsDiscount, s.credit.discountPrice,
                tr.order.detail.points(QString::number(s.credit.credit)));
    if (s.exchangeGoodsInfo.joinDiscount == 1)
        out.add(K::deduction, s.exchangeGoodsInfo.name, s.exchangeGoodsInfo.discountPrice);
    if (const auto* shop = presentRecord(s.creditShopInfo); shop && shop->joinDiscount == 1)
        out.add(K::deduction, shop->name, shop->discountPrice);
    out.add(K::deduction, tr.order.detail.spliceDiscount, s.spliceOrderDiscount);
    out.add(K::deduction, tr.order.priceInfo.groupMealDiscount, s.groupMealDiscount);
}

// The sum of the amounts paid for one kind of redeemed coupon, each step
// kept to two places, and the total rounded once more.
template <typename Entries, typename AmountOf>
double paidSum(const Entries& entries, AmountOf amountOf) {
    if (entries.isEmpty()) return 0;
    QList<DecimalMethod> methods;
    QList<Number> values;
    for (const auto& e : entries) {
        // Keeps one method fewer than values: amounts of 1.1, 2.2 and 3.3 get two additions and
        // give 6.6.
        if (!values.isEmpty()) methods.append(DecimalMethod::add);
        values.append(Number(amountOf(e)));
    }
    // A single amount needs no method and is answered as it is, without a pass through the decimal
    // sum.
    if (values.size() == 1) return values.front().toReal();
    const Result<Number> sum = Decimal::getNumPro(methods, values);
    if (sum) return sum.value().toReal();
    // Reached only when the decimal sum fails; the amounts are then added as plain doubles,
    // without rounding.
    double plain = 0;
    for (const Number& v : values) plain += v.toReal();
    return plain;
}

// Heading and sub rows read their amounts through the same accessor, so the heading is the sum of
// the rows below it. An empty list adds no heading either.
template <typename Entries, typename AmountOf>
void addCouponIncome(RowList& out, const QString& heading, const Entries& entries, AmountOf amountOf) {
    if (entries.isEmpty()) return;
    out.add(PriceRowKind::plain, heading, paidSum(entries, amountOf));
    for (const auto& e : entries) out.add(PriceRowKind::subRow, e.title, amountOf(e));
}

// Each item becomes a plain row under its own name, so a tender of 0 is not seen.
void addCustomPays(RowList& out, const std::optional<QList<CustomPayItem>>& data, const QString& name, double price) {
    for (const CustomPayItem& item : customPayItems(data, name, price))
        out.add(PriceRowKind::plain, item.customPayName, item.customPayPrice);
}

// Adds from the right, two places at each step: 10, 1.5, 2 and 3.25 go 5.25, 6.75, 16.75. Should
// one step fail, only that step falls back to the plain sum.
double refundSum(double a, double b, double c, double d) { return priceAdd(a, priceAdd(b, priceAdd(c, d))); }

}  // namespace

// The payment tab has no condition, so the list is never empty. The order here is the order in the
// strip and also decides the fallback in shownPriceTab. The payment and refund tabs are wider in
// other languages than in Chinese; the revenue tab is 80 in both.
QList<PriceTab> priceInfoTabs(const OrderDetailModel& order, bool isNewDataOrder, bool chinese) {
    const auto& tabs = t().order.priceInfo.tabs;
    QList<PriceTab> out;
    if (incomeCondition(order, isNewDataOrder)) out.append({PriceInfoType::businessIncome, tabs.businessIncome, 80});
    out.append({PriceInfoType::payInfo, tabs.payInfo, chinese ? 80 : 100});
    if (refundCondition(order, isNewDataOrder)) out.append({PriceInfoType::refundInfo, tabs.refundInfo, chinese ? 80 : 90});
    return out;
}

// Keeps the chosen tab while it is offered and otherwise takes the first. If refund was chosen and
// only payment is offered, payment is shown; if revenue is offered too, revenue comes first and
// wins. The test for an empty list is needed because front() must not be called on one.
PriceInfoType shownPriceTab(const QList<PriceTab>& tabs, PriceInfoType selected) {
    for (const PriceTab& tab : tabs)
        if (tab.type == selected) return selected;
    return tabs.isEmpty() ? PriceInfoType::payInfo : tabs.front().type;
}

// Coupons count only when joined, and so does the free delivery. Coupons of 5.5 and 3.25 with a
// delivery coupon of 4 give 8.75 and then 12.75; with only the delivery joined the total is 4.
double orderCouponTotal(const OrderDetailCoupon& coupon) {
    double total = 0;
    if (coupon.joinCoupon) {
        for (const OrderDetailCouponInfo& c : coupon.coupons) {
            // Rounded after every coupon, so small errors do not build up along the list. If
            // rounding fails, this step takes the plain sum and the loop goes on.
            const Result<double> fixed = Decimal::toFixed(Decimal::add(total, c.discountPrice), 2);
            total = fixed ? fixed.value() : total + c.discountPrice;
        }
    }
    if (coupon.joinFreight) total = priceAdd(total, coupon.freight.discountPrice);
    return total;
}

// Must test the same flags as orderCouponTotal, or the rows would not match the total above them.
// The delivery coupon comes last, and without either flag the list is empty.
QList<OrderDetailCouponInfo> orderCouponSubRows(const OrderDetailCoupon& coupon) {
    QList<OrderDetailCouponInfo> out;
    if (coupon.joinCoupon) out = coupon.coupons;
    if (coupon.joinFreight) out.append(coupon.freight);
    return out;
}

// This total and the two after it are worked out here from goods, packing, service and delivery,
// not read from a sent total. They differ only in the group of fields they add.
double refundGoodsTotal(const OrderDetailRefundPriceInfo& i) {
    return refundSum(i.refundGoodsPrice, i.refundGoodsPack, i.refundGoodsService, i.refundGoodsDelivery);
}

double refundOnlyTotal(const OrderDetailRefundPriceInfo& i) {
    return refundSum(i.refundOnlyPrice, i.refundOnlyPack, i.refundOnlyService, i.refundOnlyDelivery);
}

double partRefundOnlyTotal(const OrderDetailRefundPriceInfo& i) {
    return refundSum(i.refundPartPrice, i.refundPartPack, i.refundPartService, i.refundPartDelivery);
}

// Order type 4 speaks of shipping, every other type of delivery. The discount label below makes
// the same split, so a change to one belongs in both.
QString priceDeliveryFeeLabel(qint64 orderType) {
    return orderType == 4 ? t().order.priceInfo.shippingFee : t().order.detail.deliveryFee;
}

QString priceDeliveryFeeDiscountLabel(qint64 orderType) {
    return orderType == 4 ? t().order.priceInfo.shippingFeeDiscount : t().order.detail.deliveryFeeDiscount;
}

QString priceMemberDiscountLabel(const QString& name) { return t().order.priceInfo.memberDiscount(name); }

QString pricePlatformPayLabel(qint64 source) {
    return t().order.priceInfo.platformPay(orderCodeText(vazovevTakeoutTextMap(), source));
}

// Only the wording changes; the amount beside it is the same. Both conditions are needed: an
// unpaid pay-later order can have a state other than 0 and still reads as due.
QString priceAmountDueLabel(const OrderDetailModel& order) {
    return order.state != 0 && !isAfterPayUnpaid(order) ? t().order.priceInfo.paidAmount : t().order.priceInfo.amountDue;
}

// Three sections divided by separators: what the order cost, what was taken off, and what was due
// with the tenders that paid it. The section totals are sent amounts, not sums of the rows under
// them.
QList<PriceRow> payInfoRows(const OrderDetailModel& o) {
    const auto& tr = t();
    const auto& pay = tr.order.common.paymentTypes;
    using K = PriceRowKind;
    RowList out;
    out.add(K::emphasised, tr.order.detail.orderOriginalPrice, o.sellPrice);
    out.add(K::alwaysShown, tr.order.detail.goods, o.goodsPrice);
    out.add(K::plain, tr.order.detail.packFee, o.packPrice);
    out.add(K::plain, tr.order.detail.serviceFee, o.servicePrice);
    out.add(K::plain, priceDeliveryFeeLabel(o.orderType), o.deliveryPrice);
    out.separator();
    out.add(K::emphasisedDeduction, tr.order.priceInfo.discountAmount, o.discountPrice);
    // The order is passed twice: once for the subsidies and the order type, and once as the source
    // of the discounts.
    addDiscountBlock(out, o, o, {.merchantSubsidy = true});
    out.separator();
    out.add(K::emphasised, priceAmountDueLabel(o), o.shouldPrice);
    // The colon belongs to the title even when the card has no name; without a card payment the
    // amount is 0 and the row is not seen.
    out.add(K::plain, o.iccardInfo.name + u':', o.iccardInfo.price);
    out.add(K::plain, pay.cash, o.cashPrice);
    out.add(K::plain, pay.onAccount, o.onAccountPrice);
    out.add(K::plain, pay.deposit, o.reserveDeskDepositDeductPrice);
    // The joined flag guards the whole group. Principal and reward are added only above 0, so a
    // negative part does not show under the payment.
    if (o.balance.joinBalance) {
        out.add(K::plain, tr.order.priceInfo.balancePayment, o.balance.discountPrice, o.balance.name);
        if (o.balance.balance > 0) out.add(K::subRow, tr.order.priceInfo.balancePrincipal, o.balance.balance);
        if (o.balance.balanceReward > 0) out.add(K::subRow, tr.order.priceInfo.balanceReward, o.balance.balanceReward);
    }
    out.add(K::plain, tr.order.priceInfo.change, o.giveChangePrice);
    out.add(K::plain, pay.wechat, o.wechatPrice);
    out.add(K::plain, pay.alipay, o.alipayPrice);
    out.add(K::plain, pay.douyin, o.douyinPrice);
    out.add(K::plain, pay.unionPay, o.unionPrice);
    addCustomPays(out, o.customPayData, o.customPayName, o.customPayPrice);
    // An absent source counts as a platform: the row then names none.
    if (o.vazovevOrder.vazovevSource.value_or(-1) != 0)
        out.add(K::emphasised, pricePlatformPayLabel(o.vazovevOrder.vazovevSource.value_or(0)), o.shouldPrice);
    return out.rows;
}

// Sections as in the payment tab, but the amounts come from the income record. The balance is
// split: the reward goes among the deductions and only the principal is listed as income. The
// order itself gives the state, the order type and the platform figures.
QList<PriceRow> businessIncomeRows(const OrderDetailModel& o) {
    const auto& tr = t();
    const auto& pay = tr.order.common.paymentTypes;
    const OrderDetailIncomePriceInfo& s = o.incomePriceInfo;
    using K = PriceRowKind;
    RowList out;
    out.add(K::emphasised, tr.order.priceInfo.turnover, s.turnoverPrice);
    out.add(K::alwaysShown, tr.order.detail.goods, s.goodsPrice);
    out.add(K::plain, tr.order.detail.packFee, s.packPrice);
    out.add(K::plain, priceDeliveryFeeLabel(o.orderType), s.deliveryPrice);
    out.add(K::plain, tr.order.detail.serviceFee, s.servicePrice);
    out.separator();
    out.add(K::emphasisedDeduction, tr.order.priceInfo.discountAmount, s.discountPrice);
    addDiscountBlock(out, o, s, {.merchantSubsidy = true, .bonusBalance = s.balanceReward});
    out.add(K::deduction, tr.order.priceInfo.goodsRefundOnly, s.refundOnlyPrice);
    // Unlike the row before it, which hides only at exactly 0, this one is left out for negative
    // amounts too.
    if (s.refundPartPrice > 0) out.add(K::deduction, tr.order.priceInfo.partialRefund, s.refundPartPrice);
    out.separator();
    out.add(K::emphasised, tr.order.priceInfo.businessIncome, s.incomePrice);
    const std::optional<qint64> source = o.vazovevOrder.vazovevSource;
    // Here an absent source is not a platform, unlike in the payment and refund tabs. The value is
    // read further down only under this flag, so it is known to be there.
    const bool platform = source && *source != 0;
    // Repeats the income under the platform's name and stays visible at 0.
    if (platform) out.add(K::alwaysShown, pricePlatformPayLabel(*source), s.incomePrice);
    out.add(K::plain, s.iccardInfo.name, s.iccardInfo.price);
    out.add(K::plain, pay.cash, s.cashPrice);
    out.add(K::plain, pay.onAccount, s.onAccountPrice);
    out.add(K::plain, tr.order.priceInfo.balancePrincipal, s.balance);
    out.add(K::plain, pay.wechat, s.wechatPrice);
    out.add(K::plain, pay.alipay, s.alipayPrice);
    out.add(K::plain, pay.douyin, s.douyinPrice);
    out.add(K::plain, pay.unionPay, s.unionPrice);
    addCustomPays(out, s.customPayData, s.customPayName, s.customPayPrice);
    out.add(K::plain, pay.deposit, s.reserveDeskDepositDeductPrice);
    // An order in state -10 lists no income from redeemed coupons; the rows before and after this
    // block do not depend on it.
    if (o.state != -10) {
        // The amount paid is optional on a Douyin coupon, and a missing one counts as 0. The
        // generic accessor serves both Meituan lists.
        const auto meituanPaid = [](const auto& e) { return e.payAmount; };
        const auto douyinPaid = [](const OrderDetailSaleDouyinVerifyInfoCouponInfo& e) { return e.payAmount.value_or(0); };
        addCouponIncome(out, tr.order.priceInfo.meituanDianpingDeal, s.saleMeituanVerifyInfo.meituanVerifyCouponInfo,
                        meituanPaid);
        addCouponIncome(out, tr.order.detail.meituanVoucher, s.saleMeituanVoucherVerifyInfo.meituanVerifyCouponInfo,
                        meituanPaid);
        // Both Douyin lists are optional, so each is tested before it is passed on;
        // addCouponIncome deals with an empty one.
        if (s.saleDouyinVerifyInfo.douyinVerifyCouponInfo)
            addCouponIncome(out, tr.order.priceInfo.tiktokDeal, *s.saleDouyinVerifyInfo.douyinVerifyCouponInfo,
                            douyinPaid);
        if (s.saleDouyinVoucherVerifyInfo.douyinVerifyCouponInfo)
            addCouponIncome(out, tr.order.detail.tiktokVoucher, *s.saleDouyinVoucherVerifyInfo.douyinVerifyCouponInfo,
                            douyinPaid);
    }
    // The costs stay visible at 0, and so does the expected income. That figure is taken as sent
    // and not worked out from the rows above it.
    if (platform) {
        out.add(K::alwaysShownDeduction, tr.order.priceInfo.platformCommission, o.vazovevOrder.platformCommission);
        out.add(K::alwaysShownDeduction, tr.order.priceInfo.deliveryExpend, o.vazovevOrder.deliveryExpense);
        out.add(K::alwaysShownDeduction, tr.order.priceInfo.otherExpend, o.vazovevOrder.otherExpense);
        out.add(K::expectedIncome, tr.order.priceInfo.expectedIncome, o.vazovevOrder.expectIncome);
    }
    return out.rows;
}

// The amounts come from the refund record; the order itself gives only the order type, the
// platform source and what the discount block reads from it. The three kinds of refund come first,
// then the discounts given back, then the amount refunded by tender.
QList<PriceRow> refundInfoRows(const OrderDetailModel& o) {
    const auto& tr = t();
    const auto& pay = tr.order.common.paymentTypes;
    const OrderDetailRefundPriceInfo& s = o.refundPriceInfo;
    const QString delivery = priceDeliveryFeeLabel(o.orderType);
    using K = PriceRowKind;
    RowList out;
    out.add(K::emphasised, tr.order.priceInfo.refundOriginalPrice, s.refundSellPrice);
    out.add(K::plain, tr.order.priceInfo.refundGoodsAndReturn, refundGoodsTotal(s));
    out.add(K::plain, tr.order.detail.goods, s.refundGoodsPrice);
    out.add(K::plain, tr.order.priceInfo.pack, s.refundGoodsPack);
    out.add(K::plain, tr.order.detail.serviceFee, s.refundGoodsService);
    out.add(K::plain, delivery, s.refundGoodsDelivery);
    // The heading is the sum of the four rows under it. With goods 10 and delivery 3 it reads 13,
    // and the packing and service rows hide at 0.
    out.add(K::plain, tr.order.priceInfo.refundOnly, refundOnlyTotal(s));
    out.add(K::subRow, tr.order.detail.goods, s.refundOnlyPrice);
    out.add(K::subRow, tr.order.priceInfo.pack, s.refundOnlyPack);
    out.add(K::subRow, tr.order.detail.serviceFee, s.refundOnlyService);
    out.add(K::subRow, delivery, s.refundOnlyDelivery);
    out.add(K::plain, tr.order.priceInfo.partialRefund, partRefundOnlyTotal(s));
    out.add(K::subRow, tr.order.detail.goods, s.refundPartPrice);
    out.add(K::subRow, tr.order.priceInfo.pack, s.refundPartPack);
    out.add(K::subRow, tr.order.detail.serviceFee, s.refundPartService);
    out.add(K::subRow, delivery, s.refundPartDelivery);
    out.separator();
    out.add(K::emphasisedDeduction, tr.order.priceInfo.refundDiscount, s.refundDiscountPrice);
    // Empty options: neither the merchant subsidies nor the balance reward appear among the
    // refunded discounts.
    addDiscountBlock(out, o, s, {});
    out.separator();
    out.add(K::emphasised, tr.order.priceInfo.refundAmount, s.refundPrice);
    out.add(K::plain, s.iccardInfo.name, s.iccardInfo.price);
    out.add(K::plain, pay.cash, s.cashPrice);
    // The reward is shown here as part of the refunded balance, next to its principal.
    if (s.balance.joinBalance) {
        out.add(K::plain, tr.order.priceInfo.balancePayment, s.balance.discountPrice, s.balance.name);
        if (s.balance.balance > 0) out.add(K::subRow, tr.order.priceInfo.balancePrincipal, s.balance.balance);
        if (s.balance.balanceReward > 0) out.add(K::subRow, tr.order.priceInfo.balanceReward, s.balance.balanceReward);
    }
    out.add(K::plain, pay.wechat, s.wechatPrice);
    out.add(K::plain, pay.alipay, s.alipayPrice);
    out.add(K::plain, pay.douyin, s.douyinPrice);
    out.add(K::plain, pay.unionPay, s.unionPrice);
    addCustomPays(out, s.customPayData, s.customPayName, s.customPayPrice);
    // The test reads an absent source as -1, which makes it a platform, while the label reads it
    // as 0. The whole refund then stands in this row.
    if (o.vazovevOrder.vazovevSource.value_or(-1) != 0)
        out.add(K::emphasised, pricePlatformPayLabel(o.vazovevOrder.vazovevSource.value_or(0)), s.refundPrice);
    out.add(K::plain, pay.onAccount, s.onAccountPrice);
    out.add(K::plain, pay.deposit, s.reserveDeskDepositDeductPrice);
    return out.rows;
}

QList<PriceRow> priceRowsOf(const OrderDetailModel& order, PriceInfoType type) {
    switch (type) {
    case PriceInfoType::businessIncome: return businessIncomeRows(order);
    case PriceInfoType::refundInfo: return refundInfoRows(order);
    // Leaves the switch for the payment rows below, which also answer for a value outside the
    // enumerators.
    case PriceInfoType::payInfo: break;
    }
    return payInfoRows(order);
}

}  // namespace kelo
