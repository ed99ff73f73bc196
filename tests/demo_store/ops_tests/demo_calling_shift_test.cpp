// The order-calling board, the shift and the print tasks of the demo store,
// through the app's OrderCallingApi, HandoverApi and KeloPrinterApi: the
// board lists today's paid orders by making state with its counts and steps
// them; the shift's figures are the sales paid since it opened, the hand-over
// closes it with its receipt and record; the print tasks follow the
// terminal's reports.
#include "demo_ops_test_support.h"
#include "demo_store/demo_push.h"
#include "pages/account/api/handover_api.h"
#include "support/outcome_envelope.h"
#include "pages/order/api/order_api.h"
#include "pages/order/api/order_calling_api.h"
#include "request/kelo_http_manager.h"
#include "services/printer/kelo_printer_api.h"

#include <QTemporaryDir>

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_calling_shift_test {

using test::DemoOpsTest;

class DemoBoardTest : public DemoOpsTest {
protected:
    OrderCallingLsResp board(qint64 status, qint64 orderType = -1, const QString& keywords = {}) {
        OrderCallingLsReq q;
        q.startTime = u"2025-03-14 00:00:00"_s;
        q.endTime = u"2025-03-14 23:59:59"_s;
        q.page = 0;
        q.status = status;
        q.orderType = orderType;
        q.orderChannel = 0;
        q.keywords = keywords;
        auto r = await(test::envelopeOf(OrderCallingApi().orderCallingLsGet(q)));
        EXPECT_TRUE(r) << (r ? "" : r.error().message.toStdString());
        if (!r || r->code != 0 || !r->data) return {};
        return *r->data;
    }
    static QList<qint64> ids(const OrderCallingLsResp& b) {
        QList<qint64> out;
        for (const MealScreenOrderListItem& i : b.list) out << i.id;
        return out;
    }
    void seedBoard() {
        addOrder(1, 10);
        addOrder(2, 20, {{u"orderType"_s, 2}, {u"createTime"_s, u"2025-03-14 09:00:00"_s}});
        addOrder(3, 30, {{u"buyInfo"_s, Json::object({{u"mobile"_s, u"13800000001"_s}})}});
        addOrder(4, 35, {{u"orderType"_s, 1}});
        addOrder(5, 40);
        addOrder(6, 0);                                                // unpaid
        addOrder(7, -10);                                              // closed
        addOrder(8, 20, {{u"createTime"_s, u"2025-03-13 18:00:00"_s}});  // yesterday
        addOrder(9, 20, {{u"isNullify"_s, 1}});                        // voided
    }
};

TEST_F(DemoBoardTest, the_board_lists_todays_paid_orders_by_making_state_with_its_counts) {
    seedBoard();
    const OrderCallingLsResp open = board(-1);
    EXPECT_EQ(ids(open), (QList<qint64>{2, 1, 3}));  // in the order they came in
    EXPECT_EQ(open.count, 3);
    EXPECT_EQ(open.waitOrderCount, 1);
    EXPECT_EQ(open.makingCount, 1);
    EXPECT_EQ(open.waitSendCount, 1);
    EXPECT_EQ(open.sendingCount, 1);
    EXPECT_EQ(open.finishCount, 1);
    EXPECT_EQ(open.makingOrderId, (QList<qint64>{2}));
    EXPECT_EQ(open.makingOrderGoodsNum, 2);
    EXPECT_EQ(open.eatinCount, 1);
    EXPECT_EQ(open.selffetchCount, 2);
    EXPECT_EQ(open.takeoutCount, 0);

    const MealScreenOrderListItem& ready = open.list[2];
    EXPECT_EQ(ready.code, u"A3"_s);
    EXPECT_EQ(ready.status, 30);
    EXPECT_EQ(ready.mobile, u"13800000001"_s);
    EXPECT_EQ(ready.goodsTotal, 2);
    EXPECT_EQ(ready.payTimestamp,
              QString::number(QDateTime(QDate(2025, 3, 14), QTime(10, 0, 5)).toSecsSinceEpoch()));

    struct Case {
        const char* name;
        qint64 status;
        qint64 orderType;
        QString keywords;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {"completed and out for delivery", -2, -1, {}, {4, 5}},
        {"in preparation", 20, -1, {}, {2}},
        {"dine-in", -1, 2, {}, {2}},
        {"pickup", -1, 0, {}, {1, 3}},
        {"by mobile", -1, -1, u"13800000001"_s, {3}},
        {"by pickup code", -1, -1, u"A1"_s, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(board(c.status, c.orderType, c.keywords)), c.ids);
    }
}

TEST_F(DemoBoardTest, the_board_steps_an_order_finishes_at_once_and_calls_again_only_a_ready_one) {
    seedBoard();
    const OrderCallingApi api;
    auto code = [&](const Future<ApiOutcome<BaseApiModel>>& f) {
        Result<BaseApiModel> r = await(test::envelopeOf(f));
        return r ? r->code : -1;
    };
    struct Step {
        qint64 id;
        qint64 to;
    };
    // New -> preparing -> ready -> done; a delivery goes out before it is done.
    for (const Step& s : {Step{1, 20}, Step{1, 30}, Step{1, 40}, Step{4, 40}}) {
        EXPECT_EQ(code(api.orderChangeStatus(s.id)), 0);
        EXPECT_EQ(stateOf(s.id), s.to);
    }
    addOrder(10, 30, {{u"orderType"_s, 1}});
    EXPECT_EQ(code(api.orderChangeStatus(10)), 0);
    EXPECT_EQ(stateOf(10), 35);
    EXPECT_EQ(code(api.orderChangeStatus(5)), demo::kStateNotAllowed);  // completed
    EXPECT_EQ(code(api.orderChangeStatus(999)), demo::kNoSuchOrder);

    boardChanges->clear();
    EXPECT_EQ(code(api.orderCallingRepeat(3)), 0);
    EXPECT_EQ(boardChanges->size(), 1);
    EXPECT_EQ(stateOf(3), 30);
    EXPECT_EQ(code(api.orderCallingRepeat(2)), demo::kStateNotAllowed);

    // One unknown or closed order refuses the whole finish.
    EXPECT_EQ(code(api.orderCallingFinish({2, 7}, false)), demo::kStateNotAllowed);
    EXPECT_EQ(stateOf(2), 20);
    EXPECT_EQ(code(api.orderCallingFinish({2, 3, 5}, false)), 0);
    EXPECT_EQ(stateOf(2), 40);
    EXPECT_EQ(stateOf(3), 40);
    EXPECT_EQ(board(-1).count, 0);
}

class DemoShiftTest : public DemoOpsTest {
protected:
    // The day of the sales alone: the seed's deposits, bookings and pay-code orders left out.
    void SetUp() override {
        DemoOpsTest::SetUp();
        store->area(u"depositBills").set(u"bills"_s, Json::array());
        store->area(u"reservations").set(u"bookings"_s, Json::array());
        store->area(u"memberOrders").set(u"payCodeOrders"_s, Json::array());
    }
    PadCashStoreHandoverOpenCheckResp openCheck() {
        auto r = answered(HandoverApi().padCashStoreHandoverOpenCheck());
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? *r->data : PadCashStoreHandoverOpenCheckResp{};
    }
    PadCashStoreHandoverPreviewResp preview() {
        auto r = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(r && r->code == 0 && r->data) << (r ? "" : r.error().message.toStdString());
        return r && r->data ? *r->data : PadCashStoreHandoverPreviewResp{};
    }
    static double row(const QList<PadCashStoreHandoverPreviewDetailPayListItem>& rows, const QString& name) {
        for (const auto& r : rows)
            if (r.name == name) return r.allPrice;
        return -1;
    }
};

TEST_F(DemoShiftTest, the_open_shift_shows_the_sales_paid_since_it_opened) {
    addOrder(1, 40, {{u"cashPrice"_s, 50.0}, {u"giveChangePrice"_s, 30.0}});  // 20 in cash
    addOrder(2, 20, {{u"cashPrice"_s, 0.0}, {u"wechatPrice"_s, 12.5}, {u"orderType"_s, 2}, {u"diningNum"_s, 4}});
    addOrder(3, -10, {{u"refundState"_s, 2}, {u"refundTime"_s, u"2025-03-14 11:00:00"_s}});  // paid, then refunded
    addOrder(4, 10);
    addOrder(5, 0);
    addOrder(6, 40, {{u"payTime"_s, u"2025-03-13 20:00:00"_s}});  // yesterday's sale

    EXPECT_TRUE(openCheck().isOpen);
    const PadCashStoreHandoverPreviewResp p = preview();
    EXPECT_GT(p.handoverRecordsId, 0);
    EXPECT_EQ(p.startTime, u"2025-03-14 00:00:00"_s);
    EXPECT_EQ(p.endTime, u"2025-03-14 12:30:00"_s);
    EXPECT_FALSE(p.isCrossDay);
    EXPECT_DOUBLE_EQ(p.totalIncomePrice, 52.5);  // 20 + 12.5 + 20 (order 4) + 20 - 20 refunded
    EXPECT_EQ(p.unacceptedOrderNum, 1);
    EXPECT_EQ(p.unsettledOrderNum, 1);

    const auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p.handoverRecordsId));
    ASSERT_TRUE(d) << d.error().message.toStdString();
    ASSERT_TRUE(d->data);
    EXPECT_DOUBLE_EQ(d->data->cashPrice, 40.0);
    EXPECT_DOUBLE_EQ(row(d->data->payList, u"现金"_s), 40.0);
    EXPECT_DOUBLE_EQ(row(d->data->payList, u"微信"_s), 12.5);
    EXPECT_EQ(d->data->payTotal.payNum, 4);
    EXPECT_EQ(d->data->payTotal.refundNum, 1);
    EXPECT_DOUBLE_EQ(d->data->orderTypeTotal.turnoverPrice, 52.5);
    // The party size is the guests of the valid orders: the table's 4, one each for the counter's two.
    EXPECT_EQ(d->data->orderTypeTotal.validOrderNum, 3);
    EXPECT_EQ(d->data->orderTypeTotal.dineNum, 6);
    for (const auto& t : d->data->orderTypeList)
        if (t.orderType == 2) {
            EXPECT_EQ(t.dineNum, 4);
        }
    ASSERT_EQ(d->data->cashierList.size(), 1);
    EXPECT_EQ(d->data->cashierList[0].userName, u"演示收银员"_s);

    const auto stale = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p.handoverRecordsId + 1));
    ASSERT_TRUE(stale);
    EXPECT_NE(stale->code, 0);
}

