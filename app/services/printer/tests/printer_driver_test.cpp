// Driver printers against a real print system: a private CUPS scheduler on a
// socket of its own, with raw queues whose device is a small backend that
// appends each job's bytes to a file. Listing keeps only ready raw queues of
// neither Microsoft nor Kingsoft drivers; a write arrives byte for byte; a
// missing queue answers its failure and sends nothing.
#include "services/printer/kelo_printer_by_driver.h"
#include "services/printer/kelo_printer_usb.h"

#include "i18n/locale_settings.h"
#include "private_cups.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::PrivateCups;
using namespace Qt::StringLiterals;

namespace {

// The framework builds a new fixture for each test, and with it a scheduler of its own, so queues
// added by one test are not listed in another. A failed ASSERT in SetUp skips the test body.
class PrinterDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The success text is compared in Chinese below, so the language is fixed before a job
        // runs.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ASSERT_TRUE(QFile::exists(u"/usr/sbin/cupsd"_s)) << "the print system (cups-daemon) is not installed";
        ASSERT_TRUE(cups.started()) << cups.errors().toStdString();
    }

    // The check is non-fatal: without an answer in 15 seconds the caller gets a default T, and its
    // own comparisons then fail as well. T must therefore be default-constructible.
    template <typename T>
    T await(const Future<T>& f) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        EXPECT_TRUE(test::waitFor([&] { return value.has_value(); }, std::chrono::seconds(15))) << "no answer";
        return value.value_or(T{});
    }

    PrivateCups cups;
    QObject receiver;
};

TEST_F(PrinterDriverTest, only_ready_raw_queues_of_other_drivers_are_offered) {
    ASSERT_TRUE(cups.addRawQueue(u"Counter"_s));
    ASSERT_TRUE(cups.addRawQueue(u"Kitchen_2"_s));
    ASSERT_TRUE(cups.addRawQueue(u"Paused"_s));
    // Paused is added just like Counter, so its state alone must keep it out of the offer.
    ASSERT_TRUE(cups.pause(u"Paused"_s));
    // Office names neither excluded maker, so having a driver at all must be enough to drop it.
    ASSERT_TRUE(cups.addDriverQueue(u"Office"_s, "Generic Laser"));
    ASSERT_TRUE(cups.addDriverQueue(u"Pdf"_s, "MICROSOFT Print to PDF"));
    ASSERT_TRUE(cups.addDriverQueue(u"Wps"_s, "Kingsoft Virtual Printer"));
    ASSERT_TRUE(cups.addPdfWriter(u"PdfWriter"_s));

    const Result<QList<PrinterInfoByDriver>> all = PrinterListByDriverGetter(cups.socket()).all();
    ASSERT_TRUE(all) << all.error().message.toStdString();
    // The getter does not filter: all seven queues added above count, and the selection below is
    // made by KeloPrinterWindowsByDriver.
    EXPECT_EQ(all->size(), 7);

    const KeloPrinterWindowsByDriver drivers(cups.socket());
    const QList<KeloPrinterInstance> offered = drivers.get();
    QStringList names;
    for (const KeloPrinterInstance& p : offered) {
        names << p.printerName;
        EXPECT_EQ(p.printerType, 2);
        EXPECT_TRUE(p.byDriver);
        EXPECT_FALSE(p.isConnected);
        EXPECT_EQ(p.usbDevicePath, p.printerName);
        EXPECT_EQ(p.identifier, u"DriverName:Local Raw Printer_PortName:capture://"_s + cups.output(p.printerName) +
                                    u'_' + p.printerName);
    }
    // Sorting keeps the check independent of the order in which the queues are listed.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Counter"_s, u"Kitchen_2"_s}));
}

