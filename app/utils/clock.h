#pragma once
// The one clock that "today" and "now" come from, so that screens computing
// periods (the finance reports: weeks, month ends, a cut-over instant) can be
// tested on chosen days.
//
//   const QDateTime now = kelo::Clock::now();
//   kelo::Clock::set(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));   // in a test
//   kelo::Clock::set(std::nullopt);                                   // the real time again
#include <QDateTime>

#include <optional>

namespace kelo {

class Clock {
public:
    // The local time: the real one, or the one a test set.
    static QDateTime now();
    static void set(std::optional<QDateTime> fixed);
};

}  // namespace kelo
