// The overall business data against the fixture back-end: the comparison
// calls and their periods, the rates, the labels, the newest filter winning
// over a slower fetch, and replies that cannot be read.
#include "api_test_support.h"
#include "pages/finance/overall_business/tests/overall_business_rows.h"
#include "pages/finance/overall_business/state/is_new_report_data_hide.h"
#include "pages/finance/overall_business/state/overall_business_state.h"
#include "support/clock_guard.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::reply;
using test::totalRow;

namespace {

// The day texts of a recorded request in the order sent; an unreadable body gives an empty list.
QStringList days(const fixture::RecordedRequest& r) {
    QStringList out;
    const auto body = r.bodyJson();
    if (!body) return out;
    for (const Json& d : (*body)[u"time"].toArray()) out << d.toString();
    return out;
}

// Runs the holders against the fixture back-end with the clock held at one moment, so that
// "today", the comparison days and the labels are the same on every run.
class OverallBusinessStateTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A Wednesday.
        Clock::set(QDateTime(QDate(2026, 3, 18), QTime(10, 30)));
    }
    void TearDown() override {
        // The clock is shared by the whole process, so the fixed time must be dropped or later
        // tests would run on it.
        Clock::set(std::nullopt);
        ApiTest::TearDown();
    }
    // Answers by the first day asked: `byDay` maps it to a row, others get 100.
    void answer(std::map<QString, Json> byDay, std::chrono::milliseconds delayToday = 0ms) {
        fixture::FixtureRule rule;
        rule.path = OverallBusinessApi::kPath;
        // The map is captured by value because the rule outlives this call. A later call to
        // answer() takes over from an earlier one for the same path, which the test of failed
        // comparisons relies on.
        rule.respond = [byDay](const fixture::RecordedRequest& r) {
            const QString first = days(r).value(0);
            const auto it = byDay.find(first);
            return fixture::FixtureReply{.body = it != byDay.end() ? it->second : reply(totalRow(100))};
        };
        backend.addRule(rule);
        (void)delayToday;
    }
    // One entry per call in the order sent, so a test can check the sequence of the chain as well
    // as its periods.
    QList<QStringList> sentDays() const {
        QList<QStringList> out;
        for (const auto& r : backend.requestsTo(OverallBusinessApi::kPath)) out << days(r);
        return out;
    }
};

}  // namespace

TEST(OverallBusinessRates, by_decimal_arithmetic_to_two_places_and_zero_against_zero) {
    struct Case {
        double current, compared;
        QString text;
    };
    // 100 against 300 is -200 / 300, cut to four digits as -0.6667, hence -66.67. The two cases
    // against 0 must both read 0.00, while a fall to 0 is a full -100.00.
    const Case cases[] = {{150, 120, u"25.00"_s}, {100, 300, u"-66.67"_s}, {7, 3, u"133.33"_s},
                          {5, 0, u"0.00"_s},      {0, 0, u"0.00"_s},       {0, 40, u"-100.00"_s}};
    for (const Case& c : cases)
        EXPECT_EQ(overallBusinessRateText(overallBusinessRateOf(c.current, c.compared)), c.text)
            << c.current << " vs " << c.compared;
}

