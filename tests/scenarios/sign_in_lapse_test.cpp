// A sign-in that lapses while a sale is on the screen: the store lets the
// cashier's token lapse, as a token past its expiry does, and refuses every
// request that carries it with its code 101101. The terminal tells the
// cashier, goes to the login page and keeps the bag: the same cashier,
// signed in again, finds it as it was and sells it once; another account
// signing in at the terminal finds the bag empty, and so does the first
// cashier after it. An order that was being paid when the sign-in lapsed is
// asked first at the next checkout and settled: paid meanwhile, it closes
// the sale up, and nothing is charged a second time.
#include "demo_seed.h"
#include "desk_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "i18n/translations.h"
#include "support/test_support.h"
#include "utils/guards.h"
#include "widgets/business/windows_title_bar.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLapseSubmitPath = u"api/store/v1/assistant/order/submit"_s;
constexpr double kLapseTeaPrice = 12.0;
constexpr double kLapseTartPrice = 7.0;

class SignInLapse : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // Two teas and a tart in the bag.
    QStringList fillBag() {
        terminal().tapGoods(u"珍珠奶茶"_s);
        terminal().tapGoods(u"珍珠奶茶"_s);
        terminal().tapText(u"烘焙"_s);
        terminal().tapGoods(u"葡式蛋挞"_s);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().size() == 2; })) << shown().toStdString();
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

    // The terminal on the login page, the cashier told that the sign-in lapsed.
    void expectSentToTheLoginPage() {
        const QString told = u"[101101] "_s + t().feedback.loginExpired;
        bool seen = false;
        QStringList toasts;
        const bool there = terminal().waitUntil(
            [&] {
                const QString now = terminal().toast();
                if (!now.isEmpty() && !toasts.contains(now)) toasts << now;
                seen = seen || now == told;
                return seen && terminal().route() == u"/account/login"_s;
            },
            u"the lapse told on the login page"_s);
        if (!there) terminal().failWithScreenshot(u"lapse_not_told"_s, shown());
        ASSERT_TRUE(there) << terminal().route().toStdString() << ": " << shown().toStdString() << "; toasts "
                           << toasts.join(u" | ").toStdString();
        clickLockRelease();
    }

    // Signs out through the title bar's close button, as the cashier does.
    void signOut() {
        WindowsTitleBarCloseButton* close = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (close = terminal().findShown<WindowsTitleBarCloseButton>()) != nullptr; },
            u"the close button"_s));
        terminal().tap(close, u"the close button"_s);
        terminal().tapText(t().widgets.accountInfo.logout);
        ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"after the sign-out"_s);
    }

    // The menu has loaded, and what the bag holds after the sign-in has settled.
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
    EXPECT_EQ(bagAfterSignIn(), QStringList{});

    ASSERT_NO_FATAL_FAILURE(signOut());
    terminal().signIn();
    EXPECT_EQ(bagAfterSignIn(), QStringList{});
    terminal().expectSettled(u"after the sign-ins"_s);
}

// During a scan payment the status checks meet the lapsed token. The
// cashier, signed in again, pays the kept tea in cash: the held order is
// asked first. Paid meanwhile (the store paid it at its third check), the
// sale closes up on it, with no second order or charge; still unpaid, it is
// cancelled before the cash sale is submitted, which is the one charge.
TEST_F(SignInLapse, an_order_being_paid_when_the_sign_in_lapsed_is_settled_before_anything_is_charged_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const struct {
        const char* what;
        int answeredChecks;  // checks the store answered (not paid) before the lapse
        bool paidMeanwhile;
    } cases[] = {{"paid meanwhile", 2, true}, {"not paid", 1, false}};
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
        QTest::keyClicks(scanner, u"130000000000000001"_s);
        QTest::keyClick(scanner, Qt::Key_Return);
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kStatusPath).size() >= checks + c.answeredChecks; },
                                         u"the payment checked"_s));
        store().demo().expireSignIn();
        ASSERT_NO_FATAL_FAILURE(expectSentToTheLoginPage());
        ASSERT_EQ(orders().size(), ordersBefore + 1);
        const Json scanOrder = orders().front();
        EXPECT_FALSE(scanOrder[u"isPaid"].toBool()) << "the store has not seen the payment yet";

        terminal().signIn();
        EXPECT_EQ(bagAfterSignIn(), QStringList{u"珍珠奶茶 |  | x 1"_s});
        const qsizetype pays = store().sent(kPayPath).size();
        const qsizetype submits = store().sent(kLapseSubmitPath).size();
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        ASSERT_TRUE(terminal().waitUntil(checkoutTakesTaps, u"the bill ready to be paid"_s));
        terminal().tapText(u"现金支付"_s);
        terminal().tapText(u"结算"_s);
        const bool closed = terminal().waitUntil(
            [&] { return terminal().route() == u"/checkstand/menu"_s && terminal().bagLines().isEmpty(); },
            u"the sale closed up"_s);
        if (!closed) terminal().failWithScreenshot(u"not_closed_up"_s, shown());
        ASSERT_TRUE(closed) << shown().toStdString();
        EXPECT_EQ(paidOrders(), paidBefore + 1) << "paid once";
        EXPECT_EQ(store().sent(kPayPath).size(), pays) << "nothing charged online again";
        const Json* held = store().demo().findOrder ? store().demo().findOrder(scanOrder[u"id"].toInt()) : nullptr;
        ASSERT_NE(held, nullptr);
        if (c.paidMeanwhile) {
            EXPECT_TRUE((*held)[u"isPaid"].toBool()) << "the sale closed up on the scan order";
            EXPECT_EQ(orders().size(), ordersBefore + 1) << "no second order";
            EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits) << "nothing submitted again";
        } else {
            EXPECT_FALSE((*held)[u"isPaid"].toBool());
            EXPECT_EQ((*held)[u"state"].toInt(), -10) << "the scan order given up before the cash sale";
            EXPECT_EQ(store().sent(kLapseSubmitPath).size(), submits + 1);
            EXPECT_TRUE(orders().front()[u"isPaid"].toBool());
        }
        EXPECT_DOUBLE_EQ(orders().front()[u"shouldPrice"].toReal(), kLapseTeaPrice);
        clickLockRelease();
    }
    terminal().expectSettled(u"after the sales"_s);
}

}  // namespace
}  // namespace kelo::scenario
