// A table served from opening to clearing on the demo store, as the
// restaurant's terminal runs it: a free table opened from its tile for three
// with a preset note and a cash deposit taken on the menu, two dishes sent
// from the menu with one held back, the held dish served from the table's
// screen, Bill, the checkout on the settlement page paid in cash, and the
// paid table cleared from its screen, back on the panel with the table free.
// Every step is checked on screen and in what the store received.
#include "demo_seed.h"
#include "desk_steps.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "i18n/translations.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/page/desk_order_discount_page.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_rows.h"
#include "pages/desk/desk_detail/widgets/desk_dish_serve_dialog.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "loopback_printer/loopback_printer.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keypad.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/preference_store.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"

#include <QLabel>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kDesk = u"api/store/v1/assistant/desk/"_s;

class TableService : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    DeskItem* tile(const QString& title) {
        DeskItem* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (DeskItem* item : top->findChildren<DeskItem*>())
                if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
        return found;
    }
    Json storeDesk(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }
    qint64 storeState(qint64 id) { return storeDesk(id)[u"state"].toInt(); }
    // The visible widget of the table's screen named `name`.
    template <typename W = QWidget>
    W* onScreen(const QString& name) {
        DeskDetailPage* page = terminal().findShown<DeskDetailPage>();
        if (!page) return nullptr;
        for (W* w : page->findChildren<W*>(name))
            if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
    // The screen of the table, out of its loading phase, showing `name`.
    bool waitScreenWith(const QString& name) {
        return terminal().waitUntil([&] { return onScreen(name) != nullptr; }, u"the table's screen with "_s + name);
    }
    // The shown widget named `name` in any window.
    static QWidget* shownNamed(const QString& name) {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(name))
                if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
    // The free table opened from its tile with Open Collect Deposit: the
    // deposit form over the menu serving it (nullptr, with a failure, when
    // it never shows).
    OpenDeskDepositDialog* openWithDeposit(const QString& title) {
        OpenDeskDialog* dialog = openDialogOfTable(terminal(), title);
        if (!dialog || !dialog->depositButton()) {
            ADD_FAILURE() << "no Collect Deposit on the open dialog of " << title.toStdString();
            return nullptr;
        }
        terminal().tap(dialog->depositButton(), u"Open Collect Deposit"_s);
        EXPECT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        return waitShownOf<OpenDeskDepositDialog>(terminal(), u"the deposit form"_s);
    }
    void tapOnScreen(const QString& name, const QString& what) {
        QWidget* w = onScreen(name);
        ASSERT_TRUE(w) << what.toStdString() << " not shown: " << shown().toStdString();
        terminal().tap(w, what);
    }
};

// The deposit asked for as a table opens goes to that table's order only.
// The cashier has just been at the served table V02 (its screen held V02's
// order). The new table A01's order cannot be read: the form is not offered
// for an order it does not know (before, it took whatever order the desk
// detail held, V02's), the cashier is told, and V02 gets no deposit.
// (V02 is served: its tile opens its screen, not the open dialog.)
TEST_F(TableService, a_deposit_asked_as_a_table_opens_goes_to_no_order_but_that_tables) {
    constexpr qint64 kServedTable = 202;  // V02, served, with its own deposit of 200
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();

    DeskDetailRepository* held = terminal().scope()->read(deskDetailRepositoryProvider);
    const qint64 servedOrder = storeDesk(kServedTable)[u"order"][u"deskOrderId"].toInt();
    ASSERT_GT(servedOrder, 0) << Json::write(storeDesk(kServedTable)).toStdString();
    DeskItem* v02 = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (v02 = tile(u"V02"_s)) != nullptr; }, kPatience)) << shown().toStdString();
    terminal().tap(v02, u"the tile of V02"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return held->state().deskOrderId == servedOrder; }, u"V02's order held"_s));
    ASSERT_TRUE(waitScreenWith(u"deskDetailBack"_s));
    terminal().expectNotLoading(u"on V02's screen"_s);
    tapOnScreen(u"deskDetailBack"_s, u"the table screen's Back"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();

    DeskItem* a01 = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (a01 = tile(u"A01"_s)) != nullptr; }, kPatience)) << shown().toStdString();
    terminal().tap(a01, u"the tile of A01"_s);
    OpenDeskDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = terminal().findShown<OpenDeskDialog>()) != nullptr; }, kPatience))
        << shown().toStdString();
    ASSERT_TRUE(dialog->depositButton()) << "the store takes deposits";
    // From now on the store cannot answer A01's order: the table opens, its order is not read.
    store().backend().addRule({.method = "GET",
                               .path = kDesk + u"desk-order"_s,
                               .respond = [this](const fixture::RecordedRequest& r) {
                                   if (r.query.contains(u"deskId=%1"_s.arg(kHallTable)))
                                       return demo::DemoStore::refuse(500, u"服务繁忙"_s);
                                   return *store().demo().respond(r);
                               }});
    terminal().tap(dialog->depositButton(), u"Open Collect Deposit"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().deposit.openDesk.deskOrderUnread; },
                                     u"the cashier told the deposit cannot be taken here"_s))
        << shown().toStdString();
    EXPECT_EQ(terminal().findShown<OpenDeskDepositDialog>(), nullptr) << "a form for an order it does not know";
    EXPECT_TRUE(store().sent(u"api/store/v1/deposit/submit"_s).isEmpty());
    EXPECT_EQ(held->state().deskOrderId, DeskOrderDetail::empty().deskOrderId) << "the failed load holds no order";
    const Json served = storeDesk(kServedTable);
    EXPECT_DOUBLE_EQ(served[u"order"][u"depositInfo"][u"deposit"].toReal(), 200.0) << Json::write(served).toStdString();
    terminal().expectSettled(u"on the menu of A01"_s);
}

