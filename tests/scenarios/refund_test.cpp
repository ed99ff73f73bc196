// A paid order is refunded from the order list: the cashier opens it, taps
// "退款", chooses one unit with the stepper, picks a preset reason and
// confirms. The back-end receives the terminal's channel, the unit and the
// cash tender, and the order detail then shows the refund.
#include "order_list_steps.h"
#include "scenario_test.h"

#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kPaidOrder = 70004;  // 美式咖啡 10 and 珍珠奶茶 12, paid 22 in cash
constexpr qint64 kCoffeeLine = kPaidOrder * 100 + 1;

class Refunds : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The store's cashier holds the item refund right.
    void grantRefundRight() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandOrder.refusal"_s,
                                   u"CheckstandOrder.refund"_s, u"CheckstandPay.cashDrawer"_s});
    }
};

TEST_F(Refunds, one_unit_of_a_paid_order_is_refunded_with_a_preset_reason_and_the_detail_shows_it) {
    grantRefundRight();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidOrder));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitText(u"202612170921300004"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the order's detail"_s);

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
    EXPECT_EQ(store().sent(u"api/order/v1/refund/calc-refund-data").size(), 2) << "one calc to open, one for the tap";
    terminal().tapText(u"上错菜"_s);
    terminal().screenshot(u"full_refund_one_coffee"_s);
    ASSERT_FALSE(page->confirmButton()->isButtonDisabled());
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes"_s))
        << shown().toStdString();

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
    terminal().expectSettled(u"after the refund"_s);
}

}  // namespace
}  // namespace kelo::scenario
