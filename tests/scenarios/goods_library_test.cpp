// The goods library through the real start-up against the demo store: the
// goods page's Brand Goods tab sorts a category (a row to the top, the
// off-sale rows down, saved in one request per category), the spec tab
// creates "Size" with "S" and "M" (the group, then each value under the id
// it got, all in the brand's catalogue), the Store Goods tab deletes one of
// the store's own goods, and the checkstand's New Item opens the kind
// dialog in store scope.
#include "scenario_test.h"

#include "support/goods_steps.h"

#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/goods/manage/goods_manage_page.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/dialog_goods_add.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Runs sorting, spec creation, a delete and the New Item dialog in one test on one terminal, so
// the catalogue scope changes from brand to store along the way. goodsTab looks up the goods list
// on screen whenever it is called, which matters because the page is switched between sections.
// For the sort and the spec, the test waits for the screen to show the result and then reads the
// recorded requests, comparing their bodies through bodyOf. The delete is awaited as a request
// first and as a missing row afterwards.
class GoodsLibrary : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Null while no goods list is shown, so the waits test the result, and the table in it, before
    // they use a row.
    StoreNormalGoodsLs* goodsTab() { return terminal().findShown<StoreNormalGoodsLs>(); }
    // A body that does not parse becomes a null Json, which makes the comparison fail and lets the
    // test report it.
    static Json bodyOf(const fixture::RecordedRequest& r) {
        auto parsed = Json::parse(r.body);
        return parsed ? *parsed : Json();
    }
};

