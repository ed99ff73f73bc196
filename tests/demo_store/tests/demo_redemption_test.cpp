// The demo store's redemption codes through the app's own checkstand API:
// what each code prepares or loads is read by the app's models, an unknown
// code is refused, and a member coupon or points-mall order redeems once.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "pages/checkstand/api/checkstand_api.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class DemoRedemptionTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = QStringLiteral(KELO_DEMO_SEED_DIR)});
        ASSERT_TRUE(store->install().ok());
    }
    std::unique_ptr<demo::DemoStore> store;
};

TEST_F(DemoRedemptionTest, group_buy_codes_prepare_their_coupons_and_others_are_refused) {
    struct Case {
        const char* what;
        QString key;
        QString code;
        qint64 envelope;
        qint64 couponType;
        qint64 units;
    };
    for (const Case& c : {Case{"the Douyin short link", u"shortUrl"_s, u"https://v.douyin.com/keloDemo1/"_s, 0, 0, 2},
                          Case{"the same coupon typed", u"code"_s, u"DY20241219001"_s, 0, 0, 2},
                          Case{"the Douyin voucher", u"code"_s, u"DY20241219002"_s, 0, 1, 1},
                          Case{"an unknown code", u"code"_s, u"123"_s, 300401, 0, 0}}) {
        auto r = answered(CheckstandApi().tiktokVerifyGoodsLiSearch({{c.key, Json(c.code)}, {u"couponType"_s, Json(0)}}));
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message.toStdString();
        EXPECT_EQ(r->code, c.envelope) << c.what;
        if (c.envelope != 0) continue;
        ASSERT_TRUE(r->data) << c.what;
        EXPECT_EQ(r->data->couponType, c.couponType) << c.what;
        EXPECT_EQ(r->data->couponNum, c.units) << c.what;
    }
    auto combo = answered(CheckstandApi().meituanVerifyGoodsLsSearch(u"MT20241219001"_s));
    ASSERT_TRUE(combo.ok() && combo->code == 0 && combo->data);
    EXPECT_EQ(combo->data->couponType, 1);
    EXPECT_EQ(combo->data->goodsId, (QList<qint64>{1, 3}));
    auto voucher = answered(CheckstandApi().meituanVerifyGoodsLsSearch(u"MT20241219002"_s));
    ASSERT_TRUE(voucher.ok() && voucher->code == 0 && voucher->data);
    EXPECT_EQ(voucher->data->couponType, 2);
    auto refused = answered(CheckstandApi().meituanVerifyGoodsLsSearch(u"HX88990011"_s));
    ASSERT_TRUE(refused.ok());
    EXPECT_NE(refused->code, 0);
}

TEST_F(DemoRedemptionTest, a_member_coupon_and_a_points_mall_order_redeem_once) {
    auto coupon = answered(CheckstandApi().couponVerifyDetailGet(u"88990011"_s));
    ASSERT_TRUE(coupon.ok() && coupon->code == 0 && coupon->data) << (coupon ? coupon->msg.toStdString() : "");
    EXPECT_EQ(coupon->data->id, 7001);
    auto first = answered(CheckstandApi().couponConfirmVerify({{u"id"_s, Json(7001)}}));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->code, 0);
    auto again = answered(CheckstandApi().couponConfirmVerify({{u"id"_s, Json(7001)}}));
    EXPECT_NE(again->code, 0) << "a coupon redeems once";
    EXPECT_NE(answered(CheckstandApi().couponVerifyDetailGet(u"88990011"_s))->code, 0) << "and is then no longer found";

    auto order = answered(CheckstandApi().verifyDetailGet(u"0012345678"_s));
    ASSERT_TRUE(order.ok() && order->code == 0 && order->data) << (order ? order->msg.toStdString() : "");
    ASSERT_EQ(order->data->goods.attributeList.size(), 2);
    const auto body = [](Json attrs) {
        return Json::Object{{u"creditShopOrderId"_s, Json(9001)},
                            {u"goods"_s, Json::array({Json::object({{"attrStruct", std::move(attrs)}, {"goodsId", 1},
                                                                     {"goodsType", 0}, {"num", 1}, {"specId", 1}})})}};
    };
    const Json oneGroup = Json::array({Json::object({{"id", 12}, {"name", "半糖"}, {"num", 1}})});
    EXPECT_NE(answered(CheckstandApi().confirmMallVerify(body(oneGroup)))->code, 0) << "a group without a value is refused";
    const Json both = Json::array({Json::object({{"id", 12}, {"name", "半糖"}, {"num", 1}}),
                                   Json::object({{"id", 23}, {"name", "少冰"}, {"num", 1}})});
    EXPECT_EQ(answered(CheckstandApi().confirmMallVerify(body(both)))->code, 0);
    EXPECT_NE(answered(CheckstandApi().confirmMallVerify(body(both)))->code, 0) << "an order redeems once";
    auto soldOut = answered(CheckstandApi().verifyDetailGet(u"0087654321"_s));
    ASSERT_TRUE(soldOut.ok() && soldOut->data);
    EXPECT_EQ(soldOut->data->goods.stock, 0);
}

}  // namespace
