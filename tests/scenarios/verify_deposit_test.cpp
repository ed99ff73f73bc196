// The activity tickets and the deposit bills through the real start-up on
// the demo store: from the title bar's "Redeem", a ticket is scanned with the
// scan gun, two of its uses are redeemed and the redemption is cancelled from
// its record; a ticket without uses left offers no count and its Confirm
// tells the store's refusal; from "Deposit Management", a collected deposit
// is refunded without a receipt, the store receiving needPrint 0 and the
// bills reloading; another brand's account sees only its own store's
// deposits and redemptions.
#include "account_steps.h"
#include "another_terminal.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "support/verify_deposit_steps.h"

#include "pages/deposit/deposit_details.h"
#include "pages/deposit/deposit_page.h"
#include "pages/verify/verify_ls.h"
#include "pages/verify/verify_views.h"
#include "pages/finance/widgets/finance_cards.h"
#include "request/kelo_http_manager.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "support/test_support.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class VerifyAndDeposit : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    void openDepositSummary() { kelo::scenario::openDepositSummary(terminal()); }
    void openDepositBills() { kelo::scenario::openDepositBills(terminal()); }
    void openBill(const QString& orderNo) { openDepositBill(terminal(), orderNo); }
    void start() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        terminal().signIn();
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));
        terminal().expectNotLoading(u"on the menu"_s);
    }
    VerifyLs* openTickets() { return kelo::scenario::openTickets(terminal(), store()); }
    void typeTicket(VerifyLs* page, const QString& code) { kelo::scenario::typeTicket(terminal(), page, code); }
    bool answered(const QString& path, qsizetype before) { return answeredAll(terminal(), store(), path, before); }
};

