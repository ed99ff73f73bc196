// The operations of a booking at a restaurant's terminal in desk mode, on
// the panel's Reserve: tonight's booking of A02 edited to three guests on
// the booking form (the store keeps the same booking), the overdue booking
// without a table checked in, and a cancel the store refuses because another
// terminal seated that booking meanwhile (the cashier reads why and the page
// goes on), then tonight's deposit booking of V01 cancelled, its deposit
// given back. Each step is checked on screen and at the store.
#include "demo_seed.h"
#include "desk_steps.h"
#include "sale_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "i18n/translations.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/reserve/state/reserve_form_state.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/clock.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"

#include <QLabel>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kDepositBooking = 1;  // tonight 18:30 in V01, 100 paid
constexpr qint64 kNoonBooking = 2;     // today 12:00, no table: overdue once noon has passed
constexpr qint64 kA02Booking = 3;      // tonight 19:00 in A02, two guests

const QString kBookingsRoute = u"reserve/desk-list"_s;
const QString kBookingBase = u"api/application/v1/reserveDesk/"_s;

class BookingOperations : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    template <typename W>
    W* waitShown(const QString& what) { return waitShownOf<W>(terminal(), what); }
    QWidget* named(QWidget* root, const QString& name) { return waitNamedIn(terminal(), root, name); }
    // The booking as the store holds it (its detail as the back-end answers it).
    Json bookingAtStore(qint64 id) {
        fixture::RecordedRequest r;
        r.method = "GET";
        r.path = kBookingBase + u"reserve-desk-order-detail"_s;
        r.query = u"id="_s + QString::number(id);
        auto reply = store().demo().respond(r);
        return reply ? reply->body[u"data"] : Json();
    }
    ReserveDeskDetailRp* shownBooking() { return page_->scope()->read(reserveDeskDetailRpProvider); }
    // Taps the booking's card and waits for it on the right with `button` in its operator bar.
    KeloButton* showBooking(qint64 id, const QString& button) {
        QWidget* card = nullptr;
        if (!terminal().waitUntil([&] {
                card = page_->cardOf(id);
                return card && CashierTerminal::shownAndReachable(card);
            }, u"the card of booking "_s + QString::number(id))) {
            ADD_FAILURE() << shown().toStdString();
            return nullptr;
        }
        terminal().tap(card, u"the card of booking "_s + QString::number(id));
        KeloButton* b = nullptr;
        if (!terminal().waitUntil([&] {
                ReserveDeskDetailRp* rp = shownBooking();
                b = rp->orderId == id && !rp->loading() && rp->detail && rp->detail->id == id
                        ? page_->operatorBar()->findChild<KeloButton*>(button)
                        : nullptr;
                return b && CashierTerminal::shownAndReachable(b);
            }, u"booking "_s + QString::number(id) + u" shown with "_s + button)) {
            ADD_FAILURE() << shown().toStdString();
            return nullptr;
        }
        return b;
    }
    void answerAlert(const QString& question) {
        ASSERT_TRUE(terminal().waitUntil([&] { return shown().contains(question); }, u"the question "_s + question))
            << shown().toStdString();
        terminal().tapText(u"确定"_s);
    }

    // A02's booking opened on the booking form, three guests typed instead
    // of two, confirmed: the form.
    ReserveDeskAdd* a02ForThree() {
        KeloButton* edit = showBooking(kA02Booking, u"reserveEdit"_s);
        if (!edit) return nullptr;
        terminal().tap(edit, u"Edit"_s);
        ReserveDeskAdd* form = waitShown<ReserveDeskAdd>(u"the booking form"_s);
        if (!form) return nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return form->booking()->state().seats == 2 && !form->settings()->loading(); },
                                         u"the booking's two guests"_s))
            << shown().toStdString();
        // The form's rows are made once the booking settings are in: the field is the one shown now.
        QWidget* seats = named(form, u"reserveSeatsInput"_s);
        if (!seats) return nullptr;
        terminal().tap(seats, u"the guests"_s);
        terminal().press(seats, Qt::Key_End);
        terminal().press(seats, Qt::Key_Backspace);
        terminal().type(seats, u"3"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return form->booking()->state().seats == 3; }, u"three guests"_s))
            << shown().toStdString();
        terminal().screenshot(u"booking_edited"_s);
        terminal().tap(form->confirmButton(), u"the form's Confirm"_s);
        answerAlert(u"确认要预订吗?"_s);
        return form;
    }
    // Signed in at the tables, the panel's Reserve opened: the bookings page.
    void openBookings() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
        ASSERT_NO_FATAL_FAILURE(terminal().signIn());
        ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
        QWidget* reserve = named(terminal().window(), u"deskReserveEntry"_s);
        ASSERT_NE(reserve, nullptr);
        terminal().tap(reserve, u"the panel's Reserve"_s);
        ASSERT_TRUE(terminal().waitRoute(kBookingsRoute)) << terminal().route().toStdString();
        page_ = waitShown<ReserveDeskLs>(u"the bookings page"_s);
        ASSERT_NE(page_, nullptr);
        terminal().expectNotLoading(u"on the bookings page"_s);
    }

    ReserveDeskLs* page_ = nullptr;
};

