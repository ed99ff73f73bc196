/*
 * Passes the operator bar's requests on to the dialogs and pages that carry them out. The
 * functions keep no state: they copy the needed order fields into the callee's argument struct, or
 * hand the order over whole, and return the callee's future where there is one. The submit
 * callbacks are moved into the dialogs, which call them later.
 */
#include "pages/order/widgets/operator/order_operator_neighbours.h"

#include "i18n/translations.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/order/widgets/delivery/mall_order_send_dialog.h"
#include "pages/order/widgets/delivery/order_delivery_dialog.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"


namespace kelo {

Future<QVariant> showOrderCollectDialogFor(const QWidget* context, const OrderDetailModel& order) {
    return showOrderCollectDialog(context, order);
}

void showOrderDeliveryDialogFor(const QWidget* context, qint64 orderId, qint64 orderType,
                                std::function<Future<bool>(const Json::Object&)> submit) {
    // The dialog closes itself on a true answer.
    showOrderDeliveryDialog(context, {.orderId = orderId,
                                      .orderType = orderType,
                                      .onConfirm = [submit = std::move(submit)](const Json& send) {
                                          // An empty submit, or an answer from the dialog that is
                                          // not an object, yields a ready false. The dialog then
                                          // stays open and nothing is sent, and toObject() runs on
                                          // objects alone.
                                          if (!submit || !send.isObject()) return Future<bool>::ready(false);
                                          return submit(send.toObject());
                                      }});
}

void showMallOrderSendDialogFor(const QWidget* context, const OrderDetailModel& order,
                                std::function<void(const QList<OrderExpressSendItem>&)> submit) {
    showMallOrderSendDialog(context, order, std::move(submit));
}

Future<bool> openOrderRefundPage(const QWidget* context, const OrderDetailModel& order, bool partial) {
    // Both pages get the same four values, so the flag decides the page and nothing else. A
    // booking value other than 1 opens either page as an ordinary order.
    if (partial)
        return openPartialRefundPage(context, {.orderId = order.id,
                                               .orderType = order.orderType,
                                               .shownOrderType = order.orderType,
                                               .goodsBooking = order.isGoodsBooking == 1});
    return openFullRefundPage(context, {.orderId = order.id,
                                        .orderType = order.orderType,
                                        .shownOrderType = order.orderType,
                                        .goodsBooking = order.isGoodsBooking == 1});
}

}  // namespace kelo
