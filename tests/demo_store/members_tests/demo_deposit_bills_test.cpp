// The demo store's deposit bills and tickets through the app's calls: the
// day's summary and bills with their filters, a bill refunded once (a
// table's deposit still goes to the desks), and a ticket's uses redeemed,
// listed and given back by a cancellation.
#include "demo_area_test_support.h"
#include "pages/deposit/api/deposit_api.h"
#include "pages/verify/api/verify_api.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Runs the deposit and ticket calls on a store whose clock stands at the 14th, 12:30, and compares
// the figures with a second source: the orders, the summary, the daily close or the printed
// receipt. takenOf gives the answer of a request the store took, and codeOf turns a refusal into
// its code, so refusals are checked as a code other than 0. A bill in state 1 is still held, 2 is
// refunded and 3 is spent on an order. Each test starts from the seed, so its refunds and
// redemptions are its own.
class DemoDepositBillsTest : public test::DemoAreaTest {
public:
    // The same moment as the store's clock in storeOptions. It fills both ends of timeSpan even
    // where a week is asked for, and the week still comes back: the dates in time choose the days.
    const QDateTime now{QDate(2025, 3, 14), QTime(12, 30)};
    // A state of -1 and an empty mobile leave their filters open, so the call without arguments
    // asks for all of the day's bills.
    DepositDetailsReq bills(qint64 state = -1, const QString& mobile = {}) {
        DepositDetailsReq r{.time = {u"2025-03-14"_s, u"2025-03-14"_s}, .timeSpan = {now, now}};
        r.state = state;
        r.contactMobile = mobile;
        return r;
    }
};

}  // namespace

TEST_F(DemoDepositBillsTest, the_days_summary_and_bills_follow_the_filters) {
    auto today = takenOf(DepositApi().summaryGet({.time = {u"2025-03-14"_s, u"2025-03-14"_s}, .timeSpan = {now, now}}));
    ASSERT_TRUE(today && today->code == 0 && today->data);
    ASSERT_EQ(today->data->list.size(), 1);
    EXPECT_EQ(today->data->list[0].depositCount, 3);
    EXPECT_EQ(today->data->totalData.payPrice, 600.0);
    auto week = takenOf(DepositApi().summaryGet({.time = {u"2025-03-08"_s, u"2025-03-14"_s}, .timeSpan = {now, now}}));
    ASSERT_TRUE(week && week->data);
    // The summary has a row for a day with bills and none for an empty one: seven days are asked
    // for and four come back.
    EXPECT_EQ(week->data->count, 4) << "today, yesterday, 3 and 5 days ago";
    EXPECT_EQ(week->data->list[0].date, u"2025-03-14"_s) << "newest first";

    struct Case {
        qint64 state;
        const char* mobile;
        qsizetype rows;
    };
    // The states split the day's bills: 2 held, none refunded and 1 spent make the 3 of the open
    // query. Four digits are enough to find a bill by its mobile.
    for (const Case& c : {Case{-1, "", 3}, Case{1, "", 2}, Case{3, "", 1}, Case{-1, "1234", 1}, Case{2, "", 0}}) {
        auto r = takenOf(DepositApi().detailsGet(bills(c.state, QString::fromLatin1(c.mobile))));
        ASSERT_TRUE(r && r->code == 0 && r->data);
        EXPECT_EQ(r->data->list.size(), c.rows) << c.state << " " << c.mobile;
    }
}

TEST_F(DemoDepositBillsTest, a_collected_bill_is_refunded_once) {
    auto before = takenOf(DepositApi().detailsGet(bills(1)));
    ASSERT_TRUE(before && before->data && !before->data->list.isEmpty());
    // The id is kept from before the refund, because the bill then leaves the list of state 1 and
    // is looked up under state 2.
    const qint64 id = before->data->list[0].depositOrderId;
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = id, .needPrint = 0})), 0);
    EXPECT_NE(codeOf(DepositApi().refund({.orderId = id, .needPrint = 0})), 0) << "refunded once only";
    auto after = takenOf(DepositApi().detailsGet(bills(2)));
    ASSERT_TRUE(after && after->data);
    // The seed has no refunded bill today, so the one found here must come from this test.
    ASSERT_EQ(after->data->list.size(), 1);
    EXPECT_EQ(after->data->list[0].depositOrderId, id);
    EXPECT_GT(after->data->list[0].refundPrice, 0);
    EXPECT_EQ(after->data->list[0].availablePrice, 0);
    // A deposit order of no bill here is asked of the tables, which know none.
    EXPECT_NE(codeOf(DepositApi().refund({.orderId = 424242, .needPrint = 1})), 0);
}

