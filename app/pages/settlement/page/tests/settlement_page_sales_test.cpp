// Whole sales on the settlement page against the fixture back-end: a bill
// split between cash and a store method, a member paying from the balance
// behind the pay password, and a member coupon taken off before the cash.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/page/member/member_right_dialogs.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "pages/settlement/page/operator/settlement_operator.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/widgets/balance_pay_dialog.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "widgets/common/kelo_dialog.h"

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

constexpr const char* kCustomMethods = "api/store/v1/assistant/payment/storeCustomPaymentAvailable";
constexpr const char* kVerifyPassword = "api/store/v1/assistant/member/assistantMemberVerifyPayPassword";

class SettlementPageSaleTest : public test::SettlementScreenTest {
protected:
    void SetUp() override {
        SettlementScreenTest::SetUp();
        scope.read(secondScreenUtils)->setLink([this](const QString& key, const QVariantMap&) { display << key; });
    }
    // The fixtures' answer with no payment echoed back: 90 is left until
    // something is paid. The back-end's pay price leaves out what is paid.
    static OrderConfirmInterface unpaid() {
        OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
        OrderConfirmModel& m = *a.data;
        m.cash = false;
        m.cashPrice = 0;
        m.giveChangePrice = 0;
        m.customPayType = 0;
        m.customPayData.clear();
        m.iccardData.reset();
        m.balanceData.usedBalanceVal = 0;
        m.priceSmall.join = false;  // no wipe-zero standing in a right's way
        m.priceSmall.discountPrice = 0;
        return a;
    }
    void answerConfirm(const std::function<void(OrderConfirmModel&)>& edit = {}) {
        OrderConfirmInterface a = unpaid();
        if (edit) edit(*a.data);
        answer(test::kConfirmPath, a.toJson());
    }
    void withMember(qint64 openPayPassword) {
        MemberSearchModel member = pureMemberInfo();
        member.id = 5001;
        member.name = QStringLiteral("李四");
        member.balance = 88.8;
        member.openPayPassword = openPayPassword;
        scope.read(checkStandNotifierRiver)->selectedMemberInfo = member;
    }
    double remaining(OrderSettlement* page) const { return page->checkout()->env().price().remainPayPrice; }
    // Waits for the confirm that follows a payment dialog, `before` sent earlier.
    bool confirmedAgain(int before) {
        return test::waitFor([&] { return sent(test::kConfirmPath) > before; }, std::chrono::seconds(3));
    }
    // Pays what is left in cash, exactly, which starts the payment.
    void payTheRestInCash(OrderSettlement* page, double rest) {
        test::tap(page->operatorColumn()->payment()->tileButton(PayTileKind::cash));
        auto* dialog = shown<CashPayDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->due(), rest) << "the cash dialog proposes what is left";
        confirmTap(dialog);
        ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "the sale is paid";
    }
    void expectPaidOnTheDisplay() {
        EXPECT_TRUE(test::waitFor([&] { return display.contains(u"settlementPaySuccess"_s); }, std::chrono::seconds(3)))
            << "the display hears of the payment";
    }

    QStringList display;
};

}  // namespace