TEST(OverallBusinessPeriods, a_week_before_for_one_day_and_the_previous_period_later_day_first) {
    const auto d = [](int y, int m, int day) { return QDateTime(QDate(y, m, day), QTime(9, 0)); };
    // By this clock the first case is today and the third a single day long past, so both kinds of
    // one-day period must give a week comparison.
    const test::ClockGuard clock(d(2026, 3, 18));
    struct Case {
        QList<QDateTime> time;
        std::optional<QString> week;
        QString previousFirst, previousSecond;
    };
    // In the fourth case 1 to 31 March are 30 days apart: one day back from 1 March is 28 February
    // and 31 days back is 29 January. The later day stands first.
    const Case cases[] = {
        {{d(2026, 3, 18), d(2026, 3, 18)}, u"2026-03-11"_s, u"2026-03-17"_s, u"2026-03-17"_s},
        {{d(2026, 3, 10), d(2026, 3, 16)}, std::nullopt, u"2026-03-09"_s, u"2026-03-03"_s},
        // Across a month end and a leap day.
        {{d(2024, 3, 1), d(2024, 3, 1)}, u"2024-02-23"_s, u"2024-02-29"_s, u"2024-02-29"_s},
        {{d(2026, 3, 1), d(2026, 3, 31)}, std::nullopt, u"2026-02-28"_s, u"2026-01-29"_s},
        // Across a year end.
        {{d(2026, 1, 1), d(2026, 1, 2)}, std::nullopt, u"2025-12-31"_s, u"2025-12-30"_s},
    };
    for (const Case& c : cases) {
        const auto week = overallBusinessWeekPeriod(c.time);
        // A missing or unexpected week fails here; the condition below just keeps an empty value
        // from being read.
        EXPECT_EQ(week.has_value(), c.week.has_value());
        if (week && c.week) {
            EXPECT_EQ(dayTimeGet((*week)[0]), *c.week);
        }
        const QList<QDateTime> prev = overallBusinessPreviousPeriod(c.time);
        EXPECT_EQ(dayTimeGet(prev[0]), c.previousFirst);
        EXPECT_EQ(dayTimeGet(prev[1]), c.previousSecond);
    }
}

// True means hidden. Midnight on 1 September is past the limit for reports but still hidden for
// orders, so each kind has its own limit. Half a second, or one millisecond for orders, is enough
// to cross it.
TEST(ReportCutOver, inclusive_at_its_second_for_reports_and_at_five_past_ten_for_orders) {
    const QDateTime report(QDate(2025, 8, 31), QTime(23, 59, 59));
    EXPECT_TRUE(isNewReportDataHide(report, u"report"));
    EXPECT_FALSE(isNewReportDataHide(report.addMSecs(500), u"report"));
    EXPECT_TRUE(isNewReportDataHide(QDateTime(QDate(2025, 9, 1), QTime(0, 0)), u"order"));
    EXPECT_TRUE(isNewReportDataHide(QDateTime(QDate(2025, 9, 1), QTime(5, 10)), u"order"));
    EXPECT_FALSE(isNewReportDataHide(QDateTime(QDate(2025, 9, 1), QTime(5, 10, 0, 1)), u"order"));
}

TEST_F(OverallBusinessStateTest, today_sends_a_week_ago_then_yesterday_then_today_and_rates_against_them) {
    // Today's 150 against 120 gives 25.00 and against 300 gives -50.00; 7 orders against 3 give
    // 133.33. Different values per day show which reply went into which rate.
    answer({{u"2026-03-11"_s, reply(totalRow(120, 3))}, {u"2026-03-17"_s, reply(totalRow(300, 10))},
            {u"2026-03-18"_s, reply(totalRow(150, 7))}});
    OverallBusinessReqRp req;
    OverallBusinessRespRp resp(&req);
    // Holds right after construction, since the constructor itself starts the fetch; the wait
    // below would otherwise end at once.
    EXPECT_TRUE(resp.isFetching());
    ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching(); }));
    // The period itself goes last, when both comparisons are known. A single day is sent as the
    // same day twice.
    EXPECT_EQ(sentDays(), (QList<QStringList>{{u"2026-03-11"_s, u"2026-03-11"_s},
                                              {u"2026-03-17"_s, u"2026-03-17"_s},
                                              {u"2026-03-18"_s, u"2026-03-18"_s}}));
    EXPECT_EQ(resp.state().total.income, 150);
    EXPECT_EQ(overallBusinessRateText(resp.rate().incomeWeekRate), u"25.00"_s);
    EXPECT_EQ(overallBusinessRateText(resp.rate().incomePeriodRate), u"-50.00"_s);
    EXPECT_EQ(overallBusinessRateText(resp.rate().validOrderWeekRate), u"133.33"_s);
    // For today the labels name the days compared with: yesterday, and Wednesday of last week.
    EXPECT_EQ(resp.periodCompareLabel(), u"较昨天"_s);
    EXPECT_EQ(resp.weekCompareLabel(), u"较上周三"_s);
    EXPECT_EQ(resp.refreshTime(), u"2026-03-18 10:30:00"_s);
    const auto body = backend.requestsTo(OverallBusinessApi::kPath).last().bodyJson();
    ASSERT_TRUE(body.ok());
    // Compared as exact text: unset options are sent as null rather than left out, the keys keep
    // their order, and "time" stays last as plain days.
    EXPECT_EQ(Json::write(*body),
              QByteArray(R"({"discountType":null,"expendType":null,"requestExport":null,"incomeType":null,)"
                         R"("isBrand":false,"isMonth":false,"orderChannel":-1,"orderType":-1,"organizationIds":null,)"
                         R"("page":1,"pageSize":9999999,"storeIds":null,"time":["2026-03-18","2026-03-18"]})"));
}

