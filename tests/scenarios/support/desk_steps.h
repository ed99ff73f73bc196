#pragma once
// Steps several scenarios share: the terminal signed in in desk mode, a
// table's tile on the panel, a page or drawer on screen, the scan gun
// reading a code into the scan dialog, the title bar's General and the
// store manager's sign-in.
#include "account_steps.h"
#include "another_terminal.h"
#include "cashier_terminal.h"
#include "demo_seed.h"
#include "desk_number_steps.h"
#include "sale_steps.h"

#include "i18n/translations.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"

#include "pages/checkstand/local/goods_utils.h"
#include "pages/desk/api/desk_requests.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_field.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

namespace kelo::scenario {

// The started terminal saved in desk mode, signed in: the desk panel.
inline void signInAtTheTables(CashierTerminal& terminal) {
    ASSERT_TRUE(terminal.preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal.signIn());
    ASSERT_TRUE(terminal.waitRoute(kDeskPanel)) << terminal.route().toStdString();
}

// The panel's tile of the table `title` on screen (nullptr when none).
inline DeskItem* shownDeskTile(const QString& title) {
    DeskItem* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (DeskItem* item : top->findChildren<DeskItem*>())
            if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
    return found;
}

// The table screen's widget named `name` the cashier can reach (nullptr when none).
inline QWidget* shownOnTheTableScreen(CashierTerminal& terminal, const QString& name) {
    DeskDetailPage* page = terminal.findShown<DeskDetailPage>();
    if (!page) return nullptr;
    for (QWidget* w : page->findChildren<QWidget*>(name))
        if (CashierTerminal::shownAndReachable(w)) return w;
    return nullptr;
}

// On the table screen: Bill, then Checkout, the settlement page loaded.
inline void billAndCheckoutTheTable(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    for (const auto& [name, what] : {std::pair{u"deskBill"_s, u"Bill"_s}, std::pair{u"deskCheckout"_s, u"Checkout"_s}}) {
        ASSERT_TRUE(terminal.waitUntil([&] { return shownOnTheTableScreen(terminal, name) != nullptr; }, u"the table's "_s + what));
        terminal.tap(shownOnTheTableScreen(terminal, name), what);
    }
    ASSERT_TRUE(terminal.waitRoute(u"/settlement"_s)) << terminal.route().toStdString();
    terminal.expectNotLoading(u"on the settlement page"_s);
}

// On a table's checkout with nothing due: settled, back on the table's
// screen, which offers to clear the paid table.
inline void settleTheTableWithNothingDue(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(settleWithNothingDue(terminal));
    ASSERT_TRUE(terminal.waitRoute(kDeskDetail)) << terminal.route().toStdString();
    ASSERT_TRUE(terminal.waitUntil([&] { return shownOnTheTableScreen(terminal, u"deskClear"_s) != nullptr; }, u"the table paid"_s));
    terminal.expectNotLoading(u"on the paid table"_s);
}

// The free table's tile tapped: its open dialog (nullptr, with a failure,
// when it never shows). A table booked for later today first asks whether
// the guests are the booking's; these are walk-ins.
inline OpenDeskDialog* openDialogOfTable(CashierTerminal& terminal, const QString& title) {
    using namespace Qt::StringLiterals;
    DeskItem* item = nullptr;
    if (!test::waitFor([&] { return (item = shownDeskTile(title)) != nullptr; }, kPatience)) {
        ADD_FAILURE() << "no tile of " << title.toStdString() << ": " << terminal.shownTexts().join(u" | ").toStdString();
        return nullptr;
    }
    EXPECT_EQ(item->desk()->state, 0) << title.toStdString() << " is not free";
    terminal.tap(item, u"the tile of "_s + title);
    OpenDeskDialog* dialog = nullptr;
    const QString walkIn = t().desk.conflict.walkIn;
    test::waitFor([&] {
        return (dialog = terminal.findShown<OpenDeskDialog>()) != nullptr || terminal.shownTexts().contains(walkIn);
    }, kPatience);
    if (!dialog && terminal.shownTexts().contains(walkIn)) {
        terminal.tapText(walkIn);
        test::waitFor([&] { return (dialog = terminal.findShown<OpenDeskDialog>()) != nullptr; }, kPatience);
    }
    if (!dialog) terminal.failWithScreenshot(u"no_open_dialog"_s, u"the open dialog of "_s + title + u" did not show"_s);
    return dialog;
}

// Table `deskId` as the store keeps it (null when there is none).
inline Json tableAtTheStore(ScenarioStore& store, qint64 deskId) {
    Json* desk = store.demo().findDesk ? store.demo().findDesk(deskId) : nullptr;
    return desk ? *desk : Json();
}

// The lines of table `deskId`'s cart at the store, "name x count", sorted.
inline QStringList tableCartAtTheStore(ScenarioStore& store, qint64 deskId) {
    using namespace Qt::StringLiterals;
    QStringList names;
    if (!store.demo().cartLines) return names;
    const Json lines = store.demo().cartLines(0, deskId);
    for (const Json& line : lines.toArray())
        names << line[u"goodsName"].toString() + u" x "_s + QString::number(line[u"num"].toInt());
    names.sort();
    return names;
}

// The other terminal serving table `deskId` puts a cup of a goods without
// options into the table's cart, its line's identity made as a terminal
// makes it at a table (the same dish of every terminal there is one line).
inline void anotherTerminalAddsDish(ScenarioStore& store, qint64 deskId, qint64 goodsId, qint64 specId, double price) {
    using namespace Qt::StringLiterals;
    const QString uuid =
        QString::number(kStoreId) + u':' + QString::number(goodsId) + u':' + QString::number(specId) + u"------"_s;
    const UuidMd5CalcRes identity =
        GoodsUtils::uuidMd5Calculator({}, {}, std::nullopt, kStoreId, 0, uuid, {.deskId = deskId});
    const Json add = Json::object({{u"channel"_s, 2},
                                   {u"goodsId"_s, goodsId},
                                   {u"num"_s, 1},
                                   {u"weightValue"_s, 0.0},
                                   {u"price"_s, price},
                                   {u"specId"_s, specId},
                                   {u"uuid"_s, uuid},
                                   {u"attrStruct"_s, Json::array()},
                                   {u"ingredientStruct"_s, Json::array()},
                                   {u"type"_s, 0},
                                   {u"md5"_s, identity.md5},
                                   {u"uuidStrForMd5"_s, identity.uuidStrForMd5},
                                   {u"randomSalt"_s, identity.randomSalt},
                                   {u"number"_s, 0},
                                   {u"printerId"_s, 0},
                                   {u"isTempGoods"_s, false},
                                   {u"deskId"_s, deskId},
                                   {u"cartType"_s, 2}});
    const Json answer = fromAnotherTerminal(store, "POST", u"api/store/v1/assistant/cart/add"_s, add, kAnotherTerminalDevice);
    ASSERT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
}

// The other terminal sends table `deskId`'s cart to the kitchen as a desk
// order; the store's answer.
inline Json anotherTerminalSendsTheTablesCart(ScenarioStore& store, qint64 deskId) {
    using namespace Qt::StringLiterals;
    DeskOrderAddReq req;
    req.deskId = deskId;
    req.cashierEquipmentId = u"EQ-0002"_s;
    req.goodsPrinter = QList<AssistantSubmitOrderGoodsPrinter>{};
    req.saleMeituanVerifySelectedCoupon = QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{};
    return fromAnotherTerminal(store, "POST", u"api/store/v1/assistant/order/add-desk-order"_s, req.toJson(), kAnotherTerminalDevice);
}

// The other terminal checks table `deskId` out and pays what it owes in
// cash: priced, submitted with the table, the table then waiting to be
// cleared. The paid order's id (0, with a failure, when none was made).
inline qint64 anotherTerminalPaysTheTable(ScenarioStore& store, qint64 deskId) {
    using namespace Qt::StringLiterals;
    const QString order = u"api/store/v1/assistant/order/"_s;
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.deskId = deskId;
    req.orderType = 2;
    const Json priced = fromAnotherTerminal(store, "POST", order + u"confirm"_s, req.toJson(), kAnotherTerminalDevice);
    EXPECT_EQ(priced[u"code"].toInt(), 0) << Json::write(priced).toStdString();
    const double due = priced[u"data"][u"price"][u"payPrice"].toReal();
    EXPECT_GT(due, 0) << Json::write(priced).toStdString();
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
    body.cash = true;
    body.cashPrice = due;
    body.giveChangePrice = 0.0;
    const Json submitted = fromAnotherTerminal(store, "POST", order + u"submit"_s, body.toJson(), kAnotherTerminalDevice);
    const qint64 orderId = submitted[u"data"][u"orderId"].toInt();
    EXPECT_GT(orderId, 0) << Json::write(submitted).toStdString();
    return orderId;
}

// On the open deposit form: the amount keyed on its pad, the guest's mobile
// 13800138000 typed in its row, and Collect Deposit: the deposit's pay
// methods (nullptr, with a failure, when they never show).
inline DeskDepositSettlementDialog* collectOnDepositForm(CashierTerminal& terminal, OpenDeskDepositDialog* form,
                                                         const QStringList& amountKeys) {
    using namespace Qt::StringLiterals;
    for (const QString& key : amountKeys) terminal.tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
    terminal.tap(form->mobileRow(), u"the deposit's mobile row"_s);
    for (QChar digit : u"13800138000"_s) terminal.tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
    terminal.tap(form->collectButton(), u"Collect Deposit"_s);
    DeskDepositSettlementDialog* pay = nullptr;
    if (!terminal.waitUntil([&] { return (pay = terminal.findShown<DeskDepositSettlementDialog>()) != nullptr && pay->tile(u"cash"_s); },
                            u"the deposit's pay methods"_s))
        ADD_FAILURE() << "no pay methods: " << terminal.shownTexts().join(u" | ").toStdString();
    return pay;
}

// The deposit's cash tile and its cash dialog's Confirm.
inline void payDepositInCash(CashierTerminal& terminal, DeskDepositSettlementDialog* pay, const QString& what = QString()) {
    using namespace Qt::StringLiterals;
    terminal.tap(pay->tile(u"cash"_s), u"the deposit's cash "_s + what);
    DeskDepositCashPayDialog* cash = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (cash = terminal.findShown<DeskDepositCashPayDialog>()) != nullptr; },
                                   u"the deposit's cash dialog "_s + what));
    terminal.tap(cash->confirmButton(), u"the deposit's cash Confirm "_s + what);
}

