// An area of a restaurant's tables kept from the desk-number page: the
// hall's menu limited to two chosen goods (a save without goods refused
// first), read back when the menu opens again and left unchanged by a
// cancel; a new area added in the area manager (a confirm with its name
// empty refused first); and the area then renamed in the current-area
// editor. Each step is checked on screen and in what the store received.
#include "demo_seed.h"
#include "scenario_test.h"

#include "support/desk_number_steps.h"

#include "pages/desk/deskno/deskno_area_menu_dialog.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "pages/desk/deskno/widgets/area_manager_dialog.h"
#include "pages/desk/deskno/widgets/current_area_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_table.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Each step of the scenario acts on the terminal and then polls through waitUntil or one of the
// helpers built on it, because dialogs, tables and toasts arrive after the tap. The helpers hold
// no state of their own. The store's record of received requests grows through the whole test, so
// a count such as "still 1" also covers the steps before it.
class DeskNumberAreas : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    template <typename W>
    W* waitShown(const QString& what) {
        return waitShownScreen<W>(terminal(), what);
    }
    // Clicks the centre of w through its top-level window: the point is mapped into window
    // coordinates and sent to the window handle, so Qt picks the receiver by position as it does
    // for a real click. The window must already be shown, since an uncreated one has no handle.
    void touch(QWidget* w) {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        QCoreApplication::processEvents();
    }
    // The mode button `label` of the area menu's group.
    static KeloButton* modeButton(DeskAreaMenuDialog* menu, const QString& label) {
        // Takes the first button whose text matches exactly and that can be reached on screen. A
        // label with no such button gives null, so the caller asserts on the result before tapping
        // it.
        for (KeloButton* b : menu->modes()->findChildren<KeloButton*>())
            if (b->text() == label && CashierTerminal::shownAndReachable(b)) return b;
        return nullptr;
    }
    // The boxes of the goods picker's rows, top down (the header's select-all box left out).
    static QList<KeloCheckbox*> rowBoxes(QWidget* table) {
        QList<KeloCheckbox*> out;
        for (KeloCheckbox* box : table->findChildren<KeloCheckbox*>())
            if (CashierTerminal::shownAndReachable(box)) out << box;
        // findChildren follows the object tree, not the layout, so the boxes are ordered by their
        // global y. The topmost is then the header's box: three boxes at y 100, 150 and 200 leave
        // those at 150 and 200.
        std::stable_sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        // removeFirst must not be called on an empty list, which is what the picker gives before
        // its boxes are shown.
        if (!out.isEmpty()) out.removeFirst();
        return out;
    }
    static QStringList namesOf(KeloTable* table, const QString& key) {
        QStringList out;
        for (int i = 0; i < table->rowCount(); ++i) out << table->cellText(i, key);
        return out;
    }
    static QList<qint64> idsOf(const Json& list) {
        QList<qint64> out;
        for (const Json& v : list.toArray()) out << v.toInt();
        return out;
    }
    // The toast must equal the text in full. Callers print the toast found at the time of failure,
    // which tells a wrong message from a missing one.
    bool waitToast(const QString& text) {
        return terminal().waitUntil([&] { return terminal().toast() == text; }, u"the toast "_s + text);
    }
    // The page's area list: the areas by their shown title.
    bool waitArea(const QString& title) { return terminal().waitText(title); }
};

