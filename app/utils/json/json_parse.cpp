// A strict RFC 8259 parser that builds kelo::Json in one pass: values are
// collected on shared stacks and moved into exactly sized arrays and objects,
// repeated object keys share one QString through a small cache, and ASCII
// texts take a fast path.
#include "utils/json/json.h"
#include "utils/json/json_items.h"
#include "utils/json/text_reader.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <thread>
#include <memory>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kelo {

namespace {

// Bytes that end the ASCII fast path of a text: the quote, the backslash,
// control characters and every non-ASCII byte.
struct StopTable {
    bool stop[256] = {};
    constexpr StopTable() {
        for (int c = 0; c < 0x20; ++c) stop[c] = true;
        for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
        stop[int('"')] = true;
        stop[int('\\')] = true;
    }
};
constexpr StopTable kStop;

// A key's hash for the repeated-key check must be the same however the key
// was written: a key whose text is all ASCII is hashed from those bytes
// (escaped or not), any other over its UTF-16 code units (FNV-1a).
quint32 byteHash(const char* p, qsizetype n);

quint32 unitHash(const QString& s) {
    const qsizetype n = s.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
    if (std::all_of(u, u + n, [](char16_t c) { return c < 0x80; })) {
        QVarLengthArray<char, 64> bytes(n);
        for (qsizetype i = 0; i < n; ++i) bytes[i] = char(u[i]);
        return byteHash(bytes.constData(), n);
    }
    quint32 h = 2166136261u;
    for (const QChar c : s) h = (h ^ c.unicode()) * 16777619u;
    return h;
}

inline quint64 load64(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}
inline quint32 load32(const char* p) {
    quint32 w;
    std::memcpy(&w, p, 4);
    return w;
}

// Keys and short values are hashed for every member of every record: a word
// at a time (the last word overlapping the one before it) rather than a
// multiply per byte.
quint32 byteHash(const char* p, qsizetype n) {
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    quint64 h = quint64(n) * kMul;
    if (n >= 8) {
        const char* last = p + n - 8;
        for (; p < last; p += 8) h = (h ^ load64(p)) * kMul, h ^= h >> 29;
        h = (h ^ load64(last)) * kMul;
    } else if (n >= 4) {
        h = (h ^ (quint64(load32(p)) | quint64(load32(p + n - 4)) << 32)) * kMul;
    } else if (n > 0) {
        h = (h ^ (quint64(quint8(p[0])) | quint64(quint8(p[n / 2])) << 8 | quint64(quint8(p[n - 1])) << 16)) * kMul;
    }
    h ^= h >> 32;
    return quint32(h);
}

// a[0, n) == b[0, n) for a short text (a key, a cached value), by words.
inline bool sameShortBytes(const char* a, const char* b, qsizetype n) {
    if (n >= 8) {
        const qsizetype lastAt = n - 8;
        for (qsizetype i = 0; i < lastAt; i += 8)
            if (load64(a + i) != load64(b + i)) return false;
        return load64(a + lastAt) == load64(b + lastAt);
    }
    if (n >= 4) return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Where the plain ASCII run of a text ends: the first quote, backslash,
// control character or non-ASCII byte from p on, eight bytes a step while
// eight are left (then end, or a byte the caller looks at one by one).
inline const char* plainRunEnd(const char* p, const char* end) {
    constexpr quint64 kOnes = 0x0101010101010101ull;
    constexpr quint64 kHigh = 0x8080808080808080ull;
    while (end - p >= 8) {
        const quint64 w = load64(p);
        const quint64 q = w ^ (kOnes * '"');
        const quint64 b = w ^ (kOnes * '\\');
        // Each term marks its lowest matching byte exactly (a borrow can only
        // mark bytes above it), so the lowest mark of all is the first stop.
        const quint64 stops = (w | ((q - kOnes) & ~q) | ((b - kOnes) & ~b) | ((w - kOnes * 0x20) & ~w)) & kHigh;
        if (stops) return p + (std::countr_zero(stops) >> 3);
        p += 8;
    }
    return p;
}
// Keys repeat across the records of a list, and so do short values (units,
// states, spec names): a text whose raw bytes were seen before is shared
// instead of decoded and allocated again.
template <int Slots, int MaxLen>
class TextCache {
public:
    static constexpr qsizetype kMaxLen = MaxLen;

    const QString* lookup(const char* p, qsizetype n, quint32 hash) const {
        const Slot& s = slots_[hash & (Slots - 1)];
        if (s.hash != hash || s.len != n || !sameShortBytes(s.raw, p, n) || s.text.isNull()) return nullptr;
        return &s.text;
    }
    void store(const char* p, qsizetype n, quint32 hash, const QString& text) {
        Slot& s = slots_[hash & (Slots - 1)];
        s.hash = hash;
        s.len = quint8(n);
        std::memcpy(s.raw, p, size_t(n));
        s.text = text;
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint8 len = 0;
        char raw[MaxLen];
        QString text;
    };
    Slot slots_[Slots];
};

// The keys of one large object, for the repeated-key check: open addressing
// over member positions, hashed with Qt's seeded string hash so that a
// hostile body cannot line its keys up on one slot.
class ObjectKeyIndex {
public:
    bool active() const { return !slots_.empty(); }
    // Indexes members [base, end).
    void build(const std::vector<Json::Member>& members, size_t base) {
        grow(members, base, 64);
    }
    // The position of key among members [base, ...), or -1.
    std::ptrdiff_t find(const std::vector<Json::Member>& members, size_t base, const QString& key, size_t h) const {
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const quint32 slot = slots_[i];
            if (slot == 0) return -1;
            if (hashes_[i] == h && members[base + slot - 1].first == key) return std::ptrdiff_t(base + slot - 1);
        }
    }
    // Records the member just added at the end.
    void add(const std::vector<Json::Member>& members, size_t base, size_t h) {
        const size_t count = members.size() - base;
        memberHashes_.push_back(h);
        if (count * 2 > slots_.size()) {
            grow(count, slots_.size() * 2);
            return;
        }
        place(quint32(count), h);
    }
    static size_t hashOf(const QString& key) { return qHash(key, QHashSeed::globalSeed()); }

private:
    void grow(const std::vector<Json::Member>& members, size_t base, size_t size) {
        const size_t count = members.size() - base;
        memberHashes_.reserve(count * 2);
        for (size_t i = 0; i < count; ++i) memberHashes_.push_back(hashOf(members[base + i].first));
        grow(count, size);
    }
    // Each key is hashed once: a larger table places the members again by
    // the hashes they were recorded with.
    void grow(size_t count, size_t size) {
        while (size < count * 2) size *= 2;
        slots_.assign(size, 0);
        hashes_.assign(size, 0);
        mask_ = size - 1;
        for (size_t i = 0; i < count; ++i) place(quint32(i + 1), memberHashes_[i]);
    }
    void place(quint32 slot, size_t h) {
        size_t i = h & mask_;
        while (slots_[i] != 0) i = (i + 1) & mask_;
        slots_[i] = slot;
        hashes_[i] = h;
    }

    std::vector<quint32> slots_;  // member position from base + 1; 0 for empty
    std::vector<size_t> hashes_;
    std::vector<size_t> memberHashes_;  // by member position from base
    size_t mask_ = 0;
};

using KeyCache = TextCache<256, 32>;
using ValueCache = TextCache<256, 16>;

}  // namespace