// The back office's money goes through the shift's drawer too: an
// on-account repayment taken in cash is other business of the shift and in
// its cash, and one refunded within the shift goes out again; a deposit
// bill's cash refund and a booking's deposit refunded in cash (one paid
// before the store kept its time among them) go out of it.
TEST_F(DemoShiftTest, the_back_office_s_money_is_in_the_shift_s_cash_and_other_business) {
    const auto detail = [this] {
        const PadCashStoreHandoverPreviewResp p = preview();
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p.handoverRecordsId));
        EXPECT_TRUE(d && d->data);
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    };
    const auto repaid = [](const PadCashStoreHandoverPreviewDetailResp& d) {
        for (const auto& r : d.outOrderList)
            if (r.transactionType == 5) return std::pair{r.payPrice, r.refundPrice};
        return std::pair{0.0, 0.0};
    };
    addOrder(1, 40);  // 20 in cash
    const PadCashStoreHandoverPreviewDetailResp before = detail();
    Json& area = store->area(u"onAccount");
    Json repayments = area[u"repayments"].isArray() ? area[u"repayments"] : Json::array();
    const auto repayment = [](qint64 id, double price, qint64 state, const QString& refundTime) {
        return Json::object({{u"id"_s, id}, {u"payPrice"_s, price}, {u"payTime"_s, u"2025-03-14 11:00:00"_s}, {u"payType"_s, 4},
                             {u"state"_s, state}, {u"refundTime"_s, refundTime}});
    };
    repayments.append(repayment(9901, 50.0, 1, u"0000-00-00 00:00:00"_s));
    repayments.append(repayment(9902, 30.0, 2, u"2025-03-14 12:00:00"_s));  // refunded within the shift
    area.set(u"repayments"_s, repayments);
    const PadCashStoreHandoverPreviewDetailResp after = detail();
    EXPECT_DOUBLE_EQ(after.cashPrice - before.cashPrice, 50.0);
    EXPECT_DOUBLE_EQ(row(after.payList, u"现金"_s) - row(before.payList, u"现金"_s), 50.0);
    EXPECT_DOUBLE_EQ(after.totalIncomePrice - before.totalIncomePrice, 50.0);
    EXPECT_DOUBLE_EQ(repaid(after).first - repaid(before).first, 80.0);
    EXPECT_DOUBLE_EQ(repaid(after).second - repaid(before).second, 30.0);

    const auto out = [](const PadCashStoreHandoverPreviewDetailResp& d, qint64 kind) {
        for (const auto& r : d.outOrderList)
            if (r.transactionType == kind) return std::pair{r.payPrice, r.refundPrice};
        return std::pair{0.0, 0.0};
    };
    // A table's deposit bill of 200 in cash, collected at 9 and refunded at 11.
    store->area(u"depositBills").set(
        u"bills"_s, Json::array({Json::object({{u"id"_s, 1}, {u"depositType"_s, 1}, {u"payType"_s, 4}, {u"payPrice"_s, 200.0},
                                               {u"payTime"_s, u"2025-03-14 09:00:00"_s}, {u"state"_s, 4},
                                               {u"refundPrice"_s, 200.0}, {u"refundTime"_s, u"2025-03-14 11:00:00"_s},
                                               {u"consumeTime"_s, u""_s}})}));
    // A booking's deposit of 50 paid on an earlier day (no time kept), refunded in cash at 12.
    store->area(u"reservations").set(
        u"bookings"_s, Json::array({Json::object({{u"id"_s, 5}, {u"depositPaid"_s, true}, {u"deposit"_s, 50.0}, {u"payType"_s, 4},
                                                  {u"isRefund"_s, true}, {u"refundPrice"_s, 50.0},
                                                  {u"refundTime"_s, u"2025-03-14 12:00:00"_s}})}));
    const PadCashStoreHandoverPreviewDetailResp deposits = detail();
    EXPECT_DOUBLE_EQ(deposits.cashPrice - after.cashPrice, -50.0);  // 200 in, 200 out, 50 out
    EXPECT_EQ(out(deposits, 3), (std::pair{200.0, 200.0}));
    EXPECT_EQ(out(deposits, 4), (std::pair{0.0, 50.0}));
    EXPECT_DOUBLE_EQ(deposits.totalIncomePrice - after.totalIncomePrice, -50.0);
}

