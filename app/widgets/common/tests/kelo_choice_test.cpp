/*
 * Checks the controls that pick an option or a count: where boxes, bubbles, frames and buttons
 * stand, and what a tap, a held press or typed text reports. In the radio groups the owner keeps
 * the value, so a tap emits changed and the selection stays until it is set from outside. Several
 * tests swap the options between press and release, and the spy then tells whether the press
 * survived. Most stepper tests go through StepperProbe, which shows the widget and turns the
 * recorded signals into pairs of action and count.
 */
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

TEST(KeloRadioGroup, bubbles_stand_by_position_and_count) {
    KeloRadioGroup g({.options = {{"今天", "", 5, 80, 0}, {"明天", "", 0, 80, 1}, {"后天", "周五", 120, 80, 2}}, .value = 1});
    // A bubble starts at 72 + 80 * position: 72 for the first, 72 + 160 = 232 for the third. A
    // count of 0 gives no bubble.
    EXPECT_EQ(g.bubbleRect(0).topLeft(), QPoint(72, 0));
    EXPECT_TRUE(g.bubbleRect(1).isEmpty());
    EXPECT_EQ(g.bubbleRect(2).left(), 232);
    EXPECT_EQ(KeloRadioGroup::bubbleText(5), "5");
    EXPECT_EQ(KeloRadioGroup::bubbleText(99), "99");
    EXPECT_EQ(KeloRadioGroup::bubbleText(120), "99+");
    EXPECT_EQ(g.boxRect(1), QRect(80, KeloRadioGroup::bubbleRise, 80, 38));
    EXPECT_GE(g.width(), g.bubbleRect(2).right() + 1);  // the last bubble is not cut off

    KeloRadioGroup wide({.options = {{"A", "", 1, 100, 0}, {"B", "", 2, 100, 1}}});
    // The step stays 80 although the boxes are 100 wide: 72 + 80 = 152, where following the width
    // would give 172.
    EXPECT_EQ(wide.bubbleRect(1).left(), 152);  // whatever the widths
}

TEST(KeloRadioGroup, a_tap_reports_the_value_even_when_selected) {
    KeloRadioGroup g({.options = {{"甲", "", {}, 80, QStringLiteral("a")}, {"乙", "", {}, 80, QStringLiteral("b")}},
                      .value = QStringLiteral("a")});
    test::showWindow(&g, g.size());
    QSignalSpy changed(&g, &KeloRadioGroup::changed);
    test::tap(&g, g.boxRect(0).center());
    test::tap(&g, g.boxRect(1).center());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toString(), "a");
    EXPECT_EQ(changed[1][0].toString(), "b");
    EXPECT_EQ(g.value().toString(), "a");  // stateless
    // Grabbed after the tap on the second box, so the tint still on the first shows that the tap
    // moved nothing by itself.
    const QImage img = g.grab().toImage();
    EXPECT_EQ(img.pixelColor(g.boxRect(0).topLeft() + QPoint(10, 3)).rgb(), QColor(0xF6, 0xF7, 0xFF).rgb());
    EXPECT_EQ(img.pixelColor(g.boxRect(1).topLeft() + QPoint(10, 3)).rgb(), KeloColor::white.rgb());
}

// New options on the group there is (new counts, one day more): its size
// follows them, and a box pressed before them is still the one released.
TEST(KeloRadioGroup, new_options_keep_a_press_and_resize_the_group) {
    KeloRadioGroup g({.options = {{"甲", "", 1, 80, QStringLiteral("a")}, {"乙", "", {}, 80, QStringLiteral("b")}}});
    test::showWindow(&g, g.size());
    QSignalSpy changed(&g, &KeloRadioGroup::changed);
    const QPoint at = g.boxRect(1).center();
    QTest::mousePress(&g, Qt::LeftButton, {}, at);
    g.setOptions({{"甲", "", 3, 80, QStringLiteral("a")}, {"乙", "", 120, 80, QStringLiteral("b")},
                  {"丙", "", {}, 80, QStringLiteral("c")}});
    QTest::mouseRelease(&g, Qt::LeftButton, {}, at);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), "b");
    EXPECT_EQ(g.size(), g.sizeHint());
    EXPECT_GE(g.width(), 240);
    EXPECT_FALSE(g.bubbleRect(1).isEmpty());
}

