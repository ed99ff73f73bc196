// What the cashier meets at the counter, through the real start-up:
// - the set meal's coffee, chosen in its drink group, offers its one spec by
//   name ("中杯"), and the bag's set meal carries that spec;
// - the red counts of the menu (the category of the goods in the bag, the
//   order calling) stay under the customer drawer and its dimmed layer;
//   once that drawer closed, the swipe from the left edge opens the side
//   menu again, as it did before, not the customer drawer;
// - the failed-print notice waits while the coupon scan dialog is open
//   (the dialog stays), opens once it closed, and, closed by the cashier,
//   comes again five minutes later while the same tasks still fail.
#include "printer_steps.h"
#include "redemption_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/check_stand_menu.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/settings/printer/print_tasks.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/business/global_menu.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QPointer>
#include <QTest>
#include <QWindow>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class CounterChecks : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    KeloScaffold* menuFrame() {
        auto* menu = terminal().findShown<CheckStandMenu>();
        return menu ? menu->scaffold() : nullptr;
    }
    // The drawer of the menu's frame, open and at rest.
    bool drawerOpenAndAtRest() {
        KeloScaffold* frame = menuFrame();
        return frame && frame->isDrawerOpen() && frame->drawer() && frame->drawer()->isVisible() &&
               test::waitForAnimationsAtRest(frame, std::chrono::milliseconds(1)) && frame->drawer()->x() == 0;
    }
    // A finger from the frame's left edge to the right, in small steps.
    static void swipeFromTheLeftEdge(KeloScaffold* frame) {
        QWidget* top = frame->window();
        QWindow* win = top->windowHandle();
        const QPoint a = frame->mapTo(top, QPoint(4, frame->height() / 2));
        const QPoint b = frame->mapTo(top, QPoint(320, frame->height() / 2 + 6));
        QTest::mousePress(win, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 12; ++i) {
            test::spin(std::chrono::milliseconds(10));
            QTest::mouseMove(win, a + (b - a) * i / 12);
        }
        test::spin(std::chrono::milliseconds(10));
        QTest::mouseRelease(win, Qt::LeftButton, {}, b);
    }
    // The visible red counts of the menu (the categories' goods in the bag).
    static QList<QWidget*> redCounts() {
        QList<QWidget*> out;
        for (QWidget* top : CashierTerminal::windows())
            for (KeloButton* b : top->findChildren<KeloButton*>())
                if (b->isVisible() && !b->badgeText().isEmpty() && b->badgeWidget() && b->badgeWidget()->isVisible())
                    out << b->badgeWidget();
        return out;
    }
    // The red of a count as the window draws it, at a point clear of its digits.
    static bool redDrawnAt(QWidget* badge) {
        QWidget* top = badge->window();
        const QPoint at = badge->mapTo(top, QPoint(3, badge->height() / 2));
        return top->grab().toImage().pixelColor(at).rgb() == KeloColor::danger.rgb();
    }
    // Five minutes on: the notice's check comes, and the moment the notice would take to open passes.
    void noticeCheckComes() { failedPrintCheckComes(terminal(), store(), std::chrono::milliseconds(3000)); }
    PrinterFailedLogNotice* notice() { return terminal().findShown<PrinterFailedLogNotice>(); }
};

