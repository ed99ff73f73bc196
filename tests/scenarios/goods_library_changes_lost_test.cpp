// The goods library's edits and deletes with their answers lost after the
// store took them: a store goods deleted, a category renamed and a new one
// deleted, a spec value and an option value renamed and deleted, an add-on
// deleted, an add-on category renamed and deleted, a product group renamed
// and disabled and another deleted, a brand spec, option and add-on category
// stuck to the top.
// Each is told that the change could not be confirmed, the list is read again
// and shows what the store holds, and nothing goes a second time.
#include "scenario_test.h"
#include "store_faults.h"
#include "support/desk_number_steps.h"
#include "support/goods_steps.h"
#include "support/lost_answers.h"

#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"
#include "pages/goods/store_goods/widgets/store_goods_category.h"
#include "pages/goods/store_goods/widgets/store_goods_ingredient.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_item.h"

#include <QPointer>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLibraryChangeUnknown = u"未能确认修改是否已保存，列表已显示门店现有的数据"_s;

class GoodsLibraryChangesLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The library's record of `list` named `name` (null when none), at the top level or one down.
    Json held(const QString& list, const QString& name) {
        for (const Json& top : store().demo().area(u"goodsLibrary")[list].toArray()) {
            if (top[u"name"].toString() == name) return top;
            for (const Json& child : top[u"children"].toArray())
                if (child[u"name"].toString() == name) return child;
        }
        return Json();
    }
    void tapOnRow(const QString& row, const QString& button) {
        ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), row, button); },
                                             button + u" on the row of "_s + row));
    }
    void answerYes(const QString& question) {
        ASSERT_TRUE(terminal().waitText(question)) << shown().toStdString();
        terminal().tapText(u"确定"_s);
    }
};

KELO_LOSES_ANSWERS(GoodsLibraryChangesLost, every_lost_edit_or_delete_is_told_and_shows_what_the_store_holds,
                   {"POST", u"api/goods/v1/store/goods/delete-private-goods"},
                   {"POST", u"api/goods/v1/category/update"}, {"POST", u"api/goods/v1/category/delete"},
                   {"POST", u"api/goods/v1/spec/update"},
                   {"POST", u"api/goods/v1/spec/delete"}, {"POST", u"api/goods/v1/attribute/update"},
                   {"POST", u"api/goods/v1/attribute/delete"}, {"POST", u"api/goods/v1/ingredient/delete"},
                   {"POST", u"api/goods/v1/ingredient-category/update"},
                   {"POST", u"api/goods/v1/ingredient-category/delete"},
                   {"POST", u"api/goods/v1/combination/update"},
                   {"POST", u"api/goods/v1/combination/change-status"},
                   {"POST", u"api/goods/v1/combination/delete"}, {"POST", u"api/goods/v1/spec/set-stick"},
                   {"POST", u"api/goods/v1/attribute/set-stick"},
                   {"POST", u"api/goods/v1/ingredient-category/set-stick"});
