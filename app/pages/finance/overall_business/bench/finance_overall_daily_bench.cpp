// The finance reports at the size of a busy year, against their budgets (the
// fastest of five runs): the overall business reply of 365 days with 30 pay
// types and 50 discount types to its six mix cards drawn <= 300 ms; a metric
// switch redrawing its card <= 50 ms; the daily close goods tab's three
// rankings of 500 goods rebuilt and drawn after the reply <= 200 ms; a frame
// of the fade between report tabs <= 16 ms; and over a day of 2,000 demo-store
// orders, the hand-over preview and the day's overall report, each from the
// store's answer to the painted page <= 100 ms. With --check-budgets the program
// fails when a budget is exceeded (run it so on a quiet machine; it is no
// CTest case). It draws offscreen.
#include "demo_store/demo_store.h"
#include "pages/account/api/handover_session.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QStackedWidget>

#include <cstdio>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

// Makes a report whose figures all grow with scale, so two scales give two different replies of
// the same shape. At scale 1 the main figures agree with each other: 50000 + 12000 + 10000 = 72000
// of discount, and 540000 - 72000 = 468000 of income.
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
    // The type list gives the names and customPrice the amounts; the two are joined by key, so
    // "pay0" must be spelled the same in both. The amounts run from 100 to 303 at scale 1, so no
    // row is zero.
    for (int i = 0; i < 30; ++i) {
        r.payTypeList << OverallBusinessBillPayTypeItem{u"pay%1"_s.arg(i), u"自定义支付%1"_s.arg(i)};
        t.customPrice.emplace_back(u"pay%1"_s.arg(i), (100 + i * 7) * scale);
    }
    // The key has to begin with "custom", because the discount mix passes over other keys in this
    // list and the 50 rows would then not be drawn.
    for (int i = 0; i < 50; ++i) {
        r.shopDiscountTypeList << OverallBusinessBillShopDiscountTypeItem{u"custom_%1"_s.arg(i), u"门店优惠%1"_s.arg(i)};
        t.shopDiscountList.emplace_back(u"custom_%1"_s.arg(i), Json((50 + i * 3) * scale));
    }
    // Each channel's and order type's figures.
#define KELO_BENCH_FIGURES(p, base)                                                     \
    t.p##Income = t.p##Turnover = t.p##Discount = (base) * scale;                       \
    t.p##ValidOrderCount = qint64((base) * scale);
    // The macro pastes the prefix into the field names, so this line fills channel10Income,
    // channel10Turnover, channel10Discount and channel10ValidOrderCount with 1000 + 370 = 1370
    // times the scale. Every channel and type gets a different positive figure, so none falls out
    // of its mix and none ties with another within its group.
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

// The window a benchmark draws its page in, with a provider scope of its own, so no state carries
// over from one benchmark's scope to the next.
struct Window {
    Window() {
        // The screen size is set before any page is built, as each benchmark creates its Window
        // first and its page after.
        KeloScale::setScreenSize({1024, 768});
        scope.attachTo(&window);
        window.resize(1024, 700);
    }
    // Parenting the page to the window also hands over ownership: the window deletes it, which is
    // why the benchmarks create pages with new and never delete them. The events of the first
    // showing are handled here, outside the timed loop.
    void show(QWidget* page) {
        page->setParent(&window);
        page->setGeometry(0, 0, 1024, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the window and the pages in it go while the scope
    // still exists. Swapping the two would leave pages without their providers during their
    // destruction.
    ProviderScope scope;
    QWidget window;
};

void BM_OverallReplyToMixes(benchmark::State& state) {
    Window w;
    auto* page = new OverallBusiness;
    w.show(page);
    int n = 0;
    for (auto _ : state) {
        // The scale alternates between 1 and 1.1, so every reply differs from the one before and
        // the cards have new figures to show.
        page->reply()->setState(busyYear(1 + (n++ % 2) * 0.1));
        // As the event loop would between two replies: layouts, deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // processEvents does not by itself carry out deleteLater for objects left over at this
        // level, so the deletions are sent explicitly. Otherwise replaced widgets would pile up
        // from one iteration to the next and their removal would go untimed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // repaint draws at once, inside the timed iteration, where update would only post a
        // request.
        page->repaint();
    }
    // A page that drew no rows would look very fast, so an empty income card turns the run into an
    // error.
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
        // Steps through the four metrics in turn, so each iteration changes to a metric other than
        // the one on show.
        const auto metric = OverallBusinessMetric(n++ % 4);
        // The value is set before the signal goes out, so a slot that reads it back finds the new
        // metric.
        page->orderSourceMetric()->setValue(metric);
        emit page->orderSourceMetric()->changed(metric);
        page->orderSourceCard()->repaint();
    }
}
BENCHMARK(BM_MetricSwitch)->Apply(kelo::bench::withMin)->Iterations(40);

// Gives 500 goods whose names move by shift while the figures stay in place: with shift 1 the
// first row is 商品1 and the last wraps round to 商品0. Passing a rising shift thus changes the name
// in every row of every reply.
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
    // The goods tab is opened before timing starts, so the loop measures the rankings and not the
    // change of tab.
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
    // The size is tested first so that index 1 exists when it is read.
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
    // fadeTo can return null, and there would be no frame to draw then.
    if (!fade) return state.SkipWithError("no fade");
    // No events are handled between the frames, so this times the painting alone. The outgoing
    // page is the full report and the incoming one a bare widget.
    for (auto _ : state) fade->repaint();
}
BENCHMARK(BM_TabFadeFrame)->Apply(kelo::bench::withMin)->Iterations(100);

