// Orders the order pages show in states of their own: the goods-booking list
// ("预订单" of the side menu) with the mini-program's two goods bookings for
// tomorrow (its first load is refused by the back-end and said so; the reset
// loads it), and the pay-later counter order, made and ready, whose payment
// the cashier collects in cash from the order list (the first collection is
// refused and said so; the dialog stays and Pay goes through); and the
// Meituan order whose refund the platform asks for, approved in the
// platform's request drawer: the store's refund meets a busy payment channel,
// the drawer says so and stays, and Approve Refund again refunds the order.
// When the store's answer to that refund is lost, its result is told as not
// known and settled only by what the order's records prove: another
// terminal's approval meanwhile does not make this one's refund go twice.
#include "another_terminal.h"
#include "lost_answers.h"
#include "demo_seed.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "store_faults.h"

#include "pages/order/list/order_filter.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/list/order_search.h"
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/widgets/refund/third_takeout_refund_apply_drawer.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "utils/clock.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_tap_area.h"

#include <QLocale>

#include <QUrlQuery>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The seeded orders of these states, by their numbers.
const QString kPickupBookingNo = u"202612180003000301"_s;
const QString kDeliveryBookingNo = u"202612180003000302"_s;
const QString kPayLaterNo = u"202612180003000303"_s;
const QString kPlatformNo = u"202612180003000304"_s;
const QString kListPath = u"api/order/v1/order/list"_s;
const QString kCollectPath = u"api/store/v1/assistant/order/after-pay-collect"_s;

class OrderStates : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    qint64 idOf(const QString& orderNo) {
        for (const Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == orderNo) return (*o)[u"id"].toInt();
        return 0;
    }
    const Json& order(const QString& orderNo) { return *store().demo().findOrder(idOf(orderNo)); }

    // The platform order's request drawer, opened from its detail's notice
    // (its store refund goes through at the first try).
    ThirdTakeoutOrderRefundApplyInfoDrawer* openPlatformRequest() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s, u"CheckstandOrder.thirdRefund"_s});
        startTerminal();
        if (HasFailure()) return nullptr;
        const qint64 platform = idOf(kPlatformNo);
        if (Json* o = store().demo().findOrder(platform)) o->remove(u"storeRefundFailsOnce");
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        selectListedOrder(terminal(), platform);
        if (HasFailure() || !terminal().waitText(u"退款申请"_s)) return nullptr;
        terminal().tapText(u"查看详情"_s);
        ThirdTakeoutOrderRefundApplyInfoDrawer* drawer = nullptr;
        terminal().waitUntil([&] {
            drawer = terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>();
            return drawer && drawer->loaded();
        }, u"the request drawer, loaded"_s);
        terminal().expectNotLoading(u"in the request drawer"_s);
        return drawer && drawer->approveButton() ? drawer : nullptr;
    }
    void approveIn(ThirdTakeoutOrderRefundApplyInfoDrawer* drawer, const QString& step) {
        terminal().tap(drawer->approveButton(), u"Approve Refund"_s + step);
        RefundConfirmDialog* confirm = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (confirm = terminal().findShown<RefundConfirmDialog>()) != nullptr; },
                                         u"the approval's dialog"_s + step));
        terminal().tap(confirm->confirmButton(), u"the approval's Confirm"_s + step);
    }
    // The alert titled `title`: its message, the alert closed by its Confirm.
    QString readAlert(const QString& title) {
        KeloAlertCustom* alert = nullptr;
        const bool came = terminal().waitUntil(
            [&] { return terminal().findText(title) && (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; },
            u"the alert "_s + title);
        EXPECT_TRUE(came) << title.toStdString() << ": " << shown().toStdString() << " / toast " << terminal().toast().toStdString();
        if (!came) return {};
        const QString content = alert->contentLabel()->text();
        terminal().screenshot(u"alert"_s);
        terminal().closeDialog(title, u"确定"_s);
        return content;
    }
    // The store refunds (cancels) of the order this terminal sent.
    qsizetype ownCancels() {
        qsizetype n = 0;
        for (const auto& r : store().sent(u"api/order/v1/order/cancel"_s))
            if (r.header("X-Device").value_or(QByteArray()) != QByteArray(kAnotherTerminalDevice)) ++n;
        return n;
    }

    // The ids of the order cards the list shows.
    QList<qint64> listedIds() {
        QList<qint64> ids;
        for (QWidget* top : CashierTerminal::windows())
            for (OrderItemCard* c : top->findChildren<OrderItemCard*>())
                if (CashierTerminal::shownAndReachable(c)) ids << c->orderId();
        return ids;
    }
};

