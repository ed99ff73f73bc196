/*
 * Drives the select field, its popup menu, the form item around a field and the value editor
 * dialog as live widgets, then reads back texts, colours, geometry and signals. Tests of the
 * select's state go through SelectProbe: open the menu by a tap or openMenu(), pick by choose() or
 * a click, then compare the recorded signals with what the field shows. The placement tests use
 * windows of known size and compare rectangles in global coordinates. The editor tests share a
 * fixture whose route stack has a page before a dialog is shown. Where a closed menu or dialog has
 * to be gone, the test waits or flushes deletions first.
 */
#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"

#include "support/layout_check.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// One option for each case the tests need: -999 stands for "all" when a spec names it as allValue,
// 1 has no extra, 2 carries the extra "delivery", and 3 is disabled. Tests rely on the order and
// on the count of four, so a new option here changes the expected menu texts, colours and entry
// indexes.
QList<KeloFormSelectOption> kinds() {
    return {{"全部类型", -999}, {"堂食", 1}, {"外卖", 2, {}, QStringLiteral("delivery")}, {"自提", 3, {}, {}, true}};
}

// The member order matters: members are initialised as declared, so the window exists before the
// select that takes it as parent, and the select before the spy that connects to it. Destruction
// runs backwards, the spy first and the window with its child last. The spy listens from
// construction on, so changes.count() covers the whole test.
struct SelectProbe {
    explicit SelectProbe(const KeloFormSelectSpec& spec) : select(new KeloFormSelect(spec, &window)), changes(select, &KeloFormSelect::changed) {
        select->move(20, 20);
        test::showWindow(&window, {400, 300});
    }
    QWidget window;
    KeloFormSelect* select;
    QSignalSpy changes;
};

}  // namespace

// Both 甲 and 乙 have the value 1; the search must not stop at the first match, or the field would
// show 甲.
TEST(KeloFormSelect, the_last_option_equal_to_the_value_is_shown) {
    SelectProbe p({.options = {{"甲", 1}, {"乙", 1}, {"丙", 2}}, .value = 1, .size = {98, 38}});
    EXPECT_EQ(p.select->selected().label, "乙");
    EXPECT_EQ(p.select->layoutField()->shownText(), "乙");
}

// The value 7 matches neither option, so the field falls back to the placeholder while the menu
// highlights the option with value 0. Zero is first here, hence accent before text in the expected
// colours.
TEST(KeloFormSelect, a_value_without_option_shows_the_placeholder_and_highlights_zero) {
    SelectProbe p({.options = {{"零", 0}, {"一", 1}}, .value = 7, .size = {98, 38}});
    EXPECT_TRUE(p.select->layoutField()->showsPlaceholder());
    EXPECT_EQ(p.select->layoutField()->shownText(), "请选择");
    p.select->openMenu();
    EXPECT_EQ(p.select->menuColors(), (QList<QColor>{KeloColor::accent, KeloColor::text}));
}

// The option whose value equals allValue has two texts: its own label 全部类型 in the field and the
// fixed 全部 in the menu. The colour list follows the option order: the selected entry in accent,
// two plain ones, and the disabled 自提 in the placeholder colour.
TEST(KeloFormSelect, the_all_option_is_listed_as_all_but_shown_by_its_label) {
    SelectProbe p({.options = kinds(), .value = -999, .size = {120, 38}, .allValue = -999});
    EXPECT_EQ(p.select->layoutField()->shownText(), "全部类型");
    test::tap(p.select->layoutField());
    ASSERT_TRUE(p.select->isOpen());
    EXPECT_EQ(p.select->layoutField()->borderColor(), KeloColor::accent);
    EXPECT_EQ(p.select->menuTexts(), (QStringList{"全部", "堂食", "外卖", "自提"}));
    EXPECT_EQ(p.select->menuColors(),
              (QList<QColor>{KeloColor::accent, KeloColor::text, KeloColor::text, KeloColor::placeholder}));
    // The accent border belongs to the open state only. Closing may take some turns of the event
    // loop, so the border is read after isOpen() has turned false.
    p.select->closeMenu();
    ASSERT_TRUE(test::waitFor([&] { return !p.select->isOpen(); }, 1s));
    EXPECT_EQ(p.select->layoutField()->borderColor(), KeloColor::fieldBorder);
}

