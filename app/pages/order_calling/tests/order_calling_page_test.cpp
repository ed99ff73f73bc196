/*
 * Drives the order-calling board and its detail drawer as a cashier would, against canned answers,
 * and checks both what is shown and what is sent. A typical test registers rules, opens the board,
 * taps a widget, waits until a new request is recorded and loading has ended, then looks at the
 * request or the widgets. Requests are often counted before an action, since opening the board
 * sends some already. Where widgets must outlast a reload, QPointers held across it show whether
 * they were kept. Texts depend on the global locale, so tests that switch it set Chinese again at
 * their end.
 */
#include "order_calling_screen_support.h"
#include "support/cashier.h"

#include "i18n/locale_settings.h"
#include "pages/order_calling/order_calling_detail_drawer.h"
#include "pages/order_calling/order_calling_list.h"
#include "widgets/business/small_business_widgets.h"
#include "pages/order_calling/state/order_calling_texts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tabs.h"

#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// The id is fixed at 3, so tests open card 3 or fetch order 3, whatever state they give the
// detail. The goods cover what the drawer has to tell apart: a line with 2 of 3 refunded, and a
// set with three parts and no refund.
Json detailOf(qint64 state, qint64 orderType, const QString& mobile = {}) {
    return callingDetail(3, state, orderType, 13, mobile,
                         {callingGoods("生椰拿铁", 3, 2),
                          callingGoods("双人下午茶套餐", 1, {}, {callingGoods("美式", 1), callingGoods("可颂", 1), callingGoods("蛋挞", 2)})});
}


class OrderCallingPageTest : public OrderCallingScreenTest {
protected:
    void serveMix() {
        // The body is fixed and ignores the query, so the same nine cards appear under any filter;
        // the filter tests therefore look at the request and not at the cards.
        backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList(callingMix(), 9))});
    }
    // Searches the cards the grid holds now and gives null for an unknown id. Look a card up again
    // after a reload instead of keeping the raw pointer, because a card whose order has left the
    // list is deleted.
    OrderCallingItem* card(OrderCalling* page, qint64 id) {
        for (OrderCallingItem* c : page->container()->grid()->cards())
            if (c->order().id == id) return c;
        return nullptr;
    }
    // `r` is in the widget's own coordinates, as are the rects a card reports for its buttons and
    // its body.
    void tapAt(QWidget* w, QRect r) { tap(w, r.center()); }
};

