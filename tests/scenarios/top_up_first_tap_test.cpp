// The top-up page, through the real start-up against the demo store: Cash
// tapped as the page opens, before the store has answered its tiers, pays
// the tier the page then chooses, never an amount of nothing.
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "support/test_support.h"

#include <memory>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kTiers = u"api/store/v1/assistant/member/assistantMemberBalance"_s;
const QString kTopUpSubmit = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;

class TopUpFirstTap : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(TopUpFirstTap, cash_tapped_before_the_tiers_came_pays_the_first_tier_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
    // The store's tiers, on their way until the cashier has tapped Cash.
    const Json tiers = store().demo().seedData(u"member_sales.json"_s, kTiers);
    ASSERT_TRUE(tiers[u"list"].isArray()) << "the demo's tiers";
    // Shared with the rule's predicate, which holds its own copy of the pointer: the flag stays
    // valid for the rule even when a failed ASSERT leaves the test body early.
    auto cashTapped = std::make_shared<bool>(false);
    // Added before the page is opened, so that the page's request for the tiers meets the hold.
    // The answer is withheld while the flag is false.
    store().backend().addRule({.method = "GET",
                               .path = kTiers,
                               .body = Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, tiers}}),
                               .holdWhile = [cashTapped] { return !*cashTapped; },
                               .times = 1});
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"现金支付"_s)) << shown().toStdString();
    // This coupon's text stands for the tiers being on screen. Without the check, a hold that did
    // not work would go unnoticed and the tap below would come after the tiers.
    ASSERT_EQ(terminal().findText(u"储值满减券"_s), nullptr) << "the tiers came before the tap";
    terminal().tapText(u"现金支付"_s);
    *cashTapped = true;

    DepositCashPayDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<DepositCashPayDialog>()) != nullptr; },
                                     u"the cash dialog"_s))
        << shown().toStdString();
    // The early tap did not make the page ask for the tiers a second time.
    ASSERT_EQ(store().sent(kTiers).size(), 1);
    EXPECT_DOUBLE_EQ(dialog->amount(), 100) << "the first tier's 100 in the cash field";
    terminal().screenshot(u"cash_of_the_first_tier"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"after the top-up"_s);
    const auto sent = store().sent(kTopUpSubmit);
    // Two taps, Cash and then 结算, but a single submit: the member is charged once.
    ASSERT_EQ(sent.size(), 1);
    const Json body = demo::DemoStore::body(sent.first());
    // The tier is sent by its id, 301, and the custom amount stays 0, so the 100 in the dialog is
    // not sent as a custom sum.
    EXPECT_EQ(body[u"id"].toInt(), 301) << sent.first().body.toStdString();
    EXPECT_EQ(body[u"cash"], Json(true));
    EXPECT_EQ(body[u"customBalancePrice"].toReal(), 0.0);
    EXPECT_EQ(terminal().toast(), u"支付成功"_s);
}

}  // namespace
}  // namespace kelo::scenario
