/*
 * Binds the cart structs to their JSON keys through the macros of model_def.h and makes the
 * neutral cart. Since local carts are stored and copied as JSON text, a member missing from its
 * list here would be lost in every such copy, so a new member goes into the header and the list
 * together.
 */
#include "pages/checkstand/models/cart_list_model.h"

#include "utils/json/model_def.h"

namespace kelo {

CartListModel CartListModel::empty() {
    CartListModel out;
    // Present but empty, which differs from the unset optional a plain CartListModel has.
    out.cashierDiscountGoods = QList<AssistantCartCashierDiscountGoods>();
    // The member initialiser is 0, and on the tenths scale only 10 means no discount.
    out.discountRights = 10;
    return out;
}

KELO_JSON_FIELDS(GoodsCartSaleNdiscountInfo, activityType, additionalRemarks, additionalRemarksContent, discount,
                 discountPrice, goodsNum, isJoin, isSatisfy, label, shortNum)
KELO_JSON_FIELDS(GoodsCartPluginFullReduceResq, additionalRemarks, additionalRemarksContent, distanceNextLevel,
                 distanceNextLevelReduce, fullNum, fullPrice, fullReduceType, isEndLevel, isJoin, reduce,
                 reduceDiscount, reduceType, satisfy)
KELO_JSON_FIELDS(AssistantCartCashierDiscountGoods, discountPrice, id, name)
KELO_JSON_FIELDS(AssistantCartOrderSaleDouyinVerify, discountPrice, isJoin)
KELO_JSON_FIELDS(CartOrderServiceType0, autoAddOrder, basePrice, cashierDiscount, creditDiscount, id, name, price,
                 serviceDiscount, total)

KELO_JSON_DEFINE(CartOrderServiceType2) {
    KELO_FIELDS(autoAddOrder, baseRate, cashierDiscount, creditDiscount);
    // Listed apart from its neighbours because the header promises [] for it; the fields before
    // and after keep their order.
    KELO_DEFAULTS(goodsIds);
    KELO_FIELDS(goodsType, id, name, price, serviceDiscount, serviceLimit, serviceLimitHas, total);
}

KELO_JSON_DEFINE(CartOrderServiceType3) {
    KELO_FIELDS(autoAddOrder, basePrice, cashierDiscount, creditDiscount);
    KELO_DEFAULTS(goodsIds);
    KELO_FIELDS(goodsType, id, name, price, serviceDiscount, total);
}

KELO_JSON_FIELDS(CartOrderServiceType4, autoAddOrder, cashierDiscount, chargingTime, creditDiscount, id, name, price,
                 serviceDiscount, total)
KELO_JSON_FIELDS(CartOrderServiceGoods, serviceType0, serviceType1, serviceType2, serviceType3, serviceType4)

KELO_JSON_DEFINE(CartListModel) {
    KELO_FIELDS(beforeCashierDiscountOrderPrice, cartOrderServiceGoods, cashierDiscountGoods, cashierDiscountOrder);
    KELO_DEFAULTS(categoryIds);
    KELO_FIELDS(count, discountRights, list, ndiscountInfo, oldCashierDiscountJoinGoods, oldCashierDiscountJoinOrder,
                oldSaleDouyinVerifySelectedCoupon, oldSaleMeituanVerifySelectedCoupon, packPrice, pluginFullReduceInfo,
                preferentialAmount, saleDouyinVerifySelectedCoupon, saleMeituanVerifyInfo, totalPrice);
    KELO_DEFAULTS(memberPriceBalancePayType, memberLevelDiscountBalancePayType, hasBalanceEquityDiscount);
    // Client-side members, yet listed like the rest: saleId must survive a restart with the stored
    // lines.
    KELO_FIELDS(onPaying, saleId);
}

// Only channel and orderType have a fixed start value, 2 each; the others are optional and start
// unset.
KELO_JSON_FIELDS(CartListReq, cashierDiscountJoinGoods, cashierDiscountJoinOrder, channel, checkDiscount, deskId,
                 inputDiscount, memberId, orderType, saleDouyinVerifySelectedCoupon, saleMeituanVerifySelectedCoupon)

}  // namespace kelo
