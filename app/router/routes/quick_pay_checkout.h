#pragma once
// The menu's quick pay bar pays through a checkout of its own, made where
// both the checkstand and the settlement code are known: the order is
// confirmed as a quick cash order (no member-level or rights-card discount,
// no balance discount), then paid by scanning the customer's code, by the
// store's QR code or in the quick variant of the cash dialog, and the pay
// dialogs close the sale up. "Open Drawer" opens the cash drawer.
//
//   installQuickPayCheckout();   // once, as the application starts
#include "utils/future.h"

#include <QtGlobal>

class QWidget;

namespace kelo {

// Fills QuickCashWidget's pay hook with runQuickPayCheckout.
void installQuickPayCheckout();

// One quick pay of `type` (0 scan, 1 QR code, 2 cash, 3 drawer) from `from`,
// the bar that was tapped after its checks passed. Resolves once its part has
// ended: true when it went on to pay (its pay dialog has closed, or the sale
// was closed up), false when it stopped before (a refused confirm, the bar
// gone, or an earlier quick pay whose payment is still under way, which it
// leaves running).
Future<bool> runQuickPayCheckout(QWidget* from, qint64 type);

}  // namespace kelo
