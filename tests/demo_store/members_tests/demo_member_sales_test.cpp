// The demo store's member sales through the app's calls: the seed's tiers,
// custom rule, coupons, cards and custom methods read by the app's readers;
// a cash top-up raises the member's balance at once; an online card order is
// paid at its third status check, and only after its pay call.
#include "demo_area_test_support.h"
#include "pages/account/api/handover_api.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/member_card/apis/member_card_api.h"
#include "pages/customer/member_deposit/apis/member_deposit_api.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"
#include "pages/deposit/api/deposit_api.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/reserve/api/reserve_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settings/payment/api/payment_api.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class DemoMemberSalesTest : public test::DemoAreaTest {
public:
    double balanceOf(qint64 id) {
        auto r = await(CustomerApi().memberSearch({.memberId = id}, false));
        return r && r->data ? r->data->balance : -1;
    }
};

}  // namespace

TEST_F(DemoMemberSalesTest, the_seed_reads_with_the_apps_own_readers) {
    auto tiers = await(MemberDepositApi().memberDepositInfoGet(1001));
    ASSERT_TRUE(tiers && tiers->data) << (tiers ? "" : tiers.error().message.toStdString());
    EXPECT_EQ(tiers->data->list.size(), 3);
    EXPECT_TRUE(tiers->data->list.front().joinFirst);
    EXPECT_EQ(tiers->data->balanceCustomRule.rewardType, (QList<qint64>{1, 2, 3}));
    auto custom = await(MemberDepositApi().memberCustomBalanceRewardGet(1001, 88));
    EXPECT_TRUE(custom && custom->data);
    const auto methodsOutcome = ApiTest::await(PaymentApi().storeCustomPaymentAvailableGet());
    const auto* methods = methodsOutcome.taken();
    ASSERT_TRUE(methods && methods->data);
    EXPECT_EQ(methods->data->list.size(), 2);
    auto coupons = await(SendCouponApi().couponListGet(CouponListReq::forTopUpRewards()));
    ASSERT_TRUE(coupons && coupons->data);
    QSet<qint64> types;
    for (const AssistantCouponListItem& c : coupons->data->list) types << c.couponType;
    EXPECT_EQ(types, (QSet<qint64>{1, 2, 3, 5, 7, 13}));
    auto cards = await(MemberCardApi().memberCardListGet(1001));
    ASSERT_TRUE(cards && cards->data);
    // On the fixture's day (2025-03-14) no card has reached its end date: all three are on sale.
    EXPECT_EQ(cards->data->list.size(), 3);
    auto detail = await(MemberCardApi().memberCardDetailGet(401, 1001));
    EXPECT_TRUE(detail && detail->data);
}

// Each card answers its own price and perks, and a card sold credits the
// perks of that card: the silver card is not the gold one's ¥199, and only
// the gold one gives its two coupons.
TEST_F(DemoMemberSalesTest, a_card_sold_charges_and_credits_that_cards_own_detail) {
    struct Case {
        qint64 card;
        double price;
        qint64 balanceState;
        double bonusBalance;
        qint64 bonusPoints;
        qint64 couponSheets;  // of coupon 601 (满50减10元券)
    } cases[] = {{401, 199, 1, 20, 100, 2}, {402, 99, 0, 0, 50, 0}};
    auto sheetsOf601 = [&] {
        qint64 n = 0;
        if (const Json* m = store->findMember(1001))
            for (const Json& c : (*m)[u"coupons"].toArray()) n += c[u"couponId"].toInt() == 601 ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        auto detail = await(MemberCardApi().memberCardDetailGet(c.card, 1001));
        ASSERT_TRUE(detail && detail->code == 0 && detail->data);
        EXPECT_EQ(detail->data->id, c.card);
        EXPECT_DOUBLE_EQ(detail->data->price, c.price);
        EXPECT_EQ(detail->data->giveBalanceState, c.balanceState);
        EXPECT_EQ(detail->data->giveCreditValue, c.bonusPoints);
        auto before = await(CustomerApi().memberSearch({.memberId = 1001}, false));
        ASSERT_TRUE(before && before->data);
        const qint64 sheetsBefore = sheetsOf601();
        auto id = await(MemberCardApi().cardOrderSubmit(1001, c.card, true, false, false, 0));
        ASSERT_TRUE(id && *id > 0);
        auto after = await(CustomerApi().memberSearch({.memberId = 1001}, false));
        ASSERT_TRUE(after && after->data);
        EXPECT_DOUBLE_EQ(after->data->balance - before->data->balance, c.bonusBalance);
        EXPECT_EQ(after->data->credit - before->data->credit, c.bonusPoints);
        EXPECT_EQ(sheetsOf601() - sheetsBefore, c.couponSheets);
        EXPECT_EQ(after->data->couponNum - before->data->couponNum, c.couponSheets);
    }
    auto unknown = await(MemberCardApi().memberCardDetailGet(499, 1001));
    EXPECT_FALSE(unknown && unknown->code == 0 && unknown->data);
}

