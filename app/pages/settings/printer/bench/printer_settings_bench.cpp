// The printer settings at the size of a big store, against their budgets
// (the fastest of five runs): the printer tab building 100 cards <= 200 ms;
// a status change showing on its card, without a reload, <= 16 ms; the
// failed-task ids collected in pages of 100 (1,000 of them) and reprinted in
// one request, over loopback HTTP, <= 1 s; a loopback search with three
// printers listing them in the LAN picker <= 1.5 s. With --check-budgets the
// program fails when a budget is exceeded (run it so on a quiet machine; it
// is no CTest case). It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_manage.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "request/kelo_http_manager.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/kelo_printer_net_scanner.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Futures answer through the event loop, so waiting has to process events; a blocking wait would
// keep the answer from arriving. The loop polls without sleeping, which costs CPU but notices the
// end quickly. It returns false once the limit has passed with done() still false.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QList<BrandPrinterList> benchPrinters(int n) {
    QList<BrandPrinterList> rows;
    for (int i = 1; i <= n; ++i)
        rows << BrandPrinterList{.deviceLocation = i % 3, .id = i, .ipAddress = u"10.0.%1.%2"_s.arg(i / 200).arg(i % 200),
                                 .name = u"打印机 %1"_s.arg(i), .printerBrand = i % 4, .printTypeLs = {{u"外卖订单小票"_s, 1}, {u"堂食订单小票"_s, 2}},
                                 .status = 1, .type = i % 2, .waitPrintNum = i % 5};
    return rows;
}

struct ListFixture {
    ListFixture() {
        PrinterEnvironment env;
        // Both paths point into a new, empty directory, so neither a USB library nor a driver
        // server is found there and the printers of the machine do not affect the timing.
        env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        env.watchUsbDevices = false;
        manager = std::make_shared<KeloPrinterManager>(env);
        // The rows go straight into the manager's list, so these benchmarks need no back-end.
        manager->printerList() = benchPrinters(100);
        scope.overrideWith(keloPrinterManager, manager);
        scope.overrideWith(storeIdProvider, std::make_shared<StoreId>(nullptr));
        scope.attachTo(&window);
        window.resize(1024, 700);
        new QVBoxLayout(&window);
        window.show();
        QCoreApplication::processEvents();
    }
    // Members are destroyed in reverse order: the window goes first, with the lists inside it,
    // while the scope and the manager they use still exist. Moving window up would break that.
    QTemporaryDir dir;
    std::shared_ptr<KeloPrinterManager> manager;
    ProviderScope scope;
    QWidget window;
};

