// The store's floors, areas and tables kept from the desk-number page of a
// restaurant's terminal while every change's answer is lost once the store
// has taken it: a floor added, renumbered and deleted, an area added,
// renamed, pinned and deleted, a table added and deleted, a run of tables
// added, the hall's tables put in a new order and the hall's menu set. Each
// is told unknown (an area added found among the store's areas is told so
// by its name), never that it failed; the page shows what the store holds,
// and nothing the store took is made twice: the new area is not sent again
// at the next Confirm.
#include "demo_seed.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "support/desk_number_steps.h"

#include "i18n/translations.h"
#include "pages/desk/deskno/deskno_area_menu_dialog.h"
#include "pages/desk/deskno/deskno_editor_dialog.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/area_manager_dialog.h"
#include "pages/desk/deskno/widgets/batch_add_dialog.h"
#include "pages/desk/deskno/widgets/floor_manager_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "request/kelo_http_manager.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Fixture whose helpers read two sides: the at-store ones look into the demo store's own data, the
// others at what the page's widgets show. A change is right only when both agree. Helpers that use
// ASSERT return void and on failure leave only themselves, so a caller has to wrap them in
// ASSERT_NO_FATAL_FAILURE to stop as well.
class DeskNumbersLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // A reference into the store's data, not a copy, so each call sees what the last request left
    // there.
    Json& desksAtStore() { return store().demo().area(u"desks"_s); }
    // The store's floor numbers, in its order.
    QList<qint64> floorsAtStore() {
        QList<qint64> out;
        // A floor's name is kept as its number, which lets the tests compare whole lists such as
        // {1, 2, 3, 5} and so catch a floor that is missing, doubled or out of place.
        for (const Json& f : store().demo().area(u"deskNumbers"_s)[u"floors"].toArray()) out << f[u"name"].toInt();
        return out;
    }
    // The store's areas of floor `floor`, by name, in its order.
    QStringList areasAtStore(qint64 floor) {
        QStringList out;
        // Areas lie in one list for all floors and carry their floor's number, so a floor's own
        // order is the order in which its areas turn up in that list.
        for (const Json& a : desksAtStore()[u"areas"].toArray())
            if (a[u"floorName"].toInt() == floor) out << a[u"name"].toString();
        return out;
    }
    // The store's tables of area `areaId` (every table: -1), by title, in its order.
    QStringList tablesAtStore(qint64 areaId = -1) {
        QStringList out;
        // Titles are kept as often as they occur: a table made twice gives a count of 2, which a
        // set would hide.
        for (const Json& d : desksAtStore()[u"desks"].toArray())
            if (areaId < 0 || d[u"areaId"].toInt() == areaId) out << d[u"title"].toString();
        return out;
    }
    // Reads the tiles the page draws, not the store. The tile for adding is left out, yet callers
    // use an index in this list as a tile index of the grid; that holds as long as the adding tile
    // comes after the tables.
    QStringList gridTitles() {
        QStringList out;
        for (const DeskNoTile& tile : page_->grid()->tiles())
            if (!tile.add) out << tile.title;
        return out;
    }
    // A running total since the store began to count, so it says something about one change only
    // as a difference between two readings.
    qsizetype sentHere(const QString& action) { return sentFromHere(store(), kDeskApi + action); }
    // The alert showing `question`, answered with its Confirm.
    void confirmAsked(const QString& question) {
        // Waits for the alert first, as it opens some time after the tap that asked for it.
        ASSERT_TRUE(terminal().waitText(question)) << shown().toStdString();
        terminal().closeDialog(question, u"确定"_s);
    }
    // The link `text` of row `row` of `table`.
    KeloButton* linkOf(KeloTable* table, int row, const QString& text) {
        QWidget* cells = table->rowWidget(row);
        if (!cells) return nullptr;
        // The links of a row share one object name, so the label tells them apart. The wanted text
        // is trimmed before the comparison, and a button that is hidden or covered counts as not
        // found.
        for (KeloButton* b : cells->findChildren<KeloButton*>(u"deskNoLink"_s))
            if (b->text() == text.trimmed() && CashierTerminal::shownAndReachable(b)) return b;
        return nullptr;
    }
    // The first shown input named `name` in row `row` of `table`.
    KeloFormInput* inputOf(KeloTable* table, int row, const QString& name) {
        // Filled in by the waiting lambda itself: a row may be counted by the table before its
        // widgets exist. It stays null when the wait runs out, so callers assert on the result.
        KeloFormInput* found = nullptr;
        terminal().waitUntil([&] { return table->rowWidget(row) && (found = table->rowWidget(row)->findChild<KeloFormInput*>(name)); },
                             u"row "_s + QString::number(row) + u"'s "_s + name);
        return found;
    }
    // Row `row`'s input named `name` emptied by its keys and given `text`.
    void retype(KeloTable* table, int row, const QString& name, const QString& text) {
        KeloFormInput* in = inputOf(table, row, name);
        ASSERT_TRUE(in) << shown().toStdString();
        touchMiddle(in);
        // The cursor goes to the end first because the touch may have set it in the middle, where
        // Backspace would leave the characters behind it.
        terminal().press(in, Qt::Key_End);
        // The length is read once, before the first key, so the shrinking text does not cut the
        // loop short: 花园 takes two Backspaces, then 后院 is typed.
        for (qsizetype i = in->text().size(); i > 0; --i) terminal().press(in, Qt::Key_Backspace);
        terminal().type(in, text);
        ASSERT_TRUE(terminal().waitUntil([&] { return in->text() == text; }, u"the row reads "_s + text));
    }
    // The row of `table` whose input `name` reads `text` (-1: none).
    int rowReading(KeloTable* table, const QString& name, const QString& text) {
        // Looks once and does not wait, so the rows must be there already; openFloors and
        // openTerraceAreas see to that. Rows without widgets are passed over, and the first match
        // wins.
        for (int i = 0; i < table->rowCount(); ++i)
            if (QWidget* cells = table->rowWidget(i))
                if (auto* in = cells->findChild<KeloFormInput*>(name); in && in->text() == text) return i;
        return -1;
    }

    // Leaves the floor manager open with its rows filled in, or returns null if it never showed.
    // The waits on rows and requests are not asserted here; a caller notices a failed one when its
    // row is not found.
    DeskFloorManagerDialog* openFloors() {
        terminal().tap(page_->floorManagerButton(), u"Floor Manager"_s);
        auto* floors = waitShownScreen<DeskFloorManagerDialog>(terminal(), u"the floor manager"_s);
        if (floors) terminal().waitUntil([&] { return floors->table()->rowCount() > 0; }, u"the floors"_s);
        // A read of the floors still on its way would put back the rows as
        // the store held them before the cashier's first key.
        terminal().waitUntil([] { return KeloHttpManager::instance().requestsInFlight() == 0; }, u"the floors' read answered"_s);
        return floors;
    }
    // The area manager on floor 3 (露台 and 花园, the garden without tables).
    DeskAreaManagerDialog* openTerraceAreas() {
        terminal().tap(page_->areaManagerButton(), u"Area Manager"_s);
        auto* areas = waitShownScreen<DeskAreaManagerDialog>(terminal(), u"the area manager"_s);
        if (!areas) return nullptr;
        // The floor has to be chosen at each opening, since the changes to areas are all made on
        // floor 3.
        terminal().tapText(t().desk.deskno.areaManager.floorOption(u"3"_s));
        // 露台 serves as the sign that floor 3's rows have arrived because no change in this test
        // renames or deletes it; 花园 would no longer do after the rename.
        terminal().waitUntil([&] { return rowReading(areas->table(), u"areaNameInput"_s, u"露台"_s) >= 0; },
                             u"floor 3's areas"_s);
        return areas;
    }
    // A dialog's Confirm with nothing left to send: done, and closed.
    template <typename D>
    void confirmedAndClosed(D* dialog, const QString& what) {
        // Only the closing is checked here. Whether this second Confirm sent anything comes out in
        // the count of requests at the end of each round.
        terminal().tap(dialog->footer()->confirmButton(), what + u"'s Confirm again"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<D>(); }, what + u" closed"_s)) << shown().toStdString();
    }
    // The hall chosen on the page: its tables shown.
    void atTheHall() {
        terminal().tapText(u"1楼｜大厅"_s);
        // Both are needed: A01 shows that the hall's tables replaced those of another area, and
        // the sort button is what the sorting change taps next.
        ASSERT_TRUE(terminal().waitUntil([&] { return gridTitles().contains(u"A01"_s) && page_->sortButton()->isVisible(); },
                                         u"the hall's tables"_s))
            << gridTitles().join(u", "_s).toStdString();
    }

    // Null until the test has opened the page, so the helpers that use it may run only after that.
    // The fixture does not own it.
    DeskNoManage* page_ = nullptr;
};

