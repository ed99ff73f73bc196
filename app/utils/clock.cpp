#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <map>
#include <memory>
#include <vector>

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

bool clockFrozen() {
    const ClockSetting& s = clockSetting();
    return s.start && !s.running.isValid();
}

struct ClockTimer {
    QDateTime due;
    QPointer<QObject> context;
    std::function<void()> fn;
    QPointer<QTimer> timer;  // armed while the clock runs; none while it is frozen
};

std::map<quint64, ClockTimer>& clockTimers() {
    static std::map<quint64, ClockTimer> timers;
    return timers;
}

void fireClockTimer(quint64 id) {
    auto& timers = clockTimers();
    auto it = timers.find(id);
    if (it == timers.end()) return;
    ClockTimer entry = std::move(it->second);
    timers.erase(it);
    if (entry.timer) entry.timer->deleteLater();
    if (!entry.context) return;
    QMetaObject::invokeMethod(entry.context, std::move(entry.fn), Qt::QueuedConnection);
}

// Due now: queued; else a real timer for what is left, unless the clock stands still.
void armClockTimer(quint64 id) {
    auto& timers = clockTimers();
    auto it = timers.find(id);
    if (it == timers.end()) return;
    ClockTimer& entry = it->second;
    if (entry.timer) {
        entry.timer->stop();
        entry.timer->deleteLater();
        entry.timer = nullptr;
    }
    if (!entry.context) {
        timers.erase(it);
        return;
    }
    const qint64 left = Clock::now().msecsTo(entry.due);
    if (left <= 0) return fireClockTimer(id);
    if (clockFrozen()) return;
    auto* timer = new QTimer(entry.context.data());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [id] { fireClockTimer(id); });
    timer->start(int(qMin<qint64>(left, std::numeric_limits<int>::max())));
    entry.timer = timer;
}

void clockMoved() {
    std::vector<quint64> ids;
    for (const auto& [id, entry] : clockTimers()) ids.push_back(id);
    for (quint64 id : ids) armClockTimer(id);
}
}  // namespace

void clockSingleShot(int ms, QObject* context, std::function<void()> fn) {
    if (!context || !fn) return;
    static quint64 next = 0;
    const quint64 id = ++next;
    clockTimers()[id] = ClockTimer{.due = Clock::now().addMSecs(ms), .context = context, .fn = std::move(fn), .timer = nullptr};
    armClockTimer(id);
}

namespace {
void armClockEvery(int ms, const QPointer<QObject>& context, const std::shared_ptr<std::function<void()>>& fn) {
    clockSingleShot(ms, context.data(), [ms, context, fn] {
        // The next one first: the call may end its own context.
        armClockEvery(ms, context, fn);
        (*fn)();
    });
}
}  // namespace

void clockEvery(int ms, QObject* context, std::function<void()> fn) {
    if (!context || !fn) return;
    armClockEvery(ms, QPointer<QObject>(context), std::make_shared<std::function<void()>>(std::move(fn)));
}

int clockTimersWaiting() {
    int n = 0;
    for (const auto& [id, entry] : clockTimers()) n += entry.context ? 1 : 0;
    return n;
}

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
    clockMoved();
}

void Clock::startAt(const QDateTime& start) {
    ClockSetting& s = clockSetting();
    s.start = start;
    s.running.start();
    clockMoved();
}

}  // namespace kelo
