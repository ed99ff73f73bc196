// Refunds whose answer is lost, through the real start-up against the demo
// store. A record of the order's shows neither the terminal nor the request,
// so a lost refund is never settled as taken by one: a record new since it
// went with all it sent may be another checkstand's identical refund. The
// cashier is told the result is unknown, with what the records showed; the
// next Confirm reads the records before it sends: nothing like it, it goes;
// a changed choice is sent; the same one is sent again only when the
// cashier, shown the records, says so, also after the cashier left the page
// and came back; and a read that fails before the first submission does not
// hold the refund back. Afterwards the store's records, the requests and the
// amounts on screen agree, and nothing is refunded twice unasked.
#include "demo_seed.h"
#include "lost_answers.h"
#include "order_list_steps.h"
#include "refund_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLostItemSubmit = u"api/order/v1/refund/submit-refund-data"_s;
const QString kLostPartSubmit = u"api/order/v1/refund/submit-part-refund-data"_s;
const QString kLostRecordsRead = u"api/order/v1/refund/detail-new"_s;
const QString kLostPaidOrderNo = u"202612170921300004"_s;
const QString kLostUnknownTitle = u"退款结果未知"_s;
const QString kLostOpenTitle = u"有退款结果未知"_s;
const QString kLostSubmitted = u"退款申请提交成功"_s;

class RefundLostAnswers : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The paid order, open to a partial refund too, in the order list's detail.
    void openPaidOrder() {
        grantRefundRights(store());
        if (Json* order = store().demo().findOrder(kPaidOrder)) order->set(u"canRefundPartPrice"_s, true);
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(openOrderFromList(terminal(), kPaidOrder, kLostPaidOrderNo));
    }

    // Confirm on a refund still without proof: the records read first and
    // the cashier asked over them (`asked`), who declines; nothing is sent,
    // nothing reads as done, and the page is left.
    void declineSendingAgain(const QPointer<OrderRefundPage>& page, QString* asked) {
        const qsizetype reads = store().sent(kLostRecordsRead).size();
        const qsizetype sent = store().sent(kLostItemSubmit).size();
        terminal().tap(page->confirmButton(), u"Confirm"_s);
        ASSERT_TRUE(terminal().waitText(u"再次提交"_s)) << shown().toStdString();
        EXPECT_GT(store().sent(kLostRecordsRead).size(), reads) << "the records read first";
        *asked = readAlert(kLostOpenTitle, u"取消"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !page || !page->flow()->submitting(); }, u"the question settled"_s));
        ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
        EXPECT_NE(terminal().toast(), kLostSubmitted);
        EXPECT_EQ(store().sent(kLostItemSubmit).size(), sent) << "nothing sent";
        terminal().tap(page->cancelButton(), u"Cancel"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                         u"the page left"_s));
    }

    // Three teas sold in cash at the counter, the order open in the order
    // list's detail: its id in `orderId`.
    void threeTeasSold(qint64* orderId) {
        grantRefundRights(store());
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        const QSet<qint64> before = orderIds(store());
        for (int i = 0; i < 3; ++i) terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 3"_s); },
                                         u"three teas"_s))
            << terminal().bagLines().join(u'\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        Json* sold = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (sold = newOrder(store(), before)) != nullptr; }, u"the sale"_s));
        *orderId = (*sold)[u"id"].toInt();
        ASSERT_NO_FATAL_FAILURE(openOrderFromList(terminal(), *orderId, (*sold)[u"orderNo"].toString()));
    }

    // The paid order's item refund page with `units` of line `lineId` chosen.
    OrderRefundPage* paidOrderRefundOf(qint64 lineId, int units) {
        openPaidOrder();
        OrderRefundPage* page = HasFailure() ? nullptr : openItemRefund(terminal());
        if (page) chooseUnits(terminal(), page, lineId, units);
        return HasFailure() ? nullptr : page;
    }

    // The next submission to `path` is lost (the store acts on it first when
    // `storeActs`), and so is the records read after it.
    void loseNextAnswer(const QString& path, bool storeActs) {
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = storeActs});
        injectFault(store(), "GET", kLostRecordsRead, StoreFault::http500, {.after = 1});
    }

    // The alert titled `title`, its message, and the alert closed by
    // `button`; "" and a failure when none shows.
    QString readAlert(const QString& title, const QString& button = u"确定"_s) {
        KeloAlertCustom* alert = nullptr;
        const bool came = terminal().waitUntil(
            [&] { return terminal().findText(title) && (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; },
            u"the alert "_s + title);
        EXPECT_TRUE(came) << "no alert " << title.toStdString() << ": " << shown().toStdString() << " / toast "
                          << terminal().toast().toStdString();
        if (!came) return {};
        const QString content = alert->contentLabel()->text();
        terminal().screenshot(u"alert"_s);
        terminal().closeDialog(title, button);
        return content;
    }

    // Confirm on the page, and the page closes as refunded.
    void confirmUntilClosed(QWidget* confirm) {
        terminal().tap(confirm, u"Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return !terminal().findShown<OrderRefundPage>() && !terminal().findShown<OrderRefundPartial>(); },
            u"the refund page closes"_s))
            << shown().toStdString();
    }

    // The paid order's records hold the coffee, then the tea, each once, and
    // its refund details show the 22 given back.
    void expectCoffeeThenTeaRefundedOnce() {
        const Json::Array records = refundRecordsAtStore(store(), kPaidOrder);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(refundRecordGoods(records[0]), QStringList{u"美式咖啡×1"_s});
        EXPECT_EQ(refundRecordGoods(records[1]), QStringList{u"珍珠奶茶×1"_s});
        EXPECT_EQ(refundedAtStore(store(), kPaidOrder), 22);
        EXPECT_EQ(refundedOnScreen(), u"￥22"_s);
    }

    // The toasts that come up from `act` on until `done` holds of them (one
    // already up is not among them), each as it comes up.
    QStringList toastsOf(const std::function<void()>& act, const std::function<bool(const QStringList&)>& done,
                         const QString& what) {
        QStringList toasts;
        QString last = terminal().toast();
        const auto seen = [&] {
            const QString now = terminal().toast();
            if (now != last && !now.isEmpty()) toasts << now;
            last = now;
        };
        act();
        const bool came = terminal().waitUntil(
            [&] {
                seen();
                return done(toasts);
            },
            what);
        EXPECT_TRUE(came) << what.toStdString() << ": " << shown().toStdString();
        return toasts;
    }

    // What the order's refund details show as refunded in all, once loaded.
    QString refundedOnScreen() {
        if (!terminal().waitText(u"退款详情"_s)) return u"no refund details"_s;
        terminal().tapText(u"退款详情"_s);
        RefundInfoDrawer* drawer = nullptr;
        if (!terminal().waitUntil([&] { return (drawer = terminal().findShown<RefundInfoDrawer>()) && drawer->loaded(); },
                                  u"the refund records drawer"_s))
            return u"no drawer"_s;
        QString amount;
        for (const RefundInfoCardItem* row : drawer->refundedCard()->rows())
            if (row->label() == u"退款金额"_s) amount = row->value();
        drawer->closeDrawer();
        terminal().waitUntil([&] { return terminal().findShown<RefundInfoDrawer>() == nullptr; }, u"the drawer closed"_s);
        return amount;
    }
};

