#pragma once
// The one clock that "today" and "now" come from, so that screens computing
// periods (the finance reports: weeks, month ends, a cut-over instant) and
// the whole terminal (the end-to-end runs) can be tested on chosen days.
//
//   const QDateTime now = kelo::Clock::now();
//   kelo::Clock::set(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));     // frozen, in a unit test
//   kelo::Clock::startAt(QDateTime(QDate(2024, 2, 29), QTime(23, 58))); // runs on from there
//   kelo::Clock::set(std::nullopt);                                     // the real time again
//
// A frozen clock suits code that reads the time once; code that measures
// durations (timers, time-outs) uses QElapsedTimer and never this clock, so a
// frozen clock cannot stop it. A started clock runs at the real rate, so a
// whole application can run on it across midnight or a month's end.
#include <QDateTime>

#include <optional>

namespace kelo {

class Clock {
public:
    // The local time: the real one, or the one a test set or started.
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void set(std::optional<QDateTime> fixed);
    // From now on the clock reads `start` and runs on at the real rate.
    static void startAt(const QDateTime& start);
};

}  // namespace kelo
