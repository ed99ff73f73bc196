// The menu cache at store sizes, against the demo store selling a generated
// menu on loopback (a program of its own, so neither its work nor its memory
// is the terminal's; it answers from bytes written once, as fast as loopback
// carries them).
// A load is the menu page's: the default channel (take-away) first, which the
// page waits for, then the dine-in one; both with 1,000, 5,000 and 50,000
// goods, and 50,000 of which 500 have a name of 10,240 characters
// (BM_MenuLoad/50000/500, within the 50,000 budgets). Figures of a load:
//   - "menu in": wall time until the first channel's goods list is in (what
//     the first goods tile waits for; the details follow behind the tiles):
//     <= 300 ms at 5,000 goods, <= 500 ms at 50,000;
//   - "details in": wall time until the first channel's details are in too
//     (shown);
//   - "UI thread": CPU time of the benchmark thread over both channels:
//     <= 300 ms at 5,000 goods;
//   - "longest gap": the longest time between two turns of the event loop
//     during the load (a 1 ms timer ticks; a gap is the time between two
//     ticks): <= 50 ms at 50,000 goods;
//   - "process CPU": CPU time of the whole process over both channels, every
//     thread's (the HTTP client's parsers and readers too), shown;
//   - "resident MB": what the process holds more than before the load, after
//     both channels are in: <= 130 MB at 5,000 goods, <= 400 MB at 50,000
//     (the largest of the runs); "peak MB": the most the process held at
//     any time, start-up included: <= 250 MB at 50,000 (the loads on the
//     one core the two-core run below leaves them), 400 with the long
//     names. Each load runs in a fresh process (this program started again
//     with --load-once N), so no load reuses memory the allocator kept from
//     an earlier one;
//   - a goods push of 100 changed goods on the 5,000-goods channel,
//     rebuilding a 200-line cart: <= 20 ms of UI-thread work, network
//     excluded (the new details are put in the cache as the batch answer
//     would, then the cart is rebuilt, priced and saved).
// Growth: each figure at 5,000 over 1,000 goods (5x) and at 50,000 over 5,000
// (10x) is printed; the UI work and the memory may grow at most linearly
// (<= 6x and <= 12x, a little over the goods for the noise of a shared
// machine).
// UI-thread work is the CPU time of the benchmark thread, which runs the event
// loop the answers come back on (the HTTP client parses and reads large
// answers on its workers; their time is not the UI's, the wall time holds
// it). The demo store stands for the back-end, a server elsewhere in the
// store, not a program on the terminal's CPU: run with two cores or more
// (`taskset -c 6,7`), the last core of the program's set is the store's
// alone and the benchmark (its loads too) keeps the others; run on one core,
// both share it. Each load runs three times; the fastest run (for memory the largest)
// is held against its budget, the median shown beside it. With --check-budgets the program fails
// when a budget is exceeded (run it so on a quiet machine; it is no CTest
// case).
#include "demo_store/demo_big_menu.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "request/kelo_http_manager.h"
#include "utils/freed_memory.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using namespace kelo;
using namespace std::chrono_literals;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A figure of /proc/self/status in MB ("VmRSS:" now, "VmHWM:" the highest).
double statusMb(const char* key = "VmRSS:") {
    const qint64 kb = processStatusKb(key);
    return kb < 0 ? 0 : double(kb) / 1024.0;
}
double residentMb() { return statusMb(); }

GoodsDetailModel menuGoods(qint64 id, double price) {
    GoodsDetailSpecData s;
    s.specId = id * 10;
    s.price = price;
    s.packingFee = 0.5;
    s.stock = 999;
    GoodsDetailModel g;
    g.id = id;
    g.name = QStringLiteral("招牌奶茶 %1").arg(id);
    g.hasSpec = 0;
    g.type = 0;
    g.spec = QList<GoodsDetailSpecData>{s};
    g.selectedSpecs = s;
    g.selectedAttrs = QList<QList<GoodsExtraStruct>>{{}};
    g.selectedIngreds = QList<QList<GoodsExtraStruct>>{{}};
    return g;
}

// The core the demo store runs on alone (-1: it shares the benchmark's).
// The parent decides once and passes it on to its --load-once loads, which
// inherit the cores it kept.
constexpr const char* kStoreCpuVariable = "KELO_BENCH_STORE_CPU";
int gStoreCpu = -1;

