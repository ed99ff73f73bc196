// The whole cart (server answer, saved local cart, table cart) and the table's
// cart request.
#include "model_fixtures.h"
#include "pages/checkstand/models/cart_list_model.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Pins how a cart is read from and written to JSON, and how parts of it travel back in the next
// request. The golden record and the empty cart must survive a round trip, and single edits of the
// golden record must either come back as a stated default or fail with an exact key path. The
// tests share no state; the last one reads a cart first and puts its discount records into a
// request, the way later fetches do.
TEST(CartListModel, golden_cart_round_trips) {
    test::expectRoundTrip("CartListModel", readWrite<CartListModel>);
}

TEST(CartListModel, the_empty_cart_round_trips) {
    const Json written = CartListModel::empty().toJson();
    // The literal pins key order and number form along with the values. Doubles keep their ".0",
    // unset blocks are written as null instead of being left out, and discountRights starts at
    // 10.0 while the other amounts start at zero. Changing a default or the order of the writer's
    // keys breaks this line.
    EXPECT_EQ(test::written(written),
              R"({"beforeCashierDiscountOrderPrice":0.0,"cartOrderServiceGoods":null,"cashierDiscountGoods":[],)"
              R"("cashierDiscountOrder":null,"categoryIds":[],"count":0,"discountRights":10.0,"list":[],)"
              R"("ndiscountInfo":{"activityType":0,"additionalRemarks":false,"additionalRemarksContent":"","discount":0.0,)"
              R"("discountPrice":0.0,"goodsNum":0,"isJoin":false,"isSatisfy":false,"label":"","shortNum":0},)"
              R"("oldCashierDiscountJoinGoods":null,"oldCashierDiscountJoinOrder":null,)"
              R"("oldSaleDouyinVerifySelectedCoupon":null,"oldSaleMeituanVerifySelectedCoupon":null,"packPrice":0.0,)"
              R"("pluginFullReduceInfo":null,"preferentialAmount":0.0,"saleDouyinVerifySelectedCoupon":null,)"
              R"("saleMeituanVerifyInfo":null,"totalPrice":0.0,"memberPriceBalancePayType":0,)"
              R"("memberLevelDiscountBalancePayType":0,"hasBalanceEquityDiscount":false,"onPaying":null,"saleId":null})");
    // The way back goes through text, so anything lost in writing or parsing would show up as a
    // difference between the two trees. The ASSERT has to come before the dereference in the
    // comparison.
    auto back = CartListModel::fromJson(*Json::parse(Json::write(written)));
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(back->toJson(), written);
}

