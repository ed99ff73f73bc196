// The goods page's lists at their largest, against their budgets (the fastest
// of the runs): the sold-out list in batch mode over 999 goods of 10 specs
// each, from the notifier's change to the grid laid out, <= 100 ms; a scroll
// frame of that grid (moved and painted) <= 16 ms; a spec list answer of
// 5,000 values read and shown <= 50 ms; a change of the values' status
// filter <= 5 ms. With --check-budgets the program fails when a budget is
// exceeded (run it so on a quiet machine; it is no CTest case).
#include "pages/goods/manage/widgets/ingredient_ls.h"
#include "pages/goods/manage/widgets/normal_goods_ls.h"
#include "pages/goods/state/goods_notifier.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

// Builds 999 goods with 10 specs each, 9,990 spec rows in all, which is the number the batch
// benchmark checks for.
QList<Json> sellOffRows() {
    QList<Json> rows;
    rows.reserve(999);
    for (qint64 id = 1; id <= 999; ++id) {
        Json::Array specs;
        // Spec ids are the goods id times 100 plus the index, so they stay unique while there are
        // fewer than 100 specs: goods 7 has 700 to 709. The sellOff value runs through 0, 1 and 2.
        for (qint64 s = 0; s < 10; ++s)
            specs.push_back(Json::object({{"specId", id * 100 + s}, {"specName", Json(u"规格"_s + QString::number(s))},
                                          {"price", 12.5}, {"sellOff", s % 3}, {"stock", 10}, {"defaultStock", 20},
                                          {"stockType", 1}}));
        rows.push_back(Json::object({{"goodsId", id}, {"name", Json(u"商品"_s + QString::number(id))}, {"thumb", ""},
                                     {"type", 100}, {"hasSpec", 1}, {"createStoreId", 0}, {"brandGoodsStatus", 1},
                                     {"status", 1}, {"disabled", 0}, {"minPrice", 12.5}, {"maxPrice", 18.0},
                                     {"stock", 10}, {"defaultStock", 20}, {"stockType", 1},
                                     {"allSpec", Json(std::move(specs))}}));
    }
    return rows;
}

// Returns text instead of a parsed value, so that the benchmark can count parsing in its time.
QByteArray specAnswer() {
    // One group of 5,000 values, as the list asked with pageSize 9999 answers.
    Json::Array values;
    // Every second value is on sale, which splits the 5,000 into two halves of 2,500; the status
    // filter benchmark relies on that. parentId 1 matches the id of the single group.
    for (qint64 i = 1; i <= 5000; ++i)
        values.push_back(Json::object({{"id", 1000 + i}, {"name", Json(u"规格值"_s + QString::number(i))}, {"parentId", 1},
                                       {"saleStatus", i % 2 == 0}, {"storeId", 0}, {"updateTime", ""}, {"version", 1}}));
    return Json::write(Json::object(
        {{"code", 0}, {"msg", "ok"},
         {"data", Json::object({{"count", 1},
                                {"list", Json::array({Json::object({{"id", 1}, {"name", Json(u"杯型"_s)}, {"parentId", 0},
                                                                    {"saleStatus", true}, {"storeId", 0}, {"updateTime", ""},
                                                                    {"version", 1}, {"children", Json(std::move(values))}})})}})}}));
}

// A 1024 × 768 window with the scope of a signed-in account that may do everything.
struct BenchPage {
    // Members are destroyed in reverse order, so the host and its widgets go before the scope
    // whose providers they use. goods is a borrowed pointer.
    ProviderScope scope;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    GoodsNotifier* goods = nullptr;
    BenchPage() {
        // The override, a null preference store, has to be in place before the first provider is
        // read below.
        scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>());
        scope.attachTo(host.get());
        scope.read(accountPermRpProvider)->setState({u"CheckstandGoodsSell.stateChange"_s, u"CheckstandGoodsSell.attribute"_s,
                                                     u"CheckstandGoodsSellOff.goods"_s, u"CheckstandGoodsSellOff.ingredient"_s});
        goods = scope.read(goodsNotifierProvider);
        host->resize(1024, 768);
        host->show();
    }
    // Gives the list the width it has on the real page: 1024 less the 180 tab column and the 160
    // category column, which is 684. Pending events are handled here so that the first layout
    // stays out of the measured part.
    template <typename T>
    T* place(T* list) {
        list->setGeometry(0, 0, 1024 - 180 - 160, 768);
        list->show();
        QCoreApplication::processEvents();
        return list;
    }
};

