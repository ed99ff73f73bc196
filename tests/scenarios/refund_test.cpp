// A paid order is refunded from the order list: the cashier opens it, taps
// "退款", chooses one unit with the stepper, picks a preset reason and
// confirms. The back-end receives the terminal's channel, the unit and the
// cash tender, and the order detail then shows the refund, whose records
// hold it as a card with its goods, tender and reason.
#include "order_list_steps.h"
#include "demo_seed.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "lost_answers.h"

#include "pages/order/widgets/detail/order_detail_price_info.h"
#include "pages/order_calling/order_calling_list.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "widgets/common/kelo_radio_group.h"

#include <QTest>

#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "pages/order/widgets/refund/refund_record_tables.h"
#include "support/test_support.h"
#include "pages/order/refund/refund_price_table.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class Refunds : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The store's cashier holds the item refund right.
    void grantRefundRight() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandOrder.refusal"_s,
                                   u"CheckstandOrder.refund"_s, u"CheckstandPay.cashDrawer"_s});
    }
    // A tea paid 5 by the store's voucher method and the rest in cash, then
    // opened in the order list.
    void sellTeaByVoucherAndCashAndOpenIt(qint64& orderId, QString& orderNo) {
        grantRefundRight();
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        terminal().tapText(u"代金券"_s);
        terminal().tapKey(u"5"_s);
        terminal().tapText(u"确定"_s);
        terminal().expectNotLoading(u"after the voucher"_s);
        ASSERT_TRUE(terminal().waitText(u"-￥5"_s)) << shown().toStdString();
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        ASSERT_FALSE(HasFailure());
        const QList<Json*> orders = store().demo().allOrders();
        ASSERT_FALSE(orders.isEmpty());
        orderId = (*orders.front())[u"id"].toInt();
        orderNo = (*orders.front())[u"orderNo"].toString();
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
        ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    }
    // Signs in, opens the order list and the order's detail.
    // `tab`: the list's tab to show first (the mall's orders have their own).
    void openListedOrder(qint64 orderId, const QString& orderNo, const QString& tab = {}) {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        if (!tab.isEmpty()) {
            terminal().tapText(tab);
            terminal().expectNotLoading(u"on the list's tab"_s);
        }
        ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
        terminal().expectNotLoading(u"after the order's detail"_s);
    }
    // Confirm, and the page closes after the submission.
    void confirmAndClose(OrderRefundPage* page) {
        terminal().tap(page->confirmButton(), u"Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                         u"the refund page closes"_s))
            << shown().toStdString();
    }
    // The points-mall order sent by express, its detail open with the rights
    // to refund it, and every unit of its two lines chosen on its item
    // refund page (its id in `mall`), a reason picked; none when it failed.
    OrderRefundPage* wholeMallOrderChosen(qint64& mall) {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrderMall.view"_s, u"CheckstandOrderMall.refund"_s,
                                   u"CheckstandOrderMall.refundPart"_s, u"CheckstandPay.cashDrawer"_s});
        for (Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == u"202612180001000106"_s) mall = (*o)[u"id"].toInt();
        EXPECT_NE(mall, 0);
        if (mall == 0) return nullptr;
        openListedOrder(mall, u"202612180001000106"_s, u"商城订单"_s);
        if (HasFatalFailure()) return nullptr;
        // Two refund actions: the menu, then its item refund.
        terminal().tapText(u"退款"_s);
        if (!terminal().waitUntil([&] { return terminal().findText(u"商品退款"_s) != nullptr; }, u"the refund menu"_s)) return nullptr;
        terminal().tapText(u"商品退款"_s);
        OrderRefundPage* page = nullptr;
        const bool opened = terminal().waitUntil([&] {
            page = terminal().findShown<OrderRefundPage>();
            return page && page->flow()->splitCurrent() && page->stepperOf(mall * 100 + 2);
        }, u"the refund page with its first split"_s);
        EXPECT_TRUE(opened) << shown().toStdString();
        if (!opened) return nullptr;
        for (const auto& [line, units] : {std::pair{mall * 100 + 1, 1}, std::pair{mall * 100 + 2, 2}})
            for (int i = 0; i < units; ++i) {
                const int before = page->flow()->selectedTotal();
                terminal().tap(page->stepperOf(line)->plusButton(), u"a plus"_s);
                if (!terminal().waitUntil(
                        [&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == before + 1; },
                        u"the split after the tap"_s))
                    return nullptr;
            }
        terminal().tapText(u"顾客不想要了"_s);
        return page;
    }
    // The detail's "退款详情": the records drawer once loaded.
    RefundInfoDrawer* openRecords() {
        RefundInfoDrawer* drawer = nullptr;
        terminal().tapText(u"退款详情"_s);
        terminal().waitUntil(
            [&] { return (drawer = terminal().findShown<RefundInfoDrawer>()) != nullptr && drawer->loaded(); },
            u"the refund records drawer"_s);
        return drawer && drawer->loaded() ? drawer : nullptr;
    }
};

