// The sale road when the way to the store breaks: faults made in the store's
// HTTP layer (store_faults.h), as a broken network or gateway makes them,
// and the store's records read afterwards. A confirm that fails does not
// leave the bag twice in the server cart; a cash sale whose submit answer is
// lost is recorded and closed up once, at the counter and at a table; a scan
// payment made while the status checks fail is found; a confirm the store
// cannot read is refused with its message and the sale goes on. The cart
// post, confirm, submit, pay, status check and cancel each meet every kind
// of failed answer (kAnswerFaults): one order and one charge at most, the
// bag as it was, the cashier told and the till usable afterwards.
#include "member_steps.h"
#include "another_terminal.h"
#include "sale_steps.h"
#include "demo_seed.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "lost_answers.h"

#include "support/layout_check.h"
#include "support/test_support.h"
#include "i18n/translations.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/settings/models/cash_settings.h"
#include "pages/settlement/flow/open_pay_order.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/guards.h"
#include "widgets/common/kelo_dialog.h"
#include "utils/format/currency_format.h"
#include "loopback_printer/loopback_printer.h"
#include "utils/preference_store.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kSubmitPath = u"api/store/v1/assistant/order/submit"_s;
const QString kCancelPath = u"api/store/v1/assistant/order/cancel"_s;
const QString kFaultsCartListPath = u"api/store/v1/assistant/cart/get-list-post"_s;
const QString kFaultsBatchAddPath = u"api/store/v1/assistant/cart/batch-add"_s;
constexpr double kTeaPrice = 12.0;

// Every way an answer of the sale road fails but never coming (each of those
// waits out the client's receive time-out; the submit meets it once below).
constexpr StoreFault kAnswerFaults[] = {StoreFault::refusal,   StoreFault::http404,   StoreFault::http500,
                                        StoreFault::html,      StoreFault::truncated, StoreFault::emptyBody,
                                        StoreFault::wrongTypes, StoreFault::tooLarge, StoreFault::dropped};

// A scan payment the store takes while every status check's answer is lost:
// the order stays held by the terminal (its key in the preferences), and the
// terminal is then killed with the sale's tea in the bag.
SCENARIO_STEP(scan_paid_with_the_checks_lost) {
    terminal.signIn();
    teaToSettlement(terminal);
    terminal.tapText(u"扫码支付"_s);
    if (!terminal.waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) return;
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) {
        terminal.failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
        return;
    }
    QTest::keyClicks(scanner, u"130000000000000001"_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    const auto held = [&] { return terminal.preferences()->getString(OpenPayOrderGuard::kPreferenceKey).value_or(QString()); };
    if (!terminal.waitUntil([&] { return !held().isEmpty(); }, u"the scan order held"_s)) return;
    report << u"held"_s;
}

