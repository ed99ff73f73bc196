#pragma once
// What the settlement page's panels share: the checkout's notifiers, the
// sale as the checkout reads it, and the neighbours the page reaches (the
// customer display, the store's custom methods, reverse checkout, the cart
// engine's discount removals). The page fills it once; tests fill their own.
// A hook left empty is skipped.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/settings/models/cash_settings.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/page/bill/settlement_bill_rows.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "provider/notifier.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QPointer>
#include <QStringList>
#include <QDateTime>
#include <QVariantMap>

#include <functional>

namespace kelo {

class SingleCashierDiscountConfig;

// The store's cashier discounts as the global state keeps them.
struct SettlementCashierDiscounts {
    StoreCashierDiscountCustom customSetting;
    QList<StoreCashierDiscountItem> orderDiscountList;
    QList<StoreCashierDiscountItem> goodsDiscountList;
    bool reduceOpen = false;  // the store's reduce switch
};

struct SettlementEnv {
    CheckoutNotifiers checkout;
    CheckoutServices services;
    // Announces a change of the sale the panels read besides the checkout's
    // notifiers (the member, the print choices).
    QPointer<Notifier> saleChanged;
    Seam<QList<CustomPayment>(), "SettlementEnv.customPayments", "pages/settlement"> customPayments;
    Seam<bool(), "SettlementEnv.reverseMode", "pages/settlement"> reverseMode;
    Seam<bool(), "SettlementEnv.reverseRefundConfirmed", "pages/settlement"> reverseRefundConfirmed;
    // What the reopened order of a reverse checkout still holds toward the
    // bill: what it was paid until its refund is made, then 0 (0 outside one).
    Seam<double(), "SettlementEnv.reverseStillPaid", "pages/settlement"> reverseStillPaid;
    // The customer display ("settlementPrice", "settlementGoods", "closeBusy").
    Seam<void(const QString& key, const QVariantMap& value), "SettlementEnv.display", "pages/settlement"> display;
    // The cart engine's and the desk order's cashier-discount removals; true when saved.
    Seam<Future<bool>(), "SettlementEnv.orderCashierDiscountRemove", "pages/settlement"> orderCashierDiscountRemove;
    Seam<Future<bool>(const AssistantOrderCashierDiscountGoods& discount), "SettlementEnv.goodsCashierDiscountRemove",
         "pages/settlement">
        goodsCashierDiscountRemove;
    // The member-rights gate; empty: allowed.
    Seam<Future<bool>(EquityType kind), "SettlementEnv.canAdjustEquity", "pages/settlement"> canAdjustEquity;
    // The store's cashier discounts and the cart's applied order discount (-1: none, 0: custom).
    Seam<SettlementCashierDiscounts(), "SettlementEnv.cashierDiscounts", "pages/settlement"> cashierDiscounts;
    Seam<qint64(), "SettlementEnv.appliedOrderDiscountId", "pages/settlement"> appliedOrderDiscountId;
    // True when no cart line qualifies for a discount of that goods range (the cart engine toasted why).
    Seam<bool(const QList<qint64>& goodsIds, qint64 goodsType), "SettlementEnv.orderDiscountVerify", "pages/settlement">
        orderDiscountVerify;
    // The cart engine's order-discount flows: a ready-made one (its reason asked
    // when it wants one) and the custom one; true when applied.
    Seam<Future<bool>(QWidget* from, const StoreCashierDiscountItem& discount), "SettlementEnv.applyOrderDiscount",
         "pages/settlement">
        applyOrderDiscount;
    Seam<Future<bool>(QWidget* from), "SettlementEnv.applyCustomOrderDiscount", "pages/settlement">
        applyCustomOrderDiscount;
    // Desk mode: marks the own change and saves the desk order's discounts; true when saved.
    Seam<Future<bool>(), "SettlementEnv.deskDiscountConfirm", "pages/settlement"> deskDiscountConfirm;
    // The line opened for an item discount; none: no item section.
    QPointer<SingleCashierDiscountConfig> singleDiscount;
    // A custom item discount keyed as "reduce" (an amount off) or a rate,
    // turned into an amount off of the edited line.
    Seam<StoreCashierDiscountItem(const QString& kind, double value), "SettlementEnv.itemReduceDiscount",
         "pages/settlement">
        itemReduceDiscount;
    // Puts the discount on the edited line (cart, server cart, or desk order).
    Seam<Future<bool>(const StoreCashierDiscountItem& item, const AssistantCashierDiscountJoinGoods& join),
         "SettlementEnv.applyItemDiscount", "pages/settlement">
        applyItemDiscount;
    // Opens a cart line (its index in the bag) for its item discounts.
    Seam<void(QWidget* from, qint64 index, const GoodsCartStruct& line), "SettlementEnv.editLine", "pages/settlement">
        editLine;
    // The same without the loading notice: the first line opened after each confirm.
    Seam<void(QWidget* from, qint64 index, const GoodsCartStruct& line), "SettlementEnv.editLineQuietly",
         "pages/settlement">
        editLineQuietly;
    // Fetches the add-on deal offers of the sale into the side state (nothing in desk mode).
    Seam<Future<bool>(), "SettlementEnv.fetchExchangeOffers", "pages/settlement"> fetchExchangeOffers;
    // The bag's order type: 0 takeout, 1 dine-in.
    Seam<qint64(), "SettlementEnv.bagOrderType", "pages/settlement"> bagOrderType;
    // The reservation's deposit refund; true when it succeeded.
    Seam<Future<bool>(qint64 depositOrderId, qint64 reserveDeskOrderId, bool print), "SettlementEnv.depositRefund",
         "pages/settlement">
        depositRefund;