TEST_F(BookingOperations, a_booking_is_edited_one_checked_in_a_refused_cancel_said_and_another_cancelled) {
    ASSERT_NO_FATAL_FAILURE(openBookings());

    // Edit: A02's booking for three instead of two, the same booking at the store.
    ReserveDeskAdd* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(form = a02ForThree());
    ASSERT_NE(form, nullptr);
    const QString createPath = kBookingBase + u"reserve-desk-order-create"_s;
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(createPath).isEmpty(); }, u"the edit sent"_s)) << shown().toStdString();
    const Json edited = bodyOf(store().sent(createPath).last());
    EXPECT_EQ(edited[u"orderId"].toInt(), kA02Booking) << Json::write(edited).toStdString();
    EXPECT_EQ(edited[u"seats"].toInt(), 3);
    EXPECT_EQ(edited[u"deskId"].toInt(), 102);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<ReserveDeskAdd>(); }, u"the form closed"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return bookingAtStore(kA02Booking)[u"seats"].toInt() == 3; }, u"three guests at the store"_s));
    EXPECT_EQ(bookingAtStore(kA02Booking)[u"status"].toInt(), 10);
    EXPECT_EQ(store().sent(createPath).size(), 1) << "the same booking, once";

    // Today's noon booking is overdue only once noon has passed: at this
    // scenario's instant, just after midnight, its card reads "未到店".
    const auto statusOnCard = [&](qint64 id) {
        QWidget* card = page_->cardOf(id);
        auto* status = card ? card->findChild<QLabel*>(u"reserveCardStatus"_s) : nullptr;
        return status ? status->text() : QString();
    };
    const bool beforeNoon = Clock::now().time() < QTime(12, 0);
    ASSERT_TRUE(terminal().waitUntil([&] { return !statusOnCard(kNoonBooking).isEmpty(); }, u"the noon booking's card"_s))
        << shown().toStdString();
    EXPECT_EQ(statusOnCard(kNoonBooking), beforeNoon ? u"未到店"_s : u"已逾期"_s) << Clock::now().toString().toStdString();
    EXPECT_EQ(bookingAtStore(kNoonBooking)[u"status"].toInt(), beforeNoon ? 10 : 11);

    // Checked In: the noon booking without a table.
    KeloButton* checkIn = showBooking(kNoonBooking, u"reserveCheckIn"_s);
    ASSERT_NE(checkIn, nullptr);
    terminal().tap(checkIn, u"Checked In"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(u"顾客确定已到店吗？"_s));
    const QString finishPath = kBookingBase + u"reserve-desk-order-finish"_s;
    ASSERT_TRUE(terminal().waitUntil([&] { return bookingAtStore(kNoonBooking)[u"status"].toInt() == 20; }, u"the booking arrived"_s));
    ASSERT_EQ(store().sent(finishPath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(finishPath).last())[u"finishType"].toInt(), 0);
    ASSERT_TRUE(terminal().waitUntil([&] {
        ReserveDeskDetailRp* rp = shownBooking();
        return !rp->loading() && rp->detail && rp->detail->status == 20 && !page_->operatorBar()->findChild<KeloButton*>(u"reserveCheckIn"_s);
    }, u"the booking shown as arrived"_s))
        << shown().toStdString();

    // Another terminal seats A02's booking while this one cancels it: the
    // store refuses, the cashier reads why.
    KeloButton* cancel = showBooking(kA02Booking, u"reserveCancel"_s);
    ASSERT_NE(cancel, nullptr);
    fixture::RecordedRequest elsewhere;
    elsewhere.method = "POST";
    elsewhere.path = finishPath;
    elsewhere.body = Json::write(Json::object({{u"orderId"_s, kA02Booking}, {u"finishType"_s, 1}}));
    ASSERT_TRUE(store().demo().respond(elsewhere).has_value());
    terminal().tap(cancel, u"Cancel Booking"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(u"确定要取消预订吗？"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"该预订单不可取消"_s); }, u"the refusal"_s))
        << shown().toStdString();
    const QString cancelPath = kBookingBase + u"reserve-desk-order-cancel"_s;
    ASSERT_EQ(store().sent(cancelPath).size(), 1);
    EXPECT_EQ(bookingAtStore(kA02Booking)[u"status"].toInt(), 20) << "seated, not cancelled";
    terminal().expectNotLoading(u"after the refused cancel"_s);

    // The page goes on: tonight's deposit booking cancelled, its deposit back.
    KeloButton* cancelDeposit = showBooking(kDepositBooking, u"reserveCancel"_s);
    ASSERT_NE(cancelDeposit, nullptr);
    terminal().tap(cancelDeposit, u"Cancel Booking"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(u"确定要取消预订吗？"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return bookingAtStore(kDepositBooking)[u"status"].toInt() == -1; }, u"the booking cancelled"_s));
    ASSERT_EQ(store().sent(cancelPath).size(), 2);
    EXPECT_EQ(bodyOf(store().sent(cancelPath).last())[u"orderId"].toInt(), kDepositBooking);
    EXPECT_TRUE(bookingAtStore(kDepositBooking)[u"isRefund"].toBool());
    ASSERT_TRUE(terminal().waitUntil([&] {
        ReserveDeskDetailRp* rp = shownBooking();
        return !rp->loading() && rp->detail && rp->detail->status == -1 && !page_->operatorBar()->findChild<KeloButton*>(u"reserveCancel"_s);
    }, u"the booking shown as cancelled"_s))
        << shown().toStdString();
    terminal().screenshot(u"booking_cancelled"_s);
    // The deposit given back comes with its refund receipt.
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"退订金小票"_s);
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_TRUE(receipt.contains(u"预订单: YD90001"_s)) << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(receipt.contains(u"退订金: 100.00"_s)) << receipt.join(u'\n').toStdString();
    // It names the tender the deposit goes back to, the one it was paid by.
    const QString paidBy = bookingAtStore(kDepositBooking)[u"payTypeText"].toString();
    ASSERT_FALSE(paidBy.isEmpty());
    EXPECT_TRUE(receipt.contains(u"退款方式: "_s + paidBy)) << receipt.join(u'\n').toStdString();
    terminal().expectSettled(u"on the bookings page"_s);
}

