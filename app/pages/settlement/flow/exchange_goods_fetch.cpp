/*
 * Asks the server for the sale's exchange offers and, when the answer comes, replaces those in the
 * side state before resolving the caller's future.
 */
#include "pages/settlement/flow/exchange_goods_fetch.h"

namespace kelo {

Future<bool> SaleExchangeGoodsListRp::fetch(qint64 cartType, qint64 deskId, bool dineIn, qint64 memberId) {
    // Offers already in the side state are left as they are here.
    if (cartType == 2) return Future<bool>::ready(false);
    ExchangeGoodsListReq query;
    query.cartType = cartType;
    query.deskId = deskId;
    // A cart type above 0 gives 2 whatever the order type; with type 0, dine-in gives 2 and
    // takeout 0.
    query.scene = cartType > 0 || dineIn ? 2 : 0;
    query.memberId = memberId;
    Promise<bool> out;
    api_.exchangeGoodsListGet(query).then(this, [this, out](const ApiOutcome<BaseApiModelEx<SaleExchangeGoodsListModel>>& r) {
        const BaseApiModelEx<SaleExchangeGoodsListModel>* answered = r.answer();
        const SaleExchangeGoodsListModel data = answered && answered->data ? *answered->data : SaleExchangeGoodsListModel{};
        // Whatever the code, the offers become the answer's (none without data).
        side_.setExchangeOffers(data.id, data.list);
        // Tells whether the answer was taken, not whether there are offers.
        out.resolve(r.taken() != nullptr);
    });
    return out.future();
}

}  // namespace kelo

#include "moc_exchange_goods_fetch.cpp"
