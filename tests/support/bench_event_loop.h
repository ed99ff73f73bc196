#pragma once
// Turns the event loop in a benchmark until `done` holds or `limit` passes:
// an answer over loopback, a posted decode, a layout. False when it did not.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

namespace kelo::bench {

inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace kelo::bench
