/*
 * Checks the folding table mostly through its height, counted in rows of 39. A tap on a row
 * unfolds one nested table per child, and a nested table that unfolds raises the target height of
 * the table around it as well. targetHeight() changes at once while height() follows later, so the
 * tests read the first directly and wait for the second. The later tests replace the item with
 * setItem() and check what is kept and what is folded.
 */
#include "widgets/common/kelo_tree_serial_table.h"

#include "support/cashier.h"
#include "support/test_support.h"
#include "widgets/common/kelo_tap_area.h"
#include "widget_test_util.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// The figures add up at each level (100 + 200 = 300, and 800 + 300 + 180.5 = 1280.5). Only 支付宝, at
// index 1, has children of its own, so it is the nested row the tests unfold.
KeloTreeSerialTableItem cashIncome() {
    return {.name = "现金收入",
            .value = 1280.5,
            .children = {{.name = "微信", .value = 800},
                         {.name = "支付宝", .value = 300, .children = {{.name = "花呗", .value = 100}, {.name = "余额", .value = 200}}},
                         {.name = "现金", .value = 180.5}}};
}

}  // namespace

TEST(KeloTreeSerialTable, unfolding_rows_grows_every_table_above_them) {
    KeloTreeSerialTable table({.item = cashIncome()});
    test::showWindow(&table, {600, 400});
    EXPECT_EQ(table.targetHeight(), 39);

    test::tap(table.row());
    EXPECT_TRUE(table.isExpanded());
    EXPECT_EQ(table.targetHeight(), 4 * 39);
    ASSERT_EQ(table.nestedTables().size(), 3);
    ASSERT_TRUE(test::waitFor([&] { return table.height() == 156; }, 1s));

    KeloTreeSerialTable* alipay = table.nestedTables()[1];
    test::tap(alipay->row());
    EXPECT_EQ(alipay->targetHeight(), 3 * 39);
    // Own row 39, 微信 39, 支付宝 with its two children 117, 现金 39: 234 in all.
    EXPECT_EQ(table.targetHeight(), 234);
    ASSERT_TRUE(test::waitFor([&] { return table.height() == 234; }, 1s));

    // Folding the top row drops the nested state: unfolded again, all are folded.
    test::tap(table.row());
    EXPECT_EQ(table.targetHeight(), 39);
    // Waits for the nested tables to be gone too, so that the next tap starts from a folded row
    // with none left over.
    ASSERT_TRUE(test::waitFor([&] { return table.height() == 39 && table.nestedTables().isEmpty(); }, 1s));
    test::tap(table.row());
    // 156 and not 234: 支付宝 counts as one folded row again.
    EXPECT_EQ(table.targetHeight(), 156);
    EXPECT_FALSE(table.nestedTables()[1]->isExpanded());
}

TEST(KeloTreeSerialTable, a_row_without_children_stays_as_it_is) {
    KeloTreeSerialTable leaf({.item = {.name = "优惠", .value = 3}});
    test::showWindow(&leaf, {600, 100});
    test::tap(leaf.row());
    EXPECT_EQ(leaf.targetHeight(), 39);
    EXPECT_TRUE(leaf.nestedTables().isEmpty());
}

TEST(KeloTreeSerialTable, lead_cell_and_value_text) {
    struct Case {
        int level;
        std::optional<QString> serial;
        int lead;
    };
    // Without a serial the lead is 32 at level 0 and 42 at level 1; with one it is 80, at level 0
    // and level 2 alike.
    for (const Case& c : {Case{0, {}, 32}, Case{1, {}, 42}, Case{0, "1.", 80}, Case{2, "3.", 80}})
        EXPECT_EQ(KeloTreeSerialTable({.item = {.name = "x", .serial = c.serial}, .level = c.level}).leadWidth(), c.lead);

    // The number loses its trailing zero, and a valueText is shown in place of the number.
    EXPECT_EQ(KeloTreeSerialTable({.item = {.name = "x", .value = 12.50}}).valueShown(), "12.5");
    EXPECT_EQ(KeloTreeSerialTable({.item = {.name = "x", .value = 12, .valueText = "—"}}).valueShown(), "—");
}

TEST(KeloTreeSerialTable, a_new_item_with_other_children_folds_the_row) {
    KeloTreeSerialTable table({.item = cashIncome(), .initiallyExpanded = true});
    EXPECT_EQ(table.targetHeight(), 156);
    KeloTreeSerialTableItem same = cashIncome();
    same.value = 99;
    table.setItem(same);
    EXPECT_TRUE(table.isExpanded());
    KeloTreeSerialTableItem fewer = cashIncome();
    // Three children become two, which folds the row, whereas the changed value alone did not.
    fewer.children.removeLast();
    table.setItem(fewer);
    EXPECT_FALSE(table.isExpanded());
    EXPECT_EQ(table.targetHeight(), 39);
}

// New figures for the same rows (an answer while the table is open) change
// the texts of the rows there are: an unfolded nested row stays unfolded, the
// page keeps its scroll place and a press on a nested row lands.
TEST(KeloTreeSerialTable, new_figures_keep_the_rows_the_scroll_and_a_press) {
    QScrollArea area;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The space above and below makes the page taller than the 300 high window, so it can scroll
    // to 500. There the 花呗 row, 117 below the table's top, is in view and can be pressed.
    column->addSpacing(400);
    auto* table = new KeloTreeSerialTable({.item = cashIncome(), .initiallyExpanded = true});
    column->addWidget(table);
    column->addSpacing(400);
    area.setWidget(page);
    area.setWidgetResizable(true);
    test::showWindow(&area, {600, 300});
    KeloTreeSerialTable* alipay = table->nestedTables()[1];
    alipay->toggle();
    ASSERT_EQ(table->targetHeight(), 234);
    // The growth has to be over before the scroll place is noted, or its layout changes would mix
    // with those of setItem().
    ASSERT_TRUE(test::waitFor([&] { return table->height() == 234; }, 1s)) << table->height();
    KeloTreeSerialTable* huabei = alipay->nestedTables()[0];

    KeloTreeSerialTableItem next = cashIncome();
    next.value = 1300;
    next.children[1].children[0].value = 120;
    const auto scrolled = test::scrollThenReload(area.verticalScrollBar(), 500, [&] { table->setItem(next); });
    EXPECT_EQ(scrolled.after, 500);
    ASSERT_EQ(table->nestedTables().size(), 3);
    EXPECT_EQ(table->nestedTables()[1], alipay);
    EXPECT_TRUE(alipay->isExpanded());
    EXPECT_EQ(table->targetHeight(), 234);
    EXPECT_EQ(table->valueShown(), "1300");
    EXPECT_EQ(huabei->valueShown(), "120");

    QPointer<KeloTreeSerialTable> pressedTable(huabei);
    auto* pressed = static_cast<KeloTapArea*>(huabei->row());
    // A figure other than the 120 already set, so the call during the press has a text to change.
    next.children[1].children[0].value = 130;
    const auto press = test::pressAcross(pressed, [&] { table->setItem(next); });
    EXPECT_TRUE(press.kept);
    EXPECT_EQ(press.taps, 1);
    EXPECT_TRUE(pressedTable);
    EXPECT_EQ(area.verticalScrollBar()->value(), 500);
}
