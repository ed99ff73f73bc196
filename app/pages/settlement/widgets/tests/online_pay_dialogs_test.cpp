// The scan-to-pay, QR-code and pay result dialogs, alone and as the
// checkout opens them against the fixture back-end.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "pages/settlement/widgets/qrcode_pay_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_qr_code_view.h"
#include "support/cashier.h"

#include <array>
#include <QTest>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Used both as the path of the fixture rules and as the key of the sent counts. Where a test reads
// the raw request list it compares with endsWith, so the leading part of the path does not matter
// there.
constexpr const char* kPay = "api/store/v1/assistant/order/orderPay";
constexpr const char* kCheck = "api/store/v1/assistant/order/check-order-pay";
constexpr const char* kCancel = "api/store/v1/assistant/order/cancel";

// The submit answer of an order that exists but is not yet paid. payFinish false is what sends the
// checkout on to its pay dialog, and the orderId given here is the one later expected in the
// status query, the pay call and the cancel body.
Json submittedUnpaid(qint64 orderId) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"orderId", orderId}, {"payFinish", false}})}});
}
// With needQuery true the outcome comes from the status checks. codeUrl is sent as JSON null
// unless a test passes one, which the QR tests do, since their dialog shows that very string as
// its code.
Json payAnswer(bool needQuery, const char* codeUrl = nullptr) {
    return Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"codeUrl", codeUrl ? Json(codeUrl) : Json()}, {"needQuery", needQuery},
                                                {"payFinish", false}})}});
}
// One answer to a status check. false leaves the poll running, true ends it as a success.
Json checkedPaid(bool paid) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"payFinish", paid}})}});
}

// A cart line counts as a Meituan one here because its coupon info is set, even though the info
// itself is empty. The ids are spread so they cannot be mixed up: cartId 1 gives goodsId 101 and
// specId 201.
GoodsCartStruct meituanLine(qint64 cartId) {
    GoodsCartStruct line;
    line.cartId = cartId;
    line.goodsId = 100 + cartId;
    line.specId = 200 + cartId;
    line.meituanCouponInfo = AssistantSaleMeituanVerifyReqSelectedCouponInfo{};
    return line;
}

// Replaces the services of the base fixture with recorders and puts the real dialogs in front of
// them. A test either opens a dialog by itself with openScan or openQr, playing the pay call and
// the poller by hand, or starts submit->startOrderPay() and lets the checkout open it against the
// fixture back-end. What the services were asked lands in the lists at the end of the class.
class OnlinePayDialogTest : public test::PayDialogTest {
protected:
    void SetUp() override {
        PayDialogTest::SetUp();
        settings.scanPayCodeType = 1;  // a scanner gun
        // Reads bag and linesThrow when it is called, so a test may change either one without
        // calling rewire().
        services.meituanCouponLines = [this] {
            if (linesThrow) throw std::runtime_error("cart engine gone");
            return bag;
        };
        // The removal ends later than it starts, so callers that do not wait for one future before
        // asking for the next leave an "overlap" entry in cartLog.
        services.cartGoodsRemove = [this](const GoodsCartStruct& line) {
            // The cart engine refuses a removal while another runs.
            if (removing) cartLog << QStringLiteral("overlap");
            // Stays set until the timer below fires, which is the window in which a second call
            // counts as an overlap.
            removing = true;
            cartLog << QStringLiteral("remove %1").arg(line.cartId.value_or(0));
            Promise<bool> done;
            // Runs on the real event loop, not on the test clock, so clock.advance() does not
            // finish a removal; the tests wait for it with waitForCart(). With receiver as context
            // the timer is dropped once receiver is gone.
            QTimer::singleShot(5, &receiver, [this, done] {
                removing = false;
                done.resolve(true);
            });
            return done.future();
        };
        // Answers at once and logs "bag", so the place of the refresh among the removals can be
        // read from cartLog.
        services.shoppingBagListGet = [this] {
            cartLog << QStringLiteral("bag");
            return Future<bool>::ready(true);
        };
        services.meituanVerifyReset = [this] { cartLog << QStringLiteral("reset"); };
        // crumbs and crumbData grow together, so the same index gives a message and its data. The
        // data is kept as text, which lets a test search the whole trail for a pay code.
        services.breadcrumb = [this](const QString&, const QString& message, const Json& data, bool) {
            crumbs << message;
            crumbData << Json::write(data);
        };
        // displayed and displayValues get one entry each per call. Clearing only displayed, as
        // some tests do, makes their indexes differ from then on.
        services.display = [this](const QString& key, const QVariantMap& value) {
            displayed << key;
            displayValues << value;
        };
        // Last, because the checkout and the dialogs have to be built over the services just
        // replaced above.
        rewire();
    }
    // The checkout with the real dialogs, over the services as they are now.
    void rewire() {
        // The checkout holds a reference to the dialogs, so it must go before they are replaced on
        // the next line.
        submit.reset();
        real = std::make_unique<NavigatorPayDialogs>(services, clock);
        submit = std::make_unique<OrderSubmitRp>(*request, *confirm, *bill, services, *real, clock);
        // The two need each other: the checkout takes the dialogs in its constructor, so the
        // dialogs can only be told of the checkout afterwards, through a plain pointer that does
        // not own it.
        real->setSubmit(submit.get());
        // The page on which the dialogs open when the checkout asks for one.
        real->setContext(stack.currentPage());
    }
    // Takes things down from the outside in: the open dialogs first, then the checkout, then the
    // dialog service it refers to, and the base fixture last.
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        // Popped dialogs may still wait for their deferred deletion. Running it here lets them go
        // while the services and the checkout they were opened with still exist.
        test::flushDeletes();
        submit.reset();
        real.reset();
        PayDialogTest::TearDown();
    }
    // The same environment the checkout's own dialogs get, so a dialog opened alone behaves as one
    // opened by the checkout. It belongs to the current real, so ask for it again after rewire().
    PayDialogEnv env() const { return real->env(); }

    // Lets the event loop run for 20 ms first, so a dialog just asked for is on the stack. Gives
    // null when the top route is of another type, which the callers use to tell an alert from a
    // pay dialog.
    template <typename T>
    T* top() {
        test::spin(20ms);
        return qobject_cast<T*>(stack.topRoute());
    }
    // A pay function that records its calls and answers `answer` (none: never).
    PayFunction recordingPay(std::optional<PayResult> answer) {
        // The answer is captured by value, so the function may outlive the call that made it. With
        // an answer the future is ready at once, so no back-end and no clock are involved.
        return [this, answer](const Json::Object& params) {
            payCalls << Json::write(Json(params));
            return answer ? Future<PayResult>::ready(*answer) : Promise<PayResult>().future();
        };
    }
    // Stands in for the poller: it only counts the start and keeps the callback, and the test then
    // calls checkCb with whatever result it wants. A second start replaces the callback of the
    // first.
    StatusChecker recordingCheck() {
        return [this](const Json::Object&, PayCheckCallback cb) {
            ++checks;
            checkCb = std::move(cb);
        };
    }
    // The default answer is loading, which moves the dialog on to its paying step and starts the
    // checker. Pass a final status to skip the checks, or nullopt for a pay call that stays open.
    ScanPayRequest scanRequest(std::optional<PayResult> answer = PayResult{PayStatus::loading, {}}) {
        ScanPayRequest r;
        r.payFn = recordingPay(answer);
        // The dialog adds the authCode it has read to these parameters. With the values here the
        // call becomes {"orderId":77,"payMethod":1,"authCode":"..."}.
        r.payParams = {{QStringLiteral("orderId"), Json(qint64(77))}, {QStringLiteral("payMethod"), Json(1)}};
        r.checkFn = recordingCheck();
        r.payPrice = 47;
        r.settlementPrice = 97;
        // Records the status it was told and returns false, so nothing here closes the dialog by
        // itself; the tests close it with its Back button.
        r.autoBackFn = [this](PayStatus s, PaySituation) {
            autoBacks << s;
            return false;
        };
        r.source = PaySource::order;
        return r;
    }
    // closed is written through a raw pointer when the dialog ends, so it must outlive the dialog.
    // A dialog that closes without a status is stored as ended, so closed->has_value() means "it
    // has closed" whatever the result was.
    ScanPayDialog* openScan(ScanPayRequest r, std::optional<PayStatus>* closed = nullptr) {
        showScanPayDialog(stack.currentPage(), env(), std::move(r)).then(&receiver, [closed](std::optional<PayStatus> s) {
            if (closed) *closed = s.value_or(PayStatus::ended);
        });
        return top<ScanPayDialog>();
    }
    // payments are the channels on offer and shown is the one whose code is up first; it is
    // expected to be one of them. Like the scan request it reports the checker's start through
    // checks and checkCb.
    QrPayRequest qrRequest(QList<qint64> payments, qint64 shown) {
        QrPayRequest r;
        r.payPrice = 47;
        r.settlementPrice = 97;
        r.codeUrl = QStringLiteral("https://qr.example/alipay-1");
        r.checkFn = recordingCheck();
        r.orderId = 910;
        r.payments = payments;
        r.payType = shown;
        r.source = PaySource::order;
        return r;
    }
    // Keeps closed by the same rules as openScan.
    QrcodePayDialog* openQr(QrPayRequest r, std::optional<PayStatus>* closed = nullptr) {
        showQrcodePayDialog(stack.currentPage(), env(), std::move(r)).then(&receiver, [closed](std::optional<PayStatus> s) {
            if (closed) *closed = s.value_or(PayStatus::ended);
        });
        return top<QrcodePayDialog>();
    }
    // The alert on top: its cancel (left) or confirm (right) button.
    void answerAlert(bool confirm) {
        // What the two buttons mean depends on the question. In "取消收款" the confirm button keeps
        // waiting and the left one cancels the payment; in the question about the Meituan coupons
        // confirm gives them up and the left one keeps them. The ASSERT leaves only this helper,
        // not the test that called it.
        auto* alert = top<KeloAlertCustom>();
        ASSERT_NE(alert, nullptr);
        test::tap(confirm ? alert->footer()->confirmButton() : alert->footer()->cancelButton());
        test::spin(20ms);
    }
    // An empty string means that no alert is on top, so comparing the title also checks that the
    // question was asked.
    QString alertTitle() {
        auto* alert = top<KeloAlertCustom>();
        return alert ? alert->header()->titleLabel()->text() : QString();
    }
    // Waits for at least this many entries and then a little longer, so that one entry too many
    // has time to show up before the test compares the whole list.
    void waitForCart(int entries) {
        EXPECT_TRUE(test::waitFor([&] { return cartLog.size() >= entries; })) << cartLog.join(u',').toStdString();
        test::spin(20ms);
    }
    // Goes through real key events, as a scanner gun would, and ends the code with Return. It
    // needs the scanner widget, which is there in the waiting step but null while paying; tests of
    // the other steps call scanResGet directly.
    static void typeCode(ScanPayDialog* dialog, const QString& code) {
        test::spin(350ms);  // past the scanner's warm-up
        QTest::keyClicks(dialog->scanner(), code);
        QTest::keyClick(dialog->scanner(), Qt::Key_Return);
    }

    // Owned here, while submit holds a reference to it. Replace the two only through rewire(),
    // which keeps them in step.
    std::unique_ptr<NavigatorPayDialogs> real;
    // What the cart engine reports as Meituan lines. The removals do not take lines out of it, so
    // a test can go through several rounds with one bag.
    QList<GoodsCartStruct> bag;
    bool linesThrow = false;
    // The cart calls in the order they came: "remove N", "bag" and "reset", with "overlap" in
    // front of a removal that began too early.
    QStringList cartLog;
    bool removing = false;
    QStringList crumbs;
    QStringList crumbData;
    QList<QVariantMap> displayValues;
    // One entry per pay call of the recording function, as the JSON of its parameters. Calls made
    // through the checkout go to the back-end instead and are counted with sent(kPay).
    QStringList payCalls;
    int checks = 0;
    // Empty until a dialog has started its checker, and left over from the previous dialog
    // afterwards. A test that waits for it has to set it to null first.
    PayCheckCallback checkCb;
    QList<PayStatus> autoBacks;
    // Context of the timers and of the dialogs' results. As the last member it is destroyed first,
    // so a continuation still pending is dropped before the lists it would write to are gone.
    QObject receiver;
};

}  // namespace

