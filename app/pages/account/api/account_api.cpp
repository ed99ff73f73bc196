#include "pages/account/api/account_api.h"

#include "pages/account/api/account_api_call.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAccountApi, "kelo.account_api")

namespace kelo {

namespace account_api_detail {

void logUnreadable(const QString& path, const Error& error) {
    qCWarning(lcAccountApi).noquote() << "unreadable answer of" << path << ":" << error.message;
}

}  // namespace account_api_detail

using account_api_detail::call;

Json AccountApi::passwordLoginBody(const QString& mobile, const QString& password, const QString& captchaId,
                                   const QString& captchaCode) {
    return Json::object({{"mobile", mobile},
                         {"password", password},
                         {"captchaId", captchaId},
                         {"captchaCode", captchaCode},
                         {"captchaSupported", true}});
}

Future<Result<LoginRespInterface>> AccountApi::accountLogin(const Json& data) const {
    return call<LoginRespInterface>(QStringLiteral("api/user/v1/login-password"), KeloHttpMethod::post, data);
}

Future<Result<LoginRespInterface>> AccountApi::accountLoginBySms(const Json& data) const {
    return call<LoginRespInterface>(QStringLiteral("api/user/v1/login-mobile"), KeloHttpMethod::post, data);
}

Future<Result<BrandListInterface>> AccountApi::brandListGet(const Json::Object& query) const {
    return call<BrandListInterface>(QStringLiteral("api/brand/v1/list"), KeloHttpMethod::get, {}, query);
}

Future<Result<StoreListInterface>> AccountApi::storeListGet(const Json::Object& query) const {
    return call<StoreListInterface>(QStringLiteral("api/brand/v1/store-list"), KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModelEx<StoreCreateInfoInitResp>>> AccountApi::createInfoInit() const {
    return call<BaseApiModelEx<StoreCreateInfoInitResp>>(QStringLiteral("api/brand/v1/create/init"),
                                                         KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<UsrRegisterResp>>> AccountApi::newUsrRegister(const UsrRegisterReq& req) const {
    return call<BaseApiModelEx<UsrRegisterResp>>(QStringLiteral("api/store/v1/assistant/user/register-user"),
                                                 KeloHttpMethod::post, req.toJson(), {}, false);
}

Future<Result<LoginConflictCheckRes>> AccountApi::loginConflictCheck(const Json::Object& query) const {
    return call<LoginConflictCheckRes>(QStringLiteral("api/store/v1/assistant/handover/padCashStoreCheck"),
                                       KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModel>> AccountApi::accountPwdSet(const Json& data) const {
    return call<BaseApiModel>(QStringLiteral("api/user/v1/set-password"), KeloHttpMethod::post, data);
}

Future<Result<BaseApiModelEx<GetCaptchaResp>>> AccountApi::graphicalCodeGet() const {
    return call<BaseApiModelEx<GetCaptchaResp>>(QStringLiteral("api/user/v1/get-captcha"), KeloHttpMethod::get, {},
                                                Json::Object{});
}

}  // namespace kelo
