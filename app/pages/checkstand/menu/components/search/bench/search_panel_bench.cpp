// Opening the search panel over a menu of 50,000 goods, offscreen, as the
// menu page opens it: the goods grid of all 50,000 shown in the panels'
// stack, the search panel made and switched to with the panels' transition
// (from the event loop), until its index is built, a search typed then is
// shown and the transition has played; the longest the UI thread is held
// (the longest wait of a 1 ms timer, as a tap would wait): <= 16 ms, one
// frame, in each of five openings, the first of the process among them. With --check-budgets the program fails when the budget is exceeded
// (run it pinned on a quiet machine; it is no CTest case).
#include "bench_budgets.h"
#include "bench_event_loop.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/components/search/search_goods_list.h"
#include "widgets/common/kelo_panel_transition.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace kelo;

namespace {

QList<GoodsListStruct> bigMenu(int n) {
    const QString chinese = QStringLiteral("奶茶绿红乌龙咖啡拿铁美式摩卡牛肉鸡腿饭面条米粉汤饺子包子馒头蛋糕面包饼干可乐"
                                           "重庆长沙行银特调薄荷刀削香蕉椰子抹茶芝士奶盖珍珠布丁");
    QRandomGenerator rng(2024);
    QList<GoodsListStruct> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        GoodsListStruct g;
        g.id = 100000 + i;
        const int len = 2 + int(rng.bounded(11));
        for (int c = 0; c < len; ++c) g.name += chinese[qsizetype(rng.bounded(quint32(chinese.size())))];
        g.productSns = QList<QString>{QStringLiteral("69%1").arg(i, 11, 10, QChar(u'0'))};
        g.minPrice = 10 + i % 50;
        g.realPrice = g.minPrice;
        g.cateIds = {qint64(1 + i % 20)};
        out << g;
    }
    return out;
}

void BM_SearchPanelOpenLongestHold(benchmark::State& state) {
    QTemporaryDir dir;
    ProviderScope scope;
    auto prefs =
        std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(QStringLiteral("p.json"))).value().release());
    scope.overrideWith(sharedPreferencesProvider, prefs);
    auto menu = std::make_shared<KeloMenuDatabase>(prefs.get());
    scope.overrideWith(keloMenuDatabaseProvider, menu);
    auto sale = std::make_shared<CheckStandNotifier>(menu.get());
    scope.overrideWith(checkStandNotifierRiver, sale);
    sale->allGoodsList = bigMenu(int(state.range(0)));
    const GoodsItemWidthAndLineCount dims = goodsWidgetDimensCalc(1024, 0);
    for (auto _ : state) {
        QWidget host;
        scope.attachTo(&host);
        host.resize(1024 - kBagWidth, 700);  // beside the bag
        auto* stack = new QStackedWidget(&host);
        stack->resize(host.size());
        auto* grid = new GoodsListWrapper(stack);
        grid->setGoods(sale->allGoodsList, false, dims, {}, true);
        stack->addWidget(grid);
        host.show();
        // The grid drawn, as it shows before the search is opened.
        (void)bench::spinUntil([&] { return grid->isVisible(); }, std::chrono::seconds(5));
        QApplication::processEvents();
        SearchGoodsList* panel = nullptr;
        QPointer<PanelTransition> transition;
        bench::LongestHold hold;
        // Made and switched to from the event loop, and typed into at once,
        // as a cashier opening the search and typing straight away.
        QTimer::singleShot(0, &host, [&] {
            panel = new SearchGoodsList(stack);
            stack->addWidget(panel);
            transition = PanelTransition::switchTo(stack, panel);
            panel->controller()->setText(QStringLiteral("cq"));
        });
        const bool done = bench::spinUntil(
            [&] {
                return panel && panel->searchText() == QStringLiteral("cq") && !panel->shownGoodsIds().isEmpty() &&
                       !transition;
            },
            std::chrono::seconds(30));
        hold.stop();
        state.SetIterationTime(double(hold.nanoseconds()) / 1e9);
        if (!done) state.SkipWithError("the search did not answer");
    }
}
BENCHMARK(BM_SearchPanelOpenLongestHold)->Arg(50000)->UseManualTime()->Iterations(1)->Apply(bench::withMax);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    return bench::runWithBudgets(argc, argv, {{"BM_SearchPanelOpenLongestHold/50000", 16.0}});
}
