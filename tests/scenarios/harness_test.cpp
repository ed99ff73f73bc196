// The scenario harness itself: what a scenario leaves behind, a loading
// layer or a dialog, fails it with a picture of that moment.
#include "scenario_test.h"
#include "store_faults.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "support/test_support.h"
#include "utils/clock.h"

#include <gtest/gtest-spi.h>

#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class ScenarioHarness : public ScenarioTest {
protected:
    // The pictures of this test, by name.
    static QFileInfoList pictures() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString prefix = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
        QDir dir(test::screenshotDir(scenarioScreenshotDir()));
        return dir.entryInfoList({prefix + u"-*.png"_s}, QDir::Files, QDir::Name);
    }
    static QString names() {
        QStringList out;
        for (const QFileInfo& f : pictures()) out << f.fileName();
        return out.join(u' ');
    }
    // A picture whose name holds `word` was saved since `since` (an earlier
    // run of the test leaves pictures of the same names) and shows the screen.
    static bool pictured(const QDateTime& since, const QString& word) {
        for (const QFileInfo& f : pictures()) {
            if (!f.fileName().contains(word) || f.lastModified() < since) continue;
            const QImage image(f.filePath());
            if (image.width() >= 1024 && image.height() >= 700) return true;
        }
        return false;
    }
    // Now, to the file system's second: a picture saved from now on is not older.
    static QDateTime now() {
        QDateTime t = QDateTime::currentDateTime();
        return t.addMSecs(-t.time().msec());
    }
};

TEST_F(ScenarioHarness, what_a_scenario_leaves_up_fails_it_with_a_picture) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    Navigator* nav = Global::navigator();
    ASSERT_NE(nav, nullptr);

    // A loading layer whose work never ends.
    QDateTime before = now();
    nav->showLoading(u"请稍后..."_s);
    EXPECT_NONFATAL_FAILURE(terminal().expectSettled(u"at the end"_s, 300ms), "the loading layer stayed up at the end");
    EXPECT_TRUE(pictured(before, u"loading_left_up"_s)) << names().toStdString();
    nav->hideLoading();

    // A dialog nobody closed.
    before = now();
    nav->showAlert({.content = u"还开着的对话框"_s, .height = 200, .hideCancel = true});
    ASSERT_TRUE(terminal().waitText(u"还开着的对话框"_s));
    EXPECT_NONFATAL_FAILURE(terminal().expectSettled(u"at the end"_s, 300ms), "a dialog is still open at the end");
    EXPECT_TRUE(pictured(before, u"dialog_left_open"_s)) << names().toStdString();

    // Closed as a cashier closes it, the scenario ends settled.
    terminal().closeDialog(u"还开着的对话框"_s, kelo::t().common.confirm);
}

// A request the store cannot read fails the scenario at its end, naming the
// endpoint and the key, also when the screen went on without the answer.
TEST(ScenarioContract, a_request_the_store_cannot_read_fails_the_scenario_naming_endpoint_and_key) {
    ScenarioStore store;
    ASSERT_TRUE(store.start()) << store.error().toStdString();
    expectNoContractRefusals(store);  // nothing sent, nothing refused
    QNetworkAccessManager network;
    const QString path = u"/api/store/v1/assistant/onAccount/check-order-pay"_s;
    for (const QString& query : {u"orderId=9&isQuery=true"_s, u"orderId=9&isQuery=true&memberId=0"_s}) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(store.apiBase() + path + u'?' + query)));
        ASSERT_TRUE(test::waitFor([&] { return reply->isFinished(); }));
        reply->deleteLater();
    }
    ASSERT_EQ(store.sent(path).size(), 2);
    EXPECT_NONFATAL_FAILURE(expectNoContractRefusals(store),
                            "GET api/store/v1/assistant/onAccount/check-order-pay: 参数错误：未知参数 memberId");
    EXPECT_EQ(store.demo().contractRefusals().size(), 1);
}

// A caller written the old way, that takes a lost answer for a refusal and
// sends the same again at once, fails the scenario at its end, naming the
// request; the same again after a read of its holder, or another
// terminal's identical request, does not.
TEST(ScenarioResendRule, a_change_sent_again_unread_after_its_lost_answer_fails_the_scenario) {
    ScenarioStore store;
    ASSERT_TRUE(store.start()) << store.error().toStdString();
    const QString path = u"api/store/v1/onAccount/repayment-submit"_s;
    // Each request on a connection of its own, written out once: an HTTP
    // client that sends a body again on a dropped connection would be the
    // fault, not the caller under test.
    const QUrl base(store.apiBase());
    const auto send = [&](const QByteArray& device, const QByteArray& head, const QByteArray& body) {
        QTcpSocket socket;
        socket.connectToHost(base.host(), quint16(base.port()));
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(head + "\r\nHost: " + base.host().toLatin1() + "\r\nX-Device: " + device +
                     "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        ASSERT_TRUE(test::waitFor([&] {
            socket.waitForReadyRead(50);
            socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        })) << "the store ends the exchange";
    };
    const auto post = [&](const QByteArray& device, int price) {
        const QByteArray head = "POST " + base.path().toLatin1() + "/" + path.toLatin1() + " HTTP/1.1";
        const QByteArray body = R"({"personId":601,"repaymentType":1,"repaymentPrice":)" + QByteArray::number(price) +
                                R"(,"discountPrice":0,"orderIds":[],"remark":"","payType":1})";
        send(device, head, body);
    };
    struct Case {
        const char* name;
        int price;  // each case its own repayment
        bool readFirst;
        QByteArray againFrom;
        qsizetype breaches;
    } cases[] = {
        {"the holder read first", 5, true, "demo-terminal-0001", 0},
        {"another terminal's identical one", 6, false, "demo-terminal-0002", 0},
        {"sent again at once", 7, false, "demo-terminal-0001", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype lost = store.demo().resendRule().lost().size();
        injectFault(store, "POST", path, StoreFault::dropped, {.storeActs = true});
        post("demo-terminal-0001", c.price);
        ASSERT_EQ(store.demo().resendRule().lost().size(), lost + 1) << "the store took it and the answer was lost";
        if (c.readFirst) {
            const QByteArray head = "GET " + base.path().toLatin1() + "/api/store/v1/onAccount/person-detail?id=601 HTTP/1.1";
            send("demo-terminal-0001", head, {});
        }
        post(c.againFrom, c.price);
        EXPECT_EQ(store.demo().resendRule().breaches().size(), c.breaches)
            << store.demo().resendRule().breaches().join(u'\n').toStdString();
    }
    EXPECT_NONFATAL_FAILURE(expectNoContractRefusals(store),
                            "POST api/store/v1/onAccount/repayment-submit: sent again by demo-terminal-0001");
}

