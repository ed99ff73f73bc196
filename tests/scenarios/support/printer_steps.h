#pragma once
// The printer settings as a cashier opens them: the title bar's "Printer",
// scrolled to at the end of the bar's entries.
#include "cashier_terminal.h"
#include "scenario_store.h"

#include "pages/settings/printer/printer_manage.h"
#include "support/test_support.h"
#include "utils/clock.h"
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
    windows_title_bar::MenuItem* item = bar->item(u"/printer/manage"_s);
    ASSERT_NE(item, nullptr) << "no Printer in the title bar";
    bar->featureRow()->horizontalScrollBar()->setValue(bar->featureRow()->horizontalScrollBar()->maximum());
    ASSERT_TRUE(terminal.waitUntil([&] { return CashierTerminal::shownAndReachable(item); }, u"the entry in view"_s));
    terminal.tap(item, u"the title bar's Printer"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<SettingsPrinterManage>() != nullptr; }, u"the printer page"_s));
}

// How often the failed-print notice's check has asked the store for its
// failed print tasks.
inline qsizetype failedPrintQueries(const ScenarioStore& store) {
    using namespace Qt::StringLiterals;
    qsizetype n = 0;
    for (const auto& r : store.sent(u"api/brand/v1/printer/store/brandPrinterTaskList"_s))
        n += r.queryValue(u"status") == u"2"_s ? 1 : 0;
    return n;
}

// Five minutes on: the notice's check asks for the failed tasks and has its
// answer, and `settle` passes for a notice that would open on it.
inline void failedPrintCheckComes(CashierTerminal& terminal, const ScenarioStore& store,
                                  std::chrono::milliseconds settle) {
    using namespace Qt::StringLiterals;
    const qsizetype before = failedPrintQueries(store);
    Clock::startAt(Clock::now().addSecs(301));
    ASSERT_TRUE(terminal.waitUntil([&] { return failedPrintQueries(store) > before; }, u"the notice's check"_s));
    test::spin(settle);
}

}  // namespace kelo::scenario
