// The order detail's delivery, shipping, address, booking-date and refund
// amount calls against the demo store, through the app's OrderApi and its
// readers: what a dispatch records shows in the delivery state and log, the
// address and date edits are refused where the order does not allow them,
// and the whole-order refund gives back each tender.
#include "demo_ops_test_support.h"
#include "support/outcome_envelope.h"
#include "pages/order/api/order_api.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_order_delivery_test {

using test::DemoOpsTest;

// Orders are put straight into the fixture's list in a chosen state, an OrderApi call is awaited
// as an envelope, and its effect is read through a second API call or from the stored order. A
// refusal arrives as a code inside a good envelope, so the tests compare codes and not errors.
// Calls within a test build on one another: here the dispatch comes before the delivery, and the
// delivery state goes from 0 to 1 to 2. In the booking-date and parcel checks the refused calls
// come first, on the order that the accepted call then changes.
TEST_F(DemoOpsTest, a_dispatch_shows_in_the_delivery_state_and_its_log) {
    addOrder(1, 30, {{u"orderType"_s, 1},
                     {u"addressInfo"_s, Json::object({{u"address"_s, u"文三路 90 号"_s}, {u"name"_s, u"王"_s},
                                                      {u"mobile"_s, u"13800000001"_s}, {u"sex"_s, 1}, {u"tag"_s, 0}})}});
    const OrderApi api;
    const auto info = await(test::envelopeOf(api.orderSendInfoGet(1)));
    ASSERT_TRUE(info) << info.error().message.toStdString();
    ASSERT_TRUE(info->data);
    EXPECT_EQ(info->data->address.address, u"文三路 90 号"_s);
    EXPECT_GE(info->data->deliverList.size(), 2);
    // The fee quotes and the courier list are held to the same length, and neither may be empty
    // because the first courier is used below.
    const auto quotes = await(test::envelopeOf(api.orderCalculationDeliveryFeeGet(Json::object({{u"orderId"_s, 1}, {u"dispatchMode"_s, 1}}))));
    ASSERT_TRUE(quotes) << quotes.error().message.toStdString();
    EXPECT_FALSE(quotes->data->list.isEmpty());
    const auto couriers = await(test::envelopeOf(api.orderCalculationRodazurededarDeliveryFeeGet(1)));
    ASSERT_TRUE(couriers) << couriers.error().message.toStdString();
    EXPECT_EQ(couriers->data->list.size(), quotes->data->list.size());

    // Asks afresh at every use, so a later line sees the effect of the step before it. A failed
    // call is reported here and yields a default model, which keeps the comparisons below from
    // reading missing data.
    auto state = [&] {
        const auto r = await(test::envelopeOf(api.orderDeliveryInfoGet(1)));
        EXPECT_TRUE(r) << (r ? "" : r.error().message.toStdString());
        return r && r->data ? *r->data : OrderDeliveryInfoModel{};
    };
    EXPECT_EQ(state().deliveryState, 0);
    // The code comes from the answer instead of being written out, so the name expected after the
    // dispatch belongs to the same list entry.
    const qint64 courier = couriers->data->list[0].deliveryCode;
    ASSERT_EQ(await(test::envelopeOf(api.orderSend(Json::object({{u"id"_s, 1}, {u"deliveryType"_s, courier}}))))->code, 0);
    EXPECT_EQ(state().deliveryState, 1);
    EXPECT_EQ(state().deliveryTypeText, couriers->data->list[0].name);
    ASSERT_EQ(await(test::envelopeOf(api.selfDeliveryFinish(1)))->code, 0);
    const OrderDeliveryInfoModel done = state();
    EXPECT_EQ(done.deliveryState, 2);
    // Dispatch and delivery leave two entries, oldest first, so index 1 is the arrival. The size
    // is asserted first because the index below depends on it.
    ASSERT_EQ(done.deliveryLog.size(), 2);
    EXPECT_EQ(done.deliveryLog[1].deliveryStateText, u"送达"_s);

    EXPECT_EQ(await(test::envelopeOf(api.orderDeliveryInfoGet(999)))->code, demo::kNoSuchOrder);
}

