/*
 * Turns customer API answers into the plain values the member sale pay flow decides on. The
 * submit's outcome is folded into one struct, and the two list readers fetch a member's orders by
 * mobile, mark the rows that match the sale in hand and build the cashier's line for each. No
 * state is kept between calls.
 */
#include "pages/customer/member_deposit/state/member_sale_orders.h"

#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/member_list_filters.h"
#include "i18n/translations.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"

#include <QtMath>

namespace kelo {

namespace {

// Compares whole cents, so floating point noise does not matter: 19.9 and 19.9000001 both give
// 1990, while 19.91 gives 1991.
bool sameMoney(double a, double b) { return qRound64(a * 100) == qRound64(b * 100); }

QString money(double amount) { return CurrencyFormat::formatByRef(nullptr, Number(amount)); }

// The purchase types of the card order list: 0 bought, 1 renewed.
constexpr qint64 kCardBought = 0;
constexpr qint64 kCardRenewed = 1;

}  // namespace

MemberSaleSubmitted memberSaleSubmitted(const ApiOutcome<qint64>& orderId) {
    if (const qint64* id = orderId.taken()) return {.orderId = *id};
    if (orderId.refusal()) return {.refused = true};
    // unknown() is dereferenced unchecked, so both returns above must come first.
    return {.told = orderId.unknown()->told};
}

Future<MemberSaleListedOrders> memberTopUpOrders(const QString& mobile, double amount) {
    StoredOrderListReq req = StoredOrderListReq::initial(Clock::now(), mobile);
    return CustomerApi().storedOrderListGet(req).map(
        [amount](const ApiOutcome<BaseApiModelEx<StoredOrderListModel>>& r) -> MemberSaleListedOrders {
            const auto* a = r.taken();
            // Unread is not the same as empty: on nullopt the flow holds a lost sale back, while
            // an empty list lets it submit again.
            if (!a || !a->data) return std::nullopt;
            QList<MemberSaleListedOrder> out;
            // Rows unlike the sale are kept too, because the flow stores all these ids as its
            // baseline before a submit.
            for (const StoredOrderListItem& o : a->data->list)
                out.append({.id = o.id,
                            .likeThisSale = sameMoney(o.payPrice, amount),
                            .shown = t().customer.memberSalePay.listedTopUp(o.orderNo, money(o.payPrice), o.payTypeText,
                                                                             o.payTime)});
            return out;
        });
}

Future<MemberSaleListedOrders> memberCardOrders(const QString& mobile, const MemberCardSaleShape& shape) {
    MemberCardOrderListReq req = MemberCardOrderListReq::initial(Clock::now(), mobile);
    // The shape is captured by copy, as the caller's reference may be gone when the answer
    // arrives.
    return CustomerApi().memberCardOrderListGet(req).map(
        [shape](const ApiOutcome<BaseApiModelEx<MemberCardOrderListModel>>& r) -> MemberSaleListedOrders {
            const auto* a = r.taken();
            if (!a || !a->data) return std::nullopt;
            QList<MemberSaleListedOrder> out;
            for (const MemberCardOrderListItem& o : a->data->list) {
                // All three must match: renewing a card at 99 is not like buying it at 99.
                const bool like = sameMoney(o.payPrice, shape.price) && o.memberCardTitle == shape.title &&
                                  o.getType == (shape.renew ? kCardRenewed : kCardBought);
                out.append({.id = o.id,
                            .likeThisSale = like,
                            .shown = t().customer.memberSalePay.listedCard(o.orderNo, o.memberCardTitle, money(o.payPrice),
                                                                            o.payTypeText, o.payTime)});
            }
            return out;
        });
}

}  // namespace kelo
