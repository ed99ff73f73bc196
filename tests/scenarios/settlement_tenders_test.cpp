// Sales paid at the settlement by the tenders the counter sale does not
// use, each from the bag to the receipt: a tea on a prepaid card that
// covers the bill; a tea paid in part by a small card and the rest by a
// shown QR code the customer pays while the terminal polls; and, for a cashier who may charge customers'
// accounts, a sale put on a holder's account after the holder's pay
// password, first mistyped. Each checks what the cashier reads, what the
// store recorded (the lines, the amounts, the tender, the card's balance or
// the holder's charges) and the receipt, to the cent.
#include "account_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "pages/settlement/widgets/on_account_dialogs.h"
#include "pages/settlement/widgets/qrcode_pay_dialog.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"

#include <QPointer>
#include <QSet>
#include <QUrlQuery>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kTenderSubmit = u"api/store/v1/assistant/order/submit"_s;
const QString kTenderCardLookUp = u"api/application/v1/icCard/card/get"_s;
const QString kTenderPersonList = u"api/store/v1/assistant/onAccount/person-list"_s;
const QString kTenderVerify = u"api/store/v1/assistant/onAccount/person-verify-password"_s;
const QString kTenderOrderPay = u"api/store/v1/assistant/order/orderPay"_s;
const QString kTenderPayCheck = u"api/store/v1/assistant/order/check-order-pay"_s;

class SettlementTenders : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The order's lines as "name x count @ unit = subtotal", sorted.
    static QStringList orderLines(const Json& order) {
        QStringList lines;
        for (const Json& g : order[u"goods"].toArray())
            lines << u"%1 x%2 @ %3 = %4"_s.arg(g[u"goodsName"].toString())
                         .arg(g[u"total"].toReal())
                         .arg(g[u"unitPrice"].toReal(), 0, 'f', 2)
                         .arg(g[u"subtotal"].toReal(), 0, 'f', 2);
        lines.sort();
        return lines;
    }
    // The receipt of the order numbered `orderNo`, its lines with their
    // padding run together (empty, with a failure, when none printed).
    QStringList receiptOf(const QString& orderNo) {
        QStringList receipt;
        const bool printed = terminal().waitUntil([&] {
            for (const QString& job : store().printed())
                if (job.contains(u"收银小票"_s) && job.contains(orderNo)) receipt = printedJobLines(job);
            return !receipt.isEmpty();
        }, u"the receipt of "_s + orderNo);
        if (!printed) ADD_FAILURE() << store().printed().join(u"\n---\n").toStdString();
        return receipt;
    }
    void expectOnReceipt(const QStringList& receipt, const QStringList& lines) {
        for (const QString& line : lines)
            EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
    }
    // The settlement page's pay tile that reads `caption`, once the last
    // pay road has ended.
    void tapPayTile(const QString& caption) {
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                auto* panel = terminal().findShown<SettlementOperatorPayment>();
                return panel && !panel->isPaying();
            },
            u"the pay tiles free"_s));
        terminal().tapText(caption);
    }
    // The IC-card dialog with the card numbered `number` looked up.
    IcCardPayDialog* lookUpCard(const QString& number) {
        IcCardPayDialog* dialog = nullptr;
        if (!terminal().waitUntil([&] { return (dialog = terminal().findShown<IcCardPayDialog>()) != nullptr; },
                                  u"the IC-card dialog"_s))
            return nullptr;
        const qsizetype asked = store().sent(kTenderCardLookUp).size();
        terminal().type(dialog->input(), number);
        terminal().tap(dialog->searchButton(), u"the card search"_s);
        if (!terminal().waitUntil(
                [&] { return store().sent(kTenderCardLookUp).size() > asked && dialog->hasCard(); }, u"the card found"_s))
            return nullptr;
        terminal().expectNotLoading(u"after the card search"_s);
        return dialog;
    }
};

