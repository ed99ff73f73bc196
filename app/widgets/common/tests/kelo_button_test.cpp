/*
 * Pins down what a button and a button group show and report: size, label and its font, colours,
 * badge and tap signals. Checks of plain values build a button on the stack and read it without a
 * window; tests that tap, or read badge positions, place it in a shown window first. Most
 * variations are tables of cases run by one loop, with the case name printed on failure. The last
 * test is one running story: the selection, the button list and the signal count left by one step
 * are the start of the next, so its steps cannot be reordered.
 */
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include "widget_test_util.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// One look and the three colours it must give. Rows fill the fields by position and the colours
// share a type, so two swapped colours still compile and only show as a failing row.
struct LookCase {
    const char* name;
    KeloButtonSpec spec;
    QColor fill, label, border;
};

}  // namespace

// Three types are rigid boxes, so their size is compared exactly. The text type has the given size
// as a minimum only, which is why its long label is checked with lower bounds.
TEST(KeloButton, measures_its_size_exactly_except_the_text_look_which_may_grow) {
    for (auto type : {KeloButtonType::outline, KeloButtonType::primary, KeloButtonType::dotted}) {
        EXPECT_EQ(KeloButton({.type = type, .text = "OK"}).size(), QSize(120, 54));
        EXPECT_EQ(KeloButton({.type = type, .text = "OK", .size = {96, 38}}).size(), QSize(96, 38));
        // A label longer than the box does not widen it.
        EXPECT_EQ(KeloButton({.type = type, .text = QString(40, u'长'), .size = {96, 38}}).sizeHint(), QSize(96, 38));
    }
    // Each missing dimension falls back on its own.
    EXPECT_EQ(KeloButton({.text = "OK", .size = {80, -1}}).size(), QSize(80, 54));
    // A dimension of -1 counts as missing: here the width falls back to 120 while the given height
    // of 30 stays.
    EXPECT_EQ(KeloButton({.text = "OK", .size = {-1, 30}}).size(), QSize(120, 30));

    KeloButton small({.type = KeloButtonType::text, .text = "OK", .size = {96, 38}});
    EXPECT_EQ(small.sizeHint(), QSize(96, 38));
    // Twenty full-width characters in 96 units would leave under 5 for each, so the hint has to
    // grow whatever font is in use.
    KeloButton wide({.type = KeloButtonType::text, .text = QString(20, u'长'), .size = {96, 38}});
    EXPECT_GT(wide.sizeHint().width(), 96);
    EXPECT_GE(wide.sizeHint().height(), 38);
}

