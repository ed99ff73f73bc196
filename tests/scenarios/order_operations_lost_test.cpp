// The order detail's operations whose answer is lost after the store took
// them, through the real start-up against the demo store: each step of an
// order (accept, finish making, finish, refuse, cancel an unpaid order,
// stop or finish a delivery, receive a mall order), the whole-order refund
// of a paid order (at the counter and in the mall), the prints and the
// seller's note. None is told as failed, none is sent twice: the order is
// read again and the cashier told the outcome is not known, with the state
// the store shows; a print is told not confirmed; a note's notes are read
// again and shown. A whole-order refund lost while another checkstand
// refunded the same order in the window is no proof of this one: the
// cashier is told the same, and the store refunded it once.
#include "another_terminal.h"
#include "demo_seed.h"
#include "desk_number_steps.h"
#include "lost_answers.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order/dialogs/order_reject_dialog.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/ui/order_clamped_text.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/widgets/reason/order_remark_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"

#include <QPlainTextEdit>

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kOpsUnknownTitle = u"操作结果未知"_s;

class OrderOperationsLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json& order(qint64 id) { return *store().demo().findOrder(id); }
    qint64 idOfNo(const QString& orderNo) {
        for (const Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == orderNo) return (*o)[u"id"].toInt();
        return 0;
    }

    // Signed in with `rights` over the orders (none: the store's own), on the order list.
    void startOnTheOrderList(const QStringList& rights) {
        if (!rights.isEmpty()) grantOrderRights(store(), rights);
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
    }
    void openOrder(qint64 id) {
        ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), id));
        ASSERT_TRUE(terminal().waitText(order(id)[u"orderNo"].toString())) << shown().toStdString();
        terminal().expectNotLoading(u"with the order's detail"_s);
    }
    // The detail's operator button of `action`, once the bar offers it.
    KeloButton* operatorButton(const QString& action) {
        KeloButton* button = nullptr;
        terminal().waitUntil(
            [&] {
                OrderOperator* bar = terminal().findShown<OrderOperator>();
                return bar && (button = bar->buttonFor(action)) && CashierTerminal::shownAndReachable(button);
            },
            u"the operator's "_s + action);
        return button;
    }
    bool offers(const QString& action) {
        OrderOperator* bar = terminal().findShown<OrderOperator>();
        return bar && bar->buttonFor(action);
    }
    // The detail's line of channel, type and state ("小程序 | 外卖 | 配送中").
    QString detailSummary() {
        auto* line = qobject_cast<OrderClampedText*>(shownNamed(u"orderSummary"_s));
        return line ? line->text() : QString();
    }
    // The toasts that come up from `act` on, until one reads `wanted` (a
    // failure when none does). A toast still up from before is let go first.
    QStringList toastsUntil(const std::function<void()>& act, const QString& wanted) {
        QStringList toasts;
        terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the earlier notice gone"_s);
        QString last = terminal().toast();
        act();
        const bool came = terminal().waitUntil(
            [&] {
                const QString now = terminal().toast();
                if (now != last && !now.isEmpty()) toasts << now;
                last = now;
                return toasts.contains(wanted);
            },
            u"the notice "_s + wanted);
        EXPECT_TRUE(came) << toasts.join(u" | ").toStdString();
        return toasts;
    }
    // The order's whole-order refund dialog from its "退单", loaded.
    OrderRejectDialog* openRejectDialog(qint64 orderId) {
        if (orderId == 70008 || orderId == 70009) openOrderListTab(terminal(), u"商城订单"_s);
        openOrder(orderId);
        KeloButton* reject = operatorButton(u"reject"_s);
        if (!reject) return nullptr;
        terminal().tap(reject, u"退单"_s);
        OrderRejectDialog* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderRejectDialog>()) && dialog->loaded(); },
                             u"the cancel dialog, loaded"_s);
        return dialog;
    }
    // The shown order's Print, once a finger can reach it.
    void tapPrint() {
        QWidget* print = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                for (QWidget* top : CashierTerminal::windows())
                    for (QWidget* w : top->findChildren<QWidget*>(u"orderPrintButton"_s))
                        if (CashierTerminal::shownAndReachable(w)) print = w;
                return print != nullptr;
            },
            u"the order's Print"_s))
            << shown().toStdString();
        terminal().tap(print, u"the order's Print"_s);
    }
    qsizetype sentHere(const QString& path) {
        qsizetype n = 0;
        for (const auto& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
};

// One step after another, each on an order in the state it needs, each
// taken by the store with its answer lost.
KELO_LOSES_ANSWERS(OrderOperationsLost, each_step_taken_with_its_answer_lost_is_read_again_and_told_not_confirmed,
                   {"POST", u"api/order/v1/order/accept"}, {"POST", u"api/order/v1/order/finish-make"},
                   {"POST", u"api/order/v1/order/finish"}, {"POST", u"api/order/v1/order/refusal"},
                   {"POST", u"api/order/v1/order/cancel"}, {"POST", u"api/order/v1/order/cancelDelivery"},
                   {"POST", u"api/order/v1/order/finish-delivery"}, {"POST", u"api/application/v1/shop/finish"});
TEST_F(OrderOperationsLost, each_step_taken_with_its_answer_lost_is_read_again_and_told_not_confirmed) {
    // Out for delivery: the delivery order by a platform, the paid counter
    // order made a delivery the store brings itself.
    const qint64 selfDelivered = kPaidOrder;
    order(70001).set(u"state"_s, 35);
    order(70001).set(u"deliveryType"_s, 2);
    order(70001).set(u"deliveryTypeText"_s, u"达达"_s);
    order(selfDelivered).set(u"orderType"_s, 1);
    order(selfDelivered).set(u"state"_s, 35);
    order(selfDelivered).set(u"deliveryType"_s, -1);
    order(selfDelivered).set(u"deliveryTypeText"_s, u"商家配送"_s);
    // A second order waiting to be accepted, to refuse; the mall's order sent, to receive.
    order(70003).set(u"state"_s, 10);
    order(70008).set(u"state"_s, 35);
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList({u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s,
                                                 u"CheckstandOrder.refusal"_s,
                                                 u"CheckstandOrderMall.view"_s, u"CheckstandOrderMall.finish"_s}));
    struct Step {
        qint64 orderId;
        const char16_t* action;
        const char16_t* path;
        qint64 stateAfter;
        const char16_t* shownAfter;
    };
    const Step steps[] = {
        {70007, u"accept", u"api/order/v1/order/accept", 20, u"制作中"},
        {70007, u"finish-make", u"api/order/v1/order/finish-make", 30, u"待取餐"},
        {70007, u"finish", u"api/order/v1/order/finish", 40, u"已完成"},
        {70003, u"refuse", u"api/order/v1/order/refusal", -10, u"已关闭"},
        {70002, u"cancel", u"api/order/v1/order/cancel", -10, u"已关闭"},
        {70001, u"cancel-delivery", u"api/order/v1/order/cancelDelivery", 30, u"待配送"},
        {selfDelivered, u"finish-selfDelivery", u"api/order/v1/order/finish-delivery", 40, u"已完成"},
        {70008, u"finish", u"api/application/v1/shop/finish", 40, u"已完成"},
    };
    for (const Step& s : steps) {
        const QString path = QString::fromUtf16(s.path);
        SCOPED_TRACE(path.toStdString());
        if (s.orderId == 70008) {
            ASSERT_NO_FATAL_FAILURE(openOrderListTab(terminal(), u"商城订单"_s));
        }
        ASSERT_NO_FATAL_FAILURE(openOrder(s.orderId));
        KeloButton* button = operatorButton(QString::fromUtf16(s.action));
        ASSERT_NE(button, nullptr) << shown().toStdString();
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
        const qsizetype sent = store().sent(path).size();
        terminal().tap(button, QString::fromUtf16(s.action));
        terminal().tapText(u"确定"_s);
        const QString told = readAlertClosing(terminal(), kOpsUnknownTitle);
        EXPECT_TRUE(told.contains(u"现为「"_s + QString::fromUtf16(s.shownAfter) + u"」"_s)) << told.toStdString();
        EXPECT_EQ(store().sent(path).size(), sent + 1) << "sent once";
        EXPECT_EQ(order(s.orderId)[u"state"].toInt(), s.stateAfter);
        EXPECT_TRUE(terminal().waitUntil([&] { return detailSummary().endsWith(QString::fromUtf16(s.shownAfter)); },
                                         u"the detail as the store holds it"_s))
            << detailSummary().toStdString();
        EXPECT_TRUE(terminal().waitUntil([&] { return !offers(QString::fromUtf16(s.action)) || s.stateAfter == 30; },
                                         u"the step not offered again"_s))
            << shown().toStdString();
        EXPECT_NE(terminal().toast(), u"操作成功"_s);
        terminal().expectNotLoading(u"after the lost step"_s);
    }
    terminal().expectSettled(u"after the steps"_s);
}

