// Speed of the member card that follows its screen's member, offscreen and
// without a back-end (the member's analysis each card asks for fails apart
// from the timing):
//  - a hundred bag changes of the sale (counts of a ten-goods bag) while a
//    card placed as the bag places it shows its member: the card is left as
//    it is (never built again): budget 1 ms for the hundred;
//  - the member changed to another and back, each time the card built anew
//    and laid out: budget 20 ms for the pair.
// Run with --check-budgets on a quiet machine.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/member_info/member_info_card.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "support/bench_budgets.h"
#include "request/kelo_http_manager.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kelo;

namespace {

void flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MemberSearchModel benchMember(qint64 id) {
    MemberSearchModel m = pureMemberInfo();
    m.id = id;
    m.name = QStringLiteral("王小明");
    m.mobile = QStringLiteral("13800006161");
    m.levelName = QStringLiteral("金卡会员");
    m.balance = 120;
    m.credit = 3000;
    m.couponNum = 4;
    return m;
}

// A sale screen with its sale state and a card on its member.
struct CardScreen {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;
    ProviderScope scope;
    QWidget host;
    MemberInfoCard* card = nullptr;

    CardScreen() {
        prefs = std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))).value());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        menu = std::make_shared<KeloMenuDatabase>(prefs.get());
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        sale = std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(checkStandNotifierRiver, sale);
        scope.attachTo(&host);
        sale->selectedMemberInfo = benchMember(61);
        auto* v = new QVBoxLayout(&host);
        // A bag of ten goods; the card as the bag places it, watching the goods in hand.
        for (qint64 id = 1; id <= 10; ++id) {
            GoodsCartStruct line;
            line.goodsId = id;
            line.goodsName = QStringLiteral("商品") + QString::number(id);
            line.number = 1;
            sale->shoppingBagList << line;
        }
        card = new MemberInfoCard({.showAssets = false, .fromPath = QStringLiteral("/checkstand/menu"), .followHolder = true,
                                   .showStrategy = true, .strategyScene = CustomerStrategyScene::shoppingBag},
                                  &host);
        v->addWidget(card);
        v->addStretch(1);
        host.resize(360, 700);
        host.show();
        flush();
    }
};

void BM_MemberCardHundredBagChanges(benchmark::State& state) {
    CardScreen screen;
    const int built = screen.card->builds();
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // A count changed: the same goods in hand.
            screen.sale->cartCount = ++count % 50;
            screen.sale->shoppingBagList[count % 10].number = 1 + count % 3;
            emit screen.sale->changed();
        }
        flush();
    }
    if (screen.card->builds() != built) state.SkipWithError("the card was built again for bag changes");
    state.SetLabel("budget 1 ms");
}
BENCHMARK(BM_MemberCardHundredBagChanges)->Apply(bench::withMin);

void BM_MemberCardMemberChange(benchmark::State& state) {
    CardScreen screen;
    const MemberSearchModel first = benchMember(61);
    const MemberSearchModel second = benchMember(62);
    for (auto _ : state) {
        for (const MemberSearchModel* m : {&second, &first}) {
            screen.sale->selectedMemberInfo = *m;
            emit screen.sale->changed();
            screen.host.layout()->activate();
        }
        state.PauseTiming();
        flush();
        state.ResumeTiming();
    }
    if (screen.card->member().id != first.id) state.SkipWithError("the card did not follow the member");
    state.SetLabel("budget 20 ms");
}
BENCHMARK(BM_MemberCardMemberChange)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    KeloTheme::install(app);
    return bench::runWithBudgets(argc, argv, {{"BM_MemberCardHundredBagChanges", 1.0}, {"BM_MemberCardMemberChange", 20.0}});
}
