#include "pages/checkstand/menu/components/search/goods_search_index.h"

#include "utils/pinyin/pinyin.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelo {

GoodsSearchKeys goodsSearchKeys(const GoodsListStruct& goods) {
    GoodsSearchKeys keys;
    keys.goodsId = goods.id;
    const QList<pinyin::PinyinKeys> variants = pinyin::allKeys(goods.name);
    for (qsizetype i = 0; i < variants.size(); ++i) {
        if (i > 0) {
            keys.initials.append(QChar(0));
            keys.fullPinyin.append(QChar(0));
        }
        keys.initials.append(variants[i].initials);
        keys.fullPinyin.append(variants[i].full);
    }
    keys.name = goods.name;
    for (const QString& sn : goods.productSns.value_or(QList<QString>{}))
        if (!sn.isEmpty()) keys.productNumbers.append(sn);
    for (const QString& code : goods.goodsCodes.value_or(QList<QString>{}))
        if (!code.isEmpty()) keys.goodsCodes.append(code);
    return keys;
}

bool goodsMatch(const QString& text, const GoodsSearchKeys& keys) {
    if (text.isEmpty()) return true;
    if (text.contains(QChar(0))) return false;
    const QString lower = text.toLower();
    if (keys.initials.contains(lower) || keys.fullPinyin.contains(lower)) return true;
    // The readings beyond the bounded combinations.
    if (keys.name.size() <= kWalkedNameLength && pinyin::anyReadingContains(keys.name, lower)) return true;
    if (keys.name.contains(text)) return true;
    const auto holds = [&](const QStringList& codes) {
        return std::any_of(codes.begin(), codes.end(), [&](const QString& c) { return c.contains(text); });
    };
    return holds(keys.productNumbers) || holds(keys.goodsCodes);
}

namespace {

// Each UTF-16 unit on its own, as UTF-8 writes a character of that value:
// unlike UTF-8, a lone surrogate keeps its own bytes, so byte matches are
// unit matches. No unit's bytes begin with a continuation byte, so a match
// never starts or ends inside a unit.
void appendUnits(std::vector<char>& out, QStringView units, bool lowerAscii) {
    for (QChar ch : units) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.push_back(char(lowerAscii && u >= u'A' && u <= u'Z' ? u + 32 : u));
        } else if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
}

// The same into room the caller made (3 bytes a unit); gives the end.
char* writeUnits(char* out, QStringView units, bool lowerAscii) {
    for (QChar ch : units) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *out++ = char(lowerAscii && u >= u'A' && u <= u'Z' ? u + 32 : u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// The letters of each syllable as the second word of a presence mask (every
// letter of a syllable is a lower-case ASCII letter, 0x61 to 0x7a), by the
// syllable's number.
const std::vector<std::uint64_t>& syllableMasks() {
    static const std::vector<std::uint64_t> masks = [] {
        std::vector<std::uint64_t> out(std::size_t(pinyin::table::kSyllableCount) + 1, 0);
        for (int n = 1; n <= pinyin::table::kSyllableCount; ++n)
            for (std::uint16_t at = pinyin::table::kSyllableStart[n - 1]; at < pinyin::table::kSyllableStart[n]; ++at)
                out[std::size_t(n)] |= std::uint64_t(1) << (std::uint8_t(pinyin::table::kSyllableText[at]) & 63);
        return out;
    }();
    return masks;
}

// A syllable or a character's few bytes: a call to memcpy would cost more
// than the copy.
inline void copyShort(char* to, const char* from, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) to[i] = from[i];
}

// Which ASCII characters a text holds, as the goods' masks say it.
std::array<std::uint64_t, 2> asciiOf(const QByteArray& bytes) {
    std::array<std::uint64_t, 2> mask{0, 0};
    for (char b : bytes)
        if (const auto u = std::uint8_t(b); u < 0x80) mask[u >> 6] |= std::uint64_t(1) << (u & 63);
    return mask;
}

QByteArray unitBytes(QStringView text) {
    std::vector<char> out;
    out.reserve(std::size_t(text.size()) * 3);
    appendUnits(out, text, false);
    return QByteArray(out.data(), qsizetype(out.size()));
}

// Calls onHit(position) for places of needle in hay[from, size); onHit
// answers where to go on. First and last bytes are compared 16 places at a
// time, so a frequent first character (every barcode starts with 6) costs
// no more than a rare one.
template <typename OnHit>
inline __attribute__((always_inline)) void findAll(const char* hay, std::size_t size, const QByteArray& needle, OnHit&& onHit) {
    const std::size_t m = std::size_t(needle.size());
    if (m == 0 || m > size) return;
    const char* n = needle.constData();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(n[0]);
    const __m128i last = _mm_set1_epi8(n[m - 1]);
    while (i + m - 1 + 16 <= size) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        std::size_t next = i + 16;
        while (mask != 0) {
            const std::size_t at = i + std::size_t(__builtin_ctz(mask));
            mask &= mask - 1;
            if (m <= 2 || std::memcmp(hay + at + 1, n + 1, m - 2) == 0) {
                next = onHit(at);
                break;
            }
        }
        i = next;
    }
#endif
    while (i + m <= size) {
        if (hay[i] == n[0] && std::memcmp(hay + i + 1, n + 1, m - 1) == 0) i = onHit(i);
        else ++i;
    }
}

}  // namespace

