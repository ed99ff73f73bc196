// The full refund page against the fixture back-end on a 1024 × 700 stack:
// out-of-order calc answers, two calcs per stepper tap (one per report),
// Confirm only over a split that answers the current choice, the authorising
// account kept in the map for every later request, the rights by order type, the tender inputs' clamping and
// report timing, the fee notes, the refund type's default and the failure
// paths; with zh/en screenshots.
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/order/refund/refund_order_info.h"
#include "pages/order/refund/refund_permission.h"
#include "pages/order/refund/refund_price_table.h"
#include "pages/order/refund/order_remark_input.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "pages/order/widgets/refund/refund_price_table_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "refund_fixture.h"
#include "refund_test_support.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>
#include <QPointer>

using namespace kelo;
using namespace kelo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace order_refund_page_test {

// The authorisation test puts this key in the environment as KELO_AES_KEY and then expects the
// typed password to leave the page in another form; the other tests here type no password and run
// without it.
constexpr const char* kPageTestKey = "0123456789abcdef0123456789abcdef";

// The fixture works a whole page (`open`, `confirmOneUnit`) or a tender table with no flow behind
// it (`pushTable`), and reads back what the fixture back-end received. The helpers return values,
// so they can't use ASSERT: a failed wait is recorded with EXPECT and the helper goes on,
// sometimes returning null. A test that uses the returned page has to check it first.
class OrderRefundPageTest : public RefundScreenTest {
protected:
    // Runs even after a test stopped at a failed ASSERT, so the key set by the authorisation test
    // can't reach the next test of the process. The base class tears down last, once this
    // fixture's own change is undone.
    void TearDown() override {
        qunsetenv("KELO_AES_KEY");
        RefundScreenTest::TearDown();
    }
    // Replaces the account's rights, it doesn't add to them: after `permit({counter})`, a later
    // `permit({mall})` leaves the mall right alone. Called without `authorisation`, it also
    // switches the brand's account authorisation off again.
    void permit(const QStringList& keys, bool authorisation = false) {
        scope.read(accountPermRpProvider)->setState(keys);
        // A copy of the state is changed and written back whole, so the other general settings
        // keep their values. Only `refundSetting` is made new, and its remaining fields go to
        // their defaults.
        GeneralSettingInterfaceModel setting = scope.read(generalSettingRpProvider)->state();
        setting.refundSetting = RefundSettingModel{.cashierAccountAuth = authorisation};
        scope.read(generalSettingRpProvider)->setState(setting);
    }
    // Opens the page for `o` and waits for its first split.
    OrderRefundPage* open(const RefundOrder& o, std::optional<qint64> shownType = std::nullopt) {
        // A test may open several pages in turn. Without the reset, the value left by the page
        // before would satisfy a `result.has_value()` wait at once.
        result.reset();
        // The future resolves when the page is gone, so `result` stays empty for as long as the
        // page is open. Tests rely on that to tell "still on the page" from "left with false".
        openFullRefundPage(&stack, {.orderId = o.orderId, .orderType = o.orderType,
                                     .shownOrderType = shownType ? shownType : std::optional<qint64>(o.orderType)})
            .then(&receiver, [this](bool r) { result = r; });
        auto* page = top<OrderRefundPage>();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        // The opening split costs one calc, and it has ended before `open` returns. Calc counts in
        // the tests therefore start at 1. A test that wants the opening calc delayed or refused
        // has to call openFullRefundPage itself, since this wait would fail or hide the state it
        // looks at.
        EXPECT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
        // Lets the events queued by the split run, so that the goods table and its steppers are
        // there when the test goes on.
        QCoreApplication::processEvents();
        return page;
    }
    // In the order of arrival, which gives the indexes their meaning: [0] is the opening calc, [1]
    // and [2] belong to the first stepper tap, [3] and [4] to the second. Clearing the back-end's
    // requests starts the count anew.
    QList<Json> calcBodies() const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(kCalcPath)) out << bodyOf(r);
        return out;
    }
    QList<Json> submissions(const QString& path = kSubmitPath) const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(path)) out << bodyOf(r);
        return out;
    }
    // -1 says that the request has no entry for the line at all. That differs from 0, which the
    // page does send for a line it lists with nothing chosen, so a test expecting 0 also proves
    // that the line was sent.
    static qint64 quantityIn(const Json& body, qint64 id) {
        for (const Json& e : body[u"refundData"].toArray())
            if (e[u"orderGoodsId"].toInt() == id) return e[u"refundTotal"].toInt();
        return -1;
    }
    // A tender table alone on a page of the stack.
    RefundPriceTable* pushTable() {
        // No flow listens to this table, so a report changes nothing by itself: the test gives the
        // answer through `setData`. The layout hands the table to `page`, which means that popping
        // the page takes the table with it, and a pointer kept from here must not be used after
        // that.
        auto* table = new RefundPriceTable;
        auto* page = new QWidget;
        (new QVBoxLayout(page))->addWidget(table);
        stack.pushPage(page);
        return table;
    }
    RefundAddMinus* stepper(OrderRefundPage* page, qint64 id) {
        // Steppers are made when the goods are drawn, not when the page is, hence the wait. On a
        // timeout this returns null after the recorded failure. A line that can't be refunded any
        // more never gets a stepper, so a test for that asks `stepperOf` directly.
        EXPECT_TRUE(waitFor([&] { return page->stepperOf(id) != nullptr; }));
        return page->stepperOf(id);
    }
    // Opens the page for `o`, chooses one unit of its first line (11) and confirms.
    OrderRefundPage* confirmOneUnit(const RefundOrder& o) {
        // Returns right after the tap on Confirm, while the submission is still on its way: the
        // records are read before anything is sent. Callers wait for the request count or for the
        // alert themselves. The total is three calcs by then, one for opening and two for the tap.
        OrderRefundPage* page = open(o);
        if (!page) return nullptr;
        tapNow(stepper(page, 11)->plusButton());
        EXPECT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
        tapNow(page->confirmButton());
        return page;
    }

    // Empty while the page is open. True when the page closed as refunded, or was left with a
    // refund whose fate is unknown; false when it was left and nothing of its refunds can have
    // been made.
    std::optional<bool> result;
};

// Two quick taps give four calcs on top of the opening one, and the first of the four is answered
// last. It asked for one unit (12), the newest for two (24). If the page took answers simply as
// they come, the late 12 would replace the 24 both on screen and in the request.
TEST_F(OrderRefundPageTest, a_late_answer_to_an_earlier_choice_never_stands_over_the_latest_split) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    serveRefundOrder(backend, o);
    OrderRefundPage* page = open(o);
    ASSERT_NE(page, nullptr);
    // The first tap's first calc answers 600 ms late, after the others.
    backend.addRule({.method = "POST", .path = kCalcPath, .delay = 600ms, .times = 1,
                     .respond = [o](const fixture::RecordedRequest& r) {
                         return fixture::FixtureReply{.body = calcAnswer(o, bodyOf(r))};
                     }});
    tapNow(stepper(page, 11)->plusButton());
    EXPECT_FALSE(page->confirmButton()->isButtonDisabled()) << "Confirm is never disabled";
    tapNow(stepper(page, 11)->plusButton());
    // One opening calc and two for each of the two taps make 5. The count is of requests received,
    // so the delayed one is already among them though its answer is still to come.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCalcPath).size() == 5; }));
    // The later answers come first, then the stale one; neither may leave the first split.
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
    // Longer than the 600 ms delay, so the stale answer has surely arrived before the amounts are
    // looked at. A shorter spin would let the test pass without having tried anything.
    spin(900ms);
    // The same 24 is checked in four places that could drift apart: the split as answered, the
    // request map, the cash input and the summary line. The submission below is then built from
    // that map.
    EXPECT_EQ(page->flow()->calc().refundPrice, 24);
    EXPECT_EQ(page->flow()->params()[u"refundCashPrice"].toReal(), 24);
    EXPECT_EQ(page->tenders()->cashPrice(), 24);
    EXPECT_EQ(page->summaryText(), t().order.fullRefund.currentRefundSummary(u"2"_s, u"￥24"_s));
    ASSERT_FALSE(page->confirmButton()->isButtonDisabled());
    tapNow(page->confirmButton());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result, true);
    const QList<Json> sent = submissions();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(quantityIn(sent[0], 11), 2);
    EXPECT_EQ(sent[0][u"refundCashPrice"].toReal(), 24);
    EXPECT_EQ(sent[0][u"refundChannel"].toInt(), 5);
    EXPECT_EQ(sent[0][u"refundType"].toInt(), 1) << "rule 3 starts at refund only";
}