TEST_F(OverallBusinessStateTest, a_change_during_a_fetch_is_fetched_and_only_the_newest_reply_shows) {
    // Today's answer is slow; the channel chosen meanwhile gets its own.
    fixture::FixtureRule slow;
    slow.path = OverallBusinessApi::kPath;
    slow.respond = [](const fixture::RecordedRequest& r) {
        // The reply depends on the channel sent, so the income shown tells which request it came
        // from: 33 for channel 3, 99 for the others.
        const bool pos = (*r.bodyJson())[u"orderChannel"].toInt() == 3;
        return fixture::FixtureReply{.body = reply(totalRow(pos ? 33 : 99))};
    };
    backend.addRule(slow);
    OverallBusinessReqRp req;
    OverallBusinessRespRp resp(&req);
    // Nothing has waited for replies yet, so this change lands while the first chain is still
    // running. The busy state must last until the newer request is answered too, or the wait below
    // would end on 99.
    req.set(u"orderChannel"_s, 3);
    EXPECT_EQ(req.state().orderChannel, 3) << "not dropped while the first fetch runs";
    ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching(); }));
    EXPECT_EQ(resp.state().total.income, 33);
    // And a reset meanwhile: today's figures, not the channel's.
    req.reset();
    // reset() starts its fetch before it returns, so isFetching() is already true here and the
    // wait can't end on the old figures.
    ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching(); }));
    EXPECT_EQ(req.state().orderChannel, -1);
    EXPECT_EQ(resp.state().total.income, 99);
}

