// The failed-print notice's check: while switched on, a check every few
// minutes hands the store's failed print tasks to the notice (the printer
// settings' dialog, faked here), never a second notice over an open one,
// nothing without a screen or after sign-out.
#include "api_test_support.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/clock_guard.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The navigator of a screen that may be there or not.
class AlertNavigator : public test::ToastNavigator {
public:
    bool context = true;
    bool hasCurrentContext() const override { return context; }
};

class PrinterNoticeTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(&alerts);
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
        backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
                         .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    }
    void TearDown() override {
        manager.reset();
        Global::setNavigator(nullptr);
        ApiTest::TearDown();
    }
    void start(bool switchedOn, std::chrono::milliseconds every = 100ms) {
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-7"_s; };
        env.preferences = [this] { return prefs.get(); };
        env.isInitialised = [] { return true; };
        env.watchUsbDevices = false;
        env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        env.receiptInterval = 1h;
        env.printFailedNotice = [switchedOn] { return switchedOn; };
        env.failedNoticeInterval = every;
        env.failedTaskIds = [this] {
            ++asked;
            if (holdAnswers) {
                held << Promise<std::optional<QSet<qint64>>>();
                return held.last().future();
            }
            return Future<std::optional<QSet<qint64>>>::ready(failed);
        };
        // The notice stays open until the test closes it.
        env.showFailedNotice = [this](const QSet<qint64>& ids) {
            notices << ids;
            open << Promise<DialogResult>();
            return open.last().future();
        };
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
    }
    AlertNavigator alerts;
    QList<QSet<qint64>> notices;
    QList<Promise<DialogResult>> open;
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;
    std::optional<QSet<qint64>> failed = QSet<qint64>{31, 7, 12};
    int asked = 0;
    bool holdAnswers = false;
    QList<Promise<std::optional<QSet<qint64>>>> held;
};

TEST_F(PrinterNoticeTest, hands_the_failed_tasks_to_one_notice_at_a_time) {
    start(true);
    EXPECT_TRUE(manager->failedNoticeRunning());
    test::spin(50ms);
    EXPECT_TRUE(notices.isEmpty()) << "the first check waits a whole interval";
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 1; }, 2s));
    EXPECT_EQ(notices[0], (QSet<qint64>{7, 12, 31}));
    // Open: the next checks ask nothing and show nothing.
    const int askedWhileOpen = asked;
    test::spin(350ms);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(asked, askedWhileOpen);
    // Once closed, a later check shows it again while tasks still fail.
    open[0].resolve(1);
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 2; }, 2s));
    open[1].resolve(std::nullopt);
    manager.reset();
}

// The cashier closed the notice (its close mark, the way to the details)
// without printing the tasks again: the next check shows it again with the
// failures that remain, and only none left brings no notice.
TEST_F(PrinterNoticeTest, a_notice_closed_without_a_reprint_comes_back_while_failures_remain) {
    start(true);
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 1; }, 2s));
    open[0].resolve(std::nullopt);
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 2; }, 2s)) << "the same failures bring it back";
    EXPECT_EQ(notices[1], (QSet<qint64>{7, 12, 31}));
    // One of them is over: the notice again, with those left.
    failed = QSet<qint64>{31};
    open[1].resolve(0);
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 3; }, 2s));
    EXPECT_EQ(notices[2], QSet<qint64>{31});
    // None left: the checks go on and show nothing.
    failed = QSet<qint64>{};
    open[2].resolve(std::nullopt);
    const int askedAfter = asked;
    ASSERT_TRUE(test::waitFor([&] { return asked >= askedAfter + 2; }, 2s)) << "the checks go on";
    EXPECT_EQ(notices.size(), 3);
    manager.reset();
}

