// The demo store's goods library edits as the back-end reads them: a
// category update names no catalogue (isStoreAddBrand false, also for a
// brand category) and an add-on category rename carries version 0; a key of
// another type is refused with its name and changes nothing.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "request/kelo_http_manager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kelo;
using namespace kelo::store_goods;
using namespace Qt::StringLiterals;

namespace {

class DemoGoodsLibraryTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        ASSERT_TRUE(store->install().ok());
    }
    // The envelope of a raw POST (null when unreadable).
    Json post(const QString& path, const Json& body) {
        auto r = await(KeloHttpManager::instance().request(path, KeloHttpMethod::post, body, {}, false));
        return r ? *r : Json();
    }
    GoodsCategoryStruct category(qint64 id) {
        const auto rOutcome = await(StoreGoodsApi().storeCateDetailGet(id));
        const auto* r = rOutcome.answer();
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? r->data->data : GoodsCategoryStruct{};
    }
    // A store goods of one spec at `price`, saved with its sync to `channels`.
    static StoreGoodsStructReq storeGoods(const QString& name, qint64 category, double price, GoodsSyncTypeDataStruct channels) {
        StoreGoodsStructReq req;
        req.data.name = name;
        req.data.status = 1;
        req.data.type = 0;
        req.data.unit = u"杯"_s;
        req.data.categoryList = {category};
        store_goods::GoodsDetailSpecData spec;
        spec.price = Json(price);
        req.data.spec = QList<store_goods::GoodsDetailSpecData>{spec};
        req.isSync = 1;
        req.syncChannel = channels;
        return req;
    }
    std::unique_ptr<demo::DemoStore> store;
};

}  // namespace

TEST_F(DemoGoodsLibraryTest, a_category_update_finds_its_category_in_either_catalogue) {
    for (const qint64 id : {qint64(2), qint64(101)}) {  // a brand category, a store one
        GoodsCategoryStruct c = category(id);
        c.name = u"改名%1"_s.arg(id);
        const auto rOutcome = await(StoreGoodsApi().storeCategoryUpdate(c));
        const auto* r = rOutcome.answer();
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
    const auto rOutcome = await(StoreGoodsApi().storeIngredientCateUpdate(7, u"加料"_s));
    const auto* r = rOutcome.answer();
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

// A store goods saved with its sync to pickup and dine-in is on those menus
// (list, details, cart price) and in their sales lists, and not on delivery's;
// the terminals are told which goods changed.
TEST_F(DemoGoodsLibraryTest, a_store_goods_saved_with_its_sync_reaches_the_menus_it_names) {
    QSignalSpy changed(store.get(), &demo::DemoStore::goodsChanged);
    const StoreGoodsStructReq req = storeGoods(u"桂花乌龙"_s, 11, 16.0, {.selffetch = 1, .takeout = 0, .eatIn = 1, .booking = 0});
    const auto createdOutcome = await(StoreGoodsApi().storeGoodsCreate(req));
    const auto* created = createdOutcome.answer();
    ASSERT_TRUE(created && created->code == 0 && created->data) << (created ? created->msg.toStdString() : "");
    const qint64 id = created->data->id;
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QList<qint64>>(), QList<qint64>({id}));

    for (const auto& [channel, onMenu] : {std::pair{0, true}, {2, true}}) {
        SCOPED_TRACE(channel);
        auto list = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, channel}, {u"name"_s, u""_s}, {u"memberId"_s, 0}}, false));
        ASSERT_TRUE(list && list->data);
        const auto tile = std::find_if(list->data->list.begin(), list->data->list.end(), [&](const auto& t) { return t.id == id; });
        ASSERT_EQ(tile != list->data->list.end(), onMenu);
        EXPECT_DOUBLE_EQ(tile->minPrice, 16.0);
        auto batch = answered(CheckstandApi().goodsDetailBatchGet({{u"channel"_s, channel}, {u"goodsList"_s, Json::array({Json::object({{u"id"_s, id}})})}}));
        ASSERT_TRUE(batch && batch->data);
        ASSERT_EQ(batch->data->goodsList.size(), 1);
        EXPECT_EQ(batch->data->goodsList[0].code, 0);
        EXPECT_EQ(batch->data->goodsList[0].goods.name, u"桂花乌龙"_s);
    }
    // The sales list of pickup lists it; delivery's does not.
    for (const auto& [channel, listed] : {std::pair{0, true}, {1, false}}) {
        fixture::RecordedRequest r{.method = "GET", .path = u"api/goods/v1/store/goods/get-list"_s,
                                   .query = u"page=1&pageSize=50&storeId=2001&channel=%1&categoryId=-1&status=-1&sellOff=-1"
                                            u"&sellOut=-1&name=&type=-1&showAllSpec=1"_s.arg(channel)};
        const auto reply = store->respond(r);
        ASSERT_TRUE(reply);
        bool found = false;
        for (const Json& row : reply->body[u"data"][u"list"].toArray()) found = found || row[u"goodsId"].toInt() == id;
        EXPECT_EQ(found, listed) << channel;
    }
}

