#pragma once
// The side menu as a cashier opens it: a finger's swipe from the left edge of
// the menu page draws it in, then a tap on one of its entries.
#include "cashier_terminal.h"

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

// Draws the side menu in with a swipe from the left edge; gives it once it
// stands open, nullptr (and a failure) when it never does.
inline GlobalMenu* openSideMenu(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    // The page under the left edge has its side drawer (a page just pushed
    // places it a few turns after it shows; the page it replaced may still
    // hold one of its own).
    const int y = terminal.window()->height() / 2;
    test::waitFor([&] {
        for (QWidget* w = terminal.window()->childAt(4, y); w; w = w->parentWidget())
            if (auto* frame = qobject_cast<KeloScaffold*>(w); frame && frame->drawer()) return true;
        return false;
    }, kPatience);
    swipeAcross(terminal, {4, y}, {320, y + 6});
    GlobalMenu* menu = nullptr;
    const bool open = terminal.waitUntil(
        [&] {
            menu = terminal.findShown<GlobalMenu>();
            KeloScaffold* frame = menu ? KeloScaffold::of(menu) : nullptr;
            return menu && frame && frame->isDrawerOpen() && menu->geometry().left() == 0;
        },
        u"the side menu"_s);
    EXPECT_TRUE(open) << "the side menu did not open";
    return open ? menu : nullptr;
}

// Opens the side menu and taps its entry of `route` (the page is not waited for).
inline void tapSideMenuEntry(CashierTerminal& terminal, const QString& route) {
    using namespace Qt::StringLiterals;
    GlobalMenu* menu = openSideMenu(terminal);
    ASSERT_NE(menu, nullptr);
    global_menu::MenuItem* tile = menu->item(route);
    ASSERT_NE(tile, nullptr) << "no side menu entry " << route.toStdString() << ": "
                             << terminal.shownTexts().join(u" | "_s).toStdString();
    terminal.tap(tile, u"the side menu's "_s + route);
}

}  // namespace kelo::scenario