TEST_F(OrderStates, the_goods_booking_list_shows_the_bookings_for_tomorrow) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrderBooking.view"_s});
    // The back-end refuses the first goods-booking list it is asked for.
    auto refused = std::make_shared<bool>(false);
    demo::DemoStore* demo = &store().demo();
    store().backend().addRule({.method = "GET", .path = kListPath,
                               .respond = [refused, demo](const fixture::RecordedRequest& r) {
                                   if (!*refused && r.queryValue(u"isGoodsBooking").value_or(QString()) == u"1"_s) {
                                       *refused = true;
                                       return demo::DemoStore::refuse(kFaultRefusalCode, u"服务繁忙，请稍后再试"_s);
                                   }
                                   return *demo->respond(r);
                               }});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qint64 pickup = idOf(kPickupBookingNo);
    const qint64 delivery = idOf(kDeliveryBookingNo);
    ASSERT_GT(pickup, 0);
    ASSERT_GT(delivery, 0);

    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/order-booking"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/order-booking"_s)) << terminal().route().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused list"_s);
    EXPECT_TRUE(*refused);
    EXPECT_TRUE(listedIds().isEmpty()) << "nothing listed from the refused answer";

    // The reset asks again, still for the bookings by business date.
    OrderFilter* filter = terminal().findShown<OrderFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->resetButton(), nullptr);
    terminal().tap(filter->resetButton(), u"Reset"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        const QList<qint64> ids = listedIds();
        return ids.contains(pickup) && ids.contains(delivery);
    }, u"the two bookings"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the goods-booking list"_s);
    const fixture::RecordedRequest asked = store().sent(kListPath).last();
    EXPECT_EQ(asked.queryValue(u"isGoodsBooking").value_or(QString()), u"1"_s);
    EXPECT_EQ(asked.queryValue(u"timeType").value_or(QString()), u"5"_s);
    // Only the bookings: none of the ordinary orders.
    for (qint64 id : listedIds()) EXPECT_EQ((*store().demo().findOrder(id))[u"isGoodsBooking"].toInt(), 1) << id;

    // Each card says it is a booking, for which day and slot.
    const QString day = QLocale::c().toString(Clock::now().date().addDays(1), u"MM/dd"_s);
    OrderItemCard* card = listedOrderCard(pickup);
    ASSERT_NE(card, nullptr);
    const QString texts = card->texts().join(u" | ");
    EXPECT_TRUE(texts.contains(day + u" 10:00-11:00"_s)) << texts.toStdString();
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), pickup));
    ASSERT_TRUE(terminal().waitText(kPickupBookingNo)) << shown().toStdString();
    terminal().expectNotLoading(u"with the booking's detail"_s);
    EXPECT_TRUE(terminal().waitText(u"杨枝甘露"_s)) << shown().toStdString();
    terminal().screenshot(u"goods_booking_list"_s);
}

