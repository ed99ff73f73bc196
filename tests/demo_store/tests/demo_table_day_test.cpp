// A table's day at the demo store through the app's own desk, settlement,
// deposit and booking calls: what the checkout charges (the timed fee once
// it runs and is ticked), a checkout undone and paid again, a deposit
// used once, given back once and never another guest's, and the day's
// deposit spending and order expense in the finance reports.
#include "api_test_support.h"
#include "demo_cart_line.h"
#include "support/outcome_envelope.h"
#include "demo_store/demo_order_steps.h"
#include "demo_store/demo_push.h"
#include "demo_store/demo_store.h"
#include "pages/account/api/handover_api.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/order/api/order_api.h"
#include "pages/reserve/api/reserve_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "utils/decimal.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kA01 = 101;    // empty at the start
constexpr qint64 kV01 = 201;    // empty at the start, booked tonight
constexpr qint64 kV03 = 203;    // empty at the start
constexpr qint64 kBooking = 1;  // 王先生's booking of V01 tonight, 100.00 of deposit paid

class DemoTableDayTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .refuseUndeclaredKeys = true,
                                            .now = [this] { return clock; }});
        ASSERT_TRUE(store->install().ok());
        demo::installPushRules(*store);
        store->printJobs = [this](const QList<Json>& jobs) { pushed << jobs; };
    }

    void open(qint64 desk, qint64 guests, qint64 booking = 0) {
        auto r = await(DeskConsoleApi().deskOpen(desk, guests, 0, QString(), booking));
        ASSERT_TRUE(r.taken()) << (r.refusal() ? r.refusal()->message.toStdString() : "");
    }
    // `num` pearl milk teas (12.00 each) sent to the table's order.
    void sendTeas(qint64 desk, qint64 num) {
        const Json::Object line = demo_test::teaCartLine(num, desk);
        ASSERT_EQ(answered(CheckstandApi().goodsAddToCart(line))->code, 0);
        DeskOrderAddReq send;
        send.deskId = desk;
        send.goodsPrinter = QList<AssistantSubmitOrderGoodsPrinter>{};
        ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOrderAdd(send))), 0);
    }
    DeskOrderDetail table(qint64 desk) {
        auto r = await(DeskConsoleApi().deskOrderDetail(desk));
        EXPECT_TRUE(r.taken() && r.taken()->data);
        return r.taken() && r.taken()->data ? *r.taken()->data : DeskOrderDetail{};
    }
    static OrderConfirmReq checkoutOf(qint64 desk) {
        OrderConfirmReq req = OrderConfirmReq::initial();
        req.deskId = desk;
        req.afterPay = true;
        req.orderType = 2;
        return req;
    }
    OrderConfirmModel confirm(qint64 desk) {
        auto r = answered(SettlementApi().orderConfirmV2(checkoutOf(desk)));
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data) << (r ? r->msg.toStdString() : "");
        return r.ok() && r->data ? *r->data : OrderConfirmModel{};
    }
    // The table's bill paid in cash: `cash` handed over; the paid order's id.
    qint64 payInCash(qint64 desk, double cash) {
        const OrderConfirmModel bill = confirm(desk);
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(checkoutOf(desk));
        body.cash = true;
        body.cashPrice = cash;
        body.giveChangePrice = std::max(0.0, cash - bill.price.payPrice);
        auto r = answered(SettlementApi().orderSubmitV2(body));
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data) << (r ? r->msg.toStdString() : "");
        return r.ok() && r->data ? r->data->orderId : 0;
    }
    PadCashStoreHandoverPreviewDetailResp shift() {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p && p->data ? p->data->handoverRecordsId : 0));
        EXPECT_TRUE(d.ok() && d->data);
        return d.ok() && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    }
    static double cashOf(const PadCashStoreHandoverPreviewDetailResp& d) { return d.cashPrice; }
    QStringList ticketsTitled(const QString& title) const {
        QStringList out;
        for (const Json& job : pushed) {
            const QString body = job[u"body"].toString();
            if (body.contains(title)) out << body;
        }
        return out;
    }
    void later(int minutes) { clock = clock.addSecs(minutes * 60); }

    QDateTime clock{QDate(2025, 3, 14), QTime(12, 30)};
    QList<Json> pushed;
    std::unique_ptr<demo::DemoStore> store;
};

