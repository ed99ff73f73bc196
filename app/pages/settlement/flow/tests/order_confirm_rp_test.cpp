// The confirm step against the fixture back-end: what the request carries,
// what the answer folds back, the re-entry guard and a failed confirm.
#include "checkout_test_support.h"
#include "model_fixtures.h"

using namespace kelo;
using namespace std::chrono_literals;

namespace {

constexpr const char* kConfirm = "api/store/v1/assistant/order/confirm";

class OrderConfirmTest : public test::CheckoutTest {
protected:
    Json golden() const { return test::loadFixture("OrderConfirmInterface"); }
    // Takes the latest request, since a test may confirm several times; with none sent it is a
    // null value, so the field checks fail.
    Json sentBody() const {
        const auto sent = backend.requestsTo(QString::fromLatin1(kConfirm));
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body).value();
    }
    // Changes one value, given as JSON text, in the stored answer and leaves the rest valid, so a
    // case differs from the full answer in that one place.
    Json answerWith(const char* path, const char* value) const {
        return test::edited(golden(), QString::fromLatin1(path), test::parseJson(value));
    }
};

}  // namespace

TEST_F(OrderConfirmTest, the_request_carries_the_sale_context) {
    answer(kConfirm, golden());
    // The last field is a unit count. A cart coupon is sent once per unit, so the first gives
    // three entries and the one without a count gives none.
    AssistantSaleMeituanVerifyReqSelectedCouponInfo three{QStringLiteral("M3"), QStringLiteral("m"), 1, QStringLiteral("t"), 3};
    AssistantSaleMeituanVerifyReqSelectedCouponInfo none{QStringLiteral("M0"), QStringLiteral("m"), 2, QStringLiteral("t"), std::nullopt};
    sale.meituanCoupons = {three, none};
    side.eatInBookingTime->setBookingTime(QStringLiteral("2026-12-17 12:00"));
    SaleExchangeGoodsListItem two;
    two.goodsId = 201;
    two.specId = 8;
    two.exchangePrice = 1.5;
    two.num = 2;
    SaleExchangeGoodsListItem zero = two;
    zero.num = 0;
    // Only the offer with num 2 goes out, priced 2 * 1.5 = 3.0. The one with num 0 and the empty
    // one are left out.
    side.exchangeOffers = {two, zero, SaleExchangeGoodsListItem{}};
    // A single coupon travels as couponId with an empty couponIds; two or more, as at the end of
    // this test, travel in couponIds.
    request->state().couponIds = {7};

    auto first = settle(confirm->orderConfirm({.deskId = 12, .isPayLater = true, .memberId = 77, .orderType = 2}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, 0);
    Json body = sentBody();
    EXPECT_EQ(body[u"couponId"].toInt(), 7);
    EXPECT_EQ(written(body[u"couponIds"]), "[]");
    EXPECT_EQ(body[u"afterPay"].toBool(), true);
    EXPECT_EQ(body[u"deskId"].toInt(), 12);
    EXPECT_EQ(body[u"memberId"].toInt(), 77);
    EXPECT_EQ(body[u"bookingTime"].toString(), u"2026-12-17 12:00");
    EXPECT_EQ(body[u"saleMeituanVerifySelectedCoupon"].toArray().size(), 3u);
    EXPECT_EQ(written(body[u"exchangeGoodsData"]),
              R"([{"attrStruct":[],"ingredientStruct":[],"goodsId":201,"num":2,"price":3.0,"specId":8,"type":0,"unitPrice":1.5}])");
    EXPECT_TRUE(body[u"cashierDiscountJoinOrder"].isNull()) << "id -1 is no discount";

    // Coupons chosen at checkout follow the cart lines' own, each repeated by its units.
    SettlementThirdPartyCoupon chosen{[] {}};
    // Two units give two entries and the copy without numForCheckout gives none, which makes the 2
    // expected below.
    TiktokVerifySelectedCoupon twoUnits;
    twoUnits.md5 = QStringLiteral("B");
    twoUnits.numForCheckout = 2;
    TiktokVerifySelectedCoupon noUnits = twoUnits;
    noUnits.numForCheckout.reset();
    chosen.tiktokCouponLs = {twoUnits, noUnits};
    // The same coupon as in the cart, but coupons chosen at checkout are repeated by
    // numForCheckout, not by the count in the last field. That is unset here, so the list stays at
    // the cart's 3.
    chosen.meituanCouponLs = {three};
    confirm->thirdPartyCoupons = &chosen;
    settle(confirm->orderConfirm());
    EXPECT_EQ(sentBody()[u"saleDouyinVerifySelectedCoupon"].toArray().size(), 2u);
    EXPECT_EQ(sentBody()[u"saleMeituanVerifySelectedCoupon"].toArray().size(), 3u) << "numForCheckout absent: 0 more";
    // confirm keeps a plain pointer to this local and outlives it, as it is destroyed in TearDown,
    // so the pointer is cleared before the test ends.
    confirm->thirdPartyCoupons = nullptr;

    // Without pay later no desk goes out, even though one is remembered.
    request->state().couponIds = {7, 9};
    // Desk 12 was passed in the first call and is remembered. The body must send null all the
    // same, because a desk belongs to a pay-later order.
    settle(confirm->orderConfirm({.isPayLater = false}));
    body = sentBody();
    EXPECT_TRUE(body[u"deskId"].isNull());
    EXPECT_EQ(body[u"afterPay"].toBool(), false);
    EXPECT_EQ(written(body[u"couponIds"]), "[7,9]");
}

TEST_F(OrderConfirmTest, the_answer_is_folded_back_into_the_request) {
    // Each case changes one part of the stored answer, then checks what the confirm wrote into the
    // request and, where it matters, into the answer it keeps.
    const struct {
        const char* what;
        const char* path;
        const char* value;
        std::function<void(const OrderConfirmReq&, const OrderConfirmModel&)> check;
    } cases[] = {
        {"wipe-zero 0 clears the join", "data/priceSmall/discountPrice", "0",
         [](const OrderConfirmReq& r, const OrderConfirmModel& a) {
             // Both sides have to agree: if only the answer were changed, the next request would
             // ask for the rounding again.
             EXPECT_FALSE(r.priceSmall->join);
             EXPECT_FALSE(a.priceSmall.join);
         }},
        {"wipe-zero above 0 sets it", "data/priceSmall", R"({"discountPrice":0.3,"join":false,"open":true,"priceType":0})",
         [](const OrderConfirmReq& r, const OrderConfirmModel& a) {
             // The back-end sent join false with 0.3 taken off; the amount decides, so join
             // becomes true on both sides.
             EXPECT_TRUE(r.priceSmall->join);
             EXPECT_TRUE(a.priceSmall.join);
         }},
        {"total and sorted payments", "data/payments", "[3,1,2]",
         [](const OrderConfirmReq&, const OrderConfirmModel& a) {
             // Sent as 3, 1, 2 and kept in ascending order.
             EXPECT_EQ(a.payments, (QList<qint64>{1, 2, 3}));
             EXPECT_EQ(a.price.totalPrice, 102.0);
         }},
        {"points in use", "data/creditData/usedCreditVal", "100",
         [](const OrderConfirmReq& r, const OrderConfirmModel&) {
             // The flag follows the amount: 100 points switch it on, and 0 in the next case
             // switches it off.
             EXPECT_EQ(r.usedCredit, true);
             EXPECT_EQ(r.usedCreditVal, 100);
         }},
        {"no points used", "data/creditData/usedCreditVal", "0",
         [](const OrderConfirmReq& r, const OrderConfirmModel&) { EXPECT_EQ(r.usedCredit, false); }},
        {"a single stackable coupon", "data/couponDiscount", R"({"discount_type":1,"discountId":31,"discountIds":[],"discountPrice":10.0,"freightId":0,"joinDiscount":true,"joinFreight":false})",
         [](const OrderConfirmReq& r, const OrderConfirmModel&) { EXPECT_EQ(r.couponIds, QList<qint64>{31}); }},
        {"a coupon the list does not carry", "data/couponDiscount", R"({"discount_type":1,"discountId":99,"discountIds":[],"discountPrice":10.0,"freightId":0,"joinDiscount":true,"joinFreight":false})",
         [](const OrderConfirmReq& r, const OrderConfirmModel&) { EXPECT_TRUE(r.couponIds.isEmpty()); }},
        {"the rights card and level", "data/memberCardEquityDiscount", R"({"discount":false,"discountPrice":0.0,"freeFreight":true,"id":6,"join":false,"name":"x"})",
         [](const OrderConfirmReq& r, const OrderConfirmModel&) {
             // The answer's id, discount and freeFreight end up in the card's cardId, discount and
             // freight. The member level is separate and keeps its own discount.
             EXPECT_EQ(r.equity.card.cardId, 6);
             EXPECT_FALSE(r.equity.card.discount);
             EXPECT_TRUE(r.equity.card.freight);
             EXPECT_TRUE(r.equity.level.discount);
         }},
    };
    for (const auto& c : cases) {
        // Gives each case a new request, so nothing folded back by the case before is left. The
        // answer is added afterwards because the reset clears the back-end's rules.
        resetCheckout();
        answer(kConfirm, answerWith(c.path, c.value));
        auto a = settle(confirm->orderConfirm());
        ASSERT_TRUE(a && a->data) << c.what;
        c.check(request->state(), *confirm->answer());
    }
}

TEST_F(OrderConfirmTest, one_confirm_at_a_time) {
    // The delay keeps the first confirm under way while the second one is asked for.
    rule({.path = QString::fromLatin1(kConfirm), .body = golden(), .delay = 150ms});
    const auto first = confirm->orderConfirm();
    request->state().cash = true;
    // One step is enough, as the refusal comes from the guard and does not wait for the back-end.
    auto second = settle(confirm->orderConfirm(), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, -1);
    EXPECT_EQ(second->msg, u"loading");
    // The refused call must not disturb the first one, whose future still gets the real answer
    // while only one request was sent.
    auto done = settle(first);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->code, 0);
    EXPECT_EQ(sent(kConfirm), 1);
    EXPECT_TRUE(confirm->answer());
    EXPECT_EQ(request->state().cash, true) << "the edit stays for the next confirm";
}

