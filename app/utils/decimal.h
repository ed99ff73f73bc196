#pragma once
// Money and quantity arithmetic on floating-point numbers through their
// decimal text (utils/number_text.h): an operation keeps the fraction digits
// that its operands' texts give, a scaled result with a short fraction is
// cut toward zero, a long fraction (floating-point noise) is rounded half
// away from zero, and toFixed always rounds up at its last digit. These
// rules decide which cent a customer pays; the same numbers are printed,
// shown and sent to the back-end.
//
//   Decimal::add(0.1, 0.2);                      // 0.3
//   Decimal::multi(10.99, 0.85);                 // 9.3415 (4 digits)
//   Decimal::div(10, 3);                         // 3.33
//   Decimal::toFixed(9.3415, 2);                 // Result: 9.35
//   Decimal::getNum(DecimalMethod::multi, 10.99, 0.85);  // Result: 9.35
//
// Where an operation's exact result (on the operands' texts) has no more
// fraction digits than are kept, that exact value is the result: noise can
// print with a short fraction (90493.48 + 8173.65 gives 98667.12999999999,
// and from 10^7 up every noisy scaled text has fewer than 10 fraction
// characters), and cutting it would lose a cent. For the same reason
// getPrecisionNum leaves alone a value whose own text has no more digits
// than are kept. Every real cut is made from the floating-point result,
// noise included: add(1.257, 0, 2) is 1.26, as 125.7 prints 125.69999999999999.
//
// Integers stay integers where the rules say so (kelo::Number). Where a step
// would leave the signed 64-bit range, nothing undefined happens:
// - integer + − × that overflow are computed on doubles;
// - a value too large to carry its fraction digits in 64 bits after scaling
//   (|value × 10^digits| >= 2^63, which includes every scaled text in
//   exponent form such as "1e+21") is returned unchanged, as a real: a
//   double that large has no fraction digits to cut;
// - more than 18 fraction digits use the real factor 10^digits;
// - a scaled text in exponent form below 1e-6 gives 0 (its mantissa,
//   "3.3e-7", is no integer part).
// toFixed (and so getNum and getNumPro) fails with Error::Kind::Range for a
// value whose text has no plain fraction: NaN, the infinities and the
// exponent forms (|x| < 1e-6 or >= 1e21).
#include "utils/number_text.h"
#include "utils/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

enum class DecimalMethod { add, subt, multi, div };

// "DecimalMethod.add", "DecimalMethod.subt" ...
QString toString(DecimalMethod method);

class Decimal {
public:
    // The value's text without trailing fraction zeros, and without a
    // fraction of zeros only ("12.5", "3", "7"); "" for no value.
    static QString dropZero(std::optional<Number> value);
    // The fraction digits that method keeps for a and b.
    static int getDecimalPlaces(Number a, Number b, DecimalMethod method);
    // value cut to digits fraction digits (short fractions of the scaled
    // value truncated, long ones rounded).
    static double getPrecisionNum(Number value, int digits);

    static double add(Number a, Number b, std::optional<int> fractionDigits = std::nullopt);
    static double subt(Number a, Number b, std::optional<int> fractionDigits = std::nullopt);
    static double multi(Number a, Number b, std::optional<int> fractionDigits = std::nullopt);
    static double div(Number a, Number b, std::optional<int> fractionDigits = std::nullopt);

    // value raised toward +infinity at its n-th fraction digit when it has
    // more than n (n >= 1); a value with at most n digits is left alone.
    static Result<double> toFixed(Number value, int n);
    // One operation, then toFixed with fractionDigits (2 when not given).
    static Result<double> getNum(DecimalMethod method, Number a, Number b, std::optional<int> fractionDigits = std::nullopt);
    // A chain: values[0] methods[0] values[1] methods[1] values[2] ..., each
    // step through getNum, the end through toFixed. With values not one
    // longer than methods: the single value, or the integer 0.
    static Result<Number> getNumPro(const QList<DecimalMethod>& methods, const QList<Number>& values,
                                    std::optional<int> fractionDigits = std::nullopt);
    // value cut toward zero to n fraction digits, after formatting it with
    // n + 8 digits; n < 1 gives the integer part as an integer.
    static Number truncate(Number value, int n);
    // x divided by ten through its text and cut to 2 digits: a discount in
    // tenths (8.5) becomes a factor (0.85).
    static Number shiftDecimalLeft(Number x);
};

}  // namespace kelo
