/*
 * Turns a goods built in memory into a line of the local cart by running the uuid calculator, then
 * the md5 calculator, then the request builder, and handing all three results to
 * KeloMenuDatabase::localizeGoodsAddToCart. A test makes a spec, wraps it in a goods and passes
 * that to addToCart, with a CartAdd when the defaults do not fit. Nothing is kept here: the cart
 * lives in the caller's menu, whose store and user ids feed the md5, so set them before the first
 * add.
 */
#pragma once
// What the sale-state tests share: goods records built in code, and adding a
// configured goods to the local cart the way the add path does (uuid, md5,
// request map).
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/kelo_menu_database.h"

#include <QStringList>

namespace kelo::test {

inline GoodsDetailSpecData cartSpec(qint64 id, double price, double packingFee = 0, double stock = 100,
                                    qint64 stockType = 0) {
    GoodsDetailSpecData s;
    s.specId = id;
    s.price = price;
    s.packingFee = packingFee;
    s.stock = stock;
    s.stockType = stockType;
    return s;
}

inline GoodsDetailModel cartGoods(qint64 id, const GoodsDetailSpecData& spec, std::optional<qint64> type = 0) {
    GoodsDetailModel g;
    g.id = id;
    g.name = QStringLiteral("Goods ") + QString::number(id);
    g.hasSpec = 1;
    g.type = type;
    // The one spec is both the whole list on offer and the chosen one, so the goods counts as
    // configured without a further selection step.
    g.spec = QList<GoodsDetailSpecData>{spec};
    g.selectedSpecs = spec;
    // One group with nothing chosen in it, which is not the same as an empty outer list.
    g.selectedAttrs = QList<QList<GoodsExtraStruct>>{{}};
    g.selectedIngreds = QList<QList<GoodsExtraStruct>>{{}};
    return g;
}

// A chosen set-meal part.
inline SetMealSelectedInfo mealPart(qint64 goodsId, qint64 specId, qint64 number, const QString& uuid) {
    SetMealSelectedInfo p;
    p.goodsId = goodsId;
    p.specId = specId;
    p.number = number;
    p.uuid = uuid;
    return p;
}

struct CartAdd {
    qint64 num = 1;
    double weight = 0;
    QString salt;
    QList<SetMealSelectedInfo> fixedParts;
    QList<SetMealSelectedInfo> optionalParts;
};

inline Json::Object cartRequest(const KeloMenuDatabase& menu, const GoodsDetailModel& g, const UuidCalculatorRes& uuid,
                                const UuidMd5CalcRes& id, const CartAdd& a) {
    Json::Array fixed, optional;
    for (const auto& p : a.fixedParts) fixed.push_back(p.toJson());
    for (const auto& p : a.optionalParts) optional.push_back(p.toJson());
    // The units to add travel in "num"; "number" is sent as 0 whatever a.num is. A goods without a
    // type is sent as type 0.
    return Json::Object{{QStringLiteral("channel"), Json(qint64(menu.channel()))},
                        {QStringLiteral("goodsId"), Json(g.id)},
                        {QStringLiteral("num"), Json(a.num)},
                        {QStringLiteral("weightValue"), Json(a.weight)},
                        {QStringLiteral("specId"), Json(uuid.specId)},
                        {QStringLiteral("uuid"), Json(uuid.uuid)},
                        {QStringLiteral("type"), Json(g.type.value_or(0))},
                        {QStringLiteral("md5"), Json(id.md5)},
                        {QStringLiteral("uuidStrForMd5"), Json(id.uuidStrForMd5)},
                        {QStringLiteral("randomSalt"), Json(id.randomSalt)},
                        {QStringLiteral("number"), Json(qint64(0))},
                        {QStringLiteral("fixedGoodsCart"), Json(std::move(fixed))},
                        {QStringLiteral("optionalGoodsCart"), Json(std::move(optional))}};
}

// Adds through the cart's own add; gives the answer.
inline Result<BaseApiModelEx<QString>> addToCart(KeloMenuDatabase& menu, const GoodsDetailModel& g, const CartAdd& a = {}) {
    // The uuid has to come first because it goes into the md5. The same salt and parts must reach
    // the md5, the request and the add, or the line's identity would not match its content.
    const UuidCalculatorRes uuid = GoodsUtils::uuidCalculator(g, menu.storeId(), 0);
    const UuidMd5CalcRes id =
        GoodsUtils::uuidMd5Calculator(a.fixedParts, a.optionalParts, a.salt, menu.storeId(), menu.userId(), uuid.uuid);
    return menu.localizeGoodsAddToCart(g, id.md5, a.optionalParts, a.salt, cartRequest(menu, g, uuid, id, a),
                                       a.fixedParts, uuid);
}

}  // namespace kelo::test
