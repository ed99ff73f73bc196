#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "print_job_text.h"
#include "print_sink.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/clock_guard.h"
#include "support/sqlite_lock.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/preference_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Every printer listens on the one real port: CTest runs these tests side
// by side, so each address belongs to one test only.
constexpr quint16 kPort = 9100;

template <typename T>
T await(const Future<T>& f) {
    std::optional<T> out;
    QObject receiver;
    f.then(&receiver, [&](const T& v) { out = v; });
    if (!waitFor([&] { return out.has_value(); }, 20s)) {
        ADD_FAILURE() << "future did not resolve";
        std::abort();
    }
    return *out;
}

QString jobText(qint64 type, const QString& ip, qint64 location, const QString& value, const QString& extra = {}) {
    return printJobText(type, ip, location, value, extra);
}

struct Notify {
    qint64 taskId;
    qint64 status;
    std::optional<QString> remark;
};

class PrintPipelineTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;
    QSet<QString> permissions;
    QList<Notify> notified;
    bool notifyAnswers = true;

    bool initialised = true;

    void SetUp() override {
        db = std::make_unique<KeloDatabase>(dir.filePath(u"print.sqlite"_s));
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
        manager = std::make_unique<KeloPrinterManager>(environment());
        manager->login();
    }

    PrinterEnvironment environment() {
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-1"_s; };
        env.database = [this] { return db.get(); };
        env.preferences = [this] { return prefs.get(); };
        env.hasPermission = [this](const QString& p) { return permissions.contains(p); };
        env.isInitialised = [this] { return initialised; };
        env.toast = [](const QString&) {};
        env.localPrinterNotify = [this](std::optional<QString> remark, qint64, qint64, qint64 status, qint64 taskId) {
            notified.append({taskId, status, remark});
            return Future<Result<void>>::ready(notifyAnswers ? Result<void>() : Result<void>(Error::io(u"code 500"_s)));
        };
        env.net = {.port = kPort, .connectTimeout = 1000ms};
        env.queueGap = 200ms;
        env.drawerWait = 20ms;
        env.receiptInterval = 1h;
        env.usbLibrary = QStringLiteral(USBPIPE_LIBRARY);
        return env;
    }

    PrintTaskProcessor* tasks() { return manager->printTaskProcessor(); }
    std::vector<DbPrintLog> rows() {
        PrintLogApi api(12, 345, db.get());
        DbPrintLogReq all;
        all.startTime = QDateTime::fromSecsSinceEpoch(0);
        all.endTime = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        auto r = await(api.printLogLsGet(all));
        return r ? r->list : std::vector<DbPrintLog>{};
    }
    // What a wait that ran out saw: the processor's state and the log's rows.
    std::string state() {
        QStringList codes;
        for (const DbPrintLog& r : rows()) codes << r.code.value_or(u"-"_s);
        return QStringLiteral("idle %1, queued %2, rows [%3]")
            .arg(tasks()->idle())
            .arg(tasks()->queuedIds().size())
            .arg(codes.join(u", "))
            .toStdString();
    }
    bool allFinished() {
        if (!tasks()->idle() || !tasks()->queuedIds().isEmpty()) return false;
        for (const DbPrintLog& r : rows())
            if (r.code == u"PRINT_QUEUED" || r.code == u"PRINTING") return false;
        return true;
    }
};

TEST_F(PrintPipelineTest, a_pushed_ticket_prints_byte_exact_on_its_lan_printer_and_its_row_ends_printed) {
    PrintSink sink(u"127.0.61.2"_s, kPort);
    const QString text = jobText(0, u"127.0.61.2"_s, 1, u"奶茶 x1"_s, u",\"printId\":99"_s);
    ASSERT_TRUE(await(tasks()->newTask(text)).ok());
    ASSERT_TRUE(waitFor([&] { return sink.jobs.size() == 1 && allFinished(); }, 10s));
    auto job = PrintInfoFromMqtt::fromJson(Json::parse(text.toUtf8()).value()).value();
    auto expected = print_data::build(job, print_data::itemsOf(job.body).value(), {}, {}, {});
    EXPECT_EQ(sink.jobs.first(), expected.value());
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].id, 99);  // a pushed job's own id is replaced by its row's
    EXPECT_EQ(r[0].code, u"PRINT_SUCCESS");
    EXPECT_EQ(r[0].printRes, u"打印成功");
    EXPECT_EQ(r[0].printerName, u"-");
}

