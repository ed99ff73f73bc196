#pragma once
// Steps of the scenarios that refund an order from the order list: the
// refund rights, an order's detail opened from the list, its item refund
// page with its first split, a line's quantity tapped to a number; another
// terminal of the store whose refund requests go to the store over HTTP as
// that terminal sends them; and what the store then holds of the order's
// refunds.
#include "another_terminal.h"
#include "demo_seed.h"
#include "order_list_steps.h"
#include "scenario_store.h"

#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/partial/refund_line_tables.h"
#include "pages/order/refund/refund_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"


#include <gtest/gtest.h>

#include <memory>

namespace kelo::scenario {

// The cashier may view the orders and refund them by items and in part.
inline void grantRefundRights(ScenarioStore& store) {
    using namespace Qt::StringLiterals;
    grantOrderRights(store, {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s, u"CheckstandOrder.refundPart"_s,
                             u"CheckstandPay.cashDrawer"_s});
}

// On the order list, the detail of the order `orderId` shown (its number `orderNo`).
inline void openOrderFromList(CashierTerminal& terminal, qint64 orderId, const QString& orderNo) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"订单管理"_s);
    terminal.expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal, orderId));
    ASSERT_TRUE(terminal.waitText(orderNo)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"after the order's detail"_s);
}

// Taps the detail's item refund (the entry of its refund menu when the
// order offers more than one refund).
inline void tapItemRefund(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"退款"_s);
    test::waitFor([&] { return terminal.findShown<OrderRefundPage>() || terminal.findText(u"商品退款"_s); }, kPatience);
    if (!terminal.findShown<OrderRefundPage>()) terminal.tapText(u"商品退款"_s);
}

// The item refund page on screen once it has its first split.
inline OrderRefundPage* itemRefundReady(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    OrderRefundPage* page = nullptr;
    const bool opened = terminal.waitUntil(
        [&] {
            page = terminal.findShown<OrderRefundPage>();
            return page && page->flow()->splitCurrent() && page->flow()->loaded();
        },
        u"the refund page with its first split"_s);
    EXPECT_TRUE(opened) << terminal.shownTexts().join(u" | ").toStdString();
    return opened ? page : nullptr;
}

// The detail's item refund, once the page has its first split.
inline OrderRefundPage* openItemRefund(CashierTerminal& terminal) {
    tapItemRefund(terminal);
    return itemRefundReady(terminal);
}

// Taps the line's plus or minus until `units` are chosen, each tap's split awaited.
inline void chooseUnits(CashierTerminal& terminal, OrderRefundPage* page, qint64 lineId, int units) {
    using namespace Qt::StringLiterals;
    while (page->flow()->quantityOf(lineId) != units) {
        RefundAddMinus* stepper = page->stepperOf(lineId);
        ASSERT_NE(stepper, nullptr) << "no stepper of line " << lineId;
        const bool more = page->flow()->quantityOf(lineId) < units;
        const int before = page->flow()->quantityOf(lineId);
        terminal.tap(more ? stepper->plusButton() : stepper->minusButton(), more ? u"a plus"_s : u"a minus"_s);
        ASSERT_TRUE(terminal.waitUntil(
            [&] { return page->flow()->splitCurrent() && page->flow()->quantityOf(lineId) == before + (more ? 1 : -1); },
            u"the split after the tap"_s));
    }
}

