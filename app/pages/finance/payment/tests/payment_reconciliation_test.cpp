// The payment reconciliation against the fixture back-end: the setting read
// before the report and put into its body, a failed setting read still
// loading the report, the mixes built from the collections, the notice and
// its lines, the setting switch (written, then the report again), the
// newest business type winning over an answer in flight, an unreadable
// answer, and screenshots in both languages.
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"
#include "pages/finance/payment/payment_reconciliation.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "support/cashier.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_popup.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

// The same rate goes in with opposite signs, so one value exercises both directions: compare(12.5)
// gives -12.5 against last week and +12.5 against yesterday.
Json compare(double rate) {
    return Json::object({{"weekPrice", 1}, {"weekRate", -rate}, {"yesterdayPrice", 1}, {"yesterdayRate", rate}});
}

// Top-up money is carried under balancePrice and sales under orderPrice, and allPrice is their
// sum. payItem("现金", 50, 40) therefore has a total of 90, with the other business types at 0.
Json payItem(const char* name, double order, double topUp, Json::Array children = {}) {
    return Json::object({{"activityReservationPrice", 0}, {"reserveDeskPrice", 0}, {"allPrice", order + topUp},
                         {"balancePrice", topUp}, {"cardPrice", 0}, {"children", Json(std::move(children))},
                         {"codePrice", 0}, {"karoShopPrice", 0}, {"onAccountPrice", 0}, {"giftPrice", 0},
                         {"name", name}, {"orderPrice", order}, {"shopPrice", 0}});
}

// Builds a whole report answer whose parts agree by default: 微信 150 + 60, 现金 50 + 40 and 抹零 0 add
// up to sales of 200 and top-up of 100, so 300 in all. on-account spending is fixed at 5, which
// keeps the notice showing whatever the two balance arguments are. A test that wants no notice
// must overwrite it.
Json report(double balanceSpend, double qrBalance, double total = 300) {
    Json::Object pay;
    for (const char* k : {"activityReservationPrice", "allPrice", "balancePrice", "cardPrice", "codePrice",
                          "karoShopPrice", "giftPrice", "orderPrice", "shopPrice", "unOrderPrice"}) {
        const QString key = QString::fromLatin1(k);
        // The total argument reaches allPrice alone. report(12.5, 8, 120) changes the first card's
        // figure while the payment list, and with it both mixes, stays as it was.
        pay.emplace_back(key, Json(key == u"allPrice" ? total : key == u"orderPrice" ? 200.0 : key == u"unOrderPrice" ? 100.0 : 0.0));
        // Each amount needs its twin under the same key with Compare added, for example allPrice
        // and allPriceCompare.
        pay.emplace_back(key + u"Compare"_s, compare(12.5));
    }
    Json::Object online;
    for (const char* k : {"payCount", "payCountAlipay", "payCountWechat", "payPrice", "payPriceAlipay",
                          "payPriceWechat", "payServicePrice", "payServicePriceAlipay", "payServicePriceWechat",
                          "refundCount", "refundCountAlipay", "refundCountWechat", "refundPrice", "refundPriceAlipay",
                          "refundPriceWechat", "refundServicePrice", "refundServicePriceAlipay",
                          "refundServicePriceWechat", "servicePrice", "settlementPrice", "tradePrice"})
        online.emplace_back(QString::fromLatin1(k), Json(0));
    // 抹零 holds nothing and 小程序 has no top-up. These zeros are what the mixes have to leave out,
    // the first as a payment type and the second as a sub-type.
    return Json::object(
        {{"balancePrice", balanceSpend}, {"iccardPrice", 0}, {"onAccountPrice", 5}, {"reserveDeskDepositDeductPrice", 0},
         {"payCodeBalancePrice", qrBalance}, {"onlinePayData", Json(std::move(online))}, {"payData", Json(std::move(pay))},
         {"payList", Json::array({payItem("微信", 150, 60, {payItem("小程序", 100, 0), payItem("扫码", 50, 60)}),
                                  payItem("现金", 50, 40), payItem("抹零", 0, 0)})},
         {"payListTotal", payItem("", 200, 100)},
         {"verifyCoupon", Json::object({{"couponDiscountPrice", 0}, {"couponRealPrice", 0}, {"orderDiscountPrice", 0},
                                        {"orderPayPrice", 0}, {"platformSubsidy", 0}, {"verifyNum", 0},
                                        {"verifySheetNum", 0}})},
         {"transactionTypeList", Json::array({Json::object({{"key", 1}, {"name", "堂食"}}),
                                              Json::object({{"key", 2}, {"name", "外卖"}})})}});
}

