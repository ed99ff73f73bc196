#pragma once
// The saved-liquor steps several scenarios take: the side menu's Liquor
// with its orders listed; the deposit's member found in the member drawer by
// the mobile typed on its keypad, the drawer then closed by a tap beside it;
// a take-out's code dialog with its picture captcha typed; the shown widget
// of a name; and a day tapped in a date field's calendar.
#include "cashier_terminal.h"
#include "side_menu_steps.h"

#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/save_liquor/save_liquor_operations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_input.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kelo::scenario {

// The shown widget of type W named `name`; null when none shows in time.
template <typename W>
W* shownNamed(CashierTerminal& terminal, const QString& name) {
    W* found = nullptr;
    terminal.waitUntil([&] {
        found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (W* w : top->findChildren<W*>(name))
                if (CashierTerminal::shownAndReachable(w)) found = w;
        return found != nullptr;
    }, name);
    return found;
}

// The saved-liquor orders from the side menu, the first one shown.
inline void openSavedLiquor(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal, u"save_liquor/order-list"_s));
    ASSERT_TRUE(terminal.waitRoute(u"save_liquor/order-list"_s)) << terminal.route().toStdString();
    ASSERT_TRUE(terminal.waitText(u"SL202612180026"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"on the saved liquor"_s);
}

// On the deposit page: the member of `mobile` from the member drawer; the
// page then shows `shown` (the member's name and mobile).
inline void chooseDepositMember(CashierTerminal& terminal, const QString& mobile, const QString& shown) {
    using namespace Qt::StringLiterals;
    terminal.tap(shownNamed<KeloButton>(terminal, u"saveLiquorSelectCustomer"_s), u"Select Customer"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<MemberDrawer>() != nullptr; }, u"the member drawer"_s));
    for (QChar digit : mobile) terminal.tapKey(QString(digit));
    terminal.tapKey(u"确定"_s);
    ASSERT_TRUE(terminal.waitText(u"取消选择"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"on the member's details"_s);
    // A tap beside the drawer closes it.
    QTest::mouseClick(terminal.window()->windowHandle(), Qt::LeftButton, {}, QPoint(900, 400));
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<MemberDrawer>() == nullptr; }, u"the drawer closed"_s));
    ASSERT_TRUE(terminal.waitText(shown)) << terminal.shownTexts().join(u" | ").toStdString();
}

// On the take-out page, the quantities typed: Confirm, and in the member's
// code dialog Send, the picture captcha read and typed (its Confirm not yet
// tapped). The code dialog; null, with a failure, when it never shows.
inline SaveLiquorSmsCodeDialog* openTakeoutCodeWithCaptcha(CashierTerminal& terminal, SaveLiquorOrderTakeout* takeout) {
    using namespace Qt::StringLiterals;
    terminal.tap(takeout->confirmButton(), u"Confirm"_s);
    SaveLiquorSmsCodeDialog* sms = nullptr;
    EXPECT_TRUE(terminal.waitUntil([&] { return (sms = terminal.findShown<SaveLiquorSmsCodeDialog>()) != nullptr; },
                                   u"the SMS code dialog"_s))
        << terminal.shownTexts().join(u" | ").toStdString();
    if (!sms) return nullptr;
    terminal.tap(sms->sendControl(), u"Send"_s);
    GraphicalCodeDialog* captcha = nullptr;
    const bool shown = terminal.waitUntil([&] {
        captcha = terminal.findShown<GraphicalCodeDialog>();
        return captcha && !captcha->picture().isNull();
    }, u"the picture captcha"_s);
    EXPECT_TRUE(shown);
    if (!shown) return nullptr;
    terminal.type(captcha->codeInput()->field(), u"2468"_s);
    return sms;
}

// A single-day date field: tapped, its calendar swiped to `day`'s month,
// the day tapped, and the dialog's Confirm.
inline void pickDay(CashierTerminal& terminal, KeloCalendarFilter* field, QDate day) {
    using namespace Qt::StringLiterals;
    terminal.tap(field, u"the date field"_s);
    DatePicker* picker = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (picker = field->picker()) && CashierTerminal::shownAndReachable(picker); },
                                   u"the date dialog"_s));
    KeloMonthCalendar* calendar = picker->calendar();
    const auto month = [calendar] { return QDate(calendar->year(), calendar->month(), 1); };
    const QDate target(day.year(), day.month(), 1);
    for (int i = 0; i < 30 && month() != target; ++i) {
        const QDate was = month();
        // A swipe to the right shows the month before.
        const int dx = was > target ? 70 : -70;
        const QPoint mid = calendar->mapTo(terminal.window(), calendar->rect().center());
        swipeAcross(terminal, mid - QPoint(dx, 0), mid + QPoint(dx, 0));
        ASSERT_TRUE(terminal.waitUntil([&] { return month() != was; }, u"the calendar's next page"_s));
    }
    ASSERT_EQ(month(), target);
    QWidget* top = calendar->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, calendar->mapTo(top, calendar->dayRect(day).center()));
    const QPointer<DatePicker> closing = picker;
    ASSERT_TRUE(terminal.waitUntil([&] { return picker->preview().join(u' ').startsWith(day.toString(Qt::ISODate)); },
                                   u"the day tapped"_s))
        << picker->preview().join(u' ').toStdString();
    terminal.tap(terminal.findText(u"确定"_s), u"the date dialog's Confirm"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return !closing || !closing->isVisible(); }, u"the date dialog closed"_s));
}

}  // namespace kelo::scenario
