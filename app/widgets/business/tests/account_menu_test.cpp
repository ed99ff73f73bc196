// The account and sign-out dialogs and the side menu against the fixture
// back-end: the buttons by shift state, the sign-in time, the sign-out, the
// feature grid, the booking count, the version line and the menu button.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/order/state/order_list_state.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/business/account_info.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/business/new_order_notice.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "widgets/business/kelo_app_updater.h"
#include "widgets/business/state/app_update_check.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_scaffold.h"
#include "support/layout_check.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelo;
using namespace business_test;
using namespace std::chrono_literals;

namespace {

const QString kCountPath = QStringLiteral("api/order/v1/order/goodsBookingOrderCount");
const QString kLogoutPath = QStringLiteral("api/store/v1/assistant/handover/padCashStoreLoginOut");

// Starts a test with no update checker and with a back-end that reports no open shift; a test that
// needs either sets it itself.
class AccountMenuTest : public BusinessTest {
protected:
    void SetUp() override {
        BusinessTest::SetUp();
        scope.read(appUpdateCheckProvider)->setChecker({});
        answerShiftCheck(false);
    }
    void TearDown() override {
        // The provider lives as long as the process, so a checker left here could reach the next
        // test.
        scope.read(appUpdateCheckProvider)->setChecker({});
        BusinessTest::TearDown();
    }
    // A work page under `route` with the title bar and the side menu, the menu open.
    GlobalMenu* openMenu(const QString& route) {
        auto* page = new KeloScaffold(new QWidget);
        page->setAppBar(new WindowsTitleBarContainer(route));
        auto* menu = new GlobalMenu;
        page->setDrawer(menu);
        navigator->pushPage(page, route);
        // Pending events run first, so that the drawer opens over a page that is already up.
        QCoreApplication::processEvents();
        page->openDrawer();
        test::spin(400ms);  // the drawer slides in, the opening's checks answer
        return menu;
    }
};

}  // namespace

// Builds both dialogs straight from a snapshot, without the navigator, for three shift states. The
// account dialog is 298 high with an open shift and 278 without one. A second button appears when
// a shift is open or the store works with shifts; then the buttons are 154 wide, while a single
// one takes 320.
TEST_F(AccountMenuTest, dialogs_offer_their_buttons_by_the_shift_state) {
    struct Case {
        const char* name;
        bool isOpen;
        qint64 handoverState;
        int accountHeight;
        QString accountSecond;  // "" for a single 320-wide button
        bool logoutHandover;
    };
    // The first row pairs an open shift with handoverState 0, so its second button can come only
    // from the open shift.
    const Case cases[] = {
        {"shift open", true, 0, 298, "交接班", true},
        {"no shift, the store works with shifts", false, 1, 278, "开班", true},
        {"no shift, no shifts", false, 0, 278, "", false},
    };
    for (const Case& c : cases) {
        signIn({}, c.handoverState);
        setShift(c.isOpen, QStringLiteral("2024-05-01 08:00:00"));
        // The snapshot is read after the sign-in and the shift are set, since the dialogs are
        // given nothing else to show.
        const AccountSnapshot snapshot = AccountSnapshot::read(&scope);
        AccountInfoDialog account(snapshot);
        EXPECT_EQ(account.height(), c.accountHeight) << c.name;
        EXPECT_EQ(account.width(), 360) << c.name;
        if (c.accountSecond.isEmpty()) {
            EXPECT_EQ(account.secondButton(), nullptr) << c.name;
            EXPECT_EQ(account.backButton()->spec().size.width(), 320) << c.name;
        } else {
            // Asserted rather than expected, because the lines below dereference the button.
            ASSERT_NE(account.secondButton(), nullptr) << c.name;
            EXPECT_EQ(account.secondButton()->text(), c.accountSecond) << c.name;
            EXPECT_EQ(account.backButton()->spec().size.width(), 154) << c.name;
        }
        // The sign-out dialog keeps its size in all three states; only the hand-over button comes
        // and goes, and the sign-out button takes its room.
        LogoutDialog logout(snapshot);
        EXPECT_EQ(logout.size(), QSize(360, 311)) << c.name;
        EXPECT_EQ(logout.handoverButton() != nullptr, c.logoutHandover) << c.name;
        EXPECT_EQ(logout.logoutButton()->spec().size.width(), c.logoutHandover ? 154 : 320) << c.name;
        // The sign-in time reads unchanged in one dialog and with "/" in the other.
        EXPECT_EQ(account.loginLine(), "登录时间：2024-05-01 09:30:00") << c.name;
        EXPECT_EQ(logout.loginLine(), "登录时间：2024/05/01 09:30:00") << c.name;
    }
}

