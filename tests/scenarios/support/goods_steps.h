#pragma once
// The goods pages' steps that several scenarios take: a tab of the goods
// page's tab column, a new store goods opened in the goods editor from
// Store Goods' New Item, its name and category typed in, and the widget of
// an object name on a list's row.
#include "cashier_terminal.h"
#include "desk_number_steps.h"  // shownNamed

#include "pages/goods/manage/goods_manage_page.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_form_select.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

// The widget named `objectName` on the list row that shows `rowText`: a
// list holds one on every row, and the cashier taps the one meant.
inline QWidget* widgetOnRow(const CashierTerminal& terminal, const QString& rowText, const QString& objectName) {
    QWidget* cell = terminal.findText(rowText);
    if (!cell) return nullptr;
    const int y = cell->mapToGlobal(cell->rect().center()).y();
    for (QWidget* top : CashierTerminal::windows())
        for (QWidget* w : top->findChildren<QWidget*>(objectName)) {
            if (!CashierTerminal::shownAndReachable(w)) continue;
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

// Taps the goods page's tab `tab`; its entries are drawn, not labels.
inline void openGoodsPageTab(CashierTerminal& terminal, GoodsPageTab tab, const QString& what) {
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
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal, GoodsPageTab::store, u"Store Goods"_s));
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

}  // namespace kelo::scenario
