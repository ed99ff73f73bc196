// A pay-later counter order's collection whose answer is lost, through the
// real start-up against the demo store. Cash that pays it all, taken by the
// store with its answer lost: the collect information read again shows the
// order paid, the dialog closes as collected, and the cashier is told the
// collection is not confirmed (nothing is claimed as taken here, nothing is
// sent twice). Lost before the store heard it while another checkstand
// collected the same order in the window: that collection is no proof of
// this one, and the cashier is told the same. A scan whose pay answer is
// lost after the store charged the code: the pay status, polled, tells it
// paid, where a time-out stood before.
#include "another_terminal.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLostCollectNo = u"202612180003000303"_s;  // a counter order to pay after the meal, 22.00
const QString kLostCollectPath = u"api/store/v1/assistant/order/after-pay-collect"_s;
const QString kLostCollectInfo = u"api/store/v1/assistant/order/after-pay-info"_s;

class OrderCollectLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const Json& order() { return *store().demo().findOrder(orderId_); }

    // The counter order's collect dialog opened from the order list, loaded.
    OrderCollectDialog* openCollect() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s});
        startTerminal();
        if (HasFatalFailure()) return nullptr;
        for (const Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == kLostCollectNo) orderId_ = (*o)[u"id"].toInt();
        if (orderId_ <= 0) {
            ADD_FAILURE() << "no counter order to collect";
            return nullptr;
        }
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        return openCollectOf(terminal(), orderId_);
    }

    // 50 in cash handed over for the 22 owed: the cash entry settles at once.
    void payFiftyInCash(OrderCollectDialog* dialog) {
        terminal().tap(dialog->tile(u"现金支付"_s), u"the cash tile"_s);
        OrderCollectCashPayDialog* cash = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (cash = terminal().findShown<OrderCollectCashPayDialog>()) != nullptr; }, u"the cash amount"_s));
        terminal().tap(cash->quickButtons().at(1), u"the cash amount's 50"_s);
        ASSERT_DOUBLE_EQ(cash->inputPrice(), 50.0);
        terminal().tap(cash->confirmButton(), u"the cash amount's Pay"_s);
    }

    // The detail of the paid order offers no collection any more, and no
    // success of this terminal's was shown on the way.
    void expectPaidWithoutClaim() {
        EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<OrderCollectDialog>(); }, u"the dialog closed"_s));
        EXPECT_EQ(terminal().findShown<PayResDialog>(), nullptr) << "no success claimed";
        EXPECT_TRUE(terminal().waitUntil(
            [&] {
                OrderOperator* now = terminal().findShown<OrderOperator>();
                return now && !now->buttonFor(u"collect"_s);
            },
            u"no collection left"_s))
            << shown().toStdString();
    }

    qint64 orderId_ = 0;
};

KELO_LOSES_ANSWERS(OrderCollectLost, cash_that_pays_it_all_taken_with_its_answer_lost_reads_as_paid_not_unpaid,
                   {"POST", u"api/store/v1/assistant/order/after-pay-collect"});
TEST_F(OrderCollectLost, cash_that_pays_it_all_taken_with_its_answer_lost_reads_as_paid_not_unpaid) {
    OrderCollectDialog* dialog = openCollect();
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    injectFault(store(), "POST", kLostCollectPath, StoreFault::dropped, {.storeActs = true});
    const qsizetype reads = store().sent(kLostCollectInfo).size();
    ASSERT_NO_FATAL_FAILURE(payFiftyInCash(dialog));
    const QString told = readAlertClosing(terminal(), u"收款结果未知"_s);
    EXPECT_EQ(told, t().order.operator_.collectUnknownPaid);
    EXPECT_GT(store().sent(kLostCollectInfo).size(), reads) << "the collect information read again";
    ASSERT_NO_FATAL_FAILURE(expectPaidWithoutClaim());
    EXPECT_EQ(store().sent(kLostCollectPath).size(), 1) << "sent once";
    EXPECT_TRUE(order()[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order()[u"cashPrice"].toReal(), 50.0);
    EXPECT_DOUBLE_EQ(order()[u"giveChangePrice"].toReal(), 28.0);
    terminal().expectSettled(u"after the lost collection"_s);
}

// Ours never reaches the store; the other checkstand's identical collection
// does, as ours goes.
TEST_F(OrderCollectLost, another_checkstands_collection_in_the_window_is_no_proof_of_this_one) {
    OrderCollectDialog* dialog = openCollect();
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    anotherTerminalSendsItInstead(store(), kLostCollectPath);
    ASSERT_NO_FATAL_FAILURE(payFiftyInCash(dialog));
    EXPECT_EQ(readAlertClosing(terminal(), u"收款结果未知"_s), t().order.operator_.collectUnknownPaid) << "never told collected here";
    ASSERT_NO_FATAL_FAILURE(expectPaidWithoutClaim());
    EXPECT_EQ(store().sent(kLostCollectPath).size(), 1) << "nothing sent again over the other's collection";
    EXPECT_TRUE(order()[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order()[u"cashPrice"].toReal(), 50.0) << "the one collection the store holds";
    terminal().expectSettled(u"after the other's collection"_s);
}

// The customer's code is charged and the pay call's answer lost: the pay
// status, polled for the order, tells it paid.
KELO_LOSES_ANSWERS(OrderCollectLost, a_scan_whose_pay_answer_is_lost_is_settled_by_its_status_not_timed_out,
                   {"POST", u"api/store/v1/assistant/order/orderPay"});
TEST_F(OrderCollectLost, a_scan_whose_pay_answer_is_lost_is_settled_by_its_status_not_timed_out) {
    OrderCollectDialog* dialog = openCollect();
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    terminal().tap(dialog->tile(u"扫码支付"_s), u"Scan to Pay"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    injectFault(store(), "POST", kPayPath, StoreFault::dropped, {.storeActs = true});
    const qsizetype checks = store().sent(kStatusPath).size();
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), u"130000000000000007"_s));
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            return !terminal().findShown<OrderCollectDialog>() && !terminal().findShown<ScanPayDialog>() &&
                   !terminal().findText(u"订单支付超时，请重新收款"_s);
        },
        u"the collection's dialogs closed as paid"_s))
        << shown().toStdString();
    EXPECT_GT(store().sent(kStatusPath).size(), checks) << "the pay status asked";
    EXPECT_EQ(store().sent(kPayPath).size(), 1) << "the code charged once";
    EXPECT_TRUE(order()[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order()[u"wechatPrice"].toReal(), 22.0);
    terminal().expectSettled(u"after the scan"_s);
}

}  // namespace
}  // namespace kelo::scenario
