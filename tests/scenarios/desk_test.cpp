// Desk mode, as a restaurant's terminal runs it: the store's terminal saved
// in desk mode opens the desk panel after the sign-in; a free table is opened
// from its tile with the party size, the menu serving it shows when the table
// was opened, the goods sync asks for that table's goods, and the dishes sent
// to the table reach the store, whose tile then shows the table in use. A
// table cleared at another terminal is told on the menu serving it (and only
// there), whose notice leads back to the panel.
//
// The dishes sent return to the table's screen, from where Back leads to
// the panel. A flood of pushes about the served table while the cashier
// types into the menu's goods search loses no key. A table opened and left
// from its menu with nothing ordered stays open, nothing refused on the way,
// and the next table opens the same way, in Chinese and in English; back on
// a table's screen from its menu, dishes sent at another terminal are told.
// The side menu slides in over the panel from its left edge, as on the menu,
// in Chinese and in English, and its entries lead on.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"

#include "i18n/translations.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/checkstand/menu/components/search/goods_search_input.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_console/desk_panel.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "provider/app_wide/settle_cart_type.h"
#include "router/routes/kelo_routes.h"
#include "settings_steps.h"
#include "side_menu_steps.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_field.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Free tables of the demo store: A01 in the hall (4 seats), V01 a private room.
constexpr qint64 kRoomTable = 201;

