#include "utils/decimal.h"

#include "utils/nearest_integer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace kelo {

namespace {

constexpr qint64 kPow10[19] = {1,
                               10,
                               100,
                               1000,
                               10000,
                               100000,
                               1000000,
                               10000000,
                               100000000,
                               1000000000,
                               10000000000,
                               100000000000,
                               1000000000000,
                               10000000000000,
                               100000000000000,
                               1000000000000000,
                               10000000000000000,
                               100000000000000000,
                               1000000000000000000};

// A number text on the stack.
struct Text {
    char buf[kNumberTextMax];
    int len;
    explicit Text(Number n) : len(writeNumberText(n, buf)) {}
    explicit Text(double d) : len(writeNumberText(d, buf)) {}
    std::string_view view() const { return {buf, size_t(len)}; }
};

double readReal(std::string_view s) {
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

// Signed decimal digits as a 64-bit integer; false when they do not read as
// one (not digits, or out of range).
bool readInt(std::string_view s, qint64& out) {
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && !s.empty();
}

// The text of dropZero, as a view into t (which it may shorten).
std::string_view dropZeroView(const Text& t) {
    const std::string_view s = t.view();
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos) return s;
    const std::string_view frac = s.substr(dot + 1);
    const size_t last = frac.find_last_not_of('0');
    if (last == std::string_view::npos) return s.substr(0, dot);
    return s.substr(0, dot + 1 + last + 1);
}

// Integer with integer stays integer; beyond 64 bits the operation is done
// on doubles instead.
Number apply(DecimalMethod method, Number a, Number b) {
    if (method != DecimalMethod::div && a.isInt() && b.isInt()) {
        const qint64 x = a.toInt(), y = b.toInt();
        qint64 r;
        bool overflow = false;
        switch (method) {
        case DecimalMethod::add: overflow = __builtin_add_overflow(x, y, &r); break;
        case DecimalMethod::subt: overflow = __builtin_sub_overflow(x, y, &r); break;
        default: overflow = __builtin_mul_overflow(x, y, &r); break;
        }
        if (!overflow) return Number(r);
    }
    const double x = a.toReal(), y = b.toReal();
    switch (method) {
    case DecimalMethod::add: return x + y;
    case DecimalMethod::subt: return x - y;
    case DecimalMethod::multi: return x * y;
    case DecimalMethod::div: return x / y;
    }
    return 0.0;
}

// --- Exact decimal arithmetic on the operands' texts ---------------------
//
// When the operation's exact result, on the operands' decimal texts, has no
// more fraction digits than are kept, that exact value is the result: there
// is nothing to cut, and the rule's rounding of long fractions exists to
// strip the floating-point noise from such a result. Noise can print with a
// short fraction, though (90493.48 + 8173.65 prints as 98667.12999999999,
// and from 10^7 up every noisy scaled text has fewer than 10 fraction
// characters), and cutting it would lose a cent. Every other result is cut
// by getPrecisionNum from the floating-point result, noise included, as the
// rule is written: 1.257 cut to 2 digits gives 1.26 because 125.7 prints as
// 125.69999999999999.

using i128 = __int128;

struct Exact {
    i128 units = 0;  // the value is units / 10^scale
    int scale = 0;
};

constexpr int kExactDigits = 36;

struct Pow10x128 {
    i128 p[39] = {};
    constexpr Pow10x128() {
        p[0] = 1;
        for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    }
};
constexpr Pow10x128 kPow10x128;

bool scaleBy(i128& v, int n) {
    return n >= 0 && n <= 38 && !__builtin_mul_overflow(v, kPow10x128.p[n], &v);
}

// The exact value of a positional number text; false for the exponent and
// special forms and for more digits than the exact path carries.
bool exactOf(std::string_view text, Exact& out) {
    i128 u = 0;
    int scale = 0, digits = 0;
    bool negative = false, fraction = false;
    for (const char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            if (++digits > kExactDigits) return false;
            u = u * 10 + (c - '0');
            scale += fraction;
        } else {
            return false;
        }
    }
    out = {negative ? -u : u, scale};
    return true;
}

