// The menu cache against the fixture back-end: the goods list, the details in
// batches with retries, lookups and the custom-item ids.
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <tuple>

namespace kelo::test {
namespace {

Json goodsEntry(qint64 id, double stock = 10) {
    GoodsListStruct g;
    g.id = id;
    g.name = QStringLiteral("g");
    g.stock = stock;
    return g.toJson();
}

class MenuDatabaseTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 3).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
    }
    // A goods list of `count` goods, ids 1..count (but `without`).
    void serveList(int count, std::chrono::milliseconds delay = {}, double stock = 10, qint64 without = 0) {
        Json::Array list;
        for (int i = 1; i <= count; ++i)
            if (i != without) list.push_back(goodsEntry(i, stock));
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"count", count}, {"discountRights", 10.0},
                                                                      {"cateList", Json::array({})},
                                                                      {"list", Json(std::move(list))},
                                                                      {"canOrder", true}, {"canNotOrderTip", ""},
                                                                      {"orderUnit", false}})}}),
                         .delay = delay});
    }
    // Details answered for the ids asked; `codeOf` decides each goods' code.
    // With a delay, the next `times` batches wait that long.
    void serveDetails(std::function<qint64(qint64 id)> codeOf, std::chrono::milliseconds delay = {}, int times = -1) {
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                         .delay = delay,
                         .times = times,
                         .respond = [this, codeOf](const fixture::RecordedRequest& r) {
                             auto body = r.bodyJson();
                             Json::Array out;
                             QList<qint64> asked;
                             for (const Json& g : body->find(u"goodsList")->toArray()) {
                                 const qint64 id = g.find(u"id")->toInt();
                                 asked << id;
                                 GoodsDetailModel d = cartGoods(id, cartSpec(specId, price));
                                 d.productSn = {id % 2 ? QStringLiteral("odd") : QStringLiteral("even")};
                                 out.push_back(Json::object({{"code", codeOf(id)}, {"id", id}, {"goods", d.toJson()}}));
                             }
                             batches << asked;
                             return fixture::FixtureReply{.body = Json::object(
                                 {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"goodsList", Json(std::move(out))}})}})};
                         }});
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloMenuDatabase> menu;
    QList<QList<qint64>> batches;
    double price = 2;
    qint64 specId = 1;
};

TEST_F(MenuDatabaseTest, details_come_in_batches_of_fifty_with_the_custom_items_last) {
    serveList(120);
    menu->localizeTempGoodsIdsSet({901, 902, 903});
    serveDetails([](qint64) { return 0; });
    const Result<BaseApiModel> r = await(menu->keloLocalizeInit(0));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->code, 0);
    EXPECT_TRUE(menu->menuLoaded());
    ASSERT_EQ(batches.size(), 3);
    std::multiset<qsizetype> sizes;
    for (const auto& b : batches) sizes.insert(b.size());
    EXPECT_EQ(sizes, (std::multiset<qsizetype>{50, 50, 23}));
    EXPECT_EQ(menu->detailCount(0), 123);
    EXPECT_EQ(menu->localizeTempGoodsIdsGet(), (QList<qint64>{901, 902, 903}));
}