// --- Pay result --------------------------------------------------------------

TEST_F(OnlinePayDialogTest, the_result_shows_each_outcome_with_its_buttons) {
    // order says whether the view is told that the payment belongs to an order; the texts below
    // depend on it. retry says whether a retry button exists at all.
    struct Case {
        PayStatus status;
        bool order;
        const char* title;
        const char* description;
        const char* left;
        bool retry;
        const char* picture;
    };
    // failed is listed twice because its left button changes with the source: "返回" without one,
    // "取消支付" for an order. Of the six rows only the two failures offer a retry; a time-out shows
    // the texts of a failure but not its retry.
    const Case cases[] = {
        {PayStatus::loading, false, "支付中...", "收款结果查询中...", "取消支付", false, "cash_loading"},
        {PayStatus::succeed, false, "支付成功", "已完成支付，请确认后返回", "返回", false, "cash_success"},
        {PayStatus::failed, false, "支付失败", "支付失败，请重新收款", "返回", true, "cash_failed"},
        {PayStatus::failed, true, "支付失败", "支付失败，请重新收款", "取消支付", true, "cash_failed"},
        {PayStatus::timeout, true, "支付失败", "支付失败，请重新收款", "我知道了", false, "cash_failed"},
        {PayStatus::cancel, false, "支付已取消", "支付已取消，请返回后重试", "返回", false, "cash_failed"},
    };
    for (const Case& c : cases) {
        const std::string name = enumName(c.status).toStdString() + (c.order ? " order" : "");
        // The message contains markup so that the check further down proves it is kept as plain
        // characters and not altered on the way.
        auto* view = new PayResWidget(env(), {.payPrice = 12.5, .payStatus = c.status, .payMsg = QStringLiteral("<b>x</b>"),
                                              .source = c.order ? std::optional(PaySource::order) : std::nullopt});
        KeloNavigator::showDialog(stack.currentPage(), new KeloDialogLayout(PayResDialog::dialogWidth, PayResDialog::dialogHeight, view));
        test::spin(20ms);
        EXPECT_EQ(view->title(), QString::fromUtf8(c.title)) << name;
        EXPECT_EQ(view->description(), QString::fromUtf8(c.description)) << name;
        EXPECT_EQ(view->leftButton()->text(), QString::fromUtf8(c.left)) << name;
        EXPECT_EQ(view->retryButton() != nullptr, c.retry) << name;
        EXPECT_TRUE(payStatusPicture(c.status).endsWith(QString::fromLatin1(c.picture) + u".png")) << name;
        EXPECT_EQ(view->message(), "<b>x</b>") << name;
        // The bag is empty in this test, so even the order's time-out has no coupons to mention.
        EXPECT_FALSE(view->showsMeituanLine()) << name;
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

TEST_F(OnlinePayDialogTest, the_result_dialog_closes_with_its_outcome_and_cancels_nothing_on_its_own) {
    // The outer optional says whether the dialog has closed, the inner one what it closed with. A
    // plain optional could not tell "still open" from "closed without a status".
    std::optional<std::optional<PayStatus>> closed;
    // Clears closed before opening, so a later wait cannot be met by the outcome of the dialog
    // before. The result is written to closed by reference, which is why closed is declared
    // outside the lambda.
    auto open = [&](PayStatus status, PaySituation situation) {
        closed.reset();
        real->payResult(30, status, situation).then(&receiver, [&](std::optional<PayStatus> s) { closed = s; });
        return top<PayResDialog>();
    };
    // A failure: Back closes with it, Retry asks for another round; no cancel call.
    PayResDialog* dialog = open(PayStatus::failed, PaySituation::normalPay);
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->view()->leftButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(*closed, PayStatus::failed);
    dialog = open(PayStatus::failed, PaySituation::normalPay);
    test::tap(dialog->view()->retryButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    // Retry is an outcome of its own: the caller gets again, not failed, and decides on the next
    // round.
    EXPECT_EQ(*closed, PayStatus::again);
    dialog = open(PayStatus::cancel, PaySituation::normalPay);
    test::tap(dialog->view()->leftButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(*closed, PayStatus::cancel);
    EXPECT_EQ(sent(kCancel), 0);

    // A success with the auto-return on: Back leaves the closing to it.
    settings.payOKAutoBack = true;
    // Builds the dialogs anew after the setting has changed; the same is done after switching it
    // off below.
    rewire();
    dialog = open(PayStatus::succeed, PaySituation::normalPay);
    test::tap(dialog->view()->leftButton());
    test::spin(50ms);
    // Back did nothing to the dialog: it is still the one on the stack, and the test has to pop it
    // by hand.
    EXPECT_FALSE(closed.has_value());
    EXPECT_EQ(stack.dialogCount(), 1);
    stack.pop();
    test::flushDeletes();

    // Without it a quick-pay success is closed up instead of closing the dialog.
    settings.payOKAutoBack = false;
    rewire();
    dialog = open(PayStatus::succeed, PaySituation::quickPay);
    test::tap(dialog->view()->leftButton());
    test::spin(50ms);
    // The close-up clears the sale as a paid one at once, but the route goes back only after
    // kRouteBackDelayMs.
    EXPECT_EQ(cleared, QList<bool>{true});
    // The delay runs on the test clock, so without this step the wait on the next line would not
    // see the "pop".
    clock.advance(OrderSubmitRp::kRouteBackDelayMs);
    EXPECT_TRUE(test::waitFor([&] { return routes.routes.contains(QStringLiteral("pop")); })) << "the close-up closes it";
}

TEST_F(OnlinePayDialogTest, leaving_a_failed_sale_payment_gives_up_its_meituan_lines_once_asked) {
    // Two lines rather than one, so that the order of the removals and an overlap between them can
    // be seen.
    bag = {meituanLine(1), meituanLine(2)};
    auto open = [&](PayStatus status, std::optional<PayStatus>* closed) {
        // Opens the bare result view in a dialog layout instead of going through
        // real->payResult(), because the source has to be set to order for the coupons to matter.
        auto* view = new PayResWidget(env(), {.payPrice = 9, .payStatus = status, .source = PaySource::order});
        KeloNavigator::showDialog(stack.currentPage(), new KeloDialogLayout(PayResDialog::dialogWidth, PayResDialog::dialogHeight, view))
            .then(&receiver, [closed](const QVariant& r) { *closed = payStatusOf(r); });
        test::spin(20ms);
        return view;
    };
    // A time-out says the coupons must be scanned again and gives them up without a question.
    std::optional<PayStatus> closed;
    PayResWidget* view = open(PayStatus::timeout, &closed);
    // The view tells the cashier about the coupons only for the time-out; for the plain failure
    // below the question does that.
    EXPECT_TRUE(view->showsMeituanLine());
    test::tap(view->leftButton());
    // Five entries for two lines: this view refreshes the bag after each removal and resets the
    // verification once at the end. The scan dialog refreshes only once, so it comes to four.
    waitForCart(5);
    EXPECT_EQ(cartLog, (QStringList{"remove 1", "bag", "remove 2", "bag", "reset"}));
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::timeout);

    // A failure asks first; Close keeps everything.
    cartLog.clear();
    closed.reset();
    view = open(PayStatus::failed, &closed);
    EXPECT_FALSE(view->showsMeituanLine());
    test::tap(view->leftButton());
    EXPECT_EQ(alertTitle(), "取消支付");
    answerAlert(false);
    EXPECT_TRUE(cartLog.isEmpty());
    // Refusing the question leaves the result view open, so the same left button can be tapped
    // again.
    EXPECT_FALSE(closed.has_value());
    test::tap(view->leftButton());
    answerAlert(true);
    waitForCart(5);
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::failed);

    // Cancelling while the customer pays ends as failed when coupons were given up.
    cartLog.clear();
    closed.reset();
    // A view that is still loading asks its own question, under another title, before the coupons
    // are touched.
    view = open(PayStatus::loading, &closed);
    test::tap(view->leftButton());
    EXPECT_EQ(alertTitle(), "订单支付未完成");
    answerAlert(false);  // "等待支付"
    EXPECT_FALSE(closed.has_value());
    test::tap(view->leftButton());
    answerAlert(true);  // "确定取消"
    waitForCart(5);
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    // Not cancel, although the cashier cancelled: once the coupons are given up the caller has to
    // treat the sale payment as failed.
    EXPECT_EQ(closed, PayStatus::failed);
    // The log was cleared before this round, so this covers its two removals; the first round is
    // covered by the exact list above.
    EXPECT_FALSE(cartLog.contains(QStringLiteral("overlap"))) << "one removal at a time";

    // In desk mode the bag holds no Meituan lines.
    services.deskMode = [] { return true; };
    rewire();
    cartLog.clear();
    closed.reset();
    view = open(PayStatus::timeout, &closed);
    EXPECT_FALSE(view->showsMeituanLine());
    test::tap(view->leftButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_TRUE(cartLog.isEmpty());
}

// --- Scan to pay -------------------------------------------------------------

TEST_F(OnlinePayDialogTest, a_scanned_code_is_paid_and_polled_through_the_checkout) {
    // This choice of payment is what makes the checkout open the scan dialog; wechatPrimaryScan
    // opens the QR dialog instead.
    request->state().wechatScanned = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(904));
    answer(kPay, payAnswer(true));
    // Rules added later are used first. The two unpaid answers on the next line are therefore
    // given before this paid one, which makes three checks in all.
    answer(kCheck, checkedPaid(true));
    answer(kCheck, checkedPaid(false), 2);

    const Future<PayStatus> done = submit->startOrderPay();
    // The dialog opens only after the submit has been answered, so its arrival has to be waited
    // for.
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<ScanPayDialog>();
    EXPECT_EQ(dialog->step(), ScanPayStep::waiting);
    EXPECT_EQ(dialog->statusText(), "请使用扫码枪/小白盒扫描付款码");
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::info);
    EXPECT_EQ(dialog->bottomButton()->text(), "取消");
    typeCode(dialog, QStringLiteral("134567890123456789"));
    ASSERT_TRUE(test::waitFor([&] { return dialog->step() == ScanPayStep::paying; }));
    EXPECT_EQ(dialog->statusText(), "获取支付结果中，可提醒顾客尽快完成支付…");
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::warning);
    EXPECT_EQ(dialog->codeLine(), "付款码：134567890123456789");
    EXPECT_EQ(dialog->bottomButton()->text(), "取消支付");
    // The scanner is taken away together with the waiting step, so a second scan has nowhere to
    // go.
    EXPECT_EQ(dialog->scanner(), nullptr) << "no input while paying";

    // The checks come three seconds apart: unpaid at 3000 and 6000 ms, paid at 9000 ms.
    runFor(9000);
    ASSERT_EQ(dialog->payStatus(), PayStatus::succeed);
    EXPECT_EQ(dialog->resultTitle(), "支付成功");
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::success);
    // The checkout and the dialog both tell the display; nothing else is shown.
    EXPECT_EQ(displayed.last(), "settlementPaySuccess");
    EXPECT_FALSE(displayed.contains(QStringLiteral("settlementPayError")));
    test::tap(dialog->backButton());
    // The checkout's future settles only after Back has closed the dialog, not when the success is
    // first shown.
    EXPECT_EQ(settle(done), PayStatus::succeed);
    EXPECT_EQ(sent(kPay), 1);
    // orderId comes from the submit answer and authCode from the scan, so this line ties the three
    // steps together.
    EXPECT_EQ(written(lastBody(kPay)), R"({"orderId":904,"payMethod":1,"payType":1,"authCode":"134567890123456789"})");
    EXPECT_EQ(sent(kCheck), 3);
    EXPECT_EQ(cleared, QList<bool>{true});
    // The trail carries the code masked only.
    EXPECT_TRUE(crumbs.contains(QStringLiteral("scan_code_received")));
    EXPECT_TRUE(crumbs.contains(QStringLiteral("pay_finish")));
    // Looks at the data of every step, since a code left in any one of them would be enough to
    // break the rule.
    for (const QString& d : crumbData) EXPECT_FALSE(d.contains(u"134567890123456789")) << d.toStdString();
    // The mask keeps the first four and the last two digits: 134567890123456789 becomes 1345***89.
    EXPECT_TRUE(crumbData.join(u'\n').contains(u"1345***89"));
}

