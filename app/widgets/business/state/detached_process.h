#pragma once
// A program started as a process of its own rather than as a child of the
// application: it keeps running when the object that started it, its dialog
// or the whole application goes away. The updater starts the installer so,
// since the installer closes the application to replace it.
//
// The object only watches: ended() comes once when the process has exited
// (a pidfd on Linux, the process handle on Windows, a look every half second
// elsewhere). Destroying it stops the watching, never the process.
//
//   Result<DetachedProcess*> started = DetachedProcess::start(path, {}, this);
//   if (!started) return showError(started.error().message);
//   connect(*started, &DetachedProcess::ended, this, [this] { close(); });
#include "utils/result.h"

#include <QObject>
#include <QStringList>

class QSocketNotifier;
class QTimer;
class QWinEventNotifier;

namespace kelo {

class DetachedProcess : public QObject {
    Q_OBJECT
public:
    // Starts `program` with `arguments` in a session of its own; fails with
    // the system's reason when it cannot be started.
    static Result<DetachedProcess*> start(const QString& program, const QStringList& arguments,
                                          QObject* parent = nullptr);
    ~DetachedProcess() override;

    qint64 pid() const { return pid_; }
    bool running() const { return running_; }

signals:
    void ended();

private:
    DetachedProcess(qint64 pid, QObject* parent);
    void watch();
    void finish();
    bool exited() const;

    qint64 pid_;
    bool running_ = true;
    int pidfd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* poll_ = nullptr;
    void* handle_ = nullptr;
    QWinEventNotifier* winNotifier_ = nullptr;
};

}  // namespace kelo
