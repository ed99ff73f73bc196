// The engine under load and against bad printers, with real loopback peers:
// ten thousand tickets and labels arrive exactly once each and every row
// ends printed; a printer that refuses, closes or resets mid-job fails its
// own job as such while the other queue keeps its pace and
// the next job of its queue prints; receipts stored by a process that is
// killed are sent once, by the next start, and never again; and a queue
// killed half way is finished by the next start, no job printed twice.
#include "fixture_backend/fixture_backend.h"
#include "utils/clock.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "loopback_engine.h"
#include "print_job_text.h"
#include "print_sink.h"
#include "request/kelo_http_manager.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/test_support.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

template <typename T>
T awaitValue(const Future<T>& f, std::chrono::milliseconds within = 30s) {
    std::optional<T> out;
    QObject receiver;
    f.then(&receiver, [&](const T& v) { out = v; });
    if (!waitFor([&] { return out.has_value(); }, within)) {
        ADD_FAILURE() << "future did not resolve";
        std::abort();
    }
    return *out;
}

// The print log of the load test lives in memory-backed storage where there
// is one: the test is about the engine, and ten thousand jobs' synchronous
// commits on a real disk would measure the disk.
QString fastTempRoot() {
    const QFileInfo shm(u"/dev/shm"_s);
    return shm.isDir() && shm.isWritable() ? u"/dev/shm/kelo-print-XXXXXX"_s : QString();
}

class PrintReliabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        db = std::make_unique<KeloDatabase>(dir.filePath(u"print.sqlite"_s));
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
    }
    // The engine, once the sinks know their port.
    void start(quint16 port, std::chrono::milliseconds gap) {
        PrinterEnvironment env = loopbackPrinterEnvironment([this] { return db.get(); }, [this] { return prefs.get(); },
                                                            port, gap);
        env.localPrinterNotify = [this](std::optional<QString>, qint64, qint64, qint64 status, qint64 taskId) {
            notified[taskId] += 1;
            EXPECT_EQ(status, 1) << taskId;
            return Future<Result<void>>::ready(Result<void>());
        };
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
    }
    PrintTaskProcessor* tasks() { return manager->printTaskProcessor(); }
    std::vector<DbPrintLog> rows() {
        PrintLogApi api(12, 345, db.get());
        auto r = awaitValue(api.logsForUpload(Clock::now().addSecs(60)));
        return r ? *r : std::vector<DbPrintLog>{};
    }
    const DbPrintLog* rowWith(const std::vector<DbPrintLog>& all, const QString& marker) {
        for (const DbPrintLog& r : all)
            if (r.body.contains(marker)) return &r;
        return nullptr;
    }

    QTemporaryDir dir = fastTempRoot().isEmpty() ? QTemporaryDir() : QTemporaryDir(fastTempRoot());
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;
    std::map<qint64, int> notified;
};

TEST_F(PrintReliabilityTest, ten_thousand_tickets_and_labels_each_arrive_exactly_once_and_every_row_ends_printed) {
    constexpr int kJobs = 10000;
    PrintSink tickets(u"127.0.71.1"_s, 0);
    ASSERT_TRUE(tickets.listening());
    PrintSink labels(u"127.0.71.2"_s, tickets.port());
    ASSERT_TRUE(labels.listening());
    start(tickets.port(), 0ms);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kJobs; ++i) {
        const bool label = i % 2 == 1;
        // Every hundredth job is a back-end task, whose result becomes a receipt.
        const QString extra = i % 100 == 0 ? u",\"taskId\":%1"_s.arg(50000 + i) : QString();
        (void)tasks()->newTask(printJobText(label ? 1 : 0, label ? u"127.0.71.2"_s : u"127.0.71.1"_s, 1,
                                            u"#J%1#"_s.arg(i), extra));
    }
    ASSERT_TRUE(waitFor([&] { return tickets.connections + labels.connections == kJobs && tasks()->idle(); }, 120s))
        << tickets.connections << " + " << labels.connections;
    ASSERT_TRUE(waitFor([&] { return tasks()->queuedIds().isEmpty() && manager->pendingReceiptCount() == 0; }, 10s));
    std::cout << "[ info ] " << kJobs << " jobs printed in " << clock.elapsed() << " ms\n";

    // Counted by the job numbers the printers took.
    std::map<int, int> seen;
    static const QRegularExpression number(u"#J(\\d+)#"_s);
    for (const PrintSink* sink : {&tickets, &labels})
        for (const QByteArray& job : sink->jobs) {
            int inJob = 0;
            for (auto m = number.globalMatch(QString::fromLatin1(job)); m.hasNext();) {
                seen[m.next().captured(1).toInt()] += 1;
                ++inJob;
            }
            EXPECT_EQ(inJob, 1);
        }
    ASSERT_EQ(seen.size(), std::size_t(kJobs));
    for (const auto& [n, count] : seen) ASSERT_EQ(count, 1) << "job " << n;
    for (const QByteArray& job : labels.jobs) ASSERT_TRUE(job.startsWith("DIRECTION 0\nSIZE 40mm, 30mm\n"));

    ASSERT_TRUE(waitFor(
        [&] {
            const auto all = rows();
            return all.size() == std::size_t(kJobs) &&
                   std::all_of(all.begin(), all.end(), [](const DbPrintLog& r) { return r.code == u"PRINT_SUCCESS"; });
        },
        20s));
    ASSERT_TRUE(waitFor([&] { return notified.size() == kJobs / 100; }, 10s));
    for (const auto& [task, count] : notified) EXPECT_EQ(count, 1) << "task " << task;
    for (const QString& key : prefs->getKeys()) EXPECT_FALSE(key.startsWith(u"localPrinterReceipt."_s)) << key.toStdString();
}