// The child's clock, as it reads it once started.
SCENARIO_STEP(read_clock) {
    report << Clock::now().toString(Qt::ISODateWithMs);
    // Read at once; the quit that follows needs the close button of the page
    // the terminal lands on: without a sign-in the menu it opens on hands
    // over to the sign-in page, and a quit asked between the two found
    // neither page's button.
    terminal.waitRoute(u"/account/login"_s);
}

TEST(ScenarioClock, a_program_starts_at_the_time_asked_for_or_else_at_its_own_fixed_instant) {
    const QDateTime asked(QDate(2027, 3, 1), QTime(0, 5));
    struct Case {
        const char* variable;
        std::optional<QDateTime> start;
    } cases[] = {
        {"2027-03-01T00:05:00", asked},
        {"2027-03-01T00:05:00.250", asked.addMSecs(250)},
        {"now", QDateTime()},  // the real time
        {"midnight", std::nullopt},
        {"2027-02-30T10:00:00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(scenarioStartOf(u"scenario_receipt_test"_s, QString::fromLatin1(c.variable)), c.start);
    }
    // Unasked, a scenario always starts at the same one of the fixed instants.
    QList<QDateTime> fixed;
    for (const ScenarioInstant& i : scenarioInstants()) fixed << i.start;
    for (const QString& scenario : {u"scenario_test"_s, u"scenario_receipt_test"_s, u"scenario_refund_test"_s}) {
        const std::optional<QDateTime> start = scenarioStartOf(scenario, {});
        ASSERT_TRUE(start);
        EXPECT_TRUE(fixed.contains(*start)) << scenario.toStdString();
        EXPECT_EQ(scenarioStartOf(scenario, {}), start) << scenario.toStdString();
    }
    // The scenarios share one program, yet each file keeps its own instant,
    // and the files together run at every one of them.
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    QMap<QString, QStringList> filesAt;
    for (int i = 0; i < all.total_test_suite_count(); ++i)
        for (int j = 0; j < all.GetTestSuite(i)->total_test_count(); ++j) {
            const QString scenario = scenarioNameOf(all.GetTestSuite(i)->GetTestInfo(j));
            if (const std::optional<QDateTime> start = scenarioStartOf(scenario, {}))
                filesAt[start->toString(Qt::ISODate)] << scenario;
        }
    EXPECT_EQ(scenarioNameOf(), u"scenario_harness_test"_s);
    for (const QDateTime& at : fixed)
        EXPECT_FALSE(filesAt[at.toString(Qt::ISODate)].isEmpty()) << "no scenario at " << at.toString(Qt::ISODate).toStdString();
    // The three instants the suite is run at.
    ASSERT_EQ(fixed.size(), 3);
    EXPECT_EQ(fixed[0].time(), QTime(0, 5));
    EXPECT_EQ(fixed[1].time(), QTime(23, 58));
    EXPECT_EQ(fixed[2].date().day(), 1);
}

TEST_F(ScenarioTest, the_store_and_the_terminals_run_on_the_programs_clock) {
    const std::optional<QDateTime> start = scenarioStartOf(scenarioNameOf(), qEnvironmentVariable("KELO_SCENARIO_CLOCK"));
    ASSERT_TRUE(start);
    if (!start->isValid()) GTEST_SKIP() << "run at the real time";
    // The clock started at the instant and runs on: no scenario takes an hour.
    const QDateTime now = Clock::now();
    EXPECT_GE(now, *start);
    EXPECT_LT(now, start->addSecs(3600));
    EXPECT_GE(store().demo().now(), now);
    EXPECT_LT(store().demo().now(), start->addSecs(3600));
    // A terminal in another process goes on from this one's time.
    const QDateTime before = Clock::now();
    std::unique_ptr<ChildTerminal> child = runTerminal(u"read_clock"_s);
    ASSERT_EQ(child->report().size(), 1) << child->output().toStdString();
    const QDateTime childNow = QDateTime::fromString(child->report().first(), Qt::ISODateWithMs);
    EXPECT_GE(childNow, before);
    EXPECT_LE(childNow, Clock::now());
    child->quit();
}

}  // namespace
}  // namespace kelo::scenario
