// The top-up records against their golden answers: exact round trips,
// every wrong kind refused, and the defaults and absent values of the tiers.
#include "model_fixtures.h"
#include "pages/customer/member_deposit/apis/member_deposit_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kAbsent;
using test::kRemove;
using test::readWrite;

// Besides the round trip, a copy of the tiers must write the same text as the original. The copy
// goes through json::toText and the original through toJson and Json::write, so the two ways of
// writing are held to each other as well.
TEST(MemberDepositModels, golden_answers_round_trip_and_copy_exactly) {
    test::expectRoundTrip("MemberDepositInfoResp", readWrite<MemberDepositInfoResp>);
    test::expectRoundTrip("SupportPaymentMethod", readWrite<SupportPaymentMethod>);
    auto info = MemberDepositInfoResp::fromJson(test::loadFixture("MemberDepositInfoResp"));
    ASSERT_TRUE(info) << info.error().message.toStdString();
    auto copy = json::copy(*info);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), Json::write(info->toJson()));
}

// No lenient keys are passed, so every value of these fixtures that is not null has to be refused
// once its kind is swapped, however deep it lies.
TEST(MemberDepositModels, every_key_refuses_a_value_of_the_wrong_kind) {
    test::expectWrongKindsRefusedEverywhere("MemberDepositInfoResp", &test::readError<MemberDepositInfoResp>);
    test::expectWrongKindsRefusedEverywhere("SupportPaymentMethod", &test::readError<SupportPaymentMethod>);
}

// Each row gives a path, the edit made there, then either the expected error or the text written
// back, with nullptr for the other. An absent optional is written as null, so removing
// frozenBalanceReward and setting it to null end alike. Errors name the whole way down, list index
// included, so renaming a record or key changes these texts.
TEST(MemberDepositModels, tiers_take_their_defaults_and_keep_absent_rewards_absent) {
    test::expectEdgeCases("MemberDepositInfoResp", readWrite<MemberDepositInfoResp>, {
        {"list/0/frozenPrice", kRemove, nullptr, "0.0"},
        {"list/0/frozenPrice", "null", nullptr, "0.0"},
        {"list/0/name", kRemove, nullptr, R"("")"},
        {"list/0/name", "null", nullptr, R"("")"},
        {"list/0/price", "99", nullptr, "99.0"},
        {"list/0/id", "12.9", nullptr, "12"},
        {"list/0/id", "1e30", "MemberDepositInfoResp.list: [0]: AssistantBalanceStoredItem.id: integer out of range: 1e+30", nullptr},
        {"list/0/firstReward/frozenBalanceReward", "null", nullptr, "null"},
        {"list/0/firstReward/frozenBalanceReward", kRemove, nullptr, "null"},
        {"list/0/firstReward/couponReward/value", kRemove, nullptr, "null"},
        {"list/0/firstReward/couponReward/value/0/total", "2.7", nullptr, "2"},
        {"balanceCustomRule/rewardType", "[2.0]", nullptr, "[2]"},
        {"balanceCustomRule/rewardType", R"([1,"2"])", "MemberDepositInfoResp.balanceCustomRule: AssistantBalanceCustomRule.rewardType: [1]: expected int, found String", nullptr},
        {"list/0/explain", kRemove, "MemberDepositInfoResp.list: [0]: AssistantBalanceStoredItem.explain: missing", nullptr},
        {"list/1/reward", "null", "MemberDepositInfoResp.list: [1]: AssistantBalanceStoredItem.reward: AssistantBalanceStoredReward: expected Map, found null", nullptr},
        {"list/0/firstReward/creditReward", kRemove, "MemberDepositInfoResp.list: [0]: AssistantBalanceStoredItem.firstReward: AssistantBalanceStoredReward.creditReward: missing", nullptr},
        {"list/1", "7", "MemberDepositInfoResp.list: [1]: AssistantBalanceStoredItem: expected Map, found int", nullptr},
        {"list", "{}", "MemberDepositInfoResp.list: expected List, found Map", nullptr},
        {"balanceCustomRule", kRemove, "MemberDepositInfoResp.balanceCustomRule: missing", nullptr},
        {"balanceOpen", "true", "MemberDepositInfoResp.balanceOpen: expected int, found bool", nullptr},
    });
}

// Fractions are cut, not rounded: 3.9 gives 3. 8589934592 is 2^33 and must come back unchanged. An
// empty list is accepted, but null or a missing key is refused.
TEST(MemberDepositModels, supported_payments_are_integers_kept_at_64_bits) {
    test::expectEdgeCases("SupportPaymentMethod", readWrite<SupportPaymentMethod>, {
        {"payments", "[]", nullptr, "[]"},
        {"paymentWay", "[2.0, 3.9]", nullptr, "[2,3]"},
        {"payments/2", "8589934592", nullptr, "8589934592"},
        {"paymentWay/0", R"("1")", "SupportPaymentMethod.paymentWay: [0]: expected int, found String", nullptr},
        {"payments", "null", "SupportPaymentMethod.payments: expected List, found null", nullptr},
        {"paymentWay", kRemove, "SupportPaymentMethod.paymentWay: missing", nullptr},
    });
}

// The hand-set rewards of a custom amount of 88.5: 10 bonus balance, no
// points, two coupons.
TEST(MemberDepositModels, hand_set_rewards_write_every_part_with_its_switch) {
    CustomBalanceDiyReward diy;
    diy.balanceReward = {.open = true, .value = 10};
    // These are the defaults, spelled out: a part that is switched off is still written, with open
    // false and value 0.
    diy.creditReward = {.open = false, .value = 0};
    diy.couponReward.open = true;
    diy.couponReward.value = {{.id = 501, .total = 2}, {.id = 502, .total = 1}};
    EXPECT_EQ(json::toText(diy).toStdString(),
              R"({"balanceReward":{"open":true,"value":10.0},"couponReward":{"open":true,"value":[{"id":501,"total":2},{"id":502,"total":1}]},"creditReward":{"open":false,"value":0}})");
    // The direct text and the one built through a Json value have to agree, or the same rewards
    // would look different depending on how they are sent.
    EXPECT_EQ(json::toText(diy), Json::write(diy.toJson()));
}