TEST_F(GoodsLibraryChangesLost, every_lost_edit_or_delete_is_told_and_shows_what_the_store_holds) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::store, u"Store Goods"_s));
    auto& t = terminal();

    // Each change: the tab it is on (opened when set), the taps that send it,
    // what the store holds once it took it, and what the list read again shows.
    struct Change {
        const char* what;
        QString path;
        std::function<void()> open;
        std::function<void()> send;
        std::function<bool()> held;
        QString shownAfter, goneAfter;
    };
    const Change changes[] = {
        {"a store goods deleted", u"api/goods/v1/store/goods/delete-private-goods"_s,
         [&] { ASSERT_TRUE(t.waitText(u"门店桂花拿铁"_s)) << shown().toStdString(); },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"门店桂花拿铁"_s, u"删除"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"商品删除"_s));
         },
         // The store's list read again has it no more.
         [&] { return t.findText(u"门店桂花拿铁"_s) == nullptr; }, QString(), u"门店桂花拿铁"_s},
        {"a category renamed", u"api/goods/v1/category/update"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::category, u"the category tab"_s));
             ASSERT_TRUE(t.waitText(u"门店冷饮"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"门店冷饮"_s, u"编辑"_s));
             StoreGoodsCategoryEditor* editor = nullptr;
             ASSERT_TRUE(t.waitUntil([&] {
                 editor = t.findShown<StoreGoodsCategoryEditor>();
                 return editor && editor->nameInput()->text() == u"门店冷饮";
             }, u"the category editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, editor->nameInput(), u"门店冰饮"_s));
             t.tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
         },
         [&] { return held(u"categories"_s, u"门店冰饮"_s)[u"id"].toInt() == 112; }, u"门店冰饮"_s, u"门店冷饮"_s},
        {"a new category deleted", u"api/goods/v1/category/delete"_s,
         [&] {
             t.tapText(u"新建分类"_s);
             StoreGoodsCategoryEditor* editor = nullptr;
             ASSERT_TRUE(t.waitUntil([&] { return (editor = t.findShown<StoreGoodsCategoryEditor>()) != nullptr; },
                                     u"the new category's editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, editor->nameInput(), u"门店甜点"_s));
             QPointer<StoreGoodsCategoryEditor> open(editor);
             t.tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
             ASSERT_TRUE(t.waitUntil([&] { return (!open || !open->isVisible()) && held(u"categories"_s, u"门店甜点"_s).isObject(); },
                                     u"the new category made"_s));
             ASSERT_TRUE(t.waitText(u"门店甜点"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"门店甜点"_s, u"删除"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定删除分类\"门店甜点\"吗？"_s));
         },
         [&] { return held(u"categories"_s, u"门店甜点"_s).isNull(); }, QString(), u"门店甜点"_s},
        {"a spec value renamed", u"api/goods/v1/spec/update"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::specification, u"the spec tab"_s));
             ASSERT_TRUE(t.waitText(u"门店分量"_s)) << shown().toStdString();
             t.tapText(u"门店分量"_s);
             ASSERT_TRUE(t.waitText(u"小份"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"小份"_s, u"编辑"_s));
             KeloFormValueEditor* editor = nullptr;
             ASSERT_TRUE(t.waitUntil([&] { return (editor = t.findShown<KeloFormValueEditor>()) != nullptr; },
                                     u"the value editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, editor->input(), u"小份装"_s));
             t.tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
         },
         [&] { return held(u"specs"_s, u"小份装"_s).isObject(); }, u"小份装"_s, QString()},
        {"a spec value deleted", u"api/goods/v1/spec/delete"_s, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"小份装"_s, u"删除"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定删除规格值\"小份装\"吗？"_s));
         },
         [&] { return held(u"specs"_s, u"小份装"_s).isNull(); }, QString(), u"小份装"_s},
        {"an option value renamed", u"api/goods/v1/attribute/update"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::attribute, u"the options tab"_s));
             ASSERT_TRUE(t.waitText(u"打包"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"打包"_s, u"编辑"_s));
             KeloFormValueEditor* editor = nullptr;
             ASSERT_TRUE(t.waitUntil([&] { return (editor = t.findShown<KeloFormValueEditor>()) != nullptr; },
                                     u"the value editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, editor->input(), u"打包带走"_s));
             t.tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
         },
         [&] { return held(u"attributes"_s, u"打包带走"_s).isObject(); }, u"打包带走"_s, QString()},
        {"an option value deleted", u"api/goods/v1/attribute/delete"_s, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"打包带走"_s, u"删除"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定删除做法值\"打包带走\"吗？"_s));
         },
         [&] { return held(u"attributes"_s, u"打包带走"_s).isNull(); }, QString(), u"打包带走"_s},
        {"an add-on deleted", u"api/goods/v1/ingredient/delete"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::ingredient, u"the add-on tab"_s));
             ASSERT_TRUE(t.waitText(u"门店红豆"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"门店红豆"_s, u"删除"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"商品删除"_s));
         },
         [&] { return held(u"ingredients"_s, u"门店红豆"_s).isNull(); }, QString(), u"门店红豆"_s},
        {"an add-on category renamed", u"api/goods/v1/ingredient-category/update"_s, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return widgetOnRow(t, u"门店小料"_s, u"categoryEdit"_s); },
                                                  u"the category's edit"_s));
             KeloFormValueEditor* editor = nullptr;
             ASSERT_TRUE(t.waitUntil([&] { return (editor = t.findShown<KeloFormValueEditor>()) != nullptr; },
                                     u"the category editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, editor->input(), u"门店配料"_s));
             t.tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
         },
         [&] { return held(u"ingredientCategories"_s, u"门店配料"_s).isObject(); }, u"门店配料"_s, QString()},
        {"an add-on category deleted", u"api/goods/v1/ingredient-category/delete"_s, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return widgetOnRow(t, u"门店配料"_s, u"categoryDelete"_s); },
                                                  u"the category's delete"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定删除加料分类\"门店配料\"吗？"_s));
         },
         [&] { return held(u"ingredientCategories"_s, u"门店配料"_s).isNull(); }, QString(), u"门店配料"_s},
        {"a product group renamed", u"api/goods/v1/combination/update"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(t, GoodsType::brand, u"Brand Goods"_s));
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::combination, u"the product group tab"_s));
             ASSERT_TRUE(t.waitText(u"饮品任选"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"饮品任选"_s, u"编辑"_s));
             DialogGoodsCombinationEditor* editor = nullptr;
             ASSERT_TRUE(t.waitUntil([&] {
                 editor = t.findShown<DialogGoodsCombinationEditor>();
                 return editor && !editor->isLoading() && shownNamed(u"combinationName"_s);
             }, u"the group's editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, shownNamed(u"combinationName"_s), u"饮品任选二"_s));
             t.tap(editor->findChild<KeloDialogFooter*>()->confirmButton(), u"the group's Confirm"_s);
         },
         [&] {
             return held(u"combinations"_s, u"饮品任选二"_s).isObject() &&
                    t.findShown<DialogGoodsCombinationEditor>() == nullptr;
         },
         u"饮品任选二"_s, QString()},
        {"a product group disabled", u"api/goods/v1/combination/change-status"_s, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"饮品任选二"_s, u"禁用"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定禁用商品组吗？"_s));
         },
         [&] {
             return held(u"combinations"_s, u"饮品任选二"_s)[u"status"].toInt() == 0 &&
                    buttonOnRow(t, u"饮品任选二"_s, u"启用"_s) != nullptr;
         },
         QString(), QString()},
        {"a product group deleted", u"api/goods/v1/combination/delete"_s, nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"停用小食组"_s, u"删除"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定删除当前商品组吗？"_s));
         },
         [&] { return held(u"combinations"_s, u"停用小食组"_s).isNull(); }, QString(), u"停用小食组"_s},
        {"a brand spec stuck to the top", u"api/goods/v1/spec/set-stick"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::specification, u"the brand's spec tab"_s));
             ASSERT_TRUE(t.waitText(u"温度"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(
                 tapWhenShown(t, [&] { return widgetOnRow(t, u"温度"_s, u"groupPin"_s); }, u"the spec's pin"_s));
         },
         [&] { return store().demo().area(u"goodsLibrary")[u"specs"].at(0)[u"name"].toString() == u"温度"; },
         QString(), QString()},
        {"a brand option stuck to the top", u"api/goods/v1/attribute/set-stick"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::attribute, u"the brand's options tab"_s));
             ASSERT_TRUE(t.waitText(u"包装"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(
                 tapWhenShown(t, [&] { return widgetOnRow(t, u"包装"_s, u"groupPin"_s); }, u"the option's pin"_s));
         },
         [&] { return store().demo().area(u"goodsLibrary")[u"attributes"].at(0)[u"name"].toString() == u"包装"; },
         QString(), QString()},
        {"a brand add-on category stuck to the top", u"api/goods/v1/ingredient-category/set-stick"_s,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::ingredient, u"the brand's add-on tab"_s));
             ASSERT_TRUE(t.waitText(u"季节小料"_s)) << shown().toStdString();
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return widgetOnRow(t, u"季节小料"_s, u"categoryPin"_s); },
                                                  u"the add-on category's pin"_s));
         },
         // The store holds it first, and the list read again shows it there:
         // the first category carries no pin.
         [&] {
             return store().demo().area(u"goodsLibrary")[u"ingredientCategories"].at(0)[u"name"].toString() ==
                        u"季节小料" &&
                    t.findText(u"季节小料"_s) && widgetOnRow(t, u"季节小料"_s, u"categoryPin"_s) == nullptr;
         },
         QString(), QString()},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        if (c.open) {
            ASSERT_NO_FATAL_FAILURE(c.open());
        }
        t.expectNotLoading(u"before the change"_s);
        ASSERT_FALSE(c.held()) << "shown before the change";
        injectFault(store(), "POST", c.path, StoreFault::dropped, {.storeActs = true});
        const qsizetype before = store().sent(c.path).size();
        ASSERT_NO_FATAL_FAILURE(c.send());
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(c.path).size() == before + 1; }, u"the change sent"_s));
        EXPECT_TRUE(t.waitUntil([&] { return t.toast().contains(kLibraryChangeUnknown); }, u"told unknown"_s))
            << t.toast().toStdString();
        EXPECT_TRUE(t.waitUntil(c.held, u"the store's change shown"_s)) << shown().toStdString();
        if (!c.shownAfter.isEmpty()) {
            EXPECT_TRUE(t.waitText(c.shownAfter)) << shown().toStdString();
        }
        if (!c.goneAfter.isEmpty()) {
            EXPECT_TRUE(t.waitUntil([&] { return t.findText(c.goneAfter) == nullptr; }, c.goneAfter + u" gone"_s))
                << shown().toStdString();
        }
        t.expectNotLoading(u"after the lost change"_s);
        EXPECT_EQ(store().sent(c.path).size(), before + 1) << "sent again without the cashier";
    }
    t.expectSettled(u"after the lost changes"_s);
}

