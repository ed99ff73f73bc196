/*
 * Drives the tree select with taps in a shown window and checks what its owner can see: the two
 * columns, the field's text and the changed signal. A tap on the field puts the sheet on the route
 * stack as a dialog, a group tap fills the right column, and a child tap reports the value and
 * closes the sheet. Two tests share a fixture; the third builds its own page because it needs
 * enough groups to scroll.
 */
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tree_select.h"

#include "support/cashier.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Child values carry their group's value as the tens digit (21 and 22 under 2), so a reported
// value shows whether the child or the group was sent. The last group has no children, for the
// case of an empty right column.
QList<KeloFormSelectOption> industries() {
    return {{"餐饮", 1, {{"中餐", 11}, {"快餐", 12}, {"茶饮", 13}}},
            {"零售", 2, {{"便利店", 21}, {"超市", 22}}},
            {"其他", 3}};
}

struct TreeSelectFixture {
    KeloRouteStack stack;
    KeloFormTreeSelect* select;
    // Held by pointer because the spy needs the select, which is made only in the constructor's
    // body.
    std::unique_ptr<QSignalSpy> spy;
    TreeSelectFixture() {
        auto* page = new QWidget;
        auto* col = new QVBoxLayout(page);
        select = new KeloFormTreeSelect({.options = industries()});
        col->addWidget(select, 0, Qt::AlignTop | Qt::AlignLeft);
        stack.pushPage(page, "/register");
        spy = std::make_unique<QSignalSpy>(select, &KeloFormTreeSelect::changed);
        test::showWindow(&stack);
    }
    void open() {
        test::tap(select->field());
        ASSERT_TRUE(select->isOpen());
        ASSERT_NE(select->sheet(), nullptr);
    }
    bool closed() {
        // The select's own flag and the stack's dialog count are checked together, so a sheet
        // still lying on the stack does not pass as closed.
        return test::waitFor([&] { return !select->isOpen() && stack.dialogCount() == 0; }, 1s);
    }
};

}  // namespace

TEST(KeloFormTreeSelect, choosing_a_child_closes_the_sheet_and_shows_the_path) {
    TreeSelectFixture f;
    f.open();
    KeloTreeSelectSheet* sheet = f.select->sheet();
    EXPECT_EQ(sheet->firstColumn()->labels(), QStringList({"餐饮", "零售", "其他"}));
    // With nothing chosen the sheet opens on the first group, but only as a view: the right column
    // has no mark until a child is chosen.
    EXPECT_EQ(sheet->firstColumn()->highlighted(), "餐饮");
    EXPECT_EQ(sheet->secondColumn()->labels(), QStringList({"中餐", "快餐", "茶饮"}));
    EXPECT_EQ(sheet->secondColumn()->highlighted(), "");
    // The sheet lies along the bottom of the screen, across its width.
    EXPECT_EQ(sheet->width(), f.stack.width());
    EXPECT_EQ(sheet->mapTo(&f.stack, QPoint(0, sheet->height())).y(), f.stack.height());

    test::tap(sheet->firstColumn()->rowAt(1));  // 零售
    EXPECT_EQ(sheet->secondColumn()->labels(), QStringList({"便利店", "超市"}));
    test::tap(sheet->secondColumn()->rowAt(1));
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(f.select->text(), "零售/超市");
    EXPECT_EQ(f.select->field()->shownText(), "零售/超市");
    ASSERT_EQ(f.spy->size(), 1);
    EXPECT_EQ(f.spy->at(0).at(0).toInt(), 22);

    // Reopened: the chosen group and child are marked; the chosen child again
    // does nothing and the sheet stays.
    f.open();
    sheet = f.select->sheet();
    EXPECT_EQ(sheet->firstColumn()->highlighted(), "零售");
    EXPECT_EQ(sheet->secondColumn()->highlighted(), "超市");
    test::tap(sheet->secondColumn()->rowAt(1));
    // Gives a close that comes late the time to happen before the sheet is checked to be open.
    test::spin(50ms);
    EXPECT_TRUE(f.select->isOpen());
    EXPECT_EQ(f.spy->size(), 1);

    // A group without children leaves the right column empty.
    test::tap(sheet->firstColumn()->rowAt(2));
    EXPECT_TRUE(sheet->secondColumn()->labels().isEmpty());
}

TEST(KeloFormTreeSelect, a_tap_outside_closes_without_a_change) {
    TreeSelectFixture f;
    f.open();
    test::tap(&f.stack, {500, 100});
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(f.select->text(), "");
    EXPECT_TRUE(f.select->path().isEmpty());
    EXPECT_TRUE(f.spy->isEmpty());
    EXPECT_TRUE(f.select->field()->showsPlaceholder());
}

// A tap on a group marks it and shows its children: the rows of both columns
// stay, so the left column keeps where it was scrolled to and a press begun
// on a row while the choice changes still ends as one tap.
TEST(KeloFormTreeSelect, a_group_tap_keeps_the_rows_the_scroll_and_a_press) {
    KeloRouteStack stack;
    QList<KeloFormSelectOption> groups;
    for (int i = 0; i < 10; ++i)
        groups.append({QStringLiteral("组%1").arg(i), i + 1, {{QStringLiteral("子%1").arg(i), 100 + i}}});
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    auto* select = new KeloFormTreeSelect({.options = groups});
    col->addWidget(select, 0, Qt::AlignTop | Qt::AlignLeft);
    stack.pushPage(page, "/register");
    test::showWindow(&stack);
    test::tapThroughWindow(select->field());
    ASSERT_NE(select->sheet(), nullptr);
    KeloTreeSelectColumn* left = select->sheet()->firstColumn();
    auto* bar = left->findChild<QScrollArea*>()->verticalScrollBar();

    // A QPointer turns null when its row is deleted, so the comparison below fails even if a new
    // row were made at the same address.
    QPointer<QWidget> last = left->rowAt(9);
    const auto scrolled = test::scrollThenReload(bar, bar->maximum(), [&] { test::tapThroughWindow(left->rowAt(9)); });
    // Guards the next check: with nothing to scroll, both places would be 0 and equal whatever the
    // tap did.
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(left->highlighted(), "组9");
    EXPECT_EQ(select->sheet()->secondColumn()->labels(), QStringList({"子9"}));
    EXPECT_EQ(left->rowAt(9), last.data());

    auto* pressed = static_cast<KeloTapArea*>(left->rowAt(8));
    // The choice moves to 组7 while the press is on row 8, so 组8 marked at the end shows that the
    // release still took effect after the change.
    const auto press = test::pressAcross(pressed, [&] { select->sheet()->tapFirst(groups[7]); });
    EXPECT_TRUE(press.kept);
    EXPECT_EQ(press.taps, 1);
    EXPECT_EQ(left->highlighted(), "组8");
}
