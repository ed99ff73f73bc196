// A member sale paid from the member's stored balance: the member found by
// mobile through the bag's member card, a goods with a member price added,
// the balance taken on the settlement page after the member's pay password
// typed on the keypad; and a wrong pay password refused with the store's
// message, the sale still there to be paid another way. A customer new to
// the store registered from the same drawer with the SMS code the store
// sent, taken for the sale and let go again.
#include "demo_seed.h"
#include "desk_steps.h"
#include "member_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "settings_steps.h"

#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_field.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/settlement/flow/computed_order_price.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "provider/provider_scope.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "support/test_support.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <QLabel>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class MemberSale : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    double memberBalance() {
        const Json* member = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        return member ? (*member)[u"balance"].toReal() : -1;
    }

    // The member found by mobile on the member drawer's pad and chosen for
    // the sale; the bag's member card shows the member.
    void chooseMember() {
        ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
        ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    }

    // The member's price in the bag, then the settlement page.
    void jasmineToSettlement() {
        terminal().tapGoods(u"茉莉奶绿"_s);
        ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); }))
            << terminal().bagLines().join(u'\n').toStdString();
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
    }

    // The balance dialog opened with the amount due, confirmed, and the pay
    // password dialog up.
    void balanceToPassword() {
        terminal().tapText(u"余额支付"_s);
        ASSERT_TRUE(terminal().waitText(u"可用余额 ￥11"_s)) << shown().toStdString();
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitText(u"输入密码"_s)) << shown().toStdString();
    }

    void typePassword(const QString& password) {
        for (QChar digit : password) terminal().tapKey(QString(digit));
        terminal().tapText(t().common.confirm);
    }
};