// The table's deposit form refuses a deposit without its contact's phone,
// and one whose phone is no mobile number, each in the form's words: no
// pay methods open, nothing goes to the store, the form keeps the amount.
// With the phone put right (and no name, which the form does not ask for)
// the pay methods open.
TEST_F(TableService, a_table_deposit_without_its_contacts_phone_is_refused_with_the_forms_words) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    OpenDeskDepositDialog* form = openWithDeposit(u"A01"_s);
    ASSERT_TRUE(form) << shown().toStdString();
    for (const QString& key : {u"5"_s, u"0"_s}) terminal().tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
    const struct {
        const char* what;
        QString phone;  // keyed on the phone row
        QString told;
    } cases[] = {
        {"no phone", QString(), u"请填写联系电话"_s},
        {"ten digits", u"1380013800"_s, u"请输入正确的手机号码"_s},
        {"a second digit of 0", u"10800138000"_s, u"请输入正确的手机号码"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
        if (!form->mobileCtrl()->text().isEmpty()) terminal().tap(form->keypad()->keyFor(KeloKeyText::clear), u"clear"_s);
        for (QChar digit : c.phone) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"no notice left"_s));
        terminal().tap(form->collectButton(), u"Collect Deposit"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == c.told; }, u"the form's refusal"_s))
            << terminal().toast().toStdString();
        EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), nullptr);
        EXPECT_EQ(terminal().findShown<OpenDeskDepositDialog>(), form);
        EXPECT_EQ(form->amount(), 50.0);
    }
    EXPECT_TRUE(store().sent(u"api/store/v1/deposit/submit"_s).isEmpty());
    terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
    if (!form->mobileCtrl()->text().isEmpty()) terminal().tap(form->keypad()->keyFor(KeloKeyText::clear), u"clear"_s);
    for (QChar digit : u"13800138000"_s) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
    terminal().tap(form->collectButton(), u"Collect Deposit"_s);
    DeskDepositSettlementDialog* pay = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (pay = terminal().findShown<DeskDepositSettlementDialog>()) != nullptr && pay->tile(u"cash"_s); },
                                     u"the deposit's pay methods"_s))
        << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OpenDeskDepositDialog>() == nullptr; }, u"the form closed"_s));
    terminal().expectNotLoading(u"after the deposit"_s);
}

// The deposit of a table being opened, paid in cash, meets the network: the
// store first refuses it (the cashier reads why, nothing is recorded, the
// drawer stays shut and the form stays), then takes it and its answer is
// lost. The terminal finds a deposit like it on the table's order, which
// could be another terminal's: it tells the result as not known with that
// deposit and opens no drawer; the store holds one deposit of 50, on A01.
TEST_F(TableService, a_cash_deposit_refused_then_taken_with_its_answer_lost_is_collected_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    OpenDeskDepositDialog* form = openWithDeposit(u"A01"_s);
    ASSERT_TRUE(form) << shown().toStdString();
    DeskDepositSettlementDialog* pay = collectOnDepositForm(terminal(), form, {u"5"_s, u"0"_s});
    ASSERT_TRUE(pay);
    const qint64 tableOrder = storeDesk(kHallTable)[u"deskOrderId"].toInt();
    ASSERT_GT(tableOrder, 0);
    const QString depositPath = u"api/store/v1/deposit/submit"_s;
    const auto kicks = [&] {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    };
    const auto depositsOfTable = [&] {
        int n = 0;
        const Json* orders = store().demo().area(u"deskDeposits").find(u"orders");
        if (orders && orders->isObject())
            for (const auto& [id, record] : orders->toObject())
                n += record[u"deskOrderId"].toInt() == tableOrder ? 1 : 0;
        return n;
    };

    injectFault(store(), "POST", depositPath, StoreFault::refusal);
    ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay, u"refused"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refusal told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused deposit"_s);
    EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay) << "the pay methods stay for another try";
    EXPECT_EQ(depositsOfTable(), 0);
    EXPECT_EQ(kicks(), 0) << "no cash was taken";

    injectFault(store(), "POST", depositPath, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay, u"with its answer lost"_s));
    // A deposit like this one at the store names no terminal: it is no proof
    // that this cash was taken here, so the cashier is told the result is not
    // known, with the store's deposit, and no drawer opens.
    ASSERT_TRUE(terminal().waitText(u"订金结果未知"_s)) << shown().toStdString();
    EXPECT_TRUE(shown().contains(u"￥50"_s)) << shown().toStdString();
    EXPECT_FALSE(shown().contains(u"支付成功"_s));
    EXPECT_EQ(kicks(), 0) << "no drawer for a deposit not known to be this one";
    EXPECT_EQ(depositsOfTable(), 1) << "collected once at the store";
    EXPECT_DOUBLE_EQ(storeDesk(kHallTable)[u"order"][u"depositInfo"][u"deposit"].toReal(), 50.0);
    EXPECT_EQ(store().sent(depositPath).size(), 2);
    // The cashier reads it and leaves the pay methods and the form.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !shown().contains(u"订金结果未知"_s); }, u"the notice closed"_s));
    terminal().tapText(u"返回"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskDepositSettlementDialog>() == nullptr; },
                                     u"the pay methods left"_s));
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OpenDeskDepositDialog>() == nullptr; },
                                     u"the deposit form left"_s));
    EXPECT_EQ(kicks(), 0);
}