// The demo store of a busy day: 2,000 orders paid since its shift opened,
// in cash with change, online, by one of the store's methods and split, a
// tenth of them refunded.
struct BusyDemoDay {
    // The store runs on the fixed clock below, so the orders' times and the day asked for agree
    // whenever the benchmark is run. If the store cannot be installed there is nothing to measure,
    // and the program ends with status 2.
    BusyDemoDay() : store(backend, {.seedFolder = kelo::demo::seedDir(), .now = [] { return now(); }}) {
        if (!store.install()) std::exit(2);
        for (int i = 0; i < 2000; ++i) {
            // One order every 20 seconds up to closing time: order 0 lies 40,000 s before 23:00,
            // at 11:53:20, and order 1999 at 22:59:40. All of them fall on the same day.
            const QString at = now().addSecs(-20 * (2000 - i)).toString(u"yyyy-MM-dd HH:mm:ss"_s);
            Json order = Json::object({{u"orderNo"_s, u"2026121800%1"_s.arg(i, 6, 10, QChar(u'0'))},
                                       {u"code"_s, u"B%1"_s.arg(i)},
                                       {u"createTime"_s, at},
                                       {u"payTime"_s, at},
                                       {u"isPaid"_s, true},
                                       {u"state"_s, 40},
                                       {u"orderType"_s, i % 3 == 0 ? 2 : 0},
                                       {u"payPrice"_s, 20.0 + i % 30},
                                       {u"goods"_s, Json::array({Json::object({{u"goodsName"_s, u"珍珠奶茶"_s}, {u"total"_s, 1},
                                                                               {u"subtotal"_s, 20.0 + i % 30}})})}});
            // Between 20 and 49, the same amount as payPrice. The ways to pay below must add up to
            // it: order 4 costs 24, paid with 100 in cash and 76 in change, and order 3 costs 23,
            // split into 13 in cash and a voucher of 10. With at least 20 to pay, the cash part of
            // a split stays positive.
            const double amount = 20.0 + i % 30;
            switch (i % 4) {
            case 0: order.set(u"cashPrice"_s, 100.0), order.set(u"giveChangePrice"_s, 100.0 - amount); break;
            case 1: order.set(u"wechatPrice"_s, amount); break;
            case 2:
                order.set(u"customPayData"_s, Json::array({Json::object({{u"customPayType"_s, 1024}, {u"customPayName"_s, u"代金券"_s},
                                                                         {u"customPayPrice"_s, amount}})}));
                break;
            default:
                order.set(u"cashPrice"_s, amount - 10), order.set(u"giveChangePrice"_s, 0.0);
                order.set(u"customPayData"_s, Json::array({Json::object({{u"customPayType"_s, 1024}, {u"customPayName"_s, u"代金券"_s},
                                                                         {u"customPayPrice"_s, 10.0}})}));
            }
            // Both calls hang on the if through the comma operator. The index always ends in 9
            // here and so is odd, which means the 200 refunded orders are ones paid online or
            // split, not the cash or voucher ones.
            if (i % 10 == 9) order.set(u"refundState"_s, 2), order.set(u"refundTime"_s, at);
            (void)store.addOrder(order);
        }
    }
    static QDateTime now() { return QDateTime(QDate(2026, 12, 18), QTime(23, 0)); }
    // The store's answer's data to a call, as the HTTP client hands it on.
    Json data(const char* method, const QString& path, const QString& query = {}, const Json& body = Json::object()) {
        // Asks the store directly, without HTTP in between. A missing reply or a code other than 0
        // ends the program, so callers get data and need no error handling of their own.
        fixture::RecordedRequest r;
        r.method = method;
        r.path = path;
        r.query = query;
        r.body = Json::write(body);
        auto reply = store.respond(r);
        if (!reply || reply->body[u"code"].toInt() != 0) {
            std::fprintf(stderr, "the demo store refused %s\n", qPrintable(path));
            std::exit(2);
        }
        return reply->body[u"data"];
    }
    // The backend stands before the store because the store is constructed on it, and it is
    // destroyed after it.
    fixture::FixtureBackend backend;
    demo::DemoStore store;
};

