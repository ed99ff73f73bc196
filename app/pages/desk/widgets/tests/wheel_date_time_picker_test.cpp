// The wheel date-time picker: its wheels in both languages, the day wheel
// following the month, taps and drags moving a wheel with the change
// callback, out-of-bound moments still offered to the caller, and Confirm.
#include "i18n/locale_settings.h"
#include "support/clock_guard.h"
#include "pages/desk/widgets/wheel_date_time_picker.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace wheel_picker_test {

const QDateTime kOpen(QDate(2025, 3, 3), QTime(8, 30));
const QDateTime kNow(QDate(2025, 3, 3), QTime(11, 15));

struct PickerProbe {
    QList<QDateTime> changes;
    QList<QDateTime> confirms;
    std::unique_ptr<WheelDateTimePicker> picker;
    void make(QDateTime current, AppLocale language = AppLocale::zh) {
        picker = std::make_unique<WheelDateTimePicker>(WheelDateTimePickerSpec{
            .current = current,
            .earliest = kOpen,
            .latest = kNow,
            .language = language,
            .onChanged = [this](const QDateTime& v) { changes << v; },
            .onConfirm = [this](const QDateTime& v) { confirms << v; }});
        picker->setFixedHeight(DateWheel::kRowHeight * DateWheel::kVisibleRows + 84);
        test::showWindow(picker.get(), {1024, picker->height()});
    }
};

TEST(WheelDateTimePicker, wheels_hold_the_years_between_the_bounds_in_the_given_language) {
    struct Case {
        AppLocale language;
        QDateTime earliest;
        QDateTime current;
        QStringList firsts;  // first item of each wheel
        QStringList chosen;  // selected item of each wheel
    };
    const Case cases[] = {
        {AppLocale::zh, QDateTime(QDate(2024, 3, 3), QTime(8, 0)), QDateTime(QDate(2025, 3, 3), QTime(9, 5)),
         {u"2024年"_s, u"1月"_s, u"1日"_s, u"00时"_s, u"00分"_s}, {u"2025年"_s, u"3月"_s, u"3日"_s, u"09时"_s, u"05分"_s}},
        {AppLocale::en, QDateTime(QDate(2025, 3, 3), QTime(8, 0)), QDateTime(QDate(2025, 12, 31), QTime(23, 59)),
         {u"2025"_s, u"Jan"_s, u"1"_s, u"00"_s, u"00"_s}, {u"2025"_s, u"Dec"_s, u"31"_s, u"23"_s, u"59"_s}},
    };
    for (const Case& c : cases) {
        WheelDateTimePicker picker({.current = c.current, .earliest = c.earliest, .latest = kNow, .language = c.language});
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(picker.wheel(i)->items().value(0), c.firsts[i]) << i;
            EXPECT_EQ(picker.wheel(i)->items().value(picker.wheel(i)->selected()), c.chosen[i]) << i;
        }
        EXPECT_EQ(picker.value(), c.current);
        EXPECT_EQ(picker.wheel(0)->count(), kNow.date().year() - c.earliest.date().year() + 1);
    }
}

TEST(WheelDateTimePicker, day_wheel_follows_the_month_and_keeps_a_day_it_can) {
    struct Case {
        QDateTime start;
        int monthIndex;
        int days;
        int day;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 1, 31), QTime(10, 0)), 1, 28, 28},  // to February of a common year
        {QDateTime(QDate(2024, 1, 31), QTime(10, 0)), 1, 29, 29},  // to February of a leap year
        {QDateTime(QDate(2025, 3, 31), QTime(10, 0)), 3, 30, 30},  // to April
        {QDateTime(QDate(2025, 2, 14), QTime(10, 0)), 6, 31, 14},  // to July
    };
    for (const Case& c : cases) {
        PickerProbe probe;
        probe.make(c.start);
        probe.picker->wheel(1)->select(c.monthIndex);
        EXPECT_EQ(probe.picker->wheel(2)->count(), c.days) << c.start.toString().toStdString();
        EXPECT_EQ(probe.picker->value().date().day(), c.day) << c.start.toString().toStdString();
        ASSERT_EQ(probe.changes.size(), 1);
        EXPECT_EQ(probe.changes.last(), probe.picker->value());
    }
}

