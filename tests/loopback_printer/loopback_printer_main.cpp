// kelo-loopback-printer: a loopback receipt printer for the demo run.
//
//   kelo-loopback-printer --port N --out DIR [--host 127.0.0.1] [--device FIFO]
//
// Listens on the loopback address (port 0 picks a free one), prints the port
// alone on the first line of standard output, writes each job it receives as
// a text file in DIR and prints the file's path; serves until it is killed.
// With --device it also takes the jobs written to that FIFO (made when
// missing), as a USB printer takes what the USB bridge writes to it.
#include "loopback_printer/loopback_printer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelo-loopback-printer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A loopback receipt printer that writes each job as a text file."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0 = a free port)."), QStringLiteral("port"),
                                  QStringLiteral("9100"));
    QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Loopback address to listen on."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The folder the jobs are written to."),
                                 QStringLiteral("dir"));
    QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("A FIFO to take jobs from as well."),
                                    QStringLiteral("fifo"));
    parser.addOptions({portOption, hostOption, outOption, deviceOption});
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "kelo-loopback-printer: bad port " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    if (parser.value(outOption).isEmpty()) {
        err << "kelo-loopback-printer: --out DIR is required" << Qt::endl;
        return 2;
    }
    const QHostAddress host(parser.value(hostOption));
    kelo::loopback::LoopbackPrinter printer(parser.value(outOption));
    if (auto listening = printer.listen(quint16(port), host); !listening) {
        err << "kelo-loopback-printer: " << listening.error().message << Qt::endl;
        return 1;
    }
    if (parser.isSet(deviceOption)) {
        if (auto watching = printer.watchDevice(parser.value(deviceOption)); !watching) {
            err << "kelo-loopback-printer: " << watching.error().message << Qt::endl;
            return 1;
        }
    }
    QObject::connect(&printer, &kelo::loopback::LoopbackPrinter::jobWritten, &printer,
                     [&err](const QString& path, const QString&) { err << "printed " << path << Qt::endl; });
    std::printf("%u\n", unsigned(printer.port()));
    std::fflush(stdout);
    return app.exec();
}