// An order saved with its answer lost after the store took it (the brand's
// goods in a sub-category, its add-ons, its categories): sort mode stays with the
// order and says it could not be confirmed; the second Save sets the same
// order and leaves sort mode.
KELO_LOSES_ANSWERS(GoodsLibraryChangesLost, a_lost_order_stays_to_be_saved_again_and_sets_the_same,
                   {"POST", u"api/goods/v1/category/updateGoodsIdsSort"},
                   {"POST", u"api/goods/v1/ingredient/set-display-order"},
                   {"POST", u"api/goods/v1/category/batchSetDisplayOrder"});
TEST_F(GoodsLibraryChangesLost, a_lost_order_stays_to_be_saved_again_and_sets_the_same) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    auto& t = terminal();
    struct Order {
        const char* what;
        QString path;
        std::function<void()> open;
        std::function<KeloTable*()> table;
        QString sort = u"商品排序"_s;
    };
    const Order orders[] = {
        {"the brand's goods", u"api/goods/v1/category/updateGoodsIdsSort"_s,
         [&] { ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(t, GoodsType::brand, u"Brand Goods"_s)); },
         [&]() -> KeloTable* {
             auto* tab = t.findShown<StoreNormalGoodsLs>();
             return tab ? tab->table() : nullptr;
         }},
        {"the brand's add-ons", u"api/goods/v1/ingredient/set-display-order"_s,
         [&] { ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::ingredient, u"the add-on tab"_s)); },
         [&]() -> KeloTable* {
             auto* tab = t.findShown<StoreGoodsIngredient>();
             return tab ? tab->table() : nullptr;
         }},
        {"the brand's categories", u"api/goods/v1/category/batchSetDisplayOrder"_s,
         [&] { ASSERT_NO_FATAL_FAILURE(openLibraryTab(t, StoreGoodsType::category, u"the category tab"_s)); },
         [&]() -> KeloTable* {
             auto* tab = t.findShown<StoreGoodsCategory>();
             return tab ? tab->table() : nullptr;
         },
         u"分类排序"_s},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.what);
        ASSERT_NO_FATAL_FAILURE(o.open());
        ASSERT_TRUE(t.waitText(o.sort)) << shown().toStdString();
        t.expectNotLoading(u"before sorting"_s);
        t.tapText(o.sort);
        KeloTable* table = nullptr;
        ASSERT_TRUE(t.waitUntil([&] {
            table = o.table();
            return table && table->rowCount() >= 2 && table->rowWidget(1) &&
                   table->rowWidget(1)->findChild<QWidget*>(u"sortTop"_s);
        }, u"the rows to sort"_s));
        t.tap(table->rowWidget(1)->findChild<QWidget*>(u"sortTop"_s), u"the second row's stick to top"_s);
        injectFault(store(), "POST", o.path, StoreFault::dropped, {.storeActs = true});
        t.tapText(u"保存"_s);
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(o.path).size() == 1; }, u"the order sent"_s));
        ASSERT_TRUE(t.waitUntil([&] { return t.toast().contains(u"未能确认排序是否已保存，可再次保存"_s); },
                                u"told unknown"_s))
            << t.toast().toStdString();
        EXPECT_NE(t.findText(u"保存"_s), nullptr) << "sort mode ended on a lost answer";
        t.tapText(u"保存"_s);
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(o.path).size() == 2; }, u"the order sent again"_s));
        ASSERT_TRUE(t.waitUntil([&] { return t.findText(u"保存"_s) == nullptr; }, u"sort mode ended"_s))
            << shown().toStdString();
        EXPECT_EQ(*store().sent(o.path)[1].bodyJson(), *store().sent(o.path)[0].bodyJson())
            << "the second Save sets the same order";
    }
    // The brand's order puts the second goods first.
    EXPECT_EQ((*store().sent(orders[0].path)[0].bodyJson())[u"goodsIds"].at(0).toInt(), 5002);
    t.expectSettled(u"after the orders saved"_s);
}