TEST_F(OrderRefundPageTest, a_stepper_tap_costs_two_calcs_and_the_buttons_follow_at_once) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    serveRefundOrder(backend, o);
    OrderRefundPage* page = open(o);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(calcBodies().size(), 1);
    EXPECT_EQ(quantityIn(calcBodies()[0], 11), 0);
    // Line 12: 2 ordered, 1 refunded before: 0..1.
    RefundAddMinus* s = stepper(page, 12);
    // Read before any tap, while nothing is chosen yet: it is the bound of the stepper (2 ordered
    // less 1 refunded), not the quantity. That is why one tap is enough to reach it.
    EXPECT_EQ(s->num(), 1);
    tapNow(s->plusButton());
    EXPECT_FALSE(s->plusButton()->enabledLook()) << "the bound is reached without waiting for the answer";
    tapNow(s->plusButton());  // refused: one past the bound is never sent
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
    // Leaves time for a further calc, if the refused tap had caused one, to arrive and spoil the
    // count of 3.
    spin(100ms);
    ASSERT_EQ(calcBodies().size(), 3) << "the tap's two reports, each its calc";
    EXPECT_EQ(quantityIn(calcBodies()[1], 12), 1);
    EXPECT_EQ(calcBodies()[1], calcBodies()[2]) << "both with the same quantity";
    // A fully refunded line has no stepper.
    EXPECT_EQ(page->stepperOf(14), nullptr);
    // The weighed line sends its weight while chosen, the integer 0 after.
    tapNow(stepper(page, 13)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
    tapNow(stepper(page, 13)->minusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
    const QList<Json> bodies = calcBodies();
    ASSERT_EQ(bodies.size(), 7);
    // Gives the value back as the JSON it was sent as instead of a number. As a double, an integer
    // 0 and a 0.0 would look the same, and the check after the minus tap is about exactly that
    // difference.
    const auto weightOf = [](const Json& b) {
        for (const Json& e : b[u"refundData"].toArray())
            if (e[u"orderGoodsId"].toInt() == 13) return e[u"weightValue"];
        return Json();
    };
    EXPECT_EQ(weightOf(bodies[3]).toReal(), 0.5);
    EXPECT_EQ(weightOf(bodies[4]).toReal(), 0.5);
    for (const Json& b : {bodies[5], bodies[6]}) {
        EXPECT_TRUE(weightOf(b).isInt());
        EXPECT_EQ(weightOf(b).toInt(), 0);
    }
}

// What is refundable is drawn with the first split, when it ends, whatever
// its answer: not as it arrives alone.
TEST_F(OrderRefundPageTest, the_refundable_goods_are_drawn_when_the_first_split_ends) {
    // Runs the same opening twice, once with the split answered and once with it refused. In both
    // the goods have to be missing while the calc is under way and complete once it has ended, so
    // a refused split must not leave an empty page.
    permit({u"CheckstandOrder.refund"_s});
    const struct {
        const char* name;
        bool refused;
    } cases[] = {{"the split answers", false}, {"the split is refused", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the wait for one calc below count this pass alone. Otherwise the first pass's calc
        // would satisfy it before the second page had asked.
        backend.clearRequests();
        RefundOrder o;
        serveRefundOrder(backend, o);
        // The 400 ms hold the split back long enough to look at the page in between: the check
        // comes about 100 ms after the request was seen. Shortening the delay towards that spin
        // would make the "still empty" checks depend on luck.
        backend.addRule({.method = "POST", .path = kCalcPath, .delay = 400ms, .times = 1,
                         .respond = [o, c](const fixture::RecordedRequest& r) {
                             if (c.refused)
                                 return fixture::FixtureReply{.body = Json::object({{"code", 5002}, {"msg", "计算失败"}})};
                             return fixture::FixtureReply{.body = calcAnswer(o, bodyOf(r))};
                         }});
        openFullRefundPage(&stack, {.orderId = o.orderId, .orderType = o.orderType});
        auto* page = top<OrderRefundPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCalcPath).size() == 1; }));
        spin(100ms);
        EXPECT_EQ(page->goodsTable()->rowCount(), 0) << "the info waits for its split";
        EXPECT_EQ(page->stepperOf(11), nullptr);
        // Waits for the end of the calc and not for a current split, because the refused pass
        // brings no split that could become current.
        ASSERT_TRUE(waitFor([&] { return !page->flow()->calcPending(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(page->goodsTable()->rowCount(), int(o.lines.size()));
        EXPECT_NE(stepper(page, 11), nullptr);
        // The page has to go before the next pass, whose `top` must find the new page and whose
        // steppers belong to it.
        stack.pop();
        flushDeletes();
    }
}

// Three stages on one stack: what is refundable is refused, then every calc, then the submission
// once. Rules are cleared between the stages but the recorded requests are not, so later counts
// either include the earlier requests or start from a remembered number.
TEST_F(OrderRefundPageTest, confirm_stays_enabled_and_a_refused_split_or_submission_keeps_the_page) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    // get-can-refund refused: nothing else is asked.
    backend.addRule({.method = "GET", .path = kCanRefundPath,
                     .body = Json::object({{"code", 5001}, {"msg", "订单不可退款"}})});
    openFullRefundPage(&stack, {.orderId = o.orderId, .orderType = o.orderType});
    auto* empty = top<OrderRefundPage>();
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCanRefundPath).size() == 1; }));
    // Nothing is expected to happen here, so there is no condition to wait for. The pause gives an
    // unwanted calc the time to show up.
    spin(200ms);
    EXPECT_TRUE(backend.requestsTo(kCalcPath).isEmpty());
    EXPECT_EQ(empty->goodsTable()->rowCount(), 0);
    EXPECT_FALSE(empty->confirmButton()->isButtonDisabled());
    empty->confirm();
    EXPECT_TRUE(backend.requestsTo(kSubmitPath).isEmpty()) << "nothing chosen: only the toast";
    stack.pop();
    flushDeletes();

    // Every calc refused: Confirm stays enabled and submits the choice as it
    // stands; the back-end decides.
    backend.clearRules();
    // The rules are set one by one since the calc has to be refused throughout. The records are
    // served as well because a submission reads them before it goes; with that read answered and
    // nothing open, the refund is sent with an empty list as its "before".
    backend.addRule({.method = "GET", .path = kCanRefundPath, .body = canRefundAnswer(o)});
    backend.addRule({.method = "GET", .path = kRecordsPath, .body = RefundRecords{}.answer(o.orderId)});
    backend.addRule({.method = "POST", .path = kCalcPath, .body = Json::object({{"code", 5002}, {"msg", "计算失败"}})});
    // `open` can't be used in this stage: it waits for a current split, and each calc is refused
    // here.
    openFullRefundPage(&stack, {.orderId = o.orderId, .orderType = o.orderType, .shownOrderType = o.orderType});
    auto* page = top<OrderRefundPage>();
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCalcPath).size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return page->stepperOf(11) != nullptr; }));
    tapNow(page->stepperOf(11)->plusButton());
    // The opening calc and the tap's two make 3. The second condition matters too, since the last
    // request may have been received while its refusal is still on the way to the page.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCalcPath).size() == 3 && !page->flow()->calcPending(); }));
    EXPECT_EQ(page->flow()->refundType(), -1);
    EXPECT_FALSE(page->confirmButton()->isButtonDisabled());
    backend.addRule({.method = "POST", .path = kSubmitPath, .body = Json::object({{"code", 6001}, {"msg", "退款失败"}})});
    page->confirm();
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kSubmitPath).size() == 1; }));
    EXPECT_EQ(quantityIn(submissions().first(), 11), 1);
    ASSERT_TRUE(waitFor([&] { return !page->flow()->submitting(); }));
    stack.pop();
    flushDeletes();

    // A refused submission keeps the page and its map; the next Confirm sends the same.
    backend.clearRules();
    // Starts from a full set of answers again, then puts a refusal on top that serves one request.
    // The first Confirm meets the refusal, and the second falls through to the ordinary answer and
    // succeeds.
    serveRefundOrder(backend, o);
    backend.addRule({.method = "POST", .path = kSubmitPath,
                     .body = Json::object({{"code", 6001}, {"msg", "退款失败"}}), .times = 1});
    page = open(o);
    ASSERT_NE(page, nullptr);
    tapNow(stepper(page, 11)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
    page->reasonInput()->controller()->setText(u"顾客取消"_s);
    // The stage before already sent one submission and it is still among the recorded requests.
    // Counting from here, and cutting the list with `mid(before)` below, leaves only this stage's
    // two.
    const qsizetype before = backend.requestsTo(kSubmitPath).size();
    tapNow(page->confirmButton());
    // Comes while the first submission is still under way. The page takes no second one until that
    // has ended, otherwise the count below would be `before + 2`.
    tapNow(page->confirmButton());  // a second quick tap sends nothing more
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kSubmitPath).size() == before + 1 && !page->flow()->submitting(); }));
    spin(100ms);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(top<OrderRefundPage>(), page);
    tapNow(page->confirmButton());
    // The second Confirm goes straight through with no question: a refusal settles the first
    // refund as not taken, so it leaves no open attempt behind that would have to be asked about.
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    const QList<Json> sent = submissions().mid(before);
    ASSERT_EQ(sent.size(), 2);
    // Compares the whole bodies, not single fields: the chosen unit, the typed reason and the
    // amounts all have to survive the refusal unchanged.
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0][u"refundReason"].toString(), u"顾客取消"_s);
}

