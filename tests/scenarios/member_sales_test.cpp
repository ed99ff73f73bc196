// The member sales from the bag's member card: a top-up of the first tier
// paid in cash (the store raises the member's balance by the tier and its
// first-top-up bonus), a member card paid by the QR code shown to the
// customer (paid at the store's third status check, the page closing by
// itself) and a member card paid in cash; a custom top-up with a bonus
// coupon of the cashier's choice paid by the QR code shown; a top-up paid
// with a payment code the store refuses. The customer display, on its own
// engine, is told of each top-up's end.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/secondary_screen/secondary_screen_app.h"
#include "support/sale_steps.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_radio_group.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kDepositSubmit = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;
const QString kCardSubmit = u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s;
const QString kCardPay = u"api/store/v1/assistant/member/assistantMemberCardOrderPay"_s;
const QString kCardCheck = u"api/store/v1/assistant/member/assistantMemberCardCheckOrderPay"_s;

class MemberSales : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // Records the messages that the customer display, on the second
    // screen, handles from now on.
    void watchDisplay() {
        SecondaryScreenApp* display = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* app = top->findChild<SecondaryScreenApp*>(); app && top->isVisible()) display = app;
            return display != nullptr;
        }, u"customer display"_s));
        QObject::connect(display, &SecondaryScreenApp::messageHandled, display, [this](const QString& key) { displayed << key; });
    }
    // Signed in, the member taken and the display watched: the top-up page
    // from the bag's member card, with the first tier's rewards.
    void openTopUp() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(takeMember());
        ASSERT_NO_FATAL_FAILURE(watchDisplay());
        terminal().tapText(u"储值"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the top-up page"_s);
    }
    bool displayGot(const QString& key) {
        return terminal().waitUntil([&] { return displayed.contains(key); }, u"display "_s + key);
    }
    QStringList displayed;

    Json member() {
        const Json* m = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        return m ? *m : Json();
    }

    // The member found on the member drawer's pad and taken for the sale.
    void takeMember() {
        ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
        ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    }

    // The card purchase page from the bag's card, with its first card's detail.
    void openCardPage() {
        terminal().tapText(u"开卡"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitText(u"黄金权益卡"_s)) << shown().toStdString();
        ASSERT_TRUE(terminal().waitText(u"权益卡金额"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the card page"_s);
    }
};

TEST_F(MemberSales, a_cash_top_up_and_two_cards_by_qr_code_and_in_cash) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(takeMember());
    ASSERT_NO_FATAL_FAILURE(watchDisplay());
    const double balance = member()[u"balance"].toReal();
    const qint64 cards = member()[u"cardNum"].toInt();

    // The top-up page: the custom amount first, the first tier chosen with its rewards.
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"自定义金额"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"出示收款码"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the top-up page"_s);
    terminal().screenshot(u"the_top_up_page"_s);

    // Cash: the dialog proposes the amount; Pay completes the top-up and closes the page.
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    const auto deposits = store().sent(kDepositSubmit);
    ASSERT_EQ(deposits.size(), 1);
    const Json body = demo::DemoStore::body(deposits.first());
    EXPECT_EQ(body[u"memberId"].toInt(), kMemberId);
    EXPECT_EQ(body[u"id"].toInt(), 301);
    EXPECT_TRUE(body[u"cash"].toBool());
    EXPECT_TRUE(body[u"print"].toBool());
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 120);
    EXPECT_TRUE(displayGot(u"depositPaySuccess"_s)) << displayed.join(u", ").toStdString();

    // A card shown as a QR code: paid at the third check, the dialog and the page close by themselves.
    ASSERT_NO_FATAL_FAILURE(openCardPage());
    // Each perk of the card is drawn with its picture, none with the fallback.
    EXPECT_TRUE(terminal().waitUntil(
        [] {
            QList<KeloImage*> pictures;
            for (QWidget* top : CashierTerminal::windows())
                for (KeloImage* p : top->findChildren<KeloImage*>(u"perkPicture"_s))
                    if (p->isVisible()) pictures << p;
            return !pictures.isEmpty() &&
                   std::ranges::all_of(pictures, [](KeloImage* p) { return p->state() == KeloImage::State::shown; });
        },
        u"the card's perk pictures"_s));
    terminal().screenshot(u"the_card_page"_s);
    terminal().tapText(u"出示收款码"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(kCardPay).isEmpty(); }, kPatience)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    EXPECT_EQ(store().sent(kCardCheck).size(), 3);
    const Json pay = demo::DemoStore::body(store().sent(kCardPay).first());
    EXPECT_EQ(pay[u"payMethod"].toInt(), 0);
    const Json qrCard = demo::DemoStore::body(store().sent(kCardSubmit).first());
    EXPECT_EQ(qrCard[u"memberCardId"].toInt(), 401);
    EXPECT_FALSE(qrCard[u"cash"].toBool());

    // A card in cash.
    ASSERT_NO_FATAL_FAILURE(openCardPage());
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_EQ(store().sent(kCardSubmit).size(), 2);
    EXPECT_TRUE(demo::DemoStore::body(store().sent(kCardSubmit).last())[u"cash"].toBool());
    EXPECT_EQ(store().sent(kCardPay).size(), 1);  // the cash card asks for no payment
    EXPECT_EQ(member()[u"cardNum"].toInt(), cards + 2);
    // Both are bound to the member: its card dialog lists what its tile counts.
    qint64 bound = 0;
    for (const Json& c : store().demo().area(u"memberAssets")[u"cards"].toArray())
        bound += c[u"memberId"].toInt() == kMemberId && c[u"memberCardId"].toInt() == 401 && c[u"canUse"].toInt() == 1;
    EXPECT_EQ(bound, 2);
    terminal().expectSettled(u"back on the menu"_s);
}

