// The local cart at 20, 200 and 2,000 lines, each against its budget (the
// fastest of five runs, so a shared machine does not decide):
//   - the totals of a 200-line cart (cartPriceInfoUpdate) after a tap <= 1 ms,
//     and at 2,000 lines at most twice that: they are kept as the lines
//     change, not walked again;
//   - the totals walked over every line, as after the whole cart was
//     replaced (a server cart, a recalled order), of a 200-line cart <= 1 ms;
//   - one add to a 200-line cart (uuid, md5, merge search, pricing, the
//     cart handed to the preference store, whose writer thread makes its text
//     and writes it) <= 2 ms;
//   - one count change of a line in the middle of a 200-line cart (the line
//     found, its count and identity made anew, the totals, the save) <= 2 ms;
//   - the cart's deep copy as the engine hands it out (keloCartListGet, the
//     category ids of its goods filled) and read through once, as the bag
//     does, of a 200-line cart <= 15 ms;
// The budgets are UI-thread work: the benchmark thread's CPU time, so the
// writer thread sharing a pinned core does not count.
//   - ten times the lines costs at most about ten times the time: each of
//     the four, and an add in a scanner burst, at most 11 times from 200 to
//     2,000 lines (the ratio is printed for 20 to 200 as well). The copy
//     shares the lines until one side changes them, so it is no longer a
//     write and read back of tens of megabytes whose cost follows the
//     caches (checkstand_models_bench still measures that model copy).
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

// The totals walked over the lines: the cart replaced by itself first, as a
// server cart or a recalled order replaces it.
void BM_CartTotalsWalk(benchmark::State& state) {
    auto menu = cartOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        menu->setCartInfo(menu->cartInfo());
        state.ResumeTiming();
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

// One +1 on the line in the middle, at a cashier's pace like BM_CartAdd.
void BM_CartCountChange(benchmark::State& state) {
    const int lines = int(state.range(0));
    auto menu = cartOf(lines);
    const qsizetype middle = lines / 2;
    for (auto _ : state) {
        state.PauseTiming();
        (void)benchPrefs()->flush();
        const QString md5 = menu->cartInfo().list[middle].md5;
        state.ResumeTiming();
        auto r = menu->keloCartGoodsCountChange(std::nullopt, middle, md5, 1, false);
        benchmark::DoNotOptimize(r);
    }
}

// Adds as fast as a scanner burst: the writer is still busy with an earlier
// cart, so the carts handed after it wait; each add takes the waiting one
// back, and copies the lines only when the writer is making that very text.
void BM_CartAddBurst(benchmark::State& state) {
    auto menu = cartOf(int(state.range(0)));
    const GoodsDetailModel g = benchGoods(5);
    for (auto _ : state) {
        auto r = benchAdd(*menu, g);
        benchmark::DoNotOptimize(r);
    }
}

// The bag's copy of the cart, read through once as the bag does.
void BM_CartDeepCopy(benchmark::State& state) {
    auto menu = cartOf(int(state.range(0)));
    for (auto _ : state) {
        const CartListInterface copy = menu->keloCartListGet();
        qint64 pieces = 0;
        for (const GoodsCartStruct& line : copy.data->list) pieces += line.number;
        benchmark::DoNotOptimize(pieces);
    }
    // A reader changing the copy leaves the cart as it was.
    CartListInterface changed = menu->keloCartListGet();
    changed.data->list[0].number += 1;
    if (menu->cartInfo().list[0].number != 1) state.SkipWithError("the copy changed the cart");
}

void withSizes(benchmark::internal::Benchmark* b) {
    b->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK(BM_CartPriceUpdate)->Apply(withSizes);
BENCHMARK(BM_CartTotalsWalk)->Apply(withSizes);
// A fixed number of adds: each waits for the writer outside the timing.
BENCHMARK(BM_CartAdd)->Apply(withSizes)->Iterations(200);
BENCHMARK(BM_CartCountChange)->Apply(withSizes)->Iterations(200);
BENCHMARK(BM_CartAddBurst)->Apply(withSizes);
BENCHMARK(BM_CartDeepCopy)->Apply(withSizes);

const std::map<std::string, double> kBudgetMs = {{"BM_CartPriceUpdate/200", 1},
                                                 {"BM_CartTotalsWalk/200", 1},
                                                 {"BM_CartAdd/200", 2},
                                                 {"BM_CartCountChange/200", 2},
                                                 {"BM_CartDeepCopy/200", 15}};
constexpr double kMaxGrowth = 11;  // from 200 to 2,000 lines
// The totals after a tap cost the same at any length.
constexpr double kMaxTotalsGrowth = 2;

}  // namespace

int main(int argc, char** argv) {
    const bool check = bench::initializeWithBudgets(argc, argv);
    bench::BudgetReporter reporter(/*cpuTime=*/true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The last cart is written before the records' statics go at exit.
    (void)benchPrefs()->flush();
    std::vector<bench::Growth> growth;
    for (const char* f : {"BM_CartPriceUpdate", "BM_CartTotalsWalk", "BM_CartAdd", "BM_CartCountChange", "BM_CartAddBurst",
                          "BM_CartDeepCopy"}) {
        growth.push_back({f, "20", "200"});
        growth.push_back({f, "200", "2000", std::strcmp(f, "BM_CartPriceUpdate") == 0 ? kMaxTotalsGrowth : kMaxGrowth});
    }
    const int over = bench::reportBudgets(reporter.minMs, kBudgetMs, growth);
    return check && over > 0 ? 1 : 0;
}
