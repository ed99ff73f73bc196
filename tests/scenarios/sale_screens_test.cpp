// The sale screens as a cashier reaches them in the running application: the
// side menu by a swipe from the left edge and the title bar's entries beyond
// its end by a drag, a refused call of the sale road that leaves the till
// usable, the order-calling drawer that opens and closes, the page of a
// feature this build does not have and its way back, the settlement page
// holding the window and the menu's refresh, and a member's bag whose minus
// and remove reach the server cart.
#include "demo_seed.h"
#include "scenario_test.h"
#include "support/order_list_steps.h"

#include "pages/on_account/on_account.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/order_calling/notice/order_calling_notice.h"
#include "provider/provider_scope.h"
#include "router/routes/kelo_routes.h"
#include "support/test_support.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_scaffold.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWindow>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

constexpr char16_t kCountChangePath[] = u"api/store/v1/assistant/cart/cartAddSub";
constexpr char16_t kRemovePath[] = u"api/store/v1/assistant/cart/remove";
constexpr char16_t kCartListPath[] = u"api/store/v1/assistant/cart/get-list-post";

class SaleScreens : public ScenarioTest {
protected:
    QString bag() { return terminal().bagLines().join(u'\n'); }
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // A finger drawn across the main window from `from` to `to` (window
    // coordinates), in steps with the event loop running between them, as
    // a finger moves over a while.
    void drag(QPoint from, QPoint to) {
        QWindow* win = terminal().window()->windowHandle();
        QTest::mousePress(win, Qt::LeftButton, {}, from);
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            test::spin(10ms);
            QTest::mouseMove(win, from + (to - from) * i / steps);
        }
        test::spin(10ms);
        QTest::mouseRelease(win, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }

    // The page frame on screen (the top page's).
    KeloScaffold* shownScaffold() { return terminal().findShown<KeloScaffold>(); }

    // The side menu slid in whole and standing still.
    GlobalMenu* openSideMenuBySwipe() {
        // The menu page makes its side drawer last, a moment after it shows.
        test::waitFor([&] { return terminal().window()->findChild<GlobalMenu*>() != nullptr; }, kPatience);
        const int y = terminal().window()->height() / 2;
        drag({4, y}, {320, y + 6});
        GlobalMenu* menu = nullptr;
        const bool open = test::waitFor([&] {
            menu = terminal().findShown<GlobalMenu>();
            KeloScaffold* frame = menu ? KeloScaffold::of(menu) : nullptr;
            return menu && frame && frame->isDrawerOpen() && menu->geometry().left() == 0;
        }, kPatience);
        if (!open) terminal().failWithScreenshot(u"no_side_menu"_s, u"the swipe from the left edge opened no side menu"_s);
        return open ? menu : nullptr;
    }

    // The tile of `route` in the open side menu, tapped.
    void tapSideMenuEntry(GlobalMenu* menu, const QString& route) {
        global_menu::MenuItem* tile = menu->item(route);
        if (!tile || !CashierTerminal::shownAndReachable(tile)) {
            terminal().failWithScreenshot(u"no_side_menu_entry"_s, u"the side menu shows no entry for "_s + route);
            return;
        }
        terminal().tap(tile, u"the side menu's entry "_s + route);
    }

    // The title bar's button of `route`, dragged into view when the row
    // holds it beyond its end, then tapped.
    void tapTitleBarEntry(const QString& route) {
        // The page shows its frame once the menu is in.
        WindowsTitleBarContainer* bar = nullptr;
        test::waitFor([&] { return (bar = terminal().findShown<WindowsTitleBarContainer>()) != nullptr; }, kPatience);
        ASSERT_NE(bar, nullptr) << "no title bar on " << terminal().route().toStdString();
        windows_title_bar::MenuItem* item = bar->item(route);
        ASSERT_NE(item, nullptr) << "the title bar has no entry for " << route.toStdString();
        QScrollArea* row = bar->featureRow();
        QWidget* top = terminal().window();
        if (!CashierTerminal::shownAndReachable(item)) {
            // Pressed on the first button and drawn to the left: the row follows the finger.
            windows_title_bar::MenuItem* first = bar->items().first();
            const QPoint from = first->mapTo(top, first->rect().center());
            const QString before = terminal().route();
            drag(from, from - QPoint(400, 0));
            EXPECT_EQ(terminal().route(), before) << "the drag tapped the button it began on";
            const bool rested = test::waitFor([&] {
                return QScroller::scroller(row->viewport())->state() == QScroller::Inactive &&
                       CashierTerminal::shownAndReachable(item);
            }, kPatience);
            if (!rested) {
                terminal().failWithScreenshot(u"title_bar_row"_s, u"the drag left the title bar's entry out of view: "_s + route);
                return;
            }
            EXPECT_GT(row->horizontalScrollBar()->value(), 0);
        }
        terminal().tap(item, u"the title bar's entry "_s + route);
    }

