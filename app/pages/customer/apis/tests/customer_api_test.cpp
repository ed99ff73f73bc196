// Every member endpoint against the fixture back-end: the request as it
// reaches the back-end (path, method, query in order, body in key order),
// whether a refusal is shown as a toast, the strict reading of answers, and
// a lost or unreadable answer as an unknown outcome, never a refusal.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/customer/apis/customer_api.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace std::chrono_literals;
using fixture::FixtureAction;
using fixture::FixtureRule;

namespace {

// Fixture for the tests below. It joins the two support bases to a few helpers that build a
// client's surroundings and wait for its answers. A test adds a rule to the back-end, calls a
// CustomerApi method, waits for the outcome, then looks at the outcome, the recorded requests and
// the toasts. Those three records outlive a single call, so a test that makes several calls clears
// them before it counts anything.
class CustomerApiTest : public test::ApiTest, public test::OutcomeWait {
public:
    // Hands the wait on to awaitOutcome. It is public because the table rows further down are
    // lambdas that reach the fixture through a CustomerApiTest reference, as in t.await(...).
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        return awaitOutcome(f);
    }
    // A preference file of its own in a temporary folder, with the brand when given.
    std::unique_ptr<PreferenceStore> prefsWithBrand(std::optional<qint64> brand) {
        // The counter goes up before it is used, so the first store of a test is prefs-1.json and
        // the next prefs-2.json. A test that builds several stores therefore never reads a brand
        // left behind by an earlier one.
        auto store = PreferenceStore::open(dir.filePath(QStringLiteral("prefs-%1.json").arg(++prefsCount)));
        EXPECT_TRUE(store) << store.error().message.toStdString();
        // With no brand the key isn't written at all, which keeps "nothing saved" apart from a
        // saved 0. The blacklist test below has a row for each.
        if (brand) {
            EXPECT_TRUE((*store)->setInt(QStringLiteral("KELO_BRAND_ID"), *brand).ok());
        }
        // The store is held by a unique_ptr, which can't be copied, so it is moved out of the
        // result and the caller becomes its owner. CustomerApi is given the bare pointer, so the
        // caller must keep the store alive as long as the client is in use.
        return std::move(*store);
    }
    // Removed with its files when the fixture goes. Googletest builds a new fixture for each test,
    // so neither the folder nor the counter is shared between tests.
    QTemporaryDir dir;
    int prefsCount = 0;
};

// The refusal used by the request table: a code other than 0 and no data key. Code and message
// together give the toast text "[7] refused" that the table expects, so a change here must be made
// there too.
Json customerRefusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }
// Wraps data in the envelope of a successful answer, where code 0 marks success. Tests that need a
// broken envelope, such as one without its code, spell the whole answer out instead.
Json answerWith(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

}  // namespace

