// The shift screens' notifiers against the fixture back-end.
#include "account_api_test_support.h"
#include "pages/account/api/handover_state.h"

using namespace kelo;
using namespace std::chrono_literals;

namespace account_api_test {

// The path shared by the handover endpoints. endpoint() adds the last segment, so rules and
// request counts name the same address.
constexpr const char* kPrefix = "api/store/v1/assistant/handover/";

QString endpoint(const char* name) { return QString::fromLatin1(kPrefix) + QLatin1StringView(name); }

// Each test starts from the demo fixtures and lays its own rules over them where it needs a delay,
// a refusal or special print jobs.
class HandoverStateTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A failed load is fatal here, so gtest skips the test body instead of running it without
        // fixture answers.
        ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    }
    // A print job in which only the body varies, so the body alone identifies the job when the
    // printing order is checked.
    Json job(const char* body) {
        return Json::object({{"type", 0}, {"body", body}, {"num", 1}, {"clientId", ""}, {"ip", ""}, {"paperType", 80},
                             {"direction", 0}, {"printType", 5}});
    }
};

TEST_F(HandoverStateTest, default_queries_come_from_the_clock) {
    const QDateTime now(QDate(2024, 5, 20), QTime(10, 30));
    const auto records = defaultRecordsQuery(now);
    EXPECT_EQ(records.date, (QList<QDateTime>{now, now}));
    // The text covers the whole day: the 10:30 of the clock is dropped and the bounds become the
    // first and the last second of 20 May.
    EXPECT_EQ(records.handoverTime, R"(["2024-05-20 00:00:00", "2024-05-20 23:59:59"])");
    EXPECT_EQ(records.page, 1);
    EXPECT_EQ(records.pageSize, 10);
    const auto unfinished = defaultUnfinishedQuery(now);
    // Both ends count, so 29 days back gives a range of 30 days: 20 May minus 29 days is 21 April.
    EXPECT_EQ(unfinished.date.at(0), now.addDays(-29));
    EXPECT_EQ(unfinished.startTime, R"(["2024-04-21 00:00:00", "2024-05-20 23:59:59"])");
}

TEST_F(HandoverStateTest, preview_detail_fills_the_handover_request) {
    HandoverReqNew request;
    // The detail notifier writes into the request it is given. The request is declared first and
    // so outlives it.
    HandoverPreviewDetail detail(&request);
    detail.fetch(5001);
    ASSERT_TRUE(test::waitFor([&] { return request.state().handoverRecordsId == 5001; }));
    EXPECT_EQ(request.state().pettyCash, 100.0);
    // The submitted amount starts as petty cash plus cash takings: 100.0 + 250.5 = 350.5.
    EXPECT_EQ(request.state().submitAmount, 350.5);
    EXPECT_EQ(detail.state().cashPrice, 250.5);
}

TEST_F(HandoverStateTest, a_handover_signs_out_then_prints_its_jobs_in_order_and_shuts_down_later) {
    // The 50 ms delay keeps the first handover unanswered while the second call is made; an
    // immediate answer could let that one through.
    backend.addRule({.path = endpoint("padCashStoreHandoverNew"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"printData", Json::array({job("a"), job("b"), job("c")})}})}}),
                     .delay = 50ms});
    QStringList events;
    HandoverReqNew req({.clearSignIn = [&] { events << "clear"; },
                        .mqttDisconnect = [&] { events << "mqtt"; },
                        .printerLogout = [&] { events << "printer"; },
                        .printHandoverJob = [&](const PrintInfoFromMqtt& j) { events << j.body; }});
    // Long enough for the wait below to see exactly four events before the two shutdown events
    // follow.
    req.setShutdownDelay(100ms);
    EXPECT_TRUE(req.handover());
    EXPECT_FALSE(req.handover());  // a second tap while the first is answered
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (QStringList{"clear", "a", "b", "c"}));
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 6; }));
    EXPECT_EQ(events.mid(4), (QStringList{"mqtt", "printer"}));
    EXPECT_EQ(backend.requestsTo(endpoint("padCashStoreHandoverNew")).size(), 1);
}