// A bill refunded with its receipt asked for prints it once, with what went
// back; unasked, nothing.
TEST_F(DemoDepositBillsTest, a_bills_refund_prints_its_receipt_when_asked) {
    QStringList printed;
    // Stands in for the receipt's layout: title and lines become one text joined by |, so the
    // split below gives the title at index 0 and each line whole after it.
    store->ticketJobs = [](const QString& title, const QStringList& lines, qint64) {
        return QList<Json>{Json::object({{u"text"_s, QString(title + u'|' + lines.join(u'|'))}})};
    };
    // Collects the texts in place of printing; the size of printed is then the number of receipts
    // asked for.
    store->printJobs = [&printed](const QList<Json>& jobs) {
        for (const Json& j : jobs) printed << j[u"text"].toString();
    };
    auto open = takenOf(DepositApi().detailsGet(bills(1)));
    // Two held bills are needed, one refunded with a receipt and one without.
    ASSERT_TRUE(open && open->data && open->data->list.size() >= 2);
    // A copy from before the refund: its availablePrice is the sum about to go back, which the
    // store sets to 0 afterwards.
    const DepositDetailsItem first = open->data->list[0];
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = first.depositOrderId, .needPrint = 1})), 0);
    ASSERT_EQ(printed.size(), 1);
    const QStringList lines = printed[0].split(u'|');
    EXPECT_EQ(lines.value(0), u"退订金小票"_s);
    EXPECT_TRUE(lines.contains(u"订金单: "_s + first.orderNo)) << "the bill's own number: " << printed[0].toStdString();
    // contains on a string list compares whole lines, so the amount must have exactly two decimals
    // and the contact's line nothing after the name.
    EXPECT_TRUE(lines.contains(u"退订金: "_s + QString::number(first.availablePrice, 'f', 2))) << printed[0].toStdString();
    EXPECT_TRUE(lines.contains(u"联系人: "_s + first.contact)) << "the name alone: " << printed[0].toStdString();
    EXPECT_TRUE(lines.contains(u"联系电话: "_s + first.contactMobile)) << printed[0].toStdString();
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = open->data->list[1].depositOrderId, .needPrint = 0})), 0);
    // Still the one receipt from before: the second refund did not ask for any.
    EXPECT_EQ(printed.size(), 1);
    // A booking's paid deposit (booking 1, 100 by 王先生) refunded with its receipt.
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = 90001, .needPrint = 1})), 0);
    // The refund call takes a booking's order id as well. Its receipt names the booking under 预订单,
    // where a bill's has 订金单.
    ASSERT_EQ(printed.size(), 2);
    const QStringList booking = printed[1].split(u'|');
    EXPECT_EQ(booking.value(0), u"退订金小票"_s);
    for (const QString& line :
         {u"预订单: YD90001"_s, u"退订金: 100.00"_s, u"联系人: 王先生"_s, u"联系电话: 13800138000"_s})
        EXPECT_TRUE(booking.contains(line)) << line.toStdString() << " in " << printed[1].toStdString();
}

// The deposits the bookings took are deposit bills too: yesterday's two
// (booking 1's 100 still held, booking 5's 50 given back) are listed and
// counted in the summary, and listed by their booking's number.
TEST_F(DemoDepositBillsTest, the_bookings_deposits_are_listed_and_summed_with_the_bills) {
    const QList<QString> yesterday{u"2025-03-13"_s, u"2025-03-13"_s};
    auto listed = takenOf(DepositApi().detailsGet({.time = yesterday, .timeSpan = {now, now}, .depositType = 0}));
    ASSERT_TRUE(listed && listed->data);
    QMap<QString, std::pair<double, qint64>> booked;  // by number: paid, state
    for (const auto& b : listed->data->list)
        if (b.orderNo.startsWith(u"YD"_s)) booked.insert(b.orderNo, {b.payPrice, b.state});
    // value gives a pair of zeros for a number that is not there, so a booking left out of the
    // list fails here without stopping the test.
    EXPECT_EQ(booked.value(u"YD90001"_s), std::pair(100.0, qint64(1)));
    EXPECT_EQ(booked.value(u"YD90005"_s), std::pair(50.0, qint64(2)));
    EXPECT_EQ(booked.size(), 2) << "bookings without a deposit are no bills";

    auto all = takenOf(DepositApi().detailsGet({.time = yesterday, .timeSpan = {now, now}}));
    auto summary = takenOf(DepositApi().summaryGet({.time = yesterday, .timeSpan = {now, now}}));
    ASSERT_TRUE(all && all->data && summary && summary->data);
    double paid = 0;
    // payPrice stays what was paid even after a refund: booking 5 still adds its 50, which with
    // booking 1's 100 makes the 150.
    for (const auto& b : all->data->list) paid += b.payPrice;
    ASSERT_EQ(summary->data->list.size(), 1);
    EXPECT_EQ(summary->data->list[0].depositCount, all->data->list.size());
    EXPECT_DOUBLE_EQ(summary->data->totalData.payPrice, paid) << "the bookings' 150 among them";
}

