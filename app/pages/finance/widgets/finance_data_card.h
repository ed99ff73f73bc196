#pragma once
// How a report's chosen period is compared with earlier ones, and the labels
// the comparison rows carry.
//
//   compareIsOneDay({today, today})       // today
//   compareLabelCalc({today, today})      // {"较昨天", "较上周一"} on a Monday
//   compareLabelCalc({monday, sunday})    // {"环比上期", ""}: one row only
//
// Only the calendar dates count, never the times of day; "today" is the
// application clock's.
#include <QDateTime>
#include <QList>
#include <QString>

namespace kelo {

enum class CompareOneDayType { today, oneDay, multiDay };

CompareOneDayType compareIsOneDay(const QList<QDateTime>& range);
// [first, second]; the second is empty for a range of several days.
QList<QString> compareLabelCalc(const QList<QDateTime>& range);
// 1 = Monday … 7 = Sunday in the current language; anything else "".
QString financeWeekdayLabel(int weekday);

}  // namespace kelo
