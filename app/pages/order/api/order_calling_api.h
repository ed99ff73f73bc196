#pragma once
// The client of the meal-screen endpoints behind the order-calling board.
//
// Stateless; every user makes its own. Each method sends one request with the
// HTTP client's failure toast and completes with the envelope: a non-zero
// code has already been shown, the caller looks at the code first.
//
//   OrderCallingApi().orderCallingLsGet(query).then(this, [this](const auto& r) {
//       if (r && r->code == 0 && r->data) show(*r->data);
//   });
#include "pages/order/models/order_calling_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QList>

namespace kelo {

class OrderCallingApi {
public:
    // GET "api/application/v1/mealScreen/orderList" with the query's written
    // map as parameters (nulls included).
    Future<Result<BaseApiModelEx<OrderCallingLsResp>>> orderCallingLsGet(const OrderCallingLsReq& query) const;
    // Finishes every listed order at once; `call` is true for one order
    // finished from the detail drawer, false for the bulk finish.
    Future<Result<BaseApiModel>> orderCallingFinish(const QList<qint64>& orderIds, bool call) const;
    // Moves one order to its next calling status.
    Future<Result<BaseApiModel>> orderChangeStatus(qint64 orderId) const;
    // Calls the order's number again.
    Future<Result<BaseApiModel>> orderCallingRepeat(qint64 orderId) const;
};

}  // namespace kelo
