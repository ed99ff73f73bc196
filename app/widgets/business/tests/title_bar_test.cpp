// The title bar, the close policy and the window service: the features by
// permission and mode, the filler, the taps, the window buttons and the
// guarded close, in the real route stack of a 1024 × 700 window.
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/order/state/order_list_state.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/business/account_info.h"
#include "widgets/business/feature_entries.h"
#include "widgets/business/state/win_full_screen.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_scaffold.h"
#include "support/cashier.h"
#include "support/layout_check.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>

using namespace kelo;
using namespace business_test;

namespace {

// These eight strings alone yield thirteen buttons: the seven basic ones plus orders, booking,
// on-account, deposits, expiry labels and finance. The store's liquor switch makes it fourteen,
// and desk mode adds the reservation list for fifteen. The counts 13, 14 and 15 in the tests below
// rest on this set, so a change here shifts all of them.
const QStringList kAllPermissions{"CheckstandOrder.view",          "CheckstandOrderBooking.view",
                                  "CheckstandOnAccount.manage",    "CheckstandDepositTurnover.view",
                                  "CheckstandSaveLiquor.view",     "CheckstandGoodsExpiryLabel.view",
                                  "CheckstandFinanceReport.view",  "CheckstandSettings.view"};

// Keeps the order of the entries, so comparing the result with a list checks the sequence of the
// buttons as well as their presence.
QStringList routesOf(const QList<FeatureEntry>& entries) {
    QStringList out;
    for (const FeatureEntry& e : entries) out << e.route;
    return out;
}

// The tests open pages through openPage, which hands back the bar to inspect, and tap through
// tapItem where the row's scrolling doesn't matter. A tap may replace the page, so a test opens
// another page for a fresh bar instead of going on with the old one.
class TitleBarTest : public BusinessTest {
protected:
    // A work page under `route` whose title bar names `barRoute`.
    WindowsTitleBarContainer* openPage(const QString& route, const QString& barRoute) {
        // The body is an empty widget, as these tests look at the bar alone. The bar is in place
        // before the push, and the events are run so that the caller gets a bar whose pending
        // layout work has had its turn.
        auto* page = new KeloScaffold(new QWidget);
        auto* bar = new WindowsTitleBarContainer(barRoute);
        page->setAppBar(bar);
        navigator->pushPage(page, route);
        QCoreApplication::processEvents();
        return bar;
    }
    // The usual case, where the bar names the route its page is pushed under. The two differ just
    // where a test has to tell the bar's route from the navigator's.
    WindowsTitleBarContainer* openPage(const QString& route) { return openPage(route, route); }
    // A tap on a feature button; the window is wide enough for the row to
    // show every button, so no drag is needed to reach it.
    void tapItem(WindowsTitleBarContainer* bar, const QString& route) {
        // At 1600 the row gets 1600 - 261 - 138 = 1201 pixels, room for twelve buttons of 100. The
        // permission sets used with this helper give nine at the most; a test with a longer row
        // needs a wider window here.
        navigator->setMinimumSize(0, 0);
        navigator->setFixedWidth(1600);
        QCoreApplication::processEvents();
        windows_title_bar::MenuItem* item = bar->item(route);
        // A fatal assertion returns from the function it stands in, which is why this helper
        // returns void. After a failure here the calling test goes on, with the window still at
        // 1600.
        ASSERT_NE(item, nullptr) << route.toStdString();
        test::tap(item);
        // Touches neither the item nor the bar, because the tap may have replaced the page that
        // holds them.
        navigator->setFixedWidth(1024);
    }
};

}  // namespace

