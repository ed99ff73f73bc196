// The desk-number page against the demo store's floors, areas and desks: the
// area column and the tiles, sort mode with the drag and its save, the
// question on leaving a changed order (saved or dropped), the desk editor's
// checks, save and delete with the lists that follow, the area menu's modes
// and save, and screenshots of every state and dialog in both languages.
#include "deskno_test_support.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/deskno_area_menu_dialog.h"
#include "pages/desk/deskno/deskno_editor_dialog.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "pages/desk/api/desk_no_manage_api.h"
#include "pages/desk/deskno/state/deskno_batch.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QString kDesk = u"api/store/v1/desk/"_s;

using deskno_test::DeskNoScreenTest;

class DeskNoPageTest : public DeskNoScreenTest {
protected:
    DeskNoManage* open() {
        backend.clearRequests();
        auto* p = new DeskNoManage;
        navigator->pushPage(p, u"/desk/desk-number"_s);
        page = p;
        EXPECT_TRUE(test::waitFor([&] {
            return desks() && areas() && !areas()->state().areaDeskList.isEmpty() && desks()->state().size() >= 10 &&
                   page->areaRows().size() == 2 + areas()->state().areaDeskList.size();
        }));
        return p;
    }
    StoreDeskNoLs* desks() const { return scope.peek(storeDeskNoLsProvider); }
    StoreDeskAreaLs* areas() const { return scope.peek(storeDeskAreaLsProvider); }
    DeskNoSortStatus* sorting() const { return scope.peek(deskNoSortStatusProvider); }
    CurrentDeskNoArea* current() const { return scope.peek(currentDeskNoAreaProvider); }
    QList<fixture::RecordedRequest> sent(const QString& call) const { return backend.requestsTo(QString(kDesk + call)); }
    QStringList titles() const {
        QStringList out;
        for (const DeskNoTile& t : page->grid()->tiles())
            if (!t.add) out << t.title;
        return out;
    }
    // Shows the area with `id` by a tap on its row and waits for its desks.
    void showArea(qint64 id) {
        for (KeloTapArea* row : page->areaRows())
            if (row->property("areaId").toLongLong() == id) {
                test::tap(row);
                break;
            }
        ASSERT_TRUE(test::waitFor([&] {
            if (current()->state().id != id) return false;
            for (const auto& d : desks()->state())
                if (id > 0 && d.areaId != id) return false;
            return true;
        }));
        test::spin(std::chrono::milliseconds(50));
    }
    // A long press on tile `from`, moved onto the place of tile `to`, and let go.
    void dragTile(int from, int to) {
        DeskNoTileGrid* grid = page->grid();
        QWindow* win = grid->window()->windowHandle();
        const QPoint a = grid->mapTo(grid->window(), grid->tileRect(from).center().toPoint());
        const QPoint b = grid->mapTo(grid->window(), grid->tileRect(to).center().toPoint());
        QTest::mousePress(win, Qt::LeftButton, {}, a);
        ASSERT_TRUE(test::waitFor([&] { return grid->dragging(); })) << "the long press picks the tile up";
        for (int i = 1; i <= 6; ++i) {
            QTest::mouseMove(win, a + (b - a) * i / 6);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(grid->dragTo(), to);
        QTest::mouseRelease(win, Qt::LeftButton, {}, b);
        QCoreApplication::processEvents();
    }
    // The ids of the catalogue's first `count` goods (fewer when it has fewer).
    QList<qint64> catalogueGoodsIds(int count) {
        QList<qint64> ids;
        const auto outcome = await(store_goods::StoreGoodsApi().storeBrandGoodsListGet({{u"pageSize"_s, count}}));
        const auto* goods = outcome.taken();
        if (!goods || !goods->data) return ids;
        for (const Json::Object& g : goods->data->list)
            for (const auto& [k, v] : g)
                if (k == u"id" && ids.size() < count) ids << v.toInt();
        return ids;
    }
    // The page on the hall, whose saved menu allows nine goods of the
    // catalogue, with its area menu open on them (more than its table shows).
    DeskAreaMenuDialog* openAreaMenuOfNineGoods() {
        open();
        const qint64 hall = areas()->state().areaDeskList.first().id;
        AreaGetMenuResp saved{.areaId = hall, .goodsId = catalogueGoodsIds(9), .goodsType = 2, .storeId = 107};
        if (saved.goodsId.size() != 9 || !await(DeskNoManageApi().areaMenuSet(saved)).taken()) return nullptr;
        showArea(hall);
        test::tap(page->areaMenuButton());
        auto* menu = topDialog<DeskAreaMenuDialog>();
        if (!menu || !test::waitFor([&] { return menu->goodsRows().size() == 9 && menu->table() && menu->table()->rowCount() == 9; }))
            return nullptr;
        return menu;
    }
    QPointer<DeskNoManage> page;
};

}  // namespace

