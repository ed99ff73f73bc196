// A table served from two terminals: the server cart of a table is the
// table's, and another terminal's dishes wait in it beside this terminal's
// (the same dish of both in one line). This terminal's sends and checkout
// take out of it only what it put there: another terminal's dishes, added
// over HTTP as that terminal adds them, are never emptied away. A send the store refuses, or one whose connection drops,
// leaves the other terminal's dish and this terminal's bag as they were, and
// the cashier is told; a send the store took but whose answer was lost,
// its batch holding the other terminal's dishes too, is no proof of this
// send (another terminal's send of the table's cart makes the same batch):
// the cashier is told, and the table's cart went to the kitchen once, this
// terminal's dish not twice.
// The table's Checkout later leaves a dish the other terminal added meanwhile
// in the table's cart, so do the menu's Back and the settlement's Back to the
// table, and the bill is the order's as the store keeps it.
// A booking's pre-order for a table served meanwhile goes into the booking's own cart and leaves
// the served table's cart as it was; so do Quick Pay and the side menu's way off
// the panel while a table is still the one in service.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"

#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "support/side_menu_steps.h"
#include "support/test_support.h"
#include "widgets/business/feature_entries.h"

#include <algorithm>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kSharedCartAdd = u"api/store/v1/assistant/cart/add"_s;
const QString kSharedCartEmpty = u"api/store/v1/assistant/cart/empty-cart"_s;
const QString kSharedCartRemove = u"api/store/v1/assistant/cart/remove"_s;
const QString kSharedCartMinus = u"api/store/v1/assistant/cart/cartAddSub"_s;
const QString kSharedDeskOrderAdd = u"api/store/v1/assistant/order/add-desk-order"_s;
// V01 and tonight's booking of it, with a pre-order of its own cart.
constexpr qint64 kBookedRoomServed = 201;
constexpr qint64 kTonightsBookingOfV01 = 1;

class TableSharedCart : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    void anotherTerminalAdds(qint64 goodsId, qint64 specId, double price) {
        anotherTerminalAddsDish(store(), kHallTable, goodsId, specId, price);
    }
    QStringList tableCartAtStore() { return tableCartAtTheStore(store(), kHallTable); }
    // The dishes of the table's order at the store, sorted.
    QStringList tableOrderAtStore() {
        QStringList dishes;
        Json* desk = store().demo().findDesk ? store().demo().findDesk(kHallTable) : nullptr;
        if (!desk) return dishes;
        for (const Json& batch : (*desk)[u"order"][u"addGoodsOrder"].toArray())
            for (const Json& dish : batch[u"addGoods"].toArray())
                dishes << dish[u"goodsName"].toString() + u" x "_s + QString::number(dish[u"num"].toInt());
        dishes.sort();
        return dishes;
    }
    // The emptyings of a table's whole cart the store heard.
    qsizetype tableCartEmptied(qint64 deskId = kHallTable) {
        qsizetype n = 0;
        for (const auto& r : store().sent(kSharedCartEmpty))
            if (bodyOf(r)[u"deskId"].toInt() == deskId) ++n;
        return n;
    }
    // The cart calls the store heard, in order, with their bodies (for failure messages).
    QString cartCalls() {
        QString out;
        for (const auto& r : store().backend().requests())
            if (r.path.contains(u"/cart/"_s) || r.path.contains(u"desk-order"_s))
                out += u"\n"_s + r.path.section(u'/', -1) + u' ' + QString::fromUtf8(r.body.left(300)) +
                       u" [" + QString::fromUtf8(r.header("X-Device").value_or(QByteArray())) + u']';
        return out;
    }
    Json tableAtStore() { return tableAtTheStore(store(), kHallTable); }
    // Table `title` opened from the panel, its menu left by Back and its
    // screen for the panel: the table stays the terminal's table in service.
    void serveAndLeaveForThePanel(const QString& title) {
        OpenDeskDialog* open = openDialogOfTable(terminal(), title);
        ASSERT_TRUE(open) << shown().toStdString();
        terminal().tap(open->confirmButton(), u"the dialog's Open"_s);
        ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the menu serving "_s + title);
        DeskNoInfo* header = waitShownOf<DeskNoInfo>(terminal(), u"the menu's table header"_s);
        ASSERT_TRUE(header);
        terminal().tap(header->backButton(), u"the menu's Back"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().route() != kMenu; }, u"the menu left"_s));
        if (terminal().route() == kDeskDetail) {
            terminal().expectNotLoading(u"on the table's screen"_s);
            terminal().tapText(t().desk.detail.header.back);
        }
        ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"back on the panel"_s);
    }
    // Signed in at the tables, A01 served from the panel and left for it,
    // and the other terminal's two dishes in A01's cart.
    void servedTableWithTheOtherTerminalsDishes() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
        terminal().expectNotLoading(u"on the desk panel"_s);
        ASSERT_NO_FATAL_FAILURE(serveAndLeaveForThePanel(u"A01"_s));
        ASSERT_NO_FATAL_FAILURE(anotherTerminalAdds(1, 10, 12));
        ASSERT_NO_FATAL_FAILURE(anotherTerminalAdds(2, 20, 13));
        ASSERT_EQ(tableCartAtStore(), (QStringList{u"珍珠奶茶 x 1"_s, u"茉莉奶绿 x 1"_s}));
    }
    // A visible widget of the table's screen named `name`.
    QWidget* onTheTablesScreen(const QString& name) {
        DeskDetailPage* page = terminal().findShown<DeskDetailPage>();
        if (!page) return nullptr;
        for (QWidget* w : page->findChildren<QWidget*>(name))
            if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
};

