// The member list queries against the fixture back-end: each sends one GET
// with the filter's writing (the dated ones without timeSpan, the filter left
// as it was), the detail queries only "id", a refusal toasts, and the pages
// are read strictly.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/customer/apis/customer_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

// Drives the CustomerApi list and detail calls against a test back-end and checks both directions:
// the request that goes out and the outcome that comes back. A test first adds a rule for a path,
// then makes the call, then inspects the recorded requests, the toasts or the rows read. The
// back-end and the toast list are shared by the cases of a test, so where they are counted they
// are cleared before each case. The clock is fixed at this moment because the expected queries
// spell out its period: 29 days before 2026-12-17 is 2026-11-18.
const QDateTime kListNow(QDate(2026, 12, 17), QTime(10, 30));

// Joins the back-end fixture with the helpers that wait for an outcome. `await` has to be public
// because the lambdas in the case tables call it through a reference to this class.
class CustomerApiListsTest : public test::ApiTest, public test::OutcomeWait {
public:
    // Hands back the whole outcome, so that a test can tell a taken answer, a refusal and an
    // unknown result apart; codeOf serves where the code alone matters.
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        return awaitOutcome(f);
    }
};

// Carries no data key at all, which is the plain form of a refusal. Code and msg together make up
// the expected toast, "[7] refused".
Json listRefusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

// Code 0 marks the answer as a success, so whether the call then succeeds depends on `data` being
// readable.
Json listEnvelopeOf(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// The period of kListNow as the query carries it.
const char* const kListTime = "time=%5B%222026-11-18%2000%3A00%3A00%22%2C%20%222026-12-17%2023%3A59%3A59%22%5D";

// Puts the period where the filter's key order has it. The pieces must bring their own separators:
// `before` ends with & and `after` starts with one, or is empty when time is the last key.
// Decoded, the constant reads ["2026-11-18 00:00:00", "2026-12-17 23:59:59"], including the space
// after the comma.
std::string withListTime(const char* before, const char* after) {
    return std::string(before) + kListTime + after;
}

}  // namespace

