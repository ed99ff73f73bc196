#pragma once
// The checkout's back-end calls: pricing the sale, submitting it, paying it,
// polling its pay status, cancelling an unpaid order, and the side services
// (exchange goods, reserve-desk payment, IC cards, on-account persons, pay
// passwords). No state: make one wherever it is needed.
//
// The pay, pay-status and password calls are silent (the caller reports
// through its own texts); the others let the HTTP client toast a non-zero
// code. The four pay and pay-status calls fail (Error::Kind::Io) when the
// back-end's answer never arrived or was not its own (a transport failure, a
// 5xx, a body cut short), and with a type error when it is unreadable: the
// customer may have been charged, so the caller must check the status before
// anything new is paid. The submit fails the same way when its answer is
// lost or unreadable; nothing of that is shown, and the error's message is
// what to tell the cashier once the sale is known not taken.
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "pages/settlement/apis/side_service_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <functional>

namespace kelo {

class SettlementApi {
public:
    using PayFunction = std::function<Future<Result<OrderPayInterface>>(const Json::Object& map)>;

    Future<Result<OrderConfirmInterface>> orderConfirmV2(const OrderConfirmReq& req) const;
    Future<Result<BaseApiModelEx<OrderSubmitResp>>> orderSubmitV2(const OrderSubmitRequest& request) const;
    Future<Result<OrderPayInterface>> orderPay(const Json::Object& map) const;
    Future<Result<OrderPayResult>> orderPayStatusCheck(const Json::Object& map) const;
    Future<Result<BaseApiModel>> orderCancel(const AssistantOrderCancelReq& req) const;
    Future<Result<BaseApiModelEx<SaleExchangeGoodsListModel>>> exchangeGoodsListGet(
        const ExchangeGoodsListReq& req) const;
    Future<Result<BaseApiModelEx<ReserveOrderPaymentResp>>> reserveOrderPayment() const;
    Future<Result<BaseApiModel>> verifyPayPassword(qint64 memberId, const QString& payPassword) const;
    Future<Result<OrderPayInterface>> reserveOrderPay(const Json::Object& map) const;
    Future<Result<BaseApiModelEx<ReserveCheckOrderPayResp>>> reserveCheckOrderPay(const Json::Object& map) const;
    Future<Result<BaseApiModelEx<IcCardInfoResp>>> icCardInfoSearch(const QString& cardNo, double price) const;
    Future<Result<BaseApiModel>> personVerifyPassword(const QString& payPassword, qint64 personId) const;
    Future<Result<BaseApiModelEx<AssistantOnAccountPersonListResp>>> onAccountPersonListGet(
        const QString& keywords) const;

    // orderPay and reserveOrderPay as values, for the QR dialog's channel switch.
    static PayFunction orderPayFunction();
    static PayFunction reserveOrderPayFunction();
};

}  // namespace kelo