// Has the back-end refuse every call on purpose. One refusal per row is enough to see both the
// request that went out and whether the client raised a toast, without a valid answer for each
// model.
TEST_F(CustomerApiTest, every_method_sends_its_request_and_shows_a_refusal_as_the_table_says) {
    // One row is one call with everything it should send. Query and body are compared as whole
    // strings, so the order of keys, an explicit null and the form of a number (-5.0, not -5) are
    // all part of what a row fixes.
    struct Case {
        const char* method;
        const char* path;
        // Written percent-decoded. A filter that isn't set still travels as a bare key without
        // "=": a search by mobile alone gives "memberId&mobile=13800138000&qrToken".
        const char* query;
        const char* body;  // "" for none
        // Whether the refusal is shown to the user. For memberSearch it follows the second
        // argument: left out, the toast appears; given as false, the caller gets the refusal
        // without one. The first two rows hold both cases.
        bool toast;
        // Makes the call and returns the code that the outcome carries. The fixture is passed in
        // because the wait runs through it, and the client because all rows share the one that has
        // the brand.
        std::function<std::optional<qint64>(CustomerApiTest&, const CustomerApi&)> call;
    };
    // Brand 31 is what the blacklist-change row expects as "brandId":31, although its call passes
    // only the member and the state. The store is declared before the client and so outlives it.
    auto prefs = prefsWithBrand(31);
    const CustomerApi api(prefs.get());
    const Case cases[] = {
        {"GET", "api/store/v1/assistant/member/assistantMember", "memberId&mobile=13800138000&qrToken", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberSearch({.mobile = QStringLiteral("13800138000")})); }},
        {"GET", "api/store/v1/assistant/member/assistantMember", "memberId=1001&mobile&qrToken", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberSearch({.memberId = 1001}, false)); }},
        {"GET", "api/store/v1/assistant/member/assistantMemberList", "memberId&mobile=8000&qrToken", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberListSearch({.mobile = QStringLiteral("8000")})); }},
        {"POST", "api/store/v1/assistant/member/assistantMemberAdd", "",
         R"({"birthday":"1990-05-01","mobile":"13800138000","name":"A","code":1357,"sex":1,"levelId":7,"level":null})", true,
         [](auto& t, const CustomerApi& a) {
             // The level member is left unset here and is still expected in the body, as
             // "level":null at the end. Unset fields of this request are written out, not dropped.
             return t.codeOf(a.memberAdd({.birthday = QStringLiteral("1990-05-01"), .mobile = QStringLiteral("13800138000"),
                                          .name = QStringLiteral("A"), .code = 1357, .sex = 1,
                                          .levelId = 7}));
         }},
        {"POST", "api/member/v1/member/brandMemberRegisterVerifyCodeSend", "",
         R"({"mobile":"13800138000","captchaId":"c1","captchaCode":"x7"})", true,
         [](auto& t, const CustomerApi& a) {
             // Three plain strings in the order mobile, captcha id, captcha code. A swap of two of
             // them would still compile, so the distinct values "c1" and "x7" are what would show
             // it.
             return t.codeOf(a.memberRegisterVerifyCodeSend(QStringLiteral("13800138000"), QStringLiteral("c1"),
                                                            QStringLiteral("x7")));
         }},
        {"POST", "api/store/v1/assistant/member/assistantMemberAuthQrcode", "", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.assistantMemberAuthQrcodeGet()); }},
        {"POST", "api/store/v1/assistant/member/assistantMemberCheckLoginInfo", "", R"({"uniqueKey":"auth-77"})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.assistantMemberCheckLoginInfo(QStringLiteral("auth-77"))); }},
        {"GET", "api/brand/v1/setting/getLoginDefaultMemberInfo", "", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerDefaultNicknameGet()); }},
        // Profile and asset edits.
        {"POST", "api/member/v1/member/edit-birthday", "", R"({"id":9,"birthday":"1990-05-01"})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.editMemberBirthday({9, QStringLiteral("1990-05-01")})); }},
        {"POST", "api/member/v1/member/edit-name", "", R"({"id":9,"name":"张三"})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.editMemberName({9, QStringLiteral("张三")})); }},
        {"POST", "api/member/v1/member/edit-sex", "", R"({"id":9,"sex":0})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.editMemberSex({9, 0})); }},
        {"POST", "api/member/v1/member/set-level", "", R"({"id":9,"levelId":7})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.setMemberLevel({9, 7})); }},
        {"POST", "api/member/v1/member/brandMemberChangeMobile", "", R"({"id":9,"mobile":"13900139000"})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.brandMemberChangeMobile({9, QStringLiteral("13900139000")})); }},
        {"POST", "api/member/v1/member/blacklist-change", "", R"({"brandId":31,"memberId":9,"state":1})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberBlacklistChange(9, 1)); }},
        {"POST", "api/application/v1/memberCard/manualBindMember", "", R"({"memberCardId":5,"memberId":9,"isRenew":1})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardManualBind({5, 9, 1})); }},
        {"POST", "api/application/v1/memberCard/deleteBindMember", "", R"({"id":12,"memberId":9})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardDeleteMember(12, 9)); }},
        {"POST", "api/member/v1/member/coupon-delete", "", R"({"id":44,"memberId":9})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCouponDelete({44, 9})); }},
        {"POST", "api/application/v1/giftCard/memberCardExchange", "", R"({"id":45,"memberId":9})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberGiftCardExchange(45, 9)); }},
        {"POST", "api/member/v1/member/credit-send", "", R"({"credit":30,"memberId":9,"mode":1,"remark":"r"})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.creditSend({30, 9, 1, QStringLiteral("r")})); }},
        {"POST", "api/member/v1/member/balance-recharge", "",
         R"({"balance":-5.0,"memberId":9,"rechargeBalance":-20.5,"remark":"","storeBalanceCardId":31})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.balanceRecharge({-5, 9, -20.5, QString(), 31})); }},
        {"POST", "api/sale/v1/collectionPoint/member/adjust", "", R"({"memberId":9,"adjustType":2,"pointNum":3,"remark":""})",
         true, [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCollectAdjust({9, 2, 3, QString()})); }},
        {"POST", "api/member/v1/balance/refund", "", R"({"id":77})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.balanceRefund(77)); }},
        {"POST", "api/application/v1/giftCard/refund", "", R"({"orderId":78,"refundPrice":null})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.giftCardRefund({78, std::nullopt})); }},
        {"POST", "api/application/v1/memberCard/memberCardRefund", "", R"({"orderId":79,"refundPrice":12.5})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardRefund({79, 12.5})); }},
        // Level, balance, mobile log, collect points.
        {"GET", "api/member/v1/level/list", "", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberLevelListGet()); }},
        {"GET", "api/member/v1/storeBalance/member-balance", "memberId=9&page=1&pageSize=10", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberStoreBalanceListGet({.memberId = 9})); }},
        {"GET", "api/member/v1/member/brandMemberChangeMobileLog", "id=9", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.brandMemberChangeMobileLogGet(9)); }},
        {"GET", "api/sale/v1/collectionPoint/member/current", "memberId=9", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCollectInfoGet(9)); }},
        {"GET", "api/sale/v1/collectionPoint/member/record", "memberId=9&page=3&pageSize=20", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCollectRecordGet(9, 3)); }},
        // Customer 360 and operations.
        {"GET", "api/member/v1/operation/customerOperationDetail", "memberId=9&days=0&scene=1", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerOperationDetailGet(9, 1)); }},
        {"GET", "api/member/v1/member/detail", "id=9", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberTagDetailGet(9)); }},
        {"GET", "api/member/v1/operation/customerOperationCouponPreview", "memberId=9", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerOperationCouponPreviewGet(9)); }},
        {"POST", "api/member/v1/operation/customerOperationCouponSend", "", R"({"memberId":9,"actionCode":"smart_7"})", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerOperationCouponSend(9, QStringLiteral("smart_7"))); }},
        {"GET", "api/member/v1/operation/customerOperationRemarkList", "memberId=9&page=2&pageSize=10", "", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerOperationRemarkListGet(9, 2)); }},
        {"POST", "api/member/v1/operation/customerOperationRemarkAdd", "", R"({"memberId":9,"remark":"靠窗"})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerOperationRemarkAdd(9, QStringLiteral("靠窗"))); }},
        {"POST", "api/member/v1/operation/customerOperationRemarkDelete", "", R"({"id":12})", true,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerOperationRemarkDelete(12)); }},
        {"GET", "api/member/v1/behaviorLabel/brandMemberBehaviorSettingsGet", "", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerBehaviorRuleGet()); }},
        {"GET", "api/member/v1/member/CustomerSegmentationGetSetting", "", "", false,
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.customerSegmentationRuleGet()); }},
    };
    // Runs the rows one after another against the same back-end and the same client, so whatever a
    // row leaves behind has to be cleared before the next one.
    for (const Case& c : cases) {
        // The request count and the toast list are compared exactly below. Without these two
        // clears, the second row would already find two requests and the first row's toast.
        backend.clearRequests();
        nav.toasts.clear();
        // Rules of earlier rows stay in place. That does no harm, because they all give the same
        // refusal, even where two rows share a path as the first two do.
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path), .body = customerRefusal()});
        // Getting 7 back shows that the refusal went through the client as a refusal. If the
        // outcome was unknown instead, the failure text shows what the user would have been told,
        // which usually points at the cause.
        EXPECT_EQ(c.call(*this, api), 7) << c.path << ": " << (lastUnknown ? lastUnknown->told.toStdString() : "");
        // Fatal, unlike the checks around it, because last() below needs a recorded request. It
        // also catches a call that sends its request twice.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        // Decoded before the comparison so that the table can stay readable. That the encoding
        // itself keeps special characters apart is checked separately, in the keyword test below.
        EXPECT_EQ(QUrl::fromPercentEncoding(r.query.toUtf8()).toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        // Compares the whole list, so a second toast fails the row just as a missing or unwanted
        // one does.
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{QStringLiteral("[7] refused")} : QStringList{}) << c.path;
    }
}

