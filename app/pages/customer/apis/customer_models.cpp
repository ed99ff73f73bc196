#include "pages/customer/apis/customer_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(AssistantMemberReq, memberId, mobile, qrToken)

KELO_JSON_DEFINE(AssistantMemberAddReq) {
    KELO_FIELDS(birthday, mobile, name, code, sex, levelId);
    KELO_DEFAULTS(level);
}

KELO_JSON_DEFINE(AssistantMemberList) {
    KELO_DEFAULTS(name);
    KELO_FIELDS(avatar, id, levelName, mobile, nickname);
    KELO_DEFAULTS(joinBlacklist);
}

KELO_JSON_FIELDS(MemberListSearchModel, list)
KELO_JSON_FIELDS(AssistantMemberCheckLoginInfoResp, mobile)
KELO_JSON_FIELDS(AssistantMemberAuthQrcodeResp, qrcode, uniqueKey)

KELO_JSON_FIELDS(BrandMemberSetBirthdayReq, id, birthday)
KELO_JSON_FIELDS(BrandMemberSetNameReq, id, name)
KELO_JSON_FIELDS(BrandMemberSetSexReq, id, sex)
KELO_JSON_FIELDS(BrandMemberSetLevelReq, id, levelId)
KELO_JSON_FIELDS(BrandMemberChangeMobileReq, id, mobile)
KELO_JSON_FIELDS(MemberCardManualBindReq, memberCardId, memberId, isRenew)
KELO_JSON_FIELDS(BrandMemberCouponDeleteReq, id, memberId)
KELO_JSON_FIELDS(BrandCreditSendReq, credit, memberId, mode, remark)
KELO_JSON_FIELDS(BrandBalanceRechargeReq, balance, memberId, rechargeBalance, remark, storeBalanceCardId)
KELO_JSON_FIELDS(MemberCardRefundReq, orderId, refundPrice)
KELO_JSON_FIELDS(MemberCollectAdjustReq, memberId, adjustType, pointNum, remark)

KELO_JSON_FIELDS(MemberLevelListItem, cardStyle, demote, growth, id, level, memberCount, name, rewardUpgrade, rights,
                 state, styleDefault, styleDiv, upgradeType)
KELO_JSON_FIELDS(MemberLevelListModel, list)
KELO_JSON_FIELDS(MemberStoreBalanceListReq, memberId, page, pageSize)

KELO_JSON_DEFINE(StoreBalanceMemberBalanceStruct) {
    KELO_FIELDS(balance);
    KELO_DEFAULTS(frozenBalance, totalFrozenBalance);
    KELO_FIELDS(cardNo, id, name, rechargeTime, rewardBalance, storeBalanceId, totalBalance);
}

KELO_JSON_DEFINE(MemberStoreBalanceListModel) {
    KELO_FIELDS(balance, count);
    KELO_DEFAULTS(frozenBalance);
    KELO_FIELDS(list, memberBalanceData, storeBalance, totalBalance, memberBalanceStoreApply);
}

KELO_JSON_DEFINE(BrandMemberChangeMobileLogItem) {
    KELO_FIELDS(createTime, fromChannel, id, newValue, oldValue);
    KELO_FIELD_KEY(operatorName, "operator");
    KELO_FIELDS(operatorMobile);
}
KELO_JSON_FIELDS(BrandMemberChangeMobileLogResp, list)

KELO_JSON_DEFINE(MemberCollectInfoResp) {
    KELO_DEFAULTS(activityId, activityName, currentPointNum, targetPointNum, totalPointNum, successTimes);
}

// The record also carries the member's mobile, the order and the source,
// which nothing here shows: checked, not kept.
KELO_JSON_DEFINE(MemberCollectRecordItem) {
    KELO_DEFAULTS(id, memberId, orderNo, pointNum, refundPointNum, remark, operatorName, operatorMobile, sendTime,
                  currentPointNum, targetPointNum);
    KELO_CHECK(std::optional<QString>, memberMobile);
    KELO_CHECK(std::optional<Number>, orderId, orderType, source, successTimes);
}

KELO_JSON_DEFINE(MemberCollectRecordListModel) {
    KELO_DEFAULTS(count, list);
    KELO_CHECK(std::optional<Number>, successTimes, totalPointNum);
}

}  // namespace kelo
