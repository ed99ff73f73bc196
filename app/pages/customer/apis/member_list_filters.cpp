#include "pages/customer/apis/member_list_filters.h"

#include "utils/format/date_format.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

namespace {
constexpr qint64 kMemberListAll = -999;
constexpr qint64 kMemberListAllStates = -1;
}  // namespace

QString memberListPeriodText(const QDate& first, const QDate& last) {
    const QString form = QStringLiteral("yyyy-MM-dd");
    return QStringLiteral("[\"%1 00:00:00\", \"%2 23:59:59\"]").arg(first.toString(form), last.toString(form));
}

MemberListPeriod memberListLast30Days(const QDateTime& now) {
    const QDateTime start = dateTimeFromNowGet(29, now);
    return {memberListPeriodText(now.date().addDays(-29), now.date()), {start, now}};
}

KELO_JSON_FIELDS(StoredOrderListReq, time, timeSpan, channel, endTime, requestExport, memberKeyword, orderNo, page,
                 pageSize, payType, rechargeType, refundUserId, ruleId, startTime, state, storeBalanceId, storeId,
                 storeCashierChannel, storeInfo, timeType, userId, notCheckStoreId)

StoredOrderListReq StoredOrderListReq::initial(const QDateTime& now, const QString& memberMobile) {
    const MemberListPeriod period = memberListLast30Days(now);
    StoredOrderListReq r;
    r.time = period.time;
    r.timeSpan = period.timeSpan;
    r.channel = 0;
    r.memberKeyword = memberMobile;
    r.orderNo = QString();
    r.ruleId = kMemberListAllStates;
    r.state = kMemberListAll;
    r.notCheckStoreId = true;
    return r;
}

KELO_JSON_FIELDS(MemberCardOrderListReq, by, cardNo, getType, keywords, memberInfo, onlinePay, orderChannel, orderNo,
                 page, pageSize, payType, sort, state, timeType, time, timeSpan, title, userId)

MemberCardOrderListReq MemberCardOrderListReq::initial(const QDateTime& now, const QString& memberMobile) {
    const MemberListPeriod period = memberListLast30Days(now);
    MemberCardOrderListReq r;
    r.getType = kMemberListAllStates;
    r.keywords = QString();
    r.memberInfo = memberMobile;
    r.orderChannel = kMemberListAll;
    r.orderNo = QString();
    r.payType = kMemberListAll;
    r.state = kMemberListAllStates;
    r.timeType = 0;
    r.time = period.time;
    r.timeSpan = period.timeSpan;
    return r;
}

KELO_JSON_FIELDS(GiftCardOrderListReq, cardNo, giftCardId, giftCardName, giftType, keywords, memberInfo, onlinePay,
                 orderChannel, orderNo, page, pageSize, payType, state, storeId, timeType, time, timeSpan, uid)

GiftCardOrderListReq GiftCardOrderListReq::initial(const QDateTime& now, const QString& memberMobile) {
    const MemberListPeriod period = memberListLast30Days(now);
    GiftCardOrderListReq r;
    r.giftType = 0;
    r.keywords = QString();
    r.memberInfo = memberMobile;
    r.onlinePay = 0;
    r.orderChannel = kMemberListAll;
    r.orderNo = QString();
    r.payType = kMemberListAll;
    r.state = kMemberListAllStates;
    r.timeType = 0;
    r.time = period.time;
    r.timeSpan = period.timeSpan;
    return r;
}

KELO_JSON_FIELDS(CouponLogReq, page, pageSize, memberId, couponType, couponName, time, timeSpan)

CouponLogReq CouponLogReq::initial(const QDateTime& now, qint64 memberId) {
    const MemberListPeriod period = memberListLast30Days(now);
    CouponLogReq r;
    r.memberId = memberId;
    r.couponType = 0;
    r.couponName = QString();
    r.time = period.time;
    r.timeSpan = period.timeSpan;
    return r;
}

KELO_JSON_FIELDS(BalanceLogReq, page, pageSize, memberKeyword, time, timeSpan)

BalanceLogReq BalanceLogReq::initial(const QDateTime& now, const QString& memberMobile) {
    const MemberListPeriod period = memberListLast30Days(now);
    BalanceLogReq r;
    r.memberKeyword = memberMobile;
    r.time = period.time;
    r.timeSpan = period.timeSpan;
    return r;
}

KELO_JSON_FIELDS(CreditLogReq, page, pageSize, memberKeyword, time, timeSpan)

CreditLogReq CreditLogReq::initial(const QDateTime& now, const QString& memberMobile) {
    const MemberListPeriod period = memberListLast30Days(now);
    CreditLogReq r;
    r.memberKeyword = memberMobile;
    r.time = period.time;
    r.timeSpan = period.timeSpan;
    return r;
}

KELO_JSON_FIELDS(MemberCouponListReq, memberId, page, pageSize, state)
MemberCouponListReq MemberCouponListReq::initial(qint64 memberId) {
    MemberCouponListReq r;
    r.memberId = memberId;
    return r;
}

KELO_JSON_FIELDS(MemberCardManageListReq, memberId, page, pageSize, canUse)
MemberCardManageListReq MemberCardManageListReq::initial(qint64 memberId) {
    MemberCardManageListReq r;
    r.memberId = memberId;
    return r;
}

KELO_JSON_FIELDS(MemberGiftManageListReq, memberId, page, pageSize, exchangeState)
MemberGiftManageListReq MemberGiftManageListReq::initial(qint64 memberId) {
    MemberGiftManageListReq r;
    r.memberId = memberId;
    return r;
}

KELO_JSON_FIELDS(CouponListReq, couponType, effective, name, page, pageSize, sendType, storeId)

CouponListReq CouponListReq::forCouponSending() {
    CouponListReq r;
    r.couponType = 0;
    r.effective = 0;
    r.name = QString();
    r.sendType = 2;
    r.storeId = kMemberListAll;
    return r;
}

CouponListReq CouponListReq::forTopUpRewards() {
    CouponListReq r = forCouponSending();
    r.pageSize = 500;
    r.sendType = 4;
    return r;
}

}  // namespace kelo