// Every ending but a payment: the dialog shows the failure; Back gives the
// payment up, so the unpaid order is cancelled and the cashier stays on the
// page to choose again; never a second pay call.
TEST_F(OnlinePayDialogTest, a_scanned_code_that_is_not_paid_ends_in_a_shown_failure_and_its_close_up) {
    using fixture::FixtureAction;
    using fixture::FixtureRule;
    const Json unpaid = checkedPaid(false);
    // runMs is the time on the test clock until the last expected check, and shown is the status
    // the dialog ends in.
    struct Case {
        const char* name;
        QList<FixtureRule> rules;
        qint64 runMs;
        PayStatus shown;
        int checks;  // checks sent; -1: not counted
    };
    // A refused pay call is a failure with no check sent. A refused check ends the poll on the
    // spot, and the dialog keeps that as timeout after one check. For a customer who does not pay,
    // checks every 3000 ms come to 201 by 603000 ms.
    const Case cases[] = {
        {"the pay call is refused", {{.path = QString::fromLatin1(kPay), .body = Json::object({{"code", 50001}, {"msg", "付款码已过期"}})}},
         0, PayStatus::failed, 0},
        {"a check is refused", {{.path = QString::fromLatin1(kCheck), .body = Json::object({{"code", 50002}, {"msg", "余额不足"}})}},
         3000, PayStatus::timeout, 1},
        {"the customer never pays", {{.path = QString::fromLatin1(kCheck), .body = unpaid}},
         604000, PayStatus::timeout, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts and lists compared below are per case, so the checkout is set back and
        // rebuilt each time. displayed is emptied separately, as last() would otherwise find an
        // entry of the case before.
        resetCheckout();
        rewire();
        displayed.clear();
        request->state().wechatScanned = true;
        confirmed();
        answer(test::kSubmitPath, submittedUnpaid(904));
        answer(kPay, payAnswer(true));
        answer(kCancel, Json::object({{"code", 0}, {"msg", "ok"}}));
        // Added after the good answers, so the case's own rule is the one used for its path while
        // the other paths keep answering normally.
        for (const FixtureRule& r : c.rules) rule(r);

        const Future<PayStatus> done = submit->startOrderPay();
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
        auto* dialog = top<ScanPayDialog>();
        typeCode(dialog, QStringLiteral("134567890123456789"));
        // One second past the last check, which is less than the three seconds to the next: 605000
        // ms still gives 201 checks and not 202.
        runFor(c.runMs + 1000);
        ASSERT_TRUE(test::waitFor([&] { return dialog->payStatus() == c.shown; }));
        EXPECT_EQ(dialog->resultTitle(), "支付失败");
        // The text is the same for the three cases; the scan dialog does not show the server's
        // reason.
        EXPECT_EQ(dialog->statusText(), "支付失败，请重新确认客户付款码");
        EXPECT_EQ(dialog->statusType(), PayStatusTextType::error);
        EXPECT_EQ(displayed.last(), "settlementPayError");
        EXPECT_FALSE(submit->poller().running()) << "the poll is over";
        if (c.checks >= 0) {
            EXPECT_EQ(sent(kCheck), c.checks);
        }

        test::tap(dialog->backButton());
        // The checkout reports cancel whether the dialog showed failed or timeout, since Back gave
        // the payment up.
        EXPECT_EQ(settle(done), PayStatus::cancel);
        // The cancel call goes out with a delay of 1500 ms, so the clock has to run beyond that
        // before the body is read.
        runFor(2000);
        EXPECT_EQ(written(lastBody(kCancel)), R"({"closeType":8,"id":904,"isPayment":true,"memberId":null,"orderPrint":null,"reverseCheckoutOrder":null,"reverseCheckoutOrderGoods":null,"reverseCheckoutReason":null})");
        EXPECT_EQ(sent(kPay), 1) << "never paid twice";
        EXPECT_TRUE(cleared.isEmpty());
        EXPECT_TRUE(routes.routes.isEmpty()) << "the cashier stays on the page";
        // The choice of the scan payment is taken back, so the cashier has to pick a way to pay
        // again.
        EXPECT_FALSE(request->state().wechatScanned.value_or(false));
        EXPECT_EQ(drawerKicks, 0);
        EXPECT_FALSE(submit->submitBusy());
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

// A pay answer that never arrives leaves the dialog paying while the order's
// status is asked; the payment found is shown and closed up, with one pay call.
TEST_F(OnlinePayDialogTest, a_lost_pay_answer_keeps_the_dialog_paying_until_the_status_is_known) {
    request->state().wechatScanned = true;
    // Part of the sale is paid in cash, so that opening the drawer shows the success being handled
    // once and only once.
    request->state().cash = true;
    request->state().cashPrice = 20.0;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(905));
    // The request is received and counted but its answer is dropped, so the checkout cannot know
    // whether the customer was charged.
    rule({.path = QString::fromLatin1(kPay), .action = fixture::FixtureAction::Drop});
    answer(kCheck, checkedPaid(true));
    // Used first and only once: the first check says unpaid, the second finds the payment.
    answer(kCheck, checkedPaid(false), 1);

    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<ScanPayDialog>();
    typeCode(dialog, QStringLiteral("284567890123456789"));
    ASSERT_TRUE(test::waitFor([&] { return dialog->step() == ScanPayStep::paying; }));
    EXPECT_EQ(dialog->statusText(), "获取支付结果中，可提醒顾客尽快完成支付…");
    // A failure here would invite the cashier to charge again while the first payment may have
    // gone through.
    EXPECT_EQ(dialog->payStatus(), PayStatus::loading) << "not a failure";
    runFor(7000);
    ASSERT_EQ(dialog->payStatus(), PayStatus::succeed);
    EXPECT_EQ(sent(kCheck), 2);
    EXPECT_EQ(displayed.last(), "settlementPaySuccess");
    EXPECT_EQ(drawerKicks, 1) << "the cash part of the sale";
    EXPECT_EQ(notices.size(), 1);
    test::tap(dialog->backButton());
    EXPECT_EQ(settle(done), PayStatus::succeed);
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_EQ(cleared, QList<bool>{true});
    // The way back to the menu is taken after a delay, so the clock runs on before the routes are
    // compared.
    runFor(500);
    EXPECT_EQ(routes.routes, QStringList{QStringLiteral("replace:/checkstand/menu")});
}

// Ten status checks that cannot be read do not end the poll: it goes on at
// a slower pace, since the customer may have paid, so the dialog keeps
// waiting and only the cashier gives the payment up, which cancels the
// order. Never a second pay call.
// Unreadable status answers: the dialog waits on, and from the tenth failed
// check its status line tells the cashier that the result cannot be read and
// to check the network, until the cashier gives up.
TEST_F(OnlinePayDialogTest, unreadable_status_answers_leave_the_dialog_waiting_until_the_cashier_gives_up) {
    request->state().wechatScanned = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(907));
    answer(kPay, payAnswer(true));
    // A page that is not JSON, as a proxy or a server under maintenance might send. Unlike a
    // refusal with a code it says nothing about the payment, so it must not end the poll.
    rule({.path = QString::fromLatin1(kCheck), .rawBody = QByteArray("<html>maintenance</html>"), .contentType = "text/html"});
    answer(kCancel, Json::object({{"code", 0}, {"msg", "ok"}}));

    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<ScanPayDialog>();
    typeCode(dialog, QStringLiteral("134567890123456789"));
    // Goes on one check interval at a time until nine failures are counted. The limit of 40 rounds
    // only keeps the test from hanging if the count stops rising.
    for (int i = 0; i < 40 && submit->poller().failureCount() < 9; ++i) runFor(3000);
    EXPECT_EQ(dialog->statusText(), "获取支付结果中，可提醒顾客尽快完成支付…") << "nine failures say nothing yet";
    runFor(60000);
    // The rule has no limit, so each of these checks failed as well; more than ten requests prove
    // that the poll outlived its tenth failure.
    EXPECT_GT(sent(kCheck), 10) << "still asking after the tenth failure";
    EXPECT_TRUE(submit->poller().running());
    EXPECT_EQ(dialog->step(), ScanPayStep::paying);
    EXPECT_EQ(dialog->statusText(), "网络异常，请检查网络设置");
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::error);
    EXPECT_EQ(dialog->resultTitle(), "");
    EXPECT_EQ(dialog->bottomButton()->text(), "取消支付");
    // The checkout still holds the order as one that may be paid. After the cancel below this must
    // be false.
    ASSERT_TRUE(submit->openPayOrder());

    test::tap(dialog->bottomButton());
    // The left button of this question is the one that gives the payment up.
    answerAlert(false);
    EXPECT_EQ(settle(done), PayStatus::cancel);
    runFor(2000);
    EXPECT_EQ(sent(kCancel), 1);
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_FALSE(submit->openPayOrder()) << "cancelled: nothing held";
    EXPECT_TRUE(routes.routes.isEmpty()) << "the cashier stays on the page";
}

