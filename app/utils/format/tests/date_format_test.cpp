#include "utils/format/date_format.h"

#include "i18n/locale_settings.h"
#include "utils/clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST(DateFormat, reads_iso_texts_with_a_space_or_a_T) {
    struct Case {
        const char* text;
        QDateTime want;
    } cases[] = {
        {"2024-05-01 12:30:00", local(2024, 5, 1, 12, 30)},
        {"2024-05-01T12:30:00", local(2024, 5, 1, 12, 30)},
        {"2024-05-01", local(2024, 5, 1)},
        {"2024-05-01 09", local(2024, 5, 1, 9)},
        {"2024-05-01 09:05", local(2024, 5, 1, 9, 5)},
        {"20240501T093005", local(2024, 5, 1, 9, 30, 5)},
        {"2024-05-01 12:30:00.2509", local(2024, 5, 1, 12, 30, 0, 250)},
        {"2024-02-29 23:59:59", local(2024, 2, 29, 23, 59, 59)},
        {"2024-05-01T04:30:00Z", QDateTime(QDate(2024, 5, 1), QTime(4, 30), QTimeZone::utc()).toLocalTime()},
        {"2024-05-01T12:30:00+08:00", QDateTime(QDate(2024, 5, 1), QTime(4, 30), QTimeZone::utc()).toLocalTime()},
        {"2024-05-01 12:30:00 -0130", QDateTime(QDate(2024, 5, 1), QTime(14, 0), QTimeZone::utc()).toLocalTime()},
    };
    for (const Case& c : cases) {
        const Result<QDateTime> r = parseDateTime(QString::fromUtf8(c.text));
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(*r, c.want) << c.text;
        EXPECT_EQ(r->timeSpec(), Qt::LocalTime) << c.text;
    }
}

TEST(DateFormat, refuses_texts_that_are_not_date_times) {
    for (const char* text : {"", "not a date", "2024-13-01", "2023-02-29", "2024-05-32 10:00:00", "2024-05-01 24:00:00",
                             "2024-05-01 12:60", "24-05-01", "2024/05/01", " 2024-05-01", "2024-05-01 12:30:00\n",
                             "2024-05-01 12:30:00+25:00", "２０２４-05-01"}) {
        const Result<QDateTime> r = parseDateTime(QString::fromUtf8(text));
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().kind, Error::Kind::Parse) << text;
    }
}

TEST(DateFormat, day_time_text_has_the_parts_asked_for) {
    const QDateTime d = local(2024, 5, 1, 9, 5, 7);
    EXPECT_EQ(dayTimeGet(d), u"2024-05-01");
    EXPECT_EQ(dayTimeGet(d, {.h = true}), u"2024-05-01 09");
    EXPECT_EQ(dayTimeGet(d, {.h = true, .m = true}), u"2024-05-01 09:05");
    EXPECT_EQ(dayTimeGet(d, {.h = true, .m = true, .s = true}), u"2024-05-01 09:05:07");
    EXPECT_EQ(dayTimeGet(d, {.h = true, .s = true}), u"2024-05-01 09");  // seconds only follow minutes
    EXPECT_EQ(dayTimeGet(d, {.m = true, .s = true}), u"2024-05-01");     // nothing without the hour
    EXPECT_EQ(dayTimeGet(local(999, 12, 31, 23, 59, 59), {.h = true, .m = true, .s = true}), u"999-12-31 23:59:59");

    const qint64 ms = local(2024, 5, 1, 9, 5, 7, 900).toMSecsSinceEpoch();
    EXPECT_EQ(dayTimeFromTimestamp(ms), u"2024-05-01 09:05:07");
}

TEST(DateFormat, days_from_now_count_whole_24_hour_days) {
    const QDateTime start = local(2024, 3, 1, 10, 0);
    EXPECT_EQ(dateTimeFromNowGet(0, start), start);
    EXPECT_EQ(dateTimeFromNowGet(1, start), local(2024, 2, 29, 10, 0));
    EXPECT_EQ(dateTimeFromNowGet(-2, start), local(2024, 3, 3, 10, 0));
    EXPECT_EQ(dateTimeFromNowGet(30, start).toMSecsSinceEpoch(), start.toMSecsSinceEpoch() - 30LL * 86'400'000);

    // From the application's clock, just after midnight on the 1st.
    Clock::set(local(2024, 3, 1, 0, 0, 30));
    EXPECT_EQ(dayTimeFormNowGet(), u"2024-03-01");
    EXPECT_EQ(dayTimeFormNowGet(1), u"2024-02-29");
    EXPECT_EQ(dayTimeFormNowGet(0, true), u"2024-03-01 00:00:30");
    Clock::set(std::nullopt);
}

