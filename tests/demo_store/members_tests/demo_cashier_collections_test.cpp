// Two cashiers of the store that hands over by shift, side by side in one
// shift, each taking money at the counter through the app's own calls: the
// hand-over's by-cashier table holds in each one's row what that cashier
// took in and gave back (a top-up, a card, a table's deposit and its
// refund; a booking's deposit and its refund, a repayment), whoever opened
// the shift; and a booking records the cashier who made it as its operator,
// on the booking and on its deposit bill.
#include "demo_area_test_support.h"
#include "demo_store/demo_order_steps.h"
#include "pages/account/api/handover_api.h"
#include "pages/customer/member_card/apis/member_card_api.h"
#include "pages/customer/member_deposit/apis/member_deposit_api.h"
#include "pages/deposit/api/deposit_api.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/on_account/api/on_account_apis.h"
#include "pages/reserve/api/reserve_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "utils/decimal.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kLateCashier = 3002;   // 晚班收银员, 13833330004
constexpr qint64 kFrontCashier = 3003;  // 前台收银员, 13833330006

class DemoCashierCollectionsTest : public test::DemoAreaTest {
protected:
    // The cashier `mobile` signed in at the terminal from now on.
    void signIn(qint64 userId, const QString& name, const QString& mobile) {
        store->signedIn = [=] {
            return Json::object({{u"userId"_s, userId}, {u"userName"_s, name}, {u"mobile"_s, mobile},
                                 {u"signInTime"_s, u"2025-03-14 08:00:00"_s}, {u"storeId"_s, 2001},
                                 {u"storeName"_s, u"演示门店"_s}});
        };
    }
    PadCashStoreHandoverPreviewDetailResp shift() {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(p && p->code == 0 && p->data);
        if (!p || !p->data) return {};
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p->data->handoverRecordsId));
        EXPECT_TRUE(d && d->code == 0 && d->data);
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    }
    static PadCashStoreHandoverPreviewDetailPayListItem rowOf(const PadCashStoreHandoverPreviewDetailResp& d, qint64 userId) {
        for (const auto& c : d.cashierList)
            if (c.userId == userId) return c.payTotal;
        return PadCashStoreHandoverPreviewDetailPayListItem::empty();
    }
    static QString nameOf(const PadCashStoreHandoverPreviewDetailResp& d, qint64 userId) {
        for (const auto& c : d.cashierList)
            if (c.userId == userId) return c.userName;
        return {};
    }
    // A booking with a deposit of 50 tonight, made by the signed-in cashier; its id.
    qint64 book() {
        ReserveDeskOrderCreateReq req;
        req.areaId = 12;
        req.areaName = u"包间"_s;
        req.contact = u"林"_s;
        req.mobile = u"13812345678"_s;
        req.reserveTime = u"2025-03-14"_s;
        req.time = u"18:30"_s;
        req.seats = 4;
        req.sex = 2;
        req.deskId = 203;
        req.deskName = u"V03"_s;
        req.deposit = 50;
        auto r = await(ReserveApi().reserveDeskOrderCreate(req));
        EXPECT_TRUE(r && r->code == 0 && r->data) << (r ? r->msg.toStdString() : r.error().message.toStdString());
        return r && r->data ? r->data->orderId : 0;
    }
};

