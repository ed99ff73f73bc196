/*
 * Carries out what an operator button stands for, chosen by its key. orderOperate opens a dialog
 * of its own for sending, rejecting, collecting and cancelling a postpaid order, and leaves the
 * remaining keys to a plain confirmation whose texts and request come from confirmFor. Requests go
 * through the OrderDetailRp, and several paths fetch the order again afterwards. Dialogs and
 * requests finish later, when the provider or a widget may be gone, so the callbacks hold
 * QPointers and test them first. openRefundException is a separate entry for refunds that need
 * handling by hand.
 */
#include "pages/order/widgets/operator/order_operate.h"

#include "i18n/translations.h"
#include "pages/order/dialogs/order_reject_dialog.h"
#include "pages/order/widgets/operator/order_operator_neighbours.h"
#include "pages/order/widgets/reason/order_cancel_dialog.h"
#include "pages/order/widgets/refund/refund_exception_dialog.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"

#include <QPointer>

#include <memory>

namespace kelo {

namespace {

struct OperateConfirm {
    QString title;
    QString content;
    // Gets the provider and the order id when it is called, so the record itself keeps no pointer.
    // Empty for a key without an entry.
    std::function<Future<bool>(OrderDetailRp*, qint64 id)> action;
};

OperateConfirm confirmFor(const QString& key, const OrderDetailRp* rp) {
    const auto& tr = t().order.operator_.confirmDialogs;
    // Read once when the dialog opens; 0 stands in while no detail is loaded. The cancel action
    // captures this value, and finish-make picks the delivery wording for type 1 and the pickup
    // wording for the rest.
    const qint64 type = rp->orderDetail() ? rp->orderDetail()->orderType : 0;
    if (key == u"cancel")
        return {tr.cancelTitle, tr.cancelContent,
                [type](OrderDetailRp* r, qint64 id) { return r->orderCancel(8, id, false, type); }};
    if (key == u"accept")
        return {tr.acceptTitle, tr.acceptContent, [](OrderDetailRp* r, qint64 id) { return r->orderAccept(id); }};
    if (key == u"finish-make")
        return {tr.finishMakeTitle, type == 1 ? tr.finishMakeDeliveryContent : tr.finishMakePickupContent,
                [](OrderDetailRp* r, qint64 id) { return r->orderFinishMake(id); }};
    if (key == u"finish")
        return {tr.finishTitle, tr.finishContent, [](OrderDetailRp* r, qint64 id) { return r->orderFinish(id); }};
    if (key == u"refuse")
        return {tr.refuseTitle, tr.refuseContent, [](OrderDetailRp* r, qint64 id) { return r->orderRefuse(id); }};
    if (key == u"finish-selfDelivery")
        return {tr.finishDeliveryTitle, tr.finishDeliveryContent,
                [](OrderDetailRp* r, qint64 id) { return r->orderSelfDeliveryFinish(id); }};
    if (key == u"cancel-delivery")
        return {tr.cancelDeliveryTitle, tr.cancelDeliveryContent,
                [](OrderDetailRp* r, qint64 id) { return r->orderCancelDelivery(id); }};
    // The empty action tells showOperateConfirm that confirming has nothing to run and just closes
    // the dialog.
    return {};
}

// Needs a provider that is not null, because confirmFor reads its order; orderOperate has checked
// that.
void showOperateConfirm(OrderDetailRp* rp, const QString& key, QWidget* context) {
    OperateConfirm c = confirmFor(key, rp);
    // State shared by the confirm callback and the continuation of its request. The dialog pointer
    // does not own the dialog, so the callback stored in the dialog does not keep it alive.
    struct Flow {
        QPointer<KeloAlertCustom> dialog;
        bool running = false;
    };
    auto flow = std::make_shared<Flow>();
    QPointer<OrderDetailRp> target(rp);
    KeloAlertActions actions;
    actions.onConfirm = [flow, target, action = c.action] {
        // A second tap while the operation runs does nothing.
        if (!flow->dialog || flow->running) return;
        if (!action || !target) {
            KeloNavigator::pop(flow->dialog.data(), 1);
            return;
        }
        // Set before the request starts, so that the guard above already holds while it is under
        // way.
        flow->running = true;
        // The result is ignored: the dialog closes after a failed operation as well as after a
        // successful one.
        action(target.data(), target->orderId()).then(flow->dialog.data(), [flow](bool) {
            flow->running = false;
            // The dialog can have been closed while the request ran, hence the second test.
            if (flow->dialog) KeloNavigator::pop(flow->dialog.data(), 1);
            flow->dialog = nullptr;
        });
    };
    auto* alert = new KeloAlertCustom({.title = c.title, .content = c.content, .height = 152}, std::move(actions));
    // The callbacks have to exist before the alert does, so the pointer is filled in afterwards,
    // but before the dialog is shown. While it is null, onConfirm returns at once.
    flow->dialog = alert;
    KeloNavigator::showDialog(context, alert);
}

// Rejects in one or two steps. With isAuth true the order is cancelled right after the first
// dialog; false and no value both lead to a second dialog that asks for an account and password.
void rejectFlow(OrderDetailRp* rp, QWidget* context, std::optional<bool> isAuth) {
    struct Choice {
        bool print = false;
        int refundType = 2;
    };
    // Written by the first dialog's onConfirm and read after this function has returned, so it is
    // shared and not a local. The defaults, no print and refund type 2, stand if onConfirm did not
    // run.
    auto choice = std::make_shared<Choice>();
    const qint64 type = rp->orderDetail() ? rp->orderDetail()->orderType : 0;
    QPointer<OrderDetailRp> target(rp);
    QPointer<QWidget> ctx(context);
    showOrderRejectDialog(context, {.orderId = rp->orderId(),
                                    .orderType = type,
                                    .onConfirm = [choice](bool print, int refundType) {
                                        choice->print = print;
                                        choice->refundType = refundType;
                                    }})
        .then(rp, [target, ctx, choice, type, isAuth](DialogResult r) {
            // No result or a result of 0 means that nothing was confirmed, and the order is left
            // as it is.
            if (!target || !r || *r == 0) return;
            const OrderCancelExtras extras{.refundType = choice->refundType};
            if (isAuth.value_or(false)) {
                // Fetches again whatever the outcome, whereas the path with credentials below
                // fetches only after a success.
                target->orderCancel(2, target->orderId(), choice->print, type, extras)
                    .then(target, [target](bool) { target->fetch(target->orderId()); });
                return;
            }
            if (!ctx) return;
            showOrderRejectAuthDialog(
                ctx, {.isWholeOrder = true,
                      .onConfirm = [target, choice, type](const QString& account, const QString& password) {
                          if (!target) return Future<bool>::ready(false);
                          // The dialog gets this future at once, and it is resolved when the
                          // cancel request answers, so the dialog learns whether the credentials
                          // led to a rejection.
                          Promise<bool> done;
                          target
                              ->orderCancel(2, target->orderId(), choice->print, type,
                                            {.authAccount = account,
                                             .authPassword = password,
                                             .refundType = choice->refundType})
                              .then(target, [target, done](bool ok) {
                                  if (ok) target->fetch(target->orderId());
                                  done.resolve(ok);
                              });
                          return done.future();
                      }});
        });
}

}  // namespace

void orderOperate(OrderDetailRp* rp, const QString& key, QWidget* context, std::optional<bool> isAuth) {
    if (!rp) return;
    QPointer<OrderDetailRp> target(rp);
    // A reference into the provider, used only before this function returns. The callbacks take
    // copies or go through target, since a later fetch may replace the order.
    const std::optional<OrderDetailModel>& order = rp->orderDetail();
    if (key == u"mall-send") {
        if (!order) return;
        showMallOrderSendDialogFor(context, *order, [target](const QList<OrderExpressSendItem>& shipments) {
            if (!target) return;
            target->orderExpressSend(OrderExpressSendReq{.expressData = shipments}).then(target, [target](bool) {
                // The operation is ended and the order fetched again whether or not sending
                // succeeded.
                target->endOperation();
                target->fetch(target->orderId());
            });
        });
        return;
    }
    if (key == u"order-send") {
        if (!order) return;
        showOrderDeliveryDialogFor(context, rp->orderId(), order->orderType, [target](const Json::Object& send) {
            if (!target) return Future<bool>::ready(false);
            // Unlike mall-send, this dialog waits for an answer. It is resolved last, after the
            // operation has ended and the fetch has been started.
            Promise<bool> done;
            target->orderSend(send).then(target, [target, done](bool ok) {
                target->endOperation();
                target->fetch(target->orderId());
                done.resolve(ok);
            });
            return done.future();
        });
        return;
    }
    if (key == u"reject") {
        rejectFlow(rp, context, isAuth);
        return;
    }
    if (key == u"collect") {
        if (!order) return;
        showOrderCollectDialogFor(context, *order).then(rp, [target](const QVariant& result) {
            // Only the text "success" triggers the fetch. A dialog closed without a result gives
            // an empty QVariant, whose text is empty, and nothing happens.
            if (target && result.toString() == u"success") target->fetch(target->orderId(), {.updateLs = true});
        });
        return;
    }
    if (key == u"cancel-postpaid") {
        // Works without a loaded order too: the type is then left empty, not set to 0 as in the
        // plain cancel confirmation. Here the dialog also supplies the print choice, which is
        // fixed to false there.
        const std::optional<qint64> type = order ? std::optional<qint64>(order->orderType) : std::nullopt;
        showOrderCancelDialog(context, [target, type](bool print) {
            if (target) target->orderCancel(8, target->orderId(), print, type);
        });
        return;
    }
    showOperateConfirm(rp, key, context);
}

void openRefundException(OrderDetailRp* rp, QWidget* context, bool complete, qint64 logId, qint64 orderId) {
    // The line below dereferences the order on the strength of this check, so
    // refundExceptionOpenable must not return true without a loaded detail.
    if (!rp || !rp->refundExceptionOpenable(logId, orderId)) return;
    // A copy, so that what is submitted is the order the dialog showed, even if the provider
    // fetches another state in the meantime.
    const OrderDetailModel order = *rp->orderDetail();
    QPointer<OrderDetailRp> target(rp);
    // Missing details do not stop the dialog: an absent reason or refund way is shown as empty
    // text and an absent amount as 0.
    showRefundExceptionDialog(context, {.complete = complete,
                                        .failReason = order.abnormalReason.value_or(QString()),
                                        .refundWay = order.refundPayTypeText.value_or(QString()),
                                        .amount = order.refundLogAmount.value_or(0),
                                        .onConfirm = [target, order, complete] {
                                            if (!target) return Future<Result<bool>>::ready(false);
                                            return target->submitRefundException(order, complete);
                                        }});
}

}  // namespace kelo