TEST_F(DeskNoPageTest, opens_at_all_desks_with_the_area_column_and_every_desk) {
    open();
    EXPECT_EQ(current()->state().id, -1);
    ASSERT_EQ(sent(u"store-desk-list"_s).size(), 1);
    EXPECT_EQ(sent(u"store-desk-list"_s).first().query, u"areaId=-1&page=1&pageSize=9999&storeId=107"_s);
    EXPECT_EQ(sent(u"area-desk"_s).size(), 1);
    EXPECT_EQ(sent(u"floor-list"_s).size(), 1);
    const DeskAreaList& list = areas()->state();
    // All, Unassigned, then the areas with their counts.
    QStringList labels;
    for (KeloTapArea* row : page->areaRows())
        labels << row->findChild<KeloElidedLabel*>(u"DeskNoCategoryLabel"_s)->text() + u' ' +
                      row->findChild<QLabel*>(u"DeskNoCategoryCount"_s)->text();
    ASSERT_GE(labels.size(), 3);
    EXPECT_EQ(labels[0], u"全部 "_s + QString::number(list.allNum));
    EXPECT_EQ(labels[1], u"未分区域 "_s + QString::number(list.notNum));
    EXPECT_EQ(labels[2], u"1楼｜大厅 "_s + QString::number(list.areaDeskList.first().deskNum));
    // One tile a desk and the add tile last; capacity 0 shows "-".
    const auto& tiles = page->grid()->tiles();
    ASSERT_EQ(tiles.size(), desks()->state().size() + 1);
    EXPECT_TRUE(tiles.last().add);
    EXPECT_FALSE(tiles.first().draggable);
    bool dash = false;
    for (int i = 0; i < desks()->state().size(); ++i)
        if (desks()->state()[i].holdNum == 0) dash = tiles[i].capacity == u"-";
    EXPECT_TRUE(dash);
    // Neither pseudo-area offers the area's menu, its sorting or its editor.
    EXPECT_FALSE(page->areaMenuButton()->isVisible());
    EXPECT_FALSE(page->sortButton()->isVisible());
    EXPECT_FALSE(page->areaEditButton()->isVisible());
    EXPECT_TRUE(page->batchAddButton()->isVisible());
    EXPECT_EQ(page->areaTitle()->text(), u"全部"_s);
    inBothLanguages(u"deskno_page_all"_s, [] {});

    // A real area: its desks alone, and its tools.
    const qint64 hall = list.areaDeskList.first().id;
    showArea(hall);
    EXPECT_EQ(sent(u"store-desk-list"_s).last().query, u"areaId=%1&page=1&pageSize=9999&storeId=107"_s.arg(hall));
    EXPECT_TRUE(page->areaMenuButton()->isVisible());
    EXPECT_TRUE(page->sortButton()->isVisible());
    EXPECT_TRUE(page->areaEditButton()->isVisible());
    inBothLanguages(u"deskno_page_area"_s, [] {});
    // The same row again asks nothing.
    const auto asked = sent(u"store-desk-list"_s).size();
    showArea(hall);
    EXPECT_EQ(sent(u"store-desk-list"_s).size(), asked);
}