TEST_F(DemoMemberSalesTest, a_cash_top_up_is_paid_at_once_and_raises_the_balance) {
    const double before = balanceOf(1001);
    auto id = await(MemberDepositApi().depositOrderSubmit(1001, 301, true, true, 0, 0, 0, std::nullopt));
    ASSERT_TRUE(id);
    EXPECT_GT(*id, 0);
    // 100 with the first-top-up bonus of 20.
    EXPECT_DOUBLE_EQ(balanceOf(1001), before + 120);
    // The tier's frozen 20 joins the 20 the member held frozen.
    auto accounts = await(CustomerApi().memberStoreBalanceListGet({.memberId = 1001, .page = 1, .pageSize = 10}));
    ASSERT_TRUE(accounts && accounts->code == 0 && accounts->data);
    EXPECT_DOUBLE_EQ(accounts->data->frozenBalance, 40);
    EXPECT_DOUBLE_EQ(accounts->data->memberBalanceData.totalFrozenBalance, 40);
    // A custom amount outside the rule is refused.
    auto refused = await(MemberDepositApi().depositOrderSubmit(1001, 0, true, true, 0, 5, 0, std::nullopt));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, 0);
}

TEST_F(DemoMemberSalesTest, an_online_card_is_paid_at_the_third_check_after_its_pay_call) {
    MemberCardApi api;
    auto id = await(api.cardOrderSubmit(1001, 401, false, false, true, 0));
    ASSERT_TRUE(id && *id > 0);
    const Json::Object check{{u"memberId"_s, Json(qint64(1001))}, {u"orderId"_s, Json(*id)}, {u"isQuery"_s, Json(false)}};
    auto early = await(api.cardOrderPayCheck(check));
    ASSERT_TRUE(early && early->data);
    EXPECT_FALSE(early->data->payFinish);
    auto paid = await(api.cardOrderPay({{u"orderId"_s, Json(*id)}, {u"payMethod"_s, Json(qint64(0))}, {u"payType"_s, Json(qint64(2))}}));
    ASSERT_TRUE(paid && paid->data);
    EXPECT_FALSE(paid->data->codeUrl.value_or(QString()).isEmpty());
    QList<bool> finished;
    for (int i = 0; i < 3; ++i) {
        auto r = await(api.cardOrderPayCheck(check));
        finished << (r && r->data && r->data->payFinish);
    }
    EXPECT_EQ(finished, (QList<bool>{false, false, true}));
}

namespace {

const PadCashStoreHandoverPreviewDetailPayListItem* payRow(const PadCashStoreHandoverPreviewDetailResp& d, qint64 payType) {
    for (const auto& r : d.payList)
        if (r.payType == payType) return &r;
    return nullptr;
}

}  // namespace

