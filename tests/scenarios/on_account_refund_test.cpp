// A credit customer's account and a collected payment refunded: from the
// side menu's on-account page, 张会计's View Details shows the holder, the
// three amount cards and the account's records (charges, repayments and the
// voided one); on the collected payments tab the 20.00 repayment's detail
// drawer refunds it with a note: the busy store refuses the first try (the
// cashier reads why, the drawer stays), the second is taken, the repayment
// reads refunded and the charges it wrote off are owed again.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "store_faults.h"
#include "table_steps.h"

#include "pages/on_account/on_account.h"
#include "pages/on_account/order/order_list.h"
#include "pages/on_account/person/details.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include "support/layout_check.h"

#include <QPointer>
#include <QSet>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kRefundPath = u"api/store/v1/onAccount/repayment-order-refund"_s;
constexpr qint64 kFirstHolder = 601;  // 张会计

class OnAccountRefund : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The shown widget named `name` inside the grid's row `row`.
    QWidget* inRow(KeloTable* grid, int row, const QString& name) {
        QWidget* w = grid ? grid->rowWidget(row) : nullptr;
        if (!w) return nullptr;
        for (QWidget* b : w->findChildren<QWidget*>(name))
            if (CashierTerminal::shownAndReachable(b)) return b;
        return nullptr;
    }
    Json repaymentAtStore(qint64 id) {
        for (const Json& o : store().demo().area(u"onAccount")[u"repayments"].toArray())
            if (o[u"id"].toInt() == id) return o;
        return {};
    }
};