// An edit, a check-in and a cancel whose answers are lost once the store
// took them: the edited booking is read again and the cashier told, a second
// Confirm sets the same; the booking read again shows the check-in done,
// said as done; the cancel
// (which gives the deposit back) is told unknown with the store's booking,
// never as failed, and neither goes twice.
KELO_LOSES_ANSWERS(BookingOperations, an_edit_a_check_in_and_a_cancel_with_their_answers_lost_are_read_back_and_done_once,
                   {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-create"},
                   {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-finish"},
                   {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-cancel"});
TEST_F(BookingOperations, an_edit_a_check_in_and_a_cancel_with_their_answers_lost_are_read_back_and_done_once) {
    ASSERT_NO_FATAL_FAILURE(openBookings());
    const QString finishPath = kBookingBase + u"reserve-desk-order-finish"_s;
    const QString cancelPath = kBookingBase + u"reserve-desk-order-cancel"_s;
    const QString createPath = kBookingBase + u"reserve-desk-order-create"_s;

    // A02's booking for three, its answer lost: the booking read again, the
    // cashier told; Confirm again saves the same booking.
    injectFault(store(), "POST", createPath, StoreFault::dropped, {.storeActs = true});
    ReserveDeskAdd* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(form = a02ForThree());
    ASSERT_NE(form, nullptr);
    const QStringList saveToasts = toastsUntil(
        terminal(), [&] { return terminal().toast() == t().reserve.feedback.saveUnknown; }, u"the edit told unknown"_s);
    EXPECT_FALSE(aLostAnswerToast(saveToasts)) << saveToasts.join(u" | ").toStdString();
    EXPECT_EQ(bookingAtStore(kA02Booking)[u"seats"].toInt(), 3);
    ASSERT_EQ(terminal().findShown<ReserveDeskAdd>(), form) << "the form closed as saved";
    terminal().tap(form->confirmButton(), u"the form's Confirm again"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(u"确认要预订吗?"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<ReserveDeskAdd>(); }, u"the form closed"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(createPath).size(), 2);
    EXPECT_EQ(bodyOf(store().sent(createPath).last())[u"orderId"].toInt(), kA02Booking) << "the same booking, not a new one";
    EXPECT_EQ(bookingAtStore(kA02Booking)[u"seats"].toInt(), 3);

    // Checked In, its answer lost: the booking read shows it arrived.
    KeloButton* checkIn = showBooking(kNoonBooking, u"reserveCheckIn"_s);
    ASSERT_NE(checkIn, nullptr);
    injectFault(store(), "POST", finishPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(checkIn, u"Checked In"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(u"顾客确定已到店吗？"_s));
    const QStringList toasts = toastsUntil(terminal(), [&] {
        ReserveDeskDetailRp* rp = shownBooking();
        return !rp->loading() && rp->detail && rp->detail->status == 20 && !page_->operatorBar()->findChild<KeloButton*>(u"reserveCheckIn"_s);
    }, u"the booking shown as arrived"_s);
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    EXPECT_EQ(bookingAtStore(kNoonBooking)[u"status"].toInt(), 20);
    EXPECT_EQ(store().sent(finishPath).size(), 1);
    terminal().expectNotLoading(u"after the lost check-in"_s);

    // Cancel of the deposit booking, its answer lost: the store shows it
    // cancelled, which another terminal could have done too: told so.
    KeloButton* cancel = showBooking(kDepositBooking, u"reserveCancel"_s);
    ASSERT_NE(cancel, nullptr);
    injectFault(store(), "POST", cancelPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(cancel, u"Cancel Booking"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(u"确定要取消预订吗？"_s));
    const QString told = u"门店显示该预订已取消"_s;
    const QStringList cancelToasts =
        toastsUntil(terminal(), [&] { return shown().contains(told); }, u"the cancel told unknown"_s);
    EXPECT_FALSE(aLostAnswerToast(cancelToasts)) << cancelToasts.join(u" | ").toStdString();
    terminal().screenshot(u"booking_cancel_unknown"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !shown().contains(told); }, u"the notice closed"_s));
    EXPECT_EQ(bookingAtStore(kDepositBooking)[u"status"].toInt(), -1);
    EXPECT_EQ(store().sent(cancelPath).size(), 1) << "the cancel sent again";
    ASSERT_TRUE(terminal().waitUntil([&] {
        ReserveDeskDetailRp* rp = shownBooking();
        return !rp->loading() && rp->detail && rp->detail->status == -1 && !page_->operatorBar()->findChild<KeloButton*>(u"reserveCancel"_s);
    }, u"the booking shown as the store holds it"_s))
        << shown().toStdString();
    terminal().expectSettled(u"on the bookings page"_s);
}

}  // namespace
}  // namespace kelo::scenario
