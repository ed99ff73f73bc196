// The sale-road states the seed's store does not show, each in a store of
// its own (an account of the demo store), walked from the sign-in to a paid
// sale: a required-items plan with its warning and its list, store item
// discounts priced into the sale, and an add-on deal taken at the
// settlement. Each bad-input case meets a fault of its endpoint: the
// cashier is told and nothing of the sale is lost.
#include "account_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/bag_swipe.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"
#include "support/test_support.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_label.h"

#include <QMap>
#include <QSet>
#include <QUrlQuery>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr auto kPlanPath = "api/store/v1/assistant/cart/get-store-must-plan";
constexpr auto kSubmitPath = "api/store/v1/assistant/order/submit";
constexpr auto kConfirmPath = "api/store/v1/assistant/order/confirm";
constexpr auto kExchangePath = "api/store/v1/assistant/exchangeGoods/list";

class CheckstandStates : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The terminal started on the sign-in page, then the account's sign-in.
    void signInTo(const QString& mobile) {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), mobile));
    }
    static QStringList goodsNames(const Json& order) {
        QStringList names;
        for (const Json& g : order[u"goods"].toArray()) names << g[u"goodsName"].toString();
        names.sort();
        return names;
    }
    MustGoodsListDialog* listDialog() { return terminal().findShown<MustGoodsListDialog>(); }
    // The item discount button of the add-goods dialog that reads `text`
    // (its option text; the buttons draw their texts), nullptr when none.
    static CashDiscountItem* itemDiscountButton(const QString& text) {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* row : top->findChildren<GoodsCashDiscountSlider*>())
                if (row->isVisible())
                    for (auto* b : row->findChildren<CashDiscountItem*>())
                        if (b->isVisible() && b->spec().optionText == text) return b;
        return nullptr;
    }
};

// The plan asks for one 芝士蛋糕 in every sale: the menu lists it when the
// plan comes, the pay button warns while the bag lacks it, the list adds
// it without leaving the dialog, and the sale of both is paid.
TEST_F(CheckstandStates, a_required_item_is_asked_for_added_from_its_list_and_sold) {
    ASSERT_NO_FATAL_FAILURE(signInTo(u"13833330001"_s));
    // The plan came for a counter sale without a desk, and the menu shows
    // its list at once, since the empty bag lacks the cake.
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString::fromLatin1(kPlanPath)).isEmpty(); },
                                     u"the plan fetched"_s));
    const QUrlQuery planQuery(store().sent(QString::fromLatin1(kPlanPath)).last().query);
    EXPECT_EQ(planQuery.queryItemValue(u"deskId"_s), u"0"_s);
    EXPECT_EQ(planQuery.queryItemValue(u"orderType"_s), u"0"_s);
    ASSERT_TRUE(terminal().waitText(u"请选择必点商品"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"请确认以下必点商品信息"_s)) << shown().toStdString();
    terminal().screenshot(u"required_items_listed"_s);
    terminal().closeDialog(u"请选择必点商品"_s, u"取消"_s);

    // The tea alone: the pay button warns, and its list adds the cake.
    const QSet<qint64> before = orderIds(store());
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the tea in the bag"_s));
    // The pay button says what is missing, and warns.
    ASSERT_TRUE(terminal().waitText(u"选必选品并收银"_s)) << shown().toStdString();
    terminal().tapText(u"选必选品并收银"_s);
    ASSERT_TRUE(terminal().waitText(u"当前购物车中未选择必点商品"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"忽略后不再进行必点判断，请谨慎操作"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
    terminal().screenshot(u"required_items_warning"_s);
    terminal().tapText(u"选择必点商品"_s);
    MustGoodsListDialog* list = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (list = listDialog()) != nullptr && list->tiles().size() == 1; },
                                     u"the list of the required items"_s))
        << shown().toStdString();
    GoodsItem* cake = list->tiles().first();
    EXPECT_EQ(cake->goods().name, u"芝士蛋糕"_s);
    auto* stepper = qobject_cast<KeloAddAndMinus*>(cake->requiredControl());
    ASSERT_NE(stepper, nullptr) << "the cake's tile has no stepper";
    terminal().tap(stepper->plusButton(), u"the cake's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 2; }, u"the cake in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_TRUE(terminal().bagLines().contains(u"芝士蛋糕 |  | x 1"_s)) << terminal().bagLines().join(u'\n').toStdString();
    terminal().closeDialog(u"请选择必点商品"_s, u"确定"_s);
    // The cake's line carries the required tag, and nothing is missing now.
    EXPECT_TRUE(terminal().waitText(u"必点"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"收银"_s)) << shown().toStdString();
    terminal().screenshot(u"required_item_in_the_bag"_s);

    // The pay button goes to the settlement.
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_EQ(goodsNames(*order), (QStringList{u"珍珠奶茶"_s, u"芝士蛋糕"_s}));
    EXPECT_DOUBLE_EQ((*order)[u"payPrice"].toReal(), 34.0);
    terminal().expectSettled(u"after the sale"_s);
}