TEST_F(DeskNumberAreas, the_halls_menu_a_new_area_and_its_new_name_are_kept_by_the_store) {
    // A fatal assertion inside a helper only leaves that helper; this wrapper makes the test stop
    // too.
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    // The desk setting is stored for this brand and store before sign-in, and the test then
    // expects sign-in to land on the desk panel.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    DeskNoManage* page = openDeskNumbersFromPanel(terminal());
    ASSERT_TRUE(page);
    terminal().tapText(u"1楼｜大厅"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->areaMenuButton()->isVisible(); }, u"the hall's Area Menu"_s));

    // The hall's menu as the store keeps it: every goods.
    terminal().tap(page->areaMenuButton(), u"Area Menu"_s);
    auto* menu = waitShown<DeskAreaMenuDialog>(u"the area menu"_s);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(terminal().waitUntil([&] { return menu->loaded(); }, u"the hall's menu read"_s));
    // A missing areaId becomes an empty string, which fails the comparison with "11" instead of
    // reading an empty optional.
    EXPECT_EQ(store().sent(u"/api/store/v1/desk/area-get-menu"_s).last().queryValue(u"areaId").value_or(QString()), u"11"_s);
    EXPECT_EQ(menu->setting().goodsType, 0);

    // Selected Items with none chosen: refused, nothing sent.
    ASSERT_TRUE(modeButton(menu, u"指定商品"_s));
    terminal().tap(modeButton(menu, u"指定商品"_s), u"Selected Items"_s);
    // The button is looked up anew on each poll and checked for null, as it need not exist until
    // the mode has been switched.
    ASSERT_TRUE(terminal().waitUntil([&] { return menu->chooseButton() && menu->chooseButton()->isVisible(); },
                                     u"Choose Items"_s));
    terminal().tap(menu->footer()->confirmButton(), u"the menu's Confirm"_s);
    EXPECT_TRUE(waitToast(u"请选择商品"_s)) << terminal().toast().toStdString();
    // The same path is read again after the real save, where one request is expected, so an empty
    // list here means nothing was sent and not that the path is misspelt.
    EXPECT_TRUE(store().sent(u"/api/store/v1/desk/area-set-menu"_s).isEmpty());

    // Two goods chosen in the picker, listed under the mode, then saved.
    terminal().tap(menu->chooseButton(), u"Choose Items"_s);
    GoodsSelector* picker = nullptr;
    // The picker is searched for on every poll and kept in the outer variable. Waiting for loading
    // to end and for two row boxes makes indexes 0 and 1 below valid.
    ASSERT_TRUE(terminal().waitUntil([&] {
        picker = terminal().findShown<GoodsSelector>();
        return picker && !picker->loading() && rowBoxes(picker->table()).size() >= 2;
    }, u"the goods picker's goods"_s)) << shown().toStdString();
    terminal().tap(rowBoxes(picker->table())[0], u"the first goods"_s);
    // The boxes are collected again for the second tap, so no pointer is carried over whatever the
    // first tap redraws.
    terminal().tap(rowBoxes(picker->table())[1], u"the second goods"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return picker->pageSelection(1).size() == 2; }, u"two goods ticked"_s));
    // The selection is copied while the picker is still open; after its confirm the test waits for
    // the picker to be gone and must not touch it again.
    const QList<qint64> chosen = picker->pageSelection(1);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsSelector>() == nullptr; }, u"the picker closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return menu->table() && menu->table()->rowCount() == 2; }, u"the two goods listed"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"已选择 2 个商品"_s)) << shown().toStdString();
    const QStringList names = namesOf(menu->table(), u"name"_s);
    terminal().screenshot(u"area_menu_two_goods"_s);
    terminal().tap(menu->footer()->confirmButton(), u"the menu's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskAreaMenuDialog>() == nullptr; }, u"the menu saved"_s));
    EXPECT_TRUE(waitToast(u"设置成功"_s)) << terminal().toast().toStdString();
    const auto saved = store().sent(u"/api/store/v1/desk/area-set-menu"_s);
    // Fatal because saved[0] is read next. A count of one also shows that the earlier confirm
    // without goods never reached the store.
    ASSERT_EQ(saved.size(), 1);
    const Json body = saved[0].bodyJson().value();
    EXPECT_EQ(body[u"areaId"].toInt(), 11);
    // Selected Items is sent as 2, and the reopened dialog must read the same 2 back; the
    // untouched menu had 0.
    EXPECT_EQ(body[u"goodsType"].toInt(), 2);
    QList<qint64> sentIds = idsOf(body[u"goodsId"]);
    QList<qint64> chosenIds = chosen;
    // Both lists are sorted because only the set of goods matters: ids sent as 9, 4 match a
    // selection of 4, 9.
    std::sort(sentIds.begin(), sentIds.end());
    std::sort(chosenIds.begin(), chosenIds.end());
    EXPECT_EQ(sentIds, chosenIds);
    EXPECT_TRUE(body[u"categoryId"].toArray().empty());

    // Opened again: the saved goods, by id; Blocked Items keeps them; Cancel saves nothing.
    terminal().tap(page->areaMenuButton(), u"Area Menu"_s);
    // The first dialog has gone, so the pointer is replaced before any further use.
    menu = waitShown<DeskAreaMenuDialog>(u"the area menu again"_s);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(terminal().waitUntil([&] { return menu->loaded() && menu->table() && menu->table()->rowCount() == 2; },
                                     u"the saved goods listed"_s))
        << shown().toStdString();
    EXPECT_EQ(menu->setting().goodsType, 2);
    QStringList again = namesOf(menu->table(), u"name"_s);
    QStringList before = names;
    // Names are compared without regard to row order, since the reopened table may list the goods
    // differently from the picker. The sort works on a copy because names is const.
    again.sort();
    before.sort();
    EXPECT_EQ(again, before);
    terminal().tap(modeButton(menu, u"指定商品不可点"_s), u"Blocked Items"_s);
    ASSERT_TRUE(terminal().waitText(u"已选择 2 个商品"_s)) << shown().toStdString();
    terminal().tap(menu->footer()->cancelButton(), u"the menu's Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskAreaMenuDialog>() == nullptr; }, u"the menu closed"_s));
    // The count is of the whole test, so 1 is the earlier save alone and the cancelled mode change
    // added nothing.
    EXPECT_EQ(store().sent(u"/api/store/v1/desk/area-set-menu"_s).size(), 1);

    // The area manager: a new area, first confirmed without its name.
    terminal().tap(page->areaManagerButton(), u"Area Manager"_s);
    auto* manager = waitShown<DeskAreaManagerDialog>(u"the area manager"_s);
    ASSERT_TRUE(manager);
    // The starting count is taken only once the table has rows. Taken at 0, the count of areas + 1
    // could be met by the existing areas loading in, without any new row.
    ASSERT_TRUE(terminal().waitUntil([&] { return manager->table()->rowCount() > 0; }, u"the floor's areas"_s));
    const int areas = manager->table()->rowCount();
    terminal().tap(manager->addButton(), u"Add Area"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return manager->table()->rowCount() == areas + 1; }, u"a new row"_s));
    terminal().tap(manager->footer()->confirmButton(), u"the manager's Confirm"_s);
    // The refused confirm has to leave the manager open, as the steps below go on using the same
    // dialog and its new row.
    EXPECT_TRUE(waitToast(u"存在区域名称未填写的区域，请检查"_s)) << terminal().toast().toStdString();
    EXPECT_TRUE(store().sent(u"api/store/v1/desk/area-add"_s).isEmpty());
    KeloFormInput* fresh = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        // The new row is found by its empty name and not by its position. The loop does not stop
        // at a match, so if several reachable inputs were empty the last one would be used.
        for (KeloFormInput* in : manager->findChildren<KeloFormInput*>(u"areaNameInput"_s))
            if (in->text().isEmpty() && CashierTerminal::shownAndReachable(in)) fresh = in;
        return fresh != nullptr;
    }, u"the new row's name"_s));
    touch(fresh);
    terminal().type(fresh, u"VIP2"_s);
    terminal().tap(manager->footer()->confirmButton(), u"the manager's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskAreaManagerDialog>() == nullptr; }, u"the manager closed"_s));
    EXPECT_TRUE(waitToast(u"操作成功"_s)) << terminal().toast().toStdString();
    const auto added = store().sent(u"api/store/v1/desk/area-add"_s);
    // One request in total: the confirm with the empty name sent none, and the one with VIP2 sent
    // a single add.
    ASSERT_EQ(added.size(), 1);
    const Json add = added[0].bodyJson().value();
    EXPECT_EQ(add[u"name"].toString(), u"VIP2"_s);
    // A new area goes out with id -1.
    EXPECT_EQ(add[u"id"].toInt(), -1);
    EXPECT_EQ(add[u"top"].toBool(), false);
    // The page's title joins the floor and the area name, so the name VIP2 is looked for as
    // "1楼｜VIP2".
    ASSERT_TRUE(waitArea(u"1楼｜VIP2"_s)) << shown().toStdString();

    // The new area renamed in the current-area editor.
    terminal().tapText(u"1楼｜VIP2"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->areaEditButton()->isVisible(); }, u"the area's edit icon"_s));
    terminal().tap(page->areaEditButton(), u"the area's edit icon"_s);
    auto* editor = waitShown<CurrentAreaEditorDialog>(u"the current-area editor"_s);
    ASSERT_TRUE(editor);
    // The editor must open with the stored name filled in, since the rename below only appends to
    // it.
    EXPECT_EQ(editor->nameInput()->text(), u"VIP2"_s);
    touch(editor->nameInput());
    // The focused field holds its old name selected, for typing over it: the
    // caret taken to its end keeps it.
    terminal().press(editor->nameInput(), Qt::Key_End);
    terminal().type(editor->nameInput(), u"A"_s);
    // Checked before saving: had the old name still been selected, typing would have replaced it
    // and left just "A".
    ASSERT_EQ(editor->nameInput()->text(), u"VIP2A"_s);
    terminal().screenshot(u"area_editor_renamed"_s);
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CurrentAreaEditorDialog>() == nullptr; }, u"the editor closed"_s));
    EXPECT_TRUE(waitToast(u"修改成功"_s)) << terminal().toast().toStdString();
    const auto edited = store().sent(u"api/store/v1/desk/area-edit"_s);
    ASSERT_EQ(edited.size(), 1);
    const Json edit = edited[0].bodyJson().value();
    EXPECT_EQ(edit[u"name"].toString(), u"VIP2A"_s);
    // The floor is compared with the one sent when the area was added, so the rename must keep the
    // area on its floor without the test fixing a floor id.
    EXPECT_EQ(edit[u"floorId"].toInt(), add[u"floorId"].toInt());
    EXPECT_TRUE(waitArea(u"1楼｜VIP2A"_s)) << shown().toStdString();
    terminal().expectSettled(u"the areas kept"_s);
}

}  // namespace
}  // namespace kelo::scenario
