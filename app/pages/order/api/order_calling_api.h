#pragma once
// The client of the meal-screen endpoints behind the order-calling board.
//
// Stateless; every user makes its own. Each method sends one request and
// completes with its outcome: a refusal has been shown by the client, as has
// an unknown outcome of the list; a step's unknown outcome is its caller's
// to tell (each is declared beside its method with how it is settled).
//
//   OrderCallingApi().orderCallingLsGet(query).then(this, [this](const auto& r) {
//       if (const auto* a = r.taken(); a && a->data) show(*a->data);
//   });
#include "pages/order/models/order_calling_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QList>

namespace kelo {

class OrderCallingApi {
public:
    // GET "api/application/v1/mealScreen/orderList" with the query's written
    // map as parameters (nulls included).
    Future<ApiOutcome<BaseApiModelEx<OrderCallingLsResp>>> orderCallingLsGet(const OrderCallingLsReq& query) const;
    // Finishes every listed order at once; `call` is true for one order
    // finished from the detail drawer, false for the bulk finish.
    Future<ApiOutcome<BaseApiModel>> orderCallingFinish(const QList<qint64>& orderIds, bool call) const;
    // Moves one order to its next calling status.
    Future<ApiOutcome<BaseApiModel>> orderChangeStatus(qint64 orderId) const;
    // Calls the order's number again.
    Future<ApiOutcome<BaseApiModel>> orderCallingRepeat(qint64 orderId) const;
};

}  // namespace kelo
