#include "pages/save_liquor/apis/save_liquor_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

Future<Result<BaseApiModelEx<SaveLiquorOrderListResp>>> SaveLiquorApi::saveLiquorOrderListGet(
    const SaveLiquorOrderListReq& req) const {
    return legacyApiCall<BaseApiModelEx<SaveLiquorOrderListResp>>(kBase + u"orderList"_s, KeloHttpMethod::get, {},
                                                            req.toJson().toObject());
}

Future<Result<BaseApiModelEx<SaveLiquorOrderDetailResp>>> SaveLiquorApi::saveLiquorOrderListDetail(qint64 id) const {
    return legacyApiCall<BaseApiModelEx<SaveLiquorOrderDetailResp>>(kBase + u"orderDetail"_s, KeloHttpMethod::get, {},
                                                              Json::Object{{u"id"_s, Json(id)}});
}

Future<Result<BaseApiModel>> SaveLiquorApi::saveLiquorOrderCreate(const SaveLiquorOrderCreateReq& req) const {
    return legacyApiCall<BaseApiModel>(kBase + u"addOrder"_s, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModel>> SaveLiquorApi::saveLiquorGetLiquorCheck(const SaveLiquorGetLiquorReq& req) const {
    return legacyApiCall<BaseApiModel>(kBase + u"getLiquorCheck"_s, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModel>> SaveLiquorApi::getLiquorVerifyCode(qint64 memberId, const QString& captchaId,
                                                                const QString& captchaCode) const {
    return legacyApiCall<BaseApiModel>(kBase + u"getLiquorVerifyCode"_s, KeloHttpMethod::post,
                                 Json::object({{"memberId", memberId}, {"captchaId", captchaId}, {"captchaCode", captchaCode}}));
}

Future<Result<BaseApiModel>> SaveLiquorApi::saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req) const {
    return legacyApiCall<BaseApiModel>(kBase + u"getLiquor"_s, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModel>> SaveLiquorApi::saveLiquorPostpone(const SaveLiquorPostponeReq& req) const {
    return legacyApiCall<BaseApiModel>(kBase + u"postpone"_s, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<SaveLiquorGetSettingResp>>> SaveLiquorApi::getSaveLiquorSetting() const {
    return legacyApiCall<BaseApiModelEx<SaveLiquorGetSettingResp>>(kBase + u"getSetting"_s, KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<SaveLiquorOrderRecordResp>>> SaveLiquorApi::orderRecordGet(qint64 orderId,
                                                                                       qint64 recordType) const {
    return legacyApiCall<BaseApiModelEx<SaveLiquorOrderRecordResp>>(
        kBase + u"orderRecord"_s, KeloHttpMethod::get, {},
        Json::Object{{u"orderId"_s, Json(orderId)}, {u"recordType"_s, Json(recordType)}});
}

Future<Result<BaseApiModelEx<SaveLiquorCabinetListResp>>> SaveLiquorApi::cabinetListGet(qint64 storeId) const {
    return legacyApiCall<BaseApiModelEx<SaveLiquorCabinetListResp>>(
        kAppBase + u"cabinetList"_s, KeloHttpMethod::get, {},
        Json::Object{{u"storeId"_s, Json(storeId)}, {u"isPop"_s, Json(qint64(1))}});
}

Future<Result<BaseApiModelEx<SaveLiquorCabinetNumberListResp>>> SaveLiquorApi::cabinetNumberListGet(
    qint64 storeId, qint64 cabinetId) const {
    return legacyApiCall<BaseApiModelEx<SaveLiquorCabinetNumberListResp>>(
        kAppBase + u"cabinetNumberList"_s, KeloHttpMethod::get, {},
        Json::Object{{u"storeId"_s, Json(storeId)},
                     {u"cabinetId"_s, Json(cabinetId)},
                     {u"pageSize"_s, Json(qint64(9999))},
                     {u"state"_s, Json(qint64(1))}});
}

}  // namespace kelo
