// The pay tiles: which show, in which order, and the checks before their dialogs.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/coupon_verify_dialogs.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_image.h"

using namespace kelo;

namespace {

using K = PayTileKind;

// Keeps the order and the repeats, so comparing the result checks where each tile stands and how
// many custom ones there are.
QList<K> kinds(const QList<PayTile>& tiles) {
    QList<K> out;
    for (const PayTile& t : tiles) out << t.kind;
    return out;
}

// Fixture for the panel of pay tiles. priced() supplies the amount and the ways to pay, the fields
// below supply the cart and the store's own methods, and open() builds the panel on a page. A test
// sets these first; a change made afterwards reaches the tiles through rebuild().
class OperatorPaymentTest : public test::SettlementScreenTest {
protected:
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        // This and the next two read the fixture's fields at the time of the call, so a test
        // changes a field and need not make a new environment.
        e.customPayments = [this] { return methods; };
        e.shoppingList = [this] { return lines; };
        e.balanceBoundCart = [this] { return balanceBound; };
        return e;
    }
    SettlementOperatorPayment* open() {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        auto* panel = new SettlementOperatorPayment(env(), page);
        // The width is 320, which decides how many tiles fit in a row.
        panel->setFixedWidth(1024 - 704);
        column->addWidget(panel);
        // The stretch takes the spare height, so the panel keeps its own height at the top of the
        // page.
        column->addStretch(1);
        stack.pushPage(page);
        test::flushDeletes();
        return panel;
    }
    // Replaces the whole confirm answer, so a payment a test wants in it must be added afterwards.
    // The default ways 1, 2 and 3 are the ones that bring the scan, QR and cash tiles.
    void priced(double remaining, const QList<qint64>& ways = {1, 2, 3}) {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        a.data->price.payPrice = remaining;
        a.data->paymentWay = ways;
        a.data->payments = {1};  // an online pay type bound to the store
        confirm->setState(a);
        // The bill repeats the amount of the confirm answer; with only one of them set, the two
        // would disagree on what is left to pay.
        bill->setState(ComputedOrderPrice{.needPayPrice = remaining, .remainPayPrice = remaining, .payPrice = remaining});
    }
    // Empty when no toast is up; used in failure messages to show why an expected dialog did not
    // open.
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
    // The TikTok tile of a panel over the real page's checkout, with the store
    // bound to Douyin and coupon verification on (the store settings' part).
    SettlementOperatorBtn* pageTiktokTile(OrderSettlement* page) {
        // A copy, so the two settings replaced below hold for this panel only and the page's own
        // environment stays as it was.
        SettlementEnv e = page->checkout()->env();
        e.douyinStoreId = [] { return QStringLiteral("d"); };
        settings.thirdCouponVerify = true;
        e.services.cashSettings = [this] { return settings; };
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        auto* panel = new SettlementOperatorPayment(e, host);
        panel->setFixedWidth(1024 - 704);
        column->addWidget(panel);
        column->addStretch(1);
        stack.pushPage(host);
        test::flushDeletes();
        // Null when the panel shows no such tile; the caller checks for it.
        return panel->tileButton(K::tiktok);
    }
    QList<CustomPayment> methods;
    QList<GoodsCartStruct> lines;
    bool balanceBound = false;
};

}  // namespace

