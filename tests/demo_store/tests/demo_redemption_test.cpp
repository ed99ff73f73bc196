// The demo store's redemption codes through the app's own checkstand API:
// what each code prepares or loads is read by the app's models, an unknown
// code is refused, and a member coupon or points-mall order redeems once.
#include "api_test_support.h"
#include "demo_cart_line.h"
#include "demo_store/demo_store.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/settlement/apis/settlement_api.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// The tests share no state: gtest builds a new fixture for each one, and SetUp gives it a newly
// installed store. They count on that, since both group-buy tests look up MT20241219001 and expect
// it unredeemed at first.
class DemoRedemptionTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a store
        // that did not install.
        ASSERT_TRUE(store->install().ok());
    }
    // `num` pearl milk teas (goods 1, 12.00) in the counter cart, one line.
    void addTeas(qint64 num) {
        const Json::Object line = demo_test::teaCartLine(num);
        auto added = answered(CheckstandApi().goodsAddToCart(line));
        // ASSERT returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(added.ok() && added->code == 0);
    }
    // The cart checked out with the coupons of `req`, the rest paid in cash; the envelope code.
    qint64 payInCash(const OrderConfirmReq& req) {
        // Pricing comes first because the submit must carry the exact amount due: cash equals the
        // confirmed payPrice, with change 0. The checks are EXPECT because ASSERT cannot be used
        // in a function that returns a value. The result -1 means no usable answer and matches
        // neither 0 nor 300402, so a caller's comparison fails.
        auto priced = answered(SettlementApi().orderConfirmV2(req));
        EXPECT_TRUE(priced.ok() && priced->code == 0 && priced->data);
        if (!priced.ok() || !priced->data) return -1;
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
        body.cash = true;
        body.cashPrice = priced->data->price.payPrice;
        body.giveChangePrice = 0.0;
        auto paid = answered(SettlementApi().orderSubmitV2(body));
        // Only the arrival of an answer is checked here; its code goes back to the caller, which
        // may be expecting a refusal.
        EXPECT_TRUE(paid.ok());
        return paid.ok() ? paid->code : -1;
    }
    static AssistantSaleMeituanVerifyReqSelectedCouponInfo meituanUnit() {
        AssistantSaleMeituanVerifyReqSelectedCouponInfo c;
        c.code = u"MT20241219001"_s;
        c.md5 = u"md5-tea"_s;
        c.meituanCouponId = 6101;
        c.title = u"美团招牌奶茶套餐"_s;
        return c;
    }
    static TiktokVerifySelectedCoupon douyinUnit() {
        TiktokVerifySelectedCoupon c;
        c.md5 = u"md5-tea"_s;
        c.skuId = u"dy-sku-1"_s;
        c.title = u"抖音双人奶茶套餐"_s;
        c.verifyToken = u"dy-vt-1001"_s;
        c.encryptedCode = u"dy-enc-1001"_s;
        // The certificate identifies which unit of the Douyin code is spent. The Meituan unit
        // above has no such field, so the same one can be sent once for each unit its code has.
        c.certificateId = 8101;
        c.isOld = 0;
        return c;
    }
    // As a member of the derived class, the store is destroyed before the base fixture's members,
    // the backend it was built on among them.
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
    // Each request sends couponType 0, yet the voucher answers 1, so the type has to come from the
    // code and not from the request.
    for (const Case& c : {Case{"the Douyin short link", u"shortUrl"_s, u"https://v.douyin.com/keloDemo1/"_s, 0, 0, 2},
                          Case{"the same coupon typed", u"code"_s, u"DY20241219001"_s, 0, 0, 2},
                          Case{"the Douyin voucher", u"code"_s, u"DY20241219002"_s, 0, 1, 1},
                          Case{"an unknown code", u"code"_s, u"123"_s, 300401, 0, 0}}) {
        auto r = answered(CheckstandApi().tiktokVerifyGoodsLiSearch({{c.key, Json(c.code)}, {u"couponType"_s, Json(0)}}));
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message.toStdString();
        EXPECT_EQ(r->code, c.envelope) << c.what;
        // A refused code carries no coupon to read, so the zeros for type and units in its row are
        // never compared.
        if (c.envelope != 0) continue;
        ASSERT_TRUE(r->data) << c.what;
        EXPECT_EQ(r->data->couponType, c.couponType) << c.what;
        EXPECT_EQ(r->data->couponNum, c.units) << c.what;
    }
    auto combo = answered(CheckstandApi().meituanVerifyGoodsLsSearch(u"MT20241219001"_s));
    ASSERT_TRUE(combo.ok() && combo->code == 0 && combo->data);
    // The two platforms number their kinds differently: a combo is 1 and a voucher 2 here, against
    // 0 and 1 for Douyin above.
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
    // The lookup takes the printed code, but redeeming takes the id it returned. That this
    // succeeds also shows that looking a coupon up does not use it.
    auto first = answered(CheckstandApi().couponConfirmVerify({{u"id"_s, Json(7001)}}));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->code, 0);
    auto again = answered(CheckstandApi().couponConfirmVerify({{u"id"_s, Json(7001)}}));
    EXPECT_NE(again->code, 0) << "a coupon redeems once";
    EXPECT_NE(answered(CheckstandApi().couponVerifyDetailGet(u"88990011"_s))->code, 0) << "and is then no longer found";

    auto order = answered(CheckstandApi().verifyDetailGet(u"0012345678"_s));
    ASSERT_TRUE(order.ok() && order->code == 0 && order->data) << (order ? order->msg.toStdString() : "");
    ASSERT_EQ(order->data->goods.attributeList.size(), 2);
    // The attributes are taken by value, so each call builds its own body and `both` can be sent
    // twice unchanged.
    const auto body = [](Json attrs) {
        return Json::Object{{u"creditShopOrderId"_s, Json(9001)},
                            {u"goods"_s, Json::array({Json::object({{"attrStruct", std::move(attrs)}, {"goodsId", 1},
                                                                     {"goodsType", 0}, {"num", 1}, {"specId", 1}})})}};
    };
    // The order has two attribute groups and this gives a value for one. It has to run before the
    // valid body, whose success then also shows that a refused attempt leaves the order
    // redeemable.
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