TEST_F(SettlementPageSaleTest, a_split_bill_takes_part_in_cash_and_the_rest_by_a_store_method) {
    answerConfirm();
    answer(kCustomMethods, ok(Json::object({{"list", Json::array({Json::object({{"id", 1}, {"name", "转账"}, {"payType", 7},
                                                                                  {"state", 1}, {"explain", ""}})})}})));
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 902}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    SettlementOperatorPayment* tiles = page->operatorColumn()->payment();
    ASSERT_TRUE(test::waitFor([&] { return tiles->tileButton(PayTileKind::custom) != nullptr; })) << "the store's method";
    ASSERT_EQ(remaining(page), 90);

    // 30 in cash: confirmed with the cash, nothing submitted, 60 left.
    answerConfirm([](OrderConfirmModel& m) {
        m.cash = true;
        m.cashPrice = 30;
        m.price.payPrice = 60;
    });
    int before = sent(test::kConfirmPath);
    test::tap(tiles->tileButton(PayTileKind::cash));
    auto* cash = shown<CashPayDialog>();
    ASSERT_NE(cash, nullptr);
    press(cash, {"3", "0"});
    confirmTap(cash);
    ASSERT_TRUE(confirmedAgain(before));
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"cash"]), "true");
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"cashPrice"].toReal(), 30);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0 && remaining(page) == 60; }))
        << "the cash dialog closes and the bill keeps the rest, not " << remaining(page);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "a part in cash does not pay the sale";

    // The store method proposes the rest; taking all of it pays the sale.
    answerConfirm([](OrderConfirmModel& m) {
        m.cash = true;
        m.cashPrice = 30;
        m.customPayData = {{.customPayType = 7, .customPayPrice = 60, .customPayName = {}}};
        m.price.payPrice = 0;
    });
    before = sent(test::kConfirmPath);
    test::tap(tiles->tileButton(PayTileKind::custom));
    auto* custom = shown<CustomPayDialog>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->amount(), 60);
    EXPECT_EQ(custom->maxAmount(), 60);
    confirmTap(custom);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "the sale is paid";
    EXPECT_GT(sent(test::kConfirmPath), before);
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"customPayData"]),
              R"([{"customPayType":7,"customPayPrice":60.0,"customPayName":""}])");
    const Json submitted = lastBody(test::kSubmitPath);
    EXPECT_EQ(written(submitted[u"cash"]), "true");
    EXPECT_EQ(submitted[u"cashPrice"].toReal(), 30) << "both parts travel with the payment";
    EXPECT_EQ(written(submitted[u"customPayData"]), R"([{"customPayType":7,"customPayPrice":60.0,"customPayName":""}])");
    expectPaidOnTheDisplay();
}

TEST_F(SettlementPageSaleTest, a_tile_with_nothing_left_to_pay_offers_to_pay_now) {
    answerConfirm([](OrderConfirmModel& m) {
        m.cash = true;
        m.cashPrice = 90;
        m.price.payPrice = 0;
    });
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 903}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    OrderConfirmReq& req = page->checkout()->env().checkout.request->state();
    req.cash = true;
    req.cashPrice = 90;
    page->checkout()->env().reconfirm();
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 0; })) << remaining(page);
    test::tap(page->operatorColumn()->payment()->tileButton(PayTileKind::cash));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr) << "no cash dialog for a paid bill: the zero-amount notice";
    EXPECT_EQ(sent(test::kSubmitPath), 0);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "Pay now pays";
    EXPECT_EQ(lastBody(test::kSubmitPath)[u"cashPrice"].toReal(), 90);
    expectPaidOnTheDisplay();
}

TEST_F(SettlementPageSaleTest, a_member_pays_part_from_the_balance_behind_the_pay_password_and_the_rest_in_cash) {
    withMember(1);
    answerConfirm([](OrderConfirmModel& m) {
        m.balanceData.canDiscountPrice = 40;
        m.saleNdiscountInfoNoCheckBalance.reset();  // no deal the balance would cost
        m.pluginFullreduceInfoNoCheckBalance.reset();
    });
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 904}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    SettlementOperatorBtn* tile = page->operatorColumn()->payment()->tileButton(PayTileKind::balance);
    ASSERT_NE(tile, nullptr) << "the balance tile comes with the member";

    test::tap(tile);
    auto* balance = shown<BalancePayDialog>();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->maxAmount(), 40) << "no more than the back-end allows";
    press(balance, {"2", "5"});
    const int before = sent(test::kConfirmPath);
    confirmTap(balance);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PayPasswordDialog*>(stack.topRoute()) != nullptr; }))
        << "the member has a pay password";
    auto* password = qobject_cast<PayPasswordDialog*>(stack.topRoute());
    EXPECT_EQ(sent(test::kConfirmPath), before) << "nothing recorded before the password";

    // A wrong password is shown and keeps the balance out.
    answer(kVerifyPassword, Json::object({{"code", 30001}, {"msg", "支付密码错误"}}), 1);
    press(password, {"1", "1", "1", "1", "1", "1"});
    confirmTap(password);
    ASSERT_TRUE(test::waitFor([&] { return password->errorText() == u"支付密码错误"_s; }));
    EXPECT_FALSE(page->checkout()->env().checkout.request->state().balanceDiscount);
    EXPECT_EQ(sent(test::kConfirmPath), before);

    answer(kVerifyPassword, Json::object({{"code", 0}, {"msg", "ok"}}));
    answerConfirm([](OrderConfirmModel& m) {
        m.balanceData.canDiscountPrice = 40;
        m.balanceData.usedBalanceVal = 25;
        m.price.payPrice = 65;
        m.saleNdiscountInfoNoCheckBalance.reset();
        m.pluginFullreduceInfoNoCheckBalance.reset();
    });
    press(password, {"6", "5", "4", "3", "2", "1"});
    confirmTap(password);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; })) << "both dialogs close";
    EXPECT_EQ(written(lastBody(kVerifyPassword)), R"({"memberId":5001,"payPassword":"654321"})");
    ASSERT_TRUE(confirmedAgain(before));
    const Json confirmed = lastBody(test::kConfirmPath);
    EXPECT_EQ(written(confirmed[u"balanceDiscount"]), "true");
    EXPECT_EQ(confirmed[u"usedBalanceVal"].toReal(), 25);
    EXPECT_EQ(confirmed[u"memberId"].toInt(), 5001);
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 65; })) << "the balance part is off the bill";
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "the balance never starts the payment";

    payTheRestInCash(page, 65);
    const Json submitted = lastBody(test::kSubmitPath);
    EXPECT_EQ(written(submitted[u"balanceDiscount"]), "true");
    EXPECT_EQ(submitted[u"usedBalanceVal"].toReal(), 25);
    EXPECT_EQ(submitted[u"cashPrice"].toReal(), 65);
    expectPaidOnTheDisplay();
}

