#pragma once
// A cursor over JSON text for reading records straight into their fields,
// with no tree between: a 50,000-goods list's tree was most of its read.
// It checks the text as strictly as Json::parse does and builds no value but
// the ones asked for. A read that cannot go on (a malformed text, a type its
// field does not take, a repeated key) says only that: the caller reads the
// same text through Json::parse and the tree reader, whose value or error
// is then the result, so both ways always agree.
//
// The steps a record's read takes for every member (a key, a flag, a small
// number, the comma after it) are made here, inline, on a cursor the
// reader holds itself; anything longer or rarer (a text, a number that is
// not plain, a value kept whole) goes to the parser behind it. Called out of
// line through the parser, these steps were most of a large list's read.
#include "utils/json/json.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kelo::json {

struct TextReaderAccess;

enum class TextToken : std::uint8_t { Object, Array, String, Number, True, False, Null, Bad };

namespace detail {
// The kind of value each first byte starts.
struct TokenTable {
    TextToken of[256];
    constexpr TokenTable() : of() {
        for (TextToken& t : of) t = TextToken::Bad;
        of[quint8('{')] = TextToken::Object;
        of[quint8('[')] = TextToken::Array;
        of[quint8('"')] = TextToken::String;
        of[quint8('t')] = TextToken::True;
        of[quint8('f')] = TextToken::False;
        of[quint8('n')] = TextToken::Null;
        of[quint8('-')] = TextToken::Number;
        for (char c = '0'; c <= '9'; ++c) of[quint8(c)] = TextToken::Number;
    }
};
inline constexpr TokenTable kTokens{};
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace detail

// What the read of one record leaves for the next one's (readTextInto's
// `previous`, utils/json/model.h): where each of its members was written,
// and which field it went to.
struct ReadMemo {
    struct Member {
        const char* at;     // the key's opening quote
        qsizetype length;   // up to the end of the value
        int field;          // -1: a key the model does not take
        quint8 seen;        // 1 read, 2 null (as readTextInto marks them)
    };
    const void* info = nullptr;   // the model read
    const void* model = nullptr;  // the record it was read into; none: nothing to go by
    std::vector<Member> members;  // in the order they came
    std::vector<Member> next;     // the record being read
    bool busy = false;            // a record's read is using it (its nested models go without)
};

class TextReader {
public:
    using Token = TextToken;

    // Reads `text` (a leading byte order mark is skipped).
    explicit TextReader(QByteArrayView text);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The next value's kind, after any white space.
    Token peek() {
        skipSpace();
        return p_ == end_ ? Token::Bad : detail::kTokens.of[quint8(*p_)];
    }
    // Each reads the value of its kind at the cursor and steps past it.
    bool readBool(bool& out) {
        skipSpace();
        const qsizetype left = end_ - p_;
        if (left >= 4 && word(p_) == word("true")) {
            p_ += 4;
            out = true;
            return true;
        }
        if (left >= 5 && word(p_) == word("fals") && p_[4] == 'e') {
            p_ += 5;
            out = false;
            return true;
        }
        return false;
    }
    bool readNull() {
        skipSpace();
        if (end_ - p_ < 4 || word(p_) != word("null")) return false;
        p_ += 4;
        return true;
    }
    bool readNumber(Json& out);  // an integer or a real, as parse() makes it
    // Any number, as the value parse() makes of it reads as a real.
    bool readReal(double& out) {
        skipSpace();
        Plain n;
        if (!plainNumber(n)) return readRealElsewhere(out);
        if (n.fraction == 0) {
            // An integer: the real its 64-bit value converts to.
            out = double(n.negative ? -qint64(n.digits) : qint64(n.digits));
        } else {
            // Both the digits (at most 2^53) and the power of ten (at most
            // 10^22) are doubles exactly: the quotient is rounded once, as
            // from_chars rounds.
            if (n.digits > (quint64(1) << 53)) return readRealElsewhere(out);
            const double v = double(n.digits) / detail::kPowersOfTen[n.fraction];
            out = n.negative ? -v : v;
        }
        p_ = n.end;
        return true;
    }
    // Any number cut toward zero, as the tree's integer read takes it; false
    // also when it is outside [min, max].
    bool readInteger(qint64 min, qint64 max, qint64& out) {
        skipSpace();
        Plain n;
        if (!plainNumber(n) || n.fraction != 0) return readIntegerElsewhere(min, max, out);
        const qint64 x = n.negative ? -qint64(n.digits) : qint64(n.digits);
        if (x < min || x > max) return false;
        out = x;
        p_ = n.end;
        return true;
    }
    bool readString(QString& out);
    bool readValue(Json& out);  // any value, as parse() makes it
    bool skipValue();

