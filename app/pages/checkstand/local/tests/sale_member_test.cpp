// The category bar and goods grid of the sale, the member search and the open
// item: default and kept selections, fallbacks, favourites, a search answered
// after a store change, and the open item's number.
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// A whole member as the lookup answers it.
Json saleMemberAnswer(qint64 id, const QString& name) {
    MemberSearchModel member = pureMemberInfo();
    member.id = id;
    member.name = name;
    return member.toJson();
}

// A tile with the name made from its id, such as "G3", and a stock of 10.
GoodsListStruct tile(qint64 id) {
    GoodsListStruct g;
    g.id = id;
    g.name = QStringLiteral("G") + QString::number(id);
    g.stock = Number(qint64(10));
    return g;
}

// Every category is built as level 1, and the parent then sets its direct children to 2. In
// cate(1, {1}, {cate(11, {2, 3})}) number 11 starts at level 1 and ends at 2. Goods are given by
// id alone.
GoodsCategoryListStruct cate(qint64 id, QList<qint64> goods, QList<GoodsCategoryListStruct> children = {}) {
    GoodsCategoryListStruct c;
    c.id = id;
    c.level = 1;
    c.goodsIdsSort = goods;
    c.children = children;
    for (auto& k : c.children) k.level = 2;
    return c;
}

// The sale points to the menu and the menu to the preferences, so the declaration order below
// gives the right order of destruction.
class SaleMemberTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        // Brand and store are saved before the menu is built on these preferences. The store is
        // also what the member search is measured against when it changes during a request.
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 3).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        sale = std::make_unique<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = 5ms});
    }
    // Answers the goods list with the given categories and tiles, and the detail batches with an
    // empty array, as these tests look at tiles alone. It then loads the menu, so it must run
    // before getCategoryList. A failed assertion here ends the helper but not the test that called
    // it.
    void serveMenu(const QList<GoodsCategoryListStruct>& cates, QList<qint64> goods) {
        GoodsAndCateModel m;
        m.canOrder = true;
        m.cateList = cates;
        for (qint64 id : goods) m.list.append(tile(id));
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", m.toJson()}})});
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", Json::array({})}})});
        ASSERT_TRUE(await(menu->keloLocalizeInit(0)).ok());
    }
    // Keeps order and duplicates, so a comparison checks the sequence on the grid and not just its
    // content.
    QList<qint64> shownIds() const {
        QList<qint64> ids;
        for (const auto& g : sale->currentGoodsList) ids << g.id;
        return ids;
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloMenuDatabase> menu;
    std::unique_ptr<CheckStandNotifier> sale;
};

TEST_F(SaleMemberTest, a_reset_selects_the_default_category_and_a_reload_keeps_or_falls_back) {
    // Category 1 has two children and category 2 none. Goods 9 are listed in category 2 but are
    // absent from the menu, to show that unknown ids are passed over.
    serveMenu({cate(1, {1}, {cate(11, {2, 3}), cate(12, {1})}), cate(2, {3, 9})}, {1, 2, 3});
    ASSERT_TRUE(await(sale->getCategoryList(true, false, false)));
    EXPECT_EQ(sale->currentCateId, 1);
    EXPECT_EQ(sale->currentSubCateId, 11);
    EXPECT_EQ(shownIds(), (QList<qint64>{2, 3}));
    // The sale's tiles are the menu cache's own list, priced where it was
    // read, not a copy.
    EXPECT_TRUE(sale->allGoodsList.isSharedWith(menu->goodsList(0)->data->list));
    for (const GoodsListStruct& g : sale->allGoodsList) EXPECT_TRUE(g.realPrice.has_value()) << g.id;
    // The categories hold no copies of their goods; shown, they look them up.
    for (const GoodsCategoryListStruct& c : sale->cateList) EXPECT_FALSE(c.goodsList.has_value());
    sale->currentCateSet(sale->cateList[1]);
    EXPECT_EQ(shownIds(), (QList<qint64>{3}));  // goods 9 is not on the menu

    // Favourites are looked up one by one in the given order: 3 is found, 9 is not on the menu,
    // and the second 3 is kept, which gives {3, 3}.
    sale->popularGoodsIds = {3, 9, 3};
    ASSERT_TRUE(await(sale->getCategoryList(true, true, true)));
    // The favourites are shown under the id -999, which no category of this menu has.
    EXPECT_EQ(sale->currentCateId, -999);
    EXPECT_EQ(shownIds(), (QList<qint64>{3, 3}));
    ASSERT_TRUE(await(sale->getCategoryList(true, false, false)));

    // The selected category went away: the first one and its first child.
    sale->currentCateId = 2;
    ASSERT_TRUE(await(sale->getCategoryList(false)));
    EXPECT_EQ(shownIds(), (QList<qint64>{3}));
    // Neither id exists on the menu, so the reload falls back to category 1 and its first child
    // 11.
    sale->currentCateId = 77;
    sale->currentSubCateId = 99;
    ASSERT_TRUE(await(sale->getCategoryList(false)));
    EXPECT_EQ(sale->currentCateId, 1);
    EXPECT_EQ(sale->currentSubCateId, 11);
}

