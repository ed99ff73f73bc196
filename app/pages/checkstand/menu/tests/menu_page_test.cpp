// The menu page against the fixture back-end: start-up and its requests, the
// goods grid (tiles built only when shown, the swipe through categories, a
// tap that adds a goods), the tool bar, leaving, the open-shift reminder and
// the screenshots.
#include "pages/checkstand/menu/components/goods_list/goods_category_filter.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "pages/checkstand/menu/utils_bar.h"
#include "provider/app_wide/settle_cart_type.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/search/search_goods_list.h"
#include "pages/checkstand/third_party_coupon/redemption_holders.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_image.h"
#include "menu_test_support.h"
#include "support/cashier.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "pages/checkstand/menu/panel_transition.h"
#include "pages/checkstand/models/must_plan_models.h"
#include "pages/order/models/order_calling_models.h"
#include "pages/order_calling/notice/order_calling_notice.h"
#include "widgets/common/kelo_scaffold.h"
#include "request/models/settings_models.h"

#include <gtest/gtest.h>

namespace menu_test {
namespace {

constexpr auto kEmptyCart = "api/store/v1/assistant/cart/empty-cart";
constexpr auto kGetList = "api/store/v1/assistant/goods/get-list";

class MenuPage : public MenuPageTest {
protected:
    // Three categories: drinks (with two sub-categories), food, and an empty one.
    void serveDemo(int drinks = 6) {
        QList<GoodsListStruct> goods;
        QList<qint64> drinkIds, teaIds, coffeeIds;
        for (int i = 1; i <= drinks; ++i) {
            // Ids 100 and 101 are the bakery's: a menu lists each id once.
            const qint64 id = i < 100 ? i : i + 2;
            GoodsListStruct g = tileGoods(id, (i % 2 ? u"茉莉奶绿 "_s : u"Iced Americano "_s) + QString::number(i), 10 + i);
            goods << g;
            drinkIds << id;
            (i % 2 ? teaIds : coffeeIds) << id;
        }
        GoodsListStruct cake = tileGoods(100, u"芝士蛋糕"_s, 22);
        GoodsListStruct soldOut = tileGoods(101, u"售罄的可颂"_s, 9);
        soldOut.stock = Number(qint64(0));
        goods << cake << soldOut;
        serveMenu(goods, {category(1, u"饮品"_s, drinkIds, {category(11, u"茶饮"_s, teaIds), category(12, u"咖啡"_s, coffeeIds)}),
                          category(2, u"烘焙"_s, {100, 101}), category(3, u"空的"_s, {})});
    }
    GoodsListWrapper* grid(CheckStandMenu* page) { return page->goodsList()->grid(); }
    qint64 bagPieces() {
        qint64 n = 0;
        for (const GoodsCartStruct& line : sale()->shoppingBagList) n += line.number;
        return n;
    }
};

TEST_F(MenuPage, the_first_opening_loads_the_menu_and_empties_only_the_server_cart) {
    serveDemo();
    navigator->pushNamed(u"/checkstand/menu"_s);
    test::flushDeletes();
    auto* page = qobject_cast<CheckStandMenu*>(navigator->currentPage());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isReady());
    ASSERT_TRUE(test::waitFor([page] { return page->isReady(); }));
    test::spin(std::chrono::milliseconds(60));
    EXPECT_TRUE(sale()->menuInitialized);
    EXPECT_EQ(sale()->currentRoute, u"/checkstand/menu"_s);
    EXPECT_EQ(sale()->goodsPanelKey, u"goodsList"_s);
    // Both channels, the default one first.
    const auto lists = backend.requestsTo(QString::fromLatin1(kGetList));
    ASSERT_GE(lists.size(), 2);
    EXPECT_EQ(lists[0].queryValue(u"channel"_s), u"0"_s);
    EXPECT_EQ(lists[1].queryValue(u"channel"_s), u"2"_s);
    ASSERT_EQ(backend.requestsTo(QString::fromLatin1(kEmptyCart)).size(), 1);
    // The first category and its first child are shown.
    EXPECT_EQ(sale()->currentCateId, 1);
    EXPECT_EQ(sale()->currentSubCateId, 11);
    EXPECT_EQ(grid(page)->goodsCount(), 3);
    EXPECT_EQ(page->currentPanel(), page->goodsList());

    // A second opening in the run changes neither cart.
    navigator->pushNamed(u"/checkstand/menu"_s);
    test::flushDeletes();
    auto* again = qobject_cast<CheckStandMenu*>(navigator->currentPage());
    ASSERT_TRUE(again && again != page);
    // The sale was initialised online already: no loading view once it starts.
    test::spin(std::chrono::milliseconds(5));
    EXPECT_TRUE(again->isReady());
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kEmptyCart)).size(), 1);
}

TEST_F(MenuPage, favourites_come_from_the_preference_only_when_their_category_is_on) {
    serveDemo();
    ASSERT_TRUE(prefs->setString(u"KELO_POPULAR_GOODS12"_s, u"3,abc,0,100,555"_s).ok());
    cash().popularGoodsCate = 0;
    openMenu();
    EXPECT_TRUE(sale()->popularGoodsIds.isEmpty());
    cash().popularGoodsCate = 1;
    navigator->pushNamedAndRemoveUntil(u"/not-found"_s);
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    EXPECT_EQ(sale()->popularGoodsIds, (QList<qint64>{3, 100, 555}));
    // The Favourites category lists the known ones in their order, then Add Favorites.
    EXPECT_EQ(sale()->currentCateId, -999);
    ASSERT_EQ(grid(page)->goodsCount(), 2);
    EXPECT_EQ(grid(page)->tileAt(0)->goods().id, 3);
    EXPECT_EQ(grid(page)->tileAt(1)->goods().id, 100);
    ASSERT_TRUE(grid(page)->newButton());
    EXPECT_TRUE(grid(page)->newButton()->favouritesMode());
}

