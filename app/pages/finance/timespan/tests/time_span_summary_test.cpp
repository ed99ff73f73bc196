// The hourly sales report against the fixture back-end: the body it sends,
// what the chart plots and its tooltip shows per metric, the newest filter
// winning over an answer in flight, an unreadable answer, and screenshots
// of the page with its chart and tooltip in both languages.
#include "i18n/locale_settings.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/timespan/time_span_summary.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_title.h"
#include "support/cashier.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_radio_group.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

Json slot(const char* bucket, qint64 orders, double amount, qint64 quantity, std::optional<Json> income) {
    Json s = Json::object({{"orderNum", orders}, {"salesAmount", amount}, {"salesQuantity", quantity},
                           {"timeBucket", bucket}});
    if (income) s.set(u"salesIncome"_s, *income);
    return s;
}

Json answer(Json::Array list) {
    return envelope(Json::object({{"list", Json(std::move(list))}, {"orderNum", 30}, {"salesAmount", 540.5},
                                  {"salesIncome", 500.0}, {"salesQuantity", 61}}));
}

Json::Array daySlots() {
    return {slot("09:00 - 10:00", 0, 0, 0, std::nullopt),  slot("10:00 - 11:00", 12, 220.5, 25, Json(200.0)),
            slot("11:00 - 12:00", 18, 320.0, 36, Json(-36.5)), slot("11:00 - 12:00", 5, 10.0, 1, Json(9.0)),
            slot("12:00 - 13:00", 0, 0, 0, Json())};
}

class TimeSpanSummaryTest : public finance_test::FinanceReportTest {
protected:
    TimeSpanSummary* open() {
        return openPage<TimeSpanSummary>(page_, [](auto* p) { return !p->resp()->updateTime.isEmpty(); });
    }
    QList<Json> bodies() const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(kTimeSpanSummaryPath)) {
            auto b = r.bodyJson();
            out << (b ? *b : Json());
        }
        return out;
    }
    QPointer<TimeSpanSummary> page_;
};

}  // namespace

// An answer arriving while the cashier presses a card's hint: the cards and
// the title stay and take the new figures, the press ends as one tap.
TEST_F(TimeSpanSummaryTest, an_answer_keeps_the_cards_and_a_press_on_a_hint_ends_as_a_tap) {
    int served = 0;
    backend.addRule({.path = kTimeSpanSummaryPath, .respond = [&served](const fixture::RecordedRequest&) {
                         ++served;
                         return fixture::FixtureReply{
                             .body = envelope(Json::object({{"list", Json(daySlots())}, {"orderNum", 30 * served},
                                                            {"salesAmount", 540.5}, {"salesIncome", 500.0},
                                                            {"salesQuantity", 61}}))};
                     }});
    TimeSpanSummary* page = open();
    const QList<FinanceSimpleDataCard*> cards = page->findChildren<FinanceSimpleDataCard*>();
    ASSERT_EQ(cards.size(), 4);
    QPointer<FinanceSimpleDataCard> orders(cards[0]);
    QPointer<FinanceTitleWithRefresher> title = page->findChild<FinanceTitleWithRefresher*>(u"timeSpanTitle"_s);
    ASSERT_TRUE(title);
    const qsizetype asked = bodies().size();
    const test::Pressed pressed = test::pressAcross<KeloPopup>(orders->hint(), [&] { page->resp()->fetch(); }, [&] {
        return bodies().size() > asked && !page->resp()->loading();
    });
    EXPECT_TRUE(pressed.kept) << "the card was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(orders && title);
    EXPECT_EQ(page->findChildren<FinanceSimpleDataCard*>().size(), 4);
    EXPECT_EQ(orders->value(), u"60"_s) << "the second answer's figure";
    EXPECT_TRUE(orders->hint()->isBubbleShown());
    // A new language sets the cards' labels in place.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    const QString label = orders ? orders->label() : QString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
    ASSERT_TRUE(orders);
    EXPECT_EQ(label, AppLocale::en.translations().finance.shared.metrics.validOrderCount);
}