// The prepaid card 3F2A1B0C covers the bill: its dialog shows its
// balance and what it pays now, and settles at once.
TEST_F(SettlementTenders, a_tea_is_paid_whole_on_a_prepaid_card_that_shows_its_balance) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const QSet<qint64> before = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));

    // The card pays the whole 12.00: its dialog says so and settles.
    ASSERT_NO_FATAL_FAILURE(tapPayTile(u"预付卡支付"_s));
    IcCardPayDialog* card = lookUpCard(u"3F2A1B0C"_s);
    ASSERT_NE(card, nullptr) << shown().toStdString();
    const Json lookUp = demo::DemoStore::body(store().sent(kTenderCardLookUp).last());
    EXPECT_EQ(lookUp[u"cardNo"].toString(), u"3F2A1B0C"_s);
    EXPECT_DOUBLE_EQ(lookUp[u"price"].toReal(), 12.0);
    const QStringList panel = card->panelLines();
    for (const QString& line : {u"卡号：3F2A1B0C"_s, u"可用金额：￥500"_s, u"本次可用：￥12"_s, u"有效期：不限制"_s})
        EXPECT_TRUE(panel.contains(line)) << line.toStdString() << " not in " << panel.join(u" | ").toStdString();
    EXPECT_EQ(card->tagText(), u"启用中"_s);
    EXPECT_EQ(card->footer()->confirmButton()->text(), u"结算"_s);
    terminal().screenshot(u"prepaid_card_found"_s);
    terminal().tap(card->footer()->confirmButton(), u"the card's Pay"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"after the card sale"_s);

    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_EQ(orderLines(*order), QStringList{u"珍珠奶茶 x1 @ 12.00 = 12.00"_s});
    EXPECT_DOUBLE_EQ((*order)[u"shouldPrice"].toReal(), 12.0);
    EXPECT_DOUBLE_EQ((*order)[u"iccardPrice"].toReal(), 12.0);
    EXPECT_DOUBLE_EQ((*order)[u"cashPrice"].toReal(), 0.0);
    EXPECT_EQ((*order)[u"payType"].toInt(), 16384);
    EXPECT_TRUE((*order)[u"isPaid"].toBool());
    const Json submit = demo::DemoStore::body(store().sent(kTenderSubmit).last());
    EXPECT_EQ(submit[u"iccardId"].toInt(), 1);
    EXPECT_DOUBLE_EQ(submit[u"iccardPrice"].toReal(), 12.0);
    EXPECT_DOUBLE_EQ(store().demo().icCardOf(1)[u"denom"].toReal(), 488.0);
    expectOnReceipt(receiptOf((*order)[u"orderNo"].toString()),
                    {u"珍珠奶茶 x1 ￥12.00"_s, u"商品金额 ￥12.00"_s, u"实收 ￥12.00"_s, u"预付卡 ￥12.00"_s});
    terminal().expectSettled(u"after the card sale"_s);
}

