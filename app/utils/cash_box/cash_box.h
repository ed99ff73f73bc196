#pragma once
// Opens the cash drawer: a drawer job for the print engine, only for an
// account that may open it.
//
//   openCashBox(ProviderScope::of(this));   // after a cash payment
#include <QString>

namespace kelo {

class ProviderScope;

// The account permission that allows opening the drawer.
inline const QString kCashDrawerPermission = QStringLiteral("CheckstandPay.cashDrawer");

// Asks the print engine of `ref` (the root scope when null) for a drawer job
// when the signed-in account's permissions hold kCashDrawerPermission;
// otherwise does nothing. Never fails: a problem (no scope, the engine not
// started, a refused job) is logged as "openDrawerError:" and the error.
void openCashBox(ProviderScope* ref = nullptr);

}  // namespace kelo
