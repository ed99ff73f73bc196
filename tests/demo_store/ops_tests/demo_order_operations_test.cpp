// The demo store's order operations through the app's own OrderApi: each
// step moves a stored order only from the states that allow it (else the
// refusal's code, the order unchanged and nothing told), cancel with an
// authorising account, void, seller notes, print requests, the collection
// of a pay-later order and the closing of a reversed order.
#include "demo_ops_test_support.h"
#include "support/outcome_envelope.h"
#include "pages/order/api/order_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "utils/decimal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_order_operations_test {

using test::DemoOpsTest;

// Requests go through OrderApi, and in one test SettlementApi, to the demo store, which changes
// the Json orders held in the fixture's list; the tests then read those same orders back. Signal
// spies on the store show what it tells other areas: a change, a print request or a payment. A
// refused request still gives a good result with a non-zero code, so a test first asserts the
// result and then compares the code. The reverse checkout is the exception: it is called on the
// store directly and its refusal is an error carrying the code as text. Order matters within a
// test, since later calls rely on the state earlier ones left.
Json idBody(qint64 id) { return Json::object({{u"id"_s, id}}); }

// The last line of the order's log.
QString lastLog(const Json& order) {
    const Json& log = order[u"orderLog"];
    // An order without log lines gives an empty string, so the index size - 1 is used only when
    // there is a line to read.
    return log.size() ? log.at(log.size() - 1)[u"explain"].toString() : QString();
}

TEST_F(DemoOpsTest, each_step_moves_an_order_only_from_the_states_that_allow_it) {
    using Call = std::function<Future<Result<BaseApiModel>>(const OrderApi&, qint64 id)>;
    // A row gives the stored state before the call and the one expected after it. For a refusal
    // the two are equal, which is how the table states that nothing moved.
    struct Case {
        const char* name;
        qint64 from;
        qint64 orderType;
        Call call;
        qint64 code;
        qint64 to;
    };
    // The wrappers give calls with different request shapes one signature, so a single loop can
    // run the whole table. Some build a Json body, while the delivery calls below pass the bare
    // id.
    const Call accept = [](const OrderApi& a, qint64 id) { return test::envelopeOf(a.orderAccept(idBody(id))); };
    const Call finishMake = [](const OrderApi& a, qint64 id) { return test::envelopeOf(a.orderFinishMake(idBody(id))); };
    const Call finish = [](const OrderApi& a, qint64 id) { return test::envelopeOf(a.orderFinish(idBody(id))); };
    // The same finish call with isShop set, used for the mall order (type 4) in the table.
    const Call finishShop = [](const OrderApi& a, qint64 id) {
        return test::envelopeOf(a.orderFinish(Json::object({{u"id"_s, id}, {u"isShop"_s, 1}})));
    };
    const Call send = [](const OrderApi& a, qint64 id) {
        return test::envelopeOf(a.orderSend(Json::object({{u"id"_s, id}, {u"deliveryType"_s, 1}})));
    };
    const Call delivered = [](const OrderApi& a, qint64 id) { return test::envelopeOf(a.selfDeliveryFinish(id)); };
    const Call callOff = [](const OrderApi& a, qint64 id) { return test::envelopeOf(a.cancelDelivery(id)); };
    const Call reject = [](const OrderApi& a, qint64 id) { return test::envelopeOf(a.orderRefuse(idBody(id))); };
    const qint64 refused = demo::kStateNotAllowed;
    const Case cases[] = {
        {"accept a new order", 10, 0, accept, 0, 20},
        {"accept one in preparation", 20, 0, accept, refused, 20},
        {"accept an unpaid one", 0, 0, accept, refused, 0},
        {"finish making", 20, 0, finishMake, 0, 30},
        {"finish making a new one", 10, 0, finishMake, refused, 10},
        {"finish a ready one", 30, 0, finish, 0, 40},
        {"finish a mall order (shop path)", 30, 4, finishShop, 0, 40},
        {"finish a new one", 10, 0, finish, refused, 10},
        {"finish a completed one", 40, 0, finish, refused, 40},
        {"dispatch a ready delivery", 30, 1, send, 0, 35},
        {"dispatch one in preparation", 20, 1, send, refused, 20},
        {"delivered", 35, 1, delivered, 0, 40},
        {"call off a delivery", 35, 1, callOff, 0, 30},
        {"call off one not out", 30, 1, callOff, refused, 30},
        {"reject a new order", 10, 0, reject, 0, -10},
        {"reject one in preparation", 20, 0, reject, refused, 20},
    };
    const OrderApi api;
    // Ids count up before use, so the first row is order 101 and the fifteenth, the rejected new
    // order, is 115. The checks after the loop name these ids, so a row put in or taken out above
    // them shifts the numbers they need.
    qint64 id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addOrder(++id, c.from, {{u"orderType"_s, c.orderType}});
        // The spy gathers signals for the whole test; without clearing it, the count below would
        // include the changes of earlier rows.
        changedOrders->clear();
        const Result<BaseApiModel> r = await(c.call(api, id));
        // This must hold for refused rows too: the call itself succeeds and the refusal is in the
        // code.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(stateOf(id), c.to);
        // Only a change is told to the other areas (the pushes, the board).
        EXPECT_EQ(changedOrders->size(), c.code == 0 ? 1 : 0);
        // A refusal also has to tell the cashier that the order's state is the reason, so the
        // message must contain the word for state.
        if (c.code != 0) {
            EXPECT_TRUE(r->msg.contains(u"状态"_s)) << r->msg.toStdString();
        }
    }
    EXPECT_EQ(order(115)[u"closeType"].toInt(), 2);  // the rejected one
    EXPECT_EQ(lastLog(order(101)), u"接单"_s);

    // An id that is not in the list has its own code, distinct from a known order in the wrong
    // state.
    const Result<BaseApiModel> unknown = await(test::envelopeOf(api.orderAccept(idBody(999))));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->code, demo::kNoSuchOrder);
}

