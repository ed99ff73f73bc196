#include "fixture_backend/fixture_backend.h"
#include "i18n/locale_settings.h"
#include "services/printer/kelo_printer_net_print.h"
#include "services/printer/kelo_printer_net_scanner.h"
#include "services/printer/model/kelo_printer_model.h"
#include "print_sink.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <array>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr quint16 kPort = 9100;

PrintResponse await(Future<PrintResponse> f) {
    std::optional<PrintResponse> out;
    QObject receiver;
    f.then(&receiver, [&](const PrintResponse& r) { out = r; });
    EXPECT_TRUE(waitUntil([&] { return out.has_value(); }, 30000));
    return out.value_or(PrintResponse{});
}

class NetPrintTest : public ::testing::Test {
protected:
    NetPrintSettings settings{.port = kPort, .connectTimeout = 1000ms};
    KeloPrinterNetPrint net{settings};
    void SetUp() override { net.init(); }
};

TEST_F(NetPrintTest, a_printer_that_takes_the_job_and_closes_prints_it) {
    PrintSink sink(u"127.0.31.2"_s, kPort);
    ASSERT_TRUE(sink.listening());
    const QByteArray job = QByteArray(300000, 'x') + "end";
    const PrintResponse r = await(net.netPrint(u"127.0.31.2"_s, job, 42));
    EXPECT_EQ(r.code, u"PRINT_SUCCESS");
    EXPECT_EQ(r.message, u"打印成功");
    EXPECT_EQ(r.printId, 42);
    EXPECT_EQ(sink.all(), job);
}

TEST_F(NetPrintTest, addresses_are_checked_and_read_as_decimal) {
    struct Case {
        const char* ip;
        bool valid;
    };
    for (const Case& c : {Case{"192.168.1.256", false}, Case{" 192.168.1.5", false}, Case{"1.2.3", false},
                          Case{"1.2.3.4.5", false}, Case{"1..2.3", false}, Case{"", false}, Case{"1.2.3.a", false},
                          Case{"010.001.0.1", true}, Case{"255.255.255.255", true}})
        EXPECT_EQ(KeloPrinterNetPrint::validateIPAddress(QString::fromLatin1(c.ip)), c.valid) << c.ip;
    LocaleSettings::instance().setLocale(AppLocale::en);
    const PrintResponse bad = await(net.netPrint(u"10.0.0.256"_s, "x", 3));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(bad.code, u"PRINTER_PRINT_FAILED");
    EXPECT_EQ(bad.message, u"Invalid printer IP: 10.0.0.256");
    // "010" is ten, not eight.
    PrintSink ten(u"127.0.31.10"_s, kPort);
    PrintSink eight(u"127.0.31.8"_s, kPort);
    EXPECT_EQ(await(net.netPrint(u"127.0.31.010"_s, "hello", 1)).code, u"PRINT_SUCCESS");
    EXPECT_EQ(ten.all(), "hello");
    EXPECT_EQ(eight.connections, 0);
}

TEST(LanPrinterPort, is_the_setting_when_it_is_a_port_number_else_9100) {
    const QByteArray saved = qgetenv("KELO_PRINTER_PORT");
    const struct {
        const char* value;
        quint16 port;
    } cases[] = {{"", 9100}, {"19100", 19100}, {"1", 1}, {"65535", 65535},
                 {"0", 9100}, {"65536", 9100}, {"-5", 9100}, {"91a", 9100}};
    for (const auto& c : cases) {
        qputenv("KELO_PRINTER_PORT", c.value);
        EXPECT_EQ(lanPrinterPort(), c.port) << c.value;
        EXPECT_EQ(NetPrintSettings{}.port, c.port) << c.value;
    }
    if (saved.isNull()) qunsetenv("KELO_PRINTER_PORT");
    else qputenv("KELO_PRINTER_PORT", saved);
}

