// A sign-in that lapses while a sale is on the screen: the store lets the
// cashier's token lapse, as a token past its expiry does, and refuses every
// request that carries it with its code 101101. The terminal goes to the
// login page (a request of the cashier's tap tells why; the silent status
// checks of a payment show nothing) and keeps the bag: the same cashier,
// signed in again, finds it as it was and sells it once; another account
// signing in at the terminal finds the bag empty, and so does the first
// cashier after it. An order that was being paid when the sign-in lapsed is
// asked first at the next checkout: paid meanwhile, it closes the sale up;
// unpaid, it is waited for again while the customer may pay it, and only
// the cashier gives it up. Nothing is charged a second time.
#include "account_steps.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "another_terminal.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "i18n/translations.h"
#include "loopback_printer/loopback_printer.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "support/test_support.h"
#include "utils/guards.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLapseSubmitPath = u"api/store/v1/assistant/order/submit"_s;
const QString kLapseCancelPath = u"api/store/v1/assistant/order/cancel"_s;
constexpr double kLapseTeaPrice = 12.0;
constexpr double kLapseTartPrice = 7.0;

// Two teas and a tart in the bag.
bool twoTeasAndATart(CashierTerminal& terminal) {
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapText(u"烘焙"_s);
    terminal.tapGoods(u"葡式蛋挞"_s);
    return terminal.waitUntil([&] { return terminal.bagLines().size() == 2; }, u"the bag filled"_s);
}

class SignInLapse : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    QStringList fillBag() {
        EXPECT_TRUE(twoTeasAndATart(terminal())) << shown().toStdString();
        return terminal().bagLines();
    }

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
    // The status checks this terminal sent for the order.
    qsizetype ownChecks(qint64 orderId) {
        qsizetype n = 0;
        for (const fixture::RecordedRequest& r : store().sent(kStatusPath))
            n += r.header("X-Device") != QByteArray("demo-terminal-0002") &&
                 r.queryValue(u"orderId").value_or(QString()) == QString::number(orderId);
        return n;
    }

    // The store lets the token lapse, and the cashier taps `text` at once:
    // the next request that carries the token meets it, the tap's or one the
    // screen had sent by itself a moment before (the sign-in's last loads).
    void lapseThenTap(const QString& text) {
        store().demo().expireSignIn();
        QWidget* w = terminal().findText(text);
        ASSERT_NE(w, nullptr) << shown().toStdString();
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
    }

    // The terminal on the login page. A request the cashier's tap sent tells
    // that the sign-in lapsed; silent ones (a payment's status checks) show
    // nothing over the login page.
    void expectSentToTheLoginPage(bool told = true) {
        const QString lapse = u"[101101] "_s + t().feedback.loginExpired;
        bool seen = false;
        QStringList toasts;
        const bool there = terminal().waitUntil(
            [&] {
                const QString now = terminal().toast();
                if (!now.isEmpty() && !toasts.contains(now)) toasts << now;
                seen = seen || now == lapse;
                return (seen || !told) && terminal().route() == u"/account/login"_s;
            },
            told ? u"the lapse told on the login page"_s : u"the login page"_s);
        if (!there) terminal().failWithScreenshot(u"lapse_not_told"_s, shown());
        ASSERT_TRUE(there) << terminal().route().toStdString() << ": " << shown().toStdString() << "; toasts "
                           << toasts.join(u" | ").toStdString();
        if (!told) {
            // What a toast still on its way would show.
            test::waitFor([&] {
                if (const QString now = terminal().toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
                return false;
            }, 2s);
            EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u" | ").toStdString();
        }
        clickLockRelease();
    }

    // Signs out through the title bar's close button, as the cashier does.
    void signOut() { ASSERT_NO_FATAL_FAILURE(signOutByCloseButton(terminal())); }

    // The menu has loaded, and what the bag holds after the sign-in has settled.
    qsizetype drawers() {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    }
    // The next submit: the store takes it (or not), the token lapses at once
    // and the answer is lost.
    void loseTheNextSubmitAsTheSignInLapses(bool storeTakes) {
        demo::DemoStore* demo = &store().demo();
        fixture::FixtureRule rule{.method = "POST", .path = kLapseSubmitPath, .times = 1};
        rule.respond = [demo, storeTakes](const fixture::RecordedRequest& r) {
            fixture::FixtureReply reply;
            if (storeTakes) {
                if (auto done = demo->respond(r)) reply = *done;
                answerLostAfterTaken(*demo, r, reply);
            }
            demo->expireSignIn();
            reply.action = fixture::FixtureAction::Drop;
            return reply;
        };
        store().backend().addRule(std::move(rule));
    }
    // The bag checked out in cash; the store takes the submit (or not), the
    // token lapses at once and the answer is lost: the terminal goes to the
    // login page.
    void cashSubmitLostAsTheSignInLapses(bool storeTakes) {
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        loseTheNextSubmitAsTheSignInLapses(storeTakes);
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString() << ": " << shown().toStdString();
        clickLockRelease();
    }

    QStringList bagAfterSignIn() {
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"珍珠奶茶"_s) != nullptr; }, u"the menu"_s));
        terminal().expectNotLoading(u"after the sign-in"_s);
        // A saved bag is read once the menu has loaded; an empty one stays empty.
        test::waitFor([&] { return !terminal().bagLines().isEmpty(); }, 5s);
        return terminal().bagLines();
    }
};

