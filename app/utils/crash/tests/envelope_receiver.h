#pragma once
// A minimal HTTP receiver on 127.0.0.1 standing in for the crash-reporting
// service: it records each request and answers with a chosen status.
#include "utils/json/json.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace kelo::test {

class EnvelopeReceiver : public QObject {
public:
    struct Request {
        QByteArray head;  // request line and headers
        QByteArray body;
        // The event inside the envelope (its third line).
        Json event() const {
            const QList<QByteArray> lines = body.split('\n');
            if (lines.size() < 3) return {};
            Result<Json> e = Json::parse(lines[2]);
            return e ? e.value() : Json();
        }
    };

    std::vector<Request> requests;
    int status = 200;

    EnvelopeReceiver() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString dsn(const char* key = "0123456789abcdef0123456789abcdef", int project = 42) const {
        return QStringLiteral("http://%1@127.0.0.1:%2/%3")
            .arg(QLatin1StringView(key))
            .arg(server_.serverPort())
            .arg(project);
    }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length) return;
        requests.push_back({head, buffer.mid(end + 4, length)});
        buffers_.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace kelo::test
