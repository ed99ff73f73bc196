// AccountApi against the fixture back-end: each method's request on the wire
// and the reading of the demo store's answer; toasts and failures.
#include "account_api_test_support.h"
#include "pages/account/api/account_api.h"

#include <functional>

using namespace kelo;
using kelo::fixture::FixtureAction;

namespace account_api_test {

class AccountApiTest : public BackendTest {};

// Runs one table of calls: each case names the request expected on the wire and makes the call
// that should produce it, so a new method needs a new row and a matching answer in the demo
// folder.
TEST_F(AccountApiTest, every_method_sends_its_request_and_reads_the_demo_answer) {
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;  // "" for none
        std::function<Future<QString>(const AccountApi&)> call;
    };
    UsrRegisterReq reg;
    reg.industryId = 11;
    reg.mobile = QStringLiteral("13800000000");
    reg.password = QStringLiteral("secret1");
    reg.storeName = QStringLiteral("新店");
    reg.viCode = QStringLiteral("1234");
    // Query and body are compared as whole text, so the order of the keys is part of the
    // expectation: pageSize=20&page=1 would fail where page=1&pageSize=20 passes.
    const Case cases[] = {
        {"POST", "/api/user/v1/login-password", "",
         R"({"mobile":"13800000000","password":"pw123456","captchaId":"","captchaCode":"","captchaSupported":true})",
         [](const AccountApi& a) {
             // Without captcha arguments both captcha fields are still sent, as empty strings; the
             // next case fills them with c-9 and ab12.
             return outcome(a.accountLogin(AccountApi::passwordLoginBody(QStringLiteral("13800000000"), QStringLiteral("pw123456"))));
         }},
        {"POST", "/api/user/v1/login-password", "",
         R"({"mobile":"13800000000","password":"pw","captchaId":"c-9","captchaCode":"ab12","captchaSupported":true})",
         [](const AccountApi& a) {
             return outcome(a.accountLogin(AccountApi::passwordLoginBody(QStringLiteral("13800000000"), QStringLiteral("pw"),
                                                                        QStringLiteral("c-9"), QStringLiteral("ab12"))));
         }},
        {"POST", "/api/user/v1/login-mobile", "", R"({"mobile":"13800000000","viCode":"5678"})",
         [](const AccountApi& a) {
             return outcome(a.accountLoginBySms(Json::object({{"mobile", "13800000000"}, {"viCode", "5678"}})));
         }},
        {"GET", "/api/brand/v1/list", "page=1&pageSize=20", "",
         [](const AccountApi& a) { return outcome(a.brandListGet({{"page", 1}, {"pageSize", 20}})); }},
        {"GET", "/api/brand/v1/store-list", "page=2&pageSize=20&brandId=1001", "",
         [](const AccountApi& a) { return outcome(a.storeListGet({{"page", 2}, {"pageSize", 20}, {"brandId", 1001}})); }},
        {"GET", "/api/brand/v1/create/init", "", "", [](const AccountApi& a) { return outcome(a.createInfoInit()); }},
        {"POST", "/api/store/v1/assistant/user/register-user", "",
         R"({"industryId":11,"mobile":"13800000000","password":"secret1","storeName":"新店","viCode":"1234"})",
         [reg](const AccountApi& a) { return outcome(a.newUsrRegister(reg)); }},
        {"GET", "/api/store/v1/assistant/handover/padCashStoreCheck", "storeId=2001", "",
         [](const AccountApi& a) { return outcome(a.loginConflictCheck({{"storeId", 2001}})); }},
        {"POST", "/api/user/v1/set-password", "", R"({"password":"abc123","confirmPassword":"abc123"})",
         [](const AccountApi& a) {
             return outcome(a.accountPwdSet(Json::object({{"password", "abc123"}, {"confirmPassword", "abc123"}})));
         }},
        {"GET", "/api/user/v1/get-captcha", "", "", [](const AccountApi& a) { return outcome(a.graphicalCodeGet()); }},
    };
    for (const Case& c : cases) {
        // Counted before the call so that each case proves its own request: the two password
        // sign-ins share method and path, and a call that sent nothing could otherwise be checked
        // against the request before it.
        const qsizetype before = backend.requests().size();
        EXPECT_EQ(await(c.call(AccountApi())), QString()) << c.path;
        // Stops the test on no request or more than one, since the checks below look at a single
        // request.
        ASSERT_EQ(backend.requests().size(), before + 1) << c.path;
        EXPECT_EQ(last().method, c.method) << c.path;
        EXPECT_EQ(last().path, c.path);
        EXPECT_EQ(last().query, QString::fromUtf8(c.query)) << c.path;
        // Bytes are compared, so the store name has to arrive as plain UTF-8 and not as escapes.
        EXPECT_EQ(last().body, QByteArray(c.body)) << c.path;
    }
    EXPECT_TRUE(nav.toasts.isEmpty());
}

