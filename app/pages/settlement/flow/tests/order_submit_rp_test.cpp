// Submit and pay against the fixture back-end: the cash road, scan and QR
// pay with their polls, refusals, and lost, late or unreadable answers that
// must never lead to a second charge.
#include "checkout_test_support.h"
#include "model_fixtures.h"

#include "i18n/translations.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

using namespace kelo;
using namespace std::chrono_literals;
using fixture::FixtureAction;

namespace {

constexpr const char* kSubmit = "api/store/v1/assistant/order/submit";
constexpr const char* kPay = "api/store/v1/assistant/order/orderPay";
constexpr const char* kCheck = "api/store/v1/assistant/order/check-order-pay";
constexpr const char* kCancel = "api/store/v1/assistant/order/cancel";
constexpr const char* kSubmitConfirm = "api/store/v1/assistant/order/confirm";

Json submitted(qint64 orderId, bool payFinish) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"orderId", orderId}, {"payFinish", payFinish}})}});
}
Json payAnswer(bool needQuery, bool payFinish, const char* codeUrl = nullptr) {
    return Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"codeUrl", codeUrl ? Json(codeUrl) : Json()}, {"needQuery", needQuery},
                                                {"payFinish", payFinish}})}});
}
Json checked(bool payFinish) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"payFinish", payFinish}})}});
}
Json refused(qint64 code, const char* msg) { return Json::object({{"code", code}, {"msg", msg}}); }
Json checkedFor(qint64 orderId, bool payFinish) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"orderId", orderId}, {"payFinish", payFinish}})}});
}

Json bodyOf(const fixture::RecordedRequest& r) { return Json::parse(r.body).value(); }

class OrderSubmitTest : public test::CheckoutTest {
public:
    using CheckoutTest::answer;  // for the answer scripts of the case tables
    using CheckoutTest::rule;

protected:
    // The preference store of a file in `dir`, opened anew as after a
    // restart, in which the checkout keeps its held order from now on.
    std::unique_ptr<PreferenceStore> heldOrdersIn(const QTemporaryDir& dir) {
        EXPECT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        EXPECT_TRUE(opened);
        std::unique_ptr<PreferenceStore> prefs = opened ? std::move(*opened) : nullptr;
        services.preferences = [store = prefs.get()] { return store; };
        return prefs;
    }
};

}  // namespace

TEST_F(OrderSubmitTest, a_cash_sale_is_settled_by_the_submit) {
    request->state().cash = true;
    request->state().cashPrice = 50.0;
    side.goodsRemarks = {{QStringLiteral("uuid-1"), QStringLiteral("less ice")}};
    sale.dineIn = true;
    sale.eatInPlateNumber = QStringLiteral("12");
    settings.eatInOrderAutoFinish = true;
    confirmed();
    answer(kSubmit, submitted(901, true));

    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::succeed);
    const auto subs = backend.requestsTo(QString::fromLatin1(kSubmit));
    ASSERT_EQ(subs.size(), 1);
    const Json body = bodyOf(subs.front());
    EXPECT_EQ(body.toObject().size(), 54u);
    EXPECT_TRUE(body[u"appid"].isNull());
    EXPECT_EQ(body[u"flapper"].toString(), u"12");
    EXPECT_EQ(written(body[u"needAutoFinish"]), "1");
    EXPECT_EQ(written(body[u"autoClearDesk"]), "0");
    EXPECT_EQ(body[u"cashierEquipmentId"].toString(), u"EQ-7");
    EXPECT_EQ(written(body[u"wechatPrice"]), "47.0");
    EXPECT_EQ(written(body[u"orderGoodsRemark"]), R"([{"uuid":"uuid-1","remark":"less ice"}])");
    EXPECT_EQ(sent(kPay), 0);
    EXPECT_EQ(drawerKicks, 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("47")});
    EXPECT_EQ(displayed, QStringList{QStringLiteral("settlementPaySuccess")});
    EXPECT_EQ(dialogs.results, QList<PayStatus>{PayStatus::succeed});
    EXPECT_TRUE(side.goodsRemarks.isEmpty());
    // Close-up: the sale cleared, the menu replaces the stack 100 ms later.
    EXPECT_EQ(cleared, QList<bool>{true});
    EXPECT_EQ(routes.routes, QStringList{QStringLiteral("replace:/checkstand/menu")});
    EXPECT_EQ(saleRouteBacks, 1) << "the bag reloads as the checkout is left";
    EXPECT_FALSE(submit->submitBusy());
}

// A refused submit leaves the sale as it was, its goods remarks too (the
// retry sends them again); the paid one empties the sale's remark map itself,
// not only the page's copy, so the next sale starts without them.
TEST_F(OrderSubmitTest, goods_remarks_stay_through_a_refused_submit_and_go_with_the_paid_one) {
    int remarkClears = 0;
    services.goodsRemarksClear = [&remarkClears] { ++remarkClears; };
    resetCheckout();
    request->state().cash = true;
    request->state().cashPrice = 50.0;
    side.goodsRemarks = {{QStringLiteral("uuid-1"), QStringLiteral("less ice")}};
    confirmed();
    answer(kSubmit, refused(50001, "stock changed"));
    EXPECT_NE(settle(submit->startOrderPay()), PayStatus::succeed);
    EXPECT_EQ(remarkClears, 0);
    EXPECT_FALSE(side.goodsRemarks.isEmpty());
    EXPECT_EQ(drawerKicks, 0);
    EXPECT_FALSE(cleared.contains(true)) << "not closed up as paid";

    // The cashier pays again: the page confirms afresh.
    request->state().cash = true;
    request->state().cashPrice = 50.0;
    confirmed();
    answer(kSubmit, submitted(911, true));
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::succeed);
    const auto subs = backend.requestsTo(QString::fromLatin1(kSubmit));
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(written(bodyOf(subs.back())[u"orderGoodsRemark"]), R"([{"uuid":"uuid-1","remark":"less ice"}])");
    EXPECT_EQ(remarkClears, 1) << "the sale's own map emptied";
    EXPECT_TRUE(side.goodsRemarks.isEmpty());
    EXPECT_EQ(drawerKicks, 1);
    services.goodsRemarksClear = nullptr;
}

