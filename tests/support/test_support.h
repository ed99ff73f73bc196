#pragma once
// Helpers for tests that wait on the event loop (network answers, timers).
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

class QObject;

namespace kelo::test {

// Processes events until pred() is true or the time-out passes; returns pred().
// A passing test waits only as long as its condition takes; the time-out only
// ends one that has failed, so it is long enough for a loaded two-core machine.
bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(15));
// Processes events for the given time.
void spin(std::chrono::milliseconds duration);
// Processes events until no animation under `root` runs (a slide, a fade,
// a tick drawn in), so a picture shows the screen at rest; false after the
// time-out.
bool waitForAnimationsAtRest(const QObject* root, std::chrono::milliseconds timeout = std::chrono::seconds(5));
// A port on 127.0.0.1 that was free a moment ago.
quint16 freeLoopbackPort();
// Where a screen test saves its pictures: `base`, or its "x11" subfolder when
// the test runs a second time on a real X server (KELO_SCREENSHOTS_UNDER_X),
// so the two runs never write the same file. The folder exists.
QString screenshotDir(const QString& base);

}  // namespace kelo::test
