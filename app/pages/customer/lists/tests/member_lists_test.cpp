// The member record lists against the fixture back-end: paging by the
// answer's count, one load at a time, a failed first page, filter changes and
// resets, the first order's detail, the row patch, the detail holders and
// the card colour.
#include "api_test_support.h"
#include "pages/customer/lists/member_record_lists.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;
using kelo::test::waitFor;

namespace {

// The tests pass this moment in place of the clock, so the 30-day range in each request is the
// same on every run.
const QDateTime kListsNow(QDate(2026, 12, 17), QTime(10, 30));

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal checks can only be used in functions
// that return void. The streamed name tells which fixture failed to open.
Json listsGolden(const char* name, const char* folder = KELO_CUSTOMER_FIXTURES) {
    QFile file(QLatin1StringView(folder) + u'/' + QLatin1StringView(name) + u".json"_s);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return *Json::parse(file.readAll());
}

// Both fields matter: the balance log and the top-up and card orders filter by the mobile number,
// while the coupon log and goods orders filter by the id.
MemberSearchModel listsMember() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 77;
    m.mobile = u"13800000077"_s;
    return m;
}

// `n` rows made from the golden page's first row, ids from `firstId` on.
Json listsRows(const Json& golden, int n, qint64 firstId) {
    Json::Array rows;
    for (int i = 0; i < n; ++i) {
        // Each row is a fresh copy of the same golden row, so rows differ in nothing but their id.
        // With `n` = 0 the loop is skipped and the list is an empty array, which is how the tests
        // make an empty page.
        Json row = golden[u"list"].at(0);
        row.set(u"id"_s, firstId + i);
        rows.push_back(std::move(row));
    }
    return Json(std::move(rows));
}

// `count` is independent of `n`: a page may claim 45 rows and carry 20, or claim 0 and carry 3.
// All other fields, such as the tab counts and the custom pay methods, stay as in the golden page,
// and later checks rely on them.
Json listsPage(const Json& golden, int n, qint64 count, qint64 firstId = 1) {
    Json page = golden;
    page.set(u"count"_s, count);
    page.set(u"list"_s, listsRows(golden, n, firstId));
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(page)}});
}

// Fixture with helpers to script the back-end by page and to look at what was sent. A pair made in
// a test gets `receiver` as its owner, and the local lambdas are connected with `receiver` as
// context.
class MemberListsTest : public test::ApiTest {
protected:
    // Answers the path by `reply(page)`, the page read from the query.
    void answerPages(const char* path, std::function<Json(int page)> reply, std::chrono::milliseconds delay = {}) {
        fixture::FixtureRule rule;
        rule.method = "GET";
        rule.path = QString::fromLatin1(path);
        rule.delay = delay;
        // The rule holds its own copy of `reply`, but whatever a test's lambda captured by
        // reference is still read at the time of each request. The tests use this to change the
        // answers midway, so those locals must outlive the last request.
        rule.respond = [reply](const fixture::RecordedRequest& r) {
            // A query without a page counts as page 1.
            return fixture::FixtureReply{.body = reply(r.queryValue(u"page").value_or(u"1"_s).toInt())};
        };
        backend.addRule(std::move(rule));
    }
    // Counts by the end of the path, so a short tail is enough. The tail must be exact:
    // "member/coupon" does not count requests to "member/coupon-log".
    int sent(const char* path) const {
        int n = 0;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(QLatin1StringView(path))) ++n;
        return n;
    }
    // The queries keep the order of the recorded requests, so index 1 is the second load and
    // last() the newest.
    QStringList queries(const char* path) const {
        QStringList out;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(QLatin1StringView(path))) out << r.query;
        return out;
    }
};

const char* const kBalancePath = "api/member/v1/balance/log";

}  // namespace