TEST_F(Refunds, one_unit_of_a_paid_order_is_refunded_with_a_preset_reason_and_the_detail_shows_it) {
    grantRefundRight();
    ASSERT_NO_FATAL_FAILURE(openListedOrder(kPaidOrder, u"202612170921300004"_s));

    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    const bool opened = terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPage>();
        return page && page->flow()->splitCurrent() && page->stepperOf(kCoffeeLine);
    }, u"the refund page with its first split"_s);
    ASSERT_TRUE(opened) << shown().toStdString();
    // Nothing chosen yet: Confirm says so and sends nothing.
    terminal().tap(page->confirmButton(), u"Confirm with nothing chosen"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请选择退款商品"_s; }, u"the choose-goods notice"_s));
    EXPECT_TRUE(store().sent(u"api/order/v1/refund/submit-refund-data"_s).isEmpty());

    terminal().tap(page->stepperOf(kCoffeeLine)->plusButton(), u"the coffee's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1; },
                                     u"the split of one coffee"_s));
    EXPECT_EQ(store().sent(u"api/order/v1/refund/calc-refund-data").size(), 3)
        << "one calc to open, two for the tap (the stepper reports it twice)";
    terminal().tapText(u"上错菜"_s);
    terminal().screenshot(u"full_refund_one_coffee"_s);
    ASSERT_FALSE(page->confirmButton()->isButtonDisabled());
    ASSERT_NO_FATAL_FAILURE(confirmAndClose(page));

    const auto sent = store().sent(u"api/order/v1/refund/submit-refund-data");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson().value();
    EXPECT_EQ(body[u"refundChannel"].toInt(), 5);
    EXPECT_EQ(body[u"orderId"].toInt(), kPaidOrder);
    EXPECT_EQ(body[u"isShop"].toInt(), 0);
    EXPECT_EQ(body[u"refundReason"].toString(), u"上错菜"_s);
    qint64 coffee = -1, tea = -1;
    for (const Json& e : body[u"refundData"].toArray()) {
        if (e[u"orderGoodsId"].toInt() == kCoffeeLine) coffee = e[u"refundTotal"].toInt();
        if (e[u"orderGoodsId"].toInt() == kCoffeeLine + 1) tea = e[u"refundTotal"].toInt();
    }
    EXPECT_EQ(coffee, 1);
    EXPECT_EQ(tea, 0);
    EXPECT_EQ(body[u"refundCashPrice"].toReal(), 10);
    EXPECT_EQ(body.find(u"authAccount"), nullptr);

    // The detail reloads with the refund: its records link and the refunded amount.
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    EXPECT_TRUE(store().demo().findOrder(kPaidOrder) &&
                (*store().demo().findOrder(kPaidOrder))[u"refundPriceInfo"][u"refundPrice"].toReal() == 10);
    terminal().screenshot(u"order_after_refund"_s);

    // The refund made here is a record card: its coffee, its cash and its reason.
    RefundInfoDrawer* drawer = openRecords();
    ASSERT_NE(drawer, nullptr);
    ASSERT_EQ(drawer->recordCards().size(), 1);
    QWidget* card = drawer->recordCards().first();
    const auto goods = card->findChildren<MultiRefundGoodsTable*>();
    ASSERT_EQ(goods.size(), 1);
    ASSERT_EQ(goods[0]->rowCount(), 1);
    EXPECT_TRUE(goods[0]->cellText(0, u"goodsName"_s).startsWith(u"美式咖啡"_s)) << goods[0]->cellText(0, u"goodsName"_s).toStdString();
    EXPECT_EQ(goods[0]->cellText(0, u"refundTotal"_s), u"1"_s);
    const auto tenders = card->findChildren<MultiRefundPriceTable*>();
    ASSERT_EQ(tenders.size(), 1);
    ASSERT_EQ(tenders[0]->rowCount(), 1);
    EXPECT_EQ(tenders[0]->cellText(0, u"name"_s), u"现金"_s);
    EXPECT_EQ(tenders[0]->cellText(0, u"price"_s), u"￥10"_s);
    QStringList texts;
    for (const OrderInfoItem* item : card->findChildren<OrderInfoItem*>()) texts << item->valueText();
    EXPECT_TRUE(texts.contains(u"上错菜"_s)) << texts.join(u" | ").toStdString();
    EXPECT_TRUE(texts.contains(u"商品退款"_s)) << texts.join(u" | ").toStdString();
    terminal().screenshot(u"refund_record_of_the_run"_s);
    drawer->closeDrawer();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<RefundInfoDrawer>() == nullptr; }, u"closed"_s));
    terminal().expectSettled(u"after the refund"_s);
}

