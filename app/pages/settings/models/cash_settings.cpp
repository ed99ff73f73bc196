#include "pages/settings/models/cash_settings.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(CashSettings) {
    KELO_DEFAULTS(cateLine, goodsCardType, popularGoodsCate, allGoodsCate, quickBuyType, quickBuyTypeList,
                  openCashDiscount, scanPayCodeType, thirdPartyCouponVerifyScene, orderStashAutoNo, thirdCouponVerify,
                  payOKAutoBack, orderTypeSwitcher, defaultOrderType, selfFetchOrderAutoFinish, eatInOrderAutoFinish,
                  scanBarCodeAddGoods, printFailedNotice, offlineVoiceTips, receiptVoiceTips, selfFetchOrderVoiceTips,
                  selfFetchOrderFinishVoiceTips, selfFetchFinishVoiceType, selfFetchFinishVoiceTextType,
                  selfFetchBookTimeSpan, selfFetchVoiceType, takeOutOrderVoiceTips, takeOutBookTimeSpan,
                  takeOutVoiceType, eatInOrderVoiceTips, eatInVoiceType, paycodeOrderVoiceTips, paycodeVoiceType,
                  selfFetchOrderCodeType, eatInOrderCodeType, orderCallingVoiceTips, orderCallingCount,
                  isMultipleScreen, secondaryScreenSwitcher, ridersFetchOrderVoiceTips, deliveryErrorOrderVoiceTips,
                  thirdPartyTakeOutOrderVoiceTips, thirdPartyTakeOutBookTimeSpan, thirdPartyTakeOutVoiceType,
                  thirdPartyRidersFetchOrderVoiceTips, thirdPartyDeliveryErrorOrderVoiceTips, autoPriceSmall,
                  deskOrderSuccessVoiceTips, deskOrderCancelVoiceTips, deskOrderAutoFinish, continuousWeighing,
                  popCodePlate)
}

KELO_JSON_DEFINE(PaySettings) { KELO_DEFAULTS(isPaymentCodeEnabled, isScanPayEnabled, isOnAccountEnabled) }

}  // namespace kelo
