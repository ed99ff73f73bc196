// The back office's changes whose answers are lost after the store acted,
// through the real start-up against the demo store:
// - two uses of a ticket redeemed: the cashier is told the outcome is
//   unknown with the uses the ticket has left, read again, and nothing is
//   redeemed twice; the redemption then cancelled from its record: the
//   record read back shows it cancelled;
// - a deposit bill refunded, after the store refunded it or after another
//   terminal refunded it first: the bill read back is told refunded with the
//   store's time and operator, and it is refunded once;
// - the day closed towards the stock-management service: the day read back
//   shows it closed, and the page ends as closed;
// - the daily summary's print and the reconciliation's switch: the print is
//   told unknown, not failed; the switch shows the store's value;
// - expiry labels' test prints on the goods and the add-on tab: told unknown
//   (a cloud printer may have printed), not failed.
#include "another_terminal.h"
#include "finance_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "store_faults.h"
#include "support/back_office_steps.h"
#include "support/lost_answers.h"
#include "support/verify_deposit_steps.h"

#include "pages/expiry_label/expiry_label_page.h"
#include "pages/expiry_label/state/expiry_label_state.h"
#include "pages/vazovev_psi/daily_settlement/daily_settlement.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Named once because the armed fault, the other terminal's request and the count of requests must
// all mean the same call.
const QString kLostBillRefund = u"api/store/v1/deposit/refund"_s;

// Each test opens a page, arms the loss of one answer, taps, and then checks two sides: what the
// cashier is shown, and what the store holds and was sent. The second side is what proves that
// nothing was done twice.
class BackOfficeLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // With storeActs the store carries the request out and just its answer is dropped. A screen
    // that simply sent again would therefore act twice, which the counts in the tests would show.
    // It has to be armed before the tap that sends the request.
    void loseNext(const QString& path) { injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true}); }
    // A failed ASSERT returns from this function alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void start() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        // Also stops on non-fatal failures noted during the start-up, which the line above lets
        // pass.
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));
        terminal().expectNotLoading(u"on the menu"_s);
    }
    // Counts the requests on `path` that this terminal sent. When another terminal refunded a bill
    // first, the store has received two refunds and this gives 1.
    qsizetype ours(const QString& path) {
        qsizetype n = 0;
        for (const auto& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    // The qualified name is needed: inside the class this member hides the free function of the
    // same name.
    QString confirmAlert(const QString& picture) { return kelo::scenario::confirmAlert(terminal(), picture); }
    // A reference into the store's live data, so every call sees what the store holds at that
    // moment.
    Json& bills() { return store().demo().area(u"depositBills"_s); }
};

KELO_LOSES_ANSWERS(BackOfficeLost, a_lost_redemption_and_a_lost_cancel_are_read_back_and_not_done_twice,
                   {"POST", u"api/application/v1/activityReservation/ticketConfirmVerify"},
                   {"POST", u"api/application/v1/activityReservation/ticketCancelVerify"});
// Follows one ticket through both losses: 5 uses, two redeemed leave 3, and the cancel gives them
// back to make 5. The redemption ends as unknown with the figures read again, while the cancel
// ends as done because the record read back settles it.
TEST_F(BackOfficeLost, a_lost_redemption_and_a_lost_cancel_are_read_back_and_not_done_twice) {
    ASSERT_NO_FATAL_FAILURE(start());
    VerifyLs* page = openTickets(terminal(), store());
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeTicket(terminal(), page, u"YY20261219001?5"_s));
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：5/5次"_s)) << shown().toStdString();
    auto* detail = terminal().findShown<VerifyDetail>();
    ASSERT_NE(detail, nullptr);
    // The stepper starts at one use, so a single tap on plus asks for two.
    terminal().tap(detail->stepper()->plusButton(), u"the stepper's plus"_s);
    loseNext(ticketPath(u"ticketConfirmVerify"));
    terminal().tap(detail->confirmButton(), u"Confirm Redeem"_s);
    const QString told = confirmAlert(u"ticket_lost_redemption_told"_s);
    // The dropped answer carried no figures to the screen, so 3 left of 5 can be told only after
    // reading the ticket again.
    EXPECT_EQ(told, t().verify.detail.lostUnknown(u"3"_s, u"5"_s));
    // The ticket as the store holds it now; nothing more redeemed.
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：3/5次"_s)) << shown().toStdString();
    // One request, 3 uses left and one record belong together: a second redemption of two would
    // leave 1 use and add another record.
    EXPECT_EQ(ours(ticketPath(u"ticketConfirmVerify")), 1);
    const Json& tickets = bills()[u"tickets"];
    EXPECT_EQ(tickets.toArray().front()[u"surplusVerifyNum"].toInt(), 3);
    ASSERT_EQ(bills()[u"ticketRecords"].toArray().size(), 1u) << "redeemed once";
    // The success message would contradict the alert, which has just called the outcome unknown.
    EXPECT_NE(terminal().toast(), t().verify.detail.verifySuccess);

    // The new record heads the column; its cancel's answer is lost.
    QWidget* record = nullptr;
    // The search covers all windows and keeps the last reachable card it meets. The store was just
    // found to hold a single record.
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* card : top->findChildren<QWidget*>(u"verifyRecordCard"_s))
                if (CashierTerminal::shownAndReachable(card)) record = card;
        return record != nullptr;
    }, u"the new record"_s))
        << shown().toStdString();
    terminal().tap(record, u"the new record"_s);
    ASSERT_TRUE(terminal().waitText(u"核销详情"_s)) << shown().toStdString();
    terminal().tapText(u"取消核销"_s);
    ASSERT_TRUE(terminal().waitText(u"确认要退回该核销次数吗？"_s)) << shown().toStdString();
    // Armed once the question is up, so the loss falls on the request that its confirm button
    // sends.
    loseNext(ticketPath(u"ticketCancelVerify"));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"已取消"_s)) << shown().toStdString();
    // Here the success message is right although the answer was lost: the record already reads as
    // cancelled.
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().verify.recordDetail.cancelSuccess; },
                                     u"the cancel read back as done"_s))
        << terminal().toast().toStdString();
    EXPECT_EQ(ours(ticketPath(u"ticketCancelVerify")), 1);
    // The store marks a cancelled record with state -1 and keeps it in the list, so it is still at
    // the front.
    EXPECT_EQ(bills()[u"ticketRecords"].toArray().front()[u"state"].toInt(), -1);
    EXPECT_EQ(bills()[u"tickets"].toArray().front()[u"surplusVerifyNum"].toInt(), 5) << "the uses given back once";
    terminal().expectSettled(u"after the lost cancel"_s);
}