TEST_F(HandoverStateTest, a_new_sign_in_cancels_the_pending_shutdown_and_a_refused_handover_does_nothing) {
    int shutdowns = 0;
    int cleared = 0;
    // The counters are declared before the notifier because its callbacks hold references to them.
    HandoverReqNew req({.clearSignIn = [&] { ++cleared; }, .mqttDisconnect = [&] { ++shutdowns; }});
    req.setShutdownDelay(150ms);
    ASSERT_TRUE(req.handover());
    ASSERT_TRUE(test::waitFor([&] { return cleared == 1; }));
    // Called on the class, not on the object: the pending shutdown is shared, so a sign-in needs
    // no access to the notifier that started it.
    HandoverReqNew::cancelPendingShutdown();
    // Twice the shutdown delay, so a timer that was still running would have fired by now.
    test::spin(300ms);
    EXPECT_EQ(shutdowns, 0);

    backend.addRule({.path = endpoint("padCashStoreHandoverNew"), .body = Json::object({{"code", 5001}, {"msg", "交班失败"}})});
    ASSERT_TRUE(req.handover());
    // A refusal triggers none of the callbacks, so the end of the request can only be seen from
    // busy().
    ASSERT_TRUE(test::waitFor([&] { return !req.busy(); }));
    test::spin(300ms);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(shutdowns, 0);
}

TEST_F(HandoverStateTest, a_query_changed_during_a_fetch_is_fetched_after_it_so_the_newest_wins) {
    ProviderScope scope;
    // This slow, empty answer serves one request only. The next one gets the fixture's single row,
    // so a list of size 1 proves that the second answer is the one shown.
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsListNew"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", 0}, {"list", Json::array()}})}}),
                     .delay = 80ms, .times = 1});
    auto* query = scope.read(handoverRecordNewReqRpProvider);
    auto* list = scope.read(handoverRecordRespRpProvider);
    list->fetch();
    // Both changes fall within the 80 ms of the first request. They lead to one further fetch with
    // the last value, hence two requests in all and not three.
    query->set(QStringLiteral("userId"), 3001);
    query->set(QStringLiteral("userId"), 3002);
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 1 && !list->busy(); }));
    const auto sent = backend.requestsTo(endpoint("padCashStoreHandoverRecordsListNew"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.last().query.endsWith(u"userId=3002")) << sent.last().query.toStdString();
    EXPECT_EQ(list->state().at(0).id, 4001);

    // Any other key still republishes; noFetch asks nothing.
    int changes = 0;
    QObject::connect(query, &Notifier::changed, &receiver, [&] { ++changes; });
    query->set(QStringLiteral("page"), 9, true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(query->state().page, 1);
    test::spin(100ms);
    EXPECT_EQ(backend.requestsTo(endpoint("padCashStoreHandoverRecordsListNew")).size(), 2);
}

TEST_F(HandoverStateTest, an_empty_start_time_removes_the_unfinished_filter) {
    ProviderScope scope;
    auto* query = scope.read(handoverUnfinishedRecordsReqRpProvider);
    auto* list = scope.read(handoverUnfinishedRecordsRespRpProvider);
    // No fetch() is called here: changing the query is enough to make the list ask again.
    query->set(QStringLiteral("startTime"), QString());
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 1 && !list->busy(); }));
    const auto sent = backend.requestsTo(endpoint("padCashStoreHandoverUnfinishedRecordsList"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent.last().query.contains(u"startTime"));
    query->reset();
    // Waits for the request count because the list already holds one row from the first answer and
    // would satisfy a size check at once.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(endpoint("padCashStoreHandoverUnfinishedRecordsList")).size() == 2; }));
    EXPECT_TRUE(backend.requestsTo(endpoint("padCashStoreHandoverUnfinishedRecordsList")).last().query.contains(u"startTime="));
}

}  // namespace account_api_test
