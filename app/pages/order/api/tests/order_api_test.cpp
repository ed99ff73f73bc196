// OrderApi against the fixture back-end: the list query's wire form (time
// text, mall routing, area pairs, bare null keys), each query's request and
// the print counts derived from the print log.
#include "api_test_support.h"
#include "model_fixtures.h"
#include "pages/order/api/order_api.h"

#include <functional>

using namespace kelo;
using kelo::fixture::FixtureAction;

namespace order_api_test {

// Wraps a bare record in the envelope of an accepted answer, code 0. The namespace around it keeps
// it apart from the functions of the same name in the other test files if they are linked
// together.
Json ok(Json data) {
    return Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}});
}

using test::outcomeWords;

// Gives the fixture's query for the cases to edit. A function with a result cannot use ASSERT_*,
// so an unreadable fixture is recorded by EXPECT_TRUE and a default query is returned instead of
// dereferencing an empty result.
OrderListReq listQuery() {
    auto q = OrderListReq::fromJson(test::loadFixture("OrderListReq"));
    EXPECT_TRUE(q);
    OrderListReq out = q ? *q : OrderListReq{};
    // Area pairs go out for a 0 here; the cases below show that null and 1 both drop them.
    out.isGoodsBooking = 0;  // an ordinary list
    return out;
}

class OrderApiTest : public test::ApiTest {
protected:
    // A later rule for the same method and path takes over from an earlier one: this is how a test
    // replaces SetUp's page with a refusal or a broken page. The path may be given with or without
    // its leading slash.
    void answer(const char* method, const char* path, Json body) {
        backend.addRule({.method = method, .path = QString::fromLatin1(path), .body = std::move(body)});
    }
    void SetUp() override {
        test::ApiTest::SetUp();
        // Both list paths answer with the same page, so a wrongly routed query still gets a good
        // answer; a test has to compare the recorded path to notice it.
        const Json page = test::loadFixture("OrderListInterface");
        answer("GET", "api/order/v1/order/list", page);
        answer("GET", "api/application/v1/shop/orderList", page);
    }
};

TEST_F(OrderApiTest, list_query_time_text_routing_and_area_pairs) {
    struct Case {
        const char* what;
        std::function<void(OrderListReq&)> edit;
        const char* path;
        const char* time;   // the time parameter, decoded
        int areaPairs;      // areaCodeId pairs sent
    };
    // The span's ends are widened to whole days: the end 2026-12-19 08:00 goes out as 2026-12-19
    // 23:59:59, its clock time dropped. With timeType 5 the days go without times. The baseline's
    // two area pairs disappear for the mall, a null isShop, a booking, a null isGoodsBooking,
    // orderType -2 and an empty area list.
    const Case cases[] = {
        {"order time, one day", [](OrderListReq&) {}, "/api/order/v1/order/list",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 2},
        {"business date", [](OrderListReq& q) { q.timeType = 5; }, "/api/order/v1/order/list",
         R"(["2026-12-17", "2026-12-17"])", 2},
        {"two days", [](OrderListReq& q) { (*q.timeSpan)[1] = QDateTime(QDate(2026, 12, 19), QTime(8, 0)); },
         "/api/order/v1/order/list", R"(["2026-12-17 00:00:00", "2026-12-19 23:59:59"])", 2},
        {"mall", [](OrderListReq& q) { q.isShop = 1; }, "/api/application/v1/shop/orderList",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 0},
        {"isShop null", [](OrderListReq& q) { q.isShop.reset(); }, "/api/order/v1/order/list",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 0},
        {"booking", [](OrderListReq& q) { q.isGoodsBooking = 1; }, "/api/order/v1/order/list",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 0},
        {"booking null", [](OrderListReq& q) { q.isGoodsBooking.reset(); }, "/api/order/v1/order/list",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 0},
        {"platform orders", [](OrderListReq& q) { q.orderType = -2; }, "/api/order/v1/order/list",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 0},
        {"no area", [](OrderListReq& q) { q.areaCodeId.clear(); }, "/api/order/v1/order/list",
         R"(["2026-12-17 00:00:00", "2026-12-17 23:59:59"])", 0},
    };
    const OrderApi api;
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of 1 below speaks for this call alone.
        backend.clearRequests();
        OrderListReq q = listQuery();
        c.edit(q);
        EXPECT_EQ(await(outcomeWords(api.orderListGetV2(q))).toStdString(), "") << c.what;
        ASSERT_EQ(backend.requests().size(), 1) << c.what;
        const auto& r = last();
        EXPECT_EQ(r.path.toStdString(), c.path) << c.what;
        EXPECT_EQ(r.queryValue(u"time").value_or(QString()).toStdString(), c.time) << c.what;
        // The call writes the text it built back into the query passed to it, so q has to be a
        // named object that can be read after the await.
        EXPECT_EQ(q.time->toStdString(), c.time) << c.what << ": the caller's query keeps the text";
        // Counted with the equals sign, so a bare null key would not pass for a pair.
        EXPECT_EQ(r.query.count(QStringLiteral("areaCodeId=")), c.areaPairs) << c.what;
        EXPECT_FALSE(r.query.contains(u"timeSpan")) << c.what;
        // Nulls go as bare keys, -999 as it is, the mall flag stays.
        EXPECT_TRUE(r.query.startsWith(u"activityType=-999&allBalanceRefund&balancePay&balanceRefund&cardId=-999"))
            << r.query.toStdString();
        EXPECT_TRUE(r.query.contains(u"&orderKeyword&")) << c.what;
    }
    EXPECT_TRUE(nav.toasts.isEmpty());
}

