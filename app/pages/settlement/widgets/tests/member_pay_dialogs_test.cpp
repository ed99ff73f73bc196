// The member balance dialog with its pay password, and the points dialog.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/balance_pay_dialog.h"
#include "pages/settlement/widgets/credit_right_dialog.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "widgets/common/kelo_navigator.h"

#include <QTest>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

constexpr const char* kVerify = "api/store/v1/assistant/member/assistantMemberVerifyPayPassword";

// Each helper returns the dialog found on the route stack after opening it, so a test can hold it
// by type. A dialog left open would sit under the next one, which is why the tests close theirs
// before opening another.
class MemberPayDialogTest : public test::PayDialogTest {
protected:
    // A priced sale whose answer carries `edit`'s blocks, `remaining` still to pay.
    void priced(double remaining, const std::function<void(OrderConfirmModel&)>& edit) {
        // The model is built from nothing on each call, so a block set by an earlier call is gone
        // unless `edit` sets it again. Both prices of the bill get the same `remaining`.
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        edit(*a.data);
        confirm->setState(a);
        bill->setState(ComputedOrderPrice{.needPayPrice = remaining, .remainPayPrice = remaining});
    }
    // Only `sale` is replaced; the other notifiers stay the fixture's own. The member id 5001
    // comes back in the body of the password check, and `openPayPassword` decides whether that
    // check is made: 0 records at once, 1 asks first.
    CheckoutNotifiers withMember(qint64 openPayPassword) {
        CheckoutNotifiers n = notifiers();
        n.sale = [openPayPassword] { return CheckoutSale{.memberId = 5001, .memberOpenPayPassword = openPayPassword}; };
        return n;
    }
    BalancePayDialog* openBalance(qint64 openPayPassword = 0) {
        showBalancePayDialog(stack.currentPage(), withMember(openPayPassword));
        return shown<BalancePayDialog>();
    }
    CreditRightDialog* openCredit() {
        showCreditRightDialog(stack.currentPage(), notifiers());
        return shown<CreditRightDialog>();
    }
    // The password dialog may come up after the tap has returned, so this waits for it. On a
    // timeout the expectation fails and null is returned, which callers have to check before using
    // the pointer.
    BalancePayPasswordDialog* password() {
        EXPECT_TRUE(test::waitFor([&] { return qobject_cast<BalancePayPasswordDialog*>(stack.topRoute()) != nullptr; }));
        return qobject_cast<BalancePayPasswordDialog*>(stack.topRoute());
    }
    // Empty when no toast is visible, so comparing with a text also proves that the toast is
    // showing.
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
};

}  // namespace

// The maximum is what is left plus the used amount while the balance is in use, cut to the allowed
// amount: 30 + 20 = 50 within 100, but 50 left with 40 allowed gives 40. A balance-limited
// promotion lifts the bound of what is left, so 80 is offered with only 30 to pay.
TEST_F(MemberPayDialogTest, the_balance_offers_what_it_pays_plus_what_is_left_within_what_the_back_end_allows) {
    struct Case {
        const char* name;
        double remaining;
        bool inUse;
        double used;
        double allowed;
        std::function<void(OrderConfirmModel&)> promo;
        QStringList keys;
        QString text;
        double max;
    };
    const auto none = [](OrderConfirmModel&) {};
    // The first key replaces the proposed text. In the last case 12.35 is proposed, "1" starts
    // afresh and the final "5" is dropped as a third decimal, giving 12.34. An amount keyed above
    // the maximum is written back with a decimal, "50.0", while an untouched proposal reads "50".
    const Case cases[] = {
        {"20 in use, 30 left, 100 allowed", 30, true, 20, 100, none, {}, "20", 50},
        {"keying above the maximum", 30, true, 20, 100, none, {"8", "0"}, "50.0", 50},
        {"the back-end allows less", 50, false, 0, 40, none, {}, "40", 40},
        {"a used amount counts only while in use", 50, false, 20, 100, none, {}, "50", 50},
        {"nothing left, nothing in use", 0, false, 0, 100, none, {}, "0", 0},
        {"a balance-limited Nth-item deal", 30, false, 0, 80,
         [](OrderConfirmModel& m) { m.saleNdiscountInfoNoCheckBalance = AssistantConfirmOrderNdiscountInfo{.join = true, .limitBalance = 1}; },
         {}, "80", 80},
        {"a full reduction that does not limit", 30, false, 0, 80,
         [](OrderConfirmModel& m) { m.pluginFullreduceInfoNoCheckBalance = AppConfirmOrderPluginFullReduceResp{.reduce = 5, .limitBalance = 0}; },
         {}, "30", 30},
        {"a balance-limited time discount", 30, false, 0, 80,
         [](OrderConfirmModel& m) { m.limitedTimeDiscountInfoNoCheckBalance = LimitedTimeDiscountInfo{.join = true, .limitBalance = 1}; },
         {}, "80", 80},
        {"two decimals", 12.35, false, 0, 100, none, {"1", "2", ".", "3", "4", "5"}, "12.34", 12.35},
    };
    for (const Case& c : cases) {
        // This flag, not the used amount, tells whether the balance is in use. With 20 used but
        // the flag off, 50 left gives a maximum of 50 and not 70.
        request->state().balanceDiscount = c.inUse;
        priced(c.remaining, [&](OrderConfirmModel& m) {
            m.balanceData.usedBalanceVal = c.used;
            m.balanceData.canDiscountPrice = c.allowed;
            m.balanceData.price = 300;
            c.promo(m);
        });
        BalancePayDialog* dialog = openBalance();
        ASSERT_NE(dialog, nullptr) << c.name;
        press(dialog, c.keys);
        EXPECT_EQ(dialog->amountField()->text(), c.text) << c.name;
        EXPECT_EQ(dialog->maxAmount(), c.max) << c.name;
        // Each case must leave the stack empty, or the next lookup could meet the dialog of the
        // case before.
        test::tap(dialog->cancelButton());
        ASSERT_EQ(stack.dialogCount(), 0) << c.name;
    }
    EXPECT_EQ(sent(test::kConfirmPath), 0) << "Cancel records nothing";
}

