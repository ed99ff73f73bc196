#pragma once
// The day's figures and the daily closes of the outside stock-management
// service, as the back-end relays them.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct DailySettlementDataModel {
    double cost = 0;    // the day's orders, received
    QString date;
    QString createTime;  // when the day was closed
    qint64 oidcount = 0;
    bool settledDaily = true;
    double total = 0;   // the day's orders, receivable
    KELO_JSON_MODEL(DailySettlementDataModel)
};

struct VazovevPsiDailyRecord {
    QString dailyDate;
    std::optional<QString> createTime;
    qint64 id = 0;
    QString operatorMobile;
    QString operatorName;
    double orderCost = 0;
    qint64 orderOidcount = 0;
    double orderTotal = 0;
    qint64 storeId = 0;
    KELO_JSON_MODEL(VazovevPsiDailyRecord)
};

struct VazovevPsiDailyRecordResp {
    qint64 count = 0;
    QList<VazovevPsiDailyRecord> list;
    KELO_JSON_MODEL(VazovevPsiDailyRecordResp)
};

}  // namespace kelo
