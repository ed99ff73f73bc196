// Option groups, option values and exclusion rules against their golden JSON.
#include "model_fixtures.h"
#include "pages/checkstand/models/goods_option_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks that option groups and exclusion rules survive a read and a write, how they treat missing
// or wrongly typed values, and what isCounted() and isSoldOut() derive from the fields. The JSON
// tests start from golden records and edit one path per row, while the two rule tests fill the
// structs directly. The two halves meet in the optional limits: a limit that is unset has to stay
// distinct from 0, because isCounted() answers differently for them.
TEST(GoodsOptionModels, golden_records_round_trip) {
    test::expectRoundTrip("GoodsExtraList", readWrite<GoodsExtraList>);
    test::expectRoundTrip("MutualRules", readWrite<MutualRules>);
}

// A missing required must come back as null: with the unlimited flag set, a required of 0 makes a
// counted group and an unset one does not.
TEST(GoodsExtraList, edge_cases) {
    // The declared number type decides what is written: defaultId is an integer, so 3.9 becomes 3,
    // while price is a double, so 2 becomes 2.0.
    test::expectEdgeCases("GoodsExtraList", readWrite<GoodsExtraList>, {
        // The limits are optional: none is written as null, never as 0.
        {"required", kRemove, nullptr, "null"},
        {"ingredientMax", "null", nullptr, "null"},
        {"everyIngredientLimit", kRemove, nullptr, "null"},
        {"values/0/num", kRemove, nullptr, "null"},
        {"values/1/mutualRulesKey", "[]", nullptr, "[]"},
        {"defaultId", "3.9", nullptr, "3"},
        {"values/0/price", "2", nullptr, "2.0"},
        {"unknown", "[1]", nullptr, kAbsent},
        {"name", kRemove, "GoodsExtraList.name: missing", nullptr},
        {"values", kRemove, "GoodsExtraList.values: missing", nullptr},
        {"values", "{}", "GoodsExtraList.values: expected List, found Map", nullptr},
        {"values/0", "7", "GoodsExtraList.values: [0]: GoodsExtraStruct: expected Map, found int", nullptr},
        {"values/1/stock", R"("3")", "GoodsExtraList.values: [1]: GoodsExtraStruct.stock: expected double, found String",
         nullptr},
        {"values/0/selected", "1", "GoodsExtraList.values: [0]: GoodsExtraStruct.selected: expected bool, found int",
         nullptr},
        {"values/0/mutualRulesKey/0/key", kRemove,
         "GoodsExtraList.values: [0]: GoodsExtraStruct.mutualRulesKey: [0]: SelectMutualRules.key: missing", nullptr},
    });
}

// Both sides of a rule have to be complete maps; a null side fails instead of counting as an empty
// one.
TEST(MutualRules, edge_cases) {
    test::expectEdgeCases("MutualRules", readWrite<MutualRules>, {
        {"mutualRulesOne/specIds", kRemove, "MutualRules.mutualRulesOne: GoodsAttributeMutualRules.specIds: missing",
         nullptr},
        {"mutualRulesTwo/ingredientIds/0", "9.7", nullptr, "9"},
        {"mutualRulesTwo", "null", "MutualRules.mutualRulesTwo: GoodsAttributeMutualRules: expected Map, found null",
         nullptr},
    });
}

// The cases pin the rule: required must be set and 0, and in addition either the unlimited flag is
// true or the maximum per option is above 1. A maximum of 2 passes and 1 does not.
TEST(GoodsExtraList, counted_groups_add_to_a_count) {
    struct Case {
        std::optional<qint64> required;
        std::optional<bool> unlimited;
        std::optional<qint64> everyMax;
        bool counted;
    };
    const Case cases[] = {
        {0, true, std::nullopt, true},
        {0, false, 2, true},
        {0, false, 1, false},
        {0, std::nullopt, std::nullopt, false},
        {1, true, 5, false},            // required groups are single choice
        {std::nullopt, true, 5, false},  // no `required`: a plain group
    };
    for (const Case& c : cases) {
        GoodsExtraList g;
        g.required = c.required;
        g.everyIngredientLimit = c.unlimited;
        g.everyIngredientMax = c.everyMax;
        // On a failure the message shows -1 for an unset limit, which keeps it apart from 0.
        EXPECT_EQ(g.isCounted(), c.counted) << c.required.value_or(-1) << ' ' << c.everyMax.value_or(-1);
    }
}

// Only stockType 1 of the types tried here looks at the amount, and there -1 is sold out just like
// 0. With types 0 and 2 a stock of 0 stays on sale.
TEST(GoodsExtraStruct, counted_stock_of_zero_is_sold_out) {
    const struct {
        qint64 stockType;
        double stock;
        bool soldOut;
    } cases[] = {{1, 0, true}, {1, -1, true}, {1, 3, false}, {0, 0, false}, {2, 0, false}};
    for (const auto& c : cases) {
        GoodsExtraStruct v;
        v.stockType = c.stockType;
        v.stock = c.stock;
        EXPECT_EQ(v.isSoldOut(), c.soldOut) << c.stockType << ' ' << c.stock;
    }
}