TEST_F(DemoOpsTest, cancel_refunds_a_paid_order_and_takes_only_a_store_account_as_authority) {
    // Order 1 is paid, because the fixture marks any state other than 0 as paid; order 2 in state
    // 0 is not. That difference decides whether a refund is recorded.
    addOrder(1, 20);
    addOrder(2, 0);
    const OrderApi api;
    // Only the order and the authorising pair vary between the calls. A call that fails outright
    // comes back as -1 and so fails the comparison instead of reading a missing result.
    auto cancel = [&](qint64 id, Json account, Json password) {
        Result<BaseApiModel> r = await(test::envelopeOf(api.orderCancel(Json::object({{u"id"_s, id},
                                                                     {u"closeType"_s, 8},
                                                                     {u"orderPrint"_s, false},
                                                                     {u"authAccount"_s, std::move(account)},
                                                                     {u"authPassword"_s, std::move(password)},
                                                                     {u"refundType"_s, 1},
                                                                     {u"isShop"_s, 0}}))));
        return r ? r->code : -1;
    };
    // The first try has an account the store does not accept; the second has the account that
    // succeeds below, but an empty password. Both must leave the order open, or the accepted
    // cancel after them would meet a closed order.
    EXPECT_EQ(cancel(1, u"13911112222"_s, u"cipher"_s), demo::kAuthRefused);
    EXPECT_EQ(cancel(1, u"13800000000"_s, u""_s), demo::kAuthRefused);
    EXPECT_EQ(stateOf(1), 20);

    EXPECT_EQ(cancel(1, u"13800000000"_s, u"cipher"_s), 0);
    EXPECT_EQ(stateOf(1), -10);
    EXPECT_EQ(order(1)[u"closeType"].toInt(), 8);
    // The paid order ends with refund state 2, while the unpaid one at the end of the test keeps
    // 0, though both close with state -10.
    EXPECT_EQ(order(1)[u"refundState"].toInt(), 2);
    // The fixture gives an order no log, so entry 0 is the first line written by the operations on
    // it.
    EXPECT_EQ(order(1)[u"orderLog"].at(0)[u"operator"].toString(), u"演示收银员"_s);
    // No account is given here, yet the answer is the state refusal and not the authority one.
    EXPECT_EQ(cancel(1, nullptr, nullptr), demo::kStateNotAllowed);  // already closed

    // An unpaid order is closed without a refund, no authority needed.
    EXPECT_EQ(cancel(2, nullptr, nullptr), 0);
    EXPECT_EQ(stateOf(2), -10);
    EXPECT_EQ(order(2)[u"refundState"].toInt(), 0);
}

