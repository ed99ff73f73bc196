// Child process of the server's tests that need a process of their own: the
// card-reader server at the port of its first argument, on the address of
// its second (loopback when absent). The descriptor test lowers its limit
// before it runs. With a third argument, a reader bound to that address
// connects to the server and sends a card, as the network-namespace test
// has it. It prints "listening" once the server listens, "text " with every
// chunk the server hands to its handler and "reply " with what the reader is
// answered.
#include "services/local_server/tcp_server.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <cstdio>

namespace {

void print(const QByteArray& line) {
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    kelo::TcpServerSettings settings;
    settings.port = quint16(QByteArray(argv[1]).toUInt());
    const QString address = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("127.0.0.1");
    kelo::TcpServer server(settings);
    server.onMessage = [](const QString& text) {
        print("text " + text.toUtf8());
        return kelo::Result<void>();
    };
    server.startServer(address, QStringLiteral("FX07_O54_CGR"));
    if (!server.isListening()) return 1;
    print("listening");

    QTcpSocket reader;
    if (argc > 3) {
        QObject::connect(&reader, &QTcpSocket::connected, [&] { reader.write(R"({"uid":"04A1B2"})"); });
        QObject::connect(&reader, &QTcpSocket::readyRead, [&] { print("reply " + reader.readAll()); });
        if (!reader.bind(QHostAddress(QString::fromLatin1(argv[3])))) return 3;
        reader.connectToHost(QHostAddress(address), settings.port);
    }
    return app.exec();
}