// A missing span (-1 here), an empty one and a single day all end in a failure with nothing
// recorded by the back-end, because the time text needs both ends.
TEST_F(OrderApiTest, list_query_without_two_days_fails_before_sending) {
    const OrderApi api;
    for (int days : {-1, 0, 1}) {
        OrderListReq q = listQuery();
        if (days < 0) q.timeSpan.reset();
        else q.timeSpan->resize(days);
        EXPECT_NE(await(outcomeWords(api.orderListGetV2(q))), QString()) << days;
    }
    EXPECT_TRUE(backend.requests().isEmpty());
}

// This list takes a ready JSON map. The integer 1 under isShop leads to the mall path, while the
// text "1", a 0 and a missing key lead to the ordinary one.
TEST_F(OrderApiTest, ready_map_list_routes_by_integer_mall_flag_silently) {
    struct Case {
        Json::Object query;
        const char* path;
    };
    const Case cases[] = {
        {{{"page", 1}, {"isShop", 1}}, "/api/application/v1/shop/orderList"},
        {{{"page", 1}, {"isShop", "1"}}, "/api/order/v1/order/list"},
        {{{"page", 1}, {"isShop", 0}}, "/api/order/v1/order/list"},
        {{{"page", 1}}, "/api/order/v1/order/list"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(await(outcomeWords(OrderApi().orderListGet(c.query))).toStdString(), "");
        EXPECT_EQ(last().path.toStdString(), c.path);
    }
    answer("GET", "api/order/v1/order/list", Json::object({{"code", 500}, {"msg", "忙"}}));
    auto refused = await(OrderApi().orderListGet({{"page", 1}}));
    ASSERT_TRUE(refused.refusal());
    EXPECT_EQ(refused.refusal()->code, 500);
    EXPECT_TRUE(nav.toasts.isEmpty()) << "the ready-map list is silent";
    // A page whose row misses a key fails as a whole.
    Json broken = test::loadFixture("OrderListInterface");
    // Just the second row is damaged, which shows that one bad row costs the good ones too.
    broken.find(u"data")->find(u"list")->toArray()[1].remove(u"orderNo");
    answer("GET", "api/order/v1/order/list", broken);
    OrderListReq q = listQuery();
    const auto unread = await(OrderApi().orderListGetV2(q));
    ASSERT_TRUE(unread.unknown());
    // An answer that arrives but cannot be read counts as unknown, marked by answerUnread, and not
    // as a refusal.
    EXPECT_TRUE(unread.unknown()->answerUnread);
    // The outcome above is checked by its flag; reading the same JSON directly gives the message,
    // which names the type and the key.
    const Result<OrderListInterface> read = OrderListInterface::fromJson(broken);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.indexOf(u"OrderListItem.orderNo: missing"), -1);
}