TEST_F(MenuDatabaseTest, failed_ids_are_retried_then_dropped_and_314016_keeps_the_goods) {
    serveList(4);
    serveDetails([](qint64 id) -> qint64 { return id == 2 ? 500 : id == 3 ? 314016 : 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    // One first try, then three retry passes for goods 2, then it leaves the menu.
    ASSERT_EQ(batches.size(), 4);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(batches[i], (QList<qint64>{2}));
    EXPECT_EQ(menu->goodsDetail(0, 2), nullptr);
    EXPECT_EQ(menu->goodsDetail(0, 3), nullptr);  // never stored, not dropped from the list
    QList<qint64> listed;
    for (const auto& g : menu->goodsList(0)->data->list) listed << g.id;
    EXPECT_EQ(listed, (QList<qint64>{1, 3, 4}));
}

TEST_F(MenuDatabaseTest, lookups_hand_out_copies_and_a_bar_code_finds_the_later_goods) {
    serveList(4);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    GoodsDetailInterface byId = menu->keloGetGoodsDetail(3);
    ASSERT_EQ(byId.code, 0);
    byId.data->name = QStringLiteral("changed");
    EXPECT_EQ(menu->goodsDetail(0, 3)->name, QStringLiteral("Goods 3"));
    const GoodsDetailInterface byCode = menu->keloGetGoodsDetail(std::nullopt, QStringLiteral("even"));
    ASSERT_EQ(byCode.code, 0);
    EXPECT_EQ(byCode.data->id, 4);
    const GoodsDetailInterface none = menu->keloGetGoodsDetail(std::nullopt, QStringLiteral("nope"));
    EXPECT_EQ(none.code, -1);
    EXPECT_EQ(none.msg, t().services.menuDatabase.invalidBarcode);
    EXPECT_EQ(menu->keloGetGoodsDetail(99).msg, QString());
}

// Goods sharing a bar code (every even id "even", every odd one "odd"): the
// lookup finds the one that comes later in the detail map, whose order is
// the goods list's however the batches answered (24 in flight). A detail a
// push fetches again keeps its place; a goods the menu dropped and took
// back comes last. Before, the map's hash order chose, any of them.
TEST_F(MenuDatabaseTest, of_goods_sharing_a_bar_code_the_later_in_the_map_is_found) {
    serveList(120);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    auto found = [&](const char* code) {
        const GoodsDetailInterface r = menu->keloGetGoodsDetail(std::nullopt, QString::fromLatin1(code));
        return r.code == 0 && r.data ? r.data->id : qint64(-1);
    };
    const auto push = [&](qint64 id) {
        MqttGoodsUpdate update;
        update.goodsIds = QList<qint64>{id};
        return await(menu->keloGoodsDetailSync(update, 0));
    };
    EXPECT_EQ(found("even"), 120);
    EXPECT_EQ(found("odd"), 119);
    // A push for goods 2 and 7: their details are replaced where they stand.
    ASSERT_TRUE(push(2));
    ASSERT_TRUE(push(7));
    EXPECT_EQ(found("even"), 120);
    EXPECT_EQ(found("odd"), 119);
    // Goods 4 leaves the menu and comes back: now the last of the map.
    serveList(120, {}, 10, 4);
    ASSERT_TRUE(push(4));
    ASSERT_EQ(menu->goodsDetail(0, 4), nullptr);
    serveList(120);
    ASSERT_TRUE(push(4));
    EXPECT_EQ(found("even"), 4);
    EXPECT_EQ(found("odd"), 119);
}

TEST_F(MenuDatabaseTest, a_stored_detail_reads_back_as_given_until_it_is_replaced) {
    // A set meal with a fixed part, bar codes and a spec: every field comes
    // back from the stored text, and what was read goes when it is replaced.
    GoodsDetailModel part = cartGoods(41, cartSpec(2, 3.5));
    GoodsDetailModel meal = cartGoods(40, cartSpec(1, 18, 0.5), 1);
    meal.fixedGoods = QList<GoodsDetailModel>{part};
    meal.productSn = {QStringLiteral("6901234567892"), QStringLiteral("meal-40")};
    meal.describe = QStringLiteral("两人套餐");
    menu->setGoodsDetail(0, meal);
    const GoodsDetailModel* read = menu->goodsDetail(0, 40);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(json::toText(*read), json::toText(meal));
    EXPECT_EQ(menu->goodsDetail(0, 40), read) << "a second lookup reads nothing again";
    const GoodsDetailInterface byCode = menu->keloGetGoodsDetail(std::nullopt, QStringLiteral("meal-40"));
    ASSERT_EQ(byCode.code, 0);
    EXPECT_EQ(json::toText(*byCode.data), json::toText(meal));
    EXPECT_EQ(menu->goodsDetail(2, 40), nullptr) << "the other channel has not got it";

    meal.spec->first().price = 20;
    menu->setGoodsDetail(0, meal);
    ASSERT_NE(menu->goodsDetail(0, 40), nullptr);
    EXPECT_EQ(menu->goodsDetail(0, 40)->spec->first().price, 20);
    menu->setGoodsDetail(2, meal);
    EXPECT_EQ(json::toText(*menu->goodsDetail(2, 40)), json::toText(meal));
    EXPECT_EQ(menu->detailCount(0), 1);
    EXPECT_EQ(menu->detailCount(2), 1);
}

TEST(StoredGoodsDetailTest, records_read_from_equal_json_are_the_same_and_any_difference_keeps_them_apart) {
    const GoodsDetailModel goods = cartGoods(7, cartSpec(70, 12.5));
    const Json written = goods.toJson();
    auto changed = [&written](const std::function<void(Json::Object&)>& change) {
        Json out = written;
        change(out.toObject());
        return out;
    };
    auto member = [](Json::Object& o, QStringView key) -> Json& {
        return std::find_if(o.begin(), o.end(), [key](const Json::Member& m) { return m.first == key; })->second;
    };
    const struct {
        const char* what;
        Json other;
        bool same;
    } cases[] = {
        {"the same JSON", Json::parse(Json::write(written)).value(), true},
        {"a name one character longer", changed([&](Json::Object& o) { member(o, u"name") = Json("Goods 77"); }), false},
        {"an integer written as a real", changed([&](Json::Object& o) { member(o, u"hasSpec") = Json(1.0); }), false},
        {"a price of another cent",
         changed([&](Json::Object& o) { member(member(o, u"spec").toArray()[0].toObject(), u"price") = Json(12.51); }), false},
        {"a key more", changed([](Json::Object& o) { o.emplace_back(QStringLiteral("extra"), Json()); }), false},
        {"a key less", changed([](Json::Object& o) { o.pop_back(); }), false},
        {"two keys swapped", changed([](Json::Object& o) { std::swap(o[0], o[1]); }), false},
        {"a null for an empty text", changed([&](Json::Object& o) { member(o, u"specName") = Json(); }), false},
    };
    const StoredGoodsDetail first = StoredGoodsDetail::read(goods, written);
    for (const auto& c : cases) {
        const StoredGoodsDetail second = StoredGoodsDetail::read(goods, c.other);
        EXPECT_EQ(first.sameAs(second), c.same) << c.what;
        EXPECT_EQ(second.sameAs(first), c.same) << c.what;
    }
    EXPECT_FALSE(StoredGoodsDetail{}.sameAs(StoredGoodsDetail{})) << "a failed entry is no record";
}

TEST(StoredGoodsDetailTest, a_record_made_in_code_reads_as_the_same_record_from_an_answer) {
    GoodsDetailModel meal = cartGoods(40, cartSpec(1, 18, 0.5), 1);
    meal.fixedGoods = QList<GoodsDetailModel>{cartGoods(41, cartSpec(2, 3.5)), cartGoods(42, cartSpec(3, 1))};
    GoodsCombinationStruct group;
    group.goodsInfo = {cartGoods(43, cartSpec(4, 2)), cartGoods(41, cartSpec(2, 3.5))};
    meal.appOptionalGoods = QList<GoodsCombinationStruct>{group};
    meal.productSn = {QStringLiteral("6901234567892")};
    const StoredGoodsDetail made = StoredGoodsDetail::of(meal);
    ASSERT_TRUE(made);
    const Json answer = Json::parse(json::toText(meal)).value();
    const StoredGoodsDetail read = StoredGoodsDetail::read(GoodsDetailModel::fromJson(answer).value(), answer);
    EXPECT_EQ(json::toText(*made.goods), json::toText(*read.goods));
    EXPECT_TRUE(made.sameAs(read));
    EXPECT_EQ(made.productSn, meal.productSn);
    EXPECT_EQ(made.partIds(), (QList<qint64>{41, 42, 43})) << "fixed parts, then the groups' parts, each once";
}

TEST_F(MenuDatabaseTest, a_goods_both_channels_offer_alike_is_held_once_and_one_that_differs_apart) {
    serveList(3);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    ASSERT_TRUE(await(menu->keloLocalizeInit(2)).ok());
    const GoodsDetailModel* takeAway = menu->goodsDetail(0, 2);
    ASSERT_NE(takeAway, nullptr);
    for (qint64 id = 1; id <= 3; ++id) EXPECT_EQ(menu->goodsDetail(0, id), menu->goodsDetail(2, id)) << id;

    // The dine-in channel loads again at another price: its records are its
    // own, and the take-away ones stay where they were, as they were.
    price = 3;
    ASSERT_TRUE(await(menu->keloLocalizeInit(2)).ok());
    ASSERT_NE(menu->goodsDetail(2, 2), nullptr);
    EXPECT_NE(menu->goodsDetail(2, 2), takeAway);
    EXPECT_EQ(menu->goodsDetail(2, 2)->spec->first().price, 3);
    EXPECT_EQ(menu->goodsDetail(0, 2), takeAway);
    EXPECT_EQ(takeAway->spec->first().price, 2);

    // A lookup's copy is the caller's: changing it leaves the shared record.
    menu->orderTypeChange(1);
    GoodsDetailInterface copy = menu->keloGetGoodsDetail(2);
    ASSERT_EQ(copy.code, 0);
    copy.data->spec->first().price = 99;
    copy.data->productSn.append(QStringLiteral("added"));
    EXPECT_EQ(menu->goodsDetail(2, 2)->spec->first().price, 3);
    EXPECT_EQ(menu->goodsDetail(2, 2)->productSn, QList<QString>{QStringLiteral("even")});
}

TEST_F(MenuDatabaseTest, a_menu_both_channels_are_answered_alike_is_held_once_and_a_change_to_one_leaves_the_other) {
    // Read on the UI thread and, record by record, on the workers.
    for (qint64 offThreadFrom : {std::numeric_limits<qint64>::max(), qint64(0)}) {
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .parseOffThreadFrom = offThreadFrom});
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        auto stockOf = [&](int channel, qint64 id) {
            for (const GoodsListStruct& g : menu->goodsList(channel)->data->list)
                if (g.id == id) return g.stock.toReal();
            return -1.0;
        };
        auto listed = [&](int channel) { return menu->goodsList(channel)->data->list.size(); };
        serveList(3);
        serveDetails([](qint64) { return 0; });
        ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
        ASSERT_TRUE(await(menu->keloLocalizeInit(2)).ok());
        EXPECT_EQ(menu->goodsList(0)->data->list.constData(), menu->goodsList(2)->data->list.constData())
            << "one menu for both channels; " << offThreadFrom;

        // Goods 1 sells out on dine-in only: take-away still has ten.
        serveList(1, {}, 0);
        MqttGoodsStockUpdate stock;
        stock.goodsStock = QList<MqttGoodsStockItem>{{1, 1}};
        ASSERT_TRUE(await(menu->keloGoodsStockSync(stock, 2)));
        EXPECT_EQ(stockOf(2, 1), 0) << offThreadFrom;
        EXPECT_EQ(stockOf(0, 1), 10) << offThreadFrom;
        EXPECT_EQ(listed(0), 3) << offThreadFrom;
        EXPECT_EQ(listed(2), 3) << offThreadFrom;

        // Take-away loads again from the first answer: the changed dine-in
        // menu is not the one that answer gives, and is not taken for it.
        serveList(3);
        ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
        EXPECT_EQ(stockOf(0, 1), 10) << offThreadFrom;
        EXPECT_EQ(stockOf(2, 1), 0) << offThreadFrom;

        // Dine-in answered alike again shares it; a goods that fails every
        // detail pass there leaves the dine-in menu only.
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                         .respond = [](const fixture::RecordedRequest& r) {
                             const auto body = r.bodyJson();
                             const bool dineIn = body->find(u"channel")->toInt() == 2;
                             Json::Array out;
                             for (const Json& g : body->find(u"goodsList")->toArray()) {
                                 const qint64 id = g.find(u"id")->toInt();
                                 out.push_back(Json::object({{"code", dineIn && id == 3 ? 500 : 0}, {"id", id},
                                                             {"goods", cartGoods(id, cartSpec(1, 2)).toJson()}}));
                             }
                             return fixture::FixtureReply{.body = Json::object(
                                 {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"goodsList", Json(std::move(out))}})}})};
                         }});
        ASSERT_TRUE(await(menu->keloLocalizeInit(2)).ok());
        EXPECT_EQ(listed(2), 2) << offThreadFrom;
        EXPECT_EQ(stockOf(2, 3), -1) << offThreadFrom;
        EXPECT_EQ(listed(0), 3) << offThreadFrom;
        EXPECT_EQ(stockOf(0, 3), 10) << offThreadFrom;
        EXPECT_EQ(stockOf(0, 1), 10) << offThreadFrom;

        // A menu answered otherwise is the channel's own.
        serveList(4);
        serveDetails([](qint64) { return 0; });
        ASSERT_TRUE(await(menu->keloLocalizeInit(2)).ok());
        EXPECT_EQ(listed(2), 4) << offThreadFrom;
        EXPECT_EQ(listed(0), 3) << offThreadFrom;
    }
}

