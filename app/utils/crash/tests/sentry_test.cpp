/*
 * Drives the reporter through its public functions and checks what comes out at its two ends: the
 * JSON files in the spool folder and the envelopes a local receiver records. Tests without a DSN
 * read the events back from disk; tests with one wait until the receiver has them and the folder
 * is empty. The reporter's state belongs to the process, not to an object, so the fixture shuts it
 * down after each test. Sampling draws and the retry interval are set by the fixture, which makes
 * the outcomes repeatable and quick.
 */
#include "utils/crash/sentry.h"

#include "envelope_receiver.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace kelo;

// Gives each test its own temporary spool folder and its own queue of sampling draws. The helpers
// read events back in the order in which they were reported.
class Sentry : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::deque<double> draws;  // the sampling draws to hand out; 0 (kept) once used up

    // The random function refers to this fixture's draws, so the reporter must not use these
    // settings after the fixture is gone; TearDown sees to that. The sample rate stays at its
    // default of 0.5.
    SentrySettings settings(const QString& dsn = {}) {
        SentrySettings s;
        s.dsn = dsn;
        s.spoolDir = dir.filePath(QStringLiteral("spool"));
        s.catchFatalSignals = false;
        // Short enough for the upload tests to see a retry; the default is a minute.
        s.retryInterval = std::chrono::milliseconds(100);
        s.random = [this] {
            // 0.0 lies below any positive sample rate, so tests that queue no draws keep their
            // events.
            if (draws.empty()) return 0.0;
            const double d = draws.front();
            draws.pop_front();
            return d;
        };
        return s;
    }

    void start(const QString& dsn = {}) { ASSERT_TRUE(sentryInit(settings(dsn), nullptr)); }

    // Sorted by name, and the tests rely on that order being the order of the reports. A folder
    // that does not exist yet gives an empty list, which the test of reports before the start
    // uses.
    QStringList spoolFiles() const {
        return QDir(dir.filePath(QStringLiteral("spool")))
            .entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    }

    std::vector<Json> spooled() const {
        std::vector<Json> events;
        for (const QString& name : spoolFiles()) {
            QFile f(QDir(dir.filePath(QStringLiteral("spool"))).filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            events.push_back(Json::parse(f.readAll()).value());
        }
        return events;
    }

    // The text at a path of keys, or the JSON there; "<absent>" when it is not there.
    static std::string text(const Json& j, std::initializer_list<const char16_t*> path) {
        // Strings come back without quotes, other values as written JSON. Comparing a whole object
        // this way also fixes the order of its keys.
        const Json* at = &j;
        for (const char16_t* key : path) {
            at = at->find(QStringView(key));
            if (!at) return "<absent>";
        }
        return at->isString() ? at->toString().toStdString() : Json::write(*at).toStdString();
    }

    // An event without breadcrumbs gives an empty list, so callers can check the size without a
    // null test.
    static std::vector<Json> crumbs(const Json& event) {
        const Json* b = event.find(u"breadcrumbs");
        return b ? b->find(u"values")->toArray() : std::vector<Json>();
    }

    // Runs even when an ASSERT has ended the test early, and before the members are destroyed.
    // Without it the scope and breadcrumbs of one test would show up in the next one's events.
    void TearDown() override { sentryShutdown(); }
};

