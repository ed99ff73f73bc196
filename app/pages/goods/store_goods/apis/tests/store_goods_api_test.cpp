// Every catalogue endpoint against the fixture back-end, as a table: the
// method, the path as it reaches the back-end (with and without a leading
// slash, behind one base address with a path of its own), and the query or
// body sent. Then the answers' shapes: detail answers one level deeper, an
// unreadable answer leaving the call's outcome unknown, a refusal read as one.
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "request/api/tests/api_test_support.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace kelo::test {
namespace {

using namespace kelo::store_goods;

// Adds a base address with a path to what ApiTest provides: backend, await() and last(). The tests
// build StoreGoodsApi without giving it an address, so their requests find the back-end through
// the KeloHttpManager configured here.
class StoreGoodsApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A base address with a path: "/gw" + "/api/..." must not become "//api".
        using namespace std::chrono_literals;
        // instance() is shared by the whole process, so this setting outlasts a single test. It is
        // made anew before each one, with the address that backend has at that point.
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl() + u"/gw"_s,
                                               .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
    }
    // Registers the answer of one endpoint. The path comes without a leading slash and without the
    // base path: api/goods/v1/category/get becomes the rule gw/api/goods/v1/category/get. The body
    // must be valid JSON, since value() is taken straight from the parse, and the rule has to be
    // in place before the call that should meet it.
    void answer(const QString& path, const QByteArray& body) {
        backend.addRule({.path = u"gw/"_s + path, .body = Json::parse(body).value()});
    }
};

// One row of the endpoint table. The request is held as a function and not as a running Future, so
// nothing is sent until the loop has registered the row's answer. A row leaves the query or the
// body empty where its method does not use it.
struct ApiCase {
    const char* name;
    std::function<Future<bool>()> call;
    QByteArray method;
    QString path;      // as the back-end receives it
    // Written as it reads after percent-decoding, with the keys in the order they are sent. A bare
    // key such as showBrand stands for a null value, while name= stands for an empty text.
    QString query;     // GET: the raw query text
    QByteArray body;   // POST: the JSON body
};

// Lets rows with different answer types share one column: the typed outcome is reduced to true
// when taken() gives an answer and to false when it gives null. The returned function keeps its
// own copy of f, but whatever f captured by reference must still be alive when it runs.
template <typename T>
std::function<Future<bool>()> readOk(std::function<Future<ApiOutcome<T>>()> f) {
    return [f] { return f().map([](const ApiOutcome<T>& r) { return r.taken() != nullptr; }); };
}

// Sets four fields and leaves the rest alone, so the update row can show unset ones such as
// describe, storeId and putOnDiyTime going out as null instead of being left out.
GoodsCategoryStruct sampleCategory() {
    GoodsCategoryStruct c;
    c.id = 31;
    c.name = u"茶饮"_s;
    c.status = 1;
    c.version = 4;
    return c;
}

