// The cash settings' general tab against its budgets (the fastest of five
// runs): a change of one of its switches, the record set and every control
// put back from it, and the whole tab drawn again, <= 16 ms (one frame); the
// save that follows the change, the record written to the preference file
// and handed to the push client, <= 5 ms. With --check-budgets the program
// fails when a budget is exceeded (run it so on a quiet machine; it is no
// CTest case). It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/settings/cash/settings_cash.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_checkbox.h"

#include "bench_budgets.h"
#include "bench_event_loop.h"

#include <QApplication>
#include <QScrollArea>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

struct CashFixture {
    CashFixture() {
        // The tab's own loads (the small-change and custom-item settings) go
        // to a loopback back-end that knows neither.
        (void)backend.listen();
        KeloHttpManager::resetInstance();
        KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
        prefs = std::shared_ptr<PreferenceStore>(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        scope.attachTo(&window);
        window.resize(854, 722);
        new QVBoxLayout(&window);
        tab = new CashNormalSettings(&window);
        window.layout()->addWidget(tab);
        window.show();
        // The tab builds itself when first shown, and is laid out in the turns after.
        bench::spinUntil([this] {
            QWidget* content = tab->scrollArea() ? tab->scrollArea()->widget() : nullptr;
            return !tab->switches().isEmpty() && content && content->isVisible() && content->height() > tab->height();
        });
        global = scope.read(globalNotifierRiver);
    }
    ~CashFixture() {
        delete tab;
        KeloHttpManager::resetInstance();
    }
    fixture::FixtureBackend backend;
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    QWidget window;
    CashNormalSettings* tab = nullptr;
    GlobalNotifier* global = nullptr;
};

void BM_CashTabSwitchChange(benchmark::State& state) {
    CashFixture f;
    // A switch that changes nothing beyond the record (no question, no device).
    KeloSwitch* toggle = nullptr;
    for (const auto& [label, s] : f.tab->switches())
        if (!toggle && !label.isEmpty()) toggle = s;
    if (!toggle) return state.SkipWithError("the tab has no switch");
    // The tab drawn whole, as a frame of the screen is.
    QImage frame(f.tab->size(), QImage::Format_ARGB32_Premultiplied);
    f.tab->render(&frame);
    bool on = toggle->value();
    for (auto _ : state) {
        on = !on;
        emit toggle->changed(on);
        f.tab->render(&frame);
    }
    if (toggle->value() != on) state.SkipWithError("the switch does not show the record");
    // What each turn paints: the tab as shown, its rows and option cards.
    state.counters["shown widgets"] = double(f.tab->findChildren<QWidget*>().size());
    state.counters["tab height"] = f.tab->height();
}
BENCHMARK(BM_CashTabSwitchChange)->Apply(kelo::bench::withMin)->Iterations(50);

void BM_CashSettingsSave(benchmark::State& state) {
    CashFixture f;
    if (!f.global) return state.SkipWithError("no global state");
    bool on = false;
    for (auto _ : state) {
        f.global->cashSettings.payOKAutoBack = on = !on;
        f.tab->settingUpdate();
    }
    if (!f.prefs->getString(u"KELO_CASH_SETTING"_s)) state.SkipWithError("the record was not written");
}
BENCHMARK(BM_CashSettingsSave)->Apply(kelo::bench::withMin)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_CashTabSwitchChange", 16}, {"BM_CashSettingsSave", 5}});
}