void GoodsSearchIndex::Keys::addUnits(QStringView units) {
    const std::size_t from = bytes.size();
    bytes.resize(from + std::size_t(units.size()) * 3);
    char* const begin = bytes.data() + from;
    char* const end = writeUnits(begin, units, false);
    auto& mask = ascii.back();
    for (const char* b = begin; b < end; ++b)
        if (const auto u = std::uint8_t(*b); u < 0x80) mask[u >> 6] |= std::uint64_t(1) << (u & 63);
    bytes.resize(std::size_t(end - bytes.data()));
}

bool GoodsSearchIndex::Keys::contains(int goods, const QByteArray& needle) const {
    const std::uint32_t from = offsets[std::size_t(goods)];
    const std::uint32_t to = offsets[std::size_t(goods) + 1];
    bool found = false;
    findAll(bytes.data() + from, to - from, needle, [&](std::size_t) {
        found = true;
        return std::size_t(to - from);
    });
    return found;
}

void GoodsSearchIndex::Keys::scan(const QByteArray& needle, std::vector<int>& out) const {
    std::size_t goods = 0;
    findAll(bytes.data(), bytes.size(), needle, [&](std::size_t at) __attribute__((always_inline)) {
        // The goods holding the place (hits come in order, so the walk over
        // the offsets is done once per scan); the scan goes on after it.
        while (offsets[goods + 1] <= at) ++goods;
        out.push_back(int(goods));
        return std::size_t(offsets[goods + 1]);
    });
}

