/*
 * Turns loyalty points into money and caps an on-account charge with two plain functions that keep
 * no state, so the results depend on the arguments alone.
 */
#include "pages/settlement/flow/settlement_amounts.h"

#include "utils/decimal.h"

#include <algorithm>

namespace kelo {

double pointsCashOff(qint64 points, qint64 discountRate, double maxCashOff) {
    if (points <= 0 || discountRate <= 0) return 0;
    const double rate = 1.0 / double(discountRate);
    auto product = Decimal::getNum(DecimalMethod::multi, double(points), rate);
    // The plain product, not cut to two places, stands in when the decimal helper gives no value.
    const double cashOff = product ? *product : double(points) * rate;
    return std::min(cashOff, maxCashOff);
}

std::optional<double> onAccountCharge(double remainPayPrice, double surplusAmount) {
    const double charge = std::min(remainPayPrice, surplusAmount);
    if (charge <= 0) return std::nullopt;
    return charge;
}

}  // namespace kelo