TEST_F(PrintReliabilityTest, a_bad_printer_fails_its_own_job_and_neither_its_queue_nor_the_other_is_held_up) {
    struct Case {
        const char* name;
        std::optional<PrintSink::Mode> mode;  // none: nothing listens
        qint64 limit;
        const char* cause;   // part of the failure message
        const char* prefix;  // not reached, or failed the job once reached
    };
    const Case cases[] = {
        {"refuses", std::nullopt, 0, "Connection refused", "打印机连接异常"},
        {"closes after half a job", PrintSink::Mode::closeAfter, 2 << 20, "", "打印异常："},
        {"resets after half a job", PrintSink::Mode::resetAfter, 2 << 20, "", "打印异常："},
    };
    PrintSink healthyTickets(u"127.0.72.1"_s, 0);
    ASSERT_TRUE(healthyTickets.listening());
    const quint16 port = healthyTickets.port();
    PrintSink labels(u"127.0.72.2"_s, port);
    start(port, 50ms);
    // A ticket bigger than every socket buffer on the way.
    const QString big = QString(4 << 20, u'z');
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = u"127.0.72."_s + QString::number(++n);
        std::unique_ptr<PrintSink> sink;
        if (c.mode) sink = std::make_unique<PrintSink>(bad, port, *c.mode, c.limit);
        const int ticketsBefore = healthyTickets.connections;
        const int labelsBefore = labels.connections;
        const QString badMarker = u"#BAD%1#"_s.arg(n);
        const QString nextMarker = u"#NEXT%1#"_s.arg(n);
        QElapsedTimer clock;
        clock.start();
        (void)tasks()->newTask(printJobText(0, bad, 1, badMarker + big));
        (void)tasks()->newTask(printJobText(0, u"127.0.72.1"_s, 1, nextMarker));
        // The label queue goes on beside the bad printer.
        for (int i = 0; i < 5; ++i) (void)tasks()->newTask(printJobText(1, u"127.0.72.2"_s, 1, u"#L%1-%2#"_s.arg(n).arg(i)));
        ASSERT_TRUE(waitFor([&] { return labels.connections == labelsBefore + 5; }, 5s));
        const qint64 labelsTook = clock.elapsed();
        EXPECT_LT(labelsTook, 3000) << "labels waited for the bad ticket printer";

        ASSERT_TRUE(waitFor([&] { return healthyTickets.connections == ticketsBefore + 1 && tasks()->idle(); }, 10s));
        EXPECT_TRUE(healthyTickets.jobs.last().contains(nextMarker.toLatin1()));
        std::vector<DbPrintLog> all;
        ASSERT_TRUE(waitFor(
            [&] {
                all = rows();
                const DbPrintLog* r = rowWith(all, badMarker);
                return r && r->code != u"PRINTING" && r->code != u"PRINT_QUEUED";
            },
            5s));
        const DbPrintLog* failed = rowWith(all, badMarker);
        EXPECT_EQ(failed->code, u"PRINTER_PRINT_FAILED");
        const QString message = failed->printRes.value_or(QString());
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.prefix))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.cause))) << message.toStdString();
        ASSERT_TRUE(waitFor([&] { return rowWith(rows(), nextMarker) && rowWith(rows(), nextMarker)->code == u"PRINT_SUCCESS"; }, 5s));
    }
    EXPECT_TRUE(tasks()->queuedIds().isEmpty());
}

