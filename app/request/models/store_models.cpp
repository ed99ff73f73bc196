/*
 * Binds the store, user and permission models to their JSON keys and defines the envelopes that
 * carry four of them. Nested records are read through their own models, so an error deep inside a
 * store fails the answer around it. How a key is listed decides whether it may be absent, and the
 * order of the lists decides which error comes out first.
 */
#include "request/models/store_models.h"

#include "request/models/interface_model_def.h"

namespace kelo {

KELO_JSON_FIELDS(StorePerm, modifyStoreGoods, manageBrandGoods)

KELO_JSON_FIELDS(StoreEnterpriseInformation, businessLicense, foodBusinessLicense, name)

KELO_JSON_FIELDS(StoreTag, id, name)

KELO_JSON_FIELDS(TimeSlotNew, end, endNext, start, startNext)

KELO_JSON_FIELDS(OpeningHoursDiy, timeSlot, weeks)

KELO_JSON_FIELDS(OpeningHoursDiyNew, timeSlotNew, weeks)

KELO_JSON_FIELDS(OpeningHours, everyDayTimeSlot, everyDayTimeSlotNew, openingHoursDiy, openingHoursDiyNew)

KELO_JSON_DEFINE(Store) {
    KELO_FIELDS(logo, address, addressLat, addressLng, areaCode, banner, businessRules, businessStatus, code,
                contactName, contactPhone, createStoreGoodsOpen, distributionRules, enterpriseInformation, id,
                mapAddress, name, openingHours, openingHoursType, operateStatus, organizationId, organizationName,
                provinceCityArea, selffetch, selffetchGoodsTotal, storePhone, tags, takeOutGoodstotal, takeoutOpen,
                version, storePerm, douyinStoreId);
    // A null "orderType" leaves 0 here, whereas the text "1" fails the read.
    KELO_DEFAULTS(meituanStoreId, orderType, payModel, reserveDeskOpen);
    KELO_FIELDS(isPauseBusiness, restoreTime, vazovevPsiOpen, depositOpen);
    KELO_DEFAULTS(handoverState, handoverMode, handoverType, handoverOpenRemind, memberMiniProgram,
                  memberMiniProgramVersion);
    // The first eight keys are repeated to hold their place ahead of the two moved ones. If
    // "restoreTime" and "code" are both missing, "restoreTime" is reported, although "code" is the
    // earlier member.
    KELO_READ_FIRST(logo, address, addressLat, addressLng, areaCode, banner, businessRules, businessStatus,
                    isPauseBusiness, restoreTime);
}

KELO_JSON_FIELDS(StoreInfoModel, store, brandName, brandLogo, brandIndustry, orderType, payModel, reserveDeskOpen,
                 vazovevPsiOpen, depositOpen)

KELO_JSON_FIELDS(UsrInfoModel, avatar, mobile, nickname, id, sex, version)

KELO_JSON_FIELDS(PadCashStoreLoginModel, startTime)

KELO_JSON_DEFINE(StorePermModel) {
    // Unlike the permissions nested in a store, this answer may lack "manageBrandGoods";
    // "modifyStoreGoods" is required in both.
    KELO_DEFAULTS(channelGoodsData, systemChannelGoodsData);
    KELO_FIELDS(channelGoodsDataType, manageBrandGoods, modifyStoreGoods);
}

KELO_JSON_DEFINE(IsSingleStoreModel) {
    KELO_DEFAULTS(isSingleStore);
}

KELO_JSON_FIELDS(AllStoreListItem, address, businessStatus, code, contactName, contactPhone, createTime, id,
                 mapAddress, name, operateStatus, organization, provinceCityArea)

KELO_JSON_DEFINE(AllStoreListModel) {
    // Since the count is not written back, the output of this model cannot be read by it again.
    KELO_CHECK(qint64, count);
    KELO_FIELDS(storeList);
}

KELO_INTERFACE_DEFINE(StoreInfoInterface)
KELO_INTERFACE_DEFINE(UsrInfoInterface)
KELO_INTERFACE_DEFINE(PadCashStoreLoginInterface)
KELO_INTERFACE_DEFINE(StorePermInterface)

}  // namespace kelo
