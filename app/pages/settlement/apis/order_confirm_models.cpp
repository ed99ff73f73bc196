/*
 * Maps the confirm answer to and from JSON, from the price block and goods lines up to the
 * envelope around them. Nested records use their own bindings, some from the blocks and request
 * files. Defaults groups cover keys that may be absent, and alternate with plain groups so that
 * the keys stay in the order in which they are written.
 */
#include "pages/settlement/apis/order_confirm_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// totalPrice is optional: when the answer has no such key it stays empty until the confirm step
// fills it.
KELO_JSON_FIELDS(AssistantOrderPrice, deliveryPrice, goodsPrice, packPrice, payPrice, subPrice, totalPrice)

KELO_JSON_DEFINE(AssistantConfirmOrderGoods) {
    KELO_FIELDS(cartId, goodsId, specId, attrStruct, ingredientStruct, isExchangeGoods, md5, name, goodsType,
                optionName, price);
    // The parts of a set meal are read by this same definition, one level down. A line without the
    // key gets an empty list, which ends the recursion.
    KELO_DEFAULTS(subOrderGoods);
    KELO_FIELDS(thumb, total, uuid, weightUnit, weightValue, remark, collocationType, orderGoodsId);
    KELO_DEFAULTS(unit, isTempGoods);
    KELO_FIELDS(isTimePriceGoods, discountPrice, goodsUnitPrice);
    // Absent reads as 0, whereas discountPrice and goodsUnitPrice just above are optionals that
    // can stay empty.
    KELO_DEFAULTS(notJoinDiscountPrice);
    KELO_FIELDS(ndiscountDiscount, ndiscountDiscountPrice, ndiscountGoodsNum, ndiscountJoin, ndiscountJoinAndDiscount,
                ndiscountLabel, weightUnitText, saleMethod);
}

KELO_JSON_FIELDS(ApplyGoodsOptionData, goodsId, optionId)

KELO_JSON_DEFINE(AssistantOrderCoupon) {
    KELO_FIELDS(condition, couponPrice, couponType);
    // Written with an underscore in the JSON, as in the coupon result record.
    KELO_FIELD_KEY(discountType, "discount_type");
    KELO_FIELDS(endTime, id, name, startTime, applyGoodsIds);
    KELO_DEFAULTS(applyGoodsOptionData);
    KELO_FIELDS(applyGoodsId, isOverlying, orderLimit, orderLimitHas, dayUsedLimitHas, dayUsedLimit, couponId);
}

KELO_JSON_FIELDS(AssistantOrderCard, id, title, thumb, thumbType, thumbDefault, expireTime, cardNo, goodsCount,
                 limitGoods, limitOrder, orderCount)
KELO_JSON_FIELDS(AppMemberEquity, cardId, desc, discountType, enjoy, equityType, name, rule)
KELO_JSON_FIELDS(AppMemberCardData, id, name)

KELO_JSON_DEFINE(AppBookItem) { KELO_DEFAULTS(children, key, value); }

// Every key has a default, so an empty store object is valid: both booking flags are false and
// both trees are empty.
KELO_JSON_DEFINE(OrderConfirmStore) {
    KELO_DEFAULTS(canSelffetchBook, selffetchBookData, selffetchBookPrecision, selffetchBookShowCalendar, canEatInBook,
                  eatInBookData, eatInBookPrecision, eatInBookShowCalendar);
}

KELO_JSON_FIELDS(AssistantConfirmOrderReverseCheckoutOrderPayInfo, payPrice, payTypeText)
KELO_JSON_FIELDS(AssistantConfirmOrderNewcomerDiscountInfo, discountPrice, join)

KELO_JSON_DEFINE(OrderConfirmModel) {
    // The switches between the two kinds of group are deliberate. Moving a key into a neighbouring
    // group to shorten the list changes either its place in the written record or what happens
    // when it is absent.
    KELO_FIELDS(reserveDeskDepositInfo, onAccountData, balanceData, balanceEquityDiscount,
                balanceEquityGoodsPriceInfo, cash);
    KELO_DEFAULTS(cashierDiscountGoods, cashierDiscountJoinGoods);
    KELO_FIELDS(cashierDiscountJoinOrder, cashierDiscountOrder, cashPrice, couponDiscount);
    KELO_DEFAULTS(couponList, couponNotList);
    KELO_FIELDS(creditData, iccardData, customPayPrice, customPayType, customPayTypeText);
    // Absent reads as an empty list; customPayPriceSum answers such a list with its fallback
    // amount.
    KELO_DEFAULTS(customPayData);
    KELO_FIELDS(defaultRemark, friendsPriceEquityDiscount, friendsPriceGoodsPriceInfo, giveChangePrice);
    KELO_DEFAULTS(goods, reverseCheckoutOrderInvalidConfirmOrderGoods);
    KELO_FIELDS(goodsNum, isChannelChange, memberCard, memberCardEquityDiscount, memberCardGoodsPriceInfo,
                memberDayEquityDiscount, memberBirthdayEquityDiscount, exchangeGoodsData, exchangeGoodsInfo);
    KELO_DEFAULTS(memberCardList, memberCardNotList, memberEquity);
    KELO_FIELDS(memberEquityDiscount, memberGoodsPriceInfo);
    KELO_DEFAULTS(payments, paymentWay);
    KELO_FIELDS(pluginFullreduceInfo, pluginFullreduceInfoNoCheckBalance, price, priceChange, priceSmall);
    KELO_DEFAULTS(quickRemark);
    KELO_FIELDS(remarkOpen, reverseCheckoutOrderMeituanVoucherPrice);
    KELO_DEFAULTS(reverseCheckoutOrderPayInfo);
    KELO_FIELDS(saleDouyinVerifyInfo, saleDouyinVoucherVerifyInfo);
    KELO_DEFAULTS(saleDouyinVerifySelectedCoupon, saleDouyinVerifySelectedVoucherCoupon);
    // The NoCheckBalance records here are optionals, so an answer without them differs from one
    // that carries zeros.
    KELO_FIELDS(saleMeituanVerifyInfo, saleMeituanVerifyVoucherCoupon, reverseSaleMeituanVerifyVoucherCoupon,
                saleNdiscountInfo, saleNdiscountInfoNoCheckBalance, limitedTimeDiscountInfo,
                limitedTimeDiscountInfoNoCheckBalance, newcomerDiscount, store, selffetchAfterMinute,
                serviceGoodsList, showSelffetchAfterMinute, takeOutAfterTime, orderGoodsRemarkOpen,
                orderGoodsDefaultRemark, orderGoodsQuickRemark, bookTime, diningNum, reverseAfterOrderId);
}

KELO_JSON_DEFINE(OrderConfirmInterface) {
    // Adds the envelope's own fields from BaseApiModel to the one declared here.
    KELO_BASE(BaseApiModel);
    KELO_FIELDS(data);
    KELO_READ_FIRST(data);
}

}  // namespace kelo
