// Scan payments at the settlement page: a code the back-end pays after a few
// status checks, the demo's refused code, and a payment whose answer is lost
// on the way back (one pay call, then status checks until it is paid).
#include "sale_steps.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"

#include "support/test_support.h"
#include "widgets/common/kelo_code_scanner.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class ScanPay : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // A tea in the bag, the settlement page, and the scan dialog with `code` entered.
    void payByScan(const QString& code) {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
        terminal().tapText(u"扫码支付"_s);
        // The order is submitted, then the dialog waits for the scanner.
        ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"in the scan dialog"_s);
        ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), code));
        ASSERT_FALSE(HasFailure());
    }
    // The order paid: the terminal is back at the menu with an empty bag, and
    // the order is paid in the store.
    void expectPaid() {
        const bool back = terminal().waitRoute(u"/checkstand/menu"_s);
        if (!back) terminal().failWithScreenshot(u"not_paid"_s, u"the scan payment did not end paid: "_s + shown());
        ASSERT_TRUE(back);
        EXPECT_TRUE(test::waitFor([&] { return terminal().bagLines().isEmpty(); })) << terminal().bagLines().join(u'\n').toStdString();
        const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
        ASSERT_EQ(submits.size(), 1);
    }
};

// What the scan dialog shows of a refused payment.
const QString kRefusal = u"支付失败，请重新确认客户付款码"_s;

TEST_F(ScanPay, a_code_paid_after_status_checks) {
    ASSERT_NO_FATAL_FAILURE(payByScan(u"130000000000000001"_s));
    expectPaid();
    // Paid once the store's checks ran out: every one of them was asked.
    EXPECT_EQ(store().sent(kPayPath).size(), 1);
    EXPECT_GT(store().sent(kStatusPath).size(), store().demo().options().payChecksUntilPaid);
    // No cash was taken, so no drawer is kicked: by the time the receipt
    // printed, the printer had nothing but tickets.
    ASSERT_TRUE(terminal().waitUntil([&] {
        return std::any_of(store().printed().cbegin(), store().printed().cend(),
                           [](const QString& job) { return job.contains(u"收银小票"_s); });
    }, u"receipt printed"_s)) << store().printed().join(u"\n---\n").toStdString();
    for (const QString& job : store().printed()) EXPECT_NE(job, loopback::drawerOpenedText()) << "a drawer kick after a scan payment";
}

TEST_F(ScanPay, the_refused_code_is_refused_and_the_bag_stays) {
    ASSERT_NO_FATAL_FAILURE(payByScan(QString::fromUtf16(demo::kRefusedPayCode)));
    const bool refused = terminal().waitText(kRefusal);
    if (!refused) terminal().failWithScreenshot(u"not_refused"_s, u"the refusal is not shown: "_s + shown());
    ASSERT_TRUE(refused);
    EXPECT_EQ(store().sent(kPayPath).size(), 1);
    EXPECT_TRUE(store().sent(kStatusPath).isEmpty());
    EXPECT_EQ(terminal().route(), u"/settlement"_s);
    EXPECT_TRUE(terminal().findText(u"重新收款"_s)) << shown().toStdString();
    terminal().screenshot(u"refused"_s);
    // The refusal is a dialog the cashier leaves by Back, to the bill as it was.
    terminal().closeDialog(kRefusal, u"返回"_s);
    EXPECT_EQ(terminal().route(), u"/settlement"_s);
    EXPECT_TRUE(terminal().waitText(u"现金支付"_s)) << shown().toStdString();
}

TEST_F(ScanPay, a_lost_pay_answer_is_followed_by_status_checks_until_paid) {
    // The store takes the payment, but its answer never reaches the terminal.
    store().backend().addRule({.method = "POST",
                               .path = kPayPath,
                               .action = fixture::FixtureAction::Drop,
                               .times = 1,
                               .respond = [this](const fixture::RecordedRequest& r) { return *store().demo().respond(r); }});
    ASSERT_NO_FATAL_FAILURE(payByScan(u"130000000000000002"_s));
    expectPaid();
    EXPECT_EQ(store().sent(kPayPath).size(), 1);
    EXPECT_FALSE(store().sent(kStatusPath).isEmpty());
}

}  // namespace
}  // namespace kelo::scenario
