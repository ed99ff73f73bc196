#pragma once
// Which operations the operator bar offers for an order: a pure decision from
// the order, the signed-in account's permission keys and the brand's
// authorisation fallback (a cashier may cancel or refund without the right
// when another account authorises it). The bar draws what this returns.
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_side_models.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace kelo {

// How a button looks: filled in the accent colour, outlined, or filled grey
// (cancel, reject), orange (note) or red (refunds).
enum class OrderOperatorLook { primary, outline, grey, orange, red };

struct OrderOperatorMenuEntry {
    QString label;
    QString value;  // "false"/"true" for the continue-refund menu, else an action
    bool operator==(const OrderOperatorMenuEntry&) const = default;
};

struct OrderOperatorButton {
    // The action: an operation key of orderOperate ("accept", "reject", ...)
    // or one of the bar's own: "continue-refund", "reverse-checkout",
    // "refund-menu", "remark", "refund", "refund-partial", "go-table", "print".
    QString action;
    QString label;
    OrderOperatorLook look = OrderOperatorLook::primary;
    bool enabled = true;
    int width = 0;  // 0: as the label needs
    QList<OrderOperatorMenuEntry> menu;  // a menu button when not empty
};

struct OrderOperatorInputs {
    const QSet<QString>* permissions = nullptr;
    bool cashierAccountAuth = false;
    bool showPrintCount = false;
    OrderPrintCount printCount;
};

struct OrderOperatorDecision {
    std::optional<qint64> statusTag;  // the abnormal type when not 0
    QString statusReason;
    QList<OrderOperatorButton> left;
    QList<OrderOperatorButton> right;
    // What "reject" passes as isAuth: the account holds the cancel right
    // itself; false means the operation asks for an authorising account.
    bool cancelRight = false;

    // The actions of both groups, left to right.
    QStringList actions() const;
};

inline constexpr int kOrderPrintButtonWidth = 107;
inline constexpr int kOrderPrintButtonWidthWithCount = 120;
inline constexpr int kOrderRefundMenuWidth = 103;

OrderOperatorDecision decideOrderOperator(const OrderDetailModel& order, const OrderOperatorInputs& in);

}  // namespace kelo
