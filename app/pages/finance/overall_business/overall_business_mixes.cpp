/*
 * Turns an overall business report into the rows and chart figures of its mix cards. Each public
 * builder takes its labels from the current translations, adds up grouped amounts through Decimal,
 * gives every top-level row a key that does not depend on the language, and passes the rows to
 * buildComposition with options for filtering, sorting and text prices. The order type and order
 * source mixes share one builder that picks the chosen metric. Nothing is kept between calls, so a
 * change of language or metric means building the content again.
 */
#include "pages/finance/overall_business/overall_business_mixes.h"

#include "i18n/translations.h"
#include "pages/finance/widgets/finance_cards.h"
#include "utils/decimal.h"

namespace kelo {

using namespace Qt::StringLiterals;

// Adds through Decimal and not with the + of double, where 0.1 + 0.2 gives 0.30000000000000004. An
// empty list sums to 0, and a single amount is returned just as it came.
double financeDecimalSum(const QList<double>& amounts) {
    if (amounts.isEmpty()) return 0;
    if (amounts.size() == 1) return amounts[0];
    QList<Number> values;
    QList<DecimalMethod> methods;
    // An infinite or NaN amount counts as 0, so that it cannot spoil the sum of the others.
    for (double a : amounts) values << Number(std::isfinite(a) ? a : 0.0);
    // The operators stand between the values, so there is always one fewer: three amounts take two
    // additions.
    for (qsizetype i = 1; i < amounts.size(); ++i) methods << DecimalMethod::add;
    const Result<Number> sum = Decimal::getNumPro(methods, values);
    // A calculation that fails gives 0, so callers always have a number to put in the row.
    return sum ? sum->toReal() : 0.0;
}

namespace {

// An amount of money as the mixes show it: in cents, so a sum the back-end
// carried in binary (24.400000000000002) reads 24.4.
double mixMoney(double amount) { return Decimal::getPrecisionNum(Number(std::isfinite(amount) ? amount : 0.0), 2); }

// A row whose price is a number, rounded to cents for display. The amount passed in may be a sum
// of unrounded figures, since rounding takes place only here.
CompositionRow amountRow(const QString& name, double amount, QList<CompositionRow> children = {}) {
    return {.name = name, .price = Json(mixMoney(amount)), .children = std::move(children)};
}

// A top-level row with the key the card keeps it by.
CompositionRow keyed(const QString& key, CompositionRow row) {
    // Only top-level rows pass through here; their children carry no key. The keys are fixed texts
    // and not labels, so a row can be recognised again after the language has changed.
    row.key = key;
    return row;
}

// A row whose price is ready-made text. Such a text is no use for ordering by size, so the number
// behind it can be given as value; left out, value is a null Json.
CompositionRow textRow(const QString& name, const QString& text, std::optional<double> value = std::nullopt,
                       QList<CompositionRow> children = {}) {
    return {.name = name, .price = Json(text), .value = value ? Json(*value) : Json(), .children = std::move(children)};
}


}  // namespace

// Splits the income by way of payment. A grouped row sums the same fields that its children show,
// so a payment added to a group has to go into both the sum and the child list, or the two will
// disagree.
CompositionContent businessIncomeComposition(const OverallBusinessResp& resp) {
    const auto& b = t().finance.overallBusiness.compositions.businessIncome;
    const auto& ch = t().finance.filter.channels;
    const OverallBusinessListItem& x = resp.total;
    QList<double> custom;
    QList<CompositionRow> customRows;
    // The store's own payment types come from the report, so their number varies. Sum and rows are
    // filled in the same pass and therefore cover the same types; with no types at all the sum is
    // 0.
    for (const OverallBusinessBillPayTypeItem& p : resp.payTypeList) {
        custom << x.customPriceOf(p.key);
        customRows << amountRow(p.name, x.customPriceOf(p.key));
    }
    QList<CompositionRow> rows{
        keyed(u"onlinePayment"_s,
              amountRow(b.onlinePayment, financeDecimalSum({x.wechatPrice, x.aliPrice, x.douyinPrice, x.unionPrice}),
                        {amountRow(b.wechat, x.wechatPrice), amountRow(b.alipay, x.aliPrice),
                         amountRow(b.douyin, x.douyinPrice), amountRow(b.unionPay, x.unionPrice)})),
        keyed(u"cash"_s, amountRow(b.cash, x.cashPrice)),
        keyed(u"balancePrincipal"_s, amountRow(b.balancePrincipal, x.balancePrice)),
        keyed(u"prepaidCard"_s, amountRow(b.prepaidCard, x.iccardPrice)),
        keyed(u"onAccount"_s, amountRow(b.onAccount, x.onAccountPrice)),
        keyed(u"deposit"_s, amountRow(b.deposit, x.reserveDeskDepositDeductPrice)),
        keyed(u"customBookkeeping"_s, amountRow(b.customBookkeeping, financeDecimalSum(custom), customRows)),
        keyed(u"douyinGroupBuy"_s,
              amountRow(b.douyinGroupBuy, financeDecimalSum({x.dyGroupPrice, x.dyVoucherGroupPrice}),
                        {amountRow(b.douyinGroupCoupon, x.dyGroupPrice), amountRow(b.douyinVoucher, x.dyVoucherGroupPrice)})),
        keyed(u"meituanGroupBuy"_s,
              amountRow(b.meituanGroupBuy, financeDecimalSum({x.mtGroupPrice, x.mtVoucherGroupPrice}),
                        {amountRow(b.meituanGroupCoupon, x.mtGroupPrice), amountRow(b.meituanVoucher, x.mtVoucherGroupPrice)})),
        keyed(u"thirdPartyDelivery"_s,
              amountRow(b.thirdPartyDelivery,
                        financeDecimalSum({x.thirdTakeoutMtPrice, x.thirdTakeoutElmPrice, x.thirdTakeoutJdPrice}),
                        {amountRow(ch.meituanDelivery, x.thirdTakeoutMtPrice), amountRow(ch.elemeDelivery, x.thirdTakeoutElmPrice),
                         amountRow(ch.jdDelivery, x.thirdTakeoutJdPrice)})),
    };
    // Amounts that are zero are handed over as they are. Leaving rows out is left to
    // buildComposition through keepPositive.
    return buildComposition(std::move(rows), {.keepPositive = true});
}

// Splits the discounts over three top rows, up to three levels deep below them. The amounts of the
// top rows are the report's own figures (shopDiscount, groupDiscount, orderExpend) and are not
// added up from the children, while the groups beneath them are sums made here.
CompositionContent discountPriceComposition(const OverallBusinessResp& resp) {
    const auto& d = t().finance.overallBusiness.compositions.discountPrice;
    const auto& b = t().finance.overallBusiness.compositions.businessIncome;
    const auto& m = t().finance.shared.metrics;
    const OverallBusinessListItem& x = resp.total;
    // Shop discounts are looked up by key and have no fields of their own. The keys below are
    // written twice, once in a group's sum and once in its child row, and both places must name
    // the same ones.
    const auto slotAmount = [&x](const char* key) { return x.shopDiscountOf(QString::fromLatin1(key)); };
    const auto slotAmounts = [&](std::initializer_list<const char*> keys) {
        QList<double> out;
        for (const char* k : keys) out << slotAmount(k);
        return out;
    };
    // Five amounts but four rows: "discount12" and "discount12-1" are shown together as one row.
    // Both still enter the cashier sum separately, so the group's amount equals that of its rows.
    QList<double> cashier = slotAmounts({"discount10", "discount11", "discount12", "discount12-1", "discount13"});
    QList<CompositionRow> cashierRows{amountRow(d.roundOff, slotAmount("discount10")),
                                      amountRow(d.priceChange, slotAmount("discount11")),
                                      amountRow(d.orderDiscountDirectOff, financeDecimalSum(slotAmounts({"discount12", "discount12-1"}))),
                                      amountRow(d.itemDiscountDirectOff, slotAmount("discount13"))};
    for (const OverallBusinessBillShopDiscountTypeItem& c : resp.shopDiscountTypeList) {
        // Keys without the "custom" prefix are passed over here. The fixed discounts have rows of
        // their own, and taking them from this list too would count them twice.
        if (!c.key.startsWith(u"custom")) continue;
        cashier << x.shopDiscountOf(c.key);
        cashierRows << amountRow(c.name, x.shopDiscountOf(c.key));
    }
    // Builds the same four fee rows for both kinds of refund. All four arguments are doubles, so
    // the compiler will not notice if two are swapped: the order is goods, packing, service,
    // delivery.
    const auto refunds = [&m](double goods, double pack, double service, double delivery) {
        return QList<CompositionRow>{amountRow(m.goods, goods), amountRow(m.packingFee, pack),
                                     amountRow(m.serviceFee, service), amountRow(m.deliveryFee, delivery)};
    };
    // The order expense holds two refund groups drawn from separate fields, partRefund for refund
    // only and partNewRefund for partial refunds. Each group's sum lists the same four fields in
    // the same order as its call to refunds.
    QList<CompositionRow> rows{
        keyed(u"orderDiscount"_s, amountRow(d.orderDiscount, x.shopDiscount,
                  {amountRow(d.coupon, slotAmount("discount1")),
                   amountRow(d.memberBenefits, financeDecimalSum(slotAmounts({"discount2", "discount3", "discount7", "discount9", "discount14"})),
                             {amountRow(d.memberLevelDiscount, slotAmount("discount2")), amountRow(d.memberPrice, slotAmount("discount3")),
                              amountRow(d.privilegeCardPrice, slotAmount("discount7")),
                              amountRow(d.storedMemberBenefits, slotAmount("discount9")), amountRow(d.friendPrice, slotAmount("discount14"))}),
                   amountRow(d.campaignDiscount,
                             financeDecimalSum(slotAmounts({"discount5", "discount6", "discount22", "discount16", "discount17", "discount20",
                                                      "discount21", "discount23", "discount25", "discount15", "discount29",
                                                      "discount30"})),
                             {amountRow(d.nthItemDiscount, slotAmount("discount5")),
                              amountRow(d.fullReductionDiscount, slotAmount("discount6")),
                              amountRow(d.topUpDiscount, slotAmount("discount22")), amountRow(d.exchangeOffer, slotAmount("discount16")),
                              amountRow(d.pointsMallRedeem, slotAmount("discount17")), amountRow(d.memberDay, slotAmount("discount20")),
                              amountRow(d.groupOrderDiscount, slotAmount("discount21")),
                              amountRow(d.groupMealDiscount, slotAmount("discount23")),
                              amountRow(d.birthdayMarketing, slotAmount("discount25")),
                              amountRow(d.deliveryFeeDiscount, slotAmount("discount15")),
                              amountRow(d.newcomerSpecial, slotAmount("discount29")),
                              amountRow(d.limitedTimeSpecial, slotAmount("discount30"))}),
                   amountRow(d.cashierDiscount, financeDecimalSum(cashier), cashierRows),
                   amountRow(d.thirdPartyDeliveryDiscount,
                             financeDecimalSum({x.thirdTakeoutMtDiscountPrice, x.thirdTakeoutElmDiscountPrice,
                                                x.thirdTakeoutJdDiscountPrice}),
                             {amountRow(d.meituanDeliveryDiscount, x.thirdTakeoutMtDiscountPrice),
                              amountRow(d.elemeDeliveryDiscount, x.thirdTakeoutElmDiscountPrice),
                              amountRow(d.jdDeliveryDiscount, x.thirdTakeoutJdDiscountPrice)})})),
        keyed(u"payDiscount"_s, amountRow(d.payDiscount, x.groupDiscount,
                  {amountRow(d.balanceBonus, x.balanceReward), amountRow(d.pointsDeduction, x.creditDiscount),
                   amountRow(b.douyinGroupBuy, financeDecimalSum({x.dyGroupDiscount, x.dyVoucherGroupDiscount}),
                             {amountRow(b.douyinGroupCoupon, x.dyGroupDiscount),
                              amountRow(b.douyinVoucher, x.dyVoucherGroupDiscount)}),
                   amountRow(b.meituanGroupBuy, financeDecimalSum({x.mtGroupDiscount, x.mtVoucherGroupDiscount}),
                             {amountRow(b.meituanGroupCoupon, x.mtGroupDiscount),
                              amountRow(b.meituanVoucher, x.mtVoucherGroupDiscount)})})),
        keyed(u"orderExpense"_s, amountRow(d.orderExpense, x.orderExpend,
                  {amountRow(d.refundOnly,
                             financeDecimalSum({x.partRefundGoodsPrice, x.partRefundPackPrice, x.partRefundServicePrice,
                                                x.partRefundDeliveryPrice}),
                             refunds(x.partRefundGoodsPrice, x.partRefundPackPrice, x.partRefundServicePrice,
                                     x.partRefundDeliveryPrice)),
                   amountRow(d.partialRefund,
                             financeDecimalSum({x.partNewRefundGoodsPrice, x.partNewRefundPackPrice,
                                                x.partNewRefundServicePrice, x.partNewRefundDeliveryPrice}),
                             refunds(x.partNewRefundGoodsPrice, x.partNewRefundPackPrice, x.partNewRefundServicePrice,
                                     x.partNewRefundDeliveryPrice))})),
    };
    return buildComposition(std::move(rows), {.keepPositive = true});
}

namespace {

// The four figures a mix can be drawn by. The order count is a double as well, so that every
// metric can be picked, compared and summed in the same way.
struct SliceFigures {
    double income = 0, turnover = 0, discount = 0, orders = 0;
};

SliceFigures sliceOf(const OverallBusinessFigures& f) {
    return {f.income, f.turnover, f.discount, double(f.validOrderCount)};
}

struct MixSlice {
    QString key;  // the order type or channel, whatever the language
    QString name;
    SliceFigures figures;
};

// Builds a mix from slices for one metric. The metric decides which figure heads a row, whether
// the row appears and how the rows are sorted; the child rows list the same four figures whichever
// metric is chosen.
CompositionContent metricComposition(const QList<MixSlice>& slices, OverallBusinessMetric metric) {
    const auto& m = t().finance.shared.metrics;
    QList<CompositionRow> rows;
    for (const auto& [key, name, f] : slices) {
        // The last branch serves as the default: a metric that is not income, turnover or discount
        // is drawn by valid orders.
        const double value = metric == OverallBusinessMetric::income     ? f.income
                             : metric == OverallBusinessMetric::turnover ? f.turnover
                             : metric == OverallBusinessMetric::discount ? f.discount
                                                                         : f.orders;
        // Written as a negated comparison so that NaN is dropped too, since every comparison with
        // NaN is false. Zero and negative figures go the same way, so a slice can be missing under
        // one metric and present under another.
        if (!(value > 0)) continue;
        QList<CompositionRow> children;
        // Figures of zero or less get no child row. A slice with a turnover of 100, no discount,
        // an income of 100 and 3 orders therefore shows three lines and not four.
        for (const auto& [label, figure] : {std::pair{m.turnover, f.turnover}, std::pair{m.discountAmount, f.discount},
                                            std::pair{m.turnoverIncome, f.income},
                                            std::pair{m.validOrderCount, f.orders}})
            if (figure > 0) children << textRow(label, financeDropZero(mixMoney(figure)));
        // The text is for reading and the unrounded value for sorting. Sorted as texts, "90" would
        // come after "1000".
        rows << keyed(key, textRow(name, financeDropZero(mixMoney(value)), value, std::move(children)));
    }
    CompositionContent out = buildComposition(std::move(rows), {.sortKey = u"value"_s, .textPrice = true});
    // The flag is set from the items that are left, so a report in which no slice has a positive
    // figure counts as empty.
    out.empty = out.items.isEmpty();
    return out;
}

}  // namespace

// The keys come from the order type numbers and do not depend on the metric, so the same type
// keeps its key when the card switches from income to turnover.
CompositionContent orderTypeComposition(const OverallBusinessListItem& total, OverallBusinessMetric metric) {
    const auto& o = t().finance.shared.orderTypes;
    return metricComposition({{u"orderType0"_s, o.pickup, sliceOf(total.orderType(0))},
                              {u"orderType1"_s, o.delivery, sliceOf(total.orderType(1))},
                              {u"orderType2"_s, o.dineIn, sliceOf(total.orderType(2))},
                              {u"orderType5"_s, o.thirdPartyDelivery, sliceOf(total.orderType(5))},
                              {u"orderType6"_s, o.thirdPartyPickup, sliceOf(total.orderType(6))}},
                             metric);
}

CompositionContent orderSourceComposition(const OverallBusinessListItem& total, OverallBusinessMetric metric) {
    const auto& ch = t().finance.filter.channels;
    // These three channels appear only through their sum and get no slices of their own below, so
    // nothing is counted twice. With incomes of 1037, 1185 and 1481 the scan-to-order slice shows
    // 3703.
    const SliceFigures a = sliceOf(total.channel(1)), b = sliceOf(total.channel(5)), c = sliceOf(total.channel(13));
    // Scan-to-order gathers channels 1, 5 and 13.
    const SliceFigures scan{financeDecimalSum({a.income, b.income, c.income}),
                            financeDecimalSum({a.turnover, b.turnover, c.turnover}),
                            financeDecimalSum({a.discount, b.discount, c.discount}),
                            financeDecimalSum({a.orders, b.orders, c.orders})};
    // The gathered slice has a key of its own, as no single channel number would describe it. The
    // other slices map to one channel each.
    return metricComposition({{u"scanOrder"_s, t().finance.overallBusiness.compositions.shared.scanOrder, scan},
                              {u"channel3"_s, ch.cashierPos, sliceOf(total.channel(3))},
                              {u"channel2"_s, ch.assistant, sliceOf(total.channel(2))},
                              {u"channel10"_s, ch.meituanDelivery, sliceOf(total.channel(10))},
                              {u"channel11"_s, ch.elemeDelivery, sliceOf(total.channel(11))},
                              {u"channel12"_s, ch.jdDelivery, sliceOf(total.channel(12))}},
                             metric);
}

// Works out discount / turnover x 100 in one Decimal calculation with 4 as its precision: 50 of
// 200 gives 0.25 and then "25%".
QString overallDiscountShareText(double discount, double turnover) {
    const Result<Number> r =
        Decimal::getNumPro({DecimalMethod::div, DecimalMethod::multi}, {Number(discount), Number(turnover), Number(100)}, 4);
    // A turnover of zero leaves no meaningful share. Whether the division then reports an error or
    // yields a number that is not finite, the text falls back to a share of 0.
    const double v = r && std::isfinite(r->toReal()) ? r->toReal() : 0.0;
    return numberText(v) + u'%';
}

// Splits sales into goods and the three kinds of fee. All four rows are handed over even when
// nothing was sold, unlike the metric mixes, which drop slices without a positive figure.
CompositionContent saleItemComposition(const OverallBusinessListItem& x) {
    const auto& s = t().finance.overallBusiness.compositions.saleItem;
    const auto& m = t().finance.shared.metrics;
    // Makes one row headed by its income, which also serves as the sort value. The first three
    // child lines are always there, zeros included.
    const auto item = [&](const QString& key, const QString& name, double turnover, double discount, double income, const QString& incomeName,
                          bool share) {
        QList<CompositionRow> children{textRow(m.salesAmount, financeDropZero(mixMoney(turnover))),
                                       textRow(m.discountAmount, financeDropZero(mixMoney(discount))),
                                       textRow(incomeName, financeDropZero(mixMoney(income)))};
        // Only the goods row asks for the discount rate; the fee rows pass false. The rate uses
        // the unrounded discount and turnover, not the texts shown above it.
        if (share) children << textRow(m.discountRate, overallDiscountShareText(discount, turnover));
        return keyed(key, textRow(name, financeDropZero(mixMoney(income)), income, std::move(children)));
    };
    QList<CompositionRow> rows{
        item(u"goods"_s, s.goodsSales, x.goodsTurnover, x.goodsDiscount, x.goodsIncome, m.goodsIncome, true),
        item(u"packingFee"_s, s.packingFee, x.packTurnover, x.packDiscount, x.packIncome, m.packingFeeIncome, false),
        item(u"deliveryFee"_s, s.deliveryFee, x.deliveryTurnover, x.deliveryDiscount, x.deliveryIncome, m.deliveryFeeIncome, false),
        item(u"serviceFee"_s, s.serviceFee, x.serviceTurnover, x.serviceDiscount, x.serviceIncome, m.serviceFeeIncome, false)};
    // sortKey names the numeric value given to each row, because the price itself is text here.
    return buildComposition(std::move(rows), {.sortKey = u"value"_s, .textPrice = true});
}

// Shows order counts, not money, so the texts are plain integers that skip the rounding to cents.
// The invalid row's count is the report's own figure and is not summed from the five reasons
// listed under it.
CompositionContent validOrderComposition(const OverallBusinessListItem& x) {
    const auto& v = t().finance.overallBusiness.compositions.validOrder;
    const auto count = [](qint64 n) { return QString::number(n); };
    QList<CompositionRow> rows{
        keyed(u"validOrders"_s, textRow(v.validOrders, count(x.validOrderCount))),
        keyed(u"payOrders"_s, textRow(v.payOrders, count(x.payOrderCount))),
        keyed(u"invalidOrders"_s, textRow(v.invalidOrders, count(x.invalidOrderCount),
                std::nullopt,
                {textRow(v.storeRefusal, count(x.refundRefusalCount)), textRow(v.acceptTimeout, count(x.refundTimeoutCount)),
                 textRow(v.riderCallFailed, count(x.refundDeliveryCount)),
                 textRow(v.orderCanceled, count(x.refundRorderCount)),
                 textRow(v.goodsRefund, count(x.refundRpriceCountGoods))}))};
    // With sorting off the rows stay in the order written above: valid, paid, invalid. They carry
    // only texts and a null value, so the chart's numbers are taken from the report and set on the
    // finished content.
    CompositionContent out = buildComposition(std::move(rows), {.sort = false, .textPrice = true});
    // The chart: the three counts, apart from the rows.
    out.segments = {{v.validOrders, double(x.validOrderCount), compositionColor(0)},
                    {v.payOrders, double(x.payOrderCount), compositionColor(1)},
                    {v.invalidOrders, double(x.invalidOrderCount), compositionColor(2)}};
    return out;
}

}  // namespace kelo