TEST_F(NetPrintTest, misbehaving_printers_fail_the_job_with_the_cause) {
    struct Case {
        const char* name;
        PrintSink::Mode mode;
        qint64 limit;
        qint64 size;
        const char* cause;  // part of the message
        const char* prefix;  // a printer not reached, or one that failed the job once reached
    };
    const Case cases[] = {
        {"refuses", PrintSink::Mode::record, -1, 10, "Connection refused", "打印机连接异常: "},
        {"closes after half", PrintSink::Mode::closeAfter, 1 << 20, 8 << 20, "", "打印异常："},
        {"resets", PrintSink::Mode::resetAfter, 1 << 20, 8 << 20, "", "打印异常："},
    };
    int n = 20;
    for (const Case& c : cases) {
        const QString ip = u"127.0.31."_s + QString::number(++n);
        std::unique_ptr<PrintSink> sink;
        if (c.limit >= 0) sink = std::make_unique<PrintSink>(ip, kPort, c.mode, c.limit);
        const PrintResponse r = await(net.netPrint(ip, QByteArray(c.size, 'z'), 7));
        EXPECT_EQ(r.code, u"PRINTER_PRINT_FAILED") << c.name;
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.prefix))) << c.name << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.cause))) << c.name << r.message.toStdString();
    }
}

// A printer paused mid-job (paper, cover) holds the connection open and
// takes the rest when it goes on: the job waits for it, whatever the pause,
// and is printed once, whole. The pause is the printer's own (a few seconds
// stand for the half minute a cashier takes to change the paper).
TEST_F(NetPrintTest, a_printer_paused_mid_job_and_going_on_prints_it_once_and_is_never_failed_meanwhile) {
    struct Case {
        const char* name;
        qint64 size;  // a job its buffers take whole, and one they do not
    };
    int n = 40;
    for (const Case& c : {Case{"small ticket", 600}, Case{"ticket larger than every buffer", 8 << 20}}) {
        SCOPED_TRACE(c.name);
        const QString ip = u"127.0.31."_s + QString::number(n++);
        PrintSink sink(ip, kPort, PrintSink::Mode::pause, 100);
        sink.pauseFor = 1500ms;
        QByteArray job = QByteArray(c.size, 'z');
        job.prepend("head");
        job.append("tail");
        std::optional<PrintResponse> result;
        bool pausedWhenAnswered = false;
        QObject receiver;
        net.netPrint(ip, job, 5).then(&receiver, [&](const PrintResponse& r) {
            pausedWhenAnswered = !sink.resumed;
            result = r;
        });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 30000)) << "the job never ended";
        EXPECT_FALSE(pausedWhenAnswered) << "answered while the printer held the job: " << result->message.toStdString();
        EXPECT_EQ(result->code, u"PRINT_SUCCESS"_s) << result->message.toStdString();
        EXPECT_EQ(result->message, u"打印成功"_s);
        ASSERT_EQ(sink.jobs.size(), 1);
        EXPECT_EQ(sink.jobs.first(), job) << "the whole job, once";
    }
}

// A printer that takes nothing, or takes everything and keeps the
// connection, may still print: the job is not failed while the printer
// holds the connection. When the printer goes away the outcome is told:
// one that had read everything printed it, one that leaves unread bytes
// resets the connection and the job fails with the cause.
TEST_F(NetPrintTest, a_printer_holding_the_connection_keeps_the_job_until_it_closes_or_resets) {
    struct Case {
        const char* name;
        PrintSink::Mode mode;
        bool printed;
    };
    const Case cases[] = {
        {"answers, then closes", PrintSink::Mode::answer, true},
        {"reads all, closes only when switched off", PrintSink::Mode::neverClose, true},
        // Its kernel acknowledges the small job into its buffer all the same.
        {"never reads, then switched off", PrintSink::Mode::stopReading, false},
    };
    int n = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ip = u"127.0.31."_s + QString::number(n++);
        auto sink = std::make_unique<PrintSink>(ip, kPort, c.mode);
        std::optional<PrintResponse> result;
        QObject receiver;
        net.netPrint(ip, "ticket", 5).then(&receiver, [&](const PrintResponse& r) { result = r; });
        if (c.mode != PrintSink::Mode::answer) {
            // The printer has the job and holds the connection: still waiting.
            ASSERT_TRUE(waitUntil([&] {
                return c.mode == PrintSink::Mode::neverClose ? sink->all() == "ticket" : sink->connections == 1;
            }));
            QCoreApplication::processEvents();
            EXPECT_FALSE(result.has_value()) << result->message.toStdString();
            sink.reset();  // switched off
        }
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->code, c.printed ? u"PRINT_SUCCESS"_s : u"PRINTER_PRINT_FAILED"_s) << result->message.toStdString();
        if (!c.printed) {
            EXPECT_TRUE(result->message.startsWith(u"打印异常："_s)) << result->message.toStdString();
            EXPECT_TRUE(result->message.contains(u"reset"_s)) << result->message.toStdString();
        }
    }
}

