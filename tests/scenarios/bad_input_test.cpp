// Inputs the back-end refuses, typed by the cashier and sent as typed: one
// signed-in terminal walks a registration with a mobile with letters in it
// (told before anything is sent), a name longer than the form takes and a
// wrong SMS code (the members' calls) and coupons sent at a quantity of 0
// (the member's coupons); a restaurant's terminal names a new table as one
// the store has (the desk numbers) and asks a deposit of 0 as a table opens
// (the table deposits); another tea shop's terminal looks a prepaid card up
// by blanks and by a number no card has, adds an on-account holder named
// with blanks only, looks up an activity ticket by a number the store never
// issued, and adds a barcode scale at an address out of range; a fourth
// scans on the order-calling board the ticket link of an order the store
// never had, then the ticket of the order waiting there, and asks the
// business data for 366 whole days, then for 365. Each time the store (or
// the screen, for the mobile, the deposit, the scale's address and the
// report's range) answers with its refusal, the cashier reads its message,
// the screen keeps what was typed (the report's date field goes back to the
// days its figures are of), and the same screen does the work once the
// input is put right; the store holds what the right input made and
// nothing of the refused tries.
#include "demo_seed.h"
#include "finance_steps.h"
#include "member_steps.h"
#include "sale_steps.h"
#include "scale_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"

#include "support/desk_number_steps.h"
#include "support/desk_steps.h"

#include "pages/customer/send_coupon/send_coupon_page.h"
#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/finance.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/order_calling/order_calling_list.h"
#include "pages/desk/deskno/deskno_editor_dialog.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/widgets/dialog_person_editor.h"
#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "pages/verify/verify_ls.h"
#include "pages/verify/verify_views.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/preference_store.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_controller.h"

#include <QPointer>
#include <QTest>

#include <optional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kMemberAdd = u"api/store/v1/assistant/member/assistantMemberAdd"_s;
const QString kCouponSend = u"api/member/v1/member/coupon-send"_s;

class BadInput : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    bool toastSays(const QString& text) {
        return terminal().waitUntil([&] { return terminal().toast().contains(text); }, u"the toast "_s + text);
    }
    // A finger on `w` (at `at`, else its middle), where a tap changes nothing seen.
    void touch(QWidget* w, std::optional<QPoint> at = std::nullopt) {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at.value_or(w->rect().center())));
        QCoreApplication::processEvents();
    }
    // The store's record of the table `id`.
    Json storeDesk(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }
    // The members the store holds under `mobile`.
    int membersWith(const QString& mobile) {
        int n = 0;
        for (const Json& m : store().demo().area(u"members")[u"list"].toArray()) n += m[u"mobile"].toString() == mobile;
        return n;
    }
};

