// A table's paid order checked out again, with its service fees: the order
// of table A01 (two cups of 多肉葡萄 at 16.00 for three guests, charged the
// per-order fee of 5.00) is reopened from the order list; its fee shows under
// its lines. A cup is returned and the order refunded; then the Service Fee
// button lists the table's fees with the per-order one chosen, and the
// cashier adds the cover charge (2.00 a guest): the bill prices the kept
// cup and both fees, 16 + 5 + 6 = 27, paid in cash. The refund is refused
// once by the back-end on the way (said, the dialog stays, then given).
#include "demo_seed.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "pages/order/dialogs/order_settlement_reverse_dialog.h"
#include "pages/settlement/page/reverse/settlement_reverse_goods_ls.h"
#include "pages/settlement/page/reverse/settlement_reverse_order_info.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_field.h"

#include <QLabel>
#include <QLocale>
#include <QUrlQuery>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The seeded paid order that a table's order is made from, and table A01.
constexpr qint64 kCounterOrder = 70003;
constexpr qint64 kReopenedTable = 101;
const QString kFeeSetPath = u"api/store/v1/assistant/desk/getServiceFee"_s;

class ReverseServiceFee : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The table's order as the store keeps it once paid: 32.00 of goods and
    // the per-order fee of 5.00, for three guests, paid 37.00 in cash.
    qint64 seedTableOrder() {
        Json order = *store().demo().findOrder(kCounterOrder);
        for (const char16_t* key : {u"id", u"orderNo", u"createTime", u"orderTime"}) order.remove(QString::fromUtf16(key));
        order.set(u"payTime"_s, QLocale::c().toString(Clock::now(), u"yyyy-MM-dd HH:mm:ss"_s));
        order.set(u"code"_s, u"A011"_s);
        order.set(u"orderType"_s, 2);
        order.set(u"deskId"_s, kReopenedTable);
        order.set(u"deskOrderId"_s, 30999);
        order.set(u"storeDeskTitle"_s, u"A01"_s);
        order.set(u"storeAreaName"_s, u"大厅"_s);
        order.set(u"diningNum"_s, 3);
        order.set(u"servicePrice"_s, 5.0);
        order.set(u"payPrice"_s, 37.0);
        order.set(u"cashPrice"_s, 37.0);
        order.set(u"orderIncome"_s, 37.0);
        order.set(u"shouldPrice"_s, 37.0);
        order.set(u"serviceGoods"_s,
                  Json::object({{u"serviceType0"_s, Json::object({{u"autoAddOrder"_s, 1}, {u"basePrice"_s, 5.0},
                                                                  {u"cashierDiscount"_s, 0}, {u"creditDiscount"_s, 0},
                                                                  {u"id"_s, 1}, {u"name"_s, u"服务费"_s},
                                                                  {u"serviceDiscount"_s, 0}, {u"price"_s, 5.0},
                                                                  {u"total"_s, 1}, {u"invalid"_s, false}})}}));
        return store().demo().addOrder(order)[u"id"].toInt();
    }
    QStringList feeNames(const SettlementReverseGoodsLs* goods) {
        QStringList names;
        for (const DeskServiceFeeInShoppingBag* row : goods->findChildren<DeskServiceFeeInShoppingBag*>())
            if (row->isVisible()) names << row->fee().name;
        names.sort();
        return names;
    }
    static DeskServiceFeeItem* feeRow(const DeskServiceFeeSelector* selector, const QString& name) {
        for (DeskServiceFeeItem* row : selector->items())
            for (const QLabel* label : row->findChildren<QLabel*>())
                if (label->text() == name) return row;
        return nullptr;
    }
};

