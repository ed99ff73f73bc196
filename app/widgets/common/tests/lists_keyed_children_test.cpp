// The kit's keyed updates: a layout's keyed children, the virtual list's
// items and the table's rows keep the widget of every key that stays, so
// focus, typing, a press and the scroll position survive a change of data.
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_table.h"

#include "support/cashier.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Counts the widgets made under a root while it lives.
class MadeWidgets : public QObject {
public:
    // Filtering on the application shows the events of objects at any depth, including those
    // created after this counter. The destructor takes the filter off, so the count covers exactly
    // the scope the object lives in.
    explicit MadeWidgets(QObject* root) : root_(root) { qApp->installEventFilter(this); }
    ~MadeWidgets() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded) {
            auto* child = static_cast<QChildEvent*>(e)->child();
            bool under = false;
            // Starts at the receiver itself, so a direct child of the root counts as well as one
            // further down.
            for (QObject* o = watched; o && !under; o = o->parent()) under = o == root_;
            // A widget moved to another parent raises ChildAdded again, and the set keeps it from
            // counting twice. A subtree put together before it is attached counts as one, because
            // its inner children were added while no parent chain led to the root. The count is
            // therefore best used to prove that nothing was made.
            if (under && child->isWidgetType() && !seen_.contains(child)) {
                seen_.insert(child);
                ++count;
            }
        }
        return false;
    }

private:
    QObject* root_;
    QSet<QObject*> seen_;
};

// A form of keyed rows, each a line edit with its key as object name.
struct KeyedForm {
    // The window is declared first because the column and the rows are built on its address, and
    // members are destroyed in reverse order. The column belongs to the window as its layout.
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    KeloKeyedChildren rows{column, &window};
    QStringList shown;
    KeyedForm() {
        // The stretch is in place before any row, so an update has to insert its rows ahead of it
        // rather than append them.
        column->addStretch(1);
        show({u"a"_s, u"b"_s, u"c"_s});
        test::showWindow(&window, {300, 300});
    }
    void show(const QStringList& keys) {
        // Must be set before the update: both callbacks look up their key in it by index, and
        // would otherwise read the previous list.
        shown = keys;
        rows.update(
            keys,
            [this](int i) {
                auto* e = new QLineEdit;
                e->setObjectName(shown[i]);
                return static_cast<QWidget*>(e);
            },
            [this](QWidget* w, int i) { EXPECT_EQ(w->objectName(), shown[i]) << "a kept child gets its own key"; });
        test::settleInput();
    }
    QLineEdit* edit(const QString& key) const { return static_cast<QLineEdit*>(rows.child(key)); }
};

}  // namespace

TEST(KeloKeyedChildren, kept_keys_keep_their_widget_moved_in_order_and_only_the_others_are_made_or_dropped) {
    KeyedForm form;
    // A QPointer turns null when its widget is destroyed, which lets the end of the test tell kept
    // rows from deleted ones.
    QPointer<QWidget> a = form.rows.child(u"a"_s), b = form.rows.child(u"b"_s), c = form.rows.child(u"c"_s);
    struct Case {
        QStringList keys;
        int made, dropped;
    };
    // Each case starts from the rows the one before it left. From a, b, c the first only reorders,
    // the second makes x, the third drops c and a, and the fourth goes from x, b to b, x, b, so
    // only the second b is new.
    const Case cases[] = {
        {{u"c"_s, u"a"_s, u"b"_s}, 0, 0},              // moved
        {{u"c"_s, u"x"_s, u"a"_s, u"b"_s}, 1, 0},       // one inserted
        {{u"x"_s, u"b"_s}, 0, 2},                       // two gone
        {{u"b"_s, u"x"_s, u"b"_s}, 1, 0},               // a repeated key: the first keeps the widget
    };
    for (const Case& k : cases) {
        form.show(k.keys);
        EXPECT_EQ(form.rows.lastMade(), k.made) << k.keys.join(u',').toStdString();
        EXPECT_EQ(form.rows.lastDropped(), k.dropped) << k.keys.join(u',').toStdString();
        for (int i = 0; i < k.keys.size(); ++i)
            EXPECT_EQ(form.column->indexOf(form.rows.at(i)), i) << "in the layout in order";
        EXPECT_EQ(form.column->itemAt(form.column->count() - 1)->spacerItem() != nullptr, true) << "the stretch stays last";
    }
    // Dropped rows may outlive the update until their deferred deletion runs, so the pointers are
    // checked only after it.
    test::flushDeletes();
    EXPECT_TRUE(b) << "b stayed throughout";
    EXPECT_EQ(form.rows.at(0), b.data());
    EXPECT_FALSE(a);
    EXPECT_FALSE(c);
}