TEST(CartListModel, edge_cases) {
    // A row holds a key path, the JSON put there (or kRemove), the expected error and the expected
    // written value, one of the last two being nullptr. Numbers in a path index a list. Defaults
    // differ by field: without its key, categoryIds becomes [] but cashierDiscountGoods becomes
    // null. additionalRemarks is a bool in ndiscountInfo and an int in pluginFullReduceInfo, and
    // neither reader converts the other kind. Errors name each level on the way down, list
    // positions included.
    test::expectEdgeCases("CartListModel", readWrite<CartListModel>, {
        {"categoryIds", kRemove, nullptr, "[]"},
        {"memberPriceBalancePayType", kRemove, nullptr, "0"},
        {"memberLevelDiscountBalancePayType", "null", nullptr, "0"},
        {"hasBalanceEquityDiscount", kRemove, nullptr, "false"},
        {"onPaying", kRemove, nullptr, "null"},
        {"saleId", kRemove, nullptr, "null"},
        {"cartOrderServiceGoods", R"({"serviceType2": {"autoAddOrder": 0, "baseRate": 10, "cashierDiscount": 0,
             "creditDiscount": 0, "goodsType": 0, "id": 3, "name": "服务费", "price": 6.6, "serviceDiscount": 0,
             "serviceLimit": 20, "serviceLimitHas": 0, "total": 1}})",
         nullptr,
         R"({"serviceType0":null,"serviceType1":null,"serviceType2":{"autoAddOrder":0,"baseRate":10,"cashierDiscount":0,)"
         R"("creditDiscount":0,"goodsIds":[],"goodsType":0,"id":3,"name":"服务费","price":6.6,"serviceDiscount":0,)"
         R"("serviceLimit":20.0,"serviceLimitHas":0,"total":1},"serviceType3":null,"serviceType4":null})"},
        {"cartOrderServiceGoods/serviceType3/goodsIds", kRemove, nullptr, "[]"},
        {"cartOrderServiceGoods/serviceType3/goodsIds", "null", nullptr, "[]"},
        {"cartOrderServiceGoods/serviceType2/goodsIds/0", "1001.5", nullptr, "1001"},
        {"cashierDiscountGoods", kRemove, nullptr, "null"},
        {"oldSaleMeituanVerifySelectedCoupon", "null", nullptr, "null"},
        {"list/1/newcomerActivity", kRemove, nullptr,
         R"({"newcomerPrice":0.0,"newcomerUsable":false,"unitNewcomerActivityPrice":null})"},
        {"ndiscountInfo", kRemove, "CartListModel.ndiscountInfo: missing", nullptr},
        {"ndiscountInfo/additionalRemarks", "1",
         "CartListModel.ndiscountInfo: GoodsCartSaleNdiscountInfo.additionalRemarks: expected bool, found int", nullptr},
        {"pluginFullReduceInfo/additionalRemarks", "true",
         "CartListModel.pluginFullReduceInfo: GoodsCartPluginFullReduceResq.additionalRemarks: expected int, found bool",
         nullptr},
        {"cartOrderServiceGoods/serviceType3/goodsType", kRemove,
         "CartListModel.cartOrderServiceGoods: CartOrderServiceGoods.serviceType3: CartOrderServiceType3.goodsType: missing",
         nullptr},
        {"cartOrderServiceGoods/serviceType4/chargingTime", R"("95")",
         "CartListModel.cartOrderServiceGoods: CartOrderServiceGoods.serviceType4: CartOrderServiceType4.chargingTime: "
         "expected int, found String",
         nullptr},
        {"list/0", "[]", "CartListModel.list: [0]: GoodsCartStruct: expected Map, found List", nullptr},
        {"list/0/subCartItem/0/uuid", kRemove,
         "CartListModel.list: [0]: GoodsCartStruct.subCartItem: [0]: GoodsCartStruct.uuid: missing", nullptr},
        {"oldCashierDiscountJoinGoods/0", "null",
         "CartListModel.oldCashierDiscountJoinGoods: [0]: AssistantCashierDiscountJoinGoods: expected Map, found null",
         nullptr},
        {"totalPrice", kRemove, "CartListModel.totalPrice: missing", nullptr},
    });
}

// channel and orderType are written as 2 although the test never sets them. memberId 0 and
// inputDiscount false go out as values, so a zero or false that was set stays distinct from an
// unset field, which is written as null.
TEST(CartListReq, writes_all_ten_keys_nulls_included) {
    CartListReq req;
    req.checkDiscount = true;
    req.deskId = 12;
    req.inputDiscount = false;
    req.memberId = 0;
    EXPECT_EQ(test::written(req.toJson()),
              R"({"cashierDiscountJoinGoods":null,"cashierDiscountJoinOrder":null,"channel":2,"checkDiscount":true,)"
              R"("deskId":12,"inputDiscount":false,"memberId":0,"orderType":2,"saleDouyinVerifySelectedCoupon":null,)"
              R"("saleMeituanVerifySelectedCoupon":null})");
    // Later fetches send back what the last answer held.
    auto cart = CartListModel::fromJson(test::loadFixture("CartListModel"));
    ASSERT_TRUE(cart);
    req.cashierDiscountJoinGoods = cart->oldCashierDiscountJoinGoods;
    req.cashierDiscountJoinOrder = cart->oldCashierDiscountJoinOrder;
    const Json written = req.toJson();
    // Reads inside the two blocks, because the first expectation saw them only as null. The md5
    // comes from the golden cart, which shows that the list went out as whole records.
    EXPECT_EQ(written[u"cashierDiscountJoinGoods"].at(0)[u"md5"].toString(), u"0f9e3c7a1b2d4e5f60718293a4b5c6d7");
    EXPECT_EQ(written[u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt(), 0);
}
