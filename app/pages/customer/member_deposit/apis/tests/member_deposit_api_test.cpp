// Every top-up endpoint against the fixture back-end: the request as it
// reaches the back-end, the toast switch, the submit's order id and the
// strict reading of the answers.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/customer/member_deposit/apis/member_deposit_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace std::chrono_literals;
using fixture::FixtureAction;
using fixture::FixtureRule;

namespace {

// Both the rule path for the submit tests and the mark by which the request table knows which case
// expects 0 instead of the refusal's code.
const QString kSubmitPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberSubmitBalance");

// The bases are public because the table's lambdas reach codeOf and orderIdOf through a plain
// MemberDepositApiTest reference, where protected inheritance would shut them out.
class MemberDepositApiTest : public test::ApiTest, public test::OutcomeWait {
public:
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        return awaitOutcome(f);
    }
};

// Any non-zero code is a refusal; 7 and the text come back in the toast as "[7] refused". There is
// no data, so a refusal must be readable without it.
Json refusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

// The success envelope around a record: fixtures hold the bare data, while the calls read code,
// msg and data together.
Json envelopeOf(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

}  // namespace

// Every call is answered with the same refusal, so one pass checks both the request that went out
// and whether the client toasted. The method, path, query and body must match to the letter, key
// order included.
TEST_F(MemberDepositApiTest, every_method_sends_its_request_and_shows_a_refusal_as_the_table_says) {
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;  // "" for none
        bool toast;
        std::function<std::optional<qint64>(MemberDepositApiTest&, const MemberDepositApi&)> call;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: had the id passed through one, the
    // body would show ...992. The authCode is text and must stay quoted.
    const Json::Object payParams{{"orderId", Json(qint64(9007199254740993))}, {"payMethod", Json(1)}, {"payType", Json(2)},
                                 {"authCode", "134567890123456789"}};
    // The query keeps the order given here, and the boolean is written as the word true.
    const Json::Object checkParams{{"memberId", Json(77)}, {"orderId", Json(42)}, {"isQuery", Json(true)}};
    const Case cases[] = {
        {"GET", "api/store/v1/assistant/member/assistantMemberBalance", "memberId=77", "", true,
         [](auto& t, const MemberDepositApi& a) { return t.codeOf(a.memberDepositInfoGet(77)); }},
        {"GET", "api/store/v1/assistant/member/assistantMemberCustomBalanceReward", "memberId=77&customBalancePrice=88.5", "",
         false, [](auto& t, const MemberDepositApi& a) { return t.codeOf(a.memberCustomBalanceRewardGet(77, 88.5)); }},
        {"POST", "api/store/v1/assistant/member/assistantMemberSubmitBalance", "",
         R"({"memberId":77,"id":12,"cash":true,"print":false,"customPayType":0,"customBalancePrice":0.0,"customRewardMode":0,"customBalanceDiyReward":{}})",
         true,
         [](auto& t, const MemberDepositApi& a) {
             // No hand-set rewards: the body must still carry customBalanceDiyReward, as {} and
             // not as null. The amount 0 is a double and is written 0.0, while the integer fields
             // are written 0.
             return t.orderIdOf(a.depositOrderSubmit(77, 12, true, false, 0, 0, 0, std::nullopt));
         }},
        {"POST", "api/store/v1/assistant/member/assistantBalanceOrderPay", "",
         R"({"orderId":9007199254740993,"payMethod":1,"payType":2,"authCode":"134567890123456789"})", false,
         [payParams](auto& t, const MemberDepositApi& a) { return t.codeOf(a.depositOrderPay(payParams)); }},
        {"GET", "api/store/v1/assistant/member/assistantCheckBalanceOrder", "memberId=77&orderId=42&isQuery=true", "", true,
         [checkParams](auto& t, const MemberDepositApi& a) { return t.codeOf(a.depositOrderPayCheck(checkParams)); }},
        {"GET", "api/store/v1/assistant/member/assistantPayBalancePayment", "from=0", "", true,
         [](auto& t, const MemberDepositApi& a) { return t.codeOf(a.supportPaymentMethodGet()); }},
        {"GET", "api/store/v1/assistant/member/assistantPayBalancePayment", "from=1", "", true,
         [](auto& t, const MemberDepositApi& a) { return t.codeOf(a.supportPaymentMethodGet(1)); }},
    };
    const MemberDepositApi api;
    for (const Case& c : cases) {
        // Requests and toasts are emptied for each case, since the checks below count exactly one
        // request and compare the whole toast list.
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path), .body = refusal()});
        // The submit gives 0 for a refusal; the others give the code.
        const qint64 expected = QLatin1StringView(c.path) == kSubmitPath ? 0 : 7;
        EXPECT_EQ(c.call(*this, api), expected) << c.path;
        // Fatal, unlike the checks around it: last() needs a request to look at.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        // Comparing the whole list also catches a silent call that toasts and a toasting call that
        // does so twice.
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{QStringLiteral("[7] refused")} : QStringList{}) << c.path;
    }
}

