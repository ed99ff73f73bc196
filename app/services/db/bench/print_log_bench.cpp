// Print-log speed on a real file: one insert as the print engine makes it
// (round trip through the database worker included; the p99 counter is in
// milliseconds), with the file's own sync setting (FULL: every commit is on
// the disk) and, for comparison, with NORMAL; and a filtered page of 20 out
// of 100,000 rows.
#include "services/db/apis/api_print_log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

template <typename T>
T await(const kelo::Future<T>& f) {
    std::optional<T> out;
    QObject receiver;
    f.then(&receiver, [&](const T& v) { out = v; });
    while (!out) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *out;
}

kelo::DbPrintLog sampleLog(int i) {
    kelo::DbPrintLog l;
    l.orderNo = QStringLiteral("TO2024%1").arg(i, 8, 10, QLatin1Char('0'));
    l.orderChannel = QStringLiteral("2");
    l.orderDisplayNo = QStringLiteral("#%1").arg(i % 500);
    l.body = QStringLiteral(R"({"template":"ticket","lines":[%1]})").arg(QString(400, QLatin1Char('x')));
    l.number = 1;
    l.paperType = 80;
    l.printType = i % 6;
    l.deviceLocation = 1 + i % 3;
    l.printerIdentifier = QStringLiteral("192.168.1.%1").arg(10 + i % 5);
    l.printRes = QStringLiteral("等待打印");
    l.code = QStringLiteral("PRINT_QUEUED");
    l.printerName = QStringLiteral("Kitchen");
    return l;
}

// Argument: the PRAGMA synchronous level, 2 (FULL, as the database opens) or 1 (NORMAL).
void BM_PrintLogInsert(benchmark::State& state) {
    QTemporaryDir dir;
    kelo::KeloDatabase db(dir.filePath(QStringLiteral("kelo_database.sqlite")));
    kelo::PrintLogApi api(12, 34, &db);
    (void)await(api.add(sampleLog(0)));  // opens the file
    const int level = int(state.range(0));
    auto set = await(db.run<void>(
        [level](kelo::db::SqlConnection& c) -> kelo::Result<void> {
            return c.exec(QStringLiteral("PRAGMA synchronous = %1").arg(level), {}, {});
        },
        false));
    if (!set) {
        state.SkipWithError(qPrintable(set.error().message));
        return;
    }
    std::vector<double> ms;
    int i = 1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto id = await(api.add(sampleLog(i++)));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!id) state.SkipWithError("insert failed");
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
        state.counters["max_ms"] = ms.back();
    }
}
BENCHMARK(BM_PrintLogInsert)->Arg(2)->Arg(1)->ArgName("synchronous")->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_PrintLogFilteredPage(benchmark::State& state) {
    QTemporaryDir dir;
    kelo::KeloDatabase db(dir.filePath(QStringLiteral("kelo_database.sqlite")));
    const qint64 t0 = 1700000000;
    // 100,000 rows over ten stores and about five days, written in one go.
    auto seeded = await(db.run<void>(
        [t0](kelo::db::SqlConnection& c) -> kelo::Result<void> {
            for (int i = 0; i < 100000; ++i) {
                kelo::DbPrintLog l = sampleLog(i);
                auto v = kelo::DbPrintLogsCompanion::insert(l.body, l.number, l.paperType, l.printType,
                                                           l.deviceLocation, l.printerIdentifier, l.printerName,
                                                           34 + i % 10, 12);
                v.orderNo = l.orderNo;
                v.isFailed = (i % 7 == 0);
                v.createTime = QDateTime::fromSecsSinceEpoch(t0 + i * 4);
                if (auto id = kelo::db::insertRow(c, kelo::DbPrintLogs::info(), v.values()); !id) return id.error();
            }
            return {};
        },
        true));
    if (!seeded) {
        state.SkipWithError(qPrintable(seeded.error().message));
        return;
    }
    kelo::PrintLogApi api(12, 34, &db);
    kelo::DbPrintLogReq req;
    req.printType = 4;
    req.deviceLocation = 2;
    req.isFailed = false;
    req.startTime = QDateTime::fromSecsSinceEpoch(t0);
    req.endTime = QDateTime::fromSecsSinceEpoch(t0 + 400000);
    req.orderNo = QStringLiteral("to2024");
    qint64 total = 0;
    for (auto _ : state) {
        auto page = await(api.printLogLsGet(req));
        if (!page) state.SkipWithError("page failed");
        else total = page->total;
    }
    state.counters["total"] = double(total);
}
BENCHMARK(BM_PrintLogFilteredPage)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