TEST_F(OrderStates, the_pay_later_order_is_collected_in_cash_after_a_refused_collection) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandPay.cashDrawer"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qint64 payLater = idOf(kPayLaterNo);
    ASSERT_GT(payLater, 0);
    ASSERT_FALSE(order(kPayLaterNo)[u"isPaid"].toBool());

    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), payLater));
    ASSERT_TRUE(terminal().waitText(kPayLaterNo)) << shown().toStdString();
    terminal().expectNotLoading(u"with the order's detail"_s);

    // Nothing paid yet: the head reads what it has paid (nothing), and the
    // bill what it is due, never its 22 as paid.
    const auto paidLine = [] {
        for (QWidget* top : CashierTerminal::windows())
            for (QLabel* l : top->findChildren<QLabel*>(u"orderPaidAmount"_s))
                if (CashierTerminal::shownAndReachable(l)) return l->text();
        return QString();
    };
    EXPECT_TRUE(terminal().waitUntil([&] { return paidLine() == u"支付金额：￥0"_s; }, u"the detail's paid amount"_s))
        << paidLine().toStdString();
    EXPECT_TRUE(terminal().findText(u"订单应收"_s)) << shown().toStdString();
    EXPECT_FALSE(terminal().findText(u"支付金额"_s)) << shown().toStdString();

    // Made and still owed: the detail offers the collection.
    OrderOperator* bar = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (bar = terminal().findShown<OrderOperator>()) && bar->buttonFor(u"collect"_s); },
                                     u"the collect button"_s)) << shown().toStdString();
    EXPECT_EQ(bar->buttonFor(u"collect"_s)->text(), u"收款"_s);
    terminal().tap(bar->buttonFor(u"collect"_s), u"Collect"_s);
    OrderCollectDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderCollectDialog>()) && dialog->loaded(); },
                                     u"the collect dialog, loaded"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"in the collect dialog"_s);
    EXPECT_DOUBLE_EQ(dialog->payPrice(), 22.0);
    terminal().screenshot(u"collect_pay_later"_s);

    // Cash for all of it: the back-end refuses the collection once; the dialog says so and stays.
    injectFault(store(), "POST", kCollectPath, StoreFault::refusal);
    SettlementOperatorBtn* cash = dialog->tile(u"现金支付"_s);
    ASSERT_NE(cash, nullptr) << dialog->tileLabels().join(u", ").toStdString();
    terminal().tap(cash, u"the cash tile"_s);
    OrderCollectCashPayDialog* amount = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (amount = terminal().findShown<OrderCollectCashPayDialog>()) != nullptr; },
                                     u"the cash amount"_s));
    EXPECT_EQ(collectAmountOf(amount->amountText()), 22.0);
    terminal().tap(amount->confirmButton(), u"the cash amount's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCollectPath).size() == 1; }, u"the refused collection"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused collection"_s);
    ASSERT_EQ(terminal().findShown<OrderCollectDialog>(), dialog) << "the dialog stays for another try";
    EXPECT_FALSE(dialog->submitting());
    EXPECT_FALSE(order(kPayLaterNo)[u"isPaid"].toBool());

    // Pay again: collected, the result shows and the dialog goes back to the order.
    terminal().tap(dialog->payButton(), u"Pay"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCollectPath).size() == 2; }, u"the collection"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderCollectDialog>() == nullptr &&
                                                  terminal().findShown<PayResDialog>() == nullptr; },
                                     u"the collect dialog closes"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the collection"_s);
    const Json body = bodyOf(store().sent(kCollectPath).last());
    EXPECT_EQ(body[u"orderId"].toInt(), payLater);
    ASSERT_EQ(body[u"payData"].size(), 1u);
    EXPECT_EQ(body[u"payData"].at(0)[u"payType"].toInt(), 4);
    EXPECT_DOUBLE_EQ(body[u"payData"].at(0)[u"price"].toReal(), 22.0);
    EXPECT_TRUE(order(kPayLaterNo)[u"isPaid"].toBool());
    EXPECT_EQ(order(kPayLaterNo)[u"state"].toInt(), 40) << "paid after the meal: done";
    // The reloaded detail no longer offers it.
    EXPECT_TRUE(terminal().waitUntil([&] {
        OrderOperator* now = terminal().findShown<OrderOperator>();
        return now && !now->buttonFor(u"collect"_s);
    }, u"no collection left"_s)) << shown().toStdString();
}