// Works on the plain function without any window or sign-in: conditions go in, an ordered list of
// entries comes out. The bar tests further down can then rely on the entries and check just the
// widgets.
TEST(FeatureEntries, follow_the_permissions_and_the_cart_mode) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // What a cashier without any permission gets. The expected lists below are this one with
    // entries put in between, or with the first one exchanged in desk mode.
    const QStringList basic{"/checkstand/menu", "/order/order-calling", "/verify-list", "/goods/manage",
                            "/customer/manage", "/printer/manage", "/settings"};
    struct Case {
        const char* name;
        FeatureConditions conditions;
        QStringList routes;
    };
    // Conditions a case leaves out keep their defaults, so each case shows the effect of what it
    // names. "xCheckstandOnAccountY" has extra letters at both ends: a test for equality or for a
    // prefix would lose "/on_account" and fail the case. The liquor case holds the permission
    // without the switch and must equal the basic list. The full case is the seven basic entries,
    // the first one exchanged, plus eight more.
    const Case cases[] = {
        {"no permissions", {}, basic},
        {"settings permission changes nothing", {.permissions = {"CheckstandSettings.view"}}, basic},
        {"desk mode: POS opens the desk panel, Reserve after Preorder",
         {.permissions = {"CheckstandOrderBooking.view"}, .deskMode = true},
         {"/desk/panel", "/order-booking", "reserve/desk-list", "/order/order-calling", "/verify-list", "/goods/manage",
          "/customer/manage", "/printer/manage", "/settings"}},
        {"mall orders alone open Orders", {.permissions = {"CheckstandOrderMall.view"}},
         {"/checkstand/menu", "/order-list", "/order/order-calling", "/verify-list", "/goods/manage", "/customer/manage",
          "/printer/manage", "/settings"}},
        {"contains tests for on-account and finance; the deposit bill opens deposits",
         {.permissions = {"xCheckstandOnAccountY", "CheckstandFinance", "CheckstandDepositBill.view"}},
         {"/checkstand/menu", "/order/order-calling", "/verify-list", "/goods/manage", "/customer/manage",
          "/on_account", "/deposit", "/finance2", "/printer/manage", "/settings"}},
        {"liquor needs the store's switch as well", {.permissions = {"CheckstandSaveLiquor.view"}}, basic},
        {"all fifteen", {.permissions = kAllPermissions, .deskMode = true, .saveLiquorSwitch = 1},
         {"/desk/panel", "/order-list", "/order-booking", "reserve/desk-list", "/order/order-calling", "/verify-list",
          "/goods/manage", "/customer/manage", "/on_account", "/deposit", "save_liquor/order-list", "/expiry-label",
          "/finance2", "/printer/manage", "/settings"}},
    };
    // A non-fatal check, so one wrong case doesn't hide the results of those after it; the name
    // tells them apart in the output.
    for (const Case& c : cases) EXPECT_EQ(routesOf(featureEntries(c.conditions)), c.routes) << c.name;
    // The deposit row reads the deposit texts; the expiry labels' entry reads as its table row words it.
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Desk mode is left off here, so the first entry is the checkstand's, which the check for
    // "POS" relies on.
    const QList<FeatureEntry> en = featureEntries({.permissions = kAllPermissions, .saveLiquorSwitch = 1});
    QStringList titles;
    for (const FeatureEntry& e : en) titles << e.title;
    EXPECT_TRUE(titles.contains("Deposit Management"));
    EXPECT_TRUE(titles.contains("expiryLabel"));
    EXPECT_EQ(titles.first(), "POS");
    // The locale settings are one shared instance for the whole process, so a test that changes
    // the language puts it back for those that run after it. The checks above don't return early,
    // so this line is reached even when one of them fails.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// For each width and permission set the row is in one of two states. Either the buttons leave room