// The cashier corrects the cash part and taps Confirm at once, before the
// table's pause has passed: the amount on screen is the one refunded, in
// the request and in the store's record, and the rest goes to WeChat.
TEST_F(Refunds, a_cash_amount_typed_just_before_confirm_is_the_one_refunded) {
    grantRefundRight();
    Json* order = store().demo().findOrder(kPaidOrder);
    ASSERT_NE(order, nullptr);
    // Paid 12 in cash and 10 by WeChat.
    order->set(u"cashPrice"_s, 12.0);
    order->set(u"wechatPrice"_s, 10.0);
    ASSERT_NO_FATAL_FAILURE(openListedOrder(kPaidOrder, u"202612170921300004"_s));

    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPage>();
        return page && page->flow()->splitCurrent() && page->stepperOf(kCoffeeLine);
    }, u"the refund page with its first split"_s)) << shown().toStdString();
    terminal().tap(page->stepperOf(kCoffeeLine)->plusButton(), u"the coffee's plus"_s);
    // The cashier waits for the amounts to become editable (a part of the order).
    ASSERT_TRUE(terminal().waitUntil([&] {
        return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1 && page->tenders()->editable();
    }, u"the split of one coffee"_s));
    EXPECT_DOUBLE_EQ(page->flow()->calc().refundCash, 10) << "the store fills the cash first";

    KeloFormInput* cash = page->tenders()->input(u"cash"_s);
    ASSERT_NE(cash, nullptr);
    terminal().tap(cash, u"the cash amount"_s);
    // The split filled the cash with 10: the cashier deletes it first.
    terminal().press(cash, Qt::Key_End);
    for (qsizetype i = cash->text().size(); i > 0; --i) terminal().press(cash, Qt::Key_Backspace);
    ASSERT_EQ(cash->text(), QString());
    terminal().type(cash, u"4"_s);
    ASSERT_EQ(cash->text(), u"4"_s);
    ASSERT_TRUE(page->tenders()->reportPending()) << "Confirm comes within the pause";
    terminal().tap(page->confirmButton(), u"Confirm at once"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes"_s))
        << shown().toStdString();

    const auto sent = store().sent(u"api/order/v1/refund/submit-refund-data");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson().value();
    EXPECT_EQ(body[u"refundCashPrice"].toReal(), 4);
    EXPECT_EQ(body[u"refundDiyType"].toInt(), 0);
    const Json& records = (*store().demo().findOrder(kPaidOrder))[u"refundInfo"][u"refundDetail"];
    ASSERT_EQ(records.size(), 1);
    const Json& price = records.at(0)[u"refundPrice"];
    EXPECT_EQ(price[u"refundCashPrice"].toReal(), 4);
    EXPECT_EQ(price[u"refundWechatPrice"].toReal(), 6);
    EXPECT_EQ(price[u"refundPayPrice"].toReal(), 10);
    terminal().expectSettled(u"after the refund"_s);
}

