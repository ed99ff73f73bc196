// Quick Pay at a desk terminal: the desk panel's "快捷买单" opens the
// checkstand for a counter sale, whose order-type row holds the way back to
// the panel. A tea is sold and paid in cash there, and the checkstand stays
// in that sale's mode; its back button returns to the panel in desk mode.
// Left through its Orders entry with a tea in the bag, the sale goes on: the
// order list's "收银" leads back to the quick-pay checkstand, the tea still
// in its bag, and only its back button ends the sale at the panel.
#include "demo_seed.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/desk/desk_console/desk_panel.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/new_order_notice.h"
#include "widgets/business/windows_title_bar.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class DeskQuickPay : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    SettleCartType* cartType() { return terminal().scope()->read(settleCartTypeProvider); }
    // The bag's way back, when it shows.
    QWidget* backButton() {
        OrderTypeAndCode* row = terminal().findShown<OrderTypeAndCode>();
        QWidget* button = row ? row->menuButton() : nullptr;
        return button && CashierTerminal::shownAndReachable(button) ? button : nullptr;
    }
    void quickPay() {
        terminal().tapText(u"快捷买单"_s);
        ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the quick-pay checkstand"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return backButton() != nullptr; }, u"the way back to the panel"_s))
            << shown().toStdString();
        EXPECT_EQ(cartType()->state(), 0) << "a counter sale";
        EXPECT_EQ(cartType()->savedType(), SettleCartType::kDesk);
    }
};

TEST_F(DeskQuickPay, the_quick_pay_checkstand_leads_back_to_the_panel_and_leaving_it_keeps_its_bag) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandPay.cashDrawer"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the desk panel"_s);

    ASSERT_NO_FATAL_FAILURE(quickPay());
    terminal().screenshot(u"desk_quick_pay_checkstand"_s);
    // A tea paid in cash: the checkstand after it is the quick-pay one still.
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_EQ(store().sent(u"api/store/v1/assistant/order/submit"_s).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(u"api/store/v1/assistant/order/submit"_s).first())[u"deskId"].toInt(), 0);
    ASSERT_TRUE(terminal().waitUntil([&] { return backButton() != nullptr; }, u"the way back after the sale"_s))
        << shown().toStdString();
    EXPECT_EQ(cartType()->state(), 0);

    terminal().tap(backButton(), u"the bag's back button"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"back on the desk panel"_s);
    EXPECT_EQ(cartType()->state(), SettleCartType::kDesk);

    // Quick Pay again, a tea in the bag, left through the Orders entry of its
    // tool bar. The tea is tapped once Quick Pay's own emptying of the cart
    // has its answer (a line added before it would go with it).
    ASSERT_NO_FATAL_FAILURE(quickPay());
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
    ASSERT_TRUE(terminal().waitUntil([&] { return !sale->cartGoodsEmptying; }, u"Quick Pay's cart emptied"_s));
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    NewOrderNoticeWidget* orders = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (orders = terminal().findShown<NewOrderNoticeWidget>()) != nullptr; },
                                     u"the Orders entry"_s));
    terminal().tap(orders, u"the Orders entry"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/order-list"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the order list"_s);
    EXPECT_EQ(cartType()->state(), 0) << "the quick-pay sale goes on while its page is away";
    EXPECT_EQ(cartType()->savedType(), SettleCartType::kDesk);
    WindowsTitleBarContainer* bar = terminal().findShown<WindowsTitleBarContainer>();
    ASSERT_NE(bar, nullptr);
    windows_title_bar::MenuItem* pos = bar->item(kMenu);
    ASSERT_NE(pos, nullptr) << "the title bar's 收银 leads to the quick-pay checkstand";
    terminal().tap(pos, u"the title bar's 收银"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return backButton() != nullptr; }, u"the quick-pay checkstand again"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the quick-pay checkstand again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); },
                                     u"the tea still in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/order/submit"_s).size(), 1) << "nothing more was sold";

    // Its back button ends the sale: the panel, in desk mode.
    terminal().tap(backButton(), u"the bag's back button"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskPanel>() != nullptr; }, u"the desk panel"_s));
    terminal().expectNotLoading(u"on the desk panel again"_s);
    EXPECT_EQ(cartType()->state(), SettleCartType::kDesk);
}

}  // namespace
}  // namespace kelo::scenario
