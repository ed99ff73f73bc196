#include "pages/desk/models/desk_service_fee_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantDeskServiceLadderRule, unitPrice, unitTime)
KELO_JSON_FIELDS(AssistantDeskServiceChargingRule, chargingRule, endTime, exceedPrice, exceedRule, exceedTime,
                 fixedPrice, ladderRule, startTime, unitPrice, unitTime)

}  // namespace kelo
