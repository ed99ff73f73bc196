// Bookings at a restaurant's terminal in desk mode: from the panel's Reserve
// the week of bookings shows, a new table booking with a deposit is made on
// the booking form (party, day, slot, a free table, contact and phone), its
// deposit paid in cash on the reservation settlement page, and the booking
// listed; then tonight's booking with a pre-order is seated (Seat & Serve):
// the back-end opens its table for the booking and records it seated with
// finish type 1, the menu serves the table with the pre-order in the bag,
// and the panel shows the table in use.
#include "demo_seed.h"
#include "booking_steps.h"
#include "desk_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "store_faults.h"
#include "support/another_terminal.h"
#include "support/lost_answers.h"
#include "support/table_faults.h"

#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "i18n/translations.h"
#include "utils/guards.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pull_refresh.h"

#include <QCoreApplication>
#include <QScroller>
#include <QTimer>

#include <memory>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// V03 is a free private room without bookings; V01 holds tonight's booking with a pre-order.
constexpr qint64 kFreeRoom = 203;
constexpr qint64 kBookedRoom = 201;
constexpr qint64 kTonightsBooking = 1;

const QString kBookings = u"reserve/desk-list"_s;
const QString kBase = u"/api/application/v1/reserveDesk/"_s;

class Reservations : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    template <typename W>
    W* waitShown(const QString& what) { return waitShownOf<W>(terminal(), what); }
    QWidget* named(QWidget* root, const QString& name) { return waitNamedIn(terminal(), root, name); }
    // Tonight's online-paid booking seated, billed, its deposit taken off the
    // bill and the refund's answer lost (below).
    void refundTheOnlineDepositLost(bool anotherTerminalRefunds);
    // From the panel's Reserve: Lin's booking of six tonight at 18:30 in V03
    // with a deposit of 50, made, and its settlement page loaded.
    void bookingOfFiftyToItsSettlement() {
        terminal().tap(named(terminal().window(), u"deskReserveEntry"_s), u"the panel's Reserve"_s);
        ASSERT_TRUE(terminal().waitRoute(kBookings)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the bookings page"_s);
        terminal().tapText(u"新增预订"_s);
        ReserveDeskAdd* form = waitShown<ReserveDeskAdd>(u"the booking form"_s);
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(fillBookingForm(terminal(), form, u"6"_s, u"18:30"_s, kFreeRoom, u"Lin"_s));
        terminal().tap(named(form, u"reserveSexMs"_s), u"Ms."_s);
        terminal().type(named(form, u"reservePhoneInput"_s), u"13812345678"_s);
        terminal().type(named(form, u"reserveDepositInput"_s), u"50"_s);
        ASSERT_TRUE(terminal().waitText(u"确定（￥50）"_s)) << shown().toStdString();
        terminal().tap(form->confirmButton(), u"the form's Confirm"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement-reserve-order"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the deposit's settlement"_s);
    }
};

