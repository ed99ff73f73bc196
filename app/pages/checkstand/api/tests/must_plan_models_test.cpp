// The required-items plan answer.
#include "model_fixtures.h"
#include "pages/checkstand/models/must_plan_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Round-trips a plan and checks its edge cases: the goods list may be absent or null, but an item
// that is present must be a map with a valid specId.
TEST(GetStoreMustPlanResp, golden_plan_round_trips) {
    test::expectRoundTrip("GetStoreMustPlanResp", readWrite<GetStoreMustPlanResp>);
}

// Amounts are cut and not rounded, on the plan as on its items: a mustNum of 2.9 is written as 2.
// A missing mustAllNum stays null.
TEST(GetStoreMustPlanResp, edge_cases) {
    test::expectEdgeCases("GetStoreMustPlanResp", readWrite<GetStoreMustPlanResp>, {
        {"goods", kRemove, nullptr, "null"},
        {"goods", "null", nullptr, "null"},
        {"goods/0/mustAllNum", kRemove, nullptr, "null"},
        {"goods/0/mustNum", "2.9", nullptr, "2"},
        {"mustNum", "2.9", nullptr, "2"},
        {"planId", kRemove, "GetStoreMustPlanResp.planId: missing", nullptr},
        {"goods/1/specId", "null", "GetStoreMustPlanResp.goods: [1]: GetStoreMustPlanGoodsItem.specId: expected int, found null",
         nullptr},
        {"goods/0", "[]",
         "GetStoreMustPlanResp.goods: [0]: GetStoreMustPlanGoodsItem: expected Map, found List", nullptr},
    });
}
