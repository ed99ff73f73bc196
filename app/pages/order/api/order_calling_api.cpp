/*
 * Builds the requests of the order-calling board and hands them to the shared request helpers,
 * holding no state of its own. The list read goes through apiCall; the finish, the step and the
 * repeated call go through apiChange, each with a StoreChange constant that carries its method,
 * its path and the way a lost answer is settled. A further change needs its own constant, chosen
 * by whether sending it twice does harm.
 */
#include "pages/order/api/order_calling_api.h"

#include "request/api_call.h"
#include "request/store_change.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The step and the repeated call send one bare number, {"orderId":88012}; the finish uses the same
// key for an array and so builds its own body.
Json orderIdBody(qint64 orderId) {
    return Json::object({{QStringLiteral("orderId"), Json(orderId)}});
}

const StoreChange kCallingFinishChange{
    KeloHttpMethod::post, u"api/application/v1/mealScreen/mealScreenOneClickFinish"_s, Settle::safeToResend,
    u"it sets the orders completed; the store refuses it once one of them has left the board, and the list read "
    u"after an unknown outcome shows them"_s};
// Each one moves the order one status on: a second one moves it again.
const StoreChange kCallingStepChange{KeloHttpMethod::post, u"api/application/v1/mealScreen/incrementOrderStatus"_s,
                                     Settle::toldUnknown,
                                     u"the cashier is told it is unknown; the next scan of that ticket reads the order "
                                     u"and shows its status before a step is asked again"_s};
const StoreChange kCallAgainChange{KeloHttpMethod::post, u"api/application/v1/mealScreen/mealScreenCallAgain"_s,
                                   Settle::safeToResend, u"a second one calls the number once more, nothing else"_s};

}  // namespace

Future<ApiOutcome<BaseApiModelEx<OrderCallingLsResp>>> OrderCallingApi::orderCallingLsGet(
    const OrderCallingLsReq& query) const {
    // The empty argument is the body; the query's map goes last and becomes the URL parameters.
    return apiCall<BaseApiModelEx<OrderCallingLsResp>>(QStringLiteral("api/application/v1/mealScreen/orderList"),
                                                       KeloHttpMethod::get, {}, query.toJson().toObject());
}

Future<ApiOutcome<BaseApiModel>> OrderCallingApi::orderCallingFinish(const QList<qint64>& orderIds, bool call) const {
    // Order and duplicates go out as given, and a single id still makes an array, [5].
    Json::Array ids;
    ids.reserve(orderIds.size());
    for (qint64 id : orderIds) ids.emplace_back(id);
    return apiChange<BaseApiModel>(kCallingFinishChange, Json::object({{QStringLiteral("orderId"), Json(std::move(ids))},
                                                                      {QStringLiteral("call"), Json(call)}}));
}

Future<ApiOutcome<BaseApiModel>> OrderCallingApi::orderChangeStatus(qint64 orderId) const {
    return apiChange<BaseApiModel>(kCallingStepChange, orderIdBody(orderId));
}

Future<ApiOutcome<BaseApiModel>> OrderCallingApi::orderCallingRepeat(qint64 orderId) const {
    return apiChange<BaseApiModel>(kCallAgainChange, orderIdBody(orderId));
}

}  // namespace kelo