TEST_F(Reservations, a_deposit_booking_is_made_and_paid_and_a_pre_ordered_booking_is_seated) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(u"/desk/panel"_s)) << terminal().route().toStdString();

    // The panel's Reserve opens the week of bookings; today's come first.
    QWidget* reserve = named(terminal().window(), u"deskReserveEntry"_s);
    ASSERT_NE(reserve, nullptr);
    terminal().tap(reserve, u"the panel's Reserve"_s);
    ASSERT_TRUE(terminal().waitRoute(kBookings)) << terminal().route().toStdString();
    ReserveDeskLs* page = waitShown<ReserveDeskLs>(u"the bookings page"_s);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(terminal().waitText(u"王先生  13800138000"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the bookings page"_s);
    terminal().screenshot(u"bookings"_s);

    // A finger pulling the list down loads today's bookings again.
    const QString listPath = kBase + u"reserve-desk-order-list"_s;
    ASSERT_TRUE(terminal().waitUntil([&] { return !page->scope()->read(reserveDeskDetailRpProvider)->loading(); },
                                     u"the first booking shown"_s));
    const qsizetype listed = store().sent(listPath).size();
    QWidget* rows = page->list()->viewport();
    const QPoint top = rows->mapTo(terminal().window(), QPoint(rows->width() / 2, 20));
    swipeAcross(terminal(), top, top + QPoint(0, 280));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(listPath).size() == listed + 1; },
                                     u"the list loaded again by the pull"_s));
    EXPECT_EQ(bodyOf(store().sent(listPath).last())[u"page"].toInt(), 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->refresher()->state() == KeloPullRefresh::State::idle; },
                                     u"the pull's indicator gone"_s));
    ASSERT_TRUE(terminal().waitText(u"王先生  13800138000"_s)) << shown().toStdString();

    // New Booking: six guests tonight at 18:30 in V03, with a deposit of 50.
    terminal().tapText(u"新增预订"_s);
    ReserveDeskAdd* form = waitShown<ReserveDeskAdd>(u"the booking form"_s);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(fillBookingForm(terminal(), form, u"6"_s, u"18:30"_s, kFreeRoom, u"Lin"_s));
    terminal().tap(named(form, u"reserveSexMs"_s), u"Ms."_s);
    // A phone number cut short: the form says why before anything is
    // sent, and stays with all that was typed.
    terminal().type(named(form, u"reservePhoneInput"_s), u"1381234"_s);
    terminal().type(named(form, u"reserveDepositInput"_s), u"50"_s);
    ASSERT_TRUE(terminal().waitText(u"确定（￥50）"_s)) << shown().toStdString();
    const qsizetype bookingsBefore = store().demo().area(u"reservations"_s)[u"bookings"].size();
    terminal().tap(form->confirmButton(), u"the form's Confirm with a short phone"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"请填写正确的联系人电话"_s); }, u"the short phone told"_s))
        << terminal().toast().toStdString();
    terminal().screenshot(u"booking_short_phone_told"_s);
    terminal().expectNotLoading(u"after the refused booking"_s);
    ASSERT_EQ(terminal().findShown<ReserveDeskAdd>(), form) << shown().toStdString();
    EXPECT_EQ(form->booking()->state().mobile, u"1381234"_s);
    EXPECT_EQ(form->booking()->state().seats, 6);
    EXPECT_EQ(form->booking()->state().time.value_or(QString()), u"18:30"_s);
    EXPECT_TRUE(store().sent(QString(kBase + u"reserve-desk-order-create"_s)).isEmpty());
    EXPECT_EQ(store().demo().area(u"reservations"_s)[u"bookings"].size(), bookingsBefore);
    // Put right: the rest of the number, and the booking goes through.
    terminal().type(named(form, u"reservePhoneInput"_s), u"5678"_s);
    terminal().screenshot(u"booking_form"_s);
    terminal().tap(form->confirmButton(), u"the form's Confirm"_s);

    // The booking is made, then its deposit is paid in cash.
    ASSERT_TRUE(terminal().waitRoute(u"/settlement-reserve-order"_s)) << shown().toStdString();
    const auto created = store().sent(QString(kBase + u"reserve-desk-order-create"_s));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(store().demo().area(u"reservations"_s)[u"bookings"].size(), bookingsBefore + 1);
    const Json booking = bodyOf(created.last());
    EXPECT_EQ(booking[u"deskId"].toInt(), kFreeRoom);
    EXPECT_EQ(booking[u"seats"].toInt(), 6);
    EXPECT_EQ(booking[u"sex"].toInt(), 2);
    EXPECT_DOUBLE_EQ(booking[u"deposit"].toReal(), 50.0);
    EXPECT_TRUE(booking[u"reserveTime"].toString().endsWith(u" 18:30:00")) << Json::write(booking).toStdString();
    EXPECT_EQ(booking.find(u"time"), nullptr);
    terminal().expectNotLoading(u"on the deposit's settlement"_s);
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"结算"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);  // the deposit as proposed
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/reserveDesk/order-pay"_s).isEmpty(); },
                                     u"the deposit paid"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitRoute(kBookings)) << shown().toStdString();
    terminal().expectNotLoading(u"back on the bookings"_s);
    ASSERT_TRUE(terminal().waitText(u"Lin女士  13812345678"_s)) << shown().toStdString();
    // The deposit taken comes with its receipt.
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"订金小票"_s);
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_TRUE(receipt.contains(u"订金: 50.00"_s)) << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(receipt.contains(u"联系人: Lin女士"_s)) << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(receipt.contains(u"联系电话: 13812345678"_s)) << receipt.join(u'\n').toStdString();

    // Tonight's booking of V01, with its pre-order: Seat & Serve.
    QWidget* card = nullptr;
    // The list is made anew as the new booking comes in: the card tapped is
    // the one shown now, not one of a list being replaced.
    ASSERT_TRUE(terminal().waitUntil([&] {
        card = page->cardOf(kTonightsBooking);
        return card && CashierTerminal::shownAndReachable(card);
    }, u"tonight's booking"_s));
    terminal().tap(card, u"tonight's booking"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return page->scope()->read(reserveDeskDetailRpProvider)->orderId == kTonightsBooking &&
                     page->operatorBar()->findChild<KeloButton*>(u"reserveSeat"_s); },
        u"the booking shown"_s));
    ASSERT_TRUE(terminal().waitText(u"珍珠奶茶"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"0.5 斤"_s)) << shown().toStdString();
    terminal().screenshot(u"booking_with_pre_order"_s);
    terminal().tap(page->operatorBar()->findChild<KeloButton*>(u"reserveSeat"_s), u"Seat & Serve"_s);
    ASSERT_TRUE(terminal().waitText(u"确认要开台吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the menu serving V01"_s);
    const auto opens = store().sent(u"api/store/v1/assistant/desk/order-open"_s);
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(bodyOf(opens.last())[u"deskId"].toInt(), kBookedRoom);
    EXPECT_EQ(bodyOf(opens.last())[u"reserveDeskOrderId"].toInt(), kTonightsBooking);
    EXPECT_EQ(bodyOf(opens.last())[u"diningNum"].toInt(), 6);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString(kBase + u"reserve-desk-order-finish"_s)).isEmpty(); },
                                     u"the booking seated"_s));
    const Json finish = bodyOf(store().sent(QString(kBase + u"reserve-desk-order-finish"_s)).last());
    EXPECT_EQ(finish[u"orderId"].toInt(), kTonightsBooking);
    EXPECT_EQ(finish[u"finishType"].toInt(), 1);
    // The pre-order is in the bag of the served table.
    const bool inBag = terminal().waitUntil(
        [&] {
            const QString lines = terminal().bagLines().join(u'\n');
            return lines.contains(u"珍珠奶茶"_s) && lines.contains(u"每日坚果"_s);
        },
        u"the pre-order in the bag"_s);
    if (!inBag) terminal().failWithScreenshot(u"no_pre_order"_s, u"the bag lacks the pre-order: "_s + terminal().bagLines().join(u", "));
    EXPECT_TRUE(inBag);
    // The pre-order's nuts keep the booking's unit: half a jin, as the
    // booking showed them ("0.5 斤"), not half a kilo.
    const bool inJin = terminal().waitUntil(
        [&] {
            for (const QString& line : terminal().bagLines())
                if (line.startsWith(u"每日坚果"_s)) return line.endsWith(u"x 0.5斤"_s);
            return false;
        },
        u"the nuts in jin"_s);
    EXPECT_TRUE(inJin) << terminal().bagLines().join(u", ").toStdString();
    // The bag shows the pre-order's own prices: ¥68 of goods and the
    // table's ¥5 service fee due, nothing saved, the half jin of nuts at ¥44.
    ASSERT_TRUE(terminal().waitText(u"总额：￥73"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"共减免：￥0"_s)) << shown().toStdString();
    CheckStandNotifier* sale = terminal().scope()->peek(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    EXPECT_DOUBLE_EQ(sale->bagTotals.totalPrice, 73);
    EXPECT_DOUBLE_EQ(sale->bagTotals.preferentialAmount, 0);
    for (const GoodsCartStruct& line : sale->shoppingBagList)
        if (line.goodsName == u"每日坚果"_s) {
            EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(line, u"checkstand"_s), 44);
        }
    terminal().screenshot(u"menu_with_the_pre_order"_s);
}