// The whole-order refund ("退单") of a paid order: the counter's, then the
// mall's, each taken with its answer lost.
KELO_LOSES_ANSWERS(OrderOperationsLost, a_whole_order_refund_taken_with_its_answer_lost_is_never_told_as_failed,
                   {"POST", u"api/order/v1/order/cancel"}, {"POST", u"api/application/v1/shop/cancel"});
TEST_F(OrderOperationsLost, a_whole_order_refund_taken_with_its_answer_lost_is_never_told_as_failed) {
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList({u"CheckstandOrder.view"_s, u"CheckstandOrder.refundOrder"_s,
                                                 u"CheckstandOrderMall.view"_s, u"CheckstandOrderMall.refundOrder"_s}));
    for (const auto& [orderId, path] : {std::pair{kPaidOrder, u"api/order/v1/order/cancel"_s},
                                        std::pair{qint64(70009), u"api/application/v1/shop/cancel"_s}}) {
        SCOPED_TRACE(path.toStdString());
        OrderRejectDialog* dialog = openRejectDialog(orderId);
        ASSERT_NE(dialog, nullptr) << shown().toStdString();
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
        terminal().tap(dialog->footer()->confirmButton(), u"the cancel's Confirm"_s);
        const QString told = readAlertClosing(terminal(), kOpsUnknownTitle);
        EXPECT_TRUE(told.contains(u"现为「已关闭」"_s)) << told.toStdString();
        EXPECT_TRUE(told.contains(t().order.refundAttempt.orderClosed)) << told.toStdString();
        EXPECT_NE(terminal().toast(), u"操作成功"_s);
        EXPECT_FALSE(terminal().toast().contains(u"[411]"_s)) << terminal().toast().toStdString();
        EXPECT_EQ(store().sent(path).size(), 1) << "sent once";
        EXPECT_EQ(order(orderId)[u"state"].toInt(), -10);
        EXPECT_EQ(order(orderId)[u"refundState"].toInt(), 2) << "refunded once, whole";
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderOperator>() && !offers(u"reject"_s); },
                                         u"no second cancel offered"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"after the lost refund"_s);
    }
    terminal().expectSettled(u"after the refunds"_s);
}

