/*
 * Maps a refund's kind and its order's type to the name of a right, then looks that name up in the
 * account's permissions. The overload taking an order only unpacks it and passes on to the one
 * that decides.
 */
#include "pages/order/refund/refund_permission.h"

#include "pages/order/models/order_detail_models.h"

namespace kelo {

QString refundRightFor(RefundKind kind, std::optional<qint64> orderType) {
    // A missing type becomes -1, which matches neither special case and so gets the ordinary order
    // rights.
    const qint64 type = orderType.value_or(-1);
    // Type 3 has one right for both kinds, so this check comes before `kind` is looked at.
    if (type == 3) return QStringLiteral("CheckstandCustomerPayCode.refund");
    const bool items = kind == RefundKind::items;
    if (type == 4) return items ? QStringLiteral("CheckstandOrderMall.refund") : QStringLiteral("CheckstandOrderMall.refundPart");
    return items ? QStringLiteral("CheckstandOrder.refund") : QStringLiteral("CheckstandOrder.refundPart");
}

QString bookingRefundRightFor(RefundKind kind) {
    return kind == RefundKind::items ? QStringLiteral("CheckstandOrderBooking.refund")
                                     : QStringLiteral("CheckstandOrderBooking.refundPart");
}

RefundPermission refundPermissionFor(RefundKind kind, std::optional<qint64> orderType, bool goodsBooking,
                                     const QList<QString>& permissions, bool cashierAccountAuth) {
    // The booking right is an alternative: either one is enough for a goods-booking order.
    const bool held = permissions.contains(refundRightFor(kind, orderType)) ||
                      (goodsBooking && permissions.contains(bookingRefundRightFor(kind)));
    if (held) return RefundPermission::direct;
    return cashierAccountAuth ? RefundPermission::authorise : RefundPermission::refused;
}

RefundPermission refundPermissionFor(RefundKind kind, const OrderDetailModel* order, const QList<QString>& permissions,
                                     bool cashierAccountAuth) {
    // A null order counts as no type and no booking.
    return refundPermissionFor(kind, order ? std::optional<qint64>(order->orderType) : std::nullopt,
                               order && order->isGoodsBooking == 1, permissions, cashierAccountAuth);
}

}  // namespace kelo
