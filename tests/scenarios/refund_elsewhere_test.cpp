// A refund whose submission brings no success back while another terminal
// of the store refunds the same order: the cashier has the refund page open,
// the other terminal sends its own refund of the order to the store over
// HTTP (its calc, then its submission, as a terminal sends them), and then
// the cashier confirms. A refusal never reads as done, an answer lost before
// the store acted leaves the page for another try, and one lost after it
// closes the page as refunded, once: what the order has given back is read
// from its own records when the answer does not come, not from what the page
// saw as it opened. The cashier reads what happened; the store's records
// hold each refund once.
#include "demo_seed.h"
#include "lost_answers.h"
#include "order_list_steps.h"
#include "refund_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order/refund/partial/refund_line_tables.h"
#include "support/test_support.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kElsewhereSubmit = u"api/order/v1/refund/submit-refund-data"_s;
const QString kElsewherePartSubmit = u"api/order/v1/refund/submit-part-refund-data"_s;
const QString kElsewhereRecords = u"api/order/v1/refund/detail-new"_s;

class RefundsElsewhere : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    void prepareStore() {
        grantRefundRights(store());
        if (Json* order = store().demo().findOrder(kPaidOrder)) order->set(u"canRefundPartPrice"_s, true);
    }

    // Signs in and shows the paid order in the order list.
    void openPaidOrder() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(openOrderFromList(terminal(), kPaidOrder, u"202612170921300004"_s));
    }

    // The item refund page of the paid order with one coffee chosen.
    OrderRefundPage* oneCoffeeChosen() {
        OrderRefundPage* page = openItemRefund(terminal());
        if (!page) return nullptr;
        chooseUnits(terminal(), page, kCoffeeLine, 1);
        return HasFailure() ? nullptr : page;
    }

    // The other terminal's item refund of `units` of line `lineId`, refund only.
    void itemRefundElsewhere(qint64 lineId, qint64 units) {
        OtherCheckstand(store(), terminal())
            .refundItems(kPaidOrder, {{kCoffeeLine, lineId == kCoffeeLine ? units : 0}, {kTeaLine, lineId == kTeaLine ? units : 0}}, 1);
    }

    qsizetype sentHere(const QString& path) { return sentFromHere(store(), path); }
    Json::Array records() { return refundRecordsAtStore(store(), kPaidOrder); }
    static QStringList goodsOf(const Json& record) { return refundRecordGoods(record); }
    double refundedAtStore() { return scenario::refundedAtStore(store(), kPaidOrder); }
};

// The other terminal refunds the coffee after the page opened; this
// terminal's refund of the same coffee is refused: the cashier reads the
// store's reason, the page stays and follows the store (the coffee fully
// refunded, nothing of it chosen), and the store holds one refund.
TEST_F(RefundsElsewhere, a_refund_refused_after_another_terminal_refunded_the_same_coffee_is_never_told_as_done) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPage> page = oneCoffeeChosen();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(itemRefundElsewhere(kCoffeeLine, 1));
    ASSERT_EQ(records().size(), 1u);

    const qsizetype readsBefore = store().sent(kElsewhereRecords).size();
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"退款数量超过可退数量"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !page || !page->flow()->submitting(); }, u"the refusal settled"_s));
    // A refusal is the store's word that nothing was made: nothing to read after it.
    EXPECT_EQ(store().sent(kElsewhereRecords).size(), readsBefore + 1) << "the records read before the submission";
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"退款申请提交成功"_s);
    // The page follows the store: what is refundable read again, the coffee
    // refunded elsewhere shows fully refunded, nothing of it left chosen.
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return page && page->flow()->infoReads() == 2 && !page->flow()->calcPending() && !page->stepperOf(kCoffeeLine); },
        u"the refundable goods read again"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().findText(u"已退完"_s)) << shown().toStdString();
    EXPECT_EQ(page->flow()->quantityOf(kCoffeeLine), 0);
    EXPECT_EQ(page->flow()->selectedTotal(), 0);
    EXPECT_NE(page->stepperOf(kTeaLine), nullptr) << "the tea is still to refund";
    terminal().screenshot(u"refund_refused_after_elsewhere"_s);
    EXPECT_EQ(sentHere(kElsewhereSubmit), 1);
    // Confirm now asks for goods: nothing goes to the store again.
    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请选择退款商品"_s; }, u"goods asked for"_s))
        << terminal().toast().toStdString();
    EXPECT_EQ(sentHere(kElsewhereSubmit), 1);
    const Json::Array held = records();
    ASSERT_EQ(held.size(), 1u) << "only the other terminal's refund";
    EXPECT_EQ(goodsOf(held[0]), QStringList{u"美式咖啡×1"_s});
    EXPECT_EQ(refundedAtStore(), 10);

    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(
        terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));
    terminal().expectSettled(u"after leaving the refused refund"_s);
}

