#pragma once
// The terminal's client of the back-end's table-service endpoints: the desk
// panel (areas, desks with their counts), a desk's open order, every desk
// operation, deposits, prints and the per-desk service fees. Each operation
// is one request through the HTTP client and answers taken, refused or
// unknown (request/api_outcome.h); a refusal is toasted by the client, a lost
// answer of a change is the caller's to tell and settle as the change's
// declaration beside its method says. None retries, none checks its
// arguments. No state: make one wherever it is needed.
//
// Bodies and queries keep the back-end's key order; a nullable key is always
// sent, as null when the caller gives nothing.
#include "pages/desk/api/desk_models.h"
#include "pages/desk/api/desk_requests.h"
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QString>

#include <optional>

namespace kelo {

class DeskConsoleApi {
public:
    template <typename T>
    using Reply = Future<ApiOutcome<BaseApiModelEx<T>>>;
    using Command = Future<ApiOutcome<BaseApiModel>>;

    // Desk panel.
    Reply<DeskAreaForConsole> deskAreaForConsole() const;
    Reply<DeskListForConsole> deskListForConsole(const DeskListForConsoleReq& req) const;
    // Quiet (`showMsg` false) where a refusal is read, not shown: a table read
    // back after a change whose answer was lost.
    Reply<DeskOrderDetail> deskOrderDetail(qint64 deskId, bool showMsg = true) const;

    // Opening and editing a desk order. memberId and reserveDeskOrderId 0: none.
    Command deskOpen(qint64 deskId, qint64 diningNum, qint64 memberId, const QString& remark,
                     qint64 reserveDeskOrderId) const;
    Command deskOrderAdd(const DeskOrderAddReq& req) const;
    Command deskDiscountSave(const DeskOrderAddReq& req) const;
    Command openDeskRemarkEdit(qint64 deskId, const QString& remark) const;
    Command deskDiningNumEdit(qint64 deskId, qint64 diningNum) const;
    Command deskLinkMember(qint64 deskId, qint64 memberId) const;

    // Clearing, moving and merging. Without the clear dialog print and
    // refundType go as null.
    Command deskClose(qint64 deskId, const QString& remark, std::optional<bool> print = std::nullopt,
                      std::optional<qint64> refundType = std::nullopt) const;
    Command deskTransform(qint64 deskId, qint64 deskOrderId, bool print) const;
    Command deskMerge(qint64 aimDeskId, qint64 fromDeskId) const;

    // Dishes.
    Command deskOrderDishTransform(const DeskOrderDishTransformReq& req) const;
    Command deskGoodsRefund(const DeskGoodsRefundReq& req) const;
    Reply<DeskOrderHoldOnDishes> deskOrderHoldOnDishes(qint64 deskOrderId) const;
    Command deskOrderDishesServe(const DeskOrderDishesServeReq& req) const;

    // Prints on this terminal's printers (the print engine's equipment id).
    // kitchenAllPrint and kitchenPrint are 0/1 flags.
    Command deskOrderPrint(const QString& cashierEquipmentId, qint64 deskOrderId, qint64 kitchenAllPrint,
                           qint64 kitchenPrint) const;
    Command orderEatInCustomerOrderPrint(const QString& cashierEquipmentId, qint64 deskOrderId,
                                         qint64 goodsOrderId) const;
    Command deskOrderWillCheckPrint(const QString& cashierEquipmentId, qint64 deskOrderId) const;

    // Bill and checkout states.
    Command deskWillCheckout(qint64 deskOrderId) const;
    Command deskOrderPayCancel(qint64 deskOrderId) const;
    Command deskOrderPayingNotice(qint64 deskId) const;
    Command deskOrderPayStatusCancel(qint64 deskId) const;
    Command deskOrderRollback(qint64 deskOrderId) const;

    // Deposits. deskDepositPayment sends the caller's map unchanged.
    Reply<DeskDepositSubmitResp> deskDepositSubmit(const DeskDepositSubmitReq& req) const;
    Future<ApiOutcome<OrderPayInterface>> deskDepositPayment(const Json::Object& params) const;
    // Quiet (`showMsg` false): a failure is the caller's to tell.
    Reply<DeskDepositPaymentQueryResp> deskDepositPaymentQuery(const DeskDepositPaymentQueryReq& req,
                                                               bool showMsg = true) const;

    // Settings and service fees. Exactly one of afterOrderId (a reverse
    // checkout's paid order) and deskId is given; the other goes as null.
    Reply<DeskRemarkConfig> deskRemarkConfGet() const;
    Reply<DeskServiceFeeResp> deskServiceFeeGet(std::optional<qint64> afterOrderId,
                                                std::optional<qint64> deskId) const;
    Command deskServiceFeeSave(const DeskServiceFeeSaveReq& req) const;
    Reply<DeskServiceFeeTimerInfo> deskServiceFeeTimerInfoGet(std::optional<qint64> afterOrderId,
                                                              std::optional<qint64> deskId) const;
    Command deskServiceFeeTimerStart(qint64 deskId) const;
    // time: "yyyy-MM-dd HH:mm:00", local.
    Command deskServiceFeeTimerModify(qint64 deskId, const QString& time) const;
};

}  // namespace kelo
