// The sale road when the way to the store breaks: faults made in the store's
// HTTP layer (store_faults.h), as a broken network or gateway makes them,
// and the store's records read afterwards. A confirm that fails does not
// leave the bag twice in the server cart; a cash sale whose submit answer is
// lost is recorded and closed up once; a scan payment made while the status
// checks fail is found; a confirm the store cannot read is refused with its
// message and the sale goes on.
#include "sale_steps.h"
#include "demo_seed.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "support/test_support.h"
#include "i18n/translations.h"
#include "utils/guards.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kSubmitPath = u"api/store/v1/assistant/order/submit"_s;
const QString kCancelPath = u"api/store/v1/assistant/order/cancel"_s;
const QString kFaultsCartListPath = u"api/store/v1/assistant/cart/get-list-post"_s;
constexpr double kTeaPrice = 12.0;

class SaleFaults : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The units of this terminal's server cart in the store.
    qint64 serverCartUnits() {
        qint64 units = 0;
        const Json& carts = store().demo().area(u"sale")[u"carts"];
        if (!carts.isObject()) return 0;
        for (const auto& [key, lines] : carts.toObject()) {
            if (!key.startsWith(u"counter:")) continue;
            for (const Json& line : lines.toArray()) units += line[u"req"][u"num"].toInt();
        }
        return units;
    }
    // The store's orders, newest first.
    QList<Json> orders() {
        QList<Json> out;
        if (store().demo().allOrders)
            for (const Json* o : store().demo().allOrders()) out << *o;
        return out;
    }
    qsizetype paidOrders() {
        qsizetype n = 0;
        for (const Json& o : orders()) n += o[u"isPaid"].toBool() ? 1 : 0;
        return n;
    }
    void teaInBag() {
        terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
            << terminal().bagLines().join(u'\n').toStdString();
    }
    // Back at the menu after a request to `path` went out `count` times.
    bool backAtMenuAfter(const QString& path, qsizetype count, const QString& step) {
        return terminal().waitUntil(
            [&] { return store().sent(path).size() >= count && terminal().route() == u"/checkstand/menu"; }, step);
    }
};

// Each failed confirm sent the bag to the server cart once more, and the
// page that opened at last billed it as many times.
TEST_F(SaleFaults, a_failed_confirm_leaves_the_server_cart_holding_the_bag_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const struct {
        int failures;
        StoreFault fault;
    } cases[] = {{1, StoreFault::http500}, {2, StoreFault::dropped}, {3, StoreFault::refusal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(faultName(c.fault)) + " x" + std::to_string(c.failures));
        const qsizetype paidBefore = paidOrders();
        ASSERT_NO_FATAL_FAILURE(teaInBag());
        injectFault(store(), "POST", kConfirmPath, c.fault, {.times = c.failures});
        for (int i = 0; i < c.failures; ++i) {
            const qsizetype confirms = store().sent(kConfirmPath).size();
            terminal().tapText(u"收银"_s);
            ASSERT_TRUE(backAtMenuAfter(kConfirmPath, confirms + 1, u"back at the menu after the failed confirm"_s))
                << shown().toStdString();
            terminal().expectNotLoading(u"after the failed confirm"_s);
            EXPECT_TRUE(terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s)) << terminal().bagLines().join(u'\n').toStdString();
        }
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        EXPECT_EQ(serverCartUnits(), 1);
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale paid"_s));
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    }
    terminal().expectSettled(u"after the sales"_s);
}

// A confirm that reaches the store without a key it requires is refused as
// malformed: the cashier sees the store's code and message, the bag stays,
// and the next confirm checks out as usual.
TEST_F(SaleFaults, a_confirm_the_store_cannot_read_shows_its_refusal_and_the_sale_goes_on) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qsizetype paidBefore = paidOrders();
    ASSERT_NO_FATAL_FAILURE(teaInBag());
    injectFault(store(), "POST", kConfirmPath, StoreFault::malformed);
    const QString refusal = u"[400] 参数错误：缺少 balanceDiscount"_s;
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == refusal; }, u"the store's refusal shown"_s))
        << terminal().toast().toStdString() << " | " << shown().toStdString();
    ASSERT_TRUE(backAtMenuAfter(kConfirmPath, 1, u"back at the menu after the refusal"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the refusal"_s);
    EXPECT_TRUE(terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s)) << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale paid"_s));
    EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
    terminal().expectSettled(u"after the sale"_s);
}

