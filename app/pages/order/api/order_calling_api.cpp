#include "pages/order/api/order_calling_api.h"

#include "request/api_call.h"

namespace kelo {

namespace {

Json orderIdBody(qint64 orderId) {
    return Json::object({{QStringLiteral("orderId"), Json(orderId)}});
}

}  // namespace

Future<Result<BaseApiModelEx<OrderCallingLsResp>>> OrderCallingApi::orderCallingLsGet(
    const OrderCallingLsReq& query) const {
    return legacyApiCall<BaseApiModelEx<OrderCallingLsResp>>(QStringLiteral("api/application/v1/mealScreen/orderList"),
                                                       KeloHttpMethod::get, {}, query.toJson().toObject());
}

Future<Result<BaseApiModel>> OrderCallingApi::orderCallingFinish(const QList<qint64>& orderIds, bool call) const {
    Json::Array ids;
    ids.reserve(orderIds.size());
    for (qint64 id : orderIds) ids.emplace_back(id);
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/application/v1/mealScreen/mealScreenOneClickFinish"),
                                 KeloHttpMethod::post,
                                 Json::object({{QStringLiteral("orderId"), Json(std::move(ids))},
                                               {QStringLiteral("call"), Json(call)}}));
}

Future<Result<BaseApiModel>> OrderCallingApi::orderChangeStatus(qint64 orderId) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/application/v1/mealScreen/incrementOrderStatus"),
                                 KeloHttpMethod::post, orderIdBody(orderId));
}

Future<Result<BaseApiModel>> OrderCallingApi::orderCallingRepeat(qint64 orderId) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/application/v1/mealScreen/mealScreenCallAgain"),
                                 KeloHttpMethod::post, orderIdBody(orderId));
}

}  // namespace kelo
