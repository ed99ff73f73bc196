/*
 * Builds the JSON filter for the table turnover summary and posts it to the back-end. The two
 * steps are separate: deskSummaryBody makes the body for one page, and deskSummaryGet sends
 * whatever body it is handed.
 */
#include "pages/finance/desk/apis/desk_summary_models.h"

#include "request/api_call.h"
#include "utils/format/date_format.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

// Each list names members of its struct, so renaming a member means changing it here too.
KELO_JSON_FIELDS(DeskSummaryReq, storeId, time, deskIds, page, pageSize, dimension, timeType)
KELO_JSON_FIELDS(AreaDeskTurnoverListItem, actualIncome, afterDiscountDeskUnitPrice, afterDiscountDiningUnitPrice,
                 areaId, areaName, avgDiningDuration, beforeDiscountDeskUnitPrice, beforeDiscountDiningUnitPrice, date,
                 deskId, deskName, diningNum, diningUnitPrice, discountRate, floorId, floorName, openTableNum,
                 openTableRate, orderCount, orderDiscountPrice, orderPayPrice, orderReceivablePrice, orderSellPrice,
                 organizationName, refundCount, refundPrice, servePrice, serviceFeeIncome, standardDiningNum,
                 storeCode, storeId, storeName, tableOccupancyRate, turnover, turnoverRate, unitPrice)
KELO_JSON_FIELDS(AreaDeskTurnoverListResp, count, list, total, totalDeskNum)

Json deskSummaryBody(const DeskSummaryReq& req, qint64 page) {
    // The overrides must follow toJson(), which supplies the other fields. The page argument wins
    // over req.page: with req.page 1 and page 3, 3 is sent. An empty req.time gives an empty
    // array.
    Json body = req.toJson();
    Json::Array days;
    for (const QDateTime& d : req.time) days.push_back(Json(dayTimeGet(d)));
    body.set(QStringLiteral("time"), Json(std::move(days)));
    body.set(QStringLiteral("page"), Json(page));
    return body;
}

Future<ApiOutcome<BaseApiModelEx<AreaDeskTurnoverListResp>>> deskSummaryGet(const Json& body) {
    return apiCall<BaseApiModelEx<AreaDeskTurnoverListResp>>(kDeskSummaryPath, KeloHttpMethod::post, body);
}

}  // namespace kelo