// The detail's partial refund by items with the goods line of row `row`
// ticked and `cash` typed as its cash part, once the page holds that amount.
inline OrderRefundPartial* partialRefundOfLine(CashierTerminal& terminal, int row, const QString& cash) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"退款"_s);
    terminal.tapText(u"部分退款"_s);
    OrderRefundPartial* page = nullptr;
    const auto shown = [&terminal] { return terminal.shownTexts().join(u" | ").toStdString(); };
    if (!terminal.waitUntil(
            [&] {
                page = terminal.findShown<OrderRefundPartial>();
                return page && page->calcSucceeded() && page->methodButtons();
            },
            u"the partial refund page with its first split"_s)) {
        ADD_FAILURE() << shown();
        return nullptr;
    }
    terminal.tapText(page->methodButtons()->buttons().at(1)->text());
    EXPECT_TRUE(terminal.waitUntil([&] { return page->partRefundType() == 1 && page->calcsInFlight() == 0; },
                                   u"the specific items method"_s));
    QWidget* tick = nullptr;
    if (!terminal.waitUntil(
            [&] {
                QWidget* cell = page->goodsTable()->grid()->cellWidget(row, u"select"_s);
                tick = cell ? cell->findChild<QWidget*>(u"refundLineTick"_s) : nullptr;
                return tick && CashierTerminal::shownAndReachable(tick);
            },
            u"the line's tick"_s)) {
        ADD_FAILURE() << shown();
        return nullptr;
    }
    const int answered = page->calcsAnswered();
    terminal.tap(tick, u"the line's tick"_s);
    EXPECT_TRUE(terminal.waitUntil(
        [&] { return page->calcsAnswered() > answered && page->calcsInFlight() == 0 && page->calcSucceeded(); },
        u"the split of the line"_s));
    KeloFormInput* input = page->tenderTable()->input(u"refundCash"_s);
    if (!input) {
        ADD_FAILURE() << "no cash input: " << shown();
        return nullptr;
    }
    terminal.tap(input, u"the cash amount"_s);
    terminal.type(input, cash);
    terminal.press(Qt::Key_Return);
    EXPECT_TRUE(terminal.waitUntil([&] { return page->amounts().total == cash.toDouble(); }, u"the cash amount taken"_s));
    return page;
}

// Another checkstand of the store, signed in as this terminal's cashier:
// its requests go to the store over HTTP with its own device, as it sends
// them, and are told from this terminal's by that device.
class OtherCheckstand {
public:
    static constexpr const char* kDevice = "second-checkstand";

    OtherCheckstand(ScenarioStore& store, CashierTerminal& terminal) : store_(store), terminal_(terminal) {}

    // One request; the store's answer (null when none came).
    Json post(const QString& path, const Json& body) { return fromAnotherTerminal(store_, "POST", path, body, kDevice); }

    // Its item refund of the order's lines `units` (line id → units), with
    // the calc's split, as its refund page sends it.
    void refundItems(qint64 orderId, const QList<std::pair<qint64, qint64>>& units, qint64 refundType,
                     const QString& reason = {}) {
        using namespace Qt::StringLiterals;
        Json lines = Json::array();
        for (const auto& [id, n] : units)
            lines.append(Json::object({{u"orderGoodsId"_s, id}, {u"refundTotal"_s, n}, {u"weightValue"_s, 0.0}}));
        Json body = Json::object({{u"orderId"_s, orderId},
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
        const Json calc = post(u"api/order/v1/refund/calc-refund-data"_s, body);
        ASSERT_EQ(calc[u"code"].toInt(), 0) << Json::write(calc).toStdString();
        body.set(u"refundCashPrice"_s, calc[u"data"][u"refundCash"]);
        body.set(u"refundIccardPrice"_s, calc[u"data"][u"refundIccard"]);
        body.set(u"refundType"_s, refundType);
        body.set(u"refundReason"_s, reason);
        const Json answer = post(u"api/order/v1/refund/submit-refund-data"_s, body);
        ASSERT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
    }

private:
    ScenarioStore& store_;
    CashierTerminal& terminal_;
};

// This terminal's requests to `path` (the other checkstand's left out).
inline qsizetype sentFromHere(const ScenarioStore& store, const QString& path) {
    qsizetype n = 0;
    for (const fixture::RecordedRequest& r : store.sent(path)) n += r.header("X-Device") != OtherCheckstand::kDevice ? 1 : 0;
    return n;
}

// The order's refund records at the store.
inline Json::Array refundRecordsAtStore(ScenarioStore& store, qint64 orderId) {
    const Json* order = store.demo().findOrder(orderId);
    return order ? (*order)[u"refundInfo"][u"refundDetail"].toArray() : Json::Array{};
}

// The goods names and units of a refund record ("美式咖啡×1").
inline QStringList refundRecordGoods(const Json& record) {
    QStringList out;
    for (const Json& g : record[u"refundGoods"].toArray())
        out << g[u"goodsName"].toString() + u'×' + QString::number(g[u"refundTotal"].toInt());
    return out;
}

// What the store has refunded of the order in all (-1 without the order).
inline double refundedAtStore(ScenarioStore& store, qint64 orderId) {
    const Json* order = store.demo().findOrder(orderId);
    return order ? (*order)[u"refundPriceInfo"][u"refundPrice"].toReal() : -1;
}

}  // namespace kelo::scenario