TEST_F(TableSharedCart, sends_and_the_checkout_take_only_this_terminals_lines_out_of_the_tables_cart) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    terminal().expectNotLoading(u"on the desk panel"_s);

    // A01 opened for two: the menu serving it.
    OpenDeskDialog* open = openDialogOfTable(terminal(), u"A01"_s);
    ASSERT_TRUE(open) << shown().toStdString();
    terminal().tap(open->plusButton(), u"the party size's plus"_s);
    terminal().tap(open->confirmButton(), u"the dialog's Open"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu serving A01"_s);

    // The other terminal puts a pearl milk tea and a jasmine milk green into A01's cart.
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAdds(1, 10, 12));
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAdds(2, 20, 13));
    const QStringList theirs{u"珍珠奶茶 x 1"_s, u"茉莉奶绿 x 1"_s};
    ASSERT_EQ(tableCartAtStore(), theirs);

    // This terminal's pearl milk tea, sent while the store is busy: refused.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines() == QStringList{u"珍珠奶茶 |  | x 1"_s}; },
                                     u"the tea in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    injectFault(store(), "POST", kSharedDeskOrderAdd, StoreFault::refusal);
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal told"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"after the refused send"_s);
    ASSERT_EQ(store().sent(kSharedDeskOrderAdd).size(), 1);
    EXPECT_EQ(terminal().route(), kMenu) << "the menu stays for another try";
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s}) << "the bag keeps the tea";
    // Its tea went into the line of the other terminal's (the same dish at
    // the same table); the terminal takes its own unit back off it, the other
    // terminal's tea and jasmine stay, and nothing went to the kitchen.
    ASSERT_TRUE(terminal().waitUntil([&] { return tableCartAtStore() == theirs; },
                                     u"the table's cart back to the other terminal's dishes"_s))
        << tableCartAtStore().join(u", ").toStdString() << cartCalls().toStdString();
    EXPECT_TRUE(store().sent(kSharedCartEmpty).isEmpty()) << "the table's cart was emptied whole";
    EXPECT_TRUE(tableOrderAtStore().isEmpty());

    // Sent again, and the connection drops before the store hears it: the
    // cashier is told, the bag and the table's cart are as before.
    injectFault(store(), "POST", kSharedDeskOrderAdd, StoreFault::dropped);
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kSharedDeskOrderAdd).size() == 2; }, u"the second send"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost send told"_s));
    terminal().expectNotLoading(u"after the lost send"_s);
    EXPECT_EQ(terminal().route(), kMenu);
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});
    ASSERT_TRUE(terminal().waitUntil([&] { return tableCartAtStore() == theirs; },
                                     u"the table's cart without this terminal's tea again"_s))
        << tableCartAtStore().join(u", ").toStdString() << cartCalls().toStdString();
    EXPECT_TRUE(tableOrderAtStore().isEmpty());

    // Sent a third time: the store takes the table's cart to the kitchen,
    // and its answer is lost. The batch holds the other terminal's dishes
    // beside this terminal's tea, as the other terminal's send of the
    // table's cart would have made it: no proof of this send. The cashier is
    // told and nothing goes again; the tea is in the kitchen once, and the
    // cashier goes back to the table's screen.
    injectFault(store(), "POST", kSharedDeskOrderAdd, StoreFault::dropped, {.storeActs = true});
    terminal().tapText(u"下单"_s);
    const QString others = t().desk.detail.feedback.addFoundOthers;
    ASSERT_TRUE(terminal().waitText(others)) << shown().toStdString() << cartCalls().toStdString();
    terminal().closeDialog(others, u"确定"_s);
    terminal().expectNotLoading(u"after the lost send"_s);
    EXPECT_EQ(terminal().route(), kMenu) << "another terminal's send taken as this one";
    ASSERT_EQ(store().sent(kSharedDeskOrderAdd).size(), 3);
    EXPECT_EQ(tableOrderAtStore(), (QStringList{u"珍珠奶茶 x 2"_s, u"茉莉奶绿 x 1"_s}));
    EXPECT_TRUE(tableCartAtStore().isEmpty()) << tableCartAtStore().join(u", ").toStdString();
    DeskDetailRepository* held = terminal().scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal().waitUntil([&] { return !held->deskOrderAdding; }, u"the send's hold over"_s));
    DeskNoInfo* header = waitShownOf<DeskNoInfo>(terminal(), u"the menu's table header"_s);
    ASSERT_TRUE(header);
    terminal().tap(header->backButton(), u"the menu's Back"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on A01's screen"_s);
    EXPECT_EQ(store().sent(kSharedDeskOrderAdd).size(), 3) << "the tea sent again";
    EXPECT_TRUE(tableCartAtStore().isEmpty()) << tableCartAtStore().join(u", ").toStdString();
    EXPECT_TRUE(store().sent(kSharedCartEmpty).isEmpty());
    // The table's screen shows the order as the store keeps it: the two teas
    // and the jasmine, and its amount (2 x 12 + 13 and the 5 of the fee per order).
    DeskDetailRepository* detail = terminal().scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal().waitUntil([&] {
        return !detail->isLoading() && detail->state().deskInfo.id == kHallTable && detail->state().state == 2;
    }, u"A01's order"_s));
    // The page lays its dishes out a turn after the order is read.
    QStringList dishes;
    const bool listed = terminal().waitUntil([&] {
        dishes.clear();
        for (QLabel* l : terminal().findShown<DeskDetailPage>()->findChildren<QLabel*>(u"deskDishName"_s)) dishes << l->text();
        dishes.sort();
        return dishes == QStringList{u"珍珠奶茶"_s, u"茉莉奶绿"_s};
    }, u"A01's dishes"_s);
    EXPECT_TRUE(listed) << dishes.join(u", ").toStdString();
    EXPECT_DOUBLE_EQ(detail->state().payPrice, tableAtStore()[u"order"][u"payPrice"].toReal());
    EXPECT_DOUBLE_EQ(tableAtStore()[u"price"].toReal(), 42.0);

    // Meanwhile the other terminal adds another cup for the table, and this
    // terminal bills and checks the table out: that cup stays in the table's
    // cart, and the bill is the order's.
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAdds(2, 20, 13));
    ASSERT_EQ(tableCartAtStore(), QStringList{u"茉莉奶绿 x 1"_s});
    QWidget* bill = nullptr;
    // Bill is refused while the table's order loads: tapped once it has.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return (bill = onTheTablesScreen(u"deskBill"_s)) != nullptr &&
                   !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading();
        },
        u"Bill"_s));
    terminal().tap(bill, u"Bill"_s);
    QWidget* checkout = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (checkout = onTheTablesScreen(u"deskCheckout"_s)) != nullptr; },
                                     u"Checkout"_s))
        << shown().toStdString();
    terminal().tap(checkout, u"Checkout"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    test::spin(std::chrono::milliseconds(300));
    EXPECT_EQ(tableCartAtStore(), QStringList{u"茉莉奶绿 x 1"_s}) << "the other terminal's cup was emptied away";
    EXPECT_TRUE(store().sent(kSharedCartEmpty).isEmpty()) << cartCalls().toStdString();
    // Back to the table from the settlement page: the cup stays there too;
    // Checkout again (a tap within its double-tap guard does nothing).
    terminal().tapText(u"返回点单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"back on A01's screen from the settlement"_s);
    EXPECT_EQ(tableCartAtStore(), QStringList{u"茉莉奶绿 x 1"_s}) << "the other terminal's cup was emptied away";
    EXPECT_TRUE(store().sent(kSharedCartEmpty).isEmpty()) << cartCalls().toStdString();
    for (int tries = 0; tries < 6 && terminal().route() != u"/settlement"_s; ++tries) {
        ASSERT_TRUE(terminal().waitUntil([&] { return (checkout = onTheTablesScreen(u"deskCheckout"_s)) != nullptr; },
                                         u"Checkout again"_s))
            << shown().toStdString();
        terminal().tap(checkout, u"Checkout again"_s);
        terminal().waitRoute(u"/settlement"_s, std::chrono::milliseconds(1000));
    }
    ASSERT_EQ(terminal().route(), u"/settlement"_s) << shown().toStdString();
    terminal().expectNotLoading(u"on the settlement page again"_s);
    EXPECT_EQ(tableCartAtStore(), QStringList{u"茉莉奶绿 x 1"_s}) << "the other terminal's cup was emptied away";
    EXPECT_EQ(store().sent(kSharedCartMinus).size(), 2) << "only the failed sends' own tea was taken off";
    EXPECT_TRUE(store().sent(kSharedCartRemove).isEmpty());
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/order/submit"_s).isEmpty(); },
                                     u"the table's order paid"_s));
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"back on A01's screen"_s);
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit"_s);
    ASSERT_EQ(submits.size(), 1);
    EXPECT_EQ(bodyOf(submits.last())[u"deskId"].toInt(), kHallTable);
    const QList<Json*> orders = store().demo().allOrders();
    ASSERT_FALSE(orders.isEmpty());
    EXPECT_DOUBLE_EQ((*orders.front())[u"payPrice"].toReal(), 42.0) << Json::write(*orders.front()).toStdString();
    EXPECT_EQ(tableCartAtStore(), QStringList{u"茉莉奶绿 x 1"_s}) << "the other terminal's cup waits for its terminal" << cartCalls().toStdString();
    terminal().expectSettled(u"at the end"_s);
}

