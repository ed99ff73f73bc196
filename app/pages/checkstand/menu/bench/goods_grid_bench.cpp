// The goods grid with a category of 2,000 goods on the offscreen platform,
// each against its budget (the fastest of five runs):
//   - first paint: the grid made, given the goods and drawn once <= 150 ms;
//   - one scroll frame: moved by 60 and drawn again <= 16 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <memory>

namespace {

using namespace kelo;

QList<GoodsListStruct> manyGoods(int n) {
    QList<GoodsListStruct> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        GoodsListStruct g;
        g.id = i + 1;
        g.name = QStringLiteral("招牌奶茶 Signature %1").arg(i);
        g.minPrice = 10 + (i % 97) * 0.5;
        g.realPrice = g.minPrice + (i % 3 == 0 ? -1 : 0);
        g.stock = Number(qint64(i % 17 == 0 ? 0 : 50));
        g.showStock = i % 5 == 0 ? 1 : 0;
        if (i % 4 == 0) g.hasSpec = 1;
        if (i % 9 == 0) g.type = 2;
        out << g;
    }
    return out;
}

const QList<GoodsListStruct>& goods2000() {
    static const QList<GoodsListStruct> g = manyGoods(2000);
    return g;
}

GoodsTileContext context() {
    GoodsTileContext c;
    for (int i = 1; i < 2000; i += 7) c.bagCounts.insert(i, i % 4 + 1);
    return c;
}

void BM_GridFirstPaint(benchmark::State& state) {
    const GoodsItemWidthAndLineCount dims = goodsWidgetDimensCalc(1024, 0);
    const GoodsTileContext ctx = context();
    for (auto _ : state) {
        auto grid = std::make_unique<GoodsListWrapper>();
        grid->resize(1024 - kBagWidth, 560);
        grid->setGoods(goods2000(), false, dims, ctx, true);
        QPixmap shot = grid->grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_GridFirstPaint)->Apply(bench::withMin);

void BM_GridScrollFrame(benchmark::State& state) {
    const GoodsItemWidthAndLineCount dims = goodsWidgetDimensCalc(1024, 1);
    GoodsListWrapper grid;
    grid.resize(1024 - kBagWidth, 560);
    grid.setGoods(goods2000(), false, dims, context(), true);
    (void)grid.grab();
    QScrollBar* bar = grid.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + 60;
        if (next > bar->maximum()) next = 0;
        bar->setValue(next);
        QPixmap frame = grid.grab();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_GridScrollFrame)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloScale::setScreenSize({1024, 700});
    return bench::runWithBudgets(argc, argv, {{"BM_GridFirstPaint", 150}, {"BM_GridScrollFrame", 16}});
}