TEST(KeloKeyedChildren, focus_and_typing_survive_updates_between_the_keys) {
    KeyedForm form;
    QLineEdit* b = form.edit(u"b"_s);
    int n = 0;
    const auto typed = test::typeWhileBusy(b, u"24"_s, [&](int) {
        // Every key brings an update: another row comes first, then a row goes.
        form.show(++n % 2 ? QStringList{u"z"_s, u"a"_s, u"b"_s, u"c"_s} : QStringList{u"b"_s, u"c"_s});
    });
    EXPECT_EQ(typed.focused, b);
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(b->text(), u"24"_s);
    // The cursor stands after both characters; resetting the text or position in between would
    // show here even if the text were right.
    EXPECT_EQ(b->cursorPosition(), 2);
}

TEST(KeloKeyedChildren, a_press_begun_before_an_update_ends_as_a_tap) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    KeloKeyedChildren buttons(column, &window);
    QStringList keys{u"1"_s, u"2"_s};
    // Captures the keys by reference, so the list has to be replaced before update() is called
    // with the same maker.
    auto make = [&](int i) { return static_cast<QWidget*>(new KeloButton({.text = keys[i], .size = {120, 40}})); };
    buttons.update(keys, make);
    test::showWindow(&window, {200, 200});
    test::settleInput();
    auto* two = static_cast<KeloButton*>(buttons.child(u"2"_s));
    QSignalSpy taps(two, &KeloTapArea::tapped);
    QWindow* win = window.windowHandle();
    const QPoint at = two->mapTo(&window, two->rect().center());
    QTest::mousePress(win, Qt::LeftButton, {}, at);
    keys = {u"2"_s, u"3"_s};  // an answer arrives while the finger is down
    buttons.update(keys, make);
    test::settleInput();
    // Stops the test if the button was replaced, since the pointer used for the release would no
    // longer be the one shown.
    ASSERT_EQ(buttons.child(u"2"_s), two);
    // The position is worked out again because button 2 has moved from the second place to the
    // first while pressed.
    QTest::mouseRelease(win, Qt::LeftButton, {}, two->mapTo(&window, two->rect().center()));
    test::settleInput();
    EXPECT_EQ(taps.count(), 1);
}

namespace {

// The id runs one ahead of the index by default: index 20 has id 21 and qty 20. Another firstId
// gives rows whose ids do not meet those already there.
QList<QVariantMap> numberedRows(int n, int firstId = 1) {
    QList<QVariantMap> rows;
    for (int i = 0; i < n; ++i)
        rows.append({{"id", firstId + i}, {"name", QStringLiteral("商品%1").arg(firstId + i)}, {"qty", i}});
    return rows;
}

}  // namespace

TEST(KeloTable, a_reload_keeps_the_rows_that_stay_and_the_scroll_position) {
    KeloTableModel model;
    model.setRows(numberedRows(500));
    KeloTable table({.columns = {{.key = "name", .width = 200, .title = "名称"}, {.key = "qty", .width = 100, .title = "数量"}},
                     .data = &model, .rowHeight = 50, .height = 400});
    test::showWindow(&table, table.size());
    // Rows are 50 high, so an offset of 1000 puts row 20 at the top edge. The reload alters only
    // the quantity of the row below it.
    const auto scrolled = test::scrollThenReload(table.scrollController(), 50 * 20, [&] {
        auto rows = numberedRows(500);
        rows[21]["qty"] = 999;
        model.setRows(rows);
    });
    EXPECT_EQ(scrolled.after, scrolled.before) << "row 20 stays at the top";
    QPointer<QWidget> row20 = table.rowWidget(20);
    ASSERT_TRUE(row20);
    {
        // The inner scope limits the count to the two updates below, one replacing the whole list
        // and one a single row. Input is settled before the scope ends so that work put off to the
        // event loop is counted too.
        MadeWidgets made(&table);
        auto rows = numberedRows(500);
        rows[22]["qty"] = 5;
        model.setRows(rows);
        // Index 21 keeps its id 22 while its name and quantity change, so it is still the same row
        // to the table.
        model.setRow(21, {{"id", 22}, {"name", u"改名"_s}, {"qty", 1}});
        test::settleInput();
        EXPECT_EQ(made.count, 0) << "a changed row is drawn again, not made again";
    }
    EXPECT_EQ(table.rowWidget(20), row20.data());
    EXPECT_EQ(table.cellText(21, "name"), u"改名"_s);
    // Three rows come first: row 20 moves down with them and stays in view where it was.
    model.setRows(numberedRows(3, 1001) + numberedRows(500));
    test::settleInput();
    EXPECT_EQ(table.rowWidget(23), row20.data());
    // Three rows of 50 above add 150 to the offset, from 1000 to 1150, which leaves the same rows
    // under the user's eyes.
    EXPECT_EQ(table.scrollController()->value(), 50 * 23);
}

