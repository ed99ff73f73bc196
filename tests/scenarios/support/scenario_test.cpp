#include "scenario_test.h"

#include "lost_answers.h"

#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/preference_store.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSocketNotifier>

#include <cstdio>

namespace kelo::scenario {

namespace {

QMap<QString, Step>& steps() {
    static QMap<QString, Step> table;
    return table;
}

constexpr char kStepVariable[] = "KELO_SCENARIO_STEP";
constexpr char kClockVariable[] = "KELO_SCENARIO_CLOCK";
constexpr char kHomeVariable[] = "KELO_SCENARIO_HOME";
constexpr char kApiVariable[] = "KELO_SCENARIO_API";
constexpr char kReportMark[] = "scenario-report ";
constexpr char kDoneMark[] = "scenario-step-done";

QString currentTestFilter() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
}

// Starts the process's clock once: the store and the terminal of a process
// read one clock that never jumps back under them.
void startScenarioClock() {
    static const bool started = [] {
        const QString variable = qEnvironmentVariable(kClockVariable);
        const std::optional<QDateTime> start = scenarioStartOf(scenarioNameOf(), variable);
        if (!start) {
            ADD_FAILURE() << kClockVariable << "=" << variable.toStdString()
                          << " is no time: give a local time such as 2027-03-14T00:05:00, or now";
            return false;
        }
        if (start->isValid()) Clock::startAt(*start);
        std::printf("scenario clock: %s\n", qPrintable(Clock::now().toString(Qt::ISODate)));
        std::fflush(stdout);
        return true;
    }();
    Q_UNUSED(started);
}

}  // namespace

const QList<ScenarioInstant>& scenarioInstants() {
    // Just after midnight (the seeded day has barely begun), just before it
    // (a scenario runs into the next day), and the 1st of a month (the
    // month's and the week's periods start on that day, the day before is
    // in the previous month).
    static const QList<ScenarioInstant> instants{
        {QStringLiteral("00:05"), QDateTime(QDate(2027, 3, 14), QTime(0, 5))},
        {QStringLiteral("23:58"), QDateTime(QDate(2027, 6, 17), QTime(23, 58))},
        {QStringLiteral("the 1st"), QDateTime(QDate(2027, 9, 1), QTime(10, 30))},
    };
    return instants;
}

std::optional<QDateTime> scenarioStartOf(const QString& scenario, const QString& variable) {
    if (variable == QLatin1String("now")) return QDateTime();  // the real time: the clock stays as it is
    if (!variable.isEmpty()) {
        const QDateTime at = QDateTime::fromString(variable, Qt::ISODateWithMs);
        if (!at.isValid()) return std::nullopt;
        return at;
    }
    // FNV-1a over the name: the same instant for a scenario on every machine and run.
    quint32 hash = 2166136261u;
    for (const char c : scenario.toUtf8()) hash = (hash ^ quint8(c)) * 16777619u;
    return scenarioInstants().at(int(hash % quint32(scenarioInstants().size()))).start;
}

QString scenarioNameOf(const ::testing::TestInfo* test) {
    if (!test) test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name a scenario file's program of its own had: the scenarios keep
    // the instants they ran at when each file was a program.
    return QStringLiteral("scenario_") + QFileInfo(QString::fromUtf8(test->file())).completeBaseName();
}

void expectNoContractRefusals(const ScenarioStore& store) {
    const demo::DemoStore* demo = store.demoStore();
    if (!demo) return;
    for (const QString& refusal : demo->contractRefusals())
        ADD_FAILURE() << "the store refused a request it cannot read: " << refusal.toStdString();
    for (const QString& refusal : demo->untranslatedRefusals())
        ADD_FAILURE() << "the store answered an English terminal in Chinese: " << refusal.toStdString();
    for (const QString& breach : demo->resendRule().breaches())
        ADD_FAILURE() << "a request the store took, its answer lost, went again unread: " << breach.toStdString();
}

bool registerStep(const char* name, Step step) {
    steps().insert(QString::fromLatin1(name), std::move(step));
    return true;
}

ChildTerminal::~ChildTerminal() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool ChildTerminal::waitDone() {
    QByteArray pending;
    const bool done = test::waitFor(
        [&] {
            pending += process_->readAllStandardOutput();
            output_ += QString::fromUtf8(process_->readAllStandardError());
            return pending.contains(kDoneMark) || process_->state() == QProcess::NotRunning;
        },
        std::chrono::minutes(2));
    output_ += QString::fromUtf8(pending);
    for (const QByteArray& line : pending.split('\n'))
        if (line.startsWith(kReportMark)) report_ << QString::fromUtf8(line.mid(int(qstrlen(kReportMark))));
    return done && pending.contains(kDoneMark);
}

void ChildTerminal::quit() {
    process_->write("quit\n");
    const bool ended = test::waitFor([&] { return process_->state() == QProcess::NotRunning; }, std::chrono::minutes(1));
    output_ += QString::fromUtf8(process_->readAllStandardOutput() + process_->readAllStandardError());
    EXPECT_TRUE(ended) << "the terminal did not quit through its close button\n" << output_.toStdString();
    if (ended) {
        EXPECT_EQ(process_->exitStatus(), QProcess::NormalExit) << output_.toStdString();
        EXPECT_EQ(process_->exitCode(), 0) << output_.toStdString();
    }
}

