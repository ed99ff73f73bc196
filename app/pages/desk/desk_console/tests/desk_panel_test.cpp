// The desk panel page: the grid's columns and tile widths, the empty
// states, the keyword search hiding strip, totals and bar, the area strip's
// arrows, the status filters, Quick Pay, leaving; screenshots in zh and en.
#include "desk_panel_test_support.h"
#include "support/cashier.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_console/desk_status_bar.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_button.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace desk_panel_page_test {

using namespace desk_panel_test;
using namespace Qt::StringLiterals;

// Pure arithmetic on DeskGrid's static functions, so no window or scope is opened.
TEST(DeskGridMaths, columns_and_tile_widths_by_screen_width) {
    struct Case {
        double width;
        int columns;
        double tile;
    };
    // Each tile is (width - 12) / columns - 12.1. At 1024, 1012 / 5 = 202.4, less 12.1 gives
    // 190.3; at 1280, 1268 / 6 = 211.333, less 12.1 gives 199.233. The 214 row covers a grid of a
    // single column.
    const Case cases[] = {{1024, 5, 190.3}, {1280, 6, 199.233}, {800, 4, 184.9}, {214, 1, 189.9}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeskGrid::columnsFor(c.width), c.columns) << c.width;
        EXPECT_NEAR(DeskGrid::tileWidthFor(c.width), c.tile, 0.001) << c.width;
        // A full row never runs past the right margin.
        EXPECT_LE(12 + c.columns * (DeskGrid::tileWidthFor(c.width) + 12), c.width + 0.001) << c.width;
    }
}

// Runs on the default scene: the eight desks and two areas that openScene scripts, in a window of
// 1024 by 700.
TEST_F(DeskPanelTest, panel_shows_every_state_in_a_grid_of_five_columns) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const auto& tiles = panel->grid()->tiles();
    ASSERT_EQ(tiles.size(), 8);
    // The computed 190.3 lands on 190 whole pixels, and the step of 202 to the next tile is that
    // width plus the gap of 12.
    EXPECT_EQ(tiles[0]->width(), 190);
    EXPECT_EQ(tiles[1]->x() - tiles[0]->x(), 202);
    EXPECT_EQ(tiles[5]->y() - tiles[0]->y(), 170);  // the sixth desk opens the second row
    EXPECT_EQ(panel->header()->height(), 60);
    EXPECT_EQ(panel->areaStrip()->targetHeight(), 58);
    EXPECT_EQ(panel->statusBar()->height(), 64);
    // The two scripted areas follow a leading entry for all areas, which makes three.
    EXPECT_EQ(panel->areaStrip()->items().size(), 3);
    EXPECT_TRUE(panel->areaStrip()->items()[0]->selected());
    EXPECT_FALSE(panel->areaStrip()->arrowsShown());
    EXPECT_TRUE(panel->unpaidLabel()->isVisible());
    // The opening load asks for every area and state.
    ASSERT_FALSE(deskLoads().isEmpty());
    // openScene clears the recorded requests, so index 0 is this panel's own first load.
    EXPECT_EQ(deskLoads()[0].queryValue(u"areaId"), u"-1"_s);
    EXPECT_EQ(deskLoads()[0].queryValue(u"state"), u"-1"_s);
    // The status bar's counts, in the pairing of the count fields.
    QStringList texts;
    for (DeskStatusFilterButton* f : panel->statusBar()->filters()) texts << f->text();
    // The numbers come from everyStateCounts, not from counting tiles: empty = 3 belongs to the
    // second filter and waitPay = 2 to the fourth.
    EXPECT_EQ(texts, (QStringList{u"全部 8"_s, u"空桌台 3"_s, u"待下单 1"_s, u"待结账 2"_s, u"已预结 1"_s, u"待清台 1"_s}));
    EXPECT_TRUE(panel->statusBar()->filters()[0]->selected());
    shootBothLanguages(u"desk_panel"_s);
}