// The outline does it by itself; any other type when told to fit its label
// (a tab row's chosen tab reads like the others).
TEST(KeloButton, an_outlined_or_fitted_label_longer_than_its_button_is_drawn_smaller_before_it_is_cut) {
    // "whole" means the shown label equals the text; "smaller" means its font went below the 14
    // asked for. Both are checked in either direction, so a label shrunk without need fails too.
    struct Case {
        const char* name;
        QString text;
        bool whole;
        bool smaller;
    };
    // A full-width character is about as wide as its font size, so the last label needs some 440
    // px even at size 11, against at most 100 of room: shrinking alone cannot save it.
    const Case cases[] = {
        {"a label that fits keeps its size", QStringLiteral("退款申请"), true, false},
        {"a longer English label is drawn whole, a little smaller", QStringLiteral("Refund Request"), true, true},
        {"a far longer one is still cut at the smallest size", QString(40, u'长'), false, true},
    };
    // The outline look leaves fitLabel unset on purpose, to show that it fits without being told;
    // the other two need the flag.
    const std::pair<const char*, KeloButtonSpec> looks[] = {
        {"outline", {.type = KeloButtonType::outline}},
        {"fitted primary", {.type = KeloButtonType::primary, .padding = QMargins(6, 0, 6, 0), .fitLabel = true}},
        {"fitted dotted", {.type = KeloButtonType::dotted, .fitLabel = true}},
    };
    for (const auto& [look, base] : looks)
        for (const Case& c : cases) {
            QWidget host;
            KeloButtonSpec spec = base;
            spec.text = c.text;
            spec.size = {100, 38};
            spec.fontSize = 14;
            auto* b = new KeloButton(spec, &host);
            test::showWindow(&host, {200, 100});
            // Follows each look's own padding: the fitted primary has 100 - 6 - 6 = 88 left for
            // its label.
            const int room = 100 - base.padding.left() - base.padding.right();
            EXPECT_EQ(b->shownLabel() == c.text, c.whole) << look << ": " << c.name;
            EXPECT_EQ(b->shownLabelFont().pixelSize() < 14, c.smaller) << look << ": " << c.name;
            EXPECT_GE(b->shownLabelFont().pixelSize(), 11) << look << ": " << c.name;
            EXPECT_LE(keloTextWidth(b->shownLabelFont(), b->shownLabel()), room + 1) << look << ": " << c.name;
            // The property is looked up by a string, so renaming it on one side only is not caught
            // by the compiler, just by this line.
            EXPECT_EQ(b->property("keloElides").toBool(), true) << look;
        }
    // Without it a filled button keeps its label whole and its size.
    KeloButton primary({.type = KeloButtonType::primary, .text = QString(40, u'长'), .size = {100, 38}, .fontSize = 14});
    EXPECT_EQ(primary.shownLabel(), QString(40, u'长'));
    EXPECT_EQ(primary.shownLabelFont().pixelSize(), 14);
    // A property that was never set reads as an invalid variant, which converts to false, so this
    // holds whether the button sets it to false or not at all.
    EXPECT_FALSE(primary.property("keloElides").toBool());
}

// A fitted label allowed two lines breaks before it is drawn smaller, and
// is cut only when two lines at the smallest size still do not hold it.
TEST(KeloButton, a_fitted_label_of_two_lines_breaks_before_it_is_drawn_smaller) {
    // "lines" counts the pieces of the shown label between newlines; "cut" means that it ends in
    // an ellipsis.
    struct Case {
        const char* name;
        QString text;
        int lines;
        bool smaller;
        bool cut;
    };
    // The room per line is 124 - 6 - 6 = 112. Twelve full-width characters at 14 take about 168,
    // too much for one line but within two. Forty at 11 take about 440, beyond the 224 that two
    // lines offer. The single long word has no place to break, so only a smaller font helps it.
    const Case cases[] = {
        {"a label that fits stays on one line", QStringLiteral("Goods Sales"), 1, false, false},
        {"a longer one takes two lines at its size", QStringLiteral("Payment Reconciliation"), 2, false, false},
        {"a word too wide for the line is drawn smaller", QStringLiteral("Misunderstanding"), 1, true, false},
        {"a Chinese label breaks between characters", QString(12, u'长'), 2, false, false},
        {"a far longer one is cut at the smallest size", QString(40, u'长'), 2, true, true},
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* b = new KeloButton({.type = KeloButtonType::outline, .text = c.text, .size = {124, 40}, .fontSize = 14,
                                  .fontWeight = 600, .padding = QMargins(6, 0, 6, 0), .fitLabel = true,
                                  .labelLines = 2},
                                 &host);
        test::showWindow(&host, {200, 100});
        const QStringList lines = b->shownLabel().split(u'\n');
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_EQ(b->shownLabelFont().pixelSize() < 14, c.smaller) << c.name;
        EXPECT_GE(b->shownLabelFont().pixelSize(), 11) << c.name;
        EXPECT_EQ(b->shownLabel().endsWith(QChar(0x2026)), c.cut) << c.name;
        if (!c.cut) {
            // The space at a line break is not part of either line, so spaces are dropped on both
            // sides before comparing: "Payment" and "Reconciliation" join without one. The text is
            // copied first because remove() changes the string it is called on.
            EXPECT_EQ(QString(lines.join(QString())).remove(u' '), QString(c.text).remove(u' ')) << c.name;
        }
        // The 112 repeats the button's width less its padding, and has to change along with the
        // spec above.
        for (const QString& line : lines) EXPECT_LE(keloTextWidth(b->shownLabelFont(), line), 112 + 1) << c.name;
    }
}

