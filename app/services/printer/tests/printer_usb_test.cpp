// The USB transport through the built bridge library, to FIFOs of a fake
// sysfs: bytes arrive whole, the bridge's failure texts come back as the
// result, a failed load is retried, and the UI thread stays free while a
// printer takes nothing.
#include "services/printer/kelo_printer_usb.h"

#include "fake_sysfs.h"
#include "loopback_engine.h"
#include "i18n/locale_settings.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelo;
using kelo::test::DeviceReader;
using namespace Qt::StringLiterals;

namespace {

class PrinterUsbTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        sysfs.printer("1-1", 0, 0x0483, 0x5743, "MFG:Kelo;MDL:T58;CMD:ESC/POS;");
        sysfs.activate();
    }

    template <typename T>
    T await(const Future<T>& f, std::chrono::milliseconds within = std::chrono::seconds(15)) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        EXPECT_TRUE(test::waitFor([&] { return value.has_value(); }, within)) << "no answer";
        if (value) return *value;
        if constexpr (std::is_default_constructible_v<T>) return T{};
        else return T(Error::io(u"no answer"_s));
    }

    PrintInfoForPrinter job(QByteArray bytes, QString path, qint64 printId = 41) {
        return {std::move(bytes), 2, std::move(path), {}, u"esc"_s, printId, std::nullopt};
    }

    usbpipe_test::FakeSysfs sysfs;
    QObject receiver;
};

TEST_F(PrinterUsbTest, a_job_reaches_the_device_whole_and_failures_carry_the_bridges_text) {
    KeloPrinterUsb usb(QStringLiteral(USBPIPE_LIBRARY));
    const QString lp0 = QString::fromStdString(sysfs.lpPath(0));
    QByteArray bytes("\x1b\x40" "AB\x00\x1d\x56\x00", 8);
    bytes.append(QByteArray(20000, 'x'));
    DeviceReader reader(sysfs.lpPath(0));
    const PrintResponse ok = await(usb.usbPrint(job(bytes, lp0)));
    EXPECT_EQ(ok.code, u"PRINT_SUCCESS"_s);
    EXPECT_EQ(ok.message, u"打印成功"_s);
    EXPECT_EQ(ok.printId, 41);
    EXPECT_EQ(reader.drain(), bytes);

    struct Case {
        const char* what;
        QString path;
        const char* contains;
    } cases[] = {
        {"no such device", QString::fromStdString(sysfs.lpPath(7)), "打印机连接失败"},
        {"empty path", QString(), "打印机连接失败"},
    };
    for (const Case& c : cases) {
        const PrintResponse r = await(usb.usbPrint(job("x", c.path, 9)));
        EXPECT_EQ(r.code, u"PRINTER_PRINT_FAILED"_s) << c.what;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.contains))) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(r.printId, 9) << c.what;
    }

    auto listed = await(usb.scan());
    ASSERT_TRUE(listed) << listed.error().message.toStdString();
    EXPECT_TRUE(listed->contains(lp0)) << listed->toStdString();
}

TEST_F(PrinterUsbTest, a_bridge_that_cannot_be_loaded_fails_the_job_and_is_tried_again_next_time) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"libusbpipe.so"_s);
    KeloPrinterUsb usb(path);
    const QString lp0 = QString::fromStdString(sysfs.lpPath(0));
    const PrintResponse missing = await(usb.usbPrint(job("AB", lp0)));
    EXPECT_EQ(missing.code, u"PRINTER_PRINT_FAILED"_s);
    EXPECT_TRUE(missing.message.contains(u"not loaded"_s)) << missing.message.toStdString();
    EXPECT_FALSE(await(usb.scan()));

    std::filesystem::create_symlink(USBPIPE_LIBRARY, path.toStdString());
    DeviceReader reader(sysfs.lpPath(0));
    EXPECT_EQ(await(usb.usbPrint(job("AB", lp0))).code, u"PRINT_SUCCESS"_s);
    EXPECT_EQ(reader.drain(), QByteArray("AB"));
}

// A device that takes nothing for a while: the job waits for it without a
// limit of its own (a half-printed ticket failed and reprinted would print
// twice), meanwhile the UI thread's timers keep running and another device
// prints, and once the device reads again the job arrives whole, once.
TEST_F(PrinterUsbTest, a_stalled_device_holds_up_neither_the_ui_thread_nor_another_device) {
    sysfs.printer("1-2", 1, 0x0483, 0x5744);
    KeloPrinterUsb usb(QStringLiteral(USBPIPE_LIBRARY));
    DeviceReader stalled(sysfs.lpPath(0));  // not drained at first: the pipe fills up
    DeviceReader healthy(sysfs.lpPath(1));
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(100);
    const QByteArray bytes(4 << 20, 'z');
    std::optional<PrintResponse> big;
    usb.usbPrint(job(bytes, QString::fromStdString(sysfs.lpPath(0)), 5)).then(&receiver, [&](const PrintResponse& r) { big = r; });
    const PrintResponse other = await(usb.usbPrint(job("label", QString::fromStdString(sysfs.lpPath(1)), 6)));
    EXPECT_EQ(other.code, u"PRINT_SUCCESS"_s);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(healthy.drain(), QByteArray("label"));

    ASSERT_TRUE(test::waitFor([&] { return ticks >= 20; })) << "the UI thread's timers run while the device stalls";
    EXPECT_FALSE(big.has_value()) << "the stalled job waits, it is not given up";

    QByteArray arrived;
    ASSERT_TRUE(test::waitFor([&] {
        arrived += stalled.drain();
        return big.has_value();
    }, std::chrono::seconds(20))) << "the job ends once the device reads";
    arrived += stalled.drain();
    EXPECT_EQ(big->code, u"PRINT_SUCCESS"_s);
    EXPECT_EQ(big->printId, 5);
    EXPECT_EQ(arrived.size(), bytes.size()) << "the whole job, once";
}

}  // namespace

// The printer channel's "connect" for a USB printer: the bridge opens and
// closes it, and a printer that is not there is refused with the reason, as
// the picker and the card read a reply (a "401" is a refusal).
namespace {

TEST_F(PrinterUsbTest, connect_opens_a_present_printer_and_refuses_a_missing_one_with_the_reason) {
    KeloPrinterUsb usb(QStringLiteral(USBPIPE_LIBRARY));
    DeviceReader reader(sysfs.lpPath(0));
    EXPECT_EQ(await(usb.connect(QString::fromStdString(sysfs.lpPath(0)))), u"connect success"_s);
    const QString missing = await(usb.connect(QString::fromStdString(sysfs.lpPath(7))));
    EXPECT_TRUE(missing.startsWith(u"401: "_s)) << missing.toStdString();
    EXPECT_GT(missing.size(), 5) << "the reason follows";
    EXPECT_EQ(await(usb.connect(u"DriverName:Kitchen"_s)), u"connect success"_s) << "the print system holds a driver queue";
    KeloPrinterUsb none(u"/nonexistent/libusbpipe.so"_s);
    EXPECT_TRUE(await(none.connect(u"/dev/usb/lp0"_s)).startsWith(u"401: "_s));
}

}  // namespace
