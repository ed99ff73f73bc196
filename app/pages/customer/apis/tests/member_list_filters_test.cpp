// The member list filters: the initial values from a fixed clock, the keys
// they write and send, their required keys and the period pair.
#include "model_fixtures.h"
#include "pages/customer/apis/member_list_filters.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kRemove;

namespace {

// The half past nine matters: it shows where the time of day is kept and where it is replaced by
// the bounds of the day.
const QDateTime kNow(QDate(2026, 12, 17), QTime(9, 30));
// Both ends count: 18 to 30 November is 13 days and 1 to 17 December is 17, together 30, so the
// start lies 29 days back. The spacing is part of the expected text.
constexpr const char* kPeriod = R"(["2026-11-18 00:00:00", "2026-12-17 23:59:59"])";

// The period comes in two forms that differ on purpose in this test: time is text widened to whole
// days, from 00:00:00 to 23:59:59, while timeSpan holds two date-times with the clock's own time
// of day.
TEST(MemberListFilters, the_last_30_days_run_from_29_days_back_to_the_end_of_today) {
    const MemberListPeriod period = memberListLast30Days(kNow);
    EXPECT_EQ(period.time.toStdString(), kPeriod);
    // Stops the test before the two index accesses below if the pair is not complete.
    ASSERT_EQ(period.timeSpan.size(), 2);
    // Still 09:30 on the first day, and not midnight as in the text form.
    EXPECT_EQ(period.timeSpan[0], QDateTime(QDate(2026, 11, 18), QTime(9, 30)));
    EXPECT_EQ(period.timeSpan[1], kNow);
    // Across a month and a year boundary, and on the first of a month.
    EXPECT_EQ(memberListLast30Days(QDateTime(QDate(2027, 1, 3), QTime(0, 0, 1))).time.toStdString(),
              R"(["2026-12-05 00:00:00", "2027-01-03 23:59:59"])");
    // With the same date at both ends the period is one full day, not an empty one.
    EXPECT_EQ(memberListPeriodText(QDate(2026, 3, 1), QDate(2026, 3, 1)).toStdString(),
              R"(["2026-03-01 00:00:00", "2026-03-01 23:59:59"])");
}

// Each initial filter, written, is its golden file: the initial values and
// every key in order, the unset ones null.
TEST(MemberListFilters, initial_filters_write_their_initial_values_and_every_key) {
    const QString mobile = QStringLiteral("13800138000");
    // Some filters start from a mobile number and others from a member id, 1001 here; those with a
    // period also take the clock. The tab filters and the coupon list take no clock.
    const struct {
        const char* fixture;
        Json written;
    } cases[] = {
        {"StoredOrderListReq", StoredOrderListReq::initial(kNow, mobile).toJson()},
        {"MemberCardOrderListReq", MemberCardOrderListReq::initial(kNow, mobile).toJson()},
        {"GiftCardOrderListReq", GiftCardOrderListReq::initial(kNow, mobile).toJson()},
        {"CouponLogReq", CouponLogReq::initial(kNow, 1001).toJson()},
        {"BalanceLogReq", BalanceLogReq::initial(kNow, mobile).toJson()},
        {"CreditLogReq", CreditLogReq::initial(kNow, mobile).toJson()},
        {"MemberCouponListReq", MemberCouponListReq::initial(1001).toJson()},
        {"MemberCardManageListReq", MemberCardManageListReq::initial(1001).toJson()},
        {"MemberGiftManageListReq", MemberGiftManageListReq::initial(1001).toJson()},
        {"CouponListReq", CouponListReq::forCouponSending().toJson()},
    };
    // Both sides pass through the same writer, so the layout of the fixture file plays no part,
    // but values and key order do.
    for (const auto& c : cases) EXPECT_EQ(test::written(c.written), test::written(test::loadFixture(c.fixture))) << c.fixture;
    // This second starting form of the coupon list has no fixture in the table, so its text is
    // spelled out here.
    EXPECT_EQ(test::written(CouponListReq::forTopUpRewards().toJson()),
              R"({"couponType":0,"effective":0,"name":"","page":1,"pageSize":500,"sendType":4,"storeId":-999})");
    // Without a member: empty texts and id 0, not nulls.
    EXPECT_EQ(test::written(StoredOrderListReq::initial(kNow).toJson()[u"memberKeyword"]), "\"\"");
    // The id falls back to 0 when no member is given, so the required memberId is still a number.
    EXPECT_EQ(CouponLogReq::initial(kNow).memberId, 0);
}

// The query is the filter's written object without timeSpan: 22 keys become 21, of which 12 are
// null and 9 carry a value. Unset keys are therefore sent as null and not left out.
TEST(MemberListFilters, the_stored_value_query_sends_21_keys_12_of_them_null_and_leaves_the_filter_whole) {
    const StoredOrderListReq filter = StoredOrderListReq::initial(kNow);
    EXPECT_EQ(filter.toJson().size(), 22);
    const Json::Object query = memberListQuery(filter);
    EXPECT_EQ(query.size(), 21u);
    int nulls = 0;
    // One pass checks that timeSpan is gone and counts the nulls; the exact count catches a
    // default that turns into null as well as one that stops being null.
    for (const auto& [key, value] : query) {
        EXPECT_NE(key, QStringLiteral("timeSpan"));
        if (value.isNull()) ++nulls;
    }
    EXPECT_EQ(nulls, 12);
    // Taking timeSpan out of the query must not touch the filter itself, which still holds both
    // ends of its period.
    ASSERT_TRUE(filter.timeSpan);
    EXPECT_EQ(filter.timeSpan->size(), 2);
    // The tab filters have no period: nothing is removed.
    EXPECT_EQ(memberListQuery(MemberCouponListReq::initial(5)).size(), 4u);
}

// The two period keys are treated differently: time is any text and comes back unchanged, while
// each element of timeSpan must be text that parses as a date-time, and its index appears in the
// message. A null timeSpan and a missing one both write null. A page of 2.7 is cut to 2, but the
// text "1" is refused.
TEST(MemberListFilters, required_keys_and_the_period_pair_fail_the_read) {
    test::expectEdgeCases("StoredOrderListReq", &test::readWrite<StoredOrderListReq>,
                          {
                              {"pageSize", kRemove, "StoredOrderListReq.pageSize: missing", nullptr},
                              {"page", "null", "StoredOrderListReq.page: expected int, found null", nullptr},
                              {"page", "\"1\"", "StoredOrderListReq.page: expected int, found String", nullptr},
                              {"page", "2.7", nullptr, "2"},
                              {"timeSpan/0", "\"yesterday\"", "StoredOrderListReq.timeSpan: [0]: expected a date-time, found \"yesterday\"", nullptr},
                              {"timeSpan/1", "20261217", "StoredOrderListReq.timeSpan: [1]: expected date-time text, found int", nullptr},
                              {"timeSpan", "null", nullptr, "null"},
                              {"timeSpan", kRemove, nullptr, "null"},
                              {"time", "\"any text, not parsed\"", nullptr, "\"any text, not parsed\""},
                              {"notCheckStoreId", "1", "StoredOrderListReq.notCheckStoreId: expected bool, found int", nullptr},
                              {"storeId", "\"3\"", "StoredOrderListReq.storeId: expected int, found String", nullptr},
                          });
    test::expectEdgeCases("CouponLogReq", &test::readWrite<CouponLogReq>, {{"memberId", kRemove, "CouponLogReq.memberId: missing", nullptr}});
    // The same key follows different rules in two similar filters: onlinePay is required for
    // member card orders, while gift card orders read without it and write null.
    test::expectEdgeCases("MemberCardOrderListReq", &test::readWrite<MemberCardOrderListReq>,
                          {{"onlinePay", kRemove, "MemberCardOrderListReq.onlinePay: missing", nullptr}});
    test::expectEdgeCases("GiftCardOrderListReq", &test::readWrite<GiftCardOrderListReq>,
                          {{"onlinePay", kRemove, nullptr, "null"}});
    // A key can fail by being missing or by being null, and the messages differ: "missing" for the
    // first, "expected int, found null" for the second.
    test::expectEdgeCases("MemberGiftManageListReq", &test::readWrite<MemberGiftManageListReq>,
                          {{"exchangeState", kRemove, "MemberGiftManageListReq.exchangeState: missing", nullptr}, {"memberId", "null", "MemberGiftManageListReq.memberId: expected int, found null", nullptr}});
    // Of these two keys only pageSize is required; a missing storeId is written as null.
    test::expectEdgeCases("CouponListReq", &test::readWrite<CouponListReq>,
                          {{"pageSize", kRemove, "CouponListReq.pageSize: missing", nullptr}, {"storeId", kRemove, nullptr, "null"}});
}

// The 250 milliseconds would be lost if the pair were copied through a format that stops at
// seconds, as the time text does.
TEST(MemberListFilters, a_copy_keeps_the_period_pair_to_the_millisecond) {
    StoredOrderListReq filter = StoredOrderListReq::initial(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 15, 250)));
    auto copy = json::copy(filter);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    ASSERT_TRUE(copy->timeSpan);
    // Compares the date-times themselves; the line below fixes their written form, with a T
    // between date and time and three digits of milliseconds. The start, 29 days back, keeps the
    // same 09:30:15.250.
    EXPECT_EQ(*copy->timeSpan, *filter.timeSpan);
    EXPECT_EQ(test::written(copy->toJson()[u"timeSpan"]), R"(["2026-11-18T09:30:15.250","2026-12-17T09:30:15.250"])");
}

}  // namespace