TEST_F(TimeSpanSummaryTest, the_chart_plots_the_chosen_metric_at_zero_or_above_and_its_tooltip_the_real_value) {
    backend.addRule({.path = kTimeSpanSummaryPath, .body = answer(daySlots())});
    TimeSpanSummary* page = open();
    EXPECT_EQ(Json::write(bodies().value(0)), R"({"date":["2024-03-07","2024-03-07"],"orderChannel":-1,"orderType":-1})");
    TimeSpanSummaryChart* chart = page->chart();
    EXPECT_EQ(chart->axisLabels(), (QStringList{u"09:00"_s, u"10:00"_s, u"11:00"_s, u"11:00"_s, u"12:00"_s}));
    struct Case {
        int metric;
        QList<double> ys;
        int tipIndex;
        QString tipValue;
    };
    const Case cases[] = {
        {0, {0, 12, 18, 5, 0}, 1, u"12"_s},
        {1, {0, 220.5, 320, 10, 0}, 1, u"220.5"_s},
        {2, {0, 25, 36, 1, 0}, 2, u"36"_s},
        // Revenue: absent and null read 0, a negative amount is drawn at 0 and shown as it is;
        // the second slot of a repeated name shows the first one's value.
        {3, {0, 200, 0, 9, 0}, 3, u"-36.5"_s},
    };
    for (const Case& c : cases) {
        chart->setMetric(c.metric);
        QList<double> ys;
        for (const QPointF& p : chart->points()) ys << p.y();
        EXPECT_EQ(ys, c.ys) << c.metric;
        chart->showTooltip(c.tipIndex);
        EXPECT_TRUE(chart->tooltipText().endsWith(u' ' + c.tipValue)) << chart->tooltipText().toStdString();
        EXPECT_TRUE(chart->tooltipText().contains(timeSpanMetricLabel(c.metric)));
    }
    // The slot's line names the whole slot.
    EXPECT_TRUE(chart->tooltipText().contains(u" 11:00 - 12:00\n"_s)) << chart->tooltipText().toStdString();
    // The buttons stand as orders, sales, revenue, items sold: the third is code 3.
    KeloButtonRadioGroup* choice = chart->metricChoice();
    emit choice->changed(KeloButtonRadioGroupOption{.label = {}, .value = 2});
    EXPECT_EQ(chart->metric(), 2);
}

// A language switch with a metric chosen and a point's tooltip open: the
// metric buttons, their row and the tooltip read in the new language on the
// widgets there are; the chosen metric and the tooltip stay.
TEST_F(TimeSpanSummaryTest, a_language_switch_leaves_no_chinese_in_the_chart_and_keeps_its_metric_and_tooltip) {
    backend.addRule({.path = kTimeSpanSummaryPath, .body = answer(daySlots())});
    TimeSpanSummary* page = open();
    TimeSpanSummaryChart* chart = page->chart();
    QPointer<KeloButtonRadioGroup> choice = chart->metricChoice();
    chart->setMetric(3);
    chart->showTooltip(2);
    ASSERT_FALSE(finance_test::chineseOf(test::paintedTexts(chart)).isEmpty()) << "it reads Chinese first";
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    const QStringList shown = test::paintedTexts(chart);
    const QString tooltip = chart->tooltipText();
    const bool tooltipShown = chart->tooltip()->isVisible();
    const int selected = choice ? choice->selectedIndex() : -1;
    saveShot(u"finance_time_span_switched_en"_s);  // laid out in English without being reopened
    LocaleSettings::instance().setLocale(AppLocale::zh);
    ASSERT_TRUE(choice) << "the metric buttons were made anew";
    EXPECT_EQ(chart->metricChoice(), choice.data());
    EXPECT_EQ(finance_test::chineseOf(shown), QStringList{});
    const auto& en = AppLocale::en.translations().finance.shared.metrics;
    EXPECT_TRUE(shown.contains(en.turnoverIncome)) << shown.join(u'|').toStdString();
    EXPECT_EQ(selected, 2) << "revenue, the third button, stays chosen";
    EXPECT_TRUE(tooltipShown);
    EXPECT_TRUE(tooltip.contains(en.turnoverIncome)) << tooltip.toStdString();
}

TEST_F(TimeSpanSummaryTest, a_filter_change_while_a_load_runs_shows_the_newest_filter_and_a_bad_answer_keeps_the_old) {
    backend.addRule({.path = kTimeSpanSummaryPath, .body = answer(daySlots()), .delay = std::chrono::milliseconds(250)});
    TimeSpanSummary* page = open();
    backend.clearRequests();
    EXPECT_TRUE(page->req()->set(u"orderType"_s, 2));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kTimeSpanSummaryPath).size() == 1; }));
    EXPECT_TRUE(page->req()->set(u"orderType"_s, 5));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kTimeSpanSummaryPath).size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->loading(); }));
    EXPECT_EQ(bodies()[1][u"orderType"].toInt(), 5);
    EXPECT_FALSE(page->req()->set(u"orderType"_s, u"5"_s)) << "a value of the wrong type changes nothing";

    backend.clearRules();
    backend.addRule({.path = kTimeSpanSummaryPath,
                     .body = envelope(Json::object({{"list", Json::array({Json::object({{"orderNum", 1}})})}}))});
    const QString before = page->resp()->updateTime;
    page->resp()->fetch();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kTimeSpanSummaryPath).size() == 3; }));
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->loading(); }));
    EXPECT_EQ(page->resp()->state().list.size(), 5);
    EXPECT_EQ(page->resp()->updateTime, before);
}

TEST_F(TimeSpanSummaryTest, screenshots_of_the_page_its_chart_and_tooltip) {
    backend.addRule({.path = kTimeSpanSummaryPath, .body = answer(daySlots())});
    inBothLanguages(u"finance_time_span"_s, [&] { open(); });
    inBothLanguages(u"finance_time_span_tooltip"_s, [&] {
        TimeSpanSummary* page = open();
        page->chart()->setMetric(3);
        page->chart()->showTooltip(2);
    });
    backend.clearRules();
    backend.addRule({.path = kTimeSpanSummaryPath, .body = answer({})});
    inBothLanguages(u"finance_time_span_empty"_s, [&] { open(); });
}