// An add-on's edit whose answer is lost after the store took it keeps its
// dialog and says it could not be confirmed; the second Confirm sets the same
// add-on again and closes, and the add-on's sync to the store, lost too, says
// nothing failed. The library holds the add-on once, renamed.
KELO_LOSES_ANSWERS(GoodsLibraryChangesLost, a_lost_add_on_edit_keeps_its_dialog_and_a_second_confirm_sets_the_same,
                   {"POST", u"api/goods/v1/ingredient/update"},
                   {"POST", u"api/goods/v1/store/ingredient/store-assistant-ingredient-sync"});
TEST_F(GoodsLibraryChangesLost, a_lost_add_on_edit_keeps_its_dialog_and_a_second_confirm_sets_the_same) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::store, u"Store Goods"_s));
    ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::ingredient, u"the add-on tab"_s));
    auto& t = terminal();
    const QString update = u"api/goods/v1/ingredient/update"_s;
    const QString sync = u"api/goods/v1/store/ingredient/store-assistant-ingredient-sync"_s;
    ASSERT_TRUE(t.waitText(u"门店红豆"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"门店红豆"_s, u"编辑"_s));
    GoodsIngredientCreator* editor = nullptr;
    ASSERT_TRUE(t.waitUntil([&] {
        editor = t.findShown<GoodsIngredientCreator>();
        return editor && !editor->isLoading() && shownNamed(u"ingredientCreatorName"_s);
    }, u"the add-on's editor"_s));
    QPointer<GoodsIngredientCreator> open(editor);
    ASSERT_NO_FATAL_FAILURE(typeOver(t, shownNamed(u"ingredientCreatorName"_s), u"门店红豆沙"_s));
    // Confirm, then yes to the question whether to edit the add-on.
    const auto confirm = [&] {
        t.tapText(u"确定"_s);
        ASSERT_TRUE(t.waitText(u"您确认编辑当前加料商品吗？"_s)) << shown().toStdString();
        t.tapText(u"确定"_s);
    };

    injectFault(store(), "POST", update, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(update).size() == 1; }, u"the edit sent"_s));
    ASSERT_TRUE(t.waitUntil([&] { return t.toast().contains(u"未能确认是否已保存，可再次保存"_s); }, u"told unknown"_s))
        << t.toast().toStdString();
    EXPECT_TRUE(held(u"ingredients"_s, u"门店红豆沙"_s).isObject()) << "the store did not take the edit";
    ASSERT_TRUE(open && open->isVisible()) << "the editor closed on a lost answer";
    EXPECT_TRUE(store().sent(sync).isEmpty()) << "synced before the edit was known taken";

    injectFault(store(), "POST", sync, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(t.waitUntil([&] { return !open || !open->isVisible(); }, u"the editor closed"_s));
    EXPECT_EQ(store().sent(update).size(), 2);
    EXPECT_EQ(*store().sent(update)[1].bodyJson(), *store().sent(update)[0].bodyJson()) << "the same add-on set again";
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(sync).size() == 1; }, u"the add-on synced"_s));
    ASSERT_TRUE(t.waitText(u"门店红豆沙"_s)) << shown().toStdString();
    int named = 0;
    for (const Json& i : store().demo().area(u"goodsLibrary")[u"ingredients"].toArray())
        named += i[u"name"].toString() == u"门店红豆沙";
    EXPECT_EQ(named, 1);
    t.expectSettled(u"after the add-on's edit"_s);
}