// A refund's answer lost, the records read after it: the outcome is told
// once, as they show it. The coffee's, which the store took, shows a new
// record like it, which another checkstand could have made the same: told
// unknown with that record, never done and with no failure over it; the
// tea's, lost before the store acted, tells the lost answer's failure once,
// with no unknown result, and goes at the next Confirm.
KELO_LOSES_ANSWERS(RefundLostAnswers, a_lost_answer_is_told_once_as_the_records_show_it,
                   {"POST", u"api/order/v1/refund/submit-refund-data"});
TEST_F(RefundLostAnswers, a_lost_answer_is_told_once_as_the_records_show_it) {
    QPointer<OrderRefundPage> page = paidOrderRefundOf(kCoffeeLine, 1);
    ASSERT_NE(page, nullptr);
    injectFault(store(), "POST", kLostItemSubmit, StoreFault::dropped, {.storeActs = true});
    QString alike;
    QStringList told = toastsOf([&] { terminal().tap(page->confirmButton(), u"Confirm"_s); },
                                [&](const QStringList&) { return terminal().findText(kLostUnknownTitle) != nullptr; },
                                u"the unknown result told"_s);
    EXPECT_TRUE(told.isEmpty()) << told.join(u" | ").toStdString();
    alike = readAlert(kLostUnknownTitle);
    EXPECT_TRUE(alike.contains(u"其中与本次相同"_s) && alike.contains(u"美式咖啡×1"_s)) << alike.toStdString();
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u);
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));

    tapItemRefund(terminal());
    EXPECT_TRUE(readAlert(kLostOpenTitle).contains(u"美式咖啡×1"_s));
    page = itemRefundReady(terminal());
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, kTeaLine, 1));
    injectFault(store(), "POST", kLostItemSubmit, StoreFault::dropped);
    const qsizetype reads = store().sent(kLostRecordsRead).size();
    // Read before and after it, and told as the outcome is known.
    told = toastsOf([&] { terminal().tap(page->confirmButton(), u"Confirm"_s); },
                    [&](const QStringList& toasts) {
                        return store().sent(kLostRecordsRead).size() >= reads + 2 && !page->flow()->submitting() &&
                               !toasts.isEmpty();
                    },
                    u"the lost refund read after it and told"_s);
    ASSERT_EQ(told.size(), 1) << told.join(u" | ").toStdString();
    EXPECT_TRUE(told[0].contains(u"网络连接异常"_s)) << told[0].toStdString();
    EXPECT_EQ(terminal().findText(kLostUnknownTitle), nullptr) << "known not made: no unknown result";
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u) << "the tea not given back";

    ASSERT_NO_FATAL_FAILURE(confirmUntilClosed(page->confirmButton()));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == kLostSubmitted; }, u"the refund told"_s));
    EXPECT_EQ(sentFromHere(store(), kLostItemSubmit), 3) << "the coffee once, the tea lost and sent again";
    ASSERT_NO_FATAL_FAILURE(expectCoffeeThenTeaRefundedOnce());
    terminal().expectSettled(u"after the refunds"_s);
}

