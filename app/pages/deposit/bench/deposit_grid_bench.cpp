// The deposit bills' grid at the size of a busy month, against its budgets
// (the fastest of five runs): appending a page of 20 bills to a grid that
// ends with 5,000 bills in 250 pages <= 5 ms a page; a scroll frame of those
// 5,000 rows (a row down, drawn) <= 16 ms, sideways under the frozen columns
// too. With --check-budgets the program fails when a budget is exceeded (run
// it so on a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/deposit/deposit_details.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

DepositDetailsResp page(int number) {
    DepositDetailsResp r;
    r.count = 5000;
    for (int i = 0; i < 20; ++i) {
        DepositDetailsItem b;
        b.id = number * 20 + i;
        b.orderNo = u"DJ%1"_s.arg(b.id, 8, 10, QChar(u'0'));
        b.state = 1 + b.id % 3;
        b.depositType = b.id % 2;
        b.contact = u"林女士"_s;
        b.contactMobile = u"13800001234"_s;
        b.payType = b.id % 5 == 0 ? 4 : 2;
        b.payTypeText = u"微信支付"_s;
        b.payPrice = 100 + double(b.id % 17);
        b.payTime = u"2026-12-19 12:00:00"_s;
        b.linkOrderNo = u"SO%1"_s.arg(b.id);
        r.list << b;
    }
    return r;
}

struct Fixture {
    Fixture() {
        scope.attachTo(&window);
        window.resize(1024, 700);
        view = new DepositDetailView(&window);
        view->setGeometry(0, 0, 1024, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    ProviderScope scope;
    QWidget window;
    DepositDetailView* view = nullptr;
};

void BM_AppendPage(benchmark::State& state) {
    Fixture f;
    int n = 0;
    for (auto _ : state) {
        // 250 pages, then the grid starts again from page 1.
        f.view->showPage(page(n), n == 0);
        f.view->grid()->body()->viewport()->repaint();
        n = (n + 1) % 250;
    }
    if (f.view->rows().isEmpty()) state.SkipWithError("no rows shown");
}
BENCHMARK(BM_AppendPage)->Apply(kelo::bench::withMin)->Iterations(250);

void BM_ScrollFrame(benchmark::State& state) {
    Fixture f;
    for (int n = 0; n < 250; ++n) f.view->showPage(page(n), n == 0);
    KeloTable* grid = f.view->grid();
    if (!grid || grid->rowCount() != 5000) return state.SkipWithError("the bills were not shown");
    QScrollBar* down = grid->scrollController();
    QScrollBar* side = grid->horizontalArea() ? grid->horizontalArea()->horizontalScrollBar() : nullptr;
    int step = 0;
    for (auto _ : state) {
        down->setValue((down->value() + DepositDetailView::kRowHeight) % std::max(1, down->maximum()));
        if (side) side->setValue((step++ * 40) % std::max(1, side->maximum() + 1));
        grid->body()->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollFrame)->Apply(kelo::bench::withMin)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_AppendPage", 5}, {"BM_ScrollFrame", 16}});
}