// Calls payTiles() directly with plain inputs, without a panel or a page, so each rule can be
// tried alone.
TEST_F(OperatorPaymentTest, tiles_stand_in_their_order_by_what_the_order_store_and_terminal_allow) {
    struct Case {
        const char* name;
        PayTilesInput in;
        QList<K> tiles;
    };
    const QStringList onAccount = {QStringLiteral("CheckstandPay.onAccount")};
    // The IC card tile is in each row, even with an empty input. The coupon tiles need a store id
    // and verification switched on, and a reverse checkout hides them even then. On account needs
    // the permission, the switch and a person list that allows it, and the last three cases each
    // lack one of these.
    const Case cases[] = {
        {"everything", {.paymentWay = {1, 2, 3}, .hasMember = true, .meituanStoreId = "m", .douyinStoreId = "d",
                        .thirdCouponVerify = true, .permissions = onAccount, .personOnAccount = 1, .customMethods = 2},
         {K::scan, K::qr, K::cash, K::balance, K::icCard, K::meituan, K::tiktok, K::onAccount, K::custom, K::custom}},
        {"scan pay switched off", {.paymentWay = {1, 2, 3}, .paySettings = {.isScanPayEnabled = false}},
         {K::qr, K::cash, K::icCard}},
        {"no confirm answer yet", {}, {K::icCard}},
        {"a reverse checkout shows no coupon tiles",
         {.meituanStoreId = "m", .douyinStoreId = "d", .thirdCouponVerify = true, .reverseCheckout = true}, {K::icCard}},
        {"coupon verification off", {.meituanStoreId = "m", .douyinStoreId = "d"}, {K::icCard}},
        {"on account needs the permission", {.personOnAccount = 1}, {K::icCard}},
        {"the switch", {.paySettings = {.isOnAccountEnabled = false}, .permissions = onAccount, .personOnAccount = 1}, {K::icCard}},
        {"and a person list that allows it", {.permissions = onAccount, .personOnAccount = 0}, {K::icCard}},
    };
    for (const Case& c : cases) EXPECT_EQ(kinds(payTiles(c.in)), c.tiles) << c.name;
}

TEST_F(OperatorPaymentTest, tiles_are_blue_squares_or_pale_ones_for_the_store_methods_26_apart) {
    methods = {{.id = 1, .name = QStringLiteral("银行卡转账"), .payType = 7}};
    priced(30);
    SettlementOperatorPayment* panel = open();
    // Must hold before the buttons are taken by index below: the custom tile is expected at 4.
    ASSERT_EQ(kinds(panel->tiles()), (QList<K>{K::scan, K::qr, K::cash, K::icCard, K::custom}));
    QList<SettlementOperatorBtn*> b = panel->tileButtons();
    EXPECT_EQ(test::pixel(b[0], {4, 4}), SettlementOperatorPayment::tileBlue);
    // White with an alpha of 0xE6, that is 230 of 255 or about 90 percent.
    EXPECT_EQ(b[0]->spec().iconColor, QColor::fromRgba(0xE6FFFFFF));
    EXPECT_EQ(test::pixel(b[4], {4, 4}), SettlementOperatorPayment::customFill);
    EXPECT_EQ(b[4]->squareText(), QStringLiteral("银行卡转账"));
    EXPECT_EQ(b[1]->x() - b[0]->x(), 60 + 26);
    // Four tiles and three gaps take 4 * 60 + 3 * 26 = 318 and just fit into 320; a fifth would
    // need 404. The rows are 12 apart.
    EXPECT_EQ(b[4]->y(), b[3]->y() + b[3]->height() + 12) << "the fifth tile starts the second row of a 320 panel";
}

// The store's methods (or a new answer) come while the cashier presses a
// tile: the tiles that stay keep their buttons, so the press ends as a tap
// on the same tile (the panel made every button anew, and the tap was lost).
TEST_F(OperatorPaymentTest, tiles_that_stay_keep_their_buttons_and_a_tap_in_progress_lands) {
    priced(30);
    SettlementOperatorPayment* panel = open();
    SettlementOperatorBtn* cash = panel->tileButton(K::cash);
    ASSERT_NE(cash, nullptr);
    // Turns null if the button is destroyed, which the plain pointer compared below could not
    // show.
    QPointer<SettlementOperatorBtn> pressed(cash);
    // Kept so that press and release hit the same spot although the panel is rebuilt in between.
    const QPoint at = cash->rect().center();
    QTest::mousePress(cash, Qt::LeftButton, {}, at);
    methods = {{.id = 1, .name = QStringLiteral("银行卡转账"), .payType = 7}};
    // Called while the button is still down. Qt sends a release to a click only on the button that
    // took the press, so a replaced button would never see its tap completed.
    panel->rebuild();
    test::flushDeletes();
    ASSERT_TRUE(pressed) << "the pressed tile was made anew";
    EXPECT_EQ(panel->tileButton(K::cash), cash);
    EXPECT_EQ(kinds(panel->tiles()), (QList<K>{K::scan, K::qr, K::cash, K::icCard, K::custom}));
    QTest::mouseRelease(cash, Qt::LeftButton, {}, at);
    EXPECT_TRUE(test::waitFor([&] { return qobject_cast<CashPayDialog*>(stack.topRoute()) != nullptr; }))
        << "the cash dialog opens";
    // A custom method renamed keeps its tile too, with the new name.
    SettlementOperatorBtn* custom = panel->tileButton(K::custom);
    // The id stays 1 and only the name differs, which is a rename and not another method.
    methods = {{.id = 1, .name = QStringLiteral("支票"), .payType = 7}};
    panel->rebuild();
    EXPECT_EQ(panel->tileButton(K::custom), custom);
    EXPECT_EQ(custom->label(), QStringLiteral("支票"));
}

