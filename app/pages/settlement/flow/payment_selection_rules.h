#pragma once
// The settlement page's rules for combining pay methods with order-level
// price edits: what is applied already, taking a pay method (or all) back,
// switching wipe-zero or the price change off, and the promotions a balance
// payment gives up. The edits are made in the request; the caller re-confirms.
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/flow/settlement_types.h"
#include "utils/future.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelo {

struct PaymentUseStatus {
    bool paymentUsed = false;      // cash, custom, or balance / IC card actually used
    bool priceSmallJoin = false;   // wipe-zero applied
    bool priceChangeJoin = false;  // price change applied
    bool onAccountUsed = false;    // an on-account person chosen
    bool operator==(const PaymentUseStatus&) const = default;
};

enum class PriceDropOrChange { drop, change };

PaymentUseStatus paymentUseCheck(const OrderConfirmReq& request, const OrderConfirmModel* answer);
void priceDropOrChangeCancel(OrderConfirmReq& request, PriceDropOrChange which);
// Without a pay way: every payment but the vouchers is taken back.
void paymentWayCancel(OrderConfirmReq& request, std::optional<PaymentWay> way = std::nullopt,
                      std::optional<qint64> customPayType = std::nullopt, const QString& skuId = {});

using MoneyText = std::function<QString(double)>;
// Each promotion lost to a balance payment: its name followed by its amount.
QStringList balanceLimitedActivities(const OrderConfirmModel* answer, const MoneyText& money);
// True when the balance may be used: no promotion is lost, or the cashier gives them up.
Future<bool> confirmBalanceSelection(const OrderConfirmModel* answer, const MoneyText& money);

}  // namespace kelo