TEST(OrderCallingGridGeometry, columns_follow_the_window_width) {
    struct Case {
        int width;
        int columns;
        double cardWidth;
    };
    // The four widths follow (W - 180 - 8 * (n - 1)) / n - 0.1 for a window width W and n columns.
    // At 1024 with 4 columns that is (844 - 24) / 4 - 0.1 = 204.9; at 800 with 3 columns it is 604
    // / 3 - 0.1, about 201.23.
    const Case cases[] = {{1024, 4, 204.9}, {1280, 5, 213.5}, {1366, 6, 190.9}, {800, 3, 205 - 11.0 / 3 - 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const OrderCallingGrid g = OrderCallingGrid::forWindowWidth(c.width);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_NEAR(g.cardWidth, c.cardWidth, 1e-6);
    }
}

TEST_F(OrderCallingPageTest, the_board_shows_the_counts_the_filters_and_one_card_per_order) {
    serveMix();
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        OrderCalling* page = openBoard();
        ASSERT_TRUE(page);
        const bool zh = locale == AppLocale::zh;
        OrderCallingContainer* c = page->container();
        // The tiles: all unfinished, new, preparing, ready, completed (+ out for delivery).
        QList<qint64> counts;
        for (OrderCallingMenuItem* tile : c->menuItems()) counts << tile->count();
        // Worked out from the constants in callingList(), not from the nine cards: 6 is 1 waiting
        // + 2 making + 3 ready, and 7 is 6 finished + 1 being sent.
        EXPECT_EQ(counts, (QList<qint64>{6, 1, 2, 3, 7}));
        EXPECT_TRUE(c->menuItems().first()->isSelected());
        ASSERT_EQ(c->tabs()->items().size(), 5);
        // The 10 is the sum of the four counts by order type, 4 + 1 + 3 + 2, and differs from the
        // list's own `count` of 9.
        EXPECT_EQ(c->tabs()->items().first()->label(), zh ? u"全部 10"_s : u"All 10"_s);
        EXPECT_EQ(c->tabs()->items().last()->label(), zh ? u"平台外卖 1"_s : u"3P Delivery 1"_s);
        EXPECT_TRUE(c->tabs()->items().first()->isSelected());
        EXPECT_EQ(c->queueText(), zh ? u"排队进度：2 单 / 7 件"_s : u"Queue: 2 ord / 7 items"_s);
        EXPECT_EQ(c->sourceBox()->shownText(), zh ? u"订单来源"_s : u"Order Source"_s);
        EXPECT_TRUE(c->keywordBox()->showsPlaceholder());
        EXPECT_EQ(c->finishAllButton()->size(), QSize(96, 38));
        EXPECT_EQ(c->refreshButton()->size(), QSize(96, 38));
        EXPECT_EQ(c->sourceBox()->size(), QSize(220, 38));

        // Four columns of 204 at 1024, 8 apart.
        ASSERT_EQ(c->grid()->cards().size(), 9);
        EXPECT_EQ(c->grid()->grid().columns, 4);
        const auto cards = c->grid()->cards();
        // The computed 204.9 comes down to whole pixels. Card 3 then closes the first row and card
        // 4 starts the second.
        EXPECT_EQ(cards[0]->width(), 204);
        EXPECT_EQ(cards[3]->y(), cards[0]->y());
        EXPECT_GT(cards[4]->y(), cards[0]->y());

        expectLayoutClean(navigator.get(), zh ? u"board zh"_s : u"board en"_s);
        saveShot(zh ? u"board_zh"_s : u"board_en"_s);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OrderCallingPageTest, each_card_shows_its_buttons_times_and_colours) {
    serveMix();
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    struct Case {
        qint64 id;
        QString primary;
        QString secondary;
        QString time;
        bool booked;
    };
    // Below status 35 a card shows the minutes since payment, from 35 on the time the order was
    // placed. Order 9 carries a payment time that is not a number and shows none, just like order
    // 8 without one. Only order 3 has a take type of 1, hence the booked colour.
    const Case cases[] = {
        {1, u"开始制作"_s, u""_s, u"65分"_s, false},
        {2, u"通知取餐"_s, u""_s, u"65分"_s, false},
        {3, u"取餐完成"_s, u"再次通知"_s, u"65分"_s, true},
        {4, u""_s, u"再次通知"_s, u"65分"_s, false},  // delivery: no pickup step
        {5, u""_s, u""_s, u"下单：" + orderCallingPlacedTime(u"1772672400"_s), false},
        {6, u""_s, u""_s, u"下单：" + orderCallingPlacedTime(u"1772672400"_s), false},
        {8, u"开始制作"_s, u""_s, u""_s, false},  // no payment time: no waiting time
        {9, u"取餐完成"_s, u"再次通知"_s, u""_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OrderCallingItem* item = card(page, c.id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->primaryText(), c.primary);
        EXPECT_EQ(item->secondaryText(), c.secondary);
        EXPECT_EQ(item->timeText(), c.time);
        EXPECT_EQ(item->background(), c.booked ? QColor(0xFEF3E6) : QColor(Qt::white));
        const bool buttons = !c.primary.isEmpty() || !c.secondary.isEmpty();
        // The height goes by the status alone: below 35 a card has room for the button row.
        EXPECT_EQ(item->height(), item->order().status < 35 ? OrderCallingItem::heightWithButtons : OrderCallingItem::heightWithoutButtons);
        // True when exactly one of the two texts is empty. Orders 3 and 9 have both buttons, 5 and
        // 6 neither, so they are left out.
        if (c.primary.isEmpty() != c.secondary.isEmpty() && buttons) {
            // A single button takes the whole row.
            const QRect r = c.primary.isEmpty() ? item->secondaryRect() : item->primaryRect();
            EXPECT_EQ(r.width(), item->width() - 24);
            EXPECT_EQ(r.height(), 38);
        }
    }
    EXPECT_EQ(card(page, 3)->takeTypeText(), u"预约：03-05 18:30"_s);
}

TEST_F(OrderCallingPageTest, buttons_step_the_order_or_call_it_again_and_a_card_opens_its_detail) {
    serveMix();
    answerPost(u"api/order/v1/order/accept"_s);
    answerPost(kCallingRepeatPath);
    backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = detailOf(30, 0)});
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    // Taken before the tap, because opening the board has itself asked for the list; the reload
    // shows up as one more request.
    const qsizetype lists = sent(kCallingListPath).size();
    tapAt(card(page, 1), card(page, 1)->primaryRect());
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/order/v1/order/accept"_s).size() == 1; }));
    EXPECT_EQ(body(backend.requestsTo(u"api/order/v1/order/accept"_s).first()), Json::object({{"id", 1}}));
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == lists + 1; }));  // it reloads itself
    // The board has to be at rest before the next card is looked up and tapped.
    ASSERT_TRUE(waitFor([&] { return !repo()->loading; }));

    tapAt(card(page, 3), card(page, 3)->secondaryRect());
    ASSERT_TRUE(waitFor([&] { return sent(kCallingRepeatPath).size() == 1; }));
    // Calling again sends the id as `orderId`, while accepting an order sends it as `id`.
    EXPECT_EQ(body(sent(kCallingRepeatPath).first()), Json::object({{"orderId", 3}}));
    ASSERT_TRUE(waitFor([&] { return toast() == u"通知发送成功"; }));

    tapAt(card(page, 3), card(page, 3)->bodyRect());
    ASSERT_TRUE(waitFor([&] { return sent(kOrderDetailPath).size() == 1; }));
    EXPECT_EQ(query(sent(kOrderDetailPath).first(), "id"), u"3");
    EXPECT_TRUE(page->scaffold()->isDrawerOpen());
    EXPECT_TRUE(qobject_cast<OrderCallingDetailDrawer*>(page->scaffold()->drawer()));
}

