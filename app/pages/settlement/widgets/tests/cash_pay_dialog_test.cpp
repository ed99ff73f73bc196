// The cash and custom pay dialogs over a checkout against the fixture back-end.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "widgets/common/kelo_button.h"

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Reservations pay through this path and not through confirm and submit, so the tests count its
// requests to tell the two flows apart.
constexpr const char* kReservePay = "api/store/v1/assistant/reserveDesk/order-pay";

// The answer to a submit whose payment is finished at once, for the given order.
Json submitted(qint64 orderId) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"orderId", orderId}, {"payFinish", true}})}});
}

// Opens both dialogs over one checkout whose amounts the tests set directly. Bill and request
// state persist between cases, so each case calls checkout before it opens a dialog.
class CashPayDialogTest : public test::PayDialogTest {
protected:
    // What the checkout has recorded and still has to pay.
    void checkout(double remaining, std::optional<double> cash = std::nullopt) {
        // The remaining amount is what is left after the cash already recorded, so with 20
        // remaining and 30 in cash the cash dialog has 50 due.
        bill->setState(ComputedOrderPrice{.needPayPrice = remaining, .remainPayPrice = remaining});
        // Leaving out the cash also clears what an earlier case recorded. Custom payments are not
        // touched here.
        request->state().cash = cash.has_value();
        request->state().cashPrice = cash;
    }
    CashPayDialog* openCash(CashPayDialogArgs args = {}) {
        showCashPayDialog(stack.currentPage(), notifiers(), args);
        return shown<CashPayDialog>();
    }
    // The same number serves as id and as pay type, so a test can record an amount for method 9
    // and open the dialog of that method with openCustom(9).
    CustomPayDialog* openCustom(qint64 payType, bool reserve = false) {
        showCustomPayDialog(stack.currentPage(), notifiers(),
                            {.payment = {.id = payType, .name = QStringLiteral("转账"), .payType = payType},
                             .isReserveOrder = reserve});
        return shown<CustomPayDialog>();
    }
    // Empty when no toast is visible, so a missing toast fails a comparison with the expected
    // text.
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
};

}  // namespace

// The amount due adds recorded cash to the rest, while the field proposes the cash alone: 30 of 20
// + 30 = 50, hence the button for a partial amount. Quick pay leaves the 30 out and proposes the
// full 20.
TEST_F(CashPayDialogTest, opens_proposing_what_is_due_or_the_cash_entered_before) {
    struct Case {
        const char* name;
        double remaining;
        std::optional<double> cash;
        bool quickPay;
        QString text;
        double due;
        QString confirm;
    };
    const Case cases[] = {
        {"nothing recorded", 47, std::nullopt, false, "47", 47, "结算"},
        {"30 in cash with 20 to pay", 20, 30.0, false, "30", 50, "确定"},
        {"quick pay carries no cash over", 20, 30.0, true, "20", 20, "结算"},
        {"nothing left to pay", 0, std::nullopt, false, "0", 0, "结算"},
        {"cents are kept", 12.5, std::nullopt, false, "12.5", 12.5, "结算"},
    };
    for (const Case& c : cases) {
        checkout(c.remaining, c.cash);
        CashPayDialog* dialog = openCash({.isQuickPay = c.quickPay});
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->amountField()->text(), c.text) << c.name;
        EXPECT_EQ(dialog->due(), c.due) << c.name;
        EXPECT_EQ(dialog->changeText(), "0") << c.name;
        EXPECT_EQ(dialog->confirmButton()->text(), c.confirm) << c.name;
        test::tap(dialog->cancelButton());
        // The next case needs an empty stack, so a dialog that stays open ends the test here.
        ASSERT_EQ(stack.dialogCount(), 0) << c.name;
    }
    EXPECT_EQ(sent(test::kConfirmPath), 0) << "Cancel changes nothing";
}

