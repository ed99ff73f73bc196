// The order list's dialogs that change an order, walked by taps on a
// signed-in terminal and checked on screen and in the store: a paid counter
// order cancelled whole ("退单": refund only, the kitchen's refund ticket
// printed), then two of the day's orders reprinted from the batch print
// page (their receipts come out of the printer); the mall's order to ship
// given a new address (a region chosen in full; an address without a
// mobile is turned back before it is sent) and shipped by courier once the
// store has refused a tracking number of blanks; the delivery order made
// and dispatched through the platform that calls the couriers, 达达
// assigned (the direct delivery chosen on 达达 first goes with it); a goods booking moved to
// another day once the store has refused the day sent without a slot.
#include "demo_seed.h"
#include "desk_number_steps.h"
#include "goods_steps.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "side_menu_steps.h"

#include "pages/order/dialogs/order_reject_dialog.h"
#include "pages/order/list/order_batch_print.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/ui/order_clamped_text.h"
#include "pages/order/widgets/address/address_region_dialog.h"
#include "pages/order/widgets/address/order_address_editor_drawer.h"
#include "pages/order/widgets/delivery/delivery_form_parts.h"
#include "pages/order/widgets/delivery/delivery_fee_ls_rp.h"
#include "pages/order/widgets/delivery/goods_booking_dialog.h"
#include "pages/order/widgets/delivery/delivery_info_drawer.h"
#include "widgets/common/kelo_drawer_header.h"
#include "pages/order/widgets/delivery/logistic_selector.h"
#include "pages/order/widgets/delivery/mall_order_send_dialog.h"
#include "pages/order/widgets/delivery/order_delivery_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"

#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The fixture store records requests under these paths, and the tests count them with
// sent(path).size(). A wrong path would read as "nothing sent", so a check for an empty list could
// pass for the wrong reason.
const QString kCancelPath = u"api/order/v1/order/cancel"_s;
const QString kBatchPrintPath = u"api/order/v1/order/batch-print"_s;

// The answer-losing test's macro spells these paths again as plain literals. A path changed here
// has to be changed there as well.
const QString kUpdateAddressPath = u"api/order/v1/order/update-address"_s;
// The two send paths differ in shape. The mall's shipment goes to express-send as an array of
// parcels in expressData, while the delivery order's dispatch goes to send as one flat body with
// the order's id at the top.
const QString kExpressSendPath = u"api/order/v1/order/express-send"_s;
const QString kSendPath = u"api/order/v1/order/send"_s;
const QString kBookingDatePath = u"api/order/v1/order/updateGoodsBookingDate"_s;

// The seeded orders these roads take: a paid counter order, done (22.00 in
// cash); another, ready; the mall's order to ship (李晓 at 浙江省杭州市西湖区
// 文三路 90 号 3 幢 501); the delivery order A001, being made; the
// mini-program's pickup booking for tomorrow, being made.
constexpr qint64 kPaidDoneOrder = 70004;
// Used in the batch print beside kPaidDoneOrder. The two rows are looked up by id on the page, so
// the tests do not depend on where the seed places them in the list.
constexpr qint64 kReadyOrder = 70003;
// Starts in state 30, shown as 待发货, and is in state 35, shown as 待收货, once shipped. The same 35
// reads 配送中 on the delivery order, so the number alone does not give the words on screen.
constexpr qint64 kMallToShip = 70008;
// Starts as 制作中. One test finishes making it through the screen; the other sets state 30 in the
// store before start-up and begins at the dispatch.
constexpr qint64 kDeliveryOrder = 70001;
// Known by its number and not by an id: idOfNo looks the id up at run time, and the tests assert
// that it is above 0 before they use it.
const QString kPickupBookingNo = u"202612180003000301"_s;

// Shared steps for the dialog tests. The waiting helpers do not fail a test themselves: they
// return null or false after a time-out, and the test asserts on that with the screen's texts as
// the message. Screen state is read through terminal(), the outcome through store(), so each
// change can be checked on both sides.
class OrderDialogs : public ScenarioTest {
protected:
    // Everything on screen in one line, used as the message of failed checks.
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Reads the store's own record, not what the terminal shows. The result of findOrder is
    // dereferenced directly, so the id must be one the store holds; the seeded constants and an id
    // checked after idOfNo meet that.
    const Json& order(qint64 id) { return *store().demo().findOrder(id); }
    bool toastSays(const QString& text) {
        // Polls, because the notice follows an answer from the store. It matches a part of the
        // notice, so text around the expected words does not matter.
        return terminal().waitUntil([&] { return terminal().toast().contains(text); }, u"the notice "_s + text);
    }

    // The detail's operator button of `action`, once the bar offers it.
    KeloButton* operatorButton(const QString& action) {
        // Filled anew at each look at the bar, so a button from a bar that has since been rebuilt
        // is not kept while the new bar is up. It stays null when the action was not offered,
        // which is what the callers assert on.
        KeloButton* button = nullptr;
        terminal().waitUntil([&] {
            OrderOperator* bar = terminal().findShown<OrderOperator>();
            // Being offered is not enough: the button must also be reachable, since the caller
            // taps it next.
            return bar && (button = bar->buttonFor(action)) && CashierTerminal::shownAndReachable(button);
        }, u"the operator's "_s + action);
        return button;
    }
    // Looks once, without waiting, so it suits a check made when the bar is known to be up, or a
    // condition inside waitUntil. It is also false when no bar is shown at all; to prove that an
    // action is gone, check that the bar is there too.
    bool offers(const QString& action) {
        OrderOperator* bar = terminal().findShown<OrderOperator>();
        return bar && bar->buttonFor(action);
    }
    // Waits for a shown W and, if `ready` is given, for that to hold as well; an empty
    // std::function counts as no condition. Dialogs that load after they open need `ready`, or the
    // test would read fields not yet filled. After a time-out the result is what the last look
    // found, so a non-null pointer proves that the widget was shown, not that it became ready.
    template <typename W>
    W* waitShown(const QString& what, const std::function<bool(W*)>& ready = {}) {
        W* w = nullptr;
        terminal().waitUntil([&] { return (w = terminal().findShown<W>()) && (!ready || ready(w)); }, what);
        return w;
    }
    // Polls until no W is shown. A test that goes on to open the same kind of dialog needs this
    // first, or waitShown could hand it the one that is still closing.
    template <typename W>
    bool waitGone(const QString& what) {
        return terminal().waitUntil([&] { return terminal().findShown<W>() == nullptr; }, what + u" closes"_s);
    }

    // The detail's line of channel, type and state ("小程序 | 外卖 | 配送中").
    QString detailSummary() {
        auto* line = qobject_cast<OrderClampedText*>(shownNamed(u"orderSummary"_s));
        // An empty text when the line is not on screen or is another type, so detailStateIs goes
        // on polling while the detail reloads.
        return line ? line->text() : QString();
    }
    bool detailStateIs(const QString& state) {
        // The separator is part of the match: "小程序 | 外卖 | 配送中" ends with "| 配送中". Without it, a
        // state would also match as the tail of a longer one.
        return terminal().waitUntil([&] { return detailSummary().endsWith(u"| "_s + state); }, u"the detail in "_s + state);
    }
    const Json& lastLogOf(qint64 id) {
        // The function returns a reference, so the "no log" answer needs an object that outlives
        // the call; hence the static.
        static const Json none;
        const Json& log = order(id)[u"orderLog"];
        // The tests take the last element as the newest entry and compare its `explain` with the
        // action just done. A missing or empty log gives the empty Json, whose text then fails the
        // comparison instead of reading out of range.
        return log.isArray() && log.size() > 0 ? log.at(log.size() - 1) : none;
    }
    qint64 idOfNo(const QString& orderNo) {
        for (const Json* o : store().demo().allOrders())
            if ((*o)[u"orderNo"].toString() == orderNo) return (*o)[u"id"].toInt();
        // 0 stands for "no such order"; callers assert that the id is above 0 before passing it to
        // order().
        return 0;
    }

