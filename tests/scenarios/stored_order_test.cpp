// The store's top-up orders on the customer page: the Top-Up Orders tab
// lists the store's orders with the first one's detail, a state filter is
// sent as the cashier picks it, and the refund of a refundable order reaches
// the store once however often Confirm is tapped; the list comes back with
// the refunded order still chosen, now read as refunded.
#include "demo_seed.h"
#include "scenario_test.h"

#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/stored_order/stored_order_page.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class StoredOrders : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(StoredOrders, a_top_up_order_filtered_and_refunded_stays_chosen_and_reads_refunded) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
    terminal().tapText(u"储值订单"_s);
    ASSERT_TRUE(terminal().waitText(u"充100送10"_s)) << shown().toStdString();
    StoredOrder* page = terminal().findShown<StoredOrder>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return page->cardCount() == 2; }, kPatience));
    terminal().expectNotLoading(u"on the top-up orders"_s);
    const auto first = store().sent(u"api/member/v1/balance/order"_s);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.last().queryValue(u"state").value_or(QString()), u"-999"_s);
    EXPECT_EQ(first.last().queryValue(u"memberKeyword").value_or(QString()), QString());

    // The state filter: the open list reads "全部" for all; a pick is sent with page 1.
    QList<KeloFormSelect*> selects = page->filterRow()->findChildren<KeloFormSelect*>();
    ASSERT_EQ(selects.size(), 3);
    terminal().tap(selects.first(), u"the state select"_s);
    ASSERT_TRUE(test::waitFor([&] { return selects.first()->menu() != nullptr; }, kPatience));
    EXPECT_EQ(keloMenuTexts(selects.first()->menu()).value(0), u"全部"_s);
    // The menu's entries are drawn, not widgets: its second entry, "充值成功".
    EXPECT_EQ(keloMenuTexts(selects.first()->menu()).value(1), u"充值成功"_s);
    keloMenuChoose(selects.first()->menu(), 1);
    ASSERT_TRUE(test::waitFor([&] {
        const auto sent = store().sent(u"api/member/v1/balance/order"_s);
        return sent.last().queryValue(u"state").value_or(QString()) == u"1";
    }, kPatience));
    EXPECT_EQ(store().sent(u"api/member/v1/balance/order"_s).last().queryValue(u"page").value_or(QString()), u"1"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->cardCount() == 2 && page->refundButton(); }, kPatience));

    // Open the order and refund it; the second tap on Confirm sends nothing more.
    terminal().tap(page->card(0), u"the first top-up order"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->card(0)->property("selected").toBool() && page->refundButton(); }, kPatience));
    terminal().screenshot(u"the_top_up_order"_s);
    terminal().tap(page->refundButton(), u"Refunds"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定退款当前储值订单吗？"_s)) << shown().toStdString();
    auto* alert = terminal().findShown<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // Two quick taps, as a hurried cashier gives them.
    QWidget* confirm = alert->footer()->confirmButton();
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    ASSERT_TRUE(test::waitFor([&] {
        return page->detail()->state() && page->detail()->state()->state == -2 && page->refundButton() == nullptr;
    }, kPatience));
    const auto refunds = store().sent(u"api/member/v1/balance/refund"_s);
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(refunds.first())[u"id"].toInt(), 9601);
    ASSERT_TRUE(test::waitFor([&] { return page->cardCount() == 2 && page->card(0)->property("selected").toBool(); }, kPatience));
    EXPECT_TRUE(terminal().waitText(u"退款信息"_s)) << shown().toStdString();
    // The list came back: both cards now read refunded.
    EXPECT_TRUE(test::waitFor([&] { return terminal().shownTexts().count(u"已退款"_s) >= 3; }, kPatience)) << shown().toStdString();
    terminal().screenshot(u"the_refunded_top_up_order"_s);
}

}  // namespace
}  // namespace kelo::scenario