TEST_F(PrintPipelineTest, filtered_jobs_leave_no_row_and_print_nothing) {
    PrintSink sink(u"127.0.61.3"_s, kPort);
    const QString ip = u"127.0.61.3"_s;
    const QStringList filtered = {
        jobText(0, ip, 1, u"a"_s).replace(u"\"num\":1"_s, u"\"num\":0"_s),
        jobText(0, ip, 1, u"b"_s, u",\"printType\":5"_s),
        jobText(0, ip, 1, u"c"_s).replace(u"\"clientId\":\"\""_s, u"\"clientId\":\"other\""_s),
        u"{\"type\":0,\"body\":\"null\",\"num\":1,\"clientId\":\"\",\"ip\":\"127.0.61.3\",\"paperType\":1,\"direction\":0}"_s,
        u"{\"type\":0,\"body\":\"\",\"num\":1,\"clientId\":\"\",\"ip\":\"127.0.61.3\",\"paperType\":1,\"direction\":0}"_s,
    };
    for (const QString& t : filtered) EXPECT_TRUE(await(tasks()->newTask(t)).ok()) << t.toStdString();
    EXPECT_FALSE(await(tasks()->newTask(u"not json"_s)).ok());
    EXPECT_FALSE(await(tasks()->newTask(u"{\"type\":0}"_s)).ok());
    spin(300ms);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(sink.connections, 0);
    // The hand-over's own job prints; so does a job for this terminal.
    auto handover = PrintInfoFromMqtt::fromJson(Json::parse(jobText(0, ip, 1, u"h"_s, u",\"printType\":5"_s).toUtf8()).value()).value();
    ASSERT_TRUE(await(tasks()->newTask({}, {.rePrintInfo = handover, .viaHandOver = true})).ok());
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, ip, 1, u"d"_s).replace(u"\"clientId\":\"\""_s, u"\"clientId\":\"dev-1\""_s))).ok());
    ASSERT_TRUE(waitFor([&] { return sink.jobs.size() == 2 && allFinished(); }, 10s));
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(PrintPipelineTest, jobs_without_a_way_to_their_printer_end_failed_with_the_reason) {
    struct Case {
        qint64 location;
        QString ip;
        QString message;
    };
    const Case cases[] = {
        {3, u"AA:BB"_s, u"Unsupported operation"_s},
        {0, u""_s, u"Unsupported operation"_s},
        {-1, u""_s, u"Unsupported operation"_s},
        {2, u"usb-1"_s, u"打印机连接失败：无效的打印机控制句柄"_s},  // the bridge's own text: no such device
        {1, u"1.2.3"_s, u"Invalid printer IP: 1.2.3"_s},
        {1, u"256.1.1.1"_s, u"Invalid printer IP: 256.1.1.1"_s},
    };
    LocaleSettings::instance().setLocale(AppLocale::en);
    for (const Case& c : cases) ASSERT_TRUE(await(tasks()->newTask(jobText(0, c.ip, c.location, u"x"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return allFinished(); }, 10s));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    auto r = rows();
    ASSERT_EQ(r.size(), std::size(cases));
    std::reverse(r.begin(), r.end());
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].code, u"PRINTER_PRINT_FAILED") << i;
        EXPECT_EQ(r[i].printRes, cases[i].message) << i;
        EXPECT_EQ(r[i].isFailed, true) << i;
    }
}

TEST_F(PrintPipelineTest, task_results_become_receipts_that_stay_until_acknowledged) {
    PrintSink sink(u"127.0.61.4"_s, kPort);
    const QString key = u"localPrinterReceipt.12.345.678"_s;
    notifyAnswers = false;
    const QString job = jobText(0, u"127.0.61.4"_s, 1, u"t"_s, u",\"taskId\":678"_s);
    // Both handed over at once, so the second comes while the first is surely
    // still pending (a slow machine could otherwise print it first): dropped.
    const Future<Result<void>> first = tasks()->newTask(job);
    const Future<Result<void>> second = tasks()->newTask(job);
    ASSERT_TRUE(await(first).ok());
    ASSERT_TRUE(await(second).ok());
    ASSERT_TRUE(waitFor([&] { return allFinished() && prefs->containsKey(key); }, 10s));
    EXPECT_EQ(sink.jobs.size(), 1);
    EXPECT_EQ(rows().size(), 1u);
    auto stored = Json::parse(prefs->getString(key)->toUtf8()).value();
    EXPECT_EQ(stored[u"status"].toInt(), 1);
    EXPECT_EQ(stored.find(u"remark"), nullptr);
    ASSERT_FALSE(notified.isEmpty());
    EXPECT_TRUE(prefs->containsKey(key));  // refused: kept

    notifyAnswers = true;
    notified.clear();
    await(manager->flushPrintReceipts());
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(notified[0].taskId, 678);
    EXPECT_EQ(notified[0].status, 1);
    EXPECT_FALSE(prefs->containsKey(key));
    await(manager->flushPrintReceipts());
    EXPECT_EQ(notified.size(), 1);

    // A failed task's receipt carries the failure; receipts of another store wait.
    ASSERT_TRUE(prefs->setString(u"localPrinterReceipt.12.346.5"_s, u"{\"status\":1,\"version\":1}"_s).ok());
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"127.0.61.5"_s, 1, u"f"_s, u",\"taskId\":679"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return notified.size() == 2; }, 10s));
    EXPECT_EQ(notified[1].status, 2);
    EXPECT_TRUE(notified[1].remark && notified[1].remark->startsWith(u"打印机连接异常"_s));
    EXPECT_TRUE(prefs->containsKey(u"localPrinterReceipt.12.346.5"_s));
    // Signed out: nothing goes out.
    manager->logout();
    ASSERT_TRUE(prefs->setString(u"localPrinterReceipt.12.345.9"_s, u"{\"status\":1,\"version\":1}"_s).ok());
    await(manager->flushPrintReceipts());
    EXPECT_EQ(notified.size(), 2);
}