    // The printed tickets titled `title`, their lines.
    QList<QStringList> printedTitled(const QString& title) {
        QList<QStringList> out;
        // The title is the second line of a job, index 1. QStringList::value gives an empty string
        // when the index is out of range, so a job of a single line is skipped.
        for (const QString& job : store().printed())
            if (const QStringList lines = printedJobLines(job); lines.value(1) == title) out << lines;
        return out;
    }
    static bool mentions(const QStringList& lines, const QString& text) {
        // Looks for a part of a line, so an order number is found behind its label.
        // QStringList::contains, used on the refund ticket, wants the whole line instead.
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }

    // The mall order's shipping dialog from its "确认发货", its couriers in.
    MallOrderSendDialog* openShipping() {
        KeloButton* ship = operatorButton(u"mall-send"_s);
        // Null when the operator bar does not offer the shipment; the tests assert on the returned
        // dialog, so both a missing button and a missing dialog stop them.
        if (!ship) return nullptr;
        EXPECT_EQ(ship->text(), u"确认发货"_s);
        terminal().tap(ship, u"确认发货"_s);
        // Waits for the courier options and not just for the dialog, because the tests choose from
        // that menu as their next step.
        return waitShown<MallOrderSendDialog>(u"the shipping dialog, its couriers in"_s,
                                              [](MallOrderSendDialog* d) { return !d->expressSelect()->options().isEmpty(); });
    }
};

