// The USB transport through the built bridge library, to FIFOs of a fake
// sysfs and a pseudo-terminal: bytes arrive whole, the bridge's failure
// texts come back as the result, a failed load is retried, the UI thread
// stays free while a printer takes nothing, printers that never read, read
// slowly or vanish mid-job hold up only their own job (listing, connecting
// and the driver list answer meanwhile), and the transport ends without
// waiting for a write that never returns.
#include "services/printer/kelo_printer_usb.h"

#include "fake_sysfs.h"
#include "loopback_engine.h"
#include "i18n/locale_settings.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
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

// A device FIFO's reader that takes `chunk` bytes a tick (a printer that
// reads a byte a second, at a rate the test sets), its buffer cut to one
// page so that a job of a few pages waits for it; `drainAll` has it read at
// full speed.
class SlowDeviceReader {
public:
    SlowDeviceReader(const std::string& path, qsizetype chunk, std::chrono::milliseconds every)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), chunk_(chunk) {
        ::fcntl(fd_, F_SETPIPE_SZ, 4096);
        QObject::connect(&tick_, &QTimer::timeout, [this] { read(chunk_); });
        tick_.start(every);
    }
    ~SlowDeviceReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    void drainAll() { chunk_ = 1 << 20; }
    QByteArray taken;

private:
    void read(qsizetype n) {
        char buffer[8192];
        while (n > 0) {
            const ssize_t got = ::read(fd_, buffer, size_t(std::min<qsizetype>(n, sizeof buffer)));
            if (got <= 0) return;
            taken.append(buffer, got);
            n -= got;
        }
    }
    int fd_;
    qsizetype chunk_;
    QTimer tick_;
};

// A device that can vanish: a pseudo-terminal whose slave is the device
// node; closing the master is the printer unplugged.
class VanishingDevice {
public:
    VanishingDevice() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        path_ = QString::fromLocal8Bit(::ptsname(master_));
        // Raw, so the job's bytes pass as they are.
        const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::close(slave);
    }
    ~VanishingDevice() { unplug(); }
    const QString& path() const { return path_; }
    // Bytes the printer has received and not read.
    int pending() const {
        int n = 0;
        ::ioctl(master_, FIONREAD, &n);
        return n;
    }
    void unplug() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_;
    QString path_;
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

// Three devices at once: one that never reads, one that reads a little at a
// time and one that vanishes mid-job. Each holds only its own job: the
// vanishing one's failure is told when it vanishes, listing the printers,
// connecting one and the driver list answer while the other two still
// write, and the slow one's job arrives whole once it has read it all.
namespace {

TEST_F(PrinterUsbTest, devices_that_never_read_read_slowly_or_vanish_hold_only_their_own_job) {
    sysfs.printer("1-2", 1, 0x0483, 0x5744);
    sysfs.printer("1-3", 2, 0x0483, 0x5745);
    QTemporaryDir dir;
    KeloPrinterUsb usb(QStringLiteral(USBPIPE_LIBRARY));
    usb.setDriverServer(dir.filePath(u"no-cups.sock"_s));
    DeviceReader never(sysfs.lpPath(0));  // never drained
    SlowDeviceReader slow(sysfs.lpPath(1), 1, std::chrono::milliseconds(10));
    VanishingDevice vanishing;
    ASSERT_FALSE(vanishing.path().isEmpty()) << "no pseudo-terminal here";

    std::optional<PrintResponse> neverDone, slowDone, vanishedDone;
    usb.usbPrint(job(QByteArray(4 << 20, 'n'), QString::fromStdString(sysfs.lpPath(0)), 1))
        .then(&receiver, [&](const PrintResponse& r) { neverDone = r; });
    const QByteArray slowJob = QByteArray("head") + QByteArray(64 << 10, 's') + "tail";
    usb.usbPrint(job(slowJob, QString::fromStdString(sysfs.lpPath(1)), 2))
        .then(&receiver, [&](const PrintResponse& r) { slowDone = r; });
    // Both writes have begun: the devices hold bytes of them.
    ASSERT_TRUE(test::waitFor([&] { return never.pending() > 0 && !slow.taken.isEmpty(); }));
    usb.usbPrint(job(QByteArray(1 << 20, 'v'), vanishing.path(), 3))
        .then(&receiver, [&](const PrintResponse& r) { vanishedDone = r; });
    ASSERT_TRUE(test::waitFor([&] { return vanishing.pending() > 0; })) << "the vanishing device's job never started";
    vanishing.unplug();
    ASSERT_TRUE(test::waitFor([&] { return vanishedDone.has_value(); })) << "a vanished device's failure is told";
    EXPECT_EQ(vanishedDone->code, u"PRINTER_PRINT_FAILED"_s);
    EXPECT_EQ(vanishedDone->message, u"打印失败：数据写入失败"_s);
    EXPECT_EQ(vanishedDone->printId, 3);

    // Listing, connecting and the driver list, while the other two write.
    const Result<QString> listed = await(usb.scan());
    ASSERT_TRUE(listed) << listed.error().message.toStdString();
    EXPECT_TRUE(listed->contains(QString::fromStdString(sysfs.lpPath(2)))) << listed->toStdString();
    EXPECT_EQ(await(usb.connect(QString::fromStdString(sysfs.lpPath(2)))), u"connect success"_s);
    EXPECT_TRUE(await(usb.driverPrinters()).isEmpty());
    EXPECT_FALSE(neverDone.has_value()) << "the device that never reads holds its job";
    EXPECT_FALSE(slowDone.has_value()) << "the slow device is still reading";

    slow.drainAll();
    ASSERT_TRUE(test::waitFor([&] { return slowDone.has_value(); })) << "the slow job ends once read";
    EXPECT_EQ(slowDone->code, u"PRINT_SUCCESS"_s);
    EXPECT_EQ(slowDone->printId, 2);
    ASSERT_TRUE(test::waitFor([&] {
        slow.drainAll();
        return slow.taken.size() == slowJob.size();
    }));
    EXPECT_EQ(slow.taken, slowJob) << "the whole job, once";
    EXPECT_FALSE(neverDone.has_value());
}

// The transport is ended (the application quits) while a write never
// returns: in a child process of its own, which must end by itself.
constexpr char kEndChild[] = "KELO_USB_END_CHILD";

TEST_F(PrinterUsbTest, the_transport_ends_without_waiting_for_a_write_that_never_returns) {
    if (!qEnvironmentVariableIsEmpty(kEndChild)) {
        DeviceReader never(sysfs.lpPath(0));
        auto usb = std::make_unique<KeloPrinterUsb>(QStringLiteral(USBPIPE_LIBRARY));
        std::optional<PrintResponse> done;
        usb->usbPrint(job(QByteArray(4 << 20, 'n'), QString::fromStdString(sysfs.lpPath(0)), 1))
            .then(&receiver, [&](const PrintResponse& r) { done = r; });
        // The job's bytes fill the device's buffer; its write then blocks.
        ASSERT_TRUE(test::waitFor([&] { return never.pending() > 0; }));
        ASSERT_FALSE(done.has_value());
        usb.reset();
        std::printf("transport ended\n");
        std::fflush(stdout);
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kEndChild), u"1"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=%1.%2"_s.arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))});
    ASSERT_TRUE(child.waitForStarted());
    const bool ended = test::waitFor([&] { return child.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the transport waited for the stuck write\n" << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"transport ended"_s)) << output.toStdString();
}

}  // namespace
