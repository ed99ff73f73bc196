// The customer page reached from the side menu: a member found by mobile on
// the page's pad opens the member's detail with the Customer 360 tab, a
// service remark added there reaches the store and shows on the card, the
// balance tab lists the member's balance changes, and Switch Customer goes
// back to the search; a mobile without a member offers registration instead.
#include "demo_seed.h"
#include "scenario_test.h"

#include "pages/customer/member_info/customer_remark_dialog.h"
#include "support/test_support.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_text_field.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class CustomerManage : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The side menu's Customers entry opens the page on its search.
    void openCustomers() {
        terminal().tapText(u"客户管理"_s);
        ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
        terminal().expectNotLoading(u"on the customer search"_s);
    }

    void searchMobile(const QString& mobile) {
        for (QChar digit : mobile) terminal().tapKey(QString(digit));
        terminal().tapText(u"确定"_s);
    }

    static CustomerRemarkDialog* remarkDialog() {
        for (QWidget* top : CashierTerminal::windows())
            for (CustomerRemarkDialog* dialog : top->findChildren<CustomerRemarkDialog*>())
                if (dialog->isVisible()) return dialog;
        return nullptr;
    }
};

TEST_F(CustomerManage, a_member_found_by_mobile_gets_a_remark_on_the_customer_360_tab_and_is_switched_away) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    searchMobile(kMemberMobile);

    // The one match opens at once: the member's detail with the overview,
    // Switch Customer and the Customer 360 tab and its remark row.
    ASSERT_TRUE(terminal().waitText(u"切换会员"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"客户360"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"手动备注"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the member's detail"_s);
    EXPECT_EQ(terminal().findText(kSearchHint), nullptr) << shown().toStdString();
    // The mobile is looked up in the member list, the one match then by id.
    const auto listed = store().sent(u"api/store/v1/assistant/member/assistantMemberList"_s);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().queryValue(u"mobile").value_or(QString()), kMemberMobile);
    const auto searched = store().sent(u"api/store/v1/assistant/member/assistantMember"_s);
    ASSERT_FALSE(searched.isEmpty());
    EXPECT_EQ(searched.last().queryValue(u"memberId").value_or(QString()), QString::number(kMemberId));
    EXPECT_FALSE(store().sent(u"api/member/v1/operation/customerOperationDetail"_s).isEmpty());
    terminal().screenshot(u"the_members_detail"_s);

    // A remark typed in the remark dialog is sent for the member and shown
    // on the card once the dialog closes.
    terminal().tapText(u"手动备注"_s);
    ASSERT_TRUE(terminal().waitText(u"添加备注"_s)) << shown().toStdString();
    CustomerRemarkDialog* dialog = remarkDialog();
    ASSERT_NE(dialog, nullptr);
    terminal().type(dialog->field(), u"less sugar"_s);
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"备注：less sugar"_s)) << shown().toStdString();
    const auto added = store().sent(u"api/member/v1/operation/customerOperationRemarkAdd"_s);
    ASSERT_EQ(added.size(), 1);
    const Json body = demo::DemoStore::body(added.first());
    EXPECT_EQ(body[u"memberId"].toInt(), kMemberId);
    EXPECT_EQ(body[u"remark"].toString(), u"less sugar"_s);
    if (remarkDialog()) terminal().closeDialog(u"添加备注"_s, u"取消"_s);
    terminal().screenshot(u"the_remark_on_the_card"_s);

    // The balance tab lists the member's balance changes, asked for by mobile.
    terminal().tapText(u"余额流水"_s);
    ASSERT_TRUE(terminal().waitText(u"100.0 / 100.0 / 0.0"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"-18.5 / -18.5 / 0.0"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"备注：less sugar"_s), nullptr) << shown().toStdString();
    const auto logs = store().sent(u"api/member/v1/balance/log"_s);
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_EQ(logs.last().queryValue(u"memberKeyword").value_or(QString()), kMemberMobile);
    terminal().expectNotLoading(u"on the balance tab"_s);
    // The picture once the panels' slide is over.
    EXPECT_TRUE(test::waitFor([] {
        for (QWidget* top : CashierTerminal::windows())
            if (!top->findChildren<PanelTransition*>().isEmpty()) return false;
        return true;
    }, kPatience));
    terminal().screenshot(u"the_balance_tab"_s);

    // Switch Customer lets go of the member: the search is back, empty.
    terminal().tapText(u"切换会员"_s);
    ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return terminal().findText(u"张小满"_s) == nullptr; }, kPatience))
        << shown().toStdString();
    terminal().expectSettled(u"back on the customer search"_s);
}

TEST_F(CustomerManage, a_mobile_without_a_member_offers_registration) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    searchMobile(u"13900000009"_s);

    ASSERT_TRUE(terminal().waitText(u"找不到该客户，是否添加客户？"_s)) << shown().toStdString();
    terminal().screenshot(u"no_member_found"_s);
    const auto listed = store().sent(u"api/store/v1/assistant/member/assistantMemberList"_s);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().queryValue(u"mobile").value_or(QString()), u"13900000009"_s);
    // Declined, the search stays with its mobile and no member taken.
    terminal().closeDialog(u"找不到该客户，是否添加客户？"_s, u"取消"_s);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(terminal().findText(u"切换会员"_s), nullptr) << shown().toStdString();
    EXPECT_NE(terminal().findText(u"13900000009"_s), nullptr) << shown().toStdString();
    terminal().expectSettled(u"on the customer search"_s);
}

}  // namespace
}  // namespace kelo::scenario
