#pragma once
// Steps of the finance scenarios: the finance page opened from the side menu.
#include "cashier_terminal.h"
#include "side_menu_steps.h"

#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/finance.h"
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

}  // namespace kelo::scenario
