/*
 * Binds the catalogue records to their JSON keys through the KELO macros, and adds two helpers:
 * one picks the new id out of a creation answer, the other turns a product group's detail into a
 * list entry. The model macro in a struct names only its type, so a field added there takes part
 * in reading and writing once it is also named here. Records made with KELO_JSON_DEFINE mix bound
 * fields with keys that are only checked.
 */
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"

#include "request/models/interface_model_def.h"
#include "utils/json/model_def.h"

namespace kelo::store_goods {

// The record holds children of its own type, so sub-categories are read by the same strict rules
// as their parent. firstChild is bound as well, so a mark set while flattening the tree goes out
// if the record is written.
KELO_JSON_FIELDS(GoodsCategoryListStruct, createTime, describe, displayOrder, goodsNum, id, isMustSelect, name,
                 status, storeId, thumb, level, parentId, firstChild, children)
KELO_JSON_DEFINE(StoreGoodsCategoryListModel) {
    // The struct has no member for count, which is why its type is spelt out here. An answer with
    // a missing or non-integer count fails, though the number itself is dropped.
    KELO_CHECK(qint64, count)
    KELO_FIELDS(list)
}
KELO_JSON_DEFINE(StoreGoodsCateModel) {
    KELO_CHECK(qint64, count)
    KELO_FIELDS(list)
}
KELO_INTERFACE_DEFINE(StoreGoodsCategoryListInterface)
KELO_INTERFACE_DEFINE(StoreGoodsCateInterface)
KELO_JSON_FIELDS(GoodsCategorySelectorListItem, createTime, id, isMustSelect, name, status)
KELO_JSON_FIELDS(GoodsCategorySelector, list)
KELO_INTERFACE_DEFINE(GoodsCategorySelectorListResp)
KELO_JSON_FIELDS(GoodsCategoryPutOnDiyTime, timeSlot, weeks)
KELO_JSON_FIELDS(GoodsCategoryStruct, describe, id, isMustSelect, name, status, storeId, thumb, putOnType, banner,
                 putOnDiyTime, version, parentId, level)
KELO_JSON_FIELDS(GoodsCateDetailModel, data)
KELO_INTERFACE_DEFINE(GoodsCategoryCreateInterface)
KELO_INTERFACE_DEFINE(StoreSpecCreateInterface)
KELO_INTERFACE_DEFINE(StoreAttrCreateInterface)

std::optional<qint64> createdId(const std::optional<IdMap>& data) {
    if (!data) return std::nullopt;
    // The entry's presence decides, not its value: a map holding id 57 gives 57, and one holding
    // id 0 gives 0 rather than nothing.
    for (const auto& [key, value] : *data)
        if (key == u"id") return value;
    return std::nullopt;
}

KELO_JSON_FIELDS(GoodsSpecListStruct, children, id, name, parentId, saleStatus, storeId, updateTime, version,
                 selected)
KELO_JSON_FIELDS(GoodsAttributeListStruct, children, id, name, parentId, saleStatus, storeId, updateTime, version,
                 selected)
KELO_JSON_DEFINE(StoreSpecsModel) {
    KELO_CHECK(qint64, count)
    KELO_FIELDS(list)
}
KELO_JSON_DEFINE(StoreGoodsAttrLsModel) {
    KELO_CHECK(qint64, count)
    KELO_FIELDS(list)
}
KELO_INTERFACE_DEFINE(StoreSpecsInterface)
KELO_INTERFACE_DEFINE(StoreGoodsAttrLsInterface)
KELO_JSON_FIELDS(GoodsSpecStruct, id, name, parentId, version, storeId)
KELO_JSON_FIELDS(GoodsAttributeStruct, id, name, parentId, version, storeId)

KELO_JSON_FIELDS(GoodsIngredientStruct, categoryId, code, productSn, costPrice, id, isFullOfNextDay, name, price,
                 stock, stockType, thumb, version, storeId, shelfLifeValue, shelfLifeUnit, expiryReminderValue,
                 expiryReminderUnit, saveType)
KELO_JSON_FIELDS(GoodsIngredientDetailModel, data)
KELO_JSON_FIELDS(GoodsIngredientListStruct, createTime, id, name, thumb, price, stock, stockType)
KELO_JSON_FIELDS(StoreIngredientLsReq, isStoreAddBrand, categoryId, ids, name, page, pageSize, storeId, channel)
KELO_JSON_FIELDS(GoodsIngredientCategoryIngredientListStruct, id, name, price, selected)
KELO_JSON_DEFINE(GoodsIngredientCategoryListStruct) {
    // version is bound while updateTime below is only checked, so a category read and written back
    // keeps its version.
    KELO_FIELDS(goodsIngredientList, id, name, storeId, version)
    KELO_CHECK(QString, updateTime)
    KELO_CHECK(std::optional<bool>, selected)
}
KELO_JSON_FIELDS(StoreIngredientsCateLsReq, getAll, hasIngredient, name, page, pageSize, storeId, isStoreAddBrand)
KELO_JSON_FIELDS(GoodsIngredientSetDisplayOrderItem, displayOrder, id)

KELO_JSON_FIELDS(GoodsCombinationGoodsInfo, additionalPackingCharges, goodsId, goodsName, num, optionId, optionName,
                 priceMarkup, thumb)
KELO_JSON_FIELDS(GoodsCombinationListItem, createTime, id, name, remark, rule, rule0Num, rule1MaxNum, rule1MinNum,
                 status, version, goodsInfo)
KELO_JSON_FIELDS(GoodsCombinationStruct, goodsInfo, id, name, remark, rule, rule0Num, rule1MaxNum, rule1MinNum,
                 status, version)
KELO_JSON_FIELDS(GoodsCombinationDetailModel, data)
KELO_JSON_FIELDS(GoodsCombinationListResp, count, list)
KELO_JSON_FIELDS(StoreCombinationLsReq, createTime, name, page, pageSize, status)
KELO_JSON_FIELDS(GoodsCombinationCreateReq, data)

GoodsCombinationListItem combinationListItemOf(const GoodsCombinationStruct& group, qint64 id) {
    GoodsCombinationListItem item;
    // An id in the detail wins: a detail with 7 and an argument of 9 gives 7, and a detail without
    // one gives 9.
    item.id = group.id.value_or(id);
    item.name = group.name;
    item.remark = group.remark;
    item.rule = group.rule;
    // The fixed count and both range bounds are copied whichever rule is set, and an absent one
    // stays absent.
    item.rule0Num = group.rule0Num;
    item.rule1MaxNum = group.rule1MaxNum;
    item.rule1MinNum = group.rule1MinNum;
    item.status = group.status;
    item.version = group.version.value_or(0);
    // The entry's list is optional but always set here, so a group without goods gives an empty
    // list, not an absent one.
    item.goodsInfo = group.goodsInfo;
    return item;
}

}  // namespace kelo::store_goods
