// The coupon-sending state against the fixture back-end: paging with every
// received coupon at quantity 1, a failed or malformed page stopping the
// paging, the filter keys (a typed name loads nothing, Enter and Search do,
// Search with the name not yet submitted), Reset, a change during a load,
// and the marks: the count is what the body sends, a filtered-out mark is
// neither, a quantity of 0 is caught before sending.
#include "api_test_support.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"
#include "pages/customer/send_coupon/state/send_coupon_lists.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;
using kelo::test::waitFor;

namespace {

const char* const kCouponPath = "api/member/v1/coupon/list";

// The total is not set here, so a quantity of 1 on a loaded row comes from the list and not from
// the fixture.
AssistantCouponListItem sendCoupon(qint64 id) {
    AssistantCouponListItem c;
    c.id = id;
    c.name = u"券"_s + QString::number(id);
    c.couponType = 1;
    return c;
}

// Ids run on from firstId; count is the total over all pages and not the rows of this one, which
// is what tells the list whether more pages exist.
Json couponPage(qint64 firstId, int rows, qint64 count) {
    CouponInfoResp page;
    for (int i = 0; i < rows; ++i) page.list << sendCoupon(firstId + i);
    page.count = count;
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", page.toJson()}});
}

// Each test starts with a fresh request and list. Members are built in declaration order, so req
// exists when list takes it, and the list registers itself there, which is how set() and reset()
// reach it. Both are children of receiver and go with it.
class SendCouponStateTest : public test::ApiTest {
protected:
    void answer(std::function<Json(const fixture::RecordedRequest&)> reply, std::chrono::milliseconds delay = {}) {
        // The old rules go first, so a test can call this again midway and have the new reply
        // alone answer.
        backend.clearRules();
        fixture::FixtureRule rule;
        rule.method = "GET";
        rule.path = QString::fromLatin1(kCouponPath);
        rule.delay = delay;
        // The reply is captured by copy because the rule runs long after this call has returned.
        rule.respond = [reply](const fixture::RecordedRequest& r) { return fixture::FixtureReply{.body = reply(r)}; };
        backend.addRule(std::move(rule));
    }
    // 25 coupons, 20 a page, whatever the filter.
    void answerTwentyFive(std::chrono::milliseconds delay = {}) {
        answer([](const fixture::RecordedRequest& r) {
            const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
            return page == 1 ? couponPage(1, 20, 25) : couponPage(21, 5, 25);
        }, delay);
    }
    QList<fixture::RecordedRequest> lists() const { return backend.requestsTo(QString::fromLatin1(kCouponPath)); }

    SendCouponListReqRp* req = new SendCouponListReqRp(&receiver);
    SendCouponListRp* list = new SendCouponListRp(req, std::make_shared<SendCouponApi>(), &receiver);
};

}  // namespace

TEST_F(SendCouponStateTest, pages_of_twenty_then_the_end_every_coupon_at_quantity_one) {
    answerTwentyFive();
    EXPECT_TRUE(await(list->fetch()));
    EXPECT_EQ(list->state().size(), 20);
    EXPECT_TRUE(list->hasMore());
    EXPECT_EQ(list->count(), 25);
    // Typed on a page 1 coupon before page 2 loads: were pageTaken to set every row instead of the
    // new ones, this 7 would be back at 1 below.
    list->listUpdate(3, 7);
    EXPECT_TRUE(await(list->fetch()));
    ASSERT_EQ(list->state().size(), 25);
    EXPECT_FALSE(list->hasMore());
    EXPECT_EQ(list->totalOf(3), 7);  // a later page leaves the typed quantities
    for (const AssistantCouponListItem& c : list->state())
        if (c.id != 3) {
            EXPECT_EQ(c.total, 1) << c.id;
        }
    EXPECT_FALSE(await(list->fetch()));  // nothing more to load
    ASSERT_EQ(lists().size(), 2);
    const fixture::RecordedRequest& first = lists().first();
    for (const auto& [key, value] : QList<std::pair<QString, QString>>{{u"couponType"_s, u"0"_s}, {u"effective"_s, u"0"_s}, {u"page"_s, u"1"_s},
                                     {u"pageSize"_s, u"20"_s}, {u"sendType"_s, u"2"_s}, {u"storeId"_s, u"-999"_s}})
        EXPECT_EQ(first.queryValue(key).value_or(u"?"_s), value) << key.toStdString();
    // Page 1 again puts every coupon back to 1.
    req->set(u"couponType"_s, 2);
    // The load that set() starts is not awaited, so both conditions are needed: the request count
    // alone can be reached while the answer is still under way and the old rows are showing.
    ASSERT_TRUE(waitFor([&] { return lists().size() == 3 && !list->loading(); }));
    EXPECT_EQ(list->totalOf(3), 1);
}

