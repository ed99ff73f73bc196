#pragma once
// The checkstand menu of a sales channel (the category tree and every goods
// once, as menu tiles) and the answers of the batch goods-detail call and of
// the off-shelf check of bag lines.
//
// Copies of menu records are a write and read back: writer and reader are
// inverse for every record here except GoodsAndCateModel's `ndiscountInfo`,
// whose two remark keys are checked but not kept (the menu cache drops that
// key before it reads a written menu back).
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/goods_spec_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "utils/json/model.h"
#include "utils/shared_optional.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// Price badges of a tile; five carry the keys of the spec blocks and are the
// same records.
using GoodsListMemberPriceStruct = GoodsDetailSpecMemberPrice;
using GoodsListMemberCardPriceStruct = GoodsDetailSpecMemberCardPrice;
using GoodsListBalanceEquityPriceStruct = GoodsDetailSpecBalanceEquityPrice;
using GoodsListFriendsPriceStruct = GoodsDetailSpecFriendsPrice;
using GoodsListNewcomerPriceStruct = GoodsDetailSpecNewcomerActivityPrice;  // lenient

// `discount`: the member-day rate in tenths of `minPrice`.
struct GoodsListMemberDayPriceStruct {
    double memberDayPrice = 0;
    bool memberDayPriceUsable = false;
    double discount = 0;
    KELO_JSON_MODEL(GoodsListMemberDayPriceStruct)
};

struct GoodsListMemberBirthdayPriceStruct {
    double memberBirthdayPrice = 0;
    bool memberBirthdayPriceUsable = false;
    double discount = 0;
    KELO_JSON_MODEL(GoodsListMemberBirthdayPriceStruct)
};

// A goods' mark; carried, not drawn.
struct GoodsMarkStruct {
    QString backgroundColor;
    QString name;
    qint64 style = 0;
    QString textColor;
    KELO_JSON_MODEL(GoodsMarkStruct)
};

// The store's n-th-item discount label. The answer must also carry
// "additionalRemarks" (bool) and "additionalRemarksContent" (text), which are
// not kept; the writer gives the label only.
struct GoodsNdiscountInfo {
    QString label;
    KELO_JSON_MODEL(GoodsNdiscountInfo)
};

// One goods of the menu. The fields from `key` to `meituanCouponInfo` are
// client state of the required-items list, never sent by the back-end. The
// large blocks a goods rarely carries are held apart (SharedOptional), and so
// are the blocks and texts most goods leave empty (the mark, the price
// badges, the member-level discount, the time, description and picture:
// SharedValue, nothing held when empty): a menu holds tens of thousands of
// these on each channel.
struct GoodsListStruct {
    QList<qint64> cateIds;
    SharedValue<QString> createTime;
    SharedValue<QString> describe;
    qint64 everybodyQuantity = 0;
    bool hasExtra = false;  // attributes or add-ons to choose
    bool hasMark = false;
    qint64 hasSpec = 0;  // 1: several specs
    qint64 id = 0;
    qint64 limitBuy = 0;
    SharedValue<GoodsMarkStruct> mark;
    double maxPrice = 0;
    SharedValue<GoodsListMemberPriceStruct> memberPrice;
    SharedValue<GoodsListMemberCardPriceStruct> memberCardPrice;
    double minPrice = 0;  // the tile's base price
    QString name;
    qint64 orderQuantity = 0;
    qint64 startQuantity = 0;
    qint64 startQuantityLimit = 0;
    qint64 orderQuantityLimit = 0;
    Number stock;  // kept as the JSON number it was; 0: sold out
    QList<QString> tags;
    SharedValue<QString> thumb;
    std::optional<qint64> type;                     // 1 set meal, 2 weighed
    std::optional<qint64> joinMemberLevelDiscount;  // 1: the member-level discount price applies while open
    std::optional<double> realPrice;                // the shown price, set by the price rules
    std::optional<bool> joinNdiscount;
    SharedOptional<QString> ndiscountLabel;
    SharedValue<GoodsListBalanceEquityPriceStruct> balanceEquityPrice;
    SharedOptional<LimitedTimeDiscount> limitedTimeDiscount;
    SharedValue<GoodsListNewcomerPriceStruct> newcomerActivity;  // lenient
    SharedValue<GoodsListFriendsPriceStruct> friendsPrice;
    SharedValue<GoodsListMemberDayPriceStruct> memberDayPrice;
    SharedValue<GoodsListMemberBirthdayPriceStruct> memberBirthdayPrice;
    std::optional<QList<QString>> goodsCodes;  // absent or null read as []
    std::optional<QList<QString>> productSns;  // absent or null read as []
    SharedValue<MemberLevelDiscountStruct> memberLevelDiscount;
    QString unit;
    qint64 showSalesVolume = 0;
    qint64 showStock = 0;  // not 0: the tile shows the stock
    qint64 salesCount = 0;
    qint64 weightUnit = 0;
    SharedOptional<QString> key;  // client: goods id and spec id joined by "_"
    SharedOptional<QString> specName;
    std::optional<qint64> specId;
    std::optional<qint64> mustAllNum;
    std::optional<qint64> number;  // "num": count in the bag
    std::optional<qint64> originIndex;
    SharedOptional<QString> md5;
    std::optional<qint64> cartId;
    SharedOptional<AssistantCashierDiscountJoinGoods> goodsCashDiscountInfo;
    SharedOptional<TiktokVerifySelectedCoupon> tiktokCouponInfo;
    SharedOptional<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanCouponInfo;
    std::optional<qint64> isTimePriceGoods;  // 1: market price
    std::optional<qint64> timePriceGoodsSellType;
    qint64 saleMethod = 0;  // default 0; 2: exclusive sale
    std::optional<qint64> shoppingBagNum;

