// The store's tables kept from the desk panel of a restaurant's terminal: the
// panel's Tables opens the desk-number page, a numbered run skipping the
// digit 4 is generated, its preview confirmed and sent in one request, and
// the new tables show on the panel once back; the floor manager adds a floor
// that the store then lists. Every step is checked on screen and in what the
// store received.
#include "demo_seed.h"
#include "scenario_test.h"

#include "support/desk_number_steps.h"

#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/batch_add_dialog.h"
#include "pages/desk/deskno/widgets/floor_manager_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kDeskNumbers = u"/desk/desk-number"_s;

// The fixture reads table titles from two sides: the desk panel's list and the desk-number page's
// own list. The test uses both to show that one batch save reaches the page at once and the panel
// after going back.
class DeskNumbers : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    QStringList panelTitles() { return deskPanelTitles(); }
    // Titles come from the provider's state and not from the screen, so a table scrolled out of
    // view still counts.
    QStringList pageTitles() {
        QStringList out;
        for (const BrandStoreDeskListItem& d : terminal().scope()->read(storeDeskNoLsProvider)->state()) out << d.title;
        return out;
    }
    // Waits until the row's widget exists and holds a child of type T with that object name. The
    // wait's own result is dropped: on a timeout found stays null, and the caller has to assert on
    // it. Rows count from 0.
    template <typename T>
    T* cell(KeloTable* table, int row, const QString& name) {
        T* found = nullptr;
        terminal().waitUntil([&] { return table->rowWidget(row) && (found = table->rowWidget(row)->findChild<T*>(name)); },
                             u"row "_s + QString::number(row) + u" of the table"_s);
        return found;
    }
};

TEST_F(DeskNumbers, a_run_added_from_the_page_shows_on_the_panel_and_a_floor_is_added) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    // The desk setting has to be in place before sign-in, after which the test waits for the desk
    // panel's route.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    // Waiting for A01 first proves the panel's list has loaded; otherwise the check that Z1 is
    // absent would pass on an empty list.
    ASSERT_TRUE(terminal().waitUntil([&] { return panelTitles().contains(u"A01"_s); }, u"the panel's tables"_s)) << shown().toStdString();
    EXPECT_FALSE(panelTitles().contains(u"Z1"_s));

    // Tables, in the panel's header.
    QWidget* entry = nullptr;
    // The condition also stores the widget it finds, so entry is set once the wait succeeds.
    ASSERT_TRUE(terminal().waitUntil([&] { return (entry = shownNamed(u"deskManageEntry"_s)) != nullptr; }, u"the panel's Tables"_s));
    terminal().tap(entry, u"the panel's Tables"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskNumbers)) << terminal().route().toStdString();
    auto* page = waitShownScreen<DeskNoManage>(terminal(), u"the desk-number page"_s);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page);

    // Batch Add Tables: prefix Z, 1 to 12 without the digit 4, for four.
    terminal().tap(page->batchAddButton(), u"Batch Add Tables"_s);
    auto* batch = waitShownScreen<DeskNoBatchAddDialog>(terminal(), u"the batch add"_s);
    ASSERT_TRUE(batch);
    terminal().type(batch->prefixInput(), u"Z"_s);
    terminal().type(batch->startInput(), u"1"_s);
    terminal().type(batch->endInput(), u"12"_s);
    terminal().tap(batch->skipBoxes()[0], u"No 4"_s);
    terminal().type(batch->capacityInput(), u"4"_s);
    terminal().screenshot(u"deskno_batch_form"_s);
    terminal().tap(batch->footer()->confirmButton(), u"Generate"_s);
    // The footer's one confirm button serves both steps: the first tap builds the preview and the
    // next one sends it. Without this wait the second tap could land on the form.
    ASSERT_TRUE(terminal().waitUntil([&] { return batch->page() == u"table" && batch->table(); }, u"the preview"_s));
    // 1 to 12 is twelve numbers, and 4 is the only one containing the digit 4, which leaves 11.
    EXPECT_EQ(batch->table()->rowCount(), 11);
    terminal().screenshot(u"deskno_batch_preview"_s);
    terminal().tap(batch->footer()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoBatchAddDialog>(); }, u"the batch add closed"_s));
    const auto sent = store().sent(QString(kDeskApi + u"store-Batch-Save"_s));
    // All eleven tables travel in one request, not one request each.
    ASSERT_EQ(sent.size(), 1);
    const Json list = bodyOf(sent[0])[u"list"];
    // Fatal because fixed indexes are read below.
    ASSERT_EQ(list.toArray().size(), 11);
    EXPECT_EQ(list.toArray()[0][u"title"].toString(), u"Z1"_s);
    // Index 3 shows the gap: the run goes Z1, Z2, Z3, Z5, so the fourth entry skips Z4 and the
    // numbers after it are not shifted down.
    EXPECT_EQ(list.toArray()[3][u"title"].toString(), u"Z5"_s);
    EXPECT_EQ(list.toArray()[0][u"holdNum"].toInt(), 4);
    // New tables are sent with id 0.
    EXPECT_EQ(list.toArray()[0][u"id"].toInt(), 0);
    // The page lists them at once.
    EXPECT_TRUE(terminal().waitUntil([&] { return pageTitles().contains(u"Z12"_s); }, u"the page's desks with Z12"_s));

    // Floor Manager: a fifth floor.
    terminal().tap(page->floorManagerButton(), u"Floor Manager"_s);
    auto* floors = waitShownScreen<DeskFloorManagerDialog>(terminal(), u"the floor manager"_s);
    ASSERT_TRUE(floors);
    // The count before adding is also the index of the row to come: with four floors at 0 to 3,
    // the new one is row 4. This relies on the manager adding it at the end.
    const int rows = floors->table()->rowCount();
    terminal().tap(floors->addButton(), u"Add Floor"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return floors->table()->rowCount() == rows + 1; }, u"the new floor row"_s));
    auto* number = cell<KeloFormInput>(floors->table(), rows, u"floorNumberInput"_s);
    // cell gives null when the input never appeared, so the test stops here before typing into it.
    ASSERT_TRUE(number);
    terminal().type(number, u"5"_s);
    terminal().screenshot(u"deskno_floor_manager"_s);
    terminal().tap(floors->footer()->confirmButton(), u"the floor manager's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskFloorManagerDialog>(); }, u"the floor manager closed"_s));
    const auto added = store().sent(QString(kDeskApi + u"floor-add"_s));
    ASSERT_EQ(added.size(), 1);
    // The typed floor number is sent in the field "name" and read back as a number.
    EXPECT_EQ(bodyOf(added[0])[u"name"].toInt(), 5);

    // Back on the panel, the run is there.
    terminal().tap(page->header()->backArea(), u"the page's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    // The panel is polled for one table of the run first; the rest of the list is then read once,
    // without waiting.
    ASSERT_TRUE(terminal().waitUntil([&] { return panelTitles().contains(u"Z2"_s); }, u"the new tables on the panel"_s))
        << panelTitles().join(u", "_s).toStdString();
    QStringList all;
    for (const DeskRecord& d : terminal().scope()->read(deskPanelDeskLsProvider)->state()) all << d->title;
    EXPECT_TRUE(all.contains(u"Z12"_s)) << all.join(u", "_s).toStdString();
    // Meaningful only next to the Z12 check: with the end of the run present, a missing Z4 means
    // it was skipped and not that the list is still incomplete.
    EXPECT_FALSE(all.contains(u"Z4"_s));
    terminal().screenshot(u"deskno_panel_after_batch"_s);
    terminal().expectSettled(u"the panel after the batch add"_s);
}

}  // namespace
}  // namespace kelo::scenario