// After the kill, the same cashier's session: the tea kept in the bag, a
// second one added (another sale than the held order's), paid in cash. The
// toasts shown on the way are reported.
SCENARIO_STEP(a_second_tea_sold_in_cash) {
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) return;
    terminal.expectNotLoading(u"after the start"_s);
    terminal.tapGoods(u"珍珠奶茶"_s);
    if (!terminal.waitUntil([&] { return terminal.bagLines().contains(u"珍珠奶茶 |  | x 2"_s); }, u"two teas in the bag"_s))
        return;
    terminal.tapText(u"收银"_s);
    if (!terminal.waitRoute(u"/settlement"_s)) return;
    terminal.expectNotLoading(u"on the settlement page"_s);
    QStringList toasts;
    terminal.tapText(u"现金支付"_s);
    terminal.tapText(u"结算"_s);
    terminal.waitUntil(
        [&] {
            if (const QString now = terminal.toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
            return terminal.route() == u"/checkstand/menu"_s && terminal.bagLines().isEmpty();
        },
        u"the sale closed up"_s);
    terminal.expectNotLoading(u"after the sale"_s);
    report << toasts;
    report << u"route "_s + terminal.route();
}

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
    // The orders that stand: every one but those the checkout gave up (cancelled unpaid).
    qsizetype standingOrders() {
        qsizetype n = 0;
        for (const Json& o : orders()) n += o[u"state"].toInt() == -10 ? 0 : 1;
        return n;
    }
    // Waits for `condition`, noting whether a toast told the cashier anything meanwhile.
    bool waitTold(const std::function<bool()>& condition, bool& told, const QString& step) {
        return terminal().waitUntil([&] {
            told = told || !terminal().toast().isEmpty();
            return condition();
        }, step);
    }
    // The scan dialog open over the settlement page, `code` scanned.
    void scanCode(const QString& code) {
        terminal().tapText(u"扫码支付"_s);
        ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
        KeloCodeScanner* scanner = readingCodeScanner();
        if (!scanner) terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
        ASSERT_NE(scanner, nullptr);
        QTest::keyClicks(scanner, code);
        QTest::keyClick(scanner, Qt::Key_Return);
    }
    // The counts of the store's records before a sale, to tell it was recorded once.
    struct Books {
        qsizetype submits = 0, orders = 0, paid = 0;
    };
    Books books() { return {store().sent(kSubmitPath).size(), orders().size(), paidOrders()}; }
    // The sale whose submit answer was lost closed up at the menu, once:
    // submitted once, one more order, paid, and the server cart empty.
    void expectClosedUpOnce(const Books& before, std::chrono::milliseconds patience = kPatience) {
        const bool closed = terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu" && terminal().bagLines().isEmpty(); },
            u"the sale closed up"_s, patience);
        if (!closed) terminal().failWithScreenshot(u"lost_submit_not_closed"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        terminal().expectNotLoading(u"after the lost submit"_s);
        EXPECT_EQ(store().sent(kSubmitPath).size(), before.submits + 1) << "submitted once";
        EXPECT_EQ(orders().size(), before.orders + 1);
        EXPECT_EQ(paidOrders(), before.paid + 1);
        EXPECT_EQ(serverCartUnits(), 0);
    }
    // The store answers each status check, and the answer is lost while `lost` holds.
    void loseStatusAnswersWhile(const bool& lost) {
        store().backend().addRule({.method = "GET",
                                   .path = kStatusPath,
                                   .respond = [this, &lost](const fixture::RecordedRequest& r) {
                                       fixture::FixtureReply reply = *store().demo().respond(r);
                                       if (lost) reply = {.rawBody = QByteArray("<html>502</html>"), .status = 502};
                                       return reply;
                                   }});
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
    } cases[] = {{1, StoreFault::http500}, {2, StoreFault::dropped}, {3, StoreFault::refusal},
                 {1, StoreFault::http404},  {1, StoreFault::html},    {1, StoreFault::truncated},
                 {1, StoreFault::emptyBody}, {1, StoreFault::wrongTypes}, {1, StoreFault::tooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(faultName(c.fault)) + " x" + std::to_string(c.failures));
        const qsizetype paidBefore = paidOrders();
        ASSERT_NO_FATAL_FAILURE(teaInBag());
        injectFault(store(), "POST", kConfirmPath, c.fault, {.times = c.failures});
        for (int i = 0; i < c.failures; ++i) {
            const qsizetype confirms = store().sent(kConfirmPath).size();
            bool told = false;
            terminal().tapText(u"收银"_s);
            ASSERT_TRUE(waitTold([&] { return store().sent(kConfirmPath).size() > confirms && told; }, told,
                                 u"the failed confirm told"_s))
                << shown().toStdString();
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
// and closes it up, once, instead of selling it a second time, and tells no
// failure of a sale that went through.
KELO_LOSES_ANSWERS(SaleFaults, a_cash_sale_whose_submit_answer_is_lost_is_recorded_and_closed_up_once, {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SaleFaults, a_cash_sale_whose_submit_answer_is_lost_is_recorded_and_closed_up_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // A submit never answered waits out the client's receive time-out (a minute) first.
    for (StoreFault fault : {StoreFault::dropped, StoreFault::truncated, StoreFault::http500, StoreFault::emptyBody,
                             StoreFault::html, StoreFault::http404, StoreFault::wrongTypes, StoreFault::tooLarge,
                             StoreFault::stalled}) {
        SCOPED_TRACE(faultName(fault));
        const Books before = books();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        injectFault(store(), "POST", kSubmitPath, fault, {.storeActs = true});
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        // The sale went through: no failure is told on the way.
        QStringList toasts;
        terminal().waitUntil(
            [&] {
                if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
                return terminal().route() == u"/checkstand/menu" && terminal().bagLines().isEmpty();
            },
            u"the sale closed up"_s, fault == StoreFault::stalled ? 100s : kPatience);
        EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u" | ").toStdString();
        ASSERT_NO_FATAL_FAILURE(expectClosedUpOnce(before, fault == StoreFault::stalled ? 100s : kPatience));
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
    }
    terminal().expectSettled(u"after the sales"_s);
}

// The same for the tenders the submit settles without cash: the store's own
// method (its voucher paying the whole bill) and the member's balance
// (after the pay password). The store takes the sale and its answer is
// lost: the terminal closes it up once, the balance is charged once.
TEST_F(SaleFaults, a_voucher_or_balance_sale_whose_submit_answer_is_lost_is_recorded_and_closed_up_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const auto balance = [&] {
        const Json* member = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        return member ? (*member)[u"balance"].toReal() : -1;
    };
    const struct {
        const char* tender;
        bool member;
    } cases[] = {{"the store's voucher method", false}, {"the member's balance", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tender);
        const Books before = books();
        const double balanceBefore = balance();
        if (c.member) {
            ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
            ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        injectFault(store(), "POST", kSubmitPath, StoreFault::dropped, {.storeActs = true});
        if (c.member) {
            ASSERT_NO_FATAL_FAILURE(takeFromTheBalance(terminal()));
            ASSERT_TRUE(terminal().waitText(u"-￥12"_s)) << shown().toStdString();
            terminal().tapText(u"结账"_s);
        } else {
            // The voucher's amount proposed is what is due: its Settle pays the bill.
            terminal().tapText(u"代金券"_s);
            ASSERT_TRUE(terminal().waitText(u"结算"_s)) << shown().toStdString();
            terminal().tapText(u"结算"_s);
        }
        ASSERT_NO_FATAL_FAILURE(expectClosedUpOnce(before));
        if (c.member) {
            EXPECT_DOUBLE_EQ(balance(), balanceBefore - orders().front()[u"shouldPrice"].toReal()) << "the balance charged once";
        }
        clickLockRelease();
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
    } cases[] = {{StoreFault::dropped, false},    {StoreFault::http500, false},   {StoreFault::http404, false},
                 {StoreFault::wrongTypes, false}, {StoreFault::tooLarge, false},  {StoreFault::html, false},
                 {StoreFault::truncated, false},  {StoreFault::emptyBody, false}, {StoreFault::refusal, true}};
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
        bool told = false;
        ASSERT_TRUE(waitTold(
            [&] { return terminal().route() == u"/checkstand/menu" || store().sent(kConfirmPath).size() >= confirms + 2; },
            told, u"the submit given up"_s))
            << shown().toStdString();
        ASSERT_TRUE(terminal().waitRoute(backToMenu ? u"/checkstand/menu"_s : u"/settlement"_s)) << shown().toStdString();
        EXPECT_TRUE(told || test::waitFor([&] { return !terminal().toast().isEmpty(); }, 3s)) << "the failure told";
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
        // What the cashier taps next shows a moment later on a busy machine:
        // the page's cash tile, or the cash dialog's 结算 where it stayed open.
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return terminal().findText(u"现金支付"_s) || terminal().findText(u"结算"_s); }, u"the next try"_s))
            << shown().toStdString();
        if (!terminal().findText(u"结算"_s)) {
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

// A table's bill paid in cash on the settlement page whose submit answer
// never reaches the terminal. The terminal asks the table what became of its
// order: found paid (waiting to be cleared, or cleared with the payment),
// nothing in the store's order names the terminal or tenders that paid it,
// so it is no proof of this checkout. The cashier is told what the store
// holds, nothing is collected here (no drawer, no receipt), the checkout
// ends, and the table is never paid a second time.
class SaleFaultsAtTable : public SaleFaults, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr qint64 kTable = 103;  // A03, in use: eight dishes, no deposit
    DeskItem* tableTile(const QString& title) {
        DeskItem* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (DeskItem* item : top->findChildren<DeskItem*>())
                if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
        return found;
    }
    QWidget* onTableScreen(const QString& name) {
        DeskDetailPage* page = terminal().findShown<DeskDetailPage>();
        if (!page) return nullptr;
        for (QWidget* w : page->findChildren<QWidget*>(name))
            if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
    Json storeTable(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }
    qsizetype ordersOfTable(qint64 id, bool paidOnly) {
        qsizetype n = 0;
        for (const Json& o : orders())
            if (o[u"deskId"].toInt() == id && (!paidOnly || o[u"isPaid"].toBool())) ++n;
        return n;
    }
    qsizetype drawerKicks() {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    }
    // Signed in at the tables (clearing a paid table at once when asked, as
    // the settings page saves it), A03's Bill and Checkout: the settlement page.
    void toTheCheckoutOfA03(bool clearAtOnce) {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
        if (clearAtOnce) {
            CashSettings settings;
            settings.deskOrderAutoFinish = true;
            ASSERT_TRUE(terminal()
                            .preferences()
                            ->setString(u"KELO_CASH_SETTING"_s, QString::fromUtf8(Json::write(settings.toJson())))
                            .ok());
        }
        ASSERT_NO_FATAL_FAILURE(terminal().signIn());
        ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
        DeskItem* a03 = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (a03 = tableTile(u"A03"_s)) != nullptr; }, kPatience)) << shown().toStdString();
        terminal().tap(a03, u"the tile of A03"_s);
        ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
        // Bill is refused while the table's order loads: tapped once it has.
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                return onTableScreen(u"deskBill"_s) != nullptr &&
                       !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading();
            },
            u"A03's Bill"_s))
            << shown().toStdString();
        terminal().tap(onTableScreen(u"deskBill"_s), u"Bill"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return onTableScreen(u"deskCheckout"_s) != nullptr; }, u"A03's Checkout"_s))
            << shown().toStdString();
        terminal().tap(onTableScreen(u"deskCheckout"_s), u"Checkout"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
    }
    // What the cashier is told of A03 as the store holds it after a payment
    // nothing proves this terminal's.
    QString toldOfThePaidTable(bool cleared) {
        if (cleared) return t().settlement.runtime.tableClearedUnproven;
        const Json order = storeTable(kTable)[u"order"];
        return t().settlement.runtime.tablePaidUnproven(order[u"orderNo"].toString(),
                                                        CurrencyFormat::formatByRef(nullptr, order[u"payPrice"].toReal()),
                                                        order[u"payTime"].toString());
    }
    // Cash and Settle tapped with the submit's answer lost; the checkout
    // ends with the paid table told, no success shown, no drawer kicked.
    qsizetype submitsHere() {
        const auto sent = store().sent(kSubmitPath);
        return std::count_if(sent.cbegin(), sent.cend(), [](const auto& r) { return !fromTheOtherTerminal(r); });
    }
    void cashCheckoutEndsToldPaid(bool cleared, qsizetype kicksBefore, const std::function<void()>& inTheWindow) {
        const qsizetype submits = submitsHere();
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return submitsHere() > submits; }, u"submitted"_s));
        if (inTheWindow) {
            ASSERT_NO_FATAL_FAILURE(inTheWindow());
        }
        QStringList toasts;
        const bool told = terminal().waitUntil(
            [&] {
                if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
                return terminal().findText(t().settlement.runtime.outcomeUnknownTitle) != nullptr;
            },
            u"the paid table told"_s);
        if (!told) terminal().failWithScreenshot(u"table_lost_submit_not_told"_s, shown());
        ASSERT_TRUE(told) << shown().toStdString();
        const QString text = toldOfThePaidTable(cleared);
        EXPECT_TRUE(terminal().findText(text)) << text.toStdString() << "\n" << shown().toStdString();
        if (auto* alert = terminal().findShown<KeloAlertCustom>()) {
            terminal().screenshot(cleared ? u"table_cleared_unproven"_s : u"table_paid_unproven"_s);
            test::expectLayoutClean(alert, u"the paid table told"_s);
        }
        EXPECT_TRUE(terminal().waitUntil(
            [&] { return terminal().route() != u"/settlement"_s && !terminal().route().isEmpty(); }, u"the checkout ended"_s))
            << terminal().route().toStdString();
        terminal().closeDialog(text, u"确定"_s);
        terminal().expectNotLoading(u"after the lost submit"_s);
        EXPECT_FALSE(std::any_of(toasts.cbegin(), toasts.cend(),
                                 [](const QString& s) { return s.contains(u"支付成功"_s) || s.contains(u"[411]"_s); }))
            << toasts.join(u" | ").toStdString();
        EXPECT_EQ(drawerKicks(), kicksBefore) << "the drawer kicked for a payment not proven this terminal's";
        EXPECT_EQ(submitsHere(), submits + 1) << "submitted once";
    }
};

