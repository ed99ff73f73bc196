#pragma once
// The goods pages' steps that several scenarios take: a tab of the goods
// page's tab column, a tab of the goods library's bar, a new store goods
// opened in the goods editor from Store Goods' New Item, its name and
// category typed in, the widget of an object name (or the button of a text)
// on a list's row, a field's text typed over, a goods' stock set on the
// sales tab, and the store price field of the sale control's price dialog.
#include "cashier_terminal.h"
#include "desk_number_steps.h"  // shownNamed

#include "pages/goods/manage/goods_manage_page.h"
#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "pages/goods/store_goods/store_goods_manage.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_text_field.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>

namespace kelo::scenario {

// The widget of type W that `pick` takes on the list row that shows
// `rowText`: a list holds one on every row, and the cashier taps the one meant.
template <typename W = QWidget>
W* onRow(const CashierTerminal& terminal, const QString& rowText, const std::function<bool(W*)>& pick) {
    QWidget* cell = terminal.findText(rowText);
    if (!cell) return nullptr;
    const int y = cell->mapToGlobal(cell->rect().center()).y();
    for (QWidget* top : CashierTerminal::windows())
        for (W* w : top->findChildren<W*>()) {
            if (!pick(w) || !CashierTerminal::shownAndReachable(w)) continue;
            const int from = w->mapToGlobal(QPoint(0, 0)).y();
            if (y >= from && y < from + w->height()) return w;
        }
    return nullptr;
}

// Opens the goods page from the menu's tool bar. The title bar's tab of the
// same name shows the page too, without its route, and is on screen before
// the menu's tool bar is: the tool bar's entry is waited for by its class.
inline void openGoodsManageFromMenu(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    CsInletButton* entry = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (CsInletButton* b : top->findChildren<CsInletButton*>())
                if (b->caption() == u"商品管理"_s && CashierTerminal::shownAndReachable(b)) entry = b;
        return entry != nullptr;
    }, u"the menu's goods entry"_s));
    terminal.tap(entry, u"the menu's 商品管理"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/goods/manage"_s)) << terminal.route().toStdString();
}

// The widget named `objectName` on the list row that shows `rowText`.
inline QWidget* widgetOnRow(const CashierTerminal& terminal, const QString& rowText, const QString& objectName) {
    return onRow<QWidget>(terminal, rowText, [&](QWidget* w) { return w->objectName() == objectName; });
}

// The button reading `text` on the list row that shows `rowText`.
inline KeloButton* buttonOnRow(const CashierTerminal& terminal, const QString& rowText, const QString& text) {
    return onRow<KeloButton>(terminal, rowText, [&](KeloButton* b) { return b->text() == text; });
}

// Waits for the widget that `find` gives, then taps it.
inline void tapWhenShown(CashierTerminal& terminal, const std::function<QWidget*()>& find, const QString& what) {
    QWidget* w = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (w = find()) != nullptr; }, what)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tap(w, what);
}

// The text of `field` (a text field, or a box around one) erased key by
// key, then `text` typed.
inline void typeOver(CashierTerminal& terminal, QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    auto* editor = qobject_cast<KeloTextField*>(field);
    if (!editor) editor = field->findChild<KeloTextField*>();
    ASSERT_NE(editor, nullptr) << "no text field in " << field->objectName().toStdString();
    for (qsizetype n = editor->text().size(); n > 0; --n) terminal.press(field, Qt::Key_Backspace);
    ASSERT_TRUE(editor->text().isEmpty()) << "left in the field: " << editor->text().toStdString();
    terminal.type(field, text);
}

// The store price field of the shown goods price dialog `dialog`, its
// store price switched on first when it is off; null when it does not show.
inline KeloTextField* storePriceField(CashierTerminal& terminal, QWidget* dialog) {
    using namespace Qt::StringLiterals;
    const auto field = [&]() -> KeloTextField* {
        // The field is there while the store price is off too, hidden.
        QWidget* input = dialog->findChild<QWidget*>(u"goodsPriceInput"_s);
        return input && input->isVisible() ? input->findChild<KeloTextField*>() : nullptr;
    };
    if (!field()) terminal.tap(dialog->findChild<KeloSwitch*>(), u"the store price switch"_s);
    KeloTextField* shown = nullptr;
    terminal.waitUntil([&] { return (shown = field()) != nullptr; }, u"the store price field"_s);
    return shown;
}

// Taps the goods library's tab `type` on the shown library (store or brand goods).
inline void openLibraryTab(CashierTerminal& terminal, StoreGoodsType type, const QString& what) {
    using namespace Qt::StringLiterals;
    StoreGoods* library = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] {
        library = terminal.findShown<StoreGoods>();
        return library && library->shownTabs().contains(type);
    }, what + u" in the library's bar"_s));
    terminal.tap(library->tabs()[library->shownTabs().indexOf(type)], what);
    ASSERT_TRUE(terminal.waitUntil([&] { return library->currentTab() == type && library->panel(); }, what + u" shown"_s));
}