// A submission that brings no success back (refused, or its answer lost) is
// looked for in the order's refund records, read just before it went and
// once more after: no new record like it, it was not made; a new record
// like it proves nothing (another checkstand of the same cashier leaves the
// same record), so the result is told unknown and the page never closes as
// refunded. Another terminal's refund of other goods, or one made before
// Confirm, is a record of its own and changes neither.
TEST_F(OrderRefundPageTest, a_submission_without_success_is_settled_from_the_orders_records_read_around_it) {
    permit({u"CheckstandOrder.refund"_s});
    enum class Elsewhere { none, sameGoodsBeforeConfirm, otherGoodsMeanwhile };
    const struct {
        const char* name;
        fixture::FixtureAction action;
        int code;
        bool taken;  // the store records this refund
        Elsewhere elsewhere;
    } cases[] = {
        {"answer lost, refund taken", fixture::FixtureAction::Drop, 0, true, Elsewhere::none},
        {"answer lost, nothing taken", fixture::FixtureAction::Drop, 0, false, Elsewhere::none},
        {"refused", fixture::FixtureAction::Respond, 6001, false, Elsewhere::none},
        {"refused, the same refund made at another terminal since the page opened", fixture::FixtureAction::Respond, 40904,
         false, Elsewhere::sameGoodsBeforeConfirm},
        {"answer lost, another terminal's refund of other goods meanwhile, this one not taken", fixture::FixtureAction::Drop,
         0, false, Elsewhere::otherGoodsMeanwhile},
        {"answer lost, this refund and another terminal's both taken", fixture::FixtureAction::Drop, 0, true,
         Elsewhere::otherGoodsMeanwhile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRules();
        backend.clearRequests();
        stack.overlay()->hideToast();
        RefundOrder o;
        // The attempts outlive the page and the passes use the same order number. An attempt left
        // unknown by the first case would otherwise be settled, or asked about, at the next case's
        // Confirm.
        scope.read(refundAttemptsProvider)->set(o.orderId, {});  // each case an order of its own
        std::shared_ptr<RefundRecords> records = serveRefundOrder(backend, o);
        // The store writes its records before the answer is dropped: what gets lost is the word
        // about the refund, not the refund. `code` has no effect in the dropped cases, as no body
        // reaches the page.
        backend.addRule({.method = "POST", .path = kSubmitPath, .respond = [&, records, o](const fixture::RecordedRequest& r) {
                             if (c.elsewhere == Elsewhere::otherGoodsMeanwhile) records->add(o, RefundRecords::itemRefund(o, 12, 1));
                             if (c.taken) records->add(o, bodyOf(r));
                             return fixture::FixtureReply{.body = Json::object({{"code", c.code}, {"msg", "退款失败"}}),
                                                          .action = c.action};
                         }});
        OrderRefundPage* page = open(o);
        ASSERT_NE(page, nullptr);
        tapNow(stepper(page, 11)->plusButton());
        ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
        // Added after the page has opened and before Confirm. The page can't have seen it while
        // opening, so this shows that the comparison uses the records read at Confirm and not
        // older ones.
        if (c.elsewhere == Elsewhere::sameGoodsBeforeConfirm) records->add(o, RefundRecords::itemRefund(o, 11, 1));
        tapNow(page->confirmButton());
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kSubmitPath).size() == 1 && !page->flow()->submitting(); }));
        // A refusal is the store's word that nothing was made: nothing to read after it.
        EXPECT_EQ(backend.requestsTo(kRecordsPath).size(), c.action == fixture::FixtureAction::Drop ? 2 : 1)
            << "read just before the submission and, its answer lost, once after";
        const qsizetype mine = std::count_if(records->records.cbegin(), records->records.cend(), [](const auto& r) {
            return r.refundGoods.size() == 1 && r.refundGoods[0].goodsName == u"茉莉奶绿"_s;
        });
        if (c.taken) {
            ASSERT_TRUE(waitFor([&] { return top<KeloAlertCustom>() != nullptr; })) << "the result not known is told";
            // Only the start of the text is compared. What follows tells what the records showed,
            // and that differs between the two taken cases because one of them holds a second
            // record.
            EXPECT_TRUE(top<KeloAlertCustom>()->contentLabel()->text().startsWith(
                t().order.refundAttempt.unknown(t().order.refundAttempt.items(
                    t().order.refundAttempt.goodsUnits(u"茉莉奶绿"_s, u"1"_s), CurrencyFormat::formatByRef(&scope, 12)))));
            EXPECT_FALSE(result.has_value()) << "not closed as refunded";
            EXPECT_NE(toast(), t().order.fullRefund.submitSuccess);
            EXPECT_EQ(mine, 1) << "the store's records agree";
            // The first pop takes the alert and must leave the same page underneath with its
            // choice; the second leaves the page, and only then does `result` get a value.
            stack.pop();
            EXPECT_EQ(top<OrderRefundPage>(), page);
            stack.pop();
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        } else {
            spin(100ms);
            EXPECT_FALSE(result.has_value()) << "nothing of this refund was made";
            EXPECT_EQ(top<OrderRefundPage>(), page);
            EXPECT_NE(toast(), t().order.fullRefund.submitSuccess);
            EXPECT_EQ(mine, c.elsewhere == Elsewhere::sameGoodsBeforeConfirm ? 1 : 0) << "the store's records agree";
            stack.pop();
            ASSERT_TRUE(waitFor([&] { return result.has_value(); })) << "left unrefunded";
            // False because no attempt is open any more: each of these cases ended as proven not
            // made, so the caller has no reason to read the order again.
            EXPECT_EQ(result, false);
        }
        // Checked after the page is gone, so it also covers leaving: neither the alert nor closing
        // the page may send the refund a second time.
        EXPECT_EQ(backend.requestsTo(kSubmitPath).size(), 1);
        flushDeletes();
    }
}

