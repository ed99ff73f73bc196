/*
 * Compares real dates, so text that is no valid day starts the count again.
 */
#include "pages/checkstand/local/daily_number.h"

namespace kelo {

std::optional<QString> dailyNumberDay(const QString& savedDay, QDate today) {
    const QDate day = QDate::fromString(savedDay, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || day < today) return std::nullopt;
    return savedDay;
}

}  // namespace kelo
