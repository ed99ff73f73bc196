#pragma once
// The dialog side of the order operations: for an operation key of the
// operator bar, the confirmation, reason or authorisation it needs first,
// then the matching operation of OrderDetailRp. The flow lives as long as its
// dialogs; callers do not wait for it.
//
//   orderOperate(rp, QStringLiteral("accept"), this);
//   orderOperate(rp, QStringLiteral("reject"), this, decision.cancelRight);
#include "pages/order/detail/order_detail_rp.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

// Keys: "mall-send", "order-send", "reject", "collect", "cancel-postpaid",
// "cancel", "accept", "finish-make", "finish", "refuse",
// "finish-selfDelivery", "cancel-delivery". Any other key shows an empty
// confirmation that only closes. `isAuth`: the account holds the cancel right
// itself; otherwise "reject" asks for an authorising account.
void orderOperate(OrderDetailRp* rp, const QString& key, QWidget* context, std::optional<bool> isAuth = std::nullopt);

// The refund-exception dialog of the loaded order's failed refund: retry it,
// or with `complete` confirm it was refunded otherwise. Opens nothing while
// an operation runs or for a log or order that is no longer the one shown.
void openRefundException(OrderDetailRp* rp, QWidget* context, bool complete, qint64 logId, qint64 orderId);

}  // namespace kelo
