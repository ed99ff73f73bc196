// What opens, moves, merges, moves dishes of or undoes the checkout of a
// table, with its answer lost after the store took it: a second one would
// do it again to what the table holds since (the next guests' order, a
// checkout made since, dishes that moved), so the cashier is told the
// outcome is unknown with the table as the store then shows it, the screen
// follows the order where the store holds it, and nothing goes twice.
#include "demo_seed.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "i18n/translations.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The ids must match the demo store's tables. Each one is used where its starting state matters: a
// free table to open or move to, an empty one to receive dishes, a paid one to undo.
constexpr qint64 kMovesA01 = 101;  // free
constexpr qint64 kMovesA02 = 102;  // open, nothing ordered
constexpr qint64 kMovesA03 = 103;  // eight dishes, to pay
constexpr qint64 kMovesA05 = 105;  // paid, to clear
constexpr qint64 kMovesA06 = 106;  // two dishes, to pay
constexpr qint64 kMovesHall = 11;
// Ends in a slash, so a test appends the bare operation name, as in "order-open". The
// KELO_LOSES_ANSWERS entries spell the same paths out in full.
const QString kAssistantDeskApi = u"api/store/v1/assistant/desk/"_s;

// The tests share one course: sign in, reach the table, put the fault on the one request under
// test, act, then check three things: what the cashier is told, what the store holds, and how
// often the request was sent. The count matters as much as the state, since a repeated request
// could leave the same state behind.
class TableMovesLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Reads the store itself, not the terminal's copy, so a check made with it holds whatever the
    // screen shows.
    Json atStore(qint64 deskId) { return tableAtTheStore(store(), deskId); }
    // Asks the scope again on each call instead of keeping a pointer, so a polling lambda sees the
    // table the screen has by then followed the order to.
    DeskDetailRepository* held() { return terminal().scope()->read(deskDetailRepositoryProvider); }
    // Named apart from the free signInAtTheTables: a member of that name would hide the function
    // in the unqualified call below.
    void atTheTables() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    }
    // The tile of `deskId` in the hall, tapped in a picker.
    void pickInTheHall(DeskPicker* picker, qint64 deskId, const QString& what) {
        // Tapped only when another area is showing; a picker already in the hall goes straight to
        // the tile.
        if (picker->areaId() != kMovesHall) {
            DeskAreaRow* row = nullptr;
            ASSERT_TRUE(terminal().waitUntil([&] {
                // Cleared on each poll, so a row found earlier that is no longer shown or
                // reachable is not the one tapped.
                row = nullptr;
                for (DeskAreaRow* r : picker->areaRows())
                    if (r->areaId() == kMovesHall && CashierTerminal::shownAndReachable(r)) row = r;
                return row != nullptr;
            }, u"the hall's row"_s))
                << shown().toStdString();
            terminal().tap(row, u"the hall"_s);
        }
        DeskPickTile* tile = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            // No tile is looked up until the picker has turned to the hall, so the tap cannot land
            // while the former area is still showing.
            tile = picker->areaId() == kMovesHall ? picker->tileOf(deskId) : nullptr;
            return tile && CashierTerminal::shownAndReachable(tile);
        }, u"the tile of "_s + what))
            << shown().toStdString();
        terminal().tap(tile, what);
    }
    // From the table's screen: Move or Merge (`action`) to `target`, confirmed twice.
    void moveOrMergeTo(const QString& action, qint64 target, const QString& what) {
        // Only the target is picked, because the dialog is opened from the table's own screen. The
        // wait for target() comes before Confirm, so that the choice has registered by the time it
        // is confirmed.
        ASSERT_NO_FATAL_FAILURE(tapTableAction(terminal(), action));
        auto* dialog = waitShownOf<DeskDoubleSelectorDialog>(terminal(), u"the move and merge dialog"_s);
        ASSERT_TRUE(dialog);
        ASSERT_NO_FATAL_FAILURE(pickInTheHall(dialog->picker(), target, what));
        ASSERT_TRUE(terminal().waitUntil([&] { return dialog->target().id == target; }, what + u" chosen"_s));
        terminal().tap(dialog->footer()->confirmButton(), u"the dialog's Confirm"_s);
        KeloAlertCustom* sure = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            // An alert alone is not enough: it must contain deskMoveConfirmText, otherwise some
            // other alert could be confirmed in its place.
            sure = terminal().findShown<KeloAlertCustom>();
            return sure && sure->findChild<QWidget*>(u"deskMoveConfirmText"_s);
        }, u"the confirmation"_s))
            << shown().toStdString();
        terminal().tap(sure->footer()->confirmButton(), u"confirmed"_s);
    }
    void toldUnknownNotFailed(const QString& text, const QString& what) {
        // Toasts are gathered during the wait, not looked for after it, so one that has gone by
        // the time the text appears still counts. The check on them is an EXPECT, so the message
        // is still closed when it fails.
        const QStringList toasts = toastsUntil(terminal(), [&] { return terminal().findText(text) != nullptr; }, what);
        EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
        ASSERT_NO_FATAL_FAILURE(toldThenClosed(terminal(), text, what));
    }
};

