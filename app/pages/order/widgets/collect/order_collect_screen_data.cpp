/*
 * Turns an order into the two value maps for the customer display, one for goods and one for
 * prices. Order lines are filtered by count, converted one by one into cart lines together with
 * their sub goods, and written out as JSON text. The functions keep no state and leave the order
 * untouched.
 */
#include "pages/order/widgets/collect/order_collect_screen_data.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "utils/decimal.h"
#include "utils/json/model.h"

namespace kelo {

using namespace Qt::StringLiterals;

qint64 orderCollectWeightUnit(const QString& unitText) {
    if (unitText == u"克" || unitText == u"g") return 0;
    // The match is exact and case-sensitive, so "KG" falls through to 3.
    if (unitText == u"千克" || unitText == u"kg") return 1;
    if (unitText == u"斤") return 2;
    return 3;  // "公斤" and anything unknown
}

GoodsCartStruct orderCollectScreenGoods(const OrderDetailGoodsItem& goods) {
    // Starting from a copy of the empty cart line gives the fields not set below their usual empty
    // values; if the copy fails, a default-constructed line takes its place.
    Result<GoodsCartStruct> fresh = json::copy(CheckStandNotifier::pureCartGoods());
    GoodsCartStruct line = fresh ? std::move(fresh).value() : GoodsCartStruct{};
    line.goodsId = goods.goodsId;
    line.goodsName = goods.goodsName;
    line.goodsType = goods.goodsType;
    line.goodsThumb = goods.goodsImage;
    line.number = goods.total;
    QStringList spec;
    // Blank parts are skipped so that the joined text has no doubled or trailing slash.
    if (!goods.optionName.isEmpty()) spec << goods.optionName;
    for (const QString& a : goods.attribute)
        if (!a.isEmpty()) spec << a;
    for (const QString& i : goods.ingredient)
        if (!i.isEmpty()) spec << i;
    line.specName = spec.join(u'/');
    line.originalPrice = goods.unitPrice;
    line.unitPrice = goods.unitPrice;
    // The discount is added back: a subtotal of 18 with a discount of 2 shows a total of 20.
    line.totalPrice = Decimal::getPrecisionNum(Number(goods.subtotal + goods.discountPrice), 2);
    // Goods of type 2 are priced by weight: a total of 20 for a weight of 0.5 gives 40 per unit. A
    // zero quantity falls back to the unit price, which avoids dividing by zero.
    const double quantity = goods.goodsType == 2 ? goods.weightValue : double(goods.total);
    line.selfUnitPrice = quantity > 0 ? line.totalPrice / quantity : goods.unitPrice;
    line.packPrice = goods.packPrice;
    line.discountPrice = goods.discountPrice;
    line.weightValue = goods.weightValue;
    line.weightUnit = orderCollectWeightUnit(goods.weightUnitText);
    line.unit = goods.unit;
    line.md5 = goods.md5;
    line.uuid = goods.md5;
    line.isTempGoods = goods.isTempGoods == 1;
    QList<GoodsCartStruct> parts;
    // Sub goods convert by the same function, to any depth, and absent ones count as none. The
    // count filter applies to top-level lines only, so a part with a count of 0 is kept.
    for (const OrderDetailGoodsItem& sub : goods.subGoods.value_or(QList<OrderDetailGoodsItem>{}))
        parts << orderCollectScreenGoods(sub);
    line.subCartItem = parts;
    return line;
}

QList<GoodsCartStruct> orderCollectScreenLines(const OrderDetailModel& order) {
    QList<GoodsCartStruct> out;
    auto add = [&out](const QList<OrderDetailGoodsItem>& lines) {
        for (const OrderDetailGoodsItem& g : lines)
            if (g.total > 0) out << orderCollectScreenGoods(g);
    };
    // A spliced order is read from its participants' dishes only; order.goods is not looked at.
    if (order.isSpliceOrder == 1) {
        for (const OrderDetailSpliceOrderDish& dish : order.spliceOrderDish) add(dish.goodsList);
    } else {
        add(order.goods);
    }
    return out;
}

QVariantMap orderCollectGoodsMessage(const OrderDetailModel& order) {
    Json::Array lines;
    for (const GoodsCartStruct& line : orderCollectScreenLines(order)) lines.push_back(line.toJson());
    return {{u"data"_s, QString::fromUtf8(Json::write(Json(std::move(lines))))}};
}

QVariantMap orderCollectPriceMessage(const OrderDetailModel& order, double needPayPrice) {
    return {{u"goodsPrice"_s, order.goodsPrice}, {u"discountPrice"_s, order.discountPrice},
            {u"needPayPrice"_s, needPayPrice}};
}

}  // namespace kelo