// Before any thread starts (threads inherit the cores of their maker): with
// two cores or more, the last one goes to the store.
void splitCores() {
    if (const char* given = std::getenv(kStoreCpuVariable)) {
        gStoreCpu = std::atoi(given);
        return;
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2) return;
    int last = -1;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &cores)) last = c;
    CPU_CLR(last, &cores);
    if (sched_setaffinity(0, sizeof cores, &cores) != 0) return;
    gStoreCpu = last;
    setenv(kStoreCpuVariable, std::to_string(last).c_str(), 1);
}

// The demo store selling a generated menu of `count` goods, a program of its
// own, so neither its work nor its memory is counted as the terminal's.
class MenuBackend {
public:
    MenuBackend(int count, int longNames) {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        if (const int cpu = gStoreCpu; cpu >= 0)
            process_.setChildProcessModifier([cpu] {
                cpu_set_t own;
                CPU_ZERO(&own);
                CPU_SET(cpu, &own);
                sched_setaffinity(0, sizeof own, &own);
            });
        process_.start(QStringLiteral(KELO_DEMO_STORE_EXE),
                       {QStringLiteral("--menu-goods"), QString::number(count), QStringLiteral("--menu-long-names"),
                        QString::number(longNames), QStringLiteral("--quiet")});
        if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(120000)) {
            std::fprintf(stderr, "the demo store did not start\n");
            std::abort();
        }
        baseUrl_ = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(process_.readLine().trimmed());
    }
    ~MenuBackend() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    QString baseUrl() const { return baseUrl_; }

private:
    QProcess process_;
    QString baseUrl_;
};

PreferenceStore* benchPrefs() {
    static QTemporaryDir dir;
    static std::unique_ptr<PreferenceStore> store =
        std::move(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")))).value();
    return store.get();
}

template <typename T>
T awaitFuture(Future<T> f) {
    QEventLoop loop;
    std::optional<T> out;
    f.then(&loop, [&](const T& v) {
        out = v;
        loop.quit();
    });
    if (!out) loop.exec();
    return *out;
}

// The longest time between two turns of this thread's event loop while it
// lives: a 1 ms timer ticks, and a tick that comes late tells how long the
// loop was held.
class LoopGapMeter {
public:
    LoopGapMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            longestMs_ = std::max(longestMs_, std::chrono::duration<double, std::milli>(now - last_).count());
            last_ = now;
        });
        last_ = std::chrono::steady_clock::now();
        timer_.start();
    }
    double longestMs() const { return longestMs_; }

private:
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    double longestMs_ = 0;
};

// A loaded menu of `count` goods on both channels, as the menu page loads it.
struct LoadedMenu {
    std::unique_ptr<MenuBackend> backend;
    std::unique_ptr<KeloMenuDatabase> menu;
    double menuInMs = 0;     // the first channel's list in
    double detailsInMs = 0;  // and its details
    double wallMs = 0;    // both channels in
    double uiMs = 0;
    double processMs = 0;
    double longestGapMs = 0;
    double residentMb = 0;
    double peakMb = 0;
    bool loaded = false;
};

LoadedMenu loadMenu(int count, int longNames = 0) {
    LoadedMenu m;
    m.backend = std::make_unique<MenuBackend>(count, longNames);
    KeloHttpManager::resetInstance();
    KeloHttpManager::instance().configure({.apiBase = m.backend->baseUrl(), .connectTimeout = 30s,
                                           .sendTimeout = 30s, .receiveTimeout = 30s});
    const double before = residentMb();
    m.menu = std::make_unique<KeloMenuDatabase>(benchPrefs());
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    const double processCpu = processCpuMs();
    bool ok = false;
    {
        LoopGapMeter gaps;
        QEventLoop loop;
        int left = 2;
        auto done = [&](const Result<BaseApiModel>& r) {
            ok = (left == 2 || ok) && r && r->code == 0;
            if (--left == 0) loop.quit();
        };
        KeloMenuDatabase* menu = m.menu.get();
        auto sinceStart = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
        menu->keloLocalizeInit(KeloMenuDatabase::kTakeAwayChannel, {.isFirstInit = true, .listIn = [&](std::shared_ptr<void>) { m.menuInMs = sinceStart(); }})
            .then(&loop, [&, menu](const Result<BaseApiModel>& r) {
                m.detailsInMs = sinceStart();
                done(r);
                menu->keloLocalizeInit(KeloMenuDatabase::kDineInChannel, {.isFirstInit = true}).then(&loop, done);
            });
        loop.exec();
        m.longestGapMs = gaps.longestMs();
    }
    m.uiMs = threadCpuMs() - cpu;
    m.processMs = processCpuMs() - processCpu;
    m.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The answers' last continuations and the released memory settle.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    m.residentMb = residentMb() - before;
    m.peakMb = statusMb("VmHWM:");
    m.loaded = ok && m.menu->detailCount(KeloMenuDatabase::kTakeAwayChannel) == count &&
               m.menu->detailCount(KeloMenuDatabase::kDineInChannel) == count;
    return m;
}

