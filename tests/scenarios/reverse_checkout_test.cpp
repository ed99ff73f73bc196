// A paid order is checked out again from the order list: the cashier opens
// it, taps "反结账" with a reason (the bill reads what was paid and nothing
// owed until the refund), returns one of its two cups on the
// settlement page, refunds the order (the first refund is refused by the
// back-end and said so; the dialog stays and the second goes through, and
// the kitchen's return ticket names the cup), adds
// a pearl milk tea from the menu and pays the new bill in cash. The store
// then holds the reopened order closed as reversed and the new order with
// the kept cup at its paid price and the tea at the menu's.
#include "order_list_steps.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "i18n/translations.h"
#include "loopback_printer/loopback_printer.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/order/dialogs/order_settlement_reverse_dialog.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/reverse/settlement_reverse_goods_ls.h"
#include "pages/settlement/page/reverse/settlement_reverse_order_info.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_field.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The seeded paid order that may be checked out again: 多肉葡萄 x 2 at 16.00
// (19.00 on today's menu), paid 32.00 in cash; its line.
constexpr qint64 kReopened = 70003;
constexpr qint64 kReopenedLine = kReopened * 100 + 1;
const QString kReopenedNo = u"202612170938050003"_s;
const QString kCancelPath = u"api/store/v1/assistant/order/cancel"_s;

class ReverseCheckout : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const Json& reopened() { return *store().demo().findOrder(kReopened); }
    // The counts of the last confirm's final cart, in its order.
    QList<qint64> lastConfirmCounts() {
        const auto sent = store().sent(kConfirmPath);
        QList<qint64> counts;
        if (sent.isEmpty()) return counts;
        const Json body = bodyOf(sent.last());
        if (!body[u"orderGoods"].isArray()) return counts;
        for (const Json& g : body[u"orderGoods"].toArray()) counts << g[u"num"].toInt();
        return counts;
    }
    // Signed in with the rights of a reverse checkout, the reopened order's detail shown on the order list.
    void openReopenedOrder() {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandOrder.refund"_s,
                                   u"CheckstandOrder.reverseCheckout"_s, u"CheckstandPay.cashDrawer"_s});
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kReopened));
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(terminal().waitText(kReopenedNo)) << shown().toStdString();
        terminal().expectNotLoading(u"after the order's detail"_s);
    }
    // "反结账" tapped on the detail: its reason dialog.
    OrderSettlementReverseDialog* reverseDialog() {
        terminal().tapText(u"反结账"_s);
        OrderSettlementReverseDialog* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderSettlementReverseDialog>()) != nullptr; },
                             u"the reverse checkout dialog"_s);
        return dialog;
    }
    // The reason typed and confirmed: the settlement page on the paid line, selected.
    void reverseWithReason(OrderSettlementReverseDialog* dialog, const QString& reason) {
        terminal().type(dialog->field(), reason);
        terminal().tap(dialog->footer()->confirmButton(), u"Confirm"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kConfirmPath).isEmpty(); }, u"the first confirm"_s));
        terminal().expectNotLoading(u"on the reverse checkout"_s);
        ASSERT_TRUE(terminal().waitUntil([&] {
            goods = terminal().findShown<SettlementReverseGoodsLs>();
            bill = terminal().findShown<SettlementReverseOrderInfo>();
            return goods && bill && goods->rowCount() == 1 && goods->returnButton()->isVisible();
        }, u"the paid line, selected"_s)) << shown().toStdString();
    }
    // Refund tapped and the refund dialog's Confirm tapped once.
    void refundReopened(SettlementReverseRefundDialog*& refund) {
        terminal().tap(bill->refundButton(), u"Refund"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return (refund = terminal().findShown<SettlementReverseRefundDialog>()) != nullptr; },
                                         u"the refund dialog"_s));
        terminal().tap(refund->confirmButton(), u"the refund's Confirm"_s);
    }
    // The bill's "还差" figure, as shown.
    QString remaining() {
        auto* panel = terminal().findShown<SettlementOrderInfo>();
        return panel ? panel->remainingLabel()->text() : QString();
    }
    bool remainingReads(const QString& figure, const QString& step) {
        const bool reads = terminal().waitUntil([&] { return remaining() == figure; }, step);
        EXPECT_TRUE(reads) << step.toStdString() << ": 还差 " << remaining().toStdString() << "\n" << shown().toStdString();
        return reads;
    }
    SettlementReverseGoodsLs* goods = nullptr;
    SettlementReverseOrderInfo* bill = nullptr;
};

