#pragma once
// The lines of the served desk's order as the desk detail, the order-discount
// and the settlement pages show them: the discount cart's lines merged again
// by goods and discount, one row per goods-and-discount combination, each
// row naming the loaded lines it stands for ("<md5>__<count>"). The rate and
// minimum-charge fees of those pages are computed from them. Every merge
// raises the revision; screens rebuild on `changed`.
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>

namespace kelo {

// No signals of its own, so no Q_OBJECT: readers outside this module need not link it.
class DeskOrderGoodsLsForRender : public StateNotifier<QList<GoodsCartStruct>> {
public:
    const QList<GoodsCartStruct>& goodsLs() const { return state(); }
    qint64 revision() const { return revision_; }

    // Rebuilds the rows from independent copies of the cart's lines, so
    // merging never changes the cart itself.
    void goodsLsMergeByDiscount(const CartListModel& cart);

    // The merge key of one line: its md5, its item discount's id (and value
    // for a custom one), its set-meal parts' md5s and, for a weighed line,
    // its id; a coupon line merges by md5 alone.
    static QString mergeKey(const GoodsCartStruct& line);
    static QList<GoodsCartStruct> mergeByDiscount(const QList<GoodsCartStruct>& lines);

private:
    qint64 revision_ = 0;
};

inline const Provider<DeskOrderGoodsLsForRender> deskOrderGoodsLsForRenderProvider{
    "deskOrderGoodsLsForRender", [](ProviderScope&) { return std::make_shared<DeskOrderGoodsLsForRender>(); }};

}  // namespace kelo
