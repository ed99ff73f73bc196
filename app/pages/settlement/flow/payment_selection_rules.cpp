/*
 * Tells which payments and price edits are in force, and undoes them by editing the confirm
 * request in place. The request holds what was asked for and the answer what was applied; a null
 * answer counts as nothing applied. Taking something back writes an explicit false, zero or
 * rebuilt list instead of unsetting the field. The balance question is put to the cashier only
 * when the answer names promotions that would be lost.
 */
#include "pages/settlement/flow/payment_selection_rules.h"

#include "i18n/translations.h"
#include "pages/settlement/flow/computed_order_price.h"
#include "router/navigator.h"

namespace kelo {

PaymentUseStatus paymentUseCheck(const OrderConfirmReq& r, const OrderConfirmModel* a) {
    PaymentUseStatus s;
    s.onAccountUsed = r.onAccountPersonId.value_or(0) > 0;
    // Balance and IC card need both the request and an amount above zero in the answer: a balance
    // switched on with usedBalanceVal 0 is not a payment yet. On-account is reported apart and
    // does not set paymentUsed.
    s.paymentUsed = r.cash == true || r.customPayType.value_or(0) > 0 ||
                    (r.customPayData && !r.customPayData->isEmpty()) ||
                    (r.balanceDiscount && a && a->balanceData.usedBalanceVal > 0) ||
                    (r.iccardId.value_or(0) >= 1 && a && a->iccardData && a->iccardData->usedDenom > 0);
    s.priceSmallJoin = a && a->priceSmall.join;
    s.priceChangeJoin = a && a->priceChange.join;
    return s;
}

void priceDropOrChangeCancel(OrderConfirmReq& r, PriceDropOrChange which) {
    if (which == PriceDropOrChange::drop) {
        // Created when absent so that the request says join = false outright; the other fields of
        // an existing record stay as they are.
        if (!r.priceSmall) r.priceSmall = AssistantPriceSmall{};
        r.priceSmall->join = false;
    } else {
        if (!r.priceChange) r.priceChange = AssistantPriceChange{};
        r.priceChange->join = false;
    }
}

void paymentWayCancel(OrderConfirmReq& r, std::optional<PaymentWay> way, std::optional<qint64> customPayType,
                      const QString& skuId) {
    auto balance = [&] { r.balanceDiscount = false; };
    auto cash = [&] {
        r.cash = false;
        r.cashPrice = 0.0;
        r.giveChangePrice = 0.0;
    };
    auto iccard = [&] {
        r.iccardId = 0;
        r.iccardPrice = 0.0;
    };
    auto onAccount = [&] {
        r.onAccountPersonId = 0;
        r.onAccountPrice = 0.0;
        r.onAccountRemark = QString();
    };
    if (!way) {
        balance();
        cash();
        r.customPayData = QList<CustomPayItem>{};
        r.customPayType = 0;
        r.customPayPrice = 0.0;
        iccard();
        onAccount();
        return;
    }
    switch (*way) {
    case PaymentWay::balance: balance(); break;
    case PaymentWay::cash: cash(); break;
    case PaymentWay::custom: {
        // Without a customPayType nothing is kept, so all custom payments go. With type 2, a list
        // of types 1, 2, 2 keeps only the 1.
        QList<CustomPayItem> kept;
        if (customPayType)
            for (const auto& item : r.customPayData.value_or(QList<CustomPayItem>{}))
                if (item.customPayType != *customPayType) kept.append(item);
        r.customPayData = kept;
        syncLegacyCustomPay(r);
        break;
    }
    case PaymentWay::iccard: iccard(); break;
    case PaymentWay::meituan: r.saleMeituanVerifySelectedVoucherCoupon = QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>{}; break;
    case PaymentWay::tiktok: {
        // Vouchers are taken back by skuId, so an empty one changes nothing. Entries with no
        // verifyToken are dropped along with the named one.
        if (skuId.isEmpty()) break;
        QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> kept;
        for (const auto& v : r.saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}))
            if (v.skuId != skuId && !v.verifyToken.isEmpty()) kept.append(v);
        r.saleDouyinVerifySelectedVoucherCoupon = kept;
        break;
    }
    case PaymentWay::reserve: break;
    case PaymentWay::onaccount: onAccount(); break;
    }
}

QStringList balanceLimitedActivities(const OrderConfirmModel* a, const MoneyText& money) {
    QStringList out;
    if (!a) return out;
    const auto& names = t().settlement.orderInfo.fullReduce;
    if (const auto& fr = a->pluginFullreduceInfoNoCheckBalance; fr && fr->reduce > 0 && fr->limitBalance == 1) {
        const QString* name = nullptr;
        // A type outside 1 to 4 has no name to show, so that reduction is not listed and raises no
        // question by itself.
        switch (fr->fullReduceType) {
        case 1: name = &names.amountReduce; break;
        case 2: name = &names.amountDiscount; break;
        case 3: name = &names.countReduce; break;
        case 4: name = &names.countDiscount; break;
        default: break;
        }
        if (name) out << *name + money(fr->reduce);
    }
    if (const auto& nd = a->saleNdiscountInfoNoCheckBalance; nd && nd->join && nd->limitBalance == 1)
        out << nd->label + money(nd->discountPrice);
    if (const auto& lt = a->limitedTimeDiscountInfoNoCheckBalance; lt && lt->join && lt->limitBalance == 1)
        out << lt->tagName + money(lt->discountPrice);
    return out;
}

Future<bool> confirmBalanceSelection(const OrderConfirmModel* a, const MoneyText& money) {
    const QStringList lost = balanceLimitedActivities(a, money);
    if (lost.isEmpty()) return Future<bool>::ready(true);
    Navigator* nav = Global::navigator();
    // Without a navigator the cashier cannot be asked, so the balance is not used.
    if (!nav) return Future<bool>::ready(false);
    const auto& tr = t().settlement;
    AlertSpec alert;
    alert.title = tr.payment.cancelBalanceTitle;
    alert.content = tr.payment.selectBalanceContent(a ? a->balanceData.text : tr.orderInfo.balance, lost.join(u"、"));
    // The outline button keeps the balance; the primary one does without it.
    alert.cancelText = tr.payment.selectBalanceContinue;
    alert.confirmText = tr.payment.selectBalanceReject;
    // Only result 0 lets the balance be used; any other result gives false.
    return nav->showAlert(alert).map([](const DialogResult& r) { return r == 0; });
}

}  // namespace kelo
