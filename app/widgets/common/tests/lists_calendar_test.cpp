/*
 * Tests the date selection from the inside out: the month calendar alone, then the picker around
 * it, then the filter field that opens the picker as a dialog. Taps on days or presets change the
 * picker's working dates; confirming hands them to the field, which emits `changed`, while
 * cancelling leaves the field as it was. Tests of the picker and the filter pin the clock, because
 * presets and limits count from today. The locale is one shared setting, so a test that checks
 * texts sets it first, and one that switches to English ends by going back to Chinese.
 */
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_calendar.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_route_stack.h"

#include "support/clock_guard.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// The 1st of a month, two minutes before midnight: the presets and the
// 30-day windows reach back over the month's turn, and the day's dates at
// 10:30 already lie behind the clock.
const QDate kCalendarToday(2026, 3, 1);
const QDateTime kCalendarNow(kCalendarToday, QTime(23, 58));
// Counts back from the pinned today, so `day(6)` is 23 February 2026 at 10:30.
QDateTime day(int daysAgo) { return QDateTime(kCalendarToday.addDays(-daysAgo), QTime(10, 30)); }

// Puts the filter on a page of a route stack, since the tests follow its dialog through the
// stack's count. The spy is connected before the window shows, so it also catches a `changed` that
// comes too early. Members are destroyed in reverse order: the spy goes before the stack that
// holds the filter's page.
struct CalendarFixture {
    KeloRouteStack stack;
    KeloCalendarFilter* filter;
    std::unique_ptr<QSignalSpy> changed;
    explicit CalendarFixture(KeloCalendarFilterSpec spec) {
        auto* page = new QWidget;
        auto* col = new QVBoxLayout(page);
        filter = new KeloCalendarFilter(spec);
        // With an alignment set, the layout leaves the filter at its own size instead of
        // stretching it over the page.
        col->addWidget(filter, 0, Qt::AlignTop | Qt::AlignLeft);
        stack.pushPage(page, "/orders");
        changed = std::make_unique<QSignalSpy>(filter, &KeloCalendarFilter::changed);
        test::showWindow(&stack);
    }
    // The picker is asked for only after the tap that opens it. Callers check the result for null
    // and call again for each new dialog instead of keeping the old pointer.
    DatePicker* open() {
        test::tap(filter);
        return filter->picker();
    }
};

}  // namespace

