// What is applied already, taking payments back, and the promotions a balance payment gives up.
#include "api_test_support.h"
#include "pages/settlement/flow/payment_selection_rules.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// QString::number drops trailing zeros, so 5 gives ￥5 and 6.25 gives ￥6.25, as the expected texts
// below have it.
QString money(double v) { return QStringLiteral("￥") + QString::number(v); }

// Stands in for the dialog: it records each alert and returns a future that already holds the
// preset answer, so no test waits for a click.
class AlertNavigator : public test::ToastNavigator {
public:
    QList<AlertSpec> alerts;
    DialogResult answer;
    Future<DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        return Future<DialogResult>::ready(answer);
    }
};

}  // namespace

TEST(PaymentSelectionRules, what_is_applied) {
    const struct {
        const char* what;
        // Takes both the request and the model because the status is drawn from both: cash, custom
        // and on-account payments from the request, wipe-zero and change from the model.
        std::function<void(OrderConfirmReq&, OrderConfirmModel&)> setUp;
        PaymentUseStatus expected;
    } cases[] = {
        {"nothing", [](auto&, auto&) {}, {}},
        {"cash", [](OrderConfirmReq& r, auto&) { r.cash = true; }, {true, false, false, false}},
        {"custom type", [](OrderConfirmReq& r, auto&) { r.customPayType = 3; }, {true, false, false, false}},
        {"custom list", [](OrderConfirmReq& r, auto&) { r.customPayData = QList<CustomPayItem>{{1, 2, {}}}; }, {true, false, false, false}},
        {"balance on but nothing used", [](OrderConfirmReq& r, auto&) { r.balanceDiscount = true; }, {}},
        {"balance used",
         [](OrderConfirmReq& r, OrderConfirmModel& a) {
             // A balance payment needs both halves. The switch in the request alone counts as
             // nothing, as the case above shows; the model must also report a used amount, here 5.
             r.balanceDiscount = true;
             a.balanceData.usedBalanceVal = 5;
         },
         {true, false, false, false}},
        {"IC card without its block", [](OrderConfirmReq& r, auto&) { r.iccardId = 5; }, {}},
        {"on-account alone", [](OrderConfirmReq& r, auto&) { r.onAccountPersonId = 9; }, {false, false, false, true}},
        {"wipe-zero and change",
         [](auto&, OrderConfirmModel& a) {
             a.priceSmall.join = true;
             a.priceChange.join = true;
         },
         {false, true, true, false}},
    };
    for (const auto& c : cases) {
        // A fresh pair for each case, so nothing set by one leaks into the next.
        OrderConfirmReq r = OrderConfirmReq::initial();
        OrderConfirmModel a;
        c.setUp(r, a);
        EXPECT_EQ(paymentUseCheck(r, &a), c.expected) << c.what;
    }
    // A null model is allowed and, with an untouched request, gives the all-false status.
    EXPECT_EQ(paymentUseCheck(OrderConfirmReq::initial(), nullptr), PaymentUseStatus{});
}

TEST(PaymentSelectionRules, taking_payments_back) {
    OrderConfirmReq r = OrderConfirmReq::initial();
    // Type 3 is listed twice; cancelling it must remove both entries, not just the first.
    r.customPayData = QList<CustomPayItem>{{3, 1, {}}, {5, 7.5, QStringLiteral("Book")}, {3, 2, {}}};
    paymentWayCancel(r, PaymentWay::custom, 3);
    ASSERT_EQ(r.customPayData->size(), 1);
    // The single type and price fields follow the list: with only {5, 7.5} left they must name
    // that entry.
    EXPECT_EQ(r.customPayType, 5);
    EXPECT_EQ(r.customPayPrice, 7.5);

    AssistantSaleDouyinVerifyReqSelectedCouponInfo keep, other, noToken;
    keep.skuId = QStringLiteral("A");
    keep.verifyToken = QStringLiteral("t");
    other = keep;
    other.skuId = QStringLiteral("B");
    // Shares sku A with keep, so if it goes later, the empty token is the reason and not the sku.
    noToken = keep;
    noToken.verifyToken.clear();
    r.saleDouyinVerifySelectedVoucherCoupon = QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{keep, other, noToken};
    paymentWayCancel(r, PaymentWay::tiktok, std::nullopt, QString());
    EXPECT_EQ(r.saleDouyinVerifySelectedVoucherCoupon->size(), 3) << "no sku: nothing changes";
    paymentWayCancel(r, PaymentWay::tiktok, std::nullopt, QStringLiteral("B"));
    // Three become one: B goes by its sku, and the entry without a token is dropped in the same
    // pass.
    ASSERT_EQ(r.saleDouyinVerifySelectedVoucherCoupon->size(), 1);
    EXPECT_EQ(r.saleDouyinVerifySelectedVoucherCoupon->front().skuId, u"A");

    r.cash = true;
    r.cashPrice = 50.0;
    r.giveChangePrice = 3.0;
    r.balanceDiscount = true;
    r.iccardId = 8;
    r.onAccountPersonId = 9;
    r.onAccountRemark = QStringLiteral("x");
    r.saleMeituanVerifySelectedVoucherCoupon = QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>{{}};
    // Without a way given, all payments are taken back at once: cash with its change, balance,
    // card, on-account and custom. The voucher lists are left alone.
    paymentWayCancel(r);
    EXPECT_EQ(r.cash, false);
    EXPECT_EQ(r.cashPrice, 0.0);
    EXPECT_EQ(r.giveChangePrice, 0.0);
    EXPECT_FALSE(r.balanceDiscount);
    EXPECT_EQ(r.iccardId, 0);
    EXPECT_EQ(r.onAccountPersonId, 0);
    EXPECT_EQ(r.onAccountRemark, u"");
    EXPECT_TRUE(r.customPayData->isEmpty());
    EXPECT_EQ(r.customPayType, 0);
    EXPECT_EQ(r.saleMeituanVerifySelectedVoucherCoupon->size(), 1) << "vouchers stay";
    EXPECT_EQ(r.saleDouyinVerifySelectedVoucherCoupon->size(), 1);

    r.priceSmall->join = true;
    r.priceChange->join = true;
    // drop clears only priceSmall and change only priceChange, so each must leave the other's flag
    // as it was.
    priceDropOrChangeCancel(r, PriceDropOrChange::drop);
    EXPECT_FALSE(r.priceSmall->join);
    EXPECT_TRUE(r.priceChange->join);
    priceDropOrChangeCancel(r, PriceDropOrChange::change);
    EXPECT_FALSE(r.priceChange->join);
}