// The coffee's refund is taken with its answer lost and its result not
// known; the cashier chooses the tea instead. Confirm finds the coffee's
// refund made, sends the tea, and the order has given back both, once.
TEST_F(RefundLostAnswers, a_choice_changed_after_an_unknown_result_is_sent_and_the_earlier_refund_counted_once) {
    QPointer<OrderRefundPage> page = paidOrderRefundOf(kCoffeeLine, 1);
    ASSERT_NE(page, nullptr);
    loseNextAnswer(kLostItemSubmit, true);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    const QString told = readAlert(kLostUnknownTitle);
    EXPECT_TRUE(told.contains(u"美式咖啡×1"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"提交前订单有0笔退款"_s)) << told.toStdString();
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), kLostSubmitted);
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u) << "the store took the coffee";

    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, kCoffeeLine, 0));
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, kTeaLine, 1));
    ASSERT_NO_FATAL_FAILURE(confirmUntilClosed(page->confirmButton()));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == kLostSubmitted; }, u"the refund told"_s));

    const auto sent = store().sent(kLostItemSubmit);
    ASSERT_EQ(sent.size(), 2) << "the coffee, then the tea";
    EXPECT_EQ(bodyOf(sent[1])[u"refundCashPrice"].toReal(), 12);
    ASSERT_NO_FATAL_FAILURE(expectCoffeeThenTeaRefundedOnce());
    terminal().expectSettled(u"after the refunds"_s);
}

// Three teas sold in cash; one tea's refund is taken with its answer lost
// and its result not known, and the cashier leaves the page. Opened again,
// the page tells the open refund; the tea chosen again and confirmed is
// that refund, still without proof: the records are read and shown, and the
// cashier declines to send it again: one tea is given back.
TEST_F(RefundLostAnswers, a_page_left_and_opened_again_tells_the_open_refund_and_refunds_it_once) {
    qint64 orderId = 0;
    ASSERT_NO_FATAL_FAILURE(threeTeasSold(&orderId));
    const qint64 teas = orderId * 100 + 1;
    QPointer<OrderRefundPage> page = openItemRefund(terminal());
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, teas, 1));
    loseNextAnswer(kLostItemSubmit, true);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    EXPECT_TRUE(readAlert(kLostUnknownTitle).contains(u"珍珠奶茶×1"_s));
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));

    tapItemRefund(terminal());
    const QString open = readAlert(kLostOpenTitle);
    EXPECT_TRUE(open.contains(u"珍珠奶茶×1"_s)) << open.toStdString();
    page = itemRefundReady(terminal());
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, teas, 1));
    // The same refund, still without proof: the records shown, the cashier
    // decides; declined, nothing goes.
    QString asked;
    ASSERT_NO_FATAL_FAILURE(declineSendingAgain(page, &asked));
    EXPECT_TRUE(asked.contains(u"珍珠奶茶×1"_s) && asked.contains(u"其中与本次相同"_s)) << asked.toStdString();

    EXPECT_EQ(store().sent(kLostItemSubmit).size(), 1) << "sent once";
    const Json::Array records = refundRecordsAtStore(store(), orderId);
    ASSERT_EQ(records.size(), 1u) << "one tea given back, once";
    EXPECT_EQ(refundRecordGoods(records[0]), QStringList{u"珍珠奶茶×1"_s});
    EXPECT_EQ(refundedAtStore(store(), orderId), 12);
    EXPECT_EQ(refundedOnScreen(), u"￥12"_s);
    terminal().expectSettled(u"after the refund"_s);
}

