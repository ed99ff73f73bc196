// The partial refund page against the fixture back-end: what every request
// carries, the method by the brand's rule, the answers taken (only the
// latest), Confirm's checks, permissions and authorisation, and both modes
// on screen.
#include "partial_refund_test_support.h"

#include "pages/order/refund/order_remark_input.h"
#include "pages/order/widgets/refund/refund_price_table_item.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// Goes into the environment only in the authorisation test. That test compares the encrypted
// password with the plain one and with its own later copy, so no expected value has to change when
// the key does.
constexpr const char* kPartialTestKey = "0123456789abcdef0123456789abcdef";

// The names come in the order the object iterates, and QStringList equality looks at order too. A
// comparison therefore fails on a missing, an added and a moved field alike, which makes the lists
// below a full description of a request body.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (const auto& [k, v] : object.toObject()) keys << k;
    return keys;
}

// Keeps the order and any duplicates of the list, so comparing with {11, 12} also checks that each
// line is sent once and in that order. An empty list gives no ids.
QList<qint64> lineIds(const Json& list) {
    QList<qint64> ids;
    for (const Json& l : list.toArray()) ids << l[u"orderGoodsId"].toInt();
    return ids;
}

// A failed ASSERT in the helper ends the helper only, not the test that called it: the test runs
// on and may then report further failures that come from the first one.
class OrderRefundPartialTest : public PartialRefundPageTest {
protected:
    // Chooses "Specific Items" with a real tap and waits for its calc.
    void chooseSpecific(OrderRefundPartial* page) {
        // The buttons exist only when the page was opened under rule 3, so a test that uses this
        // helper must not set another rule before opening.
        ASSERT_NE(page->methodButtons(), nullptr);
        // Button 0 is the custom amount and button 1 the specific items, the same numbers as
        // partRefundType.
        tapNow(page->methodButtons()->buttons().at(1));
        // The tick column and an empty selection belong to the new mode, so callers may tap ticks
        // or count requests only after the calc of the switch has ended.
        ASSERT_TRUE(settle(page));
        // The mode must be 1 even when the calc of the switch was refused; the test of Confirm's
        // checks relies on this.
        ASSERT_EQ(page->partRefundType(), 1);
    }
};

TEST_F(OrderRefundPartialTest, every_calc_carries_the_order_its_path_and_its_print_flag) {
    struct Case {
        qint64 orderType;
        qint64 isShop;
        bool orderPrint;
    };
    // Type 4 must give isShop 1 and orderPrint false, types 1 and 3 isShop 0 and orderPrint true.
    // Both order types of the page are set to the same value, so these cases do not tell which of
    // the two decides.
    for (const Case& c : {Case{4, 1, false}, Case{1, 0, true}, Case{3, 0, true}}) {
        // The counts below are per case, so what the case before sent has to go first.
        backend.clearRequests();
        OrderRefundPartial* page = open({.orderId = kPartialOrderId, .orderType = c.orderType, .shownOrderType = c.orderType});
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(requests(u"get-can-refund"_s), 1);
        EXPECT_EQ(backend.requests().first().queryValue(u"orderId"), u"7001"_s);
        const QList<Json> calcs = calcBodies();
        ASSERT_EQ(calcs.size(), 1) << "one calc after the load";
        const Json& body = calcs.first();
        // No authAccount or authPassword here: a calc carries them only after somebody has
        // authorised, unlike a submission, which has both fields as null until then.
        EXPECT_EQ(keysOf(body), (QStringList{u"orderId"_s, u"refundReason"_s, u"isShop"_s, u"partRefund"_s,
                                             u"partRefundGoods"_s, u"partRefundType"_s, u"orderPrint"_s}));
        EXPECT_EQ(body[u"orderId"], Json(kPartialOrderId));
        EXPECT_EQ(body[u"isShop"], Json(c.isShop)) << "an integer, not a boolean";
        EXPECT_EQ(body[u"orderPrint"], Json(c.orderPrint));
        EXPECT_EQ(body[u"partRefund"], Json(true));
        EXPECT_EQ(body[u"partRefundType"], Json(0));
        EXPECT_TRUE(body[u"partRefundGoods"].toArray().empty());
        page->cancel();
        // The page must have closed before the next case opens its own; otherwise two refund pages
        // would stand on the stack and the requests of one could be counted for the other.
        ASSERT_TRUE(waitFor([&] { return result.has_value() || stack.routeCount() == 1; }));
        flushDeletes();
    }
}

// Each case opens a page under firstRule and, where it chooses specific items, lets the answer to
// the second tick bring laterRule. The last case is the delicate one: going from 3 to 2 takes the
// buttons away but must not throw the cashier back to mode 0.
TEST_F(OrderRefundPartialTest, the_method_follows_the_brands_rule) {
    struct Case {
        const char* name;
        qint64 firstRule;
        bool chooseSpecific;
        qint64 laterRule;  // the rule of the answers after the choice
        bool buttons;
        qint64 mode;
        bool ticks;
    };
    const Case cases[] = {
        {"rule 3 offers both methods, custom amount first", 3, false, 3, true, 0, false},
        {"specific items under rule 3", 3, true, 3, true, 1, true},
        {"another rule: no choice, custom amount", 1, false, 1, false, 0, false},
        {"a later answer without 3 keeps specific items and its ticks", 3, true, 2, false, 1, true},
    };
    for (const Case& c : cases) {
        *rule = c.firstRule;
        OrderRefundPartial* page = open();
        ASSERT_NE(page, nullptr) << c.name;
        // Under a first rule other than 3 the buttons are never made, so the pointer itself is
        // null. Further down visibility is checked as well, because buttons made under rule 3 may
        // still exist after a later rule has withdrawn them.
        EXPECT_EQ(page->methodButtons() != nullptr, c.firstRule == 3) << c.name;
        if (c.chooseSpecific) {
            chooseSpecific(page);
            tapTick(page->goodsTable(), 0);
            ASSERT_TRUE(settle(page));
            *rule = c.laterRule;
            // The calc of this tick is the first one answered with laterRule. In the last case
            // that is 2, and the page must still hold 11 from before and 12 from now.
            tapTick(page->goodsTable(), 1);
            ASSERT_TRUE(settle(page));
        }
        EXPECT_EQ(page->methodButtons() != nullptr && page->methodButtons()->isVisible(), c.buttons) << c.name;
        EXPECT_EQ(page->partRefundType(), c.mode) << c.name;
        // The note goes with the mode and not with the rule: in the last case the rule is 2, yet
        // the note for specific items has to stay.
        EXPECT_EQ(page->methodNote()->text(), c.mode == 0 ? t().order.partialRefund.customRefundNotice
                                                          : t().order.partialRefund.specifiedRefundNotice)
            << c.name;
        EXPECT_EQ(page->goodsTable()->grid()->columnKeys().contains(u"select"_s), c.ticks) << c.name;
        if (c.chooseSpecific) {
            EXPECT_EQ(page->goodsTable()->selectedIds(), (QList<qint64>{11, 12})) << c.name;
            EXPECT_EQ(lineIds(calcBodies().last()[u"partRefundGoods"]), (QList<qint64>{11, 12})) << c.name;
        }
        page->cancel();
        ASSERT_TRUE(waitFor([&] { return stack.routeCount() == 1; }));
        flushDeletes();
        backend.clearRequests();
    }
}

