// Pushed jobs from end to end: published to a real broker, taken by the push
// client and handed to the engine, they print byte for byte on a loopback
// LAN printer, a USB printer behind the built bridge (a FIFO of a fake sysfs)
// and a raw queue of a private print system; each log row ends printed, each
// task's receipt reaches the fixture back-end once and is then gone, and a
// pushed log request uploads the rows.
#include "api_test_support.h"
#include "utils/clock.h"
#include "fake_sysfs.h"
#include "loopback_engine.h"
#include "mqtt_test_support.h"
#include "large_print_job.h"
#include "print_job_text.h"
#include "print_sink.h"
#include "private_cups.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/kelo_printer_by_driver.h"
#include "services/printer/kelo_printer_manager.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr quint16 kPushPort = 9100;

class PrintPushTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        ASSERT_TRUE(cups.started()) << cups.errors().toStdString();
        sysfs.printer("1-1", 0, 0x0483, 0x5743, "MFG:Kelo;MDL:T58;CMD:ESC/POS;");
        sysfs.activate();
        db = std::make_unique<KeloDatabase>(dir.filePath(u"print.sqlite"_s));

        push = std::make_unique<MqttHarness>(broker);
        PreferenceStore* prefs = push->prefs.get();
        ASSERT_TRUE(prefs->setString(u"KELO_USR_TOKEN"_s, u"tok"_s).ok());
        PrinterEnvironment env = loopbackPrinterEnvironment([this] { return db.get(); }, [prefs] { return prefs; },
                                                            kPushPort, 100ms);
        env.usbLibrary = QStringLiteral(USBPIPE_LIBRARY);
        env.driverServer = cups.socket();
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();

        MqttRouteTargets& targets = push->client->router()->targets();
        targets.newPrintTask = [this](const QString& job) { return manager->printTaskProcessor()->newTask(job); };
        targets.printLogUpload = [this] { manager->printLogUpload(); };
        ASSERT_TRUE(push->serveInit());
        ASSERT_TRUE(waitFor([&] { return push->subscriptions >= 21; }, 10s));
    }
    void TearDown() override {
        push.reset();
        manager.reset();
        ApiTest::TearDown();
    }

    QString topic(const char* prefix) const {
        for (const QString& t : push->client->topics())
            if (t.startsWith(QLatin1String(prefix))) return t;
        return {};
    }
    std::vector<DbPrintLog> rows() {
        DbPrintLogReq all;
        all.startTime = QDateTime::fromSecsSinceEpoch(0);
        all.endTime = Clock::now().addDays(1);
        auto r = await(PrintLogApi(12, 34, db.get()).printLogLsGet(all));
        return r ? r->list : std::vector<DbPrintLog>{};
    }
    QList<Json> notifies() const {
        QList<Json> out;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(u"local-printer-notify"_s)) if (auto body = Json::parse(r.body)) out << *body;
        return out;
    }
    // The bytes the engine makes of a job, as the byte tests fix them.
    static QByteArray bytesOf(const QString& text) {
        auto job = PrintInfoFromMqtt::fromJson(Json::parse(text.toUtf8()).value()).value();
        return print_data::build(job, print_data::itemsOf(job.body).value(), {}, {}, {}).value();
    }

    MosquittoBroker broker;
    PrivateCups cups;
    usbpipe_test::FakeSysfs sysfs;
    QTemporaryDir dir;
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<MqttHarness> push;
    std::unique_ptr<KeloPrinterManager> manager;
};