// What a parse sets up and a later one may reuse: the stacks the values are
// collected on and the text caches.
struct JsonParseState::State {
    std::vector<Json> values;
    std::vector<Json::Member> members;
    std::vector<char16_t> scratch;
    std::unique_ptr<KeyCache> keys;
    std::unique_ptr<ValueCache> texts;
};

JsonParseState::JsonParseState() : state_(std::make_unique<State>()) {}
JsonParseState::~JsonParseState() = default;

namespace {

class Parser {
    // Objects with more members than this index their keys.
    static constexpr size_t kIndexFrom = 32;
    friend class kelo::json::TextReader;
    friend struct kelo::json::TextReaderAccess;

public:
    // Without a kept state the parser sets up its own for the one text.
    Parser(const char* begin, const char* end, JsonParseState::State* kept = nullptr)
        : begin_(begin), p_(begin), end_(end), s_(kept ? *kept : own_) {
        // The text caches cost more to set up than a small document saves;
        // a kept state has them for the many texts it serves.
        if (!s_.keys && (kept || end - begin >= kCacheFrom)) {
            s_.keys = std::make_unique<KeyCache>();
            s_.texts = std::make_unique<ValueCache>();
        }
        // A failed parse leaves its partial values on the stacks.
        s_.values.clear();
        s_.members.clear();
    }

    // Items separated by commas up to the end: the items of an array at
    // `depth` without its brackets.
    Result<Json::Array> runItems(int depth) {
        Json::Array items;
        skipSpace();
        for (;;) {
            Json v;
            if (!parseValue(v, depth)) return error_;
            items.push_back(std::move(v));
            skipSpace();
            if (p_ == end_) return items;
            if (*p_ != ',') return fail("expected ',' or ']'");
            ++p_;
            skipSpace();
        }
    }

    // The same items, each handed over as soon as it is read, from `index` on.
    // An item is read straight from its text by `items.read` where it can
    // be; where not, it is parsed again from its start and handed to
    // `items.take`, whose read then gives the value or the error.
    bool runEach(int depth, qsizetype index, const JsonItems& items) {
        skipSpace();
        for (;;) {
            itemStart_ = p_;
            if (!items.read || !readItem(depth, index, items.read)) {
                // What a failed read left on the stacks is no item's.
                values_.clear();
                members_.clear();
                Json v;
                if (!parseValue(v, depth)) return false;
                items.take(index, std::move(v));
            }
            // The text before this item is read for good (this one the next
            // item's read may look back at).
            if (released_) handBackBefore(itemStart_);
            ++index;
            skipSpace();
            if (p_ == end_) return true;
            if (*p_ != ',') {
                fail("expected ',' or ']'");
                return false;
            }
            ++p_;
            skipSpace();
        }
    }

    // runEach hands the pages of its text back to the system as its items
    // are read, from `from` on.
    void handBackFrom(const char* from) { released_ = from; }
    // Where the item runEach read last (or failed at) starts.
    const char* itemStart() const { return itemStart_; }
    // Offsets in errors count from `origin` bytes before the text's start.
    void countFrom(qsizetype origin) { origin_ = origin; }

    // run() hands the items of the array at `items.path` over as it meets
    // them, in order, each read straight from its text where it can be
    // (runEach's way), and leaves that array empty; the text before each
    // item is handed back. This reads a large answer in one pass, where
    // finding the array first walked its whole text once more (a tenth of
    // a 50,000-goods menu's read on one core). Since the text is gone once
    // its items are read, a document that repeats a key of the path after
    // the array (whose later value parse() would keep instead) fails: the
    // items taken could not be taken back.
    void handOver(const JsonItems& items) {
        onPath_ = &items;
        released_ = items.handBackText ? begin_ : nullptr;
    }

    Result<Json> run() {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        skipSpace();
        if (p_ == end_) return fail("empty document");
        Json root;
        pathLevel_ = onPath_ ? 0 : -1;
        if (!parseValue(root, 0)) return error_;
        skipSpace();
        if (p_ != end_) return fail("unexpected data after the value");
        return root;
    }

private:
    // Defined with TextReader below; p_ is back at the item's start when it fails.
    bool readItem(int depth, qsizetype index, const std::function<bool(qsizetype, json::TextReader&)>& read);

    Error fail(const char* what) { return fail(what, p_); }
    Error fail(const char* what, const char* at) {
        error_ = Error::parse(
            QStringLiteral("JSON parse error at byte %1: %2").arg(at - begin_ + origin_).arg(QLatin1StringView(what)));
        return error_;
    }

