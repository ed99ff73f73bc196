// Every checkout endpoint against the fixture back-end: the request as it
// reaches the back-end, the toast switch, and the pay calls' lost answers.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/settlement/apis/settlement_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace std::chrono_literals;
using fixture::FixtureAction;
using fixture::FixtureRule;

namespace {

// Drives SettlementApi against a local back-end that answers by rules and records the requests it
// gets. A test adds a rule, makes a call and waits for its outcome: taken, refused with the
// back-end's code, or unknown. codeOf reduces these to one optional number and leaves the reason
// for an unknown outcome in lastError, which the next codeOf call overwrites. The tests then
// compare the code, the recorded requests and the toasts collected in nav.
class SettlementApiTest : public test::ApiTest {
public:
    // The back-end's code (0 taken), none when the outcome is unknown: then
    // lastError says why, an answer that came and did not read being a type
    // error, one that never came an I/O error.
    template <typename T>
    std::optional<qint64> codeOf(const Future<ApiOutcome<T>>& f) {
        ApiOutcome<T> r = await(f);
        // Reset on every call, so a refused or taken call does not leave an earlier call's error
        // behind.
        lastError = Error{};
        if (const Refusal* refused = r.refusal()) return refused->code;
        if (r.taken()) return 0;
        // The outcome is neither refused nor taken at this point, so unknown() can be
        // dereferenced.
        lastError = r.unknown()->answerUnread ? Error::type(r.unknown()->told) : Error::io(r.unknown()->told);
        return std::nullopt;
    }
    // Holds a reason only after codeOf returned none; after any other result it is a default
    // Error.
    Error lastError;
};

// A well-formed refusal. It reaches the user as "[7] refused" where toasts are on, and it also
// serves as the body of the 502 rows, where its readable code must not count.
Json refusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

}  // namespace

// Every endpoint is answered with the same refusal, so one loop can check the request, the
// returned code 7 and the toast without a success record for each answer type.
TEST_F(SettlementApiTest, every_method_sends_its_request_and_shows_a_refusal_as_the_table_says) {
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;  // "" for none
        bool toast;
        // Gets the test object so that a row can call codeOf, which turns the different answer
        // types of the methods into one result type.
        std::function<std::optional<qint64>(SettlementApiTest&, const SettlementApi&)> call;
    };
    OrderConfirmReq req = OrderConfirmReq::initial();
    // Kept in a named string because the table stores only a c_str() pointer; a temporary would be
    // gone before the loop reads it. The same goes for submitText.
    const std::string reqText = json::toText(req).toStdString();
    const OrderSubmitRequest submit = OrderSubmitRequest::fromConfirmRequest(req);
    const std::string submitText = json::toText(submit).toStdString();
    // The keys must be written in the order they are listed here, as the expected bodies are
    // compared as text. authCode is a string, so its digits are sent with quotes.
    const Json::Object payMap{{"orderId", Json(qint64(42))}, {"payMethod", Json(1)}, {"authCode", "134567890123456789"}};
    ExchangeGoodsListReq ex;
    // cartType stays unset and is left out of the query, although the record's toJson writes it as
    // null.
    ex.deskId = 3;
    ex.scene = 2;
    ex.memberId = 77;
    // Pay, pay-status and password calls show no toast and leave the refusal to their caller; the
    // other calls do show one. A space in a query value is sent as %20, and the password "012345"
    // stays a string, which keeps its leading zero.
    const Case cases[] = {
        {"POST", "api/store/v1/assistant/order/confirm", "", reqText.c_str(), true,
         [req](auto& t, const SettlementApi& a) { return t.codeOf(a.orderConfirmV2(req)); }},
        {"POST", "api/store/v1/assistant/order/submit", "", submitText.c_str(), true,
         [submit](auto& t, const SettlementApi& a) { return t.codeOf(a.orderSubmitV2(submit)); }},
        {"POST", "api/store/v1/assistant/order/orderPay", "",
         R"({"orderId":42,"payMethod":1,"authCode":"134567890123456789"})", false,
         [payMap](auto& t, const SettlementApi& a) { return t.codeOf(a.orderPay(payMap)); }},
        {"GET", "api/store/v1/assistant/order/check-order-pay", "orderId=42&memberId=7", "", false,
         [](auto& t, const SettlementApi& a) {
             // The numbers are given as Json and arrive as plain text in the query, in the order
             // listed: orderId=42&memberId=7.
             return t.codeOf(a.orderPayStatusCheck({{"orderId", Json(42)}, {"memberId", Json(7)}}));
         }},
        {"POST", "api/store/v1/assistant/order/cancel", "",
         R"({"closeType":8,"id":42,"isPayment":true,"memberId":null,"orderPrint":null,"reverseCheckoutOrder":null,"reverseCheckoutOrderGoods":null,"reverseCheckoutReason":null})",
         true, [](auto& t, const SettlementApi& a) { return t.codeOf(a.orderCancel(AssistantOrderCancelReq::unpaidOrder(42))); }},
        {"GET", "api/store/v1/assistant/exchangeGoods/list", "deskId=3&scene=2&memberId=77", "", true,
         [ex](auto& t, const SettlementApi& a) { return t.codeOf(a.exchangeGoodsListGet(ex)); }},
        {"POST", "api/store/v1/assistant/reserveDesk/order-Payment", "", "", true,
         [](auto& t, const SettlementApi& a) { return t.codeOf(a.reserveOrderPayment()); }},
        {"POST", "api/store/v1/assistant/member/assistantMemberVerifyPayPassword", "",
         R"({"memberId":77,"payPassword":"012345"})", false,
         [](auto& t, const SettlementApi& a) { return t.codeOf(a.verifyPayPassword(77, QStringLiteral("012345"))); }},
        {"POST", "api/store/v1/assistant/reserveDesk/order-pay", "", R"({"orderId":42,"payMethod":1,"authCode":"134567890123456789"})",
         false, [payMap](auto& t, const SettlementApi& a) { return t.codeOf(a.reserveOrderPay(payMap)); }},
        {"GET", "api/store/v1/assistant/reserveDesk/check-order-pay", "orderId=42", "", false,
         [](auto& t, const SettlementApi& a) { return t.codeOf(a.reserveCheckOrderPay({{"orderId", Json(42)}})); }},
        {"POST", "api/application/v1/icCard/card/get", "", R"({"cardNo":"IC 1","price":12.5})", true,
         [](auto& t, const SettlementApi& a) { return t.codeOf(a.icCardInfoSearch(QStringLiteral("IC 1"), 12.5)); }},
        {"POST", "api/store/v1/assistant/onAccount/person-verify-password", "", R"({"personId":9,"payPassword":"654321"})",
         false, [](auto& t, const SettlementApi& a) { return t.codeOf(a.personVerifyPassword(QStringLiteral("654321"), 9)); }},
        {"GET", "api/store/v1/assistant/onAccount/person-list", "keywords=Acme%20Ltd", "", true,
         [](auto& t, const SettlementApi& a) { return t.codeOf(a.onAccountPersonListGet(QStringLiteral("Acme Ltd"))); }},
    };
    const SettlementApi api;
    for (const Case& c : cases) {
        // Requests and toasts pile up over the loop, so both are emptied before each row;
        // otherwise the count of one request and the toast comparison would include earlier rows.
        // Rules may stay, since each row has a path of its own.
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path), .body = refusal()});
        EXPECT_EQ(c.call(*this, api), 7) << c.path << ": " << lastError.message.toStdString();
        // Stops the test here, because last() below needs a recorded request.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        // The query is compared in its encoded form, so a change in escaping fails as well as a
        // change in keys or their order.
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        // Compares the whole list: exactly one toast where the row wants it, none at all
        // elsewhere.
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{QStringLiteral("[7] refused")} : QStringList{}) << c.path;
    }
}

