/*
 * Builds the requests for on-account holders, their orders and their repayments, and hands back
 * the typed outcome as a Future. Reads go out as GETs, mostly through onAccountGet, while changes
 * go through apiChange with a StoreChange constant that ties the path to the way a lost answer is
 * settled. The methods keep no state between calls, so the order of a repayment rests with the
 * caller: repaymentSubmit first, then repaymentPay, then orderPayStatusCheck.
 */
#include "pages/on_account/api/on_account_apis.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// Both prefixes end in a slash, so actions are appended bare: "person-list" gives
// "api/store/v1/onAccount/person-list". They must stay above the StoreChange constants, which join
// them during static initialisation, and that runs in order of definition.
const QString kOnAccount = u"api/store/v1/onAccount/"_s;
const QString kAssistant = u"api/store/v1/assistant/onAccount/"_s;

// The check compares two holder lists, so one has to be read before the send.
const StoreChange kOnAccountPersonCreate{
    KeloHttpMethod::post, kOnAccount + u"person-create"_s, Settle::byRecordRead,
    u"a holder listed after the send and not before it, with the name, mobile, note, limit and PIN switch sent"_s};
// Resending works because the values replace the old ones: a limit of 500 sent twice is still 500.
// A field that added to the stored value would break this.
const StoreChange kOnAccountPersonEdit{KeloHttpMethod::post, kOnAccount + u"person-edit"_s, Settle::safeToResend,
                                       u"sets the holder's fields to the values sent; the holder is read back"_s};
// The order's id arrives only in the answer, so after a lost one there is no id to poll by and the
// records must be read instead.
const StoreChange kOnAccountRepaymentSubmit{
    KeloHttpMethod::post, kOnAccount + u"repayment-submit"_s, Settle::toldUnknown,
    u"the holder's repayment records are read after a lost answer and before the next try"_s};
const StoreChange kOnAccountRepaymentPay{
    KeloHttpMethod::post, kAssistant + u"order-pay"_s, Settle::byReturnedId,
    u"the repayment order its submit returned is polled by its id, never paid again on a guess"_s};
// Written with its leading slash, as the back-end names it.
const StoreChange kOnAccountRepaymentRefund{
    KeloHttpMethod::post, u"/api/store/v1/onAccount/repayment-order-refund"_s, Settle::safeToResend,
    u"the store refuses a repayment refunded already; a lost answer reads the repayment back"_s};

// T can't be deduced from the arguments, so callers name it, and it is the whole response type
// including its BaseApiModelEx wrapper.
template <typename T>
Future<ApiOutcome<T>> onAccountGet(const QString& action, const Json::Object& query, bool showMsg = true) {
    return apiCall<T>(kOnAccount + action, KeloHttpMethod::get, {}, query, showMsg);
}
}  // namespace

Future<ApiOutcome<BaseApiModelEx<OnAccountPersonLsResp>>> OnAccountApi::onAccountPersonLsGet(
    const OnAccountPersonLsReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountPersonLsResp>>(u"person-list"_s, req.toJson().toObject());
}

Future<qint64> OnAccountApi::personOnAccountGet() const {
    return onAccountPersonLsGet({.keywords = QString(), .page = 1, .pageSize = 10})
        .map([](const ApiOutcome<BaseApiModelEx<OnAccountPersonLsResp>>& r) {
            const auto* a = r.taken();
            // A failed call or an answer without data also gives 0, so callers can't tell either
            // from a real count of 0.
            return a && a->data ? a->data->personOnAccount : qint64(0);
        });
}

Future<ApiOutcome<BaseApiModelEx<OnAccountPersonDetailResp>>> OnAccountApi::onAccountPersonDetailGet(qint64 id) const {
    return onAccountGet<BaseApiModelEx<OnAccountPersonDetailResp>>(u"person-detail"_s, {{u"id"_s, Json(id)}});
}

Future<ApiOutcome<BaseApiModel>> OnAccountApi::personCreate(const OnAccountPersonEditReq& req) const {
    return apiChange<BaseApiModel>(kOnAccountPersonCreate, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> OnAccountApi::personEdit(const OnAccountPersonEditReq& req) const {
    return apiChange<BaseApiModel>(kOnAccountPersonEdit, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<OnAccountDetailsResp>>> OnAccountApi::onAccountDetailsGet(
    const OnAccountDetailsReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountDetailsResp>>(u"details"_s, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<OnAccountOrderListResp>>> OnAccountApi::onAccountOrderLsGet(
    const OnAccountOrderLsReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountOrderListResp>>(u"order-list"_s, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<OnAccountOrderDetailResp>>> OnAccountApi::onAccountOrderDetailGet(qint64 orderId) const {
    return onAccountGet<BaseApiModelEx<OnAccountOrderDetailResp>>(u"order-detail"_s, {{u"orderId"_s, Json(orderId)}});
}

Future<ApiOutcome<BaseApiModelEx<OnAccountRepaymentPreviewResp>>> OnAccountApi::onAccountRepaymentPreview(
    const OnAccountRepaymentPreviewReq& req) const {
    return onAccountGet<BaseApiModelEx<OnAccountRepaymentPreviewResp>>(u"repayment-preview"_s, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<OnAccountRepaymentOrderDetailsResp>>> OnAccountApi::onAccountRepaymentOrderDetailGet(
    qint64 orderId, const QString& orderNo) const {
    // Both keys are sent on each call, even when orderNo is empty.
    return onAccountGet<BaseApiModelEx<OnAccountRepaymentOrderDetailsResp>>(
        u"repayment-order-detail"_s, {{u"orderId"_s, Json(orderId)}, {u"orderNo"_s, Json(orderNo)}});
}

Future<ApiOutcome<BaseApiModelEx<OnAccountOrderSubmitResp>>> OnAccountApi::repaymentSubmit(
    const OnAccountRepaymentSubmitReq& req) const {
    return apiChange<BaseApiModelEx<OnAccountOrderSubmitResp>>(kOnAccountRepaymentSubmit, req.toJson());
}

Future<ApiOutcome<OrderPayInterface>> OnAccountApi::repaymentPay(const Json::Object& body) const {
    return apiChange<OrderPayInterface>(kOnAccountRepaymentPay, Json(body));
}

Future<ApiOutcome<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>> OnAccountApi::orderPayStatusCheck(
    const Json::Object& query) const {
    // Calls apiCall directly because onAccountGet would put kOnAccount in front, and passes false
    // for showMsg as this read is repeated while polling.
    return apiCall<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>(kAssistant + u"check-order-pay"_s,
                                                                         KeloHttpMethod::get, {}, query, false);
}

Future<ApiOutcome<BaseApiModel>> OnAccountApi::repaymentOrderRefund(qint64 orderId, const QString& remark) const {
    // A repeat for the same orderId is refused once the first refund went through, so a refusal
    // after a lost answer can mean success.
    return apiChange<BaseApiModel>(kOnAccountRepaymentRefund,
                                   Json(Json::Object{{u"orderId"_s, Json(orderId)}, {u"remark"_s, Json(remark)}}));
}

}  // namespace kelo
