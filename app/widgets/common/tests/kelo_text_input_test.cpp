/*
 * Checks text entry from the bottom up: first the pure rules for parsing, filtering, clamping and
 * length, then the text field that applies formatters between an editor and its controller, then
 * the form input that adds clamping, reports and focus behaviour, and last the labelled row around
 * a field. In the widget tests keys, pastes and taps go to the real Qt editor, and the result is
 * read from the editor, the controller and the signals, which have to agree. Focus matters
 * throughout, so the tests set it and let the event loop run before they type. The clipboard and
 * the currency symbol source are shared by the whole process, so each test that uses one sets it
 * itself.
 */
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/text_input_binding.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;
using Sel = KeloTextSelection;

TEST(InputRules, reads_typed_numbers) {
    struct Case {
        const char* text;
        std::optional<Number> want;
    };
    // Text without a point or exponent is expected as a qint64, the rest as a double. Spaces
    // around a number are accepted, but one stray character after it ("12a") or a second point
    // voids the whole text instead of yielding the part that parses.
    const Case cases[] = {
        {"7", Number(qint64(7))}, {"007", Number(qint64(7))}, {"12.50", Number(12.5)}, {".5", Number(0.5)},
        {"12.", Number(12.0)},     {" 3 ", Number(qint64(3))}, {"1e3", Number(1000.0)}, {"", std::nullopt},
        {"abc", std::nullopt},     {"1.2.3", std::nullopt},    {"inf", std::nullopt},   {"12a", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(keloParseNumber(QString::fromLatin1(c.text)), c.want) << c.text;
}

TEST(InputRules, digit_filters_keep_the_leading_number) {
    struct Case {
        bool integerMode;
        int decimalDigits;
        QString typed;
        Sel caret;
        QString kept;
        Sel keptCaret;
    };
    // Only a match at the very start is kept: "12a" gives "12", while "a12" gives nothing, though
    // digits follow. The caret is pulled back only when the kept text ends before it: in "12.3456"
    // a caret at 7 lands at 5, the length of "12.34", but one at 1 in "12.3x" stays at 1.
    const Case cases[] = {
        {false, 2, "12.3456", Sel::collapsed(7), "12.34", Sel::collapsed(5)},
        {false, 3, "12.3456", Sel::collapsed(7), "12.345", Sel::collapsed(6)},
        {false, 4, "12.3456", Sel::collapsed(7), "12.34", Sel::collapsed(5)},  // any other value: two
        {false, 2, "abc", Sel::collapsed(3), "", Sel::collapsed(0)},
        {false, 2, "a12", Sel::collapsed(3), "", Sel::collapsed(0)},
        {false, 2, "12a", Sel::collapsed(3), "12", Sel::collapsed(2)},
        {false, 2, "1.2.3", Sel::collapsed(5), "1.2", Sel::collapsed(3)},
        {false, 2, "12.", Sel::collapsed(3), "12.", Sel::collapsed(3)},
        {false, 2, "007", Sel::collapsed(1), "007", Sel::collapsed(1)},
        {true, 2, "12.5", Sel::collapsed(4), "12", Sel::collapsed(2)},
        {true, 2, "-5", Sel::collapsed(2), "", Sel::collapsed(0)},
        {false, 2, "12.3x", Sel::collapsed(1), "12.3", Sel::collapsed(1)},  // the caret keeps its place
    };
    for (const Case& c : cases) {
        const KeloTextEditingValue got = keloAllowFilter(keloDigitPattern(c.integerMode, c.decimalDigits), {c.typed, c.caret});
        EXPECT_EQ(got.text, c.kept) << c.typed.toStdString();
        EXPECT_EQ(got.selection, c.keptCaret) << c.typed.toStdString();
    }
}

TEST(InputRules, typed_values_are_clamped_to_max_then_min) {
    struct Case {
        const char* text;
        std::optional<Number> min, max;
        const char* reported;
        bool replaced;
    };
    // Empty or unreadable text counts as 0. With a minimum of 0 an empty field therefore reports
    // "0" and is left alone, with a minimum of 1 it is replaced by "1". The replaced flag is about
    // clamping, not spelling: "007" reports "7" and stays as typed. With minimum 10 and maximum 3,
    // "5" first drops to 3 and then rises to 10, so the minimum wins.
    const Case cases[] = {
        {"250", {}, Number(200), "200", true},
        {"200", {}, Number(200), "200", false},
        {"", Number(0), {}, "0", false},
        {"", Number(1), {}, "1", true},
        {"007", {}, {}, "7", false},
        {"12.50", {}, {}, "12.5", false},
        {"12.0", {}, {}, "12.0", false},
        {"abc", {}, Number(5), "0", false},
        {"99", Number(1), Number(5), "5", true},
        {"5", Number(10), Number(3), "10", true},  // max first, then min
        {"0.5", Number(1), {}, "1", true},
        {"150.75", {}, Number(99.99), "99.99", true},
    };
    for (const Case& c : cases) {
        const KeloClampOutcome out = keloClampTyped(QString::fromLatin1(c.text), c.min, c.max);
        EXPECT_EQ(out.reported, c.reported) << c.text;
        EXPECT_EQ(out.replaced, c.replaced) << c.text;
    }
}

TEST(InputRules, the_length_limit_refuses_what_does_not_fit) {
    // A formatter receives the value before the edit and the value after it, and returns the one
    // to use.
    const KeloInputFormatter limit = keloLengthLimitFormatter(3);
    EXPECT_EQ(limit({"ab", Sel::collapsed(2)}, {"abc", Sel::collapsed(3)}).text, "abc");
    EXPECT_EQ(limit({"abc", Sel::collapsed(3)}, {"abcd", Sel::collapsed(4)}), (KeloTextEditingValue{"abc", Sel::collapsed(3)}));
    // There is room for part of the new text, so it is cut instead of refused: "a1234" becomes
    // "a12" and the caret comes back from 5 to 3, since it may not lie beyond the end.
    EXPECT_EQ(limit({"a", Sel::collapsed(1)}, {"a1234", Sel::collapsed(5)}), (KeloTextEditingValue{"a12", Sel::collapsed(3)}));
}

TEST(KeloTextField, follows_its_controller_and_reports_user_edits) {
    KeloTextController ctl(QStringLiteral("35"));
    KeloTextField field({.controller = &ctl});
    test::showWindow(&field, {200, 30});
    ASSERT_NE(field.lineEdit(), nullptr);
    EXPECT_EQ(field.lineEdit()->text(), "35");
    // The end of a range is exclusive: 1 to 3 covers the second and third characters, "23".
    ctl.setValue({"1234", Sel::range(1, 3)});
    EXPECT_EQ(field.lineEdit()->text(), "1234");
    EXPECT_EQ(field.lineEdit()->selectedText(), "23");

    QSignalSpy changed(&field, &KeloTextField::changed);
    field.lineEdit()->setFocus();
    // This also drops the selection; otherwise the key would replace "23" instead of being added
    // at the end.
    field.lineEdit()->setCursorPosition(4);
    QTest::keyClicks(field.lineEdit(), "5");
    EXPECT_EQ(ctl.text(), "12345");
    EXPECT_EQ(ctl.selection(), Sel::collapsed(5));
    ASSERT_EQ(changed.count(), 1);
    ctl.setText(QStringLiteral("9"));  // programmatic: no changed()
    EXPECT_EQ(changed.count(), 1);
}

// A dialog that closes over a field being typed into: the focus leaves the
// editor while the field is destroyed, and the editor drops its selection.
TEST(KeloTextField, a_focused_field_that_is_destroyed_leaves_its_controller_alone) {
    KeloTextController ctl(QStringLiteral("abc"));
    QWidget window;
    auto* field = new KeloTextField({.controller = &ctl}, &window);
    test::showWindow(&window, {200, 30});
    field->lineEdit()->setFocus();
    // Without real focus the deletion below would cause no focus loss, and the test would pass
    // without testing anything.
    ASSERT_TRUE(test::waitFor([&] { return field->lineEdit()->hasFocus(); }));
    ctl.setSelection(Sel::range(0, 3));
    ASSERT_EQ(field->lineEdit()->selectedText(), "abc");
    // Created after the selection is set, so the spy counts only what the deletion causes.
    QSignalSpy touched(&ctl, &KeloTextController::changed);
    delete field;
    EXPECT_EQ(touched.count(), 0) << "the controller may be gone by then";
    EXPECT_EQ(ctl.selection(), Sel::range(0, 3));
}

// A hint too wide for the field is drawn smaller until it fits, never below
// three fifths of the field's size; typed text has the field's own size.
TEST(KeloTextField, a_wide_hint_shrinks_to_fit_and_typed_text_keeps_its_size) {
    KeloTextController ctl;
    KeloTextField field({.controller = &ctl, .fontSize = 20});
    const QString longHint = QStringLiteral("Set a 6-20 character sign-in password");
    field.setHintText(longHint);
    test::showWindow(&field, {300, 40});
    QLineEdit* line = field.lineEdit();
    // QLineEdit leaves 2 pixels free on either side of its text beyond the margins, hence the 4.
    const int room = line->contentsRect().marginsRemoved(line->textMargins()).width() - 4;
    EXPECT_LT(line->font().pixelSize(), 20);
    // Three fifths of 20 is 12.
    EXPECT_GE(line->font().pixelSize(), 12);
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(longHint), room);

    ctl.setText(QStringLiteral("secret"));
    // QLineEdit draws hint and text with one font, so the size has to change whenever the field
    // turns from empty to filled or back.
    EXPECT_EQ(line->font().pixelSize(), 20);
    ctl.setText({});
    EXPECT_LT(line->font().pixelSize(), 20);

    field.setHintText(QStringLiteral("Mobile"));
    EXPECT_EQ(line->font().pixelSize(), 20);
    // Far too long for any size: the smallest size, and Qt elides the rest.
    field.setHintText(QString(200, u'W'));
    EXPECT_EQ(line->font().pixelSize(), 12);
}

TEST(KeloTextField, formatters_apply_to_typing_and_pasting) {
    KeloTextField field({.maxLength = 6, .formatters = {keloAllowFormatter(keloDigitPattern(false, 2))}});
    test::showWindow(&field, {200, 30});
    field.lineEdit()->setFocus();
    // The rule runs after every key: "1a" falls back to "1", then "12", "12." and so on up to
    // "12.34", where the final 5 would be a third decimal and is dropped.
    QTest::keyClicks(field.lineEdit(), "1a2.345");
    EXPECT_EQ(field.text(), "12.34");
    field.controller()->clear();
    QApplication::clipboard()->setText(QStringLiteral("98765.4321"));
    field.lineEdit()->paste();
    EXPECT_EQ(field.text(), "98765.");  // the digits rule, then six characters
    EXPECT_EQ(field.lineEdit()->text(), "98765.");
}

TEST(KeloTextField, autofocus_is_for_keypad_fields_only) {
    QWidget window;
    auto* plain = new KeloTextField({.autofocus = true}, &window);
    test::showWindow(&window, {300, 100});
    // Focus could arrive late, so the event loop runs for a while before its absence is checked.
    test::spin(30ms);
    EXPECT_FALSE(plain->editorHasFocus());
    EXPECT_FALSE(plain->autofocusInEffect());
    EXPECT_FALSE(KeloTextInputFocusNode::isMarked(plain->editor()));

    QWidget window2;
    KeloTextController ctl;
    // Read-only stops the keyboard but neither the focus nor the controller, so a keypad that
    // writes to the controller can still fill this field.
    auto* keypad = new KeloTextField({.controller = &ctl, .keypadField = true, .autofocus = true, .readOnly = true},
                                     &window2);
    test::showWindow(&window2, {300, 100});
    ASSERT_TRUE(test::waitFor([&] { return keypad->editorHasFocus(); }, 1s));
    EXPECT_TRUE(KeloTextInputFocusNode::isMarked(keypad->editor()));
    QTest::keyClicks(keypad->lineEdit(), "12");
    EXPECT_EQ(ctl.text(), "");  // read-only: only the controller edits it
    ctl.setText(QStringLiteral("88"));
    EXPECT_EQ(keypad->lineEdit()->text(), "88");
}

TEST(KeloTextField, keyboard_type_follows_the_lines_and_taps_arrive_later) {
    KeloTextField one;
    KeloTextField three({.maxLines = 3});
    EXPECT_EQ(one.keyboardType(), KeloInputType::text);
    EXPECT_EQ(three.keyboardType(), KeloInputType::multiline);
    EXPECT_NE(three.plainTextEdit(), nullptr);
    EXPECT_TRUE(three.editor()->inputMethodHints() & Qt::ImhMultiLine);
    EXPECT_EQ(KeloTextField({.keyboardType = KeloInputType::number}).editor()->inputMethodHints(), Qt::ImhDigitsOnly);

    test::showWindow(&one, {200, 30});
    QSignalSpy taps(&one, &KeloTextField::tapped);
    // mouseClick delivers its events before it returns, so a count of 0 right after it proves that
    // the signal comes from a later turn of the event loop. A handler thus runs when the editor
    // has finished with the click.
    QTest::mouseClick(one.editor(), Qt::LeftButton);
    EXPECT_EQ(taps.count(), 0);  // not inside the tap's own event
    ASSERT_TRUE(test::waitFor([&] { return taps.count() == 1; }, 1s));
}

TEST(KeloTextField, a_multi_line_field_edits_its_controller) {
    // QPlainTextEdit has no length limit of its own, so the field has to enforce it and write the
    // shortened text back to the editor; both copies are compared for that reason.
    KeloTextField field({.maxLines = 3, .maxLength = 5});
    test::showWindow(&field, {200, 80});
    field.plainTextEdit()->setFocus();
    QTest::keyClicks(field.plainTextEdit(), "abcdefg");
    EXPECT_EQ(field.text(), "abcde");
    EXPECT_EQ(field.plainTextEdit()->toPlainText(), "abcde");
    field.controller()->setText(QStringLiteral("x"));
    EXPECT_EQ(field.plainTextEdit()->toPlainText(), "x");
}

TEST(KeloTextField, lines_beyond_the_box_scroll_by_drag_without_a_desktop_bar) {
    QWidget host;
    auto* field = new KeloTextField({.maxLines = 3}, &host);
    field->setGeometry(0, 0, 200, 64);
    field->controller()->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    test::showWindow(&host, {200, 64});
    QPlainTextEdit* plain = field->plainTextEdit();
    // Ten lines must overflow the 64-pixel box, or the drag would have nothing to scroll.
    ASSERT_GT(plain->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(plain->verticalScrollBar()->isVisible());
    EXPECT_FALSE(plain->horizontalScrollBar()->isVisible());
    // The finger moves up by 50 pixels, which pulls the later lines into view and raises the
    // scroll value.
    test::drag(plain->viewport(), {100, 55}, {100, 5});
    EXPECT_TRUE(test::waitFor([&] { return plain->verticalScrollBar()->value() > 0; }, 2s));
}

namespace {
// Puts one form input in a shown window of its own and records each text it reports through
// changed. The window is wider than the inputs, so there is bare space beside them to tap on.
struct FormInputProbe {
    explicit FormInputProbe(const KeloFormInputSpec& spec) : input(new KeloFormInput(spec, &window)), reports(input, &KeloFormInput::changed) {
        input->move(10, 10);
        test::showWindow(&window, {440, 80});
    }
    QLineEdit* edit() const { return input->field()->lineEdit(); }
    // Gives a null string when nothing has been reported yet, which compares equal to "", so a
    // test expecting an empty report could not tell the two apart.
    QString lastReport() const { return reports.isEmpty() ? QString() : reports.last().first().toString(); }
    // The short spin lets work that follows a focus change finish, such as selecting the old
    // value, before a test sends keys.
    void focus() {
        edit()->setFocus();
        test::spin(10ms);
    }
    // The order of these three members matters. The input needs the window as its parent and the
    // spy needs the input, so they are built in this order. On destruction the spy goes first, and
    // the window then deletes the input as its child.
    QWidget window;
    KeloFormInput* input;
    QSignalSpy reports;
};
}  // namespace

TEST(KeloFormInput, integer_mode_clamps_to_the_maximum_while_typing) {
    FormInputProbe p({.size = {200, 38}, .keyboardType = KeloInputType::number, .integerMode = true, .max = Number(200)});
    p.focus();
    // "2" and "25" pass; the third key makes 250, which is above 200, so the text itself is
    // replaced.
    QTest::keyClicks(p.edit(), "250");
    EXPECT_EQ(p.edit()->text(), "200");
    // The caret must end up behind the new text, so that Backspace takes its last digit and 200
    // becomes 20.
    EXPECT_EQ(p.edit()->cursorPosition(), 3);
    EXPECT_EQ(p.lastReport(), "200");
    QTest::keyClick(p.edit(), Qt::Key_Backspace);
    EXPECT_EQ(p.lastReport(), "20");
}

TEST(KeloFormInput, decimal_mode_reports_zero_for_an_empty_field) {
    FormInputProbe p({.value = QStringLiteral("12.50"), .size = {200, 38}, .keyboardType = KeloInputType::numberDecimal,
                      .decimalMode = true, .min = Number(0)});
    p.focus();
    EXPECT_EQ(p.edit()->selectedText(), "12.50");  // focus selects it all
    // With everything selected, one Backspace empties the field. The empty text counts as 0, which
    // meets the minimum, so "0" is reported while the editor stays empty.
    QTest::keyClick(p.edit(), Qt::Key_Backspace);
    EXPECT_EQ(p.edit()->text(), "");
    EXPECT_EQ(p.lastReport(), "0");
    QTest::keyClicks(p.edit(), "007");
    // The report carries the number that was read, without the leading zeros.
    EXPECT_EQ(p.lastReport(), "7");
}

// A focus the cashier gives selects the old value so typing replaces it; the
// focus given back once a loading layer or a dialog over the field went
// keeps the text and the caret, so the keys typed next add to it.
TEST(KeloFormInput, a_focus_given_back_keeps_the_caret_and_a_new_focus_selects_all) {
    struct Case {
        Qt::FocusReason reason;
        const char* after;
    };
    for (const Case& c : {Case{Qt::MouseFocusReason, "9"}, Case{Qt::PopupFocusReason, "sca9"}}) {
        FormInputProbe p({.size = {200, 38}});
        p.focus();
        QTest::keyClicks(p.edit(), "sca");
        // Declared after the probe, so it is destroyed first and leaves the window's children; the
        // other way round the window would delete an object on the stack.
        QWidget other(&p.window);
        other.setFocusPolicy(Qt::StrongFocus);
        other.show();
        other.setFocus(Qt::OtherFocusReason);
        test::spin(10ms);
        // With the mouse reason "sca" gets selected and the 9 replaces it; with the popup reason
        // the caret is still behind "sca" and the 9 is added there.
        p.edit()->setFocus(c.reason);
        test::spin(10ms);
        QTest::keyClicks(p.edit(), "9");
        EXPECT_EQ(p.edit()->text(), QString::fromLatin1(c.after)) << c.reason;
    }
}

TEST(KeloFormInput, pasting_into_a_number_field_keeps_the_allowed_digits) {
    struct Case {
        int decimalDigits;
        const char* pasted;
        const char* kept;
    };
    for (const Case& c : {Case{2, "12.3456", "12.34"}, Case{3, "12.3456", "12.345"}, Case{2, "abc", ""}}) {
        FormInputProbe p({.size = {200, 38}, .keyboardType = KeloInputType::numberDecimal, .decimalDigits = c.decimalDigits});
        p.focus();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        // A paste arrives as a single edit, so the filter sees the whole string at once and not
        // key by key as with typing.
        p.edit()->paste();
        EXPECT_EQ(p.edit()->text(), c.kept) << c.pasted;
    }
}

TEST(KeloFormInput, a_text_keyboard_takes_letters_yet_clamps_the_number) {
    // No keyboard type is given, so letters are not filtered out even in integer mode, but the
    // maximum still applies.
    FormInputProbe p({.size = {200, 38}, .integerMode = true, .max = Number(5)});
    p.focus();
    QTest::keyClicks(p.edit(), "ab");
    EXPECT_EQ(p.edit()->text(), "ab");
    // "ab" is no number and counts as 0; that is within the limit, so the letters stay in the
    // field while "0" is reported.
    EXPECT_EQ(p.lastReport(), "0");
    p.input->controller()->clear();
    QTest::keyClicks(p.edit(), "9");
    EXPECT_EQ(p.edit()->text(), "5");
}

TEST(KeloFormInput, read_only_is_grey_and_keeps_its_selection_on_focus) {
    FormInputProbe p({.value = QStringLiteral("abc"), .size = {200, 38}, .readOnly = true});
    p.focus();
    EXPECT_TRUE(p.input->hasInputFocus());
    // An editable input would have selected its value on this focus.
    EXPECT_FALSE(p.edit()->hasSelectedText());
    EXPECT_EQ(p.input->fillColor(), KeloColor::disabledFill);
    // Halfway down the 38-pixel height and close to the left edge, so the sample shows the fill
    // that is really painted, not just the colour the getter names.
    EXPECT_EQ(test::pixel(p.input, {3, 19}).rgb(), KeloColor::disabledFill.rgb());
}

TEST(KeloFormInput, counter_border_placeholder_and_parent_updates) {
    FormInputProbe p({.size = {300, 38}, .maxLength = 20, .showCounter = true});
    EXPECT_EQ(p.edit()->placeholderText(), "请输入");
    EXPECT_EQ(p.input->borderColor(), KeloColor::fieldBorder);
    p.focus();
    EXPECT_EQ(p.input->borderColor(), KeloColor::accent);
    QTest::keyClicks(p.edit(), "abc");
    EXPECT_EQ(p.input->counterText(), "3/20");
    p.input->setValue(QStringLiteral("zzz"));  // without syncValue the text stays
    EXPECT_EQ(p.input->text(), "abc");

    FormInputProbe synced({.value = QStringLiteral("1"), .size = {300, 38}, .syncValue = true});
    synced.input->setValue(QStringLiteral("2"));
    EXPECT_EQ(synced.edit()->text(), "2");
    // With syncValue on, having no value means an empty field, not the previous text.
    synced.input->setValue(std::nullopt);
    EXPECT_EQ(synced.edit()->text(), "");
}

// Its controller is freed before its field, whose editor still loses the
// focus after that (a fault the address sanitizer reports).
TEST(KeloFormInput, a_focused_input_with_a_selection_can_be_destroyed) {
    FormInputProbe p({.value = QStringLiteral("abc"), .size = {200, 38}});
    p.focus();
    ASSERT_TRUE(p.input->hasInputFocus());
    // A selection is needed here because an editor that loses the focus may drop it, and that
    // change is what would reach for the controller.
    p.input->controller()->selectAll();
    ASSERT_TRUE(p.edit()->hasSelectedText());
    // A deleted child leaves its parent's list, so the probe's window does not delete it again.
    // From here on p.input dangles, and edit() must not be called, which is why the next check
    // searches the window.
    delete p.input;
    EXPECT_TRUE(p.window.findChildren<QLineEdit*>().isEmpty());
}

TEST(KeloFormInput, a_tap_outside_takes_the_focus_away) {
    FormInputProbe p({.size = {200, 38}});
    p.focus();
    ASSERT_TRUE(p.input->hasInputFocus());
    // The input covers x 10 to 210 and y 10 to 48, so this point lies on the bare window.
    test::tap(&p.window, QPoint(400, 70));
    EXPECT_TRUE(test::waitFor([&] { return !p.input->hasInputFocus(); }, 1s));
}

TEST(TextInputLayout, shows_the_stores_currency_unless_hidden) {
    // The source is global to the process; it is set back to null further down so that later tests
    // do not inherit the "$".
    CurrencyFormat::setSymbolSource([](ProviderScope*) { return QStringLiteral("$"); });
    TextInputLayout row({.label = QStringLiteral("金额"), .width = 400}, new KeloTextField);
    EXPECT_EQ(row.size(), QSize(400, 60));
    EXPECT_EQ(row.currencyText(), "$");
    test::showWindow(&row, row.size());
    EXPECT_EQ(row.child()->geometry().left(), 72 + 15 + row.findChildren<QLabel*>().last()->width());
    // QRect::right() is the last pixel inside, so a 20-pixel margin in a 400-wide row ends the
    // child at 379.
    EXPECT_EQ(row.child()->geometry().right(), 400 - 20 - 1);
    EXPECT_EQ(test::pixel(&row, {10, 52}).rgb(), KeloColor::fieldBorder.rgb());  // the label box
    EXPECT_NE(test::pixel(&row, {390, 30}).rgb(), KeloColor::fieldBorder.rgb());
    TextInputLayout greyed({.label = QStringLiteral("金额"), .width = 400, .greyed = true}, new QWidget);
    // The same spot as in the check above: the right margin takes the grey only when the row is
    // greyed. This row is never shown; grab() paints it anyway.
    EXPECT_EQ(greyed.grab().toImage().pixelColor(390, 30).rgb(), KeloColor::fieldBorder.rgb());

    TextInputLayout hidden({.label = QStringLiteral("积分"), .width = 400, .hideCurrency = true}, new QWidget);
    EXPECT_EQ(hidden.currencyText(), "");
    CurrencyFormat::setSymbolSource(nullptr);
    // A row can be built without a child, and with no source set it falls back to the home symbol.
    TextInputLayout home({.label = QStringLiteral("金额"), .width = 300}, nullptr);
    EXPECT_EQ(home.currencyText(), CurrencyFormat::kHomeSymbol);
}