TEST_F(PrintPipelineTest, the_drawer_kick_goes_to_connected_and_lan_receipt_printers_only) {
    PrintSink receipt(u"127.0.61.10"_s, kPort), label(u"127.0.61.11"_s, kPort), inner(u"127.0.61.12"_s, kPort),
        second(u"127.0.61.13"_s, kPort);
    auto row = [](QString name, QString address, qint64 type, qint64 location, bool connected) {
        return StorePrinterRow{.deviceLocation = location, .ipAddress = std::move(address), .name = std::move(name),
                               .type = type, .isConnect = connected};
    };
    manager->printerList() = {row(u"Front"_s, u"127.0.61.10"_s, 0, 1, false),
                              row(u"Labels"_s, u"127.0.61.11"_s, 1, 1, true),
                              row(u"InnerPrinter"_s, u"127.0.61.12"_s, 0, 1, true),
                              row(u"Bar"_s, u"127.0.61.13"_s, 0, 1, false),
                              row(u"Placeholder"_s, u"00:11:22:33:44:55"_s, 0, 2, true)};
    ASSERT_TRUE(await(tasks()->newTask({}, {.cashDrawerOpen = true})).ok());
    spin(300ms);
    EXPECT_EQ(receipt.connections, 0);  // no permission at print time
    permissions.insert(u"CheckstandPay.cashDrawer"_s);
    ASSERT_TRUE(await(tasks()->newTask({}, {.cashDrawerOpen = true})).ok());
    ASSERT_TRUE(waitFor([&] { return receipt.jobs.size() == 1 && second.jobs.size() == 1 && tasks()->idle(); }, 10s));
    EXPECT_EQ(receipt.all(), QByteArray::fromHex("1b401b700032fa"));
    EXPECT_EQ(second.all(), QByteArray::fromHex("1b401b700032fa"));
    EXPECT_EQ(label.connections + inner.connections, 0);
    EXPECT_TRUE(rows().empty());
}

TEST_F(PrintPipelineTest, each_queue_prints_one_job_at_a_time_with_a_pause_and_the_queues_run_apart) {
    PrintSink tickets(u"127.0.61.20"_s, kPort), labels(u"127.0.61.21"_s, kPort);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"127.0.61.20"_s, 1, u"t%1"_s.arg(i)))).ok());
    ASSERT_TRUE(await(tasks()->newTask(jobText(1, u"127.0.61.21"_s, 1, u"label"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return tickets.connections == 3 && labels.connections == 1 && allFinished(); }, 30s))
        << state() << "; tickets " << tickets.connections << ", labels " << labels.connections;
    const QList<qint64>& ticketTimes = tickets.acceptedAt;
    const QList<qint64>& labelTimes = labels.acceptedAt;
    // The label does not wait behind the tickets: it would come after the
    // last of them. (Against the second ticket a slow machine could lose the
    // race, since the label is handed over after all three tickets.)
    EXPECT_LT(labelTimes[0], ticketTimes[2]);
    EXPECT_GE(ticketTimes[1] - ticketTimes[0], 190);
    EXPECT_GE(ticketTimes[2] - ticketTimes[1], 190);
    EXPECT_TRUE(labels.all().startsWith("DIRECTION 0\nSIZE 40mm, 30mm\n"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tickets.jobs[i].contains(u"t%1"_s.arg(i).toLatin1()));
}


// A USB transport that answers each job only when the test says so.
struct HeldUsb {
    QList<PrintInfoForPrinter> units;
    QList<Promise<PrintResponse>> answers;
    std::function<Future<PrintResponse>(const PrintInfoForPrinter&)> transport() {
        return [this](const PrintInfoForPrinter& unit) {
            units.append(unit);
            answers.append(Promise<PrintResponse>());
            return answers.last().future();
        };
    }
    void succeed(int i) { answers[i].resolve({u"PRINT_SUCCESS"_s, u"打印成功"_s, units[i].printId}); }
};

const DbPrintLog* rowOf(const std::vector<DbPrintLog>& rows, const QString& marker) {
    for (const DbPrintLog& r : rows)
        if (r.body.contains(marker)) return &r;
    return nullptr;
}

TEST_F(PrintPipelineTest, a_lan_address_with_leading_zeros_prints_on_the_printer_it_names) {
    PrintSink thirty(u"127.0.61.30"_s, kPort), twentyFour(u"127.0.61.24"_s, kPort);  // 030 read as octal is 24
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"127.0.61.030"_s, 1, u"zeros"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return thirty.jobs.size() == 1 && allFinished(); }, 10s));
    EXPECT_TRUE(thirty.jobs.first().contains("zeros"));
    EXPECT_EQ(twentyFour.connections, 0);
    EXPECT_EQ(rows().at(0).code, u"PRINT_SUCCESS");
}

TEST_F(PrintPipelineTest, drawer_kicks_go_out_in_row_order_each_after_the_one_before_it) {
    // The first printer holds its kick (paused), so the second may not be
    // reached before it goes on and the kick ends.
    PrintSink first(u"127.0.61.40"_s, kPort, PrintSink::Mode::pause, 1), second(u"127.0.61.41"_s, kPort),
        third(u"127.0.61.42"_s, kPort);
    auto row = [](QString address) {
        return StorePrinterRow{.deviceLocation = 1, .ipAddress = std::move(address), .name = u"P"_s, .type = 0, .isConnect = false};
    };
    manager->printerList() = {row(u"127.0.61.40"_s), row(u"127.0.61.41"_s), row(u"127.0.61.42"_s)};
    permissions.insert(u"CheckstandPay.cashDrawer"_s);
    ASSERT_TRUE(await(tasks()->newTask({}, {.cashDrawerOpen = true})).ok());
    ASSERT_TRUE(waitFor([&] { return first.paused(); }, 10s)) << state();
    spin(300ms);
    EXPECT_EQ(second.connections, 0) << "the second kick did not wait for the first";
    first.resume();
    ASSERT_TRUE(waitFor([&] { return third.connections == 1 && tasks()->idle(); }, 30s))
        << state() << "; connections " << first.connections << ", " << second.connections << ", " << third.connections;
    ASSERT_EQ(first.connections, 1);
    ASSERT_EQ(second.connections, 1);
    EXPECT_EQ(first.all(), esc_printer::openCashDrawer()) << "the first kick, whole";
    EXPECT_GE(third.acceptedAt[0], second.acceptedAt[0]);
}