TEST_F(DemoShiftTest, the_hand_over_closes_the_shift_with_its_receipt_and_record_and_a_new_one_opens) {
    demo::DemoPush push(*store);  // renders the receipt for the store's receipt printer
    addOrder(1, 40);
    // A mini-program's order, paid in the customer's own app: no cashier took it.
    addOrder(2, 40, {{u"orderChannel"_s, 1}, {u"cashPrice"_s, 0.0}, {u"wechatPrice"_s, 15.0}});
    // The store's cashier, signed in at the terminal, hands over the shift of their own.
    const PadCashStoreHandoverPreviewResp p = preview();
    const HandoverApi api;
    PadCashStoreHandoverNewReq req{.handoverRecordsId = p.handoverRecordsId,
                                   .isPrint = true,
                                   .pettyCash = 100,
                                   .pettyCashRemark = u"零钱"_s,
                                   .submitAmount = 120,
                                   .submitAmountRemark = {}};
    const auto done = answered(api.padCashStoreHandoverNew(req));
    ASSERT_TRUE(done) << done.error().message.toStdString();
    ASSERT_EQ(done->code, 0);
    ASSERT_TRUE(done->data);
    ASSERT_EQ(done->data->printData.size(), 1);  // one receipt printer in the seed
    EXPECT_EQ(done->data->printData[0].printType, PrintInfoFromMqtt::kHandoverPrintType);
    const QString& receipt = done->data->printData[0].body;
    EXPECT_TRUE(receipt.contains(u"上交金额：120.00"_s));
    EXPECT_TRUE(receipt.contains(u"收银员：演示收银员"_s)) << receipt.toStdString();
    // Its total collected is the sum of its tender lines: the cashier's 20 in cash and the app's 15.
    EXPECT_TRUE(receipt.contains(u"现金：20.00"_s)) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(u"微信：15.00"_s)) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(u"收款合计：35.00"_s)) << receipt.toStdString();

    // Handed over: the same record cannot be handed over twice; no shift is open.
    EXPECT_NE(answered(api.padCashStoreHandoverNew(req))->code, 0);
    EXPECT_FALSE(openCheck().isOpen);
    EXPECT_EQ(preview().handoverRecordsId, 0);

    PadCashStoreHandoverRecordsListNewReq query;
    query.date = {QDate(2025, 3, 14).startOfDay(), QDate(2025, 3, 14).startOfDay()};
    query.handoverTime = handoverRangeText(QDate(2025, 3, 14), QDate(2025, 3, 14));
    const auto list = answered(api.padCashStoreHandoverRecordsListNewGet(query));
    ASSERT_TRUE(list) << list.error().message.toStdString();
    ASSERT_EQ(list->data->list.size(), 1);
    EXPECT_EQ(list->data->list[0].id, p.handoverRecordsId);
    EXPECT_DOUBLE_EQ(list->data->list[0].incomePrice, 35.0);
    EXPECT_EQ(list->data->list[0].userName, u"演示收银员"_s);
    EXPECT_EQ(list->data->list[0].userMobile, u"13800000000"_s);
    EXPECT_EQ(list->data->list[0].duration, u"12小时30分"_s);
    query.date = {QDate(2025, 3, 15).startOfDay(), QDate(2025, 3, 16).startOfDay()};
    query.handoverTime = handoverRangeText(QDate(2025, 3, 15), QDate(2025, 3, 16));
    EXPECT_EQ(answered(api.padCashStoreHandoverRecordsListNewGet(query))->data->list.size(), 0);

    const auto detail = answered(api.padCashStoreHandoverRecordsDetailNewGet(p.handoverRecordsId));
    ASSERT_TRUE(detail) << detail.error().message.toStdString();
    ASSERT_EQ(detail->data->list.size(), 1);
    EXPECT_DOUBLE_EQ(detail->data->list[0].submitAmount, 120);
    EXPECT_EQ(detail->data->list[0].pettyCashRemark, u"零钱"_s);
    EXPECT_DOUBLE_EQ(detail->data->list[0].cashPrice, 20);

    // The manager signs in at the terminal next and opens a shift with
    // petty cash; once open, not again.
    store->signedIn = [] {
        return Json::object({{u"userId"_s, 3004}, {u"userName"_s, u"店长"_s}, {u"mobile"_s, u"13800000009"_s},
                             {u"signInTime"_s, u"2025-03-14 08:00:00"_s}});
    };
    EXPECT_EQ(answered(api.padCashStoreHandoverOpen(-1))->code, demo::kBadRequest);
    EXPECT_EQ(answered(api.padCashStoreHandoverOpen(50))->code, 0);
    EXPECT_NE(answered(api.padCashStoreHandoverOpen(50))->code, 0);
    EXPECT_TRUE(openCheck().isOpen);
    EXPECT_EQ(openCheck().openTime, u"2025-03-14 12:30:00"_s);
    EXPECT_GT(preview().handoverRecordsId, p.handoverRecordsId);
    // The new shift is the one who opened it.
    EXPECT_EQ(preview().userMobile, u"13800000009"_s);
}

