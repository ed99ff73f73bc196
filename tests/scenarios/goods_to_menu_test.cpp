// What the back office changes reaches the till. A single-spec goods made
// in the goods library (Store Goods, New Item) with its price: the first
// Create is refused by the store, which the editor tells while it keeps
// what was typed; the second is saved. The checkstand's Data Sync reloads
// the menu, the new goods shows under its category and is sold in cash
// with change, and the receipt lists it at its price. Then the goods sale
// control's store price and a sold-off spec: the menu sells the goods at
// the store's price and offers the spec no more. A goods of two specs, one
// sold off and the other's stock saved empty, is sold out on the menu: its
// tile says so and takes no tap; the sold-out tab and its dialogs name each
// spec by its value.
#include "scenario_test.h"

#include "support/goods_steps.h"
#include "support/sale_steps.h"

#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/goods/store_goods/editor/widgets/goods_option_selectors.h"
#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_option_editors.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "support/settings_steps.h"
#include "support/store_faults.h"
#include "support/test_support.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_text_field.h"

#include <QScrollArea>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kCreatePath = u"api/goods/v1/goods/create"_s;

class GoodsToMenu : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    QString bag() { return terminal().bagLines().join(u'\n'); }
    // Create, then the alert's Confirm.
    void tapCreate(StoreGoodsEditor* page) {
        terminal().tap(page->saveButton(), u"Create"_s);
        ASSERT_TRUE(terminal().waitText(u"您确定创建当前门店商品吗？"_s)) << shown().toStdString();
        KeloAlertCustom* alert = terminal().findShown<KeloAlertCustom>();
        ASSERT_NE(alert, nullptr);
        terminal().tap(alert->footer()->confirmButton(), u"the alert's Confirm"_s);
    }
    // The receipt printed with `line` among its lines (empty when none came).
    QStringList receiptWith(const QString& line) {
        QStringList found;
        terminal().waitUntil([&] {
            for (const QString& job : store().printed()) {
                const QStringList lines = printedJobLines(job);
                if (lines.value(1) == u"收银小票" && lines.contains(line)) found = lines;
            }
            return !found.isEmpty();
        }, u"the receipt listing "_s + line);
        return found;
    }
    // The menu's tile of goods `name` (nullptr when none is on screen).
    static GoodsItem* tileOf(const QString& name) {
        GoodsItem* tile = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (GoodsItem* t : top->findChildren<GoodsItem*>())
                if (t->goods().name == name && CashierTerminal::shownAndReachable(t)) tile = t;
        return tile;
    }
    void tapOnRow(const QString& rowText, const QString& objectName, const QString& what) {
        QWidget* w = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (w = widgetOnRow(terminal(), rowText, objectName)) != nullptr; },
                                         what + u" on the row of "_s + rowText));
        terminal().tap(w, what + u" on the row of "_s + rowText);
    }
    // The menu's category `key` tapped, once the strip has scrolled it whole into view.
    void openCategory(const QString& key, const QString& what) {
        const auto wholeInView = [&]() -> QWidget* {
            QWidget* w = shownNamed(key);
            return w && w->visibleRegion().boundingRect() == w->rect() ? w : nullptr;
        };
        ASSERT_TRUE(terminal().waitUntil([&] { return shownNamed(key) != nullptr || shownNamed(u"GoodsScrollBtnRight"_s); },
                                         what + u" on the category strip"_s));
        QWidget* category = nullptr;
        for (int i = 0; i < 4 && !(category = wholeInView()); ++i) {
            QWidget* next = shownNamed(u"GoodsScrollBtnRight"_s);
            ASSERT_NE(next, nullptr) << "the category strip does not scroll on: " << shown().toStdString();
            terminal().tap(next, u"the category strip's right arrow"_s);
            test::waitFor([&] { return wholeInView() != nullptr; }, std::chrono::seconds(2));
        }
        ASSERT_NE(category, nullptr) << "no " << what.toStdString() << " on the menu: " << shown().toStdString();
        terminal().tap(category, what);
    }
    Json lastBody(const QString& path) {
        const auto sent = store().sent(path);
        if (sent.isEmpty()) return Json();
        auto body = sent.last().bodyJson();
        return body ? *body : Json();
    }
    // From the bag: the settlement page asks `due`; the cash tile, `handed`
    // typed over the amount shown, `change` back, settled. The receipt then
    // lists every one of `lines`.
    void sellInCash(const QString& due, const QString& handed, const QString& change, const QStringList& lines) {
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        ASSERT_TRUE(terminal().waitText(due)) << shown().toStdString();
        terminal().tapText(u"现金支付"_s);
        CashPayDialog* cash = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (cash = terminal().findShown<CashPayDialog>()) != nullptr; }, u"the cash dialog"_s));
        for (int i = 0; i < 8 && !cash->amountField()->text().isEmpty(); ++i) terminal().tapKey(u"del"_s);
        for (const QChar key : handed) terminal().tapKey(QString(key));
        EXPECT_TRUE(terminal().waitText(change)) << "the change: " << shown().toStdString();
        terminal().tapText(u"结算"_s);
        terminal().expectNotLoading(u"after the cash payment"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
        const QStringList receipt = receiptWith(lines.first());
        ASSERT_FALSE(receipt.isEmpty()) << store().printed().join(u"\n---\n").toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
    }
    // In the editor `page`, the store's portions (门店分量: 小份 as 122, 大份
    // as 123) added as the goods' specs at the prices `small` and `large`.
    void addStorePortions(StoreGoodsEditor* page, const QString& small, const QString& large, StoreGoodsSpecEditor*& specs) {
        specs = page->form()->findChild<StoreGoodsSpecEditor*>();
        ASSERT_TRUE(specs && specs->addButton());
        terminal().tap(specs->addButton(), u"Add Spec"_s);
        GoodsSpecSelector* specPicker = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (specPicker = terminal().findShown<GoodsSpecSelector>()) && specPicker->isLoaded(); },
                                         u"the spec picker"_s));
        terminal().tapText(u"门店分量"_s);
        ASSERT_TRUE(terminal().waitText(u"已选：2"_s)) << shown().toStdString();
        terminal().tap(specPicker->findChild<QWidget*>(u"goodsDialogConfirm"_s), u"the spec picker's Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return specs->cell(122, u"price"_s) && specs->cell(123, u"price"_s); },
                                         u"the two spec rows"_s));
        terminal().type(specs->cell(122, u"price"_s)->findChild<KeloFormInput*>(), small);
        terminal().type(specs->cell(123, u"price"_s)->findChild<KeloFormInput*>(), large);
    }
    // The goods page's shown list searched for `name`, as typed and submitted
    // once its first page has come (a search sent while it loads is dropped).
    void searchGoodsList(const QString& name) {
        ASSERT_TRUE(terminal().waitText(u"美式咖啡"_s)) << shown().toStdString();
        QWidget* field = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (field = shownNamed(u"goodsSearchField"_s)) != nullptr; },
                                         u"the goods list's search"_s));
        terminal().tap(field, u"the search field"_s);
        ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), field, name));
        terminal().press(field, Qt::Key_Return);
        terminal().expectNotLoading(u"the search"_s);
    }
    // Signed in, the goods library's editor of a new goods of `kind`.
    void startAtNewGoods(const QString& kind, StoreGoodsEditor*& page) {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
        ASSERT_NO_FATAL_FAILURE(openNewStoreGoods(terminal(), kind, page));
    }
};