// The cashier switches to English with the settlement open: the tiles there
// are take their English names.
TEST_F(OperatorPaymentTest, a_language_switch_names_the_tiles_there_are_anew) {
    priced(30);
    SettlementOperatorPayment* panel = open();
    QPointer<SettlementOperatorBtn> cash = panel->tileButton(K::cash);
    ASSERT_TRUE(cash);
    // The expected text comes from t() at the moment of the check, so the same expression means
    // the Chinese name here and the English one after the switch.
    ASSERT_EQ(cash->label(), t().settlement.payment.cashPay);
    // No rebuild() follows: the panel has to notice the change of language by itself.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::flushDeletes();
    EXPECT_TRUE(cash) << "the switch made the tile anew";
    EXPECT_EQ(panel->tileButton(K::cash), cash.data());
    EXPECT_EQ(cash->label(), t().settlement.payment.cashPay);
    EXPECT_EQ(panel->tileButton(K::scan)->label(), t().settlement.payment.scanPay);
    // The locale belongs to the whole process, so it is put back or later tests would run in
    // English. It also shows that the names change in both directions.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(cash->label(), t().settlement.payment.cashPay);
}

TEST_F(OperatorPaymentTest, the_group_buy_tiles_show_their_built_in_pictures) {
    settings.thirdCouponVerify = true;
    priced(30);
    // Both store ids are added here because a coupon tile needs its own id besides the
    // verification switch set above.
    SettlementEnv e = env();
    e.meituanStoreId = [] { return QStringLiteral("m"); };
    e.douyinStoreId = [] { return QStringLiteral("d"); };
    auto* page = new QWidget;
    auto* panel = new SettlementOperatorPayment(e, page);
    panel->setFixedWidth(1024 - 704);
    stack.pushPage(page);
    test::flushDeletes();
    for (K kind : {K::meituan, K::tiktok}) {
        // The cast gives null both for a missing image and for one of another type, so the one
        // check covers both.
        auto* picture = qobject_cast<KeloImage*>(panel->tileButton(kind)->image());
        ASSERT_NE(picture, nullptr);
        // The picture need not be ready as soon as the panel is built, so its state is awaited.
        // Only `shown` will do; a fallback in its place ends in a failure.
        EXPECT_TRUE(test::waitFor([&] { return picture->state() == KeloImage::State::shown; })) << "not the fallback";
        EXPECT_EQ(picture->size(), QSize(58, 58));
    }
}

TEST_F(OperatorPaymentTest, nothing_left_to_pay_offers_pay_now_instead_of_the_dialog) {
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 5}, {"payFinish", true}})));
    // A tap on cash would normally open the cash dialog. With 0 remaining there is no amount to
    // enter, and the order can only be submitted as it is.
    priced(0);
    SettlementOperatorPayment* panel = open();
    test::tap(panel->tileButton(K::cash));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr) << "the zero prompt, not the cash dialog";
    EXPECT_EQ(alert->footer()->confirmButton()->text(), QStringLiteral("立即结账"));
    EXPECT_EQ(alert->footer()->cancelButton()->text(), QStringLiteral("返回"));
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; })) << "Pay Now submits the order";
}