// Signs out twice from the same page: the back-end first refuses, then accepts. The refusal must
// show its code and message as a toast and leave page and token in place. The acceptance must
// remove the token and leave the login page as the only route.
TEST_F(AccountMenuTest, sign_out_clears_the_sign_in_and_a_refusal_keeps_the_cashier) {
    signIn({});
    scope.read(globalNotifierRiver)->setDelays(10ms, 60s);
    (void)prefs->setString(QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("t"));
    navigator->pushPage(new QWidget, QStringLiteral("/goods/manage"));

    backend.addRule({.path = kLogoutPath, .body = Json::object({{"code", 500}, {"msg", "拒绝"}})});
    showLogoutDialog(navigator->currentPage());
    ASSERT_NE(top<LogoutDialog>(), nullptr);
    test::tap(top<LogoutDialog>()->logoutButton());
    // The request is waited for before the toast, so a failure tells whether the sign-out was
    // never sent or its refusal never shown.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kLogoutPath).size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return navigator->overlay()->isToastVisible(); }));
    EXPECT_EQ(navigator->overlay()->toastText(), "[500] 拒绝");
    EXPECT_EQ(navigator->currentRouteName(), "/goods/manage");
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("KELO_USR_TOKEN")));

    // The test relies on this newer rule for the same path winning over the refusal above.
    backend.addRule({.path = kLogoutPath, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    showLogoutDialog(navigator->currentPage());
    test::tap(top<LogoutDialog>()->logoutButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == "/account/login"; }));
    EXPECT_FALSE(prefs->containsKey(QStringLiteral("KELO_USR_TOKEN")));
    EXPECT_EQ(navigator->routeCount(), 1);
    // The shutdown is checked as pending, not as done: the login page is reached without waiting
    // for it.
    EXPECT_TRUE(scope.read(globalNotifierRiver)->shutdownPending()) << "push and print stop a little later";
}

// Opens the side menu once per shift state and reads its account card. Here the state comes from
// the back-end's answer to the shift check and not from setShift(), which is why the shift line is
// waited for.
TEST_F(AccountMenuTest, side_menu_shows_the_account_card_by_the_shift_state) {
    struct Case {
        const char* name;
        bool isOpen;
        qint64 handoverState;
        QString shiftLine;
        bool handover;
    };
    // In the second row the word for opening a shift stands where the time would be; in the third
    // the line is empty and the button hidden.
    const Case cases[] = {
        {"shift open", true, 0, "开班时间：2024-05-01 08:00:00", true},
        {"no shift, the store works with shifts", false, 1, "开班时间：开班", true},
        {"no shift, no shifts: only the sign-in line", false, 0, "", false},
    };
    for (const Case& c : cases) {
        signIn({}, c.handoverState);
        answerShiftCheck(c.isOpen, QStringLiteral("2024-05-01 08:00:00"));
        GlobalMenu* menu = openMenu(QStringLiteral("/handover/manage"));
        ASSERT_TRUE(test::waitFor([&] { return menu->shiftLine() == c.shiftLine; })) << c.name << ": " << menu->shiftLine().toStdString();
        // isVisibleTo() leaves the menu's own ancestors out of the question, so the result is
        // about the button and not about the page around it.
        EXPECT_EQ(menu->handoverButton()->isVisibleTo(menu), c.handover) << c.name;
        EXPECT_EQ(menu->loginLine(), "登录时间：2024/05/01 09:30:00") << c.name;
        EXPECT_EQ(menu->width(), 360);
    }
}

