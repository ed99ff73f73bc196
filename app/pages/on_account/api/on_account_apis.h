#pragma once
// The on-account endpoints: holders, their records, the collected
// repayments, the repayment preview, submit, pay, pay-status poll and the
// refund of a repayment. No state: make one for each call.
//
//   OnAccountApi().onAccountPersonLsGet({.keywords = u""_s, .page = 1, .pageSize = 20})
//       .then(this, [this](const auto& r) { if (r && r->code == 0) show(r->data); });
//
// Only the pay-status poll is silent; the others let the HTTP client toast a
// non-zero code. No answer, or one the strict readers reject, fails the call.
#include "pages/on_account/api/on_account_apis_model.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

namespace kelo {

class OnAccountApi {
public:
    // The store's personal on-account switch (personOnAccount) as the checkout, the collect
    // dialog and the payment settings read it: the first page of 10 holders; 0 on any failure.
    Future<qint64> personOnAccountGet() const;
    Future<Result<BaseApiModelEx<OnAccountPersonLsResp>>> onAccountPersonLsGet(const OnAccountPersonLsReq& req) const;
    Future<Result<BaseApiModelEx<OnAccountPersonDetailResp>>> onAccountPersonDetailGet(qint64 id) const;
    Future<Result<BaseApiModel>> personCreate(const OnAccountPersonEditReq& req) const;
    Future<Result<BaseApiModel>> personEdit(const OnAccountPersonEditReq& req) const;
    Future<Result<BaseApiModelEx<OnAccountDetailsResp>>> onAccountDetailsGet(const OnAccountDetailsReq& req) const;
    Future<Result<BaseApiModelEx<OnAccountOrderListResp>>> onAccountOrderLsGet(const OnAccountOrderLsReq& req) const;
    Future<Result<BaseApiModelEx<OnAccountOrderDetailResp>>> onAccountOrderDetailGet(qint64 orderId) const;
    Future<Result<BaseApiModelEx<OnAccountRepaymentPreviewResp>>> onAccountRepaymentPreview(
        const OnAccountRepaymentPreviewReq& req) const;
    Future<Result<BaseApiModelEx<OnAccountRepaymentOrderDetailsResp>>> onAccountRepaymentOrderDetailGet(
        qint64 orderId, const QString& orderNo) const;
    Future<Result<BaseApiModelEx<OnAccountOrderSubmitResp>>> repaymentSubmit(const OnAccountRepaymentSubmitReq& req) const;
    // The body as the payment flow built it (orderId, payMethod, payType, authCode).
    Future<Result<OrderPayInterface>> repaymentPay(const Json::Object& body) const;
    // The query as the pay dialog's poller passes it (orderId, isQuery); silent.
    Future<Result<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>> orderPayStatusCheck(
        const Json::Object& query) const;
    Future<Result<BaseApiModel>> repaymentOrderRefund(qint64 orderId, const QString& remark) const;
};

}  // namespace kelo