TEST_F(DemoCashierCollectionsTest, each_cashiers_row_holds_what_that_cashier_took_in_and_gave_back) {
    // The day of these collections alone.
    store->area(u"depositBills").set(u"bills"_s, Json::array());
    store->area(u"memberOrders").set(u"payCodeOrders"_s, Json::array());
    const PadCashStoreHandoverPreviewDetailResp before = shift();

    // 晚班收银员: a top-up of 100 and the 黄金权益卡 (199) in cash, a deposit
    // of 50 in cash on A03's order, refunded.
    signIn(kLateCashier, u"晚班收银员"_s, u"13833330004"_s);
    auto topUp = await(MemberDepositApi().depositOrderSubmit(1001, 301, true, false, 0, 0, 0, std::nullopt));
    ASSERT_TRUE(topUp && *topUp > 0);
    auto card = await(MemberCardApi().cardOrderSubmit(1001, 401, true, false, false, 0));
    ASSERT_TRUE(card && *card > 0);
    auto desk = await(DeskConsoleApi().deskOrderDetail(103));
    ASSERT_TRUE(desk && desk->data);
    auto deposit = await(DeskConsoleApi().deskDepositSubmit({.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                                             .deskOrderId = desk->data->deskOrderId, .needPrint = false,
                                                             .price = 50, .remark = QString(), .sex = 1}));
    ASSERT_TRUE(deposit && deposit->code == 0 && deposit->data);
    ASSERT_EQ(codeOf(DepositApi().refund({.orderId = deposit->data->orderId.value_or(0), .needPrint = false})), 0);

    // 前台收银员 signs in mid-shift: a booking's deposit of 50 in cash, given
    // back within the hour, and a repayment of 32.50 in cash.
    signIn(kFrontCashier, u"前台收银员"_s, u"13833330006"_s);
    const qint64 booking = book();
    ASSERT_GT(booking, 0);
    auto paid = answered(SettlementApi().reserveOrderPay({{u"orderId"_s, booking}, {u"payMethod"_s, 0}, {u"payType"_s, 4}}));
    ASSERT_TRUE(paid && paid->code == 0);
    ASSERT_EQ(codeOf(ReserveApi().reserveDeskOrderRefund(booking)), 0);
    OnAccountRepaymentSubmitReq repay{.discountPrice = 0, .payType = 4, .personId = 601, .remark = QString(),
                                      .repaymentPrice = 32.5, .repaymentType = 1};
    ASSERT_EQ(codeOf(OnAccountApi().repaymentSubmit(repay)), 0);

    const PadCashStoreHandoverPreviewDetailResp after = shift();
    EXPECT_EQ(nameOf(after, kLateCashier), u"晚班收银员"_s);
    EXPECT_EQ(nameOf(after, kFrontCashier), u"前台收银员"_s);
    const PadCashStoreHandoverPreviewDetailPayListItem late = rowOf(after, kLateCashier), front = rowOf(after, kFrontCashier);
    const struct {
        const char* what;
        double shown, expected;
    } figures[] = {
        {"晚班收银员: collected", late.allPrice, 299},  // 100 + 199 + 50 - 50
        {"晚班收银员: paid in", late.payPrice.value_or(0), 349},
        {"晚班收银员: given back", late.refundPrice.value_or(0), 50},
        {"晚班收银员: top-ups", late.balancePrice, 100},
        {"晚班收银员: cards", late.cardPrice, 199},
        {"晚班收银员: deposits", late.reserveDeskPrice, 0},
        {"晚班收银员: payments", double(late.payNum), 3},
        {"晚班收银员: refunds", double(late.refundNum), 1},
        {"前台收银员: collected", front.allPrice, 32.5},  // 50 - 50 + 32.5
        {"前台收银员: given back", front.refundPrice.value_or(0), 50},
        {"前台收银员: deposits", front.reserveDeskPrice, 0},
        {"前台收银员: repayments", front.onAccountPrice, 32.5},
        {"前台收银员: payments", double(front.payNum), 2},
        {"前台收银员: refunds", double(front.refundNum), 1},
        // The one who opened the shift took none of it.
        {"演示收银员: collected", rowOf(after, 3001).allPrice, rowOf(before, 3001).allPrice},
        // The shift in all took it all.
        {"the shift: collected", Decimal::subt(after.payTotal.allPrice, before.payTotal.allPrice, 2), 331.5},
        {"the shift: cash", Decimal::subt(after.cashPrice, before.cashPrice, 2), 331.5},
    };
    for (const auto& f : figures) EXPECT_DOUBLE_EQ(f.shown, f.expected) << f.what;
}

// The seed's deposit bills of the day, one spent by a table's order and its
// rest given back at that order's checkout: they name no staff member as
// their operator ("-", or an id of none), so their money is in the row of
// the shift's cashier, as the seeded orders' is; no row for an operator who
// is no cashier of the store, and the rows add up to the shift.
TEST_F(DemoCashierCollectionsTest, the_seeded_deposits_of_the_day_are_the_shifts_cashiers_with_no_row_of_their_own) {
    signIn(kLateCashier, u"晚班收银员"_s, u"13833330004"_s);
    const PadCashStoreHandoverPreviewDetailResp day = shift();
    ASSERT_FALSE(day.cashierList.isEmpty());
    double deposits = 0, collected = 0;
    for (const auto& c : day.cashierList) {
        EXPECT_NE(demo::findStaffById(c.userId), nullptr) << "a row of " << c.userId << " " << c.userName.toStdString();
        deposits = Decimal::add(deposits, c.payTotal.reserveDeskPrice, 2);
        collected = Decimal::add(collected, c.payTotal.allPrice, 2);
    }
    EXPECT_DOUBLE_EQ(collected, day.payTotal.allPrice);
    EXPECT_DOUBLE_EQ(deposits, day.payTotal.reserveDeskPrice);
    // The bills' 600 collected today, less the 270 of the one spent given back, are in the shift's cashier's row.
    EXPECT_GT(deposits, 0);
    EXPECT_DOUBLE_EQ(rowOf(day, day.cashierList.first().userId).reserveDeskPrice, deposits);
}

