// Print jobs through a broker that fails and a store that pushes twice:
// - twenty receipts pushed while the terminal is off wait on the broker,
//   which is killed outright (kill -9) twice; when the terminal is back on,
//   each of the twenty prints, once, and its task is reported printed;
// - a receipt pushed twice at once, again once it printed and again hours
//   later the same day (and after a restart of the terminal) prints once, its
//   task reported once; a sale on screen meanwhile keeps its bag as it was,
//   and the cashier is told when the broker comes back.
#include "sale_steps.h"
#include "scenario_test.h"

#include "services/db/kelo_db.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/model/kelo_printer_model.h"
#include "i18n/translations.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/json/json.h"

#include <QFile>

#include <map>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo store's print topic (its seed's brand and store).
const QString kPrintTopic = u"kelo-print-1001-2001"_s;

class PrintJobsFaults : public ScenarioTest {
protected:
    // A receipt of the store's LAN printer for `title`, made a task of the
    // store: its job text with the task's id.
    QByteArray receiptJob(const QString& title) {
        Json job;
        for (const Json& j : store().demo().ticketJobs(title, {u"珍珠奶茶 x1"_s}, 4))
            if (j[u"deviceLocation"].toInt() == 1) job = j;
        EXPECT_TRUE(job.isObject()) << "the demo store has no LAN receipt printer";
        job.set(u"taskId"_s, store().demo().addPrintTask(job));
        return Json::write(job);
    }
    static qint64 taskOf(const QByteArray& job) { return Json::parse(job).value()[u"taskId"].toInt(); }

    int printedWith(const QString& title) const {
        int n = 0;
        for (const QString& text : const_cast<PrintJobsFaults*>(this)->store().printed()) n += text.contains(title) ? 1 : 0;
        return n;
    }
    // The terminal's reports of its tasks: task id to the statuses sent.
    std::map<qint64, QList<qint64>> reports() {
        std::map<qint64, QList<qint64>> out;
        for (const auto& request : store().sent(u"api/store/v1/store/local-printer-notify")) {
            const Json body = demo::DemoStore::body(request);
            out[body[u"taskId"].toInt()] << body[u"status"].toInt();
        }
        return out;
    }
    // The terminal's engine has nothing left to print.
    bool engineIdle() {
        auto* engine = terminal().scope()->read(keloPrinterManager);
        PrintTaskProcessor* tasks = engine ? engine->printTaskProcessor() : nullptr;
        return tasks && tasks->idle() && tasks->queuedIds().isEmpty();
    }
    // The broker has confirmed `times` subscriptions of the print topic (one
    // per connection of a terminal): a job published before that is lost.
    bool printTopicSubscribed(int times) {
        return test::waitFor([&] { return store().broker().log().count(kPrintTopic + u" (QoS"_s) >= times; }, kPatience);
    }
    bool pushConnected() {
        KeloMqttClient* push = terminal().scope()->peek(keloMqttClient);
        return push && push->isConnected();
    }
    // The broker's saved store (its persistence file) holds `bytes`.
    bool brokerStoreHolds(const QByteArray& bytes) {
        QFile file(store().broker().dir() + u"/mosquitto.db"_s);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes);
    }
    // Kills the broker outright and starts it again on its folder.
    void crashBroker() {
        store().broker().kill();
        ASSERT_FALSE(store().broker().running());
        ASSERT_TRUE(store().broker().start()) << store().broker().log().right(4000).toStdString();
    }
};

// The terminal signed in, with its push session on the broker: a probe
// receipt pushed now prints, and then the parent turns the terminal off.
SCENARIO_STEP(print_jobs_faults_session) {
    terminal.signIn();
    if (!terminal.waitUntil([&] {
            KeloMqttClient* push = terminal.scope()->peek(keloMqttClient);
            return push && push->isConnected();
        }, u"the push connection"_s))
        terminal.failWithScreenshot(u"no_push"_s, u"the terminal did not connect to the broker"_s);
    report << u"connected"_s;
}