// Takes the same lookup through a success and a "not found". Both calls pass false for the toast,
// since a caller that searches for a member may want to handle a missing one itself.
TEST_F(CustomerApiTest, the_lookup_reads_the_member_and_returns_not_found_as_a_refusal) {
    const QString path = QStringLiteral("api/store/v1/assistant/member/assistantMember");
    backend.addRule({.path = path, .body = answerWith(test::loadFixture("MemberSearchModel"))});
    // The client is a temporary, which lives until the end of the full expression. The wait is
    // part of that expression, so the client is still there when the answer arrives.
    auto found = await(CustomerApi().memberSearch({.memberId = 1001}, false));
    ASSERT_TRUE(found.taken());
    ASSERT_TRUE(found.taken()->data);
    EXPECT_EQ(found.taken()->data->id, 1001);
    EXPECT_EQ(found.taken()->data->openPayPassword, 1);

    // Added on the same path without clearing the first rule. The test relies on the newer rule
    // being the one that answers the second lookup.
    backend.addRule({.path = path, .body = test::parseJson(R"({"code":104401,"msg":"no member","data":null})")});
    auto missing = await(CustomerApi().memberSearch({.mobile = QStringLiteral("13800000000")}, false));
    ASSERT_TRUE(missing.refusal());
    // The answer above carries the literal 104401, so this line also ties the constant to that
    // number. Changing the constant alone fails here.
    EXPECT_EQ(missing.refusal()->code, CustomerApi::kMemberNotFoundCode);
    EXPECT_EQ(missing.refusal()->message, QStringLiteral("no member"));
    // A refusal still gives access to the answer as it was read, with its data empty. Callers must
    // therefore test data before using it, even when answer() is set.
    ASSERT_TRUE(missing.answer());
    EXPECT_FALSE(missing.answer()->data);
    EXPECT_TRUE(nav.toasts.isEmpty());
}

