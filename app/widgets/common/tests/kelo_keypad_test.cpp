/*
 * Checks amount entry from both ends: functions that turn a text, a selection and a key into the
 * next text and caret, and the keypad widget that lays out the keys and reports taps.
 * keloKeypadApply computes the edit as a plain value, and keloKeypadAmountAccepts says whether an
 * amount may take the key. The insert functions carry the edit out on a KeloTextController, the
 * double one ignoring a key the amount rule refuses. The keypad's key signal delivers the key
 * together with its kind, the same type by which the functions tell digits, delete and quick
 * amounts apart.
 */
#include "widgets/common/kelo_keypad.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelo;
using Sel = KeloTextSelection;
using Type = KeloKeyboardKeyType;

namespace {

// One key press: the text and selection before it, the key with its options, and the text and
// selection wanted after it. A default Sel{} means that there is no caret, in the input as well as
// in the result.
struct KeyCase {
    const char* name;
    QString text;
    Sel selection;
    QString key;
    // max is compared with the text as it would be after the key: "49" and "9" give 499, which is
    // below 500 and stays, while "499" and "9" give 4999 and are replaced by "500". That
    // replacement also clears the caret, so the next key is appended.
    KeloKeypadInsertOptions options;
    QString wantText;
    Sel wantSelection;
};

}  // namespace

TEST(KeypadInsertion, each_key_on_a_text_with_a_selection) {
    // A selection with any width counts as the whole text: with 1 to 3 of "12.5" selected, "3"
    // leaves just "3", and delete leaves nothing. Range(3, 1) runs backwards and acts the same.
    // Without a caret, keys and delete work at the end. A quick amount replaces the text even with
    // a plain caret, so "35" becomes "100" and not "31005".
    const KeyCase cases[] = {
        {"delete at the end", "12", Sel::collapsed(2), "del", {}, "1", Sel::collapsed(1)},
        {"delete at the start does nothing", "12", Sel::collapsed(0), "del", {}, "12", Sel::collapsed(0)},
        {"delete in the middle", "123", Sel::collapsed(2), "del", {}, "13", Sel::collapsed(1)},
        {"delete on an empty text", "", Sel{}, "del", {}, "", Sel::collapsed(0)},
        {"delete without a caret counts from the end", "12", Sel{}, "del", {}, "1", Sel::collapsed(1)},
        {"delete over a selection empties", "12.5", Sel::range(1, 3), "del", {}, "", Sel::collapsed(0)},
        {"a key over the whole text replaces it", "12.5", Sel::range(0, 4), "3", {}, "3", Sel::collapsed(1)},
        {"a key over part of the text replaces all of it", "12.5", Sel::range(3, 1), "3", {}, "3", Sel::collapsed(1)},
        {"insert at the caret", "12", Sel::collapsed(1), "5", {}, "152", Sel::collapsed(2)},
        {"insert without a caret appends", "12", Sel{}, "3", {}, "123", Sel::collapsed(3)},
        {"a second point through the integer rule", "12.5", Sel::collapsed(4), ".", {}, "12.5.", Sel::collapsed(5)},
        {"a quick amount replaces the text", "35", Sel::collapsed(1), "100", {.keyType = Type::wholeNum}, "100",
         Sel::collapsed(3)},
        {"below the maximum", "49", Sel::collapsed(2), "9", {.max = Number(500)}, "499", Sel::collapsed(3)},
        {"above the maximum becomes the maximum without a caret", "499", Sel::collapsed(3), "9", {.max = Number(500)},
         "500", Sel{}},
        {"a real maximum", "99", Sel{}, "9", {.max = Number(99.99)}, "99.99", Sel{}},
        {"an unparsable text counts as 0 against the maximum", "ab", Sel{}, "c", {.max = Number(5)}, "abc",
         Sel::collapsed(3)},
    };
    for (const KeyCase& c : cases) {
        const KeloTextEditingValue got = keloKeypadApply({c.text, c.selection}, c.key, c.options);
        EXPECT_EQ(got.text, c.wantText) << c.name;
        // Base and extent are printed because a bare mismatch would not tell where the caret went.
        EXPECT_EQ(got.selection, c.wantSelection) << c.name << " got " << got.selection.base << "," << got.selection.extent;
    }
}

