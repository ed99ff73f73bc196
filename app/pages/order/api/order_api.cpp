/*
 * Builds one HTTP request per order operation and hands back its typed outcome. Plain reads go
 * through apiCall, and reads the back-end wants as a POST go through ask. Requests that change the
 * store pair their body with one of the StoreChange constants, which fix method, path and how an
 * unknown outcome is settled. The order list, cancel, finish and full refund submission first look
 * at isShop to pick between an ordinary and a mall path. No call leaves state behind for the next
 * one; only the list query writes back into its argument.
 */
#include "pages/order/api/order_api.h"

#include "request/api_call.h"
#include "request/store_change.h"
#include "utils/format/date_format.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Both paths answer with the same OrderListInterface, so only the address depends on `shop`. The
// two list methods work the flag out differently: one from the raw map, the other from the typed
// query.
QString orderListPath(bool shop) {
    return shop ? QStringLiteral("api/application/v1/shop/orderList") : QStringLiteral("api/order/v1/order/list");
}

// The key is a parameter because the endpoints disagree on it: detail, send-info, nullify and
// finish-delivery take "id", the others here "orderId". The object serves as GET parameters as it
// is, or as a POST body once wrapped in Json; idQuery("orderId", 12) gives {orderId: 12}.
Json::Object idQuery(const char* key, qint64 id) { return {{QString::fromLatin1(key), Json(id)}}; }

// A POST that only asks (a quote, the refund amounts, a rider): a read.
template <typename T>
Future<ApiOutcome<T>> ask(const QString& path, const Json& body) {
    // No StoreChange is involved, so nothing says how a lost answer is settled. A request that
    // alters the store therefore belongs in change() or apiChange, even if its answer looks like a
    // quote.
    return apiCall<T>(path, KeloHttpMethod::post, body);
}

// Method and path both come from `sent`, so a caller cannot combine one operation's path with
// another's settlement. It suits operations whose answer is a bare BaseApiModel; one that returns
// data calls apiChange itself, as orderCollect does.
Future<ApiOutcome<BaseApiModel>> change(const StoreChange& sent, const Json& body) {
    return apiChange<BaseApiModel>(sent, body);
}

// "not 0" with a null counting as not 0.
bool notZero(const std::optional<qint64>& v) { return !v || *v != 0; }

// The steps of an order's life: the store moves an order only from the
// states a step allows, so a second one of a step already done is refused,
// and the order read after an unknown outcome shows where it stands.
const QString kStepRefused = u"the store refuses a second one (the order has left the state it allows); the order read "
                             u"after it shows where it stands"_s;
// Objects at namespace scope are initialised in the order they are written, so a shared reason
// such as kStepRefused has to stay above the constants whose initialisers use it. Static
// initialisers in other source files cannot count on these constants being ready.
const StoreChange kOrderAcceptChange{KeloHttpMethod::post, u"api/order/v1/order/accept"_s, Settle::safeToResend,
                                     kStepRefused};
const StoreChange kOrderRefuseChange{KeloHttpMethod::post, u"api/order/v1/order/refusal"_s, Settle::safeToResend,
                                     kStepRefused};
// A cancel of a paid order refunds it whole and closes it; a closed order
// refuses a second cancel, so none refunds twice.
const QString kCancelRefused = u"a closed order refuses a second cancel, so none refunds twice; the order read after "
                               u"an unknown outcome shows whether it closed"_s;
const StoreChange kOrderCancelChange{KeloHttpMethod::post, u"api/order/v1/order/cancel"_s, Settle::safeToResend,
                                     kCancelRefused};
// Settled exactly like the ordinary cancel, so the caller of orderCancel handles an unknown
// outcome the same way whichever path the body selected.
const StoreChange kShopCancelChange{KeloHttpMethod::post, u"api/application/v1/shop/cancel"_s, Settle::safeToResend,
                                    kCancelRefused};
const StoreChange kOrderNullifyChange{KeloHttpMethod::post, u"api/order/v1/order/nullify"_s, Settle::safeToResend,
                                      u"it sets the order voided; a voided order refuses a second void"_s};
const StoreChange kOrderFinishMakeChange{KeloHttpMethod::post, u"api/order/v1/order/finish-make"_s,
                                         Settle::safeToResend, kStepRefused};
const StoreChange kOrderFinishChange{KeloHttpMethod::post, u"api/order/v1/order/finish"_s, Settle::safeToResend,
                                     kStepRefused};
