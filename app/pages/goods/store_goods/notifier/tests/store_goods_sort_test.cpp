// Sort mode of the goods library's state as tables of move sequences
// (positions count from 1, indices from 0), moving inactive rows down in
// each scope, the jumps by name, and the saves: in order, one request per
// reordered group, a refusal ending the save with sort mode still on.
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVariantAnimation>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using store_goods::GoodsCategoryListStruct;
using store_goods::GoodsIngredientListStruct;

// A key left as nullopt is omitted from the row, not written as null or 0. The scope tests depend
// on this, since a missing status counts as on sale while a missing disabled counts as off sale.
Json::Object goodsRow(qint64 id, const QString& name, std::optional<qint64> status, std::optional<qint64> disabled) {
    Json::Object row{{u"id"_s, Json(id)}, {u"name"_s, Json(name)}};
    if (status) row.push_back({u"status"_s, Json(*status)});
    if (disabled) row.push_back({u"disabled"_s, Json(*disabled)});
    return row;
}

// Joins the names in row order, so with one-letter names a whole order compares as a single string
// such as "BCAD". Longer names would run together and hide where a row ends.
QString namesOf(const QList<Json::Object>& rows) {
    QString out;
    for (const auto& row : rows)
        for (const auto& [k, v] : row)
            if (k == u"name") out += v.toString();
    return out;
}

// Status 1 is an enabled category and 0 a disabled one, which is what setCateBottom moves down.
GoodsCategoryListStruct categoryNamed(qint64 id, const QString& name, qint64 status = 1) {
    GoodsCategoryListStruct c;
    c.id = id;
    c.name = name;
    c.status = status;
    return c;
}

// GoogleTest builds a fresh fixture for each test, so recorded orders and preferences never carry
// over from one test to another; cases looped inside one test do share them and have to reset
// them. Members are destroyed in reverse order: the scope goes before the fixture's own hold on
// the preferences, and the temporary directory goes last.
class StoreGoodsSortTest : public ApiTest {
protected:
    // A failed ASSERT here returns from SetUp, and GoogleTest then skips the test body, so no test
    // runs with goods still null.
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
        // The override has to be in place before the notifier is read, so that it works on the
        // temporary preferences from the start.
        scope.overrideWith(sharedPreferencesProvider, prefs);
        goods = scope.read(storeGoodsNotifierProvider);
    }
    // Replaces the list with one on-sale row per character, with ids counting from 1: "ABC" gives
    // 1, 2, 3, which makes the ids in the saved bodies readable as letters. The category id and
    // the recorded orders are left as they are, so a test picks the category itself.
    void rows(const QString& names) {
        goods->goodsLs.clear();
        qint64 id = 1;
        for (QChar c : names) goods->goodsLs.append(goodsRow(id++, QString(c), 1, 0));
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    StoreGoodsNotifier* goods = nullptr;
};

