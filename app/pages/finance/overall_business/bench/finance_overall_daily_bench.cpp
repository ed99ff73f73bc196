// The finance reports at the size of a busy year, against their budgets (the
// fastest of five runs): the overall business reply of 365 days with 30 pay
// types and 50 discount types to its six mix cards drawn <= 300 ms; a metric
// switch redrawing its card <= 50 ms; the daily close goods tab's three
// rankings of 500 goods rebuilt and drawn after the reply <= 200 ms; a frame
// of the fade between report tabs <= 16 ms. With --check-budgets the program
// fails when a budget is exceeded (run it so on a quiet machine; it is no
// CTest case). It draws offscreen.
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QStackedWidget>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

OverallBusinessResp busyYear(double scale) {
    OverallBusinessResp r;
    OverallBusinessListItem& t = r.total;
    t.income = 468000 * scale;
    t.turnover = 540000 * scale;
    t.discount = 72000 * scale;
    t.shopDiscount = 50000 * scale;
    t.groupDiscount = 12000 * scale;
    t.orderExpend = 10000 * scale;
    t.wechatPrice = 200000 * scale;
    t.aliPrice = 80000 * scale;
    t.cashPrice = 60000 * scale;
    t.balancePrice = 40000 * scale;
    t.iccardPrice = 20000 * scale;
    t.dyGroupPrice = 15000 * scale;
    t.goodsIncome = 400000 * scale;
    t.validOrderCount = qint64(12000 * scale);
    t.payOrderCount = qint64(12500 * scale);
    for (int i = 0; i < 30; ++i) {
        r.payTypeList << OverallBusinessBillPayTypeItem{u"pay%1"_s.arg(i), u"自定义支付%1"_s.arg(i)};
        t.customPrice.emplace_back(u"pay%1"_s.arg(i), (100 + i * 7) * scale);
    }
    for (int i = 0; i < 50; ++i) {
        r.shopDiscountTypeList << OverallBusinessBillShopDiscountTypeItem{u"custom_%1"_s.arg(i), u"门店优惠%1"_s.arg(i)};
        t.shopDiscountList.emplace_back(u"custom_%1"_s.arg(i), Json((50 + i * 3) * scale));
    }
    // Each channel's and order type's figures.
#define KELO_BENCH_FIGURES(p, base)                                                     \
    t.p##Income = t.p##Turnover = t.p##Discount = (base) * scale;                       \
    t.p##ValidOrderCount = qint64((base) * scale);
    KELO_BENCH_FIGURES(channel10, 1000 + 10 * 37)
    KELO_BENCH_FIGURES(channel11, 1000 + 11 * 37)
    KELO_BENCH_FIGURES(channel12, 1000 + 12 * 37)
    KELO_BENCH_FIGURES(channel1, 1000 + 1 * 37)
    KELO_BENCH_FIGURES(channel2, 1000 + 2 * 37)
    KELO_BENCH_FIGURES(channel3, 1000 + 3 * 37)
    KELO_BENCH_FIGURES(channel5, 1000 + 5 * 37)
    KELO_BENCH_FIGURES(channel13, 1000 + 13 * 37)
    KELO_BENCH_FIGURES(type0, 2000 + 0 * 53)
    KELO_BENCH_FIGURES(type1, 2000 + 1 * 53)
    KELO_BENCH_FIGURES(type2, 2000 + 2 * 53)
    KELO_BENCH_FIGURES(type5, 2000 + 5 * 53)
    KELO_BENCH_FIGURES(type6, 2000 + 6 * 53)
#undef KELO_BENCH_FIGURES
    return r;
}

struct Window {
    Window() {
        KeloScale::setScreenSize({1024, 768});
        scope.attachTo(&window);
        window.resize(1024, 700);
    }
    void show(QWidget* page) {
        page->setParent(&window);
        page->setGeometry(0, 0, 1024, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    ProviderScope scope;
    QWidget window;
};

void BM_OverallReplyToMixes(benchmark::State& state) {
    Window w;
    auto* page = new OverallBusiness;
    w.show(page);
    int n = 0;
    for (auto _ : state) {
        page->reply()->setState(busyYear(1 + (n++ % 2) * 0.1));
        // As the event loop would between two replies: layouts, deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        page->repaint();
    }
    if (page->incomeCard()->rows().isEmpty()) state.SkipWithError("no mix rows");
}
BENCHMARK(BM_OverallReplyToMixes)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_MetricSwitch(benchmark::State& state) {
    Window w;
    auto* page = new OverallBusiness;
    w.show(page);
    page->reply()->setState(busyYear(1));
    int n = 0;
    for (auto _ : state) {
        const auto metric = OverallBusinessMetric(n++ % 4);
        page->orderSourceMetric()->setValue(metric);
        emit page->orderSourceMetric()->changed(metric);
        page->orderSourceCard()->repaint();
    }
}
BENCHMARK(BM_MetricSwitch)->Apply(kelo::bench::withMin)->Iterations(40);

AssistantDailySettlementDataGoodsResp rankings(int shift) {
    AssistantDailySettlementDataGoodsResp g;
    for (int i = 0; i < 500; ++i) {
        const AssistantDailySettlementDataGoodsItem item{u"商品%1"_s.arg((i + shift) % 500), 500 - i, 12.5 + i};
        g.goodsRank << item;
        g.goodsOnlyRefund << item;
        g.goodsRefundReturn << item;
    }
    return g;
}

void BM_DailyGoodsRankings(benchmark::State& state) {
    Window w;
    auto* page = new DailySummary;
    w.show(page);
    page->report()->showTab(u"goods"_s);
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        page->report()->goods()->setState(rankings(n++));
        // As the event loop would between two replies: layouts, deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        page->repaint();
    }
    if (page->cards().size() < 2 || page->cards()[1]->rankingList()->rows().size() != 500)
        state.SkipWithError("no rankings");
}
BENCHMARK(BM_DailyGoodsRankings)->Apply(kelo::bench::withMin)->Iterations(10);

void BM_TabFadeFrame(benchmark::State& state) {
    Window w;
    auto* stack = new QStackedWidget;
    w.show(stack);
    auto* first = new OverallBusiness;
    stack->addWidget(first);
    first->reply()->setState(busyYear(1));
    auto* second = new QWidget;
    stack->addWidget(second);
    stack->setCurrentWidget(first);
    QCoreApplication::processEvents();
    PanelTransition* fade = PanelTransition::fadeTo(stack, second);
    if (!fade) return state.SkipWithError("no fade");
    for (auto _ : state) fade->repaint();
}
BENCHMARK(BM_TabFadeFrame)->Apply(kelo::bench::withMin)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    return kelo::bench::runWithBudgets(
        argc, argv,
        {{"BM_OverallReplyToMixes", 300}, {"BM_MetricSwitch", 50}, {"BM_DailyGoodsRankings", 200}, {"BM_TabFadeFrame", 16}});
}
