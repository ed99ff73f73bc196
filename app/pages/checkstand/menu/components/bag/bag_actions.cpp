#include "pages/checkstand/menu/components/bag/bag_actions.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"

#include <QPointer>

namespace kelo {

Future<bool> bagLineRemove(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line) {
    if (!sale || !sale->menuDatabase) return Future<bool>::ready(false);
    // The engine's removal: the local cart and the server cart (a member's
    // lines live there), the line's coupons released and the bag reloaded.
    CartGoodsRemoveArgs a;
    a.cartId = line.id;
    a.goodsId = line.goodsId;
    a.specId = line.specId;
    a.index = position;
    a.md5 = line.md5;
    a.number = line.number;
    a.tiktokCouponInfo = line.tiktokCouponInfo;
    a.cashierDiscountInfo = line.goodsCashDiscountInfo;
    a.meituanCouponInfo = line.meituanCouponInfo;
    QPointer<CheckStandNotifier> guard(sale);
    Promise<bool> done;
    sale->cartGoodsRemove(true, a).then(sale, [guard, done](bool removed) {
        if (!guard || !guard->menuDatabase) return done.resolve(false);
        guard->dropUnmetOrderDiscount().then(guard, [done, removed](bool) { done.resolve(removed); });
    });
    return done.future();
}

Future<bool> bagLineMinus(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line) {
    if (!sale || !sale->menuDatabase) return Future<bool>::ready(false);
    if (line.goodsType == 2 || line.number <= 1) return bagLineRemove(sale, position, line);
    if (sale->bagRefreshing) return Future<bool>::ready(false);
    // The engine lowers the line (the whole start quantity when at or below
    // it) in both carts and keeps the purchase-limit counts.
    return sale->cartGoodsCountChange(position, line).map([](const BaseApiModel& r) { return r.code == 0; });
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