// One row per endpoint: its path, the exact query and the call. The query is compared as text, so
// key order, encoding and the difference between a bare key and an empty value all count.
TEST_F(CustomerApiListsTest, every_list_query_sends_its_filter_and_toasts_a_refusal) {
    struct Case {
        const char* path;
        std::string query;
        // Yields the answer's code. An outcome without a code gives an empty optional, which never
        // equals 7, so such a case fails instead of passing unnoticed.
        std::function<std::optional<qint64>(CustomerApiListsTest&, const CustomerApi&)> call;
    };
    const auto balance = BalanceLogReq::initial(kListNow, QStringLiteral("13800000000"));
    const auto coupon = CouponLogReq::initial(kListNow, 77);
    // Made without a mobile, so the keyword is an empty text and travels as `memberKeyword=`. A
    // null would travel as the bare key, like `cardNo` in the order lists.
    const auto credit = CreditLogReq::initial(kListNow);
    const auto gift = GiftCardOrderListReq::initial(kListNow, QStringLiteral("13800000000"));
    const auto card = MemberCardOrderListReq::initial(kListNow);
    const auto stored = StoredOrderListReq::initial(kListNow, QStringLiteral("13800000000"));
    // Page 2 and size 5 differ from the usual 1 and 20, so the query shows that the caller's
    // values are sent. The null QString travels as an empty text, `title=`.
    const MemberCardListReq selector{.title = QString(), .state = -1, .memberId = 77, .page = 2, .pageSize = 5};
    // The lambdas bring the different parameter and answer types down to one signature, which lets
    // a single loop check them all. A new key in a filter has to be added to the query here, at
    // its place in the writing order.
    const Case cases[] = {
        {"api/member/v1/balance/log", withListTime("page=1&pageSize=20&memberKeyword=13800000000&", ""),
         [balance](auto& t, const CustomerApi& a) { return t.codeOf(a.balanceLogGet(balance)); }},
        {"api/member/v1/member/coupon-log", withListTime("page=1&pageSize=20&memberId=77&couponType=0&couponName=&", ""),
         [coupon](auto& t, const CustomerApi& a) { return t.codeOf(a.couponLogGet(coupon)); }},
        {"api/member/v1/credit/log", withListTime("page=1&pageSize=20&memberKeyword=&", ""),
         [credit](auto& t, const CustomerApi& a) { return t.codeOf(a.creditLogGet(credit)); }},
        {"api/application/v1/memberCard/manageList", "memberId=77&page=1&pageSize=20&canUse=1",
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardManageListGet(MemberCardManageListReq::initial(77))); }},
        {"api/member/v1/member/coupon", "memberId=77&page=1&pageSize=20&state=0",
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCouponListGet(MemberCouponListReq::initial(77))); }},
        {"api/application/v1/giftCard/memberCard", "memberId=77&page=1&pageSize=20&exchangeState=0",
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberGiftCardListGet(MemberGiftManageListReq::initial(77))); }},
        {"api/application/v1/memberCard/list", "title=&state=-1&memberId=77&page=2&pageSize=5",
         [selector](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardListGet(selector)); }},
        {"api/application/v1/giftCard/orderList",
         withListTime("cardNo&giftCardId&giftCardName&giftType=0&keywords=&memberInfo=13800000000&onlinePay=0&orderChannel=-999&orderNo=&page=1&pageSize=20&payType=-999&state=-1&storeId&timeType=0&", "&uid"),
         [gift](auto& t, const CustomerApi& a) { return t.codeOf(a.giftCardOrderListGet(gift)); }},
        {"api/application/v1/giftCard/orderDetail", "id=71",
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.giftCardOrderDetailGet(71)); }},
        {"api/application/v1/memberCard/orderList",
         withListTime("by&cardNo&getType=-1&keywords=&memberInfo=&onlinePay=0&orderChannel=-999&orderNo=&page=1&pageSize=20&payType=-999&sort&state=-1&timeType=0&", "&title&userId"),
         [card](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardOrderListGet(card)); }},
        {"api/application/v1/memberCard/orderDetail", "id=81",
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.memberCardOrderDetailGet(81)); }},
        // 21 keys, 12 of them bare.
        {"api/member/v1/balance/order",
         withListTime("", "&channel=0&endTime&requestExport&memberKeyword=13800000000&orderNo=&page=1&pageSize=20&payType&rechargeType&refundUserId&ruleId=-1&startTime&state=-999&storeBalanceId&storeId&storeCashierChannel&storeInfo&timeType&userId&notCheckStoreId=true"),
         [stored](auto& t, const CustomerApi& a) { return t.codeOf(a.storedOrderListGet(stored)); }},
        {"api/member/v1/balance/order-detail", "id=101",
         [](auto& t, const CustomerApi& a) { return t.codeOf(a.balanceOrderDetail(101)); }},
    };
    const CustomerApi api;
    for (const Case& c : cases) {
        // Requests and toasts pile up over the loop; without clearing both, the single request and
        // single toast expected below would hold only for the first case.
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule({.method = "GET", .path = QString::fromLatin1(c.path), .body = listRefusal()});
        // When the outcome is unknown there is no code to show, so the failure message adds the
        // text kept in lastUnknown.
        EXPECT_EQ(c.call(*this, api), 7) << c.path << ": " << (lastUnknown ? lastUnknown->told.toStdString() : "");
        // An ASSERT, because last() below needs a recorded request to refer to.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray("GET")) << c.path;
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_TRUE(r.body.isEmpty()) << c.path;
        // Comparing the whole list also catches a second toast for the same refusal.
        EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[7] refused")}) << c.path;
    }
    // The filters still hold their period.
    EXPECT_EQ(stored.timeSpan->size(), 2);
    EXPECT_EQ(balance.timeSpan->size(), 2);
    EXPECT_EQ(card.timeSpan->size(), 2);
}

