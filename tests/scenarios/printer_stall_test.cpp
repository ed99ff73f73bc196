// Printers that stop reading, through the real start-up on the demo store:
// - the LAN receipt printer pauses mid-receipt (paper, cover) for longer than
//   a cashier's glance and goes on: the receipt comes out once, and nothing
//   is failed, told or offered for a reprint meanwhile;
// - the USB label printer is out of paper: its label waits in it while the
//   till goes on (the sale's receipt prints, the printer settings show the USB
//   printer connected), and comes out once, once the paper is in;
// - quitting with a label stuck in the USB printer ends the terminal;
// - a printer that takes nothing (the LAN receipt printer that never reads,
//   the USB label printer whose device is stuck) holds its job unfailed, and
//   the cashier is told some seconds on that it is not taking the job, with
//   the jobs waiting behind it; once it goes on, each prints once;
// - the terminal killed while its receipt is held: at the next start the
//   receipt is not sent again, it is reported to the store as not known to
//   have printed and the cashier is told which it was, while the kitchen
//   ticket that waited behind it prints.
#include "printer_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "i18n/app_locale_service.h"
#include "i18n/translations.h"
#include "loopback_printer/loopback_printer.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_editor.h"
#include "pages/settings/printer/printer_manage.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/preference_store.h"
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

// A job as the cashier is told of it: its ticket's kind and its order's number.
QString stallJobName(const Json& job) {
    const KeloPrintTplType kind = KeloPrintTemplate::getTypeFormValue(job[u"printType"].toInt());
    return t().services.printer.jobName(KeloPrintTemplate::localizedText(kind), job[u"orderDisplayNo"].toString());
}

// The jobs of the store's tasks made since `from` for the printer at `address`, oldest first.
QList<Json> stallJobsFor(ScenarioStore& store, qsizetype from, const QString& address) {
    QList<Json> out;
    const Json::Array& all = stallTasks(store);
    for (size_t i = size_t(from); i < all.size(); ++i)
        if (all[i][u"job"][u"ip"].toString() == address) out << all[i][u"job"];
    return out;
}

qint64 stallTaskOf(ScenarioStore& store, const Json& job) {
    for (const Json& task : stallTasks(store))
        if (task[u"job"] == job) return task[u"taskId"].toInt();
    return 0;
}

PrintTaskProcessor* stallEngine(CashierTerminal& terminal) {
    KeloPrinterManager* engine = terminal.scope() ? terminal.scope()->read(keloPrinterManager) : nullptr;
    return engine ? engine->printTaskProcessor() : nullptr;
}

qsizetype stallQueued(CashierTerminal& terminal, PrintTaskProcessor::Queue queue) {
    PrintTaskProcessor* tasks = stallEngine(terminal);
    return tasks ? tasks->queueLength(queue) : -1;
}

struct TakingNothing {
    const char* name;
    bool usb;  // the USB label printer, else the LAN receipt printer
    // The language the cashier reads the word in (a sale's taps are Chinese).
    bool english;
};

void PrintTo(const TakingNothing& c, std::ostream* os) { *os << c.name; }

class PrinterTakingNothing : public ScenarioTest, public ::testing::WithParamInterface<TakingNothing> {
protected:
    ScenarioStoreOptions storeOptions() const override { return {.usbLabelPrinter = GetParam().usb}; }
};

