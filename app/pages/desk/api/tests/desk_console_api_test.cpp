// Every desk operation against the fixture back-end: the request as it
// reaches the back-end (method, path, query or body with its keys in order
// and its nulls), the client's toast on a refusal, and the answers' records.
#include "desk_api_test_support.h"
#include "pages/desk/api/desk_console_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Adds nothing of its own; it gives the suite its name and brings in codeOf and lastError together
// with the base fixture's back-end and toasts.
class DeskConsoleApiTest : public test::DeskApiTest {};

using test::deskAnswer;
using test::deskRefusal;

}  // namespace

// Driven by a table: each row holds the request expected on the wire and the call that should
// cause it. The back-end refuses each call with code 7, which needs no data record, so one answer
// fits operations with quite different replies and the refusal's toast is checked in the same
// pass.
TEST_F(DeskConsoleApiTest, every_operation_sends_its_one_request_and_shows_a_refusal) {
    // The texts are plain pointers, so whatever a row points to must outlive the loop below; that
    // is why the built bodies are kept in named local strings. The call returns a bare code
    // because the operations answer with different types, and codeOf brings them down to one.
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;  // "" for none
        std::function<std::optional<qint64>(DeskConsoleApiTest&, const DeskConsoleApi&)> call;
    };
    // Fills a few optional fields and leaves the discount and coupon lists empty, so the body
    // mixes values with unset fields.
    DeskOrderAddReq add;
    add.deskId = 5;
    add.remark = u"no chilli"_s;
    add.cashierEquipmentId = u"EQ-1"_s;
    add.goodsPrinter = QList<AssistantSubmitOrderGoodsPrinter>{{3, 31}};
    // Written by the record's own JSON writer, so this row checks that the record reaches the
    // back-end unaltered; the rows with a literal body also pin the key names and their order.
    const std::string addText = json::toText(add).toStdString();
    // The same record type as the dish batch, sent to another endpoint with just the desk set.
    DeskOrderAddReq discount;
    discount.deskId = 5;
    const std::string discountText = json::toText(discount).toStdString();
    // Sets one of the three optional refund flags and leaves the two coupon flags empty, so that
    // both kinds go through the request.
    DeskGoodsRefundReq refund;
    refund.id = 31;
    refund.refundTotal = 1;
    refund.refundGoodsDiscount = true;
    const std::string refundText = json::toText(refund).toStdString();
    // Filled by position in the order DeskDepositSubmitReq declares its fields: 11 is the desk
    // order, 50 the price and the last 1 the sex. Reordering the struct would shift these values,
    // in places without a compile error.
    DeskDepositSubmitReq deposit{true, u"Li"_s, u"138"_s, std::nullopt, 11, true, 50, u""_s, 1};
    const std::string depositText = json::toText(deposit).toStdString();
    // Joins service type 1 and leaves the others alone. The expected body further down lists all
    // five types, the untouched ones with join false, so an unset type is sent as not joined and
    // not left out.
    DeskServiceFeeSaveReq save;
    save.deskId = 5;
    save.serviceType1.join = true;

    // An operation has a second row where its arguments change the shape of the request: desk-list
    // with a keyword or filter, order-clear with and without its optional arguments, and
    // getServiceFee by desk or by order.
    const Case cases[] = {
        {"GET", "api/store/v1/assistant/desk/desk-area", "", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskAreaForConsole()); }},
        {"GET", "api/store/v1/assistant/desk/desk-list", "areaId=-1&name=&state=-1", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskListForConsole({})); }},
        {"GET", "api/store/v1/assistant/desk/desk-list", "areaId=-1&name=a%26b%3Dc%3F%23%20%E6%A1%8C&state=-1", "",
         [](auto& t, const DeskConsoleApi& a) {
             // A raw & or = in the keyword would split the query and a # would cut it off, so each
             // must arrive escaped: & as %26, = as %3D, ? as %3F, # as %23, the space as %20 and
             // not +, and 桌 as its three UTF-8 bytes.
             return t.codeOf(a.deskListForConsole({-1, u"a&b=c?# 桌"_s, -1}));
         }},
        {"GET", "api/store/v1/assistant/desk/desk-list", "areaId=-1&name=dt%20a1&state=-1", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskListForConsole({-1, u"dt a1"_s, -1})); }},
        {"GET", "api/store/v1/assistant/desk/desk-list", "areaId=3&name=&state=2", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskListForConsole({3, u""_s, 2})); }},
        {"GET", "api/store/v1/assistant/desk/desk-order", "deskId=5", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderDetail(5)); }},
        {"POST", "api/store/v1/assistant/desk/order-open", "",
         R"({"deskId":5,"diningNum":3,"remark":"","reserveDeskOrderId":0,"memberId":0})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOpen(5, 3, 0, u""_s, 0)); }},
        {"POST", "api/store/v1/assistant/order/add-desk-order", "", addText.c_str(),
         [add](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderAdd(add)); }},
        {"POST", "api/store/v1/assistant/desk/order-discount-save", "", discountText.c_str(),
         [discount](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskDiscountSave(discount)); }},
        {"POST", "api/store/v1/assistant/desk/desk-order-set-remark", "", R"({"deskId":5,"remark":"VIP"})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.openDeskRemarkEdit(5, u"VIP"_s)); }},
        {"POST", "api/store/v1/assistant/desk/edit-dining-num", "", R"({"deskId":5,"diningNum":4})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskDiningNumEdit(5, 4)); }},
        {"POST", "api/store/v1/assistant/desk/desk-link-member", "", R"({"deskId":5,"memberId":0})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskLinkMember(5, 0)); }},
        {"POST", "api/store/v1/assistant/desk/order-clear", "",
         R"({"deskId":5,"remark":"done","print":null,"refundType":null})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskClose(5, u"done"_s)); }},
        {"POST", "api/store/v1/assistant/desk/order-clear", "",
         R"({"deskId":5,"remark":"left","print":true,"refundType":1})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskClose(5, u"left"_s, true, 1)); }},
        {"POST", "api/store/v1/assistant/desk/order-transfer", "", R"({"deskOrderId":11,"deskId":6,"print":true})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskTransform(6, 11, true)); }},
        {"POST", "api/store/v1/assistant/desk/merge-desk", "", R"({"aimDeskId":5,"fromDeskId":6})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskMerge(5, 6)); }},
        {"POST", "api/store/v1/assistant/desk/orderTransferOfFood", "",
         R"({"deskId":6,"deskOrderId":11,"dishId":7,"ids":[31]})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderDishTransform({6, 11, 7, {31}})); }},
        {"POST", "api/store/v1/assistant/desk/refund-goods", "", refundText.c_str(),
         [refund](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskGoodsRefund(refund)); }},
        {"GET", "api/store/v1/assistant/desk/getCallingGoods", "deskOrderId=11", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderHoldOnDishes(11)); }},
        {"POST", "api/store/v1/assistant/desk/startCook", "",
         R"({"deskOrderId":11,"goods":[{"goodsId":1,"specId":2,"goodsMd5":"m"}]})",
         [](auto& t, const DeskConsoleApi& a) {
             // The outer braces are the request with desk order 11, the next the list of dishes,
             // and the innermost one dish with goods id 1, spec id 2 and its md5.
             return t.codeOf(a.deskOrderDishesServe({11, {{1, 2, u"m"_s}}}));
         }},
        {"POST", "api/store/v1/assistant/desk/order-print", "",
         R"({"kitchenAllPrint":1,"kitchenPrint":0,"deskOrderId":11,"cashierEquipmentId":"EQ-1"})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderPrint(u"EQ-1"_s, 11, 1, 0)); }},
        {"POST", "api/store/v1/assistant/desk/order-eat-in-customer-order-print", "",
         R"({"deskOrderId":11,"goodsOrderId":7,"cashierEquipmentId":"EQ-1"})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.orderEatInCustomerOrderPrint(u"EQ-1"_s, 11, 7)); }},
        {"POST", "api/store/v1/assistant/desk/order-pre-print", "", R"({"deskOrderId":11,"cashierEquipmentId":"EQ-1"})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderWillCheckPrint(u"EQ-1"_s, 11)); }},
        {"POST", "api/store/v1/assistant/desk/order-set-willCheckout", "", R"({"deskOrderId":11})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskWillCheckout(11)); }},
        {"POST", "api/store/v1/assistant/desk/order-cancel-pay", "", R"({"deskOrderId":11})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderPayCancel(11)); }},
        {"POST", "api/store/v1/assistant/desk/orderPaying", "", R"({"deskId":5})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderPayingNotice(5)); }},
        {"POST", "api/store/v1/assistant/desk/order-pay-fail", "", R"({"deskId":5})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderPayStatusCancel(5)); }},
        {"POST", "api/store/v1/assistant/desk/order-revoke-order", "", R"({"deskOrderId":11})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskOrderRollback(11)); }},
        {"POST", "api/store/v1/deposit/submit", "", depositText.c_str(),
         [deposit](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskDepositSubmit(deposit)); }},
        {"POST", "api/store/v1/deposit/pay", "", R"({"orderId":42,"payMethod":1,"payType":3,"authCode":"1345","extra":null})",
         [](auto& t, const DeskConsoleApi& a) {
             // The caller supplies the pairs, so this row checks that they arrive in the given
             // order and keep their types: the ids as numbers, authCode as a quoted string
             // although it looks like a number, and the null extra written out instead of dropped.
             return t.codeOf(a.deskDepositPayment({{u"orderId"_s, Json(42)},
                                                   {u"payMethod"_s, Json(1)},
                                                   {u"payType"_s, Json(3)},
                                                   {u"authCode"_s, Json(u"1345"_s)},
                                                   {u"extra"_s, Json()}}));
         }},
        {"GET", "api/store/v1/deposit/pay/finish", "orderId=42&isQuery=true", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskDepositPaymentQuery({42, true})); }},
        {"GET", "api/store/v1/assistant/desk/getSettings", "", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskRemarkConfGet()); }},
        {"GET", "api/store/v1/assistant/desk/getServiceFee", "deskId=5&afterOrderId", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskServiceFeeGet(std::nullopt, 5)); }},
        {"GET", "api/store/v1/assistant/desk/getServiceFee", "deskId&afterOrderId=900", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskServiceFeeGet(900, std::nullopt)); }},
        {"POST", "api/store/v1/assistant/desk/saveServiceFee", "",
         R"({"deskId":5,"serviceType0":{"join":false},"serviceType1":{"join":true},"serviceType2":{"join":false},)"
         R"("serviceType3":{"join":false},"serviceType4":{"join":false}})",
         [save](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskServiceFeeSave(save)); }},
        {"GET", "api/store/v1/assistant/desk/getTimerInfo", "deskId=5&afterOrderId", "",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskServiceFeeTimerInfoGet(std::nullopt, 5)); }},
        {"POST", "api/store/v1/assistant/desk/startTimer", "", R"({"deskId":5})",
         [](auto& t, const DeskConsoleApi& a) { return t.codeOf(a.deskServiceFeeTimerStart(5)); }},
        {"POST", "api/store/v1/assistant/desk/modifyTimer", "", R"({"deskId":5,"time":"2026-12-17 11:30:00"})",
         [](auto& t, const DeskConsoleApi& a) {
             // The time goes out exactly as passed, under the key "time"; a reformatted text would
             // fail the comparison.
             return t.codeOf(a.deskServiceFeeTimerModify(5, u"2026-12-17 11:30:00"_s));
         }},
    };
    const DeskConsoleApi api;
    QSet<QString> paths;
    for (const Case& c : cases) {
        // Each row starts clean: an old rule must not answer the new call, and the request count,
        // last() and the toast list must speak of this row alone.
        backend.clearRules();
        backend.clearRequests();
        nav.toasts.clear();
        // Rows for the same endpoint fall together in the set. The 38 rows include three extra for
        // desk-list and one extra each for order-clear and getServiceFee, which leaves 33
        // different entries.
        paths.insert(QString::fromLatin1(c.path) + u' ' + QString::fromLatin1(c.method));
        // The rule is bound to the row's method and path, so the refusal belongs to a call that
        // arrives where the table says.
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path), .body = deskRefusal()});
        // An unknown outcome gives an empty optional, which never equals 7, so a failed exchange
        // shows up here with its reason from lastError.
        EXPECT_EQ(c.call(*this, api), 7) << c.path << ": " << lastError.message.toStdString();
        // One request, never retried.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        // Read after the count check, which ends the test when no request has come in.
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        // The table writes its paths without a leading slash, so the received one is normalised
        // before the comparison.
        EXPECT_EQ(fixture::normalizedPath(r.path).toStdString(), c.path);
        // Compared in its encoded form. A null parameter is expected as a bare key: a call with
        // desk 5 and no order gives deskId=5&afterOrderId, with no equals sign after the second
        // key.
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        // A text comparison, so key order and written nulls count. deskClose without its last two
        // arguments must still send print and refundType as null, and the GET rows expect an empty
        // body.
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        // No desk request silences the client.
        EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[7] refused")}) << c.path;
    }
    // The 33 operations, each at its own endpoint.
    EXPECT_EQ(paths.size(), 33);
}

