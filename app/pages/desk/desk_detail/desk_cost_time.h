#pragma once
// How long a desk has been served: from its opening to `end` (the present
// when absent or unreadable), in whole minutes rounded up and at least one,
// as the desk texts write durations ("59 min", "1h 0m"). Empty for an empty
// or unreadable opening.
#include "utils/clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelo {

QString deskCostTimeGet(const QString& openTime, const std::optional<QString>& endTime = std::nullopt,
                        const QDateTime& now = kelo::Clock::now());

}  // namespace kelo