TEST_F(OrderSubmitTest, the_drawer_opens_only_for_cash_taken_and_one_notice_per_five_seconds) {
    settings.payOKAutoBack = true;
    confirmed(0);
    answer(kSubmit, submitted(902, true));
    // No cash: no drawer; with auto-return the result is `ended` and the close-up runs 1500 ms later.
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::ended);
    EXPECT_EQ(drawerKicks, 0);
    EXPECT_TRUE(routes.routes.isEmpty());
    runFor(2000);
    EXPECT_EQ(routes.routes, QStringList{QStringLiteral("replace:/checkstand/menu")});
    EXPECT_EQ(notices.size(), 1);
    // A second paid sale within 5 s: no second notice.
    request->state().cash = true;
    request->state().cashPrice = 0.0;
    confirmed(0);
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::ended);
    EXPECT_EQ(drawerKicks, 0) << "cash of 0 opens nothing";
    EXPECT_EQ(notices.size(), 1);
    runFor(6000);
    confirmed(0);
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::ended);
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(OrderSubmitTest, refusals_before_anything_is_sent) {
    // A scan flag without linked payments.
    request->state().wechatScanned = true;
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::cancel);
    // Negative change.
    request->state().wechatScanned = false;
    request->state().giveChangePrice = -0.5;
    confirmed();
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::cancel);
    EXPECT_EQ(routes.toasts.size(), 2);
    EXPECT_EQ(backend.requests().size(), 0);
    // A second tap while the submit runs.
    request->state().giveChangePrice = 0.0;
    rule({.path = QString::fromLatin1(kSubmit), .body = submitted(903, false), .delay = 200ms});
    const Future<PayStatus> first = submit->orderSubmit();
    EXPECT_EQ(settle(submit->orderSubmit(), 1), PayStatus::loading);
    EXPECT_EQ(settle(first), PayStatus::succeed);
    EXPECT_EQ(sent(kSubmit), 1);
}

TEST_F(OrderSubmitTest, scan_pay_is_polled_until_paid) {
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(904, false));
    answer(kPay, payAnswer(true, false));
    answer(kCheck, checked(true));
    answer(kCheck, checked(false), 2);

    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::succeed);
    const Json pay = bodyOf(backend.requestsTo(QString::fromLatin1(kPay)).front());
    EXPECT_EQ(written(pay), R"({"orderId":904,"payMethod":1,"payType":1,"authCode":"134567890123456789"})");
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_EQ(sent(kCheck), 3);
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kCheck)).front().query.toStdString(), "memberId=0&orderId=904&isQuery=true");
    EXPECT_EQ(displayed, QStringList{QStringLiteral("settlementPaySuccess")});
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(submit->orderId(), 0);
}

TEST_F(OrderSubmitTest, scan_pay_refusals_and_cancel) {
    const struct {
        const char* what;
        Json pay;
        Json check;
        PayStatus status;
        int cancels;  // order cancels sent
    } cases[] = {
        {"code 400000 cancels the unpaid order", refused(400000, "closed by the customer"), checked(false), PayStatus::cancel, 1},
        {"another pay code fails", refused(50001, "balance too low"), checked(false), PayStatus::failed, 0},
        {"a refused check", payAnswer(true, false), refused(50012, "order closed"), PayStatus::timeout, 0},
    };
    for (const auto& c : cases) {
        resetCheckout();
        request->state().wechatScanned = true;
        confirmed();
        answer(kSubmit, submitted(905, false));
        answer(kPay, c.pay);
        answer(kCheck, c.check);
        answer(kCancel, refused(0, "ok"));
        EXPECT_EQ(settle(submit->orderSubmit()), c.status) << c.what;
        runFor(2000);
        EXPECT_EQ(sent(kCancel), c.cancels) << c.what;
        EXPECT_EQ(sent(kPay), 1) << c.what;
        if (c.cancels) {
            EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kCancel)).front().body.toStdString(),
                      R"({"closeType":8,"id":905,"isPayment":true,"memberId":null,"orderPrint":null,"reverseCheckoutOrder":null,"reverseCheckoutOrderGoods":null,"reverseCheckoutReason":null})");
            // The cancel is recorded as a warning, not reported as an error.
            EXPECT_EQ(warnings, QStringList{QStringLiteral("订单取消接口已调用")}) << c.what;
            EXPECT_FALSE(reports.contains(QStringLiteral("订单取消接口已调用"))) << c.what;
        }
    }
}

TEST_F(OrderSubmitTest, a_lost_scan_pay_answer_is_polled_never_paid_again) {
    const struct {
        const char* what;
        fixture::FixtureRule pay;
    } cases[] = {
        {"dropped", {.path = QString::fromLatin1(kPay), .action = FixtureAction::Drop}},
        {"never answered in time", {.path = QString::fromLatin1(kPay), .action = FixtureAction::Stall}},
        {"cut short", {.path = QString::fromLatin1(kPay), .body = payAnswer(true, false), .action = FixtureAction::Truncate}},
        {"no payFinish", {.path = QString::fromLatin1(kPay),
                          .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"needQuery", true}})}})}},
        {"no msg", {.path = QString::fromLatin1(kPay), .body = Json::object({{"code", 0}})}},
        {"status 502", {.path = QString::fromLatin1(kPay), .status = 502, .body = refused(0, "ok")}},
    };
    for (const auto& c : cases) {
        resetCheckout();
        request->state().wechatScanned = true;
        confirmed();
        answer(kSubmit, submitted(906, false));
        rule(c.pay);
        answer(kCheck, checked(true));
        answer(kCheck, checked(false), 1);
        EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::succeed) << c.what;
        EXPECT_EQ(sent(kPay), 1) << c.what;
        EXPECT_EQ(sent(kCheck), 2) << c.what;
        EXPECT_FALSE(submit->openPayOrder()) << c.what << ": paid, nothing left held";
        EXPECT_TRUE(routes.toasts.isEmpty()) << c.what;
    }
}

