/*
 * Runs callbacks later, either through QTimer and the event loop or on a clock that moves only
 * when advanced. Both sources number their timers from a counter and keep them in a map by id,
 * which is how a cancel finds them. A one-shot leaves the map before its callback runs, so
 * cancelling it from there does nothing.
 */
#include "pages/settlement/flow/timer_source.h"

#include <QElapsedTimer>
#include <QTimer>

namespace kelo {

QtTimerSource::QtTimerSource() : owner_(std::make_unique<QObject>()) {}
QtTimerSource::~QtTimerSource() = default;

// The clock starts at the first call and is shared by all instances, so only differences between
// readings mean anything.
qint64 QtTimerSource::nowMs() const {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

QtTimerSource& QtTimerSource::shared() {
    static QtTimerSource source;
    return source;
}

TimerSource::Id QtTimerSource::start(qint64 ms, bool periodic, QObject* receiver, std::function<void()> fn) {
    const Id id = next_++;
    // The timer is a child of the receiver and is deleted with it, which ends the callbacks.
    auto* timer = new QTimer(receiver ? receiver : owner_.get());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!periodic);
    timer->setInterval(int(ms));
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, periodic, timer, fn = std::move(fn)] {
        if (!periodic) {
            timers_.erase(id);
            timer->deleteLater();
        }
        fn();
    });
    timers_[id] = timer;
    timer->start();
    return id;
}

TimerSource::Id QtTimerSource::singleShot(qint64 ms, QObject* receiver, std::function<void()> fn) {
    return start(ms, false, receiver, std::move(fn));
}

TimerSource::Id QtTimerSource::repeat(qint64 ms, QObject* receiver, std::function<void()> fn) {
    return start(ms, true, receiver, std::move(fn));
}

void QtTimerSource::cancel(Id id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // Null when the receiver has already deleted the timer; then only the map entry is left to
    // remove.
    if (it->second) {
        // Deletion waits for the event loop, so the disconnect is what stops the callback at once.
        it->second->disconnect();
        it->second->deleteLater();
    }
    timers_.erase(it);
}

TimerSource::Id ManualTimerSource::singleShot(qint64 ms, QObject* receiver, std::function<void()> fn) {
    const Id id = next_++;
    timers_[id] = {now_ + ms, 0, receiver, receiver != nullptr, std::move(fn)};
    return id;
}

TimerSource::Id ManualTimerSource::repeat(qint64 ms, QObject* receiver, std::function<void()> fn) {
    const Id id = next_++;
    timers_[id] = {now_ + ms, ms, receiver, receiver != nullptr, std::move(fn)};
    return id;
}

void ManualTimerSource::cancel(Id id) { timers_.erase(id); }

void ManualTimerSource::advance(qint64 ms) {
    const qint64 end = now_ + ms;
    for (;;) {
        // The earliest due timer (ties in creation order).
        auto next = timers_.end();
        // The strict comparison keeps the lower id, the one created first, when two timers are due
        // together.
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
        if (next == timers_.end()) break;
        now_ = next->second.due;
        Timer& t = next->second;
        if (t.guarded && !t.receiver) {
            timers_.erase(next);
            continue;
        }
        // Copied because the entry may be erased below, or by the callback cancelling its own
        // timer.
        std::function<void()> fn = t.fn;
        // Counted from the due time, not from the end of the advance, so a 3000 ms timer stays on
        // 3000, 6000, 9000.
        if (t.period > 0) t.due += t.period;
        else timers_.erase(next);
        fn();
    }
    now_ = end;
}

}  // namespace kelo
