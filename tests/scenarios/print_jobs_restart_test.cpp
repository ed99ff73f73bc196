// Print jobs an earlier run of the terminal left unfinished in its print log
// (the real database file, as that run's engine wrote it, with its task
// journal in the preference file): at the next start and sign-in the recent
// receipt still queued prints, once; an old queued receipt and a hand-over
// ticket are not printed and end failed, as their tasks on the back-end say;
// the job that was being sent when the terminal was killed is not sent
// again: it ends failed as not known to have printed, its task is reported
// so, and the cashier is told which job it was.
#include "scenario_test.h"

#include "i18n/translations.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/model/kelo_printer_model.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/json/json.h"
#include "utils/preference_store.h"

#include <QDir>

#include <map>
#include <optional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo store's brand and store, which the terminal signs in to.
constexpr qint64 kLeftBrand = 1001;
constexpr qint64 kLeftStore = 2001;

template <typename T>
std::optional<T> resolvedValue(const Future<T>& future) {
    std::optional<T> out;
    QObject receiver;
    future.then(&receiver, [&](const T& v) { out = v; });
    test::waitFor([&] { return out.has_value(); }, kPatience);
    return out;
}

// One job the earlier run left: its ticket's title (what the printed
// ticket is found by), template, state and age.
struct LeftJob {
    QString title;
    qint64 printType;
    const char* code;
    qint64 minutesOld;
    // Filled in by the seeding.
    qint64 taskId = 0;
    qint64 rowId = 0;
};

class PrintJobsRestart : public ScenarioTest {
protected:
    // The application's folder under the terminal's home (XDG_DATA_HOME,
    // then the organisation and the application), as start-up names it.
    QString appData() const { return home() + u"/terminal/data/kelo/kelo-pos"_s; }

    // What the earlier run left: one print-log row per job, made when the
    // store pushed it for its task, and the journal of the tasks whose
    // results were not yet reported.
    void seed(std::vector<LeftJob>& jobs) {
        ASSERT_TRUE(QDir().mkpath(appData()));
        const QDateTime now = Clock::now();
        auto database = std::make_unique<KeloDatabase>(appData() + u'/' + QLatin1String(KeloDatabase::fileName));
        Json journal{Json::Object{}};
        for (LeftJob& left : jobs) {
            Json job;
            for (const Json& j : store().demo().ticketJobs(left.title, {u"珍珠奶茶 x1"_s}, left.printType))
                if (j[u"deviceLocation"].toInt() == 1) job = j;
            ASSERT_TRUE(job.isObject()) << "the demo store has no LAN receipt printer";
            left.taskId = store().demo().addPrintTask(job);
            DbPrintLogsCompanion row = DbPrintLogsCompanion::insert(
                job[u"body"].toString(), job[u"num"].toInt(), job[u"paperType"].toInt(), left.printType,
                job[u"deviceLocation"].toInt(), job[u"ip"].toString(), u"前台打印机"_s, kLeftStore, kLeftBrand);
            row.orderNo = job[u"orderNo"].toString();
            row.orderChannel = job[u"orderChannel"].toString();
            row.orderDisplayNo = job[u"orderDisplayNo"].toString();
            row.clientId = job[u"clientId"].toString();
            row.direction = job[u"direction"].toInt();
            row.code = QString::fromLatin1(left.code);
            row.printRes = left.code == QLatin1StringView(kPrinting) ? t().services.printer.printing
                                                                    : t().services.printer.printQueued;
            row.ignored = false;
            row.createTime = now.addSecs(-60 * left.minutesOld);
            const std::optional<Result<qint64>> id = resolvedValue(database->insert<DbPrintLogs>(row));
            ASSERT_TRUE(id && *id) << (id ? id->error().message.toStdString() : "the row was not written");
            left.rowId = **id;
            journal.set(QString::number(left.rowId), left.taskId);
        }
        database.reset();
        auto prefs = PreferenceStore::open(appData() + u"/shared_preferences.json"_s);
        ASSERT_TRUE(prefs) << prefs.error().message.toStdString();
        ASSERT_TRUE((*prefs)->setString(KeloPrinterManager::taskJournalKey(kLeftBrand, kLeftStore),
                                        QString::fromUtf8(Json::write(journal)))
                        .ok());
        ASSERT_TRUE((*prefs)->flush().ok());
    }

    // The rows of the application's print log, read through its database.
    std::map<qint64, DbPrintLog> rows() {
        std::map<qint64, DbPrintLog> out;
        KeloDatabase* db = terminal().scope()->read(keloDatabaseProvider);
        if (const auto all = resolvedValue(db->select<DbPrintLogs>(db::Query{})); all && *all)
            for (const DbPrintLog& r : **all) out.emplace(r.id, r);
        return out;
    }

    // The terminal's reports of its jobs' results: task id to status.
    std::map<qint64, QList<qint64>> reports() {
        std::map<qint64, QList<qint64>> out;
        for (const auto& request : store().sent(u"api/store/v1/store/local-printer-notify")) {
            const Json body = demo::DemoStore::body(request);
            out[body[u"taskId"].toInt()] << body[u"status"].toInt();
        }
        return out;
    }

    // A task's state on the back-end (0 waiting, 1 printed, 2 failed); -1 when gone.
    qint64 taskStatus(qint64 taskId) {
        const Json* tasks = store().demo().area(u"printers").find(u"tasks");
        if (tasks && tasks->isArray())
            for (const Json& task : tasks->toArray())
                if (task[u"taskId"].toInt() == taskId) return task[u"status"].toInt();
        return -1;
    }
};

