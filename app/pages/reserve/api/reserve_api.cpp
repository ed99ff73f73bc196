/*
 * Builds the path and JSON body for each reservation endpoint and hands them to one of two
 * senders. Reads go through apiCall with a path, a verb and a body or an id; create, finish,
 * cancel and refund go through apiChange with a constant that carries the path, the verb and how a
 * lost answer is settled. The request models also hold values that must not be sent as they stand,
 * so listBody and createBody take those out first. Nothing is kept between calls.
 */
#include "pages/reserve/api/reserve_api.h"

#include "request/api_call.h"
#include "request/store_change.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The action comes without a leading slash because the prefix already ends in one. It reads no
// other namespace-scope object, so the change constants below can call it while they are being
// initialised.
QString reservePath(QStringView action) { return u"/api/application/v1/reserveDesk/"_s + action; }

// Shared by the goods read, cancel and refund, which name the booking "orderId"; the detail read
// sends "id" instead.
Json orderIdBody(qint64 orderId) { return Json::object({{u"orderId"_s, Json(orderId)}}); }

// A booking is the guest's, whoever made it: a second create makes a second
// booking, and a cancel or refund gives money back. Their lost answers are
// told unknown with the booking read again; marking one arrived only sets
// its state.
const StoreChange kReserveCreateChange{KeloHttpMethod::post, reservePath(u"reserve-desk-order-create"),
                                       Settle::toldUnknown,
                                       u"a second create is a second booking: the day's bookings of the mobile sent "
                                       u"are read and shown before the next confirm sends"_s};
// Both finishType values go out under this declaration, so the resend rule covers arrived and
// seated alike.
const StoreChange kReserveFinishChange{KeloHttpMethod::post, reservePath(u"reserve-desk-order-finish"),
                                       Settle::safeToResend,
                                       u"sets the booking arrived; a second is refused and the booking is read again"_s};
const StoreChange kReserveCancelChange{KeloHttpMethod::post, reservePath(u"reserve-desk-order-cancel"),
                                       Settle::toldUnknown,
                                       u"a cancel gives the deposit back: the booking is read again and shown, told "
                                       u"unknown, before another"_s};
const StoreChange kReserveRefundChange{KeloHttpMethod::post, reservePath(u"reserve-desk-order-refund"),
                                       Settle::toldUnknown,
                                       u"gives the deposit back: the booking is read again and told unknown before "
                                       u"another refund"_s};

}  // namespace

// timeSpan is one of the model's JSON fields, so it is removed from the built body; req stays
// unchanged, and timeText and week are left in.
Json ReserveApi::listBody(const ReserveDeskOrderListReq& req) {
    Json body = req.toJson();
    body.remove(u"timeSpan"_s);
    return body;
}

Json ReserveApi::createBody(const ReserveDeskOrderCreateReq& req) {
    Json body = req.toJson();
    // The request holds day and slot apart, and the joined text replaces the day: "2024-05-01"
    // with time "18:30" becomes "2024-05-01 18:30:00". A slot has to be chosen beforehand, as an
    // unset time yields "2024-05-01 :00".
    body.set(u"reserveTime"_s, Json(req.reserveTime + u' ' + req.time.value_or(QString()) + u":00"_s));
    // The joined text was read from req, not from body, so dropping both keys loses nothing.
    body.remove(u"timeSpan"_s);
    body.remove(u"time"_s);
    return body;
}

ReserveApi::Reply<ReserveDeskOrderListResp> ReserveApi::reserveDeskOrderListGet(const ReserveDeskOrderListReq& req) const {
    // A POST, yet it changes nothing, so it needs no StoreChange and goes out as a plain call.
    return apiCall<BaseApiModelEx<ReserveDeskOrderListResp>>(reservePath(u"reserve-desk-order-list"), KeloHttpMethod::post,
                                                             listBody(req));
}

ReserveApi::Reply<ReserveDeskOrderListDateResp> ReserveApi::reserveDeskOrderListDate() const {
    return apiCall<BaseApiModelEx<ReserveDeskOrderListDateResp>>(reservePath(u"reserveDeskOrderListDate"),
                                                                 KeloHttpMethod::get);
}

ReserveApi::Reply<ReserveDeskOrderDetailRp> ReserveApi::reserveDeskOrderListDetail(qint64 id) const {
    // The body stays empty; the id travels in the argument after it.
    return apiCall<BaseApiModelEx<ReserveDeskOrderDetailRp>>(reservePath(u"reserve-desk-order-detail"),
                                                             KeloHttpMethod::get, {}, {{u"id"_s, Json(id)}});
}

ReserveApi::Reply<ReserveDeskOrderListDateRespNew> ReserveApi::reserveDeskStoreDeskOrderGoodsGetNew(qint64 orderId) const {
    return apiCall<BaseApiModelEx<ReserveDeskOrderListDateRespNew>>(
        reservePath(u"reserveDeskStoreDeskOrderGoodsGetNew"), KeloHttpMethod::post, orderIdBody(orderId));
}

ReserveApi::Reply<ReserveDeskOrderConfirmRp> ReserveApi::reserveDeskOrderConfirm(const Json& body) const {
    // Whatever is not a JSON object is replaced by {}, so the endpoint is sent an object even when
    // the caller has no slot to ask about.
    return apiCall<BaseApiModelEx<ReserveDeskOrderConfirmRp>>(reservePath(u"reserve-desk-order-confirm"),
                                                              KeloHttpMethod::post,
                                                              body.isObject() ? body : Json::object({}));
}

ReserveApi::Reply<ReserveDeskOrderCreateResp> ReserveApi::reserveDeskOrderCreate(const ReserveDeskOrderCreateReq& req) const {
    // orderId stays in the body, so an edit takes the same path as a new booking and its lost
    // answer is settled the same way.
    return apiChange<BaseApiModelEx<ReserveDeskOrderCreateResp>>(kReserveCreateChange, createBody(req));
}

ReserveApi::Command ReserveApi::reserveDeskOrderFinish(qint64 orderId, qint64 finishType) const {
    return apiChange<BaseApiModel>(kReserveFinishChange,
                                   Json::object({{u"orderId"_s, Json(orderId)}, {u"finishType"_s, Json(finishType)}}));
}

ReserveApi::Command ReserveApi::reserveDeskOrderCancel(qint64 orderId) const {
    return apiChange<BaseApiModel>(kReserveCancelChange, orderIdBody(orderId));
}

// Sends the same body as a cancel; only the declaration, and with it the endpoint, differs. After
// an unknown answer the caller reads the booking again before sending another.
ReserveApi::Command ReserveApi::reserveDeskOrderRefund(qint64 orderId) const {
    return apiChange<BaseApiModel>(kReserveRefundChange, orderIdBody(orderId));
}

ReserveApi::Reply<ReserveDeskStoreDeskListResp> ReserveApi::reserveDeskStoreDeskListGet(const QList<qint64>& deskIds,
                                                                                        const QString& reserveTime) const {
    // Starting from an empty array makes an empty deskIds go out as [] and not as null. Desks 3
    // and 7 give "deskId": [3, 7], a list despite the singular key.
    Json ids = Json::array({});
    for (qint64 id : deskIds) ids.append(Json(id));
    // reserveTime is sent exactly as given: no seconds are added here, unlike in createBody.
    return apiCall<BaseApiModelEx<ReserveDeskStoreDeskListResp>>(
        reservePath(u"reserveDeskStoreDeskList"), KeloHttpMethod::post,
        Json::object({{u"deskId"_s, ids}, {u"reserveTime"_s, Json(reserveTime)}}));
}

}  // namespace kelo
