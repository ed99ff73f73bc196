// The prepared Douyin and Meituan coupons.
#include "model_fixtures.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks that the coupons of both platforms are written back as they were read, and which values
// stand in for missing fields. The two records differ here, so a default proven for one must not
// be assumed for the other: a missing usedCouponNum stays null for Tiktok and becomes 0 for
// Meituan. Fields without a default fail the read with the type and field named.
TEST(GroupBuyCouponModels, golden_coupons_round_trip) {
    test::expectRoundTrip("TiktokVerifyGoodsLsModel", readWrite<TiktokVerifyGoodsLsModel>);
    test::expectRoundTrip("MeituanVerifyPrepareResp", readWrite<MeituanVerifyPrepareResp>);
    // A coupon made in code leaves the used count unset; only reading makes it 0.
    EXPECT_TRUE(MeituanVerifyPrepareResp().toJson()[u"usedCouponNum"].isNull());
    EXPECT_TRUE(TiktokVerifyGoodsLsModel().toJson()[u"usedCouponNum"].isNull());
}

// Missing amounts become 0.0 and missing ids an empty string, but the token and the codes needed
// for verifying have no fallback.
TEST(TiktokVerifyGoodsLsModel, edge_cases) {
    // The certificateId row uses the largest signed 64-bit integer. Read through a double it would
    // be rounded up to 9223372036854775808, so this fails if the id loses its integer path.
    test::expectEdgeCases("TiktokVerifyGoodsLsModel", readWrite<TiktokVerifyGoodsLsModel>, {
        {"originalAmount", kRemove, nullptr, "0.0"},
        {"payAmount", "null", nullptr, "0.0"},
        {"productId", kRemove, nullptr, R"("")"},
        {"orderId", kRemove, nullptr, R"("")"},
        {"couponType", kRemove, nullptr, "0"},
        {"usedCouponNum", kRemove, nullptr, "null"},
        {"couponNo", kRemove, nullptr, "null"},
        {"goodsMap", kRemove, nullptr, "null"},
        {"goodsIds", kRemove, nullptr, "null"},
        {"couponNum", "3.0", nullptr, "3"},
        {"certificateId", "9223372036854775807", nullptr, "9223372036854775807"},
        {"verifyToken", kRemove, "TiktokVerifyGoodsLsModel.verifyToken: missing", nullptr},
        {"encryptedCode", kRemove, "TiktokVerifyGoodsLsModel.encryptedCode: missing", nullptr},
        {"encryptedCode", R"("ENC-001")",
         "TiktokVerifyGoodsLsModel.encryptedCode: expected List, found String", nullptr},
        {"goodsMap/1/skuId", kRemove,
         "TiktokVerifyGoodsLsModel.goodsMap: [1]: SaleDouyinVerifyCertificatePrepareItem.skuId: missing", nullptr},
        {"goodsMap/0", R"("ENC-001")",
         "TiktokVerifyGoodsLsModel.goodsMap: [0]: SaleDouyinVerifyCertificatePrepareItem: expected Map, found String",
         nullptr},
    });
}

// A missing goodsId becomes [], a missing couponCode null. The title has to be a string, so null
// is refused there.
TEST(MeituanVerifyPrepareResp, edge_cases) {
    test::expectEdgeCases("MeituanVerifyPrepareResp", readWrite<MeituanVerifyPrepareResp>, {
        {"goodsId", kRemove, nullptr, "[]"},
        {"usedCouponNum", kRemove, nullptr, "0"},
        {"usedCouponNum", "null", nullptr, "0"},
        {"code", kRemove, nullptr, R"("")"},
        {"couponCode", kRemove, nullptr, "null"},
        {"nominalValue", "20", nullptr, "20.0"},
        {"couponNum", "3.0", nullptr, "3"},
        {"isAllGoods", kRemove, "MeituanVerifyPrepareResp.isAllGoods: missing", nullptr},
        {"title", "null", "MeituanVerifyPrepareResp.title: expected String, found null", nullptr},
        {"couponCode/1", "123", "MeituanVerifyPrepareResp.couponCode: [1]: expected String, found int", nullptr},
    });
}