// The paging table: each step is one answer (rows and count) and what the
// list then holds.
TEST_F(MemberListsTest, pages_replace_then_append_while_page_times_size_is_below_the_count) {
    // `rows` and `count` are what the answer carries; the other three are what the list and its
    // request must hold once it has been taken.
    struct Step {
        int rows;
        qint64 count;
        int rowsAfter;
        bool hasMore;
        qint64 pageAfter;
    };
    struct Case {
        const char* what;
        QList<Step> steps;
    };
    // With a page size of 20, the first case goes 1 × 20 < 45 and 2 × 20 < 45, so the page moves
    // to 2 and then 3; 3 × 20 = 60 is not below 45, so paging stops and the page stays 3. In the
    // last case 2 × 20 < 60 still holds although page 2 came empty: the count decides, not the
    // number of rows received.
    const Case cases[] = {
        {"45 rows in three pages", {{20, 45, 20, true, 2}, {20, 45, 40, true, 3}, {5, 45, 45, false, 3}}},
        {"a count of exactly one page stops after it, the page stays", {{20, 20, 20, false, 1}}},
        {"rows with a count of 0 are shown, nothing more", {{3, 0, 3, false, 1}}},
        {"an empty later page keeps the rows, the page moves on", {{20, 60, 20, true, 2}, {0, 60, 20, true, 3}}},
    };
    const Json golden = listsGolden("BalanceLogModel");
    for (const Case& c : cases) {
        // The rule of the previous case refers to that case's `step`, which is gone by now, so it
        // must be removed before anything is sent again.
        backend.clearRules();
        int step = 0;
        // Captures by reference, so the loop below picks the answer by moving `step`. Each load is
        // awaited before `step` moves on, which keeps answer and expectation in line.
        answerPages(kBalancePath, [&](int page) {
            const Step& s = c.steps[step];
            // Ids start at page × 100, so an id tells which page its row came from: 100 to 119 are
            // page 1, 200 to 219 page 2.
            return listsPage(golden, s.rows, s.count, page * 100);
        });
        BalanceLogLists lists(listsMember(), kListsNow, &receiver);
        for (step = 0; step < c.steps.size(); ++step) {
            int announced = 0;
            QObject::connect(lists.list, &Notifier::changed, &receiver, [&] { ++announced; });
            EXPECT_TRUE(await(lists.list->fetch())) << c.what << " step " << step;
            const Step& s = c.steps[step];
            EXPECT_EQ(lists.list->state().size(), s.rowsAfter) << c.what << " step " << step;
            EXPECT_EQ(lists.list->hasMore(), s.hasMore) << c.what << " step " << step;
            EXPECT_EQ(lists.req->state().page, s.pageAfter) << c.what << " step " << step;
            EXPECT_GE(announced, 1) << c.what << ": every answer gives a new list";
            // `announced` ends with this step while `receiver` lives on, so the connection has to
            // be cut here. Otherwise the next step's answer would write to a dead local.
            QObject::disconnect(lists.list, nullptr, &receiver, nullptr);
        }
        // Rows of page 1 come first and keep their order.
        EXPECT_EQ(lists.list->state().first().id, 100) << c.what;
        // Nothing more: false at once, nothing sent.
        if (!lists.list->hasMore()) {
            // The first three cases get here. The fourth still has more to load after its last
            // step, since 40 is below 60.
            const int before = int(backend.requests().size());
            EXPECT_FALSE(await(lists.list->fetch())) << c.what;
            EXPECT_EQ(int(backend.requests().size()), before) << c.what;
        }
    }
}

