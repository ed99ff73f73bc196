#pragma once
// Loopback printers for the engine's tests: each listens on its own
// 127.0.N.x address and port and records what it takes, or misbehaves the
// way real printers do (close early, reset, stop reading, never close,
// answer with data, pause mid-job and go on).
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

namespace kelo::test {

class PrintSink : public QObject {
public:
    // pause: takes `limit` bytes of a job, then nothing (paper out, cover
    // open) until resume() or, when `pauseFor` is set, until that time has
    // passed; then the rest, and closes at the job's end as a printer does.
    enum class Mode { record, closeAfter, resetAfter, stopReading, neverClose, answer, pause };

    PrintSink(const QString& address, quint16 port, Mode mode = Mode::record, qint64 limit = 0)
        : mode_(mode), limit_(limit) {
        server_.listen(QHostAddress(address), port);
        if (mode == Mode::stopReading || mode == Mode::closeAfter || mode == Mode::resetAfter || mode == Mode::pause) {
            // Accepted sockets inherit a small receive buffer. A printer that
            // gives up half way must not have the rest acknowledged by its
            // kernel first (loopback buffers grow to many megabytes), or the
            // sender would rightly count the whole job as taken.
            int size = mode == Mode::stopReading || mode == Mode::pause ? 4096 : 64 << 10;
            ::setsockopt(int(server_.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        }
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    ~PrintSink() override {
        for (int fd : held_) ::close(fd);
    }
    bool listening() const { return server_.isListening(); }
    // The port listened on (a free one when 0 was asked for).
    quint16 port() const { return server_.serverPort(); }

    // Mode::pause: how long a pause lasts; 0: until resume().
    std::chrono::milliseconds pauseFor{0};
    // The printer goes on (Mode::pause): it takes what it holds and the rest.
    void resume() {
        if (resumed) return;
        paused_ = false;
        resumed = true;
        const auto held = pausedSockets_;
        pausedSockets_.clear();
        for (const QPointer<QTcpSocket>& s : held)
            if (s) {
                s->setReadBufferSize(0);
                takePaused(s);
            }
    }
    bool paused() const { return paused_; }
    bool resumed = false;

    // Every connection's bytes, in arrival order.
    QList<QByteArray> jobs;
    int connections = 0;
    QList<qint64> acceptedAt;  // epoch milliseconds of each connection
    QByteArray all() const { return jobs.join(); }

private:
    void accept() {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            ++connections;
            acceptedAt.append(QDateTime::currentMSecsSinceEpoch());
            const qsizetype index = jobs.size();
            jobs.append(QByteArray());
            if (mode_ == Mode::pause) {
                acceptPausing(s, index);
                continue;
            }
            if (mode_ == Mode::stopReading) {
                // Keep the socket, read nothing: the sender's buffers fill up.
                s->setReadBufferSize(1);
                s->setParent(this);
                continue;
            }
            if (mode_ == Mode::answer) s->write("\x10\x04\x01 status");
            // Qt closes a socket at the peer's end of stream; a second
            // descriptor keeps the connection open as such a printer does.
            if (mode_ == Mode::neverClose) held_.append(::dup(int(s->socketDescriptor())));
            if (mode_ == Mode::closeAfter || mode_ == Mode::resetAfter) s->setReadBufferSize(64 << 10);
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, index] {
                jobs[index] += s->readAll();
                if ((mode_ == Mode::closeAfter || mode_ == Mode::resetAfter) && jobs[index].size() >= limit_) {
                    if (mode_ == Mode::resetAfter) {
                        linger l{1, 0};
                        ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
                    }
                    s->abort();
                }
            });
            QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
                if (mode_ != Mode::neverClose) s->close();
                s->deleteLater();
            });
            // A printer that does not close keeps its side open after the end.
            if (mode_ != Mode::neverClose)
                QObject::connect(s, &QTcpSocket::readChannelFinished, s, [s] { s->disconnectFromHost(); });
        }
    }

    // Pausing, Qt takes no more than a small buffer from the socket: the
    // printer's buffers fill and the sender waits. Qt closes its socket at
    // the sender's end of the job; a second descriptor holds the connection
    // until the printer has gone on and taken everything.
    void acceptPausing(QTcpSocket* s, qsizetype index) {
        s->setParent(this);
        s->setReadBufferSize(4096);
        indexOf_.insert(s, index);
        held_.append(::dup(int(s->socketDescriptor())));
        heldOf_.insert(s, held_.last());
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { takePaused(s); });
        QObject::connect(s, &QTcpSocket::readChannelFinished, this, [this, s] {
            ended_.insert(s);
            takePaused(s);
        });
    }
    void takePaused(QTcpSocket* s) {
        if (paused_) return;
        QByteArray& job = jobs[indexOf_.value(s)];
        if (!resumed && job.size() < limit_) {
            job += s->read(limit_ - job.size());
            if (job.size() < limit_) return;
            paused_ = true;
            pausedSockets_.append(s);
            if (pauseFor.count() > 0) QTimer::singleShot(pauseFor, this, [this] { resume(); });
            return;
        }
        job += s->readAll();
        if (!ended_.contains(s) || s->bytesAvailable() > 0) return;
        // All taken: the printer closes, as at the end of every job.
        const int held = heldOf_.take(s);
        held_.removeOne(held);
        ::close(held);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QList<int> held_;
    QHash<QTcpSocket*, qsizetype> indexOf_;
    QHash<QTcpSocket*, int> heldOf_;
    QSet<QTcpSocket*> ended_;
    bool paused_ = false;
    QList<QPointer<QTcpSocket>> pausedSockets_;
    Mode mode_;
    qint64 limit_;
};

// Runs the event loop until `done` or the time-out; true when done.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

}  // namespace kelo::test
