#include "pages/order/api/order_api.h"

#include "request/api_call.h"

namespace kelo {

Future<Result<OrderListInterface>> OrderApi::orderListGet(const Json::Object& query) const {
    bool shop = false;
    for (const auto& [key, value] : query) {
        if (key == QLatin1StringView("isShop")) shop = value.isNumber() && value.toInt() == 1;
    }
    const QString path = shop ? QStringLiteral("api/application/v1/shop/orderList") : QStringLiteral("api/order/v1/order/list");
    return apiCall<OrderListInterface>(path, KeloHttpMethod::get, {}, query, false);
}

}  // namespace kelo