TEST_P(SaleFaultsAtTable, a_tables_cash_checkout_whose_submit_answer_is_lost_is_told_with_the_paid_table_and_paid_once) {
    const bool clearAtOnce = GetParam();
    ASSERT_NO_FATAL_FAILURE(toTheCheckoutOfA03(clearAtOnce));
    const qsizetype ordersBefore = ordersOfTable(kTable, false);
    const qsizetype kicks = drawerKicks();
    injectFault(store(), "POST", kSubmitPath, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(cashCheckoutEndsToldPaid(clearAtOnce, kicks, nullptr));
    EXPECT_EQ(ordersOfTable(kTable, false), ordersBefore + 1);
    EXPECT_EQ(ordersOfTable(kTable, true), ordersBefore + 1);
    // The table is paid: waiting to be cleared, or cleared with the payment.
    EXPECT_EQ(storeTable(kTable)[u"state"].toInt(), clearAtOnce ? 0 : 4) << Json::write(storeTable(kTable)).toStdString();
    terminal().expectSettled(u"after the table's checkout"_s);
    EXPECT_EQ(ordersOfTable(kTable, true), ordersBefore + 1);
}

// The other terminal checks A03 out the same way (cash, the same bill, its
// own device) while this terminal's submit is on its way and then lost
// before the store hears it: the store holds only the other terminal's
// sale, the very record this terminal's would have made.
TEST_P(SaleFaultsAtTable, another_terminal_paying_the_table_while_this_checkout_is_lost_is_told_not_taken_as_this_sale) {
    const bool clearAtOnce = GetParam();
    ASSERT_NO_FATAL_FAILURE(toTheCheckoutOfA03(clearAtOnce));
    const qsizetype ordersBefore = ordersOfTable(kTable, false);
    const qsizetype kicks = drawerKicks();
    // This submit is held at the store's door and then lost unheard.
    store().backend().addRule({.method = "POST",
                               .path = kSubmitPath,
                               .delay = std::chrono::milliseconds(3000),
                               .action = fixture::FixtureAction::Drop,
                               .times = 1});
    Json theirs;
    ASSERT_NO_FATAL_FAILURE(cashCheckoutEndsToldPaid(clearAtOnce, kicks, [&] {
        Json body = bodyOf(store().sent(kSubmitPath).last());
        body.set(u"cashierEquipmentId"_s, QString::fromLatin1(kAnotherTerminalDevice));
        theirs = fromAnotherTerminal(store(), "POST", kSubmitPath, body, kAnotherTerminalDevice);
        ASSERT_EQ(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();
    }));
    EXPECT_EQ(ordersOfTable(kTable, false), ordersBefore + 1) << "the other terminal's sale alone";
    EXPECT_EQ(ordersOfTable(kTable, true), ordersBefore + 1);
    EXPECT_EQ(storeTable(kTable)[u"state"].toInt(), clearAtOnce ? 0 : 4) << Json::write(storeTable(kTable)).toStdString();
    terminal().expectSettled(u"after the table's checkout"_s);
}

INSTANTIATE_TEST_SUITE_P(Scenario, SaleFaultsAtTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "cleared_when_paid" : "left_to_clear"; });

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

// The checkout's post of the bag to the server cart fails in each way (the
// store keeping the bag where an answer is lost on the way back): a refusal
// keeps the bag as it was and tells the cashier, and the next checkout bills
// the bag once; a post the store took whose answer went wrong is read back
// in the emptied cart and goes on to the settlement page without a second
// post. Either way the bag is sold once.
KELO_LOSES_ANSWERS(SaleFaults, a_checkout_whose_cart_post_fails_in_any_way_keeps_the_bag_and_sells_it_once,
                   {"POST", u"api/store/v1/assistant/cart/batch-add"});
TEST_F(SaleFaults, a_checkout_whose_cart_post_fails_in_any_way_keeps_the_bag_and_sells_it_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    for (StoreFault fault : kAnswerFaults) {
        SCOPED_TRACE(faultName(fault));
        const qsizetype paidBefore = paidOrders();
        const qsizetype ordersBefore = orders().size();
        ASSERT_NO_FATAL_FAILURE(teaInBag());
        const qsizetype posts = store().sent(kFaultsBatchAddPath).size();
        injectFault(store(), "POST", kFaultsBatchAddPath, fault, {.storeActs = fault != StoreFault::refusal});
        bool told = false;
        terminal().tapText(u"收银"_s);
        if (fault == StoreFault::refusal) {
            ASSERT_TRUE(waitTold([&] { return store().sent(kFaultsBatchAddPath).size() > posts && told; }, told,
                                 u"the failed post told"_s))
                << shown().toStdString();
            ASSERT_TRUE(backAtMenuAfter(kFaultsBatchAddPath, posts + 1, u"at the menu after the failed post"_s))
                << shown().toStdString();
            terminal().expectNotLoading(u"after the failed post"_s);
            EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});
            EXPECT_EQ(orders().size(), ordersBefore);
            clickLockRelease();
            terminal().tapText(u"收银"_s);
        }
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        EXPECT_EQ(serverCartUnits(), 1);
        // The post the store took is not made again.
        EXPECT_EQ(store().sent(kFaultsBatchAddPath).size(), posts + (fault == StoreFault::refusal ? 2 : 1));
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale paid"_s));
        EXPECT_EQ(orders().size(), ordersBefore + 1);
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    }
    terminal().expectSettled(u"after the sales"_s);
}