// The store records the paid cash sale, and its answer never reaches the
// terminal (or reaches it broken): the terminal asks what became of the sale
// and closes it up, once, instead of selling it a second time.
TEST_F(SaleFaults, a_cash_sale_whose_submit_answer_is_lost_is_recorded_and_closed_up_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    for (StoreFault fault : {StoreFault::dropped, StoreFault::truncated, StoreFault::http500, StoreFault::emptyBody,
                             StoreFault::html}) {
        SCOPED_TRACE(faultName(fault));
        const qsizetype paidBefore = paidOrders();
        const qsizetype ordersBefore = orders().size();
        const qsizetype submits = store().sent(kSubmitPath).size();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        injectFault(store(), "POST", kSubmitPath, fault, {.storeActs = true});
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        const bool closed = terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu" && terminal().bagLines().isEmpty(); },
            u"the sale closed up"_s);
        if (!closed) terminal().failWithScreenshot(u"lost_submit_not_closed"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        terminal().expectNotLoading(u"after the lost submit"_s);
        EXPECT_EQ(store().sent(kSubmitPath).size(), submits + 1) << "submitted once";
        EXPECT_EQ(orders().size(), ordersBefore + 1);
        EXPECT_EQ(paidOrders(), paidBefore + 1);
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
        EXPECT_EQ(serverCartUnits(), 0);
    }
    terminal().expectSettled(u"after the sales"_s);
}

// The submit never reached the store's books (lost before the store, a
// broken gateway): nothing is recorded, the bag is as it was, and
// the cashier's next try is the one sale. The page's bill was read from the
// answer of the paid request against the fresh one (nothing left to pay), so
// the cash tile asked to settle a free order instead of opening its dialog.
TEST_F(SaleFaults, a_cash_sale_whose_submit_did_not_reach_the_store_is_sold_once_on_the_next_try) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // An answer that did not come leaves the cashier on the page (a refusal
    // ends the checkout instead: back to the menu, the bag kept).
    const struct {
        StoreFault fault;
        bool backToMenu;
    } cases[] = {{StoreFault::dropped, false}, {StoreFault::http500, false}, {StoreFault::http404, false},
                 {StoreFault::wrongTypes, false}, {StoreFault::tooLarge, false}};
    for (const auto& [fault, backToMenu] : cases) {
        SCOPED_TRACE(faultName(fault));
        const qsizetype paidBefore = paidOrders();
        const qsizetype ordersBefore = orders().size();
        const qsizetype submits = store().sent(kSubmitPath).size();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        injectFault(store(), "POST", kSubmitPath, fault);
        const qsizetype confirms = store().sent(kConfirmPath).size();
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kSubmitPath).size() == submits + 1; }, u"submitted"_s));
        // The submit's course is run: the sale is priced afresh (the dialog's
        // confirm, then the page's), or the checkout ended at the menu.
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu" || store().sent(kConfirmPath).size() >= confirms + 2; },
            u"the submit given up"_s))
            << shown().toStdString();
        ASSERT_TRUE(terminal().waitRoute(backToMenu ? u"/checkstand/menu"_s : u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"after the failed submit"_s);
        EXPECT_EQ(orders().size(), ordersBefore) << "nothing recorded";
        EXPECT_TRUE(terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s)) << terminal().bagLines().join(u'\n').toStdString();
        // The cashier tries again: from the menu, from the page, or from the
        // cash dialog still open. A cashier's next tap comes well after the
        // one tap lock's window of the first (here the store fails at once).
        clickLockRelease();
        if (terminal().route() == u"/checkstand/menu") {
            terminal().tapText(u"收银"_s);
            ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
            terminal().expectNotLoading(u"on the settlement page"_s);
        }
        if (terminal().findText(u"现金支付"_s)) {
            ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        } else {
            terminal().tapText(u"结算"_s);
            terminal().expectNotLoading(u"after the second try"_s);
            ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << shown().toStdString();
        }
        ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale paid"_s));
        EXPECT_EQ(orders().size(), ordersBefore + 1);
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    }
    terminal().expectSettled(u"after the sales"_s);
}

