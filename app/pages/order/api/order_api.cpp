#include "pages/order/api/order_api.h"

#include "request/api_call.h"
#include "utils/format/date_format.h"

namespace kelo {

namespace {

QString orderListPath(bool shop) {
    return shop ? QStringLiteral("api/application/v1/shop/orderList") : QStringLiteral("api/order/v1/order/list");
}

Json::Object idQuery(const char* key, qint64 id) { return {{QString::fromLatin1(key), Json(id)}}; }

Future<Result<BaseApiModel>> post(const char* path, const Json& body) {
    return legacyApiCall<BaseApiModel>(QString::fromLatin1(path), KeloHttpMethod::post, body);
}

Future<Result<BaseApiModel>> postId(const char* path, const char* key, qint64 id) {
    return post(path, Json(idQuery(key, id)));
}

// A refund submission: as post(), or, for a caller that tells a lost
// answer itself, told apart from the back-end's refusal.
Future<Result<BaseApiModel>> refundPost(const char* path, const Json& body, LostAnswerTold lostTold) {
    if (lostTold == LostAnswerTold::byClient) return post(path, body);
    return legacyAnsweredCall<BaseApiModel>(QString::fromLatin1(path), KeloHttpMethod::post, body, {}, true, lostTold);
}

// "not 0" with a null counting as not 0.
bool notZero(const std::optional<qint64>& v) { return !v || *v != 0; }

}  // namespace

bool OrderApi::isShopBody(const Json& body) {
    const Json* shop = body.find(u"isShop");
    return shop && shop->isNumber() && shop->toReal() == 1.0;
}

Future<Result<OrderListInterface>> OrderApi::orderListGet(const Json::Object& query) const {
    return legacyApiCall<OrderListInterface>(orderListPath(isShopBody(Json(query))), KeloHttpMethod::get, {}, query, false);
}

Result<Json::Object> OrderApi::orderListQuery(OrderListReq& query) {
    if (!query.timeSpan || query.timeSpan->size() < 2)
        return Error::type(QStringLiteral("the order list query needs a first and a last day"));
    const QString first = dayTimeGet(query.timeSpan->at(0));
    const QString last = dayTimeGet(query.timeSpan->at(1));
    query.time = query.timeType == 5
                     ? QStringLiteral("[\"%1\", \"%2\"]").arg(first, last)
                     : QStringLiteral("[\"%1 00:00:00\", \"%2 23:59:59\"]").arg(first, last);
    Json map = query.toJson();
    map.remove(u"timeSpan");
    if (notZero(query.isShop) || notZero(query.isGoodsBooking) || query.orderType == -2 || query.areaCodeId.isEmpty())
        map.remove(u"areaCodeId");
    return std::move(map.toObject());
}

Future<Result<OrderListInterface>> OrderApi::orderListGetV2(OrderListReq& query, bool showMsg) const {
    const bool shop = query.isShop == 1;
    Result<Json::Object> params = orderListQuery(query);
    if (!params) return Future<Result<OrderListInterface>>::ready(params.error());
    return legacyApiCall<OrderListInterface>(orderListPath(shop), KeloHttpMethod::get, {}, *params, showMsg);
}

Future<Result<OrderDetailInterface>> OrderApi::orderDetailGet(qint64 id, bool notCheckStoreId) const {
    return legacyApiCall<OrderDetailInterface>(QStringLiteral("api/order/v1/order/detail"), KeloHttpMethod::get, {},
                                         {{QStringLiteral("id"), Json(id)},
                                          {QStringLiteral("notCheckStoreId"), Json(notCheckStoreId)}});
}

Future<Result<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>> OrderApi::thirdOrderDeliveryInfoGet(
    qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>(
        QStringLiteral("api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo"), KeloHttpMethod::post,
        Json(idQuery("orderId", orderId)));
}

Future<Result<BaseApiModelEx<BrandPrinterTimesLogListResp>>> OrderApi::brandPrinterTimesLogList(qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<BrandPrinterTimesLogListResp>>(
        QStringLiteral("api/brand/v1/printer/store/brandPrinterTimesLogList"), KeloHttpMethod::get, {},
        idQuery("orderId", orderId));
}

Future<Result<OrderPrintCount>> OrderApi::orderPrintCountGet(qint64 orderId, qint64 deskOrderId,
                                                             qint64 orderType) const {
    return brandPrinterTimesLogList(orderId).map(
        [deskOrderId, orderType](const Result<BaseApiModelEx<BrandPrinterTimesLogListResp>>& r) -> Result<OrderPrintCount> {
            if (!r) return r.error();
            if (r->code != 0) return OrderPrintCount{};
            return OrderPrintCount::fromBrandPrinterTimesLogs(r->data, deskOrderId, orderType);
        });
}

Future<Result<OrderRefundDataCalcInterface>> OrderApi::orderRefundDataCalc(const Json& body) const {
    return legacyApiCall<OrderRefundDataCalcInterface>(QStringLiteral("api/order/v1/refund/calc-refund-data"),
                                                 KeloHttpMethod::post, body);
}

Future<Result<BaseApiModelEx<OrderCanRefundInfoModel>>> OrderApi::orderCanRefundInfoGet(qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<OrderCanRefundInfoModel>>(QStringLiteral("api/order/v1/refund/get-can-refund"),
                                                            KeloHttpMethod::get, {}, idQuery("orderId", orderId));
}

Future<Result<OrderSendInfoInterface>> OrderApi::orderSendInfoGet(qint64 orderId) const {
    return legacyApiCall<OrderSendInfoInterface>(QStringLiteral("api/order/v1/order/send-info"), KeloHttpMethod::get, {},
                                           idQuery("id", orderId));
}

Future<Result<BaseApiModel>> OrderApi::orderAccept(const Json& body) const {
    return post("api/order/v1/order/accept", body);
}

Future<Result<BaseApiModel>> OrderApi::orderRefuse(const Json& body) const {
    return post("api/order/v1/order/refusal", body);
}

Future<Result<BaseApiModel>> OrderApi::orderCancel(const Json& body, LostAnswerTold lostTold) const {
    return refundPost(isShopBody(body) ? "api/application/v1/shop/cancel" : "api/order/v1/order/cancel", body, lostTold);
}

Future<Result<BaseApiModel>> OrderApi::orderNullify(qint64 id) const {
    return postId("api/order/v1/order/nullify", "id", id);
}

Future<Result<BaseApiModel>> OrderApi::orderFinishMake(const Json& body) const {
    return post("api/order/v1/order/finish-make", body);
}

Future<Result<BaseApiModel>> OrderApi::orderFinish(const Json& body) const {
    return post(isShopBody(body) ? "api/application/v1/shop/finish" : "api/order/v1/order/finish", body);
}

Future<Result<BaseApiModel>> OrderApi::orderSend(const Json& body) const {
    return post("api/order/v1/order/send", body);
}

Future<Result<BaseApiModel>> OrderApi::orderExpressSend(const OrderExpressSendReq& req) const {
    return post("api/order/v1/order/express-send", req.toJson());
}

Future<Result<BaseApiModel>> OrderApi::cancelDelivery(qint64 orderId) const {
    return postId("api/order/v1/order/cancelDelivery", "orderId", orderId);
}

Future<Result<BaseApiModel>> OrderApi::selfDeliveryFinish(qint64 id) const {
    return postId("api/order/v1/order/finish-delivery", "id", id);
}

Future<Result<BaseApiModel>> OrderApi::thirdTakeoutAgreeAndCancelOrderGet(qint64 orderId, qint64 type) const {
    return post("api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder",
                Json::object({{QStringLiteral("orderId"), Json(orderId)}, {QStringLiteral("type"), Json(type)}}));
}

Future<Result<BaseApiModel>> OrderApi::orderPrint(const Json& body) const {
    return post("api/order/v1/order/orderPrint", body);
}

Future<Result<BaseApiModel>> OrderApi::orderAfterPayPrint(const Json& body) const {
    return post("api/order/v1/order/orderAfterPayPrint", body);
}

Future<Result<BaseApiModel>> OrderApi::orderBatchPrint(const Json& body) const {
    return post("api/order/v1/order/batch-print", body);
}

Future<Result<BaseApiModel>> OrderApi::payCodeOrderPrint(const Json& body) const {
    return post("api/application/v1/payCode/payCodeOrderPrint", body);
}

Future<Result<OrderRemarkInterface>> OrderApi::orderRemarkGet(qint64 orderId) const {
    return legacyApiCall<OrderRemarkInterface>(QStringLiteral("api/order/v1/order/remark"), KeloHttpMethod::get, {},
                                         idQuery("orderId", orderId));
}

Future<Result<BaseApiModel>> OrderApi::orderRemarkSubmit(const Json& body) const {
    return post("api/order/v1/order/submit-remark", body);
}

Future<Result<BaseApiModel>> OrderApi::orderUpdateAddress(const OrderUpdateAddressReq& req) const {
    return post("api/order/v1/order/update-address", req.toJson());
}

Future<Result<BaseApiModelEx<AddressRegionListResp>>> OrderApi::addressRegions(const QString& level,
                                                                               std::optional<qint64> code) const {
    Json::Object query;
    if (code) query.emplace_back(QStringLiteral("code"), Json(*code));
    return legacyApiCall<BaseApiModelEx<AddressRegionListResp>>(QStringLiteral("api/common/v1/address/") + level,
                                                          KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModel>> OrderApi::updateGoodsBookingDate(const OrderUpdateGoodsBookingDateReq& req) const {
    return post("api/order/v1/order/updateGoodsBookingDate", req.toJson());
}

Future<Result<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>> OrderApi::orderCalculationDeliveryFeeGet(
    const Json& body) const {
    return legacyApiCall<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>(
        QStringLiteral("api/order/v1/order/orderCalculationDeliveryFee"), KeloHttpMethod::post, body);
}

Future<Result<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>>
OrderApi::orderCalculationRodazurededarDeliveryFeeGet(qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>(
        QStringLiteral("api/order/v1/order/OrderCalculationRodazurededarDeliveryFee"), KeloHttpMethod::post,
        Json(idQuery("orderId", orderId)));
}

Future<Result<OrderDeliveryInfoInterface>> OrderApi::orderDeliveryInfoGet(qint64 orderId) const {
    return legacyApiCall<OrderDeliveryInfoInterface>(QStringLiteral("api/order/v1/order/delivery-detail"),
                                               KeloHttpMethod::get, {}, idQuery("orderId", orderId));
}

Future<Result<BaseApiModelEx<AreaPickupCodeListResp>>> OrderApi::areaPickupCodeList(
    const AreaPickupCodeListReq& req) const {
    return legacyApiCall<BaseApiModelEx<AreaPickupCodeListResp>>(
        QStringLiteral("api/application/v1/araeSelfCode/areaSelfCodeList"), KeloHttpMethod::get, {},
        req.toJson().toObject());
}

Future<Result<BaseApiModelEx<OrderAfterPayInfoResp>>> OrderApi::orderAfterPayInfoGet(qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<OrderAfterPayInfoResp>>(QStringLiteral("api/store/v1/assistant/order/after-pay-info"),
                                                          KeloHttpMethod::get, {}, idQuery("orderId", orderId));
}

Future<Result<BaseApiModelEx<OrderCollectResp>>> OrderApi::orderCollect(const Json& body) const {
    return legacyApiCall<BaseApiModelEx<OrderCollectResp>>(QStringLiteral("api/store/v1/assistant/order/after-pay-collect"),
                                                     KeloHttpMethod::post, body);
}

Future<Result<BaseApiModelEx<OrderFullRefundInfoResp>>> OrderApi::orderCancelInfoGet(qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<OrderFullRefundInfoResp>>(QStringLiteral("api/order/v1/refund/getFullRefundInfo"),
                                                            KeloHttpMethod::post, Json(idQuery("orderId", orderId)));
}

Future<Result<BaseApiModelEx<OrderRefundInfoModel>>> OrderApi::orderRefundInfoGet(qint64 orderId, bool showMsg) const {
    return legacyApiCall<BaseApiModelEx<OrderRefundInfoModel>>(QStringLiteral("api/order/v1/refund/detail-new"),
                                                         KeloHttpMethod::get, {}, idQuery("orderId", orderId), showMsg);
}

Future<Result<BaseApiModelEx<ThirdTakeoutGetRefundDataResp>>> OrderApi::thirdTakeoutGetRefundDataGet(
    qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<ThirdTakeoutGetRefundDataResp>>(
        QStringLiteral("api/application/v1/thirdTakeout/thirdTakeoutGetRefundData"), KeloHttpMethod::post,
        Json(idQuery("orderId", orderId)));
}

Future<Result<BaseApiModel>> OrderApi::orderRefundSubmit(const Json& body, LostAnswerTold lostTold) const {
    return refundPost(
        isShopBody(body) ? "api/application/v1/shop/submit-refund-data" : "api/order/v1/refund/submit-refund-data",
        body, lostTold);
}

Future<Result<BaseApiModel>> OrderApi::orderPartialRefundSubmit(const RefundPartialSubmitReq& req,
                                                                LostAnswerTold lostTold) const {
    return refundPost("api/order/v1/refund/submit-part-refund-data", req.toJson(), lostTold);
}

Future<Result<BaseApiModel>> OrderApi::retryRefund(qint64 orderId, qint64 logId) const {
    return post("api/order/v1/order/retryRefund",
                Json::object({{QStringLiteral("orderId"), Json(orderId)}, {QStringLiteral("logId"), Json(logId)}}));
}

Future<Result<BaseApiModel>> OrderApi::refundComplete(qint64 orderId, qint64 logId) const {
    return post("api/order/v1/order/refundComplete",
                Json::object({{QStringLiteral("orderId"), Json(orderId)},
                              {QStringLiteral("logId"), Json(logId)},
                              {QStringLiteral("confirmed"), Json(true)}}));
}

}  // namespace kelo
