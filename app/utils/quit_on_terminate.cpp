#include "utils/quit_on_terminate.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcQuitOnTerminate, "kelo.utils.terminate")

namespace kelo {

#ifdef Q_OS_UNIX

namespace {

// [0] is written by the handler, [1] read by the notifier.
int gTerminatePair[2] = {-1, -1};

void onTerminate(int) {
    const int saved = errno;
    const char mark = 1;
    // A full socket means a quit is asked for already.
    [[maybe_unused]] const ssize_t w = ::write(gTerminatePair[0], &mark, 1);
    errno = saved;
}

}  // namespace

bool quitOnTerminate(QObject* owner) {
    if (gTerminatePair[0] >= 0) return true;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        qCWarning(lcQuitOnTerminate) << "no socket for the stop signal:" << errno;
        return false;
    }
    gTerminatePair[0] = pair[0];
    gTerminatePair[1] = pair[1];
    auto* notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = pair[1]] {
        char drained[16];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        qCInfo(lcQuitOnTerminate) << "stopped by SIGTERM: the application ends";
        // Not quit(): that asks the windows to close first, and the main
        // window turns a close into the cashier's sign-out question.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    // The first signal asks for the quit; a second one, while the
    // application winds down, takes the default action and ends it.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        qCWarning(lcQuitOnTerminate) << "the stop signal is not handled:" << errno;
        return false;
    }
    return true;
}

#else

bool quitOnTerminate(QObject*) { return false; }

#endif

}  // namespace kelo