TEST_F(ReverseCheckout, a_paid_order_is_reopened_a_cup_returned_a_tea_added_and_the_new_bill_paid_in_cash) {
    ASSERT_NO_FATAL_FAILURE(openReopenedOrder());
    // The reason is required; with it the settlement page opens on the paid lines.
    OrderSettlementReverseDialog* dialog = reverseDialog();
    ASSERT_TRUE(dialog) << shown().toStdString();
    terminal().tap(dialog->footer()->confirmButton(), u"Confirm without a reason"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请输入反结账原因"_s; }, u"the reason notice"_s));
    ASSERT_NO_FATAL_FAILURE(reverseWithReason(dialog, u"wrong dish"_s));
    EXPECT_EQ(bodyOf(store().sent(kConfirmPath).first())[u"reverseCheckoutOrderId"].toInt(), kReopened);
    EXPECT_TRUE(terminal().waitText(u"多肉葡萄"_s));
    EXPECT_TRUE(bill->refundBlock()->isVisible()) << "what was paid, before the refund";
    EXPECT_TRUE(terminal().waitText(u"已支付金额"_s)) << shown().toStdString();
    remainingReads(u"0"_s, u"nothing owed on the paid order"_s);
    terminal().screenshot(u"reverse_checkout_opened"_s);

    // One of the two cups is returned: the next confirm keeps one.
    terminal().tap(goods->returnButton(), u"Return"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return bill->returnPanel()->isVisible() && bill->returnPanel()->width() == 320; },
                                     u"the return panel"_s));
    EXPECT_EQ(bill->stepper()->value(), 1);
    const qsizetype confirmsBefore = store().sent(kConfirmPath).size();
    terminal().tap(bill->panelConfirm(), u"the return panel's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kConfirmPath).size() > confirmsBefore; },
                                     u"the confirm of the kept cup"_s));
    terminal().expectNotLoading(u"after the return"_s);
    EXPECT_EQ(lastConfirmCounts(), QList<qint64>{1});
    remainingReads(u"0"_s, u"nothing owed with a cup returned, before the refund"_s);

    // The refund: the back-end refuses it once; the dialog says so and stays.
    injectFault(store(), "POST", kCancelPath, StoreFault::refusal);
    SettlementReverseRefundDialog* refund = nullptr;
    ASSERT_NO_FATAL_FAILURE(refundReopened(refund));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCancelPath).size() == 1; }, u"the refused refund"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused refund"_s);
    ASSERT_EQ(terminal().findShown<SettlementReverseRefundDialog>(), refund) << "the dialog stays for another try";
    EXPECT_EQ(reopened()[u"goods"].at(0)[u"refundTotal"].toInt(), 0);

    // Confirm is greyed while the refused step ends: the cashier taps it once it is ready again.
    ASSERT_TRUE(terminal().waitUntil([&] { return !refund->confirmButton()->isButtonDisabled(); },
                                     u"the refund's Confirm ready again"_s));
    terminal().tap(refund->confirmButton(), u"the refund's Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SettlementReverseRefundDialog>() == nullptr; },
                                     u"the refund dialog closes"_s));
    terminal().expectNotLoading(u"after the refund"_s);
    const auto refunds = store().sent(kCancelPath);
    ASSERT_EQ(refunds.size(), 2);
    const Json step = bodyOf(refunds.last());
    EXPECT_EQ(step[u"closeType"].toInt(), 10);
    EXPECT_EQ(step[u"reverseCheckoutReason"].toString(), u"wrong dish"_s);
    ASSERT_EQ(step[u"reverseCheckoutOrderGoods"].size(), 1u);
    EXPECT_EQ(step[u"reverseCheckoutOrderGoods"].at(0)[u"orderGoodsId"].toInt(), kReopenedLine);
    EXPECT_EQ(step[u"reverseCheckoutOrderGoods"].at(0)[u"num"].toInt(), 1);
    EXPECT_EQ(reopened()[u"goods"].at(0)[u"refundTotal"].toInt(), 1);
    EXPECT_DOUBLE_EQ(reopened()[u"refundPriceInfo"][u"refundPrice"].toReal(), 32.0) << "the payment went back";
    // The refund dialog's "Print kitchen refund ticket" stayed ticked: the
    // kitchen's return ticket names the cup that came back and the money
    // that went back.
    EXPECT_EQ(step[u"orderPrint"], Json(true));
    const QStringList returned = waitPrintedTicket(terminal(), store(), u"厨打退菜单"_s);
    EXPECT_TRUE(returned.contains(u"订单号: "_s + kReopenedNo)) << returned.join(u'\n').toStdString();
    EXPECT_TRUE(returned.contains(u"退菜: 多肉葡萄 x1"_s)) << returned.join(u'\n').toStdString();
    EXPECT_TRUE(returned.contains(u"退款金额: 32.00"_s)) << returned.join(u'\n').toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return !bill->refundBlock()->isVisible(); }, u"the refund block goes"_s));
    // Refunded, the kept cup is owed anew.
    remainingReads(u"16"_s, u"the kept cup owed after the refund"_s);

    // A tea from the menu joins the kept cup.
    const QString emptyPath = u"api/store/v1/assistant/cart/empty-cart"_s;
    const qsizetype emptiesBefore = store().sent(emptyPath).size();
    terminal().tap(goods->addButton(), u"Add"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    // The menu empties the cart for the added goods first (on the store
    // too); a goods tapped before that is over would go with it.
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(emptyPath).size() > emptiesBefore && !sale->cartGoodsEmptying; },
                                     u"the emptied cart"_s));
    terminal().expectNotLoading(u"on the menu for the reverse checkout"_s);
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, kPatience))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return lastConfirmCounts() == QList<qint64>{1, 1}; },
                                     u"the confirm of the cup and the tea"_s));
    terminal().expectNotLoading(u"with the tea added"_s);
    ASSERT_TRUE(terminal().waitText(u"28"_s)) << shown().toStdString();
    terminal().screenshot(u"reverse_checkout_to_pay"_s);

    // The new bill paid in cash: the reopened order is closed as reversed.
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return reopened()[u"state"].toInt() == -10; }, u"the reopened order closes"_s))
        << shown().toStdString();
    EXPECT_EQ(reopened()[u"closeType"].toInt(), 11);
    const qint64 replacement = reopened()[u"reverseCheckoutNewOrderId"].toInt();
    ASSERT_GT(replacement, 0);
    const Json& paid = *store().demo().findOrder(replacement);
    EXPECT_TRUE(paid[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(paid[u"goodsPrice"].toReal(), 28.0) << "16.00 for the kept cup, 12.00 for the tea";
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().route() != u"/settlement"_s; }, u"the settlement page closes"_s))
        << terminal().route().toStdString();
    // Back on the order list, refreshed with the new order: the reopened
    // one reads closed, its income netting to nothing (no fee taken back).
    ASSERT_TRUE(terminal().waitUntil([&] { return listedOrderCard(replacement) != nullptr; }, u"the new order listed"_s))
        << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kReopened));
    ASSERT_TRUE(terminal().waitText(u"退款时间："_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the reopened order's detail"_s);
    EXPECT_TRUE(shown().contains(u"已关闭"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"包装费"_s), nullptr) << "an order without packaging: " << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"反结账"_s), nullptr) << shown().toStdString();
    terminal().screenshot(u"reverse_checkout_reopened_order_closed"_s);
}

