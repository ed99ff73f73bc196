// The sign-in state against the fixture back-end: what each operation sends,
// keeps and saves, and what it refuses.
#include "account_test_support.h"
#include "request/api/tests/api_test_support.h"

using namespace Qt::StringLiterals;

namespace account_test {

using namespace kelo;
using kelo::fixture::FixtureAction;

// Adds to the account fixture a navigator that records toasts and a notifier working on the same
// prefs the tests read back. A test sets the back-end's answers, drives the notifier, then checks
// four places: the recorded requests, the saved prefs, the toasts and the current card.
class AccountNotifierTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        Global::setNavigator(&toasts);
        state = std::make_unique<AccountNotifier>(prefs.get());
    }
    void TearDown() override {
        // The notifier was built with the raw pointer from prefs, so it is destroyed before the
        // base TearDown runs.
        state.reset();
        AccountTest::TearDown();
    }
    // Waits until the state has no request in flight (and `cond` holds).
    bool settle(const std::function<bool()>& cond = [] { return true; }) {
        // Quiet flags alone do not say that a chain of requests has reached its end. A test that
        // follows such a chain passes the expected outcome as cond, for example the store card
        // after sign-in, brand list and store list.
        return test::waitFor([&] {
            return !state->submitting() && !state->brandLoading() && !state->storeLoading() && !state->registering() &&
                   cond();
        });
    }
    // Fills the two entries without submitting or choosing the method. It relies on a new notifier
    // starting with the password method; a test that has switched to SMS has to switch back
    // itself.
    void typePasswordSignIn(const char* mobile = "13800000000", const char* password = "pw123456") {
        state->setMobile(QString::fromLatin1(mobile));
        state->setPwd(QString::fromLatin1(password));
    }

    test::ToastNavigator toasts;
    std::unique_ptr<AccountNotifier> state;
};

// The button check looks at lengths, not content: ten characters of mobile are too few, while
// eleven with letters pass. The password method needs one character or more, the SMS method
// exactly four, so 123 and 12345 both fail. An entry belonging to the other method does not help.
TEST_F(AccountNotifierTest, can_submit_needs_eleven_characters_and_the_method_s_second_entry) {
    struct Case {
        LoginMethod method;
        const char* mobile;
        const char* password;
        const char* sms;
        bool can;
    } cases[] = {
        {LoginMethod::password, "13800000000", "x", "", true},
        {LoginMethod::password, "13800000000", "", "1234", false},
        {LoginMethod::password, "1380000000", "x", "", false},
        {LoginMethod::password, "10abcdefghi", "x", "", true},  // the shape is checked at the sign-in
        {LoginMethod::sms, "13800000000", "", "1234", true},
        {LoginMethod::sms, "13800000000", "secret", "123", false},
        {LoginMethod::sms, "13800000000", "", "12345", false},
    };
    // The rows share one notifier, so all four values are set again for each row; otherwise a
    // password or code from the row before would still count.
    for (const Case& c : cases) {
        state->setLoginMethod(c.method);
        state->setMobile(QString::fromLatin1(c.mobile));
        state->setPwd(QString::fromLatin1(c.password));
        state->setSms(QString::fromLatin1(c.sms));
        EXPECT_EQ(state->canSubmit(), c.can) << c.mobile << " " << c.password << " " << c.sms;
    }
}

// Two different refusals. 1380000000a has eleven characters, so it passes the button check and is
// stopped by the shape check with a toast. An empty password fails without a toast. Both resolve
// to an empty optional, which means that no request was made.
TEST_F(AccountNotifierTest, refused_input_sends_nothing) {
    loadDemo();
    struct Case {
        const char* mobile;
        const char* password;
        bool toast;
    } cases[] = {{"10800000000", "pw", true}, {"1380000000a", "pw", true}, {"13800000000", "", false}};
    for (const Case& c : cases) {
        toasts.toasts.clear();
        typePasswordSignIn(c.mobile, c.password);
        EXPECT_FALSE(await(state->loginSubmit()).has_value()) << c.mobile;
        EXPECT_EQ(toasts.toasts, c.toast ? QStringList{u"请输入正确的手机号码"_s} : QStringList{}) << c.mobile;
    }
    EXPECT_TRUE(sent(u"api/user/v1/login-password").isEmpty());
}

