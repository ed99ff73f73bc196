// Specs, their special-price blocks and the lenient newcomer block.
#include "model_fixtures.h"
#include "pages/checkstand/models/goods_spec_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Covers reading and writing a spec, the tolerant parsing of its newcomer block, and the methods
// that decide whether a special price is offered or the spec is sold out. Most fields are strict
// and a wrong type fails the read with a path to the field, whereas a bad newcomer value falls
// back to 0.0 or false. The price readers behind that fallback are called directly as well, and
// the offered() and isSoldOut() tests work on structs whose fields are set in place.
TEST(GoodsDetailSpecData, golden_spec_round_trips) {
    test::expectRoundTrip("GoodsDetailSpecData", readWrite<GoodsDetailSpecData>);
}

// Price and flag fall back separately: "abc" with true gives 0.0 and true, and 7 with the string
// "true" gives 7.0 and false. The flag accepts a real bool only, so 1 counts as false.
TEST(GoodsDetailSpecData, newcomer_block_never_fails_a_read) {
    test::expectEdgeCases("GoodsDetailSpecData", readWrite<GoodsDetailSpecData>, {
        {"newcomerActivity", kRemove, nullptr, R"({"newcomerPrice":0.0,"newcomerUsable":false})"},
        {"newcomerActivity", "null", nullptr, R"({"newcomerPrice":0.0,"newcomerUsable":false})"},
        {"newcomerActivity", "[1,2]", nullptr, R"({"newcomerPrice":0.0,"newcomerUsable":false})"},
        {"newcomerActivity", R"("12.5")", nullptr, R"({"newcomerPrice":0.0,"newcomerUsable":false})"},
        {"newcomerActivity", R"({"newcomerPrice":"abc","newcomerUsable":true})", nullptr,
         R"({"newcomerPrice":0.0,"newcomerUsable":true})"},
        {"newcomerActivity", R"({"newcomerPrice":" 12.5 ","newcomerUsable":true})", nullptr,
         R"({"newcomerPrice":12.5,"newcomerUsable":true})"},
        {"newcomerActivity", R"({"newcomerPrice":7,"newcomerUsable":"true"})", nullptr,
         R"({"newcomerPrice":7.0,"newcomerUsable":false})"},
        {"newcomerActivity", R"({"newcomerUsable":1})", nullptr, R"({"newcomerPrice":0.0,"newcomerUsable":false})"},
    });
}

// For mutualRulesKey an empty list stays [] and a missing one is written as null. A
// limitedTimeDiscount may be absent or null, but once it is a map its tagName is required.
TEST(GoodsDetailSpecData, edge_cases) {
    test::expectEdgeCases("GoodsDetailSpecData", readWrite<GoodsDetailSpecData>, {
        {"specId", "3.9", nullptr, "3"},
        {"stock", "5", nullptr, "5.0"},
        {"limitedTimeDiscount", "null", nullptr, "null"},
        {"limitedTimeDiscount", kRemove, nullptr, "null"},
        {"mutualRulesKey", "[]", nullptr, "[]"},
        {"mutualRulesKey", kRemove, nullptr, "null"},
        {"name", kRemove, nullptr, "null"},
        {"weightUnit", "2.0", nullptr, "2"},
        {"memberBirthdayPrice", kRemove, "GoodsDetailSpecData.memberBirthdayPrice: missing", nullptr},
        {"memberPrice/disableShow", "0",
         "GoodsDetailSpecData.memberPrice: GoodsDetailSpecMemberPrice.disableShow: expected bool, found int", nullptr},
        {"limitedTimeDiscount/tagName", kRemove,
         "GoodsDetailSpecData.limitedTimeDiscount: LimitedTimeDiscount.tagName: missing", nullptr},
        {"stockType", R"("1")", "GoodsDetailSpecData.stockType: expected int, found String", nullptr},
        {"mutualRulesKey/0", "1", "GoodsDetailSpecData.mutualRulesKey: [0]: SelectMutualRules: expected Map, found int",
         nullptr},
    });
}

// Text is trimmed and has to be a finite number as a whole, so "12元", "Infinity" and "nan" give no
// price, while a negative one passes. The prices listed are exact in binary, which is why plain
// equality works.
TEST(GoodsDetailSpecData, newcomer_price_readers) {
    const struct {
        const char* json;
        std::optional<double> price;
    } cases[] = {
        {"3", 3.0}, {"2.25", 2.25}, {R"(" 12.50 ")", 12.5}, {R"("-1.5")", -1.5}, {R"("")", std::nullopt},
        {R"("  ")", std::nullopt}, {R"("12元")", std::nullopt}, {R"("Infinity")", std::nullopt},
        {R"("nan")", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt}, {"[1]", std::nullopt},
    };
    for (const auto& c : cases) {
        const Json v = test::parseJson(c.json);
        EXPECT_EQ(nullableNewcomerPriceFromJson(v), c.price) << c.json;
        // The second reader must agree with the first, except that it returns 0.0 where the first
        // has no value.
        EXPECT_EQ(newcomerPriceFromJson(v), c.price.value_or(0.0)) << c.json;
    }
}

// A price that is present is not enough; the flags of its block decide. The member price, for
// instance, needs to be usable and not hidden.
TEST(GoodsDetailSpecData, when_each_special_price_is_offered) {
    GoodsDetailSpecMemberPrice member{.memberPrice = 10, .memberPriceUsable = true, .disableShow = false};
    EXPECT_TRUE(member.offered());
    member.disableShow = true;  // hidden and not applied
    EXPECT_FALSE(member.offered());
    GoodsDetailSpecMemberCardPrice card{.memberCardPrice = 9, .memberCardPriceUsable = true, .hasMemberCard = false};
    EXPECT_FALSE(card.offered());
    card.hasMemberCard = true;
    EXPECT_TRUE(card.offered());
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    // The values are positional, so reordering the struct's members would change what these lines
    // test.
    EXPECT_FALSE((GoodsDetailSpecBalanceEquityPrice{8, false, true}.offered()));
    EXPECT_FALSE((GoodsDetailSpecFriendsPrice{8, true, false}.offered()));
    EXPECT_TRUE((GoodsDetailSpecMemberDayPrice{8, 0, true}.offered()));  // the rate counts, not the price
    EXPECT_FALSE((GoodsDetailSpecMemberBirthdayPrice{8, 12, false}.offered()));
}

TEST(GoodsDetailSpecData, counted_stock_of_zero_is_sold_out) {
    // The golden spec only supplies a complete record; stock and stockType are both set below
    // before each call that depends on them.
    auto spec = GoodsDetailSpecData::fromJson(test::loadFixture("GoodsDetailSpecData"));
    ASSERT_TRUE(spec);
    spec->stock = 0;
    spec->stockType = 1;
    EXPECT_TRUE(spec->isSoldOut());
    spec->stockType = 0;
    EXPECT_FALSE(spec->isSoldOut());
    spec->stockType = 1;
    // Half a unit is still in stock: the amount is compared as a double and not cut to 0 first.
    spec->stock = 0.5;
    EXPECT_FALSE(spec->isSoldOut());
}
