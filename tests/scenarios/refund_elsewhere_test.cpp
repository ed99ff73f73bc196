// A refund whose submission brings no success back while another terminal
// of the store refunds the same order: the cashier has the refund page open,
// the other terminal sends its own refund of the order to the store over
// HTTP (its calc, then its submission, as a terminal sends them), and then
// the cashier confirms. A refusal never reads as done, an answer lost before
// the store acted leaves the page for another try, and one lost after it
// closes the page as refunded, once: what the order has given back is read
// from its own records when the answer does not come, not from what the page
// saw as it opened. The cashier reads what happened; the store's records
// hold each refund once.
#include "demo_seed.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "store_peers.h"

#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/partial/refund_line_tables.h"
#include "pages/order/refund/refund_add_minus.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"

#include <QPointer>

#include <memory>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kElsewhereSubmit = u"api/order/v1/refund/submit-refund-data"_s;
const QString kElsewherePartSubmit = u"api/order/v1/refund/submit-part-refund-data"_s;
const QString kElsewhereCalc = u"api/order/v1/refund/calc-refund-data"_s;
const QString kElsewhereRecords = u"api/order/v1/refund/detail-new"_s;
// The other terminal's device, by which its requests are told from this one's.
const QByteArray kOtherDevice = "second-checkstand";
// The seeded paid order's tea line (the coffee is kCoffeeLine).
constexpr qint64 kTeaLine = kCoffeeLine + 1;

class RefundsElsewhere : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    void prepareStore() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s,
                                   u"CheckstandOrder.refundPart"_s, u"CheckstandPay.cashDrawer"_s});
        if (Json* order = store().demo().findOrder(kPaidOrder)) order->set(u"canRefundPartPrice"_s, true);
    }

    // Signs in and shows the paid order in the order list.
    void openPaidOrder() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidOrder));
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(terminal().waitText(u"202612170921300004"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"after the order's detail"_s);
    }

    // The item refund page of the paid order with one coffee chosen.
    OrderRefundPage* oneCoffeeChosen() {
        terminal().tapText(u"退款"_s);
        terminal().tapText(u"商品退款"_s);
        OrderRefundPage* page = nullptr;
        const bool opened = terminal().waitUntil(
            [&] {
                page = terminal().findShown<OrderRefundPage>();
                return page && page->flow()->splitCurrent() && page->stepperOf(kCoffeeLine);
            },
            u"the refund page with its first split"_s);
        EXPECT_TRUE(opened) << shown().toStdString();
        if (!opened) return nullptr;
        terminal().tap(page->stepperOf(kCoffeeLine)->plusButton(), u"the coffee's plus"_s);
        EXPECT_TRUE(
            terminal().waitUntil([&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1; },
                                 u"the split of one coffee"_s));
        return page;
    }

    // One request of the other terminal to the store, over HTTP as a
    // terminal sends it; the store's answer (null when none came).
    Json sentElsewhere(const QString& path, const Json& body) { return postAsAnotherTerminal(store(), path, body, kOtherDevice); }

    // The other terminal's item refund of `units` of line `lineId`: its calc,
    // then its submission with the calc's split, as its page sends them.
    void itemRefundElsewhere(qint64 lineId, qint64 units) {
        Json lines = Json::array();
        for (qint64 id : {kCoffeeLine, kTeaLine})
            lines.append(Json::object(
                {{u"orderGoodsId"_s, id}, {u"refundTotal"_s, id == lineId ? units : 0}, {u"weightValue"_s, 0.0}}));
        Json body = Json::object({{u"orderId"_s, kPaidOrder},
                                  {u"refundData"_s, lines},
                                  {u"refundType"_s, 2},
                                  {u"refundReason"_s, QString()},
                                  {u"refundChannel"_s, 5},
                                  {u"orderPrint"_s, true},
                                  {u"refundCashPrice"_s, 0},
                                  {u"refundCustomPrice"_s, 0},
                                  {u"refundCustomPayData"_s, Json::array()},
                                  {u"refundOnAccountPrice"_s, 0},
                                  {u"refundReserveDeskDepositDeductPrice"_s, 0},
                                  {u"refundDiyType"_s, 0},
                                  {u"refundIccard"_s, 0},
                                  {u"isShop"_s, 0}});
        const Json calc = sentElsewhere(kElsewhereCalc, body);
        ASSERT_EQ(calc[u"code"].toInt(), 0) << Json::write(calc).toStdString();
        body.set(u"refundCashPrice"_s, calc[u"data"][u"refundCash"]);
        body.set(u"refundIccardPrice"_s, calc[u"data"][u"refundIccard"]);
        body.set(u"refundType"_s, 1);
        const Json answer = sentElsewhere(kElsewhereSubmit, body);
        ASSERT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
    }

    // This terminal's submissions to `path` (the other terminal's left out).
    qsizetype sentHere(const QString& path) {
        qsizetype n = 0;
        for (const fixture::RecordedRequest& r : store().sent(path)) n += r.header("X-Device") != kOtherDevice ? 1 : 0;
        return n;
    }
    // The order's refund records at the store.
    Json::Array records() {
        const Json* order = store().demo().findOrder(kPaidOrder);
        return order ? (*order)[u"refundInfo"][u"refundDetail"].toArray() : Json::Array{};
    }
    // The goods names and units of a refund record ("美式咖啡×1").
    static QStringList goodsOf(const Json& record) {
        QStringList out;
        for (const Json& g : record[u"refundGoods"].toArray())
            out << g[u"goodsName"].toString() + u'×' + QString::number(g[u"refundTotal"].toInt());
        return out;
    }
    double refundedAtStore() {
        const Json* order = store().demo().findOrder(kPaidOrder);
        return order ? (*order)[u"refundPriceInfo"][u"refundPrice"].toReal() : -1;
    }
};