// On the menu: the checkout's first request meets the lapsed token.
TEST_F(SignInLapse, the_same_cashier_signed_in_again_finds_the_bag_as_it_was_and_sells_it_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const QStringList filled = fillBag();
    ASSERT_EQ(filled.size(), 2);
    const qsizetype ordersBefore = orders().size();
    ASSERT_NO_FATAL_FAILURE(lapseThenTap(u"收银"_s));
    ASSERT_NO_FATAL_FAILURE(expectSentToTheLoginPage());
    EXPECT_EQ(orders().size(), ordersBefore) << "nothing was made at the store";

    terminal().signIn();
    EXPECT_EQ(bagAfterSignIn(), filled);

    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return orders().size() == ordersBefore + 1; }, u"the sale recorded"_s));
    const Json sold = orders().front();
    EXPECT_TRUE(sold[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(sold[u"shouldPrice"].toReal(), 2 * kLapseTeaPrice + kLapseTartPrice);
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    terminal().expectSettled(u"after the sale"_s);
}

// Another account signs in after the lapse: the bag is not its to inherit,
// and it is gone for the first cashier too.
TEST_F(SignInLapse, another_account_signing_in_after_the_lapse_finds_an_empty_bag) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_EQ(fillBag().size(), 2);
    ASSERT_NO_FATAL_FAILURE(lapseThenTap(u"收银"_s));
    ASSERT_NO_FATAL_FAILURE(expectSentToTheLoginPage());

    ASSERT_NO_FATAL_FAILURE(signInAsTheManager(terminal()));
    // The manager works a shift of their own, none open yet: the menu asks
    // for its float once it has read the shift, and the opening is put off.
    ASSERT_TRUE(terminal().waitText(u"无备用金时，请输入0"_s)) << shown().toStdString();
    terminal().tapText(u"暂不开班"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"暂不开班"_s) == nullptr; }, u"the float dialog closed"_s));
    EXPECT_EQ(bagAfterSignIn(), QStringList{});

    ASSERT_NO_FATAL_FAILURE(signOut());
    terminal().signIn();
    EXPECT_EQ(bagAfterSignIn(), QStringList{});
    terminal().expectSettled(u"after the sign-ins"_s);
}

