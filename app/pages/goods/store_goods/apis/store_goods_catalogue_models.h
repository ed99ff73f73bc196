#pragma once
// The goods library's wire records of the values goods are built from:
// two-level categories, specs and attributes (groups with their values),
// add-ons with their categories, and product groups. Same rules as the goods
// records: strict readers, writers that emit every key.
#include "request/models/base_api_model.h"
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo::store_goods {

// ---- categories

// One entry of the category list; a primary category carries its sub-categories.
struct GoodsCategoryListStruct {
    QString createTime;
    QString describe;
    qint64 displayOrder = 0;
    qint64 goodsNum = 0;
    std::optional<qint64> id;
    qint64 isMustSelect = 0;
    QString name;
    qint64 status = 0;  // 1 enabled
    qint64 storeId = 0;
    QString thumb;
    qint64 level = 0;     // 1 primary, 2 sub-category
    qint64 parentId = 0;  // 0 for a primary category
    std::optional<bool> firstChild;  // set on the first sub-category when the tree is flattened
    QList<GoodsCategoryListStruct> children;
    KELO_JSON_MODEL(GoodsCategoryListStruct)
};

// The data of the category list answers: the list (count is checked, not kept).
struct StoreGoodsCategoryListModel {
    QList<GoodsCategoryListStruct> list;
    KELO_JSON_MODEL(StoreGoodsCategoryListModel)
};
struct StoreGoodsCateModel {
    QList<GoodsCategoryListStruct> list;
    KELO_JSON_MODEL(StoreGoodsCateModel)
};
KELO_INTERFACE_MODEL(StoreGoodsCategoryListInterface, StoreGoodsCategoryListModel)
KELO_INTERFACE_MODEL(StoreGoodsCateInterface, StoreGoodsCateModel)

struct GoodsCategorySelectorListItem {
    QString createTime;
    qint64 id = 0;
    qint64 isMustSelect = 0;
    QString name;
    qint64 status = 0;
    KELO_JSON_MODEL(GoodsCategorySelectorListItem)
};
struct GoodsCategorySelector {
    QList<GoodsCategorySelectorListItem> list;
    KELO_JSON_MODEL(GoodsCategorySelector)
};
KELO_INTERFACE_MODEL(GoodsCategorySelectorListResp, GoodsCategorySelector)

struct GoodsCategoryPutOnDiyTime {
    QList<QList<QString>> timeSlot;
    QList<qint64> weeks;
    KELO_JSON_MODEL(GoodsCategoryPutOnDiyTime)
};

// The full category record, as created, fetched for editing and updated.
struct GoodsCategoryStruct {
    std::optional<QString> describe;
    std::optional<qint64> id;
    std::optional<qint64> isMustSelect;
    QString name;
    qint64 status = 1;
    std::optional<qint64> storeId;
    std::optional<QString> thumb;
    std::optional<qint64> putOnType;
    std::optional<QList<QString>> banner;
    std::optional<QList<std::optional<GoodsCategoryPutOnDiyTime>>> putOnDiyTime;
    std::optional<qint64> version;
    std::optional<qint64> parentId;
    std::optional<qint64> level;
    KELO_JSON_MODEL(GoodsCategoryStruct)
};

// The category detail's data: the category one level deeper.
struct GoodsCateDetailModel {
    GoodsCategoryStruct data;
    KELO_JSON_MODEL(GoodsCateDetailModel)
};

// Creation answers whose data is a map of numbers; "id" is the new record's.
using IdMap = JsonMap<qint64>;
KELO_INTERFACE_MODEL(GoodsCategoryCreateInterface, IdMap)
KELO_INTERFACE_MODEL(StoreSpecCreateInterface, IdMap)
KELO_INTERFACE_MODEL(StoreAttrCreateInterface, IdMap)
// The "id" of a creation answer's map, when there is one.
std::optional<qint64> createdId(const std::optional<IdMap>& data);

// ---- specs and attributes

// A spec group (parentId 0) or a spec value.
struct GoodsSpecListStruct {
    std::optional<QList<GoodsSpecListStruct>> children;
    qint64 id = 0;
    QString name;
    qint64 parentId = 0;
    bool saleStatus = false;
    qint64 storeId = 0;
    QString updateTime;
    qint64 version = 0;
    std::optional<bool> selected;
    KELO_JSON_MODEL(GoodsSpecListStruct)
};

// An attribute group or value: the same keys, its own type.
struct GoodsAttributeListStruct {
    std::optional<QList<GoodsAttributeListStruct>> children;
    qint64 id = 0;
    QString name;
    qint64 parentId = 0;
    bool saleStatus = false;
    qint64 storeId = 0;
    QString updateTime;
    qint64 version = 0;
    std::optional<bool> selected;
    KELO_JSON_MODEL(GoodsAttributeListStruct)
};

struct StoreSpecsModel {
    QList<GoodsSpecListStruct> list;
    KELO_JSON_MODEL(StoreSpecsModel)
};
struct StoreGoodsAttrLsModel {
    QList<GoodsAttributeListStruct> list;
    KELO_JSON_MODEL(StoreGoodsAttrLsModel)
};
KELO_INTERFACE_MODEL(StoreSpecsInterface, StoreSpecsModel)
KELO_INTERFACE_MODEL(StoreGoodsAttrLsInterface, StoreGoodsAttrLsModel)

// A spec or attribute group (parentId 0) or value to create.
struct GoodsSpecStruct {
    std::optional<qint64> id;
    QString name;
    qint64 parentId = 0;
    std::optional<qint64> version;
    qint64 storeId = 0;
    KELO_JSON_MODEL(GoodsSpecStruct)
};
struct GoodsAttributeStruct {
    std::optional<qint64> id;
    QString name;
    qint64 parentId = 0;
    std::optional<qint64> version;
    qint64 storeId = 0;
    KELO_JSON_MODEL(GoodsAttributeStruct)
};

// ---- add-ons

// The full add-on record.
struct GoodsIngredientStruct {
    qint64 categoryId = 0;
    std::optional<QString> code;
    std::optional<QString> productSn;
    std::optional<double> costPrice;
    std::optional<qint64> id;
    qint64 isFullOfNextDay = 0;
    QString name;
    double price = 0;
    std::optional<qint64> stock;
    qint64 stockType = 0;  // 0 no limit, 1 counted
    std::optional<QString> thumb;
    std::optional<qint64> version;
    std::optional<qint64> storeId;
    std::optional<qint64> shelfLifeValue;
    std::optional<qint64> shelfLifeUnit;
    std::optional<qint64> expiryReminderValue;
    std::optional<qint64> expiryReminderUnit;
    std::optional<QString> saveType;
    KELO_JSON_MODEL(GoodsIngredientStruct)
};
struct GoodsIngredientDetailModel {
    GoodsIngredientStruct data;
    KELO_JSON_MODEL(GoodsIngredientDetailModel)
};

// One entry of the paged add-on list.
struct GoodsIngredientListStruct {
    QString createTime;
    std::optional<qint64> id;
    QString name;
    QString thumb;
    double price = 0;
    std::optional<qint64> stock;
    qint64 stockType = 0;
    KELO_JSON_MODEL(GoodsIngredientListStruct)
};

struct StoreIngredientLsReq {
    std::optional<bool> isStoreAddBrand;
    qint64 categoryId = -1;  // -1 all
    std::optional<qint64> ids;  // never set
    std::optional<QString> name;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 storeId = 0;
    qint64 channel = 0;
    KELO_JSON_MODEL(StoreIngredientLsReq)
};

struct GoodsIngredientCategoryIngredientListStruct {
    std::optional<qint64> id;
    QString name;
    double price = 0;
    std::optional<bool> selected;
    KELO_JSON_MODEL(GoodsIngredientCategoryIngredientListStruct)
};

// One add-on category (updateTime and selected are checked, not kept; the
// version is kept, since a rename sends it back).
struct GoodsIngredientCategoryListStruct {
    std::optional<QList<GoodsIngredientCategoryIngredientListStruct>> goodsIngredientList;
    std::optional<qint64> id;
    QString name;
    qint64 storeId = 0;
    std::optional<qint64> version;
    KELO_JSON_MODEL(GoodsIngredientCategoryListStruct)
};

struct StoreIngredientsCateLsReq {
    std::optional<qint64> getAll;
    qint64 hasIngredient = 0;
    std::optional<QString> name;
    qint64 page = 1;
    qint64 pageSize = 9999;
    qint64 storeId = 0;
    std::optional<bool> isStoreAddBrand;
    KELO_JSON_MODEL(StoreIngredientsCateLsReq)
};

// One add-on's new place, counted from 1.
struct GoodsIngredientSetDisplayOrderItem {
    qint64 displayOrder = 0;
    qint64 id = 0;
    KELO_JSON_MODEL(GoodsIngredientSetDisplayOrderItem)
};

// ---- product groups

struct GoodsCombinationGoodsInfo {
    std::optional<bool> additionalPackingCharges;
    qint64 goodsId = 0;
    std::optional<QString> goodsName;
    qint64 num = 1;
    qint64 optionId = 0;
    std::optional<QString> optionName;
    std::optional<double> priceMarkup;
    std::optional<QString> thumb;
    KELO_JSON_MODEL(GoodsCombinationGoodsInfo)
};

struct GoodsCombinationListItem {
    std::optional<QString> createTime;
    qint64 id = 0;
    QString name;
    std::optional<QString> remark;
    qint64 rule = 0;  // 0 fixed count, 1 range
    std::optional<qint64> rule0Num;
    std::optional<qint64> rule1MaxNum;
    std::optional<qint64> rule1MinNum;
    std::optional<qint64> status;  // 1 enabled
    qint64 version = 0;
    std::optional<QList<GoodsCombinationGoodsInfo>> goodsInfo;
    KELO_JSON_MODEL(GoodsCombinationListItem)
};

// The full product group, as fetched and as created or updated.
struct GoodsCombinationStruct {
    QList<GoodsCombinationGoodsInfo> goodsInfo;
    std::optional<qint64> id;
    QString name;
    std::optional<QString> remark;
    qint64 rule = 0;
    std::optional<qint64> rule0Num;
    std::optional<qint64> rule1MaxNum;
    std::optional<qint64> rule1MinNum;
    std::optional<qint64> status;
    std::optional<qint64> version;
    KELO_JSON_MODEL(GoodsCombinationStruct)
};

struct GoodsCombinationDetailModel {
    GoodsCombinationStruct data;
    KELO_JSON_MODEL(GoodsCombinationDetailModel)
};

struct GoodsCombinationListResp {
    qint64 count = 0;
    QList<GoodsCombinationListItem> list;
    KELO_JSON_MODEL(GoodsCombinationListResp)
};

struct StoreCombinationLsReq {
    std::optional<QString> createTime;  // never set
    std::optional<QString> name;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> status;  // absent for all
    KELO_JSON_MODEL(StoreCombinationLsReq)
};

struct GoodsCombinationCreateReq {
    GoodsCombinationStruct data;
    KELO_JSON_MODEL(GoodsCombinationCreateReq)
};

// A list entry made from a detail record: `id` is the detail's, else the
// given one; the version 0 when absent; no creation time.
GoodsCombinationListItem combinationListItemOf(const GoodsCombinationStruct& group, qint64 id);

}  // namespace kelo::store_goods
