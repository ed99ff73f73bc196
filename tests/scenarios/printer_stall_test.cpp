// Printers that stop reading in the middle of a job, through the real
// start-up on the demo store:
// - the LAN receipt printer pauses mid-receipt (paper, cover) for longer than
//   a cashier's glance and goes on: the receipt comes out once, and nothing
//   is failed, told or offered for a reprint meanwhile;
// - the USB label printer is out of paper: its label waits in it while the
//   till goes on (the sale's receipt prints, the printer settings show the USB
//   printer connected), and comes out once, once the paper is in;
// - quitting with a label stuck in the USB printer ends the terminal.
#include "printer_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "i18n/translations.h"
#include "loopback_printer/loopback_printer.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_editor.h"
#include "pages/settings/printer/printer_manage.h"
#include "support/test_support.h"
#include "widgets/common/kelo_tap_area.h"

#include <QDir>
#include <QFileInfo>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The store's print tasks, as the demo store keeps them (each pushed job with
// its task and the status its report gave: 0 waiting, 1 printed, 2 failed).
const Json::Array& stallTasks(ScenarioStore& store) {
    static const Json::Array none;
    const Json* all = store.demo().area(u"printers").find(u"tasks");
    return all && all->isArray() ? all->toArray() : none;
}

// The task made after the first `from` whose job holds `marker`; 0 when none.
qint64 stallTaskWith(ScenarioStore& store, const QString& marker, qsizetype from, qint64 deviceLocation) {
    const Json::Array& all = stallTasks(store);
    for (size_t i = size_t(from); i < all.size(); ++i) {
        const Json& job = all[i][u"job"];
        if (job[u"deviceLocation"].toInt() == deviceLocation && job[u"body"].toString().contains(marker))
            return all[i][u"taskId"].toInt();
    }
    return 0;
}

qint64 stallTaskStatus(ScenarioStore& store, qint64 taskId) {
    for (const Json& task : stallTasks(store))
        if (task[u"taskId"].toInt() == taskId) return task[u"status"].toInt();
    return -1;
}

qsizetype stallFailedTasks(ScenarioStore& store, qsizetype from) {
    const Json::Array& all = stallTasks(store);
    qsizetype failed = 0;
    for (size_t i = size_t(from); i < all.size(); ++i) failed += all[i][u"status"].toInt() == 2 ? 1 : 0;
    return failed;
}

// How many of the printed texts are the sale's receipt.
qsizetype stallReceipts(const QStringList& printed) {
    return std::count_if(printed.cbegin(), printed.cend(), [](const QString& text) {
        return text.contains(u"收银小票"_s) && text.contains(u"珍珠奶茶 x1"_s);
    });
}

qsizetype stallLabels(const QStringList& printed) {
    return std::count_if(printed.cbegin(), printed.cend(), [](const QString& text) { return text.contains(u"珍珠奶茶"_s); });
}

// Descriptors of this process open on `path`: the USB bridge holds the
// device open from its open to its close, so while it writes.
int stallOpenedOn(const QString& device) {
    const QString path = QFileInfo(device).canonicalFilePath();
    int n = 0;
    const QDir fds(u"/proc/self/fd"_s);
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
        n += QFileInfo(fds.filePath(fd)).symLinkTarget() == path ? 1 : 0;
    return n;
}

class LanPrinterPausedMidTicket : public ScenarioTest {};

TEST_F(LanPrinterPausedMidTicket, the_receipt_prints_once_and_nothing_is_failed_told_or_offered_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_FALSE(HasFailure());

    // The receipt printer takes the head of a ticket, then stops for longer
    // than a job was ever given before, then goes on.
    loopback::LoopbackPrinter& printer = store().printer();
    printer.stallJobs({.afterBytes = 64, .pause = 12s});
    const qsizetype from = qsizetype(stallTasks(store()).size());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitUntil([&] { return printer.jobsPaused() == 1; }, u"the receipt paused mid-way"_s));
    // The jobs after it are taken as they come.
    printer.stallJobs({});
    QStringList toasts;
    auto watchToasts = [&] {
        if (const QString toast = terminal().toast(); !toast.isEmpty() && !toasts.contains(toast)) toasts << toast;
    };
    ASSERT_TRUE(terminal().waitUntil([&] {
        watchToasts();
        return printer.jobsPaused() == 0 && stallReceipts(store().printed()) == 1;
    }, u"the receipt once the printer went on"_s, 60s)) << store().printed().join(u"\n---\n").toStdString();

    // What the store recorded: the receipt printed; nothing failed that a
    // failed-print notice would offer again.
    const qint64 receipt = stallTaskWith(store(), u"收银小票"_s, from, 1);
    ASSERT_GT(receipt, 0);
    ASSERT_TRUE(terminal().waitUntil([&] {
        watchToasts();
        return stallTaskStatus(store(), receipt) != 0;
    }, u"the receipt's report"_s));
    EXPECT_EQ(stallTaskStatus(store(), receipt), 1) << "the receipt was reported failed";
    EXPECT_EQ(stallFailedTasks(store(), from), 0);
    const QString failure = t().services.printer.printError(QString());
    for (const QString& toast : toasts) EXPECT_FALSE(toast.startsWith(failure)) << toast.toStdString();
    EXPECT_EQ(stallReceipts(store().printed()), 1) << store().printed().join(u"\n---\n").toStdString();
    terminal().screenshot(u"receipt_after_the_pause"_s);
}