TEST(KeloRadioGroup, new_options_keep_a_press_on_an_option_that_stays_in_its_place) {
    // The widths differ, so the order decides what lies under the finger: b starts at 80 and is
    // 100 wide, which puts the press near x = 130.
    const KeloRadioOption a{"甲", "", {}, 80, 0}, b{"乙", "", {}, 100, 1}, c{"丙", "", {}, 90, 2};
    struct Case {
        const char* name;
        QList<KeloRadioOption> next;
        int taps;  // what letting go on the pressed box gives
    };
    // With {a, c}, c covers 80 to 170 and takes b's place under the finger; with {c, a, b}, a
    // covers 90 to 170 and b begins only at 170. In both the finger no longer rests on the pressed
    // option, so letting go is no tap.
    const Case cases[] = {
        {"an option added after it", {a, b, c}, 1},
        {"the same options", {a, b}, 1},
        {"the pressed option gone", {a, c}, 0},
        {"an option put before it moves it away", {c, a, b}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KeloRadioGroup g({.options = {a, b}, .value = 0});
        test::showWindow(&g, QSize(300, g.height()));
        QSignalSpy changed(&g, &KeloRadioGroup::changed);
        const QPoint at = g.boxRect(1).center();
        QTest::mousePress(&g, Qt::LeftButton, {}, at);
        g.setOptions(k.next);
        QTest::mouseRelease(&g, Qt::LeftButton, {}, at);
        ASSERT_EQ(changed.count(), k.taps);
        if (k.taps) {
            EXPECT_EQ(changed[0][0].toInt(), 1);
        }
        // No option carries a count, so no bubble reaches past the boxes and the width is their
        // plain sum, 80 + 100 + 90 = 270 for three of them.
        int width = 0;
        for (const KeloRadioOption& o : k.next) width += o.width;
        EXPECT_EQ(g.width(), width);
        EXPECT_EQ(g.options().size(), k.next.size());
    }
}

TEST(KeloButtonRadioGroup, the_frame_covers_the_chosen_segment_or_nothing) {
    const QList<KeloButtonRadioGroupOption> genders = {{"男", 1}, {"女", 2}, {"保密", 0}};
    // Values are not positions here: 2 sits at index 1 and 0 at index 2, so a lookup by index
    // would frame the wrong segment.
    KeloButtonRadioGroup g({.options = genders, .value = 2, .itemSize = {60, 32},
                            .widthOf = [](const KeloButtonRadioGroupOption& o) { return o.value.toInt() == 0 ? 80 : 60; }});
    EXPECT_EQ(g.size(), QSize(60 + 60 + 80 + 2, 34));
    // The frame starts where the widths before it end and is one pixel wider than its segment, 60
    // + 1; its height is the item's 32 plus 2.
    EXPECT_EQ(g.frameRect(), QRect(60, 0, 61, 34));
    g.setValue(0);
    EXPECT_EQ(g.frameRect(), QRect(120, 0, 82, 34));  // the last: its width plus 2
    g.setValue(1);
    EXPECT_EQ(g.frameRect(), QRect(0, 0, 61, 34));
    // A value that no option has is accepted and selects nothing; a tap still works from there.
    g.setValue(42);
    EXPECT_TRUE(g.frameRect().isEmpty());
    EXPECT_EQ(g.selectedIndex(), -1);

    test::showWindow(&g, g.size());
    QSignalSpy changed(&g, &KeloButtonRadioGroup::changed);
    // The signal carries the whole option, not the bare value, so a receiver has the label too.
    test::tap(&g, g.segmentRect(2).center());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<KeloButtonRadioGroupOption>().label, "保密");
}

TEST(KeloButtonRadioGroup, fitted_labels_keep_the_least_width_and_widen_only_a_label_that_needs_it) {
    const QFont font = KeloTheme::font(14);
    const QFontMetrics metrics(font);
    const QString longLabel = QStringLiteral("Goods+Spec and more");
    KeloButtonRadioGroup g({.options = {{QStringLiteral("A"), 1}, {longLabel, 2}},
                            .itemSize = {60, 36},
                            .widthOf = KeloButtonRadioGroup::fitLabels(60, 10, font)});
    EXPECT_EQ(g.segmentWidth(0), 60);
    // A label takes its text plus 10 on either side; the short one falls under the least width and
    // gets 60.
    EXPECT_EQ(g.segmentWidth(1), metrics.horizontalAdvance(longLabel) + 20);
    EXPECT_GT(g.segmentWidth(1), 60);
    EXPECT_EQ(g.width(), g.segmentWidth(0) + g.segmentWidth(1) + 2);
}

