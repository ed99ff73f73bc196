// Speed of the kit's heavy paths, offscreen:
//  - opening the standard alert over a page: budget 30 ms;
//  - building a table of 10,000 rows × 8 columns: budget 50 ms;
//  - scrolling that table by one page: budget 16 ms (one frame).
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace kelo;

namespace {

void flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From the call to the first frame of the dialog on screen.
void BM_OpenStandardDialog(benchmark::State& state) {
    KeloRouteStack stack;
    stack.resize(1024, 700);
    stack.pushPage(new QWidget, QStringLiteral("/checkstand/menu"));
    stack.show();
    flush();
    for (auto _ : state) {
        showKeloDialog(stack.currentPage(), QStringLiteral("确定删除该订单吗？删除后无法恢复。"));
        flush();
        stack.repaint();
        state.PauseTiming();
        stack.pop(0);
        flush();
        state.ResumeTiming();
    }
    state.SetLabel("budget 30 ms");
}
BENCHMARK(BM_OpenStandardDialog)->Unit(benchmark::kMillisecond);

// 10,000 goods rows of 8 columns, a select column among them.
KeloTableModel& tenThousandRows() {
    static KeloTableModel* model = [] {
        auto* m = new KeloTableModel;
        QList<QVariantMap> rows;
        rows.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            rows.append({{"id", i},
                         {"name", QStringLiteral("商品名称 %1").arg(i)},
                         {"code", QStringLiteral("690%1").arg(1000000 + i)},
                         {"category", QStringLiteral("饮品")},
                         {"price", 3.5 + i % 100},
                         {"stock", i % 250},
                         {"unit", QStringLiteral("瓶")}});
        m->setRows(std::move(rows));
        return m;
    }();
    return *model;
}

KeloTableSpec tableSpec() {
    return {.columns = {{.key = KeloTableColumn::selectKey, .width = 48},
                        {.key = "id", .width = 80, .title = "序号"},
                        {.key = "name", .width = 200, .title = "名称"},
                        {.key = "code", .width = 150, .title = "条码"},
                        {.key = "category", .width = 100, .title = "分类"},
                        {.key = "price", .width = 100, .title = "价格", .align = "end"},
                        {.key = "stock", .width = 100, .title = "库存", .align = "end"},
                        {.key = "unit", .width = 80, .title = "单位", .align = "center"}},
            .data = &tenThousandRows(),
            .headerHeight = 50,
            .rowHeight = 54,
            .selectedKeys = {1, 5, 9},
            .height = 640};
}

// From the constructor to the first frame on screen.
void BM_BuildTable10000x8(benchmark::State& state) {
    tenThousandRows();
    for (auto _ : state) {
        auto* table = new KeloTable(tableSpec());
        table->show();
        flush();
        table->repaint();
        state.PauseTiming();
        delete table;
        flush();
        state.ResumeTiming();
    }
    state.SetLabel("budget 50 ms");
}
BENCHMARK(BM_BuildTable10000x8)->Unit(benchmark::kMillisecond);

// One page down and the frame that shows it.
void BM_ScrollTablePage(benchmark::State& state) {
    KeloTable table(tableSpec());
    table.show();
    flush();
    QScrollBar* bar = table.scrollController();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        if (next >= bar->maximum()) next = 0;
        bar->setValue(next);
        table.repaint();
        flush();
    }
    state.SetLabel("budget 16 ms");
}
BENCHMARK(BM_ScrollTablePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
