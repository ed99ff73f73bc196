#pragma once
// The goods library's wire records of goods: the full goods item with its
// specs, groups and combo parts, the save and sync requests, the two paged
// goods lists, the units and the goods-by-spec rows with their query.
//
// Readers are strict (a required key missing or of another type fails the
// whole read); writers emit every key, absent values as null. The checkstand
// and the goods sale control have records of some of the same names; these
// are the library's own, in their own namespace.
#include "request/models/base_api_model.h"
#include "request/models/interface_model.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/number_text.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo::store_goods {

// Display switches of a goods item.
struct AssistantFieldStruct {
    std::optional<bool> attribute;
    std::optional<bool> desc;
    std::optional<bool> ingredient;
    std::optional<bool> tab;
    KELO_JSON_MODEL(AssistantFieldStruct)
};

// One value of a spec, attribute or add-on group.
struct GoodsExtraStruct {
    qint64 id = 0;
    std::optional<qint64> parentId;
    QString name;
    std::optional<double> price;
    std::optional<qint64> recommend;
    KELO_JSON_MODEL(GoodsExtraStruct)
};

// One spec, attribute or add-on group with its values.
struct GoodsExtraList {
    std::optional<qint64> defaultId;
    qint64 id = 0;
    std::optional<qint64> ingredientMax;
    std::optional<qint64> ingredientMin;
    std::optional<bool> ingredientLimit;
    std::optional<qint64> everyIngredientMax;
    std::optional<bool> everyIngredientLimit;
    QString name;
    std::optional<bool> noShowPrice;
    std::optional<qint64> required;
    QList<GoodsExtraStruct> values;
    KELO_JSON_MODEL(GoodsExtraList)
};

// One spec of a goods item, with its price and stock.
struct GoodsDetailSpecData {
    std::optional<double> costPrice;
    std::optional<QString> goodsCode;
    std::optional<qint64> isFullOfNextDay;
    std::optional<QString> name;
    qint64 optionId = 0;
    std::optional<double> packingFee;
    Json price;  // a number from the back-end, text while the editor edits it; written back as held
    std::optional<QString> productSn;
    std::optional<Number> stock;
    std::optional<qint64> stockType;
    std::optional<qint64> weight;
    qint64 weightUnit = 0;  // 0 g, 1 kg, 2 jin, 3 gongjin
    std::optional<qint64> recommend;
    std::optional<QString> pluCode;
    std::optional<QString> thumb;
    KELO_JSON_MODEL(GoodsDetailSpecData)
};

struct GoodsSaleTimeDetail {
    QList<QList<QString>> timeSlot;
    QList<qint64> weeks;
    KELO_JSON_MODEL(GoodsSaleTimeDetail)
};

// One fixed part of a combo.
struct GoodsDetailFixedGoods {
    qint64 goodsId = 0;
    std::optional<QString> goodsName;
    qint64 num = 0;
    qint64 optionId = 0;
    std::optional<QString> optionName;
    std::optional<double> price;
    std::optional<QString> thumb;
    KELO_JSON_MODEL(GoodsDetailFixedGoods)
};

// One goods item of the catalogue in full (58 keys).
struct GoodsStruct {
    std::optional<AssistantFieldStruct> assistantFieldStruct;
    std::optional<QList<GoodsExtraList>> attributeList;
    QList<qint64> categoryList;
    std::optional<qint64> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> describe;
    std::optional<QString> detail;
    std::optional<qint64> everybodyQuantity;
    std::optional<QList<std::optional<GoodsDetailFixedGoods>>> fixedGoods;
    std::optional<qint64> forbidPlaceOrderSelf;
    std::optional<qint64> forbidPlaceOrderSelfSelffetch;
    std::optional<qint64> forbidPlaceOrderSelfTakeout;
    std::optional<qint64> forbidPlaceOrderSelfEatIn;
    qint64 hasSpec = 0;
    std::optional<qint64> id;
    std::optional<qint64> storeId;
    std::optional<QList<GoodsExtraList>> ingredientList;
    std::optional<qint64> ingredientMax;
    std::optional<qint64> limitBuy;
    std::optional<qint64> startQuantityLimit;
    std::optional<qint64> orderQuantityLimit;
    qint64 markExpiryDateType = 0;
    std::optional<qint64> markId;
    std::optional<QList<std::optional<QString>>> markTime;
    QString name;
    std::optional<qint64> openDetail;
    std::optional<QList<std::optional<qint64>>> optionalGoods;
    std::optional<qint64> orderQuantity;
    std::optional<qint64> saleTime;
    std::optional<QList<std::optional<GoodsSaleTimeDetail>>> saleTimeDetail;
    std::optional<qint64> saleTimeShowType;
    std::optional<double> underlinedPrice;
    std::optional<QList<GoodsDetailSpecData>> spec;
    QList<GoodsExtraList> specStruct;
    std::optional<qint64> startQuantity;
    qint64 status = 0;  // 1 on sale
    std::optional<QList<std::optional<qint64>>> tagList;
    QString thumb;
    std::optional<qint64> thumbDetailShow;
    std::optional<QList<std::optional<QString>>> thumbs;
    std::optional<qint64> type;  // 0 standard, 1 combo, 2 weighed
    std::optional<qint64> version;
    qint64 saleMethod = 0;  // 2 sold exclusively; absent reads 0
    QList<qint64> saleChannel;
    bool isTempGoods = false;
    std::optional<QString> unit;
    std::optional<qint64> freightTemplateId;
    std::optional<qint64> bookingRuleId;
    std::optional<qint64> bookingInitialStock;
    std::optional<qint64> bookingStockType;
    std::optional<qint64> bookingIsFullOfNextDay;
    std::optional<qint64> depositExpireDay;
    std::optional<qint64> shelfLifeValue;
    std::optional<qint64> shelfLifeUnit;
    std::optional<qint64> expiryReminderValue;
    std::optional<qint64> expiryReminderUnit;
    std::optional<QString> saveType;
    qint64 isTimePriceGoods = 0;
    KELO_JSON_MODEL(GoodsStruct)
};