// Checks the request more than the answer: each row is called once, and the request the back-end
// saw last is compared with the row. The lambdas in the table capture by reference, so api and the
// query and record objects must live until the loop has ended.
TEST_F(StoreGoodsApiTest, every_method_sends_its_path_method_and_parameters) {
    const StoreGoodsApi api;
    StoreIngredientLsReq ingredientQuery;
    ingredientQuery.isStoreAddBrand = true;
    // Empty and not unset, so the add-on list expects name= in its query. cateQuery leaves its
    // name unset, and its row expects a bare name.
    ingredientQuery.name = u""_s;
    ingredientQuery.storeId = 5;
    StoreIngredientsCateLsReq cateQuery;
    cateQuery.storeId = 5;
    cateQuery.isStoreAddBrand = false;
    StoreCombinationLsReq groupQuery;
    groupQuery.name = u""_s;
    // parentId stays unset and the create row expects 0 for it, while the unset id and version are
    // expected as null.
    GoodsSpecStruct spec;
    spec.name = u"Size"_s;
    spec.storeId = 5;
    GoodsCombinationCreateReq group;
    group.data.name = u"饮品"_s;
    group.data.status = 1;
    // Null values are not treated alike by the endpoints: the spec list sends a bare showBrand and
    // the add-on list a bare ids, but the product group list drops its null keys and sends
    // name=&page=1&pageSize=20. Handling them all in one way would fail one of these rows.
    const QList<ApiCase> cases{
        {"brand goods", readOk<StoreBrandGoodsInterface>([&] { return api.storeBrandGoodsListGet({{u"page"_s, Json(1)}}); }),
         "GET", u"/gw/api/goods/v1/goods/get-list"_s, u"page=1"_s, {}},
        {"store goods", readOk<StorePrivateGoodsInterface>([&] { return api.storePrivateGoodsListGet({{u"disabled"_s, Json(-1)}}); }),
         "GET", u"/gw/api/goods/v1/store/goods/get-store-private-goods-list"_s, u"disabled=-1"_s, {}},
        {"goods delete", readOk<BaseApiModel>([&] { return api.storePrivateGoodsDelete(7, 5); }),
         "POST", u"/gw/api/goods/v1/store/goods/delete-private-goods"_s, {}, R"({"data":[{"goodsId":7,"storeId":5}]})"},
        {"units", readOk<BaseApiModelEx<GoodsUnitListResp>>([&] { return api.unitListGet(); }),
         "GET", u"/gw/api/goods/v1/goods/unit-list"_s, {}, {}},
        {"category update always in the store's scope", readOk<BaseApiModelEx<BasePostModel>>([&] { return api.storeCategoryUpdate(sampleCategory()); }),
         "POST", u"/gw/api/goods/v1/category/update"_s, {},
         R"({"data":{"describe":null,"id":31,"isMustSelect":null,"name":"茶饮","status":1,"storeId":null,"thumb":null,"putOnType":null,"banner":null,"putOnDiyTime":null,"version":4,"parentId":null,"level":null},"isStoreAddBrand":false})"},
        {"category order, leading slash", readOk<BaseApiModel>([&] { return api.batchSetDisplayOrder({3, 1, 2}); }),
         "POST", u"/gw/api/goods/v1/category/batchSetDisplayOrder"_s, {}, R"({"ids":[3,1,2]})"},
        {"goods order, leading slash", readOk<BaseApiModel>([&] { return api.updateGoodsIdsSort(31, {9, 8}); }),
         "POST", u"/gw/api/goods/v1/category/updateGoodsIdsSort"_s, {}, R"({"id":31,"goodsIds":[9,8]})"},
        {"spec list without showBrand", readOk<StoreSpecsInterface>([&] { return api.storeSpecListGet(9999, 5, true); }),
         "GET", u"/gw/api/goods/v1/spec/get-list"_s, u"page=1&pageSize=9999&storeId=5&isStoreAddBrand=true&showBrand"_s, {}},
        {"spec create", readOk<StoreSpecCreateInterface>([&] { return api.storeSpecCreate(spec, false); }),
         "POST", u"/gw/api/goods/v1/spec/create"_s, {},
         R"({"data":{"id":null,"name":"Size","parentId":0,"version":null,"storeId":5},"isStoreAddBrand":false})"},
        {"spec rename carries the parent", readOk<BaseApiModel>([&] { return api.storeSpecUpdate(12, u"L"_s, 10, 5); }),
         "POST", u"/gw/api/goods/v1/spec/update"_s, {}, R"({"data":{"id":12,"storeId":5,"name":"L","parentId":10}})"},
        {"attribute list", readOk<StoreGoodsAttrLsInterface>([&] { return api.storeAttrListGet(5, false); }),
         "GET", u"/gw/api/goods/v1/attribute/get-list"_s, u"page=1&pageSize=9999&storeId=5&isStoreAddBrand=false"_s, {}},
        {"attribute rename without parent", readOk<BaseApiModel>([&] { return api.storeAttrUpdate(12, u"少冰"_s, 5); }),
         "POST", u"/gw/api/goods/v1/attribute/update"_s, {}, R"({"data":{"id":12,"storeId":5,"name":"少冰"}})"},
        {"add-on list keeps its nulls", readOk<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>([&] { return api.storeIngredientLsGet(ingredientQuery); }),
         "GET", u"/gw/api/goods/v1/ingredient/get-list"_s,
         u"isStoreAddBrand=true&categoryId=-1&ids&name=&page=1&pageSize=20&storeId=5&channel=0"_s, {}},
        {"add-on update has no scope", readOk<BaseApiModelEx<BasePostModel>>([&] { GoodsIngredientStruct i; i.name = u"珍珠"_s; i.categoryId = 2; return api.storeIngredientUpdate(i); }),
         "POST", u"/gw/api/goods/v1/ingredient/update"_s, {},
         R"({"data":{"categoryId":2,"code":null,"productSn":null,"costPrice":null,"id":null,"isFullOfNextDay":0,"name":"珍珠","price":0.0,"stock":null,"stockType":0,"thumb":null,"version":null,"storeId":null,"shelfLifeValue":null,"shelfLifeUnit":null,"expiryReminderValue":null,"expiryReminderUnit":null,"saveType":null}})"},
        {"add-on order from 1", readOk<BaseApiModel>([&] { return api.setIngredientDisplayOrder({{1, 40}, {2, 41}}); }),
         "POST", u"/gw/api/goods/v1/ingredient/set-display-order"_s, {}, R"({"data":[{"displayOrder":1,"id":40},{"displayOrder":2,"id":41}]})"},
        {"add-on categories", readOk<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>([&] { return api.storeIngredientCateLsGet(cateQuery); }),
         "GET", u"/gw/api/goods/v1/ingredient-category/get-list"_s,
         u"getAll&hasIngredient=0&name&page=1&pageSize=9999&storeId=5&isStoreAddBrand=false"_s, {}},
        {"add-on category rename sends version 0", readOk<BaseApiModel>([&] { return api.storeIngredientCateUpdate(3, u"小料"_s); }),
         "POST", u"/gw/api/goods/v1/ingredient-category/update"_s, {}, R"({"data":{"id":3,"version":0,"name":"小料"}})"},
        {"product groups drop null keys", readOk<BaseApiModelEx<GoodsCombinationListResp>>([&] { return api.storeCombinationLsGet(groupQuery); }),
         "GET", u"/gw/api/goods/v1/combination/get-list"_s, u"name=&page=1&pageSize=20"_s, {}},
        {"product group create", readOk<BaseApiModelEx<BasePostModel>>([&] { return api.storeCombinationCreate(group); }),
         "POST", u"/gw/api/goods/v1/combination/create"_s, {},
         R"({"data":{"goodsInfo":[],"id":null,"name":"饮品","remark":null,"rule":0,"rule0Num":null,"rule1MaxNum":null,"rule1MinNum":null,"status":1,"version":null}})"},
        {"product group status", readOk<BaseApiModel>([&] { return api.storeCombinationStatusChange({4}, 0); }),
         "POST", u"/gw/api/goods/v1/combination/change-status"_s, {}, R"({"ids":[4],"status":0})"},
    };
    for (const ApiCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For example /gw/api/goods/v1/goods/unit-list loses four characters and becomes
        // api/goods/v1/goods/unit-list. answer() then puts gw/ in front again, as rule paths carry
        // no leading slash.
        QString path = c.path.mid(4);  // the rule's path, behind "/gw/"
        // The answer types in the table all accept a null data, so one text serves every row.
        answer(path, R"({"code":0,"msg":"ok","data":null})");
        // Awaiting ends the exchange, so last() below describes this row's request and not the
        // previous one.
        EXPECT_TRUE(await(c.call()));
        EXPECT_EQ(last().method, c.method);
        EXPECT_EQ(last().path, c.path);
        // The query is compared as text, so a changed order of keys fails the row. A body is
        // compared as parsed JSON, where spacing has no effect, and its raw text is printed on a
        // mismatch.
        if (c.method == "GET") EXPECT_EQ(QUrl::fromPercentEncoding(last().query.toUtf8()), c.query);
        else EXPECT_EQ(Json::parse(last().body).value(), Json::parse(c.body).value()) << last().body.toStdString();
    }
}

