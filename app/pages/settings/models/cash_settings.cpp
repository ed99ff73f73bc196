/*
 * Binds the two settings records to JSON, with one key list per record for both reading and
 * writing. The order of a list is the order of the written keys, and the macro a key stands under
 * decides what its absence means to the reader.
 */
#include "pages/settings/models/cash_settings.h"

#include "utils/json/model_def.h"

namespace kelo {

// A key under KELO_FIELDS is required, and null counts as missing there. KELO_DEFAULTS falls back
// to the member's initialiser, KELO_READ_DEFAULT to the value given here: a text without
// scanPayCodeType reads as 1, though a new record holds 0.
KELO_JSON_DEFINE(CashSettings) {
    // Table order, which is the writer's; the "Missing" fallbacks of the two
    // keys whose reader value differs from a new record's.
    KELO_DEFAULTS(cateLine, goodsCardType, popularGoodsCate, allGoodsCate, quickBuyType)
    KELO_READ_DEFAULT(quickBuyTypeList, QList<qint64>{quickScanPay, quickDiscount})
    KELO_DEFAULTS(openCashDiscount)
    KELO_READ_DEFAULT(scanPayCodeType, qint64(1))
    KELO_DEFAULTS(thirdPartyCouponVerifyScene)
    KELO_FIELDS(orderStashAutoNo)
    KELO_DEFAULTS(thirdCouponVerify)
    KELO_READ_DEFAULT(payOKAutoBack, false)
    KELO_DEFAULTS(orderTypeSwitcher, defaultOrderType, selfFetchOrderAutoFinish, eatInOrderAutoFinish,
                  scanBarCodeAddGoods, printFailedNotice)
    KELO_FIELDS(offlineVoiceTips, receiptVoiceTips, selfFetchOrderVoiceTips)
    KELO_DEFAULTS(selfFetchOrderFinishVoiceTips, selfFetchFinishVoiceType, selfFetchFinishVoiceTextType)
    KELO_FIELDS(selfFetchBookTimeSpan, selfFetchVoiceType, takeOutOrderVoiceTips, takeOutBookTimeSpan, takeOutVoiceType)
    KELO_DEFAULTS(eatInOrderVoiceTips, eatInVoiceType, paycodeOrderVoiceTips, paycodeVoiceType, selfFetchOrderCodeType,
                  eatInOrderCodeType, orderCallingVoiceTips, orderCallingCount, isMultipleScreen,
                  secondaryScreenSwitcher, ridersFetchOrderVoiceTips, deliveryErrorOrderVoiceTips,
                  thirdPartyTakeOutOrderVoiceTips, thirdPartyTakeOutBookTimeSpan, thirdPartyTakeOutVoiceType,
                  thirdPartyRidersFetchOrderVoiceTips, thirdPartyDeliveryErrorOrderVoiceTips, autoPriceSmall,
                  deskOrderSuccessVoiceTips, deskOrderCancelVoiceTips, deskOrderAutoFinish, continuousWeighing,
                  popCodePlate)
}

// No switch is required, so "{}" reads as all three on.
KELO_JSON_DEFINE(PaySettings) { KELO_DEFAULTS(isPaymentCodeEnabled, isScanPayEnabled, isOnAccountEnabled) }

}  // namespace kelo
