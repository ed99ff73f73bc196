#include "pages/account/api/account_api.h"

#include "request/api_call.h"

namespace kelo {

Json AccountApi::passwordLoginBody(const QString& mobile, const QString& password, const QString& captchaId,
                                   const QString& captchaCode) {
    return Json::object({{"mobile", mobile},
                         {"password", password},
                         {"captchaId", captchaId},
                         {"captchaCode", captchaCode},
                         {"captchaSupported", true}});
}

Future<Result<LoginRespInterface>> AccountApi::accountLogin(const Json& data) const {
    return legacyApiCall<LoginRespInterface>(QStringLiteral("api/user/v1/login-password"), KeloHttpMethod::post, data);
}

Future<Result<LoginRespInterface>> AccountApi::accountLoginBySms(const Json& data) const {
    return legacyApiCall<LoginRespInterface>(QStringLiteral("api/user/v1/login-mobile"), KeloHttpMethod::post, data);
}

Future<Result<BrandListInterface>> AccountApi::brandListGet(const Json::Object& query) const {
    return legacyApiCall<BrandListInterface>(QStringLiteral("api/brand/v1/list"), KeloHttpMethod::get, {}, query);
}

Future<Result<StoreListInterface>> AccountApi::storeListGet(const Json::Object& query) const {
    return legacyApiCall<StoreListInterface>(QStringLiteral("api/brand/v1/store-list"), KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModelEx<StoreCreateInfoInitResp>>> AccountApi::createInfoInit() const {
    return legacyApiCall<BaseApiModelEx<StoreCreateInfoInitResp>>(QStringLiteral("api/brand/v1/create/init"),
                                                         KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<UsrRegisterResp>>> AccountApi::newUsrRegister(const UsrRegisterReq& req) const {
    return legacyApiCall<BaseApiModelEx<UsrRegisterResp>>(QStringLiteral("api/store/v1/assistant/user/register-user"),
                                                 KeloHttpMethod::post, req.toJson(), {}, false);
}

Future<Result<LoginConflictCheckRes>> AccountApi::loginConflictCheck(const Json::Object& query) const {
    return legacyApiCall<LoginConflictCheckRes>(QStringLiteral("api/store/v1/assistant/handover/padCashStoreCheck"),
                                       KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModel>> AccountApi::accountPwdSet(const Json& data) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/user/v1/set-password"), KeloHttpMethod::post, data);
}

Future<Result<BaseApiModelEx<GetCaptchaResp>>> AccountApi::graphicalCodeGet() const {
    return legacyApiCall<BaseApiModelEx<GetCaptchaResp>>(QStringLiteral("api/user/v1/get-captcha"), KeloHttpMethod::get, {},
                                                Json::Object{});
}

}  // namespace kelo