// The reopened order refunded, its new bill paid in cash, and the store takes
// the submit (it closes the reopened order as reversed and records the new
// one paid) while its answer is lost on the way back. The terminal asks the
// reopened order what became of it and closes the checkout up once: the
// store holds the old order reversed once and one new paid order, the
// drawer is kicked once and nothing is submitted a second time.
TEST_F(ReverseCheckout, a_reverse_checkout_whose_cash_submit_answer_is_lost_is_closed_up_once) {
    const QString submitPath = u"api/store/v1/assistant/order/submit"_s;
    ASSERT_NO_FATAL_FAILURE(openReopenedOrder());
    OrderSettlementReverseDialog* dialog = reverseDialog();
    ASSERT_TRUE(dialog) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(reverseWithReason(dialog, u"wrong dish"_s));
    SettlementReverseRefundDialog* refund = nullptr;
    ASSERT_NO_FATAL_FAILURE(refundReopened(refund));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SettlementReverseRefundDialog>() == nullptr; },
                                     u"the refund dialog closes"_s));
    terminal().expectNotLoading(u"after the refund"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !bill->refundBlock()->isVisible(); }, u"the refund block goes"_s));
    ASSERT_DOUBLE_EQ(reopened()[u"refundPriceInfo"][u"refundPrice"].toReal(), 32.0) << "the payment went back";

    const auto kicks = [&] {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    };
    const QList<Json*> before = store().demo().allOrders();
    const qsizetype kicksBefore = kicks();
    injectFault(store(), "POST", submitPath, StoreFault::dropped, {.storeActs = true});
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(submitPath).size() == 1; }, u"submitted"_s));
    // Closed up, the checkout goes back to the order list it came from.
    const bool closed = terminal().waitUntil([&] { return terminal().route() != u"/settlement"_s; }, u"the checkout closed up"_s);
    if (!closed) terminal().failWithScreenshot(u"reverse_lost_submit_not_closed"_s, shown());
    ASSERT_TRUE(closed) << shown().toStdString();
    terminal().expectSettled(u"after the lost submit"_s);

    EXPECT_EQ(store().sent(submitPath).size(), 1) << "submitted once";
    EXPECT_EQ(reopened()[u"state"].toInt(), -10);
    EXPECT_EQ(reopened()[u"closeType"].toInt(), 11);
    const QList<Json*> after = store().demo().allOrders();
    ASSERT_EQ(after.size(), before.size() + 1) << "one new order";
    const qint64 replacement = reopened()[u"reverseCheckoutNewOrderId"].toInt();
    ASSERT_GT(replacement, 0);
    EXPECT_EQ((*after.front())[u"id"].toInt(), replacement);
    const Json& paid = *store().demo().findOrder(replacement);
    EXPECT_TRUE(paid[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(paid[u"goodsPrice"].toReal(), 32.0) << "both cups at their paid price";
    EXPECT_EQ(kicks(), kicksBefore + 1) << "the drawer opened once";
    EXPECT_TRUE(terminal().bagLines().isEmpty()) << terminal().bagLines().join(u'\n').toStdString();
}

// The refund's answer lost: once after the store took it (the reopened
// order read back shows it refunded: the dialog closes, the cashier is told
// the refund cannot be proven this terminal's, and the order is paid on),
// once before the store got it (read back reversible still: told, the
// dialog stays, and the Confirm again refunds). The cashier taps Confirm
// again only while the dialog stays. The payment goes back once either way.
class ReverseRefundLost : public ReverseCheckout, public ::testing::WithParamInterface<bool> {};

TEST_P(ReverseRefundLost, a_refund_whose_answer_is_lost_is_read_back_and_given_once) {
    const bool storeTakes = GetParam();
    ASSERT_NO_FATAL_FAILURE(openReopenedOrder());
    OrderSettlementReverseDialog* dialog = reverseDialog();
    ASSERT_TRUE(dialog) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(reverseWithReason(dialog, u"wrong dish"_s));
    injectFault(store(), "POST", kCancelPath, StoreFault::truncated, {.storeActs = storeTakes});
    SettlementReverseRefundDialog* refund = nullptr;
    ASSERT_NO_FATAL_FAILURE(refundReopened(refund));
    const auto answered = [&] {
        return terminal().findShown<SettlementReverseRefundDialog>() == nullptr ||
               (!terminal().toast().isEmpty() && !refund->confirmButton()->isButtonDisabled());
    };
    ASSERT_TRUE(terminal().waitUntil(answered, u"the refund answered"_s)) << shown().toStdString();
    const bool firstClosed = terminal().findShown<SettlementReverseRefundDialog>() == nullptr;
    if (!firstClosed) {
        terminal().expectNotLoading(u"after the lost refund"_s);
        terminal().tap(refund->confirmButton(), u"the refund's Confirm again"_s);
    }
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SettlementReverseRefundDialog>() == nullptr; },
                                     u"the refund dialog closes"_s))
        << shown().toStdString();
    EXPECT_EQ(firstClosed, storeTakes);
    EXPECT_EQ(store().sent(kCancelPath).size(), storeTakes ? 1 : 2);
    EXPECT_DOUBLE_EQ(reopened()[u"refundPriceInfo"][u"refundPrice"].toReal(), 32.0) << "the payment went back once";
    if (storeTakes) {
        const QString title = t().settlement.reverse.refundUnknownTitle;
        ASSERT_TRUE(terminal().waitText(title)) << shown().toStdString();
        terminal().screenshot(u"reverse_refund_unproven"_s);
        terminal().closeDialog(title, t().common.confirm);
    }
    terminal().expectNotLoading(u"after the refund"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return !bill->refundBlock()->isVisible(); }, u"the refund block goes"_s));
    terminal().expectSettled(u"on the reverse checkout"_s);
}

