// The top-up state against the fixture back-end on a manual clock: the tier
// load and its rewards, the cashier's own rewards, what the submit sends,
// counter and online payments, and every way the 3 s poll ends.
#include "member_deposit_test_support.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "i18n/translations.h"
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;

namespace {

const QString kInfo = QStringLiteral("api/store/v1/assistant/member/assistantMemberBalance");
const QString kSubmit = QStringLiteral("api/store/v1/assistant/member/assistantMemberSubmitBalance");
const QString kPay = QStringLiteral("api/store/v1/assistant/member/assistantBalanceOrderPay");
const QString kCheck = QStringLiteral("api/store/v1/assistant/member/assistantCheckBalanceOrder");
const QString kReward = QStringLiteral("api/store/v1/assistant/member/assistantMemberCustomBalanceReward");
const QString kCoupons = QStringLiteral("api/member/v1/coupon/list");

Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

AssistantBalanceStoredReward noReward() {
    AssistantBalanceStoredReward r;
    r.couponReward.value = QList<AssistantCouponRewardItem>{};
    return r;
}

AssistantCouponRewardItem rewardCoupon(qint64 id, const char* name, qint64 price, qint64 total) {
    AssistantCouponRewardItem c;
    c.id = id;
    c.name = QString::fromUtf8(name);
    c.couponPrice = price;
    c.couponType = 1;
    c.total = total;
    return c;
}

// Two tiers (the first with its first-top-up set and a frozen part) and a custom rule of every kind.
Json tiers() {
    AssistantBalanceStoredItem first;
    first.id = 11;
    first.name = QStringLiteral("100");
    first.price = 100;
    first.frozenPrice = 20;
    first.joinFirst = true;
    first.reward = noReward();
    first.reward.balanceReward = {.open = true, .value = 5};
    first.firstReward = noReward();
    first.firstReward.balanceReward = {.open = true, .value = 30};
    first.firstReward.frozenBalanceReward = AssistantBalanceReward{.open = false, .value = 10};
    first.firstReward.couponReward = {.open = true,
                                      .value = QList<AssistantCouponRewardItem>{rewardCoupon(7, "Tea", 500, 2),
                                                                                rewardCoupon(8, "None", 100, 0)}};
    first.firstReward.creditReward = {.open = true, .value = 50};
    AssistantBalanceStoredItem second;
    second.id = 12;
    second.name = QStringLiteral("200");
    second.price = 200;
    second.reward = noReward();
    second.reward.balanceReward = {.open = true, .value = 20};
    second.firstReward = noReward();
    MemberDepositInfoResp info;
    info.balanceOpen = 1;
    info.list = {first, second};
    info.balanceCustomRule = {.open = 1, .rechargeSection = 1, .minPrice = 10, .maxPrice = 5000, .isMatchRule = 1,
                              .rewardType = {1, 2, 3}};
    return envelope(info.toJson());
}

Json customReward() {
    AssistantBalanceStoredItem tier;
    tier.price = 88;
    tier.frozenPrice = 8;
    tier.reward = noReward();
    tier.reward.balanceReward = {.open = true, .value = 3};
    tier.firstReward = noReward();
    return envelope(tier.toJson());
}

Json coupons() {
    CouponInfoResp list;
    AssistantCouponListItem tea;
    tea.id = 7;
    tea.name = QStringLiteral("Tea");
    tea.couponPrice = 500;
    tea.couponType = 1;
    AssistantCouponListItem cake = tea;
    cake.id = 9;
    cake.name = QStringLiteral("Cake");
    cake.couponPrice = 850;
    cake.couponType = 2;
    list.list = {tea, cake};
    list.count = 2;
    return envelope(list.toJson());
}

class MemberDepositNotifierTest : public MemberSaleTest {
protected:
    void SetUp() override {
        MemberSaleTest::SetUp();
        deposit = std::make_unique<MemberDepositNotifier>(services, clock);
        deposit->payFlow().setPayDialogs(&dialogs);
        deposit->memberId = 77;
        addBaseRules();
    }
    void addBaseRules() {
        backend.addRule({.path = kInfo, .body = tiers()});
        backend.addRule({.path = kSubmit, .respond = [this](const fixture::RecordedRequest&) {
                             return fixture::FixtureReply{
                                 .body = Json::object({{"code", 0}, {"msg", ""}, {"data", Json::object({{"orderId", 500 + ++submits}})}})};
                         }});
        backend.addRule({.path = kPay, .body = jsonOf(R"({"code":0,"msg":"","data":{"codeUrl":"weixin://pay/1","needQuery":true,"payFinish":false}})")});
        backend.addRule({.path = kPayments(), .body = jsonOf(R"({"code":0,"msg":"","data":{"payments":[2,8],"paymentWay":[1,2,3]}})")});
    }
    static QString kPayments() { return QStringLiteral("api/store/v1/assistant/member/assistantPayBalancePayment"); }

    void load() {
        ASSERT_TRUE(await(deposit->handleMemberDepositLsGet()));
        ASSERT_TRUE(await(deposit->handleSupportPaymentMethodGet()));
    }
    template <typename T>
    T await(const Future<T>& f) {
        std::optional<T> v;
        f.then(&receiver, [&](const T& x) { v = x; });
        EXPECT_TRUE(waitFor([&] { return v.has_value(); }));
        return v.value_or(T{});
    }
    // The check answers unpaid until the paidAt-th check (0: never).
    void checksAnswer(int paidAt, int code = 0) {
        backend.addRule({.path = kCheck, .respond = [this, paidAt, code](const fixture::RecordedRequest&) {
                             ++checks;
                             const bool paid = paidAt > 0 && checks >= paidAt;
                             return fixture::FixtureReply{.body = Json::object(
                                                              {{"code", code}, {"msg", code ? "closed" : ""},
                                                               {"data", Json::object({{"payFinish", paid}})}})};
                         }});
    }
    QByteArray lastBody(const QString& path) const {
        const auto r = backend.requestsTo(path);
        return r.isEmpty() ? QByteArray() : r.last().body;
    }

    std::unique_ptr<MemberDepositNotifier> deposit;
    QObject receiver;
    int submits = 0;
    int checks = 0;
};

}  // namespace

TEST_F(MemberDepositNotifierTest, the_load_chooses_the_first_tier_puts_the_custom_one_first_and_builds_its_rewards) {
    load();
    ASSERT_EQ(deposit->memberDepositLs().size(), 3);
    EXPECT_EQ(deposit->memberDepositLs().front().id, -1);
    EXPECT_EQ(deposit->selectedDepositId(), 11);
    EXPECT_EQ(deposit->depositPrice(), 100);
    EXPECT_EQ(deposit->depositFrozenPrice(), 20);
    // The first-top-up set: the coupon of total 0 gives no line; the frozen bonus is shown whatever its switch.
    const auto& lines = deposit->depositRewardLs();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].type, depositReward::coupon);
    EXPECT_EQ(lines[0].count, 2);
    EXPECT_EQ(lines[0].value, 500);
    EXPECT_EQ(lines[1].type, depositReward::balance);
    EXPECT_EQ(lines[1].value, 30);
    EXPECT_EQ(lines[1].frozenValue, 10);
    EXPECT_EQ(lines[2].type, depositReward::credit);
    EXPECT_EQ(lines[2].value, 50);
    EXPECT_EQ(deposit->customRewardTypes(), (QStringList{u"balanceReward"_s, u"creditReward"_s, u"coupon"_s}));
}

TEST_F(MemberDepositNotifierTest, own_rewards_travel_only_with_a_custom_amount_in_mode_one) {
    load();
    backend.addRule({.path = kReward, .body = customReward()});
    backend.addRule({.path = kCoupons, .body = coupons()});
    EXPECT_TRUE(await(deposit->handleDepositCustomPrice(88)));
    EXPECT_EQ(deposit->depositFrozenPrice(), 8);
    EXPECT_TRUE(await(deposit->handleCustomCouponLsGet()));
    EXPECT_TRUE(backend.requestsTo(kCoupons).last().query.contains(u"pageSize=500"));
    deposit->handleRewardModeUpdate(1);
    deposit->handleCustomBalanceUpdate(12.5);
    deposit->handleCustomCreditUpdate(30);
    deposit->handleCustomCouponsUpdate({{9, 2}, {404, 1}, {7, 0}});
    deposit->handleCustomCouponTotalUpdate(9, 3);
    deposit->handleSelectedCustomPaymentUpdate(101);
    deposit->handleDepositSubmit(&page, memberPayWay::custom);
    ASSERT_TRUE(waitFor([&] { return nav.pops.size() == 2; }));
    EXPECT_EQ(lastBody(kSubmit).toStdString(),
              R"({"memberId":77,"id":0,"cash":false,"print":true,"customPayType":101,"customBalancePrice":88.0,"customRewardMode":1,)"
              R"("customBalanceDiyReward":{"balanceReward":{"open":true,"value":12.5},"couponReward":{"open":true,"value":[{"id":9,"total":3}]},"creditReward":{"open":true,"value":30}}})");
    // A custom method: paid on creation, no pay request, no drawer.
    EXPECT_EQ(nav.pops, (QVariantList{u"success"_s, u"success"_s}));
    EXPECT_EQ(requestsTo(kPay), 0);
    EXPECT_EQ(drawers, 0);
    EXPECT_EQ(displayed, QStringList{u"depositPaySuccess"_s});

    // Choosing a tier clears the own rewards and sends none.
    deposit->reset();
    load();
    deposit->handleRewardModeUpdate(1);
    deposit->handleCustomBalanceUpdate(5);
    deposit->handleDepositSelect(deposit->memberDepositLs()[2]);
    EXPECT_TRUE(deposit->customRewardLs().isEmpty());
    deposit->handleDepositSubmit(&page, memberPayWay::cash);
    ASSERT_TRUE(waitFor([&] { return nav.pops.size() == 4; }));
    EXPECT_EQ(lastBody(kSubmit).toStdString(),
              R"({"memberId":77,"id":12,"cash":true,"print":true,"customPayType":0,"customBalancePrice":0.0,"customRewardMode":0,"customBalanceDiyReward":{}})");
    EXPECT_EQ(drawers, 1);
}

TEST_F(MemberDepositNotifierTest, a_qr_payment_paid_at_the_third_check_closes_dialog_and_page_once) {
    load();
    checksAnswer(3);
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return dialogs.qrs.size() == 1; }));
    EXPECT_EQ(dialogs.qrs[0].codeUrl, u"weixin://pay/1"_s);
    EXPECT_EQ(dialogs.qrs[0].payments, (QList<qint64>{2, 8}));
    EXPECT_EQ(lastBody(kPay).toStdString(), R"({"orderId":501,"payMethod":0,"payType":2})");
    // A second tap while the payment runs does nothing.
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    for (int i = 0; i < 3; ++i) tick(deposit->payFlow(), kCheck);
    EXPECT_EQ(clock.nowMs(), 9000);
    EXPECT_EQ(nav.pops, (QVariantList{int(PayStatus::succeed), int(PayStatus::succeed)}));
    EXPECT_EQ(dialogs.told.last().status, PayStatus::succeed);
    EXPECT_EQ(displayed, QStringList{u"depositPaySuccess"_s});
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(deposit->polling());
    EXPECT_TRUE(deposit->memberDepositLs().isEmpty());  // reset for the next top-up
    // Nothing else is checked afterwards.
    clock.advance(30000);
    EXPECT_EQ(checks, 3);
}