// The other terminal refunds the coffee after the page opened; this
// terminal's refund of the same coffee is refused: the cashier reads the
// store's reason, the page stays, and the store holds one refund.
TEST_F(RefundsElsewhere, a_refund_refused_after_another_terminal_refunded_the_same_coffee_is_never_told_as_done) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPage> page = oneCoffeeChosen();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(itemRefundElsewhere(kCoffeeLine, 1));
    ASSERT_EQ(records().size(), 1u);

    const qsizetype readsBefore = store().sent(kElsewhereRecords).size();
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"退款数量超过可退数量"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !page || !page->flow()->submitting(); }, u"the refusal settled"_s));
    EXPECT_GE(store().sent(kElsewhereRecords).size(), readsBefore + 2)
        << "the records read before and after the submission";
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"退款申请提交成功"_s);
    terminal().screenshot(u"refund_refused_after_elsewhere"_s);
    EXPECT_EQ(sentHere(kElsewhereSubmit), 1);
    const Json::Array held = records();
    ASSERT_EQ(held.size(), 1u) << "only the other terminal's refund";
    EXPECT_EQ(goodsOf(held[0]), QStringList{u"美式咖啡×1"_s});
    EXPECT_EQ(refundedAtStore(), 10);

    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(
        terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));
    terminal().expectSettled(u"after leaving the refused refund"_s);
}

// The other terminal refunds the tea after the page opened; this
// terminal's coffee refund is lost before the store acted on it: the page
// stays (what the order gave back meanwhile is the tea's, not this refund),
// and the next Confirm refunds the coffee, once.
TEST_F(RefundsElsewhere, a_refund_lost_before_the_store_acted_while_the_tea_was_refunded_elsewhere_is_sent_again_once) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPage> page = oneCoffeeChosen();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(itemRefundElsewhere(kTeaLine, 1));

    injectFault(store(), "POST", kElsewhereSubmit, StoreFault::dropped);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(
        terminal().waitUntil([&] { return sentHere(kElsewhereSubmit) == 1 && (!page || !page->flow()->submitting()); },
                             u"the lost submission settled"_s));
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page)
        << "nothing of this refund was made: the page stays";
    EXPECT_NE(terminal().toast(), u"退款申请提交成功"_s);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(goodsOf(records()[0]), QStringList{u"珍珠奶茶×1"_s});

    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes"_s))
        << shown().toStdString();
    EXPECT_EQ(sentHere(kElsewhereSubmit), 2);
    const Json::Array held = records();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(goodsOf(held[1]), QStringList{u"美式咖啡×1"_s});
    EXPECT_EQ(held[1][u"refundPrice"][u"refundPayPrice"].toReal(), 10);
    EXPECT_EQ(refundedAtStore(), 22);
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

