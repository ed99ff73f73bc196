#pragma once
// The steps of the ticket and deposit-bill scenarios: the title bar's
// Deposit Management (its summary, its bills tab, one bill's drawer) and
// its Redeem (the records column loaded, a ticket's code sent as the scan
// gun sends it), and waiting until the store answered every request.
#include "cashier_terminal.h"
#include "scenario_store.h"

#include "pages/deposit/deposit_details.h"
#include "pages/deposit/deposit_page.h"
#include "pages/verify/verify_ls.h"
#include "pages/verify/verify_views.h"
#include "request/kelo_http_manager.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kelo::scenario {

inline QString ticketPath(const char16_t* call) {
    return QStringLiteral("api/application/v1/activityReservation/") + QString::fromUtf16(call);
}

// More than `before` requests to `path` went to the store, and every
// request is answered: what they brought is on screen.
inline bool answeredAll(CashierTerminal& terminal, ScenarioStore& store, const QString& path, qsizetype before) {
    return terminal.waitUntil(
        [&] { return store.sent(path).size() > before && KeloHttpManager::instance().requestsInFlight() == 0; },
        QStringLiteral("the answer of ") + path);
}

// The title bar's Deposit Management (beyond the end of its row: the row
// scrolled to it) and its summary.
inline void openDepositSummary(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    WindowsTitleBarContainer* bar = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (bar = terminal.findShown<WindowsTitleBarContainer>()) != nullptr; },
                                   u"the title bar"_s));
    windows_title_bar::MenuItem* item = bar->item(u"/deposit"_s);
    ASSERT_NE(item, nullptr) << "no Deposit Management in the title bar";
    bar->featureRow()->horizontalScrollBar()->setValue(bar->featureRow()->horizontalScrollBar()->maximum());
    ASSERT_TRUE(terminal.waitUntil([&] { return CashierTerminal::shownAndReachable(item); }, u"the entry in view"_s));
    terminal.tap(item, u"the title bar's Deposit Management"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<DepositPage>() != nullptr; }, u"the deposit page"_s));
    ASSERT_TRUE(terminal.waitText(u"订金汇总"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"on the deposit summary"_s);
}

// Its bills tab, once it shows: the tab's fade plays over it for a moment,
// and what shows then is the picture of the fade, not the bills.
inline void openDepositBills(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(openDepositSummary(terminal));
    terminal.tapText(u"订金明细"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<DepositDetailView>() != nullptr; }, u"the bills tab"_s))
        << terminal.shownTexts().join(u" | ").toStdString();
}

// The drawer of the bill numbered `orderNo`, from the bills tab.
inline void openDepositBill(CashierTerminal& terminal, const QString& orderNo) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(openDepositBills(terminal));
    DepositDetailView* bills = nullptr;
    int row = -1;
    ASSERT_TRUE(terminal.waitUntil([&] {
        bills = terminal.findShown<DepositDetailView>();
        if (!bills) return false;
        for (int i = 0; i < bills->rows().size(); ++i)
            if (bills->rows()[i].orderNo == orderNo) row = i;
        return row >= 0 && bills->grid()->rowWidget(row);
    }, u"the bill "_s + orderNo)) << terminal.shownTexts().join(u" | ").toStdString();
    auto* view = bills->grid()->rowWidget(row)->findChild<KeloTapArea*>(u"depositRowLink"_s);
    ASSERT_NE(view, nullptr);
    terminal.tap(view, u"the bill's View"_s);
    ASSERT_TRUE(terminal.waitText(u"退订金"_s)) << terminal.shownTexts().join(u" | ").toStdString();
}

// The title bar's Redeem, its records column loaded.
inline VerifyLs* openTickets(CashierTerminal& terminal, ScenarioStore& store) {
    using namespace Qt::StringLiterals;
    const auto lists = store.sent(ticketPath(u"ticketRecordList")).size();
    terminal.tapText(u"活动核销"_s);
    VerifyLs* page = nullptr;
    EXPECT_TRUE(terminal.waitUntil([&] { return (page = terminal.findShown<VerifyLs>()) != nullptr; }, u"the ticket page"_s));
    EXPECT_TRUE(answeredAll(terminal, store, ticketPath(u"ticketRecordList"), lists));
    terminal.expectNotLoading(u"on the ticket page"_s);
    return page;
}

// A ticket's code typed into the scan view's field (which holds the focus,
// as the scan gun finds it) and sent with Enter.
inline void typeTicket(CashierTerminal& terminal, VerifyLs* page, const QString& code) {
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(terminal.waitUntil([&] { return page->scan() != nullptr; }, u"the scan view"_s));
    terminal.type(page->scan()->input(), code);
    terminal.press(Qt::Key_Return);
}

}  // namespace kelo::scenario