TEST(KeypadInsertion, amounts_take_at_most_two_fraction_digits_and_one_point) {
    struct Case {
        const char* name;
        QString text;
        Sel selection;
        QString key;
        // Without a type no amount rule applies, so even a third fraction digit passes.
        std::optional<Type> type;
        bool accepted;
    };
    // What counts is where the digit would go. In "12.50" a caret at 3 is behind the point, where
    // two digits already stand, so the digit is refused; at 2 it lengthens the whole part and is
    // taken. A selection over the full text is about to be replaced, so its fraction does not
    // matter.
    const Case cases[] = {
        {"third fraction digit at the end", "12.50", Sel::collapsed(5), "1", Type::singleNum, false},
        {"third fraction digit without a caret", "12.50", Sel{}, "1", Type::singleNum, false},
        {"right after the point", "12.50", Sel::collapsed(3), "1", Type::singleNum, false},
        {"a digit before the point", "12.50", Sel::collapsed(2), "1", Type::singleNum, true},
        {"over the whole text", "12.50", Sel::range(0, 5), "3", Type::singleNum, true},
        {"second fraction digit", "12.5", Sel::collapsed(4), "3", Type::singleNum, true},
        {"a second point", "12.5", Sel::collapsed(4), ".", Type::singleNum, false},
        {"a first point", "12", Sel::collapsed(2), ".", Type::singleNum, true},
        {"delete is always taken", "12.50", Sel::collapsed(5), "del", Type::delete_, true},
        {"a quick amount is always taken", "12.50", Sel::collapsed(5), "100", Type::wholeNum, true},
        {"no key type", "12.50", Sel::collapsed(5), "1", std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keloKeypadAmountAccepts({c.text, c.selection}, c.type, c.key), c.accepted) << c.name;
}

TEST(KeypadInsertion, the_functions_edit_the_controller_and_call_back) {
    KeloTextController ctl(QStringLiteral("12.50"));
    // The caret stands between "12" and ".50", so the key goes in there and the caret moves on to
    // 3.
    ctl.setSelection(Sel::collapsed(2));
    int calls = 0;
    doubleInsertByKeloKeypad(ctl, Type::singleNum, "1", {.callback = [&] { ++calls; }});
    EXPECT_EQ(ctl.text(), "121.50");
    EXPECT_EQ(ctl.selection(), Sel::collapsed(3));
    EXPECT_EQ(calls, 1);

    // Position 6 is the end of "121.50", behind two fraction digits, so the next key is refused.
    ctl.setSelection(Sel::collapsed(6));
    doubleInsertByKeloKeypad(ctl, Type::singleNum, "1", {.callback = [&] { ++calls; }});
    EXPECT_EQ(ctl.text(), "121.50");  // ignored, and no callback
    EXPECT_EQ(calls, 1);

    // Created after the edits above, so it counts the delete alone.
    QSignalSpy texts(&ctl, &KeloTextController::textChanged);
    intInsertByKeloKeypad(nullptr, ctl, "del");
    EXPECT_EQ(ctl.text(), "121.5");
    // One key press gives one textChanged, although text and caret both change.
    EXPECT_EQ(texts.count(), 1);
}

TEST(NumericKeypad, lays_out_its_three_variants) {
    // The first argument drops the point, the second adds the clear key. Clear takes the first
    // cell of the last row and leaves no room for the point, so with it the first argument makes
    // no difference and four combinations give three layouts.
    EXPECT_EQ(KeloNumericKeypad::rows(false, false).last(), (QStringList{"0", ".", "del"}));
    EXPECT_EQ(KeloNumericKeypad::rows(false, true).last(), (QStringList{"clear", "0", "del"}));
    EXPECT_EQ(KeloNumericKeypad::rows(true, false).last(), (QStringList{"0", "del"}));
    EXPECT_EQ(KeloNumericKeypad::rows(true, true).last(), (QStringList{"clear", "0", "del"}));

    KeloNumericKeypad plain({.width = 332, .height = 282});
    // Three columns of 110 and four rows of 70 take 330 by 280, which leaves 2 of the given width
    // and height.
    EXPECT_EQ(plain.cellSize(), QSizeF(110, 70));
    ASSERT_EQ(plain.keys().size(), 12);
    const KeloKeyboardKeyV2* dot = plain.keyFor(".");
    // Lines are drawn only between keys: "." is in the middle of the last row and has neighbours
    // left, right and above, while "1" has none above and "4" none to its left.
    EXPECT_TRUE(dot->spec().leftBorder && dot->spec().rightBorder && dot->spec().topBorder);
    EXPECT_FALSE(plain.keyFor("1")->spec().topBorder);
    EXPECT_TRUE(plain.keyFor("5")->spec().leftBorder);
    EXPECT_FALSE(plain.keyFor("4")->spec().leftBorder);
    EXPECT_EQ(plain.keyFor("1")->roundedCorner(), KeloKeyCorner::topLeft);
    EXPECT_EQ(plain.keyFor("del")->roundedCorner(), KeloKeyCorner::bottomRight);

    KeloNumericKeypad noDot({.width = 332, .height = 282, .noDot = true});
    // One key fewer than the plain pad: the point is gone and delete spreads over its cell, 2 x
    // 110 = 220.
    ASSERT_EQ(noDot.keys().size(), 11);
    EXPECT_EQ(noDot.keyFor("del")->width(), 220);  // two cells
    EXPECT_TRUE(noDot.keyFor("del")->spec().leftBorder);
    // The wide key reaches the right edge of the pad, so no line is needed there.
    EXPECT_FALSE(noDot.keyFor("del")->spec().rightBorder);

    KeloNumericKeypad withClear({.width = 332, .height = 282, .withClear = true});
    // Clear takes over the bottom left corner, and with it the rounding.
    EXPECT_EQ(withClear.keyFor("clear")->roundedCorner(), KeloKeyCorner::bottomLeft);
    // "0" sits in the middle of the last row: framed, and not rounded.
    EXPECT_TRUE(withClear.keyFor("0")->spec().leftBorder && withClear.keyFor("0")->spec().rightBorder);
    EXPECT_EQ(withClear.keyFor("0")->spec().cornerRadius, 0);
}

TEST(NumericKeypad, reports_keys_with_their_kind_unless_disabled) {
    KeloNumericKeypad pad({.width = 332, .height = 282, .withClear = true});
    // The pad is shown at its own size, so the laid-out keys are where the taps land.
    test::showWindow(&pad, pad.size());
    QSignalSpy keys(&pad, &KeloNumericKeypad::key);
    test::tap(pad.keyFor("7"));
    test::tap(pad.keyFor("del"));
    test::tap(pad.keyFor("clear"));
    ASSERT_EQ(keys.count(), 3);
    // A signal's arguments are the key's text first, then its kind.
    EXPECT_EQ(keys[0][0].toString(), "7");
    EXPECT_EQ(keys[0][1].value<KeloKeyboardKeyType>(), Type::singleNum);
    EXPECT_EQ(keys[1][1].value<KeloKeyboardKeyType>(), Type::delete_);
    EXPECT_EQ(keys[2][1].value<KeloKeyboardKeyType>(), Type::clear);

    pad.setKeypadDisabled(true);
    test::tap(pad.keyFor("7"));
    // The keys stay in place while the pad is disabled, but a tap adds no signal to the three from
    // before.
    EXPECT_EQ(keys.count(), 3);
}
