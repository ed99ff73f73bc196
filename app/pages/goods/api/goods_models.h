#pragma once
// The records of the store's goods sale endpoints (GoodsApi): reply envelopes
// with typed data, the list pages, the rows of specs, attributes, add-ons,
// stock and prices, and the request bodies built as objects. Readers are
// strict: a required key missing, null or of another type fails the read.
//
// Goods rows stay the JSON objects the back-end sent (the lists read them by
// key, see goods_row.h); everything else is typed. The family has its own
// namespace: the goods library and the checkstand have records of the same
// names with other fields.
#include "request/models/interface_model.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/number_text.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo::goods {

// Channels of the goods pages; as a list filter -1 means all.
enum Channel : qint64 { pickup = 0, delivery = 1, dineIn = 2, booking = 3 };

// Sold-out marks ("sellOff"): 0 none (also: clear it), 1 today, 2 long-term.
enum SellOff : qint64 { sellOffNone = 0, sellOffToday = 1, sellOffLongTerm = 2 };

struct GoodsCategoryListStruct {
    QString describe;
    std::optional<qint64> id;
    qint64 isMustSelect = 0;
    QString name;
    QString thumb;
    std::optional<qint64> storeId;  // above 0: the store's own category
    QList<GoodsCategoryListStruct> children;
    KELO_JSON_MODEL(GoodsCategoryListStruct)
};

struct StoreGoodsCateModel {
    qint64 count = 0;
    QList<GoodsCategoryListStruct> list;
    KELO_JSON_MODEL(StoreGoodsCateModel)
};

struct StoreGoodsListModel {
    qint64 allCount = 0;
    qint64 count = 0;  // goods matching the query; drives paging
    std::optional<QList<Json::Object>> list;
    qint64 sellOutCount = 0;
    qint64 statusDownCount = 0;
    qint64 statusUpCount = 0;
    KELO_JSON_MODEL(StoreGoodsListModel)
};

struct GoodsStoreIngredientListStruct {
    qint64 createStoreId = 0;
    QString createTime;
    qint64 defaultStock = 0;
    qint64 ingredientId = 0;
    qint64 isFullOfNextDay = 0;
    QString name;
    QString thumb;
    qint64 openStorePrice = 0;
    double price = 0;
    qint64 priceFrom = 0;  // 0 "price", 1 "priceGroup", 2 "storePrice"
    double priceGroup = 0;
    qint64 status = 0;
    qint64 stock = 0;
    qint64 stockType = 0;  // 0 unlimited, 1 limited
    qint64 storeId = 0;
    double storePrice = 0;
    qint64 sellOff = 0;
    // How many goods use the add-on; the back-end sends it with each row when
    // it has counted them, and the row shows "-" without it.
    std::optional<qint64> goodsCount;
    KELO_JSON_MODEL(GoodsStoreIngredientListStruct)
};

struct IngredientListModel {
    qint64 count = 0;
    QList<GoodsStoreIngredientListStruct> list;
    KELO_JSON_MODEL(IngredientListModel)
};

struct GoodsIngredientCategoryListStruct {
    std::optional<qint64> id;
    QString name;
    qint64 storeId = 0;
    QString updateTime;
    std::optional<qint64> version;
    KELO_JSON_MODEL(GoodsIngredientCategoryListStruct)
};

struct IngredientModel {
    qint64 count = 0;
    std::optional<QList<GoodsIngredientCategoryListStruct>> list;
    KELO_JSON_MODEL(IngredientModel)
};

// A spec group or value; an attribute group or value has the same fields.
struct GoodsSpecListStruct {
    std::optional<QList<GoodsSpecListStruct>> children;
    qint64 id = 0;
    QString name;
    qint64 parentId = 0;
    bool saleStatus = false;
    qint64 storeId = 0;
    QString updateTime;
    qint64 version = 0;
    KELO_JSON_MODEL(GoodsSpecListStruct)
};
using GoodsAttributeListStruct = GoodsSpecListStruct;

struct StoreSpecModel {
    qint64 count = 0;
    std::optional<QList<GoodsSpecListStruct>> list;
    KELO_JSON_MODEL(StoreSpecModel)
};

struct StoreAttrModel {
    qint64 count = 0;
    QList<GoodsAttributeListStruct> list;
    KELO_JSON_MODEL(StoreAttrModel)
};

// The stock of one spec, or of one spec on one booking date.
struct GoodsStoreGoodsStockData {
    Number defaultStock;
    qint64 isFullOfNextDay = 0;
    QString name;
    qint64 sellOff = 0;
    qint64 specId = 0;
    Number stock;
    qint64 stockType = 0;  // 0 unlimited, 1 limited
    std::optional<double> price;
    QString bookingDate;  // empty for ordinary stock
    KELO_JSON_MODEL(GoodsStoreGoodsStockData)
};

struct GoodsStoreGoodsStockStruct {
    qint64 channel = 0;
    qint64 goodsId = 0;
    qint64 storeId = 0;
    QList<GoodsStoreGoodsStockData> storeSpec;
    KELO_JSON_MODEL(GoodsStoreGoodsStockStruct)
};