TEST_F(MenuDatabaseTest, a_menu_read_on_worker_threads_loads_as_one_read_on_the_ui_thread) {
    serveList(120);
    serveDetails([](qint64 id) -> qint64 { return id == 7 ? 500 : id == 9 ? 314016 : 0; });
    // What a load leaves: the batches asked, the goods listed, every detail.
    auto load = [&](qint64 offThreadFrom) {
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .parseOffThreadFrom = offThreadFrom});
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        batches.clear();
        EXPECT_TRUE(await(menu->keloLocalizeInit(0)).ok());
        std::multiset<QList<qint64>> asked(batches.begin(), batches.end());
        QList<qint64> listed;
        for (const auto& g : menu->goodsList(0)->data->list) listed << g.id;
        QByteArray details;
        for (qint64 id = 1; id <= 120; ++id)
            details += menu->goodsDetail(0, id) ? json::toText(*menu->goodsDetail(0, id)) : QByteArray("none");
        return std::tuple(asked, listed, details);
    };
    const auto onUi = load(std::numeric_limits<qint64>::max());
    const auto onWorkers = load(0);
    EXPECT_TRUE(std::get<0>(onWorkers) == std::get<0>(onUi)) << "the batches asked";
    EXPECT_EQ(std::get<1>(onWorkers), std::get<1>(onUi));
    EXPECT_EQ(std::get<2>(onWorkers), std::get<2>(onUi));
    EXPECT_EQ(std::get<0>(onWorkers).size(), 6u);  // three batches, three passes for goods 7
    EXPECT_EQ(std::get<1>(onWorkers).size(), 119);
    EXPECT_EQ(menu->detailCount(0), 118);
    EXPECT_EQ(menu->goodsDetail(0, 120)->name, QStringLiteral("Goods 120"));

    // A refused list shows its message from either road.
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                     .body = Json::object({{"code", 1234}, {"msg", "closed"}})});
    for (qint64 offThreadFrom : {std::numeric_limits<qint64>::max(), qint64(0)}) {
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .parseOffThreadFrom = offThreadFrom});
        nav.toasts.clear();
        EXPECT_EQ(await(menu->keloLocalizeInit(2)).value().code, 1234);
        EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("closed")}) << offThreadFrom;
    }
}

TEST_F(MenuDatabaseTest, a_failed_list_closes_ordering_with_the_reason) {
    // A refusal gives its message; a server failure, the client's. A server
    // failure is no answer of the back-end: it closes a channel that has no
    // complete menu yet (one it has is kept, as a cut answer keeps it).
    struct Case {
        const char* name;
        int status;
        Json body;
        bool refusal;
    };
    const Case cases[] = {
        {"refused", 200, Json::object({{"code", 1234}, {"msg", "closed"}}), true},
        {"server error", 500, Json::object({{"error", "boom"}}), false},
    };
    for (const Case& c : cases) {
        for (int channel : {0, 2}) {
            if (!c.refusal && channel == 2) continue;
            serveList(2);
            serveDetails([](qint64) { return 0; });
            ASSERT_TRUE(await(menu->keloLocalizeInit(channel)).ok());
        }
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"), .status = c.status,
                         .body = c.body});
        const Result<BaseApiModel> r = await(menu->keloLocalizeInit(2, {.showToast = false}));
        if (c.refusal) {
            ASSERT_TRUE(r.ok()) << c.name;
            EXPECT_EQ(r->code, 1234);
        } else {
            EXPECT_TRUE(!r.ok() || r->code != 0) << c.name;
        }
        ASSERT_NE(menu->goodsList(2), nullptr) << c.name;
        const QString tip = menu->goodsList(2)->data->canNotOrderTip;
        EXPECT_FALSE(tip.isEmpty()) << c.name;
        if (c.refusal) {
            EXPECT_EQ(tip, QStringLiteral("closed"));
        }

        // The sale reads it as an empty menu that takes no orders and says why.
        menu->orderTypeChange(1);
        const GoodsAndCateInterface copy = menu->keloGoodsAndCateListGet();
        EXPECT_EQ(copy.code, 0) << c.name;
        ASSERT_TRUE(copy.data.has_value()) << c.name;
        EXPECT_FALSE(copy.data->canOrder) << c.name;
        EXPECT_EQ(copy.data->canNotOrderTip, tip) << c.name;
        EXPECT_TRUE(copy.data->list.isEmpty()) << c.name;
        EXPECT_TRUE(copy.data->cateList.isEmpty()) << c.name;
        CheckStandNotifier sale(menu.get());
        sale.canOrder = true;
        EXPECT_TRUE(await(sale.getCategoryList(true))) << c.name;
        EXPECT_FALSE(sale.canOrder) << c.name;
        EXPECT_EQ(sale.canNotOrderTip, tip) << c.name;
        // The other channel keeps its menu and takes orders.
        menu->orderTypeChange(0);
        EXPECT_TRUE(await(sale.getCategoryList(true))) << c.name;
        EXPECT_TRUE(sale.canOrder) << c.name;
        EXPECT_EQ(sale.allGoodsList.size(), 2) << c.name;
    }
}

