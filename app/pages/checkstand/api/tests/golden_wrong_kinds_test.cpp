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

// Reads the record; the error, or an empty text when it reads.
using CheckstandRead = QString (*)(const Json&);
template <typename T>
QString checkstandRead(const Json& json) {
    auto r = T::fromJson(json);
    return r ? QString() : r.error().message;
}

bool takesAnyValue(const QString& path) {
    return path.split(u'/').contains(u"newcomerActivity") || path.contains(u"reqParams/");
}

// Puts a value of another kind at every path below `node` of `golden` in
// turn (null, whose kind the record does not show, is left alone) and
// expects each read to fail.
void expectEveryWrongKindRefused(const char* fixture, CheckstandRead read, const Json& golden, const Json& node,
                                 const QString& at) {
    const auto visit = [&](const QString& path, const Json& child) {
        std::optional<Json> wrong;
        if (child.isString())
            wrong = Json(12);
        else if (!child.isNull())
            wrong = Json(QStringLiteral("1"));
        if (wrong && !takesAnyValue(path)) {
            const QString error = read(kelo::test::edited(golden, path, wrong));
            EXPECT_FALSE(error.isEmpty()) << fixture << " " << path.toStdString() << " = " << kelo::test::written(*wrong);
        }
        expectEveryWrongKindRefused(fixture, read, golden, child, path);
    };
    const QString prefix = at.isEmpty() ? at : at + u'/';
    if (node.isObject())
        for (const auto& [key, child] : node.toObject()) visit(prefix + key, child);
    else if (node.isArray())
        for (size_t i = 0; i < node.toArray().size(); ++i) visit(prefix + QString::number(i), node.toArray()[i]);
}

TEST(GoldenWrongKinds, every_key_of_every_record_refuses_a_value_of_the_wrong_kind) {
    const struct {
        const char* fixture;
        CheckstandRead read;
    } records[] = {
        {"GoodsCartStruct", &checkstandRead<kelo::GoodsCartStruct>},
        {"GoodsDetailModel", &checkstandRead<kelo::GoodsDetailModel>},
        {"GoodsDetailSpecData", &checkstandRead<kelo::GoodsDetailSpecData>},
        {"GoodsExtraList", &checkstandRead<kelo::GoodsExtraList>},
        {"MutualRules", &checkstandRead<kelo::MutualRules>},
        {"GoodsAndCateInterface", &checkstandRead<kelo::GoodsAndCateInterface>},
        {"GoodsListStruct", &checkstandRead<kelo::GoodsListStruct>},
        {"GoodsDetailBatchModel", &checkstandRead<kelo::GoodsDetailBatchModel>},
        {"CartgoodsCheckModel", &checkstandRead<kelo::CartgoodsCheckModel>},
        {"CartListModel", &checkstandRead<kelo::CartListModel>},
        {"CashDiscountModel", &checkstandRead<kelo::CashDiscountModel>},
        {"AssistantCashierDiscountJoinGoods", &checkstandRead<kelo::AssistantCashierDiscountJoinGoods>},
        {"SetMealSelectedInfo", &checkstandRead<kelo::SetMealSelectedInfo>},
        {"TiktokVerifyGoodsLsModel", &checkstandRead<kelo::TiktokVerifyGoodsLsModel>},
        {"MeituanVerifyPrepareResp", &checkstandRead<kelo::MeituanVerifyPrepareResp>},
        {"AssistantMemberCouponVerifyDetailResp", &checkstandRead<kelo::AssistantMemberCouponVerifyDetailResp>},
        {"CreditShopVerifyDetailResp", &checkstandRead<kelo::CreditShopVerifyDetailResp>},
        {"GoodsTemporaryListStruct", &checkstandRead<kelo::GoodsTemporaryListStruct>},
        {"GetStoreMustPlanResp", &checkstandRead<kelo::GetStoreMustPlanResp>},
    };
    for (const auto& r : records) {
        const Json golden = kelo::test::loadFixture(r.fixture);
        ASSERT_EQ(r.read(golden), QString()) << r.fixture;
        expectEveryWrongKindRefused(r.fixture, r.read, golden, golden, {});
    }
}

}  // namespace
