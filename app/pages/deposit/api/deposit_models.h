#pragma once
// The deposit bills' records: the summary and detail queries, their answers
// and the refund request. Codes: deposit type 0 a reserved table, 1 an
// open-table deposit; state 1 collected, 2 refunded, 3 used; time type 1
// business date, 2 payment time, 3 consume time, 4 refund time; tender 4
// cash; -1 in a filter means all.
//
// Every key of the answer rows is required; only the details' totals may be
// missing. A request written as query parameters sends a field without a
// value as the bare key.
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct DepositSummaryReq {
    QList<QString> time;         // first and last business date, "yyyy-MM-dd"
    QList<QDateTime> timeSpan;   // the same range as date-times
    std::optional<qint64> depositType;  // none: every type
    qint64 dimension = 1;
    std::optional<qint64> institutionId;  // never filled
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> storeId;        // never filled for the summary
    KELO_JSON_MODEL(DepositSummaryReq)
};

struct DepositDetailsReq {
    QList<QString> time;
    QList<QDateTime> timeSpan;
    qint64 timeType = 1;
    std::optional<qint64> depositType = -1;
    std::optional<qint64> state = -1;
    QString orderNo;
    QString linkOrderNo;
    qint64 payType = -1;
    std::optional<qint64> institutionId;
    qint64 page = 1;
    qint64 pageSize = 20;
    std::optional<qint64> storeId;  // only from a summary row
    QString contactMobile;          // the contact phone digits searched for
    KELO_JSON_MODEL(DepositDetailsReq)
};

struct DepositRefundReq {
    qint64 orderId = 0;   // the deposit order
    qint64 needPrint = 0; // 1 prints a refund receipt, 0 does not
    KELO_JSON_MODEL(DepositRefundReq)
};

struct DepositSummaryItem {
    double availablePrice = 0;
    double consumePrice = 0;
    QString date;
    qint64 depositCount = 0;
    QString organizationName;
    double payPrice = 0;
    double refundPrice = 0;
    double settlementPrice = 0;
    QString storeCode;
    qint64 storeId = 0;
    QString storeName;
    KELO_JSON_MODEL(DepositSummaryItem)
};

struct DepositSummaryResp {
    qint64 count = 0;
    QList<DepositSummaryItem> list;
    DepositSummaryItem totalData;
    KELO_JSON_MODEL(DepositSummaryResp)
};

struct DepositDetailsItem {
    double availablePrice = 0;
    double consumePrice = 0;
    QString consumeTime;
    QString contact;
    QString contactMobile;
    QString date;
    qint64 depositOrderId = 0;  // the refund's orderId
    qint64 depositType = 0;
    QString depositTypeText;
    qint64 id = 0;
    QString linkOrderNo;
    QString memberMobile;
    QString memberName;
    qint64 orderChannel = 0;
    QString orderChannelText;
    QString orderNo;
    QString organizationName;
    double payPrice = 0;
    QString payTime;
    qint64 payType = 0;
    QString payTypeText;
    qint64 refundOrderChannel = 0;
    QString refundOrderChannelText;
    double refundPrice = 0;
    QString refundTime;
    qint64 refundUserId = 0;
    QString refundUserMobile;
    QString refundUserName;
    QString remark;
    double settlementPrice = 0;
    qint64 state = 0;
    QString stateText;
    QString storeCode;
    qint64 storeId = 0;
    QString storeName;
    QString tradeNo;
    qint64 userId = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(DepositDetailsItem)
};

struct DepositDetailsResp {
    qint64 count = 0;
    QList<DepositDetailsItem> list;
    std::optional<DepositDetailsItem> totalData;
    KELO_JSON_MODEL(DepositDetailsResp)
};

}  // namespace kelo
