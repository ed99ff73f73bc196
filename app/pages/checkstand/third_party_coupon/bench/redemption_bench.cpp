// Speed of redemption at the menu, offscreen against the fixture back-end on
// loopback:
//  - a scanned code from its delivery by the scanner to its request leaving
//    the client (the routing, the holder's fetch or the sale's prepare and
//    the HTTP client's queue), for a member coupon, a points-mall order and
//    a Meituan code: budget 1 ms each;
//  - the left panel shown once the fetch answered: the member coupon and the
//    points-mall panels made, laid out and drawn from the held answer:
//    budget 50 ms each;
//  - the whole program in 20 s of CPU: each answer is waited for asleep,
//    and a code's few hundredths of a millisecond are timed over a set
//    number of scans (left to the library, the time to fill made it scan
//    tens of thousands of times, each answer's round trip untimed).
// Run with --check-budgets on a quiet machine.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "fixture_backend/fixture_backend.h"
#include "request/kelo_http_manager.h"
#include "support/bench_budgets.h"
#include "support/bench_event_loop.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kelo;

namespace {

void flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Json ok(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

Json coupon() {
    return Json::object({{"couponName", "满30减5元优惠券"}, {"couponNum", 1}, {"id", 7}, {"memberId", 3},
                         {"memberMobile", "13912345678"}, {"verifyCode", "88990011"}});
}

Json mallOrder() {
    Json groups = Json::array();
    for (qint64 g = 1; g <= 3; ++g) {
        Json values = Json::array();
        for (qint64 v = 1; v <= 6; ++v)
            values.append(Json::object({{"id", g * 10 + v}, {"name", "选项"}, {"price", 0.0}, {"recommend", v == 1 ? 1 : 0},
                                        {"stock", 9}, {"stockType", 0}, {"thumb", ""}}));
        groups.append(Json::object({{"defaultId", 0}, {"id", g}, {"name", "规格"}, {"values", values}}));
    }
    return Json::object({{"goods", Json::object({{"attributeList", groups}, {"id", 101}, {"name", "珍珠奶茶"}, {"specId", 5},
                                                 {"specName", "大杯"}, {"stock", 5}, {"thumb", ""}})},
                         {"goodsName", "珍珠奶茶"}, {"goodsThumb", ""}, {"id", 9001}, {"memberId", 3},
                         {"memberMobile", "13912345678"}, {"memberNickname", "小王"}, {"orderNo", "JF1"},
                         {"payCredit", 300}, {"payTime", "2024-12-19 10:20:30"}, {"verifyCode", "0012345678"}});
}

// The menu's scope with its sale, a store bound to both platforms, and the
// fixture back-end answering the redemption calls.
struct RedemptionBench {
    QTemporaryDir dir;
    fixture::FixtureBackend backend;
    ProviderScope scope;
    QWidget host;
    QHBoxLayout* row = nullptr;
    RedemptionBench() {
        (void)backend.listen();
        KeloHttpManager::resetInstance();
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        auto prefs = std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))).value());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        scope.overrideWith(checkStandNotifierRiver, std::make_shared<CheckStandNotifier>(
                                                        scope.read(keloMenuDatabaseProvider),
                                                        CheckStandTimings{.notify = std::chrono::milliseconds(1)}));
        scope.attachTo(&host);
        Store store = StoreInfoRp::initialStore();
        store.douyinStoreId = QStringLiteral("dy-1");
        store.meituanStoreId = QStringLiteral("mt-1");
        scope.read(storeInfoRpProvider)->setState(store);
        for (const auto& [path, body] : {std::pair{"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail", ok(coupon())},
                                         std::pair{"api/application/v1/creditShop/verify-detail", ok(mallOrder())},
                                         std::pair{"api/sale/v1/meituan/tuangou/meituanCouponPrepare",
                                                   Json::object({{"code", 50001}, {"msg", "no"}})}}) {
            fixture::FixtureRule r;
            r.path = QString::fromLatin1(path);
            r.body = body;
            backend.addRule(std::move(r));
        }
        row = new QHBoxLayout(&host);
        row->setContentsMargins(0, 0, 0, 0);
        host.resize(664, 708);
        host.show();
        flush();
    }
    ~RedemptionBench() { KeloHttpManager::resetInstance(); }
};

// Scans timed in each run of a scanned-code benchmark.
constexpr benchmark::IterationCount kScans = 300;

void scannedCodeToRequest(benchmark::State& state, const QString& code) {
    RedemptionBench bench;
    ScannedCodeRouter router({}, &bench.host);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        router.handle(code);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!router.busy()) state.SkipWithError("the code was not taken");
        // The answer, outside the measured time, waited for asleep.
        bench::waitUntil([&] { return !router.busy(); }, std::chrono::seconds(5));
        bench.scope.invalidate(couponVerifyConfigProvider);
        bench.scope.invalidate(integralMallConfigProvider);
        flush();
    }
    state.SetLabel("budget 1 ms");
}

void BM_ScannedMemberCouponToFetch(benchmark::State& state) { scannedCodeToRequest(state, QStringLiteral("HX88990011")); }
void BM_ScannedPointsMallToFetch(benchmark::State& state) { scannedCodeToRequest(state, QStringLiteral("JF0012345678")); }
void BM_ScannedMeituanToPrepare(benchmark::State& state) { scannedCodeToRequest(state, QStringLiteral("5566778899001")); }
BENCHMARK(BM_ScannedMemberCouponToFetch)->UseManualTime()->Iterations(kScans)->Apply(bench::withMin);
BENCHMARK(BM_ScannedPointsMallToFetch)->UseManualTime()->Iterations(kScans)->Apply(bench::withMin);
BENCHMARK(BM_ScannedMeituanToPrepare)->UseManualTime()->Iterations(kScans)->Apply(bench::withMin);

template <typename Panel, typename Holder>
void panelShown(benchmark::State& state, const Provider<Holder>& holder, const QString& code) {
    RedemptionBench bench;
    bool fetched = false;
    bench.scope.read(holder)->fetch(code).then(&bench.host, [&](bool ok) { fetched = ok; });
    if (!bench::waitUntil([&] { return fetched; }, std::chrono::seconds(5))) state.SkipWithError("no answer from the fixture");
    for (auto _ : state) {
        auto* panel = new Panel;
        bench.row->addWidget(panel);
        panel->show();
        bench.host.layout()->activate();
        benchmark::DoNotOptimize(panel->grab());
        state.PauseTiming();
        delete panel;
        flush();
        state.ResumeTiming();
    }
    state.SetLabel("budget 50 ms");
}

void BM_CouponPanelShown(benchmark::State& state) {
    panelShown<CouponVerifyDetail>(state, couponVerifyConfigProvider, QStringLiteral("88990011"));
}
void BM_PointsMallPanelShown(benchmark::State& state) {
    panelShown<IntegralMallVerifyDetail>(state, integralMallConfigProvider, QStringLiteral("0012345678"));
}
BENCHMARK(BM_CouponPanelShown)->Apply(bench::withMin);
BENCHMARK(BM_PointsMallPanelShown)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    return bench::runWithBudgets(argc, argv,
                                 {{"BM_ScannedMemberCouponToFetch", 1.0},
                                  {"BM_ScannedPointsMallToFetch", 1.0},
                                  {"BM_ScannedMeituanToPrepare", 1.0},
                                  {"BM_CouponPanelShown", 50.0},
                                  {"BM_PointsMallPanelShown", 50.0}},
                                 {}, {.maxSeconds = 20});
}
