/*
 * Launches a program detached from the application and reports its exit through the object that
 * start() returns. After the launch, watch() picks one source of news: a process handle on
 * Windows, a pidfd on Linux, or a poll timer where neither can be used. The sources all lead to
 * finish(), which silences them and emits ended(). The destructor gives back the handle or
 * descriptor and leaves the process alone.
 */
#include "widgets/business/state/detached_process.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kelo {

namespace {

constexpr int kDetachedPollMs = 500;

}  // namespace

Result<DetachedProcess*> DetachedProcess::start(const QString& program, const QStringList& arguments, QObject* parent) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The program gets none of the application's standard channels: a pipe
    // it inherited would keep whoever reads the application's output waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        const QString reason = process.errorString();
        return Error::io(reason.isEmpty() ? QStringLiteral("cannot start ") + program : reason);
    }
    auto* started = new DetachedProcess(pid, parent);
    started->watch();
    return started;
}

DetachedProcess::DetachedProcess(qint64 pid, QObject* parent) : QObject(parent), pid_(pid) {}

DetachedProcess::~DetachedProcess() {
#ifdef Q_OS_WIN
    if (handle_) ::CloseHandle(HANDLE(handle_));
#else
    if (pidfd_ >= 0) ::close(pidfd_);
#endif
}

void DetachedProcess::watch() {
#ifdef Q_OS_WIN
    handle_ = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid_));
    if (handle_) {
        winNotifier_ = new QWinEventNotifier(HANDLE(handle_), this);
        connect(winNotifier_, &QWinEventNotifier::activated, this, &DetachedProcess::finish);
        return;
    }
#else
#if defined(Q_OS_LINUX) && defined(SYS_pidfd_open)
    // The process is not our child, so no signal tells of its end; its pidfd
    // becomes readable when it exits.
    pidfd_ = int(::syscall(SYS_pidfd_open, pid_t(pid_), 0));
    if (pidfd_ >= 0) {
        notifier_ = new QSocketNotifier(qintptr(pidfd_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &DetachedProcess::finish);
        return;
    }
#endif
#endif
    // An exit found here is reported through the event loop, because start() has not returned yet
    // and nobody can have connected to ended(). On Windows this point is reached only without a
    // handle, which exited() counts as gone.
    if (exited()) {
        QTimer::singleShot(0, this, &DetachedProcess::finish);
        return;
    }
    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, [this] {
        if (exited()) finish();
    });
    poll_->start(kDetachedPollMs);
}

bool DetachedProcess::exited() const {
#ifdef Q_OS_WIN
    return !handle_;
#else
    // Signal 0 delivers nothing and only tests whether the pid exists. A refusal for lack of
    // permission still means a living process, so ESRCH alone counts as the end.
    return ::kill(pid_t(pid_), 0) != 0 && errno == ESRCH;
#endif
}

void DetachedProcess::finish() {
    if (!running_) return;
    running_ = false;
    // A pidfd stays readable after the exit, so its notifier would fire again and again if it
    // stayed enabled.
    if (notifier_) notifier_->setEnabled(false);
    if (poll_) poll_->stop();
#ifdef Q_OS_WIN
    if (winNotifier_) winNotifier_->setEnabled(false);
#endif
    emit ended();
}

}  // namespace kelo

#include "moc_detached_process.cpp"