// Separates two kinds of unknown outcome: an answer that arrived but can't be read, and one that
// never arrived whole. Both must stay apart from a refusal, because in neither case is it known
// that the back-end said no.
TEST_F(CustomerApiTest, unreadable_and_lost_answers_are_unknown_and_say_whether_the_back_end_answered) {
    const QString path = QStringLiteral("api/store/v1/assistant/member/assistantMember");
    const Json member = test::loadFixture("MemberSearchModel");
    // What a row should end as. The difference between unreadable and lost is what answerUnread
    // reports: true when an answer came but could not be read, false when none came complete.
    enum class Comes { taken, unreadable, lost };
    // The unreadable rows start from a good answer and spoil one thing, so nothing else can be the
    // cause of the failure. The "data null" row is the counterpart: code 0 with null data is a
    // valid answer that holds no member.
    struct Case {
        const char* what;
        FixtureRule rule;
        Comes comes;
    } cases[] = {
        {"id as text", {.path = path, .body = answerWith(test::edited(member, QStringLiteral("id"), Json(QStringLiteral("12"))))}, Comes::unreadable},
        {"a boolean for a number", {.path = path, .body = answerWith(test::edited(member, QStringLiteral("couponNum"), Json(true)))}, Comes::unreadable},
        {"avatar missing", {.path = path, .body = answerWith(test::edited(member, QStringLiteral("avatar"), std::nullopt))}, Comes::unreadable},
        {"1e30 for the id", {.path = path, .body = answerWith(test::edited(member, QStringLiteral("id"), Json(1e30)))}, Comes::unreadable},
        {"data a list", {.path = path, .body = answerWith(Json::array({member}))}, Comes::unreadable},
        {"no code", {.path = path, .body = test::parseJson(R"({"msg":"ok","data":null})")}, Comes::unreadable},
        {"data null", {.path = path, .body = test::parseJson(R"({"code":0,"msg":"ok","data":null})")}, Comes::taken},
        {"dropped", {.path = path, .action = FixtureAction::Drop}, Comes::lost},
        {"stalled", {.path = path, .action = FixtureAction::Stall}, Comes::lost},
        {"cut short", {.path = path, .body = answerWith(member), .action = FixtureAction::Truncate}, Comes::lost},
    };
    for (const auto& c : cases) {
        // The rows all use the same path, so the rule of the row before has to go before the new
        // one is added. The requests are cleared for the count further down.
        backend.clearRules();
        backend.clearRequests();
        backend.addRule(c.rule);
        // A fresh client per case: a connection kept open from the case
        // before would let the transport resend a dropped lookup.
        KeloHttpManager::resetInstance();
        // The new instance has to be given the fixture's address again. The receive timeout is
        // kept at 300 ms because the stalled row has to wait it out, while connecting and sending
        // keep a roomier 2 s.
        KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
        auto r = await(CustomerApi().memberSearch({.memberId = 1001}, false));
        // The transport may resend a request whose connection was dropped
        // (see the authorisation check below).
        if (c.rule.action != FixtureAction::Drop) {
            // An answer that can't be read, or that doesn't come in time, must not make the client
            // ask again. One call stays one request.
            EXPECT_EQ(backend.requestsTo(path).size(), 1) << c.what;
        }
        // None of them reads as the back-end's refusal.
        EXPECT_FALSE(r.refusal()) << c.what << ": " << r.refusal()->code;
        // Handled apart because the checks after this block are for unknown outcomes. ASSERT_TRUE
        // comes first since taken() is dereferenced on the next line.
        if (c.comes == Comes::taken) {
            ASSERT_TRUE(r.taken()) << c.what;
            EXPECT_FALSE(r.taken()->data) << c.what;
            continue;
        }
        ASSERT_TRUE(r.unknown()) << c.what;
        // Checks both directions at once: the flag must be true for the unreadable rows and false
        // for the lost ones.
        EXPECT_EQ(r.unknown()->answerUnread, c.comes == Comes::unreadable) << c.what;
        // Even when the reason is only a lost connection, there must be some text that can be
        // shown to the user.
        EXPECT_FALSE(r.unknown()->told.isEmpty()) << c.what;
    }
}

