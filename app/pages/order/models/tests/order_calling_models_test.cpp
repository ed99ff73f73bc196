// The order-calling records: golden round trips, the lists that default to
// empty and the keys that fail a reply.
#include "model_fixtures.h"
#include "pages/order/models/order_calling_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// A round trip reads the stored fixture of that name into the record and writes it back, so a key
// that the reader or the writer drops shows up as a difference.
TEST(OrderCallingModels, golden_records_round_trip) {
    test::expectRoundTrip("OrderCallingLsReq", readWrite<OrderCallingLsReq>);
    test::expectRoundTrip("OrderCallingLsResp", readWrite<OrderCallingLsResp>);
}

// The optional keys pageSize, keywords and orderType read as null when absent or null, yet
// keywords still refuses a number. The status key has no such fallback, so a request without it is
// rejected.
TEST(OrderCallingLsReq, edge_cases) {
    // A row holds the key path, the JSON text put there (kRemove drops the key), the expected
    // error or nullptr, and the text that key has once written back. Fractions are cut, not
    // rounded: page 1.9 comes back as 1.
    test::expectEdgeCases("OrderCallingLsReq", readWrite<OrderCallingLsReq>, {
        {"pageSize", "null", nullptr, "null"},
        {"pageSize", kRemove, nullptr, "null"},
        {"page", "1.9", nullptr, "1"},
        {"keywords", kRemove, nullptr, "null"},
        {"orderType", "null", nullptr, "null"},
        {"status", "30.0", nullptr, "30"},
        {"startTime", "\"\"", nullptr, "\"\""},
        {"status", kRemove, "OrderCallingLsReq.status: missing", nullptr},
        {"endTime", "null", "OrderCallingLsReq.endTime: expected String, found null", nullptr},
        {"keywords", "12", "OrderCallingLsReq.keywords: expected String, found int", nullptr},
    });
}

// A null or missing list becomes [], but a missing or null counter fails the reply. One bad
// element is enough to fail it too, and the error names the index, as in "[1]: expected int, found
// String".
TEST(OrderCallingLsResp, edge_cases) {
    test::expectEdgeCases("OrderCallingLsResp", readWrite<OrderCallingLsResp>, {
        {"list", kRemove, nullptr, "[]"},
        {"list", "null", nullptr, "[]"},
        {"makingOrderId", kRemove, nullptr, "[]"},
        {"makingOrderId", "null", nullptr, "[]"},
        {"waitSendCount", "2.7", nullptr, "2"},
        {"count", kRemove, "OrderCallingLsResp.count: missing", nullptr},
        {"finishCount", "null", "OrderCallingLsResp.finishCount: expected int, found null", nullptr},
        {"list/0/payTimestamp", "1797476533", "OrderCallingLsResp.list: [0]: MealScreenOrderListItem.payTimestamp: expected String, found int", nullptr},
        {"list/1/vazovevSource", kRemove, "OrderCallingLsResp.list: [1]: MealScreenOrderListItem.vazovevSource: missing", nullptr},
        {"list/1/bookTime", "null", "OrderCallingLsResp.list: [1]: MealScreenOrderListItem.bookTime: expected String, found null", nullptr},
        {"makingOrderId/1", "\"88004\"", "OrderCallingLsResp.makingOrderId: [1]: expected int, found String", nullptr},
    });
}

TEST(OrderCallingLsResp, the_default_reply_is_the_empty_board) {
    const OrderCallingLsResp empty;
    // The whole text is compared, so this pins the key order as well as the zeros: list sits
    // between finishCount and makingCount, and both lists are written as [] rather than null.
    EXPECT_EQ(json::toText(empty).toStdString(),
              R"({"count":0,"eatinCount":0,"thirdTakeoutCount":0,"finishCount":0,"list":[],"makingCount":0,)"
              R"("makingOrderGoodsNum":0,"makingOrderId":[],"makingOrderNum":0,"selffetchCount":0,"sendingCount":0,)"
              R"("takeoutCount":0,"waitOrderCount":0,"waitSendCount":0})");
}

TEST(OrderCallingLsReq, the_writer_keeps_nulls_in_table_order) {
    // The fields left alone here matter too: status is written as its default -1, and the unset
    // optional fields as null instead of being left out.
    OrderCallingLsReq q;
    q.endTime = QStringLiteral("2026-12-17 23:59:59");
    q.startTime = QStringLiteral("2026-12-17 00:00:00");
    q.page = 0;
    EXPECT_EQ(json::toText(q).toStdString(),
              R"({"endTime":"2026-12-17 23:59:59","page":0,"pageSize":null,"startTime":"2026-12-17 00:00:00",)"
              R"("status":-1,"orderType":null,"orderChannel":null,"keywords":null})");
    auto copy = json::copy(q);
    // The copy can fail, so it is asserted before the next line dereferences it.
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), json::toText(q));
}