// Ours lost before the store heard it, while the other checkstand's
// identical refund of the order reaches it in the window.
TEST_F(OrderOperationsLost, another_checkstands_whole_order_refund_in_the_window_is_no_proof_of_this_one) {
    const qint64 counter = idOfNo(u"202612180001000108"_s);
    ASSERT_GT(counter, 0);
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList({u"CheckstandOrder.view"_s, u"CheckstandOrder.refundOrder"_s,
                                                 u"CheckstandOrderMall.view"_s, u"CheckstandOrderMall.refundOrder"_s}));
    for (const auto& [orderId, path] : {std::pair{counter, u"api/order/v1/order/cancel"_s},
                                        std::pair{qint64(70008), u"api/application/v1/shop/cancel"_s}}) {
        SCOPED_TRACE(path.toStdString());
        OrderRejectDialog* dialog = openRejectDialog(orderId);
        ASSERT_NE(dialog, nullptr) << shown().toStdString();
        anotherTerminalSendsItInstead(store(), path);
        terminal().tap(dialog->footer()->confirmButton(), u"the cancel's Confirm"_s);
        const QString told = readAlertClosing(terminal(), kOpsUnknownTitle);
        EXPECT_TRUE(told.contains(t().order.refundAttempt.orderClosed)) << "never told refunded here: " << told.toStdString();
        EXPECT_NE(terminal().toast(), u"操作成功"_s);
        EXPECT_EQ(sentHere(path), 1) << "nothing sent again over the other's refund";
        EXPECT_EQ(order(orderId)[u"state"].toInt(), -10);
        EXPECT_EQ(order(orderId)[u"refundState"].toInt(), 2);
        terminal().expectNotLoading(u"after the other's refund"_s);
    }
    terminal().expectSettled(u"after the refunds"_s);
}

// Prints lost on the way back: the tickets come out, the cashier is told
// the print is not confirmed, never that it failed. A seller's note lost
// on the way back: its notes are read again and show it, once.
KELO_LOSES_ANSWERS(OrderOperationsLost, a_print_or_a_note_taken_with_its_answer_lost_is_told_not_confirmed,
                   {"POST", u"api/order/v1/order/orderPrint"}, {"POST", u"api/order/v1/order/orderAfterPayPrint"},
                   {"POST", u"api/order/v1/order/submit-remark"}, {"POST", u"api/application/v1/payCode/payCodeOrderPrint"});
