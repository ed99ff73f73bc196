#pragma once
// Dates and times as the back-end sends them and the screens show them.
//
// The back-end's date-time text is yyyy-MM-dd HH:mm:ss in the terminal's
// time zone. Texts are read as ISO 8601 (a space may stand for the "T"); a
// text with "Z" or an offset names a moment, which is shown in local time.
//
//   dayTimeGet(now, {.h = true, .m = true});        // "2024-05-01 09:05"
//   dayTimeFormNowGet(7);                            // the date a week ago
//   formatToChineseDateTime(u"2024-05-01 09:05:00");  // "5月1日 09:05" / "05/01 09:05"
#include "utils/result.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace kelo {

// A date-time text in local time: "2024-05-01", "2024-05-01 12:30:00",
// "2024-05-01T12:30:00.250", "20240501T1230", "2024-05-01 04:30:00Z",
// "2024-05-01T12:30:00+08:00". Out-of-range fields (month 13, 25 o'clock)
// and anything else are an Error::Kind::Parse.
Result<QDateTime> parseDateTime(QStringView text);

// `days` whole days (24 hours each) before startDate, or before now; a
// negative count gives a later time.
QDateTime dateTimeFromNowGet(int days, std::optional<QDateTime> startDate = std::nullopt);

struct DayTimeParts {
    bool h = false;  // " HH"
    bool m = false;  // ":mm", only with h
    bool s = false;  // ":ss", only with h and m
};
// yyyy-MM-dd, then the parts asked for: {.h} gives "2024-05-01 09",
// {.h, .m, .s} the full date-time text.
QString dayTimeGet(const QDateTime& dateTime, DayTimeParts parts = {});
// The date text of `days` days ago, with the time when withTime.
QString dayTimeFormNowGet(int days = 0, bool withTime = false);
// yyyy-MM-dd HH:mm:ss of a moment in milliseconds since the epoch, local time.
QString dayTimeFromTimestamp(qint64 milliseconds);
// Whole days from a to b, cut toward zero (23 hours: 0, -25 hours: -1).
qint64 dayBetweenTwoDate(const QDateTime& a, const QDateTime& b);

// HH:mm of a date-time text; "" for "".
Result<QString> formatToHourMinute(QStringView text);
// A short month-day form in the current language: "5月1日 09:05" in Chinese,
// "05/01 09:05" otherwise; the date alone with showOnlyDate. "" for an empty
// text and for one that is not a date-time.
QString formatToChineseDateTime(QStringView text, bool showOnlyDate = false);

class DateHelper {
public:
    // Whether the date-time text falls on today (local date).
    static Result<bool> isSameDay(QStringView text);
};

// "0" before a text of exactly one character ("7" gives "07"); any other
// text unchanged.
QString zeroAdd(QStringView text);
// The estimated width of a label: unitWidth for each CJK ideograph
// (U+4E00 to U+9FA5), unitWidth / ratio for any other character.
double stringWidth(QStringView text, double unitWidth, double ratio = 2.0);

}  // namespace kelo