// A card that holds less than the bill: IC0002 pays its 10.00 (the dialog
// confirms, it does not settle), the bill shows the card's part and 2.00
// left, which the customer pays by the code shown; the terminal polls the
// store until it is paid and the order holds both parts.
TEST_F(SettlementTenders, a_small_card_pays_its_part_and_a_shown_code_the_rest) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const QSet<qint64> before = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));

    ASSERT_NO_FATAL_FAILURE(tapPayTile(u"预付卡支付"_s));
    IcCardPayDialog* card = lookUpCard(u"IC0002"_s);
    ASSERT_NE(card, nullptr) << shown().toStdString();
    EXPECT_TRUE(card->panelLines().contains(u"本次可用：￥10"_s)) << card->panelLines().join(u" | ").toStdString();
    EXPECT_EQ(card->footer()->confirmButton()->text(), u"确定"_s);
    QPointer<IcCardPayDialog> open(card);
    terminal().tap(card->footer()->confirmButton(), u"the card's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the card dialog closed"_s));
    terminal().expectNotLoading(u"after the card"_s);
    EXPECT_EQ(terminal().route(), u"/settlement"_s);
    // The bill: the card's part taken off, 2 still due ("还差 ￥ 2", the
    // sign and the figure drawn apart).
    ASSERT_TRUE(terminal().waitText(u"-￥10"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] {
        const QStringList texts = terminal().shownTexts();
        const qsizetype due = texts.indexOf(u"还差"_s);
        return due >= 0 && texts.value(due + 1) == u"￥"_s && texts.value(due + 2) == u"2"_s;
    }, u"2.00 still due"_s)) << shown().toStdString();
    EXPECT_TRUE(store().sent(kTenderSubmit).isEmpty()) << "the card alone does not pay the bill";
    terminal().screenshot(u"card_part_applied"_s);

    // The rest by the code shown: polled until the store has it paid.
    ASSERT_NO_FATAL_FAILURE(tapPayTile(u"出示收款码"_s));
    QrcodePayDialog* qr = nullptr;
    QString wallet;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            qr = terminal().findShown<QrcodePayDialog>();
            if (qr && !qr->qrCodeUrl().isEmpty() && wallet.isEmpty()) {
                wallet = qr->instruction();
                EXPECT_EQ(qr->amountText(), u"￥ 2"_s);
            }
            return !wallet.isEmpty() || terminal().route() == u"/checkstand/menu"_s;
        },
        u"the pay code"_s))
        << shown().toStdString();
    ASSERT_FALSE(wallet.isEmpty()) << "the pay code was never shown";
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"after the code was paid"_s);

    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_TRUE((*order)[u"isPaid"].toBool());
    EXPECT_EQ(orderLines(*order), QStringList{u"珍珠奶茶 x1 @ 12.00 = 12.00"_s});
    EXPECT_DOUBLE_EQ((*order)[u"shouldPrice"].toReal(), 12.0);
    EXPECT_DOUBLE_EQ((*order)[u"iccardPrice"].toReal(), 10.0);
    const double online = (*order)[u"wechatPrice"].toReal() + (*order)[u"alipayPrice"].toReal() + (*order)[u"unionPrice"].toReal();
    EXPECT_DOUBLE_EQ(online, 2.0) << Json::write(*order).toStdString();
    // The pay call asked for a shown code of the 2.00 left; the store was
    // asked for the outcome until it was paid (the demo pays at the third check).
    ASSERT_FALSE(store().sent(kTenderOrderPay).isEmpty());
    const Json pay = demo::DemoStore::body(store().sent(kTenderOrderPay).last());
    EXPECT_EQ(pay[u"payMethod"].toInt(), 0) << Json::write(pay).toStdString();
    EXPECT_EQ(pay[u"orderId"].toInt(), (*order)[u"id"].toInt());
    EXPECT_GE(store().sent(kTenderPayCheck).size(), 3);
    for (const auto& check : store().sent(kTenderPayCheck))
        EXPECT_EQ(QUrlQuery(check.query).queryItemValue(u"orderId"_s).toLongLong(), (*order)[u"id"].toInt());
    const Json submit = demo::DemoStore::body(store().sent(kTenderSubmit).last());
    EXPECT_EQ(submit[u"iccardId"].toInt(), 2);
    EXPECT_DOUBLE_EQ(submit[u"iccardPrice"].toReal(), 10.0);
    EXPECT_DOUBLE_EQ(store().demo().icCardOf(2)[u"denom"].toReal(), 0.0);
    const QStringList receipt = receiptOf((*order)[u"orderNo"].toString());
    expectOnReceipt(receipt, {u"珍珠奶茶 x1 ￥12.00"_s, u"实收 ￥12.00"_s, u"预付卡 ￥10.00"_s});
    EXPECT_TRUE(std::any_of(receipt.begin(), receipt.end(), [](const QString& l) {
        return l == u"微信支付 ￥2.00" || l == u"支付宝 ￥2.00" || l == u"云闪付 ￥2.00";
    })) << receipt.join(u'\n').toStdString();
    terminal().expectSettled(u"after the sale"_s);
}

