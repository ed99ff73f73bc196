#include "pages/checkstand/menu/components/search/goods_search_index.h"

#include "utils/pinyin/pinyin.h"

#include <algorithm>
#include <cstring>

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

void GoodsSearchIndex::clear() {
    goodsIds_.clear();
    pinyin_ = {};
    plain_ = {};
    lastText_.clear();
    lastLower_.clear();
    lastMatches_.clear();
    hasLast_ = false;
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
    // fields is waiting on memory: the records a few goods ahead, and the
    // name texts of the nearer ones, are asked for early.
    constexpr qsizetype kAheadRecords = 8;
    constexpr qsizetype kAheadTexts = 4;
    for (qsizetype i = 0; i < goods.size(); ++i) {
        if (i + kAheadRecords < goods.size()) {
            const GoodsListStruct& ahead = goods[i + kAheadRecords];
            __builtin_prefetch(&ahead.id);
            __builtin_prefetch(&ahead.name);
            __builtin_prefetch(&ahead.goodsCodes);
            __builtin_prefetch(&ahead.productSns);
        }
        if (i + kAheadTexts < goods.size()) __builtin_prefetch(goods[i + kAheadTexts].name.constData());
        const GoodsListStruct& g = goods[i];
        goodsIds_.push_back(g.id);
        pinyin_.offsets.push_back(std::uint32_t(pinyinEnd));
        pinyin_.ascii.push_back({0, 0});
        plain_.startGoods();
        // The pinyin keys, for every combination of the name's readings:
        // initials, then the full pinyin, other characters as they are with
        // ASCII in lower case. A unit gives at most 3 bytes to each key, a
        // character with a reading 1 to the initials and a syllable to the
        // full pinyin. The initials are as long in every combination, so
        // after the first one the full pinyin is written in place; the first
        // gathers it aside.
        const std::size_t unitRoom = std::size_t(std::max(3, pinyin::table::kMaxSyllableLength));
        const std::size_t variantRoom = std::size_t(g.name.size()) * (3 + unitRoom) + 2;
        if (fullScratch.size() < variantRoom) fullScratch.resize(variantRoom);
        char* out = nullptr;
        char* full = nullptr;
        std::size_t initialsSize = 0;
        bool first = true;
        auto& mask = pinyin_.ascii.back();
        pinyin::forEachVariant(
            g.name, pinyin::kMaxVariants,
            [&] {
                // Grown a page-sized step at a time, so only memory that is
                // written is touched.
                if (pinyin_.bytes.size() < pinyinEnd + variantRoom)
                    pinyin_.bytes.resize(pinyinEnd + variantRoom + 16384);
                out = pinyin_.bytes.data() + pinyinEnd;
                full = first ? fullScratch.data() : out + initialsSize + 1;
            },
            [&](QLatin1StringView r) {
                *out++ = r.front().toLatin1();
                // A syllable is a few lower-case letters, all in the mask's
                // second word: copied and marked in one short loop.
                for (char ch : r) {
                    *full++ = ch;
                    mask[1] |= std::uint64_t(1) << (std::uint8_t(ch) & 63);
                }
            },
            [&](QStringView units) {
                char* const from = out;
                out = writeUnits(out, units, true);
                // The same in every combination: marked in the first.
                if (first)
                    for (const char* b = from; b < out; ++b)
                        if (const auto u = std::uint8_t(*b); u < 0x80) mask[u >> 6] |= std::uint64_t(1) << (u & 63);
                std::memcpy(full, from, std::size_t(out - from));
                full += out - from;
            },
            [&] {
                *out++ = 0;
                if (first) {
                    initialsSize = std::size_t(out - (pinyin_.bytes.data() + pinyinEnd)) - 1;
                    const std::size_t fullSize = std::size_t(full - fullScratch.data());
                    std::memcpy(out, fullScratch.data(), fullSize);
                    full = out + fullSize;
                    first = false;
                }
                *full++ = 0;
                pinyinEnd = std::size_t(full - pinyin_.bytes.data());
            });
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
    plain_.startGoods();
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
            for (int g : lastMatches_)
                if (pinyin_.contains(g, lowered) || plain_.contains(g, plain)) out.push_back(g);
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
