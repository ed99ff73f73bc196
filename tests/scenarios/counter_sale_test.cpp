// A sale at the counter, from the sign-in to the cash payment: goods of
// every kind into the bag, a line edited with its options kept, the store's
// discount chosen on the menu, cash with change; then what the back-end
// received, the receipt the printer printed, the order in the order list and
// what the customer display showed.
#include "sale_steps.h"
#include "demo_seed.h"
#include "scenario_test.h"

#include "pages/goods/remark/goods_remark.h"
#include "pages/order/ui/order_clamped_text.h"
#include "pages/order/widgets/detail/order_detail_goods.h"

#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/order_cash_discount_name.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "pages/checkstand/menu/components/goods_add/goods_price_and_count.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "widgets/common/kelo_label.h"

#include <QApplication>
#include <QLabel>
#include <QSet>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// A printed job's lines with the padding between their columns reduced to one space.
QStringList receiptLines(const QString& job) {
    QStringList out;
    for (const QString& line : job.split(u'\n'))
        if (const QString s = line.simplified(); !s.isEmpty()) out << s;
    return out;
}

QStringList displayLines(const SecondaryScreenApp* display) {
    QStringList names;
    if (display)
        for (const GoodsCartStruct& line : display->state().goodsList) names << line.goodsName;
    return names;
}

class CounterSale : public ScenarioTest {
protected:
    QString bag() { return terminal().bagLines().join(u'\n'); }
    QString shown() { return terminal().shownTexts().join(u" | "); }
    bool bagHas(const QString& line) {
        return terminal().waitUntil([&] { return terminal().bagLines().contains(line); }, u"bag line "_s + line);
    }
    bool bagSize(int lines) {
        return terminal().waitUntil([&] { return terminal().bagLines().size() == lines; },
                                    u"bag of "_s + QString::number(lines) + u" lines"_s);
    }
    // The menu strip's button of the store discount `name`.
    QWidget* discountButton(const QString& name) {
        QWidget* found = nullptr;
        terminal().waitUntil([&] {
            for (QWidget* top : CashierTerminal::windows())
                for (auto* button : top->findChildren<CashDiscountItem*>())
                    if (button->spec().name == name && CashierTerminal::shownAndReachable(button)) found = button;
            return found != nullptr;
        }, u"discount button "_s + name);
        return found;
    }
    // The add-goods dialog on screen, once it stands.
    GoodsAddDialog* goodsDialog() {
        GoodsAddDialog* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<GoodsAddDialog>()) != nullptr; }, u"goods dialog"_s);
        return dialog;
    }
    // What the dialog's option buttons show chosen: the spec and the attribute values.
    static QStringList chosenOptions(GoodsAddDialog* dialog) {
        QStringList chosen;
        if (!dialog || !dialog->options()) return chosen;
        GoodsDetailModel goods = dialog->options()->goods();
        GoodsOptionsEditor editor(goods, dialog->options()->index());
        for (const GoodsDetailSpecData& spec : editor.currentSpecs())
            if (spec.selected == true) chosen << spec.name.value_or(QString());
        for (const GoodsExtraStruct& value : editor.chosenAttributes()) chosen << value.name;
        return chosen;
    }
};