// Each run needs a fresh page, because the measured step is the change into batch mode; building
// and tearing down the widgets happens with the timer paused.
void BM_SellOffBatchGrid999x10(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchPage page;
        page.goods->goodsList = sellOffRows();
        page.goods->hasMore = false;
        page.goods->total = 999;
        auto* list = page.place(new NormalGoodsLs(u"sellOff"_s, page.goods, page.host.get()));
        state.ResumeTiming();
        // Setting the field tells nobody, so the signal is sent by hand; the list reacts to it,
        // and processEvents carries out the layout it queued.
        page.goods->isBatch = true;
        emit page.goods->changed();
        QCoreApplication::processEvents();
        // 999 goods times 10 specs. Without this check a grid that failed to fill would pass as a
        // very fast one.
        if (list->rows().size() != 9990 || !list->table()) state.SkipWithError("rows missing");
        state.PauseTiming();
        page.host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SellOffBatchGrid999x10)->Apply(kelo::bench::withMin)->Iterations(5);

// One page serves all frames, since scrolling leaves the data alone; the setup before the loop is
// not timed.
void BM_SellOffBatchScrollFrame(benchmark::State& state) {
    BenchPage page;
    page.goods->goodsList = sellOffRows();
    page.goods->hasMore = false;
    auto* list = page.place(new NormalGoodsLs(u"sellOff"_s, page.goods, page.host.get()));
    page.goods->isBatch = true;
    emit page.goods->changed();
    QCoreApplication::processEvents();
    // Without a table there is nothing to scroll, so the benchmark ends with an error before the
    // loop.
    QScrollBar* bar = list->table() ? list->table()->scrollController() : nullptr;
    if (!bar) {
        state.SkipWithError("no grid");
        return;
    }
    // Each frame moves 210 pixels on and wraps round at the scroll range's end. The lower bound of
    // 1 for the divisor keeps the modulo defined when the range is 0.
    int step = 0;
    for (auto _ : state) {
        // A flick's frame: about three rows further, then painted.
        bar->setValue((++step * 210) % std::max(1, bar->maximum()));
        // repaint() paints at once, where update() would only queue it, so the painting falls
        // inside the timed frame.
        list->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SellOffBatchScrollFrame)->Apply(kelo::bench::withMin)->Iterations(60);

// The answer text is made once, outside the loop; parsing it, reading the model and showing the
// values are timed together.
void BM_SpecValues5000ReadAndShown(benchmark::State& state) {
    const QByteArray text = specAnswer();
    for (auto _ : state) {
        state.PauseTiming();
        BenchPage page;
        auto* values = page.place(new GoodsOptionValues(u"spec"_s, page.goods, page.host.get()));
        state.ResumeTiming();
        auto read = goods::StoreSpecInterface::fromJson(Json::parse(text).value());
        if (!read || !read->data) state.SkipWithError("unreadable");
        page.goods->specList = read->data->list.value_or(QList<goods::GoodsSpecListStruct>{});
        // Has to equal the id of the only group in the answer, as currentSpecsGet(1) then takes
        // that group's children as the current values.
        page.goods->categoryId = 1;
        page.goods->currentSpecsGet(1);
        QCoreApplication::processEvents();
        if (page.goods->currentSpecs.size() != 5000 || !values->table()) state.SkipWithError("values missing");
        state.PauseTiming();
        page.host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpecValues5000ReadAndShown)->Apply(kelo::bench::withMin)->Iterations(10);

// Measures filtering alone: the values are loaded and laid out before the loop starts.
void BM_SpecStatusFilter5000(benchmark::State& state) {
    BenchPage page;
    auto read = goods::StoreSpecInterface::fromJson(Json::parse(specAnswer()).value());
    page.goods->specList = read->data->list.value_or(QList<goods::GoodsSpecListStruct>{});
    page.goods->categoryId = 1;
    page.place(new GoodsOptionValues(u"spec"_s, page.goods, page.host.get()));
    page.goods->currentSpecsGet(1);
    QCoreApplication::processEvents();
    // Alternates between 0 and 1, so that each pass really changes the filter; either value must
    // leave 2,500 of the 5,000.
    qint64 status = 0;
    for (auto _ : state) {
        page.goods->setFilterStatue(u"spec"_s, status);
        QCoreApplication::processEvents();
        status = status == 0 ? 1 : 0;
        if (page.goods->currentSpecs.size() != 2500) state.SkipWithError("filter missed");
    }
}
BENCHMARK(BM_SpecStatusFilter5000)->Apply(kelo::bench::withMin)->Iterations(40);

}  // namespace

// The application object must exist before a benchmark creates a widget. Budgets, in milliseconds,
// are tied to the benchmarks by name, so renaming a function means changing its string here too.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_SellOffBatchGrid999x10", 100}, {"BM_SellOffBatchScrollFrame", 16},
                                        {"BM_SpecValues5000ReadAndShown", 50}, {"BM_SpecStatusFilter5000", 5}});
}
