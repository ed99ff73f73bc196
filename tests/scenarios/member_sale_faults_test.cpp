// Member sales and repayments whose answers go wrong, with a second terminal
// of the store selling to the same member or repaying the same holder in
// between (its requests reach the demo store over HTTP as that terminal
// sends them):
// - a cash top-up whose answer is lost before the store took it, while the
//   other terminal tops the same member up by the same tier: nothing reads
//   as paid, the cashier is shown the other terminal's order, and the next
//   tap reads the store's orders again and asks before it takes the top-up,
//   once;
// - a cash top-up the store took with its answer lost, while the other
//   terminal tops up the same: both orders shown, nothing paid, the cashier
//   declines a second top-up; the screen's balance is the store's;
// - a member card sold in cash with its answer lost after the store sold
//   it, while the other terminal sells the member the same card: both
//   shown, not read as paid, not sold twice;
// - a top-up and a member card paid by a scanned code whose pay answer is
//   lost after the store took it: the order is polled until paid, never
//   paid twice;
// - a holder's order repaid by a QR code the cashier abandons, paid by the
//   customer later, while the other terminal repays a third order in cash;
//   the cashier then takes cash for another order: the late payment is told,
//   the cash repayment is recorded, and the holder's account adds up.
#include "another_terminal.h"
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"

#include "loopback_printer/loopback_printer.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "support/lost_answers.h"
#include "support/sale_steps.h"
#include "support/store_faults.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"

#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kTopUpSubmit = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;
const QString kTopUpOrders = u"api/member/v1/balance/order"_s;
const QString kLostTopUpPay = u"api/store/v1/assistant/member/assistantBalanceOrderPay"_s;
const QString kLostTopUpCheck = u"api/store/v1/assistant/member/assistantCheckBalanceOrder"_s;
const QString kLostCardSubmit = u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s;
const QString kLostCardPay = u"api/store/v1/assistant/member/assistantMemberCardOrderPay"_s;
const QString kLostCardCheck = u"api/store/v1/assistant/member/assistantMemberCardCheckOrderPay"_s;
const QString kLostCardOrders = u"api/application/v1/memberCard/orderList"_s;
const QString kRepaymentSubmit = u"api/store/v1/onAccount/repayment-submit"_s;
const QString kRepaymentPay = u"api/store/v1/assistant/onAccount/order-pay"_s;
const QString kRepaymentCheck = u"api/store/v1/assistant/onAccount/check-order-pay"_s;