// Mall twin of kOrderFinishChange. Accept, refuse, finish-make and send have no such twin: their
// bodies go to the ordinary path even when isShop is 1.
const StoreChange kShopFinishChange{KeloHttpMethod::post, u"api/application/v1/shop/finish"_s, Settle::safeToResend,
                                    kStepRefused};
const StoreChange kOrderSendChange{KeloHttpMethod::post, u"api/order/v1/order/send"_s, Settle::safeToResend,
                                   kStepRefused};
const StoreChange kExpressSendChange{KeloHttpMethod::post, u"api/order/v1/order/express-send"_s, Settle::safeToResend,
                                     kStepRefused};
const StoreChange kCancelDeliveryChange{KeloHttpMethod::post, u"api/order/v1/order/cancelDelivery"_s,
                                        Settle::safeToResend, kStepRefused};
const StoreChange kFinishDeliveryChange{KeloHttpMethod::post, u"api/order/v1/order/finish-delivery"_s,
                                        Settle::safeToResend, kStepRefused};
// Agreeing and refusing share this one path and differ only by the "type" in the body, which is
// why the reason has to cover both answers.
const StoreChange kPlatformAnswerChange{
    KeloHttpMethod::post, u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder"_s, Settle::safeToResend,
    u"it answers the platform's request once: an approval asked again has its answer already, a second refusal is "
    u"refused; the refund that follows is its own request"_s};

// The print commands: a second one prints one more copy.
const QString kOneMoreCopy = u"a second one prints one more copy of the tickets, nothing else"_s;
// Here a repeat does have an effect, unlike the order steps above, but it costs paper and neither
// money nor order state. That is why the print commands may be resent.
const StoreChange kOrderPrintChange{KeloHttpMethod::post, u"api/order/v1/order/orderPrint"_s, Settle::safeToResend,
                                    kOneMoreCopy};
const StoreChange kAfterPayPrintChange{KeloHttpMethod::post, u"api/order/v1/order/orderAfterPayPrint"_s,
                                       Settle::safeToResend, kOneMoreCopy};
const StoreChange kBatchPrintChange{KeloHttpMethod::post, u"api/order/v1/order/batch-print"_s, Settle::safeToResend,
                                    kOneMoreCopy};
const StoreChange kPayCodePrintChange{KeloHttpMethod::post, u"api/application/v1/payCode/payCodeOrderPrint"_s,
                                      Settle::safeToResend, kOneMoreCopy};

// A seller note is added to the order's notes: a second one adds it twice,
// and a note names neither the terminal nor the request.
const StoreChange kRemarkSubmitChange{KeloHttpMethod::post, u"api/order/v1/order/submit-remark"_s, Settle::toldUnknown,
                                      u"the order's notes are read again and shown before the cashier adds one more"_s};
// Resending is harmless because the request sets a value instead of adding one: the same address
// sent twice leaves the order with that address. The seller note above adds, and so is settled
// differently.
const StoreChange kUpdateAddressChange{KeloHttpMethod::post, u"api/order/v1/order/update-address"_s,
                                       Settle::safeToResend, u"it sets the order's delivery address"_s};
const StoreChange kBookingDateChange{KeloHttpMethod::post, u"api/order/v1/order/updateGoodsBookingDate"_s,
                                     Settle::safeToResend, u"it sets the order's booking day and slot"_s};

// Every collect request carries all the collection's entries, each in place
// of those sent before (every online attempt sends them again), and a paid
// order refuses another: a second one takes nothing twice.
const StoreChange kCollectChange{KeloHttpMethod::post, u"api/store/v1/assistant/order/after-pay-collect"_s,
                                 Settle::safeToResend,
                                 u"its entries replace those of the collect sent before and a paid order refuses "
                                 u"another; the collect information read after it shows whether the order is paid"_s};

// A refund gives money back; its record names neither the terminal nor the
// request, so no record proves it: the refund pages tell it unknown with the
// order's records, and the next Confirm reads them before it sends.
const QString kRefundUnknown = u"the order's refund records are read after it and before the next Confirm; a record "
                               u"alike proves nothing (another checkstand's may be the same)"_s;
// Resending blindly could pay out twice: if a refund of 10.00 was taken but its answer lost, a
// second submission could bring the total to 20.00. Changing this to safeToResend would remove
// that protection.
const StoreChange kRefundSubmitChange{KeloHttpMethod::post, u"api/order/v1/refund/submit-refund-data"_s,
                                      Settle::toldUnknown, kRefundUnknown};