// A row chooses its area from inside its own tap, and the area list comes
// again after every save: the rows stay, the chosen one marked in place.
TEST_F(DeskNoPageTest, the_area_column_keeps_its_rows_across_a_choice_an_answer_and_a_language_switch) {
    open();
    QList<QPointer<KeloTapArea>> kept;
    for (KeloTapArea* row : page->areaRows()) kept << row;
    ASSERT_GE(kept.size(), 3);
    const qint64 hall = areas()->state().areaDeskList.first().id;
    showArea(hall);
    test::settleInput();
    for (int i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]) << "row " << i << " made anew by the choice";
        EXPECT_EQ(page->areaRows()[i], kept[i].data());
    }
    const auto label = [](KeloTapArea* row) { return row->findChild<KeloElidedLabel*>(u"DeskNoCategoryLabel"_s); };
    EXPECT_EQ(label(kept[2])->font().weight(), KeloTheme::font(15, 600).weight()) << "the chosen area is marked";
    EXPECT_EQ(label(kept[0])->font().weight(), KeloTheme::font(15, 400).weight());
    // The list answering again (a save elsewhere) keeps them too.
    (void)areas()->fetch();
    ASSERT_TRUE(test::waitFor([&] { return sent(u"area-desk"_s).size() >= 2; }));
    test::spin(std::chrono::milliseconds(50));
    test::settleInput();
    for (int i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "row " << i << " made anew by the answer";
    // A language switch sets the labels where they are.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    for (int i = 0; i < kept.size(); ++i) ASSERT_TRUE(kept[i]) << "row " << i << " made anew by the language";
    EXPECT_EQ(label(kept[0])->text(), t().desk.common.all);
    EXPECT_EQ(label(kept[1])->text(), t().desk.common.unassignedArea);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(DeskNoPageTest, a_dragged_order_is_saved_for_the_area_and_the_desk_panel_follows) {
    open();
    const qint64 hall = areas()->state().areaDeskList.first().id;
    showArea(hall);
    // The panel is open underneath: it reloads after the save.
    auto* panelDesks = scope.read(deskPanelDeskLsProvider);
    auto* panelAreas = scope.read(deskPanelAreaLsProvider);
    (void)panelDesks->fetch(true);
    ASSERT_TRUE(test::waitFor([&] { return !panelDesks->loading() && panelAreas->state().phase != DeskAreaListValue::Phase::loading; }));
    const QStringList before = titles();
    ASSERT_GE(before.size(), 3);
    test::tap(page->sortButton());
    ASSERT_TRUE(sorting()->state());
    EXPECT_FALSE(page->grid()->tiles().last().add) << "no add tile while sorting";
    EXPECT_TRUE(page->grid()->tiles().first().draggable);
    EXPECT_TRUE(page->sortHint()->isVisible());
    EXPECT_TRUE(page->saveSortButton()->isVisible());
    EXPECT_FALSE(page->batchAddButton()->isVisible());
    inBothLanguages(u"deskno_page_sort"_s, [] {});

    dragTile(0, 2);
    const QStringList moved{before[1], before[2], before[0]};
    EXPECT_EQ(titles().mid(0, 3), moved);
    QList<qint64> ids;
    for (const auto& d : desks()->state()) ids << d.id;
    ids.move(0, 2);
    EXPECT_EQ(sorting()->current(), ids);

    backend.clearRequests();
    test::tap(page->saveSortButton());
    ASSERT_TRUE(test::waitFor([&] { return !sorting()->state(); }));
    ASSERT_EQ(sent(u"storeDeskBatchSort"_s).size(), 1);
    QStringList idText;
    for (qint64 id : ids) idText << QString::number(id);
    EXPECT_EQ(sent(u"storeDeskBatchSort"_s).first().body, (u"{\"deskId\":["_s + idText.join(u',') + u"]}").toUtf8());
    // The area's desks come back in the saved order, and the panel asked again.
    EXPECT_TRUE(test::waitFor([&] { return titles().mid(0, 3) == moved; }));
    EXPECT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/desk/desk-list").isEmpty(); }));
    EXPECT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/desk/desk-area").isEmpty(); }));
}

TEST_F(DeskNoPageTest, leaving_a_changed_order_asks_and_saves_only_on_confirm) {
    // The question drawn as the application's navigator draws it and
    // answered by a tap: confirm, cancel, or its close icon.
    navigator->drawAlerts = true;
    enum class Tap { confirm, cancel, close };
    struct Case {
        const char* name;
        Tap tap;
        bool saved;
        AppLocale locale;
        const char* shot;
    };
    for (const Case& c : {Case{"confirmed", Tap::confirm, true, AppLocale::zh, "zh"},
                          Case{"cancelled", Tap::cancel, false, AppLocale::en, "en"},
                          Case{"dismissed", Tap::close, false, AppLocale::zh, nullptr}}) {
        SCOPED_TRACE(c.name);
        LocaleSettings::instance().setLocale(c.locale);
        open();
        const auto& list = areas()->state().areaDeskList;
        ASSERT_GE(list.size(), 2);
        showArea(list[0].id);
        test::tap(page->sortButton());
        ASSERT_TRUE(sorting()->state());
        dragTile(0, 1);
        const QList<qint64> order = sorting()->current();
        const QStringList dragged = titles();
        const QString oldTitle = page->areaTitle()->text();
        navigator->alerts.clear();
        backend.clearRequests();
        for (KeloTapArea* row : page->areaRows())
            if (row->property("areaId").toLongLong() == list[1].id) test::tap(row);
        auto* ask = topDialog<KeloAlertCustom>();
        ASSERT_NE(ask, nullptr);
        ASSERT_EQ(navigator->alerts.size(), 1);
        EXPECT_EQ(ask->header()->titleLabel()->text(), t().desk.deskno.feedback.saveSortConfirm);
        EXPECT_TRUE(navigator->alerts.first().content.isEmpty());
        // While it asks, the old area stays shown in sort mode with the dragged order.
        EXPECT_EQ(current()->state().id, list[0].id);
        EXPECT_TRUE(sorting()->state());
        EXPECT_EQ(sorting()->current(), order);
        EXPECT_EQ(page->areaTitle()->text(), oldTitle);
        EXPECT_EQ(titles(), dragged);
        EXPECT_TRUE(page->saveSortButton()->isVisible());
        EXPECT_TRUE(sent(u"store-desk-list"_s).isEmpty()) << "nothing of the new area before the answer";
        if (c.shot) saveShot(u"deskno_page_save_order_question_"_s + QLatin1StringView(c.shot));
        switch (c.tap) {
            case Tap::confirm: test::tap(ask->footer()->confirmButton()); break;
            case Tap::cancel: test::tap(ask->footer()->cancelButton()); break;
            case Tap::close: test::tap(ask->header()->closeButton()); break;
        }
        ASSERT_TRUE(test::waitFor([&] {
            return navigator->topRoute() == page.data() && current()->state().id == list[1].id &&
                   !sent(u"store-desk-list"_s).isEmpty();
        }));
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_FALSE(sorting()->state());
        EXPECT_EQ(sent(u"storeDeskBatchSort"_s).size(), c.saved ? 1 : 0);
        // The new area's desks are loaded once (a save on leaving does not reload the old one).
        EXPECT_EQ(sent(u"store-desk-list"_s).size(), 1);
        EXPECT_EQ(sent(u"store-desk-list"_s).first().query,
                  u"areaId=%1&page=1&pageSize=9999&storeId=107"_s.arg(list[1].id));
        if (c.saved) {
            QStringList idText;
            for (qint64 id : order) idText << QString::number(id);
            EXPECT_EQ(sent(u"storeDeskBatchSort"_s).first().body, (u"{\"deskId\":["_s + idText.join(u',') + u"]}").toUtf8());
        }
        navigator->pop();
        test::flushDeletes();
        ASSERT_TRUE(test::waitFor([&] { return current() == nullptr; })) << "the holders go with the page";
    }
    // An unchanged order asks nothing, on an area change or on the way back.
    navigator->drawAlerts = false;
    open();
    showArea(areas()->state().areaDeskList[0].id);
    test::tap(page->sortButton());
    navigator->alerts.clear();
    showArea(areas()->state().areaDeskList[1].id);
    EXPECT_TRUE(navigator->alerts.isEmpty());
    EXPECT_FALSE(sorting()->state());
    test::tap(page->sortButton());
    page->goBack();
    EXPECT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == u"/settings"; }));
    EXPECT_TRUE(navigator->alerts.isEmpty());
}