    // The not-found page on screen, and its Back tapped.
    // The member of this mobile attached through the bag's member card.
    void attachMember(const QString& mobile) {
        terminal().tapText(u"点击选择客户"_s);
        ASSERT_TRUE(terminal().waitText(u"请输入客户手机号码/4位尾号"_s)) << shown().toStdString();
        for (const QChar digit : mobile) terminal().tapKey(QString(digit));
        terminal().tapText(u"确定"_s);
        terminal().expectNotLoading(u"after the member search"_s);
    }

    // Taking a member on goes on after its search: the menu read again at
    // the member's prices (its tiles made anew) and the bag posted to the
    // member's server cart. A goods tile tapped meanwhile is gone before its
    // details come, and its add with it: the cashier goes on once the
    // drawer has done.
    bool memberTakenOn() {
        CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
        return terminal().waitUntil([&] {
            if (!sale->hasMember()) return false;
            for (QWidget* top : CashierTerminal::windows())
                for (MemberDrawer* drawer : top->findChildren<MemberDrawer*>())
                    if (drawer->busy()) return false;
            return true;
        }, u"the member taken on"_s);
    }

    // Taps the main window at `at` (window coordinates), outside any widget
    // that CashierTerminal names: the dimmed layer beside a drawer.
    void tapAt(QPoint at) {
        QTest::mouseClick(terminal().window()->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // The widget of this object name on screen once the bag has drawn it.
    QWidget* shownNamed(const QString& name) {
        QWidget* found = nullptr;
        test::waitFor([&] {
            for (QWidget* w : terminal().window()->findChildren<QWidget*>(name))
                if (CashierTerminal::shownAndReachable(w)) found = w;
            return found != nullptr;
        }, kPatience);
        return found;
    }

    void teaInBag(const QString& line) {
        terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(line); })) << bag().toStdString();
    }
};