// The receipt's lines of a paid order (simplified), on one receipt printer
// and one label printer; and how many labels it gets.
struct PrintedSale {
    QStringList receipt;
    qsizetype labels = 0;
};
PrintedSale printedSale(const Json& order) {
    const Json printers = Json::parse(R"([
      {"id": 1, "ipAddress": "127.0.0.1", "deviceLocation": 1, "type": 0, "paperType": 1, "status": 1,
       "printTypeLs": [{"name": "收银小票", "printNum": 1}]},
      {"id": 2, "ipAddress": "127.0.0.3", "deviceLocation": 1, "type": 1, "paperType": 3, "status": 1,
       "printTypeLs": [{"name": "杯贴", "printNum": 1}]}])")
                              .value();
    PrintedSale out;
    for (const PrintInfoFromMqtt& job : demo::saleJobs(order, Json::object({{u"cashierEquipmentId"_s, u"EQ-1"_s}}), printers, {})) {
        if (job.type != 0) {
            ++out.labels;
            continue;
        }
        const Json items = Json::parse(job.body.toUtf8()).value();
        for (const Json& item : items.toArray()) out.receipt << item[u"value"].toString().simplified();
    }
    return out;
}

// The timed fee, its timer running and ticked at the table, is in the
// checkout's fees and its total, the order's fees and on the receipt under
// its name, with the table's number.
TEST_F(DemoTableDayTest, the_timed_fee_running_and_ticked_is_charged_at_the_checkout_and_on_the_receipt) {
    ASSERT_NO_FATAL_FAILURE(open(kA01, 2));
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskServiceFeeTimerStart(kA01))), 0);
    DeskServiceFeeSaveReq fees;
    fees.deskId = kA01;
    fees.serviceType0.join = true;  // 5.00 an order
    fees.serviceType4.join = true;  // 6.00 a half hour begun
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskServiceFeeSave(fees))), 0);
    ASSERT_NO_FATAL_FAILURE(sendTeas(kA01, 2));  // 24.00
    later(31);                                   // two half hours begun: 12.00

    const OrderConfirmModel bill = confirm(kA01);
    ASSERT_TRUE(bill.serviceGoodsList.serviceType4) << "the timed fee is charged";
    EXPECT_DOUBLE_EQ(bill.serviceGoodsList.serviceType4->price, 12.0);
    EXPECT_DOUBLE_EQ(bill.price.payPrice, 41.0);  // 24 + 5 + 12
    const qint64 paid = payInCash(kA01, 41.0);
    ASSERT_GT(paid, 0);
    ASSERT_NE(store->findOrder(paid), nullptr);
    const Json& order = *store->findOrder(paid);
    EXPECT_DOUBLE_EQ(order[u"servicePrice"].toReal(), 17.0);
    const QStringList receipt = printedSale(order).receipt;
    for (const QString& line : {u"桌台: A01"_s, u"服务费 ￥5.00"_s, u"计时费 ￥12.00"_s, u"实收 ￥41.00"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
}

// Undo checkout: the paid order's money goes back to its tender with its
// refund ticket, the table waits to be paid, and once paid again the store
// holds one paid order for it, the shift counts its cash once and its cups
// are labelled once.
TEST_F(DemoTableDayTest, an_undone_checkout_is_given_back_and_the_table_is_paid_once) {
    const double cashBefore = cashOf(shift());
    ASSERT_NO_FATAL_FAILURE(open(kA01, 2));
    ASSERT_NO_FATAL_FAILURE(sendTeas(kA01, 2));  // 24.00, with the 5.00 fee of the order
    const qint64 first = payInCash(kA01, 29.0);
    ASSERT_GT(first, 0);
    ASSERT_NE(store->findOrder(first), nullptr);
    EXPECT_EQ(printedSale(*store->findOrder(first)).labels, 2);
    const qint64 deskOrderId = table(kA01).deskOrderId;

    later(2);
    pushed.clear();
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOrderRollback(deskOrderId))), 0);
    EXPECT_EQ(table(kA01).state, desk_state::waitPay);
    const Json& undone = *store->findOrder(first);
    EXPECT_EQ(undone[u"refundState"].toInt(), 2) << "its money went back";
    const QStringList slips = ticketsTitled(u"退款金额: 29.00"_s);
    ASSERT_EQ(slips.size(), 1) << "its refund ticket, of the fee too";
    EXPECT_TRUE(slips.front().contains(u"现金: 29.00"_s)) << slips.front().toStdString();
    EXPECT_DOUBLE_EQ(cashOf(shift()), cashBefore) << "the cash went back out of the drawer";
    EXPECT_TRUE(await(DeskConsoleApi().deskOrderRollback(deskOrderId)).refusal()) << "nothing paid to undo";

    later(2);
    const qint64 again = payInCash(kA01, 29.0);
    ASSERT_GT(again, 0);
    qsizetype paidForTable = 0;
    for (const Json* o : store->allOrders())
        if ((*o)[u"deskOrderId"].toInt() == deskOrderId && (*o)[u"isPaid"].toBool() && (*o)[u"refundState"].toInt() == 0)
            ++paidForTable;
    EXPECT_EQ(paidForTable, 1);
    EXPECT_DOUBLE_EQ(cashOf(shift()), cashBefore + 29.0);
    EXPECT_EQ(printedSale(*store->findOrder(again)).labels, 0) << "its cups were labelled at the first payment";
}

