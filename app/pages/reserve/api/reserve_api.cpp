#include "pages/reserve/api/reserve_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

QString reservePath(QStringView action) { return u"/api/application/v1/reserveDesk/"_s + action; }

Json orderIdBody(qint64 orderId) { return Json::object({{u"orderId"_s, Json(orderId)}}); }

}  // namespace

Json ReserveApi::listBody(const ReserveDeskOrderListReq& req) {
    Json body = req.toJson();
    body.remove(u"timeSpan"_s);
    return body;
}

Json ReserveApi::createBody(const ReserveDeskOrderCreateReq& req) {
    Json body = req.toJson();
    body.set(u"reserveTime"_s, Json(req.reserveTime + u' ' + req.time.value_or(QString()) + u":00"_s));
    body.remove(u"timeSpan"_s);
    body.remove(u"time"_s);
    return body;
}

ReserveApi::Reply<ReserveDeskOrderListResp> ReserveApi::reserveDeskOrderListGet(const ReserveDeskOrderListReq& req) const {
    return legacyApiCall<BaseApiModelEx<ReserveDeskOrderListResp>>(reservePath(u"reserve-desk-order-list"), KeloHttpMethod::post,
                                                             listBody(req));
}

ReserveApi::Reply<ReserveDeskOrderListDateResp> ReserveApi::reserveDeskOrderListDate() const {
    return legacyApiCall<BaseApiModelEx<ReserveDeskOrderListDateResp>>(reservePath(u"reserveDeskOrderListDate"),
                                                                 KeloHttpMethod::get);
}

ReserveApi::Reply<ReserveDeskOrderDetailRp> ReserveApi::reserveDeskOrderListDetail(qint64 id) const {
    return legacyApiCall<BaseApiModelEx<ReserveDeskOrderDetailRp>>(reservePath(u"reserve-desk-order-detail"),
                                                             KeloHttpMethod::get, {}, {{u"id"_s, Json(id)}});
}

ReserveApi::Reply<ReserveDeskOrderListDateRespNew> ReserveApi::reserveDeskStoreDeskOrderGoodsGetNew(qint64 orderId) const {
    return legacyApiCall<BaseApiModelEx<ReserveDeskOrderListDateRespNew>>(
        reservePath(u"reserveDeskStoreDeskOrderGoodsGetNew"), KeloHttpMethod::post, orderIdBody(orderId));
}

ReserveApi::Reply<ReserveDeskOrderConfirmRp> ReserveApi::reserveDeskOrderConfirm(const Json& body) const {
    return legacyApiCall<BaseApiModelEx<ReserveDeskOrderConfirmRp>>(reservePath(u"reserve-desk-order-confirm"),
                                                              KeloHttpMethod::post,
                                                              body.isObject() ? body : Json::object({}));
}

ReserveApi::Reply<ReserveDeskOrderCreateResp> ReserveApi::reserveDeskOrderCreate(const ReserveDeskOrderCreateReq& req) const {
    return legacyApiCall<BaseApiModelEx<ReserveDeskOrderCreateResp>>(reservePath(u"reserve-desk-order-create"),
                                                               KeloHttpMethod::post, createBody(req));
}

Future<Result<BaseApiModel>> ReserveApi::reserveDeskOrderFinish(qint64 orderId, qint64 finishType) const {
    return legacyApiCall<BaseApiModel>(reservePath(u"reserve-desk-order-finish"), KeloHttpMethod::post,
                                 Json::object({{u"orderId"_s, Json(orderId)}, {u"finishType"_s, Json(finishType)}}));
}

Future<Result<BaseApiModel>> ReserveApi::reserveDeskOrderCancel(qint64 orderId) const {
    return legacyApiCall<BaseApiModel>(reservePath(u"reserve-desk-order-cancel"), KeloHttpMethod::post, orderIdBody(orderId));
}

Future<Result<BaseApiModel>> ReserveApi::reserveDeskOrderRefund(qint64 orderId) const {
    return legacyApiCall<BaseApiModel>(reservePath(u"reserve-desk-order-refund"), KeloHttpMethod::post, orderIdBody(orderId));
}

ReserveApi::Reply<ReserveDeskStoreDeskListResp> ReserveApi::reserveDeskStoreDeskListGet(const QList<qint64>& deskIds,
                                                                                        const QString& reserveTime) const {
    Json ids = Json::array({});
    for (qint64 id : deskIds) ids.append(Json(id));
    return legacyApiCall<BaseApiModelEx<ReserveDeskStoreDeskListResp>>(
        reservePath(u"reserveDeskStoreDeskList"), KeloHttpMethod::post,
        Json::object({{u"deskId"_s, ids}, {u"reserveTime"_s, Json(reserveTime)}}));
}

}  // namespace kelo
