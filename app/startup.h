#pragma once

namespace kelo {

class PreferenceStore;
class ProviderScope;

// The entry point of both engines: the customer display ("--dualview") or the
// cashier's main window.
int runApplication(int argc, char** argv);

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
