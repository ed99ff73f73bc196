#pragma once
// The daily close towards the stock-management service: the day's figures,
// the close itself and the closes run, by day texts ("2024-03-05"). Every
// call comes back taken, refused or unknown (request/api_outcome.h); a
// close whose answer was lost is read back by its caller.
#include "pages/vazovev_psi/daily_settlement/apis/apis_model.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

namespace kelo {

class DailySettlementApi {
public:
    static constexpr qint64 pageSize = 20;
    Future<ApiOutcome<BaseApiModelEx<DailySettlementDataModel>>> getVazovevPsiDailyData(const QString& day) const;
    Future<ApiOutcome<BaseApiModel>> setVazovevPsiDaily(const QString& day) const;
    Future<ApiOutcome<BaseApiModelEx<VazovevPsiDailyRecordResp>>> getVazovevPsiDailyRecord(qint64 page, const QString& startDay,
                                                                                       const QString& endDay) const;
};

}  // namespace kelo
