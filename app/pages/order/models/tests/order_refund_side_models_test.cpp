// The refundable-parts and refund-calculation records, the side-query
// records, the print counts per template and the goods line text.
#include "model_fixtures.h"
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/order/models/order_side_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

namespace order_refund_side_models_test {

// These goldens are also the base that the edge cases below alter, so their paths must keep
// pointing at entries the fixtures contain.
TEST(OrderRefundCalcModels, golden_records_round_trip) {
    test::expectRoundTrip("OrderCanRefundInfoModel", readWrite<OrderCanRefundInfoModel>);
    test::expectRoundTrip("OrderRefundDataCalcInterface", readWrite<OrderRefundDataCalcInterface>);
}

TEST(OrderRefundDataCalcInterface, edge_cases) {
    // Absent amounts count as 0.0 and an absent hasService as false, but servicePrice must be
    // present even so. The custom payment lists stay null when missing, while an empty entry
    // inside one is filled with zeros and empty texts.
    test::expectEdgeCases("OrderRefundDataCalcInterface", readWrite<OrderRefundDataCalcInterface>, {
        {"data/canRefundUnionPrice", kRemove, nullptr, "0.0"},
        {"data/canRefundWechatPrice", "null", nullptr, "0.0"},
        {"data/refundUnion", kRemove, nullptr, "0.0"},
        {"data/hasService", kRemove, nullptr, "false"},
        {"data/canRefundCustomPayData", kRemove, nullptr, "null"},
        {"data/refundCustomPayData", kRemove, nullptr, "null"},
        {"data/canRefundCustomPayData/0", "{}", nullptr,
         R"({"customPayType":0,"payTypeText":"","payPrice":0.0,"canRefundPrice":0.0,"refundCustomPayPrice":0.0})"},
        {"data/servicePrice", kRemove, "OrderRefundDataCalcInterface.data: OrderRefundDataCalcModel.servicePrice: missing", nullptr},
        {"data/customPayName", "null", "OrderRefundDataCalcInterface.data: OrderRefundDataCalcModel.customPayName: expected String, found null", nullptr},
        {"data/refundGoodsData/0/orderGoodsId", kRemove,
         "OrderRefundDataCalcInterface.data: OrderRefundDataCalcModel.refundGoodsData: [0]: CalcRefundGoods.orderGoodsId: missing", nullptr},
    });
    // A service fee without its timerRule is refused, and a refundNum of 1.9 counts as 1 piece.
    test::expectEdgeCases("OrderCanRefundInfoModel", readWrite<OrderCanRefundInfoModel>, {
        {"refundServiceFee/0/timerRule", kRemove, "OrderCanRefundInfoModel.refundServiceFee: [0]: CanRefundServiceFee.timerRule: missing", nullptr},
        {"refundGoods/0/refundNum", "1.9", nullptr, "1"},
    });
}

TEST(OrderCanRefundInfoModel, the_empty_value_has_no_order_type) {
    const OrderCanRefundInfoModel empty;
    // The default is -1 and not 0, so a test for a non-zero order type would take an empty record
    // for one that has a type.
    EXPECT_EQ(empty.orderType, -1);
    EXPECT_TRUE(empty.refundGoods.isEmpty());
}

// Most templates map to a fixed counter, but the order ticket's template depends on the desk order
// and the order type, so the same logs can give different counts.
TEST(OrderPrintCount, the_order_ticket_template_follows_the_order_and_the_last_log_wins) {
    // Builds the log reply from short pairs of template code and print count. The record names the
    // count first, so the two change places here. The result is wrapped in an optional to share a
    // type with the row that has no logs.
    auto logs = [](std::initializer_list<std::pair<qint64, qint64>> entries) {
        BrandPrinterTimesLogListResp r;
        for (const auto& [code, num] : entries) r.list.append({.printNum = num, .templateType = code});
        return std::optional<BrandPrinterTimesLogListResp>(r);
    };
    struct Case {
        const char* what;
        std::optional<BrandPrinterTimesLogListResp> logs;
        qint64 deskOrderId, orderType;
        // Compared as a whole, so counters that a row does not name must still hold their
        // defaults.
        OrderPrintCount expected;
    };
    // Two logs of template 2 with counts 3 and 5 give 5, not 8: the later one replaces the
    // earlier. For logs 4 and 1 with counts 2 and 9, desk order 7 picks template 4 and gives 2,
    // while desk order 0 with type 1 picks template 1 and gives 9. Types 2, 5, 6 and 3 look for
    // templates 4, 18, 27 and 0. An unknown template such as 99 is ignored.
    const Case cases[] = {
        {"last per template", logs({{19, 1}, {2, 3}, {2, 5}}), 0, 1, {.preOrderPrint = 1, .kitchenPrint = 5}},
        {"pay-later table: 4", logs({{4, 2}, {1, 9}}), 7, 1, {.orderPrint = 2}},
        {"no table: by type", logs({{4, 2}, {1, 9}}), 0, 1, {.orderPrint = 9}},
        {"dine-in: 4", logs({{4, 2}}), 0, 2, {.orderPrint = 2}},
        {"type 5: 18", logs({{18, 3}, {0, 1}}), 0, 5, {.orderPrint = 3}},
        {"type 6: 27", logs({{27, 4}}), 0, 6, {.orderPrint = 4}},
        {"type 3: code 0", logs({{0, 6}, {1, 1}}), 0, 3, {.orderPrint = 6}},
        {"every other template", logs({{10, 1}, {7, 2}, {3, 3}, {21, 4}, {99, 5}}), 0, 0,
         {.prePrint = 1, .kitchenAllPrint = 2, .labelPrint = 3, .weightLabelPrint = 4}},
        {"no logs", std::nullopt, 0, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderPrintCount::fromBrandPrinterTimesLogs(c.logs, c.deskOrderId, c.orderType), c.expected) << c.what;
    const OrderPrintCount k{.kitchenPrint = 5};
    EXPECT_EQ(k.countOf(u"kitchenPrint"), 5);
    // An unknown name gives 0, the same as a ticket that was never printed, so a misspelt name
    // would go unnoticed.
    EXPECT_EQ(k.countOf(u"other"), 0);
}

// The option comes first in the text although it is the last parameter; attributes and add-ons
// follow, parted by slashes.
TEST(GoodsSelectAttrCalc, joins_the_parts_that_are_there) {
    struct Case {
        std::optional<QStringList> attributes, addOns;
        std::optional<QString> option;
        const char* text;
    };
    // Empty and null parts are treated alike and leave no stray slash: a missing attribute list
    // gives "A/D", not "A//D".
    const Case cases[] = {
        {QStringList{"B", "C"}, QStringList{"D"}, QStringLiteral("A"), "A/B/C/D"},
        {std::nullopt, QStringList{"D"}, QStringLiteral("A"), "A/D"},
        {QStringList{"B"}, std::nullopt, std::nullopt, "B"},
        {QStringList{}, QStringList{}, QString(), ""},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(goodsSelectAttrCalc(c.attributes, c.addOns, c.option).toStdString(), c.text);
}

// How strict a read is depends on the record: the send info fails over two missing address keys,
// while the print log reply accepts an empty object.
TEST(OrderSideModels, side_records_read_strictly) {
    EXPECT_FALSE(OrderSendInfoInterface::fromJson(test::parseJson(
        R"({"code":0,"msg":"","data":{"address":{"address":"a","addressNumber":"","mobile":"","name":""},"deliverList":[]}})")))
        << "sex and tag are required";
    auto logs = BrandPrinterTimesLogListResp::fromJson(test::parseJson("{}"));
    // Asserted because the checks below go through the pointer-like result.
    ASSERT_TRUE(logs);
    EXPECT_TRUE(logs->list.isEmpty());
    EXPECT_FALSE(logs->count);
    EXPECT_FALSE(ThirdTakeoutStoreGetDeliveryInfoResp::fromJson(
        test::parseJson(R"({"deliveryMobile":"1","deliveryName":"x","deliveryPrice":"5","deliveryType":9})")));
}

}  // namespace order_refund_side_models_test