TEST_F(MemberListsTest, one_load_at_a_time_and_a_change_meanwhile_loads_page_one_after_it) {
    using namespace std::chrono_literals;
    const Json golden = listsGolden("BalanceLogModel");
    // The delay keeps page 1 under way while the test tries a second load and changes the range.
    // The count of 100 leaves more pages, so the refusal below comes from the running load and not
    // from the end of paging.
    answerPages(kBalancePath, [&](int page) { return listsPage(golden, 20, 100, page * 100); }, 150ms);
    BalanceLogLists lists(listsMember(), kListsNow, &receiver);
    Future<bool> first = lists.list->fetch();
    EXPECT_TRUE(lists.list->loading());
    EXPECT_FALSE(await(lists.list->fetch())) << "a second load is refused at once";
    // A new range while page 1 loads: the answer of page 1 comes, then page 1
    // of the new range, which the request (announced at once) asks for.
    int announcedRequests = 0;
    // Connected only after the first load has started, so that the check below sees just the
    // announcement made by set(), before any answer has arrived.
    QObject::connect(lists.req, &Notifier::changed, &receiver, [&] { ++announcedRequests; });
    lists.req->set(u"time"_s, u"[\"2026-12-01 00:00:00\", \"2026-12-02 23:59:59\"]"_s);
    EXPECT_EQ(announcedRequests, 1);
    EXPECT_TRUE(await(first));
    // Both conditions are needed: the second request is already counted while its answer is still
    // on the way.
    ASSERT_TRUE(waitFor([&] { return sent(kBalancePath) == 2 && !lists.list->loading(); }));
    const QStringList q = queries(kBalancePath);
    // The "&" belongs to the check, as "page=1" alone would also match page 10 and up.
    EXPECT_TRUE(q[1].startsWith(u"page=1&"_s)) << q[1].toStdString();
    EXPECT_TRUE(q[1].contains(u"2026-12-01"_s)) << q[1].toStdString();
    EXPECT_EQ(lists.list->state().size(), 20) << "the new range's page 1 replaced the old rows";
    // The new range's page 1 moved the page on again, as 1 × 20 is below 100.
    EXPECT_EQ(lists.req->state().page, 2);
}

TEST_F(MemberListsTest, a_failed_first_page_empties_the_list_and_stops_paging_until_a_change) {
    const Json golden = listsGolden("BalanceLogModel");
    // Read at each request, so flipping it switches the back-end between good pages and refusals
    // without a new rule.
    bool refuse = false;
    answerPages(kBalancePath, [&](int page) {
        if (refuse) return Json::object({{"code", 7}, {"msg", "refused"}});
        return listsPage(golden, 20, 45, page * 100);
    });
    BalanceLogLists lists(listsMember(), kListsNow, &receiver);
    ASSERT_TRUE(await(lists.list->fetch()));
    ASSERT_EQ(lists.list->state().size(), 20);

    // A refused later page keeps the rows but ends paging; the page stays.
    refuse = true;
    // Asks for page 2, since the first answer had 20 of 45 rows. The load is sent and refused, and
    // its future gives false just as it does for a load that was never started.
    EXPECT_FALSE(await(lists.list->fetch()));
    EXPECT_EQ(lists.list->state().size(), 20);
    EXPECT_FALSE(lists.list->hasMore());
    EXPECT_EQ(lists.req->state().page, 2);
    EXPECT_TRUE(nav.toasts.contains(u"[7]refused"_s) || !nav.toasts.isEmpty()) << "the client showed the refusal";

    // A refused first page (a reset) empties the list.
    lists.req->reset();
    // The 20 rows of before may still be there while the reset's load runs, so the wait is for the
    // emptied list as well as for the end of the load.
    ASSERT_TRUE(waitFor([&] { return !lists.list->loading() && lists.list->state().isEmpty(); }));
    EXPECT_FALSE(lists.list->hasMore());
    EXPECT_FALSE(await(lists.list->fetch())) << "paging stays off";

    // A filter change turns it on again.
    refuse = false;
    // Taken before the change, because set() itself starts the load that the wait below counts.
    const int before = sent(kBalancePath);
    // "timeSpan" takes the range as two moments, where "time" takes it as text.
    lists.req->set(u"timeSpan"_s, QVariant::fromValue(QList<QDateTime>{kListsNow.addDays(-3), kListsNow}));
    ASSERT_TRUE(waitFor([&] { return sent(kBalancePath) == before + 1 && !lists.list->loading(); }));
    EXPECT_EQ(lists.list->state().size(), 20);
    EXPECT_TRUE(lists.list->hasMore());
}