TEST_F(MenuPage, a_category_of_two_thousand_goods_builds_only_the_tiles_on_screen) {
    serveDemo(2000);
    cash().allGoodsCate = 1;
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::waitFor([&] { return grid(page)->goodsCount() == 2002; }));
    GoodsListWrapper* g = grid(page);
    const int shownRows = g->viewport()->height() / 98 + 1;
    EXPECT_LE(g->builtTileCount(), (shownRows + 3) * 2);
    EXPECT_GE(g->builtTileCount(), shownRows * 2);
    EXPECT_EQ(g->verticalScrollBar()->maximum(), g->contentHeight() - g->viewport()->height());
    // Far down, the tiles there are built and the first ones are gone.
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    test::flushDeletes();
    EXPECT_TRUE(g->tileAt(1999));
    EXPECT_FALSE(g->tileAt(0));
    EXPECT_LE(g->builtTileCount(), (shownRows + 3) * 2);
    // Building and scrolling read the menu's goods in place: a copy of a
    // 50,000-goods list held the screen for tens of milliseconds.
    EXPECT_TRUE(g->goods().isSharedWith(sale()->allGoodsList));
}

// The sale changes while the grid is scrolled down (a line added, an answer
// about the bag): the tiles there are take what changed in place and the
// grid stays where it was.
TEST_F(MenuPage, a_change_of_the_sale_keeps_the_grids_tiles_and_its_place) {
    serveDemo(200);
    cash().allGoodsCate = 1;
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::waitFor([&] { return grid(page)->goodsCount() == 202; }));
    GoodsListWrapper* g = grid(page);
    QScrollBar* bar = g->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 400);
    bar->setValue(400);
    test::settleInput();
    QList<QPointer<GoodsItem>> built;
    for (GoodsItem* tile : g->builtTiles()) built << tile;
    ASSERT_FALSE(built.isEmpty());
    const test::Scrolled scrolled = test::scrollThenReload(bar, 400, [&] {
        for (int i = 0; i < 5; ++i) emit sale()->changed();
    });
    EXPECT_EQ(scrolled.after, 400);
    for (const QPointer<GoodsItem>& tile : built) EXPECT_TRUE(tile) << "a tile was made anew";
}

TEST_F(MenuPage, a_press_on_a_category_button_ends_as_a_tap_across_a_change_of_the_sale) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsCategoryFilter* filter = page->goodsList()->categoryFilter();
    ASSERT_TRUE(test::waitFor([&] { return filter->mainButtons().size() > 1 && filter->mainButton(1); }));
    test::settleInput();
    QPointer<KeloButton> second = filter->mainButton(1);
    const qint64 id = filter->categories()[1].id.value_or(0);
    ASSERT_NE(sale()->currentCateId, id);
    QWidget* window = second->window();
    const QPoint at = second->mapTo(window, second->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    // The sale changes while the finger is down (a push, a timer).
    emit sale()->changed();
    test::settleInput();
    ASSERT_TRUE(second) << "the button under the finger was made anew";
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(test::waitFor([&] { return sale()->currentCateId == id; }));
}

// The sub-category chips are keyed by category: a change of the sale keeps
// them, so a press begun on one ends as its tap.
TEST_F(MenuPage, a_press_on_a_sub_category_chip_ends_as_a_tap_across_a_change_of_the_sale) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsCategoryFilter* filter = page->goodsList()->categoryFilter();
    ASSERT_TRUE(test::waitFor([&] { return !filter->categories().isEmpty(); }));
    qsizetype drinks = -1;
    for (qsizetype i = 0; i < filter->categories().size(); ++i)
        if (filter->categories()[i].id.value_or(0) == 1) drinks = i;
    ASSERT_GE(drinks, 0);
    sale()->currentCateSet(filter->categories()[drinks], drinks);
    ASSERT_TRUE(test::waitFor([&] { return filter->subButtons().size() == 2; }));
    test::settleInput();
    QPointer<KeloButton> tea = filter->subButtons()[0];
    QPointer<KeloButton> coffee = filter->subButtons()[1];
    ASSERT_NE(sale()->currentSubCateId, 12);
    QWidget* window = coffee->window();
    const QPoint at = coffee->mapTo(window, coffee->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    emit sale()->changed();
    test::settleInput();
    ASSERT_TRUE(coffee && tea) << "the chips under and beside the finger stay";
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(test::waitFor([&] { return sale()->currentSubCateId == 12; }));
    // The sale's notice of the choice comes a moment later; the chips show it in place.
    EXPECT_TRUE(test::waitFor([&] { return coffee && coffee->spec().textColor == KeloColor::accent; }))
        << "the chosen chip shows so";
    ASSERT_TRUE(coffee && tea) << "choosing a chip keeps both";
    EXPECT_EQ(filter->subButtons(), (QList<KeloButton*>{tea.data(), coffee.data()}));
    EXPECT_EQ(tea->spec().textColor, KeloColor::text);
}

TEST_F(MenuPage, the_category_bar_makes_its_buttons_as_they_come_into_view) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsCategoryFilter* filter = page->goodsList()->categoryFilter();
    ASSERT_TRUE(test::waitFor([&] { return !filter->mainButtons().isEmpty(); }));
    // A menu of 80 categories on one scrolling line.
    QList<GoodsCategoryListStruct> many;
    for (int i = 0; i < 80; ++i) {
        GoodsCategoryListStruct c = sale()->cateList.first();
        c.id = 5000 + i;
        c.name = u"分类%1"_s.arg(i);
        c.children.clear();
        many << c;
    }
    cash().allGoodsCate = 0;
    cash().popularGoodsCate = 0;
    cash().cateLine = 1;
    sale()->cateList = many;
    sale()->currentCateSet(many.first(), 0);
    ASSERT_TRUE(test::waitFor([&] { return filter->categories().size() == 80; }));
    QScrollBar* bar = filter->mainRow()->horizontalScrollBar();
    bar->setValue(0);
    const int made = int(filter->mainButtons().size());
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 40) << "only the buttons near the shown part are made";
    // Each button stands where a flow of equal buttons 8 apart puts it.
    const auto expectInPlace = [&](int perLine) {
        for (int i = 0; i < 80; ++i) {
            KeloButton* b = filter->mainButton(i);
            if (!b) continue;
            const int w = b->width();
            EXPECT_EQ(b->geometry().topLeft(), QPoint((i % perLine) * (w + 8), 12 + (i / perLine) * 46)) << i;
            EXPECT_EQ(b->objectName(), u"cateKey%1"_s.arg(5000 + i));
        }
    };
    expectInPlace(80);
    // Scrolled to the end, the last ones are made; a tap on one chooses it.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(filter->mainButton(79));
    expectInPlace(80);
    test::tap(filter->mainButton(79));
    EXPECT_EQ(sale()->currentCateId, 5079);
    // As many lines as needed: the whole bar is shown and every button made.
    cash().cateLine = 0;
    sale()->notifyListenersDebounced();
    ASSERT_TRUE(test::waitFor([&] { return filter->mainButtons().size() == 80; }));
    const int perLine = (int(std::ceil(filter->geometryInUse().rowWidth)) + 8) / (filter->mainButton(0)->width() + 8);
    EXPECT_GT(filter->mainButton(79)->y(), filter->mainButton(0)->y());
    expectInPlace(perLine);
}