// A table's paid order given back whole, its checkout undone (the dishes
// were served: refunded without their return) or its goods returned: the
// refund tab puts the order's fee under its kind beside the goods, so the
// kind's parts add up to what went back, and the income tab keeps the sale
// as it was made (goods and fee) with nothing left of its revenue.
TEST_F(DemoTableDayTest, an_order_given_back_whole_breaks_its_fee_down_under_its_kind_of_refund) {
    const struct {
        const char* how;
        qint64 refundType;  // 0: the checkout undone
    } cases[] = {{"checkout undone", 0}, {"goods returned", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_NO_FATAL_FAILURE(open(kA01, 2));
        ASSERT_NO_FATAL_FAILURE(sendTeas(kA01, 2));  // 24.00, with the 5.00 fee of the order
        const qint64 paid = payInCash(kA01, 29.0);
        ASSERT_GT(paid, 0);
        later(2);
        if (c.refundType == 0) {
            ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOrderRollback(table(kA01).deskOrderId))), 0);
        } else {
            auto info = await(OrderApi().orderCanRefundInfoGet(paid));
            ASSERT_TRUE(info.taken() && info.taken()->data);
            Json lines = Json::array();
            for (const auto& g : info.taken()->data->refundGoods)
                lines.append(Json::object({{"orderGoodsId", g.id}, {"refundTotal", g.total}, {"weightValue", 0.0}}));
            auto r = await(OrderApi().orderRefundSubmit(Json::object(
                {{"orderId", paid}, {"refundData", lines}, {"refundType", c.refundType}, {"refundReason", "顾客不想要了"},
                 {"refundChannel", 5}, {"orderPrint", false}, {"refundDiyType", 0}, {"isShop", 0}})));
            ASSERT_TRUE(r.taken()) << (r.refusal() ? r.refusal()->message : r.unknown()->told).toStdString();
        }
        auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(paid, true)));
        ASSERT_TRUE(detail && detail->data);
        const OrderDetailRefundPriceInfo& back = detail->data->refundPriceInfo;
        const OrderDetailIncomePriceInfo& income = detail->data->incomePriceInfo;
        const bool returned = c.refundType == 2;
        const double only = Decimal::add(Decimal::add(back.refundOnlyPrice, back.refundOnlyPack, 2),
                                         Decimal::add(back.refundOnlyService, back.refundOnlyDelivery, 2), 2);
        const double withGoods = Decimal::add(Decimal::add(back.refundGoodsPrice, back.refundGoodsPack, 2),
                                              Decimal::add(back.refundGoodsService, back.refundGoodsDelivery, 2), 2);
        const struct {
            const char* what;
            double shown, expected;
        } figures[] = {
            {"refund: original price", back.refundSellPrice, 29},
            {"refund: amount", back.refundPrice, 29},
            {"refund: cash", back.cashPrice, 29},
            {"refund: its goods", returned ? back.refundGoodsPrice : back.refundOnlyPrice, 24},
            {"refund: its fee", returned ? back.refundGoodsService : back.refundOnlyService, 5},
            {"refund: its kind in all", returned ? withGoods : only, 29},
            {"refund: the other kind", returned ? only : withGoods, 0},
            {"income: sales", income.turnoverPrice, returned ? 0.0 : 29.0},
            {"income: goods", income.goodsPrice, returned ? 0.0 : 24.0},
            {"income: packaging", income.packPrice, 0},
            {"income: service fee", income.servicePrice, returned ? 0.0 : 5.0},
            {"income: refunded only", income.refundOnlyPrice, returned ? 0.0 : 29.0},
            {"income: revenue", income.incomePrice, 0},
            {"income: cash kept", income.cashPrice, 0},
        };
        for (const auto& f : figures) EXPECT_DOUBLE_EQ(f.shown, f.expected) << f.what;
        // The table free again for the next case.
        if (c.refundType == 0) {
            ASSERT_GT(payInCash(kA01, 29.0), 0);
        }
        ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskClose(kA01, u"结账后清台"_s))), 0);
        later(2);
    }
}