TEST_F(MenuDatabaseTest, an_answer_cut_off_half_way_keeps_the_last_complete_menu) {
    serveList(3);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    // The next list announces its whole body, sends half of it and closes.
    Json::Array list;
    for (int i = 1; i <= 200; ++i) list.push_back(goodsEntry(i));
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 200}, {"discountRights", 10.0},
                                                                  {"cateList", Json::array({})}, {"list", Json(std::move(list))},
                                                                  {"canOrder", true}, {"canNotOrderTip", ""},
                                                                  {"orderUnit", false}})}}),
                     .action = fixture::FixtureAction::Truncate});
    const Result<BaseApiModel> r = await(menu->keloLocalizeInit(0, {.showToast = false}));
    EXPECT_TRUE(!r.ok() || r->code != 0);
    ASSERT_NE(menu->goodsList(0), nullptr);
    EXPECT_EQ(menu->goodsList(0)->code, 0);
    EXPECT_EQ(menu->goodsList(0)->data->list.size(), 3);
    EXPECT_TRUE(menu->goodsList(0)->data->canOrder);
    EXPECT_EQ(menu->detailCount(0), 3);
    EXPECT_EQ(menu->keloGetGoodsDetail(2).code, 0);
}

TEST_F(MenuDatabaseTest, a_list_with_a_record_that_does_not_read_is_told_and_gives_that_reason) {
    // The second of three goods comes with its id quoted; the answer is read
    // from its tree or record by record as it is parsed.
    Json::Array spoilt;
    for (int i = 1; i <= 3; ++i) spoilt.push_back(goodsEntry(i));
    spoilt[1].set(QStringLiteral("id"), QStringLiteral("2"));
    const Json answer = Json::object({{"code", 0}, {"msg", "ok"},
                                      {"data", Json::object({{"count", 3}, {"discountRights", 10.0},
                                                             {"cateList", Json::array({})}, {"list", Json(std::move(spoilt))},
                                                             {"canOrder", true}, {"canNotOrderTip", ""},
                                                             {"orderUnit", false}})}});
    const QString told = QStringLiteral("数据解析失败(GoodsAndCateInterface.data: GoodsAndCateModel.list: [1]: GoodsListStruct.id");
    struct Case {
        const char* name;
        bool menuBefore;  // a complete menu of the channel was loaded before
        bool showToast;
    };
    const Case cases[] = {
        {"the first load", false, true},
        {"the first load, quiet", false, false},
        {"a reload over a complete menu", true, true},
    };
    for (qint64 offThreadFrom : {std::numeric_limits<qint64>::max(), qint64(0)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", off the UI thread from " << offThreadFrom);
            KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .parseOffThreadFrom = offThreadFrom});
            menu = std::make_unique<KeloMenuDatabase>(prefs.get());
            backend.clearRules();
            serveDetails([](qint64) { return 0; });
            if (c.menuBefore) {
                serveList(4);
                ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
            }
            batches.clear();
            backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"), .body = answer});
            nav.toasts.clear();
            const Result<BaseApiModel> r = await(menu->keloLocalizeInit(0, {.showToast = c.showToast}));
            EXPECT_FALSE(r.ok() && r->code == 0);
            if (c.showToast) {
                ASSERT_EQ(nav.toasts.size(), 1);
                EXPECT_TRUE(nav.toasts[0].startsWith(told)) << nav.toasts[0].toStdString();
            } else {
                EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
            }
            EXPECT_TRUE(batches.isEmpty()) << "details asked for an unread list";
            const GoodsAndCateInterface copy = menu->keloGoodsAndCateListGet();
            ASSERT_TRUE(copy.data.has_value());
            if (c.menuBefore) {
                // What came before stays on sale.
                EXPECT_TRUE(copy.data->canOrder);
                EXPECT_EQ(copy.data->list.size(), 4);
                EXPECT_EQ(menu->detailCount(0), 4);
            } else {
                // No goods, no orders, and the text told as the reason.
                EXPECT_FALSE(copy.data->canOrder);
                EXPECT_TRUE(copy.data->list.isEmpty());
                EXPECT_TRUE(copy.data->canNotOrderTip.startsWith(told)) << copy.data->canNotOrderTip.toStdString();
                if (c.showToast) {
                    EXPECT_EQ(copy.data->canNotOrderTip, nav.toasts.value(0));
                }
            }
        }
    }
}

TEST_F(MenuDatabaseTest, a_long_name_is_held_once_for_the_tile_and_the_detail) {
    // Goods 2 has a name of 10,240 characters in its tile and its detail;
    // goods 3 a long detail name that differs from its tile's.
    const QString longName = QString(10'240, QChar(u'茶'));
    auto nameOf = [&](qint64 id, bool detail) {
        if (id == 2) return longName;
        if (id == 3) return detail ? longName + u'!' : longName;
        return QStringLiteral("g");
    };
    Json::Array list;
    for (qint64 id = 1; id <= 3; ++id) {
        Json g = goodsEntry(id);
        g.set(QStringLiteral("name"), nameOf(id, false));
        list.push_back(std::move(g));
    }
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 3}, {"discountRights", 10.0},
                                                                  {"cateList", Json::array({})}, {"list", Json(std::move(list))},
                                                                  {"canOrder", true}, {"canNotOrderTip", ""},
                                                                  {"orderUnit", false}})}})});
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                     .respond = [&](const fixture::RecordedRequest& r) {
                         Json::Array out;
                         const auto body = r.bodyJson();
                         for (const Json& g : body->find(u"goodsList")->toArray()) {
                             const qint64 id = g.find(u"id")->toInt();
                             GoodsDetailModel d = cartGoods(id, cartSpec(specId, price));
                             d.name = nameOf(id, true);
                             out.push_back(Json::object({{"code", 0}, {"id", id}, {"goods", d.toJson()}}));
                         }
                         return fixture::FixtureReply{.body = Json::object(
                             {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"goodsList", Json(std::move(out))}})}})};
                     }});
    for (qint64 offThreadFrom : {std::numeric_limits<qint64>::max(), qint64(0)}) {
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .parseOffThreadFrom = offThreadFrom});
        ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
        const QList<GoodsListStruct>& tiles = menu->goodsList(0)->data->list;
        ASSERT_EQ(tiles.size(), 3);
        ASSERT_NE(menu->goodsDetail(0, 2), nullptr);
        EXPECT_EQ(menu->goodsDetail(0, 2)->name, longName);
        EXPECT_EQ(menu->goodsDetail(0, 2)->name.constData(), tiles[1].name.constData()) << "two copies of the long name";
        EXPECT_EQ(menu->goodsDetail(0, 3)->name, longName + u'!') << "the detail's own name";
        EXPECT_EQ(tiles[2].name, longName);
        EXPECT_EQ(menu->keloGetGoodsDetail(2).data->name, longName) << offThreadFrom;
    }
}