TEST_F(StoreGoodsApiTest, goods_create_body_is_plain_json_of_every_key) {
    StoreGoodsStructReq req;
    req.data.name = u"美式"_s;
    req.data.categoryList = {3};
    req.data.saleChannel = {1, 2};
    req.isSync = 1;
    req.syncChannel = {.selffetch = 1, .takeout = 1, .eatIn = 1, .booking = 0};
    answer(u"api/goods/v1/goods/create"_s, R"({"code":0,"msg":"ok","data":{"id":88}})");
    // The outcome is kept in a variable because r is a pointer obtained from it and is read
    // further down.
    const auto outcome = await(StoreGoodsApi().storeGoodsCreate(req));
    const auto* r = outcome.taken();
    ASSERT_TRUE(r);
    // data can be empty even in an answer that was taken, as with the null data of the table
    // above. ASSERT leaves the test here, where EXPECT would go on to read the id from nothing.
    ASSERT_TRUE(r->data);
    EXPECT_EQ(r->data->id, 88);
    const Json body = Json::parse(last().body).value();
    // Counts the keys directly under data, not those of nested objects. Few fields were set above,
    // so most of the 58 are defaults or nulls that are still written.
    EXPECT_EQ(body[u"data"].size(), 58);
    EXPECT_EQ(body[u"syncChannel"], Json::parse(R"({"selffetch":1,"takeout":1,"eatIn":1,"booking":0})").value());
    // Not set above, so this is the request's default, and it is written out.
    EXPECT_EQ(body[u"isStoreAddBrand"], Json(false));
}