// During a scan payment the status checks meet the lapsed token, and the
// other terminal of the store sells the same tea by a scanned code in the
// window. The cashier, signed in again, pays the kept tea in cash: the held
// order is asked first, and the customer may still be paying it.
// - Paid meanwhile (the store paid it at its third check): the sale closes
//   up on it.
// - Not paid yet: it is waited for again, polled as any payment under way
//   (the customer pays at the store's third check), and the sale closes up
//   on it.
// - Never paid: waited for until the cashier gives it up, then cancelled;
//   the cash sale next is the one charge.
// Nothing is charged online a second time, the other terminal's payment of
// the same amount settles nothing here, and no order is cancelled while its
// customer may pay it.
TEST_F(SignInLapse, an_order_being_paid_when_the_sign_in_lapsed_is_waited_for_before_anything_is_charged_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const struct {
        const char* what;
        QString code;
        int answeredChecks;  // checks the store answered (not paid) before the lapse
        bool waitedFor;      // unpaid at the first ask: the payment's wait resumed
        bool paid;           // the scan order paid in the end
    } cases[] = {{"paid meanwhile", u"130000000000000001"_s, 2, false, true},
                 {"paid while waited for again", u"130000000000000001"_s, 1, true, true},
                 {"never paid: given up by the cashier", QString::fromUtf16(demo::kNeverPaysCode), 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        const qsizetype ordersBefore = orders().size();
        const qsizetype paidBefore = paidOrders();
        terminal().tapText(u"扫码支付"_s);
        ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
        KeloCodeScanner* scanner = readingCodeScanner();
        if (!scanner)
            terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
        ASSERT_NE(scanner, nullptr);
        const qsizetype checks = store().sent(kStatusPath).size();
        QTest::keyClicks(scanner, c.code);
        QTest::keyClick(scanner, Qt::Key_Return);
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kStatusPath).size() >= checks + c.answeredChecks; },
                                         u"the payment checked"_s));
        store().demo().expireSignIn();
        ASSERT_NO_FATAL_FAILURE(expectSentToTheLoginPage(false));
        ASSERT_EQ(orders().size(), ordersBefore + 1);
        const Json scanOrder = orders().front();
        const qint64 scanId = scanOrder[u"id"].toInt();
        EXPECT_FALSE(scanOrder[u"isPaid"].toBool()) << "the store has not seen the payment yet";
        const qsizetype cancelsBefore = store().sent(kLapseCancelPath).size();

        // The other terminal, signed in on its own, sells the same tea by a scanned code.
        const qint64 elsewhere = teaSoldAtAnotherTerminal(store(), true);
        ASSERT_GT(elsewhere, 0);

        terminal().signIn();
        EXPECT_EQ(bagAfterSignIn(), QStringList{u"珍珠奶茶 |  | x 1"_s});
        const qsizetype pays = store().sent(kPayPath).size();
        const qsizetype submits = store().sent(kLapseSubmitPath).size();
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        const qsizetype checksAtTap = ownChecks(scanId);
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        if (c.waitedFor) {
            // The payment's own wait, with its amount, as it was before the lapse.
            ASSERT_TRUE(terminal().waitText(t().settlement.payDialog.waitPayResult)) << shown().toStdString();
            const ScanPayDialog* dialog = terminal().findShown<ScanPayDialog>();
            ASSERT_NE(dialog, nullptr);
            const PayAmountBar* amount = dialog->findChild<PayAmountBar*>();
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->amountText().remove(u' '), u"￥12"_s);
        }
        if (c.waitedFor && !c.paid) {
            ASSERT_TRUE(terminal().waitUntil([&] { return ownChecks(scanId) >= checksAtTap + 4; },
                                             u"the order polled while the customer may pay"_s, 60s));
            EXPECT_EQ(store().sent(kLapseCancelPath).size(), cancelsBefore) << "not cancelled while the customer may pay";
            EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits) << "nothing new made meanwhile";
            terminal().tapText(u"取消支付"_s);
            ASSERT_TRUE(terminal().waitText(u"等待完成支付"_s)) << shown().toStdString();
            terminal().tapText(u"取消收款"_s);
            ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kLapseCancelPath).size() > cancelsBefore; },
                                             u"the cancel the cashier asked for"_s));
            ASSERT_TRUE(terminal().waitUntil(
                [&] { return terminal().route() == u"/settlement"_s && terminal().findText(u"现金支付"_s) != nullptr; },
                u"back on the settlement page"_s))
                << shown().toStdString();
            terminal().expectNotLoading(u"after the cancel"_s);
            clickLockRelease();
            ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
            // The cash tapped before stands on the bill: nothing is left to pay but to settle.
            EXPECT_NE(terminal().findText(u"-￥12"_s), nullptr) << shown().toStdString();
            ASSERT_NO_FATAL_FAILURE(settleWithNothingDue(terminal()));
        } else if (c.waitedFor) {
            ASSERT_TRUE(terminal().waitText(u"支付成功"_s)) << shown().toStdString();
            if (terminal().findText(u"返回"_s)) terminal().tapText(u"返回"_s);
        }
        const bool closed = terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu"_s && terminal().bagLines().isEmpty(); },
            u"the sale closed up"_s);
        if (!closed) terminal().failWithScreenshot(u"not_closed_up"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        EXPECT_EQ(paidOrders(), paidBefore + 2) << "this sale paid once, and the other terminal's";
        EXPECT_EQ(store().sent(kPayPath).size(), pays) << "nothing charged online again";
        const Json* held = store().demo().findOrder ? store().demo().findOrder(scanId) : nullptr;
        ASSERT_NE(held, nullptr);
        const Json* other = store().demo().findOrder ? store().demo().findOrder(elsewhere) : nullptr;
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE((*other)[u"isPaid"].toBool());
        EXPECT_EQ((*other)[u"state"].toInt() == -10, false) << "the other terminal's order is left as it was";
        if (c.paid) {
            EXPECT_TRUE((*held)[u"isPaid"].toBool()) << "the sale closed up on the scan order";
            EXPECT_DOUBLE_EQ((*held)[u"wechatPrice"].toReal(), kLapseTeaPrice);
            EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits) << "nothing submitted again";
            EXPECT_EQ(store().sent(kLapseCancelPath).size(), cancelsBefore) << "nothing cancelled";
        } else {
            EXPECT_FALSE((*held)[u"isPaid"].toBool());
            EXPECT_EQ((*held)[u"state"].toInt(), -10) << "the scan order given up by the cashier";
            EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits + 1);
            const Json sold = orders().front();
            EXPECT_TRUE(sold[u"isPaid"].toBool());
            EXPECT_DOUBLE_EQ(sold[u"shouldPrice"].toReal(), kLapseTeaPrice);
            EXPECT_DOUBLE_EQ(sold[u"cashPrice"].toReal(), kLapseTeaPrice);
        }
        clickLockRelease();
    }
    terminal().expectSettled(u"after the sales"_s);
}


