#include "pages/account/api/handover_api.h"

#include "request/api_call.h"

namespace kelo {

namespace {

QString handoverPath(const char* endpoint) {
    return QStringLiteral("api/store/v1/assistant/handover/") + QLatin1StringView(endpoint);
}

template <typename T>
Future<Result<T>> handoverCall(const char* endpoint, KeloHttpMethod method, const Json& data = {},
                               const Json::Object& query = {}) {
    return legacyApiCall<T>(handoverPath(endpoint), method, data, query);
}

Json::Object asQuery(const Json& written) {
    return written.isObject() ? written.toObject() : Json::Object{};
}

}  // namespace

Future<Result<BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>>> HandoverApi::padCashStoreHandoverOpenCheck() const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>>("padCashStoreHandoverOpenCheck",
                                                                           KeloHttpMethod::get);
}

Future<Result<BaseApiModel>> HandoverApi::padCashStoreHandoverOpen(double pettyCash) const {
    return handoverCall<BaseApiModel>("padCashStoreHandoverOpen", KeloHttpMethod::post,
                                      Json::object({{"pettyCash", pettyCash}}));
}

Future<Result<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>> HandoverApi::padCashStoreHandoverPreview() const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>("padCashStoreHandoverPreview",
                                                                         KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>>
HandoverApi::padCashStoreHandoverPreviewDetailGet(qint64 handoverRecordsId) const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>(
        "padCashStoreHandoverPreviewDetail", KeloHttpMethod::get, {}, {{"handoverRecordsId", handoverRecordsId}});
}

Future<Result<BaseApiModelEx<HandOverNewResp>>> HandoverApi::padCashStoreHandoverNew(
    const PadCashStoreHandoverNewReq& request) const {
    return handoverCall<BaseApiModelEx<HandOverNewResp>>("padCashStoreHandoverNew", KeloHttpMethod::post,
                                                         request.toJson());
}

Future<Result<BaseApiModelEx<PadCashStoreHandoverRecordsListNewResp>>>
HandoverApi::padCashStoreHandoverRecordsListNewGet(const PadCashStoreHandoverRecordsListNewReq& request) const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverRecordsListNewResp>>(
        "padCashStoreHandoverRecordsListNew", KeloHttpMethod::get, {}, asQuery(request.toJson()));
}

Future<Result<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>>
HandoverApi::padCashStoreHandoverRecordsDetailNewGet(qint64 recordId) const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>(
        "padCashStoreHandoverRecordsDetailNew", KeloHttpMethod::get, {}, {{"recordId", recordId}});
}

Future<Result<BaseApiModel>> HandoverApi::padCashStoreHandoverRecordsPrintNew(qint64 recordId,
                                                                              const QString& cashierEquipmentId) const {
    return handoverCall<BaseApiModel>("padCashStoreHandoverRecordsPrintNew", KeloHttpMethod::post,
                                      Json::object({{"recordId", recordId}, {"cashierEquipmentId", cashierEquipmentId}}));
}

Future<Result<BaseApiModelEx<PadCashStoreHandoverUnfinishedRecordsListResp>>>
HandoverApi::padCashStoreHandoverUnfinishedRecordsListGet(
    const PadCashStoreHandoverUnfinishedRecordsListReq& request) const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverUnfinishedRecordsListResp>>(
        "padCashStoreHandoverUnfinishedRecordsList", KeloHttpMethod::get, {}, asQuery(request.toJson()));
}

Future<Result<BaseApiModelEx<PadCashStoreHandoverStaffListResp>>> HandoverApi::padCashStoreHandoverStaffListGet() const {
    return handoverCall<BaseApiModelEx<PadCashStoreHandoverStaffListResp>>("padCashStoreHandoverStaffList",
                                                                           KeloHttpMethod::get);
}

Future<Result<BaseApiModel>> HandoverApi::padCashStoreLoginOut() const {
    return handoverCall<BaseApiModel>("padCashStoreLoginOut", KeloHttpMethod::post);
}

}  // namespace kelo
