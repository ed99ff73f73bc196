#pragma once
// The end of every sign-in: the login-conflict check for the chosen store
// (asking before signing out the other device), the saved store, the global
// initialisation and the route that replaces the whole stack.
//
// From the store card the initialisation is awaited and the cart type of the
// brand and store picks the route (desk mode 2: "/desk/panel", else
// "/checkstand/menu"); after a registration it starts without waiting and the
// menu opens. One entry at a time: taps while one runs do nothing.
#include <QString>

class QWidget;

namespace kelo {

class AccountNotifier;

enum class StoreEntryFrom { login, registration };

// `card` is the card on screen; when it goes, the remaining steps are skipped.
void enterStore(QWidget* card, AccountNotifier* state, StoreEntryFrom from);

// The route a signed-in store opens with: "/desk/panel" for a cart type other
// than 0, else "/checkstand/menu".
QString storeEntryRoute(qint64 cartType);

}  // namespace kelo