TEST_F(OperatorPaymentTest, two_quick_taps_on_scan_to_pay_start_one_pay_road) {
    answer(test::kConfirmPath, confirmAnswer());
    // The order is submitted but not yet paid, so the road goes on to the scan, which the next
    // setting closes without a code.
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 5}, {"payFinish", false}})));
    priced(30);
    dialogs.closeScanWithoutResult = true;
    SettlementOperatorPayment* panel = open();
    SettlementOperatorBtn* scan = panel->tileButton(K::scan);
    test::tap(scan);
    // The second tap comes before any event has run, so it can be stopped only by a mark the first
    // one set at once, the one isPaying() reports.
    test::tap(scan);
    EXPECT_TRUE(panel->isPaying());
    // Waits for at least one request, then allows 100 ms more. Waiting for exactly one would
    // succeed on the first and miss a second that arrives just after it.
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) >= 1; }));
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(sent(test::kSubmitPath), 1);
    EXPECT_EQ(request->state().wechatScanned, true);
    EXPECT_EQ(request->state().wechatPrimaryScan, false);
    runFor(3000);  // the checkout's own pauses run on its clock
    // The tiles have to become usable again even though the scan brought no payment; a mark left
    // behind would block the next try.
    EXPECT_TRUE(test::waitFor([&] { return !panel->isPaying(); }, std::chrono::seconds(3))) << "free 500 ms after the road";
}

// The two checks return true when they refuse. The panels here stand on no page, because only
// these checks are called.
TEST_F(OperatorPaymentTest, coupon_tiles_refuse_a_cart_without_lines_that_can_take_a_coupon) {
    GoodsCartStruct open;
    open.goodsId = -100;
    // An empty cart and a cart whose only line has goodsId -100 are refused alike: neither holds a
    // line that can take a coupon.
    for (const auto& cart : {QList<GoodsCartStruct>{}, QList<GoodsCartStruct>{open}}) {
        lines = cart;
        SettlementOperatorPayment panel(env());
        EXPECT_TRUE(panel.checkDouyinCoupons());
        EXPECT_TRUE(panel.checkMeituanCoupons());
    }
    GoodsCartStruct tea;
    tea.goodsId = 12;
    tea.md5 = QStringLiteral("m-tea");
    lines = {tea};
    SettlementOperatorPayment panel(env());
    EXPECT_FALSE(panel.checkDouyinCoupons());
    EXPECT_FALSE(panel.checkMeituanCoupons());
    // In verify-before-add mode, a cart whose lines all carry a selected coupon has nothing left for one.
    settings.thirdPartyCouponVerifyScene = 0;
    AssistantSaleMeituanVerifyReqSelectedCouponInfo taken;
    // Equal to the md5 of the only cart line, which is how the coupon is matched to it. With that
    // line taken, the cart that passed above is now refused.
    taken.md5 = QStringLiteral("m-tea");
    request->state().saleMeituanVerifySelectedCoupon = QList{taken};
    SettlementOperatorPayment scene0(env());
    EXPECT_TRUE(scene0.checkMeituanCoupons());
}

TEST_F(OperatorPaymentTest, balance_mixed_with_other_payments_under_balance_bound_rights_asks_to_take_them_back) {
    answer(test::kConfirmPath, confirmAnswer());
    // The balance tile shows up for an order with a member.
    sale.memberId = 8;
    balanceBound = true;
    priced(30);
    // Added after priced(), which would have wiped it. The cash payment is entered in the answer
    // and in the request, so both sides agree that 10 has been paid.
    OrderConfirmInterface a = confirm->state();
    a.data->cash = true;
    a.data->cashPrice = 10;
    confirm->setState(a);
    request->state().cash = true;
    request->state().cashPrice = 10;
    SettlementOperatorPayment* panel = open();
    test::tap(panel->tileButton(K::balance));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    // A missing value counts as taken back too, so it does not matter whether the flag is reset or
    // set to false.
    EXPECT_FALSE(request->state().cash.value_or(false)) << "every payment taken back";
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    EXPECT_EQ(stack.dialogCount(), 0) << "and no balance dialog: the cashier taps again";
}