// The menu shows goods by category: a store goods is listed under the
// categories it was saved in, the menu's own when it has them, else the
// library's category added to the menu (a child under its parent).
TEST_F(DemoGoodsLibraryTest, a_store_goods_is_on_the_menu_under_the_categories_it_was_saved_in) {
    const struct {
        qint64 category;
        QList<std::pair<qint64, QString>> path;  // top category, then the child, as the menu lists them
    } cases[] = {
        {11, {{1, u"奶茶"_s}, {11, u"经典奶茶"_s}}},   // a child category the menu has
        {2, {{2, u"咖啡"_s}}},                         // a top category the menu has
        {102, {{102, u"门店小食"_s}}},                 // the store's own, not on the menu yet
        {111, {{101, u"门店特调"_s}, {111, u"门店热饮"_s}}},  // the store's own child and its parent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        const StoreGoodsStructReq req =
            storeGoods(u"新品%1"_s.arg(c.category), c.category, 9.5, {.selffetch = 1, .takeout = 1, .eatIn = 1, .booking = 0});
        const auto createdOutcome = await(StoreGoodsApi().storeGoodsCreate(req));
        const auto* created = createdOutcome.answer();
        ASSERT_TRUE(created && created->code == 0 && created->data) << (created ? created->msg.toStdString() : "");
        const qint64 id = created->data->id;
        for (const int channel : {0, 2}) {
            SCOPED_TRACE(channel);
            auto list = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, channel}, {u"name"_s, u""_s}, {u"memberId"_s, 0}}, false));
            ASSERT_TRUE(list && list->data);
            const QList<kelo::GoodsCategoryListStruct>* level = &list->data->cateList;
            for (const auto& [cateId, name] : c.path) {
                const auto at = std::find_if(level->begin(), level->end(), [&](const auto& x) { return x.id == cateId; });
                ASSERT_NE(at, level->end()) << "no category " << cateId;
                EXPECT_EQ(at->name, name);
                EXPECT_EQ(at->goodsIdsSort.count(id), 1) << "not filed under " << cateId;
                level = &at->children;
            }
        }
    }
    // Each category the menu did not have is added once, at the end.
    auto list = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, 0}, {u"name"_s, u""_s}, {u"memberId"_s, 0}}, false));
    ASSERT_TRUE(list && list->data);
    QList<qint64> tops;
    for (const auto& c : list->data->cateList) tops << c.id.value_or(0);
    EXPECT_EQ(tops, (QList<qint64>{1, 2, 3, 4, 5, 102, 101}));
}