TEST_F(MemberDepositNotifierTest, the_31st_unpaid_check_fails_at_93_s_and_a_retry_pays_the_same_order) {
    load();
    checksAnswer(0);
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return dialogs.qrs.size() == 1; }));
    for (int i = 0; i < 31; ++i) tick(deposit->payFlow(), kCheck);
    EXPECT_EQ(clock.nowMs(), 93000);
    ASSERT_FALSE(dialogs.told.isEmpty());
    EXPECT_EQ(dialogs.told.last(), (PayResult{PayStatus::failed, u"Payment check failed"_s}));
    EXPECT_TRUE(nav.toasts.contains(u"Payment check failed"_s));
    ASSERT_EQ(nav.alerts.size(), 1);  // the customer may still pay
    EXPECT_EQ(displayed, QStringList{u"depositPayError"_s});
    EXPECT_FALSE(deposit->polling());
    clock.advance(9000);
    EXPECT_EQ(checks, 31);

    dialogs.close(PayStatus::failed);
    ASSERT_TRUE(waitFor([&] { return deposit->payFlow().unpaidOrderId() == 501; }));
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return dialogs.qrs.size() == 2; }));
    EXPECT_EQ(submits, 1);  // no second order
    EXPECT_EQ(dialogs.qrs[1].orderId, 501);
    // Another amount is another sale.
    dialogs.close(PayStatus::cancel);
    ASSERT_TRUE(waitFor([&] { return !deposit->isSubmitting() && deposit->orderId() == 0; }));
    deposit->handleDepositSelect(deposit->memberDepositLs()[2]);
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return dialogs.qrs.size() == 3; }));
    EXPECT_EQ(submits, 2);
    EXPECT_EQ(dialogs.qrs[2].orderId, 502);
}

