#pragma once
// The terminal's cash and pay settings, kept in the preference store as JSON
// text ("KELO_CASH_SETTING", "KELO_PAY_SETTING"). A new record carries the
// values a terminal starts with. The reader is strict: a stored text that is
// no JSON object, a wrongly typed value or a missing required key fails the
// whole read, and the holder keeps the record it had; the next save writes
// the whole record again.
//
//   Result<CashSettings> s = json::readModel<CashSettings>(text.toUtf8());
//   prefs->setString(u"KELO_CASH_SETTING"_s, QString::fromUtf8(json::toText(record)));
#include "utils/json/model.h"

#include <QList>

namespace kelo {

// Quick-pay shortcut codes of quickBuyTypeList.
enum QuickBuyType : qint64 { quickScanPay = 0, quickShowQr = 1, quickCash = 2, quickOpenDrawer = 3, quickDiscount = 4,
                             quickCustomItem = 5 };

struct CashSettings {
    // Menu page layout.
    qint64 cateLine = 1;          // rows of the category bar; 0 or less: as many as needed
    qint64 goodsCardType = 0;     // 0 tiles with pictures, else text tiles
    qint64 popularGoodsCate = 0;  // 1: the favourites category is shown
    qint64 allGoodsCate = 0;      // 1: the all-goods category is shown
    qint64 quickBuyType = 0;
    QList<qint64> quickBuyTypeList{0, 4};
    qint64 openCashDiscount = 1;
    qint64 scanPayCodeType = 0;  // 1: pay codes come from the scanner (no camera)
    qint64 thirdPartyCouponVerifyScene = 0;
    bool orderStashAutoNo = true;  // parked orders are numbered by the terminal
    bool thirdCouponVerify = false;
    bool payOKAutoBack = true;
    bool orderTypeSwitcher = true;
    qint64 defaultOrderType = 0;  // 0 take-away, else dine-in
    bool selfFetchOrderAutoFinish = false;
    bool eatInOrderAutoFinish = false;
    bool scanBarCodeAddGoods = false;
    bool printFailedNotice = true;
    // Voice notices.
    bool offlineVoiceTips = true;  // announce that the terminal went offline
    bool receiptVoiceTips = true;  // announce a cash payment
    bool selfFetchOrderVoiceTips = true;
    bool selfFetchOrderFinishVoiceTips = false;
    qint64 selfFetchFinishVoiceType = 0;
    qint64 selfFetchFinishVoiceTextType = 1;
    qint64 selfFetchBookTimeSpan = 5;  // minutes
    qint64 selfFetchVoiceType = 0;
    bool takeOutOrderVoiceTips = true;
    qint64 takeOutBookTimeSpan = 30;  // minutes
    qint64 takeOutVoiceType = 0;
    bool eatInOrderVoiceTips = true;
    qint64 eatInVoiceType = 0;
    bool paycodeOrderVoiceTips = true;
    qint64 paycodeVoiceType = 0;
    qint64 selfFetchOrderCodeType = 0;
    qint64 eatInOrderCodeType = 0;
    bool orderCallingVoiceTips = true;
    qint64 orderCallingCount = 1;
    // Customer display.
    bool isMultipleScreen = false;        // a customer display is available
    bool secondaryScreenSwitcher = true;  // the customer display is switched on
    bool ridersFetchOrderVoiceTips = false;
    bool deliveryErrorOrderVoiceTips = false;
    bool thirdPartyTakeOutOrderVoiceTips = true;
    qint64 thirdPartyTakeOutBookTimeSpan = 30;  // minutes
    qint64 thirdPartyTakeOutVoiceType = 0;
    bool thirdPartyRidersFetchOrderVoiceTips = false;
    bool thirdPartyDeliveryErrorOrderVoiceTips = false;
    bool autoPriceSmall = false;
    bool deskOrderSuccessVoiceTips = false;
    bool deskOrderCancelVoiceTips = false;
    bool deskOrderAutoFinish = false;
    bool continuousWeighing = false;
    bool popCodePlate = false;

    bool operator==(const CashSettings&) const = default;
    KELO_JSON_MODEL(CashSettings)
};

// Which pay methods the terminal offers.
struct PaySettings {
    bool isPaymentCodeEnabled = true;
    bool isScanPayEnabled = true;
    bool isOnAccountEnabled = true;

    bool operator==(const PaySettings&) const = default;
    KELO_JSON_MODEL(PaySettings)
};

}  // namespace kelo
