#pragma once
// The day a daily number (a parked sale's, an order type's tag) counts in.
// Such a number is kept with the day it was given on ("12&2024-05-01&...")
// and starts again at 1 on a new day. A clock set back over midnight finds
// the number of a later day: the sales of that day may still be parked or
// waiting under their numbers, so the count goes on in that day instead of
// starting again beside them.
//
//   const std::optional<QString> day = dailyNumberDay(parts.value(1), today);
//   const qint64 n = day ? parts[0].toLongLong() + 1 : 1;   // none: start again today
#include <QDate>
#include <QString>

#include <optional>

namespace kelo {

// The day text ("yyyy-MM-dd") to go on counting in: `savedDay` itself when
// it is today or a later day; none when the count starts again today.
std::optional<QString> dailyNumberDay(const QString& savedDay, QDate today);

}  // namespace kelo
