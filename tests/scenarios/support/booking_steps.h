#pragma once
// Steps of the bookings: the booking form filled in as the cashier fills it.
#include "cashier_terminal.h"
#include "desk_steps.h"

#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "widgets/common/kelo_form_select.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

// On the booking form: `seats` guests on the first bookable day (today, as
// proposed), at the slot `time` of its menu, at the table `deskId`, for
// `contact`. The phone and the deposit are left to the caller.
inline void fillBookingForm(CashierTerminal& terminal, ReserveDeskAdd* form, const QString& seats, const QString& time,
                            qint64 deskId, const QString& contact) {
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(terminal.waitUntil([&] { return form->deskTile(deskId) != nullptr; }, u"the tables to choose"_s));
    terminal.type(waitNamedIn(terminal, form, u"reserveSeatsInput"_s), seats);
    terminal.tap(waitNamedIn(terminal, form, u"reserveDayPicker"_s), u"the day"_s);
    terminal.tapText(u"确定"_s);  // the first bookable day, today, as proposed
    auto* slot = qobject_cast<KeloFormSelect*>(waitNamedIn(terminal, form, u"reserveSlotSelect"_s));
    ASSERT_NE(slot, nullptr);
    terminal.tap(slot, u"the time slot"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return slot->menu() != nullptr; }, u"the slots' menu"_s));
    const qsizetype at = slot->menuTexts().indexOf(time);
    ASSERT_GE(at, 0) << slot->menuTexts().join(u", ").toStdString();
    const QList<KeloTapArea*> entries = slot->menu()->findChildren<KeloTapArea*>();
    ASSERT_GT(entries.size(), at);
    terminal.tap(entries.at(at), u"the slot "_s + time);
    ASSERT_TRUE(terminal.waitUntil([&] { return form->booking()->state().time.value_or(QString()) == time; },
                                   u"the slot chosen"_s));
    terminal.tap(form->deskTile(deskId), u"the table"_s);
    terminal.type(waitNamedIn(terminal, form, u"reserveContactInput"_s), contact);
}

}  // namespace kelo::scenario