class MemberSaleFaults : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    Json member() {
        const Json* m = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        return m ? *m : Json();
    }
    // The top-up orders the store holds for the member: {amount, paid} in order.
    QList<QPair<double, bool>> topUps() {
        QList<QPair<double, bool>> out;
        for (const Json& o : store().demo().area(u"memberSales")[u"orders"].toArray())
            if (o[u"kind"].toString() == u"deposit" && o[u"memberId"].toInt() == kMemberId)
                out.append({o[u"amount"].toReal(), o[u"paid"].toBool()});
        return out;
    }
    int drawers() {
        return int(std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText()));
    }
    // The cash dialog of the top-up page, then its Pay.
    void payInCash() {
        if (!terminal().findText(u"找零"_s)) {
            terminal().tapText(u"现金支付"_s);
            ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
        }
        terminal().tapText(u"结算"_s);
    }
    // The store's answer to the next submit of `path` comes only after
    // `delay`, and then is lost; with `storeActs` the store takes it first.
    void loseNextAnswer(const QString& path, bool storeActs, std::chrono::milliseconds delay = 0ms) {
        demo::DemoStore* demo = &store().demo();
        fixture::FixtureRule rule{.method = "POST", .path = path, .delay = delay, .times = 1};
        rule.respond = [demo, storeActs](const fixture::RecordedRequest& r) {
            if (storeActs)
                if (std::optional<fixture::FixtureReply> taken = demo->respond(r)) answerLostAfterTaken(*demo, r, *taken);
            return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
        };
        store().backend().addRule(std::move(rule));
    }
    // Signed in, the member taken on the menu.
    void startWithTheMember() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
        ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    }
    // On the top-up page: the first tier in cash, its answer lost (after the
    // store took it with `storeTakes`) while the other terminal tops the
    // member up by the same tier; the cashier is told. The other's order number.
    QString lostTopUpWhileElsewhere(bool storeTakes) {
        loseNextAnswer(kTopUpSubmit, storeTakes, 3s);
        payInCash();
        EXPECT_TRUE(terminal().waitUntil([&] { return ours(kTopUpSubmit) == 1; }, u"the top-up sent"_s));
        const QString other = topUpElsewhere();
        EXPECT_TRUE(terminal().waitText(t().customer.memberSalePay.lostUnknownTitle)) << shown().toStdString();
        EXPECT_NE(terminal().toast(), u"支付成功"_s);
        return other;
    }
    // The top-up page from the bag's member card, its first tier chosen.
    void openTopUp() {
        terminal().tapText(u"储值"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the top-up page"_s);
    }
    // The other terminal tops the member up by the first tier (100, and 20
    // of bonus) in cash, as this terminal's page sends it: its order number.
    QString topUpElsewhere() {
        const Json answer = fromAnotherTerminal(
            store(), "POST", kTopUpSubmit,
            Json::object({{u"memberId"_s, kMemberId}, {u"id"_s, 301}, {u"cash"_s, true}, {u"print"_s, false},
                          {u"customPayType"_s, 0}, {u"customBalancePrice"_s, 0}, {u"customRewardMode"_s, 0},
                          {u"customBalanceDiyReward"_s, Json::object()}}),
            kAnotherTerminalDevice);
        EXPECT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
        return u"HY"_s + QString::number(answer[u"data"][u"orderId"].toInt());
    }
    // The store's orders of `kind` for the member ("deposit", "card"): the paid ones' numbers.
    QStringList paidOrders(const QString& kind) {
        QStringList out;
        for (const Json& o : store().demo().area(u"memberSales")[u"orders"].toArray())
            if (o[u"kind"].toString() == kind && o[u"memberId"].toInt() == kMemberId && o[u"paid"].toBool())
                out << u"HY"_s + QString::number(o[u"orderId"].toInt());
        return out;
    }
    // This terminal's requests to `path` (the other terminal's left out).
    qsizetype ours(const QString& path) {
        qsizetype n = 0;
        for (const auto& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    // The alert on screen, or null.
    KeloAlertCustom* alert() { return terminal().findShown<KeloAlertCustom>(); }
    QString alertText() {
        KeloAlertCustom* a = alert();
        return a && a->contentLabel() ? a->contentLabel()->text() : QString();
    }
    // Whether a label inside `root` reads `figure`.
    static bool reads(QWidget* root, const QString& figure) {
        for (QLabel* l : root->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == figure) return true;
        return false;
    }
    // The member's balance as the screen shows it, once it is `expected`: on
    // a sale page its member card; on the menu the member drawer's balance
    // tile (the drawer opened from the bag's member card, closed again).
    bool balanceShown(double expected) {
        const QString figure = Decimal::dropZero(Number(expected));
        if (terminal().route() != u"/checkstand/menu") {
            return terminal().waitUntil([&] {
                for (QWidget* top : CashierTerminal::windows())
                    for (MemberInfoCard* c : top->findChildren<MemberInfoCard*>())
                        if (c->isVisible() && c->member().id == kMemberId && !c->assetTiles().isEmpty() &&
                            reads(c->assetTiles().first(), figure))
                            return true;
                return false;
            }, u"the balance "_s + figure + u" on the sale page"_s);
        }
        MemberInfoCard* bag = terminal().findShown<MemberInfoCard>();
        if (!bag) {
            ADD_FAILURE() << "no member card on the menu: " << shown().toStdString();
            return false;
        }
        terminal().tap(bag, u"the bag's member card"_s);
        const bool ok = terminal().waitUntil([&] {
            QWidget* tile = memberAssetTile(u"balance"_s);
            return tile && reads(tile, figure);
        }, u"the balance "_s + figure + u" in the member drawer"_s);
        terminal().tapText(u"选择客户"_s);
        terminal().waitUntil([&] { return terminal().findText(u"取消选择"_s) == nullptr; }, u"the drawer closed"_s);
        return ok;
    }
    // An alert showing `text`, confirmed.
    void confirmAlert(const QString& text) {
        ASSERT_TRUE(terminal().waitText(text)) << shown().toStdString();
        KeloAlertCustom* alert = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; },
                                         u"the alert"_s));
        terminal().tap(alert->footer()->confirmButton(), u"the alert's OK"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<KeloAlertCustom>() == nullptr; },
                                         u"the alert closed"_s));
    }
};

