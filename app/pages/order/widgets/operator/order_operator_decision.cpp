/*
 * Decides which buttons an order offers, in which order and look, and which status tag goes with
 * them. It loads and sends nothing: the result follows from the order, the inputs and the current
 * translations. Rights and order state are first reduced to three refund flags, which the small
 * row builders then share. Orders of type 3 and orders paid afterwards return early with their own
 * short rows; only the rest reach the switch over the state.
 */
#include "pages/order/widgets/operator/order_operator_decision.h"

#include "i18n/translations.h"

namespace kelo {

// Left before right, the same order in which the bar lays its buttons out.
QStringList OrderOperatorDecision::actions() const {
    QStringList out;
    for (const OrderOperatorButton& b : left) out << b.action;
    for (const OrderOperatorButton& b : right) out << b.action;
    return out;
}

namespace {

// What the account holds itself, before the settings fallback is applied. Keeping the two apart
// lets cancelRight report the account's own right.
struct OperatorRights {
    bool refund = false;   // R
    bool cancel = false;   // C
    bool partial = false;  // P
    bool accept = false;
    bool refusal = false;
};

// The order type picks the group of keys. A booking order adds its own keys to the three refund
// rights but replaces those for accept and refusal: with only "CheckstandOrder.refund" and
// "CheckstandOrder.accept", a booking order of type 1 may be refunded but not accepted.
OperatorRights rightsFor(const OrderDetailModel& o, const QSet<QString>& perms) {
    auto has = [&perms](const char* key) { return perms.contains(QLatin1StringView(key)); };
    OperatorRights r;
    const bool booking = o.isGoodsBooking == 1;
    if (o.orderType == 3) {
        // A single key grants both rights here, and there is no key for a partial refund.
        r.refund = r.cancel = has("CheckstandCustomerPayCode.refund");
    } else if (o.orderType == 4) {
        r.refund = has("CheckstandOrderMall.refund");
        r.cancel = has("CheckstandOrderMall.refundOrder");
        r.partial = has("CheckstandOrderMall.refundPart");
    } else {
        r.refund = has("CheckstandOrder.refund");
        r.cancel = has("CheckstandOrder.refundOrder");
        r.partial = has("CheckstandOrder.refundPart");
    }
    if (booking) {
        r.refund = r.refund || has("CheckstandOrderBooking.refund");
        r.cancel = r.cancel || has("CheckstandOrderBooking.refundOrder");
        r.partial = r.partial || has("CheckstandOrderBooking.refundPart");
    }
    r.accept = has(booking ? "CheckstandOrderBooking.accept" : "CheckstandOrder.accept");
    r.refusal = has(booking ? "CheckstandOrderBooking.refusal" : "CheckstandOrder.refusal");
    return r;
}

// payMode 1 is tested first and so overrules the type: an order of type 4 in state 35 qualifies,
// but not with payMode 1, where only state 40 does.
bool refundEligibleState(const OrderDetailModel& o) {
    const qint64 s = o.state;
    if (o.payMode == 1) return s == 40;
    if (o.orderType == 4) return s == 20 || s == 30 || s == 35 || s == 40;
    return s == 20 || s == 30 || s == 40;
}

OrderOperatorButton button(const QString& action, const QString& label, OrderOperatorLook look) {
    return OrderOperatorButton{.action = action, .label = label, .look = look};
}

}  // namespace

OrderOperatorDecision decideOrderOperator(const OrderDetailModel& o, const OrderOperatorInputs& in) {
    static const QSet<QString> none;
    // A null set means no permissions. The empty set is static so that the reference stays valid.
    const QSet<QString>& perms = in.permissions ? *in.permissions : none;
    const auto& tr = t().order.operator_;
    OrderOperatorDecision d;

    // A missing type counts as 0, meaning normal. Any other value shows the tag and, through
    // `open`, switches off all three refund flags; only 2 and 3 can also bring up continue-refund.
    const qint64 abnormal = o.abnormalType.value_or(0);
    const bool exception = abnormal == 2 || abnormal == 3;
    if (abnormal != 0) {
        d.statusTag = abnormal;
        d.statusReason = o.abnormalReason.value_or(QString());
    }
    const OperatorRights r = rightsFor(o, perms);
    const bool fallback = in.cashierAccountAuth;
    // Without the fallback on purpose: the bar passes it to the "reject" flow, which asks for an
    // authorising account when it is false.
    d.cancelRight = r.cancel;
    const bool open = refundEligibleState(o) && abnormal == 0;
    // Each flag needs three things: an order open for refunds, the order's own consent to that
    // kind, and the account's right or the fallback.
    const bool cancelFlag = open && o.canRefundOrder && (r.cancel || fallback);
    bool refundFlag = open && o.canRefund && (r.refund || fallback);
    bool partialFlag = open && o.canRefundPartPrice && (r.partial || fallback);
    // Orders of a delivery platform are only ever cancelled whole.
    if (o.vazovevOrder.vazovevSource.value_or(1) != 0) refundFlag = partialFlag = false;
    // Counted after the platform rule, which can clear two flags; a missing source counts as 1
    // there and clears them too. 0 gives no refund button, 1 a direct button, 2 or 3 the menu.
    const int flags = int(cancelFlag) + int(refundFlag) + int(partialFlag);

    // The count appears only when asked for and above 0: 3 gives the label followed by "(3)" and
    // the wider button, 0 the plain label. It is a parameter because booking orders count another
    // ticket.
    auto printButton = [&](qint64 count) {
        const bool withCount = in.showPrintCount && count > 0;
        OrderOperatorButton b = button(QStringLiteral("print"),
                                       withCount ? tr.printReceipt + u'(' + QString::number(count) + u')'
                                                 : tr.printReceipt,
                                       OrderOperatorLook::outline);
        b.width = withCount ? kOrderPrintButtonWidthWithCount : kOrderPrintButtonWidth;
        return b;
    };
    auto cancelButton = [&] {
        return button(o.payMode == 1 ? QStringLiteral("cancel-postpaid") : QStringLiteral("cancel"), tr.cancel,
                      OrderOperatorLook::grey);
    };

    // This type uses none of the three flags: "reject" depends on canRefundOrder and the right or
    // fallback alone, whatever the state.
    if (o.orderType == 3) {
        if (o.state == 0) d.left << cancelButton();
        if (o.canRefundOrder && (r.cancel || fallback))
            d.right << button(QStringLiteral("reject"), tr.reject, OrderOperatorLook::red);
        d.right << printButton(in.printCount.orderPrint);
        return d;
    }

    auto reverseRow = [&] {
        if (o.orderType != 4 && o.orderType != 5 && o.canReverseCheckout &&
            perms.contains(QStringLiteral("CheckstandOrder.reverseCheckout")))
            d.left << button(QStringLiteral("reverse-checkout"), tr.reverseCheckout, OrderOperatorLook::outline);
    };
    // menuRow and singleRow exclude each other through the flag count, so callers run both and get
    // at most one refund button. With cancel and partial set, the menu holds "refund-partial" and
    // "reject" under the combined label.
    auto menuRow = [&] {
        if (flags < 2) return;
        OrderOperatorButton b = button(QStringLiteral("refund-menu"),
                                       cancelFlag ? tr.refundSlashReject : tr.refund, OrderOperatorLook::red);
        b.width = kOrderRefundMenuWidth;
        if (partialFlag) b.menu << OrderOperatorMenuEntry{tr.partialRefund, QStringLiteral("refund-partial")};
        if (refundFlag) b.menu << OrderOperatorMenuEntry{tr.goodsRefund, QStringLiteral("refund")};
        if (cancelFlag) b.menu << OrderOperatorMenuEntry{tr.fullOrderReject, QStringLiteral("reject")};
        d.left << b;
    };
    auto singleRow = [&] {
        if (flags != 1) return;
        if (refundFlag) d.left << button(QStringLiteral("refund"), tr.refund, OrderOperatorLook::red);
        else if (cancelFlag) d.left << button(QStringLiteral("reject"), tr.reject, OrderOperatorLook::red);
        else d.left << button(QStringLiteral("refund-partial"), tr.partialRefund, OrderOperatorLook::red);
    };
    auto remarkButton = [&] { return button(QStringLiteral("remark"), tr.remark, OrderOperatorLook::orange); };

    // The order's state plays no part in this row's own buttons; an unfinished desk order
    // (deskOrderFinish 0) adds the remark and the way to the desk.
    if (o.isAfterPay) {
        reverseRow();
        menuRow();
        if (o.deskOrderFinish == 0) d.left << remarkButton();
        singleRow();
        if (o.deskOrderFinish == 0)
            d.right << button(QStringLiteral("go-table"), tr.goToDesk, OrderOperatorLook::outline);
        d.right << printButton(in.printCount.orderPrint);
        return d;
    }

    // A booking order needs the booking key itself here. r.refund would not do, as it is also true
    // for an account that holds only the ordinary refund key.
    const bool continueRight = o.isGoodsBooking == 1 ? perms.contains(QStringLiteral("CheckstandOrderBooking.refund"))
                                                     : r.refund;
    if (exception && continueRight) {
        OrderOperatorButton b =
            button(QStringLiteral("continue-refund"), tr.continueRefund, OrderOperatorLook::outline);
        // Without a refund log there is nothing to retry or confirm, so the button is shown but
        // disabled.
        b.enabled = o.refundLogId > 0;
        b.menu = {{t().order.continueRefundDialog.retry, QStringLiteral("false")},
                  {t().order.continueRefundDialog.complete, QStringLiteral("true")}};
        d.left << b;
    }
    reverseRow();
    menuRow();
    // Only type 4 needs a permission to cancel in state 0.
    if (o.state == 0 && (o.orderType != 4 || perms.contains(QStringLiteral("CheckstandOrderMall.cancel"))))
        d.left << cancelButton();
    d.left << remarkButton();
    singleRow();

    const qint64 type = o.orderType;
    // Adds the next step for the state on the right. States not listed, such as 0 and 40, get just
    // the print button.
    switch (o.state) {
    case 10:
        if (r.accept) d.right << button(QStringLiteral("accept"), tr.accept, OrderOperatorLook::primary);
        if (r.refusal) d.right << button(QStringLiteral("refuse"), tr.refuse, OrderOperatorLook::grey);
        break;
    case 20:
        if (o.payMode == 1) d.right << button(QStringLiteral("cancel-postpaid"), tr.cancel, OrderOperatorLook::grey);
        d.right << button(QStringLiteral("finish-make"), tr.finishMake, OrderOperatorLook::primary);
        break;
    // Type 1 splits on deliveryTypeText: with a text the delivery can be cancelled, without one
    // the order can be sent. Type 4 needs the send permission, and the remaining types finish, or
    // collect the money first when payMode is 1.
    case 30:
        if (o.payMode == 1) d.right << button(QStringLiteral("cancel-postpaid"), tr.cancel, OrderOperatorLook::grey);
        if (type == 4 && perms.contains(QStringLiteral("CheckstandOrderMall.send")))
            d.right << button(QStringLiteral("mall-send"), tr.confirmShipment, OrderOperatorLook::primary);
        if (type == 1 && !o.deliveryTypeText.isEmpty())
            d.right << button(QStringLiteral("cancel-delivery"), tr.cancelDelivery, OrderOperatorLook::primary);
        if (type == 1 && o.deliveryTypeText.isEmpty())
            d.right << button(QStringLiteral("order-send"), tr.confirmShipment, OrderOperatorLook::primary);
        if (type != 1 && type != 4)
            d.right << (o.payMode == 1 ? button(QStringLiteral("collect"), tr.collect, OrderOperatorLook::primary)
                                       : button(QStringLiteral("finish"), tr.completed, OrderOperatorLook::primary));
        break;
    // Outside type 4 cancelling the delivery is always offered; a deliveryType of -1 puts
    // finish-selfDelivery in front of it, giving two buttons.
    case 35:
        if (type == 4 && perms.contains(QStringLiteral("CheckstandOrderMall.finish")))
            d.right << button(QStringLiteral("finish"), tr.confirmReceipt, OrderOperatorLook::primary);
        if (type != 4 && o.deliveryType == -1)
            d.right << button(QStringLiteral("finish-selfDelivery"), tr.finishDelivery, OrderOperatorLook::primary);
        if (type != 4)
            d.right << button(QStringLiteral("cancel-delivery"), tr.cancelDelivery, OrderOperatorLook::primary);
        break;
    default:
        break;
    }
    // Comes last in every row, so the print button stays at the right end.
    d.right << printButton(o.isGoodsBooking == 1 ? in.printCount.preOrderPrint : in.printCount.orderPrint);
    return d;
}

}  // namespace kelo
