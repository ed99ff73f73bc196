#pragma once
// The steps of a small counter sale that several scenarios begin with: one
// pearl milk tea in the bag and the settlement page open, then the amount
// due paid in cash as it stands; a store discount of the settlement page;
// and the order the store made of it.
#include "cashier_terminal.h"
#include "desk_number_steps.h"  // shownNamed
#include "scenario_store.h"

#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/flow/computed_order_price.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace kelo::scenario {

// The settlement page takes the checkout once its bill has stood for a
// moment (a tap right after it opened does nothing), as a cashier sees it
// take the tap.
inline bool checkoutTakesTaps() {
    for (QWidget* top : CashierTerminal::windows())
        for (SettlementCheckout* checkout : top->findChildren<SettlementCheckout*>())
            if (checkout->env().checkout.bill && checkout->env().checkout.bill->payReady()) return true;
    return false;
}

// The bag's row showing `name` and `count` (not the menu's tile of the
// same goods), once the bag shows it: the rows follow the bag a moment
// after it changed, as the cashier sees them (nullptr when none comes).
inline QWidget* bagRow(const CashierTerminal& terminal, const QString& name, const QString& count) {
    using namespace Qt::StringLiterals;
    QWidget* found = nullptr;
    terminal.waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* row : top->findChildren<CsOrderGoodsItem*>()) {
                QStringList texts;
                for (auto* label : row->findChildren<QWidget*>())
                    if (label->isVisible()) {
                        if (auto* l = qobject_cast<KeloElidedLabel*>(label)) texts << l->text();
                        if (auto* l = qobject_cast<QLabel*>(label)) texts << l->text().trimmed();
                    }
                if (texts.contains(name) && texts.contains(count) && CashierTerminal::shownAndReachable(row)) found = row;
            }
        return found != nullptr;
    }, u"bag row "_s + name + u' ' + count);
    return found;
}

// The bag's Checkout: the settlement page loaded.
inline void bagToSettlement(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"收银"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/settlement"_s)) << terminal.route().toStdString();
    terminal.expectNotLoading(u"on the settlement page"_s);
}

inline void teaToSettlement(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal.bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal.bagLines().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal));
}

// On the settlement page with a member chosen: the balance dialog with the
// amount it proposes confirmed, the member's pay password typed on its pad,
// and the checkout taking taps again.
inline void takeFromTheBalance(CashierTerminal& terminal, const QString& password = QStringLiteral("123456")) {
    using namespace Qt::StringLiterals;
    const auto shown = [&terminal] { return terminal.shownTexts().join(u" | ").toStdString(); };
    terminal.tapText(u"余额支付"_s);
    ASSERT_TRUE(terminal.waitUntil(
        [&] {
            const QStringList texts = terminal.shownTexts();
            return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"可用余额"); });
        },
        u"the balance dialog"_s))
        << shown();
    terminal.tapText(u"确定"_s);
    ASSERT_TRUE(terminal.waitText(u"输入密码"_s)) << shown();
    for (QChar digit : password) terminal.tapKey(QString(digit));
    terminal.tapText(u"确定"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findText(u"输入密码"_s) == nullptr; }, u"the password taken"_s));
    terminal.expectNotLoading(u"after the balance"_s);
    ASSERT_TRUE(terminal.waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
}

// The scanner input that a dialog on screen reads the scan gun with, once it
// has the focus and takes bursts (nullptr when none comes within the patience).
inline KeloCodeScanner* readingCodeScanner() {
    KeloCodeScanner* scanner = nullptr;
    test::waitFor([&] {
        scanner = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (auto* s : top->findChildren<KeloCodeScanner*>())
                if (s->isVisible() && s->window()->focusWidget() == s && s->isReady()) scanner = s;
        return scanner != nullptr;
    }, kPatience);
    return scanner;
}

// Nothing left to pay (a coupon or a deposit covers the bill): the cash tile
// asks to settle at once.
inline void settleWithNothingDue(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"现金支付"_s);
    terminal.tapText(u"立即结账"_s);
    terminal.expectNotLoading(u"after settling"_s);
}

// A printed job's lines as read, the padding between columns one space.
inline QStringList printedJobLines(const QString& job) {
    QStringList out;
    for (const QString& line : job.split(u'\n'))
        if (const QString s = line.simplified(); !s.isEmpty()) out << s;
    return out;
}

