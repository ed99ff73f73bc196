/*
 * Sends the shift requests, each method making one call and keeping no state. Most reads go
 * through handoverCall, which adds the common path prefix; the record detail calls apiCall itself
 * because it also passes showMsg. The four changes go through apiChange with a constant that says
 * how a lost answer is settled. Request models become a POST body through toJson, or a GET query
 * through toJson and then asQuery.
 */
#include "pages/account/api/handover_api.h"

#include "request/api_call.h"
#include "request/store_change.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

QString handoverPath(const char* endpoint) {
    // The endpoint is appended as it is, so it takes no leading slash:
    // "padCashStoreHandoverPreview" gives
    // "api/store/v1/assistant/handover/padCashStoreHandoverPreview".
    return QStringLiteral("api/store/v1/assistant/handover/") + QLatin1StringView(endpoint);
}

// The shift's reads.
template <typename T>
Future<ApiOutcome<T>> handoverCall(const char* endpoint, KeloHttpMethod method, const Json& data = {},
                                   const Json::Object& query = {}) {
    // showMsg is not offered here, so these reads keep apiCall's default for it.
    return apiCall<T>(handoverPath(endpoint), method, data, query);
}

// HandoverOpen does that read through fetch() and shows the lost answer's text only when the check
// says no shift is open. The four constants spell their paths in full, so a change of the prefix
// in handoverPath does not reach them.
const StoreChange kHandoverOpen{KeloHttpMethod::post, u"api/store/v1/assistant/handover/padCashStoreHandoverOpen"_s,
                                Settle::safeToResend,
                                u"the store refuses a second opening while a shift is open; the open check read "
                                u"after a lost answer shows which"_s};
// The one change here that is not marked safe to resend. All the conditions count together: a
// record with equal amounts that was handed over before the send does not prove that this request
// arrived.
const StoreChange kHandoverNew{KeloHttpMethod::post, u"api/store/v1/assistant/handover/padCashStoreHandoverNew"_s,
                               Settle::byRecordRead,
                               u"the shift's record read by the id sent: handed over, with the amounts and remarks "
                               u"sent, since the send"_s};
// A resend costs an extra printed copy and leaves the record as it was.
const StoreChange kHandoverReprint{KeloHttpMethod::post,
                                   u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsPrintNew"_s,
                                   Settle::safeToResend, u"it prints one more copy of a handed-over record"_s};
const StoreChange kHandoverSignOut{KeloHttpMethod::post, u"api/store/v1/assistant/handover/padCashStoreLoginOut"_s,
                                   Settle::safeToResend,
                                   u"it signs the terminal's cashier out: a second one leaves them signed out"_s};

Json::Object asQuery(const Json& written) {
    // Anything but a JSON object becomes an empty query, so the request still goes out, without
    // parameters. For an object the keys pass unchanged.
    return written.isObject() ? written.toObject() : Json::Object{};
}

}  // namespace

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>>> HandoverApi::padCashStoreHandoverOpenCheck() const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>>("padCashStoreHandoverOpenCheck",
                                                                           KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModel>> HandoverApi::padCashStoreHandoverOpen(double pettyCash) const {
    // The amount is sent as the number given; range and rounding are the caller's to settle. One
    // opening at a time is likewise kept by the caller, as HandoverOpen does with busy_.
    return apiChange<BaseApiModel>(kHandoverOpen, Json::object({{"pettyCash", pettyCash}}));
}

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>> HandoverApi::padCashStoreHandoverPreview() const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>("padCashStoreHandoverPreview",
                                                                         KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>>
HandoverApi::padCashStoreHandoverPreviewDetailGet(qint64 handoverRecordsId) const {
    // The key is handoverRecordsId here but recordId in the record detail and the reprint; the
    // names are not interchangeable.
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>(
        "padCashStoreHandoverPreviewDetail", KeloHttpMethod::get, {}, {{"handoverRecordsId", handoverRecordsId}});
}

Future<ApiOutcome<BaseApiModelEx<HandOverNewResp>>> HandoverApi::padCashStoreHandoverNew(
    const PadCashStoreHandoverNewReq& request) const {
    // Settling a lost answer compares the record with the id, amounts and remarks sent, so the
    // caller needs to keep the request until the outcome is known.
    return apiChange<BaseApiModelEx<HandOverNewResp>>(kHandoverNew, request.toJson());
}

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverRecordsListNewResp>>>
HandoverApi::padCashStoreHandoverRecordsListNewGet(const PadCashStoreHandoverRecordsListNewReq& request) const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverRecordsListNewResp>>(
        "padCashStoreHandoverRecordsListNew", KeloHttpMethod::get, {}, asQuery(request.toJson()));
}

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>>
HandoverApi::padCashStoreHandoverRecordsDetailNewGet(qint64 recordId, bool showMsg) const {
    // With showMsg false a refusal reaches the caller without the client's toast.
    return apiCall<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>(
        handoverPath("padCashStoreHandoverRecordsDetailNew"), KeloHttpMethod::get, {}, {{"recordId", recordId}}, showMsg);
}

Future<ApiOutcome<BaseApiModel>> HandoverApi::padCashStoreHandoverRecordsPrintNew(qint64 recordId,
                                                                              const QString& cashierEquipmentId) const {
    return apiChange<BaseApiModel>(kHandoverReprint,
                                   Json::object({{"recordId", recordId}, {"cashierEquipmentId", cashierEquipmentId}}));
}

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverUnfinishedRecordsListResp>>>
HandoverApi::padCashStoreHandoverUnfinishedRecordsListGet(
    const PadCashStoreHandoverUnfinishedRecordsListReq& request) const {
    // asQuery drops no keys, so leaving out an empty startTime is up to the request's toJson.
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverUnfinishedRecordsListResp>>(
        "padCashStoreHandoverUnfinishedRecordsList", KeloHttpMethod::get, {}, asQuery(request.toJson()));
}

Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverStaffListResp>>> HandoverApi::padCashStoreHandoverStaffListGet() const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverStaffListResp>>("padCashStoreHandoverStaffList",
                                                                           KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModel>> HandoverApi::padCashStoreLoginOut() const {
    // Only the back-end is told: the sign-in token saved on the terminal is not touched here.
    return apiChange<BaseApiModel>(kHandoverSignOut);
}

}  // namespace kelo
