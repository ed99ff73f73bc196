// What the kit does with input it was not made for: letters pasted or scanned
// into number fields, texts longer than allowed, counts beyond a stepper's
// limits, lists without entries and names far longer than their room. Each
// is handled by the component's rule, never by a crash.
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_tree_select.h"
#include "widgets/common/kelo_tree_serial_table.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

enum class BadInputEntry { paste, keys };

struct BadInputCase {
    const char* name;
    KeloFormInputSpec spec;
    BadInputEntry entry;
    QString input;
    QString shown;     // the field's text afterwards
    std::optional<QString> reported;  // the last value reported; none: the text never changed
};

}  // namespace

TEST(BadInput, number_fields_keep_what_their_rules_allow) {
    const KeloFormInputSpec integer{.size = {200, 38}, .keyboardType = KeloInputType::number, .integerMode = true};
    KeloFormInputSpec bounded = integer;
    bounded.max = Number(99999999);
    const KeloFormInputSpec amount{
        .size = {200, 38}, .keyboardType = KeloInputType::numberDecimal, .decimalMode = true, .min = Number(0)};
    const KeloFormInputSpec shortText{.size = {200, 38}, .maxLength = 5};
    const BadInputCase cases[] = {
        {"letters pasted among digits", integer, BadInputEntry::paste, "12abc34", "12", "12"},
        {"letters only", integer, BadInputEntry::paste, "abc", "", std::nullopt},
        {"a scanner's code with letters, key by key", integer, BadInputEntry::keys, "69A01B2", "69012", "69012"},
        {"a minus sign", amount, BadInputEntry::paste, "-5", "", std::nullopt},
        {"more points and digits than an amount takes", amount, BadInputEntry::keys, "1.2.3.4", "1.23", "1.23"},
        {"a number beyond the maximum", bounded, BadInputEntry::paste, "99999999999999999999", "99999999", "99999999"},
        {"a text beyond its length", shortText, BadInputEntry::paste, "abcdefgh", "abcde", "abcde"},
        {"typing into a full text", shortText, BadInputEntry::keys, "abcdefgh", "abcde", "abcde"},
    };
    for (const BadInputCase& c : cases) {
        QWidget window;
        auto* input = new KeloFormInput(c.spec, &window);
        QSignalSpy reports(input, &KeloFormInput::changed);
        test::showWindow(&window, {300, 60});
        QLineEdit* edit = input->field()->lineEdit();
        edit->setFocus();
        if (c.entry == BadInputEntry::paste) {
            QApplication::clipboard()->setText(c.input);
            edit->paste();
        } else {
            QTest::keyClicks(edit, c.input);
        }
        EXPECT_EQ(edit->text(), c.shown) << c.name;
        EXPECT_EQ(input->text(), c.shown) << c.name;
        if (!c.reported) {
            EXPECT_TRUE(reports.isEmpty()) << c.name;
            continue;
        }
        ASSERT_FALSE(reports.isEmpty()) << c.name;
        EXPECT_EQ(reports.last().at(0).toString(), *c.reported) << c.name;
    }
}

TEST(BadInput, a_stepper_takes_any_typed_count_and_shows_its_limits) {
    struct Case {
        const char* typed;
        int reported;
        bool canAdd, canMinus;
    };
    const Case cases[] = {
        {"500", 500, false, true},              // beyond the maximum: reported, plus disabled
        {"-3", -3, true, false},                // below the minimum: minus disabled
        {"99999999999", INT_MAX, false, true},  // beyond what a count holds
        {"abc", 1, true, false},                // not a number
        {"", 1, true, false},
    };
    KeloAddAndMinus stepper({.value = 5, .max = 10, .min = 1, .editable = true, .showValue = true});
    QSignalSpy changes(&stepper, &KeloAddAndMinus::changed);
    for (const Case& c : cases) {
        stepper.controller()->setText(QString::fromLatin1(c.typed));
        ASSERT_FALSE(changes.isEmpty()) << c.typed;
        EXPECT_EQ(changes.last().at(0).toString(), "change") << c.typed;
        EXPECT_EQ(changes.last().at(1).toInt(), c.reported) << c.typed;
        EXPECT_EQ(stepper.canAdd(), c.canAdd) << c.typed;
        EXPECT_EQ(stepper.canMinus(), c.canMinus) << c.typed;
    }
    // At a limit the button reports nothing.
    stepper.controller()->setText(QStringLiteral("10"));
    changes.clear();
    stepper.add();
    EXPECT_TRUE(changes.isEmpty());
}

// A count typed on a keyboard keeps its digits only: letters, a sign or a
// point never show in the box (a set meal's count once showed "ab1").
TEST(BadInput, a_steppers_box_keeps_the_digits_typed) {
    struct Case {
        const char* typed;
        const char* shown;
        int reported;
    };
    const Case cases[] = {
        {"ab1", "1", 1},
        {"2x5", "25", 25},
        {"-3", "3", 3},
        {"1.5", "15", 15},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* stepper = new KeloAddAndMinus({.value = 1, .max = 99, .min = 1, .editable = true, .showValue = true}, &window);
        test::showWindow(&window, {200, 60});
        QSignalSpy changes(stepper, &KeloAddAndMinus::changed);
        QLineEdit* edit = stepper->field()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(stepper->controller()->text(), QString::fromLatin1(c.shown)) << c.typed;
        ASSERT_FALSE(changes.isEmpty()) << c.typed;
        EXPECT_EQ(changes.last().at(1).toInt(), c.reported) << c.typed;
    }
}