// Opens the menu three times. Without the permission no request leaves and the tile is missing;
// with it one request brings 128 and a badge with the whole number; a count of 0 brings a second
// request and an empty badge.
TEST_F(AccountMenuTest, booking_count_is_asked_only_with_its_permission_and_shown_in_full) {
    backend.addRule({.path = kCountPath, .body = envelope(Json::object({{"count", 128}}))});
    signIn({});
    GlobalMenu* menu = openMenu(QStringLiteral("/goods/manage"));
    // An absence cannot be waited for, so an unwanted request gets another 200 ms to show up.
    test::spin(200ms);
    EXPECT_TRUE(backend.requestsTo(kCountPath).isEmpty());
    EXPECT_EQ(menu->item(QStringLiteral("/order-booking")), nullptr);

    signIn({"CheckstandOrderBooking.view"});
    menu = openMenu(QStringLiteral("/order-list"));
    ASSERT_TRUE(test::waitFor([&] { return menu->goodsBookingOrderCount() == 128; }));
    ASSERT_NE(menu->item(QStringLiteral("/order-booking")), nullptr);
    EXPECT_EQ(menu->item(QStringLiteral("/order-booking"))->badgeText(), "128");
    // The rule has stood since the first opening, so a single request proves that only the opening
    // with the permission asked.
    EXPECT_EQ(backend.requestsTo(kCountPath).size(), 1);

    backend.addRule({.path = kCountPath, .body = envelope(Json::object({{"count", 0}}))});
    menu = openMenu(QStringLiteral("/order-list"));
    // Requests add up over the whole test, so the second one belongs to this opening.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kCountPath).size() == 2; }));
    // The badge could also be empty before the answer is handled; the pause lets it arrive before
    // the look.
    test::spin(100ms);
    EXPECT_EQ(menu->item(QStringLiteral("/order-booking"))->badgeText(), "") << "a count of 0 shows no badge";
}

// Taps the goods tile from three pages. With a held coupon the page stays and a toast says why;
// from the settings the tile's page becomes the only route; from a page without a route name no
// tile is highlighted beforehand.
TEST_F(AccountMenuTest, tiles_open_the_named_route_and_refuse_to_leave_a_douyin_sale) {
    signIn({});
    OrderListHolders orderPage(&scope);  // an order page's query, still alive
    // Noted before the taps, so that the query's reset can be told apart from a new fetch at the
    // end.
    const int fetches = orderPage.list()->fetchSeq();
    GlobalMenu* menu = openMenu(QStringLiteral("/checkstand/menu"));
    ASSERT_TRUE(menu->item(QStringLiteral("/checkstand/menu"))->isSelected());
    holdDouyinCoupon(true);
    test::tap(menu->item(QStringLiteral("/goods/manage")));
    EXPECT_EQ(navigator->currentRouteName(), "/checkstand/menu");
    EXPECT_EQ(navigator->overlay()->toastText(), "存在抖音券核销商品，请删除后再切换页面");
    // Released again, or the next tile would be refused as well.
    holdDouyinCoupon(false);

    (void)prefs->remove(QStringLiteral("KELO_CASH_SETTING"));
    menu = openMenu(QStringLiteral("/settings"));
    test::tap(menu->item(QStringLiteral("/goods/manage")));
    test::flushDeletes();
    EXPECT_EQ(navigator->currentRouteName(), "/goods/manage");
    EXPECT_EQ(navigator->routeCount(), 1);
    // The key was removed before the menu opened, so its presence shows that it was written on the
    // way out.
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("KELO_CASH_SETTING")));
    // The marker names the page that was left, not the one that was opened.
    EXPECT_EQ(scope.read(checkStandNotifierRiver)->currentRoute, "/settings") << "the sale's page marker";
    EXPECT_EQ(orderPage.req()->resetCount(), 1) << "a tile that opens its page resets the order list query";
    EXPECT_EQ(orderPage.list()->fetchSeq(), fetches) << "without fetching";

    // A page reached through the title bar has no route name: nothing is highlighted.
    menu = openMenu(QString());
    for (global_menu::MenuItem* i : menu->items()) EXPECT_FALSE(i->isSelected()) << i->entry().route.toStdString();
    // Leaving it, the sale's page marker is emptied: the menu's refresh stands still.
    test::tap(menu->item(QStringLiteral("/goods/manage")));
    test::flushDeletes();
    EXPECT_EQ(scope.read(checkStandNotifierRiver)->currentRoute, QString());
}

