#include "pages/settlement/apis/settlement_api.h"

#include "request/api_call.h"
#include "request/kelo_http_manager.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kConfirm = u"api/store/v1/assistant/order/confirm"_s;
const QString kSubmit = u"api/store/v1/assistant/order/submit"_s;
const QString kOrderPay = u"api/store/v1/assistant/order/orderPay"_s;
const QString kCheckOrderPay = u"api/store/v1/assistant/order/check-order-pay"_s;
const QString kCancel = u"api/store/v1/assistant/order/cancel"_s;
const QString kExchangeGoods = u"api/store/v1/assistant/exchangeGoods/list"_s;
// The back-end's path has a capital P; the other reserve-desk paths do not.
const QString kReservePayment = u"api/store/v1/assistant/reserveDesk/order-Payment"_s;
const QString kVerifyPayPassword = u"api/store/v1/assistant/member/assistantMemberVerifyPayPassword"_s;
const QString kReserveOrderPay = u"api/store/v1/assistant/reserveDesk/order-pay"_s;
const QString kReserveCheckOrderPay = u"api/store/v1/assistant/reserveDesk/check-order-pay"_s;
const QString kIcCard = u"api/application/v1/icCard/card/get"_s;
const QString kPersonVerifyPassword = u"api/store/v1/assistant/onAccount/person-verify-password"_s;
const QString kPersonList = u"api/store/v1/assistant/onAccount/person-list"_s;

Json::Object objectOf(Json json) {
    return json.isObject() ? std::move(json).toObject() : Json::Object{};
}

}  // namespace

Future<Result<OrderConfirmInterface>> SettlementApi::orderConfirmV2(const OrderConfirmReq& req) const {
    return legacyApiCall<OrderConfirmInterface>(kConfirm, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<OrderSubmitResp>>> SettlementApi::orderSubmitV2(const OrderSubmitRequest& request) const {
    // A lost submit answer may stand for an order that exists: the checkout
    // must tell it from a refusal, and tells the failure only if it was not.
    return legacyAnsweredCall<BaseApiModelEx<OrderSubmitResp>>(kSubmit, KeloHttpMethod::post, request.toJson(), {}, true,
                                                         LostAnswerTold::byCaller);
}

Future<Result<OrderPayInterface>> SettlementApi::orderPay(const Json::Object& map) const {
    return legacyAnsweredCall<OrderPayInterface>(kOrderPay, KeloHttpMethod::post, Json(map), {});
}

Future<Result<OrderPayResult>> SettlementApi::orderPayStatusCheck(const Json::Object& map) const {
    return legacyAnsweredCall<OrderPayResult>(kCheckOrderPay, KeloHttpMethod::get, {}, map);
}

Future<Result<BaseApiModel>> SettlementApi::orderCancel(const AssistantOrderCancelReq& req) const {
    return legacyApiCall<BaseApiModel>(kCancel, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<SaleExchangeGoodsListModel>>> SettlementApi::exchangeGoodsListGet(
    const ExchangeGoodsListReq& req) const {
    // An unknown cart type is left out of the query (the HTTP client would
    // send a null as the bare key).
    Json::Object query = objectOf(req.toJson());
    std::erase_if(query, [](const Json::Member& m) { return m.second.isNull(); });
    return legacyApiCall<BaseApiModelEx<SaleExchangeGoodsListModel>>(kExchangeGoods, KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModelEx<ReserveOrderPaymentResp>>> SettlementApi::reserveOrderPayment() const {
    return legacyApiCall<BaseApiModelEx<ReserveOrderPaymentResp>>(kReservePayment, KeloHttpMethod::post, {}, {});
}

Future<Result<BaseApiModel>> SettlementApi::verifyPayPassword(qint64 memberId, const QString& payPassword) const {
    return legacyApiCall<BaseApiModel>(kVerifyPayPassword, KeloHttpMethod::post,
                                 Json::object({{u"memberId"_s, memberId}, {u"payPassword"_s, payPassword}}), {}, false);
}

Future<Result<OrderPayInterface>> SettlementApi::reserveOrderPay(const Json::Object& map) const {
    return legacyAnsweredCall<OrderPayInterface>(kReserveOrderPay, KeloHttpMethod::post, Json(map), {});
}

Future<Result<BaseApiModelEx<ReserveCheckOrderPayResp>>> SettlementApi::reserveCheckOrderPay(
    const Json::Object& map) const {
    return legacyAnsweredCall<BaseApiModelEx<ReserveCheckOrderPayResp>>(
        kReserveCheckOrderPay, KeloHttpMethod::get, {}, map);
}

Future<Result<BaseApiModelEx<IcCardInfoResp>>> SettlementApi::icCardInfoSearch(const QString& cardNo,
                                                                               double price) const {
    return legacyApiCall<BaseApiModelEx<IcCardInfoResp>>(kIcCard, KeloHttpMethod::post,
                                                   Json::object({{u"cardNo"_s, cardNo}, {u"price"_s, price}}));
}

Future<Result<BaseApiModel>> SettlementApi::personVerifyPassword(const QString& payPassword, qint64 personId) const {
    return legacyApiCall<BaseApiModel>(kPersonVerifyPassword, KeloHttpMethod::post,
                                 Json::object({{u"personId"_s, personId}, {u"payPassword"_s, payPassword}}), {}, false);
}

Future<Result<BaseApiModelEx<AssistantOnAccountPersonListResp>>> SettlementApi::onAccountPersonListGet(
    const QString& keywords) const {
    return legacyApiCall<BaseApiModelEx<AssistantOnAccountPersonListResp>>(kPersonList, KeloHttpMethod::get, {},
                                                                     Json::Object{{u"keywords"_s, keywords}});
}

SettlementApi::PayFunction SettlementApi::orderPayFunction() {
    return [](const Json::Object& map) { return SettlementApi().orderPay(map); };
}

SettlementApi::PayFunction SettlementApi::reserveOrderPayFunction() {
    return [](const Json::Object& map) { return SettlementApi().reserveOrderPay(map); };
}

}  // namespace kelo
