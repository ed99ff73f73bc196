#pragma once
// The base of every scenario: the store (demo back-end and broker) in this
// process, a terminal home folder, and the terminal started by the real
// start-up. The application starts once per process, so a scenario that
// finds it started by an earlier one in the same run goes to a process of
// its own (CTest runs each scenario alone anyway).
//
// A restart needs a real process: `runTerminal` starts this program again in
// step mode over the same home folder and store; the child starts the
// application, performs a named step (registered with SCENARIO_STEP), writes
// its report lines and waits to be quit through the close button or killed.
#include "cashier_terminal.h"
#include "scenario_store.h"

#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <optional>

namespace kelo::scenario {

// The instant a scenario starts its clock at (kelo::Clock, which the
// application and the demo store both read): KELO_SCENARIO_CLOCK when set
// (a local time "2027-03-14T00:05:00", or "now" for the real time), else one
// of the fixed instants below, chosen by the scenario's name (its file's:
// "scenario_receipt_test" for receipt_test.cpp), so that every scenario
// always runs at the same instant and the scenarios together cover them
// all, whichever program they are compiled into. The clock runs on from
// there at the real rate.
struct ScenarioInstant {
    QString name;
    QDateTime start;
};
const QList<ScenarioInstant>& scenarioInstants();
// The start instant for the scenario named `scenario` under the variable's
// value `variable`; no value for a value that does not read as a time.
std::optional<QDateTime> scenarioStartOf(const QString& scenario, const QString& variable);
// The name of the scenario that a test belongs to, from its source file
// (the running test's when none is given).
QString scenarioNameOf(const ::testing::TestInfo* test = nullptr);

// Fails the running test with each request the store refused because it does
// not follow its endpoint's declaration (a key the back-end does not read, a
// wrong type, a missing key), naming the endpoint and the key: every scenario
// ends with this check, so a client that drifts from the wire format fails
// its scenario even where the screen goes on without the answer.
void expectNoContractRefusals(const ScenarioStore& store);

// A step run by a child terminal; its report lines go back to the parent.
using Step = std::function<void(CashierTerminal& terminal, QStringList& report)>;
bool registerStep(const char* name, Step step);
#define SCENARIO_STEP(name)                                                                       \
    static void scenarioStep_##name(kelo::scenario::CashierTerminal&, QStringList&);             \
    static const bool scenarioStepRegistered_##name =                                             \
        kelo::scenario::registerStep(#name, &scenarioStep_##name);                                \
    static void scenarioStep_##name(kelo::scenario::CashierTerminal& terminal, QStringList& report)

// A terminal in a child process.
class ChildTerminal {
public:
    enum class End { quit, terminate, kill };
    ~ChildTerminal();
    // The report, once the step is done (empty and a failure when it died or failed).
    QStringList report() const { return report_; }
    // Quits through the close button and waits for the process to end.
    void quit();
    // SIGTERM, as a machine that shuts down sends it; waits for the end.
    void terminate();
    // kill -9.
    void kill();
    QString output() const { return output_; }

private:
    friend class ScenarioTest;
    bool waitDone();
    std::unique_ptr<QProcess> process_;
    QStringList report_;
    QString output_;
};

// The test list names the way a terminal ended by its word.
// Where the scenarios' pictures go (the build's screenshots/scenarios) and the
// cash settings record scripts/run gives the demo terminal. Functions, not
// compile definitions, so that the scenarios compile the same in every
// checkout (scenario_paths.cpp alone carries the paths).
QString scenarioScreenshotDir();
QString demoCashSettingsFile();

inline const char* nameOf(ChildTerminal::End end) {
    switch (end) {
    case ChildTerminal::End::quit: return "quit";
    case ChildTerminal::End::terminate: return "terminate";
    case ChildTerminal::End::kill: return "kill";
    }
    return "?";
}
inline void PrintTo(ChildTerminal::End end, std::ostream* os) { *os << nameOf(end); }

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The terminal in this process, started (and signed in, unless asked not to).
    CashierTerminal& terminal();
    void startTerminal(bool signIn = true);
    // A terminal in a child process that performs `step` and waits.
    std::unique_ptr<ChildTerminal> runTerminal(const QString& step);

    ScenarioStore& store() { return *store_; }
    // What the store of this scenario has besides the usual (read at SetUp).
    virtual ScenarioStoreOptions storeOptions() const { return {}; }
    QString home() const { return home_.path(); }

private:
    std::unique_ptr<ScenarioStore> store_;
    QTemporaryDir home_;
    std::unique_ptr<CashierTerminal> terminal_;
};

}  // namespace kelo::scenario
