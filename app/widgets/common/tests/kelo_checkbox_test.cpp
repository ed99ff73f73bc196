/*
 * Checks small choice controls by their geometry, by single pixels of what they draw and by the
 * signal a tap sends. The tapped controls never change their own state: a tap emits changed with
 * the opposite value, and the picture moves on when the owner answers. A tapping test shows the
 * widget, attaches a QSignalSpy and then taps, in that order, since a spy records nothing sent
 * before it exists.
 */
#include "widgets/common/kelo_checkbox.h"

#include "widgets/common/kelo_theme.h"
#include "widget_test_util.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kelo;

TEST(KeloCheckbox, a_tap_asks_for_the_other_state_and_shows_the_owners_answer) {
    KeloCheckbox box({.padding = QMargins(4, 4, 4, 4), .minWidth = 40});
    // The box is 16 pixels: 16 + 4 + 4 gives 24 both ways, and minWidth lifts the width to 40,
    // which puts the box at (40 - 16) / 2 = 12.
    EXPECT_EQ(box.size(), QSize(40, 24));
    EXPECT_EQ(box.boxRect(), QRect(12, 4, 16, 16));
    test::showWindow(&box, box.size());
    QSignalSpy changed(&box, &KeloCheckbox::changed);
    test::tap(&box);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    EXPECT_FALSE(box.isChecked());  // stateless until the owner answers
    // This point is two pixels inside the box's corner at (12, 4), so it shows the fill.
    const QColor unchecked = test::pixel(&box, {14, 6});
    EXPECT_EQ(unchecked.rgb(), KeloColor::white.rgb());
    box.setChecked(true);
    EXPECT_EQ(test::pixel(&box, {14, 6}).rgb(), KeloColor::accent.rgb());
}

TEST(KeloCheckbox, disabled_shows_a_white_mark_on_grey_and_ignores_taps) {
    KeloCheckbox box({.checked = true, .disabled = true});
    test::showWindow(&box, box.size());
    QSignalSpy changed(&box, &KeloCheckbox::changed);
    test::tap(&box);
    EXPECT_EQ(changed.count(), 0);
    const QImage img = box.grab().toImage();
    EXPECT_EQ(img.pixelColor(2, 2).rgb(), KeloColor::disabledFill.rgb());
    // The mark is lighter than the grey fill.
    int lightest = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = img.pixelColor(x, y);
            // The darkest channel of a pixel decides, so a strong colour with one high channel
            // does not pass for white.
            lightest = std::max(lightest, std::min({c.red(), c.green(), c.blue()}));
        }
    EXPECT_GE(lightest, 250);
}

TEST(KeloCheckbox, checked_wins_over_indeterminate) {
    KeloCheckbox both({.checked = true, .indeterminate = true});
    KeloCheckbox checked({.checked = true});
    KeloCheckbox dash({.indeterminate = true});
    EXPECT_EQ(both.grab().toImage(), checked.grab().toImage());
    EXPECT_NE(dash.grab().toImage(), checked.grab().toImage());
    // The dash is a white bar across the middle.
    EXPECT_EQ(dash.grab().toImage().pixelColor(8, 8), QColor(Qt::white));
}

TEST(KeloCheckBox2, the_mark_is_the_width_less_three_sixteenths) {
    // 18 less 18 * 3 / 16 = 3.375 leaves 14.625; the default gives 13, which is 16 less 3.
    EXPECT_DOUBLE_EQ(KeloCheckBox2({.size = {18, 18}}).markSize(), 14.625);
    EXPECT_DOUBLE_EQ(KeloCheckBox2().markSize(), 13);
    KeloCheckBox2 shown({.checked = true, .size = {24, 24}});
    EXPECT_EQ(shown.grab().toImage().pixelColor(12, 2).rgb(), KeloColor::accent.rgb());

    KeloCheckBox2 readOnly({.readOnly = true});
    // With this attribute Qt hands the mouse to whatever lies beneath, so a row around the box can
    // take the tap.
    EXPECT_TRUE(readOnly.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(KeloRadioCircle, ring_and_dot_follow_the_dot_size) {
    KeloRadioCircle plain(true);
    EXPECT_EQ(plain.size(), QSize(16, 16));
    EXPECT_EQ(plain.dotDiameter(), 8);
    EXPECT_EQ(plain.grab().toImage().pixelColor(8, 8).rgb(), KeloColor::accent.rgb());
    KeloRadioCircle big(false, 10);
    // The widget is twice as wide as the dot: 8 gives 16 and 10 gives 20.
    EXPECT_EQ(big.size(), QSize(20, 20));
    EXPECT_EQ(big.dotDiameter(), 10);
    EXPECT_EQ(big.grab().toImage().pixelColor(10, 10).rgb(), KeloColor::white.rgb());
}

TEST(KeloRadio, a_disabled_radio_draws_in_grey) {
    KeloRadio on(true);
    // Both radios are selected; the second argument disables this one.
    KeloRadio off(true, true);
    EXPECT_EQ(on.grab().toImage().pixelColor(10, 3).rgb(), KeloColor::accent.rgb());
    EXPECT_EQ(off.grab().toImage().pixelColor(10, 3).rgb(), KeloColor::placeholder.rgb());
}

TEST(KeloSwitch, a_disabled_switch_still_reports_a_change) {
    KeloSwitch sw({.value = true, .disabled = true});
    test::showWindow(&sw, sw.size());
    QSignalSpy changed(&sw, &KeloSwitch::changed);
    test::tap(&sw);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed[0][0].toBool());
    EXPECT_TRUE(sw.value());
    EXPECT_EQ(sw.knobColor(), KeloColor::placeholder);
    // Scaled to 0.9 about the top left; the widget keeps the full size.
    EXPECT_EQ(sw.size(), QSize(51, 31));
    // 51 * 0.9 = 45.9 and 31 * 0.9 = 27.9; centring then leaves (51 - 45.9) / 2 = 2.55 on the
    // left.
    EXPECT_EQ(sw.trackRect(), QRectF(0, 0, 45.9, 27.9));
    KeloSwitch centred({.alignment = Qt::AlignCenter});
    EXPECT_NEAR(centred.trackRect().left(), 2.55, 1e-9);
}
