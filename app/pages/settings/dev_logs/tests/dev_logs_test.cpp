// The developer logs: the unlock's tap timing (a 2000 ms gap counts, 2001
// starts afresh, progress toasts from the fourth tap, locking 500 ms after
// the switch), and the print-log viewer over a real SQLite file of two
// stores (pages of 20, "%" matched literally, failed-only off meaning no
// filter, Delete at once, Clear keeping the other store's rows); screenshots
// of the about page and the logs in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "pages/settings/about/about_page.h"
#include "pages/settings/dev_logs/dev_logs_page.h"
#include "support/layout_check.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/db/apis/api_print_log.h"
#include "services/db/kelo_db.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"

#include <QScrollArea>
#include <QScrollBar>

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
                // The engine's own code of a failure, one word of 22 letters.
                if (i % 3 == 0) log.code = u"PRINTER_CONNECT_FAILED"_s;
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

// The viewer's table and filters are made once. A log deleted while the
// table is scrolled keeps the scroll and the other rows; a Delete held while
// a page is read again lands on its log; an order number typed while an
// answer arrives between the keys keeps its field; Reset tapped through the
// window shows the first choices in the same filters; the next page starts
// at the top.
TEST_F(DevLogsTest, the_viewer_keeps_its_table_scroll_filters_and_a_press_across_answers) {
    seed(45, 0);
    auto* logs = place(new PrintLogs(std::make_shared<PrintLogApi>(35, 107, db.get()), host), true);
    logs->setFixedSize(1024, 700);
    ASSERT_TRUE(test::waitFor([&] { return logs->shown().total == 45 && !logs->fetching(); }));
    test::settleInput();
    const QPointer<KeloTable> table = logs->table();
    QScrollBar* bar = table->scrollController();
    ASSERT_GT(bar->maximum(), 300);
    const qint64 gone = logs->shown().list.back().id;
    const test::Scrolled deleted = test::scrollThenReload(bar, 300, [&] { logs->handleDelete(gone); }, [&] {
        return logs->shown().list.back().id != gone;
    });
    ASSERT_TRUE(deleted.arrived);
    EXPECT_EQ(deleted.after, deleted.before);
    EXPECT_EQ(logs->table(), table.data());

    // A Delete held while another delete's answer shows (the operations are
    // the last column: the table is scrolled sideways to them).
    QScrollBar* sideways = table->horizontalArea()->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    test::settleInput();
    KeloButton* held = nullptr;
    qint64 heldId = 0;
    for (int r = 0; r < table->rowCount() && !held; ++r)
        if (QWidget* row = table->rowWidget(r); row && row->isVisible() && row->mapTo(table, QPoint(0, 0)).y() > 60) {
            held = row->findChild<KeloButton*>(u"PrintLogsDelete"_s);
            heldId = logs->shown().list[std::size_t(r)].id;
        }
    ASSERT_NE(held, nullptr);
    const qint64 last = logs->shown().list.back().id;
    const test::Pressed pressed = test::pressAcross(held, [&] { logs->handleDelete(last); }, [&] {
        return logs->shown().list.back().id != last;
    });
    EXPECT_TRUE(pressed.kept) << "the Delete under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] {
        return std::none_of(logs->shown().list.begin(), logs->shown().list.end(), [&](const DbPrintLog& l) { return l.id == heldId; });
    }));

    auto* order = logs->findChild<KeloFormInput*>(u"PrintLogsOrderNo"_s);
    ASSERT_NE(order, nullptr);
    const test::Typed typed = test::typeWhileBusy(order, u"SO10"_s, [&](int) {
        logs->handlePrintLogLsGet();
        EXPECT_TRUE(test::waitFor([&] { return !logs->fetching(); }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(order->text(), u"SO10"_s);

    auto* failed = logs->findChild<KeloSwitch*>(u"PrintLogsFailedOnly"_s);
    test::tapThroughWindow(failed);
    ASSERT_TRUE(test::waitFor([&] { return logs->query().isFailed == true && !logs->fetching(); }));
    EXPECT_TRUE(failed->value()) << "the tapped switch shows on";
    auto* reset = logs->findChild<KeloButton*>(u"PrintLogsReset"_s);
    const QPointer<KeloButton> resetHeld(reset);
    test::tapThroughWindow(reset);
    ASSERT_TRUE(test::waitFor([&] { return !logs->query().isFailed.has_value() && !logs->fetching(); }));
    EXPECT_TRUE(resetHeld) << "Reset was deleted under its own tap";
    EXPECT_TRUE(order->text().isEmpty());
    EXPECT_FALSE(failed->value());
    EXPECT_EQ(logs->table(), table.data());

    bar->setValue(200);
    test::settleInput();
    logs->handlePrintLogLsGet();
    ASSERT_TRUE(test::waitFor([&] { return logs->query().page == 3 && !logs->fetching(); }));
    test::settleInput();
    EXPECT_EQ(bar->value(), 0) << "another page starts at its top";
}

// The About page answers its loads and the unlock on the rows there are: a
// press held on a row while the logs are unlocked and locked again (once, or
// a flood of 200 changes) stays on its row and ends as its one tap; locking
// from the Logs row's own switch drops that row alone.
TEST_F(DevLogsTest, the_about_rows_stay_under_a_held_press_across_unlocks_and_loads) {
    struct Case {
        const char* name;
        int changes;
    } cases[] = {{"an unlock", 1}, {"a flood of unlocks and locks", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open.setState(false);
        auto* about = place(new AboutPage(&open, host), true);
        about->setFixedSize(764, 700);
        test::settleInput();
        const test::HeldWidgets held(about);
        auto* version = static_cast<KeloTapArea*>(about->row(u"AboutVersion"_s));
        ASSERT_TRUE(version);
        const auto pressed = test::pressAcross(version, [&] {
            for (int i = 0; i < c.changes; ++i) open.setState(!open.state());
        });
        EXPECT_TRUE(pressed.kept) << "the pressed row was made anew";
        EXPECT_EQ(pressed.taps, 1);
        EXPECT_EQ(held.gone(), 0);
        EXPECT_EQ(about->row(u"AboutLogs"_s) != nullptr, c.changes % 2 == 1);
        if (c.changes % 2 == 1) {
            auto* toggle = about->findChild<KeloSwitch*>(u"AboutLogsSwitch"_s);
            ASSERT_TRUE(toggle);
            test::tapThroughWindow(toggle);
            ASSERT_TRUE(test::waitFor([&] { return about->row(u"AboutLogs"_s) == nullptr; }));
            EXPECT_FALSE(open.state());
            EXPECT_EQ(held.gone(), 0) << "only the Logs row went";
        }
        delete about;
        test::flushDeletes();
    }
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
        auto* logs = place(new DevLogsLayout(host), true);
        logs->setFixedSize(1024, 700);
        ASSERT_TRUE(test::waitFor([&] { return logs->printLogs()->shown().total == 3; }));
        test::spin(200ms);
        saveShot(u"dev_logs_"_s + l);
        test::expectLayoutClean(logs, u"dev logs "_s + l);
        delete logs;
        test::flushDeletes();
    }
}