// The deposit asked for as a table opens goes to that table even when the
// desk detail held another table a moment before: V01 is opened for two,
// left from its menu to its screen (the detail holds V01's order) and
// cleared there, then A01 is opened with Collect Deposit. The deposit of 50
// reaches the store for A01's order; V01's cleared order has none.
TEST_F(TableService, a_deposit_asked_as_a_table_opens_after_another_table_was_opened_and_cleared_goes_to_that_table) {
    constexpr qint64 kRoomTable = 201;  // V01, free
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    DeskDetailRepository* held = terminal().scope()->read(deskDetailRepositoryProvider);

    OpenDeskDialog* first = openDialogOfTable(terminal(), u"V01"_s);
    ASSERT_TRUE(first) << shown().toStdString();
    terminal().tap(first->plusButton(), u"the party size's plus"_s);
    terminal().tap(first->confirmButton(), u"the dialog's Open"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    const qint64 roomOrder = storeDesk(kRoomTable)[u"deskOrderId"].toInt();
    ASSERT_GT(roomOrder, 0) << Json::write(storeDesk(kRoomTable)).toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return held->state().deskOrderId == roomOrder; }, u"V01's order held"_s));
    terminal().expectNotLoading(u"on the menu serving V01"_s);
    // Back from the menu to V01's screen, and V01 cleared there.
    DeskNoInfo* header = waitShownOf<DeskNoInfo>(terminal(), u"the menu's table header"_s);
    ASSERT_TRUE(header);
    terminal().tap(header->backButton(), u"the menu's Back"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(waitScreenWith(u"deskOperationMenu"_s));
    terminal().expectNotLoading(u"on V01's screen"_s);
    EXPECT_EQ(held->state().deskOrderId, roomOrder);
    tapOnScreen(u"deskOperationMenu"_s, u"the table's operations"_s);
    QWidget* clear = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (clear = shownNamed(u"deskOperation:clearDesk"_s)) != nullptr; },
                                     u"the operations' Clear"_s));
    terminal().tap(clear, u"the operations' Clear"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return storeState(kRoomTable) == 0; }, u"V01 cleared at the store"_s));
    terminal().expectNotLoading(u"on the panel after the clear"_s);
    EXPECT_EQ(held->state().deskOrderId, DeskOrderDetail::empty().deskOrderId) << "the cleared table's order is held no more";

    // The orders of the store's table deposits, in order (the seed holds V02's).
    const auto depositOrders = [&] {
        QList<qint64> out;
        const Json* records = store().demo().area(u"deskDeposits").find(u"orders");
        if (records && records->isObject())
            for (const auto& [id, record] : records->toObject()) out << record[u"deskOrderId"].toInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    const QList<qint64> depositsBefore = depositOrders();
    OpenDeskDepositDialog* form = openWithDeposit(u"A01"_s);
    ASSERT_TRUE(form) << shown().toStdString();
    DeskDepositSettlementDialog* pay = collectOnDepositForm(terminal(), form, {u"5"_s, u"0"_s});
    ASSERT_TRUE(pay);
    ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay));
    const QString depositPath = u"api/store/v1/deposit/submit"_s;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return !store().sent(depositPath).isEmpty() && !terminal().findShown<DeskDepositSettlementDialog>(); },
        u"the deposit taken"_s))
        << shown().toStdString();
    terminal().expectSettled(u"on the menu serving A01"_s);

    const qint64 tableOrder = storeDesk(kHallTable)[u"deskOrderId"].toInt();
    ASSERT_GT(tableOrder, 0);
    ASSERT_NE(tableOrder, roomOrder);
    ASSERT_EQ(store().sent(depositPath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(depositPath).last())[u"deskOrderId"].toInt(), tableOrder);
    // The store's records: one new deposit, on A01's order, none on V01's.
    QList<qint64> expected = depositsBefore;
    expected << tableOrder;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(depositOrders(), expected);
    EXPECT_DOUBLE_EQ(storeDesk(kHallTable)[u"order"][u"depositInfo"][u"deposit"].toReal(), 50.0)
        << Json::write(storeDesk(kHallTable)).toStdString();
}

