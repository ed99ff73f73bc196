// The catalogue records as a table: each wire text read and written back
// gives the expected text (every key, nulls included, in the record's
// order), and each broken text fails its reader.
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "pages/goods/store_goods/apis/store_goods_models.h"
#include "utils/json/json.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelo::store_goods {
namespace {

// Reads `in` with T's reader and writes it back.
template <typename T>
std::function<Result<Json>(const Json&)> roundTrip() {
    // Captures nothing: the record type is fixed by the template argument, so rows for different
    // records share one function type.
    return [](const Json& in) -> Result<Json> {
        Result<T> r = T::fromJson(in);
        // The reader's error is handed on, so the loop can print its message for the row that
        // failed.
        if (!r) return r.error();
        return r->toJson();
    };
}

// One row of the round trip. Its texts are string literals or kGoods, so the bare pointers stay
// valid for the whole run.
struct RoundTripCase {
    const char* name;
    std::function<Result<Json>(const Json&)> trip;
    const char* in;
    // Given where reading changes the text: a missing optional key comes back as null, 2.0 in a
    // whole-number field as 2, and 3 in a decimal field as 3.0.
    const char* out;  // nullptr: the same as `in`
};

// A full goods record in the form toJson() writes, so it is input and expected output at once. It
// holds the edge cases: a null entry in fixedGoods and in tagList, a price as text beside one as a
// number, and an empty thumb. Three tests share it, and the one for broken answers needs it to be
// readable as it stands, so that a removed key is what makes the reader fail.
const char* kGoods = R"({"assistantFieldStruct":null,"attributeList":null,"categoryList":[3],"categoryId":null,
"categoryName":null,"describe":null,"detail":null,"everybodyQuantity":null,"fixedGoods":[null,{"goodsId":5,
"goodsName":null,"num":2,"optionId":0,"optionName":null,"price":null,"thumb":null}],"forbidPlaceOrderSelf":null,
"forbidPlaceOrderSelfSelffetch":null,"forbidPlaceOrderSelfTakeout":null,"forbidPlaceOrderSelfEatIn":null,
"hasSpec":1,"id":7,"storeId":null,"ingredientList":null,"ingredientMax":null,"limitBuy":null,
"startQuantityLimit":null,"orderQuantityLimit":null,"markExpiryDateType":0,"markId":null,"markTime":null,
"name":"美式","openDetail":null,"optionalGoods":null,"orderQuantity":null,"saleTime":null,"saleTimeDetail":null,
"saleTimeShowType":null,"underlinedPrice":null,"spec":[{"costPrice":null,"goodsCode":null,"isFullOfNextDay":null,
"name":"大杯","optionId":70,"packingFee":null,"price":"12.5","productSn":null,"stock":2.5,"stockType":1,
"weight":null,"weightUnit":0,"recommend":null,"pluCode":null,"thumb":null},{"costPrice":null,"goodsCode":null,
"isFullOfNextDay":null,"name":"中杯","optionId":71,"packingFee":null,"price":10,"productSn":null,"stock":3,
"stockType":1,"weight":null,"weightUnit":0,"recommend":null,"pluCode":null,"thumb":null}],"specStruct":[],
"startQuantity":null,"status":1,"tagList":[3,null],"thumb":"","thumbDetailShow":null,"thumbs":null,"type":0,
"version":2,"saleMethod":0,"saleChannel":[1,2],"isTempGoods":false,"unit":null,"freightTemplateId":null,
"bookingRuleId":null,"bookingInitialStock":null,"bookingStockType":null,"bookingIsFullOfNextDay":null,
"depositExpireDay":null,"shelfLifeValue":null,"shelfLifeUnit":null,"expiryReminderValue":null,
"expiryReminderUnit":null,"saveType":null,"isTimePriceGoods":0})";