TEST_F(DemoOpsTest, a_paid_order_is_voided_once_and_an_unpaid_one_not_at_all) {
    addOrder(1, 40);
    addOrder(2, 0);
    const OrderApi api;
    // As in the cancel test, -1 marks a call that failed outright.
    auto nullify = [&](qint64 id) {
        Result<BaseApiModel> r = await(test::envelopeOf(api.orderNullify(id)));
        return r ? r->code : -1;
    };
    EXPECT_EQ(nullify(1), 0);
    EXPECT_EQ(order(1)[u"isNullify"].toInt(), 1);
    EXPECT_EQ(order(1)[u"canNullify"].toInt(), 0);
    EXPECT_EQ(stateOf(1), 40);  // voiding keeps the state: only the report leaves it out
    // The state is 40 on both calls, so the second refusal has to come from the void mark and not
    // from the state.
    EXPECT_EQ(nullify(1), demo::kStateNotAllowed);
    // Nothing was paid on order 2, so there is nothing to void.
    EXPECT_EQ(nullify(2), demo::kStateNotAllowed);
}

TEST_F(DemoOpsTest, seller_notes_are_kept_newest_first_and_an_empty_one_is_refused) {
    addOrder(1, 20);
    const OrderApi api;
    // The second note carries spaces on both sides to show that the store trims before it keeps
    // the text.
    for (const QString& note : {u"少冰"_s, u"  打包  "_s}) {
        Result<BaseApiModel> r =
            await(test::envelopeOf(api.orderRemarkSubmit(Json::object({{u"orderId"_s, 1}, {u"remark"_s, note}}))));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, 0);
    }
    // Spaces alone are trimmed to nothing and count as an empty note.
    Result<BaseApiModel> empty = await(test::envelopeOf(api.orderRemarkSubmit(Json::object({{u"orderId"_s, 1}, {u"remark"_s, u"   "_s}}))));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code, demo::kBadRequest);

    const Result<OrderRemarkInterface> notes = await(test::envelopeOf(api.orderRemarkGet(1)));
    ASSERT_TRUE(notes) << notes.error().message.toStdString();
    ASSERT_TRUE(notes->data);
    // The refused note is not counted: three requests leave two notes. The list size is asserted
    // before its entries are read.
    EXPECT_EQ(notes->data->count, 2);
    ASSERT_EQ(notes->data->list.size(), 2);
    // The note sent last is at index 0, without its outer spaces.
    EXPECT_EQ(notes->data->list[0].content, u"打包"_s);
    EXPECT_EQ(notes->data->list[1].content, u"少冰"_s);
    // The time is taken from the store's clock, not the machine's, so it can be compared as exact
    // text.
    EXPECT_EQ(notes->data->list[0].createTime, u"2025-03-14 12:30:00"_s);
    // The order carries its own count of notes, which has to keep step with the list.
    EXPECT_EQ(order(1)[u"remarkCount"].toInt(), 2);

    const Result<OrderRemarkInterface> none = await(test::envelopeOf(api.orderRemarkGet(999)));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->code, demo::kNoSuchOrder);
}