TEST_F(OrderStates, the_platform_refund_request_is_approved_again_after_the_store_refund_failed) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s, u"CheckstandOrder.thirdRefund"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qint64 platform = idOf(kPlatformNo);
    ASSERT_GT(platform, 0);
    const QString agreePath = u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder"_s;
    const QString cancelPath = u"api/order/v1/order/cancel"_s;

    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), platform));
    ASSERT_TRUE(terminal().waitText(kPlatformNo)) << shown().toStdString();
    terminal().expectNotLoading(u"with the order's detail"_s);

    // The detail's notice opens the request.
    ASSERT_TRUE(terminal().waitText(u"退款申请"_s)) << shown().toStdString();
    terminal().tapText(u"查看详情"_s);
    ThirdTakeoutOrderRefundApplyInfoDrawer* drawer = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        drawer = terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>();
        return drawer && drawer->loaded();
    }, u"the request drawer, loaded"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"in the request drawer"_s);
    EXPECT_EQ(drawer->rowValue(u"reason"_s), u"少送一杯"_s);
    EXPECT_EQ(drawer->rowValue(u"platformOrderNo"_s), u"MT8802120404"_s);
    EXPECT_EQ(drawer->rowValue(u"orderNo"_s), kPlatformNo);
    ASSERT_NE(drawer->approveButton(), nullptr);
    terminal().screenshot(u"platform_refund_request"_s);

    const auto approve = [&](const QString& step) {
        terminal().tap(drawer->approveButton(), u"Approve Refund"_s + step);
        RefundConfirmDialog* confirm = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (confirm = terminal().findShown<RefundConfirmDialog>()) != nullptr; },
                                         u"the approval's dialog"_s + step));
        terminal().tap(confirm->confirmButton(), u"the approval's Confirm"_s + step);
    };

    // The platform takes the approval; the store's refund is refused by the
    // payment channel: the drawer says so and stays, the order unrefunded.
    ASSERT_NO_FATAL_FAILURE(approve(QString()));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(cancelPath).size() == 1; }, u"the refused store refund"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"支付渠道退款繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return !drawer->submitting(); }, u"the drawer free again"_s));
    terminal().expectNotLoading(u"after the refused store refund"_s);
    ASSERT_EQ(terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>(), drawer) << "the drawer stays";
    EXPECT_EQ(store().sent(agreePath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(agreePath).first())[u"type"].toInt(), 1);
    EXPECT_NE(order(kPlatformNo)[u"state"].toInt(), -10);

    // Approve Refund again: both requests go again, the store answering the
    // platform's step as already approved; the order is refunded and the
    // drawer closes.
    ASSERT_NO_FATAL_FAILURE(approve(u" again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(cancelPath).size() == 2; }, u"the store refund"_s));
    EXPECT_EQ(store().sent(agreePath).size(), 2);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>() == nullptr; },
                                     u"the drawer closes"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the refund"_s);
    const Json step = bodyOf(store().sent(cancelPath).last());
    EXPECT_EQ(step[u"id"].toInt(), platform);
    EXPECT_EQ(step[u"closeType"].toInt(), 8);
    EXPECT_EQ(step[u"isShop"].toInt(), 0);
    EXPECT_EQ(step[u"refundReason"].toString(), u"少送一杯"_s);
    EXPECT_EQ(order(kPlatformNo)[u"state"].toInt(), -10);
    EXPECT_EQ(order(kPlatformNo)[u"vazovevOrderApplyRefund"].toInt(), 2) << "the platform has the approval";
    // The approval's "Print kitchen refund ticket" stayed ticked: the kitchen has it.
    EXPECT_EQ(step[u"orderPrint"], Json(true));
    const QStringList ticket = waitPrintedTicket(terminal(), store(), u"厨打退款小票"_s);
    ASSERT_FALSE(ticket.isEmpty());
    EXPECT_TRUE(ticket.contains(u"订单号: "_s + kPlatformNo)) << ticket.join(u'\n').toStdString();
    EXPECT_TRUE(ticket.contains(u"原因: 少送一杯"_s)) << ticket.join(u'\n').toStdString();
}

// The store took the approval's refund and its answer was lost, and so was
// the read of the order's records after it: the cashier is told the result
// is not known (no failure toast over it). Another terminal approves the
// same request meanwhile: the platform's step is answered as approved, its
// refund refused, the order being closed. The next Approve Refund reads the
// order first: closed, with nothing that proves this terminal's refund, the
// refund is not sent again and the cashier is told what the records show.
KELO_LOSES_ANSWERS(OrderStates, a_platform_approval_whose_refund_answer_is_lost_is_told_unknown_and_never_sent_twice,
                   {"POST", u"api/order/v1/order/cancel"});
