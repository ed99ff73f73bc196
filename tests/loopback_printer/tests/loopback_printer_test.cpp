// The loopback printer reads what the print engine's own generators make:
// GBK text with its line breaks, everything else (commands, pictures, QR
// codes, cuts) dropped; a job per connection, each in its own file, and the
// engine counts each job printed.
#include "loopback_printer/loopback_printer.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/kelo_printer_net_print.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace kelo;
using namespace kelo::loopback;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

PrintInfoItemFromMqtt textItem(const QString& value, std::optional<qint64> fontSize = {}, std::optional<qint64> center = {},
                               std::optional<qint64> bold = {}) {
    PrintInfoItemFromMqtt item;
    item.open = true;
    item.value = value;
    item.fontSize = fontSize;
    item.center = center;
    item.bold = bold;
    return item;
}

QByteArray receiptBytes(qint64 copies, const QList<PrintInfoItemFromMqtt>& items) {
    auto bytes = esc_printer::printDataGet(copies, 1, QString(), std::nullopt, items, {});
    EXPECT_TRUE(bytes.ok());
    return bytes ? *bytes : QByteArray();
}

TEST(LoopbackPrinterText, receipts_of_the_engine_read_as_their_lines) {
    PrintInfoItemFromMqtt qr = textItem(u"https://example.invalid/order/1"_s);
    qr.isQR = true;
    PrintInfoItemFromMqtt spaced = textItem(u"合计        ￥30.00"_s, 2, 2, 1);
    spaced.advanceBr = true;
    spaced.lineSpace = 2;
    PrintInfoItemFromMqtt closed = textItem(u"not printed"_s);
    closed.open = false;
    struct Case {
        const char* name;
        qint64 copies;
        QList<PrintInfoItemFromMqtt> items;
        QString text;
    };
    const QList<Case> cases{
        {"text in every size and alignment", 1,
         {textItem(u"演示门店"_s, 1, 1, 1), textItem(u"拿铁(大杯,少冰) x2  ￥30.00"_s, 3), textItem(u"Tea & 茶"_s, 0, 2)},
         u"演示门店\n拿铁(大杯,少冰) x2  ￥30.00\nTea & 茶"_s},
        // A QR code is a raster picture: its bytes (any value) are no text.
        {"a QR code between lines", 1, {textItem(u"扫码开票"_s), qr, textItem(u"谢谢惠顾"_s)}, u"扫码开票\n\n谢谢惠顾"_s},
        {"a line fed before, a closed item left out", 1, {textItem(u"小计"_s), closed, spaced},
         u"小计\n\n合计        ￥30.00"_s},
        {"two copies", 2, {textItem(u"取餐号 A001"_s)}, u"取餐号 A001\n\n\n\n取餐号 A001"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jobText(receiptBytes(c.copies, c.items)), c.text);
    }
}

TEST(LoopbackPrinterText, control_bytes_and_commands_outside_the_engine_are_dropped) {
    // A drawer kick, a status request, a bit image with text-like bytes, a
    // barcode and a stray bell around GBK text.
    QByteArray bytes = esc_printer::openCashDrawer();
    bytes += QByteArray("\x10\x04\x01", 3);
    bytes += QByteArray("\x1b\x2a\x00\x03\x00", 5) + "ABC";
    bytes += QByteArray("\x1d\x6b\x04", 3) + "12345" + QByteArray(1, '\0');
    bytes += "\x07";
    bytes += QStringEncoder("GBK").encode(u"找零 ￥5.00"_s);
    bytes += "\r\n";
    EXPECT_EQ(escPosText(bytes), u"找零 ￥5.00"_s);
}

TEST(LoopbackPrinterText, a_job_of_nothing_but_a_drawer_pulse_says_the_drawer_opened) {
    QByteArray text = QStringEncoder("GBK").encode(u"找零 ￥5.00"_s);
    text += "\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const QList<Case> cases = {
        {"the engine's drawer job", esc_printer::openCashDrawer(), drawerOpenedText()},
        {"a real-time pulse", QByteArray("\x10\x14\x01\x00\x01", 5), drawerOpenedText()},
        {"a pulse with blank lines", QByteArray("\x1b@\n\n", 4) + esc_printer::openCashDrawer(), drawerOpenedText()},
        // A pulse inside a receipt leaves the receipt's text as it is.
        {"a receipt that opens the drawer", text + esc_printer::openCashDrawer(), u"找零 ￥5.00"_s},
        // No pulse, nothing printed: empty as before.
        {"a reset alone", QByteArray("\x1b@", 2), QString()},
        {"a status request", QByteArray("\x10\x04\x01", 3), QString()},
        {"a real-time command that is no pulse", QByteArray("\x10\x14\x02\x01\x08", 5), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jobText(c.bytes), c.text);
    }
    EXPECT_EQ(drawerOpenedText(), u"[cash drawer opened]"_s);
}