TEST_F(OrderCallingPageTest, a_press_on_a_card_ends_as_a_tap_across_a_reload_of_the_board) {
    serveMix();
    backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = detailOf(30, 0)});
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    // Turns null if the card is deleted, which is what the check after the reload looks for.
    QPointer<OrderCallingItem> third = card(page, 3);
    ASSERT_TRUE(third);
    QWidget* window = third->window();
    const QPoint at = third->mapTo(window, third->bodyRect().center());
    // The press goes to the native window at window coordinates, so Qt finds the widget under it
    // itself, as with a real pointer. Had the reload replaced the card, the release would reach a
    // widget that never saw the press.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    // A push reloads the board while the finger is down.
    const qsizetype lists = sent(kCallingListPath).size();
    repo()->fetch();
    // Both halves matter: a larger count alone says that the request arrived, not that its answer
    // has been taken in.
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() > lists && !repo()->loading; }));
    test::settleInput();
    ASSERT_TRUE(third) << "the card under the finger was made anew";
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitFor([&] { return sent(kOrderDetailPath).size() == 1; }));
    EXPECT_EQ(query(sent(kOrderDetailPath).first(), "id"), u"3");
}

// A busy board scrolled down when a push reloads it: the first order has
// been handed out and a new one joined at the end. The cards that stay are
// the same widgets, only the new one is made, and the board stays where the
// cashier scrolled it; an emptied board and a filled one again keep their
// empty view.
TEST_F(OrderCallingPageTest, a_reload_keeps_the_cards_that_stay_and_the_scroll_place) {
    Json::Array rows;
    for (qint64 id = 1; id <= 24; ++id) rows.push_back(callingRow(id, id % 2 ? 20 : 30));
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList(rows))});
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    OrderCallingLs* grid = page->container()->grid();
    ASSERT_EQ(grid->cards().size(), 24);
    // Keyed by order id. The entry of a deleted card reads null, and a surviving one is compared
    // by address with the card the grid holds for that id afterwards.
    QHash<qint64, QPointer<OrderCallingItem>> held;
    for (OrderCallingItem* c : grid->cards()) held.insert(c->order().id, c);
    QScrollBar* bar = grid->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);

    // Dropping id 1 and adding id 25 leaves 24 cards, so the scroll range has no reason to shrink.
    // The number of cards cannot tell the old list from the new one either, so the wait below also
    // looks for 25 in the last place.
    Json::Array next(rows.begin() + 1, rows.end());
    next.push_back(callingRow(25, 20));
    backend.clearRules();
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList(next))});
    const qsizetype lists = sent(kCallingListPath).size();
    const Scrolled scrolled = scrollThenReload(bar, 300, [&] { repo()->fetch(); }, [&] {
        return sent(kCallingListPath).size() > lists && !repo()->loading && grid->cards().size() == 24 &&
               grid->cards().last()->order().id == 25;
    });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 300);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_FALSE(held.value(1)) << "the order handed out is gone";
    for (qint64 id = 2; id <= 24; ++id) EXPECT_EQ(held.value(id).data(), card(page, id)) << id;
    // Each card in its place of the grid: the second order now first.
    EXPECT_EQ(card(page, 2)->pos(), QPoint(0, 0));

    // Emptied, then filled again: one empty view, shown only while empty.
    backend.clearRules();
    // The empty view goes by the rows: callingList() still reports its default counts of waiting,
    // making and ready orders here.
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList({}))});
    repo()->fetch();
    ASSERT_TRUE(waitFor([&] { return !repo()->loading && grid->cards().isEmpty(); }));
    settleInput();
    // findChildren() returns hidden widgets too, so a second empty view left behind would be
    // counted even if it did not show.
    const QList<KeloNoData*> empties = grid->findChildren<KeloNoData*>();
    ASSERT_EQ(empties.size(), 1);
    QPointer<KeloNoData> empty = empties.first();
    EXPECT_TRUE(empty->isVisibleTo(grid));
    EXPECT_FALSE(grid->scrollArea()->isVisibleTo(grid));
    // A language switch sets the caption of the same view.
    for (AppLocale locale : {AppLocale::en, AppLocale::zh}) {
        // English comes first so that the loop leaves Chinese set.
        LocaleSettings::instance().setLocale(locale);
        settleInput();
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->text(), locale == AppLocale::zh ? u"暂无订单"_s : t().orderCalling.empty.orders);
        expectLayoutClean(navigator.get(), locale == AppLocale::zh ? u"empty board zh"_s : u"empty board en"_s);
        saveShot(locale == AppLocale::zh ? u"board_empty_zh"_s : u"board_empty_en"_s);
    }
    backend.clearRules();
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList(next))});
    repo()->fetch();
    ASSERT_TRUE(waitFor([&] { return !repo()->loading && grid->cards().size() == 24; }));
    settleInput();
    ASSERT_TRUE(empty) << "the empty view was made anew";
    EXPECT_FALSE(empty->isVisibleTo(grid));
    EXPECT_TRUE(grid->scrollArea()->isVisibleTo(grid));
}

