// Member-coupon and points-mall redemption details, and the points-mall confirmation.
#include "model_fixtures.h"
#include "pages/checkstand/models/redemption_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks the details shown for a redemption and the small record made from a chosen option value.
// Golden JSON supplies the complete records, the tables edit one path at a time, and the
// confirmation test takes its input from a detail that was read. The last test fixes the values of
// records made in code, whose placeholder ids are not the same at every level.
TEST(RedemptionModels, golden_details_round_trip) {
    test::expectRoundTrip("AssistantMemberCouponVerifyDetailResp", readWrite<AssistantMemberCouponVerifyDetailResp>);
    test::expectRoundTrip("CreditShopVerifyDetailResp", readWrite<CreditShopVerifyDetailResp>);
}

// Limits of an option group may be missing or null and are written as null, while a value's thumb
// and the member's nickname must be present.
TEST(CreditShopVerifyDetailResp, edge_cases) {
    // Stock is an integer in these records, for the goods and for an option value alike: 2.5 is
    // written as 2.
    test::expectEdgeCases("CreditShopVerifyDetailResp", readWrite<CreditShopVerifyDetailResp>, {
        {"goods/attributeList", kRemove, "CreditShopVerifyDetailResp.goods: CreditShopVerifyDetailGoods.attributeList: missing",
         nullptr},
        {"goods/attributeList/1/ingredientMax", kRemove, nullptr, "null"},
        {"goods/attributeList/1/noShowPrice", "null", nullptr, "null"},
        {"goods/stock", "2.5", nullptr, "2"},
        {"goods/attributeList/0/values/1/stock", "2.5", nullptr, "2"},
        {"payCredit", "500.0", nullptr, "500"},
        {"goods/attributeList/0/values/0", "711",
         "CreditShopVerifyDetailResp.goods: CreditShopVerifyDetailGoods.attributeList: [0]: "
         "CreditShopVerifyDetailGoodsExtraList.values: [0]: CreditShopVerifyDetailGoodsExtraStruct: expected Map, found int",
         nullptr},
        {"goods/attributeList/0/values/0/thumb", kRemove,
         "CreditShopVerifyDetailResp.goods: CreditShopVerifyDetailGoods.attributeList: [0]: "
         "CreditShopVerifyDetailGoodsExtraList.values: [0]: CreditShopVerifyDetailGoodsExtraStruct.thumb: missing",
         nullptr},
        {"memberNickname", kRemove, "CreditShopVerifyDetailResp.memberNickname: missing", nullptr},
        {"payTime", "null", "CreditShopVerifyDetailResp.payTime: expected String, found null", nullptr},
    });
}

// The id has to be a JSON integer; the same digits in a string are refused.
TEST(AssistantMemberCouponVerifyDetailResp, edge_cases) {
    test::expectEdgeCases("AssistantMemberCouponVerifyDetailResp", readWrite<AssistantMemberCouponVerifyDetailResp>, {
        {"couponNum", "3.0", nullptr, "3"},
        {"memberMobile", kRemove, "AssistantMemberCouponVerifyDetailResp.memberMobile: missing", nullptr},
        {"id", R"("66001")", "AssistantMemberCouponVerifyDetailResp.id: expected int, found String", nullptr},
    });
}

TEST(CreditShopConfirmVerifyGoodsExtra, is_made_from_a_chosen_value) {
    auto detail = CreditShopVerifyDetailResp::fromJson(test::loadFixture("CreditShopVerifyDetailResp"));
    ASSERT_TRUE(detail);
    // Takes the second value of the second group, both counted from 0, which is 722 in the golden
    // detail.
    const CreditShopConfirmVerifyGoodsExtra chosen(detail->goods.attributeList.at(1).values.at(1));
    // Only id, name and an amount of 1 go into the confirmation; the value's stock and thumb are
    // left out.
    EXPECT_EQ(test::written(chosen.toJson()), R"({"id":722,"name":"半糖","num":1})");
}

TEST(RedemptionModels, the_empty_records) {
    EXPECT_EQ(test::written(AssistantMemberCouponVerifyDetailResp().toJson()),
              R"({"couponName":"","couponNum":0,"id":0,"memberId":0,"memberMobile":"","verifyCode":""})");
    const CreditShopVerifyDetailResp empty;
    // In empty goods id and specId are -1, but stock is 0 and the texts are empty.
    EXPECT_EQ(test::written(empty.goods.toJson()),
              R"({"attributeList":[],"id":-1,"name":"","specId":-1,"specName":"","stock":0,"thumb":""})");
    // The detail's own id starts at 0, unlike the -1 of the goods inside it.
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.payCredit, 0);
}