// On account: the cashier of 13833330005 may charge holders. 张会计 is
// found by her name, her pay password mistyped is refused by the store and
// its message shown, the dialog kept; typed right, the charge of the whole
// 12.00 is confirmed with a note, the bill shows it and the checkout
// settles the sale on her account.
TEST_F(SettlementTenders, a_sale_is_put_on_a_holders_account_after_her_password_mistyped_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), u"13833330005"_s));
    const QSet<qint64> before = orderIds(store());
    const double usedBefore = 2000.0 - *store().demo().onAccountLeft(601);
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));

    ASSERT_NO_FATAL_FAILURE(tapPayTile(u"挂账消费"_s));
    OnAccountSearchDialog* search = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (search = terminal().findShown<OnAccountSearchDialog>()) != nullptr; },
                                     u"the holder search"_s))
        << shown().toStdString();
    terminal().type(search->input(), u"张会计"_s);
    terminal().tap(search->footer()->confirmButton(), u"the holder search's Search"_s);
    OnAccountConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (confirm = terminal().findShown<OnAccountConfirmDialog>()) != nullptr; },
                                     u"the charge to confirm"_s))
        << shown().toStdString();
    EXPECT_EQ(QUrlQuery(store().sent(kTenderPersonList).last().query).queryItemValue(u"keywords"_s, QUrl::FullyDecoded),
              u"张会计"_s);
    EXPECT_EQ(confirm->amountText(), u"￥12"_s);
    ASSERT_TRUE(terminal().waitText(u"手机号：13800001000"_s)) << shown().toStdString();
    terminal().type(confirm->remarkField(), u"月结"_s);
    terminal().screenshot(u"on_account_charge"_s);
    terminal().tap(confirm->footer()->confirmButton(), u"the charge's Confirm"_s);

    // The password mistyped: the store refuses it, the dialog tells why.
    ASSERT_TRUE(terminal().waitText(u"挂账 - 密码校验"_s)) << shown().toStdString();
    for (QChar digit : u"654321"_s) terminal().tapKey(QString(digit));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"挂账密码错误"_s)) << shown().toStdString();
    terminal().screenshot(u"on_account_password_refused"_s);
    ASSERT_EQ(store().sent(kTenderVerify).size(), 1);
    const Json wrong = demo::DemoStore::body(store().sent(kTenderVerify).last());
    EXPECT_EQ(wrong[u"personId"].toInt(), 601);
    EXPECT_EQ(wrong[u"payPassword"].toString(), u"654321"_s);
    EXPECT_TRUE(store().sent(kTenderSubmit).isEmpty());
    // Typed right, the charge is taken.
    for (QChar digit : u"123456"_s) terminal().tapKey(QString(digit));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OnAccountConfirmDialog>() == nullptr; },
                                     u"the charge confirmed"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"after the charge"_s);
    ASSERT_TRUE(terminal().waitText(u"挂账支付"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"-￥12"_s)) << shown().toStdString();
    terminal().screenshot(u"on_account_on_the_bill"_s);

    // Nothing is left to pay: the checkout settles.
    ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
    ASSERT_NO_FATAL_FAILURE(settleWithNothingDue(terminal()));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    Json* order = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (order = newOrder(store(), before)) != nullptr; }, u"the order"_s));
    EXPECT_TRUE((*order)[u"isPaid"].toBool());
    EXPECT_EQ(orderLines(*order), QStringList{u"珍珠奶茶 x1 @ 12.00 = 12.00"_s});
    EXPECT_DOUBLE_EQ((*order)[u"onAccountPrice"].toReal(), 12.0);
    EXPECT_EQ((*order)[u"payType"].toInt(), 1048576);
    const Json submit = demo::DemoStore::body(store().sent(kTenderSubmit).last());
    EXPECT_EQ(submit[u"onAccountPersonId"].toInt(), 601);
    EXPECT_DOUBLE_EQ(submit[u"onAccountPrice"].toReal(), 12.0);
    EXPECT_EQ(submit[u"onAccountRemark"].toString(), u"月结"_s);
    EXPECT_DOUBLE_EQ(2000.0 - *store().demo().onAccountLeft(601), usedBefore + 12.0);
    expectOnReceipt(receiptOf((*order)[u"orderNo"].toString()), {u"珍珠奶茶 x1 ￥12.00"_s, u"实收 ￥12.00"_s, u"挂账 ￥12.00"_s});
    terminal().expectSettled(u"after the sale"_s);
}

}  // namespace
}  // namespace kelo::scenario