TEST_F(DemoCashierCollectionsTest, a_booking_records_the_cashier_who_made_it_as_its_operator_and_its_deposits) {
    signIn(kFrontCashier, u"前台收银员"_s, u"13833330006"_s);
    const qint64 booking = book();
    ASSERT_GT(booking, 0);
    ASSERT_EQ(answered(SettlementApi().reserveOrderPay({{u"orderId"_s, booking}, {u"payMethod"_s, 0}, {u"payType"_s, 4}}))->code, 0);
    auto detail = await(ReserveApi().reserveDeskOrderListDetail(booking));
    ASSERT_TRUE(detail && detail->code == 0 && detail->data);
    EXPECT_EQ(detail->data->memberNickname, u"前台收银员"_s);
    EXPECT_EQ(detail->data->memberMobile, u"13833330006"_s);

    // Its deposit bill names the same cashier, who took the deposit in.
    DepositDetailsReq query;
    query.time = {u"2025-03-14"_s, u"2025-03-14"_s};
    const QDateTime now(QDate(2025, 3, 14), QTime(12, 30));
    query.timeSpan = {now, now};
    auto bills = takenOf(DepositApi().detailsGet(query));
    ASSERT_TRUE(bills && bills->data);
    const auto it = std::find_if(bills->data->list.begin(), bills->data->list.end(),
                                 [&](const DepositDetailsItem& b) { return b.orderNo == detail->data->orderNo; });
    ASSERT_NE(it, bills->data->list.end()) << detail->data->orderNo.toStdString();
    EXPECT_EQ(it->userName, u"前台收银员"_s);
    EXPECT_EQ(it->userMobile, u"13833330006"_s);
}

// The store's clock moves on between the steps of a day, as the counter's does.
class DemoCashBetweenShiftsTest : public DemoCashierCollectionsTest {
protected:
    demo::DemoStoreOptions storeOptions() override {
        demo::DemoStoreOptions o = DemoCashierCollectionsTest::storeOptions();
        o.now = [this] { return clock; };
        return o;
    }
    void later(int minutes) { clock = clock.addSecs(minutes * 60); }
    QDateTime clock{QDate(2025, 3, 14), QTime(12, 30)};
};

// A cashier hands the shift over, the next sign-in puts off opening a shift
// ("稍后" at the opening cash) and takes a repayment in cash, then opens the
// shift: the cash is in the drawer the next hand-over counts, so it is in
// that shift's figures (no hand-over of the day holds it otherwise, while the
// daily close does).
TEST_F(DemoCashBetweenShiftsTest, money_taken_between_a_hand_over_and_the_next_shift_is_in_the_next_shift) {
    signIn(kLateCashier, u"晚班收银员"_s, u"13833330004"_s);
    const auto open = answered(HandoverApi().padCashStoreHandoverPreview());
    ASSERT_TRUE(open && open->code == 0 && open->data);
    PadCashStoreHandoverNewReq handover{.handoverRecordsId = open->data->handoverRecordsId, .isPrint = false,
                                        .pettyCash = 0, .pettyCashRemark = {}, .submitAmount = 0,
                                        .submitAmountRemark = {}};
    ASSERT_EQ(codeOf(HandoverApi().padCashStoreHandoverNew(handover)), 0);

    later(6);
    signIn(kFrontCashier, u"前台收银员"_s, u"13833330006"_s);
    auto check = answered(HandoverApi().padCashStoreHandoverOpenCheck());
    ASSERT_TRUE(check && check->code == 0 && check->data);
    ASSERT_FALSE(check->data->isOpen);
    OnAccountRepaymentSubmitReq repay{.discountPrice = 0, .payType = 4, .personId = 601, .remark = QString(),
                                      .repaymentPrice = 32.5, .repaymentType = 1};
    ASSERT_EQ(codeOf(OnAccountApi().repaymentSubmit(repay)), 0);

    later(4);
    ASSERT_EQ(codeOf(HandoverApi().padCashStoreHandoverOpen(100)), 0);
    later(10);
    const PadCashStoreHandoverPreviewDetailResp next = shift();
    EXPECT_DOUBLE_EQ(next.cashPrice, 32.5) << "the drawer holds 100 + 32.50; the hand-over would ask for 100";
    EXPECT_DOUBLE_EQ(rowOf(next, kFrontCashier).onAccountPrice, 32.5);
    EXPECT_DOUBLE_EQ(next.payTotal.allPrice, 32.5);
}

}  // namespace