std::map<std::string, std::vector<double>> gMeasured;  // name -> every run's figure

void keep(const std::string& name, double value) { gMeasured[name].push_back(value); }

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The run held against the budget: the fastest, but for memory the largest.
double held(const std::string& name, const std::vector<double>& v) {
    return name.ends_with(" MB") ? *std::max_element(v.begin(), v.end()) : fastest(v);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of one load, as a --load-once process prints them.
constexpr const char* kLoadFigures = "%lf %lf %lf %lf %lf %lf %lf %lf %d";

int loadOnce(int count, int longNames) {
    const LoadedMenu m = loadMenu(count, longNames);
    std::printf(kLoadFigures, m.menuInMs, m.detailsInMs, m.wallMs, m.uiMs, m.processMs, m.longestGapMs, m.residentMb,
                m.peakMb, int(m.loaded));
    std::printf("\n");
    return 0;
}

// One load in a fresh process: the memory of earlier loads, kept by the
// allocator for reuse, must not lower a later one's figure.
LoadedMenu loadMenuApart(int count, int longNames) {
    LoadedMenu m;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--load-once"), QString::number(count), QString::number(longNames)});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) return m;
    int loaded = 0;
    const QByteArray out = child.readAllStandardOutput();
    if (std::sscanf(out.constData(), kLoadFigures, &m.menuInMs, &m.detailsInMs, &m.wallMs, &m.uiMs, &m.processMs,
                    &m.longestGapMs, &m.residentMb, &m.peakMb, &loaded) == 9)
        m.loaded = loaded != 0;
    return m;
}

void BM_MenuLoad(benchmark::State& state) {
    const int count = int(state.range(0));
    const int longNames = int(state.range(1));
    for (auto _ : state) {
        LoadedMenu m = loadMenuApart(count, longNames);
        if (!m.loaded) {
            state.SkipWithError("the menu did not load");
            return;
        }
        state.SetIterationTime(m.wallMs / 1e3);
        state.counters["menu_in_ms"] = m.menuInMs;
        state.counters["details_in_ms"] = m.detailsInMs;
        state.counters["ui_ms"] = m.uiMs;
        state.counters["gap_ms"] = m.longestGapMs;
        state.counters["cpu_ms"] = m.processMs;
        state.counters["rss_MB"] = m.residentMb;
        state.counters["peak_MB"] = m.peakMb;
        const std::string name =
            "BM_MenuLoad/" + std::to_string(count) + (longNames ? "/" + std::to_string(longNames) : std::string());
        keep(name + " menu in", m.menuInMs);
        keep(name + " details in", m.detailsInMs);
        keep(name + " wall", m.wallMs);
        keep(name + " UI thread", m.uiMs);
        keep(name + " process CPU", m.processMs);
        keep(name + " longest gap", m.longestGapMs);
        keep(name + " resident MB", m.residentMb);
        keep(name + " peak MB", m.peakMb);
    }
}
BENCHMARK(BM_MenuLoad)->Args({1000, 0})->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuLoad)->Args({5000, 0})->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuLoad)->Args({50000, 0})->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// 500 of the 50,000 goods with a name of 10,240 characters.
BENCHMARK(BM_MenuLoad)->Args({50000, 500})->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GoodsPush(benchmark::State& state) {
    static LoadedMenu m = loadMenu(5000);
    if (!m.loaded) {
        state.SkipWithError("the menu did not load");
        return;
    }
    KeloMenuDatabase& menu = *m.menu;
    constexpr qint64 kFirst = demo::kBigMenuFirstId - 1;  // goods n of the menu is kFirst + n
    menu.setStoreId(12);
    menu.setUserId(34);
    menu.keloCartClear(false);
    for (qint64 id = 1; id <= 200; ++id) {
        // The goods as the add-goods dialog hands it over: its spec chosen.
        GoodsDetailModel g = *menu.goodsDetail(0, kFirst + id * 20);
        g.selectedSpecs = g.spec->first();
        g.selectedAttrs = QList<QList<GoodsExtraStruct>>{{}};
        g.selectedIngreds = QList<QList<GoodsExtraStruct>>{{}};
        const UuidCalculatorRes uuid = GoodsUtils::uuidCalculator(g, 12, 0);
        const UuidMd5CalcRes md5 = GoodsUtils::uuidMd5Calculator({}, {}, QString(), 12, 34, uuid.uuid);
        const Json::Object req{{QStringLiteral("goodsId"), Json(g.id)},       {QStringLiteral("num"), Json(qint64(1))},
                               {QStringLiteral("specId"), Json(uuid.specId)}, {QStringLiteral("uuid"), Json(uuid.uuid)},
                               {QStringLiteral("md5"), Json(md5.md5)},        {QStringLiteral("uuidStrForMd5"), Json(md5.uuidStrForMd5)}};
        (void)menu.localizeGoodsAddToCart(g, md5.md5, {}, QString(), req, {}, uuid);
    }
    // The 100 changed goods: half of them in the cart.
    std::vector<GoodsDetailModel> changed;
    for (qint64 i = 0; i < 100; ++i) changed.push_back(menuGoods(kFirst + (i % 2 ? i * 40 : 4001 + i), 12.5));
    double best = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        (void)benchPrefs()->flush();
        state.ResumeTiming();
        const double cpu = threadCpuMs();
        for (const GoodsDetailModel& g : changed) menu.setGoodsDetail(0, g);
        menu.keloGoodsDetailSyncNext();
        best = std::min(best, threadCpuMs() - cpu);
        benchmark::DoNotOptimize(menu.cartInfo().totalPrice);
    }
    if (menu.cartInfo().list.size() != 200) state.SkipWithError("the push lost cart lines");
    keep("BM_GoodsPush UI thread", best);
}
BENCHMARK(BM_GoodsPush)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // As the application's main() does: its memory is what is measured.
    mapLargeBlocksApart();
    splitCores();
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--load-once") == 0) return loadOnce(std::atoi(argv[2]), std::atoi(argv[3]));
    if (gStoreCpu >= 0)
        std::printf("the demo store on core %d alone, the benchmark on the others\n", gStoreCpu);
    else
        std::printf("the demo store shares the benchmark's core (give two or more for a core of its own)\n");
    const bool check = bench::initializeWithBudgets(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    (void)benchPrefs()->flush();
    const std::map<std::string, double> budgets = {{"BM_MenuLoad/5000 menu in", 300},
                                                   {"BM_MenuLoad/50000 menu in", 500},
                                                   {"BM_MenuLoad/5000 UI thread", 300},
                                                   {"BM_MenuLoad/50000 longest gap", 50},
                                                   {"BM_MenuLoad/5000 resident MB", 130},
                                                   {"BM_MenuLoad/50000 resident MB", 400},
                                                   {"BM_MenuLoad/50000 peak MB", 250},
                                                   {"BM_MenuLoad/50000/500 menu in", 500},
                                                   {"BM_MenuLoad/50000/500 longest gap", 50},
                                                   {"BM_MenuLoad/50000/500 resident MB", 400},
                                                   {"BM_MenuLoad/50000/500 peak MB", 400},
                                                   {"BM_GoodsPush UI thread", 20}};
    int over = 0;
    std::printf("%-32s %9s %9s\n", "", "held", "median");
    for (const auto& [name, runs] : gMeasured) {
        const auto budget = budgets.find(name);
        const bool ok = budget == budgets.end() || held(name, runs) <= budget->second;
        std::printf("%-32s %9.1f %9.1f", name.c_str(), held(name, runs), median(runs));
        if (budget != budgets.end()) std::printf("  budget %7.1f  %s", budget->second, ok ? "ok" : "OVER");
        std::printf("\n");
        over += ok ? 0 : 1;
    }
    // Growth of the held runs: at most linear in the goods.
    std::printf("\ngrowth (held runs)                5k/1k (5x)  50k/5k (10x)\n");
    for (const char* figure : {"UI thread", "resident MB", "menu in", "details in", "wall", "longest gap"}) {
        auto at = [&](int n) {
            const std::string name = "BM_MenuLoad/" + std::to_string(n) + " " + figure;
            auto it = gMeasured.find(name);
            return it == gMeasured.end() ? 0.0 : held(name, it->second);
        };
        if (at(1000) <= 0 || at(5000) <= 0 || at(50000) <= 0) continue;
        const double small = at(5000) / at(1000), large = at(50000) / at(5000);
        const bool bounded = std::strcmp(figure, "UI thread") == 0 || std::strcmp(figure, "resident MB") == 0;
        const bool ok = !bounded || (small <= 6 && large <= 12);
        std::printf("%-32s %10.1fx %12.1fx%s\n", figure, small, large, bounded ? (ok ? "  (<= 6x, 12x) ok" : "  (<= 6x, 12x) OVER") : "");
        over += ok ? 0 : 1;
    }
    return check && over > 0 ? 1 : 0;
}
