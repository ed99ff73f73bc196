// The on-account screens at the size of a busy account, against their
// budgets (the fastest of five runs): a page of 20 records appended to a
// holder's records grid that ends with 5,000 in 250 pages <= 5 ms; a scroll
// frame of those 5,000 rows <= 16 ms; the order selector shown with 2,000
// charged orders <= 300 ms; all 2,000 chosen with their Decimal total
// <= 20 ms. With --check-budgets the program fails when a budget is
// exceeded (run it so on a quiet machine; it is no CTest case).
#include "pages/on_account/person/details.h"
#include "pages/on_account/repayment/repayment.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

// Ids run on from page to page, so no two of the 5,000 records share one: page 3 holds 60 to 79,
// and id 60 becomes GZ00000060. The count is 5000 on each page, as for one long list.
OnAccountDetailsResp recordPage(int number) {
    OnAccountDetailsResp r;
    r.count = 5000;
    for (int i = 0; i < 20; ++i) {
        OnAccountDetailsItem d;
        d.id = number * 20 + i;
        d.orderNo = u"GZ%1"_s.arg(d.id, 8, 10, QChar(u'0'));
        d.orderType = d.id % 4;
        d.createTime = u"2026-12-19 12:00:00"_s;
        d.price = 30.5 + d.id % 17;
        d.storeWaitPayPrice = d.price;
        d.payTypeText = u"现金支付"_s;
        d.channelText = u"收银台"_s;
        d.userName = u"演示收银员"_s;
        d.userMobile = u"13800000000"_s;
        r.list << d;
    }
    return r;
}

// The scope is attached to the window before the page is made in it, and the events are run here
// so that the first show stays out of the timed loops.
struct DetailsFixture {
    DetailsFixture() {
        scope.attachTo(&window);
        window.resize(1024, 768);
        page = new OnAccountDetails(QVariant(), &window);  // no holder: nothing is fetched
        page->setGeometry(0, 0, 1024, 768);
        window.show();
        QCoreApplication::processEvents();
    }
    // Declared before the window, so destroyed after it: the page, a child of the window, still
    // has its scope while it is deleted.
    ProviderScope scope;
    QWidget window;
    OnAccountDetails* page = nullptr;
};

// The records grow through the run, so the time is an average over a grid from 20 to 5,000 rows.
void BM_AppendRecordPage(benchmark::State& state) {
    DetailsFixture f;
    int n = 0;
    for (auto _ : state) {
        f.page->showPage(recordPage(n), n == 0);
        // repaint() paints at once, inside the timed loop; update() would leave the painting to an
        // event loop that does not run here.
        if (f.page->grid()) f.page->grid()->body()->viewport()->repaint();
        n = (n + 1) % 250;
    }
    if (f.page->records().isEmpty()) state.SkipWithError("no records shown");
}
// 250 rounds make one full pass over the pages, from the first to the 5,000th record.
BENCHMARK(BM_AppendRecordPage)->Apply(kelo::bench::withMin)->Iterations(250);

void BM_RecordsScrollFrame(benchmark::State& state) {
    DetailsFixture f;
    for (int n = 0; n < 250; ++n) f.page->showPage(recordPage(n), n == 0);
    KeloTable* grid = f.page->grid();
    // Without this check a grid that is missing or short of rows would pass as a fast one.
    if (!grid || grid->rowCount() != 5000) return state.SkipWithError("the records were not shown");
    QScrollBar* down = grid->scrollController();
    for (auto _ : state) {
        // Moves 60 down and wraps near the end: with a maximum of 1000, 980 goes to 40. The max()
        // keeps the modulo from dividing by zero when there is nothing to scroll.
        down->setValue((down->value() + 60) % std::max(1, down->maximum()));
        grid->body()->viewport()->repaint();
    }
}
BENCHMARK(BM_RecordsScrollFrame)->Apply(kelo::bench::withMin)->Iterations(200);

// The state is constructed from the timers, so they have to be declared first. The selection goes
// by id (1 to 2000), which differs from orderId (9000 to 10999).
struct SelectorFixture {
    SelectorFixture() : state({}, timers) {
        for (int i = 0; i < 2000; ++i)
            state.preview.orderList << OnAccountRepaymentPreviewOrderItem{.createTime = u"2026-12-19 12:00:00"_s,
                                                                          .id = i + 1,
                                                                          .orderId = 9000 + i,
                                                                          .orderNo = u"GZ%1"_s.arg(i),
                                                                          .price = 10.1 + i % 7,
                                                                          .waitPayPrice = 10.1 + i % 7};
        for (const auto& o : state.preview.orderList) all << o.id;
    }
    ManualTimerSource timers;
    OnAccountRepaymentState state;
    QList<qint64> all;
};

void BM_OrderSelectorShown(benchmark::State& state) {
    SelectorFixture f;
    for (auto _ : state) {
        // Building, first show and deletion of the dialog all fall inside the timed round.
        auto dialog = std::make_unique<OnAccountRepaymentOrderDialog>(f.state);
        dialog->show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OrderSelectorShown)->Apply(kelo::bench::withMin)->Iterations(5);

void BM_OrderSelectorSelectAll(benchmark::State& state) {
    SelectorFixture f;
    OnAccountRepaymentOrderDialog dialog(f.state);
    dialog.show();
    QCoreApplication::processEvents();
    double total = 0;
    for (auto _ : state) {
        // Clearing first makes each round choose all 2,000 anew instead of setting a selection
        // that is already there.
        dialog.setSelected({});
        dialog.setSelected(f.all);
        total = dialog.selectedTotal();
    }
    if (total <= 0) state.SkipWithError("no total");
}
BENCHMARK(BM_OrderSelectorSelectAll)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication, which picks its platform plugin when constructed. The
    // names below must match the benchmark functions; the budgets are in milliseconds.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_AppendRecordPage", 5},
                                        {"BM_RecordsScrollFrame", 16},
                                        {"BM_OrderSelectorShown", 300},
                                        {"BM_OrderSelectorSelectAll", 20}});
}
