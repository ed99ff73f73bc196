#pragma once
// The answer of a member-sale order submit (a top-up or a member card): the
// new order's id, or 0 for the back-end's refusal (a non-zero code), which
// made no order. Everything else fails the read: no answer, one without a
// code, one that took the order without naming it (code 0 without
// "orderId"), an unreadable one. Such a submit may have made its order: its
// outcome is unknown, and the caller looks it up instead of taking the sale
// as refused.
#include "pages/settlement/apis/order_submit_models.h"
#include "request/api_outcome.h"
#include "request/store_change.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <optional>

namespace kelo {

Result<qint64> submittedOrderId(const std::optional<Json>& answer);

// POSTs a pay call silently (the caller words a refusal) and reads the pay
// model; a lost answer is unknown: the payment may have gone through, and
// only its status can tell.
Future<ApiOutcome<OrderPayInterface>> payMemberSaleOnce(const StoreChange& change, const Json& body);

// POSTs a submit (the client shows a refusal): taken with the new order's
// id, refused, or unknown (no answer, or one that names no order).
Future<ApiOutcome<qint64>> submitMemberSaleOrder(const StoreChange& change, const Json& body);

}  // namespace kelo