// A scanned code whose pay answer is lost may have been charged: the dialog
// is told the payment is under way and the order is polled as for a
// customer still paying, never paid a second time. Paid at the third check,
// it closes as paid; never paid, it fails at the 31st check as every poll
// does. A refusal of the back-end's fails at once.
TEST_F(MemberDepositNotifierTest, a_scanned_code_whose_pay_answer_is_lost_is_polled_before_it_fails) {
    const struct {
        const char* what;
        std::optional<Json> payAnswer;  // none: the answer is lost
        int paidAt;                     // the check that finds it paid (0: never)
        int checksSent;
        std::optional<PayResult> told;  // the dialog's final result; none: paid
    } cases[] = {
        {"lost, paid at the third check", std::nullopt, 3, 3, std::nullopt},
        {"lost, never paid", std::nullopt, 0, 31, PayResult{PayStatus::failed, u"Payment check failed"_s}},
        {"refused", jsonOf(R"({"code":7,"msg":"code used","data":null})"), 0, 0, PayResult{PayStatus::failed, u"code used"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRules();
        addBaseRules();
        deposit->payFlow().forgetUnpaidOrder();
        deposit->reset();
        dialogs.told.clear();
        nav.pops.clear();
        checks = 0;
        backend.clearRequests();
        load();
        checksAnswer(c.paidAt);
        if (c.payAnswer) backend.addRule({.path = kPay, .body = *c.payAnswer});
        else backend.addRule({.path = kPay, .action = fixture::FixtureAction::Drop});
        deposit->handleDepositSubmit(&page, memberPayWay::scanned);
        ASSERT_TRUE(waitFor([&] { return !dialogs.told.isEmpty(); }));
        if (c.checksSent > 0) {
            ASSERT_EQ(dialogs.told.first().status, PayStatus::loading) << "a payment under way";
        }
        for (int i = 0; i < c.checksSent; ++i) tick(deposit->payFlow(), kCheck);
        clock.advance(3000);
        EXPECT_EQ(checks, c.checksSent);
        EXPECT_EQ(requestsTo(kPay), 1) << "paid once";
        EXPECT_NE(lastBody(kPay).indexOf("\"authCode\":\"134567890123456789\""), -1);
        EXPECT_FALSE(deposit->polling());
        if (!c.told) {
            EXPECT_EQ(dialogs.told.last().status, PayStatus::succeed);
            EXPECT_EQ(nav.pops, (QVariantList{int(PayStatus::succeed), int(PayStatus::succeed)}));
            continue;
        }
        EXPECT_EQ(dialogs.told.last(), *c.told);
        EXPECT_TRUE(nav.pops.isEmpty());
        dialogs.close(PayStatus::failed);
        ASSERT_TRUE(waitFor([&] { return !deposit->isSubmitting(); }));
    }
}

TEST_F(MemberDepositNotifierTest, the_poll_ends_as_the_table_says) {
    struct Case {
        const char* what;
        int code;       // of every check
        bool unreadable;  // checks answer what cannot be read
        int ticks;      // until it ends
        const char* told;
    } cases[] = {
        {"a refusal ends it at once", 7, false, 1, "closed"},
        {"ten failed checks end it", 0, true, 10, "Payment status check failed. Retry."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deposit->reset();
        displayed.clear();
        dialogs.told.clear();
        checks = 0;
        load();
        if (c.unreadable) backend.addRule({.path = kCheck, .body = jsonOf(R"({"code":0,"msg":"","data":{"payFinish":"yes"}})")});
        else checksAnswer(0, c.code);
        deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
        ASSERT_TRUE(waitFor([&] { return deposit->polling(); }));
        for (int i = 0; i < c.ticks - 1; ++i) {
            tick(deposit->payFlow(), kCheck);
            EXPECT_TRUE(deposit->polling()) << "ended at check " << i + 1;
        }
        tick(deposit->payFlow(), kCheck);
        EXPECT_FALSE(deposit->polling());
        ASSERT_FALSE(dialogs.told.isEmpty());
        EXPECT_EQ(dialogs.told.last(), (PayResult{PayStatus::failed, QString::fromUtf8(c.told)}));
        EXPECT_EQ(displayed, QStringList{u"depositPayError"_s});
        EXPECT_TRUE(nav.pops.isEmpty());
        dialogs.close(PayStatus::failed);
        ASSERT_TRUE(waitFor([&] { return !deposit->isSubmitting(); }));
    }
    EXPECT_EQ(reports.count(u"支付状态轮询回调异常"_s), 10);
}

TEST_F(MemberDepositNotifierTest, a_reset_or_a_page_leaving_stops_the_running_poll) {
    load();
    checksAnswer(0);
    deposit->handleDepositSubmit(&page, memberPayWay::scanned);
    ASSERT_TRUE(waitFor([&] { return deposit->polling(); }));
    EXPECT_EQ(dialogs.scans.size(), 1);
    EXPECT_TRUE(lastBody(kPay).contains("\"payMethod\":1"));
    EXPECT_TRUE(lastBody(kPay).contains("authCode"));
    tick(deposit->payFlow(), kCheck);
    EXPECT_TRUE(backend.requestsTo(kCheck).last().query.contains(u"isQuery=true"));
    deposit->reset();
    EXPECT_FALSE(deposit->polling());
    clock.advance(30000);
    EXPECT_EQ(checks, 1);

    dialogs.close(PayStatus::cancel);
    load();
    deposit->handleDepositSubmit(&page, memberPayWay::scanned);
    ASSERT_TRUE(waitFor([&] { return deposit->polling(); }));
    deposit->cancelPoll();
    clock.advance(30000);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(dialogs.told.size() >= 1);
    EXPECT_TRUE(nav.pops.isEmpty());
}

TEST_F(MemberDepositNotifierTest, online_payment_without_pay_types_submits_nothing) {
    ASSERT_TRUE(await(deposit->handleMemberDepositLsGet()));
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    deposit->handleDepositSubmit(&page, memberPayWay::scanned);
    EXPECT_EQ(nav.toasts, (QStringList{u"Brand/store payment not set"_s, u"Brand/store payment not set"_s}));
    EXPECT_EQ(requestsTo(kSubmit), 0);
    EXPECT_FALSE(deposit->isSubmitting());
}

TEST_F(MemberDepositNotifierTest, a_refused_qr_pay_call_opens_no_dialog_and_a_second_refusal_gives_the_order_up) {
    load();
    backend.addRule({.path = kPay, .body = jsonOf(R"({"code":400000,"msg":"channel closed"})")});
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return requestsTo(kPay) == 1 && !deposit->isSubmitting(); }));
    EXPECT_TRUE(dialogs.qrs.isEmpty());
    EXPECT_TRUE(nav.toasts.contains(u"channel closed"_s));
    EXPECT_EQ(deposit->payFlow().unpaidOrderId(), 501);
    // The retry pays the same order; refused again, that order is given up.
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return requestsTo(kPay) == 2 && !deposit->isSubmitting(); }));
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(deposit->payFlow().unpaidOrderId(), 0);
    deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return requestsTo(kPay) == 3 && !deposit->isSubmitting(); }));
    EXPECT_EQ(submits, 2);
}