TEST_F(OrderSubmitTest, status_answers_that_say_nothing_are_failed_checks_and_never_lead_to_a_second_pay) {
    const struct {
        const char* what;
        fixture::FixtureRule check;
    } cases[] = {
        {"an unknown state", {.path = QString::fromLatin1(kCheck),
                              .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"payFinish", "PAYING"}})}})}},
        {"an HTML page", {.path = QString::fromLatin1(kCheck), .rawBody = QByteArray("<html><body>502 Bad Gateway</body></html>"),
                          .contentType = "text/html"}},
        {"code 0 without data", {.path = QString::fromLatin1(kCheck), .body = refused(0, "ok")}},
        {"paid, but another order", {.path = QString::fromLatin1(kCheck), .body = checkedFor(4242, true)}},
        {"late, with status 502", {.path = QString::fromLatin1(kCheck), .status = 502, .body = refused(0, "ok"), .delay = 400ms}},
    };
    for (const auto& c : cases) {
        resetCheckout();
        request->state().wechatScanned = true;
        confirmed();
        answer(kSubmit, submitted(912, false));
        answer(kPay, payAnswer(true, false));
        answer(kCheck, checkedFor(912, true));
        fixture::FixtureRule bad = c.check;
        bad.times = 3;
        rule(bad);
        EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::succeed) << c.what;
        EXPECT_EQ(sent(kCheck), 4) << c.what;
        EXPECT_EQ(sent(kPay), 1) << c.what;
        EXPECT_FALSE(submit->poller().running()) << c.what;
        EXPECT_FALSE(submit->openPayOrder()) << c.what;
    }
}

TEST_F(OrderSubmitTest, ten_failed_checks_slow_the_poll_down_tell_the_cashier_and_retry_asks_the_order_first) {
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(701, false));
    rule({.path = QString::fromLatin1(kPay), .action = FixtureAction::Drop});
    rule({.path = QString::fromLatin1(kCheck), .action = FixtureAction::Drop});
    const Future<PayStatus> paying = submit->startOrderPay();
    std::optional<PayStatus> ended;
    paying.then(&dialogs.receiver, [&](PayStatus s) { ended = s; });
    for (int i = 0; i < 100 && submit->poller().checksSent() < 10; ++i) runFor(3000);
    const int received = sent(kCheck);  // (Qt may resend a dropped query once; not a check of the poll)
    runFor(60000);
    // From the tenth failure on the poll asks every 15 s: the dialog keeps
    // waiting, told once that the result cannot be read (check the network),
    // and a payment made meanwhile would still be found.
    EXPECT_EQ(submit->poller().checksSent(), 14);
    EXPECT_GT(sent(kCheck), received) << "still asking after the tenth failure";
    EXPECT_TRUE(submit->poller().running());
    EXPECT_TRUE(submit->poller().slowedDown());
    EXPECT_FALSE(ended) << "the dialog keeps waiting";
    EXPECT_EQ(dialogs.notes, (QList<PayResult>{{PayStatus::loading, t().settlement.runtime.networkError}}));
    EXPECT_TRUE(routes.routes.isEmpty());
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_TRUE(submit->submitBusy()) << "the payment is still under way";
    ASSERT_TRUE(submit->openPayOrder());
    EXPECT_EQ(submit->openPayOrder()->orderId, 701);

    // The cashier gives up; the back-end will not cancel (the customer paid meanwhile).
    answer(kCancel, refused(50030, "order already paid"));
    ASSERT_TRUE(dialogs.scanOpen);
    dialogs.scanOpen->resolve(PayStatus::cancel);
    EXPECT_EQ(settle(paying), PayStatus::cancel);
    EXPECT_EQ(sent(kCancel), 1);
    EXPECT_EQ(submit->openPayOrder()->orderId, 701) << "not known cancelled";

    // The next tap asks the order first: paid, so nothing is submitted or charged again.
    backend.clearRules();
    backend.clearRequests();
    answer(kCheck, checked(true));
    answer(kSubmit, submitted(702, false));
    answer(kPay, payAnswer(false, true));
    request->state().wechatScanned = true;
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::succeed);
    EXPECT_EQ(sent(kSubmit), 0);
    EXPECT_EQ(sent(kPay), 0);
    ASSERT_EQ(sent(kCheck), 1);
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kCheck)).front().query.toStdString(), "memberId=0&orderId=701&isQuery=true");
    EXPECT_FALSE(submit->openPayOrder());
    EXPECT_EQ(cleared, QList<bool>{true}) << "the sale is closed up as paid";
}

// The back-end answers again after the tenth failed check: the dialog is
// told that the result can be read again (the note goes), and the payment
// made meanwhile is found.
TEST_F(OrderSubmitTest, a_check_answered_after_the_slow_down_takes_the_note_back_and_finds_the_payment) {
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(703, false));
    answer(kPay, payAnswer(true, false));
    answer(kCheck, checkedFor(703, true));
    answer(kCheck, checkedFor(703, false), 1);
    rule({.path = QString::fromLatin1(kCheck), .status = 502, .rawBody = QByteArray("<html>502</html>"), .times = 10});
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::succeed);
    EXPECT_EQ(dialogs.notes, (QList<PayResult>{{PayStatus::loading, t().settlement.runtime.networkError},
                                               {PayStatus::loading, std::nullopt}}));
    EXPECT_EQ(sent(kCheck), 12);
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_FALSE(submit->poller().running());
    EXPECT_FALSE(submit->openPayOrder());
}

