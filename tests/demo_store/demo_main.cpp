// kelo-demo-store: the demo store as a program, for scripts/run.
//
//   kelo-demo-store [--port N] [--seed DIR] [--state FILE] [--quiet]
//                   [--broker-host H --broker-port N --broker-user U] [--printer-port N] [--usb-device PATH]
//                   [--menu-goods N [--menu-long-names K]]
//
// Listens on 127.0.0.1 (port 0 picks a free one), prints the port alone on
// the first line of standard output and serves until it is killed. With a
// broker port it hands that broker out to the terminals and publishes the
// store's pushes on it; the broker password comes from the environment
// variable KELO_DEMO_BROKER_PASSWORD, never from the command line, which
// every user of the machine can read. With --menu-goods the store sells a
// generated menu of that many goods instead of its own (demo_big_menu.h),
// K of them with a name of 10,240 characters with --menu-long-names.
#include "demo_big_menu.h"
#include "demo_push.h"
#include "demo_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelo-demo-store"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The demo store: a simulated back-end on loopback."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 = a free port)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("The folder of the fixed answers."),
                                  QStringLiteral("dir"), kelo::demo::seedDir());
    QCommandLineOption stateOption(QStringLiteral("state"), QStringLiteral("Keep the store's state in this file across runs."),
                                   QStringLiteral("file"));
    QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log each request."));
    QCommandLineOption brokerHostOption(QStringLiteral("broker-host"), QStringLiteral("The push broker's loopback address."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption brokerPortOption(QStringLiteral("broker-port"), QStringLiteral("The push broker's port (0 = no pushes)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption brokerUserOption(QStringLiteral("broker-user"), QStringLiteral("The user the store publishes as."),
                                        QStringLiteral("user"));
    QCommandLineOption printerPortOption(QStringLiteral("printer-port"),
                                         QStringLiteral("The port of the LAN receipt printer on 127.0.0.1."),
                                         QStringLiteral("port"), QStringLiteral("9100"));
    QCommandLineOption usbDeviceOption(QStringLiteral("usb-device"),
                                       QStringLiteral("The device the USB printers' jobs go to (none: no USB jobs)."),
                                       QStringLiteral("path"));
    QCommandLineOption menuGoodsOption(QStringLiteral("menu-goods"),
                                       QStringLiteral("Sell a generated menu of this many goods (0 = the store's own)."),
                                       QStringLiteral("count"), QStringLiteral("0"));
    QCommandLineOption longNamesOption(QStringLiteral("menu-long-names"),
                                       QStringLiteral("Of the generated menu's goods, give this many a name of 10,240 characters."),
                                       QStringLiteral("count"), QStringLiteral("0"));
    parser.addOptions({portOption, seedOption, stateOption, quietOption, brokerHostOption, brokerPortOption,
                       brokerUserOption, printerPortOption, usbDeviceOption, menuGoodsOption, longNamesOption});
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "kelo-demo-store: bad port " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    const uint brokerPort = parser.value(brokerPortOption).toUInt(&ok);
    const bool brokerOk = ok && brokerPort <= 65535;
    const uint printerPort = parser.value(printerPortOption).toUInt(&ok);
    if (!brokerOk || !ok || printerPort == 0 || printerPort > 65535) {
        err << "kelo-demo-store: bad broker or printer port" << Qt::endl;
        return 2;
    }
    const uint menuGoods = parser.value(menuGoodsOption).toUInt(&ok);
    if (!ok || menuGoods > 1'000'000) {
        err << "kelo-demo-store: bad goods count " << parser.value(menuGoodsOption) << Qt::endl;
        return 2;
    }
    const uint longNames = parser.value(longNamesOption).toUInt(&ok);
    if (!ok || longNames > menuGoods) {
        err << "kelo-demo-store: bad long-name count " << parser.value(longNamesOption)
            << " (at most the goods of --menu-goods)" << Qt::endl;
        return 2;
    }
    // Pushes stay on this machine.
    if (!QHostAddress(parser.value(brokerHostOption)).isLoopback()) {
        err << "kelo-demo-store: the broker must be on a loopback address" << Qt::endl;
        return 2;
    }

    kelo::fixture::FixtureBackend backend;
    backend.setControlEnabled(true);
    kelo::demo::DemoStore store(backend, {.seedFolder = parser.value(seedOption),
                                          .stateFile = parser.value(stateOption),
                                          .brokerHost = parser.value(brokerHostOption),
                                          .brokerPort = int(brokerPort),
                                          .brokerUser = parser.value(brokerUserOption),
                                          .brokerPassword = qEnvironmentVariable("KELO_DEMO_BROKER_PASSWORD"),
                                          .printerPort = int(printerPort),
                                          .usbDevice = parser.value(usbDeviceOption)});
    if (auto installed = store.install(); !installed) {
        err << "kelo-demo-store: " << installed.error().message << Qt::endl;
        return 2;
    }
    if (menuGoods > 0) kelo::demo::addBigMenu(backend, int(menuGoods), int(longNames));
    kelo::demo::DemoPush push(store, {.usbDevice = parser.value(usbDeviceOption)});
    push.start();
    if (auto listening = backend.listen(quint16(port)); !listening) {
        err << "kelo-demo-store: cannot listen: " << listening.error().message << Qt::endl;
        return 1;
    }
    if (!parser.isSet(quietOption)) backend.logRequestsTo(err);
    std::printf("%u\n", unsigned(backend.port()));
    std::fflush(stdout);
    err << "kelo-demo-store: listening on " << backend.baseUrl() << Qt::endl;
    return app.exec();
}