// A custom amount of 88.5 with 10 bonus balance, no points and two coupons,
// on a custom payment method.
TEST_F(MemberDepositApiTest, a_custom_amount_sends_its_hand_set_rewards_as_an_object) {
    // The answer names order 123, so the call ends as taken and the test can go on to the body
    // that was sent.
    backend.addRule({.path = kSubmitPath, .body = envelopeOf(Json::object({{"orderId", 123}}))});
    CustomBalanceDiyReward diy;
    diy.balanceReward = {.open = true, .value = 10};
    // The open switch is not derived from the list; whoever fills value has to set it too.
    diy.couponReward.open = true;
    diy.couponReward.value = {{.id = 501, .total = 2}, {.id = 502, .total = 1}};
    EXPECT_EQ(orderIdOf(MemberDepositApi().depositOrderSubmit(77, 0, false, true, 31, 88.5, 1, diy)), 123);
    // creditReward was never touched, yet it is written in full with its defaults. The bonus
    // balance is a double and comes out as 10.0, the points are an integer and come out as 0.
    EXPECT_EQ(last().body.toStdString(),
              R"({"memberId":77,"id":0,"cash":false,"print":true,"customPayType":31,"customBalancePrice":88.5,"customRewardMode":1,)"
              R"("customBalanceDiyReward":{"balanceReward":{"open":true,"value":10.0},"couponReward":{"open":true,"value":[{"id":501,"total":2},{"id":502,"total":1}]},"creditReward":{"open":false,"value":0}}})");
}

TEST_F(MemberDepositApiTest, the_submit_gives_the_order_id_only_for_code_zero) {
    struct Case {
        const char* what;
        const char* answer;
        std::optional<qint64> id;  // 0 refused; none: unknown
    } cases[] = {
        {"made", R"({"code":0,"msg":"ok","data":{"orderId":123}})", 123},
        {"a large id", R"({"code":0,"msg":"ok","data":{"orderId":9007199254740993}})", 9007199254740993},
        {"a fraction", R"({"code":0,"msg":"ok","data":{"orderId":12.9}})", 12},
        {"taken without naming its order", R"({"code":0,"msg":"ok","data":{}})", std::nullopt},
        {"orderId null", R"({"code":0,"msg":"ok","data":{"orderId":null}})", std::nullopt},
        {"refused with an id", R"({"code":5,"msg":"no","data":{"orderId":123}})", 0},
        {"no code", R"({"msg":"ok","data":{"orderId":123}})", std::nullopt},
        {"orderId as text", R"({"code":0,"msg":"ok","data":{"orderId":"123"}})", std::nullopt},
        {"orderId too large", R"({"code":0,"msg":"ok","data":{"orderId":1e30}})", std::nullopt},
        {"data a list", R"({"code":0,"msg":"ok","data":[123]})", std::nullopt},
        {"data null", R"({"code":0,"msg":"ok","data":null})", std::nullopt},
        {"no data", R"({"code":0,"msg":"ok"})", std::nullopt},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        // Earlier rules for this path are not cleared, so each case counts on the rule just added
        // being the one that answers.
        backend.addRule({.path = kSubmitPath, .body = test::parseJson(c.answer)});
        EXPECT_EQ(orderIdOf(MemberDepositApi().depositOrderSubmit(1, 2, true, true, 0, 0, 0, std::nullopt)), c.id) << c.what;
        // An answer that cannot be read must not lead to a second submit: the first may already
        // have made its order.
        EXPECT_EQ(backend.requests().size(), 1) << c.what;
    }
}