TEST_F(DeskNoPageTest, sorting_without_desks_says_so_and_cancel_shows_the_fetched_order) {
    open();
    showArea(14);  // the seed's garden has no desks yet
    ASSERT_TRUE(desks()->state().isEmpty());
    sorting()->set(true);
    EXPECT_FALSE(sorting()->state());
    EXPECT_TRUE(navigator->toasts.contains(u"还没有添加桌号"_s));

    showArea(areas()->state().areaDeskList[0].id);
    const QStringList before = titles();
    test::tap(page->sortButton());
    dragTile(0, 1);
    EXPECT_NE(titles(), before);
    test::tap(page->cancelSortButton());
    EXPECT_FALSE(sorting()->state());
    EXPECT_EQ(titles(), before);
    EXPECT_TRUE(sent(u"storeDeskBatchSort"_s).isEmpty());
}

TEST_F(DeskNoPageTest, the_editor_checks_saves_into_the_shown_area_and_deletes) {
    open();
    const AreaDeskListItem hall = areas()->state().areaDeskList.first();
    showArea(hall.id);
    const int shown = desks()->state().size();
    // The add tile: a new desk in the shown area.
    const int addIndex = int(page->grid()->tiles().size()) - 1;
    test::tap(page->grid(), page->grid()->tileRect(addIndex).center().toPoint());
    auto* editor = topDialog<DeskNoEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mode(), DeskNoEditorDialog::Mode::add);
    EXPECT_EQ(editor->areaSelect()->selected().label, u"1楼｜大厅"_s);
    EXPECT_EQ(editor->deleteButton(), nullptr);
    inBothLanguages(u"deskno_editor_add"_s, [] {});

    // The name first, even with a wrong capacity; then capacity 1 to 99.
    struct Check {
        const char* name;
        const char* capacity;
        const char* toast;
    };
    for (const Check& c : {Check{"", "0", "请填写桌号名称"}, Check{"Z9", "0", "容纳人数仅支持大于 0 小于 100 的整数"},
                           Check{"Z9", "100", "容纳人数仅支持大于 0 小于 100 的整数"}}) {
        SCOPED_TRACE(c.name);
        navigator->toasts.clear();
        editor->nameInput()->controller()->setText(QString::fromUtf8(c.name));
        editor->capacityInput()->controller()->setText(QString::fromUtf8(c.capacity));
        editor->confirm();
        EXPECT_TRUE(test::waitFor([&] { return navigator->toasts.contains(QString::fromUtf8(c.toast)); }));
        EXPECT_TRUE(sent(u"store-desk-save"_s).isEmpty());
    }
    // An empty capacity goes out as 0; the page, its counts and the panel follow.
    auto* panelAreas = scope.read(deskPanelAreaLsProvider);
    ASSERT_TRUE(test::waitFor([&] { return panelAreas->state().phase != DeskAreaListValue::Phase::loading; }));
    backend.clearRequests();
    editor->capacityInput()->controller()->setText({});
    test::tap(editor->disabledChoice());
    EXPECT_TRUE(editor->disabledRadio()->isSelected());
    EXPECT_FALSE(editor->enabledRadio()->isSelected());
    editor->confirm();
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == page.data(); })) << "saved and closed";
    ASSERT_EQ(sent(u"store-desk-save"_s).size(), 1);
    EXPECT_EQ(sent(u"store-desk-save"_s).first().body,
              (u"{\"areaId\":%1,\"areaName\":null,\"holdNum\":0,\"id\":0,\"remark\":\"\",\"status\":0,\"storeId\":null,\"title\":\"Z9\"}"_s
                   .arg(hall.id))
                  .toUtf8());
    ASSERT_TRUE(test::waitFor([&] { return desks()->state().size() == shown + 1; }));
    EXPECT_TRUE(test::waitFor([&] { return !sent(u"area-desk"_s).isEmpty(); }));
    EXPECT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/desk/desk-area").isEmpty(); }));
    const int z9 = int(titles().indexOf(u"Z9"_s));
    ASSERT_GE(z9, 0);
    EXPECT_TRUE(page->grid()->tiles()[z9].disabled);
    EXPECT_EQ(page->grid()->tiles()[z9].capacity, u"-"_s);
    ASSERT_TRUE(test::waitFor([&] { return toast().isEmpty(); })) << "the checks' toast gone before the picture";
    inBothLanguages(u"deskno_page_disabled_desk"_s, [] {});

    // Its edit icon: the desk as saved, capacity 0 shown empty; then deleted.
    test::tap(page->grid(), page->grid()->editRect(z9).center().toPoint());
    editor = topDialog<DeskNoEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mode(), DeskNoEditorDialog::Mode::edit);
    EXPECT_EQ(editor->nameInput()->text(), u"Z9"_s);
    EXPECT_EQ(editor->capacityInput()->text(), QString());
    ASSERT_NE(editor->deleteButton(), nullptr);
    // An outline button in red: its label and border.
    EXPECT_EQ(editor->deleteButton()->labelColorInEffect(), KeloColor::danger);
    EXPECT_EQ(editor->deleteButton()->borderColorInEffect(), KeloColor::danger);
    inBothLanguages(u"deskno_editor_edit"_s, [] {});
    // The question in each language, opened afresh: an alert keeps the texts it was opened with.
    inBothLanguages(u"deskno_editor_delete_question"_s, [&] {
        if (auto* asked = qobject_cast<KeloAlertCustom*>(navigator->topRoute())) {
            test::tap(asked->footer()->cancelButton());
            ASSERT_TRUE(test::waitFor([&] { return qobject_cast<DeskNoEditorDialog*>(navigator->topRoute()); }));
        }
        test::tap(editor->deleteButton());
        auto* asked = topDialog<KeloAlertCustom>();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->header()->titleLabel()->text(), t().desk.deskno.editor.deleteConfirmTitle);
        EXPECT_EQ(asked->contentLabel()->text(), t().desk.deskno.editor.deleteConfirmContent);
    });
    auto* ask = topDialog<KeloAlertCustom>();
    ASSERT_NE(ask, nullptr);
    backend.clearRequests();
    test::tap(ask->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == page.data(); })) << "deleted and closed";
    ASSERT_EQ(sent(u"store-desk-delete"_s).size(), 1);
    EXPECT_TRUE(test::waitFor([&] { return desks()->state().size() == shown; }));
    EXPECT_TRUE(test::waitFor([&] { return !sent(u"area-desk"_s).isEmpty(); }));
}