// Ticks live in each table separately, so the test ticks a goods line and a service fee: a switch
// that cleared only the goods table would leave the fee in the next request.
TEST_F(OrderRefundPartialTest, switching_methods_clears_the_ticks_and_sends_one_calc_per_change) {
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    chooseSpecific(page);
    tapTick(page->goodsTable(), 0);
    ASSERT_TRUE(settle(page));
    tapTick(page->serviceFeeTable(), 0);
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(calcBodies().size(), 4) << "the load's, the method's and one per tick";
    tapNow(page->methodButtons()->buttons().at(0));
    ASSERT_TRUE(settle(page));
    // Custom amount sends no lines at all, although two were ticked a moment before.
    EXPECT_TRUE(calcBodies().last()[u"partRefundGoods"].toArray().empty());
    EXPECT_EQ(page->partRefundType(), 0);
    tapNow(page->methodButtons()->buttons().at(1));
    ASSERT_TRUE(settle(page));
    EXPECT_TRUE(calcBodies().last()[u"partRefundGoods"].toArray().empty()) << "specific items start with nothing ticked";
    EXPECT_TRUE(page->goodsTable()->selectedIds().isEmpty());
    EXPECT_TRUE(page->serviceFeeTable()->selectedIds().isEmpty());
    // Four before and one for each of the two switches, 4 + 2 = 6. Clearing two tables must not
    // send calcs of its own, which would make the number higher.
    EXPECT_EQ(calcBodies().size(), 6);
}

TEST_F(OrderRefundPartialTest, a_late_answer_to_an_older_choice_never_stands_over_the_latest) {
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    chooseSpecific(page);
    // Only the next calc is held for a second. The one after it is answered at once and so
    // overtakes it, which is the order this test needs.
    holdNextCalc(1000);
    tapTick(page->goodsTable(), 0);  // 11 alone: its answer comes last
    tapTick(page->goodsTable(), 1);  // 11 and 12
    EXPECT_FALSE(page->confirmButton()->isButtonDisabled()) << "Confirm is always enabled";
    // Four calcs: the load's, the method's and one for each tick. Waiting until none is in flight
    // matters as much as the count, because the check must come after the held answer has arrived
    // and had its chance to replace the newer one.
    ASSERT_TRUE(waitFor([&] { return page->calcsAnswered() >= 4 && page->calcsInFlight() == 0; }, 5s));
    EXPECT_DOUBLE_EQ(page->calcResult().refundPrice, 48) << "the split of 11 and 12, not of 11 alone";
    EXPECT_EQ(page->tenderTable()->refundableFooterText(), t().order.partialRefund.refundableAmountPrefix + u"￥48"_s);
    // The split submitted is the one of the lines shown.
    typeTender(page, u"refundWechat"_s, u"30"_s);
    typeTender(page, u"refundCash"_s, u"8"_s, true);
    typeTender(page, u"refundBalance"_s, u"10"_s, true);
    // 30 + 8 + 10 = 48, the whole split. WeChat's 30 was typed without the done action, so the
    // total is right only if the done action of another field reports all fields together and not
    // just its own.
    EXPECT_DOUBLE_EQ(page->amounts().total, 48);
    tapNow(page->confirmButton());
    ASSERT_TRUE(waitFor([&] { return submits().size() == 1; }));
    // The lines come from the ticks and the amounts from the fields. Had the late answer been
    // taken, the split on screen would be that of 11 while the request named 11 and 12.
    EXPECT_EQ(lineIds(submits().first()[u"refundData"]), (QList<qint64>{11, 12}));
    EXPECT_EQ(submits().first()[u"refundCashPrice"], Json(8.0));
}

TEST_F(OrderRefundPartialTest, confirm_is_enabled_before_any_calc_has_succeeded) {
    // The refusal is used up by the first calc, the one the page sends by itself after loading.
    answerNext(u"api/order/v1/refund/calc-refund-data"_s, Json::object({{u"code"_s, 500}, {u"msg"_s, u"忙"_s}}), 1);
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    // A refused calc counts as answered too; otherwise this wait would run out, since no
    // successful one ever comes here.
    ASSERT_TRUE(waitFor([&] { return page->calcsAnswered() >= 1 && page->calcsInFlight() == 0; }));
    EXPECT_FALSE(page->calcSucceeded());
    EXPECT_FALSE(page->confirmButton()->isButtonDisabled());
    // Its own checks still hold: no amount, nothing sent.
    tapNow(page->confirmButton());
    EXPECT_TRUE(submits().isEmpty());
    // Being turned down by its own checks must not leave the button disabled, or the cashier could
    // not try again after typing an amount.
    EXPECT_FALSE(page->confirmButton()->isButtonDisabled());
}

