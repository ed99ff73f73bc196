// The daily close data against the fixture back-end: the bodies (the first
// day only, the sort types after the channel), the newest request winning
// over a slower one, a sort switch during a goods fetch, and the print
// request's answers, readable or not.
#include "api_test_support.h"
#include "pages/finance/daily/state/daily_summary_state.h"
#include "utils/clock.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Wraps data the way the back-end does, with code 0 for success.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

Json summaryOf(double income) {
    AssistantDailySettlementDataSummaryResp s;
    // The other figures stay 0 but are still written, which matters because a reply lacking a key
    // can't be read.
    s.turnoverIncome = income;
    return s.toJson();
}

Json goodsOf(const QString& first) {
    AssistantDailySettlementDataGoodsResp g;
    // A single row is enough: the tests tell replies apart by the first name.
    g.goodsRank = {{.name = first, .num = 3, .price = 12.3}};
    return g.toJson();
}

class DailySummaryStateTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // Pins now to 18 March 2026, 21:00, so the default day and the update time can be compared
        // as fixed text.
        Clock::set(QDateTime(QDate(2026, 3, 18), QTime(21, 0)));
    }
    void TearDown() override {
        // Frees the clock again, so the pinned time doesn't leak into tests that run later in the
        // same process.
        Clock::set(std::nullopt);
        ApiTest::TearDown();
    }
    QByteArray lastBody(const QString& path) const {
        const auto r = backend.requestsTo(path);
        // Gives an empty array when nothing was sent, so a missing request shows up as a failed
        // comparison instead of a read past the list.
        return r.isEmpty() ? QByteArray() : r.last().body;
    }
};

}  // namespace

TEST_F(DailySummaryStateTest, only_the_first_day_is_sent_and_the_goods_carry_their_sorts) {
    backend.addRule({.path = DailySummaryApi::kSummaryPath, .body = envelope(summaryOf(88.5))});
    backend.addRule({.path = DailySummaryApi::kGoodsPath, .body = envelope(goodsOf(u"奶茶"_s))});
    DailySummaryReport report;
    // Two different days in two months, so sending the second or both would show in the body.
    const QDateTime a(QDate(2026, 2, 28), QTime(8, 0)), b(QDate(2026, 3, 2), QTime(8, 0));
    report.set(u"date"_s, QVariant::fromValue(QList<QDateTime>{a, b}));
    ASSERT_TRUE(test::waitFor([&] { return !report.loading(); }));
    // Compared as bytes, so the key order and the -1 written as a number are checked along with
    // the values.
    EXPECT_EQ(lastBody(DailySummaryApi::kSummaryPath), QByteArray(R"({"date":"2026-02-28","orderChannel":-1})"));
    EXPECT_EQ(report.summary()->state().turnoverIncome, 88.5);
    EXPECT_EQ(report.updateTime(), u"2026-03-18 21:00:00"_s);
    report.showTab(u"goods"_s);
    // The goods fetch started by showTab is still out, with sorts 1, 1, 1. Its reply is dropped
    // and the fetch repeats, so the last body is the one with 2.
    report.setGoodsSort(u"goodsOnlyRefundSortType"_s, 2);
    ASSERT_TRUE(test::waitFor([&] { return !report.loading(); }));
    EXPECT_EQ(lastBody(DailySummaryApi::kGoodsPath),
              QByteArray(R"({"date":"2026-02-28","orderChannel":-1,"goodsRankSortType":1,"goodsOnlyRefundSortType":2,)"
                         R"("goodsRefundReturnSortType":1})"));
    report.reset();
    ASSERT_TRUE(test::waitFor([&] { return !report.loading(); }));
    // The first 39 bytes end with the comma after the channel. The sorts are left out of this
    // check, as reset on the report changes the request and not the sorts.
    EXPECT_EQ(lastBody(DailySummaryApi::kGoodsPath).left(39), QByteArray(R"({"date":"2026-03-18","orderChannel":-1,)"));
}

TEST_F(DailySummaryStateTest, a_change_during_a_fetch_wins_and_a_sort_switch_during_a_goods_fetch_reorders) {
    fixture::FixtureRule summary;
    summary.path = DailySummaryApi::kSummaryPath;
    summary.respond = [](const fixture::RecordedRequest& r) {
        // The figure tells which request was answered: 3 for channel 3, 100 for any other.
        const bool pos = (*r.bodyJson())[u"orderChannel"].toInt() == 3;
        return fixture::FixtureReply{.body = envelope(summaryOf(pos ? 3 : 100))};
    };
    backend.addRule(summary);
    fixture::FixtureRule goods;
    goods.path = DailySummaryApi::kGoodsPath;
    goods.respond = [](const fixture::RecordedRequest& r) {
        // Here the row's name gives away the sort that was asked for.
        const bool byAmount = (*r.bodyJson())[u"goodsRankSortType"].toInt() == 2;
        return fixture::FixtureReply{.body = envelope(goodsOf(byAmount ? u"by amount"_s : u"by quantity"_s))};
    };
    backend.addRule(goods);
    DailySummaryReport report;
    // Called directly, this fetch doesn't set busy_, so the change that follows is accepted
    // although the summary is loading.
    report.fetchSummary();
    report.set(u"orderChannel"_s, 3);
    EXPECT_EQ(report.request()->state().orderChannel, 3) << "not dropped while the first summary runs";
    report.showTab(u"goods"_s);
    // Sent right after showTab, while the fetch by quantity is still running.
    report.setGoodsSort(u"goodsRankSortType"_s, 2);
    ASSERT_TRUE(test::waitFor([&] { return !report.loading(); }));
    // 100 here would mean the reply for channel -1 had been kept.
    EXPECT_EQ(report.summary()->state().turnoverIncome, 3);
    // value(0) gives an empty row for an empty list, so a lost reply fails the comparison rather
    // than crashing.
    EXPECT_EQ(report.goods()->state().goodsRank.value(0).name, u"by amount"_s);
    EXPECT_EQ(report.goodsSort()->state().goodsRankSortType, 2);
}