// Bad input: the store refuses the plan. The cashier reads why, no plan is
// in force (the pay button does not warn), and the tea is sold.
TEST_F(CheckstandStates, a_refused_plan_is_told_and_the_sale_goes_on) {
    injectFault(store(), "GET", QString::fromLatin1(kPlanPath), StoreFault::refusal, {.times = -1});
    ASSERT_NO_FATAL_FAILURE(signInTo(u"13833330001"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refused plan told"_s))
        << terminal().toast().toStdString();
    const QSet<qint64> before = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    EXPECT_EQ(terminal().findText(u"当前购物车中未选择必点商品"_s), nullptr);
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_EQ(goodsNames(*order), QStringList{u"珍珠奶茶"_s});
    terminal().expectSettled(u"after the sale"_s);
}

// The store's item discounts: the coffee's dialog offers "新品八折" (its
// row reads 8折), the cashier chooses it with the large cup; the tea, added
// at once, is opened from its bag line, whose dialog offers the tea's two
// discounts, and takes "立减2元" (￥2). The sale is priced and paid at 14.40
// and 10.00; the submit names each store discount for its line.
TEST_F(CheckstandStates, a_store_item_discount_is_chosen_and_the_sale_paid_at_its_price) {
    ASSERT_NO_FATAL_FAILURE(signInTo(u"13833330002"_s));
    const QSet<qint64> before = orderIds(store());
    terminal().tapText(u"咖啡"_s);
    terminal().tapGoods(u"美式咖啡"_s);
    CashDiscountItem* eightTenths = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (eightTenths = itemDiscountButton(u"8折"_s)) != nullptr; },
                                     u"the coffee's item discounts"_s))
        << shown().toStdString();
    EXPECT_EQ(eightTenths->spec().name, u"新品八折"_s);
    // The tea's "立减2元" is not the coffee's.
    EXPECT_EQ(itemDiscountButton(u"￥2"_s), nullptr);
    terminal().tapText(u"大杯"_s);
    terminal().tap(itemDiscountButton(u"8折"_s), u"the 8折 discount"_s);
    terminal().screenshot(u"item_discount_chosen"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"美式咖啡 | 大杯 | x 1"_s); },
                                     u"the coffee in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();

    // The tea goes in at once; its line's dialog offers the tea's discounts.
    terminal().tapText(u"奶茶"_s);
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); },
                                     u"the tea in the bag"_s));
    // The tea's row in the bag: the one whose line reads its name.
    CsOrderGoodsItem* teaLine = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            teaLine = nullptr;
            auto* bag = terminal().findShown<BagGoodsList>();
            if (!bag) return false;
            for (BagSwipeRow* row : bag->rows()) {
                auto* item = row->findChild<CsOrderGoodsItem*>();
                if (!item || !CashierTerminal::shownAndReachable(item)) continue;
                auto* name = item->findChild<KeloElidedLabel*>(u"lineName"_s);
                if (name && name->text() == u"珍珠奶茶"_s) teaLine = item;
            }
            return teaLine != nullptr;
        },
        u"the tea's line"_s));
    terminal().tap(teaLine, u"the tea's line"_s);
    GoodsAddDialog* edit = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            edit = terminal().findShown<GoodsAddDialog>();
            return edit && edit->args().mode == GoodsAddDialogMode::edit && itemDiscountButton(u"￥2"_s) != nullptr;
        },
        u"the tea's discounts in its dialog"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"in the tea's dialog"_s);
    EXPECT_NE(itemDiscountButton(u"8折"_s), nullptr);
    // The dialog slides in: its button is tapped once it stands still.
    QPoint last(-1, -1);
    int still = 0;
    terminal().waitUntil([&] {
        CashDiscountItem* b = itemDiscountButton(u"￥2"_s);
        const QPoint now = b ? b->mapToGlobal(b->rect().center()) : QPoint();
        still = now == last ? still + 1 : 0;
        last = now;
        return still >= 5;
    }, u"the tea's dialog standing still"_s);
    terminal().tap(itemDiscountButton(u"￥2"_s), u"the ￥2 discount"_s);
    terminal().screenshot(u"line_discount_chosen"_s);
    terminal().tap(edit->footer()->mainButton(), u"the dialog's Edit"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsAddDialog>() == nullptr; }, u"the dialog closes"_s));

    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_TRUE(terminal().waitText(u"￥24.4"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_DOUBLE_EQ((*order)[u"payPrice"].toReal(), 24.4);
    const auto submits = store().sent(QString::fromLatin1(kSubmitPath));
    ASSERT_FALSE(submits.isEmpty());
    const Json submit = demo::DemoStore::body(submits.last());
    ASSERT_EQ(submit[u"cashierDiscountJoinGoods"].size(), 2) << submits.last().body.toStdString();
    QMap<qint64, Json> byId;
    for (const Json& e : submit[u"cashierDiscountJoinGoods"].toArray()) byId.insert(e[u"cashierDiscountId"].toInt(), e);
    ASSERT_TRUE(byId.contains(51) && byId.contains(52)) << submits.last().body.toStdString();
    EXPECT_EQ(byId[51][u"discountType"].toInt(), 0);
    EXPECT_DOUBLE_EQ(byId[51][u"discountValue"].toReal(), 8.0);
    EXPECT_EQ(byId[51][u"goodsNum"].toInt(), 1);
    EXPECT_EQ(byId[52][u"discountType"].toInt(), 1);
    EXPECT_DOUBLE_EQ(byId[52][u"discountValue"].toReal(), 2.0);
    EXPECT_EQ(byId[52][u"goodsNum"].toInt(), 1);
    terminal().expectSettled(u"after the sale"_s);
}

// Bad input: the store's discount settings come back malformed at the
// sign-in. The cashier is told, the coffee is offered no discount, and it
// is sold at its own price.
TEST_F(CheckstandStates, malformed_discount_settings_are_told_and_the_goods_sold_at_their_price) {
    injectFault(store(), "GET", u"api/store/v1/assistant/order/getStoreCashierDiscount"_s, StoreFault::wrongTypes,
                {.times = -1});
    ASSERT_NO_FATAL_FAILURE(signInTo(u"13833330002"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the bad settings told"_s));
    const QSet<qint64> before = orderIds(store());
    terminal().tapText(u"咖啡"_s);
    terminal().tapGoods(u"美式咖啡"_s);
    ASSERT_TRUE(terminal().waitText(u"大杯"_s)) << shown().toStdString();
    EXPECT_EQ(itemDiscountButton(u"8折"_s), nullptr);
    terminal().tapText(u"大杯"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"美式咖啡 | 大杯 | x 1"_s); },
                                     u"the coffee in the bag"_s));
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_DOUBLE_EQ((*order)[u"payPrice"].toReal(), 18.0);
    terminal().expectSettled(u"after the sale"_s);
}

