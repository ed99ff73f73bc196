// From the order list, a paid sale's order is made ("出餐完成") and finished
// ("已完成"), and the store's order waiting to be accepted is accepted
// ("接单") first; the order-calling screen follows: its card offers the
// making while the order waits, the pickup notice while it is made, waits
// for the pickup once made and leaves the board once finished.
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/order/list/order_list_column.h"
#include "pages/order_calling/order_calling_list.h"
#include "support/test_support.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class OrderSteps : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The calling board's card of the order `orderNo` as drawn (its two
    // buttons' texts), or nothing when the board has none.
    std::optional<QString> callingCard(const QString& orderNo) {
        for (QWidget* top : CashierTerminal::windows())
            for (OrderCallingItem* card : top->findChildren<OrderCallingItem*>())
                if (card->isVisible() && card->order().orderNo == orderNo)
                    return card->primaryText() + u" / "_s + card->secondaryText();
        return std::nullopt;
    }
    // Taps the order list's card of the order `orderId` (its cards are
    // drawn, not labels).
    void tapOrderCard(qint64 orderId) {
        // The list opens its first order by itself; a tap before that detail
        // came would be undone by it.
        if (!terminal().waitText(u"订单编号："_s)) {
            terminal().failWithScreenshot(u"no_order_detail"_s, u"the order list opened no order"_s);
            return;
        }
        OrderItemCard* card = nullptr;
        test::waitFor(
            [&] {
                for (QWidget* top : CashierTerminal::windows())
                    for (OrderItemCard* c : top->findChildren<OrderItemCard*>())
                        if (c->orderId() == orderId && CashierTerminal::shownAndReachable(c)) card = c;
                return card != nullptr;
            },
            kPatience);
        if (!card) {
            terminal().failWithScreenshot(u"no_order_card"_s, u"the order list shows no card of order "_s + QString::number(orderId));
            return;
        }
        if (card->isSelected()) return;
        terminal().tap(card, u"the card of order "_s + QString::number(orderId));
        const bool selected = test::waitFor(
            [&] {
                for (QWidget* top : CashierTerminal::windows())
                    for (OrderItemCard* c : top->findChildren<OrderItemCard*>())
                        if (c->orderId() == orderId && c->isSelected()) return true;
                return false;
            },
            kPatience);
        if (!selected) terminal().failWithScreenshot(u"order_not_selected"_s, u"the tapped order is not selected"_s);
    }
    // The order detail's line of channel, take type and state ("收银台 | 自提 | 制作中") ends in `state`.
    bool detailState(const QString& state) {
        return test::waitFor(
            [&] {
                const QStringList texts = terminal().shownTexts();
                return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(u"| "_s + state); });
            },
            kPatience);
    }
};

TEST_F(OrderSteps, the_sale_is_made_and_finished_from_the_order_list_and_the_calling_screen_follows) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());

    // The order list opens the sale's order, making.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_TRUE(terminal().waitText(u"出餐完成"_s)) << shown().toStdString();
    ASSERT_TRUE(detailState(u"制作中"_s)) << shown().toStdString();
    const QStringList texts = terminal().shownTexts();
    const QString orderNo = texts.value(texts.indexOf(u"订单编号："_s) + 1);
    ASSERT_FALSE(orderNo.isEmpty()) << shown().toStdString();

    // Made, after the confirmation: ready for pickup.
    terminal().tapText(u"出餐完成"_s);
    terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the make"_s);
    ASSERT_TRUE(detailState(u"待取餐"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(u"api/order/v1/order/finish-make").size(), 1);

    // The calling board shows it waiting for the pickup.
    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen"_s);
    const bool ready = test::waitFor([&] { return callingCard(orderNo).has_value(); }, kPatience);
    if (!ready) terminal().failWithScreenshot(u"not_on_the_board"_s, u"the made order is not on the calling board"_s);
    ASSERT_TRUE(ready);
    EXPECT_EQ(callingCard(orderNo).value_or(QString()).toStdString(), "取餐完成 / 再次通知");

    // Finished from the order list: the order is done and leaves the board.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list again"_s);
    ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    terminal().tapText(u"已完成"_s);
    if (terminal().waitText(u"确定"_s, 2s)) terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the finish"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(u"api/order/v1/order/finish"_s).isEmpty(); }, kPatience))
        << shown().toStdString();
    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen again"_s);
    const bool gone = test::waitFor([&] { return !callingCard(orderNo).has_value(); }, kPatience);
    if (!gone) terminal().failWithScreenshot(u"still_on_the_board"_s, u"the finished order is still on the calling board"_s);
    EXPECT_TRUE(gone);
    terminal().screenshot(u"calling_after_finish"_s);
}

