// HandoverApi against the fixture back-end: each method's request on the wire
// and the reading of the demo store's answer.
#include "account_api_test_support.h"
#include "pages/account/api/handover_api.h"

#include <functional>

using namespace kelo;

namespace account_api_test {

// Calls HandoverApi against the fixture's back-end and compares what was sent with a table of
// expected method, path, query and body. Other tests read figures from the demo answers, or set
// rules on two endpoints to see how a refusal and an unreadable answer come out. They work through
// the fixture's state: backend holds the answers and records the requests, last() gives the newest
// request, and nav.toasts holds the messages shown. Answers have to be loaded or added before the
// call that needs them.
class HandoverApiTest : public BackendTest {};

// Uses a fixed moment so that the encoded query is the same on each run. The date pair keeps the
// time of 10:00, while handoverRangeText turns the same two days into a range from 00:00:00 on the
// first to 23:59:59 on the last. The page and page size stay at their defaults, 1 and 10.
PadCashStoreHandoverRecordsListNewReq recordsQuery() {
    const QDateTime at(QDate(2024, 5, 20), QTime(10, 0));
    PadCashStoreHandoverRecordsListNewReq q;
    q.date = {at.addDays(-1), at};
    q.handoverTime = handoverRangeText(at.date().addDays(-1), at.date());
    q.userId = 3001;
    return q;
}

TEST_F(HandoverApiTest, every_method_sends_its_request_and_reads_the_demo_answer) {
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    // The methods answer with different types, so each row's call passes its future through
    // outcome, which brings them all to Future<QString>. A std::function is needed because some
    // rows capture a prepared request, and such lambdas do not convert to a plain function
    // pointer.
    struct Case {
        const char* method;
        const char* endpoint;
        const char* query;
        const char* body;
        std::function<Future<QString>(const HandoverApi&)> call;
    };
    // isPrint and pettyCashRemark are left alone, so the expected body also pins their defaults,
    // true and an empty text.
    PadCashStoreHandoverNewReq handover;
    handover.handoverRecordsId = 5001;
    handover.pettyCash = 100;
    handover.submitAmount = 350.5;
    handover.submitAmountRemark = QStringLiteral("少10元");
    PadCashStoreHandoverUnfinishedRecordsListReq unfinished;
    unfinished.date = recordsQuery().date;
    // A copy that differs only in startTime. The two rows that use the pair show that the key is
    // absent from the query until it is set.
    PadCashStoreHandoverUnfinishedRecordsListReq unfinishedFrom = unfinished;
    unfinishedFrom.startTime = recordsQuery().handoverTime;
    // Queries are compared in their percent-encoded form. A list repeats its key, as the two date
    // entries do, while a time range is one text value with its own brackets and quotes, encoded
    // as %5B and %22. Key order matters, since the whole string is compared.
    const Case cases[] = {
        {"GET", "padCashStoreHandoverOpenCheck", "", "",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverOpenCheck()); }},
        {"POST", "padCashStoreHandoverOpen", "", R"({"pettyCash":100.5})",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverOpen(100.5)); }},
        {"GET", "padCashStoreHandoverPreview", "", "",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverPreview()); }},
        {"GET", "padCashStoreHandoverPreviewDetail", "handoverRecordsId=5001", "",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverPreviewDetailGet(5001)); }},
        {"POST", "padCashStoreHandoverNew", "",
         R"({"handoverRecordsId":5001,"isPrint":true,"pettyCash":100.0,"pettyCashRemark":"","submitAmount":350.5,"submitAmountRemark":"少10元"})",
         [handover](const HandoverApi& a) { return outcome(a.padCashStoreHandoverNew(handover)); }},
        {"GET", "padCashStoreHandoverRecordsListNew",
         "date=2024-05-19T10%3A00%3A00.000&date=2024-05-20T10%3A00%3A00.000"
         "&handoverTime=%5B%222024-05-19%2000%3A00%3A00%22%2C%20%222024-05-20%2023%3A59%3A59%22%5D"
         "&page=1&pageSize=10&userId=3001",
         "", [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverRecordsListNewGet(recordsQuery())); }},
        {"GET", "padCashStoreHandoverRecordsDetailNew", "recordId=4001", "",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverRecordsDetailNewGet(4001)); }},
        {"POST", "padCashStoreHandoverRecordsPrintNew", "", R"({"recordId":4001,"cashierEquipmentId":"eq-7"})",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverRecordsPrintNew(4001, QStringLiteral("eq-7"))); }},
        {"GET", "padCashStoreHandoverUnfinishedRecordsList",
         "date=2024-05-19T10%3A00%3A00.000&date=2024-05-20T10%3A00%3A00.000&page=1&pageSize=10&userId=0", "",
         [unfinished](const HandoverApi& a) { return outcome(a.padCashStoreHandoverUnfinishedRecordsListGet(unfinished)); }},
        {"GET", "padCashStoreHandoverUnfinishedRecordsList",
         "date=2024-05-19T10%3A00%3A00.000&date=2024-05-20T10%3A00%3A00.000"
         "&startTime=%5B%222024-05-19%2000%3A00%3A00%22%2C%20%222024-05-20%2023%3A59%3A59%22%5D"
         "&page=1&pageSize=10&userId=0",
         "", [unfinishedFrom](const HandoverApi& a) { return outcome(a.padCashStoreHandoverUnfinishedRecordsListGet(unfinishedFrom)); }},
        {"GET", "padCashStoreHandoverStaffList", "", "",
         [](const HandoverApi& a) { return outcome(a.padCashStoreHandoverStaffListGet()); }},
        {"POST", "padCashStoreLoginOut", "", "", [](const HandoverApi& a) { return outcome(a.padCashStoreLoginOut()); }},
    };
    for (const Case& c : cases) {
        // Counting before and after proves that the call sent exactly one request, and so that
        // last() below belongs to this row and not to an earlier one.
        const qsizetype before = backend.requests().size();
        EXPECT_EQ(await(c.call(HandoverApi())), QString()) << c.endpoint;
        ASSERT_EQ(backend.requests().size(), before + 1) << c.endpoint;
        EXPECT_EQ(last().method, c.method) << c.endpoint;
        EXPECT_EQ(last().path, QStringLiteral("/api/store/v1/assistant/handover/") + QLatin1StringView(c.endpoint));
        EXPECT_EQ(last().query, QString::fromUtf8(c.query)) << c.endpoint;
        // For the GET rows, and for padCashStoreLoginOut, this checks that no body is sent at all.
        EXPECT_EQ(last().body, QByteArray(c.body)) << c.endpoint;
    }
    EXPECT_TRUE(nav.toasts.isEmpty());
}

