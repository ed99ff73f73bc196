/*
 * Lists, for each of the three models of the daily close, the fields that its JSON carries under
 * the same names.
 */
#include "pages/vazovev_psi/daily_settlement/apis/apis_model.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(DailySettlementDataModel, cost, date, createTime, oidcount, settledDaily, total)
KELO_JSON_FIELDS(VazovevPsiDailyRecord, dailyDate, createTime, id, operatorMobile, operatorName, orderCost, orderOidcount,
                 orderTotal, storeId)
KELO_JSON_FIELDS(VazovevPsiDailyRecordResp, count, list)

}  // namespace kelo
