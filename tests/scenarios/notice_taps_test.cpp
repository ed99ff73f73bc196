// The failed-print notice is a dialog. The store keeps failed print tasks;
// five minutes on by the clock the notice's check comes and, the cashier's
// hands off the till, the notice opens
// - over the member drawer: nothing under it takes a tap (the drawer's close
//   mark, tapped where it shows, leaves the drawer open), a tap beside it
//   does not close it; closed, the drawer's close mark works again;
// - over the printer settings page: its "打印任务" tab under the notice
//   takes no tap; closed on failures that remain, the notice comes again
//   at the next check, five minutes on.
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

#include <QPointer>
#include <QTest>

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

TEST_F(NoticeTaps, nothing_under_the_notice_takes_a_tap_and_a_tap_beside_it_does_not_close_it) {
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
    EXPECT_FALSE(CashierTerminal::shownAndReachable(header->closeButton())) << "the drawer's close mark takes taps";
    // A tap where the drawer's close mark shows reaches the notice's barrier.
    const QPointer<MemberDrawer> drawerKept(drawer);
    QWidget* top = notice()->window();
    const QPoint mark = header->closeButton()->mapTo(top, header->closeButton()->rect().center());
    ASSERT_FALSE(notice()->rect().contains(notice()->mapFrom(top, mark))) << "the close mark lies under the notice";
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, mark);
    test::spin(std::chrono::milliseconds(300));
    EXPECT_TRUE(drawerKept && drawerKept->isVisible()) << "a tap beside the notice closed the drawer";
    EXPECT_NE(notice(), nullptr) << "a tap beside the notice closed it";
    ASSERT_NO_FATAL_FAILURE(closeNotice());
    terminal().tap(header->closeButton(), u"the drawer's close mark"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() == nullptr; }, u"the drawer closed"_s))
        << shown().toStdString();
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
}

TEST_F(NoticeTaps, closed_on_failures_that_remain_the_notice_comes_again_at_the_next_check) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
    auto* page = terminal().findShown<SettingsPrinterManage>();
    ASSERT_NE(page, nullptr);
    terminal().expectNotLoading(u"on the printer page"_s);

    ASSERT_NO_FATAL_FAILURE(noticeOpens());
    terminal().screenshot(u"the_notice_over_the_printer_page"_s);
    ASSERT_GE(page->tabs()->items().size(), 3);
    EXPECT_FALSE(CashierTerminal::shownAndReachable(page->tabs()->items()[1])) << "the tab under the notice takes taps";
    ASSERT_NO_FATAL_FAILURE(closeNotice());
    // The failures remain: the next check shows the notice again.
    ASSERT_NO_FATAL_FAILURE(noticeOpens());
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