// V01 served for walk-ins, the other terminal's two cups in its cart, and
// tonight's booking of V01 pre-ordered meanwhile: a tea sent into the
// booking's cart, the pre-order's menu closes, and V01's cart keeps the
// other terminal's cups.
TEST_F(TableSharedCart, a_pre_order_for_a_table_served_meanwhile_leaves_the_tables_cart_to_the_other_terminal) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    terminal().expectNotLoading(u"on the desk panel"_s);
    ASSERT_NO_FATAL_FAILURE(serveAndLeaveForThePanel(u"V01"_s));
    anotherTerminalAddsDish(store(), kBookedRoomServed, 1, 10, 12);
    anotherTerminalAddsDish(store(), kBookedRoomServed, 2, 20, 13);
    const QStringList theirs{u"珍珠奶茶 x 1"_s, u"茉莉奶绿 x 1"_s};
    ASSERT_EQ(tableCartAtTheStore(store(), kBookedRoomServed), theirs);

    // Tonight's booking of V01: its pre-order.
    QWidget* reserve = waitNamedIn(terminal(), terminal().window(), u"deskReserveEntry"_s);
    ASSERT_NE(reserve, nullptr);
    terminal().tap(reserve, u"the panel's Reserve"_s);
    ReserveDeskLs* page = waitShownOf<ReserveDeskLs>(terminal(), u"the bookings page"_s);
    ASSERT_NE(page, nullptr);
    terminal().expectNotLoading(u"on the bookings page"_s);
    QWidget* card = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        card = page->cardOf(kTonightsBookingOfV01);
        return card && CashierTerminal::shownAndReachable(card);
    }, u"tonight's booking"_s)) << shown().toStdString();
    terminal().tap(card, u"tonight's booking"_s);
    QWidget* preorder = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        return page->scope()->read(reserveDeskDetailRpProvider)->orderId == kTonightsBookingOfV01 &&
               (preorder = page->findChild<QWidget*>(u"reservePreorder"_s)) != nullptr &&
               CashierTerminal::shownAndReachable(preorder);
    }, u"the booking's pre-order"_s)) << shown().toStdString();
    terminal().tap(preorder, u"the booking's pre-order"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the pre-order's menu"_s);
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
    ASSERT_TRUE(sale->deskInService.isPreOrder.value_or(false));
    ASSERT_EQ(sale->deskInService.id, kBookedRoomServed);
    ASSERT_TRUE(terminal().waitUntil([&] { return !sale->cartGoodsEmptying && !sale->bagRefreshing; }, u"the pre-order's bag"_s));
    const qsizetype batches = store().sent(u"api/store/v1/assistant/cart/batch-add"_s).size();
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        const QStringList lines = terminal().bagLines();
        return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"茉莉奶绿"_s); });
    }, u"the jasmine in the bag"_s)) << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().route() != kMenu; }, u"the pre-order's menu closed"_s))
        << shown().toStdString() << cartCalls().toStdString();
    const auto pushed = store().sent(u"api/store/v1/assistant/cart/batch-add"_s);
    ASSERT_EQ(pushed.size(), batches + 1);
    EXPECT_EQ(bodyOf(pushed.last())[u"goodsList"].at(0)[u"preOrderCartId"].toString(), u"pre-1"_s);
    test::spin(std::chrono::milliseconds(200));
    ASSERT_TRUE(terminal().waitUntil([&] { return !sale->cartGoodsEmptying; }, u"the pre-order's emptying over"_s));
    EXPECT_EQ(tableCartAtTheStore(store(), kBookedRoomServed), theirs)
        << "the other terminal's cups emptied away" << cartCalls().toStdString();
    EXPECT_EQ(tableCartEmptied(kBookedRoomServed), 0) << cartCalls().toStdString();
    terminal().expectNotLoading(u"after the pre-order"_s);
    terminal().expectSettled(u"at the end"_s);
}

