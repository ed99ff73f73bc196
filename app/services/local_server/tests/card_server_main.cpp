// Child process of the descriptor test: the card-reader server on loopback
// at the port of its argument. The test lowers its descriptor limit before
// it runs. It prints "listening" once it listens and "text "
// with every chunk the server hands to its handler.
#include "services/local_server/tcp_server.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    kelo::TcpServerSettings settings;
    settings.port = quint16(QByteArray(argv[1]).toUInt());
    kelo::TcpServer server(settings);
    server.onMessage = [](const QString& text) {
        std::fprintf(stdout, "text %s\n", qPrintable(text));
        std::fflush(stdout);
    };
    server.startServer(QStringLiteral("127.0.0.1"), QStringLiteral("FX07_O54_CGR"));
    if (!server.isListening()) return 1;
    std::fprintf(stdout, "listening\n");
    std::fflush(stdout);
    return app.exec();
}
