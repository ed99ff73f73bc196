/*
 * Gives the top-up records their JSON reading and writing by naming each record's keys, in the
 * order in which they are written. Nested records are read through their own lists, so one bad key
 * deep in a tier fails the read of the whole answer.
 */
#include "pages/customer/member_deposit/apis/member_deposit_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantBalanceReward, open, value)
KELO_JSON_FIELDS(AssistantCreditReward, open, value)

KELO_JSON_FIELDS(AssistantCouponRewardItem, content, couponLimitHas, couponLimitPrice, couponPrice, couponType,
                 effectiveDayEnd, effectiveDayStart, effectiveTimeEnd, effectiveTimeStart, effectiveTimeType,
                 freightType, id, name, remark, sendType, thresholdDeliveryJoin, thresholdMaterialJoin,
                 thresholdPackJoin, thresholdPrice, thresholdType, total)

KELO_JSON_FIELDS(AssistantCouponReward, open, value)

KELO_JSON_FIELDS(AssistantBalanceStoredReward, balanceReward, frozenBalanceReward, couponReward, creditReward)

KELO_JSON_DEFINE(AssistantBalanceStoredItem) {
    KELO_FIELDS(explain, firstReward, id, joinFirst, openExplain, price);
    // Absent or null keeps the member's default here: 0 for frozenPrice, "" for name. A key listed
    // with KELO_FIELDS instead, such as explain, fails the read when it is missing.
    KELO_DEFAULTS(frozenPrice, name);
    KELO_FIELDS(reward);
    // The back-end's own order: the name comes last, after the rewards.
    KELO_READ_FIRST(explain, firstReward, id, joinFirst, openExplain, price, frozenPrice, reward);
}

// open is an integer in this record but a boolean in the reward records; a JSON true is refused
// where an integer belongs.
KELO_JSON_FIELDS(AssistantBalanceCustomRule, open, rechargeSection, minPrice, maxPrice, isMatchRule, rewardType)

KELO_JSON_FIELDS(MemberDepositInfoResp, balanceOpen, list, balanceCustomRule)

KELO_JSON_FIELDS(CustomCouponRewardItem, id, total)
KELO_JSON_FIELDS(CustomCouponReward, open, value)
KELO_JSON_FIELDS(CustomBalanceDiyReward, balanceReward, couponReward, creditReward)

KELO_JSON_FIELDS(DepositOrderStatusCheck, payFinish)

KELO_JSON_FIELDS(SupportPaymentMethod, payments, paymentWay)

}  // namespace kelo