TEST_F(MenuDatabaseTest, a_detail_holds_its_tiles_name_codes_and_categories_when_they_read_alike) {
    // Goods 1 reads alike in its tile and its detail; goods 2's detail has a
    // name, a bar code and a category of its own; goods 3 comes in a second
    // batch, so its place in the list is not its place in the first batch.
    struct Side {
        QString name;
        QList<QString> codes;
        QList<qint64> categories;
    };
    auto sideOf = [](qint64 id, bool detail) {
        Side s{QStringLiteral("奶茶 %1").arg(id), {QStringLiteral("690000%1").arg(id)}, {10 + id}};
        if (id == 2 && detail) s = {s.name + u'!', {QStringLiteral("691111")}, {99}};
        return s;
    };
    const int goods = KeloMenuDatabase::kDetailBatch + 3;
    Json::Array list;
    for (qint64 id = 1; id <= goods; ++id) {
        GoodsListStruct g;
        g.id = id;
        const Side side = sideOf(id, false);
        g.name = side.name;
        g.productSns = side.codes;
        g.cateIds = side.categories;
        g.stock = 10;
        list.push_back(g.toJson());
    }
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", goods}, {"discountRights", 10.0},
                                                                  {"cateList", Json::array({})}, {"list", Json(std::move(list))},
                                                                  {"canOrder", true}, {"canNotOrderTip", ""},
                                                                  {"orderUnit", false}})}})});
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                     .respond = [&](const fixture::RecordedRequest& r) {
                         Json::Array out;
                         const auto body = r.bodyJson();
                         // The batch's entries answered in the reverse order.
                         const Json::Array asked = body->find(u"goodsList")->toArray();
                         for (auto g = asked.rbegin(); g != asked.rend(); ++g) {
                             const qint64 id = g->find(u"id")->toInt();
                             GoodsDetailModel d = cartGoods(id, cartSpec(specId, price));
                             const Side side = sideOf(id, true);
                             d.name = side.name;
                             d.productSn = side.codes;
                             d.categoryIds = side.categories;
                             out.push_back(Json::object({{"code", 0}, {"id", id}, {"goods", d.toJson()}}));
                         }
                         return fixture::FixtureReply{.body = Json::object(
                             {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"goodsList", Json(std::move(out))}})}})};
                     }});
    for (qint64 offThreadFrom : {std::numeric_limits<qint64>::max(), qint64(0)}) {
        SCOPED_TRACE(offThreadFrom);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .parseOffThreadFrom = offThreadFrom});
        ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
        const QList<GoodsListStruct>& tiles = menu->goodsList(0)->data->list;
        ASSERT_EQ(tiles.size(), goods);
        ASSERT_EQ(menu->detailCount(0), goods);
        for (qint64 id : {qint64(1), qint64(2), qint64(goods)}) {
            SCOPED_TRACE(id);
            const GoodsDetailModel* d = menu->goodsDetail(0, id);
            ASSERT_NE(d, nullptr);
            const GoodsListStruct& tile = tiles[id - 1];
            ASSERT_EQ(tile.id, id);
            const Side side = sideOf(id, true);
            EXPECT_EQ(d->name, side.name);
            EXPECT_EQ(d->productSn, side.codes);
            EXPECT_EQ(d->categoryIds, side.categories);
            const bool alike = id != 2;
            EXPECT_EQ(d->name.isSharedWith(tile.name), alike) << "the name held twice, or a tile's name given";
            EXPECT_EQ(d->productSn.isSharedWith(*tile.productSns), alike);
            EXPECT_EQ(d->categoryIds.isSharedWith(tile.cateIds), alike);
            // A lookup by bar code finds the detail's own codes.
            EXPECT_EQ(menu->keloGetGoodsDetail(std::nullopt, side.codes.front()).data->id, id);
        }
    }
}