TEST_F(OnAccountRefund, a_holders_details_show_and_a_refused_refund_is_said_before_the_collected_payment_is_refunded) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/on_account"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
    OnAccountPersonList* persons = nullptr;
    int first = -1;
    ASSERT_TRUE(terminal().waitUntil([&] {
        persons = visiblePage<OnAccountPersonList>();
        first = -1;
        if (persons)
            for (int i = 0; i < persons->rows().size(); ++i)
                if (persons->rows()[i].name == u"张会计") first = i;
        return first >= 0 && inRow(persons->grid(), first, u"onAccountViewDetails"_s);
    }, u"张会计 listed"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the holders"_s);

    // The holder's details: the holder, the cards, the records.
    terminal().tap(inRow(persons->grid(), first, u"onAccountViewDetails"_s), u"张会计's View Details"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account/details"_s)) << terminal().route().toStdString();
    OnAccountDetails* details = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        details = visiblePage<OnAccountDetails>();
        return details && details->person().name == u"张会计" && !details->records().isEmpty();
    }, u"the holder's details"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the holder's details"_s);
    EXPECT_EQ(store().sent(u"api/store/v1/onAccount/person-detail"_s).last().queryValue(u"id").value_or(QString()),
              QString::number(kFirstHolder));
    EXPECT_TRUE(shown().contains(u"财务部月结"_s)) << "the holder's remark: " << shown().toStdString();
    int cards = 0;
    for (QWidget* card : details->findChildren<QWidget*>(u"onAccountAmountCard"_s)) cards += card->isVisible() ? 1 : 0;
    EXPECT_EQ(cards, 3);
    QSet<qint64> types;
    for (const auto& r : details->records()) types.insert(r.orderType);
    EXPECT_GE(types.size(), 3) << "charges, repayments and a refund among the records";
    terminal().screenshot(u"holder_details"_s);
    // The records are wider than the screen: dragged to their end, the
    // columns there read whole beside the frozen first and last ones.
    ASSERT_TRUE(dragTableToRightEnd(terminal(), details->grid())) << "the records did not drag to their end";
    test::expectLayoutClean(details, u"the holder's records at their end"_s);
    terminal().screenshot(u"holder_details_dragged_to_the_end"_s);
    auto* header = details->findChild<KeloDrawerHeader*>(u"onAccountDetailsHeader"_s);
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the details' back"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();

    // The collected payments: 张会计's 20.00 repayment.
    terminal().tapText(u"挂账收款"_s);
    OnAccountOrderList* orders = nullptr;
    int row = -1;
    qint64 repaymentId = 0;
    ASSERT_TRUE(terminal().waitUntil([&] {
        orders = visiblePage<OnAccountOrderList>();
        row = -1;
        if (orders && !orders->rp()->busy())
            for (int i = 0; i < orders->rp()->orders().size(); ++i) {
                const auto& o = orders->rp()->orders()[i];
                if (o.personId == kFirstHolder && o.state == 1 && o.price == 20.0) {
                    row = i;
                    repaymentId = o.id;
                }
            }
        return row >= 0 && inRow(orders->grid(), row, u"onAccountOrderViewDetail"_s);
    }, u"the collected payments"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the collected payments"_s);
    terminal().tap(inRow(orders->grid(), row, u"onAccountOrderViewDetail"_s), u"the repayment's View Details"_s);
    // The drawer with the repayment's detail and its Refund.
    ASSERT_TRUE(terminal().waitText(u"收款详情"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"退款"_s)) << shown().toStdString();
    terminal().screenshot(u"collected_payment"_s);

    // Refunded with a note: refused by the busy store first.
    injectFault(store(), "POST", kRefundPath, StoreFault::refusal);
    const auto refundWith = [&](const QString& note) {
        terminal().tapText(u"退款"_s);
        DialogOnAccountRefund* dialog = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<DialogOnAccountRefund>()) != nullptr; },
                                         u"the refund dialog"_s))
            << shown().toStdString();
        auto* field = dialog->findChild<KeloTextField*>(u"onAccountRefundRemark"_s);
        ASSERT_NE(field, nullptr);
        if (field->text().isEmpty()) terminal().type(field, note);
        terminal().tap(dialog->findChild<KeloDialogFooter*>()->confirmButton(), u"the refund's Confirm"_s);
    };
    ASSERT_NO_FATAL_FAILURE(refundWith(u"paid twice"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); }, u"the refusal"_s))
        << shown().toStdString();
    EXPECT_EQ(repaymentAtStore(repaymentId)[u"state"].toInt(), 1) << "not refunded";
    terminal().expectNotLoading(u"after the refused refund"_s);
    // The cashier closes the refund dialog if it is still up and tries again.
    if (auto* open = terminal().findShown<DialogOnAccountRefund>()) {
        const QPointer<DialogOnAccountRefund> alive(open);
        terminal().tap(open->findChild<KeloDialogFooter*>()->confirmButton(), u"the refund's Confirm again"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !alive || !alive->isVisible(); }, u"the refund dialog closed"_s))
            << shown().toStdString();
    } else {
        ASSERT_NO_FATAL_FAILURE(refundWith(u"paid twice"_s));
    }
    ASSERT_TRUE(terminal().waitUntil([&] { return repaymentAtStore(repaymentId)[u"state"].toInt() == 2; }, u"refunded at the store"_s));
    ASSERT_EQ(store().sent(kRefundPath).size(), 2);
    const Json sent = bodyOf(store().sent(kRefundPath).last());
    EXPECT_EQ(sent[u"orderId"].toInt(), repaymentId);
    EXPECT_EQ(sent[u"remark"].toString(), u"paid twice"_s);
    EXPECT_EQ(repaymentAtStore(repaymentId)[u"refundRemark"].toString(), u"paid twice"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"退款成功"_s); }, u"the refund said"_s));
    // The list reads the repayment as refunded.
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (const auto& o : orders->rp()->orders())
            if (o.id == repaymentId) return o.state == 2;
        return false;
    }, u"the repayment refunded in the list"_s))
        << shown().toStdString();
    terminal().screenshot(u"collected_payment_refunded"_s);
}

}  // namespace
}  // namespace kelo::scenario