// The store answers again after the tenth failure: the status line goes back
// to waiting, and the payment made meanwhile is found.
TEST_F(OnlinePayDialogTest, a_status_answered_again_takes_the_note_back_and_the_payment_is_found) {
    request->state().wechatScanned = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(908));
    answer(kPay, payAnswer(true));
    // Three rules on one path, used from the last to the first: ten unreadable answers, then one
    // unpaid, then paid for good.
    answer(kCheck, checkedPaid(true));
    answer(kCheck, checkedPaid(false), 1);
    rule({.path = QString::fromLatin1(kCheck), .rawBody = QByteArray("<html>maintenance</html>"), .contentType = "text/html",
          .times = 10});

    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<ScanPayDialog>();
    typeCode(dialog, QStringLiteral("134567890123456789"));
    for (int i = 0; i < 40 && submit->poller().failureCount() < 10; ++i) runFor(3000);
    EXPECT_EQ(dialog->statusText(), "网络异常，请检查网络设置");
    // The pace slows down after the tenth failure, so the loop runs until the eleventh check has
    // been sent instead of counting on a fixed time.
    for (int i = 0; i < 40 && sent(kCheck) < 11; ++i) runFor(3000);
    ASSERT_EQ(sent(kCheck), 11);
    // The eleventh answer can be read but says unpaid: it takes the network note back without
    // ending the payment.
    EXPECT_EQ(dialog->payStatus(), PayStatus::loading);
    EXPECT_EQ(dialog->statusText(), "获取支付结果中，可提醒顾客尽快完成支付…");
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::warning);
    // One readable answer brings the normal pace back, so the twelfth check, which finds the
    // payment, comes within these four seconds.
    runFor(4000);
    ASSERT_EQ(dialog->payStatus(), PayStatus::succeed);
    test::tap(dialog->backButton());
    EXPECT_EQ(settle(done), PayStatus::succeed);
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_EQ(cleared, QList<bool>{true});
}

// Retry after a failure: the first order's status is asked and the order
// cancelled before a new one is submitted (the probe: order 904 paid late,
// then a new order 905 charged again).
TEST_F(OnlinePayDialogTest, retry_settles_the_first_order_before_a_new_submit) {
    request->state().wechatScanned = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(904));
    answer(kPay, payAnswer(true));
    // A refused check ends the first round as a time-out while the order itself stays open at the
    // back-end.
    answer(kCheck, Json::object({{"code", 50002}, {"msg", "余额不足"}}));
    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<ScanPayDialog>();
    typeCode(dialog, QStringLiteral("134567890123456789"));
    runFor(4000);
    ASSERT_TRUE(test::waitFor([&] { return dialog->payStatus() == PayStatus::timeout; }));
    ASSERT_NE(dialog->retryButton(), nullptr);

    // Starts the recording anew, so the requests read below begin with the first one the retry
    // sends. The answers are replaced too: the check now says unpaid, which allows the cancel.
    backend.clearRules();
    backend.clearRequests();
    answer(kCheck, checkedPaid(false));
    answer(kCancel, Json::object({{"code", 0}, {"msg", "ok"}}));
    answer(test::kSubmitPath, submittedUnpaid(905));
    answer(kPay, payAnswer(true));
    test::tap(dialog->retryButton());
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }));
    const auto reqs = backend.requests();
    ASSERT_GE(reqs.size(), 3);
    // The order matters: asking first shows a payment that came late, and cancelling before the
    // new submit leaves no old order that could still be paid.
    EXPECT_TRUE(reqs[0].path.endsWith(QString::fromLatin1(kCheck)));
    EXPECT_TRUE(reqs[0].query.contains(u"orderId=904"));
    EXPECT_TRUE(reqs[1].path.endsWith(QString::fromLatin1(kCancel)));
    EXPECT_EQ(Json::parse(reqs[1].body).value()[u"id"].toInt(), 904);
    EXPECT_TRUE(reqs[2].path.endsWith(QString::fromLatin1(test::kSubmitPath)));
    EXPECT_EQ(sent(kPay), 0) << "nothing paid before the new order's code is read";
    (void)done;
    while (stack.dialogCount() > 0) stack.pop();
    test::flushDeletes();
}