TEST_F(MemberSaleFaults, a_lost_top_up_reads_as_unknown_while_another_terminal_tops_the_member_up_by_the_same) {
    ASSERT_NO_FATAL_FAILURE(startWithTheMember());
    const double balance = member()[u"balance"].toReal();
    ASSERT_NO_FATAL_FAILURE(openTopUp());

    // The first tier in cash: the answer is lost before the store takes it,
    // while the other terminal tops the member up by the same tier.
    const QString other = lostTopUpWhileElsewhere(false);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(alertText().contains(other)) << alertText().toStdString();
    EXPECT_TRUE(alertText().contains(u"现金"_s)) << alertText().toStdString();
    terminal().screenshot(u"member_sale_lost_unknown"_s);
    ASSERT_NO_FATAL_FAILURE(confirmAlert(t().customer.memberSalePay.lostUnknownTitle));
    terminal().expectNotLoading(u"after the lost top-up"_s);
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s) << "not closed as paid";
    EXPECT_EQ(drawers(), 0) << "no drawer for a top-up not known to be taken";
    EXPECT_EQ(store().sent(kTopUpOrders).size(), 2) << "the member's top-ups, before and after the submit";
    EXPECT_EQ(paidOrders(u"deposit"_s), QStringList{other});
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 120);
    EXPECT_TRUE(balanceShown(balance + 120)) << "the member read again: the screen shows the store's balance";

    // The cashier taps cash again: the orders are read before anything is
    // sent, and the cashier, shown the other order once more, collects again.
    const qsizetype reads = store().sent(kTopUpOrders).size();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.collectAgain)) << shown().toStdString();
    EXPECT_EQ(store().sent(kTopUpOrders).size(), reads + 1);
    EXPECT_EQ(ours(kTopUpSubmit), 1) << "nothing sent before the cashier says so";
    EXPECT_TRUE(alertText().contains(other)) << alertText().toStdString();
    terminal().screenshot(u"member_sale_collect_again"_s);
    terminal().tap(alert()->footer()->confirmButton(), u"Collect Again"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return drawers() == 1; }, u"the drawer opened"_s));
    EXPECT_EQ(ours(kTopUpSubmit), 2);
    EXPECT_EQ(topUps(), (QList<QPair<double, bool>>{{100, true}, {100, true}}));
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 240);
    EXPECT_TRUE(balanceShown(balance + 240));
    terminal().expectSettled(u"back on the menu"_s);
}

