// What only sets a value of a table's order, or prints one more copy, with
// its answer lost after the store took it: the kitchen tickets, a batch's
// bill and the pre-bill printed again, held dishes served, the note, the
// party size, Bill and Undo Bill, the member linked. Nothing of it reads as
// failed: the table's screen shows what the store holds once read again
// (a print is said to be unknown, the printer showing it), and the store
// took each once.
#include "demo_seed.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "i18n/translations.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_order_print_dialog.h"
#include "pages/desk/desk_detail/widgets/consumer_num_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/desk_detail/widgets/desk_dish_serve_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/desk_remark_dialogs.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kValuesV02 = 202;  // two rounds, egg tarts held back, to pay
// Step actions are appended to this prefix. The result has to match, letter for letter, the path
// the terminal posts to, because both the fault and the count of requests are keyed by it.
const QString kValuesDesk = u"api/store/v1/assistant/desk/"_s;

// Each value is checked on two sides: held() is what the terminal believes, atStore() is what the
// store recorded. A lost answer is only harmless when both end up equal.
class TableValuesLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Bound to V02. The discount test works on another table and calls tableAtTheStore with its
    // own id instead.
    Json atStore() { return tableAtTheStore(store(), kValuesV02); }
    // Read from the scope on every call, so no step keeps a repository pointer from an earlier
    // one.
    DeskDetailRepository* held() { return terminal().scope()->read(deskDetailRepositoryProvider); }
    // Counts jobs, not occurrences: a job holding the title twice still adds 1. The count runs
    // over everything the store has printed, so a title checked for exactly 1 must belong to a
    // single step. The customer bill 堂食客单 and the pre-bill 堂食预结单 do not contain one another, so
    // their counts stay apart.
    int printedOf(const QString& title) {
        int n = 0;
        for (const QString& job : store().printed()) n += job.contains(title) ? 1 : 0;
        return n;
    }
    // A print's lost answer: said to be unknown, its ticket out once, its
    // dialog left for another copy or Cancel.
    void printToldUnknown(const QString& ticket, const QString& dialogText) {
        // EXPECT rather than ASSERT here and for the ticket: even when one of them fails, the code
        // still reaches closeDialog and leaves no dialog over the table's screen for the next
        // step.
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().desk.detail.feedback.printUnknown; },
                                         u"the print told unknown"_s))
            << terminal().toast().toStdString();
        EXPECT_TRUE(terminal().waitUntil([&] { return printedOf(ticket) == 1; }, u"the ticket printed once"_s))
            << store().printed().join(u"\n---\n").toStdString();
        // Leaves by Cancel because another Confirm would send a second print, and both the ticket
        // count and the request count of 1 would fail.
        terminal().closeDialog(dialogText, t().common.cancel);
    }
};

// The nine endpoints pair one to one with the nine steps in the test's table, in the same order. A
// step added there needs its endpoint here as well.
KELO_LOSES_ANSWERS(TableValuesLost, a_tables_prints_and_values_with_their_answers_lost_show_what_the_store_holds_once,
                   {"POST", u"api/store/v1/assistant/desk/order-print"},
                   {"POST", u"api/store/v1/assistant/desk/order-eat-in-customer-order-print"},
                   {"POST", u"api/store/v1/assistant/desk/startCook"},
                   {"POST", u"api/store/v1/assistant/desk/desk-order-set-remark"},
                   {"POST", u"api/store/v1/assistant/desk/edit-dining-num"},
                   {"POST", u"api/store/v1/assistant/desk/order-set-willCheckout"},
                   {"POST", u"api/store/v1/assistant/desk/order-pre-print"},
                   {"POST", u"api/store/v1/assistant/desk/order-cancel-pay"},
                   {"POST", u"api/store/v1/assistant/desk/desk-link-member"});