// Clearing a table ends its service: its cart goes whole, the other
// terminal's dishes too, for they were for the party that left; the next
// party's order starts from nothing.
TEST_F(TableSharedCart, clearing_the_table_empties_its_whole_cart_the_other_terminals_dishes_too) {
    ASSERT_NO_FATAL_FAILURE(servedTableWithTheOtherTerminalsDishes());

    // The open table's screen, its Clear confirmed.
    DeskItem* a01 = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (a01 = shownDeskTile(u"A01"_s)) != nullptr; }, u"A01's tile"_s));
    terminal().tap(a01, u"A01's tile"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on A01's screen"_s);
    // Clear is under the table's operations while nothing is ordered.
    terminal().tapText(t().desk.detail.header.operationMenu.title);
    ASSERT_TRUE(terminal().waitText(t().desk.detail.header.operationMenu.clearDesk)) << shown().toStdString();
    terminal().tapText(t().desk.detail.header.operationMenu.clearDesk);
    ASSERT_TRUE(terminal().waitText(u"确定"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return tableCartAtStore().isEmpty(); }, u"A01's cart emptied"_s))
        << tableCartAtStore().join(u", ").toStdString() << cartCalls().toStdString();
    EXPECT_EQ(tableCartEmptied(), 1) << cartCalls().toStdString();
    terminal().expectSettled(u"on the desk panel"_s);
}

