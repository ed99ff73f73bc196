#pragma once
// The client of the order endpoints.
//
// Stateless. Each method sends one request through KeloHttpManager and
// completes with the answer read by its model's reader; a non-zero code or a
// transport failure is an envelope (its code and msg), an unreadable answer
// an error.
//
//   OrderApi().orderListGet(query).then(this, [this](const Result<OrderListInterface>& r) { ... });
#include "pages/order/models/order_list_models.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class OrderApi {
public:
    // GET "api/order/v1/order/list", or "api/application/v1/shop/orderList"
    // when the query's "isShop" is 1, with the query as parameters. Silent:
    // a non-zero code shows no toast.
    Future<Result<OrderListInterface>> orderListGet(const Json::Object& query) const;
};

}  // namespace kelo