TEST(LoopbackPrinterText, a_label_reads_as_its_texts) {
    PrintInfoItemFromMqtt name = textItem(u"拿铁 \"大杯\""_s);
    name.x = 10;
    name.y = 10;
    PrintInfoItemFromMqtt code = textItem(u"A001 1/2"_s);
    code.x = 10;
    code.y = 60;
    auto bytes = tsc_printer::printDataGet(0, 1, 10, {name, code}, {});
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(jobText(*bytes), u"拿铁 \"大杯\"\nA001 1/2"_s);
}

TEST(LoopbackPrinter, each_connection_is_one_file_and_the_engine_counts_it_printed) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"receipts"_s);
    LoopbackPrinter printer(out);
    printer.now = [] { return QDateTime(QDate(2026, 12, 18), QTime(10, 15, 2, 123)); };
    ASSERT_TRUE(printer.listen(0).ok());
    QStringList texts;
    QObject::connect(&printer, &LoopbackPrinter::jobWritten, [&](const QString&, const QString& text) { texts << text; });

    KeloPrinterNetPrint net({.port = printer.port(), .connectTimeout = 3s});
    net.init();
    QList<PrintResponse> answers;
    QObject receiver;
    // Two receipts and a drawer opening, each a job of its own.
    for (const QByteArray& job :
         {receiptBytes(1, {textItem(u"第一单"_s)}), receiptBytes(1, {textItem(u"第二单"_s)}), esc_printer::openCashDrawer()})
        net.netPrint(u"127.0.0.1"_s, job, 1).then(&receiver, [&](const PrintResponse& r) { answers << r; });
    // Printed: the printer closes at the job's end, which the engine waits for.
    ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }, 20s));
    for (const PrintResponse& r : answers) EXPECT_EQ(r.code, u"PRINT_SUCCESS");
    ASSERT_TRUE(waitFor([&] { return texts.size() == 3; }));
    texts.sort();
    EXPECT_EQ(texts, (QStringList{u"[cash drawer opened]"_s, u"第一单"_s, u"第二单"_s}));

    const QStringList names = QDir(out).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{u"20261218-101502-123-0001.txt"_s, u"20261218-101502-123-0002.txt"_s,
                                  u"20261218-101502-123-0003.txt"_s}));
    QStringList read;
    for (const QString& path : printer.files()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        read << QString::fromUtf8(f.readAll());
    }
    read.sort();
    EXPECT_EQ(read, (QStringList{u"[cash drawer opened]\n"_s, u"第一单\n"_s, u"第二单\n"_s}));
}

TEST(LoopbackPrinter, a_fifo_takes_one_job_for_each_writer_as_the_usb_bridge_writes_them) {
    QTemporaryDir dir;
    LoopbackPrinter printer(dir.filePath(u"labels"_s));
    const QString fifo = dir.filePath(u"lp0"_s);
    ASSERT_TRUE(printer.watchDevice(fifo).ok());
    QStringList texts;
    QObject::connect(&printer, &LoopbackPrinter::jobWritten, [&](const QString&, const QString& text) { texts << text; });
    for (const QString& name : {u"拿铁 1/2"_s, u"拿铁 2/2"_s}) {
        PrintInfoItemFromMqtt label = textItem(name);
        label.x = 10;
        label.y = 10;
        const QByteArray bytes = tsc_printer::printDataGet(0, 1, 10, {label}, {}).value();
        // The bridge's way: open read-write and non-blocking, one write, close.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
        ASSERT_TRUE(waitFor([&] { return texts.size() == 1 + (name.endsWith(u"2/2") ? 1 : 0); }, 10s));
    }
    EXPECT_EQ(texts, (QStringList{u"拿铁 1/2"_s, u"拿铁 2/2"_s}));
    EXPECT_EQ(printer.files().size(), 2);

    // Never a real file in a FIFO's place.
    const QString plain = dir.filePath(u"plain"_s);
    QFile(plain).open(QIODevice::WriteOnly);
    LoopbackPrinter other(dir.filePath(u"other"_s));
    EXPECT_FALSE(other.watchDevice(plain).ok());
}