TEST_F(HandoverApiTest, demo_handover_hands_back_its_receipt_and_figures_add_up) {
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    HandoverApi api;
    auto detail = answered(api.padCashStoreHandoverPreviewDetailGet(5001));
    ASSERT_TRUE(detail && detail->data);
    // The opening cash plus the cash taken must equal 350.5, the amount that record 4001 shows as
    // submitted at the end of this test.
    EXPECT_EQ(detail->data->pettyCash + detail->data->cashPrice, 350.5);
    // A default request is enough here, because the test looks at the demo answer and not at what
    // was sent.
    auto done = answered(api.padCashStoreHandoverNew(PadCashStoreHandoverNewReq{}));
    ASSERT_TRUE(done && done->data);
    ASSERT_EQ(done->data->printData.size(), 1);
    EXPECT_EQ(done->data->printData[0].printType, PrintInfoFromMqtt::kHandoverPrintType);
    auto records = answered(api.padCashStoreHandoverRecordsDetailNewGet(4001));
    ASSERT_TRUE(records && records->data);
    EXPECT_EQ(records->data->list.at(0).submitAmount, 350.5);
}

TEST_F(HandoverApiTest, failed_and_unreadable_answers) {
    // A refusal with a readable envelope: the answer still arrives, with its code and without
    // data.
    backend.addRule({.path = "api/store/v1/assistant/handover/padCashStoreHandoverNew",
                     .body = Json::object({{"code", 5001}, {"msg", "交班失败"}})});
    // Here data is present but empty, so the envelope is fine and the missing list is what fails.
    backend.addRule({.path = "api/store/v1/assistant/handover/padCashStoreHandoverStaffList",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object()}})});
    HandoverApi api;
    auto failed = answered(api.padCashStoreHandoverNew(PadCashStoreHandoverNewReq{}));
    // A true result means only that the answer was read. Success has to be judged by the code.
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, 5001);
    EXPECT_FALSE(failed->data);
    // The toast is the code in brackets followed by the back-end's message. It is compared before
    // the staff call, so the list holds just what the refusal raised.
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[5001] 交班失败")});
    // A staff answer without its list is rejected, not read as no staff.
    EXPECT_FALSE(answered(api.padCashStoreHandoverStaffListGet()));
}

}  // namespace account_api_test