// Follows the whole chain from one tap: sign-in, saved token, brand list, automatic choice of the
// single brand, store list, store card.
TEST_F(AccountNotifierTest, password_sign_in_saves_the_token_and_a_single_brand_leads_to_its_stores) {
    loadDemo();
    typePasswordSignIn();
    // Not awaited, so the busy flag can be seen while the request is still in flight. The flag has
    // to be up as soon as the call returns, because it is what turns the second tap away.
    state->loginSubmit();
    EXPECT_TRUE(state->submitting());
    auto second = await(state->loginSubmit());  // a second tap while the first is answered
    EXPECT_FALSE(second.has_value());
    // Awaiting the sign-in would cover just the first link of the chain; the brand and store
    // requests run after it, so the test waits for the card they lead to.
    ASSERT_TRUE(settle([&] { return state->cardKey() == u"store"; }));
    ASSERT_EQ(sent(u"api/user/v1/login-password").size(), 1);
    EXPECT_EQ(sent(u"api/user/v1/login-password").first().body,
              R"({"mobile":"13800000000","password":"pw123456","captchaId":"","captchaCode":"","captchaSupported":true})");
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"demo-token-0001"_s);
    EXPECT_EQ(prefInt("KELO_USR_TOKEN_EXPIRE"), 604800);
    EXPECT_EQ(prefInt("KELO_USR_TOKEN_REFRESH"), 302400);
    EXPECT_EQ(pref("KELO_LOGIN_MOBILE"), u"13800000000"_s);
    // The one brand is chosen by itself; its stores are loaded.
    EXPECT_EQ(state->brandId(), 1001);
    // A single brand is chosen automatically but a single store is not: the list holds one store,
    // yet the id stays 0 until brandOrStoreChoose is called.
    EXPECT_EQ(state->storeId(), 0);
    EXPECT_EQ(prefInt("KELO_BRAND_ID"), 1001);
    EXPECT_EQ(prefInt("KELO_BRAND_VERSION"), 2);
    EXPECT_EQ(sent(u"api/brand/v1/list").first().query, u"page=1&pageSize=40");
    EXPECT_EQ(sent(u"api/brand/v1/store-list").first().query, u"page=1&pageSize=20&brandId=1001");
    ASSERT_EQ(state->storeList().size(), 1);
    // Choosing the store keeps it to the state until it is cached.
    state->brandOrStoreChoose(u"store"_s, state->storeList().first());
    EXPECT_EQ(state->storeId(), 2001);
    EXPECT_FALSE(prefInt("KELO_STORE_ID").has_value());
    state->cacheStoreId();
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2001);
    // Any card but the store card drops the saved store.
    state->cardKeySwitch(u"store"_s);
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2001);
    state->cardKeySwitch(u"brand"_s);
    EXPECT_FALSE(prefInt("KELO_STORE_ID").has_value());
}

// A refusal is still a readable answer: the optional is filled and answer() holds it, but the
// token and mobile are not saved, the card stays on login and the brands are not asked for.
TEST_F(AccountNotifierTest, answers_that_grant_nothing_save_nothing) {
    struct Case {
        const char* body;
        QStringList toasts;
    } cases[] = {
        // A wrong password: the client's toast, nothing kept.
        {R"({"code":101002,"msg":"账号或密码错误","data":null})", {u"[101002] 账号或密码错误"_s}},
    };
    for (const Case& c : cases) {
        toasts.toasts.clear();
        backend.clearRules();
        respond("POST", "api/user/v1/login-password", c.body);
        typePasswordSignIn();
        auto answer = await(state->loginSubmit());
        ASSERT_TRUE(answer && answer->answer()) << c.body;
        EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s)) << c.body;
        EXPECT_FALSE(prefs->containsKey(u"KELO_LOGIN_MOBILE"_s)) << c.body;
        // The sign-in toast carries the code in brackets before the message, unlike a refused
        // registration, which shows the message alone.
        EXPECT_EQ(toasts.toasts, c.toasts) << c.body;
        EXPECT_EQ(state->cardKey(), u"login");
    }
    EXPECT_TRUE(sent(u"api/brand/v1/list").isEmpty());
}