TEST_F(SendCouponStateTest, a_failed_or_malformed_page_stops_paging_until_the_next_search) {
    // Each case serves a good page 1 and a bad page 2. The 20 rows expected afterwards are those
    // of page 1: a bad later page adds nothing and removes nothing.
    const struct {
        const char* what;
        Json secondPage;
        int rowsAfter;
    } cases[] = {
        {"refused", Json::object({{"code", 500}, {"msg", "busy"}}), 20},
        {"a row with a text id", [] {
             Json page = couponPage(21, 5, 25);
             // Index 2 is coupon 23. One unreadable row discards the whole page, so the list stays
             // at 20 rows and does not grow to 24 with the four good ones.
             page.find(u"data")->find(u"list")->toArray()[2].set(u"id"_s, Json(u"x"));
             return page;
         }(), 20},
        {"no data", Json::object({{"code", 0}, {"msg", "ok"}}), 20},
    };
    for (const auto& c : cases) {
        const Json second = c.secondPage;
        answer([second](const fixture::RecordedRequest& r) {
            return r.queryValue(u"page").value_or(u"1"_s) == u"1" ? couponPage(1, 20, 25) : second;
        });
        // Brings every round back to a loaded page 1 with more to come, so the fetch below asks
        // for the bad page 2.
        req->reset();
        ASSERT_TRUE(waitFor([&] { return !list->loading() && list->state().size() == 20; })) << c.what;
        (void)await(list->fetch());
        EXPECT_EQ(list->state().size(), c.rowsAfter) << c.what;
        EXPECT_FALSE(list->hasMore()) << c.what;
        EXPECT_EQ(list->count(), 0) << c.what;
        // The result false could also come from a request that failed, so the number of requests
        // is compared to show that none was sent.
        const qsizetype sent = lists().size();
        EXPECT_FALSE(await(list->fetch())) << c.what;
        EXPECT_EQ(lists().size(), sent) << c.what << ": no load until the next search";
        // Search starts again from page 1.
        EXPECT_TRUE(await(list->reFetch())) << c.what;
        EXPECT_EQ(lists().last().queryValue(u"page"), u"1"_s) << c.what;
        EXPECT_TRUE(list->hasMore()) << c.what;
    }
    // A failed first page empties the list.
    answer([](const fixture::RecordedRequest&) { return Json::object({{"code", 500}, {"msg", "busy"}}); });
    // Unlike the failed second page above, which left 20 rows, a failed page 1 still replaces the
    // list, here with nothing.
    EXPECT_FALSE(await(list->reFetch()));
    EXPECT_TRUE(list->state().isEmpty());
    EXPECT_FALSE(list->hasMore());
}