void GoodsSearchIndex::Beyond::add(int position, QStringView name) {
    goods.push_back(position);
    const std::uint32_t start = std::uint32_t(bytes.size());
    from.push_back(start);
    for (qsizetype i = 0; i < name.size();) {
        qsizetype len = 1;
        const char32_t cp = pinyin::detail::codePointAt(name, i, len);
        const pinyin::Readings readings = pinyin::detail::readingsOf(cp);
        if (readings.isEmpty()) {
            bytes.push_back(1);
            const std::size_t lengthAt = bytes.size();
            bytes.push_back(0);
            appendUnits(bytes, name.sliced(i, len), true);
            bytes[lengthAt] = char(bytes.size() - lengthAt - 1);
        } else {
            bytes.push_back(char(readings.size()));
            for (int r = 0; r < readings.size(); ++r) {
                const QLatin1StringView syllable = readings[r];
                bytes.push_back(char(0x80 | syllable.size()));
                bytes.insert(bytes.end(), syllable.data(), syllable.data() + syllable.size());
            }
        }
        i += len;
    }
    // The pairs: inside each way, and from each way's end (or a reading's
    // initial) to the next character's ways' first bytes.
    std::array<std::uint64_t, 4> held{0, 0, 0, 0};
    const auto hold = [&held](char a, char b) {
        const std::size_t bit = pairBit(a, b);
        held[bit >> 6] |= std::uint64_t(1) << (bit & 63);
    };
    std::vector<char> ends;  // the last bytes of the previous character's ways and its initials
    std::vector<char> nextEnds;
    for (std::uint32_t at = start; at < bytes.size();) {
        const int ways = std::uint8_t(bytes[at++]);
        nextEnds.clear();
        for (int w = 0; w < ways; ++w) {
            const int tag = std::uint8_t(bytes[at++]);
            const int length = tag & 0x7f;
            const char* way = bytes.data() + at;
            for (char e : ends) hold(e, way[0]);
            for (int j = 0; j + 1 < length; ++j) hold(way[j], way[j + 1]);
            nextEnds.push_back(way[length - 1]);
            if (tag & 0x80) nextEnds.push_back(way[0]);
            at += std::uint32_t(length);
        }
        std::swap(ends, nextEnds);
    }
    pairs.push_back(held);
}

bool GoodsSearchIndex::Beyond::contains(std::size_t b, const QByteArray& lowered) const {
    const int m = int(lowered.size());
    if (m == 0) return true;
    const char* const text = lowered.constData();
    // Where each character's ways begin.
    thread_local std::vector<std::uint32_t> chars;
    chars.clear();
    for (std::uint32_t at = from[b]; at < from[b + 1];) {
        chars.push_back(at);
        const int ways = std::uint8_t(bytes[at++]);
        for (int w = 0; w < ways; ++w) at += 1 + (std::uint8_t(bytes[at]) & 0x7f);
    }
    const int n = int(chars.size());
    const int words = (n + 63) / 64;
    // reach[t]: the characters that may follow once the text's first t bytes
    // are matched. A text begins anywhere in a character's way; after that
    // every character is taken whole, one way of it.
    thread_local std::vector<std::uint64_t> reach;
    for (const bool initials : {true, false}) {
        reach.assign(std::size_t(m + 1) * std::size_t(words), 0);
        const auto mark = [&](int t, int k) { reach[std::size_t(t) * std::size_t(words) + std::size_t(k >> 6)] |= std::uint64_t(1) << (k & 63); };
        // Calls onWay(way bytes, length) for each way of character k in this key.
        const auto eachWay = [&](int k, auto&& onWay) {
            const char* p = bytes.data() + chars[std::size_t(k)];
            const int ways = std::uint8_t(*p++);
            const char* firstOfReadings = p;
            for (int w = 0; w < ways; ++w) {
                const int tag = std::uint8_t(*p++);
                const int length = tag & 0x7f;
                const bool reading = tag & 0x80;
                if (reading && initials) {
                    // Two readings may share their initial: once is enough.
                    bool seen = false;
                    for (const char* q = firstOfReadings; q < p - 1; q += 1 + (std::uint8_t(*q) & 0x7f))
                        seen = seen || q[1] == *p;
                    if (!seen && onWay(p, 1)) return true;
                } else if (onWay(p, length)) {
                    return true;
                }
                p += length;
            }
            return false;
        };
        // Whether the way from byte j holds the text from t on (to the end of
        // one or the other); `taken` is how much.
        const auto holds = [&](const char* way, int length, int j, int t, int& taken) {
            taken = std::min(length - j, m - t);
            return std::memcmp(way + j, text + t, std::size_t(taken)) == 0;
        };
        for (int k = 0; k < n; ++k) {
            const bool found = eachWay(k, [&](const char* way, int length) {
                for (int j = 0; j < length; ++j) {
                    int taken = 0;
                    if (way[j] != text[0] || !holds(way, length, j, 0, taken)) continue;
                    if (taken == m) return true;
                    if (k + 1 < n) mark(taken, k + 1);
                }
                return false;
            });
            if (found) return true;
        }
        for (int t = 1; t < m; ++t) {
            for (int word = 0; word < words; ++word) {
                for (std::uint64_t bits = reach[std::size_t(t) * std::size_t(words) + std::size_t(word)]; bits != 0;
                     bits &= bits - 1) {
                    const int k = word * 64 + __builtin_ctzll(bits);
                    const bool found = eachWay(k, [&](const char* way, int length) {
                        int taken = 0;
                        if (!holds(way, length, 0, t, taken)) return false;
                        if (t + taken == m) return true;
                        if (k + 1 < n) mark(t + taken, k + 1);
                        return false;
                    });
                    if (found) return true;
                }
            }
        }
    }
    return false;
}