TEST_F(OrderConfirmTest, a_failed_confirm_drops_the_cash_like_payments) {
    // A counter sale goes back to the menu, while a pay-later desk order just closes the page. The
    // codes differ too: a counter sale passes on the back-end's 5, an unreadable answer gives -2,
    // and a refused desk order gives -1 although the back-end said 5.
    const struct {
        const char* what;
        Json answer;
        bool afterPay;
        QStringList routes;
        qint64 code;
    } cases[] = {
        {"refused counter sale", Json::object({{"code", 5}, {"msg", "goods sold out"}}), false,
         {QStringLiteral("replace:/checkstand/menu")}, 5},
        {"unreadable answer", test::edited(test::loadFixture("OrderConfirmInterface"), QStringLiteral("data/store"), std::nullopt),
         false, {QStringLiteral("replace:/checkstand/menu")}, -2},
        {"refused pay-later desk order", Json::object({{"code", 5}, {"msg", "no"}}), true, {QStringLiteral("pop")}, -1},
    };
    for (const auto& c : cases) {
        resetCheckout();
        answer(kConfirm, c.answer);
        // Taken after the reset, which replaces the request object; a reference from before it
        // would dangle.
        OrderConfirmReq& r = request->state();
        r.cash = true;
        r.cashPrice = 50.0;
        r.customPayType = 3;
        r.customPayData = QList<CustomPayItem>{{3, 5, {}}};
        r.iccardId = 8;
        r.iccardPrice = 5.0;
        // A desk is passed in all three cases, so it is isPayLater alone that decides between the
        // menu and closing the page.
        auto a = settle(confirm->orderConfirm({.deskId = 4, .isPayLater = c.afterPay}));
        ASSERT_TRUE(a) << c.what;
        EXPECT_EQ(a->code, c.code) << c.what;
        EXPECT_EQ(r.cash, false) << c.what;
        EXPECT_EQ(r.cashPrice, 0.0) << c.what;
        EXPECT_EQ(r.customPayType, 0) << c.what;
        // The list has to be present but empty, not absent: this check dereferences it.
        EXPECT_TRUE(r.customPayData->isEmpty()) << c.what;
        EXPECT_EQ(r.iccardId, 0) << c.what;
        EXPECT_EQ(routes.routes, c.routes) << c.what;
    }
}

