// kelo-fixture-backend: the fixture back-end as a program, for the demo run and
// end-to-end tests of the built application.
//
//   kelo-fixture-backend [--port N] [--fixtures DIR]... [--quiet]
//
// Listens on 127.0.0.1 (port 0, the default, picks a free one), prints the
// port alone on the first line of standard output, and serves the rules of the
// given folders plus those posted to the control endpoints (README.md).
#include "fixture_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelo-fixture-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback HTTP back-end answering from JSON fixture files."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 = a free port)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("A folder of *.json rules (repeatable)."),
                                      QStringLiteral("dir"));
    QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log each request."));
    parser.addOptions({portOption, fixturesOption, quietOption});
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "kelo-fixture-backend: bad port " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    kelo::fixture::FixtureBackend backend;
    backend.setControlEnabled(true);
    int rules = 0;
    for (const QString& dir : parser.values(fixturesOption)) {
        auto loaded = backend.loadFolder(dir);
        if (!loaded) {
            err << "kelo-fixture-backend: " << loaded.error().message << Qt::endl;
            return 2;
        }
        rules += *loaded;
    }
    if (auto listening = backend.listen(quint16(port)); !listening) {
        err << "kelo-fixture-backend: cannot listen: " << listening.error().message << Qt::endl;
        return 1;
    }
    if (!parser.isSet(quietOption)) backend.logRequestsTo(err);
    std::printf("%u\n", unsigned(backend.port()));
    std::fflush(stdout);
    err << "kelo-fixture-backend: " << rules << " rules, listening on " << backend.baseUrl() << Qt::endl;
    return app.exec();
}
