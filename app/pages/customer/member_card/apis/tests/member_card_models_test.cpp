// The card-sale records against their golden answers: exact round trips,
// every wrong kind refused, and the optional benefit keys held as absent.
#include "model_fixtures.h"
#include "pages/customer/member_card/apis/member_card_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kRemove;
using test::readWrite;

// Besides the round trip through JSON, the detail is copied and both writers are compared: the
// text written straight from the copy must equal the text of the original's JSON tree.
TEST(MemberCardModels, golden_answers_round_trip_and_copy_exactly) {
    test::expectRoundTrip("MemberCardInfoResp", readWrite<MemberCardInfoResp>);
    test::expectRoundTrip("AssistantMemberCardDetailResp", readWrite<AssistantMemberCardDetailResp>);
    auto detail = AssistantMemberCardDetailResp::fromJson(test::loadFixture("AssistantMemberCardDetailResp"));
    // Prints the reader's complaint, which names the record and key that did not read.
    ASSERT_TRUE(detail) << detail.error().message.toStdString();
    auto copy = json::copy(*detail);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), Json::write(detail->toJson()));
    // Pins the number of keys written, so a field dropped from or added to toJson shows up here.
    EXPECT_EQ(detail->toJson().toObject().size(), 72u);
}

// No keys are listed here: the helper gets the golden answer's name and the reader that yields the
// error.
TEST(MemberCardModels, every_key_refuses_a_value_of_the_wrong_kind) {
    test::expectWrongKindsRefusedEverywhere("MemberCardInfoResp", &test::readError<MemberCardInfoResp>);
    test::expectWrongKindsRefusedEverywhere("AssistantMemberCardDetailResp",
                                      &test::readError<AssistantMemberCardDetailResp>);
}

// A row gives a path into the golden answer, the value put there (kRemove drops the key), then
// either the expected error or the text written back. A price of 99 is written as 99.0 because the
// field is a double, and 30.9 days are cut to 30, not rounded to 31. The number 1 is no boolean
// and the text "32" no id.
TEST(MemberCardModels, a_card_on_sale_reads_as_its_table_says) {
    // An error names the way down, from the outer field and the index to the inner record and its
    // key, so one broken card can be found in a long list.
    test::expectEdgeCases("MemberCardInfoResp", readWrite<MemberCardInfoResp>, {
        {"list/0/themeColor", kRemove, nullptr, "null"},
        {"list/0/themeColor", "null", nullptr, "null"},
        {"list/0/price", "99", nullptr, "99.0"},
        {"list/0/effectiveDays", "30.9", nullptr, "30"},
        {"list/0/fontColor", kRemove, "MemberCardInfoResp.list: [0]: AssistantMemberCardListItem.fontColor: missing", nullptr},
        {"list/1/isBuy", "1", "MemberCardInfoResp.list: [1]: AssistantMemberCardListItem.isBuy: expected bool, found int", nullptr},
        {"list/1/id", R"("32")", "MemberCardInfoResp.list: [1]: AssistantMemberCardListItem.id: expected int, found String", nullptr},
        {"list/1", "[]", "MemberCardInfoResp.list: [1]: AssistantMemberCardListItem: expected Map, found List", nullptr},
        {"list", "null", "MemberCardInfoResp.list: expected List, found null", nullptr},
    });
}

// A missing key and an explicit null both read as absent and are written as null, while an empty
// rule list stays an empty list. Required keys tell the two apart: desc gives "missing" or "found
// null". Inside a monthly rule couponName may be absent, but open may not.
TEST(MemberCardModels, a_detail_holds_its_optional_benefit_keys_as_absent) {
    // 10.9 credits are cut to 10, while 1e30 does not fit an integer and is refused instead of
    // being clamped.
    test::expectEdgeCases("AssistantMemberCardDetailResp", readWrite<AssistantMemberCardDetailResp>, {
        {"giveCouponMonthCouponRules", kRemove, nullptr, "null"},
        {"giveCouponMonthCouponRules", "null", nullptr, "null"},
        {"giveCouponMonthCouponRules", "[]", nullptr, "[]"},
        {"giveCouponMonthCouponTotal", kRemove, nullptr, "null"},
        {"sendRuleType", kRemove, nullptr, "null"},
        {"sendRuleMonth", "null", nullptr, "null"},
        {"sendRuleWeek", kRemove, nullptr, "null"},
        {"allGoodsDiscount", kRemove, nullptr, "null"},
        {"giveCouponMonthCouponRules/0/couponName", kRemove, nullptr, "null"},
        {"price", "99", nullptr, "99.0"},
        {"giveCreditValue", "10.9", nullptr, "10"},
        {"giveCreditValue", "1e30", "AssistantMemberCardDetailResp.giveCreditValue: integer out of range: 1e+30", nullptr},
        {"desc", kRemove, "AssistantMemberCardDetailResp.desc: missing", nullptr},
        {"desc", "null", "AssistantMemberCardDetailResp.desc: expected String, found null", nullptr},
        {"cycleCoupons/0/num", kRemove, "AssistantMemberCardDetailResp.cycleCoupons: [0]: AssistantMemberCardCoupons.num: missing", nullptr},
        {"giveCoupons/0", "3", "AssistantMemberCardDetailResp.giveCoupons: [0]: AssistantMemberCardCoupons: expected Map, found int", nullptr},
        {"giveCouponMonthCouponRules/1/open", kRemove, "AssistantMemberCardDetailResp.giveCouponMonthCouponRules: [1]: GiveCouponMonthCouponRules.open: missing", nullptr},
    });
}

// The card-sale state keeps the rules in force, totals them and names them.
TEST(MemberCardModels, the_monthly_coupon_rules_stay_writable) {
    auto detail = AssistantMemberCardDetailResp::fromJson(test::loadFixture("AssistantMemberCardDetailResp"));
    ASSERT_TRUE(detail);
    // Assigning replaces the fixture's rules as a whole, so exactly one rule is expected in the
    // written text.
    detail->giveCouponMonthCouponRules = QList<GiveCouponMonthCouponRules>{
        {.couponId = 501, .month = 1, .num = 2, .open = 1, .couponName = QStringLiteral("新名字")}};
    // The total is a field of its own and is set by hand to match the single rule's num of 2;
    // whoever changes the rules has to change it too.
    detail->giveCouponMonthCouponTotal = 2;
    const Json written = detail->toJson();
    // Compared as text, which pins the order of the keys and the name being written unescaped.
    EXPECT_EQ(test::written(*test::at(written, QStringLiteral("giveCouponMonthCouponRules"))),
              R"([{"couponId":501,"month":1,"num":2,"open":1,"couponName":"新名字"}])");
    EXPECT_EQ(test::written(*test::at(written, QStringLiteral("giveCouponMonthCouponTotal"))), "2");
}