TEST(DateFormat, days_between_are_cut_toward_zero) {
    const QDateTime a = local(2024, 5, 1, 12, 0);
    EXPECT_EQ(dayBetweenTwoDate(a, a.addSecs(23 * 3600)), 0);
    EXPECT_EQ(dayBetweenTwoDate(a, a.addSecs(24 * 3600)), 1);
    EXPECT_EQ(dayBetweenTwoDate(a, a.addSecs(-25 * 3600)), -1);
    EXPECT_EQ(dayBetweenTwoDate(a, a.addSecs(-23 * 3600)), 0);
    EXPECT_EQ(dayBetweenTwoDate(a, a.addDays(400)), 400);
}

TEST(DateFormat, hour_minute_of_a_text) {
    EXPECT_EQ(*formatToHourMinute(u"2024-05-01 09:05:00"), u"09:05");
    EXPECT_EQ(*formatToHourMinute(u"2024-05-01"), u"00:00");
    EXPECT_EQ(*formatToHourMinute(u""), u"");
    EXPECT_FALSE(formatToHourMinute(u"09:05"));
}

TEST(DateFormat, month_day_form_follows_the_language) {
    LocaleSettings& locale = LocaleSettings::instance();
    const AppLocale before = locale.currentLocale();
    locale.setLocale(AppLocale::zh);
    EXPECT_EQ(formatToChineseDateTime(u"2024-05-01 09:05:00"), u"5月1日 09:05");
    EXPECT_EQ(formatToChineseDateTime(u"2024-12-31 23:59:00", true), u"12月31日");
    EXPECT_EQ(formatToChineseDateTime(u"not a date"), u"");
    EXPECT_EQ(formatToChineseDateTime(u""), u"");
    locale.setLocale(AppLocale::en);
    EXPECT_EQ(formatToChineseDateTime(u"2024-05-01 09:05:00"), u"05/01 09:05");
    EXPECT_EQ(formatToChineseDateTime(u"2024-05-01 09:05:00", true), u"05/01");
    EXPECT_EQ(formatToChineseDateTime(u"not a date"), u"");
    locale.setLocale(before);
}

TEST(DateFormat, same_day_compares_with_the_local_date_of_the_clock) {
    Clock::set(local(2024, 12, 31, 23, 59, 59));
    EXPECT_TRUE(*DateHelper::isSameDay(u"2024-12-31 00:00:00"));
    EXPECT_TRUE(*DateHelper::isSameDay(u"2024-12-31"));
    EXPECT_FALSE(*DateHelper::isSameDay(u"2024-12-30 23:59:59"));
    EXPECT_FALSE(*DateHelper::isSameDay(u"2025-01-01 00:00:00"));
    // Same month and day, another year.
    EXPECT_FALSE(*DateHelper::isSameDay(u"2023-12-31 12:00:00"));
    EXPECT_FALSE(DateHelper::isSameDay(u"today"));
    Clock::set(std::nullopt);
}

TEST(TextHelpers, zero_add_pads_single_characters_only) {
    EXPECT_EQ(zeroAdd(u"7"), u"07");
    EXPECT_EQ(zeroAdd(u"12"), u"12");
    EXPECT_EQ(zeroAdd(u""), u"");
    EXPECT_EQ(zeroAdd(u"a"), u"0a");
}

TEST(TextHelpers, string_width_counts_ideographs_as_whole_units) {
    EXPECT_DOUBLE_EQ(stringWidth(u"", 14), 0);
    EXPECT_DOUBLE_EQ(stringWidth(u"中文", 14), 28);
    EXPECT_DOUBLE_EQ(stringWidth(u"ab", 14), 14);
    EXPECT_DOUBLE_EQ(stringWidth(u"中a", 12, 3), 16);
    // Full-width punctuation and kana are not ideographs; an emoji is one character.
    EXPECT_DOUBLE_EQ(stringWidth(u"（ア😀", 10), 15);
    EXPECT_DOUBLE_EQ(stringWidth(u"\u4E00\u9FA5\u9FA6", 10), 25);
}

}  // namespace
