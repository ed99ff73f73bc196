// Member sales and repayments whose answers go wrong, with a second terminal
// of the store selling to the same member or repaying the same holder in
// between (its requests reach the demo store over HTTP as that terminal
// sends them):
// - a cash top-up whose answer is lost before the store took it, while the
//   other terminal tops the same member up: the member's balance moves, yet
//   the sale is not paid; the cashier is told and the retry takes it once;
//   then a top-up whose answer is lost after the store took it closes as
//   paid, once, found among the member's top-up orders;
// - a holder's order repaid by a QR code the cashier abandons, paid by the
//   customer later, while the other terminal repays a third order in cash;
//   the cashier then takes cash for another order: the late payment is told,
//   the cash repayment is recorded, and the holder's account adds up.
#include "demo_seed.h"
#include "member_steps.h"
#include "other_terminal.h"
#include "scenario_test.h"
#include "side_menu_steps.h"

#include "loopback_printer/loopback_printer.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "support/store_faults.h"
#include "support/test_support.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_table.h"

#include <QEventLoop>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kTopUpSubmit = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;
const QString kTopUpOrders = u"api/member/v1/balance/order"_s;
const QString kMemberLookup = u"api/store/v1/assistant/member/assistantMember"_s;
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
            if (storeActs) demo->respond(r);
            return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
        };
        store().backend().addRule(std::move(rule));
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

TEST_F(MemberSaleFaults, a_lost_top_up_is_settled_from_its_own_order_while_another_terminal_tops_the_member_up) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
    ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    const double balance = member()[u"balance"].toReal();
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the top-up page"_s);
    const qsizetype lookups = store().sent(kMemberLookup).size();

    // The first tier (100, and 20 of bonus) in cash: the answer is lost before
    // the store takes it, while the other terminal tops the member up by the
    // second tier (300 and 60).
    loseNextAnswer(kTopUpSubmit, false, 3s);
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kTopUpSubmit).size() == 1; }, u"the top-up sent"_s));
    const Json elsewhere = fromAnotherTerminal(
        store(), "POST", kTopUpSubmit,
        Json::object({{u"memberId"_s, kMemberId}, {u"id"_s, 302}, {u"cash"_s, true}, {u"print"_s, false},
                      {u"customPayType"_s, 0}, {u"customBalancePrice"_s, 0}, {u"customRewardMode"_s, 0},
                      {u"customBalanceDiyReward"_s, Json::object()}}));
    EXPECT_EQ(elsewhere[u"code"].toInt(), 0) << Json::write(elsewhere).toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().customer.memberSalePay.lostNotTaken; },
                                     u"told the top-up did not go through"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the lost top-up"_s);
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s) << "not closed as paid";
    EXPECT_EQ(drawers(), 0) << "no drawer for a top-up not taken";
    EXPECT_EQ(store().sent(kTopUpOrders).size(), 2) << "the member's top-ups, before and after the submit";
    EXPECT_EQ(store().sent(kMemberLookup).size(), lookups) << "the member's totals settle nothing";
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 360);
    terminal().screenshot(u"member_sale_lost_not_taken"_s);

    // The cashier tries again: taken once.
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return drawers() == 1; }, u"the drawer opened"_s));
    EXPECT_EQ(topUps(), (QList<QPair<double, bool>>{{300, true}, {100, true}}));
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 360 + 120);

    // Another top-up whose answer is lost after the store took it: found
    // among the member's top-ups, it closes as paid, once.
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the top-up page again"_s);
    loseNextAnswer(kTopUpSubmit, true);
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return drawers() == 2; }, u"the drawer opened once more"_s));
    EXPECT_EQ(topUps(), (QList<QPair<double, bool>>{{300, true}, {100, true}, {100, true}}));
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + 360 + 240);
    terminal().expectSettled(u"back on the menu"_s);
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
                      {u"repaymentType"_s, 2}}));
    EXPECT_EQ(elsewhere[u"code"].toInt(), 0) << Json::write(elsewhere).toStdString();
    // The customer pays the abandoned code after all: the payment reaches the store.
    *customerPaying = true;
    for (int i = 0; i < 5 && repayments(personId).value(int(repaymentsBefore))[u"state"].toInt() == 0; ++i) {
        QUrlQuery query;
        query.addQueryItem(u"orderId"_s, QString::number(qrId));
        query.addQueryItem(u"isQuery"_s, u"true"_s);
        fromAnotherTerminal(store(), "GET", kRepaymentCheck, Json(), query.toString());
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