// As above, but the store refuses the split of the amount Confirm reported:
// the cashier is told the store's refusal, the choice goes out as it stands
// on screen (the store decides), and the cash typed is the cash refunded,
// in the request and in the store's record.
TEST_F(Refunds, a_cash_amount_whose_split_is_refused_at_confirm_is_still_the_one_sent_and_recorded) {
    grantRefundRight();
    Json* order = store().demo().findOrder(kPaidOrder);
    ASSERT_NE(order, nullptr);
    order->set(u"cashPrice"_s, 12.0);
    order->set(u"wechatPrice"_s, 10.0);
    ASSERT_NO_FATAL_FAILURE(openListedOrder(kPaidOrder, u"202612170921300004"_s));

    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPage>();
        return page && page->flow()->splitCurrent() && page->stepperOf(kCoffeeLine);
    }, u"the refund page with its first split"_s)) << shown().toStdString();
    terminal().tap(page->stepperOf(kCoffeeLine)->plusButton(), u"the coffee's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1 && page->tenders()->editable();
    }, u"the split of one coffee"_s));
    const qsizetype calcsBefore = store().sent(u"api/order/v1/refund/calc-refund-data"_s).size();

    // The next split is refused; the submission's answer takes a moment, so
    // the refusal is still on screen when it comes.
    const QString submitPath = u"api/order/v1/refund/submit-refund-data"_s;
    injectFault(store(), "POST", u"api/order/v1/refund/calc-refund-data"_s, StoreFault::refusal);
    store().backend().addRule({.method = "POST",
                               .path = submitPath,
                               .delay = 1500ms,
                               .times = 1,
                               .respond = [this](const fixture::RecordedRequest& r) { return *store().demo().respond(r); }});

    KeloFormInput* cash = page->tenders()->input(u"cash"_s);
    ASSERT_NE(cash, nullptr);
    terminal().tap(cash, u"the cash amount"_s);
    terminal().press(cash, Qt::Key_End);
    for (qsizetype i = cash->text().size(); i > 0; --i) terminal().press(cash, Qt::Key_Backspace);
    terminal().type(cash, u"4"_s);
    ASSERT_EQ(cash->text(), u"4"_s);
    ASSERT_TRUE(page->tenders()->reportPending()) << "Confirm comes within the pause";
    terminal().tap(page->confirmButton(), u"Confirm at once"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the store's refusal of the split told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes"_s))
        << shown().toStdString();

    const auto calcs = store().sent(u"api/order/v1/refund/calc-refund-data"_s);
    ASSERT_EQ(calcs.size(), calcsBefore + 1) << "one split asked, of the amount reported at Confirm";
    EXPECT_EQ(calcs.last().bodyJson().value()[u"refundCashPrice"].toReal(), 4);
    const auto sent = store().sent(submitPath);
    ASSERT_EQ(sent.size(), 1) << "sent once";
    const Json body = sent[0].bodyJson().value();
    EXPECT_EQ(body[u"refundCashPrice"].toReal(), 4);
    const Json& records = (*store().demo().findOrder(kPaidOrder))[u"refundInfo"][u"refundDetail"];
    ASSERT_EQ(records.size(), 1);
    const Json& price = records.at(0)[u"refundPrice"];
    EXPECT_EQ(price[u"refundCashPrice"].toReal(), 4);
    EXPECT_EQ(price[u"refundWechatPrice"].toReal(), 6);
    EXPECT_EQ(price[u"refundPayPrice"].toReal(), 10);
    terminal().expectSettled(u"after the refund"_s);
}

