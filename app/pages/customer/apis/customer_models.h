#pragma once
// The requests and answers of member lookup and registration, the member
// authorisation QR code, the profile and asset edits, and the level, store
// balance, mobile-log and collect-point queries.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The lookup request, also the keyword search's (the keyword in mobile).
// Callers set one key; the unset ones still travel, as bare keys.
struct AssistantMemberReq {
    std::optional<qint64> memberId;
    std::optional<QString> mobile;
    std::optional<QString> qrToken;
    KELO_JSON_MODEL(AssistantMemberReq)
};

// The registration form's request. level is never set here: always null.
struct AssistantMemberAddReq {
    QString birthday;
    QString mobile;
    QString name;
    qint64 code = 0;  // the SMS code as a number, 0 without one
    qint64 sex = 2;
    qint64 levelId = 0;
    Json level;
    KELO_JSON_MODEL(AssistantMemberAddReq)
};

// One match of the keyword search.
struct AssistantMemberList {
    QString name;
    QString avatar;
    qint64 id = 0;
    QString levelName;
    QString mobile;
    QString nickname;
    qint64 joinBlacklist = 0;  // 1: on the brand's blacklist
    KELO_JSON_MODEL(AssistantMemberList)
};

struct MemberListSearchModel {
    QList<AssistantMemberList> list;
    KELO_JSON_MODEL(MemberListSearchModel)
};

// The authorisation check: mobile stays "" until the member has agreed.
struct AssistantMemberCheckLoginInfoResp {
    QString mobile;
    KELO_JSON_MODEL(AssistantMemberCheckLoginInfoResp)
};

// The authorisation QR code (Base64 picture data) and the key of this
// authorisation, which the check sends. The QR holder starts with both "".
struct AssistantMemberAuthQrcodeResp {
    QString qrcode;
    QString uniqueKey;
    KELO_JSON_MODEL(AssistantMemberAuthQrcodeResp)
};

// --- Profile and asset edits (bodies, written in this order) ---------------

struct BrandMemberSetBirthdayReq {
    qint64 id = 0;
    QString birthday;
    KELO_JSON_MODEL(BrandMemberSetBirthdayReq)
};

struct BrandMemberSetNameReq {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(BrandMemberSetNameReq)
};

struct BrandMemberSetSexReq {
    qint64 id = 0;
    qint64 sex = 2;
    KELO_JSON_MODEL(BrandMemberSetSexReq)
};

struct BrandMemberSetLevelReq {
    qint64 id = 0;
    qint64 levelId = 0;
    KELO_JSON_MODEL(BrandMemberSetLevelReq)
};

struct BrandMemberChangeMobileReq {
    qint64 id = 0;
    QString mobile;
    KELO_JSON_MODEL(BrandMemberChangeMobileReq)
};

struct MemberCardManualBindReq {
    qint64 memberCardId = 0;
    qint64 memberId = 0;
    qint64 isRenew = 0;  // 1 renews a card the member holds, 0 binds a new one
    KELO_JSON_MODEL(MemberCardManualBindReq)
};

struct BrandMemberCouponDeleteReq {
    qint64 id = 0;  // the member's coupon row
    qint64 memberId = 0;
    KELO_JSON_MODEL(BrandMemberCouponDeleteReq)
};

// Points: an unsigned count, the direction in mode (0 adds, 1 deducts).
struct BrandCreditSendReq {
    qint64 credit = 0;
    qint64 memberId = 0;
    qint64 mode = 0;
    QString remark;
    KELO_JSON_MODEL(BrandCreditSendReq)
};

// Stored value: signed changes of the bonus (balance) and the principal
// (rechargeBalance) of one store card.
struct BrandBalanceRechargeReq {
    double balance = 0;
    qint64 memberId = 0;
    double rechargeBalance = 0;
    QString remark;
    qint64 storeBalanceCardId = 0;
    KELO_JSON_MODEL(BrandBalanceRechargeReq)
};

