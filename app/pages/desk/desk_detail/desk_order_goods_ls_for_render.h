#pragma once
// The lines of the served desk's order as the desk detail, the order-discount
// and the settlement pages show them; the rate and minimum-charge fees of
// those pages are computed from them. The desk detail fills it; without it
// the list stays empty.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>

namespace kelo {

class DeskOrderGoodsLsForRender : public StateNotifier<QList<GoodsCartStruct>> {};

inline const Provider<DeskOrderGoodsLsForRender> deskOrderGoodsLsForRenderProvider{
    "deskOrderGoodsLsForRender", [](ProviderScope&) { return std::make_shared<DeskOrderGoodsLsForRender>(); }};

}  // namespace kelo