// The records cannot be read before the first submission: the coffee's
// refund goes all the same. Then the tea's, with the read before it failing
// and its answer lost after the store took it: a record of the tea is there
// but nothing tells it from an earlier one, so its result is not known, and
// Confirm again sends nothing. Each is given back once.
TEST_F(RefundLostAnswers, a_records_read_that_fails_before_the_first_submission_holds_no_refund_back) {
    QPointer<OrderRefundPage> page = paidOrderRefundOf(kCoffeeLine, 1);
    ASSERT_NE(page, nullptr);
    injectFault(store(), "GET", kLostRecordsRead, StoreFault::http500);
    ASSERT_NO_FATAL_FAILURE(confirmUntilClosed(page->confirmButton()));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == kLostSubmitted; }, u"the refund told"_s));
    ASSERT_EQ(store().sent(kLostItemSubmit).size(), 1);
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u);

    page = openItemRefund(terminal());
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, kTeaLine, 1));
    injectFault(store(), "GET", kLostRecordsRead, StoreFault::http500);
    injectFault(store(), "POST", kLostItemSubmit, StoreFault::dropped, {.storeActs = true});
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    const QString told = readAlert(kLostUnknownTitle);
    EXPECT_TRUE(told.contains(u"订单现有2笔退款"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"珍珠奶茶×1 ￥12"_s)) << told.toStdString();
    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    const QString again = readAlert(kLostOpenTitle, u"取消"_s);
    EXPECT_TRUE(again.contains(u"珍珠奶茶×1"_s) && again.contains(u"订单现有2笔退款"_s)) << again.toStdString();
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));

    EXPECT_EQ(store().sent(kLostItemSubmit).size(), 2) << "the coffee and the tea, each once";
    const Json::Array records = refundRecordsAtStore(store(), kPaidOrder);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(refundRecordGoods(records[1]), QStringList{u"珍珠奶茶×1"_s});
    EXPECT_EQ(refundedAtStore(store(), kPaidOrder), 22);
    EXPECT_EQ(refundedOnScreen(), u"￥22"_s) << "the detail read again as the page was left";
    terminal().expectSettled(u"after the refunds"_s);
}

// The coffee's refund is lost before the store acted, its result not
// known; meanwhile the other checkstand refunds the coffee, with restock.
// That record is not this refund (this one is refund only): Confirm sends
// the coffee's refund, which the store refuses (nothing of it is left),
// and the cashier is never told it was done.
TEST_F(RefundLostAnswers, another_checkstands_refund_of_the_same_coffee_in_the_window_never_stands_in_for_this_one) {
    QPointer<OrderRefundPage> page = paidOrderRefundOf(kCoffeeLine, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->flow()->refundType(), 1) << "refund only, the brand's choice preselected";
    loseNextAnswer(kLostItemSubmit, false);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    readAlert(kLostUnknownTitle);

    OtherCheckstand other(store(), terminal());
    ASSERT_NO_FATAL_FAILURE(other.refundItems(kPaidOrder, {{kCoffeeLine, 1}, {kTeaLine, 0}}, 2));
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u);

    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"退款数量超过可退数量"_s); },
                                     u"the store's refusal told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !page || !page->flow()->submitting(); }, u"the refusal settled"_s));
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), kLostSubmitted);
    EXPECT_EQ(sentFromHere(store(), kLostItemSubmit), 2) << "lost, then sent again and refused";
    const Json::Array records = refundRecordsAtStore(store(), kPaidOrder);
    ASSERT_EQ(records.size(), 1u) << "only the other checkstand's refund";
    EXPECT_EQ(records[0][u"refundType"].toInt(), 2);
    EXPECT_EQ(refundedAtStore(store(), kPaidOrder), 10);
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the page left"_s));
    terminal().expectSettled(u"after leaving the refused refund"_s);
}

