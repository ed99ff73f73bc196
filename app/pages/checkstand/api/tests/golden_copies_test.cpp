// Copies of every record are made by writing it as JSON text and reading it
// back: for each golden record the text writer gives the bytes of the value
// writer, and the copy equals the original, client-side state included.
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

// T needs a static fromJson that gives a result with an error and a toJson. A failed ASSERT
// returns from this helper alone, so the loop in the calling test still goes on to the next
// record.
template <typename T>
void expectExactCopy(const char* fixture) {
    // The same lines run for many types, so the trace puts the fixture name into each failure
    // message from here on.
    SCOPED_TRACE(fixture);
    auto model = T::fromJson(kelo::test::loadFixture(fixture));
    ASSERT_TRUE(model) << model.error().message.toStdString();
    // The text is taken once and serves twice: against the value writer's bytes, then against the
    // text of the copy. An error in the direct writer therefore shows up separately from an error
    // in reading back.
    const QByteArray text = kelo::json::toText(*model);
    EXPECT_EQ(text, kelo::Json::write(model->toJson()));
    auto copy = kelo::json::copy(*model);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    // Comparing text needs no equality operator on T, and it also catches a changed key order or
    // number form.
    EXPECT_EQ(kelo::json::toText(*copy), text);
}

TEST(GoldenCopies, every_record_copies_exactly) {
    // Each entry pairs a fixture name with the instantiation for its type. All instantiations have
    // the same signature, so records of different types fit in one array. A new record needs one
    // more line here, with the name and the type matching.
    const struct {
        const char* fixture;
        void (*check)(const char*);
    } records[] = {
        {"GoodsCartStruct", &expectExactCopy<kelo::GoodsCartStruct>},
        {"GoodsDetailModel", &expectExactCopy<kelo::GoodsDetailModel>},
        {"GoodsDetailSpecData", &expectExactCopy<kelo::GoodsDetailSpecData>},
        {"GoodsExtraList", &expectExactCopy<kelo::GoodsExtraList>},
        {"MutualRules", &expectExactCopy<kelo::MutualRules>},
        {"GoodsListStruct", &expectExactCopy<kelo::GoodsListStruct>},
        {"CartgoodsCheckModel", &expectExactCopy<kelo::CartgoodsCheckModel>},
        {"CartListModel", &expectExactCopy<kelo::CartListModel>},
        {"CashDiscountModel", &expectExactCopy<kelo::CashDiscountModel>},
        {"AssistantCashierDiscountJoinGoods", &expectExactCopy<kelo::AssistantCashierDiscountJoinGoods>},
        {"SetMealSelectedInfo", &expectExactCopy<kelo::SetMealSelectedInfo>},
        {"TiktokVerifyGoodsLsModel", &expectExactCopy<kelo::TiktokVerifyGoodsLsModel>},
        {"MeituanVerifyPrepareResp", &expectExactCopy<kelo::MeituanVerifyPrepareResp>},
        {"AssistantMemberCouponVerifyDetailResp", &expectExactCopy<kelo::AssistantMemberCouponVerifyDetailResp>},
        {"CreditShopVerifyDetailResp", &expectExactCopy<kelo::CreditShopVerifyDetailResp>},
        {"GoodsTemporaryListStruct", &expectExactCopy<kelo::GoodsTemporaryListStruct>},
        {"GetStoreMustPlanResp", &expectExactCopy<kelo::GetStoreMustPlanResp>},
    };
    for (const auto& r : records) r.check(r.fixture);
}

TEST(GoldenCopies, the_menu_copies_without_its_discount_label) {
    // The store's n-th-item label keeps only "label", so the menu cache's
    // copy leaves it out; everything else copies exactly.
    auto answer = kelo::GoodsAndCateInterface::fromJson(kelo::test::loadFixture("GoodsAndCateInterface"));
    // Both the read and its optional data must hold before the next line dereferences them; a
    // failed ASSERT leaves the test here.
    ASSERT_TRUE(answer && answer->data);
    // The menu is a separate value, so clearing its label below does not alter the answer it came
    // from.
    kelo::GoodsAndCateModel menu = *answer->data;
    // The label is still set at this point, so the order matters: this expected failure has to
    // come before the reset. It shows that the label is what stands in the way of the copy that
    // succeeds below.
    EXPECT_FALSE(kelo::json::copy(menu)) << "the label alone does not read back";
    menu.ndiscountInfo.reset();
    auto copy = kelo::json::copy(menu);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    // The right side is written from the menu after the reset, so the comparison covers all that
    // the copy is expected to carry.
    EXPECT_EQ(kelo::json::toText(*copy), kelo::Json::write(menu.toJson()));
}

}  // namespace