// The same for a QR code: the code stays shown after ten unreadable checks,
// told under it that the result cannot be read, and the poll goes on asking.
TEST_F(OnlinePayDialogTest, unreadable_status_answers_leave_the_qr_code_shown) {
    request->state().wechatPrimaryScan = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(911));
    // The QR dialog takes its code from this answer, so the customer can go on paying with it
    // while the checks fail.
    answer(kPay, payAnswer(true, "weixin://wxpay/abc"));
    rule({.path = QString::fromLatin1(kCheck), .rawBody = QByteArray("<html>")});
    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<QrcodePayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<QrcodePayDialog>();
    runFor(60000);
    EXPECT_GT(sent(kCheck), 10) << "still asking after the tenth failure";
    EXPECT_TRUE(submit->poller().running());
    EXPECT_NE(dialog->payStatus(), PayStatus::timeout);
    // No result view means that the code is still on screen; the note stands beside it and does
    // not replace it.
    EXPECT_EQ(dialog->resultView(), nullptr);
    EXPECT_EQ(dialog->codeView()->data(), "weixin://wxpay/abc");
    EXPECT_EQ(dialog->pollNote(), "网络异常，请检查网络设置");
    EXPECT_TRUE(cleared.isEmpty());
    (void)done;
    while (stack.dialogCount() > 0) stack.pop();
    test::flushDeletes();
}

// Cancel while the customer has not paid: the dialog asks, closes, and the
// unpaid order is cancelled 1500 ms later; the cashier stays on the page.
TEST_F(OnlinePayDialogTest, cancelling_a_scan_payment_cancels_the_unpaid_order) {
    request->state().wechatScanned = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(906));
    answer(kPay, payAnswer(true));
    answer(kCheck, checkedPaid(false));
    answer(kCancel, Json::object({{"code", 0}, {"msg", "ok"}}));

    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ScanPayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<ScanPayDialog>();
    typeCode(dialog, QStringLiteral("134567890123456789"));
    ASSERT_TRUE(test::waitFor([&] { return dialog->step() == ScanPayStep::paying; }));
    test::tap(dialog->bottomButton());
    // The bag holds no Meituan lines, so this is the plain question about the payment, in which
    // the left button cancels.
    EXPECT_EQ(alertTitle(), "取消收款");
    answerAlert(false);
    // The checkout answers as soon as the dialog has closed; the cancel call follows only later on
    // the clock.
    EXPECT_EQ(settle(done), PayStatus::cancel);
    runFor(2000);
    const auto cancels = backend.requestsTo(QString::fromLatin1(kCancel));
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(Json::write(Json::parse(cancels.front().body).value()).toStdString(),
              R"({"closeType":8,"id":906,"isPayment":true,"memberId":null,"orderPrint":null,"reverseCheckoutOrder":null,"reverseCheckoutOrderGoods":null,"reverseCheckoutReason":null})");
    EXPECT_EQ(displayed.last(), "settlementPayError");
    EXPECT_TRUE(routes.routes.isEmpty()) << "the cashier stays on the page";
    EXPECT_FALSE(request->state().wechatScanned.value_or(false));
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(sent(kPay), 1);
}

// A payment made before the dialog (its wait was cut off by a lapsed
// sign-in or a restart) is waited for again: the dialog opens at its
// waiting step with the checker started at once, no code line and no
// scanner, so a scan reaches nothing and no pay call goes out. Its result
// ends it as any payment's does, and its cancel asks first.
TEST_F(OnlinePayDialogTest, a_resumed_wait_checks_at_once_and_reads_no_code) {
    // Compares with the translation table and not with literals, so the expectations follow the
    // wording of the language in use.
    const auto& tr = t().settlement.payDialog;
    for (const bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "paid" : "given up");
        // Both rounds share the recorders of the fixture, so a start or a callback left from the
        // first would make the second pass without doing anything.
        checks = 0;
        checkCb = nullptr;
        payCalls.clear();
        autoBacks.clear();
        // Its pay function would answer loading, so a pay call made by mistake would not fail by
        // itself; the empty payCalls below is what catches it.
        ScanPayRequest r = scanRequest();
        r.resume = true;
        std::optional<PayStatus> closed;
        ScanPayDialog* d = openScan(std::move(r), &closed);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->step(), ScanPayStep::paying);
        EXPECT_EQ(checks, 1) << "the checker started at once";
        EXPECT_EQ(d->scanner(), nullptr);
        EXPECT_TRUE(d->codeLine().isEmpty());
        EXPECT_EQ(d->statusText(), tr.waitPayResult);
        EXPECT_EQ(d->bottomButton()->text(), tr.cancelPayment);
        // There is no scanner widget to type into, so the code is handed to the dialog directly.
        d->scanResGet(QStringLiteral("134567890123456789"));
        EXPECT_TRUE(payCalls.isEmpty()) << "nothing paid again";
        if (paid) {
            ASSERT_TRUE(checkCb);
            // Plays the poller finding the earlier payment.
            checkCb(PayResult{PayStatus::succeed, std::nullopt});
            test::spin(20ms);
            EXPECT_EQ(d->resultTitle(), tr.status.succeed);
            EXPECT_EQ(autoBacks, QList<PayStatus>{PayStatus::succeed});
            test::tap(d->backButton());
            ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
            EXPECT_EQ(*closed, PayStatus::succeed);
        } else {
            test::tap(d->bottomButton());
            EXPECT_EQ(alertTitle(), tr.cancelCollect);
            answerAlert(false);
            ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
            EXPECT_EQ(*closed, PayStatus::cancel);
        }
        test::flushDeletes();
    }
}

// These codes are stopped in the dialog itself, so nothing reaches the pay function. The failure
// offers a retry that leads back to the scanner with the code thrown away.
TEST_F(OnlinePayDialogTest, malformed_codes_are_refused_on_the_terminal) {
    // The code used as a good one elsewhere has 18 digits. The first case is one digit short, the
    // second has the 18 digits but a blank among them, the third has 18 characters with the letter
    // O in place of a digit, and the last is far too long.
    const QString cases[] = {
        QStringLiteral("13456789012345678"),   // 17 digits starting 13
        QStringLiteral("1345 67890123456789"), // a blank inside
        QStringLiteral("13456789O123456789"),  // a letter
        QString(1000, u'1'),
    };
    for (const QString& code : cases) {
        std::optional<PayStatus> closed;
        ScanPayDialog* dialog = openScan(scanRequest(), &closed);
        ASSERT_NE(dialog, nullptr);
        dialog->scanResGet(code);
        EXPECT_EQ(dialog->step(), ScanPayStep::invalidCode) << code.size();
        EXPECT_EQ(dialog->payStatus(), PayStatus::failed);
        EXPECT_EQ(dialog->resultTitle(), "支付失败");
        EXPECT_EQ(dialog->statusText(), "付款码格式错误，请重新确认客户付款码");
        // A refused code must not hold the lock that keeps a second payment out, or the retry
        // would be of no use.
        EXPECT_FALSE(dialog->isPaying());
        // Retry goes back to the scanner with nothing read.
        test::tap(dialog->retryButton());
        test::spin(20ms);
        EXPECT_EQ(dialog->step(), ScanPayStep::waiting);
        EXPECT_TRUE(dialog->scanCode().isEmpty());
        EXPECT_EQ(dialog->picture(), "assets/images/settlement/scan_gun.png");
        EXPECT_NE(dialog->scanner(), nullptr);
        // Retry stays within the dialog; the caller has not been given a result.
        EXPECT_FALSE(closed.has_value());
        stack.pop();
        test::spin(20ms);  // the closed dialog's result lands before the next case
        test::flushDeletes();
    }
    EXPECT_TRUE(payCalls.isEmpty()) << "never sent";
    // A code the customer shows wrong is the crash reporter's warning, not an error.
    EXPECT_EQ(warnings.count(QStringLiteral("扫码支付-付款码格式校验失败")), 4);
    EXPECT_FALSE(reports.contains(QStringLiteral("扫码支付-付款码格式校验失败")));
}