TEST_F(TableService, a_table_goes_from_open_through_dishes_bill_and_checkout_to_cleared) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();

    // A01 opened from its tile.
    DeskItem* a01 = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (a01 = tile(u"A01"_s)) != nullptr; }, kPatience)) << shown().toStdString();
    ASSERT_EQ(a01->desk()->state, 0);
    terminal().tap(a01, u"the tile of A01"_s);
    OpenDeskDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = terminal().findShown<OpenDeskDialog>()) != nullptr; }, kPatience))
        << shown().toStdString();
    // Three guests on the steps, the store's first preset as the note.
    terminal().tap(dialog->plusButton(), u"the party size's plus"_s);
    terminal().tap(dialog->plusButton(), u"the party size's plus again"_s);
    EXPECT_EQ(dialog->num(), 3);
    terminal().tap(dialog->remarkRow(), u"the open dialog's note row"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !dialog->noteInput()->chips().isEmpty(); }, u"the note presets"_s));
    terminal().tap(dialog->noteInput()->chips().first(), u"the note preset 靠窗"_s);
    EXPECT_EQ(dialog->remark(), u"靠窗"_s);
    // The store takes deposits: the third button opens and asks for one.
    ASSERT_TRUE(dialog->depositButton()) << "the store takes deposits";
    terminal().screenshot(u"table_open_dialog"_s);
    terminal().tap(dialog->depositButton(), u"Open Collect Deposit"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    const auto opens = store().sent(QString(kDesk + u"order-open"_s));
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ((*opens.last().bodyJson())[u"diningNum"].toInt(), 3);
    EXPECT_EQ((*opens.last().bodyJson())[u"remark"].toString(), u"靠窗"_s);

    // The deposit form over the menu: 50 and the guest's mobile on its pad,
    // then cash in the settlement, which kicks the drawer open.
    OpenDeskDepositDialog* form = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (form = terminal().findShown<OpenDeskDepositDialog>()) != nullptr; },
                                     u"the deposit form"_s))
        << shown().toStdString();
    for (const QString& key : {u"5"_s, u"0"_s}) terminal().tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
    EXPECT_EQ(form->amountCtrl()->text(), u"50"_s);
    terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
    for (QChar digit : u"13800138000"_s) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
    EXPECT_EQ(form->mobileCtrl()->text(), u"13800138000"_s);
    terminal().screenshot(u"table_deposit_form"_s);
    terminal().tap(form->collectButton(), u"Collect Deposit"_s);
    DeskDepositSettlementDialog* pay = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (pay = terminal().findShown<DeskDepositSettlementDialog>()) != nullptr && pay->tile(u"cash"_s); },
        u"the deposit's pay methods"_s))
        << shown().toStdString();
    terminal().tap(pay->tile(u"cash"_s), u"the deposit's cash"_s);
    DeskDepositCashPayDialog* cash = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (cash = terminal().findShown<DeskDepositCashPayDialog>()) != nullptr; },
                                     u"the deposit's cash dialog"_s));
    // 500 handed over for the deposit of 50: the key goes behind the 50 shown.
    terminal().tap(cash->keypad()->keyFor(u"0"_s), u"the cash key 0"_s);
    EXPECT_EQ(cash->controller()->text(), u"500"_s);
    EXPECT_EQ(cash->changeText(), u"450"_s);
    terminal().tap(cash->confirmButton(), u"the deposit's cash Confirm"_s);
    const QString depositPath = u"api/store/v1/deposit/submit"_s;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return !store().sent(depositPath).isEmpty() && !terminal().findShown<DeskDepositSettlementDialog>() &&
                   !terminal().findShown<OpenDeskDepositDialog>();
        },
        u"the deposit taken and its dialogs closed"_s))
        << shown().toStdString();
    const auto deposits = store().sent(depositPath);
    ASSERT_EQ(deposits.size(), 1);
    const Json deposit = *deposits.last().bodyJson();
    EXPECT_TRUE(deposit[u"cash"].toBool());
    EXPECT_DOUBLE_EQ(deposit[u"price"].toReal(), 50.0);
    EXPECT_EQ(deposit[u"contactMobile"].toString(), u"13800138000"_s);
    EXPECT_EQ(deposit[u"deskOrderId"].toInt(), storeDesk(kHallTable)[u"deskOrderId"].toInt());
    const auto kicks = [&] {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    };
    EXPECT_TRUE(terminal().waitUntil([&] { return kicks() == 1; }, u"the drawer kicked for the deposit"_s));
    terminal().expectNotLoading(u"on the menu serving A01"_s);

    // Two dishes sent to the table once the menu serves it (its opening time
    // shows): the table's screen comes up with them.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            DeskOpenTime* line = terminal().findShown<DeskOpenTime>();
            return line && !line->openTimeText().isEmpty();
        },
        u"the menu serving A01"_s));
    // The table's goods, as the cashier syncs them before ordering.
    terminal().tapText(u"数据同步"_s);
    GoodsDataSyncResDialog* sync = nullptr;
    ASSERT_TRUE(test::waitFor(
        [&] { return (sync = terminal().findShown<GoodsDataSyncResDialog>()) != nullptr && sync->status() != u"loading"; },
        kPatience))
        << shown().toStdString();
    terminal().tap(sync->backButton(), u"the goods sync's back"_s);
    terminal().expectNotLoading(u"after the goods sync"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<GoodsDataSyncResDialog>() == nullptr; }));
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    // The milk tea is held back until the guests ask for it.
    terminal().tap(shownNamed(u"bagHold"_s), u"the bag's Hold"_s);
    DeskDishHoldOnDialog* hold = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (hold = terminal().findShown<DeskDishHoldOnDialog>()) != nullptr; },
                                     u"the hold dialog"_s));
    QWidget* milkTea = nullptr;
    for (QWidget* row : hold->rows())
        if (QLabel* name = row->findChild<QLabel*>(u"holdOnName"_s); name && name->text() == u"珍珠奶茶") milkTea = row;
    ASSERT_TRUE(milkTea) << shown().toStdString();
    terminal().tap(milkTea, u"the milk tea in the hold dialog"_s);
    terminal().tap(hold->footer()->confirmButton(), u"the hold dialog's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskDishHoldOnDialog>(); }, u"the hold dialog closed"_s));
    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the dishes"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_EQ(store().sent(u"api/store/v1/assistant/order/add-desk-order"_s).size(), 1);
    ASSERT_TRUE(waitScreenWith(u"deskBill"_s));
    QStringList dishes;
    for (QLabel* l : terminal().findShown<DeskDetailPage>()->findChildren<QLabel*>(u"deskDishName"_s)) dishes << l->text();
    dishes.sort();
    EXPECT_EQ(dishes, (QStringList{u"珍珠奶茶"_s, u"茉莉奶绿"_s}));
    EXPECT_EQ(onScreen<QLabel>(u"deskDetailStatus"_s)->text(), u"待结账"_s);
    // The note and the deposit are the table's.
    EXPECT_TRUE(shown().contains(u"靠窗"_s)) << shown().toStdString();
    ASSERT_TRUE(waitScreenWith(u"deskHeldDishes"_s)) << "the held milk tea";
    terminal().screenshot(u"table_with_its_dishes"_s);
    {
        const QByteArray sentOrder = store().sent(u"api/store/v1/assistant/order/add-desk-order"_s).last().body;
        const Json order = storeDesk(kHallTable)[u"order"];
        EXPECT_EQ(order[u"waitCallNum"].toInt(), 1) << sentOrder.toStdString();
        EXPECT_TRUE(order[u"depositInfo"][u"has"].toBool());
    }

    // Serve: the held milk tea goes to the kitchen.
    tapOnScreen(u"deskServeDishes"_s, u"Serve"_s);
    DeskDishServeDialog* serve = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (serve = terminal().findShown<DeskDishServeDialog>()) != nullptr && !serve->loading(); },
        u"the serve dialog with the held dishes"_s));
    ASSERT_EQ(serve->dishes().size(), 1);
    EXPECT_EQ(serve->dishes().first().goodsName, u"珍珠奶茶"_s);
    EXPECT_EQ(serve->selectedCount(), 1) << "held dishes start ticked";
    terminal().tap(serve->footer()->confirmButton(), u"the serve dialog's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString(kDesk + u"startCook"_s)).isEmpty(); },
                                     u"the held dish served"_s));
    EXPECT_EQ((*store().sent(QString(kDesk + u"startCook"_s)).last().bodyJson())[u"goods"].size(), 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return !onScreen(u"deskHeldDishes"_s) && onScreen(u"deskBill"_s); },
                                     u"the table without held dishes"_s))
        << shown().toStdString();
    EXPECT_EQ(storeDesk(kHallTable)[u"order"][u"waitCallNum"].toInt(), 0);

    // Discount: the table's discount page lists the order's dishes; Confirm saves and returns.
    tapOnScreen(u"deskDiscount"_s, u"Discount"_s);
    DeskOrderDiscount* discounts = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (discounts = terminal().findShown<DeskOrderDiscount>()) != nullptr && !discounts->isLoading(); },
        u"the table's discount page"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return discounts->findChild<QWidget*>(u"deskDiscountRow:1"_s) != nullptr; },
                                     u"the discount page's two rows"_s))
        << shown().toStdString();
    terminal().screenshot(u"table_discounts"_s);
    // The order's lines carry no item discount until one is chosen.
    EXPECT_EQ(discounts->findChildren<CsOrderGoods*>().size(), 2);
    for (const GoodsCartStruct& line : terminal().scope()->read(deskOrderGoodsLsForRenderProvider)->goodsLs())
        EXPECT_FALSE(line.goodsCashDiscountInfo.has_value()) << line.goodsName.toStdString();
    // The page updates in place as the cart re-prices: one tap on Confirm saves.
    const QString save = kDesk + u"order-discount-save"_s;
    terminal().tap(discounts->findChild<QWidget*>(u"deskDiscountConfirm"_s), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    EXPECT_EQ(store().sent(save).size(), 1);
    // The table's order reloads after the save; its operations wait for that.
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading(); },
                                     u"the table's order reloaded"_s));
    ASSERT_TRUE(waitScreenWith(u"deskBill"_s));

    // Bill: the order is billed at the store and the screen offers the checkout.
    tapOnScreen(u"deskBill"_s, u"Bill"_s);
    ASSERT_TRUE(waitScreenWith(u"deskCheckout"_s));
    ASSERT_EQ(store().sent(QString(kDesk + u"order-set-willCheckout"_s)).size(), 1);
    EXPECT_EQ(storeState(kHallTable), 3);
    EXPECT_EQ(onScreen<QLabel>(u"deskDetailStatus"_s)->text(), u"已预结"_s);

    // Checkout: the settlement page takes the table's order, paid in cash.
    tapOnScreen(u"deskCheckout"_s, u"Checkout"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    // The paying notice goes out beside the settlement page, not before it.
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(QString(kDesk + u"orderPaying"_s)).size() == 1; },
                                     u"the table's paying notice"_s));
    // The table's ¥50 cash deposit pays the ¥30 bill; the ¥20 over is handed back.
    ASSERT_NO_FATAL_FAILURE(settleWithNothingDue(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/order/submit"_s).isEmpty(); },
                                     u"order submitted"_s));

    // Back on the table's screen, paid: Clear empties the table.
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(waitScreenWith(u"deskClear"_s));
    EXPECT_EQ(storeState(kHallTable), 4);
    EXPECT_EQ(onScreen<QLabel>(u"deskDetailStatus"_s)->text(), u"待清台"_s);
    terminal().screenshot(u"table_paid"_s);
    tapOnScreen(u"deskClear"_s, u"Clear"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    const auto clears = store().sent(QString(kDesk + u"order-clear"_s));
    ASSERT_EQ(clears.size(), 1);
    EXPECT_EQ((*clears.last().bodyJson())[u"remark"].toString(), u"结账后清台"_s);
    EXPECT_EQ(storeState(kHallTable), 0);
    const bool free = terminal().waitUntil([&] { return tile(u"A01"_s) && tile(u"A01"_s)->desk()->state == 0; },
                                           u"A01 free on the panel"_s);
    EXPECT_TRUE(free);
    terminal().screenshot(u"table_cleared"_s);

    // The table's order is a dine-in order of the checkstand: listed under
    // the order list's dine-in tab and under the source "收银POS".
    const QList<Json*> orders = store().demo().allOrders();
    ASSERT_FALSE(orders.isEmpty());
    const qint64 orderId = (*orders.front())[u"id"].toInt();
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    terminal().tapText(u"堂食"_s);
    terminal().expectNotLoading(u"on the dine-in tab"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            const QStringList texts = terminal().shownTexts();
            return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"收银台 | 堂食 | "_s); });
        },
        u"the dine-in order's summary"_s))
        << shown().toStdString();
    KeloFormSelect* source = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (KeloFormSelect* select : top->findChildren<KeloFormSelect*>(u"orderSource"_s))
            if (CashierTerminal::shownAndReachable(select)) source = select;
    ASSERT_NE(source, nullptr) << shown().toStdString();
    terminal().tap(source, u"the source select"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return source->menu() != nullptr; }, u"the sources' menu"_s));
    const qsizetype at = source->menuTexts().indexOf(u"收银POS"_s);
    ASSERT_GE(at, 0) << source->menuTexts().join(u", ").toStdString();
    const QList<KeloTapArea*> entries = source->menu()->findChildren<KeloTapArea*>();
    ASSERT_GT(entries.size(), at);
    terminal().tap(entries.at(at), u"the source 收银POS"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            const auto sent = store().sent(u"api/order/v1/order/list"_s);
            return !sent.isEmpty() && sent.last().queryValue(u"orderChannel").value_or(QString()) == u"3"_s;
        },
        u"the list under the source"_s));
    terminal().expectNotLoading(u"under the source"_s);
    const auto lists = store().sent(u"api/order/v1/order/list"_s);
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.last().queryValue(u"orderChannel").value_or(QString()), u"3"_s);
    EXPECT_EQ(lists.last().queryValue(u"orderType").value_or(QString()), u"2"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), orderId));
    terminal().expectSettled(u"at the end"_s);
}

