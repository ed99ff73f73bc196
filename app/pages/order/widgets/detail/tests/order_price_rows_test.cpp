// The price panel's rows as data: which tabs an order offers and with what
// widths, the tab drawn for a choice no longer offered, the coupon and refund
// totals, the labels, and the rows of the pay, revenue and refund tabs for
// orders edited from the demo detail.
#include "order_detail_test_support.h"
#include "pages/order/widgets/detail/order_price_rows.h"

using namespace kelo;
using namespace kelo::test;

namespace order_price_rows_test {

// Writes the tabs in their order as "label/width" joined by ", ", so one string checks labels,
// widths, order and number together. A paid order in English gives "Revenue/80, Payment Info/100".
QString tabsText(const QList<PriceTab>& tabs) {
    QStringList parts;
    for (const PriceTab& tab : tabs) parts << tab.label + u'/' + QString::number(tab.width);
    return parts.join(u", ");
}

// "kind|title|subTitle|amount" of every row the bill shows, separators as "-".
QStringList shownRows(const QList<PriceRow>& rows) {
    // Hidden rows are dropped before anything else is looked at, so a row that is in the list but
    // not drawn leaves no trace here. Tests that must tell a hidden row from a missing one use
    // rowTitled instead.
    QStringList out;
    for (const PriceRow& r : rows) {
        if (!r.shown()) continue;
        if (r.kind == PriceRowKind::separator) {
            out << QStringLiteral("-");
            continue;
        }
        // The amount goes through numberText, which writes a whole number with one decimal: a
        // shipping fee of 3 reads "plain|Shipping||3.0". The empty part between the two bars is a
        // row without a subtitle.
        out << priceRowKindName(r.kind) + u'|' + r.title + u'|' + r.subTitle + u'|' + numberText(r.amount);
    }
    return out;
}

// Finds the first row with this title, hidden rows included, and returns a copy of it. Some titles
// occur twice in one tab, for example "Deal A" as a subRow with the paid amount and as a
// subRowDeduction with the discount; pass the kind there, or the result depends on the row order.
std::optional<PriceRow> rowTitled(const QList<PriceRow>& rows, const QString& title, std::optional<PriceRowKind> kind = {}) {
    for (const PriceRow& r : rows)
        if (r.title == title && (!kind || r.kind == *kind)) return r;
    return std::nullopt;
}

// One order state and what the panel must offer for it. The edits are laid over the demo detail,
// tabs is the UTF-8 text that tabsText builds, and start is the tab chosen when the panel opens.
struct TabCase {
    const char* name;
    JsonEdits edits;
    bool newData;
    AppLocale locale;
    const char* tabs;
    PriceInfoType start;
    const char* amountLabel;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own; it ties TabCase to the parameterised test below.
class PriceInfoTabsTest : public ::testing::TestWithParam<TabCase> {};

// Checks the three answers that depend on the same order fields in one go: the tabs offered, the
// tab to start on and the label of the amount. A change to the rule for one of them shows up next
// to the other two.
TEST_P(PriceInfoTabsTest, offers_the_tabs_of_the_order_and_starts_on_the_rule_s_tab) {
    const TabCase& c = GetParam();
    // The scope must stand before the labels are built, since they follow the current language.
    LocaleScope locale(c.locale);
    const OrderDetailModel order = orderDetailWith(c.edits);
    // The last argument is true for Chinese and comes from the same case field as the scope above,
    // so labels and widths are tested for one language. "Payment Info" is 100 wide in English,
    // while its Chinese label gets 80.
    EXPECT_EQ(tabsText(priceInfoTabs(order, c.newData, c.locale == AppLocale::zh)), QString::fromUtf8(c.tabs));
    EXPECT_EQ(priceInfoTabInit(order, c.newData), c.start);
    EXPECT_EQ(priceAmountDueLabel(order), QString::fromUtf8(c.amountLabel));
}

// Both edit sets pin all four fields that the tab cases vary, so the demo detail's own values for
// them cannot decide the result. They differ in state alone: 0 gives "Payment Info" by itself, 10
// adds "Revenue" in front of it.
const JsonEdits kUnpaid = {{"state", Json(0)}, {"refundState", Json(0)}, {"closeType", Json(0)}, {"payMode", Json(0)}};
const JsonEdits kPaid = {{"state", Json(10)}, {"refundState", Json(0)}, {"closeType", Json(0)}, {"payMode", Json(0)}};

// With payMode 1 an order in state 20 still reads "Amount Due" and has no revenue tab, and state
// 40 brings both "Payment Amount" and the tab. For state -10 the closeType decides: 5 adds the
// revenue and refund tabs although refundState is 0, 8 adds neither. With newData false even
// refundState 1 leaves the pay tab alone. The lambda at the end supplies the test names, which
// GoogleTest wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceInfoTabsTest,
    ::testing::Values(
        TabCase{"unpaid", kUnpaid, true, AppLocale::en, "Payment Info/100", PriceInfoType::payInfo, "Amount Due"},
        TabCase{"paid", kPaid, true, AppLocale::en, "Revenue/80, Payment Info/100", PriceInfoType::businessIncome,
                "Payment Amount"},
        TabCase{"paid_before_cut_over_with_refund",
                {{"state", Json(10)}, {"refundState", Json(1)}, {"closeType", Json(0)}, {"payMode", Json(0)}}, false,
                AppLocale::en, "Payment Info/100", PriceInfoType::payInfo, "Payment Amount"},
        TabCase{"pay_later_not_completed", {{"state", Json(20)}, {"refundState", Json(0)}, {"closeType", Json(0)}, {"payMode", Json(1)}},
                true, AppLocale::en, "Payment Info/100", PriceInfoType::payInfo, "Amount Due"},
        TabCase{"pay_later_completed", {{"state", Json(40)}, {"refundState", Json(0)}, {"closeType", Json(0)}, {"payMode", Json(1)}},
                true, AppLocale::en, "Revenue/80, Payment Info/100", PriceInfoType::businessIncome, "Payment Amount"},
        TabCase{"closed_as_refund", {{"state", Json(-10)}, {"refundState", Json(0)}, {"closeType", Json(5)}, {"payMode", Json(0)}},
                true, AppLocale::en, "Revenue/80, Payment Info/100, RefundInfo/90", PriceInfoType::businessIncome,
                "Payment Amount"},
        TabCase{"closed_otherwise", {{"state", Json(-10)}, {"refundState", Json(0)}, {"closeType", Json(8)}, {"payMode", Json(0)}},
                true, AppLocale::en, "Payment Info/100", PriceInfoType::payInfo, "Payment Amount"},
        TabCase{"refunding_in_chinese", {{"state", Json(40)}, {"refundState", Json(1)}, {"closeType", Json(0)}, {"payMode", Json(0)}},
                true, AppLocale::zh, "营业收入/80, 支付信息/80, 退款信息/80", PriceInfoType::businessIncome, "支付金额"}),
    [](const auto& info) { return std::string(info.param.name); });

// A paid order without a refund offers revenue and payment. Asking for the refund tab therefore
// falls back to revenue, the first in the list, while asking for payment, which is second, returns
// payment. The second check shows that the fallback is not applied to a tab that is still there.
TEST(PriceInfoShownTab, a_choice_no_longer_offered_shows_the_first_tab_without_changing_the_choice) {
    LocaleScope locale(AppLocale::en);
    const QList<PriceTab> tabs = priceInfoTabs(orderDetailWith(kPaid), true, false);
    EXPECT_EQ(shownPriceTab(tabs, PriceInfoType::refundInfo), PriceInfoType::businessIncome);
    EXPECT_EQ(shownPriceTab(tabs, PriceInfoType::payInfo), PriceInfoType::payInfo);
}

// A coupon record as JSON, the total it must give and its sub rows written as "name=amount". The
// order of subRows counts, since the lists are compared element by element.
struct CouponCase {
    const char* name;
    const char* coupon;
    double total;
    QStringList subRows;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const CouponCase& c, std::ostream* os) { *os << c.name; }

// Has no set-up; the record is parsed afresh from the case's JSON in the test body.
class OrderCouponTotalTest : public ::testing::TestWithParam<CouponCase> {};

// Reads the total and the sub rows from one parsed record. Both must follow the join flags: with
// joinCoupon false, coupon A of 1.10 is neither added nor listed, and the freight of 3 is all that
// remains.
TEST_P(OrderCouponTotalTest, adds_what_joined_and_lists_it_without_changing_the_record) {
    const CouponCase& c = GetParam();
    const OrderDetailCoupon coupon = OrderDetailCoupon::fromJson(jsonOf(c.coupon)).value();
    // The record's text before any call, compared again at the end, catches a change to any field
    // that is serialised.
    const QByteArray before = json::toText(coupon);
    // The second pass catches a sum or a list that is kept in the record and grows: everything
    // must come out the same as in the first pass.
    for (int run = 0; run < 2; ++run) {
        // The doubles are compared exactly, so the total has to be rounded to the decimal it
        // stands for. A plain 0.1 + 0.2 is 0.30000000000000004 and would fail against 0.3.
        EXPECT_EQ(orderCouponTotal(coupon), c.total);
        QStringList names;
        for (const OrderDetailCouponInfo& s : orderCouponSubRows(coupon)) names << s.name + u'=' + numberText(s.discountPrice);
        EXPECT_EQ(names, c.subRows);
    }
    EXPECT_EQ(json::toText(coupon), before);
}

// With both flags set the total is 1.10 + 2.25 + 3 = 6.35 and the freight is listed after the
// coupons. Clearing joinFreight takes off the 3 and leaves 3.35. The last case is there for the
// rounding, not for the flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderCouponTotalTest,
    ::testing::Values(
        CouponCase{"coupons_and_freight",
                   R"({"coupon":{"discountPrice":0,"name":""},"coupons":[{"discountPrice":1.10,"name":"A"},{"discountPrice":2.25,"name":"B"}],
                       "freight":{"discountPrice":3,"name":"F"},"joinCoupon":true,"joinFreight":true})",
                   6.35, {"A=1.1", "B=2.25", "F=3.0"}},
        CouponCase{"coupons_only",
                   R"({"coupon":{"discountPrice":0,"name":""},"coupons":[{"discountPrice":1.10,"name":"A"},{"discountPrice":2.25,"name":"B"}],
                       "freight":{"discountPrice":3,"name":"F"},"joinCoupon":true,"joinFreight":false})",
                   3.35, {"A=1.1", "B=2.25"}},
        CouponCase{"freight_only",
                   R"({"coupon":{"discountPrice":0,"name":""},"coupons":[{"discountPrice":1.10,"name":"A"}],
                       "freight":{"discountPrice":3,"name":"F"},"joinCoupon":false,"joinFreight":true})",
                   3, {"F=3.0"}},
        CouponCase{"noise_of_three_tenths",
                   R"({"coupon":{"discountPrice":0,"name":""},"coupons":[{"discountPrice":0.1,"name":"A"},{"discountPrice":0.2,"name":"B"}],
                       "freight":{"discountPrice":0,"name":""},"joinCoupon":true,"joinFreight":false})",
                   0.3, {"A=0.1", "B=0.2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each total sums the price, pack, service and delivery parts of its own refund kind: 10.5 + 1 + 0
// + 3 = 14.5, then 0.1 + 0.2 = 0.3, then 0.01 + 0.02 + 0.03 + 0.04 = 0.1. The parts differ from
// kind to kind, so a field taken from the wrong kind changes a sum.
TEST(RefundTotals, add_innermost_pair_first_in_two_place_decimals) {
    OrderDetailRefundPriceInfo info = orderDetailWith().refundPriceInfo;
    info.refundGoodsPrice = 10.5;
    info.refundGoodsPack = 1;
    info.refundGoodsService = 0;
    info.refundGoodsDelivery = 3;
    // These zeros replace the demo values, so that 0.1 and 0.2 below are the only parts in the
    // sum.
    info.refundOnlyPrice = info.refundOnlyPack = 0;
    info.refundOnlyService = 0.1;
    info.refundOnlyDelivery = 0.2;
    info.refundPartPrice = 0.01;
    info.refundPartPack = 0.02;
    info.refundPartService = 0.03;
    info.refundPartDelivery = 0.04;
    EXPECT_EQ(refundGoodsTotal(info), 14.5);
    EXPECT_EQ(refundOnlyTotal(info), 0.3);
    EXPECT_EQ(partRefundOnlyTotal(info), 0.1);
}

// Only the goods refund has amounts here, so its total and its parts that are not zero must be
// drawn while the other two kinds stay hidden. Order type 4 makes the delivery part read
// "Shipping".
TEST(RefundTab, shows_the_refund_kinds_with_their_parts_and_hides_what_is_zero) {
    LocaleScope locale(AppLocale::en);
    OrderDetailModel order = orderDetailWith({{"orderType", Json(4)}});
    // A reference into the order, so the edits below reach the rows built from it.
    OrderDetailRefundPriceInfo& s = order.refundPriceInfo;
    s = OrderDetailRefundPriceInfo::fromJson(orderDetailJson()[u"refundPriceInfo"]).value();
    s.refundGoodsPrice = 10.5;
    s.refundGoodsPack = 1;
    s.refundGoodsService = 0;
    s.refundGoodsDelivery = 3;
    // All eight parts of the other two kinds are zeroed, which brings their totals to 0 and hides
    // their heading rows.
    s.refundOnlyPrice = s.refundOnlyPack = s.refundOnlyService = s.refundOnlyDelivery = 0;
    s.refundPartPrice = s.refundPartPack = s.refundPartService = s.refundPartDelivery = 0;
    const QStringList shown = shownRows(refundInfoRows(order));
    // The total row comes before its parts, and the service part of 0 leaves no gap: "Pack" is
    // followed directly by "Shipping". The first entry is not checked.
    const QStringList head = shown.mid(0, 5);
    EXPECT_EQ(head[1], QStringLiteral("plain|Refund + Return||14.5"));
    EXPECT_EQ(head[2], QStringLiteral("plain|Item||10.5"));
    EXPECT_EQ(head[3], QStringLiteral("plain|Pack||1.0"));
    EXPECT_EQ(head[4], QStringLiteral("plain|Shipping||3.0"));
    // These three rows exist in the list but are not shown, because their amount is 0. The two
    // titles after them must be missing from the list altogether, which is a different result and
    // is checked with has_value.
    EXPECT_FALSE(rowTitled(refundInfoRows(order), QStringLiteral("Refund Only"))->shown());
    EXPECT_FALSE(rowTitled(refundInfoRows(order), QStringLiteral("Partial Refund"))->shown());
    EXPECT_FALSE(rowTitled(refundInfoRows(order), QStringLiteral("Service Fee"))->shown());
    EXPECT_FALSE(rowTitled(refundInfoRows(order), QStringLiteral("Bonus Balance")).has_value());
    EXPECT_FALSE(rowTitled(refundInfoRows(order), QStringLiteral("Merchant Subsidy")).has_value());
}

// One row of one tab after the edits, or its absence.
struct RowCase {
    // Also the name of the generated test, so it must be unique within the list.
    const char* name;
    JsonEdits edits;
    PriceInfoType tab;
    const char* title;
    // When this is empty the test stops after checking that the row is absent, and the amount,
    // subTitle and shown of the case are not read.
    std::optional<PriceRowKind> kind;  // none: no row of that title
    double amount;
    const char* subTitle;
    // Kept apart from the kind, because a row can be in the list and still hidden: a plain
    // packaging fee of 0 is there with shown false, while an alwaysShown item price of 0 is drawn.
    bool shown;
};

// The case's name, not its bytes (pointers that change from run to run),
// in the test list that CTest reads.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// Ties RowCase to the one test body that serves the pay, revenue and refund tabs.
class PriceRowTest : public ::testing::TestWithParam<RowCase> {};

// Builds the rows of the case's tab and compares the first row with the title. The search does not
// filter by kind, so a row of the wrong kind is reported as such and not as missing.
TEST_P(PriceRowTest, the_row_is_as_the_tab_says) {
    const RowCase& c = GetParam();
    LocaleScope locale(AppLocale::en);
    const QList<PriceRow> rows = priceRowsOf(orderDetailWith(c.edits), c.tab);
    const std::optional<PriceRow> row = rowTitled(rows, QString::fromUtf8(c.title));
    if (!c.kind) {
        // The message is evaluated only when the expectation fails, that is when a row was found,
        // so row->kind is not read from an empty optional.
        EXPECT_FALSE(row.has_value()) << priceRowKindName(row->kind).toStdString();
        return;
    }
    // An assertion and not an expectation, because the lines below dereference the row. On failure
    // it prints the rows that are shown, which helps to find a changed title.
    ASSERT_TRUE(row.has_value()) << shownRows(rows).join(u'\n').toStdString();
    EXPECT_EQ(row->kind, *c.kind) << priceRowKindName(row->kind).toStdString();
    EXPECT_EQ(row->amount, c.amount);
    EXPECT_EQ(row->subTitle, QString::fromUtf8(c.subTitle));
    EXPECT_EQ(row->shown(), c.shown);
}

using K = PriceRowKind;
// Short names that keep the table of cases below readable.
const PriceInfoType kPay = PriceInfoType::payInfo;
const PriceInfoType kIncome = PriceInfoType::businessIncome;
const PriceInfoType kRefund = PriceInfoType::refundInfo;

// Source 0 and an absent source differ: 0 gives no platform row in the pay tab, an absent one
// gives a row whose platform name is empty, hence the title " Payment" with its leading blank.
// Code 12 has no name either and reads the same. In the revenue tab an absent source leaves out
// the platform expenses, yet the refund tab still has the platform row. Discounts need their join
// flag: a member card with joinDiscount 0 gives no row at all, not a hidden one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceRowTest,
    ::testing::Values(
        RowCase{"item_stays_at_zero", {{"goodsPrice", Json(0)}}, kPay, "Item", K::alwaysShown, 0, "", true},
        RowCase{"pack_fee_hides_at_zero", {{"packPrice", Json(0)}}, kPay, "Packaging Fee", K::plain, 0, "", false},
        RowCase{"original_total_emphasised", {}, kPay, "Original Total", K::emphasised, 49.42, "", true},
        RowCase{"meituan_payment", {{"vazovevOrder.vazovevSource", Json(9)}}, kPay, "Meituan Payment", K::emphasised, 47.92, "", true},
        RowCase{"unknown_platform_code", {{"vazovevOrder.vazovevSource", Json(12)}}, kPay, " Payment", K::emphasised, 47.92, "", true},
        RowCase{"own_order_has_no_platform_row", {{"vazovevOrder.vazovevSource", Json(0)}}, kPay, " Payment", std::nullopt, 0, "", false},
        RowCase{"absent_source_still_pays_by_platform", {{"vazovevOrder.vazovevSource", std::nullopt}}, kPay, " Payment",
                K::emphasised, 47.92, "", true},
        RowCase{"member_card_discount", {{"memberCardDiscountInfo", jsonOf(R"({"discountPrice":2,"joinDiscount":1,"name":"Gold"})")}},
                kPay, "Gold Discount", K::deduction, 2, "", true},
        RowCase{"member_card_not_joined", {{"memberCardDiscountInfo", jsonOf(R"({"discountPrice":2,"joinDiscount":0,"name":"Gold"})")}},
                kPay, "Gold Discount", std::nullopt, 0, "", false},
        RowCase{"points", {{"credit", jsonOf(R"({"discountPrice":1.2,"join":true,"name":"","credit":120})")}}, kPay,
                "Points Redemption", K::deduction, 1.2, "120 pts", true},
        RowCase{"mall_shipping", {{"orderType", Json(4)}, {"deliveryPrice", Json(6)}}, kPay, "Shipping", K::plain, 6, "", true},
        RowCase{"mall_shipping_discount",
                {{"orderType", Json(4)}, {"deliveryDiscountInfo", jsonOf(R"({"discountPrice":1,"joinDiscount":1,"name":"Free"})")}},
                kPay, "Shipping Fee Discount", K::deduction, 1, "Free", true},
        RowCase{"delivery_discount", {{"deliveryDiscountInfo", jsonOf(R"({"discountPrice":1,"joinDiscount":1,"name":"Free"})")}},
                kPay, "Delivery Discount", K::deduction, 1, "Free", true},
        RowCase{"limited_time_absent", {{"limitedTimeDiscountInfo", std::nullopt}}, kPay, "limited-time special offer",
                std::nullopt, 0, "", false},
        RowCase{"limited_time_present",
                {{"limitedTimeDiscountInfo", jsonOf(R"({"discountPrice":2.5,"discountType":1,"joinDiscount":1,"tagName":"x"})")}},
                kPay, "limited-time special offer", K::deduction, 2.5, "", true},
        RowCase{"merchant_subsidy", {{"vazovevOrder.merchantSubsidy", Json(4.5)}}, kPay, "Merchant Subsidy",
                K::alwaysShownDeduction, 4.5, "", true},
        RowCase{"no_merchant_subsidy_in_refunds", {{"vazovevOrder.merchantSubsidy", Json(4.5)}}, kRefund, "Merchant Subsidy",
                std::nullopt, 0, "", false},
        RowCase{"balance_pay_with_name",
                {{"balance", jsonOf(R"({"balance":5,"balanceReward":0,"discountPrice":5,"joinBalance":true,"name":"Card"})")}},
                kPay, "Balance Pay", K::plain, 5, "Card", true},
        RowCase{"balance_principal_sub_row",
                {{"balance", jsonOf(R"({"balance":5,"balanceReward":0,"discountPrice":5,"joinBalance":true,"name":"Card"})")}},
                kPay, "Balance Principal", K::subRow, 5, "", true},
        RowCase{"prepaid_card_with_colon", {{"iccardInfo", jsonOf(R"({"name":"IC","price":3})")}}, kPay, "IC:", K::plain, 3, "", true},
        RowCase{"custom_pay_from_list",
                {{"customPayData", jsonOf(R"([{"customPayType":1,"customPayPrice":4,"customPayName":"Voucher"}])")}}, kPay,
                "Voucher", K::plain, 4, "", true},
        RowCase{"bonus_balance_in_revenue", {{"incomePriceInfo.balanceReward", Json(1.5)}}, kIncome, "Bonus Balance",
                K::deduction, 1.5, "", true},
        RowCase{"revenue_taobao_payment", {{"vazovevOrder.vazovevSource", Json(10)}, {"incomePriceInfo.incomePrice", Json(0)}},
                kIncome, "Taobao Instant Commerce Payment", K::alwaysShown, 0, "", true},
        RowCase{"revenue_commission_at_zero", {{"vazovevOrder.vazovevSource", Json(10)}}, kIncome, "Platform Commission",
                K::alwaysShownDeduction, 0, "", true},
        RowCase{"revenue_expected_income", {{"vazovevOrder.vazovevSource", Json(10)}}, kIncome, "Expected Income",
                K::expectedIncome, 40.5, "", true},
        RowCase{"revenue_no_expenses_for_own_order", {{"vazovevOrder.vazovevSource", std::nullopt}}, kIncome,
                "Platform Commission", std::nullopt, 0, "", false},
        RowCase{"revenue_partial_refund_needs_an_amount", {{"incomePriceInfo.refundPartPrice", Json(0)}}, kIncome,
                "Partial Refund", std::nullopt, 0, "", false},
        RowCase{"revenue_goods_refund_only", {{"incomePriceInfo.refundOnlyPrice", Json(2)}}, kIncome, "Goods Refund Only",
                K::deduction, 2, "", true},
        RowCase{"refund_platform_row_without_source", {{"vazovevOrder.vazovevSource", std::nullopt}, {"refundPriceInfo.refundPrice", Json(7)}},
                kRefund, " Payment", K::emphasised, 7, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same two deals are run through an open and a closed order. Open, the heading adds the paid
// amounts, 30 + 25.5 = 55.5, with one sub row for each deal. In state -10 those rows are gone, but
// the discount rows of 10 and 6 stay.
TEST(RevenueTab, pays_for_coupons_by_their_paid_amounts_unless_the_order_is_closed) {
    LocaleScope locale(AppLocale::en);
    // The discounts 6 and 4 add up to the outer discountPrice of 10, and the paid amounts are
    // different numbers, so a row that takes the wrong field is noticed.
    const Json deals = jsonOf(R"({"discountPrice":10,"meituanVerifyType":1,"meituanVerifyCouponInfo":[
        {"code":"1","discountPrice":6,"payAmount":30,"md5":"m","meituanCouponId":1,"title":"Deal A"},
        {"code":"2","discountPrice":4,"payAmount":25.5,"md5":"m","meituanCouponId":2,"title":"Deal B"}]})");
    const QList<PriceRow> open = businessIncomeRows(orderDetailWith({{"state", Json(40)}, {"incomePriceInfo.saleMeituanVerifyInfo", deals}}));
    // The kind is needed here, since the same title also heads the discount rows as a deduction.
    const auto heading = rowTitled(open, QStringLiteral("Meituan/Dianping Deal"), K::plain);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->amount, 55.5);
    EXPECT_EQ(rowTitled(open, QStringLiteral("Deal A"), K::subRow)->amount, 30);
    EXPECT_EQ(rowTitled(open, QStringLiteral("Deal B"), K::subRow)->amount, 25.5);
    EXPECT_EQ(rowTitled(open, QStringLiteral("Deal A"), K::subRowDeduction)->amount, 6);

    const QList<PriceRow> closed = businessIncomeRows(orderDetailWith({{"state", Json(-10)}, {"incomePriceInfo.saleMeituanVerifyInfo", deals}}));
    EXPECT_FALSE(rowTitled(closed, QStringLiteral("Meituan/Dianping Deal"), K::plain));
    EXPECT_FALSE(rowTitled(closed, QStringLiteral("Deal A"), K::subRow));
    EXPECT_EQ(rowTitled(closed, QStringLiteral("Meituan/Dianping Deal"), K::deduction)->amount, 10);
    EXPECT_EQ(rowTitled(closed, QStringLiteral("Deal A"), K::subRowDeduction)->amount, 6);
}