TEST_F(MenuPage, a_sideways_swipe_moves_one_category_and_a_short_one_nothing) {
    serveDemo();
    cash().allGoodsCate = 1;
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    // The bag header's start-up chooses the order type and returns to the
    // first category; swipes come after it.
    ASSERT_TRUE(test::waitFor([&] { return sale()->orderType != -1; }));
    test::spin(std::chrono::milliseconds(60));
    EXPECT_EQ(sale()->currentCateId, -1);
    GoodsListWrapper* g = grid(page);
    const QPoint mid = g->viewport()->rect().center();
    struct Step {
        int dx;
        qint64 cateId;
    };
    // All, drinks, bakery, empty; past the last nothing moves.
    const Step steps[] = {{-60, -1}, {-200, 1}, {-200, 2}, {200, 1}, {-200, 2}, {-200, 3}, {-200, 3}};
    for (const Step& s : steps) {
        // The empty category has no grid: swipes end there.
        QWidget* target = page->goodsList()->showsEmptyState() ? nullptr : g->viewport();
        if (target) test::drag(target, mid, mid + QPoint(s.dx, 0));
        test::spin(std::chrono::milliseconds(40));
        EXPECT_EQ(sale()->currentCateId, s.cateId) << "after a swipe of " << s.dx;
    }
    EXPECT_TRUE(page->goodsList()->showsEmptyState());
}

// A quick double tap on a plain tile: Qt gives the second press as a double
// click, and its add comes while the first may still run; both count.
TEST_F(MenuPage, a_quick_double_tap_on_a_plain_goods_adds_two) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* g = grid(page);
    ASSERT_TRUE(g->tileAt(0));
    const QPoint at = g->tileAt(0)->geometry().center();
    test::tap(g->viewport(), at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(test::waitFor([&] { return bagPieces() == 2; })) << bagPieces();
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(bagPieces(), 2);
}

TEST_F(MenuPage, a_tap_on_a_plain_goods_adds_it_and_the_bubble_counts_it) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* g = grid(page);
    ASSERT_TRUE(g->tileAt(0));
    const qint64 id = g->tileAt(0)->goods().id;
    for (int i = 0; i < 2; ++i) {
        test::tap(g->viewport(), g->tileAt(0)->geometry().center());
        ASSERT_TRUE(test::waitFor([&] { return bagPieces() == i + 1; })) << "tap " << i;
        // A plain add closes nothing, so nothing says there is no page to go
        // back to (the first tap after the start included).
        EXPECT_NE(navigator->overlay()->toastText(), t().common.noBackPage) << "tap " << i;
    }
    ASSERT_EQ(sale()->shoppingBagList.size(), 1);
    EXPECT_EQ(sale()->shoppingBagList.first().goodsId, id);
    ASSERT_TRUE(test::waitFor([&] { return g->tileAt(0) && g->tileAt(0)->bagCount() == 2; }));
    // The category button counts the bag too.
    GoodsCategoryFilter* filter = page->goodsList()->categoryFilter();
    ASSERT_FALSE(filter->mainButtons().isEmpty());
    EXPECT_EQ(filter->mainButtons().first()->badgeText(), u"2"_s);

    // A sold-out tile takes no tap.
    sale()->currentCateSet(sale()->cateList[1], 1);
    ASSERT_TRUE(test::waitFor([&] { return g->goodsCount() == 2 && g->tileAt(1); }));
    const int before = int(sale()->shoppingBagList.size());
    test::tap(g->viewport(), g->tileAt(1)->geometry().center());
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(sale()->shoppingBagList.size(), before);
}

