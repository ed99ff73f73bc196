#include "pages/vazovev_psi/daily_settlement/apis/apis.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
const QString kVazovevPsi = u"api/store/v1/assistant/vazovevPsi/"_s;
}

Future<Result<BaseApiModelEx<DailySettlementDataModel>>> DailySettlementApi::getVazovevPsiDailyData(const QString& day) const {
    return legacyApiCall<BaseApiModelEx<DailySettlementDataModel>>(kVazovevPsi + u"vazovevPsiDailyGet"_s, KeloHttpMethod::get, {},
                                                             {{u"date"_s, Json(day)}});
}

Future<Result<BaseApiModel>> DailySettlementApi::setVazovevPsiDaily(const QString& day) const {
    return legacyApiCall<BaseApiModel>(kVazovevPsi + u"vazovevPsiDaily"_s, KeloHttpMethod::post,
                                 Json(Json::Object{{u"date"_s, Json(day)}}));
}

Future<Result<BaseApiModelEx<VazovevPsiDailyRecordResp>>> DailySettlementApi::getVazovevPsiDailyRecord(
    qint64 page, const QString& startDay, const QString& endDay) const {
    return legacyApiCall<BaseApiModelEx<VazovevPsiDailyRecordResp>>(
        kVazovevPsi + u"vazovevPsiDailyRecord"_s, KeloHttpMethod::get, {},
        {{u"page"_s, Json(page)}, {u"pageSize"_s, Json(pageSize)}, {u"startTime"_s, Json(startDay)}, {u"endTime"_s, Json(endDay)}});
}

}  // namespace kelo