// A cash sale the store records as the sign-in lapses, its answer lost: the
// terminal cannot read what became of it before the login page. Signed in
// again, the same cashier is never led to sell it twice: the bag, if it is
// still there, checks out in cash to the sale the store already holds, one
// order paid and the drawer opened for it once.
KELO_LOSES_ANSWERS(SignInLapse, a_cash_sale_taken_as_the_sign_in_lapses_with_its_answer_lost_is_not_sold_twice,
                   {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SignInLapse, a_cash_sale_taken_as_the_sign_in_lapses_with_its_answer_lost_is_not_sold_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const QStringList filled = fillBag();
    ASSERT_EQ(filled.size(), 2);
    const qsizetype paidBefore = paidOrders();
    const auto drawersBefore = drawers();
    ASSERT_NO_FATAL_FAILURE(cashSubmitLostAsTheSignInLapses(true));
    ASSERT_EQ(paidOrders(), paidBefore + 1) << "the store holds the sale";

    terminal().signIn();
    const QStringList bag = bagAfterSignIn();
    if (!bag.isEmpty()) {
        // The cashier takes the cash again for what the bag shows.
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().route() != u"/checkstand/menu"_s || terminal().bagLines().isEmpty(); },
                                         u"the checkout or the sale closed"_s));
        if (terminal().route() == u"/settlement"_s) {
            terminal().expectNotLoading(u"on the settlement page"_s);
            if (terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s)) {
                terminal().tapText(u"现金支付"_s);
                terminal().tapText(u"结算"_s);
            }
        }
        terminal().waitUntil([&] { return terminal().route() == u"/checkstand/menu"_s; }, u"back on the menu"_s);
        terminal().expectNotLoading(u"after the second checkout"_s);
    }
    EXPECT_EQ(paidOrders(), paidBefore + 1) << "sold once; the bag after the sign-in: " << bag.join(u", "_s).toStdString();
    EXPECT_EQ(drawers(), drawersBefore + 1) << "the drawer opened once";
    terminal().expectSettled(u"after the sale"_s);
}

// The same lost cash submit as the sign-in lapses, when the store did not
// take it, or took it and the first read of its cart after the sign-in
// fails: nothing empties or fills the sale's server cart before it was
// read. Not taken, the bag comes back and is sold once; not read, the
// cashier is told and the next tap on the checkout reads it first, finds
// the sale taken and closes it up, the drawer opened once.
struct LostSubmitAtLapse {
    bool storeTakes;
    bool firstReadFails;
};

class SignInLapseLostSubmit : public SignInLapse {
protected:
    void lostAsTheSignInLapses(LostSubmitAtLapse c);
};

TEST_F(SignInLapseLostSubmit, not_taken_the_bag_comes_back_and_is_sold_once) {
    lostAsTheSignInLapses({.storeTakes = false, .firstReadFails = false});
}

KELO_LOSES_ANSWERS(SignInLapseLostSubmit, taken_and_its_cart_not_read_nothing_is_sent_until_a_read_closes_it_up,
                   {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SignInLapseLostSubmit, taken_and_its_cart_not_read_nothing_is_sent_until_a_read_closes_it_up) {
    lostAsTheSignInLapses({.storeTakes = true, .firstReadFails = true});
}

void SignInLapseLostSubmit::lostAsTheSignInLapses(LostSubmitAtLapse c) {
    const QString cartList = u"api/store/v1/assistant/cart/get-list-post"_s;
    const QString emptyCart = u"api/store/v1/assistant/cart/empty-cart"_s;
    const QString batchAdd = u"api/store/v1/assistant/cart/batch-add"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const QStringList filled = fillBag();
    ASSERT_EQ(filled.size(), 2);
    const qsizetype paidBefore = paidOrders();
    const auto drawersBefore = drawers();
    ASSERT_NO_FATAL_FAILURE(cashSubmitLostAsTheSignInLapses(c.storeTakes));
    ASSERT_EQ(paidOrders(), paidBefore + (c.storeTakes ? 1 : 0));

    if (c.firstReadFails) injectFault(store(), "POST", cartList, StoreFault::http500);
    const qsizetype reads = store().sent(cartList).size();
    const qsizetype empties = store().sent(emptyCart).size();
    const qsizetype posts = store().sent(batchAdd).size();
    terminal().signIn();
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(cartList).size() > reads; }, u"the sale's cart read"_s));
    if (c.firstReadFails) {
        EXPECT_TRUE(terminal().waitUntil([&] { return shown().contains(t().settlement.runtime.networkError); },
                                         u"told the outcome is not known"_s));
        EXPECT_EQ(bagAfterSignIn(), filled) << "the bag kept until the sale is known";
        EXPECT_EQ(store().sent(emptyCart).size(), empties) << "nothing empties the unread cart";
        EXPECT_EQ(store().sent(batchAdd).size(), posts) << "nothing fills the unread cart";
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
        terminal().tapText(u"收银"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().isEmpty(); }, u"the taken sale closed up"_s))
            << shown().toStdString();
        EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
        EXPECT_EQ(store().sent(batchAdd).size(), posts) << "the taken sale is not posted again";
    } else {
        EXPECT_EQ(bagAfterSignIn(), filled) << "not taken: the bag as it was";
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        EXPECT_TRUE(terminal().waitUntil([&] { return paidOrders() == paidBefore + 1; }, u"the sale recorded"_s));
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    }
    EXPECT_TRUE(terminal().waitUntil([&] { return drawers() == drawersBefore + 1; }, u"the drawer opened"_s));
    EXPECT_EQ(paidOrders(), paidBefore + 1) << "sold once";
    EXPECT_EQ(drawers(), drawersBefore + 1) << "the drawer opened once";
    terminal().expectSettled(u"after the sale"_s);
}


