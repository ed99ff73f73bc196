#pragma once
// The parts of a set meal as they travel: GoodsCartAddModel is a part as the
// add-to-cart request carries it ("fixedGoodsCart", "optionalGoodsCart"), and
// SetMealSelectedInfo adds the names, prices and flags the set-meal dialog
// and the cart engine need. The same maps stay in a cart line's `reqParams`,
// from where the engine reads them back.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct GoodsCartAddModel {
    std::optional<QList<GoodsCartExtra>> attrStruct;
    qint64 channel = 0;
    std::optional<QList<std::optional<GoodsCartAddModel>>> fixedGoodsCart;  // elements may be null
    qint64 goodsId = 0;
    std::optional<QList<GoodsCartExtra>> ingredientStruct;
    qint64 number = 0;  // "num": count of the part in one set meal
    std::optional<QList<GoodsCartAddModel>> optionalGoodsCart;
    std::optional<qint64> optionalId;  // the optional group it was picked from; none for a fixed part
    double price = 0;                  // unit price charged for the part
    qint64 specId = 0;
    std::optional<qint64> type;  // the back-end's goods type; never set by the client
    QString uuid;
    KELO_JSON_MODEL(GoodsCartAddModel)
};

struct SetMealSelectedInfo : GoodsCartAddModel {
    QString goodsKey;  // key of the part's goods within one configuration; "" when none
    QString name;      // goods name, option text, " x " and the count
    double originPrice = 0;
    std::optional<QString> goodsName;
    std::optional<QString> setmealName;  // goods name, "-" and the spec name when it has one
    std::optional<bool> isSoldOut;
    std::optional<double> priceMarkup;  // surcharge per unit of the part
    std::optional<qint64> combineId;
    std::optional<bool> customed;
    std::optional<bool> additionalPackingCharges;  // the part's packing fee is added to the set meal's
    KELO_JSON_MODEL(SetMealSelectedInfo)
};

}  // namespace kelo
