/*
 * Defines how the brand's settings and small core answers are read from JSON and written back, by
 * listing each model's keys in reading order. The general-settings model nests the part models, so
 * a failure inside a part that is present fails the whole read. Some keys are checked for their
 * type and then dropped. The one piece of logic decides whether the temporary-goods switch covers
 * a given store.
 */
#include "request/models/settings_models.h"

#include "request/models/interface_model_def.h"

namespace kelo {

KELO_JSON_FIELDS(CurrencySettingModel, currencySymbol, currencyType)

KELO_JSON_FIELDS(GoodsSettingModel, brandSync, channelGoodsData, defaultSearch, hostSearch, openDefaultSearch,
                 openHostSearch, openLike, openSearch, shareDescType, shareDivPrefix, showSellOut)

KELO_JSON_DEFINE(OrderSettingModel) {
    // Checked keys stand among the kept ones because reading order decides which failing key is
    // reported: with "bookSelfMakeTime" mistyped and "eatInRemark" missing, the former is named.
    KELO_CHECK(bool, bookSelfFinish)
    KELO_CHECK(qint64, bookSelfFinishTime)
    KELO_CHECK(bool, bookSelfMake)
    KELO_CHECK(qint64, bookSelfMakeTime)
    KELO_CHECK(bool, bookTakeoutFinish)
    KELO_CHECK(qint64, bookTakeoutFinishTime)
    KELO_CHECK(bool, bookTakeoutMake)
    KELO_CHECK(qint64, bookTakeoutMakeTime)
    KELO_CHECK(bool, eatInFinish)
    KELO_CHECK(qint64, eatInFinishTime)
    KELO_FIELDS(eatInRemark)
    KELO_CHECK(QString, eatInRemarkDefault)
    KELO_FIELDS(eatInRemarkOpen)
    KELO_CHECK(bool, payTimeoutClose)
    KELO_CHECK(qint64, payTimeoutCloseTime)
    KELO_CHECK(bool, promptlySelfFinish)
    KELO_CHECK(qint64, promptlySelfFinishTime)
    KELO_CHECK(bool, promptlySelfMake)
    KELO_CHECK(qint64, promptlySelfMakeTime)
    KELO_CHECK(bool, promptlyTakeoutFinish)
    KELO_CHECK(qint64, promptlyTakeoutFinishTime)
    KELO_CHECK(bool, promptlyTakeoutMake)
    KELO_CHECK(qint64, promptlyTakeoutMakeTime)
    KELO_CHECK(bool, receiveTimeoutClose)
    KELO_CHECK(qint64, receiveTimeoutCloseTime)
    KELO_CHECK(QList<QString>, selfRemark)
    KELO_CHECK(QString, selfRemarkDefault)
    KELO_CHECK(bool, selfRemarkOpen)
    KELO_CHECK(QList<QString>, takeoutRemark)
    KELO_CHECK(QString, takeoutRemarkDefault)
    KELO_CHECK(bool, takeoutRemarkOpen)
    KELO_FIELDS(orderGoodsRemarkOpen, orderGoodsRemarkDefault, orderGoodsRemark)
}

// The two std::optional checks accept an absent or null key, and the inner optional lets single
// list items be null, so [3, null] passes; the other keys must be present.
KELO_JSON_DEFINE(PickupCodeSettingModel) {
    KELO_CHECK(qint64, covering, hoppingCodeAddUp, hoppingCodeEveryIncr, hoppingCodeStoreType, pickupCodeType,
               sharingCode, startCode, startCodeRandomMax, startCodeRandomMin, stopCode)
    KELO_CHECK(QString, eatIn, eatInBook, selffetch, selffetchBook, takeout, takeoutBook)
    KELO_CHECK(bool, hoppingCode, startCodeRandom)
    KELO_CHECK(std::optional<QList<std::optional<qint64>>>, hoppingCodeStore)
    KELO_CHECK(std::optional<qint64>, type)
}

KELO_JSON_DEFINE(RefundSettingModel) {
    // The parent holds this part as optional, so "refundSetting" may be left out, but a present
    // object without "refundDays" fails the general settings too.
    KELO_FIELDS(cashierAccountAuth)
    KELO_CHECK(qint64, managerRefundOrderDays, managerRefundPriceDays)
    KELO_CHECK(QString, reasonDetailDefault)
    KELO_CHECK(bool, reasonDetailMust, refundAuditing)
    KELO_CHECK(qint64, refundDays)
    KELO_CHECK(bool, refundOpen, uploadVoucherMust)
    KELO_CHECK(qint64, uploadVoucherNum)
}

KELO_JSON_DEFINE(ShareSettingModel) {
    KELO_CHECK(QString, shareDesc, shareImage)
}

KELO_JSON_FIELDS(RegisterSettingModel, mobileVerify)

KELO_JSON_FIELDS(GeneralSettingInterfaceModel, currencySetting, goodsSetting, orderSetting, pickupCodeSetting,
                 refundSetting, shareSetting, registerSetting)

KELO_JSON_DEFINE(CheckstandTemporaryGoodsSettingSetReq) {
    KELO_FIELDS(defaultRemark)
    KELO_DEFAULTS(defaultRemarkArr)
    KELO_FIELDS(isOpen, limitType, remarkOpen)
    KELO_DEFAULTS(storeId)
    KELO_FIELDS(isTempDishEnabled)
}

bool CheckstandTemporaryGoodsSettingSetReq::enabledForStore(qint64 store) const {
    if (!isOpen) return false;
    // With storeId {5, 7}, store 5 is covered under kListedStores and store 9 under kAllButListed.
    // An empty list therefore covers no store in the former case and every store in the latter.
    switch (limitType) {
    case kAllStores: return true;
    case kListedStores: return storeId.contains(store);
    case kAllButListed: return !storeId.contains(store);
    // An unknown limitType, including the initial 0, refuses the sale even while the switch is on.
    default: return false;
    }
}

KELO_JSON_FIELDS(PriceSmallSettingInterfaceModel, open)

KELO_JSON_FIELDS(BrandExpressListItem, code, id, name)

KELO_JSON_FIELDS(BrandExpressListResp, list)

KELO_JSON_FIELDS(CustomerInfoModel, image, phone)

KELO_JSON_FIELDS(OrderGoodsBookingOrderCountResp, count)

KELO_JSON_FIELDS(FileUploadResp, ext, height, md5, name, path, size, url, width)

KELO_INTERFACE_DEFINE(GoodsSettingInterface)
KELO_INTERFACE_DEFINE(CustomerInfoInterface)

}  // namespace kelo