// and a filler takes the rest, or they overflow, there is no filler and the row scrolls in whole
// buttons.
TEST_F(TitleBarTest, filler_takes_exactly_the_width_the_buttons_leave) {
    struct Case {
        const char* name;
        int windowWidth;
        QStringList permissions;
        int buttons;
        // True where 100 times the number of buttons fits in the window's width less 261 and 138.
        bool filler;
    };
    const Case cases[] = {
        {"six fit a wide window's row", 1400, {}, 7, true},
        {"thirteen in a wide window", 1900, kAllPermissions, 13, true},
        {"seven overflow the terminal's 1024", 1024, {}, 7, false},
        {"eight with the orders", 1024, {"CheckstandOrder.view"}, 8, false},
        {"thirteen at 1100", 1100, kAllPermissions, 13, false},
    };
    navigator->setMinimumSize(0, 0);
    for (const Case& c : cases) {
        // The width is set before the page is opened, so each bar is laid out for its own case
        // from the start.
        navigator->setFixedWidth(c.windowWidth);
        signIn(c.permissions);
        WindowsTitleBarContainer* bar = openPage(QStringLiteral("/handover/manage"));
        QCoreApplication::processEvents();
        // Fatal, because the arithmetic below takes the number of buttons from the case and would
        // mean nothing for a row of another length.
        ASSERT_EQ(bar->items().size(), c.buttons) << c.name;
        EXPECT_EQ(bar->height(), 46);
        EXPECT_EQ(bar->logoBlock()->width(), 261);
        // The width left to the feature row. At 1400 it is 1001, so seven buttons leave a filler
        // of 301; at 1900 it is 1501, and thirteen leave 201. At 1024 it is 625 and at 1100 it is
        // 701, too little for the buttons of those cases.
        const int area = c.windowWidth - 261 - 138;
        if (c.filler) {
            ASSERT_NE(bar->filler(), nullptr) << c.name;
            EXPECT_EQ(bar->filler()->width(), area - 100 * c.buttons) << c.name;
            EXPECT_EQ(bar->featureRow()->widget()->width(), area) << c.name;
            EXPECT_EQ(bar->featureRow()->horizontalScrollBar()->maximum(), 0) << c.name << ": a row that fits does not scroll";
            // The filler moves the window as the logo block does.
            QSignalSpy moves(window, &KeloWindowService::systemMoveStarted);
            // The mouse events go to the native window, so the point has to be in the window's
            // coordinates, not the filler's. The release after the press leaves no button held
            // down for the next case.
            const QPoint at = bar->filler()->mapTo(navigator.get(), QPoint(5, 5));
            QTest::mousePress(navigator->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(navigator->windowHandle(), Qt::LeftButton, {}, at);
            EXPECT_EQ(moves.size(), 1) << c.name;
        } else {
            // A filler left beside an overflowing row would take width from the buttons, so the
            // bar must report none in this state.
            EXPECT_EQ(bar->filler(), nullptr) << c.name;
            EXPECT_EQ(int(bar->items().size()), c.buttons) << c.name;
            QScrollBar* scroll = bar->featureRow()->horizontalScrollBar();
            EXPECT_GT(scroll->maximum(), 0) << c.name << ": the row scrolls";
            // No button shows cut at the row's end, at the start or scrolled to the end.
            EXPECT_EQ(bar->rowRest()->width(), area % 100) << c.name;
            const int visible = bar->featureRow()->viewport()->width();
            // The viewport is cut down to a multiple of 100 and the remainder goes to the rest
            // widget. At 1024 the row's 625 pixels split into 600 and 25, so the scroll range is
            // 700 - 600 = 100 for seven buttons and 200 for eight. At 1100 it is 1300 - 700 = 600.
            EXPECT_EQ(visible, area - area % 100) << c.name;
            EXPECT_EQ(scroll->maximum() % 100, 0) << c.name;
            EXPECT_EQ(scroll->maximum(), 100 * c.buttons - visible) << c.name;
        }
    }
    navigator->setFixedWidth(1024);
}

// Thirteen buttons are 1300 wide and the viewport is 600, so the range is 700. The settings button
// is the last, at 1200, and is whole in view just at the full offset of 700, where it stands from
// 500 to 599.
TEST_F(TitleBarTest, an_overflowing_row_shows_the_page_own_button) {
    signIn(kAllPermissions);
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/settings"));
    // The checks below follow at once, so the first offset seen above zero must already be the
    // final one.
    ASSERT_TRUE(test::waitFor([&] { return bar->featureRow()->horizontalScrollBar()->value() > 0; }));
    windows_title_bar::MenuItem* general = bar->item(QStringLiteral("/settings"));
    ASSERT_NE(general, nullptr);
    // The button's geometry is relative to the scrolled row; taking off the scroll offset gives
    // its place in the viewport.
    const QRect shown = general->geometry().translated(-bar->featureRow()->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(bar->featureRow()->viewport()->rect().contains(shown)) << "the last button is whole in view";
    EXPECT_EQ(bar->featureRow()->horizontalScrollBar()->value() % 100, 0);

    bar = openPage(QStringLiteral("/checkstand/menu"));
    // An offset that should stay at zero can't be waited for, so a late scroll is given a short
    // time to show itself before the check.
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(bar->featureRow()->horizontalScrollBar()->value(), 0) << "the first button needs no scrolling";
}

TEST_F(TitleBarTest, an_overflowing_row_scrolls_by_a_drag_begun_on_a_button_and_a_tap_still_opens) {
    // Counter mode at 1024: more buttons than the row has room for, the
    // printer and the general settings beyond its end.
    signIn({});
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/handover/manage"));
    QWidget* page = navigator->currentPage();
    QScrollBar* scroll = bar->featureRow()->horizontalScrollBar();
    // Both conditions are needed for the drag to prove something: there is somewhere to scroll to,
    // and the row isn't there yet.
    ASSERT_GT(scroll->maximum(), 0);
    ASSERT_EQ(scroll->value(), 0);
    windows_title_bar::MenuItem* calling = bar->item(QStringLiteral("/order/order-calling"));
    ASSERT_NE(calling, nullptr);
    const QPoint on = calling->mapTo(navigator.get(), calling->rect().center());
    // The range is just 100 for seven buttons at this width, so a drag of 300 reaches the end even
    // though part of it goes into the distance that tells a drag from a tap.
    test::drag(navigator.get(), on, on - QPoint(300, 0));
    EXPECT_TRUE(test::waitFor([&] { return scroll->value() == scroll->maximum(); })) << scroll->value();
    // The cashier taps once the row has come to rest.
    ASSERT_TRUE(test::waitFor(
        [&] { return QScroller::scroller(bar->featureRow()->viewport())->state() == QScroller::Inactive; }));
    EXPECT_EQ(navigator->currentPage(), page) << "a drag past the touch slop is no tap";
    windows_title_bar::MenuItem* printer = bar->item(QStringLiteral("/printer/manage"));
    ASSERT_NE(printer, nullptr);
    const QRect shown = printer->geometry().translated(-scroll->value(), 0);
    ASSERT_TRUE(bar->featureRow()->viewport()->rect().contains(shown)) << "the printer's button is whole in view";
    // Taps directly rather than through tapItem, which would widen the window until the row no
    // longer scrolls. At the offset of 100 the printer's button, the sixth, stands from 400 to 499
    // in the viewport.
    test::tap(printer);
    test::flushDeletes();
    // A page opened from the bar has no route name, so the tests recognise it by its object name.
    EXPECT_EQ(navigator->currentPage()->objectName(), "route:/printer/manage");
}

TEST_F(TitleBarTest, highlights_the_page_and_the_highlighted_button_ignores_taps) {
    signIn({});
    struct Case {
        QString barRoute;
        QString highlighted;
    };
    // An empty route and "/settlement/" both fall back to the checkstand's button. The page itself
    // is pushed as "/host" every time, which shows that the highlight follows the route given to
    // the bar and not the navigator's.
    for (const Case& c : {Case{"", "/checkstand/menu"}, Case{"/settlement/", "/checkstand/menu"},
                          Case{"/goods/manage", "/goods/manage"}}) {
        WindowsTitleBarContainer* bar = openPage(QStringLiteral("/host"), c.barRoute);
        QStringList selected;
        for (windows_title_bar::MenuItem* i : bar->items())
            if (i->isSelected()) selected << i->entry().route;
        // Compares the whole list of selected buttons, so a second highlight fails the check as
        // surely as a missing one.
        EXPECT_EQ(selected, QStringList{c.highlighted}) << c.barRoute.toStdString();
        // Taken after the page is opened, since each round of the loop pushes one more page.
        const int routes = navigator->routeCount();
        QWidget* page = navigator->currentPage();
        tapItem(bar, c.highlighted);
        test::flushDeletes();
        // Both checks are needed: a replaced page would leave the number of routes as it was, and
        // the pointer alone says nothing about routes added or removed below.
        EXPECT_EQ(navigator->currentPage(), page) << c.barRoute.toStdString();
        EXPECT_EQ(navigator->routeCount(), routes) << c.barRoute.toStdString();
    }
}

TEST_F(TitleBarTest, a_tap_replaces_the_page_without_a_name_and_keeps_the_stack_below) {
    signIn({"CheckstandOrder.view"});
    navigator->pushPage(new QWidget, QStringLiteral("/below"));
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/goods/manage"));
    const int routes = navigator->routeCount();
    tapItem(bar, QStringLiteral("/printer/manage"));
    test::flushDeletes();
    // An unchanged count after a tap that did change the page means the old page was replaced; a
    // push would have made it one more.
    EXPECT_EQ(navigator->routeCount(), routes);
    EXPECT_TRUE(navigator->currentRouteName().isEmpty());
    EXPECT_EQ(navigator->currentPage()->objectName(), "route:/printer/manage");
}

TEST_F(TitleBarTest, douyin_coupons_keep_the_cashier_on_the_checkstand_only) {
    signIn({});
    // The coupon stays held through both halves of the test, so the page the tap starts from is
    // the one difference between them.
    holdDouyinCoupon(true);
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/checkstand/menu"));
    QWidget* page = navigator->currentPage();
    tapItem(bar, QStringLiteral("/goods/manage"));
    test::flushDeletes();
    EXPECT_EQ(navigator->currentPage(), page);
    // The refusal is told to the cashier: the message asks to delete the coupon's goods before
    // changing the page.
    EXPECT_EQ(navigator->overlay()->toastText(), "存在抖音券核销商品，请删除后再切换页面");

    bar = openPage(QStringLiteral("/verify-list"));
    page = navigator->currentPage();
    tapItem(bar, QStringLiteral("/goods/manage"));
    test::flushDeletes();
    EXPECT_NE(navigator->currentPage(), page) << "from another page the same tap navigates";
}

TEST_F(TitleBarTest, orders_resets_the_query_except_from_the_booking_list_and_leaving_settings_saves) {
    signIn({"CheckstandOrder.view", "CheckstandOrderBooking.view"});
    // The query of an order page that still lives below the page on screen.
    OrderListHolders orderPage(&scope);
    // A value other than the initial one, so that a reset can be seen. The fetch counter is read
    // after this, so a fetch set off by the change itself is not taken for the one the reset
    // should cause.
    orderPage.req()->set(QStringLiteral("orderType"), qint64(1), true);
    const int fetches = orderPage.list()->fetchSeq();
    // Coming from the booking list the query is left alone: no reset is counted and the order type
    // is still 1. The reset count adds up over the test, so this half has to run before the one
    // that expects 1.
    tapItem(openPage(QStringLiteral("/order-booking")), QStringLiteral("/order-list"));
    EXPECT_EQ(orderPage.req()->resetCount(), 0);
    EXPECT_EQ(orderPage.req()->current().orderType, 1);
    tapItem(openPage(QStringLiteral("/goods/manage")), QStringLiteral("/order-list"));
    EXPECT_EQ(orderPage.req()->resetCount(), 1);
    EXPECT_EQ(orderPage.req()->current().orderType, -999) << "back to the initial query";
    EXPECT_GT(orderPage.list()->fetchSeq(), fetches) << "the list is fetched again";

    // The key must be absent first, or finding it afterwards would prove nothing. It also shows
    // that leaving the booking and goods pages above did not write it.
    ASSERT_FALSE(prefs->containsKey(QStringLiteral("KELO_CASH_SETTING")));
    tapItem(openPage(QStringLiteral("/settings")), QStringLiteral("/printer/manage"));
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("KELO_CASH_SETTING")));
}