// The signal carries two arguments, the value and the option's extra. A pick also updates the
// field and closes the menu, without help from the owner.
TEST(KeloFormSelect, choosing_reports_the_value_and_its_extra) {
    SelectProbe p({.options = kinds(), .value = 1, .size = {120, 38}});
    p.select->openMenu();
    p.select->choose(2);
    ASSERT_EQ(p.changes.count(), 1);
    EXPECT_EQ(p.changes[0][0].toInt(), 2);
    EXPECT_EQ(p.changes[0][1].toString(), "delivery");
    EXPECT_EQ(p.select->layoutField()->shownText(), "外卖");
    EXPECT_FALSE(p.select->isOpen());

    // Opening again straight after a pick, with no event loop in between, must give a menu even
    // though the former one was closed only a moment ago.
    p.select->openMenu();
    ASSERT_NE(p.select->menu(), nullptr);
    p.select->choose(1);  // no extra
    ASSERT_EQ(p.changes.count(), 2);
    // An option without an extra reports an invalid QVariant, not an empty string, so a receiver
    // can tell the two apart with isValid().
    EXPECT_FALSE(p.changes[1][1].isValid());
}

// Choosing the disabled 自提 still closes the menu, but no signal goes out and 堂食 stays selected.
TEST(KeloFormSelect, a_disabled_option_changes_nothing) {
    SelectProbe p({.options = kinds(), .value = 1, .size = {120, 38}});
    p.select->openMenu();
    p.select->choose(3);
    EXPECT_EQ(p.changes.count(), 0);
    EXPECT_EQ(p.select->selected().label, "堂食");
    EXPECT_FALSE(p.select->isOpen());
}

TEST(KeloFormSelect, a_tap_on_an_entry_chooses_it) {
    SelectProbe p({.options = kinds(), .value = 1, .size = {120, 38}, .menuWidth = 160});
    test::tap(p.select->layoutField());
    QWidget* menu = p.select->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const auto entries = menu->findChildren<KeloTapArea*>();
    ASSERT_EQ(entries.size(), 4);
    // The entry takes the menuWidth of 160, not the field's 120.
    EXPECT_EQ(entries[0]->size(), QSize(160, 44));
    // Entry 1 is 堂食, whose value 1 is already selected: a tap on the current choice closes nothing
    // silently, it reports changed like any other pick.
    QTest::mouseClick(entries[1], Qt::LeftButton);
    ASSERT_EQ(p.changes.count(), 1);
    EXPECT_EQ(p.changes[0][0].toInt(), 1);
}

