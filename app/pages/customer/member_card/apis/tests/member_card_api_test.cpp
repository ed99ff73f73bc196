// Every card-sale endpoint against the fixture back-end: the request as it
// reaches the back-end, the toast switch, the submit's body and order id,
// and the strict reading of the answers.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/customer/member_card/apis/member_card_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

// The submit answers with an order id instead of an outcome, so the table test compares each row's
// path with this one to know which number a refusal must give.
const QString kSubmitPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberCardSubmitOrder");

// Joins the fixture back-end with the helpers that wait for a future's outcome. The tables'
// lambdas receive this fixture as a plain reference and call the helpers through it, so those must
// stay publicly reachable.
class MemberCardApiTest : public test::ApiTest, public test::OutcomeWait {
public:
    // T is deduced from the future, so a test need not name the record type it waits for.
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        return awaitOutcome(f);
    }
};

// A refusal without data. Its code 7 comes back both as the number the calls give and inside the
// toast text "[7] refused".
Json refusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

// Wraps data in the envelope of a taken call; code 0 is what makes it one.
Json envelopeOf(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

}  // namespace

// Each row adds a refusing rule for its own path, makes one call and compares the request as exact
// text. Rules of earlier rows stay in place, which is harmless because no two rows share a path.
TEST_F(MemberCardApiTest, every_method_sends_its_request_and_shows_a_refusal_as_the_table_says) {
    struct Case {
        const char* method;
        const char* path;
        // Compared as text, so the order of the keys counts as well as their values.
        const char* query;
        const char* body;  // "" for none
        // Whether the client itself shows the refusal. The pay call is the one row with false: its
        // refusal is left to the caller.
        bool toast;
        // Folds each call's result into an optional number, the refusal's code or the order id, so
        // that calls with different record types fit in one table.
        std::function<std::optional<qint64>(MemberCardApiTest&, const MemberCardApi&)> call;
    };
    // Both maps are copied into their lambdas. The pay call must send its map unchanged as the
    // JSON body.
    const Json::Object payParams{{"orderId", Json(42)}, {"payMethod", Json(0)}, {"payType", Json(8)}};
    // These go into the query instead of a body: the boolean isQuery must arrive as the text
    // "false", and the keys in the order given here.
    const Json::Object checkParams{{"memberId", Json(77)}, {"orderId", Json(42)}, {"isQuery", Json(false)}};
    const Case cases[] = {
        {"GET", "api/store/v1/assistant/member/assistantMemberCardList", "memberId=77", "", true,
         [](auto& t, const MemberCardApi& a) { return t.codeOf(a.memberCardListGet(77)); }},
        {"GET", "api/store/v1/assistant/member/assistantMemberCardDetail", "id=31&memberId=77", "", true,
         [](auto& t, const MemberCardApi& a) { return t.codeOf(a.memberCardDetailGet(31, 77)); }},
        {"POST", "api/store/v1/assistant/member/assistantMemberCardSubmitOrder", "",
         R"({"memberId":77,"memberCardId":31,"cash":true,"isRenew":1,"isPrint":0,"customPayType":0})", true,
         [](auto& t, const MemberCardApi& a) { return t.orderIdOf(a.cardOrderSubmit(77, 31, true, true, false, 0)); }},
        {"POST", "api/store/v1/assistant/member/assistantMemberCardOrderPay", "", R"({"orderId":42,"payMethod":0,"payType":8})",
         false, [payParams](auto& t, const MemberCardApi& a) { return t.codeOf(a.cardOrderPay(payParams)); }},
        {"GET", "api/store/v1/assistant/member/assistantMemberCardCheckOrderPay", "memberId=77&orderId=42&isQuery=false", "",
         true, [checkParams](auto& t, const MemberCardApi& a) { return t.codeOf(a.cardOrderPayCheck(checkParams)); }},
    };
    const MemberCardApi api;
    for (const Case& c : cases) {
        // Requests and toasts are cleared for each row, otherwise the count of one and the toast
        // comparison below would include those of the rows before.
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path), .body = refusal()});
        // A refused submit gives 0, meaning that no order was made, while the other calls hand
        // through the refusal's own code 7.
        const qint64 expected = QLatin1StringView(c.path) == kSubmitPath ? 0 : 7;
        EXPECT_EQ(c.call(*this, api), expected) << c.path;
        // Stops the test here when nothing was sent, because last() below needs a request to look
        // at.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        // The whole list is compared, so a second toast fails the row just as a missing one does.
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{QStringLiteral("[7] refused")} : QStringList{}) << c.path;
    }
}