// Paused mid-job (paper, cover) for the time the test sets: the connection
// is held, the engine waits for it, and the job is taken whole and printed
// once when the printer goes on.
TEST(LoopbackPrinter, a_job_paused_mid_way_is_held_then_taken_whole_and_printed_once) {
    QTemporaryDir dir;
    LoopbackPrinter printer(dir.path());
    ASSERT_TRUE(printer.listen(0).ok());
    printer.stallJobs({.afterBytes = 8, .pause = 800ms});
    QStringList texts;
    QObject::connect(&printer, &LoopbackPrinter::jobWritten, [&](const QString&, const QString& text) { texts << text; });
    KeloPrinterNetPrint net({.port = printer.port(), .connectTimeout = 3s});
    net.init();
    QObject receiver;
    std::optional<PrintResponse> answer;
    bool pausedAtAnswer = true;
    net.netPrint(u"127.0.0.1"_s, receiptBytes(1, {textItem(u"暂停的小票"_s), textItem(u"第二行"_s)}), 1)
        .then(&receiver, [&](const PrintResponse& r) {
            pausedAtAnswer = printer.jobsPaused() > 0;
            answer = r;
        });
    ASSERT_TRUE(waitFor([&] { return printer.jobsPaused() == 1; }));
    EXPECT_TRUE(texts.isEmpty());
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 20s));
    EXPECT_FALSE(pausedAtAnswer);
    EXPECT_EQ(answer->code, u"PRINT_SUCCESS");
    ASSERT_TRUE(waitFor([&] { return texts.size() == 1; }));
    EXPECT_EQ(texts, (QStringList{u"暂停的小票\n第二行"_s}));
    EXPECT_EQ(printer.files().size(), 1);
}

// A device out of paper: its buffer is full, so a writer waits; resumed, it
// takes the waiting job, and only the job's bytes make the label.
TEST(LoopbackPrinter, a_stalled_device_holds_its_writer_until_resumed_and_prints_the_job_alone) {
    QTemporaryDir dir;
    LoopbackPrinter printer(dir.filePath(u"labels"_s));
    const QString fifo = dir.filePath(u"lp0"_s);
    ASSERT_TRUE(printer.watchDevice(fifo).ok());
    QStringList texts;
    QObject::connect(&printer, &LoopbackPrinter::jobWritten, [&](const QString&, const QString& text) { texts << text; });
    ASSERT_TRUE(printer.stallDevice().ok());
    EXPECT_TRUE(printer.deviceStalled());
    PrintInfoItemFromMqtt label = textItem(u"缺纸的标签"_s);
    label.x = 10;
    label.y = 10;
    const QByteArray bytes = tsc_printer::printDataGet(0, 1, 10, {label}, {}).value();
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Not a byte more fits: a writer waits for the device.
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), -1);
    EXPECT_EQ(errno, EAGAIN);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::atomic<bool> written = false;
    std::thread writer([&] {
        written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
    });
    spin(100ms);
    EXPECT_TRUE(texts.isEmpty());
    printer.resumeDevice();
    ASSERT_TRUE(waitFor([&] { return texts.size() == 1; }, 10s));
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(texts, (QStringList{u"缺纸的标签"_s}));
    EXPECT_FALSE(printer.deviceStalled());
}

TEST(LoopbackPrinter, listens_on_loopback_only) {
    QTemporaryDir dir;
    LoopbackPrinter printer(dir.path());
    EXPECT_FALSE(printer.listen(0, QHostAddress::AnyIPv4).ok());
    EXPECT_TRUE(printer.listen(0, QHostAddress(u"127.0.31.77"_s)).ok());
}

// Unplugged, a job is refused and nothing written; plugged in again on the
// same address and port, the next job prints.
TEST(LoopbackPrinter, an_unplugged_printer_refuses_jobs_until_plugged_in_again) {
    QTemporaryDir dir;
    LoopbackPrinter printer(dir.path());
    ASSERT_TRUE(printer.listen(0).ok());
    const quint16 port = printer.port();
    KeloPrinterNetPrint net({.port = port, .connectTimeout = 3s});
    net.init();
    QObject receiver;
    const auto send = [&](const QString& text) {
        std::optional<PrintResponse> answer;
        net.netPrint(u"127.0.0.1"_s, receiptBytes(1, {textItem(text)}), 1).then(&receiver, [&](const PrintResponse& r) { answer = r; });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }, 20s));
        return answer.value_or(PrintResponse{});
    };
    printer.unplug();
    EXPECT_EQ(send(u"关机时"_s).code, u"PRINTER_PRINT_FAILED");
    EXPECT_TRUE(printer.files().isEmpty());
    ASSERT_TRUE(printer.plugIn().ok());
    EXPECT_EQ(printer.port(), port);
    EXPECT_EQ(send(u"开机后"_s).code, u"PRINT_SUCCESS");
    ASSERT_TRUE(waitFor([&] { return printer.files().size() == 1; }));
}

}  // namespace