// The add-on deal: the settlement page offers it on its banner, the cashier
// takes one 葡式蛋挞 at 3.00 in its dialog, the bill lists it among the goods
// and the sale is paid at 15.00; the confirm carried the add-on line and the
// submit the deal's id, and the order holds the tart as an add-on line.
TEST_F(CheckstandStates, an_add_on_deal_is_taken_at_the_settlement_and_paid) {
    ASSERT_NO_FATAL_FAILURE(signInTo(u"13833330003"_s));
    const QSet<qint64> before = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    // The offers were asked for this counter sale: no desk, no member, the takeout scene.
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString::fromLatin1(kExchangePath)).isEmpty(); },
                                     u"the offers asked for"_s));
    const QUrlQuery asked(store().sent(QString::fromLatin1(kExchangePath)).last().query);
    EXPECT_EQ(asked.queryItemValue(u"scene"_s), u"0"_s);
    EXPECT_EQ(asked.queryItemValue(u"memberId"_s), u"0"_s);
    ASSERT_TRUE(terminal().waitText(u"本单可享超值换购活动"_s)) << shown().toStdString();
    terminal().tapText(u"立即加购"_s);
    ExchangeGoodsDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (dialog = terminal().findShown<ExchangeGoodsDialog>()) != nullptr && dialog->items().size() == 1; },
        u"the add-on offers"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"请选择换购商品"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"葡式蛋挞"_s)) << shown().toStdString();
    terminal().tap(dialog->items().first()->stepper()->plusButton(), u"the tart's plus"_s);
    terminal().screenshot(u"add_on_chosen"_s);
    const qsizetype confirmsBefore = store().sent(QString::fromLatin1(kConfirmPath)).size();
    terminal().closeDialog(u"请选择换购商品"_s, u"确定"_s);
    // The next confirm carries the tart; the bill shows it and the new amount.
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return store().sent(QString::fromLatin1(kConfirmPath)).size() > confirmsBefore; }, u"the confirm with the tart"_s));
    const Json confirm = demo::DemoStore::body(store().sent(QString::fromLatin1(kConfirmPath)).last());
    ASSERT_EQ(confirm[u"exchangeGoodsData"].size(), 1) << Json::write(confirm).toStdString();
    const Json& taken = confirm[u"exchangeGoodsData"].at(0);
    EXPECT_EQ(taken[u"goodsId"].toInt(), 15);
    EXPECT_EQ(taken[u"specId"].toInt(), 150);
    EXPECT_EQ(taken[u"num"].toInt(), 1);
    EXPECT_DOUBLE_EQ(taken[u"unitPrice"].toReal(), 3.0);
    EXPECT_DOUBLE_EQ(taken[u"price"].toReal(), 3.0);
    terminal().expectNotLoading(u"after the add-on"_s);
    ASSERT_TRUE(terminal().waitText(u"葡式蛋挞"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"￥15"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_EQ(goodsNames(*order), (QStringList{u"珍珠奶茶"_s, u"葡式蛋挞"_s}));
    EXPECT_DOUBLE_EQ((*order)[u"payPrice"].toReal(), 15.0);
    for (const Json& g : (*order)[u"goods"].toArray())
        EXPECT_EQ(g[u"isExchangeGoods"].toInt(), g[u"goodsName"].toString() == u"葡式蛋挞"_s ? 1 : 0) << Json::write(g).toStdString();
    const Json submit = demo::DemoStore::body(store().sent(QString::fromLatin1(kSubmitPath)).last());
    EXPECT_EQ(submit[u"exchangeGoodsId"].toInt(), 7001);
    EXPECT_EQ(submit[u"exchangeGoodsData"].size(), 1) << Json::write(submit).toStdString();
    terminal().expectSettled(u"after the sale"_s);
}

// Bad input: the store refuses the add-on offers. The cashier reads why,
// the page offers no deal, and the tea is paid as it stands.
TEST_F(CheckstandStates, refused_add_on_offers_are_told_and_the_sale_paid_without_them) {
    ASSERT_NO_FATAL_FAILURE(signInTo(u"13833330003"_s));
    injectFault(store(), "GET", QString::fromLatin1(kExchangePath), StoreFault::refusal, {.times = -1});
    const QSet<qint64> before = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refused offers told"_s))
        << terminal().toast().toStdString();
    EXPECT_EQ(terminal().findText(u"本单可享超值换购活动"_s), nullptr) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_EQ(goodsNames(*order), QStringList{u"珍珠奶茶"_s});
    EXPECT_DOUBLE_EQ((*order)[u"payPrice"].toReal(), 12.0);
    terminal().expectSettled(u"after the sale"_s);
}

}  // namespace
}  // namespace kelo::scenario