TEST_F(DemoOpsTest, print_tasks_follow_the_terminals_reports_and_count_in_the_orders_print_log) {
    ASSERT_TRUE(store->addPrintTask);
    ASSERT_TRUE(store->printerList);
    EXPECT_EQ(store->printerList().size(), 5);  // the seed's printers
    // The seed's 45 tasks (15 of each state) come before the ones pushed here.
    QSet<qint64> seededFailed;
    // Kept in a local: a range over a member of the temporary answer would dangle.
    const auto seeded = await(
        test::envelopeOf(KeloPrinterApi().printerTaskListGet(PrinterTaskListReq{.pageSize = 100, .status = 2}, false)));
    ASSERT_TRUE(seeded && seeded->data);
    for (const BrandPrinterTask& t : seeded->data->list) seededFailed.insert(t.taskId);
    EXPECT_EQ(seededFailed.size(), 15);
    addOrder(1, 40);
    const QString orderNo = order(1)[u"orderNo"].toString();
    auto job = [&](qint64 printType) {
        return Json::object({{u"ip"_s, u"127.0.0.1"_s}, {u"deviceLocation"_s, 1}, {u"printType"_s, printType},
                             {u"orderNo"_s, orderNo}});
    };
    const qint64 receipt = store->addPrintTask(job(0));
    const qint64 kitchen = store->addPrintTask(job(7));
    const qint64 again = store->addPrintTask(job(0));

    const KeloPrinterApi api;
    auto listed = [&](qint64 status) {
        auto r = await(test::envelopeOf(api.printerTaskListGet(PrinterTaskListReq{.status = status}, false)));
        EXPECT_TRUE(r) << (r ? "" : r.error().message.toStdString());
        QList<qint64> out;
        if (r && r->data)
            for (const BrandPrinterTask& t : r->data->list) out << t.taskId;
        return out;
    };
    EXPECT_EQ(listed(-1).mid(0, 3), (QList<qint64>{again, kitchen, receipt}));  // newest first
    // The terminal's report of a job, as its print engine sends it.
    auto notify = [&](qint64 taskId, qint64 status) {
        const auto r = await(KeloHttpManager::instance().request(
            u"api/store/v1/store/local-printer-notify"_s, KeloHttpMethod::post,
            Json::object({{u"taskId"_s, taskId}, {u"status"_s, status}, {u"remark"_s, u"缺纸"_s}}), {}, false));
        return r && (*r)[u"code"].toInt() == 0;
    };
    EXPECT_TRUE(notify(receipt, 1));
    EXPECT_TRUE(notify(kitchen, 2));
    EXPECT_TRUE(notify(again, 1));
    EXPECT_TRUE(notify(424242, 1));  // a job the store did not push is taken all the same
    EXPECT_EQ(listed(2).first(), kitchen);
    const auto failed = await(api.failedPrinterTaskIdsGet());
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, seededFailed + QSet<qint64>{kitchen});

    // The print log counts the printed tickets by template.
    const auto counts = await(test::envelopeOf(OrderApi().brandPrinterTimesLogList(1)));
    ASSERT_TRUE(counts) << counts.error().message.toStdString();
    ASSERT_TRUE(counts->data);
    ASSERT_EQ(counts->data->list.size(), 1);
    EXPECT_EQ(counts->data->list[0].templateType, 0);
    EXPECT_EQ(counts->data->list[0].printNum, 2);

    // A printer's configuration, as the engine reads it when its address changes.
    const auto printer = await(test::envelopeOf(api.printerInfoGet(9001, 2001)));
    ASSERT_TRUE(printer) << printer.error().message.toStdString();
    ASSERT_TRUE(printer->data);
    EXPECT_EQ(printer->data->data.name, u"前台小票机"_s);
    EXPECT_EQ(printer->data->data.storeId, 2001);
    EXPECT_TRUE(ApiTest::await(api.printerInfoGet(1, 2001)).refusal());

    QSignalSpy reprinted(store.get(), &demo::DemoStore::printTaskReprint);
    EXPECT_TRUE(ApiTest::await(api.printerTaskReprint({kitchen})).taken());
    EXPECT_EQ(reprinted.size(), 1);
    // It goes out again as it was pushed, naming its task, so the terminal's
    // report of the new print reaches the same task.
    for (const Json& task : store->area(u"printers")[u"tasks"].toArray()) {
        if (task[u"taskId"].toInt() != kitchen) continue;
        EXPECT_EQ(task[u"job"][u"taskId"].toInt(), kitchen);
        EXPECT_EQ(task[u"job"][u"orderNo"].toString(), orderNo);
        EXPECT_EQ(task[u"job"][u"printType"].toInt(), 7);
    }
    // Sent again is not printed yet: the task stays failed until the
    // terminal reports the new print, then it is printed.
    EXPECT_EQ(listed(2).first(), kitchen);
    EXPECT_FALSE(listed(0).contains(kitchen));
    EXPECT_TRUE(notify(kitchen, 1));
    EXPECT_FALSE(listed(2).contains(kitchen));
    EXPECT_TRUE(listed(1).contains(kitchen));
    EXPECT_TRUE(ApiTest::await(api.printerTaskReprint({999})).refusal());
    EXPECT_TRUE(ApiTest::await(api.printerTaskDelete({kitchen, receipt})).taken());
    EXPECT_EQ(listed(-1).first(), again);
    EXPECT_FALSE(listed(-1).contains(kitchen));
    EXPECT_FALSE(listed(-1).contains(receipt));
}

