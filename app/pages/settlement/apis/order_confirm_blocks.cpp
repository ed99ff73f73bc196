/*
 * Maps the small records of a confirm answer to and from JSON; the confirm model then nests them
 * as values, optionals and list elements. A member in a defaults group keeps its initial value
 * when the key is absent. The groups follow the key order, which can differ from the order in the
 * structs, so a member added there has to be named here at its place too.
 */
#include "pages/settlement/apis/order_confirm_blocks.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(LimitedTimeDiscountInfo) {
    KELO_FIELDS(discountPrice, discountType, join, tagColor, tagName, tagTextColor);
    KELO_DEFAULTS(limitBalance);
}

// The keys do not follow the struct: discount and goodsNum are declared last there but stand among
// the others here. goodsId can be absent as a list and null in a single element, so its reader
// checks both.
KELO_JSON_DEFINE(AssistantConfirmOrderNdiscountInfo) {
    KELO_FIELDS(activityType, discount, discountPrice, goodsId, goodsNum, join, label);
    KELO_DEFAULTS(limitBalance);
}

KELO_JSON_DEFINE(AppConfirmOrderPluginFullReduceResp) {
    KELO_FIELDS(fullReduceType, reduce);
    KELO_DEFAULTS(limitBalance);
}

// One binding serves four alias names (member, rights card, friend and balance prices), so a key
// changed here changes for all of them.
KELO_JSON_FIELDS(AppConfirmOrderGoodsPriceInfo, discountPrice, joinDiscount)
KELO_JSON_FIELDS(AppOrderEquityDiscount, discount, discountPrice, join)
KELO_JSON_FIELDS(AppOrderMemberCardEquityDiscount, discount, discountPrice, freeFreight, id, join, name)
KELO_JSON_FIELDS(AssistantOrderMemberEquityDiscount, discount, discountPrice, freeFreight, id, join, name, payType)
KELO_JSON_FIELDS(AppOrderBalanceEquityDiscount, discount, discountPrice, join, name, hasBalanceEquity)
KELO_JSON_FIELDS(AssistantOrderBalanceEquityDiscount, discountPrice, join)

KELO_JSON_DEFINE(AssistantOrderCouponDiscount) {
    // The key has an underscore and the member has not, so it needs its name spelled out; in the
    // plain group it would be looked up as "discountType".
    KELO_FIELD_KEY(discountType, "discount_type");
    KELO_FIELDS(discountId);
    // In a group of its own so that an absent list reads as empty, while the key keeps its place
    // after discountId.
    KELO_DEFAULTS(discountIds);
    KELO_FIELDS(discountPrice, freightId, joinDiscount, joinFreight);
}

KELO_JSON_FIELDS(AssistantOrderCashierDiscountOrder, discountPrice, id, name, discountType, discount, reason)
KELO_JSON_FIELDS(AssistantOrderCashierDiscountJoinOrder, cashierDiscountId, color, discountType, discountValue, name,
                 reason)
KELO_JSON_FIELDS(AssistantOrderCashierDiscountGoodsDiscountPrice, md5, discountPrice, num)
KELO_JSON_FIELDS(AssistantOrderCashierDiscountGoods, discountPrice, id, name, goodsDiscountPrice)
KELO_JSON_FIELDS(AssistantPriceChangeConfirm, discountPrice, join, open)
KELO_JSON_FIELDS(AssistantPriceSmallConfirm, discountPrice, join, open, priceType)
KELO_JSON_FIELDS(AssistantOrderCreditData, canDiscountPrice, credit, creditOpen, name, usedCredit,
                 usedCreditDiscountPrice, usedCreditVal, discountRate, canUse, cannotUseTip)

KELO_JSON_DEFINE(AssistantOrderBalanceData) {
    KELO_FIELDS(balanceOpen, canUseBalanceAll, canDiscount, canDiscountPrice);
    KELO_DEFAULTS(memberFrozenBalance, memberFrozenStoreBalance);
    KELO_FIELDS(price, priorityBalance, reason, text, usedBalanceVal);
}

KELO_JSON_FIELDS(AssistantIcCardData, cardNo, cardChipId, availableDenom, cardId, usedDenom)
KELO_JSON_FIELDS(AssistantOrderOnAccountData, canDiscount, canDiscountPrice, personId, remark)

KELO_JSON_DEFINE(AssistantOrderReserveDeskDepositInfo) {
    KELO_FIELDS(discountPrice, join, surplusPrice, reserveDeskOrderId);
    // An absent deposit order reads as 0, while the optional payType below can tell absent from 0.
    KELO_DEFAULTS(depositOrderId);
    KELO_FIELDS(payType);
}

KELO_JSON_DEFINE(AssistantConfirmOrderSaleMeituanVerify) {
    KELO_FIELDS(discountPrice);
    KELO_DEFAULTS(selectedCouponInfo);
}

KELO_JSON_FIELDS(AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfoCouponInfo, code, discountPrice,
                 meituanCouponId, num, title)

KELO_JSON_DEFINE(AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfo) {
    // The defaults are split around totalDiscountPrice to hold the key order: without vouchers the
    // list is empty and maitonPayPrice is 0.
    KELO_DEFAULTS(couponInfo);
    KELO_FIELDS(totalDiscountPrice);
    KELO_DEFAULTS(maitonPayPrice);
}

// Unlike the Meituan record, the coupon list is optional here, so it has to be tested before it is
// walked.
KELO_JSON_FIELDS(AssistantConfirmOrderSaleDouyinVerify, discountPrice, selectedCouponInfo)

}  // namespace kelo
