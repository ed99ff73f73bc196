// The business components on the offscreen platform, each against its budget
// (the fastest of five runs):
//   - the title bar with all fifteen feature buttons, made and laid out <= 5 ms;
//   - a goods-picker page of 100 rows with picture placeholders, given and drawn <= 50 ms;
//   - a network check after a link event, until the status is replaced <= 50 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/providers.h"
#include "services/network/kelo_network_observer.h"
#include "utils/preference_store.h"
#include "widgets/business/goods_selector.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "widgets/business/state/network_status.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace kelo;

const QStringList kAllPermissions{"CheckstandOrder.view",         "CheckstandOrderBooking.view",
                                  "CheckstandOnAccount.manage",   "CheckstandDepositTurnover.view",
                                  "CheckstandSaveLiquor.view",    "CheckstandGoodsExpiryLabel.view",
                                  "CheckstandFinanceReport.view", "CheckstandSettings.view"};

// A signed-in scope on a 1024 × 700 host window.
struct Host {
    QTemporaryDir dir;
    ProviderScope scope;
    QWidget window;
    Host() {
        auto prefs = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        if (prefs) scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>(std::move(prefs.value())));
        scope.attachTo(&window);
        scope.read(accountPermRpProvider)->setState(kAllPermissions);
        // Desk mode and the saved-liquor switch bring the row to all fifteen.
        scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
        scope.read(saveLiquorSwitchRpProvider)->setState(1);
        window.resize(1024, 700);
        window.show();
    }
};

void BM_TitleBarAllFeatures(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        auto bar = std::make_unique<WindowsTitleBarContainer>(QStringLiteral("/checkstand/menu"), &host.window);
        bar->resize(1024, 46);
        bar->show();
        if (bar->findChildren<windows_title_bar::MenuItem*>().size() != 15) state.SkipWithError("not fifteen buttons");
        benchmark::DoNotOptimize(bar->item(QStringLiteral("/settings")));
    }
}
BENCHMARK(BM_TitleBarAllFeatures)->Apply(bench::withMin);

store_goods::StoreBrandGoodsInterface hundredGoods() {
    store_goods::StoreBrandGoodsInterface page;
    page.code = 0;
    page.msg = QStringLiteral("ok");
    store_goods::StoreBrandGoodsLs data;
    data.count = 100;
    for (int i = 1; i <= 100; ++i)
        data.list << Json::object({{"id", i},
                                   {"name", QStringLiteral("招牌奶茶 Signature Milk Tea %1").arg(i)},
                                   {"thumb", ""},
                                   {"hasSpec", i % 3 == 0 ? 1 : 0},
                                   {"minPrice", 12},
                                   {"maxPrice", 18.5},
                                   {"status", i % 4 == 0 ? 0 : 1},
                                   {"type", i % 5 == 0 ? 2 : 0},
                                   {"storeId", i % 2 == 0 ? 7 : 0},
                                   {"isTimePriceGoods", i % 7 == 0 ? 1 : 0},
                                   {"saleMethod", 0}})
                         .toObject();
    page.data = data;
    return page;
}

void BM_GoodsSelectorPage100(benchmark::State& state) {
    Host host;
    const Result<store_goods::StoreBrandGoodsInterface> answer(hundredGoods());
    for (auto _ : state) {
        // Made without being shown, so it asks the back-end for nothing.
        auto picker = std::make_unique<GoodsSelector>(GoodsSelectorSpec{.selectedIds = {3, 50}});
        picker->setParent(&host.window, Qt::Widget);
        picker->resize(GoodsSelector::dialogWidth, GoodsSelector::dialogHeight);
        picker->applyAnswer(1, answer);
        QPixmap shot = picker->grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_GoodsSelectorPage100)->Apply(bench::withMin);

// A link the benchmark switches, answering at once as the platform does.
class BenchConnectivity : public ConnectivitySource {
public:
    Future<ConnectivityReport> checkConnectivity() override { return Future<ConnectivityReport>::ready(report); }
    void flip() {
        report = report.contains(ConnectivityResult::wifi) ? ConnectivityReport{ConnectivityResult::ethernet}
                                                           : ConnectivityReport{ConnectivityResult::wifi};
        emit connectivityChanged(report);
    }
    ConnectivityReport report{ConnectivityResult::ethernet};
};

void BM_NetworkCheckAfterLinkEvent(benchmark::State& state) {
    auto source = std::make_unique<BenchConnectivity>();
    BenchConnectivity* link = source.get();
    KeloNetworkObserver observer(std::move(source));
    NetworkNotifier network(&observer);
    int addressSet = 0;
    network.setQueries({.connected = [&observer] { return observer.checker().map([](bool c) { return Result<bool>(c); }); },
                        .addresses = [&addressSet] {
                            ++addressSet;
                            return Future<Result<QStringList>>::ready(
                                Result<QStringList>(QStringList{QStringLiteral("192.168.1.%1").arg(addressSet % 200)}));
                        }});
    for (auto _ : state) {
        const NetworkStatus before = network.state();
        link->flip();
        while (network.state() == before) QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NetworkCheckAfterLinkEvent)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloScale::setScreenSize({1024, 700});
    return bench::runWithBudgets(argc, argv,
                                 {{"BM_TitleBarAllFeatures", 5}, {"BM_GoodsSelectorPage100", 50},
                                  {"BM_NetworkCheckAfterLinkEvent", 50}});
}