// An unknown name is not reported as an error, and its result equals that of "text", so a caller
// cannot tell a misspelt type from a real text button.
TEST(KeloButton, an_unknown_type_name_gives_the_text_button) {
    EXPECT_EQ(keloButtonTypeFromName("outline"), KeloButtonType::outline);
    EXPECT_EQ(keloButtonTypeFromName("primary"), KeloButtonType::primary);
    EXPECT_EQ(keloButtonTypeFromName("dotted"), KeloButtonType::dotted);
    EXPECT_EQ(keloButtonTypeFromName("text"), KeloButtonType::text);
    EXPECT_EQ(keloButtonTypeFromName("ghost"), KeloButtonType::text);
}

TEST(KeloButton, colours_follow_type_state_and_overrides) {
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0), none(Qt::transparent);
    const QColor white = KeloColor::white;
    // The rows also fix which setting wins. Disabled beats given colours, even a given border. An
    // outline that is light takes its border from the text colour when no border is given, but a
    // given border leaves the label at the accent colour.
    const std::vector<LookCase> cases = {
        {"outline", {.type = KeloButtonType::outline}, white, KeloColor::text, KeloColor::controlBorder},
        {"outline disabled", {.type = KeloButtonType::outline, .disabled = true}, KeloColor::disabledFill,
         KeloColor::secondaryText, KeloColor::controlBorder},
        {"outline light", {.type = KeloButtonType::outline, .isOutlineLight = true}, white, KeloColor::accent,
         KeloColor::accent},
        {"outline light with colours",
         {.type = KeloButtonType::outline, .isOutlineLight = true, .backgroundColor = green, .textColor = red},
         green, red, red},
        {"outline light, border given",
         {.type = KeloButtonType::outline, .isOutlineLight = true, .borderColor = green}, white, KeloColor::accent,
         green},
        {"outline light, border given, disabled",
         {.type = KeloButtonType::outline, .isOutlineLight = true, .borderColor = green, .disabled = true},
         KeloColor::disabledFill, KeloColor::secondaryText, KeloColor::controlBorder},
        {"outline not light ignores its text colour", {.type = KeloButtonType::outline, .textColor = red}, white,
         KeloColor::text, KeloColor::controlBorder},
        {"primary", {.type = KeloButtonType::primary}, KeloColor::accent, KeloColor::onPrimary, none},
        {"primary given", {.type = KeloButtonType::primary, .fillColor = green, .textColor = red}, green, red, none},
        {"primary disabled", {.type = KeloButtonType::primary, .fillColor = green, .textColor = red, .disabled = true},
         KeloColor::primaryDisabledFill, KeloColor::onPrimary, none},
        {"dotted", {.type = KeloButtonType::dotted}, white, KeloColor::text, KeloColor::controlBorder},
        {"dotted light", {.type = KeloButtonType::dotted, .isOutlineLight = true}, white, KeloColor::accent,
         KeloColor::accent},
        {"dotted light disabled", {.type = KeloButtonType::dotted, .isOutlineLight = true, .disabled = true},
         KeloColor::disabledFill, KeloColor::secondaryText, KeloColor::controlBorder},
        {"text", {.type = KeloButtonType::text, .textColor = red}, none, red, none},
        {"text disabled", {.type = KeloButtonType::text, .textColor = red, .disabled = true}, none,
         KeloColor::secondaryText, none},
    };
    for (const LookCase& c : cases) {
        KeloButton b(c.spec);
        // rgba() keeps the alpha in the comparison. Transparent is black with zero alpha, so with
        // rgb() an opaque black fill would pass for no fill.
        EXPECT_EQ(b.fillColorInEffect().rgba(), c.fill.rgba()) << c.name;
        EXPECT_EQ(b.labelColorInEffect().rgba(), c.label.rgba()) << c.name;
        EXPECT_EQ(b.borderColorInEffect().rgba(), c.border.rgba()) << c.name;
    }
}

