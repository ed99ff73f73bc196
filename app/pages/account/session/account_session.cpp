#include "pages/account/session/account_session.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/crash/sentry.h"
#include "utils/preference_store.h"

namespace kelo {

AccountSessionHooks accountSessionHooksFor(ProviderScope& scope) {
    // The scope outlives the values it holds, these hooks among them.
    ProviderScope* s = &scope;
    AccountSessionHooks hooks;
    hooks.clearSignIn = [s] { s->read(globalNotifierRiver)->loginInfoClear(false); };
    hooks.clearWorkingState = [s] {
        s->read(checkStandNotifierRiver)->plateNumberInfoClear();
        s->read(keloMenuDatabaseProvider)->menuDatabaseClear();
        sentryScopeClear();
    };
    hooks.shutdownSession = [s] {
        GlobalNotifier* global = s->read(globalNotifierRiver);
        global->isLogin = false;
        global->handoverRemindShown = false;
        global->mqttDisconnect();
        CheckStandNotifier* sale = s->read(checkStandNotifierRiver);
        sale->menuInitialized = false;
        sale->clearMemberSilently();
        sale->orderType = -1;
    };
    // The next store's cart type is read anew from its own saved value.
    hooks.cartTypeChanged = [s] { s->invalidate(settleCartTypeProvider); };
    hooks.printerLogout = [s] { s->read(keloPrinterManager)->logout(); };
    hooks.initStore = [s](qint64 brandVersion, const QString& from) {
        return s->read(globalNotifierRiver)
            ->init({.brandVer = brandVersion, .from = from})
            .map([](const Result<bool>& r) { return r.ok() && *r; });
    };
    return hooks;
}

const AccountSessionHooks& accountSessionHooks(const QObject* w) {
    ProviderScope* scope = ProviderScope::of(w);
    if (const AccountSessionHooks* hooks = scope ? scope->read(accountSessionHooksProvider) : nullptr) return *hooks;
    // Outside any scope nothing is wired; made only then, so an application
    // that always has its scope holds no empty hooks.
    static const AccountSessionHooks none;
    return none;
}

void accountClearSignIn(const AccountSessionHooks& hooks, PreferenceStore* prefs) {
    if (hooks.clearSignIn) {
        hooks.clearSignIn();
        return;
    }
    if (!prefs) return;
    for (const char* key : {AccountPrefs::brandId, AccountPrefs::storeId, AccountPrefs::usrToken})
        (void)prefs->remove(QString::fromLatin1(key));
}

}  // namespace kelo
