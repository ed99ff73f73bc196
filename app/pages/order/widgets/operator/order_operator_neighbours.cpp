#include "pages/order/widgets/operator/order_operator_neighbours.h"

#include "i18n/translations.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "pages/order/widgets/delivery/mall_order_send_dialog.h"
#include "pages/order/widgets/delivery/order_delivery_dialog.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace kelo {

namespace {

const QColor kStatusRefunding{0xED, 0x7B, 0x2F};

}  // namespace

Future<QVariant> showOrderCollectDialogFor(const QWidget* context, const OrderDetailModel& order) {
    return showOrderCollectDialog(context, order);
}

void showOrderDeliveryDialogFor(const QWidget* context, qint64 orderId, qint64 orderType,
                                std::function<Future<bool>(const Json::Object&)> submit) {
    // The dialog closes itself on a true answer.
    showOrderDeliveryDialog(context, {.orderId = orderId,
                                      .orderType = orderType,
                                      .onConfirm = [submit = std::move(submit)](const Json& send) {
                                          if (!submit || !send.isObject()) return Future<bool>::ready(false);
                                          return submit(send.toObject());
                                      }});
}

void showMallOrderSendDialogFor(const QWidget* context, const OrderDetailModel& order,
                                std::function<void(const QList<OrderExpressSendItem>&)> submit) {
    showMallOrderSendDialog(context, order, std::move(submit));
}

Future<bool> openOrderRefundPage(const QWidget* context, const OrderDetailModel& order, bool partial) {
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

void showRefundExceptionDialog(const QWidget* context, RefundExceptionArgs args) {
    const auto& tr = t().order.continueRefundDialog;
    const QString content = args.reason + u'\n' + args.payTypeText + u' ' + numberText(args.amount);
    auto holder = std::make_shared<QPointer<KeloAlertCustom>>();
    auto busy = std::make_shared<bool>(false);
    auto* dialog = new KeloAlertCustom(
        {.title = args.complete ? tr.complete : tr.retry, .content = content, .height = 200},
        {.onConfirm = [holder, busy, confirm = std::move(args.onConfirm)] {
            if (*busy || !confirm) return;
            *busy = true;
            confirm().then(holder->data(), [holder, busy](const Result<bool>& r) {
                *busy = false;
                if (*holder && r && *r) KeloNavigator::pop(holder->data(), 1);
            });
        }});
    *holder = dialog;
    KeloNavigator::showDialog(context, dialog);
}

QWidget* makeRefundStatusTag(qint64 abnormalType, const QString& reason, QWidget* parent) {
    const auto& tr = t().order.list;
    const bool refunding = abnormalType == 1;
    auto* label = keloLabel(refunding ? tr.refundProcessing : tr.refundAbnormal, 14, 400,
                            refunding ? kStatusRefunding : KeloColor::danger, nullptr);
    const QString trimmed = reason.trimmed();
    const QString tip = refunding ? tr.refundProcessingTip : (trimmed.isEmpty() ? tr.refundFailure : trimmed);
    auto* tag = new KeloPopup(label, tip, 240, true, false, parent);
    tag->setObjectName(QStringLiteral("refundStatusTag"));
    return tag;
}

}  // namespace kelo