// Presses the goods tile, changes one thing the menu depends on, and releases at the same point.
// The tile must survive the change, and the release must still open its page.
TEST_F(AccountMenuTest, a_change_while_a_tile_is_pressed_keeps_the_tile_and_the_press_opens_its_page) {
    // Each change makes the menu show itself again; the finger is already on
    // the tile, so the tile must be the same widget when it lifts.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the shift opens", [&] { setShift(true, QStringLiteral("2024-05-01 08:00:00")); }},
        {"the saved-liquor switch", [&] { scope.read(saveLiquorSwitchRpProvider)->setState(1); }},
        {"the language", [&] { LocaleSettings::instance().setLocale(AppLocale::en); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signIn({"CheckstandOrder.view"}, 1);
        LocaleSettings::instance().setLocale(AppLocale::zh);
        GlobalMenu* menu = openMenu(QStringLiteral("/checkstand/menu"));
        // The weak pointer turns null when the tile is deleted, so a rebuilt tile fails the check
        // below instead of leaving a dangling pointer.
        QPointer<global_menu::MenuItem> tile = menu->item(QStringLiteral("/goods/manage"));
        ASSERT_NE(tile, nullptr);
        const QList<global_menu::MenuItem*> before = menu->items();
        QWidget* top = tile->window();
        // The point is worked out once, in window coordinates, before the change; press and
        // release share it, like a finger that does not move.
        const QPoint at = tile->mapTo(top, tile->rect().center());
        // The events go to the native window and not to the tile, so Qt itself finds the widget
        // under the pointer, as with real input.
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        c.change();
        test::spin(50ms);
        ASSERT_TRUE(tile) << "the pressed tile was made anew";
        EXPECT_EQ(menu->item(QStringLiteral("/goods/manage")), tile.data());
        // A change may take tiles out of the list, but one that is still there must be the one
        // found for its route. The old pointers are dereferenced only after contains() has
        // confirmed them.
        for (global_menu::MenuItem* i : before) {
            if (menu->items().contains(i)) {
                EXPECT_EQ(menu->item(i->entry().route), i);
            }
        }
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        test::flushDeletes();
        EXPECT_EQ(navigator->currentRouteName(), "/goods/manage") << "the press that spanned the change is a tap";
    }
    // The language setting is shared by the whole process; left on English, it would change the
    // texts that other tests compare.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Switches the language while the menu is open. The same tile objects must stay in the same order
// and take the English titles, and no Chinese may remain in the tiles, the version line, the shift
// line or the hand-over button.
TEST_F(AccountMenuTest, a_language_switch_retitles_every_kept_tile_and_line) {
    signIn({"CheckstandOrder.view", "CheckstandSettings.view", "CheckstandOrderBooking.view"}, 1);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    GlobalMenu* menu = openMenu(QStringLiteral("/checkstand/menu"));
    const QList<global_menu::MenuItem*> zhTiles = menu->items();
    ASSERT_FALSE(zhTiles.isEmpty());
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::spin(50ms);
    EXPECT_EQ(menu->items(), zhTiles) << "the tiles are kept";
    // Read after the switch, so these are the titles to expect in English. The sizes are asserted
    // next because the loop indexes both lists.
    const QList<FeatureEntry> english = featureEntries(featureConditions(&scope));
    ASSERT_EQ(menu->items().size(), english.size());
    // This matches a character of the Han script, so a text that was not switched shows up without
    // a list of the Chinese words.
    const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (int i = 0; i < english.size(); ++i) {
        EXPECT_EQ(menu->items()[i]->entry().title, english[i].title) << english[i].route.toStdString();
        EXPECT_FALSE(menu->items()[i]->entry().title.contains(han)) << english[i].route.toStdString();
    }
    EXPECT_FALSE(menu->versionLine().contains(han)) << menu->versionLine().toStdString();
    EXPECT_FALSE(menu->shiftLine().contains(han)) << menu->shiftLine().toStdString();
    EXPECT_FALSE(menu->handoverButton()->text().contains(han));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Opens the menu first without a checker, where the line names the running version and a tap opens
// nothing, and then with a checker that offers 9.0.0, where the line ends in the update prompt and
// a tap opens one dialog.
TEST_F(AccountMenuTest, version_line_names_a_newer_version_and_opens_the_updater) {
    signIn({});
    GlobalMenu* menu = openMenu(QStringLiteral("/goods/manage"));
    EXPECT_EQ(menu->versionLine(), u"当前版本：V" + QCoreApplication::applicationVersion());
    test::tap(menu->versionTap());
    EXPECT_EQ(navigator->dialogCount(), 0) << "without a newer version the tap does nothing";

    // The offer starts from the running version and fills the two fields that hasNewVersion()
    // looks at; with either of them empty it would count as no offer.
    scope.read(appUpdateCheckProvider)->setChecker([](qint64) {
        CheckNewVersionModel m = AppUpdateCheck::runningVersion();
        m.version = QStringLiteral("9.0.0");
        m.downloadUrl = QStringLiteral("http://127.0.0.1:1/Setup.exe");
        return Future<Result<CheckNewVersionModel>>::ready(m);
    });
    // Opened anew, so that the check can run with the checker just installed.
    menu = openMenu(QStringLiteral("/goods/manage"));
    ASSERT_TRUE(test::waitFor([&] { return menu->versionLine().endsWith(u"  立即更新"); }));
    test::tap(menu->versionTap());
    EXPECT_EQ(navigator->dialogCount(), 1);
}

// Taps the menu button while the current cart type 0 differs from the saved type 2. The button
// shows the back glyph; the tap restores type 2, leaves the desk panel as the only route and
// empties both coupon maps.
TEST_F(AccountMenuTest, menu_button_restores_the_saved_cart_type_and_shows_only_the_desk_panel) {
    signIn({});
    SettleCartType* type = scope.read(settleCartTypeProvider);
    type->set(2);
    // The second argument keeps the type in force as the saved one: after set(2) and set(0, true)
    // the current type is 0 and savedType() is 2.
    type->set(0, true);
    ASSERT_EQ(type->savedType(), 2);
    auto* body = new QWidget;
    auto* page = new KeloScaffold(body);
    auto* button = new GlobalMenuButton(body);
    button->move(10, 10);
    // With a page below the sale, a route count of 1 at the end proves that the whole stack was
    // replaced and not just the top page.
    navigator->pushPage(new QWidget, QStringLiteral("/below"));
    navigator->pushPage(page, QStringLiteral("/checkstand/menu"));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->glyph(), KeloIcon::navBack);
    KeloMenuDatabase* cache = scope.read(keloMenuDatabaseProvider);
    holdDouyinCoupon(true);
    cache->meituanVerifyGoodsSet(1, QStringLiteral("line"), AssistantSaleMeituanVerifyReqSelectedCouponInfo{});
    // Checked before the tap, so that the empty map afterwards means it was emptied and not that
    // it was never filled.
    ASSERT_FALSE(cache->meituanVerifyGoodsMap.empty());
    test::tap(button);
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == "/desk/panel"; }));
    EXPECT_EQ(navigator->routeCount(), 1);
    EXPECT_EQ(type->state(), 2);
    EXPECT_TRUE(cache->tiktokVerifyGoodsMap.empty()) << "the coupons stay with the takeout sale";
    EXPECT_TRUE(cache->meituanVerifyGoodsMap.empty());
}