// Code 0 alone makes the sign-in granted, even with null data or an empty token. The values are
// saved as they came and the chain goes on to the brand list.
TEST_F(AccountNotifierTest, a_sign_in_granted_without_a_token_keeps_what_it_was_given_and_asks_for_the_brands) {
    struct Case {
        const char* body;
        QString token;
        qint64 expire, refresh;
    } cases[] = {
        // No data: an empty token, -1 for both numbers.
        {R"({"code":0,"msg":"ok","data":null})", QString(), -1, -1},
        {R"({"code":0,"msg":"ok","data":{"accessExpire":1,"accessToken":"","needPassword":false,"refreshAfter":2}})",
         QString(), 1, 2},
    };
    for (const Case& c : cases) {
        (void)prefs->remove(u"KELO_USR_TOKEN"_s);
        backend.clearRules();
        // Forgets the requests of the previous round; otherwise its brand list request would
        // satisfy the wait at the end of this round at once.
        backend.clearRequests();
        respond("POST", "api/user/v1/login-password", c.body);
        typePasswordSignIn();
        auto answer = await(state->loginSubmit());
        ASSERT_TRUE(answer && answer->taken()) << c.body;
        // The key itself must exist: an empty token is written, not skipped, and the loop removed
        // the key beforehand so a value from the last round cannot pass for it.
        ASSERT_TRUE(prefs->containsKey(u"KELO_USR_TOKEN"_s)) << c.body;
        EXPECT_EQ(pref("KELO_USR_TOKEN"), c.token) << c.body;
        EXPECT_EQ(prefInt("KELO_USR_TOKEN_EXPIRE"), c.expire) << c.body;
        EXPECT_EQ(prefInt("KELO_USR_TOKEN_REFRESH"), c.refresh) << c.body;
        EXPECT_EQ(pref("KELO_LOGIN_MOBILE"), u"13800000000"_s) << c.body;
        EXPECT_TRUE(test::waitFor([&] { return !sent(u"api/brand/v1/list").isEmpty(); })) << c.body;
    }
}

// One field of the wrong type spoils the whole answer. In the second body the token "t" is fine,
// but accessExpire is a string, so the answer counts as unknown and the token is not saved either.
TEST_F(AccountNotifierTest, unreadable_answers_end_the_wait_with_the_local_error_toast) {
    const char* bodies[] = {
        "",
        R"({"code":0,"msg":"ok","data":{"accessExpire":"1","accessToken":"t","needPassword":false,"refreshAfter":1}})",
        R"({"code":0,"msg":"ok","data":{"accessExpire":1,"accessToken":42,"needPassword":false,"refreshAfter":1}})",
        R"({"code":0,"msg":"ok","data":[]})",
    };
    for (const char* body : bodies) {
        toasts.toasts.clear();
        backend.clearRules();
        // Sent as they stand: the empty one is no JSON at all.
        backend.addRule({.method = "POST", .path = u"api/user/v1/login-password"_s, .rawBody = QByteArray(body)});
        typePasswordSignIn();
        auto answer = await(state->loginSubmit());
        ASSERT_TRUE(answer.has_value()) << body;
        EXPECT_TRUE(answer->unknown()) << body;
        // The busy flag has to drop on this path too, or later sign-ins would be turned away as
        // second taps.
        EXPECT_FALSE(state->submitting()) << body;
        EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s)) << body;
        EXPECT_EQ(toasts.toasts, QStringList{u"未知错误"_s}) << body;
        EXPECT_EQ(state->cardKey(), u"login");
    }
    EXPECT_TRUE(sent(u"api/brand/v1/list").isEmpty());
}

