// The keypad rules of the add-goods dialog's fields, as key sequences typed
// into a field from a given text and selection, and a fuzz run: whatever keys
// come, every field stays within its format and limits.
#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace kelo {
namespace {

using Insert = std::function<std::optional<KeypadResult>(const KeypadEdit&, const QString&)>;

// Types `keys` one after another, the caret where the last key left it.
KeypadResult type(const Insert& insert, KeypadEdit edit, const QStringList& keys) {
    // The result starts as the given text with the caret at the selection's extent, so a sequence
    // whose keys all return nullopt gives back what went in. The case that deletes at the start of
    // "25" can then expect the text "25" and caret 0.
    KeypadResult shown{edit.text, edit.extent};
    for (const QString& k : keys) {
        // A key that returns nullopt leaves the edit as it was, selection included, and the next
        // key acts on that same state.
        if (auto r = insert(edit, k)) {
            shown = *r;
            // The base and the extent both move to the new caret, which drops the selection. A
            // table row's selection can therefore be replaced just once, by the first accepted
            // key.
            edit = {r->text, r->caret, r->caret};
        }
    }
    return shown;
}

// Splitting on spaces lets "del" be one key beside the single characters, and skipping empty parts
// means a double space adds no empty key.
QStringList keysOf(const char* seq) { return QString::fromLatin1(seq).split(u' ', Qt::SkipEmptyParts); }

// One row gives the field before typing and what it must hold afterwards. Equal base and extent
// are a bare caret, different ones a selection, and -1 for both means that the field has no caret.
// The keys are in the form keysOf splits.
struct KeyCase {
    const char* name;
    const char* text;
    int base, extent;
    const char* keys;
    const char* expected;
    int caret;
};

// The quantity is put right after each key, not when typing ends. With the caret after the 1 of
// "105", del leaves "05", which becomes "5" with the caret at 0. In "10" the same del leaves "0",
// which becomes "1".
const KeyCase kQuantity[] = {
    {"0 into a selected quantity gives 1", "3", 0, 1, "0", "1", 1},
    {"a digit replaces the selection", "12", 0, 2, "5", "5", 1},
    {"deleting the last digit gives 1", "7", 1, 1, "del", "1", 1},
    {"delete at the start changes nothing", "25", 0, 0, "del", "25", 0},
    {"digits go in at the caret", "12", 1, 1, "9", "192", 2},
    {"no caret counts as the end", "4", -1, -1, "2 3", "423", 3},
    {"the point is no key of a quantity", "4", 1, 1, ". 5", "45", 2},
    {"a deletion leaving 0 gives 1", "10", 1, 1, "del del", "1", 1},
    {"a leading zero left by a deletion goes", "105", 1, 1, "del", "5", 0},
};

TEST(GoodsKeypadInput, quantity_key_sequences) {
    for (const KeyCase& c : kQuantity) {
        // This is the call without a maximum; the next test passes one as the third argument.
        const KeypadResult r = type([](const KeypadEdit& e, const QString& k) { return quantityKeyInsert(e, k); },
                                    {QString::fromLatin1(c.text), c.base, c.extent}, keysOf(c.keys));
        EXPECT_EQ(r.text, QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(r.caret, c.caret) << c.name;
    }
}

TEST(GoodsKeypadInput, quantity_is_capped_by_the_coupon_count) {
    // The largest count here is 3: a 5 typed over the selected 1 becomes 3, while a 2 is under the
    // limit and stays.
    const Insert capped = [](const KeypadEdit& e, const QString& k) { return quantityKeyInsert(e, k, 3); };
    EXPECT_EQ(type(capped, {"1", 0, 1}, {"5"}).text, u"3");
    // The next key goes in at the end of the capped text, and is capped again.
    EXPECT_EQ(type(capped, {"1", 0, 1}, {"5", "1"}).text, u"3");
    EXPECT_EQ(type(capped, {"1", 0, 1}, {"2"}).text, u"2");
}

// An unfinished weight such as "0." has to survive as typed, or no decimals could follow it. The
// three-decimal limit applies to the text the key would produce: "0.123" refuses a 4 at its end,
// yet takes a 7 when it is wholly selected, because the result is just "7".
const KeyCase kWeight[] = {
    {"a digit replaces a lone zero", "0", 1, 1, "5", "5", 1},
    {"the point keeps the zero", "0", 1, 1, ".", "0.", 2},
    {"three decimals, then no more digits", "0", 1, 1, ". 1 2 3 4", "0.123", 5},
    {"delete then a digit again", "0.123", 5, 5, "del 9", "0.129", 5},
    {"a whole selection takes a digit past three decimals", "0.123", 0, 5, "7", "7", 1},
    {"a second point is refused", "1.5", 3, 3, ". 2", "1.52", 4},
    {"deleting everything gives 0", "5", 1, 1, "del", "0", 1},
    {"digits after a whole number", "12", -1, -1, "3 . 5", "123.5", 5},
};

TEST(GoodsKeypadInput, weight_key_sequences) {
    for (const KeyCase& c : kWeight) {
        const KeypadResult r =
            type(&weightKeyInsert, {QString::fromLatin1(c.text), c.base, c.extent}, keysOf(c.keys));
        EXPECT_EQ(r.text, QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(r.caret, c.caret) << c.name;
    }
}

// A reduction may be empty, unlike a quantity or a weight, which fall back to 1 and 0. The last
// two arguments are the number of decimals and the ceiling. A capped amount prints with a decimal,
// 15 over 12 giving "12.0", while a capped rate of 12 over 10 gives "10".
TEST(GoodsKeypadInput, reduction_key_sequences) {
    const Insert rate = [](const KeypadEdit& e, const QString& k) { return reductionKeyInsert(e, k, 1, 10); };
    const Insert amount = [](const KeypadEdit& e, const QString& k) { return reductionKeyInsert(e, k, 2, 12); };
    const Insert amountOfHalf = [](const KeypadEdit& e, const QString& k) { return reductionKeyInsert(e, k, 2, 12.5); };
    const struct {
        const char* name;
        // The rows point at the three callables above, which have to stay alive until the loop
        // below has run.
        const Insert* insert;
        KeypadEdit from;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"rate 9.5, then a digit is refused", &rate, {"", -1, -1}, "9 . 5 3", "9.5"},
        {"rate 1 then 2 is capped at 10", &rate, {"", -1, -1}, "1 2", "10"},
        {"rate of exactly 10", &rate, {"", -1, -1}, "1 0", "10"},
        {"rate with a second point refused", &rate, {"", -1, -1}, "8 . .", "8."},
        {"amount off above the unit price becomes it", &amount, {"", -1, -1}, "1 5", "12.0"},
        {"amount off keeps two decimals", &amount, {"", -1, -1}, "3 . 4 5 6", "3.45"},
        {"a half-unit ceiling prints as itself", &amountOfHalf, {"", -1, -1}, "9 9", "12.5"},
        {"a selected rate is replaced by the key", &rate, {"8.5", 0, 3}, "7", "7"},
        {"delete in an empty field changes nothing", &rate, {"", -1, -1}, "del", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(type(*c.insert, c.from, keysOf(c.keys)).text, QString::fromLatin1(c.expected)) << c.name;
}

// A replacing key cannot pass the ceiling either: an amount off above the
// unit price would price the goods below nothing.
TEST(GoodsKeypadInput, a_replacing_key_is_capped_too) {
    // Dereferencing the result requires the key to be accepted: 9 replaces the selected 1, exceeds
    // 5 and comes back as the ceiling.
    EXPECT_EQ(reductionKeyInsert({"1", 0, 1}, QStringLiteral("9"), 2, 5)->text, u"5.0");
}

TEST(GoodsKeypadInput, any_key_sequence_keeps_every_field_within_its_limits) {
    const QStringList keys = keysOf("0 1 2 3 4 5 6 7 8 9 . del");
    // The fixed seed repeats the same keys and limits on each run, so a failure can be reproduced.
    QRandomGenerator rng(20261217);
    // A text without a point and one ending in a point both count 0 decimals; "1.25" counts 2.
    auto decimalsOf = [](const QString& t) {
        const qsizetype dot = t.indexOf(u'.');
        return dot < 0 ? 0 : int(t.size() - dot - 1);
    };
    for (int run = 0; run < 400; ++run) {
        KeypadEdit count{"1", 0, 1}, weight{"0", 0, 1}, reduce{"", -1, -1}, rate{"", -1, -1};
        // The upper bound of bounded is exclusive, so the maximum runs from 1 to 199, and the
        // price below from 0.01 to 49.99.
        const qint64 maxCount = rng.bounded(1, 200);
        const double plain = rng.bounded(1, 5000) / 100.0;
        for (int step = 0; step < 40; ++step) {
            const QString k = keys.at(rng.bounded(int(keys.size())));
            // Now and then the field gains the focus again: its whole text selected.
            const bool reselect = rng.bounded(8) == 0;
            // The key is applied first and the selection made afterwards, so it is the next key
            // that replaces the whole text. A refused key can still be followed by a reselection.
            auto next = [&](KeypadEdit& e, const std::optional<KeypadResult>& r) {
                if (r) e = {r->text, r->caret, r->caret};
                if (reselect) e = {e.text, 0, int(e.text.size())};
            };
            next(count, quantityKeyInsert(count, k, maxCount));
            next(weight, weightKeyInsert(weight, k));
            next(reduce, reductionKeyInsert(reduce, k, 2, plain));
            next(rate, reductionKeyInsert(rate, k, 1, 10));

            bool ok = false;
            // toLongLong also fails on an empty text or one with a point, so this checks the
            // format of the quantity as well as its range.
            const qint64 n = count.text.toLongLong(&ok);
            ASSERT_TRUE(ok && n >= 1 && n <= maxCount) << count.text.toStdString();
            weight.text.toDouble(&ok);
            ASSERT_TRUE(ok && weight.text.count(u'.') <= 1 && decimalsOf(weight.text) <= 3) << weight.text.toStdString();
            ASSERT_LE(keypadNumber(reduce.text), plain) << reduce.text.toStdString();
            ASSERT_LE(decimalsOf(reduce.text), 2) << reduce.text.toStdString();
            ASSERT_LE(keypadNumber(rate.text), 10) << rate.text.toStdString();
            ASSERT_LE(decimalsOf(rate.text), 1) << rate.text.toStdString();
            ASSERT_LE(rate.text.count(u'.') + reduce.text.count(u'.'), 2);
        }
    }
}

TEST(GoodsKeypadInput, number_texts) {
    EXPECT_EQ(keypadRealText(12, false), u"12.0");
    EXPECT_EQ(keypadRealText(12.5, false), u"12.5");
    EXPECT_EQ(keypadRealText(10, true), u"10");
    EXPECT_EQ(keypadDropZero(12.50), u"12.5");
    EXPECT_EQ(keypadDropZero(3.0), u"3");
    // As a double, 0.1 * 3 is slightly above 0.3, and printed at full precision it would show a
    // long tail of digits. This expects the tail to be rounded away before the zeros are dropped.
    EXPECT_EQ(keypadDropZero(0.1 * 3), u"0.3");
    // Text that is no number reads as 0, so callers can compare the value with a limit without
    // checking the text first.
    EXPECT_EQ(keypadNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(keypadNumber(QStringLiteral("0.")), 0);
    EXPECT_EQ(keypadNumber(QStringLiteral("2.5")), 2.5);
}

}  // namespace
}  // namespace kelo
