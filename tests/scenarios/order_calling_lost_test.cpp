// The order-calling board's requests whose answer is lost after the store
// took them, through the real start-up against the demo store. A card's
// step: the board reads its list again and the card offers the step after
// the one the store made, so the next tap never asks the same step again.
// Calling a number again and finishing every order: told not confirmed,
// the list read again. A ticket's step (each one moves the order on): the
// cashier is told it is not known; the next scan of that ticket reads the
// order and shows its status instead of stepping it, and the scan after
// that steps it.
#include "demo_seed.h"
#include "desk_number_steps.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order_calling/order_calling_list.h"
#include "support/test_support.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_code_scanner.h"

#include <QTest>

#include <optional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kBoardWaiting = 70007;  // the mini-program order A007, waiting to be accepted

class OrderCallingLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const Json& order(qint64 id) { return *store().demo().findOrder(id); }

    OrderCallingItem* card(qint64 orderId) {
        for (QWidget* top : CashierTerminal::windows())
            for (OrderCallingItem* c : top->findChildren<OrderCallingItem*>())
                if (c->isVisible() && c->order().id == orderId) return c;
        return nullptr;
    }
    // The card's two buttons' texts, "primary / secondary".
    std::optional<QString> cardText(qint64 orderId) {
        OrderCallingItem* c = card(orderId);
        if (!c) return std::nullopt;
        return c->primaryText() + u" / "_s + c->secondaryText();
    }
    // A finger on the card's primary (or secondary) button.
    void tapCard(qint64 orderId, bool primary) {
        // Reachable by a finger, the board's page come to rest.
        OrderCallingItem* c = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                return (c = card(orderId)) && CashierTerminal::shownAndReachable(c) &&
                       terminal().findShown<PanelTransition>() == nullptr;
            },
            u"the card at rest"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"before the card's tap"_s);
        QWidget* top = c->window();
        const QRect at = primary ? c->primaryRect() : c->secondaryRect();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, c->mapTo(top, at.center()));
    }
    bool cardReads(qint64 orderId, const QString& text) {
        return terminal().waitUntil([&] { return cardText(orderId).value_or(QString()) == text; }, u"the card "_s + text);
    }
    bool toastSays(const QString& text) {
        return terminal().waitUntil([&] { return terminal().toast() == text; }, u"the notice "_s + text);
    }
    void openBoard() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        terminal().tapText(u"叫号"_s);
        terminal().expectNotLoading(u"on the calling board"_s);
        ASSERT_TRUE(cardReads(kBoardWaiting, u"开始制作 / "_s)) << cardText(kBoardWaiting).value_or(u"(none)"_s).toStdString();
    }
    // The scan gun reads the order's ticket link into the board's scanner.
    void scanTicketOf(qint64 orderId) {
        KeloCodeScanner* scanner = readingCodeScanner();
        if (!scanner) terminal().failWithScreenshot(u"ticket_scanner_not_reading"_s, u"the board's scanner has no focus"_s);
        ASSERT_NE(scanner, nullptr);
        QTest::keyClicks(scanner, u"https://m.example.com/pages/order/detail?storeId=2001&orderId=%1"_s.arg(orderId));
        QTest::keyClick(scanner, Qt::Key_Return);
    }
};

// The card's start, taken with its answer lost; then a call again and the
// board's Finish All, each taken with its answer lost.
KELO_LOSES_ANSWERS(OrderCallingLost, a_cards_step_taken_with_its_answer_lost_is_read_again_and_never_asked_twice,
                   {"POST", u"api/order/v1/order/accept"}, {"POST", u"api/application/v1/mealScreen/mealScreenCallAgain"},
                   {"POST", u"api/application/v1/mealScreen/mealScreenOneClickFinish"});
