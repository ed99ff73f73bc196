#include "pages/reserve/api/reserve_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

Future<Result<BaseApiModelEx<ReserveDeskOrderDetailRp>>> ReserveApi::reserveDeskOrderListDetail(qint64 id) const {
    return apiCall<BaseApiModelEx<ReserveDeskOrderDetailRp>>(u"/api/application/v1/reserveDesk/reserve-desk-order-detail"_s,
                                                             KeloHttpMethod::get, {}, {{u"id"_s, Json(id)}});
}

Future<Result<BaseApiModel>> ReserveApi::reserveDeskOrderFinish(qint64 orderId, qint64 finishType) const {
    return apiCall<BaseApiModel>(u"/api/application/v1/reserveDesk/reserve-desk-order-finish"_s, KeloHttpMethod::post,
                                 Json::object({{u"orderId"_s, Json(orderId)}, {u"finishType"_s, Json(finishType)}}));
}

}  // namespace kelo
