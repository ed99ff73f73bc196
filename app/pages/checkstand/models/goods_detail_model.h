#pragma once
// The full description of one goods as the goods-detail calls answer it, with
// the selection state the terminal keeps while the cashier configures it
// (marked "client"). The same record is the goods in the add-goods dialog, an
// entry of the menu cache and every part of a set meal.
//
// Copies are deep and made by writing the record and reading it back, so
// every field, client state included, has its key; writer and reader are
// inverse. The blocks the menu cache's records rarely carry (the cashier's
// choices: spec, store discount, coupons, options per unit and their
// exclusions, the goods key and option text; the set-meal parts, the n-th
// item campaign and the default options), and the lists and texts most
// goods leave empty or out (attributes, add-ons, tags, pictures, the
// description), are held apart and shared by a record's copies until one
// changes them (`SharedOptional`): the cache keeps a record per goods, and
// inline they were a quarter of each.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_option_models.h"
#include "pages/checkstand/models/goods_spec_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "utils/json/model.h"
#include "utils/shared_optional.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The n-th-item campaign a goods takes part in; shown only while
// `joinNdiscount` is true.
struct GoodsDetailNdiscountInfo {
    qint64 activityType = 0;  // 1 the goodsNum-th item at `discount` tenths, 2 second at half, 3 buy one get one
    bool additionalRemarks = false;
    QString additionalRemarksContent;
    Number discount;  // kept as the JSON number it was
    qint64 goodsNum = 0;
    bool joinNdiscount = false;
    QString label;
    KELO_JSON_MODEL(GoodsDetailNdiscountInfo)
};

struct GoodsCombinationStruct;

// Per-unit choices: `selectedAttrs`, `selectedIngreds` and
// `selectMutualRulesArr` hold one entry per unit of the goods, from 0;
// `selectMutualRules` is the exclusion map of the goods as a whole.
using MutualRulesMap = JsonMap<QList<SelectMutualRules>>;

struct GoodsDetailModel {
    SharedOptional<QList<GoodsCombinationStruct>> appOptionalGoods;  // optional groups of a set meal
    SharedOptional<QList<GoodsExtraList>> attributeList;
    SharedOptional<QString> describe;
    double discountRights = 0;  // the member rate of the goods in tenths (10: none)
    qint64 everybodyQuantity = 0;
    SharedOptional<QList<GoodsDetailModel>> fixedGoods;  // fixed parts of a set meal
    std::optional<qint64> fixedGoodsNum;                // on a fixed part: units in one set meal
    qint64 hasSpec = 0;                                 // 1: several specs under the title `specName`
    qint64 id = 0;                                      // -100: the open item
    SharedOptional<QList<GoodsExtraList>> ingredientList;
    qint64 ingredientMax = 0;
    qint64 limitBuy = 0;
    qint64 startQuantityLimit = 0;  // 1: `startQuantity` is in force
    qint64 orderQuantityLimit = 0;  // 1: `orderQuantity` is in force
    QString name;
    qint64 orderQuantity = 0;
    std::optional<double> priceMarkup;  // on a part of an optional group: its surcharge
    std::optional<QList<GoodsDetailSpecData>> spec;
    QString specName;
    qint64 startQuantity = 0;
    SharedOptional<QList<QString>> tags;
    SharedOptional<QList<QString>> thumbs;
    std::optional<qint64> type;  // 1 set meal, 2 weighed; other values ordinary
    SharedOptional<GoodsDetailNdiscountInfo> ndiscountInfo;
    std::optional<bool> additionalPackingCharges;  // on a set-meal part: its packing fee is charged on top
    QList<QString> productSn;                      // bar codes
    bool isStoreGoods = false;                     // of the store's own catalogue: store cashier discounts are offered
    std::optional<bool> isSoldOut;
    std::optional<bool> selected;              // client: a chosen part of an optional group
    std::optional<bool> focused;               // client: the part whose options are being edited
    std::optional<qint64> addNum;              // client: chosen count of a part of an optional group
    SharedOptional<QString> goodsKey;           // client: key of the goods within one configuration
    SharedOptional<QString> selectedOptionStr;  // client: text of the chosen spec and options
    std::optional<double> selectedPrice;
    SharedOptional<GoodsDetailSpecData> selectedSpecs;              // client: the chosen spec
    SharedOptional<QList<QList<GoodsExtraStruct>>> selectedAttrs;    // client: per unit
    SharedOptional<QList<QList<GoodsExtraStruct>>> selectedIngreds;  // client: per unit
    SharedOptional<QList<GoodsExtraStruct>> defaultSelectedAttrs;
    SharedOptional<QList<GoodsExtraStruct>> defaultSelectedIngreds;
    std::optional<qint64> combineId;                           // client: on a set-meal part, its group's id
    SharedOptional<StoreCashierDiscountItem> selectedDiscount;  // client: the store discount chosen
    QList<qint64> categoryIds;                                 // default []
    std::optional<bool> customed;  // client: a part's options are set; none: set when it has no groups
    SharedOptional<TiktokVerifySelectedCoupon> selectedTiktokCoupon;
    SharedOptional<AssistantSaleMeituanVerifyReqSelectedCouponInfo> selectedMeituanCoupon;
    std::optional<qint64> storeStatus;              // 0: not available in this store
    std::optional<qint64> joinMemberLevelDiscount;  // 0: the member rate does not apply
    qint64 showStock = 0;
    QString unit;
    QList<MutualRules> mutualRules;                             // default []
    SharedOptional<MutualRulesMap> selectMutualRules;            // client
    SharedOptional<QList<MutualRulesMap>> selectMutualRulesArr;  // client: per unit
    std::optional<bool> isTempGoods;                            // client: made up at the counter
    std::optional<qint64> printerId;                            // client: where a temporary goods is printed
    std::optional<qint64> isTimePriceGoods;                     // 1: market price, asked when added
    std::optional<qint64> timePriceGoodsSellType;
    qint64 saleMethod = 0;           // default 0; 2: exclusive goods
    std::optional<qint64> waitCall;  // client: 1 holds the dish until called (desk mode)

    bool isSetMeal() const { return type == 1; }
    // A goods or set-meal part the cashier may choose: available in this
    // store and not sold out.
    bool canBeChosen() const { return storeStatus != 0 && isSoldOut != true; }
    // Whether the member rate `discountRights` applies to this goods.
    bool takesMemberRate() const { return joinMemberLevelDiscount != 0; }
    KELO_JSON_MODEL(GoodsDetailModel)
};

// One optional group of a set meal: the cashier picks parts by count.
struct GoodsCombinationStruct {
    qint64 brandId = 0;
    QList<GoodsDetailModel> goodsInfo;  // the parts that may be chosen
    qint64 id = 0;                      // the `combineId` of its parts
    QString name;
    QString remark;
    qint64 rule = 0;  // 0: exactly rule0Num units; 1: rule1MinNum to rule1MaxNum units, both included
    qint64 rule0Num = 0;
    qint64 rule1MaxNum = 0;
    qint64 rule1MinNum = 0;
    qint64 status = 0;
    qint64 version = 0;

    // The sum of `addNum` over the chosen parts.
    qint64 chosenCount() const;
    // Whether the chosen count meets the group's rule; a rule of another
    // value is never met.
    bool isSatisfied() const;
    KELO_JSON_MODEL(GoodsCombinationStruct)
};

}  // namespace kelo