// When needPassword is true, the SMS sign-in saves the token first, then stops at the password
// card; the brand list waits until a password has been set.
TEST_F(AccountNotifierTest, sms_sign_in_of_an_account_without_password_shows_the_password_card) {
    loadDemo();
    const char* needsPassword =
        R"({"code":0,"msg":"ok","data":{"accessExpire":9,"accessToken":"sms-token-5d1c","needPassword":true,"refreshAfter":3}})";
    respond("POST", "api/user/v1/login-mobile", needsPassword);
    state->setLoginMethod(LoginMethod::sms);
    state->setMobile(u"13800000000"_s);
    state->setSms(u"4321"_s);
    await(state->loginSubmit());
    EXPECT_EQ(state->cardKey(), u"pwdSet");
    EXPECT_EQ(sent(u"api/user/v1/login-mobile").first().body, R"({"mobile":"13800000000","viCode":"4321"})");
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"sms-token-5d1c"_s);
    EXPECT_TRUE(sent(u"api/brand/v1/list").isEmpty());

    // One password setting at a time; a granted one goes on to the brands.
    state->passwordSet(u"abc123"_s, u"abc123"_s);
    // The call before it is still in flight, so this one resolves to false without sending; one
    // set-password request is counted below.
    EXPECT_FALSE(await(state->passwordSet(u"abc123"_s, u"abc123"_s)));
    ASSERT_TRUE(settle([&] { return state->cardKey() == u"store"; }));
    EXPECT_EQ(sent(u"api/user/v1/set-password").size(), 1);

    // The password sign-in does not look at needPassword.
    respond("POST", "api/user/v1/login-password", needsPassword);
    state->setLoginMethod(LoginMethod::password);
    state->setPwd(u"x"_s);
    // The card still shows the stores from the first pass. Without moving it back to login, the
    // wait below would succeed before the second sign-in had led anywhere.
    state->cardKeySwitch(u"login"_s);
    await(state->loginSubmit());
    ASSERT_TRUE(settle([&] { return state->cardKey() == u"store"; }));
}

// With 41 brands and pages of 40, the first load gives 40 entries and the second adds the last
// one. brandPage holds the page to ask for next, hence 2 after the first load. A further call
// resolves to false and sends nothing, so two requests are recorded.
TEST_F(AccountNotifierTest, forty_one_brands_load_in_two_pages_then_nothing_more) {
    loadDemo();
    loadCase("brands_41");
    EXPECT_TRUE(await(state->brandListGet(true)));
    EXPECT_EQ(state->brandList().size(), 40);
    EXPECT_EQ(state->brandPage(), 2);
    EXPECT_TRUE(state->brandHasMore());
    // With several brands none is chosen automatically; the brand card is shown instead of the
    // store card.
    EXPECT_EQ(state->cardKey(), u"brand");
    EXPECT_TRUE(await(state->brandListGet()));
    EXPECT_EQ(state->brandList().size(), 41);
    EXPECT_FALSE(state->brandHasMore());
    EXPECT_FALSE(await(state->brandListGet()));
    const auto pages = sent(u"api/brand/v1/list");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(1).query, u"page=2&pageSize=40");
    // A reset starts again from page 1; the list is replaced when it arrives.
    state->brandListGet(true);
    // Checked before the answer can arrive: the reset leaves the old 41 entries in place rather
    // than showing an empty list meanwhile.
    EXPECT_EQ(state->brandList().size(), 41);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(u"api/brand/v1/list").last().query, u"page=1&pageSize=40");
}

TEST_F(AccountNotifierTest, the_store_list_pages_and_always_is_the_chosen_brand_s) {
    QString stores;
    // Builds 20 entries with ids 1 to 20, a comma before all but the first. The answer's count of
    // 25 exceeds them, which is what makes storeHasMore true.
    for (int i = 1; i <= 20; ++i) stores += QStringLiteral(R"(%1{"id":%2,"name":"店%2"})").arg(i > 1 ? "," : "").arg(i);
    respond("GET", "api/brand/v1/store-list",
            qPrintable(QStringLiteral(R"({"code":0,"msg":"ok","data":{"count":25,"list":[%1]}})").arg(stores)));
    const BrandOrStoreListItem a{.id = 1, .name = u"A"_s};
    const BrandOrStoreListItem b{.id = 2, .name = u"B"_s, .brandVersion = 3};
    state->brandOrStoreChoose(u"brand"_s, a);
    // A second choice is not turned away as a second tap would be: it sends its own request and
    // the later brand wins. Both answers hold 20 stores, so a list of 40 would mean that they had
    // been added together.
    state->brandOrStoreChoose(u"brand"_s, b);  // while a's stores are loading
    ASSERT_TRUE(settle([&] { return state->cardKey() == u"store"; }));
    const auto asked = sent(u"api/brand/v1/store-list");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().query, u"page=1&pageSize=20&brandId=2");
    EXPECT_EQ(state->storeList().size(), 20);  // the first page of 25
    EXPECT_EQ(prefInt("KELO_BRAND_ID"), 2);
    EXPECT_EQ(prefInt("KELO_BRAND_VERSION"), 3);
    EXPECT_TRUE(state->storeHasMore());
    EXPECT_TRUE(await(state->storeListMore()));
    EXPECT_EQ(sent(u"api/brand/v1/store-list").last().query, u"page=2&pageSize=20&brandId=2");
}

