#include "provider/app_wide/settle_cart_type.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCartType, "kelo.app_state.cart_type")

namespace kelo {

namespace {

qint64 savedIdOf(const PreferenceStore* prefs, const char* key) {
    return prefs ? prefs->getInt(QLatin1StringView(key)).value_or(0) : 0;
}

qint64 savedCartType(ProviderScope& scope) {
    const PreferenceStore* prefs = scope.read(sharedPreferencesProvider);
    if (!prefs) return 0;
    const QString key = SettleCartType::key(savedIdOf(prefs, "KELO_BRAND_ID"), savedIdOf(prefs, "KELO_STORE_ID"));
    return prefs->getInt(key).value_or(0);
}

}  // namespace

QString SettleCartType::key(qint64 brandId, qint64 storeId) {
    return QStringLiteral("KELO_SETTLE_CART_TYPE_") + QString::number(brandId) + QLatin1Char('_') +
           QString::number(storeId);
}

SettleCartType::SettleCartType(ProviderScope& scope) : StateNotifier(savedCartType(scope)), scope_(scope) {
    const PreferenceStore* prefs = scope_.read(sharedPreferencesProvider);
    KeloMenuDatabase* menu = scope_.read(keloMenuDatabaseProvider);
    menu->setBrandId(savedIdOf(prefs, "KELO_BRAND_ID"));
    menu->setStoreId(savedIdOf(prefs, "KELO_STORE_ID"));
    menu->orderTypeChange(state() == kDesk ? 1 : 0);
    savedType_ = state();
}

void SettleCartType::set(qint64 type, bool temporary) {
    // A lasting switch is the saved type before anyone hears of it: a
    // listener compares the two (the quick-pay back button).
    if (!temporary) savedType_ = type;
    setState(type);
    CheckStandNotifier* sale = scope_.read(checkStandNotifierRiver);
    sale->menuInitialized = type == kDesk;
    scope_.read(keloMenuDatabaseProvider)->orderTypeChange(type == kDesk ? 1 : 0);
    // A table still in service shares its server cart with the other
    // terminals serving it: only this terminal's lines go, never theirs.
    sale->cartGoodsEmpty({.removeOnline = true, .ownTableLinesOnly = true});
    // Only a lasting switch is the terminal's setting on the disk: a
    // counter sale for now (the desk panel's Quick Pay) left open when the
    // terminal restarts must not turn the postpay store into a counter.
    if (PreferenceStore* prefs = temporary ? nullptr : scope_.read(sharedPreferencesProvider)) {
        const QString k = key(savedIdOf(prefs, "KELO_BRAND_ID"), savedIdOf(prefs, "KELO_STORE_ID"));
        if (auto saved = prefs->setInt(k, type); !saved)
            qCWarning(lcCartType).noquote() << "the cart type is not saved:" << saved.error().message;
    }
    if (temporary) {
        // Counter mode for now: no desk is served, and the member drawer opens.
        sale->deskInService = AssistantDeskItem{};
        scope_.read(menuDrawerKeyRpProvider)->setState(MenuDrawerKeys::member);
        emit counterModeForNow();
    }
}

}  // namespace kelo

#include "moc_settle_cart_type.cpp"
