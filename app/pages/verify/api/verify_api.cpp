/*
 * Turns the ticket operations into requests. The three reads go through apiCall as GETs with their
 * arguments in the query; the two that alter a ticket go through apiChange with a JSON body and a
 * StoreChange constant, which fixes method, path and how a lost answer is settled.
 */
#include "pages/verify/api/verify_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// The path is written out in full, so a change of VerifyApi::kBase has to be made here and in the
// constant below as well.
const StoreChange kTicketConfirmVerify{
    KeloHttpMethod::post, u"api/application/v1/activityReservation/ticketConfirmVerify"_s, Settle::toldUnknown,
    u"the ticket's uses left are read back and told; no record names this redemption apart from another terminal's"_s};
const StoreChange kTicketCancelVerify{KeloHttpMethod::post, u"api/application/v1/activityReservation/ticketCancelVerify"_s,
                                      Settle::safeToResend,
                                      u"the store refuses a redemption cancelled already; a lost answer reads the record back"_s};
}  // namespace

Future<ApiOutcome<BaseApiModelEx<TicketVerifyDetailModel>>> VerifyApi::ticketVerifyDetailGet(const QString& ticketNumber) const {
    return apiCall<BaseApiModelEx<TicketVerifyDetailModel>>(kBase + u"ticketVerifyDetail"_s, KeloHttpMethod::get, {},
                                                            {{u"ticketNumber"_s, Json(ticketNumber)}});
}

Future<ApiOutcome<BaseApiModel>> VerifyApi::ticketConfirmVerify(qint64 id, qint64 count) const {
    return apiChange<BaseApiModel>(kTicketConfirmVerify,
                                   Json(Json::Object{{u"id"_s, Json(id)}, {u"varifyNum"_s, Json(count)}}));
}

Future<ApiOutcome<BaseApiModelEx<TicketVerifyRecordModel>>> VerifyApi::ticketRecordListGet(qint64 page,
                                                                                      Json::Object query) const {
    // Appended behind the caller's keys without looking for them there, so a query passed in
    // should hold neither "page" nor "pageSize".
    query.emplace_back(u"page"_s, Json(page));
    // TicketVerifyRecordRp::load() works out with the same 20 whether more pages follow; the two
    // must change together.
    query.emplace_back(u"pageSize"_s, Json(qint64(20)));
    return apiCall<BaseApiModelEx<TicketVerifyRecordModel>>(kBase + u"ticketRecordList"_s, KeloHttpMethod::get, {},
                                                            query);
}

Future<ApiOutcome<BaseApiModelEx<TicketRecordDetailModel>>> VerifyApi::ticketRecordDetailGet(qint64 id) const {
    return apiCall<BaseApiModelEx<TicketRecordDetailModel>>(kBase + u"ticketRecordDetail"_s, KeloHttpMethod::get, {},
                                                            {{u"id"_s, Json(id)}});
}

Future<ApiOutcome<BaseApiModel>> VerifyApi::ticketCancelVerify(qint64 id) const {
    return apiChange<BaseApiModel>(kTicketCancelVerify, Json(Json::Object{{u"id"_s, Json(id)}}));
}

}  // namespace kelo
