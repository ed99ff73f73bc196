// The order list's dialogs that change an order, walked by taps on a
// signed-in terminal and checked on screen and in the store: a paid counter
// order cancelled whole ("退单": refund only, the kitchen's refund ticket
// printed), then two of the day's orders reprinted from the batch print
// page (their receipts come out of the printer).
#include "demo_seed.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/order/dialogs/order_reject_dialog.h"
#include "pages/order/list/order_batch_print.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_table.h"

#include <algorithm>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kCancelPath = u"api/order/v1/order/cancel"_s;
const QString kBatchPrintPath = u"api/order/v1/order/batch-print"_s;

// The seeded orders these roads take: a paid counter order, done (22.00 in
// cash); another, ready.
constexpr qint64 kPaidDoneOrder = 70004;
constexpr qint64 kReadyOrder = 70003;

class OrderDialogs : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const Json& order(qint64 id) { return *store().demo().findOrder(id); }
    bool toastSays(const QString& text) {
        return terminal().waitUntil([&] { return terminal().toast().contains(text); }, u"the notice "_s + text);
    }

    // The detail's operator button of `action`, once the bar offers it.
    KeloButton* operatorButton(const QString& action) {
        KeloButton* button = nullptr;
        terminal().waitUntil([&] {
            OrderOperator* bar = terminal().findShown<OrderOperator>();
            return bar && (button = bar->buttonFor(action)) && CashierTerminal::shownAndReachable(button);
        }, u"the operator's "_s + action);
        return button;
    }
    bool offers(const QString& action) {
        OrderOperator* bar = terminal().findShown<OrderOperator>();
        return bar && bar->buttonFor(action);
    }
    template <typename W>
    W* waitShown(const QString& what, const std::function<bool(W*)>& ready = {}) {
        W* w = nullptr;
        terminal().waitUntil([&] { return (w = terminal().findShown<W>()) && (!ready || ready(w)); }, what);
        return w;
    }
    template <typename W>
    bool waitGone(const QString& what) {
        return terminal().waitUntil([&] { return terminal().findShown<W>() == nullptr; }, what + u" closes"_s);
    }

    // The printed tickets titled `title`, their lines.
    QList<QStringList> printedTitled(const QString& title) {
        QList<QStringList> out;
        for (const QString& job : store().printed())
            if (const QStringList lines = printedJobLines(job); lines.value(1) == title) out << lines;
        return out;
    }
    static bool mentions(const QStringList& lines, const QString& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }
};

