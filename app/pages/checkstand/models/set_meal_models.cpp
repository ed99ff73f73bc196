/*
 * Binds a set meal's parts to JSON; the selected part builds on the add-to-cart part.
 */
#include "pages/checkstand/models/set_meal_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(GoodsCartAddModel) {
    KELO_FIELDS(attrStruct, channel, fixedGoodsCart, goodsId, ingredientStruct);
    // Member and key differ here, so the key is spelled out.
    KELO_FIELD_KEY(number, "num");
    KELO_FIELDS(optionalGoodsCart, optionalId, price, specId, type, uuid);
}

KELO_JSON_DEFINE(SetMealSelectedInfo) {
    // The inherited fields go into the same object, beside the part's own names and prices.
    KELO_BASE(GoodsCartAddModel);
    KELO_FIELDS(goodsKey, name, originPrice, goodsName, setmealName, isSoldOut, priceMarkup, combineId, customed,
                additionalPackingCharges);
}

}  // namespace kelo