    bool isSoldOut() const { return stock.toReal() <= 0; }
    KELO_JSON_MODEL(GoodsListStruct)
};

}  // namespace kelo

// A tile's members are Qt's containers and texts, single pointers
// (SharedValue, SharedOptional) and plain values, none pointing into the
// tile itself: a list of 50,000 tiles read one by one grows by the
// allocator's remap instead of a copy of the tiles read so far.
Q_DECLARE_TYPEINFO(kelo::GoodsListStruct, Q_RELOCATABLE_TYPE);

namespace kelo {

// One node of the category tree.
struct GoodsCategoryListStruct {
    QString describe;
    std::optional<qint64> id;  // -1 all goods and -999 favourites in the category bar
    qint64 isMustSelect = 0;   // 1: a must-select category
    qint64 level = 0;          // 1: top level
    qint64 parentId = 0;
    QList<qint64> goodsIdsSort;  // the category's goods in display order
    QString name;
    QString thumb;
    std::optional<QList<GoodsListStruct>> goodsList;  // rebuilt by the client after each load
    QList<GoodsCategoryListStruct> children;          // default []
    std::optional<qint64> shoppingBagNum;
    KELO_JSON_MODEL(GoodsCategoryListStruct)
};

// The goods list of one sales channel.
struct GoodsAndCateModel {
    qint64 count = 0;
    double discountRights = 0;
    std::optional<GoodsNdiscountInfo> ndiscountInfo;
    QList<GoodsCategoryListStruct> cateList;
    QList<GoodsListStruct> list;  // every goods of the channel, once
    bool canOrder = false;        // false while the store takes no orders
    QString canNotOrderTip;
    bool orderUnit = false;
    KELO_JSON_MODEL(GoodsAndCateModel)
};

// One entry of the batch detail answer: `goods` must be an object even when
// `code` is not 0 (no detail for that goods).
struct GoodsBatchResp {
    qint64 code = 0;
    qint64 id = 0;
    GoodsDetailModel goods;
    KELO_JSON_MODEL(GoodsBatchResp)
};

struct GoodsDetailBatchModel {
    QList<GoodsBatchResp> goodsList;
    KELO_JSON_MODEL(GoodsDetailBatchModel)
};

// Bag lines whose goods are no longer on sale; `list` counts only when
// `count` is above 0.
struct CartgoodsCheckModel {
    qint64 count = 0;
    QList<GoodsCartStruct> list;
    KELO_JSON_MODEL(CartgoodsCheckModel)
};

}  // namespace kelo