class DeskMode : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The panel's tile of the table `title`, as shown.
    DeskItem* tile(const QString& title) {
        DeskItem* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (DeskItem* item : top->findChildren<DeskItem*>())
                if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
        return found;
    }
    // The state of the table as its tile on the panel holds it (-1 when not shown).
    qint64 tileState(const QString& title) {
        DeskItem* item = tile(title);
        return item ? item->desk()->state : -1;
    }

    // The store's own record of the table.
    Json storeDesk(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }

    // Another terminal of the store clears the table.
    void clearedElsewhere(qint64 id) {
        fixture::RecordedRequest clear;
        clear.method = "POST";
        clear.path = u"/api/store/v1/assistant/desk/order-clear"_s;
        clear.headers = {{"Content-Type", "application/json"}};
        clear.body = Json::write(Json::object({{u"deskId"_s, id}, {u"remark"_s, u"另一台收银机清台"_s}}));
        auto answer = store().demo().respond(clear);
        ASSERT_TRUE(answer.has_value());
    }

    // The store runs this terminal in desk mode (its saved cart type): the
    // sign-in leads to the panel.
    void startInDeskMode() {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences());
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    }

    // Taps the free table's tile, takes `guests` in the open dialog and
    // opens it: the menu serving the table comes up.
    // `settle` false taps on at once: the menu is there but the table's
    // order may still be on its way.
    void openTable(const QString& title, int guests, bool settle = true) {
        OpenDeskDialog* dialog = openDialogOfTable(terminal(), title);
        ASSERT_TRUE(dialog) << shown().toStdString();
        EXPECT_EQ(dialog->num(), 1);
        for (int i = 1; i < guests; ++i) terminal().tap(dialog->plusButton(), u"the party size's plus"_s);
        EXPECT_EQ(dialog->num(), guests);
        // The dialog's title reads "开台" as well.
        terminal().tap(dialog->confirmButton(), u"the dialog's Open"_s);
        if (settle) terminal().expectNotLoading(u"after opening "_s + title);
        if (!terminal().waitRoute(kMenu)) terminal().failWithScreenshot(u"no_menu_for_the_table"_s, u"the menu did not open over "_s + title);
        ASSERT_EQ(terminal().route(), kMenu);
        if (settle) terminal().expectNotLoading(u"on the menu serving "_s + title);
    }

    // Every toast shown from now on, as the screen showed it (a toast stays
    // two seconds: read far more often than that).
    void watchToasts() {
        toastWatch_ = std::make_unique<QTimer>();
        toastWatch_->setInterval(10);
        QObject::connect(toastWatch_.get(), &QTimer::timeout, [this] {
            const QString shownNow = terminal().toast();
            if (!shownNow.isEmpty() && (toastsSeen_.isEmpty() || toastsSeen_.last() != shownNow)) toastsSeen_ << shownNow;
        });
        toastWatch_->start();
    }
    // The toasts seen that tell of a refusal or a failure: "[code] message".
    QStringList errorToastsSeen() const {
        static const QRegularExpression coded(u"^\\[-?\\d+\\]"_s);
        QStringList out;
        for (const QString& toast : toastsSeen_)
            if (coded.match(toast).hasMatch()) out << toast;
        return out;
    }

    // The desks that the fee and timer reads asked about, each once.
    QList<qint64> feeReadDesks() {
        QList<qint64> desks;
        for (const QString& path : {u"api/store/v1/assistant/desk/getServiceFee"_s, u"api/store/v1/assistant/desk/getTimerInfo"_s})
            for (const fixture::RecordedRequest& r : store().sent(path)) {
                const qint64 desk = r.queryValue(u"deskId").value_or(u"none"_s).toLongLong();
                if (!desks.contains(desk)) desks << desk;
            }
        std::sort(desks.begin(), desks.end());
        return desks;
    }

    // Back from the menu of table `deskId`: its screen, the table loaded there.
    void backToTheTablesScreen(const QString& title, qint64 deskId) {
        DeskNoInfo* header = waitShownOf<DeskNoInfo>(terminal(), u"the menu's table header"_s);
        ASSERT_TRUE(header);
        terminal().tap(header->backButton(), u"the menu's Back"_s);
        ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
        DeskDetailRepository* held = terminal().scope()->read(deskDetailRepositoryProvider);
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return held->state().deskInfo.id == deskId && shownOnTheTableScreen(terminal(), u"deskOperationMenu"_s); },
            title + u"'s screen"_s));
        terminal().expectNotLoading(u"on the screen of "_s + title);
    }

    // On A01's screen, with nothing ordered yet: another terminal sends the
    // table a dish; the screen tells it, shows the table's order with it, and
    // stays after the notice's OK.
    void anotherTerminalsDishesAreToldOnA01sScreen() {
        ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kHallTable, 2, 20, 13));
        ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kHallTable)[u"code"].toInt(), 0);
        const bool told = terminal().waitText(t().desk.statusUpdater.tips.newOrder);
        if (!told)
            terminal().failWithScreenshot(u"new_dishes_not_told"_s,
                                          u"A01's screen did not tell the dishes sent elsewhere"_s);
        ASSERT_TRUE(told) << shown().toStdString();
        DeskDetailRepository* held = terminal().scope()->read(deskDetailRepositoryProvider);
        EXPECT_TRUE(terminal().waitUntil([&] { return held->state().state == 2 && held->state().orderGoodsNum == 1; },
                                         u"A01's order with the dish"_s))
            << Json::write(held->state().toJson()).toStdString();
        terminal().screenshot(u"dishes_sent_elsewhere_told"_s);
        terminal().closeDialog(t().desk.statusUpdater.tips.newOrder, u"我知道了"_s);
        EXPECT_EQ(terminal().route(), kDeskDetail);
        terminal().expectSettled(u"on A01's screen"_s);
    }

    // Back from the menu of table `deskId` with nothing ordered: its screen,
    // the table loaded there; then its Back: the panel, where the table
    // shows open and waiting for its first order, as the store has it.
    void leaveTheTableUnordered(const QString& title, qint64 deskId) {
        ASSERT_NO_FATAL_FAILURE(backToTheTablesScreen(title, deskId));
        terminal().screenshot(title + u"_left_unordered"_s);
        QWidget* back = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (back = shownOnTheTableScreen(terminal(), u"deskDetailBack"_s)) != nullptr; },
                                         u"the Back of the table's screen"_s));
        terminal().tap(back, u"Back from the table's screen"_s);
        // (The panel reached by the title bar carries no route name.)
        ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskDetailPage>() && tile(title); }, u"the panel again"_s));
        terminal().expectNotLoading(u"on the panel again"_s);
        const bool open = terminal().waitUntil([&] { return tileState(title) == 1; }, title + u" open on the panel"_s);
        if (!open) terminal().failWithScreenshot(u"table_not_open"_s, u"the tile of "_s + title + u" does not show it open"_s);
        ASSERT_TRUE(open) << tileState(title);
        EXPECT_EQ(storeDesk(deskId)[u"state"].toInt(), 1) << Json::write(storeDesk(deskId)).toStdString();
    }

    // A01 opened for two and left from its menu unordered, then V01 the same:
    // no refusal told on the way, the fee and timer reads asked about those
    // two tables only.
    void twoTablesOpenedAndLeftUnordered() {
        watchToasts();
        ASSERT_NO_FATAL_FAILURE(openTable(u"A01"_s, 2));
        ASSERT_NO_FATAL_FAILURE(leaveTheTableUnordered(u"A01"_s, kHallTable));
        ASSERT_NO_FATAL_FAILURE(openTable(u"V01"_s, 3));
        // The menu serves V01, the table just opened.
        const QString roomOpened = storeDesk(kRoomTable)[u"order"][u"createTime"].toString();
        ASSERT_GT(roomOpened.size(), 5) << Json::write(storeDesk(kRoomTable)).toStdString();
        DeskOpenTime* openLine = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (openLine = terminal().findShown<DeskOpenTime>()) && openLine->openTimeText() == roomOpened.mid(5); },
            u"V01's opening time in the bag"_s));
        ASSERT_NO_FATAL_FAILURE(leaveTheTableUnordered(u"V01"_s, kRoomTable));
        EXPECT_EQ(tileState(u"A01"_s), 1);
        terminal().expectSettled(u"on the panel"_s);
        EXPECT_EQ(errorToastsSeen().join(u" / "_s).toStdString(), "") << toastsSeen_.join(u" / "_s).toStdString();
        EXPECT_EQ(feeReadDesks(), (QList<qint64>{kHallTable, kRoomTable}));
    }

