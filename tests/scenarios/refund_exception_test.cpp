// Failed refunds and refund records from the order list of the demo store.
// The order whose refund failed is refunded again through "继续退款" →
// "重新退款"; another is recorded as refunded offline through "退款完成",
// first refused without the "已完成线下退款" tick, then confirmed with it.
// The back-end receives the order and the failed refund's log, and the
// detail then shows the order without its refund exception. The partly
// refunded order's "退款详情" opens its refund records with one card per
// refund.
#include "another_terminal.h"
#include "lost_answers.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order/widgets/refund/refund_exception_dialog.h"
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "pages/order/widgets/refund/refund_status_tag.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"

#include <QVariantAnimation>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo's refund orders by their numbers (refund_records.json).
const QString kPartlyRefunded = u"202612180001000101"_s;
const QString kFailedToRetry = u"202612180001000104"_s;
const QString kFailedToComplete = u"202612180001000105"_s;

class RefundExceptions : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The store's cashier may refund orders (the "继续退款" action needs it).
    void prepareStore() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s, u"CheckstandPay.cashDrawer"_s});
    }
    qint64 idOf(const QString& orderNo) {
        for (Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == orderNo) return (*o)[u"id"].toInt();
        return 0;
    }
    void openOrder(const QString& orderNo) {
        const qint64 orderId = idOf(orderNo);
        ASSERT_NE(orderId, 0) << "the demo has no order " << orderNo.toStdString();
        // The step reports a missing or unselected card without stopping;
        // nothing after it holds then. An earlier, unrelated failure must not
        // stop the walk here.
        const bool clean = !HasFailure();
        ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
        if (clean) {
            ASSERT_FALSE(HasFailure()) << "the order " << orderNo.toStdString() << " was not selected";
        }
        ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    }
    RefundExceptionDialog* dialog() { return terminal().findShown<RefundExceptionDialog>(); }
    // "继续退款", then the menu's entry `entry`: the failed-refund dialog.
    RefundExceptionDialog* continueRefund(const QString& entry) {
        terminal().tapText(u"继续退款"_s);
        RefundExceptionDialog* d = nullptr;
        if (!terminal().waitUntil([&] { return terminal().findText(entry) != nullptr; }, u"the continue menu"_s)) return nullptr;
        terminal().tapText(entry);
        terminal().waitUntil([&] { return (d = dialog()) != nullptr; }, u"the failed-refund dialog"_s);
        return d;
    }
    QList<Json> bodies(QStringView path) {
        QList<Json> out;
        for (const auto& r : store().sent(path)) {
            auto b = r.bodyJson();
            out << (b ? *b : Json());
        }
        return out;
    }
    // The order list's card of the order carries the refund exception mark.
    bool cardMarked(const QString& orderNo) {
        OrderItemCard* card = listedOrderCard(idOf(orderNo));
        return card && card->texts().contains(u"退款异常"_s);
    }
    // The card follows the detail without the list reloading. The list may
    // have moved under a card cut by its edge: it is scrolled back to it.
    bool cardUnmarked(const QString& orderNo) {
        return terminal().waitUntil(
            [&] {
                OrderItemCard* card = orderCardScrolledTo(idOf(orderNo));
                return card && !card->texts().contains(u"退款异常"_s);
            },
            u"the order's card without its refund exception"_s);
    }
    // Signed in with the refund rights, on the order list.
    void startOnTheOrderList() {
        prepareStore();
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
    }
    // The refund records the store holds for the order.
    qsizetype recordsOf(const QString& orderNo) {
        const Json& records = (*store().demo().findOrder(idOf(orderNo)))[u"refundInfo"][u"refundDetail"];
        return records.isArray() ? qsizetype(records.size()) : 0;
    }
    // The dialog's Confirm (the offline tick first, to complete), then the
    // outcome not known, and the dialog left by its Cancel.
    QString confirmLost(RefundExceptionDialog* d) {
        if (d->offlineBox()) {
            terminal().tap(d->offlineRow(), u"the offline refund row"_s);
            EXPECT_TRUE(d->offlineConfirmed());
        }
        terminal().tap(d->footer()->confirmButton(), u"the dialog's Confirm"_s);
        const QString told = readAlertClosing(terminal(), u"操作结果未知"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return dialog() && !dialog()->submitting(); }, u"the dialog free"_s));
        if (dialog()) terminal().tap(dialog()->footer()->cancelButton(), u"the dialog's Cancel"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return dialog() == nullptr; }, u"the dialog left"_s));
        return told;
    }
    // The detail of the shown order no longer carries a refund exception.
    bool exceptionGone() {
        return terminal().waitUntil(
            [&] { return terminal().findShown<RefundStatusTag>() == nullptr && terminal().findText(u"继续退款"_s) == nullptr; },
            u"the detail after the refund"_s);
    }
};