// A deposit spent today was spent by an order of the store: the order its
// bill names took exactly that much off its bill when it was paid, and the
// rest went back then. So the deposit page's consumption of the day is what
// the day's orders took off, the figure the daily close calls deposit used.
TEST_F(DemoDepositBillsTest, a_deposit_spent_today_is_what_the_days_orders_took_off_their_bills) {
    const QList<QString> today{u"2025-03-14"_s, u"2025-03-14"_s};
    double takenOff = 0;
    // The pointers are borrowed from the store's orders, so the calls up to their last use here
    // must be ones that only read.
    QMap<QString, const Json*> orders;  // the day's paid ones, by number
    for (const Json* o : store->allOrders()) {
        // payTime is text that begins with the date, so comparing the start picks the orders paid
        // today, whenever they were opened.
        if (!(*o)[u"isPaid"].toBool() || !(*o)[u"payTime"].toString().startsWith(today[0])) continue;
        orders.insert((*o)[u"orderNo"].toString(), o);
        takenOff += (*o)[u"reserveDeskDepositDeductPrice"].toReal();
    }
    // Without this, a seed with no such order would let the sums below agree at 0.
    ASSERT_GT(takenOff, 0) << "the seed has a table's order paid partly by its deposit";

    // With timeType 3 the day is matched against when the deposit was spent, so each row must be
    // in state 3 and name a paid order of today.
    auto spent = takenOf(DepositApi().detailsGet({.time = today, .timeSpan = {now, now}, .timeType = 3}));
    ASSERT_TRUE(spent && spent->data);
    double consumed = 0;
    for (const auto& b : spent->data->list) {
        SCOPED_TRACE(b.orderNo.toStdString());
        const Json* order = orders.value(b.linkOrderNo);
        // Stops before the order is read through a null pointer, which is what value gives for an
        // unknown number.
        ASSERT_NE(order, nullptr) << "spent on " << b.linkOrderNo.toStdString() << ", no order of the day";
        EXPECT_DOUBLE_EQ(b.consumePrice, (*order)[u"reserveDeskDepositDeductPrice"].toReal());
        EXPECT_DOUBLE_EQ(b.settlementPrice, b.consumePrice);
        EXPECT_EQ(b.consumeTime, (*order)[u"payTime"].toString());
        // With 100 paid and 30 used, for example, 70 must have gone back and 0 be left.
        EXPECT_DOUBLE_EQ(b.refundPrice, b.payPrice - b.consumePrice) << "the rest went back";
        EXPECT_DOUBLE_EQ(b.availablePrice, 0);
        EXPECT_EQ(b.state, 3);
        consumed += b.consumePrice;
    }
    // The loop goes from bills to orders; this sum covers the other way, as an order's deduction
    // without a bill would leave consumed short.
    EXPECT_DOUBLE_EQ(consumed, takenOff);

    auto summary = takenOf(DepositApi().summaryGet({.time = today, .timeSpan = {now, now}}));
    ASSERT_TRUE(summary && summary->data);
    EXPECT_DOUBLE_EQ(summary->data->totalData.consumePrice, takenOff);
    const DepositSummaryItem& t = summary->data->totalData;
    // The totals must balance: what is still available is what was paid less what was used and
    // what went back.
    EXPECT_DOUBLE_EQ(t.availablePrice, t.payPrice - t.consumePrice - t.refundPrice);

    // The daily close is asked of the store directly, without the app's API classes, so its figure
    // is read from the raw body.
    fixture::RecordedRequest close;
    close.method = "POST";
    close.path = u"api/store/v1/assistant/data/dailySettlementDataSummary"_s;
    close.body = Json::write(Json::object({{"date", today[0]}, {"orderChannel", -1}}));
    const auto reply = store->respond(close);
    ASSERT_TRUE(reply.has_value());
    EXPECT_DOUBLE_EQ(reply->body[u"data"][u"reserveDeskDepositDeductPrice"].toReal(), takenOff);
}

