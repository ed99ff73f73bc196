// The goods sales report's holders against the fixture back-end: the bodies
// as they reach it, the paging with the totals row first, the back-end
// sorting, and what a late, refused or unreadable answer leaves behind.
#include "api_test_support.h"
#include "pages/finance/goods/state/goods_summary_state.h"
#include "utils/clock.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using kelo::test::waitFor;

namespace {

// The pinned time shows up in two forms: its date as both ends of the default range ("2024-03-07"
// in the request bodies), and the full time as the overview's updateTimeText.
const QDateTime kDay(QDate(2024, 3, 7), QTime(15, 30));

// Wraps `data` as an accepted answer, with code 0. Tests that need a refusal or an answer without
// data write the outer object by hand.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Builds one readable row of the goods report, with every text "x" except the name, integers 3 and
// reals 12.5. It serves as a list row and as the totals object alike. It carries no "sn", because
// the holder fills that in itself. Key order matters: the unreadable-answer test erases goodsName
// by its position.
Json goodsRow(const QString& name) {
    Json::Object o;
    // These six texts go in first, which puts goodsName at index 6. Adding or removing a key here
    // moves it, and the erase by index in the unreadable-answer test would then hit another key.
    for (const char* k : {"categoryName", "optionName", "organizationText", "storeCode", "storeName", "tagName"})
        o.emplace_back(QString::fromLatin1(k), Json(u"x"_s));
    o.emplace_back(u"goodsName"_s, Json(name));
    for (const char* k : {"goodsId", "refundAllTotalNum", "refundOnlyTotal", "refundTotal", "relevanceOrderNum",
                          "saleNum", "saleType", "total"})
        o.emplace_back(QString::fromLatin1(k), Json(qint64(3)));
    for (const char* k : {"discountAfterAveragePrice", "discountBeforeAveragePrice", "discountPrice",
                          "discountPriceRate", "orderRate", "refundAllTotalNumRate", "refundAllTotalRate",
                          "refundOnlyNumRate", "refundOnlyRate", "refundTotalNumRate", "refundTotalRate",
                          "revenuePrice", "revenuePriceRate", "salePrice", "salePriceRate", "saleRate", "salesKCount",
                          "totalRate"})
        o.emplace_back(QString::fromLatin1(k), Json(12.5));
    return Json(std::move(o));
}

// A page of the goods report: rows numbered from the page's first.
Json goodsPage(qint64 count, qint64 page) {
    Json::Array list;
    // With a count of 45, page 2 runs i from 20 to 39 and yields g21 to g40. Page 3 stops at 44
    // and yields only g41 to g45. A page past the end gives an empty list.
    for (qint64 i = (page - 1) * 20; i < std::min(count, page * 20); ++i) list.push_back(goodsRow(u"g%1"_s.arg(i + 1)));
    // `count` is the number of rows in the whole report, not on this page, and the totals row
    // travels outside the list. The holder must therefore put it first and leave it out when it
    // compares with the count.
    return envelope(Json::object({{"count", count}, {"list", Json(std::move(list))}, {"total", goodsRow(u"t"_s)}}));
}

Json overviewData() {
    Json::Object o;
    // The comparison figures are objects of two rates, one fractional and one a negative integer,
    // so the overview has to read both number forms.
    const Json compare = Json::object({{"weekRate", 1.5}, {"yesterdayRate", -2}});
    for (const char* k :
         {"discountPrice", "discountPriceCompare", "discountRate", "discountRateCompare", "eatinCount", "eatinRate",
          "goodsPayPrice", "goodsPayPriceRate", "ingredientPayPrice", "ingredientPayPriceRate", "packagePayPrice",
          "packagePayPriceRate", "payPrice", "payPriceCompare", "refundCount", "refundCountCompare",
          "refundCountRate", "refundGoodsCount", "refundGoodsCountRate", "refundOnlyCount", "refundOnlyCountRate",
          "refundOnlyPrice", "refundOnlyOriginalPrice", "refundPrice", "refundPriceCompare", "selffetchCount",
          "selffetchRate", "sellCount", "sellCountCompare", "sellPrice", "sellPriceCompare", "takeoutCount",
          "takeoutRate", "thirdTakeoutCount", "thirdTakeoutRate", "thirdSelffetchCount", "thirdSelffetchRate"}) {
        const QString key = QString::fromLatin1(k);
        // The key's ending picks the shape: payPriceCompare gets the object of rates, payPrice the
        // plain 7. A new key ending in "Compare" gets the object without further change.
        o.emplace_back(key, key.endsWith(u"Compare") ? compare : Json(qint64(7)));
    }
    return Json(std::move(o));
}

class GoodsSummaryStateTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The clock is pinned before a test body builds its state, since the default filter is
        // today to today and the expected bodies hold fixed dates.
        Clock::set(kDay);
    }
    void TearDown() override {
        // Drops the pinned time so that it does not carry over into tests that run later in the
        // same process.
        Clock::set(std::nullopt);
        ApiTest::TearDown();
    }
    // Answers each report page from the page asked, with `count` rows in all.
    void serveGoods(qint64 count, std::chrono::milliseconds delay = {}) {
        // The reply is worked out when a request arrives, so a single rule serves all pages.
        // `count` is captured by value because the rule is used after this function has returned.
        backend.addRule({.path = GoodsSummaryApi::kGoodsPath, .delay = delay,
                         .respond = [count](const fixture::RecordedRequest& r) {
                             // A request whose body does not parse is answered as if it had asked
                             // for page 1.
                             const qint64 page = r.bodyJson() ? (*r.bodyJson())[u"page"].toInt() : 1;
                             return fixture::FixtureReply{.body = goodsPage(count, page)};
                         }});
    }
    QList<Json> bodiesTo(const QString& path) const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(path)) {
            auto b = r.bodyJson();
            // An unreadable body still takes a place in the list, as a default Json, so index n
            // here is the nth request to the path.
            out << (b ? *b : Json());
        }
        return out;
    }
    // This is true at once when nothing is loading. To wait for a particular answer, a test first
    // has to see its request arrive or otherwise know that the load has begun.
    bool settled(GoodsReportRpBase* rp) { return waitFor([rp] { return !rp->loading(); }); }
};

}  // namespace