TEST_P(PrinterTakingNothing, holds_its_job_and_the_cashier_is_told_of_it_and_of_the_jobs_behind_it) {
    const TakingNothing& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_FALSE(HasFailure());

    // The printer takes nothing. A LAN receipt is followed by the kitchen
    // ticket on the same printer; two cups make two labels.
    loopback::LoopbackPrinter* stuck = c.usb ? store().usbPrinter() : &store().printer();
    ASSERT_NE(stuck, nullptr);
    if (c.usb) {
        ASSERT_TRUE(stuck->stallDevice().ok());
    } else {
        stuck->stallJobs({.afterBytes = 0, .pause = std::chrono::hours(1)});
    }
    const QString address = c.usb ? store().usbDevice() : store().demo().options().printerAddress;
    const PrintTaskProcessor::Queue queue = c.usb ? PrintTaskProcessor::usbLabel : PrintTaskProcessor::netTicket;
    const qsizetype from = qsizetype(stallTasks(store()).size());
    terminal().tapGoods(u"珍珠奶茶"_s);
    if (c.usb) terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(c.usb ? u"珍珠奶茶 |  | x 2"_s : u"珍珠奶茶 |  | x 1"_s); },
                                     u"the bag's cups"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());

    // The first job in the printer's hands, the second behind it; the other
    // printer's tickets printed and done. (The LAN printer holds the cash
    // drawer's kick of the sale as well.)
    QList<Json> jobs;
    ASSERT_TRUE(terminal().waitUntil([&] {
        jobs = stallJobsFor(store(), from, address);
        const bool inPrinter = c.usb ? stallOpenedOn(address) > 2 : stuck->jobsPaused() >= 1;
        const QString printed = store().printed().join(u"\n---\n"_s);
        const bool othersDone = !c.usb || (printed.contains(u"收银小票"_s) && printed.contains(u"厨房总单"_s) &&
                                           stallQueued(terminal(), PrintTaskProcessor::netTicket) == 0);
        return jobs.size() == 2 && inPrinter && stallQueued(terminal(), queue) == 2 && othersDone;
    }, u"the first job held, the second behind it"_s)) << store().printed().join(u"\n---\n").toStdString();
    if (c.english) {
        AppLocaleService::instance().setMode(AppLocaleMode::en);
        ASSERT_TRUE(terminal().waitUntil([&] { return t().locale() == AppLocale::en; }, u"English"_s));
    }
    const QString printer = c.usb ? u"饮品标签机"_s : u"前台小票机"_s;
    const auto& texts = t().services.printer;
    const QString word = texts.notTaking(printer, stallJobName(jobs[0])) + texts.waitingBehind(u"1"_s, stallJobName(jobs[1]));
    EXPECT_FALSE(terminal().toast().contains(printer)) << "told at once: " << terminal().toast().toStdString();

    // Some seconds on (the clock the word keeps), the cashier is told.
    QStringList toasts;
    auto watchToasts = [&] {
        if (const QString toast = terminal().toast(); !toast.isEmpty() && !toasts.contains(toast)) toasts << toast;
    };
    Clock::startAt(Clock::now().addSecs(16));
    EXPECT_TRUE(terminal().waitUntil([&] {
        watchToasts();
        return toasts.contains(word);
    }, u"the word that the printer takes nothing"_s)) << toasts.join(u"\n").toStdString() << "\nexpected: " << word.toStdString();
    terminal().screenshot(c.english ? u"printer_taking_nothing_en"_s : u"printer_taking_nothing_zh"_s);
    // Held, not failed: both tasks wait on the store, nothing is offered again.
    const qint64 first = stallTaskOf(store(), jobs[0]), second = stallTaskOf(store(), jobs[1]);
    EXPECT_EQ(stallTaskStatus(store(), first), 0);
    EXPECT_EQ(stallTaskStatus(store(), second), 0);
    if (c.english) AppLocaleService::instance().setMode(AppLocaleMode::zh);

    // It goes on: each prints, once, and its task is reported printed.
    if (c.usb) stuck->resumeDevice();
    else stuck->resumeJobs();
    const auto printedOf = [&](const QString& marker) {
        const QStringList texts = c.usb ? store().usbPrinted() : store().printed();
        return qsizetype(std::count_if(texts.cbegin(), texts.cend(), [&](const QString& text) { return text.contains(marker); }));
    };
    const QString firstMarker = c.usb ? u"1/2"_s : u"收银小票"_s, secondMarker = c.usb ? u"2/2"_s : u"厨房总单"_s;
    ASSERT_TRUE(terminal().waitUntil([&] {
        watchToasts();
        return printedOf(firstMarker) == 1 && printedOf(secondMarker) == 1 && stallTaskStatus(store(), first) == 1 &&
               stallTaskStatus(store(), second) == 1;
    }, u"both printed once the printer went on"_s)) << (c.usb ? store().usbPrinted() : store().printed()).join(u"\n---\n").toStdString();
    EXPECT_EQ(stallFailedTasks(store(), from), 0);
    const QString failure = t().services.printer.printError(QString());
    for (const QString& toast : toasts) EXPECT_FALSE(toast.startsWith(failure)) << toast.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterTakingNothing,
                         ::testing::Values(TakingNothing{"lan_receipt_printer_that_never_reads", false, false},
                                           TakingNothing{"usb_label_printer_whose_device_is_stuck", true, true}),
                         [](const ::testing::TestParamInfo<TakingNothing>& info) { return std::string(info.param.name); });