TEST_F(OrderCallingPageTest, filters_send_their_query_and_refresh_puts_them_back) {
    serveMix();
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    OrderCallingContainer* c = page->container();
    auto lastQuery = [&](const char* key) { return query(sent(kCallingListPath).last(), key); };
    // `n` is raised before each wait and compared for equality, so each filter action is expected
    // to send one list request; one that sends none fails the wait.
    auto waitList = [&](qsizetype n) { return waitFor([&] { return sent(kCallingListPath).size() == n && !repo()->loading; }); };
    qsizetype n = sent(kCallingListPath).size();

    tap(c->menuItems()[3]);  // ready for pickup
    ASSERT_TRUE(waitList(++n));
    EXPECT_EQ(lastQuery("status"), u"30");
    EXPECT_TRUE(c->menuItems()[3]->isSelected());

    tap(c->tabs()->items()[2]);  // delivery
    ASSERT_TRUE(waitList(++n));
    EXPECT_EQ(lastQuery("orderType"), u"1");
    // The status chosen on the tile is still sent: a tab adds to it and does not replace it.
    EXPECT_EQ(lastQuery("status"), u"30");

    // Keywords from the on-screen keyboard.
    c->openKeywordSheet();
    auto* sheet = topDialog<KeloKeyboard>();
    ASSERT_TRUE(sheet);
    for (const char* k : {"A", "1", "2"}) sheet->applyKey(QString::fromLatin1(k));
    // Keys are applied by their caption, so confirm and delete have to be taken from the current
    // translation.
    sheet->applyKey(t().widgets.keyboard.confirm);
    ASSERT_TRUE(waitList(++n));
    EXPECT_EQ(lastQuery("keywords"), u"A12");
    EXPECT_EQ(c->keywordBox()->shownText(), u"A12");

    // A source keeps the status and keywords; the take type goes back to all.
    QWidget* menu = c->openSourceMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(keloMenuTexts(menu).size(), 12);
    EXPECT_EQ(keloMenuTexts(menu).value(6), u"抖音小程序");
    keloMenuChoose(menu, 3);  // POS
    ASSERT_TRUE(waitList(++n));
    EXPECT_EQ(lastQuery("orderChannel"), u"3");
    EXPECT_EQ(lastQuery("status"), u"30");
    EXPECT_EQ(lastQuery("keywords"), u"A12");
    EXPECT_EQ(lastQuery("orderType"), u"-1");
    EXPECT_EQ(c->sourceBox()->shownText(), u"收银POS");
    EXPECT_TRUE(c->tabs()->items().first()->isSelected());

    // An empty keyword text removes the filter.
    c->openKeywordSheet();
    sheet = topDialog<KeloKeyboard>();
    ASSERT_TRUE(sheet);
    while (!sheet->text().isEmpty()) sheet->applyKey(t().widgets.keyboard.delete_);
    sheet->applyKey(t().widgets.keyboard.confirm);
    ASSERT_TRUE(waitList(++n));
    // Sent, but empty; a parameter that was left out would read "<absent>" and fail here.
    EXPECT_EQ(lastQuery("keywords"), u"");

    tap(c->refreshButton());
    ASSERT_TRUE(waitList(++n));
    // With no filter set, status and order type go out as -1 but the source as 0.
    EXPECT_EQ(lastQuery("status"), u"-1");
    EXPECT_EQ(lastQuery("orderChannel"), u"0");
    EXPECT_EQ(lastQuery("orderType"), u"-1");
    EXPECT_TRUE(c->menuItems().first()->isSelected());
    EXPECT_EQ(c->sourceBox()->shownText(), u"订单来源");
    EXPECT_TRUE(c->keywordBox()->showsPlaceholder());
    EXPECT_EQ(toast(), u"刷新成功");
}