TEST_F(PrinterNoticeTest, nothing_is_shown_when_off_without_failures_without_a_screen_or_after_sign_out) {
    struct Case {
        const char* name;
        bool switchedOn;
        std::optional<QSet<qint64>> failed;
        bool context;
        bool signOut;
        bool asks;
    };
    const Case cases[] = {
        {"switched off", false, QSet<qint64>{1}, true, false, false},
        {"no failed task", true, QSet<qint64>{}, true, false, true},
        {"the query failed", true, std::nullopt, true, false, true},
        {"no screen", true, QSet<qint64>{1}, false, false, false},
        {"signed out", true, QSet<qint64>{1}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        alerts.context = c.context;
        failed = c.failed;
        asked = 0;
        start(c.switchedOn);
        if (c.signOut) manager->logout();
        EXPECT_EQ(manager->failedNoticeRunning(), c.switchedOn && !c.signOut);
        test::spin(350ms);
        EXPECT_TRUE(notices.isEmpty());
        EXPECT_EQ(asked > 0, c.asks) << asked;
        manager.reset();
    }
    // The settings switch starts it without a new sign-in.
    alerts.context = true;
    failed = QSet<qint64>{4};
    start(false);
    manager->printFailedLogNoticeLoop();
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 1; }, 2s));
    manager->printFailedLogNoticeStop();
    EXPECT_FALSE(manager->failedNoticeRunning());
}

// Started again for the same store without a sign-out (the goods page reads
// the store's state again as it opens): a check under way still shows its
// notice, and the checks go on after it. A sign-out and a new sign-in start
// them again.
TEST_F(PrinterNoticeTest, a_start_again_for_the_same_store_keeps_the_check_under_way) {
    holdAnswers = true;
    start(true);
    ASSERT_TRUE(test::waitFor([&] { return held.size() == 1; }, 2s));
    manager->login();
    // Later checks would be held too: a notice can come only from the first.
    failed = QSet<qint64>{5};
    held[0].resolve(failed);
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 1; }, 2s)) << "the check under way was dropped";
    EXPECT_EQ(notices[0], QSet<qint64>{5});
    EXPECT_EQ(held.size(), 1) << "a second check ran beside the first";
    holdAnswers = false;
    open[0].resolve(std::nullopt);
    // Closed on task 5 and started again: the next check shows it again.
    manager->login();
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 2; }, 2s)) << "task 5 still fails";
    open[1].resolve(std::nullopt);
    manager->logout();
    manager->login();
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 3; }, 2s)) << "a new sign-in starts the checks";
    open[2].resolve(std::nullopt);
    manager.reset();
    for (const auto& p : held) p.resolve(std::nullopt);
}

// The check keeps the application's clock: on a clock that stands still
// five minutes never pass, and setting it five minutes on brings the check
// (the shipped interval), the next one five minutes after that.
TEST_F(PrinterNoticeTest, the_check_comes_when_the_clock_has_moved_five_minutes) {
    const QDateTime signIn(QDate(2030, 3, 1), QTime(9, 0));
    const test::ClockGuard clock(signIn);
    start(true, PrinterEnvironment{}.failedNoticeInterval);
    test::spin(100ms);
    EXPECT_EQ(asked, 0);
    Clock::set(signIn.addSecs(299));
    test::spin(50ms);
    EXPECT_EQ(asked, 0) << "a second early";
    Clock::set(signIn.addSecs(300));
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 1; }, 2s));
    EXPECT_EQ(asked, 1);
    open[0].resolve(1);
    Clock::set(signIn.addSecs(599));
    test::spin(50ms);
    EXPECT_EQ(notices.size(), 1);
    Clock::set(signIn.addSecs(600));
    ASSERT_TRUE(test::waitFor([&] { return notices.size() == 2; }, 2s));
    open[1].resolve(std::nullopt);
    // Signed out, moving the clock brings nothing.
    manager->logout();
    Clock::set(signIn.addSecs(1800));
    test::spin(50ms);
    EXPECT_EQ(notices.size(), 2);
    EXPECT_EQ(asked, 2);
}

}  // namespace
