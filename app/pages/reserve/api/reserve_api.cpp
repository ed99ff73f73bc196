#include "pages/reserve/api/reserve_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

Future<Result<BaseApiModelEx<ReserveDeskOrderDetailRp>>> ReserveApi::reserveDeskOrderListDetail(qint64 id) const {
    return apiCall<BaseApiModelEx<ReserveDeskOrderDetailRp>>(u"/api/application/v1/reserveDesk/reserve-desk-order-detail"_s,
                                                             KeloHttpMethod::get, {}, {{u"id"_s, Json(id)}});
}

}  // namespace kelo