// Separates two cases that look alike on screen. A listed coupon without a payAmount still gives
// its heading and sub row, both hidden; without the list no plain heading is built.
TEST(RevenueTab, douyin_coupons_without_paid_amounts_give_hidden_rows_and_an_absent_list_none) {
    LocaleScope locale(AppLocale::en);
    const Json unpaid = jsonOf(R"({"discountPrice":0,"douyinVerifyType":0,"douyinVerifyCouponInfo":[
        {"couponId":1,"md5":"m","skuId":"s","title":"DY"}]})");
    const QList<PriceRow> rows = businessIncomeRows(orderDetailWith({{"state", Json(40)}, {"incomePriceInfo.saleDouyinVerifyInfo", unpaid}}));
    const auto heading = rowTitled(rows, QStringLiteral("TikTok Coupon"), K::plain);
    // Stops the test before the heading is dereferenced.
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->shown());
    EXPECT_FALSE(rowTitled(rows, QStringLiteral("DY"), K::subRow)->shown());

    const Json absent = jsonOf(R"({"discountPrice":0,"douyinVerifyType":0})");
    const QList<PriceRow> none = businessIncomeRows(orderDetailWith({{"state", Json(40)}, {"incomePriceInfo.saleDouyinVerifyInfo", absent}}));
    EXPECT_FALSE(rowTitled(none, QStringLiteral("TikTok Coupon"), K::plain));
}

