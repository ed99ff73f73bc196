// Every brand-coupon endpoint against the fixture back-end: the request as
// it reaches the back-end (the filter's bare keys, ids[] once per id), the
// toast switch and the strict reading of the answers.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

// A case makes a call, waits for its outcome, then reads backend for the request that arrived and
// nav for the toasts the call left.
class SendCouponApiTest : public test::ApiTest, public test::OutcomeWait {
public:
    // Unlike codeOf, which the request table uses to reduce an outcome to its code, this keeps the
    // whole outcome, so a case can look into its data or its unknown state.
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        return awaitOutcome(f);
    }
};

// Any code but the 0 of envelopeOf would do; this one comes back as the outcome's code 7 and as
// the toast "[7] refused".
Json refusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

Json envelopeOf(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

}  // namespace

// Each row is one call with the exact request it must produce. The back-end refuses them all, so
// one row checks method, path, query and body on the way out, and the code and the toast on the
// way back.
TEST_F(SendCouponApiTest, every_method_sends_its_request_and_shows_a_refusal) {
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;  // "" for none
        std::function<std::optional<qint64>(SendCouponApiTest&, const SendCouponApi&)> call;
    };
    // With no filter set the keys still go out, without an equals sign: couponType&effective&name,
    // beside page=1 and pageSize=20.
    CouponListReq emptyFilter;  // nothing but the page
    const Json::Object sendBody{{"memberId", Json(77)},
                                {"coupons", Json::array({Json::object({{"couponId", 501}, {"total", 2}}),
                                                         Json::object({{"couponId", 502}, {"total", 1}})})}};
    // The queries are compared as raw text, so the order of the keys and their encoding count:
    // ids%5B%5D is ids[] percent-encoded, and the ids 3 and 8 give it twice.
    const Case cases[] = {
        {"GET", "api/member/v1/coupon/list", "couponType=0&effective=0&name=&page=1&pageSize=20&sendType=2&storeId=-999", "",
         [](auto& t, const SendCouponApi& a) { return t.codeOf(a.couponListGet(CouponListReq::forCouponSending())); }},
        {"GET", "api/member/v1/coupon/list", "couponType=0&effective=0&name=&page=1&pageSize=500&sendType=4&storeId=-999", "",
         [](auto& t, const SendCouponApi& a) { return t.codeOf(a.couponListGet(CouponListReq::forTopUpRewards())); }},
        {"GET", "api/member/v1/coupon/list", "couponType&effective&name&page=1&pageSize=20&sendType&storeId", "",
         [emptyFilter](auto& t, const SendCouponApi& a) { return t.codeOf(a.couponListGet(emptyFilter)); }},
        {"GET", "api/member/v1/coupon/list-by-id", "ids%5B%5D=3&ids%5B%5D=8", "",
         [](auto& t, const SendCouponApi& a) { return t.codeOf(a.getCouponListById({3, 8})); }},
        {"POST", "api/member/v1/member/coupon-send", "",
         R"({"memberId":77,"coupons":[{"couponId":501,"total":2},{"couponId":502,"total":1}]})",
         [sendBody](auto& t, const SendCouponApi& a) { return t.codeOf(a.couponSend(sendBody)); }},
    };
    const SendCouponApi api;
    for (const Case& c : cases) {
        // Requests and toasts are emptied for each row, since the checks below expect exactly one
        // of each.
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path), .body = refusal()});
        EXPECT_EQ(c.call(*this, api), 7) << c.path;
        // Asserted rather than expected, so that last() is not read when no request arrived.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[7] refused")}) << c.path;
    }
}

// The names hold the characters that structure a query, which must come back whole after decoding,
// and 1000 characters that must still fit one request. sendType is read as well, to show that the
// name did not spill into the keys around it.
TEST_F(SendCouponApiTest, a_coupon_name_travels_encoded_in_one_request) {
    backend.addRule({.path = "api/member/v1/coupon/list", .body = envelopeOf(test::loadFixture("CouponInfoResp"))});
    const struct {
        QString name;
    } cases[] = {{QStringLiteral("满减 券&=?#")}, {QString(1000, QChar(u'券'))}, {QStringLiteral("a+b%c")}};
    for (const auto& c : cases) {
        backend.clearRequests();
        CouponListReq req = CouponListReq::forCouponSending();
        req.name = c.name;
        auto page = await(SendCouponApi().couponListGet(req));
        ASSERT_TRUE(page.taken() && page.taken()->data);
        ASSERT_EQ(backend.requests().size(), 1);
        EXPECT_EQ(last().queryValue(u"name"), c.name);
        EXPECT_EQ(last().queryValue(u"sendType"), QStringLiteral("2"));
    }
}