// A push changes the tile under the cashier's finger: a stock push takes its
// goods out of stock or back in, a goods push brings its picture. The tile
// stays the same widget and shows the change; the press ends as one tap,
// which adds the goods unless it is sold out now.
TEST_F(MenuPage, a_push_on_the_tile_under_the_finger_keeps_the_tile_and_the_tap) {
    GoodsListStruct tea = tileGoods(1, u"茉莉奶绿"_s, 12);
    GoodsListStruct cake = tileGoods(2, u"芝士蛋糕"_s, 22);
    const auto serve = [&] { serveMenu({tea, cake}, {category(1, u"饮品"_s, {1, 2})}); };
    serve();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* g = grid(page);
    ASSERT_TRUE(test::waitFor([&] { return g->tileAt(0) && g->tileAt(1); }));
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    const auto stockPush = [&] {
        MqttGoodsStockUpdate update;
        update.goodsStock = QList<MqttGoodsStockItem>{{.goodsId = 1, .specId = 10}};
        (void)menu->keloGoodsStockSync(update, 0);
    };
    const auto goodsPush = [&] {
        MqttGoodsUpdate update;
        update.goodsIds = QList<qint64>{1};
        (void)menu->keloGoodsDetailSync(update, 0);
    };
    struct Case {
        const char* what;
        std::function<void(GoodsListStruct&)> change;
        std::function<void()> push;
        std::function<bool(const GoodsItem*)> shows;
        int adds;
    };
    const QString picture = u"assets/images/order/empty.order.png"_s;
    const Case cases[] = {
        {"the stock drops to a few", [](GoodsListStruct& t) {
             t.showStock = 1;
             t.stock = Number(qint64(3));
         }, stockPush, [](const GoodsItem* tile) { return tile->extraText().contains(u'3'); }, 1},
        {"a stock push sells it out", [](GoodsListStruct& t) { t.stock = Number(qint64(0)); }, stockPush,
         [](const GoodsItem* tile) { return tile->isSoldOut() && tile->picture()->spec().opacity < 1; }, 0},
        {"a stock push brings it back", [](GoodsListStruct& t) { t.stock = Number(qint64(5)); }, stockPush,
         [](const GoodsItem* tile) { return !tile->isSoldOut() && tile->picture()->spec().opacity == 1; }, 1},
        {"a goods push brings its picture", [&](GoodsListStruct& t) { t.thumb = picture; }, goodsPush,
         [&](const GoodsItem* tile) { return tile->picture()->resolvedPath().endsWith(u"empty.order.png"_s); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<GoodsItem> tile(g->tileAt(0));
        ASSERT_TRUE(tile);
        const qint64 before = bagPieces();
        const QPoint at = tile->geometry().center();
        test::settleInput();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        c.change(tea);
        serve();
        c.push();
        const bool arrived = test::waitFor([&] { return g->tileAt(0) && c.shows(g->tileAt(0)); });
        test::settleInput();
        EXPECT_TRUE(arrived) << "the tile does not show the push";
        EXPECT_TRUE(tile) << "the tile under the finger was made anew";
        EXPECT_EQ(g->tileAt(0), tile.data());
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        if (c.adds) EXPECT_TRUE(test::waitFor([&] { return bagPieces() == before + c.adds; })) << bagPieces();
        else test::spin(std::chrono::milliseconds(150));
        EXPECT_EQ(bagPieces(), before + c.adds);
        ASSERT_TRUE(test::waitFor([&] { return !navigator->overlay()->isLoading(); }));
    }
}

// A goods pushed onto the menu or off it while a finger is down on the tile
// of 2: the tile of every goods that stays is kept and goes to its new cell.
// A tile left under the finger is tapped as pressed; one the change moved
// from under it taps nothing, never the goods that came into its place
// (before, every tile was made anew and the tap went to whatever goods then
// lay under the finger).
TEST_F(MenuPage, a_press_on_a_tile_outlives_a_goods_pushed_on_or_off_the_menu) {
    const GoodsListStruct g1 = tileGoods(1, u"珍珠奶茶"_s, 12), g2 = tileGoods(2, u"茉莉奶绿"_s, 13),
                          g3 = tileGoods(3, u"芝士蛋糕"_s, 22), g4 = tileGoods(4, u"葡式蛋挞"_s, 9);
    const auto serve = [&](const QList<GoodsListStruct>& goods) {
        QList<qint64> ids;
        for (const GoodsListStruct& g : goods) ids << g.id;
        serveMenu(goods, {category(1, u"饮品"_s, ids)});
    };
    struct Case {
        const char* what;
        QList<GoodsListStruct> after;
        qint64 pushed;
        qint64 addsOfTwo;  // the tile of 2 stays under the finger: its tap adds it
    };
    const Case cases[] = {
        {"a goods added after it", {g1, g2, g3, g4}, 4, 1},
        {"a goods taken off after it", {g1, g2}, 3, 1},
        {"a goods taken off before it", {g2, g3}, 1, 0},
        {"a goods added before it", {g4, g1, g2, g3}, 4, 0},
    };
    serve({g1, g2, g3});
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* g = grid(page);
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    const auto push = [&](const QList<qint64>& ids) {
        MqttGoodsUpdate update;
        update.goodsIds = ids;
        update.categoryUpdate = true;
        (void)menu->keloGoodsDetailSync(update, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu of 1, 2 and 3 again.
        serve({g1, g2, g3});
        push({1, 2, 3, 4});
        ASSERT_TRUE(test::waitFor([&] { return g->goodsCount() == 3 && g->tileAt(1) && g->tileAt(1)->goods().id == 2; }));
        ASSERT_TRUE(sale()->shoppingBagList.isEmpty());
        QPointer<GoodsItem> tile(g->tileAt(1));
        const QPoint at = tile->geometry().center();
        test::settleInput();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        serve(c.after);
        push({c.pushed});
        const bool shown = test::waitFor([&] { return g->goodsCount() == c.after.size(); });
        test::settleInput();
        EXPECT_TRUE(shown) << "the grid does not show the push";
        ASSERT_TRUE(tile) << "the tile under the finger was made anew";
        EXPECT_EQ(tile->goods().id, 2);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        if (c.addsOfTwo) EXPECT_TRUE(test::waitFor([&] { return bagPieces() == 1; }));
        else test::spin(std::chrono::milliseconds(300));
        QList<qint64> added;
        for (const GoodsCartStruct& line : sale()->shoppingBagList) added << line.goodsId;
        EXPECT_EQ(added, c.addsOfTwo ? QList<qint64>{2} : QList<qint64>{});
        ASSERT_TRUE(test::waitFor([&] { return !navigator->overlay()->isLoading(); }));
        (void)sale()->cartGoodsEmpty();
        ASSERT_TRUE(test::waitFor([&] { return sale()->shoppingBagList.isEmpty(); }));
    }
}

// The grid makes its tiles anew (the menu read again, here a change of
// category and back) while the tapped goods' details are on their way: the
// tap still adds the goods.
TEST_F(MenuPage, a_tap_whose_tile_is_made_anew_before_the_details_come_still_adds) {
    GoodsListStruct tea = tileGoods(1, u"茉莉奶绿"_s, 12);
    serveMenu({tea}, {category(1, u"饮品"_s, {1}), category(2, u"烘焙"_s, {})});
    // A slow back-end: the details come well after the grid was made anew.
    backend.addRule({.path = u"api/store/v1/assistant/goods/get-batch-one"_s, .delay = std::chrono::milliseconds(1500),
                     .respond = [tea](const fixture::RecordedRequest&) {
                         return fixture::FixtureReply{.body = envelope(Json::object(
                             {{"goodsList", Json::array({Json::object(
                                                {{"code", 0}, {"id", 1}, {"goods", detailOf(tea).toJson()}})})}}))};
                     }});
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* g = grid(page);
    ASSERT_TRUE(test::waitFor([&] { return g->tileAt(0) != nullptr; }));
    QPointer<GoodsItem> tapped(g->tileAt(0));
    test::tap(g->viewport(), tapped->geometry().center());
    ASSERT_TRUE(navigator->overlay()->isLoading());
    // To the empty category and back: the grid drops the tile and makes it again.
    sale()->currentCateSet(sale()->cateList[1], 1);
    ASSERT_TRUE(test::waitFor([&] { return g->tileAt(0) == nullptr; }));
    sale()->currentCateSet(sale()->cateList[0], 0);
    ASSERT_TRUE(test::waitFor([&] { return tapped.isNull() && g->tileAt(0); }));
    ASSERT_TRUE(navigator->overlay()->isLoading()) << "the details came before the tiles were made anew";
    EXPECT_TRUE(test::waitFor([&] { return bagPieces() == 1; })) << bagPieces();
    EXPECT_TRUE(test::waitFor([&] { return !navigator->overlay()->isLoading(); }));
}

// The order-calling inlet opens its drawer over the dimmed page (the drawer
// of its key is in place before the scaffold opens), and a tap on the dimmed
// page closes it again.
TEST_F(MenuPage, the_order_calling_inlet_opens_its_drawer_and_it_closes) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    auto* inlet = page->findChild<QWidget*>(u"OrderCallingNoticeWidget"_s);
    ASSERT_TRUE(inlet);
    for (int round = 0; round < 2; ++round) {
        test::tap(inlet);
        QPointer<QWidget> drawer;
        ASSERT_TRUE(test::waitFor([&] {
            drawer = page->findChild<OrderCallingNoticeDrawer*>();
            return drawer && drawer->isVisible() && drawer->geometry().left() == 0 && page->scaffold()->isDrawerOpen();
        })) << "round " << round;
        EXPECT_EQ(page->scaffold()->drawer(), drawer);
        test::tap(page->scaffold(), {page->scaffold()->width() - 40, page->scaffold()->height() / 2});
        ASSERT_TRUE(test::waitFor([&] { return !page->scaffold()->isDrawerOpen() && (!drawer || !drawer->isVisible()); }))
            << "round " << round;
        // Slid shut, the drawer is done: the swipe from the edge opens the side menu again.
        EXPECT_TRUE(test::waitFor([&] { return scope.read(menuDrawerKeyRpProvider)->state() == MenuDrawerKeys::global; }))
            << "round " << round;
    }
}

TEST_F(MenuPage, a_goods_with_choices_or_a_start_quantity_opens_the_add_goods_dialog) {
    GoodsListStruct latte = tileGoods(1, u"拿铁"_s, 18);
    latte.hasSpec = 1;
    latte.specId = 0;
    GoodsListStruct rice = tileGoods(2, u"米饭"_s, 2);
    rice.startQuantityLimit = 1;
    rice.startQuantity = 3;
    rice.hasExtra = true;
    serveMenu({latte, rice}, {category(1, u"全部"_s, {1, 2})});
    // The latte comes in two sizes.
    backend.addRule({.path = u"api/store/v1/assistant/goods/get-batch-one"_s,
                     .respond = [latte, rice](const fixture::RecordedRequest&) {
                         GoodsDetailModel a = detailOf(latte);
                         GoodsDetailSpecData big = a.spec->first();
                         big.specId = 12;
                         big.price = 21;
                         a.spec->append(big);
                         // A choice to make, so it is no quick add.
                         GoodsDetailModel b = detailOf(rice);
                         b.startQuantityLimit = 1;
                         b.startQuantity = 3;
                         GoodsExtraList sauce;
                         sauce.id = 7;
                         sauce.name = u"酱汁"_s;
                         GoodsExtraStruct soy;
                         soy.id = 71;
                         soy.name = u"酱油"_s;
                         sauce.values = {soy};
                         b.attributeList = QList<GoodsExtraList>{sauce};
                         return fixture::FixtureReply{.body = envelope(Json::object(
                             {{"goodsList", Json::array({Json::object({{"code", 0}, {"id", 1}, {"goods", a.toJson()}}),
                                                         Json::object({{"code", 0}, {"id", 2}, {"goods", b.toJson()}})})}}))};
                     }});
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    GoodsListWrapper* g = grid(page);
    ASSERT_TRUE(g->tileAt(0) && g->tileAt(1));
    test::tap(g->viewport(), g->tileAt(0)->geometry().center());
    GoodsAddDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = qobject_cast<GoodsAddDialog*>(navigator->topRoute())) != nullptr; }));
    EXPECT_EQ(dialog->args().mode, GoodsAddDialogMode::add);
    EXPECT_EQ(sale()->goodsDetail.id, 1);
    EXPECT_TRUE(sale()->shoppingBagList.isEmpty());
    navigator->pop();
    test::flushDeletes();
    ASSERT_TRUE(test::waitFor([&] { return !qobject_cast<GoodsAddDialog*>(navigator->topRoute()); }));
    test::tap(g->viewport(), g->tileAt(1)->geometry().center());
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<GoodsAddDialog*>(navigator->topRoute()) != nullptr; }));
    EXPECT_EQ(sale()->goodsCount, 3);
}

