// The demo store's customer 360 through the app's own member API: each demo
// member's lifecycle stage and tags, the brand's rules, the smart coupon of
// 1001 sent once (a second send is refused and the preview then recommends
// nothing), and a service remark added, listed in the analysis and deleted.
#include "demo_area_test_support.h"
#include "pages/customer/apis/customer_api.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Checks CustomerApi by making a change in one call and looking for it in another: a sent coupon
// in a new preview, a remark in the list and in the member's detail. The fixture adds nothing to
// its base, which builds a new store for each test, so no test sees another's coupon or remark.
// Within a test the calls depend on each other, as the action code and the remark's id come from
// earlier answers.
class DemoCustomer360Test : public test::DemoAreaTest {};

TEST_F(DemoCustomer360Test, each_member_has_its_stage_tags_and_rules) {
    const CustomerApi api;
    // Member id and expected lifeCycle. The six members cover stages 1 to 6 once each, so one
    // fixed answer for all could not pass.
    const std::pair<qint64, qint64> stages[] = {{1001, 3}, {1002, 1}, {1003, 6}, {1004, 4}, {1005, 2}, {1006, 5}};
    for (const auto& [id, stage] : stages) {
        auto detail = await(api.customerOperationDetailGet(id, 1));
        ASSERT_TRUE(detail && detail->code == 0 && detail->data) << id;
        EXPECT_EQ(detail->data->lifeCycle, stage) << id;
        EXPECT_TRUE(detail->data->operationReady);
        EXPECT_FALSE(detail->data->lifecycleLogs.isEmpty());
        auto tags = await(api.memberTagDetailGet(id));
        ASSERT_TRUE(tags && tags->code == 0 && tags->data) << id;
        EXPECT_FALSE(tags->data->behaviorDiyLacels.isEmpty());
    }
    // An unknown member still gets a readable answer; the refusal is in its code.
    auto unknown = await(api.customerOperationDetailGet(99, 1));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->code, CustomerApi::kMemberNotFoundCode);
    auto behaviour = await(api.customerBehaviorRuleGet());
    ASSERT_TRUE(behaviour && behaviour->data);
    EXPECT_EQ(behaviour->data->lifeCycleLoss, 60);
    auto segmentation = await(api.customerSegmentationRuleGet());
    ASSERT_TRUE(segmentation && segmentation->data);
    EXPECT_EQ(segmentation->data->frequencyDays.days, 30);
    auto nickname = await(api.customerDefaultNicknameGet());
    ASSERT_TRUE(nickname && nickname->data);
    EXPECT_EQ(*nickname->data, u"奶茶小主"_s);
}

TEST_F(DemoCustomer360Test, the_smart_coupon_is_sent_once) {
    const CustomerApi api;
    auto preview = await(api.customerOperationCouponPreviewGet(1001));
    ASSERT_TRUE(preview && preview->data && preview->data->coupon);
    EXPECT_TRUE(preview->data->hasRecommendation);
    // The send needs the code the preview gave. It is kept for the second send too, so that the
    // refusal is of the very same coupon.
    const QString code = preview->data->coupon->actionCode;
    // Having nothing to recommend is an ordinary answer with data, told by the flag alone.
    auto none = await(api.customerOperationCouponPreviewGet(1002));
    ASSERT_TRUE(none && none->data);
    EXPECT_FALSE(none->data->hasRecommendation);
    auto sent = await(api.customerOperationCouponSend(1001, code));
    ASSERT_TRUE(sent && sent->code == 0 && sent->data);
    EXPECT_TRUE(sent->data->ok);
    auto again = await(api.customerOperationCouponSend(1001, code));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, 100001);
    auto after = await(api.customerOperationCouponPreviewGet(1001));
    ASSERT_TRUE(after && after->data);
    EXPECT_FALSE(after->data->hasRecommendation);
}

TEST_F(DemoCustomer360Test, a_remark_is_kept_listed_and_deleted) {
    const CustomerApi api;
    // The spaces around the text are there on purpose: the remark must come back trimmed.
    auto added = await(api.customerOperationRemarkAdd(1002, u"  喜欢少冰  "_s));
    ASSERT_TRUE(added && added->code == 0 && added->data);
    EXPECT_EQ(added->data->remark.remark, u"喜欢少冰"_s);
    auto list = await(api.customerOperationRemarkListGet(1002, 1));
    ASSERT_TRUE(list && list->data);
    // A count of 1 also shows that the seed gives 1002 no remarks, which the final count of 0
    // relies on.
    ASSERT_EQ(list->data->count, 1);
    auto detail = await(api.customerOperationDetailGet(1002, 1));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_TRUE(detail->data->hasRemark);
    ASSERT_TRUE(detail->data->latestRemark);
    EXPECT_EQ(detail->data->latestRemark->remark, u"喜欢少冰"_s);
    auto removed = await(api.customerOperationRemarkDelete(added->data->remark.id));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->code, 0);
    auto empty = await(api.customerOperationRemarkListGet(1002, 1));
    ASSERT_TRUE(empty && empty->data);
    EXPECT_EQ(empty->data->count, 0);
}

}  // namespace