TEST(WheelDateTimePicker, taps_and_drags_move_a_wheel_and_report_each_settled_value) {
    PickerProbe probe;
    probe.make(QDateTime(QDate(2025, 3, 3), QTime(9, 5)));
    DateWheel* minutes = probe.picker->wheel(4);
    const int mid = minutes->height() / 2;
    // A tap one row below the band takes the next minute.
    test::tap(minutes, {minutes->width() / 2, mid + DateWheel::kRowHeight});
    EXPECT_EQ(probe.picker->value().time(), QTime(9, 6));
    // A drag of two rows upwards takes two minutes more.
    test::drag(minutes, {minutes->width() / 2, mid}, {minutes->width() / 2, mid - 2 * DateWheel::kRowHeight});
    EXPECT_EQ(probe.picker->value().time(), QTime(9, 8));
    // A tap on the band itself changes nothing and reports nothing.
    const auto before = probe.changes.size();
    test::tap(minutes, {minutes->width() / 2, mid});
    EXPECT_EQ(probe.changes.size(), before);
    ASSERT_EQ(probe.changes.size(), 2);
    EXPECT_EQ(probe.changes[0].time(), QTime(9, 6));
    EXPECT_EQ(probe.changes[1].time(), QTime(9, 8));
}

TEST(WheelDateTimePicker, moments_outside_the_bounds_reach_the_caller_and_confirm_hands_over_the_value) {
    PickerProbe probe;
    probe.make(QDateTime(QDate(2025, 3, 3), QTime(9, 5)));
    probe.picker->setValue(QDateTime(QDate(2025, 3, 3), QTime(8, 29)));  // one minute before the opening
    ASSERT_FALSE(probe.changes.isEmpty());
    EXPECT_EQ(probe.changes.last(), QDateTime(QDate(2025, 3, 3), QTime(8, 29)));
    probe.picker->setValue(QDateTime(QDate(2025, 3, 3), QTime(11, 16)));  // after the latest
    EXPECT_EQ(probe.changes.last(), QDateTime(QDate(2025, 3, 3), QTime(11, 16)));
    test::tap(probe.picker->confirmButton());
    ASSERT_EQ(probe.confirms.size(), 1);
    EXPECT_EQ(probe.confirms[0], QDateTime(QDate(2025, 3, 3), QTime(11, 16)));
}

TEST(WheelDateTimePicker, an_invalid_current_value_starts_at_the_present) {
    // Half a minute into a new year: the wheels start on its first day, not the old year's last.
    const QDateTime now(QDate(2026, 1, 1), QTime(0, 0, 30));
    const test::ClockGuard clock(now);
    WheelDateTimePicker picker({.current = QDateTime(), .earliest = QDateTime(), .latest = QDateTime()});
    EXPECT_EQ(picker.value().date(), now.date());
    EXPECT_LE(std::abs(picker.value().secsTo(now)), 60);
    EXPECT_EQ(picker.wheel(0)->count(), 21);  // ten years either side
}

TEST(WheelDateTimePicker, screenshot_in_both_languages) {
    KeloScale::setScreenSize({1024, 700});
    for (AppLocale language : {AppLocale::zh, AppLocale::en}) {
        PickerProbe probe;
        probe.make(QDateTime(QDate(2025, 3, 3), QTime(9, 5)), language);
        test::expectLayoutClean(probe.picker.get(), u"wheel picker"_s);
        const QString name = language == AppLocale::zh ? u"wheel_picker_zh"_s : u"wheel_picker_en"_s;
        ASSERT_TRUE(probe.picker->grab().save(test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS)) + u'/' + name + u".png"));
    }
}

}  // namespace wheel_picker_test