TEST_F(DailySummaryStateTest, unreadable_or_refused_replies_keep_the_figures) {
    backend.addRule({.path = DailySummaryApi::kSummaryPath, .body = envelope(summaryOf(42))});
    DailySummaryReport report;
    report.fetchSummary();
    ASSERT_TRUE(test::waitFor([&] { return !report.loading(); }));
    const QString shownAt = report.updateTime();
    Json broken = summaryOf(7);
    // Takes out the first key. Each key is required, so the record can't be read although its
    // envelope says code 0.
    broken.toObject().erase(broken.toObject().begin());
    // Four ways to bring no figures: a record lacking a key, an envelope without data, a refusal
    // with code 500, and text that is no envelope. Each must leave 42 standing.
    for (const Json& bad : {envelope(broken), Json::object({{"code", 0}, {"msg", ""}}),
                            Json::object({{"code", 500}, {"msg", "busy"}}), Json(u"not an envelope"_s)}) {
        // Relies on the rule added last for a path being the one that answers.
        backend.addRule({.path = DailySummaryApi::kSummaryPath, .body = bad});
        report.fetchSummary();
        EXPECT_TRUE(report.loading());
        ASSERT_TRUE(test::waitFor([&] { return !report.loading(); }));
        EXPECT_EQ(report.summary()->state().turnoverIncome, 42);
        EXPECT_EQ(report.updateTime(), shownAt);
    }
}

TEST_F(DailySummaryStateTest, the_print_request_carries_the_goods_sorts_only_from_the_goods_tab_and_always_ends) {
    backend.addRule({.path = DailySummaryApi::kGoodsPath, .body = envelope(goodsOf(u"x"_s))});
    backend.addRule({.path = DailySummaryApi::kPrintPath, .body = Json::object({{"code", 0}, {"msg", ""}})});
    DailySummaryReport report;
    report.showTab(u"goods"_s);
    report.setGoodsSort(u"goodsRankSortType"_s, 2);
    // Leaves the rank sort at 2 in the report while another tab is open, so the print below shows
    // that the stored sort isn't used.
    report.showTab(u"collection"_s);
    report.dailySummaryPrint();
    ASSERT_TRUE(test::waitFor([&] { return !report.printing(); }));
    EXPECT_EQ(lastBody(DailySummaryApi::kPrintPath),
              QByteArray(R"({"date":"2026-03-18","orderChannel":-1,"goodsRankSortType":1,"goodsOnlyRefundSortType":1,)"
                         R"("goodsRefundReturnSortType":1})"));
    EXPECT_EQ(nav.toasts.last(), u"已发送打印指令，请查看打印机打印结果"_s);
    // Showing goods again puts the sorts back to 1, 1, 1; the 2 set next is therefore the only one
    // in the print body.
    report.showTab(u"goods"_s);
    report.setGoodsSort(u"goodsRefundReturnSortType"_s, 2);
    report.dailySummaryPrint();
    ASSERT_TRUE(test::waitFor([&] { return !report.printing(); }));
    EXPECT_TRUE(lastBody(DailySummaryApi::kPrintPath).contains(R"("goodsRefundReturnSortType":2)"));
    // A reply that is no envelope: the overlay and the mark still go, no success toast.
    const qsizetype toasts = nav.toasts.size();
    backend.addRule({.path = DailySummaryApi::kPrintPath, .rawBody = QByteArray("<html>oops")});
    bool finished = false, ok = true;
    // Connected before the print is asked, so the signal can't be missed.
    QObject::connect(&report, &DailySummaryReport::printFinished, &receiver, [&](bool o) {
        finished = true;
        ok = o;
    });
    report.dailySummaryPrint();
    // The counter goes up within the call itself, before any answer.
    EXPECT_TRUE(report.printing());
    ASSERT_TRUE(test::waitFor([&] { return finished; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(report.printing());
    // Looks only at toasts added since the count was taken. One saying the outcome is unknown is
    // allowed; the success text is not.
    for (qsizetype i = toasts; i < nav.toasts.size(); ++i) EXPECT_NE(nav.toasts[i], u"已发送打印指令，请查看打印机打印结果"_s);
}

// Each print asked is sent, also one asked while another is on its way:
// two receipts, each told sent when it answers.
TEST_F(DailySummaryStateTest, a_print_asked_while_another_is_on_its_way_is_sent_too) {
    // The 200 ms delay keeps the first print unanswered while the second is asked.
    backend.addRule({.path = DailySummaryApi::kPrintPath, .body = Json::object({{"code", 0}, {"msg", ""}}), .delay = 200ms});
    DailySummaryReport report;
    const qsizetype before = nav.toasts.size();
    report.dailySummaryPrint();
    report.dailySummaryPrint();
    EXPECT_TRUE(report.printing());
    // Waits for both conditions: two requests received, and the counter back at zero. The counter
    // alone wouldn't show that the second one was sent.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(DailySummaryApi::kPrintPath).size() == 2 && !report.printing(); }));
    qsizetype sent = 0;
    // Each comparison adds 1 when the toast is the success text, so 2 means one toast per print.
    for (qsizetype i = before; i < nav.toasts.size(); ++i) sent += nav.toasts[i] == u"已发送打印指令，请查看打印机打印结果"_s;
    EXPECT_EQ(sent, 2);
}
