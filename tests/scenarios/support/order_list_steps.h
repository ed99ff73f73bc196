#pragma once
// Steps of the scenarios that begin on the order list: the cashier's rights
// as the store's manager-rights call gives them, a tab of the list opened
// until the list has shown its first order, an order's card scrolled to and
// selected once the list has opened its first order, the detail's price
// panel read row by row and its tabs tapped, and an entry of a dropdown
// menu tapped.
#include "another_terminal.h"
#include "cashier_terminal.h"
#include "scenario_store.h"

#include "i18n/translations.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/widgets/detail/order_detail_price_info.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_tap_area.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStringList>
#include <QTest>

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

// A detail of the order pages is being fetched: the detail may show the
// order already, yet a card tapped before the fetch has ended is dropped.
inline bool orderDetailLoading() {
    for (QWidget* top : CashierTerminal::windows())
        for (OrderDetailRp* rp : top->findChildren<OrderDetailRp*>())
            if (rp->loading()) return true;
    return false;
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
// that detail came would be undone by it, and one while it is being fetched
// is dropped, so the step waits for it first.
inline void selectListedOrder(CashierTerminal& terminal, qint64 orderId) {
    using namespace Qt::StringLiterals;
    // The detail's "订单编号：" in the language shown.
    if (!terminal.waitText(t().order.detail.orderNo)) {
        terminal.failWithScreenshot(u"no_order_detail"_s, u"the order list opened no order"_s);
        return;
    }
    // Cards are built as they scroll into view: the list is scrolled half a
    // page at a time (a card cut by the edge comes whole into view on the
    // next step, never past it) until the card shows. The detail may show
    // before its fetch has ended; a tap until then is dropped.
    OrderItemCard* card = nullptr;
    test::waitFor([&] { return (card = orderCardScrolledTo(orderId)) != nullptr && !orderDetailLoading(); }, kPatience);
    if (!card) {
        terminal.failWithScreenshot(u"no_order_card"_s, u"the order list shows no card of order "_s + QString::number(orderId));
        return;
    }
    if (card->isSelected()) return;
    terminal.tap(card, u"the card of order "_s + QString::number(orderId));
    if (!test::waitFor([&] { OrderItemCard* c = listedOrderCard(orderId); return c && c->isSelected(); }, kPatience))
        terminal.failWithScreenshot(u"order_not_selected"_s, u"the tapped order is not selected"_s);
}

// The order number the detail shows after its "订单编号：" ("" while none).
inline QString shownDetailOrderNo(const CashierTerminal& terminal) {
    const QStringList texts = terminal.shownTexts();
    const qsizetype at = texts.indexOf(t().order.detail.orderNo);
    return at < 0 ? QString() : texts.value(at + 1);
}

// Taps the order list's tab reading `tab` and waits until the list has
// opened its selected card's order in the detail: until then the detail
// still shows the other tab's order, and a card tapped before the list's
// own opening of its first order has ended is dropped.
inline void openOrderListTab(CashierTerminal& terminal, const QString& tab) {
    using namespace Qt::StringLiterals;
    // The selected card's order, fetched to its end, is in the detail.
    const auto settled = [&terminal] {
        const QString no = shownDetailOrderNo(terminal);
        if (no.isEmpty() || orderDetailLoading()) return QString();
        for (QWidget* top : CashierTerminal::windows())
            for (OrderItemCard* c : top->findChildren<OrderItemCard*>())
                if (c->isSelected() && CashierTerminal::shownAndReachable(c) &&
                    c->texts().contains(t().order.list.orderNoShort(no.right(6))))
                    return no;
        return QString();
    };
    QString before;
    if (!terminal.waitUntil([&] { return !(before = settled()).isEmpty(); }, u"the list's first order"_s)) {
        terminal.failWithScreenshot(u"list_not_opened"_s, u"the order list opened no order"_s);
        return;
    }
    terminal.tapText(tab);
    if (!terminal.waitUntil([&] { const QString now = settled(); return !now.isEmpty() && now != before; },
                            u"the tab "_s + tab + u" with its first order"_s))
        terminal.failWithScreenshot(u"tab_not_opened"_s, u"the list's tab "_s + tab + u" opened no order of its own"_s);
    terminal.expectNotLoading(u"on the list's tab "_s + tab);
}

// A row of the order detail's price panel as shown: its title, its amount
// as written ("-￥0.55", "￥54.2"), and whether it is a grey sub-row under
// the row before.
struct ShownPriceRow {
    QString title, value;
    bool sub = false;
    // The amount the row stands for: a deduction below nothing.
    double amount() const {
        QString v = value;
        v.remove(QChar(0xFFE5)).remove(u',');
        return v.startsWith(u"--") ? -v.mid(2).toDouble() : v.toDouble();
    }
    QString text() const { return title + QStringLiteral(" = ") + value; }
};

// The detail's price panel on screen, its lower rows scrolled below the
// action bar or not (nullptr while none shows).
inline OrderDetailPriceInfo* shownPricePanel() {
    OrderDetailPriceInfo* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (auto* panel : top->findChildren<OrderDetailPriceInfo*>())
            if (panel->isVisible()) found = panel;
    return found;
}

// The shown rows of the detail's price panel, top to bottom (none while no panel shows).
inline QList<ShownPriceRow> shownPriceRows() {
    QList<std::pair<int, ShownPriceRow>> placed;
    if (auto* panel = shownPricePanel())
        for (SettlementInfoItem* row : panel->findChildren<SettlementInfoItem*>())
            if (row->isVisible() && !row->isEmptyRow())
                placed.append({row->mapTo(panel, QPoint()).y(),
                               {row->title(), row->valueText(), row->spec().color == SettlementInfoItem::subTitleColor}});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<ShownPriceRow> out;
    for (const auto& [y, row] : placed) out << row;
    return out;
}
// The same rows as "title = amount".
inline QStringList priceRowTexts() {
    QStringList out;
    for (const ShownPriceRow& row : shownPriceRows()) out << row.text();
    return out;
}

// On the order's detail: the price panel's tab `type` tapped where its
// strip shows it, once the strip offers it, until it is the tab shown.
inline bool showPriceTab(CashierTerminal& terminal, PriceInfoType type) {
    using namespace Qt::StringLiterals;
    return terminal.waitUntil(
        [&] {
            OrderDetailPriceInfo* panel = shownPricePanel();
            if (!panel) return false;
            if (panel->shownType() == type) return true;
            const QList<KeloRadioOption>& offered = panel->tabs()->options();
            for (int i = 0; i < offered.size(); ++i)
                if (offered[i].value == QVariant(int(type))) {
                    QWidget* top = panel->window();
                    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                                      panel->tabs()->mapTo(top, panel->tabs()->boxRect(i).center()));
                }
            return false;
        },
        u"the price panel's tab"_s);
}