TEST_F(OrderSubmitTest, retry_settles_the_earlier_order_before_anything_new_is_sent) {
    const struct {
        const char* what;
        std::function<void(OrderSubmitTest&)> answers;  // the retry's status check and cancel
        PayStatus status;
        int submits;
        int cancels;
        bool stillHeld;
    } cases[] = {
        {"paid after all", [](OrderSubmitTest& t) { t.answer(kCheck, checked(true)); }, PayStatus::succeed, 0, 0, false},
        {"unpaid: cancelled, then a new order", [](OrderSubmitTest& t) {
             t.answer(kCheck, checked(false));
             t.answer(kCancel, refused(0, "ok"));
         }, PayStatus::succeed, 1, 1, false},
        {"unpaid, but the cancel is refused: it may just have been paid", [](OrderSubmitTest& t) {
             t.answer(kCheck, checked(false));
             t.answer(kCancel, refused(50030, "order already paid"));
         }, PayStatus::loading, 0, 1, true},
        {"unpaid, the cancel's answer lost", [](OrderSubmitTest& t) {
             t.answer(kCheck, checked(false));
             t.rule({.path = QString::fromLatin1(kCancel), .action = FixtureAction::Drop});
         }, PayStatus::loading, 0, 1, true},
        {"the check lost", [](OrderSubmitTest& t) { t.rule({.path = QString::fromLatin1(kCheck), .action = FixtureAction::Drop}); },
         PayStatus::loading, 0, 0, true},
        {"the check answers an HTML page", [](OrderSubmitTest& t) {
             t.rule({.path = QString::fromLatin1(kCheck), .rawBody = QByteArray("<html>maintenance</html>"),
                     .contentType = "text/html"});
         }, PayStatus::loading, 0, 0, true},
        {"the check answers for another order", [](OrderSubmitTest& t) { t.answer(kCheck, checkedFor(4242, true)); },
         PayStatus::loading, 0, 0, true},
        {"the check answers code 0 without data", [](OrderSubmitTest& t) { t.answer(kCheck, refused(0, "ok")); },
         PayStatus::loading, 0, 0, true},
        {"check and cancel both refused: no order that could be paid", [](OrderSubmitTest& t) {
             t.answer(kCheck, refused(50012, "order not found"));
             t.answer(kCancel, refused(50012, "order not found"));
         }, PayStatus::succeed, 1, 1, false},
    };
    for (const auto& c : cases) {
        resetCheckout();
        request->state().wechatScanned = true;
        confirmed();
        // The first order's poll is refused: the dialog shows the failure with Retry.
        answer(kSubmit, submitted(701, false));
        answer(kPay, payAnswer(true, false));
        answer(kCheck, refused(50012, "order closed"));
        EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::timeout) << c.what;

        // Retry.
        backend.clearRules();
        backend.clearRequests();
        routes.toasts.clear();
        answer(kSubmit, submitted(702, false));
        answer(kPay, payAnswer(false, true));
        c.answers(*this);
        request->state().wechatScanned = true;
        EXPECT_EQ(settle(submit->orderSubmit()), c.status) << c.what;
        EXPECT_EQ(sent(kSubmit), c.submits) << c.what;
        EXPECT_EQ(sent(kPay), c.submits) << c.what << ": a pay only for the new order";
        EXPECT_EQ(sent(kCancel), c.cancels) << c.what;
        const auto reqs = backend.requests();
        ASSERT_FALSE(reqs.isEmpty()) << c.what;
        EXPECT_TRUE(reqs.front().path.endsWith(QString::fromLatin1(kCheck))) << c.what << ": the old order is asked first";
        if (c.cancels) {
            EXPECT_EQ(bodyOf(backend.requestsTo(QString::fromLatin1(kCancel)).front())[u"id"].toInt(), 701) << c.what;
        }
        if (c.submits) {
            const qint64 cancelled = backend.requestsTo(QString::fromLatin1(kCancel)).size();
            EXPECT_EQ(cancelled, 1) << c.what;
            EXPECT_TRUE(reqs.back().path.endsWith(QString::fromLatin1(kPay))) << c.what;
        }
        EXPECT_EQ(submit->openPayOrder().has_value(), c.stillHeld) << c.what;
        if (c.status == PayStatus::loading) {
            EXPECT_FALSE(submit->submitBusy()) << c.what << ": the next tap asks again";
        }
        if (c.stillHeld && c.cancels == 0) {
            EXPECT_EQ(routes.toasts, QStringList{QStringLiteral("支付状态查询异常，请重试")}) << c.what;
        }
    }
}

// The held order outlives the page and a restart, and a payment that comes
// late closes up the sale it was made for only: the same sale (the cart's
// name for it, its lines and amount, posted to the server cart again, whose
// line ids are new) is paid after all; a different sale, even of the same
// lines and amount, is submitted as itself and the cashier is told of the
// earlier order's payment.
TEST_F(OrderSubmitTest, the_held_order_outlives_a_restart_and_closes_up_only_its_own_sale) {
    const struct {
        const char* what;
        const char* saleId;  // the cart's name for the sale at the checkout after the restart
        double nextPay;      // its amount
        qint64 teas;         // and its teas
        bool sameSale;
    } cases[] = {
        {"the same sale again", "sale-1", 47, 2, true},
        {"the next customer's sale", "sale-2", 30, 2, false},
        {"the next customer's sale of the same lines and amount", "sale-2", 47, 2, false},
        {"one more tea at the same amount", "sale-1", 47, 3, false},
    };
    // The confirm answer's goods: the teas on a server cart line of `cartId`.
    const auto withTeas = [this](qint64 cartId, qint64 teas) {
        OrderConfirmInterface a = confirm->state();
        AssistantConfirmOrderGoods g;
        g.cartId = cartId;
        g.md5 = QStringLiteral("a1b2c3");
        g.total = teas;
        a.data->goods = {g};
        confirm->setState(a);
        bill->recompute(request->state(), confirm->answer());
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        std::unique_ptr<PreferenceStore> prefs = heldOrdersIn(dir);
        ASSERT_TRUE(prefs);
        resetCheckout();
        sale.saleId = QStringLiteral("sale-1");
        request->state().wechatScanned = true;
        confirmed(47);
        withTeas(5001, 2);
        answer(kSubmit, submitted(703, false));
        answer(kPay, payAnswer(true, false));
        // The check fails before the pay call: refused, the page goes back to the menu.
        answer(kCheck, refused(50012, "order closed"));
        EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::timeout) << c.what;
        EXPECT_EQ(routes.routes, QStringList{QStringLiteral("replace:/checkstand/menu")}) << c.what;
        ASSERT_TRUE(prefs->getString(OpenPayOrderGuard::kPreferenceKey)) << c.what;

        // The application restarts: a new store over the same file, a new checkout.
        submit.reset();
        prefs.reset();
        prefs = heldOrdersIn(dir);
        ASSERT_TRUE(prefs);
        resetCheckout();
        ASSERT_TRUE(submit->openPayOrder()) << c.what;
        EXPECT_EQ(submit->openPayOrder()->orderId, 703) << c.what;

        // The first check is lost: nothing is sent and nothing closes up.
        rule({.path = QString::fromLatin1(kCheck), .action = FixtureAction::Drop, .times = 1});
        answer(kSubmit, submitted(704, true));
        sale.saleId = QString::fromLatin1(c.saleId);
        confirmed(c.nextPay);
        withTeas(5002, c.teas);
        EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::loading) << c.what;
        EXPECT_EQ(sent(kSubmit), 0) << c.what;
        EXPECT_TRUE(routes.routes.isEmpty()) << c.what;
        EXPECT_TRUE(cleared.isEmpty()) << c.what << ": the server cart stays";
        // Then it answers paid.
        routes.toasts.clear();
        answer(kCheck, checked(true));
        EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::succeed) << c.what;
        EXPECT_FALSE(prefs->getString(OpenPayOrderGuard::kPreferenceKey)) << c.what << ": released once known paid";
        if (c.sameSale) {
            EXPECT_EQ(sent(kSubmit), 0) << c.what << ": the sale was the earlier order's";
            EXPECT_TRUE(routes.toasts.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(sent(kSubmit), 1) << c.what << ": the sale goes out as itself";
            EXPECT_EQ(routes.toasts, QStringList{t().settlement.runtime.earlierOrderPaid(QStringLiteral("703"))}) << c.what;
        }
        services.preferences = nullptr;
        submit.reset();
    }
}