TEST_F(PrintPushTest, pushed_jobs_print_on_lan_usb_and_driver_printers_with_rows_receipts_and_the_log_upload) {
    ASSERT_TRUE(cups.addRawQueue(u"Bar_Raw"_s));
    const QList<KeloPrinterInstance> queues = KeloPrinterWindowsByDriver(cups.socket()).get();
    ASSERT_EQ(queues.size(), 1);
    backend.addRule({.path = u"api/store/v1/store/local-printer-notify"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    backend.addRule({.path = u"api/common/v1/log/logPrinterCollect"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});

    PrintSink tickets(u"127.0.66.2"_s, kPushPort), labels(u"127.0.66.3"_s, kPushPort);
    DeviceReader usb(sysfs.lpPath(0));
    const QString lp0 = QString::fromStdString(sysfs.lpPath(0));
    const QString jobs[] = {
        printJobText(0, u"127.0.66.2"_s, 1, u"堂食 #101 奶茶 x1"_s, u",\"taskId\":501"_s),
        printJobText(1, u"127.0.66.3"_s, 1, u"标签 #102"_s, u",\"taskId\":502"_s),
        printJobText(0, lp0, 2, u"外卖 #103 USB"_s, u",\"taskId\":503"_s),
        printJobText(0, queues[0].identifier, 2, u"后厨 #104 驱动"_s, u",\"taskId\":504"_s),
    };
    const QString printTopic = topic("kelo-print-");
    ASSERT_FALSE(printTopic.isEmpty());
    for (const QString& job : jobs) ASSERT_TRUE(broker.publish(printTopic, job.toUtf8(), 1));

    ASSERT_TRUE(waitFor([&] { return notifies().size() == 4; }, 20s)) << notifies().size();
    ASSERT_EQ(tickets.jobs.size(), 1);
    EXPECT_EQ(tickets.jobs[0], bytesOf(jobs[0]));
    ASSERT_EQ(labels.jobs.size(), 1);
    EXPECT_EQ(labels.jobs[0], bytesOf(jobs[1]));
    EXPECT_TRUE(labels.jobs[0].startsWith("DIRECTION 0\n"));
    EXPECT_EQ(usb.drain(), bytesOf(jobs[2]));
    ASSERT_TRUE(waitFor([&] { return cups.printed(u"Bar_Raw"_s).size() >= bytesOf(jobs[3]).size(); }, 10s));
    EXPECT_EQ(cups.printed(u"Bar_Raw"_s), bytesOf(jobs[3]));

    const auto logged = rows();
    ASSERT_EQ(logged.size(), 4u);
    for (const DbPrintLog& row : logged) {
        const QString result = row.printRes.value_or(QString());
        EXPECT_EQ(row.code, u"PRINT_SUCCESS") << row.body.toStdString() << " " << result.toStdString();
        EXPECT_TRUE(result.startsWith(u"打印成功"_s)) << result.toStdString();
    }
    QSet<qint64> reported;
    for (const Json& n : notifies()) {
        reported << n[u"taskId"].toInt();
        EXPECT_EQ(n[u"status"].toInt(), 1);
    }
    EXPECT_EQ(reported, (QSet<qint64>{501, 502, 503, 504}));
    // Acknowledged receipts are gone and nothing is sent again.
    ASSERT_TRUE(waitFor([&] { return push->prefs->getKeys().filter(u"localPrinterReceipt."_s).isEmpty(); }, 5s));
    ASSERT_TRUE(await(manager->flushPrintReceipts()));
    EXPECT_EQ(notifies().size(), 4);

    // The back-end asks for the log by a push: every row goes up.
    ASSERT_TRUE(broker.publish(topic("kelo-printer-log-"), QByteArray(), 1));
    const auto uploaded = [&]() -> std::optional<Json> {
        for (const auto& r : backend.requests())
            if (r.path.endsWith(u"logPrinterCollect"_s)) if (auto parsed = Json::parse(r.body)) return *parsed;
        return std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] { return uploaded().has_value(); }, 10s));
    const Json body = *uploaded();
    const Json& logs = body[u"logs"];
    ASSERT_TRUE(logs.isArray());
    ASSERT_EQ(logs.size(), 4 + 3);  // the rows, the two USB caches and the equipment id
    int printed = 0;
    for (qsizetype i = 0; i < 4; ++i) printed += logs.at(i).toString().contains(u"PRINT_SUCCESS"_s) ? 1 : 0;
    EXPECT_EQ(printed, 4);
    EXPECT_EQ(logs.at(6).toString(), u"dev-1"_s);
}

// A pushed ticket of 12,000 lines (about 1.7 MB) goes through the broker,
// the push client, the engine and a LAN printer while the cashier taps: a
// 10 ms timer stands for the taps, and no wait between two of its ticks may
// reach 100 ms, from the push to the row's result.
TEST_F(PrintPushTest, a_pushed_job_of_twelve_thousand_lines_never_holds_the_ui_thread) {
    PrintSink tickets(u"127.0.66.20"_s, kPushPort);
    const QString job = largePrintJobText(u"127.0.66.20"_s);
    ASSERT_GE(job.toUtf8().size(), 1500000);
    const QByteArray expected = bytesOf(job);
    const QString printTopic = topic("kelo-print-");
    ASSERT_FALSE(printTopic.isEmpty());

    qint64 longest = 0;
    QElapsedTimer since;
    QTimer taps;
    taps.setInterval(10);
    QObject::connect(&taps, &QTimer::timeout, &taps, [&] { longest = std::max(longest, since.restart()); });
    since.start();
    taps.start();
    ASSERT_TRUE(broker.publish(printTopic, job.toUtf8(), 1));
    since.restart();  // the publisher ran on this thread
    ASSERT_TRUE(waitFor(
        [&] {
            const auto all = tickets.jobs.size() == 1 ? rows() : std::vector<DbPrintLog>{};
            return all.size() == 1 && all[0].code == u"PRINT_SUCCESS";
        },
        60s));
    taps.stop();
    ASSERT_EQ(tickets.jobs.size(), 1);
    EXPECT_EQ(tickets.jobs[0].size(), expected.size());
    EXPECT_TRUE(tickets.jobs[0] == expected) << "the ticket did not arrive byte for byte";
    EXPECT_LT(longest, 100) << "the UI thread was held for " << longest << " ms";
}

}  // namespace