// A booking's deposit paid in cash whose answer is lost after the store
// took it: the booking's pay state read back shows it paid, which another
// terminal's payment would show the same, so nothing reads as paid here:
// the cashier is told the outcome is not known with the store's paid
// deposit and the page stays. Settle tapped again reads first and sends
// nothing; the deposit is taken and its receipt printed once, and the
// cashier leaves for the bookings.
KELO_LOSES_ANSWERS(Reservations, a_deposit_whose_pay_answer_is_lost_is_read_back_and_taken_once,
                   {"POST", u"api/store/v1/assistant/reserveDesk/order-pay"});
// A booking with a deposit but no contact: the form says the contact is
// missing in the form's words, sends nothing and keeps what was typed.
TEST_F(Reservations, a_deposit_booking_without_its_contact_is_refused_with_the_forms_words) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    QWidget* reserve = named(terminal().window(), u"deskReserveEntry"_s);
    ASSERT_NE(reserve, nullptr);
    terminal().tap(reserve, u"the panel's Reserve"_s);
    ASSERT_TRUE(terminal().waitRoute(kBookings)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the bookings page"_s);
    terminal().tapText(u"新增预订"_s);
    ReserveDeskAdd* form = waitShown<ReserveDeskAdd>(u"the booking form"_s);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(fillBookingForm(terminal(), form, u"6"_s, u"18:30"_s, kFreeRoom, QString()));
    terminal().type(named(form, u"reservePhoneInput"_s), u"13812345678"_s);
    terminal().type(named(form, u"reserveDepositInput"_s), u"50"_s);
    ASSERT_TRUE(terminal().waitText(u"确定（￥50）"_s)) << shown().toStdString();
    terminal().tap(form->confirmButton(), u"the form's Confirm without a contact"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请填写联系人"_s; }, u"the missing contact told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused booking"_s);
    ASSERT_EQ(terminal().findShown<ReserveDeskAdd>(), form) << shown().toStdString();
    EXPECT_EQ(form->booking()->state().mobile, u"13812345678"_s);
    EXPECT_EQ(form->booking()->state().seats, 6);
    EXPECT_TRUE(store().sent(QString(kBase + u"reserve-desk-order-create"_s)).isEmpty());
}

TEST_F(Reservations, a_deposit_whose_pay_answer_is_lost_is_read_back_and_taken_once) {
    const QString payPath = u"api/store/v1/assistant/reserveDesk/order-pay"_s;
    const QString checkPath = u"api/store/v1/assistant/reserveDesk/check-order-pay"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(u"/desk/panel"_s)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(bookingOfFiftyToItsSettlement());
    const auto receipts = [&] {
        qsizetype n = 0;
        for (const QString& job : store().printed()) n += job.contains(u"订金小票"_s) ? 1 : 0;
        return n;
    };
    const qsizetype printed = receipts();
    const QString told = t().settlement.runtime.reservePaidUnproven;
    QStringList toasts;
    const auto toldUnknown = [&](const QString& what) {
        const bool came = terminal().waitUntil([&] {
            if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
            return terminal().route() != u"/settlement-reserve-order"_s || terminal().findText(told) != nullptr;
        }, what);
        ASSERT_TRUE(came) << what.toStdString() << ": " << shown().toStdString();
        ASSERT_EQ(terminal().route(), u"/settlement-reserve-order"_s) << "closed up as paid; toasts: "
                                                                    << toasts.join(u" | "_s).toStdString();
        EXPECT_NE(terminal().findText(t().settlement.runtime.outcomeUnknownTitle), nullptr) << shown().toStdString();
    };

    injectFault(store(), "POST", payPath, StoreFault::truncated, {.storeActs = true});
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"结算"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_NO_FATAL_FAILURE(toldUnknown(u"the lost deposit told"_s));
    terminal().screenshot(u"booking_deposit_paid_unproven"_s);
    terminal().closeDialog(told, u"确定"_s);
    terminal().expectNotLoading(u"after the told deposit"_s);

    // Cash settled again: the pay status is read first; read paid, it is told
    // again and nothing is sent.
    const qsizetype checks = store().sent(checkPath).size();
    terminal().tapText(u"现金支付"_s);
    CashPayDialog* cash = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (cash = terminal().findShown<CashPayDialog>()) != nullptr; },
                                     u"the cash dialog again"_s));
    clickLockRelease();  // the one tap lock: a cashier's second tap comes later than this one
    terminal().tap(cash->confirmButton(), u"the cash dialog's Settle"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(checkPath).size() > checks; }, u"the pay status read"_s));
    ASSERT_NO_FATAL_FAILURE(toldUnknown(u"told again"_s));
    terminal().closeDialog(told, u"确定"_s);
    terminal().expectNotLoading(u"after the second tell"_s);
    EXPECT_FALSE(toasts.contains(t().settlement.runtime.reserveSuccess)) << toasts.join(u" | "_s).toStdString();
    EXPECT_EQ(store().sent(payPath).size(), 1) << "the deposit was paid again";
    const Json& bookings = store().demo().area(u"reservations"_s)[u"bookings"];
    qsizetype paid = 0;
    for (const Json& b : bookings.toArray())
        paid += b[u"deskId"].toInt() == kFreeRoom && b[u"depositPaid"].toBool() ? 1 : 0;
    EXPECT_EQ(paid, 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts() > printed; }, u"the deposit's receipt"_s));
    EXPECT_EQ(receipts(), printed + 1);

    // Back leads to the booking form the settlement came from, and its back
    // arrow to the bookings.
    terminal().tap(named(terminal().window(), u"reserveBack"_s), u"the settlement's Back"_s);
    ReserveDeskAdd* form = waitShown<ReserveDeskAdd>(u"the booking form again"_s);
    ASSERT_NE(form, nullptr);
    auto* header = form->findChild<KeloDrawerHeader*>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the booking form's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(kBookings)) << shown().toStdString();
    terminal().expectSettled(u"back on the bookings"_s);
    EXPECT_EQ(receipts(), printed + 1);
    EXPECT_EQ(store().sent(payPath).size(), 1);
}