// A language switch or the redemption switch coming while the cashier holds
// an entry of the tool bar keeps the entries: the press ends as one tap and
// the kept entry shows the new language.
TEST_F(MenuPage, the_tool_bar_keeps_its_entries_under_a_finger_across_a_language_or_settings_change) {
    serveDemo();
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    struct Case {
        const char* what;
        std::function<void()> change;
        QString caption;
    };
    const Case cases[] = {
        {"language", [] { LocaleSettings::instance().setLocale(AppLocale::en); }, u"Search"_s},
        {"redemption switch",
         [&] {
             scope.read(globalNotifierRiver)->cashSettings.thirdCouponVerify =
                 !scope.read(globalNotifierRiver)->cashSettings.thirdCouponVerify;
             emit scope.read(globalNotifierRiver)->changed();
         },
         u"Search"_s},
        {"back to Chinese", [] { LocaleSettings::instance().setLocale(AppLocale::zh); }, u"搜索"_s},
    };
    for (const Case& c : cases) {
        sale()->setGoodsPanelKey(u"goodsList"_s);
        auto* search = page->utilsBar()->findChild<GoodsSearchWidget*>(u"GoodsSearchWidget"_s);
        ASSERT_TRUE(search) << c.what;
        // The key is announced after the sale's short debounce: the finger
        // goes down once the goods list (and its tool bar) is back on screen.
        ASSERT_TRUE(test::waitFor([&] { return search->isVisible(); })) << c.what;
        const auto pressed = test::pressAcross(search, c.change);
        EXPECT_TRUE(pressed.kept) << c.what;
        EXPECT_EQ(pressed.taps, 1) << c.what;
        EXPECT_EQ(sale()->goodsPanelKey, u"searchList"_s) << c.what;
        if (pressed.kept) {
            EXPECT_EQ(search->caption(), c.caption) << c.what;
        }
    }
}