// ---- the same lost cash submit across a restart of the terminal

const QString kLapseCartListPath = u"api/store/v1/assistant/cart/get-list-post"_s;
const QString kLapseEmptyCartPath = u"api/store/v1/assistant/cart/empty-cart"_s;
const QString kLapseBatchAddPath = u"api/store/v1/assistant/cart/batch-add"_s;

// The toasts a step has seen, each once, in the order they came.
struct ToastsSeen {
    CashierTerminal& terminal;
    QStringList texts;
    void look() {
        if (const QString now = terminal.toast(); !now.isEmpty() && !texts.contains(now)) texts << now;
    }
    // Waits for `done`, looking at the toasts meanwhile.
    bool waitFor(const std::function<bool()>& done, const QString& step) {
        return terminal.waitUntil([&] {
            look();
            return done();
        }, step);
    }
    QString line() { return u"told "_s + std::exchange(texts, {}).join(u"; "_s); }
};

QString bagLine(const CashierTerminal& terminal) { return u"bag "_s + terminal.bagLines().join(u"; "_s); }

// The bag checked out in cash, the submit's answer lost as the sign-in
// lapses (the parent's store rule): the terminal on the login page with the
// sale kept with the bag. Reports the bag; the parent stops the terminal.
SCENARIO_STEP(a_cash_sale_lost_as_the_sign_in_lapses) {
    terminal.signIn();
    if (!twoTeasAndATart(terminal)) return;
    const QString filled = bagLine(terminal);
    terminal.tapText(u"收银"_s);
    if (!terminal.waitRoute(u"/settlement"_s)) return;
    terminal.expectNotLoading(u"on the settlement page"_s);
    if (!terminal.waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s)) return;
    terminal.tapText(u"现金支付"_s);
    terminal.tapText(u"结算"_s);
    if (!terminal.waitRoute(u"/account/login"_s)) return;
    clickLockRelease();
    KeloMenuDatabase* menu = terminal.scope()->read(keloMenuDatabaseProvider);
    if (!terminal.waitUntil([&] { return menu->lostSaleSubmitHeld(); }, u"the sale kept with the bag"_s)) return;
    report << filled;
}

// Started again: the same cashier signs in. Reports the bag and what the
// cashier was told once the sale's cart was read (or its read failed).
void signedInAfterTheRestart(CashierTerminal& terminal, ToastsSeen& toasts, QStringList& report,
                             const std::function<bool()>& settled) {
    if (!terminal.waitRoute(u"/account/login"_s)) return;
    terminal.signIn();
    if (!toasts.waitFor([&] { return terminal.findText(u"珍珠奶茶"_s) != nullptr; }, u"the menu"_s)) return;
    toasts.waitFor(settled, u"the sale's cart read"_s);
    terminal.expectNotLoading(u"after the sign-in"_s);
    // The saved bag is read once the menu has loaded; an empty one stays empty.
    test::waitFor([&] {
        toasts.look();
        return !terminal.bagLines().isEmpty();
    }, 5s);
    report << bagLine(terminal) << toasts.line();
}

// The sale's cart read at the sign-in: a bag that is back is sold in cash.
SCENARIO_STEP(the_lost_sale_read_after_the_restart) {
    ToastsSeen toasts{terminal};
    KeloMenuDatabase* menu = terminal.scope()->read(keloMenuDatabaseProvider);
    signedInAfterTheRestart(terminal, toasts, report, [&] {
        return !menu->lostSaleSubmitHeld() && (!terminal.bagLines().isEmpty() || !toasts.texts.isEmpty());
    });
    if (terminal.bagLines().isEmpty()) return;
    terminal.tapText(u"收银"_s);
    if (!terminal.waitRoute(u"/settlement"_s)) return;
    terminal.expectNotLoading(u"on the settlement page"_s);
    if (!terminal.waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s)) return;
    payDueInCash(terminal);
    if (terminal.waitUntil([&] { return terminal.bagLines().isEmpty(); }, u"the bag sold"_s)) report << u"sold"_s;
}

