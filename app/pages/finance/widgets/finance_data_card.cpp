/*
 * Sorts a report's period into today, another single day or several days, and chooses the
 * comparison labels from that one result, so both follow the same rule.
 */
#include "pages/finance/widgets/finance_data_card.h"

#include "i18n/translations.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"

namespace kelo {

CompareOneDayType compareIsOneDay(const QList<QDateTime>& range) {
    // An incomplete range counts as several days, so it gets that case's single label.
    if (range.size() < 2) return CompareOneDayType::multiDay;
    const QString today = dayTimeGet(Clock::now());
    const QString start = dayTimeGet(range[0]);
    const QString end = dayTimeGet(range[1]);
    // Today also satisfies the plain one-day test below, so it has to be checked first.
    if (start == end && start == today) return CompareOneDayType::today;
    if (start == end) return CompareOneDayType::oneDay;
    return CompareOneDayType::multiDay;
}

QString financeWeekdayLabel(int weekday) {
    const auto& w = t().finance.shared.weekdays;
    switch (weekday) {
    case 1: return w.monday;
    case 2: return w.tuesday;
    case 3: return w.wednesday;
    case 4: return w.thursday;
    case 5: return w.friday;
    case 6: return w.saturday;
    case 7: return w.sunday;
    default: return {};
    }
}

QList<QString> compareLabelCalc(const QList<QDateTime>& range) {
    const auto& c = t().finance.shared.compare;
    switch (compareIsOneDay(range)) {
    case CompareOneDayType::today:
        // A week ago falls on today's weekday.
        return {c.yesterday, c.lastWeekDay(financeWeekdayLabel(dateTimeFromNowGet(7, Clock::now()).date().dayOfWeek()))};
    case CompareOneDayType::oneDay: return {c.previousPeriod, c.samePeriod};
    case CompareOneDayType::multiDay: break;
    }
    // The empty second label keeps the list at two entries, and FinanceDataCompareCard leaves out
    // a row with an empty label.
    return {c.previousPeriod, QString()};
}

}  // namespace kelo