// Suite, test name and path repeat those of the test below, so renaming the test or changing its
// request means changing both places.
KELO_LOSES_ANSWERS(TableMovesLost, a_table_opened_with_its_answer_lost_is_told_open_and_entered_by_its_tile_not_opened_again,
                   {"POST", u"api/store/v1/assistant/desk/order-open"});
TEST_F(TableMovesLost, a_table_opened_with_its_answer_lost_is_told_open_and_entered_by_its_tile_not_opened_again) {
    ASSERT_NO_FATAL_FAILURE(atTheTables());
    OpenDeskDialog* open = openDialogOfTable(terminal(), u"A01"_s);
    ASSERT_TRUE(open) << shown().toStdString();
    // With storeActs the store carries out the open and only its answer is dropped. The fault is
    // put in place once the dialog is up, right before the tap that sends the request.
    injectFault(store(), "POST", kAssistantDeskApi + u"order-open"_s, StoreFault::dropped, {.storeActs = true});
    terminal().tap(open->confirmButton(), u"the dialog's Open"_s);
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(t().desk.detail.feedback.openUnknownOpen(u"A01"_s), u"the open's outcome"_s));
    EXPECT_EQ(terminal().route(), kDeskPanel) << "the menu opened for a table the store may not hold";
    // A01 started free, so state 1 shows that the store did take the open although the terminal
    // got no answer.
    EXPECT_EQ(atStore(kMovesA01)[u"state"].toInt(), 1);
    // The panel shows A01 open: its tile enters it, and it is not opened again.
    ASSERT_TRUE(terminal().waitUntil([&] {
        // Looked up afresh on each poll, as the panel may rebuild its tiles when it reloads.
        DeskItem* a01 = shownDeskTile(u"A01"_s);
        return a01 && a01->desk()->state == 1;
    }, u"A01 open on the panel"_s))
        << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A01"_s, kMovesA01));
    // Counted after the table was entered, so a second open sent by tapping the tile would show
    // here as 2.
    EXPECT_EQ(sentFromHere(store(), kAssistantDeskApi + u"order-open"_s), 1);
    terminal().expectSettled(u"on A01's screen"_s);
}

KELO_LOSES_ANSWERS(TableMovesLost, a_move_whose_answer_is_lost_follows_the_order_to_its_table_told_once,
                   {"POST", u"api/store/v1/assistant/desk/order-transfer"});
TEST_F(TableMovesLost, a_move_whose_answer_is_lost_follows_the_order_to_its_table_told_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTables());
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A03"_s, kMovesA03));
    // Taken before the move: it is the one thing that stays the same while the order goes from A03
    // to A01.
    const qint64 order = held()->state().deskOrderId;
    injectFault(store(), "POST", kAssistantDeskApi + u"order-transfer"_s, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(moveOrMergeTo(u"changeDesk"_s, kMovesA01, u"A01"_s));
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(t().desk.detail.feedback.movedUnknown(u"A01"_s), u"the move's outcome"_s));
    // Both are needed: the table alone could be A01 without the order, and the order alone could
    // still be on A03's screen.
    EXPECT_TRUE(terminal().waitUntil([&] { return held()->deskId == kMovesA01 && held()->state().deskOrderId == order; },
                                     u"A01's screen with the order"_s));
    EXPECT_EQ(atStore(kMovesA03)[u"state"].toInt(), 0);
    EXPECT_EQ(qint64(atStore(kMovesA01)[u"order"][u"deskOrderId"].toInt()), order);
    EXPECT_EQ(sentFromHere(store(), kAssistantDeskApi + u"order-transfer"_s), 1);
    terminal().expectSettled(u"on A01's screen"_s);
}

