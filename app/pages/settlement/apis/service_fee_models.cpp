/*
 * Lists the JSON keys of the service fee records for both directions: the fees a request sends,
 * each with its join switch, and the fees an answer reports with price and total. The settings
 * come from shared base structs, but each side has its own key list, so a new setting must be
 * added to both.
 */
#include "pages/settlement/apis/service_fee_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// Kind 1 has no list of its own on either side, because its record is an alias of kind 0's;
// changing kind 0's keys changes both.
KELO_JSON_FIELDS(AppConfirmOrderServiceLadderRule, unitPrice, unitTime)
KELO_JSON_FIELDS(AppConfirmOrderServiceChargingRule, chargingRule, endTime, exceedPrice, exceedRule, exceedTime,
                 fixedPrice, ladderRule, startTime, unitPrice, unitTime)

KELO_JSON_FIELDS(AssistantConfirmOrderServiceFeeNewServiceType0, autoAddOrder, basePrice, cashierDiscount,
                 creditDiscount, id, join, name, serviceDiscount)
KELO_JSON_FIELDS(AssistantConfirmOrderServiceFeeNewServiceType2, autoAddOrder, baseRate, cashierDiscount,
                 creditDiscount, goodsIds, goodsType, id, join, name, serviceDiscount, serviceLimit, serviceLimitHas)
KELO_JSON_FIELDS(AssistantConfirmOrderServiceFeeNewServiceType3, autoAddOrder, basePrice, cashierDiscount,
                 creditDiscount, goodsIds, goodsType, id, join, name, serviceDiscount)
KELO_JSON_FIELDS(AssistantConfirmOrderServiceFeeNewServiceType4, autoAddOrder, cashierDiscount, chargingRule,
                 creditDiscount, id, join, name, serviceDiscount, serviceLimit, serviceLimitHas, timeEndCharging,
                 timeRule, timeRuleOpenAfter, timeStartCharging)
KELO_JSON_FIELDS(AssistantConfirmOrderServiceFeeNew, serviceType0, serviceType1, serviceType2, serviceType3,
                 serviceType4)

KELO_JSON_FIELDS(AppConfirmOrderServiceType0, autoAddOrder, basePrice, cashierDiscount, creditDiscount, id, name,
                 price, serviceDiscount, total, invalid)

KELO_JSON_DEFINE(AppConfirmOrderServiceType2) {
    KELO_FIELDS(autoAddOrder, baseRate, cashierDiscount, creditDiscount);
    // Only the answer side gives goodsIds a default; the request side lists it as an ordinary
    // field. It stands between two groups to keep its place before goodsType.
    KELO_DEFAULTS(goodsIds);
    KELO_FIELDS(goodsType, id, name, price, serviceDiscount, serviceLimit, serviceLimitHas, total, invalid);
}

KELO_JSON_DEFINE(AppConfirmOrderServiceType3) {
    KELO_FIELDS(autoAddOrder, basePrice, cashierDiscount, creditDiscount);
    KELO_DEFAULTS(goodsIds);
    // invalid is a plain bool here and follows id, whereas in kind 2 it is optional and comes
    // last.
    KELO_FIELDS(goodsType, id, invalid, name, price, serviceDiscount, total);
}

// chargingTime exists only in the answer; the request record for this kind has join instead.
KELO_JSON_FIELDS(AppConfirmOrderServiceType4, autoAddOrder, cashierDiscount, chargingRule, chargingTime,
                 creditDiscount, id, invalid, name, price, serviceDiscount, serviceLimit, serviceLimitHas,
                 timeEndCharging, timeRule, timeRuleOpenAfter, timeStartCharging, total)
KELO_JSON_FIELDS(AppConfirmOrderServiceGoods, serviceType0, serviceType1, serviceType2, serviceType3, serviceType4)

}  // namespace kelo
