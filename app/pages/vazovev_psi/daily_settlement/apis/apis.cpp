#include "pages/vazovev_psi/daily_settlement/apis/apis.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
const QString kVazovevPsi = u"api/store/v1/assistant/vazovevPsi/"_s;
const StoreChange kVazovevPsiDaily{KeloHttpMethod::post, kVazovevPsi + u"vazovevPsiDaily"_s, Settle::safeToResend,
                                   u"the store refuses a day closed already; a lost answer reads the day back"_s};
}

Future<ApiOutcome<BaseApiModelEx<DailySettlementDataModel>>> DailySettlementApi::getVazovevPsiDailyData(const QString& day) const {
    return apiCall<BaseApiModelEx<DailySettlementDataModel>>(kVazovevPsi + u"vazovevPsiDailyGet"_s, KeloHttpMethod::get, {},
                                                             {{u"date"_s, Json(day)}});
}

Future<ApiOutcome<BaseApiModel>> DailySettlementApi::setVazovevPsiDaily(const QString& day) const {
    return apiChange<BaseApiModel>(kVazovevPsiDaily, Json(Json::Object{{u"date"_s, Json(day)}}));
}

Future<ApiOutcome<BaseApiModelEx<VazovevPsiDailyRecordResp>>> DailySettlementApi::getVazovevPsiDailyRecord(
    qint64 page, const QString& startDay, const QString& endDay) const {
    return apiCall<BaseApiModelEx<VazovevPsiDailyRecordResp>>(
        kVazovevPsi + u"vazovevPsiDailyRecord"_s, KeloHttpMethod::get, {},
        {{u"page"_s, Json(page)}, {u"pageSize"_s, Json(pageSize)}, {u"startTime"_s, Json(startDay)}, {u"endTime"_s, Json(endDay)}});
}

}  // namespace kelo
