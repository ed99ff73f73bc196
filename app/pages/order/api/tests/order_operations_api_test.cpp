// OrderApi's operation, print, delivery, pay-later and refund endpoints
// against the fixture back-end: the path, method, query and body each sends,
// the mall routing by an integer isShop, and the reading of their answers.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/order/api/order_api.h"

#include <functional>

using namespace kelo;

namespace order_operations_api_test {

// Puts data into an accepted envelope. Operations without a record are answered with ok(nullptr),
// which must count as taken just as an answer with a record does.
Json ok(Json data) {
    return Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}});
}

using test::outcomeWords;

class OrderOperationsApiTest : public test::ApiTest {
protected:
    // The latest rule for a method and path is the one that answers, which lets a test answer the
    // same path anew for its next step.
    void answer(const char* method, const char* path, Json body) {
        backend.addRule({.method = method, .path = QString::fromLatin1(path), .body = std::move(body)});
    }
};

using Call = std::function<Future<QString>(const OrderApi&)>;

// One row of the table: the first four fields are the request that must be seen, answer is what
// the back-end replies, and call makes the request and turns its outcome into words, "" once
// taken.
struct Case {
    const char* method;
    const char* path;
    // Compared undecoded. A key without an equals sign is a null, as name and status are in
    // page=1&pageSize=999&storeId=101&name&status; "" means no parameters at all.
    const char* query;
    // Compared as text, so key order and number form count: the partial refund's cash price of 5
    // must go out as 5.0, and a GET must have an empty body.
    const char* body;
    // The region lists nest a second data inside the envelope's, so ok() there wraps an object
    // that has a data key of its own.
    Json answer;
    // Lambdas that need a prepared record capture it by value, so the call does not depend on the
    // local it came from.
    Call call;
};

// Turns literal JSON text into a value, for request maps and answers alike. Key order survives
// parsing and sending: {"id":7,"closeType":8,"isShop":1} is expected on the wire in that order.
// The text must be valid, as the result is taken without a check.
Json body(const char* text) { return Json::parse(QByteArray(text)).value(); }