// The options arrive (an answer, a language switch) while the cashier has
// the menu open: it stays open, the same menu with the same entry widgets
// where an option stays, showing the new list.
TEST(KeloFormSelect, options_arriving_while_the_menu_is_open_show_in_the_same_open_menu) {
    SelectProbe p({.options = {{"全部", 0}}, .value = 0, .size = {120, 38}});
    // The click goes to the window's handle, not straight to the widget, so it passes through Qt's
    // own window event delivery as a user's press would. The position must therefore be in window
    // coordinates: the select stands at (20, 20) and its centre is (59, 18), which gives (79, 38).
    QTest::mouseClick(p.window.windowHandle(), Qt::LeftButton, {}, p.select->mapTo(&p.window, p.select->rect().center()));
    // QPointer turns null when its widget is destroyed, so a menu or entry that was rebuilt shows
    // up as a failed check and not as a dangling pointer.
    QPointer<QWidget> menu = p.select->menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QPointer<KeloTapArea> first = menu->findChild<KeloTapArea*>();
    p.select->setOptions({{"全部", 0}, {"演示收银员", 3001}, {"店长", 3002}});
    // Whatever the window system does next (focus going back, activation).
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(p.select->isOpen());
    EXPECT_TRUE(menu && menu->isVisible()) << "the open menu vanished";
    EXPECT_EQ(p.select->menu(), menu.data());
    EXPECT_TRUE(first) << "the kept entry was made anew";
    EXPECT_EQ(p.select->menuTexts(), (QStringList{"全部", "演示收银员", "店长"}));
    EXPECT_EQ(p.select->menuColors(), (QList<QColor>{KeloColor::accent, KeloColor::text, KeloColor::text}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->findChildren<KeloTapArea*>().size(), 3);

    // Fewer options: the extra entries go, a tap on one that stays chooses it.
    p.select->setOptions({{"全部", 0}, {"演示收银员", 3001}});
    EXPECT_EQ(p.select->menuTexts(), (QStringList{"全部", "演示收银员"}));
    // The count is taken right after setOptions(), without an event loop turn. An entry that was
    // only queued for deletion and still had the menu as its parent would be found here as a third
    // one.
    const auto entries = menu->findChildren<KeloTapArea*>();
    ASSERT_EQ(entries.size(), 2);
    QTest::mouseClick(entries[1], Qt::LeftButton);
    ASSERT_EQ(p.changes.count(), 1);
    EXPECT_EQ(p.changes[0][0].toInt(), 3001);
    EXPECT_EQ(p.select->selected().label, "演示收银员");
}

// Without resetOnValueChange the spec's value is only the starting point: setValue(2) leaves 堂食
// selected. With it the select follows each call below, and 42, which no option has, brings back
// the placeholder instead of keeping 外卖.
TEST(KeloFormSelect, the_parent_value_applies_only_with_reset) {
    SelectProbe plain({.options = kinds(), .value = 1, .size = {120, 38}});
    plain.select->setValue(2);
    EXPECT_EQ(plain.select->selected().label, "堂食");

    SelectProbe reset({.options = kinds(), .value = 1, .size = {120, 38}, .resetOnValueChange = true});
    reset.select->setValue(2);
    EXPECT_EQ(reset.select->selected().label, "外卖");
    reset.select->setValue(42);
    EXPECT_TRUE(reset.select->layoutField()->showsPlaceholder());
}

// The shown value is one line at the field's font size: a value longer than
// the field ends with "…" at that size (it is not drawn smaller to fit), a
// shorter one shows whole; either way the layout check takes it as designed.
TEST(KeloFormSelectLayout, a_long_value_ends_with_an_ellipsis_at_the_fields_font_size) {
    const QFont font = KeloTheme::font(14);
    // Comes to 122 pixels for the text. The field's padding or arrow size cannot change without
    // this sum changing too.
    const int room = 160 - 12 - 12 - (10 + 4);  // the padding and the arrow's place
    const QString shortText = QStringLiteral("Dine-in");
    const QString longText = QStringLiteral("Pickup and delivery orders");
    // The two samples must fall on either side of the 122 pixels in the font really loaded;
    // otherwise the loop would test the same case twice, so the test stops here.
    ASSERT_LE(QFontMetrics(font).horizontalAdvance(shortText), room);
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(longText), room);
    for (const QString& text : {shortText, longText}) {
        SCOPED_TRACE(text.toStdString());
        QWidget window;
        auto* layout = new KeloFormSelectLayout({.size = {160, 38}, .text = text}, &window);
        layout->move(20, 20);
        test::showWindow(&window, {400, 200});
        const QString expected = keloElide(font, text, room);
        // Guards the expected text itself: keloElide() has to return the short text unchanged and
        // cut only the long one, before the painted text is compared with it.
        EXPECT_EQ(expected.endsWith(QChar(0x2026)), text == longText);
        EXPECT_TRUE(test::paintedTexts(layout).contains(expected)) << test::paintedTexts(layout).join(u" | ").toStdString();
        EXPECT_TRUE(test::layoutClean(&window));
    }
}

// Being disabled outranks the spec's own look: the font size 20 gives way to 14, and the red
// decoration to the disabled fill.
TEST(KeloFormSelect, a_disabled_select_opens_no_menu_and_keeps_the_plain_look) {
    SelectProbe p({.options = kinds(), .value = 1, .size = {120, 38}, .disabled = true, .fontSize = 20,
                   .decoration = KeloBoxDecoration{.fill = Qt::red}});
    test::tap(p.select->layoutField());
    EXPECT_FALSE(p.select->isOpen());
    EXPECT_EQ(p.select->layoutField()->spec().fontSize, 14);
    EXPECT_EQ(p.select->layoutField()->fillColor(), KeloColor::disabledFill);
}

