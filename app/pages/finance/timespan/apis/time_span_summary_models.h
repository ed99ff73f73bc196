#pragma once
// The hourly sales report's records: the filter, the answer with its four
// totals and one entry per time slot.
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

struct TimeSpanSummaryReq {
    QList<QDateTime> date;  // first and last business day
    qint64 orderChannel = -1;
    qint64 orderType = -1;
    KELO_JSON_MODEL(TimeSpanSummaryReq)
};

struct AssistantGoodsTimeTurnoverItem {
    qint64 orderNum = 0;
    double salesAmount = 0;
    qint64 salesQuantity = 0;
    QString timeBucket;       // the slot's name; its start is the part before the first " - "
    double salesIncome = 0;   // absent or null: 0
    KELO_JSON_MODEL(AssistantGoodsTimeTurnoverItem)
};

struct TimeSpanSummaryResp {
    QList<AssistantGoodsTimeTurnoverItem> list;
    qint64 orderNum = 0;
    double salesAmount = 0;
    double salesIncome = 0;
    qint64 salesQuantity = 0;
    KELO_JSON_MODEL(TimeSpanSummaryResp)
};

inline const QString kTimeSpanSummaryPath = QStringLiteral("api/store/v1/assistant/data/goodsTimeTurnover");

// The request's JSON with "date" as its two day texts.
Json timeSpanSummaryBody(const TimeSpanSummaryReq& req);
// POSTs the body; the client toasts a non-zero code.
Future<ApiOutcome<BaseApiModelEx<TimeSpanSummaryResp>>> timeSpanSummaryGet(const Json& body);

}  // namespace kelo