// The coffee's refund is taken with its answer lost and its result not
// known; meanwhile the other checkstand refunds the tea. Confirm finds a
// coffee record new since it went, which proves nothing: the cashier is
// shown it and asked, declines, and the order has given back each once.
TEST_F(RefundLostAnswers, a_refund_taken_while_another_checkstand_refunded_the_tea_is_the_cashiers_to_decide_at_the_next_confirm) {
    QPointer<OrderRefundPage> page = paidOrderRefundOf(kCoffeeLine, 1);
    ASSERT_NE(page, nullptr);
    loseNextAnswer(kLostItemSubmit, true);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    readAlert(kLostUnknownTitle);
    OtherCheckstand other(store(), terminal());
    ASSERT_NO_FATAL_FAILURE(other.refundItems(kPaidOrder, {{kCoffeeLine, 0}, {kTeaLine, 1}}, 1));

    QString asked;
    ASSERT_NO_FATAL_FAILURE(declineSendingAgain(page, &asked));
    EXPECT_TRUE(asked.contains(u"美式咖啡×1"_s) && asked.contains(u"订单现有2笔退款"_s)) << asked.toStdString();
    EXPECT_EQ(sentFromHere(store(), kLostItemSubmit), 1) << "sent once";
    ASSERT_NO_FATAL_FAILURE(expectCoffeeThenTeaRefundedOnce());
    terminal().expectSettled(u"after the refund"_s);
}

// A partial refund of the coffee's line, 10 in cash, is lost before the
// store acted; meanwhile the other checkstand refunds 10 in cash of the
// tea's line, the same mode, amount and reason. That record is another
// line's: Confirm sends the coffee's refund, which the store takes.
TEST_F(RefundLostAnswers, another_checkstands_partial_refund_of_another_line_in_the_window_never_stands_in_for_this_one) {
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    QPointer<OrderRefundPartial> page = partialRefundOfLine(terminal(), 0, u"10"_s);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->submitRequest().refundData.size(), 1);
    loseNextAnswer(kLostPartSubmit, false);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    readAlert(kLostUnknownTitle);

    OtherCheckstand other(store(), terminal());
    RefundPartialSubmitReq theirs = page->submitRequest();
    theirs.refundData = {RefundPartialGoodsData{.orderGoodsId = kTeaLine}};
    Json calc = page->calcBody();
    calc.set(u"partRefundGoods"_s, Json::array({Json::object({{u"orderGoodsId"_s, kTeaLine}})}));
    ASSERT_EQ(other.post(u"api/order/v1/refund/calc-refund-data"_s, calc)[u"code"].toInt(), 0);
    ASSERT_EQ(other.post(kLostPartSubmit, theirs.toJson())[u"code"].toInt(), 0);
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u);

    ASSERT_NO_FATAL_FAILURE(confirmUntilClosed(page->confirmButton()));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"部分退款申请提交成功"_s; }, u"the refund told"_s));
    EXPECT_EQ(sentFromHere(store(), kLostPartSubmit), 2) << "lost, then sent again";
    const Json::Array records = refundRecordsAtStore(store(), kPaidOrder);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(refundRecordGoods(records[0]), QStringList{u"珍珠奶茶×0"_s}) << "a partial refund names its line, no units";
    EXPECT_EQ(refundRecordGoods(records[1]), QStringList{u"美式咖啡×0"_s});
    EXPECT_EQ(records[1][u"refundPrice"][u"refundCashPrice"].toReal(), 10);
    EXPECT_EQ(refundedAtStore(store(), kPaidOrder), 20);
    EXPECT_EQ(refundedOnScreen(), u"￥20"_s);
    terminal().expectSettled(u"after the partial refund"_s);
}