TEST_F(SettlementPageSaleTest, a_member_coupon_comes_off_the_bill_before_the_cash) {
    withMember(0);
    answerConfirm([](OrderConfirmModel& m) {
        m.couponDiscount = {};
        m.price.payPrice = 100;
    });
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 905}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    ASSERT_EQ(remaining(page), 100);
    SettlementOperatorMemberRights* rights = page->operatorColumn()->memberRights();
    ASSERT_NE(rights, nullptr);
    ASSERT_NE(rights->tile(EquityType::coupon), nullptr);

    test::tap(rights->tile(EquityType::coupon));
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<CouponsRightDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = qobject_cast<CouponsRightDialog*>(stack.topRoute());
    ASSERT_EQ(dialog->tiles().size(), 1);
    EXPECT_FALSE(dialog->tiles()[0]->content().selected);
    test::tap(dialog->tiles()[0]);
    answerConfirm([](OrderConfirmModel& m) {
        m.couponDiscount.joinDiscount = true;
        m.couponDiscount.discountIds = {31};
        m.couponDiscount.discountPrice = 10;
        m.price.payPrice = 90;
    });
    const int before = sent(test::kConfirmPath);
    clickLockRelease();
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(confirmedAgain(before));
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"couponId"].toInt(), 31) << "one coupon alone travels on its own";
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"couponIds"]), "[]");
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 90; })) << "the coupon's 10 are off";

    payTheRestInCash(page, 90);
    EXPECT_EQ(lastBody(test::kSubmitPath)[u"couponId"].toInt(), 31) << "the coupon is spent with the payment";
    expectPaidOnTheDisplay();
}

TEST_F(SettlementPageSaleTest, a_coupon_waits_until_the_payments_in_use_are_taken_back) {
    withMember(0);
    answerConfirm([](OrderConfirmModel& m) { m.couponDiscount = {}; });
    OrderSettlement* page = openSettlementPage();
    answerConfirm([](OrderConfirmModel& m) {
        m.couponDiscount = {};
        m.cash = true;
        m.cashPrice = 30;
        m.price.payPrice = 60;
    });
    OrderConfirmReq& req = page->checkout()->env().checkout.request->state();
    req.cash = true;
    req.cashPrice = 30;
    int before = sent(test::kConfirmPath);
    page->checkout()->env().reconfirm();
    ASSERT_TRUE(confirmedAgain(before));
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 60; }));

    test::tap(page->operatorColumn()->memberRights()->tile(EquityType::coupon));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr) << "the coupon dialog does not open while cash is in use";
    EXPECT_EQ(alert->footer()->confirmButton()->text(), u"撤销支付方式"_s);
    answerConfirm([](OrderConfirmModel& m) { m.couponDiscount = {}; });
    before = sent(test::kConfirmPath);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(confirmedAgain(before)) << "the payments are taken back and the order confirmed again";
    EXPECT_NE(written(lastBody(test::kConfirmPath)[u"cash"]), "true");
    EXPECT_TRUE(test::waitFor([&] { return remaining(page) == 90; }));
}