private:
    std::unique_ptr<QTimer> toastWatch_;
    QStringList toastsSeen_;
};

TEST_F(DeskMode, a_table_opened_from_the_panel_gets_its_dishes_and_pushes_about_it_reach_its_menu) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_FALSE(HasFailure());
    terminal().screenshot(u"desk_panel"_s);

    // A01, free, opened for three.
    ASSERT_NO_FATAL_FAILURE(openTable(u"A01"_s, 3));
    const auto opens = store().sent(u"api/store/v1/assistant/desk/order-open");
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(bodyOf(opens.last())[u"deskId"].toInt(), kHallTable);
    EXPECT_EQ(bodyOf(opens.last())[u"diningNum"].toInt(), 3);
    const Json opened = storeDesk(kHallTable);
    const QString createTime = opened[u"order"][u"createTime"].toString();
    ASSERT_GT(createTime.size(), 5) << Json::write(opened).toStdString();

    // The bag's opening line shows when the table was opened (without the year).
    DeskOpenTime* openLine = nullptr;
    const bool lineShown = test::waitFor(
        [&] { return (openLine = terminal().findShown<DeskOpenTime>()) != nullptr && !openLine->openTimeText().isEmpty(); },
        kPatience);
    if (!lineShown) terminal().failWithScreenshot(u"no_opening_time"_s, u"the bag shows no opening time of the new table"_s);
    ASSERT_TRUE(lineShown);
    EXPECT_EQ(openLine->openTimeText(), createTime.mid(5));

    // The goods sync asks for the served table's goods.
    const auto syncsBefore = store().sent(u"api/store/v1/assistant/goods/get-list").size();
    terminal().tapText(u"数据同步"_s);
    GoodsDataSyncResDialog* sync = nullptr;
    ASSERT_TRUE(test::waitFor(
        [&] { return (sync = terminal().findShown<GoodsDataSyncResDialog>()) != nullptr && sync->status() != u"loading"; },
        kPatience))
        << shown().toStdString();
    EXPECT_EQ(sync->status().toStdString(), "success") << sync->statusText().toStdString();
    const auto syncs = store().sent(u"api/store/v1/assistant/goods/get-list");
    ASSERT_GT(syncs.size(), syncsBefore);
    EXPECT_EQ(syncs.last().queryValue(u"desk").value_or(QString()).toStdString(), QString::number(kHallTable).toStdString());
    terminal().tap(sync->backButton(), u"the goods sync's back"_s);
    terminal().expectNotLoading(u"after the goods sync"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<GoodsDataSyncResDialog>() == nullptr; }));

    // Two dishes sent to the table.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().size() == 2; })) << terminal().bagLines().join(u'\n').toStdString();
    terminal().screenshot(u"menu_serving_the_table"_s);
    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the dishes"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(u"api/store/v1/assistant/order/add-desk-order").isEmpty(); }, kPatience))
        << shown().toStdString();
    const auto adds = store().sent(u"api/store/v1/assistant/order/add-desk-order");
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(bodyOf(adds.last())[u"deskId"].toInt(), kHallTable);
    const Json filled = storeDesk(kHallTable);
    QStringList dishes;
    for (const Json& dish : filled[u"orderCart"].toArray()) dishes << dish[u"goodsName"].toString();
    dishes.sort();
    EXPECT_EQ(dishes.join(u", ").toStdString(), "珍珠奶茶, 茉莉奶绿") << Json::write(filled).toStdString();
    EXPECT_EQ(filled[u"state"].toInt(), 2);

    // The sent bag is gone and the page with it, back to the table's
    // screen, whose Back leads to the panel.
    if (!terminal().waitRoute(kDeskDetail)) terminal().failWithScreenshot(u"menu_kept"_s, u"the menu stayed after the dishes were sent"_s);
    ASSERT_EQ(terminal().route(), kDeskDetail);
    QWidget* back = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        DeskDetailPage* page = terminal().findShown<DeskDetailPage>();
        back = page ? page->findChild<QWidget*>(u"deskDetailBack"_s) : nullptr;
        return back && CashierTerminal::shownAndReachable(back);
    }, kPatience)) << shown().toStdString();
    terminal().tap(back, u"Back from the table's screen"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the panel again"_s);
    // The tile shows the table in use: dishes ordered, for three.
    const bool inUse = test::waitFor([&] { return tileState(u"A01"_s) == 2; }, kPatience);
    if (!inUse) terminal().failWithScreenshot(u"table_not_in_use"_s, u"the tile of A01 does not show it in use"_s);
    ASSERT_TRUE(inUse);
    EXPECT_EQ(tile(u"A01"_s)->guestsText().toStdString(), "3 / 4");
    EXPECT_EQ(tile(u"A01"_s)->desk()->orderGoodsNum, 2);
    // Its amount is the store's: the two dishes (12 and 13) and the 5 of the
    // fee per order the table took when it opened.
    EXPECT_DOUBLE_EQ(tile(u"A01"_s)->desk()->price, 30.0);
    EXPECT_DOUBLE_EQ(tile(u"A01"_s)->desk()->price, storeDesk(kHallTable)[u"price"].toReal());
    terminal().screenshot(u"panel_with_the_table_in_use"_s);

    // V01 opened for two, its own opening time in the bag (not A01's), a dish in its bag.
    ASSERT_NO_FATAL_FAILURE(openTable(u"V01"_s, 2));
    const QString roomOpened = storeDesk(kRoomTable)[u"order"][u"createTime"].toString();
    ASSERT_GT(roomOpened.size(), 5);
    const bool roomLine = test::waitFor(
        [&] { return (openLine = terminal().findShown<DeskOpenTime>()) != nullptr && openLine->openTimeText() == roomOpened.mid(5); },
        kPatience);
    if (!roomLine) terminal().failWithScreenshot(u"wrong_opening_time"_s, u"the bag does not show when V01 was opened"_s);
    ASSERT_TRUE(roomLine) << (openLine ? openLine->openTimeText().toStdString() : std::string("no line"));
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();

    // Another terminal clears A01: the panel below reloads, the menu serving
    // V01 tells nothing.
    const QString clearedTip = u"当前桌台已完成清台"_s;
    const auto listsBefore = store().sent(u"api/store/v1/assistant/desk/desk-list").size();
    ASSERT_NO_FATAL_FAILURE(clearedElsewhere(kHallTable));
    ASSERT_TRUE(test::waitFor([&] { return store().sent(u"api/store/v1/assistant/desk/desk-list").size() > listsBefore; }, kPatience))
        << "the push of another table's change did not reach the terminal";
    EXPECT_EQ(terminal().findText(clearedTip), nullptr) << shown().toStdString();
    EXPECT_EQ(terminal().route(), kMenu);

    // Another terminal clears V01: the menu serving it tells so, and its OK
    // leads back to the panel, where V01 is free again.
    ASSERT_NO_FATAL_FAILURE(clearedElsewhere(kRoomTable));
    const bool told = terminal().waitText(clearedTip);
    if (!told) terminal().failWithScreenshot(u"clear_not_told"_s, u"the menu serving V01 did not tell its clear"_s);
    ASSERT_TRUE(told) << shown().toStdString();
    terminal().screenshot(u"table_cleared_elsewhere"_s);
    terminal().tapText(u"我知道了"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the panel after the clear"_s);
    ASSERT_TRUE(test::waitFor([&] { return tileState(u"V01"_s) == 0 && tileState(u"A01"_s) == 0; }, kPatience))
        << tileState(u"V01"_s) << " " << tileState(u"A01"_s);
}

// Two hundred pushes about the served table (dishes added at another
// terminal), twenty after each key, while the cashier types into the menu's
// goods search: each batch makes the menu load the table again, and every
// character typed stays in the field, which is never made anew.
TEST_F(DeskMode, a_flood_of_pushes_about_the_served_table_loses_no_key_typed_into_the_menus_search) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_NO_FATAL_FAILURE(openTable(u"A01"_s, 2));
    const QString loads = u"api/store/v1/assistant/desk/desk-order"_s;
    auto pushAboutTheTable = [&] {
        Json desk = storeDesk(kHallTable);
        desk.set(u"event"_s, Json(qint64(2)));  // dishes added at another terminal
        emit store().demo().deskChanged(desk);
    };
    // One push first: the terminal is subscribed and answers it.
    {
        const auto before = store().sent(loads).size();
        pushAboutTheTable();
        ASSERT_TRUE(test::waitFor([&] { return store().sent(loads).size() > before; }, kPatience))
            << "a push about the served table did not reach the menu";
    }

    terminal().tapText(u"搜索"_s);
    GoodsSearchInput* search = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (search = terminal().findShown<GoodsSearchInput>()) != nullptr; }, kPatience))
        << shown().toStdString();
    const QPointer<KeloTextField> field = search->field();
    terminal().tap(field, u"the goods search field"_s);

    const QString typed = u"naicha2468"_s;
    int pushes = 0;
    for (int key = 0; key < typed.size(); ++key) {
        ASSERT_TRUE(field) << "the search field was made anew after key " << key;
        terminal().type(field, typed.mid(key, 1));
        const auto before = store().sent(loads).size();
        for (int n = 0; n < 20; ++n, ++pushes) pushAboutTheTable();
        const bool reloaded = test::waitFor([&] { return store().sent(loads).size() > before; }, kPatience);
        if (!reloaded) terminal().failWithScreenshot(u"flood_not_received"_s, u"the pushes did not make the menu load the table"_s);
        ASSERT_TRUE(reloaded) << "after key " << key;
    }
    EXPECT_EQ(pushes, 200);
    ASSERT_TRUE(field) << "the search field was made anew";
    EXPECT_EQ(field->text(), typed) << "a key typed during the flood was lost";
    EXPECT_EQ(terminal().route(), kMenu);
    // Still answering: nothing left loading, no dialog, the field on screen.
    terminal().expectSettled(u"after the flood"_s);
    EXPECT_TRUE(CashierTerminal::shownAndReachable(field));
}