const StoreChange kShopRefundSubmitChange{KeloHttpMethod::post, u"api/application/v1/shop/submit-refund-data"_s,
                                          Settle::toldUnknown, kRefundUnknown};
const StoreChange kPartRefundSubmitChange{KeloHttpMethod::post, u"api/order/v1/refund/submit-part-refund-data"_s,
                                          Settle::toldUnknown, kRefundUnknown};
// Unlike a fresh submission, a retry names an existing record by its logId, so a repeat meets that
// record's new state and is refused instead of refunding again.
const StoreChange kRetryRefundChange{KeloHttpMethod::post, u"api/order/v1/order/retryRefund"_s, Settle::safeToResend,
                                     u"a refund no longer failed refuses a second retry; the order read after an "
                                     u"unknown outcome shows whether it still is"_s};
const StoreChange kRefundCompleteChange{KeloHttpMethod::post, u"api/order/v1/order/refundComplete"_s,
                                        Settle::safeToResend,
                                        u"it marks the failed refund settled; a settled one refuses a second"_s};

}  // namespace

// A missing key or a value that is not a number counts as an ordinary order, and the type is
// tested before toReal reads it. Comparing as a real accepts both 1 and 1.0, while 0 or 2 stay on
// the ordinary path.
bool OrderApi::isShopBody(const Json& body) {
    const Json* shop = body.find(u"isShop");
    return shop && shop->isNumber() && shop->toReal() == 1.0;
}

// The map goes out untouched: no time is rebuilt and no key dropped, so the caller supplies
// finished parameters. It is wrapped in Json only to reuse isShopBody, and isShop itself is still
// sent.
Future<ApiOutcome<OrderListInterface>> OrderApi::orderListGet(const Json::Object& query) const {
    return apiCall<OrderListInterface>(orderListPath(isShopBody(Json(query))), KeloHttpMethod::get, {}, query, false);
}

// Works in a fixed order: check the days, store the rebuilt time in `query`, take a JSON snapshot,
// then drop keys from the snapshot. When the check fails, `query` is left unchanged.
Result<Json::Object> OrderApi::orderListQuery(OrderListReq& query) {
    // This also guards the two at() calls below. Entries after the second are ignored, and the two
    // days are not sorted, so the caller gives the earlier one first.
    if (!query.timeSpan || query.timeSpan->size() < 2)
        return Error::type(QStringLiteral("the order list query needs a first and a last day"));
    const QString first = dayTimeGet(query.timeSpan->at(0));
    const QString last = dayTimeGet(query.timeSpan->at(1));
    // The value is a string that looks like a JSON array, not a Json array. For days A and B it is
    // ["A 00:00:00", "B 23:59:59"], which covers both end days in full; timeType 5 sends the bare
    // days ["A", "B"].
    query.time = query.timeType == 5
                     ? QStringLiteral("[\"%1\", \"%2\"]").arg(first, last)
                     : QStringLiteral("[\"%1 00:00:00\", \"%2 23:59:59\"]").arg(first, last);
    // Has to follow the assignment to query.time, or the map would carry the previous time. Keys
    // are removed from this map only, so the query keeps its timeSpan and area for the next call.
    Json map = query.toJson();
    map.remove(u"timeSpan");
    // The area survives only if isShop and isGoodsBooking both hold 0, orderType is not -2 and an
    // area is given. With isShop 0, isGoodsBooking 0 and orderType 1 a chosen area is sent; leave
    // isShop empty and it is dropped, since an empty value counts as not 0.
    if (notZero(query.isShop) || notZero(query.isGoodsBooking) || query.orderType == -2 || query.areaCodeId.isEmpty())
        map.remove(u"areaCodeId");
    return std::move(map.toObject());
}

// The rebuilt time is in `query` before this returns, whatever becomes of the request, so a screen
// can show the range asked for without waiting for the answer.
Future<ApiOutcome<OrderListInterface>> OrderApi::orderListGetV2(OrderListReq& query, bool showMsg) const {
    // An empty isShop compares unequal to 1 and so selects the ordinary list, even though
    // orderListQuery treats the same empty value as a reason to leave out the area.
    const bool shop = query.isShop == 1;
    Result<Json::Object> params = orderListQuery(query);
    // Reported as unknown with the error's words, through a future that is already complete, so
    // callers need no separate path for a bad query. apiCall is not reached, which leaves showMsg
    // without effect here.
    if (!params) return Future<ApiOutcome<OrderListInterface>>::ready(ApiOutcome<OrderListInterface>::unknown({params.error().message}));
    return apiCall<OrderListInterface>(orderListPath(shop), KeloHttpMethod::get, {}, *params, showMsg);
}