// A table served in two rounds, moved, its payment started by a scan and
// given up, then paid in cash: the table's order is paid by one order at
// the store, the abandoned one closed (the checkout sends no cancel for a
// table, only that its payment was given up), and the paid table's summary
// adds its dishes and its fees up to its total sales.
TEST_F(TableService, a_table_served_twice_moved_and_paid_after_a_given_up_scan_leaves_one_order_and_a_summary_that_adds_up) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    OpenDeskDialog* dialog = openDialogOfTable(terminal(), u"A01"_s);
    ASSERT_NE(dialog, nullptr);
    terminal().tap(dialog->confirmButton(), u"Open"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    const qint64 tableOrder = storeDesk(kHallTable)[u"deskOrderId"].toInt();
    ASSERT_GT(tableOrder, 0);
    const auto sendRound = [&](const QString& goods, int rounds) {
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                DeskOpenTime* line = terminal().findShown<DeskOpenTime>();
                return line && !line->openTimeText().isEmpty();
            },
            u"the menu serving the table"_s));
        terminal().tapGoods(goods);
        ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(goods + u" |  | x 1"_s); }))
            << terminal().bagLines().join(u'\n').toStdString();
        terminal().tapText(u"下单"_s);
        ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return storeDesk(kHallTable)[u"order"][u"addGoodsOrder"].size() == rounds || rounds == 0; },
            u"the round at the store"_s));
        ASSERT_TRUE(waitScreenWith(u"deskBill"_s));
    };
    ASSERT_NO_FATAL_FAILURE(sendRound(u"珍珠奶茶"_s, 1));
    // The second round, from the table's Add.
    tapOnScreen(u"deskAddDish"_s, u"Add"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(sendRound(u"茉莉奶绿"_s, 2));

    // Moved to a free table of the hall.
    tapOnScreen(u"deskOperationMenu"_s, u"the table's operations"_s);
    QWidget* moveEntry = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (moveEntry = shownNamed(u"deskOperation:changeDesk"_s)) != nullptr; },
                                     u"the operations' Move"_s));
    terminal().tap(moveEntry, u"Move"_s);
    DeskDoubleSelectorDialog* move = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (move = terminal().findShown<DeskDoubleSelectorDialog>()) != nullptr; },
                                     u"the move dialog"_s));
    DeskPickTile* to = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (DeskPickTile* tile : move->picker()->tiles())
            if (tile->deskId() != kHallTable && storeState(tile->deskId()) == 0 && storeDesk(tile->deskId())[u"order"].isNull() &&
                CashierTerminal::shownAndReachable(tile) && !to)
                to = tile;
        return to != nullptr && move->source().id == kHallTable;
    }, u"a free table to move to"_s))
        << shown().toStdString();
    const qint64 movedTo = to->deskId();
    terminal().tap(to, u"the free table"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return move->target().id == movedTo; }, u"the free table chosen"_s));
    const QPointer<DeskDoubleSelectorDialog> moving(move);
    terminal().tap(move->footer()->confirmButton(), u"the move's Confirm"_s);
    KeloAlertCustom* sure = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        sure = terminal().findShown<KeloAlertCustom>();
        return sure && sure->findChild<QWidget*>(u"deskMoveConfirmText"_s);
    }, u"the move's confirmation"_s))
        << shown().toStdString();
    terminal().tap(sure->footer()->confirmButton(), u"the move confirmed"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !moving || !moving->isVisible(); }, u"the move dialog closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return storeDesk(movedTo)[u"deskOrderId"].toInt() == tableOrder; },
                                     u"the order at the new table"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading(); },
                                     u"the table's order reloaded"_s));
    const auto ordersOfTheTable = [&] {
        QList<Json> found;
        for (const Json* o : store().demo().allOrders())
            if ((*o)[u"deskOrderId"].toInt() == tableOrder) found << *o;
        return found;
    };

    // Bill, Checkout: a scan payment started (its order made) and given up.
    ASSERT_NO_FATAL_FAILURE(billAndCheckoutTheTable(terminal()));
    terminal().tapText(u"扫码支付"_s);
    ScanPayDialog* scan = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (scan = terminal().findShown<ScanPayDialog>()) != nullptr; },
                                     u"the scan dialog"_s));
    ASSERT_EQ(ordersOfTheTable().size(), 1);
    // Cancel asks even before a code was read; its "取消收款" gives the payment up.
    terminal().tap(scan->bottomButton(), u"the scan's Cancel"_s);
    ASSERT_TRUE(terminal().waitText(t().settlement.payDialog.cancelCollectBtn)) << shown().toStdString();
    terminal().tapText(t().settlement.payDialog.cancelCollectBtn);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ScanPayDialog>() == nullptr; },
                                     u"the scan dialog closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString(kDesk + u"order-pay-fail"_s)).isEmpty(); },
                                     u"the table's payment given up"_s));
    EXPECT_TRUE(store().sent(u"api/store/v1/assistant/order/cancel"_s).isEmpty()) << "no cancel for a table's order";
    ASSERT_TRUE(terminal().waitUntil([&] { return ordersOfTheTable().value(0)[u"state"].toInt() == -10; },
                                     u"the abandoned order closed at the store"_s))
        << Json::write(Json(ordersOfTheTable().value(0))).toStdString();

    // Paid in cash on the same page.
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(waitScreenWith(u"deskClear"_s));
    const QList<Json> orders = ordersOfTheTable();
    ASSERT_EQ(orders.size(), 2);
    int paid = 0;
    for (const Json& o : orders) {
        paid += o[u"isPaid"].toBool() ? 1 : 0;
        EXPECT_TRUE(o[u"isPaid"].toBool() || o[u"state"].toInt() == -10)
            << "an order of the table left unpaid: " << Json::write(o).toStdString();
    }
    EXPECT_EQ(paid, 1);

    // The paid table's summary: total sales are its dishes and its fees.
    const Json order = storeDesk(movedTo)[u"order"];
    const double goods = order[u"goodsPrice"].toReal();
    const double fees = order[u"servicePrice"].toReal();
    EXPECT_GT(goods, 0);
    EXPECT_DOUBLE_EQ(order[u"sellPrice"].toReal(), Decimal::add(goods, fees, 2)) << Json::write(order).toStdString();
    EXPECT_DOUBLE_EQ(order[u"payPrice"].toReal(), Decimal::subt(Decimal::add(goods, fees, 2), order[u"discountPrice"].toReal(), 2));
    QLabel* sales = onScreen<QLabel>(u"deskSellPriceValue"_s);
    ASSERT_NE(sales, nullptr) << shown().toStdString();
    EXPECT_EQ(sales->text(), CurrencyFormat::formatByRef(terminal().scope(), Number(order[u"sellPrice"].toReal())));
    terminal().screenshot(u"table_paid_after_a_move"_s);
    terminal().expectSettled(u"at the end"_s);
}

