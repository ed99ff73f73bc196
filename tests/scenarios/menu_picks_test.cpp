// The menu's own picks on a sale: the store's discount list opened from the
// strip's All, its discount of the day used and then replaced by a custom
// amount off (first confirmed empty and refused), the sale paid in cash at
// that price and recorded with the cashier's discount; the market price of
// the croissant overridden from its line's goods dialog (a price the store
// cannot take refused first) and the sale recorded at it, then the fruit
// tart's, offered by its goods dialog as it opens and asked for again on
// another size, and that sale recorded at it; and the Favourites
// category and the Custom Item shortcut switched on in the cash settings,
// a favourite picked by its goods code and a custom item sold beside it,
// the customer display, switched off and on again there, following the bag.
#include "desk_steps.h"
#include "goods_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_list.h"
#include "pages/checkstand/menu/components/favourites/popular_goods_selector_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/components/price_override/goods_price_edit_dialog.h"
#include "pages/settings/cash/cash_cards.h"
#include "pages/settings/cash/settings_cash.h"
#include "pages/settings/models/cash_settings.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_checkbox.h"
#include "support/test_support.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QSet>

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kPicksSubmit = u"api/store/v1/assistant/order/submit"_s;

class MenuPicks : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Brings `w` of the cash settings' general tab into view and taps it.
    void tapOnGeneralTab(CashNormalSettings* general, QWidget* w, const QString& what) {
        ASSERT_NE(w, nullptr) << what.toStdString();
        general->scrollArea()->ensureWidgetVisible(w, 0, 80);
        ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(w); }, what + u" in view"_s));
        terminal().tap(w, what);
    }
    static SettingBigCardItem* optionTile(CashNormalSettings* general, const QString& title) {
        for (auto* tile : general->findChildren<SettingBigCardItem*>())
            if (tile->title() == title) return tile;
        return nullptr;
    }
    static KeloButton* quickButton(CashNormalSettings* general, const QString& text) {
        for (KeloButton* b : general->quickButtons())
            if (b->text() == text) return b;
        return nullptr;
    }
    // The menu's tiles on screen, by goods name.
    static QStringList tilesShown() {
        QStringList names;
        for (QWidget* top : CashierTerminal::windows())
            for (GoodsItem* tile : top->findChildren<GoodsItem*>())
                if (CashierTerminal::shownAndReachable(tile)) names << tile->goods().name;
        return names;
    }
    static NewGoodsCreateButton* addFavouritesCell() {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* cell : top->findChildren<NewGoodsCreateButton*>())
                if (cell->favouritesMode() && CashierTerminal::shownAndReachable(cell)) return cell;
        return nullptr;
    }
    // The bag to the settlement page, whose bill shows `due` (and whatever
    // else `ready` waits for), paid in cash as it stands; `order` is the
    // order the store made of it.
    void payBagInCash(const QString& due, const QSet<qint64>& before, Json*& order,
                      const std::function<bool()>& ready = [] { return true; }) {
        ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
        ASSERT_TRUE(terminal().waitText(due)) << shown().toStdString();
        ASSERT_TRUE(terminal().waitUntil(ready, u"the settlement shown"_s));
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    }
    static QStringList displayLines(const SecondaryScreenApp* display) {
        QStringList lines;
        if (display)
            for (const GoodsCartStruct& line : display->state().goodsList)
                lines << line.goodsName + u" x"_s + QString::number(line.number);
        return lines;
    }
};

