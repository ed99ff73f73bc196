#pragma once
// What the bag does to the cart through the sale state: lowering or removing
// a line, and the customer display message of the bag's lines. Kept apart from the widgets so that the rules are tested
// without a screen.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "utils/future.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace kelo {

class CheckStandNotifier;
class ProviderScope;

// Removes the line at `position` through the sale state (local and server
// cart, its coupons released), then drops the order discount when no line
// left in the bag qualifies for it. True when the line was removed.
Future<bool> bagLineRemove(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line);

// The minus button: weighed lines and lines of one unit are removed; others
// are lowered by one step through the sale state (the whole start quantity
// when at or below it, the purchase limits kept). Nothing while the bag
// reloads. True when the cart took the change.
Future<bool> bagLineMinus(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line);

// The display message of the bag: "cardGoods" with {"data": the lines as
// JSON text} when there are lines, else "closeBusy" with nothing.
std::pair<QString, QVariantMap> bagDisplayMessage(const QList<GoodsCartStruct>& lines);
void sendToDisplay(ProviderScope* scope, const QString& key, const QVariantMap& value = {});

}  // namespace kelo
