/*
 * Tests decimal arithmetic on doubles, where results follow the digits of a number's text rather
 * than its binary value. Tables pin the edge cases of each operation, and seeded random runs
 * compare the results with independent references: an integer oracle in 128 bits, or text
 * formatted by printf. The oracle reads a double's text into Exact, computes on whole units, and
 * goes back to a double through text. Comparisons go through sameReal and sameNumber, so a wrong
 * sign of zero or an integer in place of a real is a failure.
 */
#include "utils/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using kelo::Decimal;
using kelo::DecimalMethod;
using kelo::Number;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bitwise equality that also tells 0.0 from -0.0.
::testing::AssertionResult sameReal(double got, double want) {
    // NaN needs its own test because two NaNs may differ in their bits. An == would not do: it
    // takes 0.0 and -0.0 as equal and NaN as unequal to itself.
    if (std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << kelo::numberText(got).toStdString() << ", want "
                                         << kelo::numberText(want).toStdString();
}

::testing::AssertionResult sameNumber(Number got, Number want) {
    // An integer 7 and a real 7.0 count as different here, which is how the truncate table tells
    // the result for 0 digits from the one for 2.
    if (got.isInt() != want.isInt())
        return ::testing::AssertionFailure() << "got " << kelo::numberText(got).toStdString() << ", want "
                                             << kelo::numberText(want).toStdString();
    if (got.isInt())
        return got.toInt() == want.toInt() ? ::testing::AssertionSuccess()
                                           : ::testing::AssertionFailure() << "got " << got.toInt() << ", want " << want.toInt();
    return sameReal(got.toReal(), want.toReal());
}

// Unwraps toFixed for use inside an expression. An error marks the test as failed without stopping
// it, and the NaN returned then differs from any ordinary expected value.
double fixed(Number v, int n) {
    auto r = Decimal::toFixed(v, n);
    EXPECT_TRUE(r) << kelo::numberText(v).toStdString();
    return r ? *r : kNaN;
}

// --- An exact decimal oracle: numbers as an __int128 of units 10^-scale. ---
struct Exact {
    // The value is units / 10^scale, so 9.35 is 935 units at scale 2. Sums need both sides at one
    // scale; products multiply the units and add the scales.
    __int128 units = 0;
    int scale = 0;
};

// The exact decimal value of the shortest text of a double.
Exact exactOf(double d) {
    char buf[kelo::kPositionalTextMax];
    const std::string s(buf, size_t(kelo::writePositionalText(d, buf)));
    Exact e;
    bool fraction = false;
    for (char c : s) {
        if (c == '.') {
            fraction = true;
        } else if (c != '-') {
            // Digits gather without their sign, which is applied at the end: "-12.5" gives 1, 12,
            // 125 with scale 1, then -125. Any character other than a point or minus is taken as a
            // digit, so d must be finite.
            e.units = e.units * 10 + (c - '0');
            if (fraction) ++e.scale;
        }
    }
    if (s.front() == '-') e.units = -e.units;
    return e;
}

// Gives 1 for zero or a negative n. The largest power that fits in a signed 128-bit integer is
// 10^38.
__int128 pow10i(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

Exact rescale(Exact e, int scale) {
    // The new scale must not be below the old one: pow10i returns 1 for a negative difference, so
    // the units would stay while the scale changed. 1.5 taken to scale 3 is 15 * 100 = 1500 units.
    e.units *= pow10i(scale - e.scale);
    e.scale = scale;
    return e;
}

// Goes through text because from_chars rounds correctly, while converting units above 2^53 to a
// double and then dividing could round twice. For -5 units at scale 2 the digits "5" are padded to
// "005", the point makes "0.05" and the sign "-0.05". Zero units give 0.0, not -0.0.
double toDouble(Exact e) {
    std::string s;
    __int128 u = e.units < 0 ? -e.units : e.units;
    do {
        s.insert(s.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u);
    while (int(s.size()) <= e.scale) s.insert(s.begin(), '0');
    if (e.scale) s.insert(s.end() - e.scale, '.');
    if (e.units < 0) s.insert(s.begin(), '-');
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

// A money-like real with up to `digits` fraction digits.
double money(std::mt19937_64& rng, int digits, qint64 maxUnits) {
    std::uniform_int_distribution<qint64> u(-maxUnits, maxUnits);
    char buf[64];
    const qint64 units = u(rng);
    const qint64 p = qint64(pow10i(digits));
    // The sign is printed apart from the number, since -5 / 100 is 0 and would lose it: -5 units
    // with 2 digits must become "-0.05". The zero-padded width keeps the remainder 5 as "05".
    std::snprintf(buf, sizeof buf, "%s%lld.%0*lld", units < 0 ? "-" : "", (long long)(std::llabs(units) / p), digits,
                  (long long)(std::llabs(units) % p));
    double d = 0;
    std::from_chars(buf, buf + std::strlen(buf), d);
    return d;
}

}  // namespace

// The enumerators' numeric values are pinned along with their names, so reordering them fails
// here.
TEST(Decimal, method_names_and_order) {
    EXPECT_EQ(int(DecimalMethod::add), 0);
    EXPECT_EQ(int(DecimalMethod::div), 3);
    EXPECT_EQ(kelo::toString(DecimalMethod::subt), u"DecimalMethod.subt");
    EXPECT_EQ(kelo::toString(DecimalMethod::multi), u"DecimalMethod.multi");
}

TEST(Decimal, drop_zero_trims_the_fraction_text) {
    struct Case {
        // No value gives an empty text, while a zero gives "0".
        std::optional<Number> in;
        const char* out;
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {12.50, "12.5"},
        {3.0, "3"},
        {7, "7"},
        {100.0, "100"},
        {0.10, "0.1"},
        {-0.5, "-0.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1.05, "1.05"},
        {1e21, "1e+21"},     // exponent forms come back as they stand
        {1.5e-7, "1.5e-7"},
        {0.000001, "0.000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decimal::dropZero(c.in), QLatin1StringView(c.out)) << c.out;
}

TEST(Decimal, decimal_places_follow_the_method) {
    struct Case {
        Number a, b;
        DecimalMethod m;
        // In these rows add and subt take the larger count of the two operands and multi takes the
        // sum, so 10.99 * 0.85 has 2 + 2 = 4. Trailing zeros do not count: 12.50 * 3.0 has 1 + 0.
        // A division gives 2 when the quotient's text has a point, otherwise the difference
        // between the operands' counts.
        int places;
    };
    const Case cases[] = {
        {0.1, 0.25, DecimalMethod::add, 2},
        {1.5, 2, DecimalMethod::subt, 1},
        {10.99, 0.85, DecimalMethod::multi, 4},
        {12.50, 3.0, DecimalMethod::multi, 1},
        {10, 3, DecimalMethod::div, 2},
        {1, 8, DecimalMethod::div, 2},
        {1.25, 0, DecimalMethod::div, 2},     // Infinity has no ".": |2 - 0|
        {0, 0, DecimalMethod::div, 0},        // NaN
        {0.5, 5000000, DecimalMethod::div, 1}, // "1e-7": |1 - 0|
        {1.5e-7, 1, DecimalMethod::add, 4},   // the fraction of "1.5e-7" counts as "5e-7"
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::getDecimalPlaces(c.a, c.b, c.m), c.places) << kelo::toString(c.m).toStdString() << " "
                                                                       << kelo::numberText(c.a).toStdString();
}

TEST(Decimal, decimal_places_agree_with_the_drop_zero_text) {
    auto textPlaces = [](double d) {
        const QString t = Decimal::dropZero(d);
        const qsizetype dot = t.indexOf(u'.');
        return dot < 0 ? 0 : int(t.size() - dot - 1);
    };
    std::mt19937_64 rng(9);
    for (int i = 0; i < 100'000; ++i) {
        double d;
        // Odd rounds reinterpret 64 random bits as a double, which reaches exponent forms, tiny
        // and huge values. Even rounds use plain amounts with up to 8 fraction digits.
        if (i % 2) {
            const quint64 bits = rng();
            std::memcpy(&d, &bits, sizeof d);
        } else {
            d = money(rng, int(rng() % 9), qint64(1) << (rng() % 62));
        }
        // The integer 0 has no fraction digits, so the larger of the two counts is that of d
        // alone.
        ASSERT_EQ(Decimal::getDecimalPlaces(d, 0, DecimalMethod::add), textPlaces(d)) << kelo::numberText(d).toStdString();
    }
}

// The value is scaled by 10^digits and the text of the scaled number decides: a short fraction is
// cut, a long one is taken for floating-point noise and rounded. So 123.45678 at 2 digits becomes
// 12345.678, is cut to 12345 and gives 123.45. Negative digits scale down: 1234.5 at -2 becomes
// 12.345, then 12, then 1200. A result of zero comes out as 0.0 even for a negative input.
TEST(Decimal, precision_truncates_short_fractions_and_rounds_long_ones) {
    struct Case {
        Number value;
        int digits;
        double out;
    };
    const Case cases[] = {
        {0.125, 2, 0.12},         // 12.5: one fraction character, cut
        {1.257, 2, 1.26},         // 125.69999999999999: noise, rounded
        {123.45678, 2, 123.45},
        {-1.257, 2, -1.26},
        {-0.125, 2, -0.12},
        {2.675, 2, 2.67},         // 267.49999999999997 rounds down
        {1.005, 2, 1.0},          // 100.49999999999999
        {7, 2, 7.0},              // integers scale exactly
        {-7, 0, -7.0},
        {0.1 + 0.2, 1, 0.3},
        {0.0000015, 6, 0.000001}, // 1.5: cut
        // A value with no more digits than are kept has nothing to cut,
        // though its scaled text may show noise with a short fraction.
        {538085.81, 2, 538085.81},          // 53808580.99999999
        {-2715.1044, 4, -2715.1044},        // -27151043.999999996
        {-0.1503, 8, -0.1503},              // -15029999.999999998
        {2.26, 7, 2.26},                    // 22599999.999999996
        {-0.0, 1, 0.0},                     // "-0" reads as the integer 0
        {-0.001, 2, 0.0},
        {12345678.5, 0, 12345678.0},        // a real half: cut
        {0.00000099, 6, 0.000001},  // 0.9899999999999999: noise, rounded
        {1e-7, 2, 0.0},           // scaled "0.00001"
        {9.9999e-9, 2, 0.0},      // scaled "9.9999e-7": tiny, not 9
        {1.5, -1, 0.0},           // real factor 0.1
        {1234.5, -2, 1200.0},
        {kNaN, 2, 0.0},           // "NaN" reads as no integer
        {kInf, 2, 0.0},
        {-kInf, 0, 0.0},
        // Beyond 64 bits after scaling: unchanged.
        {1e20, 0, 1e20},
        {2e20, 2, 2e20},
        {1e21, 0, 1e21},
        {9.3e18, 1, 9.3e18},
        {INT64_MAX, 1, 9223372036854775807.0},
        {INT64_MAX, 0, 9223372036854775807.0},
        {0.123456789012345678, 20, 0.12345678901234568}, // real factor 1e20
        {1e300, 18, 1e300},                        // the scaled value overflows to infinity
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameReal(Decimal::getPrecisionNum(c.value, c.digits), c.out))
            << kelo::numberText(c.value).toStdString() << " @" << c.digits;
}

TEST(Decimal, operations_keep_the_operands_digits) {
    struct Case {
        // The calls run while the table is built, which lets rows with and without a digit count
        // share one loop. Rows without one keep the places that getDecimalPlaces gives: 10.99 *
        // 0.85 keeps four and stays 9.3415, while 10 / 3 keeps two and gives 3.33.
        double got, want;
    };
    const Case cases[] = {
        {Decimal::add(0.1, 0.2), 0.3},
        {Decimal::subt(0.3, 0.1), 0.2},
        {Decimal::multi(1.15, 1, 1), 1.1},
        {Decimal::multi(10.99, 0.85), 9.3415},
        {Decimal::div(10, 3), 3.33},
        {Decimal::div(2, 3), 0.67},       // long fraction: rounded
        {Decimal::div(1, 8), 0.12},       // short fraction: cut
        {Decimal::div(1, 0), 0.0},        // Infinity
        {Decimal::div(0, 0), 0.0},        // NaN
        {Decimal::add(1, 2), 3.0},
        {Decimal::multi(19.9, 3), 59.7},
        {Decimal::subt(100, 99.99), 0.01},
        {Decimal::add(0.1, 0.2, 0), 0.0},
        // Integer steps beyond 64 bits run on doubles instead of wrapping.
        {Decimal::add(INT64_MAX, 1), 9223372036854775808.0},
        {Decimal::multi(INT64_MAX, INT64_MAX), 8.507059173023462e37},
        {Decimal::subt(INT64_MIN, 1), -9223372036854775808.0},
        {Decimal::add(1e20, 1e20), 2e20},
        // Exact results beyond 2^53 units, read back correctly rounded.
        {Decimal::multi(123456789.123, 98765432.1), 12193263123411675.0483},
        {Decimal::multi(-98765432109.87, 1234567.891), -121932631223585886.18417},
        {Decimal::multi(0.0001, 0.001), 1e-7},  // 7 digits; the result's own text is "1e-7"
        // Noise that prints with a short fraction is not cut: a cancellation,
        // and scaled values from 10^7 up.
        {Decimal::add(8068.077, -8687.496), -619.419},
        {Decimal::subt(73308.51, -464777.3), 538085.81},
        {Decimal::div(-77966.4, 1), -77966.4},       // -7796639.999999999
        {Decimal::div(200000000, 3), 66666666.66},   // a true cut: 6666666666.666666 has a short fraction
        {Decimal::div(5, 0.4), 12.5},
        {Decimal::div(-1, 8), -0.12},
        {Decimal::div(-2, 3), -0.67},
        {Decimal::multi(1e-7, 3), 0.0},  // the text "1e-7" shows no fraction digits: cut to 0 digits
        {Decimal::add(-9.1, -7344141.18, 2), -7344150.28},   // nothing to cut at the digits asked for
        {Decimal::multi(-430.4, 17147.62, 4), -7380335.648},
        // A result with more digits than kept is cut from the floating-point
        // result, noise included: 125.7 prints as 125.69999999999999.
        {Decimal::add(1.257, 0, 2), 1.26},
        {Decimal::multi(-643.6903, 4.3, 2), -2767.87},       // -276786.82899999997
        {Decimal::subt(-201.0, 946.876, 2), -1147.88},      // -114787.59999999999
        {Decimal::add(-34938.2, -5.6, 0), -34944.0},         // -34943.799999999996
        {Decimal::multi(10.99, 0.85, 2), 9.34},              // 934.15: short, cut
        {Decimal::div(1e-9, 3, 2), 0.0},                     // "3.3333333333333335e-8" scaled: no integer part
        {Decimal::div(2.34, -9307938, 0), 0.0},              // "-2.5139832259303835e-7"
    };
    // The index counts table rows from 0, since a row holds only results and not the operands.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(sameReal(cases[i].got, cases[i].want)) << "case " << i;
}

TEST(Decimal, money_operations_match_exact_decimal_arithmetic) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20'000; ++i) {
        // At most 10^7 units a side keeps a product within 10^14 units, well under 2^53 (about 9 *
        // 10^15).
        const int da = int(rng() % 5), db = int(rng() % 5);
        // Small enough that every scaled product stays below 2^53.
        const double a = money(rng, da, 10'000'000), b = money(rng, db, 10'000'000);
        const Exact ea = exactOf(a), eb = exactOf(b);
        const int s = std::max(ea.scale, eb.scale);
        // For 1.5 + 0.25 the common scale is 2, so 150 + 25 = 175 units, or 1.75. The product
        // needs no common scale: 15 * 25 = 375 units at scale 1 + 2 is 0.375.
        const Exact sum{rescale(ea, s).units + rescale(eb, s).units, s};
        const Exact diff{rescale(ea, s).units - rescale(eb, s).units, s};
        const Exact prod{ea.units * eb.units, ea.scale + eb.scale};
        ASSERT_TRUE(sameReal(Decimal::add(a, b), toDouble(sum))) << a << " + " << b;
        // Adding 0.0 turns -0.0 into 0.0 on both sides. The oracle has no negative zero, so the
        // sign of a zero is left out of this comparison.
        ASSERT_TRUE(sameReal(Decimal::subt(a, b) + 0.0, toDouble(diff) + 0.0)) << a << " - " << b;
        ASSERT_TRUE(sameReal(Decimal::multi(a, b) + 0.0, toDouble(prod) + 0.0)) << a << " * " << b;
        // More digits than the operands give change nothing; fewer cut the
        // floating-point result by the text rule.
        const int more = ea.scale + eb.scale + int(rng() % 3);
        ASSERT_TRUE(sameReal(Decimal::multi(a, b, more) + 0.0, toDouble(prod) + 0.0)) << a << " * " << b << " @" << more;
        if (const int fewer = s - 1; fewer >= 0) {
            // The expected value comes from getPrecisionNum, so this checks that the two methods
            // agree; the cutting rule itself is pinned by the precision table.
            ASSERT_TRUE(sameReal(Decimal::add(a, b, fewer), Decimal::getPrecisionNum(a + b, fewer))) << a << " + " << b;
        }
    }
}

TEST(Decimal, to_fixed_always_rounds_up_at_the_last_digit) {
    struct Case {
        double in;
        int n;
        double out;
    };
    // The text is cut to n digits and, if digits were dropped, one unit of the last place is
    // added. The step goes upwards for negative values too: -1.234 is cut to -1.23 and raised to
    // -1.22. A text with n fraction digits or fewer comes back unchanged, as 1.23 does, while
    // 1.2300000000000002 becomes 1.24.
    const Case cases[] = {
        {1.231, 2, 1.24},
        {1.2, 2, 1.2},
        {0.3, 2, 0.3},
        {-1.234, 2, -1.22},
        {9.3415, 2, 9.35},
        {1.2300000000000002, 2, 1.24},
        {1.23, 2, 1.23},
        {5.0, 2, 5.0},
        {0.000001, 2, 0.01},        // the smallest positional text
        {-0.000001, 2, 0.01},       // cut to "-0.00", raised
        {-0.000001, 6, -0.000001},
        {999999999999999900000.0, 6, 999999999999999900000.0},  // the largest positional text
        {0.0000015, 6, 0.000002},
        {-0.001, 2, 0.01},          // cut to -0.00, raised to 0.01
        {99.999, 2, 100.0},
        {123456789.12345, 4, 123456789.1235},
        {999999999999999900000.0, 2, 999999999999999900000.0},  // "….0": nothing to raise
        {2.5, 1, 2.5},
        {2.55, 1, 2.6},
        {1.0000001, 6, 1.000001},
    };
    for (const Case& c : cases) EXPECT_TRUE(sameReal(fixed(c.in, c.n), c.out)) << c.in << " @" << c.n;
    EXPECT_TRUE(sameReal(fixed(7, 2), 7.0));  // an integer is read as its real
}

TEST(Decimal, to_fixed_matches_exact_cut_and_raise) {
    std::mt19937_64 rng(3);
    for (int i = 0; i < 20'000; ++i) {
        const int n = (i % 3 + 1) * 2;  // 2, 4, 6 as the callers use
        const double v = money(rng, 1 + int(rng() % 8), 1'000'000'000);
        // Below 1e-6 the text takes an exponent form, which toFixed refuses. Zero is skipped here
        // as well.
        if (std::fabs(v) < 1e-6) continue;
        const Exact e = exactOf(v);
        double want = v;
        // The shortest text of a double has no spare trailing zeros apart from a possible ".0", so
        // a scale above n (at least 2) means that a nonzero digit is cut.
        if (e.scale > n) {
            const __int128 div = pow10i(e.scale - n);
            const Exact cut{e.units / div, n};  // toward zero, like cutting the text
            // One unit is added whatever the sign: -1.2345 at 2 digits is -12345 / 100 = -123
            // units, then -122, or -1.22. A small negative value such as -0.015 ends at -1 + 1 =
            // 0, so the comparison below ignores the sign of zero.
            want = toDouble(Exact{cut.units + 1, n});
        }
        ASSERT_TRUE(sameReal(fixed(v, n) + 0.0, want + 0.0)) << v << " @" << n;
    }
}

TEST(Decimal, to_fixed_refuses_texts_without_a_plain_fraction) {
    // The finite values lie just outside the range with plain digits: below 1e-6, or from 1e21 up.
    // The nearest values inside it, 0.000001 and 999999999999999900000.0, are accepted in the
    // to_fixed table.
    for (double v : {1e-7, 1.5e-7, -2.5e-8, 9.99e-7, -9.99e-7, 1e21, -1e21, 1.5e21, kNaN, kInf, -kInf}) {
        auto r = Decimal::toFixed(v, 2);
        ASSERT_FALSE(r) << v;
        EXPECT_EQ(r.error().kind, kelo::Error::Kind::Range);
    }
    // Zero digits is an error of the argument, whatever the value, and so has a different kind
    // from the range errors above.
    EXPECT_FALSE(Decimal::toFixed(1.5, 0));
    EXPECT_EQ(Decimal::toFixed(1.5, 0).error().kind, kelo::Error::Kind::Argument);
}

TEST(Decimal, get_num_is_one_operation_then_to_fixed) {
    auto r = Decimal::getNum(DecimalMethod::multi, 10.99, 0.85);
    ASSERT_TRUE(r);
    // The product 9.3415 keeps its four digits and toFixed then raises it at the second, giving
    // 9.35. Rounding to nearest would give 9.34.
    EXPECT_TRUE(sameReal(*r, 9.35));
    EXPECT_TRUE(sameReal(*Decimal::getNum(DecimalMethod::div, 10, 3), 3.33));
    EXPECT_TRUE(sameReal(*Decimal::getNum(DecimalMethod::add, 0.1, 0.2), 0.3));
    EXPECT_TRUE(sameReal(*Decimal::getNum(DecimalMethod::subt, 5, 0.125, 4), 4.875));
    // The digit count reaches the operation as well as toFixed: the product is cut to 1.1 first
    // and nothing is left to raise. Raising 1.15 directly would give 1.2.
    EXPECT_TRUE(sameReal(*Decimal::getNum(DecimalMethod::multi, 1.15, 1, 1), 1.1));
    EXPECT_TRUE(sameReal(*Decimal::getNum(DecimalMethod::div, 1, 0), 0.0));  // the quotient Infinity reads as 0
    // 0.000001 * 0.1 at 7 digits is 1e-7, which toFixed refuses.
    EXPECT_FALSE(Decimal::getNum(DecimalMethod::multi, 0.000001, 0.1));
}

TEST(Decimal, get_num_pro_chains_and_handles_short_lists) {
    using M = DecimalMethod;
    // Methods apply from left to right, each to the result so far and the next number: 1 + 2.5 =
    // 3.5, then 3.5 - 0.25 = 3.25.
    auto chain = Decimal::getNumPro({M::add, M::subt}, {1, 2.5, 0.25});
    ASSERT_TRUE(chain);
    EXPECT_TRUE(sameNumber(*chain, 3.25));
    auto money = Decimal::getNumPro({M::multi, M::multi}, {10.99, 0.85, 3});
    ASSERT_TRUE(money);
    // Each step is raised before the next one uses it. Raising only at the end would give 28.03,
    // from 9.3415 * 3 = 28.0245.
    EXPECT_TRUE(sameNumber(*money, 28.05));  // 9.35 * 3
    // Two methods need three numbers; with two the result is the integer 0. A single number comes
    // back as it is, with its kind, and an empty list gives the integer 0.
    EXPECT_TRUE(sameNumber(*Decimal::getNumPro({M::add, M::subt}, {1, 2}), 0));
    EXPECT_TRUE(sameNumber(*Decimal::getNumPro({M::add, M::subt}, {5}), 5));
    EXPECT_TRUE(sameNumber(*Decimal::getNumPro({}, {2.5}), 2.5));
    EXPECT_TRUE(sameNumber(*Decimal::getNumPro({}, {}), 0));
    EXPECT_TRUE(sameNumber(*Decimal::getNumPro({M::add}, {1, 2}, 4), 3.0));
    // An error in a step becomes the error of the whole chain; this product is 1e-7, which toFixed
    // refuses.
    EXPECT_FALSE(Decimal::getNumPro({M::multi}, {0.000001, 0.1}));
}

TEST(Decimal, truncate_cuts_after_formatting_with_eight_more_digits) {
    struct Case {
        Number in;
        int n;
        Number out;
    };
    // The eight extra digits are rounded before the cut. At 1 digit, 2.99999 is formatted as
    // "2.999990000" and cut to 2.9, but 2.999999999999 is already "3.000000000". With 0 digits the
    // result is an integer if it fits in 64 bits. The sign survives the cut, so -0.0049 gives
    // -0.0.
    const Case cases[] = {
        {0.3333333, 2, 0.33},
        {2.99999, 1, 2.9},
        {2.999999999999, 1, 3.0},  // nine digits already round up
        {5.99, 0, Number(5)},
        {-5.99, 0, Number(-5)},
        {7, 0, Number(7)},
        {7, 2, 7.0},
        {-0.0049, 2, -0.0},
        {1.005, 2, 1.0},
        {123.456, 5, 123.456},
        {1e-7, 2, 0.0},
        {1e20, 2, 1e20},
        {1e21, 2, 1e21},           // no fraction to cut
        {kNaN, 2, kNaN},
        {kInf, 0, kInf},
        {1e19, 0, 1e19},           // beyond 64 bits: the integral part as a real
        {-9.3e18, 0, -9.3e18},
        {0.5, 14, 0.5},            // beyond the reference's 20 formatted digits
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameNumber(Decimal::truncate(c.in, c.n), c.out)) << kelo::numberText(c.in).toStdString() << " @" << c.n;
}

TEST(Decimal, truncate_matches_printf_formatting) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    for (int i = 0; i < 20'000; ++i) {
        const double v = dist(rng);
        // n runs from 1 to 6, so the formatted text has a point for find to meet.
        const int n = 1 + int(rng() % 6);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", n + 8, v);
        std::string s(buf);
        // Keeps the point and n digits after it: for "-12.3456789012" and n = 2 the point is at
        // index 3, so 3 + 1 + 2 = 6 characters remain, "-12.34".
        s.resize(s.find('.') + 1 + size_t(n));
        double want = 0;
        std::from_chars(s.data(), s.data() + s.size(), want);
        ASSERT_TRUE(sameNumber(Decimal::truncate(v, n), want)) << v << " @" << n;
    }
}

TEST(Decimal, shift_decimal_left_turns_tenths_into_a_factor) {
    struct Case {
        Number in;
        double out;
    };
    // The value is divided by ten and cut, not rounded, to 2 digits: 12.34 becomes 1.234 and then
    // 1.23. The result is real even for an integer input, so 100 gives 10.0 and not the integer
    // 10.
    const Case cases[] = {
        {85, 8.5},
        {8.5, 0.85},
        {0.5, 0.05},
        {-85, -8.5},
        {100, 10.0},
        {0, 0.0},
        {0.0, 0.0},
        {10, 1.0},
        {9.95, 0.99},          // 0.995 cut to 2 digits
        {12.34, 1.23},
        {INT64_MIN, -922337203685477600.0},
        {1e-7, 0.0},           // exponent forms through their positional digits
        {1.5e21, 1.5e20},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameNumber(Decimal::shiftDecimalLeft(c.in), c.out)) << kelo::numberText(c.in).toStdString();
    // NaN passes through here, whereas getPrecisionNum turns it into 0.
    EXPECT_TRUE(std::isnan(Decimal::shiftDecimalLeft(kNaN).toReal()));
}
