#pragma once
// Which goods dialogs offer the channel chooser. The store keeps some kinds
// of goods data the same on its pickup, delivery and dine-in channels
// (StorePermModel.channelGoodsData: 1 price, 2 stock, 3 on/off sale,
// 4 sold-out mark, 5 spec values, 6 attribute values, 7 add-ons); a dialog
// that changes such a kind sends the change for the shown channel alone and
// shows no chooser. The booking channel has no channels to choose for the
// goods price and stock dialogs and the booking list's batch on/off sale.
#include <QList>

namespace kelo {

enum class GoodsSyncDialog {
    goodsPrice,          // item 1
    goodsStock,          // item 2
    goodsStatus,         // item 3, a row's on/off sale
    goodsBatchStatus,    // item 3, the batch bar's on/off sale
    goodsSellOff,        // item 4
    specStatus,          // item 5
    attrStatus,          // item 6
    ingredientStatus,    // item 7
    ingredientSellOff,   // item 4
    ingredientStock,     // item 2
    ingredientPrice,     // item 1, also on the booking channel
};

// The sync item a dialog's change belongs to.
qint64 goodsSyncItem(GoodsSyncDialog dialog);

// Whether the dialog shows ChannelChoose for the shown channel.
bool goodsChannelChooserShown(GoodsSyncDialog dialog, const QList<qint64>& channelGoodsData, qint64 channel);

}  // namespace kelo