TEST_F(GoodsSummaryStateTest, each_report_sends_its_record_with_every_key_in_order) {
    // All five paths refuse with code 9. Only the bodies sent matter here, so no report needs a
    // readable answer of its own.
    for (const QString& path : {GoodsSummaryApi::kGoodsPath, GoodsSummaryApi::kSpecPath,
                                GoodsSummaryApi::kIngredientPath, GoodsSummaryApi::kCatePath,
                                GoodsSummaryApi::kRefundPath})
        backend.addRule({.path = path, .body = Json::object({{"code", 9}, {"msg", "no"}})});
    struct Case {
        int tab;
        QString path;
        QByteArray body;
    };
    // The bodies are compared as raw bytes, so key order and the explicit nulls count too. The
    // reports differ on purpose: the category report sends its range as a "time" pair and an
    // integer sortField, where the others send startTime, endTime and a text sort. An unset
    // channel or order type becomes an empty list, while the overview sends -1 for it.
    const Case cases[] = {
        {0, GoodsSummaryApi::kGoodsPath,
         R"({"attributeId":null,"categoryId":null,"endTime":"2024-03-07","requestExport":null,"goodsId":[],)"
         R"("ingredientId":null,"isBrand":0,"optionId":null,"optionMarge":1,"orderChannel":[],"orderRefundType":null,)"
         R"("orderType":[],"organization":null,"page":1,"pageSize":20,"saleType":4,"sort":"","sortType":0,)"
         R"("startTime":"2024-03-07","storeId":[12],"subGoodsOption":null,"tagId":null,"date":null})"},
        {1, GoodsSummaryApi::kSpecPath,
         R"({"attributeId":null,"categoryId":null,"endTime":"2024-03-07","requestExport":null,"goodsId":null,)"
         R"("ingredientId":null,"isBrand":null,"optionId":null,"orderChannel":[],"orderType":[],"organization":null,)"
         R"("page":1,"pageSize":20,"saleType":5,"sort":"","sortType":0,"startTime":"2024-03-07",)"
         R"("statisticalMethod":1,"storeId":[12],"subGoodsOption":null,"tagId":null})"},
        {2, GoodsSummaryApi::kIngredientPath,
         R"({"attributeId":null,"categoryId":null,"endTime":"2024-03-07","requestExport":null,"goodsId":null,)"
         R"("ingredientId":null,"isBrand":null,"optionId":null,"orderChannel":[],"orderType":[],"organization":null,)"
         R"("page":1,"pageSize":20,"saleType":5,"sort":"","sortType":0,"startTime":"2024-03-07",)"
         R"("statisticalMethod":1,"storeId":[12],"tagId":null})"},
        {3, GoodsSummaryApi::kCatePath,
         R"({"by":0,"categoryId":null,"categoryType":1,"export":null,"isBrand":null,"orderChannel":[],"orderType":[],)"
         R"("organization":null,"page":1,"pageSize":20,"sortField":0,"storeId":[12],"time":["2024-03-07","2024-03-07"]})"},
        {4, GoodsSummaryApi::kRefundPath,
         R"({"categoryId":null,"endTime":"2024-03-07","export":null,"goodsId":null,"isBrand":null,"orderChannel":[],)"
         R"("orderType":[],"organization":null,"page":1,"pageSize":20,"refundGoodsType":null,"refundType":null,)"
         R"("saleType":4,"sort":"","sortType":0,"startTime":"2024-03-07","statisticalMethod":5,)"
         R"("statisticalPeriod":3,"storeId":[12],"subGoodsOption":1})"},
    };
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    for (const Case& c : cases) {
        // Forgetting the earlier requests lets each round wait for exactly one on its own path.
        backend.clearRequests();
        state.showTab(c.tab);
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(c.path).size() == 1; })) << c.tab;
        EXPECT_EQ(backend.requestsTo(c.path).first().body, c.body) << c.tab;
        EXPECT_TRUE(settled(state.detail())) << "a refusal clears the flag";
    }
}