TEST_F(PrintJobsFaults, twenty_receipts_queued_for_a_terminal_that_is_off_survive_two_broker_kills) {
    // The terminal's session on the broker: a probe prints while it is on.
    auto first = runTerminal(u"print_jobs_faults_session"_s);
    ASSERT_EQ(first->report(), QStringList{u"connected"_s}) << first->output().toStdString();
    const QByteArray probe = receiptJob(u"开机探测小票"_s);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, probe));
    ASSERT_TRUE(test::waitFor([&] { return printedWith(u"开机探测小票"_s) == 1; }, kPatience))
        << "the probe did not print\n" << first->output().toStdString();
    // Off, without a word to the broker: its session and subscriptions stay.
    first->kill();

    // Twenty receipts for it, each taken by the broker (its acknowledgement
    // came before the next is sent).
    QList<qint64> taskIds;
    for (int i = 1; i <= 20; ++i) {
        const QByteArray job = receiptJob(u"离线小票%1号"_s.arg(i, 2, 10, QChar(u'0')));
        taskIds << taskOf(job);
        ASSERT_TRUE(store().broker().publish(kPrintTopic, job, 1)) << i;
    }
    // Once the broker's store holds the last of them (a store that is saved
    // at all), it dies twice without saving anything more.
    const QByteArray last = "\"taskId\":" + QByteArray::number(taskIds.last());
    EXPECT_TRUE(test::waitFor([&] { return brokerStoreHolds(last); }, kPatience))
        << "the broker did not save the jobs queued for the terminal";
    ASSERT_NO_FATAL_FAILURE(crashBroker());
    ASSERT_NO_FATAL_FAILURE(crashBroker());

    // The terminal is back on, still signed in: every receipt prints, once.
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    const auto allPrinted = [&] {
        for (int i = 1; i <= 20; ++i)
            if (printedWith(u"离线小票%1号"_s.arg(i, 2, 10, QChar(u'0'))) < 1) return false;
        return true;
    };
    if (!terminal().waitUntil(allPrinted, u"the twenty receipts"_s, 4 * kPatience)) {
        int printed = 0;
        for (int i = 1; i <= 20; ++i) printed += printedWith(u"离线小票%1号"_s.arg(i, 2, 10, QChar(u'0'))) > 0 ? 1 : 0;
        ADD_FAILURE() << printed << " of 20 receipts printed after the broker was killed twice\n"
                      << store().broker().log().right(4000).toStdString();
    }
    ASSERT_TRUE(terminal().waitUntil([&] {
        const auto sent = reports();
        for (qint64 task : taskIds)
            if (!sent.contains(task)) return false;
        return engineIdle();
    }, u"the twenty reports"_s, 2 * kPatience));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(printedWith(u"离线小票%1号"_s.arg(i, 2, 10, QChar(u'0'))), 1) << i;
    const auto sent = reports();
    for (qint64 task : taskIds) EXPECT_EQ(sent.at(task), QList<qint64>{1}) << task;
    EXPECT_EQ(printedWith(u"开机探测小票"_s), 1);
}