TEST_F(PrintPipelineTest, a_usb_result_after_sign_out_is_dropped_and_the_row_stays_printing) {
    HeldUsb usb;
    manager->environment().usbPrint = usb.transport();
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"usb-7"_s, 2, u"handover"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return usb.units.size() == 1 && !rows().empty() && rows()[0].code == u"PRINTING"; }, 10s));
    manager->logout();
    initialised = false;  // signed out: the global state is no longer initialised
    usb.succeed(0);
    spin(300ms);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].code, u"PRINTING");
    EXPECT_EQ(r[0].isFailed, std::nullopt);
    EXPECT_EQ(r[0].printRes, u"正在打印，尚未收到结果");
}

// A USB ticket that fails after the cashier signed out: the row says it
// failed, as the toast told him (a success then stays "printing", since the
// sign-out drops what the channel reports).
TEST_F(PrintPipelineTest, a_usb_failure_after_sign_out_is_recorded_as_well_as_told) {
    QStringList toasts;
    manager->environment().toast = [&toasts](const QString& text) { toasts << text; };
    HeldUsb usb;
    manager->environment().usbPrint = usb.transport();
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"usb-8"_s, 2, u"#LATE-FAIL#"_s, u",\"taskId\":950"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return usb.units.size() == 1 && !rows().empty() && rows()[0].code == u"PRINTING"; }, 10s));
    manager->logout();
    initialised = false;
    usb.answers[0].resolve({u"PRINTER_PRINT_FAILED"_s, u"打印机连接失败：设备已断开"_s, usb.units[0].printId});
    ASSERT_TRUE(waitFor([&] { return !rows().empty() && rows()[0].code == u"PRINTER_PRINT_FAILED"; }, 5s))
        << rows()[0].code.value_or(u"-"_s).toStdString();
    const auto r = rows();
    EXPECT_EQ(r[0].isFailed, true);
    EXPECT_EQ(r[0].printRes, u"打印机连接失败：设备已断开");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].contains(u"打印机连接失败：设备已断开"_s)) << toasts[0].toStdString();
    EXPECT_TRUE(tasks()->queuedIds().isEmpty());
    // Signed out: no receipt goes out now; the task is the back-end's to tell.
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(PrintPipelineTest, a_processor_torn_down_while_its_row_is_written_queues_and_prints_nothing) {
    PrintSink sink(u"127.0.61.50"_s, kPort);
    // The row's answer comes from the database thread on a later turn; the
    // engine (and its processor) is gone by then.
    (void)tasks()->newTask(jobText(0, u"127.0.61.50"_s, 1, u"late"_s));
    manager.reset();
    spin(500ms);
    EXPECT_EQ(sink.connections, 0);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].code, u"PRINT_QUEUED");
}

// A pushed text of megabytes is read off the UI thread: a short job pushed
// right after it waits its turn, so both print in the order they came; an
// unreadable one is refused to its caller with no row; one still being read
// when the engine goes keeps its queued row, for the next sign-in to print.
TEST_F(PrintPipelineTest, a_long_pushed_text_read_elsewhere_keeps_its_turn_and_its_row) {
    PrintSink sink(u"127.0.61.70"_s, kPort);
    const QString filler(PrintTaskProcessor::kReadOnPoolFrom, u'z');
    const Future<Result<void>> first = tasks()->newTask(jobText(0, u"127.0.61.70"_s, 1, u"#LONG#"_s + filler));
    const Future<Result<void>> second = tasks()->newTask(jobText(0, u"127.0.61.70"_s, 1, u"#SHORT#"_s));
    EXPECT_TRUE(await(first).ok());
    EXPECT_TRUE(await(second).ok());
    ASSERT_TRUE(waitFor([&] { return sink.connections == 2 && allFinished(); }, 20s)) << state();
    EXPECT_TRUE(sink.jobs[0].contains("#LONG#"));
    EXPECT_TRUE(sink.jobs[1].contains("#SHORT#"));
    auto r = rows();  // newest first
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[1].body.contains(u"#LONG#"_s));
    EXPECT_GT(r[0].id, r[1].id);

    const QString cut = jobText(0, u"127.0.61.70"_s, 1, filler).chopped(2);
    const Result<void> refused = await(tasks()->newTask(cut));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(rows().size(), 2u);

    (void)tasks()->newTask(jobText(0, u"127.0.61.70"_s, 1, u"#GONE#"_s + filler));
    manager.reset();
    ASSERT_TRUE(waitFor([&] { return rows().size() == 3u; }, 10s));
    r = rows();
    EXPECT_TRUE(r[0].body.contains(u"#GONE#"_s));
    EXPECT_EQ(r[0].code, u"PRINT_QUEUED");
    EXPECT_EQ(sink.connections, 2);
}

// A printer that stops reading may yet go on: its job is neither failed
// nor reported while it holds the connection. Switched off with the job
// unread, it resets the connection: then the failure is told and the task
// reported failed.
TEST_F(PrintPipelineTest, a_printer_that_stops_reading_holds_its_job_until_it_goes_and_then_the_task_is_reported_failed) {
    auto deaf = std::make_unique<PrintSink>(u"127.0.61.60"_s, kPort, PrintSink::Mode::stopReading);
    // More than the printer's and this side's buffers hold: bytes stay unsent.
    const QString big = QString(4 << 20, u'z');
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"127.0.61.60"_s, 1, u"#DEAF#"_s + big, u",\"taskId\":901"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return deaf->connections == 1 && !rows().empty() && rows()[0].code == u"PRINTING"; }, 10s))
        << state();
    spin(300ms);
    EXPECT_EQ(rows()[0].code, u"PRINTING") << "failed while the printer held the connection";
    EXPECT_TRUE(notified.isEmpty());
    deaf.reset();  // switched off
    ASSERT_TRUE(waitFor([&] { return allFinished(); }, 20s)) << state();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].code, u"PRINTER_PRINT_FAILED");
    const QString message = r[0].printRes.value_or(QString());
    EXPECT_TRUE(message.startsWith(u"打印异常："_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"reset"_s)) << message.toStdString();
    // The receipt tells the back-end, whose failed tasks the notice shows.
    ASSERT_TRUE(waitFor([&] { return !notified.isEmpty(); }, 5s));
    EXPECT_EQ(notified[0].taskId, 901);
    EXPECT_EQ(notified[0].status, 2);
    EXPECT_EQ(notified[0].remark, message);
}