TEST_F(DeskNoPageTest, the_area_menu_keeps_both_lists_and_checks_before_saving) {
    open();
    const qint64 hall = areas()->state().areaDeskList.first().id;
    // A saved setting with two categories and three goods of the catalogue.
    const auto catsOutcome =
        await(store_goods::StoreGoodsApi().selectorCategoryListGet({{u"pageSize"_s, 9999}, {u"showBrand"_s, true}}));
    const auto* cats = catsOutcome.taken();
    ASSERT_TRUE(cats && cats->data && cats->data->list.size() >= 2);
    AreaGetMenuResp saved{.areaId = hall, .goodsId = catalogueGoodsIds(3), .goodsType = 2, .storeId = 107};
    ASSERT_EQ(saved.goodsId.size(), 3);
    for (int i = 0; i < 2; ++i) saved.categoryId << cats->data->list[i].id;
    ASSERT_TRUE(await(DeskNoManageApi().areaMenuSet(saved)).taken());
    showArea(hall);
    test::tap(page->areaMenuButton());
    auto* menu = topDialog<DeskAreaMenuDialog>();
    ASSERT_NE(menu, nullptr);
    // The saved goods and their rows, looked up by id.
    ASSERT_TRUE(test::waitFor([&] { return menu->setting().goodsType == 2 && menu->goodsRows().size() == 3; }));
    EXPECT_EQ(menu->setting().categoryId.size(), 2);
    EXPECT_EQ(menu->countLabel()->text(), u"已选择 3 个商品"_s);
    const QString query = backend.requestsTo(u"api/goods/v1/goods/get-list").last().query;
    EXPECT_TRUE(query.contains(u"pageSize=99999"_s)) << query.toStdString();
    EXPECT_TRUE(query.contains(u"allGoods=true"_s)) << query.toStdString();
    // The four modes 105, 124, 105 and 138 wide; the row right under the
    // header whatever the mode (for all goods an empty space follows).
    auto* modes = menu->findChild<KeloButtonGroup*>(u"DeskAreaMenuModes"_s);
    ASSERT_NE(modes, nullptr);
    QList<int> widths;
    for (KeloButton* b : modes->buttons()) widths << b->width();
    EXPECT_EQ(widths, (QList<int>{105, 124, 105, 138}));
    QList<int> rowTops;
    for (int type : {0, 1, 2, 3}) {
        menu->setGoodsType(type);
        QCoreApplication::processEvents();
        rowTops << menu->findChild<KeloButtonGroup*>(u"DeskAreaMenuModes"_s)->mapTo(menu, QPoint()).y();
    }
    EXPECT_EQ(rowTops, QList<int>(4, rowTops.last())) << "the row does not move with the mode";
    for (auto [type, name] : {std::pair{0, "all"}, std::pair{1, "categories"}, std::pair{2, "goods"}, std::pair{3, "blocked"}}) {
        menu->setGoodsType(type);
        if (type == 1) {
            ASSERT_TRUE(test::waitFor([&] { return menu->categoryRows().size() == 2; }));
        }
        inBothLanguages(u"deskno_area_menu_"_s + QLatin1StringView(name), [] {});
    }
    // Switching between the goods modes keeps the chosen goods.
    menu->setGoodsType(2);
    EXPECT_EQ(menu->goodsRows().size(), 3);
    // No goods chosen: "Select items", nothing sent.
    backend.clearRequests();
    menu->setGoodsType(2);
    for (qint64 id : QList<qint64>(menu->setting().goodsId)) menu->deleteRow(id);
    menu->handlePrinterGoodsAndDeskConfSet();
    EXPECT_EQ(toast(), u"请选择商品"_s);
    menu->setGoodsType(1);
    for (qint64 id : QList<qint64>(menu->setting().categoryId)) menu->deleteRow(id);
    menu->handlePrinterGoodsAndDeskConfSet();
    EXPECT_EQ(toast(), u"请选择分类"_s);
    EXPECT_TRUE(sent(u"area-set-menu"_s).isEmpty());
    // All goods saves with the lists as they are and closes.
    menu->setGoodsType(0);
    menu->handlePrinterGoodsAndDeskConfSet();
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == page.data(); }));
    ASSERT_EQ(sent(u"area-set-menu"_s).size(), 1);
    EXPECT_TRUE(sent(u"area-set-menu"_s).first().body.contains("\"goodsType\":0"));
    EXPECT_EQ(toast(), u"设置成功"_s);
}