// The bill DJ26121901's refund: its answer lost after the store refunded
// it, or after the other terminal refunded it first (this one refused).
class LostBillRefund : public BackOfficeLost {
protected:
    // Returns a copy, or a null Json when no bill has that number. Call it again after a refund,
    // since an earlier copy keeps the old state.
    Json bill(const QString& orderNo) {
        for (const Json& b : bills()[u"bills"].toArray())
            if (b[u"orderNo"].toString() == orderNo) return b;
        return {};
    }
    // Runs the whole refund for both tests. With `elsewhereFirst` the other terminal refunds the
    // bill while this one already shows its confirm dialog, so this terminal's request comes too
    // late. Both ways must end with the same message and the same row.
    void refund(bool elsewhereFirst) {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(openDepositBill(terminal(), u"DJ26121901"_s));
        // The other terminal's request names the bill by its id, not by the order number shown on
        // the screen.
        const qint64 orderId = bill(u"DJ26121901"_s)[u"depositOrderId"].toInt();
        terminal().tapText(u"退订金"_s);
        ASSERT_TRUE(terminal().waitText(u"确定退回订金吗？"_s)) << shown().toStdString();
        auto* dialog = terminal().findShown<DepositRefundDialog>();
        ASSERT_NE(dialog, nullptr);
        if (elsewhereFirst) {
            const Json other = fromAnotherTerminal(store(), "POST", kLostBillRefund,
                                                   Json::object({{u"orderId"_s, orderId}, {u"needPrint"_s, 0}}),
                                                   kAnotherTerminalDevice);
            // Unless the store accepted the other refund, this would be the plain case again and
            // prove nothing about a bill refunded elsewhere.
            ASSERT_EQ(other[u"code"].toInt(), 0) << Json::write(other).toStdString();
        }
        // Armed after the other terminal's refund, which posts to the same path, so that the
        // answer lost is this terminal's.
        loseNext(kLostBillRefund);
        terminal().tap(dialog->confirmButton(), u"Confirm"_s);
        const QString told = confirmAlert(u"deposit_lost_refund_told"_s);
        // Read afresh after the refund; state 2 is a refunded bill, in the store's record as in
        // the row checked below.
        const Json held = bill(u"DJ26121901"_s);
        EXPECT_EQ(held[u"state"].toInt(), 2);
        // The time comes from the store's own record, whichever terminal made the refund, so the
        // message cannot have been built from this terminal's clock or request.
        EXPECT_TRUE(told.contains(held[u"refundTime"].toString())) << told.toStdString();
        EXPECT_EQ(ours(kLostBillRefund), 1) << "sent once from here";
        EXPECT_EQ(terminal().findShown<DepositRefundDialog>(), nullptr);
        // The view is looked up again on each try, and a missing view or row just means waiting
        // longer, so a list being reloaded does not fail the wait.
        ASSERT_TRUE(terminal().waitUntil([&] {
            auto* v = terminal().findShown<DepositDetailView>();
            if (!v) return false;
            for (const auto& b : v->rows())
                if (b.orderNo == u"DJ26121901") return b.state == 2;
            return false;
        }, u"the bill reads refunded"_s))
            << shown().toStdString();
        terminal().expectSettled(u"after the lost refund"_s);
    }
};