// Lost answers come back unknown, without a toast from the silent check.
TEST_F(CustomerApiTest, a_lost_authorisation_check_comes_back_unknown) {
    // The short receive timeout serves the Stall round, which ends only when it runs out.
    // Configured once for all three rounds, with no new client in between.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
    const QString path = QStringLiteral("api/store/v1/assistant/member/assistantMemberCheckLoginInfo");
    for (FixtureAction action : {FixtureAction::Drop, FixtureAction::Stall, FixtureAction::Truncate}) {
        backend.clearRules();
        backend.clearRequests();
        // The body is a complete, valid answer with a mobile. What makes the outcome unknown is
        // therefore the way it is delivered, not what it says.
        backend.addRule({.path = path, .body = answerWith(test::parseJson(R"({"mobile":"138"})")), .action = action});
        auto r = await(CustomerApi().assistantMemberCheckLoginInfo(QStringLiteral("k")));
        ASSERT_TRUE(r.unknown());
        // No complete answer arrived in any of the three rounds, so none may claim that the
        // back-end had answered.
        EXPECT_FALSE(r.unknown()->answerUnread);
        // Holds for Drop as well, where the lookup above is allowed a second request. This call is
        // a POST, and the test fixes that it isn't sent again after a lost connection.
        EXPECT_EQ(backend.requestsTo(path).size(), 1);
    }
    EXPECT_TRUE(nav.toasts.isEmpty()) << "the check is silent";
}

// The search text is whatever the user typed, so it must reach the back-end unchanged: not cut,
// not trimmed and not split into further parameters.
TEST_F(CustomerApiTest, keywords_of_any_kind_travel_whole_in_one_request) {
    const QString path = QStringLiteral("api/store/v1/assistant/member/assistantMemberList");
    backend.addRule({.path = path, .body = answerWith(test::loadFixture("MemberListSearchModel"))});
    // The first keyword holds characters that mean something in a URL, the second is 1000 digits
    // long, and the third has spaces at both ends that must survive.
    const QString keywords[] = {QStringLiteral("张 三&a=b?c#d+e%f"), QString(1000, QChar(u'8')),
                                QStringLiteral("  李四  ")};
    for (const QString& keyword : keywords) {
        backend.clearRequests();
        auto r = await(CustomerApi().memberListSearch({.mobile = keyword}));
        ASSERT_TRUE(r.taken() && r.taken()->data);
        EXPECT_EQ(r.taken()->data->list.size(), 2);
        ASSERT_EQ(backend.requests().size(), 1);
        // Compared after decoding, so this is the text as the back-end would read it, with "+"
        // still a plus and the outer spaces still there.
        EXPECT_EQ(last().queryValue(u"mobile"), keyword);
        // The three items are memberId, mobile and qrToken. If the "&" in the first keyword went
        // out unescaped, the part after it would be counted as a fourth.
        EXPECT_EQ(QUrlQuery(last().query).queryItems().size(), 3);
    }
    // One row without its avatar fails the whole page.
    backend.addRule({.path = path, .body = answerWith(test::edited(test::loadFixture("MemberListSearchModel"),
                                                                   QStringLiteral("list/1/avatar"), std::nullopt))});
    EXPECT_TRUE(await(CustomerApi().memberListSearch({.mobile = QStringLiteral("8000")})).unknown());
}