// A top-up, a card sold and a table deposit taken at the counter are cash the
// cashier hands over: the shift counts them by method and as other business;
// a deposit given back leaves it again.
TEST_F(DemoMemberSalesTest, the_shift_counts_the_cash_of_top_ups_card_sales_and_table_deposits) {
    // The day of these sales alone: the seed's deposit bills, bookings and
    // pay-code orders are the shift's too, and would move the figures read whole below.
    store->area(u"depositBills").set(u"bills"_s, Json::array());
    store->area(u"reservations").set(u"bookings"_s, Json::array());
    store->area(u"memberOrders").set(u"payCodeOrders"_s, Json::array());
    // The open shift's figures as the hand-over page reads them.
    auto shiftFigures = [this] {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(p && p->code == 0 && p->data);
        if (!p || !p->data) return PadCashStoreHandoverPreviewDetailResp{};
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p->data->handoverRecordsId));
        EXPECT_TRUE(d && d->code == 0 && d->data);
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    };
    const PadCashStoreHandoverPreviewDetailResp before = shiftFigures();
    auto topUp = await(MemberDepositApi().depositOrderSubmit(1001, 301, true, false, 0, 0, 0, std::nullopt));
    ASSERT_TRUE(topUp && *topUp > 0);  // 100 (and 20 bonus, not cash)
    auto card = await(MemberCardApi().cardOrderSubmit(1001, 402, false, false, false, 1024));
    ASSERT_TRUE(card && *card > 0);  // 99 by the voucher method
    auto desk = await(DeskConsoleApi().deskOrderDetail(103));
    ASSERT_TRUE(desk && desk->data);
    auto kept = await(DeskConsoleApi().deskDepositSubmit({.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                                          .deskOrderId = desk->data->deskOrderId, .needPrint = false,
                                                          .price = 50, .remark = QString(), .sex = 1}));
    ASSERT_TRUE(kept && kept->code == 0);
    desk = await(DeskConsoleApi().deskOrderDetail(104));
    ASSERT_TRUE(desk && desk->data);
    auto back = await(DeskConsoleApi().deskDepositSubmit({.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                                          .deskOrderId = desk->data->deskOrderId, .needPrint = false,
                                                          .price = 30, .remark = QString(), .sex = 1}));
    ASSERT_TRUE(back && back->code == 0 && back->data);
    ASSERT_EQ(codeOf(DepositApi().refund({.orderId = back->data->orderId.value_or(0), .needPrint = false})), 0);

    const PadCashStoreHandoverPreviewDetailResp after = shiftFigures();
    EXPECT_DOUBLE_EQ(after.cashPrice - before.cashPrice, 150);  // 100 + 50 + 30 - 30
    EXPECT_DOUBLE_EQ(after.totalIncomePrice - before.totalIncomePrice, 249);
    const auto* cash = payRow(after, 4);
    ASSERT_NE(cash, nullptr);
    EXPECT_DOUBLE_EQ(cash->balancePrice, 100);
    EXPECT_DOUBLE_EQ(cash->reserveDeskPrice, 50);
    const auto* voucher = payRow(after, 1024);
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->name, u"代金券"_s);
    EXPECT_DOUBLE_EQ(voucher->cardPrice, 99);
    EXPECT_DOUBLE_EQ(after.payTotal.allPrice - before.payTotal.allPrice, 249);
    EXPECT_EQ(after.outOrderList.size(), 3);
    EXPECT_EQ(after.outOrderTotal.payNum, 4);
    EXPECT_EQ(after.outOrderTotal.refundNum, 1);
    EXPECT_DOUBLE_EQ(after.outOrderTotal.realPayPrice, 249);
}

