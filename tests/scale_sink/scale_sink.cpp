/*
 * Runs one QTcpServer per loopback address, all on one port, and plays a scale on every connection
 * they accept. listen() fills servers_, whose newConnection signals lead to accept(); there a
 * connection's bytes are gathered until CR LF ETX, recorded, and met as behaviour_ decides. A hung
 * line's number is shared between its connection and held_, so held(), answerHeld() and the
 * sender's close agree on whether it still waits.
 */
#include "scale_sink/scale_sink.h"

#include <QFile>
#include <QTcpSocket>

#include <utility>

namespace kelo::loopback {

ScaleSink::ScaleSink(QObject* parent) : QObject(parent) {}

ScaleSink::~ScaleSink() = default;

Result<void> ScaleSink::listen(quint16 port, const QList<QHostAddress>& addresses) {
    for (const QHostAddress& address : addresses) {
        if (!address.isLoopback()) return Error::argument(QStringLiteral("the scale sink listens on loopback only"));
        auto server = std::make_unique<QTcpServer>();
        // A port once bound wins over the argument: with port 0 the first address may get 40123,
        // and the next address then asks for 40123 too.
        if (!server->listen(address, port_ ? port_ : port))
            return Error::io(QStringLiteral("cannot listen on %1:%2: %3")
                                 .arg(address.toString())
                                 .arg(port_ ? port_ : port)
                                 .arg(server->errorString()));
        port_ = server->serverPort();
        QTcpServer* raw = server.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { accept(raw); });
        servers_.push_back(std::move(server));
    }
    return {};
}

void ScaleSink::setBehaviour(std::function<Behaviour(int line)> behaviour) {
    if (!behaviour) {
        behaviour_ = nullptr;
        return;
    }
    behaviour_ = [b = std::move(behaviour)](int line, const QByteArray&) { return b(line); };
}

void ScaleSink::setBehaviourByText(std::function<Behaviour(const QByteArray& line)> behaviour) {
    if (!behaviour) {
        behaviour_ = nullptr;
        return;
    }
    behaviour_ = [b = std::move(behaviour)](int, const QByteArray& line) { return b(line); };
}

int ScaleSink::held() const {
    int n = 0;
    for (const Held& h : held_)
        if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState && *h.waiting) ++n;
    return n;
}

int ScaleSink::answerHeld() {
    int n = 0;
    // The list is emptied first, so a hung line is answered at most once; entries whose connection
    // has closed go without an answer.
    const auto held = std::exchange(held_, {});
    for (const Held& h : held) {
        if (!h.socket || h.socket->state() != QAbstractSocket::ConnectedState || !*h.waiting) continue;
        *h.waiting = 0;
        h.socket->write("0");
        ++n;
    }
    return n;
}

// Lines are numbered by the size of lines_, so the next line after this is number 1 again. open_
// and held_ are kept, as they follow the connections themselves.
void ScaleSink::clear() {
    lines_.clear();
    frames_.clear();
    addresses_.clear();
    ended_.clear();
    connections_ = 0;
}

void ScaleSink::accept(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        ++connections_;
        ++open_;
        auto buffer = std::make_shared<QByteArray>();
        // The line of this connection left unanswered (0: none).
        auto waiting = std::make_shared<int>(0);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --open_;
            socket->deleteLater();
        });
        // Setting the number back to 0 records the line once and takes it out of held().
        connect(socket, &QTcpSocket::readChannelFinished, this, [this, waiting] {
            if (*waiting == 0) return;
            ended_.append(*waiting);
            *waiting = 0;
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, waiting] {
            *buffer += socket->readAll();
            // TCP may split a line: "AB\r\n" followed by "\x03" returns here the first time and
            // completes on the second read as the line "AB".
            if (!buffer->endsWith("\r\n\x03")) return;
            const QByteArray frame = *buffer;
            buffer->clear();
            const QByteArray line = frame.left(frame.size() - 3);
            lines_.append(line);
            frames_.append(frame);
            const QString from = socket->localAddress().toString();
            addresses_.append(from);
            if (!log_.isEmpty()) {
                QFile file(log_);
                if (file.open(QIODevice::Append)) file.write(from.toUtf8() + '\t' + line.toHex() + '\n');
            }
            const Behaviour b = behaviour_ ? behaviour_(int(lines_.size()), line) : Answer;
            *waiting = b == Hang ? int(lines_.size()) : 0;
            if (b == Hang) held_.append({socket, waiting});
            // A hung line is in held_ by now, so a slot may call answerHeld() at once.
            emit lineReceived(line);
            switch (b) {
            case Answer: socket->write("0"); break;
            case Refuse: socket->write("E1"); break;
            case Hang: break;
            case Drop: socket->abort(); break;
            }
        });
    }
}

}  // namespace kelo::loopback

#include "moc_scale_sink.cpp"