// From the goods pages to the menu, reloaded by its Data Sync entry as the
// cashier does after changing goods (the menu does not wait for the store's
// push of the change).
inline void menuSynced(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"点单收银"_s);
    GoodsDataSyncWidget* sync = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (sync = terminal.findShown<GoodsDataSyncWidget>()) != nullptr; },
                                   u"the Sync entry"_s));
    terminal.tap(sync, u"Sync"_s);
    ASSERT_TRUE(terminal.waitText(u"数据同步成功"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.closeDialog(u"数据同步成功"_s, u"返回"_s);
}

// Taps the goods page's tab `tab`; its entries are drawn, not labels.
inline void openGoodsPageTab(CashierTerminal& terminal, GoodsType tab, const QString& what) {
    using namespace Qt::StringLiterals;
    GoodsManageContainer* page = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (page = terminal.findShown<GoodsManageContainer>()) != nullptr; },
                                   u"the goods page"_s));
    const qsizetype at = page->shownTabs().indexOf(tab);
    ASSERT_GE(at, 0) << what.toStdString() << " is not offered";
    terminal.tap(page->entries()[at], what);
}

// From the goods page: Store Goods, New Item, the kind `kind` (its text);
// `page` is the goods editor once it has loaded.
inline void openNewStoreGoods(CashierTerminal& terminal, const QString& kind, StoreGoodsEditor*& page) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal, GoodsType::store, u"Store Goods"_s));
    QWidget* newGoods = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] {
        auto* tab = terminal.findShown<StoreNormalGoodsLs>();
        return tab && (newGoods = tab->findChild<QWidget*>(u"newGoodsButton"_s)) && newGoods->isVisible();
    }, u"New Item"_s));
    terminal.tap(newGoods, u"New Item"_s);
    ASSERT_TRUE(terminal.waitText(kind)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tapText(kind);
    ASSERT_TRUE(terminal.waitRoute(u"/goods/store-goods-editor"_s));
    ASSERT_TRUE(terminal.waitUntil([&] {
        page = terminal.findShown<StoreGoodsEditor>();
        return page && page->form() && !page->form()->isLoading();
    }, u"the goods editor"_s));
}

// Types the goods's name and picks its category in the editor's picker;
// done once the field shows the category.
inline void typeNameAndCategory(CashierTerminal& terminal, StoreGoodsEditor* page, const QString& name, qint64 categoryId,
                                const QString& categoryName) {
    using namespace Qt::StringLiterals;
    auto* basic = page->form()->findChild<StoreGoodsBasicEditor*>();
    ASSERT_NE(basic, nullptr);
    terminal.type(basic->nameInput(), name);
    terminal.tap(basic->categoryField(), u"the category field"_s);
    store_goods::GoodsCateSelector* picker = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] {
        picker = terminal.findShown<store_goods::GoodsCateSelector>();
        return picker && picker->isLoaded() && picker->boxOf(categoryId);
    }, u"the category picker"_s));
    terminal.tap(picker->boxOf(categoryId), categoryName);
    terminal.tap(picker->findChild<QWidget*>(u"goodsDialogConfirm"_s), u"the picker's Confirm"_s);
    ASSERT_TRUE(terminal.waitUntil([&] {
        auto* field = qobject_cast<KeloFormSelectLayout*>(basic->categoryField());
        return field && field->shownText() == categoryName;
    }, u"the chosen category shown"_s));
}

// On the goods page's sales tab, the stock dialog of the goods `name` (one
// spec) opened from its row: `stock` typed over the remaining stock, limited
// to the base `base` and refilled the next day; not confirmed. `dialog` is
// the open dialog.
inline void fillSaleStock(CashierTerminal& terminal, const QString& name, const QString& stock, const QString& base,
                          DialogGoodsStockEditor*& dialog) {
    using namespace Qt::StringLiterals;
    const auto shown = [&terminal] { return terminal.shownTexts().join(u" | ").toStdString(); };
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal, [&] { return widgetOnRow(terminal, name, u"goodsStockCell"_s); },
                                         u"the stock cell of "_s + name));
    ASSERT_TRUE(terminal.waitUntil([&] {
        dialog = terminal.findShown<DialogGoodsStockEditor>();
        return dialog && !dialog->stockInputs().isEmpty();
    }, u"the stock dialog"_s)) << shown();
    EXPECT_FALSE(dialog->showsChooser()) << "the store keeps one stock for all channels";
    if (dialog->records()[0].stockType == 0) terminal.tap(dialog->limitSwitches()[0], u"No limit off"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return dialog->baseInputs()[0]->isVisible(); }, u"the base stock line"_s));
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal, dialog->findChildren<QWidget*>(u"goodsStockInput"_s).value(0), stock));
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal, dialog->baseInputs()[0], base));
    if (dialog->records()[0].isFullOfNextDay != 1) {
        KeloSwitch* refill = nullptr;
        for (KeloSwitch* s : dialog->findChildren<KeloSwitch*>())
            if (s != dialog->limitSwitches()[0] && s->isVisible()) refill = s;
        ASSERT_NE(refill, nullptr);
        terminal.tap(refill, u"Auto Refill"_s);
    }
    terminal.screenshot(u"goods_stock_dialog_"_s + stock.left(12));
}

// The same, confirmed: the dialog closes.
inline void setSaleStock(CashierTerminal& terminal, const QString& name, const QString& stock, const QString& base) {
    using namespace Qt::StringLiterals;
    DialogGoodsStockEditor* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(fillSaleStock(terminal, name, stock, base, dialog));
    QPointer<DialogGoodsStockEditor> open(dialog);
    terminal.tapText(u"确定"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return !open || !open->isVisible(); }, u"the stock dialog closed"_s));
}

}  // namespace kelo::scenario