// The board's filters used while pushes reload it: the source menu stays
// open across a reload, and the keywords typed on the sheet take every key.
TEST_F(OrderCallingPageTest, the_source_menu_and_the_keyword_sheet_outlast_pushed_reloads) {
    serveMix();
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    OrderCallingContainer* c = page->container();
    // ASSERT_TRUE in here returns from the lambda only: a reload that does not arrive marks the
    // test as failed, but the test runs on.
    const auto reload = [&] {
        const qsizetype n = sent(kCallingListPath).size();
        repo()->fetch();
        ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() > n && !repo()->loading; }));
    };
    // The source menu is a popup window of the source box.
    const auto menu = [&]() -> QWidget* {
        // Only a direct child that is a window of its own and visible counts as the menu. With the
        // menu closed the result is null, which is how the check below sees that it did not stay
        // open.
        for (QWidget* w : c->sourceBox()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isWindow() && w->isVisible()) return w;
        return nullptr;
    };
    EXPECT_TRUE(selectStaysOpen(c->sourceBox(), [&] { return menu() != nullptr; }, reload));
    if (QWidget* open = menu()) open->close();
    settleInput();

    c->openKeywordSheet();
    auto* sheet = topDialog<KeloKeyboard>();
    ASSERT_TRUE(sheet);
    // The reload is handed in as a callback, so the board changes while the typing is under way.
    // Focus and text are checked separately: the text shows whether a key was dropped, `lostAt`
    // after which key the focus went.
    const Typed typed = typeWhileBusy(sheet->field(), u"A12"_s, [&](int) { reload(); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(sheet->text(), u"A12"_s);
}

TEST_F(OrderCallingPageTest, finish_all_asks_first_and_only_with_unfinished_orders) {
    answerPost(kCallingFinishPath);
    // All three unfinished counts are 0, so the button answers with a toast instead of the
    // question.
    backend.addRule({.method = "GET", .path = kCallingListPath, .body = envelope(callingList({}, 0, 0, 0, 0))});
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    OrderCallingContainer* c = page->container();
    EXPECT_TRUE(c->grid()->cards().isEmpty());
    ASSERT_TRUE(c->grid()->emptyState());
    EXPECT_EQ(c->grid()->emptyState()->text(), u"暂无订单");
    saveShot(u"board_empty_zh"_s);
    tap(c->finishAllButton());
    EXPECT_EQ(toast(), u"还没有未完成的订单");
    EXPECT_FALSE(topDialog<KeloAlertCustom>());

    // This adds a second rule for the same path, and the fetch below counts on the newer one
    // answering.
    serveMix();
    ASSERT_TRUE(await(repo()->fetch()));
    tap(c->finishAllButton());
    auto* alert = topDialog<KeloAlertCustom>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->height(), 152);
    // Six is 1 + 2 + 3 from the counts of the answer, not the number of its rows.
    EXPECT_EQ(alert->contentLabel()->text(), u"确认后，该6笔订单将全部变成「已完成」状态");
    navigator->pop(0);  // cancelled
    // Gives a request sent by mistake the time to arrive before its absence is checked.
    spin(milliseconds(100));
    EXPECT_TRUE(sent(kCallingFinishPath).isEmpty());

    tap(c->finishAllButton());
    ASSERT_TRUE(topDialog<KeloAlertCustom>());
    navigator->pop(1);
    ASSERT_TRUE(waitFor([&] { return sent(kCallingFinishPath).size() == 1; }));
    // Today's unfinished orders, whatever the board shows.
    EXPECT_EQ(body(sent(kCallingFinishPath).first())[u"call"], Json(false));
    // Nine ids against the six in the question: the question uses the counts, the ids come from
    // the rows, and the fixed answer lists all nine whatever the query asks for.
    EXPECT_EQ(body(sent(kCallingFinishPath).first())[u"orderId"].size(), 9);
}

