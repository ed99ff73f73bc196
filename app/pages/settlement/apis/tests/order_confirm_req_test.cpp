// The checkout request: its initial and cleared forms, the forced-update
// copy and its nested records.
#include "model_fixtures.h"
#include "pages/settlement/apis/order_confirm_req.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

namespace {

// Returns the keys in the order the object holds them, so first and last can be checked as well as
// the count.
QStringList keysOf(const Json& json) {
    QStringList keys;
    for (const auto& [k, v] : json.toObject()) keys << k;
    return keys;
}

}  // namespace

// The copy is made by json::copy, which goes through JSON and can therefore fail; that is why its
// result is asserted before use. Equal text for both shows that no field was lost on the way.
TEST(OrderConfirmReq, golden_request_round_trips_and_copies) {
    test::expectRoundTrip("OrderConfirmReq", readWrite<OrderConfirmReq>);
    auto req = OrderConfirmReq::fromJson(test::loadFixture("OrderConfirmReq"));
    ASSERT_TRUE(req);
    auto copy = json::copy(*req);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), json::toText(*req));
    // Reaches through two optionals and two lists, so it also shows that the deepest nested
    // records, the three ladder rules, came through the copy.
    EXPECT_EQ(copy->orderServiceFeeNew->serviceType4->chargingRule.front().ladderRule.size(), 3);
}

// Pins the request as it stands before the cashier has chosen anything. The back-end gets all the
// keys even then, so the test separates three kinds of emptiness: null, an empty list and a zero
// or empty value.
TEST(OrderConfirmReq, initial_request_writes_all_44_keys_with_its_defaults) {
    const Json j = OrderConfirmReq::initial().toJson();
    const QStringList keys = keysOf(j);
    ASSERT_EQ(keys.size(), 44);
    EXPECT_EQ(keys.first(), u"afterPay");
    EXPECT_EQ(keys.last(), u"onAccountRemark");
    // These sixteen are null because nothing has been chosen, which is not the same as 0, false or
    // an empty string.
    for (const char* k : {"afterPay", "cashierDiscountJoinGoods", "cashierDiscountJoinOrder", "deskId", "isFirst",
                          "memberId", "orderType", "reverseCheckoutOrderId", "saleDouyinVerifySelectedCoupon",
                          "saleMeituanVerifySelectedCoupon", "usedCreditVal", "reverseCheckoutOrder", "bookTime",
                          "orderServiceFeeNew", "orderServiceFeeUseNew", "reverseAfterOrderId"})
        EXPECT_TRUE(j[QString::fromLatin1(k)].isNull()) << k;
    EXPECT_EQ(j[u"bookingTime"].toString(), u"now");
    // The equity block is never null in a new request: card and level discounts start switched on,
    // both freight flags off.
    EXPECT_EQ(test::written(j[u"equity"]),
              R"({"card":{"cardId":0,"discount":true,"freight":false},"level":{"discount":true,"freight":false},"selectType":0})");
    EXPECT_EQ(test::written(j[u"priceChange"]), R"({"changePrice":0.0,"join":false})");
    EXPECT_EQ(test::written(j[u"priceSmall"]), R"({"join":false})");
    for (const char* k : {"exchangeGoodsData", "orderGoods", "customPayData", "saleDouyinVerifySelectedVoucherCoupon",
                          "saleMeituanVerifySelectedVoucherCoupon", "couponIds"})
        EXPECT_EQ(test::written(j[QString::fromLatin1(k)]), "[]") << k;
    // An amount of zero is written as 0.0; a plain 0 would mean that the field had become an
    // integer.
    EXPECT_EQ(test::written(j[u"cashPrice"]), "0.0");
    EXPECT_EQ(j[u"onAccountRemark"].toString(), u"");
    EXPECT_FALSE(j[u"wechatScanned"].toBool());
    // Checks the type as well as the value, so that a null cannot pass for false.
    EXPECT_TRUE(j[u"wechatScanned"].isBool());
}

// Compares the two starting forms key by key as text. For orderGoods the initial form gives [] and
// the cleared one null, so the key counts as differing; keys equal in both are skipped.
TEST(OrderConfirmReq, cleared_request_differs_from_the_initial_one_in_five_empty_keys) {
    const Json initial = OrderConfirmReq::initial().toJson();
    const Json cleared = OrderConfirmReq::cleared().toJson();
    QStringList differing;
    for (const auto& [k, v] : initial.toObject())
        if (test::written(v) != test::written(cleared[k])) differing << k;
    // The order matters here: the names are gathered in the order the request writes its keys, so
    // moving a field can fail this line without any value having changed.
    EXPECT_EQ(differing, (QStringList{QStringLiteral("exchangeGoodsData"), QStringLiteral("orderGoods"), QStringLiteral("onAccountPersonId"),
                                      QStringLiteral("onAccountPrice"), QStringLiteral("onAccountRemark")}));
    for (const QString& k : differing) EXPECT_TRUE(cleared[k].isNull()) << k.toStdString();
    // Both copy through JSON: the forced update never fails on them.
    EXPECT_TRUE(json::copy(OrderConfirmReq::cleared()));
    EXPECT_TRUE(json::copy(OrderConfirmReq::initial()));
}