void ChildTerminal::terminate() {
    process_->terminate();  // SIGTERM
    const bool ended = test::waitFor([&] { return process_->state() == QProcess::NotRunning; }, std::chrono::minutes(1));
    output_ += QString::fromUtf8(process_->readAllStandardOutput() + process_->readAllStandardError());
    EXPECT_TRUE(ended) << "the terminal did not end on SIGTERM\n" << output_.toStdString();
    if (ended) {
        EXPECT_EQ(process_->exitStatus(), QProcess::NormalExit) << "SIGTERM ended the process where it stood\n"
                                                                << output_.toStdString();
        EXPECT_EQ(process_->exitCode(), 0) << output_.toStdString();
    }
}

void ChildTerminal::kill() {
    process_->kill();  // SIGKILL: nothing of the application runs any more
    process_->waitForFinished(10000);
}

void ScenarioTest::SetUp() {
    if (!qEnvironmentVariableIsEmpty(kStepVariable)) return;  // a child's step test
    if (CashierTerminal::startedInThisProcess()) {
        // The application's process-wide parts start once: this scenario runs alone.
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + currentTestFilter()});
        const bool ended = child.waitForStarted(10000) && test::waitFor([&] {
            return child.state() == QProcess::NotRunning;
        }, std::chrono::minutes(4));
        const QByteArray output = child.readAll();
        std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
        // A fatal failure, so that the body is not run here without a store.
        if (!ended || child.exitCode() != 0) FAIL() << "the scenario failed in its own process";
        GTEST_SKIP() << "ran in a process of its own";
    }
    startScenarioClock();
    ASSERT_TRUE(home_.isValid());
    store_ = std::make_unique<ScenarioStore>(storeOptions());
    ASSERT_TRUE(store_->start()) << store_->error().toStdString();
}

void ScenarioTest::TearDown() {
    // A scenario that passed leaves the screen as a cashier can go on from
    // it; one that failed already has its picture and its reason.
    if (terminal_ && !HasFailure()) terminal_->expectSettled(QStringLiteral("at the end of the scenario"));
    terminal_.reset();
    if (store_) {
        expectNoContractRefusals(*store_);
        // A scenario that says it loses a request's answer after the store
        // took it does so.
        const QStringList& lost = store_->demo().resendRule().lost();
        for (const LostAnswerClaim& claim : claimsOfCurrentTest())
            EXPECT_TRUE(lost.contains(QString::fromLatin1(claim.method) + u' ' + claim.path))
                << "the scenario names " << claim.method.toStdString() << ' ' << claim.path.toStdString()
                << " as a request whose answer it loses after the store took it, and lost none";
    }
}

CashierTerminal& ScenarioTest::terminal() {
    if (!terminal_) terminal_ = std::make_unique<CashierTerminal>(home() + QStringLiteral("/terminal"), store_->apiBase());
    return *terminal_;
}

void ScenarioTest::startTerminal(bool signIn) {
    ASSERT_TRUE(terminal().start()) << "the application did not open its first route";
    if (signIn) terminal().signIn();
}

std::unique_ptr<ChildTerminal> ScenarioTest::runTerminal(const QString& step) {
    auto child = std::make_unique<ChildTerminal>();
    child->process_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kStepVariable), step);
    env.insert(QLatin1String(kHomeVariable), home() + QStringLiteral("/terminal"));
    env.insert(QLatin1String(kApiVariable), store_->apiBase());
    // The child goes on from this process's time, as the same store sees it.
    env.insert(QLatin1String(kClockVariable), Clock::now().toString(Qt::ISODateWithMs));
    child->process_->setProcessEnvironment(env);
    child->process_->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScenarioStep.run")});
    EXPECT_TRUE(child->process_->waitForStarted(10000));
    EXPECT_TRUE(child->waitDone()) << "the step " << step.toStdString() << " did not finish\n"
                                   << child->output_.toStdString();
    return child;
}

namespace {

// The child's side: start, the step, the report, then wait for the parent.
// It is a test only in a child, which names its step: the test list of a
// scenario program (and so CTest) never shows it.
class ScenarioStepRun : public ::testing::Test {
    void TestBody() override;
};

[[maybe_unused]] const bool gStepRunRegistered = [] {
    if (qEnvironmentVariableIsEmpty(kStepVariable)) return false;
    ::testing::RegisterTest("ScenarioStep", "run", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new ScenarioStepRun; });
    return true;
}();

void ScenarioStepRun::TestBody() {
    const QString name = qEnvironmentVariable(kStepVariable);
    ASSERT_TRUE(steps().contains(name)) << "no step " << name.toStdString();
    startScenarioClock();
    CashierTerminal terminal(qEnvironmentVariable(kHomeVariable), qEnvironmentVariable(kApiVariable));
    ASSERT_TRUE(terminal.start());
    QStringList report;
    steps().value(name)(terminal, report);
    // What the step changed is on the disk before the parent may kill us.
    if (terminal.preferences()) {
        EXPECT_TRUE(terminal.preferences()->flush().ok());
    }
    for (const QString& line : report) std::printf("%s%s\n", kReportMark, qPrintable(line));
    std::printf("%s\n", kDoneMark);
    std::fflush(stdout);
    if (::testing::Test::HasFailure()) return;
    // The application ends as kelo-pos ends, when its event loop returns.

    // "quit" on standard input: the cashier closes the window, the event loop ends.
    QFile in;
    ASSERT_TRUE(in.open(stdin, QIODevice::ReadOnly));
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
        notifier.setEnabled(false);
        terminal.quitByCloseButton();
    });
    QApplication::exec();
}

}  // namespace

}  // namespace kelo::scenario