// The store takes the cash top-up and its answer is lost; told unknown, the
// cashier leaves the top-up page and opens it again, and taps cash once
// more: the member's orders are read before anything is sent. With nothing
// new since, the cashier is asked again over the order already shown and
// declines; with a second terminal's top-up of the same tier in the window,
// that order is shown and nothing is sent. Either way one top-up of ours.
class LostTopUpReopened : public MemberSaleFaults {
protected:
    void lostLeftAndReopened(bool elsewhere) {
        {
        ASSERT_NO_FATAL_FAILURE(startWithTheMember());
        const double balance = member()[u"balance"].toReal();
        const QStringList paidBefore = paidOrders(u"deposit"_s);
        const qsizetype sentBefore = ours(kTopUpSubmit);
        ASSERT_NO_FATAL_FAILURE(openTopUp());
        loseNextAnswer(kTopUpSubmit, true);
        ASSERT_NO_FATAL_FAILURE(payInCash());
        ASSERT_NO_FATAL_FAILURE(confirmAlert(t().customer.memberSalePay.lostUnknownTitle));
        terminal().closeDialog(u"找零"_s, u"取消"_s);
        auto* header = terminal().findShown<KeloDrawerHeader>();
        ASSERT_NE(header, nullptr);
        terminal().tap(header->backArea(), u"the top-up page's back arrow"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the menu"_s);
        const QString other = elsewhere ? topUpElsewhere() : QString();

        ASSERT_NO_FATAL_FAILURE(openTopUp());
        const qsizetype reads = store().sent(kTopUpOrders).size();
        ASSERT_NO_FATAL_FAILURE(payInCash());
        ASSERT_TRUE(terminal().waitUntil([&] { return alert() != nullptr; }, u"the reopened page's question"_s))
            << shown().toStdString();
        EXPECT_EQ(store().sent(kTopUpOrders).size(), reads + 1) << "the orders read before anything is sent";
        EXPECT_EQ(ours(kTopUpSubmit), sentBefore + 1) << "nothing sent";
        if (elsewhere) {
            EXPECT_TRUE(terminal().findText(t().customer.memberSalePay.lostUnknownTitle)) << shown().toStdString();
            EXPECT_TRUE(alertText().contains(other)) << alertText().toStdString();
            ASSERT_NO_FATAL_FAILURE(confirmAlert(t().customer.memberSalePay.lostUnknownTitle));
        } else {
            EXPECT_TRUE(terminal().findText(t().customer.memberSalePay.collectAgain)) << shown().toStdString();
            terminal().tap(alert()->footer()->cancelButton(), u"not again"_s);
            ASSERT_TRUE(terminal().waitUntil([&] { return alert() == nullptr; }, u"the question closed"_s));
        }
        terminal().expectNotLoading(u"after the second tap"_s);
        EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s) << "not closed as paid";
        EXPECT_EQ(ours(kTopUpSubmit), sentBefore + 1) << "one top-up sent from here";
        EXPECT_EQ(paidOrders(u"deposit"_s).size(), paidBefore.size() + (elsewhere ? 2 : 1));
        EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + (elsewhere ? 240 : 120));
        terminal().closeDialog(u"找零"_s, u"取消"_s);
        terminal().expectSettled(u"on the top-up page"_s);
        }
    }
};

KELO_LOSES_ANSWERS(LostTopUpReopened, nobody_else_topping_up_the_cashier_is_asked_again_and_nothing_is_sent,
                   {"POST", u"api/store/v1/assistant/member/assistantMemberSubmitBalance"});
TEST_F(LostTopUpReopened, nobody_else_topping_up_the_cashier_is_asked_again_and_nothing_is_sent) {
    lostLeftAndReopened(false);
}

KELO_LOSES_ANSWERS(LostTopUpReopened, another_terminals_top_up_of_the_same_tier_is_shown_and_nothing_is_sent,
                   {"POST", u"api/store/v1/assistant/member/assistantMemberSubmitBalance"});
TEST_F(LostTopUpReopened, another_terminals_top_up_of_the_same_tier_is_shown_and_nothing_is_sent) {
    lostLeftAndReopened(true);
}

KELO_LOSES_ANSWERS(MemberSaleFaults, a_top_up_taken_with_its_answer_lost_is_not_read_as_paid_nor_taken_twice,
                   {"POST", u"api/store/v1/assistant/member/assistantMemberSubmitBalance"});
TEST_F(MemberSaleFaults, a_top_up_taken_with_its_answer_lost_is_not_read_as_paid_nor_taken_twice) {
    ASSERT_NO_FATAL_FAILURE(startWithTheMember());
    const double balance = member()[u"balance"].toReal();
    ASSERT_NO_FATAL_FAILURE(openTopUp());

    // The store takes the top-up and its answer is lost, while the other
    // terminal tops the member up by the same tier.
    const QString other = lostTopUpWhileElsewhere(true);
    ASSERT_FALSE(HasFailure());
    const QStringList paid = paidOrders(u"deposit"_s);
    ASSERT_EQ(paid.size(), 2);
    const QString mine = paid.first() == other ? paid.last() : paid.first();
    EXPECT_TRUE(alertText().contains(mine) && alertText().contains(other)) << alertText().toStdString();
    ASSERT_NO_FATAL_FAILURE(confirmAlert(t().customer.memberSalePay.lostUnknownTitle));
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s);
    EXPECT_EQ(drawers(), 0);

    // The cashier taps cash again, is shown both once more and declines.
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.collectAgain)) << shown().toStdString();
    terminal().tap(alert()->footer()->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return alert() == nullptr; }, u"the question closed"_s));
    terminal().expectNotLoading(u"after declining"_s);
    EXPECT_EQ(ours(kTopUpSubmit), 1) << "taken once";
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s);

    // Back to the menu: the requests, the store's records and the screen agree.
    EXPECT_TRUE(balanceShown(balance + 240)) << "the member read again on the top-up page";
    terminal().closeDialog(u"找零"_s, u"取消"_s);
    auto* header = terminal().findShown<KeloDrawerHeader>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the top-up page's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_EQ(topUps(), (QList<QPair<double, bool>>{{100, true}, {100, true}}));
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 240);
    EXPECT_TRUE(balanceShown(balance + 240));
    EXPECT_EQ(drawers(), 0);
    terminal().expectSettled(u"back on the menu"_s);
}

