#include "pages/checkstand/models/goods_option_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(SelectMutualRules, index, key)
KELO_JSON_FIELDS(GoodsAttributeMutualRules, attributeIds, ingredientIds, specIds)
KELO_JSON_FIELDS(MutualRules, mutualRulesOne, mutualRulesTwo)

KELO_JSON_DEFINE(GoodsExtraStruct) {
    KELO_FIELDS(id, name, price, stock, stockType, recommend, realPrice, selected);
    KELO_FIELD_KEY(number, "num");
    KELO_FIELDS(parentId, parentName, mutualRulesKey);
}

KELO_JSON_FIELDS(GoodsExtraList, defaultId, id, ingredientMax, ingredientMin, everyIngredientMax, everyIngredientLimit,
                 name, required, values)

}  // namespace kelo
