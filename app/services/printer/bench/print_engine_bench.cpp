// The engine's own budgets, against loopback printers and a real SQLite print
// log (the fastest of five runs, so a shared machine does not decide):
//   - 100 pushed jobs over the four queues accepted (filtered, logged,
//     queued): <= 200 ms in all;
//   - the cost of one job to a loopback printer beyond the pause between
//     jobs (set to 0 here): <= 20 ms;
//   - LAN discovery of a loopback /24 with three answering printers and one
//     that never answers: <= 1.2 s;
//   - a pushed ticket of 12,000 lines (about 1.7 MB), and one of 72,000
//     (about 10 MB), from its job text to its row's result on a loopback
//     printer: the longest the UI thread is held in between (the longest
//     wait of a 1 ms timer, as a tap would wait) <= 16 ms, one frame;
//   - printer discovery (driver printers and the bridge's USB printers) of
//     three USB printers: <= 10 ms, and the same while both USB queues
//     have a job stuck in a printer that never reads (/1).
// With --check-budgets the program fails when a budget is exceeded (run it
// pinned to a quiet core; it is no CTest case).
#include "../tests/large_print_job.h"
#include "../tests/loopback_engine.h"
#include "../tests/print_job_text.h"
#include "../tests/print_sink.h"
#include "fixture_backend/fixture_backend.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/kelo_printer_net_scanner.h"
#include "utils/preference_store.h"

#include "bench_budgets.h"
#include "bench_event_loop.h"
#include "fake_sysfs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

constexpr quint16 kBenchPort = 9100;

template <typename F>
bool spinUntil(F&& done, std::chrono::milliseconds within = 30s) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > within.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The print log on memory-backed storage where there is one, as the
// terminal's disk is not what is measured.
QString benchTempRoot() {
    const QFileInfo shm(u"/dev/shm"_s);
    return shm.isDir() && shm.isWritable() ? u"/dev/shm/kelo-print-bench-XXXXXX"_s : QString();
}

// A signed-in engine over a fresh print log.
struct EngineRig {
    QTemporaryDir dir = benchTempRoot().isEmpty() ? QTemporaryDir() : QTemporaryDir(benchTempRoot());
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;

    explicit EngineRig(std::chrono::milliseconds gap, const std::function<void(PrinterEnvironment&)>& adjust = {}) {
        db = std::make_unique<KeloDatabase>(dir.filePath(u"print.sqlite"_s));
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        (void)prefs->setInt(u"KELO_BRAND_ID"_s, 12);
        (void)prefs->setInt(u"KELO_STORE_ID"_s, 345);
        PrinterEnvironment env =
            test::loopbackPrinterEnvironment([this] { return db.get(); }, [this] { return prefs.get(); }, kBenchPort, gap);
        // USB printers take every job at once: only the engine is measured.
        env.usbPrint = [](const PrintInfoForPrinter& job) {
            return Future<PrintResponse>::ready({u"PRINT_SUCCESS"_s, u"打印成功"_s, job.printId});
        };
        env.localPrinterNotify = [](std::optional<QString>, qint64, qint64, qint64, qint64) {
            return Future<Result<void>>::ready(Result<void>());
        };
        if (adjust) adjust(env);
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
    }
    PrintTaskProcessor* tasks() const { return manager->printTaskProcessor(); }
};

// A receipt of a few lines, as a pushed job carries it.
QString pushedJob(int n, qint64 type, const QString& ip, qint64 location) {
    return test::printJobText(type, ip, location, u"#%1 珍珠奶茶（大杯） x1  ￥12.50\n桌号 A%2"_s.arg(n).arg(n % 30));
}