// units / 10^digits, correctly rounded.
double realOf(i128 units, int digits) {
    constexpr i128 kExactInDouble = i128(1) << 53;
    if (units > -kExactInDouble && units < kExactInDouble) return double(units) / double(kPow10[digits]);
    // The decimal text, read correctly rounded; written in 64-bit pieces,
    // since a 128-bit division per digit is slow.
    char buf[64];
    char* p = buf;
    if (units < 0) *p++ = '-';
    const unsigned __int128 u = units < 0 ? -static_cast<unsigned __int128>(units) : units;
    const unsigned __int128 whole = u / quint64(kPow10[digits]);
    const quint64 fraction = quint64(u % quint64(kPow10[digits]));
    // n digits of v, with leading zeros.
    auto padded = [](char* at, quint64 v, int n) {
        char tmp[20];
        const auto len = int(std::to_chars(tmp, tmp + sizeof tmp, v).ptr - tmp);
        std::memset(at, '0', size_t(n - len));
        std::memcpy(at + n - len, tmp, size_t(len));
        return at + n;
    };
    constexpr quint64 kPiece = 1000000000000000000ULL;  // 10^18
    quint64 pieces[3];  // below 2^128: at most three pieces of 18 digits
    int count = 0;
    unsigned __int128 rest = whole;
    do {
        pieces[count++] = quint64(rest % kPiece);
        rest /= kPiece;
    } while (rest != 0);
    p = std::to_chars(p, buf + sizeof buf, pieces[count - 1]).ptr;
    for (int i = count - 2; i >= 0; --i) p = padded(p, pieces[i], 18);
    if (digits > 0) {
        *p++ = '.';
        p = padded(p, fraction, digits);
    }
    return readReal(std::string_view(buf, size_t(p - buf)));
}

bool exactOperate(DecimalMethod method, const Exact& a, const Exact& b, int digits, double& out) {
    if (digits < 0 || digits > 18) return false;
    // The scaled value is num / den.
    i128 num = 0, den = 1;
    int scale = 0;
    switch (method) {
    case DecimalMethod::add:
    case DecimalMethod::subt: {
        scale = std::max(a.scale, b.scale);
        i128 x = a.units, y = b.units;
        if (!scaleBy(x, scale - a.scale) || !scaleBy(y, scale - b.scale)) return false;
        if (method == DecimalMethod::add ? __builtin_add_overflow(x, y, &num) : __builtin_sub_overflow(x, y, &num)) return false;
        break;
    }
    case DecimalMethod::multi:
        if (__builtin_mul_overflow(a.units, b.units, &num)) return false;
        scale = a.scale + b.scale;
        break;
    case DecimalMethod::div:
        if (b.units == 0) return false;  // Infinity and NaN keep their own rule
        num = a.units;
        den = b.units;
        if (!scaleBy(num, b.scale) || !scaleBy(den, a.scale)) return false;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        scale = 0;
        break;
    }
    if (digits >= scale ? !scaleBy(num, digits - scale) : !scaleBy(den, scale - digits)) return false;
    if (den == 1) {
        out = realOf(num, digits);
        return true;
    }
    // A quotient: exact only when it ends within the kept digits.
    i128 q, rem;
    if (num >= INT64_MIN && num <= INT64_MAX && den <= INT64_MAX) {
        q = qint64(num) / qint64(den);
        rem = qint64(num) % qint64(den);
    } else {
        q = num / den;
        rem = num % den;
    }
    if (rem != 0) return false;
    out = realOf(q, digits);
    return true;
}

constexpr double kTwoTo53 = 9007199254740992.0;