// The expected query and body are exact text, so the order of the keys is checked as well as their
// values.
TEST_F(OrderApiTest, every_query_sends_its_request) {
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;
        Json answer;
        std::function<Future<QString>(const OrderApi&)> call;
    };
    const Json rider = Json::parse(R"({"deliveryMobile":"139","deliveryName":"李骑手","deliveryPrice":5,"deliveryType":9})").value();
    const Json logs = Json::parse(R"({"count":1,"list":[{"createTime":"2026-12-17 10:00:00","id":1,"orderId":70001,"printNum":2,"templateType":1}],"totalPrintNum":2})").value();
    const Json sendInfo = Json::parse(R"({"address":{"address":"文三路 90 号","addressNumber":"3 楼","mobile":"138","name":"张先生","sex":1,"tag":0},"deliverList":[{"deliverName":"达达","deliverType":2}]})").value();
    // The Interface fixtures are whole envelopes already; the Model fixture and the hand-written
    // records get theirs from ok().
    const Case cases[] = {
        {"GET", "/api/order/v1/order/detail", "id=70001&notCheckStoreId=false", "",
         test::loadFixture("OrderDetailInterface"), [](const OrderApi& a) { return outcomeWords(a.orderDetailGet(70001, false)); }},
        {"GET", "/api/order/v1/order/detail", "id=70001&notCheckStoreId=true", "",
         test::loadFixture("OrderDetailInterface"), [](const OrderApi& a) { return outcomeWords(a.orderDetailGet(70001, true)); }},
        {"POST", "/api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo", "", R"({"orderId":70001})", ok(rider),
         [](const OrderApi& a) { return outcomeWords(a.thirdOrderDeliveryInfoGet(70001)); }},
        {"GET", "/api/brand/v1/printer/store/brandPrinterTimesLogList", "orderId=70001", "", ok(logs),
         [](const OrderApi& a) { return outcomeWords(a.brandPrinterTimesLogList(70001)); }},
        {"POST", "/api/order/v1/refund/calc-refund-data", "", R"({"orderId":70001,"partRefund":true,"partRefundGoods":[{"orderGoodsId":-9001}]})",
         test::loadFixture("OrderRefundDataCalcInterface"), [](const OrderApi& a) {
             return outcomeWords(a.orderRefundDataCalc(Json::object({{"orderId", 70001}, {"partRefund", true},
                 {"partRefundGoods", Json::array({Json::object({{"orderGoodsId", kDeliveryFeeOrderGoodsId}})})}})));
         }},
        {"GET", "/api/order/v1/refund/get-can-refund", "orderId=70001", "", ok(test::loadFixture("OrderCanRefundInfoModel")),
         [](const OrderApi& a) { return outcomeWords(a.orderCanRefundInfoGet(70001)); }},
        {"GET", "/api/order/v1/order/send-info", "id=70001", "", ok(sendInfo),
         [](const OrderApi& a) { return outcomeWords(a.orderSendInfoGet(70001)); }},
    };
    const OrderApi api;
    for (const Case& c : cases) {
        backend.clearRequests();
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

TEST_F(OrderApiTest, print_counts_from_the_log_zero_on_a_refusal_and_fail_on_an_unreadable_log) {
    const char* path = "api/brand/v1/printer/store/brandPrinterTimesLogList";
    // The templateType 19 row, printed once, gives preOrderPrint 1. The two templateType 2 rows, 3
    // and 5, give kitchenPrint 5: they are not added up to 8, and the log's totalPrintNum of 9
    // goes into neither count.
    answer("GET", path, ok(Json::parse(R"({"count":3,"list":[
        {"createTime":"","id":1,"orderId":9,"printNum":1,"templateType":19},
        {"createTime":"","id":2,"orderId":9,"printNum":3,"templateType":2},
        {"createTime":"","id":3,"orderId":9,"printNum":5,"templateType":2}],"totalPrintNum":9})").value()));
    auto counts = await(OrderApi().orderPrintCountGet(9, 0, 1));
    ASSERT_TRUE(counts.taken());
    EXPECT_EQ(*counts.taken(), (OrderPrintCount{.preOrderPrint = 1, .kitchenPrint = 5}));

    answer("GET", path, Json::object({{"code", 40001}, {"msg", "无权限"}}));
    // Refused, the log's envelope carries no counts: the callers show zeros.
    auto refused = await(OrderApi().orderPrintCountGet(9, 0, 1));
    ASSERT_TRUE(refused.refusal());
    ASSERT_TRUE(refused.answer());
    // The zero counts come along with the refusal through answer(), so a caller tells them from
    // counts read out of a log by asking refusal() as well.
    EXPECT_EQ(*refused.answer(), OrderPrintCount{});

    // This log lacks count, totalPrintNum and the row's templateType. It gives an unknown outcome
    // instead of zeros, which would look like an order that was not printed yet.
    answer("GET", path, ok(Json::parse(R"({"list":[{"createTime":"","id":1,"orderId":9,"printNum":1}]})").value()));
    const auto unread = await(OrderApi().orderPrintCountGet(9, 0, 1));
    ASSERT_TRUE(unread.unknown());
    EXPECT_TRUE(unread.unknown()->answerUnread);
}

}  // namespace order_api_test