TEST(KeloTable, typing_in_a_cell_survives_reloads_between_the_keys) {
    KeloTableModel model;
    model.setRows(numberedRows(30));
    int builds = 0;
    KeloTable table({.columns = {{.key = "name", .width = 200, .title = "名称"},
                                 {.key = "qty", .width = 160, .title = "数量",
                                  .cellBuilder = [&](const KeloTableRow& r, int) -> QWidget* {
                                      ++builds;
                                      auto* e = new QLineEdit(r["qty"].toString());
                                      e->setObjectName(u"qty"_s + r["id"].toString());
                                      e->setFixedWidth(120);
                                      return e;
                                  },
                                  .cellUpdater = [](QWidget* cell, const KeloTableRow& r, int) {
                                      auto* e = static_cast<QLineEdit*>(cell);
                                      // The field being typed in is left alone: setText would
                                      // replace the typing with the model's value and move the
                                      // cursor. The other cells take the new value.
                                      if (!e->hasFocus()) e->setText(r["qty"].toString());
                                      return true;
                                  }}},
                     .data = &model, .rowHeight = 50, .height = 400});
    test::showWindow(&table, table.size());
    // The name ends in the row's id, so qty3 is the cell at index 2, the same row the reloads
    // below change through rows[2].
    auto* field = table.findChild<QLineEdit*>(u"qty3"_s);
    ASSERT_NE(field, nullptr);
    // The cell starts with its quantity, 2; without clearing it the typing would not end as plain
    // 24.
    field->clear();
    // Taken once the first screen is built, so any later difference means that a cell was made
    // anew.
    const int built = builds;
    const auto typed = test::typeWhileBusy(field, u"24"_s, [&](int key) {
        // What typing answers (the line's new quantity) and what a push brings (a row more).
        auto rows = numberedRows(30 + key + 1);
        rows[2]["qty"] = field->text().toInt();
        model.setRows(rows);
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(field->text(), u"24"_s);
    EXPECT_EQ(builds, built) << "no cell was made again";
    // A page appended leaves the rows shown alone.
    model.appendRows(numberedRows(5, 900));
    test::settleInput();
    EXPECT_EQ(builds, built);
    EXPECT_TRUE(field->hasFocus());
    // 32 rows after the second key and the 5 appended make 37.
    EXPECT_EQ(table.rowCount(), 37);
}

TEST(KeloMultiPicker, a_search_and_an_unfolded_group_keep_the_list_where_it_was_scrolled) {
    QList<KeloMultiPickerOption> groups;
    for (int g = 0; g < 30; ++g) {
        QList<KeloMultiPickerOption> children;
        // Children get ids ending in 00 to 02 and their group gets 99, so no id occurs twice. An
        // unfolded group takes four rows, its own and three children, which puts group g at row 4
        // * g.
        for (int c = 0; c < 3; ++c) children.append({.id = g * 100 + c, .name = QStringLiteral("选项%1-%2").arg(g).arg(c)});
        groups.append({.id = g * 100 + 99, .name = QStringLiteral("分组%1").arg(g), .children = children});
    }
    KeloMultiPickerDialog dialog({.options = groups});
    test::showWindow(&dialog, {500, 500});
    KeloListview* list = dialog.list();
    QScrollBar* bar = list->scrollController();
    // It opens with every group unfolded: group 10 is row 40.
    ASSERT_EQ(dialog.rowTexts().value(40), u"分组10"_s);
    // No change is passed here: this only scrolls group 10 to the top, so that its widget is built
    // and can be followed.
    test::scrollThenReload(bar, list->itemOffset(40), {});
    QPointer<QWidget> group10 = list->itemWidget(40);
    ASSERT_TRUE(group10);
    // A group above the view folds: group 10 is row 37 and stays at the top.
    const auto folded = test::scrollThenReload(bar, bar->value(), [&] { dialog.toggleExpand(5 * 100 + 99); });
    EXPECT_EQ(list->itemWidget(37), group10.data()) << "the row stayed";
    EXPECT_EQ(folded.after, list->itemOffset(37));
    // A search leaves groups 1 and 10 to 19: group 10 is row 4.
    const auto searched = test::scrollThenReload(bar, bar->value(), [&] { dialog.search(u"分组1"_s); });
    ASSERT_EQ(dialog.rowTexts().value(4), u"分组10"_s);
    EXPECT_EQ(list->itemWidget(4), group10.data()) << "the row stayed";
    EXPECT_EQ(searched.after, list->itemOffset(4)) << "and stays at the top of the view";
}