void GoodsSearchIndex::clear() {
    goodsIds_.clear();
    pinyin_ = {};
    plain_ = {};
    beyond_ = {};
    shared_.clear();
    sharedStarts_.clear();
    lastText_.clear();
    lastLower_.clear();
    lastMatches_.clear();
    hasLast_ = false;
}

bool GoodsSearchIndex::writePinyinKeys(int position, QStringView name, std::vector<char>& fullScratch,
                                       std::size_t& pinyinEnd, std::array<std::uint64_t, 2>& mask) {
    // The characters and the readings the combinations take, as
    // pinyin::forEachVariant chooses them: characters with several readings
    // multiply the combinations from the start of the name while the count
    // stays within the bound; later ones keep their most common reading.
    struct Character {
        const QChar* units;
        qsizetype length;
        pinyin::Readings readings;
        int choices;
        int choice;
    };
    static_assert(std::is_trivially_copyable_v<Character>);
    // Names are short: a fixed array left unwritten until used, a list only
    // past it.
    constexpr qsizetype kOnStack = 48;
    alignas(Character) unsigned char onStackBytes[sizeof(Character) * kOnStack];
    auto* const onStack = reinterpret_cast<Character*>(onStackBytes);
    std::vector<Character> onHeap;
    Character* chars = onStack;
    if (name.size() > kOnStack) {
        onHeap.resize(std::size_t(name.size()));
        chars = onHeap.data();
    }
    qsizetype size = 0;
    qsizetype varying = 0;  // the characters up to the last one with a choice
    int count = 1;
    bool beyond = false;  // a reading is in no combination
    for (qsizetype i = 0; i < name.size();) {
        qsizetype len = 1;
        const char32_t cp = pinyin::detail::codePointAt(name, i, len);
        Character c{name.data() + i, len, pinyin::detail::readingsOf(cp), 1, 0};
        if (c.readings.size() > 1 && qint64(count) * c.readings.size() <= pinyin::kMaxVariants) {
            c.choices = c.readings.size();
            count *= c.choices;
            varying = size + 1;
        } else if (c.readings.size() > 1) {
            beyond = true;
        }
        chars[size++] = c;
        i += len;
    }
    // Room for every combination: a unit gives at most 3 bytes to each key,
    // a character with a reading 1 to the initials and a syllable to the
    // full pinyin. A long name's later combinations keep their part up to
    // the last character with a choice and kSharedTailKept bytes of the rest.
    const std::size_t unitRoom = std::size_t(3 + std::max(3, pinyin::table::kMaxSyllableLength));
    const std::size_t variantRoom = std::size_t(name.size()) * unitRoom + 2;
    const bool shareTails = name.size() > kWalkedNameLength;
    const std::size_t laterRoom =
        shareTails ? std::size_t(varying == size ? name.size() : chars[varying].units - name.data()) * unitRoom + 2 * kSharedTailKept + 2
                   : variantRoom;
    if (fullScratch.size() < variantRoom) fullScratch.resize(variantRoom);
    const std::size_t room = variantRoom + laterRoom * std::size_t(count - 1);
    if (pinyin_.bytes.size() < pinyinEnd + room)
        // Grown a page-sized step at a time, so only memory that is
        // written is touched.
        pinyin_.bytes.resize(pinyinEnd + room + 16384);
    const std::uint64_t* const letters = syllableMasks().data();
    const auto mark = [&mask](const char* from, const char* to) {
        for (const char* b = from; b < to; ++b)
            if (const auto u = std::uint8_t(*b); u < 0x80) mask[u >> 6] |= std::uint64_t(1) << (u & 63);
    };
    // The first combination: the initials in place, the full pinyin aside,
    // then after them. Each key's part after the last character with a choice
    // is the same in every combination: the later ones copy it from here.
    char* const first = pinyin_.bytes.data() + pinyinEnd;
    char* out = first;
    char* full = fullScratch.data();
    std::size_t initialsTail = 0;
    std::size_t fullTail = 0;
    for (qsizetype k = 0; k < size; ++k) {
        if (k == varying) {
            initialsTail = std::size_t(out - first);
            fullTail = std::size_t(full - fullScratch.data());
        }
        const Character& c = chars[k];
        if (c.readings.isEmpty()) {
            char* const from = out;
            out = writeUnits(out, QStringView(c.units, c.length), true);
            mark(from, out);
            copyShort(full, from, out - from);
            full += out - from;
        } else {
            const QLatin1StringView r = c.readings[c.choice];
            *out++ = r.front().toLatin1();
            copyShort(full, r.data(), r.size());
            // The letters of every reading, in a combination or not: a
            // one-letter search reads the mask alone.
            for (int choice = 0; choice < c.readings.size(); ++choice)
                mask[1] |= letters[c.readings.syllable(choice)];
            full += r.size();
        }
    }
    if (varying == size) {
        initialsTail = std::size_t(out - first);
        fullTail = std::size_t(full - fullScratch.data());
    }
    const std::size_t initialsSize = std::size_t(out - first);
    const std::size_t fullSize = std::size_t(full - fullScratch.data());
    *out++ = 0;
    char* const firstFull = out;
    std::memcpy(firstFull, fullScratch.data(), fullSize);
    out += fullSize;
    *out++ = 0;
    // The part after the last character with a choice is the same in every
    // combination: a long name's later ones keep only its start (what a
    // text begun before it can reach, up to kSharedTailKept + 1 bytes); a
    // longer text is matched against the first one's (sharedTailContains).
    const std::size_t initialsKept =
        shareTails ? std::min(initialsSize - initialsTail, kSharedTailKept) : initialsSize - initialsTail;
    const std::size_t fullKept = shareTails ? std::min(fullSize - fullTail, kSharedTailKept) : fullSize - fullTail;
    const bool shared = count > 1 && (initialsKept < initialsSize - initialsTail || fullKept < fullSize - fullTail);
    if (shared) {
        const char* const base = pinyin_.bytes.data();
        shared_.push_back({position, std::uint32_t(first + initialsTail - base), std::uint32_t(initialsSize - initialsTail),
                           std::uint32_t(initialsKept), std::uint32_t(firstFull + fullTail - base),
                           std::uint32_t(fullSize - fullTail), std::uint32_t(fullKept), std::uint32_t(initialsTail),
                           std::uint32_t(sharedStarts_.size())});
    }
    for (int variant = 1; variant < count; ++variant) {
        // The next combination, counting like an odometer.
        for (qsizetype k = 0; k < varying; ++k) {
            Character& c = chars[k];
            if (c.choices == 1) continue;
            if (++c.choice < c.choices) break;
            c.choice = 0;
        }
        // The initials are as long in every combination, so the full pinyin
        // is written in place after them.
        char* initials = out;
        full = out + initialsTail + initialsKept + 1;
        if (shared) {
            sharedStarts_.push_back(std::uint32_t(initials - pinyin_.bytes.data()));
            sharedStarts_.push_back(std::uint32_t(full - pinyin_.bytes.data()));
        }
        for (qsizetype k = 0; k < varying; ++k) {
            const Character& c = chars[k];
            if (c.readings.isEmpty()) {
                // As in the first combination: copied, already marked.
                char* const from = initials;
                initials = writeUnits(initials, QStringView(c.units, c.length), true);
                copyShort(full, from, initials - from);
                full += initials - from;
            } else {
                const QLatin1StringView r = c.readings[c.choice];
                *initials++ = r.front().toLatin1();
                copyShort(full, r.data(), r.size());
                full += r.size();
            }
        }
        std::memcpy(initials, first + initialsTail, initialsKept);
        initials[initialsKept] = 0;
        std::memcpy(full, firstFull + fullTail, fullKept);
        full += fullKept;
        if (shared) sharedStarts_.push_back(std::uint32_t(full - pinyin_.bytes.data()));
        *full++ = 0;
        out = full;
    }
    pinyinEnd = std::size_t(out - pinyin_.bytes.data());
    return beyond;
}

