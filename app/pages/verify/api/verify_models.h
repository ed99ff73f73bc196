#pragma once
// The activity tickets' records: a ticket looked up for redemption, a page of
// verification records, one record in detail. Every key is required; texts
// are shown as the back-end sends them. A record's state is 1 redeemed, -1
// cancelled.
#include "utils/json/model.h"

#include <QList>
#include <QString>

namespace kelo {

struct TicketVerifyDetailModel {
    QString activitySubtitle;
    QString activityThumb;
    QString activityTitle;
    qint64 allVerifyNum = 0;
    QString buyerMobile;  // may be empty
    QString buyerName;
    qint64 id = 0;        // sent back when uses are redeemed
    QString sessionDate;
    QString sessionTimeInterval;
    QString sessionWeek;
    QString storeAddress;
    QString storeName;
    qint64 surplusVerifyNum = 0;  // uses left
    QString ticketNumber;
    QString ticketTitle;
    QString ticketDesc;  // may be empty
    double unitPrice = 0;
    qint64 salesMethod = 0;  // 1 shows the session
    KELO_JSON_MODEL(TicketVerifyDetailModel)
};

struct ActivityReservationTicketVerifyRecordItem {
    QString activityTitle;
    qint64 id = 0;
    QString memberMobile;
    QString memberNickname;
    QString ticketNumber;
    QString ticketStallTitle;
    QString userMobile;
    QString userName;
    qint64 verifyNum = 0;
    QString verifyTime;
    qint64 state = 0;
    KELO_JSON_MODEL(ActivityReservationTicketVerifyRecordItem)
};

struct TicketVerifyRecordModel {
    qint64 count = 0;
    QList<ActivityReservationTicketVerifyRecordItem> list;
    KELO_JSON_MODEL(TicketVerifyRecordModel)
};

struct TicketRecordDetailModel {
    QString activitySubtitle;
    QString activityThumb;
    QString activityTitle;
    QString buyerMobile;
    QString buyerName;
    qint64 id = 0;  // sent back when the record is cancelled
    QString memberMobile;
    QString memberNickname;
    QString sessionDate;
    QString sessionTimeInterval;
    QString sessionWeek;
    QString storeAddress;
    QString storeName;
    QString ticketDesc;
    QString ticketNumber;
    QString ticketTitle;
    double unitPrice = 0;
    QString userMobile;
    QString userName;
    qint64 verifyNum = 0;
    QString verifyTime;
    qint64 salesMethod = 0;
    bool canCancel = false;
    qint64 state = 0;
    QString refundTime;
    QString refundUserMobile;
    QString refundUserName;
    KELO_JSON_MODEL(TicketRecordDetailModel)
};

}  // namespace kelo