// The store's clock, moved on by the test.
class DemoPrintTaskDaysTest : public DemoOpsTest {
protected:
    demo::DemoStoreOptions storeOptions() override {
        demo::DemoStoreOptions o = DemoOpsTest::storeOptions();
        o.now = [this] { return now; };
        return o;
    }
    QList<qint64> listed(qint64 status) {
        auto r = await(test::envelopeOf(
            KeloPrinterApi().printerTaskListGet(PrinterTaskListReq{.pageSize = 100, .status = status}, false)));
        EXPECT_TRUE(r) << (r ? "" : r.error().message.toStdString());
        QList<qint64> out;
        if (r && r->data)
            for (const BrandPrinterTask& t : r->data->list) out << t.taskId;
        return out;
    }
    QDateTime now{QDate(2025, 3, 14), QTime(12, 30)};
};

// The task lists keep what they say, "records are kept for 7 days only":
// a task of 7 days ago less a minute is listed and counted among the failed
// ones; once it is older than 7 days it is gone from every list, as is the
// seed's, and a reprint or a report of it finds no task.
TEST_F(DemoPrintTaskDaysTest, a_print_task_older_than_seven_days_is_no_longer_kept) {
    const QDateTime start = now;
    EXPECT_EQ(listed(-1).size(), 45) << "the seed's tasks are of the hours before the start";
    const qint64 failed = store->addPrintTask(Json::object({{u"ip"_s, u"127.0.0.1"_s}, {u"deviceLocation"_s, 1}, {u"printType"_s, 0}}));
    const auto reported = await(KeloHttpManager::instance().request(
        u"api/store/v1/store/local-printer-notify"_s, KeloHttpMethod::post,
        Json::object({{u"taskId"_s, failed}, {u"status"_s, 2}, {u"remark"_s, u"缺纸"_s}}), {}, false));
    ASSERT_TRUE(reported && (*reported)[u"code"].toInt() == 0);
    struct Case {
        const char* when;
        qint64 minutesLater;
        bool kept;
    };
    for (const Case c : {Case{"7 days less a minute after it was made", 7 * 24 * 60 - 1, true},
                         Case{"7 days and a minute after it was made", 7 * 24 * 60 + 1, false}}) {
        SCOPED_TRACE(c.when);
        now = start.addSecs(c.minutesLater * 60);
        EXPECT_EQ(listed(-1).contains(failed), c.kept);
        EXPECT_EQ(listed(2).contains(failed), c.kept);
        const auto ids = await(KeloPrinterApi().failedPrinterTaskIdsGet());
        ASSERT_TRUE(ids);
        EXPECT_EQ(ids->contains(failed), c.kept);
    }
    EXPECT_TRUE(listed(-1).isEmpty()) << "the seed's tasks are older still";
    EXPECT_TRUE(ApiTest::await(KeloPrinterApi().printerTaskReprint({failed})).refusal());
}

}  // namespace demo_calling_shift_test