// A store goods' edit whose answer is lost after the store took it keeps the
// editor and says it could not be confirmed; the second Save sets the same
// goods again, and its sync to the store, lost too, still closes the editor.
KELO_LOSES_ANSWERS(GoodsLibraryChangesLost, a_lost_goods_edit_keeps_its_editor_and_a_second_save_sets_the_same,
                   {"POST", u"api/goods/v1/goods/update"},
                   {"POST", u"api/goods/v1/store/goods/store-assistant-goods-sync"});
TEST_F(GoodsLibraryChangesLost, a_lost_goods_edit_keeps_its_editor_and_a_second_save_sets_the_same) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::store, u"Store Goods"_s));
    auto& t = terminal();
    const QString update = u"api/goods/v1/goods/update"_s;
    const QString sync = u"api/goods/v1/store/goods/store-assistant-goods-sync"_s;
    ASSERT_TRUE(t.waitText(u"门店桂花拿铁"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"门店桂花拿铁"_s, u"编辑"_s));
    ASSERT_TRUE(t.waitRoute(u"/goods/store-goods-editor"_s));
    StoreGoodsEditor* page = nullptr;
    ASSERT_TRUE(t.waitUntil([&] {
        page = t.findShown<StoreGoodsEditor>();
        return page && page->form() && !page->form()->isLoading();
    }, u"the goods editor"_s));
    const auto save = [&] {
        t.tap(page->saveButton(), u"Save"_s);
        GoodsSyncDialog* dialog = nullptr;
        ASSERT_TRUE(t.waitUntil([&] { return (dialog = t.findShown<GoodsSyncDialog>()) != nullptr; }, u"the sync question"_s))
            << shown().toStdString();
        t.tap(dialog->findChild<QWidget*>(u"goodsDialogConfirm"_s), u"the sync question's Confirm"_s);
    };

    injectFault(store(), "POST", update, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(update).size() == 1; }, u"the edit sent"_s));
    ASSERT_TRUE(t.waitUntil([&] { return t.toast().contains(u"未能确认是否已保存，可再次保存"_s); }, u"told unknown"_s))
        << t.toast().toStdString();
    EXPECT_EQ(t.route(), u"/goods/store-goods-editor"_s) << "the editor closed on a lost answer";
    EXPECT_TRUE(store().sent(sync).isEmpty()) << "synced before the edit was known taken";
    t.expectNotLoading(u"after the lost edit"_s);

    injectFault(store(), "POST", sync, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(t.waitRoute(u"/goods/manage"_s)) << t.route().toStdString();
    ASSERT_EQ(store().sent(update).size(), 2);
    EXPECT_EQ(*store().sent(update)[1].bodyJson(), *store().sent(update)[0].bodyJson()) << "the same goods set again";
    EXPECT_EQ(store().sent(sync).size(), 1);
    t.expectSettled(u"after the goods' edit"_s);
}

}  // namespace
}  // namespace kelo::scenario
