// Wipe-zero, the price override and their gates.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/discount/price_change_dialog.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_controller.h"

using namespace kelo;

namespace {

// Fixture for the panel with the two discount buttons. A test first sets what the store offers
// with offered() and what the cashier may do in perms, then calls open(); the panel is built from
// the state at that moment. The checks then look at which buttons are there, or tap one and follow
// the alert and the request.
class OperatorDiscountTest : public test::SettlementScreenTest {
protected:
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        // Reads perms on each call and not a copy, so a test may change the list after the
        // environment is made. It holds a pointer to the fixture, so it must not be called after
        // the test has ended.
        e.permissions = [this] { return perms; };
        return e;
    }
    // Puts a fresh answer in place of the old one, so a discount marked as joined before is lost.
    // A test that needs one joined has to set it after this call.
    void offered(bool drop, bool change) {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        a.data->priceSmall.open = drop;
        a.data->priceChange.open = change;
        confirm->setState(a);
    }
    // Pushes a new page each time and leaves it there; a test that opens several panels takes each
    // page off itself.
    SettlementOperatorDiscount* open() {
        auto* page = new QWidget;
        auto* panel = new SettlementOperatorDiscount(env(), 320, page);
        panel->move(20, 20);
        stack.pushPage(page);
        test::flushDeletes();
        return panel;
    }
    QStringList perms{QStringLiteral("CheckstandPay.zero"), QStringLiteral("CheckstandPay.changePrice")};
};

}  // namespace

// Expected values are compared exactly, which is why the digits matter: 12.34 - 12 gives
// 0.33999999999999986 in doubles and would not equal 0.34.
TEST_F(OperatorDiscountTest, the_wipe_zero_amount_is_read_digit_by_digit_from_the_due_amount) {
    struct Case {
        double due;
        qint64 priceType;
        double amount;
    };
    // Type 0 takes both decimals and type 1 only the second: 12.34 gives 0.34 and 0.04. An amount
    // of 12.3 has no second decimal, so type 1 finds nothing to drop.
    const Case cases[] = {
        {12.34, 0, 0.34}, {12.34, 1, 0.04}, {12.3, 0, 0.3}, {12.3, 1, 0}, {12.0, 0, 0}, {12.0, 1, 0},
        {0.07, 0, 0.07}, {0.07, 2, 0.07}, {99.99, 0, 0.99}, {99.99, 1, 0.09},
    };
    for (const Case& c : cases) EXPECT_EQ(smallPriceDropAmount(c.due, c.priceType), c.amount) << c.due << ' ' << c.priceType;
}

TEST_F(OperatorDiscountTest, wipe_zero_and_the_override_refuse_each_other_and_every_payment) {
    using K = PriceDropOrChange;
    struct Case {
        const char* name;
        PaymentUseStatus status;
        K kind;
        // Empty means no refusal is expected; the confirm text of such a case is not read.
        std::optional<QString> content;
        QString confirm;
    };
    // The cases also fix which obstacle is named first. An on-account payment sets both payment
    // flags, yet the text speaks of on account. A payment refuses even the kind that is already
    // joined, only with other wording. A joined discount stands in the way of the other kind, not
    // of its own.
    const Case cases[] = {
        {"nothing in the way", {}, K::drop, std::nullopt, {}},
        {"its own kind may be opened again", {.priceSmallJoin = true}, K::drop, std::nullopt, {}},
        {"on account first", {.paymentUsed = true, .onAccountUsed = true}, K::change, "请先撤销挂账，再选择改价", "撤销挂账"},
        {"a payment", {.paymentUsed = true}, K::drop, "请先撤销支付方式，再选择抹零", "撤销支付方式"},
        {"a payment with the override joined", {.paymentUsed = true, .priceChangeJoin = true}, K::change,
         "请先撤销支付方式，再调整改价", "撤销支付方式"},
        {"override joined, wipe-zero wanted", {.priceChangeJoin = true}, K::drop, "请先撤销改价优惠，再选择抹零", "撤销改价"},
        {"wipe-zero joined, override wanted", {.priceSmallJoin = true}, K::change, "请先撤销抹零优惠，再选择改价", "撤销抹零"},
    };
    for (const Case& c : cases) {
        const auto r = dropOrChangeRefusal(c.status, c.kind);
        // Stops before the contents are read, because one of the two optionals would be empty.
        ASSERT_EQ(r.has_value(), c.content.has_value()) << c.name;
        if (!r) continue;
        EXPECT_EQ(r->content, *c.content) << c.name;
        EXPECT_EQ(r->confirmText, c.confirm) << c.name;
    }
}

