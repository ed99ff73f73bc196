// The goods library's state against the fixture back-end: paging at 20 with
// one load at a time, the query of each scope, failures emptying a list, an
// answer of the other scope dropped, the category table and options, the
// spec twins' selection and filter, and the edits' reloads and toasts.
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The path a request goes to shows the scope it was built in: brand scope asks the first, store
// scope the second. Counting the requests to each is how the tests prove which catalogue a load
// read.
const QString kBrandList = u"api/goods/v1/goods/get-list"_s;
const QString kStoreList = u"api/goods/v1/store/goods/get-store-private-goods-list"_s;

// The success envelope. An edit whose answer carries nothing passes nullptr and gets data null;
// refusals are built by hand with a code other than 0, such as 500 or 4001.
Json goodsOk(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

// Each test gets its own preference file, provider scope and library state, so paging, selection
// and filters start from their defaults. A test changes the scope through setBrand and checks the
// requests recorded by the fixture back-end as well as the state's fields.
class StoreGoodsNotifierTest : public ApiTest {
protected:
    // The preference override goes in before the state is first read, so the state works on this
    // test's store. A fatal failure here keeps the test body from running, which matters because
    // goods is still null until the read.
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        goods = scope.read(storeGoodsNotifierProvider);
        // Store scope sends this id as storeId; the scope test expects 12 there and 0 in brand
        // scope.
        goods->storeId = 12;
        setBrand(false);
    }
    // A request reads the preference when it is built, so calling this between a load and its
    // answer plays a tab switch. The ASSERT leaves only this helper on failure, not the calling
    // test.
    void setBrand(bool brand) { ASSERT_TRUE(prefs->setBool(u"isStoreAddBrand"_s, brand).ok()); }
    // A catalogue of `count` goods in both lists, paged as asked.
    void serveGoods(qint64 count, std::chrono::milliseconds delay = 0ms) {
        // Both paths are served so that a test can switch scope without registering rules again. A
        // rule added later for the same path answers in place of this one, which is how tests turn
        // a working list into a failing one.
        for (const QString& path : {kBrandList, kStoreList}) {
            const bool brand = path == kBrandList;
            backend.addRule({.path = path, .delay = delay, .respond = [count, brand](const fixture::RecordedRequest& r) {
                const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                const qint64 size = r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong();
                Json list = Json::array();
                // Ids count from 1 across pages. With 45 goods and 20 a page, page 3 runs from 41
                // to min(45, 60) and gives five rows; page 4 would start at 61 and give none.
                for (qint64 i = (page - 1) * size + 1; i <= std::min(count, page * size); ++i)
                    list.append(Json::object({{"id", i}, {"name", QString(u"商品"_s + QString::number(i))}}));
                Json data = Json::object({{"count", count}});
                // The two catalogues answer with differently shaped counters, so the key follows
                // the path. The store key is a wire name, spelled the same in the hand-written
                // page of the failed-load test; a changed spelling would make a different answer.
                data.set(brand ? u"statusNum"_s : u"disabledStautsCount"_s,
                         brand ? Json::object({{"putawayNum", 0}, {"soldOutNum", 0}})
                               : Json::object({{"disabled", 0}, {"enable", 0}, {"total", 0}}));
                data.set(u"list"_s, list);
                return fixture::FixtureReply{.body = goodsOk(data)};
            }});
        }
    }
    template <typename T>
    T wait(const Future<T>& f) { return await(f); }

    // Members are destroyed in reverse order: the scope goes before the test's hold on the
    // preference store, and the directory with the file goes last. Keep that order when adding
    // members.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    // Borrowed from the provider scope, which holds the state; the fixture must not delete it.
    StoreGoodsNotifier* goods = nullptr;
};

// The steps run on one state, so each row depends on those before it. 20 and 20 rows leave more to
// load, the last five reach 45 and end the list, and goodsPage then stays at 3 because there is no
// page 4 to ask for.
TEST_F(StoreGoodsNotifierTest, goods_pages_of_20_until_the_count_then_nothing_until_a_reset) {
    serveGoods(45);
    const struct {
        bool reset;
        qsizetype rows;
        qint64 nextPage;
        bool hasMore;
        bool refused;
    } steps[] = {{true, 20, 2, true, false}, {false, 40, 3, true, false}, {false, 45, 3, false, false},
                 {false, 45, 3, false, true}, {true, 20, 2, true, false}};
    for (const auto& s : steps) {
        // A refused load completes at once with an empty optional and leaves rows, page and total
        // as they were, so the same checks hold for that step too.
        const auto answer = wait(goods->goodsListGet({.isReset = s.reset}));
        EXPECT_EQ(!answer.has_value(), s.refused);
        EXPECT_EQ(goods->goodsLs.size(), s.rows);
        EXPECT_EQ(goods->goodsPage, s.nextPage);
        EXPECT_EQ(goods->goodsHasMore, s.hasMore);
        EXPECT_EQ(goods->goodsTotal, 45);
    }
    // Five steps but four requests: the refused one never reached the back-end.
    EXPECT_EQ(backend.requestsTo(kStoreList).size(), 4);
}

