// The parked-order record stored as the body of a parked-order row.
#include "model_fixtures.h"
#include "pages/checkstand/models/park_record_model.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks that a parked order can be stored and read again without loss, which parts of it may be
// absent, and what the record for "nothing selected" looks like. The cart, remark and discount
// blocks are optional as a whole, but their content is read strictly once they are there.
TEST(GoodsTemporaryListStruct, golden_record_round_trips) {
    test::expectRoundTrip("GoodsTemporaryListStruct", readWrite<GoodsTemporaryListStruct>);
    // Unset fields are written too, as null, so the count covers the whole record.
    EXPECT_EQ(GoodsTemporaryListStruct().toJson().size(), 18);
}

// A missing localizeCartInfo is fine, yet one without its ndiscountInfo key fails the entire read.
TEST(GoodsTemporaryListStruct, edge_cases) {
    // Entries of a map are named in errors by their quoted key, as in ["88:2001:20010"], where
    // list entries show a bare index.
    test::expectEdgeCases("GoodsTemporaryListStruct", readWrite<GoodsTemporaryListStruct>, {
        {"list", kRemove, nullptr, "[]"},
        {"localizeCartInfo", kRemove, nullptr, "null"},
        {"selectedGoodsDiscount", kRemove, nullptr, "null"},
        {"remark", "null", nullptr, "null"},
        {"id", kRemove, nullptr, "null"},
        {"count", "3.0", nullptr, "3"},
        {"totalPrice", "12", nullptr, "12.0"},
        {"orderType", "1.0", nullptr, "1"},
        {"list/0/newcomerActivity", "null", nullptr,
         R"({"newcomerPrice":0.0,"newcomerUsable":false,"unitNewcomerActivityPrice":null})"},
        {"memberId", kRemove, "GoodsTemporaryListStruct.memberId: missing", nullptr},
        {"number", "3", "GoodsTemporaryListStruct.number: expected String, found int", nullptr},
        {"localizeRemarkInfo/88:2001:20010", "1",
         R"(GoodsTemporaryListStruct.localizeRemarkInfo: ["88:2001:20010"]: expected String, found int)", nullptr},
        {"selectedGoodsDiscount/0f9e3c7a1b2d4e5f60718293a4b5c6d7__31/md5", kRemove,
         R"(GoodsTemporaryListStruct.selectedGoodsDiscount: ["0f9e3c7a1b2d4e5f60718293a4b5c6d7__31"]: )"
         "AssistantCashierDiscountJoinGoods.md5: missing",
         nullptr},
        {"localizeCartInfo/ndiscountInfo", kRemove, "GoodsTemporaryListStruct.localizeCartInfo: CartListModel.ndiscountInfo: missing",
         nullptr},
    });
}

TEST(GoodsTemporaryListStruct, the_empty_selection) {
    // Compared as text, so 0 and 0.0 are different here. The id is -1 while memberId is 0, and
    // discountRights starts at 1.0, not 0.
    EXPECT_EQ(test::written(GoodsTemporaryListStruct::emptySelection().toJson()),
              R"({"count":0,"createTime":"","discountRights":1.0,"id":-1,"list":[],"memberId":0,"number":"",)"
              R"("remark":"","packPrice":0.0,"preferentialAmount":0.0,"totalPrice":0.0,"localizeCartInfo":null,)"
              R"("localizeRemarkInfo":null,"orderType":null,"numberPlate":null,"isAutoPlateNumber":null,)"
              R"("selectedOrderDiscount":null,"selectedGoodsDiscount":null})");
}