// With 50 due, typing 60 gives 10 change and the settling button; 12.34 covers too little, so the
// change is 0 and the button only records. A third decimal and a second point are dropped.
TEST_F(CashPayDialogTest, keys_and_quick_amounts_set_the_cash_and_the_change) {
    struct Case {
        const char* name;
        QStringList keys;  // "q50": the quick amount 50
        QString text;
        QString change;
        QString confirm;
    };
    const Case cases[] = {
        {"the first key replaces the proposal", {"6", "0"}, "60", "10", "结算"},
        {"a quick amount replaces what was typed", {"7", "q50"}, "50", "0", "结算"},
        {"quick 100 gives change", {"q100"}, "100", "50", "结算"},
        {"two decimals at most", {"1", "2", ".", "3", "4", "5"}, "12.34", "0", "确定"},
        {"one point only", {"5", ".", ".", "5"}, "5.5", "0", "确定"},
        {"change in cents", {"5", "0", ".", "0", "5"}, "50.05", "0.05", "结算"},
        {"deleting everything is 0", {"8", "del"}, "", "0", "确定"},
    };
    for (const Case& c : cases) {
        checkout(20, 30.0);  // 50 due
        CashPayDialog* dialog = openCash();
        ASSERT_NE(dialog, nullptr) << c.name;
        for (const QString& k : c.keys) {
            if (k.startsWith(u'q')) {
                // The quick buttons are found by position: 10, 50, then 100 for any other name.
                const int i = k == u"q10" ? 0 : k == u"q50" ? 1 : 2;
                test::tap(dialog->quickButtons()[i]);
            } else {
                press(dialog, {k});
            }
        }
        EXPECT_EQ(dialog->amountField()->text(), c.text) << c.name;
        EXPECT_EQ(dialog->changeText(), c.change) << c.name;
        EXPECT_EQ(dialog->confirmButton()->text(), c.confirm) << c.name;
        test::tap(dialog->cancelButton());
    }
}

// The tap that brings the focus back to the field is the first key: it
// replaces the amount proposed, also before the field's own selection is made.
TEST_F(CashPayDialogTest, the_key_that_brings_the_focus_back_replaces_the_proposal) {
    checkout(20, 30.0);  // 50 due
    CashPayDialog* dialog = openCash();
    ASSERT_NE(dialog, nullptr);
    QWidget* editor = dialog->amountField()->field()->editor();
    // The field gets its focus after opening; moving it away earlier could be undone by that late
    // focus.
    ASSERT_TRUE(test::waitFor([&] { return editor->hasFocus(); }));
    dialog->cancelButton()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(editor->hasFocus());
    editor->setFocus();  // the press of the key's tap, whose release comes at once
    // The three keys follow without a turn of the event loop, so nothing the field does later on
    // gaining focus can help. The first must replace the proposed 30, the others append to give
    // 100, which is 50 more than due.
    emit dialog->key(QStringLiteral("1"), KeloKeyboardKeyType::singleNum);
    emit dialog->key(QStringLiteral("0"), KeloKeyboardKeyType::singleNum);
    emit dialog->key(QStringLiteral("0"), KeloKeyboardKeyType::singleNum);
    EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog->changeText(), QStringLiteral("50"));
    test::tap(dialog->cancelButton());
}

// Three checkouts in a row: 60 for 50 due, 30 for 47 due, and nothing due. The first and last
// start the payment; the middle one only records.
TEST_F(CashPayDialogTest, cash_that_covers_the_rest_pays_with_the_change_and_less_is_recorded) {
    answer(test::kConfirmPath, confirmAnswer());
    answer(test::kSubmitPath, submitted(901));

    checkout(20, 30.0);
    CashPayDialog* dialog = openCash();
    press(dialog, {"6", "0"});
    confirmTap(dialog);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"cash"]), "true");
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"cashPrice"]), "60.0");
    // 60 received less 50 due.
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"giveChangePrice"]), "10.0");
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; })) << "the payment starts";
    EXPECT_EQ(written(lastBody(test::kSubmitPath)[u"cashPrice"]), "60.0");

    // Less than due: recorded, and the cashier goes on with another method.
    resetCheckout();
    answer(test::kConfirmPath, confirmAnswer());
    checkout(47);
    dialog = openCash();
    press(dialog, {"3", "0"});
    confirmTap(dialog);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    EXPECT_EQ(sent(test::kConfirmPath), 1);
    EXPECT_EQ(request->state().cashPrice, 30.0);
    EXPECT_EQ(request->state().giveChangePrice, 0.0);
    // Leaves time for a submit that should not come; a check straight after the dialog closes
    // would pass too early.
    test::spin(100ms);
    EXPECT_EQ(sent(test::kSubmitPath), 0);

    // Nothing left and no cash: cash false, and the payment starts.
    resetCheckout();
    answer(test::kConfirmPath, confirmAnswer());
    answer(test::kSubmitPath, submitted(902));
    checkout(0);
    // The proposed 0 covers the 0 due, so confirming at once settles, and the request says cash
    // false with a price of 0.0.
    confirmTap(openCash());
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }));
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"cash"]), "false");
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"cashPrice"]), "0.0");
}