TEST_F(StoreGoodsNotifierTest, a_reset_load_scrolls_the_list_back_to_the_top_and_a_next_page_keeps_the_place) {
    serveGoods(45);
    QScrollArea area;
    auto* content = new QWidget;
    // The content is 45 rows of 70 pixels, 3150 in all, in a view about 400 high. The scroll range
    // therefore reaches well past 900; with shorter content setValue would clamp and the check
    // below would compare the wrong place.
    content->setFixedSize(300, 70 * 45);
    area.setWidget(content);
    area.resize(300, 400);
    area.show();
    // The state keeps only a QPointer to the bar, which stays the scroll area's own; the pointer
    // turns null when the area is destroyed at the end of the test.
    goods->goodsListScrollCtrl = area.verticalScrollBar();
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true})).has_value());
    area.verticalScrollBar()->setValue(900);
    ASSERT_TRUE(wait(goods->goodsListGet()).has_value());
    // Gives a scroll animation that should not exist a chance to move the bar before its value is
    // read; without it the check could pass too early.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(area.verticalScrollBar()->value(), 900) << "a next page keeps the place";
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true})).has_value());
    // The scroll is animated over 200 ms, so the bar may still be on its way when the load's
    // future completes. Hence the polling instead of a direct comparison.
    EXPECT_TRUE(waitFor([&] { return area.verticalScrollBar()->value() == 0; }));
}

TEST_F(StoreGoodsNotifierTest, a_next_page_asked_while_one_runs_is_dropped) {
    // The delay keeps the first load in flight while the second is asked; with an immediate answer
    // the two could simply run one after the other.
    serveGoods(45, 300ms);
    const auto first = goods->goodsListGet({.isReset = true});
    // The flag is up as soon as the call returns, before any event is processed. That is what lets
    // a second call made right behind it be turned away.
    EXPECT_TRUE(goods->goodsLoading);
    EXPECT_FALSE(wait(goods->goodsListGet()).has_value());
    EXPECT_TRUE(wait(first).has_value());
    EXPECT_EQ(goods->goodsLs.size(), 20);
    EXPECT_EQ(backend.requestsTo(kStoreList).size(), 1);
}

// A category chosen while the first page of "All" loads: that page must not
// become the category's list (a sort saved from it would send goods that are
// not in the category).
TEST_F(StoreGoodsNotifierTest, a_reset_asked_while_a_page_loads_runs_after_it_and_its_answer_is_the_list) {
    serveGoods(45, 300ms);
    const auto first = goods->goodsListGet({.isReset = true});
    // Set directly, as a category click would, after the first request has been built with -1. The
    // two recorded categoryId values below therefore tell the old request from the new one.
    goods->categoryId = 7;
    // A search with text resets categoryId to -1 when it runs. The second request still carrying 7
    // thus shows that this replaced search left no trace, neither in its keywords nor in the
    // category.
    const auto dropped = goods->goodsListGet({.isReset = true, .keywords = u"红茶"_s});
    // An engaged but empty QString clears the search, whereas leaving keywords out passes no value
    // at all.
    const auto last = goods->goodsListGet({.isReset = true, .keywords = QString()});
    EXPECT_FALSE(wait(dropped).has_value()) << "a wait replaced by a later one answers nothing";
    ASSERT_TRUE(wait(last).has_value());
    // The first caller still gets an answer, although the rows of its page never became the list.
    EXPECT_TRUE(wait(first).has_value());
    const auto asked = backend.requestsTo(kStoreList);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].queryValue(u"categoryId"), u"-1");
    EXPECT_EQ(asked[1].queryValue(u"categoryId"), u"7");
    EXPECT_EQ(goods->goodsKeywords, u"") << "the last reset's filters hold";
    EXPECT_EQ(goods->goodsLs.size(), 20);
    EXPECT_FALSE(goods->goodsLoading);
    EXPECT_FALSE(goods->goodsReads.superseded());
}