// The drag area that fills the row beside few buttons is kept while the
// buttons fill the row (a narrow window) and shown again after: a drag begun
// on it outlives a change of the row.
TEST_F(TitleBarTest, the_rows_drag_filler_is_kept_while_the_buttons_fill_the_row) {
    navigator->setMinimumSize(0, 0);
    // Seven buttons in a row of 1001 pixels, so the filler is on show to begin with.
    navigator->setFixedWidth(1400);
    signIn({});
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/handover/manage"));
    test::settleInput();
    // A guarded pointer turns null when the widget is deleted, so it tells a hidden filler from
    // one that was destroyed.
    QPointer<QWidget> filler = bar->filler();
    ASSERT_TRUE(filler);
    ASSERT_TRUE(filler->isVisible());
    navigator->setFixedWidth(1024);  // seven buttons overflow the row
    test::settleInput();
    EXPECT_TRUE(filler) << "the filler was deleted while the buttons filled the row";
    // The check above doesn't stop the test, so the pointer is tested again before it is used.
    if (filler) {
        EXPECT_FALSE(filler->isVisible());
    }
    navigator->setFixedWidth(1400);
    test::settleInput();
    ASSERT_TRUE(filler);
    EXPECT_TRUE(filler->isVisible());
    // The same object as at the start, not a new one of the same size; a drag in progress holds on
    // to the widget it began on. Its width is back to 1400 - 261 - 138 - 700 = 301.
    EXPECT_EQ(bar->filler(), filler.data());
    EXPECT_EQ(filler->width(), 1400 - 261 - 138 - 100 * int(bar->items().size()));
}

