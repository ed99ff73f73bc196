#pragma once
// The filters of the member order lists and member logs: what the list
// screens keep and change, and what the list calls send as the query of a GET.
//
// Keys other than page, pageSize and the ones marked required stay null until
// set; the writer emits every key in order, nulls included (the client sends a
// null as the bare key). Dated filters hold the period twice: `time`, the
// text the back-end reads (["yyyy-MM-dd 00:00:00", "yyyy-MM-dd 23:59:59"]),
// and `timeSpan`, the pair the period picker edits; timeSpan is never sent
// (memberListQuery drops it). -999 and -1 are the filter bars' All.
//
// The initial(...) constructors give the values a list screen starts with; the
// clock reading is an argument so a test can fix today.
#include "utils/json/json.h"
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The period of the last 30 days, today included, as both forms.
struct MemberListPeriod {
    QString time;               // the day 29 days back 00:00:00 to today 23:59:59
    QList<QDateTime> timeSpan;  // now minus 29 × 24 hours, now
};
MemberListPeriod memberListLast30Days(const QDateTime& now);
// The `time` text of a chosen period: the first day's date at 00:00:00, the
// last day's at 23:59:59.
QString memberListPeriodText(const QDate& first, const QDate& last);

struct StoredOrderListReq {
    std::optional<QString> time;
    std::optional<QList<QDateTime>> timeSpan;
    std::optional<qint64> channel;
    std::optional<QString> endTime;
    std::optional<qint64> requestExport;
    std::optional<QString> memberKeyword;
    std::optional<QString> orderNo;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> payType;
    std::optional<qint64> rechargeType;
    std::optional<qint64> refundUserId;
    std::optional<qint64> ruleId;
    std::optional<QString> startTime;
    std::optional<qint64> state;
    std::optional<qint64> storeBalanceId;
    std::optional<qint64> storeId;
    std::optional<qint64> storeCashierChannel;
    std::optional<QString> storeInfo;
    std::optional<qint64> timeType;
    std::optional<qint64> userId;
    std::optional<bool> notCheckStoreId;

    static StoredOrderListReq initial(const QDateTime& now, const QString& memberMobile = {});
    KELO_JSON_MODEL(StoredOrderListReq)
};

struct MemberCardOrderListReq {
    std::optional<QString> by;
    std::optional<QString> cardNo;
    std::optional<qint64> getType;
    std::optional<QString> keywords;
    std::optional<QString> memberInfo;
    qint64 onlinePay = 0;
    std::optional<qint64> orderChannel;
    std::optional<QString> orderNo;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> payType;
    std::optional<QString> sort;
    std::optional<qint64> state;
    std::optional<qint64> timeType;
    std::optional<QString> time;
    std::optional<QList<QDateTime>> timeSpan;
    std::optional<QString> title;
    std::optional<qint64> userId;

    static MemberCardOrderListReq initial(const QDateTime& now, const QString& memberMobile = {});
    KELO_JSON_MODEL(MemberCardOrderListReq)
};

// Unlike the member-card filter, onlinePay may stay null here.
struct GiftCardOrderListReq {
    std::optional<QString> cardNo;
    std::optional<qint64> giftCardId;
    std::optional<QString> giftCardName;
    std::optional<qint64> giftType;
    std::optional<QString> keywords;
    std::optional<QString> memberInfo;
    std::optional<qint64> onlinePay;
    std::optional<qint64> orderChannel;
    std::optional<QString> orderNo;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> payType;
    std::optional<qint64> state;
    std::optional<qint64> storeId;
    std::optional<qint64> timeType;
    std::optional<QString> time;
    std::optional<QList<QDateTime>> timeSpan;
    std::optional<qint64> uid;

    static GiftCardOrderListReq initial(const QDateTime& now, const QString& memberMobile = {});
    KELO_JSON_MODEL(GiftCardOrderListReq)
};

struct CouponLogReq {
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 memberId = 0;
    std::optional<qint64> couponType;
    std::optional<QString> couponName;
    std::optional<QString> time;
    std::optional<QList<QDateTime>> timeSpan;

    static CouponLogReq initial(const QDateTime& now, qint64 memberId = 0);
    KELO_JSON_MODEL(CouponLogReq)
};

struct BalanceLogReq {
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<QString> memberKeyword;
    std::optional<QString> time;
    std::optional<QList<QDateTime>> timeSpan;

    static BalanceLogReq initial(const QDateTime& now, const QString& memberMobile = {});
    KELO_JSON_MODEL(BalanceLogReq)
};

struct CreditLogReq {
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<QString> memberKeyword;
    std::optional<QString> time;
    std::optional<QList<QDateTime>> timeSpan;

    static CreditLogReq initial(const QDateTime& now, const QString& memberMobile = {});
    KELO_JSON_MODEL(CreditLogReq)
};

// The three record tabs without a period: the member, the page and the tab.
struct MemberCouponListReq {
    qint64 memberId = 0;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 state = 0;

    static MemberCouponListReq initial(qint64 memberId = 0);
    KELO_JSON_MODEL(MemberCouponListReq)
};

struct MemberCardManageListReq {
    qint64 memberId = 0;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 canUse = 1;

    static MemberCardManageListReq initial(qint64 memberId = 0);
    KELO_JSON_MODEL(MemberCardManageListReq)
};

struct MemberGiftManageListReq {
    qint64 memberId = 0;
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 exchangeState = 0;

    static MemberGiftManageListReq initial(qint64 memberId = 0);
    KELO_JSON_MODEL(MemberGiftManageListReq)
};

// The brand's coupons that can be sent (storeId -999: all stores).
struct CouponListReq {
    std::optional<qint64> couponType;
    std::optional<qint64> effective;
    std::optional<QString> name;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> sendType;
    std::optional<qint64> storeId;

    // The coupon-sending page's list.
    static CouponListReq forCouponSending();
    // The coupons a top-up may give as rewards: one page of 500.
    static CouponListReq forTopUpRewards();
    KELO_JSON_MODEL(CouponListReq)
};

// The query a list call sends: the filter's writing without timeSpan. The
// filter itself is left as it is.
template <typename Filter>
Json::Object memberListQuery(const Filter& filter) {
    Json written = filter.toJson();
    written.remove(u"timeSpan");
    return std::move(written.toObject());
}

}  // namespace kelo