// The first case has an amount but no line, the second neither, in a mode that needs no line.
// Together they show that the line check belongs to specific items and that each failure has its
// own message.
TEST_F(OrderRefundPartialTest, confirm_refuses_nothing_ticked_and_no_amount) {
    struct Case {
        const char* name;
        bool specific;
        bool typeAmount;
        QString toast;
    };
    const Case cases[] = {
        {"specific items with nothing ticked, though an amount was typed", true, true, t().order.partialRefund.selectRefundCategory},
        {"custom amount of 0", false, false, t().order.partialRefund.enterRefundAmount},
    };
    for (const Case& c : cases) {
        OrderRefundPartial* page = open();
        ASSERT_NE(page, nullptr);
        // Typed while the page is still in custom amount mode, with the done action, so that the 5
        // is already reported when the method changes.
        if (c.typeAmount) typeTender(page, u"refundWechat"_s, u"5"_s, true);
        if (c.specific) {
            // The switch's calc fails, so the typed amount stays with nothing ticked.
            answerNext(u"api/order/v1/refund/calc-refund-data"_s, Json::object({{u"code"_s, 500}, {u"msg"_s, u"忙"_s}}), 1);
            // The helper still finds mode 1 after the refused calc: the choice takes effect at
            // once, and only new figures, which a refusal does not bring, reset the amounts.
            chooseSpecific(page);
            EXPECT_DOUBLE_EQ(page->amounts().total, 5) << c.name;
        }
        tapNow(page->confirmButton());
        EXPECT_EQ(toast(), c.toast) << c.name;
        // A request that is sent later from the event loop would not be there yet right after the
        // tap, so an empty list proves something only after a short wait.
        spin(50ms);
        EXPECT_TRUE(submits().isEmpty()) << c.name;
        page->cancel();
        ASSERT_TRUE(waitFor([&] { return stack.routeCount() == 1; }));
        flushDeletes();
    }
}

TEST_F(OrderRefundPartialTest, the_submission_carries_its_lines_tenders_and_reason_without_authorisation) {
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    chooseSpecific(page);
    // Ticked in another order than the bodies carry them.
    tapTick(page->deliveryFeeTable(), 0);
    ASSERT_TRUE(settle(page));
    tapTick(page->serviceFeeTable(), 0);
    ASSERT_TRUE(settle(page));
    tapTick(page->goodsTable(), 1);
    ASSERT_TRUE(settle(page));
    // Tapped as delivery fee, service fee, goods; sent as goods 12, service fee 21, delivery fee.
    // The order of the request is fixed by the kind of line and does not follow the taps.
    EXPECT_EQ(lineIds(calcBodies().last()[u"partRefundGoods"]), (QList<qint64>{12, 21, kDeliveryFeeOrderGoodsId}));
    EXPECT_TRUE(calcBodies().last()[u"partRefundType"] == Json(1));
    ASSERT_DOUBLE_EQ(page->calcResult().refundPrice, 29);
    typeTender(page, u"refundCash"_s, u"12.5"_s);
    // The amount was typed without the done action, so until the pause is over the total label
    // still shows the old sum.
    awaitReport(page);
    EXPECT_EQ(page->totalLabel()->text(), t().order.partialRefund.currentRefundAmountPrefix + u"￥12.5"_s);
    page->reasonInput()->controller()->setText(u"顾客不要了"_s);
    tapNow(page->confirmButton());
    // Waits for the page's result and not for the request alone, because the page closes only
    // after the store has answered with success.
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result) << "closes with true after the refund";
    ASSERT_EQ(submits().size(), 1);
    const Json s = submits().first();
    // Every tender has its field in every submission, used or not: here only cash has an amount
    // and WeChat still goes as 0.0. Leaving out the empty ones would fail this list.
    EXPECT_EQ(keysOf(s), (QStringList{u"authAccount"_s, u"authPassword"_s, u"orderId"_s, u"partRefundType"_s,
                                      u"refundAlipayPrice"_s, u"refundBalancePrice"_s, u"refundCashPrice"_s,
                                      u"refundChannel"_s, u"refundCustomPrice"_s, u"refundCustomPayData"_s,
                                      u"refundData"_s, u"refundIccardPrice"_s, u"refundOnAccountPrice"_s,
                                      u"refundReason"_s, u"refundWechatPrice"_s, u"refundDouyinPrice"_s,
                                      u"refundUnionPrice"_s, u"refundReserveDeskDepositDeductPrice"_s}));
    // The field is present and null, not missing; the key list above and this check together tell
    // the two apart.
    EXPECT_TRUE(s[u"authAccount"].isNull());
    EXPECT_TRUE(s[u"authPassword"].isNull());
    EXPECT_EQ(s[u"orderId"], Json(kPartialOrderId));
    EXPECT_EQ(s[u"partRefundType"], Json(1));
    EXPECT_EQ(s[u"refundChannel"], Json(5));
    EXPECT_EQ(s[u"refundCashPrice"], Json(12.5));
    EXPECT_EQ(s[u"refundWechatPrice"], Json(0.0));
    EXPECT_EQ(s[u"refundReason"], Json(u"顾客不要了"_s));
    EXPECT_EQ(lineIds(s[u"refundData"]), (QList<qint64>{12, 21, kDeliveryFeeOrderGoodsId}));
    EXPECT_EQ(toast(), t().order.partialRefund.submitSuccess);
}