TEST_F(StoreGoodsApiTest, details_nest_their_record_and_unreadable_answers_fail) {
    answer(u"api/goods/v1/category/get"_s,
           R"({"code":0,"msg":"ok","data":{"data":{"id":31,"name":"茶饮","status":1,"version":2}}})");
    const auto cateOutcome = await(StoreGoodsApi().storeCateDetailGet(31));
    const auto* cate = cateOutcome.taken();
    ASSERT_TRUE(cate);
    ASSERT_TRUE(cate->data);
    // The first data is the envelope's optional payload, the second the record that the detail
    // endpoint nests inside it.
    EXPECT_EQ(cate->data->data.name, u"茶饮");
    EXPECT_EQ(QUrl::fromPercentEncoding(last().query.toUtf8()), u"id=31");

    // The group one level too shallow: "data" has no "data".
    answer(u"api/goods/v1/combination/get"_s, R"({"code":0,"msg":"ok","data":{"name":"饮品","rule":0,"goodsInfo":[]}})");
    // The code is 0, so the back-end reports success, yet the payload does not fit the detail
    // model. That counts as unknown and not as a refusal.
    EXPECT_TRUE(await(StoreGoodsApi().storeCombinationDetailGet(4)).unknown());
    // A list entry without its version fails the whole page.
    answer(u"api/goods/v1/combination/get-list"_s,
           R"({"code":0,"msg":"ok","data":{"count":1,"list":[{"id":4,"name":"饮品","rule":0}]}})");
    // The detail record is less strict about this key: the model tests read one without a version
    // and write it back as null.
    EXPECT_TRUE(await(StoreGoodsApi().storeCombinationLsGet({})).unknown());
    // A refusal is the back-end's code and words, never an unknown outcome.
    answer(u"api/goods/v1/spec/delete"_s, R"({"code":40001,"msg":"规格已被使用"})");
    // The answer has no data key at all; the non-zero code is enough to make it a refusal, and its
    // message reaches the caller word for word.
    const auto refused = await(StoreGoodsApi().storeSpecDelete(3, 5));
    ASSERT_TRUE(refused.refusal());
    EXPECT_EQ(refused.refusal()->code, 40001);
    EXPECT_EQ(refused.refusal()->message, u"规格已被使用");
}

}  // namespace
}  // namespace kelo::test
