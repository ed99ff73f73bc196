#pragma once
// An HTTP server on 127.0.0.1 that answers every request with a redirect to
// one address, counting the requests: the hop that tests of "where may a
// download go" need.
//
//   kelo::test::RedirectServer moved(u"http://0.0.0.0:8080/a.png"_s);
//   fetch(moved.url());   // the client is sent on to the address above
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace kelo::test {

class RedirectServer {
public:
    explicit RedirectServer(QString location) : location_(std::move(location)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    s->write("HTTP/1.1 302 Found\r\nLocation: " + location_.toUtf8() +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/moved.png").arg(server_.serverPort()); }
    int requests = 0;

private:
    QString location_;
    QTcpServer server_;
};

}  // namespace kelo::test