// The steps share one table and build on each other, so their order matters. Bill takes the order
// to state 3, the pre-bill is printed while it is billed, and Undo Bill brings it back to state 2.
TEST_F(TableValuesLost, a_tables_prints_and_values_with_their_answers_lost_show_what_the_store_holds_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"V02"_s, kValuesV02));
    // Written by the note step's tap and read by its settled check. It is declared outside the
    // table because both lambdas capture it by reference and must find it alive when the loop runs
    // them.
    QString note;
    struct Step {
        const char* what;
        const char* action;  // the endpoint under the desk API
        std::function<void()> tap;
        // Polled repeatedly while toasts are gathered, so it must only look and never tap or
        // change anything.
        std::function<bool()> settled;  // the screen and the store as they end
    } steps[] = {
        {"kitchen reprint", "order-print",
         [&] {
             // A fatal failure in a tap lambda returns from that lambda only. The loop wraps
             // step.tap() in ASSERT_NO_FATAL_FAILURE so that it ends the whole test too.
             ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskReprintKitchen"_s, u"Reprint Kitchen"_s));
             auto* reprint = waitShownOf<DeskOrderPrintDialog>(terminal(), u"the reprint dialog"_s);
             ASSERT_TRUE(reprint);
             terminal().tap(reprint->findChild<KeloDialogFooter*>()->confirmButton(), u"the reprint's Confirm"_s);
             ASSERT_NO_FATAL_FAILURE(printToldUnknown(u"厨打总单(补打)"_s, t().desk.orderPrint.title));
         },
         [&] { return !terminal().findShown<DeskOrderPrintDialog>(); }},
        {"a batch's bill", "order-eat-in-customer-order-print",
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskPrintBill"_s, u"Print Bill"_s));
             ASSERT_TRUE(terminal().waitText(t().desk.detail.order.print)) << shown().toStdString();
             terminal().tapText(t().desk.detail.order.print);
             // The same text serves as the button tapped and as the handle for closing its dialog.
             // The settled check then waits until that text is gone from the screen.
             ASSERT_NO_FATAL_FAILURE(printToldUnknown(u"堂食客单"_s, t().desk.detail.order.print));
         },
         [&] { return terminal().findText(t().desk.detail.order.print) == nullptr; }},
        {"serve the held dishes", "startCook",
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskServeDishes"_s, u"Serve"_s));
             DeskDishServeDialog* serve = nullptr;
             // The dialog is looked up afresh on each poll, and the null check comes before
             // loading(). Confirm is tapped only once the held dishes have been loaded.
             ASSERT_TRUE(terminal().waitUntil([&] { return (serve = terminal().findShown<DeskDishServeDialog>()) && !serve->loading(); },
                                              u"the held dishes"_s));
             terminal().tap(serve->footer()->confirmButton(), u"the serve's Confirm"_s);
         },
         [&] { return !terminal().findShown<DeskDishServeDialog>() && held()->state().waitCallNum == 0; }},
        {"the table's note", "desk-order-set-remark",
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskNoteEdit"_s, u"the table's note"_s));
             auto* edit = waitShownOf<OpenDeskRemarkDialog>(terminal(), u"the note dialog"_s);
             ASSERT_TRUE(edit);
             // The presets may arrive after the dialog opens, and first() on an empty list is not
             // allowed.
             ASSERT_TRUE(terminal().waitUntil([&] { return !edit->noteInput()->chips().isEmpty(); }, u"the presets"_s));
             terminal().tap(edit->noteInput()->chips().first(), u"a preset"_s);
             // Taken from the input after the preset is tapped and before Confirm, while the
             // dialog is certainly there. The check thus works for whatever wording the first
             // preset has.
             note = edit->noteInput()->text();
             terminal().tap(edit->footer()->confirmButton(), u"the note's Confirm"_s);
         },
         [&] {
             return !terminal().findShown<OpenDeskRemarkDialog>() && held()->state().remark.value_or(QString()) == note &&
                    atStore()[u"order"][u"remark"].toString() == note;
         }},
        {"the party size", "edit-dining-num",
         [&] {
             DeskDiningNumEditor* editor = nullptr;
             ASSERT_TRUE(terminal().waitUntil([&] { return (editor = terminal().findShown<DeskDiningNumEditor>()); },
                                              u"the party size"_s));
             terminal().tap(editor->button(), u"the party size"_s);
             auto* size = waitShownOf<ConsumerNumSelectorDialog>(terminal(), u"the party size dialog"_s);
             ASSERT_TRUE(size);
             terminal().tap(size->key(u"9"_s), u"the key 9"_s);
             // Confirm sends what the dialog holds, so the key must have registered first. The 9
             // is then expected in the terminal's state and in the store's order.
             ASSERT_TRUE(terminal().waitUntil([&] { return size->partySize() == 9; }, u"nine guests"_s));
             terminal().tap(size->footer()->confirmButton(), u"the party size's Confirm"_s);
         },
         [&] { return held()->state().diningNum == 9 && atStore()[u"order"][u"diningNum"].toInt() == 9; }},
        {"Bill", "order-set-willCheckout",
         [&] { ASSERT_NO_FATAL_FAILURE(tapBillStep(terminal(), u"deskBill"_s, u"Bill"_s)); },
         [&] { return held()->state().state == 3 && shownOnTheTableScreen(terminal(), u"deskUndoBill"_s); }},
        {"the pre-bill", "order-pre-print",
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskPrintPrebill"_s, u"Print Pre-bill"_s));
             // Here no dialog is left to cancel, so printToldUnknown does not fit: the toast is
             // awaited directly and the ticket is counted in the settled check.
             EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().desk.detail.feedback.printUnknown; },
                                              u"the pre-bill told unknown"_s));
         },
         [&] { return printedOf(u"堂食预结单"_s) == 1; }},
        {"Undo Bill", "order-cancel-pay",
         [&] { ASSERT_NO_FATAL_FAILURE(tapBillStep(terminal(), u"deskUndoBill"_s, u"Undo Bill"_s)); },
         [&] { return held()->state().state == 2 && shownOnTheTableScreen(terminal(), u"deskBill"_s); }},
        {"the table's member", "desk-link-member",
         [&] {
             terminal().tapText(u"点击选择客户"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() != nullptr; }, u"the drawer"_s));
             for (QChar digit : kMemberMobile) terminal().tapKey(QString(digit));
             terminal().tapKey(u"确定"_s);
             // 取消选择 appearing shows that the member was found and the details are up. Only then is
             // 选择客户 tapped, after loading has ended.
             ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
             terminal().expectNotLoading(u"on the member's details"_s);
             terminal().tapText(u"选择客户"_s);
         },
         [&] {
             // A closed drawer alone would not prove the link, so the member's id is compared on
             // both sides as well.
             return !terminal().findShown<MemberDrawer>() && held()->state().memberId == kMemberId &&
                    atStore()[u"order"][u"memberId"].toInt() == kMemberId;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QString path = kValuesDesk + QString::fromLatin1(step.action);
        // Set just before the step's tap, so that its first request meets the fault. With
        // storeActs the store carries out the request and only the answer is lost, which is why
        // the settled checks can expect the new value.
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
        // The last step's word still up would hide this one's when they are the
        // same (two prints told unknown): the same toast changes nothing on screen.
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the last word gone"_s));
        QStringList toasts;
        ASSERT_NO_FATAL_FAILURE(step.tap());
        // Waiting and listening are one call: toasts that come up before the step settles are
        // collected, so a failure message that vanishes again is still caught below.
        toasts = toastsUntil(terminal(), [&] { return step.settled(); }, QString::fromLatin1(step.what) + u" settled"_s);
        EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
        // The count adds up over the whole test, so an endpoint may belong to one step only. A
        // silent retry would make it 2, and for a print that could mean a second ticket.
        EXPECT_EQ(sentFromHere(store(), path), 1) << "sent again";
        terminal().expectNotLoading(QString::fromLatin1(step.what));
    }
    terminal().expectSettled(u"on V02's screen"_s);
}