// A position names the row's place in the finished list. Moving index 0 of ABCD to position 3
// takes A out, leaving BCD, and puts it back at index 2, giving BCAD.
TEST_F(StoreGoodsSortTest, moves_put_the_row_at_the_chosen_position) {
    const struct {
        const char* name;
        QList<std::pair<qint64, qsizetype>> moves;  // position, index
        QString after;
        bool recorded;
    } cases[] = {
        {"index 0 to position 3", {{3, 0}}, u"BCAD"_s, true},
        {"index 2 to position 1 (to the top)", {{1, 2}}, u"CABD"_s, true},
        {"index 0 to the last position", {{4, 0}}, u"BCDA"_s, true},
        {"one up is position = index", {{2, 2}}, u"ACBD"_s, true},
        {"one down is position = index + 2", {{3, 1}}, u"ACBD"_s, true},
        {"its own position still counts as a change", {{2, 1}}, u"ABCD"_s, true},
        {"position 0 is clamped to the top", {{0, 3}}, u"DABC"_s, true},
        {"position N + 1 is clamped to the end", {{5, 0}}, u"BCDA"_s, true},
        {"a negative position is clamped to the top", {{-4, 2}}, u"CABD"_s, true},
        {"an index outside the list does nothing", {{1, 4}, {1, -1}}, u"ABCD"_s, false},
        {"a sequence", {{1, 3}, {4, 0}, {2, 3}}, u"ADBC"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the out-of-range case would still find the entry recorded by the case
        // before it.
        goods->sortMap.clear();
        // A move is recorded under the category that is current when it happens, so this is set
        // before the moves.
        goods->categoryId = 7;
        rows(u"ABCD"_s);
        // Each move works on the list the previous one left. In the sequence case {1, 3} gives
        // DABC, {4, 0} takes D back to the end for ABCD, and {2, 3} ends at ADBC.
        for (const auto& [position, index] : c.moves) goods->setGoodsSort(position, index);
        EXPECT_EQ(namesOf(goods->goodsLs), c.after);
        // Fatal on a wrong size, because the check below dereferences the entry for 7 and must not
        // run on an empty map.
        ASSERT_EQ(goods->sortMap.size(), c.recorded ? 1 : 0);
        if (c.recorded) {
            EXPECT_EQ(namesOf(std::get<QList<Json::Object>>(*goods->sortMap.find(7))), c.after);
        }
    }
}

// Brand scope looks at status and store scope at disabled. The move is stable on both sides: in
// the first case A and C go below B and keep their order (BAC), and in the third B and C stay in
// order above A (BCA).
TEST_F(StoreGoodsSortTest, off_sale_rows_go_down_by_the_state_key_of_their_scope) {
    const struct {
        const char* name;
        bool brand;
        QList<Json::Object> rows;
        QString after;
        bool recorded;
    } cases[] = {
        {"brand: status 0 goes down", true,
         {goodsRow(1, u"A"_s, 0, std::nullopt), goodsRow(2, u"B"_s, 1, std::nullopt), goodsRow(3, u"C"_s, 0, std::nullopt)},
         u"BAC"_s, true},
        {"brand: no status counts as on sale", true,
         {goodsRow(1, u"A"_s, std::nullopt, std::nullopt), goodsRow(2, u"B"_s, 1, std::nullopt)}, u"AB"_s, false},
        {"store: disabled 1 goes down, whatever status says", false,
         {goodsRow(1, u"A"_s, 1, 1), goodsRow(2, u"B"_s, 0, 0), goodsRow(3, u"C"_s, 1, 0)}, u"BCA"_s, true},
        {"store: no disabled counts as off sale", false,
         {goodsRow(1, u"A"_s, std::nullopt, std::nullopt), goodsRow(2, u"B"_s, std::nullopt, 0)}, u"BA"_s, true},
        {"store: nothing disabled records nothing", false,
         {goodsRow(1, u"A"_s, 0, 0), goodsRow(2, u"B"_s, 0, 0)}, u"AB"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before setBottom, since this flag decides which of the two keys is looked at.
        ASSERT_TRUE(prefs->setBool(u"isStoreAddBrand"_s, c.brand).ok());
        goods->sortMap.clear();
        goods->goodsLs = c.rows;
        goods->setBottom();
        EXPECT_EQ(namesOf(goods->goodsLs), c.after);
        EXPECT_EQ(goods->sortMap.size(), c.recorded ? 1 : 0);
    }
}

// The category id selects the level being sorted: -1 is the top level, and a category's id means
// its children.
TEST_F(StoreGoodsSortTest, categories_move_within_their_level_and_disabled_ones_go_down) {
    GoodsCategoryListStruct tea = categoryNamed(1, u"T"_s);
    tea.children = {categoryNamed(11, u"a"_s, 0), categoryNamed(12, u"b"_s), categoryNamed(13, u"c"_s)};
    goods->goodsCateTree = {tea, categoryNamed(2, u"K"_s, 0), categoryNamed(3, u"D"_s)};
    auto names = [](const QList<GoodsCategoryListStruct>& l) {
        QString s;
        for (const auto& c : l) s += c.name;
        return s;
    };
    // Counts the callbacks: the two moves and two setCateBottom calls that change something bring
    // it to 4.
    int rebuilt = 0;
    goods->categoryId = -1;
    // Index 0 to position 3 takes T behind K and D. K is disabled, so the next step drops it to
    // the end and leaves DTK.
    goods->setCateSort(3, 0, [&] { ++rebuilt; });
    EXPECT_EQ(names(goods->goodsCateTree), u"KDT");
    EXPECT_EQ(rebuilt, 1);
    goods->setCateBottom([&] { ++rebuilt; });
    EXPECT_EQ(names(goods->goodsCateTree), u"DTK");
    goods->categoryId = 1;
    // The children of T are found by its id, although T now stands at index 1 of the tree. Moving
    // c to the top gives cab, and then the disabled a goes down for cba.
    goods->setCateSort(1, 2, [&] { ++rebuilt; });
    EXPECT_EQ(names(goods->cateSortRows()), u"cab");
    goods->setCateBottom([&] { ++rebuilt; });
    EXPECT_EQ(names(goods->cateSortRows()), u"cba");
    EXPECT_EQ(rebuilt, 4);
    // Two changes to the same level share one entry, so four changes leave two keys.
    EXPECT_EQ(goods->sortMap.keys(), (QList<qint64>{-1, 1}));
    // A level without disabled categories: no callback, nothing recorded.
    goods->sortMap.clear();
    goods->categoryId = -1;
    goods->goodsCateTree = {categoryNamed(3, u"D"_s)};
    goods->setCateBottom([&] { ++rebuilt; });
    EXPECT_EQ(rebuilt, 4);
    EXPECT_TRUE(goods->sortMap.isEmpty());
}

TEST_F(StoreGoodsSortTest, saving_sends_every_reordered_group_in_order_and_a_refusal_keeps_sort_mode) {
    const QString path = u"api/goods/v1/category/updateGoodsIdsSort"_s;
    backend.addRule({.path = path, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    backend.addRule({.path = u"api/goods/v1/store/goods/get-store-private-goods-list"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::parse(
                         R"({"count":0,"disabledStautsCount":{"disabled":0,"enable":0,"total":0},"list":[]})").value()}})});
    goods->sortState = true;
    // False does not only mean a refused request: with no recorded change the save sends nothing,
    // shows a toast and stays in sort mode.
    EXPECT_FALSE(await(goods->saveSort()));
    EXPECT_EQ(nav.toasts.last(), u"当前排序无改动");
    EXPECT_TRUE(goods->sortState);
    EXPECT_TRUE(backend.requestsTo(path).isEmpty());

    goods->categoryId = 9;
    rows(u"ABC"_s);
    goods->setGoodsSort(1, 2);
    goods->categoryId = 4;
    rows(u"XY"_s);
    goods->setGoodsSort(2, 0);
    goods->categoryId = 9;
    // The rows start again from ABC, so this move gives BCA, ids 2, 3, 1. The earlier move for
    // category 9 gave CAB, ids 3, 1, 2, and that order must not be sent.
    rows(u"ABC"_s);
    goods->setGoodsSort(3, 0);  // the second reorder of 9 replaces its first
    EXPECT_TRUE(await(goods->saveSort()));
    const auto sent = backend.requestsTo(path);
    ASSERT_EQ(sent.size(), 2);
    // Category 9 goes out before 4 because it was recorded first; neither the size of the id nor
    // the later replacement changes its place. Bodies are compared as parsed JSON, so spacing does
    // not matter.
    EXPECT_EQ(Json::parse(sent[0].body).value(), Json::parse(R"({"id":9,"goodsIds":[2,3,1]})").value());
    EXPECT_EQ(Json::parse(sent[1].body).value(), Json::parse(R"({"id":4,"goodsIds":[2,1]})").value());
    EXPECT_EQ(nav.toasts.last(), u"保存成功");
    EXPECT_FALSE(goods->sortState);
    EXPECT_EQ(goods->goodsPageSize, 20);

    // The first group refused: the second is still sent, "Saved" does not
    // show and both changes stay to be saved again.
    backend.clearRequests();
    // The success toast of the first save would otherwise make the check for its absence fail.
    nav.toasts.clear();
    // Good for one request only: the first group meets this refusal and the second falls back to
    // the accepting rule added at the top.
    backend.addRule({.path = path, .body = Json::object({{"code", 500}, {"msg", "保存失败"}}), .times = 1});
    goods->setSortState(true);
    EXPECT_EQ(goods->goodsPageSize, 99999);
    goods->categoryId = 9;
    rows(u"ABC"_s);
    goods->setGoodsSort(1, 2);
    goods->categoryId = 4;
    rows(u"XY"_s);
    goods->setGoodsSort(2, 0);
    EXPECT_FALSE(await(goods->saveSort()));
    EXPECT_EQ(backend.requestsTo(path).size(), 2);
    EXPECT_FALSE(nav.toasts.contains(u"保存成功"_s));
    EXPECT_TRUE(goods->sortState);
    EXPECT_EQ(goods->sortMap.size(), 2) << "the changes stay to be saved again";
}

// Unlike the goods save, each of these two saves puts its whole list into a single request.
TEST_F(StoreGoodsSortTest, add_on_orders_count_from_one_and_categories_send_their_ids) {
    backend.addRule({.path = u"api/goods/v1/ingredient/set-display-order"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    backend.addRule({.path = u"api/goods/v1/category/batchSetDisplayOrder"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    for (qint64 id : {40, 41, 42}) {
        GoodsIngredientListStruct i;
        i.id = id;
        i.name = QString::number(id);
        goods->ingredientLs.append(i);
    }
    goods->ingredientCateId = 3;
    // Index 2 to position 1 turns 40, 41, 42 into 42, 40, 41. Rows that merely shifted are sent
    // with new numbers as well.
    goods->setIngredientSort(1, 2);
    EXPECT_TRUE(await(goods->saveIngredientSort()));
    const auto order = backend.requestsTo(u"api/goods/v1/ingredient/set-display-order");
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(Json::parse(order[0].body).value(), Json::parse(
        R"({"data":[{"displayOrder":1,"id":42},{"displayOrder":2,"id":40},{"displayOrder":3,"id":41}]})").value());

    goods->goodsCateTree = {categoryNamed(1, u"T"_s), categoryNamed(2, u"K"_s)};
    goods->categoryId = -1;
    // The callback may be left out. K moves above T, and the body carries just the ids, their
    // order in the array being the new order.
    goods->setCateSort(1, 1);
    EXPECT_TRUE(await(goods->saveCateSort()));
    const auto cates = backend.requestsTo(u"api/goods/v1/category/batchSetDisplayOrder");
    ASSERT_EQ(cates.size(), 1);
    EXPECT_EQ(Json::parse(cates[0].body).value(), Json::parse(R"({"ids":[2,1]})").value());
}

// F is at index 5 and the expected offset is 350, that is 70 per row. The content is 2800 high in
// a 400-high area, so the target lies well inside the scroll range and is not cut off at its end.
TEST_F(StoreGoodsSortTest, a_jump_by_name_scrolls_to_its_row_and_an_unknown_name_does_nothing) {
    QScrollArea area;
    auto* content = new QWidget;
    content->setFixedSize(300, 70 * 40);
    area.setWidget(content);
    area.resize(300, 400);
    area.show();
    goods->goodsListScrollCtrl = area.verticalScrollBar();
    rows(u"ABCDEFGHIJ"_s);
    goods->goodsPosition(u"F"_s);
    // Counts the scroll animations still alive under the scroll bar. Waiting for zero as well as
    // for 350 means the first jump is finished and cleaned up, so an animation counted later could
    // only come from the unknown names.
    auto animations = [&] { return area.verticalScrollBar()->findChildren<QVariantAnimation*>().size(); };
    EXPECT_TRUE(waitFor([&] { return area.verticalScrollBar()->value() == 350 && animations() == 0; }));
    // Names match whole and by case: "f" is not F, and "FG" is not a row even though F and G are
    // neighbours.
    goods->goodsPosition(u"f"_s);
    goods->goodsPosition(u"FG"_s);
    EXPECT_EQ(animations(), 0) << "a name that is not a row's starts no scroll";
    EXPECT_EQ(area.verticalScrollBar()->value(), 350);
}

}  // namespace
}  // namespace kelo::test