void BM_HundredJobsAccepted(benchmark::State& state) {
    test::PrintSink tickets(u"127.0.63.2"_s, kBenchPort), labels(u"127.0.63.3"_s, kBenchPort);
    QStringList jobs;
    for (int i = 0; i < 100; ++i) {
        switch (i % 4) {
        case 0: jobs << pushedJob(i, 0, u"127.0.63.2"_s, 1); break;
        case 1: jobs << pushedJob(i, 1, u"127.0.63.3"_s, 1); break;
        case 2: jobs << pushedJob(i, 0, u"/dev/usb/lp0"_s, 2); break;
        default: jobs << pushedJob(i, 1, u"/dev/usb/lp1"_s, 2); break;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The pause keeps all but each queue's first job waiting, so the
        // figure is the acceptance alone.
        auto rig = std::make_unique<EngineRig>(1h);
        QObject receiver;
        int accepted = 0;
        int refused = 0;
        state.ResumeTiming();
        for (const QString& job : jobs)
            rig->tasks()->newTask(job).then(&receiver, [&](const Result<void>& r) { ++(r ? accepted : refused); });
        if (!spinUntil([&] { return accepted + refused == 100; })) state.SkipWithError("the jobs were not accepted");
        state.PauseTiming();
        if (refused != 0) state.SkipWithError("a job was refused");
        qsizetype queued = 0;
        for (auto q : {PrintTaskProcessor::netTicket, PrintTaskProcessor::netLabel, PrintTaskProcessor::usbTicket,
                       PrintTaskProcessor::usbLabel})
            queued += rig->tasks()->queueLength(q);
        if (queued + 4 < 100) state.SkipWithError("jobs went missing from the queues");
        rig.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HundredJobsAccepted)->Apply(kelo::bench::withMin);

// Twenty tickets back to back to one printer without a pause; the time per
// job from acceptance to its row's result.
void BM_JobToLoopbackPrinter(benchmark::State& state) {
    constexpr int kJobs = 20;
    test::PrintSink sink(u"127.0.63.10"_s, kBenchPort);
    EngineRig rig(0ms);
    int round = 0;
    for (auto _ : state) {
        const int before = sink.connections;
        QObject receiver;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kJobs; ++i)
            rig.tasks()->newTask(pushedJob(round * kJobs + i, 0, u"127.0.63.10"_s, 1));
        const bool done = spinUntil([&] {
            return sink.connections == before + kJobs && rig.tasks()->idle() && rig.tasks()->queuedIds().isEmpty();
        });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9 / kJobs);
        if (!done) state.SkipWithError("the jobs did not all print");
        ++round;
    }
}
BENCHMARK(BM_JobToLoopbackPrinter)->UseManualTime()->Iterations(10)->Apply(kelo::bench::withMin);

void BM_LargeJobLongestUiHold(benchmark::State& state) {
    test::PrintSink sink(u"127.0.63.20"_s, kBenchPort);
    const QString job = test::largePrintJobText(u"127.0.63.20"_s, int(state.range(0)));
    EngineRig rig(0ms);
    for (auto _ : state) {
        const int before = sink.connections;
        kelo::bench::LongestHold hold;
        rig.tasks()->newTask(job);
        const bool done = spinUntil([&] {
            return sink.connections == before + 1 && rig.tasks()->idle() && rig.tasks()->queuedIds().isEmpty();
        }, 60s);
        hold.stop();
        state.SetIterationTime(double(hold.nanoseconds()) / 1e9);
        if (!done) state.SkipWithError("the job did not print");
    }
}
BENCHMARK(BM_LargeJobLongestUiHold)->Arg(12000)->Arg(72000)->UseManualTime()->Iterations(1)->Apply(kelo::bench::withMin);