// A payment needs both an accepted confirm and a dialog still open when the answer arrives; each
// half of the test takes one of them away.
TEST_F(CashPayDialogTest, no_payment_after_a_refused_confirm_or_a_dialog_closed_meanwhile) {
    answer(test::kConfirmPath, Json::object({{"code", 50001}, {"msg", "库存不足"}}));
    answer(test::kSubmitPath, submitted(903));
    checkout(47);
    confirmTap(openCash());
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; })) << "the dialog closes";
    test::spin(100ms);
    EXPECT_EQ(sent(test::kSubmitPath), 0);

    resetCheckout();
    // The delay keeps the confirm under way while the dialog is cancelled.
    rule({.path = QString::fromLatin1(test::kConfirmPath), .body = confirmAnswer(), .delay = 300ms});
    answer(test::kSubmitPath, submitted(904));
    checkout(47);
    CashPayDialog* dialog = openCash();
    confirmTap(dialog);
    test::tap(dialog->cancelButton());
    ASSERT_EQ(stack.dialogCount(), 0);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    // Longer than the 300 ms delay, so the answer has arrived before the submits are counted.
    test::spin(500ms);
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "a dialog closed while confirming does nothing further";
}

// An ordinary checkout records 30 of 47, but these two kinds cannot be paid in parts: 50 for 80 is
// refused with a toast and sends nothing.
TEST_F(CashPayDialogTest, quick_pay_and_reservation_cash_must_cover_the_amount) {
    struct Case {
        const char* name;
        CashPayDialogArgs args;
        QString toast;
    };
    const Case cases[] = {
        {"quick pay", {.isQuickPay = true}, "快捷买单时，现金支付金额不可小于订单金额"},
        {"reservation", {.isReserveOrder = true}, "现金支付金额不可小于订单金额"},
    };
    for (const Case& c : cases) {
        checkout(80);
        CashPayDialog* dialog = openCash(c.args);
        press(dialog, {"5", "0"});
        confirmTap(dialog);
        EXPECT_EQ(toast(), c.toast) << c.name;
        EXPECT_EQ(stack.dialogCount(), 1) << c.name << ": stays open";
        // The refusal keeps the amount typed, so the cashier can correct it.
        EXPECT_EQ(dialog->received(), 50) << c.name;
        test::tap(dialog->cancelButton());
    }
    test::spin(50ms);
    EXPECT_EQ(sent(test::kConfirmPath), 0);
    EXPECT_EQ(sent(kReservePay), 0);

    // The whole deposit in cash goes to the reservation flow: cash (4) at the counter, the drawer kicked.
    answer(kReservePay, Json::object({{"code", 0}, {"msg", "ok"}}));
    reserve->order = {.id = 77, .deposit = 80};
    checkout(80);
    // The proposal is the whole 80, so it can be confirmed without a key. The confirm path stays
    // unused, as the last check shows.
    confirmTap(openCash({.isReserveOrder = true}));
    EXPECT_EQ(stack.dialogCount(), 0);
    ASSERT_TRUE(test::waitFor([&] { return sent(kReservePay) == 1; }));
    EXPECT_EQ(written(lastBody(kReservePay)[u"payType"]), "4");
    EXPECT_EQ(written(lastBody(kReservePay)[u"orderId"]), "77");
    EXPECT_EQ(drawerKicks, 1);
    EXPECT_EQ(sent(test::kConfirmPath), 0);
}

// A method may take the rest plus what it already holds: 10 + 15 = 25. Typing 30 is cut to 25, and
// the button settles only when the amount reaches that maximum.
TEST_F(CashPayDialogTest, custom_amount_is_held_within_what_the_method_may_take) {
    struct Case {
        const char* name;
        double remaining;
        std::optional<double> held;  // the method's recorded amount
        QStringList keys;
        QString text;
        double max;
        QString confirm;
    };
    const Case cases[] = {
        {"nothing held", 10, std::nullopt, {}, "10", 10, "结算"},
        {"15 held with 10 to pay", 10, 15.0, {}, "15", 25, "确定"},
        {"above the maximum gives the maximum", 10, 15.0, {"3", "0"}, "25.0", 25, "结算"},
        {"a part of it", 10, std::nullopt, {"4", ".", "5"}, "4.5", 10, "确定"},
    };
    for (const Case& c : cases) {
        checkout(c.remaining);
        // Removes what the case before recorded; checkout does not do this.
        request->state().customPayData = QList<CustomPayItem>{};
        // Type 9 matches the method opened below, so the amount counts as held by this very
        // method.
        if (c.held) request->state().customPayData = QList<CustomPayItem>{{.customPayType = 9, .customPayPrice = *c.held}};
        CustomPayDialog* dialog = openCustom(9);
        ASSERT_NE(dialog, nullptr) << c.name;
        press(dialog, c.keys);
        EXPECT_EQ(dialog->amountField()->text(), c.text) << c.name;
        EXPECT_EQ(dialog->maxAmount(), c.max) << c.name;
        EXPECT_EQ(dialog->confirmButton()->text(), c.confirm) << c.name;
        test::tap(dialog->cancelButton());
    }
}

