#pragma once
// Steps of the finance scenarios: the finance page opened from the side
// menu, its reports' tabs tapped and shown, the daily close's tabs.
#include "cashier_terminal.h"
#include "side_menu_steps.h"

#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/daily/daily_breakdowns.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/payment/payment_reconciliation.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_tabs.h"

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

// On the finance page: a report's tab tapped where it shows in the tab row,
// in either language and however the row was scrolled (the report is not
// waited for).
inline void tapFinanceTab(CashierTerminal& terminal, Finance* finance, FinancePageType type, const QString& name) {
    KeloButton* tab = finance->tabButton(type);
    ASSERT_NE(tab, nullptr) << name.toStdString() << " is not offered";
    terminal.tap(tab, name);
}

// On the finance page: the report `Page` shown, once `ready` says today's
// figures are in (nullptr, with a failure, when they never are).
template <typename Page, typename Ready>
Page* reportShown(CashierTerminal& terminal, Finance* finance, Ready ready, const QString& what) {
    using namespace Qt::StringLiterals;
    Page* page = nullptr;
    const bool shown = terminal.waitUntil(
        [&] { return finance->bodySettled() && (page = terminal.findShown<Page>()) != nullptr && ready(page); }, what);
    EXPECT_TRUE(shown) << terminal.shownTexts().join(u" | "_s).toStdString();
    return shown ? page : nullptr;
}
// The overall business, the finance page's first report.
inline OverallBusiness* overallBusinessShown(CashierTerminal& terminal, Finance* finance) {
    using namespace Qt::StringLiterals;
    return reportShown<OverallBusiness>(
        terminal, finance, [](OverallBusiness* p) { return !p->reply()->isFetching() && !p->reply()->refreshTime().isEmpty(); },
        u"the overall business of today"_s);
}
// The payment reconciliation, its tab tapped.
inline PaymentReconciliation* reconciliationShown(CashierTerminal& terminal, Finance* finance) {
    using namespace Qt::StringLiterals;
    return reportShown<PaymentReconciliation>(
        terminal, finance, [](PaymentReconciliation* p) { return !p->resp()->updateTimeText.isEmpty() && !p->resp()->busy(); },
        u"the reconciliation of today"_s);
}
// The daily close, its tab tapped.
inline DailySummary* dailyCloseShown(CashierTerminal& terminal, Finance* finance) {
    using namespace Qt::StringLiterals;
    return reportShown<DailySummary>(
        terminal, finance,
        [](DailySummary* p) { return !p->report()->loading() && !p->report()->busy() && !p->report()->updateTime().isEmpty(); },
        u"the daily close of today"_s);
}

// On the daily close: its tab `index` tapped (1 the payments, 2 the goods),
// once the report has answered for its `type` and `shown` says the tab shows it.
template <typename Shown>
void showDailyTab(CashierTerminal& terminal, DailySummary* daily, int index, const QString& type, Shown shown,
                  const QString& what) {
    using namespace Qt::StringLiterals;
    ASSERT_EQ(daily->tabs()->items().size(), 3);
    terminal.tap(daily->tabs()->items().at(index), what);
    ASSERT_TRUE(terminal.waitUntil(
        [&] {
            DailySummaryReport* report = daily->report();
            return report->type()->state() == type && !report->loading() && !report->busy() && shown();
        },
        what))
        << terminal.shownTexts().join(u" | "_s).toStdString();
}
// Its Payments tab, once its collections are in.
inline void showDailyPayments(CashierTerminal& terminal, DailySummary* daily) {
    using namespace Qt::StringLiterals;
    showDailyTab(
        terminal, daily, 1, u"collection"_s,
        [daily] { return daily->collectionTable() && !daily->report()->collection()->state().payList.isEmpty(); },
        u"the daily close's payments"_s);
}
// Its Goods tab, once its figures are in.
inline void showDailyGoods(CashierTerminal& terminal, DailySummary* daily) {
    using namespace Qt::StringLiterals;
    showDailyTab(
        terminal, daily, 2, u"goods"_s,
        [daily] { return daily->cards().size() == 4 && !daily->cards().at(0)->breakdown().rows.isEmpty(); },
        u"the daily close's goods"_s);
}

}  // namespace kelo::scenario
