/*
 * Ties the coupon structs to their JSON keys. Each name in the macro must be a member of both
 * coupon structs, so a key added there needs a member in both; the macro is undefined once the two
 * have used it.
 */
#include "pages/customer/send_coupon/apis/send_coupon_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// The list item's keys, in the back-end's order; the lookup by id has the
// same first 35.
#define KELO_BRAND_COUPON_KEYS                                                                                     \
    consumePrice, content, couponLimitHas, couponLimitPrice, couponPrice, couponType, couponTypeText, createTime,  \
        discountPrice, discountType, effectiveDayEnd, effectiveDayStart, effectiveTimeEnd, effectiveTimeStart,     \
        effectiveTimeType, freightType, getCount, id, name, remark, sendType, sendTypeText, stock, stockUnlimited, \
        storeList, storeNum, storeType, thresholdDeliveryJoin, thresholdMaterialJoin, thresholdPackJoin,           \
        thresholdPrice, thresholdType, unitPrice, usedCount, writeoffRate

// total is passed apart from the shared keys because CouponListItem has no such member.
KELO_JSON_FIELDS(AssistantCouponListItem, KELO_BRAND_COUPON_KEYS, total)
KELO_JSON_FIELDS(CouponListItem, KELO_BRAND_COUPON_KEYS)

#undef KELO_BRAND_COUPON_KEYS

KELO_JSON_FIELDS(CouponInfoResp, list, count)
KELO_JSON_FIELDS(BrandCouponListByIdsResp, list)

}  // namespace kelo
