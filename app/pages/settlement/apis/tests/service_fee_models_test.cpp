// Service fees in both directions and the charging rules' conversion.
#include "model_fixtures.h"
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/apis/service_fee_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks how service fees are read and written in the answer form and in the stricter request
// form, and how a charging rule converts to the desk's rule and back. Golden fixtures supply the
// data: they must survive a round trip, then single edits to them show which keys are required and
// what replaces a missing one. The conversion test starts from the same answer fixture.
TEST(ServiceFeeModels, golden_fee_sets_round_trip) {
    test::expectRoundTrip("AssistantConfirmOrderServiceFeeNew", readWrite<AssistantConfirmOrderServiceFeeNew>);
    test::expectRoundTrip("AppConfirmOrderServiceGoods", readWrite<AppConfirmOrderServiceGoods>);
}

TEST(AppConfirmOrderServiceGoods, edge_cases) {
    // Each row names a path, the new text or kRemove, and then either the expected error or the
    // value written back at that path. "invalid" may be missing in kinds 0 to 2 but is demanded in
    // kinds 3 and 4. A missing goods list becomes [], and a chargingTime of 95.9 is cut to 95, not
    // rounded. Errors name each level passed, with the list index, down to the key.
    test::expectEdgeCases("AppConfirmOrderServiceGoods", readWrite<AppConfirmOrderServiceGoods>, {
        {"serviceType3/invalid", kRemove, "AppConfirmOrderServiceGoods.serviceType3: AppConfirmOrderServiceType3.invalid: missing", nullptr},
        {"serviceType4/invalid", "null", "AppConfirmOrderServiceGoods.serviceType4: AppConfirmOrderServiceType4.invalid: expected bool, found null", nullptr},
        {"serviceType0/invalid", kRemove, nullptr, "null"},
        {"serviceType1/invalid", kRemove, nullptr, "null"},
        {"serviceType2/invalid", kRemove, nullptr, "null"},
        {"serviceType2/goodsIds", kRemove, nullptr, "[]"},
        {"serviceType3/goodsIds", kRemove, nullptr, "[]"},
        {"serviceType2/price", "12", nullptr, "12.0"},
        {"serviceType4/chargingTime", "95.9", nullptr, "95"},
        {"serviceType4/chargingRule/0/ladderRule/1/unitTime", kRemove,
         "AppConfirmOrderServiceGoods.serviceType4: AppConfirmOrderServiceType4.chargingRule: [0]: "
         "AppConfirmOrderServiceChargingRule.ladderRule: [1]: AppConfirmOrderServiceLadderRule.unitTime: missing", nullptr},
        {"serviceType0", "null", nullptr, "null"},
        {"serviceType1", kRemove, nullptr, "null"},
    });
}

TEST(AssistantConfirmOrderServiceFeeNew, edge_cases) {
    // The same removal of serviceType2/goodsIds that reads as [] in the answer form is an error
    // here. Fractions are cut in this form too: a baseRate of 10.7 is written as 10.
    test::expectEdgeCases("AssistantConfirmOrderServiceFeeNew", readWrite<AssistantConfirmOrderServiceFeeNew>, {
        // The request side demands the goods list and the switch.
        {"serviceType2/goodsIds", kRemove, "AssistantConfirmOrderServiceFeeNew.serviceType2: AssistantConfirmOrderServiceFeeNewServiceType2.goodsIds: missing", nullptr},
        {"serviceType0/join", kRemove, "AssistantConfirmOrderServiceFeeNew.serviceType0: AssistantConfirmOrderServiceFeeNewServiceType0.join: missing", nullptr},
        {"serviceType2/baseRate", "10.7", nullptr, "10"},
        {"serviceType3", "null", nullptr, "null"},
    });
}

TEST(AssistantConfirmOrderServiceFeeNew, only_the_timed_fee_writes_the_other_kinds_as_null) {
    AssistantConfirmOrderServiceFeeNew fees;
    fees.serviceType4 = AssistantConfirmOrderServiceFeeNewServiceType4{};
    // 97 characters reach exactly to the brace that opens serviceType4, so the content of the
    // timed fee plays no part. Renaming a key before it changes this length.
    EXPECT_EQ(json::toText(fees).left(97).toStdString(),
              R"({"serviceType0":null,"serviceType1":null,"serviceType2":null,"serviceType3":null,"serviceType4":{)");
}

TEST(AppConfirmOrderServiceChargingRule, converts_to_the_desk_rule_and_back_unchanged) {
    const Json golden = test::loadFixture("AppConfirmOrderServiceGoods");
    auto fees = AppConfirmOrderServiceGoods::fromJson(golden);
    ASSERT_TRUE(fees);
    // Relies on the fixture holding a timed fee with at least one charging rule, whose ladder has
    // the three steps counted next.
    const AppConfirmOrderServiceChargingRule rule = fees->serviceType4->chargingRule.front();
    ASSERT_EQ(rule.ladderRule.size(), 3);

    const AssistantDeskServiceChargingRule desk = rule.toAssistantDeskServiceChargingRule();
    EXPECT_EQ(desk.chargingRule, 1);
    EXPECT_EQ(desk.startTime, u"9");
    EXPECT_EQ(desk.endTime, u"23");
    EXPECT_EQ(desk.exceedPrice, 5.5);
    ASSERT_EQ(desk.ladderRule.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(desk.ladderRule[i].unitPrice, rule.ladderRule[i].unitPrice) << i;
        EXPECT_EQ(desk.ladderRule[i].unitTime, rule.ladderRule[i].unitTime) << i;
    }
    const AppConfirmOrderServiceChargingRule back = desk.toAppConfirmOrderServiceChargingRule();
    EXPECT_EQ(back, rule);
    // Equality covers the members; comparing the text also covers the way they are written.
    EXPECT_EQ(json::toText(back), json::toText(rule));

    // A flat rate still carries its unit and ladder values.
    AssistantDeskServiceChargingRule flat = desk;
    // Only chargingRule and fixedPrice change, the rest still comes from the ladder rule. The
    // conversion must not pick fields by chargingRule: unitPrice and all three steps have to come
    // through beside the fixed price of 30.
    flat.chargingRule = 2;
    flat.fixedPrice = 30;
    const auto flatBack = flat.toAppConfirmOrderServiceChargingRule();
    EXPECT_EQ(flatBack.fixedPrice, 30.0);
    EXPECT_EQ(flatBack.unitPrice, rule.unitPrice);
    EXPECT_EQ(flatBack.ladderRule.size(), 3);
}