    // Hands back the whole pages of the text from released_ up to `to`, a
    // megabyte or more at a time: the text is read once and nobody reads
    // that part of it again.
    void handBackBefore(const char* to) {
#if defined(Q_OS_LINUX)
        static const quintptr kPage = quintptr(::sysconf(_SC_PAGESIZE));  // 4 KiB, or 16 or 64 on some ARM kernels
        constexpr qsizetype kAtLeast = 1024 * 1024;
        if (to - released_ < kAtLeast) return;
        const quintptr from = (quintptr(released_) + kPage - 1) & ~(kPage - 1);
        const quintptr upTo = quintptr(to) & ~(kPage - 1);
        if (upTo > from) ::madvise(reinterpret_cast<void*>(from), size_t(upTo - from), MADV_DONTNEED);
        released_ = to;
#else
        Q_UNUSED(to);
#endif
    }

    void skipSpace() {
        while (p_ < end_) {
            const char c = *p_;
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++p_;
        }
    }

    // Builds a value in the place of a fresh null, which needs no teardown.
    template <typename V>
    static void put(Json& out, V&& v) {
        new (&out) Json(std::forward<V>(v));
    }

    // out is a fresh null.
    bool parseValue(Json& out, int depth) {
        if (p_ == end_) {
            fail("unexpected end of input");
            return false;
        }
        switch (*p_) {
        case '{': return parseObject(out, depth + 1);
        case '[': return parseArray(out, depth + 1);
        case '"': {
            ++p_;
            QString s;
            if (!parseString(s, s_.texts.get())) return false;
            put(out, std::move(s));
            return true;
        }
        case 't': return literal("true", out, Json(true));
        case 'f': return literal("false", out, Json(false));
        case 'n': return literal("null", out, Json());
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parseNumber(out);
            fail("unexpected character");
            return false;
        }
    }

    bool literal(const char* word, Json& out, Json value) {
        const size_t n = std::strlen(word);
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) {
            fail("invalid literal");
            return false;
        }
        p_ += n;
        put(out, std::move(value));
        return true;
    }

    bool enter(int depth) {
        if (depth > Json::kMaxDepth) {
            fail("nesting too deep");
            return false;
        }
        ++p_;  // the opening bracket
        skipSpace();
        return true;
    }

    // After an item: a comma (another item follows), the closing bracket, or
    // an error.
    enum class Step { More, Done, Failed };
    Step next(char close, const char* unterminated, const char* expected) {
        skipSpace();
        if (p_ == end_) {
            fail(unterminated);
            return Step::Failed;
        }
        if (*p_ == ',') {
            ++p_;
            skipSpace();
            return Step::More;
        }
        if (*p_ != close) {
            fail(expected);
            return Step::Failed;
        }
        ++p_;
        return Step::Done;
    }