void GoodsSearchIndex::build(const QList<GoodsListStruct>& goods) {
    clear();
    const std::size_t n = std::size_t(goods.size());
    goodsIds_.reserve(n);
    // Most names have characters with several readings, so their keys take
    // several combinations; address room never written costs nothing, and
    // growing within it copies nothing.
    pinyin_.bytes.reserve(n * 256);
    plain_.bytes.reserve(n * 40);
    pinyin_.offsets.reserve(n + 1);
    pinyin_.ascii.reserve(n + 1);
    plain_.ascii.reserve(n + 1);
    plain_.offsets.reserve(n + 1);
    std::vector<char> fullScratch;
    // The pinyin keys are written through pointers into room made ahead:
    // the buffer is kept larger than what is written (`pinyinEnd`) and cut
    // to size at the end, so no byte is zeroed twice.
    std::size_t pinyinEnd = 0;
    // The goods records are large and spread out, so reading their few keyed
    // fields is waiting on memory: the records a few goods ahead, the name
    // texts and code lists of the nearer ones, and the code texts of the
    // next ones are asked for early.
    constexpr qsizetype kAheadRecords = 8;
    constexpr qsizetype kAheadTexts = 4;
    constexpr qsizetype kAheadCodes = 2;
    for (qsizetype i = 0; i < goods.size(); ++i) {
        if (i + kAheadRecords < goods.size()) {
            const GoodsListStruct& ahead = goods[i + kAheadRecords];
            __builtin_prefetch(&ahead.id);
            __builtin_prefetch(&ahead.name);
            __builtin_prefetch(&ahead.goodsCodes);
            __builtin_prefetch(&ahead.productSns);
        }
        if (i + kAheadTexts < goods.size()) {
            const GoodsListStruct& ahead = goods[i + kAheadTexts];
            __builtin_prefetch(ahead.name.constData());
            for (const auto* codes : {&ahead.productSns, &ahead.goodsCodes})
                if (codes->has_value()) __builtin_prefetch((*codes)->constData());
        }
        if (i + kAheadCodes < goods.size()) {
            // Then the texts of their codes, which those lists point to.
            for (const auto* codes : {&goods[i + kAheadCodes].productSns, &goods[i + kAheadCodes].goodsCodes})
                if (codes->has_value())
                    for (const QString& c : **codes) __builtin_prefetch(c.constData());
        }
        const GoodsListStruct& g = goods[i];
        goodsIds_.push_back(g.id);
        pinyin_.offsets.push_back(std::uint32_t(pinyinEnd));
        pinyin_.ascii.push_back({0, 0});
        plain_.startGoods();
        // The pinyin keys, for every combination of the name's readings:
        // initials, then the full pinyin, other characters as they are with
        // ASCII in lower case.
        // A name of more than kWalkedNameLength units keeps the combinations
        // alone: walked, each keystroke read all of it (50 names of 10,240
        // characters took 15 ms a keystroke).
        if (writePinyinKeys(int(i), g.name, fullScratch, pinyinEnd, pinyin_.ascii.back()) &&
            g.name.size() <= kWalkedNameLength)
            beyond_.add(int(i), g.name);
        plain_.addUnits(g.name);
        plain_.endEntry();
        for (const auto* codes : {&g.productSns, &g.goodsCodes}) {
            if (!codes->has_value()) continue;
            for (const QString& c : **codes) {
                if (c.isEmpty()) continue;
                plain_.addUnits(c);
                plain_.endEntry();
            }
        }
    }
    pinyin_.bytes.resize(pinyinEnd);
    pinyin_.startGoods();
    beyond_.from.push_back(std::uint32_t(beyond_.bytes.size()));
    plain_.startGoods();
}