// One change of the page: the taps that send it once, and what the store
// and the page hold afterwards.
struct NumberChange {
    // Joined to kDeskApi it gives the path that both the fault and the count of requests go by, so
    // its spelling and case must match the endpoint's.
    QString action;                            // the endpoint, under the desk numbers' paths
    // Has to end with the tap that sends: the loop starts to watch for the message right after it,
    // and a wait in here could let a short-lived toast pass unseen.
    std::function<void()> send;  // its answer lost once the store took it
    // Besides checking, it has to leave no dialog open, because the next change begins with a tap
    // on the page itself.
    std::function<void()> check;
    bool toldByName = false;  // told in an alert naming what the store holds (else the unknown's toast)
    int sends = 1;            // sent again when the cashier saves once more: a value set again
};

// Names the same suite and test as the TEST_F below and the same twelve endpoints as its table of
// changes, so a change added to or taken from the table belongs in both places.
KELO_LOSES_ANSWERS(DeskNumbersLost, every_change_whose_answer_is_lost_is_told_unknown_shown_as_the_store_holds_it_and_made_once,
                   {"POST", u"api/store/v1/desk/floor-add"}, {"POST", u"api/store/v1/desk/floor-edit"},
                   {"POST", u"api/store/v1/desk/floor-delete"}, {"POST", u"api/store/v1/desk/area-add"},
                   {"POST", u"api/store/v1/desk/area-edit"}, {"POST", u"api/store/v1/desk/area-top"},
                   {"POST", u"api/store/v1/desk/area-delete"}, {"POST", u"api/store/v1/desk/store-desk-save"},
                   {"POST", u"api/store/v1/desk/store-desk-delete"}, {"POST", u"api/store/v1/desk/store-Batch-Save"},
                   {"POST", u"api/store/v1/desk/storeDeskBatchSort"}, {"POST", u"api/store/v1/desk/area-set-menu"});
