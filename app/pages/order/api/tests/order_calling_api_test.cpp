// OrderCallingApi against the fixture back-end: each method's request on the
// wire and the reading of its answer.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/order/api/order_calling_api.h"

#include <functional>

using namespace kelo;

namespace order_calling_api_test {

// Wraps data in an accepted envelope; the three changes are answered with ok(nullptr), as no
// record is read from their answers.
Json ok(Json data) {
    return Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}});
}

using test::outcomeWords;

// Page and page size are the parts the tests vary. The search text holds a space so that its
// escaping shows: "A 1" goes out as A%201, and the colons of the times as %3A.
OrderCallingLsReq query(std::optional<qint64> page, std::optional<qint64> pageSize) {
    OrderCallingLsReq q;
    q.endTime = QStringLiteral("2026-12-17 23:59:59");
    q.startTime = QStringLiteral("2026-12-17 00:00:00");
    q.page = page;
    q.pageSize = pageSize;
    q.status = 30;
    q.orderType = -1;
    q.orderChannel = 0;
    q.keywords = QStringLiteral("A 1");
    return q;
}

class OrderCallingApiTest : public test::ApiTest {
protected:
    void answer(const char* method, const char* path, Json body) {
        backend.addRule({.method = method, .path = QString::fromLatin1(path), .body = std::move(body)});
    }
};

TEST_F(OrderCallingApiTest, every_method_sends_its_request) {
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;
        Json answer;
        std::function<Future<QString>(const OrderCallingApi&)> call;
    };
    // Query and body are compared as exact text, key order included. The finish appears in both of
    // its uses, several ids with call false and one id with call true, and sends an array in both.
    const Case cases[] = {
        {"GET", "/api/application/v1/mealScreen/orderList",
         "endTime=2026-12-17%2023%3A59%3A59&page=1&pageSize=20&startTime=2026-12-17%2000%3A00%3A00&status=30"
         "&orderType=-1&orderChannel=0&keywords=A%201",
         "", ok(test::loadFixture("OrderCallingLsResp")),
         [](const OrderCallingApi& a) { return outcomeWords(a.orderCallingLsGet(query(1, 20))); }},
        // The page's single-shot query: page 0, no page size, no search text.
        {"GET", "/api/application/v1/mealScreen/orderList",
         "endTime=2026-12-17%2023%3A59%3A59&page=0&pageSize&startTime=&status=-1&orderType&orderChannel&keywords", "",
         ok(test::loadFixture("OrderCallingLsResp")), [](const OrderCallingApi& a) {
             // What is not set here shows the defaults on the wire: startTime is an empty text and
             // keeps its equals sign (startTime=), status is -1, and the null pageSize, orderType,
             // orderChannel and keywords go as bare keys.
             OrderCallingLsReq q;
             q.endTime = QStringLiteral("2026-12-17 23:59:59");
             q.page = 0;
             return outcomeWords(a.orderCallingLsGet(q));
         }},
        {"POST", "/api/application/v1/mealScreen/mealScreenOneClickFinish", "", R"({"orderId":[88012,88003],"call":false})",
         ok(nullptr), [](const OrderCallingApi& a) { return outcomeWords(a.orderCallingFinish({88012, 88003}, false)); }},
        {"POST", "/api/application/v1/mealScreen/mealScreenOneClickFinish", "", R"({"orderId":[5],"call":true})",
         ok(nullptr), [](const OrderCallingApi& a) { return outcomeWords(a.orderCallingFinish({5}, true)); }},
        {"POST", "/api/application/v1/mealScreen/incrementOrderStatus", "", R"({"orderId":88012})", ok(nullptr),
         [](const OrderCallingApi& a) { return outcomeWords(a.orderChangeStatus(88012)); }},
        {"POST", "/api/application/v1/mealScreen/mealScreenCallAgain", "", R"({"orderId":88003})", ok(nullptr),
         [](const OrderCallingApi& a) { return outcomeWords(a.orderCallingRepeat(88003)); }},
    };
    const OrderCallingApi api;
    for (const Case& c : cases) {
        backend.clearRequests();
        // The list and finish paths come twice in the table and get their rule again, so it has to
        // be added inside the loop, before the call.
        answer(c.method, c.path, c.answer);
        EXPECT_EQ(await(c.call(api)).toStdString(), "") << c.path;
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(r.path.toStdString(), c.path);
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
    }
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

TEST_F(OrderCallingApiTest, list_replies_are_read_or_fail_whole) {
    Json bare = test::loadFixture("OrderCallingLsResp");
    // The two lists may be absent and then read as empty, while finishCount, still in the fixture,
    // must come through as 7.
    bare.remove(u"list");
    bare.remove(u"makingOrderId");
    answer("GET", "api/application/v1/mealScreen/orderList", ok(bare));
    auto outcome = await(OrderCallingApi().orderCallingLsGet(query(0, std::nullopt)));
    const auto* r = outcome.taken();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->data);
    EXPECT_TRUE(r->data->list.isEmpty());
    EXPECT_TRUE(r->data->makingOrderId.isEmpty());
    EXPECT_EQ(r->data->finishCount, 7);

    Json broken = test::loadFixture("OrderCallingLsResp");
    // A row's code is required: the second row without it fails the whole list, unlike the absent
    // lists above.
    broken.find(u"list")->toArray()[1].remove(u"code");
    answer("GET", "api/application/v1/mealScreen/orderList", ok(broken));
    auto failed = await(OrderCallingApi().orderCallingLsGet(query(0, std::nullopt)));
    ASSERT_TRUE(failed.unknown());
    EXPECT_TRUE(failed.unknown()->answerUnread);
    // ok() takes its own copy of broken, so the same JSON can be read again here for the message,
    // which the outcome's flag does not give.
    const auto read = BaseApiModelEx<OrderCallingLsResp>::fromJson(ok(broken));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.indexOf(u"MealScreenOrderListItem.code: missing"), -1) << read.error().message.toStdString();

    // An answer that does not read is told as a network failure.
    EXPECT_EQ(nav.toasts.size(), 1);
    // Cleared so that the exact comparison at the end sees the refusal's toast alone.
    nav.toasts.clear();

    // A refusal carries its code; the client has shown it.
    answer("POST", "api/application/v1/mealScreen/incrementOrderStatus", Json::object({{"code", 5001}, {"msg", "状态错误"}}));
    auto refused = await(OrderCallingApi().orderChangeStatus(1));
    ASSERT_TRUE(refused.refusal());
    EXPECT_EQ(refused.refusal()->code, 5001);
    // The toast puts the answer's code in brackets before its msg.
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[5001] 状态错误")});
}

}  // namespace order_calling_api_test