TEST_F(DemoDepositBillsTest, a_tickets_uses_are_redeemed_and_a_cancellation_gives_them_back) {
    const VerifyApi api;
    auto ticket = takenOf(api.ticketVerifyDetailGet(u"YY20261219001"_s));
    ASSERT_TRUE(ticket && ticket->code == 0 && ticket->data);
    EXPECT_EQ(ticket->data->surplusVerifyNum, 5);
    // A refused redemption must leave no trace: the single record and the 3 uses left, checked
    // below, would both be off if it had counted.
    EXPECT_NE(codeOf(api.ticketConfirmVerify(ticket->data->id, 6)), 0) << "more than are left";
    EXPECT_EQ(codeOf(api.ticketConfirmVerify(ticket->data->id, 2)), 0);
    auto records = takenOf(api.ticketRecordListGet(1));
    ASSERT_TRUE(records && records->data);
    ASSERT_EQ(records->data->list.size(), 1);
    const qint64 recordId = records->data->list[0].id;
    auto record = takenOf(api.ticketRecordDetailGet(recordId));
    ASSERT_TRUE(record && record->data);
    EXPECT_TRUE(record->data->canCancel);
    // 5 less the 2 redeemed; the cancellation then brings it back to 5.
    EXPECT_EQ(takenOf(api.ticketVerifyDetailGet(u"YY20261219001"_s))->data->surplusVerifyNum, 3);
    EXPECT_EQ(codeOf(api.ticketCancelVerify(recordId)), 0);
    // A second cancellation that went through would give the 2 uses back again and make 7.
    EXPECT_NE(codeOf(api.ticketCancelVerify(recordId)), 0) << "cancelled once only";
    EXPECT_EQ(takenOf(api.ticketVerifyDetailGet(u"YY20261219001"_s))->data->surplusVerifyNum, 5);
    // The record is kept after its cancellation and can still be read, with its state changed from
    // 1 to -1.
    EXPECT_EQ(takenOf(api.ticketRecordDetailGet(recordId))->data->state, -1);
    EXPECT_NE(codeOf(api.ticketVerifyDetailGet(u"YY0000"_s)), 0);
}

// An account of another store (another brand's) sees none of this store's
// bills and tickets, and cannot refund, redeem or cancel them; this store's
// account still finds them as they were.
TEST_F(DemoDepositBillsTest, the_bills_and_tickets_are_the_signed_in_stores_own) {
    const VerifyApi api;
    auto ticket = takenOf(api.ticketVerifyDetailGet(u"YY20261219001"_s));
    ASSERT_TRUE(ticket && ticket->code == 0 && ticket->data);
    // A redeemed use and a held bill are set up first, so that the other store's account has a
    // real record, ticket and bill to be refused.
    EXPECT_EQ(codeOf(api.ticketConfirmVerify(ticket->data->id, 1)), 0);
    auto records = takenOf(api.ticketRecordListGet(1));
    ASSERT_TRUE(records && records->data && records->data->list.size() == 1);
    const qint64 recordId = records->data->list[0].id;
    auto open = takenOf(DepositApi().detailsGet(bills(1)));
    ASSERT_TRUE(open && open->data && !open->data->list.isEmpty());
    const qint64 billOrder = open->data->list[0].depositOrderId;

    // The store takes the account from this function, so replacing it changes who the next calls
    // come from. The old one is kept to be put back below.
    const auto own = store->signedIn;
    store->signedIn = [] {
        return Json::object({{u"userId"_s, 0}, {u"storeId"_s, 2002}, {u"storeName"_s, u"自营门店"_s}});
    };
    auto summary = takenOf(DepositApi().summaryGet({.time = {u"2025-03-08"_s, u"2025-03-14"_s}, .timeSpan = {now, now}}));
    ASSERT_TRUE(summary && summary->code == 0 && summary->data);
    // Lists and summaries answer the other store with code 0 and no rows; the calls that name a
    // bill, ticket or record are refused.
    EXPECT_EQ(summary->data->count, 0);
    EXPECT_EQ(summary->data->totalData.depositCount, 0);
    auto listed = takenOf(DepositApi().detailsGet(bills()));
    ASSERT_TRUE(listed && listed->code == 0 && listed->data);
    EXPECT_TRUE(listed->data->list.isEmpty());
    EXPECT_NE(codeOf(DepositApi().refund({.orderId = billOrder, .needPrint = 0})), 0);
    EXPECT_NE(codeOf(api.ticketVerifyDetailGet(u"YY20261219001"_s)), 0);
    EXPECT_NE(codeOf(api.ticketConfirmVerify(ticket->data->id, 1)), 0);
    auto theirs = takenOf(api.ticketRecordListGet(1));
    ASSERT_TRUE(theirs && theirs->code == 0 && theirs->data);
    EXPECT_TRUE(theirs->data->list.isEmpty());
    EXPECT_NE(codeOf(api.ticketRecordDetailGet(recordId)), 0);
    EXPECT_NE(codeOf(api.ticketCancelVerify(recordId)), 0);

    store->signedIn = own;
    // 5 less the one use redeemed at the start; had the other account's attempt counted, 3 would
    // be left.
    EXPECT_EQ(takenOf(api.ticketVerifyDetailGet(u"YY20261219001"_s))->data->surplusVerifyNum, 4)
        << "one use, redeemed here";
    EXPECT_EQ(takenOf(api.ticketRecordDetailGet(recordId))->data->state, 1) << "not cancelled";
    // A held bill can be refunded once, so success here shows that the other account's attempt did
    // not touch it.
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = billOrder, .needPrint = 0})), 0) << "still collected";
}