    bool parseArray(Json& out, int depth) {
        const int level = std::exchange(pathLevel_, -1);
        if (onPath_ && level == int(onPath_->path.size())) return handOverArray(out, depth);
        if (!enter(depth)) return false;
        const size_t base = values_.size();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            put(out, Json::Array{});
            return true;
        }
        for (;;) {
            Json v;
            if (!parseValue(v, depth)) return false;
            values_.push_back(std::move(v));
            const Step step = next(']', "unterminated array", "expected ',' or ']'");
            if (step == Step::Failed) return false;
            if (step == Step::Done) break;
        }
        Json::Array a(std::make_move_iterator(values_.begin() + std::ptrdiff_t(base)), std::make_move_iterator(values_.end()));
        values_.resize(base);
        put(out, std::move(a));
        return true;
    }

    // The array at the handed-over path: its items go to onPath_'s handlers,
    // one after the other, and it is left empty.
    bool handOverArray(Json& out, int depth) {
        if (!enter(depth)) return false;
        handedOver_ = true;
        const JsonItems& items = *onPath_;
        items.beginInOrder(-1);
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            put(out, Json::Array{});
            return true;
        }
        for (qsizetype index = 0;; ++index) {
            itemStart_ = p_;
            // The stacks hold the objects around the array, half read.
            const size_t values = values_.size(), members = members_.size();
            if (!items.read || !readItem(depth, index, items.read)) {
                values_.resize(values);
                members_.resize(members);
                Json v;
                if (!parseValue(v, depth)) return false;
                items.take(index, std::move(v));
            }
            if (released_) handBackBefore(itemStart_);
            const Step step = next(']', "unterminated array", "expected ',' or ']'");
            if (step == Step::Failed) return false;
            if (step == Step::Done) break;
        }
        put(out, Json::Array{});
        return true;
    }

    bool parseObject(Json& out, int depth) {
        const int level = std::exchange(pathLevel_, -1);
        if (!enter(depth)) return false;
        const size_t base = members_.size();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            put(out, Json::Object{});
            return true;
        }
        // Repeated keys are rare: a bloom of key hashes rules most of them
        // out, and a large object gets a hash index so a hostile body cannot
        // make the search quadratic.
        quint64 bloom = 0;
        ObjectKeyIndex index;
        for (;;) {
            if (p_ == end_ || *p_ != '"') {
                fail("expected a key");
                return false;
            }
            ++p_;
            QString key;
            quint32 hash = 0;
            if (!parseString(key, s_.keys.get(), &hash)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') {
                fail("expected ':'");
                return false;
            }
            ++p_;
            skipSpace();
            if (level >= 0 && level < int(onPath_->path.size()) &&
                QtPrivate::equalStrings(QStringView(key), QUtf8StringView(onPath_->path[size_t(level)]))) {
                if (handedOver_) {
                    fail("a key of the list's path repeated after the list");
                    return false;
                }
                pathLevel_ = level + 1;
            }
            Json v;
            const bool parsed = parseValue(v, depth);
            pathLevel_ = -1;
            if (!parsed) return false;
            const size_t count = members_.size() - base;
            const quint64 bit = quint64(1) << (hash & 63);
            Json* dup = nullptr;
            size_t indexHash = 0;
            if (count > kIndexFrom) {
                if (!index.active()) index.build(members_, base);
                indexHash = ObjectKeyIndex::hashOf(key);
                const std::ptrdiff_t at = index.find(members_, base, key, indexHash);
                if (at >= 0) dup = &members_[size_t(at)].second;
            } else if (bloom & bit) {
                for (size_t i = base; i < members_.size(); ++i)
                    if (members_[i].first == key) {
                        dup = &members_[i].second;
                        break;
                    }
            }
            bloom |= bit;
            if (dup) {
                *dup = std::move(v);
            } else {
                members_.emplace_back(std::move(key), std::move(v));
                if (index.active()) index.add(members_, base, indexHash);
            }
            const Step step = next('}', "unterminated object", "expected ',' or '}'");
            if (step == Step::Failed) return false;
            if (step == Step::Done) break;
        }
        Json::Object o(std::make_move_iterator(members_.begin() + std::ptrdiff_t(base)), std::make_move_iterator(members_.end()));
        members_.resize(base);
        put(out, std::move(o));
        return true;
    }

    // p_ is just after the opening quote. A key (keyHash given) gets a hash
    // of its text for the repeated-key check.
    // cache: none for a small document.
    template <typename Cache>
    bool parseString(QString& out, Cache* cache, quint32* keyHash = nullptr) {
        const char* start = p_;
        bool ascii = true;
        // The raw text up to the closing quote, unless an escape or a control
        // character comes first.
        p_ = plainRunEnd(p_, end_);
        while (p_ < end_) {
            const quint8 c = quint8(*p_);
            if (!kStop.stop[c]) {
                ++p_;
            } else if (c >= 0x80) {
                ascii = false;
                ++p_;
            } else {
                break;
            }
        }
        // Run to the end unclosed with nothing on the way to decode: it fails
        // here as its decoding would, without a copy of it all first (a push
        // of megabytes cut short made one of twice its size to throw away).
        if (p_ == end_ && ascii) {
            fail("unterminated text", start - 1);
            return false;
        }
        const bool plain = p_ < end_ && *p_ == '"';
        const qsizetype n = p_ - start;
        const bool cacheable = cache && plain && n <= Cache::kMaxLen;
        // Hashed for the cache, and for a key's repeat check (an ASCII key
        // straight from its bytes); a long value is not hashed at all.
        const quint32 raw = cacheable || (keyHash && plain && ascii) ? byteHash(start, n) : 0;
        if (cacheable) {
            if (const QString* hit = cache->lookup(start, n, raw)) {
                ++p_;
                out = QString(*hit);  // (the inline copy; assignment is a call)
                if (keyHash) *keyHash = ascii ? raw : unitHash(out);
                return true;
            }
        }
        if (plain && ascii) {
            out = QString::fromLatin1(start, n);
            ++p_;
        } else {
            p_ = start;
            if (!decodeText(out)) return false;
        }
        if (cacheable) cache->store(start, n, raw, out);
        if (keyHash) *keyHash = plain && ascii ? raw : unitHash(out);
        return true;
    }

    // Decodes a text with escapes or non-ASCII characters up to and
    // including its closing quote, validating as it goes.
    bool decodeText(QString& out) {
        const char* start = p_;
        scratch_.clear();
        for (;;) {
            // The plain ASCII between the escapes and other characters is
            // widened a run at a time, not a byte a turn of this loop.
            const char* run = p_;
            p_ = plainRunEnd(p_, end_);
            while (p_ < end_ && !kStop.stop[quint8(*p_)]) ++p_;
            if (p_ != run) {
                const size_t at = scratch_.size();
                scratch_.resize(at + size_t(p_ - run));
                char16_t* to = scratch_.data() + at;
                for (const char* q = run; q < p_; ++q) *to++ = char16_t(quint8(*q));
            }
            if (p_ == end_) {
                fail("unterminated text", start - 1);
                return false;
            }
            const quint8 c = quint8(*p_);
            if (c == '"') {
                ++p_;
                break;
            }
            if (c < 0x20) {
                fail("control character in text");
                return false;
            }
            if (c == '\\') {
                if (!parseEscape()) return false;
                continue;
            }
            if (!decodeUtf8()) return false;
        }
        out = QString(reinterpret_cast<const QChar*>(scratch_.data()), qsizetype(scratch_.size()));
        return true;
    }

    bool parseEscape() {
        const char* at = p_;
        ++p_;
        if (p_ == end_) {
            fail("unterminated escape", at);
            return false;
        }
        const char e = *p_++;
        switch (e) {
        case '"': scratch_.push_back(u'"'); return true;
        case '\\': scratch_.push_back(u'\\'); return true;
        case '/': scratch_.push_back(u'/'); return true;
        case 'b': scratch_.push_back(u'\b'); return true;
        case 'f': scratch_.push_back(u'\f'); return true;
        case 'n': scratch_.push_back(u'\n'); return true;
        case 'r': scratch_.push_back(u'\r'); return true;
        case 't': scratch_.push_back(u'\t'); return true;
        case 'u': {
            if (end_ - p_ < 4) {
                fail("bad \\u escape", at);
                return false;
            }
            unsigned v = 0;
            for (int i = 0; i < 4; ++i) {
                const char h = p_[i];
                unsigned d;
                if (h >= '0' && h <= '9')
                    d = unsigned(h - '0');
                else if (h >= 'a' && h <= 'f')
                    d = unsigned(h - 'a' + 10);
                else if (h >= 'A' && h <= 'F')
                    d = unsigned(h - 'A' + 10);
                else {
                    fail("bad \\u escape", at);
                    return false;
                }
                v = v * 16 + d;
            }
            p_ += 4;
            // A surrogate pair arrives as two escapes; each unit is kept as
            // it is, so a pair joins and a lone surrogate survives a round trip.
            scratch_.push_back(char16_t(v));
            return true;
        }
        default: fail("bad escape", at); return false;
        }
    }

    // One UTF-8 sequence at p_ (first byte >= 0x80), strictly: no overlong
    // forms, no encoded surrogates, nothing above U+10FFFF.
    bool decodeUtf8() {
        const quint8* s = reinterpret_cast<const quint8*>(p_);
        const qsizetype left = end_ - p_;
        const quint8 c = s[0];
        char32_t cp;
        int n;
        quint8 lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            fail("invalid UTF-8");
            return false;
        }
        if (left < n) {
            fail("invalid UTF-8");
            return false;
        }
        for (int i = 1; i < n; ++i) {
            const quint8 b = s[i];
            if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) {
                fail("invalid UTF-8");
                return false;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        p_ += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            scratch_.push_back(char16_t(0xD800 + (cp >> 10)));
            scratch_.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            scratch_.push_back(char16_t(cp));
        }
        return true;
    }

    bool parseNumber(Json& out) {
        qint64 i = 0;
        double d = 0;
        bool isInt = false;
        if (!scanNumber(i, d, isInt)) return false;
        if (isInt) put(out, i);
        else put(out, d);
        return true;
    }

    // The number at p_ (a '-' or a digit): an integer where parse() makes
    // one (in `i`), else a real (in `d`).
    bool scanNumber(qint64& i, double& d, bool& isInt) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9') {
            fail("invalid number", start);
            return false;
        }
        const char* intStart = p_;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        const char* intEnd = p_;
        bool real = false;
        const char* fracStart = p_;
        const char* fracEnd = p_;
        if (p_ < end_ && *p_ == '.') {
            real = true;
            ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') {
                fail("invalid number", start);
                return false;
            }
            fracStart = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            fracEnd = p_;
        }
        const char* expStart = nullptr;
        bool expNegative = false;
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) expNegative = *p_++ == '-';
            if (p_ == end_ || *p_ < '0' || *p_ > '9') {
                fail("invalid number", start);
                return false;
            }
            expStart = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ < end_ && (*p_ == '0' || (*p_ >= '1' && *p_ <= '9'))) {
            fail("leading zero in number", start);  // "01"
            return false;
        }
        if (!real && intEnd - intStart <= 19) {
            // Accumulate negatively so that INT64_MIN fits.
            qint64 v = 0;
            bool overflow = false;
            for (const char* q = intStart; q < intEnd; ++q) {
                const int d = *q - '0';
                if (v < (INT64_MIN + d) / 10) {
                    overflow = true;
                    break;
                }
                v = v * 10 - d;
            }
            if (!overflow && (negative || v != INT64_MIN)) {
                i = negative ? v : -v;
                isInt = true;
                return true;
            }
        }
        if (real && exactReal(intStart, intEnd, fracStart, fracEnd, expStart, expNegative, d)) {
            if (negative) d = -d;
            return true;
        }
        const auto res = std::from_chars(start, p_, d);
        if (res.ec == std::errc::result_out_of_range) {
            if (!isTiny(intStart, intEnd)) {
                fail("number out of range", start);
                return false;
            }
            d = negative ? -0.0 : 0.0;
        } else if (res.ec != std::errc() || res.ptr != p_) {
            fail("invalid number", start);
            return false;
        }
        return true;
    }

    // A real whose digits make an integer of at most 2^53 and whose power of
    // ten is at most 22 either way: both are doubles exactly, so one
    // multiplication or division rounds it as from_chars does (correctly),
    // at a fraction of the cost. Prices ("9.5", "12.0") all come this way.
    bool exactReal(const char* intStart, const char* intEnd, const char* fracStart, const char* fracEnd,
                   const char* expStart, bool expNegative, double& out) const {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if ((intEnd - intStart) + (fracEnd - fracStart) > 19) return false;
        quint64 m = 0;
        for (const char* q = intStart; q < intEnd; ++q) m = m * 10 + quint64(*q - '0');
        for (const char* q = fracStart; q < fracEnd; ++q) m = m * 10 + quint64(*q - '0');
        if (m > (quint64(1) << 53)) return false;
        long power = -long(fracEnd - fracStart);
        if (expStart) {
            long e = 0;
            for (const char* q = expStart; q < p_; ++q) {
                e = e * 10 + (*q - '0');
                if (e > 1000) return false;
            }
            power += expNegative ? -e : e;
        }
        if (power < -22 || power > 22) return false;
        const double v = double(m);
        out = power < 0 ? v / kPowers[-power] : v * kPowers[power];
        return true;
    }

    // Whether an out-of-range number [.., p_) is too small rather than too
    // large: its decimal magnitude is negative.
    bool isTiny(const char* intStart, const char* intEnd) const {
        long magnitude = (intEnd - intStart == 1 && *intStart == '0') ? 0 : long(intEnd - intStart);
        const char* q = intEnd;
        if (magnitude == 0 && q < p_ && *q == '.') {
            ++q;
            while (q < p_ && *q == '0') {
                --magnitude;
                ++q;
            }
        }
        while (q < p_ && *q != 'e' && *q != 'E') ++q;
        if (q < p_) {
            ++q;
            const bool neg = *q == '-';
            if (*q == '+' || *q == '-') ++q;
            long e = 0;
            while (q < p_ && e < 100000) e = e * 10 + (*q++ - '0');
            magnitude += neg ? -e : e;
        }
        return magnitude < 0;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    Error error_;
    static constexpr qsizetype kCacheFrom = 2048;  // bytes
    JsonParseState::State own_;
    JsonParseState::State& s_;
    std::vector<Json>& values_ = s_.values;
    std::vector<Json::Member>& members_ = s_.members;
    std::vector<char16_t>& scratch_ = s_.scratch;
    // The records its items' reader reads, one after the other.
    json::ReadMemo memo_;
    const char* itemStart_ = nullptr;
    const char* released_ = nullptr;  // the text before it is handed back; none: it is kept
    qsizetype origin_ = 0;
    // handOver(): the items of the array at this key path go to `onPath_`'s
    // handlers as they are read; pathLevel_ is how much of the path leads to
    // the container parsed next (-1: it is off the path).
    const JsonItems* onPath_ = nullptr;
    int pathLevel_ = -1;
    bool handedOver_ = false;
};

}  // namespace

