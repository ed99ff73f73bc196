// A counter order paid after the meal, collected online from its detail:
// by the customer's pay code read with the scanner gun, or by a code the
// terminal shows, polled until the customer has paid. It is collected
// once, and the store holds it paid by the wallet for what was owed. Part
// of it in cash and the rest online over several tries: every try sends the
// cash again, and the store holds it once.
#include "another_terminal.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "lost_answers.h"

#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "pages/settlement/widgets/qrcode_pay_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kPayLaterNo = u"202612180003000303"_s;  // a counter order to pay after the meal, 22.00
const QString kCollectPath = u"api/store/v1/assistant/order/after-pay-collect"_s;

class OrderCollectOnline : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    qint64 idOf(const QString& orderNo) {
        for (const Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == orderNo) return (*o)[u"id"].toInt();
        return 0;
    }
    const Json& order(qint64 id) { return *store().demo().findOrder(id); }
    // The order's detail shown and its Collect tapped: the dialog, loaded.
    OrderCollectDialog* openCollect(qint64 id) { return openCollectOf(terminal(), id); }
    // The terminal started with the rights to collect, the counter order's
    // collect dialog opened from the order list; the order's id in `counter`.
    OrderCollectDialog* collectTheCounterOrder(qint64& counter) {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s});
        startTerminal();
        counter = idOf(kPayLaterNo);
        if (HasFatalFailure() || counter <= 0) {
            ADD_FAILURE() << "no counter order to collect";
            return nullptr;
        }
        EXPECT_FALSE(order(counter)[u"isPaid"].toBool());
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        OrderCollectDialog* dialog = openCollect(counter);
        EXPECT_TRUE(dialog) << shown().toStdString();
        return dialog;
    }
    bool waitCollected() {
        return terminal().waitUntil([&] { return !terminal().findShown<OrderCollectDialog>() && !terminal().findShown<ScanPayDialog>() &&
                                                 !terminal().findShown<QrcodePayDialog>(); },
                                    u"the collection's dialogs closed"_s);
    }
};