TEST_F(Sentry, reports_carry_the_scope_until_it_is_cleared) {
    start();
    sentryScopeConfig(QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("茶铺"), QStringLiteral("99"),
                      QStringLiteral("Ann"));
    sentryCaptureError(QStringLiteral("print failed"), QStringLiteral("TimeoutException: no answer"),
                       Json::object({{QStringLiteral("printId"), "p1"}, {QStringLiteral("token"), "t0ken"}}),
                       QStringLiteral("kelo-pos(inner+0x1) [0x1]\nkelo-pos(outer+0x1) [0x2]"));
    // Comes after the error was captured: that event keeps the scope it was reported with, and the
    // warning that follows has none.
    sentryScopeClear();
    sentryCaptureWarning(Json::object({{QStringLiteral("topic"), "desk"}}), QStringLiteral("late push"));

    const std::vector<Json> events = spooled();
    ASSERT_EQ(events.size(), 2u);
    const Json& error = events[0];
    EXPECT_EQ(text(error, {u"level"}), "error");
    EXPECT_EQ(text(error, {u"environment"}), "release");
    EXPECT_EQ(error.find(u"event_id")->toString().size(), 32);
    // The whole object is compared, so an added or missing field fails the test too.
    EXPECT_EQ(text(error, {u"user"}),
              R"({"id":"99","username":"Ann","data":{"store_id":"12","brand_id":"7","flavor":"kelo"}})");
    EXPECT_EQ(text(error, {u"tags"}), R"({"store_id":"12","brand_id":"7","user_id":"99","flavor":"kelo",)"
                                      R"("platform":"linux"})");
    EXPECT_EQ(text(error, {u"contexts"}), R"({"store_info":{"id":"12","name":"茶铺","brand_id":"7"},)"
                                          R"("user_info":{"id":"99","name":"Ann"}})");
    const Json& exception = error.find(u"exception")->find(u"values")->toArray()[0];
    // The type is taken from the text in front of the colon; a text without such a prefix, like
    // "boom" in the upload test, gets the type "Error".
    EXPECT_EQ(text(exception, {u"type"}), "TimeoutException");
    EXPECT_EQ(text(exception, {u"value"}), "TimeoutException: no answer");
    // Each frame has one "function" key, so the count is the number of stack lines passed in.
    EXPECT_EQ(QString::fromStdString(text(exception, {u"stacktrace"})).count(QStringLiteral("function")), 2);
    EXPECT_EQ(text(error, {u"extra"}), R"({"printId":"p1","token":"[Filtered]"})");
    EXPECT_EQ(text(error, {u"message"}), "<absent>");  // the message goes to the breadcrumb only

    const Json& warning = events[1];
    EXPECT_EQ(text(warning, {u"level"}), "warning");
    EXPECT_EQ(text(warning, {u"message", u"formatted"}), "late push");
    EXPECT_EQ(text(warning, {u"contexts"}), R"({"warning_context":{"topic":"desk"}})");
    EXPECT_EQ(text(warning, {u"user"}), "<absent>");
    EXPECT_EQ(text(warning, {u"tags"}), "<absent>");
    EXPECT_TRUE(crumbs(warning).empty());  // cleared with the scope
    // Searches the whole written event, so a copy of the token outside "extra" would be found as
    // well.
    for (const Json& e : events) EXPECT_FALSE(Json::write(e).contains("t0ken"));
}

TEST_F(Sentry, breadcrumbs_keep_the_last_hundred_in_order) {
    start();
    // Sends b0 to b104. With room for a hundred, b0 to b4 fall out and b5 is the oldest left. The
    // last one is a warning, to show that the level is kept per breadcrumb.
    for (int i = 0; i < 105; ++i)
        sentryAddBreadcrumb(QStringLiteral("http"), Json::object({{QStringLiteral("Authorization"), "Bearer x"}}),
                            QStringLiteral("b%1").arg(i), i == 104 ? SentryLevel::Warning : SentryLevel::Info);
    sentryCaptureError(QStringLiteral("first"), QStringLiteral("boom"), Json::object({{QStringLiteral("n"), 1}}));
    sentryCaptureWarning(Json::object({{QStringLiteral("n"), 2}}), QStringLiteral("second"));

    const std::vector<Json> events = spooled();
    ASSERT_EQ(events.size(), 2u);
    // The newest entry is b104: an error event does not contain the breadcrumb it leaves itself.
    const std::vector<Json> first = crumbs(events[0]);
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ(text(first.front(), {u"message"}), "b5");
    EXPECT_EQ(text(first.back(), {u"message"}), "b104");
    EXPECT_EQ(text(first.back(), {u"level"}), "warning");
    EXPECT_EQ(text(first.front(), {u"level"}), "info");
    EXPECT_EQ(text(first.front(), {u"category"}), "http");
    EXPECT_EQ(text(first.front(), {u"data"}), R"({"Authorization":"[Filtered]"})");

    // Each report leaves its own breadcrumb, seen by the next report.
    const std::vector<Json> second = crumbs(events[1]);
    ASSERT_EQ(second.size(), 100u);
    EXPECT_EQ(text(second.back(), {u"category"}), "c_error");
    EXPECT_EQ(text(second.back(), {u"message"}), "first");
    EXPECT_EQ(text(second.back(), {u"level"}), "error");
    EXPECT_EQ(text(second.back(), {u"data"}), R"({"n":1})");
    // The "c_error" breadcrumb took the hundredth place and pushed out b5.
    EXPECT_EQ(text(second.front(), {u"message"}), "b6");
}

