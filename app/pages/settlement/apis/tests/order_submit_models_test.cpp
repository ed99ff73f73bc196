// Submit body, pay and pay-status answers, the cancel request and custom payments.
#include "model_fixtures.h"
#include "pages/settlement/apis/order_submit_models.h"

#include <gtest/gtest.h>

using namespace kelo;

// Pins the JSON form of the submit, pay, pay-status and cancel records and the totals of custom
// payments. Requests are built in code or from a fixture, turned into Json and mostly compared as
// written text, so key order, nulls and the integer or decimal form of a number all count. Answers
// run through tables of raw JSON, where a flag says whether fromJson accepts the text. The tests
// share no state, so each can run alone.
TEST(OrderSubmitRequest, writes_54_keys_in_order_with_appid_always_null) {
    auto req = OrderConfirmReq::fromJson(test::loadFixture("OrderConfirmReq"));
    ASSERT_TRUE(req);
    const OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(*req);
    const Json j = body.toJson();
    QStringList keys;
    for (const auto& [k, v] : j.toObject()) keys << k;
    // Asserted rather than expected, because keys[4] and keys[45] below index the list directly.
    // With the first and last key they fix the order at four places, so a new field has to go in
    // at its right position and raise this number.
    ASSERT_EQ(keys.size(), 54);
    EXPECT_EQ(keys.first(), u"onAccountPersonId");
    EXPECT_EQ(keys[4], u"appid");
    EXPECT_EQ(keys[45], u"wechatPrice");
    EXPECT_EQ(keys.last(), u"thirdPartyCouponVerifyScene");
    EXPECT_TRUE(j[u"appid"].isNull());
    // Copied from the request; what only the submit step knows is left empty or 0.
    EXPECT_EQ(test::written(j[u"equity"]), test::written(req->equity.toJson()));
    EXPECT_EQ(test::written(j[u"couponIds"]), "[31,32]");
    // Two ids stay together in couponIds and leave couponId at 0; a list of exactly one takes the
    // other route, tested next.
    EXPECT_EQ(j[u"couponId"].toInt(), 0);
    EXPECT_TRUE(j[u"orderGoods"].isNull());
    EXPECT_TRUE(j[u"reverseCheckoutOrderId"].isNull());
    EXPECT_TRUE(j[u"bookTime"].isNull());
    EXPECT_TRUE(j[u"orderServiceFeeNew"].isNull());
    EXPECT_EQ(j[u"autoClearDesk"].toInt(), 0);
    // The type is checked besides the value: this 0 goes out as an integer, whereas wechatPrice
    // below is a decimal and is written 0.0.
    EXPECT_TRUE(j[u"autoClearDesk"].isInt());
    EXPECT_TRUE(j[u"cash"].toBool());
    EXPECT_TRUE(j[u"wechatScanned"].toBool());
    EXPECT_EQ(test::written(j[u"exchangeGoodsData"]), "[]");
    EXPECT_EQ(test::written(j[u"wechatPrice"]), "0.0");
}

TEST(OrderSubmitRequest, a_single_member_coupon_is_sent_as_couponId) {
    OrderConfirmReq req = OrderConfirmReq::initial();
    // The 5 is there to be replaced. With one entry in couponIds, the 31 moves into couponId and
    // the list goes out empty, so the coupon is never sent in both places.
    req.couponId = 5;
    req.couponIds = {31};
    const Json j = OrderSubmitRequest::fromConfirmRequest(req).toJson();
    EXPECT_EQ(j[u"couponId"].toInt(), 31);
    EXPECT_EQ(test::written(j[u"couponIds"]), "[]");
    // Unset pay flags are sent as false, never null.
    req.cash.reset();
    req.wechatPrimaryScan.reset();
    const Json k = OrderSubmitRequest::fromConfirmRequest(req).toJson();
    EXPECT_TRUE(k[u"cash"].isBool());
    EXPECT_TRUE(k[u"wechatPrimaryScan"].isBool());
}

// orderId and payFinish are both required, and a quoted "12" is no number. orderCode may be absent
// or null, but a value of another type, such as 7, fails the whole answer instead of being
// dropped.
TEST(OrderSubmitResp, reads_the_order_id_and_tests_the_order_code) {
    struct Case {
        const char* json;
        bool reads;
    } cases[] = {
        {R"({"orderId":12.0,"payFinish":true,"orderCode":"A1"})", true},
        {R"({"orderId":12,"payFinish":false})", true},
        {R"({"orderId":12,"payFinish":false,"orderCode":null})", true},
        {R"({"orderId":12,"payFinish":false,"orderCode":7})", false},
        {R"({"orderId":12})", false},
        {R"({"payFinish":true})", false},
        {R"({"orderId":"12","payFinish":true})", false},
    };
    for (const auto& c : cases) {
        auto r = OrderSubmitResp::fromJson(test::parseJson(c.json));
        EXPECT_EQ(r.ok(), c.reads) << c.json;
        if (r) {
            // Every row that reads carries the same id, so 12.0 and 12 must both end up as the
            // integer 12.
            EXPECT_EQ(r->orderId, 12) << c.json;
        }
    }
}