// The goods detail's data: the goods one level deeper.
struct StoreGoodsDetailModel {
    GoodsStruct data;
    KELO_JSON_MODEL(StoreGoodsDetailModel)
};

// The channels a saved goods item is synchronised to (1 or 0 each).
struct GoodsSyncTypeDataStruct {
    qint64 selffetch = 0;
    qint64 takeout = 0;
    qint64 eatIn = 0;
    qint64 booking = 0;
    KELO_JSON_MODEL(GoodsSyncTypeDataStruct)
};

// The body of goods create and update.
struct StoreGoodsStructReq {
    GoodsStruct data;
    qint64 isSync = 0;
    GoodsSyncTypeDataStruct syncChannel;
    bool isStoreAddBrand = false;
    KELO_JSON_MODEL(StoreGoodsStructReq)
};

// A saved goods item synchronised into the store's sales list.
struct StoreGoodsSyncReq {
    qint64 goodsId = 0;
    bool isRetainPrice = false;
    bool isRetainStock = false;
    qint64 storeId = 0;
    KELO_JSON_MODEL(StoreGoodsSyncReq)
};

// The goods create and update answer's data.
struct StoreGoodsCreateModel {
    qint64 id = 0;
    KELO_JSON_MODEL(StoreGoodsCreateModel)
};
KELO_INTERFACE_MODEL(StoreGoodsCreateInterface, StoreGoodsCreateModel)

// ---- goods lists

struct StatusNum {
    qint64 putawayNum = 0;
    qint64 soldOutNum = 0;
    KELO_JSON_MODEL(StatusNum)
};

// One page of the brand's catalogue; the rows stay the back-end's maps.
struct StoreBrandGoodsLs {
    qint64 count = 0;
    StatusNum statusNum;
    QList<Json::Object> list;
    KELO_JSON_MODEL(StoreBrandGoodsLs)
};
KELO_INTERFACE_MODEL(StoreBrandGoodsInterface, StoreBrandGoodsLs)

// The key is spelt so by the back-end.
struct DisabledStautsCount {
    qint64 disabled = 0;
    qint64 enable = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(DisabledStautsCount)
};

// One page of the store's own goods.
struct StorePrivateGoodsLs {
    qint64 count = 0;
    DisabledStautsCount disabledStautsCount;
    QList<Json::Object> list;
    KELO_JSON_MODEL(StorePrivateGoodsLs)
};
KELO_INTERFACE_MODEL(StorePrivateGoodsInterface, StorePrivateGoodsLs)

struct GoodsUnitListResp {
    QList<QString> list;
    KELO_JSON_MODEL(GoodsUnitListResp)
};

// One goods with one of its specs.
struct GoodsSpecMapList {
    QList<QString> categoryName;
    double costPrice = 0;
    QString goodsCode;
    qint64 goodsId = 0;
    QString goodsName;
    qint64 goodsType = 0;  // 0 standard, 1 combo, 2 weighed
    qint64 hasSpec = 0;
    qint64 isFullOfNextDay = 0;
    QString name;  // the spec's name; may be empty
    qint64 optionId = 0;
    double packingFee = 0;
    double price = 0;
    QString productSn;
    qint64 shopSell = 0;
    qint64 status = 0;  // 0 off sale
    double stock = 0;
    qint64 stockType = 0;
    QString thumb;
    qint64 weight = 0;  // grams
    std::optional<QString> id;  // "goodsId_optionId" once a picker keyed the row
    qint64 depositExpireDay = 0;
    KELO_JSON_MODEL(GoodsSpecMapList)
};

struct GoodsSpecMapListResp {
    qint64 count = 0;
    QList<GoodsSpecMapList> list;
    KELO_JSON_MODEL(GoodsSpecMapListResp)
};

// The goods-by-spec query; every field left unset is written as null.
struct GetSpecListReq {
    std::optional<qint64> categoryId;
    std::optional<QList<qint64>> categoryIds;
    qint64 containStoreGoods = 1;
    std::optional<QList<qint64>> goodsIds;
    std::optional<QList<qint64>> goodsOptionIds;
    std::optional<QString> goodsOptionIdsString;
    std::optional<QString> name;
    std::optional<qint64> notIsTimePriceGoods;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<QString> productSn;
    std::optional<qint64> shopSell;
    std::optional<QList<qint64>> specIds;
    qint64 status = -1;  // -1 all, 1 on sale, 0 off sale
    std::optional<qint64> storeId;
    std::optional<qint64> type;
    qint64 isSaveLiquor = 0;
    KELO_JSON_MODEL(GetSpecListReq)
};

// One option of a status filter: its text (empty where the screen derives
// it from the value) and its value (-1 all, 1 on, 0 off, 2 sold out).
struct GoodsStateItem {
    QString label;
    qint64 value = 0;
};

// The key of one goods taken with one spec: "goodsId_optionId".
QString goodsSpecKey(qint64 goodsId, qint64 optionId);

}  // namespace kelo::store_goods
