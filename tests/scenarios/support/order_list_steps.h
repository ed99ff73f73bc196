#pragma once
// Steps of the scenarios that begin on the order list: the cashier's rights
// as the store's manager-rights call gives them, and an order's card
// scrolled to and selected once the list has opened its first order.
#include "cashier_terminal.h"
#include "scenario_store.h"

#include "i18n/translations.h"
#include "pages/order/list/order_list_column.h"
#include "widgets/common/kelo_listview.h"
#include "support/test_support.h"

#include <QScrollBar>
#include <QStringList>

#include <algorithm>

namespace kelo::scenario {

// The store's cashier holds exactly `rights` over the checkstand's orders.
inline void grantOrderRights(ScenarioStore& store, const QStringList& rights) {
    using namespace Qt::StringLiterals;
    Json prem = Json::array();
    for (const QString& right : rights) prem.append(Json(right));
    store.backend().addRule(
        {.method = "GET",
         .path = u"api/brand/v1/manage/managerPrem"_s,
         .body = Json::object({{"code", 0},
                               {"msg", "ok"},
                               {"data", Json::object({{"prem", prem},
                                                      {"orderSource", Json::object({{"checkstand", Json::array({Json("checkstand")})}})}})}})});
}

// The order list's card of the order `orderId` as shown, or nothing.
inline OrderItemCard* listedOrderCard(qint64 orderId) {
    for (QWidget* top : CashierTerminal::windows())
        for (OrderItemCard* c : top->findChildren<OrderItemCard*>())
            if (c->orderId() == orderId && CashierTerminal::shownAndReachable(c)) return c;
    return nullptr;
}

// The card of the order `orderId` when it shows; else the shown list is
// scrolled half a page on (to the top again from its end), for a caller that
// waits until it shows. Scrolling loads nothing while the list has no more.
inline OrderItemCard* orderCardScrolledTo(qint64 orderId) {
    if (OrderItemCard* card = listedOrderCard(orderId)) return card;
    for (QWidget* top : CashierTerminal::windows())
        for (OrderList* list : top->findChildren<OrderList*>()) {
            QScrollBar* bar = list->listView()->scrollController();
            if (!list->isVisible()) continue;
            bar->setValue(bar->value() < bar->maximum() ? std::min(bar->maximum(), bar->value() + std::max(1, bar->pageStep() / 2))
                                                        : bar->minimum());
        }
    return nullptr;
}

// Taps the card of the order `orderId` unless it is selected already, and
// waits until it is. The list opens its first order by itself; a tap before
// that detail came would be undone by it, so the step waits for it first.
inline void selectListedOrder(CashierTerminal& terminal, qint64 orderId) {
    using namespace Qt::StringLiterals;
    // The detail's "订单编号：" in the language shown.
    if (!terminal.waitText(t().order.detail.orderNo)) {
        terminal.failWithScreenshot(u"no_order_detail"_s, u"the order list opened no order"_s);
        return;
    }
    // Cards are built as they scroll into view: the list is scrolled half a
    // page at a time (a card cut by the edge comes whole into view on the
    // next step, never past it) until the card shows.
    OrderItemCard* card = nullptr;
    test::waitFor([&] { return (card = orderCardScrolledTo(orderId)) != nullptr; }, kPatience);
    if (!card) {
        terminal.failWithScreenshot(u"no_order_card"_s, u"the order list shows no card of order "_s + QString::number(orderId));
        return;
    }
    if (card->isSelected()) return;
    terminal.tap(card, u"the card of order "_s + QString::number(orderId));
    if (!test::waitFor([&] { OrderItemCard* c = listedOrderCard(orderId); return c && c->isSelected(); }, kPatience))
        terminal.failWithScreenshot(u"order_not_selected"_s, u"the tapped order is not selected"_s);
}

}  // namespace kelo::scenario