// The points-mall order sent by express: the whole order through the item
// refund of its refund menu; the page names the shipping fee and the points
// given back, the mall's path receives it, and its records show the card.
TEST_F(Refunds, the_whole_mall_order_with_its_shipping_and_points_goes_back_through_the_mall_path) {
    qint64 mall = 0;
    OrderRefundPage* page = wholeMallOrderChosen(mall);
    ASSERT_NE(page, nullptr) << shown().toStdString();
    EXPECT_EQ(page->deliveryNoteText(), u"（运费仅在全部商品完成退款时退款）运费支付金额：￥8，运费退款金额：￥8"_s);
    EXPECT_EQ(page->creditNoteText(), u"退款积分抵扣金额：￥5，退款后将返还对应500积分"_s);
    EXPECT_FALSE(page->printRow() && page->printRow()->isVisible()) << "no kitchen ticket for a mall order";
    terminal().screenshot(u"full_refund_mall_order"_s);
    ASSERT_NO_FATAL_FAILURE(confirmAndClose(page));
    const auto sent = store().sent(u"api/application/v1/shop/submit-refund-data");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson().value();
    EXPECT_EQ(body[u"isShop"].toInt(), 1);
    EXPECT_EQ(body[u"refundChannel"].toInt(), 5);
    EXPECT_TRUE(store().sent(u"api/order/v1/refund/submit-refund-data").isEmpty());

    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    RefundInfoDrawer* drawer = openRecords();
    ASSERT_NE(drawer, nullptr);
    ASSERT_EQ(drawer->recordCards().size(), 1);
    const auto tenders = drawer->recordCards().first()->findChildren<MultiRefundPriceTable*>();
    ASSERT_EQ(tenders.size(), 1);
    EXPECT_EQ(tenders[0]->cellText(0, u"name"_s), u"微信"_s);
    EXPECT_EQ(tenders[0]->cellText(0, u"price"_s), u"￥53"_s);
    drawer->closeDrawer();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<RefundInfoDrawer>() == nullptr; }, u"closed"_s));
    terminal().expectSettled(u"after the mall refund"_s);
}

// The same mall refund taken with its answer lost: told unknown with the
// record the store now holds, never done; the page stays, and the next
// Confirm reads the records and sends nothing without the cashier's word.
KELO_LOSES_ANSWERS(Refunds, the_whole_mall_orders_refund_taken_with_its_answer_lost_is_told_unknown_and_given_back_once,
                   {"POST", u"api/application/v1/shop/submit-refund-data"});
TEST_F(Refunds, the_whole_mall_orders_refund_taken_with_its_answer_lost_is_told_unknown_and_given_back_once) {
    qint64 mall = 0;
    OrderRefundPage* page = wholeMallOrderChosen(mall);
    ASSERT_NE(page, nullptr) << shown().toStdString();
    const QString path = u"api/application/v1/shop/submit-refund-data"_s;
    injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitText(u"退款结果未知"_s)) << shown().toStdString();
    terminal().closeDialog(u"退款结果未知"_s, u"确定"_s);
    ASSERT_EQ(terminal().findShown<OrderRefundPage>(), page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"退款申请提交成功"_s);
    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitText(u"再次提交"_s)) << shown().toStdString();
    terminal().closeDialog(u"有退款结果未知"_s, u"取消"_s);
    EXPECT_EQ(store().sent(path).size(), 1) << "sent once";
    const Json& records = (*store().demo().findOrder(mall))[u"refundInfo"][u"refundDetail"];
    EXPECT_EQ(records.size(), 1u) << "given back once";
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));
    terminal().expectSettled(u"after the mall refund"_s);
}