TEST_F(MenuDatabaseTest, a_load_started_while_one_runs_supersedes_it) {
    // The first load's list comes late (goods 1-2), the second's at once
    // (goods 3-5): the second is the menu, whatever the first still gets.
    auto listOf = [](QList<qint64> ids) {
        Json::Array list;
        for (qint64 id : ids) list.push_back(goodsEntry(id));
        return Json::object({{"code", 0}, {"msg", "ok"},
                             {"data", Json::object({{"count", qint64(ids.size())}, {"discountRights", 10.0},
                                                    {"cateList", Json::array({})}, {"list", Json(std::move(list))},
                                                    {"canOrder", true}, {"canNotOrderTip", ""}, {"orderUnit", false}})}});
    };
    serveDetails([](qint64) { return 0; });
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"), .body = listOf({3, 4, 5})});
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"), .body = listOf({1, 2}),
                     .delay = std::chrono::milliseconds(300), .times = 1});
    std::optional<Result<BaseApiModel>> first, second;
    menu->keloLocalizeInit(0).then(&receiver, [&](const Result<BaseApiModel>& r) { first = r; });
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/goods/get-list").size() == 1; }));
    menu->keloLocalizeInit(0).then(&receiver, [&](const Result<BaseApiModel>& r) { second = r; });
    ASSERT_TRUE(waitFor([&] { return first.has_value() && second.has_value(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(first->ok() && second->ok());
    EXPECT_EQ((*first)->code, 0);
    EXPECT_EQ((*second)->code, 0);
    // The first load ends only once its late answer came, which changed nothing.
    QList<qint64> listed;
    for (const auto& g : menu->goodsList(0)->data->list) listed << g.id;
    EXPECT_EQ(listed, (QList<qint64>{3, 4, 5}));
    EXPECT_EQ(menu->detailCount(0), 3);
    EXPECT_EQ(menu->goodsDetail(0, 1), nullptr);
    for (const QList<qint64>& batch : batches) EXPECT_FALSE(batch.contains(1)) << "the superseded load asked for details";
}

TEST_F(MenuDatabaseTest, the_list_is_in_before_its_details_and_a_goods_asked_for_meanwhile_comes_at_once) {
    // A cart saved before the restart, of goods 5.
    menu->setGoodsDetail(0, cartGoods(5, cartSpec(specId, price)));
    menu->setBrandId(3);
    menu->setStoreId(12);
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 5)).ok());
    menu = std::make_unique<KeloMenuDatabase>(prefs.get());

    // The load's three batches answer late; a request of its own at once.
    serveList(120);
    serveDetails([](qint64) { return 0; });
    serveDetails([](qint64) { return 0; }, std::chrono::milliseconds(1500), 3);
    std::optional<int> detailsAtList;
    qsizetype cartAtList = -1;
    std::optional<Result<BaseApiModel>> loaded;
    menu->keloLocalizeInit(0, {.isFirstInit = true, .listIn = [&](std::shared_ptr<void>) {
                                   detailsAtList = menu->detailCount(0);
                                   cartAtList = menu->cartInfo().list.size();
                                   // The bag sets its order type as it shows.
                                   menu->orderTypeChange(0);
                               }})
        .then(&receiver, [&](const Result<BaseApiModel>& r) { loaded = r; });
    ASSERT_TRUE(waitFor([&] { return detailsAtList.has_value(); }));
    EXPECT_EQ(*detailsAtList, 0);
    EXPECT_EQ(cartAtList, 0) << "the saved cart waits for the details";
    EXPECT_TRUE(menu->savedCartWaiting());
    ASSERT_NE(menu->goodsList(0), nullptr);
    EXPECT_EQ(menu->goodsList(0)->data->list.size(), 120);
    EXPECT_TRUE(menu->detailsComing(0));

    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/goods/get-batch-one").size() == 3; }));
    bool fetched = false;
    menu->fetchGoodsDetailNow(77).then(&receiver, [&](bool) { fetched = true; });
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    EXPECT_FALSE(loaded.has_value()) << "the tapped goods waited for the batches";
    ASSERT_NE(menu->goodsDetail(0, 77), nullptr);
    EXPECT_EQ(menu->keloGetGoodsDetail(77).code, 0);
    EXPECT_EQ(menu->detailCount(0), 1);

    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(loaded->ok());
    EXPECT_EQ((*loaded)->code, 0);
    EXPECT_FALSE(menu->detailsComing(0));
    EXPECT_EQ(menu->detailCount(0), 120);
    EXPECT_EQ(menu->cartInfo().list.size(), 1) << "the saved cart is back once the details are in";
    // Once every detail is in, nothing is fetched on its own any more.
    const qsizetype asked = backend.requestsTo(u"api/store/v1/assistant/goods/get-batch-one").size();
    EXPECT_TRUE(await(menu->fetchGoodsDetailNow(7)));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/goods/get-batch-one").size(), asked);
}

// A goods asked for while its channel's list is still on its way (a desk's
// tiles come from the back-end meanwhile) waits for the list and is then
// fetched on its own: found, where it used to be missed.
TEST_F(MenuDatabaseTest, the_details_wait_while_the_page_holds_them_and_a_goods_tapped_meanwhile_comes_at_once) {
    serveList(120);
    serveDetails([](qint64) { return 0; });
    std::shared_ptr<void> held;
    std::optional<Result<BaseApiModel>> loaded;
    menu->keloLocalizeInit(0, {.isFirstInit = true, .listIn = [&](std::shared_ptr<void> hold) { held = std::move(hold); }})
        .then(&receiver, [&](const Result<BaseApiModel>& r) { loaded = r; });
    ASSERT_TRUE(waitFor([&] { return held != nullptr; }));
    bool fetched = false;
    menu->fetchGoodsDetailNow(77).then(&receiver, [&](bool) { fetched = true; });
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    EXPECT_EQ(batches, (QList<QList<qint64>>{{77}})) << "only the tapped goods is asked for while the tiles are built";
    EXPECT_TRUE(menu->detailsComing(0));
    EXPECT_FALSE(loaded.has_value());

    held.reset();
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(loaded->ok());
    EXPECT_EQ((*loaded)->code, 0);
    EXPECT_EQ(menu->detailCount(0), 120);
    EXPECT_EQ(batches.size(), 1 + 3) << "the held details then came in their batches";
}

TEST_F(MenuDatabaseTest, a_goods_asked_for_before_its_channels_list_came_waits_for_it_and_is_found) {
    serveList(120, std::chrono::milliseconds(300));
    serveDetails([](qint64) { return 0; });
    std::optional<Result<BaseApiModel>> loaded;
    menu->keloLocalizeInit(0, {}).then(&receiver, [&](const Result<BaseApiModel>& r) { loaded = r; });
    EXPECT_TRUE(menu->listComing(0));
    EXPECT_FALSE(menu->detailsComing(0));
    EXPECT_EQ(menu->keloGetGoodsDetail(77).code, -1);
    bool fetched = false;
    menu->fetchGoodsDetailNow(77).then(&receiver, [&](bool) { fetched = true; });
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    EXPECT_FALSE(menu->listComing(0));
    EXPECT_EQ(menu->keloGetGoodsDetail(77).code, 0);
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }, std::chrono::seconds(10)));
    EXPECT_EQ(menu->detailCount(0), 120);
}

// The menu page loads its second channel once the first has ended. A tile
// of the second channel (a table's menu at dine-in) tapped before that load
// began found neither its detail nor a load to wait for, and the tap did
// nothing; it now waits for the second channel's list and is found. A sign-out
// meanwhile ends the wait with nothing found and loads nothing more.
TEST_F(MenuDatabaseTest, a_goods_of_the_channel_loaded_next_waits_for_its_load_and_is_found) {
    const QString lists = QStringLiteral("api/store/v1/assistant/goods/get-list");
    serveList(120, std::chrono::milliseconds(200));
    serveDetails([](qint64) { return 0; });
    std::optional<Result<BaseApiModel>> loaded;
    bool comingAtTheEnd = false;
    menu->keloLocalizeInit(0, {.thenChannel = 2}).then(&receiver, [&](const Result<BaseApiModel>& r) {
        loaded = r;
        comingAtTheEnd = menu->listComing(2);
    });
    menu->orderTypeChange(1);
    ASSERT_EQ(menu->channel(), 2);
    EXPECT_TRUE(menu->listComing(2));
    bool fetched = false;
    menu->fetchGoodsDetailNow(77).then(&receiver, [&](bool) { fetched = true; });
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }, std::chrono::seconds(10)));
    // The second load is under way before the first one's caller hears of its end.
    EXPECT_TRUE(comingAtTheEnd);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(lists).size() == 2; }));
    EXPECT_EQ(backend.requestsTo(lists).last().queryValue(QStringLiteral("channel")), QStringLiteral("2"));
    ASSERT_TRUE(waitFor([&] { return fetched; }, std::chrono::seconds(10)));
    EXPECT_EQ(menu->keloGetGoodsDetail(77).code, 0);
    ASSERT_TRUE(waitFor([&] { return !menu->listComing(2) && !menu->detailsComing(2); }, std::chrono::seconds(10)));

    menu->menuDatabaseClear();
    const qsizetype asked = backend.requestsTo(lists).size();
    loaded.reset();
    menu->keloLocalizeInit(0, {.thenChannel = 2}).then(&receiver, [&](const Result<BaseApiModel>& r) { loaded = r; });
    bool ended = false;
    menu->fetchGoodsDetailNow(77).then(&receiver, [&](bool) { ended = true; });
    menu->menuDatabaseClear();
    ASSERT_TRUE(waitFor([&] { return ended; }));
    EXPECT_FALSE(menu->listComing(2));
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }, std::chrono::seconds(10)));
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(lists).size(), asked + 1) << "the next channel loaded after the sign-out";
}