// Each test puts its rules in place before open(), because the page asks for the setting and the
// report as soon as it is shown.
class PaymentReconciliationTest : public finance_test::FinanceReportTest {
protected:
    // Sets how the back-end answers a read of the setting. With nullopt the answer has no
    // includeConsumption, and a code other than 0 refuses the read. The code touches the read
    // only: a write is answered with the plain envelope in either case.
    void setting(std::optional<bool> on, int code = 0) {
        Json data = Json::object({});
        if (on) data.set(u"includeConsumption"_s, Json(*on));
        Json env = envelope(data);
        env.set(u"code"_s, Json(code));
        backend.addRule({.method = "GET", .path = kReportStatisticsSettingPath, .body = env});
        backend.addRule({.method = "POST", .path = kReportStatisticsSettingPath, .body = envelope(Json())});
    }
    // Returns once the update time has a text, which is how the tests know that the first report
    // has been applied and the figures can be checked.
    PaymentReconciliation* open() {
        return openPage<PaymentReconciliation>(page_, [](auto* p) { return !p->resp()->updateTimeText.isEmpty(); });
    }
    // The report request bodies in the order they were sent, counted since the last
    // clearRequests(), so index 0 is the first report asked for after that call.
    QList<QByteArray> bodies() const { return bodiesTo(kPaymentReconciliationPath); }
    // The labels may hold rich text, so each is turned into plain text before it is compared with
    // the translated strings. Labels without text are skipped.
    QStringList noticeLines() const {
        QStringList out;
        for (QLabel* l : page_->overview()->notice()->findChildren<QLabel*>())
            if (!l->text().isEmpty()) out << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        return out;
    }
    // Guarded, because opening a page again within one test replaces the earlier one.
    QPointer<PaymentReconciliation> page_;
};

}  // namespace

TEST_F(PaymentReconciliationTest, the_setting_is_read_first_and_sent_with_the_report) {
    setting(true);
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(10, 0))});
    PaymentReconciliation* page = open();
    const auto all = backend.requests();
    ASSERT_GE(all.size(), 2);
    // Both hold the position of the first matching request, so later reads or reloads do not
    // disturb the comparison.
    int settingAt = -1, reportAt = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (settingAt < 0 && all[i].path.contains(u"report-statistics-setting")) settingAt = i;
        if (reportAt < 0 && all[i].path.contains(u"business-overview-pay-bill")) reportAt = i;
    }
    EXPECT_LT(settingAt, reportAt);
    // Compared as a whole string, so the order of the keys and the missing spaces count too. The
    // setting's own starting value is false, so true here can only come from the answer read
    // beforehand.
    EXPECT_EQ(bodies().value(0),
              R"({"balanceAndIccard":true,"date":["2024-03-07","2024-03-07"],"isBrand":false,"organizationIds":[],"storeIds":[],"transactionType":-1})");
    // Cards: values without trailing zeros, today's two comparison rows.
    ASSERT_EQ(page->overview()->cards().size(), 3);
    auto* total = static_cast<FinanceDataCompareCard*>(page->overview()->cards()[0]);
    EXPECT_EQ(total->value(), u"300"_s);
    EXPECT_EQ(total->rows().size(), 2);
    EXPECT_EQ(page->resp()->firstCompareLabel, compareLabelCalc({day_, day_}).value(0));
}

// The read fails in both ways at once, with a refusing code and no value. The setting then keeps
// its starting value, false, and the report is sent with that.
TEST_F(PaymentReconciliationTest, a_refused_setting_read_still_loads_the_report_with_the_setting_off) {
    setting(std::nullopt, 500);
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(0, 0))});
    PaymentReconciliation* page = open();
    EXPECT_TRUE(bodies().value(0).contains(R"("balanceAndIccard":false)"));
    // Both balance figures are 0 here, so on-account spending alone has to be enough to show the
    // notice.
    ASSERT_TRUE(page->overview()->notice()->isVisibleTo(page)) << "on-account spend 5";
    // The button names the change it would make, not the present state: with the setting off it
    // offers to include.
    EXPECT_EQ(page->overview()->switchButton()->spec().text, t().finance.paymentReconciliation.overview.setting.include);
}