TEST_F(OrderCallingPageTest, leaving_the_board_drops_its_filters) {
    serveMix();
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    // Set directly in the state, without a tap. The reload it starts has to be over before the
    // board is left, so that the last query read below belongs to the new board.
    req()->filterChange(u"status"_s, Json(20));
    ASSERT_TRUE(waitFor([&] { return !repo()->loading; }));
    flushDeletes();
    spin(milliseconds(50));
    page = openBoard();
    ASSERT_TRUE(page);
    EXPECT_EQ(query(sent(kCallingListPath).last(), "status"), u"-1");
    EXPECT_TRUE(page->container()->menuItems().first()->isSelected());
}

TEST_F(OrderCallingPageTest, the_detail_drawer_offers_the_buttons_of_the_orders_state) {
    serveMix();
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    struct Case {
        qint64 state;
        qint64 orderType;
        QStringList buttons;
    };
    // The lists are compared in order: finish, next step, cup label, receipt. Finish and the step
    // are gone from 35 on, and order type 1 has no step at 30. The tests further down pick footer
    // buttons by their place in this order.
    const Case cases[] = {
        {10, 0, {u"一键完成"_s, u"开始制作"_s, u"打印杯贴"_s, u"打印小票"_s}},
        {30, 1, {u"一键完成"_s, u"打印杯贴"_s, u"打印小票"_s}},
        {30, 2, {u"一键完成"_s, u"取餐完成"_s, u"打印杯贴"_s, u"打印小票"_s}},
        {35, 0, {u"打印杯贴"_s, u"打印小票"_s}},
        {40, 5, {u"打印杯贴"_s, u"打印小票"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = detailOf(c.state, c.orderType)});
        // The drawer reads the detail from the state when it is built, so the answer has to be in
        // before that.
        ASSERT_TRUE(await(detail()->fetch(3)));
        auto* drawer = new OrderCallingDetailDrawer(*scope);
        QStringList shown;
        for (KeloButton* b : drawer->footerButtons()) {
            shown << b->text();
            EXPECT_EQ(b->size(), QSize(100, 44));
        }
        EXPECT_EQ(shown, c.buttons);
        // The drawer was made without a parent or a scaffold to own it, so it is deleted by hand
        // before the next round changes the detail.
        delete drawer;
    }
}