TEST_F(DeskNoPageTest, the_area_menu_cannot_be_saved_before_its_setting_is_read) {
    open();
    const qint64 hall = areas()->state().areaDeskList.first().id;
    AreaGetMenuResp blocked{.areaId = hall, .goodsId = catalogueGoodsIds(2), .goodsType = 3, .storeId = storeId};
    ASSERT_EQ(blocked.goodsId.size(), 2);
    ASSERT_TRUE(await(DeskNoManageApi().areaMenuSet(blocked)).taken());
    showArea(hall);

    const QString readPath = kDesk + u"area-get-menu"_s;
    const struct {
        const char* name;
        fixture::FixtureRule rule;
        QString told;  // what the cashier is shown, empty when the answer never comes
    } cases[] = {
        {"the answer has not come", {.method = "GET", .path = readPath, .action = fixture::FixtureAction::Stall, .times = 1}, {}},
        {"the store refuses the read",
         {.method = "GET", .path = readPath, .body = Json::object({{u"code"_s, 500}, {u"msg"_s, u"区域菜单读取失败"_s}}), .times = 1},
         u"区域菜单读取失败"_s},
        {"a server error",
         {.method = "GET", .path = readPath, .status = 500, .rawBody = QByteArray("<html>Internal Server Error</html>"),
          .contentType = "text/html", .times = 1},
         u"Http status error [500]"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.addRule(c.rule);
        backend.clearRequests();
        navigator->toasts.clear();
        test::tap(page->areaMenuButton());
        auto* menu = topDialog<DeskAreaMenuDialog>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(readPath).isEmpty(); }));
        if (!c.told.isEmpty()) {
            ASSERT_TRUE(test::waitFor([&] { return navigator->toasts.join(u' ').contains(c.told); }));
        }
        EXPECT_FALSE(menu->loaded());
        EXPECT_TRUE(menu->footer()->confirmButton()->isButtonDisabled());
        test::tap(menu->footer()->confirmButton());
        menu->handlePrinterGoodsAndDeskConfSet();
        test::spin(std::chrono::milliseconds(50));
        EXPECT_TRUE(sent(u"area-set-menu"_s).isEmpty()) << "the empty initial setting was sent";
        EXPECT_EQ(navigator->topRoute(), menu) << "the dialog stays for Cancel";
        // The blocked goods stay blocked in the store.
        auto kept = await(DeskNoManageApi().areaMenuGet(storeId, hall));
        ASSERT_TRUE(kept.taken() && kept.taken()->data);
        EXPECT_EQ(kept.taken()->data->goodsType, 3);
        EXPECT_EQ(kept.taken()->data->goodsId, blocked.goodsId);
        test::tap(menu->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == page.data(); }));
    }
    // Read as saved, it can be saved again.
    test::tap(page->areaMenuButton());
    auto* menu = topDialog<DeskAreaMenuDialog>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return menu->loaded(); }));
    EXPECT_FALSE(menu->footer()->confirmButton()->isButtonDisabled());
    EXPECT_EQ(menu->setting().goodsType, 3);
    test::tap(menu->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return sent(u"area-set-menu"_s).size() == 1; }));
}

// The desk editor's fields typed while the areas, the desks and the editor
// answer between the keys, and its area select opened while the areas
// answer: the fields keep their focus and every key, the menu stays open.
TEST_F(DeskNoPageTest, the_editor_keeps_what_the_cashier_types_and_an_open_area_menu_across_answers) {
    open();
    const AreaDeskListItem hall = areas()->state().areaDeskList.first();
    showArea(hall.id);
    test::tap(page->grid(), page->grid()->tileRect(int(page->grid()->tiles().size()) - 1).center().toPoint());
    auto* editor = topDialog<DeskNoEditorDialog>();
    ASSERT_NE(editor, nullptr);
    int answers = 0;
    auto busy = [&](int key) {
        const int before = answers;
        if (key % 3 == 0) areas()->fetch().then(&receiver, [&](bool) { ++answers; });
        else if (key % 3 == 1) desks()->fetch().then(&receiver, [&](bool) { ++answers; });
        else {
            scope.read(deskNoEditorProvider)->forceUpdate();
            ++answers;
        }
        EXPECT_TRUE(test::waitFor([&] { return answers > before; }));
    };
    struct Case {
        KeloFormInput* input;
        QString text;
    };
    for (const Case& c : {Case{editor->nameInput(), u"VIP8"_s}, Case{editor->capacityInput(), u"12"_s}}) {
        const QPointer<KeloFormInput> held(c.input);
        const auto typed = test::typeWhileBusy(c.input->field()->editor(), c.text, busy);
        ASSERT_TRUE(held) << "the field was made anew";
        EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
        EXPECT_EQ(held->text(), c.text);
    }
    const QPointer<KeloFormSelect> select = editor->areaSelect();
    bool answered = false;
    EXPECT_TRUE(test::selectStaysOpen(
        select, [&] { return select && select->isOpen(); },
        [&] { areas()->fetch().then(&receiver, [&](bool) { answered = true; }); }, [&] { return answered; }))
        << "the area menu closed";
    ASSERT_TRUE(select) << "the select was made anew";
    EXPECT_EQ(editor->areaSelect(), select.data());
    EXPECT_EQ(select->selected().label, u"1楼｜大厅"_s);
    select->closeMenu();
}