// The add-on and product group lists follow the same rule: a search asked
// while a page loads reads after it, the newest alone, and the older answer
// does not become the list.
TEST_F(StoreGoodsNotifierTest, a_search_asked_while_an_add_on_or_group_page_loads_reads_after_it) {
    // What differs between the two lists, so one body can test both: the path, a row its model can
    // read, the search call and the names now shown.
    struct List {
        const char* name;
        QString path;
        std::function<Json(const QString& name)> row;
        std::function<Future<std::optional<BaseApiModel>>(const QString& keywords)> search;
        std::function<QStringList()> names;
    };
    const QList<List> lists{
        {"add-ons", u"api/goods/v1/ingredient/get-list"_s,
         [](const QString& name) {
             return Json::object({{"createTime", ""}, {"id", 5}, {"name", Json(name)}, {"thumb", ""}, {"price", 1.0},
                                  {"stock", 3}, {"stockType", 0}});
         },
         [this](const QString& k) { return goods->ingredientListGet({.isReset = true, .keywords = k}); },
         [this] {
             QStringList n;
             for (const auto& a : goods->ingredientLs) n << a.name;
             return n;
         }},
        {"product groups", u"api/goods/v1/combination/get-list"_s,
         [](const QString& name) {
             return Json::object({{"id", 4}, {"name", Json(name)}, {"rule", 0}, {"status", 1}, {"version", 1}});
         },
         [this](const QString& k) { return goods->combinationListGet({.isReset = true, .keywords = k}); },
         [this] {
             QStringList n;
             for (const auto& g : goods->combinationLs) n << g.name;
             return n;
         }},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        // Each answer's one row is named after the search asked.
        const auto answer = [row = l.row](const fixture::RecordedRequest& r) {
            // Echoing the search in the row name shows which answer filled the list: a stale first
            // page would leave 行甲 there, the newest search leaves 行丙.
            const QString asked = r.queryValue(u"name").value_or(QString());
            return fixture::FixtureReply{
                .body = goodsOk(Json::object({{"count", 1}, {"list", Json::array({row(u"行"_s + asked)})}}))};
        };
        // Shared with the rule's lambda, which keeps its own hold on the flag for as long as the
        // back-end keeps the rule.
        auto released = std::make_shared<bool>(false);
        backend.addRule({.path = l.path, .respond = answer});
        // Added last, this rule catches the first request and holds it until released. It serves
        // once, so the follow-up request falls through to the plain rule above and is answered
        // without waiting.
        backend.addRule({.path = l.path, .holdWhile = [released] { return !*released; }, .times = 1, .respond = answer});
        const qsizetype before = backend.requestsTo(l.path).size();
        const auto first = l.search(u"甲"_s);
        // The first read must have reached the back-end before the next two are asked, so that
        // both meet a load in flight and the second takes the place of the first in the queue.
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(l.path).size() == before + 1; }));
        const auto replaced = l.search(u"乙"_s);
        const auto newest = l.search(u"丙"_s);
        *released = true;
        EXPECT_FALSE(wait(replaced).has_value()) << "a search replaced by a newer one answers nothing";
        EXPECT_TRUE(wait(newest).has_value());
        EXPECT_TRUE(wait(first).has_value()) << "the older read's caller hears the newest";
        const auto asked = backend.requestsTo(l.path);
        // Three searches, two requests: the held one and the newest. The middle one was replaced
        // while it waited and was never sent.
        ASSERT_EQ(asked.size(), before + 2);
        EXPECT_EQ(asked.last().queryValue(u"name"), u"丙");
        EXPECT_EQ(l.names(), QStringList{u"行丙"_s});
        backend.clearRules();
    }
}

TEST_F(StoreGoodsNotifierTest, each_scope_sends_its_own_query) {
    serveGoods(3);
    goods->categoryId = 7;
    // Store scope turns the state round into a disabled flag: on sale (1) becomes disabled 0, off
    // sale (0) becomes disabled 1, and all (-1) passes through. Brand scope sends the state
    // unchanged as status, with storeId 0 in place of the store's 12.
    const struct {
        bool brand;
        qint64 state;
        QString path, statusKey, statusValue, storeId;
    } cases[] = {{false, 0, kStoreList, u"disabled"_s, u"1"_s, u"12"_s},
                 {false, 1, kStoreList, u"disabled"_s, u"0"_s, u"12"_s},
                 {false, -1, kStoreList, u"disabled"_s, u"-1"_s, u"12"_s},
                 {true, 0, kBrandList, u"status"_s, u"0"_s, u"0"_s},
                 {true, 1, kBrandList, u"status"_s, u"1"_s, u"0"_s}};
    for (const auto& c : cases) {
        setBrand(c.brand);
        ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true, .state = c.state})));
        const auto& r = backend.requests().last();
        EXPECT_TRUE(r.path.endsWith(c.path));
        EXPECT_EQ(r.queryValue(c.statusKey), c.statusValue);
        EXPECT_EQ(r.queryValue(u"storeId"), c.storeId);
        EXPECT_EQ(r.queryValue(u"isStoreAddBrand"), c.brand ? u"true" : u"false");
        EXPECT_EQ(r.queryValue(u"categoryId"), u"7");
        EXPECT_EQ(r.queryValue(u"sortType"), u"1");
    }
    // A name search covers every category, from now on.
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true, .keywords = u"茶"_s})));
    EXPECT_EQ(backend.requests().last().queryValue(u"categoryId"), u"-1");
    // The search overwrote the stored category, 7 until now, so later pages of the same search
    // also cover every category.
    EXPECT_EQ(goods->categoryId, -1);
    // The linked-goods filters go with this request only.
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true, .categoryId = 5, .specId = 9})));
    EXPECT_EQ(backend.requests().last().queryValue(u"categoryId"), u"5");
    EXPECT_EQ(backend.requests().last().queryValue(u"specId"), u"9");
    // Still -1 although the request asked for category 5: the request's own filter wins in the
    // query but is not written back.
    EXPECT_EQ(goods->categoryId, -1);
}