// Waits for the last ticket printed under `title` (its first line after the
// printer's own header), of those that hold the line `holding` when one is
// given (a later sale's ticket, not the one printed before it), and gives
// its lines; empty, with a failure that lists what did print, when none comes.
inline QStringList waitPrintedTicket(CashierTerminal& terminal, const ScenarioStore& store, const QString& title,
                                     const QString& holding = {}) {
    using namespace Qt::StringLiterals;
    QStringList ticket;
    const bool printed = terminal.waitUntil([&] {
        for (const QString& job : store.printed())
            if (const QStringList lines = printedJobLines(job);
                lines.value(1) == title && (holding.isEmpty() || lines.contains(holding)))
                ticket = lines;
        return !ticket.isEmpty();
    }, u"the ticket "_s + title + (holding.isEmpty() ? QString() : u" with "_s + holding));
    if (!printed) ADD_FAILURE() << store.printed().join(u"\n---\n").toStdString();
    return ticket;
}

// The ids of the orders the store holds now.
inline QSet<qint64> orderIds(ScenarioStore& store) {
    QSet<qint64> ids;
    for (Json* o : store.demo().allOrders()) ids.insert((*o)[u"id"].toInt());
    return ids;
}

// The one order the store made since `before` (nullptr until there is one).
inline Json* newOrder(ScenarioStore& store, const QSet<qint64>& before) {
    Json* found = nullptr;
    int count = 0;
    for (Json* o : store.demo().allOrders())
        if (!before.contains((*o)[u"id"].toInt())) found = o, ++count;
    return count == 1 ? found : nullptr;
}

// The quick-pay bar's Custom Item: the dialog opens empty (nothing of an
// item edited or added before), the name and price are typed and Confirm
// closes it once the item is made and put in the bag.
inline void addCustomItem(CashierTerminal& terminal, const QString& name, const QString& price) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"临时菜"_s);
    QWidget* custom = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (custom = shownNamed(u"temporaryGoodsAddDialog"_s)) != nullptr; },
                                   u"the custom item dialog"_s));
    auto* nameInput = custom->findChild<KeloFormInput*>(u"tempGoodsName"_s);
    auto* priceInput = custom->findChild<KeloFormInput*>(u"tempGoodsPrice"_s);
    ASSERT_TRUE(nameInput && priceInput);
    EXPECT_TRUE(nameInput->text().isEmpty()) << "the custom item starts empty, not as the item before";
    terminal.type(nameInput, name);
    terminal.type(priceInput, price);
    terminal.screenshot(u"custom_item_typed"_s);
    auto* footer = custom->findChild<KeloDialogFooter*>();
    ASSERT_NE(footer, nullptr);
    QPointer<QWidget> open(custom);
    terminal.tap(footer->confirmButton(), u"the custom item's Confirm"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return !open || !open->isVisible(); }, u"the custom item dialog closed"_s));
}

// The settlement page's button of the store discount `name`, once it
// shows (nullptr, with a failure, when it never does).
inline CashDiscountItem* settlementStoreDiscount(CashierTerminal& terminal, const QString& name) {
    using namespace Qt::StringLiterals;
    CashDiscountItem* button = nullptr;
    const bool shown = terminal.waitUntil(
        [&] {
            auto* section = terminal.findShown<SettlementOperatorDiscount>();
            for (CashDiscountItem* b : section ? section->storeButtons() : QList<CashDiscountItem*>{})
                if (b->spec().name == name && CashierTerminal::shownAndReachable(b)) button = b;
            return button != nullptr;
        },
        u"the settlement page's store discount "_s + name);
    EXPECT_TRUE(shown) << terminal.shownTexts().join(u" | ").toStdString();
    return shown ? button : nullptr;
}

// The settlement page's store discount `name` tapped, and the bill taking
// off what it shows as `off` ("-￥1.2").
inline void takeStoreDiscount(CashierTerminal& terminal, const QString& name, const QString& off) {
    using namespace Qt::StringLiterals;
    CashDiscountItem* button = settlementStoreDiscount(terminal, name);
    ASSERT_NE(button, nullptr);
    terminal.tap(button, u"the store discount "_s + name);
    ASSERT_TRUE(terminal.waitText(off)) << terminal.shownTexts().join(u" | ").toStdString();
}

inline void payDueInCash(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"现金支付"_s);
    terminal.tapText(u"结算"_s);
    terminal.expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/checkstand/menu"_s)) << terminal.route().toStdString();
}

}  // namespace kelo::scenario