// The gift-card and member-card refunds; refundPrice null travels as null.
struct MemberCardRefundReq {
    qint64 orderId = 0;
    std::optional<double> refundPrice;
    KELO_JSON_MODEL(MemberCardRefundReq)
};

// Collect points: an unsigned count, the direction in adjustType (1 adds, 2 deducts).
struct MemberCollectAdjustReq {
    qint64 memberId = 0;
    qint64 adjustType = 1;
    qint64 pointNum = 0;
    QString remark;
    KELO_JSON_MODEL(MemberCollectAdjustReq)
};

// --- Level, store balance, mobile log and collect points -------------------

struct MemberLevelListItem {
    qint64 cardStyle = 0;
    QList<QString> demote;
    qint64 growth = 0;
    qint64 id = 0;
    qint64 level = 0;
    qint64 memberCount = 0;
    QString name;
    QList<QString> rewardUpgrade;
    QList<QString> rights;
    qint64 state = 0;  // the registration offers only levels with state 1
    QString styleDefault;
    QString styleDiv;
    qint64 upgradeType = 0;  // 1 hides the growth
    KELO_JSON_MODEL(MemberLevelListItem)
};

struct MemberLevelListModel {
    QList<MemberLevelListItem> list;
    KELO_JSON_MODEL(MemberLevelListModel)
};

struct MemberStoreBalanceListReq {
    qint64 memberId = 0;
    qint64 page = 1;
    qint64 pageSize = 10;
    KELO_JSON_MODEL(MemberStoreBalanceListReq)
};

// One stored-value card. A placeholder made in code has every amount 0, the
// texts "" and the optional keys null.
struct StoreBalanceMemberBalanceStruct {
    double balance = 0;
    double frozenBalance = 0;
    double totalFrozenBalance = 0;
    std::optional<QString> cardNo;
    std::optional<qint64> id;  // sent as storeBalanceCardId by a balance change
    QString name;
    QString rechargeTime;
    double rewardBalance = 0;
    std::optional<qint64> storeBalanceId;
    double totalBalance = 0;
    KELO_JSON_MODEL(StoreBalanceMemberBalanceStruct)
};

struct MemberStoreBalanceListModel {
    double balance = 0;
    qint64 count = 0;
    double frozenBalance = 0;
    QList<StoreBalanceMemberBalanceStruct> list;
    StoreBalanceMemberBalanceStruct memberBalanceData;
    double storeBalance = 0;
    double totalBalance = 0;
    bool memberBalanceStoreApply = false;  // whether memberBalanceData is listed
    KELO_JSON_MODEL(MemberStoreBalanceListModel)
};

struct BrandMemberChangeMobileLogItem {
    QString createTime;
    QString fromChannel;
    qint64 id = 0;
    QString newValue;
    QString oldValue;
    QString operatorName;  // keyed "operator"
    QString operatorMobile;
    KELO_JSON_MODEL(BrandMemberChangeMobileLogItem)
};

struct BrandMemberChangeMobileLogResp {
    QList<BrandMemberChangeMobileLogItem> list;
    KELO_JSON_MODEL(BrandMemberChangeMobileLogResp)
};

// The member's current collect-point activity (a stamp card).
struct MemberCollectInfoResp {
    qint64 activityId = 0;
    QString activityName;
    qint64 currentPointNum = 0;
    qint64 targetPointNum = 0;
    qint64 totalPointNum = 0;
    qint64 successTimes = 0;
    KELO_JSON_MODEL(MemberCollectInfoResp)
};

struct MemberCollectRecordItem {
    qint64 id = 0;
    qint64 memberId = 0;
    QString orderNo;
    qint64 pointNum = 0;
    qint64 refundPointNum = 0;
    QString remark;
    QString operatorName;
    QString operatorMobile;
    QString sendTime;
    qint64 currentPointNum = 0;
    qint64 targetPointNum = 0;
    KELO_JSON_MODEL(MemberCollectRecordItem)
};

struct MemberCollectRecordListModel {
    qint64 count = 0;
    QList<MemberCollectRecordItem> list;
    KELO_JSON_MODEL(MemberCollectRecordListModel)
};

}  // namespace kelo
