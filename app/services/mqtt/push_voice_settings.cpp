/*
 * Lists the push voice settings for the JSON model, as fields with defaults, so that partial cash
 * settings still give a full set.
 */
#include "services/mqtt/push_voice_settings.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(PushVoiceSettings) {
    // The three lists together name each field of the struct: announcement switches with the
    // calling count, clip choices, lead times.
    KELO_DEFAULTS(selfFetchOrderVoiceTips, takeOutOrderVoiceTips, eatInOrderVoiceTips, paycodeOrderVoiceTips,
                  thirdPartyTakeOutOrderVoiceTips, selfFetchOrderFinishVoiceTips, ridersFetchOrderVoiceTips,
                  deliveryErrorOrderVoiceTips, thirdPartyRidersFetchOrderVoiceTips,
                  thirdPartyDeliveryErrorOrderVoiceTips, deskOrderSuccessVoiceTips, deskOrderCancelVoiceTips,
                  orderCallingVoiceTips, orderCallingCount)
    KELO_DEFAULTS(selfFetchVoiceType, takeOutVoiceType, eatInVoiceType, paycodeVoiceType, thirdPartyTakeOutVoiceType,
                  selfFetchFinishVoiceType, selfFetchFinishVoiceTextType)
    KELO_DEFAULTS(selfFetchBookTimeSpan, takeOutBookTimeSpan, thirdPartyTakeOutBookTimeSpan)
}

}  // namespace kelo
