// Speed of the kit's heavy paths, offscreen:
//  - opening the standard alert over a page: budget 30 ms;
//  - building a table of 10,000 rows × 8 columns: budget 50 ms;
//  - scrolling that table by one page: budget 16 ms (one frame);
//  - a 500-row table where one row changed (a patch, or a reload that keeps
//    the other rows): budget 2 ms, and no widget made;
//  - a reload of 500 rows that are all new: budget 30 ms.
#include "widgets/common/kelo_button.h"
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

// 500 order rows: texts and an operations button that follows the row's state.
QList<QVariantMap> fiveHundredRows(int firstId, int changed = -1) {
    QList<QVariantMap> rows;
    rows.reserve(500);
    for (int i = 0; i < 500; ++i)
        rows.append({{"id", firstId + i},
                     {"no", QStringLiteral("NO.%1").arg(firstId + i)},
                     {"name", QStringLiteral("商品名称 %1").arg(i)},
                     {"price", 3.5 + i % 100 + (i == changed ? 1 : 0)},
                     {"state", i == changed ? 1 : 0}});
    return rows;
}

struct FiveHundred {
    KeloTableModel model;
    std::unique_ptr<KeloTable> table;
    FiveHundred() {
        model.setRows(fiveHundredRows(1));
        auto stateText = [](const KeloTableRow& r) { return r["state"].toInt() ? QStringLiteral("已完成") : QStringLiteral("待处理"); };
        table = std::make_unique<KeloTable>(KeloTableSpec{
            .columns = {{.key = KeloTableColumn::selectKey, .width = 48},
                        {.key = "no", .width = 120, .title = "单号"},
                        {.key = "name", .width = 200, .title = "名称"},
                        {.key = "price", .width = 100, .title = "价格", .align = "end"},
                        {.key = KeloTableColumn::operateKey, .width = 120, .title = "操作",
                         .cellBuilder = [stateText](const KeloTableRow& r, int) -> QWidget* {
                             return new KeloButton({.text = stateText(r), .size = {80, 36}});
                         },
                         .cellUpdater = [stateText](QWidget* cell, const KeloTableRow& r, int) {
                             static_cast<KeloButton*>(cell)->setText(stateText(r));
                             return true;
                         }}},
            .data = &model, .rowHeight = 54, .height = 640});
        table->show();
        flush();
        table->scrollController()->setValue(54 * 200);
        flush();
    }
};

// Counts the widgets made while it lives.
class WidgetsMade : public QObject {
public:
    WidgetsMade() { qApp->installEventFilter(this); }
    ~WidgetsMade() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(e)->child()->isWidgetType()) ++count;
        return false;
    }
};

// One row of the 500 changes (its own patch), drawn again.
void BM_Table500OneRowPatched(benchmark::State& state) {
    FiveHundred f;
    int n = 0;
    WidgetsMade made;
    for (auto _ : state) {
        const int row = 200 + n++ % 10;
        QVariantMap changed = f.model.row(row);
        changed["state"] = 1 - changed["state"].toInt();
        f.model.setRow(row, changed);
        flush();
        f.table->repaint();
    }
    if (made.count) state.SkipWithError("a patched row made widgets");
    state.SetLabel("budget 2 ms");
}
BENCHMARK(BM_Table500OneRowPatched)->Unit(benchmark::kMillisecond);

// The 500 rows read again, one of them changed: the others keep their widgets.
void BM_Table500ReloadOneChanged(benchmark::State& state) {
    FiveHundred f;
    int n = 0;
    const QList<QVariantMap> variants[2] = {fiveHundredRows(1, 205), fiveHundredRows(1, 206)};
    WidgetsMade made;
    for (auto _ : state) {
        f.model.setRows(variants[n++ % 2]);
        flush();
        f.table->repaint();
    }
    if (made.count) state.SkipWithError("a reload that kept the rows made widgets");
    state.SetLabel("budget 2 ms");
}
BENCHMARK(BM_Table500ReloadOneChanged)->Unit(benchmark::kMillisecond);

// 500 rows that are all new (another page of orders): every row on screen is made.
void BM_Table500FullReload(benchmark::State& state) {
    FiveHundred f;
    int n = 0;
    const QList<QVariantMap> variants[2] = {fiveHundredRows(1001), fiveHundredRows(2001)};
    for (auto _ : state) {
        f.model.setRows(variants[n++ % 2]);
        flush();
        f.table->repaint();
    }
    state.SetLabel("budget 30 ms");
}
BENCHMARK(BM_Table500FullReload)->Unit(benchmark::kMillisecond);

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
