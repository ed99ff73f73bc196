// The goods sales table and the hourly chart at the size of a long period,
// against their budgets (the fastest of five runs): appending a page of 20
// goods to a table that ends with 10,000 rows in 500 pages <= 5 ms a page; a
// scroll frame of those rows (a row down and sideways under the frozen
// columns and the totals row, drawn) <= 16 ms; a sort tap's first page shown
// over those rows once its reply is there <= 100 ms; the hourly chart of 96 slots
// drawn after the answer <= 100 ms; a metric switch of it <= 30 ms. With
// --check-budgets the program fails when a budget is exceeded (run it so on
// a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/finance/goods/widgets/goods_summary_tables.h"
#include "pages/finance/timespan/time_span_summary.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QChartView>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

ReportGoodsSaleDataGoodsComprehensiveAggregateItem benchRow(int i) {
    ReportGoodsSaleDataGoodsComprehensiveAggregateItem r;
    r.goodsId = i;
    r.goodsName = u"招牌奶茶 %1"_s.arg(i);
    r.optionName = u"大杯"_s;
    r.saleNum = i % 97;
    r.salePrice = 12.5 * (i % 97);
    r.saleRate = 1.25;
    r.revenuePrice = 11.0 * (i % 97);
    r.total = i % 101;
    return r;
}

GoodsComprehensiveResp benchPage(int page) {
    GoodsComprehensiveResp r;
    r.count = 10000;
    for (int i = 0; i < 20; ++i) r.list << benchRow((page - 1) * 20 + i);
    return r;
}

struct GoodsFixture {
    GoodsFixture() : rp([] { return GoodsSummaryReq{.date = {}, .orderChannel = -1, .orderType = -1}; }, [] { return qint64(12); }) {
        scope.attachTo(&window);
        window.resize(1024, 768);
        table = qobject_cast<GoodsReportTable*>(goodsSummaryTable(&rp, &window));
        table->setGeometry(0, 0, 1024, 768);
        window.show();
        QCoreApplication::processEvents();
    }
    ProviderScope scope;
    QWidget window;
    GoodsComprehensiveSummaryRp rp;
    GoodsReportTable* table = nullptr;
};

void BM_GoodsAppendPage(benchmark::State& state) {
    GoodsFixture f;
    int page = 1;
    for (auto _ : state) {
        // 500 pages, then the table starts again from page 1.
        f.rp.applyAnswer(benchPage(page), page);
        f.table->grid()->body()->viewport()->repaint();
        page = page % 500 + 1;
    }
    if (f.rp.rowCount() == 0) state.SkipWithError("no rows shown");
}
BENCHMARK(BM_GoodsAppendPage)->Apply(kelo::bench::withMin)->Iterations(500);

void BM_GoodsScrollFrame(benchmark::State& state) {
    GoodsFixture f;
    for (int page = 1; page <= 500; ++page) f.rp.applyAnswer(benchPage(page), page);
    KeloTable* grid = f.table->grid();
    if (!grid || grid->rowCount() != 10000) return state.SkipWithError("the rows were not shown");
    QScrollBar* down = grid->scrollController();
    QScrollBar* side = grid->horizontalArea() ? grid->horizontalArea()->horizontalScrollBar() : nullptr;
    int step = 0;
    for (auto _ : state) {
        down->setValue((down->value() + 36) % std::max(1, down->maximum()));
        if (side) side->setValue((step++ * 40) % std::max(1, side->maximum() + 1));
        grid->body()->viewport()->repaint();
    }
}
BENCHMARK(BM_GoodsScrollFrame)->Apply(kelo::bench::withMin)->Iterations(200);

void BM_GoodsSortFirstPage(benchmark::State& state) {
    GoodsFixture f;
    qint64 direction = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int page = 1; page <= 500; ++page) f.rp.applyAnswer(benchPage(page), page);
        QCoreApplication::processEvents();
        if (f.rp.rowCount() != 10001) state.SkipWithError("the rows were not loaded");
        state.ResumeTiming();
        // The tap's request (sent elsewhere), then its reply: the new first page drawn.
        direction = direction == 1 ? 2 : 1;
        f.rp.setGoodsReq(u"sort"_s, u"sale_price"_s, true);
        f.rp.setGoodsReq(u"sortType"_s, direction, true);
        f.rp.applyAnswer(benchPage(1), 1);
        f.table->grid()->body()->viewport()->repaint();
    }
    if (f.table->grid()->rowCount() != 20) state.SkipWithError("the first page was not shown");
}
BENCHMARK(BM_GoodsSortFirstPage)->Apply(kelo::bench::withMin)->Iterations(10);

QList<AssistantGoodsTimeTurnoverItem> benchSlots() {
    QList<AssistantGoodsTimeTurnoverItem> out;
    for (int i = 0; i < 96; ++i) {
        const QString start = u"%1:%2"_s.arg(i / 4, 2, 10, QChar(u'0')).arg(i % 4 * 15, 2, 10, QChar(u'0'));
        // A year's figures of the slot.
        out << AssistantGoodsTimeTurnoverItem{.orderNum = 365 * (i % 13), .salesAmount = 365 * 18.5 * (i % 13),
                                              .salesQuantity = 365 * (i % 7), .timeBucket = start + u" - next"_s,
                                              .salesIncome = 365 * 17.0 * (i % 13) - 40};
    }
    return out;
}

struct ChartFixture {
    ChartFixture() {
        window.resize(1024, 768);
        chart = new TimeSpanSummaryChart(&window);
        chart->setGeometry(0, 0, 1000, 420);
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    TimeSpanSummaryChart* chart = nullptr;
};

void BM_HourlyChartDraw(benchmark::State& state) {
    ChartFixture f;
    const QList<AssistantGoodsTimeTurnoverItem> slotList = benchSlots();
    for (auto _ : state) {
        f.chart->setList(slotList);
        f.chart->view()->viewport()->repaint();
    }
}
BENCHMARK(BM_HourlyChartDraw)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_HourlyMetricSwitch(benchmark::State& state) {
    ChartFixture f;
    f.chart->setList(benchSlots());
    int metric = 0;
    for (auto _ : state) {
        metric = (metric + 1) % 4;
        f.chart->setMetric(metric);
        f.chart->view()->viewport()->repaint();
    }
}
BENCHMARK(BM_HourlyMetricSwitch)->Apply(kelo::bench::withMin)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_GoodsAppendPage", 5}, {"BM_GoodsScrollFrame", 16}, {"BM_GoodsSortFirstPage", 100},
                                        {"BM_HourlyChartDraw", 100}, {"BM_HourlyMetricSwitch", 30}});
}