namespace demo_calling_shift_state_test {

class DemoShiftStateTest : public test::DemoOpsTest {
protected:
    demo::DemoStoreOptions storeOptions() override {
        demo::DemoStoreOptions o = DemoOpsTest::storeOptions();
        o.stateFile = dir.filePath(u"state.json"_s);
        return o;
    }
    // The body's data of a request answered by a store without the network.
    static Json dataOf(const demo::DemoStore& s, const QByteArray& method, const QString& path, const QString& query = {}) {
        fixture::RecordedRequest r;
        r.method = method;
        r.path = path;
        r.query = query;
        const auto reply = s.respond(r);
        return reply ? reply->body[u"data"] : Json();
    }
    QTemporaryDir dir;
};

TEST_F(DemoShiftStateTest, a_handed_over_shift_and_the_print_tasks_stay_so_after_a_restart) {
    const auto p = answered(HandoverApi().padCashStoreHandoverPreview());
    ASSERT_TRUE(p && p->data);
    PadCashStoreHandoverNewReq req{.handoverRecordsId = p->data->handoverRecordsId, .isPrint = false, .pettyCash = 0,
                                   .pettyCashRemark = {}, .submitAmount = 0, .submitAmountRemark = {}};
    ASSERT_EQ(answered(HandoverApi().padCashStoreHandoverNew(req))->code, 0);
    const qint64 task = store->addPrintTask(Json::object({{u"ip"_s, u"127.0.0.1"_s}, {u"printType"_s, 0}}));

    // A second store on the same file, as the next run of the demo.
    fixture::FixtureBackend next;
    demo::DemoStore restarted(next, storeOptions());
    ASSERT_TRUE(restarted.install().ok());
    const QString handover = u"api/store/v1/assistant/handover/"_s;
    EXPECT_FALSE(dataOf(restarted, "GET", handover + u"padCashStoreHandoverOpenCheck"_s)[u"isOpen"].toBool());
    QUrlQuery all;  // every cashier's records of any day, as the records page asks
    all.addQueryItem(u"date"_s, u"2000-01-01T00:00:00.000"_s);
    all.addQueryItem(u"date"_s, u"2099-12-31T00:00:00.000"_s);
    all.addQueryItem(u"handoverTime"_s, u"[\"2000-01-01 00:00:00\", \"2099-12-31 23:59:59\"]"_s);
    all.addQueryItem(u"page"_s, u"1"_s);
    all.addQueryItem(u"pageSize"_s, u"20"_s);
    all.addQueryItem(u"userId"_s, u"0"_s);
    const Json records = dataOf(restarted, "GET", handover + u"padCashStoreHandoverRecordsListNew"_s,
                                all.toString(QUrl::FullyEncoded));
    ASSERT_EQ(records[u"count"].toInt(), 1);
    EXPECT_EQ(records[u"list"].at(0)[u"id"].toInt(), p->data->handoverRecordsId);
    const Json tasks = dataOf(restarted, "GET", u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                              u"page=1&pageSize=20&printerId=0&printType=-1&status=-1&equipmentNo=T1"_s);
    ASSERT_EQ(tasks[u"count"].toInt(), 46);  // the seed's 45 and this one
    EXPECT_EQ(tasks[u"list"].at(0)[u"taskId"].toInt(), task);
    // The counters go on from where they were.
    EXPECT_GT(restarted.addPrintTask(Json::object()), task);
}

}  // namespace demo_calling_shift_state_test