// In English the bill's balance line is named as the store words it.
TEST_F(MemberSale, in_english_the_bill_names_the_balance_it_takes_as_the_store_words_it) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
    ASSERT_TRUE(terminal().waitText(t().customer.memberInfoCard.tapToSelectCustomer)) << shown().toStdString();
    terminal().tapText(t().customer.memberInfoCard.tapToSelectCustomer);
    for (QChar digit : kMemberMobile) terminal().tapKey(QString(digit));
    terminal().tapKey(t().common.confirm);
    ASSERT_TRUE(terminal().waitText(t().customer.memberDrawer.detail.cancelSelection)) << shown().toStdString();
    terminal().expectNotLoading(u"on the member's details"_s);
    terminal().tapText(t().customer.memberDrawer.detail.chooseCustomer);
    ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(t().checkstand.shoppingBag.checkout);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    terminal().tapText(t().settlement.payment.balancePay);
    ASSERT_TRUE(terminal().waitText(u"Available: ￥11"_s)) << shown().toStdString();
    terminal().tapText(t().common.confirm);
    ASSERT_TRUE(terminal().waitText(t().settlement.passwordDialog.inputPassword)) << shown().toStdString();
    typePassword(u"123456"_s);
    ASSERT_TRUE(terminal().waitText(u"-￥11"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the balance"_s);
    EXPECT_TRUE(terminal().waitText(u"Balance"_s)) << shown().toStdString();
    EXPECT_FALSE(shown().contains(u"余额"_s)) << shown().toStdString();
    terminal().screenshot(u"the_balance_on_the_bill_en"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(MemberSale, the_balance_pays_the_sale_after_the_pay_password_typed_on_the_keypad) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(chooseMember());
    ASSERT_NO_FATAL_FAILURE(jasmineToSettlement());
    // The member's price: 13 less 2.
    EXPECT_TRUE(terminal().waitText(u"会员价优惠"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(balanceToPassword());

    typePassword(u"123456"_s);
    const bool passed = test::waitFor([&] { return terminal().findText(u"输入密码"_s) == nullptr; }, kPatience);
    if (!passed) terminal().failWithScreenshot(u"password_not_taken"_s, u"the pay password dialog stays: "_s + shown());
    ASSERT_TRUE(passed);
    const auto verified = store().sent(u"api/store/v1/assistant/member/assistantMemberVerifyPayPassword");
    ASSERT_EQ(verified.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(verified.first()), Json::object({{u"memberId"_s, kMemberId}, {u"payPassword"_s, u"123456"_s}}));
    // The bill takes the 11 from the balance and nothing is left to pay.
    ASSERT_TRUE(terminal().waitText(u"-￥11"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the balance"_s);
    terminal().screenshot(u"the_balance_on_the_bill"_s);

    ASSERT_TRUE(test::waitFor(checkoutTakesTaps, kPatience));
    // The store prints through the push channel: the receipt of a sale paid
    // before the terminal listens there is never printed.
    ASSERT_TRUE(test::waitFor(
        [&] {
            KeloMqttClient* push = terminal().scope()->peek(keloMqttClient);
            return push && push->isConnected();
        },
        kPatience))
        << "the terminal's push client never connected";
    terminal().tapText(u"结账"_s);
    terminal().expectNotLoading(u"after the checkout"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }, kPatience))
        << terminal().bagLines().join(u'\n').toStdString();
    // The paid sale lets go of the member.
    EXPECT_TRUE(terminal().waitText(u"点击选择客户"_s)) << shown().toStdString();

    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 1);
    const Json submit = demo::DemoStore::body(submits.first());
    EXPECT_EQ(submit[u"memberId"].toInt(), kMemberId);
    EXPECT_TRUE(submit[u"balanceDiscount"].toBool());
    EXPECT_DOUBLE_EQ(submit[u"usedBalanceVal"].toReal(), 11.0);
    EXPECT_FALSE(submit[u"cash"].toBool());
    EXPECT_DOUBLE_EQ(memberBalance(), 189.0);

    // The receipt names the balance as the tender.
    QString receipt;
    const bool printed = test::waitFor(
        [&] {
            for (const QString& job : store().printed())
                if (job.contains(u"收银小票"_s) && job.contains(u"茉莉奶绿"_s)) receipt = job;
            return !receipt.isEmpty();
        },
        kPatience);
    if (!printed)
        terminal().failWithScreenshot(u"receipt_not_printed"_s, u"printed: "_s + store().printed().join(u"\n---\n"));
    ASSERT_TRUE(printed);
    QStringList lines;
    for (const QString& line : receipt.split(u'\n'))
        if (const QString l = line.simplified(); !l.isEmpty()) lines << l;
    // It adds up: the line at its price comes to the goods amount, the member price its own line off it.
    for (const QString& line : {u"茉莉奶绿 x1 ￥13.00"_s, u"商品金额 ￥13.00"_s, u"会员价优惠 -￥2.00"_s, u"实收 ￥11.00"_s, u"余额 ￥11.00"_s})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " not in\n" << lines.join(u'\n').toStdString();
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"现金"); }))
        << lines.join(u'\n').toStdString();
}