TEST_F(GoodsSummaryStateTest, pages_of_twenty_follow_the_totals_row_until_the_count_is_reached) {
    serveGoods(45);
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    // A new state already holds the goods report's holder, but that holder has sent nothing yet.
    // The setter call below starts the first load, with a key that names no field so that the
    // request stays at its defaults.
    auto* rp = state.detailAs<GoodsComprehensiveSummaryRp>();
    rp->setGoodsReq(u"__"_s, 0);
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 21; }));
    EXPECT_EQ(rp->state().first().sn, t().finance.shared.table.total);
    EXPECT_EQ(rp->state()[1].sn, u"1"_s);
    EXPECT_TRUE(rp->hasMore());
    // After an answer the request already names the page to ask for next, which is why the bare
    // fetch() calls below move forward.
    EXPECT_EQ(rp->req.page, 2);
    rp->fetch();
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 41; }));
    // Index 21 is the first row of page 2: one totals row, then the 20 rows of page 1. Its number
    // goes on from 20 instead of starting again.
    EXPECT_EQ(rp->state()[21].sn, u"21"_s);
    EXPECT_EQ(rp->state()[21].goodsName, u"g21"_s);
    rp->fetch();
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 46; }));
    EXPECT_FALSE(rp->hasMore());
    // Waits for the flag as well as the rows. A fetch made during a load would not show that it is
    // the reached count that stops it.
    ASSERT_TRUE(settled(rp));
    rp->fetch();
    EXPECT_FALSE(rp->loading()) << "a fourth fetch sends nothing";
    EXPECT_EQ(backend.requestsTo(GoodsSummaryApi::kGoodsPath).size(), 3);
}

TEST_F(GoodsSummaryStateTest, exactly_one_page_leaves_nothing_more_and_no_list_still_gives_the_totals_row) {
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    auto* rp = state.detailAs<GoodsComprehensiveSummaryRp>();
    // Twenty rows fill the page and also reach the count, so a full page alone must not be taken
    // to mean that another follows.
    serveGoods(20);
    rp->setGoodsReq(u"__"_s, 0);
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 21; }));
    EXPECT_FALSE(rp->hasMore());
    backend.clearRules();
    // The answer has no "list" key at all. It must be read as an empty list, leaving one row where
    // there were 21, because page 1 replaces what was there.
    backend.addRule({.path = GoodsSummaryApi::kGoodsPath,
                     .body = envelope(Json::object({{"count", 0}, {"total", goodsRow(u"t"_s)}}))});
    rp->setGoodsReq(u"saleType"_s, 1);
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 1; }));
}