// The store takes the scanned code's payment and its answer fails in each
// way: the terminal asks the payment's status instead of charging again,
// finds it paid, and closes the sale up once.
KELO_LOSES_ANSWERS(SaleFaults, a_scan_payment_whose_pay_answer_fails_in_any_way_is_charged_once, {"POST", u"api/store/v1/assistant/order/orderPay"});
TEST_F(SaleFaults, a_scan_payment_whose_pay_answer_fails_in_any_way_is_charged_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    for (StoreFault fault : kAnswerFaults) {
        // The store's own refusal of a payment is a payment not taken (the scan tests show it).
        if (fault == StoreFault::refusal) continue;
        SCOPED_TRACE(faultName(fault));
        const qsizetype paidBefore = paidOrders();
        const qsizetype ordersBefore = orders().size();
        const qsizetype pays = store().sent(kPayPath).size();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        injectFault(store(), "POST", kPayPath, fault, {.storeActs = true});
        ASSERT_NO_FATAL_FAILURE(scanCode(u"130000000000000001"_s));
        const bool closed = terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu" && terminal().bagLines().isEmpty(); },
            u"the payment found and the sale closed up"_s, 60s);
        if (!closed) terminal().failWithScreenshot(u"lost_pay_answer_not_closed"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        terminal().expectNotLoading(u"after the payment"_s);
        EXPECT_EQ(store().sent(kPayPath).size(), pays + 1) << "charged once";
        EXPECT_EQ(orders().size(), ordersBefore + 1);
        EXPECT_EQ(paidOrders(), paidBefore + 1);
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
        clickLockRelease();
    }
    EXPECT_TRUE(store().sent(kCancelPath).isEmpty());
    terminal().expectSettled(u"after the payments"_s);
}

