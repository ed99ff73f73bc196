// The verification records column with a long history, against its budget
// (the fastest of five runs): a scroll frame of 2,000 records (a card down,
// drawn) <= 16 ms. With --check-budgets the program fails when the budget is
// exceeded (run it so on a quiet machine; it is no CTest case). It draws
// offscreen.
#include "pages/verify/verify_views.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_listview.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QScrollBar>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

void BM_RecordScrollFrame(benchmark::State& state) {
    ProviderScope scope;
    QWidget window;
    scope.attachTo(&window);
    window.resize(1024, 700);
    TicketHolders holders;
    auto* list = new VerifyList(&holders, &window);
    list->setGeometry(0, 0, VerifyList::kWidth, 700);
    window.show();
    QList<ActivityReservationTicketVerifyRecordItem> rows;
    for (int i = 0; i < 2000; ++i)
        rows << ActivityReservationTicketVerifyRecordItem{.activityTitle = u"春茶品鉴会"_s, .id = i,
                                                          .memberMobile = u"13800001234"_s, .memberNickname = u"林女士"_s,
                                                          .ticketNumber = u"YY%1"_s.arg(i), .ticketStallTitle = u"双人票"_s,
                                                          .userMobile = u"13900000000"_s, .userName = u"王店长"_s,
                                                          .verifyNum = 1 + i % 3, .verifyTime = u"2026-12-19 10:00:00"_s,
                                                          .state = i % 4 == 0 ? -1 : 1};
    holders.records.setState(rows);
    QCoreApplication::processEvents();
    if (!list->list()) return state.SkipWithError("the records were not shown");
    QScrollBar* bar = list->list()->scrollController();
    for (auto _ : state) {
        bar->setValue((bar->value() + 200) % std::max(1, bar->maximum()));
        list->list()->viewport()->repaint();
    }
}
BENCHMARK(BM_RecordScrollFrame)->Apply(kelo::bench::withMin)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_RecordScrollFrame", 16}});
}