TEST_F(DeskPanelTest, status_filter_and_area_taps_reload_with_their_query) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Filter 0 stands for all states and sends -1, so the index runs one ahead of the state:
    // filter 3 sends state 2.
    test::tap(panel->statusBar()->filters()[3]);  // to pay
    settle(50);
    EXPECT_EQ(deskLoads().last().queryValue(u"state"), u"2"_s);
    EXPECT_TRUE(panel->statusBar()->filters()[3]->selected());
    test::tap(panel->areaStrip()->items()[1]);
    settle(50);
    EXPECT_EQ(deskLoads().last().queryValue(u"areaId"), u"11"_s);
    // Choosing an area drops the status chosen before it, so the state goes from 2 back to -1.
    EXPECT_EQ(deskLoads().last().queryValue(u"state"), u"-1"_s);
    EXPECT_TRUE(panel->areaStrip()->items()[1]->selected());
    // The number of loads is compared here because a repeated load carries the same query as the
    // one before and could not be told from it.
    const auto before = deskLoads().size();
    test::tap(panel->areaStrip()->items()[1]);  // the selected area again: reload, no scroll
    settle(50);
    EXPECT_EQ(deskLoads().size(), before + 1);
}

// Press and release are sent separately so that the query can change between them; the tap only
// comes about if the same tab receives both.
TEST_F(DeskPanelTest, a_press_on_an_area_tab_ends_as_a_tap_across_a_change_of_the_query) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // A QPointer turns null when its widget is deleted, which lets the assertion below tell a kept
    // tab from a rebuilt one.
    QPointer<DeskAreaItem> area = panel->areaStrip()->items()[1];
    QWidget* window = area->window();
    // The events go to the window handle, so the tab's centre is converted to window coordinates
    // and Qt finds the widget under that point as it does for real input.
    const QPoint at = area->mapTo(window, area->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    // The query changes while the finger is down (a status chosen, a push).
    ProviderScope* scope = ProviderScope::of(panel);
    ASSERT_NE(scope, nullptr);
    scope->read(deskPanelDeskLsReqProvider)->set(u"state"_s, 2);
    // The change has to work its way through the strip before the release; released at once, the
    // finger would be up before a rebuild could happen.
    test::settleInput();
    ASSERT_TRUE(area) << "the tab under the finger was made anew";
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    settle(50);
    EXPECT_EQ(deskLoads().last().queryValue(u"areaId"), u"11"_s);
    EXPECT_TRUE(panel->areaStrip()->items()[1]->selected());
}

// Follows one search through its whole life: expand, type, Return, collapse, expand again, clear.
// Only Return and the clear button change the query.
TEST_F(DeskPanelTest, a_keyword_search_hides_strip_totals_and_bar_until_cleared) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    test::tap(panel->search());
    EXPECT_TRUE(panel->search()->isExpanded());
    // The box needs time to reach its full width before that width is read.
    test::spin(std::chrono::milliseconds(600));
    EXPECT_EQ(panel->search()->expandedBox()->width(), 166);
    // The characters &, =, ? and # have a meaning of their own in a URL, so reading the same text
    // back from the query shows that the keyword was encoded as one value.
    panel->search()->field()->setText(u"A0 &=?#"_s);
    EXPECT_EQ(deskLoads().size(), 1) << "typing does not search";
    // The shorter answer is scripted before Return, because Return starts the load that must
    // receive it. The counts still say eight desks, so it is the keyword that hides the bar, not
    // an empty count.
    answerDesks({everyStateDesks()[0], everyStateDesks()[2]}, everyStateCounts());
    QTest::keyClick(panel->search()->field(), Qt::Key_Return);
    settle(300);
    ASSERT_FALSE(deskLoads().isEmpty());
    EXPECT_EQ(deskLoads().last().queryValue(u"name"), u"A0 &=?#"_s);
    EXPECT_EQ(deskLoads().last().queryValue(u"areaId"), u"-1"_s);
    EXPECT_EQ(panel->grid()->tiles().size(), 2);
    EXPECT_EQ(panel->statusBar()->targetHeight(), 0);
    EXPECT_EQ(panel->areaStrip()->targetHeight(), 0);
    EXPECT_FALSE(panel->unpaidLabel()->isVisible());
    shootBothLanguages(u"desk_search_results"_s);
    // Collapsing folds the box without touching the query, unlike the clear button further down.
    panel->search()->collapse();
    settle(50);
    EXPECT_EQ(panel->statusBar()->targetHeight(), 0) << "the keyword stays in force";
    test::tap(panel->search());
    test::spin(std::chrono::milliseconds(300));
    ASSERT_TRUE(panel->search()->clearButton()->isVisible());
    // The full list has to be scripted first, since the tap on the clear button reloads.
    answerDesks(everyStateDesks(), everyStateCounts());
    test::tap(panel->search()->clearButton());
    settle(300);
    EXPECT_FALSE(panel->search()->isExpanded());
    EXPECT_EQ(deskLoads().last().queryValue(u"name"), u""_s);
    EXPECT_EQ(panel->statusBar()->targetHeight(), 64);
    EXPECT_TRUE(panel->unpaidLabel()->isVisible());
}