TEST_F(OrderRefundPartialTest, an_authorisers_account_stays_in_the_map_for_every_later_calc_and_submission) {
    // Must be set before the dialog is confirmed, since the password is encrypted then. The
    // variable stays set for the rest of the process.
    qputenv("KELO_AES_KEY", kPartialTestKey);
    // No rights at all, but authorisation by another account is permitted. With false as the
    // second argument Confirm would do nothing visible.
    allow({}, true);
    // Only the first submission is refused; the second, at the end of the test, gets the fixture's
    // ordinary answer and succeeds.
    answerNext(u"api/order/v1/refund/submit-part-refund-data"_s, Json::object({{u"code"_s, 1}, {u"msg"_s, u"余额不足"_s}}), 1);
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    typeTender(page, u"refundWechat"_s, u"20"_s, true);
    tapNow(page->confirmButton());
    auto* dialog = top<OrderRejectAuthDialog>();
    ASSERT_NE(dialog, nullptr) << "without the right, an authorising account is asked for";
    EXPECT_TRUE(submits().isEmpty());
    dialog->accountInput()->controller()->setText(u"boss"_s);
    dialog->passwordInput()->controller()->setText(u"pw"_s);
    dialog->confirm();
    // The request alone is not enough: the refusal has to be back and the submitting flag down
    // before the dialog is looked at, or a dialog that closes on refusal would go unnoticed.
    ASSERT_TRUE(waitFor([&] { return submits().size() == 1 && !page->submitting(); }));
    EXPECT_EQ(submits()[0][u"authAccount"], Json(u"boss"_s));
    EXPECT_TRUE(submits()[0][u"authPassword"].isString());
    EXPECT_NE(submits()[0][u"authPassword"], Json(u"pw"_s)) << "the password goes encrypted";
    EXPECT_EQ(top<OrderRejectAuthDialog>(), dialog) << "a refused submission keeps the dialog";
    while (stack.dialogCount() > 0) stack.pop();
    // The next calc carries the credentials too.
    tapNow(page->methodButtons()->buttons().at(0));
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(calcBodies().last()[u"authAccount"], Json(u"boss"_s));
    // The very same string as in the submission, so the map holds the password in its encrypted
    // form and no later calc can carry the plain one.
    EXPECT_EQ(calcBodies().last()[u"authPassword"], submits()[0][u"authPassword"]);
    EXPECT_EQ(page->refundParams()[u"authAccount"], Json(u"boss"_s));
    // A second authorisation that succeeds closes the page with true.
    typeTender(page, u"refundWechat"_s, u"20"_s, true);
    tapNow(page->confirmButton());
    dialog = top<OrderRejectAuthDialog>();
    // The account is still in the request map from the first time, yet Confirm asks again:
    // credentials kept there go along with requests but do not stand in for the right.
    ASSERT_NE(dialog, nullptr);
    dialog->accountInput()->controller()->setText(u"boss"_s);
    dialog->passwordInput()->controller()->setText(u"pw"_s);
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(submits().size(), 2);
}

TEST_F(OrderRefundPartialTest, the_right_decides_between_submitting_asking_and_refusing) {
    // With refused there is no request, no dialog and no toast; the three checks below together
    // tell it from asked, where only the dialog appears.
    enum class Outcome { submitted, asked, refused };
    struct Case {
        const char* name;
        QList<QString> perms;
        bool authorisation;
        qint64 shownType;
        bool booking;
        Outcome outcome;
    };
    // Which right counts depends on the kind of order and on the booking flag: type 1 with booking
    // set needs the booking right, and the same right on type 1 without the flag is refused. The
    // case without any right shows that authorisation opens the dialog and does not submit by
    // itself.
    const Case cases[] = {
        {"ordinary order with its right", {u"CheckstandOrder.refundPart"_s}, false, 1, false, Outcome::submitted},
        {"mall order with its right", {u"CheckstandOrderMall.refundPart"_s}, false, 4, false, Outcome::submitted},
        {"QR pay order with its right", {u"CheckstandCustomerPayCode.refund"_s}, false, 3, false, Outcome::submitted},
        {"booking order with the booking right", {u"CheckstandOrderBooking.refundPart"_s}, false, 1, true, Outcome::submitted},
        {"the booking right on another order", {u"CheckstandOrderBooking.refundPart"_s}, false, 1, false, Outcome::refused},
        {"another kind's right", {u"CheckstandOrderMall.refundPart"_s}, false, 1, false, Outcome::refused},
        {"no right, authorisation allowed", {}, true, 4, false, Outcome::asked},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        // Set before the page opens, so that page and Confirm see the same rights.
        allow(c.perms, c.authorisation);
        OrderRefundPartial* page =
            open({.orderId = kPartialOrderId, .orderType = c.shownType, .shownOrderType = c.shownType, .goodsBooking = c.booking});
        ASSERT_NE(page, nullptr) << c.name;
        // The 20 in custom amount mode passes Confirm's own checks, so whatever happens next is
        // decided by the right alone.
        typeTender(page, u"refundWechat"_s, u"20"_s, true);
        page->reasonInput()->controller()->setText(u"质量问题"_s);
        // A toast left by the case before, such as the success message, would make the check for
        // silence fail.
        stack.overlay()->hideToast();
        tapNow(page->confirmButton());
        if (c.outcome == Outcome::submitted) {
            EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << c.name;
            EXPECT_EQ(submits().size(), 1) << c.name;
        } else {
            spin(50ms);
            EXPECT_TRUE(submits().isEmpty()) << c.name;
            EXPECT_EQ(top<OrderRejectAuthDialog>() != nullptr, c.outcome == Outcome::asked) << c.name;
            if (c.outcome == Outcome::refused) {
                EXPECT_EQ(toast(), QString()) << c.name << ": nothing is said";
                EXPECT_EQ(stack.dialogCount(), 0) << c.name;
            }
            // The reason is taken into the request map before the right is looked at.
            EXPECT_EQ(page->refundParams()[u"refundReason"], Json(u"质量问题"_s)) << c.name;
            while (stack.dialogCount() > 0) stack.pop();
            page->cancel();
        }
        // Holds for all three outcomes: a submitted page has closed itself, the others were
        // cancelled just above.
        ASSERT_TRUE(waitFor([&] { return stack.routeCount() == 1; })) << c.name;
        flushDeletes();
    }
}