TEST_F(OrderCallingPageTest, the_detail_drawer_shows_the_order_copies_its_number_and_finishes_it) {
    serveMix();
    answerPost(kCallingFinishPath);
    answerPost(u"api/order/v1/order/orderPrint"_s);
    backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = detailOf(20, 0, u"13800000000"_s)});
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const bool zh = locale == AppLocale::zh;
        OrderCalling* page = openBoard();
        ASSERT_TRUE(page);
        tap(card(page, 3), card(page, 3)->bodyRect().topLeft() + QPoint(20, 20));
        // Not loading is not enough on its own: before any fetch the state is idle too, with code
        // -1. The messages tell a refused answer from a request that was never sent.
        ASSERT_TRUE(waitFor([&] { return !detail()->loading && detail()->state().reply.code == 0; }))
            << detail()->state().reply.code << " " << (detail()->state().error ? detail()->state().error->message.toStdString() : "")
            << " requests " << sent(kOrderDetailPath).size();
        auto* drawer = qobject_cast<OrderCallingDetailDrawer*>(page->scaffold()->drawer());
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->width(), 470);
        spin(milliseconds(400));
        auto* count = drawer->findChild<QLabel*>(u"OrderCallingGoodsCount"_s);
        ASSERT_TRUE(count);
        // 3 + 1 of the two top-level lines; the parts of the set, 1 + 1 + 2, are not added.
        EXPECT_EQ(count->text(), u"4");  // the top-level totals
        const auto goods = drawer->findChildren<OrderCallingGoodsItem*>(u"OrderCallingGoods"_s);
        ASSERT_EQ(goods.size(), 2);
        EXPECT_EQ(goods[0]->refundText(), zh ? u"退2"_s : u"Refund 2"_s);
        EXPECT_EQ(drawer->findChildren<OrderCallingGoodsItem*>(u"OrderCallingSubGoods"_s).size(), 3);
        auto* channel = drawer->findChild<OrderCallingChannelTag*>();
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->fill(), QColor(Qt::black));  // Douyin mini program
        expectLayoutClean(navigator.get(), zh ? u"detail drawer zh"_s : u"detail drawer en"_s);
        saveShot(zh ? u"detail_drawer_zh"_s : u"detail_drawer_en"_s);

        drawer->copyOrderNo();
        // This is the number of the detail; the one in the list row for order 3 is a zero shorter,
        // so copying from the row would fail here.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"202603050840000003");
        EXPECT_EQ(toast(), zh ? u"复制成功"_s : u"Copied"_s);
        navigator->overlay()->hideToast();  // the next language's picture shows no toast of this one
        page->scaffold()->closeDrawer();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);

    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    // The drawer is there without a tap on a card, and finishOne() acts on order 3, the detail
    // loaded in the rounds before.
    auto* drawer = qobject_cast<OrderCallingDetailDrawer*>(page->scaffold()->drawer());
    ASSERT_TRUE(drawer);
    const qsizetype details = sent(kOrderDetailPath).size();
    drawer->finishOne();
    auto* alert = topDialog<KeloAlertCustom>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->contentLabel()->text(), u"一键完成后，订单将移除排队列表，状态变更为已完成。");
    navigator->pop(1);
    ASSERT_TRUE(waitFor([&] { return sent(kCallingFinishPath).size() == 1; }));
    // A single order goes out as an array of one with `call` true, whereas finishing the whole
    // board sends `call` false.
    EXPECT_EQ(body(sent(kCallingFinishPath).first()), Json::object({{"orderId", Json::array({3})}, {"call", true}}));
    ASSERT_TRUE(waitFor([&] { return sent(kOrderDetailPath).size() == details + 1; }));  // reloaded

    ASSERT_TRUE(waitFor([&] { return !detail()->loading; }));
    page->scaffold()->openDrawer();
    spin(milliseconds(400));
    // State 20 with order type 0 gives all four buttons, which is what makes place 2 the cup
    // label.
    ASSERT_EQ(drawer->footerButtons().size(), 4);
    tap(drawer->footerButtons().value(2));  // cup label
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/order/v1/order/orderPrint"_s).size() == 1; }));
    EXPECT_EQ(body(backend.requestsTo(u"api/order/v1/order/orderPrint"_s).first())[u"printType"], Json(1));
}