TEST_F(MemberSale, a_wrong_pay_password_is_refused_with_the_stores_message_and_the_sale_is_paid_another_way) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(chooseMember());
    ASSERT_NO_FATAL_FAILURE(jasmineToSettlement());
    ASSERT_NO_FATAL_FAILURE(balanceToPassword());

    typePassword(u"111111"_s);
    ASSERT_TRUE(terminal().waitText(u"支付密码错误"_s)) << shown().toStdString();
    terminal().screenshot(u"the_wrong_password"_s);
    // The dialog stays for another try; nothing was taken off.
    EXPECT_NE(terminal().findText(u"输入密码"_s), nullptr) << shown().toStdString();
    const auto verified = store().sent(u"api/store/v1/assistant/member/assistantMemberVerifyPayPassword");
    ASSERT_EQ(verified.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(verified.first())[u"payPassword"].toString(), u"111111"_s);
    for (const auto& confirm : store().sent(u"api/store/v1/assistant/order/confirm"))
        EXPECT_FALSE(demo::DemoStore::body(confirm)[u"balanceDiscount"].toBool()) << confirm.body.toStdString();
    EXPECT_DOUBLE_EQ(memberBalance(), 200.0);

    // Cancelled, the balance dialog is back with its amount; cancelled too,
    // the settlement page still asks for the 11.
    terminal().closeDialog(u"输入密码"_s, u"取消"_s);
    EXPECT_TRUE(terminal().waitText(u"可用余额 ￥11"_s)) << shown().toStdString();
    terminal().closeDialog(u"可用余额 ￥11"_s, u"取消"_s);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(terminal().findText(u"-￥11"_s), nullptr) << shown().toStdString();
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();

    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 1);
    const Json submit = demo::DemoStore::body(submits.first());
    EXPECT_TRUE(submit[u"cash"].toBool());
    EXPECT_FALSE(submit[u"balanceDiscount"].toBool());
    EXPECT_DOUBLE_EQ(submit[u"cashPrice"].toReal(), 11.0);
    EXPECT_DOUBLE_EQ(memberBalance(), 200.0);
}

TEST_F(MemberSale, a_new_customer_registers_from_the_bag_with_the_sms_code_and_is_let_go_again) {
    const QString mobile = u"13900000123"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    MemberAddForm* form = openRegistrationFor(terminal(), mobile);
    ASSERT_NE(form, nullptr);
    // The number searched for is the new member's.
    EXPECT_EQ(form->mobile(), mobile);
    ASSERT_TRUE(form->mobileVerify()) << "the demo brand asks for the SMS code";

    // The SMS code is sent once the captcha's code is typed.
    ASSERT_NO_FATAL_FAILURE(sendRegistrationCode(terminal()));
    const auto sent = store().sent(u"api/member/v1/member/brandMemberRegisterVerifyCodeSend");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(sent.first())[u"mobile"].toString(), mobile);
    EXPECT_EQ(demo::DemoStore::body(sent.first())[u"captchaCode"].toString(), u"2468"_s);
    // The countdown runs instead of the send button's label.
    EXPECT_FALSE(form->sendCodeEnabled());

    terminal().type(form->codeInput(), u"1357"_s);
    // Key presses carry Latin letters only (a Chinese name comes through the input method).
    terminal().type(form->nameInput(), u"Lily"_s);
    ASSERT_EQ(form->code(), u"1357"_s);
    terminal().screenshot(u"the_registration"_s);
    terminal().tapText(u"新增"_s);
    terminal().expectNotLoading(u"after the registration"_s);
    // The drawer shows the new member's details; chosen, the drawer goes
    // and the bag's card shows the member.
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findShown<MemberAddForm>(), nullptr) << shown().toStdString();
    EXPECT_NE(terminal().findText(u"13900000123"_s), nullptr) << shown().toStdString();
    terminal().expectNotLoading(u"on the new member's details"_s);
    terminal().tapText(u"选择客户"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().findText(u"取消选择"_s) == nullptr; }, kPatience))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"Lily"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"点击选择客户"_s), nullptr) << shown().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<MemberDrawer>() == nullptr; }, kPatience))
        << shown().toStdString();
    terminal().expectSettled(u"with the new member chosen"_s);
    const auto added = store().sent(u"api/store/v1/assistant/member/assistantMemberAdd");
    ASSERT_EQ(added.size(), 1);
    const Json body = demo::DemoStore::body(added.first());
    EXPECT_EQ(body[u"mobile"].toString(), mobile);
    EXPECT_EQ(body[u"name"].toString(), u"Lily"_s);
    EXPECT_EQ(body[u"code"], Json(qint64(1357))) << "the code travels as an integer";

    // A goods at the member's price, then the member let go from the drawer:
    // the card asks for a customer again and the sale stays.
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    // The bag's list shows the line at the member's price.
    EXPECT_TRUE(terminal().waitText(u"清空"_s)) << shown().toStdString();
    EXPECT_NE(terminal().findText(u"共减免：￥2"_s), nullptr) << shown().toStdString();
    terminal().screenshot(u"the_new_member_on_the_bag"_s);
    terminal().tapText(u"Lily"_s);
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the member's details"_s);
    terminal().tapText(u"取消选择"_s);
    ASSERT_TRUE(terminal().waitText(u"点击选择客户"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"Lily"_s), nullptr) << shown().toStdString();
    EXPECT_EQ(terminal().bagLines(), QStringList{u"茉莉奶绿 |  | x 1"_s});
    terminal().expectSettled(u"after the member let go"_s);
}

