/*
 * Checks the cashier's picks in an optional set-meal group against the group's rule and lists the
 * JSON fields of the goods records. The picks live in the parts themselves, as `selected` and
 * `addNum`, so the count is summed afresh on each call and cannot go stale.
 */
#include "pages/checkstand/models/goods_detail_model.h"

#include "utils/json/model_def.h"

namespace kelo {

// Parts picked with 2 and 1 give 3; a part not selected adds nothing even if its `addNum` is 4,
// and a selected part without a count adds 0.
qint64 GoodsCombinationStruct::chosenCount() const {
    qint64 count = 0;
    for (const GoodsDetailModel& part : goodsInfo)
        if (part.selected == true) count += part.addNum.value_or(0);
    return count;
}

// Under rule 1 with limits 0 and 2, an untouched group is already satisfied.
bool GoodsCombinationStruct::isSatisfied() const {
    const qint64 count = chosenCount();
    switch (rule) {
        case 0:
            return count == rule0Num;
        case 1:
            return rule1MinNum <= count && count <= rule1MaxNum;
        default:
            return false;
    }
}

KELO_JSON_FIELDS(GoodsDetailNdiscountInfo, activityType, additionalRemarks, additionalRemarksContent, discount,
                 goodsNum, joinNdiscount, label)

KELO_JSON_DEFINE(GoodsDetailModel) {
    // Client state is listed beside the back-end's fields because copies pass through JSON; a
    // member left out here would be lost in a copy.
    KELO_FIELDS(appOptionalGoods, attributeList, describe, discountRights, everybodyQuantity, fixedGoods, fixedGoodsNum,
                hasSpec, id, ingredientList, ingredientMax, limitBuy, startQuantityLimit, orderQuantityLimit, name,
                orderQuantity, priceMarkup, spec, specName, startQuantity, tags, thumbs, type, ndiscountInfo,
                additionalPackingCharges, productSn, isStoreGoods, isSoldOut, selected, focused, addNum, goodsKey,
                selectedOptionStr, selectedPrice, selectedSpecs, selectedAttrs, selectedIngreds, defaultSelectedAttrs,
                defaultSelectedIngreds, combineId, selectedDiscount);
    KELO_DEFAULTS(categoryIds);
    KELO_FIELDS(customed, selectedTiktokCoupon, selectedMeituanCoupon, storeStatus, joinMemberLevelDiscount, showStock,
                unit);
    KELO_DEFAULTS(mutualRules);
    KELO_FIELDS(selectMutualRules, selectMutualRulesArr, isTempGoods, printerId, isTimePriceGoods,
                timePriceGoodsSellType);
    KELO_DEFAULTS(saleMethod);
    KELO_FIELDS(waitCall);
}

KELO_JSON_FIELDS(GoodsCombinationStruct, brandId, goodsInfo, id, name, remark, rule, rule0Num, rule1MaxNum, rule1MinNum,
                 status, version)

}  // namespace kelo