// A cart saved before the restart, its lines of 5, 110 and 3 (the newest
// first) at the price they were added at.
class SavedCartTest : public MenuDatabaseTest {
protected:
    void SetUp() override {
        MenuDatabaseTest::SetUp();
        menu->setBrandId(3);
        menu->setStoreId(12);
        for (qint64 id : {3, 110, 5}) {
            menu->setGoodsDetail(0, cartGoods(id, cartSpec(specId, price)));
            ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, id)).ok()) << id;
        }
        ASSERT_TRUE(prefs->flush().ok());
        // The restart.
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        menu->setCateAndGoodsGetFn([this](bool) { ++redraws; }, std::chrono::milliseconds(0));
        QObject::connect(menu.get(), &KeloMenuDatabase::savedCartRestored, &receiver, [this] { ++restoredSignals; });
        // The menu sells goods 1..120 now, each at 9.
        price = 9;
        serveList(120);
    }
    static QList<qint64> goodsOf(const QList<GoodsCartStruct>& lines) {
        QList<qint64> out;
        for (const GoodsCartStruct& line : lines) out << line.goodsId;
        return out;
    }
    // The lines of the cart as saved on the disk now.
    QList<qint64> savedLines() {
        if (!prefs->flush().ok()) return {-1};
        KeloMenuDatabase reader(prefs.get());
        reader.setBrandId(3);
        reader.setStoreId(12);
        reader.restoreSavedCart();
        return goodsOf(reader.cartInfo().list);
    }
    // Starts the first load; the details wait while `held` holds them.
    void startLoad() {
        menu->keloLocalizeInit(0, {.isFirstInit = true, .listIn = [this](std::shared_ptr<void> hold) {
                                       held = std::move(hold);
                                       menu->orderTypeChange(0);  // the bag sets its order type as it shows
                                   }})
            .then(&receiver, [this](const Result<BaseApiModel>& r) { loaded = r; });
        ASSERT_TRUE(waitFor([&] { return held != nullptr; }));
    }
    void releaseDetails() {
        held.reset();
        ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }, std::chrono::seconds(10)));
        ASSERT_TRUE(loaded->ok());
        EXPECT_EQ((*loaded)->code, 0);
    }
    const QList<qint64> savedGoods{5, 110, 3};
    const double savedPrice = 2;
    std::shared_ptr<void> held;
    std::optional<Result<BaseApiModel>> loaded;
    int redraws = 0;
    int restoredSignals = 0;
};

// The saved cart is read back once the details are all in, with the lines
// and prices it was saved with. A goods push while the details are held
// (another goods changed in the back office, or a push queued for the
// terminal that arrives as it connects) aligns the cart it finds: before,
// that was the saved cart, read at the list, whose lines had no detail yet:
// the push dropped all three and saved the empty cart.
TEST_F(SavedCartTest, a_goods_push_while_the_details_are_held_empties_nothing_and_the_saved_cart_comes_back_whole) {
    serveDetails([](qint64) { return 0; });
    startLoad();
    EXPECT_TRUE(menu->cartInfo().list.isEmpty()) << "the saved cart waits for the details";

    MqttGoodsUpdate push;
    push.goodsIds = QList<qint64>{7};
    ASSERT_TRUE(await(menu->keloGoodsDetailSync(push, 0)));
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    EXPECT_TRUE(loaded == std::nullopt) << "the push ran while the details were held";
    EXPECT_EQ(savedLines(), savedGoods) << "the push wrote over the saved cart";

    releaseDetails();
    EXPECT_EQ(goodsOf(menu->cartInfo().list), savedGoods);
    for (const GoodsCartStruct& line : menu->cartInfo().list) EXPECT_DOUBLE_EQ(line.unitPrice, savedPrice) << line.goodsId;
    EXPECT_DOUBLE_EQ(menu->cartInfo().totalPrice, 3 * savedPrice);
    EXPECT_EQ(savedLines(), savedGoods);
    ASSERT_TRUE(waitFor([&] { return restoredSignals == 1; })) << "the bag is told the saved cart is back";
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u" | ").toStdString();
}

// Goods 110 is no longer on the menu (the bag would not show its line, yet
// count it): its saved line goes and is named, where before it went without
// a word and the others were priced anew.
TEST_F(SavedCartTest, a_saved_line_whose_goods_left_the_menu_is_taken_out_and_named) {
    serveList(100);
    serveDetails([](qint64) { return 0; });
    startLoad();
    releaseDetails();
    const QList<qint64> sold{5, 3};
    EXPECT_EQ(goodsOf(menu->cartInfo().list), sold);
    for (const GoodsCartStruct& line : menu->cartInfo().list) EXPECT_DOUBLE_EQ(line.unitPrice, savedPrice) << line.goodsId;
    EXPECT_DOUBLE_EQ(menu->cartInfo().totalPrice, 2 * savedPrice);
    const QString named = t().checkstand.feedback.goodsOffShelf(QStringLiteral("Goods 110"));
    EXPECT_EQ(nav.toasts.count(named), 1) << nav.toasts.join(u" | ").toStdString();
    EXPECT_EQ(savedLines(), sold);
}

// A goods tapped while the saved cart waits is added to it: the saved lines
// are read first, so the add neither writes over them nor is lost when they
// come back. A push meanwhile keeps the lines whose details are still coming.
TEST_F(SavedCartTest, a_goods_added_while_the_saved_cart_waits_joins_it) {
    serveDetails([](qint64) { return 0; });
    startLoad();
    ASSERT_TRUE(await(menu->fetchGoodsDetailNow(77)));
    ASSERT_NE(menu->goodsDetail(0, 77), nullptr);
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 77)).ok());
    const QList<qint64> all{77, 5, 110, 3};
    EXPECT_EQ(goodsOf(menu->cartInfo().list), all);
    EXPECT_EQ(savedLines(), all);

    MqttGoodsUpdate push;
    push.goodsIds = QList<qint64>{7};
    ASSERT_TRUE(await(menu->keloGoodsDetailSync(push, 0)));
    EXPECT_EQ(goodsOf(menu->cartInfo().list), all) << "lines whose details are still coming were dropped";

    releaseDetails();
    EXPECT_EQ(goodsOf(menu->cartInfo().list), all) << "the saved cart was read twice";
    EXPECT_EQ(savedLines(), all);
}

