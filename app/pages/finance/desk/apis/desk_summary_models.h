#pragma once
// The area and table summary's records: the filter and one page of the
// turnover by table, area or floor with its totals, and the back-end call.
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelo {

struct DeskSummaryReq {
    qint64 storeId = 0;
    QList<QDateTime> time;  // first and last business day
    QList<qint64> deskIds;
    qint64 page = 1;
    qint64 pageSize = 30;
    qint64 dimension = 1;   // 1 by table, 2 by area, 3 by floor
    qint64 timeType = 3;
    KELO_JSON_MODEL(DeskSummaryReq)
};

struct AreaDeskTurnoverListItem {
    double actualIncome = 0;
    double afterDiscountDeskUnitPrice = 0;
    double afterDiscountDiningUnitPrice = 0;
    qint64 areaId = 0;
    QString areaName;
    double avgDiningDuration = 0;
    double beforeDiscountDeskUnitPrice = 0;
    double beforeDiscountDiningUnitPrice = 0;
    QString date;
    qint64 deskId = 0;
    QString deskName;
    qint64 diningNum = 0;
    double diningUnitPrice = 0;
    double discountRate = 0;
    qint64 floorId = 0;
    QString floorName;
    qint64 openTableNum = 0;
    double openTableRate = 0;
    qint64 orderCount = 0;
    double orderDiscountPrice = 0;
    double orderPayPrice = 0;
    double orderReceivablePrice = 0;
    double orderSellPrice = 0;
    QString organizationName;
    qint64 refundCount = 0;
    double refundPrice = 0;
    double servePrice = 0;
    double serviceFeeIncome = 0;
    qint64 standardDiningNum = 0;
    QString storeCode;
    qint64 storeId = 0;
    QString storeName;
    double tableOccupancyRate = 0;
    double turnover = 0;
    double turnoverRate = 0;
    double unitPrice = 0;
    KELO_JSON_MODEL(AreaDeskTurnoverListItem)
};

struct AreaDeskTurnoverListResp {
    qint64 count = 0;
    QList<AreaDeskTurnoverListItem> list;
    AreaDeskTurnoverListItem total;
    qint64 totalDeskNum = 0;
    KELO_JSON_MODEL(AreaDeskTurnoverListResp)
};

inline const QString kDeskSummaryPath = QStringLiteral("api/brand/v1/finance/area-desk-turnover-list");

// The request's JSON with "time" as two day texts and "page" as given.
Json deskSummaryBody(const DeskSummaryReq& req, qint64 page);
Future<ApiOutcome<BaseApiModelEx<AreaDeskTurnoverListResp>>> deskSummaryGet(const Json& body);

}  // namespace kelo
