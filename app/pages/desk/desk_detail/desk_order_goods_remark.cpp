/*
 * Turns cart lines into a tree of uuids and walks that tree against the map of notes. The result
 * follows the cart's order, not the map's, and a note whose uuid is not in the tree is left out.
 */
#include "pages/desk/desk_detail/desk_order_goods_remark.h"

namespace kelo {

namespace {

void collect(const QList<DeskOrderGoodsRemarkItem>& items, const JsonMap<QString>& remarks,
             QList<AssistantAddDeskOrderGoodsRemark>& out) {
    for (const DeskOrderGoodsRemarkItem& item : items) {
        for (const auto& [uuid, note] : remarks)
            if (uuid == item.uuid) {
                // The uuid's first entry ends the search even when its note is blank. Trimming
                // serves the test only: " no ice " goes out with its blanks.
                if (!note.trimmed().isEmpty()) out.append({item.uuid, note});
                break;
            }
        collect(item.subItems, remarks, out);
    }
}

}  // namespace

QList<DeskOrderGoodsRemarkItem> deskOrderGoodsRemarkItemsFromCart(const QList<GoodsCartStruct>& lines) {
    QList<DeskOrderGoodsRemarkItem> items;
    items.reserve(lines.size());
    for (const GoodsCartStruct& line : lines)
        items.append({line.uuid, deskOrderGoodsRemarkItemsFromCart(line.subCartItem.value_or(QList<GoodsCartStruct>{}))});
    return items;
}

QList<AssistantAddDeskOrderGoodsRemark> buildDeskOrderGoodsRemarks(const QList<DeskOrderGoodsRemarkItem>& items,
                                                                   const JsonMap<QString>& remarks) {
    QList<AssistantAddDeskOrderGoodsRemark> out;
    collect(items, remarks, out);
    return out;
}

}  // namespace kelo
