#pragma once
// The checkout's back-end calls: pricing the sale, submitting it, paying it,
// polling its pay status, cancelling an unpaid order, and the side services
// (exchange goods, reserve-desk payment, IC cards, on-account persons, pay
// passwords). No state: make one wherever it is needed.
//
// Each call comes back as one of three outcomes (request/api_outcome.h). The
// pay, pay-status and password calls are silent (the caller reports through
// its own texts); the others let the HTTP client toast a refusal. A pay, the
// submit and the cancel change the store: their lost answer is unknown and
// nothing of it is shown (`unknown()->told` is what to tell the cashier once
// the outcome is settled): the customer may have been charged, so the
// caller checks the status before anything new is paid.
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "pages/settlement/apis/side_service_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <functional>

namespace kelo {

class SettlementApi {
public:
    using PayFunction = std::function<Future<ApiOutcome<OrderPayInterface>>(const Json::Object& map)>;

    Future<ApiOutcome<OrderConfirmInterface>> orderConfirmV2(const OrderConfirmReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<OrderSubmitResp>>> orderSubmitV2(const OrderSubmitRequest& request) const;
    Future<ApiOutcome<OrderPayInterface>> orderPay(const Json::Object& map) const;
    Future<ApiOutcome<OrderPayResult>> orderPayStatusCheck(const Json::Object& map) const;
    Future<ApiOutcome<BaseApiModel>> orderCancel(const AssistantOrderCancelReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<SaleExchangeGoodsListModel>>> exchangeGoodsListGet(
        const ExchangeGoodsListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<ReserveOrderPaymentResp>>> reserveOrderPayment() const;
    Future<ApiOutcome<BaseApiModel>> verifyPayPassword(qint64 memberId, const QString& payPassword) const;
    Future<ApiOutcome<OrderPayInterface>> reserveOrderPay(const Json::Object& map) const;
    Future<ApiOutcome<BaseApiModelEx<ReserveCheckOrderPayResp>>> reserveCheckOrderPay(const Json::Object& map) const;
    Future<ApiOutcome<BaseApiModelEx<IcCardInfoResp>>> icCardInfoSearch(const QString& cardNo, double price) const;
    Future<ApiOutcome<BaseApiModel>> personVerifyPassword(const QString& payPassword, qint64 personId) const;
    Future<ApiOutcome<BaseApiModelEx<AssistantOnAccountPersonListResp>>> onAccountPersonListGet(
        const QString& keywords) const;

    // orderPay and reserveOrderPay as values, for the QR dialog's channel switch.
    static PayFunction orderPayFunction();
    static PayFunction reserveOrderPayFunction();
};

}  // namespace kelo