KELO_LOSES_ANSWERS(TableMovesLost, a_merge_whose_answer_is_lost_follows_the_order_to_the_main_table_told_once,
                   {"POST", u"api/store/v1/assistant/desk/merge-desk"});
TEST_F(TableMovesLost, a_merge_whose_answer_is_lost_follows_the_order_to_the_main_table_told_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTables());
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A06"_s, kMovesA06));
    // Summed before the merge, because afterwards A06 is free and its batches are counted under
    // A03.
    const qsizetype batches = atStore(kMovesA03)[u"order"][u"addGoodsOrder"].toArray().size() +
                              atStore(kMovesA06)[u"order"][u"addGoodsOrder"].toArray().size();
    injectFault(store(), "POST", kAssistantDeskApi + u"merge-desk"_s, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(moveOrMergeTo(u"mergeDesk"_s, kMovesA03, u"A03"_s));
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(t().desk.detail.feedback.movedUnknown(u"A03"_s), u"the merge's outcome"_s));
    EXPECT_TRUE(terminal().waitUntil(
        [&] { return held()->deskId == kMovesA03 && qsizetype(held()->state().addGoodsOrder.size()) == batches; },
        u"A03's screen with both orders' dishes"_s))
        << held()->state().addGoodsOrder.size();
    EXPECT_EQ(atStore(kMovesA06)[u"state"].toInt(), 0);
    EXPECT_EQ(sentFromHere(store(), kAssistantDeskApi + u"merge-desk"_s), 1);
    // A merge is not marked as this terminal's own: the store's push of it is told.
    const QString moved = t().desk.statusUpdater.tips.deskChanged;
    // Whether the push is shown within three seconds does not decide the test, but a dialog that
    // did appear has to be closed before the screen is checked as settled.
    if (terminal().waitText(moved, std::chrono::seconds(3))) terminal().closeDialog(moved, t().desk.statusUpdater.confirm);
    terminal().expectSettled(u"on A03's screen"_s);
}

KELO_LOSES_ANSWERS(TableMovesLost, dishes_moved_with_the_answer_lost_are_told_unknown_and_moved_once,
                   {"POST", u"api/store/v1/assistant/desk/orderTransferOfFood"});
TEST_F(TableMovesLost, dishes_moved_with_the_answer_lost_are_told_unknown_and_moved_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTables());
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A03"_s, kMovesA03));
    // A copy, since the reload after the transfer replaces the list it came from; its id is needed
    // at the end.
    const AssistantAddGoodsOrder batch = held()->state().addGoodsOrder.first();
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskTransformDish"_s, u"the batch's Transfer"_s));
    auto* transfer = waitShownOf<DeskDishTransformDialog>(terminal(), u"the transfer dialog"_s);
    ASSERT_TRUE(transfer);
    // Confirmed without ticking anything: the dialog opens with the dishes ticked, so the whole
    // batch moves.
    terminal().tap(transfer->footer()->confirmButton(), u"Select Table"_s);
    auto* selector = waitShownOf<DeskSelectorDialog>(terminal(), u"the table selector"_s);
    ASSERT_TRUE(selector);
    ASSERT_NO_FATAL_FAILURE(pickInTheHall(selector->picker(), kMovesA02, u"A02"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return selector->chosenId() == kMovesA02; }, u"A02 chosen"_s));
    injectFault(store(), "POST", kAssistantDeskApi + u"orderTransferOfFood"_s, StoreFault::dropped, {.storeActs = true});
    terminal().tap(selector->footer()->confirmButton(), u"the selector's Confirm"_s);
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(t().desk.detail.feedback.dishTransferUnknown, u"the transfer's outcome"_s));
    // Both dialogs must go although no answer came; left open, they would let the cashier confirm
    // the same transfer again.
    EXPECT_TRUE(terminal().waitUntil(
        [&] { return !terminal().findShown<DeskSelectorDialog>() && !terminal().findShown<DeskDishTransformDialog>(); },
        u"the transfer's dialogs closed"_s));
    EXPECT_EQ(sentFromHere(store(), kAssistantDeskApi + u"orderTransferOfFood"_s), 1);
    // A02 had nothing ordered, so exactly one batch means the dishes arrived, and arrived once.
    EXPECT_EQ(atStore(kMovesA02)[u"order"][u"addGoodsOrder"].toArray().size(), 1u);
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            // Searched by id, not by count; an empty list passes too, which is the case when the
            // table's only batch has moved.
            for (const AssistantAddGoodsOrder& b : held()->state().addGoodsOrder)
                if (b.id == batch.id) return false;
            return true;
        },
        u"the moved batch gone from A03's screen"_s));
    terminal().expectSettled(u"on A03's screen"_s);
}

