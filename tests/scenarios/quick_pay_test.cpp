// Quick pay from the order screen: the cash entry of the bar under the goods
// pays the bag without the settlement page, through the checkout the
// application installs.
#include "scenario_test.h"

#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"

#include <QElapsedTimer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class QuickPay : public ScenarioTest {};

TEST_F(QuickPay, cash_from_the_order_screen_pays_the_bag) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    // The terminal's quick pay entries, as the store settings page saves them.
    GlobalNotifier* global = terminal().scope()->read(globalNotifierRiver);
    global->cashSettings.quickBuyTypeList = {0, 1, 2, 3, 4};
    global->cashSettingsInfoSet();
    terminal().signIn();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));

    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    // The cash dialog opens over the menu with the 12 due; the customer hands
    // over 20, 8 back.
    QElapsedTimer sinceCash;
    sinceCash.start();
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"结算"_s)) << terminal().shownTexts().join(u" | ").toStdString();
    terminal().expectNotLoading(u"in the quick cash dialog"_s);
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
    terminal().tapKey(u"2"_s);
    terminal().tapKey(u"0"_s);
    EXPECT_TRUE(terminal().waitText(u"8"_s)) << terminal().shownTexts().join(u" | ").toStdString();
    // The application takes one tap in 500 ms (a double tap pays once); a
    // cashier's next tap after the dialog opened comes later than that.
    ASSERT_TRUE(test::waitFor([&] { return sinceCash.elapsed() > 600; }));
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the quick cash payment"_s);

    const bool submitted = test::waitFor([&] { return !store().sent(u"api/store/v1/assistant/order/submit").isEmpty(); }, kPatience);
    if (!submitted) terminal().failWithScreenshot(u"quick_pay_not_submitted"_s, u"no order submitted by the quick cash"_s);
    ASSERT_TRUE(submitted);
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 1);
    EXPECT_TRUE(submits.first().body.contains(R"("cash":true)")) << submits.first().body.toStdString();
    // The confirm was a quick cash one: no balance discount asked for.
    const auto confirms = store().sent(u"api/store/v1/assistant/order/confirm");
    ASSERT_FALSE(confirms.isEmpty());
    EXPECT_TRUE(confirms.last().body.contains(R"("balanceDiscount":false)")) << confirms.last().body.toStdString();

    // The result closes itself and leaves the menu with an empty bag.
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }, kPatience))
        << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_TRUE(test::waitFor([&] { return terminal().findText(u"结算"_s) == nullptr; }, kPatience))
        << terminal().shownTexts().join(u" | ").toStdString();
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
    terminal().screenshot(u"after_the_quick_cash"_s);
}

}  // namespace
}  // namespace kelo::scenario