TEST(KeloMonthCalendar, a_range_takes_two_taps_in_any_order_within_the_limits) {
    KeloMonthCalendar cal({.mode = KeloCalendarMode::range, .maxDate = QDate(2024, 5, 20)});
    QSignalSpy spy(&cal, &KeloMonthCalendar::selectionChanged);
    cal.tapDay(QDate(2024, 5, 10));
    EXPECT_EQ(spy.last()[1].toDate(), QDate(2024, 5, 10));  // open: the end is the start
    // An open range looks different from the two sides: the signal repeats the start as its end,
    // while `rangeEnd()` stays invalid until a second tap. The next tap, on the 3rd, is earlier
    // than the 10th, so the two days swap places.
    EXPECT_FALSE(cal.rangeEnd().isValid());
    cal.tapDay(QDate(2024, 5, 3));
    EXPECT_EQ(cal.rangeStart(), QDate(2024, 5, 3));
    EXPECT_EQ(cal.rangeEnd(), QDate(2024, 5, 10));
    cal.tapDay(QDate(2024, 5, 21));  // beyond the latest day
    // The two signals are those for the 10th and the 3rd. The 21st lies past the limit of the 20th
    // and is ignored without a signal.
    EXPECT_EQ(spy.size(), 2);
    cal.tapDay(QDate(2024, 5, 15));  // a third tap starts anew
    EXPECT_EQ(cal.rangeStart(), QDate(2024, 5, 15));
    EXPECT_FALSE(cal.rangeEnd().isValid());

    // Months: the header arrows, a swipe, and the right grid for each month.
    cal.showMonth(2024, 2);
    test::showWindow(&cal, {460, 360});
    // 2024 is a leap year, so the 29th has a place in the grid. The 1st of March has none: a day
    // outside the shown month gets an empty rectangle.
    EXPECT_EQ(cal.dayRect(QDate(2024, 2, 29)).isEmpty(), false);
    EXPECT_EQ(cal.dayRect(QDate(2024, 3, 1)).isEmpty(), true);
    // A swipe of 150 pixels to the left, slightly slanted, goes one month forward. No move event
    // is sent in between, so the distance between press and release has to be enough.
    QTest::mousePress(&cal, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseRelease(&cal, Qt::LeftButton, {}, QPoint(150, 205));
    EXPECT_EQ(cal.month(), 3);
    cal.previousMonth();
    cal.previousMonth();
    EXPECT_EQ(std::pair(cal.year(), cal.month()), std::pair(2024, 1));
    // A tap on a drawn day picks it.
    cal.showMonth(2024, 5);
    // The 8th ends up as the start either way: as the earlier day of the range left open at the
    // 15th, or as the first day of a new one.
    test::tap(&cal, cal.dayRect(QDate(2024, 5, 8)).center());
    EXPECT_EQ(cal.rangeStart(), QDate(2024, 5, 8));
}

TEST(DatePicker, presets_follow_the_working_dates) {
    const test::ClockGuard clock(kCalendarNow);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    DatePicker picker({.dates = {day(6), day(0)}});
    ASSERT_EQ(picker.presets().size(), 4);
    EXPECT_EQ(picker.presets()[2].label, "近7天");
    // 23 February to 1 March is seven days with both ends counted, which matches the third preset.
    // The picker finds the chip from its dates alone; nobody tapped one.
    EXPECT_EQ(picker.presetIndex(), 2);
    // The 10:30 of the given dates does not show: a range is previewed as whole days, from 00:00
    // of the first to 23:59 of the last.
    EXPECT_EQ(picker.preview(), QStringList({keloDayText(day(6)) + " 00:00", keloDayText(day(0)) + " 23:59"}));

    picker.tapPreset(picker.presets()[0]);  // today
    EXPECT_EQ(picker.presetIndex(), 0);
    EXPECT_EQ(picker.dates()[0].date(), kCalendarToday);
    EXPECT_EQ(picker.calendar()->rangeStart(), kCalendarToday);
    EXPECT_EQ(picker.preview()[0], keloDayText(day(0)) + " 00:00");

    // Two days of the calendar: no chip unless they make a preset.
    picker.calendar()->tapDay(kCalendarToday.addDays(-3));
    // 26 and 27 February form a complete range that equals no preset, hence the index of -1.
    picker.calendar()->tapDay(kCalendarToday.addDays(-2));
    EXPECT_EQ(picker.presetIndex(), -1);
    picker.calendar()->tapDay(kCalendarToday.addDays(-1));
    // The same day tapped twice closes a range of one day. 28 February to 28 February is what the
    // second preset stands for, so its chip lights up again without being tapped.
    picker.calendar()->tapDay(kCalendarToday.addDays(-1));
    EXPECT_EQ(picker.presetIndex(), 1);  // yesterday
    EXPECT_EQ(picker.dates()[1].date(), kCalendarToday.addDays(-1));
}

// A limit of 30 counts both ends, so the other end may lie at most 29 days away. That window
// exists only while a range is half made.
TEST(DatePicker, after_a_first_tap_a_limited_range_offers_29_days_either_side) {
    const test::ClockGuard clock(kCalendarNow);
    DatePicker picker({.dates = {day(20), day(15)}, .noFuture = true, .rangeLimit = 30});
    EXPECT_EQ(picker.calendar()->maxDate(), kCalendarToday);  // not in the future
    EXPECT_EQ(picker.calendar()->minDate(), std::nullopt);
    picker.calendar()->tapDay(kCalendarToday.addDays(-10));
    // The tap on 19 February opens a window from 21 January to 20 March. The later end is then cut
    // to today, 1 March, because `noFuture` still holds.
    EXPECT_EQ(picker.calendar()->minDate(), kCalendarToday.addDays(-39));
    EXPECT_EQ(picker.calendar()->maxDate(), kCalendarToday);
    // One day before the window's start, so the tap is dropped and the open range keeps its first
    // day.
    picker.calendar()->tapDay(kCalendarToday.addDays(-40));  // outside the window
    EXPECT_EQ(picker.dates()[0].date(), kCalendarToday.addDays(-10));
    // 30 January is 20 days before the first tap and inside the window. It is the earlier day, so
    // it becomes the start and the first tap becomes the end.
    picker.calendar()->tapDay(kCalendarToday.addDays(-30));
    EXPECT_EQ(picker.dates()[0].date(), kCalendarToday.addDays(-30));
    EXPECT_EQ(picker.dates()[1].date(), kCalendarToday.addDays(-10));
    EXPECT_EQ(picker.calendar()->minDate(), std::nullopt);  // a whole range: no window

    // Without a limit there is no window; a hard minimum always wins.
    DatePicker free({.dates = {day(3), day(3)}, .minDate = day(5)});
    // The calendar compares days only: a minimum of 24 February at 10:30 arrives as the plain
    // date. The maximum stays unset because `noFuture` was not asked for.
    EXPECT_EQ(free.calendar()->minDate(), kCalendarToday.addDays(-5));
    EXPECT_EQ(free.calendar()->maxDate(), std::nullopt);
}

// Both ways out of the dialog are tried on one fixture, so the second opening also shows that a
// cancelled one leaves the field usable.
TEST(KeloCalendarFilter, confirm_reports_the_dates_and_cancel_changes_nothing) {
    const test::ClockGuard clock(kCalendarNow);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    CalendarFixture f({.dates = {day(6), day(0)}, .noFuture = true, .rangeLimit = 30});
    const QString before = f.filter->fieldText();
    EXPECT_EQ(before, "时间：" + keloDayText(day(6)) + " 00:00 - " + keloDayText(day(0)) + " 23:59");

    DatePicker* picker = f.open();
    ASSERT_NE(picker, nullptr);
    // A single tap leaves the range half made, and cancelling must drop that too.
    picker->calendar()->tapDay(kCalendarToday.addDays(-2));
    picker->cancel();
    // The dialog does not have to be off the stack as soon as `cancel()` returns, so the test
    // waits before it reads the field and opens the next one.
    ASSERT_TRUE(test::waitFor([&] { return f.stack.dialogCount() == 0; }, 1s));
    EXPECT_EQ(f.filter->fieldText(), before);
    EXPECT_TRUE(f.changed->isEmpty());

    picker = f.open();
    ASSERT_NE(picker, nullptr);
    // The second preset is yesterday, so both ends become 28 February, and a single `changed` must
    // carry them.
    picker->tapPreset(picker->presets()[1]);
    picker->confirm();
    ASSERT_TRUE(test::waitFor([&] { return f.stack.dialogCount() == 0; }, 1s));
    ASSERT_EQ(f.changed->size(), 1);
    const auto dates = f.changed->at(0).at(0).value<QList<QDateTime>>();
    EXPECT_EQ(dates[0].date(), kCalendarToday.addDays(-1));
    EXPECT_EQ(f.filter->fieldText(), "时间：" + keloDayText(day(1)) + " 00:00 - " + keloDayText(day(1)) + " 23:59");
}

// The owner's presets in a new language while the dialog is open: it stays
// open on its working dates, its chips read the new labels (its own texts
// follow the switch) and its confirm still reaches the field.
TEST(KeloCalendarFilter, new_presets_reach_the_open_dialog_which_stays_open) {
    const test::ClockGuard clock(kCalendarNow);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // Each call gives the same two spans and differs only in the labels, so nothing but the
    // language changes between the first set and the second.
    const auto presets = [](const QStringList& labels) {
        return QList<PreSetTimeSpan>{{labels[0], {day(6), day(0)}, 0}, {labels[1], {day(13), day(7)}, 1}};
    };
    CalendarFixture f({.dates = {day(6), day(0)}, .presets = presets({"本周", "上周"}), .noFuture = true});
    // A `QPointer` turns null when its object is deleted, so the later check can tell a surviving
    // dialog from a dangling address.
    QPointer<DatePicker> picker = f.open();
    ASSERT_TRUE(picker);
    // The second preset differs from the dates the filter was built with. Had the picker been
    // reset to those, the index and the confirmed date below would show it.
    picker->tapPreset(picker->presets()[1]);
    const QList<KeloTapArea*> chips = picker->presetChips();
    LocaleSettings::instance().setLocale(AppLocale::en);
    f.filter->setPresets(presets({"This week", "Last week"}));
    // A widget given to `deleteLater` lives on until its deletion is handled. Pending work is
    // therefore run first; otherwise a dialog about to go would still pass as open.
    test::flushDeletes();
    QCoreApplication::processEvents();
    ASSERT_TRUE(picker) << "the open dialog was closed";
    EXPECT_EQ(f.filter->picker(), picker.data());
    EXPECT_EQ(f.stack.dialogCount(), 1);
    EXPECT_EQ(picker->presetChips(), chips) << "the chips were made anew";
    EXPECT_EQ(picker->presetIndex(), 1) << "the working dates stay";
    // Reads what is painted, not what is stored. The chip labels come from the owner through
    // `setPresets`, the button and the title from the translations, and both must have changed.
    const QStringList shown = test::paintedTexts(picker);
    for (const QString& text : {QStringLiteral("This week"), QStringLiteral("Last week"), t().common.confirm,
                                t().widgets.calendarFilter.rangeTitle})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << ": " << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("本周")));
    picker->confirm();
    ASSERT_TRUE(test::waitFor([&] { return f.stack.dialogCount() == 0; }, 1s));
    ASSERT_EQ(f.changed->size(), 1);
    // The start is `day(13)`, 16 February, from the preset tapped before the switch. Only the date
    // is compared, as the time of day need not stay 10:30.
    EXPECT_EQ(f.changed->at(0).at(0).value<QList<QDateTime>>()[0].date(), day(13).date());
    EXPECT_EQ(f.filter->presets()[0].label, QStringLiteral("This week"));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(KeloCalendarFilter, field_texts_by_type) {
    const test::ClockGuard clock(kCalendarNow);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    {
        CalendarFixture f({.dates = {day(0), day(0)}, .singleSelection = true, .type = "single"});
        // The dates given at construction do not count as a choice for this type: the field keeps
        // its prompt until one is confirmed.
        EXPECT_EQ(f.filter->fieldText(), "时间：请选择日期");
        DatePicker* picker = f.open();
        ASSERT_NE(picker, nullptr);
        picker->calendar()->tapDay(kCalendarToday.addDays(-4));
        // With a single selection the end follows the tapped day as well, so both entries hold 25
        // February.
        EXPECT_EQ(picker->dates()[1].date(), kCalendarToday.addDays(-4));
        picker->confirm();
        EXPECT_TRUE(f.filter->picked());
        EXPECT_EQ(f.filter->fieldText(), "时间：" + keloDayText(day(4)));
    }
    // `hasValue` marks the given dates as chosen from the start. The single type then shows the
    // first of the two and leaves out the time.
    EXPECT_EQ(KeloCalendarFilter({.dates = {day(1), day(0)}, .hasValue = true, .type = "single"}).datesText(),
              keloDayText(day(1)));
    EXPECT_EQ(KeloCalendarFilter({.label = "下单时间", .dates = {day(1), day(0)}, .dateOnly = true}).fieldText(),
              "下单时间：" + keloDayText(day(1)) + " - " + keloDayText(day(0)));
    // The dash takes the place of the dates even though both are set.
    EXPECT_EQ(KeloCalendarFilter({.dates = {day(1), day(0)}, .showDash = true}).fieldText(), "时间：-");
    LocaleSettings::instance().setLocale(AppLocale::en);
    // English takes its own colon and a space, never the full-width one.
    EXPECT_EQ(KeloCalendarFilter({.dates = {day(0), day(0)}, .type = "single"}).fieldText(), "Time: Select date");
    EXPECT_EQ(KeloCalendarFilter({.dates = {day(1), day(0)}, .showDash = true}).fieldText(), "Time: -");
    // The presets are read after the switch, so their labels are in the language in force at the
    // call.
    EXPECT_EQ(keloDefaultPresets().at(3).label, "Last 30 Days");
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(KeloCalendarFilter, the_time_type_select_widens_for_a_longer_label_as_far_as_the_dates_leave_room) {
    const test::ClockGuard clock(kCalendarNow);
    struct Case {
        const char* name;
        QStringList labels;
        int width;
        bool dateOnly;
        bool widens;
    };
    // The first two rows share a width of 380, so the labels alone decide. The last is narrower at
    // 336 and still widens, because dates without times need less room.
    const Case cases[] = {
        {"Chinese labels keep the 98-wide select", {"下单时间", "支付时间", "预订时间"}, 380, false, false},
        {"English labels widen it", {"Order Time", "Paid Time", "Booking Time", "Biz Date"}, 380, false, true},
        {"with the dates alone there is more room", {"Order Time", "Booking Time"}, 336, true, true},
    };
    for (const Case& c : cases) {
        QList<KeloFormSelectOption> options;
        // Values count from 1 in the order of the labels, so a `timeTypeValue` of 1 selects the
        // first.
        for (qsizetype i = 0; i < c.labels.size(); ++i) options.append({c.labels[i], QVariant(qint64(i + 1))});
        KeloCalendarFilter filter({.dates = {day(0), day(0)},
                                   .width = c.width,
                                   .timeTypeOptions = options,
                                   .timeTypeValue = QVariant(qint64(1)),
                                   .dateOnly = c.dateOnly});
        KeloFormSelect* select = filter.timeTypeSelect();
        ASSERT_NE(select, nullptr) << c.name;
        // The wider select takes its room from inside the filter, whose own width must not grow.
        EXPECT_EQ(filter.width(), c.width) << c.name << ": the dates still fit beside it";
        if (!c.widens) {
            EXPECT_EQ(select->width(), 98) << c.name;
            continue;
        }
        int widest = 0;
        for (const QString& l : c.labels) widest = std::max(widest, keloTextWidth(KeloTheme::font(14), l));
        // The four numbers take 38 off the select's width. At 98 that would leave 60 pixels, and
        // the longest label, measured in the 14-pixel font, has to fit into what remains.
        EXPECT_GE(select->width() - 12 - 12 - 10 - 4, widest) << c.name << ": every label fits whole";
        // The field inside must grow with the select, or the added width would not reach the
        // label.
        EXPECT_EQ(select->layoutField()->width(), select->width()) << c.name;
    }
}

// New time types (their labels in a new language) land on the select there
// is: the choice stays, an open menu stays open and shows them, and the
// select widens for the longer labels.
TEST(KeloCalendarFilter, new_time_types_reach_the_select_there_is_and_its_open_menu) {
    const test::ClockGuard clock(kCalendarNow);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // The values depend on position, not on text. The second option is 2 in both languages, which
    // is what lets the choice outlive its label.
    const auto options = [](const QStringList& labels) {
        QList<KeloFormSelectOption> out;
        for (qsizetype i = 0; i < labels.size(); ++i) out.append({labels[i], QVariant(qint64(i + 1))});
        return out;
    };
    CalendarFixture f({.dates = {day(0), day(0)}, .width = 380, .timeTypeOptions = options({"下单时间", "支付时间"}),
                       .timeTypeValue = QVariant(qint64(2))});
    const QPointer<KeloFormSelect> select = f.filter->timeTypeSelect();
    ASSERT_TRUE(select);
    // The menu is opened before the options change, so the new ones must reach a list that is
    // already showing.
    test::tap(select);
    ASSERT_TRUE(select->isOpen());
    LocaleSettings::instance().setLocale(AppLocale::en);
    f.filter->setTimeTypeOptions(options({"Order Time", "Payment Time"}));
    test::flushDeletes();
    QCoreApplication::processEvents();
    ASSERT_TRUE(select) << "the select was made anew";
    EXPECT_EQ(f.filter->timeTypeSelect(), select.data());
    EXPECT_TRUE(select->isOpen()) << "the open menu closed";
    // The selection is kept by value: 2 stays, and its label now reads from the new options.
    EXPECT_EQ(select->selected().value, QVariant(qint64(2)));
    EXPECT_EQ(select->selected().label, QStringLiteral("Payment Time"));
    EXPECT_TRUE(select->menuTexts().contains(QStringLiteral("Order Time"))) << select->menuTexts().join(u'|').toStdString();
    // Chinese labels leave the select at 98, so a greater width shows that it was measured again
    // for the new ones.
    EXPECT_GT(select->width(), 98) << "the select widens for the English labels";
    select->closeMenu();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