TEST_F(BadInput, refused_inputs_are_told_kept_and_done_once_put_right) {
    const QString mobile = u"13900000456"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());

    // The registration of a new customer from the bag, with the SMS code sent.
    MemberAddForm* form = openRegistrationFor(terminal(), mobile);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->mobileVerify()) << "the demo brand asks for the SMS code";
    ASSERT_NO_FATAL_FAILURE(sendRegistrationCode(terminal()));

    // A name longer than the form takes keeps its first eight characters;
    // the mobile with letters in it is told and nothing is sent.
    const QString longName = u"欧阳明月清风徐来水波"_s;
    terminal().type(form->nameInput(), longName);
    ASSERT_EQ(form->nameInput()->text(), longName.left(8));
    ASSERT_EQ(form->name(), longName.left(8));
    terminal().tap(form->mobileInput(), u"the mobile"_s);
    terminal().press(Qt::Key_End);
    for (int i = 0; i < 2; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(u"ab"_s);
    ASSERT_EQ(form->mobile(), u"139000004ab"_s);
    terminal().type(form->codeInput(), u"1357"_s);
    terminal().tapText(u"新增"_s);
    ASSERT_TRUE(toastSays(u"请填写正确的手机号"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"mobile_with_letters_told"_s);
    ASSERT_EQ(terminal().findShown<MemberAddForm>(), form) << shown().toStdString();
    EXPECT_TRUE(store().sent(kMemberAdd).isEmpty());
    EXPECT_EQ(membersWith(u"139000004ab"_s), 0);
    EXPECT_EQ(membersWith(mobile), 0);
    terminal().tap(form->mobileInput(), u"the mobile"_s);
    terminal().press(Qt::Key_End);
    for (int i = 0; i < 2; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(u"56"_s);
    ASSERT_EQ(form->mobile(), mobile);
    for (int i = 0; i < 4; ++i) terminal().press(form->codeInput(), Qt::Key_Backspace);

    // A code that is not the one sent: refused, told, the form kept.
    terminal().type(form->codeInput(), u"2222"_s);
    terminal().tapText(u"新增"_s);
    ASSERT_TRUE(toastSays(u"验证码错误"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"wrong_sms_code_told"_s);
    terminal().expectNotLoading(u"after the refused registration"_s);
    ASSERT_EQ(terminal().findShown<MemberAddForm>(), form) << shown().toStdString();
    EXPECT_EQ(form->mobile(), mobile);
    EXPECT_EQ(form->code(), u"2222"_s);
    EXPECT_EQ(membersWith(mobile), 0);
    const auto refused = store().sent(kMemberAdd);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(refused.first())[u"code"].toInt(), 2222);

    // The right code: the member is registered and shown.
    for (int i = 0; i < 4; ++i) terminal().press(form->codeInput(), Qt::Key_Backspace);
    terminal().type(form->codeInput(), u"1357"_s);
    ASSERT_EQ(form->code(), u"1357"_s);
    terminal().tapText(u"新增"_s);
    terminal().expectNotLoading(u"after the registration"_s);
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    EXPECT_EQ(membersWith(mobile), 1);
    EXPECT_EQ(store().sent(kMemberAdd).size(), 2);
    const Json* added = nullptr;
    for (const Json& m : store().demo().area(u"members")[u"list"].toArray())
        if (m[u"mobile"].toString() == mobile) added = &m;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ((*added)[u"name"].toString(), longName.left(8));
    const qint64 memberId = (*added)[u"id"].toInt();

    // Coupons for the new member, the first at a quantity of 0.
    terminal().tapText(u"优惠券"_s);
    ASSERT_TRUE(terminal().waitText(u"添加优惠券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the coupon dialog"_s);
    terminal().tapText(u"添加优惠券"_s);
    ASSERT_TRUE(terminal().waitRoute(sendCouponRoute())) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the coupon page"_s);
    SendCoupon* page = terminal().findShown<SendCoupon>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->rowBox(801) != nullptr; }, u"the coupon rows"_s));
    terminal().tap(page->rowBox(801), u"the coupon's box"_s);
    KeloFormInput* quantity = page->rowQuantity(801);
    ASSERT_NE(quantity, nullptr);
    // The quantity typed over the one shown, then Confirm and the question's Confirm.
    const auto sendAt = [&](const QString& count) {
        terminal().type(quantity->field()->editor(), QString());
        terminal().press(Qt::Key_End);
        terminal().press(Qt::Key_Backspace);
        terminal().type(count);
        terminal().tap(page->confirmButton(), u"Confirm"_s);
        ASSERT_TRUE(terminal().waitText(u"您确定发放当前所选优惠券吗？"_s)) << shown().toStdString();
        terminal().tap(terminal().findText(u"确定"_s), u"the question's Confirm"_s);
    };
    ASSERT_NO_FATAL_FAILURE(sendAt(u"0"_s));
    ASSERT_TRUE(toastSays(u"发放数量需大于0"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"zero_coupons_told"_s);
    terminal().expectNotLoading(u"after the refused send"_s);
    // The page keeps its list, marks and quantity; nothing was given.
    EXPECT_EQ(terminal().route(), sendCouponRoute());
    EXPECT_EQ(terminal().findText(u"您确定发放当前所选优惠券吗？"_s), nullptr) << shown().toStdString();
    EXPECT_EQ(page->selectedCountText(), u"1"_s);
    ASSERT_EQ(store().sent(kCouponSend).size(), 1);
    EXPECT_EQ(demo::DemoStore::body(store().sent(kCouponSend).first())[u"coupons"].at(0)[u"total"].toInt(), 0);
    const Json* member = store().demo().findMember(memberId);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE((*member)[u"coupons"].toArray().empty()) << Json::write((*member)[u"coupons"]).toStdString();

    // One sheet: sent, and the member holds it.
    ASSERT_NO_FATAL_FAILURE(sendAt(u"1"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_EQ(store().sent(kCouponSend).size(), 2);
    member = store().demo().findMember(memberId);
    ASSERT_NE(member, nullptr);
    int given = 0;
    for (const Json& c : (*member)[u"coupons"].toArray()) given += c[u"couponId"].toInt() == 801;
    EXPECT_EQ(given, 1);

    ASSERT_NO_FATAL_FAILURE(closeCouponDialogAndDrawer(terminal()));
    terminal().expectSettled(u"back on the menu with the new member"_s);
}

// The hall already has an A01: the store refuses a second, the editor stays
// with the name typed, and renamed A08 the table is saved and listed. A01
// then opened with a deposit of 0: the form refuses it, keeps the guest's
// mobile, and takes 50 once.
TEST_F(BadInput, a_taken_table_name_and_a_deposit_of_nothing_are_refused_then_saved_once_put_right) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    DeskNoManage* page = openDeskNumbersFromPanel(terminal());
    ASSERT_TRUE(page);
    ASSERT_TRUE(terminal().waitText(u"1楼｜大厅"_s)) << shown().toStdString();
    terminal().tapText(u"1楼｜大厅"_s);
    auto titles = [&] {
        QStringList out;
        for (const DeskNoTile& t : page->grid()->tiles())
            if (!t.add) out << t.title;
        return out;
    };
    const QStringList hall{u"A01"_s, u"A02"_s, u"A03"_s, u"A04"_s, u"A05"_s, u"A06"_s};
    ASSERT_TRUE(terminal().waitUntil([&] { return titles() == hall; }, u"the hall's tables"_s))
        << titles().join(u", "_s).toStdString();
    ASSERT_TRUE(page->grid()->tiles().last().add);
    const QRectF addTile = page->grid()->tileRect(int(page->grid()->tiles().size()) - 1);
    touch(page->grid(), addTile.center().toPoint());
    DeskNoEditorDialog* editor = waitShownScreen<DeskNoEditorDialog>(terminal(), u"the desk editor"_s);
    ASSERT_TRUE(editor);
    // A touch on each field (the offscreen screen shows no caret, so
    // nothing is seen to change), then the keys.
    touch(editor->nameInput());
    terminal().type(editor->nameInput(), u"A01"_s);
    touch(editor->capacityInput());
    terminal().type(editor->capacityInput(), u"4"_s);
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_TRUE(toastSays(u"桌号 A01 已存在"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"taken_table_name_told"_s);
    terminal().expectNotLoading(u"after the refused table"_s);
    ASSERT_EQ(terminal().findShown<DeskNoEditorDialog>(), editor) << shown().toStdString();
    const QString saves = kDeskApi + u"store-desk-save"_s;
    ASSERT_EQ(store().sent(saves).size(), 1);
    EXPECT_EQ(demo::DemoStore::body(store().sent(saves).first())[u"title"].toString(), u"A01"_s);
    EXPECT_EQ(titles(), hall);

    // Renamed A08, the same editor saves it.
    touch(editor->nameInput());
    for (int i = 0; i < 3; ++i) terminal().press(editor->nameInput(), Qt::Key_Backspace);
    terminal().type(editor->nameInput(), u"A08"_s);
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoEditorDialog>(); }, u"the editor closed"_s));
    ASSERT_EQ(store().sent(saves).size(), 2);
    EXPECT_EQ(demo::DemoStore::body(store().sent(saves).last())[u"title"].toString(), u"A08"_s);
    EXPECT_EQ(demo::DemoStore::body(store().sent(saves).last())[u"holdNum"].toInt(), 4);
    ASSERT_TRUE(terminal().waitUntil([&] { return titles().contains(u"A08"_s); }, u"the new table in the hall"_s))
        << titles().join(u", "_s).toStdString();
    EXPECT_EQ(titles().count(u"A01"_s), 1);
    terminal().expectSettled(u"on the desk numbers"_s);

    // Back on the panel, A01 opened with a deposit of nothing: the form
    // refuses it and keeps the guest's mobile; 50 keyed over it is taken once.
    terminal().tap(page->header()->backArea(), u"the page's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    OpenDeskDialog* open = openDialogOfTable(terminal(), u"A01"_s);
    ASSERT_TRUE(open && open->depositButton()) << shown().toStdString();
    terminal().tap(open->depositButton(), u"Open Collect Deposit"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    auto* form = waitShownOf<OpenDeskDepositDialog>(terminal(), u"the deposit form"_s);
    ASSERT_TRUE(form);
    const QString depositSubmit = u"api/store/v1/deposit/submit"_s;
    const qint64 tableOrder = storeDesk(kHallTable)[u"deskOrderId"].toInt();
    ASSERT_GT(tableOrder, 0);
    const auto depositsOfTable = [&] {
        int n = 0;
        const Json* orders = store().demo().area(u"deskDeposits").find(u"orders");
        if (orders && orders->isObject())
            for (const auto& [id, record] : orders->toObject()) n += record[u"deskOrderId"].toInt() == tableOrder;
        return n;
    };
    terminal().tap(form->keypad()->keyFor(u"0"_s), u"the amount key 0"_s);
    terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
    for (QChar digit : u"13800138000"_s) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
    terminal().tap(form->collectButton(), u"Collect Deposit"_s);
    ASSERT_TRUE(toastSays(u"订金金额需大于0"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"deposit_of_nothing_told"_s);
    ASSERT_EQ(terminal().findShown<OpenDeskDepositDialog>(), form) << shown().toStdString();
    EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), nullptr);
    EXPECT_EQ(form->amountCtrl()->text(), u"0"_s);
    EXPECT_EQ(form->mobileCtrl()->text(), u"13800138000"_s);
    EXPECT_TRUE(store().sent(depositSubmit).isEmpty());
    EXPECT_EQ(depositsOfTable(), 0);

    // The row's label, left of the field: the field's cursor stays after the 0.
    touch(form->amountRow(), QPoint(12, form->amountRow()->height() / 2));
    for (const QString& key : {u"del"_s, u"5"_s, u"0"_s}) terminal().tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
    ASSERT_EQ(form->amountCtrl()->text(), u"50"_s);
    terminal().tap(form->collectButton(), u"Collect Deposit"_s);
    DeskDepositSettlementDialog* pay = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (pay = terminal().findShown<DeskDepositSettlementDialog>()) && pay->tile(u"cash"_s); },
                                     u"the deposit's pay methods"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay));
    ASSERT_TRUE(terminal().waitUntil([&] { return depositsOfTable() == 1 && !terminal().findShown<OpenDeskDepositDialog>(); },
                                     u"the deposit taken and its form closed"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(depositSubmit).size(), 1);
    EXPECT_DOUBLE_EQ(demo::DemoStore::body(store().sent(depositSubmit).first())[u"price"].toReal(), 50.0);
    EXPECT_EQ(demo::DemoStore::body(store().sent(depositSubmit).first())[u"contactMobile"].toString(), u"13800138000"_s);
    EXPECT_DOUBLE_EQ(storeDesk(kHallTable)[u"order"][u"depositInfo"][u"deposit"].toReal(), 50.0);
    terminal().expectSettled(u"on the menu serving A01"_s);
}


