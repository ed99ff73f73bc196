// The pay entries of a collection: one per kind and one per custom pay
// type, every partial sum cut to two decimals, the pay data as the collect
// request sends it; and the goods lines the customer display gets.
#include "pages/order/widgets/collect/order_collect_entries.h"
#include "pages/order/widgets/collect/order_collect_screen_data.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

// amount is what counts towards the bill and received is what was handed over, so cashOf(88.5,
// 100) stands for 11.50 of change. The two are passed apart because the paid sum uses the first
// and the change needs both.
CollectPayEntry cashOf(double amount, double received) {
    return {.kind = CollectPayKind::cash, .name = "现金", .amount = amount, .payType = 4, .received = received};
}
CollectPayEntry customOf(qint64 payType, double amount) {
    return {.kind = CollectPayKind::custom, .name = QStringLiteral("券%1").arg(payType), .amount = amount, .payType = payType};
}
CollectPayEntry balanceOf(double amount) {
    return {.kind = CollectPayKind::balance, .name = "余额", .amount = amount, .payType = 1};
}

// upsert matches on the kind, and for custom entries on the pay type as well. A match is
// overwritten where it stands instead of moving to the end: balance 5, cash 3, balance 8 leaves 8,
// 3, and custom 7, 8, 7 leaves 4, 2. The order counts, since the pay data is sent in list order.
TEST(CollectEntriesTest, entries_replace_by_kind_and_custom_pay_type) {
    struct Case {
        const char* name;
        QList<CollectPayEntry> added;
        QList<double> amounts;  // what the list holds, in order
    };
    const QList<Case> cases{
        {"a second cash entry replaces the first", {cashOf(10, 10), cashOf(20, 50)}, {20}},
        {"a second balance entry replaces the first", {balanceOf(5), cashOf(3, 3), balanceOf(8)}, {8, 3}},
        {"two custom methods give two entries", {customOf(7, 1), customOf(8, 2)}, {1, 2}},
        {"the same custom method twice gives one", {customOf(7, 1), customOf(8, 2), customOf(7, 4)}, {4, 2}},
        {"every kind once",
         {cashOf(1, 1), balanceOf(2), {.kind = CollectPayKind::icCard, .amount = 3, .iccardId = 9},
          {.kind = CollectPayKind::onAccount, .amount = 4, .onAccountPersonId = 5}, customOf(7, 5)},
         {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        CollectEntries e(100);
        for (const CollectPayEntry& x : c.added) e.upsert(x);
        QList<double> amounts;
        for (const CollectPayEntry& x : e.entries()) amounts << x.amount;
        EXPECT_EQ(amounts, c.amounts) << c.name;
    }
}

// 0.1 + 0.2 is a little more than 0.3 in binary, so without the cut the rest would be about
// -5.6e-17, which EXPECT_DOUBLE_EQ does not take for 0. The pair of 10.004 shows why the cut comes
// at every step: rounding just the final 20.008 would give 20.01, while 10.00 + 10.00 gives the
// expected 20.
TEST(CollectEntriesTest, sums_are_cut_to_two_decimals_at_every_step) {
    struct Case {
        double due;
        QList<CollectPayEntry> entries;
        double paid, remaining, change;
    };
    const QList<Case> cases{
        {88.5, {cashOf(88.5, 100)}, 88.5, 0, 11.5},
        {0.3, {customOf(7, 0.1), customOf(8, 0.2)}, 0.3, 0, 0},
        {50, {cashOf(20, 20)}, 20, 30, 0},
        {10, {cashOf(10, 10.004)}, 10, 0, 0},  // a change below half a cent is no change
        {30, {customOf(7, 10.004), customOf(8, 10.004)}, 20, 10, 0},
        {20, {cashOf(20, 25), customOf(7, 5)}, 25, -5, 5},  // a negative rest stays negative here
        {0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CollectEntries e(c.due);
        for (const CollectPayEntry& x : c.entries) e.upsert(x);
        EXPECT_DOUBLE_EQ(e.paidPrice(), c.paid) << c.due;
        EXPECT_DOUBLE_EQ(e.remainingPrice(), c.remaining) << c.due;
        EXPECT_DOUBLE_EQ(e.giveChangePrice(), c.change) << c.due;
    }
}

// restPriceOf tells how much a method may take when it is entered again: the open rest plus what
// that method already holds, as its new entry replaces the old one. With 100 due and 30 + 20
// entered the rest is 50, so cash may go to 50 + 30 = 80 and custom 7 to 50 + 20 = 70.
TEST(CollectEntriesTest, a_method_may_cover_the_rest_plus_its_own_entry) {
    CollectEntries e(100);
    e.upsert(cashOf(30, 50));
    e.upsert(customOf(7, 20));
    EXPECT_DOUBLE_EQ(e.remainingPrice(), 50);
    EXPECT_DOUBLE_EQ(e.restPriceOf(CollectEntries::ofKind(CollectPayKind::cash)), 80);
    EXPECT_DOUBLE_EQ(e.restPriceOf(CollectEntries::ofCustomType(7)), 70);
    EXPECT_DOUBLE_EQ(e.restPriceOf(CollectEntries::ofCustomType(8)), 50) << "another method has no entry";
    EXPECT_DOUBLE_EQ(e.usedPriceOf(CollectEntries::ofKind(CollectPayKind::balance)), 0);
    EXPECT_TRUE(e.cashTaken());
    // remove gets a newly built entry, not the stored one, so it has to find its match by value.
    // The rest then grows by the 30 of cash, from 50 to 80.
    e.remove(cashOf(30, 50));
    EXPECT_FALSE(e.cashTaken());
    EXPECT_DOUBLE_EQ(e.remainingPrice(), 80);
}

TEST(CollectEntriesTest, pay_data_sends_what_each_kind_needs_in_list_order) {
    CollectEntries e(200);
    e.upsert(cashOf(88.5, 100));
    e.upsert(balanceOf(10));
    // This entry and the on-account one set no payType, yet 16384 and 1048576 are sent: for these
    // two the number comes from the kind. A custom entry sends the number it carries.
    e.upsert({.kind = CollectPayKind::icCard, .name = "预付卡支付", .amount = 12.25, .iccardId = 901});
    e.upsert({.kind = CollectPayKind::onAccount, .name = "挂账消费", .amount = 30, .onAccountPersonId = 5,
              .onAccountRemark = "月结"});
    // The shift binds tighter than the bar, so this is 1048576 + 3 = 1048579. It shares a bit with
    // the on-account type and must still be sent unchanged as a custom type.
    e.upsert(customOf(1 << 20 | 3, 9.9));
    // The bytes are compared, so key order and number form count: whole amounts must be written as
    // 100.0, ids without a decimal point, and fields that a kind does not use must be absent.
    EXPECT_EQ(Json::write(Json(e.buildPayData())),
              QByteArray(R"([{"payType":4,"price":100.0,"giveChangePrice":11.5},)"
                         R"({"payType":1,"price":10.0},)"
                         R"({"payType":16384,"price":12.25,"iccardId":901},)"
                         R"({"payType":1048576,"price":30.0,"onAccountPersonId":5,"onAccountRemark":"月结"},)"
                         R"({"payType":1048579,"price":9.9}])"));
    EXPECT_EQ(Json::write(Json(CollectEntries(5).buildPayData())), QByteArray("[]"));
}

TEST(CollectEntriesTest, kinds_and_results_have_their_text_forms) {
    EXPECT_EQ(enumName(CollectPayKind::icCard), QStringLiteral("_CollectPayKind.icCard"));
    EXPECT_EQ(enumName(CollectPayKind::onAccount), QStringLiteral("_CollectPayKind.onAccount"));
    EXPECT_EQ(enumName(CollectOfflineResult::needOnline), QStringLiteral("_OfflineResult.needOnline"));
}

// --- Customer display ---------------------------------------------------------------

OrderDetailGoodsItem goodsLine(const QString& name, qint64 total, double subtotal) {
    OrderDetailGoodsItem g;
    g.goodsId = 11;
    g.goodsName = name;
    g.total = total;
    g.unitPrice = 12;
    g.subtotal = subtotal;
    g.md5 = name + QStringLiteral("-md5");
    return g;
}

// The text is matched exactly and with its case: kg gives 1 but KG falls to 3, the code that empty
// and unlisted texts such as lb get too.
TEST(CollectScreenDataTest, weight_units_follow_the_unit_text) {
    const QList<std::pair<const char*, qint64>> cases{{"克", 0}, {"g", 0}, {"千克", 1}, {"kg", 1}, {"斤", 2},
                                                      {"公斤", 3}, {"", 3}, {"lb", 3}, {"KG", 3}};
    for (const auto& [text, code] : cases) EXPECT_EQ(orderCollectWeightUnit(QString::fromUtf8(text)), code) << text;
}

TEST(CollectScreenDataTest, a_goods_line_becomes_a_display_cart_line) {
    OrderDetailGoodsItem g = goodsLine("拿铁", 2, 20);
    g.discountPrice = 4.005;
    g.optionName = "大杯";
    // The empty attribute must drop out of the joined specName, or it would read 大杯/热//燕麦奶. The
    // parts come in the order option, attributes, ingredients.
    g.attribute = {"热", ""};
    g.ingredient = {"燕麦奶"};
    g.packPrice = 1;
    g.isTempGoods = 1;
    g.unit = "杯";
    g.subGoods = QList<OrderDetailGoodsItem>{goodsLine("糖浆", 1, 0)};
    const GoodsCartStruct line = orderCollectScreenGoods(g);
    EXPECT_EQ(line.goodsName, QStringLiteral("拿铁"));
    EXPECT_EQ(line.number, 2);
    EXPECT_EQ(line.specName, QStringLiteral("大杯/热/燕麦奶"));
    EXPECT_DOUBLE_EQ(line.totalPrice, 24);
    EXPECT_DOUBLE_EQ(line.selfUnitPrice.value_or(-1), 12);
    EXPECT_DOUBLE_EQ(line.originalPrice, 12);
    EXPECT_EQ(line.md5, QStringLiteral("拿铁-md5"));
    EXPECT_EQ(line.uuid, line.md5);
    EXPECT_EQ(line.isTempGoods, std::optional<bool>(true));
    ASSERT_TRUE(line.subCartItem && line.subCartItem->size() == 1);
    EXPECT_EQ(line.subCartItem->front().goodsName, QStringLiteral("糖浆"));

    OrderDetailGoodsItem weighed = goodsLine("牛肉", 1, 30);
    weighed.goodsType = 2;
    // For a weighed line the price is the subtotal over the weight, 30 / 0.5 = 60, not the
    // unitPrice of 12. A weight of 0 cannot be divided by, so unitPrice is used then.
    weighed.weightValue = 0.5;
    weighed.weightUnitText = "千克";
    const GoodsCartStruct w = orderCollectScreenGoods(weighed);
    EXPECT_DOUBLE_EQ(w.selfUnitPrice.value_or(-1), 60) << "per unit of weight";
    EXPECT_EQ(w.weightUnit, 1);
    weighed.weightValue = 0;
    EXPECT_DOUBLE_EQ(orderCollectScreenGoods(weighed).selfUnitPrice.value_or(-1), 12) << "no weight: the unit price";
}

TEST(CollectScreenDataTest, lines_of_a_spliced_order_come_from_every_participant_and_zero_counts_stay_out) {
    OrderDetailModel o;
    o.goods = {goodsLine("A", 1, 10), goodsLine("B", 0, 0)};
    o.goodsPrice = 10;
    o.discountPrice = 1.5;
    auto names = [](const QList<GoodsCartStruct>& lines) {
        QStringList out;
        for (const GoodsCartStruct& l : lines) out << l.goodsName;
        return out;
    };
    EXPECT_EQ(names(orderCollectScreenLines(o)), QStringList{"A"});
    // The flag switches the source: goods still holds A and B, but the lines now come from the
    // participants' lists, in the participants' order. D is dropped for its count of 0 just as B
    // was.
    o.isSpliceOrder = 1;
    OrderDetailSpliceOrderDish p1, p2;
    p1.goodsList = {goodsLine("C", 1, 5), goodsLine("D", 0, 0)};
    p2.goodsList = {goodsLine("E", 3, 9)};
    o.spliceOrderDish = {p1, p2};
    EXPECT_EQ(names(orderCollectScreenLines(o)), (QStringList{"C", "E"}));
    const QVariantMap goods = orderCollectGoodsMessage(o);
    const Result<Json> parsed = Json::parse(goods.value(QStringLiteral("data")).toString().toUtf8());
    ASSERT_TRUE(parsed.ok());
    ASSERT_TRUE(parsed.value().isArray());
    EXPECT_EQ(parsed.value().toArray().size(), 2u);
    const QVariantMap price = orderCollectPriceMessage(o, 8.5);
    EXPECT_EQ(price.value(QStringLiteral("goodsPrice")).toDouble(), 10);
    EXPECT_EQ(price.value(QStringLiteral("discountPrice")).toDouble(), 1.5);
    EXPECT_EQ(price.value(QStringLiteral("needPayPrice")).toDouble(), 8.5);
}

}  // namespace
}  // namespace kelo
