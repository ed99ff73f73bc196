// The order list records: golden round trips, key order and count, the
// documented defaults and nulls, and the keys whose absence fails the page.
#include "model_fixtures.h"
#include "pages/order/models/order_list_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

namespace order_list_models_test {

// Gives the keys in the order the object yields them. The comparisons below therefore check order
// as well as presence, which works only while Json objects are not re-sorted.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (const auto& [key, value] : object.toObject()) keys << key;
    return keys;
}

TEST(OrderListModels, golden_records_round_trip) {
    test::expectRoundTrip("OrderListReq", readWrite<OrderListReq>);
    test::expectRoundTrip("OrderListInterface", readWrite<OrderListInterface>);
}

// Records built by default are written here, so their optional values are unset and their lists
// empty. A writer that skipped such keys would come out shorter than the fixture.
TEST(OrderListModels, writers_emit_every_key_in_order) {
    const Json req = test::loadFixture("OrderListReq");
    // List equality needs the same length and the same order, so this fails for a missing, an
    // extra or a moved key.
    EXPECT_EQ(keysOf(OrderListReq().toJson()), keysOf(req));
    // The fixed count guards the fixture itself: a key removed from both the fixture and the
    // writer would still pass the comparison above. Adding a field means changing the record, the
    // fixture and this number together.
    EXPECT_EQ(keysOf(req).size(), 45);
    // The path must exist in the fixture, as the result is dereferenced at once.
    const Json row = *test::at(test::loadFixture("OrderListInterface"), QStringLiteral("data/list/0"));
    EXPECT_EQ(keysOf(OrderListItem().toJson()), keysOf(row));
    EXPECT_EQ(keysOf(row).size(), 84);
    // The goods line is checked against a literal list, joined into one text so that a failure
    // shows both orders side by side. The optional thirdCouponTitle is in it although it is unset.
    EXPECT_EQ(keysOf(OrderListGoodsItem().toJson()).join(u','),
              u"goodsImage,goodsName,goodsType,subtotal,total,unitPrice,md5,packPrice,thirdCouponTitle");
}

// A missing areaCodeId becomes [], but a missing timeSpan stays null, so the two kinds of "no
// filter" must be tested differently.
TEST(OrderListReq, edge_cases) {
    // Types are not converted: the text "1" is no int for isShop, and the int 1 is no bool for
    // notCheckStoreId. A number with a fraction is accepted for an int and cut, so page 2.9
    // becomes 2. The timeSpan/0 row names neither an error nor a text, so a date with a +08:00
    // offset only has to be accepted.
    test::expectEdgeCases("OrderListReq", readWrite<OrderListReq>, {
        {"areaCodeId", kRemove, nullptr, "[]"},
        {"areaCodeId", "null", nullptr, "[]"},
        {"timeSpan", "null", nullptr, "null"},
        {"timeSpan", kRemove, nullptr, "null"},
        {"timeSpan/0", "\"2026-12-01T00:00:00+08:00\"", nullptr, nullptr},
        {"orderKeyword", kRemove, nullptr, "null"},
        {"page", "2.9", nullptr, "2"},
        {"isShop", "\"1\"", "OrderListReq.isShop: expected int, found String", nullptr},
        {"timeSpan/1", "\"yesterday\"", "OrderListReq.timeSpan: [1]: expected a date-time, found \"yesterday\"", nullptr},
        {"state", kRemove, "OrderListReq.state: missing", nullptr},
        {"pageSize", "null", "OrderListReq.pageSize: expected int, found null", nullptr},
        {"notCheckStoreId", "1", "OrderListReq.notCheckStoreId: expected bool, found int", nullptr},
    });
}

// Named fields are checked first, so that a failure points at the field. The text comparison at
// the end covers the remaining keys.
TEST(OrderListReq, a_copy_keeps_all_values_nulls_and_both_days) {
    auto q = OrderListReq::fromJson(test::loadFixture("OrderListReq"));
    ASSERT_TRUE(q);
    auto copy = json::copy(*q);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->activityType, -999);
    // A null keyword must stay null in the copy and not turn into an empty text, since the two are
    // written differently.
    EXPECT_FALSE(copy->orderKeyword.has_value());
    EXPECT_EQ(copy->time, q->time);
    // Presence and length are checked in one step, because the at() calls below need both days.
    ASSERT_TRUE(copy->timeSpan && copy->timeSpan->size() == 2);
    // A QDateTime built from a date and a time alone is in local time, so the expected days follow
    // the time zone of the machine that runs the test.
    EXPECT_EQ(copy->timeSpan->at(0), QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    // The span ends on the last full second of the same day, not at midnight of the next.
    EXPECT_EQ(copy->timeSpan->at(1), QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59)));
    EXPECT_EQ(copy->areaCodeId, (QList<qint64>{3, 7}));
    EXPECT_EQ(json::toText(*copy), json::toText(*q));
}