// Tonight's booking of T01, booked and paid (60) by the guest in the mini
// program: its deposit has no deposit order. Seated, a tea sent, the deposit
// taken off the table's bill goes back through the booking, and the refund's
// answer is lost: after the store gave it back, or before the store got it
// while another terminal gave it back meanwhile. Either way the cashier is
// told the outcome is unknown with what the store shows (given back, maybe by
// another terminal), not that the refund failed nor that it was done here;
// the bill is confirmed again without the deposit, and the deposit went back
// once.
constexpr qint64 kOnlineBooking = 7;
KELO_LOSES_ANSWERS(Reservations, an_online_deposit_taken_off_the_bill_with_its_refund_answer_lost_is_told_and_given_back_once,
                   {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-refund"});
TEST_F(Reservations, an_online_deposit_taken_off_the_bill_with_its_refund_answer_lost_is_told_and_given_back_once) {
    refundTheOnlineDepositLost(false);
}
TEST_F(Reservations, an_online_deposit_given_back_by_another_terminal_while_this_refund_is_lost_is_told_and_given_back_once) {
    refundTheOnlineDepositLost(true);
}

void Reservations::refundTheOnlineDepositLost(bool anotherTerminalRefunds) {
    const QString refundPath = u"api/application/v1/reserveDesk/reserve-desk-order-refund"_s;
    const QString billRefund = u"api/store/v1/deposit/refund"_s;
    const auto booking = [&] {
        for (const Json& b : store().demo().area(u"reservations"_s)[u"bookings"].toArray())
            if (b[u"id"].toInt() == kOnlineBooking) return b;
        return Json();
    };
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    ASSERT_TRUE(booking()[u"depositPaid"].toBool());
    ASSERT_FALSE(booking()[u"isRefund"].toBool());

    // Reserve, the online booking, Seat & Serve; a tea sent to the kitchen.
    terminal().tap(named(terminal().window(), u"deskReserveEntry"_s), u"the panel's Reserve"_s);
    ASSERT_TRUE(terminal().waitRoute(kBookings)) << terminal().route().toStdString();
    ReserveDeskLs* page = waitShown<ReserveDeskLs>(u"the bookings page"_s);
    ASSERT_NE(page, nullptr);
    QWidget* card = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        card = page->cardOf(kOnlineBooking);
        return card && !page->scope()->read(reserveDeskDetailRpProvider)->loading();
    }, u"the online booking listed"_s)) << shown().toStdString();
    // Tonight's last booking lies below the first cards: a finger drags the list up to it.
    for (int drag = 0; drag < 6 && !CashierTerminal::shownAndReachable(card); ++drag) {
        QWidget* rows = page->list()->viewport();
        const QPoint low = rows->mapTo(terminal().window(), QPoint(rows->width() / 2, rows->height() - 30));
        swipeAcross(terminal(), low, low - QPoint(0, 240));
        test::waitFor([&] { return CashierTerminal::shownAndReachable(card); }, std::chrono::seconds(2));
    }
    // A tap on a list still gliding only stops it: the finger taps the card once the list is still.
    QScroller* glide = QScroller::scroller(page->list()->viewport());
    ASSERT_TRUE(terminal().waitUntil([&] {
        return glide->state() == QScroller::Inactive && CashierTerminal::shownAndReachable(card);
    }, u"the online booking, the list still"_s)) << shown().toStdString();
    terminal().tap(card, u"the online booking"_s);
    KeloButton* seat = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        seat = page->scope()->read(reserveDeskDetailRpProvider)->orderId == kOnlineBooking
                   ? page->operatorBar()->findChild<KeloButton*>(u"reserveSeat"_s)
                   : nullptr;
        return seat && CashierTerminal::shownAndReachable(seat);
    }, u"the booking shown with Seat & Serve"_s)) << shown().toStdString();
    terminal().tap(seat, u"Seat & Serve"_s);
    ASSERT_TRUE(terminal().waitText(u"确认要开台吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << shown().toStdString();
    terminal().expectNotLoading(u"on the menu serving T01"_s);
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().join(u'\n').contains(u"珍珠奶茶"_s); },
                                     u"the tea in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(billAndCheckoutTheTable(terminal()));

    // The bill's deposit row, its close icon: the booking's refund question.
    const auto depositRow = [&]() -> SettlementInfoItem* {
        for (QWidget* top : CashierTerminal::windows())
            for (SettlementInfoItem* row : top->findChildren<SettlementInfoItem*>())
                if (row->title() == u"订金" && row->closeArea() && CashierTerminal::shownAndReachable(row->closeArea()))
                    return row;
        return nullptr;
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return depositRow() != nullptr; }, u"the deposit on the bill"_s)) << shown().toStdString();
    EXPECT_TRUE(depositRow()->valueText().contains(u"60"_s)) << depositRow()->valueText().toStdString();
    terminal().tap(depositRow()->closeArea(), u"the deposit's close icon"_s);
    ASSERT_TRUE(terminal().waitText(u"确定退回订金吗？"_s)) << shown().toStdString();
    const Json refund = Json::object({{u"orderId"_s, kOnlineBooking}});
    if (anotherTerminalRefunds) {
        // The request lost on its way to the store; the other terminal's
        // refund goes meanwhile, and this one's failure comes after it.
        auto otherDone = std::make_shared<bool>(false);
        store().backend().addRule({.method = "POST",
                                   .path = refundPath,
                                   .holdWhile = [otherDone] { return !*otherDone; },
                                   .times = 1,
                                   .respond = [this, refundPath, refund, otherDone](const fixture::RecordedRequest&) {
                                       QTimer::singleShot(0, qApp, [this, refundPath, refund, otherDone] {
                                           const Json answer = fromAnotherTerminal(store(), "POST", refundPath, refund,
                                                                                   kAnotherTerminalDevice);
                                           EXPECT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
                                           *otherDone = true;
                                       });
                                       return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
                                   }});
    } else {
        injectFault(store(), "POST", refundPath, StoreFault::dropped, {.storeActs = true});
    }
    // The seating's word gone first: what is told from here on is the refund's.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the last word gone"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sentFromHere(store(), refundPath) == 1; }, u"the refund sent"_s));
    EXPECT_EQ(bodyOf(store().sent(refundPath).first()), refund);

    // Told unknown with what the store shows, not failed.
    QString told;
    const QStringList toasts = toastsUntil(terminal(), [&] {
        for (const QString& text : terminal().shownTexts())
            if (text.startsWith(u"未能确认本次退订金是否已完成。门店显示该预订的订金已退回"_s)) told = text;
        return !told.isEmpty();
    }, u"the refund's outcome told"_s);
    EXPECT_TRUE(told.contains(u"60"_s)) << told.toStdString();
    EXPECT_FALSE(toasts.contains(u"订金退款失败"_s)) << toasts.join(u" | ").toStdString();
    EXPECT_FALSE(toasts.contains(t().reserve.feedback.operationSuccess)) << "told as done here";
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(toldThenClosed(terminal(), told, u"the refund's outcome"_s));

    // The bill confirmed again takes nothing off for the deposit; the store
    // gave it back once, through the booking.
    EXPECT_TRUE(terminal().waitUntil([&] { return depositRow() == nullptr; }, u"the deposit off the bill"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the bill"_s);
    EXPECT_TRUE(booking()[u"isRefund"].toBool()) << Json::write(booking()).toStdString();
    EXPECT_DOUBLE_EQ(booking()[u"refundPrice"].toReal(), 60);
    EXPECT_EQ(sentFromHere(store(), refundPath), 1) << "the refund went twice";
    EXPECT_EQ(store().sent(refundPath).size(), anotherTerminalRefunds ? 2 : 1);
    EXPECT_TRUE(store().sent(billRefund).isEmpty()) << "refunded as a deposit order it does not have";
    EXPECT_FALSE(tableAtTheStore(store(), 301)[u"order"][u"depositInfo"][u"has"].toBool()) << "the table still holds it";
    terminal().expectSettled(u"on the bill"_s);
}

// A booking's deposit paid in cash here, its answer lost before the store
// heard it, while the other terminal takes the same booking's deposit in
// the window: the booking reads paid, and nothing tells whose payment that
// was. It is no proof of this one: nothing reads as paid here, the cashier
// is told the outcome is not known, and the page stays.
TEST_F(Reservations, a_deposit_lost_while_another_terminal_takes_the_same_bookings_deposit_is_not_read_as_paid_here) {
    const QString payPath = u"api/store/v1/assistant/reserveDesk/order-pay"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    ASSERT_NO_FATAL_FAILURE(bookingOfFiftyToItsSettlement());

    // Lost before the store: the answer's way is long enough for the other terminal's payment.
    injectFault(store(), "POST", payPath, StoreFault::dropped, {.delay = std::chrono::milliseconds(2000)});
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"结算"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(payPath).size() == 1; }, u"the deposit sent"_s));
    const Json ours = bodyOf(store().sent(payPath).first());
    const Json theirs = fromAnotherTerminal(
        store(), "POST", payPath,
        Json::object({{u"orderId"_s, ours[u"orderId"].toInt()}, {u"payMethod"_s, 0}, {u"payType"_s, 4}}),
        kAnotherTerminalDevice);
    ASSERT_EQ(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();

    const QString unknown = t().settlement.runtime.outcomeUnknownTitle;
    QStringList toasts;
    terminal().waitUntil([&] {
        if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
        return terminal().route() == kBookings || terminal().findText(unknown) != nullptr;
    }, u"the lost deposit settled or told"_s);
    EXPECT_NE(terminal().route(), kBookings) << "closed as paid by the other terminal's deposit; toasts: "
                                             << toasts.join(u" | "_s).toStdString();
    ASSERT_NE(terminal().findText(unknown), nullptr) << "the outcome told unknown: " << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(t().settlement.runtime.reservePaidUnproven)) << shown().toStdString();
    EXPECT_FALSE(toasts.contains(t().settlement.runtime.reserveSuccess)) << toasts.join(u" | "_s).toStdString();
    terminal().closeDialog(t().settlement.runtime.reservePaidUnproven, u"确定"_s);
    terminal().expectNotLoading(u"after the told deposit"_s);
    EXPECT_EQ(terminal().route(), u"/settlement-reserve-order"_s);
    EXPECT_EQ(store().sent(payPath).size(), 2) << "this one's, and the other terminal's";
}

}  // namespace
}  // namespace kelo::scenario