TEST_F(MenuPicks, the_discount_of_the_day_is_replaced_by_a_custom_amount_off_and_the_sale_paid_at_it) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());

    // Two teas in the bag, then the store's discount list from All.
    const QSet<qint64> before = orderIds(store());
    terminal().tapGoods(u"珍珠奶茶"_s);
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 2"_s); }, u"two teas"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"全部"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CashDiscountList>() != nullptr; }, u"the discount list"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"门店收银优惠"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"会员日九五折"_s)) << shown().toStdString();
    terminal().screenshot(u"discount_list"_s);
    terminal().tapText(u"使用"_s);
    ASSERT_TRUE(terminal().waitText(u"共减免：￥1.2"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"22.8"_s)) << shown().toStdString();

    // The custom amount off replaces it; confirmed empty, it is refused.
    terminal().tapText(u"自定义优惠"_s);
    CashDiscountCustomDialog* custom = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (custom = terminal().findShown<CashDiscountCustomDialog>()) != nullptr; },
                                     u"the custom discount"_s))
        << shown().toStdString();
    EXPECT_DOUBLE_EQ(custom->maxAmount(), 24.0);
    auto* confirm = custom->findChild<KeloButton*>(u"confirmButton"_s);
    ASSERT_NE(confirm, nullptr);
    terminal().tap(confirm, u"the custom discount's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"请输入有效的立减金额"_s); }, u"the empty entry told"_s))
        << terminal().toast().toStdString();
    ASSERT_EQ(terminal().findShown<CashDiscountCustomDialog>(), custom);
    terminal().tapKey(u"3"_s);
    terminal().tapKey(u"."_s);
    terminal().tapKey(u"5"_s);
    EXPECT_EQ(custom->entryText(), u"3.5"_s);
    terminal().screenshot(u"custom_discount_typed"_s);
    QPointer<CashDiscountCustomDialog> open(custom);
    terminal().tap(confirm, u"the custom discount's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the custom discount closed"_s));
    ASSERT_TRUE(terminal().waitText(u"共减免：￥3.5"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"20.5"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
    ASSERT_TRUE(terminal().waitText(u"￥20.5"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the discounted order"_s));
    EXPECT_DOUBLE_EQ((*order)[u"shouldPrice"].toReal(), 20.5);
    EXPECT_DOUBLE_EQ((*order)[u"cashPrice"].toReal(), 20.5);
    const Json submit = demo::DemoStore::body(store().sent(kPicksSubmit).last());
    const Json& joined = submit[u"cashierDiscountJoinOrder"];
    EXPECT_EQ(joined[u"discountType"].toInt(), 1) << Json::write(submit).toStdString();
    EXPECT_DOUBLE_EQ(joined[u"discountValue"].toReal(), 3.5) << Json::write(submit).toStdString();
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"收银小票"_s);
    for (const QString& line : {u"珍珠奶茶 x2 ￥24.00"_s, u"商品金额 ￥24.00"_s, u"实收 ￥20.50"_s, u"现金 ￥20.50"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
    terminal().expectSettled(u"after the discounted sale"_s);
}

// Favourites and the custom item are the terminal's own choices: both are
// switched on in the cash settings by the cashier, the favourite picked
// from the Favourites category's own cell, and the sale of both is paid.
TEST_F(MenuPicks, a_favourite_picked_in_its_category_and_a_custom_item_are_sold_together) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    SecondaryScreenApp* display = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (display = customerDisplay()) != nullptr; }, u"customer display"_s));
    const QSet<qint64> before = orderIds(store());
    const QString favouritesKey = u"KELO_POPULAR_GOODS"_s + QString::number(kStoreId);

    // The cash settings: Show Frequent Items, and Custom Item among the
    // quick-pay shortcuts (the store allows custom items to all its stores).
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    terminal().tapText(u"收银设置"_s);
    ASSERT_TRUE(terminal().waitText(u"点单页-分类展示"_s)) << shown().toStdString();
    CashNormalSettings* general = visiblePage<CashNormalSettings>();
    ASSERT_TRUE(general);
    SettingBigCardItem* showFavourites = optionTile(general, u"展示“常点商品”分类"_s);
    ASSERT_NO_FATAL_FAILURE(tapOnGeneralTab(general, showFavourites, u"Show Frequent Items"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return showFavourites->isSelected(); }, u"the tile chosen"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return quickButton(general, u"临时菜"_s) != nullptr; }, u"the Custom Item button"_s))
        << "the store's custom-item setting did not come";
    ASSERT_NO_FATAL_FAILURE(tapOnGeneralTab(general, quickButton(general, u"临时菜"_s), u"Custom Item"_s));

    // The customer display's switch shows, for the terminal has a second
    // screen: off closes the display's window, on opens it again.
    const auto saved = [&](const std::function<bool(const CashSettings&)>& holds) {
        const std::optional<QString> text = terminal().preferences()->getString(u"KELO_CASH_SETTING"_s);
        if (!text) return false;
        const Result<CashSettings> read = json::readModel<CashSettings>(text->toUtf8());
        return read && holds(*read);
    };
    ASSERT_TRUE(general->rowShown(u"收银台副屏"_s)) << "the terminal sees no second screen";
    KeloSwitch* screen = general->switchOf(u"收银台副屏"_s);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->value());
    ASSERT_NO_FATAL_FAILURE(tapOnGeneralTab(general, screen, u"the secondary screen off"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return customerDisplay() == nullptr; }, u"the display closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return saved([](const CashSettings& c) { return !c.secondaryScreenSwitcher; }); },
                                     u"the display's switch saved off"_s));
    ASSERT_NO_FATAL_FAILURE(tapOnGeneralTab(general, screen, u"the secondary screen on"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return (display = customerDisplay()) != nullptr; }, u"the display open again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] {
        return saved([](const CashSettings& c) {
            return c.popularGoodsCate == 1 && c.quickBuyTypeList.contains(quickCustomItem) && c.secondaryScreenSwitcher;
        });
    }, u"the cash settings saved"_s));
    terminal().screenshot(u"favourites_and_custom_item_switched_on"_s);

    // The menu leads with Favourites, empty but for its Add Favorites cell.
    ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
    ASSERT_TRUE(terminal().waitText(u"常点商品"_s)) << shown().toStdString();
    terminal().tapText(u"常点商品"_s);
    NewGoodsCreateButton* cell = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (cell = addFavouritesCell()) != nullptr; }, u"the Add Favorites cell"_s))
        << shown().toStdString();
    EXPECT_EQ(cell->text(), u"添加常点商品"_s);
    EXPECT_TRUE(tilesShown().isEmpty()) << tilesShown().join(u", ").toStdString();
    terminal().tap(cell, u"Add Favorites"_s);
    PopularGoodsSelectorDialog* picker = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (picker = terminal().findShown<PopularGoodsSelectorDialog>()) != nullptr; },
                                     u"the favourites dialog"_s));
    EXPECT_TRUE(picker->showsEmptyRight());
    ASSERT_TRUE(terminal().waitText(u"还没有添加常点商品~"_s)) << shown().toStdString();

    // Found by part of its goods code, picked, saved.
    terminal().type(picker->searchField(), u"HB001"_s);
    PopularGoodsItem* row = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        const QList<PopularGoodsItem*> rows = picker->leftRows();
        row = rows.size() == 1 ? rows.front() : nullptr;
        return row && row->goods().name == u"芝士蛋糕"_s;
    }, u"the cake found by its code"_s));
    terminal().tap(row, u"the cake's row"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return picker->rightRows().size() == 1; }, u"the cake picked"_s));
    EXPECT_EQ(picker->rightRows().front()->goods().name, u"芝士蛋糕"_s);
    terminal().screenshot(u"favourite_picked"_s);
    auto* footer = picker->findChild<KeloDialogFooter*>();
    ASSERT_NE(footer, nullptr);
    QPointer<PopularGoodsSelectorDialog> open(picker);
    terminal().tap(footer->confirmButton(), u"the favourites' Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the favourites dialog closed"_s));
    EXPECT_EQ(terminal().preferences()->getString(favouritesKey), std::optional<QString>(u"13"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return tilesShown() == QStringList{u"芝士蛋糕"_s}; }, u"the favourite on the menu"_s))
        << tilesShown().join(u", ").toStdString();
    EXPECT_NE(addFavouritesCell(), nullptr) << "the Add Favorites cell follows the favourites";
    terminal().screenshot(u"favourites_category"_s);

    // The favourite and a custom item in the bag; the display follows.
    terminal().tapGoods(u"芝士蛋糕"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"芝士蛋糕 |  | x 1"_s); }, u"the cake in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return displayLines(display) == QStringList{u"芝士蛋糕 x1"_s}; }, u"the cake on the display"_s))
        << displayLines(display).join(u", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(addCustomItem(terminal(), u"桂花糕"_s, u"8"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"桂花糕 |  | x 1"_s); }, u"the custom item in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return displayLines(display).contains(u"桂花糕 x1"_s) && displayLines(display).size() == 2; },
                                     u"the custom item on the display"_s))
        << displayLines(display).join(u", ").toStdString();
    ASSERT_TRUE(terminal().waitText(u"30"_s)) << shown().toStdString();
    const auto created = store().sent(u"api/goods/v1/goods/create"_s);
    ASSERT_EQ(created.size(), 1);
    const Json custom = demo::DemoStore::body(created[0])[u"data"];
    EXPECT_EQ(custom[u"name"], Json(u"桂花糕"_s));
    EXPECT_EQ(custom[u"isTempGoods"], Json(true));
    EXPECT_DOUBLE_EQ(custom[u"spec"].at(0)[u"price"].toReal(), 8.0);

    // Paid in cash: the store's order holds both at their prices, the
    // display showed the amount due, and the receipt names the custom item.
    Json* order = nullptr;
    ASSERT_NO_FATAL_FAILURE(payBagInCash(u"￥30"_s, before, order, [&] {
        return display->state().priceInfo.value(u"needPayPrice"_s) == 30.0;
    }));
    EXPECT_DOUBLE_EQ((*order)[u"shouldPrice"].toReal(), 30.0) << Json::write(*order).toStdString();
    EXPECT_DOUBLE_EQ((*order)[u"cashPrice"].toReal(), 30.0) << Json::write(*order).toStdString();
    QMap<QString, double> lines;
    QMap<QString, qint64> temporary;
    for (const Json& g : (*order)[u"goods"].toArray()) {
        lines[g[u"goodsName"].toString()] = g[u"unitPrice"].toReal();
        temporary[g[u"goodsName"].toString()] = g[u"isTempGoods"].toInt();
    }
    EXPECT_EQ(lines, (QMap<QString, double>{{u"桂花糕"_s, 8.0}, {u"芝士蛋糕"_s, 22.0}})) << Json::write(*order).toStdString();
    EXPECT_EQ(temporary.value(u"桂花糕"_s), 1);
    EXPECT_EQ(temporary.value(u"芝士蛋糕"_s), 0);
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"收银小票"_s);
    for (const QString& line : {u"芝士蛋糕 x1 ￥22.00"_s, u"桂花糕 x1 ￥8.00"_s, u"实收 ￥30.00"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return displayLines(display).isEmpty(); }, u"the display emptied"_s))
        << displayLines(display).join(u", ").toStdString();
    // The favourite stays for the next sale.
    EXPECT_EQ(terminal().preferences()->getString(favouritesKey), std::optional<QString>(u"13"_s));
    terminal().expectSettled(u"after the sale"_s);
}
// The croissant is sold at the market price: given a stock, it goes into the
// bag at its price of the day, and its line's goods dialog overrides that
// price for the store; the line, the bill and the store's order take it.
// The fruit tart, of two sizes, opens its goods dialog from the tile, which
// offers the override of the size it opens on once, and overrides the other
// size on demand; that sale is recorded at the second price.
TEST_F(MenuPicks, market_prices_are_overridden_from_the_goods_dialog_and_the_sales_recorded_at_them) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const QString croissant = u"黄油可颂"_s;
    const QString setPrice = u"api/goods/v1/store/goods/set-price"_s;
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::sale, u"the sales tab"_s));
    terminal().expectNotLoading(u"on the sales tab"_s);
    // The tab's first page shown: a search submitted while it still loads
    // is not taken.
    ASSERT_TRUE(terminal().waitUntil([&] { return widgetOnRow(terminal(), u"珍珠奶茶"_s, u"goodsStockCell"_s) != nullptr; },
                                     u"the sales tab's first page"_s))
        << shown().toStdString();
    // Found by its name on the tab's search.
    QWidget* search = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (search = shownNamed(u"goodsSearchField"_s)) != nullptr; },
                                     u"the sales tab's search"_s));
    terminal().type(search, croissant);
    terminal().press(search, Qt::Key_Return);
    ASSERT_TRUE(terminal().waitText(croissant)) << shown().toStdString();
    terminal().expectNotLoading(u"after the search"_s);
    ASSERT_NO_FATAL_FAILURE(setSaleStock(terminal(), croissant, u"10"_s, u"20"_s));
    ASSERT_NO_FATAL_FAILURE(menuSynced(terminal()));
    const QSet<qint64> before = orderIds(store());

    // In the bag at 9, then its line's dialog: the market-price tag and Override.
    terminal().tapText(u"烘焙"_s);
    terminal().tapGoods(croissant);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(croissant + u" |  | x 1"_s); }, u"the croissant in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tap(bagRow(terminal(), croissant, u"x 1"_s), u"the croissant's bag line"_s);
    GoodsAddDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<GoodsAddDialog>()) != nullptr; }, u"the goods dialog"_s));
    ASSERT_NE(dialog->footer()->overrideButton(), nullptr);
    ASSERT_TRUE(terminal().waitText(u"时价"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findShown<GoodsPriceEditDialog>(), nullptr) << "a line being edited opened the override by itself";
    const QString dayPrice = dialog->footer()->priceText();
    EXPECT_TRUE(dayPrice.contains(u"9"_s)) << dayPrice.toStdString();
    terminal().tap(dialog->footer()->overrideButton(), u"Override"_s);
    GoodsPriceEditDialog* price = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        price = terminal().findShown<GoodsPriceEditDialog>();
        return price && price->specsLoaded();
    }, u"the price override with the store's prices"_s));
    EXPECT_EQ(price->amountField()->text(), u"9"_s);
    EXPECT_EQ(price->channel(), 0);

    // A price the store cannot take: refused, the dialog keeps it.
    for (const QString& key : {u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}) terminal().tapKey(key);
    ASSERT_EQ(price->amountField()->text(), u"100000"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"商品价格需在0~99999.99之间"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused price"_s);
    ASSERT_EQ(terminal().findShown<GoodsPriceEditDialog>(), price);
    EXPECT_EQ(price->amountField()->text(), u"100000"_s);
    ASSERT_EQ(store().sent(setPrice).size(), 1);
    EXPECT_EQ(dialog->footer()->priceText(), dayPrice) << "a refused price reached the goods";

    // 12.5 taken: the store's price of the croissant for the pickup menu.
    for (int i = 0; i < 6; ++i) terminal().tapKey(u"del"_s);
    for (const QString& key : {u"1"_s, u"2"_s, u"."_s, u"5"_s}) terminal().tapKey(key);
    ASSERT_EQ(price->amountField()->text(), u"12.5"_s);
    terminal().screenshot(u"market_price_typed"_s);
    QPointer<GoodsPriceEditDialog> open(price);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the price override closed"_s));
    ASSERT_EQ(store().sent(setPrice).size(), 2);
    const Json set = demo::DemoStore::body(store().sent(setPrice).last())[u"data"];
    EXPECT_EQ(set[u"goodsId"].toInt(), 14);
    EXPECT_EQ(set[u"storeId"].toInt(), kStoreId);
    EXPECT_EQ(set[u"channel"].toInt(), 0);
    EXPECT_EQ(set[u"channels"], Json::array({0}));
    EXPECT_EQ(set[u"openStorePrice"].toInt(), 1);
    ASSERT_EQ(set[u"storeSpec"].size(), 1) << Json::write(set).toStdString();
    EXPECT_EQ(set[u"storeSpec"].at(0)[u"specId"].toInt(), 140);
    EXPECT_DOUBLE_EQ(set[u"storeSpec"].at(0)[u"storePrice"].toReal(), 12.5);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->footer()->priceText().contains(u"12.5"_s); }, u"the dialog at the new price"_s))
        << dialog->footer()->priceText().toStdString();
    QPointer<GoodsAddDialog> editing(dialog);
    terminal().tap(dialog->footer()->mainButton(), u"Edit"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !editing || !editing->isVisible(); }, u"the goods dialog closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines() == QStringList{croissant + u" |  | x 1"_s}; }, u"one line still"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_TRUE(terminal().waitText(u"12.5"_s)) << shown().toStdString();

    // Paid at it; the store records the line at 12.50.
    Json* order = nullptr;
    ASSERT_NO_FATAL_FAILURE(payBagInCash(u"￥12.5"_s, before, order));
    EXPECT_DOUBLE_EQ((*order)[u"shouldPrice"].toReal(), 12.5) << Json::write(*order).toStdString();
    ASSERT_EQ((*order)[u"goods"].size(), 1) << Json::write(*order).toStdString();
    EXPECT_EQ((*order)[u"goods"].at(0)[u"goodsName"].toString(), croissant);
    EXPECT_DOUBLE_EQ((*order)[u"goods"].at(0)[u"unitPrice"].toReal(), 12.5) << Json::write(*order).toStdString();
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"收银小票"_s);
    for (const QString& line : QStringList{croissant + u" x1 ￥12.50"_s, u"实收 ￥12.50"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
    terminal().expectSettled(u"after the croissant's sale"_s);

    // The fruit tart, sold at the market price in two sizes: its tile opens
    // the goods dialog on its first size, and the override comes over it by
    // itself with that size's price.
    const QString tart = u"时令鲜果挞"_s;
    const QString getPrice = u"api/goods/v1/store/goods/get-price"_s;
    const qsizetype loads = store().sent(getPrice).size(), saves = store().sent(setPrice).size();
    const QSet<qint64> beforeTart = orderIds(store());
    terminal().tapText(u"烘焙"_s);
    terminal().tapGoods(tart);
    const auto overrideShown = [&](const QString& name, const QString& amount) {
        const bool came = terminal().waitUntil([&] {
            price = visiblePage<GoodsPriceEditDialog>();
            return price && price->specsLoaded();
        }, u"the price override of "_s + name);
        if (!came) return false;
        auto* title = price->findChild<QLabel*>(u"goodsName"_s);
        EXPECT_TRUE(title && title->text() == name) << (title ? title->text().toStdString() : "no name");
        EXPECT_EQ(price->amountField()->text(), amount);
        return true;
    };
    ASSERT_TRUE(overrideShown(tart + u"-单只"_s, u"16"_s)) << shown().toStdString();
    GoodsAddDialog* sizes = visiblePage<GoodsAddDialog>();
    ASSERT_NE(sizes, nullptr) << "the override came without the goods dialog under it";
    EXPECT_TRUE(sizes->priceOverrideOffered());
    EXPECT_EQ(store().sent(getPrice).size(), loads + 1);
    terminal().screenshot(u"market_price_offered_on_open"_s);

    // 18.5 for one tart: the store takes it, the box of four keeps its price.
    for (const QString& key : {u"1"_s, u"8"_s, u"."_s, u"5"_s}) terminal().tapKey(key);
    ASSERT_EQ(price->amountField()->text(), u"18.5"_s);
    open = price;
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the offered override closed"_s));
    ASSERT_EQ(store().sent(setPrice).size(), saves + 1);
    const auto storePrices = [&] {
        QMap<qint64, double> prices;
        const Json data = demo::DemoStore::body(store().sent(setPrice).last())[u"data"];
        EXPECT_EQ(data[u"goodsId"].toInt(), 20);
        for (const Json& row : data[u"storeSpec"].toArray()) prices[row[u"specId"].toInt()] = row[u"storePrice"].toReal();
        return prices;
    };
    EXPECT_EQ(storePrices(), (QMap<qint64, double>{{200, 18.5}, {201, 58.0}}));
    ASSERT_TRUE(terminal().waitUntil([&] { return sizes->footer()->priceText().contains(u"18.5"_s); }, u"one tart at 18.5"_s))
        << sizes->footer()->priceText().toStdString();

    // The box of four chosen: its own price, and no override by itself again.
    ASSERT_NE(sizes->options(), nullptr);
    terminal().tap(sizes->options()->optionButton(u"spec_201"_s), u"the box of four"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sizes->footer()->priceText().contains(u"58"_s); }, u"the box at 58"_s))
        << sizes->footer()->priceText().toStdString();
    EXPECT_EQ(visiblePage<GoodsPriceEditDialog>(), nullptr) << "the override offered again";
    ASSERT_TRUE(CashierTerminal::shownAndReachable(sizes->footer()->overrideButton())) << shown().toStdString();

    // Override asked for: the box's price taken as 62.
    terminal().tap(sizes->footer()->overrideButton(), u"Override"_s);
    ASSERT_TRUE(overrideShown(tart + u"-四只装"_s, u"58"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(getPrice).size(), loads + 2) << "offered once and asked for once";
    for (const QString& key : {u"6"_s, u"2"_s}) terminal().tapKey(key);
    ASSERT_EQ(price->amountField()->text(), u"62"_s);
    open = price;
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the override closed"_s));
    ASSERT_EQ(store().sent(setPrice).size(), saves + 2);
    EXPECT_EQ(storePrices(), (QMap<qint64, double>{{200, 18.5}, {201, 62.0}}));
    ASSERT_TRUE(terminal().waitUntil([&] { return sizes->footer()->priceText().contains(u"62"_s); }, u"the box at 62"_s))
        << sizes->footer()->priceText().toStdString();
    QPointer<GoodsAddDialog> adding(sizes);
    terminal().tap(sizes->footer()->mainButton(), u"Add"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !adding || !adding->isVisible(); }, u"the tart's goods dialog closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines() == QStringList{tart + u" | 四只装 | x 1"_s}; },
                                     u"the box in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_NE(bagRow(terminal(), tart, u"x 1"_s), nullptr);
    ASSERT_TRUE(terminal().waitText(u"62"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(getPrice).size(), loads + 2) << "the override offered again after the dialog";

    // Paid at it; the store records the box at 62.00 and the receipt reads it.
    Json* tartOrder = nullptr;
    ASSERT_NO_FATAL_FAILURE(payBagInCash(u"￥62"_s, beforeTart, tartOrder));
    EXPECT_DOUBLE_EQ((*tartOrder)[u"shouldPrice"].toReal(), 62.0) << Json::write(*tartOrder).toStdString();
    ASSERT_EQ((*tartOrder)[u"goods"].size(), 1) << Json::write(*tartOrder).toStdString();
    const Json& box = (*tartOrder)[u"goods"].at(0);
    EXPECT_EQ(box[u"goodsName"].toString(), tart);
    EXPECT_EQ(box[u"optionName"].toString(), u"四只装"_s);
    EXPECT_DOUBLE_EQ(box[u"unitPrice"].toReal(), 62.0) << Json::write(*tartOrder).toStdString();
    const QString tartLine = tart + u"(四只装) x1 ￥62.00"_s;
    const QStringList tartReceipt = waitPrintedTicket(terminal(), store(), u"收银小票"_s, tartLine);
    EXPECT_TRUE(tartReceipt.contains(u"实收 ￥62.00"_s)) << tartReceipt.join(u'\n').toStdString();
    terminal().expectSettled(u"after the tart's sale"_s);
}

}  // namespace
}  // namespace kelo::scenario
