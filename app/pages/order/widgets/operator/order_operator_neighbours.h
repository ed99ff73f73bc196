#pragma once
// The dialogs and pages of other areas that the operator bar and the order
// operations open: collect payment, delivery dispatch, mall shipping, the
// refund pages, the refund-exception dialog and the refund status tag. Each
// keeps the interface its owner gives it; the exception dialog and the tag
// are stand-ins until the refunds area lands.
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

// The exception dialog and the status tag stand in for the refunds area's.
inline const seam::StandIn refundExceptionDialogStandIn{"showRefundExceptionDialog", "pages/order", "refunds"};
inline const seam::StandIn refundStatusTagStandIn{"makeRefundStatusTag", "pages/order", "refunds"};

// The item refund page (or with `partial` the partial refund page) of the
// order the detail shows; true when the page closed after a refund.
Future<bool> openOrderRefundPage(const QWidget* context, const OrderDetailModel& order, bool partial);

struct RefundExceptionArgs {
    bool complete = false;  // false: retry the refund; true: it was refunded otherwise
    QString reason;
    QString payTypeText;
    double amount = 0;
    std::function<Future<Result<bool>>()> onConfirm;  // closes on true
};
// The failed refund's reason, tender and amount with its retry or complete
// confirmation; a tap outside does not close it.
void showRefundExceptionDialog(const QWidget* context, RefundExceptionArgs args);

// The refund status before the bar's buttons: "Refunding" in orange for
// type 1, else "Refund abnormal" in red; a tap shows the reason.
QWidget* makeRefundStatusTag(qint64 abnormalType, const QString& reason, QWidget* parent);

}  // namespace kelo