// The caller passes no brand; the client takes it from its preference store. Without a store or a
// saved value it sends 0 and still makes the request, instead of failing or leaving the key out.
TEST_F(CustomerApiTest, the_blacklist_change_sends_the_saved_brand_or_zero) {
    const QString path = QStringLiteral("api/member/v1/member/blacklist-change");
    // This answer has no data key at all, and the outcome is still expected to be taken. The call
    // needs no more than code 0.
    backend.addRule({.path = path, .body = test::parseJson(R"({"code":0,"msg":"ok"})")});
    const struct {
        const char* what;
        bool store;
        std::optional<qint64> brand;
        const char* body;
    } cases[] = {
        {"no preference store", false, std::nullopt, R"({"brandId":0,"memberId":9,"state":0})"},
        {"no brand saved", true, std::nullopt, R"({"brandId":0,"memberId":9,"state":0})"},
        {"brand 0", true, 0, R"({"brandId":0,"memberId":9,"state":0})"},
        {"brand 88", true, 88, R"({"brandId":88,"memberId":9,"state":0})"},
    };
    for (const auto& c : cases) {
        backend.clearRequests();
        // A store is built even for the row that does without one, and that row then passes
        // nullptr. Being local to the loop, it lives until the awaited call is done.
        auto prefs = prefsWithBrand(c.brand);
        const CustomerApi api(c.store ? prefs.get() : nullptr);
        auto r = await(api.memberBlacklistChange(9, 0));
        EXPECT_TRUE(r.taken()) << c.what;
        ASSERT_EQ(backend.requests().size(), 1) << c.what;
        EXPECT_EQ(last().body.toStdString(), c.body) << c.what;
    }
}

