// A paid order voided from the order list by a cashier who holds the right:
// a drag to the left on its card shows "作废", the void dialog shows what
// was paid and with which tenders, a refusal of the back-end keeps the
// dialog and the order as they were, and the next confirm voids it: the
// card then reads "已作废" and the store holds the order as voided, its
// money untouched.
#include "demo_seed.h"
#include "order_list_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order/dialogs/order_nullify_dialog.h"
#include "pages/order/list/order_list_column.h"
#include "support/test_support.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_tap_area.h"

#include <QImage>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kNullifyPath = u"api/order/v1/order/nullify"_s;
// A counter order paid in full and done.
constexpr qint64 kDoneOrder = 70004;

class OrderVoid : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const Json& order() { return *store().demo().findOrder(kDoneOrder); }
    // A finger drawn leftwards over the card, as a cashier opens its action.
    void swipeLeft(QWidget* card) {
        QWidget* top = card->window();
        QWindow* win = top->windowHandle();
        const QPoint from = card->mapTo(top, card->rect().center());
        QTest::mousePress(win, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(win, from - QPoint(16 * i, 0));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(win, Qt::LeftButton, {}, from - QPoint(128, 0));
        QCoreApplication::processEvents();
    }
    // The done order's card drawn open and its "作废" tapped: the void dialog.
    OrderNullifyDialog* openVoidDialog() {
        OrderItemCard* card = nullptr;
        if (!terminal().waitUntil([&] { return (card = orderCardScrolledTo(kDoneOrder)) != nullptr; }, u"the done order's card"_s))
            return nullptr;
        terminal().expectNotLoading(u"with the order's detail"_s);
        OrderSwipeRow* row = rowOf(kDoneOrder);
        if (!row || !row->action()) return nullptr;
        swipeLeft(card);
        if (!terminal().waitUntil([&] { return row->isOpen() && CashierTerminal::shownAndReachable(row->action()); },
                                  u"the card's 作废"_s))
            return nullptr;
        terminal().tap(row->action(), u"the card's 作废"_s);
        OrderNullifyDialog* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderNullifyDialog>()) != nullptr; }, u"the void dialog"_s);
        return dialog;
    }
    static OrderSwipeRow* rowOf(qint64 id) {
        for (QWidget* top : CashierTerminal::windows())
            for (OrderList* list : top->findChildren<OrderList*>())
                if (list->isVisible())
                    if (OrderSwipeRow* row = list->rowFor(id)) return row;
        return nullptr;
    }
};

TEST_F(OrderVoid, a_paid_order_is_voided_from_its_card_after_a_refused_try) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.nullify"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(store().demo().findOrder(kDoneOrder));
    ASSERT_TRUE(order()[u"isPaid"].toBool());
    const double paid = order()[u"payPrice"].toReal();

    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    OrderItemCard* card = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (card = orderCardScrolledTo(kDoneOrder)) != nullptr; }, u"the done order's card"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"with the order's detail"_s);
    OrderSwipeRow* row = rowOf(kDoneOrder);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->action()) << "the cashier may void it";
    swipeLeft(card);
    ASSERT_TRUE(terminal().waitUntil([&] { return row->isOpen() && row->card()->x() == -row->action()->width() &&
                                                CashierTerminal::shownAndReachable(row->action()); },
                                     u"the card's 作废"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"作废"_s));
    // On red, in white, as the cashier sees it.
    const QImage pane = row->action()->grab().toImage();
    EXPECT_EQ(pane.pixelColor(2, 2), KeloColor::danger);
    terminal().screenshot(u"order_void_offered"_s);

    // The dialog: what was paid, how; the back-end refuses once.
    terminal().tap(row->action(), u"the card's 作废"_s);
    OrderNullifyDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderNullifyDialog>()) != nullptr; },
                                     u"the void dialog"_s));
    EXPECT_TRUE(dialog->amountText().contains(u"22"_s)) << dialog->amountText().toStdString();
    EXPECT_EQ(paid, 22.0);
    EXPECT_FALSE(dialog->tenderTexts().isEmpty());
    terminal().screenshot(u"order_void_dialog"_s);
    injectFault(store(), "POST", kNullifyPath, StoreFault::refusal);
    terminal().tap(dialog->footer()->confirmButton(), u"the void's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kNullifyPath).size() == 1; }, u"the refused void"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused void"_s);
    ASSERT_EQ(terminal().findShown<OrderNullifyDialog>(), dialog) << "the dialog stays for another try";
    EXPECT_EQ(order()[u"isNullify"].toInt(), 0);

    // Confirmed again: voided, the card says so, the money stays as it was.
    terminal().tap(dialog->footer()->confirmButton(), u"the void's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderNullifyDialog>() == nullptr; }, u"the void done"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kNullifyPath).size(), 2);
    EXPECT_EQ(bodyOf(store().sent(kNullifyPath).last())[u"id"].toInt(), kDoneOrder);
    EXPECT_EQ(order()[u"isNullify"].toInt(), 1);
    EXPECT_TRUE(order()[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order()[u"payPrice"].toReal(), paid);
    // Its card, drawn open again, reads "已作废", and a tap there opens nothing.
    ASSERT_TRUE(terminal().waitUntil([&] { return (card = orderCardScrolledTo(kDoneOrder)) != nullptr; }, u"the voided card"_s));
    row = rowOf(kDoneOrder);
    ASSERT_TRUE(row && row->action());
    swipeLeft(card);
    ASSERT_TRUE(terminal().waitUntil([&] { return row->isOpen() && row->card()->x() == -row->action()->width() &&
                                                CashierTerminal::shownAndReachable(row->action()); },
                                     u"the card's 已作废"_s));
    EXPECT_TRUE(terminal().waitText(u"已作废"_s)) << shown().toStdString();
    terminal().screenshot(u"order_voided"_s);
    QTest::mouseClick(row->action()->window()->windowHandle(), Qt::LeftButton, {},
                      row->action()->mapTo(row->action()->window(), row->action()->rect().center()));
    terminal().expectSettled(u"after a tap on 已作废"_s);
    EXPECT_EQ(terminal().findShown<OrderNullifyDialog>(), nullptr);
    EXPECT_EQ(store().sent(kNullifyPath).size(), 2);
    terminal().expectSettled(u"after the void"_s);
}

// The void taken by the store with its answer lost: the dialog closes
// without marking the card voided, the cashier is told to check the list,
// never that it failed; the store voided it once.
KELO_LOSES_ANSWERS(OrderVoid, a_void_taken_with_its_answer_lost_is_told_to_be_checked_and_sent_once,
                   {"POST", u"api/order/v1/order/nullify"});
TEST_F(OrderVoid, a_void_taken_with_its_answer_lost_is_told_to_be_checked_and_sent_once) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.nullify"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    OrderNullifyDialog* dialog = openVoidDialog();
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    injectFault(store(), "POST", kNullifyPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(dialog->footer()->confirmButton(), u"the void's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderNullifyDialog>() == nullptr; }, u"the dialog closed"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().order.nullifyDialog.outcomeUnknown; },
                                     u"told to check"_s))
        << terminal().toast().toStdString();
    EXPECT_EQ(store().sent(kNullifyPath).size(), 1);
    EXPECT_EQ(order()[u"isNullify"].toInt(), 1) << "voided once at the store";
    terminal().expectSettled(u"after the lost void"_s);
}

}  // namespace
}  // namespace kelo::scenario