// A01 still the table in service on the panel (its screen opened from its
// tile and left by Back), the other terminal's dishes in its cart: leaving
// the panel by the side menu, or for Quick Pay's counter sale, empties this
// terminal's cart and leaves A01's cart whole for the party.
TEST_F(TableSharedCart, quick_pay_and_leaving_the_panel_leave_the_served_tables_cart_as_it_is) {
    ASSERT_NO_FATAL_FAILURE(servedTableWithTheOtherTerminalsDishes());
    const QStringList waiting{u"珍珠奶茶 x 1"_s, u"茉莉奶绿 x 1"_s};
    auto served = [this] { return terminal().scope()->read(deskInServiceProvider)->state().id; };
    auto sale = [this] { return terminal().scope()->read(checkStandNotifierRiver); };

    struct Case {
        const char* name;
        std::function<void()> leave;
        QString lands;  // the route the panel gives way to
    };
    const QList<Case> cases{
        {"the side menu's orders", [this] { tapSideMenuEntry(terminal(), kOrderListRoute); }, kOrderListRoute},
        {"Quick Pay", [this] { terminal().tapText(t().desk.panel.quickCheckout); }, kMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (terminal().route() != kDeskPanel) {
            ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kDeskPanelRoute));
            ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
        }
        // A01's screen opened from its tile and left by Back.
        DeskItem* a01 = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (a01 = shownDeskTile(u"A01"_s)) != nullptr; }, u"A01's tile"_s));
        terminal().tap(a01, u"A01's tile"_s);
        ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on A01's screen"_s);
        terminal().tapText(t().desk.detail.header.back);
        ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"back on the panel"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return served() == kHallTable && !sale()->cartGoodsEmptying; },
                                         u"A01 the table in service"_s))
            << served();
        const qsizetype before = store().sent(kSharedCartEmpty).size();
        c.leave();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(terminal().waitRoute(c.lands)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitUntil([&] { return served() == 0 && !sale()->cartGoodsEmptying; },
                                         u"no table in service, the cart emptied"_s))
            << served();
        terminal().expectNotLoading(u"off the panel"_s);
        EXPECT_EQ(tableCartAtStore(), waiting) << cartCalls().toStdString();
        EXPECT_EQ(tableCartEmptied(), 0) << cartCalls().toStdString();
        for (const auto& r : store().sent(kSharedCartEmpty).mid(before))
            EXPECT_FALSE(bodyOf(r).find(u"deskId")) << "a table's cart emptied: " << r.body.toStdString();
        EXPECT_TRUE(sale()->menuDatabase->cartInfo().list.isEmpty()) << "this terminal's cart";
    }
    terminal().expectSettled(u"off the panel"_s);
}

}  // namespace
}  // namespace kelo::scenario
