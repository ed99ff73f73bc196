// The partial refund's goods table of 300 lines, shown as the page shows it
// (all lines in the page's scroll area, a screen of them in view): one tick
// toggled by its tap and the view repainted, within 16 ms, one frame (the
// fastest of five runs, so a shared machine does not decide). With
// --check-budgets the program fails when the budget is exceeded (run it so
// on a quiet machine; it is no CTest case).
#include "pages/order/refund/partial/refund_line_tables.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace kelo;

QList<CanRefundGoods> linesOf(int n) {
    QList<CanRefundGoods> lines;
    for (int i = 0; i < n; ++i) {
        CanRefundGoods g;
        g.id = 1000 + i;
        g.goodsName = QStringLiteral("商品 %1").arg(i);
        g.attribute = {QStringLiteral("大杯"), QStringLiteral("少冰")};
        g.total = 1 + i % 3;
        g.unitPrice = 12.5;
        g.subtotal = 12.5 * double(g.total);
        g.goodsType = i % 7 == 0 ? 2 : 1;
        g.weightValue = 1.25;
        g.weightUnitText = QStringLiteral("kg");
        lines << g;
    }
    return lines;
}

void BM_ToggleTick(benchmark::State& state) {
    KeloScale::setScreenSize({1024, 700});
    QScrollArea window;
    window.setWidgetResizable(true);
    window.resize(1024, 700);
    QList<CalcRefundGoods> data;
    const QList<CanRefundGoods> lines = linesOf(300);
    for (const CanRefundGoods& g : lines) data << CalcRefundGoods{.orderGoodsId = g.id, .refundPrice = g.subtotal};
    auto* table = new PartialRefundGoodsTable({.refundGoods = lines, .refundGoodsData = data, .partRefundType = 1, .orderType = 1}, 1024);
    table->setFixedHeight(table->pageHeight());
    window.setWidget(table);
    window.show();
    QCoreApplication::processEvents();
    // The middle of the list in view, as after scrolling to a line.
    window.verticalScrollBar()->setValue(150 * PartialRefundGoodsTable::kRowHeight);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        table->toggle(1150);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        window.viewport()->repaint();
    }
    if (table->rows()->rowCount() != 300) state.SkipWithError("the lines were not built");
}
BENCHMARK(BM_ToggleTick)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_ToggleTick", 16}});
}