TEST_F(GoodsToMenu, a_goods_made_in_the_library_is_synced_to_the_menu_and_sold_at_its_price) {
    StoreGoodsEditor* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(startAtNewGoods(u"单规格商品"_s, page));

    // Name, category and price.
    ASSERT_NO_FATAL_FAILURE(typeNameAndCategory(terminal(), page, u"Pepper Fries"_s, 102, u"门店小食"_s));
    auto* basic = page->form()->findChild<StoreGoodsBasicEditor*>();
    auto* category = qobject_cast<KeloFormSelectLayout*>(basic->categoryField());
    auto* specs = page->form()->findChild<StoreGoodsSpecEditor*>();
    ASSERT_NE(specs, nullptr);
    KeloFormInput* price = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        QWidget* cell = specs->cell(0, u"price"_s);
        return cell && (price = cell->findChild<KeloFormInput*>()) && CashierTerminal::shownAndReachable(price);
    }, u"the price field"_s));
    terminal().type(price, u"9.5"_s);

    // The store refuses the first save: its message is shown and the editor
    // stays with everything typed.
    injectFault(store(), "POST", kCreatePath, StoreFault::refusal);
    ASSERT_NO_FATAL_FAILURE(tapCreate(page));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); }, u"the refusal told"_s))
        << shown().toStdString();
    terminal().screenshot(u"goods_to_menu_create_refused"_s);
    EXPECT_EQ(terminal().route(), u"/goods/store-goods-editor"_s);
    EXPECT_EQ(terminal().findShown<StoreGoodsEditor>(), page) << "the editor stays open";
    EXPECT_EQ(basic->nameInput()->text(), u"Pepper Fries"_s);
    EXPECT_EQ(category->shownText(), u"门店小食"_s);
    EXPECT_EQ(price->text(), u"9.5"_s);
    ASSERT_EQ(store().sent(kCreatePath).size(), 1);

    // Created the second time; the page closes.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
    ASSERT_NO_FATAL_FAILURE(tapCreate(page));
    ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s)) << "the page closes after the save";
    ASSERT_EQ(store().sent(kCreatePath).size(), 2);
    const auto body = store().sent(kCreatePath).last().bodyJson();
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)[u"data"][u"name"], Json(u"Pepper Fries"_s));
    EXPECT_EQ((*body)[u"data"][u"categoryList"], Json::array({102}));
    EXPECT_EQ((*body)[u"data"][u"spec"].at(0)[u"price"].toReal(), 9.5);
    EXPECT_EQ((*body)[u"isSync"].toInt(), 1);

    // At the checkstand, Data Sync reloads the menu.
    // The title bar's page replaces the goods page; its route carries no name.
    terminal().tapText(u"点单收银"_s);
    GoodsDataSyncWidget* sync = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (sync = terminal().findShown<GoodsDataSyncWidget>()) != nullptr; },
                                     u"the Sync entry"_s));
    const qsizetype loads = store().sent(u"api/store/v1/assistant/goods/get-list"_s).size();
    terminal().tap(sync, u"Sync"_s);
    ASSERT_TRUE(terminal().waitText(u"数据同步成功"_s)) << shown().toStdString();
    EXPECT_GT(store().sent(u"api/store/v1/assistant/goods/get-list"_s).size(), loads);
    terminal().screenshot(u"goods_to_menu_synced"_s);
    terminal().closeDialog(u"数据同步成功"_s, u"返回"_s);

    // The new goods under its category, at its price: the category strip
    // scrolled on until that category, at its end, is whole in view (not a
    // sliver at the strip's edge under its arrow).
    const auto wholeInView = [&](const QString& name) -> QWidget* {
        QWidget* w = shownNamed(name);
        return w && w->visibleRegion().boundingRect() == w->rect() ? w : nullptr;
    };
    // The checkstand redraws its categories a moment after the reload.
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"cateKey102"_s))
                if (w->isVisible()) return true;
        return false;
    }, u"门店小食 on the category strip"_s)) << shown().toStdString();
    QWidget* snacks = nullptr;
    for (int i = 0; i < 4 && !(snacks = wholeInView(u"cateKey102"_s)); ++i) {
        QWidget* next = shownNamed(u"GoodsScrollBtnRight"_s);
        ASSERT_NE(next, nullptr) << "the category strip does not scroll on: " << shown().toStdString();
        terminal().tap(next, u"the category strip's right arrow"_s);
        // The strip glides on for half a second.
        test::waitFor([&] { return wholeInView(u"cateKey102"_s) != nullptr; }, std::chrono::seconds(2));
    }
    ASSERT_NE(snacks, nullptr) << "no 门店小食 on the menu: " << shown().toStdString();
    terminal().tap(snacks, u"门店小食"_s);
    GoodsItem* tile = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (tile = tileOf(u"Pepper Fries"_s)) != nullptr; }, u"the new goods on the menu"_s))
        << shown().toStdString();
    EXPECT_DOUBLE_EQ(tile->goods().minPrice, 9.5);
    terminal().screenshot(u"goods_to_menu_on_the_menu"_s);
    terminal().tapGoods(u"Pepper Fries"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"Pepper Fries |  | x 1"_s); }, u"the goods in the bag"_s))
        << bag().toStdString();

    // Sold in cash: 20 handed over, 10.5 back.
    ASSERT_NO_FATAL_FAILURE(sellInCash(u"￥9.5"_s, u"20"_s, u"10.5"_s,
                                       {u"Pepper Fries x1 ￥9.50"_s, u"商品金额 ￥9.50"_s, u"实收 ￥9.50"_s, u"现金 ￥20.00"_s,
                                        u"找零 ￥10.50"_s}));
    terminal().expectSettled(u"after the sale"_s);
}