// Which empty view shows depends on both the keyword and the total count: the set-up button
// appears only when the total is zero and no keyword is in force.
TEST_F(DeskPanelTest, empty_states_by_keyword_and_counts) {
    struct Case {
        const char* what;
        QList<DeskSpec> desks;
        Counts counts;
        const char* keyword;
        bool noData, config;
        const char* shot;
    };
    // The second row differs from the first only in its total of 8, the third only in its keyword,
    // so each shows the effect of one condition.
    const Case cases[] = {
        {"no desks at all", {}, {}, "", false, true, "desk_set_up_tables"},
        {"no desks in this state", {}, {.all = 8}, "", true, false, nullptr},
        {"keyword without match", {}, {}, "zz", true, false, "desk_no_match"},
    };
    for (const Case& c : cases) {
        // SetUp has already opened a scene, so each case closes the current one first; otherwise
        // the requests and holders of the case before would carry over.
        closeScene();
        openScene();
        // Must come before openPanel, which starts the first load.
        answerDesks(c.desks, c.counts);
        DeskPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr) << c.what;
        if (*c.keyword) {
            // The keyword is written straight into the request holder, which reloads the list
            // without going through the search box.
            sc().read(deskPanelDeskLsReqProvider)->set(u"name"_s, QString::fromLatin1(c.keyword));
            settle(300);
        }
        EXPECT_TRUE(panel->grid()->tiles().isEmpty()) << c.what;
        EXPECT_EQ(panel->grid()->noDataView()->isVisible(), c.noData) << c.what;
        EXPECT_EQ(panel->grid()->configButton()->isVisible(), c.config) << c.what;
        if (c.config) {
            EXPECT_EQ(panel->grid()->configButton()->size(), QSize(300, 90));
        }
        // A null shot means that the case takes no screenshots.
        if (c.shot) shootBothLanguages(QString::fromLatin1(c.shot));
    }
}

// The entry for all areas counts too: 11 areas give 12 entries and arrows, 8 areas give 9 entries
// and none.
TEST_F(DeskPanelTest, twelve_areas_bring_the_arrows_nine_do_not) {
    for (int count : {11, 8}) {  // with "All": 12 and 9 entries
        closeScene();
        openScene();
        QList<std::tuple<qint64, qint64, QString>> areas;
        for (int i = 0; i < count; ++i) areas.append({100 + i, 1 + i % 3, u"区域%1"_s.arg(i + 1)});
        // answerAreas only stores the list; the answerDesks call after it puts the areas into the
        // back-end's rules, so the order of the two matters.
        answerAreas(areas);
        answerDesks(everyStateDesks(), everyStateCounts());
        DeskPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->areaStrip()->items().size(), count + 1);
        EXPECT_EQ(panel->areaStrip()->arrowsShown(), count + 1 == 12) << count;
        if (count + 1 == 12) {
            // With arrows shown, the tabs begin behind the left one: its offset 14, its width 24
            // and a gap of 12 make 50.
            EXPECT_EQ(panel->areaStrip()->items()[0]->x(), 50);
            EXPECT_EQ(panel->areaStrip()->leftArrow()->geometry(), QRect(14, 10, 24, 38));
            shootBothLanguages(u"desk_areas_arrows"_s);
        } else {
            EXPECT_EQ(panel->areaStrip()->items()[0]->x(), 12);
        }
    }
}

