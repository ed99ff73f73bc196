#pragma once
// What the bag does to the cart through the sale state: lowering or removing
// a line, the order discount's scope, and the customer display message of
// the bag's lines. Kept apart from the widgets so that the rules are tested
// without a screen.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace kelo {

class CheckStandNotifier;
class ProviderScope;

// Whether any line of `lines` is in the order discount's goods scope
// (`goodsType` 1 or absent: all goods; 2: only `goodsIds`; 3: all but them).
bool checkOrderDiscount(const QList<GoodsCartStruct>& lines, const QList<qint64>& goodsIds, qint64 goodsType);

// Removes the line at `position` from the cart, then drops the order
// discount when no remaining line qualifies for it.
void bagLineRemove(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line);

// The minus button: weighed lines and lines of one unit are removed; others
// are lowered by one step (the whole start quantity when at or below it).
// Nothing while the bag reloads.
void bagLineMinus(CheckStandNotifier* sale, qint64 position, const GoodsCartStruct& line);

// The display message of the bag: "cardGoods" with {"data": the lines as
// JSON text} when there are lines, else "closeBusy" with nothing.
std::pair<QString, QVariantMap> bagDisplayMessage(const QList<GoodsCartStruct>& lines);
void sendToDisplay(ProviderScope* scope, const QString& key, const QVariantMap& value = {});

}  // namespace kelo
