// Driver printers against a real print system: a private CUPS scheduler on a
// socket of its own, with raw queues whose device is a small backend that
// appends each job's bytes to a file. Listing keeps only ready raw queues of
// neither Microsoft nor Kingsoft drivers; a write arrives byte for byte; a
// missing queue answers its failure and sends nothing.
#include "services/printer/kelo_printer_by_driver.h"
#include "services/printer/kelo_printer_usb.h"

#include "i18n/locale_settings.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) return false;
    f.close();
    return perms == QFile::Permissions() || f.setPermissions(perms);
}

const QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A PostScript queue description, for queues that have a driver.
QByteArray ppd(const QByteArray& model) {
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n"
           "*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" + model + "\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
           "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
           "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*CloseUI: *PageSize\n*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
           "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
}

// A scheduler of its own in a temporary folder, gone with the fixture.
class PrivateCups {
public:
    PrivateCups() {
        root_ = dir_.path();
        QFile::setPermissions(root_, kOpen);
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "bin", "bin/backend", "out"})
            QDir(root_).mkpath(QLatin1StringView(sub));
        // The scheduler runs its jobs as an unprivileged user, which writes the output.
        QFile::setPermissions(root_ + u"/out"_s, kOpen | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(root_ + u"/tmp"_s, kOpen | QFile::WriteGroup | QFile::WriteOther);
        QFile::link(u"/usr/lib/cups/daemon"_s, root_ + u"/bin/daemon"_s);
        QFile::link(u"/usr/lib/cups/notifier"_s, root_ + u"/bin/notifier"_s);
        writeFile(root_ + u"/bin/backend/capture"_s,
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                  "out=${DEVICE_URI#capture://}\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
                  kOpen);
        // A PDF writer's device, to be left out as virtual.
        QFile::copy(root_ + u"/bin/backend/capture"_s, root_ + u"/bin/backend/cups-pdf"_s);
        socket_ = root_ + u"/cups.sock"_s;
        const QByteArray r = root_.toUtf8();
        // Jobs run as "lp" when the scheduler is root (it refuses to run them
        // as root), else as whoever runs the test.
        QByteArray user = "lp", group = "lp";
        if (::geteuid() != 0) {
            if (const passwd* pw = ::getpwuid(::geteuid())) user = group = pw->pw_name;
        }
        writeFile(root_ + u"/conf/cupsd.conf"_s,
                  "Listen " + socket_.toUtf8() +
                      "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
        writeFile(root_ + u"/conf/cups-files.conf"_s,
                  "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
                      "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                      "/log/error_log\nPageLog " + r + "/log/page_log\nServerBin " + r +
                      "/bin\nDataDir /usr/share/cups\nUser " + user + "\nGroup " + group + "\n");
        daemon_.setProgram(u"/usr/sbin/cupsd"_s);
        daemon_.setArguments({u"-f"_s, u"-c"_s, root_ + u"/conf/cupsd.conf"_s, u"-s"_s, root_ + u"/conf/cups-files.conf"_s});
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start();
        started_ = daemon_.waitForStarted(5000) && test::waitFor([&] { return QFile::exists(socket_); });
    }
    ~PrivateCups() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
    }

    bool started() const { return started_; }
    QString socket() const { return socket_; }
    QString errors() { return QString::fromUtf8(daemon_.readAll()) + readLog(); }
    QString output(const QString& queue) const { return root_ + u"/out/"_s + queue + u".bin"_s; }
    QByteArray printed(const QString& queue) const {
        QFile f(output(queue));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A raw queue (no driver) whose device appends to out/<name>.bin.
    bool addRawQueue(const QString& name) {
        writeFile(output(name), {}, kOpen | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        return admin({u"-p"_s, name, u"-v"_s, u"capture://"_s + output(name), u"-E"_s});
    }
    // A queue with a driver of the given model name.
    bool addDriverQueue(const QString& name, const QByteArray& model) {
        const QString file = root_ + u"/"_s + name + u".ppd"_s;
        writeFile(file, ppd(model));
        writeFile(output(name), {}, kOpen | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        return admin({u"-p"_s, name, u"-v"_s, u"capture://"_s + output(name), u"-P"_s, file, u"-E"_s});
    }
    bool addPdfWriter(const QString& name) { return admin({u"-p"_s, name, u"-v"_s, u"cups-pdf:/"_s, u"-E"_s}); }
    bool pause(const QString& name) { return run(u"cupsdisable"_s, {u"-h"_s, socket_, name}); }

private:
    bool admin(const QStringList& args) { return run(u"lpadmin"_s, QStringList{u"-h"_s, socket_} + args); }
    static bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(QStandardPaths::findExecutable(program, {u"/usr/sbin"_s, u"/usr/bin"_s}), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString readLog() const {
        QFile f(root_ + u"/log/error_log"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir_;
    QString root_;
    QString socket_;
    QProcess daemon_;
    bool started_ = false;
};

class PrinterDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ASSERT_TRUE(QFile::exists(u"/usr/sbin/cupsd"_s)) << "the print system (cups-daemon) is not installed";
        ASSERT_TRUE(cups.started()) << cups.errors().toStdString();
    }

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
    ASSERT_TRUE(cups.pause(u"Paused"_s));
    ASSERT_TRUE(cups.addDriverQueue(u"Office"_s, "Generic Laser"));
    ASSERT_TRUE(cups.addDriverQueue(u"Pdf"_s, "MICROSOFT Print to PDF"));
    ASSERT_TRUE(cups.addDriverQueue(u"Wps"_s, "Kingsoft Virtual Printer"));
    ASSERT_TRUE(cups.addPdfWriter(u"PdfWriter"_s));

    const Result<QList<PrinterInfoByDriver>> all = PrinterListByDriverGetter(cups.socket()).all();
    ASSERT_TRUE(all) << all.error().message.toStdString();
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
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Counter"_s, u"Kitchen_2"_s}));
}

TEST_F(PrinterDriverTest, a_job_reaches_its_queue_byte_for_byte_and_a_missing_queue_fails) {
    ASSERT_TRUE(cups.addRawQueue(u"Kitchen_2"_s));
    KeloPrinterUsb usb(u"libusbpipe-not-needed.so"_s);
    usb.setDriverServer(cups.socket());
    const KeloPrinterWindowsByDriver drivers(cups.socket());
    const QList<KeloPrinterInstance> offered = drivers.get();
    ASSERT_EQ(offered.size(), 1);
    // Every byte value, the zero byte and GBK text among them.
    QByteArray bytes("\x1b@", 2);
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    bytes.append("\xc4\xcc\xb2\xe8\n\x1dV\x00", 8);

    // The queue name holds "_", so it is found by the listed identifier.
    const PrintResponse done = await(usb.usbPrint({bytes, 2, offered[0].identifier, {}, u"esc"_s, 7, true}));
    EXPECT_EQ(done.code, u"PRINT_SUCCESS");
    EXPECT_EQ(done.message, u"打印成功");
    EXPECT_EQ(done.printId, 7);
    EXPECT_TRUE(test::waitFor([&] { return cups.printed(u"Kitchen_2"_s).size() >= bytes.size(); }));
    EXPECT_EQ(cups.printed(u"Kitchen_2"_s), bytes);

    const QString failure = drivers.write(u"Nowhere"_s, "x");
    EXPECT_TRUE(failure.startsWith(u"Exception: OpenPrint error, status: 0, error: "_s)) << failure.toStdString();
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
    b.pDevMode.dmPelsWidth = 3;
    // The dev mode takes no part in the queue's equality or hash.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a.pDevMode == b.pDevMode);
    b.status = 5;
    EXPECT_FALSE(a == b);
    // A form name alone does not make two dev modes differ.
    PrinterByDriverDevMode m1, m2;
    m2.dmFormName = u"Letter"_s;
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(qHash(m1), qHash(m2));

    const Json map = a.toMap();
    QStringList keys;
    for (const auto& member : map.toObject()) keys << member.first;
    EXPECT_EQ(keys, (QStringList{u"pServerName"_s, u"pPrinterName"_s, u"pShareName"_s, u"pPortName"_s,
                                 u"pDriverName"_s, u"pComment"_s, u"pLocation"_s, u"pSepFile"_s,
                                 u"pPrintProcessor"_s, u"pDatatype"_s, u"pParameters"_s, u"priority"_s,
                                 u"startTime"_s, u"untilTime"_s, u"status"_s, u"cJobs"_s, u"pDevMode"_s}));
    EXPECT_TRUE(a.toJson().startsWith(uR"({"pServerName":"","pPrinterName":"Counter",)"_s)) << a.toJson().toStdString();
    EXPECT_TRUE(a.pDevMode.toJson().startsWith(uR"({"dmFormName":"","dmDeviceName":"",)"_s));
    EXPECT_TRUE(a.toString().startsWith(u"WindowsPrinterInfo(pServerName: , pPrinterName: Counter, pShareName: , "_s));
    EXPECT_TRUE(a.toString().endsWith(u"status: 0, cJobs: 0)"_s));
    EXPECT_TRUE(a.pDevMode.toString().startsWith(u"WindowsPrinterDevMode(dmDeviceName: , dmSpecVersion: 0"_s));
}

TEST(PrinterDriverListing, an_unreachable_print_system_lists_nothing) {
    QTemporaryDir dir;
    const QString socket = dir.path() + u"/none.sock"_s;
    EXPECT_FALSE(PrinterListByDriverGetter(socket).all());
    EXPECT_TRUE(KeloPrinterWindowsByDriver(socket).get().isEmpty());
    EXPECT_TRUE(KeloPrinterWindowsByDriver(socket).write(u"Counter"_s, "x").startsWith(u"Exception: OpenPrint"_s));
}

}  // namespace