TEST_F(VerifyAndDeposit, two_uses_of_a_ticket_are_redeemed_and_the_redemption_is_cancelled) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The title bar's entry.
    terminal().tapText(u"活动核销"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<VerifyLs>() != nullptr; }, u"the ticket page"_s));
    ASSERT_TRUE(terminal().waitText(u"暂无核销记录     "_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the ticket page"_s);

    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"ticket_scanner_not_reading"_s, u"the scan view's scanner has no focus"_s);
    ASSERT_NE(scanner, nullptr);
    QTest::keyClicks(scanner, u"YY20261219001?5"_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    ASSERT_TRUE(terminal().waitText(u"门票详情"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(ticketPath(u"ticketVerifyDetail")).last().queryValue(u"ticketNumber"), u"YY20261219001"_s);
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：5/5次"_s)) << shown().toStdString();
    auto* detail = terminal().findShown<VerifyDetail>();
    ASSERT_NE(detail, nullptr);
    terminal().tap(detail->stepper()->plusButton(), u"the stepper's plus"_s);
    terminal().screenshot(u"ticket_two_uses"_s);
    terminal().tap(detail->confirmButton(), u"Confirm Redeem"_s);
    auto scanShown = [&] {
        auto* page = terminal().findShown<VerifyLs>();
        return page && page->scan();
    };
    ASSERT_TRUE(terminal().waitUntil(scanShown, u"back to the scan view"_s))
        << shown().toStdString();
    const auto confirmed = store().sent(ticketPath(u"ticketConfirmVerify"));
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].body.toStdString(), R"({"id":501,"varifyNum":2})");

    // The new record heads the column; opened, it is cancelled.
    ASSERT_TRUE(terminal().waitText(u"春茶品鉴会"_s)) << shown().toStdString();
    terminal().tapText(u"春茶品鉴会"_s);
    ASSERT_TRUE(terminal().waitText(u"核销详情"_s)) << shown().toStdString();
    terminal().tapText(u"取消核销"_s);
    ASSERT_TRUE(terminal().waitText(u"确认要退回该核销次数吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"已取消"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(ticketPath(u"ticketCancelVerify")).size(), 1);
    terminal().screenshot(u"ticket_cancelled"_s);

    // The uses are back: the ticket claims 5 again and opens.
    terminal().tapText(u"核销详情"_s);
    auto* page = terminal().findShown<VerifyLs>();
    ASSERT_NE(page, nullptr);
    terminal().tap(page->backButton(), u"the back arrow"_s);
    ASSERT_TRUE(terminal().waitUntil(scanShown, u"the scan view"_s));
    VerifyScan* scan = page->scan();
    // The scan view's field holds the focus already: the code goes straight in,
    // as the scan gun sends it (a tap there would change nothing on screen).
    terminal().type(scan->input(), u"YY20261219001?5"_s);
    terminal().press(Qt::Key_Return);
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：5/5次"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the tickets"_s);
}

// The one-use ticket redeemed, then looked up again: none of its one use is
// left. The panel offers no count, and Confirm Redeem is not silent: the
// store is asked and tells that none is left; nothing more is redeemed.
TEST_F(VerifyAndDeposit, a_used_ticket_offers_no_count_and_its_confirm_tells_the_stores_refusal) {
    ASSERT_NO_FATAL_FAILURE(start());
    VerifyLs* page = openTickets();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeTicket(page, u"YY20261219002?1"_s));
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：1/1次"_s)) << shown().toStdString();
    auto* detail = terminal().findShown<VerifyDetail>();
    ASSERT_NE(detail, nullptr);
    terminal().tap(detail->confirmButton(), u"Confirm Redeem"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->scan() != nullptr; }, u"back to the scan view"_s))
        << shown().toStdString();

    ASSERT_NO_FATAL_FAILURE(typeTicket(page, u"YY20261219002"_s));
    ASSERT_TRUE(terminal().waitText(u"剩余核销次数：0/1次"_s)) << shown().toStdString();
    detail = terminal().findShown<VerifyDetail>();
    ASSERT_NE(detail, nullptr);
    VerifyAddMinus* stepper = detail->stepper();
    EXPECT_EQ(stepper->controller()->text(), u""_s) << "no count offered";
    EXPECT_FALSE(stepper->canAdd());
    EXPECT_FALSE(stepper->canMinus());
    auto* field = stepper->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly()) << "no count to type";
    terminal().screenshot(u"ticket_used"_s);

    terminal().tap(detail->confirmButton(), u"Confirm Redeem"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"该门票已无剩余核销次数"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    const auto confirmed = store().sent(ticketPath(u"ticketConfirmVerify"));
    ASSERT_EQ(confirmed.size(), 2);
    EXPECT_EQ(confirmed[1].body.toStdString(), R"({"id":502,"varifyNum":1})");
    EXPECT_EQ(terminal().findShown<VerifyDetail>(), detail) << "the ticket stays";
    const Json& tickets = store().demo().area(u"depositBills")[u"tickets"];
    ASSERT_EQ(tickets.toArray().size(), 2u);
    EXPECT_EQ(tickets.toArray()[1][u"surplusVerifyNum"].toInt(), 0);
    EXPECT_EQ(store().demo().area(u"depositBills")[u"ticketRecords"].toArray().size(), 1u) << "one use redeemed, once";
    terminal().expectSettled(u"after the used ticket"_s);
}