// Covers a scan that breaks off. The time-out is counted from the last change, and the rescan
// button is locked for three seconds so that leftovers of the broken scan are not taken for a new
// one.
TEST_F(OnlinePayDialogTest, a_code_that_stops_arriving_times_out_and_counts_down_to_a_rescan) {
    ScanPayDialog* dialog = openScan(scanRequest());
    // The first characters alone, without the end of the code, already move the dialog out of its
    // waiting step.
    dialog->scanResChange(QStringLiteral("1345"));
    clock.advance(2000);
    dialog->scanResChange(QStringLiteral("134567"));  // more characters push the time-out back
    // The first characters came at 0 ms and the next at 2000 ms. Here the clock stands at 4999 ms,
    // and the 3000 ms since the last change are up only with the next millisecond.
    clock.advance(2999);
    EXPECT_EQ(dialog->step(), ScanPayStep::requesting);
    EXPECT_EQ(dialog->statusText(), "请求数据中，请稍后...");
    clock.advance(1);
    ASSERT_EQ(dialog->step(), ScanPayStep::scanTimeout);
    EXPECT_EQ(dialog->statusText(), "扫码失败，请重新扫码");
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::error);
    EXPECT_EQ(dialog->picture(), "assets/images/settlement/cash_failed.png");
    EXPECT_EQ(dialog->scanner(), nullptr);
    const QString labels[] = {"重新扫码（3）", "重新扫码（2）", "重新扫码（1）", "重新扫码"};
    // Each round looks at the button before the clock moves on: the labels count 3, 2, 1 over
    // three seconds, and in the fourth round the number is gone and the button works.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog->bottomButton()->text(), labels[i]) << i;
        EXPECT_EQ(dialog->bottomButton()->isButtonDisabled(), i < 3) << i;
        if (i < 3) {
            test::tap(dialog->bottomButton());  // disabled: nothing
            EXPECT_EQ(dialog->step(), ScanPayStep::scanTimeout);
            dialog->scanResGet(QStringLiteral("134567890123456789"));  // ignored in this state
            clock.advance(1000);
        }
    }
    EXPECT_TRUE(payCalls.isEmpty());
    // Only this tap brings the scanner back; the end of the countdown alone leaves the dialog in
    // its time-out step.
    test::tap(dialog->bottomButton());
    EXPECT_EQ(dialog->step(), ScanPayStep::waiting);
    EXPECT_TRUE(dialog->scanCode().isEmpty());
    EXPECT_TRUE(crumbs.contains(QStringLiteral("scan_input_timeout")));
}

// A scanner can deliver a second code before the first is answered. The first one read wins, and
// what comes later changes neither the code shown nor the call sent.
TEST_F(OnlinePayDialogTest, one_code_is_paid_at_a_time) {
    ScanPayDialog* dialog = openScan(scanRequest(std::nullopt));  // the pay call never answers
    dialog->scanResGet(QStringLiteral("134567890123456789"));
    dialog->scanResGet(QStringLiteral("284567890123456789"));
    dialog->scanResChange(QStringLiteral("99"));
    EXPECT_EQ(payCalls.size(), 1);
    EXPECT_EQ(dialog->scanCode(), "134567890123456789");
    EXPECT_EQ(payCalls.front(), R"({"orderId":77,"payMethod":1,"authCode":"134567890123456789"})");

    // A final answer at once: the result without polling, the display and the auto-return told.
    stack.pop();
    test::flushDeletes();
    payCalls.clear();
    // With a final answer from the pay call itself there is nothing to ask, so the checker stays
    // unstarted.
    dialog = openScan(scanRequest(PayResult{PayStatus::succeed, {}}));
    dialog->scanResGet(QStringLiteral("134567890123456789"));
    ASSERT_TRUE(test::waitFor([&] { return dialog->payStatus() == PayStatus::succeed; }));
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(displayed, QStringList{QStringLiteral("settlementPaySuccess")});
    EXPECT_EQ(autoBacks, QList<PayStatus>{PayStatus::succeed});
    // The lock outlasts the result by kPayingReleaseMs on the test clock, so a code scanned right
    // after the success still finds the dialog busy.
    EXPECT_TRUE(dialog->isPaying());
    clock.advance(ScanPayDialog::kPayingReleaseMs);
    EXPECT_FALSE(dialog->isPaying());
}

TEST_F(OnlinePayDialogTest, the_camera_setting_shows_the_placeholder_and_reads_nothing) {
    // 0 selects the camera where the fixture's default of 1 selects the scanner gun. With the
    // camera there is no input widget, only the placeholder.
    settings.scanPayCodeType = 0;
    rewire();
    ScanPayDialog* dialog = openScan(scanRequest());
    EXPECT_EQ(dialog->scanGunType(), ScanGunType::camera);
    EXPECT_EQ(dialog->scanner(), nullptr);
    EXPECT_NE(dialog->findChild<CameraEmpty*>(), nullptr);
    EXPECT_EQ(dialog->statusText(), "请使用摄像头扫描付款码");
}

// Goes through the cancel button in three situations: before a code, while the result is awaited,
// and with Meituan lines in the bag. The last one asks another question and ends as failed where
// the others end as cancel.
TEST_F(OnlinePayDialogTest, cancel_asks_first_and_gives_up_meituan_coupons_only_when_confirmed) {
    std::optional<PayStatus> closed;
    // In the waiting step, before any code: Cancel asks all the same; waiting
    // keeps the dialog as it was, a question closed without an answer goes on.
    ScanPayDialog* dialog = openScan(scanRequest(), &closed);
    test::tap(dialog->bottomButton());
    EXPECT_EQ(alertTitle(), "取消收款");
    answerAlert(true);  // "等待完成支付"
    EXPECT_FALSE(closed.has_value());
    EXPECT_EQ(dialog->step(), ScanPayStep::waiting);
    // The customer display hears of a failure only once the payment is really given up.
    EXPECT_TRUE(displayed.isEmpty());
    test::tap(dialog->bottomButton());
    ASSERT_EQ(alertTitle(), "取消收款");
    // Dismissing the question counts as the cancel choice and not as waiting.
    stack.pop();  // closed without an answer
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::cancel);
    EXPECT_EQ(displayed, QStringList{QStringLiteral("settlementPayError")});
    EXPECT_TRUE(payCalls.isEmpty());
    test::flushDeletes();

    // A code paid and its result awaited: Cancel asks whether to wait.
    closed.reset();
    displayed.clear();
    dialog = openScan(scanRequest(), &closed);
    typeCode(dialog, QStringLiteral("134567890123456789"));
    ASSERT_TRUE(test::waitFor([&] { return dialog->step() == ScanPayStep::paying; }));
    test::tap(dialog->bottomButton());
    EXPECT_EQ(alertTitle(), "取消收款");
    answerAlert(true);  // "等待完成支付"
    EXPECT_FALSE(closed.has_value());
    // Only the question is gone; the pay dialog under it is still open.
    EXPECT_EQ(stack.dialogCount(), 1);
    test::tap(dialog->bottomButton());
    answerAlert(false);  // "取消收款"
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::cancel);
    EXPECT_EQ(displayed, QStringList{QStringLiteral("settlementPayError")});
    // Without Meituan lines this dialog neither removes anything nor refreshes the bag.
    EXPECT_TRUE(cartLog.isEmpty());

    bag = {meituanLine(1), meituanLine(2)};
    closed.reset();
    dialog = openScan(scanRequest(), &closed);
    test::tap(dialog->bottomButton());
    EXPECT_EQ(alertTitle(), "取消支付");
    answerAlert(false);  // "关闭"
    EXPECT_TRUE(cartLog.isEmpty());
    test::tap(dialog->bottomButton());
    answerAlert(true);
    // Four entries: this dialog removes the lines one after the other and refreshes the bag once
    // at the end. The order is checked exactly, since the reset has to come last.
    waitForCart(4);
    EXPECT_EQ(cartLog, (QStringList{"remove 1", "remove 2", "bag", "reset"}));
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::failed);
}

