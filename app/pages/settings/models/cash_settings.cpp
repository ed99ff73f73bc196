#include "pages/settings/models/cash_settings.h"

#include "utils/json/model_def.h"

namespace kelo {

using namespace Qt::StringLiterals;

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

KELO_JSON_DEFINE(PaySettings) { KELO_DEFAULTS(isPaymentCodeEnabled, isScanPayEnabled, isOnAccountEnabled) }

namespace {

// Reads `text` with T's strict reader; when that fails, tries each key on
// its own over a record of start values, drops the keys that do not read
// and puts a required key that is missing back with its start value, so the
// record keeps every value that reads and the faulty keys fall back alone.
template <typename T>
StoredRead<T> readKeyByKey(const QString& text) {
    StoredRead<T> out;
    Result<Json> parsed = Json::parse(text.toUtf8());
    if (!parsed || !parsed->isObject()) {
        out.faults.append(u"<text>"_s);
        return out;
    }
    if (Result<T> strict = T::fromJson(*parsed)) {
        out.record = std::move(strict).value();
        return out;
    }
    const Json start = T{}.toJson();
    Json clean = start;
    for (const auto& [key, value] : start.toObject()) {
        const Json* stored = parsed->find(key);
        if (!stored) continue;
        Json probe = start;
        probe.set(key, *stored);
        if (T::fromJson(probe))
            clean.set(key, *stored);
        else
            out.faults.append(key);
    }
    // Absent and faulty keys take the reader's fallback, not the start
    // value: they are read absent; a required one keeps its start value.
    for (const auto& [key, value] : start.toObject()) {
        const bool faulty = out.faults.contains(key);
        if (parsed->find(key) && !faulty) continue;
        Json without = clean;
        without.remove(key);
        if (T::fromJson(without))
            clean = std::move(without);
        else if (!faulty)
            out.faults.append(key);
    }
    if (Result<T> read = T::fromJson(clean)) out.record = std::move(read).value();
    return out;
}

}  // namespace

StoredRead<CashSettings> CashSettings::readStored(const QString& text) { return readKeyByKey<CashSettings>(text); }
StoredRead<PaySettings> PaySettings::readStored(const QString& text) { return readKeyByKey<PaySettings>(text); }

}  // namespace kelo