// The answer is lost and the records cannot be read after it: the fate is
// not known, the cashier is told so with the refund and what the records
// showed before it, and stays; the next Confirm reads the records first,
// finds a record like it (no proof) and asks; declined, nothing is sent.
TEST_F(OrderRefundPageTest, a_refund_whose_fate_could_not_be_read_is_asked_again_before_it_is_sent_again) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    std::shared_ptr<RefundRecords> records = serveRefundOrder(backend, o);
    // The refund is recorded, then both its answer and the next read of the records are lost. Of
    // the reads, the first (before sending) finds nothing, the second (after the loss) fails, and
    // the third, at the next Confirm, works again and finds the new record.
    backend.addRule({.method = "POST", .path = kSubmitPath, .respond = [&, records, o](const fixture::RecordedRequest& r) {
                         records->add(o, bodyOf(r));
                         return answerAndNextRecordsReadLost(backend);
                     }});
    OrderRefundPage* page = confirmOneUnit(o);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kRecordsPath).size() == 2 && !page->flow()->submitting(); }));
    spin(100ms);
    EXPECT_FALSE(result.has_value());
    auto* alert = top<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr) << "the result not known is told";
    const auto& tx = t().order.refundAttempt;
    // The zero belongs to the read before sending: it did answer, with 0 records worth 0. The
    // alert can therefore still tell what was there before, although the read after the loss
    // failed.
    const QString money12 = CurrencyFormat::formatByRef(&scope, 12), money0 = CurrencyFormat::formatByRef(&scope, 0);
    EXPECT_EQ(alert->contentLabel()->text(), tx.unknown(tx.items(tx.goodsUnits(u"茉莉奶绿"_s, u"1"_s), money12)) + u'\n' +
                                                 tx.recordsUnread + u'\n' + tx.recordsBefore(u"0"_s, money0) + u'\n' +
                                                 tx.nextConfirm);
    stack.pop();
    EXPECT_EQ(top<OrderRefundPage>(), page);
    tapNow(page->confirmButton());
    // The third read shows a record that isn't among the keys of before and matches in every
    // field, so the attempt stays unproven. The refund on screen is the same one, and that
    // combination is what brings the question instead of a submission.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kRecordsPath).size() == 3 && top<KeloAlertCustom>() != nullptr; }))
        << "the records read, the cashier asked";
    EXPECT_TRUE(top<KeloAlertCustom>()->contentLabel()->text().endsWith(tx.sendAgainAsk));
    // Closing the question without an answer has to count as a no, and it has to end the
    // submission too. If it didn't, the page would stay busy and take no further Confirm.
    stack.pop();
    ASSERT_TRUE(waitFor([&] { return !page->flow()->submitting(); }));
    spin(50ms);
    EXPECT_FALSE(result.has_value());
    EXPECT_NE(toast(), t().order.fullRefund.submitSuccess);
    EXPECT_EQ(backend.requestsTo(kSubmitPath).size(), 1) << "given back once";
    EXPECT_EQ(records->records.size(), 1);
}

// After a refund whose result was not known the cashier chooses another
// line: Confirm finds a record like the earlier refund (no proof: it stays
// unknown), sends the new choice, and when the store refuses it nothing
// reads as refunded.
TEST_F(OrderRefundPageTest, a_changed_choice_is_sent_while_the_earlier_refund_stays_unknown) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    std::shared_ptr<RefundRecords> records = serveRefundOrder(backend, o);
    // The responder is copied into the rule, so the counter is shared through a pointer: a plain
    // captured int could not tell the first submission from the second in a dependable way. The
    // first is recorded and lost, later ones are refused.
    auto sentSoFar = std::make_shared<int>(0);
    backend.addRule({.method = "POST", .path = kSubmitPath, .respond = [&, records, o, sentSoFar](const fixture::RecordedRequest& r) {
                         if (++*sentSoFar > 1)
                             return fixture::FixtureReply{.body = Json::object({{"code", 40904}, {"msg", "退款数量超过可退数量"}})};
                         records->add(o, bodyOf(r));
                         return answerAndNextRecordsReadLost(backend);
                     }});
    OrderRefundPage* page = confirmOneUnit(o);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([&] { return top<KeloAlertCustom>() != nullptr; })) << "the result not known is told";
    stack.pop();
    tapNow(stepper(page, 11)->minusButton());
    tapNow(stepper(page, 12)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent() && page->flow()->quantityOf(12) == 1; }));
    tapNow(page->confirmButton());
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kSubmitPath).size() == 2 && !page->flow()->submitting(); }));
    EXPECT_EQ(quantityIn(submissions()[1], 12), 1) << "the choice on screen is sent";
    EXPECT_EQ(quantityIn(submissions()[1], 11), 0);
    // One and not two: the second submission was refused, which settles it at once, and an attempt
    // is kept only while its fate is unknown. The first is still open since its record proves
    // nothing.
    EXPECT_EQ(page->flow()->openRefunds().size(), 1) << "the earlier refund still without proof";
    spin(50ms);
    EXPECT_FALSE(result.has_value());
    EXPECT_NE(toast(), t().order.fullRefund.submitSuccess);
    EXPECT_EQ(records->records.size(), 1);
    // Left now, the page has the detail read the order again: a refund went through.
    tapNow(page->cancelButton());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result, true);
}