// A hall of 40 desks, more than the grid shows: scrolled down, the desks'
// and the areas' answers (a push from another terminal, a save) keep the
// grid where it was, on the same scroll bar.
TEST_F(DeskNoPageTest, the_desk_grid_keeps_its_place_across_the_desks_answers) {
    DeskNoBatchForm form{.areaId = 11, .areaName = u"1楼｜大厅"_s, .prefix = u"S"_s, .startNum = 1, .endNum = 40};
    const DeskNoBatchRun run = deskNoBatchCreate(form);
    ASSERT_EQ(run.fault, DeskNoBatchFault::none);
    ASSERT_TRUE(await(DeskNoManageApi().deskNoBatchAdd(deskNoBatchBody(run.rows))).taken());
    open();
    showArea(11);
    ASSERT_GE(desks()->state().size(), 40);
    QScrollBar* bar = page->gridScroll()->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 400; })) << "the grid does not overflow";
    for (int round = 0; round < 2; ++round) {
        bool answered = false;
        const auto scrolled = test::scrollThenReload(
            bar, 300 + round * 100,
            [&] {
                (round == 0 ? desks()->fetch() : areas()->fetch()).then(&receiver, [&](bool) { answered = true; });
            },
            [&] { return answered; });
        ASSERT_TRUE(scrolled.arrived);
        ASSERT_TRUE(scrolled.barKept);
        EXPECT_EQ(scrolled.after, scrolled.before) << "round " << round;
    }
}

// The area menu's goods table scrolled down while a row is deleted and the
// goods are read again: the table stays, where it was scrolled.
TEST_F(DeskNoPageTest, the_area_menus_table_keeps_its_place_across_a_delete_and_the_goods_answer) {
    DeskAreaMenuDialog* menu = openAreaMenuOfNineGoods();
    ASSERT_NE(menu, nullptr);
    const QPointer<KeloTable> table = menu->table();
    QScrollBar* bar = table->scrollController();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 200; }));
    // The last row, below the rows shown: those stay where they are.
    const qint64 last = menu->setting().goodsId.last();
    const test::Scrolled deleted = test::scrollThenReload(
        bar, 200, [&] { menu->deleteRow(last); }, [&] { return menu->table() && menu->table()->rowCount() == 8; });
    ASSERT_TRUE(deleted.arrived);
    ASSERT_TRUE(deleted.barKept);
    EXPECT_EQ(menu->table(), table.data());
    EXPECT_EQ(deleted.after, deleted.before) << "a delete moved the table";
    const int reads = int(backend.requestsTo(u"api/goods/v1/goods/get-list").size());
    const test::Scrolled read = test::scrollThenReload(
        bar, 150, [&] { menu->handleGoodsListGet(); },
        [&] { return backend.requestsTo(u"api/goods/v1/goods/get-list").size() > reads && menu->goodsRows().size() == 8; });
    ASSERT_TRUE(read.arrived);
    ASSERT_TRUE(read.barKept);
    EXPECT_EQ(read.after, read.before) << "the goods answer moved the table";
}

// What a picture of `root` shows in Chinese beside the store's own names
// (areas, desks, goods), which stay as the store wrote them.
static QStringList chineseBeside(QWidget* root, const QStringList& names) {
    static const QRegularExpression han(u"\\p{Han}"_s);
    QStringList out;
    for (QString text : test::paintedTexts(root)) {
        const QString shown = text;
        for (const QString& name : names) text.remove(name);
        if (text.contains(han)) out << shown;
    }
    return out;
}

