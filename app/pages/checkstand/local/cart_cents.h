#pragma once
// The cart totals' money steps, taken in whole cents where both operands
// are amounts the money rules read with at most two fraction digits. There
// Decimal's exact path adds (or multiplies by a whole count) the operands'
// units and its toFixed(x, 2) leaves the result as it is, so the sum of the
// cents divided by 100 is the same double; reading each operand's decimal
// text for that cost most of a long cart's totals. Anything else (more
// fraction digits, a weight, values too large, NaN) takes Decimal's way.
#include "pages/checkstand/local/goods_utils.h"
#include "utils/decimal.h"
#include "utils/nearest_integer.h"

#include <cmath>

namespace kelo {

namespace cart_cents {

// Below this many cents a double holds one amount of at most two fraction
// digits per value and Decimal reads the sum back with at most two.
constexpr qint64 kLimit = qint64(1) << 50;

// v in whole cents, when Decimal reads it with at most two fraction digits.
inline bool of(double v, qint64& cents) {
    if (v == 0) {
        cents = 0;
        return true;
    }
    const double a = std::fabs(v);
    if (!(a >= 1e-6 && a < 1e13)) return false;
    const double m = nearestInteger(v * 100);
    if (m / 100 != v) return false;
    cents = qint64(m);
    return true;
}

inline bool fits(qint64 cents) { return cents > -kLimit && cents < kLimit; }

}  // namespace cart_cents

// cartFixed2(Decimal::add(a, b))
inline double cartAddFixed2(double a, double b) {
    qint64 x, y;
    if (cart_cents::of(a, x) && cart_cents::of(b, y) && cart_cents::fits(x + y)) return double(x + y) / 100;
    return cartFixed2(Decimal::add(a, b));
}

// cartFixed2(Decimal::subt(a, b))
inline double cartSubtFixed2(double a, double b) {
    qint64 x, y;
    if (cart_cents::of(a, x) && cart_cents::of(b, y) && cart_cents::fits(x - y)) return double(x - y) / 100;
    return cartFixed2(Decimal::subt(a, b));
}

// cartFixed2(Decimal::multi(a, count)), a count of pieces.
inline double cartMultiFixed2(double a, qint64 count) {
    qint64 x, p;
    if (cart_cents::of(a, x) && !__builtin_mul_overflow(x, count, &p) && cart_cents::fits(p)) return double(p) / 100;
    return cartFixed2(Decimal::multi(a, count));
}

// cartFixed2(Decimal::multi(a, quantity)), a quantity that may be a weight:
// in cents only for a whole quantity.
inline double cartMultiFixed2(double a, double quantity) {
    qint64 x, p;
    if (std::fabs(quantity) < 1e15 && nearestInteger(quantity) == quantity && cart_cents::of(a, x) &&
        !__builtin_mul_overflow(x, qint64(quantity), &p) && cart_cents::fits(p))
        return double(p) / 100;
    return cartFixed2(Decimal::multi(a, quantity));
}

// A running total of cartAddFixed2 steps, kept in cents while every step is
// in cents: the same value, without a division and a look at the total in
// each step (a long cart's totals waited on that chain).
class CartCentsSum {
public:
    void add(double v) {
        qint64 y;
        if (exact_ && cart_cents::of(v, y) && cart_cents::fits(cents_ + y)) {
            cents_ += y;
            return;
        }
        value_ = cartAddFixed2(value(), v);
        exact_ = cart_cents::of(value_, cents_);
    }
    double value() const { return exact_ ? double(cents_) / 100 : value_; }

private:
    qint64 cents_ = 0;
    double value_ = 0;
    bool exact_ = true;
};

}  // namespace kelo
