#include "pages/checkstand/menu/components/bag/bag_actions.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"

namespace kelo {

bool checkOrderDiscount(const QList<GoodsCartStruct>& lines, const QList<qint64>& goodsIds, qint64 goodsType) {
    if (goodsType != 2 && goodsType != 3) return true;
    for (const GoodsCartStruct& line : lines) {
        const bool listed = goodsIds.contains(line.goodsId);
        if (goodsType == 2 ? listed : !listed) return true;
    }
    return false;
}

void bagLineRemove(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line) {
    if (!sale || !sale->menuDatabase) return;
    KeloMenuDatabase* menu = sale->menuDatabase;
    menu->keloCartGoodsRemove(line.id, position, line.goodsCashDiscountInfo);
    const AssistantCashierDiscountJoinOrder& order = menu->cashierDiscountJoinOrder;
    if (order.cashierDiscountId >= 0 &&
        !checkOrderDiscount(menu->cartInfo().list, order.goodsIds.value_or(QList<qint64>{}), order.goodsType.value_or(1))) {
        menu->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
        menu->cartPriceInfoUpdate();
    }
    sale->shoppingBagListGet();
}

void bagLineMinus(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line) {
    if (!sale || !sale->menuDatabase) return;
    if (line.goodsType == 2 || line.number <= 1) return bagLineRemove(sale, position, line);
    if (sale->bagRefreshing) return;
    // A goods sold from a start quantity leaves the bag whole once it is at
    // or below it.
    const qint64 start = line.startQuantity.value_or(0);
    const double step = start > 1 && line.number <= start ? double(line.number) : 1.0;
    if (step >= double(line.number)) return bagLineRemove(sale, position, line);
    sale->menuDatabase->keloCartGoodsCountChange(line.goodsCashDiscountInfo, position, line.md5, -step);
    sale->shoppingBagListGet();
}

std::pair<QString, QVariantMap> bagDisplayMessage(const QList<GoodsCartStruct>& lines) {
    if (lines.isEmpty()) return {QStringLiteral("closeBusy"), {}};
    QByteArray text = "[";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i) text += ',';
        text += json::toText(lines[i]);
    }
    text += ']';
    return {QStringLiteral("cardGoods"), {{QStringLiteral("data"), QString::fromUtf8(text)}}};
}

void sendToDisplay(ProviderScope* scope, const QString& key, const QVariantMap& value) {
    if (!scope) return;
    scope->read(secondScreenUtils)->sendDataToSecondScreen(key, value);
}

}  // namespace kelo
