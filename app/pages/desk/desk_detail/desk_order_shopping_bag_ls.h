#pragma once
// The served desk's order as the settlement page's bag reads it: the
// discount cart's lines after the last good load, and the cart's item count
// (not part of the watched state).
#include "pages/checkstand/models/goods_cart_struct.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>

namespace kelo {

// No signals of its own, so no Q_OBJECT: readers outside this module need not link it.
class DeskOrderShoppingBagLs : public StateNotifier<QList<GoodsCartStruct>> {
public:
    qint64 count = 0;
    void set(const QList<GoodsCartStruct>& lines) { setState(lines); }
};

inline const Provider<DeskOrderShoppingBagLs> deskOrderShoppingBagLsProvider{
    "deskOrderShoppingBagLs", [](ProviderScope&) { return std::make_shared<DeskOrderShoppingBagLs>(); }};

}  // namespace kelo