TEST_F(OrderRefundPartialTest, a_repeated_answer_keeps_the_typed_amounts_held_as_shown) {
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    typeTender(page, u"refundCash"_s, u"15"_s);
    awaitReport(page);
    // Choosing the method already chosen recalculates to the same figures.
    tapNow(page->methodButtons()->buttons().at(0));
    ASSERT_TRUE(settle(page));
    // The load's calc and the one for tapping the chosen method again. The second must really go
    // out, because the test is about an answer that repeats the figures and not about a tap that
    // does nothing.
    EXPECT_EQ(calcBodies().size(), 2);
    EXPECT_EQ(page->tenderTable()->input(u"refundCash"_s)->text(), u"15"_s);
    EXPECT_DOUBLE_EQ(page->amounts().cash, 15);
    EXPECT_DOUBLE_EQ(page->amounts().total, 15);
    EXPECT_EQ(page->totalLabel()->text(), t().order.partialRefund.currentRefundAmountPrefix + u"￥15"_s);
    // New figures clear both.
    chooseSpecific(page);
    tapTick(page->goodsTable(), 0);
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(page->tenderTable()->input(u"refundCash"_s)->text(), u"0"_s);
    EXPECT_DOUBLE_EQ(page->amounts().total, 0);
    EXPECT_EQ(page->tenderTable()->refundFooterText(), t().order.partialRefund.refundAmountPrefix + u"￥0"_s);
    // A new split that keeps a tender keeps its field: the one the cashier may be tapping.
    const QPointer<KeloFormInput> cash = page->tenderTable()->input(u"refundCash"_s);
    tapTick(page->goodsTable(), 1);
    ASSERT_TRUE(settle(page));
    // A QPointer becomes null when its widget is deleted, so this catches a field that was removed
    // and made anew, even if the new one happened to get the same address.
    ASSERT_TRUE(cash);
    EXPECT_EQ(page->tenderTable()->input(u"refundCash"_s), cash.data());
}

TEST_F(OrderRefundPartialTest, tender_inputs_report_after_a_pause_or_at_once_on_done) {
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    typeTender(page, u"refundWechat"_s, u"30"_s);
    EXPECT_TRUE(page->tenderTable()->reportPending());
    EXPECT_DOUBLE_EQ(page->amounts().total, 0) << "held back while typing";
    awaitReport(page);
    EXPECT_DOUBLE_EQ(page->amounts().wechat, 30);
    // Cash may take only what WeChat leaves of 49; the done action is held to it too.
    typeTender(page, u"refundCash"_s, u"19"_s, true);
    // 49 - 30 = 19, so cash is exactly at its limit and nothing is cut.
    EXPECT_DOUBLE_EQ(page->amounts().cash, 19) << "the done action reports at once";
    EXPECT_TRUE(page->tenderTable()->reportPending()) << "and leaves the pause of the typing running";
    awaitReport(page);
    EXPECT_DOUBLE_EQ(page->amounts().cash, 19) << "which reports the same again";
    // 30 + 19 is again exactly 49: typing the same 30 once more must neither be cut nor take
    // anything from the cash field.
    typeTender(page, u"refundWechat"_s, u"30"_s, true);
    EXPECT_DOUBLE_EQ(page->amounts().wechat, 30);
    EXPECT_DOUBLE_EQ(page->amounts().total, 49);
    EXPECT_EQ(page->tenderTable()->input(u"refundCash"_s)->text(), u"19"_s);
}

// An amount typed within the pause and Confirm at once, the submission
// refused (the client shows the store's message): the footer shows what the
// fields show and what was sent, the page stays as entered, and the next
// Confirm sends the same.
TEST_F(OrderRefundPartialTest, an_amount_typed_just_before_a_refused_confirm_is_in_the_footer_and_the_request) {
    // Serves one refusal, so the second Confirm at the end succeeds and closes the page.
    answerNext(u"api/order/v1/refund/submit-part-refund-data"_s, Json::object({{u"code"_s, 1}, {u"msg"_s, u"失败"_s}}), 1);
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    typeTender(page, u"refundWechat"_s, u"20"_s, true);
    // The 20 is reported first so that the amount held by the page differs from the 25 typed next.
    // A Confirm that used the held amount would send 20 and be caught below.
    ASSERT_DOUBLE_EQ(page->amounts().total, 20);
    typeTender(page, u"refundWechat"_s, u"25"_s);
    ASSERT_TRUE(page->tenderTable()->reportPending()) << "Confirm comes within the pause";
    tapNow(page->confirmButton());
    // Checked before any waiting: Confirm has to take over the pending amount within the tap
    // itself, not when the typing pause runs out.
    EXPECT_EQ(page->totalLabel()->text(), t().order.partialRefund.currentRefundAmountPrefix + u"￥25"_s);
    ASSERT_TRUE(waitFor([&] { return submits().size() == 1 && !page->submitting(); }));
    EXPECT_EQ(submits().first()[u"refundWechatPrice"], Json(25.0));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(page->tenderTable()->input(u"refundWechat"_s)->text(), u"25"_s);
    EXPECT_EQ(page->totalLabel()->text(), t().order.partialRefund.currentRefundAmountPrefix + u"￥25"_s);
    tapNow(page->confirmButton());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    ASSERT_EQ(submits().size(), 2);
    // Compares the whole bodies, so neither the refusal nor the first attempt may leave a trace in
    // the request, be it an amount, a line or an account.
    EXPECT_EQ(submits()[0], submits()[1]);
}

