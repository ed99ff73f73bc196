#include "pages/account/widgets/store_entry.h"

#include "i18n/translations.h"
#include "pages/account/account_notifier.h"
#include "pages/account/session/account_session.h"
#include "provider/app_wide/settle_cart_type.h"
#include "router/navigator.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

namespace {

void storeEntryRouteTo(const QString& route) {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamedAndRemoveUntil(route);
}

// Saves the store, initialises it and opens its first page.
void storeEntryInit(QPointer<QWidget> card, QPointer<AccountNotifier> state, StoreEntryFrom from) {
    state->cacheStoreId();
    if (!card) {
        state->setEnteringStore(false);
        return;
    }
    const AccountSessionHooks& hooks = accountSessionHooks(card);
    if (from == StoreEntryFrom::registration) {
        // A new store always starts in the menu; its initialisation runs on.
        if (hooks.initStore) hooks.initStore(1, QStringLiteral("register"));
        state->setEnteringStore(false);
        storeEntryRouteTo(storeEntryRoute(0));
        return;
    }
    Future<bool> init = hooks.initStore ? hooks.initStore(state->brandVersion(), QStringLiteral("login"))
                                        : Future<bool>::ready(true);
    init.then(state, [card, state](bool) {
        state->setEnteringStore(false);
        if (!card) return;
        qint64 cartType = 0;
        if (PreferenceStore* prefs = state->prefs())
            cartType = prefs->getInt(SettleCartType::key(state->brandId(), state->storeId())).value_or(0);
        const AccountSessionHooks& h = accountSessionHooks(card);
        if (h.cartTypeChanged) h.cartTypeChanged();
        storeEntryRouteTo(storeEntryRoute(cartType));
    });
}

}  // namespace

QString storeEntryRoute(qint64 cartType) {
    return cartType != 0 ? QStringLiteral("/desk/panel") : QStringLiteral("/checkstand/menu");
}

void enterStore(QWidget* card, AccountNotifier* state, StoreEntryFrom from) {
    if (!card || !state || state->enteringStore()) return;
    state->setEnteringStore(true);
    QPointer<QWidget> guard(card);
    QPointer<AccountNotifier> stateGuard(state);
    state->loginConflictCheck().then(state, [guard, stateGuard, from](const ApiOutcome<LoginConflictCheckRes>& outcome) {
        if (!guard) {
            stateGuard->setEnteringStore(false);
            return;
        }
        // A failed check counts as no conflict.
        const LoginConflictCheckRes* r = outcome.answer();
        if (!(r && r->data && r->data->logging)) {
            storeEntryInit(guard, stateGuard, from);
            return;
        }
        const auto& texts = t().account.login;
        showKeloIosAlert(guard, {.title = texts.conflictLoginTitle,
                                 .msg = texts.conflictLoginContent,
                                 .confirmText = texts.continueLogin})
            .then(stateGuard, [guard, stateGuard, from](const DialogResult& choice) {
                if (choice == 1) storeEntryInit(guard, stateGuard, from);
                else stateGuard->setEnteringStore(false);
            });
    });
}

}  // namespace kelo
