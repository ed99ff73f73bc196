// The order-calling board at the size of a busy day, against its budget (the
// fastest of five runs): rebuilding the card grid of 500 calling orders after
// a list reply, laid out and drawn, <= 50 ms. With --check-budgets the program
// fails when the budget is exceeded (run it so on a quiet machine; it is no
// CTest case). It draws offscreen; the list comes from a loopback fixture
// back-end once, before the runs.
#include "fixture_backend/fixture_backend.h"
#include "pages/order_calling/order_calling_list.h"
#include "pages/order_calling/state/order_calling_state.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

namespace {

using namespace kelo;

Json benchRow(qint64 id) {
    return Json::object({{"bookTime", id % 7 == 0 ? "2026-03-05 18:30" : ""}, {"code", QStringLiteral("A%1").arg(id)},
                         {"createTime", "2026-03-05 08:40:00"}, {"goodsTotal", 2}, {"id", id}, {"mobile", "13800000000"},
                         {"orderChannel", 1}, {"orderNo", QStringLiteral("N%1").arg(id)}, {"orderType", id % 3},
                         {"payTimestamp", "1772672400"}, {"status", id % 2 ? 20 : 30}, {"takeType", id % 7 == 0 ? 1 : 0},
                         {"vazovevSource", id % 5 == 0 ? 9 : 0}});
}

void BM_RebuildGrid(benchmark::State& state) {
    fixture::FixtureBackend backend;
    if (!backend.listen().ok()) return state.SkipWithError("no loopback port");
    Json::Array rows;
    for (qint64 id = 1; id <= 500; ++id) rows.push_back(benchRow(id));
    backend.addRule({.method = "GET", .path = QStringLiteral("api/application/v1/mealScreen/orderList"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 500}, {"eatinCount", 0}, {"thirdTakeoutCount", 0},
                                                                  {"finishCount", 0}, {"list", Json(rows)}, {"makingCount", 250},
                                                                  {"makingOrderGoodsNum", 0}, {"makingOrderId", Json::array({})},
                                                                  {"makingOrderNum", 0}, {"selffetchCount", 0}, {"sendingCount", 0},
                                                                  {"takeoutCount", 0}, {"waitOrderCount", 0},
                                                                  {"waitSendCount", 250}})}})});
    KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
    ProviderScope scope;
    QWidget window;
    scope.attachTo(&window);
    auto* repo = scope.read(orderCallingLsRepositoryProvider);
    repo->setDrawerFlag();
    bool done = false;
    QObject receiver;
    repo->fetch().then(&receiver, [&](bool) { done = true; });
    QElapsedTimer wait;
    wait.start();
    while (!done && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (repo->state().list.size() != 500) return state.SkipWithError("the list did not load");

    window.resize(1024, 700);
    auto* grid = new OrderCallingLs(scope, &window);
    grid->setGeometry(160, 160, 844, 520);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        grid->rebuild();
        grid->scrollArea()->viewport()->repaint();
    }
    if (grid->cards().size() != 500) state.SkipWithError("the cards were not built");
}
BENCHMARK(BM_RebuildGrid)->Apply(kelo::bench::withMin)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_RebuildGrid", 50}});
}
