// A receipt that the printer could not take, met again five minutes later:
// the store's receipt printer is off while a cash sale is paid, so its
// receipt fails and the terminal reports the task failed; the printer comes
// back, the clock moves five minutes on and the failed-print notice counts
// the store's failed tasks. The first "立即打印" is refused by the back-end
// (said, the notice stays and can be pressed again); the second sends every
// failed task again and the sale's receipt lands in the printer's folder.
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "i18n/translations.h"
#include "pages/settings/printer/print_tasks.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QFile>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kNoticeReprintPath = u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s;

class FailedPrintNotice : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const Json::Array& tasks() {
        static const Json::Array none;
        const Json* all = store().demo().area(u"printers").find(u"tasks");
        return all && all->isArray() ? all->toArray() : none;
    }
    // The store's task of the sale's receipt (made after `from` tasks): its id, or 0.
    qint64 receiptTask(qsizetype from) {
        const Json::Array& all = tasks();
        for (size_t i = size_t(from); i < all.size(); ++i)
            if (all[i][u"job"][u"body"].toString().contains(u"收银小票"_s)) return all[i][u"taskId"].toInt();
        return 0;
    }
    qint64 statusOf(qint64 taskId) {
        for (const Json& task : tasks())
            if (task[u"taskId"].toInt() == taskId) return task[u"status"].toInt();
        return -1;
    }
    QSet<qint64> failedTasks() {
        QSet<qint64> out;
        for (const Json& task : tasks())
            if (task[u"status"].toInt() == 2) out.insert(task[u"taskId"].toInt());
        return out;
    }
    // The printer's files that hold the sale's receipt.
    QStringList receiptFiles() {
        QStringList out;
        for (const QString& path : store().printer().files()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            if (text.contains(u"收银小票"_s) && text.contains(u"珍珠奶茶 x1"_s)) out << path;
        }
        return out;
    }
};

TEST_F(FailedPrintNotice, a_failed_receipt_is_printed_again_from_the_notice_five_minutes_later) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_FALSE(HasFailure());

    // The receipt printer is off while the sale is paid.
    store().printer().unplug();
    const qsizetype tasksBefore = qsizetype(tasks().size());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());
    qint64 receipt = 0;
    ASSERT_TRUE(terminal().waitUntil([&] { return (receipt = receiptTask(tasksBefore)) > 0; }, u"the receipt's task"_s));
    // The terminal tells the store that the receipt did not print.
    if (!terminal().waitUntil([&] { return statusOf(receipt) == 2; }, u"the receipt reported failed"_s, 2 * kPatience))
        terminal().failWithScreenshot(u"receipt_not_failed"_s, u"the receipt's task did not fail"_s);
    ASSERT_EQ(statusOf(receipt), 2);
    EXPECT_TRUE(receiptFiles().isEmpty());
    EXPECT_EQ(terminal().findShown<PrinterFailedLogNotice>(), nullptr) << "no notice before five minutes";

    // The printer is back; five minutes on by the clock the notice comes.
    ASSERT_TRUE(store().printer().plugIn().ok());
    const QSet<qint64> failed = failedTasks();
    ASSERT_TRUE(failed.contains(receipt));
    Clock::startAt(Clock::now().addSecs(300));
    PrinterFailedLogNotice* notice = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (notice = terminal().findShown<PrinterFailedLogNotice>()) != nullptr; },
                                     u"the failed-print notice"_s))
        << shown().toStdString();
    EXPECT_EQ(notice->taskIds(), failed);
    const auto& tr = t().settings.printer.failedLogNotice;
    EXPECT_TRUE(terminal().waitText(tr.title)) << shown().toStdString();
    EXPECT_EQ(notice->line(), tr.prefix + u' ' + tr.countText(qint64(failed.size())) + tr.suffix);
    // The failed print's own toast goes first: the picture shows the notice alone.
    test::waitFor([&] { return terminal().toast().isEmpty(); }, std::chrono::seconds(8));
    terminal().screenshot(u"failed_print_notice"_s);

    // Print Now, refused once: said, and the notice stays to be pressed again.
    injectFault(store(), "POST", kNoticeReprintPath, StoreFault::refusal);
    terminal().tap(notice->footer()->confirmButton(), u"Print Now"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kNoticeReprintPath).size() == 1; }, u"the refused reprint"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !notice->reprinting(); }, u"the notice free again"_s));
    ASSERT_EQ(terminal().findShown<PrinterFailedLogNotice>(), notice) << "the notice stays";
    EXPECT_TRUE(notice->footer()->confirmButton()->isEnabled());
    EXPECT_EQ(statusOf(receipt), 2);
    EXPECT_TRUE(receiptFiles().isEmpty());

    terminal().tap(notice->footer()->confirmButton(), u"Print Now again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PrinterFailedLogNotice>() == nullptr; },
                                     u"the notice closes"_s))
        << shown().toStdString();
    const auto reprints = store().sent(kNoticeReprintPath);
    ASSERT_EQ(reprints.size(), 2);
    QSet<qint64> sentIds;
    // Kept in a local: a range over a member of the temporary body would dangle.
    const Json sentBody = reprints.last().bodyJson().value();
    for (const Json& id : sentBody[u"taskIds"].toArray()) sentIds.insert(id.toInt());
    EXPECT_EQ(sentIds, failed);
    // The receipt prints this time, once, and its task is printed.
    if (!terminal().waitUntil([&] { return !receiptFiles().isEmpty() && statusOf(receipt) == 1; },
                              u"the receipt printed again"_s, 2 * kPatience))
        terminal().failWithScreenshot(u"receipt_not_reprinted"_s, store().printed().join(u"\n---\n"));
    EXPECT_EQ(receiptFiles().size(), 1) << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(statusOf(receipt), 1);
    terminal().expectNotLoading(u"after the reprint"_s);
    EXPECT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
}

}  // namespace
}  // namespace kelo::scenario
