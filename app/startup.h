#pragma once

#include "utils/result.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QApplication;
class QWidget;

namespace kelo {

class PreferenceStore;
class ProviderScope;

// The entry point of both engines: the customer display ("--dualview") or the
// cashier's main window.
int runApplication(int argc, char** argv);

// The application's names, which also name its data folders (the preference
// store, the local database).
void nameApplication();

// What the cashier's start-up made. The window deletes itself when closed;
// the scope belongs to the application object. Whatever of them is left, and
// the HTTP client, is ended when the application object starts to go, before
// it deletes its windows and lets go of itself.
struct CashierApplication {
    QPointer<QWidget> window;
    ProviderScope* scope = nullptr;
    std::shared_ptr<PreferenceStore> preferences;
};

// The cashier engine in `app`, the whole start-up before the event loop: the
// theme, the trusted roots, the main window, the preference store, the HTTP
// client, the customer display plugin and the crash reporter, which opens the
// root view once it runs. `clock` was started when the process began (the
// start-up time is logged against it). Fails, with the message for the
// cashier, when the certificate asset is missing or the preference store
// cannot be opened; nothing is left shown then.
Result<CashierApplication> startCashierApplication(QApplication& app, QElapsedTimer clock);

// The app-wide state as start-up wires it before the root view opens. The
// process-wide singletons outlive a sign-out's reset; the push client reaches
// the print engine and the app-wide state; the shift screens get their
// session (wireHandoverSession).
void wireAppState(ProviderScope* scope, PreferenceStore* prefs);

// What the shift screens read of the signed-in terminal (user, store,
// permissions, the parked-order count) and what a confirmed hand-over does
// (sign-out, the receipts to the print engine). Each hook reads the scope when
// it is called, so it follows the account signed in at that moment.
void wireHandoverSession(ProviderScope* scope);

}  // namespace kelo
