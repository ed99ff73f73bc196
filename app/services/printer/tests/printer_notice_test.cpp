// The failed-print notice: while switched on, a check every few minutes
// shows the count of the store's failed print tasks, never a second notice
// over an open one, nothing without a screen or after sign-out; "Print Now"
// sends the failed tasks to be printed again.
#include "api_test_support.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The navigator with alerts that stay open until the test answers them.
class AlertNavigator : public test::ToastNavigator {
public:
    QList<AlertSpec> alerts;
    QList<Promise<DialogResult>> open;
    bool context = true;
    bool hasCurrentContext() const override { return context; }
    Future<DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        open << Promise<DialogResult>();
        return open.last().future();
    }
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
    void start(bool switchedOn) {
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-7"_s; };
        env.preferences = [this] { return prefs.get(); };
        env.isInitialised = [] { return true; };
        env.watchUsbDevices = false;
        env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        env.receiptInterval = 1h;
        env.printFailedNotice = [switchedOn] { return switchedOn; };
        env.failedNoticeInterval = 100ms;
        env.failedTaskIds = [this] {
            ++asked;
            return Future<std::optional<QSet<qint64>>>::ready(failed);
        };
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
    }
    QList<qint64> reprinted() const {
        QList<qint64> out;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(u"brandPrinterTaskReprint"_s)) {
                const Json body = Json::parse(r.body).value();
                for (const Json& id : body[u"taskIds"].toArray()) out << id.toInt();
            }
        return out;
    }

    AlertNavigator alerts;
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;
    std::optional<QSet<qint64>> failed = QSet<qint64>{31, 7, 12};
    int asked = 0;
};

TEST_F(PrinterNoticeTest, shows_the_failed_count_once_at_a_time_and_print_now_sends_them_again) {
    for (const AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        SCOPED_TRACE(locale == AppLocale::zh ? "zh" : "en");
        LocaleSettings::instance().setLocale(locale);
        alerts.alerts.clear();
        alerts.toasts.clear();
        backend.clearRequests();
        start(true);
        EXPECT_TRUE(manager->failedNoticeRunning());
        test::spin(50ms);
        EXPECT_TRUE(alerts.alerts.isEmpty()) << "the first check waits a whole interval";
        ASSERT_TRUE(test::waitFor([&] { return alerts.alerts.size() == 1; }, 2s));
        const auto& texts = t().settings.printer.failedLogNotice;
        const AlertSpec& shown = alerts.alerts[0];
        EXPECT_EQ(shown.title, texts.title);
        EXPECT_EQ(shown.content, locale == AppLocale::zh ? u"您有 3 条打印任务失败，请及时处理！"_s
                                                         : u"You have 3 print task(s) failed to print. Please handle them soon."_s);
        EXPECT_EQ(shown.confirmText, texts.printNow);
        EXPECT_TRUE(shown.hideCancel);
        // Open: the next checks ask nothing and show nothing.
        const int askedWhileOpen = asked;
        test::spin(350ms);
        EXPECT_EQ(alerts.alerts.size(), 1);
        EXPECT_EQ(asked, askedWhileOpen);

        alerts.open[0].resolve(1);
        ASSERT_TRUE(test::waitFor([&] { return !reprinted().isEmpty() && !alerts.toasts.isEmpty(); }, 3s));
        EXPECT_EQ(reprinted(), (QList<qint64>{7, 12, 31}));
        EXPECT_EQ(alerts.toasts, QStringList{t().settings.printer.failedLog.printTaskSent});
        // Once closed, a later check shows it again while tasks still fail.
        ASSERT_TRUE(test::waitFor([&] { return alerts.alerts.size() == 2; }, 2s));
        alerts.open[1].resolve(std::nullopt);
        manager.reset();
        alerts.open.clear();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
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
        alerts.alerts.clear();
        alerts.context = c.context;
        failed = c.failed;
        asked = 0;
        start(c.switchedOn);
        if (c.signOut) manager->logout();
        EXPECT_EQ(manager->failedNoticeRunning(), c.switchedOn && !c.signOut);
        test::spin(350ms);
        EXPECT_TRUE(alerts.alerts.isEmpty());
        EXPECT_EQ(asked > 0, c.asks) << asked;
        manager.reset();
    }
    // The settings switch starts it without a new sign-in.
    alerts.context = true;
    failed = QSet<qint64>{4};
    start(false);
    manager->printFailedLogNoticeLoop();
    ASSERT_TRUE(test::waitFor([&] { return alerts.alerts.size() == 1; }, 2s));
    manager->printFailedLogNoticeStop();
    EXPECT_FALSE(manager->failedNoticeRunning());
}

}  // namespace