struct StoreGoodsStockInfoModel {
    GoodsStoreGoodsStockStruct data;
    KELO_JSON_MODEL(StoreGoodsStockInfoModel)
};

// The booking stock rows of one spec, one per booking date.
struct GoodsBookingStockStruct {
    qint64 specId = 0;
    QString name;
    QList<GoodsStoreGoodsStockData> bookingDate;
    KELO_JSON_MODEL(GoodsBookingStockStruct)
};

struct GoodsStoreGoodsPriceData {
    QString name;
    qint64 openStorePrice = 0;
    double price = 0;
    double priceGroup = 0;  // -1 or less: none
    qint64 sellOff = 0;
    qint64 specId = 0;
    double storePrice = 0;
    KELO_JSON_MODEL(GoodsStoreGoodsPriceData)
};

struct GoodsStoreGoodsPriceStruct {
    qint64 channel = 0;
    qint64 goodsId = 0;
    qint64 openStorePrice = 0;  // 1: the store's own prices apply
    qint64 storeId = 0;
    QList<GoodsStoreGoodsPriceData> storeSpec;
    KELO_JSON_MODEL(GoodsStoreGoodsPriceStruct)
};

struct GoodsPriceInfoModel {
    GoodsStoreGoodsPriceStruct data;
    KELO_JSON_MODEL(GoodsPriceInfoModel)
};

struct GoodsBookingGetSettingResp {
    qint64 bookingStockType = 0;  // 2: stock kept per booking date
    QList<qint64> deliveryType;
    qint64 receiptPrintBookingTime = 0;
    QList<qint64> receiptPrintType;
    KELO_JSON_MODEL(GoodsBookingGetSettingResp)
};

struct GoodsBookingSpecInitialStock {
    qint64 defaultStock = 0;
    qint64 isFullOfNextDay = 0;
    QString name;
    qint64 specId = 0;
    qint64 stockType = 0;
    KELO_JSON_MODEL(GoodsBookingSpecInitialStock)
};

struct GoodsBookingInitialStockData {
    qint64 bookingInitialStock = 0;
    qint64 bookingIsFullOfNextDay = 0;
    qint64 bookingStockType = 0;  // 0 unlimited, 1 custom initial stock
    qint64 goodsId = 0;
    QList<GoodsBookingSpecInitialStock> specList;
    qint64 storeId = 0;
    KELO_JSON_MODEL(GoodsBookingInitialStockData)
};

struct StoreGoodsCreateModel {
    qint64 id = 0;
    KELO_JSON_MODEL(StoreGoodsCreateModel)
};

struct GoodsBookingInitialStockGetReq {
    qint64 goodsId = 0;
    qint64 storeId = 0;
    KELO_JSON_MODEL(GoodsBookingInitialStockGetReq)
};

struct GoodsSetBookingInitialStockReq {
    std::optional<qint64> bookingInitialStock;
    qint64 bookingIsFullOfNextDay = 0;
    qint64 bookingStockType = 0;
    QList<qint64> goodsIds;
    std::optional<QString> remark;
    qint64 storeId = 0;
    KELO_JSON_MODEL(GoodsSetBookingInitialStockReq)
};

struct GoodsStoreGoodsBatchSetStockReq {
    qint64 channel = 3;
    QList<qint64> goodsIds;
    qint64 storeId = 0;
    qint64 unlimitedStockState = 0;  // 1: no stock limit
    qint64 updateNum = 0;
    qint64 updateType = 0;  // 0 add, 1 reduce, 2 set to
    KELO_JSON_MODEL(GoodsStoreGoodsBatchSetStockReq)
};

KELO_INTERFACE_MODEL(StoreGoodsCateInterface, StoreGoodsCateModel)
KELO_INTERFACE_MODEL(StoreGoodsListInterface, StoreGoodsListModel)
KELO_INTERFACE_MODEL(StoreGoodsStockInfoInterface, StoreGoodsStockInfoModel)
KELO_INTERFACE_MODEL(GoodsPriceInfoInterface, GoodsPriceInfoModel)
KELO_INTERFACE_MODEL(GoodsBookingInitialStockInterface, GoodsBookingInitialStockData)
KELO_INTERFACE_MODEL(StoreSpecInterface, StoreSpecModel)
KELO_INTERFACE_MODEL(StoreAttrInterface, StoreAttrModel)
KELO_INTERFACE_MODEL(IngredientCateInterface, IngredientModel)
KELO_INTERFACE_MODEL(IngredientListInterface, IngredientListModel)
KELO_INTERFACE_MODEL(StoreGoodsCreateInterface, StoreGoodsCreateModel)

// One option of a side filter of categories or groups (no JSON form).
struct FilterSubTabOpt {
    QString name;
    qint64 id = 0;  // -1 the goods categories' "All", 0 the add-on categories' "All"
    std::optional<bool> isStore;
    std::optional<QList<FilterSubTabOpt>> children;

    bool hasChildren() const { return children && !children->isEmpty(); }
};

}  // namespace kelo::goods