TEST_F(PrintJobsRestart, only_the_recent_queued_receipt_prints_again_and_the_one_being_sent_is_told_as_not_known) {
    enum { recent, old, handover, sending };
    const qint64 receipt = KeloPrintTemplate::code(KeloPrintTplType::eatIn);
    std::vector<LeftJob> jobs{
        {u"重启前两分钟的小票"_s, receipt, kPrintQueued, 2},
        {u"重启前十一分钟的小票"_s, receipt, kPrintQueued, 11},
        {u"重启前一分钟的交班小票"_s, PrintInfoFromMqtt::kHandoverPrintType, kPrintQueued, 1},
        {u"被打断的小票"_s, receipt, kPrinting, 1},
    };
    ASSERT_NO_FATAL_FAILURE(seed(jobs));
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    // The terminal opened the very file that was seeded.
    ASSERT_EQ(terminal().scope()->read(keloDatabaseProvider)->filePath(),
              appData() + u'/' + QLatin1String(KeloDatabase::fileName));

    // Settled: no job in the engine, every row finished, and the results
    // that are reported reached the back-end (the receipts go out in turn,
    // a late one with the next round of the receipt timer).
    const auto printedWith = [&](const QString& title) {
        int n = 0;
        for (const QString& job : store().printed()) n += job.contains(title) ? 1 : 0;
        return n;
    };
    // The word to the cashier of the job being sent, on its printer.
    const QString told = t().services.printer.interruptedAtRestart(
        t().services.printer.jobOnPrinter(KeloPrintTemplate::localizedText(KeloPrintTplType::eatIn), u"前台打印机"_s));
    QStringList toasts;
    const auto finished = [&] {
        if (const QString toast = terminal().toast(); !toast.isEmpty() && !toasts.contains(toast)) {
            toasts << toast;
            if (toast == told) terminal().screenshot(u"job_being_sent_at_the_kill_told"_s);
        }
        auto* engine = terminal().scope()->read(keloPrinterManager);
        PrintTaskProcessor* tasks = engine ? engine->printTaskProcessor() : nullptr;
        if (!tasks || !tasks->idle() || !tasks->queuedIds().isEmpty()) return false;
        for (const auto& [id, row] : rows())
            if (row.code == QLatin1StringView(kPrintQueued) || row.code == QLatin1StringView(kPrinting)) return false;
        const auto sent = reports();
        return sent.contains(jobs[recent].taskId) && sent.contains(jobs[old].taskId) &&
               sent.contains(jobs[handover].taskId) && sent.contains(jobs[sending].taskId);
    };
    // Unsettled, the checks below say what is missing.
    if (!terminal().waitUntil(finished, u"the left jobs finished"_s, 3 * kPatience))
        terminal().failWithScreenshot(u"left_jobs_unfinished"_s, u"the jobs the last run left did not settle"_s);

    // The printer got the recent receipt, once, and nothing else.
    EXPECT_EQ(printedWith(jobs[recent].title), 1) << store().printed().join(u"\n---\n").toStdString();
    for (const int i : {old, handover, sending})
        EXPECT_EQ(printedWith(jobs[i].title), 0) << jobs[i].title.toStdString();
    EXPECT_EQ(store().printed().size(), 1) << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(store().printer().files().size(), 1);

    // The rows: the same four, each with its end.
    const auto after = rows();
    ASSERT_EQ(after.size(), jobs.size());
    const auto& texts = t().services.printer;
    const struct {
        int job;
        const char* code;
        std::optional<bool> failed;
        QString message;
    } ends[] = {
        {recent, kPrintSuccess, false, texts.printSuccess},
        {old, kPrintFailed, true, texts.printExpired},
        {handover, kPrintFailed, true, texts.printExpired},
        // It may have printed: not sent again, and not counted as printed.
        {sending, kPrintFailed, true, texts.printInterrupted},
    };
    for (const auto& end : ends) {
        const LeftJob& left = jobs[std::size_t(end.job)];
        ASSERT_TRUE(after.contains(left.rowId)) << left.title.toStdString();
        const DbPrintLog& row = after.at(left.rowId);
        EXPECT_EQ(row.code.value_or(u"(none)"_s).toStdString(), end.code) << left.title.toStdString();
        EXPECT_EQ(row.isFailed, end.failed) << left.title.toStdString();
        EXPECT_EQ(row.printRes.value_or(u"(none)"_s).toStdString(), end.message.toStdString()) << left.title.toStdString();
    }

    // The back-end heard of each, once: of the one being sent that nobody
    // knows whether it printed (the failed-print notice offers it again).
    auto sent = reports();
    EXPECT_EQ(sent[jobs[recent].taskId], QList<qint64>{1});
    EXPECT_EQ(sent[jobs[old].taskId], QList<qint64>{2});
    EXPECT_EQ(sent[jobs[handover].taskId], QList<qint64>{2});
    EXPECT_EQ(sent[jobs[sending].taskId], QList<qint64>{2});
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(taskStatus(jobs[recent].taskId), 1);
    EXPECT_EQ(taskStatus(jobs[old].taskId), 2);
    EXPECT_EQ(taskStatus(jobs[sending].taskId), 2);
    // The cashier was told which job that was, on which printer.
    EXPECT_TRUE(toasts.contains(told)) << toasts.join(u"\n"_s).toStdString() << "\nexpected: " << told.toStdString();
    // Its task is out of the journal: a later start does not take it up again.
    const std::optional<QString> journal =
        terminal().preferences()->getString(KeloPrinterManager::taskJournalKey(kLeftBrand, kLeftStore));
    EXPECT_FALSE(journal && journal->contains(u'"' + QString::number(jobs[sending].rowId) + u'"'))
        << journal.value_or(QString()).toStdString();
}

}  // namespace
}  // namespace kelo::scenario