TEST_F(SettlementApiTest, answers_carry_their_records) {
    backend.addRule({.path = "api/store/v1/assistant/order/confirm", .body = test::loadFixture("OrderConfirmInterface")});
    auto confirm = answered(SettlementApi().orderConfirmV2(OrderConfirmReq::initial()));
    ASSERT_TRUE(confirm) << confirm.error().message.toStdString();
    EXPECT_EQ(confirm->data->price.payPrice, 90.0);

    backend.addRule({.path = "api/store/v1/assistant/order/submit",
                     .body = test::parseJson(R"({"code":0,"msg":"ok","data":{"orderId":9007199254740993,"payFinish":false}})")});
    auto submitted = answered(SettlementApi().orderSubmitV2(OrderSubmitRequest{}));
    ASSERT_TRUE(submitted);
    // This id is 2^53 + 1, the first integer a double cannot hold. Read by way of a double it
    // would come out as 9007199254740992, so the check shows that ids stay integers from the text
    // to the record.
    EXPECT_EQ(submitted->data->orderId, 9007199254740993);

    backend.addRule({.path = "api/application/v1/icCard/card/get",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", test::loadFixture("IcCardInfoResp")}})});
    auto card = answered(SettlementApi().icCardInfoSearch(QStringLiteral("IC1"), 10));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->data->cardData.availableDenom, 40.0);

    // A confirm answer with a required key missing fails the call.
    Json broken = test::edited(test::loadFixture("OrderConfirmInterface"), QStringLiteral("data/store"), std::nullopt);
    // The path already has a rule from the start of this test and clearRules is not called, so the
    // newer rule has to win for the broken answer to be served.
    backend.addRule({.path = "api/store/v1/assistant/order/confirm", .body = broken});
    // Neither taken nor refused: the back-end did answer, but nothing certain can be said about
    // the result.
    EXPECT_TRUE(await(SettlementApi().orderConfirmV2(OrderConfirmReq::initial())).unknown());
}

// A pay answer that never arrived is not the back-end's refusal: its outcome
// is unknown, whatever local code the client made of it; the back-end's own
// codes, also those that equal a local one, are answers.
TEST_F(SettlementApiTest, pay_calls_tell_a_lost_answer_from_the_back_ends) {
    // The short receive timeout lets the stalled rows end after 300 ms. It goes to the shared
    // manager instance, so it holds for all calls of this test.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
    const QString path = QStringLiteral("api/store/v1/assistant/order/orderPay");
    struct Case {
        const char* what;
        FixtureRule rule;
        std::optional<qint64> code;  // none: the call fails
        // Looked at only in rows without a code. Io is the default and also covers a body that is
        // no complete JSON; Type is for valid JSON that lacks a required key.
        Error::Kind kind = Error::Kind::Io;
    } cases[] = {
        {"dropped", {.path = path, .action = FixtureAction::Drop}, std::nullopt},
        {"stalled", {.path = path, .action = FixtureAction::Stall}, std::nullopt},
        {"cut short", {.path = path, .body = test::loadFixture("OrderConfirmInterface"), .action = FixtureAction::Truncate}, std::nullopt},
        {"status 502", {.path = path, .status = 502, .body = refusal()}, std::nullopt},
        {"400 without a code", {.path = path, .status = 400, .rawBody = QByteArray("<html>")}, std::nullopt},
        {"not JSON", {.path = path, .rawBody = QByteArray("{\"code\":0,")}, std::nullopt},
        {"no msg", {.path = path, .body = test::parseJson(R"({"code":0,"data":{"needQuery":true,"payFinish":false}})")},
         std::nullopt, Error::Kind::Type},
        {"no needQuery", {.path = path, .body = test::parseJson(R"({"code":0,"msg":"ok","data":{"payFinish":false}})")},
         std::nullopt, Error::Kind::Type},
        {"the back-end's 411", {.path = path, .body = test::parseJson(R"({"code":411,"msg":"card limit"})")}, 411},
        {"a 400 with the back-end's code", {.path = path, .status = 400, .body = test::parseJson(R"({"code":400000,"msg":"closed"})")}, 400000},
        {"paid", {.path = path, .body = test::parseJson(R"({"code":0,"msg":"ok","data":{"needQuery":false,"payFinish":true}})")}, 0},
    };
    // Not const, because the row's rule is pointed at the second endpoint further down.
    for (auto& c : cases) {
        // The rows share one path, so the rule of the row before must go first.
        backend.clearRules();
        backend.clearRequests();
        backend.addRule(c.rule);
        // The HTTP status does not decide alone. A 400 whose body carries a code counts as the
        // back-end's answer, here 400000, while a 400 without one is unknown, and so is a 502 even
        // though its body holds code 7.
        EXPECT_EQ(codeOf(SettlementApi().orderPay({{"orderId", Json(1)}})), c.code) << c.what;
        // Never sent twice: the transport's own resend of a dropped request would charge again.
        EXPECT_EQ(backend.requestsTo(path).size(), 1) << c.what;
        EXPECT_EQ(last().body.toStdString(), R"({"orderId":1})") << c.what;
        if (!c.code) {
            EXPECT_EQ(lastError.kind, c.kind) << c.what << ": " << lastError.message.toStdString();
        }
        // The same holds for the status check.
        c.rule.path = QStringLiteral("api/store/v1/assistant/order/check-order-pay");
        // Added beside the pay rule, which does not interfere as its path differs.
        backend.addRule(c.rule);
        const auto checked = codeOf(SettlementApi().orderPayStatusCheck({{"orderId", Json(1)}}));
        // Rows of kind Type are skipped, since the two records demand different keys:
        // {"payFinish":false} without needQuery fails as a pay answer but reads as a status. For
        // the others only the presence of a code is compared, not its value.
        if (c.kind == Error::Kind::Io || c.code) {
            EXPECT_EQ(checked.has_value(), c.code.has_value()) << c.what;
        }
    }
    // Checked once after the loop, so it covers both calls in every row, refusals included.
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

// The same for the submit: an answer that never came or cannot be read may
// stand for an order that exists, so it is no refusal.
TEST_F(SettlementApiTest, the_submit_tells_a_lost_answer_from_a_refusal) {
    // Configured here again, so the test does not depend on another one having run before it.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
    const QString path = QStringLiteral("api/store/v1/assistant/order/submit");
    const struct {
        const char* what;
        FixtureRule rule;
        std::optional<qint64> code;  // none: the call fails
    } cases[] = {
        {"dropped", {.path = path, .action = FixtureAction::Drop}, std::nullopt},
        {"status 502", {.path = path, .status = 502, .body = refusal()}, std::nullopt},
        {"an HTML page", {.path = path, .rawBody = QByteArray("<html>gateway</html>"), .contentType = "text/html"}, std::nullopt},
        {"the back-end's refusal", {.path = path, .body = test::parseJson(R"({"code":610021,"msg":"refund first"})")}, 610021},
    };
    for (const auto& c : cases) {
        backend.clearRules();
        backend.clearRequests();
        backend.addRule(c.rule);
        // The 502 row carries the readable code 7 in its body and must still give none; only the
        // last row is a true refusal.
        EXPECT_EQ(codeOf(SettlementApi().orderSubmitV2(OrderSubmitRequest{})), c.code) << c.what;
        // One request even after a dropped connection: the first may have created the order, and a
        // resend could create a second.
        EXPECT_EQ(backend.requestsTo(path).size(), 1) << c.what;
    }
}