TEST_F(DemoOpsTest, the_address_and_the_booking_date_change_only_where_the_order_allows) {
    // Order 1 is a delivery still in preparation, order 2 one already out (state 35), and order 3
    // a goods booking.
    addOrder(1, 20, {{u"orderType"_s, 1}});
    addOrder(2, 35, {{u"orderType"_s, 1}});
    addOrder(3, 20, {{u"isGoodsBooking"_s, 1}});
    const OrderApi api;
    OrderUpdateAddressReq good{.address = u"文一路 1 号"_s, .addressArea = 330106, .addressNumber = u"3 楼"_s,
                               .mobile = u"13800000009"_s, .name = u"李"_s, .orderId = 1, .sex = 2, .tag = 1};
    struct Case {
        const char* name;
        OrderUpdateAddressReq req;
        qint64 code;
    };
    // Each variant differs from the good request in one field, so its refusal can be put down to
    // that field.
    OrderUpdateAddressReq badMobile = good;
    badMobile.mobile = u"12345"_s;
    OrderUpdateAddressReq noName = good;
    noName.name = u" "_s;
    OrderUpdateAddressReq out = good;
    out.orderId = 2;
    for (const Case& c : {Case{"bad mobile", badMobile, demo::kBadRequest}, Case{"no name", noName, demo::kBadRequest},
                          Case{"out for delivery", out, demo::kStateNotAllowed}, Case{"good", good, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(await(test::envelopeOf(api.orderUpdateAddress(c.req)))->code, c.code);
    }
    // The request names the region only by its area code, 330106; the store turns it into the full
    // region name. The street is also kept under receiveAddress.
    EXPECT_EQ(order(1)[u"addressInfo"][u"provinceCityArea"].toString(), u"浙江省杭州市西湖区"_s);
    EXPECT_EQ(order(1)[u"receiveAddress"].toString(), u"文一路 1 号"_s);

    auto date = [&](qint64 id, const QString& day, const QString& slot = u"10:00-12:00"_s) {
        return await(test::envelopeOf(api.updateGoodsBookingDate({.goodsBookingDate = day, .goodsBookingTimeInterval = slot,
                                                 .orderId = id})))
            ->code;
    };
    // Read before the refused edits, since the fixture sets no booking date and the later check
    // compares with whatever the order held.
    const QString booked = order(3)[u"goodsBookingDate"].toString();
    EXPECT_EQ(date(1, u"2025-03-15"_s), demo::kStateNotAllowed);  // not a booking
    EXPECT_EQ(date(3, u"2025-03-13"_s), demo::kBadRequest);       // a past day
    EXPECT_EQ(date(3, u"0-00-"_s), demo::kBadRequest);            // no day chosen
    EXPECT_EQ(date(3, u"2025-03-15"_s, u" "_s), demo::kBadRequest);  // no slot chosen
    EXPECT_EQ(order(3)[u"goodsBookingDate"].toString(), booked) << "unchanged by the refusals";
    EXPECT_EQ(date(3, u"2025-03-15"_s), 0);
    EXPECT_EQ(order(3)[u"goodsBookingDate"].toString(), u"2025-03-15"_s);
}

TEST_F(DemoOpsTest, the_regions_nest_and_a_mall_order_ships_with_its_parcel) {
    const OrderApi api;
    auto names = [&](const QString& level, std::optional<qint64> code) {
        QStringList out;
        const auto r = await(test::envelopeOf(api.addressRegions(level, code)));
        EXPECT_TRUE(r) << (r ? "" : r.error().message.toStdString());
        if (r && r->data)
            for (const AddressRegionItem& i : r->data->data) out << i.name;
        return out;
    };
    // A province is asked for without a parent code; the lower levels pass the code of the level
    // above, 330000 for the province and 330100 for the city.
    EXPECT_EQ(names(u"province"_s, std::nullopt), QStringList{u"浙江省"_s});
    EXPECT_EQ(names(u"city"_s, 330000), QStringList{u"杭州市"_s});
    EXPECT_EQ(names(u"area"_s, 330100), (QStringList{u"上城区"_s, u"西湖区"_s}));

    addOrder(1, 30, {{u"orderType"_s, 4}});
    addOrder(2, 30);
    auto ship = [&](qint64 id, const QString& number) {
        OrderExpressSendReq req;
        req.expressData << OrderExpressSendItem{.expressId = 1, .id = id, .logisticsNo = number, .needLogistics = 1,
                                                .sendRemark = {}};
        return await(test::envelopeOf(api.orderExpressSend(req)))->code;
    };
    // Order 1 has the type and state that may ship, so the empty parcel number alone brings the
    // refusal. With a number the same order goes from 30 to 35.
    EXPECT_EQ(ship(1, u""_s), demo::kBadRequest);
    EXPECT_EQ(ship(2, u"SF100"_s), demo::kStateNotAllowed);  // not a mall order
    EXPECT_EQ(ship(1, u"SF100"_s), 0);
    EXPECT_EQ(stateOf(1), 35);
    EXPECT_EQ(order(1)[u"expressInfo"][u"logisticsNo"].toString(), u"SF100"_s);
}

TEST_F(DemoOpsTest, a_whole_order_refund_gives_back_each_tender) {
    addOrder(1, 40, {{u"cashPrice"_s, 50.0}, {u"giveChangePrice"_s, 30.0}, {u"balancePrice"_s, 8.0}});
    const auto r = await(test::envelopeOf(OrderApi().orderCancelInfoGet(1)));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    ASSERT_TRUE(r->data);
    // Net cash is 50.0 - 30.0 = 20.0, and the balance of 8.0 brings the refund to 28.0. The
    // fixture's payPrice stays at 20.0, so a refund taken from that key would fail here.
    EXPECT_DOUBLE_EQ(r->data->refundPrice, 28.0);
    ASSERT_EQ(r->data->refundDetails.size(), 2);
    EXPECT_EQ(r->data->refundDetails[0].refundPayTypeText, u"现金"_s);
    EXPECT_DOUBLE_EQ(r->data->refundDetails[0].refundPayPrice, 20.0);
    // This is the total of 2 on the fixture's single goods line, not the number of lines.
    EXPECT_EQ(r->data->refundGoodsTotal, 2);
    EXPECT_EQ(r->data->refundRuleFullRefund, 3);
}

}  // namespace demo_order_delivery_test
