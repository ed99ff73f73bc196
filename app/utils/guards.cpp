#include "utils/guards.h"

#include <QElapsedTimer>

namespace kelo {

namespace {
// The end of the current lock window on the monotonic clock; invalid: no lock.
QElapsedTimer& lockClock() {
    static QElapsedTimer clock;
    return clock;
}
}  // namespace

bool clickLock(const std::function<void()>& action) {
    QElapsedTimer& clock = lockClock();
    if (clock.isValid() && clock.elapsed() < kClickLockWindow.count()) return false;
    // The window starts when the action is done, also when it throws.
    struct Restart {
        QElapsedTimer& c;
        ~Restart() { c.start(); }
    } restart{clock};
    if (action) action();
    return true;
}

void clickLockRelease() { lockClock().invalidate(); }

}  // namespace kelo