// Leaves the same quick-pay sale by four exits. In contrast to the menu button, these change the
// page alone: the current type stays 0, the saved type stays 2, and the bag's line and its coupon
// survive.
TEST_F(AccountMenuTest, leaving_a_quick_pay_sale_for_another_page_keeps_the_sale_and_its_lines) {
    signIn({QStringLiteral("CheckstandOrder.view")});
    SettleCartType* type = scope.read(settleCartTypeProvider);
    struct Exit {
        const char* name;
        QString route;  // where it leads
        std::function<void()> leave;
    };
    // The first exit goes through the side menu; the other three push the widget itself as the
    // sale's page and tap it.
    const QList<Exit> exits{
        {"a side menu tile", QStringLiteral("/goods/manage"),
         [this] { test::tap(openMenu(QStringLiteral("/checkstand/menu"))->item(QStringLiteral("/goods/manage"))); }},
        {"the new-order notice", QStringLiteral("/order-list"),
         [this] {
             auto* notice = new NewOrderNoticeWidget(false);
             navigator->pushPage(notice, QStringLiteral("/checkstand/menu"));
             QCoreApplication::processEvents();
             test::tap(notice);
         }},
        {"the goods entry", QStringLiteral("/goods/manage"),
         [this] {
             auto* entry = new GoodsManageWidget;
             navigator->pushPage(entry, QStringLiteral("/checkstand/menu"));
             QCoreApplication::processEvents();
             test::tap(entry);
         }},
        {"the finance entry", QStringLiteral("/finance2"),
         [this] {
             auto* entry = new FinanceWidget;
             navigator->pushPage(entry, QStringLiteral("/checkstand/menu"));
             QCoreApplication::processEvents();
             test::tap(entry);
         }},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        // The sale is set up again in each round, so no exit is judged by what the one before it
        // left behind.
        type->set(2);
        type->set(0, true);  // the desk panel's Quick Pay
        ASSERT_EQ(type->savedType(), 2);
        // A tea in the quick-pay sale's bag, with a Meituan coupon on it.
        KeloMenuDatabase* cache = scope.read(keloMenuDatabaseProvider);
        CartListModel cart = CartListModel::empty();
        GoodsCartStruct tea;
        tea.goodsId = 101;
        tea.goodsName = QStringLiteral("珍珠奶茶");
        tea.number = 1;
        // The coupon below is stored under this same text, which is what puts it on the tea's
        // line.
        tea.md5 = QStringLiteral("line");
        cart.list = {tea};
        cache->setCartInfo(cart);
        cache->meituanVerifyGoodsSet(1, QStringLiteral("line"), AssistantSaleMeituanVerifyReqSelectedCouponInfo{});
        e.leave();
        ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == e.route; }))
            << navigator->currentRouteName().toStdString();
        EXPECT_EQ(type->state(), 0) << "the quick-pay sale goes on: the POS entry leads back to it";
        EXPECT_EQ(type->savedType(), 2);
        // Asserted, because first() must not be called on an empty list.
        ASSERT_EQ(cache->cartInfo().list.size(), 1) << "the bag was emptied without a word";
        EXPECT_EQ(cache->cartInfo().list.first().goodsName, QStringLiteral("珍珠奶茶"));
        EXPECT_FALSE(cache->meituanVerifyGoodsMap.empty()) << "the coupon stays on its line";
        test::flushDeletes();
    }
}

