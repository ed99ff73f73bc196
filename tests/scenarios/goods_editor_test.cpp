// The goods editor through the real start-up against the demo store: from
// the goods page's Store Goods tab, New Item → multi-spec goods → name and
// category, two values of a spec group picked, their prices typed → Create
// → confirmed; the page
// closes, the library lists the new item and goods/create carried the
// record. The item is then opened with Edit and saved with "Sync goods
// stock" ticked: goods/update, then the store sync with isRetainStock false.
// Last, at the checkstand, a custom item is saved through the same editor
// state as a temporary goods (nothing of the edited item in it) and sold.
#include "scenario_test.h"

#include "support/goods_steps.h"
#include "support/sale_steps.h"

#include "pages/goods/manage/goods_manage_page.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_table.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class GoodsEditor : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    static Json bodyOf(const fixture::RecordedRequest& r) {
        auto parsed = Json::parse(r.body);
        return parsed ? *parsed : Json();
    }
    StoreGoodsEditor* editorPage() {
        StoreGoodsEditor* page = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] {
            page = terminal().findShown<StoreGoodsEditor>();
            return page && page->form() && !page->form()->isLoading();
        }, u"the goods editor"_s));
        return page;
    }
};

TEST_F(GoodsEditor, a_store_item_is_created_from_new_item_and_edited_with_its_stock_synced) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    // The custom item entry under the goods, as the store settings page saves it.
    GlobalNotifier* global = terminal().scope()->read(globalNotifierRiver);
    global->cashSettings.quickBuyTypeList = {5};
    global->cashSettingsInfoSet();
    terminal().signIn();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    StoreGoodsEditor* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openNewStoreGoods(terminal(), u"多规格商品"_s, page));
    EXPECT_EQ(page->title(), u"新建门店商品"_s);
    terminal().screenshot(u"goods_editor_new"_s);

    ASSERT_NO_FATAL_FAILURE(typeNameAndCategory(terminal(), page, u"Store Fries"_s, 102, u"门店小食"_s));
    // Two values of the store's spec group, each with its price.
    auto* specs = page->form()->findChild<StoreGoodsSpecEditor*>();
    ASSERT_NE(specs, nullptr);
    ASSERT_NE(specs->addButton(), nullptr);
    terminal().tap(specs->addButton(), u"Add Spec"_s);
    GoodsSpecSelector* specPicker = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        specPicker = terminal().findShown<GoodsSpecSelector>();
        return specPicker && specPicker->isLoaded();
    }, u"the spec picker"_s));
    // A tap on the group chooses all its values, 小份 and 大份.
    terminal().tapText(u"门店分量"_s);
    ASSERT_TRUE(terminal().waitText(u"已选：2"_s)) << terminal().shownTexts().join(u" | ").toStdString();
    terminal().screenshot(u"goods_editor_specs_picked"_s);
    terminal().tap(specPicker->findChild<QWidget*>(u"goodsDialogConfirm"_s), u"the spec picker's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return specs->cell(122, u"price"_s) && specs->cell(123, u"price"_s); }, u"the two spec rows"_s));
    terminal().type(specs->cell(122, u"price"_s)->findChild<KeloFormInput*>(), u"12.5"_s);
    terminal().type(specs->cell(123, u"price"_s)->findChild<KeloFormInput*>(), u"15"_s);
    terminal().tap(page->saveButton(), u"Create"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定创建当前门店商品吗？"_s)) << shown().toStdString();
    terminal().screenshot(u"goods_editor_create_confirm"_s);
    KeloAlertCustom* alert = terminal().findShown<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    terminal().tap(alert->footer()->confirmButton(), u"the alert's Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s)) << "the page closes after the save";
    const auto created = store().sent(u"api/goods/v1/goods/create"_s);
    ASSERT_EQ(created.size(), 1);
    const Json body = bodyOf(created[0]);
    EXPECT_EQ(body[u"data"][u"name"], Json(u"Store Fries"_s));
    EXPECT_EQ(body[u"data"][u"categoryList"], Json::array({102}));
    EXPECT_EQ(body[u"data"][u"hasSpec"].toInt(), 1);
    ASSERT_EQ(body[u"data"][u"spec"].size(), 2);
    EXPECT_EQ(body[u"data"][u"spec"].at(0)[u"optionId"].toInt(), 122);
    EXPECT_EQ(body[u"data"][u"spec"].at(0)[u"price"].toReal(), 12.5);
    EXPECT_EQ(body[u"data"][u"spec"].at(1)[u"optionId"].toInt(), 123);
    EXPECT_EQ(body[u"data"][u"spec"].at(1)[u"price"].toReal(), 15);
    ASSERT_EQ(body[u"data"][u"specStruct"].size(), 1);
    EXPECT_EQ(body[u"data"][u"specStruct"].at(0)[u"id"].toInt(), 121);
    ASSERT_EQ(body[u"data"][u"specStruct"].at(0)[u"values"].size(), 2) << "no placeholder value";
    EXPECT_EQ(body[u"data"][u"storeId"], Json(2001));
    EXPECT_EQ(body[u"isSync"].toInt(), 1);
    EXPECT_EQ(body[u"isStoreAddBrand"], Json(false));
    EXPECT_EQ(body[u"syncChannel"], Json::object({{"selffetch", 1}, {"takeout", 1}, {"eatIn", 1}, {"booking", 0}}));
    // The list reloads; the new item is listed under its category.
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(u"api/goods/v1/store/goods/get-store-private-goods-list"_s).size() >= 2; },
                                     u"the list reloaded"_s));
    terminal().tapText(u"门店小食"_s);
    ASSERT_TRUE(terminal().waitText(u"Store Fries"_s)) << "the new item in the list: " << shown().toStdString();
    terminal().screenshot(u"goods_editor_created_listed"_s);

    // Edit it and push it to the store with its stock.
    QWidget* edit = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* tab = terminal().findShown<StoreNormalGoodsLs>();
        if (!tab || !tab->table()) return false;
        for (int row = 0; row < tab->table()->rowCount(); ++row) {
            QWidget* w = tab->table()->rowWidget(row);
            if (!w) continue;
            bool mine = false;
            for (QLabel* l : w->findChildren<QLabel*>()) mine = mine || l->text() == u"Store Fries";
            if (!mine) continue;
            for (KeloButton* b : w->findChildren<KeloButton*>())
                if (b->text() == u"编辑") edit = b;
        }
        return edit != nullptr;
    }, u"the new row's Edit"_s));
    terminal().tap(edit, u"Edit"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/goods/store-goods-editor"_s));
    page = editorPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), u"编辑门店商品"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* field = qobject_cast<KeloFormSelectLayout*>(page->form()->findChild<StoreGoodsBasicEditor*>()->categoryField());
        return field && field->shownText() == u"门店小食";
    }, u"the loaded item's category"_s));
    terminal().tap(page->saveButton(), u"Save"_s);
    ASSERT_TRUE(terminal().waitText(u"同步更新商品库存"_s)) << shown().toStdString();
    auto* sync = terminal().findShown<GoodsSyncDialog>();
    ASSERT_NE(sync, nullptr);
    terminal().tap(sync->syncStockBox(), u"Sync goods stock"_s);
    terminal().screenshot(u"goods_editor_sync"_s);
    terminal().tap(sync->findChild<QWidget*>(u"goodsDialogConfirm"_s), u"the sync dialog's Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s));
    const auto updated = store().sent(u"api/goods/v1/goods/update"_s);
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(bodyOf(updated[0])[u"data"][u"name"], Json(u"Store Fries"_s));
    const auto synced = store().sent(u"api/goods/v1/store/goods/store-assistant-goods-sync"_s);
    ASSERT_EQ(synced.size(), 1);
    const qint64 id = bodyOf(updated[0])[u"data"][u"id"].toInt();
    EXPECT_EQ(bodyOf(synced[0]),
              Json::object({{"goodsId", id}, {"isRetainPrice", false}, {"isRetainStock", false}, {"storeId", 2001}}));
    terminal().expectSettled(u"after the edit"_s);

    // A custom item at the checkstand, saved through the same editor state.
    // The title bar's page replaces the goods page; its route carries no name.
    terminal().tapText(u"点单收银"_s);
    ASSERT_NO_FATAL_FAILURE(addCustomItem(terminal(), u"Off-menu Tea"_s, u"6.5"_s));
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"Off-menu Tea |  | x 1"_s); }, kPatience))
        << terminal().bagLines().join(u'\n').toStdString();
    const auto saves = store().sent(u"api/goods/v1/goods/create"_s);
    ASSERT_EQ(saves.size(), 2);
    const Json temp = bodyOf(saves[1]);
    EXPECT_EQ(temp[u"isStoreAddBrand"], Json(false));
    EXPECT_EQ(temp[u"isSync"].toInt(), 1);
    EXPECT_EQ(temp[u"syncChannel"], Json::object({{"selffetch", 1}, {"takeout", 0}, {"eatIn", 1}, {"booking", 0}}));
    const Json& goods = temp[u"data"];
    EXPECT_EQ(goods[u"name"], Json(u"Off-menu Tea"_s));
    EXPECT_EQ(goods[u"isTempGoods"], Json(true));
    EXPECT_EQ(goods[u"storeId"], Json(2001));
    EXPECT_EQ(goods[u"unit"], Json(u"份"_s));
    EXPECT_EQ(goods[u"type"].toInt(), 0);
    EXPECT_EQ(goods[u"hasSpec"].toInt(), 0);
    ASSERT_EQ(goods[u"spec"].size(), 1);
    EXPECT_EQ(goods[u"spec"].at(0)[u"price"].toReal(), 6.5);
    // Nothing of the item edited before: neither its id nor its category.
    EXPECT_TRUE(goods[u"id"].isNull()) << goods[u"id"].toInt();
    EXPECT_EQ(goods[u"categoryList"], Json::array());
    ASSERT_TRUE(terminal().waitText(u"Off-menu Tea"_s)) << "the bag shows the custom item: " << shown().toStdString();
    terminal().screenshot(u"goods_editor_custom_item_in_bag"_s);
    terminal().expectSettled(u"after the custom item"_s);
}

}  // namespace
}  // namespace kelo::scenario