void BM_PrinterTab100Cards(benchmark::State& state) {
    ListFixture f;
    for (auto _ : state) {
        auto* list = new PrinterList(&f.window);
        f.window.layout()->addWidget(list);
        list->show();
        QCoreApplication::processEvents();
        list->printers()->update();
        // repaint() draws before it returns, so painting falls into the measured time instead of
        // being left to a later event.
        list->repaint();
        // A list that shows too few cards would look fast; the count turns that into an error.
        if (list->cards().size() != 100) state.SkipWithError("not every card shown");
        // Taking the list down is not part of opening the tab, so the clock stands still for the
        // deletion and the events it leaves behind.
        state.PauseTiming();
        delete list;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrinterTab100Cards)->Apply(kelo::bench::withMin)->Iterations(5);

void BM_StatusChangeOnItsCard(benchmark::State& state) {
    ListFixture f;
    auto* list = new PrinterList(&f.window);
    f.window.layout()->addWidget(list);
    list->show();
    QCoreApplication::processEvents();
    list->printers()->update();
    int n = 0;
    for (auto _ : state) {
        // With 50 passes over 100 rows each pass meets a fresh card and turns its status from 1 to
        // 0. The list is built once, outside the measured loop.
        BrandPrinterList& row = f.manager->printerList()[n % 100];
        row.status = row.status ? 0 : 1;
        list->printers()->update();
        // Only the changed card is drawn at once, since the budget is for one card and not for the
        // page.
        list->card(row.id)->repaint();
        ++n;
    }
}
BENCHMARK(BM_StatusChangeOnItsCard)->Apply(kelo::bench::withMin)->Iterations(50);

void BM_FailedIdsAndReprint(benchmark::State& state) {
    fixture::FixtureBackend backend;
    if (!backend.listen().ok()) return state.SkipWithError("no loopback back-end");
    // The HTTP client is one instance for the process, so it is reset before it is pointed at the
    // loopback back-end.
    KeloHttpManager::resetInstance();
    KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .respond = [](const fixture::RecordedRequest& r) {
                         // A request without a page counts as page 1. Page p holds the ids from (p
                         // - 1) * 100 + 1 to p * 100, ending at 1000: page 10 gives 901 to 1000
                         // and page 11 an empty list, while count stays 1000 throughout.
                         const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                         Json list = Json::array();
                         for (qint64 i = (page - 1) * 100 + 1; i <= std::min<qint64>(page * 100, 1000); ++i)
                             list.append(Json::object({{"taskId", i}, {"status", 2}, {"deviceLocation", 1}, {"createTime", ""},
                                                       {"orderChannelText", ""}, {"orderDisplayNo", ""}, {"orderNo", "SO1"},
                                                       {"printerName", "P"}, {"printType", 4}, {"printTypeText", ""},
                                                       {"remark", ""}, {"statusText", ""}, {"printerId", 1},
                                                       {"scheduledPrintTime", ""}, {"orderChannel", 3}}));
                         return fixture::FixtureReply{.body = Json::object(
                                                          {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", 1000}, {"list", list}})}})};
                     }});
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    QObject receiver;
    for (auto _ : state) {
        // The callbacks write to this local by reference. That works because a pass ends only when
        // sent is true or when the whole benchmark returns.
        bool sent = false;
        KeloPrinterApi().failedPrinterTaskIdsGet().then(&receiver, [&](const std::optional<QSet<qint64>>& ids) {
            // A missing or incomplete set of ids sends nothing, so sent stays false and the pass
            // ends as an error after the 10 s limit of spinUntil().
            if (!ids || ids->size() != 1000) return;
            QList<qint64> list = ids->values();
            KeloPrinterApi().printerTaskReprint(list).then(
                &receiver, [&](const ApiOutcome<BaseApiModel>& r) { sent = r.taken() != nullptr; });
        });
        if (!spinUntil([&] { return sent; })) return state.SkipWithError("the reprint was not sent");
    }
    // The back-end ends with this function, so the shared client must not carry its address into
    // the next benchmark.
    KeloHttpManager::resetInstance();
}
BENCHMARK(BM_FailedIdsAndReprint)->Apply(kelo::bench::withMin)->Iterations(3);

void BM_LoopbackSearchListsThree(benchmark::State& state) {
    // The third number comes from the process id, giving 127.0.200 to 127.0.249, so that two runs
    // at the same time seldom meet. Process 1234 uses 127.0.234.
    const QString network = u"127.0.%1"_s.arg(200 + QCoreApplication::applicationPid() % 50);
    QList<QTcpServer*> sinks;
    quint16 port = 0;
    // Port 0 lets the system choose a free port for the first sink. The other two must listen on
    // that same port, because the search is given a single one.
    for (int host : {2, 3, 4}) {
        auto* s = new QTcpServer;
        if (!s->listen(QHostAddress(network + u'.' + QString::number(host)), port)) {
            delete s;
            return state.SkipWithError("a sink did not listen");
        }
        port = s->serverPort();
        sinks << s;
        // The sinks never send anything; an accepted connection is simply dropped.
        QObject::connect(s, &QTcpServer::newConnection, s, [s] {
            while (QTcpSocket* c = s->nextPendingConnection()) c->deleteLater();
        });
    }
    PrinterEnvironment env;
    env.watchUsbDevices = false;
    NetScanSettings settings{.port = port};
    // Names the .1 host of the chosen network as the local address, which keeps the search among
    // the loopback addresses where the sinks listen.
    settings.localAddress = [network] { return Future<QString>::ready(network + u".1"_s); };
    env.scanNetwork = [settings] { return KeloPrinterNetScanner::scanNetworkPrinters(settings); };
    QTemporaryDir dir;
    env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
    env.driverServer = dir.filePath(u"no-cups.sock"_s);
    auto manager = std::make_shared<KeloPrinterManager>(env);
    ProviderScope scope;
    scope.overrideWith(keloPrinterManager, manager);
    scope.overrideWith(storeIdProvider, std::make_shared<StoreId>(nullptr));
    PrinterLsRp* rp = scope.read(printerLsRpProvider);
    QWidget window;
    scope.attachTo(&window);
    for (auto _ : state) {
        auto* picker = new NetPrinterSelector(rp, &window);
        picker->rescan();
        // The time runs until the third printer is listed, not until the search has finished.
        // Picker and search are new in each pass.
        if (!spinUntil([&] { return picker->printers().size() >= 3; }, 5s)) state.SkipWithError("the picker did not list three");
        delete picker;
    }
    qDeleteAll(sinks);
}
BENCHMARK(BM_LoopbackSearchListsThree)->Apply(kelo::bench::withMin)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Budgets are in milliseconds and are found by name, so renaming a benchmark function means
    // changing its entry here too.
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_PrinterTab100Cards", 200}, {"BM_StatusChangeOnItsCard", 16},
                                        {"BM_FailedIdsAndReprint", 1000}, {"BM_LoopbackSearchListsThree", 1500}});
}