// A tea shop's terminal whose front scale answers on loopback, walking the
// prepaid cards, the on-account holders, the activity tickets and the
// barcode scales.
class BadInputAcrossAreas : public WithLoopbackScale<BadInput> {
protected:
    // Empties `input` by its Backspace key, as many as it holds characters.
    void erase(QWidget* input, qsizetype count) {
        terminal().press(input, Qt::Key_End);
        for (qsizetype i = 0; i < count; ++i) terminal().press(input, Qt::Key_Backspace);
    }
    const Json* holderNamed(const QString& name) {
        for (const Json& p : store().demo().area(u"onAccount")[u"persons"].toArray())
            if (p[u"name"].toString() == name) return &p;
        return nullptr;
    }
    const Json* ticketNumbered(const QString& number) {
        for (const Json& t : store().demo().area(u"depositBills")[u"tickets"].toArray())
            if (t[u"ticketNumber"].toString() == number) return &t;
        return nullptr;
    }
};

TEST_F(BadInputAcrossAreas, a_blank_card_a_blank_holder_an_unknown_ticket_and_a_scale_address_out_of_range_are_refused_then_done) {
    const QString personCreate = u"api/store/v1/onAccount/person-create"_s;
    const QString ticketDetail = u"api/application/v1/activityReservation/ticketVerifyDetail"_s;
    const QString ticketConfirm = u"api/application/v1/activityReservation/ticketConfirmVerify"_s;
    const QString scaleAdd = u"api/application/v1/barcodeScale/addDevice"_s;
    const QString scaleLabel = u"api/application/v1/barcodeScale/uploadLabel"_s;
    const QString cardLookUp = u"api/application/v1/icCard/card/get"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());

    // ---- Prepaid cards: a tea at the checkout, the card's number first
    // typed as blanks (the dialog sends what is not empty; the store wants a
    // number), then as a number no card has, then the card's own.
    const QSet<qint64> ordersBefore = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
    terminal().tapText(u"预付卡支付"_s);
    IcCardPayDialog* card = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (card = terminal().findShown<IcCardPayDialog>()) != nullptr; },
                                     u"the prepaid card dialog"_s)) << shown().toStdString();
    terminal().type(card->input(), u"   "_s);
    terminal().tap(card->searchButton(), u"the card search"_s);
    ASSERT_TRUE(toastSays(u"请输入卡号"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"blank_card_number_told"_s);
    terminal().expectNotLoading(u"after the refused card search"_s);
    ASSERT_EQ(terminal().findShown<IcCardPayDialog>(), card) << shown().toStdString();
    EXPECT_EQ(card->input()->text(), u"   "_s);
    EXPECT_FALSE(card->hasCard());
    EXPECT_FALSE(CashierTerminal::shownAndReachable(card->footer()->confirmButton())) << "a pay button without a card";
    ASSERT_EQ(store().sent(cardLookUp).size(), 1);
    EXPECT_EQ(demo::DemoStore::body(store().sent(cardLookUp).first())[u"cardNo"].toString(), u"   "_s);

    // A number no card has: the dialog says so and offers no pay.
    erase(card->input()->field(), 3);
    terminal().type(card->input(), u"FFFF0000"_s);
    terminal().tap(card->searchButton(), u"the card search"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return card->notFoundText() == u"当前卡号不存在，请重新搜索"_s; },
                                     u"the card not found"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the unknown card"_s);
    EXPECT_EQ(card->input()->text(), u"FFFF0000"_s);
    EXPECT_FALSE(card->hasCard());
    EXPECT_FALSE(CashierTerminal::shownAndReachable(card->footer()->confirmButton()));
    EXPECT_EQ(store().sent(cardLookUp).size(), 2);

    // The card's own number: found, it pays the 12.00 once.
    erase(card->input()->field(), 8);
    terminal().type(card->input(), u"3F2A1B0C"_s);
    terminal().tap(card->searchButton(), u"the card search"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return card->hasCard() && CashierTerminal::shownAndReachable(card->footer()->confirmButton()); },
                                     u"the card found"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"after the card search"_s);
    EXPECT_EQ(store().sent(cardLookUp).size(), 3);
    terminal().tap(card->footer()->confirmButton(), u"the card's Pay"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"after the card sale"_s);
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), ordersBefore)) != nullptr; }, u"the order"_s));
    EXPECT_DOUBLE_EQ((*order)[u"iccardPrice"].toReal(), 12.0);
    EXPECT_TRUE((*order)[u"isPaid"].toBool());
    EXPECT_EQ(orderIds(store()).size(), ordersBefore.size() + 1);
    EXPECT_DOUBLE_EQ(store().demo().icCardOf(1)[u"denom"].toReal(), 488.0);

    // ---- On-account: a holder named with blanks only. The editor lets a
    // name of spaces through; the store wants a name and refuses it.
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), u"/on_account"_s));
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* list = terminal().findShown<OnAccountPersonList>();
        return list && !list->rows().isEmpty();
    }, u"the holders listed"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the holders"_s);
    terminal().tapText(u"添加挂账人"_s);
    ASSERT_TRUE(terminal().waitText(u"请输入姓名"_s)) << shown().toStdString();
    auto* holder = terminal().findShown<PersonEditorDialog>();
    ASSERT_NE(holder, nullptr);
    terminal().type(holder->nameInput()->field(), u"   "_s);
    terminal().type(holder->mobileInput()->field(), u"13900002222"_s);
    terminal().type(holder->amountInput()->field(), u"300"_s);
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(toastSays(u"请填写挂账人"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"blank_holder_told"_s);
    terminal().expectNotLoading(u"after the refused holder"_s);
    ASSERT_EQ(terminal().findShown<PersonEditorDialog>(), holder) << shown().toStdString();
    EXPECT_EQ(holder->nameInput()->text(), u"   "_s);
    EXPECT_EQ(holder->mobileInput()->text(), u"13900002222"_s);
    EXPECT_EQ(holder->request().amount, 300.0);
    ASSERT_EQ(store().sent(personCreate).size(), 1);
    EXPECT_EQ(demo::DemoStore::body(store().sent(personCreate).first())[u"name"].toString(), u"   "_s);
    EXPECT_EQ(holderNamed(u"   "_s), nullptr);
    const auto holdersBefore = store().demo().area(u"onAccount")[u"persons"].toArray().size();

    // Named, the same editor saves the holder once.
    erase(holder->nameInput()->field(), 3);
    terminal().type(holder->nameInput()->field(), u"Li Na"_s);
    ASSERT_EQ(holder->nameInput()->text(), u"Li Na"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PersonEditorDialog>() == nullptr; },
                                     u"the editor closed"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(personCreate).size(), 2);
    const Json created = demo::DemoStore::body(store().sent(personCreate).last());
    EXPECT_EQ(created[u"name"].toString(), u"Li Na"_s);
    EXPECT_EQ(created[u"mobile"].toString(), u"13900002222"_s);
    EXPECT_EQ(created[u"amount"].toReal(), 300.0);
    EXPECT_EQ(store().demo().area(u"onAccount")[u"persons"].toArray().size(), holdersBefore + 1);
    const Json* added = holderNamed(u"Li Na"_s);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ((*added)[u"amount"].toReal(), 300.0);
    terminal().expectNotLoading(u"after the holder saved"_s);

    // ---- Activity tickets: a number the store never issued, typed in the
    // field and looked up by Confirm Redeem.
    terminal().tapText(u"活动核销"_s);
    VerifyLs* tickets = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (tickets = terminal().findShown<VerifyLs>()) && tickets->scan(); },
                                     u"the ticket page"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the ticket page"_s);
    VerifyScan* scan = tickets->scan();
    touch(scan->input());
    terminal().type(scan->input(), u"YY20261219999"_s);
    terminal().tap(scan->confirmButton(), u"Confirm Redeem"_s);
    ASSERT_TRUE(toastSays(u"票号不存在"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"unknown_ticket_told"_s);
    terminal().expectNotLoading(u"after the refused ticket"_s);
    ASSERT_EQ(tickets->scan(), scan) << "the scan view was left for a ticket the store does not know";
    EXPECT_EQ(tickets->ticket(), nullptr);
    EXPECT_EQ(scan->field()->text(), u"YY20261219999"_s);
    ASSERT_EQ(store().sent(ticketDetail).size(), 1);
    EXPECT_EQ(store().sent(ticketDetail).first().queryValue(u"ticketNumber"), u"YY20261219999"_s);
    EXPECT_TRUE(store().sent(ticketConfirm).isEmpty());

    // The number put right: the ticket opens and one use is redeemed.
    erase(scan->input(), 3);
    terminal().type(scan->input(), u"001"_s);
    ASSERT_EQ(scan->field()->text(), u"YY20261219001"_s);
    terminal().tap(scan->confirmButton(), u"Confirm Redeem"_s);
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：5/5次"_s)) << shown().toStdString();
    VerifyDetail* detail = tickets->ticket();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(store().sent(ticketDetail).last().queryValue(u"ticketNumber"), u"YY20261219001"_s);
    terminal().tap(detail->confirmButton(), u"Confirm Redeem of one use"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return tickets->scan() != nullptr; }, u"back to the scan view"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(ticketConfirm).size(), 1);
    EXPECT_EQ(store().sent(ticketConfirm).first().body.toStdString(), R"({"id":501,"varifyNum":1})");
    const Json* ticket = ticketNumbered(u"YY20261219001"_s);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ((*ticket)[u"surplusVerifyNum"].toInt(), 4);
    EXPECT_EQ(store().demo().area(u"depositBills")[u"ticketRecords"].toArray().size(), 1);
    terminal().expectNotLoading(u"after the redemption"_s);

    // ---- Barcode scales: a new scale at an address whose last number is
    // beyond 255. The editor refuses it and sends nothing.
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    terminal().tapText(u"硬件设备"_s);
    ASSERT_TRUE(terminal().waitText(u"条码秤"_s)) << shown().toStdString();
    terminal().tapText(u"条码秤"_s);
    ASSERT_TRUE(terminal().waitText(u"前台条码秤"_s)) << shown().toStdString();
    auto* scales = terminal().findShown<BarcodeScaleManage>();
    ASSERT_NE(scales, nullptr);
    terminal().expectNotLoading(u"on the scales"_s);
    const auto scalesBefore = store().demo().area(u"settings")[u"scales"].toArray().size();
    const qsizetype cardsBefore = scales->cards().size();
    terminal().tap(scales->addButton(), u"Add Scale"_s);
    auto* editor = waitShownScreen<BarcodeScaleEditor>(terminal(), u"the scale editor"_s);
    ASSERT_TRUE(editor);
    touch(editor->nameInput()->field());
    terminal().type(editor->nameInput()->field(), u"收银台条码秤"_s);
    touch(editor->addressInput()->field());
    terminal().type(editor->addressInput()->field(), u"127.0.0.300"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(toastSays(u"请输入正确ip地址"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"scale_address_out_of_range_told"_s);
    ASSERT_EQ(terminal().findShown<BarcodeScaleEditor>(), editor) << shown().toStdString();
    EXPECT_EQ(editor->nameInput()->text(), u"收银台条码秤"_s);
    EXPECT_EQ(editor->addressInput()->text(), u"127.0.0.300"_s);
    EXPECT_TRUE(store().sent(scaleAdd).isEmpty());

    // The address put right: added once, listed, and its label loaded into it.
    erase(editor->addressInput()->field(), 3);
    terminal().type(editor->addressInput()->field(), u"1"_s);
    ASSERT_EQ(editor->addressInput()->text(), u"127.0.0.1"_s);
    terminal().tapText(u"确定"_s);
    // Gone, not only covered by the loading layer while the add runs.
    const QPointer<BarcodeScaleEditor> closing = editor;
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(scaleAdd).size() == 1 && (!closing || !closing->isVisible()); },
                                     u"the scale added and its editor closed"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(scaleAdd).size(), 1);
    const Json sentScale = demo::DemoStore::body(store().sent(scaleAdd).first());
    EXPECT_EQ(sentScale[u"name"].toString(), u"收银台条码秤"_s);
    EXPECT_EQ(sentScale[u"ipAddress"].toString(), u"127.0.0.1"_s);
    EXPECT_EQ(sentScale[u"deviceType"].toString(), u"大华-TM-30F"_s);
    EXPECT_TRUE(sentScale[u"id"].isNull());
    EXPECT_EQ(store().demo().area(u"settings")[u"scales"].toArray().size(), scalesBefore + 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return scales->cards().size() == cardsBefore + 1; }, u"the new scale's card"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"收银台条码秤"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(scaleLabel).size() == 1 && !sink.lines().isEmpty(); },
                                     u"the label loaded into the new scale"_s));
    terminal().expectSettled(u"on the scales"_s);
}

