#pragma once
// Which rows the bill shows, built from the confirm answer, the request and
// the computed amounts: the totals, the discount and member-right rows in
// their fixed order, the amount due and the payments. The back-end decides
// every amount; this only chooses rows, titles, icons, signs and the close
// actions, which the caller supplies. Rows that would show 0 are left out.
#include "pages/customer/member_info/member_info_card.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/flow/computed_order_price.h"
#include "pages/settlement/flow/payment_selection_rules.h"
#include "pages/settlement/page/components/settlement_info_item.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

struct BillRowsInput {
    const OrderConfirmModel* answer = nullptr;  // none: zeros and empty lists
    OrderConfirmReq* request = nullptr;         // written by the reverse-checkout voucher step
    ComputedOrderPrice price;
    bool hasMember = false;
    qint64 verifyScene = 0;  // 0: group-buy coupons are verified while adding goods
    bool reverseMode = false;
    bool reverseRefundConfirmed = false;
    QList<CustomPayment> customPayments;  // the store's methods, for unnamed lines
};

// The close actions; each re-confirms the order in its own way.
struct BillRowActions {
    std::function<void()> tiktokCouponDel;
    std::function<void()> meituanCouponDel;
    std::function<void(std::optional<PaymentWay> way, std::optional<qint64> customPayType, QString skuId)>
        paymentWayCancel;
    std::function<void(PriceDropOrChange which)> dropOrChangeCancel;
    std::function<void()> orderCashierDiscountRemove;
    std::function<void(const AssistantOrderCashierDiscountGoods& discount)> goodsCashierDiscountRemove;
    std::function<void(EquityType kind)> equityRemove;
    std::function<void()> balanceRemove;  // asks first when promotions exclude the balance
    std::function<void()> depositRefund;
};

struct BillRow {
    QString key;  // "goodsTotal", "tiktokVoucher", "cash", ...: what tests and the display look for
    SettlementInfoItemSpec item;
    std::optional<SettlementInfoItemWithSubItemsSpec> folding;  // set: a folding row instead of item

    bool hasClose() const { return folding ? bool(folding->onDelete) : bool(item.onDelete); }
    QString title() const { return folding ? folding->title : item.title; }
    double amount() const;
};

// The discount and member-right rows between "Total Discount" and "Amount Due".
QList<BillRow> memberRightsRows(const BillRowsInput& in, const BillRowActions& actions);

// The bill's rows top to bottom; the separators are rows with the keys
// "discountCaption" (only over a non-empty discount list) and "dueLine".
QList<BillRow> billRows(const BillRowsInput& in, const BillRowActions& actions);

// The name of a custom payment line: its own, else that of the store's method
// of its type, else empty.
QString customPayName(const CustomPayItem& line, const QList<CustomPayment>& methods);

// The figure of the footer: the deposit surplus when above 0, else the
// remaining amount; negative when the remaining amount is below 0 or a
// surplus exists.
double remainingFigure(const ComputedOrderPrice& price);

}  // namespace kelo