TEST_F(PaymentReconciliationTest, the_mixes_keep_positive_amounts_sorted_largest_first) {
    // Dereferenced without a check, so report() must keep every key the parser requires. An answer
    // with only a payList is refused, as a later test shows.
    const PaymentReconciliationResp resp = *PaymentReconciliationResp::fromJson(report(0, 0));
    const QList<CompositionRow> business = reconciliationBusinessTypeRows(resp);
    ASSERT_EQ(business.size(), 2);  // sales and top-up; the other eight are 0
    // Sales come first with 200, ahead of top-up with 100.
    EXPECT_EQ(business[0].name, t().finance.paymentReconciliation.businessType.orderPrice);
    ASSERT_EQ(business[0].children.size(), 2);  // 抹零 dropped
    // Under sales, 微信 keeps both sub-types, 小程序 with 100 and 扫码 with 50. Under top-up they hold 0
    // and 60, so one is left.
    EXPECT_EQ(business[0].children[0].children.size(), 2);
    EXPECT_EQ(business[1].children[0].children.size(), 1) << "only 扫码 holds top-up";
    const QList<CompositionRow> payment = reconciliationPaymentTypeRows(resp);
    // 微信 with 210 and 现金 with 90 remain; 抹零 has a total of 0 and gets no row.
    ASSERT_EQ(payment.size(), 2);
    EXPECT_EQ(payment[0].name, u"微信"_s);

    // On the page, the cards show them; an empty answer shows the placeholders.
    setting(false);
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(0, 0))});
    PaymentReconciliation* page = open();
    EXPECT_EQ(page->businessTypeCard()->rows().size(), 2);
    EXPECT_EQ(page->paymentTypeCard()->rows().size(), 2);
}

// The warning belongs to a balance line only while the setting is on. The on-account line is there
// in every case and must never carry it.
TEST_F(PaymentReconciliationTest, notice_lines_carry_the_duplicate_warning_only_on_the_balance_lines) {
    struct Case {
        bool on;
        double balance, qr;
        int groups;
        bool duplicate;
    };
    for (const Case& c : {Case{true, 12.5, 0, 1, true}, Case{false, 12.5, 0, 1, false}, Case{true, 0, 8, 2, true},
                          Case{true, 12.5, 8, 2, true}}) {
        // The previous case's rules go first, so that its setting and figures cannot answer this
        // case's page.
        backend.clearRules();
        setting(c.on);
        backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(c.balance, c.qr))});
        PaymentReconciliation* page = open();
        ASSERT_TRUE(page->overview()->notice()->isVisibleTo(page));
        const QString warning = t().finance.paymentReconciliation.overview.setting.duplicateWarning;
        const QStringList lines = noticeLines();
        const QString all = lines.join(u'\n');
        // One warning is expected for each positive balance figure while the setting is on. With
        // 12.5 and 8 that makes 2, with 0 and 8 it makes 1, and with the setting off 0. Lines are
        // joined beforehand so that the count covers the whole notice.
        EXPECT_EQ(all.count(warning), (c.duplicate ? 1 : 0) * ((c.balance > 0) + (c.qr > 0))) << all.toStdString();
        EXPECT_TRUE(all.contains(t().finance.paymentReconciliation.overview.tips.onAccount.prefix));
        EXPECT_EQ(page->overview()->switchButton()->spec().text,
                  c.on ? t().finance.paymentReconciliation.overview.setting.exclude
                       : t().finance.paymentReconciliation.overview.setting.include);
    }
}

