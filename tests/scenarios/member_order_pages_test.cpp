// The store's member order tabs on the customer page: the Card Orders tab
// lists the store's member-card orders with the first one's detail, a part
// of the chosen purchase is refunded through the refund dialog (the store
// receives the order and the typed amount, once), and the order then reads
// refunded with its refund rows; the Pay-Code Orders tab lists order type 3
// with the order centre's detail, and on the Gift Card Orders tab a gift card
// is refunded whole.
#include "demo_seed.h"
#include "scenario_test.h"

#include "pages/customer/gift_card_order/gift_card_order_page.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/member_card_order/member_card_order_page.h"
#include "pages/customer/paycode_order/paycode_order_page.h"
#include "pages/order/list/order_list_column.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class MemberOrderPages : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(MemberOrderPages, a_card_order_refunded_in_part_then_the_pay_code_and_gift_card_tabs) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();

    // Card orders: the store's, every member's, the first one chosen.
    terminal().tapText(u"权益卡订单"_s);
    MemberCardOrder* cards = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (cards = terminal().findShown<MemberCardOrder>()) != nullptr; }, kPatience));
    ASSERT_TRUE(test::waitFor([&] { return cards->cardCount() == 5 && cards->actionButton(); }, kPatience))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the card orders"_s);
    const auto lists = store().sent(u"api/application/v1/memberCard/orderList"_s);
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.last().queryValue(u"memberInfo").value_or(QString()), QString());
    EXPECT_EQ(lists.last().queryValue(u"getType").value_or(QString()), u"-1"_s);
    EXPECT_TRUE(cards->card(0)->property("selected").toBool());
    EXPECT_TRUE(terminal().waitText(u"退款退卡"_s)) << shown().toStdString();
    terminal().screenshot(u"the_card_orders"_s);

    // Refund 10 of the 29.9 paid; a second Confirm sends nothing more.
    terminal().tap(cards->actionButton(), u"Refund & Close Card"_s);
    ASSERT_TRUE(terminal().waitText(u"权益卡退款退卡"_s)) << shown().toStdString();
    auto* dialog = terminal().findShown<MemberCardRefundDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->amountInput(), nullptr);
    QLineEdit* edit = dialog->amountInput()->field()->lineEdit();
    terminal().tap(edit, u"the refund amount"_s);
    edit->selectAll();
    QTest::keyClicks(edit, u"10"_s);
    ASSERT_TRUE(test::waitFor([&] { return dialog->refundAmount() == 10.0; }, kPatience)) << dialog->refundAmount();
    terminal().screenshot(u"the_card_refund_dialog"_s);
    QWidget* confirm = dialog->footer()->confirmButton();
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    ASSERT_TRUE(test::waitFor([&] {
        return cards->detail()->detail() && cards->detail()->detail()->state == 2 && cards->actionButton() == nullptr;
    }, kPatience)) << shown().toStdString();
    const auto refunds = store().sent(u"api/application/v1/memberCard/memberCardRefund"_s);
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(refunds.first())[u"orderId"].toInt(), 9501);
    EXPECT_DOUBLE_EQ(demo::DemoStore::body(refunds.first())[u"refundPrice"].toReal(), 10.0);
    EXPECT_TRUE(terminal().waitText(u"退款信息"_s)) << shown().toStdString();
    EXPECT_DOUBLE_EQ(cards->detail()->detail()->refundPrice, 10.0);  // its row lies below the panel's fold
    ASSERT_TRUE(test::waitFor([&] { return cards->cardCount() == 5 && cards->card(0)->property("selected").toBool(); }, kPatience));
    terminal().screenshot(u"the_refunded_card_order"_s);

    // Pay-code orders: the order centre's list of order type 3.
    terminal().tapText(u"收款码订单"_s);
    PayCodeOrder* payCode = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (payCode = terminal().findShown<PayCodeOrder>()) != nullptr; }, kPatience));
    ASSERT_TRUE(test::waitFor([&] {
        const auto sent = store().sent(u"api/order/v1/order/list"_s);
        return !sent.isEmpty() && sent.last().queryValue(u"orderType").value_or(QString()) == u"3";
    }, kPatience));
    ASSERT_TRUE(terminal().waitText(u"门店收款码"_s)) << shown().toStdString();  // the chosen order's pay code
    // The store's three pay-code orders, newest first, the first one's detail beside them.
    EXPECT_TRUE(test::waitFor([&] {
        return payCode->list()->rowFor(79001) && payCode->list()->rowFor(79002) && payCode->list()->rowFor(79003);
    }, kPatience)) << shown().toStdString();
    terminal().expectNotLoading(u"on the pay-code orders"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<PanelTransition>() == nullptr; }, kPatience));
    terminal().screenshot(u"the_pay_code_orders"_s);

    // Gift-card orders.
    terminal().tapText(u"礼品卡订单"_s);
    GiftCardOrder* gifts = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (gifts = terminal().findShown<GiftCardOrder>()) != nullptr; }, kPatience));
    ASSERT_TRUE(test::waitFor([&] { return gifts->cardCount() == 3 && gifts->refundButton(); }, kPatience)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"咖啡礼品卡"_s)) << shown().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<PanelTransition>() == nullptr; }, kPatience));
    terminal().screenshot(u"the_gift_card_orders"_s);

    // A gift card is refunded whole.
    terminal().tap(gifts->refundButton(), u"Refunds"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定退款当前礼品卡订单吗？"_s)) << shown().toStdString();
    auto* alert = terminal().findShown<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    terminal().tap(alert->footer()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(test::waitFor([&] {
        return gifts->detail()->detail() && gifts->detail()->detail()->state == -10 && gifts->refundButton() == nullptr;
    }, kPatience)) << shown().toStdString();
    const auto giftRefunds = store().sent(u"api/application/v1/giftCard/refund"_s);
    ASSERT_EQ(giftRefunds.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(giftRefunds.first())[u"orderId"].toInt(), 9401);
    EXPECT_DOUBLE_EQ(demo::DemoStore::body(giftRefunds.first())[u"refundPrice"].toReal(), 100.0);
    EXPECT_TRUE(terminal().waitText(u"退款信息"_s)) << shown().toStdString();
}

}  // namespace
}  // namespace kelo::scenario
