// A sale at the counter, from the sign-in to the cash payment: goods of
// every kind into the bag, a line edited, the store's discount, cash with
// change, and what the back-end received.
#include "scenario_test.h"

#include "support/test_support.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class CounterSale : public ScenarioTest {
protected:
    QString bag() { return terminal().bagLines().join(u'\n'); }
    bool bagHas(const QString& line) {
        return test::waitFor([&] { return terminal().bagLines().contains(line); });
    }
};

TEST_F(CounterSale, sign_in_fill_the_bag_and_pay_cash_with_change) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(terminal().route(), u"/checkstand/menu"_s);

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
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().size() == 5; })) << bag().toStdString();
    // An open item at a price typed on its keypad.
    terminal().tapText(u"无码商品"_s);
    terminal().tapKey(u"8"_s);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().size() == 6; })) << bag().toStdString();

    // Editing the latte's line: a count of two, its options kept.
    terminal().tapText(u"拿铁"_s);
    terminal().tapKey(u"2"_s);
    terminal().tapText(u"修改"_s);
    ASSERT_TRUE(bagHas(u"拿铁 | 中杯/少冰 | x 2"_s)) << bag().toStdString();
    EXPECT_TRUE(terminal().waitText(u"总数：7"_s)) << terminal().shownTexts().join(u" | ").toStdString();

    // Pay; on the settlement page the store's discount of the day (5 % of 150).
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s));
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_TRUE(terminal().waitText(u"￥150"_s)) << terminal().shownTexts().join(u" | ").toStdString();
    terminal().tapText(u"会员日九五折"_s);
    ASSERT_TRUE(terminal().waitText(u"-￥7.5"_s)) << terminal().shownTexts().join(u" | ").toStdString();
    ASSERT_TRUE(terminal().waitText(u"￥142.5"_s));

    // Cash: the amount due stands in the field; the cashier clears it and
    // types the 200 handed over, 57.5 back.
    terminal().tapText(u"现金支付"_s);
    for (int i = 0; i < 5; ++i) terminal().tapKey(u"del"_s);  // "142.5"
    terminal().tapKey(u"2"_s);
    terminal().tapKey(u"0"_s);
    terminal().tapKey(u"0"_s);
    EXPECT_TRUE(terminal().waitText(u"57.5"_s)) << terminal().shownTexts().join(u" | ").toStdString();
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_FALSE(HasFailure());

    // One order reached the back-end, paid by cash at its submit: the 200
    // handed over, the store discount with it.
    const bool submitted = test::waitFor([&] { return !store().sent(u"api/store/v1/assistant/order/submit").isEmpty(); }, kPatience);
    if (!submitted) terminal().failWithScreenshot(u"not_submitted"_s, u"no order submitted after the cash payment"_s);
    ASSERT_TRUE(submitted);
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 1);
    const QByteArray& order = submits.first().body;
    EXPECT_TRUE(order.contains(R"("cash":true)")) << order.toStdString();
    EXPECT_TRUE(order.contains(R"("cashPrice":200)")) << order.toStdString();
    EXPECT_TRUE(order.contains("会员日九五折")) << order.toStdString();

    // Back at the menu with an empty bag.
    EXPECT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); })) << bag().toStdString();
    terminal().screenshot(u"after_the_sale"_s);
}

}  // namespace
}  // namespace kelo::scenario
