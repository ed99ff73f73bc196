// A table added and an area's tables reordered from the desk panel of a
// restaurant's terminal: the panel's Tables opens the desk-number page, the
// hall is chosen, Add Table opens the editor where the new table is named
// and given seats, the hall's tables are put in a new order by a long press
// and a drag and the order saved, and back on the panel the new table is
// there and the hall shows its tables in the saved order. Every step is
// checked on screen and in what the store received.
#include "demo_seed.h"
#include "scenario_test.h"

#include "support/desk_number_steps.h"

#include "pages/desk/desk_console/desk_panel.h"
#include "pages/desk/deskno/deskno_editor_dialog.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_tap_area.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class DeskNumberTables : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    template <typename W>
    W* waitShown(const QString& what) {
        return waitShownScreen<W>(terminal(), what);
    }
    QStringList panelTitles() { return deskPanelTitles(); }
    QStringList gridTitles(DeskNoManage* page) {
        QStringList out;
        for (const DeskNoTile& t : page->grid()->tiles())
            if (!t.add) out << t.title;
        return out;
    }
};

TEST_F(DeskNumberTables, a_table_added_and_the_hall_reordered_show_on_the_panel) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return panelTitles().contains(u"A01"_s); }, u"the panel's tables"_s)) << shown().toStdString();
    EXPECT_FALSE(panelTitles().contains(u"A07"_s));

    // Tables, in the panel's header.
    DeskNoManage* page = openDeskNumbersFromPanel(terminal());
    ASSERT_TRUE(page);
    ASSERT_TRUE(terminal().waitText(u"1楼｜大厅"_s)) << shown().toStdString();

    // The hall, then its Add Table tile.
    terminal().tapText(u"1楼｜大厅"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return gridTitles(page) == QStringList{u"A01"_s, u"A02"_s, u"A03"_s, u"A04"_s, u"A05"_s, u"A06"_s}; },
                                     u"the hall's tables"_s))
        << gridTitles(page).join(u", "_s).toStdString();
    EXPECT_TRUE(page->sortButton()->isVisible());
    ASSERT_TRUE(page->grid()->tiles().last().add);
    tapDeskNoTile(page->grid(), int(page->grid()->tiles().size()) - 1);
    auto* editor = waitShown<DeskNoEditorDialog>(u"the desk editor"_s);
    ASSERT_TRUE(editor);
    // A tap into each field (the offscreen screen shows no caret, so nothing
    // is seen to change), then the keys.
    touchMiddle(editor->nameInput());
    terminal().type(editor->nameInput(), u"A07"_s);
    touchMiddle(editor->capacityInput());
    terminal().type(editor->capacityInput(), u"6"_s);
    terminal().screenshot(u"deskno_editor_filled"_s);
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoEditorDialog>(); }, u"the editor closed"_s));
    const auto created = store().sent(QString(kDeskApi + u"store-desk-save"_s));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].body,
              QByteArray(R"({"areaId":11,"areaName":null,"holdNum":6,"id":0,"remark":"","status":1,"storeId":null,"title":"A07"})"));
    ASSERT_TRUE(terminal().waitUntil([&] { return gridTitles(page).contains(u"A07"_s); }, u"the new table in the hall"_s))
        << gridTitles(page).join(u", "_s).toStdString();

    // Sort Tables: A07 held and drawn to the front, then Save Order.
    terminal().tap(page->sortButton(), u"Sort Tables"_s);
    ASSERT_TRUE(terminal().waitText(u"请长按桌号并拖动进行排序"_s)) << shown().toStdString();
    const int a07 = int(gridTitles(page).indexOf(u"A07"_s));
    ASSERT_TRUE(dragDeskNoTile(terminal(), page->grid(), a07, 0));
    ASSERT_TRUE(terminal().waitUntil([&] { return gridTitles(page).value(0) == u"A07"; }, u"A07 first"_s))
        << gridTitles(page).join(u", "_s).toStdString();
    const QStringList order = gridTitles(page);
    terminal().tap(page->saveSortButton(), u"Save Order"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->batchAddButton()->isVisible(); }, u"sort mode over"_s));
    const auto sorted = store().sent(u"/api/store/v1/desk/storeDeskBatchSort"_s);
    ASSERT_EQ(sorted.size(), 1);
    auto body = sorted[0].bodyJson();
    ASSERT_TRUE(body);
    const Json ids = (*body)[u"deskId"];
    ASSERT_EQ(ids.toArray().size(), 7);
    EXPECT_EQ(ids.toArray()[1].toInt(), 101) << "A01 second";
    EXPECT_NE(ids.toArray()[0].toInt(), 101);
    EXPECT_TRUE(terminal().waitUntil([&] { return gridTitles(page) == order; }, u"the saved order listed again"_s))
        << gridTitles(page).join(u", "_s).toStdString();

    // Back on the panel: the new table, and the hall in its new order.
    terminal().tap(page->header()->backArea(), u"the page's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return panelTitles().contains(u"A07"_s); }, u"A07 on the panel"_s))
        << panelTitles().join(u", "_s).toStdString();
    QWidget* hall = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (hall = shownNamed(u"deskArea11"_s)) != nullptr; }, u"the panel's hall tab"_s));
    terminal().tap(hall, u"the panel's hall tab"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return panelTitles() == order; }, u"the hall in its saved order on the panel"_s))
        << panelTitles().join(u", "_s).toStdString();
    terminal().screenshot(u"deskno_panel_after_sort"_s);
    terminal().expectSettled(u"the panel after the sort"_s);
}

}  // namespace
}  // namespace kelo::scenario
