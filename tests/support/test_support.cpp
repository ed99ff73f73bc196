/*
 * Waits by running the event loop in short turns of about 10 ms with a 200 µs sleep between them,
 * so queued events and timers go on while a test waits on its own thread.
 */
#include "support/test_support.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QThread>

namespace kelo::test {

bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!pred()) {
        // Asked once more, because the last turn of events may have met the condition just as time
        // ran out.
        if (deadline.hasExpired()) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

bool waitForAnimationsAtRest(const QObject* root, std::chrono::milliseconds timeout) {
    // An animation without end reports a total duration of -1.
    return waitFor(
        [root] {
            // One that loops for ever (a spinner) never comes to rest: only
            // those that end are waited for.
            for (const QAbstractAnimation* a : root->findChildren<QAbstractAnimation*>())
                if (a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0) return false;
            return true;
        },
        timeout);
}

void spin(std::chrono::milliseconds duration) {
    QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
}

quint16 freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The probe closes on return, so another process may take the port before the caller does.
    return probe.serverPort();
}

QString screenshotDir(const QString& base) {
    const QString dir = qEnvironmentVariableIsSet("KELO_SCREENSHOTS_UNDER_X") ? base + QStringLiteral("/x11") : base;
    QDir().mkpath(dir);
    return dir;
}

}  // namespace kelo::test
