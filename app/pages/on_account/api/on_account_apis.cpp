#include "pages/on_account/api/on_account_apis.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
const QString kOnAccount = u"api/store/v1/onAccount/"_s;
const QString kAssistant = u"api/store/v1/assistant/onAccount/"_s;

template <typename T>
Future<Result<T>> onAccountGet(const QString& action, const Json::Object& query, bool showMsg = true) {
    return legacyApiCall<T>(kOnAccount + action, KeloHttpMethod::get, {}, query, showMsg);
}

template <typename T>
Future<Result<T>> onAccountPost(const QString& path, const Json& body) {
    return legacyApiCall<T>(path, KeloHttpMethod::post, body);
}
}  // namespace

Future<Result<BaseApiModelEx<OnAccountPersonLsResp>>> OnAccountApi::onAccountPersonLsGet(
    const OnAccountPersonLsReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountPersonLsResp>>(u"person-list"_s, req.toJson().toObject());
}

Future<qint64> OnAccountApi::personOnAccountGet() const {
    return onAccountPersonLsGet({.keywords = QString(), .page = 1, .pageSize = 10})
        .map([](const Result<BaseApiModelEx<OnAccountPersonLsResp>>& r) {
            return r && r->code == 0 && r->data ? r->data->personOnAccount : qint64(0);
        });
}

Future<Result<BaseApiModelEx<OnAccountPersonDetailResp>>> OnAccountApi::onAccountPersonDetailGet(qint64 id) const {
    return onAccountGet<BaseApiModelEx<OnAccountPersonDetailResp>>(u"person-detail"_s, {{u"id"_s, Json(id)}});
}

Future<Result<BaseApiModel>> OnAccountApi::personCreate(const OnAccountPersonEditReq& req) const {
    return onAccountPost<BaseApiModel>(kOnAccount + u"person-create"_s, req.toJson());
}

Future<Result<BaseApiModel>> OnAccountApi::personEdit(const OnAccountPersonEditReq& req) const {
    return onAccountPost<BaseApiModel>(kOnAccount + u"person-edit"_s, req.toJson());
}

Future<Result<BaseApiModelEx<OnAccountDetailsResp>>> OnAccountApi::onAccountDetailsGet(
    const OnAccountDetailsReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountDetailsResp>>(u"details"_s, req.toJson().toObject());
}

Future<Result<BaseApiModelEx<OnAccountOrderListResp>>> OnAccountApi::onAccountOrderLsGet(
    const OnAccountOrderLsReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountOrderListResp>>(u"order-list"_s, req.toJson().toObject());
}

Future<Result<BaseApiModelEx<OnAccountOrderDetailResp>>> OnAccountApi::onAccountOrderDetailGet(qint64 orderId) const {
    return onAccountGet<BaseApiModelEx<OnAccountOrderDetailResp>>(u"order-detail"_s, {{u"orderId"_s, Json(orderId)}});
}

Future<Result<BaseApiModelEx<OnAccountRepaymentPreviewResp>>> OnAccountApi::onAccountRepaymentPreview(
    const OnAccountRepaymentPreviewReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountRepaymentPreviewResp>>(u"repayment-preview"_s, req.toJson().toObject());
}

Future<Result<BaseApiModelEx<OnAccountRepaymentOrderDetailsResp>>> OnAccountApi::onAccountRepaymentOrderDetailGet(
    qint64 orderId, const QString& orderNo) const {
    return onAccountGet<BaseApiModelEx<OnAccountRepaymentOrderDetailsResp>>(
        u"repayment-order-detail"_s, {{u"orderId"_s, Json(orderId)}, {u"orderNo"_s, Json(orderNo)}});
}

Future<Result<BaseApiModelEx<OnAccountOrderSubmitResp>>> OnAccountApi::repaymentSubmit(
    const OnAccountRepaymentSubmitReq& req) const {
    return onAccountPost<BaseApiModelEx<OnAccountOrderSubmitResp>>(kOnAccount + u"repayment-submit"_s, req.toJson());
}

Future<Result<OrderPayInterface>> OnAccountApi::repaymentPay(const Json::Object& body) const {
    return onAccountPost<OrderPayInterface>(kAssistant + u"order-pay"_s, Json(body));
}

Future<Result<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>> OnAccountApi::orderPayStatusCheck(
    const Json::Object& query) const {
    return legacyApiCall<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>(kAssistant + u"check-order-pay"_s,
                                                                        KeloHttpMethod::get, {}, query, false);
}

Future<Result<BaseApiModel>> OnAccountApi::repaymentOrderRefund(qint64 orderId, const QString& remark) const {
    // Written with its leading slash, as the back-end names it.
    return onAccountPost<BaseApiModel>(u"/api/store/v1/onAccount/repayment-order-refund"_s,
                                       Json(Json::Object{{u"orderId"_s, Json(orderId)}, {u"remark"_s, Json(remark)}}));
}

}  // namespace kelo
