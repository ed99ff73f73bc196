#pragma once
// The reservations' requests that other screens make.
//
//   ReserveApi().reserveDeskOrderListDetail(id).then(this, [](const auto& r) { ... });
#include "pages/reserve/api/reserve_desk_order_detail.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class ReserveApi {
public:
    // GET reserveDesk/reserve-desk-order-detail?id=
    Future<Result<BaseApiModelEx<ReserveDeskOrderDetailRp>>> reserveDeskOrderListDetail(qint64 id) const;
    // POST reserveDesk/reserve-desk-order-finish {orderId, finishType}; finish type 1 seats the booking.
    Future<Result<BaseApiModel>> reserveDeskOrderFinish(qint64 orderId, qint64 finishType) const;
};

}  // namespace kelo
