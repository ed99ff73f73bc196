/*
 * Maps a dialog to the kind of goods data it changes and decides from that whether the channel
 * chooser is offered. A kind the store keeps in sync rules the chooser out on every channel;
 * channel 3 rules it out for three more dialogs.
 */
#include "pages/goods/state/goods_channel_sync.h"

namespace kelo {

qint64 goodsSyncItem(GoodsSyncDialog dialog) {
    switch (dialog) {
    case GoodsSyncDialog::goodsPrice:
    case GoodsSyncDialog::ingredientPrice: return 1;
    case GoodsSyncDialog::goodsStock:
    case GoodsSyncDialog::ingredientStock: return 2;
    case GoodsSyncDialog::goodsStatus:
    case GoodsSyncDialog::goodsBatchStatus: return 3;
    case GoodsSyncDialog::goodsSellOff:
    case GoodsSyncDialog::ingredientSellOff: return 4;
    case GoodsSyncDialog::specStatus: return 5;
    case GoodsSyncDialog::attrStatus: return 6;
    case GoodsSyncDialog::ingredientStatus: return 7;
    }
    return 0;
}

bool goodsChannelChooserShown(GoodsSyncDialog dialog, const QList<qint64>& channelGoodsData, qint64 channel) {
    if (channelGoodsData.contains(goodsSyncItem(dialog))) return false;
    // Tested by dialog, not by item: goodsPrice and ingredientPrice are both item 1, yet only
    // goodsPrice loses the chooser here.
    if (channel == 3)
        switch (dialog) {
        case GoodsSyncDialog::goodsPrice:
        case GoodsSyncDialog::goodsStock:
        case GoodsSyncDialog::goodsBatchStatus: return false;
        default: break;
        }
    return true;
}

}  // namespace kelo
