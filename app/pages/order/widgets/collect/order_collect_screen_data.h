#pragma once
// What the collect dialog shows on the customer display: the order's goods
// as cart lines and the amounts of the bill.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/order/models/order_detail_models.h"

#include <QList>
#include <QVariantMap>

namespace kelo {

// One order goods line as a cart line of the display, from the empty cart line.
GoodsCartStruct orderCollectScreenGoods(const OrderDetailGoodsItem& goods);
// The weight unit code of a unit text: g 0, kg 1, jin 2, anything else 3.
qint64 orderCollectWeightUnit(const QString& unitText);
// The order's lines with a count above 0; a spliced order gives every
// participant's lines, one after another.
QList<GoodsCartStruct> orderCollectScreenLines(const OrderDetailModel& order);
// The value of "settlementGoods": {"data": the lines as JSON text}.
QVariantMap orderCollectGoodsMessage(const OrderDetailModel& order);
// The value of "settlementPrice".
QVariantMap orderCollectPriceMessage(const OrderDetailModel& order, double needPayPrice);

}  // namespace kelo