TEST_F(OrderConfirmTest, the_first_confirm_reads_the_sale_and_the_settings) {
    answer(kConfirm, golden());
    // The services read the settings and the sale when they are called, so changing them after the
    // checkout was built still takes effect.
    settings.autoPriceSmall = true;
    sale.memberId = 5;
    // Neither a desk nor pay later is passed to the first confirm below; both follow from this id,
    // so 9 and afterPay true go out.
    sale.deskInServiceId = 9;
    int customFetches = 0;
    confirm->fetchCustomPayments = [&] { ++customFetches; };
    // A rights card left from before. The first confirm must clear it, so the body carries cardId
    // 0 with both benefits off.
    request->state().equity.card.cardId = 4;
    auto a = settle(confirm->odrFirstConfirm({.isQuickCash = true}));
    ASSERT_TRUE(a);
    const Json body = sentBody();
    EXPECT_EQ(body[u"isFirst"].toBool(), true);
    // The join comes from the autoPriceSmall setting, and nothing else about the rounding is sent
    // on the first confirm.
    EXPECT_EQ(written(body[u"priceSmall"]), R"({"join":true})");
    EXPECT_EQ(written(body[u"equity"][u"card"]), R"({"cardId":0,"discount":false,"freight":false})");
    EXPECT_EQ(body[u"deskId"].toInt(), 9) << "a desk in service pays later";
    EXPECT_EQ(body[u"afterPay"].toBool(), true);
    EXPECT_EQ(body[u"orderType"].toInt(), 0);
    // The custom payment methods are fetched through the hook once for this confirm.
    EXPECT_EQ(customFetches, 1);
    EXPECT_EQ(routes.loading.size(), 1);
}
