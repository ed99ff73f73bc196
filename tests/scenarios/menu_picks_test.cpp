// The menu's own discounts on a sale: the store's discount list opened
// from the strip's All, its discount of the day used and then replaced by
// a custom amount off (first confirmed empty and refused), the sale paid in
// cash at that price and recorded with the cashier's discount.
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_list.h"
#include "support/test_support.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QSet>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kPicksSubmit = u"api/store/v1/assistant/order/submit"_s;

class MenuPicks : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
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


}  // namespace
}  // namespace kelo::scenario