TEST_F(CounterChecks, the_set_meals_coffee_names_its_spec_and_the_customer_drawer_leaves_the_menu_as_it_was) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    ASSERT_FALSE(HasFailure());

    // The set meal with the coffee of its drink group: its spec by name.
    terminal().tapText(u"套餐"_s);
    terminal().tapGoods(u"下午茶套餐"_s);
    ASSERT_TRUE(terminal().waitText(u"饮品任选一杯（3选1）"_s)) << shown().toStdString();
    terminal().tapText(u"美式咖啡"_s);
    EXPECT_TRUE(terminal().waitText(u"中杯"_s)) << "the coffee's spec has no name: " << shown().toStdString();
    terminal().screenshot(u"set_meal_coffee_spec"_s);
    terminal().tapText(u"添加"_s);
    CheckStandNotifier* sale = terminal().scope()->peek(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return sale->shoppingBagList.size() == 1; }, u"the set meal in the bag"_s))
        << terminal().bagLines().join(u", ").toStdString();
    const GoodsCartStruct meal = sale->shoppingBagList.first();
    EXPECT_EQ(meal.goodsName, u"下午茶套餐"_s);
    bool coffee = false;
    for (const GoodsCartStruct& part : meal.subCartItem.value_or(QList<GoodsCartStruct>{}))
        if (part.goodsName == u"美式咖啡"_s) {
            coffee = true;
            EXPECT_EQ(part.specId, 81);
        }
    EXPECT_TRUE(coffee) << "the set meal's parts lack the coffee";

    // The menu's red counts, drawn on the menu, stay under the customer drawer.
    QList<QWidget*> counts;
    ASSERT_TRUE(terminal().waitUntil([&] { return !(counts = redCounts()).isEmpty(); }, u"the category's red count"_s));
    for (QWidget* count : counts) EXPECT_TRUE(redDrawnAt(count)) << "a red count not drawn on the menu";
    terminal().tapText(u"点击选择客户"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return drawerOpenAndAtRest() && terminal().findShown<MemberDrawer>(); },
                                     u"the customer drawer open"_s));
    KeloScaffold* frame = menuFrame();
    ASSERT_NE(frame, nullptr);
    // Under the drawer or under its dimmed layer beside it, none is drawn
    // in its own red any more.
    const QList<QWidget*> underneath = redCounts();
    EXPECT_FALSE(underneath.isEmpty());
    for (QWidget* count : underneath) EXPECT_FALSE(redDrawnAt(count)) << "a red count shows through the customer drawer";
    terminal().screenshot(u"customer_drawer_over_the_counts"_s);

    // Closed by a tap beside it; the swipe from the left edge opens the side menu.
    QTest::mouseClick(frame->window()->windowHandle(), Qt::LeftButton, {},
                      frame->mapTo(frame->window(), QPoint(frame->width() - 20, frame->height() / 2)));
    ASSERT_TRUE(terminal().waitUntil([&] { return !frame->isDrawerOpen() && !frame->drawer()->isVisible(); },
                                     u"the customer drawer closed"_s));
    test::spin(std::chrono::milliseconds(100));
    swipeFromTheLeftEdge(frame);
    ASSERT_TRUE(terminal().waitUntil([&] { return drawerOpenAndAtRest(); }, u"a drawer swiped open"_s));
    EXPECT_NE(terminal().findShown<GlobalMenu>(), nullptr) << "the swipe did not open the side menu";
    EXPECT_EQ(terminal().findShown<MemberDrawer>(), nullptr) << "the swipe opened the customer drawer again";
    terminal().screenshot(u"side_menu_swiped_open"_s);
}

TEST_F(CounterChecks, the_failed_print_notice_waits_for_the_coupon_scan_and_comes_again_while_the_failures_remain) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    switchOnRedemption(terminal());
    terminal().signIn();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);

    // The coupon scan dialog is open as the check comes: it stays, alone.
    terminal().tapText(u"核销"_s);
    ASSERT_TRUE(terminal().waitText(u"等待扫码中..."_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(noticeCheckComes());
    EXPECT_EQ(notice(), nullptr) << "the notice opened over the coupon scan";
    EXPECT_NE(terminal().findText(u"等待扫码中..."_s), nullptr) << "the coupon scan dialog closed: " << shown().toStdString();
    terminal().screenshot(u"coupon_scan_without_the_notice"_s);

    // Closed by the cashier: the notice comes on the menu.
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"等待扫码中..."_s) == nullptr; },
                                     u"the coupon scan dialog closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return notice() != nullptr; }, u"the failed-print notice"_s)) << shown().toStdString();
    const QSet<qint64> failed = notice()->taskIds();
    EXPECT_FALSE(failed.isEmpty());
    PrinterFailedLogNotice* shownNotice = notice();
    ASSERT_NE(shownNotice->header()->closeButton(), nullptr);
    terminal().tap(shownNotice->header()->closeButton(), u"the notice's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return notice() == nullptr; }, u"the notice closed"_s));

    // Five minutes on, the same failed tasks: the notice again, with them.
    ASSERT_NO_FATAL_FAILURE(noticeCheckComes());
    ASSERT_TRUE(terminal().waitUntil([&] { return notice() != nullptr; }, u"the notice again"_s)) << shown().toStdString();
    EXPECT_EQ(notice()->taskIds(), failed);
    shownNotice = notice();
    terminal().tap(shownNotice->header()->closeButton(), u"the notice's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return notice() == nullptr; }, u"the notice closed"_s));
}

}  // namespace
}  // namespace kelo::scenario