// The lookup of the Meituan lines throws before the question can be asked. The error has to be
// reported with the order it concerns, and the dialog must stay usable instead of being stuck half
// way through a cancel.
TEST_F(OnlinePayDialogTest, a_cancel_that_throws_is_reported_and_leaves_the_dialog_open) {
    linesThrow = true;
    QList<Json> hints;
    // Replaces the base recorder to keep the hints as well. hints belongs to this test, so the
    // service refers to it only while the test runs.
    services.reportError = [this, &hints](const QString& message, const Json& hint) {
        reports << message;
        hints << hint;
    };
    rewire();
    // The same steps run for both dialogs; what differs is how each one is opened and cancelled
    // and the name under which its hint carries the order.
    struct Case {
        const char* name;
        std::function<QWidget*(std::optional<PayStatus>*)> open;
        std::function<void(QWidget*)> cancel;
        const char* info;
        const char* orderKey;  // where the hint names the order
        qint64 orderId;
    };
    const QList<Case> cases{
        {"scan pay", [this](std::optional<PayStatus>* c) -> QWidget* { return openScan(scanRequest(), c); },
         [](QWidget* d) { test::tap(static_cast<ScanPayDialog*>(d)->bottomButton()); }, "scan pay", "order_id", 77},
        {"qr pay", [this](std::optional<PayStatus>* c) -> QWidget* { return openQr(qrRequest({kQrPayAlipay}, kQrPayAlipay), c); },
         [](QWidget* d) { test::tap(static_cast<QrcodePayDialog*>(d)->cancelButton()); }, "qrcode pay", "orderId", 910},
    };
    // Each dialog's outcome lives past the loop: a closed dialog answers later.
    std::array<std::optional<PayStatus>, 2> outcomes;
    // The index also picks the outcome, so each dialog writes to its own slot even when its result
    // arrives after the next case has begun.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        reports.clear();
        hints.clear();
        std::optional<PayStatus>& closed = outcomes[size_t(i)];
        QWidget* dialog = c.open(&closed);
        ASSERT_NE(dialog, nullptr);
        const int open = stack.dialogCount();
        c.cancel(dialog);
        test::spin(20ms);
        EXPECT_EQ(reports, QStringList{QStringLiteral("取消收款异常")});
        ASSERT_EQ(hints.size(), 1);
        EXPECT_EQ(hints[0][u"topic"].toString(), u"cancel payment error");
        EXPECT_EQ(hints[0][u"info"].toString(), QString::fromLatin1(c.info));
        EXPECT_EQ(hints[0][QString::fromLatin1(c.orderKey)].toInt(), c.orderId);
        EXPECT_TRUE(hints[0][u"params"].isString());
        EXPECT_FALSE(closed.has_value());
        EXPECT_EQ(stack.dialogCount(), open) << "no question, the dialog stays";
        // A second tap is reported again, which shows that the first failure did not leave the
        // cancel locked.
        c.cancel(dialog);
        test::spin(20ms);
        EXPECT_EQ(reports.size(), 2) << "the cashier can try again";
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

// --- QR code -----------------------------------------------------------------

TEST_F(OnlinePayDialogTest, the_qr_button_row_shares_its_width) {
    // labels starts with the cancel button, followed by the switch buttons in the order of
    // payments. The channel on show has no button of its own.
    struct Case {
        QList<qint64> payments;
        qint64 shown;
        QStringList labels;
    };
    const Case cases[] = {
        {{kQrPayAlipay}, kQrPayAlipay, {"取消"}},
        {{kQrPayWechat, kQrPayAlipay, kQrPayUnionpay}, kQrPayAlipay, {"取消", "微信支付", "云闪付支付"}},
        {{kQrPayWechat, kQrPayAlipay}, kQrPayWechat, {"取消", "支付宝支付"}},
    };
    for (const Case& c : cases) {
        QrcodePayDialog* dialog = openQr(qrRequest(c.payments, c.shown));
        ASSERT_NE(dialog, nullptr);
        QStringList labels{dialog->cancelButton()->text()};
        QList<int> widths{dialog->cancelButton()->width()};
        for (const auto& [button, type] : dialog->switchButtons()) {
            labels << button->text();
            widths << button->width();
        }
        EXPECT_EQ(labels, c.labels);
        // The room left for the buttons is the dialog's width less 40 for the sides and 12 for
        // each gap: with three buttons that is 2 gaps, or 24.
        const int row = QrcodePayDialog::dialogWidth - 40 - 12 * (int(widths.size()) - 1);
        EXPECT_GE(row / int(widths.size()), 138);
        // The row need not divide evenly, so a button may be off by one pixel.
        for (int w : widths) EXPECT_NEAR(w, row / widths.size(), 1) << c.labels.join(u',').toStdString();
        stack.pop();
        test::flushDeletes();
    }
}

// A channel switch is a new pay call for the same order. Only its success replaces the code; after
// a refusal the old code must stay, since the customer can still pay with it.
TEST_F(OnlinePayDialogTest, a_channel_switch_shows_the_new_code_or_keeps_the_old_one) {
    // Good for one call only, so the second attempt below gets the answer added there.
    answer(kPay, Json::object({{"code", 50012}, {"msg", "微信通道维护中"}}), 1);
    QrcodePayDialog* dialog = openQr(qrRequest({kQrPayWechat, kQrPayAlipay}, kQrPayAlipay));
    EXPECT_EQ(checks, 1) << "the checker starts at once";
    EXPECT_EQ(dialog->amountText(), "￥ 47");
    EXPECT_EQ(dialog->instruction(), "请使用 支付宝 扫码完成支付");
    EXPECT_EQ(dialog->codeView()->data(), "https://qr.example/alipay-1");
    ASSERT_EQ(displayValues.size(), 1);
    EXPECT_EQ(displayValues[0][u"qrType"_qs].toString(), "alipay");
    EXPECT_EQ(displayValues[0][u"payPrice"_qs].toString(), "47.0");

    test::tap(dialog->switchButtons().front().first);
    // The display is told again after the refused switch too, so the second entry marks the end of
    // the attempt even though the code has not changed.
    ASSERT_TRUE(test::waitFor([&] { return displayValues.size() == 2; }));
    EXPECT_EQ(stack.overlay()->toastText(), "微信通道维护中");
    EXPECT_EQ(dialog->qrPayType(), kQrPayAlipay);
    EXPECT_EQ(dialog->qrCodeUrl(), "https://qr.example/alipay-1");
    // The call names the order of the request, 910, so switching does not make a new order.
    EXPECT_EQ(written(lastBody(kPay)), R"({"orderId":910,"payMethod":0,"payType":2})");

    answer(kPay, payAnswer(true, "weixin://wxpay/2"));
    test::tap(dialog->switchButtons().front().first);
    ASSERT_TRUE(test::waitFor([&] { return displayValues.size() == 3; }));
    EXPECT_EQ(dialog->qrPayType(), kQrPayWechat);
    EXPECT_EQ(dialog->codeView()->data(), "weixin://wxpay/2");
    EXPECT_EQ(dialog->instruction(), "请使用 微信 扫码完成支付");
    EXPECT_EQ(displayValues[2][u"qrType"_qs].toString(), "wechat");
    // The row is built from the channels not on show, so the one just left takes the place of the
    // one chosen.
    EXPECT_EQ(dialog->switchButtons().front().first->text(), "支付宝支付");
    // The checker follows the order and not the code, so one start covers the switches.
    EXPECT_EQ(checks, 1) << "the checker is never restarted";
}

// Pay and channel answers while the cashier's finger is down: the scan view
// and the code view stay, and the press on 取消 / 取消支付 or on a channel
// ends as its one tap, for one answer and for a flood of 200.
TEST_F(OnlinePayDialogTest, a_press_held_across_pay_and_channel_answers_lands) {
    // qr picks the dialog and answers says how many arrive between press and release.
    struct Case {
        const char* name;
        bool qr;
        bool onChannel;  // the press is on a channel switch, else on the cancel button
        int answers;
    } cases[] = {{"scan, 取消, one answer", false, false, 1},   {"scan, 取消, a flood", false, false, 200},
                 {"qr, 取消支付, one answer", true, false, 1}, {"qr, 取消支付, a flood", true, false, 200},
                 {"qr, a channel, one answer", true, true, 1}, {"qr, a channel, a flood", true, true, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payCalls.clear();
        if (!c.qr) {
            ScanPayDialog* dialog = openScan(scanRequest());
            ASSERT_NE(dialog, nullptr);
            const test::HeldWidgets held(dialog->bottomButton());
            // The button is pressed, the answers are run while it is held, and the release comes
            // once the given condition is met. kept tells whether the same button was still there,
            // and taps how often it fired.
            const test::Pressed pressed = test::pressAcross(dialog->bottomButton(), [&] {
                dialog->scanResGet(QStringLiteral("134567890123456789"));  // the pay call answers: paying
                // Starts at 1 because the pay call's own answer is the first: the flood is that
                // one and 199 results from the checker.
                for (int i = 1; i < c.answers; ++i) checkCb(PayResult{PayStatus::loading, {}});
            }, [&] { return dialog->step() == ScanPayStep::paying; });
            EXPECT_TRUE(pressed.kept) << "取消 was made anew under the finger";
            EXPECT_EQ(pressed.taps, 1);
            EXPECT_EQ(held.gone(), 0);
            EXPECT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(stack.topRoute()) != nullptr; }))
                << "the held tap asks to cancel";
        } else {
            answer(kPay, payAnswer(true, "weixin://wxpay/2"));
            QrcodePayDialog* dialog = openQr(qrRequest({kQrPayWechat, kQrPayAlipay, kQrPayUnionpay}, kQrPayAlipay));
            ASSERT_NE(dialog, nullptr);
            KeloButton* target = dialog->cancelButton();
            // UnionPay is the channel held because the flood below only flips between the other
            // two. It is therefore never the one on show, and its button has no reason to leave
            // the row.
            if (c.onChannel)
                for (const auto& [button, type] : dialog->switchButtons())
                    if (type == kQrPayUnionpay) target = button;
            ASSERT_NE(target, nullptr);
            const int shownBefore = int(displayValues.size());
            const test::Pressed pressed = test::pressAcross(target, [&] {
                // Takes turns between WeChat and Alipay, so each answer changes the shown channel
                // and with it the labels around the pressed button.
                for (int i = 0; i < c.answers; ++i) dialog->qrTypeSwitch(i % 2 == 0 ? kQrPayWechat : kQrPayAlipay);
            }, [&] { return int(displayValues.size()) >= shownBefore + c.answers; });
            EXPECT_TRUE(pressed.kept) << "the pressed button was made anew";
            EXPECT_EQ(pressed.taps, 1);
            if (c.onChannel) {
                EXPECT_TRUE(test::waitFor([&] { return dialog->qrPayType() == kQrPayUnionpay; }))
                    << "the held channel was switched to";
            } else {
                EXPECT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(stack.topRoute()) != nullptr; }))
                    << "the held tap asks to cancel";
            }
        }
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

// The outcome comes from the checker, so the test calls checkCb itself. A retry only puts the code
// back, because the checker started with the dialog still serves it.
TEST_F(OnlinePayDialogTest, the_qr_outcome_shows_the_result_view) {
    std::optional<PayStatus> closed;
    QrcodePayDialog* dialog = openQr(qrRequest({kQrPayAlipay}, kQrPayAlipay), &closed);
    checkCb(PayResult{PayStatus::failed, QStringLiteral("余额不足")});
    ASSERT_NE(dialog->resultView(), nullptr);
    EXPECT_EQ(dialog->resultView()->message(), "余额不足");
    EXPECT_EQ(displayed.last(), "settlementPayError");
    // Retry goes back to the same code without a new checker.
    test::tap(dialog->resultView()->retryButton());
    test::spin(20ms);
    EXPECT_EQ(dialog->resultView(), nullptr);
    EXPECT_EQ(dialog->codeView()->data(), "https://qr.example/alipay-1");
    // The display has to be put back to the code as well, or the customer would go on reading the
    // failure.
    EXPECT_EQ(displayed.last(), "settlementPaying");
    EXPECT_EQ(checks, 1);
    // A sale's failure without Meituan lines: "取消支付" cancels at once and closes as failed.
    checkCb(PayResult{PayStatus::failed, QStringLiteral("余额不足")});
    EXPECT_EQ(dialog->resultView()->leftButton()->text(), "取消支付");
    test::tap(dialog->resultView()->leftButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::failed);
}