TEST_F(TitleBarTest, window_buttons_follow_the_full_screen_flag_and_the_drag_areas_move_the_window) {
    signIn({});
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/goods/manage"));
    // The zoom button, the flag and the real window have to agree, so each step below checks the
    // flag together with the window or with what the buttons show.
    WinFullScreen* flag = scope.read(winFullScreenProvider);
    ASSERT_FALSE(flag->state());
    EXPECT_EQ(bar->zoomButton()->glyph(), KeloIcon::windowsMax);
    test::tap(bar->zoomButton());
    EXPECT_TRUE(flag->state());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(bar->zoomButton()->glyph(), KeloIcon::windowsZoom);
    EXPECT_TRUE(bar->minButton()->looksDisabled());
    test::tap(bar->minButton());
    EXPECT_FALSE(navigator->isMinimized()) << "minimise does nothing in full screen";

    QSignalSpy moves(window, &KeloWindowService::systemMoveStarted);
    QTest::mousePress(navigator->windowHandle(), Qt::LeftButton, {}, bar->logoBlock()->mapTo(navigator.get(), QPoint(5, 5)));
    QTest::mouseRelease(navigator->windowHandle(), Qt::LeftButton, {}, bar->logoBlock()->mapTo(navigator.get(), QPoint(5, 5)));
    // The window is still in full screen here, and a press on the logo block starts a move all the
    // same. The count is checked before the double click, whose own presses could add to it.
    EXPECT_EQ(moves.size(), 1);
    QTest::mouseDClick(navigator->windowHandle(), Qt::LeftButton, {}, bar->logoBlock()->mapTo(navigator.get(), QPoint(5, 5)));
    EXPECT_FALSE(flag->state()) << "a double tap on the logo block leaves full screen";
    EXPECT_FALSE(window->isFullScreen());

    test::tap(bar->zoomButton());
    // The flag has to be on again at this point, or finding it off at the end would not show that
    // it was reset.
    ASSERT_TRUE(flag->state());
    // No title bar watches the flag any more: it starts again from its initial value.
    navigator->pushPageAndRemoveAll(new QWidget, QStringLiteral("/account/login"));
    test::flushDeletes();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(flag->state());
}