TEST_F(MemberListsTest, reset_restores_the_creation_request_and_raises_the_reset_count) {
    const Json golden = listsGolden("BalanceLogModel");
    answerPages(kBalancePath, [&](int page) { return listsPage(golden, 20, 45, page * 100); });
    BalanceLogLists lists(listsMember(), kListsNow, &receiver);
    EXPECT_EQ(lists.req->state().memberKeyword, u"13800000077"_s) << "the member written when made";
    // Written to the template as well as to the current request, which is why the reset further
    // down brings back this number and not the one the pair was made with.
    lists.req->setMemberKeyword(u"13900000000"_s);
    ASSERT_TRUE(await(lists.list->fetch()));
    ASSERT_TRUE(await(lists.list->fetch()));
    // Two loads of 45 rows have moved the page to 3, so the check for page 1 below shows a real
    // step back. The text is no date range, but with `noFetch` it is not sent, and the reset
    // writes over it.
    lists.req->set(u"time"_s, u"changed"_s, /*noFetch=*/true);
    EXPECT_EQ(lists.req->state().page, 1) << "any change goes back to page 1";
    EXPECT_EQ(lists.req->resetCount(), 0);

    lists.req->reset();
    EXPECT_EQ(lists.req->resetCount(), 1);
    // The third request is the reset's own: two pages were loaded before it, and the `noFetch`
    // change sent nothing.
    ASSERT_TRUE(waitFor([&] { return !lists.list->loading() && sent(kBalancePath) == 3; }));
    const BalanceLogReq& q = lists.req->state();
    EXPECT_EQ(q.memberKeyword, u"13900000000"_s) << "the keyword set on the template stays";
    EXPECT_EQ(q.time, memberListLast30Days(kListsNow).time) << "the range of the creation day";
    EXPECT_TRUE(queries(kBalancePath)[2].startsWith(u"page=1&"_s));
    EXPECT_EQ(lists.list->state().size(), 20) << "page 1 replaced the 40 rows";
}

TEST_F(MemberListsTest, filter_keys_store_by_kind_and_unknown_keys_only_reload_page_one) {
    answerPages("api/member/v1/member/coupon-log",
                [g = listsGolden("CouponLogModel")](int) { return listsPage(g, 1, 1); });
    CouponLogLists lists(listsMember(), kListsNow, &receiver);
    EXPECT_EQ(lists.req->state().memberId, 77);
    // Changes made with `noFetch` gather in the request and go out together with the next load,
    // here the one started by the unknown key.
    lists.req->set(u"couponType"_s, 4, /*noFetch=*/true);
    lists.req->set(u"couponName"_s, u"满减"_s, /*noFetch=*/true);
    EXPECT_EQ(sent("coupon-log"), 0) << "noFetch sends nothing";
    lists.req->set(u"noSuchKey"_s, 9);
    ASSERT_TRUE(waitFor([&] { return sent("coupon-log") == 1 && !lists.list->loading(); }));
    const QString q = queries("coupon-log").first();
    EXPECT_TRUE(q.contains(u"couponType=4"_s)) << q.toStdString();
    // The query carries the text percent-encoded as UTF-8, three bytes for each of the two
    // characters.
    EXPECT_TRUE(q.contains(u"couponName=%E6%BB%A1%E5%87%8F"_s)) << q.toStdString();
    // An invalid QVariant takes the filter off: the optional becomes empty instead of holding 0.
    lists.req->set(u"couponType"_s, QVariant());
    ASSERT_TRUE(waitFor([&] { return sent("coupon-log") == 2 && !lists.list->loading(); }));
    EXPECT_FALSE(lists.req->state().couponType.has_value());
}

