#pragma once
// The account area's client of the back-end: sign-in by password or SMS
// code, the brand and store lists, the registration form's choices, the
// new-store registration, the login-conflict check, the password setting
// and the picture captcha.
//
// Stateless. Each method sends one request through KeloHttpManager and
// completes with one of three outcomes (request/api_outcome.h): taken,
// refused (after the client's 2 s toast, except for newUsrRegister, whose
// message is left to its caller) or unknown. The sign-ins, the registration
// and the password setting change the store: their lost answer is the
// caller's to tell (`unknown()->told`); the reads' is the client's.
//
//   AccountApi().accountLogin(body).then(this, [this](const ApiOutcome<LoginRespInterface>& r) {
//       if (const Refusal* no = r.refusal(); no && no->code == AccountApi::kCaptchaRequiredCode) ...  // the picture captcha
//   });
#include "pages/account/models/account_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QString>

namespace kelo {

class AccountApi {
public:
    // A sign-in answer with this code asks for the picture captcha.
    static constexpr qint64 kCaptchaRequiredCode = 101009;
    // A registration answer with this code: the mobile number already has an account.
    static constexpr qint64 kAccountExistsCode = 101001;

    // The password sign-in body; the captcha keys are always there ("" when
    // no captcha was asked) and captchaSupported is always true.
    static Json passwordLoginBody(const QString& mobile, const QString& password, const QString& captchaId = {},
                                  const QString& captchaCode = {});

    // POST api/user/v1/login-password (body: passwordLoginBody).
    Future<ApiOutcome<LoginRespInterface>> accountLogin(const Json& data) const;
    // POST api/user/v1/login-mobile {mobile, viCode}.
    Future<ApiOutcome<LoginRespInterface>> accountLoginBySms(const Json& data) const;
    // GET api/brand/v1/list {page, pageSize}.
    Future<ApiOutcome<BrandListInterface>> brandListGet(const Json::Object& query) const;
    // GET api/brand/v1/store-list {page, pageSize, brandId}.
    Future<ApiOutcome<StoreListInterface>> storeListGet(const Json::Object& query) const;
    // GET api/brand/v1/create/init.
    Future<ApiOutcome<BaseApiModelEx<StoreCreateInfoInitResp>>> createInfoInit() const;
    // POST api/store/v1/assistant/user/register-user with the form; no toast.
    Future<ApiOutcome<BaseApiModelEx<UsrRegisterResp>>> newUsrRegister(const UsrRegisterReq& req) const;
    // GET api/store/v1/assistant/handover/padCashStoreCheck {storeId}.
    Future<ApiOutcome<LoginConflictCheckRes>> loginConflictCheck(const Json::Object& query) const;
    // POST api/user/v1/set-password {password, confirmPassword}.
    Future<ApiOutcome<BaseApiModel>> accountPwdSet(const Json& data) const;
    // GET api/user/v1/get-captcha: a new picture captcha.
    Future<ApiOutcome<BaseApiModelEx<GetCaptchaResp>>> graphicalCodeGet() const;
};

}  // namespace kelo