    // An object: enter() at its '{', then key() for each member (false at
    // its '}' or on bad text; `done` tells which) and the member's value is
    // read or skipped; next() after each value.
    bool enterObject() { return enter(Token::Object); }
    // The member's key and its ':': its bytes in `raw` when it is written
    // plainly in ASCII (`plain`), else decoded into `decoded`.
    bool key(QByteArrayView& raw, QString& decoded, bool& plain);
    // Whether the member's key is written plainly as `key` (printable ASCII
    // without quote or backslash); if so, it and its ':' are taken.
    bool keyIs(QByteArrayView key) {
        const qsizetype n = key.size();
        if (end_ - p_ < n + 3 || p_[0] != '"' || p_[n + 1] != '"' || !sameBytes(p_ + 1, key.data(), n)) return false;
        const char* after = p_ + n + 2;
        while (after < end_ && isSpace(*after)) ++after;
        if (after == end_ || *after != ':') return false;
        p_ = after + 1;
        skipSpace();
        return true;
    }
    // After a member's value: true when another member follows (its key is
    // next), false at the closing '}' (`closed`) or on bad text.
    bool nextMember(bool& closed) { return step('}', closed); }
    // Whether the object entered has no members (its '}' taken).
    bool emptyObject() { return closeEmpty('}'); }

    // An array: enterArray() at its '[', emptyArray() for [], and
    // nextItem() after each item as nextMember() after a member.
    bool enterArray() { return enter(Token::Array); }
    bool emptyArray() { return closeEmpty(']'); }
    bool nextItem(bool& closed) { return step(']', closed); }

    // After the last value: only white space is left.
    bool atEnd() {
        skipSpace();
        return p_ == end_;
    }

    // For the model reader's repeated members (ReadMemo): the cursor, and
    // whether the text there repeats `length` bytes from `at` and the byte
    // after them (so that a number there ends where it ended); if so the
    // `length` bytes are taken.
    const char* cursor() const { return p_; }
    bool takeRepeat(const char* at, qsizetype length) {
        if (end_ - p_ <= length || std::memcmp(p_, at, size_t(length) + 1) != 0) return false;
        p_ += length;
        return true;
    }
    // The memo the records read by this reader share.
    ReadMemo* memo() { return memo_; }

    qsizetype position() const { return p_ - begin_; }
    // The text from `start` (a position() of this reader) to the cursor.
    QByteArrayView textSince(qsizetype start) const { return QByteArrayView(begin_ + start, p_ - (begin_ + start)); }

private:
    friend struct TextReaderAccess;
    TextReader(void* parser, const char* begin, const char* at, const char* end, int depth, ReadMemo* memo);

    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool isDigit(char c) { return unsigned(c - '0') < 10; }
    static quint32 word(const char* p) {
        quint32 w;
        std::memcpy(&w, p, 4);
        return w;
    }
    // a[0, n) == b[0, n) for a key's few bytes, by words.
    static bool sameBytes(const char* a, const char* b, qsizetype n) {
        if (n >= 8) {
            quint64 x, y;
            for (qsizetype i = 0; i + 8 < n; i += 8) {
                std::memcpy(&x, a + i, 8);
                std::memcpy(&y, b + i, 8);
                if (x != y) return false;
            }
            std::memcpy(&x, a + n - 8, 8);
            std::memcpy(&y, b + n - 8, 8);
            return x == y;
        }
        if (n >= 4) return word(a) == word(b) && word(a + n - 4) == word(b + n - 4);
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }

    // A number written plainly: an optional minus, 1 to 18 digits with no
    // leading zero, and an optional fraction that keeps all of its digits
    // within 19, no exponent. What the parser reads of such a number is
    // what this makes of it; any other text is left to the parser.
    struct Plain {
        quint64 digits = 0;    // every digit, the fraction's included
        int fraction = 0;      // how many are the fraction's
        bool negative = false;
        const char* end = nullptr;
    };
    bool plainNumber(Plain& n) const {
        const char* q = p_;
        if (q < end_ && *q == '-') {
            n.negative = true;
            ++q;
        }
        const char* first = q;
        while (q < end_ && isDigit(*q)) n.digits = n.digits * 10 + quint64(*q++ - '0');
        const qsizetype whole = q - first;
        if (whole == 0 || whole > 18 || (*first == '0' && whole > 1)) return false;
        if (q < end_ && *q == '.') {
            const char* f = ++q;
            while (q < end_ && isDigit(*q)) n.digits = n.digits * 10 + quint64(*q++ - '0');
            n.fraction = int(q - f);
            if (n.fraction == 0 || whole + n.fraction > 19) return false;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) return false;
        n.end = q;
        return true;
    }
    bool readRealElsewhere(double& out);
    bool readIntegerElsewhere(qint64 min, qint64 max, qint64& out);

    bool enter(Token kind) {
        if (peek() != kind || depth_ + 1 > Json::kMaxDepth) return false;
        ++p_;  // the opening bracket
        ++depth_;
        skipSpace();
        return true;
    }
    // The container entered closes at once.
    bool closeEmpty(char close) {
        if (p_ == end_ || *p_ != close) return false;
        ++p_;
        --depth_;
        return true;
    }
    // After a member or an item.
    bool step(char close, bool& closed) {
        closed = false;
        skipSpace();
        if (p_ == end_) return false;
        if (*p_ == ',') {
            ++p_;
            skipSpace();
            return true;
        }
        if (*p_ != close) return false;
        ++p_;
        closed = true;
        --depth_;
        return false;
    }

    const char* p_;
    const char* end_;
    const char* begin_;
    void* parser_;  // for what is read elsewhere; its cursor is set from p_ before and read back after
    bool own_;
    int depth_ = 0;
    ReadMemo* memo_;
};

}  // namespace kelo::json