// A signed-in store's files and a back-end for a child that is killed, and
// the restart on the same files.
class ReceiptKillTest : public ::testing::Test {
protected:
    const QString child = QStringLiteral(KELO_RECEIPT_CHILD);
    const QString notifyPath = u"api/store/v1/store/local-printer-notify"_s;
    QTemporaryDir dir;
    const QString prefsPath = dir.filePath(u"prefs.json"_s);
    const QString dbPath = dir.filePath(u"print.sqlite"_s);
    fixture::FixtureBackend backend;

    void SetUp() override {
        ASSERT_TRUE(QFile::exists(child)) << child.toStdString();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        auto prefs = std::move(PreferenceStore::open(prefsPath).value());
        ASSERT_TRUE(prefs->setString(u"KELO_USR_TOKEN"_s, u"token-1"_s).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
        ASSERT_TRUE(backend.listen().ok());
    }
    void TearDown() override { KeloHttpManager::resetInstance(); }
    std::unique_ptr<PreferenceStore> prefs_;

    // After the kill: this process's client on the back-end, and the child's
    // preferences (kept until the client is gone).
    std::unique_ptr<PreferenceStore>& restart() {
        KeloHttpManager::resetInstance();
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s,
                                               .receiveTimeout = 3s});
        prefs_ = std::move(PreferenceStore::open(prefsPath).value());
        KeloHttpManager::instance().setPreferenceStore(prefs_.get());
        return prefs_;
    }
    static PrinterEnvironment engineEnvironment(KeloDatabase& db, std::unique_ptr<PreferenceStore>& prefs) {
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-1"_s; };
        env.database = [&db] { return &db; };
        env.preferences = [&prefs] { return prefs.get(); };
        env.isInitialised = [] { return true; };
        env.toast = [](const QString&) {};
        env.watchUsbDevices = false;
        env.receiptInterval = 200ms;
        return env;
    }
};