TEST_F(ReverseServiceFee, a_tables_paid_order_is_checked_out_again_with_the_cover_charge_added) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandOrder.refund"_s,
                               u"CheckstandOrder.reverseCheckout"_s, u"CheckstandPay.cashDrawer"_s});
    const qint64 paidId = seedTableOrder();
    ASSERT_GT(paidId, 0);
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), paidId));
    ASSERT_FALSE(HasFailure());
    terminal().expectNotLoading(u"after the order's detail"_s);

    terminal().tapText(u"反结账"_s);
    OrderSettlementReverseDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<OrderSettlementReverseDialog>()) != nullptr; },
                                     u"the reverse checkout dialog"_s));
    terminal().type(dialog->field(), u"more guests"_s);
    terminal().tap(dialog->footer()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kConfirmPath).isEmpty(); }, u"the first confirm"_s));
    terminal().expectNotLoading(u"on the reverse checkout"_s);
    const Json first = bodyOf(store().sent(kConfirmPath).first());
    EXPECT_EQ(first[u"reverseCheckoutOrderId"].toInt(), paidId);
    EXPECT_EQ(first[u"deskId"].toInt(), kReopenedTable);

    // The order's fee is listed under its lines; no Service Fee button before the refund.
    SettlementReverseGoodsLs* goods = nullptr;
    SettlementReverseOrderInfo* bill = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        goods = terminal().findShown<SettlementReverseGoodsLs>();
        bill = terminal().findShown<SettlementReverseOrderInfo>();
        return goods && bill && goods->returnButton()->isVisible() && feeNames(goods) == QStringList{u"服务费"_s};
    }, u"the paid line and its fee"_s)) << shown().toStdString();
    EXPECT_FALSE(goods->feeButtonRow()->isVisible());
    EXPECT_TRUE(store().sent(kFeeSetPath).isEmpty());

    // One cup returned, the order refunded.
    terminal().tap(goods->returnButton(), u"Return"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return bill->returnPanel()->isVisible() && bill->returnPanel()->width() == 320; },
                                     u"the return panel"_s));
    terminal().tap(bill->panelConfirm(), u"the return panel's Confirm"_s);
    terminal().expectNotLoading(u"after the return"_s);
    terminal().tap(bill->refundButton(), u"Refund"_s);
    SettlementReverseRefundDialog* refund = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (refund = terminal().findShown<SettlementReverseRefundDialog>()) != nullptr; },
                                     u"the refund dialog"_s));
    // The back-end refuses the refund once: said, the dialog stays, and no
    // Service Fee button comes before the refund is made.
    const QString cancelPath = u"api/store/v1/assistant/order/cancel"_s;
    injectFault(store(), "POST", cancelPath, StoreFault::refusal);
    terminal().tap(refund->confirmButton(), u"the refund's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(cancelPath).size() == 1; }, u"the refused refund"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused refund"_s);
    ASSERT_EQ(terminal().findShown<SettlementReverseRefundDialog>(), refund) << "the dialog stays for another try";
    EXPECT_FALSE(goods->feeButtonRow()->isVisible());
    // Its Confirm is greyed until the refused step has ended: the cashier
    // taps it again once it is not.
    ASSERT_TRUE(terminal().waitUntil([&] { return !refund->confirmButton()->isButtonDisabled(); },
                                     u"the refund's Confirm ready again"_s));
    terminal().tap(refund->confirmButton(), u"the refund's Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SettlementReverseRefundDialog>() == nullptr; },
                                     u"the refund dialog closes"_s));
    EXPECT_EQ(store().sent(cancelPath).size(), 2);
    terminal().expectNotLoading(u"after the refund"_s);

    // Now the button: it loads the table's fees by the paid order.
    DeskServiceFeeBtn* button = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        button = goods->feeButton();
        return button && CashierTerminal::shownAndReachable(button->button());
    }, u"the Service Fee button"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(kFeeSetPath).size(), 1);
    const QUrlQuery query(store().sent(kFeeSetPath).first().query);
    EXPECT_EQ(query.queryItemValue(u"afterOrderId"_s).toLongLong(), paidId);
    terminal().expectNotLoading(u"after the fees loaded"_s);
    terminal().screenshot(u"reverse_checkout_service_fee_button"_s);

    // The cover charge for the order's three guests; the confirm after it is refused once.
    terminal().tap(button->button(), u"Service Fee"_s);
    DeskServiceFeeSelector* selector = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (selector = terminal().findShown<DeskServiceFeeSelector>()) != nullptr; },
                                     u"the fee selector"_s));
    ASSERT_EQ(selector->items().size(), 5) << "the store's five fees";
    DeskServiceFeeItem* perOrder = feeRow(selector, u"服务费"_s);
    DeskServiceFeeItem* cover = feeRow(selector, u"茶位费"_s);
    ASSERT_TRUE(perOrder && cover) << shown().toStdString();
    EXPECT_TRUE(perOrder->radio()->isChecked()) << "the fee the order was charged";
    EXPECT_FALSE(cover->radio()->isChecked());
    terminal().tap(cover->toggleArea(), u"the cover charge"_s);
    // A toggled row shows its fee anew: it is found again.
    ASSERT_TRUE(terminal().waitUntil([&] {
        DeskServiceFeeItem* row = feeRow(selector, u"茶位费"_s);
        return row && row->radio()->isChecked();
    }, u"the cover charge ticked"_s));
    terminal().screenshot(u"reverse_checkout_fee_selector"_s);
    const qsizetype confirmsBefore = store().sent(kConfirmPath).size();
    terminal().tap(selector->footer()->confirmButton(), u"the selector's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskServiceFeeSelector>() == nullptr; },
                                     u"the selector closes"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kConfirmPath).size() > confirmsBefore; }, u"the confirm of the fees"_s));
    terminal().expectNotLoading(u"with the fees chosen"_s);
    const Json sentFees = bodyOf(store().sent(kConfirmPath).last())[u"orderServiceFeeNew"];
    EXPECT_TRUE(sentFees[u"serviceType0"][u"join"].toBool());
    EXPECT_TRUE(sentFees[u"serviceType1"][u"join"].toBool());
    EXPECT_FALSE(sentFees[u"serviceType2"][u"join"].toBool());
    EXPECT_EQ(bodyOf(store().sent(kConfirmPath).last())[u"reverseAfterOrderId"].toInt(), paidId);
    ASSERT_TRUE(terminal().waitUntil([&] { return feeNames(goods) == QStringList{u"服务费"_s, u"茶位费"_s}; }, u"both fees listed"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"服务费总价"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"27"_s)) << shown().toStdString();
    terminal().screenshot(u"reverse_checkout_fees_priced"_s);

    // Paid in cash: the new order carries the kept cup and both fees.
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    const Json* reopened = store().demo().findOrder(paidId);
    ASSERT_TRUE(terminal().waitUntil([&] { return (*reopened)[u"state"].toInt() == -10; }, u"the reopened order closes"_s))
        << shown().toStdString();
    const qint64 replacement = (*reopened)[u"reverseCheckoutNewOrderId"].toInt();
    ASSERT_GT(replacement, 0);
    const Json& paid = *store().demo().findOrder(replacement);
    EXPECT_DOUBLE_EQ(paid[u"goodsPrice"].toReal(), 16.0);
    EXPECT_DOUBLE_EQ(paid[u"servicePrice"].toReal(), 11.0) << "5 for the order, 2 for each of three guests";
    EXPECT_EQ(paid[u"deskId"].toInt(), kReopenedTable);
}

}  // namespace
}  // namespace kelo::scenario