// A goods of several specs is sold as it was saved: a spec per saved row
// under its spec value's id, named as its group names it, at its price;
// the menu's tile shows the range and the sales list a row per spec.
TEST_F(DemoGoodsLibraryTest, a_store_goods_of_several_specs_is_on_the_menu_with_each_spec_at_its_price) {
    StoreGoodsStructReq req = storeGoods(u"门店薯条"_s, 102, 0, {.selffetch = 1, .takeout = 1, .eatIn = 1, .booking = 0});
    req.data.hasSpec = 1;
    store_goods::GoodsExtraList group;
    group.id = 121;
    group.name = u"门店分量"_s;
    group.values = {{.id = 122, .name = u"小份"_s}, {.id = 123, .name = u"大份"_s}};
    req.data.specStruct = {group};
    QList<store_goods::GoodsDetailSpecData> rows;
    for (const auto& [option, price] : {std::pair{qint64(122), 12.5}, {qint64(123), 15.0}}) {
        store_goods::GoodsDetailSpecData row;
        row.optionId = option;
        row.price = Json(price);
        rows << row;
    }
    req.data.spec = rows;
    const auto createdOutcome = await(StoreGoodsApi().storeGoodsCreate(req));
    const auto* created = createdOutcome.answer();
    ASSERT_TRUE(created && created->code == 0 && created->data) << (created ? created->msg.toStdString() : "");
    const qint64 id = created->data->id;

    auto list = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, 0}, {u"name"_s, u""_s}, {u"memberId"_s, 0}}, false));
    ASSERT_TRUE(list && list->data);
    const auto tile = std::find_if(list->data->list.begin(), list->data->list.end(), [&](const auto& t) { return t.id == id; });
    ASSERT_NE(tile, list->data->list.end());
    EXPECT_EQ(tile->hasSpec, 1);
    EXPECT_DOUBLE_EQ(tile->minPrice, 12.5);
    EXPECT_DOUBLE_EQ(tile->maxPrice, 15);
    auto batch = answered(CheckstandApi().goodsDetailBatchGet({{u"channel"_s, 0}, {u"goodsList"_s, Json::array({Json::object({{u"id"_s, id}})})}}));
    ASSERT_TRUE(batch && batch->data && batch->data->goodsList.size() == 1);
    const GoodsDetailModel& detail = batch->data->goodsList[0].goods;
    EXPECT_EQ(detail.hasSpec, 1);
    EXPECT_EQ(detail.specName, u"门店分量"_s);
    ASSERT_TRUE(detail.spec && detail.spec->size() == 2);
    EXPECT_EQ(detail.spec->at(0).specId, 122);
    EXPECT_EQ(detail.spec->at(0).name.value_or(QString()), u"小份"_s);
    EXPECT_DOUBLE_EQ(detail.spec->at(0).price, 12.5);
    EXPECT_EQ(detail.spec->at(1).specId, 123);
    EXPECT_EQ(detail.spec->at(1).name.value_or(QString()), u"大份"_s);
    EXPECT_DOUBLE_EQ(detail.spec->at(1).price, 15);

    fixture::RecordedRequest r{.method = "GET", .path = u"api/goods/v1/store/goods/get-list"_s,
                               .query = u"page=1&pageSize=50&storeId=2001&channel=0&categoryId=-1&status=-1&sellOff=-1"
                                        u"&sellOut=-1&name=&type=-1&showAllSpec=1"_s};
    const auto reply = store->respond(r);
    ASSERT_TRUE(reply);
    QList<qint64> specs;
    QStringList names;
    for (const Json& row : reply->body[u"data"][u"list"].toArray())
        if (row[u"goodsId"].toInt() == id)
            for (const Json& s : row[u"allSpec"].toArray()) {
                specs << s[u"specId"].toInt();
                names << s[u"specName"].toString();
            }
    EXPECT_EQ(specs, (QList<qint64>{122, 123}));
    EXPECT_EQ(names, (QStringList{u"小份"_s, u"大份"_s})) << "a sales row is named by its spec value, not its group";
}