// The status checks of a scan payment fail twice in each way, then the
// store answers again: the payment made meanwhile is found, once. The
// store's own refusal of a check is its word that the payment failed: the
// cashier is told so, and the sale paid in cash next is the one charge (the
// scan order is asked first and given up).
TEST_F(SaleFaults, a_scan_payment_whose_status_checks_fail_in_any_way_is_found_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    for (StoreFault fault : kAnswerFaults) {
        SCOPED_TRACE(faultName(fault));
        const qsizetype paidBefore = paidOrders();
        const qsizetype ordersBefore = orders().size();
        const qsizetype standingBefore = standingOrders();
        const qsizetype pays = store().sent(kPayPath).size();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        injectFault(store(), "GET", kStatusPath, fault, {.times = 2});
        const qsizetype checks = store().sent(kStatusPath).size();
        ASSERT_NO_FATAL_FAILURE(scanCode(u"130000000000000001"_s));
        if (fault == StoreFault::refusal) {
            ASSERT_TRUE(terminal().waitText(u"支付失败"_s)) << shown().toStdString();
            EXPECT_EQ(paidOrders(), paidBefore);
            terminal().closeDialog(u"支付失败"_s, u"返回"_s);
            ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
            clickLockRelease();
            ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
            ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale paid in cash"_s))
                << shown().toStdString();
            EXPECT_EQ(standingOrders(), standingBefore + 1) << "the scan order given up, the cash one standing";
            EXPECT_EQ(store().sent(kPayPath).size(), pays + 1);
            EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
            clickLockRelease();
            continue;
        }
        const bool closed = terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu" && terminal().bagLines().isEmpty(); },
            u"the payment found and the sale closed up"_s, 60s);
        if (!closed) terminal().failWithScreenshot(u"payment_not_found"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        terminal().expectNotLoading(u"after the payment"_s);
        EXPECT_GT(store().sent(kStatusPath).size(), checks + 2);
        EXPECT_EQ(store().sent(kPayPath).size(), pays + 1) << "charged once";
        EXPECT_EQ(orders().size(), ordersBefore + 1);
        EXPECT_EQ(paidOrders(), paidBefore + 1);
        clickLockRelease();
    }
    terminal().expectSettled(u"after the payments"_s);
}