TEST_F(DemoOpsTest, a_print_request_is_passed_on_for_each_order_it_names) {
    addOrder(1, 40);
    addOrder(2, 40);
    // The signal's first argument is the order and its second the request, so a listener gets the
    // print settings along with what to print.
    QSignalSpy asked(store.get(), &demo::DemoStore::orderPrintAsked);
    const OrderApi api;
    const Json one = Json::object({{u"id"_s, 1}, {u"orderPrint"_s, 1}, {u"cashierEquipmentId"_s, u"T1"_s}});
    ASSERT_EQ(await(test::envelopeOf(api.orderPrint(one)))->code, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).value<Json>()[u"id"].toInt(), 1);
    EXPECT_EQ(asked.at(0).at(1).value<Json>()[u"orderPrint"].toInt(), 1);

    // A batch names its orders in orderIds and sends 0 as id. Two orders add two signals to the
    // one already seen, which makes three.
    ASSERT_EQ(await(test::envelopeOf(api.orderBatchPrint(Json::object(
                  {{u"id"_s, 0}, {u"orderIds"_s, Json::array({1, 2})}, {u"cashierEquipmentId"_s, u"T1"_s}}))))->code,
              0);
    EXPECT_EQ(asked.size(), 3);
    // A batch with an unknown order prints nothing of it.
    EXPECT_EQ(await(test::envelopeOf(api.orderBatchPrint(Json::object(
                  {{u"id"_s, 0}, {u"orderIds"_s, Json::array({1, 999})}, {u"cashierEquipmentId"_s, u"T1"_s}}))))->code,
              demo::kNoSuchOrder);
    EXPECT_EQ(await(test::envelopeOf(api.payCodeOrderPrint(Json::object({{u"orderId"_s, 999}}))))->code, demo::kNoSuchOrder);
    // Still three: neither the refused batch nor the refused pay-code print sent a signal.
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(DemoOpsTest, a_pay_later_order_is_collected_offline_at_once_or_left_for_the_online_rest) {
    // These keys override the fixture's, which would otherwise make an order in state 20 paid,
    // with 20 in cash and a payment time. Orders 1 and 2 start out owing 88.5.
    const std::initializer_list<Json::Member> payLater = {
        {u"isAfterPay"_s, true}, {u"isPaid"_s, false}, {u"payPrice"_s, 88.5}, {u"payTime"_s, u""_s}, {u"cashPrice"_s, 0.0}};
    addOrder(1, 20, payLater);
    addOrder(2, 20, payLater);
    addOrder(3, 40);  // paid at the counter
    const OrderApi api;

    const auto info = await(test::envelopeOf(api.orderAfterPayInfoGet(1)));
    ASSERT_TRUE(info) << info.error().message.toStdString();
    ASSERT_TRUE(info->data);
    EXPECT_TRUE(info->data->canCollect);
    EXPECT_DOUBLE_EQ(info->data->payPrice, 88.5);
    EXPECT_TRUE(info->data->paymentWay.contains(1));
    EXPECT_FALSE(info->data->payments.isEmpty());
    EXPECT_FALSE(await(test::envelopeOf(api.orderAfterPayInfoGet(3)))->data->canCollect);

    // Takes the tenders as payData and hands back the whole result, since the callers need
    // payFinish as well as the code.
    auto collect = [&](qint64 id, Json payData) {
        return await(test::envelopeOf(api.orderCollect(
            Json::object({{u"orderId"_s, id}, {u"payData"_s, std::move(payData)}, {u"printReceipt"_s, true}}))));
    };
    // Made before the first collection, because a spy records only the signals sent after it is
    // connected.
    QSignalSpy paid(store.get(), &demo::DemoStore::orderPaid);
    // Cash of 100 for 88.5: paid, with the change given.
    const auto cash = collect(1, Json::array({Json::object(
                                     {{u"payType"_s, 4}, {u"price"_s, 100}, {u"giveChangePrice"_s, 11.5}})}));
    ASSERT_TRUE(cash) << cash.error().message.toStdString();
    EXPECT_EQ(cash->code, 0);
    EXPECT_TRUE(cash->data->payFinish);
    EXPECT_TRUE(order(1)[u"isPaid"].toBool());
    EXPECT_EQ(order(1)[u"payTime"].toString(), u"2025-03-14 12:30:00"_s);
    // One completed payment gives one signal. The request's printReceipt of true reaches listeners
    // as payPrint 1.
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid.at(0).at(1).value<Json>()[u"payPrint"].toInt(), 1);
    EXPECT_EQ(collect(1, Json::array())->code, demo::kNotCollectable);  // nothing owed any more
    // The cash stays on the order as a sale's does.
    EXPECT_DOUBLE_EQ(order(1)[u"cashPrice"].toReal(), 100);
    EXPECT_DOUBLE_EQ(order(1)[u"giveChangePrice"].toReal(), 11.5);
    EXPECT_DOUBLE_EQ(order(1)[u"payPrice"].toReal(), 88.5);

    // A custom tender of 50: the rest is paid online.
    const auto part = collect(2, Json::array({Json::object({{u"payType"_s, 2001}, {u"price"_s, 50}})}));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->code, 0);
    EXPECT_FALSE(part->data->payFinish);
    EXPECT_FALSE(order(2)[u"isPaid"].toBool());
    // The method is on the order by its own name; what is left is the online part.
    const Json& custom = order(2)[u"customPayData"];
    ASSERT_EQ(custom.size(), 1);
    EXPECT_EQ(custom.at(0)[u"customPayType"].toInt(), 2001);
    EXPECT_DOUBLE_EQ(custom.at(0)[u"customPayPrice"].toReal(), 50);
    // The expected name comes from the store's own lookup; the check below makes sure that two
    // empty names do not pass as equal.
    EXPECT_EQ(custom.at(0)[u"customPayName"].toString(), demo::payMethodName(*store, 2001));
    EXPECT_FALSE(custom.at(0)[u"customPayName"].toString().isEmpty());
    EXPECT_DOUBLE_EQ(order(2)[u"payPrice"].toReal(), 38.5);
    // 90 is more than the 88.5 the order owed in full, so it is refused even though the entries of
    // a new request replace the 50 sent before.
    EXPECT_EQ(collect(2, Json::array({Json::object({{u"payType"_s, 2001}, {u"price"_s, 90}})}))->code,
              demo::kAmountMismatch);
    EXPECT_EQ(collect(3, Json::array())->code, demo::kNotCollectable);
    // Only the cash collection completed a payment; the part payment and the refusals sent no
    // signal.
    EXPECT_EQ(paid.size(), 1);
}