TEST_F(PrintPipelineTest, jobs_a_crash_left_are_taken_up_once_queued_ones_printed_and_the_one_being_sent_reported) {
    // The first run: the USB printer never answers its first ticket, so the
    // rest wait behind it; a job of another store waits too.
    HeldUsb firstRun;
    PrinterEnvironment env = environment();
    env.usbPrint = firstRun.transport();
    env.queueGap = 0ms;
    manager = std::make_unique<KeloPrinterManager>(env);
    manager->login();
    const QString label = jobText(1, u"usb-2"_s, 2, u"#Q3#"_s, u",\"taskId\":803"_s).replace(u"\"paperType\":1,"_s, u"\"paperType\":10,"_s);
    for (const QString& job : {jobText(0, u"usb-1"_s, 2, u"#SENDING#"_s, u",\"taskId\":801,\"orderDisplayNo\":\"8801\""_s),
                               jobText(0, u"usb-1"_s, 2, u"#Q1#"_s, u",\"taskId\":802"_s),
                               jobText(0, u"usb-1"_s, 2, u"#Q2#"_s), label})
        ASSERT_TRUE(await(tasks()->newTask(job)).ok());
    ASSERT_TRUE(waitFor([&] { return firstRun.units.size() == 2; }, 10s));  // the ticket held, the label held
    ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 346).ok());
    manager->login();
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"usb-9"_s, 2, u"#OTHER#"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return firstRun.units.size() == 3; }, 10s));
    // The crash: the engine goes without a word; the files stay.
    manager.reset();
    ASSERT_TRUE(prefs->flush().ok());
    prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
    ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
    // The label was being sent too, and its result had reached its task's
    // receipt, not yet its row; the queued tickets were not sent.
    firstRun.units.clear();
    ASSERT_TRUE(prefs->setString(u"localPrinterReceipt.12.345.803"_s, u"{\"status\":1,\"version\":1}"_s).ok());

    QList<PrintInfoForPrinter> printed;
    env = environment();
    env.queueGap = 0ms;
    QStringList told;
    env.notice = [&told](const QString& text, int) { told << text; };
    env.usbPrint = [&printed](const PrintInfoForPrinter& unit) {
        printed.append(unit);
        return Future<PrintResponse>::ready({u"PRINT_SUCCESS"_s, u"打印成功"_s, unit.printId});
    };
    auto restart = [&] {
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
    };
    restart();
    ASSERT_TRUE(waitFor([&] { return printed.size() == 2 && allFinished(); }, 10s));
    spin(300ms);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].printData.contains("#Q1#"));
    EXPECT_TRUE(printed[1].printData.contains("#Q2#"));
    EXPECT_EQ(printed[0].commandType, u"esc");
    std::vector<DbPrintLog> all = rows();
    ASSERT_EQ(all.size(), 4u);
    const DbPrintLog* sending = rowOf(all, u"#SENDING#"_s);
    ASSERT_TRUE(sending);
    // It may have printed: not sent again, and not counted as printed.
    const QString interrupted = u"打印中断：应用在打印时退出，不能确认是否已打印"_s;
    EXPECT_EQ(sending->code, u"PRINTER_PRINT_FAILED");
    EXPECT_EQ(sending->isFailed, true);
    EXPECT_EQ(sending->printRes, interrupted);
    for (const char* marker : {"#Q1#", "#Q2#", "#Q3#"})
        EXPECT_EQ(rowOf(all, QString::fromLatin1(marker))->code, u"PRINT_SUCCESS") << marker;
    // The back-end hears of the printed tasks, the label as its receipt
    // says, and of the one being sent that nobody knows whether it printed;
    // the cashier hears which job it was, on which printer.
    ASSERT_TRUE(waitFor([&] { return notified.size() == 3; }, 5s));
    spin(300ms);
    std::map<qint64, qint64> status;
    for (const Notify& n : notified) status[n.taskId] = n.status;
    EXPECT_EQ(status, (std::map<qint64, qint64>{{801, 2}, {802, 1}, {803, 1}}));
    for (const Notify& n : notified) {
        if (n.taskId == 801) {
            EXPECT_EQ(n.remark, interrupted);
        }
    }
    ASSERT_EQ(told.size(), 1) << told.join(u" | "_s).toStdString();
    EXPECT_EQ(told[0], t().services.printer.interruptedAtRestart(u"打印任务 #8801（usb-1）"_s));
    // The other store's job is left for that store's own sign-in.
    PrintLogApi other(12, 346, db.get());
    auto left = await(other.unfinishedLogs());
    ASSERT_TRUE(left.ok());
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ(left->at(0).code, u"PRINTING");

    // A second restart finds nothing left to do.
    restart();
    spin(500ms);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(notified.size(), 3);
    EXPECT_EQ(told.size(), 1);
}