Future<ApiOutcome<OrderDetailInterface>> OrderApi::orderDetailGet(qint64 id, bool notCheckStoreId) const {
    return apiCall<OrderDetailInterface>(QStringLiteral("api/order/v1/order/detail"), KeloHttpMethod::get, {},
                                         {{QStringLiteral("id"), Json(id)},
                                          {QStringLiteral("notCheckStoreId"), Json(notCheckStoreId)}});
}

Future<ApiOutcome<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>> OrderApi::thirdOrderDeliveryInfoGet(
    qint64 orderId) const {
    // A POST with the id in its body, yet it only asks, so it goes through ask and declares no
    // settlement.
    return ask<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>(
        QStringLiteral("api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo"), Json(idQuery("orderId", orderId)));
}

Future<ApiOutcome<BaseApiModelEx<BrandPrinterTimesLogListResp>>> OrderApi::brandPrinterTimesLogList(qint64 orderId) const {
    return apiCall<BaseApiModelEx<BrandPrinterTimesLogListResp>>(
        QStringLiteral("api/brand/v1/printer/store/brandPrinterTimesLogList"), KeloHttpMethod::get, {},
        idQuery("orderId", orderId));
}

Future<ApiOutcome<OrderPrintCount>> OrderApi::orderPrintCountGet(qint64 orderId, qint64 deskOrderId,
                                                                 qint64 orderType) const {
    // The counting happens on this side once the log has arrived. The lambdas capture the two
    // numbers by value and not `this`, because they may run after this call has returned and a
    // temporary OrderApi() is gone.
    return brandPrinterTimesLogList(orderId).map(
        [deskOrderId, orderType](const ApiOutcome<BaseApiModelEx<BrandPrinterTimesLogListResp>>& r) {
            // The outer map works on the future, this one on the outcome inside it. deskOrderId
            // and orderType are not sent to the back-end; they only steer how the log is counted.
            return r.mapAnswer([deskOrderId, orderType](const BaseApiModelEx<BrandPrinterTimesLogListResp>& log) {
                return OrderPrintCount::fromBrandPrinterTimesLogs(log.data, deskOrderId, orderType);
            });
        });
}

Future<ApiOutcome<OrderRefundDataCalcInterface>> OrderApi::orderRefundDataCalc(const Json& body) const {
    return ask<OrderRefundDataCalcInterface>(QStringLiteral("api/order/v1/refund/calc-refund-data"), body);
}

Future<ApiOutcome<BaseApiModelEx<OrderCanRefundInfoModel>>> OrderApi::orderCanRefundInfoGet(qint64 orderId) const {
    return apiCall<BaseApiModelEx<OrderCanRefundInfoModel>>(QStringLiteral("api/order/v1/refund/get-can-refund"),
                                                            KeloHttpMethod::get, {}, idQuery("orderId", orderId));
}

