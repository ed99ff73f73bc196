#pragma once
// GoodsSearchIndex: finds the goods of the menu that a cashier's search text
// names, without asking the back-end. A goods matches when the lower-cased
// text is part of its pinyin initials or full pinyin (in any combination of
// the readings of its characters: "cq" finds 重庆), or the text as typed is
// part of its name (case-sensitive), a product number or a goods code. Plain
// substrings: no character of the text is special.
//
// A name whose characters have more reading combinations than the keys
// hold (pinyin::kMaxVariants) is also walked by every reading when the keys
// do not match, so every reading finds it (names of up to 64 characters;
// a longer one keeps the bounded combinations).
//
// The keys of every goods sit in two flat buffers (pinyin keys, then name and
// codes), each entry closed by a 0, with an offsets table per goods, so a
// search is one vectorised scan over each buffer. A text that extends the
// previous one only re-checks the previous matches, when they are few.
//
//   GoodsSearchIndex index;
//   index.build(sale->allGoodsList);
//   for (int at : index.search(text)) show(sale->allGoodsList[at]);
#include "pages/checkstand/models/goods_list_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kelo {

// The longest name (in UTF-16 units) searched by readings beyond its
// bounded combinations.
inline constexpr qsizetype kWalkedNameLength = 64;

// A longer name's combinations after its first keep, of the part that is
// the same in all of them, this many bytes: a text up to one byte longer is
// found by the scan, a longer one by a walk of the few long names.
inline constexpr std::size_t kSharedTailKept = 256;

// The search keys of one goods.
struct GoodsSearchKeys {
    qint64 goodsId = 0;
    // The pinyin of the name for the combinations of its characters'
    // readings (at most pinyin::kMaxVariants, the most common first), each
    // apart by U+0000, which a search text never holds, so no match spans
    // two of them; goodsMatch walks the name by every reading besides.
    QString initials;            // pinyin initials of the name
    QString fullPinyin;          // full pinyin of the name, syllables joined
    QString name;                // as it is
    QStringList productNumbers;  // the non-empty `productSns`
    QStringList goodsCodes;      // the non-empty `goodsCodes`
};

GoodsSearchKeys goodsSearchKeys(const GoodsListStruct& goods);

// Whether one goods matches a search text. An empty text matches every
// goods; a text holding U+0000 matches none.
bool goodsMatch(const QString& text, const GoodsSearchKeys& keys);

class GoodsSearchIndex {
public:
    // The keys of every goods, in the list's order; forgets the last search.
    void build(const QList<GoodsListStruct>& goods);
    void clear();

    // Positions in the built list of the goods that match, in list order;
    // every position for an empty text. Valid until the next search or
    // build (the buffers are reused, so a search allocates nothing).
    const std::vector<int>& search(const QString& text);

    int size() const { return int(goodsIds_.size()); }
    qint64 goodsId(int position) const { return goodsIds_[std::size_t(position)]; }

private:
    // One kind of keys of every goods, as bytes: each UTF-16 unit written
    // on its own in one to three bytes (so that a match of bytes is a match
    // of units, lone surrogates included), each entry closed by a 0 byte.
    struct Keys {
        std::vector<char> bytes;
        std::vector<std::uint32_t> offsets;  // goods g: [offsets[g], offsets[g + 1])
        // Which ASCII characters each goods' entries hold: a one-letter or
        // one-digit search (the commonest) reads these, not the bytes.
        std::vector<std::array<std::uint64_t, 2>> ascii;
        void startGoods() {
            offsets.push_back(std::uint32_t(bytes.size()));
            ascii.push_back({0, 0});
        }
        // Writes the units and marks their ASCII bytes in the goods' mask.
        void addUnits(QStringView units);
        void endEntry() { bytes.push_back(0); }
        bool holdsAscii(int goods, char c) const {
            return (ascii[std::size_t(goods)][std::size_t(c) >> 6] >> (std::size_t(c) & 63)) & 1;
        }
        bool contains(int goods, const QByteArray& needle) const;
        // Appends every goods holding needle, in order.
        void scan(const QByteArray& needle, std::vector<int>& out) const;
    };

    void scanAll(const QByteArray& plain, const QByteArray& lower, std::vector<int>& out);
    // Writes the pinyin keys of one name at pinyinEnd (room for every
    // combination made ahead), marks the ASCII bytes of every reading, and
    // moves pinyinEnd; true when a reading is in none of the combinations.
    bool writePinyinKeys(int position, QStringView name, std::vector<char>& fullScratch, std::size_t& pinyinEnd,
                         std::array<std::uint64_t, 2>& mask);
    // Whether `lowered` (longer than kSharedTailKept + 1 bytes) begins in a
    // later combination of shared_[l] before its shared tail and runs on
    // into the tail.
    bool sharedTailContains(std::size_t l, const QByteArray& lowered) const;

    std::vector<qint64> goodsIds_;
    Keys pinyin_;  // initials, full pinyin
    Keys plain_;   // name, product numbers, goods codes
    // The goods, in order, whose names have more reading combinations than
    // the keys hold: each character's ways of being written (each reading,
    // or its own bytes as in the keys), which a search walks when the keys
    // did not match. Memory grows with the names' length, not with their
    // combinations.
    struct Beyond {
        std::vector<int> goods;
        std::vector<std::uint32_t> from;  // goods b's characters: bytes[from[b], from[b + 1])
        // Per character: its count of ways, then per way its length (with
        // 0x80 for a reading, whose initial is its first byte) and bytes.
        std::vector<char> bytes;
        // Which pairs of bytes, hashed, may follow each other in some key of
        // goods b: a text holding a pair that none does is not walked.
        std::vector<std::array<std::uint64_t, 4>> pairs;
        static std::size_t pairBit(char a, char b) { return (std::uint8_t(a) * 31u + std::uint8_t(b)) & 255u; }
        void add(int position, QStringView name);
        // Whether `lowered` (as unit bytes) is part of the initials or the
        // full pinyin of goods b in some combination of its readings.
        bool contains(std::size_t b, const QByteArray& lowered) const;
    };
    Beyond beyond_;
    // The long names (over kWalkedNameLength) whose later combinations keep
    // only the start of the part after their last character with a choice,
    // the same in every combination (a description pasted into the name
    // would otherwise be held 16 times and scanned at every keystroke).
    struct SharedTail {
        int goods;
        std::uint32_t initialsTailAt;  // the first combination's tail, in pinyin_.bytes
        std::uint32_t initialsTailSize;
        std::uint32_t initialsKept;
        std::uint32_t fullTailAt;
        std::uint32_t fullTailSize;
        std::uint32_t fullKept;
        std::uint32_t initialsHead;  // the initials' part before the tail
        std::uint32_t startsFrom;    // in sharedStarts_: three offsets a later combination
    };
    std::vector<SharedTail> shared_;
    std::vector<std::uint32_t> sharedStarts_;
    std::vector<int> byBeyond_;
    QString lastText_;
    QString lastLower_;
    std::vector<int> lastMatches_;
    std::vector<int> next_;  // the search being made, then swapped with lastMatches_
    std::vector<int> byPinyin_;
    std::vector<int> byPlain_;
    bool hasLast_ = false;
};

}  // namespace kelo