// New labels on the bar there is (a language switch): the chosen value stays,
// and a press held across them ends as the tap of the option it began on,
// though the wider first label now lies under the finger.
TEST(KeloButtonRadioGroup, new_labels_keep_the_value_and_a_press_held_across_them) {
    const QFont font = KeloTheme::font(14);
    KeloButtonRadioGroup g({.options = {{QStringLiteral("今天"), 0}, {QStringLiteral("昨天"), 1}, {QStringLiteral("近7天"), 7}},
                            .value = 7,
                            .itemSize = {80, 38},
                            .widthOf = KeloButtonRadioGroup::fitLabels(80, 5, font)});
    test::showWindow(&g, {600, 60});
    QSignalSpy changed(&g, &KeloButtonRadioGroup::changed);
    const QPoint finger = g.segmentRect(1).center();
    QTest::mousePress(&g, Qt::LeftButton, {}, finger);
    const QString wide = QStringLiteral("Today, the whole day");
    g.setOptions({{wide, 0}, {QStringLiteral("Yesterday"), 1}, {QStringLiteral("Last 7 days"), 7}});
    // Without this the test would prove nothing: the release has to land on a segment other than
    // the pressed one.
    ASSERT_TRUE(g.segmentRect(0).contains(finger)) << "the first segment grew under the finger";
    EXPECT_EQ(g.width(), g.segmentWidth(0) + g.segmentWidth(1) + g.segmentWidth(2) + 2);
    EXPECT_EQ(g.selectedIndex(), 2);
    // As the last segment it gets its width plus 2, and the height is 38 + 2 = 40.
    EXPECT_EQ(g.frameRect(), QRect(g.segmentWidth(0) + g.segmentWidth(1), 0, g.segmentWidth(2) + 2, 40));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, finger);
    ASSERT_EQ(changed.count(), 1);
    // The report carries the option as it reads at the release, with the new label. KeloRadioGroup
    // differs: there a press on a box that moved from under the finger is dropped.
    EXPECT_EQ(changed[0][0].value<KeloButtonRadioGroupOption>().value, 1);
    EXPECT_EQ(changed[0][0].value<KeloButtonRadioGroupOption>().label, QStringLiteral("Yesterday"));

    // A press whose option went, or a finger that slid to another option, is no tap.
    QTest::mousePress(&g, Qt::LeftButton, {}, g.segmentRect(2).center());
    g.setOptions({{QStringLiteral("Today"), 0}, {QStringLiteral("Yesterday"), 1}});
    QTest::mouseRelease(&g, Qt::LeftButton, {}, g.segmentRect(1).center());
    QTest::mousePress(&g, Qt::LeftButton, {}, g.segmentRect(0).center());
    QTest::mouseRelease(&g, Qt::LeftButton, {}, g.segmentRect(1).center());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(g.selectedIndex(), -1) << "the chosen value is no option any more";
}

namespace {
struct StepperProbe {
    explicit StepperProbe(const KeloAddAndMinusSpec& spec) : stepper(spec), changes(&stepper, &KeloAddAndMinus::changed) {
        test::showWindow(&stepper, stepper.size());
    }
    // Typed pairs let a test compare a whole run of signals at once, their order included.
    QList<std::pair<QString, int>> reports() const {
        QList<std::pair<QString, int>> out;
        for (const auto& c : changes) out.append({c[0].toString(), c[1].toInt()});
        return out;
    }
    // Members are built in the order they are declared, and changes connects to stepper, so
    // stepper has to come first.
    KeloAddAndMinus stepper;
    QSignalSpy changes;
};
using Reports = QList<std::pair<QString, int>>;
}  // namespace

TEST(KeloAddAndMinus, buttons_stop_at_the_limits) {
    StepperProbe p({.value = 1, .max = 3, .min = 1, .showValue = true});
    EXPECT_EQ(p.stepper.size(), QSize(104, 32));
    EXPECT_FALSE(p.stepper.canMinus());
    test::tap(p.stepper.minusButton(), {16, 16});
    EXPECT_TRUE(p.reports().isEmpty());
    test::tap(p.stepper.plusButton(), {16, 16});
    test::tap(p.stepper.plusButton(), {16, 16});
    test::tap(p.stepper.plusButton(), {16, 16});  // at max: nothing
    // The stepper counts on from its own last report though the parent has not answered yet: 2,
    // then 3, and the third tap would pass max.
    EXPECT_EQ(p.reports(), (Reports{{"add", 2}, {"add", 3}}));
    EXPECT_FALSE(p.stepper.canAdd());
    // The shown count is the parent's until it passes the new one.
    EXPECT_EQ(p.stepper.shownValue(), "1");
    p.stepper.setValue(3);
    EXPECT_EQ(p.stepper.shownValue(), "3");
    test::tap(p.stepper.minusButton(), {16, 16});
    EXPECT_EQ(p.reports().last(), (std::pair<QString, int>{"minus", 2}));
}