TEST_F(TitleBarTest, close_requests_open_the_sign_out_dialog_once_a_title_bar_was_shown) {
    // Has to come before any page with a title bar is opened, because showing the first one turns
    // prevention on and nothing in this test turns it off again.
    EXPECT_FALSE(window->isPreventClose()) << "off until the first title bar";
    signIn({});
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/goods/manage"));
    EXPECT_TRUE(window->isPreventClose());

    // The request does not close the window; it reaches the bar, which puts the sign-out dialog on
    // top.
    test::tap(bar->closeButton());
    EXPECT_TRUE(navigator->isVisible());
    ASSERT_NE(top<LogoutDialog>(), nullptr);
    // The system's close command asks the same, and a second request opens no second dialog.
    navigator->close();
    EXPECT_TRUE(navigator->isVisible());
    EXPECT_EQ(navigator->dialogCount(), 1);
    // Takes the dialog away, so the second half starts without one.
    navigator->pop();
    test::flushDeletes();

    // After the bar's page has gone, prevention stays on: only the close-only bar ends the window.
    navigator->pushPageAndRemoveAll(new QWidget, QStringLiteral("/account/login"));
    test::flushDeletes();
    EXPECT_TRUE(window->isPreventClose());
    // The bar's listener went with the bar, yet prevention is still on. A close request is
    // therefore held back with nobody to answer it, and the window stays.
    EXPECT_EQ(window->closeListenerCount(), 0);
    navigator->close();
    EXPECT_TRUE(navigator->isVisible());
    auto* onlyClose = new WindowsTitleBarOnlyClose(navigator->currentPage());
    onlyClose->show();
    test::tap(onlyClose->closeButton());
    EXPECT_FALSE(navigator->isVisible()) << "the close-only bar ends the window at once";
}

