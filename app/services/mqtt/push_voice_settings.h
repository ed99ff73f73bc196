#pragma once
// The cash settings that decide which pushed events are announced and with
// which clip, with the values the terminal starts with. The global state
// copies its cash settings in whenever it loads or saves them:
//
//   auto voice = kelo::PushVoiceSettings::fromJson(cashSettings.toJson());
//   if (voice) mqtt->setVoiceSettings(*voice);
//
// The JSON keys are the cash settings' own; a key that is absent or null
// keeps the initial value, other keys are ignored.
#include "utils/json/model.h"

namespace kelo {

struct PushVoiceSettings {
    // Whether an event of that kind is announced at all.
    bool selfFetchOrderVoiceTips = true;
    bool takeOutOrderVoiceTips = true;
    bool eatInOrderVoiceTips = true;
    bool paycodeOrderVoiceTips = true;
    bool thirdPartyTakeOutOrderVoiceTips = true;
    bool selfFetchOrderFinishVoiceTips = false;
    bool ridersFetchOrderVoiceTips = false;
    bool deliveryErrorOrderVoiceTips = false;
    bool thirdPartyRidersFetchOrderVoiceTips = false;
    bool thirdPartyDeliveryErrorOrderVoiceTips = false;
    bool deskOrderSuccessVoiceTips = false;
    bool deskOrderCancelVoiceTips = false;
    bool orderCallingVoiceTips = true;
    qint64 orderCallingCount = 1;  // how many times a calling code is announced
    // The clip: 0 the plain ding, anything else the spoken clip of the kind.
    qint64 selfFetchVoiceType = 0;
    qint64 takeOutVoiceType = 0;
    qint64 eatInVoiceType = 0;
    qint64 paycodeVoiceType = 0;
    qint64 thirdPartyTakeOutVoiceType = 0;
    qint64 selfFetchFinishVoiceType = 0;
    qint64 selfFetchFinishVoiceTextType = 1;  // which of the two spoken texts
    // How many minutes before its booked time a booked order is announced.
    qint64 selfFetchBookTimeSpan = 5;
    qint64 takeOutBookTimeSpan = 30;
    qint64 thirdPartyTakeOutBookTimeSpan = 30;
    KELO_JSON_MODEL(PushVoiceSettings)
};

}  // namespace kelo
