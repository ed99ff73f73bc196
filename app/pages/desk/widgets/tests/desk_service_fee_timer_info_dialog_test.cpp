// The timed fee's details: the rows in order with unset moments as "-", the
// breakdown lines split at "||", each period's rule (unit rate, ladder with
// and without a charge after it, flat rate, an unknown rule with its time
// only), Edit only when not read-only; screenshots in both languages.
#include "i18n/locale_settings.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"
#include "support/cashier.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace timer_info_dialog_test {

// Passed to the dialog as its price formatter, always with two decimals, so 36 reads "¥36.00". The
// "¥36" in a breakdown line is ready text and reaches the row unformatted.
QString yuan(double v) { return u"¥"_s + QString::number(v, 'f', 2); }

// One record feeds all the tests here, and its numbers are repeated in the expected rows, the edit
// result and the price and start sums. A changed value has to be changed there too.
DeskServiceFeeTimerInfo sampleInfo() {
    DeskServiceFeeTimerInfo info;
    info.price = 36;
    info.chargingTime = 125;
    info.openTime = u"2025-03-03 08:30:00"_s;
    info.chargingStartTime = u"2025-03-03 08:45:00"_s;
    // An all-zero moment counts as not set, and its row shows "-" instead of the zeros.
    info.chargingEndTime = u"0000-00-00 00:00:00"_s;
    // One separator gives label and value. A line without any becomes a value under an empty
    // label, and of "a||b||c" only "a" and "b" are shown.
    info.priceDetail = {u"08:45-10:50||¥36"_s, u"free ten minutes"_s, u"a||b||c"_s};
    // Rule 1 takes its minutes from timeRuleOpenAfter, here "Start 15 min after opening".
    info.timeRule = 1;
    info.timeRuleOpenAfter = 15;
    // These two share one row, "Effective Rule:", as two lines: 10 for the free minutes at the
    // start, 5 for those of later billing.
    info.timeStartCharging = 10;
    info.timeEndCharging = 5;
    // The hours are text, and the end hour is counted in full: "08" to "11" is shown as
    // 08:00-11:59.
    AssistantDeskServiceChargingRule unit{.chargingRule = 0, .endTime = u"11"_s, .startTime = u"08"_s, .unitPrice = 6, .unitTime = 30};
    // A ladder step is price first, then minutes: {10, 60} reads "First 60 min ¥10.00" and the
    // step after it starts with "Next". With exceedRule 1 the time after the ladder costs ¥4.00
    // every 20 minutes.
    AssistantDeskServiceChargingRule ladder{.chargingRule = 1, .endTime = u"17"_s, .exceedPrice = 4, .exceedRule = 1,
                                            .exceedTime = 20, .ladderRule = {{10, 60}, {5, 30}}, .startTime = u"12"_s};
    // The copy keeps exceedPrice and exceedTime, so it shows that exceedRule 0 alone decides: the
    // row reads "No further charge" although both figures are set.
    AssistantDeskServiceChargingRule ladderStop = ladder;
    ladderStop.exceedRule = 0;
    ladderStop.startTime = u"18"_s;
    ladderStop.endTime = u"20"_s;
    AssistantDeskServiceChargingRule flat{.chargingRule = 2, .endTime = u"23"_s, .fixedPrice = 50, .startTime = u"21"_s};
    // Rule 7 matches none of the kinds above, so this period adds its hours row and no rate row
    // before it.
    AssistantDeskServiceChargingRule odd{.chargingRule = 7, .endTime = u"07"_s, .startTime = u"00"_s};
    info.chargingRule = {unit, ladder, ladderStop, flat, odd};
    return info;
}