TEST_F(OverallBusinessStateTest, a_failed_comparison_gives_no_rate_and_unreadable_replies_keep_the_figures) {
    answer({{u"2026-03-11"_s, reply(totalRow(120))}, {u"2026-03-17"_s, reply(totalRow(300))},
            {u"2026-03-18"_s, reply(totalRow(150))}});
    OverallBusinessReqRp req;
    OverallBusinessRespRp resp(&req);
    ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching(); }));
    // The week rate must start out non-zero (150 against 120 is 25), or the 0 expected further
    // down would prove nothing.
    ASSERT_NE(resp.rate().incomeWeekRate, 0);
    // Yesterday alone: its week comparison fails, its previous day answers.
    Json broken = totalRow(80);
    // "income" is a required key, so a reply with this total can't be read at all. Its other
    // figures are built from 80, which must not show up later.
    std::erase_if(broken.toObject(), [](const auto& kv) { return kv.first == u"income"; });
    const QDateTime y(QDate(2026, 3, 17), QTime(9, 0));
    // The week comparison of 17 March is answered with an error code, while 200 against 100 for
    // the day before gives 100.00. One failed comparison must not spoil the other or the figures.
    answer({{u"2026-03-10"_s, Json::object({{"code", 500}, {"msg", "busy"}})},
            {u"2026-03-16"_s, reply(totalRow(100))},
            {u"2026-03-17"_s, reply(totalRow(200))}});
    req.set(u"time"_s, QVariant::fromValue(QList<QDateTime>{y, y}));
    ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching() && resp.state().total.income == 200; }));
    EXPECT_EQ(resp.rate().incomeWeekRate, 0) << "not the older request's comparison";
    EXPECT_EQ(overallBusinessRateText(resp.rate().incomePeriodRate), u"100.00"_s);
    // For a day other than today the labels speak of the previous period instead of naming days.
    EXPECT_EQ(resp.periodCompareLabel(), u"环比上期"_s);
    EXPECT_EQ(resp.weekCompareLabel(), u"同比上期"_s);
    // Replies the reader refuses, or code 0 without data: the figures stay.
    for (const Json& bad : {reply(broken), Json::object({{"code", 0}, {"msg", ""}}), Json::object({{"code", 0}})}) {
        fixture::FixtureRule rule;
        rule.path = OverallBusinessApi::kPath;
        rule.body = bad;
        backend.addRule(rule);
        // The request is the same as the last one and must still be sent, as a plain refresh. The
        // rule answers every call of the chain, so the comparisons fail as well.
        resp.fetch();
        EXPECT_TRUE(resp.isFetching());
        ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching(); }));
        // 200 is the last answer that could be read; neither 0 nor a part of the broken row may
        // replace it.
        EXPECT_EQ(resp.state().total.income, 200);
    }
}

namespace {

// A row whose every key holds a value of its own kind, different from the others'.
Json distinctRow() {
    Json::Object row;
    int i = 0;
    for (const auto& [key, kind] : test::overallRowKeys()) {
        ++i;
        row.emplace_back(key, kind == test::RowKey::number    ? Json(i + 0.25)
                              : kind == test::RowKey::integer ? Json(qint64(i))
                              : kind == test::RowKey::text    ? Json(u"t%1"_s.arg(i))
                                                              : Json::object({{"k", double(i)}}));
    }
    return Json(std::move(row));
}

// Works on its own copy of the row, so the caller's stays whole for the next key tried.
Json without(Json row, const QString& key) {
    std::erase_if(row.toObject(), [&key](const auto& kv) { return kv.first == key; });
    return row;
}

// Puts the value in the key's old position. A key the row doesn't have is not added, and the row
// comes back as it was.
Json with(Json row, const QString& key, Json value) {
    for (auto& [k, v] : row.toObject())
        if (k == key) v = value;
    return row;
}

}  // namespace

TEST(OverallBusinessRow, every_key_is_read_into_its_own_field_and_written_back_in_order) {
    const Json row = distinctRow();
    // Guards the key list the row is built from: a key added to it or dropped from it must change
    // this number too.
    ASSERT_EQ(row.toObject().size(), 152u);
    auto item = OverallBusinessListItem::fromJson(row);
    ASSERT_TRUE(item.ok()) << item.error().message.toStdString();
    EXPECT_EQ(item->channel13UnitPrice, row[u"channel13UnitPrice"].toReal());
    EXPECT_EQ(item->type6ValidOrderCount, row[u"type6ValidOrderCount"].toInt());
    EXPECT_EQ(item->storeName, row[u"storeName"].toString());
    const Json back = item->toJson();
    ASSERT_EQ(back.toObject().size(), row.toObject().size());
    // Compared position by position, so the writer must keep the order of the key list, and a
    // value read into a wrong field fails under its key's name.
    for (size_t k = 0; k < row.toObject().size(); ++k) {
        EXPECT_EQ(back.toObject()[k].first, row.toObject()[k].first) << "writer order at " << k;
        EXPECT_EQ(back.toObject()[k].second, row.toObject()[k].second) << row.toObject()[k].first.toStdString();
    }
}