// Follows one order of 30 through three payments: 10 by method 7, 5 by method 8, then method 7
// again for all that is left. The remaining amount is set by hand before each.
TEST_F(CashPayDialogTest, custom_payments_are_recorded_per_method_and_the_full_amount_pays) {
    answer(test::kConfirmPath, confirmAnswer());
    answer(test::kSubmitPath, submitted(905));
    checkout(30);

    // A part: recorded, re-confirmed, no payment.
    CustomPayDialog* dialog = openCustom(7);
    press(dialog, {"1", "0"});
    confirmTap(dialog);
    ASSERT_EQ(stack.dialogCount(), 0);
    EXPECT_EQ(written(request->state().toJson()[u"customPayData"]), R"([{"customPayType":7,"customPayPrice":10.0,"customPayName":""}])");
    EXPECT_EQ(request->state().customPayType, 7);
    EXPECT_EQ(request->state().customPayPrice, 10.0);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));

    // A second method is appended and the single-method fields clear.
    checkout(20);
    dialog = openCustom(8);
    press(dialog, {"5"});
    confirmTap(dialog);
    EXPECT_EQ(written(request->state().toJson()[u"customPayData"]),
              R"([{"customPayType":7,"customPayPrice":10.0,"customPayName":""},)"
              R"({"customPayType":8,"customPayPrice":5.0,"customPayName":""}])");
    // The single-method fields describe a payment by one method; with two in the list they go back
    // to 0.
    EXPECT_EQ(request->state().customPayType, 0);
    EXPECT_EQ(request->state().customPayPrice, 0.0);
    test::spin(100ms);
    EXPECT_EQ(sent(test::kSubmitPath), 0);

    // The first again, with all it may take: replaced in place, and the payment starts.
    checkout(15);
    dialog = openCustom(7);
    // 15 remaining and the 10 this method already holds.
    EXPECT_EQ(dialog->maxAmount(), 25);
    press(dialog, {"9", "9"});
    confirmTap(dialog);
    // Typing 99 is cut to 25, which replaces the 10 of method 7. The entry keeps its first place
    // and method 8 its 5, together the full 30.
    EXPECT_EQ(written(request->state().toJson()[u"customPayData"]),
              R"([{"customPayType":7,"customPayPrice":25.0,"customPayName":""},)"
              R"({"customPayType":8,"customPayPrice":5.0,"customPayName":""}])");
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }));
}

// An amount of 0 is refused with a toast and the dialog stays open, unlike the cash dialog, where
// 0 due can be settled.
TEST_F(CashPayDialogTest, custom_confirm_refuses_nothing_and_a_reservation_keeps_its_deposit) {
    checkout(0);
    CustomPayDialog* dialog = openCustom(7);
    EXPECT_EQ(dialog->amountField()->text(), "0");
    confirmTap(dialog);
    EXPECT_EQ(toast(), "请输入有效的支付金额");
    EXPECT_EQ(stack.dialogCount(), 1);
    test::tap(dialog->cancelButton());

    answer(kReservePay, Json::object({{"code", 0}, {"msg", "ok"}}));
    reserve->order = {.id = 78, .deposit = 60};
    checkout(60);
    dialog = openCustom(12, true);
    // A deposit is paid whole, so neither digits nor delete may change the 60.
    press(dialog, {"1", "del", "5"});
    EXPECT_EQ(dialog->amountField()->text(), "60") << "the keypad changes nothing";
    confirmTap(dialog);
    EXPECT_EQ(stack.dialogCount(), 0);
    ASSERT_TRUE(test::waitFor([&] { return sent(kReservePay) == 1; }));
    EXPECT_EQ(written(lastBody(kReservePay)[u"payType"]), "12");
    // A reservation goes straight to its own path; nothing may be left in the checkout's custom
    // payments, whether the list is absent or empty.
    EXPECT_FALSE(request->state().customPayData.has_value() && !request->state().customPayData->isEmpty());
    // The cash deposit opens the drawer, a custom method does not.
    EXPECT_EQ(drawerKicks, 0);
    EXPECT_EQ(sent(test::kConfirmPath), 0);
}

// Shows each dialog with an amount already recorded: 60 typed for 50 due, so the change is
// visible, and 15 held with 10 to pay.
TEST_F(CashPayDialogTest, screenshots) {
    checkout(20, 30.0);
    shootBothLanguages(QStringLiteral("cash"), [&] {
        CashPayDialog* dialog = openCash();
        press(dialog, {"6", "0"});
    });
    request->state().customPayData = QList<CustomPayItem>{{.customPayType = 9, .customPayPrice = 15}};
    // Called without cash, which also clears the 30 of the first picture.
    checkout(10);
    shootBothLanguages(QStringLiteral("custom"), [&] { openCustom(9); });
}