TEST_F(StoreGoodsNotifierTest, a_failed_load_empties_the_list_until_a_reset) {
    serveGoods(45);
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true})));
    backend.addRule({.path = kStoreList, .body = Json::object({{"code", 500}, {"msg", "服务繁忙"}})});
    // An answer with an error code still counts as an answer, so the optional is engaged even
    // though the list is emptied. The unreadable page further down gives an empty optional
    // instead; callers must not take an engaged result for success.
    ASSERT_TRUE(wait(goods->goodsListGet()));
    EXPECT_TRUE(goods->goodsLs.isEmpty());
    EXPECT_FALSE(goods->goodsHasMore);
    EXPECT_EQ(goods->goodsTotal, 0);
    // The failure cleared goodsHasMore, so a next page is refused rather than appending page 3 to
    // a list that has lost its first rows. Only a reset gets out of this.
    EXPECT_FALSE(wait(goods->goodsListGet()).has_value());
    // An unreadable page (a row that is no object) empties it as well.
    backend.addRule({.path = kStoreList, .body = goodsOk(Json::parse(
        R"({"count":1,"disabledStautsCount":{"disabled":0,"enable":0,"total":0},"list":[1]})").value())});
    EXPECT_FALSE(wait(goods->goodsListGet({.isReset = true})).has_value());
    EXPECT_TRUE(goods->goodsLs.isEmpty());
    serveGoods(45);
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true})));
    EXPECT_EQ(goods->goodsLs.size(), 20);
    EXPECT_EQ(backend.requests().last().queryValue(u"page"), u"1");
}

TEST_F(StoreGoodsNotifierTest, an_answer_of_the_scope_left_is_dropped_and_the_list_loads_again) {
    serveGoods(3, 200ms);
    setBrand(true);
    // One future covers both requests. The brand answer is discarded, the same load is asked again
    // in store scope, and the caller is answered after that, so the wait below sees the store's
    // three rows.
    const auto load = goods->goodsListGet({.isReset = true});
    setBrand(false);  // the store tab is chosen while the brand's page travels
    ASSERT_TRUE(wait(load));
    EXPECT_EQ(backend.requestsTo(kBrandList).size(), 1);
    EXPECT_EQ(backend.requestsTo(kStoreList).size(), 1);
    EXPECT_EQ(goods->goodsLs.size(), 3);
}

// Two first-level categories, one with two children and one with none, so flattening is tested
// both with and without sub-categories. The count of 2 covers the first level only.
const char* kTree = R"({"count":2,"list":[
 {"createTime":"","describe":"","displayOrder":1,"goodsNum":0,"id":1,"isMustSelect":0,"name":"奶茶","status":1,"storeId":0,
  "thumb":"a.png","level":1,"parentId":0,"children":[
   {"createTime":"","describe":"","displayOrder":1,"goodsNum":2,"id":11,"isMustSelect":0,"name":"经典","status":1,"storeId":0,"thumb":"","level":2,"parentId":1,"children":[]},
   {"createTime":"","describe":"","displayOrder":2,"goodsNum":1,"id":12,"isMustSelect":0,"name":"鲜果","status":0,"storeId":0,"thumb":"","level":2,"parentId":1,"children":[]}]},
 {"createTime":"","describe":"","displayOrder":2,"goodsNum":3,"id":2,"isMustSelect":1,"name":"咖啡","status":1,"storeId":0,
  "thumb":"","level":1,"parentId":0,"children":[]}]})";

