// The demo store's goods library edits as the back-end reads them: a
// category update names no catalogue (isStoreAddBrand false, also for a
// brand category) and an add-on category rename carries version 0; a key of
// another type is refused with its name and changes nothing.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "request/kelo_http_manager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace kelo::store_goods;
using namespace Qt::StringLiterals;

namespace {

class DemoGoodsLibraryTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = QStringLiteral(KELO_DEMO_SEED_DIR)});
        ASSERT_TRUE(store->install().ok());
    }
    // The envelope of a raw POST (null when unreadable).
    Json post(const QString& path, const Json& body) {
        auto r = await(KeloHttpManager::instance().request(path, KeloHttpMethod::post, body, {}, false));
        return r ? *r : Json();
    }
    GoodsCategoryStruct category(qint64 id) {
        auto r = await(StoreGoodsApi().storeCateDetailGet(id));
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? r->data->data : GoodsCategoryStruct{};
    }
    std::unique_ptr<demo::DemoStore> store;
};

}  // namespace

TEST_F(DemoGoodsLibraryTest, a_category_update_finds_its_category_in_either_catalogue) {
    for (const qint64 id : {qint64(2), qint64(101)}) {  // a brand category, a store one
        GoodsCategoryStruct c = category(id);
        c.name = u"改名%1"_s.arg(id);
        auto r = await(StoreGoodsApi().storeCategoryUpdate(c));
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->code, 0) << id << " " << r->msg.toStdString();
        EXPECT_EQ(category(id).name, c.name);
    }
    GoodsCategoryStruct c = category(2);
    Json body = Json::object({{u"data"_s, c.toJson()}, {u"isStoreAddBrand"_s, u"false"_s}});
    const Json refused = post(u"api/goods/v1/category/update"_s, body);
    EXPECT_EQ(refused[u"code"].toInt(), 400);
    EXPECT_TRUE(refused[u"msg"].toString().contains(u"isStoreAddBrand"_s));
}

TEST_F(DemoGoodsLibraryTest, an_add_on_category_rename_carries_version_0) {
    auto r = await(StoreGoodsApi().storeIngredientCateUpdate(7, u"加料"_s));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 0) << r->msg.toStdString();
    const struct {
        const char* what;
        Json data;
    } wrong[] = {
        {"version as text", Json::object({{u"id"_s, 7}, {u"version"_s, u"0"_s}, {u"name"_s, u"小料"_s}})},
        {"no version", Json::object({{u"id"_s, 7}, {u"name"_s, u"小料"_s}})},
        {"id as text", Json::object({{u"id"_s, u"7"_s}, {u"version"_s, 0}, {u"name"_s, u"小料"_s}})},
    };
    for (const auto& w : wrong) {
        const Json answer = post(u"api/goods/v1/ingredient-category/update"_s, Json::object({{u"data"_s, w.data}}));
        EXPECT_EQ(answer[u"code"].toInt(), 400) << w.what;
        EXPECT_TRUE(answer[u"msg"].toString().startsWith(u"参数错误"_s)) << w.what;
    }
    // The rename stands; the refused ones changed nothing.
    QStringList names;
    for (const Json& c : store->area(u"goodsLibrary")[u"ingredientCategories"].toArray()) names << c[u"name"].toString();
    EXPECT_TRUE(names.contains(u"加料"_s)) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(u"小料"_s)) << names.join(u',').toStdString();
}
