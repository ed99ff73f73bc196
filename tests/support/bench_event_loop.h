#pragma once
// Turns the event loop in a benchmark until `done` holds or `limit` passes:
// an answer over loopback, a posted decode, a layout. False when it did not.
//
// spinUntil turns the loop without sleeping, for a condition that a thread
// of the benchmark's own changes without posting anything to this one.
// waitUntil sleeps between events: for a condition that only events of this
// thread change (a timer, a socket, a posted answer), it measures the same
// and burns no CPU while a page waits out a pause of its own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

namespace kelo::bench {

// The longest the event loop is held while this lives (the longest wait of
// a 1 ms timer, as a tap would wait), in nanoseconds.
class LongestHold {
public:
    LongestHold() {
        ticks_.setTimerType(Qt::PreciseTimer);
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, &ticks_, [this] {
            longest_ = std::max(longest_, since_.nsecsElapsed());
            since_.restart();
        });
        since_.start();
        ticks_.start();
    }
    qint64 nanoseconds() const { return longest_; }
    void stop() { ticks_.stop(); }

private:
    QTimer ticks_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QElapsedTimer t;
    t.start();
    // Wakes the wait at the limit when no other event comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(limit);
    while (!done()) {
        if (t.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace kelo::bench