namespace json {

struct TextReaderAccess {
    static TextReader over(Parser* parser, int depth) {
        return TextReader(parser, parser->begin_, parser->p_, parser->end_, depth, &parser->memo_);
    }
    static Parser& parser(void* p) { return *static_cast<Parser*>(p); }
    static const char* at(const TextReader& in) { return in.p_; }
    // The parser behind a reader, its cursor at the reader's for a step made
    // there; the reader takes the cursor back once the step is done.
    class AtReader {
    public:
        AtReader(void* parser, const char*& at) : p_(*static_cast<Parser*>(parser)), at_(at) { p_.p_ = at; }
        ~AtReader() { at_ = p_.p_; }
        Parser* operator->() { return &p_; }

    private:
        Parser& p_;
        const char*& at_;
    };
};
using AtReader = TextReaderAccess::AtReader;

TextReader::TextReader(QByteArrayView text)
    : p_(text.data()), end_(text.data() + text.size()), begin_(text.data()),
      parser_(new Parser(text.data(), text.data() + text.size())), own_(true),
      memo_(&static_cast<Parser*>(parser_)->memo_) {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
}

TextReader::TextReader(void* parser, const char* begin, const char* at, const char* end, int depth, ReadMemo* memo)
    : p_(at), end_(end), begin_(begin), parser_(parser), own_(false), depth_(depth), memo_(memo) {}

TextReader::~TextReader() {
    if (own_) delete static_cast<Parser*>(parser_);
}

bool TextReader::readNumber(Json& out) {
    if (peek() != Token::Number) return false;
    Json v;
    if (!AtReader(parser_, p_)->parseNumber(v)) return false;
    out = std::move(v);
    return true;
}

bool TextReader::readRealElsewhere(double& out) {
    if (peek() != Token::Number) return false;
    qint64 i = 0;
    bool isInt = false;
    if (!AtReader(parser_, p_)->scanNumber(i, out, isInt)) return false;
    if (isInt) out = double(i);
    return true;
}

bool TextReader::readIntegerElsewhere(qint64 min, qint64 max, qint64& out) {
    if (peek() != Token::Number) return false;
    qint64 x = 0;
    double d = 0;
    bool isInt = false;
    if (!AtReader(parser_, p_)->scanNumber(x, d, isInt)) return false;
    if (!isInt) {
        // As the tree's reader: cut toward zero, [-2^63, 2^63) fits.
        d = std::trunc(d);
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        x = static_cast<qint64>(d);
    }
    if (x < min || x > max) return false;
    out = x;
    return true;
}

bool TextReader::readString(QString& out) {
    if (peek() != Token::String) return false;
    ++p_;
    AtReader p(parser_, p_);
    return p->parseString(out, p->s_.texts.get());
}

bool TextReader::readValue(Json& out) {
    Json v;
    if (!AtReader(parser_, p_)->parseValue(v, depth_)) return false;
    out = std::move(v);
    return true;
}

bool TextReader::skipValue() {
    Json v;
    return AtReader(parser_, p_)->parseValue(v, depth_);
}

bool TextReader::key(QByteArrayView& raw, QString& decoded, bool& plain) {
    if (p_ == end_ || *p_ != '"') return false;
    const char* start = ++p_;
    // Keys are plain ASCII nearly always: matched by their bytes, never made texts.
    p_ = plainRunEnd(p_, end_);
    while (p_ < end_ && !kStop.stop[quint8(*p_)]) ++p_;
    plain = p_ < end_ && *p_ == '"';
    if (plain) {
        raw = QByteArrayView(start, p_ - start);
        ++p_;
    } else {
        p_ = start;
        AtReader p(parser_, p_);
        if (!p->parseString(decoded, p->s_.keys.get())) return false;
    }
    skipSpace();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    skipSpace();
    return true;
}

}  // namespace json

