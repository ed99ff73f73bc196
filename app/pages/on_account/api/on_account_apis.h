#pragma once
// The on-account endpoints: holders, their records, the collected
// repayments, the repayment preview, submit, pay, pay-status poll and the
// refund of a repayment. No state: make one for each call.
//
//   OnAccountApi().onAccountPersonLsGet({.keywords = u""_s, .page = 1, .pageSize = 20})
//       .then(this, [this](const auto& r) { if (const auto* a = r.taken(); a && a->data) show(*a->data); });
//
// Every call comes back taken, refused or unknown (request/api_outcome.h).
// Only the pay-status poll is silent; the others let the HTTP client toast a
// refusal, and the reads a lost answer too. A change's lost answer is its
// caller's to tell, settled as its declaration beside it in the .cpp says.
#include "pages/on_account/api/on_account_apis_model.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class OnAccountApi {
public:
    // The store's personal on-account switch (personOnAccount) as the checkout, the collect
    // dialog and the payment settings read it: the first page of 10 holders; 0 on any failure.
    Future<qint64> personOnAccountGet() const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountPersonLsResp>>> onAccountPersonLsGet(const OnAccountPersonLsReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountPersonDetailResp>>> onAccountPersonDetailGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> personCreate(const OnAccountPersonEditReq& req) const;
    Future<ApiOutcome<BaseApiModel>> personEdit(const OnAccountPersonEditReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountDetailsResp>>> onAccountDetailsGet(const OnAccountDetailsReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountOrderListResp>>> onAccountOrderLsGet(const OnAccountOrderLsReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountOrderDetailResp>>> onAccountOrderDetailGet(qint64 orderId) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountRepaymentPreviewResp>>> onAccountRepaymentPreview(
        const OnAccountRepaymentPreviewReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountRepaymentOrderDetailsResp>>> onAccountRepaymentOrderDetailGet(
        qint64 orderId, const QString& orderNo) const;
    Future<ApiOutcome<BaseApiModelEx<OnAccountOrderSubmitResp>>> repaymentSubmit(const OnAccountRepaymentSubmitReq& req) const;
    // The body as the payment flow built it (orderId, payMethod, payType, authCode).
    Future<ApiOutcome<OrderPayInterface>> repaymentPay(const Json::Object& body) const;
    // The query as the pay dialog's poller passes it (orderId, isQuery); silent.
    Future<ApiOutcome<BaseApiModelEx<AssistantOnAccountOrderCheckPayResp>>> orderPayStatusCheck(
        const Json::Object& query) const;
    Future<ApiOutcome<BaseApiModel>> repaymentOrderRefund(qint64 orderId, const QString& remark) const;
};

}  // namespace kelo