// Tells three answers apart: a name, which loses its outer spaces; an object without a usable
// name, which reads as an empty string; and null data, which gives no value at all.
TEST_F(CustomerApiTest, the_default_nickname_is_trimmed_and_empty_when_missing) {
    const QString path = QStringLiteral("api/brand/v1/setting/getLoginDefaultMemberInfo");
    const struct {
        const char* answer;
        std::optional<QString> nickname;  // none: no data
        // False for the rows whose data has the wrong kind, such as a number for the name or a
        // string in place of the object. Those must end as unknown and not as an empty nickname.
        bool reads = true;
    } cases[] = {
        {R"({"code":0,"msg":"ok","data":{"defaultNickname":"  新会员 "}})", QStringLiteral("新会员")},
        {R"({"code":0,"msg":"ok","data":{"defaultNickname":null}})", QString()},
        {R"({"code":0,"msg":"ok","data":{}})", QString()},
        {R"({"code":0,"msg":"ok","data":null})", std::nullopt},
        {R"({"code":0,"msg":"ok","data":{"defaultNickname":5}})", std::nullopt, false},
        {R"({"code":0,"msg":"ok","data":"member"})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        backend.addRule({.path = path, .body = test::parseJson(c.answer)});
        auto r = await(CustomerApi().customerDefaultNicknameGet());
        // Compares "was taken" with what the row expects, so a wrong kind that got through fails
        // as surely as a good answer that was turned away.
        ASSERT_EQ(r.taken() != nullptr, c.reads) << c.answer;
        if (r.taken()) {
            // Compares two optionals, so an empty nickname doesn't equal no value. The row with
            // null data must hold nothing, while the one with {} must hold an empty string.
            EXPECT_EQ(r.taken()->data, c.nickname) << c.answer;
        } else {
            EXPECT_TRUE(r.unknown() && r.unknown()->answerUnread) << c.answer;
        }
    }
}

// Checks that each endpoint reads its answer into the right model. A few telling values per
// fixture are enough here, since the models have tests of their own.
TEST_F(CustomerApiTest, answers_carry_their_records) {
    const struct {
        const char* path;
        const char* fixture;
        // Makes the call and reports whether the values were found. The outcomes have different
        // types, so each row does its own checks and returns just a bool. The outcome is kept in a
        // local because taken() is a pointer into it.
        std::function<bool(CustomerApiTest&)> read;
    } cases[] = {
        {"api/member/v1/operation/customerOperationDetail", "CustomerOperationDetail",
         [](auto& t) {
             auto r = t.await(CustomerApi().customerOperationDetailGet(1001, 0));
             const auto* a = r.taken();
             return a && a->data && a->data->operationReady && a->data->recommendedActions.size() == 1;
         }},
        {"api/member/v1/member/detail", "MemberTagDetail",
         [](auto& t) {
             auto r = t.await(CustomerApi().memberTagDetailGet(1001));
             const auto* a = r.taken();
             return a && a->data && a->data->behaviorDiyLacels.first().label.size() == 2;
         }},
        {"api/member/v1/storeBalance/member-balance", "MemberStoreBalanceListModel",
         [](auto& t) {
             auto r = t.await(CustomerApi().memberStoreBalanceListGet({.memberId = 1001}));
             const auto* a = r.taken();
             return a && a->data && a->data->list.first().id == 31 && !a->data->memberBalanceData.id;
         }},
        {"api/member/v1/level/list", "MemberLevelListModel",
         [](auto& t) {
             auto r = t.await(CustomerApi().memberLevelListGet());
             const auto* a = r.taken();
             return a && a->data && a->data->list.first().rights.size() == 2;
         }},
        {"api/store/v1/assistant/member/assistantMemberAuthQrcode", "AssistantMemberAuthQrcodeResp",
         [](auto& t) {
             auto r = t.await(CustomerApi().assistantMemberAuthQrcodeGet());
             const auto* a = r.taken();
             return a && a->data && a->data->uniqueKey == u"auth-77";
         }},
        {"api/member/v1/member/CustomerSegmentationGetSetting", "CustomerSegmentationRuleConfig",
         [](auto& t) {
             auto r = t.await(CustomerApi().customerSegmentationRuleGet());
             const auto* a = r.taken();
             return a && a->data && a->data->frequencyDays.days == 60 && a->data->transactionAmountDays.days == 90;
         }},
    };
    for (const auto& c : cases) {
        // The expected values in the rows come from these fixture files. Editing a fixture, for
        // example the id 31 of its first balance row, means editing the row too.
        backend.addRule({.path = QString::fromLatin1(c.path), .body = answerWith(test::loadFixture(c.fixture))});
        EXPECT_TRUE(c.read(*this)) << c.path;
    }
    // The collect info may have no data at all; the check answer "" is not yet authorised.
    backend.addRule({.path = "api/sale/v1/collectionPoint/member/current",
                     .body = test::parseJson(R"({"code":0,"msg":"ok","data":null})")});
    auto info = await(CustomerApi().memberCollectInfoGet(9));
    ASSERT_TRUE(info.taken());
    // Taken with no data is a normal result here, so a caller has to test data before it reads the
    // collect info.
    EXPECT_FALSE(info.taken()->data);
    backend.addRule({.path = "api/store/v1/assistant/member/assistantMemberCheckLoginInfo",
                     .body = answerWith(test::parseJson(R"({"mobile":""})"))});
    auto check = await(CustomerApi().assistantMemberCheckLoginInfo(QStringLiteral("k")));
    ASSERT_TRUE(check.taken() && check.taken()->data);
    EXPECT_EQ(check.taken()->data->mobile, QString());
    // A level whose demote list holds a number fails the list.
    backend.addRule({.path = "api/member/v1/level/list",
                     .body = answerWith(test::edited(test::loadFixture("MemberLevelListModel"),
                                                     QStringLiteral("list/0/demote/0"), Json(3)))});
    // One bad entry deep inside the first level turns the whole answer into an unknown outcome.
    // The client doesn't hand out a list with that level left out.
    EXPECT_TRUE(await(CustomerApi().memberLevelListGet()).unknown());
}