TEST_F(MemberDepositApiTest, answers_carry_their_records_and_a_bad_one_fails_the_call) {
    backend.addRule({.path = "api/store/v1/assistant/member/assistantMemberBalance",
                     .body = envelopeOf(test::loadFixture("MemberDepositInfoResp"))});
    auto info = await(MemberDepositApi().memberDepositInfoGet(77));
    // Both parts are needed before the dereference below: a call can be taken and still have no
    // data, as with "data null" in the table further down.
    ASSERT_TRUE(info.taken() && info.taken()->data);
    // A reference into info, so info has to stay alive and unchanged while tiers is used.
    const MemberDepositInfoResp& tiers = *info.taken()->data;
    ASSERT_EQ(tiers.list.size(), 2);
    EXPECT_EQ(tiers.list[0].firstReward.couponReward.value->at(0).name, QStringLiteral("储值满减券"));
    EXPECT_EQ(tiers.balanceCustomRule.rewardType, (QList<qint64>{1, 2, 3}));

    backend.addRule({.path = "api/store/v1/assistant/member/assistantPayBalancePayment",
                     .body = envelopeOf(test::loadFixture("SupportPaymentMethod"))});
    auto pay = await(MemberDepositApi().supportPaymentMethodGet());
    ASSERT_TRUE(pay.taken() && pay.taken()->data);
    // 8589934592 is 2^33, beyond 32 bits: a pay type narrowed to int anywhere on the way would
    // fail here.
    EXPECT_EQ(pay.taken()->data->payments.last(), qint64(8589934592));

    const QString checkPath = QStringLiteral("api/store/v1/assistant/member/assistantCheckBalanceOrder");
    struct Case {
        const char* what;
        const char* answer;
        std::optional<qint64> code;  // 0 taken, the refusal's; none: unknown
        std::optional<bool> payFinish;
    } cases[] = {
        {"paid", R"({"code":0,"msg":"ok","data":{"payFinish":true}})", 0, true},
        {"data null", R"({"code":0,"msg":"ok","data":null})", 0, std::nullopt},
        {"refused with data", R"({"code":9,"msg":"no","data":{"payFinish":false}})", 9, false},
        // A refusal is the back-end's whatever its data; it keeps none it cannot read.
        {"refused with bad data", R"({"code":9,"msg":"no","data":{"payFinish":0}})", 9, std::nullopt},
        {"payFinish as text", R"({"code":0,"msg":"ok","data":{"payFinish":"true"}})", std::nullopt, std::nullopt},
        {"no code", R"({"msg":"ok","data":{"payFinish":true}})", std::nullopt, std::nullopt},
        {"code a boolean", R"({"code":false,"msg":"ok","data":{"payFinish":true}})", std::nullopt, std::nullopt},
        {"msg a number", R"({"code":0,"msg":1,"data":{"payFinish":true}})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        backend.addRule({.path = checkPath, .body = test::parseJson(c.answer)});
        auto r = await(MemberDepositApi().depositOrderPayCheck({{"orderId", Json(1)}}));
        // Folds the three-way outcome into one value to compare: a refusal gives its own code,
        // taken gives 0, unknown gives none.
        const std::optional<qint64> code = r.refusal() ? std::optional<qint64>(r.refusal()->code)
                                           : r.taken() ? std::optional<qint64>(0)
                                                       : std::nullopt;
        EXPECT_EQ(code, c.code) << c.what;
        const auto* answer = r.answer();
        // Keeps "not paid" apart from "not told": payFinish false compares as false, while a
        // missing answer or missing data compares as none. So the refusal with readable data
        // expects false, and the one with payFinish 0 expects none.
        EXPECT_EQ(answer && answer->data ? std::optional<bool>(answer->data->payFinish) : std::nullopt, c.payFinish) << c.what;
    }

    // The pay answer's QR content.
    backend.addRule({.path = "api/store/v1/assistant/member/assistantBalanceOrderPay",
                     .body = test::parseJson(R"({"code":0,"msg":"ok","data":{"codeUrl":"weixin://wxpay/1","needQuery":true,"payFinish":false}})")});
    // The params here lack payMethod and payType; the call passes on what it is given, and only
    // the reading of the answer is under test.
    auto paid = await(MemberDepositApi().depositOrderPay({{"orderId", Json(1)}}));
    ASSERT_TRUE(paid.taken() && paid.taken()->data);
    EXPECT_EQ(paid.taken()->data->codeUrl, QStringLiteral("weixin://wxpay/1"));
}

// A lost answer is unknown, never the back-end's refusal; a submit or a
// payment goes out once, and only a read's loss is toasted by the client.
TEST_F(MemberDepositApiTest, a_lost_answer_is_unknown_and_a_submit_or_payment_goes_out_once) {
    // The short receive timeout lets the stalled answer run out in 300 ms. It is set before the
    // first call, since it governs all the calls below.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
    const QString path = QStringLiteral("api/store/v1/assistant/member/assistantMemberBalance");
    // Three ways to lose an answer: the connection is dropped, the answer stalls past the timeout,
    // or the body is cut short. None of them yields a readable envelope.
    const FixtureRule rules[] = {
        {.path = path, .action = FixtureAction::Drop},
        {.path = path, .action = FixtureAction::Stall},
        {.path = path, .body = envelopeOf(test::loadFixture("MemberDepositInfoResp")), .action = FixtureAction::Truncate},
    };
    for (const FixtureRule& rule : rules) {
        // Without this the rules of the previous round would still stand for all three paths.
        backend.clearRules();
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule(rule);
        auto r = await(MemberDepositApi().memberDepositInfoGet(77));
        ASSERT_TRUE(r.unknown()) << int(rule.action);
        EXPECT_FALSE(r.unknown()->told.isEmpty()) << int(rule.action);
        // The number of sends is left open for a dropped read; for the other two the read must
        // have gone out once.
        if (rule.action != FixtureAction::Drop) {
            EXPECT_EQ(backend.requestsTo(path).size(), 1) << int(rule.action);
        }
        EXPECT_EQ(nav.toasts.size(), 1) << int(rule.action);

        // Nor does the submit read it as the back-end's refusal: what it
        // made is not known from here, and the client leaves telling it to
        // the sale.
        backend.clearRequests();
        nav.toasts.clear();
        // The rules are const, so the submit gets a copy with its own path. The body stays the
        // tier envelope, which does no harm, as it never arrives whole.
        FixtureRule submit = rule;
        submit.path = kSubmitPath;
        backend.addRule(submit);
        // None and not 0: with 0 the cashier's side would take the sale as refused although the
        // order may exist.
        EXPECT_EQ(orderIdOf(MemberDepositApi().depositOrderSubmit(1, 2, true, true, 0, 0, 0, std::nullopt)), std::nullopt);
        // Holds for a drop as well, unlike the read above: a repeated submit could make a second
        // order.
        EXPECT_EQ(backend.requestsTo(kSubmitPath).size(), 1) << int(rule.action);
        // A refused submit is toasted, a lost one is not; the request table checks the first half
        // of that rule.
        EXPECT_TRUE(nav.toasts.isEmpty()) << int(rule.action);

        // Nor is a payment sent twice; it is silent, and it is unknown
        // rather than a refusal: the payment may have gone through.
        const QString payPath = QStringLiteral("api/store/v1/assistant/member/assistantBalanceOrderPay");
        FixtureRule pay = rule;
        pay.path = payPath;
        backend.addRule(pay);
        auto paid = await(MemberDepositApi().depositOrderPay({{"orderId", Json(5)}, {"payMethod", Json(1)}}));
        // Fatal, because the next line dereferences unknown().
        ASSERT_TRUE(paid.unknown()) << int(rule.action);
        EXPECT_FALSE(paid.unknown()->told.isEmpty()) << int(rule.action);
        // Requests were not cleared since the submit, so the count is taken for the payment's path
        // alone.
        EXPECT_EQ(backend.requestsTo(payPath).size(), 1) << int(rule.action);
        EXPECT_TRUE(nav.toasts.isEmpty()) << int(rule.action);
    }
}
