#pragma once
// The on-account (credit customer) records of the back-end: the account
// holders, their account records, the collected repayments and the repayment
// preview, submit and pay-status answers. Answer models are read strictly: a
// listed key missing or null fails the call that read it.
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelo {

struct OnAccountPersonLsReq {
    QString keywords;  // a name or the last four digits of a mobile; "" for all
    qint64 page = 1;
    qint64 pageSize = 20;
    KELO_JSON_MODEL(OnAccountPersonLsReq)
};

// The body of person-create and person-edit; id 0 for a new holder.
struct OnAccountPersonEditReq {
    double amount = 0;  // credit limit
    qint64 id = 0;
    QString mobile;     // "" or "0": none
    QString name;
    qint64 openPayPassword = 0;  // 1: on-account purchases ask for the PIN
    QString payPassword;         // "" on edit keeps the PIN
    QString confirmPassword;
    QString remark;
    KELO_JSON_MODEL(OnAccountPersonEditReq)
};

struct OnAccountDetailsReq {
    std::optional<qint64> orderType = -1;  // -1 all types
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 personId = 0;
    QString time;                // ["yyyy-MM-dd 00:00:00", "yyyy-MM-dd 23:59:59"]
    QList<QDateTime> timeSpan;   // the same range
    KELO_JSON_MODEL(OnAccountDetailsReq)
};

struct OnAccountOrderLsReq {
    qint64 timeType = 1;  // 1 time paid, 2 time refunded
    QString orderNo;
    QString time;
    QList<QDateTime> timeSpan;
    qint64 state = -1;    // 1 paid, 2 refunded, -1 all
    qint64 page = 1;
    qint64 pageSize = 20;
    KELO_JSON_MODEL(OnAccountOrderLsReq)
};

struct OnAccountRepaymentPreviewReq {
    QString orderNo;
    qint64 personId = 0;
    qint64 repaymentType = 1;  // 1 the whole account, 2 chosen orders
    QString time;
    QList<QDateTime> timeSpan;
    KELO_JSON_MODEL(OnAccountRepaymentPreviewReq)
};

struct OnAccountRepaymentSubmitReq {
    double discountPrice = 0;
    QList<qint64> orderIds;
    qint64 payType = -1;
    qint64 personId = 0;
    QString remark;
    double repaymentPrice = 0;
    qint64 repaymentType = 1;
    KELO_JSON_MODEL(OnAccountRepaymentSubmitReq)
};

struct OnAccountPersonListItem {
    double amount = 0;
    qint64 id = 0;
    QString mobile;
    QString name;
    qint64 openPayPassword = 0;
    QString remark;
    double surplusAmount = 0;
    double usedAmount = 0;
    KELO_JSON_MODEL(OnAccountPersonListItem)
};

struct OnAccountPersonLsResp {
    qint64 count = 0;
    QList<OnAccountPersonListItem> list;
    qint64 personOnAccount = 0;  // the store's personal on-account switch (head office)
    KELO_JSON_MODEL(OnAccountPersonLsResp)
};

struct OnAccountPersonDetailResp {
    double amount = 0;
    qint64 id = 0;
    QString mobile;
    QString name;
    QString remark;
    double surplusAmount = 0;
    double usedAmount = 0;
    KELO_JSON_MODEL(OnAccountPersonDetailResp)
};

struct OnAccountDetailsItem {
    qint64 channel = 0;
    QString channelText;
    QString createTime;
    double discountPrice = 0;
    qint64 id = 0;
    qint64 orderId = 0;
    QString orderNo;
    qint64 orderType = 0;  // 0 charge, 1 charge cancelled, 2 repayment, 3 repayment cancelled
    QString orderTypeText;
    qint64 payType = 0;
    QString payTypeText;
    double price = 0;
    QString remark;
    double storeWaitPayPrice = 0;
    qint64 uid = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(OnAccountDetailsItem)
};

struct OnAccountDetailsResp {
    qint64 count = 0;
    QList<OnAccountDetailsItem> list;
    KELO_JSON_MODEL(OnAccountDetailsResp)
};

struct OnAccountOrderListItem {
    qint64 channel = 0;
    QString channelText;
    double discountPrice = 0;
    qint64 id = 0;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    qint64 personId = 0;
    QString personMobile;
    QString personName;
    double price = 0;
    qint64 refundChannel = 0;
    QString refundChannelText;
    QString refundRemark;
    QString refundTime;  // "0000-00-00 00:00:00" when not refunded
    qint64 refundUid = 0;
    QString refundUserMobile;
    QString refundUserName;
    QString remark;
    qint64 state = 1;  // 1 paid, 2 refunded
    qint64 storeId = 0;
    QString storeName;
    qint64 uid = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(OnAccountOrderListItem)
};

struct OnAccountOrderListResp {
    qint64 count = 0;
    QList<OnAccountOrderListItem> list;
    KELO_JSON_MODEL(OnAccountOrderListResp)
};

struct OnAccountOrderDetailResp {
    qint64 channel = 0;
    QString channelText;
    double discountPrice = 0;
    qint64 id = 0;
    QString orderNo;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    qint64 personId = 0;
    QString personCode;
    QString personMobile;
    QString personName;
    double price = 0;
    qint64 refundChannel = 0;
    QString refundChannelText;
    QString refundRemark;
    qint64 refundUid = 0;
    QString refundUserMobile;
    QString refundUserName;
    QString refundTime;
    QString remark;
    qint64 state = 1;
    QString stateText;
    qint64 storeId = 0;
    QString storeName;
    qint64 uid = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(OnAccountOrderDetailResp)
};

struct OnAccountRepaymentPreviewOrderItem {
    QString createTime;
    qint64 id = 0;
    qint64 orderId = 0;
    QString orderNo;
    double price = 0;
    QString remark;
    double repaymentPrice = 0;
    double waitPayPrice = 0;
    KELO_JSON_MODEL(OnAccountRepaymentPreviewOrderItem)
};

struct OnAccountRepaymentPreviewResp {
    double amount = 0;
    QList<OnAccountRepaymentPreviewOrderItem> orderList;
    QList<qint64> paymentWay;  // 1 cash, 2 show a QR code, 3 scan the customer's code
    QList<qint64> payments;    // the brand's pay types for a code payment; the first pays
    KELO_JSON_MODEL(OnAccountRepaymentPreviewResp)
};

struct OnAccountRepaymentOrderDetailsItem {
    QString createTime;
    qint64 id = 0;
    QString orderNo;
    double price = 0;
    double repaymentPrice = 0;
    qint64 storeId = 0;
    QString storeName;
    double totalRepaymentPrice = 0;
    double waitPayPrice = 0;
    KELO_JSON_MODEL(OnAccountRepaymentOrderDetailsItem)
};

struct OnAccountRepaymentOrderDetailsResp {
    QList<OnAccountRepaymentOrderDetailsItem> list;
    KELO_JSON_MODEL(OnAccountRepaymentOrderDetailsResp)
};

struct OnAccountOrderSubmitResp {
    qint64 orderId = 0;
    KELO_JSON_MODEL(OnAccountOrderSubmitResp)
};

struct AssistantOnAccountOrderCheckPayResp {
    bool payFinish = false;
    KELO_JSON_MODEL(AssistantOnAccountOrderCheckPayResp)
};

// The range text of the on-account queries: ["<first> 00:00:00", "<last> 23:59:59"].
QString onAccountRangeText(const QDate& first, const QDate& last);
// The default range, the 30 days ending now: its text and its two date-times.
struct OnAccountRange {
    QString time;
    QList<QDateTime> timeSpan;
};
OnAccountRange onAccountDefaultRange(const QDateTime& now);
OnAccountRange onAccountRangeOf(const QList<QDateTime>& picked);

}  // namespace kelo