TEST_F(AccountNotifierTest, a_back_end_that_stops_answering_clears_the_busy_flags_and_keeps_the_sign_in) {
    loadDemo();
    // The short receive timeout makes the stalled request give up after 300 ms, so the test does
    // not have to wait out a long one.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 1s, .sendTimeout = 1s, .receiveTimeout = 300ms});
    // Just the brand list stalls. The sign-in is still answered, so its token is already saved
    // when the chain breaks.
    backend.addRule({.path = "api/brand/v1/list", .action = FixtureAction::Stall});
    typePasswordSignIn();
    await(state->loginSubmit());
    ASSERT_TRUE(settle());
    // The token of the sign-in stays (the brand choice can be asked again); the card does not move.
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"demo-token-0001"_s);
    EXPECT_EQ(state->cardKey(), u"login");
    EXPECT_TRUE(state->brandList().isEmpty());
    ASSERT_FALSE(toasts.toasts.isEmpty());
    EXPECT_TRUE(toasts.toasts.last().contains(u"请求接收超时")) << toasts.toasts.last().toStdString();
    // A saved token on the sign-in card loads the brands again.
    backend.clearRules();
    loadDemo();
    state->accountNotifierInit();
    ASSERT_TRUE(settle([&] { return state->cardKey() == u"store"; }));
}

TEST_F(AccountNotifierTest, registration_checks_the_form_in_order_and_registers_once) {
    loadDemo();
    // A reference to the notifier's own form, so what the steps write is what handleNewUsrRegister
    // checks.
    UsrRegisterReq& req = state->registerReq();
    struct Step {
        std::function<void()> fill;
        const char* toast;
    } steps[] = {
        {[] {}, "请输入门店名称"},
        {[&] { req.storeName = u"  "_s; }, "请选择行业"},  // a name of spaces passes
        {[&] { req.industryId = 11; }, "请输入正确的手机号码"},
        {[&] { req.mobile = u"13800000000"_s; }, "请输入正确的短信验证码"},
        {[&] { req.viCode = u"123"_s; }, "请输入正确的短信验证码"},
        {[&] { req.viCode = u"1234"_s; }, "请设置 6-20 位登录密码"},
        {[&] { req.password = u"12345"_s; }, "请设置 6-20 位登录密码"},
        {[&] { req.password = QString(21, u'x'); }, "请设置 6-20 位登录密码"},
        {[&] { req.password = QString(20, u'x'); }, "请阅读并同意用户协议和隐私声明"},
    };
    // The steps build on each other: each one keeps the earlier entries, and the toast names the
    // first check that still fails. Their order in the table therefore matters. Passwords of 5 and
    // 21 characters are refused, while 20 gets through to the agreement.
    for (const Step& s : steps) {
        toasts.toasts.clear();
        s.fill();
        EXPECT_FALSE(await(state->handleNewUsrRegister()).has_value()) << s.toast;
        EXPECT_EQ(toasts.toasts, QStringList{QString::fromUtf8(s.toast)});
    }
    // Every mobile that is not eleven digits starting 1, then 1 to 9, is refused the same way.
    req.password = u"secret1"_s;
    // The agreement is still missing here, but the mobile is checked earlier, so its toast is the
    // one shown. Several entries have eleven characters and fail on content alone; the trailing
    // newline and leading space show that the entry is not trimmed before the check.
    for (const char* mobile : {"", "1380000000", "138000000001", "1380000000a", "abcdefghijk", "23800000000",
                               "10800000000", "13800000000\n", " 13800000000"}) {
        toasts.toasts.clear();
        req.mobile = QString::fromLatin1(mobile);
        EXPECT_FALSE(await(state->handleNewUsrRegister()).has_value()) << mobile;
        EXPECT_EQ(toasts.toasts, QStringList{u"请输入正确的手机号码"_s}) << mobile;
    }
    req.mobile = u"13800000000"_s;
    req.password = QString(20, u'x');
    EXPECT_TRUE(sent(u"api/store/v1/assistant/user/register-user").isEmpty());

    state->setRegisterAgreed(true);
    toasts.toasts.clear();
    // Kept unawaited so that the second tap meets a registration in flight and resolves to an
    // empty optional; the first is awaited afterwards for the real answer.
    auto first = state->handleNewUsrRegister();
    EXPECT_FALSE(await(state->handleNewUsrRegister()).has_value());  // a second tap
    auto answer = await(first);
    ASSERT_TRUE(answer && answer->taken());
    EXPECT_EQ(sent(u"api/store/v1/assistant/user/register-user").size(), 1);
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"demo-token-0002"_s);
    EXPECT_EQ(prefInt("KELO_BRAND_ID"), 1001);
    EXPECT_EQ(prefInt("KELO_BRAND_VERSION"), 1);
    EXPECT_EQ(pref("KELO_LOGIN_MOBILE"), u"13800000000"_s);
    EXPECT_FALSE(prefInt("KELO_STORE_ID").has_value());  // the card caches it next
    // The state already knows the new store although the pref is absent, the same split as after
    // choosing a store by hand.
    EXPECT_EQ(state->storeId(), 2001);
    EXPECT_EQ(state->brandVersion(), 1);
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

