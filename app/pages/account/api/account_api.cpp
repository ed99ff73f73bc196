/*
 * Turns each account operation into one HTTP request and hands back its outcome as a future,
 * keeping nothing between calls. Requests that change the store go through apiChange with one of
 * the constants below, which holds the method, the path, how a lost answer may be settled and why.
 * Reads go through apiCall with their path written at the call. Bodies and queries come from the
 * caller, except the password sign-in's, which passwordLoginBody builds for accountLogin.
 */
#include "pages/account/api/account_api.h"

#include "request/api_call.h"
#include "request/store_change.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const StoreChange kAccountPasswordLogin{KeloHttpMethod::post, u"api/user/v1/login-password"_s, Settle::safeToResend,
                                        u"a sign-in opens a session: a second one gives a token of its own and "
                                        u"the lost one's is never used"_s};
const StoreChange kAccountSmsLogin{KeloHttpMethod::post, u"api/user/v1/login-mobile"_s, Settle::safeToResend,
                                   u"a sign-in opens a session: a second one gives a token of its own, or the store "
                                   u"refuses the code it took and the cashier asks for a new one"_s};
// When the first registration went through but its answer was lost, the resend comes back as a
// refusal with kAccountExistsCode (101001), not as taken, so the caller has to handle that code
// too.
const StoreChange kAccountRegister{KeloHttpMethod::post, u"api/store/v1/assistant/user/register-user"_s,
                                   Settle::safeToResend,
                                   u"the store refuses a second registration of the mobile (the account exists), "
                                   u"which the form reads as the account being there"_s};
// Resending is harmless only with the same body: another password in the second request would
// replace the first.
const StoreChange kAccountPasswordSet{KeloHttpMethod::post, u"api/user/v1/set-password"_s, Settle::safeToResend,
                                      u"it sets the password: a second one sets the same"_s};

}  // namespace

Json AccountApi::passwordLoginBody(const QString& mobile, const QString& password, const QString& captchaId,
                                   const QString& captchaCode) {
    // The password goes in as typed, so this object must stay out of logs.
    return Json::object({{"mobile", mobile},
                         {"password", password},
                         {"captchaId", captchaId},
                         {"captchaCode", captchaCode},
                         {"captchaSupported", true}});
}

Future<ApiOutcome<LoginRespInterface>> AccountApi::accountLogin(const Json& data) const {
    return apiChange<LoginRespInterface>(kAccountPasswordLogin, data);
}

// The caller writes mobile and viCode itself; no captcha keys are added on this way in.
Future<ApiOutcome<LoginRespInterface>> AccountApi::accountLoginBySms(const Json& data) const {
    return apiChange<LoginRespInterface>(kAccountSmsLogin, data);
}

Future<ApiOutcome<BrandListInterface>> AccountApi::brandListGet(const Json::Object& query) const {
    // The empty braces fill the body's place so that the query lands in its own. Page and page
    // size are sent as given, with no default added here.
    return apiCall<BrandListInterface>(QStringLiteral("api/brand/v1/list"), KeloHttpMethod::get, {}, query);
}

Future<ApiOutcome<StoreListInterface>> AccountApi::storeListGet(const Json::Object& query) const {
    return apiCall<StoreListInterface>(QStringLiteral("api/brand/v1/store-list"), KeloHttpMethod::get, {}, query);
}

Future<ApiOutcome<BaseApiModelEx<StoreCreateInfoInitResp>>> AccountApi::createInfoInit() const {
    return apiCall<BaseApiModelEx<StoreCreateInfoInitResp>>(QStringLiteral("api/brand/v1/create/init"),
                                                         KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModelEx<UsrRegisterResp>>> AccountApi::newUsrRegister(const UsrRegisterReq& req) const {
    // The closing false turns off the client's toast for a refusal; arguments are positional, so
    // the empty braces before it must stay.
    return apiChange<BaseApiModelEx<UsrRegisterResp>>(kAccountRegister, req.toJson(), {}, false);
}

Future<ApiOutcome<LoginConflictCheckRes>> AccountApi::loginConflictCheck(const Json::Object& query) const {
    return apiCall<LoginConflictCheckRes>(QStringLiteral("api/store/v1/assistant/handover/padCashStoreCheck"),
                                       KeloHttpMethod::get, {}, query);
}

Future<ApiOutcome<BaseApiModel>> AccountApi::accountPwdSet(const Json& data) const {
    // The two password entries are not compared here; the body goes out as the caller built it.
    return apiChange<BaseApiModel>(kAccountPasswordSet, data);
}

Future<ApiOutcome<BaseApiModelEx<GetCaptchaResp>>> AccountApi::graphicalCodeGet() const {
    return apiCall<BaseApiModelEx<GetCaptchaResp>>(QStringLiteral("api/user/v1/get-captcha"), KeloHttpMethod::get, {},
                                                Json::Object{});
}

}  // namespace kelo
