// The client-side bill: a table of answers and requests, the reservation
// mode, the custom-method total and the 2 s readiness.
#include "pages/settlement/flow/computed_order_price.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

// One row of the table: setUp edits a fresh request and answer, and the expected bill is filled by
// position, so its numbers must keep the order of the fields.
struct BillCase {
    const char* what;
    std::function<void(OrderConfirmReq&, OrderConfirmModel&)> setUp;
    ComputedOrderPrice expected;  // discount, sale, due, remain, pay, service, surplus
};

OrderConfirmModel answerOf(double goods, double pack, double pay) {
    OrderConfirmModel a;
    a.price.goodsPrice = goods;
    a.price.packPrice = pack;
    a.price.payPrice = pay;
    return a;
}

// The fee is optional in the answer: it has to be created before its price can be set, and a fee
// left absent adds nothing to the bill.
void fee0(OrderConfirmModel& a, double price) {
    a.serviceGoodsList.serviceType0 = AppConfirmOrderServiceType0{};
    a.serviceGoodsList.serviceType0->price = price;
}

}  // namespace

TEST(ComputedOrderPrice, follows_the_fifteen_steps) {
    const BillCase cases[] = {
        {"worked example: cash 50 of 97 due",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // Sale is 100 goods + 2 packing + 5 service = 107. Due is the 47 still payable plus
             // the 50 already covered by cash = 97, and the discount is what separates them, 107 -
             // 97 = 10.
             a = answerOf(100, 2, 47);
             fee0(a, 5);
             r.cash = true;
             a.cashPrice = 50;
         },
         {10, 107, 97, 47, 47, 5, 0}},
        {"nothing applied",
         [](OrderConfirmReq&, OrderConfirmModel& a) { a = answerOf(88.8, 1.2, 80.5); },
         {9.5, 90, 80.5, 80.5, 80.5, 0, 0}},
        {"cash with change",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // Only the cash that stays in the drawer counts: 50 - 20 change = 30, so due is 0 +
             // 30 and no discount appears.
             a = answerOf(30, 0, 0);
             r.cash = true;
             a.cashPrice = 50;
             a.giveChangePrice = 20;
         },
         {0, 30, 30, 0, 0, 0, 0}},
        {"cash in the answer but not in the request",
         [](OrderConfirmReq&, OrderConfirmModel& a) {
             // The request's cash flag decides whether the answer's 50 counts. If it did count
             // here, due would be 80 on a sale of 30.
             a = answerOf(30, 0, 30);
             a.cashPrice = 50;
         },
         {0, 30, 30, 30, 30, 0, 0}},
        {"balance, custom list, IC card and on-account",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // The four kinds add up to 10 + (10.5 + 20.25) + 5.05 + 4.2 = 50, which with the 50
             // still payable makes 100 due and leaves no discount.
             a = answerOf(100, 0, 50);
             r.balanceDiscount = true;
             a.balanceData.usedBalanceVal = 10;
             r.customPayData = QList<CustomPayItem>{{1, 10.5, {}}, {2, 20.25, {}}};
             a.customPayData = *r.customPayData;
             a.customPayPrice = 99;  // the legacy amount is not used with two methods
             r.iccardId = 8;
             a.iccardData = AssistantIcCardData{};
             a.iccardData->usedDenom = 5.05;
             r.onAccountPersonId = 9;
             a.onAccountData.canDiscountPrice = 4.2;
         },
         {0, 100, 100, 50, 50, 0, 0}},
        {"one custom item: the answer's single amount counts",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // The item says 12 and the answer's single amount 30; 20 + 30 = 50 matches the sale,
             // whereas using 12 would show a discount of 18.
             a = answerOf(50, 0, 20);
             r.customPayData = QList<CustomPayItem>{{1, 12, {}}};
             a.customPayData = *r.customPayData;
             a.customPayPrice = 30;
         },
         {0, 50, 50, 20, 20, 0, 0}},
        {"custom type 0 and no items: not applied",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // The answer still carries 30, but without a method in the request it must not raise
             // the due amount above 50.
             a = answerOf(50, 0, 50);
             r.customPayType = 0;
             a.customPayPrice = 30;
         },
         {0, 50, 50, 50, 50, 0, 0}},
        {"IC card id 0: not applied",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // An id of 0 means no card, so the 20 in the answer is left out although the card
             // data is present.
             a = answerOf(50, 0, 50);
             r.iccardId = 0;
             a.iccardData = AssistantIcCardData{};
             a.iccardData->usedDenom = 20;
         },
         {0, 50, 50, 50, 50, 0, 0}},
        {"deposit joined with 0: not applied",
         [](OrderConfirmReq&, OrderConfirmModel& a) {
             // The deposit's discountPrice stays 0 here. Being joined is not enough: the surplus
             // of 5 is then not reported either.
             a = answerOf(100, 0, 100);
             a.reserveDeskDepositInfo.join = true;
             a.reserveDeskDepositInfo.surplusPrice = 5;
         },
         {0, 100, 100, 100, 100, 0, 0}},
        {"deposit 120 with 20 handed back on a bill of 100",
         [](OrderConfirmReq&, OrderConfirmModel& a) {
             // Of the 120 deposit, 120 - 20 = 100 goes to the bill, so due is 0 + 100 and the 20
             // appears as surplus.
             a = answerOf(100, 0, 0);
             a.reserveDeskDepositInfo.join = true;
             a.reserveDeskDepositInfo.discountPrice = 120;
             a.reserveDeskDepositInfo.surplusPrice = 20;
         },
         {0, 100, 100, 0, 0, 0, 20}},
        {"all five service fees, rounded at every step",
         [](OrderConfirmReq&, OrderConfirmModel& a) {
             // In binary floating point 0.1 + 0.2 is not exactly 0.3. The fees come to 1.5 and the
             // sale to 0.1 + 0.2 + 1.5 = 1.8; with 0.3 due the discount is 1.5.
             a = answerOf(0.1, 0.2, 0.3);
             fee0(a, 0.1);
             a.serviceGoodsList.serviceType1 = AppConfirmOrderServiceType1{};
             a.serviceGoodsList.serviceType1->price = 0.2;
             a.serviceGoodsList.serviceType2 = AppConfirmOrderServiceType2{};
             a.serviceGoodsList.serviceType2->price = 0.3;
             a.serviceGoodsList.serviceType3 = AppConfirmOrderServiceType3{};
             a.serviceGoodsList.serviceType3->price = 0.4;
             a.serviceGoodsList.serviceType4 = AppConfirmOrderServiceType4{};
             a.serviceGoodsList.serviceType4->price = 0.5;
         },
         {1.5, 1.8, 0.3, 0.3, 0.3, 1.5, 0}},
    };
    for (const BillCase& c : cases) {
        OrderConfirmReq req = OrderConfirmReq::initial();
        OrderConfirmModel answer;
        c.setUp(req, answer);
        const ComputedOrderPrice got = computeOrderPrice(req, &answer);
        // These comparisons of doubles are exact, so a sum that was not rounded fails even when it
        // is off only in the last digits.
        EXPECT_EQ(got.discountPrice, c.expected.discountPrice) << c.what;
        EXPECT_EQ(got.salePrice, c.expected.salePrice) << c.what;
        EXPECT_EQ(got.needPayPrice, c.expected.needPayPrice) << c.what;
        EXPECT_EQ(got.remainPayPrice, c.expected.remainPayPrice) << c.what;
        EXPECT_EQ(got.payPrice, c.expected.payPrice) << c.what;
        EXPECT_EQ(got.servicePrice, c.expected.servicePrice) << c.what;
        EXPECT_EQ(got.depositSurplusPrice, c.expected.depositSurplusPrice) << c.what;
    }
}