TEST_F(MemberSales, a_custom_top_up_with_a_bonus_coupon_paid_by_the_qr_code_shown) {
    const double balance = member()[u"balance"].toReal();
    ASSERT_NO_FATAL_FAILURE(openTopUp());

    // 88 on the custom amount's keypad.
    terminal().tapText(u"自定义金额"_s);
    ASSERT_TRUE(terminal().waitText(u"充值金额"_s)) << shown().toStdString();
    terminal().tapKey(u"8"_s);
    terminal().tapKey(u"8"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(u"api/store/v1/assistant/member/assistantMemberCustomBalanceReward"_s).isEmpty(); }, kPatience));

    // The cashier's own rewards: the second option of the reward mode, then a bonus coupon.
    KeloRadioGroup* mode = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (KeloRadioGroup* g : top->findChildren<KeloRadioGroup*>(u"rewardMode"_s))
                if (g->isVisible()) mode = g;
        return mode != nullptr;
    }, kPatience)) << shown().toStdString();
    QWidget* top = mode->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, mode->mapTo(top, mode->boxRect(1).center()));
    ASSERT_TRUE(terminal().waitText(u"赠送优惠券"_s)) << shown().toStdString();
    terminal().tapText(u"赠送优惠券"_s);
    ASSERT_TRUE(terminal().waitText(u"满50减10元券"_s)) << shown().toStdString();
    terminal().tapText(u"满50减10元券"_s);
    ASSERT_TRUE(terminal().waitText(u"发放数量"_s)) << shown().toStdString();
    terminal().screenshot(u"the_bonus_coupon_picked"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().findText(u"发放数量"_s) != nullptr && terminal().findText(u"全场八五折券"_s) == nullptr; },
                              kPatience)) << shown().toStdString();

    // Shown as a QR code, paid at the store's third check: the page closes by itself.
    terminal().tapText(u"出示收款码"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    const auto deposits = store().sent(kDepositSubmit);
    ASSERT_EQ(deposits.size(), 1);
    const Json body = demo::DemoStore::body(deposits.first());
    EXPECT_EQ(body[u"id"].toInt(), 0);
    EXPECT_FALSE(body[u"cash"].toBool());
    EXPECT_DOUBLE_EQ(body[u"customBalancePrice"].toReal(), 88);
    EXPECT_EQ(body[u"customRewardMode"].toInt(), 1);
    const Json coupons = body[u"customBalanceDiyReward"][u"couponReward"];
    EXPECT_TRUE(coupons[u"open"].toBool());
    ASSERT_EQ(coupons[u"value"].toArray().size(), 1u);
    EXPECT_EQ(coupons[u"value"].toArray().front()[u"id"].toInt(), 601);
    EXPECT_EQ(coupons[u"value"].toArray().front()[u"total"].toInt(), 1);
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/member/assistantCheckBalanceOrder"_s).size(), 3);
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 88);
    EXPECT_TRUE(displayGot(u"depositPaySuccess"_s)) << displayed.join(u", ").toStdString();
    EXPECT_FALSE(displayed.contains(u"depositPayError"_s)) << displayed.join(u", ").toStdString();
    terminal().expectSettled(u"back on the menu"_s);
}

