// The menu of a channel (category tree and tiles), the batch detail answer and
// the off-shelf check of bag lines.
#include "model_fixtures.h"
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/goods_list_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

TEST(GoodsListModels, golden_records_round_trip) {
    test::expectRoundTrip("GoodsListStruct", readWrite<GoodsListStruct>);
    test::expectRoundTrip("GoodsDetailBatchModel", readWrite<GoodsDetailBatchModel>);
    test::expectRoundTrip("CartgoodsCheckModel", readWrite<CartgoodsCheckModel>);
    const Json made = GoodsListStruct().toJson();
    EXPECT_EQ(made.size(), 56);
    // The code lists are nullable: none on an entry made in code, [] once read.
    EXPECT_TRUE(made[u"goodsCodes"].isNull() && made[u"productSns"].isNull());
    EXPECT_EQ(GoodsCategoryListStruct().toJson().size(), 11);
}

TEST(GoodsAndCateModel, golden_menu_reads_and_copies_like_the_menu_cache) {
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    auto answer = GoodsAndCateInterface::fromJson(golden);
    ASSERT_TRUE(answer) << answer.error().message.toStdString();
    ASSERT_TRUE(answer->data);
    const GoodsAndCateModel& menu = *answer->data;
    EXPECT_EQ(menu.ndiscountInfo->label, u"第2杯8折");
    EXPECT_EQ(menu.cateList.at(0).children.at(0).id, 4);
    EXPECT_EQ(menu.list.at(0).stock, Number(2.5));
    EXPECT_EQ(menu.list.at(1).stock, Number(0));
    EXPECT_TRUE(menu.list.at(1).isSoldOut());
    EXPECT_FALSE(menu.list.at(2).isSoldOut());

    // Written back, the answer is the golden one but for the remark keys of
    // "ndiscountInfo", which are checked and not kept.
    Json expected = test::edited(golden, QStringLiteral("data/ndiscountInfo"),
                                 test::parseJson(R"({"label":"第2杯8折"})"));
    EXPECT_EQ(test::written(answer->toJson()), test::written(expected));

    // The menu cache's copy drops "ndiscountInfo" and reads the rest back.
    Json written = menu.toJson();
    written.remove(u"ndiscountInfo");
    auto copy = GoodsAndCateModel::fromJson(*Json::parse(Json::write(written)));
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    EXPECT_FALSE(copy->ndiscountInfo);
    Json again = copy->toJson();
    ASSERT_TRUE(again.remove(u"ndiscountInfo"));
    EXPECT_EQ(test::written(again), test::written(written));
}

TEST(GoodsAndCateModel, edge_cases) {
    test::expectEdgeCases("GoodsAndCateInterface", readWrite<GoodsAndCateInterface>, {
        {"data/ndiscountInfo/additionalRemarksContent", kRemove,
         "GoodsAndCateInterface.data: GoodsAndCateModel.ndiscountInfo: GoodsNdiscountInfo.additionalRemarksContent: missing",
         nullptr},
        {"data/ndiscountInfo/additionalRemarks", R"("true")",
         "GoodsAndCateInterface.data: GoodsAndCateModel.ndiscountInfo: GoodsNdiscountInfo.additionalRemarks: "
         "expected bool, found String",
         nullptr},
        {"data/ndiscountInfo", "null", nullptr, "null"},
        {"data/cateList/1/children", kRemove, nullptr, "[]"},
        {"data/cateList/1/children", "null", nullptr, "[]"},
        {"data/cateList/1/goodsList", kRemove, nullptr, "null"},
        {"data/cateList/1/goodsIdsSort/0", "1003.9", nullptr, "1003"},
        {"data/cateList/0/children/0/name", kRemove,
         "GoodsAndCateInterface.data: GoodsAndCateModel.cateList: [0]: GoodsCategoryListStruct.children: [0]: "
         "GoodsCategoryListStruct.name: missing",
         nullptr},
        {"data/cateList/1", "5", "GoodsAndCateInterface.data: GoodsAndCateModel.cateList: [1]: GoodsCategoryListStruct: "
                                 "expected Map, found int",
         nullptr},
        {"data/list/2/mark", kRemove,
         "GoodsAndCateInterface.data: GoodsAndCateModel.list: [2]: GoodsListStruct.mark: missing", nullptr},
        {"data/canOrder", kRemove, "GoodsAndCateInterface.data: GoodsAndCateModel.canOrder: missing", nullptr},
        {"data", "null", nullptr, "null"},
        {"code", R"("0")", "GoodsAndCateInterface.code: expected int, found String", nullptr},
    });
}