TEST_F(DeskPanelTest, quick_pay_switches_to_the_counter_and_replaces_the_panel) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    test::tap(panel->statusBar()->quickPayButton());
    test::spin(std::chrono::milliseconds(50));
    // The prefix marks a replacement in the navigator's record, so the bare route name would not
    // satisfy this check.
    EXPECT_TRUE(navigator->pushed.contains(u"replace:/checkstand/menu"_s));
    // Cart type 0 goes with the counter; desk mode is 2.
    EXPECT_EQ(sc().read(settleCartTypeProvider)->state(), 0);
}

TEST_F(DeskPanelTest, the_panel_registers_with_the_updater_and_leaving_unregisters_with_a_store) {
    // With store 77, leaving clears the updater's route; with store 0, the route stays as it was.
    for (qint64 store : {77, 0}) {
        closeScene();
        openScene();
        sc().read(globalNotifierRiver)->storeId = store;
        DeskPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        // The updater outlives the page, so this pointer is still read after the panel has gone.
        DeskStatusUpdater* updater = sc().read(deskStatusUpdater);
        EXPECT_EQ(updater->pageRoute, u"/desk/panel"_s);
        EXPECT_EQ(updater->pageContext.data(), panel);
        // Taking the panel off the stack only schedules its deletion, so flushDeletes must run
        // before the effects of leaving can be checked.
        navigator->pushNamedAndRemoveUntil(u"/checkstand/menu"_s, {});
        test::flushDeletes();
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(updater->pageRoute, store ? QString() : u"/desk/panel"_s) << store;
        // The holders went with the page.
        EXPECT_EQ(sc().peek(deskPanelDeskLsReqProvider), nullptr) << store;
    }
}

}  // namespace desk_panel_page_test

namespace desk_panel_page_test {

// The panel stays below the detail page throughout, which gives OK a page to return to.
TEST_F(DeskPanelTest, a_desk_event_on_the_served_desk_shows_the_notice_over_its_page) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    navigator->pushNamed(u"/desk/detail"_s, 3);
    test::flushDeletes();
    QWidget* detail = navigator->currentPage();
    DeskStatusUpdater* updater = sc().read(deskStatusUpdater);
    sc().read(settleCartTypeProvider)->set(2);  // desk mode, which the updater follows
    // buildRoute makes a plain widget for this route, and that registers nothing itself, so the
    // test does it in its place.
    updater->registerPage(detail, u"/desk/detail"_s);
    // Makes desk 3 the one in service, the same id that the event below carries.
    sc().overrideWith(deskStatusUpdaterHooksProvider, std::make_shared<DeskStatusUpdaterHooks>(DeskStatusUpdaterHooks{
                                                         .deskInServiceId = [] { return qint64(3); }}));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        (void)updater->deskStatusChange(3, 12);
        test::spin(std::chrono::milliseconds(400));
        ASSERT_EQ(navigator->dialogCount(), 1);
        const QString file = u"desk_status_notice_"_s + QLatin1StringView(suffix);
        EXPECT_TRUE(navigator->grab().save(test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS)) + u'/' + file + u".png"));
        test::expectLayoutClean(navigator.get(), file);
        // The first notice is closed so that the second round again finds exactly one dialog; the
        // English one stays open for the tap on OK after the loop.
        if (locale == AppLocale::zh) {
            navigator->pop();  // closed without OK: nothing else happens
            test::spin(std::chrono::milliseconds(100));
            EXPECT_EQ(navigator->currentRouteName(), u"/desk/detail"_s);
        }
    }
    // OK on "Table changed." returns to the panel with nothing left below it.
    auto* alert = navigator->topRoute()->findChild<KeloAlertCustom*>();
    // findChild looks only at descendants, so the cast covers a route whose own widget is the
    // alert.
    if (!alert) alert = qobject_cast<KeloAlertCustom*>(navigator->topRoute());
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    test::spin(std::chrono::milliseconds(200));
    test::flushDeletes();
    EXPECT_EQ(navigator->currentRouteName(), u"/desk/panel"_s);
    EXPECT_EQ(navigator->routeCount(), 1);
}

}  // namespace desk_panel_page_test

