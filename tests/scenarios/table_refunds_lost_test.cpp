// What a table gives back when an answer is lost: returned dishes, a
// deposit, a clear that returns the table's dishes. The store may have done
// it, or another terminal serving the table did the same in the window:
// the cashier is told the outcome is unknown with what the store now shows,
// never that it failed, and nothing is given back twice. And a table whose
// reload fails keeps the order it held: still to pay, with its Bill, its
// deposit still guarding a clear.
#include "demo_seed.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_clear_reason_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_info_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/texts/desk_i18n.h"
#include "widgets/common/kelo_dialog.h"

#include <QLabel>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kRefundA03 = 103;  // eight dishes, to pay
constexpr qint64 kRefundA06 = 106;  // two dishes, to pay
constexpr qint64 kRefundV02 = 202;  // two rounds, to pay, a cash deposit of 200
const QString kRefundGoods = u"api/store/v1/assistant/desk/refund-goods"_s;
const QString kDepositRefund = u"api/store/v1/deposit/refund"_s;
const QString kOrderClear = u"api/store/v1/assistant/desk/order-clear"_s;
const QString kTableOrder = u"api/store/v1/assistant/desk/desk-order"_s;

class TableRefundsLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json atStore(qint64 deskId) { return tableAtTheStore(store(), deskId); }
    DeskDetailRepository* held() { return terminal().scope()->read(deskDetailRepositoryProvider); }
    void atTheTable(const QString& title, qint64 deskId) {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
        ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), title, deskId));
    }

    // A03's first dish returned whole with a preset note: its units.
    qint64 returnTheFirstDish() {
        QWidget* giveBackRow = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (giveBackRow = shownOnTheTableScreen(terminal(), u"deskDishReturn"_s)); },
                                         u"a dish's Return"_s))
            << shown().toStdString();
        if (!giveBackRow) return 0;
        terminal().tap(giveBackRow, u"a dish's Return"_s);
        DeskGoodsRefundDialog* giveBack = waitShownOf<DeskGoodsRefundDialog>(terminal(), u"the return dialog"_s);
        if (!giveBack) return 0;
        const qint64 units = giveBack->request().refundTotal;
        EXPECT_TRUE(terminal().waitUntil([&] { return !giveBack->note()->chips().isEmpty(); }, u"the return's presets"_s));
        terminal().tap(giveBack->note()->chips().first(), u"a preset note"_s);
        terminal().tap(giveBack->footer()->confirmButton(), u"the return's Confirm"_s);
        return units;
    }
    // V02's deposit line, its Refund Deposit and the confirmation's Confirm.
    void refundTheDeposit() {
        ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskDepositView"_s, u"the deposit line"_s));
        DeskDepositInfoDialog* info = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                return (info = terminal().findShown<DeskDepositInfoDialog>()) && info->refundButton() &&
                       info->refundButton()->isVisible();
            },
            u"the deposit's Refund"_s))
            << shown().toStdString();
        terminal().tap(info->refundButton(), u"Refund Deposit"_s);
        auto* sure = waitShownOf<DeskDepositRefundConfirmDialog>(terminal(), u"the refund's confirmation"_s);
        ASSERT_TRUE(sure);
        terminal().tap(sure->confirmButton(), u"the refund's Confirm"_s);
    }
    // Table Actions, Clear Table, a preset reason and Confirm.
    void clearWithAReason() {
        ASSERT_NO_FATAL_FAILURE(tapTableAction(terminal(), u"clearDesk"_s));
        auto* reason = waitShownOf<DeskClearReasonDialog>(terminal(), u"the clear's reason"_s);
        ASSERT_TRUE(reason);
        ASSERT_TRUE(terminal().waitUntil([&] { return !reason->reason()->chips().isEmpty(); }, u"the clear's presets"_s));
        terminal().tap(reason->reason()->chips().first(), u"a preset reason"_s);
        terminal().tap(reason->footer()->confirmButton(), u"the clear's Confirm"_s);
    }
    // The unknown outcome told in its alert, with no word of a failure.
    void toldUnknownNotFailed(const QString& text, const std::function<bool()>& settled, const QString& what) {
        const QStringList toasts = toastsUntil(terminal(), [&] { return terminal().findText(text) != nullptr; }, what);
        EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
        ASSERT_NO_FATAL_FAILURE(toldThenClosed(terminal(), text, what));
        EXPECT_TRUE(terminal().waitUntil(settled, what + u" settled"_s)) << shown().toStdString();
    }
};