TEST_F(GoodsToMenu, a_store_price_and_a_sold_off_spec_set_in_the_sale_control_reach_the_menu) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    // The sold-out tab: the americano's medium cup sold off for today.
    ASSERT_TRUE(terminal().waitText(u"美式咖啡"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"中杯"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sold-out tab"_s);
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"中杯"_s, u"goodsOperate"_s, u"估清"_s));
    ASSERT_TRUE(terminal().waitText(u"估清类型"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/goods/v1/store/goods/setSellOffNew"_s).isEmpty(); },
                                     u"the sell-off"_s));
    EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s)[u"batchGoodsIds"], Json::array({u"8:81"_s}));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"估清类型"_s) == nullptr; }, u"the dialog closed"_s));

    // The sales tab: jasmine milk green at the store's own 12.5.
    terminal().tapText(u"商品售卖"_s);
    ASSERT_TRUE(terminal().waitText(u"茉莉奶绿"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sales tab"_s);
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"茉莉奶绿"_s, u"goodsPriceCell"_s, u"the price"_s));
    // The price dialog (its Confirm is enabled once the store's prices came).
    QWidget* dialog = nullptr;
    KeloButton* confirm = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        dialog = shownNamed(u"DialogGoodsPriceEditor"_s);
        confirm = dialog ? dialog->findChild<KeloButton*>(u"goodsDialogConfirm"_s) : nullptr;
        return confirm && !confirm->isButtonDisabled();
    }, u"the price dialog"_s));
    KeloTextField* field = storePriceField(terminal(), dialog);
    ASSERT_NE(field, nullptr);
    terminal().tap(field, u"the store price field"_s);
    for (int i = 0; i < 8 && !field->text().isEmpty(); ++i) terminal().press(field, Qt::Key_Backspace);
    terminal().type(field, u"12.5"_s);
    terminal().screenshot(u"goods_to_menu_store_price"_s);
    QPointer<QWidget> open(dialog);
    terminal().tap(confirm, u"the price dialog's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the price saved"_s));
    const Json priced = lastBody(u"api/goods/v1/store/goods/set-price"_s)[u"data"];
    EXPECT_EQ(priced[u"goodsId"].toInt(), 2);
    EXPECT_DOUBLE_EQ(priced[u"storeSpec"].at(0)[u"storePrice"].toReal(), 12.5);

    // The menu: the tile at the store's price, the sold-off cup not offered.
    // The title bar's page replaces the goods page; its route carries no name.
    terminal().tapText(u"点单收银"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        GoodsItem* tile = tileOf(u"茉莉奶绿"_s);
        return tile && tile->goods().minPrice == 12.5;
    }, u"the tile at the store's price"_s)) << shown().toStdString();
    terminal().screenshot(u"goods_to_menu_store_price_on_the_menu"_s);
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); }, u"the goods in the bag"_s))
        << bag().toStdString();
    terminal().tapText(u"咖啡"_s);
    terminal().tapGoods(u"美式咖啡"_s);
    GoodsAddDialog* add = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (add = terminal().findShown<GoodsAddDialog>()) && add->options(); }, u"the goods dialog"_s));
    const GoodsDetailModel americano = add->options()->goods();
    ASSERT_TRUE(americano.spec);
    bool medium = false, largeChosen = false;
    for (const GoodsDetailSpecData& spec : *americano.spec) {
        if (spec.specId == 81) {
            medium = true;
            EXPECT_TRUE(spec.isSoldOut()) << "the sold-off cup is offered";
            EXPECT_NE(spec.selected, true) << "the sold-off cup is chosen";
        }
        if (spec.specId == 82) largeChosen = spec.selected == true;
    }
    EXPECT_TRUE(medium);
    terminal().screenshot(u"goods_to_menu_sold_off_spec"_s);
    if (!largeChosen) terminal().tapText(u"大杯"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"美式咖啡 | 大杯 | x 1"_s); }, u"the large cup in the bag"_s))
        << bag().toStdString();

    // Sold: the receipt lists the goods at the store's price.
    ASSERT_NO_FATAL_FAILURE(sellInCash(u"￥30.5"_s, u"50"_s, u"19.5"_s,
                                       {u"茉莉奶绿 x1 ￥12.50"_s, u"美式咖啡(大杯) x1 ￥18.00"_s, u"商品金额 ￥30.50"_s,
                                        u"现金 ￥50.00"_s, u"找零 ￥19.50"_s}));
    terminal().expectSettled(u"after the sale"_s);
}