TEST(ComputedOrderPrice, without_an_answer_or_for_a_reservation) {
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.cash = true;
    // With no answer the whole bill is zero, even though the request has cash switched on.
    EXPECT_EQ(computeOrderPrice(req, nullptr), ComputedOrderPrice{});
    OrderConfirmModel a = answerOf(100, 2, 47);
    // For a reservation the deposit of 200 replaces the due and remaining amounts, the sale
    // figures stay 0 although the answer has goods, and payPrice is still the answer's 47.
    const ComputedOrderPrice reserve = computeOrderPrice(req, &a, {.id = 5, .deposit = 200});
    EXPECT_EQ(reserve, (ComputedOrderPrice{0, 0, 200, 200, 47, 0, 0}));
}

TEST(ComputedOrderPrice, custom_totals_and_the_legacy_fields) {
    OrderConfirmModel a;
    a.customPayPrice = 30;
    EXPECT_EQ(customPayTotal(nullptr), 0);
    EXPECT_EQ(customPayTotal(&a), 30);
    a.customPayData = {{1, 30, {}}};
    EXPECT_EQ(customPayTotal(&a), 30);
    // From two methods on, the list is summed and rounded, 0.1 + 0.2 = 0.3, and the single amount
    // of 30 no longer counts.
    a.customPayData = {{1, 0.1, {}}, {2, 0.2, {}}};
    EXPECT_EQ(customPayTotal(&a), 0.3);

    OrderConfirmReq r = OrderConfirmReq::initial();
    r.customPayData = QList<CustomPayItem>{{4, 12.5, QStringLiteral("Book")}};
    syncLegacyCustomPay(r);
    EXPECT_EQ(r.customPayType, 4);
    EXPECT_EQ(r.customPayPrice, 12.5);
    // The legacy pair can describe one method only, so with a second one both fields go to 0 and
    // do not keep the first method's values.
    r.customPayData->append({5, 1, {}});
    syncLegacyCustomPay(r);
    EXPECT_EQ(r.customPayType, 0);
    EXPECT_EQ(r.customPayPrice, 0.0);
    // An absent list counts like one with no single method: the leftover type 3 must be cleared.
    r.customPayData.reset();
    r.customPayType = 3;
    syncLegacyCustomPay(r);
    EXPECT_EQ(r.customPayType, 0);
}

TEST(ComputedOdrPriceRp, is_ready_to_pay_two_seconds_after_the_first_bill) {
    ManualTimerSource clock;
    ComputedOdrPriceRp bill(clock);
    OrderConfirmReq req = OrderConfirmReq::initial();
    OrderConfirmModel a = answerOf(0, 0, 0);
    // The first bill starts the wait. Nothing is payable, so readiness is the only thing holding
    // the checkout back until 2000 ms have passed.
    bill.recompute(req, &a);
    EXPECT_FALSE(bill.payReady());
    EXPECT_FALSE(bill.canCheckout()) << "nothing to pay, but the page has just opened";
    clock.advance(1999);
    EXPECT_FALSE(bill.payReady());
    clock.advance(1);
    EXPECT_TRUE(bill.payReady());
    EXPECT_TRUE(bill.canCheckout());

    a = answerOf(10, 0, 10);
    bill.recompute(req, &a);
    EXPECT_TRUE(bill.payReady()) << "never set back";
    EXPECT_FALSE(bill.canCheckout()) << "10 still to pay";
    // The answer's 10 is still payable, yet the deposit handed back opens the checkout.
    a.reserveDeskDepositInfo = {30, true, 20, 1, 0, std::nullopt};
    bill.recompute(req, &a);
    EXPECT_TRUE(bill.canCheckout()) << "a deposit is handed back";
}