// Today a reload that failed left the table empty: "空桌台", no Bill, and
// Clear Table went past its deposit.
TEST_F(TableRefundsLost, a_failed_reload_keeps_the_tables_order_to_pay_and_its_deposit_still_stops_a_clear) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"V02"_s, kRefundV02));
    const DeskOrderDetail before = held()->state();
    ASSERT_EQ(before.addGoodsOrder.size(), 2);
    ASSERT_TRUE(before.depositInfo && before.depositInfo->has);
    const QString toPay = deskDetailStatusText(t(), 2);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(toPay) != nullptr; }, u"V02 to pay"_s));

    // The store cannot be read by this terminal now. The other terminal
    // sends a dish to V02: the store's push asks this screen to reload, and
    // the reload fails.
    store().backend().addRule({.method = "GET", .path = kTableOrder, .respond = [this](const fixture::RecordedRequest& r) {
                                   if (fromTheOtherTerminal(r)) return *store().demo().respond(r);
                                   return fixture::FixtureReply{.rawBody = QByteArray("<html>502 Bad Gateway</html>"), .status = 502};
                               }});
    const qsizetype reads = sentFromHere(store(), kTableOrder);
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kRefundV02, 2, 20, 13));
    ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kRefundV02)[u"code"].toInt(), 0);
    ASSERT_TRUE(terminal().waitUntil([&] { return sentFromHere(store(), kTableOrder) > reads && !held()->isLoading(); },
                                     u"the reload asked for and failed"_s));
    // Told of the other terminal's dishes: the notice goes, the screen stays.
    if (terminal().waitText(t().desk.statusUpdater.tips.newOrder, std::chrono::seconds(2)))
        terminal().closeDialog(t().desk.statusUpdater.tips.newOrder, t().desk.statusUpdater.confirm);

    EXPECT_EQ(held()->state().deskOrderId, before.deskOrderId) << "the order it held is gone";
    EXPECT_EQ(held()->state().addGoodsOrder.size(), 2);
    EXPECT_TRUE(terminal().findText(toPay)) << "V02 shown as " << shown().toStdString();
    EXPECT_FALSE(terminal().findText(deskDetailStatusText(t(), 0))) << "V02 shown empty";
    EXPECT_TRUE(shownOnTheTableScreen(terminal(), u"deskBill"_s)) << "no Bill: " << shown().toStdString();

    // Clear Table meets the deposit, as the store still holds it.
    ASSERT_NO_FATAL_FAILURE(tapTableAction(terminal(), u"clearDesk"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return shownNamed(u"deskDepositExists"_s) != nullptr; }, u"the deposit's refusal"_s))
        << shown().toStdString();
    EXPECT_FALSE(terminal().findShown<DeskClearReasonDialog>());
    terminal().closeDialog(t().deposit.common.depositInfo, t().common.cancel);
    EXPECT_TRUE(store().sent(kOrderClear).isEmpty()) << "cleared past its deposit";
    EXPECT_TRUE(atStore(kRefundV02)[u"order"][u"depositInfo"][u"has"].toBool());
    terminal().expectSettled(u"on V02's screen"_s);
}

KELO_LOSES_ANSWERS(TableRefundsLost, a_return_whose_answer_is_lost_is_told_unknown_and_the_dish_returned_once,
                   {"POST", u"api/store/v1/assistant/desk/refund-goods"});
TEST_F(TableRefundsLost, a_return_whose_answer_is_lost_is_told_unknown_and_the_dish_returned_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"A03"_s, kRefundA03));
    const qint64 returnedBefore = atStore(kRefundA03)[u"order"][u"refundGoodsNum"].toInt();
    injectFault(store(), "POST", kRefundGoods, StoreFault::dropped, {.storeActs = true});
    const qint64 units = returnTheFirstDish();
    ASSERT_GT(units, 0);
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(
        t().desk.detail.feedback.refundUnknown, [&] { return !terminal().findShown<DeskGoodsRefundDialog>(); },
        u"the return's outcome"_s));
    EXPECT_EQ(sentFromHere(store(), kRefundGoods), 1);
    EXPECT_EQ(atStore(kRefundA03)[u"order"][u"refundGoodsNum"].toInt(), returnedBefore + units);
    // The screen shows the store's order, the dish returned.
    EXPECT_TRUE(terminal().waitUntil([&] { return held()->state().refundGoodsNum == returnedBefore + units; },
                                     u"the return on the screen"_s));
    terminal().expectSettled(u"on A03's screen"_s);
}

// The other terminal returns the very dish while this return never reaches
// the store: the dish is returned, by that terminal; this one is told it
// cannot tell, not that its return was made.
TEST_F(TableRefundsLost, a_dish_another_terminal_returned_while_this_return_was_lost_is_told_unknown_not_done) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"A03"_s, kRefundA03));
    const qint64 returnedBefore = atStore(kRefundA03)[u"order"][u"refundGoodsNum"].toInt();
    std::shared_ptr<Json> theirs = anotherTerminalDoesItMeanwhile(store(), "POST", kRefundGoods);
    const qint64 units = returnTheFirstDish();
    ASSERT_GT(units, 0);
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(
        t().desk.detail.feedback.refundUnknown, [&] { return !terminal().findShown<DeskGoodsRefundDialog>(); },
        u"the return's outcome"_s));
    EXPECT_EQ((*theirs)[u"code"].toInt(), 0) << Json::write(*theirs).toStdString();
    EXPECT_EQ(sentFromHere(store(), kRefundGoods), 1);
    EXPECT_EQ(atStore(kRefundA03)[u"order"][u"refundGoodsNum"].toInt(), returnedBefore + units) << "returned twice";
    terminal().expectSettled(u"on A03's screen"_s);
}

