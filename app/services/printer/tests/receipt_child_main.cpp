// The child process of the kill tests: signs the engine in on the given
// preference and database files, prints one task job per task to a loopback
// printer (with a pause between jobs when given, so a kill comes while the
// queue is still full), and says "receipt <task>" for every receipt it
// stored, until it is killed.
//
//   printer_receipt_child <prefs> <database> <api base> <printer address> <port> <tasks> [<pause ms>]
#include "print_job_text.h"
#include "request/kelo_http_manager.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include <cstdio>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 && args.size() != 8) {
        std::fprintf(stderr, "usage: printer_receipt_child prefs database api-base address port tasks [pause-ms]\n");
        return 2;
    }
    auto opened = PreferenceStore::open(args[1]);
    if (!opened) {
        std::fprintf(stderr, "error: %s\n", qPrintable(opened.error().message));
        return 1;
    }
    std::unique_ptr<PreferenceStore> prefs = std::move(opened.value());
    KeloDatabase db(args[2]);
    KeloHttpManager::instance().configure(
        {.apiBase = args[3], .connectTimeout = 60s, .sendTimeout = 60s, .receiveTimeout = 60s});
    KeloHttpManager::instance().setPreferenceStore(prefs.get());
    const QString address = args[4];
    const int tasks = args[6].toInt();

    PrinterEnvironment env;
    env.deviceId = [] { return u"dev-1"_s; };
    env.database = [&db] { return &db; };
    env.preferences = [&prefs] { return prefs.get(); };
    env.isInitialised = [] { return true; };
    env.toast = [](const QString&) {};
    env.watchUsbDevices = false;
    env.net.port = quint16(args[5].toUInt());
    env.queueGap = std::chrono::milliseconds(args.size() == 8 ? args[7].toInt() : 0);
    env.receiptInterval = 1h;
    KeloPrinterManager manager(env);
    manager.login();
    for (int i = 0; i < tasks; ++i)
        (void)manager.printTaskProcessor()->newTask(
            test::printJobText(0, address, 1, u"task %1"_s.arg(i), u",\"taskId\":%1"_s.arg(700 + i)));

    QSet<QString> told;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        for (const QString& key : prefs->getKeys()) {
            if (!key.startsWith(u"localPrinterReceipt.12.345."_s) || told.contains(key)) continue;
            told.insert(key);
            std::printf("receipt %s\n", qPrintable(key.mid(QStringLiteral("localPrinterReceipt.12.345.").size())));
            std::fflush(stdout);
        }
    });
    watch.start(10);
    return app.exec();
}