// A language switch while the cashier types a desk's name in the editor and
// while its area menu is open: the fields, the text, the focus and the open
// menu stay; the dialog reads in the new language.
TEST_F(DeskNoPageTest, the_editor_takes_a_new_language_in_place) {
    open();
    const AreaDeskListItem hall = areas()->state().areaDeskList.first();
    showArea(hall.id);
    test::tap(page->grid(), page->grid()->editRect(0).center().toPoint());
    auto* editor = topDialog<DeskNoEditorDialog>();
    ASSERT_NE(editor, nullptr);
    const QPointer<KeloFormInput> name = editor->nameInput();
    const QPointer<KeloFormInput> capacity = editor->capacityInput();
    const QPointer<KeloFormSelect> area = editor->areaSelect();
    const QPointer<KeloButton> remove = editor->deleteButton();
    name->controller()->setText({});
    const auto typed = test::typeWhileBusy(name->field()->editor(), u"xy"_s, [](int key) {
        if (key == 0) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(name->text(), u"xy"_s);
    EXPECT_EQ(editor->nameInput(), name.data());
    EXPECT_EQ(editor->capacityInput(), capacity.data());
    EXPECT_EQ(editor->areaSelect(), area.data());
    EXPECT_EQ(editor->deleteButton(), remove.data());
    const auto& tr = t().desk.deskno.editor;
    EXPECT_EQ(area->selected().label, deskAreaNameValueText(hall.id, hall.floorName, hall.name));
    EXPECT_EQ(remove->text(), tr.delete_);
    EXPECT_EQ(editor->addAreaButton()->text(), tr.addArea.trimmed());
    EXPECT_TRUE(test::showsText(editor, tr.editTitle));
    EXPECT_TRUE(test::showsText(editor, tr.capacityHint));
    QStringList names;
    for (const AreaDeskListItem& a : areas()->state().areaDeskList) names << a.name;
    EXPECT_EQ(chineseBeside(editor, names), QStringList());

    // Back to Chinese while the area menu is open: it stays open and lists the areas anew.
    EXPECT_TRUE(test::selectStaysOpen(
        area, [&] { return area && area->isOpen(); }, [] { LocaleSettings::instance().setLocale(AppLocale::zh); }))
        << "the area menu closed";
    ASSERT_TRUE(area) << "the select was made anew";
    EXPECT_TRUE(area->menuTexts().contains(deskAreaNameValueText(hall.id, hall.floorName, hall.name)));
    EXPECT_EQ(area->selected().label, u"1楼｜大厅"_s);
    area->closeMenu();
    EXPECT_EQ(name->text(), u"xy"_s);
    EXPECT_EQ(remove->text(), u"删除"_s);
}

// The area menu's goods table scrolled down while the language changes: the
// table, its rows, the modes and the chooser stay, and the table where it
// was scrolled; the modes, headings, count, the rows' states and their
// Delete read in the new language.
TEST_F(DeskNoPageTest, the_area_menu_takes_a_new_language_in_place) {
    DeskAreaMenuDialog* menu = openAreaMenuOfNineGoods();
    ASSERT_NE(menu, nullptr);
    const QPointer<KeloTable> table = menu->table();
    const QPointer<KeloButtonGroup> modes = menu->modes();
    const QPointer<KeloButton> choose = menu->chooseButton();
    QScrollBar* bar = table->scrollController();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 200; }));
    QList<QPointer<QWidget>> shownRows;
    const test::Scrolled switched = test::scrollThenReload(bar, 200, [&] {
        for (int i = 0; i < table->rowCount(); ++i)
            if (QWidget* row = table->rowWidget(i)) shownRows << row;
        LocaleSettings::instance().setLocale(AppLocale::en);
    });
    ASSERT_TRUE(switched.barKept);
    EXPECT_EQ(switched.after, switched.before) << "the switch moved the table";
    EXPECT_EQ(menu->table(), table.data());
    EXPECT_EQ(menu->modes(), modes.data());
    EXPECT_EQ(menu->chooseButton(), choose.data());
    ASSERT_FALSE(shownRows.isEmpty());
    for (const QPointer<QWidget>& row : shownRows) EXPECT_TRUE(row) << "a row was made anew";
    const auto& tr = t().desk.deskno.areaMenu;
    QStringList modeTexts;
    for (KeloButton* b : modes->buttons()) modeTexts << b->text();
    EXPECT_EQ(modeTexts, (QStringList{tr.modeAllGoods, tr.modeCategory, tr.modeGoods, tr.modeGoodsDisabled}));
    EXPECT_EQ(choose->text(), tr.chooseGoods);
    EXPECT_EQ(menu->countLabel()->text(), tr.selectedGoods(u"9"_s));
    EXPECT_TRUE(test::showsText(menu, tr.title));
    EXPECT_TRUE(test::showsText(menu, tr.goodsName));
    for (int i = 0; i < table->rowCount(); ++i) {
        QWidget* row = table->rowWidget(i);
        if (!row) continue;
        for (KeloButton* b : row->findChildren<KeloButton*>(u"DeskAreaMenuDelete"_s)) EXPECT_EQ(b->text(), tr.delete_);
    }
    QStringList names;
    for (const Json::Object& g : menu->goodsRows())
        for (const auto& [k, v] : g)
            if (k == u"name") names << v.toString();
    EXPECT_EQ(chineseBeside(menu, names), QStringList());
    // A Delete set in place still deletes its row.
    ASSERT_TRUE(shownRows.last());
    test::tap(shownRows.last()->findChild<KeloButton*>(u"DeskAreaMenuDelete"_s));
    EXPECT_TRUE(test::waitFor([&] { return menu->goodsRows().size() == 8; }));
}

// An area chosen in the desk editor and then removed (in the area manager
// opened from it, or at another terminal): once Refresh reads the areas the
// select shows no area, and the desk is saved in none.
TEST_F(DeskNoPageTest, an_area_removed_under_the_editor_is_no_longer_shown_nor_saved) {
    open();
    const AreaDeskListItem hall = areas()->state().areaDeskList.first();
    ASSERT_TRUE(await(DeskNoManageApi().deskAreaAdd({.floorId = 1, .name = u"阳台角"_s, .storeId = storeId})).taken());
    showArea(hall.id);
    test::tap(page->grid(), page->grid()->tileRect(int(page->grid()->tiles().size()) - 1).center().toPoint());
    auto* editor = topDialog<DeskNoEditorDialog>();
    ASSERT_NE(editor, nullptr);
    KeloFormSelect* select = editor->areaSelect();
    const auto indexOf = [&](const QString& name) {
        for (int i = 0; i < select->options().size(); ++i)
            if (select->options()[i].label.endsWith(name)) return i;
        return -1;
    };
    test::tap(editor->refreshButton());
    ASSERT_TRUE(test::waitFor([&] { return indexOf(u"阳台角"_s) >= 0; }));
    const qint64 terrace = select->options()[indexOf(u"阳台角"_s)].value.toLongLong();
    select->openMenu();
    select->choose(indexOf(u"阳台角"_s));
    ASSERT_TRUE(await(DeskNoManageApi().deskAreaDelete(terrace, storeId)).taken());
    test::tap(editor->refreshButton());
    ASSERT_TRUE(test::waitFor([&] { return indexOf(u"阳台角"_s) < 0; }));
    test::settleInput();
    EXPECT_TRUE(select->layoutField()->showsPlaceholder()) << select->layoutField()->shownText().toStdString();
    editor->nameInput()->controller()->setText(u"Z7"_s);
    backend.clearRequests();
    editor->confirm();
    ASSERT_TRUE(test::waitFor([&] { return !sent(u"store-desk-save"_s).isEmpty(); }));
    EXPECT_TRUE(sent(u"store-desk-save"_s).first().body.startsWith("{\"areaId\":0,")) << sent(u"store-desk-save"_s).first().body.toStdString();
}