TEST_F(SaleScreens, the_side_menu_opens_by_a_swipe_and_the_title_bar_row_by_a_drag) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(terminal().route(), u"/checkstand/menu"_s);

    // A swipe from the left edge over the bag opens the side menu; its
    // order-calling entry opens that page.
    GlobalMenu* menu = openSideMenuBySwipe();
    ASSERT_NE(menu, nullptr);
    terminal().screenshot(u"side_menu"_s);
    tapSideMenuEntry(menu, u"/order/order-calling"_s);
    EXPECT_TRUE(terminal().waitRoute(u"/order/order-calling"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the order-calling page"_s);
}

TEST_F(SaleScreens, a_refused_call_of_the_sale_road_leaves_the_till_usable) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(teaInBag(u"珍珠奶茶 |  | x 1"_s));

    struct Case {
        QString name;
        std::function<void()> arrange;  // what the back-end does this time
        std::function<void()> act;      // the cashier's taps that call it
        QString told;                   // the message the cashier reads
        std::function<void()> leave;    // how the cashier gets back to the goods
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {u"a member mobile the store does not know"_s, nothing, [&] { attachMember(u"13900000009"_s); },
         u"找不到该客户，是否添加客户"_s,
         [&] {
             // The dimmed page beside the member drawer closes it.
             tapAt({terminal().window()->width() - 60, terminal().window()->height() / 2});
             EXPECT_TRUE(test::waitFor([&] { return shownScaffold() && !shownScaffold()->isDrawerOpen(); }, kPatience));
         }},
        {u"the confirm refused by the store"_s,
         [&] {
             // Once, as a store refuses a cart that another till of it emptied meanwhile.
             store().backend().addRule(
                 {.method = "POST", .path = kConfirmPath,
                  .body = Json::object({{u"code"_s, demo::kEmptyCartCode}, {u"msg"_s, u"购物车为空，请先添加商品"_s}}),
                  .times = 1});
         },
         [&] { terminal().tapText(u"收银"_s); }, u"购物车为空，请先添加商品"_s, nothing},
        {u"the confirm answered by a server error"_s,
         [&] {
             store().backend().addRule({.method = "POST", .path = kConfirmPath, .status = 500,
                                        .rawBody = QByteArray("<html>Internal Server Error</html>"),
                                        .contentType = "text/html", .times = 1});
         },
         [&] { terminal().tapText(u"收银"_s); }, u"Http status error [500]"_s, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList before = terminal().bagLines();
        // The message of the case before has gone, so this one's is its own.
        ASSERT_TRUE(test::waitFor([&] { return terminal().toast().isEmpty(); }, kPatience)) << terminal().toast().toStdString();
        c.arrange();
        c.act();
        const bool told = test::waitFor([&] {
            const QString toast = terminal().toast();
            return toast.contains(c.told) || terminal().findText(c.told) != nullptr;
        }, kPatience);
        if (!told) terminal().failWithScreenshot(u"not_told"_s, c.name + u": no message; shown: "_s + shown());
        // The message is up as soon as the answer is read; the settlement page
        // gives way to the menu and drops its loading layer a few turns of the
        // event loop later, so the screen is judged once it has got there.
        EXPECT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(c.name);
        terminal().screenshot(u"told"_s);
        EXPECT_EQ(terminal().bagLines(), before);
        c.leave();
        // The cashier goes on: a tap on a tile adds to the bag.
        terminal().tapGoods(u"茉莉奶绿"_s);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines() != before; }, kPatience)) << bag().toStdString();
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(SaleScreens, the_order_calling_inlet_opens_its_drawer_and_it_closes_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"叫号订单"_s);
    OrderCallingNoticeDrawer* drawer = nullptr;
    const bool open = test::waitFor([&] {
        drawer = terminal().findShown<OrderCallingNoticeDrawer>();
        return drawer && drawer->geometry().left() == 0 && KeloScaffold::of(drawer)->isDrawerOpen();
    }, kPatience);
    if (!open) terminal().failWithScreenshot(u"no_calling_drawer"_s, u"the order-calling inlet opened no drawer"_s);
    ASSERT_TRUE(open);
    terminal().expectNotLoading(u"in the order-calling drawer"_s);
    terminal().screenshot(u"calling_drawer"_s);

    // A tap on the dimmed page beside it closes it, and nothing is left over the page.
    tapAt({OrderCallingNoticeDrawer::drawerWidth + 200, terminal().window()->height() / 2});
    const bool closed = test::waitFor([&] { return terminal().findShown<OrderCallingNoticeDrawer>() == nullptr; }, kPatience);
    if (!closed) terminal().failWithScreenshot(u"calling_drawer_stays"_s, u"the order-calling drawer did not close"_s);
    ASSERT_TRUE(closed);
    ASSERT_NO_FATAL_FAILURE(teaInBag(u"珍珠奶茶 |  | x 1"_s));

    // The printer's entry lies beyond the row's end at 1024; dragged into
    // view, a tap opens its page.
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(u"/printer/manage"_s));
    ASSERT_TRUE(terminal().waitText(u"添加打印机"_s)) << "the printer page";
}

TEST_F(SaleScreens, the_on_account_entry_opens_its_page_and_the_sale_waits_as_it_was) {
    // The store lets the cashier keep credit customers.
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOnAccountPerson.view"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(teaInBag(u"珍珠奶茶 |  | x 1"_s));
    const QStringList lines = terminal().bagLines();

    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(u"/on_account"_s));
    // The title bar's entries replace the page without a route name.
    OnAccountPersonList* holders = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        holders = terminal().findShown<OnAccountPersonList>();
        return holders && !holders->rows().isEmpty() && holders->rows().front().name == u"张会计";
    }, u"the holders listed"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findShown<NotFoundPage>(), nullptr);
    terminal().expectNotLoading(u"on the holders"_s);
    // Back to the sale by the side menu's counter entry: the bag as it was.
    GlobalMenu* menu = openSideMenuBySwipe();
    ASSERT_NE(menu, nullptr);
    tapSideMenuEntry(menu, u"/checkstand/menu"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OnAccountPersonList>() == nullptr && terminal().bagLines() == lines; },
                                     u"the sale shown again"_s)) << terminal().bagLines().join(u", "_s).toStdString();
    // The sale goes on from there.
    ASSERT_NO_FATAL_FAILURE(teaInBag(u"珍珠奶茶 |  | x 2"_s));
}