// A scan payment whose wait was cut off (the page went with a lapsed
// sign-in, or the terminal restarted) while its checks found it unpaid:
// the customer may be paying. At the next tap its status is asked and,
// still unpaid, it is waited for again as any payment under way, polled
// every 3 s; it is cancelled only when the cashier gives it up, and the
// cash tapped meanwhile opens no drawer for it. Paid for another sale (the
// same lines and amount, another customer's), the cashier is told and the
// sale goes out as itself.
TEST_F(OrderSubmitTest, a_payment_whose_wait_was_cut_off_is_waited_for_again_before_anything_is_cancelled) {
    const struct {
        const char* what;
        const char* saleId;     // the sale at the checkout at the next tap
        int unpaidChecks;       // the resumed wait's checks that find it unpaid, then paid; -1: never paid
        PayStatus status;       // the next tap's
        int submits;            // after it
        int cancels;
        QStringList toasts;
    } cases[] = {
        {"paid while waited for again", "sale-1", 2, PayStatus::succeed, 0, 0, {}},
        {"given up by the cashier, cancelled", "sale-1", -1, PayStatus::cancel, 0, 1, {}},
        {"paid, but for the earlier customer's sale", "sale-2", 1, PayStatus::succeed, 1, 0,
         {t().settlement.runtime.earlierOrderPaid(QStringLiteral("720"))}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        std::unique_ptr<PreferenceStore> prefs = heldOrdersIn(dir);
        ASSERT_TRUE(prefs);
        resetCheckout();
        sale.saleId = QStringLiteral("sale-1");
        request->state().wechatScanned = true;
        confirmed();
        answer(kSubmit, submitted(720, false));
        answer(kPay, payAnswer(true, false));
        answer(kCheck, checked(false));
        const Future<PayStatus> first = submit->startOrderPay();
        runFor(7000);
        ASSERT_GE(sent(kCheck), 2) << c.what;
        // The page goes mid-wait, and with it the poll.
        submit.reset();
        resetCheckout();
        ASSERT_TRUE(submit->openPayOrder()) << c.what;
        EXPECT_FALSE(submit->openPayOrder()->givenUp) << c.what;

        // The next tap, in cash: the order is asked, unpaid, and waited for.
        sale.saleId = QString::fromLatin1(c.saleId);
        request->state().cash = true;
        request->state().cashPrice = 50.0;
        confirmed();
        // (The rule added last answers first.)
        answer(kCheck, c.unpaidChecks < 0 ? checked(false) : checked(true));
        answer(kCheck, checked(false), 1 + std::max(c.unpaidChecks, 0));
        answer(kCancel, refused(0, "ok"));
        answer(kSubmit, submitted(721, true));
        const Future<PayStatus> next = submit->startOrderPay();
        if (c.unpaidChecks < 0) {
            runFor(30000);
            EXPECT_EQ(sent(kCancel), 0) << c.what << ": not cancelled while the customer may pay";
            EXPECT_GE(sent(kCheck), 10) << c.what << ": polled every 3 s";
            ASSERT_TRUE(dialogs.scanOpen) << c.what;
            dialogs.scanOpen->resolve(PayStatus::cancel);
        }
        EXPECT_EQ(settle(next), c.status) << c.what;
        ASSERT_TRUE(dialogs.scan) << c.what;
        EXPECT_TRUE(dialogs.scan->resume) << c.what << ": the earlier payment's wait, no code read";
        EXPECT_DOUBLE_EQ(dialogs.scan->payPrice, 47) << c.what;
        runFor(2000);
        EXPECT_EQ(sent(kPay), 0) << c.what << ": nothing charged again";
        EXPECT_EQ(sent(kSubmit), c.submits) << c.what;
        EXPECT_EQ(sent(kCancel), c.cancels) << c.what;
        if (c.cancels) {
            EXPECT_EQ(bodyOf(backend.requestsTo(QString::fromLatin1(kCancel)).front())[u"id"].toInt(), 720) << c.what;
        }
        EXPECT_EQ(drawerKicks, c.submits) << c.what << ": a drawer only for the cash sale";
        EXPECT_EQ(routes.toasts, c.toasts) << c.what;
        EXPECT_FALSE(submit->openPayOrder()) << c.what;
        services.preferences = nullptr;
        submit.reset();
    }
}

// A status check that meets a lapsed sign-in says nothing of the payment: a
// held order is neither cancelled nor given up by it, and nothing is said
// over the login page the client opens.
TEST_F(OrderSubmitTest, a_check_that_meets_a_lapsed_sign_in_settles_nothing) {
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs = heldOrdersIn(dir);
    ASSERT_TRUE(prefs);
    resetCheckout();
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(730, false));
    answer(kPay, payAnswer(true, false));
    answer(kCheck, refused(101101, "token expired"));
    const Future<PayStatus> paying = submit->startOrderPay();
    runFor(10000);
    EXPECT_TRUE(submit->poller().running()) << "a failed check, not the store's refusal";
    ASSERT_TRUE(submit->openPayOrder());
    EXPECT_FALSE(submit->openPayOrder()->givenUp);

    resetCheckout();
    request->state().cash = true;
    request->state().cashPrice = 50.0;
    confirmed();
    answer(kCheck, refused(101101, "token expired"));
    answer(kCancel, refused(101101, "token expired"));
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::loading);
    EXPECT_EQ(sent(kCancel), 0);
    EXPECT_EQ(sent(kSubmit), 0);
    ASSERT_TRUE(submit->openPayOrder());
    EXPECT_FALSE(submit->openPayOrder()->givenUp);
    EXPECT_FALSE(routes.toasts.contains(t().settlement.runtime.payStatusQueryError));
    services.preferences = nullptr;
    submit.reset();
}