TEST_F(GoodsSummaryStateTest, an_unreadable_answer_keeps_the_rows_and_clears_the_flag) {
    serveGoods(5);
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    auto* rp = state.detailAs<GoodsComprehensiveSummaryRp>();
    rp->setGoodsReq(u"__"_s, 0);
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 6; }));
    struct Bad {
        const char* what;
        Json body;
    };
    // A readable row despite its name, since no row from the back-end carries an "sn". It is the
    // base for the broken rows and the valid total beside them, so each of those bodies has just
    // one fault.
    Json noSn = goodsRow(u"a"_s);
    Json missingName = goodsRow(u"a"_s);
    missingName.toObject().erase(missingName.toObject().begin() + 6);  // a required key gone
    Json numberText = goodsRow(u"a"_s);
    numberText.set(u"goodsName"_s, Json(qint64(5)));
    // Each body arrives with code 0, so the failure comes from reading the data and not from a
    // refusal. One bad row is enough to reject the whole page: no part of it may reach the rows
    // shown.
    const Bad bads[] = {
        {"no total", envelope(Json::object({{"count", 1}, {"list", Json::array({noSn})}}))},
        {"a row without a key", envelope(Json::object({{"count", 1}, {"list", Json::array({missingName})},
                                                       {"total", noSn}}))},
        {"a text that is a number", envelope(Json::object({{"count", 1}, {"list", Json::array({numberText})},
                                                           {"total", noSn}}))},
        {"an element that is no object", envelope(Json::object({{"count", 1}, {"list", Json::array({Json(3)})},
                                                                {"total", noSn}}))},
        {"code 0 without data", Json::object({{"code", 0}, {"msg", "ok"}})},
    };
    for (const Bad& bad : bads) {
        backend.clearRules();
        backend.clearRequests();
        backend.addRule({.path = GoodsSummaryApi::kGoodsPath, .body = bad.body});
        // The value is the same 2 in every round, yet each call must send a request: a setter
        // reloads even when the field does not change.
        rp->setGoodsReq(u"saleType"_s, 2);
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 1; })) << bad.what;
        ASSERT_TRUE(settled(rp)) << bad.what;
        // The six are the totals row and the five rows of the first good answer, still in place
        // after each failure.
        EXPECT_EQ(rp->rowCount(), 6) << bad.what;
    }
    // The report is not locked: the next change loads again.
    backend.clearRules();
    serveGoods(2);
    rp->setGoodsReq(u"saleType"_s, 1);
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 3; }));
}

TEST_F(GoodsSummaryStateTest, a_filter_set_while_a_page_loads_shows_the_new_filter_page_one) {
    // The delay keeps page 2 in flight long enough for the setter below to run before its answer
    // comes.
    serveGoods(45, std::chrono::milliseconds(300));
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    auto* rp = state.detailAs<GoodsComprehensiveSummaryRp>();
    rp->setGoodsReq(u"__"_s, 0);
    ASSERT_TRUE(waitFor([&] { return rp->rowCount() == 21; }));
    rp->fetch();  // page 2 in flight
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 2; }));
    rp->setGoodsReq(u"saleType"_s, 2);
    // The third request is the one for the new filter. Waiting for it before settled() matters, as
    // the test is about the state after that answer and not after the dropped one.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 3; }));
    ASSERT_TRUE(settled(rp));
    const QList<Json> bodies = bodiesTo(GoodsSummaryApi::kGoodsPath);
    EXPECT_EQ(bodies[2][u"page"].toInt(), 1);
    EXPECT_EQ(bodies[2][u"saleType"].toInt(), 2);
    EXPECT_EQ(rp->rowCount(), 21) << "page 2 of the old filter was not appended";
    EXPECT_EQ(rp->state()[1].goodsName, u"g1"_s);
}