void BM_HandoverPreviewOf2000Orders(benchmark::State& state) {
    BusyDemoDay day;
    const QString base = u"api/store/v1/assistant/handover/"_s;
    // The preview call supplies the record id that the detail call needs, so the order of the two
    // is fixed. The detail is kept as bytes: the loop then times parsing, reading and drawing but
    // not the store's own work.
    const qint64 id = day.data("GET", base + u"padCashStoreHandoverPreview"_s)[u"handoverRecordsId"].toInt();
    const QByteArray answer = Json::write(day.data("GET", base + u"padCashStoreHandoverPreviewDetail"_s,
                                                   u"handoverRecordsId=%1"_s.arg(id)));
    Window w;
    // The session is replaced before the page is created, so the page finds the fixed cashier,
    // store and clock from its first look at the provider.
    w.scope.overrideWith(handoverSessionProvider, std::make_shared<HandoverSession>(HandoverSessionHooks{
                                                      .user = [] { return HandoverSessionUser{.nickname = u"演示收银员"_s}; },
                                                      .store = [] { return HandoverSessionStore{.name = u"演示门店"_s}; },
                                                      .clock = [] { return BusyDemoDay::now(); }}));
    auto* page = new HandoverDetail(QVariant(id));
    w.show(page);
    HandoverPreviewDetail* detail = w.scope.read(handoverPreviewDetailProvider);
    for (auto _ : state) {
        auto parsed = Json::parse(answer);
        auto read = parsed ? PadCashStoreHandoverPreviewDetailResp::fromJson(*parsed)
                           : Result<PadCashStoreHandoverPreviewDetailResp>(parsed.error());
        if (!read) return state.SkipWithError("unreadable preview");
        detail->setState(*read);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        page->repaint();
    }
    // Fewer payments than orders would mean that the page was timed on less than the whole day.
    if (detail->state().payTotal.payNum < 2000) state.SkipWithError("the preview lacks the day's orders");
}
BENCHMARK(BM_HandoverPreviewOf2000Orders)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_OverallDayOf2000Orders(benchmark::State& state) {
    BusyDemoDay day;
    // The page's own request of that day, all channels and types.
    OverallBusinessReq req;
    // Start and end are the same moment, which asks for that one day. Path and body come from
    // OverallBusinessApi, so the request keeps to the form the page's API defines.
    req.time = {BusyDemoDay::now(), BusyDemoDay::now()};
    const QByteArray answer = Json::write(day.data("POST", OverallBusinessApi::kPath, {}, OverallBusinessApi::body(req)));
    Window w;
    auto* page = new OverallBusiness;
    w.show(page);
    for (auto _ : state) {
        auto parsed = Json::parse(answer);
        auto read = parsed ? OverallBusinessResp::fromJson(*parsed) : Result<OverallBusinessResp>(parsed.error());
        if (!read) return state.SkipWithError("unreadable report");
        page->reply()->setState(*read);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        page->repaint();
    }
}
BENCHMARK(BM_OverallDayOf2000Orders)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so setting the variable any
    // later would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    // The budgets are in milliseconds and are matched by name, so a benchmark that is renamed
    // above has to be renamed here as well.
    return kelo::bench::runWithBudgets(
        argc, argv,
        {{"BM_OverallReplyToMixes", 300}, {"BM_MetricSwitch", 50}, {"BM_DailyGoodsRankings", 200}, {"BM_TabFadeFrame", 16},
         {"BM_HandoverPreviewOf2000Orders", 100}, {"BM_OverallDayOf2000Orders", 100}});
}