// Also pins the routing by isShop. Cancel, finish and submit-refund-data take the shop path for
// the integer 1. Cancel takes the ordinary path for 0, for the text "1" and for a missing key;
// finish is tried there without the key and the refund with 0. The flag stays in the body on
// either path.
TEST_F(OrderOperationsApiTest, every_method_sends_its_request) {
    OrderExpressSendReq express;
    // Two kinds of row in one request: an expressId without a value must be written as null, not
    // left out, and the empty logisticsNo and sendRemark must go as "".
    express.expressData = {{.expressId = std::nullopt, .id = 7, .logisticsNo = "", .needLogistics = 0, .sendRemark = "自送"},
                           {.expressId = 3, .id = 7, .logisticsNo = "SF1", .needLogistics = 1, .sendRemark = ""}};
    const OrderUpdateAddressReq address{.address = "文三路 90 号", .addressArea = 330106, .addressNumber = "3 楼",
                                        .mobile = "138", .name = "张先生", .orderId = 7, .sex = 1, .tag = 2};
    const OrderUpdateGoodsBookingDateReq booking{.goodsBookingDate = "2026-12-18", .goodsBookingTimeInterval = "10:00-11:00", .orderId = 7};
    // Four fields are set; the rest of the long expected body shows the defaults: null account and
    // password, amounts of 0.0, refundChannel 5, an empty refundCustomPayData and an empty reason.
    RefundPartialSubmitReq partial;
    partial.orderId = 7;
    partial.partRefundType = 1;
    partial.refundCashPrice = 5;
    partial.refundData = {{.orderGoodsId = kDeliveryFeeOrderGoodsId}};
    // Leaves out deliveryLog and deliveryNo and must still read; the next test sends both as null.
    const Json delivery = body(R"({"code":"D1","deliveryPrice":5,"deliveryState":2,"deliveryStateText":"配送中","deliveryType":2,"deliveryTypeText":"达达"})");
    // payments has to be here: the next test sends this record without it, and it no longer reads.
    const Json afterPay = body(R"({"orderId":7,"orderNo":"N7","canCollect":true,"payPrice":30,"memberId":0,"memberName":"","memberMobile":"","paymentWay":[4],"payments":[4,1]})");
    const Json fullRefund = body(R"({"refundDeliveryPrice":0,"refundDetails":[{"refundPayPrice":30,"refundPayTypeText":"现金"}],"refundGoodsTotal":2,"refundPrice":30,"refundRuleFullRefund":1,"refundServicePrice":0})");
    const Json platformRefund = body(R"({"vazovevEcoOrderId":"E1","vazovevOutOrderId":"O1","applyTime":"","code":"#12","createTime":"","orderNo":"N7","reason":"不想要了","storeName":"店","refundType":1,"totalRefundAmount":30})");
    const Json refundInfo = test::loadFixture("OrderRefundInfoModel");
    // Some methods shape the request themselves. addressRegions appends its word to the path and
    // sends code when one is given; refundComplete(7, 55) adds confirmed true to its two ids,
    // while retryRefund sends the ids alone. orderNullify and selfDeliveryFinish send the order
    // under id, cancelDelivery under orderId, so the key cannot be carried over from one endpoint
    // to another. The remark's answer writes its envelope with data first: the order of keys in an
    // answer does not matter.
    const Case cases[] = {
        {"POST", "/api/order/v1/order/accept", "", R"({"id":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.orderAccept(body(R"({"id":7})"))); }},
        {"POST", "/api/order/v1/order/refusal", "", R"({"id":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.orderRefuse(body(R"({"id":7})"))); }},
        {"POST", "/api/application/v1/shop/cancel", "", R"({"id":7,"closeType":8,"isShop":1})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderCancel(body(R"({"id":7,"closeType":8,"isShop":1})"))); }},
        {"POST", "/api/order/v1/order/cancel", "", R"({"id":7,"isShop":0})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderCancel(body(R"({"id":7,"isShop":0})"))); }},
        {"POST", "/api/order/v1/order/cancel", "", R"({"id":7,"isShop":"1"})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderCancel(body(R"({"id":7,"isShop":"1"})"))); }},
        {"POST", "/api/order/v1/order/cancel", "", R"({"id":7})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderCancel(body(R"({"id":7})"))); }},
        {"POST", "/api/order/v1/order/nullify", "", R"({"id":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.orderNullify(7)); }},
        {"POST", "/api/order/v1/order/finish-make", "", R"({"id":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.orderFinishMake(body(R"({"id":7})"))); }},
        {"POST", "/api/application/v1/shop/finish", "", R"({"id":7,"isShop":1})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderFinish(body(R"({"id":7,"isShop":1})"))); }},
        {"POST", "/api/order/v1/order/finish", "", R"({"id":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.orderFinish(body(R"({"id":7})"))); }},
        {"POST", "/api/order/v1/order/send", "", R"({"id":7,"deliveryType":2})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderSend(body(R"({"id":7,"deliveryType":2})"))); }},
        {"POST", "/api/order/v1/order/express-send", "",
         R"({"expressData":[{"expressId":null,"id":7,"logisticsNo":"","needLogistics":0,"sendRemark":"自送"},{"expressId":3,"id":7,"logisticsNo":"SF1","needLogistics":1,"sendRemark":""}]})",
         ok(nullptr), [express](const OrderApi& a) { return outcomeWords(a.orderExpressSend(express)); }},
        {"POST", "/api/order/v1/order/cancelDelivery", "", R"({"orderId":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.cancelDelivery(7)); }},
        {"POST", "/api/order/v1/order/finish-delivery", "", R"({"id":7})", ok(nullptr), [](const OrderApi& a) { return outcomeWords(a.selfDeliveryFinish(7)); }},
        {"POST", "/api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder", "", R"({"orderId":7,"type":2})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.thirdTakeoutAgreeAndCancelOrderGet(7, 2)); }},
        {"POST", "/api/order/v1/order/orderPrint", "", R"({"id":7,"printType":1,"cashierEquipmentId":"T1"})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderPrint(body(R"({"id":7,"printType":1,"cashierEquipmentId":"T1"})"))); }},
        {"POST", "/api/order/v1/order/orderAfterPayPrint", "", R"({"id":7,"deskOrderId":3})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderAfterPayPrint(body(R"({"id":7,"deskOrderId":3})"))); }},
        {"POST", "/api/order/v1/order/batch-print", "", R"({"id":0,"orderIds":[9,7]})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderBatchPrint(body(R"({"id":0,"orderIds":[9,7]})"))); }},
        {"POST", "/api/application/v1/payCode/payCodeOrderPrint", "", R"({"orderId":7})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.payCodeOrderPrint(body(R"({"orderId":7})"))); }},
        {"GET", "/api/order/v1/order/remark", "orderId=7", "",
         body(R"({"data":{"count":1,"list":[{"content":"多放辣","createTime":"","operator":"小王"}]},"code":0,"msg":""})"),
         [](const OrderApi& a) { return outcomeWords(a.orderRemarkGet(7)); }},
        {"POST", "/api/order/v1/order/submit-remark", "", R"({"orderId":7,"remark":"多放辣"})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderRemarkSubmit(body(R"({"orderId":7,"remark":"多放辣"})"))); }},
        {"POST", "/api/order/v1/order/update-address", "",
         R"({"address":"文三路 90 号","addressArea":330106,"addressNumber":"3 楼","mobile":"138","name":"张先生","orderId":7,"sex":1,"tag":2})",
         ok(nullptr), [address](const OrderApi& a) { return outcomeWords(a.orderUpdateAddress(address)); }},
        {"GET", "/api/common/v1/address/province", "", "", ok(body(R"({"data":[{"code":330000,"name":"浙江省"}]})")),
         [](const OrderApi& a) { return outcomeWords(a.addressRegions(QStringLiteral("province"))); }},
        {"GET", "/api/common/v1/address/city", "code=330000", "", ok(body(R"({"data":[{"code":330100,"name":"杭州市"}]})")),
         [](const OrderApi& a) { return outcomeWords(a.addressRegions(QStringLiteral("city"), 330000)); }},
        {"POST", "/api/order/v1/order/updateGoodsBookingDate", "",
         R"({"goodsBookingDate":"2026-12-18","goodsBookingTimeInterval":"10:00-11:00","orderId":7})", ok(nullptr),
         [booking](const OrderApi& a) { return outcomeWords(a.updateGoodsBookingDate(booking)); }},
        {"POST", "/api/order/v1/order/orderCalculationDeliveryFee", "", R"({"orderId":7,"dispatchMode":1})",
         ok(body(R"({"list":[{"amount":6.5,"name":"达达","value":"dada"}]})")),
         [](const OrderApi& a) { return outcomeWords(a.orderCalculationDeliveryFeeGet(body(R"({"orderId":7,"dispatchMode":1})"))); }},
        {"POST", "/api/order/v1/order/OrderCalculationRodazurededarDeliveryFee", "", R"({"orderId":7})",
         ok(body(R"({"list":[{"amount":7,"name":"顺丰","deliveryCode":12}]})")),
         [](const OrderApi& a) { return outcomeWords(a.orderCalculationRodazurededarDeliveryFeeGet(7)); }},
        {"GET", "/api/order/v1/order/delivery-detail", "orderId=7", "", ok(delivery),
         [](const OrderApi& a) { return outcomeWords(a.orderDeliveryInfoGet(7)); }},
        {"GET", "/api/application/v1/araeSelfCode/areaSelfCodeList", "page=1&pageSize=999&storeId=101&name&status", "",
         ok(body(R"({"count":1,"list":[{"id":3,"name":"东门"}]})")),
         [](const OrderApi& a) { return outcomeWords(a.areaPickupCodeList({.page = 1, .pageSize = 999, .storeId = 101})); }},
        {"GET", "/api/store/v1/assistant/order/after-pay-info", "orderId=7", "", ok(afterPay),
         [](const OrderApi& a) { return outcomeWords(a.orderAfterPayInfoGet(7)); }},
        {"POST", "/api/store/v1/assistant/order/after-pay-collect", "", R"({"orderId":7,"payData":[],"printReceipt":true})",
         ok(body(R"({"orderId":7,"payFinish":true})")),
         [](const OrderApi& a) { return outcomeWords(a.orderCollect(body(R"({"orderId":7,"payData":[],"printReceipt":true})"))); }},
        {"POST", "/api/order/v1/refund/getFullRefundInfo", "", R"({"orderId":7})", ok(fullRefund),
         [](const OrderApi& a) { return outcomeWords(a.orderCancelInfoGet(7)); }},
        {"GET", "/api/order/v1/refund/detail-new", "orderId=7", "", ok(refundInfo),
         [](const OrderApi& a) { return outcomeWords(a.orderRefundInfoGet(7)); }},
        {"POST", "/api/application/v1/thirdTakeout/thirdTakeoutGetRefundData", "", R"({"orderId":7})", ok(platformRefund),
         [](const OrderApi& a) { return outcomeWords(a.thirdTakeoutGetRefundDataGet(7)); }},
        {"POST", "/api/application/v1/shop/submit-refund-data", "", R"({"orderId":7,"isShop":1})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderRefundSubmit(body(R"({"orderId":7,"isShop":1})"))); }},
        {"POST", "/api/order/v1/refund/submit-refund-data", "", R"({"orderId":7,"isShop":0})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.orderRefundSubmit(body(R"({"orderId":7,"isShop":0})"))); }},
        {"POST", "/api/order/v1/refund/submit-part-refund-data", "",
         R"({"authAccount":null,"authPassword":null,"orderId":7,"partRefundType":1,"refundAlipayPrice":0.0,"refundBalancePrice":0.0,"refundCashPrice":5.0,"refundChannel":5,"refundCustomPrice":0.0,"refundCustomPayData":[],"refundData":[{"orderGoodsId":-9001}],"refundIccardPrice":0.0,"refundOnAccountPrice":0.0,"refundReason":"","refundWechatPrice":0.0,"refundDouyinPrice":0.0,"refundUnionPrice":0.0,"refundReserveDeskDepositDeductPrice":0.0})",
         ok(nullptr), [partial](const OrderApi& a) { return outcomeWords(a.orderPartialRefundSubmit(partial)); }},
        {"POST", "/api/order/v1/order/retryRefund", "", R"({"orderId":7,"logId":55})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.retryRefund(7, 55)); }},
        {"POST", "/api/order/v1/order/refundComplete", "", R"({"orderId":7,"logId":55,"confirmed":true})", ok(nullptr),
         [](const OrderApi& a) { return outcomeWords(a.refundComplete(7, 55)); }},
    };
    const OrderApi api;
    for (const Case& c : cases) {
        // Cleared per case: a request left from the case before would break the count of 1.
        backend.clearRequests();
        // Comes before the call, which needs a rule to be answered by. The ordinary cancel path
        // appears with three bodies and gets its rule renewed each time.
        answer(c.method, c.path, c.answer);
        EXPECT_EQ(await(c.call(api)).toStdString(), "") << c.path;
        // An ASSERT, as last() below needs a recorded request; a count of 2 would mean that one
        // call sent two requests.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(r.path.toStdString(), c.path);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
    }
    // Accepted answers must leave the screen quiet; a stray toast is printed in the failure text.
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

// Goes through ways an accepted answer can be incomplete: no data, null fields the model
// tolerates, and a null or missing field it does not.
TEST_F(OrderOperationsApiTest, answers_carry_their_records_or_fail_whole) {
    // A null data under code 0 is a taken outcome without a record, so callers have to test data
    // as well as taken() before using it.
    answer("GET", "api/order/v1/order/delivery-detail", Json::object({{"code", 0}, {"msg", "ok"}, {"data", nullptr}}));
    auto none = await(OrderApi().orderDeliveryInfoGet(7));
    ASSERT_TRUE(none.taken());
    EXPECT_FALSE(none.taken()->data);

    // A null deliveryLog and deliveryNo become an empty list and an empty text, so code that uses
    // the record meets no null for them.
    answer("GET", "api/order/v1/order/delivery-detail", ok(body(R"({"code":"D1","deliveryLog":null,"deliveryNo":null,"deliveryPrice":5,"deliveryState":2,"deliveryStateText":"配送中","deliveryType":2,"deliveryTypeText":"达达"})")));
    auto outcome = await(OrderApi().orderDeliveryInfoGet(7));
    const auto* state = outcome.taken();
    ASSERT_TRUE(state && state->data);
    EXPECT_TRUE(state->data->deliveryLog.isEmpty());
    // QString compares a null text equal to an empty one, so this check accepts both.
    EXPECT_EQ(state->data->deliveryNo, u"");

    // A refund record whose never-shown address is null fails the whole record.
    Json record = test::loadFixture("OrderRefundInfoModel");
    // The key stays in place with a null value, so this tests a null and not a missing key.
    // Whether null is tolerated depends on the field: deliveryLog above reads as empty,
    // addressInfo fails the record.
    record.set(QStringLiteral("addressInfo"), nullptr);
    answer("GET", "api/order/v1/refund/detail-new", ok(record));
    auto failed = await(OrderApi().orderRefundInfoGet(7));
    ASSERT_TRUE(failed.unknown());
    EXPECT_TRUE(failed.unknown()->answerUnread);
    // ok() takes its argument by value, so record was copied above and can be wrapped again. The
    // direct read gives the message that names the field.
    const auto read = BaseApiModelEx<OrderRefundInfoModel>::fromJson(ok(record));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.indexOf(u"OrderRefundInfoModel.addressInfo"), -1) << read.error().message.toStdString();

    // The same record as the good one in the table except that payments is gone; paymentWay is
    // still there and does not replace it.
    answer("GET", "api/store/v1/assistant/order/after-pay-info",
           ok(body(R"({"orderId":7,"orderNo":"N7","canCollect":true,"payPrice":30,"memberId":0,"memberName":"","memberMobile":"","paymentWay":[4]})")));
    const auto unread = await(OrderApi().orderAfterPayInfoGet(7));
    ASSERT_TRUE(unread.unknown()) << "payments is required";
    // The envelope carried code 0, so this is no refusal: the request was accepted and just its
    // record could not be read.
    EXPECT_TRUE(unread.unknown()->answerUnread);
}

}  // namespace order_operations_api_test
