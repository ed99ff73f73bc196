#include "pages/verify/api/verify_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

Future<Result<BaseApiModelEx<TicketVerifyDetailModel>>> VerifyApi::ticketVerifyDetailGet(const QString& ticketNumber) const {
    return legacyApiCall<BaseApiModelEx<TicketVerifyDetailModel>>(kBase + u"ticketVerifyDetail"_s, KeloHttpMethod::get, {},
                                                            {{u"ticketNumber"_s, Json(ticketNumber)}});
}

Future<Result<BaseApiModel>> VerifyApi::ticketConfirmVerify(qint64 id, qint64 count) const {
    return legacyApiCall<BaseApiModel>(kBase + u"ticketConfirmVerify"_s, KeloHttpMethod::post,
                                 Json(Json::Object{{u"id"_s, Json(id)}, {u"varifyNum"_s, Json(count)}}));
}

Future<Result<BaseApiModelEx<TicketVerifyRecordModel>>> VerifyApi::ticketRecordListGet(qint64 page,
                                                                                      Json::Object query) const {
    query.emplace_back(u"page"_s, Json(page));
    query.emplace_back(u"pageSize"_s, Json(qint64(20)));
    return legacyApiCall<BaseApiModelEx<TicketVerifyRecordModel>>(kBase + u"ticketRecordList"_s, KeloHttpMethod::get, {},
                                                            query);
}

Future<Result<BaseApiModelEx<TicketRecordDetailModel>>> VerifyApi::ticketRecordDetailGet(qint64 id) const {
    return legacyApiCall<BaseApiModelEx<TicketRecordDetailModel>>(kBase + u"ticketRecordDetail"_s, KeloHttpMethod::get, {},
                                                            {{u"id"_s, Json(id)}});
}

Future<Result<BaseApiModel>> VerifyApi::ticketCancelVerify(qint64 id) const {
    return legacyApiCall<BaseApiModel>(kBase + u"ticketCancelVerify"_s, KeloHttpMethod::post,
                                 Json(Json::Object{{u"id"_s, Json(id)}}));
}

}  // namespace kelo
