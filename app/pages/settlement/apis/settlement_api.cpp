/*
 * Turns each checkout step into one back-end request and hands back the future of its outcome,
 * keeping nothing between calls. Requests that only ask go through apiCall with a path and a
 * method. Submit, pay and cancel go through apiChange with a StoreChange record, which carries the
 * method and path and also says how a lost answer is settled. No order of calls is enforced here:
 * pricing, submitting, paying and reading the pay status in turn is up to the caller.
 */
#include "pages/settlement/apis/settlement_api.h"

#include "request/api_call.h"
#include "request/kelo_http_manager.h"
#include "request/store_change.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kConfirm = u"api/store/v1/assistant/order/confirm"_s;
const QString kCheckOrderPay = u"api/store/v1/assistant/order/check-order-pay"_s;
const QString kExchangeGoods = u"api/store/v1/assistant/exchangeGoods/list"_s;
// The back-end's path has a capital P; the other reserve-desk paths do not.
const QString kReservePayment = u"api/store/v1/assistant/reserveDesk/order-Payment"_s;
const QString kVerifyPayPassword = u"api/store/v1/assistant/member/assistantMemberVerifyPayPassword"_s;
const QString kReserveCheckOrderPay = u"api/store/v1/assistant/reserveDesk/check-order-pay"_s;
const QString kIcCard = u"api/application/v1/icCard/card/get"_s;
const QString kPersonVerifyPassword = u"api/store/v1/assistant/onAccount/person-verify-password"_s;
const QString kPersonList = u"api/store/v1/assistant/onAccount/person-list"_s;

// The Settle value and its text belong together: whoever changes how the checkout recovers from a
// lost answer has to change both. Submit is settled by reading records back, since a lost answer
// brings no order id to ask for.
const StoreChange kSettlementSubmit{
    KeloHttpMethod::post, u"api/store/v1/assistant/order/submit"_s, Settle::byRecordRead,
    u"read back by what it changes: the sale's own server cart found emptied, the reopened order found closed by "
    u"the reverse checkout; a table's order found paid or cleared is told, not taken (another terminal pays "
    u"tables too)"_s};
// Unlike the submit, a pay starts from an order that already exists, so its id is known even when
// the answer is lost.
const StoreChange kSettlementOrderPay{KeloHttpMethod::post, u"api/store/v1/assistant/order/orderPay"_s,
                                      Settle::byReturnedId,
                                      u"the order the submit made is held and its pay status read by its id "
                                      u"before anything is paid again"_s};
const StoreChange kSettlementReservePay{
    KeloHttpMethod::post, u"api/store/v1/assistant/reserveDesk/order-pay"_s, Settle::toldUnknown,
    u"its answer names no payment, and the booking's pay status reads paid the same after another terminal's "
    u"collection: read unpaid it may go again; read paid it is told unknown with the store's paid deposit, and "
    u"the next tap reads it again before anything is sent"_s};
const StoreChange kSettlementCancel{
    KeloHttpMethod::post, u"api/store/v1/assistant/order/cancel"_s, Settle::toldUnknown,
    u"an unpaid order's cancel leaves it held until its pay status is read; a reverse checkout's refund is told "
    u"unknown and the reopened order read before a second try"_s};

// Takes the value by copy so that its members can be moved out. Anything but an object, null
// included, becomes an empty object, and the request then simply has no query.
Json::Object objectOf(Json json) {
    return json.isObject() ? std::move(json).toObject() : Json::Object{};
}

}  // namespace