// A use of the demo brand's ticket redeemed at its other terminal; then
// another brand's account signs in here. Its store's deposit bills and
// ticket records are its own, none of the demo store's, and the demo
// brand's ticket is no ticket of its store.
TEST_F(VerifyAndDeposit, another_brands_account_sees_only_its_own_stores_deposits_and_redemptions) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    const Json redeemed =
        fromAnotherTerminal(store(), "POST", ticketPath(u"ticketConfirmVerify"),
                            Json::object({{u"id"_s, 501}, {u"varifyNum"_s, 1}}), kAnotherTerminalDevice);
    ASSERT_EQ(redeemed[u"code"].toInt(), 0) << Json::write(redeemed).toStdString();
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), u"13811110001"_s));

    const auto summaries = store().sent(u"/api/brand/v1/finance/deposit-bill-summary"_s).size();
    const auto lists = store().sent(u"/api/brand/v1/finance/deposit-bill-list"_s).size();
    ASSERT_NO_FATAL_FAILURE(openDepositBills());
    ASSERT_TRUE(answered(u"/api/brand/v1/finance/deposit-bill-summary"_s, summaries));
    ASSERT_TRUE(answered(u"/api/brand/v1/finance/deposit-bill-list"_s, lists));
    auto* bills = terminal().findShown<DepositDetailView>();
    ASSERT_NE(bills, nullptr);
    EXPECT_TRUE(bills->rows().isEmpty()) << bills->rows().size() << " bills of another store";
    EXPECT_FALSE(terminal().findText(u"DJ26121901"_s));
    const auto summariesAgain = store().sent(u"/api/brand/v1/finance/deposit-bill-summary"_s).size();
    terminal().tapText(u"订金汇总"_s);
    auto* page = terminal().findShown<DepositPage>();
    ASSERT_NE(page, nullptr);
    // The summary as the store answered it, not the empty one it starts as.
    ASSERT_TRUE(answered(u"/api/brand/v1/finance/deposit-bill-summary"_s, summariesAgain));
    ASSERT_TRUE(terminal().waitUntil([&] { return page->summary() != nullptr; }, u"the summary"_s));
    EXPECT_TRUE(page->summary()->rows().isEmpty()) << page->summary()->rows().size() << " days of another store";
    EXPECT_EQ(page->summary()->totals().depositCount, 0);
    terminal().screenshot(u"other_brand_deposits"_s);

    VerifyLs* tickets = openTickets();
    ASSERT_NE(tickets, nullptr);
    EXPECT_TRUE(tickets->holders().records.state().isEmpty()) << "a record of another store";
    EXPECT_TRUE(terminal().waitText(u"暂无核销记录     "_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeTicket(tickets, u"YY20261219001"_s));
    ASSERT_TRUE(
        terminal().waitUntil([&] { return terminal().toast().contains(u"票号不存在"_s); }, u"no such ticket here"_s))
        << terminal().toast().toStdString() << ": " << shown().toStdString();
    EXPECT_NE(tickets->scan(), nullptr) << "the scan view stays";
    terminal().screenshot(u"other_brand_tickets"_s);
    terminal().expectSettled(u"at the other brand's store"_s);
}

// The day's deposits spent, on the deposit page, are what the day's orders
// took off their bills: the summary's consumed amount is their sum, and the
// bill spent names the order that spent it, with what it took off.
TEST_F(VerifyAndDeposit, the_deposits_spent_today_are_what_the_days_orders_took_off_their_bills) {
    ASSERT_NO_FATAL_FAILURE(start());
    const QString today = kelo::Clock::today().toString(u"yyyy-MM-dd"_s);
    double takenOff = 0;
    QMap<QString, double> byOrder;  // the day's paid orders that a deposit paid part of
    for (const Json* o : store().demo().allOrders())
        if ((*o)[u"isPaid"].toBool() && (*o)[u"payTime"].toString().startsWith(today) &&
            (*o)[u"reserveDeskDepositDeductPrice"].toReal() > 0) {
            byOrder.insert((*o)[u"orderNo"].toString(), (*o)[u"reserveDeskDepositDeductPrice"].toReal());
            takenOff = Decimal::add(takenOff, (*o)[u"reserveDeskDepositDeductPrice"].toReal(), 2);
        }
    ASSERT_GT(takenOff, 0) << "the seeded day has a table's order paid partly by its deposit";

    ASSERT_NO_FATAL_FAILURE(openDepositSummary());
    auto* page = terminal().findShown<DepositPage>();
    ASSERT_NE(page, nullptr);
    FinanceDataCompareCard* consumed = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            if (!page->summary() || page->summary()->rows().isEmpty()) return false;
            for (FinanceDataCompareCard* c : page->summary()->cards())
                if (c->label().startsWith(u"消费金额"_s)) consumed = c;
            return consumed != nullptr;
        },
        u"the day's summary"_s))
        << shown().toStdString();
    EXPECT_EQ(consumed->value(), u"￥"_s + Decimal::dropZero(takenOff)) << shown().toStdString();
    terminal().screenshot(u"deposit_summary_today"_s);

    terminal().tapText(u"订金明细"_s);
    DepositDetailView* bills = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (bills = terminal().findShown<DepositDetailView>()) && !bills->rows().isEmpty(); },
                                     u"the bills"_s))
        << shown().toStdString();
    double spent = 0;
    for (const auto& b : bills->rows()) {
        if (b.consumePrice <= 0) continue;
        EXPECT_TRUE(byOrder.contains(b.linkOrderNo)) << b.orderNo.toStdString() << " spent on " << b.linkOrderNo.toStdString();
        EXPECT_DOUBLE_EQ(b.consumePrice, byOrder.value(b.linkOrderNo)) << b.orderNo.toStdString();
        spent = Decimal::add(spent, b.consumePrice, 2);
    }
    EXPECT_DOUBLE_EQ(spent, takenOff);
    terminal().expectSettled(u"on the deposit bills"_s);
}