// A row an earlier run left queued, made at one time, and the restart at
// another: only a ticket of the last ten minutes prints, also across
// midnight (a business day runs past it); the others end failed, and their
// back-end task says so.
TEST_F(PrintPipelineTest, at_a_restart_only_recent_tickets_left_queued_print_and_never_a_hand_over_ticket) {
    manager.reset();
    const QDate day(2026, 3, 10);
    // Each case sets the clock itself; the guard gives the real time back.
    const test::ClockGuard clockGuard(QDateTime(day, QTime(0, 0)));
    struct Case {
        const char* marker;
        QDateTime made;
        QDateTime restart;
        qint64 printType;
        bool prints;
    };
    const Case cases[] = {
        {"#FRESH#", QDateTime(day, QTime(12, 4)), QDateTime(day, QTime(12, 5)), 1, true},
        {"#TEN-MINUTES#", QDateTime(day, QTime(11, 55)), QDateTime(day, QTime(12, 5)), 1, true},
        {"#ELEVEN-MINUTES#", QDateTime(day, QTime(11, 54)), QDateTime(day, QTime(12, 5)), 1, false},
        {"#BEFORE-MIDNIGHT#", QDateTime(day.addDays(-1), QTime(23, 58)), QDateTime(day, QTime(0, 2)), 1, true},
        {"#LAST-NIGHT#", QDateTime(day.addDays(-1), QTime(23, 50)), QDateTime(day, QTime(0, 5)), 1, false},
        {"#YESTERDAY-NOW#", QDateTime(day.addDays(-1), QTime(12, 4)), QDateTime(day, QTime(12, 5)), 1, false},
        {"#HANDOVER#", QDateTime(day, QTime(12, 4, 30)), QDateTime(day, QTime(12, 5)), PrintInfoFromMqtt::kHandoverPrintType, false},
    };
    PrintLogApi api(12, 345, db.get());
    qint64 task = 820;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        ++task;
        Clock::set(c.made);
        const PrintInfoFromMqtt job =
            PrintInfoFromMqtt::fromJson(Json::parse(jobText(0, u"usb-1"_s, 2, QString::fromLatin1(c.marker)).toUtf8()).value()).value();
        DbPrintLog row;
        row.body = job.body;
        row.number = 1;
        row.paperType = 1;
        row.printType = c.printType;
        row.deviceLocation = 2;
        row.printerIdentifier = u"usb-1"_s;
        row.printerName = u"-"_s;
        row.printRes = u"等待打印"_s;
        row.code = u"PRINT_QUEUED"_s;
        const Result<qint64> id = await(api.add(row));
        ASSERT_TRUE(id.ok());
        Json journal{Json::Object{}};
        journal.set(QString::number(*id), task);
        ASSERT_TRUE(prefs->setString(KeloPrinterManager::taskJournalKey(12, 345), QString::fromUtf8(Json::write(journal))).ok());

        // The restart.
        Clock::set(c.restart);
        QList<PrintInfoForPrinter> printed;
        notified.clear();
        PrinterEnvironment env = environment();
        env.queueGap = 0ms;
        env.usbPrint = [&printed](const PrintInfoForPrinter& unit) {
            printed.append(unit);
            return Future<PrintResponse>::ready({u"PRINT_SUCCESS"_s, u"打印成功"_s, unit.printId});
        };
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
        ASSERT_TRUE(waitFor([&] { return allFinished() && !notified.isEmpty(); }, 10s));
        spin(200ms);
        EXPECT_EQ(printed.size(), c.prints ? 1 : 0);
        if (!printed.isEmpty()) {
            EXPECT_TRUE(printed[0].printData.contains(c.marker));
        }
        const std::vector<DbPrintLog> all = rows();
        const DbPrintLog* left = rowOf(all, QString::fromLatin1(c.marker));
        ASSERT_TRUE(left);
        EXPECT_EQ(left->code, c.prints ? u"PRINT_SUCCESS"_s : u"PRINTER_PRINT_FAILED"_s);
        if (!c.prints) {
            EXPECT_EQ(left->printRes, t().services.printer.printExpired);
        }
        // The back-end hears that an expired one was not printed, so it can be printed by hand.
        ASSERT_EQ(notified.size(), 1);
        EXPECT_EQ(notified[0].taskId, task);
        EXPECT_EQ(notified[0].status, c.prints ? 1 : 2);
        manager.reset();
    }
}

}  // namespace