// Uses a bare widget instead of the navigator, so the service is tested without any bar or dialog.
// Installing it twice on one window gives the same service back.
TEST(WindowService, without_prevention_a_close_request_closes_the_window) {
    QWidget w;
    KeloWindowService* service = KeloWindowService::install(&w);
    EXPECT_EQ(KeloWindowService::install(&w), service);
    test::showWindow(&w, {200, 100});
    int heard = 0;
    QObject owner;
    service->addCloseListener(&owner, [&] { ++heard; });
    // While prevention is on, a request is passed to the listeners and the window stays. With it
    // off the window closes and the listeners aren't told, so the count is still 1 at the end.
    service->setPreventClose(true);
    service->close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(heard, 1);
    service->setPreventClose(false);  // the updater before it starts an installer
    service->close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(heard, 1);
}

// Every title fits its 100-wide button beside the icon, in both languages,
// whole: the Chinese ones at 14 on one line, long English ones smaller (never
// below the kit's 11) and "Deposit Management" on two lines.
TEST_F(TitleBarTest, every_title_fits_its_button_whole_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        signIn(kAllPermissions);
        scope.read(saveLiquorSwitchRpProvider)->setState(1);
        WindowsTitleBarContainer* bar = openPage(QStringLiteral("/deposit"));
        // The thirteen of the full permission set plus liquor, which the switch set above brings
        // in. Desk mode is off, so there is no reservation entry.
        ASSERT_EQ(bar->items().size(), 14);
        for (windows_title_bar::MenuItem* item : bar->items()) {
            const QString name = item->entry().title + (locale == AppLocale::zh ? QStringLiteral(" zh") : QStringLiteral(" en"));
            // The checks read the computed layout rather than the painted button, so they also
            // cover the buttons that are scrolled out of view.
            const KeloFittedLines layout = item->titleLayout();
            EXPECT_FALSE(layout.cut) << name.toStdString();
            // Joining the lines with a space must give the title back, so a title may be broken
            // between words but not inside one or shortened.
            EXPECT_EQ(layout.lines.join(u' '), item->entry().title) << name.toStdString();
            for (const QString& line : layout.lines) EXPECT_LE(keloTextWidth(layout.font, line), item->titleRoom()) << name.toStdString();
            EXPECT_GE(layout.font.pixelSize(), 11) << name.toStdString();
            EXPECT_LE(QFontMetrics(layout.font).height() * layout.lines.size(), item->height()) << name.toStdString();
            if (locale == AppLocale::zh) {
                EXPECT_EQ(layout.lines.size(), 1) << name.toStdString();
                EXPECT_EQ(layout.font.pixelSize(), 14) << name.toStdString();
            } else {
                EXPECT_EQ(layout.lines.size(), item->entry().route == QStringLiteral("/deposit") ? 2 : 1) << name.toStdString();
            }
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The bar keys its buttons by route: the store's saved-liquor switch read
// while the cashier's finger is on a button adds Liquor beside it and the
// press lands; a language switch retitles the same buttons.
TEST_F(TitleBarTest, a_press_on_a_button_lands_across_a_new_entry_and_a_language_switch_keeps_the_buttons) {
    signIn(kAllPermissions);
    // The permission for liquor is there but the switch is off, so its button is missing until the
    // press below turns the switch on.
    scope.read(saveLiquorSwitchRpProvider)->setState(0);
    navigator->setMinimumSize(0, 0);
    // The row gets 1501 pixels, enough for fourteen buttons, so the new entry doesn't make the row
    // scroll under the finger.
    navigator->setFixedWidth(1900);
    WindowsTitleBarContainer* bar = openPage(QStringLiteral("/checkstand/menu"));
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->item(QStringLiteral("save_liquor/order-list")), nullptr);
    // Holds the widgets' addresses; comparing the lists later shows that the same buttons are
    // there in the same order, whatever their titles say.
    const QList<windows_title_bar::MenuItem*> before = bar->items();
    LocaleSettings::instance().setLocale(AppLocale::en);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->items(), before) << "the language switch made the buttons anew";
    ASSERT_NE(bar->item(QStringLiteral("/goods/manage")), nullptr);
    EXPECT_EQ(bar->item(QStringLiteral("/goods/manage"))->entry().title, QStringLiteral("Goods"));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    QCoreApplication::processEvents();

    windows_title_bar::MenuItem* goods = bar->item(QStringLiteral("/goods/manage"));
    // The switch changes while the button is held, and the second function tells when the new
    // entry has arrived. Liquor comes in as the tenth button and goods is the sixth, so the
    // pressed button keeps its place and the release still falls on it.
    const test::Pressed pressed = test::pressAcross(goods, [&] { scope.read(saveLiquorSwitchRpProvider)->setState(1); },
                                                    [&] { return bar->item(QStringLiteral("save_liquor/order-list")) != nullptr; });
    EXPECT_TRUE(pressed.kept) << "the button under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    test::flushDeletes();
    EXPECT_EQ(navigator->currentPage()->objectName(), "route:/goods/manage");
    navigator->setFixedWidth(1024);
}

