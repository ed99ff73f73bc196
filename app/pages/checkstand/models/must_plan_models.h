#pragma once
// The required-items plan of a desk and order type: goods a sale must hold
// before checkout, in counts that may depend on the number of diners.
#include "utils/json/model.h"

#include <QList>

#include <optional>

namespace kelo {

struct GetStoreMustPlanGoodsItem {
    qint64 displayOrder = 0;  // carried; the list order counts
    qint64 goodsId = 0;
    qint64 mustNum = 0;                // rule 0: the count per diner, or fixed
    qint64 mustType = 0;               // rule 0: 0 per diner, other values fixed
    qint64 specId = 0;                 // 0: any spec
    std::optional<qint64> mustAllNum;  // client: the count worked out for this goods
    KELO_JSON_MODEL(GetStoreMustPlanGoodsItem)
};

struct GetStoreMustPlanResp {
    qint64 autoAddCart = 0;                                 // 1: the goods go into the bag by themselves (rule 0 only)
    std::optional<QList<GetStoreMustPlanGoodsItem>> goods;  // none counts as no goods
    qint64 mustRule = 0;  // 0 each goods its own count, 1 a total from any of them, other values none
    qint64 mustType = 0;  // rule 1: 0 the total is per diner, other values fixed
    qint64 mustNum = 0;   // rule 1: per diner, or the fixed total
    qint64 planId = 0;    // 0 or less: no plan
    qint64 triggerType = 0;
    KELO_JSON_MODEL(GetStoreMustPlanResp)
};

}  // namespace kelo