// A dish tapped the moment the menu of a newly opened table shows, while the
// table's order is still on its way, lands in the table's order once: the bag
// shows it and the dishes sent hold it, neither lost nor doubled.
TEST_F(DeskMode, a_dish_tapped_as_soon_as_the_tables_menu_shows_lands_in_its_order_once) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_NO_FATAL_FAILURE(openTable(u"A01"_s, 2, false));
    terminal().tapGoods(u"珍珠奶茶"_s);

    const bool inBag = test::waitFor([&] { return terminal().bagLines() == QStringList{u"珍珠奶茶 |  | x 1"_s}; });
    if (!inBag) terminal().failWithScreenshot(u"early_dish_lost"_s, u"the dish tapped at once is not in the bag"_s);
    ASSERT_TRUE(inBag) << terminal().bagLines().join(u'\n').toStdString();
    terminal().expectSettled(u"on the menu serving A01"_s);
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s}) << terminal().bagLines().join(u'\n').toStdString();

    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the dish"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(u"api/store/v1/assistant/order/add-desk-order").isEmpty(); }, kPatience))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    const Json filled = storeDesk(kHallTable);
    QStringList dishes;
    for (const Json& dish : filled[u"orderCart"].toArray())
        dishes << dish[u"goodsName"].toString() + u" x "_s + QString::number(dish[u"num"].toInt());
    EXPECT_EQ(dishes.join(u", ").toStdString(), "珍珠奶茶 x 1") << Json::write(filled).toStdString();
}

