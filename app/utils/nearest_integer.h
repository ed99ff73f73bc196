#pragma once
// std::nearbyint in the default rounding mode (ties to even, the sign of a
// zero kept), inline. The library call saves and restores the
// floating-point environment on every use, and the money arithmetic
// (utils/decimal.h) makes several for each operand of each sum: in the
// totals of a long cart that call was a large part of the work.
#include <cmath>

namespace kelo {

inline double nearestInteger(double x) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    // From 2^52 up every double is an integer; NaN and the infinities pass too.
    if (!(std::fabs(x) < kTwoTo52)) return x;
    // Next to 2^52 the doubles are the integers: the sum rounds x to one.
    const double r = x >= 0 ? (x + kTwoTo52) - kTwoTo52 : (x - kTwoTo52) + kTwoTo52;
    return std::copysign(r, x);
}

}  // namespace kelo