bool GoodsSearchIndex::sharedTailContains(std::size_t l, const QByteArray& lowered) const {
    const SharedTail& t = shared_[l];
    const char* const base = pinyin_.bytes.data();
    const char* const text = lowered.constData();
    const std::size_t m = std::size_t(lowered.size());
    const std::size_t laterEnd = l + 1 < shared_.size() ? shared_[l + 1].startsFrom : sharedStarts_.size();
    // Each later combination: its initials from starts[0] (their part
    // before the tail as long as the first's), its full pinyin from
    // starts[1] to starts[2] (the kept start of the tail included).
    for (std::size_t at = t.startsFrom; at + 3 <= laterEnd; at += 3) {
        const std::uint32_t* starts = sharedStarts_.data() + at;
        const struct {
            const char* head;
            std::size_t headSize;
            const char* tail;
            std::size_t tailSize;
        } keys[2] = {{base + starts[0], t.initialsHead, base + t.initialsTailAt, t.initialsTailSize},
                     {base + starts[1], starts[2] - starts[1] - t.fullKept, base + t.fullTailAt, t.fullTailSize}};
        for (const auto& k : keys)
            for (std::size_t from = 0; from < k.headSize; ++from) {
                const std::size_t inHead = k.headSize - from;
                if (m <= inHead) {
                    if (std::memcmp(k.head + from, text, m) == 0) return true;
                } else if (m - inHead <= k.tailSize && std::memcmp(k.head + from, text, inHead) == 0 &&
                           std::memcmp(k.tail, text + inHead, m - inHead) == 0) {
                    return true;
                }
            }
    }
    return false;
}