TEST(GoodsListStruct, edge_cases) {
    const char* const noNewcomer = R"({"newcomerPrice":0.0,"newcomerUsable":false})";
    test::expectEdgeCases("GoodsListStruct", readWrite<GoodsListStruct>, {
        // The lenient newcomer block.
        {"newcomerActivity", kRemove, nullptr, noNewcomer},
        {"newcomerActivity", "null", nullptr, noNewcomer},
        {"newcomerActivity", "[]", nullptr, noNewcomer},
        {"newcomerActivity", R"("9.9")", nullptr, noNewcomer},
        {"newcomerActivity", R"({"newcomerPrice":"12.5","newcomerUsable":true})", nullptr,
         R"({"newcomerPrice":12.5,"newcomerUsable":true})"},
        {"newcomerActivity", R"({"newcomerPrice":"twelve","newcomerUsable":"true"})", nullptr, noNewcomer},
        // Defaults, numbers kept as they were.
        {"goodsCodes", kRemove, nullptr, "[]"},
        {"productSns", "null", nullptr, "[]"},
        {"saleMethod", kRemove, nullptr, "0"},
        {"stock", "2.5", nullptr, "2.5"},
        {"stock", "3", nullptr, "3"},
        {"hasSpec", "1.9", nullptr, "1"},
        {"type", kRemove, nullptr, "null"},
        {"key", kRemove, nullptr, "null"},
        {"num", "4.0", nullptr, "4"},
        {"unknown", "{}", nullptr, kAbsent},
        // Failures.
        {"mark", kRemove, "GoodsListStruct.mark: missing", nullptr},
        {"mark", "null", "GoodsListStruct.mark: GoodsMarkStruct: expected Map, found null", nullptr},
        {"id", R"("1001")", "GoodsListStruct.id: expected int, found String", nullptr},
        {"stock", R"("3")", "GoodsListStruct.stock: expected num, found String", nullptr},
        {"tags/0", "1", "GoodsListStruct.tags: [0]: expected String, found int", nullptr},
        {"memberDayPrice/discount", kRemove, "GoodsListStruct.memberDayPrice: GoodsListMemberDayPriceStruct.discount: missing",
         nullptr},
        {"memberLevelDiscount/open", "1",
         "GoodsListStruct.memberLevelDiscount: MemberLevelDiscountStruct.open: expected bool, found int", nullptr},
    });
}

TEST(GoodsDetailBatchModel, edge_cases) {
    test::expectEdgeCases("GoodsDetailBatchModel", readWrite<GoodsDetailBatchModel>, {
        {"goodsList/1/goods", kRemove, "GoodsDetailBatchModel.goodsList: [1]: GoodsBatchResp.goods: missing", nullptr},
        {"goodsList/1/goods", "null",
         "GoodsDetailBatchModel.goodsList: [1]: GoodsBatchResp.goods: GoodsDetailModel: expected Map, found null", nullptr},
        {"goodsList/0/code", "0.0", nullptr, "0"},
    });
}

TEST(CartgoodsCheckModel, edge_cases) {
    test::expectEdgeCases("CartgoodsCheckModel", readWrite<CartgoodsCheckModel>, {
        {"list/0/newcomerActivity", "true", nullptr,
         R"({"newcomerPrice":0.0,"newcomerUsable":false,"unitNewcomerActivityPrice":null})"},
        {"list/0/memberPrice", kRemove, "CartgoodsCheckModel.list: [0]: GoodsCartStruct.memberPrice: missing", nullptr},
        {"count", kRemove, "CartgoodsCheckModel.count: missing", nullptr},
    });
}