TEST_F(StoreGoodsNotifierTest, categories_give_the_table_rows_and_the_options) {
    backend.addRule({.path = u"api/goods/v1/category/get-list"_s, .body = goodsOk(Json::parse(kTree).value())});
    goods->cateKeywords = u"奶"_s;
    ASSERT_TRUE(wait(goods->goodsCateGet(true)));
    EXPECT_EQ(backend.requests().last().queryValue(u"name"), u"奶");
    QStringList rows;
    // The star stands for firstChild. The tree flattens to 1 + 2 + 1 = 4 rows, and only 经典, the
    // first child of 奶茶, carries the mark; it is optional, so an unset one reads as false.
    for (const auto& c : goods->goodsCateLs) rows << c.name + (c.firstChild.value_or(false) ? u"*"_s : u""_s);
    EXPECT_EQ(rows, (QStringList{u"奶茶"_s, u"经典*"_s, u"鲜果"_s, u"咖啡"_s}));
    EXPECT_EQ(goods->goodsCateTree.size(), 2);
    ASSERT_TRUE(wait(goods->goodsCateGet()));
    // cateKeywords still holds 奶 here. The table's search does not narrow the options of the goods
    // list, which would otherwise lose categories while someone searches in the table.
    EXPECT_FALSE(backend.requests().last().queryValue(u"name").has_value());
    ASSERT_EQ(goods->goodsCateOpts.size(), 3);
    EXPECT_EQ(goods->goodsCateOpts[0].id, -1);
    EXPECT_EQ(goods->goodsCateOpts[0].name, u"全部");
    EXPECT_EQ(goods->goodsCateOpts[1].children->size(), 2);
    backend.addRule({.path = u"api/goods/v1/category/get-list"_s,
                     .body = goodsOk(Json::object({{"count", 0}, {"list", Json::array()}}))});
    ASSERT_TRUE(wait(goods->goodsCateGet()));
    // The "全部" entry is put in front by the state and not taken from the answer, so it remains
    // when the back-end has no categories: 1 + 0 here, 1 + 2 above.
    ASSERT_EQ(goods->goodsCateOpts.size(), 1);
    EXPECT_EQ(goods->goodsCateOpts[0].id, -1);
}

// One group with its values as children, each naming the group as parentId. The attribute test
// uses it too, since those entries are read from the same fields.
Json specGroup(qint64 id, const QString& name, std::initializer_list<std::pair<qint64, const char*>> values) {
    Json children = Json::array();
    for (const auto& [vid, vname] : values)
        children.append(Json::object({{"id", vid}, {"name", vname}, {"parentId", id}, {"saleStatus", true},
                                      {"storeId", 0}, {"updateTime", ""}, {"version", 0}}));
    return Json::object({{"children", children}, {"id", id}, {"name", name}, {"parentId", 0}, {"saleStatus", true},
                         {"storeId", 0}, {"updateTime", ""}, {"version", 0}});
}

TEST_F(StoreGoodsNotifierTest, specs_keep_their_selection_and_filter_by_case) {
    // Each call adds a newer rule for the list, so the next load sees the new content. The count
    // stays 0 even with rows: this list is not paged and the results come from the rows alone.
    auto serve = [&](Json list) {
        backend.addRule({.path = u"api/goods/v1/spec/get-list"_s,
                         .body = goodsOk(Json::object({{"count", 0}, {"list", std::move(list)}}))});
    };
    serve(Json::array({specGroup(1, u"Size"_s, {{11, "S"}, {12, "M"}}), specGroup(2, u"sugar"_s, {{21, "half"}})}));
    ASSERT_TRUE(wait(goods->goodsSpecLsGet()));
    // The selection starts at -1, which matches no group, so the first group is chosen and its two
    // values are shown.
    EXPECT_EQ(goods->currentSpecId, 1);
    EXPECT_EQ(goods->currentSpecs.size(), 2);
    goods->currentSpecsGet(2);
    serve(Json::array({specGroup(2, u"sugar"_s, {{21, "half"}}), specGroup(3, u"Ice"_s, {})}));
    ASSERT_TRUE(wait(goods->goodsSpecLsGet()));
    EXPECT_EQ(goods->currentSpecId, 2) << "the selection stays while it exists";
    serve(Json::array({specGroup(3, u"Ice"_s, {})}));
    ASSERT_TRUE(wait(goods->goodsSpecLsGet()));
    // Group 2 is gone from the answer, so the selection falls to the first group left, 3, which
    // has no values.
    EXPECT_EQ(goods->currentSpecId, 3);
    EXPECT_TRUE(goods->currentSpecs.isEmpty());
    serve(Json::array({specGroup(1, u"Size"_s, {{11, "S"}}), specGroup(3, u"Ice"_s, {})}));
    ASSERT_TRUE(wait(goods->goodsSpecLsGet()));
    goods->specKeywords = u"ice"_s;
    goods->goodsSpecKeywordsFilter();
    EXPECT_TRUE(goods->goodsSpecOpts.isEmpty()) << "the filter is case-sensitive";
    EXPECT_TRUE(goods->currentSpecs.isEmpty());
    EXPECT_EQ(goods->currentSpecId, 3) << "no match leaves the selection";
    goods->specKeywords = u"Si"_s;
    goods->goodsSpecKeywordsFilter();
    ASSERT_EQ(goods->goodsSpecOpts.size(), 1);
    // "Si" leaves only Size, so the selected group 3 is no longer among the options and the
    // selection moves to 1. With no match there is nothing to move to, which is why the earlier
    // filter left 3 in place.
    EXPECT_EQ(goods->currentSpecId, 1);
    serve(Json::array());
    ASSERT_TRUE(wait(goods->goodsSpecLsGet()));
    EXPECT_TRUE(goods->goodsSpecOpts.isEmpty());
    EXPECT_EQ(goods->currentSpecId, 1) << "an empty list leaves the selection";
}

