#pragma once
// The signed-in store and user, and the store-level answers loaded at sign-in:
// the store record with its nested parts, the store-info answer, the user
// record, the shift-login answer, the store permissions, the single-store
// answer and the brand's store list, with their envelopes.
//
// Fields are named as their keys. Reading: plain members are required (a
// missing, null or mistyped key fails the read with a type error),
// std::optional members give nothing when absent or null, and the members
// marked "default" keep their initial value when absent or null (a mistyped
// value still fails). Integers take any JSON number, cut toward zero.
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// A time slot of the old opening-hours form: texts (start, end), any of them
// may be null, as may the slot itself.
using OpeningTimeSlot = std::optional<QList<std::optional<QString>>>;

struct StorePerm {
    bool modifyStoreGoods = false;  // the store may change its goods
    bool manageBrandGoods = false;  // the store may manage the brand's goods
    KELO_JSON_MODEL(StorePerm)
};

struct StoreEnterpriseInformation {
    QString businessLicense;
    QString foodBusinessLicense;
    QString name;
    KELO_JSON_MODEL(StoreEnterpriseInformation)
};

struct StoreTag {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(StoreTag)
};

struct TimeSlotNew {
    QString end;
    bool endNext = false;  // the end time falls on the next day
    QString start;
    bool startNext = false;
    KELO_JSON_MODEL(TimeSlotNew)
};

struct OpeningHoursDiy {
    std::optional<QList<OpeningTimeSlot>> timeSlot;
    QList<qint64> weeks;  // the days of the week it applies to
    KELO_JSON_MODEL(OpeningHoursDiy)
};

struct OpeningHoursDiyNew {
    std::optional<QList<TimeSlotNew>> timeSlotNew;
    QList<qint64> weeks;
    KELO_JSON_MODEL(OpeningHoursDiyNew)
};

struct OpeningHours {
    std::optional<QList<OpeningTimeSlot>> everyDayTimeSlot;
    std::optional<QList<TimeSlotNew>> everyDayTimeSlotNew;
    std::optional<QList<std::optional<OpeningHoursDiy>>> openingHoursDiy;  // items may be null
    std::optional<QList<OpeningHoursDiyNew>> openingHoursDiyNew;
    KELO_JSON_MODEL(OpeningHours)
};

// The store record. Written in member order; read in the same order except
// that "isPauseBusiness" and "restoreTime" come right after "businessStatus"
// (which decides the failing key a read reports).
struct Store {
    std::optional<QString> logo;
    QString address;
    double addressLat = 0;
    double addressLng = 0;
    QString areaCode;
    std::optional<QString> banner;
    qint64 businessRules = 0;
    qint64 businessStatus = 0;
    QString code;  // the store's code
    QString contactName;
    QString contactPhone;
    std::optional<bool> createStoreGoodsOpen;  // the store may create goods of its own
    qint64 distributionRules = 0;
    std::optional<StoreEnterpriseInformation> enterpriseInformation;
    std::optional<qint64> id;  // the store id
    QString mapAddress;
    QString name;
    std::optional<OpeningHours> openingHours;
    qint64 openingHoursType = 0;
    qint64 operateStatus = 0;
    std::optional<qint64> organizationId;
    std::optional<QString> organizationName;
    QString provinceCityArea;
    std::optional<qint64> selffetch;
    std::optional<qint64> selffetchGoodsTotal;
    QString storePhone;
    std::optional<QList<std::optional<StoreTag>>> tags;  // items may be null
    std::optional<qint64> takeOutGoodstotal;             // (the back-end's spelling)
    std::optional<qint64> takeoutOpen;
    std::optional<qint64> version;
    StorePerm storePerm;
    QString douyinStoreId;    // the store's id on the Douyin platform
    QString meituanStoreId;   // default ""; the store's id on the Meituan platform
    qint64 orderType = 0;     // default
    qint64 payModel = 0;      // default
    bool reserveDeskOpen = false;  // default; table reservations switched on
    qint64 isPauseBusiness = 0;    // business paused
    QString restoreTime;           // when a paused business resumes
    std::optional<bool> vazovevPsiOpen;  // the outside stock-management service is connected
    std::optional<bool> depositOpen;     // deposits switched on
    qint64 handoverState = 0;       // default
    qint64 handoverMode = 0;        // default
    qint64 handoverType = 0;        // default
    qint64 handoverOpenRemind = 0;  // default; remind the cashier to open a shift
    bool memberMiniProgram = false;    // default; the brand's member mini-program serves this store
    QString memberMiniProgramVersion;  // default ""; its current version
    KELO_JSON_MODEL(Store)
};

// The data of the store-info answer. Note "depositOpen": an integer here
// (1 = on), a boolean inside "store".
struct StoreInfoModel {
    Store store;
    std::optional<QString> brandName;
    std::optional<QString> brandLogo;
    std::optional<QString> brandIndustry;
    std::optional<qint64> orderType;
    std::optional<qint64> payModel;
    std::optional<bool> reserveDeskOpen;
    std::optional<bool> vazovevPsiOpen;
    std::optional<qint64> depositOpen;
    KELO_JSON_MODEL(StoreInfoModel)
};

struct UsrInfoModel {
    QString avatar;
    QString mobile;
    QString nickname;
    std::optional<qint64> id;
    std::optional<qint64> sex;
    std::optional<qint64> version;
    KELO_JSON_MODEL(UsrInfoModel)
};

struct PadCashStoreLoginModel {
    QString startTime;  // when the back-end recorded this terminal's store login
    KELO_JSON_MODEL(PadCashStoreLoginModel)
};

// The store permissions, also the body of the permission save.
struct StorePermModel {
    QList<qint64> channelGoodsData;        // default empty
    QList<qint64> systemChannelGoodsData;  // default empty
    std::optional<qint64> channelGoodsDataType;
    std::optional<bool> manageBrandGoods;
    bool modifyStoreGoods = false;
    KELO_JSON_MODEL(StorePermModel)
};

struct IsSingleStoreModel {
    bool isSingleStore = false;  // default
    KELO_JSON_MODEL(IsSingleStoreModel)
};

struct AllStoreListItem {
    QString address;
    qint64 businessStatus = 0;
    QString code;
    QString contactName;
    QString contactPhone;
    QString createTime;
    qint64 id = 0;
    QString mapAddress;
    QString name;
    qint64 operateStatus = 0;
    QString organization;
    QString provinceCityArea;
    KELO_JSON_MODEL(AllStoreListItem)
};

// The brand's stores. "count" is required and checked, not kept.
struct AllStoreListModel {
    QList<AllStoreListItem> storeList;
    KELO_JSON_MODEL(AllStoreListModel)
};

// Envelopes with one fixed payload: {code, msg, data}, "data" read first and
// absent when the key is absent or null.
KELO_INTERFACE_MODEL(StoreInfoInterface, StoreInfoModel)
KELO_INTERFACE_MODEL(UsrInfoInterface, UsrInfoModel)
KELO_INTERFACE_MODEL(PadCashStoreLoginInterface, PadCashStoreLoginModel)
KELO_INTERFACE_MODEL(StorePermInterface, StorePermModel)

}  // namespace kelo
