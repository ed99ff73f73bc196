// The local cart at 20, 200 and 2,000 lines, each against its budget (the
// fastest of five runs, so a shared machine does not decide):
//   - the totals of a 200-line cart (cartPriceInfoUpdate) <= 1 ms;
//   - one add to a 200-line cart (uuid, md5, merge search, pricing, the
//     cart handed to the preference store, whose writer thread makes its text
//     and writes it) <= 2 ms;
// The budgets are UI-thread work: the benchmark thread's CPU time, so the
// writer thread sharing a pinned core does not count.
//   - ten times the lines costs at most about ten times the time (<= 12x).
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kelo;

GoodsDetailModel benchGoods(qint64 id) {
    GoodsDetailSpecData s;
    s.specId = 1;
    s.price = 9.9 + double(id % 7);
    s.packingFee = 0.5;
    if (id % 3 == 0) {
        s.limitedTimeDiscount = LimitedTimeDiscount{};
        s.limitedTimeDiscount->join = true;
        s.limitedTimeDiscount->discountPrice = 8;
    }
    GoodsDetailModel g;
    g.id = id;
    g.name = QStringLiteral("招牌奶茶 %1").arg(id);
    g.hasSpec = 1;
    g.type = 0;
    g.spec = QList<GoodsDetailSpecData>{s};
    g.selectedSpecs = s;
    GoodsExtraStruct ice;
    ice.id = 3;
    ice.name = QStringLiteral("少冰");
    GoodsExtraStruct pearl;
    pearl.id = 9;
    pearl.name = QStringLiteral("珍珠");
    pearl.price = 1.5;
    pearl.number = 2;
    g.selectedAttrs = QList<QList<GoodsExtraStruct>>{{ice}};
    g.selectedIngreds = QList<QList<GoodsExtraStruct>>{{pearl}};
    return g;
}

Result<BaseApiModelEx<QString>> benchAdd(KeloMenuDatabase& menu, const GoodsDetailModel& g) {
    const UuidCalculatorRes uuid = GoodsUtils::uuidCalculator(g, 12, 0);
    const UuidMd5CalcRes id = GoodsUtils::uuidMd5Calculator({}, {}, QString(), 12, 34, uuid.uuid);
    const Json::Object req{{QStringLiteral("goodsId"), Json(g.id)},       {QStringLiteral("num"), Json(qint64(1))},
                           {QStringLiteral("specId"), Json(uuid.specId)}, {QStringLiteral("uuid"), Json(uuid.uuid)},
                           {QStringLiteral("md5"), Json(id.md5)},         {QStringLiteral("uuidStrForMd5"), Json(id.uuidStrForMd5)}};
    return menu.localizeGoodsAddToCart(g, id.md5, {}, QString(), req, {}, uuid);
}

// The store the cart is saved in after every change, in a folder of its own.
PreferenceStore* benchPrefs() {
    static QTemporaryDir dir;
    static std::unique_ptr<PreferenceStore> store =
        std::move(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")))).value();
    return store.get();
}

std::unique_ptr<KeloMenuDatabase> cartOf(int lines) {
    auto menu = std::make_unique<KeloMenuDatabase>(benchPrefs());
    menu->setStoreId(12);
    menu->setUserId(34);
    menu->setServiceFeeGetFn([] {
        return ServiceFeeMap{{QStringLiteral("totalServiceFee"), 5.0}, {QStringLiteral("canJoinOrderDiscountServiceFee"), 2.0}};
    });
    for (int i = 0; i < lines; ++i) (void)benchAdd(*menu, benchGoods(1000 + i));
    return menu;
}

void BM_CartPriceUpdate(benchmark::State& state) {
    auto menu = cartOf(int(state.range(0)));
    for (auto _ : state) {
        menu->cartPriceInfoUpdate();
        benchmark::DoNotOptimize(menu->cartInfo().totalPrice);
    }
}

// One add at a cashier's pace: the writer has saved the last cart before the
// next add comes, so the add's lines are the cart's own again.
void BM_CartAdd(benchmark::State& state) {
    auto menu = cartOf(int(state.range(0)));
    const GoodsDetailModel g = benchGoods(5);  // merges into an existing line
    for (auto _ : state) {
        state.PauseTiming();
        (void)benchPrefs()->flush();
        state.ResumeTiming();
        auto r = benchAdd(*menu, g);
        benchmark::DoNotOptimize(r);
    }
}

// Adds as fast as a scanner burst: the writer still holds the last cart, so
// each add first copies the lines it changes from (shown, no budget).
void BM_CartAddBurst(benchmark::State& state) {
    auto menu = cartOf(int(state.range(0)));
    const GoodsDetailModel g = benchGoods(5);
    for (auto _ : state) {
        auto r = benchAdd(*menu, g);
        benchmark::DoNotOptimize(r);
    }
}

void withSizes(benchmark::internal::Benchmark* b) {
    b->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK(BM_CartPriceUpdate)->Apply(withSizes);
// A fixed number of adds: each waits for the writer outside the timing.
BENCHMARK(BM_CartAdd)->Apply(withSizes)->Iterations(200);
BENCHMARK(BM_CartAddBurst)->Apply(withSizes);

const std::map<std::string, double> kBudgetMs = {{"BM_CartPriceUpdate/200", 1}, {"BM_CartAdd/200", 2}};

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> minMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                minMs[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool check = bench::initializeWithBudgets(argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The last cart is written before the records' statics go at exit.
    (void)benchPrefs()->flush();
    int over = 0;
    for (const auto& [name, budget] : kBudgetMs) {
        const auto it = reporter.minMs.find(name);
        if (it == reporter.minMs.end()) continue;
        const bool ok = it->second <= budget;
        std::printf("%-26s %8.3f ms  budget %5.1f ms  %s\n", name.c_str(), it->second, budget, ok ? "ok" : "OVER");
        over += ok ? 0 : 1;
    }
    for (const char* f : {"BM_CartPriceUpdate", "BM_CartAdd"}) {
        const auto small = reporter.minMs.find(std::string(f) + "/200");
        const auto large = reporter.minMs.find(std::string(f) + "/2000");
        if (small == reporter.minMs.end() || large == reporter.minMs.end() || small->second <= 0) continue;
        const double ratio = large->second / small->second;
        const bool ok = ratio <= 12;
        std::printf("%-26s 2000/200 lines: %5.1fx  %s\n", f, ratio, ok ? "ok" : "OVER");
        over += ok ? 0 : 1;
    }
    return check && over > 0 ? 1 : 0;
}