KELO_LOSES_ANSWERS(LostBillRefund, taken_here_it_is_read_back_and_told_refunded, {"POST", u"api/store/v1/deposit/refund"});
TEST_F(LostBillRefund, taken_here_it_is_read_back_and_told_refunded) { refund(false); }

TEST_F(LostBillRefund, refunded_first_by_another_terminal_it_is_read_back_and_told_refunded_once) { refund(true); }

KELO_LOSES_ANSWERS(BackOfficeLost, a_lost_day_close_is_read_back_as_closed,
                   {"POST", u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"});
// The close is a single request whose answer is lost; reaching the handover page shows that the
// screen took the day as closed, and the store's list shows that it was closed once.
TEST_F(BackOfficeLost, a_lost_day_close_is_read_back_as_closed) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openStockDailyClose(terminal()));
    const QString path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s;
    loseNext(path);
    // Two buttons in turn carry this text: the page's own, which opens the question, and then the
    // question's, which sends the close.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"您确认要进行日结吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_EQ(store().sent(path).size(), 1);
    // Taken from the application's clock, not the system's, so the date is the one the application
    // itself works with.
    const QString today = kelo::Clock::today().toString(u"yyyy-MM-dd"_s);
    int closes = 0;
    // The comparison adds 1 for a close of today and 0 for any other day, so closes of earlier
    // days do not disturb the count.
    for (const Json& c : store().demo().area(u"onAccount")[u"closes"].toArray()) closes += c[u"dailyDate"].toString() == today;
    EXPECT_EQ(closes, 1) << "closed once";
    terminal().expectSettled(u"after the lost close"_s);
}

KELO_LOSES_ANSWERS(BackOfficeLost, a_lost_summary_print_and_a_lost_switch_are_told_as_the_store_holds_them,
                   {"POST", u"api/store/v1/assistant/data/dailySettlementPrint"},
                   {"POST", u"api/brand/v1/finance/report-statistics-setting"});
