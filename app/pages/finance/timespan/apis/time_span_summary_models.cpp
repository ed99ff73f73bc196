/*
 * Maps the hourly report's filter and answer to and from JSON and posts the filter. The caller
 * builds the body with timeSpanSummaryBody and hands it to timeSpanSummaryGet.
 */
#include "pages/finance/timespan/apis/time_span_summary_models.h"

#include "request/api_call.h"
#include "utils/format/date_format.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(TimeSpanSummaryReq, date, orderChannel, orderType)
KELO_JSON_DEFINE(AssistantGoodsTimeTurnoverItem) {
    KELO_FIELDS(orderNum, salesAmount, salesQuantity, timeBucket);
    KELO_DEFAULTS(salesIncome);
}
KELO_JSON_FIELDS(TimeSpanSummaryResp, list, orderNum, salesAmount, salesIncome, salesQuantity)

Json timeSpanSummaryBody(const TimeSpanSummaryReq& req) {
    Json body = req.toJson();
    Json::Array days;
    for (const QDateTime& d : req.date) days.push_back(Json(dayTimeGet(d)));
    // Replaces the dates toJson wrote with day texts such as 2024-03-07, so the filter's time of
    // day never reaches the back-end.
    body.set(QStringLiteral("date"), Json(std::move(days)));
    return body;
}

Future<ApiOutcome<BaseApiModelEx<TimeSpanSummaryResp>>> timeSpanSummaryGet(const Json& body) {
    return apiCall<BaseApiModelEx<TimeSpanSummaryResp>>(kTimeSpanSummaryPath, KeloHttpMethod::post, body);
}

}  // namespace kelo