// Each block sets an answer for another endpoint, awaits the call and checks what was read. The
// ASSERT lines stand before the accesses that rely on them, because taken() and the data inside it
// can both be empty.
TEST_F(DeskConsoleApiTest, answers_carry_their_records_or_fail_whole) {
    backend.addRule({.path = "api/store/v1/assistant/desk/desk-area",
                     .body = deskAnswer(R"({"areaList":[{"floorName":1,"id":3,"name":"Hall"},{"floorName":2.0,"id":4,"name":"Roof"}]})")});
    auto areas = await(DeskConsoleApi().deskAreaForConsole());
    ASSERT_TRUE(areas.taken());
    ASSERT_TRUE(areas.taken()->data);
    ASSERT_EQ(areas.taken()->data->areaList.size(), 2);
    // The answer gives this floor as 2.0; a whole number written with a decimal point must still
    // read into the integer field.
    EXPECT_EQ(areas.taken()->data->areaList[1].floorName, 2);

    // Code 0 without data: an envelope without a record.
    backend.addRule({.path = "api/store/v1/assistant/desk/getSettings", .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    auto settings = await(DeskConsoleApi().deskRemarkConfGet());
    ASSERT_TRUE(settings.taken());
    EXPECT_EQ(settings.taken()->code, 0);
    // A taken answer therefore does not promise a record, and callers have to test data before
    // using it.
    EXPECT_FALSE(settings.taken()->data);

    // A desk list whose desk lacks a required key is not read at all.
    backend.addRule({.path = "api/store/v1/assistant/desk/desk-list",
                     .body = deskAnswer(R"({"list":[{"id":1}],"stateList":{"all":0,"closed":0,"empty":0,"waitEmpty":0,"waitOrder":0,"waitPay":0},"noPayDeskNum":0,"diningNum":0,"orderPay":0})")});
    // The desk has an id and nothing else, while the state counts and totals are complete, so the
    // desk alone makes the read fail. The outcome is unknown and not refused because the
    // envelope's code was 0; a desk silently filled with defaults would pass for a real empty one.
    EXPECT_TRUE(await(DeskConsoleApi().deskListForConsole({})).unknown());
    // Told as a read that failed, once.
    EXPECT_EQ(nav.toasts.size(), 1) << nav.toasts.join(u" | ").toStdString();
    // The count of one just checked also shows that the two earlier reads raised no toast.
    // Clearing it here lets the last line of the test speak for the calls that follow.
    nav.toasts.clear();

    // The deposit payment reads the whole envelope as the checkout's pay answer.
    backend.addRule({.path = "api/store/v1/deposit/pay",
                     .body = deskAnswer(R"({"codeUrl":"weixin://x","needQuery":true,"payFinish":false})")});
    // The order id alone is enough here, since the rule answers by path and this block is about
    // reading the reply.
    auto pay = await(DeskConsoleApi().deskDepositPayment({{u"orderId"_s, Json(1)}}));
    ASSERT_TRUE(pay.taken());
    ASSERT_TRUE(pay.taken()->data);
    EXPECT_EQ(pay.taken()->data->codeUrl, u"weixin://x"_s);
    EXPECT_TRUE(pay.taken()->data->needQuery);

    // A timer answer and a fee set with only the minimum charge.
    backend.addRule({.path = "api/store/v1/assistant/desk/getServiceFee",
                     .body = deskAnswer(R"({"serviceType3":{"autoAddOrder":0,"basePrice":100,"cashierDiscount":1,"creditDiscount":0,"goodsType":0,"id":8,"join":true,"name":"Min","serviceDiscount":0}})")});
    // The order id comes first and the desk second, so this asks for the fees of desk 5 with no
    // order given.
    auto fees = await(DeskConsoleApi().deskServiceFeeGet(std::nullopt, 5));
    ASSERT_TRUE(fees.taken());
    ASSERT_TRUE(fees.taken()->data);
    // A fee missing from the answer stays an empty optional instead of becoming a record of zeros,
    // so one filled type among these four fails the check.
    EXPECT_FALSE(fees.taken()->data->serviceType0 || fees.taken()->data->serviceType1 || fees.taken()->data->serviceType2 ||
                 fees.taken()->data->serviceType4);
    ASSERT_TRUE(fees.taken()->data->serviceType3);
    // The answer holds the integer 100, read into a double; 100 has an exact binary form, so
    // comparing for equality is fine.
    EXPECT_EQ(fees.taken()->data->serviceType3->basePrice, 100.0);
    // Covers the deposit payment and the fee read: taken answers must leave the cashier's screen
    // without a message.
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u" | ").toStdString();
}