// The customer never pays the scanned code and the cashier gives the payment
// up; the cancel's answer fails in each way (the store cancelling the order
// where an answer is lost on the way back). Nothing is charged, the bag stays,
// and the cashier's cash payment next is the one sale that stands.
KELO_LOSES_ANSWERS(SaleFaults, a_scan_payment_given_up_whose_cancel_fails_in_any_way_is_sold_once_in_cash, {"POST", u"api/store/v1/assistant/order/cancel"});
TEST_F(SaleFaults, a_scan_payment_given_up_whose_cancel_fails_in_any_way_is_sold_once_in_cash) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    for (StoreFault fault : kAnswerFaults) {
        SCOPED_TRACE(faultName(fault));
        const qsizetype paidBefore = paidOrders();
        const qsizetype standingBefore = standingOrders();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        const qsizetype checks = store().sent(kStatusPath).size();
        ASSERT_NO_FATAL_FAILURE(scanCode(QString::fromUtf16(demo::kNeverPaysCode)));
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kStatusPath).size() > checks; }, u"the payment checked"_s));
        const qsizetype cancels = store().sent(kCancelPath).size();
        injectFault(store(), "POST", kCancelPath, fault, {.storeActs = fault != StoreFault::refusal});
        terminal().tapText(u"取消支付"_s);
        ASSERT_TRUE(terminal().waitText(u"等待完成支付"_s)) << shown().toStdString();
        bool told = false;
        terminal().tapText(u"取消收款"_s);
        ASSERT_TRUE(waitTold([&] { return store().sent(kCancelPath).size() > cancels; }, told, u"the cancel asked"_s));
        ASSERT_TRUE(waitTold(
            [&] { return terminal().route() == u"/settlement" && terminal().findText(u"现金支付"_s) != nullptr && told; },
            told, u"told, back on the settlement page"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"after the failed cancel"_s);
        EXPECT_EQ(paidOrders(), paidBefore) << "nothing charged";
        EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});
        clickLockRelease();
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale paid in cash"_s))
            << shown().toStdString();
        EXPECT_EQ(standingOrders(), standingBefore + 1) << "the scan order given up, the cash one standing";
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kTeaPrice);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
        clickLockRelease();
    }
    terminal().expectSettled(u"after the sales"_s);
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
    bool checksLost = true;
    loseStatusAnswersWhile(checksLost);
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

