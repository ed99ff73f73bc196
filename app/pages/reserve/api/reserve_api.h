#pragma once
// The reservation endpoints: the booking list and its day tabs, one booking
// with its pre-ordered goods, the store's booking settings, create or edit,
// finish, cancel, refund, and the bookings of listed desks. No state. Each
// call answers taken, refused (toasted by the client) or unknown; a change's
// lost answer is the caller's to settle as its declaration says.
//
//   ReserveApi().reserveDeskOrderListDetail(id).then(this, [](const auto& r) { ... });
#include "pages/reserve/api/reserve_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class ReserveApi {
public:
    template <typename T>
    using Reply = Future<ApiOutcome<BaseApiModelEx<T>>>;
    using Command = Future<ApiOutcome<BaseApiModel>>;

    Reply<ReserveDeskOrderListResp> reserveDeskOrderListGet(const ReserveDeskOrderListReq& req) const;
    Reply<ReserveDeskOrderListDateResp> reserveDeskOrderListDate() const;
    Reply<ReserveDeskOrderDetailRp> reserveDeskOrderListDetail(qint64 id) const;
    Reply<ReserveDeskOrderListDateRespNew> reserveDeskStoreDeskOrderGoodsGetNew(qint64 orderId) const;
    // `body`: empty, or {reserveTime: "yyyy-MM-dd HH:mm:00"}.
    Reply<ReserveDeskOrderConfirmRp> reserveDeskOrderConfirm(const Json& body) const;
    // The slot is folded into reserveTime with ":00"; time and timeSpan stay here.
    Reply<ReserveDeskOrderCreateResp> reserveDeskOrderCreate(const ReserveDeskOrderCreateReq& req) const;
    // finishType 0: arrived; 1: seated at the booked desk.
    Command reserveDeskOrderFinish(qint64 orderId, qint64 finishType) const;
    Command reserveDeskOrderCancel(qint64 orderId) const;
    Command reserveDeskOrderRefund(qint64 orderId) const;
    // `reserveTime`: "yyyy-MM-dd HH:mm" (no seconds), or "" for no slot.
    Reply<ReserveDeskStoreDeskListResp> reserveDeskStoreDeskListGet(const QList<qint64>& deskIds,
                                                                   const QString& reserveTime) const;

    // The bodies as sent (for the tests and the benchmarks).
    static Json listBody(const ReserveDeskOrderListReq& req);
    static Json createBody(const ReserveDeskOrderCreateReq& req);
};

}  // namespace kelo
