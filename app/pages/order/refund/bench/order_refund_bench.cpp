// The full refund page of an order with 300 goods lines against the fixture
// back-end on loopback: the page's rebuild once a recalculation answered
// (the table's rows, the fee notes, the order summary and the tender table)
// within 30 ms, the fastest of five runs; the network's part is not timed.
// The counter "calcsPerTap" is the number of calc requests one stepper tap
// costs (1). With --check-budgets the program fails when a budget is
// exceeded (run it so on a quiet machine; it is no CTest case). It draws
// offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"

#include "../tests/refund_fixture.h"
#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

using namespace kelo;

bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

test::RefundOrder bigOrder() {
    test::RefundOrder o;
    o.lines.clear();
    for (int i = 0; i < 300; ++i) o.lines.append({1000 + i, "茉莉奶绿", 12.0 + i % 7, 3});
    o.cashPaid = 20000;
    o.wechatPaid = 0;
    return o;
}

struct BenchPage {
    fixture::FixtureBackend backend;
    KeloRouteStack stack;
    OrderRefundPage* page = nullptr;

    BenchPage() {
        (void)backend.listen();
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        test::serveRefundOrder(backend, bigOrder());
        KeloScale::setScreenSize({1024, 768});
        stack.resize(1024, 768);
        stack.show();
        stack.pushPage(new QWidget);
        openFullRefundPage(&stack, {.orderId = 7001, .orderType = 2, .shownOrderType = 2});
        page = qobject_cast<OrderRefundPage*>(stack.topRoute());
        spinUntil([&] { return page && page->flow()->splitCurrent(); });
    }
};

void BM_FullRefundRebuild300(benchmark::State& state) {
    BenchPage b;
    FullRefundFlow* flow = b.page->flow();
    // The page rebuilds here, timed, instead of on the answer.
    QObject::disconnect(flow, nullptr, b.page, nullptr);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 line = 1000 + (i % 5);
        flow->setQuantity(line, flow->quantityOf(line) == 0 ? 1 : 0);
        spinUntil([&] { return flow->splitCurrent(); });
        ++i;
        state.ResumeTiming();
        b.page->rebuild();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FullRefundRebuild300)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_StepperTapCalcs(benchmark::State& state) {
    BenchPage b;
    double perTap = 0;
    for (auto _ : state) {
        RefundAddMinus* stepper = b.page->stepperOf(1000);
        const int before = int(b.backend.requestsTo(test::kCalcPath).size());
        if (stepper->canAdd()) stepper->add();
        else stepper->minus();
        spinUntil([&] { return b.page->flow()->splitCurrent(); });
        perTap = double(b.backend.requestsTo(test::kCalcPath).size() - before);
    }
    state.counters["calcsPerTap"] = perTap;
}
BENCHMARK(BM_StepperTapCalcs)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_FullRefundRebuild300", 30}});
}
