#include "utils/number_text.h"

#include <charconv>
#include <cstring>

namespace kelo {

qint64 Number::toInt() const {
    if (int_) return i_;
    if (std::isnan(d_)) return 0;
    // 2^63 is exact as a double; anything at or beyond it saturates.
    if (d_ >= 9223372036854775808.0) return INT64_MAX;
    if (d_ <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<qint64>(d_);
}

namespace {

struct Digits {
    char d[20];  // at most 17 significant digits
    int k = 0;   // digit count
    int e = 0;   // decimal exponent of the first digit: x = d.ddd * 10^e
};

// Shortest round-trip digits of a finite, positive real.
Digits shortestDigits(double x) {
    char tmp[kNumberTextMax];
    auto res = std::to_chars(tmp, tmp + sizeof tmp, x, std::chars_format::scientific);
    Digits out;
    const char* p = tmp;
    while (p < res.ptr && *p != 'e') {
        if (*p != '.') out.d[out.k++] = *p;
        ++p;
    }
    // p at 'e', then a sign and the exponent digits
    ++p;
    bool neg = *p == '-';
    ++p;
    int e = 0;
    while (p < res.ptr) e = e * 10 + (*p++ - '0');
    out.e = neg ? -e : e;
    return out;
}

char* putZeros(char* o, int n) {
    if (n > 0) {
        std::memset(o, '0', size_t(n));
        o += n;
    }
    return o;
}

char* putChars(char* o, const char* s, int n) {
    if (n > 0) {
        std::memcpy(o, s, size_t(n));
        o += n;
    }
    return o;
}

// The digits laid out around the decimal point, without an exponent; an
// integral value gets no fraction.
char* putPositional(char* o, const Digits& g) {
    const int n = g.e + 1;
    if (g.k <= n) {
        o = putChars(o, g.d, g.k);
        return putZeros(o, n - g.k);
    }
    if (n > 0) {
        o = putChars(o, g.d, n);
        *o++ = '.';
        return putChars(o, g.d + n, g.k - n);
    }
    *o++ = '0';
    *o++ = '.';
    o = putZeros(o, -n);
    return putChars(o, g.d, g.k);
}

int putLiteral(char* buf, const char* s) {
    const auto n = std::strlen(s);
    std::memcpy(buf, s, n);
    return int(n);
}

}  // namespace

int writeNumberText(double d, char* buf) {
    if (std::isnan(d)) return putLiteral(buf, "NaN");
    if (std::isinf(d)) return putLiteral(buf, d > 0 ? "Infinity" : "-Infinity");
    if (d == 0) return putLiteral(buf, std::signbit(d) ? "-0.0" : "0.0");
    char* o = buf;
    if (d < 0) *o++ = '-';
    const Digits g = shortestDigits(std::fabs(d));
    const int n = g.e + 1;  // position of the decimal point after the first n digits
    if (n >= -5 && n <= 21) {
        o = putPositional(o, g);
        if (g.k <= n) {  // integral: keep it a real
            *o++ = '.';
            *o++ = '0';
        }
    } else {
        *o++ = g.d[0];
        if (g.k > 1) {
            *o++ = '.';
            o = putChars(o, g.d + 1, g.k - 1);
        }
        *o++ = 'e';
        *o++ = g.e < 0 ? '-' : '+';
        o = std::to_chars(o, buf + kNumberTextMax, g.e < 0 ? -g.e : g.e).ptr;
    }
    return int(o - buf);
}

int writeNumberText(qint64 i, char* buf) {
    return int(std::to_chars(buf, buf + kNumberTextMax, i).ptr - buf);
}

int writeNumberText(Number n, char* buf) {
    return n.isInt() ? writeNumberText(n.toInt(), buf) : writeNumberText(n.toReal(), buf);
}

int writePositionalText(double d, char* buf) {
    char* o = buf;
    if (std::signbit(d)) *o++ = '-';
    if (d == 0 || !std::isfinite(d)) {
        *o++ = '0';
        return int(o - buf);
    }
    o = putPositional(o, shortestDigits(std::fabs(d)));
    return int(o - buf);
}

QString numberText(double d) {
    char buf[kNumberTextMax];
    return QString::fromLatin1(buf, writeNumberText(d, buf));
}

QString numberText(qint64 i) {
    char buf[kNumberTextMax];
    return QString::fromLatin1(buf, writeNumberText(i, buf));
}

QString numberText(Number n) {
    char buf[kNumberTextMax];
    return QString::fromLatin1(buf, writeNumberText(n, buf));
}

void appendNumberText(QByteArray& out, double d) {
    char buf[kNumberTextMax];
    appendRawBytes(out, buf, writeNumberText(d, buf));
}

}  // namespace kelo