// Compares the end of the list only, so rows added further up do not break it. The three expenses
// are drawn although they are 0, because their kind is alwaysShownDeduction, and the expected
// income of 40.5 closes the tab.
TEST(RevenueTab, the_platform_expenses_come_last) {
    LocaleScope locale(AppLocale::en);
    const QStringList shown = shownRows(businessIncomeRows(orderDetailWith({{"vazovevOrder.vazovevSource", Json(10)}})));
    // Keeps the start index below from going negative when too few rows are shown.
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown.mid(shown.size() - 4),
              (QStringList{"alwaysShownDeduction|Platform Commission||0.0", "alwaysShownDeduction|Delivery Expense||0.0",
                           "alwaysShownDeduction|Other Expenses||0.0", "expectedIncome|Expected Income||40.5"}));
}

TEST(PriceLabels, follow_the_language) {
    {
        // The inner block ends this scope before the English one begins, so the two do not
        // overlap.
        LocaleScope locale(AppLocale::zh);
        // Chinese joins the card name and the word without a blank, English puts one between them.
        // The points subtitle differs in the same way: "120积分" here, "120 pts" in the pay tab
        // cases.
        EXPECT_EQ(priceMemberDiscountLabel(QStringLiteral("Gold")), QStringLiteral("Gold优惠"));
        EXPECT_EQ(rowTitled(payInfoRows(orderDetailWith({{"credit", jsonOf(R"({"discountPrice":1.2,"join":true,"name":"","credit":120})")}})),
                            QStringLiteral("积分抵现"))
                      ->subTitle,
                  QStringLiteral("120积分"));
    }
    LocaleScope locale(AppLocale::en);
    EXPECT_EQ(priceMemberDiscountLabel(QStringLiteral("Gold")), QStringLiteral("Gold Discount"));
    // The platform name is looked up from the numeric code, here 31.
    EXPECT_EQ(pricePlatformPayLabel(31), QStringLiteral("JD Payment"));
}

}  // namespace order_price_rows_test
