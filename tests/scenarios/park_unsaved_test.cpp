// Parking while the terminal's preferences cannot be written (a full or
// read-only disk), then a crash: after the restart the sale is parked or in
// the bag, never both, and the cashier was told at the park that the bag
// could not be saved.
#include "scenario_test.h"

#include "i18n/translations.h"
#include "support/test_support.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QDir>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Two teas and a tart in the bag and on the disk; then the disk stops taking
// the preferences' writes and the cashier parks the sale. The toasts seen
// from the park on are reported, then the bag and the parked count.
SCENARIO_STEP(park_with_the_preferences_unwritable) {
    terminal.signIn();
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapText(u"烘焙"_s);
    terminal.tapGoods(u"葡式蛋挞"_s);
    if (!terminal.waitUntil([&] { return terminal.bagLines().size() == 2; }, u"the bag filled"_s)) return;
    PreferenceStore* prefs = terminal.preferences();
    if (!prefs || !prefs->flush()) {
        terminal.failWithScreenshot(u"bag_not_saved"_s, u"the bag did not reach the disk"_s);
        return;
    }
    report << terminal.bagLines();
    // Where the preferences' writer puts its new file, a folder: no write
    // goes through, as on a full disk (the owner of the terminal's folder
    // could write in a read-only one).
    const QString blocker = prefs->filePath() + u".tmp."_s + QString::number(QCoreApplication::applicationPid());
    if (!QDir().mkpath(blocker + u"/x"_s)) {
        terminal.failWithScreenshot(u"no_blocker"_s, u"the preferences could not be blocked"_s);
        return;
    }
    terminal.tapText(u"挂单"_s);
    terminal.tapText(u"添加"_s);
    const QString parked = t().checkstand.feedback.stashSuccess;
    const QString refused = t().checkstand.feedback.stashFailed(t().feedback.saveFailedKept);
    QStringList toasts;
    terminal.waitUntil(
        [&] {
            if (const QString now = terminal.toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
            return toasts.contains(parked) || toasts.contains(refused);
        },
        u"the park told"_s);
    for (const QString& toast : toasts) report << u"toast "_s + toast;
    report << u"bag "_s + terminal.bagLines().join(u"; "_s);
}

// After the restart: the bag and the parked orders as the cashier finds them.
SCENARIO_STEP(park_unsaved_read_back) {
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) {
        terminal.failWithScreenshot(u"no_menu"_s, u"the saved sign-in did not open the menu"_s);
        return;
    }
    terminal.expectNotLoading(u"after the start"_s);
    // The saved bag is read once the menu has loaded; an empty one stays empty.
    test::waitFor([&] { return !terminal.bagLines().isEmpty(); }, 10s);
    report << u"bag "_s + terminal.bagLines().join(u"; "_s);
    report << u"parked "_s + QString::number(terminal.parkedCount());
}

TEST_F(ScenarioTest, a_park_that_cannot_save_the_bag_is_told_and_after_a_crash_the_sale_is_parked_or_in_the_bag) {
    auto first = runTerminal(u"park_with_the_preferences_unwritable"_s);
    const QStringList parking = first->report();
    first->kill();
    ASSERT_GE(parking.size(), 3) << first->output().toStdString();
    const QString filled = parking.mid(0, 2).join(u"; "_s);
    EXPECT_TRUE(parking.contains(u"toast "_s + t().checkstand.feedback.stashFailed(t().feedback.saveFailedKept)))
        << parking.join(u" | ").toStdString();
    EXPECT_FALSE(parking.contains(u"toast "_s + t().checkstand.feedback.stashSuccess))
        << parking.join(u" | ").toStdString();
    EXPECT_EQ(parking.last(), u"bag "_s + filled) << "the sale stays in the bag";

    auto second = runTerminal(u"park_unsaved_read_back"_s);
    const QStringList after = second->report();
    second->quit();
    ASSERT_EQ(after.size(), 2) << second->output().toStdString();
    const bool inTheBag = after[0] == u"bag "_s + filled;
    const bool parked = after[1] == u"parked 1"_s;
    EXPECT_NE(inTheBag, parked) << "the sale is parked or in the bag, never both: " << after.join(u" | ").toStdString();
    EXPECT_TRUE(inTheBag || after[0] == u"bag "_s) << after.join(u" | ").toStdString();
    EXPECT_TRUE(parked || after[1] == u"parked 0"_s) << after.join(u" | ").toStdString();
}

}  // namespace
}  // namespace kelo::scenario
