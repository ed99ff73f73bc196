// The order list column with 1,000 rows loaded: one scroll step (the
// visible cards laid out and painted) within 16 ms, the fastest of five runs.
// With --check-budgets the program fails when the budget is exceeded (run it
// so on a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/order/list/order_list_column.h"
#include "pages/order/state/order_list_state.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

namespace {

using namespace kelo;

OrderListItem benchRow(qint64 id) {
    OrderListItem r;
    r.id = id;
    r.orderNo = QStringLiteral("20261217%1").arg(id, 6, 10, QLatin1Char('0'));
    r.code = QStringLiteral("A%1").arg(id % 1000, 3, 10, QLatin1Char('0'));
    r.createTime = QStringLiteral("2026-12-17 10:30:00");
    r.orderType = id % 3;
    r.state = 20;
    r.shouldPrice = 18.5;
    r.orderChannel = 1 + id % 4;
    r.vazovevSource = 0;
    r.storeDeskTitle = id % 2 ? QStringLiteral("A08") : QString();
    r.buyInfo.memberId = id % 5;
    r.buyInfo.mobile = QStringLiteral("138****0001");
    return r;
}

void BM_ScrollStep(benchmark::State& state) {
    KeloScale::setScreenSize({1024, 700});
    OrderListHolders holders(nullptr);
    holders.list()->setHasMore(false);
    for (int i = 0; i < 1000; ++i) holders.list()->rows().append(benchRow(i + 1));
    OrderList column(&holders, std::nullopt, false);
    column.resize(360, 580);
    column.show();
    holders.list()->notify();
    QCoreApplication::processEvents();
    QPixmap target(column.size());
    QScrollBar* bar = column.listView()->scrollController();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((++step % 200) * 135);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        column.render(&target);
    }
}
BENCHMARK(BM_ScrollStep)->Apply(kelo::bench::withMin)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_ScrollStep", 16}});
}