TEST_F(OperatorPaymentTest, screenshot_of_the_tiles) {
    methods = {{.id = 1, .name = QStringLiteral("银行卡转账"), .payType = 7}, {.id = 2, .name = QStringLiteral("支票"), .payType = 8}};
    // With a member the balance tile is in the picture as well.
    sale.memberId = 3;
    priced(30);
    // open() pushes a page on each run and does not take it off, so the pages are popped
    // afterwards until only the first route is left.
    shootBothLanguages(QStringLiteral("payment_tiles"), [&] { open(); });
    while (stack.routeCount() > 1) stack.pop();
}

// The tile's code entry as the page fills it: the typed code is prepared
// with the back-end, a found voucher opens its verify dialog, a refused code
// leaves the entry open as typed.
TEST_F(OperatorPaymentTest, the_pages_tiktok_tile_prepares_the_typed_code_and_opens_the_vouchers_verify_dialog) {
    const char* prepare = "api/sale/v1/douyinVerify/saleCertificatePrepare";
    const Json voucher = Json::object({{"couponNum", 2}, {"couponType", 1}, {"certificateId", 11}, {"title", "代金券"},
                                       {"verifyToken", "vt-1"}, {"encryptedCode", Json::array()},
                                       {"goodsMap", Json::array({Json::object({{"encryptedCode", "e-1"}, {"goodsId", 101}, {"skuId", "s-1"}, {"certificateId", 11}})})}});
    answer(test::kConfirmPath, confirmAnswer());
    // Hides the fixture's own `sale` within this test: the real page reads the notifier from the
    // scope, so the cart has to be filled there.
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    // One line that can take a coupon is needed, since the tile refuses an empty cart before any
    // code can be entered.
    sale->shoppingBagList = {fixtureSaleLine()};
    OrderSettlement* page = openSettlementPage();
    ASSERT_NE(page->checkout(), nullptr);
    SettlementOperatorBtn* tile = pageTiktokTile(page);
    ASSERT_NE(tile, nullptr);
    // The refused code has to come first. It leaves the entry open, and the second round types the
    // good code into that same dialog.
    for (const bool found : {false, true}) {
        answer(prepare, found ? ok(voucher) : Json::object({{"code", 50001}, {"msg", "券码无效"}}), 1);
        // True in the first round only. The tile leads either to the waiting dialog or to the
        // camera scanner, and both offer enterCode() as the way to the entry.
        if (!qobject_cast<ThirdPartyCouponCodeInputDialog*>(stack.topRoute())) {
            clickLockRelease();
            test::tap(tile);
            // The tile opens the redemption flow; the cashier types the code.
            if (auto* waiting = qobject_cast<ThirdPartyCouponVerifyDialog*>(stack.topRoute())) waiting->enterCode();
            else if (auto* camera = qobject_cast<ThirdCouponVerifyScanner*>(stack.topRoute())) camera->enterCode();
        }
        auto* entry = qobject_cast<ThirdPartyCouponCodeInputDialog*>(stack.topRoute());
        ASSERT_NE(entry, nullptr) << "the code entry opens; toast: " << toast().toStdString();
        // Removes what the refused round left behind; without it the second code would read
        // 80218021.
        entry->controller()->clear();
        for (const char* k : {"8", "0", "2", "1"}) entry->pressKey(QString::fromLatin1(k), KeloKeyboardKeyType::singleNum);
        // The count runs on over both rounds, so each one compares with the number it started
        // from.
        const int before = sent(prepare);
        entry->confirm();
        ASSERT_TRUE(test::waitFor([&] { return sent(prepare) == before + 1; }));
        EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(prepare)).last().query.contains(u"code=8021"));
        if (!found) {
            // The request is counted when it goes out, but its refusal comes back later. The pause
            // gives a wrong close of the entry time to happen before the check.
            test::spin(std::chrono::milliseconds(50));
            EXPECT_EQ(stack.topRoute(), entry) << "a refused code keeps the entry open";
            EXPECT_EQ(entry->controller()->text(), u"8021");
            continue;
        }
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<TiktokCouponVerifyDialog*>(stack.topRoute()) != nullptr; }))
            << "toast " << toast().toStdString();
        // A count of 1 with the verify dialog on top means the entry is no longer underneath it.
        EXPECT_EQ(stack.dialogCount(), 1) << "the entry closed before the verify dialog opened";
    }
}

