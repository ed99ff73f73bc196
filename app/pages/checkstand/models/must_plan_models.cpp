/*
 * Binds the JSON keys of the plan and its goods to the struct members of the same names.
 */
#include "pages/checkstand/models/must_plan_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(GetStoreMustPlanGoodsItem, displayOrder, goodsId, mustNum, mustType, specId, mustAllNum)
KELO_JSON_FIELDS(GetStoreMustPlanResp, autoAddCart, goods, mustRule, mustType, mustNum, planId, triggerType)

}  // namespace kelo