TEST_F(CounterSale, sign_in_fill_the_bag_and_pay_cash_with_change) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(terminal().route(), u"/checkstand/menu"_s);
    // The customer display stands on the second screen from the start; every
    // message it took is counted.
    SecondaryScreenApp* display = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (display = customerDisplay()) != nullptr; }, u"customer display"_s));
    QStringList displayed;
    QObject::connect(display, &SecondaryScreenApp::messageHandled, display, [&](const QString& key) { displayed << key; });

    // A plain item: a tap on its tile puts one in the bag.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(bagHas(u"珍珠奶茶 |  | x 1"_s)) << bag().toStdString();
    // Spec items: the dialog takes the size and, for the latte, the ice.
    terminal().tapText(u"咖啡"_s);
    terminal().tapGoods(u"美式咖啡"_s);
    terminal().tapText(u"大杯"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(bagHas(u"美式咖啡 | 大杯 | x 1"_s)) << bag().toStdString();
    // The menu may have gone back to its first category when it reloaded
    // (its second load after the sign-in); the cashier taps Coffee again.
    terminal().tapText(u"咖啡"_s);
    terminal().tapGoods(u"拿铁"_s);
    terminal().tapText(u"少冰"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(bagHas(u"拿铁 | 中杯/少冰 | x 1"_s)) << bag().toStdString();
    // A weighed item: half a kilogram typed on the dialog's keypad.
    terminal().tapText(u"称重零食"_s);
    terminal().tapGoods(u"每日坚果"_s);
    terminal().tapKey(u"."_s);
    terminal().tapKey(u"5"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(bagHas(u"每日坚果 |  | x 0.5千克"_s)) << bag().toStdString();
    // A set meal with the drink of its choice group.
    terminal().tapText(u"套餐"_s);
    terminal().tapGoods(u"下午茶套餐"_s);
    terminal().tapText(u"茉莉奶绿"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(bagSize(5)) << bag().toStdString();
    // An open item at a price typed on its keypad.
    terminal().tapText(u"无码商品"_s);
    terminal().tapKey(u"8"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(bagSize(6)) << bag().toStdString();

    // Editing the latte's line: the dialog opens with its size and ice and
    // its one cup; a count of two typed, Edit keeps the options.
    terminal().tap(bagRow(terminal(), u"拿铁"_s, u"x 1"_s), u"the latte's bag line"_s);
    GoodsAddDialog* dialog = goodsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(chosenOptions(dialog), (QStringList{u"中杯"_s, u"少冰"_s}));
    EXPECT_EQ(dialog->panel()->values().count, 1);
    terminal().tapKey(u"2"_s);
    terminal().tapText(u"修改"_s);
    ASSERT_TRUE(bagHas(u"拿铁 | 中杯/少冰 | x 2"_s)) << bag().toStdString();
    // Opened again, it shows the two cups with the same options; Edit
    // without a change leaves the line as it is.
    terminal().tap(bagRow(terminal(), u"拿铁"_s, u"x 2"_s), u"the latte's bag line again"_s);
    dialog = goodsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(chosenOptions(dialog), (QStringList{u"中杯"_s, u"少冰"_s}));
    EXPECT_EQ(dialog->panel()->values().count, 2);
    terminal().tapText(u"修改"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<GoodsAddDialog>(); }, u"goods dialog closed"_s));
    EXPECT_TRUE(bagHas(u"拿铁 | 中杯/少冰 | x 2"_s)) << bag().toStdString();
    ASSERT_TRUE(bagSize(6)) << bag().toStdString();
    EXPECT_TRUE(terminal().waitText(u"总数：7"_s)) << shown().toStdString();
    // The customer display follows the bag: its six lines.
    EXPECT_TRUE(terminal().waitUntil([&] { return displayLines(display).size() == 6; }, u"display of six lines"_s))
        << displayLines(display).join(u", ").toStdString();
    EXPECT_TRUE(displayLines(display).contains(u"拿铁"_s)) << displayLines(display).join(u", ").toStdString();

    // The store's discount of the day chosen on the menu's strip: the bag
    // shows its chip at once, with no other change of the bag.
    terminal().tap(discountButton(u"会员日九五折"_s), u"the discount of the day"_s);
    OrderCashDiscountName* chip = nullptr;
    const bool chipShown = terminal().waitUntil([&] {
        chip = terminal().findShown<OrderCashDiscountName>();
        return chip && chip->chip() && chip->chip()->isVisible();
    }, u"order discount chip"_s);
    EXPECT_TRUE(chipShown) << shown().toStdString();
    CheckStandNotifier* sale = terminal().scope()->peek(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    ASSERT_NE(sale->menuDatabase, nullptr);
    EXPECT_EQ(sale->menuDatabase->cashierDiscountJoinOrder.name.value_or(QString()), u"会员日九五折"_s);
    EXPECT_EQ(OrderCashDiscountName::label(sale->menuDatabase->cashierDiscountJoinOrder, u"￥"_s), u"9.5折"_s);
    // The bag's figures take it too: 7.5 off the 150.
    EXPECT_TRUE(terminal().waitText(u"共减免：￥7.5"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"142.5"_s)) << shown().toStdString();
    terminal().screenshot(u"the_discount_chip"_s);

    // Pay: the settlement page has the discount already (5 % of 150).
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s));
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_TRUE(terminal().waitText(u"￥150"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"-￥7.5"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"￥142.5"_s)) << shown().toStdString();
    // The display shows the bill's lines and the amount due.
    EXPECT_TRUE(terminal().waitUntil([&] {
        return displayed.contains(u"settlementGoods"_s) && displayLines(display).size() == 6 &&
               display->state().priceInfo.value(u"needPayPrice"_s) == 142.5;
    }, u"display of the bill"_s)) << displayed.join(u", ").toStdString();

    // Cash: the amount due stands in the field; the cashier clears it and
    // types the 200 handed over, 57.5 back.
    // The proposal shows selected, so one delete may clear it whole.
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CashPayDialog>() != nullptr; }, u"the cash dialog"_s));
    for (int i = 0; i < 5 && !terminal().findShown<CashPayDialog>()->amountField()->text().isEmpty(); ++i)
        terminal().tapKey(u"del"_s);  // "142.5"
    terminal().tapKey(u"2"_s);
    terminal().tapKey(u"0"_s);
    terminal().tapKey(u"0"_s);
    EXPECT_TRUE(terminal().waitText(u"57.5"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_FALSE(HasFailure());

    // One order reached the back-end, paid by cash at its submit: the 200
    // handed over, the store discount with it.
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/order/submit").isEmpty(); },
                                     u"order submitted"_s));
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 1);
    const QByteArray& order = submits.first().body;
    EXPECT_TRUE(order.contains(R"("cash":true)")) << order.toStdString();
    EXPECT_TRUE(order.contains(R"("cashPrice":200)")) << order.toStdString();
    EXPECT_TRUE(order.contains("会员日九五折")) << order.toStdString();

    // Back at the menu with an empty bag; the display told of the payment
    // and emptied.
    EXPECT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().isEmpty(); }, u"empty bag"_s)) << bag().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return displayed.contains(u"settlementPaySuccess"_s); }, u"display of the payment"_s))
        << displayed.join(u", ").toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return displayLines(display).isEmpty(); }, u"display emptied"_s))
        << displayLines(display).join(u", ").toStdString();
    EXPECT_FALSE(display->state().isPay);
    terminal().screenshot(u"after_the_sale"_s);

    // The receipt the store pushed reaches the receipt printer once, with
    // every line, the discount, the cash and the change.
    const auto jobsOf = [&](const QString& title) {
        QStringList found;
        for (const QString& job : store().printed())
            if (receiptLines(job).value(1) == title) found << job;
        return found;
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return !jobsOf(u"收银小票"_s).isEmpty(); }, u"receipt printed"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QStringList receipts = jobsOf(u"收银小票"_s);
    ASSERT_EQ(receipts.size(), 1) << receipts.join(u"\n---\n").toStdString();
    const QStringList receipt = receiptLines(receipts.first());
    const QString receiptText = receipt.join(u'\n');
    for (const QString& line : {u"拿铁(中杯,少冰) x2 ￥36.00"_s, u"美式咖啡(大杯) x1 ￥18.00"_s, u"珍珠奶茶 x1 ￥12.00"_s,
                                u"每日坚果 0.500千克 ￥44.00"_s, u"下午茶套餐 x1 ￥32.00"_s, u"- 茉莉奶绿 x1"_s,
                                u"商品金额 ￥150.00"_s, u"优惠 -￥7.50"_s, u"实收 ￥142.50"_s, u"现金 ￥200.00"_s,
                                u"找零 ￥57.50"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receiptText.toStdString();
    // The open item at its typed price (the demo store names no open item).
    EXPECT_TRUE(std::any_of(receipt.begin(), receipt.end(), [](const QString& l) { return l.endsWith(u"x1 ￥8.00"); }))
        << receiptText.toStdString();
    // Cash was taken: the drawer under the receipt printer is kicked open
    // through it, a job of nothing but the kick (the printer's file says the
    // drawer opened), once.
    const auto kicks = [&] {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    };
    EXPECT_TRUE(terminal().waitUntil([&] { return kicks() >= 1; }, u"drawer kicked"_s))
        << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(kicks(), 1);
    const auto tagLine = std::find_if(receipt.begin(), receipt.end(), [](const QString& l) { return l.startsWith(u"取餐号: "); });
    ASSERT_NE(tagLine, receipt.end()) << receiptText.toStdString();
    const QString tag = tagLine->mid(5);

    // The order list opens on the sale, with its lines, amount and tender.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_TRUE(terminal().waitText(u"取餐号："_s + tag)) << shown().toStdString();
    for (const QString& text : {u"支付金额：￥142.5"_s, u"现金"_s})
        EXPECT_TRUE(terminal().waitText(text)) << text.toStdString() << " not shown: " << shown().toStdString();
    // Every line in the detail's goods list (the last ones may lie below its
    // fold: the nuts' "0.5千克" takes two lines of its column), the weighed
    // one in the unit it was weighed in.
    const auto goodsTexts = [&] {
        QStringList out;
        if (auto* goods = terminal().findShown<OrderDetailGoods>(); goods && goods->complete())
            for (QWidget* w : goods->findChildren<QWidget*>()) {
                if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
                if (auto* name = qobject_cast<OrderClampedText*>(w)) out << name->text();
            }
        return out;
    };
    for (const QString& text : {u"拿铁"_s, u"美式咖啡"_s, u"珍珠奶茶"_s, u"每日坚果"_s, u"￥88 x 0.5千克"_s, u"下午茶套餐"_s})
        EXPECT_TRUE(terminal().waitUntil([&] { return goodsTexts().contains(text); }, text))
            << text.toStdString() << " not in the goods list: " << goodsTexts().join(u" | ").toStdString();
    terminal().screenshot(u"the_sale_in_the_order_list"_s);
}

// "少冰" for one customer's tea: the remark goes with that order only; the
// next customer's tea, the same line again, is made as it is.
TEST_F(CounterSale, a_goods_remark_goes_with_its_own_sale_only) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const QSet<qint64> atStart = orderIds(store());
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(bagHas(u"珍珠奶茶 |  | x 1"_s)) << bag().toStdString();
    GoodsRemark* remark = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (remark = terminal().findShown<GoodsRemark>()) != nullptr; },
                                     u"the tea's remark line"_s));
    terminal().tap(remark, u"the tea's remark"_s);
    terminal().tapText(u"少冰"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        remark = terminal().findShown<GoodsRemark>();
        return remark && remark->shownText() == u"少冰"_s;
    }, u"the remark on the tea"_s));
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* first = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (first = newOrder(store(), atStart)) != nullptr; }, u"the first order"_s));
    ASSERT_EQ((*first)[u"goods"].size(), 1);
    EXPECT_EQ((*first)[u"goods"].at(0)[u"remark"].toString(), u"少冰"_s);
    const qint64 firstId = (*first)[u"id"].toInt();

    // The next customer: the same tea, nothing said.
    const QSet<qint64> afterFirst = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_FALSE(HasFailure());
    for (GoodsRemark* r : terminal().window()->findChildren<GoodsRemark*>()) {
        if (!CashierTerminal::shownAndReachable(r)) continue;
        EXPECT_EQ(r->shownText(), QString()) << "the earlier remark shows again";
    }
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* second = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (second = newOrder(store(), afterFirst)) != nullptr; }, u"the second order"_s));
    ASSERT_EQ((*second)[u"goods"].size(), 1);
    EXPECT_EQ((*second)[u"goods"].at(0)[u"remark"].toString(), QString());
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 2);
    EXPECT_FALSE(submits.last().body.contains("少冰")) << submits.last().body.toStdString();
    EXPECT_EQ((*store().demo().findOrder(firstId))[u"goods"].at(0)[u"remark"].toString(), u"少冰"_s);
    terminal().expectSettled(u"after the second sale"_s);
}

