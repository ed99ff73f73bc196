/*
 * Parses both timestamps, puts now in place of a missing or unreadable end, and passes the minutes
 * to deskDurationText.
 */
#include "pages/desk/desk_detail/desk_cost_time.h"

#include "pages/desk/texts/desk_i18n.h"

#include <algorithm>

namespace kelo {

QString deskCostTimeGet(const QString& openTime, const std::optional<QString>& endTime, const QDateTime& now) {
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime open = QDateTime::fromString(openTime, format);
    if (openTime.isEmpty() || !open.isValid()) return {};
    QDateTime end = endTime ? QDateTime::fromString(*endTime, format) : now;
    if (!end.isValid()) end = now;
    // 61 seconds give (61 + 59) / 60 = 2 minutes; zero or a negative span is raised to 1.
    const qint64 seconds = open.secsTo(end);
    // A started minute counts whole; a desk just opened shows one minute.
    const qint64 minutes = std::max<qint64>(1, (seconds + 59) / 60);
    return deskDurationText(minutes);
}

}  // namespace kelo
