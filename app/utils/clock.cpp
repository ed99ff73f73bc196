#include "utils/clock.h"

#include <QElapsedTimer>

namespace kelo {

namespace {
struct ClockSetting {
    std::optional<QDateTime> start;  // the time read when `running` was started, or the frozen time
    QElapsedTimer running;           // valid while the clock runs on from `start`
};

ClockSetting& clockSetting() {
    static ClockSetting setting;
    return setting;
}
}  // namespace

QDateTime Clock::now() {
    const ClockSetting& s = clockSetting();
    if (!s.start) return QDateTime::currentDateTime();
    // The monotonic timer: a change of the system's time does not move a started clock.
    return s.running.isValid() ? s.start->addMSecs(s.running.elapsed()) : *s.start;
}

void Clock::set(std::optional<QDateTime> fixed) {
    ClockSetting& s = clockSetting();
    s.start = std::move(fixed);
    s.running.invalidate();
}

void Clock::startAt(const QDateTime& start) {
    ClockSetting& s = clockSetting();
    s.start = start;
    s.running.start();
}

}  // namespace kelo