TEST_F(OrderDialogs, a_paid_order_is_cancelled_whole_and_two_of_the_days_orders_are_reprinted_in_a_batch) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refundOrder"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const QString orderNo = order(kPaidDoneOrder)[u"orderNo"].toString();
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidDoneOrder));
    ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"with the order's detail"_s);

    // The cashier may cancel whole orders only: one red "退单".
    KeloButton* reject = operatorButton(u"reject"_s);
    ASSERT_NE(reject, nullptr) << shown().toStdString();
    EXPECT_EQ(reject->text(), u"退单"_s);
    EXPECT_FALSE(offers(u"refund-menu"_s));
    terminal().tap(reject, u"退单"_s);
    auto* dialog = waitShown<OrderRejectDialog>(u"the cancel dialog, loaded"_s, [](OrderRejectDialog* d) { return d->loaded(); });
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    EXPECT_EQ(dialog->amountText(), u"￥22"_s);
    EXPECT_EQ(dialog->goodsCountText(), u"2"_s);
    const QStringList rows = dialog->detailRows();
    ASSERT_EQ(rows.size(), 1) << rows.join(u", ").toStdString();
    EXPECT_TRUE(rows.first().endsWith(u"=22.0"_s)) << rows.first().toStdString();
    // Both kinds offered, restocking chosen; the cashier takes refund only.
    ASSERT_NE(dialog->typeGroup(), nullptr);
    EXPECT_EQ(dialog->refundType(), 2);
    EXPECT_TRUE(dialog->printChoice());
    terminal().tapText(u"仅退款，不回补库存"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->refundType() == 1; }, u"refund only chosen"_s));
    EXPECT_EQ(dialog->noticeText(), u"退单后，相关商品不可再次售卖，不回补商品库存"_s);
    terminal().screenshot(u"order_cancel_whole"_s);
    terminal().tap(dialog->footer()->confirmButton(), u"the cancel's Confirm"_s);
    ASSERT_TRUE(waitGone<OrderRejectDialog>(u"the cancel dialog"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCancelPath).size() == 1; }, u"the cancel"_s));
    const Json body = bodyOf(store().sent(kCancelPath).first());
    EXPECT_EQ(body[u"id"].toInt(), kPaidDoneOrder);
    EXPECT_EQ(body[u"closeType"].toInt(), 2);
    EXPECT_TRUE(body[u"orderPrint"].toBool());
    EXPECT_EQ(body[u"refundType"].toInt(), 1);
    EXPECT_EQ(body[u"isShop"].toInt(), 0);
    EXPECT_FALSE(body[u"authAccount"].isString()) << "the cashier's own right: no one authorises";
    EXPECT_TRUE(toastSays(u"操作成功"_s));
    EXPECT_EQ(order(kPaidDoneOrder)[u"state"].toInt(), -10);
    EXPECT_EQ(order(kPaidDoneOrder)[u"closeType"].toInt(), 2);
    EXPECT_EQ(order(kPaidDoneOrder)[u"refundState"].toInt(), 2);
    const QStringList refundTicket = waitPrintedTicket(terminal(), store(), u"退款小票"_s);
    EXPECT_TRUE(refundTicket.contains(u"订单号: "_s + orderNo)) << refundTicket.join(u'\n').toStdString();
    EXPECT_TRUE(refundTicket.contains(u"退款金额: 22.00"_s)) << refundTicket.join(u'\n').toStdString();
    // The reloaded detail offers no second cancel.
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderOperator>() && !offers(u"reject"_s); },
                                     u"no cancel left"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the cancel"_s);

    // The day's batch print: every order of the day listed and chosen.
    // It heads the list: back to the top of it.
    OrderBatchPrintBanner* banner = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        if ((banner = terminal().findShown<OrderBatchPrintBanner>())) return true;
        for (QWidget* top : CashierTerminal::windows())
            for (OrderList* list : top->findChildren<OrderList*>())
                if (list->isVisible()) list->listView()->scrollController()->setValue(0);
        return false;
    }, u"the batch print banner"_s)) << shown().toStdString();
    terminal().tap(banner->link(), u"批量打印"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/order-batch-print"_s)) << terminal().route().toStdString();
    auto* page = waitShown<OrderBatchPrintLs>(u"the batch print page, loaded"_s, [](OrderBatchPrintLs* p) { return !p->isLoading(); });
    ASSERT_NE(page, nullptr) << shown().toStdString();
    const fixture::RecordedRequest listed = store().sent(u"api/order/v1/order/list"_s).last();
    EXPECT_EQ(listed.queryValue(u"pageSize").value_or(QString()), u"9999999"_s);
    EXPECT_EQ(listed.queryValue(u"page").value_or(QString()), u"1"_s);
    const QList<OrderListItem> orders = page->orders();
    ASSERT_GT(orders.size(), 2);
    EXPECT_EQ(page->selection().size(), orders.size());
    EXPECT_EQ(page->selectedText(), u"已选择：%1个订单"_s.arg(orders.size()));
    qsizetype ready = -1, done = -1;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders[i].id == kReadyOrder) ready = i;
        if (orders[i].id == kPaidDoneOrder) done = i;
    }
    ASSERT_GE(ready, 0);
    ASSERT_GE(done, 0);
    terminal().screenshot(u"order_batch_print_all"_s);

    // None chosen, then the ready order and the cancelled one, in that order.
    ASSERT_NE(page->table()->headerCheckbox(), nullptr);
    terminal().tap(page->table()->headerCheckbox(), u"the header's box"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->selection().isEmpty(); }, u"none chosen"_s));
    EXPECT_TRUE(page->printButton()->isButtonDisabled());
    // A row's widget is made while it is in view: the list is scrolled to it
    // as the cashier swipes it there.
    KeloTable* table = page->table();
    for (qsizetype row : {ready, done}) {
        KeloCheckbox* box = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            if (QWidget* line = table->rowWidget(int(row)))
                if ((box = line->findChild<KeloCheckbox*>()) && CashierTerminal::shownAndReachable(box)) return true;
            qreal top = 0;
            for (int r = 0; r < int(row); ++r) top += table->rowHeightAt(r);
            table->scrollController()->setValue(qRound(top));
            return false;
        }, u"the box of row "_s + QString::number(row))) << row;
        terminal().tap(box, u"the box of row "_s + QString::number(row));
    }
    ASSERT_TRUE(terminal().waitUntil([&] { return page->selection() == QList<int>{int(ready), int(done)}; }, u"two chosen"_s))
        << page->selectedText().toStdString();
    EXPECT_EQ(page->selectedText(), u"已选择：2个订单"_s);

    // Only the receipt, for both.
    terminal().tap(page->printButton(), u"批量打印"_s);
    auto* choose = waitShown<OrderPrintDialog>(u"the print choice"_s, [](OrderPrintDialog* d) { return d->settled(); });
    ASSERT_NE(choose, nullptr) << shown().toStdString();
    const auto valueOf = [&](const QString& key) {
        for (const auto& [k, v] : choose->choice())
            if (k == key) return v.toInt();
        return qint64(-1);
    };
    ASSERT_TRUE(choose->shownKeys().contains(u"orderPrint"_s)) << choose->shownKeys().join(u", ").toStdString();
    for (const QString& key : choose->shownKeys()) {
        const int wanted = key == u"orderPrint" ? 1 : 0;
        if (valueOf(key) == wanted) continue;
        terminal().tap(choose->switchFor(key), u"the switch of "_s + key);
        ASSERT_TRUE(terminal().waitUntil([&] { return valueOf(key) == wanted; }, key + u" switched"_s));
    }
    terminal().screenshot(u"order_batch_print_choice"_s);
    terminal().tap(choose->footer()->confirmButton(), u"the print choice's Print"_s);
    ASSERT_TRUE(waitGone<OrderPrintDialog>(u"the print choice"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kBatchPrintPath).size() == 1; }, u"the batch print"_s));
    const Json batch = bodyOf(store().sent(kBatchPrintPath).first());
    ASSERT_EQ(batch[u"orderIds"].size(), 2u);
    EXPECT_EQ(batch[u"orderIds"].at(0).toInt(), kReadyOrder);
    EXPECT_EQ(batch[u"orderIds"].at(1).toInt(), kPaidDoneOrder);
    EXPECT_EQ(batch[u"orderPrint"].toInt(), 1);
    EXPECT_EQ(batch[u"kitchenAllPrint"].toInt(), 0);
    EXPECT_EQ(batch[u"id"].toInt(), 0);
    EXPECT_EQ(batch[u"isNew"].toInt(), 1);
    EXPECT_EQ(batch[u"shopOrderPrint"].toInt(), 0);
    EXPECT_FALSE(batch[u"cashierEquipmentId"].toString().isEmpty());
    EXPECT_TRUE(toastSays(u"已发送打印指令，请查看打印机打印结果"_s));
    // Each chosen order's receipt comes out.
    const QString receipt = u"收银小票(补打)"_s;
    ASSERT_TRUE(terminal().waitUntil([&] { return printedTitled(receipt).size() == 2; }, u"two receipts"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QList<QStringList> receipts = printedTitled(receipt);
    for (qint64 id : {kReadyOrder, kPaidDoneOrder}) {
        const QString no = order(id)[u"orderNo"].toString();
        EXPECT_TRUE(std::any_of(receipts.begin(), receipts.end(), [&](const QStringList& r) { return mentions(r, no); }))
            << no.toStdString();
    }
    // The page stays with its choice, for another print.
    EXPECT_EQ(terminal().findShown<OrderBatchPrintLs>(), page);
    EXPECT_EQ(page->selection().size(), 2);
    terminal().expectSettled(u"after the batch print"_s);
}

}  // namespace
}  // namespace kelo::scenario