TEST_F(PaymentReconciliationTest, the_switch_writes_the_setting_then_fetches_the_report_with_it) {
    setting(true);
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(10, 0))});
    PaymentReconciliation* page = open();
    // From here on the counts cover only what the tap causes, not the requests made by opening the
    // page.
    backend.clearRequests();
    test::tap(page->overview()->switchButton());
    // The report is asked for last, so one report body together with an idle overview means that
    // the question, the write and the reload are all over.
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 1 && !page->overview()->busy(); }));
    ASSERT_EQ(navigator->alerts.size(), 1);
    const auto writes = backend.requestsTo(kReportStatisticsSettingPath);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].body, R"({"includeConsumption":false})");
    // The read rule still answers true, so false in this body shows that the report uses the value
    // just written and not a fresh read.
    EXPECT_TRUE(bodies()[0].contains(R"("balanceAndIccard":false)"));
    EXPECT_EQ(page->overview()->switchButton()->spec().text, t().finance.paymentReconciliation.overview.setting.include);
    EXPECT_FALSE(page->overview()->switchButton()->spec().disabled);

    // A second write while one runs sends nothing.
    backend.clearRequests();
    bool firstDone = false;
    page->setting()->set(true).then(page, [&](bool) { firstDone = true; });
    // Starts as true so that only the refusal can turn it to false. The write rule accepts, so a
    // second write that was really sent would leave it true.
    bool second = true;
    page->setting()->set(true).then(page, [&](bool ok) { second = ok; });
    ASSERT_TRUE(test::waitFor([&] { return !second; }));
    // Counted once the first write is answered: it may reach the back-end
    // after the second call has already been refused.
    ASSERT_TRUE(test::waitFor([&] { return firstDone; }));
    EXPECT_EQ(backend.requestsTo(kReportStatisticsSettingPath).size(), 1);
}

TEST_F(PaymentReconciliationTest, the_newest_business_type_wins_and_an_unreadable_answer_keeps_the_report) {
    setting(false);
    // The delay keeps the answer for type 1 under way when type 2 is chosen. Without it the first
    // answer could land before the second choice, and nothing would be left to drop.
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(0, 0)),
                     .delay = std::chrono::milliseconds(250)});
    PaymentReconciliation* page = open();
    backend.clearRequests();
    EXPECT_TRUE(page->req()->set(u"transactionType"_s, 1));
    // Waits until the request for type 1 has reached the back-end, so that the next choice meets a
    // running load and is not merged into it before sending.
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 1; }));
    EXPECT_TRUE(page->req()->set(u"transactionType"_s, 2));
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->busy(); }));
    EXPECT_TRUE(bodies()[1].contains(R"("transactionType":2)"));
    EXPECT_EQ(page->req()->state().transactionType, 2);
    // A text is refused even when it reads as a number, since this key takes an integer.
    EXPECT_FALSE(page->req()->set(u"transactionType"_s, u"1"_s));

    backend.clearRules();
    // Valid JSON, but with nearly all of the report's keys absent, so it cannot be read as a
    // report.
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(Json::object({{"payList", Json::array({})}}))});
    page->resp()->fetch();
    // clearRules() leaves the recorded requests alone, so this third body follows the two sent for
    // types 1 and 2.
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 3; }));
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->busy(); }));
    // The three payment types of the earlier report are still held; had the unreadable answer been
    // applied, the list would be empty.
    EXPECT_EQ(page->resp()->state().payList.size(), 3);
}

