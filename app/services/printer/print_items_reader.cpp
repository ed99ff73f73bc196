#include "services/printer/print_items_reader.h"

#include "utils/json/json.h"
#include "utils/json/model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
constexpr std::array kItemKeys{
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
constexpr size_t kKeyCount = kItemKeys.size();
static_assert(kKeyCount <= 32, "the keys seen are bits of a word");
// The run of keys in order starts at `open`, so an item closed inside it has
// the one key it needs.
static_assert(kItemKeys[0].kind == ItemKeyKind::Flag && kItemKeys[0].flag == &Item::open);
// The keys' words below are the units as a little-endian load reads them.
static_assert(std::endian::native == std::endian::little);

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

// A few units known beforehand (a key with its quotes and colon as a compact
// body writes it, with or without the comma before it; a literal), in words
// of four units masked where they end: the text that comes is compared in
// one go, with no loop whose length changes from key to key.
struct Units {
    std::array<quint64, 5> word{};
    std::array<quint64, 5> mask{};
    int units = 0;
    int words = 0;  // the words the units take, each read whole
};

constexpr Units unitsOf(std::u16string_view before, std::u16string_view text, std::u16string_view after) {
    Units u;
    const size_t units = before.size() + text.size() + after.size();
    // More units than the words hold index past them: no constant, so the
    // build stops.
    u.units = int(units);
    u.words = int((units + 3) / 4);
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = i < before.size()                 ? before[i]
                           : i < before.size() + text.size() ? text[i - before.size()]
                                                             : after[i - before.size() - text.size()];
        u.word[i / 4] |= quint64(c) << (16 * (i % 4));
        u.mask[i / 4] |= quint64(0xFFFF) << (16 * (i % 4));
    }
    return u;
}

// Whether the `n` units at `p` are `u`'s, one by one: where too few units are
// left to read its words whole.
[[gnu::noinline]] bool sameAs(const char16_t* p, qsizetype n, const Units& u) {
    if (n < u.units) return false;
    for (int i = 0; i < u.units; ++i)
        if (p[i] != char16_t(u.word[size_t(i / 4)] >> (16 * (i % 4)))) return false;
    return true;
}

template <size_t... I>
constexpr std::array<Units, kKeyCount> keyUnitsOf(std::u16string_view before, std::index_sequence<I...>) {
    return {unitsOf(before, kItemKeys[I].quoted, u":")...};
}

// Each key as it starts an object, and as it follows a member.
constexpr std::array<Units, kKeyCount> kKeys = keyUnitsOf(u"", std::make_index_sequence<kKeyCount>{});
constexpr std::array<Units, kKeyCount> kNextKeys = keyUnitsOf(u",", std::make_index_sequence<kKeyCount>{});
// A key the order does not foretell is tried in four words.
static_assert(std::ranges::all_of(kKeys, [](const Units& k) { return k.words <= 4; }));

constexpr Units kNull = unitsOf(u"", u"null", u"");
constexpr Units kTrue = unitsOf(u"", u"true", u"");
constexpr Units kFalse = unitsOf(u"", u"false", u"");

bool sameKey(QStringView key, std::u16string_view known) {
    return key.size() == qsizetype(known.size()) && sameUnits(key.utf16(), known.data(), known.size());
}

// The field of a key; -1 for a key the item does not have.
int fieldOf(QStringView key) {
    for (size_t i = 0; i < kKeyCount; ++i)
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
    if (!written || !written->isObject() || written->toObject().size() != kKeyCount) return false;
    for (size_t i = 0; i < kKeyCount; ++i)
        if (QStringView(written->toObject()[i].first) != QStringView(kItemKeys[i].key)) return false;
    return true;
}

const Item kBlankItem;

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
            // Copied from a blank one: an item made in place is zeroed whole
            // first, which cost more than its read's keys.
            if (!readItem(out.emplaceBack(kBlankItem))) return false;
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
    // Whether the units of `u` come next, compared `Words` words at a time;
    // if so they are taken.
    template <int Words>
    [[gnu::always_inline]] bool comes(const Units& u) {
        static_assert(Words >= 1 && Words <= 5);
        if (end_ - p_ < 4 * Words) [[unlikely]] {
            if (!sameAs(p_, end_ - p_, u)) return false;
        } else {
            quint64 differ = (load4(p_) ^ u.word[0]) & u.mask[0];
            if constexpr (Words > 1) differ |= (load4(p_ + 4) ^ u.word[1]) & u.mask[1];
            if constexpr (Words > 2) differ |= (load4(p_ + 8) ^ u.word[2]) & u.mask[2];
            if constexpr (Words > 3) differ |= (load4(p_ + 12) ^ u.word[3]) & u.mask[3];
            if constexpr (Words > 4) differ |= (load4(p_ + 16) ^ u.word[4]) & u.mask[4];
            if (differ != 0) return false;
        }
        p_ += u.units;
        return true;
    }
    [[gnu::always_inline]] bool null() { return comes<kNull.words>(kNull); }
    [[gnu::always_inline]] bool boolean(bool& out) {
        if (comes<kTrue.words>(kTrue))
            out = true;
        else if (comes<kFalse.words>(kFalse))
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
        for (;;) {
            plainUnits();
            if (end_ - p_ >= 2 && p_[0] >= 0xD800 && p_[0] <= 0xDBFF && p_[1] >= 0xDC00 && p_[1] <= 0xDFFF) {
                p_ += 2;
                continue;
            }
            return;
        }
    }
    // Up to the first unit that is a quote, a backslash, a control
    // character or any surrogate.
    [[gnu::always_inline]] void plainUnits() {
#if defined(__SSE2__)
        // Eight units a step: a unit stops the run when it equals a quote or
        // a backslash, or its top eleven bits are a surrogate's or its top
        // eleven bits are zero (below 0x20).
        const __m128i quote = _mm_set1_epi16(u'"'), backslash = _mm_set1_epi16(u'\\');
        const __m128i top = _mm_set1_epi16(short(0xF800)), surrogate = _mm_set1_epi16(short(0xD800));
        const __m128i high = _mm_set1_epi16(short(0xFFE0)), zero = _mm_setzero_si128();
        while (end_ - p_ >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(v, top), surrogate), _mm_cmpeq_epi16(_mm_and_si128(v, high), zero)));
            const int marks = _mm_movemask_epi8(stops);
            if (marks != 0) {
                p_ += std::countr_zero(unsigned(marks)) / 2;
                return;
            }
            p_ += 8;
        }