// The first keyword holds a space and the characters & = ? #, which would split or cut the query
// if sent raw. The second is long: each of its 1000 characters takes three bytes in UTF-8, so nine
// characters once percent-encoded, about 9000 in all. Both must still go out as one request.
TEST_F(CustomerApiListsTest, a_keyword_travels_encoded_in_one_request) {
    backend.addRule({.path = "api/member/v1/balance/order", .body = listEnvelopeOf(test::loadFixture("StoredOrderListModel"))});
    for (const QString& keyword : {QStringLiteral("王 小&=?#明"), QString(1000, QChar(u'会'))}) {
        backend.clearRequests();
        StoredOrderListReq req = StoredOrderListReq::initial(kListNow);
        req.memberKeyword = keyword;
        auto page = await(CustomerApi().storedOrderListGet(req));
        ASSERT_TRUE(page.taken() && page.taken()->data);
        ASSERT_EQ(backend.requests().size(), 1);
        // queryValue gives the decoded text, so this compares what the back-end would understand
        // and not how it was encoded.
        EXPECT_EQ(last().queryValue(u"memberKeyword"), keyword);
        // ruleId follows the keyword in the query, so finding it intact shows that the keyword did
        // not break the keys after it.
        EXPECT_EQ(last().queryValue(u"ruleId"), QStringLiteral("-1"));
    }
}