TEST_F(StoreGoodsNotifierTest, creating_a_spec_sends_the_group_then_each_value_and_reports_a_failed_value) {
    const QString create = u"api/goods/v1/spec/create"_s;
    backend.addRule({.path = u"api/goods/v1/spec/get-list"_s, .body = goodsOk(Json::object({{"count", 0}, {"list", Json::array()}}))});
    // The first create answers 41, the next ones 42 and 43. Both values must name 41 as parentId,
    // so a value hung under the previous value instead of the group would show up.
    int created = 40;
    backend.addRule({.path = create, .respond = [&created](const fixture::RecordedRequest&) {
        return fixture::FixtureReply{.body = goodsOk(Json::object({{"id", ++created}}))};
    }});
    setBrand(true);
    EXPECT_TRUE(wait(goods->goodsSpecCreate({u"Size"_s, u"S"_s, u"M"_s})));
    QList<std::pair<QString, qint64>> sent;
    for (const auto& r : backend.requestsTo(create)) {
        const Json body = Json::parse(r.body).value();
        sent.append({body[u"data"][u"name"].toString(), body[u"data"][u"parentId"].toInt()});
        EXPECT_EQ(body[u"isStoreAddBrand"], Json(true));
    }
    EXPECT_EQ(sent, (QList<std::pair<QString, qint64>>{{u"Size"_s, 0}, {u"S"_s, 41}, {u"M"_s, 41}}));
    // The reload may go out after the create's future has completed, so its request is polled for
    // rather than expected at once.
    EXPECT_TRUE(waitFor([&] { return !backend.requestsTo(u"api/goods/v1/spec/get-list").isEmpty(); }));
    EXPECT_EQ(nav.toasts.last(), u"创建成功");

    // One value with the selected group.
    backend.clearRequests();
    // With a parentId the only name is itself a value: no group is created first, so a single
    // request goes out under 41.
    goods->currentSpecId = 41;
    EXPECT_TRUE(wait(goods->goodsSpecCreate({u"L"_s}, goods->currentSpecId)));
    ASSERT_EQ(backend.requestsTo(create).size(), 1);
    EXPECT_EQ(Json::parse(backend.requestsTo(create).first().body).value()[u"data"][u"parentId"], Json(41));

    // The group refused: nothing further, no toast, the list reloads anyway.
    backend.clearRequests();
    nav.toasts.clear();
    // The refusal serves once and the rule behind it would accept what follows. A count of one
    // request therefore proves that the values were held back, not that they were refused as well.
    backend.addRule({.path = create, .body = Json::object({{"code", 4001}, {"msg", "重复"}}), .times = 1});
    EXPECT_FALSE(wait(goods->goodsSpecCreate({u"Size"_s, u"S"_s})));
    EXPECT_EQ(backend.requestsTo(create).size(), 1);
    EXPECT_TRUE(waitFor([&] { return !backend.requestsTo(u"api/goods/v1/spec/get-list").isEmpty(); }));
    EXPECT_FALSE(nav.toasts.contains(u"创建成功"_s));

    // A value refused: the others still go, and no "Created" follows.
    backend.clearRequests();
    nav.toasts.clear();
    int call = 0;
    backend.addRule({.path = create, .respond = [&call](const fixture::RecordedRequest&) {
        ++call;
        return fixture::FixtureReply{.body = call == 2 ? Json::object({{"code", 4002}, {"msg", "值重复"}})
                                                       : goodsOk(Json::object({{"id", 90 + call}}))};
    }});
    // The counter singles out the second request, the first value. Ice becomes 91, "less" is
    // refused, and "none" is still sent, which makes three requests; the single failure is enough
    // to turn the result false.
    backend.addRule({.path = u"api/goods/v1/attribute/create"_s, .respond = [&call](const fixture::RecordedRequest&) {
        ++call;
        return fixture::FixtureReply{.body = call == 2 ? Json::object({{"code", 4002}, {"msg", "值重复"}})
                                                       : goodsOk(Json::object({{"id", 90 + call}}))};
    }});
    call = 0;
    EXPECT_FALSE(wait(goods->goodsAttrCreate({u"Ice"_s, u"less"_s, u"none"_s})));
    EXPECT_EQ(backend.requestsTo(u"api/goods/v1/attribute/create").size(), 3);
    EXPECT_FALSE(nav.toasts.contains(u"创建成功"_s));
}

