/*
 * Binds the goods records to their JSON keys and builds the text key for a goods item taken with
 * one spec. The records nest: a goods item holds its groups, specs, combo parts and sale times,
 * and the detail answer and save request wrap that same item. A change to one inner list of fields
 * therefore reaches the reads and the writes of all the records around it.
 */
#include "pages/goods/store_goods/apis/store_goods_models.h"

#include "request/models/interface_model_def.h"
#include "utils/json/model_def.h"

namespace kelo::store_goods {

KELO_JSON_DEFINE(AssistantFieldStruct) { KELO_FIELDS(attribute, desc, ingredient, tab) }

KELO_JSON_DEFINE(GoodsExtraStruct) { KELO_FIELDS(id, parentId, name, price, recommend) }

// One binding serves the spec, attribute and add-on groups of a goods item alike, so a key made
// required here becomes required in all three.
KELO_JSON_DEFINE(GoodsExtraList) {
    KELO_FIELDS(defaultId, id, ingredientMax, ingredientMin, ingredientLimit, everyIngredientMax,
                everyIngredientLimit, name, noShowPrice, required, values)
}

KELO_JSON_DEFINE(GoodsDetailSpecData) {
    // price sits apart under KELO_DEFAULTS, so a spec without that key still reads, while the
    // plain members optionId and weightUnit must be present.
    KELO_FIELDS(costPrice, goodsCode, isFullOfNextDay, name, optionId, packingFee)
    KELO_DEFAULTS(price)
    KELO_FIELDS(productSn, stock, stockType, weight, weightUnit, recommend, pluCode, thumb)
}

KELO_JSON_DEFINE(GoodsSaleTimeDetail) { KELO_FIELDS(timeSlot, weeks) }

KELO_JSON_DEFINE(GoodsDetailFixedGoods) { KELO_FIELDS(goodsId, goodsName, num, optionId, optionName, price, thumb) }

KELO_JSON_DEFINE(GoodsStruct) {
    // Lists such as fixedGoods, markTime and thumbs are optional and hold optional entries, so an
    // absent list and a null entry within a list are distinct cases that code using them has to
    // handle.
    KELO_FIELDS(assistantFieldStruct, attributeList, categoryList, categoryId, categoryName, describe, detail,
                everybodyQuantity, fixedGoods, forbidPlaceOrderSelf, forbidPlaceOrderSelfSelffetch,
                forbidPlaceOrderSelfTakeout, forbidPlaceOrderSelfEatIn, hasSpec, id, storeId, ingredientList,
                ingredientMax, limitBuy, startQuantityLimit, orderQuantityLimit, markExpiryDateType, markId, markTime,
                name, openDetail, optionalGoods, orderQuantity, saleTime, saleTimeDetail, saleTimeShowType,
                underlinedPrice, spec, specStruct, startQuantity, status, tagList, thumb, thumbDetailShow, thumbs,
                type, version)
    KELO_DEFAULTS(saleMethod)
    KELO_FIELDS(saleChannel, isTempGoods, unit, freightTemplateId, bookingRuleId, bookingInitialStock,
                bookingStockType, bookingIsFullOfNextDay, depositExpireDay, shelfLifeValue, shelfLifeUnit,
                expiryReminderValue, expiryReminderUnit, saveType, isTimePriceGoods)
}

// The detail answer and the save request share GoodsStruct, so an item fetched for editing goes
// back under the same keys.
KELO_JSON_FIELDS(StoreGoodsDetailModel, data)
KELO_JSON_FIELDS(GoodsSyncTypeDataStruct, selffetch, takeout, eatIn, booking)
KELO_JSON_FIELDS(StoreGoodsStructReq, data, isSync, syncChannel, isStoreAddBrand)
KELO_JSON_FIELDS(StoreGoodsSyncReq, goodsId, isRetainPrice, isRetainStock, storeId)
KELO_JSON_FIELDS(StoreGoodsCreateModel, id)
KELO_INTERFACE_DEFINE(StoreGoodsCreateInterface)

KELO_JSON_FIELDS(StatusNum, putawayNum, soldOutNum)
KELO_JSON_FIELDS(StoreBrandGoodsLs, count, statusNum, list)
KELO_INTERFACE_DEFINE(StoreBrandGoodsInterface)
KELO_JSON_FIELDS(DisabledStautsCount, disabled, enable, total)
KELO_JSON_FIELDS(StorePrivateGoodsLs, count, disabledStautsCount, list)
KELO_INTERFACE_DEFINE(StorePrivateGoodsInterface)
KELO_JSON_FIELDS(GoodsUnitListResp, list)

KELO_JSON_FIELDS(GoodsSpecMapList, categoryName, costPrice, goodsCode, goodsId, goodsName, goodsType, hasSpec,
                 isFullOfNextDay, name, optionId, packingFee, price, productSn, shopSell, status, stock, stockType,
                 thumb, weight, id, depositExpireDay)
KELO_JSON_FIELDS(GoodsSpecMapListResp, count, list)
KELO_JSON_FIELDS(GetSpecListReq, categoryId, categoryIds, containStoreGoods, goodsIds, goodsOptionIds,
                 goodsOptionIdsString, name, notIsTimePriceGoods, page, pageSize, productSn, shopSell, specIds,
                 status, storeId, type, isSaveLiquor)

QString goodsSpecKey(qint64 goodsId, qint64 optionId) {
    // The separator keeps pairs apart: goods 12 with spec 3 gives 12_3 and goods 1 with spec 23
    // gives 1_23, where plain joining would give 123 for both.
    return QString::number(goodsId) + u'_' + QString::number(optionId);
}

}  // namespace kelo::store_goods
