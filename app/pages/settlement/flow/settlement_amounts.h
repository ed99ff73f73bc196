#pragma once
// Amounts the pay dialogs compute before the back-end prices them.
#include <QtGlobal>

#include <optional>

namespace kelo {

// The cash-off of `points` at `discountRate` points per unit of money, at
// most `maxCashOff`. The product is cut to two places and raised by a cent
// when digits were cut (10 points at 3 per unit give 3.34): the customer's
// favour. Without a rate nothing is taken off.
double pointsCashOff(qint64 points, qint64 discountRate, double maxCashOff);

// What an on-account payment charges: the amount still to pay, at most the
// person's credit left. Nothing (refused) when that is 0 or less, as for a
// person whose credit is used up or overdrawn.
std::optional<double> onAccountCharge(double remainPayPrice, double surplusAmount);

}  // namespace kelo
