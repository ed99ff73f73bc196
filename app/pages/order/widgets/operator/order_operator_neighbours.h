#pragma once
// The dialogs and pages of other areas that the operator bar and the order
// operations open: collect payment, delivery dispatch, mall shipping and the
// refund pages. Each keeps the interface its owner gives it. The failed-refund
// dialog and the refund status tag are the refund widgets' own
// (pages/order/widgets/refund/).
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_operation_models.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QVariant>
#include <QWidget>

#include <functional>

namespace kelo {

// Collects a pay-later order; a tap outside does not close it. The result
// is the text "success" after a collection.
Future<QVariant> showOrderCollectDialogFor(const QWidget* context, const OrderDetailModel& order);

// The delivery dispatch dialog; `submit` sends its map, and the dialog
// closes once that yields true.
void showOrderDeliveryDialogFor(const QWidget* context, qint64 orderId, qint64 orderType,
                                std::function<Future<bool>(const Json::Object& send)> submit);

// The mall shipping dialog; `submit` gets the shipments.
void showMallOrderSendDialogFor(const QWidget* context, const OrderDetailModel& order,
                                std::function<void(const QList<OrderExpressSendItem>&)> submit);

// The item refund page (or with `partial` the partial refund page) of the
// order the detail shows; true when the page closed after a refund.
Future<bool> openOrderRefundPage(const QWidget* context, const OrderDetailModel& order, bool partial);

}  // namespace kelo
