// Set-meal parts as the add-to-cart request and the line's request map carry them.
#include "model_fixtures.h"
#include "pages/checkstand/models/set_meal_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// A default-constructed part still writes every key, so the size check counts the fields of the
// model and not the values of a sample. The keys come in order: positions 0 to 11 are the 12 of
// GoodsCartAddModel and the part's own 10 start at 12 with goodsKey.
TEST(SetMealSelectedInfo, golden_part_round_trips_with_all_22_keys) {
    test::expectRoundTrip("SetMealSelectedInfo", readWrite<SetMealSelectedInfo>);
    const Json written = SetMealSelectedInfo().toJson();
    // An assert and not an expect, since the at() lookups below need a list long enough to index.
    ASSERT_EQ(written.size(), 22);
    EXPECT_EQ(written.toObject().at(5).first, u"num");  // inherited keys first
    EXPECT_EQ(written.toObject().at(12).first, u"goodsKey");
    EXPECT_EQ(GoodsCartAddModel().toJson().size(), 12);
}

TEST(SetMealSelectedInfo, edge_cases) {
    // Each row gives a path into the golden JSON, the value put there or kRemove, the error
    // expected, and the JSON expected back when reading succeeds. So a num of 2.0 is accepted and
    // written as 2, a price of 12 comes back as 12.0, and a removed goodsName comes back as null.
    test::expectEdgeCases("SetMealSelectedInfo", readWrite<SetMealSelectedInfo>, {
        {"goodsKey", kRemove, "SetMealSelectedInfo.goodsKey: missing", nullptr},
        {"name", kRemove, "SetMealSelectedInfo.name: missing", nullptr},
        {"originPrice", "null", "SetMealSelectedInfo.originPrice: expected double, found null", nullptr},
        {"goodsName", kRemove, nullptr, "null"},
        {"setmealName", kRemove, nullptr, "null"},
        {"isSoldOut", kRemove, nullptr, "null"},
        {"priceMarkup", kRemove, nullptr, "null"},
        {"combineId", kRemove, nullptr, "null"},
        {"customed", kRemove, nullptr, "null"},
        {"additionalPackingCharges", kRemove, nullptr, "null"},
        {"price", "12", nullptr, "12.0"},
        {"num", "2.0", nullptr, "2"},
        {"uuid", kRemove, "SetMealSelectedInfo.uuid: missing", nullptr},
        {"channel", "true", "SetMealSelectedInfo.channel: expected int, found bool", nullptr},
        // Fixed parts may hold nulls; optional parts may not.
        {"fixedGoodsCart/0", "null", nullptr, "null"},
        {"optionalGoodsCart", "[null]", "SetMealSelectedInfo.optionalGoodsCart: [0]: GoodsCartAddModel: expected Map, found null",
         nullptr},
        {"fixedGoodsCart/1/specId", kRemove, "SetMealSelectedInfo.fixedGoodsCart: [1]: GoodsCartAddModel.specId: missing",
         nullptr},
        {"attrStruct/0/name", "1", "SetMealSelectedInfo.attrStruct: [0]: GoodsCartExtra.name: expected String, found int",
         nullptr},
    });
}