TEST_F(SaleMemberTest, choosing_a_category_goes_down_to_its_first_child_and_id_0_does_nothing) {
    // Category 2 lists goods 3 itself while its child 21 lists goods 2. Seeing 2 on the grid
    // proves that the child's goods are shown and not the parent's.
    serveMenu({cate(1, {1}), cate(2, {3}, {cate(21, {2})})}, {1, 2, 3});
    ASSERT_TRUE(await(sale->getCategoryList(true, false, false)));
    int notified = 0;
    QObject::connect(sale.get(), &Notifier::changed, &receiver, [&] { ++notified; });
    sale->currentCateSet(sale->cateList[1]);
    EXPECT_EQ(sale->currentCateIndex, 1);
    EXPECT_EQ(sale->currentCateId, 2);
    EXPECT_EQ(sale->currentSubCateId, 21);
    EXPECT_EQ(shownIds(), (QList<qint64>{2}));
    // The notify time is 5 ms, so 30 ms leave room for a second signal. Index, category, child and
    // goods all changed, and still one signal must come.
    spin(30ms);
    EXPECT_EQ(notified, 1);
    GoodsCategoryListStruct none;
    none.id = 0;
    sale->currentCateSet(none);
    spin(30ms);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(sale->currentCateId, 2);
}

TEST_F(SaleMemberTest, a_member_found_after_a_store_change_is_dropped) {
    // The delay keeps the answer back long enough for the store to change while the request is
    // under way.
    backend.addRule({.method = "GET", .path = QStringLiteral("api/store/v1/assistant/member/assistantMember"),
                     .body = Json::object({{"code", 0}, {"msg", ""}, {"data", saleMemberAnswer(5, QStringLiteral("Ann"))}}),
                     .delay = 80ms});
    // The search is started but not awaited, so the next line changes the store before the answer
    // is in.
    auto found = sale->memberSearch(QStringLiteral("13800000000"));
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 13).ok());
    const auto r = test::OutcomeWait().awaitOutcome(found);
    // The outcome is a refusal with code -1 although the back-end answered with success, and no
    // member may be attached: the answer belongs to a sale in another store.
    ASSERT_TRUE(r.refusal());
    EXPECT_EQ(r.refusal()->code, -1);
    EXPECT_FALSE(sale->hasMember());

    // Back in the first store the same search goes through, which shows that the refusal came from
    // the store change and not from the number or the answer.
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 12).ok());
    const auto again = test::OutcomeWait().awaitOutcome(sale->memberSearch(QStringLiteral("13800000000")));
    EXPECT_TRUE(again.taken());
    EXPECT_EQ(sale->selectedMemberInfo.id, 5);
    EXPECT_EQ(sale->memberDrawerCardKey, QStringLiteral("detail"));
    EXPECT_EQ(backend.requests().last().queryValue(u"mobile"), QStringLiteral("13800000000"));
    sale->handleSelectedMemberInfoClear();
    EXPECT_FALSE(sale->hasMember());
    EXPECT_EQ(sale->memberDrawerCardKey, QStringLiteral("select"));
}

TEST_F(SaleMemberTest, open_items_are_numbered_and_the_number_advances_whatever_the_add_does) {
    const struct {
        qint64 idx;
        const char* name;
    } cases[] = {{4, "04汤"}, {12, "12汤"}, {100, "100汤"}};
    // The number before the name is filled up to two digits, 4 becoming "04", and longer numbers
    // stay whole. It also serves as the spec id, which keeps open items apart. fromUtf8 is needed
    // because the names are not Latin-1.
    for (const auto& c : cases) {
        const GoodsDetailModel g = sale->unNumberedGoodsDetailGet(QStringLiteral("汤"), 2, 1.5, 8, c.idx);
        EXPECT_EQ(g.name, QString::fromUtf8(c.name));
        EXPECT_EQ(g.spec->first().specId, c.idx);
        EXPECT_EQ(g.spec->first().stock, 9999);
    }
    // Building the item also leaves its quantity, price and undiscounted part in the sale itself.
    EXPECT_EQ(sale->goodsCount, 2);
    EXPECT_EQ(sale->goodsPrice.price, 8);
    EXPECT_EQ(sale->notJoinDiscountPrice, 1.5);

    // The add uses the present number and then moves it on: the line is called "03汤" and the next
    // number is 4.
    sale->unNumberedGoodsIdx = 3;
    bool done = false;
    sale->handleUnNumberedGoodsAddToShoppingBag(QStringLiteral("汤"), 1, 0, 8).then(&receiver, [&](const auto&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(sale->unNumberedGoodsIdx, 4);
    ASSERT_EQ(menu->cartInfo().list.size(), 1);
    EXPECT_EQ(menu->cartInfo().list[0].goodsName, QStringLiteral("03汤"));
    // An add of no units still moves the number on.
    done = false;
    sale->handleUnNumberedGoodsAddToShoppingBag(QStringLiteral("汤"), 0, 0, 8).then(&receiver, [&](const auto&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(sale->unNumberedGoodsIdx, 5);
}

}  // namespace
}  // namespace kelo::test