TEST_F(OrderSubmitTest, an_unreadable_submit_answer_closes_nothing_up) {
    const struct {
        const char* what;
        fixture::FixtureRule submitted;
    } cases[] = {
        {"an HTML page", {.path = QString::fromLatin1(kSubmit), .rawBody = QByteArray("<html>gateway</html>"),
                          .contentType = "text/html"}},
        {"cut short", {.path = QString::fromLatin1(kSubmit), .body = submitted(705, false), .action = FixtureAction::Truncate}},
        {"code 0 without data", {.path = QString::fromLatin1(kSubmit), .body = refused(0, "ok")}},
        {"dropped", {.path = QString::fromLatin1(kSubmit), .action = FixtureAction::Drop}},
    };
    for (const auto& c : cases) {
        resetCheckout();
        request->state().wechatScanned = true;
        confirmed();
        rule(c.submitted);
        // The fresh price comes a moment later: until then the page waits
        // under the loading layer (the bill still reads the paid request's).
        rule({.path = QString::fromLatin1(kSubmitConfirm), .body = test::loadFixture("OrderConfirmInterface"),
              .delay = std::chrono::milliseconds(400)});
        EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::ended) << c.what;
        EXPECT_TRUE(routes.loadingUp) << c.what << ": the old price is not tapped meanwhile";
        EXPECT_TRUE(test::waitFor([&] { return !routes.loadingUp; })) << c.what << ": the layer goes with the fresh price";
        EXPECT_EQ(confirm->state().code, 0) << c.what;
        runFor(500);
        EXPECT_EQ(reports, QStringList{QStringLiteral("订单提交异常")}) << c.what;
        EXPECT_TRUE(cleared.isEmpty()) << c.what << ": the server cart stays";
        EXPECT_TRUE(routes.routes.isEmpty()) << c.what;
        EXPECT_FALSE(request->state().wechatScanned.value_or(false)) << c.what << ": the request starts afresh";
        // And so does the answer the bill is read from: the old one, against
        // the fresh request, left nothing to pay.
        ASSERT_EQ(sent(kSubmitConfirm), 1) << c.what << ": confirmed afresh";
        EXPECT_FALSE(bodyOf(backend.requestsTo(QString::fromLatin1(kSubmitConfirm)).front())[u"wechatScanned"].toBool()) << c.what;
        EXPECT_EQ(sent(kPay), 0) << c.what;
        EXPECT_FALSE(submit->submitBusy()) << c.what;
    }
}

const LostSubmitRead kUnknown{};
const LostSubmitRead kNotTaken{.kind = LostSubmitRead::Kind::notTaken};
const LostSubmitRead kTaken{.kind = LostSubmitRead::Kind::taken};
const LostSubmitRead kClosedUnproven{.kind = LostSubmitRead::Kind::closedUnproven, .seen = QStringLiteral("paid elsewhere")};