// V02 served on this terminal while another terminal checks it out and pays
// it. On the table's screen the cashier is told the table waits to be
// cleared, and the screen reads so; on the table's settlement page, a cash
// payment tapped before the news came is refused as the table paid (never
// as an empty cart), the news follows and takes the cashier back to the
// table's screen, which reads waiting to be cleared. The store holds the
// other terminal's one paid order and nothing of this terminal's.
class TablePaidElsewhere : public TableService, public ::testing::WithParamInterface<bool> {};

TEST_P(TablePaidElsewhere, is_told_waiting_to_be_cleared_and_never_as_an_empty_cart) {
    constexpr qint64 kServedTable = 202;  // V02
    const bool atSettlement = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    DeskItem* v02 = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (v02 = tile(u"V02"_s)) != nullptr; }, kPatience)) << shown().toStdString();
    terminal().tap(v02, u"the tile of V02"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(waitScreenWith(u"deskBill"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on V02's screen"_s);
    if (atSettlement) {
        ASSERT_NO_FATAL_FAILURE(billAndCheckoutTheTable(terminal()));
        ASSERT_TRUE(terminal().waitText(u"现金支付"_s)) << shown().toStdString();
    }

    const qint64 theirs = anotherTerminalPaysTheTable(store(), kServedTable);
    ASSERT_GT(theirs, 0);
    ASSERT_EQ(storeState(kServedTable), 4);
    const QString told = t().desk.statusUpdater.tips.waitClear;
    QStringList toasts;
    if (atSettlement) {
        // Paid at once, before the news: the store refuses the paid table.
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        ASSERT_TRUE(terminal().waitUntil([&] {
            if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
            return !toasts.isEmpty() || terminal().findText(told) != nullptr;
        }, u"the refusal or the news"_s));
    }
    ASSERT_TRUE(terminal().waitUntil([&] {
        if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
        return terminal().findText(told) != nullptr;
    }, u"the table told waiting to be cleared"_s)) << shown().toStdString();
    for (const QString& toast : toasts) EXPECT_FALSE(toast.contains(u"购物车为空"_s)) << toast.toStdString();
    terminal().screenshot(u"table_paid_elsewhere_told"_s);
    terminal().closeDialog(told, t().desk.statusUpdater.confirm);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* status = onScreen<QLabel>(u"deskDetailStatus"_s);
        return status && status->text() == u"待清台"_s && onScreen(u"deskCheckout"_s) == nullptr;
    }, u"V02's screen reading waiting to be cleared"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the paid V02"_s);
    // Only the other terminal's payment made an order.
    qsizetype paidOrders = 0;
    for (const Json* o : store().demo().allOrders())
        if ((*o)[u"deskId"].toInt() == kServedTable && (*o)[u"isPaid"].toBool()) ++paidOrders;
    EXPECT_EQ(paidOrders, 1);
}

INSTANTIATE_TEST_SUITE_P(OnItsScreenOrItsSettlement, TablePaidElsewhere, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("at_its_settlement") : std::string("on_its_screen");
                         });

}  // namespace
}  // namespace kelo::scenario
