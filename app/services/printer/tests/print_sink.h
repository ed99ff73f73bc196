#pragma once
// Loopback printers for the engine's tests: each listens on its own
// 127.0.N.x address and port and records what it takes, or misbehaves the
// way real printers do (close early, reset, stop reading, never close,
// answer with data).
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace kelo::test {

class PrintSink : public QObject {
public:
    enum class Mode { record, closeAfter, resetAfter, stopReading, neverClose, answer };

    PrintSink(const QString& address, quint16 port, Mode mode = Mode::record, qint64 limit = 0)
        : mode_(mode), limit_(limit) {
        server_.listen(QHostAddress(address), port);
        if (mode == Mode::stopReading || mode == Mode::closeAfter || mode == Mode::resetAfter) {
            // Accepted sockets inherit a small receive buffer. A printer that
            // gives up half way must not have the rest acknowledged by its
            // kernel first (loopback buffers grow to many megabytes), or the
            // sender would rightly count the whole job as taken.
            int size = mode == Mode::stopReading ? 4096 : 64 << 10;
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

    QTcpServer server_;
    QList<int> held_;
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