TEST_F(MenuDatabaseTest, custom_item_ids_that_are_not_a_list_of_integers_read_as_empty) {
    const QString key = QStringLiteral("KELO_LOCALIZE_TEMP_GOODS_IDs_3&12");
    for (const char* text : {"[1, \"2\"]", "{}", "[1.5]", "broken"}) {
        ASSERT_TRUE(prefs->setString(key, QString::fromLatin1(text)).ok());
        EXPECT_TRUE(menu->localizeTempGoodsIdsGet().isEmpty()) << text;
    }
}

TEST_F(MenuDatabaseTest, a_push_channel_disconnect_empties_the_cart_and_drops_the_lists) {
    serveList(2);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    menu->setBrandId(3);
    menu->setStoreId(12);
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 1)).ok());
    menu->clearMenuData();
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    EXPECT_EQ(menu->goodsList(0), nullptr);
    EXPECT_FALSE(menu->menuLoaded());
    EXPECT_EQ(prefs->getString(menu->cartPreferenceKey())->contains(u"\"list\":[]"), true);
}

TEST_F(MenuDatabaseTest, a_goods_push_reprices_cart_lines_keeping_their_identity_and_drops_goods_gone) {
    serveList(3);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 1), {.num = 2}).ok());
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 2)).ok());
    GoodsCartStruct before = menu->cartInfo().list[1];
    ASSERT_EQ(before.goodsId, 1);
    EXPECT_EQ(before.totalPrice, 4);
    int refreshes = 0;
    menu->setCateAndGoodsGetFn([&](bool force) { refreshes += force ? 1 : 100; }, std::chrono::milliseconds(30));

    // Goods 1 now costs 3; goods 2 left the channel (the list answer lacks it).
    price = 3;
    serveList(1);
    MqttGoodsUpdate update;
    update.goodsIds = QList<qint64>{1, 2};
    ASSERT_TRUE(await(menu->keloGoodsDetailSync(update, 0)));
    ASSERT_EQ(menu->cartInfo().list.size(), 1);
    const GoodsCartStruct& after = menu->cartInfo().list[0];
    EXPECT_EQ(after.unitPrice, 3);
    EXPECT_EQ(after.totalPrice, 6);
    EXPECT_EQ(after.number, 2);
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.md5, before.md5);
    EXPECT_EQ(after.uuid, before.uuid);
    EXPECT_EQ(menu->cartInfo().totalPrice, 6);
    EXPECT_EQ(menu->goodsDetail(0, 2), nullptr);
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }));

    // A stock push fetches the goods again and asks for one refresh.
    MqttGoodsStockUpdate stock;
    stock.goodsStock = QList<MqttGoodsStockItem>{{1, 1}};
    ASSERT_TRUE(await(menu->keloGoodsStockSync(stock, 0)));
    ASSERT_TRUE(waitFor([&] { return refreshes == 2; }));
}

TEST_F(MenuDatabaseTest, a_price_push_reprices_the_item_discount_of_a_line) {
    serveList(1);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    // Two units at 2 with 8 of 10 (0.40 off each, then 0.60), and with 5 off
    // (as much as a unit costs, 2 and then 3).
    struct Discount {
        qint64 id, type;
        double value, before, after;  // the line's reduction at the prices 2 and 3
    };
    for (const Discount& d : {Discount{12, 0, 8, 0.8, 1.2}, Discount{0, 1, 5, 4, 6}}) {
        price = 2;
        ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
        (void)menu->keloCartClear(false);
        menu->cashierDiscountJoinGoods.clear();
        GoodsDetailModel g = *menu->goodsDetail(0, 1);
        StoreCashierDiscountItem item;
        item.id = d.id;
        item.discountType = d.type;
        item.discountValue = d.value;
        g.selectedDiscount = item;
        const QString salt = d.id == 0 ? Decimal::dropZero(d.value) : QString::number(d.id);
        ASSERT_TRUE(addToCart(*menu, g, {.num = 2, .salt = salt}).ok());
        ASSERT_EQ(menu->cartInfo().list.size(), 1);
        ASSERT_DOUBLE_EQ(menu->cartInfo().list[0].cashDiscountPrice.value_or(0), d.before) << d.type;

        price = 3;
        MqttGoodsUpdate update;
        update.goodsIds = QList<qint64>{1};
        ASSERT_TRUE(await(menu->keloGoodsDetailSync(update, 0)));
        ASSERT_EQ(menu->cartInfo().list.size(), 1);
        const GoodsCartStruct& line = menu->cartInfo().list[0];
        EXPECT_EQ(line.unitPrice, 3);
        EXPECT_DOUBLE_EQ(line.cashDiscountPrice.value_or(0), d.after) << d.type;
        EXPECT_TRUE(line.goodsCashDiscountInfo.has_value()) << "the line still shows its discount";
        EXPECT_DOUBLE_EQ(menu->cartInfo().totalPrice, 6 - d.after) << d.type;
        EXPECT_DOUBLE_EQ(menu->cartInfo().preferentialAmount, d.after) << d.type;
    }
}

TEST_F(MenuDatabaseTest, a_line_whose_spec_left_the_menu_is_dropped_unless_the_settlement_page_works_on_the_cart) {
    serveList(2);
    serveDetails([](qint64) { return 0; });
    ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 1)).ok());
    ASSERT_TRUE(addToCart(*menu, *menu->goodsDetail(0, 2)).ok());
    // Goods 2 is still sold, but under another spec now.
    MqttGoodsUpdate update;
    update.goodsIds = QList<qint64>{2};
    specId = 5;
    menu->setOnPaying(true);
    ASSERT_TRUE(await(menu->keloGoodsDetailSync(update, 0)));
    ASSERT_EQ(menu->cartInfo().list.size(), 2) << "kept while paying";
    menu->setOnPaying(false);
    ASSERT_TRUE(await(menu->keloGoodsDetailSync(update, 0)));
    ASSERT_EQ(menu->cartInfo().list.size(), 1);
    EXPECT_EQ(menu->cartInfo().list[0].goodsId, 1);
    EXPECT_EQ(menu->cartInfo().onPaying, false);
    EXPECT_TRUE(prefs->getString(menu->cartPreferenceKey())->contains(u"\"onPaying\":false"));
}

TEST_F(MenuDatabaseTest, open_items_keep_their_whole_number_when_renamed) {
    for (qint64 number : {7, 123}) {
        GoodsDetailModel open = cartGoods(-100, cartSpec(number, 5));
        open.hasSpec = 0;
        UuidCalculatorRes uuid = GoodsUtils::uuidCalculator(open, 12, 0);
        Json::Object req{{QStringLiteral("num"), Json(qint64(1))},
                         {QStringLiteral("specId"), Json(number)},
                         {QStringLiteral("uuid"), Json(uuid.uuid)}};
        ASSERT_TRUE(menu->localizeGoodsAddToCart(open, QString::number(number), {}, {}, req, {}, uuid).ok());
    }
    menu->keloCartListUnNumberedNameUpdate(QStringLiteral("Misc"));
    EXPECT_EQ(menu->cartInfo().list[0].goodsName, QStringLiteral("123Misc"));
    EXPECT_EQ(menu->cartInfo().list[1].goodsName, QStringLiteral("07Misc"));
}

}  // namespace
}  // namespace kelo::test