// Three teas sold; one tea's refund is lost before the store hears it, while
// the other checkstand, signed in as the same cashier, refunds one tea the
// very same way in the window. Its record is new and shows every field this
// refund sent, yet another terminal made it: the cashier is told the result
// is unknown with that record, never "done". Confirm reads the records and
// asks; the cashier sends it again, and the store holds both refunds meant.
TEST_F(RefundLostAnswers, an_identical_refund_from_another_checkstand_in_the_window_is_no_proof_of_this_one) {
    qint64 orderId = 0;
    ASSERT_NO_FATAL_FAILURE(threeTeasSold(&orderId));
    const qint64 teas = orderId * 100 + 1;
    QPointer<OrderRefundPage> page = openItemRefund(terminal());
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), page, teas, 1));

    // Ours never reaches the store; the other checkstand's identical one does, as it sends it.
    demo::DemoStore* demo = &store().demo();
    fixture::FixtureRule rule{.method = "POST", .path = kLostItemSubmit, .times = 1};
    rule.respond = [demo](fixture::RecordedRequest r) {
        for (auto& [name, value] : r.headers)
            if (name.compare("X-Device", Qt::CaseInsensitive) == 0) value = OtherCheckstand::kDevice;
        (void)demo->respond(r);
        return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
    };
    store().backend().addRule(std::move(rule));
    const QStringList told = toastsOf([&] { terminal().tap(page->confirmButton(), u"Confirm"_s); },
                                      [&](const QStringList&) { return terminal().findText(kLostUnknownTitle) != nullptr; },
                                      u"the unknown result told"_s);
    EXPECT_FALSE(told.contains(kLostSubmitted)) << "told refunded on the other checkstand's record";
    const QString unknown = readAlert(kLostUnknownTitle);
    EXPECT_TRUE(unknown.contains(u"其中与本次相同"_s) && unknown.contains(u"珍珠奶茶×1"_s)) << unknown.toStdString();
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPage>() == page) << "the page stays";
    ASSERT_EQ(refundRecordsAtStore(store(), orderId).size(), 1u) << "only the other checkstand's";

    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitText(u"再次提交"_s)) << shown().toStdString();
    EXPECT_EQ(sentFromHere(store(), kLostItemSubmit), 1) << "nothing sent before the cashier says so";
    readAlert(kLostOpenTitle, u"再次提交"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; },
                                     u"the refund page closes as refunded"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == kLostSubmitted; }, u"the refund told"_s));
    EXPECT_EQ(sentFromHere(store(), kLostItemSubmit), 2) << "lost, then sent again on the cashier's word";
    EXPECT_EQ(refundRecordsAtStore(store(), orderId).size(), 2u) << "both refunds meant";
    EXPECT_EQ(refundedAtStore(store(), orderId), 24);
    EXPECT_EQ(refundedOnScreen(), u"￥24"_s);
    terminal().expectSettled(u"after the refunds"_s);
}

// A partial refund of the coffee's line, 10 in cash, taken with its answer
// lost: told unknown with the record the store now holds, never done, and
// not sent again at the next Confirm without the cashier's word.
KELO_LOSES_ANSWERS(RefundLostAnswers, a_partial_refund_taken_with_its_answer_lost_is_told_unknown_and_given_back_once,
                   {"POST", u"api/order/v1/refund/submit-part-refund-data"});
TEST_F(RefundLostAnswers, a_partial_refund_taken_with_its_answer_lost_is_told_unknown_and_given_back_once) {
    ASSERT_NO_FATAL_FAILURE(openPaidOrder());
    QPointer<OrderRefundPartial> page = partialRefundOfLine(terminal(), 0, u"10"_s);
    ASSERT_NE(page, nullptr);
    injectFault(store(), "POST", kLostPartSubmit, StoreFault::dropped, {.storeActs = true});
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    const QString told = readAlert(kLostUnknownTitle);
    EXPECT_TRUE(told.contains(u"其中与本次相同"_s)) << told.toStdString();
    ASSERT_TRUE(page && terminal().findShown<OrderRefundPartial>() == page) << "the page stays";
    EXPECT_NE(terminal().toast(), u"部分退款申请提交成功"_s);
    terminal().tap(page->confirmButton(), u"Confirm again"_s);
    readAlert(kLostOpenTitle, u"取消"_s);
    EXPECT_EQ(sentFromHere(store(), kLostPartSubmit), 1) << "sent once";
    ASSERT_EQ(refundRecordsAtStore(store(), kPaidOrder).size(), 1u);
    EXPECT_EQ(refundedAtStore(store(), kPaidOrder), 10);
    terminal().tap(page->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; }, u"the page left"_s));
    terminal().expectSettled(u"after the partial refund"_s);
}

}  // namespace
}  // namespace kelo::scenario