// The counterpart of the back glyph: on the saved cart type the button shows the list glyph, and a
// tap sets the drawer key back from member to global without leaving the page.
TEST_F(AccountMenuTest, menu_button_on_the_saved_cart_type_opens_the_side_menu_over_another_drawer) {
    signIn({});
    // The member drawer was the last one shown; the menu button brings the side menu back.
    scope.read(menuDrawerKeyRpProvider)->setState(MenuDrawerKeys::member);
    auto* body = new QWidget;
    auto* page = new KeloScaffold(body);
    auto* button = new GlobalMenuButton(body);
    button->move(10, 10);
    navigator->pushPage(page, QStringLiteral("/checkstand/menu"));
    QCoreApplication::processEvents();
    // The glyph tells which of its two jobs the button will do, so it is settled before the tap.
    ASSERT_EQ(button->glyph(), KeloIcon::viewList);
    test::tap(button);
    EXPECT_EQ(scope.read(menuDrawerKeyRpProvider)->state(), MenuDrawerKeys::global);
}

// Every tile's title fits inside the tile, clear of its edges, whole, in
// both languages: at 14 on at most two lines, smaller only as far as the
// kit allows (11) when a word is wider than the tile.
TEST_F(AccountMenuTest, every_tile_title_fits_its_tile_whole_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        // This wide set of permissions brings in the tiles with long titles, the deposit tile
        // among them.
        signIn({"CheckstandOrder.view", "CheckstandOrderBooking.view", "CheckstandOnAccount.manage",
                "CheckstandDepositTurnover.view", "CheckstandSaveLiquor.view", "CheckstandGoodsExpiryLabel.view",
                "CheckstandFinanceReport.view", "CheckstandSettings.view"},
               0);
        GlobalMenu* menu = openMenu(QStringLiteral("/checkstand/menu"));
        // Records that the deposit tile was met; without it, the check of its line break could be
        // skipped unnoticed.
        bool deposit = false;
        for (global_menu::MenuItem* tile : menu->items()) {
            const std::string name = QString(tile->entry().title + (locale == AppLocale::zh ? u" zh" : u" en")).toStdString();
            const KeloFittedLines title = tile->titleLines();
            EXPECT_FALSE(title.cut) << name;
            EXPECT_LE(title.lines.size(), 2) << name;
            EXPECT_GE(title.font.pixelSize(), 11) << name;
            // A line has to stay clear of the tile's edge on both sides, hence twice the side
            // margin.
            for (const QString& line : title.lines)
                EXPECT_LE(keloTextWidth(title.font, line), tile->width() - 2 * global_menu::MenuItem::kTitleSide)
                    << name;
            // The lines' height is added to 56: two lines of 20 pixels give 56 + 40 = 96, which
            // the tile's height must cover.
            EXPECT_LE(56 + QFontMetrics(title.font).height() * title.lines.size(), tile->height()) << name;
            // Chinese titles must keep the full 14 pixels; only the English ones may shrink
            // towards 11.
            if (locale == AppLocale::zh) {
                EXPECT_EQ(title.font.pixelSize(), 14) << name;
            }
            if (tile->entry().route == QStringLiteral("/deposit")) {
                deposit = true;
                if (locale == AppLocale::en) {
                    EXPECT_EQ(title.lines, (QStringList{QStringLiteral("Deposit"), QStringLiteral("Management")}));
                }
            }
        }
        EXPECT_TRUE(deposit);
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Shows three side menus and the two account dialogs in both languages, ten screens in all, checks
// the layout of each and saves a picture. The picture's name joins case and language, as in
// side_menu_shift_open_en.
TEST_F(AccountMenuTest, screens_of_the_side_menu_and_the_account_dialogs) {
    struct MenuCase {
        const char* name;
        bool isOpen;
        qint64 handoverState;
        QStringList permissions;
    } menus[] = {
        {"side_menu_shift_open", true, 0, {"CheckstandOrder.view", "CheckstandSettings.view"}},
        {"side_menu_no_shift_with_handover", false, 1, {"CheckstandOrder.view", "CheckstandSettings.view"}},
        // The long English titles, "Deposit Management" the longest.
        {"side_menu_long_titles", true, 0,
         {"CheckstandOrder.view", "CheckstandOnAccount.manage",
          "CheckstandDepositTurnover.view", "CheckstandSaveLiquor.view", "CheckstandGoodsExpiryLabel.view",
          "CheckstandFinanceReport.view", "CheckstandSettings.view"}},
    };
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString suffix = locale == AppLocale::zh ? QStringLiteral("_zh") : QStringLiteral("_en");
        for (const MenuCase& c : menus) {
            signIn(c.permissions, c.handoverState);
            // The shift is set both as the back-end's answer and in the state itself, so a check
            // that answers during the opening cannot overturn what the picture should show.
            answerShiftCheck(c.isOpen, QStringLiteral("2024-05-01 08:00:00"));
            setShift(c.isOpen, QStringLiteral("2024-05-01 08:00:00"));
            GlobalMenu* menu = openMenu(QStringLiteral("/checkstand/menu"));
            EXPECT_EQ(menu->width(), 360) << c.name;
            test::expectLayoutClean(navigator.get(), QString::fromLatin1(c.name));
            saveShot(QString::fromLatin1(c.name) + suffix);
        }
        signIn({}, 1);
        setShift(true, QStringLiteral("2024-05-01 08:00:00"));
        showAccountInfoDialog(navigator->currentPage());
        ASSERT_NE(top<AccountInfoDialog>(), nullptr);
        test::expectLayoutClean(navigator.get(), QStringLiteral("account dialog"));
        saveShot(u"account_dialog" + suffix);
        // Closed before the next dialog opens, so that the next picture shows a single dialog.
        KeloNavigator::pop(top<AccountInfoDialog>());
        showLogoutDialog(navigator->currentPage());
        ASSERT_NE(top<LogoutDialog>(), nullptr);
        test::expectLayoutClean(navigator.get(), QStringLiteral("sign-out dialog"));
        saveShot(u"logout_dialog" + suffix);
        KeloNavigator::pop(top<LogoutDialog>());
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

namespace {

// A download the test finishes by hand.
class HeldDownload : public AppUpdateCheck::Download {
public:
    // Both ends of the download meet in this promise: finished() hands out its future, and either
    // the test or cancel() resolves it, the latter with an error.
    Promise<Result<QString>> done;
    Future<Result<QString>> finished() override { return done.future(); }
    void cancel() override { done.resolve(Error::io(QStringLiteral("cancelled"))); }
};

}  // namespace

TEST_F(AccountMenuTest, screens_of_the_update_notice_and_the_updater) {
    auto held = std::make_shared<HeldDownload>();
    std::function<void(double)> progress;
    AppUpdateCheck* check = scope.read(appUpdateCheckProvider);
    // Held is captured by reference, so the downloader hands out whichever download the current
    // round has made. The callback is kept in a local for the test to call.
    check->setDownloader([&](const QString&, std::function<void(double)> onProgress) {
        progress = std::move(onProgress);
        return std::static_pointer_cast<AppUpdateCheck::Download>(held);
    });
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString suffix = locale == AppLocale::zh ? QStringLiteral("_zh") : QStringLiteral("_en");
        openMenu(QStringLiteral("/checkstand/menu"));
        for (bool forced : {false, true}) {
            CheckNewVersionModel offer;
            offer.currentVersion = QStringLiteral("1.8.2");
            offer.version = QStringLiteral("1.8.10");
            offer.downloadUrl = QStringLiteral("https://updates.example.invalid/kelo/KeloPOS-1.8.10.exe");
            offer.filesize = QStringLiteral("86.5MB");
            offer.forceUpdate = forced;
            showNewVersionNotice(navigator->currentPage(), offer);
            auto* notice = top<KeloNewVersionNoticeDialog>();
            ASSERT_NE(notice, nullptr);
            // A forced update must offer no button to ignore it; an optional one must have it.
            EXPECT_EQ(notice->ignoreButton() == nullptr, forced);
            test::expectLayoutClean(navigator.get(), QStringLiteral("update notice"));
            saveShot((forced ? u"update_notice_forced" : u"update_notice") + suffix);
            KeloNavigator::pop(notice);
            test::flushDeletes();
        }
        // A promise serves for one result, so each language needs a download of its own.
        held = std::make_shared<HeldDownload>();
        auto* updater = new KeloAppUpdater(QStringLiteral("1.8.10"), QStringLiteral("https://updates.example.invalid/k.exe"), false);
        KeloNavigator::showDialog(navigator->currentPage(), updater);
        test::spin(100ms);
        EXPECT_EQ(updater->stage(), KeloAppUpdater::Stage::idle);
        test::expectLayoutClean(navigator.get(), QStringLiteral("updater idle"));
        saveShot(u"updater_idle" + suffix);
        updater->startDownload();
        // Calling an empty std::function throws, so the test stops here if the downloader was
        // never asked.
        ASSERT_TRUE(progress);
        progress(0.37);
        test::spin(50ms);
        EXPECT_EQ(updater->stage(), KeloAppUpdater::Stage::downloading);
        EXPECT_EQ(updater->percentText(), "37%");
        test::expectLayoutClean(navigator.get(), QStringLiteral("updater downloading"));
        saveShot(u"updater_downloading" + suffix);
        // Installed before the download resolves, so that it is there when the finished file is to
        // be verified. It accepts whatever path it gets, so the file need not exist.
        check->setVerifier([](const QString&) { return Future<Result<void>>::ready(Result<void>()); });
        held->done.resolve(QStringLiteral("/nonexistent/KeloPOS-1.8.10.exe"));
        // Waits for the end of the downloading stage and not for the wanted one, so a failure ends
        // the wait at once and the comparison below names the stage.
        ASSERT_TRUE(test::waitFor([&] { return updater->stage() != KeloAppUpdater::Stage::downloading; }));
        test::expectLayoutClean(navigator.get(), QStringLiteral("updater downloaded"));
        EXPECT_EQ(updater->stage(), KeloAppUpdater::Stage::downloaded);
        saveShot(u"updater_downloaded" + suffix);
        KeloNavigator::pop(updater);
        test::flushDeletes();
        // The page is removed with its menu, so that the second language starts without the first
        // one's page.
        navigator->removeRouteOf(navigator->currentPage());
        test::flushDeletes();
    }
    // The downloader refers to locals of this test while the provider lives on with the process,
    // so it must be gone before the test returns.
    check->setDownloader({});
    check->setVerifier({});
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