// The discount page's save, and the checkout's word that the table is being
// paid and then that its payment was given up: the discounts are read again
// and said to be unknown (Confirm again saves the same), the notices' lost
// answers change nothing on screen.
KELO_LOSES_ANSWERS(TableValuesLost, a_tables_discounts_and_checkout_notices_with_their_answers_lost_are_not_failures,
                   {"POST", u"api/store/v1/assistant/desk/order-discount-save"},
                   {"POST", u"api/store/v1/assistant/desk/orderPaying"},
                   {"POST", u"api/store/v1/assistant/desk/order-pay-fail"});
TEST_F(TableValuesLost, a_tables_discounts_and_checkout_notices_with_their_answers_lost_are_not_failures) {
    constexpr qint64 kServedA03 = 103;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    ASSERT_NO_FATAL_FAILURE(openTableScreen(terminal(), u"A03"_s, kServedA03));

    // The discount page's Confirm, lost: told, the page stays; Confirm again saves and returns.
    const QString save = kValuesDesk + u"order-discount-save"_s;
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskDiscount"_s, u"Discount"_s));
    QWidget* confirm = nullptr;
    // The button is found again on each poll and kept in confirm for the tap that follows.
    ASSERT_TRUE(terminal().waitUntil([&] { return (confirm = shownNamed(u"deskDiscountConfirm"_s)) != nullptr; },
                                     u"the discount page"_s))
        << shown().toStdString();
    // One injection covers one request: the first save loses its answer, and the second Confirm
    // below goes through without a new fault being set.
    injectFault(store(), "POST", save, StoreFault::dropped, {.storeActs = true});
    terminal().tap(confirm, u"the discounts' Confirm"_s);
    QStringList toasts = toastsUntil(
        terminal(), [&] { return terminal().toast() == t().desk.detail.feedback.discountUnknown; }, u"the save told unknown"_s);
    // The word that the discounts are unknown is expected, and must not itself be counted as a
    // failure toast.
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    // Looked up again rather than reused, since the discounts are read again after the lost answer
    // and the earlier pointer may no longer be the button on screen.
    ASSERT_TRUE(terminal().waitUntil([&] { return (confirm = shownNamed(u"deskDiscountConfirm"_s)) != nullptr; },
                                     u"the discount page still"_s));
    terminal().tap(confirm, u"the discounts' Confirm again"_s);
    // Waiting for the repository as well keeps the Bill tap from landing while the table is still
    // being read.
    ASSERT_TRUE(terminal().waitUntil([&] { return !shownNamed(u"deskDiscountConfirm"_s) && !held()->isLoading(); },
                                     u"back on A03's screen"_s));
    EXPECT_EQ(sentFromHere(store(), save), 2) << "once lost, once again on the cashier's tap";

    // Bill, then Checkout whose notice of the payment is lost, then back:
    // the notice that the payment was given up is lost too.
    ASSERT_NO_FATAL_FAILURE(tapBillStep(terminal(), u"deskBill"_s, u"Bill"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return shownOnTheTableScreen(terminal(), u"deskCheckout"_s); }, u"A03 billed"_s));
    injectFault(store(), "POST", kValuesDesk + u"orderPaying"_s, StoreFault::dropped, {.storeActs = true});
    // Set before Checkout is tapped, although this notice goes out only on the way back, so both
    // faults are in place before either request can be sent.
    injectFault(store(), "POST", kValuesDesk + u"order-pay-fail"_s, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal(), u"deskCheckout"_s, u"Checkout"_s));
    // The settlement page must open even though the answer to orderPaying never arrives.
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    // Assigned, not appended, which drops the discount toasts already judged. The wait after the
    // return appends, so one check covers the way there and back.
    toasts = toastsUntil(terminal(), [&] { return terminal().findText(u"返回点单"_s) != nullptr; }, u"the settlement's Back"_s);
    terminal().tapText(u"返回点单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    // The request count shows that the notice was sent, and the loading check that the table has
    // been read again, before anything is judged.
    toasts += toastsUntil(
        terminal(), [&] { return sentFromHere(store(), kValuesDesk + u"order-pay-fail"_s) == 1 && !held()->isLoading(); },
        u"the payment given up"_s);
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    EXPECT_EQ(sentFromHere(store(), kValuesDesk + u"orderPaying"_s), 1);
    // State 3 is billed, as after Bill in the test above. Giving up the payment must leave the
    // table there and not take it back to 2 as Undo Bill does.
    EXPECT_EQ(tableAtTheStore(store(), kServedA03)[u"state"].toInt(), 3);
    EXPECT_TRUE(terminal().waitUntil([&] { return shownOnTheTableScreen(terminal(), u"deskCheckout"_s); }, u"A03 still billed"_s));
    terminal().expectSettled(u"on A03's screen"_s);
}

}  // namespace
}  // namespace kelo::scenario
