// A member's goods order on the customer page opens its operation log: the
// member found by mobile, the goods orders tab, the order's detail in the
// page's end drawer (a first try refused by a busy back-end, told, and the
// tab still there for a second), then "操作日志" puts the order's log in the
// end drawer with the entries the store keeps, and its back arrow closes it.
#include "demo_seed.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "order_list_steps.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/list/order_ls.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/widgets/address/order_info_drawers.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "support/test_support.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo member with a paid order (70007) whose log the store keeps.
const QString kLogMemberMobile = u"13800000002"_s;
const QString kLoggedOrderNo = u"202612170958200007"_s;

class MemberOrderLog : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The end drawer holding the order's detail, found by its title.
    QWidget* orderDrawer() {
        for (QWidget* w = terminal().findText(u"订单详情"_s); w; w = w->parentWidget())
            if (w->objectName() == u"memberOrderDrawer"_s) return w;
        return nullptr;
    }
};

TEST_F(MemberOrderLog, the_log_of_a_members_goods_order_opens_in_the_customer_pages_end_drawer) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
    for (QChar digit : kLogMemberMobile) terminal().tapKey(QString(digit));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"切换会员"_s)) << shown().toStdString();
    terminal().tapText(u"商品订单"_s);
    ASSERT_TRUE(terminal().waitText(kLoggedOrderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"on the goods orders tab"_s);

    // A busy back-end refuses the order's detail: the cashier is told, no
    // drawer opens and the tab stays for another tap.
    const QString detailPath = u"api/order/v1/order/detail"_s;
    injectFault(store(), "GET", detailPath, StoreFault::refusal);
    terminal().tapText(kLoggedOrderNo);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refusal told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused detail"_s);
    EXPECT_EQ(orderDrawer(), nullptr) << "no drawer for an order that did not load";

    terminal().tapText(kLoggedOrderNo);
    ASSERT_TRUE(terminal().waitText(u"订单详情"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"茉莉奶绿"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(detailPath).size(), 2);
    QWidget* detail = orderDrawer();
    ASSERT_NE(detail, nullptr);
    KeloScaffold* page = KeloScaffold::of(detail);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return detail->geometry().right() == page->width() - 1; }, kPatience));

    // 操作日志: the order's log in the page's end drawer.
    ChildPageInlet* logLink = nullptr;
    for (ChildPageInlet* l : detail->findChildren<ChildPageInlet*>())
        if (l->text() == u"操作日志"_s) logLink = l;
    ASSERT_NE(logLink, nullptr) << shown().toStdString();
    terminal().tap(logLink, u"the order's 操作日志"_s);
    OrderOperateLogDrawer* log = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (log = terminal().findShown<OrderOperateLogDrawer>()) != nullptr; },
                                     u"the log drawer"_s))
        << shown().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return page->isEndDrawerOpen() && log->geometry().right() == page->width() - 1; },
                              kPatience));
    ASSERT_TRUE(terminal().waitText(u"顾客通过微信小程序下单"_s)) << shown().toStdString();
    ASSERT_EQ(log->table()->rowCount(), 2);
    EXPECT_EQ(log->table()->cellText(0, u"logTypeText"_s), u"下单"_s);
    const Json* kept = store().demo().findOrder(70007);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(log->table()->cellText(1, u"createTime"_s), (*kept)[u"orderLog"].toArray()[1][u"createTime"].toString());
    EXPECT_EQ(log->table()->cellText(1, u"logTypeText"_s), u"支付"_s);
    EXPECT_EQ(log->table()->cellText(1, u"operator"_s), u"李一"_s);
    terminal().expectNotLoading(u"with the log open"_s);
    terminal().screenshot(u"the_goods_orders_log"_s);

    // Its back arrow closes the drawer; the member's page is there again.
    auto* header = log->findChild<KeloDrawerHeader*>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the log's back arrow"_s);
    ASSERT_TRUE(test::waitFor([&] { return !page->isEndDrawerOpen(); }, kPatience));
    ASSERT_TRUE(terminal().waitText(kLoggedOrderNo)) << shown().toStdString();
    terminal().expectSettled(u"after the log"_s);
}

// From the order centre's detail the buyer's number opens the customer page
// over it; the member's goods order opens in that page's drawer from the
// page's own selected order, and the order centre underneath keeps its own,
// untouched.
TEST_F(MemberOrderLog, a_goods_order_opened_over_the_order_centre_is_the_customer_pages_own) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), 70007));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitUntil([&] { return shownDetailOrderNo(terminal()) == kLoggedOrderNo; }, u"order 70007's detail"_s));
    QPointer<OrderLs> centre(terminal().findShown<OrderLs>());
    ASSERT_NE(centre, nullptr);
    QPointer<OrderDetailRp> centreOrder = centre->holders()->detail();
    ASSERT_NE(centreOrder, nullptr);
    const int centreChanges = centreOrder->changeCount();

    // The buyer's number: the customer page, over the order centre.
    QWidget* mobile = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        if (QWidget* m = top->findChild<QWidget*>(u"customerMobile"_s); m && CashierTerminal::shownAndReachable(m)) mobile = m;
    ASSERT_NE(mobile, nullptr) << shown().toStdString();
    terminal().tap(mobile, u"the buyer's number"_s);
    ASSERT_TRUE(terminal().waitText(u"商品订单"_s)) << shown().toStdString();
    terminal().tapText(u"商品订单"_s);
    ASSERT_TRUE(terminal().waitText(kLoggedOrderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"on the goods orders tab"_s);
    const qsizetype detailsBefore = store().sent(u"api/order/v1/order/detail"_s).size();
    terminal().tapText(kLoggedOrderNo);
    ASSERT_TRUE(terminal().waitUntil([&] { return orderDrawer() != nullptr; }, u"the order's drawer"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"茉莉奶绿"_s)) << shown().toStdString();
    const auto details = store().sent(u"api/order/v1/order/detail"_s);
    ASSERT_EQ(details.size(), detailsBefore + 1);
    EXPECT_EQ(details.last().queryValue(u"id").value_or(QString()), u"70007"_s);
    EXPECT_EQ(details.last().queryValue(u"notCheckStoreId").value_or(QString()), u"true"_s);
    terminal().expectNotLoading(u"with the order's drawer open"_s);

    // The order centre is still there underneath, its order as it was.
    ASSERT_FALSE(centre.isNull());
    ASSERT_FALSE(centreOrder.isNull());
    EXPECT_EQ(centreOrder->orderId(), 70007);
    EXPECT_EQ(centreOrder->changeCount(), centreChanges) << "the customer page's load left the order centre's order alone";
    terminal().expectSettled(u"with the member's order open"_s);
}

}  // namespace
}  // namespace kelo::scenario