TEST_F(DeskMode, a_table_left_from_its_menu_with_nothing_ordered_stays_open_and_the_next_one_opens_alike) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_NO_FATAL_FAILURE(twoTablesOpenedAndLeftUnordered());
}

// Back on the screen of a table from the menu its Order button opened, with
// nothing ordered, the dishes another terminal sends the table are told there.
TEST_F(DeskMode, dishes_another_terminal_sends_a_table_left_from_its_menu_are_told_on_its_screen) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_NO_FATAL_FAILURE(openTable(u"A01"_s, 2));
    ASSERT_NO_FATAL_FAILURE(backToTheTablesScreen(u"A01"_s, kHallTable));
    QWidget* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = shownOnTheTableScreen(terminal(), u"deskDetailAddOrder"_s)) != nullptr; },
                                     u"the table's Order"_s));
    terminal().tap(order, u"the table's Order"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu serving A01"_s);
    ASSERT_NO_FATAL_FAILURE(backToTheTablesScreen(u"A01"_s, kHallTable));
    ASSERT_NO_FATAL_FAILURE(anotherTerminalsDishesAreToldOnA01sScreen());
}

// A table just opened: its menu came up straight from the open dialog, and
// the cashier goes back to the table's screen from it. That screen follows
// the table still: the dishes another terminal sends it are told there and
// shown (before, the menu's registration outlived the menu and the screen
// stayed as it was until the cashier left it).
TEST_F(DeskMode, dishes_another_terminal_sends_a_table_just_opened_are_told_on_its_screen) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_NO_FATAL_FAILURE(openTable(u"A01"_s, 2));
    ASSERT_NO_FATAL_FAILURE(backToTheTablesScreen(u"A01"_s, kHallTable));
    ASSERT_NO_FATAL_FAILURE(anotherTerminalsDishesAreToldOnA01sScreen());
}