INSTANTIATE_TEST_SUITE_P(Scenario, ReverseRefundLost, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "store_took_it" : "store_never_got_it"; });

// With the demo's own rights: the store manager is offered the reverse
// checkout of the paid A003, the store's cashier is not.
TEST_F(ReverseCheckout, the_demos_store_manager_is_offered_the_reverse_checkout_of_a_paid_order) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAsTheManager(terminal()));
    // The manager's store works in shifts: the sign-in may ask for the float first.
    const QString floatHint = u"无备用金时，请输入0"_s;
    if (terminal().waitText(floatHint, std::chrono::seconds(5))) {
        terminal().tapKey(u"0"_s);
        terminal().tapText(u"开班"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(floatHint) == nullptr; }, u"the float dialog closed"_s));
    }
    terminal().tapText(u"订单管理"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kReopened));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitText(kReopenedNo)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"反结账"_s)) << shown().toStdString();
    EXPECT_TRUE(reopened()[u"canReverseCheckout"].toBool());
    terminal().screenshot(u"reverse_checkout_offered"_s);
    terminal().expectNotLoading(u"on the order's detail"_s);
}

TEST_F(ReverseCheckout, the_demos_cashier_is_not_offered_the_reverse_checkout) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    terminal().tapText(u"订单管理"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kReopened));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitText(kReopenedNo)) << shown().toStdString();
    terminal().expectNotLoading(u"on the order's detail"_s);
    EXPECT_EQ(terminal().findText(u"反结账"_s), nullptr) << shown().toStdString();
}

}  // namespace
}  // namespace kelo::scenario
