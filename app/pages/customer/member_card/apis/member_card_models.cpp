#include "pages/customer/member_card/apis/member_card_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantMemberCardListItem, canRenew, cardNo, desc, effectiveDays, expireTime, fontColor, id, isBuy,
                 price, themeColor, thumb, thumbDefault, thumbType, title, effectiveType, effectiveDate)

KELO_JSON_FIELDS(MemberCardInfoResp, list)

KELO_JSON_FIELDS(AssistantMemberCardCoupons, couponId, couponName, desc, name, num)

KELO_JSON_FIELDS(GiveCouponMonthCouponRules, couponId, month, num, open, couponName)

KELO_JSON_FIELDS(AssistantMemberCardDetailResp, allGoodsDiscount, bindMemberCardId, canBuy, canRenew, cardNo,
                 cycleCouponDesc, cycleCouponName, cycleCouponState, cycleCoupons, desc, discountDesc, discountName,
                 effectiveDays, expireTime, fontColor, freeShippingDesc, freeShippingEnough, freeShippingName,
                 freeShippingState, freeShippingUnit, giveBalanceDesc, giveBalanceName, giveBalanceState,
                 giveBalanceValue, giveCouponState, giveCreditDesc, giveCreditName, giveCreditState, giveCreditValue,
                 giveGrowthDesc, giveGrowthName, giveGrowthState, giveGrowthValue, goodsCount, goodsDiscountState,
                 goodsSpecialState, exclusiveGoodsState, exclusiveGoodsName, exclusiveGoodsDesc, id, isBind, isExpire,
                 limitGoods, limitOrder, minGoodsDiscount, minGoodsSpecial, orderCount, price, ruleContent, ruleState,
                 ruleTitle, savePerOrder, sendRuleMonth, sendRuleType, sendRuleWeek, showGoodsDiscount,
                 showGoodsSpecial, specialDesc, specialName, state, thumb, thumbDefault, thumbType, title,
                 totalSaveMoney, totalUseCount, giveCoupons, giveCouponMonthCoupon, giveCouponMonthCouponDesc,
                 giveCouponMonthCouponName, giveCouponMonthCouponTotal, giveCouponMonthCouponRules)

}  // namespace kelo
