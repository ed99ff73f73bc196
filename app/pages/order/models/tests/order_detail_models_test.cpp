// The order detail record: golden round trip, documented defaults and nulls,
// and the keys (kept or only checked) whose absence fails the whole detail.
#include "model_fixtures.h"
#include "pages/order/models/order_detail_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

namespace order_detail_models_test {

// After the round trip, a few values are checked in the typed record, because a text comparison
// alone would not show which field a value landed in.
TEST(OrderDetailInterface, golden_detail_round_trips) {
    test::expectRoundTrip("OrderDetailInterface", readWrite<OrderDetailInterface>);
    auto detail = OrderDetailInterface::fromJson(test::loadFixture("OrderDetailInterface"));
    // Both the read and its data can be empty, since a reply with null data is still valid. The
    // assertion stops the test before the reference below is bound to nothing.
    ASSERT_TRUE(detail && detail->data);
    // The reference points into detail, which must stay alive and unchanged while d is used.
    const OrderDetailModel& d = *detail->data;
    // The coupon type is held as an enum, not as text, so an unknown name has to be refused while
    // reading.
    EXPECT_EQ(d.goods.at(0).thirdCouponList.at(0).type, ThirdCouponType::tiktok);
    // A missing subGoods stays null instead of becoming an empty list, so it has to be checked
    // before it is dereferenced. Its entries are of the same record type as the goods line that
    // holds them.
    ASSERT_TRUE(d.goods.at(0).subGoods);
    EXPECT_EQ(d.goods.at(0).subGoods->at(0).goodsName, u"贝果");
    // The trailing underscore is needed because operator is a reserved word in C++.
    EXPECT_EQ(d.orderLog.at(0).operator_, u"收银员小王");
    // A missing effectiveOrderNum reads as null, which does not equal 12, so no separate presence
    // check is needed.
    EXPECT_EQ(d.memberInfo.effectiveOrderNum, 12);
}

// Absence has several meanings here, and a new field must pick one: zero for unionPrice, an empty
// text for areaCodeTitle, "-" for the address name and mobile, [] for spliceOrderDish, or null for
// customPayData. Null does not mean unchecked: limitedTimeDiscountInfo may be null or missing, but
// the number 1 in its place fails the detail.
TEST(OrderDetailInterface, edge_cases) {
    // Similar records differ in which keys they need. The income prices may lack creditShopInfo
    // but not pluginFullReduceInfo, and the refund prices are the other way round. The balance key
    // is a plain number in the first and a record in the second. A fault deep inside fails the
    // whole detail, and the message gathers a record name, key and index at each level, as in
    // "goods: [0]: OrderDetailGoodsItem.subGoods: [0]: OrderDetailGoodsItem.md5: missing".
    test::expectEdgeCases("OrderDetailInterface", readWrite<OrderDetailInterface>, {
        {"data", "null", nullptr, "null"},
        {"data", kRemove, nullptr, "null"},
        {"data/unionPrice", kRemove, nullptr, "0.0"},
        {"data/canEditAddress", kRemove, nullptr, "0"},
        {"data/payMode", "null", nullptr, "0"},
        {"data/areaCodeId", kRemove, nullptr, "0"},
        {"data/areaCodeTitle", kRemove, nullptr, "\"\""},
        {"data/areaCodeAddress", kRemove, nullptr, "\"\""},
        {"data/spliceOrderDish", kRemove, nullptr, "[]"},
        {"data/limitedTimeDiscountInfo", kRemove, nullptr, "null"},
        {"data/limitedTimeDiscountInfo", "null", nullptr, "null"},
        {"data/customPayData", kRemove, nullptr, "null"},
        {"data/abnormalType", kRemove, nullptr, "null"},
        {"data/refundPayTypeText", kRemove, nullptr, "null"},
        {"data/storeFloorName", "2.9", nullptr, "2"},
        {"data/id", "1001.0", nullptr, "1001"},
        {"data/addressInfo/mobile", kRemove, nullptr, "\"-\""},
        {"data/addressInfo/name", "null", nullptr, "\"-\""},
        {"data/memberInfo/name", kRemove, nullptr, "null"},
        {"data/memberInfo/effectiveOrderNum", kRemove, nullptr, "null"},
        {"data/goods/0/unit", kRemove, nullptr, "\"\""},
        {"data/goods/0/isTempGoods", kRemove, nullptr, "0"},
        {"data/goods/0/refundTotal", kRemove, nullptr, "null"},
        {"data/goods/0/subGoods", kRemove, nullptr, "null"},
        {"data/goods/0/thirdCouponList", kRemove, nullptr, "[]"},
        {"data/goods/0/thirdCouponList/0/type", "\"meituanVoucher\"", nullptr, "\"meituanVoucher\""},
        {"data/spliceOrderDish/0/saleDouyinVoucherVerifyInfo", kRemove, nullptr, "null"},
        {"data/serviceFee/0/timerRule/chargingRule", kRemove, nullptr, "[]"},
        {"data/serviceFee/0/timerRule/payDetail", "null", nullptr, "[]"},
        {"data/coupon/coupons", kRemove, nullptr, "[]"},
        {"data/incomePriceInfo/creditShopInfo", kRemove, nullptr, "null"},
        {"data/incomePriceInfo/balanceReward", kRemove, nullptr, "0.0"},
        {"data/refundPriceInfo/pluginFullReduceInfo", kRemove, nullptr, "null"},
        {"data/refundPriceInfo/unionPrice", kRemove, nullptr, "0.0"},
        {"data/saleDouyinVerifyInfo/douyinVerifyCouponInfo", kRemove, nullptr, "null"},
        {"data/saleMeituanVoucherVerifyInfo/meituanVerifyCouponInfo", kRemove, nullptr, "[]"},
        // Failures: a kept key, a checked key, nested records, the twins' differences.
        {"code", kRemove, "OrderDetailInterface.code: missing", nullptr},
        {"data/closeTime", kRemove, "OrderDetailInterface.data: OrderDetailModel.closeTime: missing", nullptr},
        {"data/deskConsumeTime", "\"5\"", "OrderDetailInterface.data: OrderDetailModel.deskConsumeTime: expected int, found String", nullptr},
        {"data/afterPayInfo/openMemberType", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.afterPayInfo: OrderAfterPayInfo.openMemberType: missing", nullptr},
        {"data/limitedTimeDiscountInfo", "1", "OrderDetailInterface.data: OrderDetailModel.limitedTimeDiscountInfo: OrderDetailLimitedTimeDiscountInfo: expected Map, found int", nullptr},
        {"data/goods/0/thirdCouponList/0/type", "\"douyin\"",
         "OrderDetailInterface.data: OrderDetailModel.goods: [0]: OrderDetailGoodsItem.thirdCouponList: [0]: ThirdCouponInfo.type: unknown coupon type \"douyin\"", nullptr},
        {"data/goods/0/thirdCouponList/0/type", "null",
         "OrderDetailInterface.data: OrderDetailModel.goods: [0]: OrderDetailGoodsItem.thirdCouponList: [0]: ThirdCouponInfo.type: expected coupon type text, found null", nullptr},
        {"data/goods/0/subGoods/0/md5", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.goods: [0]: OrderDetailGoodsItem.subGoods: [0]: OrderDetailGoodsItem.md5: missing", nullptr},
        {"data/spliceOrderDish/0/saleDouyinVerifyInfo", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.spliceOrderDish: [0]: OrderDetailSpliceOrderDish.saleDouyinVerifyInfo: missing", nullptr},
        {"data/spliceOrderDish/0/discountData/meitunVerifyDiscountPrice", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.spliceOrderDish: [0]: OrderDetailSpliceOrderDish.discountData: OrderGoodsDiscountData.meitunVerifyDiscountPrice: missing", nullptr},
        {"data/coupon/freight", kRemove, "OrderDetailInterface.data: OrderDetailModel.coupon: OrderDetailCoupon.freight: missing", nullptr},
        {"data/pluginFullReduceInfo/discountprice", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.pluginFullReduceInfo: OrderDetailFullReduceInfo.discountprice: missing", nullptr},
        {"data/saleMeituanVoucherVerifyInfo/meituanVerifyCouponInfo/0/payAmount", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.saleMeituanVoucherVerifyInfo: OrderDetailSaleMeituanVoucherVerifyInfo.meituanVerifyCouponInfo: [0]: OrderDetailSaleMeituanVoucherVerifyInfoCouponInfo.payAmount: missing", nullptr},
        {"data/refundPriceInfo/creditShopInfo", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.refundPriceInfo: OrderDetailRefundPriceInfo.creditShopInfo: missing", nullptr},
        {"data/incomePriceInfo/pluginFullReduceInfo", kRemove,
         "OrderDetailInterface.data: OrderDetailModel.incomePriceInfo: OrderDetailIncomePriceInfo.pluginFullReduceInfo: missing", nullptr},
        {"data/incomePriceInfo/balance", "{}",
         "OrderDetailInterface.data: OrderDetailModel.incomePriceInfo: OrderDetailIncomePriceInfo.balance: expected double, found Map", nullptr},
        {"data/refundPriceInfo/balance", "3.0",
         "OrderDetailInterface.data: OrderDetailModel.refundPriceInfo: OrderDetailRefundPriceInfo.balance: OrderDetailBalance: expected Map, found double", nullptr},
        {"data/reverseCheckoutRemark/1", "2",
         "OrderDetailInterface.data: OrderDetailModel.reverseCheckoutRemark: [1]: expected String, found int", nullptr},
    });
}

// The conversion copies the rule's values across and fills the remaining timer fields with fixed
// ones, so the test first sets the rule's fields, then checks the copied group, then the fixed
// group.
TEST(OrderServiceFeeTimerRule, becomes_a_stopped_desk_timer_with_the_rule_s_values) {
    OrderServiceFeeTimerRule rule;
    rule.chargingEndTime = QStringLiteral("2026-12-17 11:05:00");
    rule.chargingStartTime = QStringLiteral("2026-12-17 10:00:00");
    // Designated initializers must follow the order in which the members are declared, so
    // reordering the struct would stop this from compiling.
    rule.chargingRule = {AssistantDeskServiceChargingRule{.chargingRule = 1, .startTime = QStringLiteral("08:00"),
                                                          .unitPrice = 12.5, .unitTime = 30}};
    // The value agrees with the 65 minutes from 10:00 to 11:05, but it is set by hand, and the
    // test expects it to arrive as it is.
    rule.chargingTime = 65;
    rule.openTime = QStringLiteral("2026-12-17 09:55:00");
    // The texts are carried over whole, including the "||" between period and amount. Splitting
    // them is not part of this conversion.
    rule.payDetail = {QStringLiteral("08:00-12:00||25.00"), QStringLiteral("Cap applied")};
    rule.price = 30.5;
    rule.serviceLimit = 80;
    // This field and the four below take the values 1 to 5, so two of them swapped in the
    // conversion would fail their checks.
    rule.serviceLimitHas = 1;
    rule.timeEndCharging = 2;
    rule.timeRule = 3;
    rule.timeRuleOpenAfter = 4;
    rule.timeStartCharging = 5;

    const DeskServiceFeeTimerInfo info = rule.toDeskServiceFeeTimerInfo();

    EXPECT_EQ(info.chargingEndTime, rule.chargingEndTime);
    EXPECT_EQ(info.chargingStartTime, rule.chargingStartTime);
    // The size is asserted first because indexing an empty list is out of range.
    ASSERT_EQ(info.chargingRule.size(), 1);
    EXPECT_EQ(info.chargingRule[0].unitPrice, 12.5);
    EXPECT_EQ(info.chargingTime, 65);
    EXPECT_EQ(info.openTime, rule.openTime);
    // The one field checked here whose name changes on the way: payDetail in the rule becomes
    // priceDetail in the timer.
    EXPECT_EQ(info.priceDetail, rule.payDetail);
    EXPECT_EQ(info.price, 30.5);
    EXPECT_EQ(info.serviceLimit, 80);
    EXPECT_EQ(info.serviceLimitHas, 1);
    EXPECT_EQ(info.timeEndCharging, 2);
    EXPECT_EQ(info.timeRule, 3);
    EXPECT_EQ(info.timeRuleOpenAfter, 4);
    EXPECT_EQ(info.timeStartCharging, 5);
    // Whatever the rule, the record is a stopped timer that no desk owns.
    EXPECT_EQ(info.chargingState, 3);
    // Nothing in the rule feeds the values from here on. The service discount is 1 while the
    // cashier and credit discounts are 0, so the three cannot share one default.
    EXPECT_EQ(info.serviceDiscount, 1);
    EXPECT_EQ(info.autoAddOrder, 0);
    EXPECT_EQ(info.cashierDiscount, 0);
    EXPECT_EQ(info.creditDiscount, 0);
    // A zero id together with an empty name marks the record as belonging to no desk. Code that
    // looks a desk up by id must not expect to find one from this record.
    EXPECT_EQ(info.id, 0);
    EXPECT_TRUE(info.name.isEmpty());
}

}  // namespace order_detail_models_test