TEST_F(RefundExceptions, a_failed_refund_is_retried_and_another_completed_offline_from_the_order_list) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);

    // Retry: the dialog shows the failure, Confirm sends the retry at once.
    ASSERT_NO_FATAL_FAILURE(openOrder(kFailedToRetry));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<RefundStatusTag>() != nullptr; }, u"the tag"_s));
    EXPECT_EQ(terminal().findShown<RefundStatusTag>()->text(), u"退款异常"_s);
    EXPECT_TRUE(cardMarked(kFailedToRetry));
    const qsizetype listLoads = store().sent(u"api/order/v1/order/list").size();
    RefundExceptionDialog* retry = continueRefund(u"重新退款"_s);
    ASSERT_NE(retry, nullptr) << shown().toStdString();
    EXPECT_EQ(retry->offlineBox(), nullptr);
    EXPECT_EQ(retry->failReasonText(), u"失败原因: 微信退款失败：用户零钱账户异常"_s);
    EXPECT_EQ(retry->amountText(), u"￥22"_s);
    terminal().screenshot(u"retry_dialog"_s);
    terminal().tap(retry->footer()->confirmButton(), u"the retry's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog() == nullptr; }, u"the retry dialog closing"_s));
    ASSERT_EQ(bodies(u"api/order/v1/order/retryRefund").size(), 1);
    EXPECT_EQ(bodies(u"api/order/v1/order/retryRefund").first(),
              Json::object({{"orderId", idOf(kFailedToRetry)}, {"logId", 5104}}));
    EXPECT_TRUE(exceptionGone()) << shown().toStdString();
    EXPECT_TRUE(cardUnmarked(kFailedToRetry));
    EXPECT_EQ(store().sent(u"api/order/v1/order/list").size(), listLoads) << "the card was patched, the list not reloaded";
    EXPECT_TRUE(terminal().waitText(u"退款详情"_s)) << "the refunded order links its refund details";

    // Complete: refused without the tick, sent with it.
    ASSERT_NO_FATAL_FAILURE(openOrder(kFailedToComplete));
    RefundExceptionDialog* complete = continueRefund(u"退款完成"_s);
    ASSERT_NE(complete, nullptr) << shown().toStdString();
    ASSERT_NE(complete->offlineBox(), nullptr);
    terminal().tap(complete->footer()->confirmButton(), u"Confirm without the tick"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请先勾选已完成线下退款"_s; }, u"the reminder"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(store().sent(u"api/order/v1/order/refundComplete").isEmpty());
    EXPECT_EQ(dialog(), complete);
    terminal().tap(complete->offlineRow(), u"the offline refund row"_s);
    EXPECT_TRUE(complete->offlineConfirmed());
    // The tick is drawn in by the box's animation: the picture waits for its end.
    const auto* tickIn = complete->offlineBox()->findChild<QVariantAnimation*>();
    EXPECT_TRUE(terminal().waitUntil([&] { return !tickIn || tickIn->state() == QAbstractAnimation::Stopped; },
                                     u"the tick drawn in"_s));
    terminal().screenshot(u"complete_dialog_ticked"_s);
    terminal().tap(complete->footer()->confirmButton(), u"Confirm with the tick"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog() == nullptr; }, u"the complete dialog closing"_s));
    ASSERT_EQ(bodies(u"api/order/v1/order/refundComplete").size(), 1);
    EXPECT_EQ(bodies(u"api/order/v1/order/refundComplete").first(),
              Json::object({{"orderId", idOf(kFailedToComplete)}, {"logId", 5105}, {"confirmed", true}}));
    EXPECT_TRUE(exceptionGone()) << shown().toStdString();
    EXPECT_TRUE(cardUnmarked(kFailedToComplete));
    terminal().expectSettled(u"after the completed refund"_s);
}

