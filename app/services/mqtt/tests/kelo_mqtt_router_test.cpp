// The push router: every topic's payload to its handler, bad payloads reported.
#include "router_recorder.h"
#include "utils/crash/sentry.h"
#include "utils/freed_memory.h"

#include <QLoggingCategory>

#include <set>

namespace kelo {
namespace {

using test::calling;
using test::kTopics;
using test::Recorder;
using test::samplePayload;

TEST(MqttRouter, every_topic_reaches_its_handler) {
    // One recorder serves all the cases, yet each comparison below is with the reactions to one
    // payload alone.
    Recorder r;
    struct Case {
        // Counted from 1, so topic 17 is kTopics.at(16).
        int topic;
        QByteArray payload;
        QStringList expected;
    };
    // The voice queue entry expected from the sample order. It is compared as text, so the price
    // has to come out as 12.5 and not as 12.50.
    const QString dingOrder = QStringLiteral("queue type=0 status=0 delivery=0 price=12.5");
    // The lists are exact and in order. One push can cause several reactions: the goods push
    // refreshes menus 0 and 2, and an announcement is queued before startNotice. An empty list
    // means that the payload is accepted without any recorded reaction.
    const std::vector<Case> cases{
        {1, samplePayload(1),
         {QStringLiteral("newOrder 5"), dingOrder, QStringLiteral("startNotice")}},
        {2, samplePayload(2), {QStringLiteral(R"(print {"type":0,"body":"x"})")}},
        {3, samplePayload(3), {QStringLiteral("refund")}},
        {4, samplePayload(4), {QStringLiteral("stock 2 items=1")}},
        {5, samplePayload(5), {QStringLiteral("goods 0 ids=2"), QStringLiteral("goods 2 ids=2")}},
        {6, samplePayload(6), {QStringLiteral("cashierDiscount")}},
        {7, samplePayload(7), {QStringLiteral("desk 17 3")}},
        {8, samplePayload(8),
         {QStringLiteral("callingCount"), QStringLiteral("callingList"), QStringLiteral("queue type=-3 status=0 delivery=0 price=A09"),
          QStringLiteral("startNotice")}},
        {9, samplePayload(9), {QStringLiteral("printLogUpload")}},
        {10, samplePayload(10), {}},
        {11, samplePayload(11), {}},
        {12, samplePayload(12), {QStringLiteral("generalSetting")}},
        {13, samplePayload(13), {QStringLiteral("perm")}},
        {14, samplePayload(14), {QStringLiteral("perm")}},
        {15, samplePayload(15), {}},
        {16, samplePayload(16), {QStringLiteral("queue type=1 status=0 delivery=1 price="), QStringLiteral("startNotice")}},
        {18, samplePayload(18), {QStringLiteral("queue type=-5 status=10 delivery=0 price="), QStringLiteral("startNotice")}},
        {19, samplePayload(19),
         {QStringLiteral("scale 10.0.0.5 g1"), QStringLiteral("scale 10.0.0.5 g2"), QStringLiteral("scale 10.0.0.5 g3 close")}},
        {20, samplePayload(20), {QStringLiteral("scale 10.0.0.5 h1 close")}},
        {21, samplePayload(21),
         {QStringLiteral("scale 10.0.0.5 !0Z01A21740000B"),
          QStringLiteral("scale 10.0.0.5 !0Z14A405338580000B"), QStringLiteral("scale 10.0.0.5 L1 close")}},
        {17, samplePayload(17), {QStringLiteral("queue type=0 status=40 delivery=0 price="), QStringLiteral("startNotice")}},
    };
    // Each case names its topic, so their order is free; the count guards against a topic being
    // left out.
    ASSERT_EQ(cases.size(), 21u);
    for (const Case& c : cases) EXPECT_EQ(r.route(c.topic, c.payload), c.expected) << "topic " << c.topic;
    EXPECT_TRUE(r.reports.isEmpty()) << r.reports.join(QLatin1Char(',')).toStdString();
    r.calls.clear();
    // The calls are cleared first because the last case leaves its own behind. A topic outside the
    // subscribed list is dropped without a reaction.
    r.router.route(QStringLiteral("kelo-order-99-99"), "{}");  // not subscribed
    EXPECT_TRUE(r.calls.isEmpty());
}

TEST(MqttRouter, rules_that_choose_the_reaction) {
    Recorder r;
    struct Case {
        // Several cases share a topic, so the name and not the number tells which one failed.
        const char* name;
        int topic;
        QByteArray payload;
        QStringList expected;
    };
    // For an order this call comes even when nothing was queued: the dine-in case on channel 2
    // expects newOrder and startNotice alone.
    const QString start = QStringLiteral("startNotice");
    // The cases come in near pairs that differ in the one value that decides. A desk event is
    // dropped when its cid is dev-1, but passed on when cid is empty. Type 5 is dropped with
    // autoClearDesk 1 and passed on with 0. Stock with channel 0 refreshes menu 0 alone, while
    // without a channel it refreshes 0 and 2. With -100 among the goods ids and allUpdate false,
    // the push becomes an open-item rename, and the ids 3 and 4 beside it cause no goods refresh.
    const std::vector<Case> cases{
        {"dine-in on channel 2 counts but is not announced", 1, R"({"orderId":1,"orderType":2,"isBook":false,"channel":2})",
         {QStringLiteral("newOrder 1"), start}},
        {"platform delivery is announced on any channel", 1, R"({"orderId":2,"orderType":5,"isBook":false,"channel":7})",
         {QStringLiteral("newOrder 2"), QStringLiteral("queue type=5 status=0 delivery=0 price="), start}},
        {"a booked order waits in the booked list", 1, R"({"orderId":3,"orderType":1,"isBook":true,"channel":1})",
         {QStringLiteral("newOrder 3"), QStringLiteral("book type=1 status=0 delivery=0 price="), start}},
        {"an unknown order type is never announced", 1, R"({"orderId":4,"orderType":4,"isBook":false,"channel":1})",
         {QStringLiteral("newOrder 4"), start}},
        {"a desk event made here is ignored", 7, R"({"cid":"dev-1","type":3,"desk":1})", {}},
        {"an empty cid is passed on", 7, R"({"cid":"","type":3,"desk":1})", {QStringLiteral("desk 1 3")}},
        {"a desk cleared after payment is ignored", 7, R"({"type":5,"autoClearDesk":1,"desk":2})", {}},
        {"type 5 without the auto clear is passed on", 7, R"({"type":5,"autoClearDesk":0,"desk":2})", {QStringLiteral("desk 2 5")}},
        {"open-item rename only", 5, R"({"allUpdate":false,"goodsIds":[3,-100,4]})",
         {QStringLiteral("openItemConfig"), QStringLiteral("rename 时价菜")}},
        {"stock without channel refreshes both menus", 4, R"({"goodsStock":null})",
         {QStringLiteral("stock 0 items=0"), QStringLiteral("stock 2 items=0")}},
        {"stock of channel 0", 4, R"({"channel":0})", {QStringLiteral("stock 0 items=0")}},
        {"calling type 1 refreshes without a voice", 8, calling(1), {QStringLiteral("callingCount"), QStringLiteral("callingList")}},
        {"calling of another day refreshes the count only", 8, calling(1, "2001-01-01 10:00:00"), {QStringLiteral("callingCount")}},
        {"calling of the last second before midnight is another day's", 8, calling(1, "2026-02-28 23:59:59"),
         {QStringLiteral("callingCount")}},
        {"calling type 0 announces without refreshing", 8, calling(0),
         {QStringLiteral("queue type=-3 status=0 delivery=0 price=A09"), start}},
        {"delivery of a platform order", 16, R"({"deliveryType":3,"orderType":5})",
         {QStringLiteral("queue type=5 status=0 delivery=3 price="), start}},
        {"delivery of a pickup order does nothing", 16, R"({"deliveryType":1,"orderType":0})", {}},
        {"reservation cancelled", 18, R"({"status":-1})", {QStringLiteral("queue type=-5 status=-1 delivery=0 price="), start}},
        {"reservation of status 20 does nothing", 18, R"({"status":20})", {}},
        {"status other than 40 does nothing", 17, R"({"status":30})", {}},
        {"a scale push with an empty list sends nothing", 19, R"({"ipAddress":"10.0.0.5","goods":[]})", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(r.route(c.topic, c.payload), c.expected) << c.name;
    // Ignoring a push is a normal outcome, so even the cases with an empty list must leave no
    // report.
    EXPECT_TRUE(r.reports.isEmpty());

    // Settings switch the voices and the repeat count of a call.
    r.router.voice.orderCallingCount = 3;
    // The setting is read for each push: with a count of 3, one call puts the same announcement
    // into the queue three times.
    EXPECT_EQ(r.route(8, calling(0)).count(QStringLiteral("queue type=-3 status=0 delivery=0 price=A09")), 3);
    r.router.voice.orderCallingCount = 0;
    // A count of 0 queues nothing, but startNotice is still called.
    EXPECT_EQ(r.route(8, calling(0)), QStringList{start});
    r.router.voice.deskOrderSuccessVoiceTips = false;
    // With this voice switched off startNotice is left out as well, unlike a call with a repeat
    // count of 0.
    EXPECT_TRUE(r.route(18, R"({"status":10})").isEmpty());
}

TEST(MqttRouter, bad_payloads_are_reported_and_the_router_goes_on) {
    Recorder r;
    struct Case {
        int topic;
        QByteArray payload;
    };
    // The case for topic 17 has to stay last, because the checks after the loop read the hint that
    // it leaves behind.
    const std::vector<Case> cases{
        {1, "not json"},
        {1, R"({"orderType":0,"channel":1})"},  // isBook missing: no counter, no notice
        {4, R"({"goodsStock":[{"goodsId":1}]})"},
        {5, R"({"goodsIds":[1]})"},  // allUpdate must be a boolean
        {7, R"({"cid":"x","desk":1})"},
        {7, "[1,2]"},
        {8, calling(1, "yesterday-ish")},
        {8, R"({"type":0})"},
        {10, "{not json"},
        {11, ""},
        {16, R"({"deliveryType":"one"})"},
        {18, "null"},
        {19, R"({"goods":["a"]})"},
        {20, R"({"ipAddress":"10.0.0.5","hotkeys":[1]})"},
        {21, R"({"ipAddress":"10.0.0.5"})"},
        {17, R"({"status":true})"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the comparison below means exactly one report for this
        // payload.
        r.reports.clear();
        const QStringList calls = r.route(c.topic, c.payload);
        ASSERT_EQ(r.reports, QStringList{QStringLiteral("MQTT消息处理异常")}) << "topic " << c.topic << " " << c.payload.toStdString();
        // Some reactions may come before the failure, but the notice must not start for a push
        // that could not be read.
        EXPECT_FALSE(calls.contains(QStringLiteral("startNotice"))) << "topic " << c.topic;
        // The second case has neither isBook nor orderId. A router that counted the order before
        // reading all its fields would record it here with id 0.
        EXPECT_FALSE(calls.contains(QStringLiteral("newOrder 0"))) << "topic " << c.topic;
    }
    EXPECT_EQ(r.lastHint.find(u"topic")->toString(), kTopics.at(16));
    // A short payload stands in the hint unchanged, so the report shows what was received.
    EXPECT_EQ(r.lastHint.find(u"message")->toString(), QStringLiteral(R"({"status":true})"));
    EXPECT_EQ(r.lastHint.find(u"messageCount")->toInt(), 1);
    EXPECT_EQ(r.lastHint.find(u"storeId")->toInt(), 34);

    // Not UTF-8: dropped before the topic is looked at, without a report.
    r.reports.clear();
    // The byte 0xff does not occur in valid UTF-8. The length is given, so the array holds exactly
    // these four bytes.
    EXPECT_TRUE(r.route(1, QByteArray("\xff\xfe{}", 4)).isEmpty());
    EXPECT_TRUE(r.reports.isEmpty());

    // A failing awaited step is reported too; the scale stops at the failure.
    r.router.targets().barcodeScaleUpload = [&r](const QString&, const QString& command, bool) {
        // Recorded before the failure is returned, so the list shows which commands were tried.
        r.calls << command;
        return Future<Result<void>>::ready(Error::io(QStringLiteral("scale unreachable")));
    };
    // The command a was tried and failed, so b is not sent. This differs from a scale that answers
    // with a refusal, after which the remaining commands still go out.
    EXPECT_EQ(r.route(19, R"({"ipAddress":"10.0.0.5","goods":["a","b"]})"), QStringList{QStringLiteral("a")});
    EXPECT_EQ(r.reports, QStringList{QStringLiteral("MQTT消息处理异常")});
}

// The log lines of the push client while a test runs.
class PushLogLines {
public:
    PushLogLines() {
        QLoggingCategory::setFilterRules(QStringLiteral("kelo.mqtt.debug=true"));
        // The list is static and outlives the object, so lines from an earlier use have to go
        // first.
        lines_().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture this and writes to
        // the static list instead.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // Lines of other categories are swallowed while the handler is installed.
            if (QLatin1String(context.category) == QLatin1String("kelo.mqtt")) lines_() << text;
        });
    }
    ~PushLogLines() {
        // The handler is process-wide; left in place it would go on collecting the output of later
        // tests.
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    // A reference to the live list, which grows with each further line logged; copy it before
    // adding to it or keeping it.
    const QStringList& lines() const { return lines_(); }

private:
    // A static function, so that the handler can reach the list without an object.
    static QStringList& lines_() {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler previous_ = nullptr;
};

TEST(MqttRouter, outside_payloads_reach_the_log_and_the_crash_reporter_cut_and_without_customers_details) {
    // A piece of JSON without braces, to be set between other keys. It comes before the long
    // filler in both payloads, so cutting the text short would not be enough to remove it.
    const QByteArray customer = R"("phone":"13812345678","address":"杭州市西湖区文三路 1 号","token":"tok-1")";
    PushLogLines log;
    Recorder r;
    // A print job of a megabyte: handed on whole, logged in short.
    const QByteArray job = R"({"type":0,)" + customer + R"(,"body":")" + QByteArray(1024 * 1024, 'x') + R"("})";
    // The printer needs the job as it came, so the text handed on is neither cut nor masked; this
    // holds for the log and the report only.
    EXPECT_EQ(r.route(2, job), QStringList{QStringLiteral("print ") + QString::fromUtf8(job)});
    // A payload the order topic cannot read: reported in short.
    r.route(1, R"({"orderType":"one",)" + customer + R"(,"remark":")" + QByteArray(4000, 'y') + R"("})");
    ASSERT_EQ(r.reports.size(), 1);
    const QString reported = r.lastHint.find(u"message")->toString();
    // QString::size() counts UTF-16 units and not bytes, so Chinese text does not use up the limit
    // faster than Latin text.
    EXPECT_LE(reported.size(), 512 + 16);
    // The masked form keeps the first three and the last four digits. Finding it shows that the
    // number was masked and not merely cut off with the rest.
    EXPECT_TRUE(reported.contains(u"138****5678")) << reported.left(120).toStdString();

    // Without any log line the loop below would test the report alone and still pass.
    ASSERT_FALSE(log.lines().isEmpty());
    // Built apart: a list returned by operator<< on a temporary would be
    // gone before the loop reads it.
    QStringList texts = log.lines();
    texts << reported;
    for (const QString& text : texts) {
        // Applies to the whole line, including the words that the client puts around the payload.
        EXPECT_LE(text.size(), 600) << text.left(80).toStdString();
        EXPECT_FALSE(text.contains(u"13812345678")) << text.left(200).toStdString();
        EXPECT_FALSE(text.contains(u"文三路")) << text.left(200).toStdString();
        EXPECT_FALSE(text.contains(u"tok-1")) << text.left(200).toStdString();
    }
}

// The resident memory of this process, in bytes.
qint64 residentBytes() {
    const qint64 kb = processStatusKb("VmRSS:");
    // The status value is in kB, so 2048 becomes 2097152. A value that could not be read stays
    // negative, and the test stops at its check for a number above 0.
    return kb < 0 ? -1 : kb * 1024;
}

TEST(MqttRouter, a_thousand_unreadable_pushes_of_a_megabyte_leave_memory_where_it_was) {
    // Reported as the push client reports: to the crash reporter, which keeps
    // its last breadcrumbs and (not started here) the events waiting for its start.
    Recorder r;
    // Works on a copy of the targets, so that only the error report is replaced and the other
    // handlers remain the recorder's.
    MqttRouteTargets targets = r.targets();
    targets.reportError = [](const QString& message, const QString& error, const Json& hint) {
        sentryCaptureError(message, error, hint);
    };
    KeloMqttRouter router(targets);
    // Without its topics the router would drop the pushes as not subscribed, and no failure would
    // be counted.
    router.setTopics(kTopics);
    QByteArray push = R"({"orderType":"one","remark":")" + QByteArray(1 << 20, 'y');  // cut short: no JSON
    auto routeMany = [&](int count) {
        for (int i = 0; i < count; ++i) {
            push[push.size() - 1] = char('a' + i % 26);  // each one a buffer of its own
            // Built from pointer and length to force a deep copy; a plain copy of push would share
            // its buffer.
            router.route(kTopics.at(0), QByteArray(push.constData(), push.size()));
        }
    };
    // Run before the first reading, so that memory taken once at the start is not mistaken for
    // growth.
    routeMany(20);  // the reporter's and the allocator's own start-up
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    routeMany(1000);
    const qint64 after = residentBytes();
    // 20 from the warm-up and 1000 measured: each push must have gone through the failure path, or
    // the memory figure would say little.
    EXPECT_EQ(router.failures(), 1020);
    // The limit is 50 MiB, while keeping the 1000 payloads would take about 1000 MiB. Some growth
    // is allowed because resident memory also moves with the allocator.
    EXPECT_LT(after - before, qint64(50) << 20) << "grew from " << before << " to " << after << " bytes";
    sentryShutdown();
}

TEST(MqttRouter, text_that_is_not_json_or_an_empty_object_on_every_topic_is_handled_without_a_crash) {
    // The topics that read JSON report a payload that is not; of those, the
    // ones with required keys also report an empty object. The others pass
    // the text on (print job, device test push) or do not read it.
    const std::set<int> readsJson{1, 4, 5, 7, 8, 10, 11, 16, 17, 18, 19, 20, 21};
    // A subset of the list above. The topics 4, 10, 11, 16, 17 and 18 read JSON but accept an
    // object without keys.
    const std::set<int> requiresKeys{1, 5, 7, 8, 19, 20, 21};
    for (int n = 1; n <= 21; ++n) {
        // The last payload is 100000 open brackets: a parser that recursed without a depth limit
        // could run out of stack on it.
        for (const QByteArray& payload : {QByteArray("{{{ not json"), QByteArray("{}"), QByteArray(),
                                          QByteArray(100000, '[')}) {
            // A new recorder for each payload, so reports and failures both start from 0.
            Recorder r;
            r.route(n, payload);
            const bool json = Json::parse(payload).ok();
            // On {} topic 1 expects a report and topic 4 none. On text that is not JSON both
            // expect one, and topic 2 expects none because it passes its text on.
            const bool expectReport = readsJson.count(n) && (!json || requiresKeys.count(n));
            EXPECT_EQ(r.reports.size(), expectReport ? 1 : 0) << "topic " << n << " " << payload.left(20).toStdString();
            // The counter has to keep step with the reports.
            EXPECT_EQ(r.router.failures(), expectReport ? 1 : 0);
        }
    }
}

TEST(MqttRouter, every_message_of_a_batch_is_handled) {
    Recorder r;
    QList<PushMessage> batch;
    for (int i = 1; i <= 3; ++i) {
        // The ids 1 to 3 tell the messages apart, although all share one topic. isBook is given
        // because an order without it is reported and not counted.
        batch.append({kTopics.at(0), R"({"orderId":)" + QByteArray::number(i) + R"(,"orderType":9,"isBook":false})", 3, 34});
    }
    r.router.routeBatch(batch);
    // The filter leaves out the other reactions, such as the notice. The three ids in order show
    // that the messages were neither merged nor reduced to the latest.
    EXPECT_EQ(r.calls.filter(QStringLiteral("newOrder")),
              (QStringList{QStringLiteral("newOrder 1"), QStringLiteral("newOrder 2"), QStringLiteral("newOrder 3")}));
}

}  // namespace
}  // namespace kelo