TEST_F(OrderRefundPageTest, the_authorising_account_stays_in_the_map_for_every_later_request) {
    qputenv("KELO_AES_KEY", kPageTestKey);
    // The account has a partial refund right but not the one for this page, and the brand allows
    // authorisation. So Confirm opens the account dialog instead of sending. With the second
    // argument false it would send nothing at all.
    permit({u"CheckstandOrder.refundPart"_s}, true);
    RefundOrder o;
    serveRefundOrder(backend, o);
    // Refuses the first submission only. The second one, made with the other account, reaches the
    // ordinary answer and closes the page.
    backend.addRule({.method = "POST", .path = kSubmitPath,
                     .body = Json::object({{"code", 6002}, {"msg", "授权账号无权限"}}), .times = 1});
    OrderRefundPage* page = open(o);
    ASSERT_NE(page, nullptr);
    tapNow(stepper(page, 11)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent(); }));
    tapNow(page->confirmButton());
    auto* dialog = top<OrderRejectAuthDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->accountInput()->controller()->setText(u"boss"_s);
    dialog->passwordInput()->controller()->setText(u"pass"_s);
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kSubmitPath).size() == 1 && !dialog->submitting(); }));
    EXPECT_EQ(top<OrderRejectAuthDialog>(), dialog) << "a refused submission keeps the dialog";
    const Json first = submissions()[0];
    EXPECT_EQ(first[u"authAccount"].toString(), u"boss"_s);
    EXPECT_FALSE(first[u"authPassword"].toString().isEmpty());
    // The password may not go out as typed. The calcs further down are compared with this very
    // value, so the form it got here is kept and reused.
    EXPECT_NE(first[u"authPassword"].toString(), u"pass"_s);
    // What is refundable is read again after the refusal; the store holds it
    // as before, so the page stays as entered: no new split, the choice kept.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCanRefundPath).size() == 2; }));
    spin(50ms);
    EXPECT_EQ(page->flow()->infoReads(), 1);
    EXPECT_EQ(calcBodies().size(), 3);
    EXPECT_EQ(page->flow()->quantityOf(11), 1);
    // Leave the dialog, change the choice: the calcs after it carry the account.
    stack.pop();
    tapNow(stepper(page, 11)->plusButton());
    // Three calcs were made before the dialog and this tap adds two. Waiting for the count as well
    // makes sure that both are in the list before their fields are compared.
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent() && calcBodies().size() == 5; }));
    const QList<Json> calcs = calcBodies();
    // The first three calcs were sent before any account was entered and must not even have the
    // key, hence the look for null and not for an empty string. The last two have to carry the
    // account and password exactly as the refused submission did.
    for (int i = 0; i < calcs.size(); ++i) {
        if (i < 3) {
            EXPECT_EQ(calcs[i].find(u"authAccount"), nullptr) << "before the authorisation: " << i;
            continue;
        }
        EXPECT_EQ(calcs[i][u"authAccount"], first[u"authAccount"]) << i;
        EXPECT_EQ(calcs[i][u"authPassword"], first[u"authPassword"]) << i;
    }
    EXPECT_EQ(page->flow()->params()[u"authAccount"].toString(), u"boss"_s);
    tapNow(page->confirmButton());
    // The account kept in the map does not stand for a right: the next Confirm asks again. What is
    // entered then replaces the kept account, and the last submission carries "boss2".
    dialog = top<OrderRejectAuthDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->accountInput()->controller()->setText(u"boss2"_s);
    dialog->passwordInput()->controller()->setText(u"pass"_s);
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(submissions().last()[u"authAccount"].toString(), u"boss2"_s);
    EXPECT_EQ(quantityIn(submissions().last(), 11), 2);
}

TEST_F(OrderRefundPageTest, the_right_of_the_order_type_submits_else_the_brand_setting_decides) {
    struct Case {
        const char* what;
        qint64 type;
        bool booking;
        QStringList perms;
        bool authorisation;
        RefundPermission expected;
    };
    const QString counter = u"CheckstandOrder.refund"_s, mall = u"CheckstandOrderMall.refund"_s,
                  qr = u"CheckstandCustomerPayCode.refund"_s, booking = u"CheckstandOrderBooking.refund"_s;
    // The rule behind the table: the right matching the order gives `direct`; without it the
    // brand's setting gives `authorise` when on and `refused` when off. A booking order is judged
    // by the booking right even though its type is 2 like a counter order's, and the booking right
    // is worth nothing on an order that isn't a booking.
    const Case cases[] = {
        {"counter order, counter right", 2, false, {counter}, false, RefundPermission::direct},
        {"mall order, counter right, authorisation", 4, false, {counter}, true, RefundPermission::authorise},
        {"mall order, counter right, no authorisation", 4, false, {counter}, false, RefundPermission::refused},
        {"mall order, mall right", 4, false, {mall}, false, RefundPermission::direct},
        {"QR order, QR right", 3, false, {qr}, false, RefundPermission::direct},
        {"QR order, counter right", 3, false, {counter}, false, RefundPermission::refused},
        {"delivery order, partial right only", 1, false, {u"CheckstandOrder.refundPart"_s}, true, RefundPermission::authorise},
        {"booking order, booking right", 2, true, {booking}, false, RefundPermission::direct},
        {"not a booking order, booking right", 2, false, {booking}, false, RefundPermission::refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refundPermissionFor(RefundKind::items, c.type, c.booking, c.perms, c.authorisation), c.expected);
    }
    EXPECT_EQ(refundPermissionFor(RefundKind::items, std::nullopt, false, {counter}, false), RefundPermission::direct)
        << "no loaded order counts as an ordinary one";
    // The partial refund looks at the `refundPart` right of the same order type, so the two kinds
    // of refund can be granted separately. The delivery case above shows the other direction:
    // `refundPart` alone doesn't allow a refund by items.
    EXPECT_EQ(refundPermissionFor(RefundKind::partial, 4, false, {u"CheckstandOrderMall.refundPart"_s}, false),
              RefundPermission::direct);

    // On the page: refused sends nothing and says nothing; a mall order goes to the shop path.
    permit({counter}, false);
    RefundOrder o;
    // A mall order with the counter right only and no authorisation, the `refused` line of the
    // table above, now tried on a real page.
    o.orderType = 4;
    o.deliveryPrice = 8;
    serveRefundOrder(backend, o);
    OrderRefundPage* page = open(o);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->flow()->params()[u"isShop"].toInt(), 1);
    EXPECT_FALSE(page->flow()->params()[u"orderPrint"].toBool());
    EXPECT_FALSE(page->printRow()->isVisible());
    EXPECT_TRUE(page->deliveryNoteText().contains(t().order.rejectDialog.shippingFee.trimmed()));
    tapNow(stepper(page, 11)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent() && calcBodies().size() == 3; }));
    // A toast left from earlier would be taken for one caused by Confirm, since the check below
    // wants none at all.
    stack.overlay()->hideToast();
    // The right is judged before the submission begins. If it were judged later, the records would
    // already have been read for a refund that can't go, and this count would rise by one.
    const int reads = int(backend.requestsTo(kRecordsPath).size());
    tapNow(page->confirmButton());
    spin(100ms);
    EXPECT_EQ(toast(), QString()) << "nothing is said";
    EXPECT_EQ(stack.dialogCount(), 0);
    EXPECT_EQ(top<OrderRefundPage>(), page);
    EXPECT_TRUE(backend.requestsTo(kShopSubmitPath).isEmpty());
    EXPECT_EQ(backend.requestsTo(kRecordsPath).size(), reads) << "nothing is read either";
    // The page stays open while the rights change, and the same Confirm button then works: the
    // right is looked up at the tap and not remembered from opening.
    permit({mall});
    tapNow(page->confirmButton());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(backend.requestsTo(kShopSubmitPath).size(), 1);
    EXPECT_TRUE(backend.requestsTo(kSubmitPath).isEmpty());
}