TEST_F(GoodsSummaryStateTest, a_setter_value_of_the_wrong_type_fails_and_sends_nothing) {
    serveGoods(5);
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    auto* rp = state.detailAs<GoodsComprehensiveSummaryRp>();
    struct Case {
        QString key;
        QVariant value;
    };
    // In turn: a text for an integer, a real for an integer, a single number for a list, a list
    // holding a text, and an integer for a text. None may be converted silently, so 1.5 must not
    // become 1.
    const Case cases[] = {{u"saleType"_s, u"1"_s},
                          {u"optionMarge"_s, 1.5},
                          {u"goodsId"_s, 3},
                          {u"goodsId"_s, QVariantList{u"a"_s}},
                          {u"sort"_s, 1}};
    for (const Case& c : cases) EXPECT_FALSE(rp->setGoodsReq(c.key, c.value)) << c.key.toStdString();
    EXPECT_FALSE(rp->loading());
    EXPECT_EQ(rp->req.saleType, 4);
    EXPECT_TRUE(rp->req.goodsId.isEmpty());
    EXPECT_TRUE(rp->setGoodsReq(u"goodsId"_s, QVariantList{7, 8}));
    // The count covers the whole test, so exactly one request also proves that the five refused
    // calls sent nothing.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 1; }));
    EXPECT_EQ(Json::write(bodiesTo(GoodsSummaryApi::kGoodsPath)[0][u"goodsId"]), "[7,8]");
    EXPECT_EQ(rp->req.saleType, 4);
    GoodsSummaryReqRp* req = state.req();
    EXPECT_FALSE(req->set(u"orderType"_s, u"2"_s));
    // A date needs both ends of the range, so a list with a single QDateTime is refused like a
    // value of the wrong type.
    EXPECT_FALSE(req->set(u"date"_s, QVariantList{kDay}));
    EXPECT_EQ(req->state().orderType, -1);
}

TEST_F(GoodsSummaryStateTest, a_header_sort_sends_the_key_and_direction_once_and_the_same_sort_nothing) {
    serveGoods(5);
    backend.addRule({.path = GoodsSummaryApi::kCatePath,
                     .body = envelope(Json::object({{"count", 0}, {"total", Json::object({})}}))});
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    auto* goods = state.detail();
    // The grid's column name is translated on the way out, saleNum to sale_num, and false becomes
    // sortType 2. sortColumn() translates back, so the header can mark its own column.
    goods->sortBy(u"saleNum"_s, false);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 1; }));
    ASSERT_TRUE(settled(goods));
    Json body = bodiesTo(GoodsSummaryApi::kGoodsPath)[0];
    EXPECT_EQ(body[u"sort"].toString(), u"sale_num"_s);
    EXPECT_EQ(body[u"sortType"].toInt(), 2);
    EXPECT_EQ(body[u"page"].toInt(), 1);
    EXPECT_EQ(goods->sortColumn(), u"saleNum"_s);
    goods->sortBy(u"saleNum"_s, false);
    EXPECT_FALSE(goods->loading()) << "the same sort sends nothing";

    state.showTab(3);
    // showTab() has replaced the holder, so the new one is fetched here and `goods` must not be
    // used from this point on.
    GoodsReportRpBase* cate = state.detail();
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kCatePath).size() == 1; }));
    EXPECT_EQ(cate->sortColumn(), QString()) << "sort field 0 shows no arrow";
    ASSERT_TRUE(settled(cate));
    cate->sortBy(u"saleTotalPrice"_s, true);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kCatePath).size() == 2; }));
    body = bodiesTo(GoodsSummaryApi::kCatePath)[1];
    // This report takes its sort key as an integer, 2 for saleTotalPrice, and the direction in
    // "by", where the goods report uses "sort" and "sortType".
    EXPECT_EQ(body[u"sortField"].toInt(), 2);
    EXPECT_EQ(body[u"by"].toInt(), 1);
}