KELO_LOSES_ANSWERS(TableMovesLost, an_undone_checkout_whose_answer_is_lost_is_told_unknown_and_undone_once,
                   {"POST", u"api/store/v1/assistant/desk/order-revoke-order"});
TEST_F(TableMovesLost, an_undone_checkout_whose_answer_is_lost_is_told_unknown_and_undone_once) {
    ASSERT_NO_FATAL_FAILURE(atTheTables());
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A05"_s, kMovesA05));
    // Set before Undo Checkout is tapped, so it is already waiting when the confirmation sends the
    // request.
    injectFault(store(), "POST", kAssistantDeskApi + u"order-revoke-order"_s, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(tapBillStep(terminal(), u"deskUndoCheckout"_s, u"Undo Checkout"_s));
    ASSERT_TRUE(terminal().waitText(t().desk.detail.operator_.undoCheckoutTitle)) << shown().toStdString();
    terminal().closeDialog(t().desk.detail.operator_.undoCheckoutTitle, t().common.confirm);
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(t().desk.detail.feedback.undoCheckoutUnknown, u"the undo's outcome"_s));
    // From paid back to 2, to pay: the store did undo the checkout. The next check wants the same
    // state on the screen, which has to learn it without the lost answer.
    EXPECT_EQ(atStore(kMovesA05)[u"state"].toInt(), 2);
    EXPECT_TRUE(terminal().waitUntil([&] { return held()->state().state == 2; }, u"A05 to pay on its screen"_s));
    EXPECT_EQ(sentFromHere(store(), kAssistantDeskApi + u"order-revoke-order"_s), 1);
    terminal().expectSettled(u"on A05's screen"_s);
}

// The other terminal undoes the very checkout while this one's never
// reaches the store: the cashier here is told it cannot tell, and the
// checkout is undone once.
TEST_F(TableMovesLost, a_checkout_another_terminal_undid_while_this_undo_was_lost_is_told_unknown) {
    ASSERT_NO_FATAL_FAILURE(atTheTables());
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A05"_s, kMovesA05));
    // A shared pointer, because the other terminal's answer is filled in later, while this
    // terminal's undo is under way. It is read only after the cashier has been told.
    std::shared_ptr<Json> theirs = anotherTerminalDoesItMeanwhile(store(), "POST", kAssistantDeskApi + u"order-revoke-order"_s);
    ASSERT_NO_FATAL_FAILURE(tapBillStep(terminal(), u"deskUndoCheckout"_s, u"Undo Checkout"_s));
    ASSERT_TRUE(terminal().waitText(t().desk.detail.operator_.undoCheckoutTitle)) << shown().toStdString();
    terminal().closeDialog(t().desk.detail.operator_.undoCheckoutTitle, t().common.confirm);
    ASSERT_NO_FATAL_FAILURE(toldUnknownNotFailed(t().desk.detail.feedback.undoCheckoutUnknown, u"the undo's outcome"_s));
    // Code 0 means the other terminal's undo was accepted, so the state 2 checked next is its
    // doing and not this terminal's.
    EXPECT_EQ((*theirs)[u"code"].toInt(), 0) << Json::write(*theirs).toStdString();
    EXPECT_EQ(atStore(kMovesA05)[u"state"].toInt(), 2);
    // One attempt from here: with the outcome unknown, the terminal must not send the undo again
    // by itself.
    EXPECT_EQ(sentFromHere(store(), kAssistantDeskApi + u"order-revoke-order"_s), 1);
    terminal().expectSettled(u"on A05's screen"_s);
}

}  // namespace
}  // namespace kelo::scenario