namespace desk_panel_test {

using namespace Qt::StringLiterals;

// Eleven areas bring up the arrows, and the search box is already open when the language changes,
// so texts and positions have to follow in place.
TEST_F(DeskPanelTest, after_a_switch_to_english_tabs_search_and_header_entries_follow) {
    QList<std::tuple<qint64, qint64, QString>> areas;
    for (int i = 0; i < 11; ++i) areas.append({100 + i, 1 + i % 3, u"Area %1"_s.arg(i + 1)});
    answerAreas(areas);
    answerDesks(everyStateDesks(), everyStateCounts());
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    test::tap(panel->search());
    test::spin(std::chrono::milliseconds(300));
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle(300);

    // Only the current tabs show, side by side; the strip's sides stay clear beside the arrows.
    QList<QRect> shown;
    // Walks the strip's children instead of items(), so an outdated tab that still showed after
    // the switch would be counted as well.
    for (auto* item : panel->areaStrip()->findChildren<DeskAreaItem*>())
        if (item->isVisible()) shown << item->geometry();
    EXPECT_EQ(shown.size(), 12);
    // findChildren does not order by position, so the tabs are sorted by x before neighbours are
    // compared.
    std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    // QRect::right() is the last pixel inside the tab, hence the + 1; 8 is the smallest gap
    // allowed. After a tab covering 50 to 129, the next must start at 138 or later.
    for (int i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i].left(), shown[i - 1].right() + 1 + 8) << i;
    test::tap(panel->areaStrip()->rightArrow());  // tabs now run under both arrows
    test::spin(std::chrono::milliseconds(650));
    const QImage strip = panel->areaStrip()->grab().toImage();
    const int width = panel->areaStrip()->width();
    // Positions 2 and 8 lie left of the left arrow, which starts at 14, and the other two mirror
    // them at the far end. Row 29 is the middle of the 58 pixel strip, where a tab running out
    // past an arrow would change the colour.
    for (int x : {2, 8, width - 9, width - 3}) EXPECT_EQ(strip.pixelColor(x, 29), QColor(0xF2, 0xF5, 0xF8)) << x;

    // The expanded box sits on its slot, right of the wider "Table Actions".
    QWidget* box = panel->search()->expandedBox();
    // Both corners are mapped to the panel because the box and its slot need not share a parent.
    EXPECT_EQ(box->mapTo(panel, QPoint(0, 0)), panel->search()->mapTo(panel, QPoint(0, 0)));

    // The header's entries read the new language.
    const Translations& en = LocaleSettings::instance().translations(AppLocale::en);
    QStringList captions;
    for (auto* entry : panel->findChildren<CsInletButton*>()) captions << entry->caption();
    for (const QString& expected : {en.widgets.inletButtons.goodsManage, en.widgets.inletButtons.dataSync,
                                    en.widgets.inletButtons.account, en.widgets.inletButtons.reserveDesk})
        EXPECT_TRUE(captions.contains(expected)) << expected.toStdString();
    panel->search()->collapse();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(DeskPanelTest, the_finance_entry_follows_the_accounts_finance_keys) {
    // A key outside finance is set before the panel opens, so the entry's first state is tested as
    // well as its later changes.
    sc().read(accountPermRpProvider)->setState({u"CheckstandOrder.view"_s});
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* entry = panel->findChild<FinanceWidget*>();
    // The entry exists even while hidden; the keys change its visibility, not its existence.
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisibleTo(panel));
    // No event loop runs between this and the check, so the entry has to follow the new keys at
    // once.
    sc().read(accountPermRpProvider)->setState({u"CheckstandFinance.dailySummary"_s});
    EXPECT_TRUE(entry->isVisibleTo(panel));
    sc().read(accountPermRpProvider)->setState({});
    EXPECT_FALSE(entry->isVisibleTo(panel));
}

}  // namespace desk_panel_test