// A QR top-up closed unpaid, then taken at the counter: the customer may have
// paid the QR order meanwhile, so its status is asked before a second order.
// Paid for the same top-up, the sale is done and nothing more is taken; paid
// while the cashier now sells another tier, that tier is still submitted,
// and either way the cashier is told of the late payment.
TEST_F(MemberDepositNotifierTest, a_counter_retry_after_an_unpaid_qr_order_asks_that_order_first) {
    const struct {
        const char* name;
        QString payWay;
        int checkCode;           // the status answer's code
        bool paidMeanwhile;
        bool otherTier;          // the counter sale is of the second tier
        int submitsAfter;        // orders made in all
        QVariantList pops;
        QString told;
        QString alert;           // what the cashier is told of the QR order
    } cases[] = {
        {"paid meanwhile: the sale is done", memberPayWay::cash, 0, true, false, 1,
         {int(PayStatus::succeed), int(PayStatus::succeed)}, u"Paid"_s,
         u"The customer has paid by the QR code shown before; nothing more is due for this sale."_s},
        {"paid meanwhile for another tier: this one is taken too", memberPayWay::cash, 0, true, true, 2,
         {u"success"_s, u"success"_s}, u"Paid"_s,
         u"The customer paid the order of the QR code shown before, which differs from this one; this collection was "
         u"submitted on its own."_s},
        {"still unpaid: a cash order", memberPayWay::cash, 0, false, false, 2, {u"success"_s, u"success"_s}, u"Paid"_s, {}},
        {"still unpaid: a custom method", memberPayWay::custom, 0, false, false, 2, {u"success"_s, u"success"_s},
         u"Paid"_s, {}},
        {"the status refused: nothing is taken", memberPayWay::cash, 1, false, false, 1, {},
         u"Payment status check failed. Retry."_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        submits = 0;
        checks = 0;
        nav.pops.clear();
        nav.toasts.clear();
        dialogs.qrs.clear();
        backend.clearRequests();
        deposit->payFlow().forgetUnpaidOrder();
        deposit->payFlow().reset();
        load();
        checksAnswer(0);
        deposit->handleDepositSubmit(&page, memberPayWay::primaryScan);
        ASSERT_TRUE(waitFor([&] { return dialogs.qrs.size() == 1; }));
        const qint64 qrOrder = dialogs.qrs[0].orderId;
        dialogs.close(PayStatus::cancel);
        ASSERT_TRUE(waitFor([&] { return deposit->payFlow().unpaidOrderId() == qrOrder; }));
        checksAnswer(c.paidMeanwhile ? 1 : 0, c.checkCode);
        nav.alerts.clear();
        if (c.otherTier) deposit->handleDepositSelect(deposit->memberDepositLs()[2]);
        if (c.payWay == memberPayWay::custom) deposit->handleSelectedCustomPaymentUpdate(3);
        deposit->handleDepositSubmit(&page, c.payWay);
        ASSERT_TRUE(waitFor([&] { return !deposit->isSubmitting() || !nav.pops.isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return nav.loading == 0; }));
        const auto asked = backend.requestsTo(kCheck);
        ASSERT_EQ(asked.size(), 1) << "the QR order's status, once";
        EXPECT_EQ(asked[0].queryValue(u"orderId"_s).value_or(QString()), QString::number(qrOrder));
        EXPECT_EQ(asked[0].queryValue(u"isQuery"_s).value_or(QString()), u"true"_s);
        EXPECT_EQ(submits, c.submitsAfter);
        EXPECT_EQ(nav.pops, c.pops);
        EXPECT_TRUE(nav.toasts.contains(c.told)) << nav.toasts.join(u" | ").toStdString();
        EXPECT_EQ(dialogs.qrs.size(), 1) << "no second QR code";
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(nav.alerts.isEmpty());
        } else {
            ASSERT_EQ(nav.alerts.size(), 1);
            EXPECT_EQ(nav.alerts[0].content, c.alert);
        }
        if (c.otherTier) {
            EXPECT_NE(lastBody(kSubmit).indexOf("\"id\":12"), -1) << lastBody(kSubmit).toStdString();
        }
        if (c.checkCode != 0) {
            EXPECT_FALSE(deposit->isSubmitting()) << "the cashier can try again";
            EXPECT_EQ(deposit->payFlow().unpaidOrderId(), qrOrder) << "and it is asked again then";
        } else {
            EXPECT_EQ(deposit->payFlow().unpaidOrderId(), 0);
        }
        if (c.submitsAfter == 2) {
            EXPECT_NE(lastBody(kSubmit).indexOf(c.payWay == memberPayWay::cash ? "\"cash\":true" : "\"customPayType\":3"), -1)
                << lastBody(kSubmit).toStdString();
        }
    }
}