TEST_F(MemberPayDialogTest, frozen_balance_is_counted_and_named) {
    // The shown balance is 100 + 5 + 3 = 108 and the frozen part 5 + 3 = 8. The available amount
    // is what the back-end allows, 30, and not the balance less the frozen part.
    priced(30, [](OrderConfirmModel& m) {
        m.balanceData.price = 100;
        m.balanceData.memberFrozenBalance = 5;
        m.balanceData.memberFrozenStoreBalance = 3;
        m.balanceData.canDiscountPrice = 30;
    });
    BalancePayDialog* dialog = openBalance();
    EXPECT_EQ(dialog->balanceText(), "当前余额：￥108");
    EXPECT_EQ(dialog->frozenText(), "冻结余额￥8，次日才可消费");
    EXPECT_EQ(dialog->availableText(), "可用余额 ￥30");
    test::tap(dialog->cancelButton());
    // The new model has no frozen amounts, and then the frozen line is empty instead of reading
    // zero.
    priced(30, [](OrderConfirmModel& m) { m.balanceData.price = 100; });
    dialog = openBalance();
    EXPECT_TRUE(dialog->frozenText().isEmpty());
}

TEST_F(MemberPayDialogTest, confirm_records_the_balance_after_the_password_when_the_member_has_one) {
    answer(test::kConfirmPath, confirmAnswer());
    priced(0, [](OrderConfirmModel& m) { m.balanceData.canDiscountPrice = 100; });
    // Nothing to pay: only the toast.
    BalancePayDialog* dialog = openBalance();
    // With nothing left the proposal is 0, though 100 is allowed. Confirm refuses it and keeps the
    // dialog open, so it has to be cancelled by hand.
    confirmTap(dialog);
    EXPECT_EQ(toast(), "请输入支付金额");
    EXPECT_EQ(stack.dialogCount(), 1);
    test::tap(dialog->cancelButton());

    // Without a password the amount is recorded at once and the order re-priced.
    priced(30, [](OrderConfirmModel& m) { m.balanceData.canDiscountPrice = 100; });
    dialog = openBalance(0);
    // 25 is below the proposed 30, so the recorded value must come from the keys and not from the
    // proposal.
    press(dialog, {"2", "5"});
    confirmTap(dialog);
    ASSERT_EQ(stack.dialogCount(), 0);
    EXPECT_TRUE(request->state().balanceDiscount);
    EXPECT_EQ(request->state().usedBalanceVal, 25.0);
    // The state is set as the dialog closes, but the re-pricing request goes out later and has to
    // be waited for. Only after it does a zero count of submits say anything.
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "the balance never starts the payment";

    // With one: Cancel of the password keeps the balance dialog and records nothing.
    request->state().balanceDiscount = false;
    // The part above left the balance recorded. Without this reset the flag would still be true,
    // and the check after Cancel could not tell whether Cancel had recorded anything.
    request->state().usedBalanceVal = std::nullopt;
    priced(30, [](OrderConfirmModel& m) { m.balanceData.canDiscountPrice = 100; });
    dialog = openBalance(1);
    confirmTap(dialog);
    BalancePayPasswordDialog* pwd = password();
    ASSERT_NE(pwd, nullptr);
    test::tap(pwd->cancelButton());
    test::spin(20ms);
    EXPECT_EQ(stack.topRoute(), dialog);
    EXPECT_FALSE(request->state().balanceDiscount);

    // A refusal shows the message and empties the entry; a pass records.
    answer(kVerify, Json::object({{"code", 30001}, {"msg", "支付密码错误"}}), 1);
    // The balance dialog is the same one as before the Cancel; confirming again opens a new
    // password dialog, so `pwd` has to be fetched anew.
    confirmTap(dialog);
    pwd = password();
    press(pwd, {"1", "2", "3"});
    EXPECT_EQ(pwd->entry()->password(), "123");
    confirmTap(pwd);
    ASSERT_TRUE(test::waitFor([&] { return !pwd->errorText().isEmpty(); }));
    EXPECT_EQ(pwd->errorText(), "支付密码错误");
    EXPECT_TRUE(pwd->entry()->password().isEmpty());
    EXPECT_EQ(pwd->entry()->cursorBox(), 0);
    EXPECT_EQ(written(lastBody(kVerify)), R"({"memberId":5001,"payPassword":"123"})");
    answer(kVerify, Json::object({{"code", 0}, {"msg", "ok"}}));
    // The refusal emptied the entry, so these six digits go out whole. Had "123" stayed, the limit
    // of six would have made it 123654.
    press(pwd, {"6", "5", "4", "3", "2", "1"});
    confirmTap(pwd);
    // A pass closes the password dialog and the balance dialog under it. Nothing was keyed into
    // the balance, so the proposed 30 is recorded.
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    EXPECT_EQ(written(lastBody(kVerify)), R"({"memberId":5001,"payPassword":"654321"})");
    EXPECT_TRUE(request->state().balanceDiscount);
    EXPECT_EQ(request->state().usedBalanceVal, 30.0);
}