// A scan payment goes through at the store while its status answers are
// lost, and the cashier gives it up (the store will not cancel a paid
// order): the order stays held for its customer's sale. Meanwhile the
// store's other terminal sells the same tea at the same price in cash.
// Then the cashier pays in cash:
// - the same customer, the bag as it was: the held order is asked, found
//   paid, and the sale closes up on it; nothing is submitted again;
// - the next customer, the bag emptied and the same tea put in again (the
//   same lines and amount, another sale): the held order found paid is
//   told, and the tea is sold as itself.
// Each sale is paid once, at 12, and the store's records say so.
TEST_F(SaleFaults, a_late_payment_closes_up_only_its_own_sale_never_the_next_customers_of_the_same_tea) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    bool checksLost = false;
    loseStatusAnswersWhile(checksLost);
    const struct {
        const char* what;
        bool nextCustomer;
    } cases[] = {{"the same customer", false}, {"the next customer", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype paidBefore = paidOrders();
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        checksLost = true;
        ASSERT_NO_FATAL_FAILURE(scanCode(u"130000000000000001"_s));
        ASSERT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"paid at the store"_s, 60s));
        const Json earlier = orders().front();
        // The cashier gives the payment up: the store will not cancel a paid order.
        const qsizetype cancels = store().sent(kCancelPath).size();
        terminal().tapText(u"取消支付"_s);
        ASSERT_TRUE(terminal().waitText(u"等待完成支付"_s)) << shown().toStdString();
        terminal().tapText(u"取消收款"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCancelPath).size() > cancels; }, u"the cancel asked"_s));
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"现金支付"_s) != nullptr; },
                                         u"back on the settlement page"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"after the refused cancel"_s);
        checksLost = false;

        // The other terminal's sale of the same tea, in the window.
        const qint64 elsewhere = teaSoldAtAnotherTerminal(store(), false);
        ASSERT_GT(elsewhere, 0);

        terminal().tapText(u"返回点单"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << shown().toStdString();
        ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines() == QStringList{u"珍珠奶茶 |  | x 1"_s}; }))
            << terminal().bagLines().join(u'\n').toStdString();
        if (c.nextCustomer) {
            terminal().tapText(u"清空"_s);
            terminal().closeDialog(u"确定清空购物车吗？"_s, u"清空"_s);
            ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); })) << shown().toStdString();
            ASSERT_NO_FATAL_FAILURE(teaInBag());
        }
        ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        const qsizetype submits = store().sent(kSubmitPath).size();
        const QString told = t().settlement.runtime.earlierOrderPaid(QString::number(earlier[u"id"].toInt()));
        bool seen = false;
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        const bool closed = waitTold(
            [&] {
                seen = seen || terminal().toast() == told;
                return terminal().route() == u"/checkstand/menu" && terminal().bagLines().isEmpty();
            },
            seen, u"the sale closed up"_s);
        if (!closed) terminal().failWithScreenshot(u"sale_not_closed"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        terminal().expectNotLoading(u"after the sale"_s);
        const Json* held = store().demo().findOrder ? store().demo().findOrder(earlier[u"id"].toInt()) : nullptr;
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE((*held)[u"isPaid"].toBool());
        EXPECT_DOUBLE_EQ((*held)[u"wechatPrice"].toReal(), kTeaPrice) << "the scan order paid online";
        const Json* other = store().demo().findOrder ? store().demo().findOrder(elsewhere) : nullptr;
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE((*other)[u"isPaid"].toBool()) << "the other terminal's sale stands as it was";
        if (c.nextCustomer) {
            EXPECT_EQ(seen, true) << "the earlier order's payment told";
            EXPECT_EQ(store().sent(kSubmitPath).size(), submits + 1) << "the next customer's tea submitted as itself";
            EXPECT_EQ(paidOrders(), paidBefore + 3);
            const Json sold = orders().front();
            EXPECT_NE(sold[u"id"].toInt(), earlier[u"id"].toInt());
            EXPECT_TRUE(sold[u"isPaid"].toBool());
            EXPECT_DOUBLE_EQ(sold[u"shouldPrice"].toReal(), kTeaPrice);
            EXPECT_DOUBLE_EQ(sold[u"cashPrice"].toReal(), kTeaPrice) << "paid in cash";
        } else {
            EXPECT_FALSE(seen) << "the sale's own payment, nothing to tell";
            EXPECT_EQ(store().sent(kSubmitPath).size(), submits) << "closed up on its scan order, not sold again";
            EXPECT_EQ(paidOrders(), paidBefore + 2) << "its scan order and the other terminal's";
        }
        clickLockRelease();
    }
    terminal().expectSettled(u"after the sales"_s);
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