// The store's discount chosen on the settlement page instead of the menu:
// its button in the operator column's order section shows the discount's
// text over its name; a tap puts it on the order, which is confirmed again
// with it, shows it in the bill and is paid and submitted with it.
TEST_F(CounterSale, a_store_discount_chosen_on_the_settlement_page_goes_with_the_order) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const QSet<qint64> atStart = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitText(u"￥12"_s)) << shown().toStdString();
    CashDiscountItem* button = settlementStoreDiscount(terminal(), u"会员日九五折"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->spec().optionText, u"9.5折"_s);
    EXPECT_EQ(button->height(), 38);
    const qsizetype confirms = store().sent(kConfirmPath).size();
    terminal().tap(button, u"the discount of the day on the settlement page"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        const auto sent = store().sent(kConfirmPath);
        return sent.size() > confirms &&
               demo::DemoStore::body(sent.last())[u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt() == 41;
    }, u"the order confirmed with the discount"_s));
    // 5 % of the tea's 12.
    EXPECT_TRUE(terminal().waitText(u"-￥0.6"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"￥11.4"_s)) << shown().toStdString();
    terminal().screenshot(u"the_discount_on_the_settlement_page"_s);
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), atStart)) != nullptr; }, u"the order"_s));
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_FALSE(submits.isEmpty());
    EXPECT_EQ(demo::DemoStore::body(submits.last())[u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt(), 41)
        << submits.last().body.toStdString();
    terminal().expectSettled(u"after the sale"_s);
}

}  // namespace
}  // namespace kelo::scenario