TEST_F(OrderRefundPageTest, fee_notes_show_the_fees_refunded_only_with_every_item_and_the_type_follows_the_first_rule) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    o.orderType = 1;
    o.deliveryPrice = 5;
    o.servicePrice = 3;
    o.hasService = true;
    o.rule = 1;
    // One line of two units at 10 each, so that one tap means part of the order and two taps mean
    // all of it. The fee notes and the last calc depend on exactly that step.
    o.lines = {{21, "奶茶", 10, 2}};
    serveRefundOrder(backend, o);
    OrderRefundPage* page = open(o);
    ASSERT_NE(page, nullptr);
    // Rule 1: refund and restock, no choice.
    EXPECT_EQ(page->flow()->refundType(), 2);
    EXPECT_FALSE(page->refundTypeGroup()->isVisible());
    EXPECT_EQ(page->refundTypeNotice()->text(), t().order.fullRefund.refundRestockNotice);
    const auto& fr = t().order.fullRefund;
    const QString name = t().order.detail.deliveryFee;
    EXPECT_EQ(page->deliveryNoteText(), fr.deliveryRefundTip(name) + fr.deliveryRefundAmount(name, u"￥5"_s, u"￥0"_s));
    EXPECT_EQ(page->serviceNoteText(), fr.serviceRefundTip + fr.serviceRefundAmount(u"￥3"_s, u"￥0"_s));
    tapNow(stepper(page, 21)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent() && calcBodies().size() == 3; }));
    // With 1 of 2 units chosen the refunded part of the fee is still ￥0. It jumps to the full ￥5
    // with the second unit; it doesn't grow in proportion to the units.
    EXPECT_EQ(page->deliveryNoteText(), fr.deliveryRefundTip(name) + fr.deliveryRefundAmount(name, u"￥5"_s, u"￥0"_s));
    tapNow(stepper(page, 21)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent() && calcBodies().size() == 5; }));
    EXPECT_EQ(page->deliveryNoteText(), fr.deliveryRefundTip(name) + fr.deliveryRefundAmount(name, u"￥5"_s, u"￥5"_s));
    EXPECT_EQ(page->serviceNoteText(), fr.serviceRefundTip + fr.serviceRefundAmount(u"￥3"_s, u"￥3"_s));
    // Every unit chosen: the calc leaves the split to the back-end.
    const Json all = calcBodies()[4];
    // The tender amounts go out as 0 here although money is to be refunded. A 0 in these fields of
    // a full choice means "not split by the page", not "nothing to give back".
    for (const char* key : {"refundCashPrice", "refundCustomPrice", "refundIccardPrice", "refundOnAccountPrice",
                            "refundReserveDeskDepositDeductPrice"})
        EXPECT_EQ(all[QString::fromLatin1(key)].toReal(), 0) << key;
    EXPECT_TRUE(all[u"refundCustomPayData"].toArray().empty());
    // Both outcomes are accepted, no cash input or one that is closed. What matters is that the
    // cashier can't type a split while the whole order is chosen.
    EXPECT_TRUE(page->tenders()->input(u"cash"_s) == nullptr || page->tenders()->input(u"cash"_s)->field()->lineEdit()->isReadOnly());
    EXPECT_EQ(FullRefundFlow::defaultRefundType(3), 1);
    EXPECT_EQ(FullRefundFlow::defaultRefundType(7), 1);
}