// Every try of a collection sends all its offline entries again, each
// online try first of all: the store takes a request's entries as the
// collection's, in place of the last request's. Cash sent on two tries is
// one cash entry, a member's balance is charged once (and given back what a
// smaller entry no longer takes), and the online rest is what the entries
// leave of what the order owed.
TEST_F(DemoOpsTest, a_collections_entries_sent_again_stand_for_the_entries_sent_before) {
    // The cash here is exact, with no change, so its price is also what it takes off the amount
    // owed.
    const Json cash10 = Json::object({{u"payType"_s, 4}, {u"price"_s, 10}, {u"giveChangePrice"_s, 0}});
    const Json balance5 = Json::object({{u"payType"_s, 1}, {u"price"_s, 5}});
    const Json balance3 = Json::object({{u"payType"_s, 1}, {u"price"_s, 3}});
    // The four numbers are what the order and the member must show at the end. With 22 owed, 10 in
    // cash leaves 12 online, a balance of 5 leaves 17, and 3 of balance with 10 in cash leaves 9.
    // An empty second request clears the first, so the full 22 is left.
    const struct Case {
        const char* what;
        QList<Json> tries;  // the payData of each request, in order
        double cash, balancePrice, memberCharged, online;
    } cases[] = {
        {"cash sent on two tries", {Json::array({cash10}), Json::array({cash10})}, 10, 0, 0, 12},
        {"balance sent on two tries", {Json::array({balance5}), Json::array({balance5})}, 0, 5, 5, 17},
        {"a smaller balance on the second try",
         {Json::array({balance5, cash10}), Json::array({balance3, cash10})},
         10,
         3,
         3,
         9},
        {"the cash left out on the second try", {Json::array({cash10}), Json::array()}, 0, 0, 0, 22},
    };
    // Within this test the name hides the fixture's list of orders; addOrder and order still work
    // on that list.
    const OrderApi orders;
    const SettlementApi sale;
    qint64 id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        // Every row gets a fresh order that owes 22.0, bound to member 1001, whose balance is what
        // a balance entry draws on.
        addOrder(id, 20,
                 {{u"isAfterPay"_s, true},
                  {u"isPaid"_s, false},
                  {u"payPrice"_s, 22.0},
                  {u"payTime"_s, u""_s},
                  {u"cashPrice"_s, 0.0},
                  {u"memberInfo"_s, Json::object({{u"id"_s, 1001}})}});
        // The same member pays in all the rows, so the balance is read anew for each one; what is
        // compared is the difference a row makes.
        const double balanceBefore = (*store->findMember(1001))[u"balance"].toReal();
        for (const Json& payData : c.tries) {
            const auto taken = await(test::envelopeOf(orders.orderCollect(
                Json::object({{u"orderId"_s, id}, {u"payData"_s, payData}, {u"printReceipt"_s, false}}))));
            ASSERT_TRUE(taken) << taken.error().message.toStdString();
            ASSERT_EQ(taken->code, 0) << taken->msg.toStdString();
            // No request here covers the whole 22, so the collection must stay open for the online
            // payment.
            EXPECT_FALSE(taken->data->payFinish);
        }
        EXPECT_DOUBLE_EQ(order(id)[u"cashPrice"].toReal(), c.cash);
        EXPECT_DOUBLE_EQ(order(id)[u"balancePrice"].toReal(), c.balancePrice);
        // In the third row 5 is taken and then 3 stands in its place, so 2 goes back and the net
        // charge is 3. Adding up the tries would give 8. The subtraction is rounded to two places,
        // as money is.
        EXPECT_DOUBLE_EQ(Decimal::subt(balanceBefore, (*store->findMember(1001))[u"balance"].toReal(), 2),
                         c.memberCharged);
        // The rest paid online by a scanned code: polled until the store has it.
        const auto pay = answered(sale.orderPay({{u"orderId"_s, Json(id)},
                                              {u"payMethod"_s, Json(qint64(1))},
                                              {u"payType"_s, Json(qint64(2))},
                                              {u"authCode"_s, Json(u"130000000000000007"_s)}}));
        ASSERT_TRUE(pay);
        ASSERT_EQ(pay->code, 0);
        // Stops as soon as the order is paid, and after five checks at the latest, so a payment
        // that never completes fails the test instead of hanging it.
        for (int check = 0; check < 5 && !order(id)[u"isPaid"].toBool(); ++check)
            (void)await(sale.orderPayStatusCheck(
                {{u"memberId"_s, Json(qint64(1001))}, {u"orderId"_s, Json(id)}, {u"isQuery"_s, Json(true)}}));
        EXPECT_TRUE(order(id)[u"isPaid"].toBool());
        EXPECT_DOUBLE_EQ(order(id)[u"wechatPrice"].toReal(), c.online);
        // Cash, balance and online part must add up to the original debt, in the first row 10 + 0
        // + 12 = 22. This catches an entry counted twice or lost even if the single amounts looked
        // right.
        EXPECT_DOUBLE_EQ(Decimal::add(Decimal::add(c.cash, c.balancePrice, 2), order(id)[u"wechatPrice"].toReal(), 2),
                         22.0);
    }
}