// An existing account gives no toast: the refusal goes back to the caller with its code, which the
// caller can act on. Other refusals show the back-end's message.
TEST_F(AccountNotifierTest, refused_registrations_show_the_back_end_s_message_except_an_existing_account) {
    const UsrRegisterReq form{.industryId = 11, .mobile = u"13800000000"_s, .password = u"secret1"_s,
                              .storeName = u"新店"_s, .viCode = u"1234"_s};
    state->registerReq() = form;
    state->setRegisterAgreed(true);
    loadCase("account_exists");
    auto exists = await(state->handleNewUsrRegister());
    ASSERT_TRUE(exists && exists->refusal());
    EXPECT_EQ(exists->refusal()->code, AccountApi::kAccountExistsCode);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    respond("POST", "api/store/v1/assistant/user/register-user", R"({"code":5001,"msg":"门店名称已被使用","data":null})");
    await(state->handleNewUsrRegister());
    // The list was not cleared in between, so the single entry also confirms that the first
    // refusal added nothing.
    EXPECT_EQ(toasts.toasts, QStringList{u"门店名称已被使用"_s});
    EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s));
    EXPECT_EQ(state->registerReq().storeName, u"新店");  // the form stays filled
}

// The answer nests three levels, 1 > 11 > 111, and the options keep the first two. An industry
// without a children key becomes an option with an empty list.
TEST_F(AccountNotifierTest, industries_become_two_levels_of_options) {
    respond("GET", "api/brand/v1/create/init",
            R"({"code":0,"msg":"ok","data":{"industryList":[{"label":"餐饮","value":1,"children":[{"label":"茶饮","value":11,
                "children":[{"label":"奶茶","value":111}]}]},{"label":"零售","value":2}],"storeNumList":[]}})");
    auto r = await(state->handleCreateInfoGet());
    ASSERT_TRUE(r.taken());
    const auto& options = state->industryOptions();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options.at(0).label, u"餐饮");
    ASSERT_EQ(options.at(0).children.size(), 1);
    EXPECT_EQ(options.at(0).children.at(0).value.toLongLong(), 11);
    EXPECT_TRUE(options.at(0).children.at(0).children.isEmpty());  // grandchildren are dropped
    EXPECT_TRUE(options.at(1).children.isEmpty());
}

}  // namespace account_test
