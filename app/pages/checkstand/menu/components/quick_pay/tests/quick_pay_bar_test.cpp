#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "provider/global/global_notifier.h"
#include "router/routes/quick_pay_checkout.h"
#include "utils/guards.h"
#include "widgets/common/kelo_button.h"
#include "support/cashier.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

TEST(QuickPayTypes, which_entries_show_and_in_what_order) {
    struct Case {
        QuickPayVisibility v;
        QList<qint64> want;
    };
    const QList<Case> cases{
        {{.types = {2, 0, 5}, .tempGoods = true}, {5, 0, 2}},  // the custom item first
        {{.types = {2, 0, 5}, .tempGoods = false}, {0, 2}},
        {{.types = {3, 1, 4}, .cashDrawer = false}, {1}},  // no drawer without the permission; 4 is no entry
        {{.types = {3, 1}, .cashDrawer = true}, {1, 3}},
        {{.types = {0, 1, 2, 5}, .deskMode = true, .tempGoods = true}, {5}},
        {{.types = {0, 1, 2, 5}, .deskMode = true, .preOrder = true, .tempGoods = true}, {}},
        {{.types = {0, 1, 2}, .deskMode = true}, {}},
        {{.types = {0, 1, 2}, .scanPay = false, .payCode = false}, {2}},
        {{.types = {}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(quickPayTypes(c.v), c.want);
}

class QuickPayTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        clickLockRelease();
        // The application's own pay: the checkout the start-up installs.
        installQuickPayCheckout();
    }
    void TearDown() override {
        clickLockRelease();
        BagScreenTest::TearDown();
    }
    CashSettings& cash() { return scope.read(globalNotifierRiver)->cashSettings; }
    void confirmAnswers(qint64 code, double pay = 10) {
        OrderConfirmModel data;
        data.price.goodsPrice = pay;
        data.price.payPrice = pay;
        data.payments = {1, 2};
        data.paymentWay = {1, 2, 3};
        backend.addRule({.path = QString::fromLatin1(kConfirm),
                         .body = Json::object({{"code", code}, {"msg", code ? "库存不足" : ""}, {"data", data.toJson()}})});
    }
    int confirms() const { return int(backend.requestsTo(QString::fromLatin1(kConfirm)).size()); }
    void fillBag() {
        GoodsDetailModel g = test::cartGoods(1, test::cartSpec(10, 5));
        ASSERT_TRUE(test::addToCart(*menu, g).ok());
        sale->shoppingBagListGet();
    }
    static constexpr const char* kConfirm = "api/store/v1/assistant/order/confirm";
};

TEST_F(QuickPayTest, buttons_divider_and_a_click_lock) {
    cash().quickBuyTypeList = {0, 2, 4};
    auto* bar = place(new QuickCashWidget(true, host));
    bar->rebuild();
    ASSERT_EQ(bar->buttons().size(), 2);
    EXPECT_EQ(bar->buttons()[0]->width(), 116);
    EXPECT_EQ(bar->buttons()[0]->height(), 44);
    ASSERT_NE(bar->divider(), nullptr);
    cash().quickBuyTypeList = {4};
    bar->rebuild();
    EXPECT_EQ(bar->divider(), nullptr);  // no entry, no divider

    // Two taps within 500 ms start one payment; an empty bag stops at the check.
    cash().quickBuyTypeList = {0, 2};
    bar->rebuild();
    confirmAnswers(0);
    fillBag();
    test::tap(bar->buttons()[1]);
    test::tap(bar->buttons()[0]);
    ASSERT_TRUE(test::waitFor([&] { return dialog<CashPayDialog>() != nullptr; }));
    EXPECT_EQ(confirms(), 1);
    navigator->pop();
    ASSERT_TRUE(test::waitFor([&] { return !QuickCashWidget::quickPaying(); }));

    (void)menu->keloCartClear(false);
    sale->shoppingBagListGet();
    clickLockRelease();
    test::tap(bar->buttons()[1]);
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(confirms(), 1);
    EXPECT_EQ(toast(), t().checkstand.shoppingBag.noGoodsToast);
    EXPECT_FALSE(QuickCashWidget::quickPaying());
}

// The custom-item setting arrives half a second after the bar shows, and
// the other settings whenever they change: a press begun on an entry
// outlives the answer and ends as its tap, in the same button.
TEST_F(QuickPayTest, a_press_on_an_entry_across_a_settings_answer_ends_as_its_tap) {
    cash().quickBuyTypeList = {0, 2, 4, 5};
    auto* bar = place(new QuickCashWidget(true, host));
    bar->rebuild();
    ASSERT_EQ(bar->shownTypes(), (QList<qint64>{0, 2}));
    const QPointer<KeloButton> scan = bar->buttons()[0];
    const QPointer<KeloButton> cashEntry = bar->buttons()[1];
    auto* temp = scope.read(temporaryGoodsSettingRpProvider);
    // The press lands on Cash while the setting's answer comes (the same
    // setting); the bag is empty, so the tap stops at the bag's check.
    const auto pressed = test::pressAcross(cashEntry.data(), [&] { temp->setState(temp->state()); });
    EXPECT_TRUE(pressed.kept) << "the pressed entry was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(test::waitFor([&] { return toast() == t().checkstand.shoppingBag.noGoodsToast; }));
    // The custom item switched on comes first; the entries there stay.
    CheckstandTemporaryGoodsSettingSetReq on = temp->state();
    on.isTempDishEnabled = true;
    temp->setState(on);
    test::settleInput();
    EXPECT_EQ(bar->shownTypes(), (QList<qint64>{5, 0, 2}));
    ASSERT_TRUE(scan && cashEntry);
    EXPECT_EQ(bar->buttons()[1], scan.data());
    EXPECT_EQ(bar->buttons()[2], cashEntry.data());
    EXPECT_NE(bar->divider(), nullptr);
    // The cart type answering keeps them too.
    emit scope.read(settleCartTypeProvider)->changed();
    test::settleInput();
    EXPECT_TRUE(scan && cashEntry);
}

// Cash opens the quick variant of the cash dialog over a confirm made for a
// quick cash order; it will not take less than the order.
TEST_F(QuickPayTest, cash_confirms_a_quick_cash_order_and_asks_for_all_of_it) {
    cash().quickBuyTypeList = {2};
    auto* bar = place(new QuickCashWidget(false, host));
    bar->rebuild();
    confirmAnswers(0, 10);
    fillBag();
    test::tap(bar->buttons()[0]);
    CashPayDialog* cashDialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (cashDialog = dialog<CashPayDialog>()) != nullptr; }));
    EXPECT_DOUBLE_EQ(cashDialog->due(), 10);
    EXPECT_FALSE(navigator->overlay()->isLoading());
    const QByteArray sent = backend.requestsTo(QString::fromLatin1(kConfirm)).last().body;
    // No member-level, rights-card or balance discount in a quick cash order.
    EXPECT_TRUE(sent.contains(R"("balanceDiscount":false)")) << sent.toStdString();
    EXPECT_TRUE(QString::fromUtf8(sent).contains(QRegularExpression(uR"("level":\{[^}]*"discount":false)"_s)))
        << sent.toStdString();
    cashDialog->priceChangeInsert(u"5"_s, KeloKeyboardKeyType::wholeNum);
    EXPECT_DOUBLE_EQ(cashDialog->received(), 5);
    clickLockRelease();
    test::tap(cashDialog->confirmButton());
    EXPECT_TRUE(test::waitFor([&] { return toast() == t().settlement.cashDialog.quickCashMinError; })) << toast().toStdString();
    EXPECT_EQ(dialog<CashPayDialog>(), cashDialog);
}

