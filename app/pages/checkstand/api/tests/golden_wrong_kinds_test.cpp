// Every key of every golden checkstand record, at any depth, refuses a value
// of the wrong kind: no reader turns a mistyped value into a default, whether
// the key is required, nullable or has a default. The exceptions are the
// lenient newcomer blocks, which take anything, and the raw request map of a
// cart line, whose values are kept as they come.
#include "model_fixtures.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/checkstand/models/goods_option_models.h"
#include "pages/checkstand/models/goods_spec_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/checkstand/models/must_plan_models.h"
#include "pages/checkstand/models/park_record_model.h"
#include "pages/checkstand/models/redemption_models.h"
#include "pages/checkstand/models/set_meal_models.h"

#include <gtest/gtest.h>

namespace {

using kelo::Json;

bool takesAnyValue(const QString& path) {
    return path.split(u'/').contains(u"newcomerActivity") || path.contains(u"reqParams/");
}

TEST(GoldenWrongKinds, every_key_of_every_record_refuses_a_value_of_the_wrong_kind) {
    const struct {
        const char* fixture;
        kelo::test::ModelRead read;
    } records[] = {
        {"GoodsCartStruct", &kelo::test::readError<kelo::GoodsCartStruct>},
        {"GoodsDetailModel", &kelo::test::readError<kelo::GoodsDetailModel>},
        {"GoodsDetailSpecData", &kelo::test::readError<kelo::GoodsDetailSpecData>},
        {"GoodsExtraList", &kelo::test::readError<kelo::GoodsExtraList>},
        {"MutualRules", &kelo::test::readError<kelo::MutualRules>},
        {"GoodsAndCateInterface", &kelo::test::readError<kelo::GoodsAndCateInterface>},
        {"GoodsListStruct", &kelo::test::readError<kelo::GoodsListStruct>},
        {"GoodsDetailBatchModel", &kelo::test::readError<kelo::GoodsDetailBatchModel>},
        {"CartgoodsCheckModel", &kelo::test::readError<kelo::CartgoodsCheckModel>},
        {"CartListModel", &kelo::test::readError<kelo::CartListModel>},
        {"CashDiscountModel", &kelo::test::readError<kelo::CashDiscountModel>},
        {"AssistantCashierDiscountJoinGoods", &kelo::test::readError<kelo::AssistantCashierDiscountJoinGoods>},
        {"SetMealSelectedInfo", &kelo::test::readError<kelo::SetMealSelectedInfo>},
        {"TiktokVerifyGoodsLsModel", &kelo::test::readError<kelo::TiktokVerifyGoodsLsModel>},
        {"MeituanVerifyPrepareResp", &kelo::test::readError<kelo::MeituanVerifyPrepareResp>},
        {"AssistantMemberCouponVerifyDetailResp", &kelo::test::readError<kelo::AssistantMemberCouponVerifyDetailResp>},
        {"CreditShopVerifyDetailResp", &kelo::test::readError<kelo::CreditShopVerifyDetailResp>},
        {"GoodsTemporaryListStruct", &kelo::test::readError<kelo::GoodsTemporaryListStruct>},
        {"GetStoreMustPlanResp", &kelo::test::readError<kelo::GetStoreMustPlanResp>},
    };
    for (const auto& r : records) {
        const Json golden = kelo::test::loadFixture(r.fixture);
        ASSERT_EQ(r.read(golden), QString()) << r.fixture;
        kelo::test::expectWrongKindsRefused(r.fixture, r.read, golden, takesAnyValue);
    }
}

}  // namespace