    // The terminal's pay switches, the store's group-buy shops and the
    // account's permission keys, read when a panel is built.
    Seam<PaySettings(), "SettlementEnv.paySettings", "pages/settlement"> paySettings;
    Seam<QString(), "SettlementEnv.meituanStoreId", "pages/settlement"> meituanStoreId;
    Seam<QString(), "SettlementEnv.douyinStoreId", "pages/settlement"> douyinStoreId;
    Seam<QStringList(), "SettlementEnv.permissions", "pages/settlement"> permissions;
    // The on-account person list's personOnAccount (1 allows on-account pay).
    Seam<Future<qint64>(), "SettlementEnv.personOnAccount", "pages/settlement"> personOnAccount;
    // The pay dialogs of the checkout that open by a tile; empty: the tile does nothing.
    Seam<Future<QVariant>(const QWidget* context), "SettlementEnv.openBalancePay", "pages/settlement"> openBalancePay;
    Seam<Future<QVariant>(const QWidget* context), "SettlementEnv.openIcCardPay", "pages/settlement"> openIcCardPay;
    Seam<Future<QVariant>(const QWidget* context), "SettlementEnv.openOnAccountPay", "pages/settlement">
        openOnAccountPay;
    // The group-buy coupon entry (scan or type a code); the callback runs after a good lookup.
    Seam<void(const QWidget* context, bool meituan, std::function<void()> found),
         "SettlementEnv.verifyThirdPartyCoupon", "pages/settlement">
        verifyThirdPartyCoupon;
    // The cart lines coupons are matched against.
    Seam<QList<GoodsCartStruct>(), "SettlementEnv.shoppingList", "pages/settlement"> shoppingList;
    // The server cart's balance-bound price flags.
    Seam<bool(), "SettlementEnv.balanceBoundCart", "pages/settlement"> balanceBoundCart;

    // The sale's member record, for its card; empty: none.
    Seam<MemberSearchModel(), "SettlementEnv.member", "pages/settlement"> member;

    bool hasMember() const { return services.sale && services.sale().memberId > 0; }
    bool deskMode() const { return services.deskMode && services.deskMode(); }
    CheckoutSideState* side() const { return services.side ? services.side() : nullptr; }
    CashSettings cashSettings() const { return services.cashSettings ? services.cashSettings() : CashSettings{}; }
    const OrderConfirmModel* answer() const { return checkout.confirm ? checkout.confirm->answer() : nullptr; }
    ComputedOrderPrice price() const { return checkout.bill ? checkout.bill->state() : ComputedOrderPrice{}; }
    // Has the order confirmed again, not awaited.
    void reconfirm() const {
        if (checkout.confirm) checkout.confirm->orderConfirm();
    }
    void announce() const {
        if (saleChanged) emit saleChanged->changed();
    }
};

// Keeps the computed bill in step with the confirm answer and the request,
// for as long as `context` lives.
inline void keepBillComputed(const CheckoutNotifiers& checkout, QObject* context) {
    auto recompute = [checkout] {
        if (checkout.bill && checkout.request && checkout.confirm)
            checkout.bill->recompute(checkout.request->state(), checkout.confirm->answer());
    };
    if (checkout.confirm) QObject::connect(checkout.confirm.data(), &Notifier::changed, context, recompute);
    if (checkout.request) QObject::connect(checkout.request.data(), &Notifier::changed, context, recompute);
}

}  // namespace kelo