// isRenew and isPrint leave as 0 or 1 while cash stays a JSON boolean. The rows vary the switches
// separately, so two swapped arguments would show in the body.
TEST_F(MemberCardApiTest, the_submit_sends_its_switches_as_numbers_and_cash_as_a_boolean) {
    struct Case {
        bool cash, isRenew, isPrint;
        // Sent as given: 31 in the first row, 0 where no custom payment is named.
        qint64 customPayType;
        const char* body;
    } cases[] = {
        {false, false, true, 31, R"({"memberId":5,"memberCardId":6,"cash":false,"isRenew":0,"isPrint":1,"customPayType":31})"},
        {true, true, true, 0, R"({"memberId":5,"memberCardId":6,"cash":true,"isRenew":1,"isPrint":1,"customPayType":0})"},
        {false, false, false, 0, R"({"memberId":5,"memberCardId":6,"cash":false,"isRenew":0,"isPrint":0,"customPayType":0})"},
    };
    // One rule serves all three rows, since the answer does not depend on the switches.
    backend.addRule({.path = kSubmitPath, .body = envelopeOf(Json::object({{"orderId", 123}}))});
    for (const Case& c : cases) {
        EXPECT_EQ(orderIdOf(MemberCardApi().cardOrderSubmit(5, 6, c.cash, c.isRenew, c.isPrint, c.customPayType)), 123);
        EXPECT_EQ(last().body.toStdString(), c.body);
    }
}

// Three results must stay apart: the id of a made order, 0 for a refusal, and no value when it is
// unknown whether an order exists. Code 5 with orderId 123 gives 0, so the code outranks the id;
// the same id without a code gives no value.
TEST_F(MemberCardApiTest, the_submit_gives_the_order_id_only_for_code_zero) {
    struct Case {
        const char* what;
        // The text "123" and the boolean true are not converted into an id; a loosely read id
        // could lead to paying the wrong order.
        const char* answer;
        std::optional<qint64> id;  // 0 refused; none: unknown
    } cases[] = {
        {"made", R"({"code":0,"msg":"ok","data":{"orderId":123}})", 123},
        {"taken without naming its order", R"({"code":0,"msg":"ok","data":{"payFinish":false}})", std::nullopt},
        {"refused with an id", R"({"code":5,"msg":"no","data":{"orderId":123}})", 0},
        {"no code", R"({"msg":"ok","data":{"orderId":123}})", std::nullopt},
        {"orderId as text", R"({"code":0,"msg":"ok","data":{"orderId":"123"}})", std::nullopt},
        {"orderId a boolean", R"({"code":0,"msg":"ok","data":{"orderId":true}})", std::nullopt},
        {"data a text", R"({"code":0,"msg":"ok","data":"123"})", std::nullopt},
    };
    for (const Case& c : cases) {
        // Rules pile up on the same path here, so each row relies on the rule added last being the
        // one that answers.
        backend.addRule({.path = kSubmitPath, .body = test::parseJson(c.answer)});
        EXPECT_EQ(orderIdOf(MemberCardApi().cardOrderSubmit(1, 2, false, false, true, 0)), c.id) << c.what;
    }
}