// Whether a decimal with at most log10(p) fraction digits reads back as d,
// for |d * p| < 2^53 and p an exact power of ten. Only the integers next to
// d * p can be such a decimal's digits, and an exact quotient tells whether
// it reads back. For the shortest text of d this says: it has at most that
// many fraction digits.
bool readsWithin(double d, double p) {
    const double m = nearestInteger(d * p);
    return m / p == d || (m - 1) / p == d || (m + 1) / p == d;
}

// An operand as the rules see it: the fraction digits of its dropZero text
// and, when its text is positional, its exact decimal value.
struct Operand {
    int places = 0;
    bool exact = false;
    Exact value;
};

constexpr double kPow10Real[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

Operand operandOf(Number n) {
    Operand o;
    if (n.isInt()) {
        o.exact = true;
        o.value = {n.toInt(), 0};
        return o;
    }
    const double d = n.toReal();
    // Money-like reals: the fewest fraction digits k for which m / 10^k reads
    // back as d. At most one such m exists, so the shortest
    // text of d is that decimal and dropZero leaves exactly k digits (below
    // 2^50 units a double spans less than half a unit).
    const double magnitude = std::fabs(d);
    // Below 2^50 / 10^8 one look at 8 digits tells whether any k up to 8
    // serves; noise (0.1 * 3) is turned away without trying each k.
    const bool noisy = magnitude < 11258999.0 && !readsWithin(d, 1e8);
    if (!noisy && (d == 0 || (magnitude >= 1e-6 && magnitude < 1e15))) {
        for (int k = 0; k <= 8; ++k) {
            const double t = d * kPow10Real[k];
            if (!(std::fabs(t) < 1125899906842624.0)) break;  // 2^50: one k-digit decimal per double at most
            const double m = nearestInteger(t);
            if (m / kPow10Real[k] == d) {
                o.places = k;
                o.exact = true;
                o.value = {i128(qint64(m)), k};
                return o;
            }
        }
    }
    const Text t(d);
    const std::string_view dropped = dropZeroView(t);
    const size_t dot = dropped.find('.');
    o.places = dot == std::string_view::npos ? 0 : int(dropped.size() - dot - 1);
    o.exact = exactOf(t.view(), o.value);
    return o;
}

int placesFor(DecimalMethod method, const Operand& a, const Operand& b, Number na, Number nb) {
    switch (method) {
    case DecimalMethod::add:
    case DecimalMethod::subt: return std::max(a.places, b.places);
    case DecimalMethod::multi: return a.places + b.places;
    case DecimalMethod::div: {
        // 2 when the quotient's text has a point: every positional text does,
        // an exponent form only with more than one digit.
        const double q = na.toReal() / nb.toReal();
        const double m = std::fabs(q);
        if (q == 0 || (m >= 1e-6 && m < 1e21)) return 2;
        if (std::isfinite(q) && Text(q).view().find('.') != std::string_view::npos) return 2;
        return std::abs(a.places - b.places);
    }
    }
    return 0;
}

double operate(DecimalMethod method, Number a, Number b, std::optional<int> fractionDigits) {
    const Operand oa = operandOf(a), ob = operandOf(b);
    const int digits = fractionDigits ? *fractionDigits : placesFor(method, oa, ob, a, b);
    double exact;
    if (oa.exact && ob.exact && exactOperate(method, oa.value, ob.value, digits, exact)) return exact;
    return Decimal::getPrecisionNum(apply(method, a, b), digits);
}

Error noFraction(const Text& t) {
    return Error::range(QLatin1StringView("toFixed: \"") + QLatin1StringView(t.buf, t.len) +
                        QLatin1StringView("\" has no plain fraction"));
}

}  // namespace

QString toString(DecimalMethod method) {
    switch (method) {
    case DecimalMethod::add: return QStringLiteral("DecimalMethod.add");
    case DecimalMethod::subt: return QStringLiteral("DecimalMethod.subt");
    case DecimalMethod::multi: return QStringLiteral("DecimalMethod.multi");
    case DecimalMethod::div: return QStringLiteral("DecimalMethod.div");
    }
    return {};
}