TEST_F(OrderStates, a_platform_approval_whose_refund_answer_is_lost_is_told_unknown_and_never_sent_twice) {
    ThirdTakeoutOrderRefundApplyInfoDrawer* drawer = openPlatformRequest();
    ASSERT_NE(drawer, nullptr) << shown().toStdString();
    const qint64 platform = idOf(kPlatformNo);
    const QString agreePath = u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder"_s;
    const QString cancelPath = u"api/order/v1/order/cancel"_s;
    const QString recordsPath = u"api/order/v1/refund/detail-new"_s;
    injectFault(store(), "POST", cancelPath, StoreFault::dropped, {.storeActs = true});
    injectFault(store(), "GET", recordsPath, StoreFault::http500, {.after = 1});

    ASSERT_NO_FATAL_FAILURE(approveIn(drawer, QString()));
    const QString unknown = readAlert(u"退款结果未知"_s);
    EXPECT_TRUE(unknown.contains(u"整单退款"_s)) << unknown.toStdString();
    EXPECT_TRUE(unknown.contains(u"订单的退款记录暂时无法读取"_s)) << unknown.toStdString();
    EXPECT_TRUE(unknown.contains(u"再点“同意退款”"_s)) << unknown.toStdString();
    // Neither the lost answer's failure nor the failed read is toasted over it.
    EXPECT_TRUE(terminal().toast().isEmpty()) << terminal().toast().toStdString();
    EXPECT_EQ(ownCancels(), 1);
    EXPECT_EQ(order(kPlatformNo)[u"state"].toInt(), -10) << "the store took it";
    ASSERT_EQ(terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>(), drawer) << "the drawer stays";
    EXPECT_FALSE(drawer->submitting());

    // Another terminal approves the same request meanwhile.
    const Json agreed = fromAnotherTerminal(store(), "POST", agreePath,
                                            Json::object({{u"orderId"_s, platform}, {u"type"_s, 1}}), kAnotherTerminalDevice);
    EXPECT_EQ(agreed[u"code"].toInt(), 0) << Json::write(agreed).toStdString();
    const Json cancelled = fromAnotherTerminal(
        store(), "POST", cancelPath,
        Json::object({{u"id"_s, platform}, {u"refundType"_s, 1}, {u"orderPrint"_s, false}, {u"isShop"_s, 0},
                      {u"closeType"_s, 8}, {u"refundReason"_s, u"少送一杯"_s}}),
        kAnotherTerminalDevice);
    EXPECT_NE(cancelled[u"code"].toInt(), 0) << "the order is closed already: " << Json::write(cancelled).toStdString();

    // Approve Refund again: the records are read first; nothing proves this
    // terminal's refund, the order reads closed: not sent again, and told.
    const qsizetype reads = store().sent(recordsPath).size();
    ASSERT_NO_FATAL_FAILURE(approveIn(drawer, u" again"_s));
    const QString open = readAlert(u"有退款结果未知"_s);
    EXPECT_TRUE(open.contains(u"订单现已关闭"_s)) << open.toStdString();
    EXPECT_GT(store().sent(recordsPath).size(), reads);
    EXPECT_EQ(ownCancels(), 1) << "never sent twice";
    EXPECT_EQ(order(kPlatformNo)[u"refundState"].toInt(), 2);
    EXPECT_EQ(order(kPlatformNo)[u"vazovevOrderApplyRefund"].toInt(), 2);
    EXPECT_FALSE(drawer->submitting());
    drawer->closeDrawer();
    terminal().expectSettled(u"after the unknown approval"_s);
}

// The approval's refund never reached the store and its answer was lost;
// the order's records read after it show the order still open: the refund
// was not made, and the failure is told. Approve Refund again sends it and
// the order is refunded once.
TEST_F(OrderStates, a_platform_approval_whose_refund_was_lost_before_the_store_is_told_failed_and_sent_again) {
    ThirdTakeoutOrderRefundApplyInfoDrawer* drawer = openPlatformRequest();
    ASSERT_NE(drawer, nullptr) << shown().toStdString();
    const QString cancelPath = u"api/order/v1/order/cancel"_s;
    injectFault(store(), "POST", cancelPath, StoreFault::dropped);

    ASSERT_NO_FATAL_FAILURE(approveIn(drawer, QString()));
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty() && !drawer->submitting(); },
                                     u"the failure told"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().toast().startsWith(u"[411]"_s)) << terminal().toast().toStdString();
    EXPECT_EQ(terminal().findText(u"退款结果未知"_s), nullptr);
    EXPECT_NE(order(kPlatformNo)[u"state"].toInt(), -10);

    ASSERT_NO_FATAL_FAILURE(approveIn(drawer, u" again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>() == nullptr; },
                                     u"the drawer closes"_s)) << shown().toStdString();
    EXPECT_EQ(ownCancels(), 2);
    EXPECT_EQ(order(kPlatformNo)[u"state"].toInt(), -10);
    EXPECT_EQ(order(kPlatformNo)[u"refundState"].toInt(), 2);
    terminal().expectSettled(u"after the approval"_s);
}