// Takes each list endpoint through three answers: a good page, the same page with one broken row,
// and a refusal. The first gives a row count, the second an unknown outcome, the third a known
// outcome without rows.
TEST_F(CustomerApiListsTest, pages_carry_their_rows_and_a_bad_one_fails_the_call) {
    struct Case {
        const char* path;
        const char* fixture;
        std::function<Result<qint64>(CustomerApiListsTest&)> rows;  // the rows read, or unknown
    };
    // The rows of the answer, taken or refused; -1 without data.
    const auto rowsOf = [](auto r) -> Result<qint64> {
        // An unknown outcome becomes an error, which makes the Result false; that is how the loop
        // recognises a page that could not be read.
        if (r.unknown()) return Error::io(r.unknown()->told);
        // Uses -1 because 0 is a real count, that of an empty page.
        if (!r.answer() || !r.answer()->data) return qint64(-1);
        return qint64(r.answer()->data->list.size());
    };
    // Each lambda makes a fresh call whenever it is run, so the loop can change the back-end's
    // rule and run the same one again.
    const Case cases[] = {
        {"api/member/v1/balance/log", "BalanceLogModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().balanceLogGet(BalanceLogReq::initial(kListNow)))); }},
        {"api/member/v1/member/coupon-log", "CouponLogModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().couponLogGet(CouponLogReq::initial(kListNow)))); }},
        {"api/member/v1/credit/log", "CreditLogModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().creditLogGet(CreditLogReq::initial(kListNow)))); }},
        {"api/application/v1/memberCard/manageList", "MemberCardManageListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().memberCardManageListGet(MemberCardManageListReq::initial()))); }},
        {"api/member/v1/member/coupon", "MemberCouponListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().memberCouponListGet(MemberCouponListReq::initial()))); }},
        {"api/application/v1/giftCard/memberCard", "MemberGiftManageListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().memberGiftCardListGet(MemberGiftManageListReq::initial()))); }},
        {"api/application/v1/memberCard/list", "MemberCardListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().memberCardListGet(MemberCardListReq{}))); }},
        {"api/application/v1/giftCard/orderList", "GiftCardOrderListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().giftCardOrderListGet(GiftCardOrderListReq::initial(kListNow)))); }},
        {"api/application/v1/memberCard/orderList", "MemberCardOrderListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().memberCardOrderListGet(MemberCardOrderListReq::initial(kListNow)))); }},
        {"api/member/v1/balance/order", "StoredOrderListModel",
         [rowsOf](auto& t) { return rowsOf(t.await(CustomerApi().storedOrderListGet(StoredOrderListReq::initial(kListNow)))); }},
    };
    for (const Case& c : cases) {
        const Json golden = test::loadFixture(c.fixture);
        const QString path = QString::fromLatin1(c.path);
        // Rules for the same path are added three times in a round, and each call is expected to
        // get the newest one. The order of adding a rule and calling therefore matters.
        backend.addRule({.path = path, .body = listEnvelopeOf(golden)});
        Result<qint64> rows = c.rows(*this);
        ASSERT_TRUE(rows) << c.path << ": " << rows.error().message.toStdString();
        // The expected count is taken from the fixture itself, so adding rows to it needs no
        // change here.
        EXPECT_EQ(*rows, qint64(golden[u"list"].toArray().size())) << c.path;
        // One malformed row fails the whole page.
        backend.addRule({.path = path, .body = listEnvelopeOf(test::edited(golden, QStringLiteral("list/0"), Json(3)))});
        // The envelope still says code 0; it is the row 3, a number where a record belongs, that
        // makes the call fail. A shorter page is not accepted in its place.
        EXPECT_FALSE(c.rows(*this)) << c.path;
        // A refusal without data: that code, no data.
        backend.addRule({.path = path, .body = listRefusal()});
        Result<qint64> refused = c.rows(*this);
        // Unlike the malformed page, a refusal is a known outcome: the Result holds a value, and
        // that value is -1.
        ASSERT_TRUE(refused) << c.path;
        EXPECT_EQ(*refused, -1) << c.path;
    }

    // A refusal that carries a malformed page is the refusal, without the page.
    backend.addRule({.path = "api/member/v1/balance/log",
                     .body = Json::object({{"code", 5}, {"msg", "no"}, {"data", Json::object({{"count", 1}})}})});
    // The data here has a count but no list, so it cannot be read as a page. With code 0 that
    // would make the outcome unknown; with code 5 the refusal stands and only the page is dropped.
    const auto refused = await(CustomerApi().balanceLogGet(BalanceLogReq::initial(kListNow)));
    ASSERT_TRUE(refused.refusal());
    EXPECT_EQ(refused.refusal()->code, 5);
    EXPECT_FALSE(refused.answer());

    backend.addRule({.path = "api/member/v1/balance/order-detail", .body = listEnvelopeOf(test::loadFixture("BalanceOrderDetailResp"))});
    // The detail calls answer with a single record, not a page with a list, so rowsOf does not fit
    // and each record is checked by a value from deep inside it.
    auto detail = await(CustomerApi().balanceOrderDetail(101));
    ASSERT_TRUE(detail.taken() && detail.taken()->data);
    EXPECT_EQ(detail.taken()->data->storeBalanceData.id, 0);
    EXPECT_EQ(detail.taken()->data->reward.couponReward.value.size(), 2);

    backend.addRule({.path = "api/application/v1/memberCard/orderDetail", .body = listEnvelopeOf(test::loadFixture("MemberCardOrderDetailModel"))});
    auto cardDetail = await(CustomerApi().memberCardOrderDetailGet(81));
    ASSERT_TRUE(cardDetail.taken() && cardDetail.taken()->data);
    // The colour arrives as part of the JSON and is read into a colour object; its red part, 0x11,
    // is 17 of 255.
    EXPECT_EQ(cardDetail.taken()->data->fontColor.red(), 0x11);

    backend.addRule({.path = "api/application/v1/giftCard/orderDetail", .body = listEnvelopeOf(test::loadFixture("GiftCardOrderDetailModel"))});
    auto giftDetail = await(CustomerApi().giftCardOrderDetailGet(71));
    ASSERT_TRUE(giftDetail.taken() && giftDetail.taken()->data);
    // Exact comparison of doubles is fine here, since 50 has an exact binary form.
    EXPECT_EQ(giftDetail.taken()->data->giftContent.cashAmount, 50.0);
}