namespace {

// Every way a ticket fails, each through its real peer: the cashier is told
// at once, with the row's message, and a printed ticket tells nothing.
TEST_F(PrintPipelineTest, every_failed_print_tells_the_cashier_at_once) {
    QStringList toasts;
    manager->environment().toast = [&toasts](const QString& text) { toasts << text; };
    struct Case {
        const char* name;
        std::optional<PrintSink::Mode> mode;  // none: nothing listens
        qint64 location;
        QString address;
        qint64 size;
    };
    const QString missingDevice = dir.filePath(u"gone/lp0"_s);
    const Case cases[] = {
        {"refuses", std::nullopt, 1, u"127.0.61.73"_s, 10},
        {"closes half way", PrintSink::Mode::closeAfter, 1, u"127.0.61.71"_s, 8 << 20},
        {"resets half way", PrintSink::Mode::resetAfter, 1, u"127.0.61.72"_s, 8 << 20},
        {"invalid address", std::nullopt, 1, u"127.0.61"_s, 10},
        {"bluetooth", std::nullopt, 3, u"00:11:22:33:44:66"_s, 10},
        {"usb device gone", std::nullopt, 2, missingDevice, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PrintSink> sink;
        if (c.mode) sink = std::make_unique<PrintSink>(c.address, kPort, *c.mode, 1 << 20);
        const QString marker = u"#%1#"_s.arg(QString::fromLatin1(c.name));
        toasts.clear();
        ASSERT_TRUE(await(tasks()->newTask(jobText(0, c.address, c.location, marker + QString(c.size, u'z')))).ok());
        const DbPrintLog* row = nullptr;
        std::vector<DbPrintLog> all;
        ASSERT_TRUE(waitFor(
            [&] {
                all = rows();
                row = rowOf(all, marker);
                return row && row->code == u"PRINTER_PRINT_FAILED" && !toasts.isEmpty();
            },
            10s))
            << "toasts: " << toasts.join(u" | "_s).toStdString();
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_TRUE(toasts[0].startsWith(u"打印异常："_s)) << toasts[0].toStdString();
        EXPECT_TRUE(toasts[0].contains(row->printRes.value_or(u"?"_s).remove(u"打印异常："_s))) << toasts[0].toStdString();
        ASSERT_TRUE(waitFor([&] { return tasks()->idle(); }, 10s));
    }
    PrintSink fine(u"127.0.61.79"_s, kPort);
    toasts.clear();
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"127.0.61.79"_s, 1, u"#FINE#"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return fine.jobs.size() == 1 && allFinished(); }, 10s)) << [&] {
        // What kept it from ending, for a failure seen only in loaded runs.
        QStringList codes;
        for (const DbPrintLog& r : rows()) codes << r.code.value_or(u"-"_s);
        return QStringLiteral("sink listening %1, connections %2, jobs %3, idle %4, queued %5, rows %6")
            .arg(fine.listening())
            .arg(fine.connections)
            .arg(fine.jobs.size())
            .arg(tasks()->idle())
            .arg(tasks()->queuedIds().size())
            .arg(codes.join(u' '))
            .toStdString();
    }();
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u" | "_s).toStdString();
}

}  // namespace

namespace {

// The print log is locked by another process when a job comes: the job
// prints all the same, its receipt goes out, and its row is written with
// its result once the log takes it.
TEST_F(PrintPipelineTest, a_job_the_log_could_not_take_prints_and_its_row_is_written_later) {
    if (!SqliteLockHolder::available()) GTEST_SKIP() << "no sqlite3 program here";
    manager->environment().logRetryInterval = 200ms;
    PrintSink sink(u"127.0.61.80"_s, kPort);
    ASSERT_TRUE(rows().empty());  // the file exists
    SqliteLockHolder lock(dir.filePath(u"print.sqlite"_s));
    ASSERT_TRUE(lock.hold());
    ASSERT_TRUE(await(tasks()->newTask(jobText(0, u"127.0.61.80"_s, 1, u"#LATE#"_s, u",\"taskId\":950"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return sink.jobs.size() == 1 && sink.jobs[0].contains("#LATE#"); }, 30s));
    ASSERT_TRUE(waitFor([&] { return !notified.isEmpty(); }, 10s));
    EXPECT_EQ(notified[0].taskId, 950);
    EXPECT_EQ(notified[0].status, 1);
    lock.release();
    std::vector<DbPrintLog> all;
    ASSERT_TRUE(waitFor(
        [&] {
            all = rows();
            const DbPrintLog* row = rowOf(all, u"#LATE#"_s);
            return row && row->code != u"PRINT_QUEUED" && row->code != u"PRINTING";
        },
        20s));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].code, u"PRINT_SUCCESS");
    EXPECT_EQ(all[0].printRes, u"打印成功");
    EXPECT_EQ(all[0].isFailed, false);
    spin(500ms);
    EXPECT_EQ(rows().size(), 1u) << "written once";
    EXPECT_EQ(sink.jobs.size(), 1);
}

}  // namespace