// The platform takes the approval and its answer is lost: nothing of the
// store's refund goes, the order read again shows where its request stands
// and the cashier is told it is not confirmed. Approve Refund again asks
// the platform again (answered as approved) and then refunds, once.
KELO_LOSES_ANSWERS(OrderStates, a_platform_answer_lost_after_the_platform_took_it_sends_no_refund_until_asked_again,
                   {"POST", u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder"});
TEST_F(OrderStates, a_platform_answer_lost_after_the_platform_took_it_sends_no_refund_until_asked_again) {
    ThirdTakeoutOrderRefundApplyInfoDrawer* drawer = openPlatformRequest();
    ASSERT_NE(drawer, nullptr) << shown().toStdString();
    const QString agreePath = u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder"_s;
    injectFault(store(), "POST", agreePath, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(approveIn(drawer, QString()));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().order.operator_.outcomeUnknownToast; },
                                     u"the approval told not confirmed"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return !drawer->submitting(); }, u"the drawer free again"_s));
    EXPECT_EQ(ownCancels(), 0) << "no refund over an approval not known";
    EXPECT_EQ(order(kPlatformNo)[u"vazovevOrderApplyRefund"].toInt(), 2) << "the platform has the approval";
    EXPECT_NE(order(kPlatformNo)[u"state"].toInt(), -10);

    ASSERT_NO_FATAL_FAILURE(approveIn(drawer, u" again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ThirdTakeoutOrderRefundApplyInfoDrawer>() == nullptr; },
                                     u"the drawer closes"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(agreePath).size(), 2);
    EXPECT_EQ(ownCancels(), 1);
    EXPECT_EQ(order(kPlatformNo)[u"state"].toInt(), -10);
    EXPECT_EQ(order(kPlatformNo)[u"refundState"].toInt(), 2);
    terminal().expectSettled(u"after the approval"_s);
}

TEST_F(OrderStates, the_pickup_code_filter_offers_the_stores_points_and_lists_the_orders_fetched_at_one) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    terminal().tapText(u"订单管理"_s);
    ASSERT_TRUE(terminal().waitText(u"订单编号："_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the order list"_s);
    OrderFilter* filter = terminal().findShown<OrderFilter>();
    ASSERT_NE(filter, nullptr);
    // The search and the reset are in view as the list opens, the row unscrolled.
    EXPECT_TRUE(CashierTerminal::shownAndReachable(filter->searchButton()));
    EXPECT_TRUE(CashierTerminal::shownAndReachable(filter->resetButton()));

    auto* points = qobject_cast<OrderAreaPickupCodeFilter*>(filter->control(u"areaPickupCode"_s));
    ASSERT_NE(points, nullptr);
    terminal().tap(points, u"the pickup-code filter"_s);
    KeloMultiPickerDialog* picker = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        picker = terminal().findShown<KeloMultiPickerDialog>();
        return picker && picker->currentOptions().size() == 3;
    }, u"the pickup points"_s)) << shown().toStdString();
    EXPECT_EQ(picker->rowTexts(), (QStringList{u"一楼自提点"_s, u"二楼自提柜"_s, u"外卖取餐架"_s}));
    ASSERT_FALSE(store().sent(u"api/application/v1/araeSelfCode/areaSelfCodeList"_s).isEmpty());
    terminal().screenshot(u"pickup_points"_s);
    // The rows are drawn by their tap areas: the first one is 一楼自提点.
    QList<KeloTapArea*> rows;
    for (KeloTapArea* row : picker->list()->findChildren<KeloTapArea*>())
        if (CashierTerminal::shownAndReachable(row) && row->width() > picker->list()->width() / 2) rows << row;
    std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    ASSERT_EQ(rows.size(), 3);
    terminal().tap(rows.first(), u"the point 一楼自提点"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return picker->selectedIds().size() == 1; }, u"the point ticked"_s));
    const qsizetype asked = store().sent(kListPath).size();
    KeloButton* ok = nullptr;
    for (KeloButton* b : picker->findChildren<KeloButton*>())
        if (b->text() == u"确定"_s && CashierTerminal::shownAndReachable(b)) ok = b;
    ASSERT_NE(ok, nullptr);
    terminal().tap(ok, u"the picker's Confirm"_s);
    // Only the mini-program's order is fetched at that point.
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kListPath).size() > asked && listedIds() == QList<qint64>{70007}; },
                                     u"the orders of the point"_s))
        << shown().toStdString();
    EXPECT_EQ(QUrlQuery(store().sent(kListPath).last().query).allQueryItemValues(u"areaCodeId"_s), QStringList{u"1"_s});
    EXPECT_EQ(points->boxText(), u"一楼自提点"_s) << points->boxText().toStdString();
    terminal().expectNotLoading(u"on the point's orders"_s);
}

}  // namespace
}  // namespace kelo::scenario
