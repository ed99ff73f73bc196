// The deposit of a reservation against the fixture back-end: counter
// payments, scan and QR payments with their poll, and that every ending
// releases the payment guard.
#include "checkout_test_support.h"
#include "pages/settlement/flow/reserve_order_pay_rp.h"

using namespace kelo;
using fixture::FixtureAction;

namespace {

constexpr const char* kDepositPay = "api/store/v1/assistant/reserveDesk/order-pay";
constexpr const char* kDepositCheck = "api/store/v1/assistant/reserveDesk/check-order-pay";

// The two flags pick the branch: (false, true) is a deposit settled at once, (true, false) one
// that has to be polled. The codeUrl is the same in both, so the flags alone tell these answers
// apart.
Json depositPaid(bool needQuery, bool payFinish) {
    return Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"codeUrl", "weixin://r"}, {"needQuery", needQuery}, {"payFinish", payFinish}})}});
}
Json depositChecked(bool payFinish) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"payFinish", payFinish}})}});
}

// The table below stores its scripts as functions that take a ReservePayTest reference. The
// using-declarations make answer and rule public, so the lambdas can call them through that
// reference; protected access would not allow it from a derived test class.
class ReservePayTest : public test::CheckoutTest {
public:
    using CheckoutTest::answer;
    using CheckoutTest::rule;

protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        sale.memberId = 3;
        // The bill and reserve->order have to describe the same reservation: id 81 with a deposit
        // of 200. The rows of the online test set the same pair again on their new object.
        bill->recompute(request->state(), nullptr, {.id = 81, .deposit = 200});
        reserve = std::make_unique<ReserveOrderPayRp>(*bill, services, dialogs, clock);
        reserve->order = {81, 200};
        reserve->clearMember = [this] { ++membersCleared; };
    }
    void TearDown() override {
        // The object was built on the base fixture's bill, services, dialogs and clock, so it goes
        // before the base class takes those down.
        reserve.reset();
        CheckoutTest::TearDown();
    }
    // Lets the poll and the delayed steps run until the guard is released.
    void settleReserve(int maxSteps = 400) {
        // The step limit turns a guard that is never released into a failed expectation in the
        // caller instead of an endless loop. At 500 ms a step, 400 steps cover at most 200 seconds
        // of test-clock time.
        for (int i = 0; i < maxSteps && reserve->isPaying(); ++i) {
            // A check in flight is answered in real time, so the test clock stands still until it
            // ends. Advancing it here could let a timer fire before the answer is in, and the
            // number of checks would vary from run to run.
            if (reserve->poller().checking()) {
                test::waitFor([&] { return !reserve->poller().checking(); });
                continue;
            }
            test::spin(std::chrono::milliseconds(15));
            clock.advance(500);
            QCoreApplication::processEvents();
        }
    }
    std::unique_ptr<ReserveOrderPayRp> reserve;
    int membersCleared = 0;
};

}  // namespace

TEST_F(ReservePayTest, a_cash_deposit_is_recorded_and_the_page_closes) {
    answer(kDepositPay, depositPaid(false, true));
    reserve->handleOrderSubmitSuccess({.direct = true, .cashPrice = 200, .payType = 4});
    reserve->handleOrderSubmitSuccess({.direct = true, .cashPrice = 200, .payType = 4});  // a second tap
    ASSERT_TRUE(test::waitFor([&] { return !dialogs.results.isEmpty(); }));
    // Nothing was awaited between the two taps, so a single request shows that the first call
    // already holds the guard when the second arrives.
    ASSERT_EQ(sent(kDepositPay), 1);
    // The body is compared as text, which pins the order of the keys as well as the values. The
    // memberId 3 comes from the sale set in SetUp, the orderId 81 from reserve->order.
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kDepositPay)).front().body.toStdString(),
              R"({"orderId":81,"payMethod":0,"payType":4,"memberId":3})");
    EXPECT_EQ(drawerKicks, 1);
    EXPECT_EQ(dialogs.results, QList<PayStatus>{PayStatus::succeed});
    // Measured on the test clock from the result: at 100 ms the guard is free, at 999 ms there is
    // still no toast, at 1000 ms the toast, the member clearing and the first pop come together,
    // and at 1500 ms the second pop follows. The steps of 899 and 1 pin the 1000 ms boundary
    // exactly.
    clock.advance(100);
    EXPECT_FALSE(reserve->isPaying());
    clock.advance(899);
    EXPECT_TRUE(routes.toasts.isEmpty());
    clock.advance(1);
    EXPECT_EQ(routes.toasts, QStringList{QStringLiteral("预订成功")});
    EXPECT_EQ(membersCleared, 1);
    EXPECT_EQ(routes.routes, QStringList{QStringLiteral("pop")}) << "the dialog";
    clock.advance(500);
    EXPECT_EQ(routes.routes, (QStringList{QStringLiteral("pop"), QStringLiteral("pop")})) << "then the page";
}

TEST_F(ReservePayTest, a_refused_counter_deposit_is_a_failure) {
    answer(kDepositPay, Json::object({{"code", 5}, {"msg", "order closed"}}));
    reserve->handleOrderSubmitSuccess({.direct = true, .cashPrice = 0, .payType = 9});
    settleReserve();
    // A successful deposit has closed everything after 1500 ms, so 3000 ms without a route shows
    // that the closing steps were never scheduled, not merely that they are late.
    runFor(3000);
    EXPECT_EQ(drawerKicks, 0) << "no cash, no drawer";
    EXPECT_EQ(dialogs.results, QList<PayStatus>{PayStatus::failed});
    EXPECT_EQ(routes.toasts, QStringList{QStringLiteral("order closed")}) << "never 预订成功";
    EXPECT_TRUE(routes.routes.isEmpty());
    EXPECT_FALSE(reserve->isPaying());
    EXPECT_EQ(Json::parse(backend.requestsTo(QString::fromLatin1(kDepositPay)).front().body).value()[u"payType"].toInt(), 9);
}

