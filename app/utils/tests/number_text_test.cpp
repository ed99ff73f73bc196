/*
 * Checks how numbers become text and how Number holds them. numberText is held to a table of edge
 * cases, then its text for random doubles is parsed back and must give the same bits.
 * writePositionalText is tested apart, as it spells out values that numberText gives an exponent
 * and leaves the ".0" off whole reals. The last test covers Number's integer and real kinds and
 * its conversion to an integer.
 */
#include "utils/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using kelo::Number;
using kelo::numberText;

TEST(NumberText, lays_out_reals_positionally_between_1e_minus6_and_1e21) {
    struct Case {
        double in;
        const char* out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Rows sit on both sides of each switch: 0.000001 stays positional but 0.00000099 becomes
    // 9.9e-7. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is already ...992
    // when numberText gets it.
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {3.0, "3.0"},
        {-0.5, "-0.5"},
        {59.7, "59.7"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.257 * 100, "125.69999999999999"},
        {100.0, "100.0"},
        {123456789.125, "123456789.125"},
        {0.000001, "0.000001"},
        {-0.000001, "-0.000001"},
        {0.0000012345, "0.0000012345"},
        {0.00000099, "9.9e-7"},
        {1e-7, "1e-7"},
        {-2.5e-8, "-2.5e-8"},
        {1e20, "100000000000000000000.0"},
        {999999999999999900000.0, "999999999999999900000.0"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {-1.5e21, "-1.5e+21"},
        {9007199254740993.0, "9007199254740992.0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.in), QLatin1StringView(c.out)) << c.out;
}

TEST(NumberText, writes_integers_as_their_digits) {
    EXPECT_EQ(numberText(qint64(0)), u"0");
    EXPECT_EQ(numberText(-7), u"-7");
    EXPECT_EQ(numberText(INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(numberText(Number(7)), u"7");
    EXPECT_EQ(numberText(Number(7.0)), u"7.0");
}

TEST(NumberText, reads_back_as_the_same_real) {
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<quint64> bits;
    for (int i = 0; i < 200'000; ++i) {
        const quint64 b = bits(rng);
        double d;
        std::memcpy(&d, &b, sizeof d);
        // Random bits also form infinities and NaNs, and a NaN's payload bits are not in its text.
        if (!std::isfinite(d)) continue;
        const QByteArray text = numberText(d).toLatin1();
        double back = 0;
        const auto res = std::from_chars(text.constData(), text.constData() + text.size(), back);
        ASSERT_EQ(res.ec, std::errc()) << text.constData();
        // Comparing bits also catches a lost sign, since -0.0 == 0.0.
        ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text.constData();
    }
}

TEST(NumberText, positional_text_expands_exponent_forms) {
    char buf[kelo::kPositionalTextMax];
    auto pos = [&](double d) { return std::string(buf, size_t(kelo::writePositionalText(d, buf))); };
    EXPECT_EQ(pos(1.5e-7), "0.00000015");
    EXPECT_EQ(pos(1.5e21), "1500000000000000000000");
    EXPECT_EQ(pos(-12.25), "-12.25");
    EXPECT_EQ(pos(3.0), "3");
    // 5e-324 needs 324 decimals: "0." and 323 zeros and the 5 make 326 characters.
    EXPECT_EQ(pos(std::numeric_limits<double>::denorm_min()).size(), 326u);
}

TEST(NumberValue, keeps_kinds_apart_and_cuts_reals_toward_zero) {
    EXPECT_TRUE(Number(3).isInt());
    EXPECT_TRUE(Number(3.0).isReal());
    EXPECT_TRUE(Number(3L).isInt());
    // 2^64 - 1 does not fit a qint64, so it becomes a real instead of wrapping to -1.
    EXPECT_TRUE(Number(std::numeric_limits<quint64>::max()).isReal());
    EXPECT_NE(Number(3), Number(3.0));
    EXPECT_EQ(Number(12.7).toInt(), 12);
    EXPECT_EQ(Number(-12.7).toInt(), -12);
    // Reals out of range clamp to the nearer limit; a bare cast would be undefined behaviour.
    EXPECT_EQ(Number(1e300).toInt(), INT64_MAX);
    EXPECT_EQ(Number(-1e300).toInt(), INT64_MIN);
    EXPECT_EQ(Number(std::nan("")).toInt(), 0);
}