TEST_F(PrinterDriverTest, a_job_reaches_its_queue_byte_for_byte_and_a_missing_queue_fails) {
    ASSERT_TRUE(cups.addRawQueue(u"Kitchen_2"_s));
    KeloPrinterUsb usb(u"libusbpipe-not-needed.so"_s);
    // Jobs and listing must use the same private scheduler, or the listed identifier would name a
    // queue the job cannot find.
    usb.setDriverServer(cups.socket());
    const KeloPrinterWindowsByDriver drivers(cups.socket());
    const QList<KeloPrinterInstance> offered = drivers.get();
    // Fatal, because offered[0] is read below.
    ASSERT_EQ(offered.size(), 1);
    // Every byte value, the zero byte and GBK text among them.
    QByteArray bytes("\x1b@", 2);
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    // The length is given because the text ends in a zero byte that must be sent too. The job is 2
    // + 256 + 8 = 266 bytes.
    bytes.append("\xc4\xcc\xb2\xe8\n\x1dV\x00", 8);

    // The queue name holds "_", so it is found by the listed identifier.
    const PrintResponse done = await(usb.usbPrint({bytes, 2, offered[0].identifier, {}, u"esc"_s, 7, true}));
    EXPECT_EQ(done.code, u"PRINT_SUCCESS");
    EXPECT_EQ(done.message, u"打印成功");
    EXPECT_EQ(done.printId, 7);
    // The answer may come before the backend has written the file, so the test waits for the
    // length. Surplus bytes also end the wait and then fail the exact comparison.
    EXPECT_TRUE(test::waitFor([&] { return cups.printed(u"Kitchen_2"_s).size() >= bytes.size(); }));
    EXPECT_EQ(cups.printed(u"Kitchen_2"_s), bytes);

    const QString failure = drivers.write(u"Nowhere"_s, "x");
    // A direct write reports failure as its returned text. Only the beginning is compared, leaving
    // the system's own error wording open.
    EXPECT_TRUE(failure.startsWith(u"Exception: OpenPrint error, status: 0, error: "_s)) << failure.toStdString();
    // The same failure through the job path: the text becomes the message, and the job's number 8
    // still comes back.
    const PrintResponse refused = await(
        usb.usbPrint({"x", 2, u"DriverName:Local Raw Printer_PortName:capture:///x_Nowhere"_s, {}, u"esc"_s, 8, true}));
    EXPECT_EQ(refused.code, u"PRINTER_PRINT_FAILED");
    EXPECT_TRUE(refused.message.startsWith(u"Exception: OpenPrint"_s));
    EXPECT_EQ(refused.printId, 8);
    EXPECT_EQ(cups.printed(u"Kitchen_2"_s), bytes);  // nothing more arrived
}

TEST(PrinterInfoByDriver, map_order_equality_hash_and_text) {
    PrinterInfoByDriver a{.pPrinterName = u"Counter"_s, .pPortName = u"usb://x"_s, .pDriverName = u"Local Raw Printer"_s,
                          .pDatatype = u"RAW"_s, .priority = 50};
    PrinterInfoByDriver b = a;
    b.pDevMode.dmFormName = u"A4"_s;
    // This width is what makes the two dev modes unequal further down, since a differing form name
    // is ignored.
    b.pDevMode.dmPelsWidth = 3;
    // The dev mode takes no part in the queue's equality or hash.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a.pDevMode == b.pDevMode);
    // Unlike the dev mode, the status does count towards equality.
    b.status = 5;
    EXPECT_FALSE(a == b);
    // A form name alone does not make two dev modes differ.
    PrinterByDriverDevMode m1, m2;
    m2.dmFormName = u"Letter"_s;
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(qHash(m1), qHash(m2));

    const Json map = a.toMap();
    QStringList keys;
    // Keys are collected in the map's own order and compared as a list, so moving a field fails
    // the test as surely as dropping one.
    for (const auto& member : map.toObject()) keys << member.first;
    EXPECT_EQ(keys, (QStringList{u"pServerName"_s, u"pPrinterName"_s, u"pShareName"_s, u"pPortName"_s,
                                 u"pDriverName"_s, u"pComment"_s, u"pLocation"_s, u"pSepFile"_s,
                                 u"pPrintProcessor"_s, u"pDatatype"_s, u"pParameters"_s, u"priority"_s,
                                 u"startTime"_s, u"untilTime"_s, u"status"_s, u"cJobs"_s, u"pDevMode"_s}));
    EXPECT_TRUE(a.toJson().startsWith(uR"({"pServerName":"","pPrinterName":"Counter",)"_s)) << a.toJson().toStdString();
    EXPECT_TRUE(a.pDevMode.toJson().startsWith(uR"({"dmFormName":"","dmDeviceName":"",)"_s));
    EXPECT_TRUE(a.toString().startsWith(u"WindowsPrinterInfo(pServerName: , pPrinterName: Counter, pShareName: , "_s));
    // The text form ends at cJobs and leaves out the dev mode, which the map does include.
    EXPECT_TRUE(a.toString().endsWith(u"status: 0, cJobs: 0)"_s));
    EXPECT_TRUE(a.pDevMode.toString().startsWith(u"WindowsPrinterDevMode(dmDeviceName: , dmSpecVersion: 0"_s));
}

// Needs no fixture: the socket path lies in a new, empty directory, so nothing can be listening
// there.
TEST(PrinterDriverListing, an_unreachable_print_system_lists_nothing) {
    QTemporaryDir dir;
    const QString socket = dir.path() + u"/none.sock"_s;
    // The getter reports the failure, while get() turns it into an empty list; a caller of get()
    // cannot tell an unreachable system from one without suitable queues.
    EXPECT_FALSE(PrinterListByDriverGetter(socket).all());
    EXPECT_TRUE(KeloPrinterWindowsByDriver(socket).get().isEmpty());
    EXPECT_TRUE(KeloPrinterWindowsByDriver(socket).write(u"Counter"_s, "x").startsWith(u"Exception: OpenPrint"_s));
}

}  // namespace