TEST_F(DemoOpsTest, a_reverse_checkout_closes_the_paid_order_it_replaces) {
    addOrder(1, 40);
    addOrder(2, 0);
    // The store holds this call as a replaceable function, so the test first makes sure that one
    // is set before calling it.
    ASSERT_TRUE(store->reverseOrder);
    // The first id is the order to close and the second the one that replaces it. Order 7 is not
    // in the list, so the call records the new id without needing that order to exist there.
    ASSERT_TRUE(store->reverseOrder(1, 7).ok());
    EXPECT_EQ(stateOf(1), -10);
    EXPECT_FALSE(order(1)[u"canReverseCheckout"].toBool());
    EXPECT_EQ(order(1)[u"reverseCheckoutNewOrderId"].toInt(), 7);

    struct Case {
        const char* name;
        qint64 id;
        qint64 code;
    };
    // Order 1 was closed by the call above, so this row depends on it having run. An order in the
    // wrong state and an unknown one give different codes.
    for (const Case& c : {Case{"reversed already", 1, demo::kStateNotAllowed}, Case{"unpaid", 2, demo::kStateNotAllowed},
                          Case{"unknown", 999, demo::kNoSuchOrder}}) {
        SCOPED_TRACE(c.name);
        const Result<void> r = store->reverseOrder(c.id, 8);
        ASSERT_FALSE(r.ok());
        // The error holds its code as text, so the number is converted before the comparison.
        EXPECT_EQ(r.error().code, QString::number(c.code));
    }
    // The refused call left the unpaid order as it was.
    EXPECT_EQ(stateOf(2), 0);
}

}  // namespace demo_order_operations_test