TEST_F(OrderRefundPartialTest, a_failed_submission_keeps_the_page_as_entered) {
    answerNext(u"api/order/v1/refund/submit-part-refund-data"_s, Json::object({{u"code"_s, 1}, {u"msg"_s, u"失败"_s}}), 1);
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    typeTender(page, u"refundWechat"_s, u"20"_s, true);
    tapNow(page->confirmButton());
    tapNow(page->confirmButton());  // a second tap while it runs sends nothing
    ASSERT_TRUE(waitFor([&] { return submits().size() == 1 && !page->submitting(); }));
    // Leaves time for a request from the second tap to show up after the first has ended; a tap
    // that was queued and not dropped would be seen here.
    spin(50ms);
    EXPECT_EQ(submits().size(), 1);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(top<OrderRefundPartial>(), page);
    EXPECT_EQ(page->tenderTable()->input(u"refundWechat"_s)->text(), u"20"_s);
    tapNow(page->confirmButton());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    // One refused and one successful submission. The second also shows that the refusal has
    // released Confirm again.
    EXPECT_EQ(submits().size(), 2);
}

// A submission that brings no success back (refused, or its answer lost) is
// settled from the order's refund records, read just before it went and
// once more after: only a new record of this refund (its mode, amount and
// reason) makes it taken. Another terminal's refund of the order, made after
// the page opened or while the answer was out, is a record of its own.
TEST_F(OrderRefundPartialTest, a_submission_without_success_is_settled_from_the_orders_records_read_around_it) {
    // Where another refund comes from: none, the same 20 entered before Confirm is tapped, or a
    // different one of 7 that arrives while the submission is being handled.
    enum class Elsewhere { none, sameRefundBeforeConfirm, anotherMeanwhile };
    const struct {
        const char* name;
        fixture::FixtureAction action;
        int code;
        bool taken;  // the store records this refund
        Elsewhere elsewhere;
    } cases[] = {
        {"answer lost, refund taken", fixture::FixtureAction::Drop, 0, true, Elsewhere::none},
        {"answer lost, nothing taken", fixture::FixtureAction::Drop, 0, false, Elsewhere::none},
        {"refused", fixture::FixtureAction::Respond, 40905, false, Elsewhere::none},
        {"refused, the same refund made at another terminal since the page opened", fixture::FixtureAction::Respond, 40905,
         false, Elsewhere::sameRefundBeforeConfirm},
        {"answer lost, another terminal's refund meanwhile, this one not taken", fixture::FixtureAction::Drop, 0, false,
         Elsewhere::anotherMeanwhile},
        {"answer lost, this refund and another terminal's both taken", fixture::FixtureAction::Drop, 0, true,
         Elsewhere::anotherMeanwhile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The submission rule of the case before would still answer, so all rules are dropped and
        // the fixture's own are put back by serve() before the new one is added.
        backend.clearRules();
        backend.clearRequests();
        stack.overlay()->hideToast();
        scope.read(refundAttemptsProvider)->set(kPartialOrderId, {});  // each case starts with no refund left open
        serve();
        backend.addRule({.method = "POST", .path = u"api/order/v1/refund/submit-part-refund-data"_s,
                         .respond = [&](const fixture::RecordedRequest& r) {
                             // Runs when the submission reaches the store, thus after the page's
                             // first read of the records and before its second. The 7 with another
                             // reason is new in the second read but differs from this refund in
                             // amount and reason.
                             if (c.elsewhere == Elsewhere::anotherMeanwhile) record(partialRefund(0, 7, u"另一台收银机"_s));
                             // The record is built from the submitted body itself, so it matches
                             // in mode, amount and reason. It is made before the reply, which is
                             // how a refund can be taken although its answer is lost.
                             if (c.taken) record(jsonOr(r.bodyJson()));
                             return fixture::FixtureReply{.body = Json::object({{u"code"_s, c.code}, {u"msg"_s, u"没有可退款的金额"_s}}),
                                                          .action = c.action};
                         }});
        OrderRefundPartial* page = open();
        ASSERT_NE(page, nullptr);
        typeTender(page, u"refundWechat"_s, u"20"_s, true);
        // Made after the page opened but before Confirm. Only a read at Confirm sees it as old;
        // records remembered from opening would make it look like a new record of this very
        // refund.
        if (c.elsewhere == Elsewhere::sameRefundBeforeConfirm) record(partialRefund(0, 20));
        tapNow(page->confirmButton());
        ASSERT_TRUE(waitFor([&] { return submits().size() == 1 && !page->submitting(); }));
        // A refusal is the store's word that nothing was made: nothing to read after it.
        EXPECT_EQ(requests(u"detail-new"_s), c.action == fixture::FixtureAction::Drop ? 2 : 1)
            << "read just before the submission and, its answer lost, once after";
        // The last case has 1 + 1 = 2 records, the refused one with the same refund made elsewhere
        // 0 + 1 = 1. This checks the setup, so that the outcomes below rest on the records the
        // case intends.
        EXPECT_EQ(records->size(), int(c.taken) + int(c.elsewhere != Elsewhere::none)) << "the store's records";
        if (c.taken) {
            // A record of every field sent names neither terminal nor request:
            // no proof of this one, so the result is told as not known.
            ASSERT_TRUE(waitFor([&] { return top<KeloAlertCustom>() != nullptr; })) << "the result not known is told";
            EXPECT_FALSE(result.has_value()) << "not closed as refunded";
            EXPECT_NE(toast(), t().order.partialRefund.submitSuccess);
            stack.pop();
            EXPECT_EQ(top<OrderRefundPartial>(), page);
            page->cancel();
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        } else {
            spin(50ms);
            EXPECT_FALSE(result.has_value()) << "nothing of this refund was made";
            EXPECT_EQ(top<OrderRefundPartial>(), page);
            EXPECT_NE(toast(), t().order.partialRefund.submitSuccess);
            EXPECT_DOUBLE_EQ(page->amounts().total, 20) << "the page stays as entered";
            page->cancel();
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        }
        // A lost answer must not make the page send the refund again on its own, whichever way the
        // records were read.
        EXPECT_EQ(submits().size(), 1);
        flushDeletes();
    }
}

// The answer is lost and the records cannot be read after it: the cashier
// is told the result is not known, with the refund and what the records
// showed before it; the next Confirm reads the records first, finds a
// record like it (no proof) and asks; declined, nothing is sent.
TEST_F(OrderRefundPartialTest, a_refund_whose_fate_could_not_be_read_is_asked_again_before_it_is_sent_again) {
    backend.addRule({.method = "POST", .path = u"api/order/v1/refund/submit-part-refund-data"_s,
                     .respond = [&](const fixture::RecordedRequest& r) {
                         record(jsonOr(r.bodyJson()));
                         // Loses both the answer to the submission and the read that follows it,
                         // while the record made in the line above stays in the store.
                         return answerAndNextRecordsReadLost(backend);
                     }});
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    typeTender(page, u"refundWechat"_s, u"20"_s, true);
    tapNow(page->confirmButton());
    // One read before the submission, which worked, and one after it, which was lost.
    ASSERT_TRUE(waitFor([&] { return requests(u"detail-new"_s) == 2 && !page->submitting(); }));
    spin(50ms);
    EXPECT_FALSE(result.has_value());
    auto* alert = top<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr) << "the result not known is told";
    const auto& tx = t().order.refundAttempt;
    // The text must name the refund of 20 and what the last successful read had shown, 0 records
    // and an amount of 0. The store has one record by now, but the page cannot know that and must
    // not suggest it.
    EXPECT_EQ(alert->contentLabel()->text(),
              tx.unknown(tx.partial(CurrencyFormat::formatByRef(&scope, 20))) + u'\n' + tx.recordsUnread + u'\n' +
                  tx.recordsBefore(u"0"_s, CurrencyFormat::formatByRef(&scope, 0)) + u'\n' + tx.nextConfirm);
    stack.pop();
    tapNow(page->confirmButton());
    // The third read works again and finds the one record. As that is no proof of whose refund it
    // is, the page has to ask and may neither close as refunded nor send.
    ASSERT_TRUE(waitFor([&] { return requests(u"detail-new"_s) == 3 && top<KeloAlertCustom>() != nullptr; }))
        << "the records read, the cashier asked";
    EXPECT_TRUE(top<KeloAlertCustom>()->contentLabel()->text().endsWith(tx.sendAgainAsk));
    stack.pop();
    // Closing the question counts as no. The page must then come out of submitting, or Confirm
    // would stay blocked after the cashier declined.
    ASSERT_TRUE(waitFor([&] { return !page->submitting(); }));
    spin(50ms);
    EXPECT_FALSE(result.has_value());
    EXPECT_NE(toast(), t().order.partialRefund.submitSuccess);
    EXPECT_EQ(submits().size(), 1) << "given back once";
    EXPECT_EQ(records->size(), 1);
}

