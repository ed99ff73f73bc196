#pragma once
// The answer of a member-sale order submit (a top-up or a member card): the
// new order's id, 0 when no order was made. The back-end's refusal (a
// non-zero or missing code) is 0 after the client's toast; with code 0 the
// answer must carry "data" as an object, whose "orderId" is an integer or
// absent (0). Anything else, and no answer at all, fails the call.
#include "request/kelo_http_method.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <optional>

namespace kelo {

Result<qint64> submittedOrderId(const std::optional<Json>& answer);

// POSTs body to path once: Qt sends a request again by itself when its
// connection drops before the answer, which for an order submit or a payment
// would make a second order or charge twice. Completes as request() does (a
// lost answer is the client's local map).
Future<std::optional<Json>> postMemberSaleOnce(const QString& path, const Json& body, bool showMsg);

// POSTs body to path once (the client shows a refusal) and reads the order id.
Future<Result<qint64>> submitMemberSaleOrder(const QString& path, const Json& body);

}  // namespace kelo
