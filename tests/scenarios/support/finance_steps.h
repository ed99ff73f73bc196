#pragma once
// Steps of the finance scenarios: the finance page opened from the side menu.
#include "cashier_terminal.h"
#include "side_menu_steps.h"

#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_tabs.h"

#include <QScrollArea>
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

// From the signed-in menu page: the side menu's finance tile, then the page.
inline void openFinanceFromSideMenu(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(terminal.waitRoute(u"/checkstand/menu"_s));
    terminal.expectNotLoading(u"on the menu"_s);
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal, u"/finance2"_s));
    ASSERT_TRUE(terminal.waitRoute(u"/finance2"_s)) << terminal.route().toStdString();
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<Finance>() != nullptr; }, u"the finance page"_s));
}

// On the finance page: the Business Data tab tapped; the report once its
// first figures are in (nullptr, with a failure, when they never come).
inline BusinessData* openBusinessDataTab(CashierTerminal& terminal, Finance* finance) {
    using namespace Qt::StringLiterals;
    terminal.tap(finance->tabButton(FinancePageType::businessData), u"the Business Data tab"_s);
    BusinessData* page = nullptr;
    const bool loaded = terminal.waitUntil(
        [&] {
            page = terminal.findShown<BusinessData>();
            return page && !page->report()->updateTime().isEmpty() && !page->report()->loading();
        },
        u"the business data"_s);
    EXPECT_TRUE(loaded) << terminal.shownTexts().join(u" | "_s).toStdString();
    if (!loaded) return nullptr;
    terminal.expectNotLoading(u"on the business data"_s);
    return page;
}

// On the finance page: a report's tab, brought into the tab row's view as a
// finger scrolls the row, tapped (the report is not waited for).
inline void tapFinanceTab(CashierTerminal& terminal, Finance* finance, FinancePageType type, const QString& name) {
    using namespace Qt::StringLiterals;
    KeloButton* tab = finance->tabButton(type);
    ASSERT_NE(tab, nullptr) << name.toStdString() << " is not offered";
    for (QWidget* w = tab->parentWidget(); w; w = w->parentWidget())
        if (auto* row = qobject_cast<QScrollArea*>(w)) {
            row->ensureWidgetVisible(tab, 0, 0);
            break;
        }
    ASSERT_TRUE(terminal.waitUntil([&] { return CashierTerminal::shownAndReachable(tab); }, name + u" in view"_s));
    terminal.tap(tab, name);
}

// On the finance page with the Daily Close tab tapped: the daily close once
// its summary of today is in (nullptr, with a failure, when it never is).
inline DailySummary* dailyCloseShown(CashierTerminal& terminal, Finance* finance) {
    using namespace Qt::StringLiterals;
    DailySummary* daily = nullptr;
    const bool shown = terminal.waitUntil(
        [&] {
            daily = terminal.findShown<DailySummary>();
            return finance->bodySettled() && daily && !daily->report()->loading() && !daily->report()->busy() &&
                   !daily->report()->updateTime().isEmpty();
        },
        u"the daily close of today"_s);
    EXPECT_TRUE(shown) << terminal.shownTexts().join(u" | "_s).toStdString();
    return shown ? daily : nullptr;
}

// On the daily close: its Payments tab tapped, once its collections are in.
inline void showDailyPayments(CashierTerminal& terminal, DailySummary* daily) {
    using namespace Qt::StringLiterals;
    ASSERT_EQ(daily->tabs()->items().size(), 3);
    terminal.tap(daily->tabs()->items().at(1), u"the Payments tab"_s);
    ASSERT_TRUE(terminal.waitUntil(
        [&] {
            DailySummaryReport* report = daily->report();
            return daily->collectionTable() && report->type()->state() == u"collection" && !report->loading() &&
                   !report->busy() && !report->collection()->state().payList.isEmpty();
        },
        u"the daily close's payments"_s))
        << terminal.shownTexts().join(u" | "_s).toStdString();
}

}  // namespace kelo::scenario