TEST_F(AccountApiTest, demo_answers_read_into_their_models) {
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    AccountApi api;
    auto login = answered(api.accountLogin(AccountApi::passwordLoginBody(QStringLiteral("13800000000"), QStringLiteral("x"))));
    // Checks the answer and its data together and stops the test if either is missing, because the
    // next line dereferences both; the blocks below do the same.
    ASSERT_TRUE(login && login->data);
    EXPECT_FALSE(login->data->accessToken.isEmpty());
    auto brands = answered(api.brandListGet({{"page", 1}, {"pageSize", 20}}));
    ASSERT_TRUE(brands && brands->data);
    EXPECT_EQ(brands->data->count, 1);
    EXPECT_EQ(brands->data->list.at(0).brandVersionOrZero(), 2);
    auto init = answered(api.createInfoInit());
    ASSERT_TRUE(init && init->data);
    EXPECT_FALSE(init->data->industryList.isEmpty());
    auto conflict = answered(api.loginConflictCheck({{"storeId", 2001}}));
    ASSERT_TRUE(conflict && conflict->data);
    EXPECT_FALSE(conflict->data->logging);
    auto captcha = answered(api.graphicalCodeGet());
    ASSERT_TRUE(captcha && captcha->data);
    EXPECT_FALSE(captcha->data->captchaId.isEmpty());
    // Only the start of the data URL is checked, which shows that it is labelled as a base64 PNG
    // and not that it decodes.
    EXPECT_TRUE(captcha->data->imageData.startsWith(u"data:image/png;base64,"));
}

// A non-zero code still reaches the caller as an answer with its code and message. The sign-in
// also toasts it, whereas the registration leaves the telling to its caller.
TEST_F(AccountApiTest, non_zero_codes_come_back_toasted_except_for_the_registration) {
    backend.addRule({.path = "api/user/v1/login-password",
                     .body = Json::object({{"code", AccountApi::kCaptchaRequiredCode}, {"msg", "请输入图形验证码"}})});
    backend.addRule({.path = "api/store/v1/assistant/user/register-user",
                     .body = Json::object({{"code", AccountApi::kAccountExistsCode}, {"msg", "账号已存在"}, {"data", nullptr}})});
    AccountApi api;
    auto login = answered(api.accountLogin(AccountApi::passwordLoginBody(QStringLiteral("13800000000"), QStringLiteral("x"))));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code, AccountApi::kCaptchaRequiredCode);
    EXPECT_FALSE(login->data);
    // The toast puts the code in brackets before the message. The rule answers with the constant
    // and this text spells it out, so the test also pins the constant to 101009.
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[101009] 请输入图形验证码")});

    // Cleared so that the empty list at the end speaks for the registration alone.
    nav.toasts.clear();
    auto reg = answered(api.newUsrRegister(UsrRegisterReq{}));
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->code, AccountApi::kAccountExistsCode);
    EXPECT_EQ(reg->msg, "账号已存在");
    EXPECT_TRUE(nav.toasts.isEmpty());
}

// Three ways to learn nothing usable: the request gets no answer, the body is empty, or code 0
// arrives with data that cannot be read. All three have to end as unknown, because a caller such
// as HandoverReqNew::handover() allows a new attempt after a refusal but settles an unknown first.
TEST_F(AccountApiTest, transport_failures_and_bodiless_or_bad_answers_leave_the_outcome_unknown) {
    backend.addRule({.path = "api/brand/v1/list", .action = FixtureAction::Drop});
    backend.addRule({.path = "api/brand/v1/store-list", .rawBody = ""});
    backend.addRule({.path = "api/user/v1/login-mobile",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"accessToken", "t"}})}})});
    AccountApi api;
    // A lost answer is no refusal.
    auto dropped = await(api.brandListGet({{"page", 1}, {"pageSize", 20}}));
    ASSERT_TRUE(dropped.unknown());
    EXPECT_FALSE(dropped.refusal());
    EXPECT_TRUE(await(api.storeListGet({{"page", 1}, {"pageSize", 20}, {"brandId", 1}})).unknown());
    // A sign-in answer with a broken token is no success without a token, and
    // no refusal either: the session it may have opened is never used.
    auto broken = await(api.accountLoginBySms(Json::object({{"mobile", "13800000000"}, {"viCode", "1"}})));
    ASSERT_TRUE(broken.unknown());
    // An answer did arrive here but could not be read, and the flag records that.
    EXPECT_TRUE(broken.unknown()->answerUnread);
}

}  // namespace account_api_test