void BM_LanDiscovery(benchmark::State& state) {
    test::PrintSink a(u"127.0.64.3"_s, kBenchPort), b(u"127.0.64.77"_s, kBenchPort), c(u"127.0.64.250"_s, kBenchPort);
    // Loopback refuses the other addresses at once; a host that never
    // answers makes the scan wait out its probe time-out, as a real network does.
    fixture::BlackHoleListener silent;
    if (!silent.open(QHostAddress(u"127.0.64.9"_s), kBenchPort)) state.SkipWithError("no silent host");
    const NetScanSettings settings{.port = kBenchPort,
                                   .probeTimeout = 600ms,
                                   .localAddress = [] { return Future<QString>::ready(u"127.0.64.7"_s); }};
    for (auto _ : state) {
        std::optional<QList<KeloPrinterInstance>> found;
        QObject receiver;
        KeloPrinterNetScanner::scanNetworkPrinters(settings).then(&receiver, [&](const auto& r) { found = r; });
        if (!spinUntil([&] { return found.has_value(); }, 5s)) state.SkipWithError("the scan did not end");
        else if (found->size() != 3) state.SkipWithError("the scan did not find the three printers");
    }
}
BENCHMARK(BM_LanDiscovery)->Iterations(1)->Apply(kelo::bench::withMin);

// Discovery through the built bridge over a device tree of three USB
// printers; with the argument 1, both USB queues first get a job that their
// printer never reads (paper out), and discovery is measured while the two
// writes wait.
void BM_PrinterDiscovery(benchmark::State& state) {
    const bool stuck = state.range(0) == 1;
    usbpipe_test::FakeSysfs sysfs;
    for (int lp = 0; lp < 3; ++lp)
        sysfs.printer("1-" + std::to_string(lp + 1), lp, 0x0483, unsigned(0x5743 + lp), "MFG:Kelo;MDL:T58;");
    sysfs.activate();
    test::DeviceReader ticketPrinter(sysfs.lpPath(0)), labelPrinter(sysfs.lpPath(1));  // never read while measured
    EngineRig rig(0ms, [&](PrinterEnvironment& env) {
        env.usbPrint = nullptr;  // the bridge itself
        env.usbLibrary = QStringLiteral(USBPIPE_LIBRARY);
        env.driverServer = rig.dir.filePath(u"no-cups.sock"_s);
    });
    // The scan of the sign-in has ended.
    if (!spinUntil([&] { return rig.manager->printerInstanceLsGet(2).size() == 3; }, 10s))
        state.SkipWithError("the sign-in's discovery did not find the printers");
    if (stuck) {
        // More than a printer's buffer holds: the writes wait for it (a
        // ticket of 400,000 characters, 2,000 copies of a label).
        rig.tasks()->newTask(test::printJobText(0, QString::fromStdString(sysfs.lpPath(0)), 2, QString(400000, u'z')));
        rig.tasks()->newTask(test::printJobText(1, QString::fromStdString(sysfs.lpPath(1)), 2, u"杯贴"_s)
                                 .replace(u"\"num\":1,"_s, u"\"num\":2000,"_s));
        if (!spinUntil([&] { return ticketPrinter.pending() > 0 && labelPrinter.pending() > 0; }, 10s))
            state.SkipWithError("the USB jobs did not reach their printers");
    }
    for (auto _ : state) {
        std::optional<bool> found;
        QObject receiver;
        rig.manager->printerInstanceScan().then(&receiver, [&](bool ok) { found = ok; });
        if (!spinUntil([&] { return found.has_value(); }, 5s)) state.SkipWithError("discovery did not answer");
        else if (rig.manager->printerInstanceLsGet(2).size() != 3) state.SkipWithError("discovery lost a printer");
    }
    // Paper in: the jobs end before the engine does.
    if (stuck && !spinUntil([&] {
            ticketPrinter.drain();
            labelPrinter.drain();
            return rig.tasks()->idle();
        }, 30s))
        state.SkipWithError("the USB jobs did not end once read");
}
BENCHMARK(BM_PrinterDiscovery)->Arg(0)->Arg(1)->Iterations(3)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_HundredJobsAccepted", 200.0},
                                        {"BM_JobToLoopbackPrinter", 20.0},
                                        {"BM_LanDiscovery", 1200.0},
                                        {"BM_PrinterDiscovery/0", 10.0},
                                        {"BM_PrinterDiscovery/1", 10.0},
                                        {"BM_LargeJobLongestUiHold/12000", 16.0},
                                        {"BM_LargeJobLongestUiHold/72000", 16.0}});
}