TEST_F(Sentry, a_breadcrumb_keeps_a_short_excerpt_of_each_long_text) {
    start();
    const QString job = QString(1 << 20, u'x');
    sentryCaptureError(QStringLiteral("push unreadable"), QStringLiteral("parse"),
                       Json::object({{QStringLiteral("message"), job},
                                     {QStringLiteral("list"), Json::array({job, "short"})},
                                     {QStringLiteral("n"), 3}}));
    // The data is a bare string here, not an object; it is expected back under the key "value".
    sentryAddBreadcrumb(QStringLiteral("printer"), Json(job), QString(5000, u'm'));
    sentryCaptureWarning(Json::object({{QStringLiteral("n"), 2}}), QStringLiteral("next"));

    const std::vector<Json> events = spooled();
    ASSERT_EQ(events.size(), 2u);
    const std::vector<Json> kept = crumbs(events[1]);
    // The error's breadcrumb and the printer's; the warning's own is added after its event.
    ASSERT_EQ(kept.size(), 2u);
    // The cut text ends with the number of characters left out: 1048576 - 1024 = 1047552.
    const QString excerpt = QStringLiteral("x").repeated(1024) + QStringLiteral("…(+%1)").arg((1 << 20) - 1024);
    const Json* data = kept[0].find(u"data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->find(u"message")->toString(), excerpt);
    EXPECT_EQ(data->find(u"list")->toArray()[0].toString(), excerpt);
    EXPECT_EQ(data->find(u"list")->toArray()[1].toString(), QStringLiteral("short"));
    EXPECT_EQ(data->find(u"n")->toInt(), 3);
    EXPECT_EQ(kept[1].find(u"data")->find(u"value")->toString(), excerpt);
    // 5000 - 1024 = 3976 characters are left out of the message.
    EXPECT_EQ(kept[1].find(u"message")->toString().size(), 1024 + QStringLiteral("…(+3976)").size());
    // The event itself still carries its whole hint.
    EXPECT_EQ(events[0].find(u"extra")->find(u"message")->toString().size(), 1 << 20);
}

TEST_F(Sentry, sampling_and_the_filter_decide_what_is_kept_but_breadcrumbs_stay) {
    // One draw for each of the four errors. At a rate of 0.5 a draw is kept when it is strictly
    // below: 0.49 and 0.0 pass, 0.5 and 0.99 do not, so e0 and e3 remain.
    draws = {0.49, 0.5, 0.99, 0.0};
    start();
    for (int i = 0; i < 4; ++i) sentryCaptureError(QStringLiteral("m%1").arg(i), QStringLiteral("e%1").arg(i));
    // Dropped by the filter whatever the draw, since the queue is used up and would give 0.0.
    sentryCaptureError(QStringLiteral("cut"), QStringLiteral("SocketException: Broken pipe"));
    sentryCaptureWarning({}, QStringLiteral("after"));

    const std::vector<Json> events = spooled();
    ASSERT_EQ(events.size(), 3u);  // draws below 0.5, and the warning
    EXPECT_EQ(text(events[0], {u"exception", u"values"}).find("e0") != std::string::npos, true);
    EXPECT_EQ(text(events[1], {u"exception", u"values"}).find("e3") != std::string::npos, true);
    const std::vector<Json> trail = crumbs(events[2]);
    // m0 to m3 and "cut": a report that is dropped still leaves its breadcrumb.
    ASSERT_EQ(trail.size(), 5u);
    EXPECT_EQ(text(trail.back(), {u"message"}), "cut");
}

TEST_F(Sentry, reports_before_the_start_wait_for_it) {
    sentryScopeConfig(QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("s"), QStringLiteral("99"),
                      QStringLiteral("Ann"));
    sentryCaptureError(QStringLiteral("preference store initialisation failed"), Error::parse(QStringLiteral("bad")),
                       Json::object({{QStringLiteral("action"), "尝试删除损坏文件"}}));
    // Nothing is written before the start, as the spool folder is not known until then.
    EXPECT_TRUE(spoolFiles().isEmpty());
    int ran = 0;
    ASSERT_TRUE(sentryInit(settings(), [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    const std::vector<Json> events = spooled();
    ASSERT_EQ(events.size(), 1u);
    // An Error names its kind in the type, here Parse, whereas a plain text error would get its
    // type from the text.
    EXPECT_EQ(text(events[0], {u"exception", u"values"}), R"([{"type":"kelo::Error::Parse","value":"bad"}])");
    EXPECT_EQ(text(events[0], {u"user", u"id"}), "99");
}

TEST_F(Sentry, a_start_that_cannot_keep_reports_still_runs_the_application) {
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    SentrySettings s = settings();
    // The parent of this path is a regular file, so the folder cannot be created.
    s.spoolDir = blocker.fileName() + QStringLiteral("/spool");
    int ran = 0;
    // The failure is returned, but the runner has been called all the same.
    EXPECT_FALSE(sentryInit(s, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    sentryCaptureError(QStringLiteral("m"), QStringLiteral("e"));  // still returns quietly
}

TEST_F(Sentry, spooled_events_are_sent_to_the_service_and_then_deleted) {
    test::EnvelopeReceiver receiver;
    start(receiver.dsn());
    sentryCaptureError(QStringLiteral("m"), QStringLiteral("boom"));
    sentryCaptureWarning({}, QStringLiteral("w"));
    // Waits for the deletion too, because a request is recorded before its reply reaches the
    // reporter.
    ASSERT_TRUE(test::waitFor([&] { return receiver.requests.size() == 2 && spoolFiles().isEmpty(); }));

    const auto& request = receiver.requests[0];
    EXPECT_TRUE(request.head.startsWith("POST /api/42/envelope/ HTTP/1.1")) << request.head.constData();
    EXPECT_TRUE(request.head.contains("sentry_key=0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE(request.head.toLower().contains("content-type: application/x-sentry-envelope"));
    const QList<QByteArray> lines = request.body.split('\n');
    // The envelope has three lines: its header, the item's header and the event. A closing line
    // break would add an empty piece, hence "at least".
    ASSERT_GE(lines.size(), 3);
    const Json header = Json::parse(lines[0]).value();
    const Json event = test::EnvelopeReceiver::eventOf(request);
    // The id stands in the envelope header and in the event, and the two must agree.
    EXPECT_EQ(*header.find(u"event_id"), *event.find(u"event_id"));
    EXPECT_EQ(*Json::parse(lines[1]).value().find(u"type"), Json("event"));
    EXPECT_EQ(text(event, {u"exception", u"values"}), R"([{"type":"Error","value":"boom"}])");
    // Oldest first.
    EXPECT_EQ(text(test::EnvelopeReceiver::eventOf(receiver.requests[1]), {u"message", u"formatted"}), "w");
}

TEST_F(Sentry, a_failed_upload_keeps_the_event_and_tries_again) {
    test::EnvelopeReceiver receiver;
    receiver.status = 503;
    start(receiver.dsn());
    sentryCaptureError(QStringLiteral("m"), QStringLiteral("boom"));
    ASSERT_TRUE(test::waitFor([&] { return receiver.requests.size() == 1; }));
    // Time for the 503 to arrive, yet well below the retry interval of 100 ms. The file must still
    // be there once the refusal has been handled.
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(spoolFiles().size(), 1);

    receiver.status = 200;
    ASSERT_TRUE(test::waitFor([&] { return spoolFiles().isEmpty(); }));
    // Two or more, as another try may have met the 503 before the status was changed.
    EXPECT_GE(receiver.requests.size(), 2u);
    // The retry carries the same event, its id included.
    EXPECT_EQ(test::EnvelopeReceiver::eventOf(receiver.requests.back()), test::EnvelopeReceiver::eventOf(receiver.requests.front()));
}

TEST_F(Sentry, events_go_over_https_only_to_a_service_whose_certificate_is_trusted) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS back-end";
    // Its certificate was made for this run and no authority known so far vouches for it, so the
    // handshake fails and no request gets through.
    test::EnvelopeReceiver untrusted(test::EnvelopeReceiver::Tls);
    ASSERT_TRUE(untrusted.started);
    start(untrusted.dsn());
    sentryCaptureError(QStringLiteral("m"), QStringLiteral("boom"));
    // Spans several retry intervals, so repeated tries are covered as well.
    test::spin(std::chrono::milliseconds(300));
    EXPECT_TRUE(untrusted.requests.empty());
    EXPECT_EQ(spoolFiles().size(), 1);  // kept for a later try
    // Stops the uploads but leaves the spooled file, which the second start below picks up.
    sentryShutdown();

    test::EnvelopeReceiver trusted(test::EnvelopeReceiver::Tls);
    ASSERT_TRUE(trusted.started);
    // Sets the process-wide default for TLS connections, so it has to happen before the start that
    // should accept this certificate.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(trusted.certificatePem()));
    QSslConfiguration::setDefaultConfiguration(tls);
    start(trusted.dsn());
    // Nothing new was reported: the one request is the event left over from the first receiver.
    ASSERT_TRUE(test::waitFor([&] { return trusted.requests.size() == 1 && spoolFiles().isEmpty(); }));
    EXPECT_TRUE(trusted.requests[0].head.startsWith("POST /api/42/envelope/ HTTP/1.1"));
    EXPECT_EQ(text(test::EnvelopeReceiver::eventOf(trusted.requests[0]), {u"exception", u"values"}),
              R"([{"type":"Error","value":"boom"}])");
}

TEST_F(Sentry, events_stay_on_disk_without_a_usable_dsn) {
    // The start itself still succeeds; a refused DSN is treated like none.
    start(QStringLiteral("http://key@reports.example.com/42"));  // clear text to another host: refused
    sentryCaptureError(QStringLiteral("m"), QStringLiteral("boom"));
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(spoolFiles().size(), 1);
}
