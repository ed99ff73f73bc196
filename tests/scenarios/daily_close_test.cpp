// The daily close on the demo store, as a manager looks back on a day: the
// Yesterday button asks for the day's summary and, once it has answered, for
// the open tab's figures; a summary whose answer comes back empty ends that
// refresh all the same, so the channel chosen next is taken and asked for
// with the day, the summary again first.
#include "scenario_test.h"

#include "finance_steps.h"
#include "store_faults.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/widgets/finance_filter.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_radio_group.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kDailySummaryPath = u"api/store/v1/assistant/data/dailySettlementDataSummary"_s;
const QString kDailyTurnoverPath = u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s;

class DailyCloseRefresh : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The daily close's requests in the order the store got them, as
    // "summary <date> <channel>" or "turnover <date> <channel>", from `from` on.
    QStringList dailyAsked(qsizetype from) {
        QStringList out;
        const QList<fixture::RecordedRequest>& all = store().backend().requests();
        for (qsizetype i = from; i < all.size(); ++i) {
            const QString path = all[i].path.mid(all[i].path.startsWith(u'/') ? 1 : 0);
            const char* kind = path == kDailySummaryPath ? "summary" : path == kDailyTurnoverPath ? "turnover" : nullptr;
            if (!kind) continue;
            const Result<Json> read = all[i].bodyJson();
            const Json body = read ? *read : Json();
            out << QString::fromLatin1(kind) + u' ' + body[u"date"].toString() + u' ' +
                       QString::number(body[u"orderChannel"].toInt());
        }
        return out;
    }
};

TEST_F(DailyCloseRefresh, a_day_asks_the_summary_then_the_tab_and_an_empty_answer_does_not_hold_the_next_change) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
    Finance* finance = terminal().findShown<Finance>();
    ASSERT_NE(finance, nullptr);
    // The first report shows first; the daily close is a tap away.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            OverallBusiness* first = terminal().findShown<OverallBusiness>();
            return first && !first->reply()->isFetching() && !first->reply()->refreshTime().isEmpty();
        },
        u"the first report's figures"_s));
    terminal().expectNotLoading(u"on the first report"_s);
    terminal().tap(finance->tabButton(FinancePageType::dailySummary), u"the Daily Close tab"_s);
    DailySummary* daily = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            daily = terminal().findShown<DailySummary>();
            return finance->bodySettled() && daily && !daily->report()->loading() &&
                   !daily->report()->updateTime().isEmpty();
        },
        u"the daily close"_s))
        << shown().toStdString();
    const QString yesterday = Clock::today().addDays(-1).toString(u"yyyy-MM-dd"_s);

    // Yesterday, whose summary comes back empty.
    injectFault(store(), "POST", kDailySummaryPath, StoreFault::emptyBody);
    qsizetype from = store().backend().requests().size();
    KeloButtonRadioGroup* quick = daily->filter()->quickButtons();
    QTest::mouseClick(quick, Qt::LeftButton, {}, quick->segmentRect(1).center());
    ASSERT_TRUE(terminal().waitUntil([&] { return dailyAsked(from).size() == 2 && !daily->report()->busy(); },
                                     u"yesterday's refresh"_s))
        << dailyAsked(from).join(u", ").toStdString();
    EXPECT_EQ(dailyAsked(from), (QStringList{u"summary "_s + yesterday + u" -1"_s, u"turnover "_s + yesterday + u" -1"_s}));
    EXPECT_EQ(daily->filter()->quickValue(), 1);
    terminal().expectNotLoading(u"after the empty summary"_s);

    // The channel chosen next is taken: the summary, then the turnover.
    from = store().backend().requests().size();
    KeloFormSelect* channel = daily->filter()->channelSelect();
    ASSERT_NE(channel, nullptr);
    terminal().tap(channel, u"the channel select"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return channel->menu() != nullptr; }, u"the channels' menu"_s));
    const qsizetype at = channel->menuTexts().indexOf(u"收银POS"_s);
    ASSERT_GE(at, 0) << channel->menuTexts().join(u", ").toStdString();
    const QList<KeloTapArea*> entries = channel->menu()->findChildren<KeloTapArea*>();
    ASSERT_GT(entries.size(), at);
    terminal().tap(entries.at(at), u"the channel 收银POS"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dailyAsked(from).size() == 2 && !daily->report()->busy(); },
                                     u"the channel's refresh"_s))
        << dailyAsked(from).join(u", ").toStdString();
    EXPECT_EQ(dailyAsked(from), (QStringList{u"summary "_s + yesterday + u" 3"_s, u"turnover "_s + yesterday + u" 3"_s}));
    EXPECT_EQ(daily->report()->request()->state().orderChannel, 3);
    EXPECT_EQ(channel->selected().label, u"收银POS"_s) << "the select shows the channel taken";
    ASSERT_EQ(terminal().findShown<DailySummary>(), daily) << "the daily close is what the cashier sees";
    EXPECT_EQ(terminal().findShown<OverallBusiness>(), nullptr);
    terminal().screenshot(u"daily_close_yesterday_pos"_s);
    terminal().expectSettled(u"on the daily close"_s);
}

}  // namespace
}  // namespace kelo::scenario
