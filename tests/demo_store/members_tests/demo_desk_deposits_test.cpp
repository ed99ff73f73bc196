// The demo store's table deposits through the app's calls: a cash deposit is
// on its table's order at once; an online one is paid on the third status
// check; the refund takes it off the order and a second refund is refused;
// a deposit for an order that is not open is refused.
#include "demo_area_test_support.h"
#include "pages/deposit/api/deposit_api.h"
#include "pages/desk/api/desk_console_api.h"
#include "request/kelo_http_manager.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Each test takes one seeded desk, changes its deposit through a call and reads the desk order
// again, so the checks are made on what the store kept and not on the call's own answer. The
// helpers turn an answer into one plain value to compare.
class DemoDeskDepositsTest : public test::DemoAreaTest {
public:
    // A failed answer is recorded as a test failure and a default order is returned, so the caller
    // goes on without reading missing data.
    DeskOrderDetail order(qint64 deskId) {
        auto r = await(DeskConsoleApi().deskOrderDetail(deskId));
        EXPECT_TRUE(r && r->code == 0 && r->data) << "desk " << deskId;
        return r && r->data ? *r->data : DeskOrderDetail{};
    }
    // Zero stands for a call that failed, a code other than 0, missing data or a missing order id,
    // so a test for success must check that the id is above 0 before it uses it.
    qint64 submit(qint64 deskOrderId, bool cash, double price = 88) {
        const DeskDepositSubmitReq req{.cash = cash, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                       .deskOrderId = deskOrderId, .needPrint = false, .price = price,
                                       .remark = u"生日宴"_s, .sex = 1};
        auto r = await(DeskConsoleApi().deskDepositSubmit(req));
        if (!r || r->code != 0 || !r->data) return 0;
        return r->data->orderId.value_or(0);
    }
    // A refused or failed query gives nullopt, which keeps it apart from false, an answered query
    // whose payment is not finished. The online test counts these calls as status checks, so an
    // extra call would shift its result.
    std::optional<bool> finished(qint64 id) {
        auto r = await(DeskConsoleApi().deskDepositPaymentQuery({.orderId = id, .isQuery = false}));
        if (!r || r->code != 0 || !r->data) return std::nullopt;
        return r->data->payFinish;
    }
};

TEST_F(DemoDeskDepositsTest, cash_at_once_then_refunded_once) {
    const DeskOrderDetail before = order(103);
    ASSERT_GT(before.deskOrderId, 0);
    EXPECT_FALSE(before.depositInfo && before.depositInfo->has);
    const qint64 id = submit(before.deskOrderId, true);
    ASSERT_GT(id, 0);
    const DeskOrderDetail paid = order(103);
    ASSERT_TRUE(paid.depositInfo && paid.depositInfo->has);
    EXPECT_EQ(paid.depositInfo->orderId, id);
    EXPECT_DOUBLE_EQ(paid.depositInfo->deposit, 88);
    EXPECT_EQ(paid.depositInfo->payType, 4);
    EXPECT_EQ(paid.depositInfo->contact, u"林"_s);
    EXPECT_EQ(paid.depositInfo->payTime, u"2025-03-14 12:30:00"_s);
    EXPECT_EQ(codeOf(DepositApi().refund({.orderId = id, .needPrint = false})), 0);
    EXPECT_FALSE(order(103).depositInfo && order(103).depositInfo->has);
    EXPECT_NE(codeOf(DepositApi().refund({.orderId = id, .needPrint = false})), 0) << "refunded once only";
}

// The deposit order's print flag is a boolean: 0 or 1 is refused with the
// reason and no deposit is made.
TEST_F(DemoDeskDepositsTest, a_print_flag_that_is_not_a_boolean_is_refused) {
    const qint64 deskOrderId = order(103).deskOrderId;
    ASSERT_GT(deskOrderId, 0);
    const DeskDepositSubmitReq req{.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                   .deskOrderId = deskOrderId, .needPrint = true, .price = 88, .remark = u""_s, .sex = 1};
    // The typed request holds a bool and cannot carry 1, 0 or null, so the flag is replaced in the
    // JSON body and the body is posted without the typed call.
    for (const Json& flag : {Json(qint64(1)), Json(qint64(0)), Json()}) {
        Json body = req.toJson();
        body.set(u"needPrint"_s, flag);
        auto raw = await(KeloHttpManager::instance().request(u"api/store/v1/deposit/submit"_s, KeloHttpMethod::post,
                                                            body, {}, false));
        ASSERT_TRUE(raw);
        EXPECT_EQ((*raw)[u"code"].toInt(), 400) << Json::write(flag).toStdString();
        EXPECT_TRUE((*raw)[u"msg"].toString().contains(u"needPrint"_s));
    }
    // One read after the three refusals is enough: a deposit made by one of them would still be on
    // the order here.
    EXPECT_FALSE(order(103).depositInfo && order(103).depositInfo->has);
    EXPECT_GT(submit(deskOrderId, true), 0) << "the boolean is taken";
}

TEST_F(DemoDeskDepositsTest, online_paid_on_the_third_check) {
    // A04, billed and without a deposit.
    const qint64 deskOrderId = order(104).deskOrderId;
    // The deposit already has an id at this point, but the order does not show it until a status
    // check answers that the payment is finished.
    const qint64 id = submit(deskOrderId, false);
    ASSERT_GT(id, 0);
    EXPECT_FALSE(order(104).depositInfo && order(104).depositInfo->has) << "not paid before the payment";
    auto pay = await(DeskConsoleApi().deskDepositPayment({{u"orderId"_s, Json(id)}, {u"payMethod"_s, Json(0)}, {u"payType"_s, Json(1)}}));
    ASSERT_TRUE(pay && pay->code == 0 && pay->data);
    EXPECT_FALSE(pay->data->codeUrl.value_or(QString()).isEmpty());
    // The three queries must stay in this sequence, with no other query for the same id before
    // them: false, false, then true. The order is read for the deposit after the third.
    EXPECT_EQ(finished(id), false);
    EXPECT_EQ(finished(id), false);
    EXPECT_EQ(finished(id), true);
    ASSERT_TRUE(order(104).depositInfo && order(104).depositInfo->has);
    EXPECT_EQ(order(104).depositInfo->orderId, id);
}

TEST_F(DemoDeskDepositsTest, refusals) {
    EXPECT_EQ(submit(999999, true), 0) << "no open order";
    // The order is open here, so it is the price of 0 that gets the deposit refused.
    EXPECT_EQ(submit(order(103).deskOrderId, true, 0), 0) << "nothing to collect";
    EXPECT_EQ(finished(424242), std::nullopt);
    EXPECT_NE(codeOf(DepositApi().refund({.orderId = 424242, .needPrint = true})), 0);
}

}  // namespace