TEST_F(NetPrintTest, a_slow_printer_does_not_hold_up_another) {
    PrintSink slow(u"127.0.31.50"_s, kPort, PrintSink::Mode::pause, 2);
    PrintSink fast(u"127.0.31.51"_s, kPort);
    std::optional<PrintResponse> slowDone, fastDone;
    QObject receiver;
    net.netPrint(u"127.0.31.50"_s, "slow", 1).then(&receiver, [&](const PrintResponse& r) { slowDone = r; });
    net.netPrint(u"127.0.31.51"_s, "fast", 2).then(&receiver, [&](const PrintResponse& r) { fastDone = r; });
    ASSERT_TRUE(waitUntil([&] { return fastDone.has_value() && slow.paused(); }));
    EXPECT_FALSE(slowDone.has_value());
    slow.resume();
    ASSERT_TRUE(waitUntil([&] { return slowDone.has_value(); }));
    EXPECT_EQ(fastDone->code, u"PRINT_SUCCESS");
    EXPECT_EQ(slowDone->code, u"PRINT_SUCCESS");
    EXPECT_EQ(slow.all(), "slow");
}

TEST(NetScan, probes_the_terminals_slash_24_and_lists_the_answering_hosts_in_order) {
    PrintSink a(u"127.0.42.200"_s, kPort), b(u"127.0.42.3"_s, kPort), c(u"127.0.42.50"_s, kPort);
    // Hosts that take no connection: each probe ends by its time-out. Probed one
    // after the other they would take five time-outs; probed together, one.
    std::array<fixture::BlackHoleListener, 5> silent;
    for (std::size_t i = 0; i < silent.size(); ++i)
        ASSERT_TRUE(silent[i].open(QHostAddress(u"127.0.42.%1"_s.arg(9 + i)), kPort).ok());
    NetScanSettings settings{.port = kPort, .probeTimeout = 600ms,
                             .localAddress = [] { return Future<QString>::ready(u"127.0.42.7"_s); }};
    std::optional<QList<KeloPrinterInstance>> found;
    QObject receiver;
    QElapsedTimer t;
    t.start();
    KeloPrinterNetScanner::scanNetworkPrinters(settings).then(&receiver, [&](const auto& r) { found = r; });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_GE(t.elapsed(), 550);  // the silent hosts were waited for
    EXPECT_LT(t.elapsed(), 5 * 600);  // but not one after the other
    QStringList ids;
    for (const auto& p : *found) {
        ids << p.identifier;
        EXPECT_EQ(p.printerType, 1);
        EXPECT_EQ(p.printerName, p.identifier);
        EXPECT_FALSE(p.isConnected);
    }
    EXPECT_EQ(ids, (QStringList{u"127.0.42.3"_s, u"127.0.42.50"_s, u"127.0.42.200"_s}));

    settings.localAddress = [] { return Future<QString>::ready(QString()); };
    found.reset();
    KeloPrinterNetScanner::scanNetworkPrinters(settings).then(&receiver, [&](const auto& r) { found = r; });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }, 100));
    EXPECT_TRUE(found->isEmpty());
}

}  // namespace
