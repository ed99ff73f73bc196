// Print-log speed on a real file: one insert as the print engine makes it
// (round trip through the database worker included; the p99 counter is in
// milliseconds), with the file's own sync setting (FULL: every commit is on
// the disk) and, for comparison, with NORMAL; and, in files of 10,000,
// 100,000 and 1,000,000 rows over ten stores, a row every 4 seconds:
//   - the viewer's page with every filter set (a print type, a location,
//     successes only, an order-number text, the last six days) <= 50 ms at
//     1,000,000 rows;
//   - the viewer's opening page (all types and locations, the last six
//     days) <= 50 ms at 1,000,000 rows;
//   - the upload of the last 48 hours;
//   - the restart after a sign-in: the store's jobs still waiting (five,
//     the newest).
// The page, its count and the upload read only the rows of their store and
// time range through the store-and-time index, so ten times the file costs at
// most twice the time from 100,000 to 1,000,000 rows (the six days then hold
// 13,000 rows of the store instead of 10,000, the 48 hours 4,320 in both).
// The restart has no index of its own: it reads every row of the store, so
// it grows with the store's rows (shown, not held to a budget). With
// --check-budgets the program fails when a budget is exceeded (run it so on a
// quiet machine; it is no CTest case).
#include "services/db/apis/api_print_log.h"

#include "bench_budgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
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

constexpr qint64 kNewest = 1700000000;
constexpr qint64 kSixDays = 6 * 86400;

// A file of `rows` rows, made once per size: ids in time order, the newest at
// kNewest; the store of the benchmark's log (brand 12, store 34) holds every
// tenth row, every seventh row failed; the newest 50 rows are still queued,
// the others printed.
kelo::KeloDatabase* fileOf(int rows) {
    struct File {
        QTemporaryDir dir;
        std::unique_ptr<kelo::KeloDatabase> db;
    };
    static std::map<int, std::unique_ptr<File>> files;
    auto& file = files[rows];
    if (file) return file->db.get();
    file = std::make_unique<File>();
    file->db = std::make_unique<kelo::KeloDatabase>(file->dir.filePath(QStringLiteral("kelo_database.sqlite")));
    // One statement writes them all; the values are the benchmark's own.
    const QString sql = QStringLiteral(
        "INSERT INTO db_print_logs (order_no, order_channel, order_code, body, number, paper_type, print_type, "
        "device_location, printer_identifier, print_res, is_failed, code, printer_name, store_id, brand_id, "
        "create_time) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "SELECT printf('TO2024%08d', i), '2', '#' || (i % 500), "
        "'{\"template\":\"ticket\",\"lines\":[' || replace(hex(zeroblob(200)), '0', 'x') || ']}', 1, 80, i % 6, "
        "1 + i % 3, '192.168.1.' || (10 + i % 5), '等待打印', i % 7 = 0, "
        "CASE WHEN i >= ? - 50 THEN 'PRINT_QUEUED' ELSE 'PRINT_SUCCESS' END, 'Kitchen', 34 + i % 10, "
        "12, ? - (? - 1 - i) * 4 FROM n");
    auto seeded = await(file->db->run<void>(
        [sql, rows](kelo::db::SqlConnection& c) -> kelo::Result<void> {
            return c.exec(sql, {rows, rows, kNewest, rows}, {});
        },
        true));
    if (!seeded) {
        std::fprintf(stderr, "seeding %d rows failed: %s\n", rows, qPrintable(seeded.error().message));
        std::exit(2);
    }
    return file->db.get();
}

kelo::DbPrintLogReq sixDays() {
    kelo::DbPrintLogReq req;
    req.startTime = QDateTime::fromSecsSinceEpoch(kNewest - kSixDays);
    req.endTime = QDateTime::fromSecsSinceEpoch(kNewest);
    return req;
}

void page(benchmark::State& state, const kelo::DbPrintLogReq& req) {
    kelo::PrintLogApi api(12, 34, fileOf(int(state.range(0))));
    qint64 total = 0;
    for (auto _ : state) {
        auto page = await(api.printLogLsGet(req));
        if (!page || page->list.size() != kelo::PrintLogApi::kPageSize) {
            state.SkipWithError("page failed");
            return;
        }
        total = page->total;
    }
    state.counters["total"] = double(total);
}

void BM_PrintLogFilteredPage(benchmark::State& state) {
    kelo::DbPrintLogReq req = sixDays();
    req.printType = 4;
    req.deviceLocation = 2;
    req.isFailed = false;
    req.orderNo = QStringLiteral("to2024");
    page(state, req);
}

void BM_PrintLogOpeningPage(benchmark::State& state) { page(state, sixDays()); }

// The developer logs' viewer over 200,000 rows of ten stores: a filtered page
// with its count, the order number matched as typed.
void BM_PrintLogViewerPage(benchmark::State& state) {
    kelo::DbPrintLogReq req = sixDays();
    req.deviceLocation = 1;
    req.orderNo = QStringLiteral("o20240");
    page(state, req);
}

void BM_PrintLogUpload(benchmark::State& state) {
    kelo::PrintLogApi api(12, 34, fileOf(int(state.range(0))));
    size_t rows = 0;
    for (auto _ : state) {
        auto logs = await(api.logsForUpload(QDateTime::fromSecsSinceEpoch(kNewest)));
        if (!logs) {
            state.SkipWithError("upload select failed");
            return;
        }
        rows = logs->size();
    }
    state.counters["rows"] = double(rows);
}

void BM_PrintLogRestart(benchmark::State& state) {
    kelo::PrintLogApi api(12, 34, fileOf(int(state.range(0))));
    size_t rows = 0;
    for (auto _ : state) {
        auto logs = await(api.unfinishedLogs());
        if (!logs) {
            state.SkipWithError("restart select failed");
            return;
        }
        rows = logs->size();
    }
    state.counters["rows"] = double(rows);
}

void withRows(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(1000000)->ArgName("rows")->Apply(kelo::bench::withMin);
}
BENCHMARK(BM_PrintLogFilteredPage)->Apply(withRows);
BENCHMARK(BM_PrintLogOpeningPage)->Apply(withRows);
BENCHMARK(BM_PrintLogUpload)->Apply(withRows);
BENCHMARK(BM_PrintLogRestart)->Apply(withRows);
BENCHMARK(BM_PrintLogViewerPage)->Arg(200000)->ArgName("rows")->Apply(kelo::bench::withMin);

const std::map<std::string, double> kBudgetMs = {{"BM_PrintLogFilteredPage/rows:1000000", 50},
                                                 {"BM_PrintLogOpeningPage/rows:1000000", 50},
                                                 {"BM_PrintLogViewerPage/rows:200000", 50}};

std::vector<kelo::bench::Growth> growth() {
    std::vector<kelo::bench::Growth> out;
    for (const char* f : {"BM_PrintLogFilteredPage", "BM_PrintLogOpeningPage", "BM_PrintLogUpload"}) {
        out.push_back({f, "rows:10000", "rows:100000"});
        out.push_back({f, "rows:100000", "rows:1000000", 2});
    }
    out.push_back({"BM_PrintLogRestart", "rows:10000", "rows:100000"});
    out.push_back({"BM_PrintLogRestart", "rows:100000", "rows:1000000"});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, kBudgetMs, growth());
}
