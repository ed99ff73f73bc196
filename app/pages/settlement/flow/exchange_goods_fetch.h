#pragma once
// Loads the exchange-goods offers ("超值换购") of the current sale into the
// checkout's side state. Nothing is asked in desk mode.
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/flow/checkout_services.h"

#include <QObject>

namespace kelo {

class SaleExchangeGoodsListRp : public QObject {
    Q_OBJECT
public:
    SaleExchangeGoodsListRp(CheckoutSideState& side, QObject* parent = nullptr) : QObject(parent), side_(side) {}
    // cartType: the terminal's settle cart type (2 desk mode); dineIn: the sale's order type.
    Future<bool> fetch(qint64 cartType, qint64 deskId, bool dineIn, qint64 memberId);

private:
    CheckoutSideState& side_;
    SettlementApi api_;
};

// The settlement page's own loader of the offers, lent to what is inside the
// page; outside a settlement page there is none.
inline const Provider<SaleExchangeGoodsListRp> saleExchangeGoodsListRpProvider{
    "saleExchangeGoodsListRpProvider", [](ProviderScope&) { return std::shared_ptr<SaleExchangeGoodsListRp>(); }};

}  // namespace kelo
