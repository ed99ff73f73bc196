// Speed of the bag after a count change, offscreen: a bag of 20, 200 and
// 2,000 lines gets a new list with one count changed, and the line list
// (views, layout, display message) and the totals bar (amounts, "cardPrice")
// are built again. Budget: 16 ms at 200 lines, one frame; 2,000 lines cost at
// most 10 times 200. The same with every line's remark shown and 1,024
// characters long (a recalled order's remarks are not cut to the dialog's
// length): the same budgets. Run with --check-budgets on a quiet machine.
#include "bench_budgets.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "services/db/kelo_db.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace kelo;

namespace {

GoodsCartStruct benchLine(int i) {
    GoodsCartStruct g;
    g.id = 1000 + i;
    g.goodsId = i;
    g.goodsName = QStringLiteral("珍珠奶茶 %1 号").arg(i);
    g.specName = QStringLiteral("大杯");
    g.attrStruct = QList<GoodsCartExtra>{GoodsCartExtra{.name = QStringLiteral("少冰")}};
    g.number = 1 + i % 3;
    g.unitPrice = 12.5;
    g.totalPrice = 12.5 * double(g.number);
    g.md5 = QStringLiteral("md5-%1").arg(i);
    g.uuid = QStringLiteral("uuid-%1").arg(i);
    return g;
}

void BM_BagRebuildAfterCountChange(benchmark::State& state) {
    const int lines = int(state.range(0));
    const bool longRemarks = state.range(1) != 0;
    QTemporaryDir dir;
    ProviderScope scope;
    auto prefs = std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(QStringLiteral("p.json"))).value().release());
    scope.overrideWith(sharedPreferencesProvider, prefs);
    auto menu = std::make_shared<KeloMenuDatabase>(prefs.get());
    scope.overrideWith(keloMenuDatabaseProvider, menu);
    auto sale = std::make_shared<CheckStandNotifier>(menu.get());
    scope.overrideWith(checkStandNotifierRiver, sale);
    // The totals bar counts the parked orders when it is made.
    KeloDatabase parked(dir.filePath(QStringLiteral("kelo_database.sqlite")));
    scope.overrideWith(orderStashCountProvider, std::make_shared<OrderStashCount>(0, 0, &parked));
    auto display = std::make_shared<SecondScreenUtils>();
    int sent = 0;
    display->setLink([&](const QString&, const QVariantMap&) { ++sent; });
    scope.overrideWith(secondScreenUtils, display);
    QWidget host;
    scope.attachTo(&host);
    host.resize(1024, 700);
    auto* v = new QVBoxLayout(&host);
    for (int i = 0; i < lines; ++i) sale->shoppingBagList << benchLine(i);
    if (longRemarks) {
        GeneralSettingInterfaceModel setting = GeneralSettingRp::initialSetting();
        setting.orderSetting.orderGoodsRemarkOpen = true;
        scope.read(generalSettingRpProvider)->setState(setting);
        JsonMap<QString> remarks;
        for (int i = 0; i < lines; ++i)
            remarks.emplace_back(QStringLiteral("uuid-%1").arg(i), QStringLiteral("少冰半糖 %1 ").arg(i).repeated(128).left(1024));
        scope.read(orderRemarkConfigRpProvider)->restore(remarks);
    }
    auto* list = new BagGoodsList(&host);
    auto* price = new BagGoodsPrice(&host);
    v->addWidget(list, 1);
    v->addWidget(price);
    host.show();
    // The bag laid out and drawn before the first timed round: a layout pass
    // posts the next one (each row's activation asks its parent again), so
    // one pass leaves work that the first round would pay for.
    for (int round = 0; round < 8; ++round) QCoreApplication::processEvents();
    // The layout requests delivered in the timed rounds: a handful a round
    // whatever the bag's length, or its cost grows faster than the bag.
    struct LayoutRequests : QObject {
        qint64 seen = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::LayoutRequest) ++seen;
            return false;
        }
    } requests;
    qApp->installEventFilter(&requests);
    int k = 0;
    for (auto _ : state) {
        GoodsCartStruct& line = sale->shoppingBagList[k++ % lines];
        line.number += 1;
        line.totalPrice = 12.5 * double(line.number);
        sale->bagTotals.totalPrice += 12.5;
        list->rebuild();
        price->rebuild();
        // One frame's posted work, as the event loop would do it: layouts,
        // updates and the replaced row's deferred deletion. Left queued, the
        // rows of earlier rounds pile up and every deletion scans them all.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qApp->removeEventFilter(&requests);
    state.counters["messages"] = sent;
    state.counters["layoutRequests"] = benchmark::Counter(double(requests.seen), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BagRebuildAfterCountChange)
    ->ArgsProduct({{20, 200, 2000}, {0, 1}})
    ->ArgNames({"", "longRemarks"})
    ->Apply(kelo::bench::withMin);

// The part of it that writes the lines as JSON text (the comparison key and
// the display message need it).
void BM_BagLinesJsonText(benchmark::State& state) {
    QList<GoodsCartStruct> lines;
    for (int i = 0; i < int(state.range(0)); ++i) lines << benchLine(i);
    for (auto _ : state) {
        QByteArray all;
        for (const GoodsCartStruct& l : lines) all += json::toText(l);
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_BagLinesJsonText)->Arg(200)->Arg(2000)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_BagRebuildAfterCountChange/200/longRemarks:0", 16.0},
                                        {"BM_BagRebuildAfterCountChange/200/longRemarks:1", 16.0}},
                                       {{"BM_BagRebuildAfterCountChange", "20/longRemarks:0", "200/longRemarks:0"},
                                        {"BM_BagRebuildAfterCountChange", "200/longRemarks:0", "2000/longRemarks:0", 10},
                                        {"BM_BagRebuildAfterCountChange", "200/longRemarks:1", "2000/longRemarks:1", 10},
                                        {"BM_BagLinesJsonText", "200", "2000"}});
}