// The child: prints task jobs while the receipts' report stalls, saying
// "receipt <task>" for each receipt it stored, until it is killed.
TEST_F(ReceiptKillTest, receipts_stored_before_a_kill_go_out_once_after_the_restart) {
    backend.addRule({.method = "POST", .path = notifyPath, .action = fixture::FixtureAction::Stall});
    PrintSink sink(u"127.0.73.1"_s, 0);
    ASSERT_TRUE(sink.listening());

    constexpr int kTasks = 5;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(child, {prefsPath, dbPath, backend.baseUrl(), u"127.0.73.1"_s, QString::number(sink.port()),
                          QString::number(kTasks)});
    ASSERT_TRUE(process.waitForStarted());
    std::set<qint64> stored;
    auto readLines = [&] {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("receipt ")) stored.insert(line.mid(8).toLongLong());
        }
    };
    ASSERT_TRUE(waitFor(
        [&] {
            readLines();
            return stored.size() == std::size_t(kTasks);
        },
        20s));
    // Its report is on the way and stalls.
    auto notifies = [&] {
        int count = 0;
        for (const auto& r : backend.requests()) count += r.path.endsWith(notifyPath) ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return notifies() >= 1; }, 5s));
    process.kill();  // SIGKILL
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(sink.connections, kTasks);

    // Restarted on the same files and store, with a back-end that acknowledges.
    backend.clearRules();
    backend.clearRequests();
    backend.addRule({.method = "POST", .path = notifyPath, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    std::unique_ptr<PreferenceStore>& prefs = restart();
    QStringList keys;
    for (const QString& key : prefs->getKeys())
        if (key.startsWith(u"localPrinterReceipt.12.345."_s)) keys << key;
    ASSERT_EQ(keys.size(), kTasks);
    KeloDatabase db(dbPath);
    auto startEngine = [&] { return std::make_unique<KeloPrinterManager>(engineEnvironment(db, prefs)); };
    auto receiptsLeft = [&] {
        int left = 0;
        for (const QString& key : prefs->getKeys()) left += key.startsWith(u"localPrinterReceipt."_s) ? 1 : 0;
        return left;
    };
    {
        auto engine = startEngine();
        engine->login();
        ASSERT_TRUE(waitFor([&] { return receiptsLeft() == 0; }, 10s));
        spin(600ms);  // later flushes of the timer send nothing
    }
    std::map<qint64, int> sent;
    for (const auto& r : backend.requests()) {
        if (!r.path.endsWith(notifyPath)) continue;
        const Json body = Json::parse(r.body).value();
        EXPECT_EQ(body[u"status"].toInt(), 1);
        sent[body[u"taskId"].toInt()] += 1;
    }
    ASSERT_EQ(sent.size(), std::size_t(kTasks));
    for (qint64 task : stored) EXPECT_EQ(sent[task], 1) << "task " << task;
    {
        auto engine = startEngine();
        engine->login();
        spin(400ms);
    }
    EXPECT_EQ(notifies(), kTasks) << "a second restart sends nothing";
}

// The child prints twenty task jobs with a pause between them and is killed
// half way; the next start on its files prints the rest. No ticket comes out
// twice, and the back-end hears of every task once: of the one being sent at
// the kill that nobody knows whether it printed (it is not sent again).
TEST_F(ReceiptKillTest, a_queue_killed_half_way_is_finished_by_the_next_start_and_nothing_prints_twice) {
    backend.addRule({.method = "POST", .path = notifyPath, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    PrintSink sink(u"127.0.73.2"_s, 0);
    ASSERT_TRUE(sink.listening());

    constexpr int kTasks = 20;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(child, {prefsPath, dbPath, backend.baseUrl(), u"127.0.73.2"_s, QString::number(sink.port()),
                          QString::number(kTasks), u"150"_s});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return sink.connections >= 6; }, 30s));
    process.kill();  // SIGKILL, with the queue still full
    ASSERT_TRUE(process.waitForFinished());
    const int beforeRestart = sink.connections;
    ASSERT_LT(beforeRestart, kTasks);

    std::unique_ptr<PreferenceStore>& prefs = restart();
    KeloDatabase db(dbPath);
    PrinterEnvironment env = engineEnvironment(db, prefs);
    env.net.port = sink.port();
    env.queueGap = 0ms;
    std::map<qint64, std::vector<qint64>> reported;  // task → the statuses the back-end was sent
    std::map<qint64, QString> remarks;
    auto readReports = [&] {
        reported.clear();
        for (const auto& r : backend.requests()) {
            if (!r.path.endsWith(notifyPath)) continue;
            const Json body = Json::parse(r.body).value();
            reported[body[u"taskId"].toInt()].push_back(body[u"status"].toInt());
            remarks[body[u"taskId"].toInt()] = body[u"remark"].toString();
        }
    };
    auto unfinished = [&] {
        PrintLogApi api(12, 345, &db);
        std::optional<Result<std::vector<DbPrintLog>>> left;
        QObject receiver;
        api.unfinishedLogs().then(&receiver, [&](const Result<std::vector<DbPrintLog>>& r) { left = r; });
        if (!waitFor([&] { return left.has_value(); }, 5s) || !*left) return qsizetype(-1);
        return qsizetype((*left)->size());
    };
    {
        KeloPrinterManager engine(env);
        engine.login();
        // Every task is reported, the one being sent at the kill as not
        // known to have printed (one whose task the kill kept from its
        // journal cannot be).
        ASSERT_TRUE(waitFor(
            [&] {
                readReports();
                return reported.size() >= std::size_t(kTasks - 1) && engine.printTaskProcessor()->idle() &&
                       unfinished() == 0;
            },
            30s))
            << "tasks reported: " << reported.size();
        spin(500ms);
    }
    // Every ticket at most once; only the one being sent at the kill may be missing.
    std::map<int, int> printed;
    for (const QByteArray& job : sink.jobs) {
        static const QRegularExpression marker(u"task (\\d+)"_s);
        const QRegularExpressionMatch m = marker.match(QString::fromLatin1(job));
        if (m.hasMatch()) printed[m.captured(1).toInt()] += 1;
    }
    for (const auto& [task, count] : printed) EXPECT_EQ(count, 1) << "task " << task << " printed twice";
    EXPECT_GE(int(printed.size()), kTasks - 1);
    readReports();
    EXPECT_GE(int(reported.size()), kTasks - 1);
    int failed = 0;
    for (const auto& [task, statuses] : reported) {
        // A receipt whose answer the kill cut off goes out again, saying the same.
        for (qint64 status : statuses) EXPECT_EQ(status, statuses[0]) << "task " << task << " reported both ways";
        failed += statuses[0] == 2 ? 1 : 0;
        if (statuses[0] == 1) {
            EXPECT_EQ(printed[int(task - 700)], 1) << "task " << task << " reported printed";
        } else {
            EXPECT_EQ(remarks[task], t().services.printer.printInterrupted) << "task " << task;
        }
    }
    EXPECT_LE(failed, 1) << "only the job being sent at the kill is not known to be printed";
}

}  // namespace
