#pragma once
// What a table's screen needs of the application when a test or a benchmark
// shows it on its own: the preferences, the menu and the sale, the service
// fees' environment and the detail's hooks in `scope`, with table 6 ("A6",
// first floor) in service. Marks of own changes go to `onMark`.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <functional>
#include <memory>

namespace kelo::test {

struct DeskDetailScope {
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;

    // False when the preference file cannot be opened.
    bool fill(ProviderScope& scope, const QString& prefsFile, const QString& areaName,
              std::function<void(const QString&)> onMark = {}) {
        auto opened = PreferenceStore::open(prefsFile);
        if (!opened.ok()) return false;
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        menu = std::make_shared<KeloMenuDatabase>(prefs.get());
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        sale = std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(checkStandNotifierRiver, sale);
        auto env = std::make_shared<DeskServiceFeeEnv>();
        CheckStandNotifier* s = sale.get();
        env->deskInService = [s] { return s->deskInService; };
        env->settleCartType = [] { return qint64(2); };
        env->onDeskChanged = [](QObject*, std::function<void()>) {};
        env->setCalculator = [](std::function<ServiceFeeMap()>) {};
        env->money = [](double v) { return QString::number(v); };
        scope.overrideWith(deskServiceFeeEnvProvider, env);
        auto hooks = std::make_shared<DeskDetailHooks>();
        hooks->selfStatusChangeMark = [onMark](const QString& m) {
            if (onMark) onMark(m);
        };
        hooks->cashierEquipmentId = [] { return QStringLiteral("EQ-1"); };
        scope.overrideWith(deskDetailHooksProvider, hooks);
        AssistantDeskItem served;
        served.id = 6;
        served.title = QStringLiteral("A6");
        served.name = areaName;
        served.floorName = 1;
        scope.read(deskInServiceProvider)->set(served);
        return true;
    }
};

}  // namespace kelo::test
