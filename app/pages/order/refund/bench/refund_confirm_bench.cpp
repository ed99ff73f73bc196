// The wait Confirm adds on the refund pages, offscreen against the fixture
// back-end on loopback: from the cashier's tap on Confirm (a press and a
// release through the window) to the refund request seen by the back-end,
// on the full and on the partial refund page, for the refund fixture's
// order of 4 lines and one of 300, in two cases:
//  - nothing pending: the amount was entered with the done key, its
//    reports (the done key's and the typing's) and, on the full page, their
//    splits have answered; budget 50 ms;
//  - an amount typed just before Confirm, its report still held back by the
//    pause after typing: Confirm reports it first, and the full page waits
//    for the split the back-end makes of it (one calc over loopback, the
//    page drawn again) before it submits; budget 100 ms.
// The counter "calcsWaited" is the number of calcs sent between the tap and
// the request (1 on the full page with an amount pending, else 0). The calc
// answers at once, so the figure is the page's own wait plus the loopback's:
// a real back-end's calc time comes on top of the pending case. Before each
// refund request the page reads the order's refund records (one GET over
// loopback), against which a submission without success is settled; that
// read is part of the figure in both cases. A body over
// 16 KB (the full page's of 300 lines) reaches the back-end about 40 ms
// late: Qt writes it in 16 KB pieces and the kernel holds the last one
// until the first is acknowledged.
// Every run opens a fresh page (its load and first split are not timed) and
// checks that the request carries the amount typed. The fastest of five runs
// counts, so a shared machine does not decide. With --check-budgets the
// program fails when a budget is exceeded (run it so on a quiet machine,
// pinned to one core: it is no CTest case).
#include "fixture_backend/fixture_backend.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/order/refund/refund_price_table.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "utils/guards.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include "../tests/refund_fixture.h"
#include "bench_budgets.h"
#include "bench_event_loop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

const QString kPartialSubmitPath = u"api/order/v1/refund/submit-part-refund-data"_s;

// The order of the refund fixture (lines of 12, 20, 30 and 9, paid 50 in
// cash and 100 by WeChat), grown to `lines` lines with lines of its first kind.
test::RefundOrder orderOf(int lines) {
    test::RefundOrder o;
    for (int i = int(o.lines.size()); i < lines; ++i) o.lines.append({1000 + i, "茉莉奶绿", 12.0 + i % 7, 3});
    return o;
}