TEST_F(MemberSales, a_top_up_paid_with_a_refused_code_tells_the_display_of_the_error) {
    const double balance = member()[u"balance"].toReal();
    ASSERT_NO_FATAL_FAILURE(openTopUp());

    // The scan gun reads a code the store refuses at its first status check.
    terminal().tapText(u"扫码支付"_s);
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_NE(scanner, nullptr);
    QTest::keyClicks(scanner, QString::fromUtf16(demo::kRefusedPayCode));
    QTest::keyClick(scanner, Qt::Key_Return);
    EXPECT_TRUE(displayGot(u"depositPayError"_s)) << displayed.join(u", ").toStdString();
    EXPECT_FALSE(displayed.contains(u"depositPaySuccess"_s)) << displayed.join(u", ").toStdString();
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/member/assistantCheckBalanceOrder"_s).size(), 1);
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance);
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s);
    ASSERT_TRUE(terminal().waitText(u"支付失败，请重新确认客户付款码"_s)) << shown().toStdString();
    terminal().screenshot(u"the_refused_top_up"_s);
    // Back from the refusal, to the top-up as it was.
    terminal().closeDialog(u"支付失败，请重新确认客户付款码"_s, u"返回"_s);
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s);
    terminal().expectSettled(u"back on the top-up page"_s);
}

TEST_F(MemberSales, a_qr_top_up_paid_after_its_dialog_closed_is_not_taken_again_in_cash) {
    const double balance = member()[u"balance"].toReal();
    ASSERT_NO_FATAL_FAILURE(openTopUp());
    const QString depositPay = u"api/store/v1/assistant/member/assistantBalanceOrderPay"_s;
    const QString depositCheck = u"api/store/v1/assistant/member/assistantCheckBalanceOrder"_s;

    // The QR code shown, then the cashier gives up waiting.
    terminal().tapText(u"出示收款码"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(depositPay).isEmpty(); }, kPatience)) << shown().toStdString();
    const qint64 qrOrder = demo::DemoStore::body(store().sent(depositPay).first())[u"orderId"].toInt();
    ASSERT_GT(qrOrder, 0);
    ASSERT_TRUE(terminal().waitText(u"取消"_s)) << shown().toStdString();
    terminal().tapText(u"取消"_s);
    KeloAlertCustom* ask = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (ask = terminal().findShown<KeloAlertCustom>()) != nullptr; },
                                     u"the cancel question"_s))
        << shown().toStdString();
    terminal().tap(ask->footer()->cancelButton(), u"Cancel Collection"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<KeloAlertCustom>() == nullptr && terminal().findText(u"等待完成支付"_s) == nullptr; },
                                     u"the QR dialog closed"_s))
        << shown().toStdString();
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s);
    ASSERT_DOUBLE_EQ(member()[u"balance"].toReal(), balance) << "paid before the dialog closed";

    // The customer, who had scanned the code, pays it now: the store credits the member.
    fixture::RecordedRequest channel{.method = "GET", .path = depositCheck,
                                     .query = u"memberId=%1&orderId=%2&isQuery=true"_s.arg(kMemberId).arg(qrOrder)};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store().demo().respond(channel).has_value());
    const double credited = member()[u"balance"].toReal();
    ASSERT_GT(credited, balance);
    const int checksBefore = int(store().sent(depositCheck).size());

    // The cashier, told nothing of it, takes the top-up in cash.
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"支付成功"; }, u"the paid toast"_s))
        << terminal().toast().toStdString();
    // And is told why: the customer paid the code shown before, no cash is due.
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.latePaidSame)) << shown().toStdString();
    KeloAlertCustom* told = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (told = terminal().findShown<KeloAlertCustom>()) != nullptr; }, u"the alert"_s));
    terminal().tap(told->footer()->confirmButton(), u"the alert's OK"_s);
    EXPECT_EQ(store().sent(kDepositSubmit).size(), 1) << "a second top-up order was made";
    ASSERT_EQ(int(store().sent(depositCheck).size()), checksBefore + 1) << "the QR order's status is asked once";
    EXPECT_EQ(store().sent(depositCheck).last().queryValue(u"orderId").value_or(QString()), QString::number(qrOrder));
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), credited) << "the member was credited twice";
    EXPECT_TRUE(displayGot(u"depositPaySuccess"_s)) << displayed.join(u", ").toStdString();
    terminal().expectSettled(u"back on the menu"_s);
}

}  // namespace
}  // namespace kelo::scenario