TEST_F(MenuPage, the_tool_bar_follows_reverse_checkout_pre_order_and_finance) {
    serveDemo();
    struct Case {
        bool reverse;
        bool preOrder;
        QStringList perms;
        QStringList entries;
    };
    const QStringList tail{u"ThirdPartyCouponVerifyWidget"_s, u"NetworkCheckerWidget"_s, u"GoodsDataSyncWidget"_s,
                           u"AccountInfoWidget"_s};
    const Case cases[] = {
        {false, false, {}, QStringList{u"GoodsSearchWidget"_s, u"UnNumberedGoodsAddWidget"_s, u"NewOrderNoticeWidget"_s,
                                       u"GoodsManageWidget"_s, u"ThirdPartyCouponVerifyWidget"_s,
                                       u"OrderCallingNoticeWidget"_s, u"NetworkCheckerWidget"_s,
                                       u"GoodsDataSyncWidget"_s, u"AccountInfoWidget"_s}},
        {false, false, {u"CheckstandFinance.view"_s},
         QStringList{u"GoodsSearchWidget"_s, u"UnNumberedGoodsAddWidget"_s, u"NewOrderNoticeWidget"_s,
                     u"GoodsManageWidget"_s, u"FinanceWidget"_s, u"ThirdPartyCouponVerifyWidget"_s,
                     u"OrderCallingNoticeWidget"_s, u"NetworkCheckerWidget"_s, u"GoodsDataSyncWidget"_s,
                     u"AccountInfoWidget"_s}},
        {true, true, {u"CheckstandFinance"_s}, QStringList{u"GoodsSearchWidget"_s} + tail},
    };
    // The store redeems coupons at the counter (its redemption switch).
    scope.read(globalNotifierRiver)->cashSettings.thirdCouponVerify = true;
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        sale()->isSettlementReverse = c.reverse;
        sale()->deskInService.isPreOrder = c.preOrder;
        scope.read(accountPermRpProvider)->setState(c.perms);
        page->utilsBar()->rebuild();
        EXPECT_EQ(page->utilsBar()->entryNames(), c.entries) << c.reverse << c.preOrder;
    }
    // Without the switch the entry takes no place.
    scope.read(globalNotifierRiver)->cashSettings.thirdCouponVerify = false;
    page->utilsBar()->rebuild();
    EXPECT_FALSE(page->utilsBar()->entryNames().contains(u"ThirdPartyCouponVerifyWidget"_s));
    // The switch read after the bar was made (a saved sign-in builds the menu
    // first): the entry comes with the settings' change, no rebuild asked for.
    scope.read(globalNotifierRiver)->cashSettings.thirdCouponVerify = true;
    emit scope.read(globalNotifierRiver)->changed();
    EXPECT_TRUE(page->utilsBar()->entryNames().contains(u"ThirdPartyCouponVerifyWidget"_s));
    // So may the account's permission keys: the finance entry comes and goes
    // with them, the entries that stay keep their widgets.
    sale()->isSettlementReverse = false;
    sale()->deskInService.isPreOrder = false;
    scope.read(accountPermRpProvider)->setState({});
    page->utilsBar()->rebuild();
    QPointer<QWidget> goods = page->utilsBar()->findChild<QWidget*>(u"GoodsManageWidget"_s);
    ASSERT_TRUE(goods);
    scope.read(accountPermRpProvider)->setState({u"CheckstandFinance.businessIncome"_s});
    EXPECT_TRUE(page->utilsBar()->entryNames().contains(u"FinanceWidget"_s));
    scope.read(accountPermRpProvider)->setState({u"CheckstandOrder.view"_s});
    EXPECT_FALSE(page->utilsBar()->entryNames().contains(u"FinanceWidget"_s));
    test::flushDeletes();
    EXPECT_EQ(page->utilsBar()->findChild<QWidget*>(u"GoodsManageWidget"_s), goods.data());
    // Opened for a reverse checkout, the page builds its bar for it.
    navigator->pop();
    test::flushDeletes();
    sale()->isSettlementReverse = false;
    sale()->deskInService.isPreOrder = false;
    scope.read(accountPermRpProvider)->setState({});
    page = openMenu(QVariantMap{{u"origin"_s, u"settlementReverse"_s}});
    ASSERT_TRUE(page);
    EXPECT_TRUE(sale()->isSettlementReverse);
    EXPECT_EQ(page->utilsBar()->entryNames(),
              QStringList{u"GoodsSearchWidget"_s} + QStringList{u"UnNumberedGoodsAddWidget"_s} + tail);
    // The search entry switches the panel.
    sale()->isSettlementReverse = false;
    page->utilsBar()->rebuild();
    test::flushDeletes();
    QWidget* search = page->utilsBar()->findChild<QWidget*>(u"GoodsSearchWidget"_s);
    ASSERT_TRUE(search);
    test::tap(search);
    ASSERT_TRUE(test::waitFor([&] { return page->currentPanel() == page->panel(u"searchList"_s); }));
    EXPECT_TRUE(qobject_cast<SearchGoodsList*>(page->currentPanel()));
    EXPECT_EQ(sale()->goodsPanelKey, u"searchList"_s);
    // The switch plays over 300 ms above the live panel, which takes the taps.
    auto* transition = page->currentPanel()->parentWidget()->findChild<PanelTransition*>();
    ASSERT_TRUE(transition);
    EXPECT_TRUE(transition->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(transition->geometry(), page->currentPanel()->geometry());
    QPointer<PanelTransition> running(transition);
    test::spin(std::chrono::milliseconds(150));
    EXPECT_TRUE(running) << "still playing half-way";
    EXPECT_GT(running->progress(), 0.0);
    EXPECT_TRUE(test::waitFor([&] { return running.isNull(); }, std::chrono::milliseconds(1000)));
}