// The height of 70 is the 50-high row plus the margin of 20, and the field's y is (50 - 38) / 2 =
// 6. Widening the label from 100 to 130 moves the field by 30 and widens the item from 404 to 434,
// while the field keeps its 200.
TEST(KeloFormItem, lays_out_label_mark_and_field) {
    auto* field = new QWidget;
    field->setFixedSize(200, 38);
    KeloFormItem item({.label = QStringLiteral("商品名称"), .required = true}, field);
    EXPECT_EQ(item.size(), QSize(404, 70));  // 20 below by default
    EXPECT_TRUE(item.labelWidget()->text().contains("* "));
    EXPECT_TRUE(item.labelWidget()->text().contains(KeloColor::danger.name()));
    item.show();
    // Positions are read only after the event loop has run, as a layout may place its children on
    // a later event; the item's size is expected to be right at once.
    test::spin(10ms);
    EXPECT_EQ(field->x(), 100 + KeloFormItem::labelGap);
    EXPECT_EQ(field->y(), 6);  // centred in the 50-high row
    // A longer label (another language) widens the item, not at the field's cost.
    item.setLabel(QStringLiteral("Goods name"));
    item.setLabelWidth(130);
    test::spin(10ms);
    EXPECT_EQ(item.size(), QSize(434, 70));
    EXPECT_EQ(item.labelWidget()->width(), 130);
    EXPECT_EQ(field->x(), 130 + KeloFormItem::labelGap);
    EXPECT_EQ(field->width(), 200);

    // The required mark's colour is written into the label's text as markup, so the caller's own
    // text has to be escaped to show literally. With empty margins only the 50-high row is left.
    KeloFormItem plain({.label = QStringLiteral("<b>备注</b>"), .margin = QMargins()}, new QWidget);
    EXPECT_FALSE(plain.labelWidget()->text().contains("* "));
    EXPECT_TRUE(plain.labelWidget()->text().contains("&lt;b&gt;"));  // label text, not markup
    EXPECT_EQ(plain.size(), QSize(404, 50));
}

namespace {
// Gives each test its own shown stack with a page on it, since the editor is opened from
// currentPage(). The stack is deleted in TearDown, which googletest runs even when a fatal
// assertion has ended the test body early.
class ValueEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack_ = new KeloRouteStack;
        stack_->pushPage(new QWidget, "/home");
        test::showWindow(stack_);
    }
    void TearDown() override { delete stack_; }
    KeloRouteStack* stack_ = nullptr;
};
}  // namespace

// Confirming an empty input calls no onConfirm, shows a toast and leaves the dialog on the stack,
// so the same editor can be used for the second try. Two spaces count as a value and reach
// onConfirm untrimmed; the dialog then closes with 1.
TEST_F(ValueEditorTest, refuses_an_empty_value_and_accepts_spaces) {
    QStringList confirmed;
    bool done = false;
    DialogResult result;
    KeloFormValueEditor::show(stack_->currentPage(), {.title = QStringLiteral("新增规格"), .maxLength = 10,
                                                      .onConfirm = [&](const QString& v) { confirmed << v; }})
        .then(stack_, [&](const DialogResult& r) {
            done = true;
            result = r;
        });
    // The editor is on top of the stack as soon as show() returns; no event loop turn is needed to
    // reach it.
    auto* editor = qobject_cast<KeloFormValueEditor*>(stack_->topRoute());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(368, 200));

    test::tap(editor->footer()->confirmButton());
    EXPECT_TRUE(confirmed.isEmpty());
    EXPECT_EQ(stack_->overlay()->toastText(), "当前值为空，请填写");
    EXPECT_EQ(stack_->dialogCount(), 1);

    editor->input()->controller()->setText(QStringLiteral("  "));
    test::tap(editor->footer()->confirmButton());
    EXPECT_EQ(confirmed, QStringList{"  "});
    // The result arrives through the continuation, which may run later than the tap, so the test
    // waits for it before it reads result.
    ASSERT_TRUE(test::waitFor([&] { return done; }, 1s));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(stack_->dialogCount(), 0);
}