// The drawer open on a long order, scrolled down, when the order is read
// again (a step, a finish or a print reloads it): the same widgets stay where
// the cashier scrolled them, and a press on a footer button across that
// answer ends as one tap. A language switch sets the texts of the widgets
// there are: the drawer shows no Chinese caption afterwards.
TEST_F(OrderCallingPageTest, the_detail_drawer_keeps_its_place_and_a_press_across_a_reload_and_a_language_switch) {
    serveMix();
    answerPost(u"api/order/v1/order/orderPrint"_s);
    std::vector<Json> lines;
    // Twelve lines are there to make the content taller than the view, which the check of the
    // bar's maximum confirms. The quantities run 1, 2, 3 and repeat.
    for (int i = 0; i < 12; ++i) lines.push_back(callingGoods("生椰拿铁", 1 + i % 3));
    backend.addRule({.method = "GET", .path = kOrderDetailPath, .body = callingDetail(3, 20, 0, 13, u"13800000000"_s, lines)});
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    tap(card(page, 3), card(page, 3)->bodyRect().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(waitFor([&] { return !detail()->loading && detail()->state().reply.code == 0; }));
    QPointer<OrderCallingDetailDrawer> drawer = qobject_cast<OrderCallingDetailDrawer*>(page->scaffold()->drawer());
    ASSERT_TRUE(drawer);
    QWidget* window = navigator.get();
    // Slid in: the whole drawer on screen.
    ASSERT_TRUE(waitFor([&] { return drawer->isVisible() && window->rect().contains(QRect(drawer->mapTo(window, QPoint()), drawer->size())); }));
    auto* scroll = drawer->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QPointer<QScrollBar> bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 150);
    QPointer<OrderCallingGoodsItem> line = drawer->findChild<OrderCallingGoodsItem*>(u"OrderCallingGoods"_s);
    ASSERT_TRUE(line);

    qsizetype details = sent(kOrderDetailPath).size();
    // The answer is the same as before, so there is no reason to make a row anew; `line` would
    // read null if it had been.
    const Scrolled scrolled = scrollThenReload(bar, 150, [&] { detail()->fetch(3); }, [&] {
        return sent(kOrderDetailPath).size() > details && !detail()->loading;
    });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 150);
    EXPECT_EQ(scrolled.after, 150);
    EXPECT_TRUE(line) << "a goods row read again as it was was made anew";

    QPointer<KeloButton> receipt = drawer->footerButtons().value(3);
    ASSERT_TRUE(receipt);
    details = sent(kOrderDetailPath).size();
    // The receipt button is pressed, the detail read again and the button released. A button made
    // anew would lose the tap, and a doubled tap would show in `taps`.
    const Pressed pressed = pressAcross(receipt.data(), [&] { detail()->fetch(3); }, [&] {
        return sent(kOrderDetailPath).size() > details && !detail()->loading;
    });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/order/v1/order/orderPrint"_s).size() == 1; }));

    const auto& zh = t().orderCalling;
    // Built before the switch, because t() and the status text answer for the current locale. The
    // goods names stay Chinese in either language, so the check goes by these captions and not by
    // Chinese characters as such.
    const QStringList captions{zh.detail.orderNo + u':', zh.detail.orderedBy + u':', zh.detail.orderTime + u':',
                               zh.detail.orderGoods, zh.detail.totalItemsPrefix, zh.actions.finishAll,
                               zh.actions.printCupSticker, zh.actions.printReceipt, u"    "_s + zh.actions.copy,
                               orderCallingStatusText(20)};
    LocaleSettings::instance().setLocale(AppLocale::en);
    settleInput();
    ASSERT_TRUE(drawer);
    EXPECT_TRUE(receipt) << "a language switch made the footer anew";
    EXPECT_TRUE(line) << "a language switch that leaves a goods row's texts made it anew";
    if (receipt) {
        EXPECT_EQ(receipt->text(), t().orderCalling.actions.printReceipt);
    }
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 150);
    QStringList shown;
    // Labels that are hidden within the drawer are left out, as their text is not on the screen.
    for (QLabel* l : drawer->findChildren<QLabel*>())
        if (l->isVisibleTo(drawer)) shown << l->text();
    for (KeloButton* b : drawer->footerButtons()) shown << b->text();
    for (const QString& caption : captions) EXPECT_FALSE(shown.contains(caption)) << caption.toStdString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OrderCallingPageTest, a_detail_that_failed_shows_the_failure_without_footer) {
    serveMix();
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    // The drawer treats a detail that was never fetched like one that failed: a message, and no
    // buttons that would act on an order.
    auto* drawer = new OrderCallingDetailDrawer(*scope);  // nothing fetched yet: code -1
    EXPECT_TRUE(drawer->footerButtons().isEmpty());
    auto* failed = drawer->findChild<KeloNoData*>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text(), u"获取详情失败");
    delete drawer;
}

}  // namespace
}  // namespace kelo::test

namespace kelo::test {
namespace {

TEST_F(OrderCallingPageTest, a_scanned_ticket_steps_its_order_and_reloads_the_board) {
    serveMix();
    answerPost(u"api/application/v1/mealScreen/incrementOrderStatus"_s);
    OrderCalling* page = openBoard();
    ASSERT_TRUE(page);
    auto* scanner = page->findChild<TicketQrCodeScanner*>();
    ASSERT_TRUE(scanner);
    const qsizetype lists = sent(kCallingListPath).size();
    // The signal is raised by hand in place of a real scan. The id is taken from the `orderId`
    // parameter and sent as a number. The order need not be on the board: the mix holds ids 1 to
    // 9, not 88.
    scanner->scanned(u"https://m.example.test/t?orderId=88"_s);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(u"api/application/v1/mealScreen/incrementOrderStatus"_s).size() == 1; }));
    EXPECT_EQ(body(backend.requestsTo(u"api/application/v1/mealScreen/incrementOrderStatus"_s).first()), Json::object({{"orderId", 88}}));
    ASSERT_TRUE(waitFor([&] { return sent(kCallingListPath).size() == lists + 1; }));
    // A code without the parameter does nothing.
    scanner->scanned(u"hello"_s);
    // A request caused by the second code would have this long to show up; the count has to stay
    // at the one from the first code.
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(u"api/application/v1/mealScreen/incrementOrderStatus"_s).size(), 1);
}

}  // namespace
}  // namespace kelo::test