QString Decimal::dropZero(std::optional<Number> value) {
    if (!value) return QString();
    const Text t(*value);
    const std::string_view s = dropZeroView(t);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

int Decimal::getDecimalPlaces(Number a, Number b, DecimalMethod method) {
    return placesFor(method, operandOf(a), operandOf(b), a, b);
}

double Decimal::getPrecisionNum(Number value, int digits) {
    const bool exact = digits >= 0 && digits <= 18;
    const double p = exact ? double(kPow10[digits]) : std::pow(10.0, digits);
    if (value.isInt() && exact) {
        qint64 scaled;
        if (__builtin_mul_overflow(value.toInt(), kPow10[digits], &scaled)) return value.toReal();
        return double(scaled) / p;
    }
    const double v = value.toReal();
    if (!std::isfinite(v)) return 0.0;  // "NaN" and "Infinity" read as no integer
    const double x = v * p;
    if (!std::isfinite(x)) return v;  // too large to scale
    // A value whose own text has no more fraction digits than are kept has
    // nothing to cut; its scaled text may still carry noise with a short
    // fraction (538085.81 scales to 53808580.99999999), which would lose a
    // cent.
    const double ax = std::fabs(x);
    if (v == 0) return 0.0;  // "-0.0" reads as the integer 0 too
    if (exact && ax < kTwoTo53 && std::fabs(v) >= 1e-6 && readsWithin(v, p)) return v;
    // The scaled text: in exponent form below 1e-6, where its integer part
    // is 0 and its fraction under 0.5.
    if (ax < 1e-6) return 0.0;
    if (ax < kTwoTo53) {
        // Below 2^53 the text's integer part is the value's, and from 2^23 up
        // its fraction is never 10 characters long (a double's spacing there
        // exceeds 10^-9).
        const double whole = std::trunc(x);
        double i = whole + 0.0;  // "-0" reads as the integer 0
        if (ax < 8388608.0 && !readsWithin(x, 1e9) && std::fabs(x - whole) >= 0.5) i += x < 0 ? -1 : 1;
        return i / p;
    }
    const Text s(x);
    const std::string_view text = s.view();
    // At 1e21 and above (exponent form) 64 bits cannot hold the scaled value.
    if (text.find('e') != std::string_view::npos) return v;
    const size_t dot = text.find('.');  // a positional real always has one
    qint64 i;
    if (!readInt(text.substr(0, dot), i)) return v;  // beyond 64 bits: nothing left to cut
    return double(i) / p;  // no fraction at this size
}

double Decimal::add(Number a, Number b, std::optional<int> fractionDigits) {
    return operate(DecimalMethod::add, a, b, fractionDigits);
}

double Decimal::subt(Number a, Number b, std::optional<int> fractionDigits) {
    return operate(DecimalMethod::subt, a, b, fractionDigits);
}

double Decimal::multi(Number a, Number b, std::optional<int> fractionDigits) {
    return operate(DecimalMethod::multi, a, b, fractionDigits);
}

double Decimal::div(Number a, Number b, std::optional<int> fractionDigits) {
    return operate(DecimalMethod::div, a, b, fractionDigits);
}

Result<double> Decimal::toFixed(Number value, int n) {
    if (n < 1) return Error::argument(QStringLiteral("toFixed: fraction digits must be at least 1"));
    const double v = value.toReal();
    const double magnitude = std::fabs(v);
    if (!(v == 0 || (magnitude >= 1e-6 && magnitude < 1e21))) return noFraction(Text(v));
    // A positional text's fraction has exactly the operand's places (an
    // integral value prints one "0").
    const Operand o = operandOf(v);
    if (o.places <= n) return v;
    if (o.exact && n <= 6) {
        // The text cut after n digits plus 10^-n, whose own text has n digits:
        // add keeps n digits and the sum is exact.
        const i128 cut = o.value.units / kPow10x128.p[o.places - n];
        return realOf(cut + 1, n);
    }
    const Text s(v);
    const std::string_view text = s.view();
    const size_t dot = text.find('.');
    const double cut = readReal(text.substr(0, dot + 1 + size_t(n)));
    std::string unit(size_t(n) + 2, '0');
    unit[1] = '.';
    unit.back() = '1';
    return add(cut, readReal(unit));
}

Result<double> Decimal::getNum(DecimalMethod method, Number a, Number b, std::optional<int> fractionDigits) {
    const double x = operate(method, a, b, fractionDigits);
    return toFixed(x, fractionDigits ? *fractionDigits : 2);
}

Result<Number> Decimal::getNumPro(const QList<DecimalMethod>& methods, const QList<Number>& values,
                                  std::optional<int> fractionDigits) {
    if (values.size() == methods.size() + 1 && values.size() >= 2) {
        Number r = values.front();
        for (qsizetype i = 0; i < methods.size(); ++i) {
            Result<double> step = getNum(methods[i], r, values[i + 1], fractionDigits);
            if (!step) return step.error();
            r = *step;
        }
        Result<double> end = toFixed(r, fractionDigits ? *fractionDigits : 2);
        if (!end) return end.error();
        return Number(*end);
    }
    if (values.size() == 1) return values.front();
    return Number(0);
}

Number Decimal::truncate(Number value, int n) {
    if (value.isInt() && n < 1) return value;
    const double v = value.toReal();
    if (n < 1) {
        // The integer part; beyond 64 bits it stays a real.
        if (!std::isfinite(v)) return v;
        const double t = std::trunc(v);
        if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) return t;
        return Number(static_cast<qint64>(t));
    }
    // No fraction to cut: special values, values from 1e21 (whose fixed
    // form has no fraction in the reference formatting), and digits beyond
    // any double's.
    if (!std::isfinite(v) || std::fabs(v) >= 1e21 || n > 400) return value;
    // Correctly rounded fixed formatting with n + 8 digits: at most 22
    // integer characters, the point and the fraction.
    std::string buf(size_t(n) + 40, '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, n + 8);
    const std::string_view text(buf.data(), size_t(res.ptr - buf.data()));
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) return value;
    return readReal(text.substr(0, dot + 1 + size_t(n)));
}