// The order-calling board and the business data report, on one signed-in
// terminal.
class BadInputOnBoardAndReports : public BadInput {
protected:
    // The board's card of the order `orderId` as drawn (its two buttons'
    // texts), or nothing when the board has none.
    std::optional<QString> callingCard(qint64 orderId) {
        for (QWidget* top : CashierTerminal::windows())
            for (OrderCallingItem* card : top->findChildren<OrderCallingItem*>())
                if (card->isVisible() && card->order().id == orderId) return card->primaryText() + u" / "_s + card->secondaryText();
        return std::nullopt;
    }
    // Every order the store holds, as written.
    QByteArray storedOrders() {
        QByteArray out;
        for (const Json* order : store().demo().allOrders()) out += Json::write(*order) + '\n';
        return out;
    }
    // The scan gun reads `code` into the board's hidden scanner input.
    void scanTicket(const QString& code) {
        KeloCodeScanner* scanner = readingCodeScanner();
        if (!scanner) terminal().failWithScreenshot(u"ticket_scanner_not_reading"_s, u"the board's scanner has no focus"_s);
        ASSERT_NE(scanner, nullptr);
        QTest::keyClicks(scanner, code);
        QTest::keyClick(scanner, Qt::Key_Return);
    }
    // The month the date dialog's calendar shows, as its 1st.
    static QDate shownMonth(const KeloMonthCalendar* calendar) { return QDate(calendar->year(), calendar->month(), 1); }
    // Swipes the calendar's pages, a month a swipe, until it shows the month of `day`.
    void turnTo(KeloMonthCalendar* calendar, QDate day) {
        const QDate target(day.year(), day.month(), 1);
        for (int i = 0; i < 30 && shownMonth(calendar) != target; ++i) {
            const QDate was = shownMonth(calendar);
            // A swipe to the right shows the month before.
            const int dx = was > target ? 70 : -70;
            const QPoint mid = calendar->mapTo(terminal().window(), calendar->rect().center());
            swipeAcross(terminal(), mid - QPoint(dx, 0), mid + QPoint(dx, 0));
            ASSERT_TRUE(terminal().waitUntil([&] { return shownMonth(calendar) != was; }, u"the calendar's next page"_s))
                << calendar->title().toStdString();
        }
        ASSERT_EQ(shownMonth(calendar), target) << calendar->title().toStdString();
    }
    // The report's date field tapped, `start` and `end` tapped in its
    // calendar and the dialog's Confirm.
    void pickRange(FinanceFilter* filter, QDate start, QDate end) {
        terminal().tap(filter->calendar(), u"the date field"_s);
        DatePicker* picker = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (picker = filter->calendar()->picker()) && CashierTerminal::shownAndReachable(picker); },
                                         u"the date dialog"_s))
            << shown().toStdString();
        KeloMonthCalendar* calendar = picker->calendar();
        for (const QDate day : {start, end}) {
            ASSERT_NO_FATAL_FAILURE(turnTo(calendar, day));
            touch(calendar, calendar->dayRect(day).center());
            const bool taken = terminal().waitUntil(
                [&] { return day == start ? calendar->rangeStart() == start && !calendar->rangeEnd().isValid()
                                          : calendar->rangeEnd() == end; },
                u"the day tapped"_s);
            ASSERT_TRUE(taken) << day.toString(Qt::ISODate).toStdString();
        }
        ASSERT_EQ(picker->preview(), (QStringList{start.toString(Qt::ISODate) + u" 00:00"_s, end.toString(Qt::ISODate) + u" 23:59"_s}));
        const QPointer<DatePicker> closing = picker;
        terminal().tap(terminal().findText(u"确定"_s), u"the date dialog's Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !closing || !closing->isVisible(); }, u"the date dialog closed"_s));
    }
    // The business data requests the store received for the days from `start` to `end`.
    qsizetype reportsOf(QDate start, QDate end) {
        qsizetype n = 0;
        for (const auto& r : store().sent(BusinessDataApi::kPath))
            n += Json::write(demo::DemoStore::body(r)[u"date"]) ==
                 Json::write(Json::array({start.toString(Qt::ISODate), end.toString(Qt::ISODate)}));
        return n;
    }
    // The store's answer to the business data request of those days.
    Json storeReport(QDate start, QDate end) {
        fixture::RecordedRequest r;
        r.method = "POST";
        r.path = BusinessDataApi::kPath;
        r.body = Json::write(Json::object({{"date", Json::array({start.toString(Qt::ISODate), end.toString(Qt::ISODate)})},
                                           {"orderChannel", -1},
                                           {"orderType", -1}}));
        const auto reply = store().demo().respond(r);
        EXPECT_TRUE(reply && reply->body[u"code"].toInt() == 0);
        return reply ? reply->body[u"data"] : Json();
    }
    // The figures of the first two cards as shown: order amounts, then revenue.
    QStringList cardFigures(BusinessData* page) {
        QStringList out;
        for (int i = 0; i < 2 && i < page->cards().size(); ++i)
            if (auto* card = qobject_cast<FinanceDataCard*>(page->cards()[i])) out << card->values();
        return out;
    }
};