Future<ApiOutcome<OrderConfirmInterface>> SettlementApi::orderConfirmV2(const OrderConfirmReq& req) const {
    // Pricing the sale only asks.
    return apiCall<OrderConfirmInterface>(kConfirm, KeloHttpMethod::post, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<OrderSubmitResp>>> SettlementApi::orderSubmitV2(const OrderSubmitRequest& request) const {
    // A lost submit answer may stand for an order that exists: the checkout
    // tells it from a refusal, and tells the failure only if it was not.
    return apiChange<BaseApiModelEx<OrderSubmitResp>>(kSettlementSubmit, request.toJson());
}

Future<ApiOutcome<OrderPayInterface>> SettlementApi::orderPay(const Json::Object& map) const {
    // The last argument, false, keeps the HTTP client from toasting a refusal, because the caller
    // shows its own text. The map is sent as the body exactly as given; no key is checked or added
    // here.
    return apiChange<OrderPayInterface>(kSettlementOrderPay, Json(map), {}, false);
}

Future<ApiOutcome<OrderPayResult>> SettlementApi::orderPayStatusCheck(const Json::Object& map) const {
    // A GET has no body here, so the map goes in the fourth argument, the query. This goes through
    // apiCall, as reading the status changes nothing and may be repeated while polling.
    return apiCall<OrderPayResult>(kCheckOrderPay, KeloHttpMethod::get, {}, map, false);
}

Future<ApiOutcome<BaseApiModel>> SettlementApi::orderCancel(const AssistantOrderCancelReq& req) const {
    // The silent flag is left at its default, so a refused cancel is toasted by the HTTP client.
    // The same record serves the unpaid order and the reverse checkout's refund.
    return apiChange<BaseApiModel>(kSettlementCancel, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<SaleExchangeGoodsListModel>>> SettlementApi::exchangeGoodsListGet(
    const ExchangeGoodsListReq& req) const {
    // An unknown cart type is left out of the query (the HTTP client would
    // send a null as the bare key).
    Json::Object query = objectOf(req.toJson());
    // Only nulls go, zeros stay: with no cartType, deskId 5, scene 0 and no member, the query is
    // deskId=5, scene=0, memberId=0. The request itself is const and stays as it was.
    std::erase_if(query, [](const Json::Member& m) { return m.second.isNull(); });
    return apiCall<BaseApiModelEx<SaleExchangeGoodsListModel>>(kExchangeGoods, KeloHttpMethod::get, {}, query);
}

Future<ApiOutcome<BaseApiModelEx<ReserveOrderPaymentResp>>> SettlementApi::reserveOrderPayment() const {
    // The reservation's pay methods: a question, not a payment.
    return apiCall<BaseApiModelEx<ReserveOrderPaymentResp>>(kReservePayment, KeloHttpMethod::post, {}, {});
}

Future<ApiOutcome<BaseApiModel>> SettlementApi::verifyPayPassword(qint64 memberId, const QString& payPassword) const {
    // The password travels in the body, not in the query, and a wrong one is reported by the
    // caller, as the call is silent.
    return apiCall<BaseApiModel>(kVerifyPayPassword, KeloHttpMethod::post,
                                 Json::object({{u"memberId"_s, memberId}, {u"payPassword"_s, payPassword}}), {}, false);
}

Future<ApiOutcome<OrderPayInterface>> SettlementApi::reserveOrderPay(const Json::Object& map) const {
    // Answers with the same type as orderPay, which is what lets both fit one PayFunction.
    return apiChange<OrderPayInterface>(kSettlementReservePay, Json(map), {}, false);
}

Future<ApiOutcome<BaseApiModelEx<ReserveCheckOrderPayResp>>> SettlementApi::reserveCheckOrderPay(
    const Json::Object& map) const {
    // Its answer type differs from that of orderPayStatusCheck, so the two status reads cannot be
    // swapped the way the two pays can.
    return apiCall<BaseApiModelEx<ReserveCheckOrderPayResp>>(kReserveCheckOrderPay, KeloHttpMethod::get, {}, map, false);
}

Future<ApiOutcome<BaseApiModelEx<IcCardInfoResp>>> SettlementApi::icCardInfoSearch(const QString& cardNo,
                                                                                   double price) const {
    // The price goes along because the answer's availableDenom depends on it; a changed price
    // needs a new lookup.
    return apiCall<BaseApiModelEx<IcCardInfoResp>>(kIcCard, KeloHttpMethod::post,
                                                   Json::object({{u"cardNo"_s, cardNo}, {u"price"_s, price}}));
}

Future<ApiOutcome<BaseApiModel>> SettlementApi::personVerifyPassword(const QString& payPassword, qint64 personId) const {
    return apiCall<BaseApiModel>(kPersonVerifyPassword, KeloHttpMethod::post,
                                 Json::object({{u"personId"_s, personId}, {u"payPassword"_s, payPassword}}), {}, false);
}

Future<ApiOutcome<BaseApiModelEx<AssistantOnAccountPersonListResp>>> SettlementApi::onAccountPersonListGet(
    const QString& keywords) const {
    // Empty keywords are still sent, as an empty value; nothing is filtered out as it is for the
    // exchange goods.
    return apiCall<BaseApiModelEx<AssistantOnAccountPersonListResp>>(kPersonList, KeloHttpMethod::get, {},
                                                                     Json::Object{{u"keywords"_s, keywords}});
}

SettlementApi::PayFunction SettlementApi::orderPayFunction() {
    // The temporary SettlementApi is gone once the call has returned its future. That works
    // because the class has no state: a member that the request still needed later would have to
    // be kept alive by the lambda.
    return [](const Json::Object& map) { return SettlementApi().orderPay(map); };
}

SettlementApi::PayFunction SettlementApi::reserveOrderPayFunction() {
    return [](const Json::Object& map) { return SettlementApi().reserveOrderPay(map); };
}

}  // namespace kelo