// A page or drawer of type W on screen, whose own centre its children may cover.
template <typename W>
W* visiblePage() {
    for (QWidget* top : CashierTerminal::windows())
        for (W* w : top->findChildren<W*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// The scan gun reads `code` into the scan dialog's scanner once it reads:
// its hidden input has the dialog's focus and reads bursts (one that began
// as it opened is not taken for a scan); the keys go to that focus,
// whichever of the two screens' windows is active.
inline void scanWithTheGun(CashierTerminal& terminal, const QString& code) {
    using namespace Qt::StringLiterals;
    KeloCodeScanner* scanner = readingCodeScanner();
    const bool reading = scanner != nullptr;
    if (!reading) terminal.failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_TRUE(reading);
    QTest::keyClicks(scanner, code);
    QTest::keyClick(scanner, Qt::Key_Return);
}

// The widget of type W on screen once it shows within the patience; a
// failure with a picture and nullptr when it never does.
template <typename W>
W* waitShownOf(CashierTerminal& terminal, const QString& what) {
    using namespace Qt::StringLiterals;
    W* w = nullptr;
    if (!terminal.waitUntil([&] { return (w = terminal.findShown<W>()) != nullptr; }, what))
        terminal.failWithScreenshot(u"missing_"_s + QString(what).replace(u' ', u'_'), what + u" did not show"_s);
    return w;
}

// The child of `root` named `name` once it is shown and reachable (nullptr when it never is).
inline QWidget* waitNamedIn(CashierTerminal& terminal, QWidget* root, const QString& name) {
    using namespace Qt::StringLiterals;
    QWidget* w = nullptr;
    terminal.waitUntil([&] { return (w = root->findChild<QWidget*>(name)) && CashierTerminal::shownAndReachable(w); },
                       u"the "_s + name);
    return w;
}

// The title bar's General, scrolled into view and tapped: the settings page.
// The title bar's entry of `route`, its row scrolled to it, tapped (the page is not waited for).
inline void tapTitleBarEntry(CashierTerminal& terminal, const QString& route) {
    using namespace Qt::StringLiterals;
    WindowsTitleBarContainer* bar = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (bar = terminal.findShown<WindowsTitleBarContainer>()) != nullptr; },
                                   u"the title bar"_s));
    windows_title_bar::MenuItem* item = bar->item(route);
    ASSERT_NE(item, nullptr) << "no " << route.toStdString() << " in the title bar";
    bar->featureRow()->ensureWidgetVisible(item, 0, 0);
    ASSERT_TRUE(terminal.waitUntil([&] { return CashierTerminal::shownAndReachable(item); }, u"the entry in view"_s));
    terminal.tap(item, u"the title bar's "_s + route);
}

inline void openGeneralSettings(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal, u"/settings"_s));
    ASSERT_TRUE(terminal.waitText(u"门店名称"_s)) << terminal.shownTexts().join(u" | ").toStdString();
}

// Back to the menu by the title bar's first entry, scrolled into view (the
// settings' entry, last, left the row scrolled to its end).
inline void menuFromTitleBar(CashierTerminal& terminal) { tapTitleBarEntry(terminal, kMenu); }

// The store manager signs in on the sign-in page a hand-over left: the menu.
inline void signInAsTheManager(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal, u"13800000009"_s));
}

}  // namespace kelo::scenario