TEST_F(DeskMode, in_english_a_table_left_from_its_menu_with_nothing_ordered_stays_open_and_the_next_one_opens_alike) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    // The title bar's first entry leads back to the tables in desk mode.
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), kDeskPanel));
    ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"A01"_s) != nullptr; }, u"the tables"_s));
    ASSERT_NO_FATAL_FAILURE(twoTablesOpenedAndLeftUnordered());
}

// The side menu over the tables: a swipe from the left edge draws it in, as
// on the menu page, in both languages; its order-calling entry leads there.
TEST_F(DeskMode, the_side_menu_slides_in_over_the_tables_from_the_left_edge_in_both_languages) {
    ASSERT_NO_FATAL_FAILURE(startInDeskMode());
    ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"A01"_s) != nullptr; }, u"the tables"_s));
    terminal().expectNotLoading(u"on the tables"_s);
    GlobalMenu* menu = openSideMenu(terminal());
    ASSERT_NE(menu, nullptr) << shown().toStdString();
    EXPECT_TRUE(terminal().findShown<DeskPanel>() != nullptr) << "the side menu left the tables";
    test::expectLayoutClean(menu, u"the side menu over the tables"_s);
    terminal().screenshot(u"desk_panel_side_menu"_s);
    global_menu::MenuItem* calling = menu->item(u"/order/order-calling"_s);
    ASSERT_NE(calling, nullptr) << shown().toStdString();
    terminal().tap(calling, u"the side menu's order calling"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/order/order-calling"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the order-calling page"_s);

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), kDeskPanel));
    ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"A01"_s) != nullptr; }, u"the tables in English"_s));
    terminal().expectNotLoading(u"on the tables in English"_s);
    menu = openSideMenu(terminal());
    ASSERT_NE(menu, nullptr) << shown().toStdString();
    test::expectLayoutClean(menu, u"the side menu over the tables in English"_s);
    terminal().screenshot(u"desk_panel_side_menu"_s);
}

}  // namespace
}  // namespace kelo::scenario