// A booking's deposit paid at the counter is a deposit the shift took in,
// by its method and as other business; refunded, it leaves the shift again.
TEST_F(DemoMemberSalesTest, the_shift_counts_a_bookings_deposit_paid_and_given_back) {
    // The day of these sales alone: the seed's deposit bills, bookings and
    // pay-code orders are the shift's too, and would move the figures read whole below.
    store->area(u"depositBills").set(u"bills"_s, Json::array());
    store->area(u"reservations").set(u"bookings"_s, Json::array());
    store->area(u"memberOrders").set(u"payCodeOrders"_s, Json::array());
    auto shiftFigures = [this] {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(p && p->code == 0 && p->data);
        if (!p || !p->data) return PadCashStoreHandoverPreviewDetailResp{};
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p->data->handoverRecordsId));
        EXPECT_TRUE(d && d->code == 0 && d->data);
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    };
    auto outRow = [](const PadCashStoreHandoverPreviewDetailResp& d, qint64 type) {
        for (const auto& r : d.outOrderList)
            if (r.transactionType == type) return r;
        return PadCashStoreHandoverPreviewDetailOutOrderListItem{};
    };
    const PadCashStoreHandoverPreviewDetailResp before = shiftFigures();
    ReserveDeskOrderCreateReq booking{.contact = u"林"_s, .mobile = u"13800000001"_s, .reserveTime = u"2025-03-14"_s,
                                      .seats = 4, .time = u"18:30"_s, .deposit = 80};
    auto made = await(ReserveApi().reserveDeskOrderCreate(booking));
    ASSERT_TRUE(made && made->code == 0 && made->data) << (made ? made->msg.toStdString() : made.error().message.toStdString());
    const qint64 id = made->data->orderId;
    // Owed, not yet paid: nothing taken.
    EXPECT_DOUBLE_EQ(shiftFigures().cashPrice, before.cashPrice);
    auto paid = answered(SettlementApi().reserveOrderPay({{u"orderId"_s, id}, {u"payMethod"_s, 0}, {u"payType"_s, 4}}));
    ASSERT_TRUE(paid && paid->code == 0) << (paid ? paid->msg.toStdString() : paid.error().message.toStdString());

    const PadCashStoreHandoverPreviewDetailResp taken = shiftFigures();
    EXPECT_DOUBLE_EQ(taken.cashPrice - before.cashPrice, 80);
    EXPECT_DOUBLE_EQ(taken.totalIncomePrice - before.totalIncomePrice, 80);
    ASSERT_NE(payRow(taken, 4), nullptr);
    EXPECT_DOUBLE_EQ(payRow(taken, 4)->reserveDeskPrice - (payRow(before, 4) ? payRow(before, 4)->reserveDeskPrice : 0), 80);
    const auto row = outRow(taken, 4);
    EXPECT_EQ(row.transactionTypeText, u"预订订金"_s);
    EXPECT_EQ(row.payNum, 1);
    EXPECT_DOUBLE_EQ(row.realPayPrice, 80);

    ASSERT_EQ(codeOf(ReserveApi().reserveDeskOrderRefund(id)), 0);
    const PadCashStoreHandoverPreviewDetailResp back = shiftFigures();
    EXPECT_DOUBLE_EQ(back.cashPrice, before.cashPrice);
    EXPECT_DOUBLE_EQ(back.totalIncomePrice, before.totalIncomePrice);
    EXPECT_EQ(outRow(back, 4).refundNum, 1);
    EXPECT_DOUBLE_EQ(outRow(back, 4).realPayPrice, 0);
}

// A top-up, a card sold, a table deposit and its refund each print their
// ticket when the terminal asks for it, and nothing when it does not.
TEST_F(DemoMemberSalesTest, top_ups_cards_and_deposits_print_their_tickets_when_asked) {
    QList<QPair<QString, QStringList>> printed;
    store->ticketJobs = [](const QString& title, const QStringList& lines, qint64) {
        return QList<Json>{Json::object({{u"title"_s, title}, {u"lines"_s, lines.join(u'|')}})};
    };
    store->printJobs = [&printed](const QList<Json>& jobs) {
        for (const Json& j : jobs) printed << qMakePair(j[u"title"].toString(), j[u"lines"].toString().split(u'|'));
    };
    for (bool print : {true, false}) {
        auto topUp = await(MemberDepositApi().depositOrderSubmit(1001, 301, true, print, 0, 0, 0, std::nullopt));
        ASSERT_TRUE(topUp && *topUp > 0);
    }
    auto card = await(MemberCardApi().cardOrderSubmit(1001, 402, true, false, true, 0));
    ASSERT_TRUE(card && *card > 0);
    auto desk = await(DeskConsoleApi().deskOrderDetail(103));
    ASSERT_TRUE(desk && desk->data);
    auto deposit = await(DeskConsoleApi().deskDepositSubmit({.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                                             .deskOrderId = desk->data->deskOrderId, .needPrint = true,
                                                             .price = 50, .remark = QString(), .sex = 1}));
    ASSERT_TRUE(deposit && deposit->code == 0 && deposit->data);
    ASSERT_EQ(codeOf(DepositApi().refund({.orderId = deposit->data->orderId.value_or(0), .needPrint = 1})), 0);

    QStringList titles;
    for (const auto& [title, lines] : printed) titles << title;
    EXPECT_EQ(titles, (QStringList{u"储值小票"_s, u"权益卡小票"_s, u"订金小票"_s, u"退订金小票"_s}));
    ASSERT_EQ(printed.size(), 4);
    EXPECT_TRUE(printed[0].second.contains(u"充值金额: 100.00"_s)) << printed[0].second.join(u'|').toStdString();
    EXPECT_TRUE(printed[1].second.contains(u"权益卡金额: 99.00"_s)) << printed[1].second.join(u'|').toStdString();
    EXPECT_TRUE(printed[1].second.contains(u"权益卡: 白银权益卡"_s)) << "the card sold: " << printed[1].second.join(u'|').toStdString();
    EXPECT_TRUE(printed[2].second.contains(u"订金: 50.00"_s)) << printed[2].second.join(u'|').toStdString();
    EXPECT_TRUE(printed[3].second.contains(u"退订金: 50.00"_s)) << printed[3].second.join(u'|').toStdString();
}

