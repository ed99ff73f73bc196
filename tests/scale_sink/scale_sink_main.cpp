// kelo-scale-sink: the demo run's LAN barcode scales.
//
//   kelo-scale-sink --port N [--log FILE] [--address 127.0.0.1 --address 127.0.0.2]
//
// Listens on the loopback addresses (port 0 picks a free one), prints the
// port alone on the first line of standard output and answers every command
// line as a scale takes it; with --log each line is appended to FILE.
#include "scale_sink/scale_sink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelo-scale-sink"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback LAN barcode scales that take every command line."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0 = a free port)."),
                                  QStringLiteral("port"), QStringLiteral("4001"));
    QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("A file the lines are appended to."),
                                 QStringLiteral("file"));
    QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("A loopback address (repeatable)."),
                                     QStringLiteral("address"));
    parser.addOptions({portOption, logOption, addressOption});
    parser.process(app);
    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "kelo-scale-sink: bad port " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    QList<QHostAddress> addresses;
    for (const QString& a : parser.values(addressOption)) addresses.append(QHostAddress(a));
    if (addresses.isEmpty()) addresses = {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("127.0.0.2"))};
    kelo::loopback::ScaleSink sink;
    if (parser.isSet(logOption)) sink.setLog(parser.value(logOption));
    if (auto listening = sink.listen(quint16(port), addresses); !listening) {
        err << "kelo-scale-sink: " << listening.error().message << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << sink.port() << Qt::endl;
    return app.exec();
}