// A business type's answer arriving while the cashier has scrolled down and
// opened a card's hint: the cards and the notice's lines that stay as they
// were are kept, the hint stays up and the body stays where it was.
TEST_F(PaymentReconciliationTest, an_answer_keeps_the_cards_the_notice_lines_and_the_scroll_place) {
    setting(true);
    fixture::FixtureRule rule;
    rule.path = kPaymentReconciliationPath;
    // Answers by the business type in the request: 120 for type 2 and 300 otherwise. The balance
    // figures are the same in both, so the notice has no reason to change.
    rule.respond = [](const fixture::RecordedRequest& r) {
        const bool takeout = (*r.bodyJson())[u"transactionType"].toInt() == 2;
        return fixture::FixtureReply{.body = envelope(report(12.5, 8, takeout ? 120 : 300))};
    };
    backend.addRule(rule);
    PaymentReconciliation* page = open();
    const QList<QWidget*> cards = page->overview()->cards();
    ASSERT_EQ(cards.size(), 3);
    // Guarded pointers turn null when a widget is deleted, so a card that was made anew is noticed
    // even if the new one looks the same.
    QList<QPointer<QWidget>> held(cards.begin(), cards.end());
    QList<QPointer<QLabel>> lines;
    for (QLabel* l : page->overview()->notice()->findChildren<QLabel*>()) lines << l;
    ASSERT_FALSE(lines.isEmpty());
    auto* total = qobject_cast<FinanceDataCompareCard*>(cards[0]);
    ASSERT_TRUE(total);
    test::tapThroughWindow(total->hint());
    ASSERT_TRUE(total->hint()->isBubbleShown());
    // A shorter page, so that the body scrolls.
    page->setFixedSize(1024, 360);
    test::settleInput();
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The number of reports asked for so far, so that the wait below cannot be satisfied by the
    // opening's request.
    const qsizetype asked = bodies().size();
    // The wait also asks for a total of 120, which only the answer for type 2 carries. The scroll
    // place is thus compared after the new figures are in, not while the old ones still show.
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, std::min(bar->maximum(), 120), [&] { page->req()->set(u"transactionType"_s, 2); },
        [&] { return bodies().size() > asked && !page->resp()->busy() && page->resp()->state().payData.allPrice == 120; });
    ASSERT_TRUE(scrolled.arrived);
    // Guards the next check: at the very top, an unchanged place would prove nothing.
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    // Compares by identity and position, so a deleted, replaced or reordered card fails.
    for (int i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].data(), page->overview()->cards().value(i)) << i;
    for (const QPointer<QLabel>& l : lines) EXPECT_TRUE(l) << "a notice line was made anew";
    ASSERT_TRUE(held[0]);
    // The kept card has to take the new figure, so keeping the widget must not mean keeping its
    // old value.
    EXPECT_EQ(total->value(), u"120"_s);
    EXPECT_TRUE(total->hint()->isBubbleShown());
}

TEST_F(PaymentReconciliationTest, screenshots_of_the_report_with_the_notice_and_empty) {
    setting(true);
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(report(12.5, 8))});
    inBothLanguages(u"finance_payment_reconciliation"_s, [&] {
        PaymentReconciliation* page = open();
        QCoreApplication::processEvents();
        // The two groups' lines start in one column, whatever their labels' lengths.
        const QList<QLabel*> labels = page->overview()->notice()->findChildren<QLabel*>(u"reconciliationGroupLabel"_s);
        ASSERT_EQ(labels.size(), 2);
        // Positions are mapped to the page because the two labels may have different parents,
        // whose own coordinates could not be compared.
        EXPECT_EQ(labels[0]->mapTo(page, QPoint()).x(), labels[1]->mapTo(page, QPoint()).x());
        EXPECT_EQ(labels[0]->width(), labels[1]->width());
    });
    // The switch's question over the report.
    inBothLanguages(u"finance_payment_reconciliation_confirm"_s, [&] {
        closeDialogs();
        PaymentReconciliation* page = open();
        // Leaves only the question raised by the coming tap, so that the alert drawn belongs to
        // the page in the present language.
        navigator->alerts.clear();
        test::tap(page->overview()->switchButton());
        // Waits for the write and the reload that follow the question, so that the picture is not
        // taken in the middle of a load.
        ASSERT_TRUE(test::waitFor([&] { return !page->overview()->busy() && !page->resp()->busy(); }));
        drawLastAlert(page);
    });
    closeDialogs();
    backend.clearRules();
    setting(false);
    // Setting the total to 0 does not touch the payment list or the on-account figure, so those
    // are overwritten one by one below.
    Json empty = report(0, 0, 0);
    empty.set(u"payList"_s, Json::array({}));
    // Replaced by an item of zeros and not taken out, so that the answer keeps its shape and can
    // still be read.
    empty.set(u"payListTotal"_s, payItem("", 0, 0));
    // With both balance figures already 0, this removes the last amount that would bring up the
    // notice.
    empty.set(u"onAccountPrice"_s, Json(0));
    backend.addRule({.path = kPaymentReconciliationPath, .body = envelope(empty)});
    inBothLanguages(u"finance_payment_reconciliation_empty"_s, [&] { open(); });
}