TEST_F(MemberPayDialogTest, the_password_takes_six_digits_from_the_keypad_and_the_keyboard) {
    answer(kVerify, Json::object({{"code", 30001}, {"msg", "wrong"}}));
    // The dialog knows no member: the caller's function adds the id, here 9, and the dialog hands
    // it only the typed text.
    showBalancePayPasswordDialog(stack.currentPage(), {.verify = [](const QString& p) {
                              return SettlementApi().verifyPayPassword(9, p);
                          }});
    BalancePayPasswordDialog* pwd = password();
    ASSERT_NE(pwd, nullptr);
    // An empty entry is sent as it is.
    confirmTap(pwd);
    ASSERT_TRUE(test::waitFor([&] { return sent(kVerify) == 1; }));
    EXPECT_EQ(written(lastBody(kVerify)), R"({"memberId":9,"payPassword":""})");
    // A counted request is not yet an answered one. Waiting for the message keeps the refusal,
    // which empties the entry, from landing among the digits typed next.
    ASSERT_TRUE(test::waitFor([&] { return pwd->errorText() == "wrong"; }));

    press(pwd, {"del"});  // Backspace on nothing: ignored
    press(pwd, {"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(pwd->entry()->password(), "123456") << "a seventh digit is ignored";
    // `cursorBox` is the index of the next box to fill: 0 when empty, 5 after five digits, and -1
    // when all six are full.
    EXPECT_EQ(pwd->entry()->cursorBox(), -1);
    QTest::keyClick(pwd->entry(), Qt::Key_8);
    EXPECT_EQ(pwd->entry()->password(), "123456");
    // The keyboard and the keypad edit the same entry, one digit each: 123456 becomes 12345, then
    // 1234.
    QTest::keyClick(pwd->entry(), Qt::Key_Backspace);
    press(pwd, {"del"});
    EXPECT_EQ(pwd->entry()->password(), "1234");
    QTest::keyClick(pwd->entry(), Qt::Key_5, Qt::KeypadModifier);  // the numeric pad
    EXPECT_EQ(pwd->entry()->password(), "12345");
    EXPECT_EQ(pwd->entry()->cursorBox(), 5);
    QTest::keyClick(pwd->entry(), Qt::Key_A);
    EXPECT_EQ(pwd->entry()->password(), "12345");
    QTest::keyClick(pwd->entry(), Qt::Key_Enter);  // Enter confirms
    // Two, because the empty entry sent at the start was the first. Five digits are enough to
    // send; the length is not checked here.
    ASSERT_TRUE(test::waitFor([&] { return sent(kVerify) == 2; }));
    EXPECT_EQ(written(lastBody(kVerify)), R"({"memberId":9,"payPassword":"12345"})");
}

TEST_F(MemberPayDialogTest, points_propose_what_may_be_used_and_preview_the_cash_off) {
    struct Case {
        const char* name;
        qint64 usedCredit;
        qint64 usedCreditVal;
        double canDiscountPrice;
        double usedCreditDiscountPrice;
        qint64 discountRate;
        QStringList keys;
        QString text;
        QString cashOff;
    };
    // The rate is points per currency unit, and the cash off is rounded up to the cent: 150 / 100
    // = 1.5, and 10 / 3 = 3.333 gives 3.34. It is then capped, so 400 points worth 4 take off only
    // 2. One "del" clears the whole proposal, and points already in use are proposed before the
    // maximum.
    const Case cases[] = {
        {"first opening", 500, 0, 5, 0, 100, {}, "500", "￥5"},
        {"keying 150", 500, 0, 5, 0, 100, {"1", "5", "0"}, "150", "￥1.5"},
        {"above the maximum", 500, 0, 5, 0, 100, {"9", "9", "9"}, "500", "￥5"},
        {"a third of a unit rounds up", 500, 0, 50, 0, 3, {"1", "0"}, "10", "￥3.34"},
        {"capped by what points may take off", 500, 0, 2, 0, 100, {"4", "0", "0"}, "400", "￥2"},
        {"everything deleted", 500, 0, 5, 0, 100, {"del"}, "", "￥0"},
        {"reopened with points in use", 500, 200, 5, 2, 100, {}, "200", "￥2"},
    };
    for (const Case& c : cases) {
        // The member holds 800 points but may use 500. The two differ so that the points shown as
        // held cannot be mistaken for the limit, which "999" is cut to.
        priced(30, [&](OrderConfirmModel& m) {
            m.creditData = {.canDiscountPrice = c.canDiscountPrice, .credit = 800, .usedCredit = c.usedCredit,
                            .usedCreditDiscountPrice = c.usedCreditDiscountPrice, .usedCreditVal = c.usedCreditVal,
                            .discountRate = c.discountRate};
        });
        CreditRightDialog* dialog = openCredit();
        ASSERT_NE(dialog, nullptr) << c.name;
        press(dialog, c.keys);
        EXPECT_EQ(dialog->pointsField()->text(), c.text) << c.name;
        EXPECT_EQ(dialog->cashOffText(), c.cashOff) << c.name;
        EXPECT_EQ(dialog->creditText(), "当前积分：800") << c.name;
        test::tap(dialog->cancelButton());
        ASSERT_EQ(stack.dialogCount(), 0) << c.name;
    }
}

TEST_F(MemberPayDialogTest, points_confirm_records_them_or_switches_them_off) {
    answer(test::kConfirmPath, confirmAnswer());
    priced(30, [](OrderConfirmModel& m) {
        m.creditData = {.canDiscountPrice = 5, .credit = 800, .usedCredit = 500, .discountRate = 100};
    });
    CreditRightDialog* dialog = openCredit();
    EXPECT_EQ(dialog->hintText(), "最大可用 500 积分，抵现 ￥5");
    press(dialog, {"1", "2"});
    confirmTap(dialog);
    ASSERT_EQ(stack.dialogCount(), 0);
    // In the request `usedCredit` is a flag and `usedCreditVal` holds the points, while in the
    // answer's block `usedCredit` is the number that may be used.
    EXPECT_EQ(request->state().usedCredit, true);
    EXPECT_EQ(request->state().usedCreditVal, 12);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));

    priced(30, [](OrderConfirmModel& m) {
        m.creditData = {.canDiscountPrice = 5, .credit = 800, .usedCredit = 500, .usedCreditVal = 12, .discountRate = 100};
    });
    dialog = openCredit();
    // The "0" replaces the proposed 12 instead of making it 120. Zero points are accepted, unlike
    // a zero balance, and turn the flag off.
    press(dialog, {"0"});
    confirmTap(dialog);
    EXPECT_EQ(request->state().usedCredit, false);
    EXPECT_EQ(request->state().usedCreditVal, 0);
}

TEST_F(MemberPayDialogTest, screenshots) {
    // One order feeds all three pictures. Nothing is sent, so no answers are prepared.
    priced(30, [](OrderConfirmModel& m) {
        m.balanceData.price = 100;
        m.balanceData.memberFrozenBalance = 5;
        m.balanceData.memberFrozenStoreBalance = 3;
        m.balanceData.canDiscountPrice = 30;
        m.creditData = {.canDiscountPrice = 5, .credit = 800, .usedCredit = 500, .discountRate = 100};
    });
    shootBothLanguages(QStringLiteral("balance"), [&] { openBalance(); });
    // The password dialog is reached through the balance dialog of a member who has one. Three
    // digits show filled and empty boxes together.
    shootBothLanguages(QStringLiteral("balance_password"), [&] {
        BalancePayDialog* dialog = openBalance(1);
        confirmTap(dialog);
        BalancePayPasswordDialog* pwd = password();
        press(pwd, {"1", "2", "3"});
    });
    shootBothLanguages(QStringLiteral("points"), [&] {
        CreditRightDialog* dialog = openCredit();
        press(dialog, {"1", "5", "0"});
    });
}
