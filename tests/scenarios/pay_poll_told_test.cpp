// A scan payment whose status checks keep failing: the store's gateway
// answers every check with an error page for a while. From the tenth failed
// check the pay dialog tells the cashier that the result cannot be read and
// to check the network, while the terminal goes on asking, slower; once the
// store answers again the dialog waits as before and the payment made
// meanwhile is found, charged once.
#include "demo_seed.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "i18n/translations.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "support/test_support.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

TEST_F(ScenarioTest, status_checks_that_keep_failing_are_told_in_the_pay_dialog_and_the_payment_is_found) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    const auto shown = [this] { return terminal().shownTexts().join(u" | ").toStdString(); };
    qsizetype paidBefore = 0;
    if (store().demo().allOrders)
        for (const Json* o : store().demo().allOrders()) paidBefore += (*o)[u"isPaid"].toBool() ? 1 : 0;
    injectFault(store(), "GET", kStatusPath, StoreFault::http500, {.times = 11});
    terminal().tapText(u"扫码支付"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown();
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_NE(scanner, nullptr);
    QTest::keyClicks(scanner, u"130000000000000001"_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    const QString waiting = t().settlement.payDialog.waitPayResult;
    const QString unreadable = t().settlement.runtime.networkError;
    ASSERT_TRUE(terminal().waitText(waiting)) << shown();
    // Nine failed checks say nothing yet; the tenth tells.
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(kStatusPath).size() >= 9; }, u"nine checks"_s, 60s));
    EXPECT_TRUE(terminal().findText(waiting)) << shown();
    const bool told = terminal().waitText(unreadable, 60s);
    if (!told) terminal().failWithScreenshot(u"not_told"_s, QString::fromStdString(shown()));
    ASSERT_TRUE(told) << shown();
    auto* dialog = terminal().findShown<ScanPayDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->statusType(), PayStatusTextType::error);
    EXPECT_EQ(dialog->bottomButton()->text(), t().settlement.payDialog.cancelPayment)
        << "the cashier can still give up";
    EXPECT_TRUE(store().sent(u"api/store/v1/assistant/order/cancel"_s).isEmpty());

    // The store answers again: the payment made meanwhile is found, once.
    const bool paid = terminal().waitRoute(u"/checkstand/menu"_s, 90s);
    if (!paid) terminal().failWithScreenshot(u"payment_not_found"_s, QString::fromStdString(shown()));
    ASSERT_TRUE(paid) << shown();
    qsizetype paidAfter = 0;
    for (const Json* o : store().demo().allOrders()) paidAfter += (*o)[u"isPaid"].toBool() ? 1 : 0;
    EXPECT_EQ(paidAfter, paidBefore + 1);
    EXPECT_EQ(store().sent(kPayPath).size(), 1) << "charged once";
    EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); }));
    terminal().expectSettled(u"after the payment"_s);
}

}  // namespace
}  // namespace kelo::scenario
