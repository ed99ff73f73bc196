#pragma once
// Whether the signed-in account may refund the order shown in the order
// detail by itself, must ask an authorising account, or may not refund at
// all. The right depends on the order's type (and, for a goods-booking
// order, the booking rights that offer the refund count too); without it
// the brand's refund setting decides whether an authorising account may
// stand in.
//
//   switch (refundPermissionFor(RefundKind::items, order, perms, cashierAccountAuth)) { ... }
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct OrderDetailModel;

enum class RefundKind {
    items,    // the refund by goods quantities
    partial,  // the refund of chosen lines or a free amount
};

enum class RefundPermission {
    direct,     // the account holds the right
    authorise,  // an authorising account must approve
    refused,    // neither: nothing may be sent
};

// The right of `kind` for an order of `orderType` (no loaded order: any
// type other than 3 and 4), and the booking right that also counts.
QString refundRightFor(RefundKind kind, std::optional<qint64> orderType);
QString bookingRefundRightFor(RefundKind kind);

RefundPermission refundPermissionFor(RefundKind kind, std::optional<qint64> orderType, bool goodsBooking,
                                     const QList<QString>& permissions, bool cashierAccountAuth);
// The same for the order as the detail holds it (absent: none loaded).
RefundPermission refundPermissionFor(RefundKind kind, const OrderDetailModel* order, const QList<QString>& permissions,
                                     bool cashierAccountAuth);

}  // namespace kelo