// Takes a picture of each case in each language, eight in all, after checking the number of
// buttons and the layout.
TEST_F(TitleBarTest, screens_without_permissions_with_all_and_in_desk_mode) {
    struct Case {
        const char* name;
        QStringList permissions;
        bool desk;
        QString route;  // the page's own; none: the checkstand's or the desk panel's
    } cases[] = {
        {"title_bar_no_permissions", {}, false, {}},
        {"title_bar_all_permissions", kAllPermissions, false, {}},
        {"title_bar_desk_mode", kAllPermissions, true, {}},
        // Scrolled to the deposits' own button, whose English title is the longest.
        {"title_bar_deposit_page", kAllPermissions, false, QStringLiteral("/deposit")},
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        for (const Case& c : cases) {
            signIn(c.permissions);
            // Written for every case, the value 0 included, because the desk mode of one case
            // would otherwise carry over into the next.
            scope.read(settleCartTypeProvider)->setState(c.desk ? SettleCartType::kDesk : 0);
            const QString route = !c.route.isEmpty() ? c.route
                                  : c.desk          ? QStringLiteral("/desk/panel")
                                                    : QStringLiteral("/checkstand/menu");
            WindowsTitleBarContainer* bar = openPage(route);
            test::spin(std::chrono::milliseconds(50));
            EXPECT_EQ(bar->height(), 46) << c.name;
            // Counts the button widgets that exist under the bar instead of asking for its list,
            // so one left over from an earlier row would show. The expected number assumes the
            // liquor switch is off, as this test does not set it.
            EXPECT_EQ(bar->findChildren<windows_title_bar::MenuItem*>().size(),
                      featureEntries({.permissions = c.permissions, .deskMode = c.desk}).size())
                << c.name;
            test::expectLayoutClean(navigator.get(), QString::fromLatin1(c.name));
            // The language is part of the name, so the second round of the loop doesn't write over
            // the pictures of the first.
            saveShot(QString::fromLatin1(c.name) + (locale == AppLocale::zh ? u"_zh" : u"_en"));
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