namespace desk_panel_test {

// A table held while a push reloads the tables and another comes before it:
// the pressed tile still shows the table that was pressed (it moved on with
// it), and letting go where another table now stands taps nothing, never
// that other table.
TEST_F(DeskPanelTest, a_press_on_a_table_stays_on_that_table_across_a_reload_that_moves_it) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const QPointer<DeskItem> held = panel->grid()->tiles()[2];
    ASSERT_TRUE(held);
    ASSERT_EQ(held->desk()->id, 3);
    QList<DeskSpec> moved = everyStateDesks();
    // The new desk goes in front, so A03 moves from index 2 to 3 and A02 takes the place under the
    // finger.
    moved.prepend({.id = 9, .title = u"A00"_s, .state = 0, .holdNum = 4});
    answerDesks(moved, everyStateCounts());
    const auto before = deskLoads().size();
    // The first callback starts the reload while the tile is held; the second holds back the
    // release until nine tiles, the old eight and the new one, are in the grid.
    const test::Pressed pressed = test::pressAcross<KeloTapArea>(
        held.data(), [&] { (void)sc().read(deskPanelDeskLsProvider)->fetch(); },
        [&] { return deskLoads().size() > before && panel->grid()->tiles().size() == 9; });
    ASSERT_TRUE(held) << "the tile under the finger was deleted";
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(held->desk()->id, 3) << "the pressed tile shows another table";
    EXPECT_EQ(pressed.taps, 0) << "a table was tapped that the finger did not press";
    // The same widget at its new index shows that the tile moved along with its table.
    EXPECT_EQ(panel->grid()->tiles()[3], held.data());
}

// The grid scrolled down while a push reloads the tables: the place and the
// tiles stay.
TEST_F(DeskPanelTest, the_grid_keeps_its_place_and_tiles_across_a_reload) {
    QList<DeskSpec> many;
    // i % 3 puts 20 desks in each of the states 0, 1 and 2, in line with the counts below; the
    // padding gives titles from T00 to T59.
    for (int i = 0; i < 60; ++i) many.append({.id = 100 + i, .title = u"T%1"_s.arg(i, 2, 10, QChar(u'0')), .state = i % 3, .holdNum = 4});
    answerDesks(many, {.all = 60, .empty = 20, .waitOrder = 20, .waitPay = 20});
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    QScrollBar* bar = panel->grid()->scrollArea()->verticalScrollBar();
    // Scrolling to 400 needs a range beyond it, which exists only once the tiles are laid out: 60
    // desks in five columns make 12 rows, about 2040 pixels at 170 each.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 400; }));
    // Keeps the tile pointers in their order, so the comparison at the end notices both a replaced
    // and a reordered tile.
    const QList<DeskItem*> tiles = panel->grid()->tiles();
    many[30].price = 99;  // one table changed
    answerDesks(many, {.all = 60, .empty = 20, .waitOrder = 20, .waitPay = 20});
    const auto before = deskLoads().size();
    // A recorded request shows only that the load has begun, so the wait also asks for loading()
    // to be false.
    const auto scrolled = test::scrollThenReload(
        bar, 400, [&] { (void)sc().read(deskPanelDeskLsProvider)->fetch(); },
        [&] { return deskLoads().size() > before && !sc().read(deskPanelDeskLsProvider)->loading(); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before) << "the grid jumped";
    EXPECT_EQ(panel->grid()->tiles(), tiles) << "tiles were made anew";
}

// A name typed into the search while pushes reload the tables and their
// counts: every key lands in the focused field, nothing is searched yet.
TEST_F(DeskPanelTest, a_name_typed_while_pushes_reload_the_tables_keeps_every_key) {
    DeskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    test::tap(panel->search());
    test::spin(std::chrono::milliseconds(300));
    QLineEdit* field = panel->search()->field();
    // Each call runs a whole reload while the name is being typed. A failed ASSERT_TRUE in here
    // leaves only the callback, not the test.
    const auto typed = test::typeWhileBusy(field, u"A03"_s, [&](int) {
        const auto before = deskLoads().size();
        (void)sc().read(deskPanelDeskLsProvider)->fetch();
        ASSERT_TRUE(test::waitFor([&] { return deskLoads().size() > before && !sc().read(deskPanelDeskLsProvider)->loading(); }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(field->text(), u"A03"_s);
    // The latest load is one of the reloads made during typing, so its query shows that the
    // unfinished name did not slip into it.
    EXPECT_EQ(deskLoads().last().queryValue(u"name"), u""_s) << "typing does not search";
    panel->search()->collapse();
}

}  // namespace desk_panel_test
