// The operation and refund record models: golden round trip of the refund
// record, the documented defaults, the record texts of a refund, and the
// keys whose absence fails a read.
#include "i18n/locale_settings.h"
#include "model_fixtures.h"
#include "pages/order/models/order_operation_models.h"
#include "pages/order/models/order_refund_record_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

namespace order_operation_models_test {

// The platform order shows the difference between an optional record and optional keys:
// vazovevOrder may be missing or null, but once it is there, a missing vazovevSource fails the
// whole refund record.
TEST(OrderRefundInfoModel, golden_record_round_trips_with_its_defaults) {
    test::expectRoundTrip("OrderRefundInfoModel", readWrite<OrderRefundInfoModel>);
    // An empty refundCustomData entry is accepted and filled up with an empty type and a price of
    // 0.0, whereas addressInfo may not even be null.
    test::expectEdgeCases("OrderRefundInfoModel", readWrite<OrderRefundInfoModel>, {
        {"vazovevOrder", kRemove, nullptr, "null"},
        {"vazovevOrder", "null", nullptr, "null"},
        {"refundDetail/0/serviceFee", kRemove, nullptr, "[]"},
        {"refundDetail/0/refundPartType", kRemove, nullptr, "null"},
        {"refundDetail/0/refundGoods/0/attribute", kRemove, nullptr, "[]"},
        {"refundDetail/0/refundPrice/refundUnionPrice", kRemove, nullptr, "0.0"},
        {"refundDetail/0/refundPrice/refundCustomData/0", "{}", nullptr, R"({"refundCustomType":"","refundCustomPrice":0.0})"},
        {"payInfo/unionPrice", kRemove, nullptr, "0.0"},
        {"goods/0/subGoods", kRemove, nullptr, "[]"},
        {"goods/0/unit", kRemove, nullptr, "\"\""},
        {"addressInfo", "null", "OrderRefundInfoModel.addressInfo: OrderDetailAddressInfo: expected Map, found null", nullptr},
        {"visitorName", kRemove, "OrderRefundInfoModel.visitorName: missing", nullptr},
        {"orderLog/0/operator", kRemove, "OrderRefundInfoModel.orderLog: [0]: OrderLogItem.operator: missing", nullptr},
        {"vazovevOrder/vazovevSource", kRemove,
         "OrderRefundInfoModel.vazovevOrder: BrandOrderRefundDetailNewVazovevOrder.vazovevSource: missing", nullptr},
    });
}

// Small records are tested from inline JSON instead of fixtures. Each row checks the complete
// written text, so added defaults, number formats and key order are covered together.
TEST(OrderOperationModels, defaults_and_required_keys) {
    struct Case {
        const char* what;
        // A plain function pointer is enough: the readWrite instances share one signature whatever
        // their record type, so unlike records fit into one table.
        Result<Json> (*codec)(const Json&);
        const char* json;
        const char* written;  // nullptr: the read fails
    };
    // Output follows the writer's key order, not the input's: the rider log without a mobile gets
    // dmMobile "-" ahead of dmName. Ids given as 3.0 or 12.7 come out as 3 and 12, and the amount
    // 3 as 3.0. An absent vazovevSource is written as null, and absent goods as [].
    const Case cases[] = {
        {"rider log without mobile and reason", readWrite<OrderDeliveryLog>,
         R"({"createTime":"t","deliveryState":1,"deliveryStateText":"s","dmName":"李"})",
         R"({"createTime":"t","deliveryState":1,"deliveryStateText":"s","dmMobile":"-","dmName":"李","reason":""})"},
        {"rider log without name", readWrite<OrderDeliveryLog>, R"({"createTime":"t","deliveryState":1,"deliveryStateText":"s"})", nullptr},
        {"pickup point with nulls", readWrite<AreaPickupCodeItem>, R"({"id":3.0,"name":"东门","status":null})",
         R"({"id":3,"name":"东门","provinceCityArea":"","mapAddress":"","address":"","status":0})"},
        {"integer part", readWrite<OrderCollectResp>, R"({"orderId":12.7,"payFinish":false})", R"({"orderId":12,"payFinish":false})"},
        {"platform request without goods and source", readWrite<ThirdTakeoutGetRefundDataResp>,
         R"({"vazovevEcoOrderId":"E","vazovevOutOrderId":"O","applyTime":"","code":"","createTime":"","orderNo":"N","reason":"r","storeName":"s","refundType":2,"totalRefundAmount":3})",
         R"({"vazovevEcoOrderId":"E","vazovevOutOrderId":"O","applyTime":"","code":"","createTime":"","goods":[],"orderNo":"N","reason":"r","storeName":"s","refundType":2,"totalRefundAmount":3.0,"vazovevSource":null})"},
        {"remarks count required", readWrite<OrderRemarkModel>, R"({"list":[]})", nullptr},
        {"regions in data", readWrite<AddressRegionListResp>, R"({"data":[{"code":330100,"name":"杭州市"}]})",
         R"({"data":[{"code":330100,"name":"杭州市"}]})"},
    };
    for (const Case& c : cases) {
        Result<Json> out = c.codec(test::parseJson(c.json));
        // Rows without an expected text end here. Going on would reach the assertion below, which
        // demands a successful read.
        if (!c.written) {
            EXPECT_FALSE(out) << c.what;
            continue;
        }
        // A failed assertion leaves the test at once, so later rows are not run. That is needed
        // because the next line dereferences the result.
        ASSERT_TRUE(out) << c.what << ": " << out.error().message.toStdString();
        EXPECT_EQ(test::written(*out), c.written) << c.what;
    }
    const OrderCalculationRodazurededarDeliveryFeeItem quote{.amount = 7, .name = "顺丰", .deliveryCode = 12};
    // The delivery code is a number in the quote but text in the fee item, so 12 has to arrive as
    // "12".
    EXPECT_EQ(quote.toDeliveryFeeItem().value, u"12");
}

// The two texts are chosen separately. The kind comes from allRefund and refundType; the type text
// comes from refundType, the part type and the reverse flag.
TEST(BrandOrderRefundDetailsNewItem, names_its_kind_and_refund_type) {
    // The expected texts are Chinese, so the shared locale is set first. It stays zh after the
    // test.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    struct Case {
        qint64 allRefund, refundType;
        // Optional because unset and 0 mean different things: with refund type 3, 0 selects the
        // custom amount, while unset reads like 1, the chosen categories.
        std::optional<qint64> partType;
        bool reverse;
        const char* kind;
        const char* type;
    };
    // With allRefund 1 the kind is the whole order. With 0, refund type 3 is a partial refund, and
    // types 2 and 9 count as a goods refund. The reverse flag replaces the stock-return text of
    // type 2. The unknown type 9 still gets a kind, but its type text is empty.
    const Case cases[] = {
        {1, 1, std::nullopt, false, "整单退单", "仅退款，不回补库存"},
        {0, 3, 0, false, "部分退款", "自定义退款金额"},
        {0, 3, 1, false, "部分退款", "指定退款类目"},
        {0, 3, std::nullopt, false, "部分退款", "指定退款类目"},
        {0, 2, std::nullopt, false, "商品退款", "退款退货，回补商品库存"},
        {0, 2, std::nullopt, true, "商品退款", "反结账"},
        {0, 9, std::nullopt, false, "商品退款", ""},
    };
    for (const Case& c : cases) {
        // A new item for each row keeps a part type from one row out of the next.
        BrandOrderRefundDetailsNewItem item;
        item.allRefund = c.allRefund;
        item.refundType = c.refundType;
        item.refundPartType = c.partType;
        // Only the item is passed, so the kind cannot depend on the reverse flag.
        EXPECT_EQ(refundAftersaleTypeText(item).toStdString(), c.kind);
        EXPECT_EQ(refundTypeText(item, c.reverse).toStdString(), c.type);
    }
}

}  // namespace order_operation_models_test
