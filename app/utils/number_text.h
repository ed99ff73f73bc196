#pragma once
// Numbers as the back-end and the money arithmetic see them: a signed 64-bit
// integer or an IEEE 754 double, kept apart (integer with integer stays
// integer), and the one text form of each that the JSON writer and Decimal
// share.
//
// The number text of a real is the shortest digit string that reads back as
// the same real, laid out positionally for zero and 1e-6 <= |x| < 1e21 with
// ".0" after an integral value ("3.0", "-0.5", "0.000001", "-0.0"), and in
// exponent form otherwise ("1e-7", "1.5e+21", "-2.5e-8"); the special values
// are "NaN", "Infinity" and "-Infinity". An integer's text is its digits.
#include <QByteArray>
#include <QString>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace kelo {

class Number {
public:
    constexpr Number() = default;  // the integer 0
    constexpr Number(int i) : int_(true), i_(i) {}                    // NOLINT: implicit by design
    constexpr Number(qint64 i) : int_(true), i_(i) {}                 // NOLINT
    constexpr Number(double d) : int_(false), d_(d) {}                // NOLINT
    // Any other integer type (long, unsigned ...); unsigned values above the
    // 64-bit signed range become reals.
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, int> && !std::same_as<I, qint64>)
    constexpr Number(I i) {  // NOLINT
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64)) {
            if (i > static_cast<I>(INT64_MAX)) {
                int_ = false;
                d_ = static_cast<double>(i);
                return;
            }
        }
        i_ = static_cast<qint64>(i);
    }

    constexpr bool isInt() const { return int_; }
    constexpr bool isReal() const { return !int_; }
    // The integer itself, or a real cut toward zero (0 for NaN, the range's
    // ends for reals beyond it), never undefined behaviour.
    qint64 toInt() const;
    constexpr double toReal() const { return int_ ? static_cast<double>(i_) : d_; }
    bool isNegative() const { return int_ ? i_ < 0 : std::signbit(d_); }

    // Exact comparison of kind and value: Number(1) != Number(1.0).
    constexpr bool operator==(const Number& o) const {
        return int_ == o.int_ && (int_ ? i_ == o.i_ : d_ == o.d_);
    }

private:
    bool int_ = true;
    union {
        qint64 i_ = 0;
        double d_;
    };
};

// Longest text numberText() writes into a buffer: "-1.2345678901234567e-308"
// and "-123456789012345678901.0" both fit with room to spare.
inline constexpr int kNumberTextMax = 32;

// Writes the number text of d into buf (at least kNumberTextMax chars), no
// terminator; returns the length.
int writeNumberText(double d, char* buf);
// The same for an integer.
int writeNumberText(qint64 i, char* buf);
int writeNumberText(Number n, char* buf);

QString numberText(double d);
QString numberText(qint64 i);
QString numberText(Number n);
template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, qint64>)
QString numberText(I i) {
    return numberText(Number(i));
}

void appendNumberText(QByteArray& out, double d);

// Appends n bytes at the end of out, growing it as append() does. Qt's
// append of a pointer and a length is an insert at the end, with its checks
// for overlap and its moves; the text writers append a few bytes millions of
// times, so they take this instead.
inline void appendRawBytes(QByteArray& out, const char* p, qsizetype n) {
    const qsizetype at = out.size();
    out.resize(at + n);
    char* to = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) to[i] = p[i];
}

// The exact decimal value of a finite real, written positionally from its
// shortest digits ("1.5e-7" gives "0.00000015", 1.5e21 gives
// "1500000000000000000000"; no ".0" is appended); buf must hold at least
// 360 chars. Returns the length.
int writePositionalText(double d, char* buf);
inline constexpr int kPositionalTextMax = 360;

}  // namespace kelo
