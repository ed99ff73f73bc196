#include "pages/checkstand/models/goods_spec_models.h"

#include "utils/json/model_def.h"

#include <cmath>

namespace kelo {

std::optional<double> nullableNewcomerPriceFromJson(const Json& value) {
    if (value.isNumber()) return value.toReal();
    if (!value.isString()) return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    // Infinity and NaN have no JSON form: a copy would lose them.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

double newcomerPriceFromJson(const Json& value) { return nullableNewcomerPriceFromJson(value).value_or(0.0); }

GoodsDetailSpecNewcomerActivityPrice GoodsDetailSpecNewcomerActivityPrice::fromAnyJson(const Json& value) {
    // A value that is not an object finds no keys: price 0, not usable.
    GoodsDetailSpecNewcomerActivityPrice out;
    out.newcomerPrice = newcomerPriceFromJson(value[u"newcomerPrice"]);
    out.newcomerUsable = value[u"newcomerUsable"].toBool();
    return out;
}

KELO_JSON_FIELDS(GoodsDetailSpecMemberPrice, memberPrice, memberPriceUsable, disableShow)
KELO_JSON_FIELDS(GoodsDetailSpecMemberCardPrice, memberCardPrice, memberCardPriceUsable, hasMemberCard)
KELO_JSON_FIELDS(GoodsDetailSpecBalanceEquityPrice, balanceEquityPrice, balanceEquityUsable, hasBalance)
KELO_JSON_FIELDS(GoodsDetailSpecFriendsPrice, friendsPrice, friendsPriceUsable, hasFriendsPrice)
KELO_JSON_FIELDS(GoodsDetailSpecNewcomerActivityPrice, newcomerPrice, newcomerUsable)
KELO_JSON_FIELDS(GoodsDetailSpecMemberDayPrice, discount, memberDayPrice, memberDayPriceUsable)
KELO_JSON_FIELDS(GoodsDetailSpecMemberBirthdayPrice, discount, memberBirthdayPrice, memberBirthdayPriceUsable)
KELO_JSON_FIELDS(LimitedTimeDiscount, discount, discountPrice, discountType, join, price, tagColor, tagName,
                 tagTextColor)

KELO_JSON_FIELDS(GoodsDetailSpecData, memberPrice, memberCardPrice, name, packingFee, price, specId, stock, stockType,
                 selected, balanceEquityPrice, limitedTimeDiscount, friendsPrice, newcomerActivity, memberDayPrice,
                 memberBirthdayPrice, weightUnit, recommend, showStock, mutualRulesKey)

}  // namespace kelo