// A member's level changed from the level tile of the member drawer, beside
// the sale: the drawer's tile and the sale's member read the new level once
// the store took it; a change the store refuses leaves both on the old one.
TEST_F(MemberSale, a_level_changed_in_the_drawer_is_the_drawers_and_the_sales_new_level) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"点击选择客户"_s);
    for (QChar digit : kMemberMobile) terminal().tapKey(QString(digit));
    terminal().tapKey(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the member's details"_s);
    CheckStandNotifier* sale = terminal().scope()->peek(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    ASSERT_EQ(sale->selectedMemberInfo.levelName, u"金卡会员"_s);
    auto levelTile = [&]() -> QWidget* {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"memberAsset-level"_s))
                if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    };
    // The drawer's tile, also while a dialog covers it.
    auto tileReads = [&](const QString& level) {
        QWidget* tile = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"memberAsset-level"_s))
                if (w->isVisible()) tile = w;
        if (!tile) return false;
        for (QLabel* l : tile->findChildren<QLabel*>())
            if (l->text() == level) return true;
        return false;
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return tileReads(u"金卡会员"_s); }, u"the level tile"_s)) << shown().toStdString();
    auto changeTo = [&](const QString& level) {
        terminal().tap(levelTile(), u"the level tile"_s);
        ASSERT_TRUE(terminal().waitText(u"选择调整等级"_s)) << shown().toStdString();
        terminal().tapText(level);
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitText(u"您确定调整会员等级吗？"_s)) << shown().toStdString();
        terminal().tapText(u"确定"_s);
    };

    // Refused once by the store: the dialog stays with the store's word.
    store().backend().addRule({.method = "POST", .path = u"api/member/v1/member/set-level"_s,
                               .body = Json::object({{u"code"_s, 400101}, {u"msg"_s, u"等级调整失败"_s}}), .times = 1});
    ASSERT_NO_FATAL_FAILURE(changeTo(u"银卡会员"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"等级调整失败"_s); }, u"the refusal"_s))
        << terminal().toast().toStdString();
    EXPECT_NE(terminal().findText(u"选择调整等级"_s), nullptr) << "the dialog stays for another try";
    EXPECT_EQ((*store().demo().findMember(kMemberId))[u"levelId"].toInt(), 2);
    EXPECT_EQ(sale->selectedMemberInfo.levelId, 2);
    EXPECT_TRUE(tileReads(u"金卡会员"_s));

    // Taken: the drawer and the sale read the member again.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定调整会员等级吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findMember(kMemberId))[u"levelId"].toInt() == 3; },
                                     u"the store's new level"_s));
    auto levelDialogShown = [] {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"DialogLevelEdit"_s))
                if (w->isVisible()) return true;
        return false;
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return !levelDialogShown(); }, u"the dialog closed"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return sale->selectedMemberInfo.levelId == 3; }, u"the sale's member read again"_s))
        << sale->selectedMemberInfo.levelName.toStdString();
    EXPECT_EQ(sale->selectedMemberInfo.levelName, u"银卡会员"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return tileReads(u"银卡会员"_s); }, u"the tile's new level"_s)) << shown().toStdString();
    terminal().screenshot(u"the_new_level_in_the_drawer"_s);
    terminal().expectSettled(u"after the level change"_s);
}

}  // namespace
}  // namespace kelo::scenario
