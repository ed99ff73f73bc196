/*
 * Listens on the loopback address, with or without TLS, and hands the connections of either
 * listener to one path: bytes are gathered per socket until a request is whole, the request is
 * appended to a public list, and the canned answer goes back before the connection is closed.
 * Connections are served from signals, so the test has to keep the event loop going while its
 * client waits. The port and the base URL mean something once start() has returned true.
 */
#pragma once
// An HTTP server on 127.0.0.1 that answers every request with one canned
// answer and records what it got. Started with TLS, it has a certificate
// made for the test run (by the openssl tool); trusting that certificate
// (certificatePem()) or not decides whether a client may talk to it.
//
//   kelo::test::RecordingHttpServer tls;
//   ASSERT_TRUE(tls.start(kelo::test::RecordingHttpServer::Tls));
//   kelo::initTrustedRoots(tls.certificatePem());
//   client.configure({.apiBase = tls.baseUrl()});
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <vector>

namespace kelo::test {

class RecordingHttpServer : public QObject {
public:
    struct Request {
        QByteArray head;  // request line and headers
        QByteArray body;
    };
    std::vector<Request> requests;
    // Read together with `answer` when a reply is written, so a test may change both between
    // requests.
    int status = 200;
    QByteArray answer = R"({"code":0,"msg":"ok"})";

    enum Transport { Plain, Tls };

    // Listens (for TLS after making the certificate); false when that fails.
    bool start(Transport transport = Plain) {
        tls_ = transport == Tls;
        if (!tls_) {
            connect(&plain_, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket* socket = plain_.nextPendingConnection()) accept(socket);
            });
            return plain_.listen(QHostAddress::LocalHost);
        }
        QProcess openssl;
        // The key is written without a pass phrase (-nodes), as QSslKey gets none below, and the
        // address stands in subjectAltName, where clients look when they match the host of the
        // URL.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir_.filePath("key.pem"), "-out",
                       dir_.filePath("cert.pem")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return false;
        QFile certFile(dir_.filePath("cert.pem")), keyFile(dir_.filePath("key.pem"));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return false;
        pem_ = certFile.readAll();
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(pem_));
        conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        server_.setSslConfiguration(conf);
        connect(&server_, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) accept(socket);
        });
        return server_.listen(QHostAddress::LocalHost);
    }

    // Empty after a plain start, as no certificate is made then.
    QByteArray certificatePem() const { return pem_; }
    quint16 port() const { return tls_ ? server_.serverPort() : plain_.serverPort(); }
    QString baseUrl() const {
        return (tls_ ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) + QString::number(port());
    }

private:
    void accept(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    void read(QTcpSocket* socket) {
        // One readyRead may bring just a part of a request, so each socket has its own buffer that
        // lasts between calls.
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        // With the blank line at 100 and a Content-Length of 5, the request is whole at 100 + 4 +
        // 5 = 109 bytes; without that header the length stays 0.
        if (buffer.size() < end + 4 + length) return;
        requests.push_back({head, buffer.mid(end + 4, length)});
        // `buffer` refers into the hash and is dead after this, so the request is copied out
        // first.
        buffers_.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
        socket->disconnectFromHost();
    }

    bool tls_ = false;
    QTemporaryDir dir_;
    QTcpServer plain_;
    QSslServer server_;
    QByteArray pem_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace kelo::test