// A deposit goes once: a table opened for walk-in guests over a booking
// takes none of the booking's deposit and collects its own, which, spent on
// its bill, is not given back after; a seated booking's deposit given back
// on its page leaves its table's bill and is not given back twice.
TEST_F(DemoTableDayTest, a_deposit_given_back_or_spent_is_gone_and_a_walk_in_table_takes_none_of_a_booking) {
    // Walk-in guests at V01, booked by 王先生 tonight (the terminal names the booking for either choice).
    ASSERT_NO_FATAL_FAILURE(open(kV01, 2, kBooking));
    const DeskOrderDetail walkIn = table(kV01);
    EXPECT_FALSE(walkIn.depositInfo && walkIn.depositInfo->has) << "王先生's deposit is not the walk-in guests'";
    const DeskDepositSubmitReq own{.cash = true, .contact = u"林"_s, .contactMobile = u"13800000002"_s,
                                   .deskOrderId = walkIn.deskOrderId, .needPrint = false, .price = 50, .remark = QString(), .sex = 1};
    auto outcome = await(DeskConsoleApi().deskDepositSubmit(own));
    ASSERT_TRUE(outcome.taken() && outcome.taken()->data) << (outcome.refusal() ? outcome.refusal()->message.toStdString() : "");
    const auto* collected = outcome.taken();
    ASSERT_TRUE(table(kV01).depositInfo && table(kV01).depositInfo->has);
    EXPECT_DOUBLE_EQ(table(kV01).depositInfo->deposit, 50.0);
    // Spent on its bill (24 + 5 of the 50; 21 back at the checkout), then not given back again.
    ASSERT_NO_FATAL_FAILURE(sendTeas(kV01, 2));
    ASSERT_GT(payInCash(kV01, 0.0), 0);
    const auto again = await(KeloHttpManager::instance().request(
        u"api/store/v1/deposit/refund"_s, KeloHttpMethod::post,
        Json::object({{"orderId", collected->data->orderId.value_or(0)}, {"needPrint", 0}})));
    ASSERT_TRUE(again.has_value());
    EXPECT_NE((*again)[u"code"].toInt(), 0) << "spent on the bill: given back once";

    // 王先生's guests came and are seated at V03 (Seat & Serve: the table
    // opened for the booking, then the booking marked seated).
    ASSERT_NO_FATAL_FAILURE(open(kV03, 4, kBooking));
    EXPECT_FALSE(table(kV03).depositInfo && table(kV03).depositInfo->has) << "not seated yet";
    ASSERT_EQ(test::outcomeCode(await(ReserveApi().reserveDeskOrderFinish(kBooking, 1))), 0);
    ASSERT_TRUE(table(kV03).depositInfo && table(kV03).depositInfo->has);
    EXPECT_DOUBLE_EQ(table(kV03).depositInfo->deposit, 100.0);
    ASSERT_EQ(test::outcomeCode(await(ReserveApi().reserveDeskOrderRefund(kBooking))), 0);
    EXPECT_FALSE(table(kV03).depositInfo && table(kV03).depositInfo->has) << "given back: off the table's order";
    EXPECT_TRUE(await(ReserveApi().reserveDeskOrderRefund(kBooking)).refusal()) << "given back once";
    ASSERT_NO_FATAL_FAILURE(sendTeas(kV03, 2));
    const OrderConfirmModel bill = confirm(kV03);
    EXPECT_DOUBLE_EQ(bill.price.payPrice, 29.0) << "nothing taken off for the deposit given back";
}

}  // namespace