TEST(KeloAddAndMinus, without_the_value_only_plus_shows) {
    StepperProbe p({.value = 0, .max = 99, .min = 0});
    // Without a shown value there is neither a minus button nor a text controller, so callers must
    // expect null from both.
    EXPECT_EQ(p.stepper.minusButton(), nullptr);
    EXPECT_EQ(p.stepper.controller(), nullptr);
    test::tap(p.stepper.plusButton(), {16, 16});
    EXPECT_EQ(p.reports(), (Reports{{"add", 1}}));
}

TEST(KeloAddAndMinus, an_editable_count_reports_typed_values) {
    StepperProbe p({.value = 5, .max = 10, .min = 1, .editable = true, .showValue = true});
    KeloTextController* ctl = p.stepper.controller();
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->text(), "5");
    // The whole text is selected, so the first key typed replaces the 5.
    EXPECT_EQ(ctl->selection(), KeloTextSelection::range(0, 1));
    EXPECT_TRUE(p.stepper.field()->isKeypadField());

    test::tap(p.stepper.plusButton(), {16, 16});
    // One tap on an editable count sends two signals, add and then change, with the same number; a
    // slot that handles both runs twice.
    EXPECT_EQ(p.reports(), (Reports{{"add", 6}, {"change", 6}}));
    EXPECT_EQ(ctl->text(), "6");

    p.changes.clear();
    ctl->setText(QString());
    ctl->setText(QStringLiteral("500"));
    // The empty text reports 1, which is also min here, and 500 goes out although max is 10, so a
    // receiver can get a count outside the range.
    EXPECT_EQ(p.reports(), (Reports{{"change", 1}, {"change", 500}}));  // typed counts are not limited
    EXPECT_FALSE(p.stepper.canAdd());
    ctl->setText(QStringLiteral("x"));
    EXPECT_EQ(p.reports().last(), (std::pair<QString, int>{"change", 1}));
}

TEST(KeloAddAndMinus, a_wider_count_widens_the_strip_between_its_buttons) {
    StepperProbe p({.value = 5, .max = 10, .min = 1, .editable = true, .showValue = true, .fieldWidth = 96});
    EXPECT_EQ(p.stepper.size(), QSize(148, 32));
    // 26 pixels stand on either side of the count: 26 + 96 + 26 = 148. The buttons reach 5 pixels
    // past the strip at both ends, where the parent clips them.
    EXPECT_EQ(p.stepper.field()->geometry(), QRect(26, 0, 96, 32));
    EXPECT_EQ(p.stepper.minusButton()->x(), -5);
    EXPECT_EQ(p.stepper.plusButton()->geometry().right() + 1, 148 + 5);
    test::tap(p.stepper.plusButton(), {16, 16});
    EXPECT_EQ(p.reports().first(), (std::pair<QString, int>{"add", 6}));
}

TEST(KeloAddAndMinus, losing_the_focus_is_told_later) {
    QWidget window;
    auto* stepper = new KeloAddAndMinus({.value = 2, .max = 10, .min = 1, .editable = true, .showValue = true}, &window);
    auto* other = new KeloTextField({}, &window);
    other->move(0, 50);
    QSignalSpy focus(stepper, &KeloAddAndMinus::focusChanged);
    test::showWindow(&window, {300, 100});
    ASSERT_TRUE(test::waitFor([&] { return focus.count() == 1; }, 1s));  // the box takes the focus by itself
    EXPECT_TRUE(focus[0][0].toBool());
    other->editor()->setFocus();
    // This spin is shorter than the delay: the loss must not have been told yet, while the wait
    // below gives it up to a second.
    test::spin(50ms);
    EXPECT_EQ(focus.count(), 1);
    ASSERT_TRUE(test::waitFor([&] { return focus.count() == 2; }, 1s));
    EXPECT_FALSE(focus[1][0].toBool());
}