TEST_F(PrintJobsFaults, a_receipt_pushed_twice_at_once_and_again_later_the_same_day_prints_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return pushConnected(); }, u"the push connection"_s));
    // A sale is on screen all along.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the bag's line"_s));
    const QStringList bag = terminal().bagLines();

    const QByteArray job = receiptJob(u"重复推送的小票"_s);
    const qint64 task = taskOf(job);
    // Twice at once, as a broker delivers a message again.
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(terminal().waitUntil([&] { return reports().contains(task) && engineIdle(); }, u"the first print"_s));
    // Again once it printed and was reported, and again three hours later:
    // a probe pushed after each shows the push went through.
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    const QByteArray probe = receiptJob(u"随后的小票一"_s);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, probe));
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"随后的小票一"_s) == 1 && engineIdle(); }, u"the probe"_s));
    Clock::startAt(Clock::now().addSecs(3 * 3600));
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    const QByteArray second = receiptJob(u"随后的小票二"_s);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, second));
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"随后的小票二"_s) == 1 && engineIdle(); }, u"the second probe"_s));
    test::spin(std::chrono::milliseconds(500));

    EXPECT_EQ(printedWith(u"重复推送的小票"_s), 1) << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(reports()[task], QList<qint64>{1});
    // The print log has the receipt once.
    KeloDatabase* db = terminal().scope()->read(keloDatabaseProvider);
    std::optional<Result<std::vector<DbPrintLog>>> rows;
    QObject receiver;
    db->select<DbPrintLogs>(db::Query{}).then(&receiver, [&](const Result<std::vector<DbPrintLog>>& r) { rows = r; });
    ASSERT_TRUE(test::waitFor([&] { return rows.has_value(); }, kPatience));
    ASSERT_TRUE(*rows);
    int logged = 0;
    for (const DbPrintLog& row : **rows) logged += row.body.contains(u"重复推送的小票"_s) ? 1 : 0;
    EXPECT_EQ(logged, 1);

    // The broker dies under the sale: the cashier hears of it coming back,
    // the sale's bag is as it was, and the receipt pushed again still does
    // not print.
    store().broker().kill();
    ASSERT_TRUE(terminal().waitUntil([&] { return !pushConnected(); }, u"the push connection lost"_s));
    ASSERT_TRUE(store().broker().start());
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().services.mqtt.reconnectSuccess; },
                                     u"the reconnection told"_s, 3 * kPatience))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return pushConnected(); }, u"the push connection back"_s, 3 * kPatience));
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    const QByteArray third = receiptJob(u"随后的小票三"_s);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, third));
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"随后的小票三"_s) == 1 && engineIdle(); }, u"the third probe"_s));
    EXPECT_EQ(printedWith(u"重复推送的小票"_s), 1);
    EXPECT_EQ(terminal().bagLines(), bag);
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
}

// The same receipt pushed again after the terminal was restarted, the same day.
SCENARIO_STEP(print_jobs_faults_print_once) {
    terminal.signIn();
    report << u"signed in"_s;
}

SCENARIO_STEP(print_jobs_faults_again) {
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) terminal.failWithScreenshot(u"no_menu"_s, u"no menu after the start"_s);
    if (!terminal.waitUntil([&] {
            KeloMqttClient* push = terminal.scope()->peek(keloMqttClient);
            return push && push->isConnected();
        }, u"the push connection"_s))
        terminal.failWithScreenshot(u"no_push"_s, u"the terminal did not connect to the broker"_s);
    report << u"connected"_s;
}

TEST_F(PrintJobsFaults, a_receipt_pushed_again_after_a_restart_the_same_day_does_not_print_again) {
    auto first = runTerminal(u"print_jobs_faults_print_once"_s);
    ASSERT_EQ(first->report(), QStringList{u"signed in"_s}) << first->output().toStdString();
    ASSERT_TRUE(printTopicSubscribed(1)) << store().broker().log().right(4000).toStdString();
    const QByteArray job = receiptJob(u"重启前的小票"_s);
    const qint64 task = taskOf(job);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(test::waitFor([&] { return printedWith(u"重启前的小票"_s) == 1 && reports().contains(task); }, kPatience))
        << first->output().toStdString();
    first->kill();

    auto second = runTerminal(u"print_jobs_faults_again"_s);
    ASSERT_EQ(second->report(), QStringList{u"connected"_s}) << second->output().toStdString();
    ASSERT_TRUE(printTopicSubscribed(2)) << store().broker().log().right(4000).toStdString();
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    const QByteArray probe = receiptJob(u"重启后的小票"_s);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, probe));
    ASSERT_TRUE(test::waitFor([&] { return printedWith(u"重启后的小票"_s) == 1; }, kPatience)) << second->output().toStdString();
    test::spin(std::chrono::milliseconds(500));
    EXPECT_EQ(printedWith(u"重启前的小票"_s), 1) << store().printed().join(u"\n---\n").toStdString();
    // Printed, as the back-end heard (a receipt whose answer the kill cut
    // off goes again: the same word twice).
    EXPECT_FALSE(reports()[task].isEmpty());
    EXPECT_FALSE(reports()[task].contains(2)) << "reported failed";
    second->quit();
}

}  // namespace
}  // namespace kelo::scenario