TEST_F(SendCouponApiTest, answers_carry_their_records_and_a_bad_one_fails_the_call) {
    backend.addRule({.path = "api/member/v1/coupon/list", .body = envelopeOf(test::loadFixture("CouponInfoResp"))});
    auto page = await(SendCouponApi().couponListGet(CouponListReq::forCouponSending()));
    ASSERT_TRUE(page.taken() && page.taken()->data);
    const CouponInfoResp& coupons = *page.taken()->data;
    ASSERT_EQ(coupons.list.size(), 2);
    // The fixture sets total on its first coupon and not on its second, so both states of the
    // optional are read.
    EXPECT_EQ(coupons.list[0].total, 1);
    EXPECT_FALSE(coupons.list[1].total);

    backend.addRule({.path = "api/member/v1/coupon/list-by-id", .body = envelopeOf(test::loadFixture("BrandCouponListByIdsResp"))});
    auto byId = await(SendCouponApi().getCouponListById({3, 8}));
    ASSERT_TRUE(byId.taken() && byId.taken()->data);
    const BrandCouponListByIdsResp& found = *byId.taken()->data;
    ASSERT_EQ(found.list.size(), 2);
    EXPECT_EQ(found.list[1].id, 8);
    // The lookup's second coupon reads without a store list, while a null in the list answer below
    // fails the whole call.
    EXPECT_FALSE(found.list[1].storeList);

    // A store list of null is refused in the list answer, whose stores are required.
    Json broken = test::edited(test::loadFixture("CouponInfoResp"), QStringLiteral("list/1/storeList"), Json());
    backend.addRule({.path = "api/member/v1/coupon/list", .body = envelopeOf(broken)});
    // One bad store list in the second coupon makes the whole outcome unknown; the good first
    // coupon is not handed over on its own.
    EXPECT_TRUE(await(SendCouponApi().couponListGet(CouponListReq::forCouponSending())).unknown());

    // The send answer's data is not read.
    backend.addRule({.path = "api/member/v1/member/coupon-send", .body = test::parseJson(R"({"code":0,"msg":"ok","data":[1,2]})")});
    auto sent = await(SendCouponApi().couponSend({{"memberId", Json(1)}}));
    EXPECT_TRUE(sent.taken());
    // A code as text is no answer that reads: unknown, never a success nor a refusal.
    backend.addRule({.path = "api/member/v1/member/coupon-send", .body = test::parseJson(R"({"code":"0","msg":"ok"})")});
    auto textCode = await(SendCouponApi().couponSend({{"memberId", Json(1)}}));
    EXPECT_TRUE(textCode.unknown());
}

// Coupons sent whose answer was lost: unknown, told by the page (not the
// client), and never a second send (the member would get them twice).
TEST_F(SendCouponApiTest, a_lost_send_answer_is_unknown_and_the_coupons_go_out_once) {
    using namespace std::chrono_literals;
    // The answers below do not arrive whole, so a receive timeout of 300 ms keeps the waiting
    // short, while connecting and sending keep 2 s.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 300ms});
    const QString path = QStringLiteral("api/member/v1/member/coupon-send");
    for (const fixture::FixtureAction action :
         {fixture::FixtureAction::Drop, fixture::FixtureAction::Stall, fixture::FixtureAction::Truncate}) {
        // The three rounds differ only in the action on the same path, so the rule of the round
        // before must go first.
        backend.clearRules();
        backend.clearRequests();
        nav.toasts.clear();
        // The body says code 0, a success, so an unknown outcome can only come from what the
        // action does to the answer.
        backend.addRule({.path = path, .body = Json::object({{"code", 0}, {"msg", "ok"}}), .action = action});
        auto sent = await(SendCouponApi().couponSend({{"memberId", Json(1)}}));
        ASSERT_TRUE(sent.unknown()) << int(action);
        EXPECT_FALSE(sent.unknown()->told.isEmpty()) << int(action);
        EXPECT_EQ(backend.requestsTo(path).size(), 1) << int(action);
        EXPECT_TRUE(nav.toasts.isEmpty()) << int(action);
    }
}
