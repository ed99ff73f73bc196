#pragma once
// The client of the order endpoints.
//
// Stateless; every holder makes its own. Each method sends one request and
// completes with its outcome (request/api_outcome.h): taken with the answer
// read by its model's reader, refused with the back-end's code and words
// (the client has shown them unless the call is silent), or unknown. A read
// that comes back unknown has been told by the client; a request that
// changes the store is declared beside its method with how its unknown
// outcome is settled, and that outcome is the caller's to tell. Nothing here
// shows anything or retries.
//
//   OrderApi().orderDetailGet(id, false).then(this, [this](const ApiOutcome<OrderDetailInterface>& r) {
//       if (const auto* a = r.taken(); a && a->data) show(*a->data);
//   });
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_list_models.h"
#include "pages/order/models/order_operation_models.h"
#include "pages/order/models/order_refund_record_models.h"
#include "pages/order/models/order_refund_calc_models.h"
#include "pages/order/models/order_side_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class OrderApi {
public:
    // GET "api/order/v1/order/list", or "api/application/v1/shop/orderList"
    // when the map's "isShop" is the integer 1, with the map as parameters.
    // Silent: a non-zero code shows no toast.
    Future<ApiOutcome<OrderListInterface>> orderListGet(const Json::Object& query) const;
    // The same endpoints with a list query: its "time" is rebuilt from
    // timeSpan (and stored into the query), timeSpan is not sent, and
    // "areaCodeId" only for ordinary lists with areas chosen. Unknown,
    // nothing sent, when timeSpan holds fewer than two days.
    Future<ApiOutcome<OrderListInterface>> orderListGetV2(OrderListReq& query, bool showMsg = true) const;
    // GET "api/order/v1/order/detail" with id and notCheckStoreId (false included).
    Future<ApiOutcome<OrderDetailInterface>> orderDetailGet(qint64 id, bool notCheckStoreId) const;
    // POST "api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo" {orderId}.
    Future<ApiOutcome<BaseApiModelEx<ThirdTakeoutStoreGetDeliveryInfoResp>>> thirdOrderDeliveryInfoGet(qint64 orderId) const;
    // GET "api/brand/v1/printer/store/brandPrinterTimesLogList" with orderId.
    Future<ApiOutcome<BaseApiModelEx<BrandPrinterTimesLogListResp>>> brandPrinterTimesLogList(qint64 orderId) const;
    // The order's print counts from its print log; a refused or unknown
    // outcome leaves the caller the all-zero counts.
    Future<ApiOutcome<OrderPrintCount>> orderPrintCountGet(qint64 orderId, qint64 deskOrderId, qint64 orderType) const;
    // POST "api/order/v1/refund/calc-refund-data" with the refund body as it is.
    Future<ApiOutcome<OrderRefundDataCalcInterface>> orderRefundDataCalc(const Json& body) const;
    // GET "api/order/v1/refund/get-can-refund" with orderId.
    Future<ApiOutcome<BaseApiModelEx<OrderCanRefundInfoModel>>> orderCanRefundInfoGet(qint64 orderId) const;
    // GET "api/order/v1/order/send-info" with id.
    Future<ApiOutcome<OrderSendInfoInterface>> orderSendInfoGet(qint64 orderId) const;

    // Order operations. Bodies go as they are; cancel, finish and the refund
    // submission go to the mall paths ("api/application/v1/shop/...") when the
    // body's "isShop" is the number 1, the key staying in the body.
    Future<ApiOutcome<BaseApiModel>> orderAccept(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderRefuse(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderCancel(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderNullify(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> orderFinishMake(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderFinish(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderSend(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderExpressSend(const OrderExpressSendReq& req) const;
    Future<ApiOutcome<BaseApiModel>> cancelDelivery(qint64 orderId) const;
    Future<ApiOutcome<BaseApiModel>> selfDeliveryFinish(qint64 id) const;
    // type 1 agrees to the platform's cancel request, 2 refuses it.
    Future<ApiOutcome<BaseApiModel>> thirdTakeoutAgreeAndCancelOrderGet(qint64 orderId, qint64 type) const;

    // Print commands: the back-end renders the tickets and pushes them to the
    // printers. The callers add the terminal's cashierEquipmentId.
    Future<ApiOutcome<BaseApiModel>> orderPrint(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderAfterPayPrint(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderBatchPrint(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> payCodeOrderPrint(const Json& body) const;

    Future<ApiOutcome<OrderRemarkInterface>> orderRemarkGet(qint64 orderId) const;
    Future<ApiOutcome<BaseApiModel>> orderRemarkSubmit(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderUpdateAddress(const OrderUpdateAddressReq& req) const;
    // GET "api/common/v1/address/<level>" ("province", "city", "area"), with
    // "code" only when one is given.
    Future<ApiOutcome<BaseApiModelEx<AddressRegionListResp>>> addressRegions(const QString& level,
                                                                         std::optional<qint64> code = std::nullopt) const;
    Future<ApiOutcome<BaseApiModel>> updateGoodsBookingDate(const OrderUpdateGoodsBookingDateReq& req) const;

    Future<ApiOutcome<BaseApiModelEx<OrderCalculationDeliveryFeeInterface>>> orderCalculationDeliveryFeeGet(
        const Json& body) const;
    Future<ApiOutcome<BaseApiModelEx<OrderCalculationRodazurededarDeliveryFeeResp>>>
    orderCalculationRodazurededarDeliveryFeeGet(qint64 orderId) const;
    Future<ApiOutcome<OrderDeliveryInfoInterface>> orderDeliveryInfoGet(qint64 orderId) const;
    Future<ApiOutcome<BaseApiModelEx<AreaPickupCodeListResp>>> areaPickupCodeList(const AreaPickupCodeListReq& req) const;

    Future<ApiOutcome<BaseApiModelEx<OrderAfterPayInfoResp>>> orderAfterPayInfoGet(qint64 orderId) const;
    Future<ApiOutcome<BaseApiModelEx<OrderCollectResp>>> orderCollect(const Json& body) const;
    Future<ApiOutcome<BaseApiModelEx<OrderFullRefundInfoResp>>> orderCancelInfoGet(qint64 orderId) const;

    // Refunds.
    // `showMsg` false: a failure is the caller's to tell.
    Future<ApiOutcome<BaseApiModelEx<OrderRefundInfoModel>>> orderRefundInfoGet(qint64 orderId, bool showMsg = true) const;
    Future<ApiOutcome<BaseApiModelEx<ThirdTakeoutGetRefundDataResp>>> thirdTakeoutGetRefundDataGet(qint64 orderId) const;
    // The refund pages settle an unknown outcome from the order's refund
    // records (refund/refund_submission.h).
    Future<ApiOutcome<BaseApiModel>> orderRefundSubmit(const Json& body) const;
    Future<ApiOutcome<BaseApiModel>> orderPartialRefundSubmit(const RefundPartialSubmitReq& req) const;
    // {orderId, logId}: try the failed refund again.
    Future<ApiOutcome<BaseApiModel>> retryRefund(qint64 orderId, qint64 logId) const;
    // {orderId, logId, confirmed: true}: the failed refund was settled otherwise.
    Future<ApiOutcome<BaseApiModel>> refundComplete(qint64 orderId, qint64 logId) const;

    // Whether a body asks for the mall paths: its "isShop" is the number 1.
    static bool isShopBody(const Json& body);

    // The query parameters orderListGetV2 sends for a query (its time
    // already rebuilt); public for the screens that show what was asked.
    static Result<Json::Object> orderListQuery(OrderListReq& query);
};

}  // namespace kelo