// The retry of a failed refund, then the offline completion of another,
// each taken by the store with its answer lost: the refund that may have
// gone through is never told as failed. The order is read again, shows no
// refund exception, and the cashier is told the outcome is not known; the
// store settled each once.
KELO_LOSES_ANSWERS(RefundExceptions, a_retry_or_a_completion_taken_with_its_answer_lost_is_never_told_as_failed,
                   {"POST", u"api/order/v1/order/retryRefund"}, {"POST", u"api/order/v1/order/refundComplete"});
TEST_F(RefundExceptions, a_retry_or_a_completion_taken_with_its_answer_lost_is_never_told_as_failed) {
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList());
    for (const auto& [orderNo, entry, path] :
         {std::tuple{kFailedToRetry, u"重新退款"_s, u"api/order/v1/order/retryRefund"_s},
          std::tuple{kFailedToComplete, u"退款完成"_s, u"api/order/v1/order/refundComplete"_s}}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_NO_FATAL_FAILURE(openOrder(orderNo));
        const qsizetype records = recordsOf(orderNo);
        RefundExceptionDialog* d = continueRefund(entry);
        ASSERT_NE(d, nullptr) << shown().toStdString();
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
        const QString told = confirmLost(d);
        EXPECT_TRUE(told.contains(t().order.operator_.refundExceptionGone)) << told.toStdString();
        EXPECT_FALSE(terminal().toast().contains(u"[411]"_s)) << terminal().toast().toStdString();
        EXPECT_EQ(store().sent(path).size(), 1) << "sent once";
        EXPECT_EQ(recordsOf(orderNo), records + 1) << "settled once";
        EXPECT_TRUE(exceptionGone()) << shown().toStdString();
        EXPECT_TRUE(cardUnmarked(orderNo));
    }
    terminal().expectSettled(u"after the lost answers"_s);
}

// The retry lost before the store heard it, while the other checkstand
// retried the same failed refund in the window: that refund is no proof of
// this one; the cashier is told the order no longer shows the failure and
// that it may be another checkstand's doing, and nothing is sent again.
TEST_F(RefundExceptions, another_checkstands_retry_in_the_window_is_no_proof_of_this_one) {
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList());
    ASSERT_NO_FATAL_FAILURE(openOrder(kFailedToRetry));
    const qsizetype records = recordsOf(kFailedToRetry);
    RefundExceptionDialog* d = continueRefund(u"重新退款"_s);
    ASSERT_NE(d, nullptr) << shown().toStdString();
    const QString path = u"api/order/v1/order/retryRefund"_s;
    anotherTerminalSendsItInstead(store(), path);
    const QString told = confirmLost(d);
    EXPECT_TRUE(told.contains(t().order.operator_.refundExceptionGone)) << told.toStdString();
    EXPECT_NE(terminal().toast(), u"操作成功"_s);
    EXPECT_EQ(store().sent(path).size(), 1) << "nothing sent again";
    EXPECT_EQ(recordsOf(kFailedToRetry), records + 1) << "refunded once, by the other checkstand";
    EXPECT_TRUE(exceptionGone()) << shown().toStdString();
    terminal().expectSettled(u"after the other's retry"_s);
}

TEST_F(RefundExceptions, the_partly_refunded_order_shows_its_refund_records) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(openOrder(kPartlyRefunded));
    terminal().tapText(u"退款详情"_s);
    RefundInfoDrawer* drawer = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (drawer = terminal().findShown<RefundInfoDrawer>()) != nullptr && drawer->loaded(); },
        u"the refund records drawer"_s));
    EXPECT_EQ(drawer->orderId(), idOf(kPartlyRefunded));
    EXPECT_EQ(drawer->recordCards().size(), 2);
    EXPECT_EQ(drawer->goodsTable()->rowCount(), 3);
    EXPECT_EQ(drawer->goodsTable()->cellText(0, u"refundTotal"_s), u"2/1"_s);
    ASSERT_FALSE(drawer->refundedCard()->rows().isEmpty());
    EXPECT_EQ(drawer->refundedCard()->rows().value(1)->value(), u"￥15"_s);
    terminal().screenshot(u"refund_records"_s);
    drawer->closeDrawer();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<RefundInfoDrawer>() == nullptr; }, u"closed"_s));
    terminal().expectSettled(u"after the records"_s);
}

}  // namespace
}  // namespace kelo::scenario
