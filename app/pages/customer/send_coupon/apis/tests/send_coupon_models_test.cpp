// The brand-coupon records against their golden answers: exact round trips,
// every wrong kind refused, the optional count to send and store list.
#include "model_fixtures.h"
#include "pages/customer/send_coupon/apis/send_coupon_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kRemove;
using test::readWrite;

// Besides the round trips, a typed copy is compared with its source as text. That also holds the
// two ways of writing, json::toText and toJson with Json::write, to the same result.
TEST(SendCouponModels, golden_answers_round_trip_and_copy_exactly) {
    test::expectRoundTrip("CouponInfoResp", readWrite<CouponInfoResp>);
    test::expectRoundTrip("BrandCouponListByIdsResp", readWrite<BrandCouponListByIdsResp>);
    auto page = CouponInfoResp::fromJson(test::loadFixture("CouponInfoResp"));
    ASSERT_TRUE(page) << page.error().message.toStdString();
    auto copy = json::copy(*page);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), Json::write(page->toJson()));
}

TEST(SendCouponModels, every_key_refuses_a_value_of_the_wrong_kind) {
    test::expectWrongKindsRefusedEverywhere("CouponInfoResp", &test::readError<CouponInfoResp>);
    test::expectWrongKindsRefusedEverywhere("BrandCouponListByIdsResp", &test::readError<BrandCouponListByIdsResp>);
}

// Each row edits one place in the fixture and then names either the error expected or the text the
// value is written back as; the other stays nullptr.
TEST(SendCouponModels, a_listed_coupon_reads_as_its_table_says) {
    // An integer field cuts a fraction and does not round it: 3.9 is written back as 3 and 5.5 as
    // 5. A double given 5 is written as 5.0.
    test::expectEdgeCases("CouponInfoResp", readWrite<CouponInfoResp>, {
        {"list/0/total", kRemove, nullptr, "null"},
        {"list/0/total", "3.9", nullptr, "3"},
        {"list/0/couponPrice", "5.5", nullptr, "5"},
        {"list/0/unitPrice", "5", nullptr, "5.0"},
        {"list/0/storeList", "[1.0, 2]", nullptr, "[1,2]"},
        {"list/0/storeList", "null", "CouponInfoResp.list: [0]: AssistantCouponListItem.storeList: expected List, found null", nullptr},
        {"list/0/storeList", R"([1,"2"])", "CouponInfoResp.list: [0]: AssistantCouponListItem.storeList: [1]: expected int, found String", nullptr},
        {"list/1/writeoffRate", kRemove, "CouponInfoResp.list: [1]: AssistantCouponListItem.writeoffRate: missing", nullptr},
        {"list/1", R"("coupon")", "CouponInfoResp.list: [1]: AssistantCouponListItem: expected Map, found String", nullptr},
        {"count", kRemove, "CouponInfoResp.count: missing", nullptr},
        {"count", "1e30", "CouponInfoResp.count: integer out of range: 1e+30", nullptr},
    });
    // A null store list and a missing one read alike, and both are written as null. total is no
    // key of the lookup, so a 2 sent there is dropped on writing.
    test::expectEdgeCases("BrandCouponListByIdsResp", readWrite<BrandCouponListByIdsResp>, {
        {"list/0/storeList", "null", nullptr, "null"},
        {"list/0/storeList", kRemove, nullptr, "null"},
        {"list/0/total", "2", nullptr, test::kAbsent},
        {"list/0/name", kRemove, "BrandCouponListByIdsResp.list: [0]: CouponListItem.name: missing", nullptr},
    });
}

// The sending page asks for the next page while page × pageSize < count.
TEST(SendCouponModels, a_page_counts_over_all_pages) {
    auto page = CouponInfoResp::fromJson(test::loadFixture("CouponInfoResp"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->count, 45);
    // At 20 a page, 45 coupons take three pages: after the second, 40 < 45 asks for more; after
    // the third, 60 < 45 does not hold.
    EXPECT_TRUE(2 * 20 < page->count);
    EXPECT_FALSE(3 * 20 < page->count);
}