void GoodsSearchIndex::scanAll(const QByteArray& plain, const QByteArray& lower, std::vector<int>& out) {
    byPinyin_.clear();
    byPlain_.clear();
    plain_.scan(plain, byPlain_);
    if (byPlain_.size() == goodsIds_.size()) {
        // Every goods already matches (the first digits of the barcodes).
        out.swap(byPlain_);
        return;
    }
    pinyin_.scan(lower, byPinyin_);
    std::set_union(byPinyin_.begin(), byPinyin_.end(), byPlain_.begin(), byPlain_.end(), std::back_inserter(out));
    // The names with readings beyond their combinations that did not match
    // yet; one whose readings lack a letter of the text cannot.
    byBeyond_.clear();
    const std::array<std::uint64_t, 2> letters = asciiOf(lower);
    std::array<std::uint64_t, 4> pairsOfText{0, 0, 0, 0};
    for (qsizetype i = 0; i + 1 < lower.size(); ++i) {
        const std::size_t bit = Beyond::pairBit(lower[i], lower[i + 1]);
        pairsOfText[bit >> 6] |= std::uint64_t(1) << (bit & 63);
    }
    if (std::size_t(lower.size()) > kSharedTailKept + 1 && !shared_.empty()) {
        for (std::size_t l = 0; l < shared_.size(); ++l) {
            const int g = shared_[l].goods;
            if (!std::binary_search(out.begin(), out.end(), g) && sharedTailContains(l, lower)) byBeyond_.push_back(g);
        }
        if (!byBeyond_.empty()) {
            byPinyin_.clear();
            std::set_union(out.begin(), out.end(), byBeyond_.begin(), byBeyond_.end(), std::back_inserter(byPinyin_));
            out.swap(byPinyin_);
            byBeyond_.clear();
        }
    }
    auto found = out.begin();
    for (std::size_t b = 0; b < beyond_.goods.size(); ++b) {
        const int g = beyond_.goods[b];
        const auto& mask = pinyin_.ascii[std::size_t(g)];
        if ((letters[0] & ~mask[0]) != 0 || (letters[1] & ~mask[1]) != 0) continue;
        const auto& held = beyond_.pairs[b];
        if ((pairsOfText[0] & ~held[0]) != 0 || (pairsOfText[1] & ~held[1]) != 0 || (pairsOfText[2] & ~held[2]) != 0 ||
            (pairsOfText[3] & ~held[3]) != 0)
            continue;
        found = std::lower_bound(found, out.end(), g);
        if (found != out.end() && *found == g) continue;
        if (beyond_.contains(b, lower)) byBeyond_.push_back(g);
    }
    if (byBeyond_.empty()) return;
    byPinyin_.clear();
    std::set_union(out.begin(), out.end(), byBeyond_.begin(), byBeyond_.end(), std::back_inserter(byPinyin_));
    out.swap(byPinyin_);
}