// There is no skipping of bad rows: a single row with a missing addressName fails the read of the
// whole page. Only data itself may be null or missing, while code must be there.
TEST(OrderListInterface, edge_cases) {
    // The two coupon records look alike but differ. Without its coupon list the Douyin record
    // gives null and the Meituan record []; a coupon's payAmount may be missing in the first but
    // not in the second. An empty customPayData stays [] and is not merged with null. Whole
    // numbers are accepted for prices and written as doubles, 18 as 18.0, but the text "18.00" is
    // refused.
    test::expectEdgeCases("OrderListInterface", readWrite<OrderListInterface>, {
        // Documented defaults and nulls of a row.
        {"data/list/0/goodsCount", kRemove, nullptr, "null"},
        {"data/list/0/isGoodsBooking", kRemove, nullptr, "0"},
        {"data/list/0/goodsBookingDate", kRemove, nullptr, "\"\""},
        {"data/list/0/goodsBookingTimeInterval", "null", nullptr, "\"\""},
        {"data/list/0/areaCodeTitle", kRemove, nullptr, "\"\""},
        {"data/list/0/customPayData", kRemove, nullptr, "null"},
        {"data/list/0/customPayData", "[]", nullptr, "[]"},
        {"data/list/0/douyinPrice", kRemove, nullptr, "0.0"},
        {"data/list/0/unionPrice", "null", nullptr, "0.0"},
        {"data/list/0/douyinRefundPrice", kRemove, nullptr, "0.0"},
        {"data/list/0/orderIncome", kRemove, nullptr, "0.0"},
        {"data/list/0/servicePrice", kRemove, nullptr, "0.0"},
        {"data/list/0/id", "70002.0", nullptr, "70002"},
        {"data/list/0/storeFloorName", "2.9", nullptr, "2"},
        {"data/list/0/cashPrice", "18", nullptr, "18.0"},
        {"data/list/0/saleDouyinVerifyInfo/douyinVerifyCouponInfo", kRemove, nullptr, "null"},
        {"data/list/0/saleDouyinVerifyInfo/douyinVerifyCouponInfo/0/payAmount", kRemove, nullptr, "null"},
        {"data/list/1/saleMeituanVerifyInfo/meituanVerifyCouponInfo", kRemove, nullptr, "[]"},
        {"data/list/0/goodsList/0/thirdCouponTitle", kRemove, nullptr, "null"},
        {"data", "null", nullptr, "null"},
        {"data", kRemove, nullptr, "null"},
        // Anything else missing, null or mistyped fails the whole page.
        {"data/list/1/buyInfo/addressName", kRemove,
         "OrderListInterface.data: OrderListModel.list: [1]: OrderListItem.buyInfo: OrderListBuyInfo.addressName: missing", nullptr},
        {"data/list/0/goodsList/1/md5", "null",
         "OrderListInterface.data: OrderListModel.list: [0]: OrderListItem.goodsList: [1]: OrderListGoodsItem.md5: expected String, found null", nullptr},
        {"data/list/0/bookTime", kRemove, "OrderListInterface.data: OrderListModel.list: [0]: OrderListItem.bookTime: missing", nullptr},
        {"data/list/0/canRefund", "1", "OrderListInterface.data: OrderListModel.list: [0]: OrderListItem.canRefund: expected bool, found int", nullptr},
        {"data/list/0/payPrice", "\"18.00\"", "OrderListInterface.data: OrderListModel.list: [0]: OrderListItem.payPrice: expected double, found String", nullptr},
        {"data/list/0/afterPayInfo/floorName", kRemove,
         "OrderListInterface.data: OrderListModel.list: [0]: OrderListItem.afterPayInfo: OrderAfterPayInfo.floorName: missing", nullptr},
        {"data/list/1/saleMeituanVerifyInfo/meituanVerifyCouponInfo/0/payAmount", kRemove,
         "OrderListInterface.data: OrderListModel.list: [1]: OrderListItem.saleMeituanVerifyInfo: OrderDetailSaleMeituanVerifyInfo.meituanVerifyCouponInfo: [0]: OrderDetailSaleMeituanVerifyInfoCouponInfo.payAmount: missing", nullptr},
        {"data/list/0/storeInfo", "null", "OrderListInterface.data: OrderListModel.list: [0]: OrderListItem.storeInfo: OrderListStoreInfo: expected Map, found null", nullptr},
        {"data/payList", kRemove, "OrderListInterface.data: OrderListModel.payList: missing", nullptr},
        {"data/deliverList/0/key", "\"-999\"", "OrderListInterface.data: OrderListModel.deliverList: [0]: DeliveryItem.key: expected int, found String", nullptr},
        {"code", kRemove, "OrderListInterface.code: missing", nullptr},
    });
}

}  // namespace order_list_models_test