// The other terminal refunds the tea after the page opened; this
// terminal's coffee refund is lost before the store acted on it: the page
// stays (what the order gave back meanwhile is the tea's, not this refund),
// and the next Confirm refunds the coffee, once.
TEST_F(RefundsElsewhere, a_refund_lost_before_the_store_acted_while_the_tea_was_refunded_elsewhere_is_sent_again_once) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPage> page = oneCoffeeChosen();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(itemRefundElsewhere(kTeaLine, 1));

    injectFault(store(), "POST", kElsewhereSubmit, StoreFault::dropped);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(
        terminal().waitUntil([&] { return sentHere(kElsewhereSubmit) == 1 && (!page || !page->flow()->submitting()); },
                             u"the lost submission settled"_s));
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page)
        << "nothing of this refund was made: the page stays";
    EXPECT_NE(terminal().toast(), u"退款申请提交成功"_s);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(goodsOf(records()[0]), QStringList{u"珍珠奶茶×1"_s});

    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes"_s))
        << shown().toStdString();
    EXPECT_EQ(sentHere(kElsewhereSubmit), 2);
    const Json::Array held = records();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(goodsOf(held[1]), QStringList{u"美式咖啡×1"_s});
    EXPECT_EQ(held[1][u"refundPrice"][u"refundPayPrice"].toReal(), 10);
    EXPECT_EQ(refundedAtStore(), 22);
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

// The other terminal refunds the tea; this terminal's coffee refund is
// taken by the store and its answer lost. The coffee's record proves
// nothing (a checkstand of the same cashier could have left it): the
// result is told unknown with it, never as done; the cashier leaves, and
// the coffee is given back once.
KELO_LOSES_ANSWERS(RefundsElsewhere, a_refund_taken_with_its_answer_lost_while_the_tea_was_refunded_elsewhere_is_told_unknown,
                   {"POST", u"api/order/v1/refund/submit-refund-data"});
TEST_F(RefundsElsewhere, a_refund_taken_with_its_answer_lost_while_the_tea_was_refunded_elsewhere_is_told_unknown) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPage> page = oneCoffeeChosen();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(itemRefundElsewhere(kTeaLine, 1));

    injectFault(store(), "POST", kElsewhereSubmit, StoreFault::dropped, {.storeActs = true});
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return terminal().findText(u"退款结果未知"_s) && (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; },
        u"the unknown result told"_s))
        << shown().toStdString();
    EXPECT_TRUE(alert->contentLabel()->text().contains(u"美式咖啡×1"_s)) << alert->contentLabel()->text().toStdString();
    terminal().closeDialog(u"退款结果未知"_s, u"确定"_s);
    ASSERT_EQ(terminal().findShown<OrderRefundPage>(), page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"退款申请提交成功"_s);
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));
    EXPECT_EQ(sentHere(kElsewhereSubmit), 1) << "sent once";
    const Json::Array held = records();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(goodsOf(held[0]), QStringList{u"珍珠奶茶×1"_s});
    EXPECT_EQ(goodsOf(held[1]), QStringList{u"美式咖啡×1"_s});
    EXPECT_EQ(refundedAtStore(), 22);
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

// The partial refund of the coffee's line: the other terminal gives the
// coffee's 10 back first with the same request; this terminal's is
// refused (nothing left of the line): never told as done.
TEST_F(RefundsElsewhere, a_partial_refund_refused_after_another_terminal_made_the_same_one_is_never_told_as_done) {
    prepareStore();
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    const QPointer<OrderRefundPartial> page = partialRefundOfLine(terminal(), 0, u"10"_s);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->calcResult().refundPrice, 10) << "the split of the coffee";

    // The same request from the other terminal.
    const Json same = page->submitRequest().toJson();
    const Json answer = OtherCheckstand(store(), terminal()).post(kElsewherePartSubmit, same);
    ASSERT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
    ASSERT_EQ(records().size(), 1u);

    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"没有可退款的金额"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !page || !page->submitting(); }, u"the refusal settled"_s));
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPartial>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"部分退款申请提交成功"_s);
    EXPECT_EQ(sentHere(kElsewherePartSubmit), 1);
    EXPECT_EQ(records().size(), 1u) << "only the other terminal's refund";
    EXPECT_EQ(refundedAtStore(), 10);
    // The page follows the store: read and split again, the coffee's line has
    // nothing left to give back, and no amount stands for it.
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return page && page->calcsInFlight() == 0 && refundableOf(page->calcResult().refundGoodsData, kCoffeeLine) == 0; },
        u"split again"_s))
        << shown().toStdString();
    EXPECT_EQ(page->amounts().total, 0);
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; },
                                     u"the page left"_s));
    terminal().expectSettled(u"after leaving the refused partial refund"_s);
}

}  // namespace
}  // namespace kelo::scenario