// What the store refuses in a stock or a price, as its back-end does: a
// stock below 0 (the sale control's goods and add-on stock, a library goods)
// and a price outside 0 to 99999.99 (a library goods' spec, an add-on, a
// product group's extra price), each with its code and word and nothing
// held; the same request with a good figure is taken.
TEST_F(DemoGoodsLibraryTest, a_stock_below_0_and_a_price_out_of_range_are_refused_and_held_nowhere) {
    using Answer = std::pair<qint64, QString>;
    const auto envelope = [](const auto& r) {
        const auto* a = r.answer();
        return a ? Answer{a->code, a->msg} : Answer{-1, QString()};
    };
    const auto goods = [&](double price, qint64 stock) {
        StoreGoodsStructReq req = storeGoods(u"桂花乌龙"_s, 11, price, {.selffetch = 1, .takeout = 0, .eatIn = 1, .booking = 0});
        (*req.data.spec)[0].stockType = 1;
        (*req.data.spec)[0].stock = Number(stock);
        return envelope(await(StoreGoodsApi().storeGoodsCreate(req)));
    };
    const auto addOn = [&](double price, qint64 stock) {
        GoodsIngredientStruct a;
        a.categoryId = 8;
        a.name = u"椰果"_s;
        a.price = price;
        a.stockType = 1;
        a.stock = stock;
        return envelope(await(StoreGoodsApi().storeIngredientCreate(a, false)));
    };
    const auto group = [&](double markup) {
        GoodsCombinationCreateReq req;
        req.data.name = u"小食组"_s;
        req.data.rule0Num = 1;
        GoodsCombinationGoodsInfo entry;
        entry.goodsId = 2;
        entry.priceMarkup = markup;
        req.data.goodsInfo = {entry};
        return envelope(await(StoreGoodsApi().storeCombinationCreate(req)));
    };
    const auto answerOf = [&](const Json& reply) { return Answer{reply[u"code"].toInt(), reply[u"msg"].toString()}; };
    const auto saleStock = [&](qint64 stock, qint64 base) {
        const Json row = Json::object({{u"defaultStock"_s, Json(base)}, {u"isFullOfNextDay"_s, Json(0)}, {u"name"_s, Json(u""_s)},
                                       {u"sellOff"_s, Json(0)}, {u"specId"_s, Json(20)}, {u"stock"_s, Json(stock)},
                                       {u"stockType"_s, Json(1)}, {u"price"_s, Json(13.0)}, {u"bookingDate"_s, Json(u""_s)}});
        return answerOf(post(u"api/goods/v1/store/goods/set-stock"_s,
                             Json::object({{u"data"_s, Json::object({{u"storeId"_s, Json(2001)}, {u"goodsId"_s, Json(2)},
                                                                      {u"channel"_s, Json(0)}, {u"storeSpec"_s, Json::array({row})},
                                                                      {u"channels"_s, Json::array({0})}})}})));
    };
    const auto saleAddOnStock = [&](qint64 stock) {
        return answerOf(post(u"api/goods/v1/store/ingredient/set-stock"_s,
                             Json::object({{u"storeId"_s, Json(2001)}, {u"channels"_s, Json::array({0})},
                                           {u"ingredientId"_s, Json(31)}, {u"stockType"_s, Json(1)}, {u"stock"_s, Json(stock)},
                                           {u"defaultStock"_s, Json(10)}, {u"isFullOfNextDay"_s, Json(1)}})));
    };
    const QString range = u"商品价格需在0~99999.99之间"_s, below = u"库存不能小于0"_s;
    struct Case {
        const char* what;
        std::function<Answer()> send;
        Answer refusal;  // code 0: taken
    };
    const Case cases[] = {
        {"goods price too high", [&] { return goods(100000, 5); }, {400, range}},
        {"goods price below 0", [&] { return goods(-1, 5); }, {400, range}},
        {"goods stock below 0", [&] { return goods(12, -1); }, {400, below}},
        {"add-on price too high", [&] { return addOn(1e20, 5); }, {400, range}},
        {"add-on stock below 0", [&] { return addOn(2, -3); }, {400, below}},
        {"group extra price too high", [&] { return group(123456); }, {400, range}},
        {"sale stock below 0", [&] { return saleStock(-3, 20); }, {40001, below}},
        {"sale base stock below 0", [&] { return saleStock(3, -20); }, {40001, below}},
        {"sale add-on stock below 0", [&] { return saleAddOnStock(-1); }, {40001, below}},
        {"goods at the top price", [&] { return goods(99999.99, 0); }, {0, {}}},
        {"add-on", [&] { return addOn(2.5, 0); }, {0, {}}},
        {"group", [&] { return group(0); }, {0, {}}},
        {"sale stock", [&] { return saleStock(0, 20); }, {0, {}}},
        {"sale add-on stock", [&] { return saleAddOnStock(4); }, {0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Json::write(store->area(u"goodsLibrary")) + Json::write(store->area(u"goodsSale"));
        const Answer answer = c.send();
        EXPECT_EQ(answer.first, c.refusal.first) << answer.second.toStdString();
        if (c.refusal.first == 0) continue;
        EXPECT_EQ(answer.second, c.refusal.second);
        EXPECT_EQ(Json::write(store->area(u"goodsLibrary")) + Json::write(store->area(u"goodsSale")), before)
            << "a refused figure was held";
    }
}

// A goods' stock is one figure: the menu's tile reads what the goods pages'
// sales list holds, a limited stock as its figure and a stock of 0 sold
// out, and a goods without a limit neither.
TEST_F(DemoGoodsLibraryTest, a_goods_stock_reads_the_same_on_the_menu_and_on_the_goods_pages) {
    fixture::RecordedRequest r{.method = "GET", .path = u"api/goods/v1/store/goods/get-list"_s,
                               .query = u"page=1&pageSize=50&storeId=2001&channel=0&categoryId=-1&status=-1&sellOff=-1"
                                        u"&sellOut=-1&name=&type=-1&showAllSpec=1"_s};
    const auto sales = store->respond(r);
    ASSERT_TRUE(sales);
    auto menu = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, 0}, {u"name"_s, u""_s}, {u"memberId"_s, 0}}, false));
    ASSERT_TRUE(menu && menu->data);
    const struct {
        qint64 goodsId;
        const char* name;
        bool limited;
        double stock;
    } cases[] = {{14, "黄油可颂, sold out", true, 0}, {15, "葡式蛋挞, 8 left", true, 8}, {1, "珍珠奶茶, no limit", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json* row = nullptr;
        for (const Json& g : sales->body[u"data"][u"list"].toArray())
            if (g[u"goodsId"].toInt() == c.goodsId) row = &g;
        ASSERT_NE(row, nullptr);
        const Json& spec = (*row)[u"allSpec"].toArray().front();
        EXPECT_EQ(spec[u"stockType"].toInt(), c.limited ? 1 : 0);
        const auto tile = std::find_if(menu->data->list.begin(), menu->data->list.end(), [&](const auto& t) { return t.id == c.goodsId; });
        ASSERT_NE(tile, menu->data->list.end());
        EXPECT_EQ(tile->showStock != 0, c.limited);
        if (!c.limited) continue;
        EXPECT_DOUBLE_EQ(spec[u"stock"].toReal(), c.stock);
        EXPECT_DOUBLE_EQ(tile->stock.toReal(), c.stock);
    }
}