TEST_F(StoreGoodsNotifierTest, sticking_an_attribute_moves_its_option_first_without_a_reload) {
    backend.addRule({.path = u"api/goods/v1/attribute/get-list"_s,
                     .body = goodsOk(Json::object({{"count", 0}, {"list", Json::array({specGroup(1, u"A"_s, {}), specGroup(2, u"B"_s, {}), specGroup(3, u"C"_s, {})})}}))});
    ASSERT_TRUE(wait(goods->goodsAttributeLsGet()));
    backend.addRule({.path = u"api/goods/v1/attribute/set-stick"_s, .body = goodsOk(nullptr)});
    // Drops the request of the initial load, so the count of one below is the set-stick call
    // alone.
    backend.clearRequests();
    // Id 3 sits at index 2 of the options 1, 2, 3; moving that entry to the front gives 3, 1, 2.
    EXPECT_TRUE(wait(goods->goodsAttrUpStick(3, 2)));
    QList<qint64> order;
    for (const auto& o : goods->goodsAttrOpts) order << o.id;
    EXPECT_EQ(order, (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(backend.requests().size(), 1) << "no reload";
    EXPECT_EQ(goods->goodsAttrLs.first().id, 1) << "the entries keep the loaded order";
}

TEST_F(StoreGoodsNotifierTest, product_groups_filter_page_and_follow_their_edits) {
    const QString list = u"api/goods/v1/combination/get-list"_s;
    backend.addRule({.path = list, .body = goodsOk(Json::parse(R"({"count":1,"list":[{"id":4,"name":"饮品","rule":0,"status":1,
        "version":1,"goodsInfo":[{"goodsId":1,"num":1,"optionId":0,"priceMarkup":2}]}]})").value())});
    ASSERT_TRUE(wait(goods->combinationListGet({.isReset = true, .keywords = u""_s, .status = -1})));
    // A status of -1 means all and is left out of the query, while 0 is a real filter and has to
    // be sent, as the next load shows.
    EXPECT_FALSE(backend.requests().last().queryValue(u"status").has_value());
    EXPECT_EQ(goods->combinationGoodsMap[4].size(), 1);
    ASSERT_TRUE(wait(goods->combinationListGet({.isReset = true, .status = 0})));
    EXPECT_EQ(backend.requests().last().queryValue(u"status"), u"0");

    backend.addRule({.path = u"api/goods/v1/combination/change-status"_s, .body = goodsOk(nullptr)});
    // The second argument is the status the group has now, and the request carries the opposite: 1
    // sends 0 and reports disabled. An absent status counts as not enabled, so the call below
    // enables.
    ASSERT_TRUE(wait(goods->combinationStatusChange(4, 1)).taken());
    const auto change = backend.requestsTo(u"api/goods/v1/combination/change-status").last();
    EXPECT_EQ(Json::parse(change.body).value(), Json::parse(R"({"ids":[4],"status":0})").value());
    EXPECT_EQ(nav.toasts.last(), u"禁用成功");
    ASSERT_TRUE(wait(goods->combinationStatusChange(4, std::nullopt)).taken());
    EXPECT_EQ(nav.toasts.last(), u"启用成功");

    backend.addRule({.path = u"api/goods/v1/combination/create"_s, .body = goodsOk(Json::object({{"id", 8}}))});
    // Put in place only so that the create has a filter to clear.
    goods->combinationKeywords = u"饮"_s;
    // A status change may still be loading the list. Waiting it out makes the last request after
    // the create that create's own reload.
    EXPECT_TRUE(waitFor([&] { return !goods->combinationLoading; }));
    const auto created = wait(goods->combinationCreate({.name = u"甜品"_s}));
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, 8);
    EXPECT_EQ(nav.toasts.last(), u"新建成功");
    EXPECT_TRUE(waitFor([&] { return backend.requests().last().path.endsWith(list); }));
    EXPECT_EQ(goods->combinationKeywords, u"") << "a create clears the list's filters";
    EXPECT_EQ(goods->combinationStatus, -1);
}

TEST_F(StoreGoodsNotifierTest, add_on_categories_append_a_created_one_and_a_rename_sends_version_0) {
    backend.addRule({.path = u"api/goods/v1/ingredient-category/get-list"_s, .body = goodsOk(Json::parse(
        R"({"count":1,"list":[{"id":3,"name":"小料","storeId":0,"updateTime":"","version":6}]})").value())});
    ASSERT_TRUE(wait(goods->goodsIngredientCateGet()));
    ASSERT_EQ(goods->ingredientCateOpts.size(), 2);
    EXPECT_EQ(goods->ingredientCateOpts[0].id, -1);
    backend.addRule({.path = u"api/goods/v1/ingredient-category/create"_s, .body = goodsOk(nullptr)});
    ASSERT_TRUE(wait(goods->ingredientsCateCreate(u"奶盖"_s)));
    // The back-end's list still holds one category, so a reload would give two options. Three
    // shows that the new one was appended to the options in place.
    ASSERT_EQ(goods->ingredientCateOpts.size(), 3);
    EXPECT_EQ(goods->ingredientCateOpts.last().id, 0) << "an answer without id gives 0";
    backend.addRule({.path = u"api/goods/v1/ingredient-category/update"_s, .body = goodsOk(nullptr)});
    ASSERT_TRUE(wait(goods->ingredientCateUpdate(u"小料2"_s, 3)));
    const auto update = backend.requestsTo(u"api/goods/v1/ingredient-category/update").last();
    EXPECT_EQ(Json::parse(update.body).value(), Json::parse(R"({"data":{"id":3,"version":0,"name":"小料2"}})").value())
        << "the loaded category's version 6 is not sent";
    ASSERT_TRUE(wait(goods->ingredientCateUpdate(u"奶盖2"_s, 0)));
    EXPECT_EQ(Json::parse(backend.requestsTo(u"api/goods/v1/ingredient-category/update").last().body).value(),
              Json::parse(R"({"data":{"id":0,"version":0,"name":"奶盖2"}})").value())
        << "nor one assumed for the category just created";
}

// The category editor saves in either catalogue; the update names neither.
TEST_F(StoreGoodsNotifierTest, a_category_update_goes_with_isStoreAddBrand_false_in_both_scopes) {
    backend.addRule({.path = u"api/goods/v1/category/get-list"_s, .body = goodsOk(Json::parse(kTree).value())});
    backend.addRule({.path = u"api/goods/v1/category/update"_s, .body = goodsOk(Json::object({{"id", 31}}))});
    backend.addRule({.path = u"api/goods/v1/category/create"_s, .body = goodsOk(Json::object({{"id", 32}}))});
    // Both scopes run through the same steps: the update's flag must stay false whatever the
    // scope, while the create's flag must follow it.
    for (const bool brand : {true, false}) {
        setBrand(brand);
        backend.clearRequests();
        goods->goodsCategory.id = 31;
        goods->goodsCategory.name = u"茶饮"_s;
        ASSERT_TRUE(wait(goods->goodsCateUpdate()));
        const Json update = Json::parse(backend.requestsTo(u"api/goods/v1/category/update").last().body).value();
        EXPECT_EQ(update[u"isStoreAddBrand"], Json(false)) << "brand scope " << brand;
        EXPECT_EQ(update[u"data"][u"id"], Json(31));
        ASSERT_TRUE(wait(goods->goodsCateCreate()));
        const Json create = Json::parse(backend.requestsTo(u"api/goods/v1/category/create").last().body).value();
        EXPECT_EQ(create[u"isStoreAddBrand"], Json(brand)) << "a create names its catalogue";
    }
}

TEST_F(StoreGoodsNotifierTest, deleting_goods_reloads_the_first_page_and_a_refusal_changes_nothing) {
    serveGoods(45);
    ASSERT_TRUE(wait(goods->goodsListGet({.isReset = true})));
    ASSERT_TRUE(wait(goods->goodsListGet()));
    // Serves the first delete only; the accepting rule is added once the refusal has been checked.
    backend.addRule({.path = u"api/goods/v1/store/goods/delete-private-goods"_s, .body = Json::object({{"code", 400}, {"msg", "不能删除"}}), .times = 1});
    backend.clearRequests();
    EXPECT_FALSE(wait(goods->goodsDelete(3)));
    EXPECT_EQ(goods->goodsLs.size(), 40);
    // The delete itself is the only request: a refusal triggers no reload, and both loaded pages
    // stay.
    EXPECT_EQ(backend.requests().size(), 1);
    backend.addRule({.path = u"api/goods/v1/store/goods/delete-private-goods"_s, .body = goodsOk(nullptr)});
    EXPECT_TRUE(wait(goods->goodsDelete(3)));
    // The delete can complete before its reload has begun, when the loading flag is down but 40
    // rows are still shown. Waiting for 20 rows as well as the flag rules that moment out.
    EXPECT_TRUE(waitFor([&] { return !goods->goodsLoading && goods->goodsLs.size() == 20; }));
    EXPECT_EQ(backend.requests().last().queryValue(u"page"), u"1");
}

}  // namespace
}  // namespace kelo::test