// A line ticked and Confirm tapped at once: Confirm waits for the split of
// the lines now ticked, so amounts typed for the earlier lines never go
// with the new ones. The new split starts its amounts at 0 (the cashier is
// asked for them); a refused split leaves the page as it was entered, and
// Confirm goes on with what it shows, as the page submits.
TEST_F(OrderRefundPartialTest, confirm_waits_for_the_split_of_a_line_ticked_just_before) {
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"the split answers", false},
        {"the split is refused", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stack.overlay()->hideToast();
        backend.clearRequests();
        // The first case leaves a record in the store, and the count of records below is per case.
        records->clear();
        OrderRefundPartial* page = open();
        ASSERT_NE(page, nullptr);
        chooseSpecific(page);
        tapTick(page->goodsTable(), 0);
        ASSERT_TRUE(settle(page));
        typeTender(page, u"refundWechat"_s, u"20"_s, true);
        ASSERT_DOUBLE_EQ(page->amounts().total, 20);
        if (c.refused)
            backend.addRule({.method = "POST", .path = u"api/order/v1/refund/calc-refund-data"_s,
                             .body = Json::object({{u"code"_s, 5002}, {u"msg"_s, u"计算失败"_s}}), .delay = 300ms, .times = 1});
        else
            holdNextCalc(300);
        // In the refused case Confirm goes through and the page may close and be deleted during
        // the wait below, so the wait must ask whether the page still exists before it calls it.
        const QPointer<OrderRefundPartial> shown = page;
        tapTick(page->goodsTable(), 1);
        // The delay of 300 ms keeps the split of 11 and 12 in flight at this tap. With an
        // immediate answer the test would not show that Confirm waits.
        tapNow(page->confirmButton());
        ASSERT_TRUE(waitFor([&] { return !shown || shown->calcsInFlight() == 0; }));
        if (!c.refused) {
            spin(50ms);
            EXPECT_TRUE(submits().isEmpty()) << "nothing goes with the earlier lines' amounts";
            ASSERT_TRUE(shown) << "the page stays";
            EXPECT_TRUE(waitFor([&] { return toast() == t().order.partialRefund.enterRefundAmount; })) << toast().toStdString();
            // The amounts of the two lines, typed now: they are what goes and what the store records.
            ASSERT_DOUBLE_EQ(page->calcResult().refundPrice, 48);
            typeTender(page, u"refundWechat"_s, u"30"_s, true);
            typeTender(page, u"refundCash"_s, u"8"_s, true);
            // 30 + 8 = 38 of the 48 that are refundable: the split sets an upper limit, not the
            // amount that has to be given back.
            ASSERT_DOUBLE_EQ(page->amounts().total, 38);
            EXPECT_EQ(page->totalLabel()->text(), t().order.partialRefund.currentRefundAmountPrefix + u"￥38"_s);
            tapNow(page->confirmButton());
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
            ASSERT_EQ(submits().size(), 1);
            const Json s = submits().first();
            EXPECT_EQ(lineIds(s[u"refundData"]), (QList<qint64>{11, 12}));
            EXPECT_EQ(s[u"refundWechatPrice"], Json(30.0));
            EXPECT_EQ(s[u"refundCashPrice"], Json(8.0));
            ASSERT_EQ(records->size(), 1);
            EXPECT_DOUBLE_EQ(records->first().refundPrice.refundPayPrice, 38);
        } else {
            // The refused split keeps the figures and the amounts as entered:
            // the submission carries the lines ticked and the 20 on screen.
            ASSERT_TRUE(waitFor([&] { return submits().size() == 1; }));
            // No second tap was needed: the waiting Confirm goes on by itself once the split has
            // ended, even if it ended in a refusal.
            const Json s = submits().first();
            EXPECT_EQ(lineIds(s[u"refundData"]), (QList<qint64>{11, 12}));
            EXPECT_EQ(s[u"refundWechatPrice"], Json(20.0));
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        }
        flushDeletes();
    }
}