// The brand part comes first. Opening Store Goods later switches the scope, and the New Item
// dialog at the end is expected to follow that store scope.
TEST_F(GoodsLibrary, brand_goods_are_sorted_a_spec_is_created_store_goods_deleted_and_new_item_opens) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::brand, u"Brand Goods"_s));
    // This button doubles as the sign of the mode: it is waited for here, before sorting, and
    // again after the save.
    ASSERT_TRUE(terminal().waitText(u"商品排序"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"商品组"_s)) << "brand scope has the product group tab: " << shown().toStdString();

    // Sort mode: the first category's first sub-category, loaded whole.
    terminal().tapText(u"商品排序"_s);
    ASSERT_TRUE(terminal().waitText(u"停售商品一键置底"_s)) << shown().toStdString();
    // The row count can be right before the row's widget exists, so rowWidget(1) is asked for as
    // well; the next tap searches inside it.
    ASSERT_TRUE(terminal().waitUntil([&] {
        StoreNormalGoodsLs* tab = goodsTab();
        return tab && tab->table() && tab->table()->rowCount() == 5 && tab->table()->rowWidget(1);
    }, u"the sub-category's five goods"_s));
    // With the rows loaded as 5001 to 5005, this tap gives 5002, 5001, 5003, 5004, 5005. Moving
    // the off-sale 5003 and 5004 down, in their own order, then gives the 5002, 5001, 5005, 5003,
    // 5004 expected below.
    terminal().tap(goodsTab()->table()->rowWidget(1)->findChild<QWidget*>(u"sortTop"_s), u"the second row's stick to top"_s);
    terminal().tapText(u"停售商品一键置底"_s);
    terminal().tapText(u"保存"_s);
    ASSERT_TRUE(terminal().waitText(u"商品排序"_s)) << "sort mode ends after the save: " << shown().toStdString();
    const auto sorted = store().sent(u"api/goods/v1/category/updateGoodsIdsSort"_s);
    // Two moves were made before the save and one request is expected, so a request sent per move
    // would fail here.
    ASSERT_EQ(sorted.size(), 1);
    EXPECT_EQ(bodyOf(sorted[0]), Json::parse(R"({"id":11,"goodsIds":[5002,5001,5005,5003,5004]})").value());
    terminal().screenshot(u"brand_goods_sorted"_s);

    // A new spec with two values.
    terminal().tapText(u"规格管理"_s);
    ASSERT_TRUE(terminal().waitText(u"新建规格"_s)) << shown().toStdString();
    terminal().tapText(u"新建规格"_s);
    ASSERT_TRUE(terminal().waitText(u"请输入规格名称"_s)) << shown().toStdString();
    // The placeholder text was waited for above, so the creator should be on screen and one lookup
    // is enough.
    auto* creator = terminal().findShown<StoreGoodsValuesCreator>();
    ASSERT_NE(creator, nullptr);
    terminal().type(creator->nameInput(), u"Size"_s);
    terminal().tap(creator->addButton(), u"Add Spec Value"_s);
    // The second input exists only after the tap has been handled, and valueInputs()[1] is read
    // right after this wait.
    ASSERT_TRUE(terminal().waitUntil([&] { return creator->valueInputs().size() == 2; }, u"a second value row"_s));
    terminal().type(creator->valueInputs()[0], u"S"_s);
    terminal().type(creator->valueInputs()[1], u"M"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"Size"_s)) << shown().toStdString();
    const auto created = store().sent(u"api/goods/v1/spec/create"_s);
    // One request for the spec and two for its values, 1 + 2 = 3, which also makes the indexes in
    // the loop below valid.
    ASSERT_EQ(created.size(), 3);
    // The store chooses the id, so it is looked up by name. The fallback is written as qint64(0)
    // because the returns of a lambda must deduce the same type, and the assertion below stops the
    // test on it.
    const qint64 sizeId = [&] {
        for (const auto& g : store().demo().area(u"goodsLibrary")[u"specs"].toArray())
            if (g[u"name"].toString() == u"Size") return g[u"id"].toInt();
        return qint64(0);
    }();
    ASSERT_GT(sizeId, 0);
    // The rows are in sending order: the spec first with parentId 0, then the values under its new
    // id. A value sent before the spec's answer could not carry that id.
    const QList<std::pair<QString, qint64>> expected{{u"Size"_s, 0}, {u"S"_s, sizeId}, {u"M"_s, sizeId}};
    for (int i = 0; i < 3; ++i) {
        const Json body = bodyOf(created[i]);
        EXPECT_EQ(body[u"data"][u"name"].toString(), expected[i].first);
        EXPECT_EQ(body[u"data"][u"parentId"].toInt(), expected[i].second);
        // Brand scope sends true here; the list read under Store Goods below must ask with false.
        EXPECT_EQ(body[u"isStoreAddBrand"], Json(true));
    }
    terminal().screenshot(u"spec_created"_s);

    // The store's own goods: one deleted after the question.
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::store, u"Store Goods"_s));
    ASSERT_TRUE(terminal().waitText(u"门店桂花拿铁"_s)) << shown().toStdString();
    const auto storeLists = store().sent(u"api/goods/v1/store/goods/get-store-private-goods-list"_s);
    ASSERT_FALSE(storeLists.isEmpty());
    // The list may have been read more than once, so the latest read is the one checked for the
    // scope.
    EXPECT_EQ(storeLists.last().queryValue(u"isStoreAddBrand"), u"false");
    ASSERT_TRUE(terminal().waitUntil([&] {
        StoreNormalGoodsLs* tab = goodsTab();
        return tab && tab->table() && tab->table()->rowWidget(0);
    }, u"the store goods rows"_s));
    QWidget* deleteButton = nullptr;
    // The search stays inside the first row, so another row's Delete cannot be picked. The loop
    // does not break, so the last button with this text would win.
    for (KeloButton* b : goodsTab()->table()->rowWidget(0)->findChildren<KeloButton*>())
        if (b->text() == u"删除") deleteButton = b;
    terminal().tap(deleteButton, u"the first row's Delete"_s);
    ASSERT_TRUE(terminal().waitText(u"商品删除"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    // Waits for the request itself, because the entry at index 0 is read straight afterwards.
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/goods/v1/store/goods/delete-private-goods"_s).isEmpty(); },
                                     u"the delete request"_s));
    const auto deleted = store().sent(u"api/goods/v1/store/goods/delete-private-goods"_s);
    // The goods to delete travel as an array under data, and its first entry must name the store.
    EXPECT_EQ(bodyOf(deleted[0])[u"data"].at(0)[u"storeId"], Json(2001));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"门店桂花拿铁"_s) == nullptr; }, u"the row gone"_s));

    // The checkstand's New Item: the kind dialog of the store's own goods.
    terminal().tapText(u"点单收银"_s);
    NewGoodsCreateButton* newItem = nullptr;
    // The tile belongs to the checkstand, which has just been opened, so it is searched for until
    // it is shown.
    ASSERT_TRUE(terminal().waitUntil([&] { return (newItem = terminal().findShown<NewGoodsCreateButton>()) != nullptr; },
                                     u"the New Item tile"_s));
    terminal().tap(newItem, u"New Item"_s);
    ASSERT_TRUE(terminal().waitText(u"门店商品：仅可在当前门店售卖"_s)) << shown().toStdString();
    // The dialog's store text was waited for first; without that, the missing combo kind could
    // just mean that the dialog was not there yet.
    EXPECT_EQ(terminal().findText(u"套餐商品"_s), nullptr) << "no combo kind in store scope";
    EXPECT_EQ(terminal().preferences()->getBool(u"isStoreAddBrand"_s), false);
    terminal().screenshot(u"new_item_kinds"_s);
    auto* kinds = terminal().findShown<DialogGoodsAdd>();
    ASSERT_NE(kinds, nullptr);
    // Leaves through the header's close icon, so no kind is chosen and no goods editor is opened.
    terminal().tap(kinds->findChild<KeloDialogHeader*>()->closeButton(), u"the kind dialog's close icon"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogGoodsAdd>() == nullptr; }, u"the kind dialog gone"_s));
    terminal().expectSettled(u"after the new item dialog"_s);
}

}  // namespace
}  // namespace kelo::scenario