TEST(KeloButton, draws_its_fill_and_border) {
    // The label is empty so that no glyph covers the centre pixel read below.
    KeloButton primary({.type = KeloButtonType::primary, .text = "", .size = {96, 38}, .disabled = true});
    EXPECT_EQ(test::pixel(&primary, {48, 19}).rgb(), KeloColor::primaryDisabledFill.rgb());

    KeloButton dotted({.type = KeloButtonType::dotted, .text = "", .size = {96, 38}, .isOutlineLight = true});
    const QImage img = dotted.grab().toImage();
    // Along the top edge the dashes alternate with white gaps.
    int accentPixels = 0, whitePixels = 0;
    // Reads 76 pixels and keeps 10 clear of each end, away from the corners.
    for (int x = 10; x < 86; ++x) {
        const QColor c = img.pixelColor(x, 0);
        if (c.blue() > 200 && c.red() < 200) ++accentPixels;
        if (c == Qt::white) ++whitePixels;
    }
    // Both counts are needed: a solid line would fail the white one, a missing border the accent
    // one. Blended pixels at the dash ends may count for neither, so the limits stay well below 76
    // in total.
    EXPECT_GT(accentPixels, 20);
    EXPECT_GT(whitePixels, 15);
}

TEST(KeloButton, a_disabled_button_ignores_taps_and_an_enabled_one_reports_them) {
    QWidget window;
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = "Pay"}, &window);
    b->move(100, 100);
    test::showWindow(&window);
    QSignalSpy taps(b, &KeloButton::tapped);

    test::tap(b);
    EXPECT_EQ(taps.count(), 1);

    // The enabled tap comes first to prove that taps reach the button; only then does an unchanged
    // count show that disabling stopped the second one.
    b->setButtonDisabled(true);
    test::tap(b);
    EXPECT_EQ(taps.count(), 1);
    // The default counts as enabled.
    EXPECT_FALSE(KeloButton({.text = "x"}).isButtonDisabled());
}

TEST(KeloButton, badge_shows_the_count_over_the_top_right_corner) {
    // 99 is the last count shown as it is, 100 the first to become "99+"; zero and negative counts
    // give no text.
    const std::vector<std::pair<int, QString>> counts = {{0, ""}, {-3, ""}, {5, "5"}, {99, "99"}, {100, "99+"},
                                                         {1000, "99+"}};
    for (const auto& [count, text] : counts) {
        KeloButton b({.text = "Orders", .badgeCount = count});
        EXPECT_EQ(b.badgeText(), text) << count;
        // A badge never changes the button's own size.
        EXPECT_EQ(b.size(), QSize(120, 54));
    }

    QWidget window;
    auto* b = new KeloButton({.text = "Orders", .badgeCount = 5}, &window);
    b->move(200, 100);
    test::showWindow(&window);
    QWidget* badge = b->badgeWidget();
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->parentWidget(), &window);  // not clipped by the button
    EXPECT_EQ(badge->geometry().top(), 100 - 8);
    // QRect::right() is the last column inside, one less than the edge, hence the + 1. The button
    // ends at 200 + 120 and the badge reaches 8 beyond it, to 328.
    EXPECT_EQ(badge->geometry().right() + 1, 200 + 120 + 8);
    EXPECT_GE(badge->width(), 20);
    EXPECT_GE(badge->height(), 20);

    // It follows the button and goes with it.
    b->move(300, 200);
    // No events are processed between the move and this check, so the badge has to follow within
    // the move itself.
    EXPECT_EQ(badge->geometry().top(), 200 - 8);
    // The badge is a sibling of the button, not its child, so Qt does not hide it along with the
    // button; the button has to see to that.
    b->hide();
    EXPECT_FALSE(badge->isVisible());
    b->show();
    // The button is shown again first, so that a hidden badge can only come from the zero count.
    b->setBadgeCount(0);
    EXPECT_FALSE(badge->isVisible());
}