TEST_F(OrderOperationsLost, a_print_or_a_note_taken_with_its_answer_lost_is_told_not_confirmed) {
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList({}));
    // The paid counter order's reprint, then the table's order paid after the meal.
    for (const auto& [orderId, path] : {std::pair{kPaidOrder, u"api/order/v1/order/orderPrint"_s},
                                        std::pair{qint64(70006), u"api/order/v1/order/orderAfterPayPrint"_s}}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_NO_FATAL_FAILURE(openOrder(orderId));
        ASSERT_NO_FATAL_FAILURE(tapPrint());
        OrderPrintDialog* choose = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (choose = terminal().findShown<OrderPrintDialog>()) != nullptr && choose->settled(); },
            u"the print choice"_s));
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
        const qsizetype printed = store().printed().size();
        const QStringList toasts = toastsUntil(
            [&] { terminal().tap(choose->footer()->confirmButton(), u"the print choice's Print"_s); },
            t().order.operator_.printCommandUnknown);
        EXPECT_FALSE(std::any_of(toasts.cbegin(), toasts.cend(), [](const QString& s) { return s.contains(u"[411]"_s); }))
            << toasts.join(u" | ").toStdString();
        EXPECT_EQ(store().sent(path).size(), 1) << "sent once";
        EXPECT_TRUE(terminal().waitUntil([&] { return store().printed().size() > printed; }, u"the tickets printed"_s));
        terminal().expectNotLoading(u"after the lost print"_s);
    }

    // A note on the paid counter order.
    ASSERT_NO_FATAL_FAILURE(openOrder(kPaidOrder));
    KeloButton* remark = operatorButton(u"remark"_s);
    ASSERT_NE(remark, nullptr) << shown().toStdString();
    terminal().tap(remark, u"备注"_s);
    OrderRemarkDialog* notes = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (notes = terminal().findShown<OrderRemarkDialog>()) != nullptr; },
                                     u"the notes dialog"_s));
    terminal().type(notes->input()->editor(), u"少冰"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return notes->input()->controller()->text() == u"少冰"_s; }, u"the note typed"_s));
    const QString path = u"api/order/v1/order/submit-remark"_s;
    const QString read = u"api/order/v1/order/remark"_s;
    injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
    const qsizetype reads = store().sent(read).size();
    const QStringList toasts =
        toastsUntil([&] { terminal().tap(notes->footer()->confirmButton(), u"添加"_s); }, t().order.remarkDialog.addUnknown);
    EXPECT_FALSE(toasts.contains(t().order.remarkDialog.addSuccess)) << toasts.join(u" | ").toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(read).size() > reads && notes->notes().size() == 1; },
                                     u"the notes read again, showing it"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(path).size(), 1) << "sent once";
    EXPECT_EQ(order(kPaidOrder)[u"remarkCount"].toInt(), 1) << "the store holds it once";
    terminal().screenshot(u"note_not_confirmed"_s);
    terminal().closeDialog(t().order.remarkDialog.title, t().common.cancel);

    // A pay-code order's receipt, from the customer page's pay-code orders.
    terminal().tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
    terminal().tapText(u"收款码订单"_s);
    ASSERT_TRUE(terminal().waitText(u"门店收款码"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the pay-code orders"_s);
    ASSERT_NO_FATAL_FAILURE(tapPrint());
    const QString payCodePrint = u"api/application/v1/payCode/payCodeOrderPrint"_s;
    ASSERT_TRUE(terminal().waitText(u"打印"_s)) << shown().toStdString();
    injectFault(store(), "POST", payCodePrint, StoreFault::dropped, {.storeActs = true});
    const QStringList printed = toastsUntil(
        [&] {
            if (auto* dialog = terminal().findShown<PayCodeOrderPrintDialog>())
                terminal().tap(dialog->footer()->confirmButton(), u"the pay-code print's Print"_s);
        },
        t().order.operator_.printCommandUnknown);
    EXPECT_FALSE(std::any_of(printed.cbegin(), printed.cend(), [](const QString& s) { return s.contains(u"[411]"_s); }))
        << printed.join(u" | ").toStdString();
    EXPECT_EQ(store().sent(payCodePrint).size(), 1) << "sent once";
    terminal().expectSettled(u"after the note and the prints"_s);
}

}  // namespace
}  // namespace kelo::scenario