#else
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
#endif
        while (p_ < end_ && *p_ >= 0x20 && *p_ != u'"' && *p_ != u'\\' && (*p_ < 0xD800 || *p_ > 0xDFFF)) ++p_;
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
    [[gnu::always_inline]] NumberForm number(qint64& i, double& d) {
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
    [[gnu::always_inline]] bool integer(qint64& out) {
        double d = 0;
        switch (number(out, d)) {
        case NumberForm::Integer: return true;
        case NumberForm::Real: return integerOf(d, out);
        case NumberForm::Bad: break;
        }
        return false;
    }
    [[gnu::always_inline]] bool real(double& out) {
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
        case u't': return comes<kTrue.words>(kTrue);
        case u'f': return comes<kFalse.words>(kFalse);
        case u'n': return null();
        default: {
            double d = 0;
            return real(d);
        }
        }
    }

    // The value of key `F`, as its field takes it. The item is blank and a
    // key is read once, so a null leaves the field as it is: empty, or the
    // initial value the declared reader keeps.
    template <size_t F>
    [[gnu::always_inline]] bool memberOf(Item& item) {
        constexpr ItemKey f = kItemKeys[F];
        if constexpr (f.kind == ItemKeyKind::Flag) {
            return boolean(item.*f.flag);  // null too is refused: required, the tree read names the fault
        } else if constexpr (f.kind == ItemKeyKind::Text) {
            if (p_ < end_ && *p_ == u'"') return text(&(item.*f.text));
            return null();
        } else if constexpr (f.kind == ItemKeyKind::Int) {
            return null() || integer(item.*f.integer);
        } else if constexpr (f.kind == ItemKeyKind::OptInt) {
            qint64 i = 0;
            if (null()) return true;
            if (!integer(i)) return false;
            item.*f.optInt = i;
            return true;
        } else if constexpr (f.kind == ItemKeyKind::OptBool) {
            bool b = false;
            if (null()) return true;
            if (!boolean(b)) return false;
            item.*f.optBool = b;
            return true;
        } else {
            static_assert(f.kind == ItemKeyKind::OptReal);
            double d = 0;
            if (null()) return true;
            if (!real(d)) return false;
            item.*f.optReal = d;
            return true;
        }
    }

    using MemberReader = bool (ItemsTextReader::*)(Item&);
    template <size_t... F>
    static constexpr std::array<MemberReader, kKeyCount> memberReadersOf(std::index_sequence<F...>) {
        return {&ItemsTextReader::memberOf<F>...};
    }

    // Where the members in the writer's order stop.
    static constexpr int kFailed = -1;
    static constexpr int kClosed = -2;

    // The members from key `F` on while they come in the writer's order,
    // compactly written: each key's test, field and kind known here, with no
    // look-up or dispatch between them. At key `F`'s comma (the first key:
    // at its quote); kClosed when the item ends within them, kFailed where it
    // does not read, else the key where the order stops, at its quote.
    template <size_t F>
    [[gnu::always_inline]] int membersInOrder(Item& item) {
        if constexpr (F == kKeyCount) {
            space();
            if (take(u'}')) return kClosed;
            if (!take(u',')) return kFailed;
            space();
            return int(F);
        } else {
            if constexpr (F == 0) {
                if (!comes<kKeys[F].words>(kKeys[F])) return int(F);
            } else if (!comes<kNextKeys[F].words>(kNextKeys[F])) {
                // White space, another key, or the item's end.
                space();
                if (take(u'}')) return kClosed;
                if (!take(u',')) return kFailed;
                space();
                if (!comes<kKeys[F].words>(kKeys[F])) return int(F);
            }
            space();
            if (!memberOf<F>(item)) return kFailed;
            return membersInOrder<F + 1>(item);
        }
    }

    bool readItem(Item& item) {
        if (!take(u'{')) return false;
        space();
        if (p_ < end_ && *p_ == u'}') return false;  // no `open`
        const int stop = membersInOrder<0>(item);
        if (stop == kClosed) return true;
        if (stop == kFailed) return false;
        return membersInAnyOrder(item, (quint32(1) << stop) - 1, size_t(stop));
    }

    // The members from a key on, in any order; `seen` the keys read before.
    [[gnu::noinline]] bool membersInAnyOrder(Item& item, quint32 seen, size_t hint) {
        for (;;) {
            int f;
            // Members mostly come in the writer's order, compactly: the next
            // field's key is tried as it is written, quotes and colon
            // included.
            if (hint < kKeyCount && comes<4>(kKeys[hint])) {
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
                static constexpr std::array<MemberReader, kKeyCount> readers =
                    memberReadersOf(std::make_index_sequence<kKeyCount>{});
                if (!(this->*readers[size_t(f)])(item)) return false;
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
