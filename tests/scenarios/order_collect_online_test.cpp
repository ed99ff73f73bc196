// A counter order paid after the meal, collected online from its detail:
// by the customer's pay code read with the scanner gun, or by a code the
// terminal shows, polled until the customer has paid. It is collected
// once, and the store holds it paid by the wallet for what was owed.
#include "demo_seed.h"
#include "desk_steps.h"
#include "order_list_steps.h"
#include "scenario_test.h"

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
    OrderCollectDialog* openCollect(qint64 id) {
        selectListedOrder(terminal(), id);
        terminal().expectNotLoading(u"with the order's detail"_s);
        OrderOperator* bar = nullptr;
        if (!terminal().waitUntil([&] { return (bar = terminal().findShown<OrderOperator>()) && bar->buttonFor(u"collect"_s); },
                                  u"the collect button"_s))
            return nullptr;
        terminal().tap(bar->buttonFor(u"collect"_s), u"Collect"_s);
        OrderCollectDialog* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderCollectDialog>()) && dialog->loaded(); },
                             u"the collect dialog, loaded"_s);
        return dialog;
    }
    bool waitCollected() {
        return terminal().waitUntil([&] { return !terminal().findShown<OrderCollectDialog>() && !terminal().findShown<ScanPayDialog>() &&
                                                 !terminal().findShown<QrcodePayDialog>(); },
                                    u"the collection's dialogs closed"_s);
    }
};

TEST_F(OrderCollectOnline, the_customers_code_read_by_the_gun_pays_what_is_owed) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qint64 counter = idOf(kPayLaterNo);
    ASSERT_GT(counter, 0);
    ASSERT_FALSE(order(counter)[u"isPaid"].toBool());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);

    OrderCollectDialog* dialog = openCollect(counter);
    ASSERT_TRUE(dialog) << shown().toStdString();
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
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qint64 counter = idOf(kPayLaterNo);
    ASSERT_GT(counter, 0);
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);

    OrderCollectDialog* dialog = openCollect(counter);
    ASSERT_TRUE(dialog) << shown().toStdString();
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

}  // namespace
}  // namespace kelo::scenario