TEST_F(SendCouponStateTest, a_typed_name_loads_nothing_enter_and_search_load_page_one_with_it) {
    answerTwentyFive();
    EXPECT_TRUE(await(list->fetch()));
    EXPECT_TRUE(await(list->fetch()));  // page 2: the request now asks page 2 no more
    const qsizetype loads = lists().size();
    int announced = 0;
    QObject::connect(req, &Notifier::changed, &receiver, [&] { ++announced; });
    // The third argument stores the name without submitting it: neither a signal nor a load
    // follows, yet the search below sends it.
    req->set(u"name"_s, u"满减"_s, true);
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(lists().size(), loads);
    EXPECT_EQ(announced, 0);
    // Search takes the name as typed.
    EXPECT_TRUE(await(list->reFetch()));
    // Two pages were loaded before, so page 1 in this request shows that reFetch() set the page
    // back itself.
    ASSERT_EQ(lists().size(), loads + 1);
    EXPECT_EQ(lists().last().queryValue(u"name"), u"满减"_s);
    EXPECT_EQ(lists().last().queryValue(u"page"), u"1"_s);
    // Enter: the name submitted, announced and loaded.
    req->set(u"name"_s, u"折扣"_s);
    ASSERT_TRUE(waitFor([&] { return lists().size() == loads + 2 && !list->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"name"), u"折扣"_s);
    // One signal in all: neither the typed name nor the search announced a change, only the
    // submitted name did.
    EXPECT_EQ(announced, 1);
    // Each select key goes out as an integer, page 1.
    for (const auto& [key, value] : QList<std::pair<QString, int>>{{u"couponType"_s, 3}, {u"effective"_s, 2}, {u"storeId"_s, 107}}) {
        // Counted anew in each round, so every key has to cause exactly one request of its own.
        const qsizetype before = lists().size();
        req->set(key, value);
        ASSERT_TRUE(waitFor([&] { return lists().size() == before + 1 && !list->loading(); }));
        EXPECT_EQ(lists().last().queryValue(key), QString::number(value));
        EXPECT_EQ(lists().last().queryValue(u"page"), u"1"_s);
    }
}

TEST_F(SendCouponStateTest, reset_restores_every_key_loads_page_one_and_counts) {
    answerTwentyFive();
    EXPECT_TRUE(await(list->fetch()));
    req->set(u"name"_s, u"满减"_s, true);
    // The second request of this test: the name typed just before loaded nothing, so the reset
    // below is the third.
    req->set(u"couponType"_s, 5);
    ASSERT_TRUE(waitFor([&] { return lists().size() == 2 && !list->loading(); }));
    req->reset();
    ASSERT_TRUE(waitFor([&] { return lists().size() == 3 && !list->loading(); }));
    EXPECT_EQ(req->resetCount(), 1);
    const CouponListReq initial = CouponListReq::forCouponSending();
    EXPECT_EQ(req->state().name, initial.name);
    EXPECT_EQ(req->state().couponType, 0);
    EXPECT_EQ(req->state().storeId, -999);
    EXPECT_EQ(lists().last().queryValue(u"name").value_or(u"?"_s), QString());
    EXPECT_EQ(lists().last().queryValue(u"couponType"), u"0"_s);
    EXPECT_EQ(list->state().size(), 20);
}

TEST_F(SendCouponStateTest, a_filter_change_during_a_load_loads_its_page_one_after_it) {
    // The delay keeps the first load open long enough for the filter to change during it.
    answerTwentyFive(std::chrono::milliseconds(300));
    (void)list->fetch();
    // Without a load still running here, the rest would only test a plain filter change.
    ASSERT_TRUE(list->loading());
    req->set(u"couponType"_s, 4);
    // Two requests in all: the running load is left to end, then the new filter is loaded once.
    ASSERT_TRUE(waitFor([&] { return lists().size() == 2 && !list->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"couponType"), u"4"_s);
    EXPECT_EQ(lists().last().queryValue(u"page"), u"1"_s);
    // Both answers held 20 rows; the second replaced the first, otherwise there would be 40.
    EXPECT_EQ(list->state().size(), 20);
}

TEST(SendCouponMarks, the_count_is_what_the_body_sends) {
    QList<AssistantCouponListItem> loaded;
    for (qint64 id : {11, 12, 13}) loaded << sendCoupon(id);
    // Only coupon 12 gets a quantity other than 1, so the 3 in the body below must have been read
    // from its own row.
    loaded[1].total = 3;
    SendCouponMarks marks;
    EXPECT_FALSE(marks.allMarked(loaded));
    marks.toggle(12);
    marks.toggle(99);  // marked earlier, filtered out since
    // Two ids are marked but 99 is not among the loaded coupons, so it is neither counted here nor
    // sent below.
    EXPECT_EQ(marks.count(loaded), 1);
    Json body(marks.body(1001, loaded));
    EXPECT_EQ(body[u"memberId"].toInt(), 1001);
    ASSERT_EQ(body[u"coupons"].size(), 1);
    EXPECT_EQ(body[u"coupons"].at(0)[u"couponId"].toInt(), 12);
    EXPECT_EQ(body[u"coupons"].at(0)[u"total"].toInt(), 3);
    // Select all: every loaded coupon, in list order; again: none of them.
    marks.toggleAll(loaded);
    // Coupon 12 was marked already. A partial selection is completed and not flipped: 11 and 13
    // join it, giving 3 marks among the loaded coupons and not 2.
    EXPECT_TRUE(marks.allMarked(loaded));
    EXPECT_EQ(marks.count(loaded), 3);
    body = Json(marks.body(1001, loaded));
    ASSERT_EQ(body[u"coupons"].size(), 3);
    // The ids live in a QSet, which has no order, so the body has to follow the loaded list.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(body[u"coupons"].at(i)[u"couponId"].toInt(), loaded[i].id);
    EXPECT_EQ(marks.count(loaded), int(body[u"coupons"].size()));
    marks.toggleAll(loaded);
    EXPECT_EQ(marks.count(loaded), 0);
    EXPECT_TRUE(marks.isMarked(99));  // the filtered-out mark stays for when it shows again
    // A page loaded after select-all: the header box is no longer all.
    marks.toggleAll(loaded);
    // Marks go by id, so a coupon that arrives later is unmarked: 3 of 4 are marked now, and
    // another toggleAll would add 14 before it could clear the rest.
    loaded << sendCoupon(14);
    EXPECT_FALSE(marks.allMarked(loaded));
    EXPECT_EQ(marks.count(loaded), 3);
}

TEST(SendCouponMarks, an_emptied_quantity_of_a_marked_coupon_is_sent_as_0) {
    QList<AssistantCouponListItem> loaded{sendCoupon(1), sendCoupon(2)};
    // An emptied field is a set value of 0, which value_or(1) leaves alone; the fallback is for a
    // total that was never set.
    loaded[0].total = 0;
    SendCouponMarks marks;
    marks.toggle(1);
    const Json body(marks.body(7, loaded));
    // Coupon 2 is loaded but unmarked, so the entry checked below can only be coupon 1.
    ASSERT_EQ(body[u"coupons"].size(), 1);
    EXPECT_EQ(body[u"coupons"].at(0)[u"total"], Json(0));
}
