/*
 * Gives the records of the goods sale endpoints their JSON form and defines the reply envelopes
 * around them. Member names serve as the JSON keys, so renaming a member changes what is read and
 * sent. A struct in the header and its field list here have to change together, since a member
 * missing from the list takes no part in the conversion. In the same way, an envelope declared in
 * the header with KELO_INTERFACE_MODEL has its matching KELO_INTERFACE_DEFINE at the end.
 * Attributes share the spec record through an alias, so a field added for one is added for both.
 */
#include "pages/goods/api/goods_models.h"

#include "request/models/interface_model_def.h"
#include "utils/json/model_def.h"

namespace kelo::goods {

// The record contains a list of its own type, so a read goes down the tree until a category has no
// children. That list is not optional, unlike the one in GoodsSpecListStruct, so a leaf category
// holds an empty list and not an unset one.
KELO_JSON_DEFINE(GoodsCategoryListStruct) { KELO_FIELDS(describe, id, isMustSelect, name, thumb, storeId, children); }
KELO_JSON_FIELDS(StoreGoodsCateModel, count, list)
KELO_JSON_FIELDS(StoreGoodsListModel, allCount, count, list, sellOutCount, statusDownCount, statusUpCount)
KELO_JSON_FIELDS(GoodsStoreIngredientListStruct, createStoreId, createTime, defaultStock, ingredientId, isFullOfNextDay,
                 name, thumb, openStorePrice, price, priceFrom, priceGroup, status, stock, stockType, storeId,
                 storePrice, sellOff, goodsCount)
KELO_JSON_FIELDS(IngredientListModel, count, list)
KELO_JSON_FIELDS(GoodsIngredientCategoryListStruct, id, name, storeId, updateTime, version)
KELO_JSON_FIELDS(IngredientModel, count, list)
KELO_JSON_FIELDS(GoodsSpecListStruct, children, id, name, parentId, saleStatus, storeId, updateTime, version)
KELO_JSON_FIELDS(StoreSpecModel, count, list)
KELO_JSON_FIELDS(StoreAttrModel, count, list)
KELO_JSON_FIELDS(GoodsStoreGoodsStockData, defaultStock, isFullOfNextDay, name, sellOff, specId, stock, stockType, price,
                 bookingDate)
KELO_JSON_FIELDS(GoodsStoreGoodsStockStruct, channel, goodsId, storeId, storeSpec)
KELO_JSON_FIELDS(StoreGoodsStockInfoModel, data)
KELO_JSON_FIELDS(GoodsBookingStockStruct, specId, name, bookingDate)
KELO_JSON_FIELDS(GoodsStoreGoodsPriceData, name, openStorePrice, price, priceGroup, sellOff, specId, storePrice)
KELO_JSON_FIELDS(GoodsStoreGoodsPriceStruct, channel, goodsId, openStorePrice, storeId, storeSpec)
KELO_JSON_FIELDS(GoodsPriceInfoModel, data)
KELO_JSON_FIELDS(GoodsBookingGetSettingResp, bookingStockType, deliveryType, receiptPrintBookingTime, receiptPrintType)
KELO_JSON_FIELDS(GoodsBookingSpecInitialStock, defaultStock, isFullOfNextDay, name, specId, stockType)
KELO_JSON_FIELDS(GoodsBookingInitialStockData, bookingInitialStock, bookingIsFullOfNextDay, bookingStockType, goodsId,
                 specList, storeId)
KELO_JSON_FIELDS(StoreGoodsCreateModel, id)
KELO_JSON_FIELDS(GoodsBookingInitialStockGetReq, goodsId, storeId)
KELO_JSON_FIELDS(GoodsSetBookingInitialStockReq, bookingInitialStock, bookingIsFullOfNextDay, bookingStockType, goodsIds,
                 remark, storeId)
KELO_JSON_FIELDS(GoodsStoreGoodsBatchSetStockReq, channel, goodsIds, storeId, unlimitedStockState, updateNum, updateType)

KELO_INTERFACE_DEFINE(StoreGoodsCateInterface)
KELO_INTERFACE_DEFINE(StoreGoodsListInterface)
KELO_INTERFACE_DEFINE(StoreGoodsStockInfoInterface)
KELO_INTERFACE_DEFINE(GoodsPriceInfoInterface)
KELO_INTERFACE_DEFINE(GoodsBookingInitialStockInterface)
KELO_INTERFACE_DEFINE(StoreSpecInterface)
KELO_INTERFACE_DEFINE(StoreAttrInterface)
KELO_INTERFACE_DEFINE(IngredientCateInterface)
KELO_INTERFACE_DEFINE(IngredientListInterface)
KELO_INTERFACE_DEFINE(StoreGoodsCreateInterface)

}  // namespace kelo::goods