// What is refundable is drawn with the first split, when it ends, whatever
// its answer: not as it arrives alone.
TEST_F(OrderRefundPartialTest, the_refundable_lines_are_drawn_when_the_first_split_ends) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the split is refused" : "the split answers");
        backend.clearRequests();
        if (refused)
            backend.addRule({.method = "POST", .path = u"api/order/v1/refund/calc-refund-data"_s,
                             .body = Json::object({{u"code"_s, 5002}, {u"msg"_s, u"计算失败"_s}}), .delay = 400ms, .times = 1});
        else
            holdNextCalc(400);
        // The usual open() is not used here because the test has to look at the page while its
        // first split is still running, so the result is cleared and hooked up by hand.
        result.reset();
        openPartialRefundPage(stack.topRoute(), {.orderId = kPartialOrderId, .orderType = 1, .shownOrderType = 1})
            .then(&receiver, [this](bool r) { result = r; });
        auto* page = top<OrderRefundPartial>();
        ASSERT_NE(page, nullptr);
        // Both conditions are needed: the order's information has arrived and its split has not.
        // Checked any earlier, the empty tables would prove nothing.
        ASSERT_TRUE(waitFor([&] { return page->loaded() && page->calcsInFlight() == 1; }));
        // 100 ms against an answer held for 400, which is time enough for a page that draws the
        // information too early to do so.
        spin(100ms);
        EXPECT_EQ(page->goodsTable()->rows()->rowCount(), 0) << "the info waits for its split";
        // The goods table exists from the start and merely has no rows, while the service fee
        // table is not even made before the split has ended.
        EXPECT_EQ(page->serviceFeeTable(), nullptr);
        EXPECT_TRUE(page->orderNoArea()->isHidden());
        ASSERT_TRUE(settle(page));
        // Must hold for the refused split as well: the lines come from the loaded information, and
        // the split decides only when they are drawn.
        EXPECT_GT(page->goodsTable()->rows()->rowCount(), 0);
        EXPECT_NE(page->serviceFeeTable(), nullptr);
        EXPECT_FALSE(page->orderNoArea()->isHidden());
        page->cancel();
        ASSERT_TRUE(waitFor([&] { return stack.routeCount() == 1; }));
        flushDeletes();
    }
}

TEST_F(OrderRefundPartialTest, a_failed_load_leaves_the_page_empty_and_sends_no_calc) {
    backend.addRule({.method = "GET", .path = u"api/order/v1/refund/get-can-refund"_s,
                     .body = Json::object({{u"code"_s, 40001}, {u"msg"_s, u"订单不存在"_s}})});
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    spin(100ms);
    EXPECT_FALSE(page->loaded());
    // A calc follows a successful load only. Without the loaded order there are no lines to split.
    EXPECT_TRUE(calcBodies().isEmpty());
    EXPECT_EQ(page->goodsTable()->rows()->rowCount(), 0);
    EXPECT_EQ(page->serviceFeeTable(), nullptr);
    EXPECT_EQ(page->deliveryFeeTable(), nullptr);
    EXPECT_EQ(page->methodButtons(), nullptr);
    EXPECT_FALSE(page->confirmButton()->isButtonDisabled());
}

TEST_F(OrderRefundPartialTest, copying_the_order_number) {
    // Known content from before, so that a tap which copies nothing cannot pass thanks to what an
    // earlier run left in the clipboard.
    KeloClipboard::setText(u"stale"_s);
    OrderRefundPartial* page = open();
    ASSERT_NE(page, nullptr);
    tapNow(page->orderNoArea());
    // The long order number shown to the cashier and not the id 7001 that the requests use.
    EXPECT_EQ(KeloClipboard::text(), u"202612180930000001"_s);
    EXPECT_EQ(toast(), t().order.partialRefund.copySuccess);
}

TEST_F(OrderRefundPartialTest, screens_in_both_modes) {
    // Declared outside the lambdas because the setup assigns it and the readiness check reads it.
    // Each setup replaces the pointer, so nothing may keep the old page.
    OrderRefundPartial* page = nullptr;
    // Pictured with the reason box's tags, made a second after the page.
    const auto tagsMade = [&] { return page && page->reasonInput()->tagsMade(); };
    shootBothLanguages(
        u"partial_refund_custom_amount"_s, [&] { page = open(); }, tagsMade);
    shootBothLanguages(
        u"partial_refund_specific_items"_s,
        [&] {
            page = open();
            // After a failed open the pointer is null; leaving here avoids using it, and tagsMade
            // then stays false instead of crashing.
            if (!page) return;
            chooseSpecific(page);
            tapTick(page->goodsTable(), 0);
            ASSERT_TRUE(settle(page));
            tapTick(page->deliveryFeeTable(), 0);
            ASSERT_TRUE(settle(page));
            typeTender(page, u"refundWechat"_s, u"20"_s, true);
        },
        tagsMade);
    // The lower part of the page: reason, summary and tenders.
    shootBothLanguages(
        u"partial_refund_tenders"_s,
        [&] {
            page = open();
            if (!page) return;
            typeTender(page, u"refundWechat"_s, u"20"_s, true);
        },
        [&] {
            if (!tagsMade()) return false;
            // Done in the readiness check and not in the setup: the tags can make the content
            // taller, so the scroll bar's maximum is the real end of the page only once they are
            // there.
            page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
            return true;
        });
}

}  // namespace
}  // namespace kelo::test