// The first page of each order kind and its detail: shown when asked,
// cleared when the page is empty.
TEST_F(MemberListsTest, a_first_order_page_shows_its_first_detail_or_clears_it_when_empty) {
    // Captured by reference below, so setting it to 0 later turns the next first page empty. The
    // count of 30 stays above the rows sent, which leaves a second page to load.
    int storedRows = 2;
    answerPages("api/member/v1/balance/order", [&, g = listsGolden("StoredOrderListModel")](int page) {
        return listsPage(g, storedRows, 30, page * 10);
    });
    // A fixed body whatever id is asked for, so the id has to be checked on the holder and in the
    // query, not in the data shown.
    backend.addRule({.method = "GET", .path = u"api/member/v1/balance/order-detail"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", listsGolden("BalanceOrderDetailResp")}})});
    int cardRows = 1;
    answerPages("api/application/v1/memberCard/orderList", [&, g = listsGolden("MemberCardOrderListModel")](int page) {
        return listsPage(g, cardRows, 1, page * 10);
    });
    Json cardDetail = listsGolden("MemberCardOrderDetailModel");
    // The two colour texts differ so that the check further down can tell them apart: 0xFF445566
    // can only come from `memberCardFontColor`, with full alpha added to its six digits.
    cardDetail.set(u"memberCardFontColor"_s, u"#445566"_s);
    cardDetail.set(u"fontColor"_s, u"00000000"_s);
    backend.addRule({.method = "GET", .path = u"api/application/v1/memberCard/orderDetail"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", cardDetail}})});

    // Made before the pair because the list is given a pointer to it. The list keeps that in a
    // QPointer, so it does not own the holder and the test may keep it on the stack.
    StoredOrderDetailRp storedDetail;
    StoredOrderLists stored(listsMember(), kListsNow, &storedDetail, &receiver);
    EXPECT_TRUE(stored.req->state().memberKeyword == u"13800000077"_s);
    ASSERT_TRUE(await(stored.list->fetch()));
    // The detail is a request of its own that may still be running when the list's load resolves,
    // hence the wait.
    ASSERT_TRUE(waitFor([&] { return storedDetail.state().has_value(); })) << "top-up selects its first order";
    // Page 1 starts at id 1 × 10, so 10 is the first row of the first page.
    EXPECT_EQ(storedDetail.orderId(), 10);
    EXPECT_EQ(backend.requests().last().query, u"id=10"_s);
    const auto methods = stored.list->customPaymentList();
    EXPECT_EQ(methods.size(), 2);
    ASSERT_TRUE(await(stored.list->fetch()));
    EXPECT_EQ(stored.list->customPaymentList().size(), 2) << "a later page keeps the first page's methods";
    EXPECT_EQ(sent("order-detail"), 1) << "only a first page selects";
    storedRows = 0;
    // reFetch() goes back to page 1, so this empty answer counts as a first page. The detail is
    // already cleared when the future resolves, and the checks below need no wait.
    ASSERT_TRUE(await(stored.list->reFetch()));
    EXPECT_FALSE(storedDetail.state().has_value()) << "an empty first page clears the detail";
    EXPECT_EQ(storedDetail.orderId(), 0);

    // Member-card orders select only when a reset asked for it.
    MemberCardOrderLists cards(listsMember(), kListsNow, &receiver);
    // Here state() is a version number that grows with the detail reads; the data itself is in
    // detail(). The top-up holder above differs: its state() is the optional detail.
    int versions = cards.detail->state();
    ASSERT_TRUE(await(cards.list->fetch()));
    EXPECT_EQ(cards.detail->state(), versions) << "no select-first by default";
    // The request remembers `selectFirst` and also hands it to the load that this reset starts. A
    // later reset without the argument would turn it off again.
    cards.req->reset(u""_s, /*selectFirst=*/true);
    ASSERT_TRUE(waitFor([&] { return cards.detail->detail().has_value() && !cards.detail->loading(); }));
    EXPECT_EQ(cards.detail->orderId(), 10);
    EXPECT_EQ(cards.detail->detail()->fontColor.argb, 0xFF445566u) << "the card's colour is read from its text";
    EXPECT_TRUE(queries("memberCard/orderList").last().contains(u"memberInfo=&"_s)) << "all members";
    cardRows = 0;
    // set() has no argument for selecting, so the detail can only be cleared here through the
    // choice remembered from the reset.
    cards.req->set(u"state"_s, 1);  // the remembered select-first, an empty first page
    ASSERT_TRUE(waitFor([&] { return !cards.list->loading() && cards.detail->orderId() == 0; }));
    EXPECT_FALSE(cards.detail->detail().has_value());
}

TEST_F(MemberListsTest, an_operated_order_is_read_again_and_patches_its_row_without_reloading_the_list) {
    answerPages("api/application/v1/giftCard/orderList",
                [g = listsGolden("GiftCardOrderListModel")](int) { return listsPage(g, 3, 3, 1); });
    Json detail = listsGolden("GiftCardOrderDetailModel");
    // The ids in the list are 1, 2 and 3, so this detail belongs to the middle row, at index 1.
    // Its state must differ from the golden row's, or the check that the other rows were left
    // alone would fail.
    detail.set(u"id"_s, 2);
    detail.set(u"state"_s, -10);
    bool refuseDetail = false;
    fixture::FixtureRule rule;
    rule.method = "GET";
    rule.path = u"api/application/v1/giftCard/orderDetail"_s;
    rule.respond = [&](const fixture::RecordedRequest&) {
        if (refuseDetail) return fixture::FixtureReply{.body = Json::object({{"code", 9}, {"msg", "no"}})};
        return fixture::FixtureReply{.body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", detail}})};
    };
    backend.addRule(std::move(rule));

    GiftCardOrderLists gifts(listsMember(), kListsNow, &receiver);
    ASSERT_TRUE(await(gifts.list->fetch()));
    ASSERT_EQ(gifts.list->state().size(), 3);
    // An order has to be shown first: orderOperated() reads that same order again and passes its
    // new state on to the list.
    ASSERT_TRUE(await(gifts.detail->fetch(2)));
    const int listLoads = sent("giftCard/orderList");

    int announced = 0;
    // Connected after the list's own load, so the count holds nothing but the row patches.
    QObject::connect(gifts.list, &Notifier::changed, &receiver, [&] { ++announced; });
    gifts.detail->orderOperated(0);
    ASSERT_TRUE(waitFor([&] { return announced == 1; }));
    EXPECT_TRUE(nav.toasts.contains(t().customer.operationSuccess));
    EXPECT_EQ(gifts.list->state()[1].state, -10) << "the operated row";
    EXPECT_NE(gifts.list->state()[0].state, -10) << "the others as they were";
    EXPECT_EQ(sent("giftCard/orderList"), listLoads);

    // An id not in the list changes no row, the rows are announced all the same.
    const auto before = gifts.list->state();
    gifts.list->orderUpdate(999, 5);
    EXPECT_EQ(announced, 2);
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(gifts.list->state()[i].state, before[i].state);

    // A failed read keeps the detail; the version still grows; a second read
    // while one runs is refused at once.
    refuseDetail = true;
    // Taken before both reads. The refused fetch(3) must not raise the version, so together the
    // two calls add exactly 1, and that for the read that failed.
    const int version = gifts.detail->state();
    Future<bool> again = gifts.detail->fetch(2);
    EXPECT_FALSE(await(gifts.detail->fetch(3)));
    EXPECT_FALSE(await(again));
    EXPECT_EQ(gifts.detail->state(), version + 1);
    ASSERT_TRUE(gifts.detail->detail().has_value());
    EXPECT_EQ(gifts.detail->detail()->state, -10);
    gifts.detail->clear();
    EXPECT_EQ(gifts.detail->orderId(), 0);
    EXPECT_FALSE(gifts.detail->detail().has_value());
}

TEST_F(MemberListsTest, the_goods_order_type_sticks_until_a_reset) {
    // This golden file is a whole answer from the order fixtures, so the page is taken out of its
    // "data" before listsPage() wraps it again.
    answerPages("api/order/v1/order/list", [g = listsGolden("OrderListInterface", KELO_ORDER_FIXTURES)[u"data"]](int) { return listsPage(g, 1, 1); });
    GoodsOrderLists goods(listsMember(), kListsNow, &receiver);
    EXPECT_EQ(goods.req->state().memberId, 77);
    // Writes type 3 into the request itself. That is why the change of `payType` below, which
    // names no order type, still sends it.
    ASSERT_TRUE(await(goods.list->reFetch(3)));
    goods.req->set(u"payType"_s, 2);
    ASSERT_TRUE(waitFor([&] { return sent("order/list") == 2 && !goods.list->loading(); }));
    EXPECT_EQ(goods.req->state().orderType, 3);
    EXPECT_TRUE(queries("order/list").last().contains(u"orderType=3&"_s));
    goods.req->reset();
    ASSERT_TRUE(waitFor([&] { return sent("order/list") == 3 && !goods.list->loading(); }));
    EXPECT_TRUE(queries("order/list").last().contains(u"orderType=-999&"_s));
}

TEST_F(MemberListsTest, asset_lists_keep_the_tab_counts_and_cards_load_a_single_page) {
    // 20 rows of 40 make exactly two pages: 20 < 40 lets the second load through, 40 < 40 ends the
    // paging.
    answerPages("api/member/v1/member/coupon", [g = listsGolden("MemberCouponListModel")](int page) {
        return listsPage(g, 20, 40, page * 100);
    });
    // A count of 0 beside 20 rows: the one-page lists show the rows they are sent and do not look
    // at the count.
    answerPages("api/application/v1/memberCard/manageList",
                [g = listsGolden("MemberCardManageListModel")](int) { return listsPage(g, 20, 0); });
    MemberCouponLists coupons(listsMember(), &receiver);
    coupons.req->setMemberId(88);
    EXPECT_EQ(sent("member/coupon"), 0) << "setMemberId alone loads nothing";
    ASSERT_TRUE(await(coupons.list->fetch()));
    EXPECT_TRUE(queries("member/coupon").last().startsWith(u"memberId=88&page=1"_s));
    EXPECT_EQ(coupons.list->canUseCount, 5);
    EXPECT_EQ(coupons.list->notUseCount, 3);
    EXPECT_EQ(coupons.list->transferCount, 1);
    ASSERT_TRUE(await(coupons.list->fetch()));
    EXPECT_FALSE(coupons.list->hasMore()) << "40 = 2 × 20";
    // Works although paging has ended, since going back to page 1 is not a next page. The 40 rows
    // become 20 again.
    ASSERT_TRUE(await(coupons.list->reFetch()));
    EXPECT_EQ(coupons.list->state().size(), 20) << "page 1 again replaced the rows";

    MemberCardManageLists cards(listsMember(), &receiver);
    ASSERT_TRUE(await(cards.list->fetch()));
    // Writes the tab's field, `canUse` for cards, and starts the load itself, so the test waits
    // for a second request instead of calling fetch().
    cards.req->set(0);
    ASSERT_TRUE(waitFor([&] { return sent("manageList") == 2 && !cards.list->loading(); }));
    // Holds for both loads, because a one-page list does not move the page on after an answer.
    for (const QString& q : queries("manageList")) EXPECT_TRUE(q.contains(u"page=1&"_s)) << q.toStdString();
    EXPECT_TRUE(queries("manageList").last().endsWith(u"canUse=0"_s));
    EXPECT_EQ(cards.list->state().size(), 20);
    EXPECT_EQ(cards.list->expireCount, 2);
}

TEST(MemberCardFontColor, hexadecimal_and_rgba_texts) {
    struct Case {
        const char* text;
        quint32 argb;
    };
    // Six digits get full alpha, with or without "#"; eight digits carry the alpha first. In the
    // rgba form 0.5 × 255 = 127.5 is rounded up to 128, which is 0x80. A channel of 256 keeps its
    // low eight bits and becomes 0, so "256,1,2" gives 00, 01, 02.
    const Case cases[] = {
        {"#FF8800", 0xFFFF8800u},       {"ff8800", 0xFFFF8800u}, {"80FF8800", 0x80FF8800u},
        {"rgba(255, 0, 0, 0.5)", 0x80FF0000u}, {"rgba(256,1,2,1)", 0xFF000102u}, {"", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memberCardFontColor(QString::fromLatin1(c.text)).argb, c.argb) << c.text;
}