KELO_LOSES_ANSWERS(TableRefundsLost, a_deposit_refund_whose_answer_is_lost_is_told_unknown_and_given_back_once,
                   {"POST", u"api/store/v1/deposit/refund"});
TEST_F(TableRefundsLost, a_deposit_refund_whose_answer_is_lost_is_told_unknown_and_given_back_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"V02"_s, kRefundV02));
    injectFault(store(), "POST", kDepositRefund, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(refundTheDeposit());
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(
        t().deposit.refund.outcomeUnknownGiven, [&] { return !terminal().findShown<DeskDepositInfoDialog>(); },
        u"the refund's outcome"_s));
    EXPECT_EQ(sentFromHere(store(), kDepositRefund), 1);
    EXPECT_FALSE(atStore(kRefundV02)[u"order"][u"depositInfo"][u"has"].toBool());
    EXPECT_TRUE(terminal().waitUntil([&] { return !held()->state().depositInfo || !held()->state().depositInfo->has; },
                                     u"V02 without its deposit on screen"_s));
    terminal().expectSettled(u"on V02's screen"_s);
}

TEST_F(TableRefundsLost, a_deposit_another_terminal_refunded_while_this_refund_was_lost_is_told_unknown_not_done) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"V02"_s, kRefundV02));
    std::shared_ptr<Json> theirs = anotherTerminalDoesItMeanwhile(store(), "POST", kDepositRefund);
    ASSERT_NO_FATAL_FAILURE(refundTheDeposit());
    // Not "退款成功": the money went back at the other till.
    const QStringList toasts = toastsUntil(
        terminal(), [&] { return terminal().findText(t().deposit.refund.outcomeUnknownGiven) != nullptr; },
        u"the refund's outcome"_s);
    EXPECT_FALSE(toasts.contains(t().deposit.refund.success)) << toasts.join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(
        t().deposit.refund.outcomeUnknownGiven, [&] { return !terminal().findShown<DeskDepositInfoDialog>(); },
        u"the refund told"_s));
    EXPECT_EQ((*theirs)[u"code"].toInt(), 0) << Json::write(*theirs).toStdString();
    EXPECT_EQ(sentFromHere(store(), kDepositRefund), 1) << "refunded again";
    EXPECT_FALSE(atStore(kRefundV02)[u"order"][u"depositInfo"][u"has"].toBool());
    terminal().expectSettled(u"on V02's screen"_s);
}

KELO_LOSES_ANSWERS(TableRefundsLost, a_clear_that_returns_the_dishes_whose_answer_is_lost_leaves_the_table_told_once,
                   {"POST", u"api/store/v1/assistant/desk/order-clear"});
TEST_F(TableRefundsLost, a_clear_that_returns_the_dishes_whose_answer_is_lost_leaves_the_table_told_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"A06"_s, kRefundA06));
    injectFault(store(), "POST", kOrderClear, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(clearWithAReason());
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(
        t().desk.detail.feedback.clearedUnknown, [&] { return terminal().route() == kDeskPanel; }, u"the clear's outcome"_s));
    EXPECT_EQ(sentFromHere(store(), kOrderClear), 1);
    EXPECT_EQ(atStore(kRefundA06)[u"state"].toInt(), 0);
    EXPECT_EQ(held()->deskId, 0) << "the cleared table still held";
    // The panel shows A06 free.
    EXPECT_TRUE(terminal().waitUntil([&] {
        DeskItem* a06 = shownDeskTile(u"A06"_s);
        return a06 && a06->desk()->state == 0;
    }, u"A06 free on the panel"_s));
    terminal().expectSettled(u"on the panel"_s);
}

TEST_F(TableRefundsLost, a_table_another_terminal_cleared_while_this_clear_was_lost_is_told_unknown_and_left) {
    ASSERT_NO_FATAL_FAILURE(atTheTable(u"A06"_s, kRefundA06));
    std::shared_ptr<Json> theirs = anotherTerminalDoesItMeanwhile(store(), "POST", kOrderClear);
    ASSERT_NO_FATAL_FAILURE(clearWithAReason());
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(
        t().desk.detail.feedback.clearedUnknown, [&] { return terminal().route() == kDeskPanel; }, u"the clear's outcome"_s));
    EXPECT_EQ((*theirs)[u"code"].toInt(), 0) << Json::write(*theirs).toStdString();
    EXPECT_EQ(sentFromHere(store(), kOrderClear), 1);
    EXPECT_EQ(atStore(kRefundA06)[u"state"].toInt(), 0);
    terminal().expectSettled(u"on the panel"_s);
}

}  // namespace
}  // namespace kelo::scenario