// One request is used for both halves. With {31} the id moves to couponId and the list is emptied,
// so the coupon is not sent twice.
TEST(OrderConfirmReq, a_single_member_coupon_moves_into_couponId) {
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.couponIds = {31};
    req.moveSingleCouponId();
    EXPECT_EQ(req.couponId, 31);
    EXPECT_TRUE(req.couponIds.isEmpty());
    req.couponIds = {31, 32};
    req.moveSingleCouponId();
    // With {31, 32} nothing moves: the list keeps both ids, and couponId still holds the 31 from
    // the first half.
    EXPECT_EQ(req.couponId, 31);
    EXPECT_EQ(req.couponIds, (QList<qint64>{31, 32}));
}

TEST(OrderConfirmReq, edge_cases) {
    // The rows work as path, new text, expected error, expected value. No string is turned into a
    // number, so freightCouponId "0" is refused, while 100.9 for usedCreditVal is cut to 100. The
    // largest 64-bit memberId comes back digit for digit, which a detour through a double would
    // not allow. A missing priceChange becomes null, but a null equity or couponIds fails the
    // request. An empty customPayData entry is accepted and filled with defaults.
    test::expectEdgeCases("OrderConfirmReq", readWrite<OrderConfirmReq>, {
        {"balanceDiscount", kRemove, "OrderConfirmReq.balanceDiscount: missing", nullptr},
        {"couponIds", "null", "OrderConfirmReq.couponIds: expected List, found null", nullptr},
        {"equity", "null", "OrderConfirmReq.equity: AssistantOrderEquity: expected Map, found null", nullptr},
        {"equity/card/cardId", kRemove, "OrderConfirmReq.equity: AssistantOrderEquity.card: AssistantOrderEquityCard.cardId: missing", nullptr},
        {"freightCouponId", "\"0\"", "OrderConfirmReq.freightCouponId: expected int, found String", nullptr},
        {"priceChange", kRemove, nullptr, "null"},
        {"orderServiceFeeNew", "null", nullptr, "null"},
        {"cashPrice", "50", nullptr, "50.0"},
        {"usedCreditVal", "100.9", nullptr, "100"},
        {"memberId", "9223372036854775807", nullptr, "9223372036854775807"},
        // A Douyin voucher without its two defaulted keys.
        {"saleDouyinVerifySelectedVoucherCoupon/0/originalAmount", kRemove, nullptr, "0.0"},
        {"saleDouyinVerifySelectedVoucherCoupon/0/productId", kRemove, nullptr, R"("")"},
        {"saleDouyinVerifySelectedVoucherCoupon/0/skuId", kRemove,
         "OrderConfirmReq.saleDouyinVerifySelectedVoucherCoupon: [0]: AssistantSaleDouyinVerifyReqSelectedCouponInfo.skuId: missing", nullptr},
        // A reverse-checkout line without its numbering.
        {"orderGoods/0/cartId", kRemove, nullptr, "null"},
        {"orderGoods/0/parentId", kRemove, nullptr, "null"},
        {"orderGoods/0/goodsMd5", kRemove, "OrderConfirmReq.orderGoods: [0]: AssistantConfirmOrderOrderGoods.goodsMd5: missing", nullptr},
        {"exchangeGoodsData/0/unitPrice", kRemove, "OrderConfirmReq.exchangeGoodsData: [0]: AppConfirmOrderAddExchangeGoods.unitPrice: missing", nullptr},
        {"saleMeituanVerifySelectedVoucherCoupon/0/title", kRemove, "OrderConfirmReq.saleMeituanVerifySelectedVoucherCoupon: [0]: AssistantSaleMeituanVerifySelectedVoucherCouponInfo.title: missing", nullptr},
        {"customPayData/0", "{}", nullptr, R"({"customPayType":0,"customPayPrice":0.0,"customPayName":""})"},
    });
}

// The answer form has neither color nor name, and both are read as empty and written back as null.
// The value 8 comes back as 8.0, since discountValue is a double.
TEST(AssistantOrderCashierDiscountJoinGoods, reads_the_answer_form_of_a_goods_discount) {
    auto r = AssistantOrderCashierDiscountJoinGoods::fromJson(test::parseJson(
        R"({"cashierDiscountId":7,"discountType":1,"discountValue":8,"goodsNum":1,"md5":"m","reason":"r"})"));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_FALSE(r->color);
    EXPECT_FALSE(r->name);
    EXPECT_EQ(test::written(r->toJson()),
              R"({"cashierDiscountId":7,"color":null,"discountType":1,"discountValue":8.0,"goodsNum":1,"md5":"m","name":null,"reason":"r"})");
    // The same text without reason is refused, so reason is the strict key here, unlike color and
    // name.
    EXPECT_FALSE(AssistantOrderCashierDiscountJoinGoods::fromJson(test::parseJson(
        R"({"cashierDiscountId":7,"discountType":1,"discountValue":8,"goodsNum":1,"md5":"m"})")));
}