TEST_F(OrderCallingLost, a_cards_step_taken_with_its_answer_lost_is_read_again_and_never_asked_twice) {
    ASSERT_NO_FATAL_FAILURE(openBoard());
    const QString accept = u"api/order/v1/order/accept"_s;
    injectFault(store(), "POST", accept, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(tapCard(kBoardWaiting, true));
    EXPECT_TRUE(toastSays(t().orderCalling.feedback.stepUnknown)) << terminal().toast().toStdString();
    // The board read again: the card offers the step after the store's.
    ASSERT_TRUE(cardReads(kBoardWaiting, u"通知取餐 / "_s)) << cardText(kBoardWaiting).value_or(u"(none)"_s).toStdString();
    terminal().screenshot(u"board_after_a_lost_step"_s);
    ASSERT_NO_FATAL_FAILURE(tapCard(kBoardWaiting, true));
    ASSERT_TRUE(cardReads(kBoardWaiting, u"取餐完成 / 再次通知"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(accept).size(), 1) << "accepted once";
    EXPECT_EQ(store().sent(u"api/order/v1/order/finish-make"_s).size(), 1);
    EXPECT_EQ(order(kBoardWaiting)[u"state"].toInt(), 30);

    // Called again, the answer lost: told not confirmed, never failed.
    const QString again = u"api/application/v1/mealScreen/mealScreenCallAgain"_s;
    injectFault(store(), "POST", again, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(tapCard(kBoardWaiting, false));
    EXPECT_TRUE(toastSays(t().orderCalling.feedback.notifyUnknown)) << terminal().toast().toStdString();
    EXPECT_EQ(store().sent(again).size(), 1);

    // Every unfinished order finished at once, the answer lost: the board
    // is read again and shows them gone.
    const QString finish = u"api/application/v1/mealScreen/mealScreenOneClickFinish"_s;
    QWidget* finishAll = shownNamed(u"OrderCallingFinishAll"_s);
    ASSERT_NE(finishAll, nullptr) << shown().toStdString();
    injectFault(store(), "POST", finish, StoreFault::dropped, {.storeActs = true});
    terminal().tap(finishAll, u"Finish All"_s);
    terminal().tapText(u"确定"_s);
    EXPECT_TRUE(toastSays(t().orderCalling.feedback.finishUnknown)) << terminal().toast().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return !card(kBoardWaiting); }, u"the finished orders off the board"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(finish).size(), 1);
    EXPECT_EQ(order(kBoardWaiting)[u"state"].toInt(), 40);
    terminal().expectSettled(u"after the board's lost answers"_s);
}

// The waiting order's ticket steps it with its answer lost; the next scan of
// that ticket reads the order and tells its status, stepping nothing; the
// scan after that steps it on once more.
KELO_LOSES_ANSWERS(OrderCallingLost, a_tickets_step_lost_is_read_before_the_ticket_steps_again,
                   {"POST", u"api/application/v1/mealScreen/incrementOrderStatus"});
TEST_F(OrderCallingLost, a_tickets_step_lost_is_read_before_the_ticket_steps_again) {
    ASSERT_NO_FATAL_FAILURE(openBoard());
    const QString step = u"api/application/v1/mealScreen/incrementOrderStatus"_s;
    const QString detail = u"api/order/v1/order/detail"_s;
    injectFault(store(), "POST", step, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(scanTicketOf(kBoardWaiting));
    EXPECT_TRUE(toastSays(t().orderCalling.feedback.scanUnknown)) << terminal().toast().toStdString();
    ASSERT_EQ(store().sent(step).size(), 1);
    EXPECT_EQ(order(kBoardWaiting)[u"state"].toInt(), 20) << "the store took it";

    // The scanner takes one code a second: the toast, up two seconds, goes first.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the notice gone"_s));
    const qsizetype reads = store().sent(detail).size();
    ASSERT_NO_FATAL_FAILURE(scanTicketOf(kBoardWaiting));
    EXPECT_TRUE(toastSays(t().orderCalling.feedback.scanRead(u"A007"_s, u"制作中"_s))) << terminal().toast().toStdString();
    EXPECT_GT(store().sent(detail).size(), reads) << "the order read";
    EXPECT_EQ(store().sent(step).size(), 1) << "nothing stepped over an unknown step";
    EXPECT_EQ(order(kBoardWaiting)[u"state"].toInt(), 20);
    ASSERT_TRUE(cardReads(kBoardWaiting, u"通知取餐 / "_s)) << cardText(kBoardWaiting).value_or(u"(none)"_s).toStdString();

    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the notice gone"_s));
    ASSERT_NO_FATAL_FAILURE(scanTicketOf(kBoardWaiting));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(step).size() == 2; }, u"the next step asked"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return order(kBoardWaiting)[u"state"].toInt() == 30; }, u"made at the store"_s));
    EXPECT_TRUE(cardReads(kBoardWaiting, u"取餐完成 / 再次通知"_s)) << cardText(kBoardWaiting).value_or(u"(none)"_s).toStdString();
    terminal().expectSettled(u"after the tickets"_s);
}

}  // namespace
}  // namespace kelo::scenario
