// Submit and pay against the fixture back-end: the cash road, scan and QR
// pay with their polls, refusals, and lost answers that must never lead to
// a second charge.
#include "checkout_test_support.h"

using namespace kelo;
using namespace std::chrono_literals;
using fixture::FixtureAction;

namespace {

constexpr const char* kSubmit = "api/store/v1/assistant/order/submit";
constexpr const char* kPay = "api/store/v1/assistant/order/orderPay";
constexpr const char* kCheck = "api/store/v1/assistant/order/check-order-pay";
constexpr const char* kCancel = "api/store/v1/assistant/order/cancel";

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

Json bodyOf(const fixture::RecordedRequest& r) { return Json::parse(r.body).value(); }

class OrderSubmitTest : public test::CheckoutTest {};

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
        EXPECT_EQ(submit->unsettledOrderId(), 0) << c.what;
        EXPECT_TRUE(routes.toasts.isEmpty()) << c.what;
    }
}

TEST_F(OrderSubmitTest, retry_after_a_lost_answer_asks_the_order_first) {
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(907, false));
    rule({.path = QString::fromLatin1(kPay), .action = FixtureAction::Drop});
    rule({.path = QString::fromLatin1(kCheck), .action = FixtureAction::Drop});
    // Ten lost checks end the poll with a result the cashier sees.
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::timeout);
    EXPECT_EQ(sent(kCheck), 10);
    EXPECT_EQ(submit->unsettledOrderId(), 907);
    EXPECT_FALSE(submit->submitBusy());

    // Retry: the order turns out paid; nothing is submitted or charged again.
    backend.clearRequests();
    answer(kCheck, checked(true));
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::succeed);
    EXPECT_EQ(sent(kSubmit), 0);
    EXPECT_EQ(sent(kPay), 0);
    EXPECT_EQ(sent(kCheck), 1);
    EXPECT_EQ(submit->unsettledOrderId(), 0);
}

TEST_F(OrderSubmitTest, retry_after_a_lost_answer_of_an_unpaid_order_cancels_it_first) {
    request->state().wechatScanned = true;
    confirmed();
    answer(kSubmit, submitted(908, false));
    rule({.path = QString::fromLatin1(kPay), .action = FixtureAction::Drop});
    rule({.path = QString::fromLatin1(kCheck), .action = FixtureAction::Drop});
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::timeout);

    // Still unknown: no submit.
    backend.clearRequests();
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::failed);
    EXPECT_EQ(sent(kSubmit), 0);
    EXPECT_EQ(submit->unsettledOrderId(), 908);

    // Unpaid: cancelled, then a new order is submitted and paid.
    backend.clearRules();
    backend.clearRequests();
    answer(kCancel, refused(0, "ok"));
    answer(kCheck, checked(false), 1);
    answer(kSubmit, submitted(909, false));
    answer(kPay, payAnswer(false, true));
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::succeed);
    ASSERT_EQ(sent(kCancel), 1);
    EXPECT_EQ(bodyOf(backend.requestsTo(QString::fromLatin1(kCancel)).front())[u"id"].toInt(), 908);
    EXPECT_EQ(sent(kSubmit), 1);
    EXPECT_EQ(sent(kPay), 1);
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

TEST_F(OrderSubmitTest, a_lost_qr_pay_answer_gets_one_status_check) {
    request->state().wechatPrimaryScan = true;
    confirmed();
    answer(kSubmit, submitted(911, false));
    rule({.path = QString::fromLatin1(kPay), .action = FixtureAction::Drop});
    answer(kCheck, checked(false));
    EXPECT_EQ(settle(submit->orderSubmit()), PayStatus::failed);
    EXPECT_FALSE(dialogs.qr) << "no code to show";
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_EQ(sent(kCheck), 1);
    EXPECT_EQ(submit->unsettledOrderId(), 0) << "the back-end said unpaid";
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

    EXPECT_EQ(settle(submit->startOrderPay()), PayStatus::failed);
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