KELO_LOSES_ANSWERS(MemberSaleFaults, a_card_sold_with_its_answer_lost_is_shown_not_read_as_paid,
                   {"POST", u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"});
TEST_F(MemberSaleFaults, a_card_sold_with_its_answer_lost_is_shown_not_read_as_paid) {
    ASSERT_NO_FATAL_FAILURE(startWithTheMember());
    const qint64 cards = member()[u"cardNum"].toInt();
    terminal().tapText(u"开卡"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"权益卡金额"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the card page"_s);

    // The store sells it, the answer is lost; meanwhile the other terminal
    // sells the member the same card in cash, as this terminal's page does.
    loseNextAnswer(kLostCardSubmit, true, 3s);
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return ours(kLostCardSubmit) == 1; }, u"the card sale sent"_s));
    const Json theirs = fromAnotherTerminal(store(), "POST", kLostCardSubmit, demo::DemoStore::body(store().sent(kLostCardSubmit).first()),
                                            kAnotherTerminalDevice);
    ASSERT_EQ(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();
    const QString other = u"HY"_s + QString::number(theirs[u"data"][u"orderId"].toInt());
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.lostUnknownTitle)) << shown().toStdString();
    ASSERT_EQ(paidOrders(u"card"_s).size(), 2);
    const QString mine = paidOrders(u"card"_s).first() == other ? paidOrders(u"card"_s).last() : paidOrders(u"card"_s).first();
    EXPECT_TRUE(alertText().contains(mine + u"  黄金权益卡"_s)) << alertText().toStdString();
    EXPECT_TRUE(alertText().contains(other + u"  黄金权益卡"_s)) << "another terminal's sale is no proof of this one: "
                                                                << alertText().toStdString();
    EXPECT_NE(terminal().toast(), u"支付成功"_s);
    EXPECT_EQ(store().sent(kLostCardOrders).size(), 2);
    ASSERT_NO_FATAL_FAILURE(confirmAlert(t().customer.memberSalePay.lostUnknownTitle));
    EXPECT_EQ(terminal().route(), u"/customer/member-card"_s);

    // Asked again at the next tap, the cashier declines: sold once.
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.collectAgain)) << shown().toStdString();
    terminal().tap(alert()->footer()->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return alert() == nullptr; }, u"the question closed"_s));
    EXPECT_EQ(ours(kLostCardSubmit), 1);
    EXPECT_EQ(paidOrders(u"card"_s).size(), 2);
    EXPECT_EQ(member()[u"cardNum"].toInt(), cards + 2);
    EXPECT_EQ(drawers(), 0);
    terminal().expectNotLoading(u"on the card page"_s);
    terminal().closeDialog(u"找零"_s, u"取消"_s);
    terminal().tapText(u"返回"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_EQ(member()[u"cardNum"].toInt(), cards + 2);
    terminal().expectSettled(u"back on the menu"_s);
}

// A top-up, then a member card, paid by a scanned code whose pay answer is
// lost after the store took it: the order the submit named is polled until
// paid, the code charged once.
KELO_LOSES_ANSWERS(MemberSaleFaults, a_scanned_code_whose_pay_answer_is_lost_is_polled_and_paid_once,
                   {"POST", u"api/store/v1/assistant/member/assistantBalanceOrderPay"},
                   {"POST", u"api/store/v1/assistant/member/assistantMemberCardOrderPay"});
