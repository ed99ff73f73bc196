// A desk's print from end to end: the desk order's print request carries
// this terminal's print id to the back-end, which renders the tickets and
// pushes them on the store's print topic; the push client hands the job to
// the print engine and the ticket reaches a loopback LAN printer byte for byte.
#include "api_test_support.h"
#include "loopback_engine.h"
#include "mqtt_test_support.h"
#include "pages/desk/api/desk_console_api.h"
#include "print_job_text.h"
#include "print_sink.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/kelo_printer_manager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace desk_print_test {

// Given both to the manager's loopback environment and to the test's PrintSink; the two have to
// agree for a ticket to arrive.
constexpr quint16 kPrinterPort = 9100;

// Joins a broker, a push client and a printer manager; the only link from push to print is the
// newPrintTask target set in SetUp.
class DeskPrintTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A fatal failure in SetUp skips the test body but TearDown still runs, so its resets must
        // cope with pointers that were never filled.
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        db = std::make_unique<KeloDatabase>(dir.filePath(u"print.sqlite"_s));
        push = std::make_unique<MqttHarness>(broker);
        PreferenceStore* prefs = push->prefs.get();
        ASSERT_TRUE(prefs->setString(u"KELO_USR_TOKEN"_s, u"tok"_s).ok());
        manager = std::make_unique<KeloPrinterManager>(
            loopbackPrinterEnvironment([this] { return db.get(); }, [prefs] { return prefs; }, kPrinterPort, 100ms));
        manager->login();
        // Set before serveInit, so a print job cannot arrive while the route to the manager is
        // still missing.
        push->client->router()->targets().newPrintTask = [this](const QString& job) {
            return manager->printTaskProcessor()->newTask(job);
        };
        ASSERT_TRUE(push->serveInit());
        // Subscribing goes on after serveInit returns. A message that is not retained never
        // reaches a later subscriber, so the test must not publish before this wait ends.
        ASSERT_TRUE(waitFor([&] { return push->subscriptions >= 21; }, 10s));
    }
    void TearDown() override {
        // The push client goes first because its newPrintTask target calls into the manager.
        push.reset();
        manager.reset();
        ApiTest::TearDown();
    }
    // Gives the first topic with the print prefix, or an empty string when there is none, which
    // the test asserts against before publishing.
    QString printTopic() const {
        for (const QString& t : push->client->topics())
            if (t.startsWith(u"kelo-print-"_s)) return t;
        return {};
    }

    MosquittoBroker broker;
    // Declared ahead of db, so the database is destroyed before its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<MqttHarness> push;
    std::unique_ptr<KeloPrinterManager> manager;
};

TEST_F(DeskPrintTest, a_desk_order_print_reaches_the_loopback_printer_through_the_store_print_topic) {
    const QString printPath = u"api/store/v1/assistant/desk/order-print"_s;
    backend.addRule({.path = printPath, .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json()}})});
    backend.addRule({.path = u"api/store/v1/store/local-printer-notify"_s, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    PrintSink kitchen(u"127.0.67.2"_s, kPrinterPort);

    auto sent = await(DeskConsoleApi().deskOrderPrint(manager->cashierEquipmentId(), 70, 1, 0));
    EXPECT_TRUE(sent.taken());
    const auto asked = backend.requestsTo(printPath);
    // Fatal, since the next line takes the first request.
    ASSERT_EQ(asked.size(), 1);
    const Json body = *asked.first().bodyJson();
    EXPECT_EQ(body[u"cashierEquipmentId"].toString(), u"dev-1"_s) << "the back-end learns which terminal prints";
    EXPECT_EQ(body[u"deskOrderId"].toInt(), 70);
    EXPECT_EQ(body[u"kitchenAllPrint"].toInt(), 1);

    // What the back-end pushes for that request: one kitchen ticket.
    const QString job = printJobText(0, u"127.0.67.2"_s, 1, u"堂食 A12 奶茶 x2"_s, u",\"taskId\":701"_s);
    const QString topic = printTopic();
    ASSERT_FALSE(topic.isEmpty());
    // The fixture back-end only answers the request; the test itself plays the push by publishing
    // the job.
    ASSERT_TRUE(broker.publish(topic, job.toUtf8(), 1));
    ASSERT_TRUE(waitFor([&] { return !kitchen.jobs.isEmpty(); }, 20s)) << "nothing reached the printer";
    // The expected bytes are built from the same job text, so the comparison covers the way to the
    // printer rather than the ticket's layout.
    auto parsed = PrintInfoFromMqtt::fromJson(Json::parse(job.toUtf8()).value()).value();
    const QByteArray expected = print_data::build(parsed, print_data::itemsOf(parsed.body).value(), {}, {}, {}).value();
    // A job may still be growing when it first shows up. Waiting for at least the expected size
    // lets an overlong one fail the comparison below instead of timing out here.
    ASSERT_TRUE(waitFor([&] { return kitchen.jobs.size() == 1 && kitchen.jobs.first().size() >= expected.size(); }, 10s));
    EXPECT_EQ(kitchen.jobs.first(), expected);
}

}  // namespace desk_print_test