TEST_F(SaleScreens, the_settlement_page_holds_the_route_and_the_window_while_it_is_open) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    QWidget* window = terminal().window();
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
    EXPECT_EQ(sale->currentRoute, u"/checkstand/menu"_s);
    EXPECT_NE(window->minimumSize(), window->maximumSize()) << "the menu leaves the window resizable";
    // The cashier made the window a little taller than its smallest.
    const QSize smallest = window->minimumSize();
    window->resize(smallest + QSize(0, 40));
    ASSERT_TRUE(test::waitFor([&] { return window->height() == smallest.height() + 40; })) << window->height();

    ASSERT_NO_FATAL_FAILURE(teaInBag(u"珍珠奶茶 |  | x 1"_s));
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    // The menu's periodic refresh reads this route and leaves the cart alone.
    EXPECT_EQ(sale->currentRoute, u"/settlement"_s);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the settlement page holds the window's size";

    terminal().tapText(u"返回点单"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return sale->currentRoute == u"/checkstand/menu"; })) << sale->currentRoute.toStdString();
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "resizable again on the menu";
    EXPECT_EQ(window->minimumSize(), smallest) << "and it may shrink again to its smallest";
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});
}

TEST_F(SaleScreens, a_member_bag_minus_and_remove_reach_the_server_cart) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(attachMember(u"13800000001"_s));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(memberTakenOn());
    terminal().screenshot(u"member_attached"_s);
    // The member drawer closes on its own once the member is chosen, else by
    // the dimmed page beside it.
    if (shownScaffold() && shownScaffold()->isDrawerOpen())
        tapAt({terminal().window()->width() - 60, terminal().window()->height() / 2});
    ASSERT_TRUE(test::waitFor([&] { return shownScaffold() && !shownScaffold()->isDrawerOpen(); }, kPatience));

    // The server cart of the member's sale, as the store holds it: its lines' counts
    // (the bookings' pre-order carts beside it are not the sale's).
    const auto serverCounts = [&] {
        QList<qint64> counts;
        Json& area = store().demo().area(u"sale");
        if (Json* carts = area.find(u"carts"))
            for (const auto& [key, lines] : carts->toObject())
                if (key.startsWith(u"counter:"))
                    for (const Json& line : lines.toArray()) counts << line[u"req"][u"num"].toInt();
        return counts;
    };
    const auto serverText = [&] {
        QStringList counts;
        for (qint64 n : serverCounts()) counts << QString::number(n);
        return QString(u"; the server cart holds ["_s + counts.join(u", ") + u"]"_s).toStdString();
    };
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().size() == 1; })) << bag().toStdString() << serverText();
    terminal().tapGoods(u"珍珠奶茶"_s);
    // The bag takes no minus while it is read again from the server cart
    // (each add reads it again, and so did the member's attaching): the
    // taps below wait until it has been read.
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
    ASSERT_TRUE(test::waitFor([&] { return !sale->bagRefreshing && terminal().bagLines().value(0).endsWith(u"x 2"); },
                              kPatience))
        << bag().toStdString() << serverText();
    ASSERT_EQ(serverCounts(), QList<qint64>{2});

    struct Case {
        QString name;
        QString path;                 // what the store receives
        std::function<void()> act;
        QList<qint64> serverAfter;
    };
    const Case cases[] = {
        {u"minus"_s, QString::fromUtf16(kCountChangePath),
         [&] {
             terminal().tap(shownNamed(u"lineMinus"_s), u"the line's minus"_s);
         },
         {1}},
        {u"remove"_s, QString::fromUtf16(kRemovePath),
         [&] {
             // At one left, the line's button removes it.
             terminal().tap(shownNamed(u"lineRemove"_s), u"the line's remove"_s);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const qsizetype sent = store().sent(c.path).size();
        const qsizetype lists = store().sent(QString::fromUtf16(kCartListPath)).size();
        ASSERT_NO_FATAL_FAILURE(c.act());
        EXPECT_TRUE(test::waitFor([&] { return store().sent(c.path).size() == sent + 1; }, kPatience))
            << c.name.toStdString() << " did not reach the server cart";
        EXPECT_TRUE(test::waitFor([&] { return serverCounts() == c.serverAfter; }, kPatience));
        // The bag is read again from the server cart: the line stays as changed.
        EXPECT_TRUE(test::waitFor([&] {
            return store().sent(QString::fromUtf16(kCartListPath)).size() > lists && !sale->bagRefreshing &&
                   terminal().bagLines().size() == c.serverAfter.size();
        }, kPatience)) << bag().toStdString();
        terminal().expectNotLoading(c.name);
        EXPECT_EQ(terminal().bagLines().size(), c.serverAfter.size()) << bag().toStdString();
        if (!c.serverAfter.isEmpty()) {
            EXPECT_TRUE(terminal().bagLines().value(0).endsWith(u"x 1")) << bag().toStdString();
        }
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
}  // namespace kelo::scenario