TEST_F(OrderCollectOnline, the_customers_code_read_by_the_gun_pays_what_is_owed) {
    qint64 counter = 0;
    OrderCollectDialog* dialog = collectTheCounterOrder(counter);
    ASSERT_TRUE(dialog);
    SettlementOperatorBtn* scan = dialog->tile(u"扫码支付"_s);
    ASSERT_NE(scan, nullptr) << dialog->tileLabels().join(u", ").toStdString();
    terminal().tap(scan, u"Scan to Pay"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(kCollectPath).size(), 1) << "the collection goes first, with nothing taken offline";
    EXPECT_TRUE(bodyOf(store().sent(kCollectPath).last())[u"payData"].toArray().empty());
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), u"130000000000000007"_s));
    ASSERT_TRUE(waitCollected()) << shown().toStdString();
    const Json scanned = bodyOf(store().sent(kPayPath).last());
    EXPECT_EQ(scanned[u"orderId"].toInt(), counter);
    EXPECT_EQ(scanned[u"payMethod"].toInt(), 1);
    EXPECT_EQ(scanned[u"authCode"].toString(), u"130000000000000007"_s);
    EXPECT_TRUE(order(counter)[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order(counter)[u"wechatPrice"].toReal(), 22.0);
    EXPECT_EQ(order(counter)[u"payType"].toInt(), 2);
    EXPECT_TRUE(terminal().waitUntil([&] {
        OrderOperator* now = terminal().findShown<OrderOperator>();
        return now && !now->buttonFor(u"collect"_s);
    }, u"no collection left"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the scan"_s);
}

TEST_F(OrderCollectOnline, a_code_shown_is_polled_until_the_customer_has_paid) {
    qint64 counter = 0;
    OrderCollectDialog* dialog = collectTheCounterOrder(counter);
    ASSERT_TRUE(dialog);
    SettlementOperatorBtn* show = dialog->tile(u"出示收款码"_s);
    ASSERT_NE(show, nullptr) << dialog->tileLabels().join(u", ").toStdString();
    terminal().tap(show, u"Show QR"_s);
    QrcodePayDialog* qr = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (qr = terminal().findShown<QrcodePayDialog>()) && !qr->qrCodeUrl().isEmpty(); },
                                     u"the code shown"_s))
        << shown().toStdString();
    const qsizetype pays = store().sent(kPayPath).size();
    EXPECT_EQ(bodyOf(store().sent(kPayPath).last())[u"payMethod"].toInt(), 0);
    EXPECT_EQ(qr->qrPayType(), 2);
    terminal().screenshot(u"collect_qr_shown"_s);
    ASSERT_TRUE(waitCollected()) << shown().toStdString();
    EXPECT_EQ(store().sent(kPayPath).size(), pays) << "one pay call; the rest is polling";
    EXPECT_FALSE(store().sent(kStatusPath).isEmpty()) << "the shown code's payment is polled";
    EXPECT_TRUE(order(counter)[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order(counter)[u"wechatPrice"].toReal(), 22.0);
    EXPECT_EQ(order(counter)[u"payType"].toInt(), 2);
    EXPECT_TRUE(terminal().waitUntil([&] {
        OrderOperator* now = terminal().findShown<OrderOperator>();
        return now && !now->buttonFor(u"collect"_s);
    }, u"no collection left"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the shown code"_s);
}

// Cash of 10 for the order of 22, then Scan to Pay: the customer's first
// code is refused and the cashier collects again (the collection goes again,
// with its cash), that collection is taken by the store with its answer lost
// (the cashier is told), a second terminal meanwhile opens the same order's
// collection and sends its own entry, and at the third try the customer's
// code pays. Each request's entries are the collection's: the store holds
// the cash of 10 once and 12 paid online, as the dialog asked.
KELO_LOSES_ANSWERS(OrderCollectOnline, cash_sent_with_every_online_try_is_taken_once_and_the_rest_paid_online_is_what_it_leaves,
                   {"POST", u"api/store/v1/assistant/order/after-pay-collect"});
TEST_F(OrderCollectOnline, cash_sent_with_every_online_try_is_taken_once_and_the_rest_paid_online_is_what_it_leaves) {
    qint64 counter = 0;
    OrderCollectDialog* dialog = collectTheCounterOrder(counter);
    ASSERT_TRUE(dialog);
    // The entries a collection sent: this terminal's cash of 10 alone.
    const auto cashOfTen = [](const fixture::RecordedRequest& r) {
        const Json data = bodyOf(r)[u"payData"];
        return data.size() == 1 && data.at(0)[u"payType"].toInt() == 4 && data.at(0)[u"price"].toReal() == 10.0 &&
               data.at(0)[u"giveChangePrice"].toReal() == 0.0;
    };

    terminal().tap(dialog->tile(u"现金支付"_s), u"the cash tile"_s);
    OrderCollectCashPayDialog* cash = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (cash = terminal().findShown<OrderCollectCashPayDialog>()) != nullptr; }, u"the cash amount"_s));
    terminal().tap(cash->quickButtons().front(), u"the cash amount's 10"_s);
    ASSERT_DOUBLE_EQ(cash->inputPrice(), 10.0);
    terminal().tap(cash->confirmButton(), u"the cash amount's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->remainingPrice() == 12.0; }, u"12 left after the cash"_s))
        << dialog->rowTexts().join(u", ").toStdString();
    EXPECT_TRUE(store().sent(kCollectPath).isEmpty()) << "cash of part of it only adds the entry";

    // The first try: the collection with the cash, the scan dialog for the
    // 12 left; the customer's code is refused.
    terminal().tap(dialog->tile(u"扫码支付"_s), u"Scan to Pay"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(kCollectPath).size(), 1);
    EXPECT_TRUE(cashOfTen(store().sent(kCollectPath).last()));
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), QString::fromUtf16(demo::kRefusedPayCode)));
    ASSERT_TRUE(terminal().waitText(u"支付失败，请重新确认客户付款码"_s)) << shown().toStdString();

    // Collect Again: the second try sends the collection again; the store
    // takes it and its answer is lost.
    injectFault(store(), "POST", kCollectPath, StoreFault::dropped, {.storeActs = true});
    ScanPayDialog* scan = terminal().findShown<ScanPayDialog>();
    ASSERT_TRUE(scan && scan->retryButton());
    terminal().tap(scan->retryButton(), u"Collect Again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCollectPath).size() == 2 && !dialog->submitting(); },
                                     u"the second try ended"_s))
        << shown().toStdString();
    EXPECT_TRUE(cashOfTen(store().sent(kCollectPath).last()));
    // Not known whether it was taken: the order read again still owes, and
    // the cashier is told so; sent again, the cash replaces itself.
    ASSERT_TRUE(terminal().waitText(u"收款结果未知"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().findText(t().order.operator_.collectUnknownOwing)) << shown().toStdString();
    terminal().closeDialog(u"收款结果未知"_s, u"确定"_s);
    terminal().expectNotLoading(u"after the lost collection"_s);
    EXPECT_DOUBLE_EQ(order(counter)[u"cashPrice"].toReal(), 10.0) << "the cash sent twice is one cash entry";
    EXPECT_FALSE(order(counter)[u"isPaid"].toBool());

    // A second terminal opens the same order's collection and sends its own
    // entry (a cash of 5), then leaves it.
    const Json info = fromAnotherTerminal(store(), "GET", u"api/store/v1/assistant/order/after-pay-info"_s, Json(),
                                          kAnotherTerminalDevice, u"orderId="_s + QString::number(counter));
    ASSERT_TRUE(info[u"data"][u"canCollect"].toBool()) << Json::write(info).toStdString();
    const Json theirs = fromAnotherTerminal(
        store(), "POST", kCollectPath,
        Json::object({{u"orderId"_s, counter},
                      {u"payData"_s, Json::array({Json::object(
                                         {{u"payType"_s, 4}, {u"price"_s, 5.0}, {u"giveChangePrice"_s, 0.0}})})},
                      {u"printReceipt"_s, false}}),
        kAnotherTerminalDevice);
    ASSERT_EQ(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();

    // The third try: the collection with this terminal's cash, and the code pays the 12 left.
    terminal().tap(dialog->tile(u"扫码支付"_s), u"Scan to Pay again"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    EXPECT_TRUE(cashOfTen(store().sent(kCollectPath).last()));
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), u"130000000000000007"_s));
    ASSERT_TRUE(waitCollected()) << shown().toStdString();
    qsizetype here = 0;
    for (const auto& r : store().sent(kCollectPath)) here += fromTheOtherTerminal(r) ? 0 : 1;
    EXPECT_EQ(here, 3) << "one collection a try";
    EXPECT_TRUE(order(counter)[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(order(counter)[u"cashPrice"].toReal(), 10.0);
    EXPECT_DOUBLE_EQ(order(counter)[u"giveChangePrice"].toReal(), 0.0);
    EXPECT_DOUBLE_EQ(order(counter)[u"wechatPrice"].toReal(), 12.0) << "the rest paid online is what the cash left";
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            OrderOperator* now = terminal().findShown<OrderOperator>();
            return now && !now->buttonFor(u"collect"_s);
        },
        u"no collection left"_s))
        << shown().toStdString();
    terminal().expectSettled(u"after the collection"_s);
}

}  // namespace
}  // namespace kelo::scenario