TEST(PaymentSelectionRules, promotions_given_up_by_a_balance_payment) {
    // The promotion names compared below are Chinese, so the locale is pinned first.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    OrderConfirmModel a;
    EXPECT_TRUE(balanceLimitedActivities(&a, money).isEmpty());
    a.pluginFullreduceInfoNoCheckBalance = AppConfirmOrderPluginFullReduceResp{5, 5, 1};
    EXPECT_TRUE(balanceLimitedActivities(&a, money).isEmpty()) << "type 5 has no name";
    // Type 1 has a name, so the same amount of 5 now yields 满额立减￥5.
    a.pluginFullreduceInfoNoCheckBalance->fullReduceType = 1;
    a.saleNdiscountInfoNoCheckBalance = AssistantConfirmOrderNdiscountInfo{1, 6.25, {}, true, QStringLiteral("第二件半价"), 1};
    a.limitedTimeDiscountInfoNoCheckBalance = LimitedTimeDiscountInfo{2, 1, true, {}, QStringLiteral("限时"), {}, 0};
    // The order is fixed, full reduction before the second-item discount. The limited-time
    // discount set above is not expected in the list.
    EXPECT_EQ(balanceLimitedActivities(&a, money), (QStringList{QStringLiteral("满额立减￥5"), QStringLiteral("第二件半价￥6.25")}));
    EXPECT_TRUE(balanceLimitedActivities(nullptr, money).isEmpty());

    AlertNavigator nav;
    Global::setNavigator(&nav);
    a.balanceData.text = QStringLiteral("储值余额");
    QObject receiver;
    // The buttons are reversed from the usual sense: 0, the cancel button, is labelled as using
    // the balance and gives true. Confirming with 1, or closing without a choice, keeps the
    // promotions.
    const struct {
        DialogResult closed;
        bool useBalance;
    } cases[] = {{0, true}, {1, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        nav.answer = c.closed;
        // Optional, so an answer of false can be told from one that has not arrived yet.
        std::optional<bool> got;
        confirmBalanceSelection(&a, money).then(&receiver, [&](bool v) { got = v; });
        ASSERT_TRUE(test::waitFor([&] { return got.has_value(); }));
        EXPECT_EQ(*got, c.useBalance);
    }
    ASSERT_FALSE(nav.alerts.isEmpty());
    EXPECT_EQ(nav.alerts.front().title, u"温馨提示");
    // The text joins the balance's own name from the model with the list of lost promotions,
    // separated by 、.
    EXPECT_EQ(nav.alerts.front().content, u"使用储值余额支付将无法享受满额立减￥5、第二件半价￥6.25，您确定放弃优惠吗？");
    EXPECT_EQ(nav.alerts.front().cancelText, u"使用余额");
    EXPECT_EQ(nav.alerts.front().confirmText, u"不使用");

    // Nothing lost: no dialog.
    nav.alerts.clear();
    // No promotions here, so the answer must be true at once. nav.answer is still empty from the
    // last case, and a dialog would therefore have given false.
    OrderConfirmModel plain;
    std::optional<bool> got;
    confirmBalanceSelection(&plain, money).then(&receiver, [&](bool v) { got = v; });
    ASSERT_TRUE(test::waitFor([&] { return got.has_value(); }));
    EXPECT_TRUE(*got);
    EXPECT_TRUE(nav.alerts.isEmpty());
    // Global holds the address of a local object, so it is cleared before nav goes out of scope.
    Global::setNavigator(nullptr);
}