TEST_F(MenuPage, leaving_resets_the_desk_and_panel_and_the_settlement_mark) {
    serveDemo();
    for (const bool back : {false, true}) {
        CheckStandMenu* page = openMenu();
        ASSERT_TRUE(page);
        sale()->setGoodsPanelKey(u"searchList"_s);
        sale()->deskInService.id = 9;
        sale()->backFromSettlement = back;
        // Away to another page (a route without its page would open over the menu).
        navigator->pushNamedAndRemoveUntil(u"/order/order-calling"_s);
        test::flushDeletes();
        test::spin(std::chrono::milliseconds(20));
        EXPECT_FALSE(sale()->backFromSettlement);
        EXPECT_EQ(sale()->goodsPanelKey, u"goodsList"_s);
        EXPECT_EQ(sale()->deskInService.id, 0);
    }
}

// The redemption panels are the page's, made once: each time the key turns
// to one it opens afresh in the widgets it has (the holder of that moment,
// its code fetched once more, the points mall with its defaults again).
TEST_F(MenuPage, a_redemption_panel_is_kept_and_opens_afresh_each_time_its_key_is_chosen) {
    serveDemo();
    const QString couponPath = u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail"_s;
    const QString mallPath = u"api/application/v1/creditShop/verify-detail"_s;
    const auto coupon = [](qint64 id, const char* name, const char* code) {
        return envelope(Json::object({{"couponName", name}, {"couponNum", 1}, {"id", id}, {"memberId", 3},
                                      {"memberMobile", "13912345678"}, {"verifyCode", code}}));
    };
    backend.addRule({.path = couponPath, .respond = [coupon](const fixture::RecordedRequest& r) {
                         const bool second = r.queryValue(u"verifyCode") == u"88990022"_s;
                         return fixture::FixtureReply{.body = second ? coupon(7002, "新人免费饮品券", "88990022")
                                                                     : coupon(7001, "满30减5元优惠券", "88990011")};
                     }});
    const auto value = [](qint64 id, const char* name) {
        return Json::object({{"id", id}, {"name", name}, {"price", 0.0}, {"recommend", 0}, {"stock", 9}, {"stockType", 0}, {"thumb", ""}});
    };
    const Json groups = Json::array({Json::object({{"defaultId", 0}, {"id", 1}, {"name", "甜度"},
                                                   {"values", Json::array({value(11, "全糖"), value(12, "半糖")})}})});
    backend.addRule({.path = mallPath,
                     .body = envelope(Json::object(
                         {{"goods", Json::object({{"attributeList", groups}, {"id", 101}, {"name", "珍珠奶茶"}, {"specId", 5},
                                                  {"specName", "大杯"}, {"stock", 5}, {"thumb", ""}})},
                          {"goodsName", "积分兑换·珍珠奶茶"}, {"goodsThumb", ""}, {"id", 9001}, {"memberId", 3},
                          {"memberMobile", "13912345678"}, {"memberNickname", "小王"}, {"orderNo", "JF1"},
                          {"payCredit", 300}, {"payTime", "2024-12-19 10:20:30"}, {"verifyCode", "0012345678"}}))});
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    const auto sent = [&](const QString& path) { return backend.requestsTo(path).size(); };
    // As the redemption flow opens a panel: the code fetched, then the key.
    const auto redeem = [&](const ProviderBase& holder, const QString& code, const QString& key) {
        const bool found = &holder == &couponVerifyConfigProvider ? await(scope.read(couponVerifyConfigProvider)->fetch(code))
                                                                   : await(scope.read(integralMallConfigProvider)->fetch(code));
        ASSERT_TRUE(found) << code.toStdString();
        sale()->setGoodsPanelKey(key);
        ASSERT_TRUE(test::waitFor([&] { return page->currentPanel() == page->panel(key); }));
    };

    // The panel, made as its key is first chosen; kept from then on.
    ASSERT_NO_FATAL_FAILURE(redeem(couponVerifyConfigProvider, u"88990011"_s, u"couponVerifyDetail"_s));
    test::flushDeletes();
    const QPointer<CouponVerifyDetail> kept = qobject_cast<CouponVerifyDetail*>(page->panel(u"couponVerifyDetail"_s));
    ASSERT_TRUE(kept);
    ASSERT_EQ(page->currentPanel(), kept.data());
    ASSERT_TRUE(test::waitFor([&] { return sent(couponPath) == 2; })) << "the panel asks for its code once more";
    auto* name = kept->findChild<QLabel*>(u"couponName"_s);
    EXPECT_EQ(name->text(), u"满30减5元优惠券"_s);
    test::HeldWidgets held(kept.data());
    test::tap(kept->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return page->currentPanel() == page->goodsList(); }));
    // Another code: the same panel, with the new holder's coupon.
    ASSERT_NO_FATAL_FAILURE(redeem(couponVerifyConfigProvider, u"88990022"_s, u"couponVerifyDetail"_s));
    test::flushDeletes();
    ASSERT_TRUE(kept) << "the panel was made anew";
    EXPECT_EQ(page->currentPanel(), kept.data());
    EXPECT_EQ(held.gone(), 0) << "a widget of the panel was made anew";
    ASSERT_TRUE(test::waitFor([&] { return sent(couponPath) == 4; })) << "opened again, it asks once more";
    EXPECT_EQ(backend.requestsTo(couponPath).last().queryValue(u"verifyCode"), u"88990022"_s);
    EXPECT_TRUE(test::waitFor([&] { return name->text() == u"新人免费饮品券"_s; })) << name->text().toStdString();

    // The points mall: a pick, back, the same order again starts from its defaults.
    QPointer<IntegralMallVerifyDetail> mallPanel;
    const auto attrs = [&] { return scope.read(integralMallGoodsSelectedAttrsProvider); };
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_NO_FATAL_FAILURE(redeem(integralMallConfigProvider, u"0012345678"_s, u"integralMallVerifyDetail"_s));
        test::flushDeletes();
        if (opening == 0) mallPanel = qobject_cast<IntegralMallVerifyDetail*>(page->panel(u"integralMallVerifyDetail"_s));
        ASSERT_TRUE(mallPanel) << "opening " << opening << ": the panel was made anew";
        ASSERT_EQ(page->currentPanel(), mallPanel.data());
        ASSERT_TRUE(test::waitFor([&] {
            return sent(mallPath) == 2 * (opening + 1) && attrs()->state().size() == 1 && attrs()->state()[0]->id == 11;
        })) << "opening " << opening << ": the defaults of the panel's own fetch";
        ASSERT_NE(mallPanel->valueButton(0, 1), nullptr);
        test::tap(mallPanel->valueButton(0, 1));
        ASSERT_TRUE(test::waitFor([&] { return attrs()->state().size() == 1 && attrs()->state()[0]->id == 12; }));
        test::tap(mallPanel->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return page->currentPanel() == page->goodsList(); }));
        test::flushDeletes();
        EXPECT_EQ(page->panel(u"integralMallVerifyDetail"_s), mallPanel.data());
    }
}