TEST(StoreGoodsModels, records_read_and_write_back_every_key) {
    // The same name can follow different rules in different records: stock 2.5 stays 2.5 in a spec
    // row of kGoods, but an add-on list entry cuts it to 2. Such a row needs its own expected
    // text.
    const QList<RoundTripCase> cases{
        {"goods: a text price and a number price stay as held; a null tag stays", roundTrip<GoodsStruct>(), kGoods, nullptr},
        {"goods-by-spec row without id", roundTrip<GoodsSpecMapList>(),
         R"({"categoryName":["茶"],"costPrice":1,"goodsCode":"","goodsId":2.0,"goodsName":"奶茶","goodsType":0,"hasSpec":1,
            "isFullOfNextDay":0,"name":"","optionId":9,"packingFee":0,"price":12,"productSn":"","shopSell":1,"status":1,
            "stock":3,"stockType":0,"thumb":"","weight":500,"depositExpireDay":0})",
         R"({"categoryName":["茶"],"costPrice":1.0,"goodsCode":"","goodsId":2,"goodsName":"奶茶","goodsType":0,"hasSpec":1,
            "isFullOfNextDay":0,"name":"","optionId":9,"packingFee":0.0,"price":12.0,"productSn":"","shopSell":1,"status":1,
            "stock":3.0,"stockType":0,"thumb":"","weight":500,"id":null,"depositExpireDay":0})"},
        {"category list entry with a child", roundTrip<GoodsCategoryListStruct>(),
         R"({"createTime":"","describe":"","displayOrder":1,"goodsNum":0,"id":3,"isMustSelect":0,"name":"茶","status":1,
            "storeId":0,"thumb":"a.png","level":1,"parentId":0,"firstChild":null,"children":[{"createTime":"","describe":"",
            "displayOrder":1,"goodsNum":2,"id":4,"isMustSelect":0,"name":"奶茶","status":0,"storeId":0,"thumb":"","level":2,
            "parentId":3,"firstChild":null,"children":[]}]})", nullptr},
        {"category with a null sale period", roundTrip<GoodsCategoryStruct>(),
         R"({"describe":null,"id":3,"isMustSelect":1,"name":"茶","status":1,"storeId":null,"thumb":null,"putOnType":0,
            "banner":null,"putOnDiyTime":[null],"version":3,"parentId":0,"level":1})", nullptr},
        {"spec group without children", roundTrip<GoodsSpecListStruct>(),
         R"({"id":1,"name":"Size","parentId":0,"saleStatus":true,"storeId":0,"updateTime":"","version":0})",
         R"({"children":null,"id":1,"name":"Size","parentId":0,"saleStatus":true,"storeId":0,"updateTime":"","version":0,"selected":null})"},
        {"add-on list entry: 3 reads as 3.0, stock 2.5 as 2", roundTrip<GoodsIngredientListStruct>(),
         R"({"createTime":"","id":1,"name":"珍珠","thumb":"","price":3,"stock":2.5,"stockType":1})",
         R"({"createTime":"","id":1,"name":"珍珠","thumb":"","price":3.0,"stock":2,"stockType":1})"},
        {"product group entry without goods", roundTrip<GoodsCombinationListItem>(),
         R"({"id":4,"name":"饮品","rule":1,"version":1})",
         R"({"createTime":null,"id":4,"name":"饮品","remark":null,"rule":1,"rule0Num":null,"rule1MaxNum":null,
            "rule1MinNum":null,"status":null,"version":1,"goodsInfo":null})"},
        {"product group goods: markup 2 reads as 2.0", roundTrip<GoodsCombinationGoodsInfo>(),
         R"({"goodsId":2,"num":1,"optionId":0,"priceMarkup":2})",
         R"({"additionalPackingCharges":null,"goodsId":2,"goodsName":null,"num":1,"optionId":0,"optionName":null,
            "priceMarkup":2.0,"thumb":null})"},
        {"product group detail without version", roundTrip<GoodsCombinationDetailModel>(),
         R"({"data":{"goodsInfo":[],"name":"饮品","rule":0}})",
         R"({"data":{"goodsInfo":[],"id":null,"name":"饮品","remark":null,"rule":0,"rule0Num":null,"rule1MaxNum":null,
            "rule1MinNum":null,"status":null,"version":null}})"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Json in = Json::parse(c.in).value();
        const Result<Json> out = c.trip(in);
        // ASSERT because *out below needs a value. The first row whose reader fails therefore ends
        // the test, and the rows after it are not run.
        ASSERT_TRUE(out) << out.error().message.toStdString();
        EXPECT_EQ(*out, Json::parse(c.out ? c.out : c.in).value()) << Json::write(*out).toStdString();
    }
}

// saleMethod may be absent and then reads as 0, whereas a record without status or hasSpec fails
// its reader in the test of broken answers.
TEST(StoreGoodsModels, a_goods_item_without_sale_method_reads_zero_and_writes_all_58_keys) {
    Json goods = Json::parse(kGoods).value();
    goods.remove(u"saleMethod");
    // An unknown key does not fail the reader, but the record has no place for it, so it is gone
    // when the record is written back.
    goods.set(u"extraKey"_s, Json(1));
    const Result<GoodsStruct> read = GoodsStruct::fromJson(goods);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->saleMethod, 0);
    const Json back = read->toJson();
    // The size alone proves little: the input also had 58 keys, one removed and one added. The
    // next two checks show by name that saleMethod came back and extraKey did not.
    EXPECT_EQ(back.size(), 58);
    EXPECT_EQ(back[u"saleMethod"], Json(0));
    EXPECT_EQ(back.find(u"extraKey"), nullptr);
}

// The row does not own its texts: name and in are bare pointers, so what they point to must live
// until the loop at the end of the test has run.
struct BadReadCase {
    const char* name;
    // Gives true when the text could be read, so a row passes when this returns false.
    std::function<bool(const Json&)> reads;
    const char* in;
};

// Reduces reading to success or failure. The record and the error are dropped, so it is the row's
// name in the trace that tells which broken text was accepted.
template <typename T>
std::function<bool(const Json&)> reads() {
    return [](const Json& j) { return bool(T::fromJson(j)); };
}

