/*
 * Gives every session a clearSignIn hook, falling back to the plain route to the login page, and
 * opens the cash drawer only when the account's permission and the hook are both there.
 */
#include "pages/account/api/handover_session.h"

#include "router/navigator.h"

#include <QLoggingCategory>

#include <utility>

namespace kelo {

namespace {

void handoverSessionGoToLogin() {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState())
        nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
}

}  // namespace

HandoverSession::HandoverSession(HandoverSessionHooks hooks) : hooks_(std::move(hooks)) {
    if (!hooks_.signOut.clearSignIn) hooks_.signOut.clearSignIn = handoverSessionGoToLogin;
}

void HandoverSession::openCashBox() const {
    if (!hasPermission(kCashDrawerPermission) || !hooks_.openCashDrawer) return;
    hooks_.openCashDrawer();
}

}  // namespace kelo
