// What the detail works out before drawing: the group-buy coupon tags of the
// goods lines, a line's quantity text and amount, a participant's share
// rows, and the left pane's headline, desk title, item count and paid amount.
#include "order_detail_test_support.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/desk/desk_detail/desk_cost_time.h"
#include "pages/order/widgets/detail/order_detail_values.h"

using namespace kelo;
using namespace kelo::test;

namespace order_detail_values_test {

// The md5 doubles as the goods name, since the coupon cases match on md5 alone. The total defaults
// to 1 so that those cases can leave it out; the item count test passes its own.
OrderDetailGoodsItem goodsLine(const QString& md5, qint64 total = 1) {
    OrderDetailGoodsItem line;
    line.goodsName = md5;
    line.md5 = md5;
    line.total = total;
    return line;
}

// The md5 ties the coupon to goods lines and the sku comes back as the tag's couponId, so sku "s1"
// with title "T1" reads "T1:tiktok:1:s1" in the expected texts.
OrderDetailSaleDouyinVerifyInfoCouponInfo douyinCoupon(const QString& md5, const QString& sku, const QString& title) {
    OrderDetailSaleDouyinVerifyInfoCouponInfo c;
    c.md5 = md5;
    c.skuId = sku;
    c.title = title;
    return c;
}

// The Meituan id is a number here but text in the tag: 77 is expected back as "77".
OrderDetailSaleMeituanVerifyInfoCouponInfo meituanCoupon(const QString& md5, qint64 id, const QString& title) {
    OrderDetailSaleMeituanVerifyInfoCouponInfo c;
    c.md5 = md5;
    c.meituanCouponId = id;
    c.title = title;
    return c;
}

// "name:kind:count:id" per tag, lines joined by " / ".
QString tagsText(const QList<OrderDetailGoodsItem>& lines) {
    // A line without tags still adds an empty string, so positions stay visible: two lines with
    // only the first tagged give "T1:tiktok:1:s1 / ", and a single untagged line gives "".
    QStringList perLine;
    for (const OrderDetailGoodsItem& line : lines) {
        QStringList tags;
        // Any type other than tiktok is written as "meituan", so a leftover normal tag would show
        // up as "stale:meituan:9:x" and fail the comparison instead of being hidden.
        for (const ThirdCouponInfo& t : line.thirdCouponList)
            tags << t.name + u':' + (t.type == ThirdCouponType::tiktok ? QStringLiteral("tiktok") : QStringLiteral("meituan")) + u':' +
                        QString::number(t.count) + u':' + t.couponId;
        perLine << tags.join(u',');
    }
    return perLine.join(u" / ");
}

struct DealerCase {
    const char* name;
    // Must hold at least one line, because the test writes a stale tag into the front one.
    QList<OrderDetailGoodsItem> lines;
    // An empty list here means a record that is present with no coupons in it; a record that is
    // absent altogether has its own test below.
    QList<OrderDetailSaleDouyinVerifyInfoCouponInfo> douyin;
    QList<OrderDetailSaleMeituanVerifyInfoCouponInfo> meituan;
    const char* tags;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const DealerCase& c, std::ostream* os) { *os << c.name; }

class CouponDealerTest : public ::testing::TestWithParam<DealerCase> {};

TEST_P(CouponDealerTest, tags_the_lines_and_leaves_the_order_s_lists_alone) {
    const DealerCase& c = GetParam();
    OrderDetailSaleDouyinVerifyInfo douyin;
    douyin.douyinVerifyCouponInfo = c.douyin;
    OrderDetailSaleMeituanVerifyInfo meituan;
    meituan.meituanVerifyCouponInfo = c.meituan;
    // Copied because the parameter is const and shared, while the next step changes the first
    // line.
    QList<OrderDetailGoodsItem> lines = c.lines;
    // Plants an old tag on the first line. The expected texts don't contain it, so a case passes
    // only when the result is built afresh rather than added to what the line already carried.
    lines.front().thirdCouponList = {{ThirdCouponType::normal, QStringLiteral("stale"), 9, QStringLiteral("x")}};
    const auto first = thirdCouponVerifyGoodsDealer(lines, &douyin, &meituan);
    // The second call gets the very same inputs. If the first one had used up coupons inside the
    // order's records, this result would come out with fewer tags or lower counts.
    const auto again = thirdCouponVerifyGoodsDealer(lines, &douyin, &meituan);
    EXPECT_EQ(tagsText(first), QString::fromUtf8(c.tags));
    EXPECT_EQ(tagsText(again), QString::fromUtf8(c.tags));
    EXPECT_EQ(douyin.douyinVerifyCouponInfo->size(), c.douyin.size());
    // The input line must still carry its one planted tag, which shows that the tagging was done
    // on a copy.
    EXPECT_EQ(lines.front().thirdCouponList.size(), 1);
}

// The expected texts pin down how the platforms differ. Douyin coupons are used up, one per sku
// and line: with "s1" twice the first line shows 2 and the second shows the 1 that is left, while
// two different skus both go to the first line and leave the second empty. Meituan coupons are not
// used up, so both lines of the md5 show the full count of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CouponDealerTest,
    ::testing::Values(
        DealerCase{"two_skus_of_one_md5_go_to_the_first_line", {goodsLine("a"), goodsLine("a")},
                   {douyinCoupon("a", "s1", "T1"), douyinCoupon("a", "s2", "T2")}, {}, "T1:tiktok:1:s1,T2:tiktok:1:s2 / "},
        DealerCase{"one_sku_twice_counts_two_then_one", {goodsLine("a"), goodsLine("a")},
                   {douyinCoupon("a", "s1", "T1"), douyinCoupon("a", "s1", "T1")}, {}, "T1:tiktok:2:s1 / T1:tiktok:1:s1"},
        DealerCase{"other_md5_gets_nothing", {goodsLine("a"), goodsLine("b")}, {douyinCoupon("a", "s1", "T1")}, {},
                   "T1:tiktok:1:s1 / "},
        DealerCase{"meituan_tags_every_line_of_its_md5", {goodsLine("a"), goodsLine("a")}, {},
                   {meituanCoupon("a", 77, "M"), meituanCoupon("a", 77, "M")}, "M:meituan:2:77 / M:meituan:2:77"},
        DealerCase{"both_platforms_on_one_line", {goodsLine("a")}, {douyinCoupon("a", "s1", "T1")},
                   {meituanCoupon("a", 5, "M")}, "T1:tiktok:1:s1,M:meituan:1:5"},
        DealerCase{"no_coupons_clears_old_tags", {goodsLine("a")}, {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CouponDealer, absent_records_count_as_no_coupons) {
    // Null stands for an order without that platform's record, unlike the cases above, which pass
    // records with empty lists.
    const auto lines = thirdCouponVerifyGoodsDealer({goodsLine("a")}, nullptr, nullptr);
    EXPECT_TRUE(lines.front().thirdCouponList.isEmpty());
}

TEST(CouponDealer, five_hundred_lines_and_two_hundred_coupons) {
    QList<OrderDetailGoodsItem> lines;
    for (int i = 0; i < 500; ++i) lines << goodsLine(QStringLiteral("m%1").arg(i % 50));
    OrderDetailSaleDouyinVerifyInfo douyin;
    // The Douyin list is optional and has to exist before anything is appended through it; the
    // Meituan list is a plain one.
    douyin.douyinVerifyCouponInfo.emplace();
    OrderDetailSaleMeituanVerifyInfo meituan;
    for (int i = 0; i < 100; ++i) {
        // Coupons i and i + 50 share an md5 but have different skus and ids, so m0 gets s0 and s50
        // along with Meituan ids 0 and 50.
        douyin.douyinVerifyCouponInfo->append(douyinCoupon(QStringLiteral("m%1").arg(i % 50), QStringLiteral("s%1").arg(i), QStringLiteral("T")));
        meituan.meituanVerifyCouponInfo.append(meituanCoupon(QStringLiteral("m%1").arg(i % 50), i, QStringLiteral("M")));
    }
    const auto tagged = thirdCouponVerifyGoodsDealer(lines, &douyin, &meituan);
    qsizetype douyinTags = 0;
    // Adds up the counts rather than the tags. The sum equals the number of coupons only because
    // the skus are all different; a sku held twice would count 2 and then 1, giving 3 for two
    // coupons.
    for (const auto& line : tagged)
        for (const auto& tag : line.thirdCouponList) douyinTags += tag.type == ThirdCouponType::tiktok ? tag.count : 0;
    EXPECT_EQ(douyinTags, 100);  // each Douyin coupon lands once
    EXPECT_EQ(tagged[0].thirdCouponList.size(), 4);  // two Douyin skus and two Meituan ids of m0
    EXPECT_EQ(tagged[50].thirdCouponList.size(), 2);  // the same md5 later: Meituan only
}

struct QuantityCase {
    const char* name;
    // The cases with 2 expect the weight and its unit in the text, those with 0 the total and the
    // plain unit.
    qint64 goodsType;
    double weight;
    const char* weightUnit;
    qint64 total;
    const char* unit;
    // When set, the price is left out but the separator stays, hence the leading space in " x 1".
    bool part;
    const char* text;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const QuantityCase& c, std::ostream* os) { *os << c.name; }

class GoodsQuantityTextTest : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(GoodsQuantityTextTest, writes_price_and_quantity_with_the_unit) {
    const QuantityCase& c = GetParam();
    OrderDetailGoodsItem line;
    line.goodsType = c.goodsType;
    // The price is the same for all cases, so the expected texts differ only in the quantity and
    // in whether the price is shown.
    line.unitPrice = 12.8;
    line.weightValue = c.weight;
    line.weightUnitText = QString::fromUtf8(c.weightUnit);
    line.total = c.total;
    line.unit = QString::fromUtf8(c.unit);
    EXPECT_EQ(goodsQuantityText(line, c.part, QStringLiteral("$")), QString::fromUtf8(c.text));
}

// A whole weight keeps one decimal, 2 becoming "2.0kg", while 0.355 keeps its three; a plain total
// of 2 has no decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsQuantityTextTest,
    ::testing::Values(QuantityCase{"weighed", 2, 0.355, "kg", 1, "", false, "$12.8 x 0.355kg"},
                      QuantityCase{"whole_weight", 2, 2, "kg", 1, "", false, "$12.8 x 2.0kg"},
                      QuantityCase{"plain_with_unit", 0, 0, "", 2, "份", false, "$12.8 x 2份"},
                      QuantityCase{"part_without_price", 0, 0, "", 1, "", true, " x 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoodsOrderAmount, adds_subtotal_and_discount_as_decimals) {
    OrderDetailGoodsItem line;
    line.subtotal = 0.1;
    line.discountPrice = 0.2;
    // The comparison is exact on purpose: adding 0.1 and 0.2 as binary doubles gives
    // 0.30000000000000004, which is not equal to 0.3.
    EXPECT_EQ(goodsOrderAmount(line), 0.3);
}

TEST(SpliceShareRows, coupon_and_freight_add_up_and_name_both_only_when_both_joined) {
    LocaleScope locale(AppLocale::en);
    OrderDetailSpliceOrderDish dish;
    dish.coupon.coupon = {2.5, QStringLiteral("C")};
    dish.coupon.freight = {1, QStringLiteral("F")};
    dish.coupon.joinCoupon = dish.coupon.joinFreight = true;
    dish.packPrice = 1;
    dish.credit.discountPrice = 0.5;
    dish.credit.credit = 50;
    const QList<PriceRow> rows = spliceShareRows(dish);
    // An assert rather than an expect, because the checks below index up to row 20 and would run
    // past the end of a shorter list. Most amounts are left unset, so the 21 rows include ones
    // without an amount.
    ASSERT_EQ(rows.size(), 21);  // the limited-time row needs an amount above 0
    EXPECT_EQ(rows[0], (PriceRow{PriceRowKind::plain, QStringLiteral("Packaging Fee"), {}, 1}));
    // The amount is coupon plus freight, 2.5 + 1 = 3.5, and the names are joined by "+" because
    // both join flags are set.
    EXPECT_EQ(rows[18], (PriceRow{PriceRowKind::deduction, QStringLiteral("Coupon Discount"), QStringLiteral("C+F"), 3.5}));
    EXPECT_EQ(rows[19], (PriceRow{PriceRowKind::deduction, QStringLiteral("Points Redemption"), QStringLiteral("50 pts"), 0.5}));
    EXPECT_EQ(rows[20].title, QStringLiteral("Group Order Discount"));
    // With one flag off the two names are still both written, but without the "+": "CF".
    dish.coupon.joinFreight = false;
    EXPECT_EQ(spliceShareRows(dish)[18].subTitle, QStringLiteral("CF"));
    // Set last because the new row comes in at index 7, and the fixed indexes used above hold only
    // without it.
    dish.limitedTimeDiscountInfo = OrderDetailLimitedTimeDiscountInfo{.discountPrice = 2};
    EXPECT_EQ(spliceShareRows(dish).size(), 22);
    EXPECT_EQ(spliceShareRows(dish)[7].title, QStringLiteral("limited-time special offer"));
}

struct PaidCase {
    const char* name;
    // Applied in order to the fixture's order detail, where an empty optional removes the key.
    JsonEdits edits;
    double paid;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const PaidCase& c, std::ostream* os) { *os << c.name; }

class OrderPaidAmountTest : public ::testing::TestWithParam<PaidCase> {};

TEST_P(OrderPaidAmountTest, adds_the_six_terms) {
    EXPECT_EQ(orderPaidAmount(orderDetailWith(GetParam().edits)), GetParam().paid);
}

// Sets all the terms, zeros included, so that no amount from the fixture leaks into the sums. With
// the single custom price the base comes to 10 + 5.5 + 7 = 22.5.
const JsonEdits kPaidBase = {{"payPrice", Json(10)}, {"balance.discountPrice", Json(5.5)}, {"customPayPrice", Json(7)},
                             {"iccardInfo.price", Json(0)}, {"onAccountPrice", Json(0)},
                             {"reserveDeskDepositDeductPrice", Json(0)}};

// The additions go at the end and so are applied after the base: a second "iccardInfo.price" of
// 0.1 overrides the base's 0. The base is taken by value, which leaves the shared constant
// unchanged.
JsonEdits withEdits(JsonEdits base, const JsonEdits& more) {
    base.append(more);
    return base;
}

// A filled custom list replaces the single price of 7: 10 + 5.5 + (1 + 2) = 18.5. An empty list
// and a removed key both fall back to it. The last case is 10 + 5.5 + 7 + 0.1 + 0.2 + 3 = 25.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderPaidAmountTest,
    ::testing::Values(
        PaidCase{"custom_list_wins", withEdits(kPaidBase, {{"customPayData", jsonOf(R"([{"customPayPrice":1},{"customPayPrice":2}])")}}),
                 18.5},
        PaidCase{"empty_list_takes_the_single_price", withEdits(kPaidBase, {{"customPayData", Json::array()}}), 22.5},
        PaidCase{"absent_list_takes_the_single_price", withEdits(kPaidBase, {{"customPayData", std::nullopt}}), 22.5},
        PaidCase{"every_term", withEdits(kPaidBase, {{"customPayData", Json::array()}, {"iccardInfo.price", Json(0.1)},
                                                     {"onAccountPrice", Json(0.2)}, {"reserveDeskDepositDeductPrice", Json(3)}}),
                 25.8}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeskCase {
    const char* name;
    AppLocale locale;
    qint64 floor;
    const char* area;
    const char* desk;
    const char* title;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const DeskCase& c, std::ostream* os) { *os << c.name; }

class OrderDeskTitleTest : public ::testing::TestWithParam<DeskCase> {};

TEST_P(OrderDeskTitleTest, joins_floor_area_and_desk) {
    const DeskCase& c = GetParam();
    // The floor's wording depends on the language; the scope sets Chinese again at the end, so a
    // case in English doesn't affect later tests.
    LocaleScope locale(c.locale);
    OrderDetailModel order;
    order.storeFloorName = c.floor;
    order.storeAreaName = QString::fromUtf8(c.area);
    order.storeDeskTitle = QString::fromUtf8(c.desk);
    EXPECT_EQ(orderDeskTitle(order), QString::fromUtf8(c.title));
}

// A floor of 0 and an empty area drop out together with their separators, but an empty desk blanks
// the whole title even when floor and area are known.
INSTANTIATE_TEST_SUITE_P(Cases, OrderDeskTitleTest,
                         ::testing::Values(DeskCase{"english", AppLocale::en, 2, "Hall", "A08", "F2 | Hall | A08"},
                                           DeskCase{"chinese", AppLocale::zh, 2, "Hall", "A08", "2楼 | Hall | A08"},
                                           DeskCase{"desk_alone", AppLocale::en, 0, "", "A08", "A08"},
                                           DeskCase{"no_desk", AppLocale::en, 2, "Hall", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderHeadline, by_type_and_platform) {
    LocaleScope locale(AppLocale::en);
    // Without an order the number is a dash, whereas an order whose code is empty, checked below,
    // leaves the place after the colon blank.
    EXPECT_EQ(orderDetailHeadline(std::nullopt, true), QStringLiteral("Receipt #: -"));
    // The code is not edited here, so A001 comes from the fixture. The same order type reads
    // "Pickup" with the flag false and "Receipt" with it true.
    EXPECT_EQ(orderDetailHeadline(orderDetailWith({{"orderType", Json(1)}}), false), QStringLiteral("Pickup #: A001"));
    EXPECT_EQ(orderDetailHeadline(orderDetailWith({{"orderType", Json(1)}, {"code", Json("")}}), true), QStringLiteral("Receipt #: "));
    EXPECT_EQ(orderDetailHeadline(orderDetailWith({{"orderType", Json(3)}, {"payCodeName", Json("Table QR")}}), false),
              QStringLiteral("Table QR"));
    // Compared with the state table's own text for the same type and state, so a change of wording
    // there doesn't break this test.
    EXPECT_EQ(orderDetailHeadline(orderDetailWith({{"orderType", Json(4)}, {"state", Json(40)}}), false),
              orderStateText(4, 40));
}

TEST(OrderPlatformFlag, absent_detail_or_source_counts_as_platform) {
    EXPECT_TRUE(isPlatformOrderDetail(std::nullopt));
    // The key is removed rather than set to 0, since the two give opposite answers: a missing
    // source counts as platform, a source of 0 does not.
    EXPECT_TRUE(isPlatformOrderDetail(orderDetailWith({{"vazovevOrder.vazovevSource", std::nullopt}})));
    EXPECT_FALSE(isPlatformOrderDetail(orderDetailWith({{"vazovevOrder.vazovevSource", Json(0)}})));
    EXPECT_TRUE(isPlatformOrderDetail(orderDetailWith({{"vazovevOrder.vazovevSource", Json(9)}})));
}

TEST(OrderItemCount, counts_zero_lines_too) {
    OrderDetailModel order;
    order.goods = {goodsLine("a", 2), goodsLine("b", 0), goodsLine("c", 3)};
    // Sums the totals, 2 + 0 + 3, rather than counting lines; treating the zero as one item would
    // give 6.
    EXPECT_EQ(orderItemCount(order), 5);
}

TEST(DeskCostTime, runs_from_opening_to_payment_or_now) {
    LocaleScope locale(AppLocale::en);
    // The current time is passed in, so the results don't depend on the clock of the machine.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-17 12:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The payment time wins over now: 10:00 to 11:05 is 65 minutes, "1h 5m", while running to now
    // would be two hours. Without a payment time the next check runs to 12:00, and under an hour
    // the text switches to "30 min".
    EXPECT_EQ(deskCostTimeGet(QStringLiteral("2026-12-17 10:00:00"), QStringLiteral("2026-12-17 11:05:00"), now), QStringLiteral("1h 5m"));
    EXPECT_EQ(deskCostTimeGet(QStringLiteral("2026-12-17 11:30:00"), std::nullopt, now), QStringLiteral("30 min"));
}

}  // namespace order_detail_values_test
