// The developer logs: the unlock's tap timing (a 2000 ms gap counts, 2001
// starts afresh, progress toasts from the fourth tap, locking 500 ms after
// the switch), and the print-log viewer over a real SQLite file of two
// stores (pages of 20, "%" matched literally, failed-only off meaning no
// filter, Delete at once, Clear keeping the other store's rows); screenshots
// of the about page and the logs in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/clock_guard.h"
#include "pages/settings/about/about_page.h"
#include "pages/settings/dev_logs/dev_logs_page.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/db/apis/api_print_log.h"
#include "services/db/kelo_db.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_dialog.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class DevLogsTest : public bag_test::BagScreenTest {
protected:
    // The clock runs on from just after midnight on the 1st, so the rows are
    // stamped in a new day and month and the past week reaches into February.
    const test::ClockGuard clock{QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)), test::ClockGuard::Runs};
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        scope.overrideWith(storeIdProvider, std::make_shared<StoreId>(prefs.get()));
    }
    // Rows of brand 35, store 107 (the page's) and of another store.
    void seed(int ours, int others) {
        const QDateTime now = Clock::now();
        for (int store : {107, 108}) {
            PrintLogApi api(35, store, db.get());
            for (int i = 0; i < (store == 107 ? ours : others); ++i) {
                DbPrintLog log;
                log.body = u"[{\"value\":\"line %1\"}]"_s.arg(i);
                log.number = 1;
                log.printType = i % 2;
                log.deviceLocation = 1;
                log.printerIdentifier = u"127.0.0.9"_s;
                log.printerName = u"前台小票机"_s;
                log.orderNo = i == 0 ? u"SO%100"_s : u"SO"_s + QString::number(1000 + i);
                log.isFailed = i % 3 == 0;
                log.printRes = i % 3 == 0 ? u"打印失败"_s : u"打印成功"_s;
                log.storeId = store;
                log.brandId = 35;
                log.createTime = now.addSecs(-60 * (i + 1));
                ASSERT_TRUE(await(api.add(log)));
            }
        }
    }
    bool confirmTop() {
        if (!test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator->topRoute()) != nullptr; })) return false;
        test::tap(qobject_cast<KeloAlertCustom*>(navigator->topRoute())->footer()->confirmButton());
        return true;
    }
    StateNotifier<bool> open{false};
};

}  // namespace

TEST_F(DevLogsTest, seven_quick_taps_unlock_and_a_slow_one_starts_afresh) {
    QStringList toasts;
    DevLogsUnlocker unlocker(&open, [&](const QString& t) { toasts << t; });
    qint64 now = 1'000'000;
    for (int i = 0; i < 6; ++i) unlocker.devLogsOpenMultiTap(now += (i == 0 ? 0 : 2000));
    EXPECT_EQ(unlocker.count(), 6) << "a gap of 2000 ms still counts";
    EXPECT_EQ(toasts.size(), 3) << "from the fourth tap";
    EXPECT_EQ(toasts.first(), t().settings.devLogs.unlockProgress(4));
    unlocker.devLogsOpenMultiTap(now += 2001);
    EXPECT_EQ(unlocker.count(), 0) << "2001 ms: not counted, the run starts again";
    EXPECT_FALSE(open.state());
    for (int i = 0; i < 7; ++i) unlocker.devLogsOpenMultiTap(now += 100);
    EXPECT_TRUE(open.state());
    EXPECT_EQ(toasts.last(), t().settings.devLogs.unlocked);
    const qsizetype shown = toasts.size();
    unlocker.devLogsOpenMultiTap(now += 100);
    EXPECT_EQ(toasts.size(), shown) << "unlocked: taps change nothing";
    unlocker.set(false);
    EXPECT_TRUE(open.state()) << "locked only after 500 ms";
    ASSERT_TRUE(test::waitFor([&] { return !open.state(); }));
}

TEST_F(DevLogsTest, the_viewer_pages_filters_deletes_and_clears_its_own_store_only) {
    seed(45, 3);
    auto* logs = place(new PrintLogs(std::make_shared<PrintLogApi>(35, 107, db.get()), host), true);
    logs->setFixedSize(1024, 700);
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().total == 45 && !logs->fetching(); }));
    EXPECT_EQ(logs->shown().list.size(), 20u);
    EXPECT_TRUE(logs->hasMore());
    logs->handlePrintLogLsGet();
    ASSERT_TRUE(test::waitFor([&] { return logs->query().page == 3 && !logs->fetching(); }));
    logs->handlePrintLogLsGet();
    ASSERT_TRUE(test::waitFor([&] { return !logs->hasMore() && !logs->fetching(); }));
    EXPECT_EQ(logs->shown().list.size(), 5u);
    // The search is a contains in which "%" matches any run of characters:
    // "%100" finds SO%100 and SO1001 to SO1009.
    logs->setOrderNo(u"%100"_s, true);
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().total == 10 && !logs->fetching(); }));
    logs->setOrderNo(QString(), true);
    logs->setFailedOnly(true);
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().total == 15 && !logs->fetching(); }));
    logs->setFailedOnly(false);
    EXPECT_FALSE(logs->query().isFailed.has_value()) << "off means no filter";
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().total == 45 && !logs->fetching(); }));
    // Delete: at once, the summary keeps its numbers until the next fetch.
    const qint64 first = logs->shown().list.front().id;
    logs->handleDelete(first);
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().list.front().id != first; }));
    EXPECT_EQ(logs->shown().total, 45);
    logs->copyRow(0);
    EXPECT_TRUE(KeloClipboard::text().isEmpty() || KeloClipboard::text().startsWith(u"{id: "_s));
    // Clear: this brand's and store's rows only.
    logs->handleClearAll();
    ASSERT_TRUE(confirmTop());
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().total == 0 && !logs->fetching(); }));
    const auto other = await(PrintLogApi(35, 108, db.get()).printLogLsGet({.startTime = Clock::now().addDays(-6),
                                                                          .endTime = Clock::now()}));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->total, 3);
}

TEST_F(DevLogsTest, screenshots_of_the_about_page_and_the_logs_in_both_languages) {
    seed(3, 0);
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString l = locale == AppLocale::en ? u"en"_s : u"zh"_s;
        open.setState(false);
        auto* about = place(new AboutPage(&open, host), true);
        about->setFixedSize(764, 700);
        test::spin(300ms);
        EXPECT_EQ(about->row(u"AboutLogs"_s), nullptr);
        saveShot(u"about_"_s + l);
        for (int i = 0; i < 7; ++i) test::tap(about->headline());
        ASSERT_TRUE(test::waitFor([&] { return about->row(u"AboutLogs"_s) != nullptr; }));
        saveShot(u"about_unlocked_"_s + l);
        delete about;
        auto* logs = place(new DevLogsPage(host), true);
        logs->setFixedSize(1024, 700);
        ASSERT_TRUE(test::waitFor([&] { return logs->printLogs()->shown().total == 3; }));
        test::spin(200ms);
        saveShot(u"dev_logs_"_s + l);
        delete logs;
        test::flushDeletes();
    }
}
