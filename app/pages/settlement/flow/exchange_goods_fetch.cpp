#include "pages/settlement/flow/exchange_goods_fetch.h"

namespace kelo {

Future<bool> SaleExchangeGoodsListRp::fetch(qint64 cartType, qint64 deskId, bool dineIn, qint64 memberId) {
    if (cartType == 2) return Future<bool>::ready(false);
    ExchangeGoodsListReq query;
    query.cartType = cartType;
    query.deskId = deskId;
    query.scene = cartType > 0 || dineIn ? 2 : 0;
    query.memberId = memberId;
    Promise<bool> out;
    api_.exchangeGoodsListGet(query).then(this, [this, out](const Result<BaseApiModelEx<SaleExchangeGoodsListModel>>& r) {
        const bool answered = r.ok();
        const SaleExchangeGoodsListModel data = answered && r->data ? *r->data : SaleExchangeGoodsListModel{};
        // Whatever the code, the offers become the answer's (none without data).
        side_.setExchangeOffers(data.id, data.list);
        out.resolve(answered && r->code == 0);
    });
    return out.future();
}

}  // namespace kelo

#include "moc_exchange_goods_fetch.cpp"
