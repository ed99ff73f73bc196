// Speed of opening the add-goods dialog for a large set meal, offscreen: 6
// optional groups of 10 parts each (every part with an attribute group and an
// add-on group), from building the dialog to its first layout and paint, the
// groups' first report into the sale state included.
// Budget: 100 ms. Run with --check-budgets on a quiet machine.
#include "bench_budgets.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/set_meal_layout.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace kelo;

namespace {

GoodsExtraList benchGroup(qint64 id, const QString& name, std::optional<qint64> required) {
    GoodsExtraList g;
    g.id = id;
    g.name = name;
    g.required = required;
    for (int v = 1; v <= 3; ++v) {
        GoodsExtraStruct x;
        x.id = id * 10 + v;
        x.name = name + QString::number(v);
        x.price = v;
        x.parentId = id;
        g.values << x;
    }
    return g;
}

GoodsDetailModel benchPart(qint64 id) {
    GoodsDetailModel p;
    p.id = id;
    p.name = QStringLiteral("套餐单品 %1").arg(id);
    p.type = 0;
    p.storeStatus = 1;
    p.discountRights = 10;
    GoodsDetailSpecData s;
    s.specId = id * 10;
    s.price = 8;
    s.stock = 100;
    p.spec = QList<GoodsDetailSpecData>{s};
    p.attributeList = QList<GoodsExtraList>{benchGroup(id * 100 + 1, QStringLiteral("温度"), std::nullopt)};
    p.ingredientList = QList<GoodsExtraList>{benchGroup(id * 100 + 2, QStringLiteral("小料"), 0)};
    return p;
}

GoodsDetailModel bigSetMeal() {
    GoodsDetailModel g;
    g.id = 1;
    g.name = QStringLiteral("豪华套餐");
    g.type = 1;
    g.discountRights = 10;
    GoodsDetailSpecData s;
    s.specId = 10;
    s.price = 99;
    g.spec = QList<GoodsDetailSpecData>{s};
    g.selectedSpecs = s;
    QList<GoodsCombinationStruct> groups;
    for (int c = 0; c < 6; ++c) {
        GoodsCombinationStruct group;
        group.id = 100 + c;
        group.name = QStringLiteral("第%1组").arg(c + 1);
        group.rule = c % 2;
        group.rule0Num = 2;
        group.rule1MinNum = 1;
        group.rule1MaxNum = 3;
        group.status = 1;
        for (int p = 0; p < 10; ++p) group.goodsInfo << benchPart(1000 + c * 10 + p);
        groups << group;
    }
    g.appOptionalGoods = groups;
    return g;
}

void BM_OpenSetMealDialog(benchmark::State& state) {
    QTemporaryDir dir;
    ProviderScope scope;
    auto prefs =
        std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(QStringLiteral("p.json"))).value().release());
    scope.overrideWith(sharedPreferencesProvider, prefs);
    auto menu = std::make_shared<KeloMenuDatabase>(prefs.get());
    scope.overrideWith(keloMenuDatabaseProvider, menu);
    auto sale = std::make_shared<CheckStandNotifier>(menu.get());
    scope.overrideWith(checkStandNotifierRiver, sale);
    sale->goodsDetail = bigSetMeal();
    QWidget host;
    scope.attachTo(&host);
    host.resize(1024, 700);
    host.show();
    for (auto _ : state) {
        auto* dialog = new GoodsAddDialog(&scope, {}, &host);
        dialog->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(dialog->grab());
        // The groups' first report, as it comes 100 ms after opening.
        for (SetMealGroupView* g : dialog->setMeal()->optionalGroups()) g->handleSelectedGoodsInfoCollect();
        state.PauseTiming();
        delete dialog;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSetMealDialog)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_OpenSetMealDialog", 100.0}});
}
