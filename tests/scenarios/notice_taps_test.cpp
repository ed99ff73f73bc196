// A notice that comes up by itself takes no tap meant for what is under it.
// The store keeps failed print tasks; five minutes on by the clock the
// failed-print notice's check comes and, the cashier's hands off the till,
// the notice opens
// - over the member drawer: the drawer's close mark, tapped once, closes
//   the drawer, and the notice stays until the cashier closes it;
// - over the printer settings page: its "打印任务" tab, tapped once, shows the
//   print tasks, and the notice stays.
#include "member_steps.h"
#include "printer_steps.h"
#include "scenario_test.h"

#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/printer_manage.h"
#include "support/test_support.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_tabs.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class NoticeTaps : public ScenarioTest {
protected:
    PrinterFailedLogNotice* notice() { return terminal().findShown<PrinterFailedLogNotice>(); }
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The check comes and, the till left alone, the notice opens.
    void noticeOpens() {
        failedPrintCheckComes(terminal(), store(), std::chrono::milliseconds(0));
        ASSERT_TRUE(terminal().waitUntil([&] { return notice() != nullptr; }, u"the failed-print notice"_s))
            << shown().toStdString();
    }
    void closeNotice() {
        PrinterFailedLogNotice* shownNotice = notice();
        ASSERT_NE(shownNotice, nullptr);
        terminal().tap(shownNotice->header()->closeButton(), u"the notice's close mark"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return notice() == nullptr; }, u"the notice closed"_s));
    }
};

TEST_F(NoticeTaps, the_member_drawer_closes_on_the_first_tap_of_its_close_mark_under_the_notice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);

    terminal().tapText(u"点击选择客户"_s);
    MemberDrawer* drawer = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (drawer = terminal().findShown<MemberDrawer>()) != nullptr; },
                                     u"the member drawer"_s));
    ASSERT_NO_FATAL_FAILURE(noticeOpens());
    terminal().screenshot(u"the_notice_over_the_member_drawer"_s);
    auto* header = drawer->findChild<KeloDrawerHeader*>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(CashierTerminal::shownAndReachable(header->closeButton())) << "the notice covers the drawer's close mark";
    terminal().tap(header->closeButton(), u"the drawer's close mark"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() == nullptr; }, u"the drawer closed"_s))
        << shown().toStdString();
    EXPECT_NE(notice(), nullptr) << "the notice stays until it is closed";
    ASSERT_NO_FATAL_FAILURE(closeNotice());
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
}

TEST_F(NoticeTaps, a_printer_tab_shows_on_the_first_tap_under_the_notice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
    auto* page = terminal().findShown<SettingsPrinterManage>();
    ASSERT_NE(page, nullptr);
    terminal().expectNotLoading(u"on the printer page"_s);

    ASSERT_NO_FATAL_FAILURE(noticeOpens());
    terminal().screenshot(u"the_notice_over_the_printer_page"_s);
    ASSERT_GE(page->tabs()->items().size(), 2);
    QWidget* tab = page->tabs()->items()[1];
    ASSERT_TRUE(CashierTerminal::shownAndReachable(tab)) << "the notice covers the tab";
    terminal().tap(tab, u"the 打印任务 tab"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return page->tab() == u"printTask"; }, u"the print tasks shown"_s))
        << page->tab().toStdString();
    EXPECT_NE(notice(), nullptr) << "the notice stays until it is closed";
    ASSERT_NO_FATAL_FAILURE(closeNotice());
    // The failed prints the notice told of.
    terminal().tap(page->tabs()->items()[2], u"the 打印失败记录 tab"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->tab() == u"printLog"; }, u"the failed prints shown"_s));
    terminal().expectNotLoading(u"on the failed prints"_s);
    test::spin(std::chrono::milliseconds(500));
    terminal().screenshot(u"failed_prints"_s);
}

}  // namespace
}  // namespace kelo::scenario
