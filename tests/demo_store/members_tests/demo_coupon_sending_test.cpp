// The demo store's coupon sending through the app's own calls: the brand's
// coupons of every kind in pages of 20 under each filter key, the top-up's
// reward list left to the seed, and a send recorded, given to the member
// and counted off the stock, with the refusals of a bad send.
#include "demo_area_test_support.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Lists and sends coupons through SendCouponApi, then checks the result from three sides: the
// coupon list for the stock, the member search for couponNum, and the store's couponSending area
// for the record. The fixture builds a new store for each test, so the seed's stock is whole at
// the start. In the sending test the order matters: stock and couponNum are read before the good
// send, and the bad sends come after it, so that one send must stay the sole record.
class DemoCouponSendingTest : public test::DemoAreaTest {
protected:
    // gtest's ASSERT macros return without a value, so a helper with a result uses EXPECT: a
    // failed call is reported and gives an empty list, with count left as the caller set it. count
    // is the total over the pages, not this page's size.
    QList<AssistantCouponListItem> listOf(const CouponListReq& req, qint64* count = nullptr) {
        auto r = await(SendCouponApi().couponListGet(req));
        EXPECT_TRUE(r && r->data) << (r ? "" : r.error().message.toStdString());
        if (!r || !r->data) return {};
        if (count) *count = r->data->count;
        return r->data->list;
    }
    // Asks the store again on each call, so a call after a send sees the new stock. The page is
    // widened to 100 because the id may lie past the first 20; an id not found gives a default
    // item.
    AssistantCouponListItem couponById(qint64 id) {
        CouponListReq all = CouponListReq::forCouponSending();
        all.pageSize = 100;
        for (const AssistantCouponListItem& c : listOf(all))
            if (c.id == id) return c;
        return {};
    }
    static Json sendBody(qint64 memberId, QList<std::pair<qint64, qint64>> coupons) {
        Json::Array list;
        for (auto [id, total] : coupons) list.push_back(Json::object({{u"couponId"_s, id}, {u"total"_s, total}}));
        return Json::object({{u"memberId"_s, memberId}, {u"coupons"_s, Json(std::move(list))}});
    }
};

}  // namespace

TEST_F(DemoCouponSendingTest, the_brand_coupons_of_every_kind_page_by_page_under_each_filter) {
    CouponListReq req = CouponListReq::forCouponSending();
    qint64 count = 0;
    const auto first = listOf(req, &count);
    EXPECT_EQ(first.size(), 20);
    EXPECT_GT(count, 20);
    req.page = 2;
    const auto second = listOf(req);
    // Two pages must use the list up, so this holds for 21 to 40 coupons in the seed; a 41st would
    // need a third page here.
    EXPECT_EQ(first.size() + second.size(), count);
    QSet<qint64> kinds, validity, scopes;
    bool discount = false, unlimited = false;
    for (const auto& c : first + second) {
        kinds << c.couponType;
        validity << c.effectiveTimeType;
        scopes << c.storeType;
        // This discount coupon keeps its rate in couponPrice as the 折 figure times 100: 8.5 is
        // 850.
        discount = discount || (c.couponType == 2 && c.couponPrice == 850 && c.content.contains(u"8.5折"));
        unlimited = unlimited || c.stockUnlimited == 1;
    }
    EXPECT_EQ(kinds, (QSet<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(validity, (QSet<qint64>{1, 2}));
    EXPECT_EQ(scopes, (QSet<qint64>{1, 2, 3}));
    EXPECT_TRUE(discount);
    EXPECT_TRUE(unlimited);
    // Each filter key narrows the list.
    const struct {
        const char* what;
        std::function<void(CouponListReq&)> set;
        std::function<bool(const AssistantCouponListItem&)> holds;
    } cases[] = {
        {"kind", [](CouponListReq& q) { q.couponType = 2; }, [](const auto& c) { return c.couponType == 2; }},
        {"validity", [](CouponListReq& q) { q.effective = 2; }, [](const auto& c) { return c.effectiveTimeType == 2; }},
        {"name", [](CouponListReq& q) { q.name = u"免运费"_s; }, [](const auto& c) { return c.name.contains(u"免运费"); }},
        {"a store the excluding coupons leave out",
         [](CouponListReq& q) { q.storeId = 2002; },
         [](const auto& c) { return c.storeType == 1; }},
    };
    // Each case starts from a new request, so the filter keys do not add up. An empty answer would
    // pass the inner loop unseen, hence the check before it.
    for (const auto& c : cases) {
        CouponListReq q = CouponListReq::forCouponSending();
        q.pageSize = 100;
        c.set(q);
        const auto found = listOf(q);
        EXPECT_FALSE(found.isEmpty()) << c.what;
        for (const auto& coupon : found) EXPECT_TRUE(c.holds(coupon)) << c.what << " " << coupon.id;
    }
    // The top-up's reward coupons are the seed's own.
    const auto rewards = listOf(CouponListReq::forTopUpRewards());
    ASSERT_FALSE(rewards.isEmpty());
    EXPECT_EQ(rewards.first().id, 601);
}

TEST_F(DemoCouponSendingTest, a_send_is_kept_given_to_the_member_and_counted_off_the_stock) {
    const AssistantCouponListItem limited = couponById(801);
    // The stock checks below need a coupon whose stock is counted.
    ASSERT_EQ(limited.stockUnlimited, 0);
    auto before = await(CustomerApi().memberSearch({.memberId = 1001}, false));
    ASSERT_TRUE(before && before->data);
    auto sent = await(SendCouponApi().couponSend(sendBody(1001, {{801, 2}, {803, 1}}).toObject()));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code, 0) << sent->msg.toStdString();
    const Json& area = store->area(u"couponSending");
    ASSERT_EQ(area[u"sends"].size(), 1);
    EXPECT_EQ(area[u"sends"].at(0)[u"memberId"].toInt(), 1001);
    EXPECT_EQ(area[u"sends"].at(0)[u"coupons"].at(0)[u"total"].toInt(), 2);
    EXPECT_EQ(couponById(801).stock, limited.stock - 2);
    auto after = await(CustomerApi().memberSearch({.memberId = 1001}, false));
    ASSERT_TRUE(after && after->data);
    // Two of 801 and one of 803 make three, while the stock of 801 alone falls by two.
    EXPECT_EQ(after->data->couponNum, before->data->couponNum + 3);
    // Refusals change nothing.
    const struct {
        const char* what;
        Json body;
    } refused[] = {
        {"unknown member", sendBody(999, {{801, 1}})},
        {"no coupon", sendBody(1001, {})},
        {"unknown coupon", sendBody(1001, {{1, 1}})},
        {"quantity 0", sendBody(1001, {{801, 0}})},
        {"over the stock", sendBody(1001, {{801, limited.stock}})},
    };
    // limited.stock was read before the good send, so the last case asks for two more than are
    // left now.
    for (const auto& r : refused) {
        auto answer = await(SendCouponApi().couponSend(r.body.toObject()));
        ASSERT_TRUE(answer) << r.what;
        EXPECT_NE(answer->code, 0) << r.what;
        EXPECT_FALSE(answer->msg.isEmpty()) << r.what;
    }
    EXPECT_EQ(store->area(u"couponSending")[u"sends"].size(), 1);
}
