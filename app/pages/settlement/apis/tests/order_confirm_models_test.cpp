// The confirm answer: every block read and written, the defaults and the
// strict keys of Parts of the tree that nothing uses.
#include "model_fixtures.h"
#include "pages/settlement/apis/order_confirm_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Compares written text, not fields, so a lost key, a changed key order or a number in another
// form (5 for 5.0) fails the test as well. The few field checks at the end make sure that the
// values also landed in the right members.
TEST(OrderConfirmInterface, golden_answer_reads_and_writes_every_block) {
    const Json golden = test::loadFixture("OrderConfirmInterface");
    auto r = OrderConfirmInterface::fromJson(golden);
    // An ASSERT, since everything below dereferences r; on failure the reader's own message, with
    // the path to the bad field, is printed.
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // Read, written and read again: the same answer, the keys the terminal never uses included.
    EXPECT_EQ(test::written(r->toJson()), test::written(golden));
    // The second pass reads the terminal's own output, which shows that the strict reader accepts
    // what the writer produces.
    auto again = OrderConfirmInterface::fromJson(r->toJson());
    ASSERT_TRUE(again) << again.error().message.toStdString();
    EXPECT_EQ(test::written(again->toJson()), test::written(golden));

    const OrderConfirmModel& d = *r->data;
    EXPECT_EQ(d.goods.front().subOrderGoods.size(), 1);
    // The list of ids may hold nulls, and they keep their place: the entry at index 1 is read as
    // an empty optional, not dropped and not turned into 0.
    EXPECT_EQ(d.saleNdiscountInfo.goodsId->at(1), std::nullopt);
    EXPECT_EQ(d.couponDiscount.discountType, 1);
    EXPECT_EQ(d.store.selffetchBookData.front().children.front().value, u"12:00");
}

// Starts from a default-constructed model, so it shows what is written when nothing was read: each
// key is still there, and the empty optionals come out as null.
TEST(OrderConfirmModel, writes_all_74_keys_in_order_with_nulls) {
    const Json j = OrderConfirmModel().toJson();
    QStringList keys;
    // Walks the object in the order it holds its members, which is what gives the position checks
    // below their meaning.
    for (const auto& [k, v] : j.toObject()) keys << k;
    // Stops the test on a wrong count, so that the fixed positions below are not read from a
    // shorter list. A new field changes this number and may shift the positions 40 and 65.
    ASSERT_EQ(keys.size(), 74);
    EXPECT_EQ(keys.first(), u"reserveDeskDepositInfo");
    EXPECT_EQ(keys[40], u"payments");
    EXPECT_EQ(keys[65], u"serviceGoodsList");
    EXPECT_EQ(keys.last(), u"reverseAfterOrderId");
    // These seven stay null rather than becoming an empty list or record; exchangeGoodsData, for
    // one, is told apart from an empty offer this way.
    for (const char* k : {"cashierDiscountJoinOrder", "iccardData", "exchangeGoodsData", "bookTime", "diningNum",
                          "orderGoodsQuickRemark", "limitedTimeDiscountInfo"})
        EXPECT_TRUE(j[QString::fromLatin1(k)].isNull()) << k;
    // The first 28 characters end inside the null of data. They pin the order code, msg, data and
    // leave whatever follows unchecked.
    EXPECT_EQ(test::written(OrderConfirmInterface().toJson()).substr(0, 28), R"({"code":0,"msg":"","data":nu)");
}