// The dropdown menu open under `anchor` (a select or a field that opens
// one), or nothing.
inline QWidget* menuOpenUnder(QWidget* anchor) {
    if (!anchor) return nullptr;
    for (QWidget* w : anchor->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && !keloMenuTexts(w).isEmpty()) return w;
    return nullptr;
}

// Taps `anchor`, then the entry reading `text` of the menu it opens: the
// entries are painted rows, each its own tap area.
inline void chooseFromMenu(CashierTerminal& terminal, QWidget* anchor, const QString& text) {
    using namespace Qt::StringLiterals;
    ASSERT_NE(anchor, nullptr);
    terminal.tap(anchor, u"the menu for "_s + text);
    QWidget* menu = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (menu = menuOpenUnder(anchor)) != nullptr; }, u"the menu for "_s + text));
    const QStringList texts = keloMenuTexts(menu);
    const qsizetype at = texts.indexOf(text);
    ASSERT_GE(at, 0) << texts.join(u", ").toStdString();
    const QList<KeloTapArea*> entries = menu->findChildren<KeloTapArea*>();
    ASSERT_GT(entries.size(), at);
    terminal.tap(entries.at(at), u"the menu's "_s + text);
}

// The alert titled `title`: its message, and the alert closed by `button`;
// "" and a failure when none shows.
inline QString readAlertClosing(CashierTerminal& terminal, const QString& title, const QString& button = QStringLiteral("确定")) {
    using namespace Qt::StringLiterals;
    KeloAlertCustom* alert = nullptr;
    const bool came = terminal.waitUntil(
        [&] { return terminal.findText(title) && (alert = terminal.findShown<KeloAlertCustom>()) != nullptr; },
        u"the alert "_s + title);
    EXPECT_TRUE(came) << "no alert " << title.toStdString() << ": " << terminal.shownTexts().join(u" | ").toStdString()
                      << " / toast " << terminal.toast().toStdString();
    if (!came) return {};
    const QString content = alert->contentLabel()->text();
    terminal.screenshot(u"alert"_s);
    terminal.closeDialog(title, button);
    return content;
}

// A rule that hands this terminal's next request to `path` to the store as
// the other terminal's, and loses it on the way back: ours never reaches
// the store, the other's identical one does, in the window of ours.
inline void anotherTerminalSendsItInstead(ScenarioStore& store, const QString& path) {
    demo::DemoStore* demo = &store.demo();
    fixture::FixtureRule rule{.method = "POST", .path = path, .times = 1};
    rule.respond = [demo](fixture::RecordedRequest r) {
        for (auto& [name, value] : r.headers)
            if (name.compare("X-Device", Qt::CaseInsensitive) == 0) value = kAnotherTerminalDevice;
        (void)demo->respond(r);
        return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
    };
    store.backend().addRule(std::move(rule));
}

// The order's detail shown from the order list and its Collect tapped: the
// collect dialog, loaded (none, with a failure, when it did not come).
inline OrderCollectDialog* openCollectOf(CashierTerminal& terminal, qint64 orderId) {
    using namespace Qt::StringLiterals;
    selectListedOrder(terminal, orderId);
    terminal.expectNotLoading(u"with the order's detail"_s);
    OrderOperator* bar = nullptr;
    if (!terminal.waitUntil([&] { return (bar = terminal.findShown<OrderOperator>()) && bar->buttonFor(u"collect"_s); },
                            u"the collect button"_s))
        return nullptr;
    terminal.tap(bar->buttonFor(u"collect"_s), u"Collect"_s);
    OrderCollectDialog* dialog = nullptr;
    terminal.waitUntil([&] { return (dialog = terminal.findShown<OrderCollectDialog>()) && dialog->loaded(); },
                       u"the collect dialog, loaded"_s);
    return dialog;
}

}  // namespace kelo::scenario