// On the board, the ticket code of an order the store does not have: the
// store refuses it with its message and nothing of its orders changes; the
// ticket of the order waiting to be accepted, scanned next, accepts it. On
// the business data, a range of 366 whole days is refused by the screen with
// its toast and never asked for; the date field shows the request's day
// again; one of 365 whole days loads the store's figures for those days.
TEST_F(BadInputOnBoardAndReports, an_unknown_order_scanned_and_a_range_over_the_limit_are_refused_then_done) {
    const QString step = u"api/application/v1/mealScreen/incrementOrderStatus"_s;
    constexpr qint64 kWaitingOrder = 70007;  // the mini-program order A007, waiting to be accepted
    constexpr qint64 kUnknownOrder = 99999901;
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(store().demo().findOrder(kUnknownOrder), nullptr);

    // ---- The board, its waiting order offering the start of the making.
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), u"/order/order-calling"_s));
    terminal().expectNotLoading(u"on the board"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return callingCard(kWaitingOrder) == u"开始制作 / "_s; }, u"the waiting order's card"_s))
        << callingCard(kWaitingOrder).value_or(u"(none)"_s).toStdString();
    const QByteArray ordersBefore = storedOrders();

    // A ticket link naming an order the store never had, as the scanner
    // sends it ("https;//"): the store's refusal is told, its orders stay.
    ASSERT_NO_FATAL_FAILURE(scanTicket(u"https;//m.example.com/pages/order/detail?storeId=2001&orderId=%1&from=ticket"_s.arg(kUnknownOrder)));
    ASSERT_TRUE(toastSays(u"订单不存在"_s)) << terminal().toast().toStdString() << " " << shown().toStdString();
    terminal().screenshot(u"unknown_order_scanned_told"_s);
    ASSERT_EQ(store().sent(step).size(), 1);
    EXPECT_EQ(Json::write(demo::DemoStore::body(store().sent(step).first())),
              Json::write(Json::object({{"orderId", kUnknownOrder}})));
    terminal().expectNotLoading(u"after the refused scan"_s);
    EXPECT_EQ(storedOrders(), ordersBefore);
    EXPECT_EQ(callingCard(kWaitingOrder).value_or(QString()), u"开始制作 / "_s);

    // The waiting order's ticket: accepted by the store, its card moves on.
    // The scanner takes one code a second; the toast, up two seconds from
    // the refusal, is gone after that second.
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().contains(u"订单不存在"_s); }, u"the refusal's toast gone"_s));
    ASSERT_NO_FATAL_FAILURE(scanTicket(u"https://m.example.com/pages/order/detail?storeId=2001&orderId=%1"_s.arg(kWaitingOrder)));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(step).size() == 2; }, u"the waiting order's step asked"_s));
    EXPECT_EQ(Json::write(demo::DemoStore::body(store().sent(step).last())),
              Json::write(Json::object({{"orderId", kWaitingOrder}})));
    ASSERT_TRUE(terminal().waitUntil([&] { return callingCard(kWaitingOrder) == u"通知取餐 / "_s; }, u"the accepted order's card"_s))
        << callingCard(kWaitingOrder).value_or(u"(none)"_s).toStdString();
    terminal().expectNotLoading(u"after the accepted scan"_s);
    const Json* accepted = store().demo().findOrder(kWaitingOrder);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ((*accepted)[u"state"].toInt(), 20);
    const Json& log = (*accepted)[u"orderLog"];
    ASSERT_TRUE(log.isArray() && log.size() > 0) << Json::write(*accepted).toStdString();
    EXPECT_TRUE(Json::write(log).contains("接单")) << Json::write(log).toStdString();
    EXPECT_EQ(store().sent(step).size(), 2);
    terminal().screenshot(u"waiting_order_accepted_by_its_ticket"_s);

    // ---- The business data report, from the side menu.
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/finance2"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/finance2"_s)) << terminal().route().toStdString();
    Finance* finance = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (finance = terminal().findShown<Finance>()) && finance->body(); },
                                     u"the finance page's first report"_s));
    BusinessData* page = openBusinessDataTab(terminal(), finance);
    ASSERT_NE(page, nullptr);
    const QDate today = store().demo().now().date();
    ASSERT_EQ(reportsOf(today, today), 1);
    const QString todaysField = page->filter()->calendar()->datesText();
    const QStringList todaysFigures = cardFigures(page);
    ASSERT_EQ(todaysFigures.size(), 6);

    // From the day before yesterday a year back to yesterday: 366 whole days.
    const QDate end = today.addDays(-1);
    const QDate tooEarly = end.addYears(-1).addDays(-1);
    ASSERT_EQ(tooEarly.daysTo(end), 366);
    const qsizetype asked = store().sent(BusinessDataApi::kPath).size();
    ASSERT_NO_FATAL_FAILURE(pickRange(page->filter(), tooEarly, end));
    ASSERT_TRUE(toastSays(u"选择日期范围不能超过366天"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"range_over_the_limit_told"_s);
    terminal().expectNotLoading(u"after the refused range"_s);
    EXPECT_EQ(reportsOf(tooEarly, end), 0);
    EXPECT_EQ(store().sent(BusinessDataApi::kPath).size(), asked);
    EXPECT_EQ(page->report()->request()->state().date.value(0).date(), today);
    EXPECT_EQ(page->filter()->calendar()->datesText(), todaysField) << "the field shows the day the figures are of";
    EXPECT_EQ(page->filter()->quickValue(), 0);
    EXPECT_EQ(cardFigures(page), todaysFigures);

    // A day later to the same end: 365 whole days, asked for and shown.
    const QDate start = tooEarly.addDays(1);
    ASSERT_NO_FATAL_FAILURE(pickRange(page->filter(), start, end));
    ASSERT_TRUE(terminal().waitUntil([&] { return reportsOf(start, end) == 1 && !page->report()->loading(); },
                                     u"the year's report"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the year's report"_s);
    const auto years = store().sent(BusinessDataApi::kPath);
    const Json sent = demo::DemoStore::body(years.last());
    EXPECT_EQ(sent[u"orderChannel"].toInt(), -1);
    EXPECT_EQ(sent[u"orderType"].toInt(), -1);
    const Json report = storeReport(start, end);
    const Json& turnover = report[u"turnover"];
    ASSERT_TRUE(turnover.isObject()) << Json::write(report).toStdString();
    const auto figure = [&](const char16_t* key) { return financeDropZero(turnover[QStringView(key)].toReal()); };
    const QStringList expected{figure(u"sellPrice"), figure(u"discountPrice"), figure(u"payPrice"),
                               figure(u"turnoverPrice"), figure(u"payPrice"), figure(u"refundPrice")};
    ASSERT_TRUE(terminal().waitUntil([&] { return cardFigures(page) == expected; }, u"the year's figures on the cards"_s))
        << cardFigures(page).join(u", "_s).toStdString() << " against " << expected.join(u", "_s).toStdString();
    EXPECT_NE(cardFigures(page), todaysFigures) << "a year sells more than a morning";
    EXPECT_EQ(page->report()->request()->state().date.value(0).date(), start);
    EXPECT_TRUE(page->filter()->calendar()->datesText().contains(start.toString(Qt::ISODate)))
        << page->filter()->calendar()->datesText().toStdString();
    auto* paid = page->cards().size() > 2 ? qobject_cast<FinanceDataCompareCard*>(page->cards()[2]) : nullptr;
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->value(), QString::number(turnover[u"payCount"].toInt()));
    terminal().screenshot(u"year_report_shown"_s);
    terminal().expectSettled(u"on the business data"_s);
}

}  // namespace
}  // namespace kelo::scenario
