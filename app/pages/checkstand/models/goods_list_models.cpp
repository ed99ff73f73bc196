#include "pages/checkstand/models/goods_list_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(GoodsListMemberDayPriceStruct, memberDayPrice, memberDayPriceUsable, discount)
KELO_JSON_FIELDS(GoodsListMemberBirthdayPriceStruct, memberBirthdayPrice, memberBirthdayPriceUsable, discount)
KELO_JSON_FIELDS(GoodsMarkStruct, backgroundColor, name, style, textColor)

KELO_JSON_DEFINE(GoodsNdiscountInfo) {
    KELO_FIELDS(label);
    KELO_CHECK(bool, additionalRemarks);
    KELO_CHECK(QString, additionalRemarksContent);
}

KELO_JSON_DEFINE(GoodsListStruct) {
    KELO_FIELDS(cateIds, createTime, describe, everybodyQuantity, hasExtra, hasMark, hasSpec, id, limitBuy, mark,
                maxPrice, memberPrice, memberCardPrice, minPrice, name, orderQuantity, startQuantity,
                startQuantityLimit, orderQuantityLimit, stock, tags, thumb, type, joinMemberLevelDiscount, realPrice,
                joinNdiscount, ndiscountLabel, balanceEquityPrice, limitedTimeDiscount, newcomerActivity, friendsPrice,
                memberDayPrice, memberBirthdayPrice);
    KELO_READ_DEFAULT(goodsCodes, QList<QString>());
    KELO_READ_DEFAULT(productSns, QList<QString>());
    KELO_FIELDS(memberLevelDiscount, unit, showSalesVolume, showStock, salesCount, weightUnit, key, specName, specId,
                mustAllNum);
    KELO_FIELD_KEY(number, "num");
    KELO_FIELDS(originIndex, md5, cartId, goodsCashDiscountInfo, tiktokCouponInfo, meituanCouponInfo, isTimePriceGoods,
                timePriceGoodsSellType);
    KELO_DEFAULTS(saleMethod);
    KELO_FIELDS(shoppingBagNum);
}

KELO_JSON_DEFINE(GoodsCategoryListStruct) {
    KELO_FIELDS(describe, id, isMustSelect, level, parentId, goodsIdsSort, name, thumb, goodsList);
    KELO_DEFAULTS(children);
    KELO_FIELDS(shoppingBagNum);
}

KELO_JSON_FIELDS(GoodsAndCateModel, count, discountRights, ndiscountInfo, cateList, list, canOrder, canNotOrderTip,
                 orderUnit)
KELO_JSON_FIELDS(GoodsBatchResp, code, id, goods)
KELO_JSON_FIELDS(GoodsDetailBatchModel, goodsList)
KELO_JSON_FIELDS(CartgoodsCheckModel, count, list)

}  // namespace kelo
