#pragma once
// The answer of a member-sale order submit (a top-up or a member card): the
// new order's id, or 0 for the back-end's refusal (a non-zero code), which
// made no order. Everything else fails the call: no answer, one without a
// code, one that took the order without naming it (code 0 without
// "orderId"), an unreadable one. Such a submit may have made its order: the
// caller looks it up instead of taking the sale as refused.
#include "pages/settlement/apis/order_submit_models.h"
#include "request/kelo_http_method.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <optional>

namespace kelo {

Result<qint64> submittedOrderId(const std::optional<Json>& answer);

// POSTs a pay call to path once, silently: Qt sends a request again by
// itself when its connection drops before the answer, which would charge
// twice. An answer of the back-end's is read as the pay model; none (lost,
// cut, not the back-end's envelope) fails the call with the client's message:
// the payment may have gone through, and only its status can tell.
Future<Result<OrderPayInterface>> payMemberSaleOnce(const QString& path, const Json& body);

// POSTs body to path once (the client shows a refusal) and reads the order
// id; the client's map of a failure fails the call.
Future<Result<qint64>> submitMemberSaleOrder(const QString& path, const Json& body);

}  // namespace kelo