// The sale's cart unread at the sign-in and at the cashier's first tap on
// the checkout; the second tap reads it.
SCENARIO_STEP(the_lost_sale_unread_at_the_first_tap_after_the_restart) {
    ToastsSeen toasts{terminal};
    const QString unknown = t().settlement.runtime.networkError;
    signedInAfterTheRestart(terminal, toasts, report, [&] {
        return toasts.texts.contains(unknown) && !terminal.bagLines().isEmpty();
    });
    for (int tap = 0; tap < 2; ++tap) {
        // The same toast again changes nothing on the screen: the tap waits for it to go.
        if (!terminal.waitUntil([&] { return terminal.toast().isEmpty(); }, u"the toast gone"_s)) return;
        terminal.tapText(u"收银"_s);
        toasts.waitFor([&] {
            return terminal.route() != u"/checkstand/menu"_s || terminal.bagLines().isEmpty() ||
                   toasts.texts.contains(unknown);
        }, u"the checkout answered"_s);
        terminal.expectNotLoading(u"after the tap on the checkout"_s);
        report << u"route "_s + terminal.route() << bagLine(terminal) << toasts.line();
    }
}

// Started again: another account (the manager) signs in, then signs out,
// and the first cashier signs in. Reports each one's bag and what each was
// told once the menu settled.
SCENARIO_STEP(another_account_signs_in_after_the_restart_then_the_cashier) {
    ToastsSeen toasts{terminal};
    if (!terminal.waitRoute(u"/account/login"_s)) return;
    signInAsTheManager(terminal);
    if (!toasts.waitFor([&] { return terminal.findText(u"无备用金时，请输入0"_s) != nullptr; }, u"the float dialog"_s)) return;
    terminal.tapText(u"暂不开班"_s);
    if (!toasts.waitFor([&] { return terminal.findText(u"暂不开班"_s) == nullptr; }, u"the float dialog closed"_s)) return;
    terminal.expectNotLoading(u"after the manager's sign-in"_s);
    test::waitFor([&] {
        toasts.look();
        return !terminal.bagLines().isEmpty();
    }, 5s);
    report << bagLine(terminal) << toasts.line();
    signOutByCloseButton(terminal);
    signedInAfterTheRestart(terminal, toasts, report, [] { return true; });
}

// Started again, the sale's cart unread at the sign-in: the cashier's first
// tap is a tea on the menu, then the checkout, paid in cash if it opens.
// Reports the bag and what was told after each.
SCENARIO_STEP(a_tea_tapped_first_after_the_restart_then_the_bag_paid) {
    ToastsSeen toasts{terminal};
    const QString unknown = t().settlement.runtime.networkError;
    signedInAfterTheRestart(terminal, toasts, report, [&] {
        return toasts.texts.contains(unknown) && !terminal.bagLines().isEmpty();
    });
    if (!terminal.waitUntil([&] { return terminal.toast().isEmpty(); }, u"the toast gone"_s)) return;
    const QStringList before = terminal.bagLines();
    terminal.tapGoods(u"珍珠奶茶"_s);
    toasts.waitFor([&] { return terminal.bagLines() != before || !terminal.toast().isEmpty(); }, u"the tea tapped"_s);
    terminal.expectNotLoading(u"after the tea"_s);
    report << bagLine(terminal) << toasts.line();
    for (int tap = 0; tap < 2 && terminal.route() == u"/checkstand/menu"_s && !terminal.bagLines().isEmpty(); ++tap) {
        if (!terminal.waitUntil([&] { return terminal.toast().isEmpty(); }, u"the toast gone"_s)) return;
        terminal.tapText(u"收银"_s);
        toasts.waitFor([&] { return terminal.route() != u"/checkstand/menu"_s || !terminal.toast().isEmpty(); },
                       u"the checkout answered"_s);
        terminal.expectNotLoading(u"after the tap on the checkout"_s);
    }
    if (terminal.route() == u"/settlement"_s && terminal.waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s)) {
        payDueInCash(terminal);
        terminal.waitUntil([&] { return terminal.bagLines().isEmpty(); }, u"the bag sold"_s);
    }
    report << u"route "_s + terminal.route() << toasts.line();
}

// The lost cash submit as the sign-in lapses, and the terminal stopped on
// the login page: after the restart the same cashier's sign-in reads the
// sale's server cart before anything empties or fills it. Taken, the sale
// is closed up once (the drawer, the bag emptied, the cashier told); not
// taken, the bag comes back and is sold once; unread, the cashier is told,
// nothing is sent, and the next tap on the checkout reads it again.
struct LostSaleRestart {
    bool storeTakes;
    int readsFailing;  // the sale's cart reads after the restart that fail
    ChildTerminal::End end;
};

class SignInLapseRestart : public SignInLapse {
protected:
    void lostThenRestarted(LostSaleRestart c);
};