TEST(BadInput, lists_without_entries_show_their_empty_state_and_take_taps) {
    KeloRouteStack stack;
    auto* page = new QWidget;
    stack.pushPage(page, QStringLiteral("/empty"));
    test::showWindow(&stack);

    // A table without rows: the select-all box is off and disabled; selecting all selects nothing.
    KeloTableModel rows;
    auto* table = new KeloTable({.columns = {{.key = KeloTableColumn::selectKey, .width = 50}, {.key = "name", .width = 200}},
                                 .data = &rows,
                                 .showFooter = true},
                                page);
    QSignalSpy selection(table, &KeloTable::selectChanged);
    table->show();
    ASSERT_NE(table->headerCheckbox(), nullptr);
    EXPECT_FALSE(table->headerCheckbox()->spec().checked);
    EXPECT_TRUE(table->headerCheckbox()->spec().disabled);
    table->toggleAll(true);
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_TRUE(table->selected().isEmpty());
    EXPECT_EQ(table->body()->footerText(), "");

    // A select without options opens an empty menu; choosing nothing changes nothing.
    auto* select = new KeloFormSelect({.size = {200, 38}}, page);
    QSignalSpy chosen(select, &KeloFormSelect::changed);
    select->show();
    select->openMenu();
    EXPECT_TRUE(select->menuTexts().isEmpty());
    select->choose(0);
    select->closeMenu();
    EXPECT_TRUE(chosen.isEmpty());

    // A tree select without groups: both columns empty, nothing reported.
    auto* tree = new KeloFormTreeSelect({}, page);
    QSignalSpy treeChanges(tree, &KeloFormTreeSelect::changed);
    tree->show();
    tree->openSheet();
    ASSERT_NE(tree->sheet(), nullptr);
    KeloNavigator::pop(tree->sheet());
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }, 1s));
    EXPECT_TRUE(treeChanges.isEmpty());

    // A picker without options: select-all does nothing, confirming is refused.
    KeloMultiPickerDialog picker({.optName = QStringLiteral("项"), .title = QStringLiteral("选择")});
    picker.toggleSelectAll();
    picker.confirm();
    EXPECT_TRUE(picker.selectedIds().isEmpty());

    // A pager without pages stays within them.
    auto* pager = new KeloPagination({.pageTotal = 0, .currentPage = 0, .pageButtonCount = 10}, page);
    QSignalSpy pages(pager, &KeloPagination::pageChanged);
    pager->show();
    EXPECT_TRUE(pager->pageButtons().isEmpty());
    for (auto* control : pager->findChildren<KeloTapArea*>()) test::tap(control, {16, 16});
    EXPECT_EQ(pages.size(), 4);
    for (const QList<QVariant>& p : pages) EXPECT_EQ(p.at(0).toInt(), 0);

    // Bars and groups without options draw nothing to tap.
    for (QWidget* w : std::initializer_list<QWidget*>{
             new KeloTabs({.value = 1}, page), new KeloRadioGroup({.fontSize = 14}, page),
             new KeloButtonRadioGroup({.itemSize = {80, 38}}, page), new KeloButtonGroup({.size = {96, 38}}, page),
             new KeloListview({.itemCount = 0, .showFooter = true}, page),
             new KeloTreeSerialTable({.item = {.name = QStringLiteral("营业额"), .value = 0}}, page)}) {
        w->show();
        test::tap(w, {1, 1});
        (void)w->grab();
    }
    test::flushDeletes();
}

namespace {

// The lines of `text` laid out whole, as the kit has always wrapped them.
QStringList wholeTextLines(const QFont& font, const QString& text, qreal width, int maxLines) {
    QStringList out;
    if (text.isEmpty() || width <= 0 || maxLines < 1) return out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (n == maxLines - 1 || line.textStart() + line.textLength() >= text.size()) {
            const QString rest = text.mid(line.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            out << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QString repeated(const QString& piece, qsizetype size) {
    QString out;
    while (out.size() < size) out += piece;
    out.truncate(size);
    return out;
}

}  // namespace

TEST(BadInput, a_name_far_longer_than_its_room_shows_as_the_whole_name_would) {
    // Whatever a long name holds, its lines and its one cut line are those of
    // the whole name, though only its start is laid out.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    const QString mixed = repeated(QStringLiteral(" 芝士奶盖四季春 Signature cheese foam, 鲜榨柠檬 fresh lemon 50% 少冰;"), 10'240);
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"Chinese and ASCII mixed", QStringLiteral("招牌奶茶") + mixed},
        {"one word without a break", repeated(QStringLiteral("abcdefghij"), 10'240)},
        {"lines broken in the text", repeated(QStringLiteral("珍珠\n奶茶 "), 10'240)},
        // Characters drawn with no width: the start shows whole, so more of
        // the text can show than the start holds.
        {"marks without width, then words", QStringLiteral("a") + QString(3'000, QChar(0x200B)) + QStringLiteral("珍珠奶茶 pearl milk tea")},
        {"a pair of surrogates at every place", repeated(QStringLiteral("😀a"), 10'241)},
        {"a name that fits", QStringLiteral("珍珠奶茶")},
    };
    for (const Case& c : cases) {
        for (const int width : {0, 1, 80, 143, 600}) {
            for (const int lines : {1, 2, 3}) {
                EXPECT_EQ(keloWrapLines(font, c.text, width, lines), wholeTextLines(font, c.text, width, lines))
                    << c.name << ", " << width << " px, " << lines << " lines";
            }
            const bool fits = std::ceil(QFontMetricsF(font).horizontalAdvance(c.text)) <= width;
            const QString elided = fits ? c.text : QFontMetricsF(font).elidedText(c.text, Qt::ElideRight, width);
            EXPECT_EQ(keloElide(font, c.text, width), elided) << c.name << ", " << width << " px";
        }
    }
}