// The partial page's custom amount spreads the whole order: its calc is the
// split of every unit.
Json partialCalcAnswer(const test::RefundOrder& o) {
    Json lines = Json::array();
    for (const test::RefundLine& l : o.lines)
        lines.append(Json::object({{"orderGoodsId", Json(l.id)}, {"refundTotal", Json(l.total)}}));
    return test::calcAnswer(o, Json::object({{"refundData", lines}}));
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A widget a page showed a moment ago is laid out on a later pass of the
// event loop; these passes come before a tap, as they would before a finger.
void settleLayout() {
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents();
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A finger's tap on `w`: a press and a release at its centre, through the
// window, so it lands on what is on top there.
void tapThroughWindow(QWidget* w) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

// Types `text` into an amount field as the on-screen keyboard does; `done`
// ends with the done key.
void typeAmount(KeloFormInput* input, const QString& text, bool done) {
    QLineEdit* edit = input->field()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (done) QTest::keyClick(edit, Qt::Key_Return);
}

// A route stack with the cashier's scope (both refund rights) over the
// fixture back-end serving the order and its refunds.
struct RefundBench {
    test::RefundOrder order;
    fixture::FixtureBackend backend;
    ProviderScope scope;
    KeloRouteStack stack;
    bool ok = false;

    explicit RefundBench(int lines) : order(orderOf(lines)) {
        KeloScale::setScreenSize({1024, 768});
        if (!backend.listen().ok()) return;
        KeloHttpManager::resetInstance();
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        test::serveRefundOrder(backend, order);
        // The partial page's calcs (their body says "partRefund") get the whole order's split.
        const Json partialSplit = partialCalcAnswer(order);
        backend.addRule({.method = "POST", .path = test::kCalcPath,
                         .respond = [o = order, partialSplit](const fixture::RecordedRequest& r) {
                             const Json body = test::bodyOf(r);
                             return fixture::FixtureReply{.body = body[u"partRefund"].toBool() ? partialSplit
                                                                                               : test::calcAnswer(o, body)};
                         }});
        // Every run refunds the same unit again: the submissions are answered
        // without being recorded, so the order stays as it was.
        for (const QString& path : {kPartialSubmitPath, test::kSubmitPath})
            backend.addRule({.method = "POST", .path = path, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
        scope.read(accountPermRpProvider)->setState({u"CheckstandOrder.refund"_s, u"CheckstandOrder.refundPart"_s});
        scope.attachTo(&stack);
        stack.resize(1024, 768);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        stack.pushPage(new QWidget, u"/order-list"_s);
        ok = true;
    }
    ~RefundBench() {
        while (stack.routeCount() > 1) stack.pop();
        flushDeletes();
        KeloHttpManager::resetInstance();
    }

    // The milliseconds from the tap on `confirm` to the request to `path`
    // seen by the back-end, with its body; nothing when it never came.
    // `calcs` counts the calcs sent in between (the split Confirm waited for).
    std::optional<std::pair<double, Json>> timeConfirm(QWidget* confirm, const QString& path, int* calcs = nullptr) {
        backend.clearRequests();
        std::optional<double> ms;
        Json body;
        QElapsedTimer timer;
        const QMetaObject::Connection seen =
            QObject::connect(&backend, &fixture::FixtureBackend::requestReceived, [&](const fixture::RecordedRequest& r) {
                if (ms || r.path.mid(r.path.startsWith(u'/') ? 1 : 0) != path) return;
                ms = double(timer.nsecsElapsed()) / 1e6;
                body = test::bodyOf(r);
            });
        clickLockRelease();
        timer.start();
        tapThroughWindow(confirm);
        const bool came = bench::waitUntil([&] { return ms.has_value(); }, std::chrono::seconds(5));
        QObject::disconnect(seen);
        if (!came) return std::nullopt;
        if (calcs) *calcs = int(backend.requestsTo(test::kCalcPath).size());
        return std::pair{*ms, body};
    }

    // Waits until the page, refunded, has left the stack.
    void awaitClosed() {
        bench::waitUntil([&] { return stack.routeCount() == 1; }, std::chrono::seconds(5));
        flushDeletes();
    }
};

// An open refund page as the benchmark drives it: the amount field typed
// in, Confirm, whether a report is held back and whether no calc is out.
struct OpenPage {
    KeloFormInput* amount = nullptr;
    QWidget* confirm = nullptr;
    std::function<bool()> reportPending;
    std::function<bool()> settled;
};

// The full refund page with one unit of the 12 line chosen and its split
// answered: the cash part open to correction.
std::optional<OpenPage> openFullPage(RefundBench& b) {
    openFullRefundPage(&b.stack, {.orderId = b.order.orderId, .orderType = b.order.orderType,
                                  .shownOrderType = b.order.orderType});
    QPointer<OrderRefundPage> page = qobject_cast<OrderRefundPage*>(b.stack.topRoute());
    if (!page) return std::nullopt;
    if (!bench::waitUntil([&] { return page && page->flow()->splitCurrent() && page->stepperOf(11); })) return std::nullopt;
    settleLayout();
    clickLockRelease();
    tapThroughWindow(page->stepperOf(11)->plusButton());
    if (!bench::waitUntil([&] {
            return page && page->flow()->selectedTotal() == 1 && !page->flow()->calcPending() && page->flow()->splitCurrent() &&
                   page->tenders()->input(u"cash"_s);
        }))
        return std::nullopt;
    settleLayout();
    return OpenPage{.amount = page->tenders()->input(u"cash"_s),
                    .confirm = page->confirmButton(),
                    .reportPending = [page] { return page && page->tenders()->reportPending(); },
                    .settled = [page] { return page && !page->flow()->calcPending() && page->flow()->splitCurrent(); }};
}

// The partial refund page by custom amount, its first split answered.
std::optional<OpenPage> openPartialPage(RefundBench& b) {
    openPartialRefundPage(b.stack.topRoute(), {.orderId = b.order.orderId, .orderType = 1, .shownOrderType = 1});
    QPointer<OrderRefundPartial> page = qobject_cast<OrderRefundPartial*>(b.stack.topRoute());
    if (!page) return std::nullopt;
    if (!bench::waitUntil([&] {
            return page && page->calcsAnswered() > 0 && page->calcsInFlight() == 0 &&
                   page->tenderTable()->input(u"refundCash"_s);
        }))
        return std::nullopt;
    settleLayout();
    return OpenPage{.amount = page->tenderTable()->input(u"refundCash"_s),
                    .confirm = page->confirmButton(),
                    .reportPending = [page] { return page && page->tenderTable()->reportPending(); },
                    .settled = [page] { return page && page->calcsInFlight() == 0; }};
}

// One timed Confirm a run: the page opened, `amount` typed into its cash
// field (with the done key and its split answered unless `pending`), then
// the tap, until the request to `path` carrying that amount.
void confirmTimes(benchmark::State& state, std::optional<OpenPage> (*open)(RefundBench&), bool pending,
                  const QString& path, const QString& amount) {
    RefundBench b(int(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("the fixture back-end did not start");
        return;
    }
    for (auto _ : state) {
        const std::optional<OpenPage> page = open(b);
        if (!page) {
            state.SkipWithError("the refund page did not load");
            return;
        }
        typeAmount(page->amount, amount, !pending);
        // The done key reports at once and the typing's pause reports again:
        // both come, and their splits, before the tap.
        if (!pending && !bench::waitUntil([&] { return !page->reportPending() && page->settled(); })) {
            state.SkipWithError("the typed amount's split never answered");
            return;
        }
        if (page->reportPending() != pending) {
            state.SkipWithError(pending ? "the amount was reported before Confirm" : "a report is still pending");
            return;
        }
        int calcs = 0;
        const auto sent = b.timeConfirm(page->confirm, path, &calcs);
        if (!sent) {
            state.SkipWithError("no refund request after Confirm");
            return;
        }
        state.SetIterationTime(sent->first / 1e3);
        state.counters["calcsWaited"] = calcs;
        if (sent->second[u"refundCashPrice"].toReal() != amount.toDouble()) {
            state.SkipWithError("the request does not carry the amount typed");
            return;
        }
        b.awaitClosed();
    }
}

void BM_FullRefundConfirm(benchmark::State& state) { confirmTimes(state, openFullPage, false, test::kSubmitPath, u"4"_s); }
void BM_FullRefundConfirmPending(benchmark::State& state) {
    confirmTimes(state, openFullPage, true, test::kSubmitPath, u"4"_s);
}
void BM_PartialRefundConfirm(benchmark::State& state) {
    confirmTimes(state, openPartialPage, false, kPartialSubmitPath, u"15"_s);
}
void BM_PartialRefundConfirmPending(benchmark::State& state) {
    confirmTimes(state, openPartialPage, true, kPartialSubmitPath, u"15"_s);
}
BENCHMARK(BM_FullRefundConfirm)->Arg(4)->Arg(300)->UseManualTime()->Iterations(10)->Apply(bench::withMin);
BENCHMARK(BM_FullRefundConfirmPending)->Arg(4)->Arg(300)->UseManualTime()->Iterations(10)->Apply(bench::withMin);
BENCHMARK(BM_PartialRefundConfirm)->Arg(4)->Arg(300)->UseManualTime()->Iterations(10)->Apply(bench::withMin);
BENCHMARK(BM_PartialRefundConfirmPending)->Arg(4)->Arg(300)->UseManualTime()->Iterations(10)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    // Each stepper tap drops its first calc's answer by design; the figures stay readable.
    QLoggingCategory::setFilterRules(QStringLiteral("kelo.order_refund.debug=false"));
    // Nothing pending: 50 ms; an amount typed just before Confirm: 100 ms.
    std::map<std::string, double> budgets;
    for (const char* lines : {"/4", "/300"}) {
        budgets[std::string("BM_FullRefundConfirm") + lines] = 50;
        budgets[std::string("BM_FullRefundConfirmPending") + lines] = 100;
        budgets[std::string("BM_PartialRefundConfirm") + lines] = 50;
        budgets[std::string("BM_PartialRefundConfirmPending") + lines] = 100;
    }
    return kelo::bench::runWithBudgets(argc, argv, budgets);
}
