// Print jobs through a broker that fails, a network that loses the
// terminal's acknowledgements and a store that pushes a task again:
// - twenty receipts pushed while the terminal is off wait on the broker,
//   which is killed outright (kill -9) twice; when the terminal is back on,
//   each of the twenty prints, once, and its task is reported printed;
// - a receipt pushed twice at once prints once; pushed again once it has
//   printed (hours later, after the broker came back) it is a reprint asked
//   for and prints each time, its task reported each time; a sale on screen
//   meanwhile keeps its bag, and the cashier is told when the broker is back;
// - a sale's tickets whose acknowledgements the network lost are sent again
//   by the broker when the terminal is back: they do not print again, while
//   a reprint of the receipt asked at another terminal prints here.
#include "sale_steps.h"
#include "scenario_test.h"
#include "another_terminal.h"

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

TEST_F(PrintJobsFaults, a_receipt_pushed_twice_at_once_prints_once_and_each_push_once_it_printed_prints_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return pushConnected(); }, u"the push connection"_s));
    // A sale is on screen all along.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the bag's line"_s));
    const QStringList bag = terminal().bagLines();

    const QByteArray job = receiptJob(u"重复推送的小票"_s);
    const qint64 task = taskOf(job);
    // Twice at once: the second comes while the first is still in the
    // printer's hands (held there until a probe behind them is pushed).
    loopback::LoopbackPrinter& printer = store().printer();
    printer.stallJobs({.afterBytes = 0, .pause = std::chrono::hours(1)});
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(terminal().waitUntil([&] { return printer.jobsPaused() == 1; }, u"the first in the printer"_s));
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    const QByteArray behind = receiptJob(u"随后的小票零"_s);
    ASSERT_TRUE(store().broker().publish(kPrintTopic, behind));
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* engine = terminal().scope()->read(keloPrinterManager);
        PrintTaskProcessor* tasks = engine ? engine->printTaskProcessor() : nullptr;
        return tasks && tasks->queueLength(PrintTaskProcessor::netTicket) == 2;
    }, u"the probe queued behind it"_s));
    printer.resumeJobs();
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"随后的小票零"_s) == 1 && reports().contains(task) && engineIdle(); },
                                     u"the first print"_s));
    EXPECT_EQ(printedWith(u"重复推送的小票"_s), 1) << store().printed().join(u"\n---\n").toStdString();

    // Again once it printed and was reported, and again three hours later:
    // each is a reprint asked for, and prints.
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"重复推送的小票"_s) == 2 && engineIdle(); }, u"the second print"_s));
    Clock::startAt(Clock::now().addSecs(3 * 3600));
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"重复推送的小票"_s) == 3 && engineIdle(); }, u"the third print"_s));

    // The broker dies under the sale: the cashier hears of it coming back,
    // the sale's bag is as it was, and the receipt pushed again prints again.
    store().broker().kill();
    ASSERT_TRUE(terminal().waitUntil([&] { return !pushConnected(); }, u"the push connection lost"_s));
    ASSERT_TRUE(store().broker().start());
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().services.mqtt.reconnectSuccess; },
                                     u"the reconnection told"_s, 3 * kPatience))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return pushConnected(); }, u"the push connection back"_s, 3 * kPatience));
    ASSERT_TRUE(store().broker().publish(kPrintTopic, job));
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"重复推送的小票"_s) == 4 && reports()[task].size() == 4 && engineIdle(); },
                                     u"the fourth print"_s));
    test::spin(std::chrono::milliseconds(500));
    EXPECT_EQ(printedWith(u"重复推送的小票"_s), 4) << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(reports()[task], (QList<qint64>{1, 1, 1, 1}));
    // The print log has a row for each print.
    KeloDatabase* db = terminal().scope()->read(keloDatabaseProvider);
    std::optional<Result<std::vector<DbPrintLog>>> rows;
    QObject receiver;
    db->select<DbPrintLogs>(db::Query{}).then(&receiver, [&](const Result<std::vector<DbPrintLog>>& r) { rows = r; });
    ASSERT_TRUE(test::waitFor([&] { return rows.has_value(); }, kPatience));
    ASSERT_TRUE(*rows);
    int logged = 0;
    for (const DbPrintLog& row : **rows) logged += row.body.contains(u"重复推送的小票"_s) ? 1 : 0;
    EXPECT_EQ(logged, 4);
    EXPECT_EQ(terminal().bagLines(), bag);
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
}

