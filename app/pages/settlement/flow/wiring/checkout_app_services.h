#pragma once
// The checkout wired to the running application: the sale as the cart engine
// holds it (order type, desk, plate numbers, the lines' printers), the
// clean-up of the sale after a payment, the customer display, the cash
// drawer, the cash-received notice, the crash reporter and its trail, the
// desk status updater's own-change marks and the printer's equipment id.
// The settlement page calls it once over the services it already filled;
// hooks it does not own (the coupon selections, the Meituan lines, the desk
// cancel) stay as they were.
#include "pages/settlement/flow/checkout_services.h"

#include <functional>

namespace kelo {

class ProviderScope;

// The checkstand's automatic plate number of a counter ("KELO_EAT_IN_AUTO_CODE",
// "KELO_SELF_FETCH_AUTO_CODE"), the counter advanced first: getAutoCode with update on.
using NextAutoPlateNumber = std::function<QString(const QString& counter)>;

void installCheckoutAppServices(CheckoutServices& services, ProviderScope* scope, NextAutoPlateNumber nextAutoPlateNumber);

}  // namespace kelo