// A cash top-up of 100 whose submit brings no order back. Only its own
// answer settles it: the member's top-up orders, read just before the
// submit and again after it, show the cashier what is new since and of 100
// (it, or another terminal's top-up of the same member), and nothing reads
// as paid. Until a read settles it, the next tap reads them again: nothing
// new of 100, it was not taken and the top-up is submitted; only orders the
// cashier was shown, it is submitted once the cashier says so; more, they
// are shown and nothing is sent. A sale of another amount is not like it; the
// back-end's refusal made nothing, and nothing is looked up after it.
TEST_F(MemberDepositNotifierTest, a_cash_top_up_without_an_order_back_is_settled_only_by_a_read) {
    const QString kList = u"api/member/v1/balance/order"_s;
    const QString kMember = u"api/store/v1/assistant/member/assistantMember"_s;
    enum class Answer { dropped, noOrderId, refused };
    enum class Told { notTaken, listed, unread, nothing };
    const struct {
        const char* name;
        Answer answer;
        bool taken;              // the store made the order before its answer was lost
        double elsewhere;        // another terminal tops the member up by this meanwhile (0: no)
        bool listReadableAfter;  // the list read after the submit answers
        Told told;
        QStringList named;       // the orders the cashier is shown
        // The cashier's next tap: asked to collect again (and the answer), then sent or not.
        bool asked;
        int confirm;
        int submitsAfterRetry;
    } cases[] = {
        {"taken: unknown, the order shown; a retry asks first", Answer::dropped, true, 0, true, Told::listed,
         {u"HY801"_s}, true, 0, 1},
        {"taken without its id: the same", Answer::noOrderId, true, 0, true, Told::listed, {u"HY801"_s}, true, 0, 1},
        {"not taken while another terminal sold 100: its order shown, not paid; the retry taken once asked",
         Answer::dropped, false, 100, true, Told::listed, {u"HY701"_s}, true, 1, 2},
        {"taken while another terminal sold 100: both shown", Answer::dropped, true, 100, true, Told::listed,
         {u"HY801"_s, u"HY701"_s}, true, 0, 1},
        {"not taken while another terminal sold 200: not taken, the retry submits", Answer::dropped, false, 200, true,
         Told::notTaken, {}, false, 1, 2},
        {"not taken: told, the retry reads and submits", Answer::dropped, false, 0, true, Told::notTaken, {}, false, 1, 2},
        {"refused: nothing looked up, nothing paid", Answer::refused, false, 100, true, Told::nothing, {}, false, 1, 2},
        {"the list unreadable: unknown; the retry reads, shows the order and sends nothing", Answer::dropped, true, 0,
         false, Told::unread, {}, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        submits = 0;
        drawers = 0;
        nav.pops.clear();
        nav.toasts.clear();
        nav.alerts.clear();
        nav.alertAnswer = c.confirm;
        backend.clearRequests();
        deposit->payFlow().forgetUnpaidOrder();
        deposit->payFlow().forgetLostSales();
        deposit->payFlow().reset();
        deposit->memberMobile = [] { return u"13800000077"_s; };
        load();
        const auto order = [](qint64 id, double price) {
            StoredOrderListItem o;
            o.id = id;
            o.orderNo = u"HY"_s + QString::number(id);
            o.payPrice = price;
            o.payTypeText = u"现金"_s;
            o.payTime = u"2026-03-01 10:00:00"_s;
            return o;
        };
        QList<StoredOrderListItem> listed{order(90, 100)};  // last week's top-up of 100
        bool readable = true;
        backend.addRule({.path = kList, .respond = [&](const fixture::RecordedRequest&) {
                             if (!readable) return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
                             StoredOrderListModel page;
                             page.count = listed.size();
                             page.list = listed;
                             return fixture::FixtureReply{.body = envelope(page.toJson())};
                         }});
        backend.addRule({.path = kSubmit, .respond = [&](const fixture::RecordedRequest&) {
                             ++submits;
                             if (c.elsewhere > 0) listed.prepend(order(700 + submits, c.elsewhere));
                             if (c.taken) listed.prepend(order(800 + submits, 100));
                             readable = c.listReadableAfter;
                             switch (c.answer) {
                             case Answer::refused:
                                 return fixture::FixtureReply{.body = jsonOf(R"({"code":1,"msg":"busy","data":null})")};
                             case Answer::noOrderId:
                                 return fixture::FixtureReply{.body = envelope(Json::object({{"payFinish", true}}))};
                             case Answer::dropped:
                                 break;
                             }
                             return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
                         }});
        deposit->handleDepositSubmit(&page, memberPayWay::cash);
        ASSERT_TRUE(waitFor([&] { return !deposit->isSubmitting() || !nav.pops.isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return nav.loading == 0; }));
        EXPECT_EQ(submits, 1);
        EXPECT_TRUE(nav.pops.isEmpty()) << "nothing closes as paid";
        EXPECT_EQ(drawers, 0);
        EXPECT_FALSE(nav.toasts.contains(u"Paid"_s));
        EXPECT_EQ(requestsTo(kList), c.told == Told::nothing ? 1 : 2) << "before the submit, and after a lost one";
        EXPECT_EQ(requestsTo(kMember), 0) << "the member's totals settle nothing";
        for (const auto& read : backend.requestsTo(kList))
            EXPECT_EQ(read.queryValue(u"memberKeyword"_s).value_or(QString()), u"13800000077"_s);
        const auto& tr = t().customer.memberSalePay;
        switch (c.told) {
        case Told::notTaken:
            EXPECT_TRUE(nav.toasts.contains(tr.lostNotTaken)) << nav.toasts.join(u" | ").toStdString();
            EXPECT_TRUE(nav.alerts.isEmpty());
            break;
        case Told::listed: {
            ASSERT_EQ(nav.alerts.size(), 1);
            const QString content = nav.alerts.first().content;
            for (const QString& no : c.named) EXPECT_TRUE(content.contains(no)) << content.toStdString();
            EXPECT_FALSE(content.contains(u"HY90"_s)) << "an older order is not new";
            // Each named by its number, amount, way and time.
            EXPECT_TRUE(content.contains(u"100  现金  2026-03-01 10:00:00"_s)) << content.toStdString();
            break;
        }
        case Told::unread:
            ASSERT_EQ(nav.alerts.size(), 1);
            EXPECT_EQ(nav.alerts.first().content, tr.lostUnknownUnread);
            break;
        case Told::nothing:
            EXPECT_TRUE(nav.alerts.isEmpty());
            EXPECT_TRUE(nav.toasts.join(u" | ").contains(u"busy"_s)) << nav.toasts.join(u" | ").toStdString();
            break;
        }

        // The cashier taps cash again; the store answers this time.
        readable = true;
        const int listReads = requestsTo(kList);
        const qsizetype alerts = nav.alerts.size();
        backend.addRule({.path = kSubmit, .respond = [&](const fixture::RecordedRequest&) {
                             ++submits;
                             return fixture::FixtureReply{.body = envelope(Json::object({{"orderId", 600}}))};
                         }});
        deposit->handleDepositSubmit(&page, memberPayWay::cash);
        ASSERT_TRUE(waitFor([&] { return (!deposit->isSubmitting() && nav.loading == 0) || nav.pops.size() == 2; }));
        ASSERT_TRUE(waitFor([&] { return nav.loading == 0; }));
        EXPECT_GT(requestsTo(kList), listReads) << "read before anything is sent";
        EXPECT_EQ(submits, c.submitsAfterRetry);
        const bool paid = c.submitsAfterRetry == 2;
        EXPECT_EQ(nav.pops.size(), paid ? 2 : 0);
        EXPECT_EQ(drawers, paid ? 1 : 0);
        if (c.asked) {
            ASSERT_EQ(nav.alerts.size(), alerts + 1);
            EXPECT_EQ(nav.alerts.last().confirmText, tr.collectAgain);
            for (const QString& no : c.named) EXPECT_TRUE(nav.alerts.last().content.contains(no));
        } else if (c.told == Told::unread) {
            // What the read now shows is new to the cashier: shown, nothing sent.
            ASSERT_EQ(nav.alerts.size(), alerts + 1);
            EXPECT_TRUE(nav.alerts.last().content.contains(u"HY801"_s)) << nav.alerts.last().content.toStdString();
            EXPECT_TRUE(nav.alerts.last().confirmText.isEmpty());
        } else {
            EXPECT_EQ(nav.alerts.size(), alerts) << "nothing to ask";
        }
        backend.clearRules();
        addBaseRules();
    }
    nav.alertAnswer = 1;
}