// Sets two kinds of loss side by side. A print leaves nothing that the screen reads back, so it
// stays unknown; a setting can be read again, so the screen shows its real value.
TEST_F(BackOfficeLost, a_lost_summary_print_and_a_lost_switch_are_told_as_the_store_holds_them) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
    auto* finance = terminal().findShown<Finance>();
    ASSERT_NE(finance, nullptr);
    ASSERT_NE(overallBusinessShown(terminal(), finance), nullptr);

    // The daily summary printed, the answer lost: told unknown, not failed.
    ASSERT_NO_FATAL_FAILURE(tapFinanceTab(terminal(), finance, FinancePageType::dailySummary, u"the Daily Close tab"_s));
    DailySummary* daily = dailyCloseShown(terminal(), finance);
    ASSERT_NE(daily, nullptr);
    const QString print = u"api/store/v1/assistant/data/dailySettlementPrint"_s;
    loseNext(print);
    terminal().tap(daily->printButton(), u"Print Close"_s);
    ASSERT_TRUE(terminal().waitText(u"确定打印日结小票吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().finance.daily.printUnknown; }, u"the print told unknown"_s))
        << terminal().toast().toStdString();
    terminal().screenshot(u"daily_summary_lost_print_told"_s);
    // A print sent again could put out a second slip, so exactly one request is allowed.
    EXPECT_EQ(store().sent(print).size(), 1);
    terminal().expectNotLoading(u"after the lost print"_s);

    // The reconciliation's switch, the answer lost: the store's value read back and shown.
    const QString setting = u"api/brand/v1/finance/report-statistics-setting"_s;
    ASSERT_NO_FATAL_FAILURE(
        tapFinanceTab(terminal(), finance, FinancePageType::paymentReconciliation, u"the Payment Reconciliation tab"_s));
    PaymentReconciliation* recon = reconciliationShown(terminal(), finance);
    ASSERT_NE(recon, nullptr);
    // The button names what a tap would do, not the present state: "改为不计入" means the method is
    // counted now, and "改为计入" afterwards means that it no longer is.
    ASSERT_TRUE(terminal().waitText(u"改为不计入"_s)) << shown().toStdString();
    // Reading and writing the setting share one path, so this number covers both kinds of request
    // made so far.
    const qsizetype reads = store().sent(setting).size();
    loseNext(setting);
    terminal().tap(recon->overview()->switchButton(), u"the included-in-total switch"_s);
    ASSERT_TRUE(terminal().waitText(u"报表统计提醒"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"改为计入"_s)) << "the store holds it switched off: " << shown().toStdString();
    // The counts below are taken once the switch is idle, when its write and the read after it are
    // over.
    ASSERT_TRUE(terminal().waitUntil([&] { return !recon->overview()->busy(); }, u"the switch settled"_s));
    qsizetype writes = 0;
    // The method tells the write from the reads on the shared path.
    for (const auto& r : store().sent(setting)) writes += r.method == "POST" ? 1 : 0;
    EXPECT_EQ(writes, 1);
    // The write alone adds one request, so anything beyond that is a read. With 1 request before,
    // the write makes 2 and the read-back 3, which is more than 1 + 1.
    EXPECT_GT(store().sent(setting).size(), reads + 1) << "the setting read back";
    terminal().expectNotLoading(u"after the lost switch"_s);
}

KELO_LOSES_ANSWERS(BackOfficeLost, lost_expiry_label_prints_are_told_unknown_not_failed,
                   {"POST", u"api/goods/v1/goods/expiry-label-print"},
                   {"POST", u"api/goods/v1/ingredient/expiry-label-print"});
// Chooses a printer once, then makes the same test print on both tabs, each with its own path and
// its own lost answer.
TEST_F(BackOfficeLost, lost_expiry_label_prints_are_told_unknown_not_failed) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/expiry-label"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/expiry-label"_s)) << terminal().route().toStdString();
    ExpiryLabelPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<ExpiryLabelPage>();
        // Both the goods and the label template must have loaded before the page is used.
        return page && !page->listState()->state().list.isEmpty() && page->printState()->state().templ;
    }, u"the goods and the template"_s));
    terminal().tap(page->printerRow(), u"the printer row"_s);
    ASSERT_TRUE(terminal().waitText(u"效期标签机"_s)) << shown().toStdString();
    terminal().tapText(u"效期标签机"_s);
    terminal().tapText(u"确定"_s);
    // Waits for the choice to reach the page's state, not just for the dialog's button to be
    // tapped.
    ASSERT_TRUE(terminal().waitUntil([&] { return page->printState()->state().selectedPrinter.has_value(); },
                                     u"the printer chosen"_s));
    struct Tab {
        int index;
        QString path;
    };
    for (const Tab& tab : {Tab{0, u"api/goods/v1/goods/expiry-label-print"_s},
                           Tab{1, u"api/goods/v1/ingredient/expiry-label-print"_s}}) {
        // The page opens on the goods tab, so index 0 needs no tap.
        if (tab.index > 0) {
            terminal().tap(page->typeTabs().at(tab.index), u"the add-on tab"_s);
            // The test print follows the active type, so a tap on the button before the change
            // would go to the goods path.
            ASSERT_TRUE(terminal().waitUntil([&] { return page->listState()->state().activeType == ExpiryLabelGoodsType::ingredient; },
                                             u"the add-ons"_s));
        }
        loseNext(tab.path);
        terminal().tap(page->testButton(), u"Test Print"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().goods.expiryLabel.feedback.printUnknown; },
                                         u"the print told unknown"_s))
            << tab.path.toStdString() << ": " << terminal().toast().toStdString();
        // The print must have ended before the loop goes on to the next tab.
        ASSERT_TRUE(terminal().waitUntil([&] { return !page->printState()->state().isPrinting; }, u"the print settled"_s));
        // A cloud printer may already have printed the label, so a silent second request would
        // mean a second label.
        EXPECT_EQ(store().sent(tab.path).size(), 1) << tab.path.toStdString();
    }
    terminal().screenshot(u"expiry_label_lost_print_told"_s);
    terminal().expectSettled(u"after the lost prints"_s);
}

}  // namespace
}  // namespace kelo::scenario
