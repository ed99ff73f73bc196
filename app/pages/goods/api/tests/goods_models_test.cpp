// The goods sale records read strictly: optional lists, keys that must be
// there, stock numbers kept as sent, the double "data" level, and the
// writers' key order.
#include "pages/goods/api/goods_models.h"

#include <gtest/gtest.h>

namespace kelo::goods {
namespace {

// Takes the value without a check, so the literals have to be well-formed JSON; the failures
// tested below are then the models' and not the parser's.
Json parse(const char* text) { return Json::parse(text).value(); }

TEST(GoodsModelsTest, a_goods_page_without_list_reads_as_none_and_keeps_rows_raw) {
    const auto page = StoreGoodsListModel::fromJson(
        parse(R"({"allCount":3,"count":0,"list":null,"sellOutCount":0,"statusDownCount":0,"statusUpCount":3})"));
    ASSERT_TRUE(page);
    // Tests that the list itself is absent, which differs from a list that is present with no
    // rows.
    EXPECT_FALSE(page->list);
    // Rows are taken as they come, whatever keys they have or lack.
    const auto rows = StoreGoodsListModel::fromJson(parse(
        R"({"allCount":1,"count":1,"list":[{"goodsId":7,"hasSpec":"1","thumb":null}],"sellOutCount":0,
            "statusDownCount":0,"statusUpCount":1})"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->list->size(), 1);
    // hasSpec was sent as the text "1" and has to stay text, which shows that a row is not
    // converted on the way in.
    EXPECT_EQ(Json(rows->list->first())[u"hasSpec"].toString(), u"1");
}

TEST(GoodsModelsTest, optional_and_required_lists_and_ids) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one hides
        // its model's type behind the same signature.
        bool (*read)(const Json&);
        const char* json;
        bool ok;
    };
    // Similar models differ in what they require: {"count":0} reads as spec groups but not as
    // attribute groups, and a category may lack its id but not its children.
    const Case cases[] = {
        {"spec groups without list", [](const Json& j) { return bool(StoreSpecModel::fromJson(j)); }, R"({"count":0})",
         true},
        {"attribute groups without list", [](const Json& j) { return bool(StoreAttrModel::fromJson(j)); },
         R"({"count":0})", false},
        {"category without id",
         [](const Json& j) {
             // A successful read alone does not pass the row; the id must also test as unset.
             auto c = GoodsCategoryListStruct::fromJson(j);
             return c && !c->id;
         },
         R"({"describe":"","isMustSelect":0,"name":"奶茶","thumb":"","children":[]})", true},
        {"category without children",
         [](const Json& j) { return bool(GoodsCategoryListStruct::fromJson(j)); },
         R"({"describe":"","id":1,"isMustSelect":0,"name":"奶茶","thumb":""})", false},
        {"price entry with a null price group",
         [](const Json& j) { return bool(GoodsStoreGoodsPriceData::fromJson(j)); },
         R"({"name":"中杯","openStorePrice":1,"price":12,"priceGroup":null,"sellOff":0,"specId":70,"storePrice":13})",
         false},
        {"add-on with the status as text",
         [](const Json& j) { return bool(GoodsStoreIngredientListStruct::fromJson(j)); },
         R"({"createStoreId":0,"createTime":"","defaultStock":0,"ingredientId":3,"isFullOfNextDay":0,"name":"珍珠",
             "thumb":"","openStorePrice":0,"price":2,"priceFrom":0,"priceGroup":-1,"status":"1","stock":0,
             "stockType":0,"storeId":5,"storePrice":0,"sellOff":0})",
         false},
        {"add-on with its linked goods count",
         [](const Json& j) {
             // Checks the number as well, so a reader that ignored goodsCount would fail here.
             auto a = GoodsStoreIngredientListStruct::fromJson(j);
             return a && a->goodsCount == 4;
         },
         R"({"createStoreId":0,"createTime":"","defaultStock":0,"ingredientId":3,"isFullOfNextDay":0,"name":"珍珠",
             "thumb":"","openStorePrice":0,"price":2,"priceFrom":0,"priceGroup":-1,"status":1,"stock":0,
             "stockType":0,"storeId":5,"storePrice":0,"sellOff":0,"goodsCount":4})",
         true},
        {"stock one data level", [](const Json& j) { return bool(StoreGoodsStockInfoModel::fromJson(j)); },
         R"({"channel":0,"goodsId":7,"storeId":5,"storeSpec":[]})", false},
        {"stock two data levels", [](const Json& j) { return bool(StoreGoodsStockInfoModel::fromJson(j)); },
         R"({"data":{"channel":0,"goodsId":7,"storeId":5,"storeSpec":[]}})", true},
    };
    // EXPECT lets the loop go on after a mismatch, and the name tells which rows broke.
    for (const Case& c : cases) EXPECT_EQ(c.read(parse(c.json)), c.ok) << c.name;
}

TEST(GoodsModelsTest, stock_rows_keep_real_numbers_and_write_back_in_order) {
    // The literal is compared byte for byte after the round trip, so it must stay on one line
    // without spaces and in the writer's key order.
    const char* text =
        R"({"defaultStock":10.5,"isFullOfNextDay":1,"name":"大杯","sellOff":0,"specId":70,"stock":3,"stockType":1,"price":null,"bookingDate":""})";
    const auto row = GoodsStoreGoodsStockData::fromJson(parse(text));
    ASSERT_TRUE(row);
    // 10.5 has to remain a real and 3 an integer; the number's kind survives the read, so each is
    // written back in the form it had.
    EXPECT_TRUE(row->defaultStock.isReal());
    EXPECT_TRUE(row->stock.isInt());
    // Also pins that the null price and the empty bookingDate are written out and not dropped.
    EXPECT_EQ(Json::write(row->toJson()), QByteArray(text));
}

TEST(GoodsModelsTest, request_bodies_write_their_keys_in_order) {
    // remark is left unset on purpose and is expected as null in its place. Comparing bytes fixes
    // the key order, which a comparison of parsed values need not do.
    const GoodsSetBookingInitialStockReq req{.bookingInitialStock = 20,
                                             .bookingIsFullOfNextDay = 1,
                                             .bookingStockType = 1,
                                             .goodsIds = {7, 8},
                                             .storeId = 5};
    EXPECT_EQ(Json::write(req.toJson()),
              QByteArray(R"({"bookingInitialStock":20,"bookingIsFullOfNextDay":1,"bookingStockType":1,)"
                         R"("goodsIds":[7,8],"remark":null,"storeId":5})"));
}

}  // namespace
}  // namespace kelo::goods