class UsbLabelPrinterOutOfPaper : public ScenarioTest {
protected:
    ScenarioStoreOptions storeOptions() const override { return {.usbLabelPrinter = true}; }
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(UsbLabelPrinterOutOfPaper, the_label_waits_in_it_while_the_till_goes_on_and_prints_once_with_paper) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_FALSE(HasFailure());
    loopback::LoopbackPrinter* labels = store().usbPrinter();
    ASSERT_NE(labels, nullptr);
    ASSERT_TRUE(labels->stallDevice().ok());

    const qsizetype from = qsizetype(stallTasks(store()).size());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());
    // The receipt prints on the LAN printer while the label is in the USB
    // printer's hands (its device open for the write).
    qint64 label = 0;
    ASSERT_TRUE(terminal().waitUntil([&] {
        label = stallTaskWith(store(), u"珍珠奶茶"_s, from, 2);
        return label > 0 && stallReceipts(store().printed()) == 1 && stallOpenedOn(store().usbDevice()) > 2;
    }, u"the receipt printed and the label stuck"_s)) << store().printed().join(u"\n---\n").toStdString();

    // The printer settings show the store's USB label printer, found on the
    // device its label waits in, connected meanwhile.
    ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (PrinterCard* c : terminal().window()->findChildren<PrinterCard*>())
            if (c->record().ipAddress == store().usbDevice() && c->isVisibleTo(terminal().window()))
                return c->record().isConnect.value_or(false);
        return false;
    }, u"the USB label printer connected"_s)) << shown().toStdString();
    terminal().screenshot(u"usb_printer_connected_while_a_label_is_stuck"_s);
    EXPECT_EQ(stallTaskStatus(store(), label), 0) << "the stuck label is neither printed nor failed";
    EXPECT_TRUE(store().usbPrinted().isEmpty());

    // Paper in: the label comes out, once.
    labels->resumeDevice();
    ASSERT_TRUE(terminal().waitUntil([&] { return stallLabels(store().usbPrinted()) == 1 && stallTaskStatus(store(), label) != 0; },
                                     u"the label once the paper is in"_s))
        << store().usbPrinted().join(u"\n---\n").toStdString();
    EXPECT_EQ(stallTaskStatus(store(), label), 1);
    EXPECT_TRUE(store().usbPrinted().first().contains(u"演示门店"_s)) << store().usbPrinted().first().toStdString();
    EXPECT_EQ(stallFailedTasks(store(), from), 0);
    EXPECT_EQ(stallReceipts(store().printed()), 1);
}

// In a terminal of its own: the sale whose label sticks in the USB printer.
SCENARIO_STEP(usb_label_stuck_in_a_printer_out_of_paper) {
    terminal.signIn();
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) return;
    teaToSettlement(terminal);
    payDueInCash(terminal);
    // The bridge holds the device open: the label's write waits in it.
    const QString device = qEnvironmentVariable("USBPIPE_DEV_ROOT") + u"/usb/lp0"_s;
    const bool stuck = terminal.waitUntil([&] { return stallOpenedOn(device) > 0; }, u"the label stuck"_s);
    report << (stuck ? u"label stuck"_s : u"label not sent"_s);
}

TEST_F(UsbLabelPrinterOutOfPaper, quitting_with_a_label_stuck_in_the_printer_ends_the_terminal) {
    loopback::LoopbackPrinter* labels = store().usbPrinter();
    ASSERT_NE(labels, nullptr);
    ASSERT_TRUE(labels->stallDevice().ok());
    const qsizetype from = qsizetype(stallTasks(store()).size());
    auto child = runTerminal(u"usb_label_stuck_in_a_printer_out_of_paper"_s);
    ASSERT_EQ(child->report(), QStringList{u"label stuck"_s}) << child->output().toStdString();
    child->quit();  // the end of the process, with status 0, is checked here
    // The receipt printed; the label never reached the printer nor was it
    // reported either way.
    ASSERT_TRUE(test::waitFor([&] { return stallReceipts(store().printed()) == 1; }))
        << store().printed().join(u"\n---\n").toStdString();
    const qint64 label = stallTaskWith(store(), u"珍珠奶茶"_s, from, 2);
    ASSERT_GT(label, 0);
    EXPECT_EQ(stallTaskStatus(store(), label), 0);
    labels->resumeDevice();
    EXPECT_TRUE(store().usbPrinted().isEmpty()) << store().usbPrinted().join(u"\n---\n").toStdString();
}

}  // namespace
}  // namespace kelo::scenario