// A scan order paid at the store while its status checks were lost stays
// held across a kill -9: the next start's sale (the kept tea and a second
// one) is another sale. Its cash payment first asks the held order, finds
// it paid and tells the cashier so, then submits the sale at the checkout
// as itself: the store holds both orders paid, the second at 24.
TEST_F(SaleFaults, an_order_held_across_a_kill_is_told_paid_and_the_next_sale_is_sold_as_itself) {
    bool checksLost = true;
    loseStatusAnswersWhile(checksLost);
    const qsizetype paidBefore = paidOrders();
    auto first = runTerminal(u"scan_paid_with_the_checks_lost"_s);
    ASSERT_EQ(first->report(), QStringList{u"held"_s}) << first->output().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return paidOrders() == paidBefore + 1; }, kPatience)) << "paid at the store";
    const Json earlier = orders().front();
    first->kill();
    checksLost = false;

    const qsizetype submits = store().sent(kSubmitPath).size();
    auto second = runTerminal(u"a_second_tea_sold_in_cash"_s);
    const QStringList told = second->report();
    second->quit();
    EXPECT_TRUE(told.contains(t().settlement.runtime.earlierOrderPaid(QString::number(earlier[u"id"].toInt()))))
        << told.join(u" | ").toStdString() << "\n" << second->output().toStdString();
    EXPECT_TRUE(told.contains(u"route /checkstand/menu"_s)) << told.join(u" | ").toStdString();
    EXPECT_EQ(store().sent(kSubmitPath).size(), submits + 1) << "submitted as itself";
    EXPECT_EQ(paidOrders(), paidBefore + 2);
    EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), 2 * kTeaPrice);
    EXPECT_EQ(orders().at(1)[u"id"].toInt(), earlier[u"id"].toInt());
}

}  // namespace
}  // namespace kelo::scenario