// One test, not twelve, because the changes build on each other: floor 5 becomes 6 and is then
// deleted, 花园 becomes 后院 and is then pinned, and 凉亭 and A07 are deleted after the steps that add
// them. They cannot be reordered or run singly.
TEST_F(DeskNumbersLost, every_change_whose_answer_is_lost_is_told_unknown_shown_as_the_store_holds_it_and_made_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    // Set before the sign-in, as the route the cashier lands on is checked right after it and must
    // be the desk panel. The key is made for this brand and store.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    page_ = openDeskNumbersFromPanel(terminal());
    ASSERT_TRUE(page_);
    ASSERT_TRUE(terminal().waitText(u"1楼｜大厅"_s)) << shown().toStdString();
    // The starting point of the exact lists below; with another seed they would fail for reasons
    // that have nothing to do with lost answers.
    ASSERT_EQ(floorsAtStore(), (QList<qint64>{1, 2, 3}));

    // Some lambdas below capture this by reference, which is sound because they are run before the
    // test body ends.
    const auto& tx = t().desk.deskno;
    const QList<NumberChange> changes{
        {u"floor-add"_s,
         [this] {
             DeskFloorManagerDialog* floors = openFloors();
             ASSERT_TRUE(floors);
             // The count before the tap is also the index of the row it appends: with three
             // floors, rows 0 to 2 are taken and the new one is row 3.
             const int rows = floors->table()->rowCount();
             terminal().tap(floors->addButton(), u"Add Floor"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return floors->table()->rowCount() == rows + 1; }, u"the new floor's row"_s));
             KeloFormInput* number = inputOf(floors->table(), rows, u"floorNumberInput"_s);
             ASSERT_TRUE(number);
             touchMiddle(number);
             terminal().type(number, u"5"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return number->text() == u"5"; }, u"the new floor reads 5"_s));
             terminal().tap(floors->footer()->confirmButton(), u"the floors' Confirm"_s);
         },
         [this] {
             // Read back, the row is the store's floor 5: Confirm sends nothing.
             auto* floors = terminal().findShown<DeskFloorManagerDialog>();
             ASSERT_TRUE(floors) << "the floor manager closed on an unknown outcome";
             ASSERT_NO_FATAL_FAILURE(confirmedAndClosed(floors, u"the floor manager"_s));
             // The whole list is compared, so a floor sent twice and kept twice would show as a
             // second 5.
             EXPECT_EQ(floorsAtStore(), (QList<qint64>{1, 2, 3, 5}));
         }},
        {u"floor-edit"_s,
         [this] {
             DeskFloorManagerDialog* floors = openFloors();
             ASSERT_TRUE(floors);
             // Found by what it reads, not by a fixed index; the 5 is the floor the change before
             // this one left in the store.
             const int row = rowReading(floors->table(), u"floorNumberInput"_s, u"5"_s);
             ASSERT_GE(row, 0) << shown().toStdString();
             ASSERT_NO_FATAL_FAILURE(retype(floors->table(), row, u"floorNumberInput"_s, u"6"_s));
             terminal().tap(floors->footer()->confirmButton(), u"the floors' Confirm"_s);
         },
         [this] {
             auto* floors = terminal().findShown<DeskFloorManagerDialog>();
             ASSERT_TRUE(floors);
             ASSERT_NO_FATAL_FAILURE(confirmedAndClosed(floors, u"the floor manager"_s));
             EXPECT_EQ(floorsAtStore(), (QList<qint64>{1, 2, 3, 6}));
         }},
        {u"floor-delete"_s,
         [this, &tx] {
             DeskFloorManagerDialog* floors = openFloors();
             ASSERT_TRUE(floors);
             const int row = rowReading(floors->table(), u"floorNumberInput"_s, u"6"_s);
             ASSERT_GE(row, 0) << shown().toStdString();
             KeloButton* drop = linkOf(floors->table(), row, tx.floorManager.delete_);
             ASSERT_TRUE(drop);
             terminal().tap(drop, u"floor 6's Delete"_s);
             // The link only asks; the request goes out from the alert's Confirm, which makes this
             // the last step.
             ASSERT_NO_FATAL_FAILURE(confirmAsked(tx.floorManager.deleteConfirmTitle));
         },
         [this] {
             // The floors read again: floor 6 is gone from the list too.
             auto* floors = terminal().findShown<DeskFloorManagerDialog>();
             ASSERT_TRUE(floors);
             // Waited for, since the rows change only once the new read is shown. Being an EXPECT,
             // it lets the dialog still be closed when the row stays.
             EXPECT_TRUE(terminal().waitUntil(
                 [&] { return rowReading(floors->table(), u"floorNumberInput"_s, u"6"_s) < 0; }, u"floor 6 gone"_s));
             ASSERT_NO_FATAL_FAILURE(confirmedAndClosed(floors, u"the floor manager"_s));
             EXPECT_EQ(floorsAtStore(), (QList<qint64>{1, 2, 3}));
         }},
        {u"area-add"_s,
         [this] {
             DeskAreaManagerDialog* areas = openTerraceAreas();
             ASSERT_TRUE(areas);
             const int rows = areas->table()->rowCount();
             terminal().tap(areas->addButton(), u"Add Area"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return areas->table()->rowCount() == rows + 1; }, u"the new area's row"_s));
             KeloFormInput* name = inputOf(areas->table(), rows, u"areaNameInput"_s);
             ASSERT_TRUE(name);
             touchMiddle(name);
             terminal().type(name, u"凉亭"_s);
             // Sent without waiting for the name to be read back; a name typed wrong would show in
             // the store's list and in the alert looked for.
             terminal().tap(areas->footer()->confirmButton(), u"the areas' Confirm"_s);
         },
         [this] {
             // Told with the store's area, and not sent again by the next Confirm.
             auto* areas = terminal().findShown<DeskAreaManagerDialog>();
             ASSERT_TRUE(areas);
             ASSERT_NO_FATAL_FAILURE(confirmedAndClosed(areas, u"the area manager"_s));
             EXPECT_EQ(areasAtStore(3), (QStringList{u"露台"_s, u"花园"_s, u"凉亭"_s}));
             // The page labels an area with its floor and name together, so this shows the new
             // area under floor 3 on the page, not merely in the manager.
             EXPECT_TRUE(terminal().waitText(u"3楼｜凉亭"_s)) << shown().toStdString();
         },
         true},
        {u"area-edit"_s,
         [this] {
             DeskAreaManagerDialog* areas = openTerraceAreas();
             ASSERT_TRUE(areas);
             const int row = rowReading(areas->table(), u"areaNameInput"_s, u"花园"_s);
             ASSERT_GE(row, 0) << shown().toStdString();
             ASSERT_NO_FATAL_FAILURE(retype(areas->table(), row, u"areaNameInput"_s, u"后院"_s));
             terminal().tap(areas->footer()->confirmButton(), u"the areas' Confirm"_s);
         },
         [this] {
             // The page's areas (behind the manager) as the store holds
             // them; the manager, saved again, sets the same name.
             EXPECT_TRUE(terminal().waitUntil([&] { return terminal().shownTexts().contains(u"3楼｜后院"_s); },
                                              u"the page's renamed area"_s))
                 << shown().toStdString();
             auto* areas = terminal().findShown<DeskAreaManagerDialog>();
             ASSERT_TRUE(areas);
             ASSERT_NO_FATAL_FAILURE(confirmedAndClosed(areas, u"the area manager"_s));
             EXPECT_EQ(areasAtStore(3), (QStringList{u"露台"_s, u"后院"_s, u"凉亭"_s}));
         },
         false, 2},
        {u"area-top"_s,
         [this, &tx] {
             DeskAreaManagerDialog* areas = openTerraceAreas();
             ASSERT_TRUE(areas);
             const int row = rowReading(areas->table(), u"areaNameInput"_s, u"后院"_s);
             // At least 1, not 0: a row that is first already would make the pin change nothing.
             // The order here is 露台, 后院, 凉亭, so the row is 1 before and the area is first after.
             ASSERT_GE(row, 1) << shown().toStdString();
             KeloButton* pin = linkOf(areas->table(), row, tx.areaManager.top);
             ASSERT_TRUE(pin);
             terminal().tap(pin, u"the back yard's Pin"_s);
             ASSERT_NO_FATAL_FAILURE(confirmAsked(tx.areaManager.topConfirmTitle));
         },
         [this] {
             EXPECT_EQ(areasAtStore(3), (QStringList{u"后院"_s, u"露台"_s, u"凉亭"_s}));
             auto* areas = terminal().findShown<DeskAreaManagerDialog>();
             ASSERT_TRUE(areas);
             ASSERT_NO_FATAL_FAILURE(confirmedAndClosed(areas, u"the area manager"_s));
         }},
        {u"area-delete"_s,
         [this, &tx] {
             DeskAreaManagerDialog* areas = openTerraceAreas();
             ASSERT_TRUE(areas);
             const int row = rowReading(areas->table(), u"areaNameInput"_s, u"凉亭"_s);
             ASSERT_GE(row, 0) << shown().toStdString();
             KeloButton* drop = linkOf(areas->table(), row, tx.areaManager.delete_);
             ASSERT_TRUE(drop);
             terminal().tap(drop, u"the pavilion's Delete"_s);
             ASSERT_NO_FATAL_FAILURE(confirmAsked(tx.areaManager.deleteConfirmTitle));
         },
         [this] {
             EXPECT_EQ(areasAtStore(3), (QStringList{u"后院"_s, u"露台"_s}));
             EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().findText(u"3楼｜凉亭"_s); }, u"the pavilion gone from the page"_s))
                 << shown().toStdString();
             // The manager may have closed or stayed open; either is accepted. Cancel is used so
             // that closing it cannot send a further request.
             if (auto* areas = terminal().findShown<DeskAreaManagerDialog>()) {
                 terminal().tap(areas->footer()->cancelButton(), u"the area manager's Cancel"_s);
                 ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskAreaManagerDialog>(); },
                                                    u"the area manager closed"_s));
             }
         }},
        {u"store-desk-save"_s,
         [this] {
             // The new table goes into the area chosen on the page, and the check looks for it
             // among those of area 11.
             ASSERT_NO_FATAL_FAILURE(atTheHall());
             // The tile for adding is the last of the grid, hence the index one below the count of
             // all tiles.
             tapDeskNoTile(page_->grid(), int(page_->grid()->tiles().size()) - 1);
             auto* editor = waitShownScreen<DeskNoEditorDialog>(terminal(), u"the desk editor"_s);
             ASSERT_TRUE(editor);
             touchMiddle(editor->nameInput());
             terminal().type(editor->nameInput(), u"A07"_s);
             touchMiddle(editor->capacityInput());
             terminal().type(editor->capacityInput(), u"6"_s);
             terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
         },
         [this] {
             // Found among the store's tables: the editor closes on it.
             ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoEditorDialog>(); }, u"the editor closed"_s));
             EXPECT_TRUE(terminal().waitUntil([&] { return gridTitles().contains(u"A07"_s); }, u"A07 in the hall"_s));
             // Exactly one, where the grid check above would also pass with two tables of that
             // title.
             EXPECT_EQ(tablesAtStore(11).count(u"A07"_s), 1);
         }},
        {u"store-desk-delete"_s,
         [this] {
             // Taken from the titles and used as a tile index; -1 would mean the table added
             // before is not shown.
             const int a07 = int(gridTitles().indexOf(u"A07"_s));
             ASSERT_GE(a07, 0);
             tapDeskNoTile(page_->grid(), a07, true);
             auto* editor = waitShownScreen<DeskNoEditorDialog>(terminal(), u"A07's editor"_s);
             ASSERT_TRUE(editor);
             // The button is tested for null before it is asked whether it is visible, as the
             // editor may not have made it yet.
             ASSERT_TRUE(terminal().waitUntil([&] { return editor->deleteButton() && editor->deleteButton()->isVisible(); },
                                                u"the editor's Delete"_s));
             terminal().tap(editor->deleteButton(), u"Delete Table"_s);
             ASSERT_NO_FATAL_FAILURE(confirmAsked(t().desk.deskno.editor.deleteConfirmTitle));
         },
         [this] {
             EXPECT_TRUE(terminal().waitUntil([&] { return !gridTitles().contains(u"A07"_s); }, u"A07 gone from the hall"_s))
                 << gridTitles().join(u", "_s).toStdString();
             // Searched in all areas, so the table cannot have merely moved out of the hall.
             EXPECT_FALSE(tablesAtStore().contains(u"A07"_s));
             if (auto* editor = terminal().findShown<DeskNoEditorDialog>()) {
                 terminal().tap(editor->footer()->cancelButton(), u"the editor's Cancel"_s);
                 ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoEditorDialog>(); }, u"the editor closed"_s));
             }
         }},
        {u"store-Batch-Save"_s,
         [this] {
             terminal().tap(page_->batchAddButton(), u"Batch Add Tables"_s);
             auto* batch = waitShownScreen<DeskNoBatchAddDialog>(terminal(), u"the batch add"_s);
             ASSERT_TRUE(batch);
             terminal().type(batch->prefixInput(), u"Z"_s);
             terminal().type(batch->startInput(), u"1"_s);
             terminal().type(batch->endInput(), u"3"_s);
             terminal().type(batch->capacityInput(), u"4"_s);
             terminal().tap(batch->footer()->confirmButton(), u"Generate"_s);
             // The same footer button serves both steps: the first tap makes the preview, the
             // second sends. Without this wait the second tap could land on the form again and
             // send nothing.
             ASSERT_TRUE(terminal().waitUntil([&] { return batch->page() == u"table" && batch->table(); }, u"the preview"_s));
             terminal().tap(batch->footer()->confirmButton(), u"the batch's Confirm"_s);
         },
         [this] {
             // Every title of the run among the store's tables: done, closed.
             ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoBatchAddDialog>(); }, u"the batch add closed"_s));
             const QStringList all = tablesAtStore();
             // Prefix Z with 1 to 3 gives these three titles. Each must occur once in the whole
             // store: 0 would mean the run was kept in part, 2 that it was made again.
             for (const QString& title : {u"Z1"_s, u"Z2"_s, u"Z3"_s}) EXPECT_EQ(all.count(title), 1) << title.toStdString();
         }},
        {u"storeDeskBatchSort"_s,
         [this] {
             ASSERT_NO_FATAL_FAILURE(atTheHall());
             terminal().tap(page_->sortButton(), u"Sort Tables"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return page_->saveSortButton()->isVisible(); }, u"sort mode"_s));
             // The index is worked out before the drag, while the tiles still stand in their old
             // order; 0 is the place where the tile is dropped.
             ASSERT_TRUE(dragDeskNoTile(terminal(), page_->grid(), int(gridTitles().indexOf(u"A06"_s)), 0));
             ASSERT_TRUE(terminal().waitUntil([&] { return gridTitles().value(0) == u"A06"; }, u"A06 first"_s));
             terminal().tap(page_->saveSortButton(), u"Save Order"_s);
         },
         [this] {
             // Saved again, the order sent sets the same.
             EXPECT_EQ(tablesAtStore(11).value(0), u"A06"_s);
             // The order is not known to be saved, so the page has to stay in sort mode with the
             // Save button at hand for another try.
             ASSERT_TRUE(page_->saveSortButton()->isVisible()) << "sort mode left as if saved";
             terminal().tap(page_->saveSortButton(), u"Save Order again"_s);
             // The batch-add button coming back is the sign that the page has left sort mode.
             ASSERT_TRUE(terminal().waitUntil([&] { return page_->batchAddButton()->isVisible(); }, u"sort mode over"_s));
             EXPECT_EQ(tablesAtStore(11).value(0), u"A06"_s);
             EXPECT_TRUE(terminal().waitUntil([&] { return gridTitles().value(0) == u"A06"; }, u"the hall as the store orders it"_s));
         },
         false, 2},
        {u"area-set-menu"_s,
         [this] {
             terminal().tap(page_->areaMenuButton(), u"Area Menu"_s);
             auto* menu = waitShownScreen<DeskAreaMenuDialog>(terminal(), u"the area menu"_s);
             ASSERT_TRUE(menu);
             // Confirm sends what the dialog holds, so the stored menu has to be read into it
             // first. Nothing is altered before the tap.
             ASSERT_TRUE(terminal().waitUntil([&] { return menu->loaded(); }, u"the hall's menu read"_s));
             terminal().tap(menu->footer()->confirmButton(), u"the menu's Confirm"_s);
         },
         [this] {
             // The menus are kept by area id as text, 11 being the hall. Null means that the store
             // never took the change.
             const Json* kept = store().demo().area(u"deskNumbers"_s)[u"menus"].find(u"11"_s);
             ASSERT_TRUE(kept);
             EXPECT_EQ((*kept)[u"goodsType"].toInt(), 0);
             auto* menu = terminal().findShown<DeskAreaMenuDialog>();
             ASSERT_TRUE(menu) << "the menu closed as if saved";
             // Cancel, not Confirm, keeps the count of requests for this change at one.
             terminal().tap(menu->footer()->cancelButton(), u"the menu's Cancel"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskAreaMenuDialog>(); }, u"the menu closed"_s));
         }},
    };

    for (const NumberChange& change : changes) {
        SCOPED_TRACE(change.action.toStdString());
        const QString path = kDeskApi + change.action;
        // Read before the change is sent, so requests of earlier rounds do not count in this one.
        const qsizetype before = sentHere(change.action);
        // The last change's words gone: what shows next is this one's.
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the last toast gone"_s));
        // Set just before the taps and for this path alone: the store carries out the request and
        // its answer is dropped, while the reads that follow on other paths are still answered.
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
        // A fatal assertion inside the lambda ends only the lambda; this wrapper ends the test
        // too, before later changes run on a state that was never reached.
        ASSERT_NO_FATAL_FAILURE(change.send());
        if (change.toldByName) {
            // The name is fixed because the area-add change is the only one told this way; a
            // second one would need a name of its own.
            const QString told = tx.feedback.areaAddUnknown(u"凉亭"_s);
            // The toasts that come up during the wait are gathered too, so a wrong message that
            // shows briefly before the right one is still caught.
            const QStringList toasts = toastsUntil(terminal(), [&] { return terminal().findText(told) != nullptr; }, u"the area told"_s);
            EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
            // Closed before anything else, since the alert stands in front of the manager that the
            // check taps next.
            terminal().closeDialog(told, u"确定"_s);
        } else {
            // The text is the same for eleven of the twelve changes, which is why the toast of the
            // round before has to be gone by now.
            const QStringList toasts =
                toastsUntil(terminal(), [&] { return terminal().toast() == tx.feedback.outcomeUnknown; }, u"told unknown"_s);
            EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
        }
        terminal().expectNotLoading(u"after the lost "_s + change.action);
        // The read that follows the unknown outcome answered: the page holds
        // what the store does before the cashier's next tap.
        ASSERT_TRUE(terminal().waitUntil([] { return KeloHttpManager::instance().requestsInFlight() == 0; },
                                         u"the read after the lost "_s + change.action));
        ASSERT_NO_FATAL_FAILURE(change.check());
        // Counts everything from before the send to after the check. Floor-add has its Confirm
        // tapped twice but must give 1; area-edit gives 2, the lost request and the one sent when
        // the manager is saved again.
        EXPECT_EQ(sentHere(change.action) - before, change.sends) << "sent again";
    }
    terminal().expectSettled(u"on the desk-number page"_s);
}

}  // namespace
}  // namespace kelo::scenario