// Each row changes one spot of the golden answer and reads it again, so a failure points to a
// single field. The rows show three kinds of field: those with a default when the key is missing,
// those that become null, and strict ones that make the whole answer fail.
TEST(OrderConfirmInterface, edge_cases) {
    // A row holds the path, the JSON text put there (or kRemove to delete the key), the expected
    // error and the value expected at that path once written again; the unused one of the last two
    // is nullptr. Errors name each level down to the field, with list positions in brackets, as in
    // goods: [0]. Numbers are converted to the field's type: saleMethod 3.7 is cut to 3, total 2.9
    // to 2, and price 5 is written as 5.0. A string field given the number 3 is refused.
    test::expectEdgeCases("OrderConfirmInterface", readWrite<OrderConfirmInterface>, {
        {"data", "null", nullptr, "null"},
        {"data", kRemove, nullptr, "null"},
        {"msg", kRemove, "OrderConfirmInterface.msg: missing", nullptr},
        {"data", "[]", "OrderConfirmInterface.data: OrderConfirmModel: expected Map, found List", nullptr},
        // Defaulted lists; the two that stay null.
        {"data/couponList", kRemove, nullptr, "[]"},
        {"data/memberCardList", kRemove, nullptr, "[]"},
        {"data/goods", kRemove, nullptr, "[]"},
        {"data/payments", kRemove, nullptr, "[]"},
        {"data/quickRemark", "null", nullptr, "[]"},
        {"data/reverseCheckoutOrderPayInfo", kRemove, nullptr, "[]"},
        {"data/exchangeGoodsData", kRemove, nullptr, "null"},
        {"data/orderGoodsQuickRemark", kRemove, nullptr, "null"},
        {"data/store", "{}", nullptr,
         R"({"canSelffetchBook":false,"selffetchBookData":[],"selffetchBookPrecision":0,"selffetchBookShowCalendar":0,)"
         R"("canEatInBook":false,"eatInBookData":[],"eatInBookPrecision":0,"eatInBookShowCalendar":0})"},
        {"data/store/selffetchBookData/0", "{}", nullptr, R"({"children":[],"key":"","value":""})"},
        // Goods lines.
        {"data/goods/0/unit", kRemove, nullptr, R"("")"},
        {"data/goods/0/isTempGoods", kRemove, nullptr, "false"},
        {"data/goods/0/notJoinDiscountPrice", kRemove, nullptr, "0.0"},
        {"data/goods/0/subOrderGoods", kRemove, nullptr, "[]"},
        {"data/goods/0/ndiscountLabel", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.goods: [0]: AssistantConfirmOrderGoods.ndiscountLabel: missing", nullptr},
        {"data/goods/0/ndiscountLabel", "3",
         "OrderConfirmInterface.data: OrderConfirmModel.goods: [0]: AssistantConfirmOrderGoods.ndiscountLabel: expected String, found int", nullptr},
        {"data/goods/0/subOrderGoods/0/weightUnitText", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.goods: [0]: AssistantConfirmOrderGoods.subOrderGoods: [0]: AssistantConfirmOrderGoods.weightUnitText: missing", nullptr},
        {"data/goods/0/ndiscountGoodsNum", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.goods: [0]: AssistantConfirmOrderGoods.ndiscountGoodsNum: missing", nullptr},
        {"data/goods/0/ndiscountJoin", kRemove, nullptr, "null"},
        {"data/goods/0/saleMethod", "3.7", nullptr, "3"},
        {"data/goods/0/total", "2.9", nullptr, "2"},
        {"data/goods/0/price", "5", nullptr, "5.0"},
        {"data/diningNum", "null", nullptr, "null"},
        {"data/price/totalPrice", "null", nullptr, "null"},
        {"data/price/payPrice", kRemove, "OrderConfirmInterface.data: OrderConfirmModel.price: AssistantOrderPrice.payPrice: missing", nullptr},
        // Coupons.
        {"data/couponList/0/applyGoodsIds", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.couponList: [0]: AssistantOrderCoupon.applyGoodsIds: missing", nullptr},
        {"data/couponList/0/applyGoodsOptionData", kRemove, nullptr, "[]"},
        {"data/couponDiscount/discountIds", kRemove, nullptr, "[]"},
        // Promotions and their balance limit.
        {"data/pluginFullreduceInfo/limitBalance", kRemove, nullptr, "0"},
        {"data/saleNdiscountInfo/limitBalance", kRemove, nullptr, "0"},
        {"data/limitedTimeDiscountInfo/limitBalance", kRemove, nullptr, "0"},
        {"data/saleNdiscountInfo/discount", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.saleNdiscountInfo: AssistantConfirmOrderNdiscountInfo.discount: missing", nullptr},
        {"data/saleNdiscountInfo/goodsId", "[null,3,null]", nullptr, "[null,3,null]"},
        // Payment blocks.
        {"data/balanceData/memberFrozenBalance", kRemove, nullptr, "0.0"},
        {"data/balanceData/memberFrozenStoreBalance", kRemove, nullptr, "0.0"},
        {"data/saleMeituanVerifyVoucherCoupon/couponInfo", kRemove, nullptr, "[]"},
        {"data/saleMeituanVerifyVoucherCoupon/maitonPayPrice", kRemove, nullptr, "0.0"},
        {"data/saleMeituanVerifyInfo/selectedCouponInfo", kRemove, nullptr, "[]"},
        {"data/saleDouyinVerifyInfo/selectedCouponInfo", kRemove, nullptr, "null"},
        {"data/reserveDeskDepositInfo/depositOrderId", kRemove, nullptr, "0"},
        {"data/reserveDeskDepositInfo/payType", kRemove, nullptr, "null"},
        {"data/iccardData", "null", nullptr, "null"},
        {"data/creditData/discountRate", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.creditData: AssistantOrderCreditData.discountRate: missing", nullptr},
        // Cashier discounts.
        {"data/cashierDiscountOrder/discountType", kRemove, nullptr, "null"},
        {"data/cashierDiscountOrder/reason", kRemove, nullptr, "null"},
        {"data/cashierDiscountJoinOrder/color", kRemove, nullptr, "null"},
        {"data/cashierDiscountJoinOrder/reason", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.cashierDiscountJoinOrder: AssistantOrderCashierDiscountJoinOrder.reason: missing", nullptr},
        {"data/cashierDiscountGoods/0/goodsDiscountPrice", kRemove,
         "OrderConfirmInterface.data: OrderConfirmModel.cashierDiscountGoods: [0]: AssistantOrderCashierDiscountGoods.goodsDiscountPrice: missing", nullptr},
        // A required block at the root.
        {"data/serviceGoodsList", kRemove, "OrderConfirmInterface.data: OrderConfirmModel.serviceGoodsList: missing", nullptr},
        {"data/reverseAfterOrderId", "null", "OrderConfirmInterface.data: OrderConfirmModel.reverseAfterOrderId: expected int, found null", nullptr},
    });
}

// A large sale must be read whole: the checks are success and the count, with no limit on time.
TEST(OrderConfirmInterface, reads_a_thousand_goods_lines) {
    Json golden = test::loadFixture("OrderConfirmInterface");
    // A reference into golden, not a copy, so refilling the array changes the answer that is
    // parsed below.
    Json::Array& goods = golden.find(u"data")->find(u"goods")->toArray();
    // Copied out before the array is refilled, because a reference to its first element would not
    // outlive the assign.
    const Json line = goods.front();
    goods.assign(1000, line);
    auto r = OrderConfirmInterface::fromJson(golden);
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // All lines are equal, so only their number is checked; a reader that stopped early or merged
    // duplicates would fall short of 1000.
    EXPECT_EQ(r->data->goods.size(), 1000);
}