TEST_F(GoodsToMenu, a_goods_of_two_specs_and_an_option_made_in_the_library_is_sold_with_its_choice) {
    StoreGoodsEditor* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(startAtNewGoods(u"多规格商品"_s, page));
    ASSERT_NO_FATAL_FAILURE(typeNameAndCategory(terminal(), page, u"Twin Fries"_s, 102, u"门店小食"_s));

    // The store's size group, both values: the small at 8.99, the large at 10.
    StoreGoodsSpecEditor* specs = nullptr;
    ASSERT_NO_FATAL_FAILURE(addStorePortions(page, u"8.99"_s, u"10"_s, specs));

    // The store's way of making it: packed.
    auto* attrs = page->form()->findChild<StoreGoodsAttrEditor*>();
    ASSERT_TRUE(attrs && attrs->addButton());
    page->scrollArea()->ensureWidgetVisible(attrs->addButton(), 0, 80);
    terminal().tap(attrs->addButton(), u"Add Option"_s);
    GoodsAttrSelector* attrPicker = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (attrPicker = terminal().findShown<GoodsAttrSelector>()) && attrPicker->isLoaded(); },
                                     u"the option picker"_s));
    terminal().tapText(u"门店做法"_s);
    ASSERT_TRUE(terminal().waitText(u"打包"_s)) << shown().toStdString();
    terminal().tapText(u"打包"_s);
    ASSERT_TRUE(terminal().waitText(u"已选：1"_s)) << shown().toStdString();
    terminal().tap(attrPicker->findChild<QWidget*>(u"goodsDialogConfirm"_s), u"the option picker's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsAttrSelector>() == nullptr; }, u"the option picker closed"_s));
    terminal().screenshot(u"goods_to_menu_two_specs_and_option"_s);
    ASSERT_NO_FATAL_FAILURE(tapCreate(page));
    ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s)) << "the page closes after the save";
    const Json goods = lastBody(kCreatePath)[u"data"];
    EXPECT_EQ(goods[u"hasSpec"].toInt(), 1);
    ASSERT_EQ(goods[u"attributeList"].size(), 1);
    EXPECT_EQ(goods[u"attributeList"].at(0)[u"id"].toInt(), 141);

    // The store's list gives the goods its price range.
    terminal().tapText(u"门店小食"_s);
    ASSERT_TRUE(terminal().waitText(u"Twin Fries"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"￥8.99~￥10"_s)) << "the range of the two specs: " << shown().toStdString();

    // At the checkstand, after Data Sync, a tap opens the choice of spec
    // and option; nothing goes into the bag before it is made.
    terminal().tapText(u"点单收银"_s);
    GoodsDataSyncWidget* sync = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (sync = terminal().findShown<GoodsDataSyncWidget>()) != nullptr; }, u"the Sync entry"_s));
    terminal().tap(sync, u"Sync"_s);
    ASSERT_TRUE(terminal().waitText(u"数据同步成功"_s)) << shown().toStdString();
    terminal().closeDialog(u"数据同步成功"_s, u"返回"_s);
    ASSERT_NO_FATAL_FAILURE(openCategory(u"cateKey102"_s, u"门店小食"_s));
    GoodsItem* tile = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (tile = tileOf(u"Twin Fries"_s)) != nullptr; }, u"the new goods on the menu"_s))
        << shown().toStdString();
    EXPECT_DOUBLE_EQ(tile->goods().minPrice, 8.99);
    EXPECT_DOUBLE_EQ(tile->goods().maxPrice, 10);
    terminal().tapGoods(u"Twin Fries"_s);
    GoodsAddDialog* add = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (add = terminal().findShown<GoodsAddDialog>()) && add->options(); }, u"the goods dialog"_s))
        << "bag: " << bag().toStdString();
    EXPECT_TRUE(terminal().bagLines().isEmpty()) << bag().toStdString();
    EXPECT_TRUE(terminal().waitText(u"小份"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"大份"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"打包"_s)) << shown().toStdString();
    terminal().screenshot(u"goods_to_menu_two_specs_dialog"_s);
    terminal().tapText(u"大份"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the goods in the bag"_s)) << bag().toStdString();
    const QString line = terminal().bagLines().first();
    EXPECT_TRUE(line.startsWith(u"Twin Fries | 大份"_s) && line.contains(u"打包"_s)) << line.toStdString();

    // Sold: the receipt lists its spec and option at the large's price.
    ASSERT_NO_FATAL_FAILURE(sellInCash(u"￥10"_s, u"10"_s, u"0"_s,
                                       {u"Twin Fries(大份,打包) x1 ￥10.00"_s, u"商品金额 ￥10.00"_s, u"现金 ￥10.00"_s}));
    terminal().expectSettled(u"after the sale"_s);
}