TEST(StoreGoodsModels, broken_answers_fail_their_reader) {
    QList<BadReadCase> cases;
    // These keys must be present even when they hold nothing: kGoods has an empty thumb and an
    // empty specStruct and can be read, while the same record without either key fails.
    for (const char* key : {"categoryList", "specStruct", "saleChannel", "isTempGoods", "hasSpec", "status", "name",
                            "thumb", "markExpiryDateType", "isTimePriceGoods"}) {
        // Parsed afresh for each key, so that each record lacks one key and not those of the
        // earlier rounds as well.
        Json goods = Json::parse(kGoods).value();
        goods.remove(QString::fromUtf8(key));
        // Keeps the generated texts alive, since the rows store pointers into them; a list local
        // to the loop body would leave those pointers dangling. When the list grows, it moves the
        // QByteArray objects but not the character data they refer to, so earlier pointers stay
        // valid.
        static QList<QByteArray> texts;
        // Wrapped in data because the detail model expects its record one level down.
        texts << Json::write(Json::object({{u"data"_s, goods}}));
        cases << BadReadCase{key, reads<StoreGoodsDetailModel>(), texts.last().constData()};
    }
    // Whole answers with a wrong shape. An empty list does not excuse a missing statusNum, a
    // single bad row such as 3 fails the whole page, and saleStatus 1 is not taken for true. The
    // page keyed disabledStatusCount has to be refused, so a reader changed to accept that
    // spelling would fail its row.
    cases << BadReadCase{"brand list without statusNum", reads<StoreBrandGoodsInterface>(),
                         R"({"code":0,"msg":"","data":{"count":0,"list":[]}})"}
          << BadReadCase{"store list with the count object spelt right", reads<StorePrivateGoodsInterface>(),
                         R"({"code":0,"msg":"","data":{"count":0,"disabledStatusCount":{"disabled":0,"enable":0,"total":0},"list":[]}})"}
          << BadReadCase{"goods row that is no object", reads<StoreBrandGoodsInterface>(),
                         R"({"code":0,"msg":"","data":{"count":1,"statusNum":{"putawayNum":0,"soldOutNum":0},"list":[3]}})"}
          << BadReadCase{"spec value with saleStatus 1", reads<StoreSpecsInterface>(),
                         R"({"code":0,"msg":"","data":{"count":1,"list":[{"id":1,"name":"S","parentId":0,"saleStatus":1,"storeId":0,"updateTime":"","version":0}]}})"}
          << BadReadCase{"add-on without thumb", reads<BaseListModel<GoodsIngredientListStruct>>(),
                         R"({"count":1,"list":[{"createTime":"","name":"珍珠","price":1,"stockType":0,"thumb":null}]})"}
          << BadReadCase{"add-on category without updateTime", reads<BaseListModel<GoodsIngredientCategoryListStruct>>(),
                         R"({"count":1,"list":[{"id":1,"name":"小料","storeId":0}]})"}
          << BadReadCase{"group goods without optionId", reads<GoodsCombinationDetailModel>(),
                         R"({"data":{"goodsInfo":[{"goodsId":1,"num":1}],"name":"饮品","rule":0}})"}
          << BadReadCase{"creation answer with a null id", reads<StoreSpecCreateInterface>(),
                         R"({"code":0,"msg":"","data":{"id":null}})"};
    for (const BadReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text must itself be valid JSON, as value() is taken first; the failure wanted here
        // is the reader's, over keys and types.
        EXPECT_FALSE(c.reads(Json::parse(c.in).value()));
    }
}

TEST(StoreGoodsModels, small_readers_give_what_their_callers_expect) {
    // A fractional id is cut and not rounded: 41.7 gives 41, where rounding would give 42.
    const auto created = StoreSpecCreateInterface::fromJson(Json::parse(R"({"code":0,"msg":"","data":{"id":41.7}})").value());
    ASSERT_TRUE(created);
    EXPECT_EQ(createdId(created->data), 41);
    // An answer without data is still readable, and createdId() passes the gap on as nullopt. A
    // data object with a null id is another matter: it fails the reader in the table above.
    const auto noData = StoreSpecCreateInterface::fromJson(Json::parse(R"({"code":0,"msg":""})").value());
    ASSERT_TRUE(noData);
    EXPECT_EQ(createdId(noData->data), std::nullopt);
    // A null data reads as an empty optional, so callers have to test data before they use it.
    const auto specs = StoreSpecsInterface::fromJson(Json::parse(R"({"code":0,"msg":"","data":null})").value());
    ASSERT_TRUE(specs);
    EXPECT_FALSE(specs->data);
    // A request with nothing set still writes all 17 keys. 12 of them are null, which leaves 5
    // that carry a default value.
    const Json written = GetSpecListReq{}.toJson();
    EXPECT_EQ(written.size(), 17);
    int nulls = 0;
    // isNull() adds 1 or 0, so the sum is the number of null keys.
    for (const auto& [key, value] : written.toObject()) nulls += value.isNull();
    EXPECT_EQ(nulls, 12);
    // The two numbers are joined by an underscore, and a second number of 0 is kept in the key,
    // not dropped.
    EXPECT_EQ(goodsSpecKey(12, 0), u"12_0");
}

}  // namespace
}  // namespace kelo::store_goods