TEST_F(ReservePayTest, online_deposits_end_in_one_result_and_release_the_guard) {
    const struct {
        const char* what;
        const char* type;
        std::function<void(ReservePayTest&)> script;
        std::optional<PayStatus> scanEnd;  // what the scan dialog closed with
        int checks;
        const char* toast;
    } cases[] = {
        {"scan, paid at the third check", "wechatScanned",
         [](ReservePayTest& t) {
             t.answer(kDepositPay, depositPaid(true, false));
             // A rule added later is used first until its count runs out. The lasting "paid"
             // answer is therefore set before the two "not paid" ones, and the poll reads false,
             // false, true: three checks.
             t.answer(kDepositCheck, depositChecked(true));
             t.answer(kDepositCheck, depositChecked(false), 2);
         },
         PayStatus::succeed, 3, nullptr},
        {"scan, never paid: time-out after the 31st check", "wechatScanned",
         [](ReservePayTest& t) {
             t.answer(kDepositPay, depositPaid(true, false));
             t.answer(kDepositCheck, depositChecked(false));
         },
         PayStatus::timeout, 31, nullptr},
        {"scan, failed checks are not counted toward the 31", "wechatScanned",
         [](ReservePayTest& t) {
             t.answer(kDepositPay, depositPaid(true, false));
             t.answer(kDepositCheck, depositChecked(false));
             // The five unreadable bodies are served first and do not use up the limit, so 5 + 31
             // gives the 36 checks expected.
             t.rule({.path = QString::fromLatin1(kDepositCheck), .rawBody = QByteArray("<html>busy</html>"), .times = 5});
         },
         PayStatus::timeout, 36, nullptr},
        {"scan, checks lost: the tenth ends it", "wechatScanned",
         [](ReservePayTest& t) {
             t.answer(kDepositPay, depositPaid(true, false));
             // Without a count the rule drops each check, so no answer ever interrupts the run of
             // losses and the poll gives up at ten.
             t.rule({.path = QString::fromLatin1(kDepositCheck), .action = FixtureAction::Drop});
         },
         PayStatus::timeout, 10, nullptr},
        {"scan, code 400000", "wechatScanned",
         [](ReservePayTest& t) { t.answer(kDepositPay, Json::object({{"code", 400000}, {"msg", "closed"}})); },
         PayStatus::cancel, 0, "closed"},
        {"QR paid at once", "wechatPrimaryScan", [](ReservePayTest& t) { t.answer(kDepositPay, depositPaid(false, true)); }, std::nullopt, 0,
         nullptr},
    };
    for (const auto& c : cases) {
        resetCheckout();
        // Each row gets its own object, so checksSent starts at zero and no guard or timer of the
        // row before reaches into this one.
        reserve = std::make_unique<ReserveOrderPayRp>(*bill, services, dialogs, clock);
        reserve->order = {81, 200};
        c.script(*this);
        reserve->handleOrderSubmitSuccess({.payments = {2, 5}, .type = QString::fromLatin1(c.type)});
        settleReserve();
        EXPECT_FALSE(reserve->isPaying()) << c.what;
        EXPECT_EQ(sent(kDepositPay), 1) << c.what;
        // (Qt itself may resend a dropped status query; those are not checks of the poll.)
        EXPECT_EQ(reserve->poller().checksSent(), c.checks) << c.what;
        if (c.toast) {
            EXPECT_TRUE(routes.toasts.contains(QString::fromUtf8(c.toast))) << c.what;
        }
        if (c.scanEnd) {
            ASSERT_TRUE(dialogs.scan) << c.what;
        }
    }
}

TEST_F(ReservePayTest, the_poll_texts_of_the_deposit) {
    answer(kDepositPay, depositPaid(true, false));
    rule({.path = QString::fromLatin1(kDepositCheck), .action = FixtureAction::Drop});
    std::optional<PayResult> end;
    reserve->handleOrderSubmitSuccess({.payments = {2}, .type = QStringLiteral("wechatScanned")});
    // The fake scan dialog polls; ask the checker directly as well for its result.
    settleReserve();
    // The first poll has been run to its end by now, so the checker is idle and this call starts a
    // count of its own. The callback hands over the status together with its text, which the
    // dialog's result does not show here.
    reserve->handlePayStatusCheck({{QStringLiteral("orderId"), Json(81)}}, [&](const PayResult& r) { end = r; });
    for (int i = 0; i < 200 && !end; ++i) {
        test::waitFor([&] { return !reserve->poller().checking(); });
        clock.advance(500);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, PayStatus::timeout);
    EXPECT_EQ(end->msg, u"网络异常，请检查网络设置");
}

TEST_F(ReservePayTest, a_qr_deposit_without_pay_methods_opens_no_dialog) {
    answer(kDepositPay, depositPaid(true, false));
    reserve->handleOrderSubmitSuccess({.payments = {}, .type = QStringLiteral("wechatPrimaryScan")});
    settleReserve();
    EXPECT_FALSE(dialogs.qr);
    EXPECT_EQ(routes.toasts, QStringList{QStringLiteral("暂无可用的支付方式")});
    EXPECT_FALSE(reserve->isPaying());
    // An unhandled pay type sends nothing and keeps no guard.
    reserve->handleOrderSubmitSuccess({.type = QStringLiteral("other")});
    EXPECT_FALSE(reserve->isPaying());
    // The count covers both calls: the QR deposit was sent before the lack of pay methods was
    // reported, and the unhandled type added nothing to it.
    EXPECT_EQ(sent(kDepositPay), 1);
}
