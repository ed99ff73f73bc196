#pragma once
// Pins the application's clock for the life of a test, so what the test
// expects never hangs on the real hour or date, and gives the real time back
// at the end (even when an assertion leaves the test early).
//
//   const kelo::test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
//   const kelo::test::ClockGuard running(start, kelo::test::ClockGuard::Runs);
#include "utils/clock.h"

#include <QDateTime>

namespace kelo::test {

class ClockGuard {
public:
    enum Mode { Frozen, Runs };
    explicit ClockGuard(const QDateTime& at, Mode mode = Frozen) {
        if (mode == Runs) Clock::startAt(at);
        else Clock::set(at);
    }
    ~ClockGuard() { Clock::set(std::nullopt); }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;
};

}  // namespace kelo::test