// The store records the paid cash sale, its answer is lost, and the store
// cannot be asked what became of it either: the cashier stays on the page.
// Back asks again before anything of the sale goes (leaving emptied the
// server cart that tells it, and the bag went back to the menu to be sold a
// second time): the sale the store took is closed up there, once.
TEST_F(SaleFaults, leaving_the_page_after_a_lost_submit_answer_closes_up_the_sale_the_store_took) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qsizetype paidBefore = paidOrders();
    const qsizetype ordersBefore = orders().size();
    const qsizetype submits = store().sent(kSubmitPath).size();
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    injectFault(store(), "POST", kSubmitPath, StoreFault::dropped, {.storeActs = true});
    const qsizetype cartChecks = store().sent(kFaultsCartListPath).size();
    injectFault(store(), "POST", kFaultsCartListPath, StoreFault::http500);
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kFaultsCartListPath).size() > cartChecks; }, u"the sale asked after"_s));
    terminal().expectNotLoading(u"after the unanswered check"_s);
    EXPECT_EQ(terminal().route(), u"/settlement"_s);
    EXPECT_EQ(paidOrders(), paidBefore + 1) << "the store took it";

    terminal().tapText(u"返回点单"_s);
    const bool closed = terminal().waitUntil(
        [&] { return terminal().route() == u"/checkstand/menu"_s && terminal().bagLines().isEmpty(); },
        u"the sale closed up"_s);
    if (!closed) terminal().failWithScreenshot(u"left_with_the_sold_bag"_s, shown());
    ASSERT_TRUE(closed) << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_EQ(store().sent(kSubmitPath).size(), submits + 1) << "submitted once";
    EXPECT_EQ(orders().size(), ordersBefore + 1);
    EXPECT_EQ(paidOrders(), paidBefore + 1);
    terminal().expectSettled(u"after the sale"_s);
}

// A scan payment goes through at the store while every status check's answer
// is lost, and its order cannot be cancelled (the store took the money): the
// order stays held. The cashier goes back, a second tea makes it another
// sale, and pays it in cash. The held order is asked first and found paid:
// the cashier is told of the earlier order's payment, and the sale at the
// checkout is submitted as itself (it was closed up as paid, unsubmitted).
TEST_F(SaleFaults, a_late_payment_of_an_earlier_order_is_told_and_the_next_sale_is_sold_as_itself) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const qsizetype paidBefore = paidOrders();
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    // The store answers each status check, and the answer is lost while `checksLost`.
    bool checksLost = true;
    store().backend().addRule({.method = "GET",
                               .path = kStatusPath,
                               .respond = [this, &checksLost](const fixture::RecordedRequest& r) {
                                   fixture::FixtureReply reply = *store().demo().respond(r);
                                   if (checksLost) reply = {.rawBody = QByteArray("<html>502</html>"), .status = 502};
                                   return reply;
                               }});
    terminal().tapText(u"扫码支付"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_NE(scanner, nullptr);
    QTest::keyClicks(scanner, u"130000000000000001"_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"paid at the store"_s, 60s));
    const Json earlier = orders().front();
    // The cashier gives the payment up: the store will not cancel a paid order.
    terminal().tapText(u"取消支付"_s);
    ASSERT_TRUE(terminal().waitText(u"等待完成支付"_s)) << shown().toStdString();
    terminal().tapText(u"取消收款"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kCancelPath).isEmpty(); }, u"the cancel asked"_s));
    terminal().expectNotLoading(u"after the refused cancel"_s);
    checksLost = false;

    terminal().tapText(u"返回点单"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << shown().toStdString();
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 2"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    const qsizetype submits = store().sent(kSubmitPath).size();
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    EXPECT_TRUE(terminal().waitUntil(
        [&] { return terminal().toast() == t().settlement.runtime.earlierOrderPaid(QString::number(earlier[u"id"].toInt())); },
        u"the earlier order's payment told"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 2; }, u"the second sale paid"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(kSubmitPath).size(), submits + 1) << "submitted as itself";
    EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), 2 * kTeaPrice);
    EXPECT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << shown().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    terminal().expectSettled(u"after the second sale"_s);
}

// The customer pays while the store's status checks fail: the terminal keeps
// asking, slower, and finds the payment; nothing is cancelled.
TEST_F(SaleFaults, a_scan_payment_made_while_the_status_checks_fail_is_found) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    const qsizetype paidBefore = paidOrders();
    injectFault(store(), "GET", kStatusPath, StoreFault::http500, {.times = 12});
    terminal().tapText(u"扫码支付"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_NE(scanner, nullptr);
    QTest::keyClicks(scanner, u"130000000000000001"_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    // Twelve failed checks (ten at the usual pace, two at the slow one), then the store answers again.
    const bool paid = terminal().waitRoute(u"/checkstand/menu"_s, 150s);
    if (!paid) terminal().failWithScreenshot(u"payment_not_found"_s, shown());
    ASSERT_TRUE(paid) << shown().toStdString();
    EXPECT_GT(store().sent(kStatusPath).size(), 12);
    EXPECT_EQ(store().sent(kPayPath).size(), 1);
    EXPECT_TRUE(store().sent(kCancelPath).isEmpty());
    EXPECT_EQ(paidOrders(), paidBefore + 1);
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    terminal().expectSettled(u"after the payment"_s);
}

}  // namespace
}  // namespace kelo::scenario