// A refused confirm ends the quick pay as it ends a checkout: back to a menu
// with the bag as it was, no pay dialog, no layer, the flag cleared.
TEST_F(QuickPayTest, a_refused_confirm_opens_no_pay_and_keeps_the_bag) {
    cash().quickBuyTypeList = {2};
    auto* bar = place(new QuickCashWidget(false, host));
    bar->rebuild();
    confirmAnswers(1);
    fillBag();
    QPointer<QWidget> menuPage(host);
    const auto pieces = sale->cartCount;
    ASSERT_GT(pieces, 0);
    test::tap(bar->buttons()[0]);
    ASSERT_TRUE(test::waitFor([&] { return confirms() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return !menuPage && navigator->currentRoute() == u"/checkstand/menu"_s; }));
    ASSERT_TRUE(test::waitFor([&] { return !QuickCashWidget::quickPaying(); }));
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(dialog<CashPayDialog>(), nullptr);
    EXPECT_FALSE(navigator->overlay()->isLoading());
    sale->shoppingBagListGet();
    EXPECT_EQ(sale->cartCount, pieces);
}

// The flag stands from the tap until the payment has ended: the cash
// dialog open is a quick pay still running. A tap meanwhile starts nothing,
// and once the flag has been cleared by its 3 s reset, the next tap leaves
// the running checkout alone: its dialog still pays the order.
TEST_F(QuickPayTest, the_flag_stays_up_until_the_payment_ends_and_a_later_tap_keeps_the_running_checkout) {
    cash().quickBuyTypeList = {2};
    auto* bar = place(new QuickCashWidget(false, host));
    bar->rebuild();
    confirmAnswers(0, 10);
    fillBag();
    const QString submitPath = u"api/store/v1/assistant/order/submit"_s;
    backend.addRule({.path = submitPath,
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"orderId", 5001}, {"payFinish", true}})}})});
    test::tap(bar->buttons()[0]);
    CashPayDialog* cashDialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (cashDialog = dialog<CashPayDialog>()) != nullptr; }));
    test::spin(std::chrono::milliseconds(700));
    EXPECT_TRUE(QuickCashWidget::quickPaying()) << "the payment is still under way";
    const QPointer<CashPayDialog> open(cashDialog);

    clickLockRelease();
    bar->tap(2);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(confirms(), 1) << "a tap while it runs starts nothing";
    ASSERT_TRUE(test::waitFor([&] { return !QuickCashWidget::quickPaying(); }))
        << "the tap's reset clears the flag after 3 s";
    clickLockRelease();
    bar->tap(2);
    ASSERT_TRUE(test::waitFor([&] { return !QuickCashWidget::quickPaying(); }));
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(confirms(), 1) << "no second checkout over the running one";
    ASSERT_TRUE(open) << "the running pay dialog is gone";
    EXPECT_EQ(dialog<CashPayDialog>(), open.data());

    // Its dialog still pays, once.
    open->priceChangeInsert(u"10"_s, KeloKeyboardKeyType::wholeNum);
    clickLockRelease();
    test::tap(open->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(submitPath).size() == 1; }));
    EXPECT_TRUE(backend.requestsTo(submitPath).last().body.contains(R"("cash":true)"))
        << backend.requestsTo(submitPath).last().body.toStdString();
}

TEST_F(QuickPayTest, screenshot_of_the_bar) {
    cash().quickBuyTypeList = {0, 1, 2, 5};
    auto* bar = place(new QuickCashWidget(false, host));
    inBothLanguages(u"quick_pay_bar"_s, [&] {
        bar->rebuild();
        test::spin(std::chrono::milliseconds(600));  // the custom-item setting's reload has no answer here
        navigator->overlay()->hideToast();
    });
}

}  // namespace