// What a lost submit did is read from what it changes, for every kind of
// sale: the counter's server cart, the desk's order, the reopened order.
// Taken: closed up once, never submitted again; not taken: the next tap
// submits; not known: nothing is sent until it is.
TEST_F(OrderSubmitTest, a_lost_submit_answer_is_settled_before_anything_else_is_sent) {
    const struct {
        const char* what;
        qint64 deskId;
        qint64 reverseOrderId;
        QList<LostSubmitRead> taken;  // the answers of the asks, in turn
        int submits;                  // after the second tap
        QList<bool> cleared;
    } cases[] = {
        {"counter sale taken", 0, 0, {kTaken}, 1, {true}},
        {"desk sale taken", 14, 0, {kTaken}, 1, {true}},
        {"reverse checkout taken", 0, 880, {kTaken}, 1, {true}},
        {"desk sale not taken: paid by the next tap", 14, 0, {kNotTaken}, 2, {true}},
        {"reverse checkout not known, then taken", 0, 880, {kUnknown, kTaken}, 1, {true}},
        {"counter sale not known, then not taken", 0, 0, {kUnknown, kNotTaken}, 2, {true}},
        {"desk closed by a payment not proven: left unpaid", 14, 0, {kClosedUnproven}, 1, {false}},
    };
    for (const auto& c : cases) {
        QList<OrderSubmitRequest> asked;
        QList<LostSubmitRead> answers = c.taken;
        services.lostSubmitTaken = [&](const OrderSubmitRequest& body) {
            asked << body;
            return Future<LostSubmitRead>::ready(answers.isEmpty() ? LostSubmitRead{} : answers.takeFirst());
        };
        resetCheckout();
        confirm->deskId = c.deskId > 0 ? c.deskId : -1;
        confirm->reverseOrderId = c.reverseOrderId;
        if (c.deskId > 0) request->state().deskId = c.deskId;
        request->state().cash = true;
        request->state().cashPrice = 50.0;
        confirmed();
        answer(kSubmitConfirm, test::loadFixture("OrderConfirmInterface"));
        rule({.path = QString::fromLatin1(kSubmit), .action = FixtureAction::Drop, .times = 1});

        const std::optional<PayStatus> first = settle(submit->startOrderPay());
        // The failure is told only once the sale is known not taken; not
        // known, the cashier is told that.
        const bool failureTold = std::any_of(routes.toasts.cbegin(), routes.toasts.cend(),
                                             [](const QString& toast) { return toast.startsWith(u'['); });
        EXPECT_EQ(failureTold, c.taken.front() == kNotTaken) << c.what << ": " << routes.toasts.join(u" | ").toStdString();
        EXPECT_EQ(routes.toasts.contains(t().settlement.runtime.networkError), c.taken.front() == kUnknown) << c.what;
        answer(kSubmit, submitted(960, true));
        ASSERT_FALSE(asked.isEmpty()) << c.what;
        EXPECT_EQ(asked.front().deskId.value_or(0), c.deskId) << c.what;
        EXPECT_EQ(asked.front().reverseCheckoutOrderId.value_or(0), c.reverseOrderId) << c.what;
        if (first != PayStatus::succeed && c.taken.front() != kClosedUnproven) {
            // Not taken or not known: the cashier pays again (closed
            // elsewhere, the page has gone).
            request->state().cash = true;
            request->state().cashPrice = 50.0;
            confirmed();
            settle(submit->startOrderPay());
        }
        runFor(500);
        EXPECT_EQ(sent(kSubmit), c.submits) << c.what;
        EXPECT_EQ(cleared, c.cleared) << c.what << ": closed up once";
        EXPECT_FALSE(submit->submitUnsettled()) << c.what;
        EXPECT_FALSE(submit->submitBusy()) << c.what;
    }
    services.lostSubmitTaken = nullptr;
}

// Back on the page after a lost submit answer: asked first; the page goes
// only once it is known that nothing was made.
TEST_F(OrderSubmitTest, leaving_after_a_lost_submit_answer_waits_for_what_became_of_it) {
    const struct {
        const char* what;
        QList<LostSubmitRead> taken;
        QList<bool> leaves;  // what each Back tap (after the first ask) gives
        QList<bool> cleared;
    } cases[] = {
        {"not known, then taken: closed up, the page not left as unsold", {kUnknown, kUnknown, kTaken}, {false, false}, {true}},
        {"not taken: the page goes", {kUnknown, kNotTaken}, {true}, {}},
        {"closed by a payment not proven: left unpaid, not as sold", {kUnknown, kClosedUnproven}, {false}, {false}},
    };
    for (const auto& c : cases) {
        QList<LostSubmitRead> answers = c.taken;
        services.lostSubmitTaken = [&](const OrderSubmitRequest&) {
            return Future<LostSubmitRead>::ready(answers.isEmpty() ? LostSubmitRead{} : answers.takeFirst());
        };
        resetCheckout();
        request->state().cash = true;
        request->state().cashPrice = 50.0;
        confirmed();
        rule({.path = QString::fromLatin1(kSubmit), .action = FixtureAction::Drop, .times = 1});
        EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::ended) << c.what;
        ASSERT_TRUE(submit->submitUnsettled()) << c.what;
        EXPECT_TRUE(routes.toasts.contains(t().settlement.runtime.networkError)) << c.what << ": the cashier is told";
        QList<bool> leaves;
        for (qsizetype i = 0; i < c.leaves.size(); ++i) leaves << settle(submit->settleBeforeLeaving()).value_or(true);
        runFor(500);
        EXPECT_EQ(leaves, c.leaves) << c.what;
        EXPECT_EQ(cleared, c.cleared) << c.what;
        EXPECT_EQ(sent(kSubmit), 1) << c.what << ": never submitted again";
        EXPECT_FALSE(submit->submitUnsettled()) << c.what;
        EXPECT_EQ(settle(submit->settleBeforeLeaving()), true) << c.what << ": nothing more to ask";
    }
    services.lostSubmitTaken = nullptr;
}

TEST_F(OrderSubmitTest, quick_pay_cash_closes_up_once) {
    request->state().cash = true;
    request->state().cashPrice = 50.0;
    confirmed();
    answer(kSubmit, submitted(706, true));
    // The result dialog's Back runs the close-up in quick pay.
    dialogs.resultBack = [this](PayStatus status, PaySituation situation) {
        if (situation == PaySituation::quickPay) submit->closeUpAfterPayFinish(status, situation);
    };
    EXPECT_EQ(settle(submit->startOrderPay(PaySituation::quickPay)), PayStatus::succeed);
    runFor(1000);
    EXPECT_EQ(cleared, QList<bool>{true});
    EXPECT_EQ(routes.routes, QStringList{QStringLiteral("pop")});
}

TEST_F(OrderSubmitTest, qr_pay_shows_the_code_and_polls) {
    request->state().wechatPrimaryScan = true;
    confirmed();
    answer(kSubmit, submitted(910, false));
    answer(kPay, payAnswer(true, false, "weixin://wxpay/abc"));
    answer(kCheck, checked(true));
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::succeed);
    const Json pay = bodyOf(backend.requestsTo(QString::fromLatin1(kPay)).front());
    EXPECT_EQ(written(pay), R"({"orderId":910,"payMethod":0,"payType":1})");
    ASSERT_TRUE(dialogs.qr);
    EXPECT_EQ(dialogs.qr->codeUrl, u"weixin://wxpay/abc");
    EXPECT_EQ(dialogs.qr->payments, (QList<qint64>{1, 2}));
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kCheck)).front().query.toStdString(), "memberId=0&orderId=910&isQuery=false");
}