// A top-up of the first tier credits all the page promised with it: the
// first top-up's bonus of 20, its 200 points and its coupons (two of
// 储值满减券, one of 饮品八五折券), and its detail lists them as its rewards.
TEST_F(DemoMemberSalesTest, a_tiers_top_up_credits_its_bonus_points_and_coupons_and_its_detail_lists_them) {
    auto before = await(CustomerApi().memberSearch({.memberId = 1001}, false));
    ASSERT_TRUE(before && before->data);
    const auto sheets = [&](const QString& name) {
        qint64 n = 0;
        for (const Json& c : (*store->findMember(1001))[u"coupons"].toArray()) n += c[u"name"].toString() == name ? 1 : 0;
        return n;
    };
    auto id = await(MemberDepositApi().depositOrderSubmit(1001, 301, true, false, 0, 0, 0, std::nullopt));
    ASSERT_TRUE(id && *id > 0);
    auto after = await(CustomerApi().memberSearch({.memberId = 1001}, false));
    ASSERT_TRUE(after && after->data);
    EXPECT_DOUBLE_EQ(after->data->balance - before->data->balance, 120);
    EXPECT_EQ(after->data->credit - before->data->credit, 200);
    EXPECT_EQ(sheets(u"储值满减券"_s), 2);
    EXPECT_EQ(sheets(u"饮品八五折券"_s), 1);
    EXPECT_EQ(after->data->couponNum - before->data->couponNum, 3);
    // The coupon of ¥10 off from ¥50 is the member's to use.
    for (const Json& c : (*store->findMember(1001))[u"coupons"].toArray())
        if (c[u"name"].toString() == u"储值满减券") {
            EXPECT_DOUBLE_EQ(c[u"couponPrice"].toReal(), 10);
            EXPECT_DOUBLE_EQ(c[u"orderLimit"].toReal(), 50);
        }
    auto detail = await(CustomerApi().balanceOrderDetail(*id));
    ASSERT_TRUE(detail && detail->code == 0 && detail->data);
    const BalanceItemReward& reward = detail->data->reward;
    EXPECT_TRUE(reward.balanceReward.join);
    EXPECT_DOUBLE_EQ(reward.balanceReward.value, 20);
    EXPECT_TRUE(reward.creditReward.join);
    EXPECT_EQ(reward.creditReward.value, 200);
    ASSERT_TRUE(reward.couponReward.join);
    ASSERT_EQ(reward.couponReward.value.size(), 2);
    EXPECT_EQ(reward.couponReward.value[0].name.value_or(QString()), u"储值满减券"_s);
    EXPECT_EQ(reward.couponReward.value[0].num, 2);
}