Number Decimal::shiftDecimalLeft(Number x) {
    const double xr = x.toReal();
    if (!std::isfinite(xr)) return x;
    const bool negative = x.isInt() ? x.toInt() < 0 : xr < 0;
    Number a;  // |x|, the integer 0 for zero
    if (x.isInt())
        a = x.toInt() == INT64_MIN ? Number(-xr) : Number(x.toInt() < 0 ? -x.toInt() : x.toInt());
    else if (xr != 0)
        a = std::fabs(xr);
    // The digits of |x| around its point: dropZero's text, or for the
    // exponent forms their positional expansion.
    char pos[kPositionalTextMax];
    const Text t(a);
    std::string_view s = dropZeroView(t);
    if (s.find('e') != std::string_view::npos) {
        s = std::string_view(pos, size_t(writePositionalText(a.toReal(), pos)));
        if (s.find('.') != std::string_view::npos) s = s.substr(0, s.find_last_not_of('0') + 1);
    }
    const size_t dot = s.find('.');
    const std::string_view intPart = s.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    std::string text;
    text.reserve(s.size() + 3);
    if (negative) text += '-';
    if (intPart.size() == 1) {
        text += "0.";
        text += intPart;
        text += frac;
    } else {
        text += intPart.substr(0, intPart.size() - 1);
        text += '.';
        text += intPart.back();
        text += frac;
    }
    return truncate(readReal(text), 2);
}

}  // namespace kelo
