// The goods notifier's work over a whole batch list, against its budgets
// (the fastest of five runs): select-all in the sold-out list of 999 goods
// with 10 specs each <= 5 ms; writing confirmed stock into 999 loaded rows
// (syncGoodsStockCache) <= 2 ms. With --check-budgets the program fails when
// a budget is exceeded (run it so on a quiet machine; it is no CTest case).
#include "pages/goods/state/goods_notifier.h"

#include "bench_budgets.h"

#include <QCoreApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

QList<Json> batchRows() {
    QList<Json> rows;
    rows.reserve(999);
    for (qint64 id = 1; id <= 999; ++id) {
        Json::Array specs;
        for (qint64 s = 0; s < 10; ++s)
            specs.push_back(Json::object({{"specId", id * 100 + s}, {"specName", u"规格"_s}, {"sellOff", s % 3},
                                          {"stock", 10}, {"defaultStock", 20}, {"stockType", 1}}));
        rows.push_back(Json::object({{"goodsId", id}, {"name", u"商品"_s}, {"hasSpec", 1}, {"status", 1},
                                     {"allSpec", Json(std::move(specs))}}));
    }
    return rows;
}

void BM_SelectAllSellOff(benchmark::State& state) {
    GoodsNotifier goods;
    goods.goodsList = batchRows();
    goods.hasMore = false;
    for (auto _ : state) {
        goods.goodsSelectedAll(u"sellOff"_s);
        if (goods.isSelectedAll && goods.selectedIds.size() != 9990) state.SkipWithError("keys missing");
    }
}
BENCHMARK(BM_SelectAllSellOff)->Apply(kelo::bench::withMin)->Iterations(200);

void BM_SyncStockCache(benchmark::State& state) {
    QList<Json> rows = batchRows();
    QList<goods::GoodsStoreGoodsStockData> edited;
    for (qint64 s = 0; s < 10; ++s) {
        goods::GoodsStoreGoodsStockData d;
        d.specId = 500 * 100 + s;
        d.stock = Number(qint64(3));
        d.stockType = 1;
        edited << d;
    }
    for (auto _ : state) {
        rows = syncGoodsStockCache(500, std::move(rows), false, edited);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SyncStockCache)->Apply(kelo::bench::withMin)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_SelectAllSellOff", 5}, {"BM_SyncStockCache", 2}});
}