namespace {

// Today's deposit spending and order expense as the overall business and
// the daily close tell them.
struct DepositFigures {
    double overallDeposit, overallExpense, closeDeposit, closeExpense;
};

class DemoTableDayFinanceTest : public DemoTableDayTest {
protected:
    Json post(const QString& path, const Json& body) {
        const auto reply = await(KeloHttpManager::instance().request(path, KeloHttpMethod::post, body));
        EXPECT_TRUE(reply && (*reply)[u"code"].toInt() == 0) << path.toStdString();
        return reply ? (*reply)[u"data"] : Json();
    }
    DepositFigures figures() {
        const QString day = clock.date().toString(u"yyyy-MM-dd"_s);
        const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s,
                                  Json::object({{"isBrand", false}, {"isMonth", false}, {"orderChannel", -1}, {"orderType", -1},
                                                {"page", 1}, {"pageSize", 9999999}, {"time", Json::array({day, day})}}))[u"total"];
        const Json close = Json::object({{"date", day}, {"orderChannel", -1}});
        const Json summary = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, close);
        double closeExpense = -1;
        const Json turnover = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, close);
        for (const Json& part : turnover[u"discountCompose"].toArray())
            if (part[u"name"].toString() == u"订单支出") closeExpense = part[u"price"].toReal();
        return {overall[u"reserveDeskDepositDeductPrice"].toReal(), overall[u"orderExpend"].toReal(),
                summary[u"reserveDeskDepositDeductPrice"].toReal(), closeExpense};
    }
    // What today's paid orders took off their bills for a deposit.
    double takenOffToday() {
        const QString day = clock.date().toString(u"yyyy-MM-dd"_s);
        double sum = 0;
        for (const Json* o : store->allOrders())
            if ((*o)[u"isPaid"].toBool() && (*o)[u"payTime"].toString().startsWith(day))
                sum = Decimal::add(sum, (*o)[u"reserveDeskDepositDeductPrice"].toReal(), 2);
        return sum;
    }
};

// A walk-in table's own deposit spent on its bill, and a seated booking's
// deposit given back in cash before its table pays in cash: the day's
// deposit spending is what its orders took off their bills, and the
// deposit given back is no order's expense.
TEST_F(DemoTableDayFinanceTest, deposit_spending_is_what_the_orders_took_off_and_a_deposit_given_back_no_order_expense) {
    const DepositFigures before = figures();
    const double takenBefore = takenOffToday();
    EXPECT_DOUBLE_EQ(before.overallDeposit, takenBefore);
    EXPECT_DOUBLE_EQ(before.closeDeposit, takenBefore);

    // V01: walk-in guests over 王先生's booking collect their own 50, which pays their 29.
    ASSERT_NO_FATAL_FAILURE(open(kV01, 2, kBooking));
    const DeskDepositSubmitReq own{.cash = true, .contact = u"林"_s, .contactMobile = u"13800000002"_s,
                                   .deskOrderId = table(kV01).deskOrderId, .needPrint = false, .price = 50, .remark = QString(), .sex = 1};
    ASSERT_TRUE(await(DeskConsoleApi().deskDepositSubmit(own)).taken());
    ASSERT_NO_FATAL_FAILURE(sendTeas(kV01, 2));
    ASSERT_GT(payInCash(kV01, 0.0), 0);
    // V03: 王先生's guests seated, the booking's 100 given back in cash, the table's 29 paid in cash.
    later(10);
    ASSERT_NO_FATAL_FAILURE(open(kV03, 4, kBooking));
    ASSERT_TRUE(await(ReserveApi().reserveDeskOrderFinish(kBooking, 1)).taken());
    ASSERT_TRUE(await(ReserveApi().reserveDeskOrderRefund(kBooking)).taken());
    ASSERT_NO_FATAL_FAILURE(sendTeas(kV03, 2));
    ASSERT_GT(payInCash(kV03, 29.0), 0);

    const DepositFigures after = figures();
    EXPECT_DOUBLE_EQ(takenOffToday() - takenBefore, 29.0);
    EXPECT_DOUBLE_EQ(after.overallDeposit, takenOffToday());
    EXPECT_DOUBLE_EQ(after.closeDeposit, takenOffToday());
    EXPECT_DOUBLE_EQ(after.overallExpense, before.overallExpense) << "the booking's deposit given back is no order's";
    EXPECT_DOUBLE_EQ(after.closeExpense, before.closeExpense);
}

}  // namespace
