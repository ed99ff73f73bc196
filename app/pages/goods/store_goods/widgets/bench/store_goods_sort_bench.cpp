// The goods library's sort mode on screen, against its budget (the fastest
// of the runs): a category of 10,000 goods loaded whole over the loopback
// client and built into the goods tab's table, from the tap on sort mode to
// the table holding every row, <= 300 ms. With --check-budgets the program
// fails when a budget is exceeded (run it so on a quiet machine; it is no
// CTest case).
#include "fixture_backend/fixture_backend.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "request/models/settings_models.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

Json sortAnswer(qint64 n) {
    Json::Array list;
    list.reserve(size_t(n));
    for (qint64 id = 1; id <= n; ++id)
        list.push_back(Json::object({{"id", id}, {"name", Json(u"商品"_s + QString::number(id))}, {"thumb", ""},
                                     {"type", 0}, {"hasSpec", id % 5 == 0 ? 1 : 0}, {"minPrice", 12.5}, {"maxPrice", 18.0},
                                     {"isTimePriceGoods", 0}, {"saleMethod", 0}, {"status", id % 4 == 0 ? 0 : 1}}));
    return Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"count", n},
                                                {"statusNum", Json::object({{"putawayNum", n}, {"soldOutNum", 0}})},
                                                {"list", Json(std::move(list))}})}});
}

bool settle(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_SortModeLoadAndBuild10000(benchmark::State& state) {
    fixture::FixtureBackend backend;
    if (!backend.listen().ok()) {
        state.SkipWithError("no loopback back-end");
        return;
    }
    KeloHttpManager::resetInstance();
    KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
    // The brand's catalogue: one category without sub-categories, of 10,000 goods.
    backend.addRule({.path = u"api/goods/v1/category/get-list"_s, .body = Json::parse(R"({"code":0,"msg":"ok","data":{"count":1,
        "list":[{"createTime":"","describe":"","displayOrder":1,"id":3,"isMustSelect":0,"name":"奶茶","thumb":"","status":1,"storeId":0,"level":1,"parentId":0,
        "goodsNum":10000,"sort":1,"children":[]}]}})").value()});
    backend.addRule({.path = u"api/goods/v1/goods/get-list"_s, .body = sortAnswer(10000)});
    // The brand's goods settings, which the tab asks for when it opens in the brand's scope.
    backend.addRule({.path = u"api/brand/v1/setting/getGoodsSetting"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", GoodsSettingModel{}.toJson()}})});
    QTemporaryDir dir;
    auto prefs = std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
    (void)prefs->setBool(u"isStoreAddBrand"_s, true);
    for (auto _ : state) {
        state.PauseTiming();
        ProviderScope scope;
        scope.overrideWith(sharedPreferencesProvider, prefs);
        auto host = std::make_unique<QWidget>();
        scope.attachTo(host.get());
        auto* tab = new StoreNormalGoodsLs([](StoreGoodsType) {}, host.get());
        tab->setGeometry(0, 0, 808, 700);
        host->resize(1024, 700);
        host->show();
        StoreGoodsNotifier* goods = scope.read(storeGoodsNotifierProvider);
        if (!settle([&] { return !goods->goodsLoading && !goods->goodsCateOpts.isEmpty() && tab->table(); })) {
            state.SkipWithError("the tab did not open");
            break;
        }
        state.ResumeTiming();
        goods->setSortState(true);
        const bool built = settle([&] {
            return !goods->goodsLoading && goods->goodsLs.size() == 10000 && tab->table() && tab->table()->rowCount() == 10000;
        });
        if (!built) state.SkipWithError("sort mode did not load");
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    KeloHttpManager::resetInstance();
}
BENCHMARK(BM_SortModeLoadAndBuild10000)->Apply(kelo::bench::withMin)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_SortModeLoadAndBuild10000", 300}});
}