TEST(KeloButtonGroup, a_tap_computes_the_new_selection_and_leaves_the_shown_one_to_the_owner) {
    using S = KeloButtonGroupSelectType;
    // In single mode a tap on the chosen option keeps it chosen; a selection cannot be tapped
    // away.
    EXPECT_EQ(KeloButtonGroup::toggled({1}, 1, S::single), QList<int>({1}));
    EXPECT_EQ(KeloButtonGroup::toggled({1}, 2, S::single), QList<int>({2}));
    EXPECT_EQ(KeloButtonGroup::toggled({1, 2}, 2, S::multi), QList<int>({1}));
    EXPECT_EQ(KeloButtonGroup::toggled({2}, 2, S::multi), QList<int>());
    // A value held twice is removed altogether, not once.
    EXPECT_EQ(KeloButtonGroup::toggled({2, 2}, 2, S::multi), QList<int>());
    EXPECT_EQ(KeloButtonGroup::toggled({1}, 3, S::multi), QList<int>({1, 3}));

    QWidget window;
    auto* group = new KeloButtonGroup({.value = {1},
                                       .options = {{"A", 1, {}}, {"B", 2, {}}, {"C", 3, QSize(60, 30)}},
                                       .activeType = KeloButtonType::outline,
                                       .size = {80, 40},
                                       .selectType = S::multi},
                                      &window);
    // Wide enough for one row, which the gap check below relies on: 80 + 12 + 80 + 12 + 60 = 244,
    // and 284 after the second button grows to 120.
    group->resize(400, 100);
    test::showWindow(&window);
    // This list is kept to compare against later: equal pointers prove that the same buttons are
    // still in use.
    const auto buttons = group->buttons();
    ASSERT_EQ(buttons.size(), 3);
    // A selected option of an outline group is light on #EEF0FE.
    EXPECT_EQ(buttons[0]->spec().type, KeloButtonType::outline);
    EXPECT_TRUE(buttons[0]->spec().isOutlineLight);
    EXPECT_EQ(buttons[0]->fillColorInEffect(), KeloColor::accentLight);
    EXPECT_FALSE(buttons[1]->spec().isOutlineLight);
    EXPECT_EQ(buttons[2]->size(), QSize(60, 30));
    EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 12);

    QSignalSpy changes(group, &KeloButtonGroup::changed);
    test::tap(buttons[1]);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QList<int>>(), QList<int>({1, 2}));
    EXPECT_FALSE(buttons[1]->spec().isOutlineLight);  // still as the owner last said
    // The owner accepts the reported selection. The last tap builds on it; without this call it
    // would report {1, 3}.
    group->setValue({1, 2});
    EXPECT_TRUE(group->buttons()[1]->spec().isOutlineLight);

    // New labels in place (another language): the buttons stay, sized and
    // selected as the options say; a press held across them lands once.
    const QPointer<KeloButton> held(buttons[2]);
    QWindow* win = window.windowHandle();
    const QPoint at = held->mapTo(&window, held->rect().center());
    QTest::mousePress(win, Qt::LeftButton, {}, at);
    group->setOptions({{"Aa", 1, {}}, {"Bb", 2, QSize(120, 40)}, {"Cc", 3, QSize(60, 30)}});
    // The second button has grown by 40, which moves the third one along, so the release point is
    // worked out afresh instead of reusing the press point.
    QTest::mouseRelease(win, Qt::LeftButton, {}, held ? held->mapTo(&window, held->rect().center()) : at);
    ASSERT_TRUE(held) << "the buttons were made anew";
    EXPECT_EQ(group->buttons(), buttons);
    QStringList texts;
    for (KeloButton* b : group->buttons()) texts << b->text();
    EXPECT_EQ(texts, (QStringList{"Aa", "Bb", "Cc"}));
    EXPECT_EQ(group->buttons()[1]->size(), QSize(120, 40));
    EXPECT_TRUE(group->buttons()[1]->spec().isOutlineLight);
    // One report from the first tap and one from the held press: neither setValue nor setOptions
    // reports a change itself.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].value<QList<int>>(), QList<int>({1, 2, 3}));
}
