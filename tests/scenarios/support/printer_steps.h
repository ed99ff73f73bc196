#pragma once
// The printer settings as a cashier opens them: the title bar's "Printer",
// scrolled to at the end of the bar's entries.
#include "cashier_terminal.h"

#include "pages/settings/printer/printer_manage.h"
#include "widgets/business/windows_title_bar.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kelo::scenario {

// Taps the title bar's "Printer" and waits for the printer page (fails the
// test when it does not come).
inline void openPrinterSettings(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    WindowsTitleBarContainer* bar = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (bar = terminal.findShown<WindowsTitleBarContainer>()) != nullptr; }, u"the title bar"_s));
    WindowsTitleBarMenuItem* item = bar->item(u"/printer/manage"_s);
    ASSERT_NE(item, nullptr) << "no Printer in the title bar";
    bar->featureRow()->horizontalScrollBar()->setValue(bar->featureRow()->horizontalScrollBar()->maximum());
    ASSERT_TRUE(terminal.waitUntil([&] { return CashierTerminal::shownAndReachable(item); }, u"the entry in view"_s));
    terminal.tap(item, u"the title bar's Printer"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<SettingsPrinterManage>() != nullptr; }, u"the printer page"_s));
}

}  // namespace kelo::scenario