TEST_F(OrderSubmitTest, a_refused_or_lost_qr_pay_answer_is_shown) {
    const struct {
        const char* what;
        fixture::FixtureRule pay;
        const char* toast;
        int checks;
    } cases[] = {
        {"refused", {.path = QString::fromLatin1(kPay), .body = refused(50001, "支付通道维护中")}, "支付通道维护中", 0},
        {"lost: one status check", {.path = QString::fromLatin1(kPay), .action = FixtureAction::Drop}, "支付失败", 1},
    };
    for (const auto& c : cases) {
        resetCheckout();
        request->state().wechatPrimaryScan = true;
        confirmed();
        answer(kSubmit, submitted(911, false));
        rule(c.pay);
        answer(kCheck, checked(false));
        EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::failed) << c.what;
        EXPECT_FALSE(dialogs.qr) << c.what << ": no code to show";
        EXPECT_EQ(routes.toasts, QStringList{QString::fromUtf8(c.toast)}) << c.what;
        EXPECT_EQ(sent(kPay), 1) << c.what;
        EXPECT_EQ(sent(kCheck), c.checks) << c.what;
        ASSERT_TRUE(submit->openPayOrder()) << c.what << ": held until cancelled";
        EXPECT_EQ(submit->openPayOrder()->orderId, 911) << c.what;
    }
}

TEST_F(OrderSubmitTest, an_unexpected_exception_is_reported_with_the_order_and_nothing_is_sent) {
    QList<Json> hints;
    services.sale = []() -> CheckoutSale { throw std::runtime_error("cart engine gone"); };
    services.reportError = [&](const QString& message, const Json& hint) {
        reports << message;
        hints << hint;
    };
    resetCheckout();
    request->state().cash = true;
    request->state().cashPrice = 50.0;
    confirmed();

    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::ended) << "no close-up";
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(sent(kSubmit), 0);
    ASSERT_EQ(reports, QStringList{QStringLiteral("订单提交异常")});
    EXPECT_EQ(hints.front()[u"topic"].toString(), u"checkout error");
    EXPECT_EQ(hints.front()[u"orderId"].toInt(), 0);
    EXPECT_EQ(hints.front()[u"error"].toString(), u"cart engine gone");
    EXPECT_FALSE(submit->submitBusy()) << "the next tap may submit again";
    EXPECT_FALSE(request->state().cash.value_or(false)) << "the request starts afresh";
    EXPECT_EQ(drawerKicks, 0);
}

TEST_F(OrderSubmitTest, a_desk_payment_given_up_is_told_once_per_submit_and_the_order_is_never_cancelled) {
    QList<qint64> deskCancels;
    QStringList marks;
    services.deskOrderPayStatusCancel = [&](qint64 deskId) { deskCancels << deskId; };
    services.deskSelfStatusChangeMark = [&](const QString& mark) { marks << mark; };
    resetCheckout();
    confirm->deskId = 14;
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(950, false));
    answer(kCancel, refused(0, "ok"));

    // The scan dialog closed without paying: the order's cancel and the close-up both give the payment up.
    dialogs.closeScanWithoutResult = true;
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::cancel);
    runFor(2000);
    EXPECT_EQ(deskCancels, QList<qint64>{14}) << "told once for this submit";
    EXPECT_EQ(marks, QStringList{QStringLiteral("selfToPayCancel")});
    EXPECT_EQ(sent(kCancel), 0) << "a desk's order stays open";
    EXPECT_TRUE(routes.routes.isEmpty()) << "the cashier stays on the page";

    // A refused check of the next submit: told again, once.
    dialogs.closeScanWithoutResult = false;
    request->state().wechatScanned = true;
    answer(kPay, payAnswer(true, false));
    answer(kCheck, refused(50012, "order closed"));
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::timeout);
    runFor(2000);
    EXPECT_EQ(deskCancels, (QList<qint64>{14, 14}));
    EXPECT_EQ(sent(kCancel), 0);

    // A paid desk sale marks its own change, so the desk push it causes is ignored.
    resetCheckout();
    confirm->deskId = 14;
    marks.clear();
    confirmed();
    answer(kSubmit, submitted(951, true));
    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::succeed);
    EXPECT_EQ(marks, QStringList{QStringLiteral("selfPayed")});
}

TEST_F(OrderSubmitTest, the_close_up_leaves_the_way_each_sale_came) {
    using namespace Qt::StringLiterals;
    const struct {
        const char* what;
        PayStatus status;
        PaySituation situation;
        bool deskMode;
        bool payOKAutoBack;
        QStringList routes;
        QList<bool> cleared;  // the sale's clean-up: paid or not
    } cases[] = {
        {"paid counter sale", PayStatus::succeed, PaySituation::normalPay, false, false, {u"replace:/checkstand/menu"_s}, {true}},
        {"paid desk sale", PayStatus::succeed, PaySituation::normalPay, true, false, {u"pop"_s}, {true}},
        {"paid desk sale, back on its own", PayStatus::succeed, PaySituation::normalPay, true, true, {u"pop"_s, u"pop"_s}, {true}},
        {"paid quick pay", PayStatus::succeed, PaySituation::quickPay, false, false, {u"pop"_s}, {true}},
        {"failed counter sale", PayStatus::failed, PaySituation::normalPay, false, false, {u"replace:/checkstand/menu"_s}, {false}},
        {"timed out quick pay", PayStatus::timeout, PaySituation::quickPay, false, false, {u"pop"_s}, {false}},
        {"cancelled, normal pay", PayStatus::cancel, PaySituation::normalPay, false, false, {}, {}},
        {"cancelled quick pay", PayStatus::cancel, PaySituation::quickPay, false, false, {u"pop"_s}, {}},
    };
    for (const auto& c : cases) {
        services.deskMode = [desk = c.deskMode] { return desk; };
        resetCheckout();
        settings.payOKAutoBack = c.payOKAutoBack;
        settle(submit->closeUpAfterPayFinish(c.status, c.situation));
        runFor(500);
        EXPECT_EQ(routes.routes, c.routes) << c.what;
        EXPECT_EQ(cleared, c.cleared) << c.what;
        EXPECT_FALSE(submit->submitBusy()) << c.what;
    }
}