// The other terminal refunds the tea; this terminal's coffee refund is
// taken by the store and its answer lost: the page closes as refunded,
// and the coffee is given back once.
TEST_F(RefundsElsewhere, a_refund_taken_with_its_answer_lost_while_the_tea_was_refunded_elsewhere_closes_as_refunded) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPage> page = oneCoffeeChosen();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(itemRefundElsewhere(kTeaLine, 1));

    injectFault(store(), "POST", kElsewhereSubmit, StoreFault::dropped, {.storeActs = true});
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes"_s))
        << shown().toStdString();
    EXPECT_TRUE(
        terminal().waitUntil([&] { return terminal().toast() == u"退款申请提交成功"_s; }, u"the refund told"_s));
    EXPECT_EQ(sentHere(kElsewhereSubmit), 1) << "sent once";
    const Json::Array held = records();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(goodsOf(held[0]), QStringList{u"珍珠奶茶×1"_s});
    EXPECT_EQ(goodsOf(held[1]), QStringList{u"美式咖啡×1"_s});
    EXPECT_EQ(refundedAtStore(), 22);
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

// The partial refund of the coffee's line: the other terminal gives the
// coffee's 10 back first with the same request; this terminal's is
// refused (nothing left of the line): never told as done.
TEST_F(RefundsElsewhere, a_partial_refund_refused_after_another_terminal_made_the_same_one_is_never_told_as_done) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    terminal().tapText(u"退款"_s);
    terminal().tapText(u"部分退款"_s);
    QPointer<OrderRefundPartial> page;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            page = terminal().findShown<OrderRefundPartial>();
            return page && page->calcSucceeded() && page->methodButtons();
        },
        u"the partial refund page with its first split"_s))
        << shown().toStdString();
    terminal().tapText(page->methodButtons()->buttons().at(1)->text());
    ASSERT_TRUE(terminal().waitUntil([&] { return page->partRefundType() == 1 && page->calcsInFlight() == 0; },
                                     u"the specific items method"_s));
    QWidget* tick = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            QWidget* cell = page->goodsTable()->grid()->cellWidget(0, u"select"_s);
            tick = cell ? cell->findChild<QWidget*>(u"refundLineTick"_s) : nullptr;
            return tick && CashierTerminal::shownAndReachable(tick);
        },
        u"the coffee's tick"_s));
    terminal().tap(tick, u"the coffee's tick"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->calcsInFlight() == 0 && page->calcResult().refundPrice == 10; },
                                     u"the split of the coffee"_s));
    KeloFormInput* cash = page->tenderTable()->input(u"refundCash"_s);
    ASSERT_NE(cash, nullptr) << shown().toStdString();
    terminal().tap(cash, u"the cash amount"_s);
    terminal().type(cash, u"10"_s);
    terminal().press(Qt::Key_Return);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->amounts().total == 10; }, u"the cash amount taken"_s));

    // The same request from the other terminal.
    const Json same = page->submitRequest().toJson();
    const Json answer = sentElsewhere(kElsewherePartSubmit, same);
    ASSERT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
    ASSERT_EQ(records().size(), 1u);

    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"没有可退款的金额"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !page || !page->submitting(); }, u"the refusal settled"_s));
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPartial>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"部分退款申请提交成功"_s);
    EXPECT_EQ(sentHere(kElsewherePartSubmit), 1);
    EXPECT_EQ(records().size(), 1u) << "only the other terminal's refund";
    EXPECT_EQ(refundedAtStore(), 10);
    EXPECT_EQ(page->amounts().total, 10) << "the page as entered";
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; },
                                     u"the page left"_s));
    terminal().expectSettled(u"after leaving the refused partial refund"_s);
}

}  // namespace
}  // namespace kelo::scenario