KELO_LOSES_ANSWERS(SignInLapseRestart, taken_the_sale_is_closed_up_once_after_the_restart,
                   {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SignInLapseRestart, taken_the_sale_is_closed_up_once_after_the_restart) {
    lostThenRestarted({.storeTakes = true, .readsFailing = 0, .end = ChildTerminal::End::terminate});
}

TEST_F(SignInLapseRestart, not_taken_the_bag_comes_back_after_the_restart_and_is_sold_once) {
    lostThenRestarted({.storeTakes = false, .readsFailing = 0, .end = ChildTerminal::End::kill});
}

KELO_LOSES_ANSWERS(SignInLapseRestart, unread_after_the_restart_nothing_is_sent_until_a_read_closes_it_up,
                   {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SignInLapseRestart, unread_after_the_restart_nothing_is_sent_until_a_read_closes_it_up) {
    lostThenRestarted({.storeTakes = true, .readsFailing = 2, .end = ChildTerminal::End::kill});
}

// After the restart another account signs in first: the bag and the sale
// kept with it are not its to settle or inherit (as without the restart),
// and they are gone for the first cashier after it. The store holds the
// one order it took, or none; nothing is submitted again or closed up.
KELO_LOSES_ANSWERS(SignInLapseRestart, another_account_after_the_restart_neither_inherits_nor_settles_the_sale,
                   {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SignInLapseRestart, another_account_after_the_restart_neither_inherits_nor_settles_the_sale) {
    for (const bool storeTakes : {true, false}) {
        SCOPED_TRACE(storeTakes ? "taken" : "not taken");
        const qsizetype ordersBefore = orders().size();
        const qsizetype paidBefore = paidOrders();
        const auto drawersBefore = drawers();
        loseTheNextSubmitAsTheSignInLapses(storeTakes);
        auto first = runTerminal(u"a_cash_sale_lost_as_the_sign_in_lapses"_s);
        ASSERT_EQ(first->report().size(), 1) << first->output().toStdString();
        first->kill();
        const qsizetype submits = store().sent(kLapseSubmitPath).size();
        auto second = runTerminal(u"another_account_signs_in_after_the_restart_then_the_cashier"_s);
        const QStringList found = second->report();
        const std::string seen = found.join(u" | "_s).toStdString();
        ASSERT_EQ(found.size(), 4) << seen << second->output().toStdString();
        EXPECT_EQ(found[0].toStdString(), "bag ") << "the manager inherits the bag: " << seen;
        EXPECT_FALSE(found[1].contains(t().settlement.runtime.lostSaleTaken)) << seen;
        EXPECT_EQ(found[2].toStdString(), "bag ") << "the cashier after the manager: " << seen;
        EXPECT_FALSE(found[3].contains(t().settlement.runtime.lostSaleTaken)) << seen;
        EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits) << "submitted again: " << seen;
        EXPECT_EQ(orders().size(), ordersBefore + (storeTakes ? 1 : 0)) << seen;
        EXPECT_EQ(paidOrders(), paidBefore + (storeTakes ? 1 : 0)) << seen;
        EXPECT_EQ(drawers(), drawersBefore) << "a drawer opened for a sale closed up: " << seen;
        second->kill();
    }
}

// The sale taken and its cart unread at the sign-in after the restart; the
// cashier's first tap is a tea, not the checkout. Whatever the tap does, the
// tart of the taken sale is sold once: the tap reads the sale's cart before
// it fills it, or holds the tea until it can.
KELO_LOSES_ANSWERS(SignInLapseRestart, a_tea_tapped_first_after_the_restart_does_not_sell_the_taken_sale_again,
                   {"POST", u"api/store/v1/assistant/order/submit"});
TEST_F(SignInLapseRestart, a_tea_tapped_first_after_the_restart_does_not_sell_the_taken_sale_again) {
    const auto tartsSold = [&] {
        qsizetype n = 0;
        for (const Json& o : orders())
            if (o[u"isPaid"].toBool())
                for (const Json& g : o[u"goods"].toArray()) n += g[u"goodsName"].toString() == u"葡式蛋挞"_s ? 1 : 0;
        return n;
    };
    const qsizetype before = tartsSold();
    loseTheNextSubmitAsTheSignInLapses(true);
    auto first = runTerminal(u"a_cash_sale_lost_as_the_sign_in_lapses"_s);
    ASSERT_EQ(first->report().size(), 1) << first->output().toStdString();
    first->kill();
    ASSERT_EQ(tartsSold(), before + 1);
    injectFault(store(), "POST", kLapseCartListPath, StoreFault::http500, {.times = 1});
    auto second = runTerminal(u"a_tea_tapped_first_after_the_restart_then_the_bag_paid"_s);
    const QStringList found = second->report();
    const std::string seen = found.join(u" | "_s).toStdString();
    ASSERT_EQ(found.size(), 6) << seen << second->output().toStdString();
    EXPECT_TRUE(found[1].contains(t().settlement.runtime.networkError)) << "the unread sale told: " << seen;
    EXPECT_EQ(tartsSold(), before + 1) << "the taken sale sold again: " << seen << second->output().toStdString();
    second->kill();
}

void SignInLapseRestart::lostThenRestarted(LostSaleRestart c) {
    const qsizetype ordersBefore = orders().size();
    const qsizetype paidBefore = paidOrders();
    const auto drawersBefore = drawers();
    loseTheNextSubmitAsTheSignInLapses(c.storeTakes);
    auto first = runTerminal(u"a_cash_sale_lost_as_the_sign_in_lapses"_s);
    const QStringList lost = first->report();
    ASSERT_EQ(lost.size(), 1) << first->output().toStdString();
    const std::string filled = lost.front().toStdString();
    if (c.end == ChildTerminal::End::kill) {
        first->kill();
    } else {
        first->terminate();
    }
    ASSERT_EQ(paidOrders(), paidBefore + (c.storeTakes ? 1 : 0)) << first->output().toStdString();
    const qsizetype submits = store().sent(kLapseSubmitPath).size();

    if (c.readsFailing > 0)
        injectFault(store(), "POST", kLapseCartListPath, StoreFault::http500, {.times = c.readsFailing});
    const qsizetype sentBefore = store().backend().requests().size();
    auto second = runTerminal(c.readsFailing > 0 ? u"the_lost_sale_unread_at_the_first_tap_after_the_restart"_s
                                                 : u"the_lost_sale_read_after_the_restart"_s);
    const QStringList found = second->report();
    const QString seen = found.join(u" | "_s);
    const auto at = [&found](qsizetype i) { return found[i].toStdString(); };
    const QString unknown = t().settlement.runtime.networkError;
    const QString taken = t().settlement.runtime.lostSaleTaken;
    if (c.readsFailing > 0) {
        ASSERT_EQ(found.size(), 8) << seen.toStdString() << second->output().toStdString();
        EXPECT_EQ(at(0), filled) << "the bag kept until the sale is known: " << seen.toStdString();
        EXPECT_TRUE(found[1].contains(unknown)) << seen.toStdString();
        EXPECT_EQ(at(2), "route /checkstand/menu") << "the first tap went on: " << seen.toStdString();
        EXPECT_EQ(at(3), filled) << seen.toStdString();
        EXPECT_TRUE(found[4].contains(unknown)) << "the first tap is told the sale is not known: " << seen.toStdString();
        EXPECT_EQ(at(5), "route /checkstand/menu") << seen.toStdString();
        EXPECT_EQ(at(6), "bag ") << "the next tap closes the taken sale up: " << seen.toStdString();
        EXPECT_TRUE(found[7].contains(taken)) << seen.toStdString();
    } else if (c.storeTakes) {
        ASSERT_EQ(found.size(), 2) << seen.toStdString() << second->output().toStdString();
        EXPECT_EQ(at(0), "bag ") << "the taken sale closed up at the sign-in: " << seen.toStdString();
        EXPECT_TRUE(found[1].contains(taken)) << seen.toStdString();
    } else {
        ASSERT_EQ(found.size(), 3) << seen.toStdString() << second->output().toStdString();
        EXPECT_EQ(at(0), filled) << "not taken: the bag as it was";
        EXPECT_FALSE(found[1].contains(taken)) << seen.toStdString();
        EXPECT_EQ(at(2), "sold");
    }
    // The server cart was read (and read well) before anything emptied or
    // filled it, or submitted a sale.
    const QList<fixture::RecordedRequest> after = store().backend().requests().mid(sentBefore);
    const QString read = fixture::normalizedPath(kLapseCartListPath);
    const QStringList changes{fixture::normalizedPath(kLapseEmptyCartPath), fixture::normalizedPath(kLapseBatchAddPath),
                              fixture::normalizedPath(kLapseSubmitPath)};
    qsizetype reads = 0;
    qsizetype posts = 0;
    QString firstChange;
    for (const fixture::RecordedRequest& r : after) {
        const QString path = fixture::normalizedPath(r.path);
        if (path == read && firstChange.isEmpty()) ++reads;
        if (path == changes[1]) ++posts;
        if (changes.contains(path) && firstChange.isEmpty()) firstChange = path;
    }
    EXPECT_GT(reads, c.readsFailing) << "the sale's cart was not read before " << firstChange.toStdString();
    if (c.storeTakes) {
        EXPECT_EQ(posts, 0) << "the taken sale is not posted again";
    }
    EXPECT_EQ(orders().size(), ordersBefore + 1) << "the store holds one order: " << seen.toStdString();
    EXPECT_EQ(paidOrders(), paidBefore + 1) << "sold once: " << seen.toStdString();
    EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits + (c.storeTakes ? 0 : 1));
    test::waitFor([&] { return drawers() > drawersBefore; });
    EXPECT_EQ(drawers(), drawersBefore + 1) << "the drawer opened once";
    second->kill();
}

}  // namespace
}  // namespace kelo::scenario
