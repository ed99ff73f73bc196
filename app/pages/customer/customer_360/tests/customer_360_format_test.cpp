// The customer 360 figures and texts: numbers and percentages, day counts
// (never negative, at most 999999), visit durations, relative times, the
// lifecycle stages with their fallbacks, the timeline and the highlighted runs.
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "utils/json/json.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace c360_format_test {

// Checks the customer 360 formatting functions by tables: each row holds an input and the text,
// count, code or colour expected for it. The functions that depend on the day take it as an
// argument, and one fixed day is passed in, so the results do not move with the real date. The
// texts also depend on the application's shared locale, which the fixture sets to English before a
// test and to Chinese after it. A test that checks Chinese texts switches the locale itself, after
// its English checks.
const QDate kToday(2026, 3, 20);

// Builds a time counted back from the fixed day; a negative n lies in the future. daysAgo(12) is
// "2026-03-08 10:00:00". The clock part is there on purpose: the day counts must come out whole
// although the input carries a time.
QString daysAgo(qint64 n) { return kToday.addDays(-n).toString(Qt::ISODate) + u" 10:00:00"_s; }

// The locale lives in a singleton that outlasts a test, so it is set again for each one. TearDown
// also runs when an ASSERT leaves the body early, and so undoes a switch made halfway through a
// test.
class Customer360FormatTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleSettings::instance().setLocale(AppLocale::en); }
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// Numbers keep at most two decimals and drop trailing zeros: 3.14159 gives "3.14" and 10.10 gives
// "10.1". A small negative value keeps its sign when it rounds away, hence "-0". The percent text
// adds the sign without multiplying, so 12 is "12%", and a missing value is a bare "-" in both.
TEST_F(Customer360FormatTest, number_and_percent_texts) {
    const struct {
        std::optional<double> value;
        const char* number;
        const char* percent;
    } cases[] = {{std::nullopt, "-", "-"}, {12, "12", "12%"},         {12.0, "12", "12%"},   {12.5, "12.5", "12.5%"},
                 {3.14159, "3.14", "3.14%"}, {0.001, "0", "0%"},     {-0.001, "-0", "-0%"}, {10.10, "10.1", "10.1%"},
                 {100.001, "100", "100%"},   {-7.25, "-7.25", "-7.25%"}, {1200, "1200", "1200%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(customerNumberText(c.value), QString::fromUtf8(c.number)) << c.number;
        EXPECT_EQ(customerPercentText(c.value), QString::fromUtf8(c.percent)) << c.percent;
    }
}

// Missing, empty and unreadable times give no count at all, which is different from 0. The count
// goes by calendar days and not by spans of 24 hours: 23:59:59 on the 19th is already 1 day before
// the 20th. A space or a T may stand before the clock part, or it may be left out.
TEST_F(Customer360FormatTest, days_are_never_negative_and_capped) {
    const struct {
        std::optional<QString> time;
        std::optional<qint64> days;
    } cases[] = {{std::nullopt, std::nullopt},
                 {u""_s, std::nullopt},
                 {u"not a date"_s, std::nullopt},
                 {daysAgo(0), 0},
                 {daysAgo(1), 1},
                 {daysAgo(-30), 0},  // a time in the future counts as today
                 {u"0001-01-01"_s, std::min<qint64>(QDate(1, 1, 1).daysTo(kToday), 999999)},
                 {u"2026-03-19T23:59:59"_s, 1},
                 {u"2026-03-10"_s, 10}};
    for (const auto& c : cases) EXPECT_EQ(customerRelativeDays(c.time, kToday), c.days) << c.time.value_or(u"(none)"_s).toStdString();
    // The earlier day comes first, and the clock part of the later one does not count: 1 January
    // to 31 January 08:00 is 30.
    EXPECT_EQ(customerDaysBetween(u"2026-01-01"_s, u"2026-01-31 08:00:00"_s), 30);
    EXPECT_EQ(customerDaysBetween(u"2026-02-01"_s, u"2026-01-01"_s), 0) << "backwards is 0, not negative";
    // One unreadable end is enough to leave the result empty.
    EXPECT_EQ(customerDaysBetween(u""_s, u"2026-01-01"_s), std::nullopt);
}

// The first day counts, so the figure is the days passed plus one: 88 days ago gives 89 days, 89
// days ago gives 90 and so turns to 90 ÷ 30 = 3 months. The flag in the result tells months (true)
// from days (false). With 103 days ago, 104 ÷ 30 = 3.47 rounds down to 3. A future time counts as
// today and gives 1.
TEST_F(Customer360FormatTest, visit_duration_counts_the_first_day_and_turns_to_months_from_90) {
    const struct {
        std::optional<QString> time;
        std::optional<CustomerVisitDuration> duration;
    } cases[] = {{daysAgo(0), CustomerVisitDuration{false, 1}},   {daysAgo(-5), CustomerVisitDuration{false, 1}},
                 {daysAgo(88), CustomerVisitDuration{false, 89}}, {daysAgo(89), CustomerVisitDuration{true, 3}},
                 {daysAgo(104), CustomerVisitDuration{true, 4}},  // 105 ÷ 30 = 3.5, halves away from zero
                 {daysAgo(103), CustomerVisitDuration{true, 3}},  {u"garbage"_s, std::nullopt},
                 {std::nullopt, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(customerVisitDuration(c.time, kToday), c.duration) << c.time.value_or(u"-"_s).toStdString();
}

// Below 90 the text is in days, from 90 on in months of 30 days with up to two decimals: 95 ÷ 30 =
// 3.17. No first day is added here, unlike in the visit duration. The natural flag chooses
// "today", "yesterday" and "ago" over the plain length of time.
TEST_F(Customer360FormatTest, relative_time_texts) {
    const struct {
        std::optional<qint64> days;
        bool natural;
        const char* en;
    } cases[] = {{std::nullopt, true, "-"},          {0, true, "today"},           {1, true, "yesterday"},
                 {89, true, "89 days ago"},          {95, true, "3.17 months ago"}, {95, false, "3.17 months"},
                 {0, false, "0 days"},               {90, false, "3 months"}};
    for (const auto& c : cases) EXPECT_EQ(customerRelativeTimeText(c.days, c.natural), QString::fromUtf8(c.en)) << c.en;
    // Switched only after the table, whose expected texts are English.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(customerRelativeTimeText(0, true), u"今天"_s);
    EXPECT_EQ(customerRelativeTimeText(1, true), u"昨天"_s);
}

// 100 ÷ 3 has to be rounded to two decimals by the function itself, because the comparison is
// exact. A count of 0 gives no average, so nothing is divided by it.
TEST_F(Customer360FormatTest, average_order_needs_both_figures_and_a_positive_count) {
    EXPECT_EQ(customerAverageOrder(100, 3), 33.33);
    EXPECT_EQ(customerAverageOrder(100, 0), std::nullopt);
    EXPECT_EQ(customerAverageOrder(std::nullopt, 3), std::nullopt);
    EXPECT_EQ(customerAverageOrder(100, std::nullopt), std::nullopt);
}

// Fills only the fields that decide a stage. The defaults leave the potential flag and the label
// absent, which is not the same input as false or a blank text.
CustomerOperationDetail stage(std::optional<qint64> lifeCycle, std::optional<bool> potential = std::nullopt,
                              std::optional<QString> label = std::nullopt) {
    CustomerOperationDetail d;
    d.lifeCycle = lifeCycle;
    d.isPotential = potential;
    d.lifeCycleLabel = label;
    return d;
}

// An unknown code comes back unchanged (9 stays 9, -3 stays -3) and a missing one becomes -1;
// these take the label and colours of the pending stage. The label and the colours are separate
// matters: a label sent by the back-end replaces the text, while the colours still follow the
// code.
TEST_F(Customer360FormatTest, lifecycle_codes_0_to_6_others_pending_and_potential_wins) {
    const struct {
        CustomerOperationDetail detail;
        qint64 code;
        const char* label;
        QRgb main;
        QRgb background;
    } cases[] = {
        {stage(0), 0, "Potential", 0x4E5969, 0xE5E6EB},       {stage(1), 1, "New", 0x00A870, 0xE8F8F2},
        {stage(2), 2, "Returning", 0x0075FF, 0xE8F7FF},       {stage(3), 3, "Active", 0x5369F8, 0xEEF0FE},
        {stage(4), 4, "Loyal", 0xED589D, 0xFFE8EF},           {stage(5), 5, "Silent", 0xED7B2F, 0xFEF3E6},
        {stage(6), 6, "Lost", 0xE34D59, 0xFDECEE},            {stage(9), 9, "Pending", 0xAEB0B4, 0xF2F3F5},
        {stage(-3), -3, "Pending", 0xAEB0B4, 0xF2F3F5},       {stage(std::nullopt), -1, "Pending", 0xAEB0B4, 0xF2F3F5},
        // isPotential wins over the code and the back-end's label.
        {stage(3, true, u"活跃客"_s), 0, "Potential", 0x4E5969, 0xE5E6EB},
        // A blank label falls back; any other is shown as sent, even for another stage.
        {stage(3, false, u"   "_s), 3, "Active", 0x5369F8, 0xEEF0FE},
        {stage(3, false, u"忠诚客"_s), 3, "忠诚客", 0x5369F8, 0xEEF0FE},
    };
    for (const auto& c : cases) {
        // The colours are looked up with the resolved code, not with the raw field. For the
        // potential customer sent with code 3 that means 0, and so the grey of the first stage.
        const qint64 code = currentLifecycleStage(c.detail);
        EXPECT_EQ(code, c.code) << c.label;
        EXPECT_EQ(lifecycleStageLabel(c.detail), QString::fromUtf8(c.label));
        // rgb() sets the top byte to full opacity, which the table's colours lack; without the
        // mask no row would match.
        EXPECT_EQ(lifecycleMeta(code).main.rgb() & 0xFFFFFF, c.main) << c.label;
        EXPECT_EQ(lifecycleMeta(code).background.rgb() & 0xFFFFFF, c.background) << c.label;
    }
    EXPECT_EQ(lifecycleMeta(9).description, u"Pending Evaluation"_s);
    EXPECT_EQ(lifecycleMeta(4).description, u"铁杆粉丝"_s) << "descriptions stay Chinese in English";
}

// The count shown never drops below zero: 4 gives 3, 1 gives 0, and 0 gives 0 as well, not -1. The
// two day limits appear as they were passed in.
TEST_F(Customer360FormatTest, lifecycle_tip_shows_the_loyal_count_less_one) {
    for (const auto& [configured, shown] : std::initializer_list<std::pair<qint64, const char*>>{{0, "0 more"}, {1, "0 more"}, {4, "3 more"}}) {
        const QString tip = lifecycleTipText(configured, 30, 60);
        EXPECT_TRUE(tip.contains(QString::fromUtf8(shown))) << configured << ": " << tip.toStdString();
        EXPECT_TRUE(tip.contains(u"30 days"_s) && tip.contains(u"60 days"_s));
    }
}

// An empty display time leaves the change time to be shown, and an empty label leaves the stage's
// own name.
CustomerLifecycleLog log(qint64 to, const QString& changeTime, const QString& displayTime = {}, bool latest = false,
                         const QString& label = {}) {
    CustomerLifecycleLog l;
    l.toLifeCycle = to;
    l.changeTime = changeTime;
    l.displayTime = displayTime;
    l.isLatest = latest;
    l.toLifeCycleLabel = label;
    return l;
}

// Six entries go in and four come out, in the order given. The latest entry tells how long ago it
// was, the others show month and day without a year.
TEST_F(Customer360FormatTest, timeline_keeps_the_first_four_with_their_times) {
    CustomerOperationDetail d = stage(3);
    d.lifeCycleTime = daysAgo(12);
    d.lifecycleLogs = {log(3, daysAgo(12), {}, true),
                       log(1, u"2026-03-05 09:00:00"_s),
                       log(2, u"2026-02-01"_s, u"not a date"_s),  // a wording that is not a date
                       log(9, u"2026-01-02"_s, {}, false, u"  "_s),
                       log(0, u"2025-12-01"_s),
                       log(0, u"2025-11-01"_s)};
    const auto items = buildCustomerLifecycleTimeline(d, kToday);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].label, u"Active"_s);
    EXPECT_EQ(items[0].time, u"Entered 12 days ago"_s);
    EXPECT_EQ(items[1].time, u"3/5"_s);
    EXPECT_EQ(items[2].time, u"Entry time unavailable"_s) << "the display time wins even when the change time is a date";
    // This entry has the unknown code 9 and a label of spaces only, so both its text and its
    // colour fall back to pending.
    EXPECT_EQ(items[3].label, u"Pending"_s);
    EXPECT_EQ(items[3].colour.rgb() & 0xFFFFFF, 0xAEB0B4u);
    EXPECT_EQ(items[1].colour.rgb() & 0xFFFFFF, 0x00A870u);

    // The latest entry's free wording is shown as it stands; a future entry is today.
    d.lifecycleLogs = {log(3, daysAgo(-3), u"刚刚"_s, true)};
    EXPECT_EQ(buildCustomerLifecycleTimeline(d, kToday)[0].time, u"刚刚"_s);
    d.lifecycleLogs = {log(3, daysAgo(-3), {}, true)};
    // The stage's own time and the entry's change time now both lie three days ahead, so the text
    // must be "today" whichever of them is read.
    d.lifeCycleTime = daysAgo(-3);
    EXPECT_EQ(buildCustomerLifecycleTimeline(d, kToday)[0].time, u"Entered today"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(customerLifecycleTagDate(u"2026-03-05"_s), u"3月5日"_s);
    EXPECT_EQ(customerRelativeEntryText(daysAgo(2), kToday), u"2天前迁入"_s);
}

// Each band includes its lower limit, 80, 60, 40 and 20, so the rows test each limit and the score
// just below it. A missing score takes the colour of the lowest band.
TEST_F(Customer360FormatTest, score_bands) {
    const std::pair<std::optional<qint64>, QRgb> cases[] = {{80, 0xFFE693}, {100, 0xFFE693}, {79, 0xA7D0FF}, {60, 0xA7D0FF},
                                                          {59, 0x85DBBE}, {40, 0x85DBBE}, {39, 0xF7C797}, {20, 0xF7C797},
                                                          {19, 0xC9CDD4}, {std::nullopt, 0xC9CDD4}};
    for (const auto& [score, colour] : cases) EXPECT_EQ(customerScoreBandColour(score).rgb() & 0xFFFFFF, colour);
}

// Joined together, the runs give the whole text again. At a place where both "90" and "900" fit,
// the longer one must win, or "900" would break into a marked "90" and a plain "0".
TEST_F(Customer360FormatTest, highlight_runs_take_the_longer_term_and_every_occurrence) {
    using Runs = QList<HighlightRun>;
    EXPECT_EQ(highlightRuns(u"a - b"_s, {u"-"_s, u""_s}), (Runs{{u"a - b"_s, false}})) << "dashes and empties are dropped";
    // The third argument set to false keeps the dash as a term to look for.
    EXPECT_EQ(highlightRuns(u"a - b"_s, {u"-"_s}, false), (Runs{{u"a "_s, false}, {u"-"_s, true}, {u" b"_s, false}}));
    EXPECT_EQ(highlightRuns(u"90 and 900 and 90"_s, {u"90"_s, u"900"_s}),
              (Runs{{u"90"_s, true}, {u" and "_s, false}, {u"900"_s, true}, {u" and "_s, false}, {u"90"_s, true}}));
    EXPECT_EQ(highlightRuns(u"x[1]+y"_s, {u"[1]+"_s}), (Runs{{u"x"_s, false}, {u"[1]+"_s, true}, {u"y"_s, false}}))
        << "pattern characters are matched literally";
    EXPECT_EQ(highlightRuns(u"Abc abc"_s, {u"abc"_s}), (Runs{{u"Abc "_s, false}, {u"abc"_s, true}})) << "case-sensitive";
}

// The first line becomes the headline and the rest the detail, both trimmed at their ends. The
// detail keeps its own line break, and a text of one line has an empty detail.
TEST_F(Customer360FormatTest, recommendation_content_splits_at_line_ends) {
    const auto three = splitRecommendationContent(u"  first \r\nsecond\nthird  "_s);
    EXPECT_EQ(three.headline, u"first"_s);
    EXPECT_EQ(three.detail, u"second\nthird"_s);
    EXPECT_TRUE(splitRecommendationContent(u"only"_s).detail.isEmpty());
}

}  // namespace c360_format_test
