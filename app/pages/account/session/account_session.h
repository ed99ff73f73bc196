#pragma once
// What the sign-in pages do outside the account area: ending the previous
// sign-in when the login page opens, starting the signed-in store after the
// store choice, and the clocks of the page. By default the hooks are the
// global state, the cart engine, the print engine and the crash reporter of
// the scope; tests override accountSessionHooksProvider with recorders and
// short clocks. A hook left empty does nothing.
#include "provider/provider_scope.h"
#include "request/api/sms_code_send.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QString>

#include <chrono>
#include <functional>

namespace kelo {

class PreferenceStore;

// The preference keys of the sign-in.
namespace AccountPrefs {
inline constexpr auto usrToken = "KELO_USR_TOKEN";
inline constexpr auto usrTokenExpire = "KELO_USR_TOKEN_EXPIRE";
inline constexpr auto usrTokenRefresh = "KELO_USR_TOKEN_REFRESH";
inline constexpr auto loginMobile = "KELO_LOGIN_MOBILE";
inline constexpr auto brandId = "KELO_BRAND_ID";
inline constexpr auto brandVersion = "KELO_BRAND_VERSION";
inline constexpr auto storeId = "KELO_STORE_ID";
}  // namespace AccountPrefs

struct AccountSessionHooks {
    // The global state's loginInfoClear without navigation: token, brand and
    // store removed, the global ids back to 0. Empty: the three keys are
    // removed from the preference store.
    Seam<void(), "AccountSessionHooks.clearSignIn", "pages/account"> clearSignIn;
    // When the login page opens: the local cart and menu cache, and the crash
    // reporter's scope are cleared.
    Seam<void(), "AccountSessionHooks.clearWorkingState", "pages/account"> clearWorkingState;
    // `shutdownDelay` after the page opened (or at once when a new sign-in
    // comes first): the signed-in and open-shift-reminder flags are cleared
    // and the push client disconnected.
    Seam<void(), "AccountSessionHooks.shutdownSession", "pages/account"> shutdownSession;
    // With shutdownSession, while the page is open: the print engine signs out.
    Seam<void(), "AccountSessionHooks.printerLogout", "pages/account"> printerLogout;
    // The global initialisation of the saved store (brand version, from
    // "login" or "register"); its future completes when it is done. Empty:
    // done at once.
    Seam<Future<bool>(qint64 brandVersion, const QString& from), "AccountSessionHooks.initStore", "pages/account">
        initStore;
    // The saved brand and store changed: the cart type is read anew.
    Seam<void(), "AccountSessionHooks.cartTypeChanged", "pages/account"> cartTypeChanged;

    std::chrono::milliseconds shutdownDelay{3000};
    // The SMS-code countdown's clock; empty: a one-second timer.
    CountdownTickerFactory smsTicker;
};

// The hooks wired to the neighbours that `scope` holds.
AccountSessionHooks accountSessionHooksFor(ProviderScope& scope);

inline const Provider<AccountSessionHooks> accountSessionHooksProvider{
    "accountSessionHooks",
    [](ProviderScope& s) { return std::make_shared<AccountSessionHooks>(accountSessionHooksFor(s)); }};

// The hooks of the scope that shows `w` (empty ones when there is none).
const AccountSessionHooks& accountSessionHooks(const QObject* w);

// clearSignIn, or without it the removal of token, brand and store from `prefs`.
void accountClearSignIn(const AccountSessionHooks& hooks, PreferenceStore* prefs);

}  // namespace kelo