const std::vector<int>& GoodsSearchIndex::search(const QString& text) {
    std::vector<int>& out = next_;
    out.clear();
    const QString lower = text.toLower();
    if (text.isEmpty()) {
        out.resize(goodsIds_.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = int(i);
    } else if (text.contains(QChar(0))) {
        // Matches nothing: 0 only closes the entries.
    } else {
        const QByteArray plain = unitBytes(text);
        const QByteArray lowered = unitBytes(lower);
        // Whatever holds the longer text holds the shorter one too, so the
        // last matches are the only candidates; checking them one by one pays
        // while they are fewer than about a sixth of the menu, else one scan
        // of the buffers is quicker.
        const bool narrows = hasLast_ && !lastText_.isEmpty() && text.contains(lastText_) &&
                             lower.contains(lastLower_) && lastMatches_.size() * 6 < goodsIds_.size();
        if (plain.size() == 1 && lowered.size() == 1) {
            // One ASCII character: the presence masks answer exactly.
            const char p = plain[0];
            const char l = lowered[0];
            for (int g = 0; g < size(); ++g)
                if (pinyin_.holdsAscii(g, l) || plain_.holdsAscii(g, p)) out.push_back(g);
        } else if (narrows) {
            std::size_t b = 0;
            std::size_t l = 0;
            const bool pastKept = std::size_t(lowered.size()) > kSharedTailKept + 1;
            for (int g : lastMatches_) {
                while (b < beyond_.goods.size() && beyond_.goods[b] < g) ++b;
                const bool beyond = b < beyond_.goods.size() && beyond_.goods[b] == g;
                while (l < shared_.size() && shared_[l].goods < g) ++l;
                const bool shared = pastKept && l < shared_.size() && shared_[l].goods == g;
                if (pinyin_.contains(g, lowered) || plain_.contains(g, plain) || (beyond && beyond_.contains(b, lowered)) ||
                    (shared && sharedTailContains(l, lowered)))
                    out.push_back(g);
            }
        } else {
            scanAll(plain, lowered, out);
        }
    }
    lastText_ = text;
    lastLower_ = lower;
    std::swap(lastMatches_, next_);
    hasLast_ = true;
    return lastMatches_;
}

}  // namespace kelo