TEST_F(MemberSaleFaults, a_scanned_code_whose_pay_answer_is_lost_is_polled_and_paid_once) {
    struct Case {
        const char* what;
        QString button;  // on the bag's member card
        QString route;
        QString loaded;  // on the page once it is loaded
        QString submit, pay, check;
        QString kind;  // of the store's orders
    };
    const Case cases[] = {
        {"a top-up", u"储值"_s, u"/customer/member-deposit"_s, u"储值满减券"_s, kTopUpSubmit, kLostTopUpPay, kLostTopUpCheck,
         u"deposit"_s},
        {"a member card", u"开卡"_s, u"/customer/member-card"_s, u"权益卡金额"_s, kLostCardSubmit, kLostCardPay,
         kLostCardCheck, u"card"_s},
    };
    ASSERT_NO_FATAL_FAILURE(startWithTheMember());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double balance = member()[u"balance"].toReal();
        const qint64 cards = member()[u"cardNum"].toInt();
        terminal().tapText(c.button);
        ASSERT_TRUE(terminal().waitRoute(c.route)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitText(c.loaded)) << shown().toStdString();
        terminal().expectNotLoading(u"on the sale page"_s);

        // The store takes the scanned code's payment; its answer is lost.
        loseNextAnswer(c.pay, true);
        terminal().tapText(u"扫码支付"_s);
        KeloCodeScanner* scanner = readingCodeScanner();
        if (!scanner) terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
        ASSERT_NE(scanner, nullptr);
        const QString code = u"134567890123456789"_s;
        QTest::keyClicks(scanner, code);
        QTest::keyClick(scanner, Qt::Key_Return);
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(c.pay).size() == 1; }, u"the pay call"_s));
        // Not a failure: the payment is looked for as for a customer still paying.
        ASSERT_TRUE(terminal().waitText(u"获取支付结果中，可提醒顾客尽快完成支付…"_s)) << shown().toStdString();
        EXPECT_EQ(terminal().findText(u"支付失败"_s), nullptr);
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
        EXPECT_GE(store().sent(c.check).size(), 3);
        EXPECT_EQ(store().sent(c.pay).size(), 1) << "the code was charged once";
        EXPECT_EQ(demo::DemoStore::body(store().sent(c.pay).first())[u"authCode"].toString(), code);
        EXPECT_EQ(store().sent(c.submit).size(), 1);
        EXPECT_EQ(paidOrders(c.kind).size(), 1);
        if (c.kind == u"deposit") {
            EXPECT_EQ(topUps(), (QList<QPair<double, bool>>{{100, true}}));
            EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 120);
            EXPECT_TRUE(balanceShown(balance + 120));
        } else {
            EXPECT_EQ(member()[u"cardNum"].toInt(), cards + 1);
        }
        terminal().expectSettled(u"back on the menu"_s);
    }
}

