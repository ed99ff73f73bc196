#pragma once
// The per-line notes that go with an add-order. A set meal's parts can carry
// notes of their own, so the cart is reduced to a tree of line uuids and the
// notes are read off it depth first, each line before its parts.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/desk/api/desk_requests.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

namespace kelo {

struct DeskOrderGoodsRemarkItem {
    QString uuid;
    QList<DeskOrderGoodsRemarkItem> subItems;
};

QList<DeskOrderGoodsRemarkItem> deskOrderGoodsRemarkItemsFromCart(const QList<GoodsCartStruct>& lines);

// `remarks` maps a line's uuid to its note; a note of blanks only is no note,
// any other is sent as typed.
QList<AssistantAddDeskOrderGoodsRemark> buildDeskOrderGoodsRemarks(const QList<DeskOrderGoodsRemarkItem>& items,
                                                                   const JsonMap<QString>& remarks);

}  // namespace kelo