namespace {

bool Parser::readItem(int depth, qsizetype index, const std::function<bool(qsizetype, json::TextReader&)>& read) {
    const char* start = p_;
    json::TextReader in = json::TextReaderAccess::over(this, depth);
    if (read(index, in)) {
        p_ = json::TextReaderAccess::at(in);
        return true;
    }
    p_ = start;
    return false;
}

// Where the array at a key path lies in a text: its brackets and the commas
// between its items, found by following strings and brackets only (the
// parse checks the rest).
struct ArraySpan {
    qsizetype open = -1;  // the '['
    qsizetype close = -1;  // the ']'
    std::vector<qsizetype> commas;
    int depth = 0;  // the array's nesting depth as the parser counts it
};

// The bytes findArray looks at outside strings.
struct ScanStopTable {
    bool stop[256] = {};
    constexpr ScanStopTable() {
        for (const char c : {'"', '{', '[', '}', ']', ','}) stop[quint8(c)] = true;
    }
};
constexpr ScanStopTable kScanStop;

// The marks of 64 bytes, one bit a byte: quotes, backslashes, opening and
// closing brackets (either kind) and commas.
struct BlockMarks {
    quint64 quote = 0, backslash = 0, open = 0, close = 0, comma = 0;
};

#if defined(__SSE2__)
inline quint64 mask16(__m128i m, int at) { return quint64(quint32(_mm_movemask_epi8(m))) << at; }
#endif

// p has 64 bytes to read.
inline BlockMarks marksOf(const char* p) {
    BlockMarks m;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), comma = _mm_set1_epi8(',');
    // '[' and '{' (0x5B, 0x7B) are the two bytes that are '{' with the 0x20
    // bit set, ']' and '}' likewise '}'.
    const __m128i lower = _mm_set1_epi8(0x20), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    for (int at = 0; at < 64; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i folded = _mm_or_si128(v, lower);
        m.quote |= mask16(_mm_cmpeq_epi8(v, quote), at);
        m.backslash |= mask16(_mm_cmpeq_epi8(v, backslash), at);
        m.comma |= mask16(_mm_cmpeq_epi8(v, comma), at);
        m.open |= mask16(_mm_cmpeq_epi8(folded, open), at);
        m.close |= mask16(_mm_cmpeq_epi8(folded, close), at);
    }
#else
    for (int i = 0; i < 64; ++i) {
        const quint64 bit = quint64(1) << i;
        switch (p[i]) {
        case '"': m.quote |= bit; break;
        case '\\': m.backslash |= bit; break;
        case ',': m.comma |= bit; break;
        case '[': case '{': m.open |= bit; break;
        case ']': case '}': m.close |= bit; break;
        default: break;
        }
    }
#endif
    return m;
}

