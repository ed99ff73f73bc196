#include "pages/settlement/widgets/checkout_notifiers.h"

#include "utils/decimal.h"

namespace kelo {

namespace {

double step(DecimalMethod method, double a, double b) {
    if (auto r = Decimal::getNum(method, a, b)) return *r;
    // Only a value without a plain fraction (an overflow) cannot be fixed.
    return method == DecimalMethod::add ? a + b : a - b;
}

}  // namespace

double addMoney(double a, double b) { return step(DecimalMethod::add, a, b); }
double subtractMoney(double a, double b) { return step(DecimalMethod::subt, a, b); }

}  // namespace kelo