// The tender table alone: caps, clamping, what a report carries.
TEST_F(OrderRefundPageTest, typed_tender_amounts_are_cut_into_their_caps_and_reported_once) {
    struct Tenders {
        const char* what;
        double cash, custom, onAccount;
        double refundPrice;
    };
    // `reported` has two special values: -1 for input cut to the cap, and -2 for twelve or the
    // cap, whichever is lower. `shown` is what the field displays when nothing is cut; for cut
    // input it isn't used, since the field then shows the cap.
    struct Typed {
        QString keys;
        QString shown;
        double reported;
    };
    // A cap is the lower of what the tender can give back and what is refunded altogether. The
    // first set gives cash min(30, 20) = 20. The second gives cash min(50, 10) = 10, custom
    // min(12.5, 10) = 10 and on account min(8, 10) = 8, so either side of the minimum decides at
    // least once.
    const Tenders sets[] = {{"cash only", 30, 0, 0, 20}, {"cash, custom and on account", 50, 12.5, 8, 10}};
    const Typed sequences[] = {
        {u"999"_s, u""_s, -1},       // the cap
        {u"5"_s, u"5"_s, 5},
        {u"abc"_s, u""_s, 0},        // letters are refused; empty counts as 0
        {u"1.234"_s, u"1.23"_s, 1.23},
        {u"00012"_s, u"00012"_s, -2},  // read as 12, or the cap when lower
        {u"9999999999"_s, u""_s, -1},
        {u"-5"_s, u"5"_s, 5},        // the minus sign cannot be typed
    };
    for (const Tenders& set : sets) {
        OrderRefundDataCalcModel calc;
        calc.canRefundCashPrice = set.cash;
        calc.canRefundOnAccountPrice = set.onAccount;
        calc.refundPrice = set.refundPrice;
        calc.refundablePrice = set.cash + set.custom + set.onAccount;
        calc.refundCash = std::min(set.cash, set.refundPrice);
        if (set.custom > 0)
            calc.canRefundCustomPayData = QList<RefundCustomPayItem>{
                {.customPayType = 7, .payTypeText = u"团购券"_s, .payPrice = set.custom, .canRefundPrice = set.custom}};
        QStringList keys{u"cash"_s};
        if (set.custom > 0) keys << u"custom:7"_s;
        if (set.onAccount > 0) keys << u"onAccount"_s;
        // Each pair of tender and key sequence gets a table of its own, so no typed text, running
        // pause or earlier report carries over into the next combination.
        for (const QString& key : keys) {
            for (const Typed& seq : sequences) {
                SCOPED_TRACE(std::string(set.what) + " " + key.toStdString() + " " + seq.keys.toStdString());
                RefundPriceTable* table = pushTable();
                table->setData({.calc = calc, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
                QList<RefundTenderReport> reports;
                QObject::connect(table, &RefundPriceTable::reported, &receiver,
                                 [&](const RefundTenderReport& r) { reports << r; });
                KeloFormInput* in = table->input(key);
                ASSERT_NE(in, nullptr);
                QLineEdit* edit = in->field()->lineEdit();
                ASSERT_NE(edit, nullptr);
                EXPECT_FALSE(edit->isReadOnly());
                const double cap = table->cap(key);
                const double customCap = std::min(set.refundPrice, set.custom);
                EXPECT_EQ(cap, key == u"cash" ? std::min(set.cash, set.refundPrice)
                               : key == u"onAccount" ? std::min(set.onAccount, set.refundPrice) : customCap);
                edit->setFocus();
                // Selecting and deleting first empties the field, so the keys don't end up behind
                // the amount it was filled with. It also makes "abc" a real case: the letters are
                // refused, the field stays empty and 0 is reported.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, seq.keys);
                // -1: the cap; -2: twelve, or the cap when lower. A capped value shows the cap.
                const double typed = seq.reported == -1 ? 1e12 : seq.reported == -2 ? 12.0 : seq.reported;
                const double expected = std::min(typed, cap);
                // For "00012" under a cap of 20, nothing is cut and the field keeps "00012" while
                // 12 is reported. Under a cap of 10, the field is rewritten to "10". So text is
                // left as typed unless it exceeds the cap.
                EXPECT_EQ(edit->text(), typed > cap ? RefundPriceTableItem::plainAmount(cap) : seq.shown);
                EXPECT_TRUE(reports.isEmpty()) << "typing is reported after a pause";
                EXPECT_TRUE(table->reportPending());
                QTest::keyClick(edit, Qt::Key_Return);
                ASSERT_EQ(reports.size(), 1) << "the done key reports at once";
                EXPECT_TRUE(table->reportPending()) << "and leaves the pause of the typing running";
                const RefundTenderReport& r = reports[0];
                const double got = key == u"cash" ? r.cash : key == u"onAccount" ? r.onAccount : r.custom.value(0).refundCustomPayPrice;
                EXPECT_DOUBLE_EQ(got, expected);
                // The report names the tender that was edited: 0 for cash, 1 for custom, 2 for on
                // account. The deposit's 3 is covered by the test of the pause.
                EXPECT_EQ(r.diyType, key == u"cash" ? 0 : key == u"onAccount" ? 2 : 1);
                EXPECT_GE(got, 0);
                stack.pop();
                // The signal handler writes into this pass's `reports`, and the typing's pause is
                // still running. The table has to be deleted here, before the list goes out of
                // scope, or the late report would be written to a list that no longer exists.
                flushDeletes();
            }
        }
    }
}

// The done key reports at once and leaves a pending report alone: typing
// then done reports twice, the same figures; done alone (nothing typed
// since the last report) reports once.
TEST_F(OrderRefundPageTest, the_done_key_reports_at_once_and_the_typings_pause_reports_again) {
    OrderRefundDataCalcModel calc;
    calc.canRefundCashPrice = 30;
    calc.refundPrice = 20;
    calc.refundCash = 20;
    RefundPriceTable* table = pushTable();
    table->setData({.calc = calc, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    QList<RefundTenderReport> reports;
    QObject::connect(table, &RefundPriceTable::reported, &receiver, [&](const RefundTenderReport& r) { reports << r; });
    QLineEdit* cash = table->input(u"cash"_s)->field()->lineEdit();
    cash->setFocus();
    cash->selectAll();
    QTest::keyClicks(cash, u"8"_s);
    QTest::keyClick(cash, Qt::Key_Return);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].cash, 8);
    EXPECT_EQ(reports[0].diyType, 0);
    // The second report belongs to the pause that the typed 8 had started, which the done key
    // didn't stop. It carries the same 8, so a page listening to the table asks for the same split
    // twice.
    ASSERT_TRUE(waitFor([&] { return reports.size() == 2; }, 3s)) << "the pause's report comes too";
    EXPECT_EQ(reports[1].cash, 8);
    EXPECT_EQ(reports[1].diyType, 0);
    QTest::keyClick(cash, Qt::Key_Return);
    ASSERT_EQ(reports.size(), 3);
    EXPECT_FALSE(table->reportPending()) << "nothing typed: no pause to end, no second report";
}

TEST_F(OrderRefundPageTest, tender_inputs_are_open_only_while_part_of_the_order_is_chosen_and_report_after_the_pause) {
    OrderRefundDataCalcModel calc;
    calc.canRefundCashPrice = 30;
    calc.canRefundOnAccountPrice = 20;
    calc.canRefundReserveDeskDepositDeductPrice = 20;
    calc.refundPrice = 25;
    calc.refundCash = 25;
    RefundPriceTable* table = pushTable();
    struct Case {
        int selected, ordered;
        bool editable;
    };
    // Becomes null by itself if the table deletes the widget. The comparison in the later passes
    // would then fail cleanly instead of reading a dead pointer.
    QPointer<KeloFormInput> cash;
    // The inputs are closed at both ends: with 0 of 5 chosen there is nothing to split, and with 5
    // of 5 the back-end splits. Only in between, at 2 of 5, can the cashier type.
    for (const Case& c : {Case{0, 5, false}, Case{5, 5, false}, Case{2, 5, true}}) {
        table->setData({.calc = calc, .selectedTotal = c.selected, .orderedTotal = c.ordered, .symbol = u"￥"_s});
        for (const char* key : {"cash", "onAccount", "reserveDeskDepositDeduct"}) {
            KeloFormInput* in = table->input(QString::fromLatin1(key));
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(!in->field()->lineEdit()->isReadOnly(), c.editable) << key << " " << c.selected;
        }
        // A field opening or closing is the same widget: a tap on it just then is not lost.
        if (!cash) cash = table->input(u"cash"_s);
        EXPECT_EQ(table->input(u"cash"_s), cash.data()) << c.selected;
    }
    QList<RefundTenderReport> reports;
    QObject::connect(table, &RefundPriceTable::reported, &receiver, [&](const RefundTenderReport& r) { reports << r; });
    QLineEdit* onAccount = table->input(u"onAccount"_s)->field()->lineEdit();
    QLineEdit* deposit = table->input(u"reserveDeskDepositDeduct"_s)->field()->lineEdit();
    onAccount->setFocus();
    QTest::keyClicks(onAccount, u"3"_s);
    deposit->setFocus();
    deposit->selectAll();
    QTest::keyClicks(deposit, u"4"_s);
    // The pause is longer than this second, so nothing may have been reported yet. Together with
    // the wait below it fixes the pause to more than one and less than about three seconds after
    // the last key.
    spin(1000ms);
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !reports.isEmpty(); }, 2s));
    // Time for a second report, had each of the two edited fields kept a pause of its own. They
    // share one: the deposit's key counts as the last edit and one report carries both fields.
    spin(200ms);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].diyType, 3) << "the last edited input names the report";
    EXPECT_EQ(reports[0].deposit, 4);
    // The cash field wasn't touched, yet its amount is in the report. A report is the state of all
    // tenders, not just of the one edited.
    EXPECT_EQ(reports[0].cash, 25);
    // A result that agrees with what the table holds leaves the inputs alone;
    // one that does not puts its own amounts back.
    OrderRefundDataCalcModel agreeing = calc;
    agreeing.refundOnAccount = 3;
    agreeing.refundReserveDeskDepositDeduct = 4;
    table->setData({.calc = agreeing, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    table->setData({.calc = agreeing, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    EXPECT_EQ(deposit->text(), u"4"_s);
    deposit->setFocus();
    QTest::keyClicks(deposit, u"5"_s);  // typed, not yet answered
    table->setData({.calc = agreeing, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    EXPECT_EQ(deposit->text(), u"4"_s) << "a rebuild over an unanswered edit restores the result's amount";
    // This result gives cash 22 and nothing for the other tenders, which contradicts the 3 and 4
    // held by the table. All inputs therefore take the new amounts, the deposit goes back to "0",
    // and the entered total is 22 + 0 + 0.
    calc.refundPrice = 26;
    calc.refundCash = 22;
    table->setData({.calc = calc, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    EXPECT_EQ(table->input(u"cash"_s)->text(), u"22"_s);
    EXPECT_EQ(table->input(u"reserveDeskDepositDeduct"_s)->text(), u"0"_s);
    EXPECT_EQ(table->enteredTotal(), 22);
}

// The cashier types a cash amount through the focused field while the
// answers to what was reported come between the keys: each answer agrees
// with what is typed, so the field keeps its widget, its focus and every
// digit; a stretch of the split elsewhere (the on-account part) is drawn in
// place.
TEST_F(OrderRefundPageTest, a_cash_amount_typed_while_its_answers_arrive_keeps_every_digit) {
    OrderRefundDataCalcModel calc;
    calc.canRefundCashPrice = 300;
    calc.canRefundOnAccountPrice = 200;
    calc.refundPrice = 300;
    calc.refundablePrice = 500;
    calc.refundCash = 0;
    RefundPriceTable* table = pushTable();
    table->setData({.calc = calc, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    QList<RefundTenderReport> reports;
    QObject::connect(table, &RefundPriceTable::reported, &receiver, [&](const RefundTenderReport& r) { reports << r; });
    // A guarded pointer, because the test is about this widget surviving: if an answer rebuilt the
    // field, the pointer would be null afterwards even though `input` found a field with the right
    // text.
    const QPointer<KeloFormInput> cash = table->input(u"cash"_s);
    ASSERT_NE(cash, nullptr);
    cash->controller()->setText({});
    // The step between the keys plays the page's part: it waits until the pause has ended, takes
    // the cash just reported and answers with a split that agrees. After "12", for example, cash
    // is 12 and on account 288.
    const Typed typed = typeWhileBusy(cash->field(), u"125"_s, [&](int) {
        // The pause passes, the table reports and the page's new split comes.
        ASSERT_TRUE(waitFor([&] { return !table->reportPending(); }, 3s));
        ASSERT_FALSE(reports.isEmpty());
        OrderRefundDataCalcModel answer = calc;
        answer.refundCash = reports.last().cash;
        answer.refundOnAccount = 300 - reports.last().cash;
        table->setData({.calc = answer, .selectedTotal = 2, .orderedTotal = 5, .symbol = u"￥"_s});
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_FALSE(cash.isNull()) << "the answer made the field anew";
    EXPECT_EQ(table->input(u"cash"_s), cash.data());
    EXPECT_EQ(cash->text(), u"125"_s);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_DOUBLE_EQ(reports.last().cash, 125);
    // The rest of the 300 after the final 125. It shows that the answers really were drawn in the
    // other field while the focused one was left alone.
    EXPECT_EQ(table->input(u"onAccount"_s)->text(), u"175"_s);
}

TEST_F(OrderRefundPageTest, the_request_map_never_holds_a_negative_or_capped_over_tender) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    o.customPaid = 6;
    serveRefundOrder(backend, o);
    OrderRefundPage* page = open(o);
    ASSERT_NE(page, nullptr);
    tapNow(stepper(page, 11)->plusButton());
    ASSERT_TRUE(waitFor([&] { return page->flow()->splitCurrent() && calcBodies().size() == 3; }));
    // The table would never report such figures, so the report is made by hand and given to the
    // flow directly. That tests the flow's own limits: negative amounts, a custom amount above the
    // 6 paid, a tender type the order doesn't have, and a `diyType` beyond the known ones.
    RefundTenderReport bad{.cash = -5, .custom = {{.customPayType = 7, .refundCustomPayPrice = 99}, {.customPayType = 99, .refundCustomPayPrice = 3}},
                           .iccard = 4, .onAccount = 1e10, .deposit = -1, .diyType = 9};
    page->flow()->reportTenders(bad);
    const Json& p = page->flow()->params();
    EXPECT_EQ(p[u"refundCashPrice"].toReal(), 0);
    EXPECT_EQ(p[u"refundCustomPrice"].toReal(), 6) << "cut to the tender's refundable amount";
    // The dropped tender's 3 must not turn up in the custom total either. The total above is 6,
    // which is the one remaining entry after being cut from 99.
    ASSERT_EQ(p[u"refundCustomPayData"].toArray().size(), 1u) << "an unknown tender is dropped";
    EXPECT_EQ(p[u"refundIccardPrice"].toReal(), 0);
    EXPECT_EQ(p[u"refundOnAccountPrice"].toReal(), 0);
    EXPECT_EQ(p[u"refundReserveDeskDepositDeductPrice"].toReal(), 0);
    // The 9 is brought down to 3, the highest of the kinds that the table itself reports.
    EXPECT_EQ(p[u"refundDiyType"].toInt(), 3);
}

TEST_F(OrderRefundPageTest, screenshots_of_the_full_refund_page) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    o.orderType = 1;
    o.deliveryPrice = 6;
    o.hasService = true;
    o.servicePrice = 2;
    o.customPaid = 10;
    serveRefundOrder(backend, o);
    // The second function only says when the picture may be taken, so the first opens the page
    // without waiting for its split.
    shootBothLanguages(
        u"full_refund_page"_s,
        [&] {
            openFullRefundPage(&stack, {.orderId = o.orderId, .orderType = o.orderType, .shownOrderType = o.orderType});
        },
        [&] {
            // Shown once the refund is split, the line's stepper is on the
            // page and the reason's tags are made (a second after the page).
            auto* page = top<OrderRefundPage>();
            return page && page->flow()->splitCurrent() && page->stepperOf(11) && page->stepperOf(11)->isVisible() &&
                   page->reasonInput()->tagsMade();
        });
}

// A refund lost on its way with the records unreadable after it: the
// alert that tells it, and the one a page of the order opened again shows.
TEST_F(OrderRefundPageTest, screenshots_of_a_refund_whose_result_is_not_known) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    serveRefundOrder(backend, o);
    // The store records nothing here and both the answer and the following read are lost. The
    // submission can't tell that from a refund that was made, so it ends as unknown all the same.
    backend.addRule({.method = "POST", .path = kSubmitPath,
                     .respond = [&](const fixture::RecordedRequest&) { return answerAndNextRecordsReadLost(backend); }});
    shootBothLanguages(
        u"refund_result_unknown"_s,
        [&] {
            // Each language's picture starts with nothing of the order open.
            scope.read(refundAttemptsProvider)->set(o.orderId, {});
            EXPECT_NE(confirmOneUnit(o), nullptr);
        },
        [&] { return top<KeloAlertCustom>() != nullptr; });
    // Depends on the step before: the attempt left open by the last picture is what makes the
    // reopened page show its alert. Emptying the attempts here as well would leave nothing to
    // tell, and the wait for the alert would run out.
    shootBothLanguages(
        u"refund_open_when_reopened"_s,
        [&] { openFullRefundPage(&stack, {.orderId = o.orderId, .orderType = o.orderType, .shownOrderType = o.orderType}); },
        [&] { return top<KeloAlertCustom>() != nullptr; });
}

// The refund on screen was lost on its way and the records now show one
// like it: the question whether it goes again, over what they show.
TEST_F(OrderRefundPageTest, screenshots_of_the_question_to_send_a_refund_again) {
    permit({u"CheckstandOrder.refund"_s});
    RefundOrder o;
    std::shared_ptr<RefundRecords> records = serveRefundOrder(backend, o);
    backend.addRule({.method = "POST", .path = kSubmitPath, .respond = [&, records, o](const fixture::RecordedRequest& r) {
                         records->add(o, bodyOf(r));
                         return answerAndNextRecordsReadLost(backend);
                     }});
    shootBothLanguages(
        u"refund_send_again_question"_s,
        [&] {
            // Each language's picture starts with nothing of the order open or refunded.
            scope.read(refundAttemptsProvider)->set(o.orderId, {});
            // The refund is made once per language. Were the first one's record still there, the
            // second run would start with a record before its refund, and the two pictures would
            // tell different histories.
            records->records.clear();
            records->units.clear();
            OrderRefundPage* page = confirmOneUnit(o);
            ASSERT_NE(page, nullptr);
            // Waiting for the alert alone isn't enough. While the submission is still running, the
            // page takes no Confirm, and the tap below would be lost.
            ASSERT_TRUE(waitFor([&] { return top<KeloAlertCustom>() != nullptr && !page->flow()->submitting(); }))
                << "the result not known is told";
            stack.pop();
            tapNow(page->confirmButton());
        },
        [&] {
            auto* alert = top<KeloAlertCustom>();
            // The alert about the unknown result is the same dialog class, so its mere presence
            // proves nothing. The closing question is what tells the two apart.
            return alert && alert->contentLabel()->text().endsWith(t().order.refundAttempt.sendAgainAsk);
        });
}

}  // namespace order_refund_page_test