TEST_F(GoodsToMenu, a_goods_whose_specs_are_all_sold_out_is_sold_out_on_the_menu_and_its_specs_named_by_value) {
    StoreGoodsEditor* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(startAtNewGoods(u"多规格商品"_s, page));
    ASSERT_NO_FATAL_FAILURE(typeNameAndCategory(terminal(), page, u"测试双杯茶"_s, 102, u"门店小食"_s));

    // The store's portions: the small (小份) at 9.5, the large (大份) at 12.
    StoreGoodsSpecEditor* specs = nullptr;
    ASSERT_NO_FATAL_FAILURE(addStorePortions(page, u"9.5"_s, u"12"_s, specs));
    ASSERT_NO_FATAL_FAILURE(tapCreate(page));
    ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s)) << "the page closes after the save";

    // The sold-out tab lists each spec by its value, and its dialog names it so.
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::sellOff, u"Sell Off"_s));
    ASSERT_NO_FATAL_FAILURE(searchGoodsList(u"测试双杯茶"_s));
    ASSERT_TRUE(terminal().waitText(u"测试双杯茶"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"小份"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"大份"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sold-out tab"_s);
    EXPECT_EQ(terminal().findText(u"门店分量"_s), nullptr) << "a spec named by its group: " << shown().toStdString();
    terminal().screenshot(u"goods_sold_out_tab_spec_values"_s);
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"小份"_s, u"goodsOperate"_s, u"估清"_s));
    ASSERT_TRUE(terminal().waitText(u"估清类型"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"测试双杯茶-小份"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"门店分量"_s), nullptr) << shown().toStdString();
    terminal().screenshot(u"goods_sell_off_dialog_spec_value"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/goods/v1/store/goods/setSellOffNew"_s).isEmpty(); },
                                     u"the sell-off"_s));
    const Json soldOff = lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s)[u"batchGoodsIds"];
    ASSERT_EQ(soldOff.size(), 1);
    EXPECT_TRUE(soldOff.at(0).toString().endsWith(u":122"_s)) << soldOff.at(0).toString().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"估清类型"_s) == nullptr; }, u"the dialog closed"_s));

    // The sales tab: the large portion's stock limited and its box emptied.
    terminal().tapText(u"商品售卖"_s);
    terminal().expectNotLoading(u"on the sales tab"_s);
    ASSERT_NO_FATAL_FAILURE(searchGoodsList(u"测试双杯茶"_s));
    ASSERT_TRUE(terminal().waitText(u"测试双杯茶"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return widgetOnRow(terminal(), u"￥9.5~￥12"_s, u"goodsStockCell"_s); },
                                         u"the stock cell of 测试双杯茶"_s));
    DialogGoodsStockEditor* stock = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        stock = terminal().findShown<DialogGoodsStockEditor>();
        return stock && stock->stockInputs().size() == 2;
    }, u"the stock dialog of both portions"_s)) << shown().toStdString();
    const int large = stock->records()[0].specId == 123 ? 0 : 1;
    ASSERT_EQ(stock->records()[large].specId, 123);
    if (stock->records()[large].stockType == 0) terminal().tap(stock->limitSwitches()[large], u"大份's No limit off"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return stock->records()[large].stockType == 1; }, u"大份's stock limited"_s));
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), stock->findChildren<QWidget*>(u"goodsStockInput"_s).value(large), QString()));
    terminal().screenshot(u"goods_stock_box_emptied"_s);
    QPointer<DialogGoodsStockEditor> open(stock);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the stock dialog closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/goods/v1/store/goods/set-stock"_s).isEmpty(); },
                                     u"the stock saved"_s));
    terminal().expectNotLoading(u"after the stock saved"_s);
    Json saved;
    const Json stockBody = lastBody(u"api/goods/v1/store/goods/set-stock"_s);
    for (const Json& row : stockBody[u"data"][u"storeSpec"].toArray())
        if (row[u"specId"].toInt() == 123) saved = row;
    ASSERT_TRUE(saved.isObject()) << "大份 not saved";
    EXPECT_EQ(saved[u"stockType"].toInt(), 1);
    EXPECT_EQ(saved[u"stock"].toReal(), 0.0) << "an emptied box is a stock of 0";

    // The menu: the tile is sold out and takes no tap.
    ASSERT_NO_FATAL_FAILURE(menuSynced(terminal()));
    ASSERT_NO_FATAL_FAILURE(openCategory(u"cateKey102"_s, u"门店小食"_s));
    GoodsItem* tile = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (tile = tileOf(u"测试双杯茶"_s)) != nullptr && tile->isSoldOut(); },
                                     u"the goods sold out on the menu"_s))
        << shown().toStdString();
    EXPECT_EQ(tile->goods().stock.toReal(), 0.0);
    terminal().screenshot(u"goods_sold_out_tile"_s);
    const qsizetype details = store().sent(u"api/store/v1/assistant/goods/get-detail"_s).size();
    terminal().tap(tile, u"the sold-out tile"_s);
    EXPECT_EQ(terminal().findShown<GoodsAddDialog>(), nullptr) << "a sold-out tile opens its dialog";
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/goods/get-detail"_s).size(), details);
    EXPECT_TRUE(terminal().bagLines().isEmpty()) << bag().toStdString();

    // In English the sold-out tab and its dialog name the spec by its value too.
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), u"/goods/manage"_s));
    terminal().expectNotLoading(u"on the sold-out tab in English"_s);
    ASSERT_NO_FATAL_FAILURE(searchGoodsList(u"测试双杯茶"_s));
    ASSERT_TRUE(terminal().waitText(u"小份"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sold-out tab in English"_s);
    EXPECT_EQ(terminal().findText(u"门店分量"_s), nullptr) << shown().toStdString();
    terminal().screenshot(u"goods_sold_out_tab_spec_values_en"_s);
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"小份"_s, u"goodsOperate"_s, t().goods.shared.actions.cancelSellOff));
    ASSERT_TRUE(terminal().waitText(u"测试双杯茶-小份"_s)) << shown().toStdString();
    terminal().screenshot(u"goods_undo_sell_off_dialog_spec_value_en"_s);
    terminal().tapText(t().common.cancel);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(t().goods.shared.dialogs.cancelSellOffTitle) == nullptr; },
                                     u"the dialog closed"_s));
}

}  // namespace
}  // namespace kelo::scenario