// Each bit the parity of the set bits at and below it.
inline quint64 prefixXor(quint64 x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The end of a container off the key path, as findArray's byte walk finds
// it: from just after its opening bracket to its closing one (any closing
// bracket at its level), strings followed with their escapes, 64 bytes a
// step. The commas at its own level go to `commas` (positions from b) when
// given. nullptr: the text ends first.
//
// This is the walk's part that sees most of a list answer's bytes, and one
// byte at a time it was a fifth of a large menu's read: here each block's
// quotes, brackets and commas are marked at once, the bytes inside strings
// dropped by the parity of the quotes before them, and only the brackets
// and commas left are visited.
const char* skipContainer(const char* b, const char* p, const char* e, std::vector<qsizetype>* commas) {
    qsizetype depth = 1;
    bool inString = false;  // the block before ended inside a string
    bool escape = false;    // ... on a backslash that escapes the next byte
    char tail[64];
    for (; p < e; p += 64) {
        const char* block = p;
        qsizetype valid = 64;
        if (e - p < 64) {
            valid = e - p;
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, p, size_t(valid));
            block = tail;
        }
        const BlockMarks m = marksOf(block);
        quint64 quotes = m.quote;
        if (m.backslash || escape) {
            // Escapes are rare: the quotes that open or close a string are
            // told byte by byte in such a block.
            quotes = 0;
            bool in = inString;
            for (qsizetype i = 0; i < valid; ++i) {
                if (escape) {
                    escape = false;
                    continue;
                }
                const char c = block[i];
                if (in && c == '\\') {
                    escape = true;
                } else if (c == '"') {
                    quotes |= quint64(1) << i;
                    in = !in;
                }
            }
        }
        // Set for the bytes inside a string (its opening quote included).
        const quint64 inside = prefixXor(quotes) ^ (inString ? ~quint64(0) : 0);
        inString = (inside >> 63) != 0;
        quint64 marks = (m.open | m.close | m.comma) & ~inside;
        if (valid < 64) marks &= (quint64(1) << valid) - 1;
        while (marks) {
            const int i = std::countr_zero(marks);
            marks &= marks - 1;
            const quint64 bit = quint64(1) << i;
            if (m.open & bit) {
                ++depth;
            } else if (m.close & bit) {
                if (--depth == 0) return p + i;
            } else if (depth == 1 && commas) {
                commas->push_back(p + i - b);
            }
        }
    }
    return nullptr;
}

std::optional<ArraySpan> findArray(const char* b, const char* e, const std::vector<QByteArrayView>& path) {
    // Only the objects on the key path are walked here, a byte at a time;
    // every other container (the wanted array's records among them) is
    // passed over whole by skipContainer.
    struct Frame {
        int level;  // how much of the path leads here
        bool keyNext;
        QByteArrayView key;
    };
    std::vector<Frame> frames;
    frames.reserve(8);
    ArraySpan span;
    int matches = 0;
    const int wanted = int(path.size());
    for (const char* p = b; p < e; ++p) {
        if (!kScanStop.stop[quint8(*p)]) continue;
        switch (*p) {
        case '"': {
            // The closing quote is the first one not escaped.
            const char* text = ++p;
            bool escaped = false;
            for (;;) {
                if (p >= e) return std::nullopt;
                const char c = *p;
                if (c == '"') break;
                if (c == '\\') {
                    escaped = true;
                    p += 2;
                } else {
                    ++p;
                }
            }
            if (!frames.empty() && frames.back().keyNext) {
                Frame& f = frames.back();
                f.keyNext = false;
                f.key = QByteArrayView(text, p - text);
                if (escaped) return std::nullopt;
            }
            break;
        }
        case '{':
        case '[': {
            int level = frames.empty() ? 0 : -1;
            if (!frames.empty()) {
                const Frame& f = frames.back();
                if (f.key == path[size_t(f.level)]) level = f.level + 1;
            }
            const bool object = *p == '{';
            if (object && level >= 0 && level < wanted) {
                frames.push_back({level, true, {}});
                break;
            }
            const bool target = !object && level == wanted && wanted > 0;
            if (target) {
                if (++matches > 1) return std::nullopt;
                span.open = p - b;
                span.depth = int(frames.size()) + 1;
            }
            const char* close = skipContainer(b, p + 1, e, target ? &span.commas : nullptr);
            if (!close) return std::nullopt;
            if (target) span.close = close - b;
            p = close;
            break;
        }
        case '}':
        case ']':
            if (frames.empty()) return std::nullopt;
            frames.pop_back();
            break;
        case ',':
            if (!frames.empty()) frames.back().keyNext = true;
            break;
        default:
            break;
        }
    }
    if (matches != 1 || span.close < 0) return std::nullopt;
    return span;
}

}  // namespace

namespace {

qsizetype leadingSpace(const char* p, const char* e) {
    const char* q = p;
    while (q < e && (*q == ' ' || *q == '\n' || *q == '\r' || *q == '\t')) ++q;
    return q - p;
}

// What parse() gives for a whole text whose part before `at` (an item of
// the array at nesting `depth` on a key path, its first when `first`) has
// been read and handed back: the part read held no error, so the first is
// the one a parse from that item on finds, in the place of the objects and
// the array around it. Only an error can come of it (the item did not
// parse); its offset is the whole text's.
Result<Json> parseFrom(const char* b, const char* e, const char* at, int depth, bool first) {
    QByteArray text;
    for (int i = 1; i < depth; ++i) text += "{\"\":";
    text += first ? "[" : "[0,";
    const qsizetype around = text.size();
    text.append(at, e - at);
    Parser rest(text.constData(), text.constData() + text.size());
    rest.countFrom((at - b) - around);
    Result<Json> parsed = rest.run();
    if (!parsed) return parsed.error();
    return Error::parse(QStringLiteral("JSON parse error at byte %1: invalid item").arg(at - b));
}

}  // namespace

