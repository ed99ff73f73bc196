// The finance reports I through the real start-up on the demo store: the
// side menu's finance entry opens the overall business report first, with
// today's figures against yesterday and last week; the last seven days are
// compared with the seven before; the source mix is switched to orders and a
// row opened; and the daily close, after its question, is printed on the
// store's receipt printer. A tea of 12 sold in cash meanwhile raises
// today's turnover and revenue by its 12.
#include "scenario_test.h"

#include "finance_steps.h"
#include "sale_steps.h"
#include "settings_steps.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_radio_group.h"
#include "utils/clock.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class OverallBusinessAndDailyClose : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(OverallBusinessAndDailyClose, figures_follow_the_period_and_the_daily_close_prints_its_receipt) {
    const QString overall = u"api/brand/v1/finance/business-turnover-list"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    terminal().signIn();
    ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
    Finance* finance = terminal().findShown<Finance>();
    // Business Overview comes first: today against yesterday and last week.
    OverallBusiness* report = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            report = terminal().findShown<OverallBusiness>();
            return report && !report->reply()->isFetching() && !report->reply()->refreshTime().isEmpty();
        },
        u"the overall business figures"_s))
        << shown().toStdString();
    EXPECT_EQ(finance->tabButton(FinancePageType::overallBusiness)->spec().type, KeloButtonType::primary);
    ASSERT_EQ(store().sent(overall).size(), 3);
    const double income = report->reply()->state().total.income;
    EXPECT_GT(income, 0);
    auto* card = qobject_cast<FinanceDataCompareCard*>(report->overview()->cards().value(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->value(), Decimal::dropZero(Number(income)));
    ASSERT_TRUE(terminal().waitText(u"较昨天"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"在线支付"_s));
    terminal().screenshot(u"overall_business_today"_s);

    // The last seven days: one call for the seven before (later day first), then the period.
    KeloButtonRadioGroup* quick = report->filter()->quickButtons();
    QTest::mouseClick(quick, Qt::LeftButton, {}, quick->segmentRect(2).center());
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return store().sent(overall).size() == 5 && !report->reply()->isFetching(); }, u"the last seven days"_s));
    const QDate today = kelo::Clock::today();
    const Json previous = store().sent(overall)[3].bodyJson().value();
    EXPECT_EQ(previous[u"time"].at(0).toString(), today.addDays(-7).toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(previous[u"time"].at(1).toString(), today.addDays(-13).toString(u"yyyy-MM-dd"_s));
    const Json period = store().sent(overall)[4].bodyJson().value();
    EXPECT_EQ(period[u"time"].at(0).toString(), today.addDays(-6).toString(u"yyyy-MM-dd"_s));
    card = qobject_cast<FinanceDataCompareCard*>(report->overview()->cards().value(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->rows().size(), 1) << "several days: against the previous period only";
    EXPECT_GT(report->reply()->state().total.income, income);

    // The source mix by orders, and its first row opened.
    report->scroller()->verticalScrollBar()->setValue(report->orderSourceCard()->parentWidget()->y());
    KeloButtonRadioGroup* metric = report->orderSourceMetric()->group();
    QTest::mouseClick(metric, Qt::LeftButton, {}, metric->segmentRect(3).center());
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return report->orderSourceMetric()->value() == OverallBusinessMetric::orderCount; }, u"orders chosen"_s));
    ASSERT_FALSE(report->orderSourceCard()->rows().isEmpty());
    OverallBusinessTreeTable* row = report->orderSourceCard()->rows().first();
    terminal().tap(row->line(), u"the first source row"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return row->isExpanded() && row->height() == row->targetHeight(); },
                                     u"the row opened"_s));
    terminal().screenshot(u"overall_business_week"_s);

    // The daily close, printed after its question: the receipt reaches the printer.
    terminal().tap(finance->tabButton(FinancePageType::dailySummary), u"the Daily Close tab"_s);
    DailySummary* daily = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            daily = terminal().findShown<DailySummary>();
            return daily && !daily->report()->loading() && !daily->report()->updateTime().isEmpty();
        },
        u"the daily close"_s));
    terminal().tap(daily->printButton(), u"Print Close"_s);
    ASSERT_TRUE(terminal().waitText(u"确定打印日结小票吗？"_s)) << shown().toStdString();
    terminal().screenshot(u"daily_close_print_question"_s);
    terminal().tapText(u"确定"_s);
    const QString print = u"api/store/v1/assistant/data/dailySettlementPrint"_s;
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(print).size() == 1; }, u"the print request"_s));
    const Json asked = store().sent(print).first().bodyJson().value();
    EXPECT_EQ(asked[u"date"].toString(), today.toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(asked[u"goodsRankSortType"].toInt(), 1);
    const auto receipts = [&] {
        QStringList out;
        for (const QString& job : store().printed())
            if (job.contains(u"日结小票"_s)) out << job;
        return out;
    };
    const bool printed = test::waitFor([&] { return !receipts().isEmpty(); }, kPatience);
    if (!printed) terminal().failWithScreenshot(u"daily_close_not_printed"_s, store().printed().join(u"\n---\n"));
    ASSERT_TRUE(printed);
    EXPECT_TRUE(receipts().first().contains(u"营业日期："_s + today.toString(u"yyyy-MM-dd"_s)));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"已发送打印指令，请查看打印机打印结果"_s; },
                                     u"the print toast"_s));
    terminal().screenshot(u"daily_close_printed"_s);
    terminal().expectSettled(u"after the daily close"_s);
}