// Unlike the scan dialog, this one refreshes the bag before it asks, so that the choice of the
// question rests on the current lines.
TEST_F(OnlinePayDialogTest, qr_cancel_refreshes_the_bag_and_asks) {
    std::optional<PayStatus> closed;
    QrcodePayDialog* dialog = openQr(qrRequest({kQrPayAlipay}, kQrPayAlipay), &closed);
    test::tap(dialog->cancelButton());
    EXPECT_EQ(alertTitle(), "取消收款");
    // A single refresh and nothing else: no line is removed and no reset is made for a bag without
    // Meituan lines.
    EXPECT_EQ(cartLog, QStringList{QStringLiteral("bag")});
    answerAlert(true);
    EXPECT_FALSE(closed.has_value());
    test::tap(dialog->cancelButton());
    answerAlert(false);
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed, PayStatus::cancel);
    EXPECT_EQ(displayed.last(), "settlementPayError");
}

TEST_F(OnlinePayDialogTest, a_qr_payment_is_shown_and_polled_through_the_checkout) {
    request->state().wechatPrimaryScan = true;
    confirmed();
    answer(test::kSubmitPath, submittedUnpaid(910));
    answer(kPay, payAnswer(true, "weixin://wxpay/abc"));
    answer(kCheck, checkedPaid(true));
    // Used first and once, so the payment is found by the second check, at 6000 ms.
    answer(kCheck, checkedPaid(false), 1);

    const Future<PayStatus> done = submit->startOrderPay();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<QrcodePayDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = top<QrcodePayDialog>();
    EXPECT_EQ(dialog->codeView()->data(), "weixin://wxpay/abc");
    ASSERT_FALSE(displayValues.isEmpty());
    // The customer display shows the code as soon as the dialog is up, before any check has been
    // made.
    EXPECT_EQ(displayed.first(), "settlementPaying");
    runFor(6000);
    ASSERT_EQ(dialog->payStatus(), PayStatus::succeed);
    ASSERT_NE(dialog->resultView(), nullptr);
    EXPECT_EQ(dialog->resultView()->title(), "支付成功");
    test::tap(dialog->resultView()->leftButton());
    EXPECT_EQ(settle(done), PayStatus::succeed);
    EXPECT_EQ(sent(kPay), 1);
    EXPECT_EQ(sent(kCheck), 2);
    EXPECT_EQ(cleared, QList<bool>{true});
}

// A QR payment that never completes ends in the result view with the reason
// the cashier reads; "I know" closes up as a failed sale: the walk-in cart is
// dropped on the server and the stack goes back to the menu.
TEST_F(OnlinePayDialogTest, a_qr_payment_that_is_not_paid_shows_why_and_closes_up) {
    using fixture::FixtureRule;
    // message is the text the cashier reads in the result view, and checks the number of status
    // requests until the poll ended.
    struct Case {
        const char* name;
        FixtureRule check;
        qint64 runMs;
        const char* message;
        int checks;
    };
    // A refused check carries the server's own message to the view. When the customer does not
    // pay, no server message exists and the checkout supplies its own text after the 201st check.
    const Case cases[] = {
        {"a check is refused", {.path = QString::fromLatin1(kCheck), .body = Json::object({{"code", 50002}, {"msg", "余额不足"}})},
         3000, "余额不足", 1},
        {"the customer never pays", {.path = QString::fromLatin1(kCheck), .body = checkedPaid(false)},
         604000, "订单支付超时，请重新收款", 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCheckout();
        rewire();
        displayed.clear();
        request->state().wechatPrimaryScan = true;
        confirmed();
        answer(test::kSubmitPath, submittedUnpaid(911));
        answer(kPay, payAnswer(true, "weixin://wxpay/abc"));
        rule(c.check);

        const Future<PayStatus> done = submit->startOrderPay();
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<QrcodePayDialog*>(stack.topRoute()) != nullptr; }));
        auto* dialog = top<QrcodePayDialog>();
        runFor(c.runMs + 1000);
        ASSERT_EQ(dialog->payStatus(), PayStatus::timeout);
        ASSERT_NE(dialog->resultView(), nullptr);
        EXPECT_EQ(dialog->resultView()->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(dialog->resultView()->leftButton()->text(), "我知道了");
        EXPECT_EQ(displayed.last(), "settlementPayError");
        EXPECT_EQ(sent(kCheck), c.checks);
        EXPECT_FALSE(submit->poller().running());

        test::tap(dialog->resultView()->leftButton());
        // The time-out itself is passed on here, whereas the scan dialog's Back after a time-out
        // settles as cancel and stays on the page.
        EXPECT_EQ(settle(done), PayStatus::timeout);
        EXPECT_EQ(sent(kPay), 1);
        // The single false marks the close-up of an unpaid sale; a paid one leaves true.
        EXPECT_EQ(cleared, QList<bool>{false});
        EXPECT_EQ(routes.routes, QStringList{QStringLiteral("replace:/checkstand/menu")});
        EXPECT_FALSE(submit->submitBusy());
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

// --- Pictures ----------------------------------------------------------------

TEST_F(OnlinePayDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("scan_pay_waiting"), [&] { openScan(scanRequest()); });
    shootBothLanguages(QStringLiteral("scan_pay_paying"), [&] {
        ScanPayDialog* d = openScan(scanRequest());
        d->scanResGet(QStringLiteral("134567890123456789"));
    });
    shootBothLanguages(QStringLiteral("scan_pay_resumed"), [&] {
        ScanPayRequest r = scanRequest();
        r.resume = true;
        openScan(std::move(r));
    });
    shootBothLanguages(QStringLiteral("scan_pay_failed"), [&] {
        ScanPayDialog* d = openScan(scanRequest(PayResult{PayStatus::failed, {}}));
        d->scanResGet(QStringLiteral("134567890123456789"));
    });
    // A partial code followed by exactly the 3000 ms after which the scan is given up; the picture
    // therefore shows the countdown at its start.
    shootBothLanguages(QStringLiteral("scan_pay_timeout"), [&] {
        ScanPayDialog* d = openScan(scanRequest());
        d->scanResChange(QStringLiteral("1345678"));
        clock.advance(3000);
    });
    // The checks keep failing: the dialogs say that the result cannot be read.
    shootBothLanguages(QStringLiteral("scan_pay_unreadable"), [&] {
        // Cleared so that the wait below is met by this dialog's checker and not by a callback
        // left from an earlier one, which would send the result to the wrong dialog.
        checkCb = nullptr;
        ScanPayDialog* d = openScan(scanRequest());
        d->scanResGet(QStringLiteral("134567890123456789"));
        ASSERT_TRUE(test::waitFor([&] { return d->step() == ScanPayStep::paying && checkCb; }));
        // A loading result that carries a message is how the poller reports unreadable checks: the
        // payment stays open and only the status line changes.
        checkCb(PayResult{PayStatus::loading, t().settlement.runtime.networkError});
        EXPECT_EQ(d->statusText(), t().settlement.runtime.networkError);
    });
    shootBothLanguages(QStringLiteral("qr_pay"), [&] {
        openQr(qrRequest({kQrPayWechat, kQrPayAlipay, kQrPayUnionpay}, kQrPayAlipay));
    });
    shootBothLanguages(QStringLiteral("qr_pay_unreadable"), [&] {
        // Needed for the same reason as in the scan picture: checkCb still holds the callback of
        // the dialogs before.
        checkCb = nullptr;
        auto* d = openQr(qrRequest({kQrPayWechat, kQrPayAlipay, kQrPayUnionpay}, kQrPayAlipay));
        ASSERT_TRUE(test::waitFor([&] { return bool(checkCb); }));
        checkCb(PayResult{PayStatus::loading, t().settlement.runtime.networkError});
        EXPECT_EQ(d->pollNote(), t().settlement.runtime.networkError);
    });
    shootBothLanguages(QStringLiteral("pay_result_succeed"), [&] { real->payResult(47, PayStatus::succeed, PaySituation::normalPay); });
    // With a Meituan line in the bag, and the source set to order below, the time-out also shows
    // its hint about the coupons. It is set only here so that the earlier pictures are taken with
    // an empty bag.
    bag = {meituanLine(1)};
    shootBothLanguages(QStringLiteral("pay_result_timeout"), [&] {
        auto* view = new PayResWidget(env(), {.payPrice = 47, .payStatus = PayStatus::timeout,
                                              .payMsg = QStringLiteral("订单支付超时，请重新收款"), .source = PaySource::order});
        KeloNavigator::showDialog(stack.currentPage(), new KeloDialogLayout(PayResDialog::dialogWidth, PayResDialog::dialogHeight, view));
    });
}