// A tea paid 5 by the store's voucher method and the rest in cash: the
// order's price panel names the voucher on both of its tabs; the order waits
// on the calling board while it is made, and once refunded in full it is
// closed and leaves the board.
TEST_F(Refunds, a_voucher_paid_sale_names_its_voucher_and_leaves_the_calling_board_once_refunded_in_full) {
    qint64 orderId = 0;
    QString orderNo;
    ASSERT_NO_FATAL_FAILURE(sellTeaByVoucherAndCashAndOpenIt(orderId, orderNo));
    terminal().expectNotLoading(u"after the order's detail"_s);
    const auto priceRows = [&] { return priceRowTexts(); };
    // The revenue tab, then the payment tab (the strip's second box).
    for (const auto& [index, tab] : {std::pair{0, PriceInfoType::businessIncome}, std::pair{1, PriceInfoType::payInfo}}) {
        ASSERT_TRUE(showPriceTab(terminal(), tab)) << shown().toStdString();
        const bool named = terminal().waitUntil([&] { return priceRows().contains(u"代金券 = ￥5"_s); }, u"the voucher's row"_s);
        EXPECT_TRUE(named) << index << ": " << priceRows().join(u" | ").toStdString();
        for (const QString& row : priceRows()) EXPECT_FALSE(row.startsWith(u" = "_s)) << index << ": " << row.toStdString();
    }

    auto onBoard = [&] {
        for (QWidget* top : CashierTerminal::windows())
            for (OrderCallingItem* card : top->findChildren<OrderCallingItem*>())
                if (card->isVisible() && card->order().orderNo == orderNo) return true;
        return false;
    };
    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen"_s);
    ASSERT_TRUE(test::waitFor(onBoard, kPatience)) << "the order being made is not on the calling board";

    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list again"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
    ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"before the refund"_s);
    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPage>();
        return page && page->flow()->splitCurrent() && page->stepperOf(orderId * 100 + 1);
    }, u"the refund page with its first split"_s)) << shown().toStdString();
    terminal().tap(page->stepperOf(orderId * 100 + 1)->plusButton(), u"the tea's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1; },
                                     u"the split of the tea"_s));
    terminal().tapText(u"顾客不想要了"_s);
    ASSERT_NO_FATAL_FAILURE(confirmAndClose(page));
    ASSERT_EQ(store().sent(u"api/order/v1/refund/submit-refund-data").size(), 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(orderId))[u"state"].toInt() == -10; },
                                     u"the refunded order closed"_s));

    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen after the refund"_s);
    const bool gone = test::waitFor([&] { return !onBoard(); }, kPatience);
    if (!gone) terminal().failWithScreenshot(u"refunded_still_on_the_board"_s, u"the refunded order is still on the calling board"_s);
    EXPECT_TRUE(gone);
    terminal().expectSettled(u"after the full refund"_s);
}

// A sale split between the store's voucher method and cash, refunded in
// full: the order detail's refund tab lists what went back on each tender,
// the voucher by its name, beside the amount refunded.
TEST_F(Refunds, a_split_sale_refunded_in_full_lists_each_tender_on_the_refund_tab) {
    qint64 orderId = 0;
    QString orderNo;
    ASSERT_NO_FATAL_FAILURE(sellTeaByVoucherAndCashAndOpenIt(orderId, orderNo));
    terminal().expectNotLoading(u"before the refund"_s);
    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPage>();
        return page && page->flow()->splitCurrent() && page->stepperOf(orderId * 100 + 1);
    }, u"the refund page with its first split"_s)) << shown().toStdString();
    terminal().tap(page->stepperOf(orderId * 100 + 1)->plusButton(), u"the tea's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1; },
                                     u"the split of the tea"_s));
    terminal().tapText(u"顾客不想要了"_s);
    ASSERT_NO_FATAL_FAILURE(confirmAndClose(page));
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(orderId))[u"state"].toInt() == -10; },
                                     u"the refunded order closed"_s));

    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
    ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"after the refunded order's detail"_s);
    const auto priceRows = [&] { return priceRowTexts(); };
    // The refund tab, once the strip offers it: the strip may show the
    // order's other tabs first, and a box past its last one is no box.
    ASSERT_TRUE(showPriceTab(terminal(), PriceInfoType::refundInfo)) << shown().toStdString();
    for (const QString& row : {u"退款金额 = ￥12"_s, u"代金券 = ￥5"_s, u"现金 = ￥7"_s}) {
        const bool shownRow = terminal().waitUntil([&] { return priceRows().contains(row); }, row);
        EXPECT_TRUE(shownRow) << row.toStdString() << " not in " << priceRows().join(u" | ").toStdString();
    }
    terminal().expectSettled(u"on the refund tab"_s);
}

}  // namespace
}  // namespace kelo::scenario