TEST_F(OperatorDiscountTest, the_buttons_need_the_offer_and_the_permission) {
    struct Case {
        const char* name;
        bool answer, drop, change;
        QStringList perms;
        bool dropShown, changeShown;
    };
    const QString zero = QStringLiteral("CheckstandPay.zero"), price = QStringLiteral("CheckstandPay.changePrice");
    const Case cases[] = {
        {"both", true, true, true, {zero, price}, true, true},
        {"no permission to wipe", true, true, true, {price}, false, true},
        {"no permission to override", true, true, true, {zero}, true, false},
        {"not offered", true, false, false, {zero, price}, false, false},
        {"before the first answer", false, true, true, {zero, price}, false, false},
    };
    for (const Case& c : cases) {
        perms = c.perms;
        // The last case means no answer at all, so its drop and change values are not used.
        // Clearing is needed there, since the answer of the case before it would otherwise remain.
        if (c.answer) {
            offered(c.drop, c.change);
        } else {
            confirm->clear();
        }
        SettlementOperatorDiscount* panel = open();
        EXPECT_EQ(panel->dropButton() != nullptr, c.dropShown) << c.name;
        EXPECT_EQ(panel->changeButton() != nullptr, c.changeShown) << c.name;
        // With neither button the panel asks for no height, so it leaves no empty band in a
        // column.
        if (!c.dropShown && !c.changeShown) {
            EXPECT_EQ(panel->sizeHint().height(), 0) << c.name;
        }
        // Takes this case's page away before the next panel is built, so pages do not pile up over
        // the loop.
        stack.pop();
        test::flushDeletes();
    }
    // 40 / 3 + 88 is about 101.33. Three such buttons take 304 of the 320, which leaves 16, or two
    // gaps of 8. The .0 keeps the division from being done in whole numbers, and the tolerance
    // allows for the endless third.
    EXPECT_NEAR(SettlementOperatorDiscount::buttonWidth(320), (328.0 - 288) / 3 + 88, 1e-9) << "three to a row at 1024";
}

TEST_F(OperatorDiscountTest, with_wipe_zero_joined_the_override_asks_to_take_it_off_first) {
    answer(test::kConfirmPath, confirmAnswer());
    offered(true, true);
    OrderConfirmInterface joined = confirm->state();
    // Wipe-zero has to be joined on both sides, in the last answer here and in the next request
    // below, as it stands after a real one. The first is what the back-end said, the second is
    // what would be sent again.
    joined.data->priceSmall.join = true;
    joined.data->priceSmall.discountPrice = 0.34;
    confirm->setState(joined);
    request->state().priceSmall = AssistantPriceSmall{.join = true};
    SettlementOperatorDiscount* panel = open();
    test::tap(panel->changeButton());
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    // Read right after the tap, without waiting: the request state is changed at once, and the
    // confirm call that carries it follows later.
    EXPECT_FALSE(request->state().priceSmall->join);
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
}

TEST_F(OperatorDiscountTest, the_override_dialog_needs_a_typed_amount_and_clamps_to_the_amount_due_before_the_override) {
    // The outer optional is filled when the dialog closes, the inner one only if it closes with an
    // amount. Hence the two stars when the text is read.
    std::optional<std::optional<QString>> closed;
    // The 20 is the reduction in force and the 80 what is due after it, so the order was 100
    // before the override.
    showPriceChangeDialog(stack.currentPage(), QStringLiteral("0.0"), 20, 80).then(&receiver, [&](const std::optional<QString>& t) {
        closed = t;
    });
    auto* dialog = qobject_cast<PriceChangeDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->maximum(), 100) << "the current reduction is added back";
    EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(dialog->confirmButton()->isButtonDisabled()) << "one tap may not make the order free";
    test::tap(dialog->confirmButton());
    EXPECT_FALSE(closed.has_value());
    // The selection makes the next key replace the text; without it "1" would be typed behind the
    // prefilled "0.0".
    dialog->amountField()->controller()->selectAll();
    press(dialog, {"1", "5", "0"});
    EXPECT_EQ(dialog->amountField()->amount(), 100) << "clamped to the maximum";
    dialog->amountField()->controller()->selectAll();
    // The amount stays below the maximum of 100, so the last 9 is dropped by the limit on decimals
    // and not by the clamp.
    press(dialog, {"9", "9", ".", "9", "9", "9"});
    EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("99.99")) << "a third decimal is refused";
    EXPECT_FALSE(dialog->confirmButton()->isButtonDisabled());
    confirmTap(dialog);
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(**closed, QStringLiteral("99.99"));
    // The result keeps "no amount" apart from zero: an empty optional changes nothing, while 0.0
    // is a price. Testing it for truth by its number would mix the two.
    EXPECT_EQ(overrideAmount(QStringLiteral(".")), std::nullopt) << "a lone point applies nothing";
    EXPECT_EQ(overrideAmount(QString()), std::nullopt);
    EXPECT_EQ(overrideAmount(QStringLiteral("0")), 0.0) << "a typed 0 is a deliberate free order";
}

TEST_F(OperatorDiscountTest, screenshot_of_the_override_dialog) {
    // No reduction is in force here, so the maximum equals the 128.5 due.
    shootBothLanguages(QStringLiteral("override_dialog"),
                       [&] { showPriceChangeDialog(stack.currentPage(), QStringLiteral("0.0"), 0, 128.5); });
}