// Walks through the list, detail, pay and check calls, replacing the rule before each call. The
// ASSERT lines guard the dereferences after them: data is optional even when the call was taken.
TEST_F(MemberCardApiTest, answers_carry_their_records_and_a_bad_one_fails_the_call) {
    const QString listPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberCardList");
    backend.addRule({.path = listPath, .body = envelopeOf(test::loadFixture("MemberCardInfoResp"))});
    auto list = await(MemberCardApi().memberCardListGet(77));
    ASSERT_TRUE(list.taken() && list.taken()->data);
    ASSERT_EQ(list.taken()->data->list.size(), 2);
    // The fixture's second card has no themeColor; it reads as absent and does not fail the list.
    EXPECT_FALSE(list.taken()->data->list[1].themeColor);

    const QString detailPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberCardDetail");
    // A refusal that still carries a detail is read with it; a broken one is the refusal alone.
    Json refusedDetail = test::loadFixture("AssistantMemberCardDetailResp");
    backend.addRule({.path = detailPath,
                     .body = Json::object({{"code", 3}, {"msg", "expired"}, {"data", refusedDetail}})});
    auto detail = await(MemberCardApi().memberCardDetailGet(31, 77));
    // refusal() and answer() can both be set: code 3 decides that the call was refused, and the
    // detail sent with it stays readable.
    ASSERT_TRUE(detail.refusal());
    EXPECT_EQ(detail.refusal()->code, 3);
    ASSERT_TRUE(detail.answer() && detail.answer()->data);
    EXPECT_EQ(detail.answer()->data->giveCouponMonthCouponRules->size(), 2);

    // Without desc the detail no longer reads. That must not hide the refusal, so code and message
    // survive and answer() is empty.
    backend.addRule({.path = detailPath,
                     .body = Json::object({{"code", 3},
                                           {"msg", "expired"},
                                           {"data", test::edited(refusedDetail, QStringLiteral("desc"), std::nullopt)}})});
    auto broken = await(MemberCardApi().memberCardDetailGet(31, 77));
    ASSERT_TRUE(broken.refusal());
    EXPECT_EQ(broken.refusal()->message, QStringLiteral("expired"));
    EXPECT_FALSE(broken.answer());

    // data null with code 0 is an envelope without data.
    backend.addRule({.path = detailPath, .body = test::parseJson(R"({"code":0,"msg":"ok","data":null})")});
    auto empty = await(MemberCardApi().memberCardDetailGet(31, 77));
    // Taken, yet without a detail: callers have to check data separately from taken().
    ASSERT_TRUE(empty.taken());
    EXPECT_FALSE(empty.taken()->data);

    const QString payPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberCardOrderPay");
    backend.addRule({.path = payPath, .body = test::parseJson(R"({"code":0,"msg":"ok","data":{"codeUrl":"alipay://1","needQuery":true,"payFinish":false}})")});
    auto paid = await(MemberCardApi().cardOrderPay({{"orderId", Json(1)}}));
    ASSERT_TRUE(paid.taken() && paid.taken()->data);
    EXPECT_EQ(paid.taken()->data->codeUrl, QStringLiteral("alipay://1"));
    // A taken pay call whose answer does not read may have charged: unknown.
    backend.addRule({.path = payPath, .body = test::parseJson(R"({"code":0,"msg":"ok","data":[]})")});
    // A list stands where an object is expected. Code 0 says the back-end accepted the payment, so
    // reporting a refusal here would invite paying again.
    const auto unread = await(MemberCardApi().cardOrderPay({{"orderId", Json(1)}}));
    ASSERT_TRUE(unread.unknown());
    EXPECT_TRUE(unread.unknown()->answerUnread);

    const QString checkPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberCardCheckOrderPay");
    // An answer holding nothing but payFinish is enough for the check's record.
    backend.addRule({.path = checkPath, .body = test::parseJson(R"({"code":0,"msg":"ok","data":{"payFinish":true}})")});
    auto check = await(MemberCardApi().cardOrderPayCheck({{"orderId", Json(1)}}));
    ASSERT_TRUE(check.taken() && check.taken()->data);
    EXPECT_TRUE(check.taken()->data->payFinish);
}

// A lost answer of a purchase or a payment: unknown, never a refusal, never
// a second request (a resend could charge twice), and no toast of the
// client's: the sale tells it, knowing what it asked.
TEST_F(MemberCardApiTest, a_lost_purchase_or_payment_answer_is_unknown_and_sent_once) {
    using namespace std::chrono_literals;
    // The short receive limit keeps the Stall pass brief, as its answer does not come in time.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
    const QString payPath = QStringLiteral("api/store/v1/assistant/member/assistantMemberCardOrderPay");
    for (const fixture::FixtureAction action :
         {fixture::FixtureAction::Drop, fixture::FixtureAction::Stall, fixture::FixtureAction::Truncate}) {
        // The rules carry the action, so those of the previous pass must go before the next ones
        // are added.
        backend.clearRules();
        backend.clearRequests();
        nav.toasts.clear();
        // Both bodies would be a success if they arrived whole, with order id 5 and payFinish
        // true. An unknown result therefore comes from the loss and not from the content.
        backend.addRule({.path = kSubmitPath, .body = envelopeOf(Json::object({{"orderId", 5}})), .action = action});
        backend.addRule({.path = payPath, .body = envelopeOf(Json::object({{"payFinish", true}})), .action = action});
        // No value, not 0: 0 would tell the sale that no order was made.
        EXPECT_EQ(orderIdOf(MemberCardApi().cardOrderSubmit(1, 2, false, false, true, 0)), std::nullopt) << int(action);
        // The payment may have gone through: unknown, it reads as no refusal.
        auto paid = await(MemberCardApi().cardOrderPay({{"orderId", Json(5)}, {"payMethod", Json(1)}}));
        ASSERT_TRUE(paid.unknown()) << int(action);
        // The outcome still carries a text, so the sale has something to show in place of the
        // client's toast.
        EXPECT_FALSE(paid.unknown()->told.isEmpty()) << int(action);
        EXPECT_TRUE(nav.toasts.isEmpty()) << int(action);
        // Counted per path, because the submit and the payment both run in each pass.
        EXPECT_EQ(backend.requestsTo(kSubmitPath).size(), 1) << int(action);
        EXPECT_EQ(backend.requestsTo(payPath).size(), 1) << int(action);
    }
}
