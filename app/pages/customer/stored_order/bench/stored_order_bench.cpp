// The store's stored-value orders grown long: 2,000 orders loaded (100 pages
// of 20 from a loopback back-end) in the page's card column. Budgets (the
// fastest of five runs, so a shared machine does not decide): the next page
// of 20 appended, from its answer in hand (asked for by the column scrolled
// to its end) to the column laid out with its new end, <= 5 ms; the column scrolled by a screenful and drawn
// again, <= 16 ms a frame. With --check-budgets the program fails when a
// budget is exceeded (run it so on a quiet machine; it is no CTest case).
// It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/stored_order_page.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace kelo;

constexpr int kPages = 100;
constexpr int kPageSize = 20;

Json storedPage(int page) {
    Json::Array list;
    for (int i = 0; i < kPageSize; ++i) {
        StoredOrderListItem o;
        o.id = qint64(page) * 100 + i;
        o.orderNo = QStringLiteral("CZ202612180%1").arg(o.id, 6, 10, QLatin1Char('0'));
        o.payPrice = 100 + i;
        o.payTime = QStringLiteral("2026-12-18 10:30:00");
        o.state = i % 5 ? 1 : -2;
        o.stateText = o.state == 1 ? QStringLiteral("充值成功") : QStringLiteral("已退款");
        o.channel = 1 + i % 9;
        o.memberInfo.mobile = QStringLiteral("13800000001");
        list.push_back(o.toJson());
    }
    return Json::object({{"code", 0},
                         {"msg", "ok"},
                         {"data", Json::object({{"count", qint64(kPages * kPageSize)},
                                                {"list", Json(std::move(list))},
                                                {"customPaymentList", Json::array()}})}});
}

bool settle(StoredOrderListRp* list) {
    while (list->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QCoreApplication::processEvents();
    return true;
}

// The page over 99 pages; the benchmarks take the 100th and scroll.
struct Orders {
    Orders() {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        fixture::FixtureRule rule;
        rule.method = "GET";
        rule.path = QStringLiteral("api/member/v1/balance/order");
        rule.respond = [](const fixture::RecordedRequest& r) {
            return fixture::FixtureReply{.body = storedPage(r.queryValue(u"page").value_or(QStringLiteral("1")).toInt())};
        };
        backend.addRule(std::move(rule));
        // The detail of the order the page opens with selected.
        fixture::FixtureRule detail;
        detail.method = "GET";
        detail.path = QStringLiteral("api/member/v1/balance/order-detail");
        detail.respond = [](const fixture::RecordedRequest& r) {
            BalanceOrderDetailResp d;
            d.id = r.queryValue(u"id").value_or(QStringLiteral("0")).toLongLong();
            d.orderNo = QStringLiteral("CZ202612180%1").arg(d.id, 6, 10, QLatin1Char('0'));
            d.payPrice = 100;
            d.payTime = QStringLiteral("2026-12-18 10:30:00");
            d.payTypeText = QStringLiteral("现金");
            d.state = 1;
            d.stateText = QStringLiteral("充值成功");
            d.memberInfo.mobile = QStringLiteral("13800000001");
            return fixture::FixtureReply{.body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", d.toJson()}})};
        };
        backend.addRule(std::move(detail));
        scope.attachTo(&root);
        auto* v = new QVBoxLayout(&root);
        v->setContentsMargins(0, 0, 0, 0);
        page = new StoredOrder(&root);
        v->addWidget(page);
        root.resize(1024, 708);
        root.show();
        settle(page->list());
        while (page->list()->state().size() < (kPages - 1) * kPageSize) nextPage();
    }
    // As the cashier asks for it: the column scrolled to its end.
    void nextPage() {
        QScrollBar* bar = page->listArea()->verticalScrollBar();
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        settle(page->list());
    }
    fixture::FixtureBackend backend;
    QWidget root;
    ProviderScope scope;
    StoredOrder* page = nullptr;
};

Orders& orders() { return kelo::bench::sharedFixture<Orders>(); }

void BM_StoredAppendPage(benchmark::State& state) {
    Orders& f = orders();
    for (auto _ : state) {
        state.PauseTiming();
        // The 100th page (again, after the first run: the column grows by
        // 20 a run from 1,980 orders), asked for as the cashier asks for it
        // and received unannounced: the answer in hand.
        f.page->request()->current().page = kPages;
        f.page->list()->setHasMore(true);
        f.page->list()->blockSignals(true);
        f.nextPage();
        f.page->list()->blockSignals(false);
        state.ResumeTiming();
        emit f.page->list()->changed();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.page->cardCount());
    }
    if (f.page->cardCount() < kPages * kPageSize) state.SkipWithError("the 100th page was not appended");
}
BENCHMARK(BM_StoredAppendPage)->Apply(kelo::bench::withMin)->Iterations(1);

void BM_StoredScrollFrame(benchmark::State& state) {
    Orders& f = orders();
    QScrollBar* bar = f.page->listArea()->verticalScrollBar();
    const int step = f.page->listArea()->viewport()->height();
    for (auto _ : state) {
        const int next = bar->value() + step > bar->maximum() ? 0 : bar->value() + step;
        bar->setValue(next);
        f.page->listArea()->viewport()->repaint();
    }
}
BENCHMARK(BM_StoredScrollFrame)->Apply(kelo::bench::withMin)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_StoredAppendPage", 5}, {"BM_StoredScrollFrame", 16}});
}
