/*
 * Ties each desk fee record to its JSON keys; the order of the names is the order in which the
 * keys are written. A plain member in a field list must be present when read, an optional one may
 * be absent, and a member under KELO_DEFAULTS reads as its default when absent or null. The zeroed
 * fee set and the lookup by type complete the records.
 */
#include "pages/desk/models/desk_service_fee_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantDeskServiceType0, autoAddOrder, basePrice, cashierDiscount, creditDiscount, id, join, name,
                 serviceDiscount, invalid)

KELO_JSON_DEFINE(AssistantDeskServiceType2) {
    KELO_FIELDS(autoAddOrder, baseRate, cashierDiscount, creditDiscount);
    // Stands between the two field lists so that goodsIds is still written after creditDiscount
    // and before goodsType.
    KELO_DEFAULTS(goodsIds);
    KELO_FIELDS(goodsType, id, join, name, serviceDiscount, serviceLimit, serviceLimitHas, invalid);
}

KELO_JSON_DEFINE(AssistantDeskServiceType3) {
    KELO_FIELDS(autoAddOrder, basePrice, cashierDiscount, creditDiscount);
    KELO_DEFAULTS(goodsIds);
    KELO_FIELDS(goodsType, id, join, name, serviceDiscount, invalid);
}

KELO_JSON_DEFINE(AssistantDeskServiceType4) {
    KELO_FIELDS(autoAddOrder, cashierDiscount);
    KELO_DEFAULTS(chargingRule);
    KELO_FIELDS(chargingState, chargingTime, creditDiscount, id, join, name, serviceDiscount, serviceLimit,
                serviceLimitHas, timeEndCharging, timeRule, timeRuleOpenAfter, timeStartCharging, invalid, price);
}

KELO_JSON_FIELDS(DeskServiceFeeResp, serviceType0, serviceType1, serviceType2, serviceType3, serviceType4)

DeskServiceFeeResp DeskServiceFeeResp::initial() {
    // Each value given here fills its optional, so hasAny() is true for this set although no fee
    // is configured.
    return {AssistantDeskServiceType0{}, AssistantDeskServiceType1{}, AssistantDeskServiceType2{},
            AssistantDeskServiceType3{}, AssistantDeskServiceType4{}};
}

KELO_JSON_DEFINE(DeskServiceFeeTimerInfo) {
    KELO_FIELDS(autoAddOrder, cashierDiscount, chargingEndTime, chargingStartTime);
    KELO_DEFAULTS(chargingRule);
    KELO_FIELDS(chargingState, chargingTime, creditDiscount, id, name, openTime, price);
    KELO_DEFAULTS(priceDetail);
    KELO_FIELDS(serviceDiscount, serviceLimit, serviceLimitHas, timeEndCharging, timeRule, timeRuleOpenAfter,
                timeStartCharging);
}

KELO_JSON_FIELDS(AssistantDeskSaveServiceType, join)
KELO_JSON_FIELDS(DeskServiceFeeSaveReq, deskId, serviceType0, serviceType1, serviceType2, serviceType3, serviceType4)

AssistantDeskSaveServiceType* DeskServiceFeeSaveReq::entry(qint64 serviceType) {
    // The pointer leads into this request, so `entry(1)->join = true` changes what is written; it
    // is valid only as long as the request.
    switch (serviceType) {
    case 0: return &serviceType0;
    case 1: return &serviceType1;
    case 2: return &serviceType2;
    case 3: return &serviceType3;
    case 4: return &serviceType4;
    default: return nullptr;
    }
}

}  // namespace kelo