// A card paid by a code the cashier showed is paid by the channel the code
// was shown for (the last pay call's, after a switch): the store records
// it so, and the shift counts it under that method.
TEST_F(DemoMemberSalesTest, a_card_paid_by_a_shown_code_is_recorded_by_the_codes_channel) {
    MemberCardApi api;
    struct Case {
        qint64 qrPayType;
        qint64 recorded;
        QString name;
    } const cases[] = {{2, 2, u"微信"_s}, {8, 3, u"支付宝"_s}, {1, 3, u"支付宝"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qrPayType);
        auto id = await(api.cardOrderSubmit(1001, 402, false, false, false, 0));
        ASSERT_TRUE(id && *id > 0);
        // First shown for WeChat, then switched to the case's channel.
        for (qint64 type : {qint64(2), c.qrPayType})
            ASSERT_TRUE(await(api.cardOrderPay({{u"orderId"_s, Json(*id)}, {u"payMethod"_s, Json(qint64(0))}, {u"payType"_s, Json(type)}})));
        const Json::Object check{{u"memberId"_s, Json(qint64(1001))}, {u"orderId"_s, Json(*id)}, {u"isQuery"_s, Json(false)}};
        bool paid = false;
        for (int i = 0; i < 3 && !paid; ++i) {
            auto r = await(api.cardOrderPayCheck(check));
            paid = r && r->data && r->data->payFinish;
        }
        ASSERT_TRUE(paid);
        const Json& sale = store->area(u"memberSales")[u"orders"].toArray().back();
        EXPECT_EQ(sale[u"payType"].toInt(), c.recorded);
        auto detail = await(CustomerApi().memberCardOrderDetailGet(*id));
        ASSERT_TRUE(detail && detail->data);
        EXPECT_EQ(detail->data->payTypeText, c.name);
    }
}

namespace {

// The store's clock moved on by the test.
class DemoMemberOrderNumbersTest : public test::DemoAreaTest {
protected:
    demo::DemoStoreOptions storeOptions() override {
        demo::DemoStoreOptions o = DemoAreaTest::storeOptions();
        o.now = [this] { return now_; };
        return o;
    }
    QDateTime now_ = QDateTime(QDate(2025, 3, 14), QTime(12, 30));
};

}  // namespace

// The top-up and card orders keep their numbers while the day goes on: the
// list read now, the list and the detail read an hour and a minute later,
// name each order alike; so do the sales made at the counter.
TEST_F(DemoMemberOrderNumbersTest, top_up_and_card_orders_keep_their_numbers_as_the_clock_moves) {
    CustomerApi api;
    auto sold = await(MemberDepositApi().depositOrderSubmit(1001, 302, true, false, 0, 0, 0, std::nullopt));
    ASSERT_TRUE(sold && *sold > 0);
    auto card = await(MemberCardApi().cardOrderSubmit(1001, 402, true, false, false, 0));
    ASSERT_TRUE(card && *card > 0);
    const auto numbers = [&] {
        QMap<qint64, QString> out;
        auto stored = await(api.storedOrderListGet(StoredOrderListReq::initial(now_, u"13800000001"_s)));
        EXPECT_TRUE(stored && stored->code == 0 && stored->data);
        if (stored && stored->data)
            for (const auto& o : stored->data->list) out.insert(o.id, o.orderNo);
        auto cards = await(api.memberCardOrderListGet(MemberCardOrderListReq::initial(now_, u"13800000001"_s)));
        EXPECT_TRUE(cards && cards->code == 0 && cards->data);
        if (cards && cards->data)
            for (const auto& o : cards->data->list) out.insert(-o.id, o.orderNo);
        return out;
    };
    const QMap<qint64, QString> first = numbers();
    ASSERT_GE(first.size(), 4) << "the seeded orders and the two sold";
    now_ = now_.addSecs(3660);
    EXPECT_EQ(numbers(), first);
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        if (it.key() > 0) {
            auto d = await(api.balanceOrderDetail(it.key()));
            ASSERT_TRUE(d && d->data);
            EXPECT_EQ(d->data->orderNo, it.value());
        } else {
            auto d = await(api.memberCardOrderDetailGet(-it.key()));
            ASSERT_TRUE(d && d->code == 0 && d->data);
            EXPECT_EQ(d->data->orderNo, it.value()) << -it.key();
        }
    }
}