TEST(DeskServiceFeeTimerInfoDialog, rows_in_order_in_english) {
    // The locale is shared by the whole process, so it is set before the dialog builds its rows.
    LocaleSettings::instance().setLocale(AppLocale::en);
    DeskServiceFeeTimerInfoDialog dialog(sampleInfo(), false, {}, yuan);
    // Each entry is label, "|", value. A period's rate rows stand before its hours, so
    // "08:00-11:59" closes the unit rate and does not open the ladder. 125 minutes become "2h 5m".
    const QStringList expected = {
        u"Charge:|¥36.00"_s,
        u"Duration:|2h 5m"_s,
        u"Opened:|2025-03-03 08:30:00"_s,
        u"Start Time:|2025-03-03 08:45:00"_s,
        u"End Time:|-"_s,
        u"08:45-10:50:|¥36"_s,
        u"|free ten minutes"_s,
        u"a:|b"_s,
        u"Breakdown:|"_s,
        u"Timing Rule:|Start 15 min after opening"_s,
        u"Period Rules:|"_s,
        u"Unit Rate:|Every 30 min ¥6.00"_s,
        u"08:00-11:59|"_s,
        u"Ladder:|First 60 min ¥10.00\nNext 30 min ¥5.00"_s,
        u"After ladder:|Every 20 min ¥4.00"_s,
        u"12:00-17:59|"_s,
        u"Ladder:|First 60 min ¥10.00\nNext 30 min ¥5.00"_s,
        u"After ladder:|No further charge"_s,
        u"18:00-20:59|"_s,
        u"Flat Rate:|¥50.00"_s,
        u"21:00-23:59|"_s,
        u"00:00-07:59|"_s,
        u"Effective Rule:|Free within 10 min at start\nFree within 5 min for later billing"_s,
    };
    EXPECT_EQ(dialog.rowTexts(), expected);
    // The later tests compare Chinese labels, so the locale goes back. A failed EXPECT above does
    // not return early, so this line still runs.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The callback gets the charging start first and the opening second, both as the unchanged text of
// the record. When read-only there is no action to tap at all, not a disabled one.
TEST(DeskServiceFeeTimerInfoDialog, edit_only_when_not_read_only_and_it_hands_over_start_and_opening) {
    for (bool readOnly : {false, true}) {
        QStringList edits;
        DeskServiceFeeTimerInfoDialog dialog(sampleInfo(), readOnly,
                                             [&](const QString& s, const QString& o) { edits << s + u'/' + o; }, yuan);
        EXPECT_EQ(dialog.editAction() != nullptr, !readOnly) << readOnly;
        if (!readOnly) {
            test::showWindow(&dialog, {480, 600});
            test::tap(dialog.editAction());
            EXPECT_EQ(edits, QStringList{u"2025-03-03 08:45:00/2025-03-03 08:30:00"_s});
        }
    }
}

// Each price calculation and timer answer sets the fee holder again: the
// details show the new figures on the rows there are, the scroll stays and
// a press held on Edit across the answer ends as one tap, with the start
// shown when it is let go. A flood of answers (200 between two inputs) while
// the cashier scrolls and taps changes nothing of that.
TEST(DeskServiceFeeTimerInfoDialog, a_new_answer_keeps_every_row_the_scroll_and_a_held_edit) {
    // Both cases run the same steps. Only the number of setInfo calls per input differs, and the
    // checks count with n, so they hold for either.
    struct Case {
        const char* name;
        int answers;  // answers arriving under each input
    } cases[] = {{"one answer", 1}, {"a flood", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList edits;
        DeskServiceFeeTimerInfoDialog dialog(sampleInfo(), false,
                                             [&](const QString& s, const QString& o) { edits << s + u'/' + o; }, yuan);
        test::showWindow(&dialog, {480, 600});
        test::settleInput();
        // Taken after the window has settled, so that gone() compares with the rows on show and
        // not with a half-built dialog.
        const test::HeldWidgets held(&dialog);
        int n = 0;
        // n runs on over all calls within a case, so no two answers carry the same price. The
        // first gives 37, 126 minutes and 08:46:00.
        auto answer = [&] {
            for (int i = 0; i < c.answers; ++i) {
                DeskServiceFeeTimerInfo info = sampleInfo();
                ++n;
                info.price = 36 + n;
                info.chargingTime = 125 + n;
                // The remainder keeps the minute between 45 and 54, a valid two-digit value
                // however many answers come: n = 200 gives 45, n = 203 gives 48.
                info.chargingStartTime = u"2025-03-03 08:%1:00"_s.arg(45 + n % 10);
                dialog.setInfo(info);
            }
        };
        QScrollBar* bar = dialog.findChild<QScrollArea*>()->verticalScrollBar();
        // Without more than 60 pixels to scroll the bar would clamp the position, and the check
        // for 60 below would fail for the wrong reason.
        ASSERT_GT(bar->maximum(), 60) << "the details are taller than the dialog";
        const auto scrolled = test::scrollThenReload(bar, 60, answer);
        EXPECT_EQ(scrolled.after, 60) << "the scroll stays where the cashier left it";
        EXPECT_EQ(held.gone(), 0) << "no row was made anew";
        EXPECT_EQ(dialog.rowTexts().first(), u"计费金额：|"_s + yuan(36 + n)) << dialog.rowTexts().first().toStdString();
        // The press point is mapped only after this scroll back to the top has settled, since it
        // must still fit when the button is let go.
        bar->setValue(0);
        test::settleInput();

        QWidget* edit = dialog.editAction();
        ASSERT_TRUE(edit);
        // Becomes null if the widget is deleted, so a rebuilt row shows up here instead of leaving
        // a dangling pointer.
        const QPointer<QWidget> heldEdit(edit);
        QWidget* top = edit->window();
        // Press and release go to the window at this point, not to the widget. They therefore
        // reach whatever lies there, as a finger would.
        const QPoint at = edit->mapTo(top, edit->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        answer();
        test::settleInput();
        ASSERT_TRUE(heldEdit) << "the Edit under the finger was made anew";
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settleInput();
        // The start comes from the last answer, which arrived while the button was down, not from
        // the one shown at the press. The list holding one entry also rules out a second tap.
        EXPECT_EQ(edits, QStringList{u"2025-03-03 08:%1:00/2025-03-03 08:30:00"_s.arg(45 + n % 10)});
        EXPECT_EQ(held.gone(), 0);
    }
}

// A language switch sets the texts of the rows there are.
TEST(DeskServiceFeeTimerInfoDialog, a_language_switch_keeps_the_rows) {
    DeskServiceFeeTimerInfoDialog dialog(sampleInfo(), false, {}, yuan);
    test::showWindow(&dialog, {480, 600});
    // Both pointers turn null if the switch deletes the widgets, so checking them after the new
    // locale has settled shows that they survived.
    const QPointer<QWidget> edit = dialog.editAction();
    const QPointer<QScrollArea> scroll = dialog.findChild<QScrollArea*>();
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_TRUE(edit && scroll);
    EXPECT_EQ(dialog.rowTexts().first(), u"Charge:|¥36.00"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(DeskServiceFeeTimerInfoDialog, screenshots_in_both_languages) {
    KeloScale::setScreenSize({1024, 700});
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        // Set before the page and dialog are made, so each round builds them in its own language.
        LocaleSettings::instance().setLocale(locale);
        KeloRouteStack stack;
        auto* page = new QWidget;
        stack.pushPage(page, u"/settlement"_s);
        test::showWindow(&stack, {1024, 700});
        auto* dialog = new DeskServiceFeeTimerInfoDialog(sampleInfo(), false, {}, yuan);
        (void)KeloNavigator::showDialog(page, dialog);
        // Gives the dialog time to open before its size is read and the picture is taken.
        test::spin(std::chrono::milliseconds(300));
        EXPECT_EQ(dialog->size(), QSize(480, 600));
        const QString file = u"timer_details_"_s + QLatin1StringView(suffix);
        EXPECT_TRUE(stack.grab().save(test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS)) + u'/' + file + u".png"));
        test::expectLayoutClean(&stack, file);
        while (stack.dialogCount() > 0) stack.pop();
        // Deferred deletions are run before the stack goes out of scope and the next round changes
        // the locale.
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace timer_info_dialog_test
