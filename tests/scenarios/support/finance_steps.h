#pragma once
// Steps of the finance scenarios: the finance page opened from the side
// menu, drawn in by a finger's swipe from the left edge of the menu page.
#include "cashier_terminal.h"

#include "pages/finance/finance.h"
#include "support/test_support.h"
#include "widgets/business/global_menu.h"
#include "widgets/common/kelo_scaffold.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace kelo::scenario {

// A finger's swipe across the terminal's window.
inline void swipeAcross(CashierTerminal& terminal, QPoint from, QPoint to) {
    using namespace std::chrono_literals;
    QWindow* win = terminal.window()->windowHandle();
    QTest::mousePress(win, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 12; ++i) {
        test::spin(10ms);
        QTest::mouseMove(win, from + (to - from) * i / 12);
    }
    test::spin(10ms);
    QTest::mouseRelease(win, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

// From the signed-in menu page: the side menu's finance tile, then the page.
inline void openFinanceFromSideMenu(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(terminal.waitRoute(u"/checkstand/menu"_s));
    terminal.expectNotLoading(u"on the menu"_s);
    test::waitFor([&] { return terminal.window()->findChild<GlobalMenu*>() != nullptr; }, kPatience);
    const int y = terminal.window()->height() / 2;
    swipeAcross(terminal, {4, y}, {320, y + 6});
    GlobalMenu* menu = nullptr;
    ASSERT_TRUE(terminal.waitUntil(
        [&] {
            menu = terminal.findShown<GlobalMenu>();
            KeloScaffold* frame = menu ? KeloScaffold::of(menu) : nullptr;
            return menu && frame && frame->isDrawerOpen() && menu->geometry().left() == 0;
        },
        u"the side menu"_s));
    GlobalMenuItem* tile = menu->item(u"/finance2"_s);
    ASSERT_NE(tile, nullptr) << "no finance entry";
    terminal.tap(tile, u"the side menu's finance entry"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/finance2"_s)) << terminal.route().toStdString();
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<Finance>() != nullptr; }, u"the finance page"_s));
}

}  // namespace kelo::scenario