TEST_F(MenuPage, the_open_shift_reminder_comes_once_a_run_and_never_in_desk_mode) {
    serveDemo();
    Store store = scope.read(storeInfoRpProvider)->state();
    store.handoverState = 1;
    store.handoverOpenRemind = 1;
    scope.read(storeInfoRpProvider)->setState(store);
    PadCashStoreHandoverOpenCheckResp open = scope.read(handoverOpenProvider)->state();
    open.isOpen = false;
    scope.read(handoverOpenProvider)->setState(open);

    // Desk mode first: not offered, and not used up.
    scope.read(settleCartTypeProvider)->setState(2);
    openMenu();
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(qobject_cast<StartWorkDialog*>(navigator->topRoute()));
    EXPECT_FALSE(scope.read(globalNotifierRiver)->handoverRemindShown);

    scope.read(settleCartTypeProvider)->setState(0);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<StartWorkDialog*>(navigator->topRoute()) != nullptr; }));
    saveShot(u"menu_open_shift_zh"_s);
    navigator->pop();
    test::flushDeletes();
    // Another opening in the run asks no more.
    openMenu();
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(qobject_cast<StartWorkDialog*>(navigator->topRoute()));
}

TEST_F(MenuPage, the_demo_menu_gives_every_goods_its_detail_and_fills_the_grid) {
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    cash().allGoodsCate = 1;
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    ASSERT_GE(sale()->allGoodsList.size(), 12);
    // The other channel's cache loads in the background after the page is ready.
    EXPECT_TRUE(test::waitFor([&] {
        for (const GoodsListStruct& g : sale()->allGoodsList)
            for (int channel : {0, 2})
                if (!menu->goodsDetail(channel, g.id)) return false;
        return true;
    }));
    bool weighed = false, spec = false, setMeal = false;
    for (const GoodsListStruct& g : sale()->allGoodsList) {
        for (int channel : {0, 2}) {
            const GoodsDetailModel* d = menu->goodsDetail(channel, g.id);
            ASSERT_TRUE(d) << "no detail of " << g.id << " on channel " << channel;
            EXPECT_EQ(d->name, g.name);
        }
        weighed |= g.type.value_or(0) == 2;
        spec |= g.hasSpec == 1;
        setMeal |= g.type.value_or(0) == 1;
    }
    EXPECT_TRUE(weighed && spec && setMeal);
    EXPECT_EQ(grid(page)->goodsCount(), int(sale()->allGoodsList.size()));
    const bool hasChildren = std::any_of(sale()->cateList.cbegin(), sale()->cateList.cend(),
                                         [](const GoodsCategoryListStruct& c) { return !c.children.isEmpty(); });
    EXPECT_TRUE(hasChildren);
    checkBothLanguages(u"menu_demo_all_goods"_s);
}

TEST_F(MenuPage, screenshots_of_picture_tiles_text_tiles_and_an_empty_category) {
    serveDemo();
    // What the page's neighbours ask for at start-up, so that no error toast
    // lands in the pictures.
    backend.addRule({.path = u"api/store/v1/assistant/cart/get-store-must-plan"_s,
                     .body = envelope(GetStoreMustPlanResp{}.toJson())});
    backend.addRule({.path = u"api/application/v1/mealScreen/orderList"_s, .body = envelope(OrderCallingLsResp{}.toJson())});
    backend.addRule({.path = u"api/brand/v1/setting/checkstandTemporaryGoodsSettingGet"_s,
                     .body = envelope(CheckstandTemporaryGoodsSettingSetReq{}.toJson())});
    cash().allGoodsCate = 1;
    cash().popularGoodsCate = 1;
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    // The bag header's start-up reloads the categories from the first one: choose after it.
    test::spin(std::chrono::milliseconds(700));
    sale()->currentCateSet(sale()->cateList.first(), 2);
    test::spin(std::chrono::milliseconds(60));
    checkBothLanguages(u"menu_picture_tiles"_s);

    cash().goodsCardType = 1;
    cash().cateLine = 0;
    sale()->notifyListenersDebounced();
    test::spin(std::chrono::milliseconds(60));
    EXPECT_EQ(grid(page)->dims().lineCount, 3);
    checkBothLanguages(u"menu_text_tiles"_s);

    sale()->currentCateSet(sale()->cateList.last(), 4);
    ASSERT_TRUE(test::waitFor([&] { return page->goodsList()->showsEmptyState(); }));
    checkBothLanguages(u"menu_empty_category"_s);
}

}  // namespace
}  // namespace menu_test