TEST_F(OverallBusinessAndDailyClose, a_tea_sold_in_cash_raises_todays_turnover_by_its_price) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // Today's figures as the report shows them, once fetched after `asked` calls.
    const QString overall = u"api/brand/v1/finance/business-turnover-list"_s;
    const auto todays = [&](qsizetype asked) {
        OverallBusiness* report = nullptr;
        const bool shownNow = terminal().waitUntil(
            [&] {
                report = terminal().findShown<OverallBusiness>();
                return report && store().sent(overall).size() >= asked + 3 && !report->reply()->isFetching() &&
                       !report->reply()->refreshTime().isEmpty();
            },
            u"the overall business figures"_s);
        EXPECT_TRUE(shownNow) << shown().toStdString();
        return shownNow ? report->reply()->state().total : OverallBusinessListItem{};
    };
    ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
    const OverallBusinessListItem before = todays(0);
    ASSERT_FALSE(HasFailure());

    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/checkstand/menu"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));

    // Again, from the menu's own finance button this time.
    const qsizetype asked = store().sent(overall).size();
    terminal().tapText(u"财务数据"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/finance2"_s)) << terminal().route().toStdString();
    const OverallBusinessListItem after = todays(asked);
    ASSERT_FALSE(HasFailure());
    EXPECT_DOUBLE_EQ(Decimal::subt(after.turnover, before.turnover, 2), 12.0);
    EXPECT_DOUBLE_EQ(Decimal::subt(after.income, before.income, 2), 12.0);
    EXPECT_DOUBLE_EQ(Decimal::subt(after.cashPrice, before.cashPrice, 2), 12.0);
    EXPECT_EQ(after.validOrderCount, before.validOrderCount + 1);
    // The turnover card shows the new figure.
    OverallBusiness* report = terminal().findShown<OverallBusiness>();
    ASSERT_NE(report, nullptr);
    auto* card = qobject_cast<FinanceDataCompareCard*>(report->overview()->cards().value(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->value(), Decimal::dropZero(Number(after.income)));
    terminal().screenshot(u"overall_business_after_a_sale"_s);
    terminal().expectSettled(u"after the second look"_s);
}

// In English as in Chinese every tab of the row shows on the screen to be
// tapped where it is, the last one cut at the edge where the row goes on; a
// tap on the daily close opens it, and a finger dragging the row sideways,
// starting on a tab, moves it to its end without choosing that tab.
TEST_F(OverallBusinessAndDailyClose, in_english_every_tab_shows_to_be_tapped_and_a_drag_along_the_row_chooses_none) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), u"/finance2"_s));
    Finance* finance = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (finance = terminal().findShown<Finance>()) != nullptr; }, u"the finance page"_s));
    ASSERT_NE(overallBusinessShown(terminal(), finance), nullptr);
    auto* row = finance->findChild<QScrollArea*>(u"financeTabBar"_s);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(finance->tabButtons().size(), 8);
    for (KeloButton* tab : finance->tabButtons())
        EXPECT_TRUE(CashierTerminal::shownAndReachable(tab)) << tab->text().toStdString() << " is off the screen";
    terminal().screenshot(u"finance_tabs_en"_s);
    KeloButton* daily = finance->tabButton(FinancePageType::dailySummary);
    KeloButton* hourly = finance->tabButton(FinancePageType::timeSpanSummary);
    ASSERT_TRUE(daily && hourly);
    terminal().tap(daily, u"the daily close tab"_s);
    ASSERT_NE(dailyCloseShown(terminal(), finance), nullptr);

    QWidget* window = terminal().window();
    const QPoint from = hourly->mapTo(window, hourly->rect().center());
    QScrollBar* bar = row->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 10) << "eight tabs are wider than the screen";
    ASSERT_NO_FATAL_FAILURE(swipeAcross(terminal(), from, from - QPoint(500, 0)));
    ASSERT_TRUE(terminal().waitUntil([&] { return bar->value() == bar->maximum(); }, u"the row dragged"_s))
        << "at " << bar->value();
    QScroller* scroller = QScroller::scroller(row->viewport());
    ASSERT_TRUE(terminal().waitUntil([&] { return scroller->state() == QScroller::Inactive; }, u"the row at rest"_s));
    EXPECT_EQ(finance->shownType(), FinancePageType::dailySummary) << "a drag is no tap";
    for (KeloButton* tab : finance->tabButtons())
        EXPECT_TRUE(CashierTerminal::shownAndReachable(tab)) << tab->text().toStdString() << " is off the dragged row";
    terminal().screenshot(u"finance_tabs_after_the_drag_en"_s);
    terminal().expectSettled(u"on the daily close"_s);
}

}  // namespace
}  // namespace kelo::scenario