// In a terminal of its own: the sale whose receipt the LAN printer holds,
// with the kitchen ticket waiting behind it.
SCENARIO_STEP(lan_receipt_held_by_a_printer_taking_nothing) {
    terminal.signIn();
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) return;
    teaToSettlement(terminal);
    payDueInCash(terminal);
    // The receipt's row says it is being sent, the kitchen ticket waits behind it.
    const auto sending = [&] {
        std::optional<Result<std::vector<DbPrintLog>>> rows;
        QObject receiver;
        terminal.scope()->read(keloDatabaseProvider)->select<DbPrintLogs>(db::Query{}).then(&receiver, [&](const auto& r) {
            rows = r;
        });
        if (!test::waitFor([&] { return rows.has_value(); }, kPatience) || !*rows) return false;
        return std::any_of((**rows).cbegin(), (**rows).cend(), [](const DbPrintLog& row) {
            return row.code == QLatin1StringView(kPrinting) && row.body.contains(u"收银小票"_s);
        });
    };
    const bool held = terminal.waitUntil([&] { return stallQueued(terminal, PrintTaskProcessor::netTicket) == 2 && sending(); },
                                         u"the receipt held, the kitchen ticket behind it"_s);
    report << (held ? u"receipt held"_s : u"receipt not held"_s);
}

class KilledWhileAReceiptIsHeld : public ScenarioTest {
protected:
    QString appData() const { return home() + u"/terminal/data/kelo/kelo-pos"_s; }
};

TEST_F(KilledWhileAReceiptIsHeld, the_receipt_is_reported_not_known_and_told_and_the_ticket_behind_it_prints) {
    loopback::LoopbackPrinter& printer = store().printer();
    printer.stallJobs({.afterBytes = 0, .pause = std::chrono::hours(1)});
    const qsizetype from = qsizetype(stallTasks(store()).size());
    auto child = runTerminal(u"lan_receipt_held_by_a_printer_taking_nothing"_s);
    ASSERT_EQ(child->report(), QStringList{u"receipt held"_s}) << child->output().toStdString();
    // In the printer's hands: the sale's drawer kick and its receipt.
    ASSERT_TRUE(test::waitFor([&] { return printer.jobsPaused() == 2; }, kPatience)) << printer.jobsPaused();
    child->kill();
    // The printer goes on: it had the receipt's bytes, and prints them.
    printer.resumeJobs();
    ASSERT_TRUE(test::waitFor([&] { return stallReceipts(store().printed()) == 1; }, kPatience))
        << store().printed().join(u"\n---\n").toStdString();
    const QList<Json> jobs = stallJobsFor(store(), from, store().demo().options().printerAddress);
    ASSERT_EQ(jobs.size(), 2);
    const qint64 receipt = stallTaskOf(store(), jobs[0]), kitchen = stallTaskOf(store(), jobs[1]);
    ASSERT_TRUE(jobs[0][u"body"].toString().contains(u"收银小票"_s));
    EXPECT_EQ(stallTaskStatus(store(), receipt), 0);

    // Started again, in English, still signed in.
    {
        auto prefs = PreferenceStore::open(appData() + u"/shared_preferences.json"_s);
        ASSERT_TRUE(prefs) << prefs.error().message.toStdString();
        ASSERT_TRUE((*prefs)->setString(AppLocaleService::kPrefKey, AppLocaleMode::en.mode()).ok());
        ASSERT_TRUE((*prefs)->flush().ok());
    }
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_EQ(t().locale(), AppLocale::en);
    const QString word = t().services.printer.interruptedAtRestart(
        t().services.printer.jobOnPrinter(stallJobName(jobs[0]), u"前台小票机"_s));
    QStringList toasts;
    ASSERT_TRUE(terminal().waitUntil([&] {
        if (const QString toast = terminal().toast(); !toast.isEmpty() && !toasts.contains(toast)) toasts << toast;
        return toasts.contains(word) && stallTaskStatus(store(), receipt) == 2 && stallTaskStatus(store(), kitchen) == 1;
    }, u"the held receipt reported and told, the kitchen ticket printed"_s))
        << toasts.join(u"\n").toStdString() << "\nexpected: " << word.toStdString() << "\nreceipt task "
        << stallTaskStatus(store(), receipt) << ", kitchen task " << stallTaskStatus(store(), kitchen);
    terminal().screenshot(u"receipt_held_at_the_kill_told_en"_s);
    // What the store heard of the receipt: not known to have printed.
    for (const Json& task : stallTasks(store())) {
        if (task[u"taskId"].toInt() == receipt) {
            EXPECT_EQ(task[u"remark"].toString(), t().services.printer.printInterrupted);
        }
    }
    test::spin(std::chrono::milliseconds(500));
    EXPECT_EQ(stallReceipts(store().printed()), 1) << "the held receipt was sent again";
    EXPECT_EQ(std::count_if(store().printed().cbegin(), store().printed().cend(),
                            [](const QString& text) { return text.contains(u"厨房总单"_s); }),
              1);
    AppLocaleService::instance().setMode(AppLocaleMode::zh);
}

}  // namespace
}  // namespace kelo::scenario