namespace {

// How often the sink got a job that carries `marker`.
int printedWith(const PrintSink& sink, const QByteArray& marker) {
    int n = 0;
    for (const QByteArray& job : sink.jobs) n += job.contains(marker) ? 1 : 0;
    return n;
}

// A back-end task pushed again while its job waits or prints is that job: it
// is dropped. Pushed again once it has printed, it is a reprint asked for (at
// the back office, at another terminal, here): it prints as the first did,
// after a restart of the engine too, and its task is reported each time.
TEST_F(PrintPipelineTest, a_task_pushed_again_while_it_prints_is_dropped_and_once_printed_prints_again) {
    PrintSink sink(u"127.0.61.90"_s, kPort);
    const QString job = jobText(0, u"127.0.61.90"_s, 1, u"#AGAIN#"_s, u",\"taskId\":7001"_s);
    const Future<Result<void>> first = tasks()->newTask(job);
    const Future<Result<void>> second = tasks()->newTask(job);
    ASSERT_TRUE(await(first).ok());
    ASSERT_TRUE(await(second).ok());
    ASSERT_TRUE(waitFor([&] { return sink.jobs.size() == 1 && allFinished() && notified.size() == 1; }, 10s)) << state();
    ASSERT_TRUE(await(tasks()->newTask(job)).ok());
    ASSERT_TRUE(waitFor([&] { return printedWith(sink, "#AGAIN#") == 2 && allFinished() && notified.size() == 2; }, 10s))
        << state();
    manager = std::make_unique<KeloPrinterManager>(environment());
    manager->login();
    ASSERT_TRUE(await(tasks()->newTask(job)).ok());
    ASSERT_TRUE(waitFor([&] { return printedWith(sink, "#AGAIN#") == 3 && allFinished() && notified.size() == 3; }, 10s))
        << state();
    spin(300ms);
    EXPECT_EQ(printedWith(sink, "#AGAIN#"), 3);
    for (const Notify& n : notified) EXPECT_EQ(std::pair(n.taskId, n.status), std::pair(qint64(7001), qint64(1)));
    EXPECT_EQ(rows().size(), 3u);
}

// The engine started again for the same store (the goods page reads the
// store's state again as it opens) while a task's job is being logged: the
// task pushed again meanwhile is that job still, and prints nothing.
TEST_F(PrintPipelineTest, a_task_pushed_again_across_a_new_start_of_the_engine_while_its_job_is_logged_prints_once) {
    PrintSink sink(u"127.0.61.91"_s, kPort);
    const QString job = jobText(0, u"127.0.61.91"_s, 1, u"#RESTARTED#"_s, u",\"taskId\":7002"_s);
    const Future<Result<void>> first = tasks()->newTask(job);
    PrintTaskProcessor* before = tasks();
    manager->login();
    ASSERT_NE(tasks(), before);
    const Future<Result<void>> second = tasks()->newTask(job);
    ASSERT_TRUE(await(first).ok());
    ASSERT_TRUE(await(second).ok());
    ASSERT_TRUE(waitFor([&] { return printedWith(sink, "#RESTARTED#") >= 1 && allFinished() && !notified.isEmpty(); }, 10s))
        << state();
    spin(500ms);
    EXPECT_EQ(printedWith(sink, "#RESTARTED#"), 1);
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(std::pair(notified[0].taskId, notified[0].status), std::pair(qint64(7002), qint64(1)));
    EXPECT_EQ(rows().size(), 1u);
}

// A printer that takes no bytes holds its job, neither failed nor reported.
// Some seconds after its bytes began to go the cashier is told that it is not
// taking the job, with the jobs waiting behind it (one for another printer
// named with that printer), and told again when one more joins them; once the
// printer takes it, the rest print and nothing more is told.
TEST_F(PrintPipelineTest, a_printer_taking_nothing_holds_its_job_and_the_cashier_is_told_of_it_and_the_jobs_behind) {
    const test::ClockGuard clockGuard(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    QStringList told;
    manager->environment().notice = [&told](const QString& text, int) { told << text; };
    QStringList failures;
    manager->environment().toast = [&failures](const QString& text) { failures << text; };
    HeldUsb usb;
    manager->environment().usbPrint = usb.transport();
    manager->environment().queueGap = 0ms;
    StorePrinterRow counter, kitchen;
    counter.ipAddress = u"usb-1"_s;
    counter.name = u"前台小票机"_s;
    kitchen.ipAddress = u"usb-2"_s;
    kitchen.name = u"后厨小票机"_s;
    manager->printerList() = {counter, kitchen};
    const qint64 receipt = KeloPrintTemplate::code(KeloPrintTplType::eatIn);
    auto job = [&](const QString& ip, const QString& number) {
        return jobText(0, ip, 2, u"#"_s + number + u'#',
                       u",\"taskId\":%1,\"printType\":%2,\"orderDisplayNo\":\"%3\""_s.arg(number).arg(receipt).arg(number));
    };
    for (const QString& text : {job(u"usb-1"_s, u"101"_s), job(u"usb-1"_s, u"102"_s), job(u"usb-2"_s, u"103"_s)})
        ASSERT_TRUE(await(tasks()->newTask(text)).ok());
    ASSERT_TRUE(waitFor([&] { return usb.units.size() == 1; }, 10s)) << state();
    const QDateTime sent = Clock::now();
    Clock::set(sent.addMSecs(14900));
    spin(200ms);
    EXPECT_TRUE(told.isEmpty()) << told.join(u" | "_s).toStdString();
    Clock::set(sent.addSecs(15));
    ASSERT_TRUE(waitFor([&] { return told.size() == 1; }, 5s));
    const QString eatIn = KeloPrintTemplate::localizedText(KeloPrintTplType::eatIn);
    const auto& texts = t().services.printer;
    EXPECT_EQ(told[0], texts.notTaking(u"前台小票机"_s, eatIn + u" #101"_s) +
                           texts.waitingBehind(u"2"_s, eatIn + u" #102、"_s + eatIn + u" #103（后厨小票机）"_s));
    ASSERT_TRUE(await(tasks()->newTask(job(u"usb-1"_s, u"104"_s))).ok());
    ASSERT_TRUE(waitFor([&] { return told.size() == 2; }, 5s));
    EXPECT_EQ(told[1], texts.notTaking(u"前台小票机"_s, eatIn + u" #101"_s) +
                           texts.waitingBehind(u"3"_s, eatIn + u" #102、"_s + eatIn + u" #103（后厨小票机）、"_s + eatIn +
                                                           u" #104"_s));
    // Held, not failed: the row still says printing, the back-end hears nothing.
    spin(200ms);
    const std::vector<DbPrintLog> held = rows();
    ASSERT_TRUE(rowOf(held, u"#101#"_s));
    EXPECT_EQ(rowOf(held, u"#101#"_s)->code, u"PRINTING");
    EXPECT_TRUE(notified.isEmpty());

    // The printer goes on: the rest print one after the other, each well
    // within the bound, and nothing more is told.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(waitFor([&] { return usb.units.size() == i + 1; }, 10s)) << i << state();
        Clock::set(Clock::now().addSecs(5));
        usb.succeed(i);
    }
    ASSERT_TRUE(waitFor([&] { return allFinished() && notified.size() == 4; }, 10s)) << state();
    Clock::set(Clock::now().addSecs(60));
    spin(200ms);
    EXPECT_EQ(told.size(), 2) << told.join(u" | "_s).toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u" | "_s).toStdString();
    for (const Notify& n : notified) EXPECT_EQ(n.status, 1) << n.taskId;
}

}  // namespace