// A group-buy code that a paid sale redeemed is prepared again with the
// units it has left, and once every unit is redeemed it reads as used: the
// Meituan combo's two units one by one, the Douyin combo's certificate of
// the tea (its other, of goods 2, stays to be redeemed).
TEST_F(DemoRedemptionTest, a_group_buy_code_redeemed_by_a_paid_sale_keeps_only_its_units_left) {
    ASSERT_NO_FATAL_FAILURE(addTeas(1));
    OrderConfirmReq req = OrderConfirmReq::initial();
    // The same request serves three sales: the units left go from 2 to 1 to 0, and the third sale
    // finds none.
    req.saleMeituanVerifySelectedCoupon = QList{meituanUnit()};
    ASSERT_EQ(payInCash(req), 0);
    auto meituan = answered(CheckstandApi().meituanVerifyGoodsLsSearch(u"MT20241219001"_s));
    ASSERT_TRUE(meituan.ok() && meituan->code == 0 && meituan->data);
    EXPECT_EQ(meituan->data->couponNum, 1) << "one of its two units left";

    ASSERT_NO_FATAL_FAILURE(addTeas(1));
    ASSERT_EQ(payInCash(req), 0);
    meituan = answered(CheckstandApi().meituanVerifyGoodsLsSearch(u"MT20241219001"_s));
    ASSERT_TRUE(meituan.ok());
    EXPECT_NE(meituan->code, 0) << "both units redeemed: the code is used";
    EXPECT_EQ(meituan->msg, u"券码无效或已核销"_s);
    // A sale that still holds a unit (scanned before, or at another terminal) is refused at its payment.
    ASSERT_NO_FATAL_FAILURE(addTeas(1));
    // payInCash still expects the pricing to succeed, so the refusal must come from the submit.
    EXPECT_EQ(payInCash(req), 300402) << "a unit redeems once";
    // The next sale pays whatever the confirm prices, so it does not depend on how many teas the
    // refused sale left in the cart.
    ASSERT_NO_FATAL_FAILURE(addTeas(1));

    OrderConfirmReq douyinReq = OrderConfirmReq::initial();
    douyinReq.saleDouyinVerifySelectedCoupon = QList{douyinUnit()};
    ASSERT_EQ(payInCash(douyinReq), 0);
    // Both ways of entering the coupon must show the same remainder: certificate 8101 is spent,
    // leaving 8102 with its own encrypted code.
    for (const auto& [key, code] : {std::pair{u"code"_s, u"DY20241219001"_s}, std::pair{u"shortUrl"_s, u"https://v.douyin.com/keloDemo1/"_s}}) {
        SCOPED_TRACE(code.toStdString());
        auto douyin = answered(CheckstandApi().tiktokVerifyGoodsLiSearch({{key, Json(code)}, {u"couponType"_s, Json(0)}}));
        ASSERT_TRUE(douyin.ok() && douyin->code == 0 && douyin->data);
        EXPECT_EQ(douyin->data->couponNum, 1);
        ASSERT_TRUE(douyin->data->goodsMap && douyin->data->goodsMap->size() == 1);
        EXPECT_EQ(douyin->data->goodsMap->front().certificateId, 8102);
        EXPECT_EQ(douyin->data->encryptedCode, QList<QString>{u"dy-enc-1002"_s});
    }
    ASSERT_NO_FATAL_FAILURE(addTeas(1));
    // The code still has a unit, but this request names the spent certificate 8101, so it is
    // refused rather than moved on to 8102.
    EXPECT_EQ(payInCash(douyinReq), 300402) << "its certificate redeems once";
}

}  // namespace