TEST_F(OrderSteps, an_order_waiting_to_be_accepted_is_accepted_made_and_finished_from_the_order_list) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    // The store's mini-program order A007 waits on the calling board to be
    // accepted (its card offers the start of the making).
    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen"_s);
    constexpr qint64 kWaitingOrder = 70007;
    const QString orderNo = u"202612170958200007"_s;
    const bool waiting = test::waitFor([&] { return callingCard(orderNo).has_value(); }, kPatience);
    if (!waiting) terminal().failWithScreenshot(u"not_waiting_on_the_board"_s, u"the order to accept is not on the calling board"_s);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(callingCard(orderNo).value_or(QString()).toStdString(), "开始制作 / ");

    // Opened from the order list, it waits to be accepted.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    tapOrderCard(kWaitingOrder);
    terminal().expectNotLoading(u"on the order's detail"_s);
    ASSERT_TRUE(terminal().waitText(u"取餐号：A007"_s)) << shown().toStdString();
    ASSERT_TRUE(detailState(u"待接单"_s)) << shown().toStdString();

    // Accepted, after the confirmation: making.
    terminal().tapText(u"接单"_s);
    terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the accept"_s);
    ASSERT_TRUE(detailState(u"制作中"_s)) << shown().toStdString();
    const auto accepts = store().sent(u"api/order/v1/order/accept");
    ASSERT_EQ(accepts.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(accepts.first())[u"id"].toInt(), 70007) << accepts.first().body.toStdString();

    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen after the accept"_s);
    EXPECT_TRUE(test::waitFor([&] { return callingCard(orderNo).value_or(QString()) == u"通知取餐 / "_s; }, kPatience))
        << callingCard(orderNo).value_or(u"(none)"_s).toStdString();

    // Made: ready for pickup on the board.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list again"_s);
    tapOrderCard(kWaitingOrder);
    ASSERT_TRUE(detailState(u"制作中"_s)) << shown().toStdString();
    terminal().tapText(u"出餐完成"_s);
    terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the make"_s);
    ASSERT_TRUE(detailState(u"待取餐"_s)) << shown().toStdString();
    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen after the make"_s);
    EXPECT_TRUE(test::waitFor([&] { return callingCard(orderNo).value_or(QString()) == u"取餐完成 / 再次通知"_s; }, kPatience))
        << callingCard(orderNo).value_or(u"(none)"_s).toStdString();

    // Finished: done, and off the board.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list at the end"_s);
    tapOrderCard(kWaitingOrder);
    ASSERT_TRUE(detailState(u"待取餐"_s)) << shown().toStdString();
    terminal().tapText(u"已完成"_s);
    if (terminal().waitText(u"确定"_s, 2s)) terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the finish"_s);
    ASSERT_TRUE(detailState(u"已完成"_s)) << shown().toStdString();
    terminal().tapText(u"叫号"_s);
    terminal().expectNotLoading(u"on the calling screen at the end"_s);
    const bool gone = test::waitFor([&] { return !callingCard(orderNo).has_value(); }, kPatience);
    if (!gone) terminal().failWithScreenshot(u"still_on_the_board"_s, u"the finished order is still on the calling board"_s);
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace kelo::scenario