class RepaymentFaults : public MemberSaleFaults {
protected:
    OnAccountPersonList* persons() { return terminal().findShown<OnAccountPersonList>(); }
    QWidget* repayButtonOf(const QString& holder) {
        OnAccountPersonList* list = persons();
        if (!list || !list->grid()) return nullptr;
        for (int i = 0; i < list->rows().size(); ++i) {
            if (list->rows()[i].name != holder) continue;
            QWidget* row = list->grid()->rowWidget(i);
            if (!row) return nullptr;
            for (QWidget* b : row->findChildren<QWidget*>(u"onAccountRepay"_s))
                if (CashierTerminal::shownAndReachable(b)) return b;
        }
        return nullptr;
    }
    void tapTile(MemberSaleTile kind) {
        OnAccountRepayment* page = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            page = terminal().findShown<OnAccountRepayment>();
            return page && page->tiles()->kinds().contains(kind);
        }, u"the repayment's pay tiles"_s));
        terminal().tap(page->tiles()->tiles().at(int(page->tiles()->kinds().indexOf(kind))), u"a pay tile"_s);
    }
    // The order dialog's choice made `ids`, confirmed.
    void chooseOrders(const QList<qint64>& ids) {
        if (!terminal().findShown<OnAccountRepaymentOrderDialog>()) {
            terminal().tapText(terminal().findText(u"请选择还款订单"_s) ? u"请选择还款订单"_s : u"还款订单"_s);
        }
        OnAccountRepaymentOrderDialog* dialog = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<OnAccountRepaymentOrderDialog>()) != nullptr; },
                                         u"the order dialog"_s));
        const auto item = [&](qint64 id) -> QWidget* {
            for (QWidget* w : dialog->findChildren<QWidget*>(u"repaymentOrderItem"_s))
                if (w->property("orderId").toLongLong() == id && CashierTerminal::shownAndReachable(w)) return w;
            return nullptr;
        };
        ASSERT_TRUE(terminal().waitUntil([&] { return item(ids.value(0)) != nullptr; }, u"the orders listed"_s));
        for (qint64 id : dialog->selectedIds())
            if (!ids.contains(id)) terminal().tap(item(id), u"an order off"_s);
        for (qint64 id : ids)
            if (!dialog->selectedIds().contains(id)) terminal().tap(item(id), u"an order on"_s);
        ASSERT_TRUE(terminal().waitUntil([&] {
            QList<qint64> chosen = dialog->selectedIds();
            std::sort(chosen.begin(), chosen.end());
            QList<qint64> want = ids;
            std::sort(want.begin(), want.end());
            return chosen == want;
        }, u"the orders chosen"_s));
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OnAccountRepaymentOrderDialog>() == nullptr; },
                                         u"the order dialog closed"_s));
    }
    // The holder's charged orders at the store, oldest first: {id, left to repay}.
    QList<QPair<qint64, double>> charges(qint64 personId) {
        QList<QPair<qint64, double>> out;
        for (const Json& c : store().demo().area(u"onAccount")[u"charges"].toArray())
            if (c[u"personId"].toInt() == personId)
                out.append({c[u"id"].toInt(), c[u"price"].toReal() - c[u"repaymentPrice"].toReal()});
        return out;
    }
    QList<Json> repayments(qint64 personId) {
        QList<Json> out;
        for (const Json& r : store().demo().area(u"onAccount")[u"repayments"].toArray())
            if (r[u"personId"].toInt() == personId && r[u"channel"].toInt() == 1 && r[u"id"].toInt() > 5000) out.append(r);
        return out;
    }
};