TEST(OverallBusinessRow, a_missing_null_or_mistyped_key_fails_the_row_but_union_pay_reads_zero) {
    const Json row = distinctRow();
    for (const auto& [key, kind] : test::overallRowKeys()) {
        // Texts get a number and all other kinds get the text "1", so a number written as text
        // must be refused too.
        const Json wrong = kind == test::RowKey::text ? Json(1.0) : Json(u"1"_s);
        const auto absent = OverallBusinessListItem::fromJson(without(row, key));
        const auto null = OverallBusinessListItem::fromJson(with(row, key, Json()));
        if (key == u"unionPrice") {
            ASSERT_TRUE(absent.ok() && null.ok());
            EXPECT_EQ(absent->unionPrice, 0);
            EXPECT_EQ(null->unionPrice, 0);
        } else {
            EXPECT_FALSE(absent.ok()) << key.toStdString() << " absent";
            EXPECT_FALSE(null.ok()) << key.toStdString() << " null";
        }
        // This holds for "unionPrice" as well: absent or null reads as 0, but a wrong type still
        // fails the row.
        EXPECT_FALSE(OverallBusinessListItem::fromJson(with(row, key, wrong)).ok()) << key.toStdString();
    }
    // Integers take any number, cut toward zero.
    auto cut = OverallBusinessListItem::fromJson(with(with(row, u"diningNum"_s, Json(7.9)), u"channel3ValidOrderCount"_s, Json(-2.5)));
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut->diningNum, 7);
    EXPECT_EQ(cut->channel3ValidOrderCount, -2);
}

TEST(OverallBusinessRow, the_report_rows_are_read_and_a_bad_row_fails_the_reply) {
    // Just the "data" part is taken, as the reply model is read here without its envelope.
    Json data = reply(totalRow(5))[u"data"];
    Json store = with(distinctRow(), u"storeName"_s, Json(u"一号店"_s));
    data = with(data, u"list"_s, Json(Json::Array{store}));
    auto resp = OverallBusinessResp::fromJson(data);
    ASSERT_TRUE(resp.ok()) << resp.error().message.toStdString();
    ASSERT_EQ(resp->list.size(), 1);
    EXPECT_EQ(resp->list[0].storeName, u"一号店"_s);
    EXPECT_EQ(resp->total.income, 5);
    // One row without its date fails the whole reply; the reader doesn't skip the row and keep the
    // rest.
    EXPECT_FALSE(OverallBusinessResp::fromJson(with(data, u"list"_s, Json(Json::Array{without(store, u"date"_s)}))).ok());
    // Each of the five keys is required, even the lists that may be empty.
    for (const char* key : {"count", "list", "payTypeList", "shopDiscountTypeList", "total"})
        EXPECT_FALSE(OverallBusinessResp::fromJson(without(data, QString::fromLatin1(key))).ok()) << key;
}

TEST_F(OverallBusinessStateTest, the_sales_mix_shows_for_periods_after_the_cut_over) {
    answer({});
    OverallBusinessReqRp req;
    OverallBusinessRespRp resp(&req);
    EXPECT_TRUE(req.showNewReport());
    const QDateTime before(QDate(2025, 8, 31), QTime(8, 0));
    // Starts before the limit and ends on 2 September, after it. The mix must stay hidden, because
    // the first day decides.
    req.set(u"time"_s, QVariant::fromValue(QList<QDateTime>{before, before.addDays(2)}));
    EXPECT_FALSE(req.showNewReport());
    req.set(u"time"_s, QVariant::fromValue(QList<QDateTime>{before.addDays(1), before.addDays(2)}));
    EXPECT_TRUE(req.showNewReport());
    // Lets the last chain finish while the holders and the fixture back-end still exist.
    ASSERT_TRUE(test::waitFor([&] { return !resp.isFetching(); }));
}
