// kelo-demo-store: the demo store as a program, for scripts/run.
//
//   kelo-demo-store [--port N] [--seed DIR] [--state FILE] [--quiet]
//
// Listens on 127.0.0.1 (port 0 picks a free one), prints the port alone on
// the first line of standard output and serves until it is killed.
#include "demo_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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
                                  QStringLiteral("dir"), QStringLiteral(KELO_DEMO_SEED_DIR));
    QCommandLineOption stateOption(QStringLiteral("state"), QStringLiteral("Keep the store's state in this file across runs."),
                                   QStringLiteral("file"));
    QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log each request."));
    parser.addOptions({portOption, seedOption, stateOption, quietOption});
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "kelo-demo-store: bad port " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    kelo::fixture::FixtureBackend backend;
    backend.setControlEnabled(true);
    kelo::demo::DemoStore store(backend, {.seedFolder = parser.value(seedOption), .stateFile = parser.value(stateOption)});
    if (auto installed = store.install(); !installed) {
        err << "kelo-demo-store: " << installed.error().message << Qt::endl;
        return 2;
    }
    if (auto listening = backend.listen(quint16(port)); !listening) {
        err << "kelo-demo-store: cannot listen: " << listening.error().message << Qt::endl;
        return 1;
    }
    if (!parser.isSet(quietOption)) {
        QObject::connect(&backend, &kelo::fixture::FixtureBackend::requestReceived, &backend,
                         [&err](const kelo::fixture::RecordedRequest& r) {
                             err << r.method << ' ' << r.path << (r.query.isEmpty() ? QString() : u'?' + r.query)
                                 << Qt::endl;
                         });
    }
    std::printf("%u\n", unsigned(backend.port()));
    std::fflush(stdout);
    err << "kelo-demo-store: listening on " << backend.baseUrl() << Qt::endl;
    return app.exec();
}
