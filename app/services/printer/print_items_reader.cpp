#include "services/printer/print_items_reader.h"

#include "utils/json/json.h"
#include "utils/json/model.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kelo::print_data {

namespace {

using Item = PrintInfoItemFromMqtt;

// How a key is read, as the item's declared reader takes it: `open` is
// required and never null; `value`, `invertPrint` and `lineSpace` keep their
// initial value when null; the others are empty when null. Integers take any
// number, cut toward zero; reals any number; texts and booleans only their
// own kind.
enum class ItemKeyKind : quint8 { Flag, Text, Int, OptInt, OptBool, OptReal };

struct ItemKey {
    std::u16string_view key;
    std::u16string_view quoted;  // the key between its quotes, as it is written
    ItemKeyKind kind;
    bool Item::*flag = nullptr;
    QString Item::*text = nullptr;
    qint64 Item::*integer = nullptr;
    std::optional<qint64> Item::*optInt = nullptr;
    std::optional<bool> Item::*optBool = nullptr;
    std::optional<double> Item::*optReal = nullptr;
};

// In the order the writer puts them, which is the order they mostly come in.
const std::array kItemKeys{
    ItemKey{.key = u"open", .quoted = u"\"open\"", .kind = ItemKeyKind::Flag, .flag = &Item::open},
    ItemKey{.key = u"value", .quoted = u"\"value\"", .kind = ItemKeyKind::Text, .text = &Item::value},
    ItemKey{.key = u"fontSize", .quoted = u"\"fontSize\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::fontSize},
    ItemKey{.key = u"bold", .quoted = u"\"bold\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::bold},
    ItemKey{.key = u"center", .quoted = u"\"center\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::center},
    ItemKey{.key = u"advanceBr", .quoted = u"\"advanceBr\"", .kind = ItemKeyKind::OptBool, .optBool = &Item::advanceBr},
    ItemKey{.key = u"isQR", .quoted = u"\"isQR\"", .kind = ItemKeyKind::OptBool, .optBool = &Item::isQR},
    ItemKey{.key = u"isIMG", .quoted = u"\"isIMG\"", .kind = ItemKeyKind::OptBool, .optBool = &Item::isIMG},
    ItemKey{.key = u"isBar", .quoted = u"\"isBar\"", .kind = ItemKeyKind::OptBool, .optBool = &Item::isBar},
    ItemKey{.key = u"x", .quoted = u"\"x\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::x},
    ItemKey{.key = u"y", .quoted = u"\"y\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::y},
    ItemKey{.key = u"w", .quoted = u"\"w\"", .kind = ItemKeyKind::OptReal, .optReal = &Item::w},
    ItemKey{.key = u"h", .quoted = u"\"h\"", .kind = ItemKeyKind::OptReal, .optReal = &Item::h},
    ItemKey{.key = u"reservedWidth", .quoted = u"\"reservedWidth\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::reservedWidth},
    ItemKey{.key = u"lr", .quoted = u"\"lr\"", .kind = ItemKeyKind::OptBool, .optBool = &Item::lr},
    ItemKey{.key = u"hb", .quoted = u"\"hb\"", .kind = ItemKeyKind::OptInt, .optInt = &Item::hb},
    ItemKey{.key = u"invertPrint", .quoted = u"\"invertPrint\"", .kind = ItemKeyKind::Int, .integer = &Item::invertPrint},
    ItemKey{.key = u"lineSpace", .quoted = u"\"lineSpace\"", .kind = ItemKeyKind::Int, .integer = &Item::lineSpace},
};
static_assert(std::tuple_size_v<decltype(kItemKeys)> <= 32, "the keys seen are bits of a word");

// Four units at a time: the keys are short, and a call to memcmp cost more
// than the comparison.
inline quint64 load4(const char16_t* p) {
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

bool sameUnits(const char16_t* a, const char16_t* b, size_t n) {
    for (; n >= 4; n -= 4, a += 4, b += 4)
        if (load4(a) != load4(b)) return false;
    for (; n > 0; --n, ++a, ++b)
        if (*a != *b) return false;
    return true;
}

// A field's key with its quotes and colon as a compact body writes it, in
// four words of four units, masked where the key ends: the key that comes is
// compared in one go, with no loop whose length changes from key to key.
struct CompactKey {
    std::array<quint64, 4> word{};
    std::array<quint64, 4> mask{};  // all zero: too long to be tried so
    int units = 0;
};

std::array<CompactKey, kItemKeys.size()> makeCompactKeys() {
    std::array<CompactKey, kItemKeys.size()> all;
    for (size_t f = 0; f < kItemKeys.size(); ++f) {
        std::u16string written(kItemKeys[f].quoted);
        written += u':';
        if (written.size() > 16) continue;
        CompactKey& k = all[f];
        k.units = int(written.size());
        std::u16string ones(written.size(), u'\xFFFF');
        written.resize(16, u'\0');
        ones.resize(16, u'\0');
        for (size_t i = 0; i < 4; ++i) {
            k.word[i] = load4(written.data() + 4 * i);
            k.mask[i] = load4(ones.data() + 4 * i);
        }
    }
    return all;
}

const std::array<CompactKey, kItemKeys.size()> kCompactKeys = makeCompactKeys();

bool sameKey(QStringView key, std::u16string_view known) {
    return key.size() == qsizetype(known.size()) && sameUnits(key.utf16(), known.data(), known.size());
}

// The field of a key; -1 for a key the item does not have.
int fieldOf(QStringView key) {
    for (size_t i = 0; i < kItemKeys.size(); ++i)
        if (sameKey(key, kItemKeys[i].key)) return int(i);
    return -1;
}

// A real as an integer field takes it: cut toward zero, within 64 bits.
bool integerOf(double d, qint64& out) {
    const double t = std::trunc(d);
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) return false;
    out = qint64(t);
    return true;
}

// What a number was written as.
enum class NumberForm : quint8 { Bad, Integer, Real };

// Whether the table is the item's declaration: its keys, in its order. A
// field declared and not in the table would be left at its initial value
// here; the direct read then stands aside.
bool tableIsTheModels() {
    const Result<Json> written = Json::parse(json::toText(Item{}));
    if (!written || !written->isObject() || written->toObject().size() != kItemKeys.size()) return false;
    for (size_t i = 0; i < kItemKeys.size(); ++i)
        if (QStringView(written->toObject()[i].first) != QStringView(kItemKeys[i].key)) return false;
    return true;
}

class ItemsTextReader {
public:
    explicit ItemsTextReader(QStringView text) : p_(text.utf16()), end_(p_ + text.size()) {}

    bool items(QList<Item>& out) {
        if (p_ < end_ && *p_ == u'\uFEFF') ++p_;  // the byte order mark, skipped as the UTF-8 read skips it
        space();
        if (!take(u'[')) return false;
        space();
        if (take(u']')) return atEnd();
        for (;;) {
            if (!readItem(out.emplaceBack())) return false;
            space();
            if (take(u',')) {
                space();
                continue;
            }
            return take(u']') && atEnd();
        }
    }

private:
    // Bodies are mostly written compactly: the test for no white space is
    // inline, the loop over it is not.
    [[gnu::always_inline]] void space() {
        if (p_ < end_ && *p_ <= u' ') skipSpace();
    }
    [[gnu::noinline]] void skipSpace() {
        while (p_ < end_ && (*p_ == u' ' || *p_ == u'\n' || *p_ == u'\r' || *p_ == u'\t')) ++p_;
    }
    [[gnu::always_inline]] bool take(char16_t c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool atEnd() {
        space();
        return p_ == end_;
    }
    // The size is known where it is called, so the comparison is a word's.
    template <size_t N>
    [[gnu::always_inline]] bool word(const char16_t (&w)[N]) {
        constexpr qsizetype n = N - 1;
        if (end_ - p_ < n || std::memcmp(p_, w, n * sizeof(char16_t)) != 0) return false;
        p_ += n;
        return true;
    }
    // Whether the key and colon of `k` come next; if so they are taken.
    [[gnu::always_inline]] bool compactKeyIs(const CompactKey& k) {
        if (end_ - p_ < 16) return false;
        const quint64 differ = ((load4(p_) ^ k.word[0]) & k.mask[0]) | ((load4(p_ + 4) ^ k.word[1]) & k.mask[1]) |
                               ((load4(p_ + 8) ^ k.word[2]) & k.mask[2]) | ((load4(p_ + 12) ^ k.word[3]) & k.mask[3]);
        if (differ != 0 || k.units == 0) return false;
        p_ += k.units;
        return true;
    }
    [[gnu::always_inline]] bool boolean(bool& out) {
        if (word(u"true"))
            out = true;
        else if (word(u"false"))
            out = false;
        else
            return false;
        return true;
    }

    // Steps over the units of a text that need nothing done: up to its
    // quote, a backslash, a control character (the UTF-8 read refuses it) or
    // a lone surrogate (UTF-8 cannot carry it, so the tree would read
    // another character); a surrogate pair is kept.
    void plainRun() {
        // Four units a step while none of them stops the run: each term marks
        // the lowest unit that matches exactly (a borrow marks only units
        // above it), and none when no unit matches.
        constexpr quint64 kOnes = 0x0001000100010001ull;
        constexpr quint64 kHigh = 0x8000800080008000ull;
        while (end_ - p_ >= 4) {
            const quint64 w = load4(p_);
            const quint64 q = w ^ (kOnes * u'"');
            const quint64 b = w ^ (kOnes * u'\\');
            const quint64 s = (w & (kOnes * 0xF800)) ^ (kOnes * 0xD800);
            if ((((q - kOnes) & ~q) | ((b - kOnes) & ~b) | ((s - kOnes) & ~s) | ((w - kOnes * 0x20) & ~w)) & kHigh) break;
            p_ += 4;
        }
        while (p_ < end_) {
            const char16_t c = *p_;
            if (c >= 0x20 && c != u'"' && c != u'\\' && (c < 0xD800 || c > 0xDFFF)) {
                ++p_;
            } else if (c >= 0xD800 && c <= 0xDBFF && end_ - p_ >= 2 && p_[1] >= 0xDC00 && p_[1] <= 0xDFFF) {
                p_ += 2;
            } else {
                return;
            }
        }
    }

    // A text at its opening quote, into `out` unless it is null.
    bool text(QString* out) {
        const char16_t* start = ++p_;
        plainRun();
        if (p_ == end_) return false;
        if (*p_ == u'"') {
            if (out) *out = QString(reinterpret_cast<const QChar*>(start), p_ - start);
            ++p_;
            return true;
        }
        if (*p_ != u'\\') return false;
        // Escapes: decoded as the tree read decodes them.
        QString decoded;
        decoded.reserve(end_ - start < 256 ? end_ - start : 256);
        decoded.append(QStringView(start, p_ - start));
        while (p_ < end_ && *p_ == u'\\') {
            if (end_ - p_ < 2) return false;
            const char16_t e = p_[1];
            p_ += 2;
            switch (e) {
            case u'"': decoded.append(u'"'); break;
            case u'\\': decoded.append(u'\\'); break;
            case u'/': decoded.append(u'/'); break;
            case u'b': decoded.append(u'\b'); break;
            case u'f': decoded.append(u'\f'); break;
            case u'n': decoded.append(u'\n'); break;
            case u'r': decoded.append(u'\r'); break;
            case u't': decoded.append(u'\t'); break;
            case u'u': {
                if (end_ - p_ < 4) return false;
                char16_t v = 0;
                for (int i = 0; i < 4; ++i) {
                    const char16_t h = p_[i];
                    const int d = h >= u'0' && h <= u'9'   ? h - u'0'
                                  : h >= u'a' && h <= u'f' ? h - u'a' + 10
                                  : h >= u'A' && h <= u'F' ? h - u'A' + 10
                                                           : -1;
                    if (d < 0) return false;
                    v = char16_t(v * 16 + d);
                }
                // A surrogate, paired or not, is left to the tree read.
                if (v >= 0xD800 && v <= 0xDFFF) return false;
                p_ += 4;
                decoded.append(QChar(v));
                break;
            }
            default: return false;
            }
            const char16_t* run = p_;
            plainRun();
            decoded.append(QStringView(run, p_ - run));
        }
        if (!take(u'"')) return false;
        if (out) *out = std::move(decoded);
        return true;
    }

    // A number as the tree read makes it: an integer (`i`) when it is
    // written as one, else a real (`d`, the same conversion). An integer of
    // 19 digits or more, which the tree may make a real, "-0", and a real
    // out of range are not read here.
    NumberForm number(qint64& i, double& d) {
        const char16_t* start = p_;
        const bool negative = take(u'-');
        const char16_t* intStart = p_;
        quint64 v = 0;
        while (p_ < end_ && char16_t(*p_ - u'0') <= 9) v = v * 10 + quint64(*p_++ - u'0');
        const qsizetype intDigits = p_ - intStart;
        if (intDigits == 0 || (intDigits > 1 && *intStart == u'0')) return NumberForm::Bad;  // none, or a leading zero ("01")
        if (p_ == end_ || (*p_ != u'.' && *p_ != u'e' && *p_ != u'E')) {
            if (intDigits > 18 || (negative && v == 0)) return NumberForm::Bad;
            i = negative ? -qint64(v) : qint64(v);
            return NumberForm::Integer;
        }
        return fraction(start, d);
    }
    // The rest of a number with a fraction or an exponent, from its start.
    [[gnu::noinline]] NumberForm fraction(const char16_t* start, double& d) {
        const auto digits = [this] {
            const char16_t* from = p_;
            while (p_ < end_ && char16_t(*p_ - u'0') <= 9) ++p_;
            return p_ > from;
        };
        if (take(u'.') && !digits()) return NumberForm::Bad;
        if (p_ < end_ && (*p_ == u'e' || *p_ == u'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == u'+' || *p_ == u'-')) ++p_;
            if (!digits()) return NumberForm::Bad;
        }
        char ascii[64];
        const qsizetype n = p_ - start;
        if (n > qsizetype(sizeof ascii)) return NumberForm::Bad;
        for (qsizetype k = 0; k < n; ++k) ascii[k] = char(start[k]);
        const auto [end, ec] = std::from_chars(ascii, ascii + n, d);
        if (ec != std::errc() || end != ascii + n) return NumberForm::Bad;
        return NumberForm::Real;
    }
    // A number as an integer field takes it.
    bool integer(qint64& out) {
        double d = 0;
        switch (number(out, d)) {
        case NumberForm::Integer: return true;
        case NumberForm::Real: return integerOf(d, out);
        case NumberForm::Bad: break;
        }
        return false;
    }
    bool real(double& out) {
        qint64 i = 0;
        switch (number(i, out)) {
        case NumberForm::Integer: out = double(i); return true;
        case NumberForm::Real: return true;
        case NumberForm::Bad: break;
        }
        return false;
    }

    // The value of a key the item does not have: left out, but it must read.
    bool skipScalar() {
        if (p_ == end_) return false;
        switch (*p_) {
        case u'"': return text(nullptr);
        case u't': return word(u"true");
        case u'f': return word(u"false");
        case u'n': return word(u"null");
        default: {
            double d = 0;
            return real(d);
        }
        }
    }

    [[gnu::always_inline]] bool member(const ItemKey& f, Item& item) {
        if (word(u"null")) {
            switch (f.kind) {
            case ItemKeyKind::Flag: return false;  // required: the tree read names the fault
            case ItemKeyKind::Text:
            case ItemKeyKind::Int: return true;  // keeps its initial value
            case ItemKeyKind::OptInt: (item.*f.optInt).reset(); return true;
            case ItemKeyKind::OptBool: (item.*f.optBool).reset(); return true;
            case ItemKeyKind::OptReal: (item.*f.optReal).reset(); return true;
            }
            return false;
        }
        qint64 i = 0;
        double d = 0;
        bool b = false;
        switch (f.kind) {
        case ItemKeyKind::Flag: return boolean(item.*f.flag);
        case ItemKeyKind::Text: return p_ < end_ && *p_ == u'"' && text(&(item.*f.text));
        case ItemKeyKind::Int: return integer(item.*f.integer);
        case ItemKeyKind::OptInt:
            if (!integer(i)) return false;
            item.*f.optInt = i;
            return true;
        case ItemKeyKind::OptBool:
            if (!boolean(b)) return false;
            item.*f.optBool = b;
            return true;
        case ItemKeyKind::OptReal:
            if (!real(d)) return false;
            item.*f.optReal = d;
            return true;
        }
        return false;
    }

    bool readItem(Item& item) {
        if (!take(u'{')) return false;
        space();
        quint32 seen = 0;
        size_t hint = 0;
        if (p_ < end_ && *p_ == u'}') return false;  // no `open`
        for (;;) {
            int f;
            // Members mostly come in the writer's order, compactly: the next
            // field's key is tried as it is written, quotes and colon
            // included.
            if (hint < kItemKeys.size() && compactKeyIs(kCompactKeys[hint])) {
                f = int(hint);
                space();
            } else {
                if (p_ == end_ || *p_ != u'"') return false;
                const char16_t* keyStart = ++p_;
                plainRun();
                // A key written with escapes may spell a known one: the tree
                // read decodes it.
                if (!take(u'"')) return false;
                f = fieldOf(QStringView(keyStart, p_ - 1 - keyStart));
                space();
                if (!take(u':')) return false;
                space();
            }
            if (f < 0) {
                if (!skipScalar()) return false;
            } else {
                // A repeated key: the tree keeps its last value.
                if (seen & (1u << f)) return false;
                seen |= 1u << f;
                if (!member(kItemKeys[size_t(f)], item)) return false;
                hint = size_t(f) + 1;
            }
            space();
            if (take(u',')) {
                space();
                continue;
            }
            if (!take(u'}')) return false;
            return (seen & 1u) != 0;  // `open` is required
        }
    }

    const char16_t* p_;
    const char16_t* end_;
};

}  // namespace

bool readItemsDirectly(QStringView body, QList<PrintInfoItemFromMqtt>& items) {
    static const bool usable = tableIsTheModels();
    if (!usable) return false;
    // An item takes a hundred characters or more: about the items there are,
    // so the list is not moved as it grows.
    items.reserve(items.size() + body.size() / 96 + 1);
    return ItemsTextReader(body).items(items);
}

}  // namespace kelo::print_data