// Two roads in one test, joined by the order: the one cancelled in the first half is reprinted in
// the second, which shows that a cancelled order is still listed and can still be printed.
TEST_F(OrderDialogs, a_paid_order_is_cancelled_whole_and_two_of_the_days_orders_are_reprinted_in_a_batch) {
    // Set in the store before the terminal starts. With viewing and refundOrder alone the bar is
    // expected to show the single 退单 and no refund menu, which the checks below rely on.
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refundOrder"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // Taken from the store's record, so the checks on screen and on paper follow the seed data.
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
    // A single look is enough here: the reject button was just found on the same bar, so the bar
    // is up.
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
    // 2 is restocking and 1 is refund only. The dialog must start on 2, or the tap below would
    // change nothing and the check for 1 would prove little.
    EXPECT_EQ(dialog->refundType(), 2);
    EXPECT_TRUE(dialog->printChoice());
    terminal().tapText(u"仅退款，不回补库存"_s);
    // Waited for before the notice is read, since the notice describes the chosen kind.
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->refundType() == 1; }, u"refund only chosen"_s));
    EXPECT_EQ(dialog->noticeText(), u"退单后，相关商品不可再次售卖，不回补商品库存"_s);
    terminal().screenshot(u"order_cancel_whole"_s);
    terminal().tap(dialog->footer()->confirmButton(), u"the cancel's Confirm"_s);
    ASSERT_TRUE(waitGone<OrderRejectDialog>(u"the cancel dialog"_s));
    // Exactly one request; the body read next with first() is then surely this cancel.
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCancelPath).size() == 1; }, u"the cancel"_s));
    const Json body = bodyOf(store().sent(kCancelPath).first());
    EXPECT_EQ(body[u"id"].toInt(), kPaidDoneOrder);
    EXPECT_EQ(body[u"closeType"].toInt(), 2);
    EXPECT_TRUE(body[u"orderPrint"].toBool());
    // The dialog's choice arrives unchanged: refundType 1 for refund only, as chosen by the tap on
    // 仅退款.
    EXPECT_EQ(body[u"refundType"].toInt(), 1);
    EXPECT_EQ(body[u"isShop"].toInt(), 0);
    EXPECT_FALSE(body[u"authAccount"].isString()) << "the cashier's own right: no one authorises";
    EXPECT_TRUE(toastSays(u"操作成功"_s));
    // Read from the store after the notice: state -10 and closeType 2 are the store's record of
    // the cancel, and closeType is the same 2 the request carried.
    EXPECT_EQ(order(kPaidDoneOrder)[u"state"].toInt(), -10);
    EXPECT_EQ(order(kPaidDoneOrder)[u"closeType"].toInt(), 2);
    EXPECT_EQ(order(kPaidDoneOrder)[u"refundState"].toInt(), 2);
    const QStringList refundTicket = waitPrintedTicket(terminal(), store(), u"厨打退款小票"_s);
    // Compares whole lines of the ticket, label included, so a change in the ticket's wording or
    // in the form of the amount (22.00, not 22) fails here.
    EXPECT_TRUE(refundTicket.contains(u"订单号: "_s + orderNo)) << refundTicket.join(u'\n').toStdString();
    EXPECT_TRUE(refundTicket.contains(u"退款金额: 22.00"_s)) << refundTicket.join(u'\n').toStdString();
    // The reloaded detail offers no second cancel.
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderOperator>() && !offers(u"reject"_s); },
                                     u"no cancel left"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the cancel"_s);

    // The day's batch print: every order of the day listed and chosen.
    // It heads the list: back to the top of it.
    OrderBatchPrintBanner* banner = nullptr;
    // Each poll looks for the banner first. If it is not shown, the visible order lists are
    // scrolled to their top and the next poll looks again. Selecting the order earlier may have
    // left the list scrolled down, with the banner out of view.
    ASSERT_TRUE(terminal().waitUntil([&] {
        if ((banner = terminal().findShown<OrderBatchPrintBanner>())) return true;
        // The search covers the terminal's top-level windows, as the order list is not at hand
        // here. Hidden lists are left where they are.
        for (QWidget* top : CashierTerminal::windows())
            for (OrderList* list : top->findChildren<OrderList*>())
                if (list->isVisible()) list->listView()->scrollController()->setValue(0);
        return false;
    }, u"the batch print banner"_s)) << shown().toStdString();
    terminal().tap(banner->link(), u"批量打印"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/order-batch-print"_s)) << terminal().route().toStdString();
    auto* page = waitShown<OrderBatchPrintLs>(u"the batch print page, loaded"_s, [](OrderBatchPrintLs* p) { return !p->isLoading(); });
    ASSERT_NE(page, nullptr) << shown().toStdString();
    // last() takes the newest call on this path, the one the batch print page made. Page 1 with a
    // size of 9999999 asks for the day's orders in one go, so that "all chosen" covers the day and
    // not just a first page.
    const fixture::RecordedRequest listed = store().sent(u"api/order/v1/order/list"_s).last();
    EXPECT_EQ(listed.queryValue(u"pageSize").value_or(QString()), u"9999999"_s);
    EXPECT_EQ(listed.queryValue(u"page").value_or(QString()), u"1"_s);
    const QList<OrderListItem> orders = page->orders();
    // More than two orders are needed, or choosing two later on could not be told apart from
    // having all of them chosen.
    ASSERT_GT(orders.size(), 2);
    EXPECT_EQ(page->selection().size(), orders.size());
    EXPECT_EQ(page->selectedText(), u"已选择：%1个订单"_s.arg(orders.size()));
    // Row indexes in the page's list, found by id; -1 means not listed and is caught by the two
    // asserts that follow. The page's selection holds row indexes, not order ids.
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
    // Every row is chosen at this point, so one tap on the header's box clears them all. Starting
    // from none makes the two taps that follow the whole selection.
    terminal().tap(page->table()->headerCheckbox(), u"the header's box"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->selection().isEmpty(); }, u"none chosen"_s));
    EXPECT_TRUE(page->printButton()->isButtonDisabled());
    // A row's widget is made while it is in view: the list is scrolled to it
    // as the cashier swipes it there.
    KeloTable* table = page->table();
    // The order of the taps matters: the selection keeps it, and the request's orderIds are
    // expected in the same order, the ready order first and the cancelled one second.
    for (qsizetype row : {ready, done}) {
        KeloCheckbox* box = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            // rowWidget can be null for a row out of view. A box that exists but cannot be reached
            // is not accepted either, as a tap would miss it.
            if (QWidget* line = table->rowWidget(int(row)))
                if ((box = line->findChild<KeloCheckbox*>()) && CashierTerminal::shownAndReachable(box)) return true;
            // The row's offset is the sum of the heights of the rows above it: with three rows of
            // 60 above, row 3 is at 180, and row 0 is at 0. Summing the heights allows for rows of
            // different height.
            qreal top = 0;
            for (int r = 0; r < int(row); ++r) top += table->rowHeightAt(r);
            table->scrollController()->setValue(qRound(top));
            // Even after the scroll the answer is "not yet": the row's widget has to be made
            // first, and the next poll picks it up.
            return false;
        }, u"the box of row "_s + QString::number(row))) << row;
        terminal().tap(box, u"the box of row "_s + QString::number(row));
    }
    // A comparison of lists, so both the rows and the order in which they were tapped must match.
    ASSERT_TRUE(terminal().waitUntil([&] { return page->selection() == QList<int>{int(ready), int(done)}; }, u"two chosen"_s))
        << page->selectedText().toStdString();
    EXPECT_EQ(page->selectedText(), u"已选择：2个订单"_s);

    // Only the receipt, for both.
    terminal().tap(page->printButton(), u"批量打印"_s);
    auto* choose = waitShown<OrderPrintDialog>(u"the print choice"_s, [](OrderPrintDialog* d) { return d->settled(); });
    ASSERT_NE(choose, nullptr) << shown().toStdString();
    // Reads the dialog's present choice at each call, so it can be polled after a tap. A key not
    // among the choices gives -1, which equals neither 0 nor 1, so it cannot pass as already set.
    const auto valueOf = [&](const QString& key) {
        for (const auto& [k, v] : choose->choice())
            if (k == key) return v.toInt();
        return qint64(-1);
    };
    // Checked before the loop because the loop goes through the shown keys only: without a receipt
    // switch it would turn the others off and never notice that the receipt is not on.
    ASSERT_TRUE(choose->shownKeys().contains(u"orderPrint"_s)) << choose->shownKeys().join(u", ").toStdString();
    for (const QString& key : choose->shownKeys()) {
        const int wanted = key == u"orderPrint" ? 1 : 0;
        // A tap flips a switch, so one that already has the wanted value must be left alone. The
        // starting values are not assumed.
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
    // The ids follow the order of selection, not the order of the list.
    EXPECT_EQ(batch[u"orderIds"].at(0).toInt(), kReadyOrder);
    EXPECT_EQ(batch[u"orderIds"].at(1).toInt(), kPaidDoneOrder);
    EXPECT_EQ(batch[u"orderPrint"].toInt(), 1);
    EXPECT_EQ(batch[u"kitchenAllPrint"].toInt(), 0);
    EXPECT_EQ(batch[u"id"].toInt(), 0);
    EXPECT_EQ(batch[u"isNew"].toInt(), 1);
    EXPECT_EQ(batch[u"shopOrderPrint"].toInt(), 0);
    // Only its presence is checked; the value belongs to the terminal that prints.
    EXPECT_FALSE(batch[u"cashierEquipmentId"].toString().isEmpty());
    EXPECT_TRUE(toastSays(u"已发送打印指令，请查看打印机打印结果"_s));
    // Each chosen order's receipt comes out.
    const QString receipt = u"收银小票(补打)"_s;
    // Waited for, since the notice says only that the print command was sent. The title marks a
    // reprint, so the kitchen's refund ticket from the cancel is not counted.
    ASSERT_TRUE(terminal().waitUntil([&] { return printedTitled(receipt).size() == 2; }, u"two receipts"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QList<QStringList> receipts = printedTitled(receipt);
    for (qint64 id : {kReadyOrder, kPaidDoneOrder}) {
        const QString no = order(id)[u"orderNo"].toString();
        // Either receipt may come first: each order's number only has to stand on one of them.
        EXPECT_TRUE(std::any_of(receipts.begin(), receipts.end(), [&](const QStringList& r) { return mentions(r, no); }))
            << no.toStdString();
    }
    // The page stays with its choice, for another print.
    EXPECT_EQ(terminal().findShown<OrderBatchPrintLs>(), page);
    EXPECT_EQ(page->selection().size(), 2);
    terminal().expectSettled(u"after the batch print"_s);
}

// One order through three stages: a new address, a shipment the store refuses and one it accepts.
// The stages build on each other, since the shipping dialog must show the address saved before and
// the refused shipment must leave the order still to ship.
TEST_F(OrderDialogs, the_mall_order_gets_a_new_address_and_ships_by_courier_after_a_refused_tracking_number) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrderMall.view"_s, u"CheckstandOrderMall.editAddress"_s,
                               u"CheckstandOrderMall.send"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const QString orderNo = order(kMallToShip)[u"orderNo"].toString();
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    // The mall's orders have a tab of their own, which must be open before the order can be
    // selected from the list.
    ASSERT_NO_FATAL_FAILURE(openOrderListTab(terminal(), u"商城订单"_s));
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kMallToShip));
    ASSERT_TRUE(terminal().waitText(orderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"with the mall order's detail"_s);
    ASSERT_TRUE(detailStateIs(u"待发货"_s)) << detailSummary().toStdString();
    ASSERT_TRUE(terminal().waitText(u"李晓(13800000001)"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"浙江省杭州市西湖区文三路 90 号3 幢 501"_s)) << shown().toStdString();
    // The counterpart of the check after the shipment, where the same link must appear.
    EXPECT_EQ(shownNamed(u"expressLink"_s), nullptr) << "not shipped: no parcel to show";

    // The address editor, filled with the order's address.
    QWidget* edit = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (edit = shownNamed(u"addressEditLink"_s)) != nullptr; }, u"修改地址"_s));
    terminal().tap(edit, u"修改地址"_s);
    auto* drawer = waitShown<OrderAddressEditorDrawer>(u"the address editor"_s);
    ASSERT_NE(drawer, nullptr) << shown().toStdString();
    EXPECT_EQ(drawer->nameInput()->text(), u"李晓"_s);
    EXPECT_EQ(drawer->mobileInput()->text(), u"13800000001"_s);
    EXPECT_EQ(drawer->regionText(), u"浙江省杭州市西湖区"_s);
    // sex and tag are not touched in the editor; the update request must carry the same 2 and 1,
    // so an edit does not lose them.
    EXPECT_EQ(drawer->sex(), 2);
    EXPECT_EQ(drawer->tag(), 1);

    // Another district: after the notice, the region dialog opens on the
    // order's province, city and district; 上城区 is chosen.
    terminal().tap(drawer->regionRow(), u"所在地区"_s);
    // The region dialog does not open at once: a notice about the delivery fee comes first and has
    // to be confirmed.
    auto* notice = waitShown<KeloAlertCustom>(u"the region's notice"_s);
    ASSERT_NE(notice, nullptr) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"修改所在地区后不会影响当前配送费\n确定调整吗？"_s)) << shown().toStdString();
    terminal().tap(notice->footer()->confirmButton(), u"the notice's 确定"_s);
    // Waits for the districts too, the last of the three levels: the preset codes are compared and
    // a district is chosen next, which needs the list filled.
    auto* regions = waitShown<AddressRegionDialog>(u"the region dialog, loaded"_s, [](AddressRegionDialog* d) {
        return !d->loading() && !d->districts().isEmpty();
    });
    ASSERT_NE(regions, nullptr) << shown().toStdString();
    // The codes nest: 330000 for the province, 330100 for the city, 330106 for the district.
    // Choosing another district changes the last one only, to 330102.
    EXPECT_EQ(regions->chosenProvince().value_or(0), 330000);
    EXPECT_EQ(regions->chosenCity().value_or(0), 330100);
    EXPECT_EQ(regions->chosenDistrict().value_or(0), 330106);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), regions->districtSelect(), u"上城区"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return regions->chosenDistrict().value_or(0) == 330102; }, u"上城区 chosen"_s));
    terminal().screenshot(u"mall_address_region"_s);
    terminal().tap(regions->footer()->confirmButton(), u"the region's Confirm"_s);
    ASSERT_TRUE(waitGone<AddressRegionDialog>(u"the region dialog"_s));
    // The editor shows a newly chosen region with spaces between its parts, while the text it was
    // opened with had none. The store's record has no spaces either, so the expected texts differ
    // on purpose.
    ASSERT_TRUE(terminal().waitUntil([&] { return drawer->regionText() == u"浙江省 杭州市 上城区"_s; }, u"the region in full"_s))
        << drawer->regionText().toStdString();
    // The area sent to the store is the district's code alone; province and city are not kept as
    // separate codes here.
    EXPECT_EQ(drawer->addressArea(), 330102);

    // A new street and unit; the mobile erased first: turned back before anything is sent.
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), drawer->addressInput(), u"解放路 18 号"_s));
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), drawer->addressNumberInput(), u"2 单元 301"_s));
    // typeOver with an empty text leaves the field empty, and so the valid number can simply be
    // typed in afterwards without clearing.
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), drawer->mobileInput(), QString()));
    terminal().tap(drawer->confirmButton(), u"the address's Confirm"_s);
    EXPECT_TRUE(toastSays(u"请填写正确的手机号"_s)) << terminal().toast().toStdString();
    // Read after the notice has come, when the terminal's own check is known to have run.
    EXPECT_TRUE(store().sent(kUpdateAddressPath).isEmpty());
    // The same object as before, so the editor stayed open and was not opened again; the street
    // typed into it must still be there.
    ASSERT_EQ(waitShown<OrderAddressEditorDrawer>(u"the editor, kept"_s), drawer);
    EXPECT_EQ(drawer->addressInput()->text(), u"解放路 18 号"_s);
    terminal().type(drawer->mobileInput(), u"13900000002"_s);
    terminal().tap(drawer->confirmButton(), u"the address's Confirm"_s);
    // Counts both taps on Confirm: exactly one request means that the first tap, without a mobile,
    // sent nothing.
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kUpdateAddressPath).size() == 1; }, u"the address update"_s));
    const Json update = bodyOf(store().sent(kUpdateAddressPath).first());
    EXPECT_EQ(update[u"orderId"].toInt(), kMallToShip);
    EXPECT_EQ(update[u"addressArea"].toInt(), 330102);
    EXPECT_EQ(update[u"address"].toString(), u"解放路 18 号"_s);
    EXPECT_EQ(update[u"addressNumber"].toString(), u"2 单元 301"_s);
    EXPECT_EQ(update[u"mobile"].toString(), u"13900000002"_s);
    EXPECT_EQ(update[u"name"].toString(), u"李晓"_s);
    // The request holds the whole address and not just the changed fields; name, sex and tag go
    // along as they were.
    EXPECT_EQ(update[u"sex"].toInt(), 2);
    EXPECT_EQ(update[u"tag"].toInt(), 1);
    EXPECT_TRUE(toastSays(u"配送地址修改成功"_s));
    ASSERT_TRUE(waitGone<OrderAddressEditorDrawer>(u"the address editor"_s));
    const Json& stored = order(kMallToShip)[u"addressInfo"];
    EXPECT_EQ(stored[u"provinceCityArea"].toString(), u"浙江省杭州市上城区"_s);
    EXPECT_EQ(stored[u"addressArea"].toInt(), 330102);
    EXPECT_EQ(stored[u"address"].toString(), u"解放路 18 号"_s);
    EXPECT_EQ(stored[u"mobile"].toString(), u"13900000002"_s);
    // The store's log for the order must end with the address change, which shows it was handled
    // as that action.
    EXPECT_EQ(lastLogOf(kMallToShip)[u"explain"].toString(), u"修改配送地址"_s);
    // The reloaded detail shows the new address.
    ASSERT_TRUE(terminal().waitText(u"浙江省杭州市上城区解放路 18 号2 单元 301"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"李晓(13900000002)"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the address update"_s);

    // Shipped by 顺丰速运 with a tracking number of blanks: the dialog hands
    // the parcel over and closes, the store refuses it and the cashier reads why.
    MallOrderSendDialog* shipping = openShipping();
    ASSERT_NE(shipping, nullptr) << shown().toStdString();
    // The dialog shows the address saved a moment ago, so the shipment goes to the new place and
    // not to the one the detail first loaded.
    EXPECT_EQ(shipping->addressText(), u"浙江省杭州市上城区解放路 18 号2 单元 301"_s);
    EXPECT_TRUE(shipping->needRadio()->isChecked());
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), shipping->expressSelect(), u"顺丰速运"_s));
    // parcel() is what the dialog would send. No courier chosen reads as 0 through value_or, the
    // value checked in the second dialog.
    ASSERT_TRUE(terminal().waitUntil([&] { return shipping->parcel().expressId.value_or(0) == 1; }, u"顺丰速运 chosen"_s));
    terminal().type(shipping->trackingInput(), u"   "_s);
    // Three blanks must be held as typed. If the terminal trimmed them, the request would no
    // longer be the one this step wants the store to refuse.
    ASSERT_TRUE(terminal().waitUntil([&] { return shipping->parcel().logisticsNo == u"   "_s; }, u"the blanks typed"_s));
    terminal().tap(shipping->footer()->confirmButton(), u"the shipping's Confirm"_s);
    ASSERT_TRUE(waitGone<MallOrderSendDialog>(u"the shipping dialog"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kExpressSendPath).size() == 1; }, u"the refused shipment"_s));
    EXPECT_TRUE(toastSays(u"请输入物流单号"_s)) << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused shipment"_s);
    // Still state 30 with no parcel stored: the refusal changed nothing, so the order can be
    // shipped again below.
    EXPECT_EQ(order(kMallToShip)[u"state"].toInt(), 30);
    EXPECT_FALSE(order(kMallToShip)[u"expressInfo"].isObject()) << "nothing shipped";
    EXPECT_TRUE(detailStateIs(u"待发货"_s)) << detailSummary().toStdString();

    // Again, by 中通快递 with its tracking number: shipped.
    shipping = openShipping();
    ASSERT_NE(shipping, nullptr) << shown().toStdString();
    EXPECT_EQ(shipping->parcel().expressId.value_or(0), 0) << "a new dialog starts empty";
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), shipping->expressSelect(), u"中通快递"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return shipping->parcel().expressId.value_or(0) == 2; }, u"中通快递 chosen"_s));
    terminal().type(shipping->trackingInput(), u"ZT7788990011"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return shipping->parcel().logisticsNo == u"ZT7788990011"_s; }, u"the number typed"_s));
    terminal().screenshot(u"mall_shipping"_s);
    terminal().tap(shipping->footer()->confirmButton(), u"the shipping's Confirm"_s);
    ASSERT_TRUE(waitGone<MallOrderSendDialog>(u"the shipping dialog"_s));
    // The refused shipment counts as the first, so the accepted one is the second and is read with
    // last().
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kExpressSendPath).size() == 2; }, u"the shipment"_s));
    const Json parcels = bodyOf(store().sent(kExpressSendPath).last())[u"expressData"];
    // expressData is a list even for one order; it must hold this one parcel only.
    ASSERT_EQ(parcels.size(), 1u);
    EXPECT_EQ(parcels.at(0)[u"id"].toInt(), kMallToShip);
    EXPECT_EQ(parcels.at(0)[u"expressId"].toInt(), 2);
    EXPECT_EQ(parcels.at(0)[u"logisticsNo"].toString(), u"ZT7788990011"_s);
    EXPECT_EQ(parcels.at(0)[u"needLogistics"].toInt(), 1);
    EXPECT_EQ(parcels.at(0)[u"sendRemark"].toString(), QString());
    ASSERT_TRUE(terminal().waitUntil([&] { return order(kMallToShip)[u"state"].toInt() == 35; }, u"shipped at the store"_s));
    EXPECT_EQ(order(kMallToShip)[u"expressInfo"][u"logisticsNo"].toString(), u"ZT7788990011"_s);
    // The courier is sent as the number 2 in expressId and kept by the store as the text "2" in
    // expressCode.
    EXPECT_EQ(order(kMallToShip)[u"expressInfo"][u"expressCode"].toString(), u"2"_s);
    EXPECT_EQ(lastLogOf(kMallToShip)[u"explain"].toString(), u"发货"_s);
    // On screen: to receive, its parcel to look at, nothing left to ship.
    ASSERT_TRUE(detailStateIs(u"待收货"_s)) << detailSummary().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return shownNamed(u"expressLink"_s) != nullptr; }, u"配送信息"_s)) << shown().toStdString();
    EXPECT_FALSE(offers(u"mall-send"_s));
    terminal().expectSettled(u"after the shipment"_s);
}