TEST_F(ValueEditorTest, cancel_closes_with_0_and_the_length_is_limited) {
    bool done = false;
    DialogResult result;
    KeloFormValueEditor::show(stack_->currentPage(), {.title = QStringLiteral("重命名"), .value = QStringLiteral("ab"),
                                                      .maxLength = 4})
        .then(stack_, [&](const DialogResult& r) {
            done = true;
            result = r;
        });
    auto* editor = qobject_cast<KeloFormValueEditor*>(stack_->topRoute());
    ASSERT_NE(editor, nullptr);
    QLineEdit* edit = editor->input()->field()->lineEdit();
    edit->setFocus();
    // The cursor goes behind "ab" and nothing stays selected, because a selection would be
    // replaced by the first key. Of "cdef" only c and d then fit into the limit of 4, giving
    // "abcd"; with "ab" selected the text would end as "cdef".
    edit->setCursorPosition(2);
    edit->deselect();
    QTest::keyClicks(edit, "cdef");
    EXPECT_EQ(editor->input()->text(), "abcd");
    test::tap(editor->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return done; }, 1s));
    EXPECT_EQ(result, 0);
}

TEST(KeloFormSelect, a_menu_that_would_pass_the_bottom_opens_above_its_field) {
    QWidget window;
    std::vector<KeloFormSelect*> selects;
    // The field at 700 ends at 740, which leaves 28 pixels of the 768-high window, less than one
    // 44-high entry. The field at 20 has ample room below.
    for (int y : {20, 700}) {
        auto* select = new KeloFormSelect({.options = kinds(), .value = 1, .size = {200, 40}}, &window);
        select->move(20, y);
        selects.push_back(select);
    }
    test::showWindow(&window, {1024, 768});
    for (KeloFormSelect* select : selects) {
        select->openMenu();
        QWidget* menu = select->menu();
        ASSERT_NE(menu, nullptr);
        const QRect field(select->mapToGlobal(QPoint(0, 0)), select->size());
        const QRect shown(menu->mapToGlobal(QPoint(0, 0)), menu->size());
        const QRect screen(window.mapToGlobal(QPoint(0, 0)), window.size());
        // The menu widget is larger than its visible panel by a margin of 8 on each side. Only the
        // panel has to lie inside the window, and the comparisons below take off the same 8.
        EXPECT_TRUE(screen.contains(shown.adjusted(8, 8, -8, -8))) << "on screen at field y " << select->y();
        if (select->y() > 400) EXPECT_LT(shown.bottom() - 8, field.top()) << "above the low field";
        else EXPECT_GT(shown.top() + 8, field.bottom()) << "under the high field";
        select->closeMenu();
        // Gets the closed menu destroyed before the next select opens its own.
        test::flushDeletes();
    }
}