Result<Json> Json::parse(QByteArrayView utf8) {
    Parser parser(utf8.data(), utf8.data() + utf8.size());
    return parser.run();
}

Result<Json> Json::parse(QByteArrayView utf8, JsonParseState& kept) {
    Parser parser(utf8.data(), utf8.data() + utf8.size(), kept.state_.get());
    return parser.run();
}

Result<Json> Json::parseSpread(QByteArrayView utf8, const std::vector<QByteArrayView>& path, int threads) {
    const char* b = utf8.data();
    const char* e = b + utf8.size();
    std::optional<ArraySpan> span = threads > 1 ? findArray(b, e, path) : std::nullopt;
    const qsizetype items = span ? qsizetype(span->commas.size()) + 1 : 0;
    if (!span || items < 2 * qsizetype(threads)) return parse(utf8);
    // Slice k: items [items*k/threads, items*(k+1)/threads), bounded by the
    // brackets or the commas around them.
    std::vector<Result<Json::Array>> parts(size_t(threads), Json::Array{});
    auto run = [&](int k) {
        const qsizetype first = items * k / threads, last = items * (k + 1) / threads;
        const qsizetype from = first == 0 ? span->open + 1 : span->commas[size_t(first - 1)] + 1;
        const qsizetype to = last == items ? span->close : span->commas[size_t(last - 1)];
        parts[size_t(k)] = Parser(b + from, b + to).runItems(span->depth);
    };
    std::vector<std::thread> workers;
    for (int k = 1; k < threads; ++k) workers.emplace_back(run, k);
    // Meanwhile this thread reads the rest of the text, the array emptied,
    // and the first slice.
    QByteArray rest;
    rest.reserve(span->open + 1 + (utf8.size() - span->close));
    rest.append(b, span->open + 1);
    rest.append(b + span->close, utf8.size() - span->close);
    Result<Json> root = parse(rest);
    run(0);
    for (std::thread& w : workers) w.join();
    const bool sliced = root && std::all_of(parts.begin(), parts.end(), [](const auto& r) { return bool(r); });
    Json* at = sliced ? &*root : nullptr;
    for (QByteArrayView key : path)
        if (at) at = at->find(QString::fromUtf8(key));
    if (!at || !at->isArray() || at->size() != 0) return parse(utf8);
    Json::Array& array = at->toArray();
    array.reserve(size_t(items));
    for (Result<Json::Array>& part : parts) {
        for (Json& item : *part) array.push_back(std::move(item));
        *part = {};
    }
    return root;
}

Result<Json> json::parseEach(QByteArrayView utf8, const JsonItems& items, int threads) {
    const char* b = utf8.data();
    const char* e = b + utf8.size();
    // One thread reading a text it owns, in order: one pass, no walk to
    // find the array first.
    if (threads <= 1 && items.beginInOrder && items.handBackText && !items.path.empty()) {
        Parser parser(b, e);
        parser.handOver(items);
        return parser.run();
    }
    std::optional<ArraySpan> span = items.path.empty() ? std::nullopt : findArray(b, e, items.path);
    if (!span) return Json::parse(utf8);
    // The rest of the text first, the array emptied: only a document whose
    // path leads to that array (no repeated key of the path replacing it)
    // hands its items over.
    QByteArray rest;
    rest.reserve(span->open + 1 + (utf8.size() - span->close));
    rest.append(b, span->open + 1);
    rest.append(b + span->close, utf8.size() - span->close);
    Result<Json> root = Json::parse(rest);
    rest = QByteArray();
    const Json* at = root ? &*root : nullptr;
    for (QByteArrayView key : items.path)
        if (at) at = at->find(QString::fromUtf8(key));
    if (!at || !at->isArray() || at->size() != 0) return Json::parse(utf8);
    const bool empty = std::all_of(b + span->open + 1, b + span->close,
                                   [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    const qsizetype count = empty ? 0 : qsizetype(span->commas.size()) + 1;
    threads = int(std::clamp<qsizetype>(threads, 1, std::max<qsizetype>(count, 1)));
    if (threads == 1 && items.beginInOrder) items.beginInOrder(count);
    else if (items.begin) items.begin(count);
    if (count == 0) return root;
    // Each slice hands back the text it has read as it goes (the first
    // from the text's start: the rest of the document is read already).
    const bool handBack = items.handBackText;
    std::vector<char> failed(size_t(threads), 0);
    std::vector<const char*> failedAt(size_t(threads), nullptr);  // handing back: where the item that did not parse starts
    auto run = [&](int k) {
        const qsizetype first = count * k / threads, last = count * (k + 1) / threads;
        const qsizetype from = first == 0 ? span->open + 1 : span->commas[size_t(first - 1)] + 1;
        const qsizetype to = last == count ? span->close : span->commas[size_t(last - 1)];
        Parser slice(b + from, b + to);
        if (handBack) slice.handBackFrom(k == 0 ? b : b + from);
        failed[size_t(k)] = !slice.runEach(span->depth, first, items);
        if (failed[size_t(k)] && handBack) failedAt[size_t(k)] = slice.itemStart();
    };
    std::vector<std::thread> workers;
    for (int k = 1; k < threads; ++k) workers.emplace_back(run, k);
    run(0);
    for (std::thread& w : workers) w.join();
    // The error of an item is told as parse() tells it, from the whole text:
    // the first slice that failed holds it, the slices before it read.
    const auto firstFailed = std::find(failed.begin(), failed.end(), char(1));
    if (firstFailed == failed.end()) return root;
    if (!handBack) return Json::parse(utf8);
    const char* broken = failedAt[size_t(firstFailed - failed.begin())];
    return parseFrom(b, e, broken, span->depth, broken == b + span->open + 1 + leadingSpace(b + span->open + 1, e));
}

}  // namespace kelo