TEST_F(RepaymentFaults, a_late_qr_repayment_is_told_and_the_cash_taken_after_it_is_recorded) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/on_account"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return repayButtonOf(u"张会计"_s) != nullptr; }, u"the holders listed"_s));
    qint64 personId = 0;
    for (const auto& p : persons()->rows())
        if (p.name == u"张会计") personId = p.id;
    ASSERT_GT(personId, 0);
    const QList<QPair<qint64, double>> open = charges(personId);
    ASSERT_GE(open.size(), 3);
    const qsizetype repaymentsBefore = repayments(personId).size();

    // While the QR code shows, the customer has not paid: the store's checks
    // say so (the store itself is not asked); from then on it answers them.
    auto customerPaying = std::make_shared<bool>(false);
    demo::DemoStore* demo = &store().demo();
    fixture::FixtureRule unpaidWhileShown{.method = "GET", .path = kRepaymentCheck};
    unpaidWhileShown.respond = [demo, customerPaying](const fixture::RecordedRequest& r) {
        if (*customerPaying) {
            if (auto answer = demo->respond(r)) return *answer;
        }
        return fixture::FixtureReply{.body = Json::object({{u"code"_s, 0}, {u"msg"_s, u""_s},
                                                           {u"data"_s, Json::object({{u"payFinish"_s, false}})}})};
    };
    store().backend().addRule(std::move(unpaidWhileShown));

    // The first order by a QR code, abandoned unpaid.
    terminal().tap(repayButtonOf(u"张会计"_s), u"张会计's Repay"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account/repayment"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"手机号：13800001000"_s)) << shown().toStdString();
    terminal().tapText(u"按订单还款"_s);
    ASSERT_NO_FATAL_FAILURE(chooseOrders({open[0].first}));
    ASSERT_NO_FATAL_FAILURE(tapTile(MemberSaleTile::qr));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kRepaymentPay).isEmpty(); }, u"the QR pay call"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kRepaymentCheck).isEmpty(); }, u"the QR checked"_s));
    ASSERT_TRUE(terminal().waitText(u"收款金额"_s)) << shown().toStdString();
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitText(u"等待完成支付"_s)) << shown().toStdString();
    terminal().tapText(u"取消收款"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"收款金额"_s) == nullptr &&
                                                  terminal().findText(u"等待完成支付"_s) == nullptr; },
                                     u"the QR code closed"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* page = terminal().findShown<OnAccountRepayment>();
        return page && !page->state().submit.submitting();
    }, u"back on the repayment"_s));
    terminal().expectNotLoading(u"after the abandoned QR code"_s);
    const QList<Json> qr = repayments(personId);
    ASSERT_EQ(qr.size(), repaymentsBefore + 1);
    const qint64 qrId = qr.last()[u"id"].toInt();
    EXPECT_EQ(qr.last()[u"state"].toInt(), 0) << "unpaid";

    // The other terminal repays the third order in cash.
    const Json elsewhere = fromAnotherTerminal(
        store(), "POST", kRepaymentSubmit,
        Json::object({{u"discountPrice"_s, 0.0}, {u"orderIds"_s, Json::array({Json(open[2].first)})}, {u"payType"_s, 4},
                      {u"personId"_s, personId}, {u"remark"_s, u""_s}, {u"repaymentPrice"_s, open[2].second},
                      {u"repaymentType"_s, 2}}),
        kAnotherTerminalDevice);
    EXPECT_EQ(elsewhere[u"code"].toInt(), 0) << Json::write(elsewhere).toStdString();
    // The customer pays the abandoned code after all: the payment reaches the store.
    *customerPaying = true;
    for (int i = 0; i < 5 && repayments(personId).value(int(repaymentsBefore))[u"state"].toInt() == 0; ++i) {
        QUrlQuery query;
        query.addQueryItem(u"orderId"_s, QString::number(qrId));
        query.addQueryItem(u"isQuery"_s, u"true"_s);
        fromAnotherTerminal(store(), "GET", kRepaymentCheck, Json(), kAnotherTerminalDevice, query.toString());
    }
    ASSERT_EQ(repayments(personId).value(int(repaymentsBefore))[u"state"].toInt(), 1) << "paid late";

    // The cashier takes cash for the second order instead.
    const qsizetype checksBefore = store().sent(kRepaymentCheck).size();
    ASSERT_NO_FATAL_FAILURE(chooseOrders({open[1].first}));
    ASSERT_NO_FATAL_FAILURE(tapTile(MemberSaleTile::cash));
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_NO_FATAL_FAILURE(confirmAlert(t().customer.memberSalePay.latePaidOther));
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"back on the holders"_s);

    // The held QR order asked once, with the keys of its query; the cash repayment of the second order recorded.
    const auto asked = store().sent(kRepaymentCheck).mid(checksBefore);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].queryValue(u"orderId"_s).value_or(QString()), QString::number(qrId));
    EXPECT_EQ(QUrlQuery(asked[0].query).queryItems().size(), 2) << asked[0].query.toStdString();
    for (const auto& check : store().sent(kRepaymentCheck)) EXPECT_FALSE(check.queryValue(u"memberId"_s).has_value());
    const QList<Json> after = repayments(personId);
    ASSERT_EQ(after.size(), repaymentsBefore + 3) << "the QR one, the other terminal's and the cash one";
    const Json cash = after.last();
    EXPECT_EQ(cash[u"payType"].toInt(), 4);
    EXPECT_EQ(cash[u"state"].toInt(), 1);
    ASSERT_EQ(cash[u"orderIds"].size(), 1);
    EXPECT_EQ(cash[u"orderIds"].at(0).toInt(), open[1].first);
    EXPECT_DOUBLE_EQ(cash[u"payPrice"].toReal(), open[1].second);
    // Each of the three orders repaid once, none over.
    const QList<QPair<qint64, double>> left = charges(personId);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(left[i].second, 0, 0.001) << left[i].first;
    EXPECT_TRUE(terminal().waitUntil([&] { return drawers() >= 1; }, u"the drawer opened for the cash"_s));
    terminal().expectSettled(u"on the holders"_s);
}

}  // namespace
}  // namespace kelo::scenario