// code and msg are needed in every answer, while data may be null or absent, as in a refusal. Once
// data is there it must be an object with both needQuery and payFinish; only codeUrl is optional
// inside it.
TEST(OrderPayInterface, reads_only_complete_pay_answers) {
    struct Case {
        const char* json;
        bool reads;
    } cases[] = {
        {R"({"code":0,"msg":"ok","data":{"codeUrl":"weixin://x","needQuery":true,"payFinish":false}})", true},
        {R"({"code":0,"msg":"ok","data":{"needQuery":false,"payFinish":true}})", true},
        {R"({"code":400000,"msg":"cancelled","data":null})", true},
        {R"({"code":5,"msg":"no"})", true},
        {R"({"code":0,"data":{"needQuery":true,"payFinish":false}})", false},  // no msg
        {R"({"code":0,"msg":"ok","data":{"payFinish":false}})", false},        // no needQuery
        {R"({"code":0,"msg":"ok","data":{"needQuery":true}})", false},         // no payFinish
        {R"({"code":0,"msg":"ok","data":[]})", false},
        {R"({"msg":"ok"})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(OrderPayInterface::fromJson(test::parseJson(c.json)).ok(), c.reads) << c.json;
    // Takes the first row again for the field and write-back checks. That row must therefore stay
    // first and keep its data object, which is dereferenced below without a test.
    auto r = OrderPayInterface::fromJson(test::parseJson(cases[0].json));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data->codeUrl, u"weixin://x");
    EXPECT_EQ(test::written(r->toJson()),
              R"({"code":0,"msg":"ok","data":{"codeUrl":"weixin://x","needQuery":true,"payFinish":false}})");
}

// data is kept as a free map, so unknown keys such as "x" do no harm. payFinish() has three
// results: true, false, or none when the key is missing or no boolean. A 1 thus reads as none, not
// as paid, and the answer itself still reads; a data that is neither object nor null fails it.
TEST(OrderPayResult, keeps_the_status_map_and_reads_payFinish_only_as_a_boolean) {
    struct Case {
        const char* json;
        bool reads;
        std::optional<bool> payFinish;
    } cases[] = {
        {R"({"code":0,"msg":"ok","data":{"payFinish":true,"x":1}})", true, true},
        {R"({"code":0,"msg":"ok","data":{"payFinish":false}})", true, false},
        {R"({"code":0,"msg":"ok","data":{}})", true, std::nullopt},
        {R"({"code":0,"msg":"ok","data":{"payFinish":1}})", true, std::nullopt},
        {R"({"code":0,"msg":"ok","data":null})", true, std::nullopt},
        {R"({"code":0,"msg":"ok"})", true, std::nullopt},
        {R"({"code":0,"msg":"ok","data":"paid"})", false, std::nullopt},
        {R"({"code":0,"data":{"payFinish":true}})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = OrderPayResult::fromJson(test::parseJson(c.json));
        ASSERT_EQ(r.ok(), c.reads) << c.json;
        if (r) {
            EXPECT_EQ(r->payFinish(), c.payFinish) << c.json;
        }
    }
}

TEST(AssistantOrderCancelReq, the_checkout_cancel_sets_three_keys) {
    // The id is larger than 32 bits can hold, so it also shows that order ids travel as 64-bit
    // integers. Unset members are written as null rather than left out.
    EXPECT_EQ(json::toText(AssistantOrderCancelReq::unpaidOrder(9876543210)).toStdString(),
              R"({"closeType":8,"id":9876543210,"isPayment":true,"memberId":null,"orderPrint":null,)"
              R"("reverseCheckoutOrder":null,"reverseCheckoutOrderGoods":null,"reverseCheckoutReason":null})");
    AssistantOrderCancelReq refund;
    refund.closeType = 10;
    refund.id = 5;
    refund.isPayment = false;
    refund.reverseCheckoutOrder = true;
    // Filled by position, so the values depend on the declaration order of the members: num,
    // orderGoodsId, refundType, remark, md5. The missing remark is still written, as null.
    refund.reverseCheckoutOrderGoods = QList<AssistantOrderCancelReverseCheckoutOrderGoods>{{1, 77, 2, std::nullopt, QStringLiteral("m")}};
    EXPECT_EQ(test::written(refund.toJson()[u"reverseCheckoutOrderGoods"]),
              R"([{"num":1,"orderGoodsId":77,"refundType":2,"remark":null,"md5":"m"}])");
}

// A non-empty list wins and is returned as it is. Otherwise a name or a non-zero price makes a
// single item, and with neither the result is empty. An absent list and an empty one count as the
// same.
TEST(CustomPayItem, lists_and_totals_custom_payments) {
    const QList<CustomPayItem> three{{1, 0.1, QStringLiteral("a")}, {2, 0.2, QStringLiteral("b")}, {3, 0.3, QStringLiteral("c")}};
    EXPECT_TRUE(customPayItems(QList<CustomPayItem>{}, QString(), 0).isEmpty());
    EXPECT_TRUE(customPayItems(std::nullopt, QString(), 0).isEmpty());
    const auto one = customPayItems(QList<CustomPayItem>{}, QString(), 5);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(test::written(one.front().toJson()), R"({"customPayType":0,"customPayPrice":5.0,"customPayName":""})");
    const auto named = customPayItems(std::nullopt, QStringLiteral("Book"), 0);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.front().customPayName, u"Book");
    // Three items, not four: the loose name and price are ignored once the list has entries.
    EXPECT_EQ(customPayItems(three, QStringLiteral("x"), 9).size(), 3);

    EXPECT_EQ(customPayPriceSum(std::nullopt, 7.5), 7.5);
    EXPECT_EQ(customPayPriceSum(QList<CustomPayItem>{}, 7.5), 7.5);
    EXPECT_EQ(customPayPriceSum(three, 7.5), 0.6);  // not 0.6000000000000001
    // EXPECT_EQ compares doubles exactly, so the sum must be the very double that the literal
    // 98667.13 stands for. A remainder from binary addition, however small, fails here.
    EXPECT_EQ(customPayPriceSum(QList<CustomPayItem>{{0, 90493.48, {}}, {0, 8173.65, {}}}, 0), 98667.13);
}