Future<ApiOutcome<OrderSendInfoInterface>> OrderApi::orderSendInfoGet(qint64 orderId) const {
    return apiCall<OrderSendInfoInterface>(QStringLiteral("api/order/v1/order/send-info"), KeloHttpMethod::get, {},
                                           idQuery("id", orderId));
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderAccept(const Json& body) const { return change(kOrderAcceptChange, body); }

Future<ApiOutcome<BaseApiModel>> OrderApi::orderRefuse(const Json& body) const { return change(kOrderRefuseChange, body); }

Future<ApiOutcome<BaseApiModel>> OrderApi::orderCancel(const Json& body) const {
    // Picking the constant picks path and settlement together: {isShop: 1} goes to shop/cancel, a
    // body without the key to order/cancel.
    return change(isShopBody(body) ? kShopCancelChange : kOrderCancelChange, body);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderNullify(qint64 id) const {
    return change(kOrderNullifyChange, Json(idQuery("id", id)));
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderFinishMake(const Json& body) const {
    return change(kOrderFinishMakeChange, body);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderFinish(const Json& body) const {
    // Uses the same test as orderCancel, so one body is routed alike by both operations.
    return change(isShopBody(body) ? kShopFinishChange : kOrderFinishChange, body);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderSend(const Json& body) const { return change(kOrderSendChange, body); }

Future<ApiOutcome<BaseApiModel>> OrderApi::orderExpressSend(const OrderExpressSendReq& req) const {
    return change(kExpressSendChange, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> OrderApi::cancelDelivery(qint64 orderId) const {
    return change(kCancelDeliveryChange, Json(idQuery("orderId", orderId)));
}

// The back-end names this parameter "id", while cancelDelivery just above sends "orderId"; the two
// keys are not interchangeable.
Future<ApiOutcome<BaseApiModel>> OrderApi::selfDeliveryFinish(qint64 id) const {
    return change(kFinishDeliveryChange, Json(idQuery("id", id)));
}

// Despite the Get in its name this is a POST that changes the store, so its unknown outcome is the
// caller's to handle. `type` is forwarded as given.
Future<ApiOutcome<BaseApiModel>> OrderApi::thirdTakeoutAgreeAndCancelOrderGet(qint64 orderId, qint64 type) const {
    return change(kPlatformAnswerChange,
                  Json::object({{QStringLiteral("orderId"), Json(orderId)}, {QStringLiteral("type"), Json(type)}}));
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderPrint(const Json& body) const { return change(kOrderPrintChange, body); }

Future<ApiOutcome<BaseApiModel>> OrderApi::orderAfterPayPrint(const Json& body) const {
    return change(kAfterPayPrintChange, body);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderBatchPrint(const Json& body) const {
    return change(kBatchPrintChange, body);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::payCodeOrderPrint(const Json& body) const {
    return change(kPayCodePrintChange, body);
}

Future<ApiOutcome<OrderRemarkInterface>> OrderApi::orderRemarkGet(qint64 orderId) const {
    return apiCall<OrderRemarkInterface>(QStringLiteral("api/order/v1/order/remark"), KeloHttpMethod::get, {},
                                         idQuery("orderId", orderId));
}

// The one operation outside the refunds that is settled as toldUnknown: after a lost answer the
// caller reads the notes, which orderRemarkGet fetches, before another is added.
Future<ApiOutcome<BaseApiModel>> OrderApi::orderRemarkSubmit(const Json& body) const {
    return change(kRemarkSubmitChange, body);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderUpdateAddress(const OrderUpdateAddressReq& req) const {
    return change(kUpdateAddressChange, req.toJson());
}

// `level` is appended to the path as it stands, so it must be a bare path segment. Level "city"
// with code 12 asks for address/city with code=12.
Future<ApiOutcome<BaseApiModelEx<AddressRegionListResp>>> OrderApi::addressRegions(const QString& level,
                                                                                   std::optional<qint64> code) const {
    Json::Object query;
    // Tests whether a code is present, not its value, so a code of 0 is still sent.
    if (code) query.emplace_back(QStringLiteral("code"), Json(*code));
    return apiCall<BaseApiModelEx<AddressRegionListResp>>(QStringLiteral("api/common/v1/address/") + level,
                                                          KeloHttpMethod::get, {}, query);
}

Future<ApiOutcome<BaseApiModel>> OrderApi::updateGoodsBookingDate(const OrderUpdateGoodsBookingDateReq& req) const {
    return change(kBookingDateChange, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>> OrderApi::orderCalculationDeliveryFeeGet(
    const Json& body) const {
    return ask<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>(
        QStringLiteral("api/order/v1/order/orderCalculationDeliveryFee"), body);
}

Future<ApiOutcome<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>>
OrderApi::orderCalculationRodazurededarDeliveryFeeGet(qint64 orderId) const {
    // The capital O in the last path segment is part of the address requested; aligning it with
    // the endpoint above would ask for a different path.
    return ask<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>(
        QStringLiteral("api/order/v1/order/OrderCalculationRodazurededarDeliveryFee"), Json(idQuery("orderId", orderId)));
}

Future<ApiOutcome<OrderDeliveryInfoInterface>> OrderApi::orderDeliveryInfoGet(qint64 orderId) const {
    return apiCall<OrderDeliveryInfoInterface>(QStringLiteral("api/order/v1/order/delivery-detail"),
                                               KeloHttpMethod::get, {}, idQuery("orderId", orderId));
}

Future<ApiOutcome<BaseApiModelEx<AreaPickupCodeListResp>>> OrderApi::areaPickupCodeList(
    const AreaPickupCodeListReq& req) const {
    // "araeSelfCode" and "areaSelfCodeList" are spelled differently and both go out as written, so
    // renaming either one changes the address requested.
    return apiCall<BaseApiModelEx<AreaPickupCodeListResp>>(
        QStringLiteral("api/application/v1/araeSelfCode/areaSelfCodeList"), KeloHttpMethod::get, {},
        req.toJson().toObject());
}

// The read that settles orderCollect: after a collect with a lost answer, it shows whether the
// order is paid.
Future<ApiOutcome<BaseApiModelEx<OrderAfterPayInfoResp>>> OrderApi::orderAfterPayInfoGet(qint64 orderId) const {
    return apiCall<BaseApiModelEx<OrderAfterPayInfoResp>>(QStringLiteral("api/store/v1/assistant/order/after-pay-info"),
                                                          KeloHttpMethod::get, {}, idQuery("orderId", orderId));
}

// Calls apiChange directly because the answer carries data. The body must hold the whole
// collection so far: after 30 in cash, adding 20 by card means sending both entries, since sending
// only the 20 would replace the 30.
Future<ApiOutcome<BaseApiModelEx<OrderCollectResp>>> OrderApi::orderCollect(const Json& body) const {
    return apiChange<BaseApiModelEx<OrderCollectResp>>(kCollectChange, body);
}

// Only asks what a full refund would involve; the order stays as it is until orderCancel is sent.
Future<ApiOutcome<BaseApiModelEx<OrderFullRefundInfoResp>>> OrderApi::orderCancelInfoGet(qint64 orderId) const {
    return ask<BaseApiModelEx<OrderFullRefundInfoResp>>(QStringLiteral("api/order/v1/refund/getFullRefundInfo"),
                                                        Json(idQuery("orderId", orderId)));
}

Future<ApiOutcome<BaseApiModelEx<OrderRefundInfoModel>>> OrderApi::orderRefundInfoGet(qint64 orderId, bool showMsg) const {
    return apiCall<BaseApiModelEx<OrderRefundInfoModel>>(QStringLiteral("api/order/v1/refund/detail-new"),
                                                         KeloHttpMethod::get, {}, idQuery("orderId", orderId), showMsg);
}

Future<ApiOutcome<BaseApiModelEx<ThirdTakeoutGetRefundDataResp>>> OrderApi::thirdTakeoutGetRefundDataGet(
    qint64 orderId) const {
    return ask<BaseApiModelEx<ThirdTakeoutGetRefundDataResp>>(
        QStringLiteral("api/application/v1/thirdTakeout/thirdTakeoutGetRefundData"), Json(idQuery("orderId", orderId)));
}

Future<ApiOutcome<BaseApiModel>> OrderApi::orderRefundSubmit(const Json& body) const {
    // Ordinary and mall submissions are both toldUnknown, so the choice of path does not alter how
    // the caller treats a lost answer.
    return change(isShopBody(body) ? kShopRefundSubmitChange : kRefundSubmitChange, body);
}

// There is no mall variant here: a partial refund goes to the order path without looking at
// isShop.
Future<ApiOutcome<BaseApiModel>> OrderApi::orderPartialRefundSubmit(const RefundPartialSubmitReq& req) const {
    return change(kPartRefundSubmitChange, req.toJson());
}

// Both ids are needed: orderId names the order and logId the failed refund within it that is to be
// tried again.
Future<ApiOutcome<BaseApiModel>> OrderApi::retryRefund(qint64 orderId, qint64 logId) const {
    return change(kRetryRefundChange,
                  Json::object({{QStringLiteral("orderId"), Json(orderId)}, {QStringLiteral("logId"), Json(logId)}}));
}

// "confirmed" is sent as true unconditionally, so any question to the cashier has to be answered
// before this is called. It records the refund as settled, where retryRefund attempts it again.
Future<ApiOutcome<BaseApiModel>> OrderApi::refundComplete(qint64 orderId, qint64 logId) const {
    return change(kRefundCompleteChange,
                  Json::object({{QStringLiteral("orderId"), Json(orderId)},
                                {QStringLiteral("logId"), Json(logId)},
                                {QStringLiteral("confirmed"), Json(true)}}));
}

}  // namespace kelo
