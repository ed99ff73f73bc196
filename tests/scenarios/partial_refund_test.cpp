// A paid order is refunded in part from the order list: the cashier opens
// it, chooses "部分退款" in the refund menu, switches to specific items,
// ticks the coffee's line, gives its amount back in cash, picks a preset
// reason and confirms. The back-end receives the terminal's channel, the
// chosen line and the cash amount without any authorising account, and the
// order detail then shows the refund.
#include "order_list_steps.h"
#include "demo_seed.h"
#include "scenario_test.h"

#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/partial/refund_line_tables.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class PartialRefunds : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The store's cashier holds the item and the partial refund rights, and
    // the paid order may be refunded in part.
    void prepareStore() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s,
                                   u"CheckstandOrder.refundPart"_s, u"CheckstandPay.cashDrawer"_s});
        if (Json* order = store().demo().findOrder(kPaidOrder)) order->set(u"canRefundPartPrice"_s, true);
    }
    // Waits until every recalculation the page sent has been answered.
    bool settled(OrderRefundPartial* page, const QString& step) {
        return terminal().waitUntil([&] { return page->calcsInFlight() == 0 && page->calcSucceeded(); }, step);
    }
};

TEST_F(PartialRefunds, the_coffee_of_a_paid_order_is_refunded_by_specific_items_and_the_detail_shows_it) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidOrder));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitText(u"202612170921300004"_s)) << shown().toStdString();

    // Two refund actions: the bar offers them in its refund menu.
    terminal().tapText(u"退款"_s);
    terminal().tapText(u"部分退款"_s);
    OrderRefundPartial* page = nullptr;
    const bool opened = terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPartial>();
        return page && page->calcSucceeded() && page->methodButtons();
    }, u"the partial refund page with its first split"_s);
    ASSERT_TRUE(opened) << shown().toStdString();

    // By its text, so the tap waits for the page to stand still after sliding in.
    terminal().tapText(page->methodButtons()->buttons().at(1)->text());
    ASSERT_TRUE(terminal().waitUntil([&] { return page->partRefundType() == 1; }, u"the specific items method"_s));
    ASSERT_TRUE(settled(page, u"the split of nothing chosen"_s));
    QWidget* tick = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        QWidget* cell = page->goodsTable()->grid()->cellWidget(0, u"select"_s);
        tick = cell ? cell->findChild<QWidget*>(u"refundLineTick"_s) : nullptr;
        return tick && CashierTerminal::shownAndReachable(tick);
    }, u"the coffee's tick"_s));
    terminal().tap(tick, u"the coffee's tick"_s);
    ASSERT_TRUE(settled(page, u"the split of the coffee"_s));
    EXPECT_DOUBLE_EQ(page->calcResult().refundPrice, 10) << "the coffee alone";
    EXPECT_EQ(store().sent(u"api/order/v1/refund/calc-refund-data").size(), 3) << "one to open, one per tap";

    KeloFormInput* cash = page->tenderTable()->input(u"refundCash"_s);
    ASSERT_NE(cash, nullptr) << shown().toStdString();
    terminal().tap(cash, u"the cash amount"_s);
    terminal().type(cash, u"10"_s);
    terminal().press(Qt::Key_Return);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->amounts().total == 10; }, u"the cash amount taken"_s));
    terminal().tapText(u"上错菜"_s);
    terminal().screenshot(u"partial_refund_coffee"_s);
    ASSERT_FALSE(page->confirmButton()->isButtonDisabled());
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; },
                                     u"the partial refund page closes"_s))
        << shown().toStdString();

    const auto sent = store().sent(u"api/order/v1/refund/submit-part-refund-data");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson().value();
    EXPECT_EQ(body[u"refundChannel"].toInt(), 5);
    EXPECT_EQ(body[u"orderId"].toInt(), kPaidOrder);
    EXPECT_EQ(body[u"partRefundType"].toInt(), 1);
    ASSERT_EQ(body[u"refundData"].size(), 1);
    EXPECT_EQ(body[u"refundData"].at(0)[u"orderGoodsId"].toInt(), kCoffeeLine);
    EXPECT_EQ(body[u"refundCashPrice"].toReal(), 10);
    EXPECT_EQ(body[u"refundReason"].toString(), u"上错菜"_s);
    EXPECT_TRUE(body[u"authAccount"].isNull());
    EXPECT_TRUE(body[u"authPassword"].isNull());

    // The detail reloads with the refund: its records link and the refunded amount.
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    EXPECT_TRUE(store().demo().findOrder(kPaidOrder) &&
                (*store().demo().findOrder(kPaidOrder))[u"refundPriceInfo"][u"refundPrice"].toReal() == 10);
    terminal().screenshot(u"order_after_partial_refund"_s);
    terminal().expectSettled(u"after the partial refund"_s);
}

// A free amount of the whole order: the cashier has given 1 back in cash
// (reported at once), types a 5 behind it and taps Confirm within the
// pause. The 15 on screen is what the request carries and what the store
// records.
TEST_F(PartialRefunds, an_amount_typed_just_before_confirm_is_the_one_refunded) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidOrder));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitText(u"202612170921300004"_s)) << shown().toStdString();
    terminal().tapText(u"退款"_s);
    terminal().tapText(u"部分退款"_s);
    OrderRefundPartial* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPartial>();
        return page && page->calcSucceeded() && page->tenderTable()->input(u"refundCash"_s);
    }, u"the partial refund page with its first split"_s)) << shown().toStdString();
    ASSERT_EQ(page->partRefundType(), 0) << "a free amount";

    KeloFormInput* cash = page->tenderTable()->input(u"refundCash"_s);
    terminal().tap(cash, u"the cash amount"_s);
    // Whatever the split filled in is deleted first, as the cashier does.
    terminal().press(cash, Qt::Key_End);
    for (qsizetype i = cash->text().size(); i > 0; --i) terminal().press(cash, Qt::Key_Backspace);
    ASSERT_EQ(cash->text(), QString());
    terminal().type(cash, u"1"_s);
    terminal().press(Qt::Key_Return);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->amounts().total == 1; }, u"the first amount taken"_s));
    terminal().type(cash, u"5"_s);
    ASSERT_EQ(cash->text(), u"15"_s);
    ASSERT_TRUE(page->tenderTable()->reportPending()) << "Confirm comes within the pause";
    terminal().tap(page->confirmButton(), u"Confirm at once"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; },
                                     u"the partial refund page closes"_s))
        << shown().toStdString();

    const auto sent = store().sent(u"api/order/v1/refund/submit-part-refund-data");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson().value();
    EXPECT_EQ(body[u"partRefundType"].toInt(), 0);
    EXPECT_EQ(body[u"refundCashPrice"].toReal(), 15);
    const Json& records = (*store().demo().findOrder(kPaidOrder))[u"refundInfo"][u"refundDetail"];
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0)[u"refundPrice"][u"refundCashPrice"].toReal(), 15);
    EXPECT_EQ(records.at(0)[u"refundPrice"][u"refundPayPrice"].toReal(), 15);
    terminal().expectSettled(u"after the partial refund"_s);
}

}  // namespace
}  // namespace kelo::scenario
