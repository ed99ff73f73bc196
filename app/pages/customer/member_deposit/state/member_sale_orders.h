#pragma once
// What a member sale reads when the submit's answer was lost: the member's
// orders as the store lists them (the customer page's top-up and card order
// lists, by the member's mobile), each marked when it is like the sale in
// hand and named in a line for the cashier. Only page 1 of the last 30 days
// is read: an order a submit made a moment ago is among the newest.
//
//   sale.listedOrders = [mobile, amount] { return memberTopUpOrders(mobile, amount); };
#include "pages/customer/member_deposit/state/member_sale_pay_flow.h"
#include "request/api_outcome.h"
#include "utils/future.h"

#include <QString>

namespace kelo {

// A submit's outcome as the member-sale API answers it: taken with the new
// order's id, refused, or unknown (neither).
MemberSaleSubmitted memberSaleSubmitted(const ApiOutcome<qint64>& orderId);

// The member's top-up orders; like the sale: paying `amount`.
Future<MemberSaleListedOrders> memberTopUpOrders(const QString& mobile, double amount);

// What a member-card sale sells: the card (by its title), its price, and
// whether it renews the member's card.
struct MemberCardSaleShape {
    QString title;
    double price = 0;
    bool renew = false;
};
// The member's card orders; like the sale: that card, bought (or renewed), at that price.
Future<MemberSaleListedOrders> memberCardOrders(const QString& mobile, const MemberCardSaleShape& shape);

}  // namespace kelo