TEST_F(GoodsSummaryStateTest, a_filter_change_reloads_the_overview_and_only_the_table_on_show) {
    backend.addRule({.path = GoodsSummaryApi::kOverviewPath, .body = envelope(overviewData())});
    backend.addRule({.path = GoodsSummaryApi::kCatePath,
                     .body = envelope(Json::object({{"count", 0}, {"total", Json::object({})}}))});
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    state.showTab(3);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kCatePath).size() == 1; }));
    ASSERT_TRUE(settled(state.detail()));
    EXPECT_TRUE(state.req()->set(u"orderType"_s, 2));
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kCatePath).size() == 2; }));
    // Choosing a tab does not load the overview, so the first overview request is the one made by
    // the filter change. value(0) gives an empty Json if there is none, which fails the comparison
    // instead of stopping the run.
    const Json overviewBody = bodiesTo(GoodsSummaryApi::kOverviewPath).value(0);
    EXPECT_EQ(Json::write(overviewBody), R"({"date":["2024-03-07","2024-03-07"],"orderChannel":-1,"orderType":2})");
    // The same order type goes to the overview as a plain 2 and to the report as the list [2].
    EXPECT_EQ(Json::write(bodiesTo(GoodsSummaryApi::kCatePath)[1][u"orderType"]), "[2]");
    EXPECT_TRUE(backend.requestsTo(GoodsSummaryApi::kGoodsPath).isEmpty());
    // The table's request may be out before the overview has answered. The filter stays busy until
    // that answer, so the figures below are read only after this wait.
    ASSERT_TRUE(waitFor([&] { return !state.req()->busy(); }));
    EXPECT_EQ(state.overview()->state().sellCount, 7);
    // The range is a single day, so the first comparison is with yesterday.
    EXPECT_EQ(state.overview()->firstCompareLabel(), t().finance.shared.compare.yesterday);
    EXPECT_EQ(state.overview()->updateTimeText, u"2024-03-07 15:30:00"_s);
}

TEST_F(GoodsSummaryStateTest, the_overview_sends_once_for_two_quick_reloads_and_the_newest_filter_wins) {
    backend.addRule({.path = GoodsSummaryApi::kOverviewPath, .body = envelope(overviewData()),
                     .delay = std::chrono::milliseconds(200)});
    GoodsSummaryState state([] { return qint64(12); }, nullptr);
    GoodsSummaryOverviewRp* overview = state.overview();
    overview->fetch();
    overview->fetch();
    // The text is empty until an answer has been taken, so it marks the end of the first load.
    // Both fetch() calls had the same body and must have shared one request.
    ASSERT_TRUE(waitFor([&] { return overview->updateTimeText.size() > 0; }));
    EXPECT_EQ(backend.requestsTo(GoodsSummaryApi::kOverviewPath).size(), 1);

    state.req()->set(u"orderChannel"_s, 3);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kOverviewPath).size() == 2; }));
    // Set while the request for channel 3 is held back by the delay. Channel 5 goes out as a third
    // request once that one has answered, and the last body is checked for it.
    state.req()->set(u"orderChannel"_s, 5);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kOverviewPath).size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return !overview->loading(); }));
    EXPECT_EQ(bodiesTo(GoodsSummaryApi::kOverviewPath)[2][u"orderChannel"].toInt(), 5);
}

TEST_F(GoodsSummaryStateTest, cell_texts_follow_the_value_kind_and_the_rate_columns) {
    struct Case {
        QString column;
        Json value;
        QString text;
    };
    // The percent sign depends on the column name and not on the kind of number: 5 gives "5%" in
    // saleRate, while 12.0 stays "12.0" in salePrice. An absent value gives a bare "-" even in a
    // rate column, with no percent sign after it.
    const Case cases[] = {
        {u"saleRate"_s, Json(12.5), u"12.5%"_s},     {u"saleRate"_s, Json(qint64(5)), u"5%"_s},
        {u"salePrice"_s, Json(12.0), u"12.0"_s},     {u"saleNum"_s, Json(qint64(3)), u"3"_s},
        {u"goodsName"_s, Json(u""_s), u"-"_s},       {u"goodsName"_s, Json(), u"-"_s},
        {u"goodsName"_s, Json(u"null"_s), u"-"_s},   {u"goodsName"_s, Json(u"可乐"_s), u"可乐"_s},
        {u"saleRate"_s, Json(), u"-"_s},
    };
    for (const Case& c : cases) EXPECT_EQ(goodsReportCellText(c.column, c.value), c.text) << c.column.toStdString();
}
