#pragma once
// The client of the order endpoints.
//
// Stateless; every holder makes its own. Each method sends one request
// through KeloHttpManager and completes with the answer read by its model's
// reader: a non-zero code or a transport failure is an envelope (its code and
// msg; the client has shown it unless the call is silent), an unreadable
// answer an error. Nothing here shows anything or retries.
//
//   OrderApi().orderDetailGet(id, false).then(this, [this](const Result<OrderDetailInterface>& r) { ... });
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_list_models.h"
#include "pages/order/models/order_operation_models.h"
#include "pages/order/models/order_refund_record_models.h"
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/order/models/order_side_models.h"
#include "request/lost_answer_told.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class OrderApi {
public:
    // GET "api/order/v1/order/list", or "api/application/v1/shop/orderList"
    // when the map's "isShop" is the integer 1, with the map as parameters.
    // Silent: a non-zero code shows no toast.
    Future<Result<OrderListInterface>> orderListGet(const Json::Object& query) const;
    // The same endpoints with a list query: its "time" is rebuilt from
    // timeSpan (and stored into the query), timeSpan is not sent, and
    // "areaCodeId" only for ordinary lists with areas chosen. Fails before
    // sending when timeSpan holds fewer than two days.
    Future<Result<OrderListInterface>> orderListGetV2(OrderListReq& query, bool showMsg = true) const;
    // GET "api/order/v1/order/detail" with id and notCheckStoreId (false included).
    Future<Result<OrderDetailInterface>> orderDetailGet(qint64 id, bool notCheckStoreId) const;
    // POST "api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo" {orderId}.
    Future<Result<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>> thirdOrderDeliveryInfoGet(qint64 orderId) const;
    // GET "api/brand/v1/printer/store/brandPrinterTimesLogList" with orderId.
    Future<Result<BaseApiModelEx<BrandPrinterTimesLogListResp>>> brandPrinterTimesLogList(qint64 orderId) const;
    // The order's print counts from its print log; all zero when the log
    // answers with a non-zero code. Fails only when the log cannot be read.
    Future<Result<OrderPrintCount>> orderPrintCountGet(qint64 orderId, qint64 deskOrderId, qint64 orderType) const;
    // POST "api/order/v1/refund/calc-refund-data" with the refund body as it is.
    Future<Result<OrderRefundDataCalcInterface>> orderRefundDataCalc(const Json& body) const;
    // GET "api/order/v1/refund/get-can-refund" with orderId.
    Future<Result<BaseApiModelEx<OrderCanRefundInfoModel>>> orderCanRefundInfoGet(qint64 orderId) const;
    // GET "api/order/v1/order/send-info" with id.
    Future<Result<OrderSendInfoInterface>> orderSendInfoGet(qint64 orderId) const;

    // Order operations. Bodies go as they are; cancel, finish and the refund
    // submission go to the mall paths ("api/application/v1/shop/...") when the
    // body's "isShop" is the number 1, the key staying in the body.
    Future<Result<BaseApiModel>> orderAccept(const Json& body) const;
    Future<Result<BaseApiModel>> orderRefuse(const Json& body) const;
    // With LostAnswerTold::byCaller as orderRefundSubmit: a cancel that refunds a paid order.
    Future<Result<BaseApiModel>> orderCancel(const Json& body, LostAnswerTold lostTold = LostAnswerTold::byClient) const;
    Future<Result<BaseApiModel>> orderNullify(qint64 id) const;
    Future<Result<BaseApiModel>> orderFinishMake(const Json& body) const;
    Future<Result<BaseApiModel>> orderFinish(const Json& body) const;
    Future<Result<BaseApiModel>> orderSend(const Json& body) const;
    Future<Result<BaseApiModel>> orderExpressSend(const OrderExpressSendReq& req) const;
    Future<Result<BaseApiModel>> cancelDelivery(qint64 orderId) const;
    Future<Result<BaseApiModel>> selfDeliveryFinish(qint64 id) const;
    // type 1 agrees to the platform's cancel request, 2 refuses it.
    Future<Result<BaseApiModel>> thirdTakeoutAgreeAndCancelOrderGet(qint64 orderId, qint64 type) const;

    // Print commands: the back-end renders the tickets and pushes them to the
    // printers. The callers add the terminal's cashierEquipmentId.
    Future<Result<BaseApiModel>> orderPrint(const Json& body) const;
    Future<Result<BaseApiModel>> orderAfterPayPrint(const Json& body) const;
    Future<Result<BaseApiModel>> orderBatchPrint(const Json& body) const;
    Future<Result<BaseApiModel>> payCodeOrderPrint(const Json& body) const;

    Future<Result<OrderRemarkInterface>> orderRemarkGet(qint64 orderId) const;
    Future<Result<BaseApiModel>> orderRemarkSubmit(const Json& body) const;
    Future<Result<BaseApiModel>> orderUpdateAddress(const OrderUpdateAddressReq& req) const;
    // GET "api/common/v1/address/<level>" ("province", "city", "area"), with
    // "code" only when one is given.
    Future<Result<BaseApiModelEx<AddressRegionListResp>>> addressRegions(const QString& level,
                                                                         std::optional<qint64> code = std::nullopt) const;
    Future<Result<BaseApiModel>> updateGoodsBookingDate(const OrderUpdateGoodsBookingDateReq& req) const;

    Future<Result<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>> orderCalculationDeliveryFeeGet(
        const Json& body) const;
    Future<Result<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>>
    orderCalculationRodazurededarDeliveryFeeGet(qint64 orderId) const;
    Future<Result<OrderDeliveryInfoInterface>> orderDeliveryInfoGet(qint64 orderId) const;
    Future<Result<BaseApiModelEx<AreaPickupCodeListResp>>> areaPickupCodeList(const AreaPickupCodeListReq& req) const;

    Future<Result<BaseApiModelEx<OrderAfterPayInfoResp>>> orderAfterPayInfoGet(qint64 orderId) const;
    Future<Result<BaseApiModelEx<OrderCollectResp>>> orderCollect(const Json& body) const;
    Future<Result<BaseApiModelEx<OrderFullRefundInfoResp>>> orderCancelInfoGet(qint64 orderId) const;

    // Refunds.
    // `showMsg` false: a failure is the caller's to tell.
    Future<Result<BaseApiModelEx<OrderRefundInfoModel>>> orderRefundInfoGet(qint64 orderId, bool showMsg = true) const;
    Future<Result<BaseApiModelEx<ThirdTakeoutGetRefundDataResp>>> thirdTakeoutGetRefundDataGet(qint64 orderId) const;
    // With LostAnswerTold::byCaller (the refund pages, which settle a lost
    // answer from the order's refund records) an answer lost or unreadable
    // is an error the client did not show: its message is to be told once
    // the refund is known not made.
    Future<Result<BaseApiModel>> orderRefundSubmit(const Json& body,
                                                   LostAnswerTold lostTold = LostAnswerTold::byClient) const;
    Future<Result<BaseApiModel>> orderPartialRefundSubmit(const RefundPartialSubmitReq& req,
                                                          LostAnswerTold lostTold = LostAnswerTold::byClient) const;
    // {orderId, logId}: try the failed refund again.
    Future<Result<BaseApiModel>> retryRefund(qint64 orderId, qint64 logId) const;
    // {orderId, logId, confirmed: true}: the failed refund was settled otherwise.
    Future<Result<BaseApiModel>> refundComplete(qint64 orderId, qint64 logId) const;

    // Whether a body asks for the mall paths: its "isShop" is the number 1.
    static bool isShopBody(const Json& body);

    // The query parameters orderListGetV2 sends for a query (its time
    // already rebuilt); public for the screens that show what was asked.
    static Result<Json::Object> orderListQuery(OrderListReq& query);
};

}  // namespace kelo
