// The cash, balance and custom amount dialogs as one table of inputs and
// outcomes: what Confirm hands over or which refusal it shows, the Confirm
// label, the change; the quick amounts; the balance dialog's pay password.
#include "order_collect_test_support.h"
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"

namespace kelo::test {
namespace {

// The failure messages print the kind as its number: 0 cash, 1 balance, 2 custom.
enum class AmountKind { cash, balance, custom };

// Opens any of the three dialogs through its own show function and hands it back as the shared
// base type, so that one table can drive them all.
class CollectAmountDialogTest : public CollectTest {
protected:
    OrderCollectAmountDialog* openKind(AmountKind kind, double rest, double max, double init) {
        // Cleared on each opening, so an amount confirmed in an earlier case can't pass for this
        // one's.
        handed.reset();
        const QWidget* at = stack.currentPage();
        auto onConfirm = [this](double v) { handed = v; };
        switch (kind) {
            case AmountKind::cash:
                showOrderCollectCashPayDialog(at, {.payPrice = rest, .initPrice = init, .onConfirm = onConfirm});
                break;
            case AmountKind::balance:
                // No password is needed here, so Confirm is judged on the amount alone. The
                // balance of 99 lies above the maximum used by the callers, which leaves maxPrice
                // as the limit under test.
                showOrderCollectBalancePayDialog(at, {.memberId = 5, .needPassword = false, .balance = 99, .maxPrice = max,
                                                      .initPrice = init, .onConfirm = onConfirm});
                break;
            case AmountKind::custom:
                showOrderCollectCustomPayDialog(at, {.title = "转账", .maxPrice = max, .initPrice = init, .onConfirm = onConfirm});
                break;
        }
        return top<OrderCollectAmountDialog>();
    }
    // Stays empty until a dialog confirms, which tells a refusal apart from any amount.
    std::optional<double> handed;
};

TEST_F(CollectAmountDialogTest, confirm_hands_over_valid_amounts_and_refuses_the_rest) {
    // Cash and custom refuse with the first text, balance with the second.
    const QString invalid = QStringLiteral("请输入有效的支付金额");
    const QString enterPay = QStringLiteral("请输入支付金额");
    struct Case {
        AmountKind kind;
        double rest, max;
        const char* text;
        std::optional<double> handed;  // none: refused with `toast`
        QString toast;
        const char* label;             // the Confirm label for that text
    };
    // For cash the label turns to 结算 once the amount covers the rest: 100 does for 88.5, 50 does
    // not. Cash may exceed the rest because change is given, while custom stops at its maximum, so
    // 35.51 is refused against 35.5. Balance keeps 确定 even at its full 30. The "1e3" row expects
    // the label to take the text as a large number while Confirm still refuses it.
    const QList<Case> cases{
        {AmountKind::cash, 88.5, 0, "100", 100, {}, "结算"},
        {AmountKind::cash, 88.5, 0, "50", 50, {}, "确定"},
        {AmountKind::cash, 88.5, 0, "88.50", 88.5, {}, "结算"},
        {AmountKind::cash, 88.5, 0, "", {}, invalid, "确定"},
        {AmountKind::cash, 88.5, 0, "0", {}, invalid, "确定"},
        {AmountKind::cash, 88.5, 0, "abc", {}, invalid, "确定"},
        {AmountKind::cash, 88.5, 0, "1.234", {}, invalid, "确定"},
        {AmountKind::cash, 88.5, 0, "-5", {}, invalid, "确定"},
        {AmountKind::cash, 88.5, 0, "1e3", {}, invalid, "结算"},
        {AmountKind::balance, 40, 30, "30", 30, {}, "确定"},
        {AmountKind::balance, 40, 30, "12.5", 12.5, {}, "确定"},
        {AmountKind::balance, 40, 30, "30.01", {}, enterPay, "确定"},
        {AmountKind::balance, 40, 30, "0", {}, enterPay, "确定"},
        {AmountKind::balance, 40, 30, "", {}, enterPay, "确定"},
        {AmountKind::balance, 40, 30, "1.234", {}, enterPay, "确定"},
        {AmountKind::balance, 40, 30, "abc", {}, enterPay, "确定"},
        {AmountKind::custom, 35.5, 35.5, "35.5", 35.5, {}, "结算"},
        {AmountKind::custom, 35.5, 35.5, "35.50", 35.5, {}, "结算"},
        {AmountKind::custom, 35.5, 35.5, "20", 20, {}, "确定"},
        {AmountKind::custom, 35.5, 35.5, "35.51", {}, invalid, "确定"},
        {AmountKind::custom, 35.5, 35.5, "0", {}, invalid, "确定"},
        {AmountKind::custom, 35.5, 35.5, "", {}, invalid, "确定"},
        {AmountKind::custom, 35.5, 35.5, "abc", {}, invalid, "确定"},
        {AmountKind::custom, 35.5, 35.5, "1.234", {}, invalid, "确定"},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(int(c.kind)) + " '" + c.text + "'";
        // The rest is also passed as the initial amount, so a balance dialog opens at 40, above
        // its maximum of 30, until the case sets its own text.
        OrderCollectAmountDialog* d = openKind(c.kind, c.rest, c.max, c.rest);
        ASSERT_NE(d, nullptr) << what;
        // A confirmed dialog is deleted, so after the tap only this guarded pointer may be asked
        // whether it still exists.
        QPointer<OrderCollectAmountDialog> alive(d);
        d->setAmountText(QString::fromUtf8(c.text));
        EXPECT_EQ(d->confirmButton()->text(), QString::fromUtf8(c.label)) << what;
        // Many cases in a row expect the same refusal text, so a toast left from the previous one
        // would hide a missing toast.
        stack.overlay()->hideToast();
        tapNow(d->confirmButton());
        // Queued work and deferred deletes have to run first; otherwise a closed dialog could
        // still look alive.
        spin(std::chrono::milliseconds(20));
        flushDeletes();
        EXPECT_EQ(handed, c.handed) << what;
        if (c.handed) {
            EXPECT_TRUE(alive.isNull()) << "closed before handing over: " << what;
        } else {
            EXPECT_EQ(toastText(), c.toast) << what;
            EXPECT_FALSE(alive.isNull()) << "stays open: " << what;
            // A refused dialog is still on the stack and has to go, since the next case opens over
            // the current page.
            stack.pop();
            flushDeletes();
        }
    }
}

TEST_F(CollectAmountDialogTest, cash_shows_the_change_and_quick_amounts_replace_the_text) {
    auto* d = qobject_cast<OrderCollectCashPayDialog*>(openKind(AmountKind::cash, 88.5, 0, 88.5));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(KeypadDialogLayout::dialogWidth, 560));
    EXPECT_EQ(d->amountText(), QStringLiteral("88.5"));
    d->setAmountText(QStringLiteral("100"));
    // 100 handed over for 88.5 leaves 11.5.
    EXPECT_DOUBLE_EQ(d->changePrice(), 11.5);
    EXPECT_EQ(d->changeText(), QStringLiteral("11.5"));
    ASSERT_EQ(d->quickButtons().size(), 3);
    EXPECT_EQ(d->quickButtons()[1]->text(), QStringLiteral("￥50"));
    // Starting from "7" tells replacing from appending: the button must give 50, not 750.
    d->setAmountText(QStringLiteral("7"));
    tapNow(d->quickButtons()[1]);
    EXPECT_EQ(d->amountText(), QStringLiteral("50"));
    // 50 is less than the 88.5 owed, so the change shows 0 instead of -38.5.
    EXPECT_EQ(d->changeText(), QStringLiteral("0"));
    EXPECT_EQ(d->confirmButton()->text(), QStringLiteral("确定"));
    // The keypad refuses a third decimal.
    d->setAmountText(QString());
    // Keys go in one at a time, as from the keypad, because the limit acts on each insertion: 1.23
    // is reached and the 4 that would make 1.234 is dropped.
    for (const char* key : {"1", ".", "2", "3", "4"}) d->priceChangeInsert(QString::fromLatin1(key), KeloKeyboardKeyType::singleNum);
    EXPECT_EQ(d->amountText(), QStringLiteral("1.23"));
}

TEST_F(CollectAmountDialogTest, balance_waits_for_the_pay_password_and_ignores_a_second_confirm) {
    int asked = 0;
    // Held by the test so that the password question stays open until the test answers it.
    Promise<bool> verdict;
    handed.reset();
    showOrderCollectBalancePayDialog(stack.currentPage(),
                                     {.memberId = 5, .needPassword = true, .balance = 99.5, .maxPrice = 30, .initPrice = 30,
                                      .onConfirm = [this](double v) { handed = v; },
                                      .askPassword = [&](const QWidget*, qint64 memberId) {
                                          EXPECT_EQ(memberId, 5);
                                          ++asked;
                                          // Each question needs a fresh promise, since one that
                                          // was already resolved can't carry a second answer.
                                          verdict = {};
                                          return verdict.future();
                                      }});
    auto* d = top<OrderCollectBalancePayDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(KeypadDialogLayout::dialogWidth, 590));
    // The two texts show different amounts: the member owns 99.5, but only 30 may go to this
    // order.
    EXPECT_EQ(d->balanceText(), QStringLiteral("当前余额：￥99.5"));
    EXPECT_EQ(d->availableText(), QStringLiteral("可用余额 ￥30"));
    // The second tap lands while the first question is still unanswered and must not ask again.
    tapNow(d->confirmButton());
    tapNow(d->confirmButton());
    EXPECT_EQ(asked, 1) << "one password question at a time";
    EXPECT_TRUE(d->confirming());
    verdict.resolve(false);
    // The answer may reach the dialog through the event loop, so the test waits for the confirming
    // state to end before it checks the outcome.
    ASSERT_TRUE(waitFor([&] { return !d->confirming(); }));
    EXPECT_FALSE(handed) << "a cancelled password makes no entry";
    EXPECT_EQ(top<OrderCollectBalancePayDialog>(), d) << "stays open";
    // Asking again proves that the refusal released the guard against double confirms.
    tapNow(d->confirmButton());
    EXPECT_EQ(asked, 2);
    verdict.resolve(true);
    ASSERT_TRUE(waitFor([&] { return handed.has_value(); }));
    EXPECT_DOUBLE_EQ(*handed, 30);
    // The closed dialog may still await its deferred delete, so that runs before the stack is
    // searched.
    flushDeletes();
    EXPECT_EQ(top<OrderCollectBalancePayDialog>(), nullptr);
}

TEST_F(CollectAmountDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("collect_cash_dialog"), [&] {
        // Opening at 100 against 88.5 puts a non-zero change in the picture.
        auto* d = openKind(AmountKind::cash, 88.5, 0, 100);
        // Inside the lambda a failed ASSERT leaves only the lambda, so the remaining dialogs are
        // still shot.
        ASSERT_NE(d, nullptr);
    });
    shootBothLanguages(QStringLiteral("collect_balance_dialog"), [&] {
        auto* d = openKind(AmountKind::balance, 40, 30, 30);
        ASSERT_NE(d, nullptr);
    });
    shootBothLanguages(QStringLiteral("collect_custom_dialog"), [&] {
        auto* d = openKind(AmountKind::custom, 35.5, 35.5, 35.5);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->size(), QSize(494, 500));
    });
}

}  // namespace
}  // namespace kelo::test