class PrintJobsAcknowledgementsLost : public PrintJobsFaults {
protected:
    ScenarioStoreOptions storeOptions() const override { return {.brokerRelay = true}; }

    // The sale's job of the store's tasks made since `from` whose ticket is `title`.
    qint64 saleTask(qsizetype from, const QString& title) {
        const Json* all = store().demo().area(u"printers").find(u"tasks");
        if (!all || !all->isArray()) return 0;
        const Json::Array& tasks = all->toArray();
        for (std::size_t i = std::size_t(from); i < tasks.size(); ++i)
            if (tasks[i][u"job"][u"body"].toString().contains(title)) return tasks[i][u"taskId"].toInt();
        return 0;
    }
    qsizetype taskCount() {
        const Json* all = store().demo().area(u"printers").find(u"tasks");
        return all && all->isArray() ? qsizetype(all->toArray().size()) : 0;
    }
};

TEST_F(PrintJobsAcknowledgementsLost, the_tickets_the_broker_sends_again_print_once_and_a_reprint_asked_elsewhere_prints_here) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return pushConnected(); }, u"the push connection"_s));
    ASSERT_TRUE(printTopicSubscribed(1)) << store().broker().log().right(4000).toStdString();
    test::BrokerRelay* network = store().brokerRelay();
    ASSERT_NE(network, nullptr);

    // The sale's receipt and kitchen ticket reach the terminal and print;
    // what the terminal sends the broker (the pushes' acknowledgements) is
    // held on the way, then the connection drops.
    const qsizetype from = taskCount();
    network->holdFromClients(true);
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());
    qint64 receipt = 0, kitchen = 0;
    ASSERT_TRUE(terminal().waitUntil([&] {
        receipt = saleTask(from, u"收银小票"_s);
        kitchen = saleTask(from, u"厨房总单"_s);
        return receipt > 0 && kitchen > 0 && printedWith(u"收银小票"_s) == 1 && printedWith(u"厨房总单"_s) == 1 &&
               reports().contains(receipt) && reports().contains(kitchen) && engineIdle();
    }, u"the sale's tickets printed"_s)) << store().printed().join(u"\n---\n").toStdString();
    ASSERT_GT(network->heldBytes(), 0);
    const int resent = store().broker().countInLog(u"(d1, q1"_s);
    network->cut();

    // Back on: the broker sends both pushes again, under their first ids.
    ASSERT_TRUE(terminal().waitUntil([&] { return store().broker().countInLog(u"(d1, q1"_s) >= resent + 2; },
                                     u"the pushes sent again"_s, 2 * kPatience))
        << store().broker().log().right(4000).toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return pushConnected(); }, u"the push connection back"_s));

    // The receipt asked again at another terminal: the store pushes it to
    // the terminal that printed it, which prints it once more.
    const Json asked = fromAnotherTerminal(store(), "POST", u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
                                           Json::object({{u"taskIds"_s, Json::array({receipt})}}), kAnotherTerminalDevice);
    ASSERT_TRUE(asked[u"code"].isNumber() && asked[u"code"].toInt() == 0) << Json::write(asked).toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return printedWith(u"收银小票"_s) == 2 && reports()[receipt].size() == 2 && engineIdle(); },
                                     u"the reprint"_s))
        << store().printed().join(u"\n---\n").toStdString();
    test::spin(std::chrono::milliseconds(500));
    EXPECT_EQ(printedWith(u"收银小票"_s), 2) << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(printedWith(u"厨房总单"_s), 1) << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(reports()[receipt], (QList<qint64>{1, 1}));
    EXPECT_EQ(reports()[kitchen], QList<qint64>{1});
}

}  // namespace
}  // namespace kelo::scenario