TEST_F(VerifyAndDeposit, a_collected_deposit_is_refunded_without_a_receipt) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openDepositBills());
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            auto* v = terminal().findShown<DepositDetailView>();
            return v && !v->rows().isEmpty();
        },
        u"the bills"_s))
        << shown().toStdString();
    auto* bills = terminal().findShown<DepositDetailView>();
    ASSERT_EQ(bills->rows().first().state, 1) << "the first bill is collected";
    const qint64 orderId = bills->rows().first().depositOrderId;
    const auto listsBefore = store().sent(u"/api/brand/v1/finance/deposit-bill-list").size();
    QWidget* firstRow = bills->grid()->rowWidget(0);
    ASSERT_NE(firstRow, nullptr);
    auto* view = firstRow->findChild<KeloTapArea*>(u"depositRowLink"_s);
    ASSERT_NE(view, nullptr);
    terminal().tap(view, u"the first bill's View"_s);
    ASSERT_TRUE(terminal().waitText(u"退订金"_s)) << shown().toStdString();
    terminal().screenshot(u"deposit_drawer"_s);
    terminal().tapText(u"退订金"_s);
    ASSERT_TRUE(terminal().waitText(u"确定退回订金吗？"_s)) << shown().toStdString();
    terminal().tapText(u"打印退订金小票"_s);
    auto* dialog = terminal().findShown<DepositRefundDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->printChosen());
    terminal().tap(dialog->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DepositRefundDialog>() == nullptr; },
                                     u"the dialog closes"_s));
    const auto refunds = store().sent(u"api/store/v1/deposit/refund");
    ASSERT_EQ(refunds.size(), 1);
    const Json body = refunds[0].bodyJson().value();
    EXPECT_EQ(body[u"needPrint"], Json(qint64(0))) << refunds[0].body.toStdString();
    EXPECT_EQ(body[u"orderId"].toInt(), orderId);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return store().sent(u"/api/brand/v1/finance/deposit-bill-list").size() > listsBefore; },
        u"the bills reload"_s));
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            auto* v = terminal().findShown<DepositDetailView>();
            return v && !v->rows().isEmpty() && v->rows().first().state == 2;
        },
        u"the bill reads refunded"_s))
        << shown().toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

// A bill refunded with its receipt: the receipt names the bill by its own
// number, as the bills list shows it.
TEST_F(VerifyAndDeposit, a_deposit_refunded_with_its_receipt_prints_the_bills_number) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openBill(u"DJ26121901"_s));
    terminal().tapText(u"退订金"_s);
    ASSERT_TRUE(terminal().waitText(u"确定退回订金吗？"_s)) << shown().toStdString();
    auto* dialog = terminal().findShown<DepositRefundDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->printChosen()) << "the receipt is asked for unless unticked";
    terminal().tap(dialog->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DepositRefundDialog>() == nullptr; }, u"the dialog closes"_s));
    const auto refunds = store().sent(u"api/store/v1/deposit/refund");
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_EQ(refunds[0].bodyJson().value()[u"needPrint"], Json(qint64(1))) << refunds[0].body.toStdString();
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"退订金小票"_s);
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_TRUE(receipt.contains(u"订金单: DJ26121901"_s)) << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(receipt.contains(u"退订金: 200.00"_s)) << receipt.join(u'\n').toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

}  // namespace
}  // namespace kelo::scenario