// A delivery order from the kitchen to the courier, then a booking moved to another day. The two
// halves use different lists and different orders and do not depend on each other's data.
TEST_F(OrderDialogs, the_delivery_order_goes_to_dada_and_a_goods_booking_moves_after_a_refused_day_without_a_slot) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrderBooking.view"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kDeliveryOrder));
    ASSERT_TRUE(terminal().waitText(order(kDeliveryOrder)[u"orderNo"].toString())) << shown().toStdString();
    terminal().expectNotLoading(u"with the delivery order's detail"_s);
    ASSERT_TRUE(detailStateIs(u"制作中"_s)) << detailSummary().toStdString();

    // Made, after the confirmation: to deliver, with its dispatch offered.
    KeloButton* made = operatorButton(u"finish-make"_s);
    ASSERT_NE(made, nullptr) << shown().toStdString();
    terminal().tap(made, u"出餐完成"_s);
    // The button only asks; the state changes once the question is confirmed.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(detailStateIs(u"待配送"_s)) << detailSummary().toStdString();
    KeloButton* dispatch = operatorButton(u"order-send"_s);
    ASSERT_NE(dispatch, nullptr) << shown().toStdString();
    EXPECT_EQ(dispatch->text(), u"确认发货"_s);
    terminal().tap(dispatch, u"确认发货"_s);
    auto* dialog = waitShown<OrderDeliveryDialog>(u"the dispatch dialog, loaded"_s, [](OrderDeliveryDialog* d) { return d->loaded(); });
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    QStringList platforms;
    for (const DeliverItem& p : dialog->platforms()) platforms << p.deliverName;
    // Compares the order as well as the names, so the platform menu must keep this sequence.
    EXPECT_EQ(platforms, (QStringList{u"商家配送"_s, u"达达"_s, u"顺丰同城"_s, u"聚合配送"_s}));
    EXPECT_FALSE(dialog->selfDelivery());
    EXPECT_EQ(dialog->addressShown(), u"文三路 90 号-"_s) << "no unit number: a dash after the street";

    // 达达 asks whether it goes straight to the guest: yes.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), dialog->platformField(), u"达达"_s));
    // deliveryType follows the platform chosen: 2 here and 8 for 聚合配送 below. The latter is the
    // value sent at the end.
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->deliveryType() == 2; }, u"达达 chosen"_s));
    EXPECT_EQ(dialog->platformField()->shownText(), u"达达"_s);
    // The direct-delivery row belongs to this platform, so its button can be tapped only after the
    // choice has redrawn the form.
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(dialog->directYes()); }, u"专人直送"_s))
        << shown().toStdString();
    EXPECT_FALSE(dialog->modeRow()->isVisible()) << "达达 has no dispatch modes";
    terminal().tap(dialog->directYes(), u"专人直送: 是"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->directDelivery() == 1; }, u"direct delivery chosen"_s));

    // Then the platform that calls the couriers, 达达 assigned from its quotes.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), dialog->platformField(), u"聚合配送"_s));
    // Both conditions are needed: the platform is chosen at once, but the courier list further
    // down is read from the two quotes, which arrive later.
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->deliveryType() == 8 && dialog->fees()->state().list.size() == 2; },
                                     u"聚合配送 chosen, its quotes in"_s));
    terminal().expectNotLoading(u"after the quotes"_s);
    // The row is hidden, but the answer given in it is kept: the request at the end still carries
    // isDirectDelivery 1.
    EXPECT_FALSE(dialog->directRow()->isVisible());
    EXPECT_EQ(dialog->sendOrderModeText(), u"系统分配"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(dialog->modeField()); }, u"发单模式"_s))
        << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), dialog->modeField(), u"指派"_s));
    // Mode 3 is 指派, where the cashier picks the courier; the courier field used next belongs to
    // it.
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->sendOrderMode() == 3; }, u"指派 chosen"_s));
    // The row comes below the body's fold: the body is swiped up to it.
    ASSERT_TRUE(terminal().waitUntil([&] {
        if (CashierTerminal::shownAndReachable(dialog->courierField())) return true;
        // Scrolls the dialog's body just far enough, with no margin; the next poll then finds the
        // field reachable.
        dialog->body()->ensureWidgetVisible(dialog->courierRow(), 0, 0);
        return false;
    }, u"发单快递"_s)) << shown().toStdString();
    terminal().tap(dialog->courierField(), u"发单快递"_s);
    auto* couriers = waitShown<LogisticSelector>(u"the couriers"_s);
    ASSERT_NE(couriers, nullptr) << shown().toStdString();
    // A row joins the courier's name and its quote, without padding zeros: 6 reads ￥6 and 8.5
    // reads ￥8.5.
    EXPECT_EQ(couriers->rowText(0), u"达达(￥6)"_s);
    EXPECT_EQ(couriers->rowText(1), u"顺丰同城(￥8.5)"_s);
    terminal().tap(couriers->rowTextArea(0), u"达达(￥6)"_s);
    // The list hands back codes and not names; the code is the text "2".
    ASSERT_TRUE(terminal().waitUntil([&] { return couriers->chosenCodes() == QStringList{u"2"_s}; }, u"达达 ticked"_s));
    terminal().tap(couriers->footer()->confirmButton(), u"the couriers' Confirm"_s);
    ASSERT_TRUE(waitGone<LogisticSelector>(u"the couriers"_s));
    EXPECT_EQ(dialog->courierCodes(), QStringList{u"2"_s});
    // The field shows the courier's name alone, without the price that stood in the list.
    EXPECT_EQ(dialog->courierField()->shownText(), u"达达"_s);
    terminal().screenshot(u"delivery_dispatch"_s);
    terminal().tap(dialog->footer()->confirmButton(), u"the dispatch's Confirm"_s);
    ASSERT_TRUE(waitGone<OrderDeliveryDialog>(u"the dispatch dialog"_s));
    // No wait here: by the time this dialog has closed, the request must already have gone out.
    ASSERT_EQ(store().sent(kSendPath).size(), 1);
    const Json sent = bodyOf(store().sent(kSendPath).first());
    EXPECT_EQ(sent[u"id"].toInt(), kDeliveryOrder);
    EXPECT_EQ(sent[u"deliveryType"].toInt(), 8);
    EXPECT_EQ(sent[u"sendOrderMode"].toInt(), 3);
    // The chosen courier goes out twice, as the text "2" here and as the number 2 in the array
    // checked next; both must name the same one.
    EXPECT_EQ(sent[u"sendOrderLogistic"].toString(), u"2"_s);
    ASSERT_EQ(sent[u"rodazurededarDeliveryCode"].size(), 1u);
    EXPECT_EQ(sent[u"rodazurededarDeliveryCode"].at(0).toInt(), 2);
    EXPECT_EQ(sent[u"isDirectDelivery"].toInt(), 1) << "the earlier choice goes with the map";
    EXPECT_EQ(order(kDeliveryOrder)[u"state"].toInt(), 35);
    EXPECT_EQ(order(kDeliveryOrder)[u"deliveryType"].toInt(), 8);
    EXPECT_EQ(order(kDeliveryOrder)[u"deliveryTypeText"].toString(), u"聚合配送"_s);
    EXPECT_EQ(order(kDeliveryOrder)[u"sendOrderLogistic"].toString(), u"2"_s);
    EXPECT_EQ(lastLogOf(kDeliveryOrder)[u"explain"].toString(), u"配送"_s);
    // On screen: out for delivery, by the platform, its dispatch stoppable.
    ASSERT_TRUE(detailStateIs(u"配送中"_s)) << detailSummary().toStdString();
    EXPECT_TRUE(terminal().waitText(u"聚合配送"_s)) << shown().toStdString();
    // Both in one condition, so a bar caught halfway through its reload does not pass.
    EXPECT_TRUE(terminal().waitUntil([&] { return offers(u"cancel-delivery"_s) && !offers(u"order-send"_s); }, u"取消配送"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"after the dispatch"_s);
    // Its delivery info: to whom and where it goes, by the platform.
    terminal().tapText(u"配送信息"_s);
    auto* info = waitShown<DeliveryInfoDrawer>(u"the delivery info, loaded"_s, [](DeliveryInfoDrawer* d) { return d->loaded(); });
    ASSERT_NE(info, nullptr) << shown().toStdString();
    EXPECT_EQ(info->rowValue(u"recipient"_s), u"周先生(男士)"_s);
    EXPECT_EQ(info->rowValue(u"mobile"_s), u"13900001111"_s);
    EXPECT_EQ(info->rowValue(u"address"_s), u"浙江省杭州市西湖区文三路 90 号(公司)"_s);
    EXPECT_EQ(info->rowValue(u"platform"_s), u"聚合配送"_s);
    terminal().screenshot(u"delivery_info"_s);
    // The drawer is closed by the back area of its own header, and it must be gone before the side
    // menu is used for the next part.
    KeloDrawerHeader* head = info->findChild<KeloDrawerHeader*>();
    ASSERT_NE(head, nullptr);
    terminal().tap(head->backArea(), u"the delivery info's back"_s);
    ASSERT_TRUE(waitGone<DeliveryInfoDrawer>(u"the delivery info"_s));

    // The pickup booking for tomorrow, on the goods-booking list.
    const qint64 booking = idOfNo(kPickupBookingNo);
    ASSERT_GT(booking, 0);
    const Json offered = order(booking)[u"goodsBookingTime"];
    // At least two days must be offered, as the test moves the booking to the last of them.
    ASSERT_GE(offered.size(), 2u);
    // Kept from before the change. It is compared again after the refused request to show that the
    // store left the booking where it was.
    const QString booked = order(booking)[u"goodsBookingDate"].toString();
    // The last day it may move to (each within this month at the scenario's instants).
    const QString target = offered.at(offered.size() - 1)[u"bookingDate"].toString();
    const QDate day = QDate::fromString(target, u"yyyy-MM-dd"_s);
    // QDate::fromString gives an invalid date when the text does not fit the pattern; without this
    // check the search for the day's cell would fail with no clear reason.
    ASSERT_TRUE(day.isValid()) << target.toStdString();
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/order-booking"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/order-booking"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the goods-booking list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), booking));
    ASSERT_TRUE(terminal().waitText(kPickupBookingNo)) << shown().toStdString();
    terminal().expectNotLoading(u"with the booking's detail"_s);
    ASSERT_TRUE(terminal().waitText(booked + u" 10:00-11:00"_s)) << shown().toStdString();
    QWidget* change = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (change = shownNamed(u"bookingEdit"_s)) != nullptr; }, u"修改"_s));
    terminal().tap(change, u"the booking's 修改"_s);
    auto* calendar = waitShown<GoodsBookingDialog>(u"the booking dialog"_s);
    ASSERT_NE(calendar, nullptr) << shown().toStdString();
    // The test does not turn the calendar's pages, so the target day has to be in the month the
    // dialog opens on.
    ASSERT_EQ(calendar->shownMonth(), day.month());
    ASSERT_EQ(calendar->shownYear(), day.year());
    int cell = -1;
    for (int i = 0; i < calendar->cells().size(); ++i) {
        const auto& c = calendar->cells()[i];
        // The grid also holds days of the neighbouring months, so a day number can stand in it
        // twice, for example a 30 from the month before. Only the cell of the current month is the
        // target.
        if (c.isCurrentMonth && c.day == QString::number(day.day())) cell = i;
    }
    ASSERT_GE(cell, 0);
    EXPECT_FALSE(calendar->cells()[cell].disabled);
    // The day is a painted cell of the grid: the finger goes to it.
    GoodsBookingDayGrid* grid = calendar->grid();
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(grid); }, u"the day grid"_s));
    // The cells are painted and are not widgets of their own, so there is nothing to pass to
    // tap(). The click goes to the native window, with the centre of the cell mapped from the
    // grid's coordinates to the window's.
    QTest::mouseClick(grid->window()->windowHandle(), Qt::LeftButton, {}, grid->mapTo(grid->window(), grid->cellRect(cell).center()));
    // Waits for the slots as well as the date, as the slots belong to the chosen day and one of
    // them is tapped later.
    ASSERT_TRUE(terminal().waitUntil([&] { return calendar->chosenDate() == target && calendar->timeSlots().size() == 2; },
                                     u"the day chosen, its slots listed"_s)) << calendar->chosenDate().toStdString();
    EXPECT_EQ(calendar->cellLook(cell), GoodsBookingDialog::CellLook::chosen);

    // Sent without a slot: the store refuses it, the cashier reads why and the dialog stays.
    terminal().tap(calendar->footer()->confirmButton(), u"the booking's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kBookingDatePath).size() == 1; }, u"the refused move"_s));
    EXPECT_TRUE(toastSays(u"请选择预订时间段"_s)) << terminal().toast().toStdString();
    EXPECT_EQ(bodyOf(store().sent(kBookingDatePath).first())[u"goodsBookingTimeInterval"].toString(), QString());
    // Unlike the shipping dialog, this one stays open when the store refuses, with the chosen day
    // kept, so only the slot has to be added.
    ASSERT_EQ(waitShown<GoodsBookingDialog>(u"the booking dialog, kept"_s), calendar);
    EXPECT_EQ(calendar->chosenDate(), target);
    EXPECT_EQ(order(booking)[u"goodsBookingDate"].toString(), booked);

    // The afternoon slot: moved.
    QWidget* afternoon = calendar->slotBox(1);
    ASSERT_NE(afternoon, nullptr);
    terminal().tap(afternoon, u"the slot 14:00-15:00"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return calendar->chosenSlot() == u"14:00-15:00"_s; }, u"the slot chosen"_s));
    terminal().screenshot(u"goods_booking_moved"_s);
    terminal().tap(calendar->footer()->confirmButton(), u"the booking's Confirm"_s);
    ASSERT_TRUE(waitGone<GoodsBookingDialog>(u"the booking dialog"_s));
    // The refused request is the first and the accepted move the second, so last() below reads the
    // move.
    ASSERT_EQ(store().sent(kBookingDatePath).size(), 2);
    const Json moved = bodyOf(store().sent(kBookingDatePath).last());
    EXPECT_EQ(moved[u"orderId"].toInt(), booking);
    EXPECT_EQ(moved[u"goodsBookingDate"].toString(), target);
    EXPECT_EQ(moved[u"goodsBookingTimeInterval"].toString(), u"14:00-15:00"_s);
    EXPECT_EQ(order(booking)[u"goodsBookingDate"].toString(), target);
    EXPECT_EQ(order(booking)[u"goodsBookingTimeInterval"].toString(), u"14:00-15:00"_s);
    EXPECT_EQ(lastLogOf(booking)[u"explain"].toString(), u"修改预订日期"_s);
    // The reloaded detail shows the new day and slot.
    EXPECT_TRUE(terminal().waitText(target + u" 14:00-15:00"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the booking's move"_s);
}

// The dialogs' changes, each taken by the store with its answer lost: the
// mall order's new address and its shipment, the delivery order's
// dispatch, the booking's new day. None is told as failed or sent twice:
// the order is read again and shows what the store holds, and the cashier
// is told the outcome is not known.
KELO_LOSES_ANSWERS(OrderDialogs, the_dialogs_changes_taken_with_their_answers_lost_are_read_again_and_told_not_confirmed,
                   {"POST", u"api/order/v1/order/update-address"}, {"POST", u"api/order/v1/order/express-send"},
                   {"POST", u"api/order/v1/order/send"}, {"POST", u"api/order/v1/order/updateGoodsBookingDate"},
                   {"POST", u"api/order/v1/order/batch-print"});
// Every change here follows one pattern: a fault is set for the path, the change is confirmed, the
// cashier's message is read, one request is counted and the store's record is compared. The orders
// are taken in turn within one run, so each step must leave its dialog closed before the next
// begins.
TEST_F(OrderDialogs, the_dialogs_changes_taken_with_their_answers_lost_are_read_again_and_told_not_confirmed) {
    // Written straight into the store before the terminal starts, so the list loads the order as
    // already made and the test can skip the kitchen's step.
    store().demo().findOrder(kDeliveryOrder)->set(u"state"_s, 30);  // made, to dispatch
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrderBooking.view"_s, u"CheckstandOrderMall.view"_s,
                               u"CheckstandOrderMall.editAddress"_s, u"CheckstandOrderMall.send"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);

    // The delivery order dispatched by 达达 straight to the guest.
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kDeliveryOrder));
    terminal().expectNotLoading(u"with the delivery order's detail"_s);
    KeloButton* dispatch = operatorButton(u"order-send"_s);
    ASSERT_NE(dispatch, nullptr) << shown().toStdString();
    terminal().tap(dispatch, u"确认发货"_s);
    auto* dialog = waitShown<OrderDeliveryDialog>(u"the dispatch dialog, loaded"_s, [](OrderDeliveryDialog* d) { return d->loaded(); });
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), dialog->platformField(), u"达达"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(dialog->directYes()); }, u"专人直送"_s));
    terminal().tap(dialog->directYes(), u"专人直送: 是"_s);
    // With storeActs the store carries out the request and only the answer is dropped. The fault
    // is set right before Confirm, once the dialog has loaded, and names this path alone.
    injectFault(store(), "POST", kSendPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(dialog->footer()->confirmButton(), u"the dispatch's Confirm"_s);
    // The alert names the state found by reading the order again. 配送中 is the state after the
    // dispatch, so the cashier can see that it took effect though no answer came.
    EXPECT_TRUE(readAlertClosing(terminal(), u"操作结果未知"_s).contains(u"现为「配送中」"_s));
    // One request: the lost answer must not make the terminal dispatch the order again.
    EXPECT_EQ(store().sent(kSendPath).size(), 1);
    EXPECT_EQ(order(kDeliveryOrder)[u"deliveryType"].toInt(), 2);
    // The test accepts the dialog either way after the alert: if it is still open it is cancelled,
    // and in both cases it must be gone before the next order is opened.
    if (OrderDeliveryDialog* left = terminal().findShown<OrderDeliveryDialog>())
        terminal().tap(left->footer()->cancelButton(), u"the dispatch's Cancel"_s);
    ASSERT_TRUE(waitGone<OrderDeliveryDialog>(u"the dispatch dialog"_s));
    ASSERT_TRUE(detailStateIs(u"配送中"_s)) << detailSummary().toStdString();

    // The mall order's new street, then its parcel.
    ASSERT_NO_FATAL_FAILURE(openOrderListTab(terminal(), u"商城订单"_s));
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kMallToShip));
    terminal().expectNotLoading(u"with the mall order's detail"_s);
    QWidget* edit = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (edit = shownNamed(u"addressEditLink"_s)) != nullptr; }, u"修改地址"_s));
    terminal().tap(edit, u"修改地址"_s);
    auto* drawer = waitShown<OrderAddressEditorDrawer>(u"the address editor"_s);
    ASSERT_NE(drawer, nullptr) << shown().toStdString();
    // Only the street changes; region and unit stay as seeded, which gives the mixed address
    // expected on the reloaded detail.
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), drawer->addressInput(), u"解放路 18 号"_s));
    injectFault(store(), "POST", kUpdateAddressPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(drawer->confirmButton(), u"the address's Confirm"_s);
    // The state is unchanged, since a new address does not move the order on. Here the alert alone
    // cannot show that the change was taken; the store's record and the reloaded detail do.
    EXPECT_TRUE(readAlertClosing(terminal(), u"操作结果未知"_s).contains(u"现为「待发货」"_s));
    EXPECT_EQ(store().sent(kUpdateAddressPath).size(), 1);
    EXPECT_EQ(order(kMallToShip)[u"addressInfo"][u"address"].toString(), u"解放路 18 号"_s);
    // If the editor is still open, it is closed through the scaffold that holds it.
    if (OrderAddressEditorDrawer* left = terminal().findShown<OrderAddressEditorDrawer>())
        if (KeloScaffold* page = KeloScaffold::of(left)) page->closeEndDrawer();
    ASSERT_TRUE(waitGone<OrderAddressEditorDrawer>(u"the address editor"_s));
    EXPECT_TRUE(terminal().waitText(u"浙江省杭州市西湖区解放路 18 号3 幢 501"_s)) << "the detail read again: " << shown().toStdString();
    MallOrderSendDialog* shipping = openShipping();
    ASSERT_NE(shipping, nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(terminal(), shipping->expressSelect(), u"中通快递"_s));
    terminal().type(shipping->trackingInput(), u"ZT7788990011"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return shipping->parcel().logisticsNo == u"ZT7788990011"_s; }, u"the number typed"_s));
    injectFault(store(), "POST", kExpressSendPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(shipping->footer()->confirmButton(), u"the shipping's Confirm"_s);
    // Here the state itself tells the outcome: the order was 待发货 before and reads 待收货 after the
    // shipment whose answer was lost.
    EXPECT_TRUE(readAlertClosing(terminal(), u"操作结果未知"_s).contains(u"现为「待收货」"_s));
    ASSERT_TRUE(detailStateIs(u"待收货"_s)) << detailSummary().toStdString();
    EXPECT_EQ(store().sent(kExpressSendPath).size(), 1);
    // With the order read again, the shipment is no longer offered, so the cashier cannot send the
    // parcel a second time from this bar.
    EXPECT_FALSE(offers(u"mall-send"_s));

    // The pickup booking moved to its last day's afternoon.
    const qint64 booking = idOfNo(kPickupBookingNo);
    ASSERT_GT(booking, 0);
    const Json offered = order(booking)[u"goodsBookingTime"];
    const QString target = offered.at(offered.size() - 1)[u"bookingDate"].toString();
    const QDate day = QDate::fromString(target, u"yyyy-MM-dd"_s);
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/order-booking"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/order-booking"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the goods-booking list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), booking));
    terminal().expectNotLoading(u"with the booking's detail"_s);
    QWidget* change = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (change = shownNamed(u"bookingEdit"_s)) != nullptr; }, u"修改"_s));
    terminal().tap(change, u"the booking's 修改"_s);
    auto* calendar = waitShown<GoodsBookingDialog>(u"the booking dialog"_s);
    ASSERT_NE(calendar, nullptr) << shown().toStdString();
    int cell = -1;
    // The same search as in the test above: the day's number within the current month, as
    // neighbouring months can show the same number.
    for (int i = 0; i < calendar->cells().size(); ++i)
        if (calendar->cells()[i].isCurrentMonth && calendar->cells()[i].day == QString::number(day.day())) cell = i;
    ASSERT_GE(cell, 0);
    GoodsBookingDayGrid* grid = calendar->grid();
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(grid); }, u"the day grid"_s));
    QTest::mouseClick(grid->window()->windowHandle(), Qt::LeftButton, {}, grid->mapTo(grid->window(), grid->cellRect(cell).center()));
    // The slots must be listed before slotBox(1) is asked for below, as its result is tapped
    // without a check.
    ASSERT_TRUE(terminal().waitUntil([&] { return calendar->chosenDate() == target && calendar->timeSlots().size() == 2; },
                                     u"the day chosen"_s));
    terminal().tap(calendar->slotBox(1), u"the slot 14:00-15:00"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return calendar->chosenSlot() == u"14:00-15:00"_s; }, u"the slot chosen"_s));
    injectFault(store(), "POST", kBookingDatePath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(calendar->footer()->confirmButton(), u"the booking's Confirm"_s);
    ASSERT_TRUE(waitGone<GoodsBookingDialog>(u"the booking dialog"_s));
    // For the booking the unknown outcome comes as a passing notice after the dialog has closed,
    // not as an alert to be confirmed like the changes above.
    EXPECT_TRUE(toastSays(t().order.operator_.outcomeUnknownToast)) << terminal().toast().toStdString();
    EXPECT_EQ(store().sent(kBookingDatePath).size(), 1);
    EXPECT_EQ(order(booking)[u"goodsBookingDate"].toString(), target);
    EXPECT_TRUE(terminal().waitText(target + u" 14:00-15:00"_s)) << "the detail read again: " << shown().toStdString();

    // The day's batch print of the receipts: lost on the way back.
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/order-list"_s));
    terminal().expectNotLoading(u"back on the order list"_s);
    OrderBatchPrintBanner* banner = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (banner = terminal().findShown<OrderBatchPrintBanner>()) != nullptr; },
                                     u"the batch print banner"_s)) << shown().toStdString();
    terminal().tap(banner->link(), u"批量打印"_s);
    auto* page = waitShown<OrderBatchPrintLs>(u"the batch print page, loaded"_s, [](OrderBatchPrintLs* p) { return !p->isLoading(); });
    ASSERT_NE(page, nullptr) << shown().toStdString();
    // The selection is left as the page opens it, so the print goes out for the orders chosen by
    // default.
    terminal().tap(page->printButton(), u"批量打印"_s);
    auto* choose = waitShown<OrderPrintDialog>(u"the print choice"_s, [](OrderPrintDialog* d) { return d->settled(); });
    ASSERT_NE(choose, nullptr) << shown().toStdString();
    bool receipt = false;
    for (const auto& [k, v] : choose->choice()) receipt = receipt || (k == u"orderPrint" && v.toInt() == 1);
    // Tapped only when it is off, since a tap would turn a receipt that is already on off again.
    // The other switches keep their values, as this test is about the lost answer and not about
    // what is printed.
    if (!receipt) terminal().tap(choose->switchFor(u"orderPrint"_s), u"the receipt's switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (const auto& [k, v] : choose->choice())
            if (k == u"orderPrint") return v.toInt() == 1;
        return false;
    }, u"the receipt on"_s));
    injectFault(store(), "POST", kBatchPrintPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(choose->footer()->confirmButton(), u"the print choice's Print"_s);
    // Printing has its own wording for an unknown outcome, told as a notice.
    EXPECT_TRUE(toastSays(t().order.operator_.printCommandUnknown)) << terminal().toast().toStdString();
    // Sent once even without an answer: a second command could print every receipt twice.
    EXPECT_EQ(store().sent(kBatchPrintPath).size(), 1);

    // The last check of the run, after all five lost answers, so anything one of them left
    // unfinished on the terminal can still show here.
    terminal().expectSettled(u"after the lost answers"_s);
}

}  // namespace
}  // namespace kelo::scenario