// A menu wider than its anchor at the window's right edge (the sign-in
// page's language button) opens towards the left: its panel stays inside
// the window, under the anchor, and ends where the anchor ends.
TEST(KeloFormSelect, a_menu_wider_than_its_anchor_stays_inside_the_window_at_either_edge) {
    // The position x is the anchor's left edge; alignsRight tells which edge the panel must share
    // with the anchor.
    struct Case {
        const char* what;
        int x;
        bool alignsRight;
    };
    // The middle case is a close one: a 160-wide panel starting at 860 would end at 1020, inside
    // 1024, but its 8-pixel margin would reach 1028, so it opens leftwards. Flush right, the
    // anchor starts at 918 and the panel has to start at 864 to end with it.
    const Case cases[] = {{"at the left", 20, false}, {"at the right edge", 1024 - 58 - 106, true}, {"flush right", 1024 - 106, true}};
    for (const Case& c : cases) {
        QWidget window;
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(c.x, 56, 106, 40);
        test::showWindow(&window, {1024, 768});
        QWidget* menu = showKeloMenu(anchor, {{QStringLiteral("System Default"), false, {}}, {QStringLiteral("简体中文"), true, {}}, {QStringLiteral("English"), false, {}}}, 160);
        ASSERT_NE(menu, nullptr) << c.what;
        const QRect field(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        const QRect panel = QRect(menu->mapToGlobal(QPoint(0, 0)), menu->size()).adjusted(8, 8, -8, -8);
        const QRect screen(window.mapToGlobal(QPoint(0, 0)), window.size());
        EXPECT_TRUE(screen.contains(panel)) << c.what << ": panel x " << panel.left() << ".." << panel.right();
        EXPECT_GT(panel.top(), field.bottom()) << c.what << ": under its anchor";
        if (c.alignsRight) EXPECT_EQ(panel.right(), field.right()) << c.what;
        else EXPECT_EQ(panel.left(), field.left()) << c.what;
        menu->close();
        test::flushDeletes();
    }
}

// The menu is an opaque window whose margin, where the shadow falls, shows
// the page under it: a translucent window turns black where no compositor
// blends it (the display settings' language list once had a black frame).
TEST(KeloFormSelect, the_menus_margin_shows_the_page_under_it_not_black) {
    QWidget window;
    // The window has to paint its palette colour itself, since that colour is what the menu's
    // corners are compared with. It is neither black nor white, so it cannot be taken for a
    // missing background or for the panel.
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x80, 0x40));
    window.setPalette(palette);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(100, 100, 160, 40);
    test::showWindow(&window, {600, 500});
    QWidget* menu = showKeloMenu(anchor, {{QStringLiteral("跟随系统"), false, {}}, {QStringLiteral("简体中文"), true, {}}, {QStringLiteral("English"), false, {}}}, 160);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_FALSE(menu->testAttribute(Qt::WA_TranslucentBackground));
    const QImage drawn = menu->grab().toImage();
    // The corner pixels lie in the 8-pixel margin, outside the panel. Full alpha shows that the
    // page colour was painted into the menu and is not merely shining through.
    for (const QPoint corner : {QPoint(0, 0), QPoint(drawn.width() - 1, 0), QPoint(0, drawn.height() - 1),
                                QPoint(drawn.width() - 1, drawn.height() - 1)}) {
        const QColor c = drawn.pixelColor(corner);
        EXPECT_EQ(c.alpha(), 255) << corner.x() << "," << corner.y();
        EXPECT_EQ(c.rgb(), QColor(0x12, 0x80, 0x40).rgb()) << corner.x() << "," << corner.y() << " is " << c.name().toStdString();
    }
    // The panel itself stays white.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 10).rgb(), QColor(Qt::white).rgb());
    menu->close();
    test::flushDeletes();
}

// The owner sets the choices from the pick's own `changed` (a form showing
// its state anew): the menu closed by the pick stays closed, while a menu
// that is open shows the new choices.
TEST(KeloFormSelect, choices_set_from_a_pick_leave_its_menu_closed_and_an_open_menu_lists_them) {
    SelectProbe p({.options = kinds(), .value = 1, .size = {120, 38}});
    // The handler runs inside the emission of changed, so setOptions() is called while the pick is
    // still being handled. An update that took the closing menu for an open one would bring it
    // back.
    QObject::connect(p.select, &KeloFormSelect::changed, p.select, [&p] { p.select->setOptions(kinds()); });
    test::tap(p.select->layoutField());
    QWidget* menu = p.select->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu->findChildren<KeloTapArea*>().at(2), Qt::LeftButton);
    ASSERT_EQ(p.changes.count(), 1);
    EXPECT_FALSE(p.select->isOpen());
    // isOpen() must be false at once, while menu() may keep returning the closing menu for a
    // moment; waiting for null shows that no new menu has taken its place.
    EXPECT_TRUE(test::waitFor([&] { return p.select->menu() == nullptr; }, 1s)) << "the menu opened again";

    p.select->openMenu();
    p.select->setOptions({{"甲", 1}, {"乙", 2}});
    EXPECT_TRUE(p.select->isOpen());
    EXPECT_EQ(p.select->menuTexts(), (QStringList{"甲", "乙"}));
}