namespace demo_calling_shift_test {

// What the demo store answers a request of the application, straight from its rules.
Json demoAnswer(const demo::DemoStore& store, const char* method, const QString& path, const Json& body = Json::object(),
                const QString& query = {}) {
    fixture::RecordedRequest r;
    r.method = method;
    r.path = path;
    r.query = query;
    r.body = Json::write(body);
    const auto reply = store.respond(r);
    return reply ? reply->body : Json();
}

// The store manager's account may wipe zero and change the price and works
// in shifts; the cashier's account does neither. Each signs in under its
// own name, never its mobile number.
TEST_F(DemoShiftTest, the_managers_account_has_wipe_zero_price_change_and_shifts) {
    for (const char* account : {"13800000009", "13800000000"}) {
        SCOPED_TRACE(account);
        const bool manager = QLatin1StringView(account) == u"13800000009";
        (void)demoAnswer(*store, "POST", u"api/user/v1/login-password"_s,
                         Json::object({{u"mobile"_s, QString::fromLatin1(account)}, {u"password"_s, u"x"_s},
                                       {u"captchaId"_s, u""_s}, {u"captchaCode"_s, u""_s},
                                       {u"captchaSupported"_s, true}}));
        const Json keys = demoAnswer(*store, "GET", u"api/brand/v1/manage/managerPrem"_s)[u"data"][u"prem"];
        const auto& list = keys.toArray();
        for (const char16_t* key : {u"CheckstandPay.zero", u"CheckstandPay.changePrice"})
            EXPECT_EQ(std::count(list.begin(), list.end(), Json(QString::fromUtf16(key))), manager ? 1 : 0);
        EXPECT_TRUE(std::count(list.begin(), list.end(), Json(u"CheckstandPay.cashDrawer"_s)) == 1);
        const Json shop = demoAnswer(*store, "GET", u"api/store/v1/store/get"_s, Json::object(), u"id=2001"_s)[u"data"][u"store"];
        EXPECT_EQ(shop[u"handoverState"].toInt(), manager ? 1 : 0);
        const Json user = demoAnswer(*store, "GET", u"api/store/v1/assistant/user/get-info"_s)[u"data"];
        EXPECT_EQ(user[u"mobile"].toString(), QString::fromLatin1(account));
        EXPECT_EQ(user[u"nickname"].toString(), manager ? u"店长"_s : u"演示收银员"_s);
    }
}

}  // namespace demo_calling_shift_test
