// The end of a counter sale: the receipt of the cash payment reaches the
// store's receipt printer with the sale's line and the change, and the order
// is in the order list with its detail.
#include "sale_steps.h"
#include "scenario_test.h"

#include "support/test_support.h"

#include <QRegularExpression>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// A printed job's lines with the padding between their columns reduced to one space.
QStringList printedLines(const QString& job) {
    QStringList out;
    for (const QString& line : job.split(u'\n'))
        if (const QString s = line.simplified(); !s.isEmpty()) out << s;
    return out;
}

class Receipt : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(Receipt, the_cash_sale_prints_its_receipt_and_is_in_the_order_list) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    // Cash of 50 for the 12 due: the proposed 12 is selected, one delete
    // clears it, then 50 is typed.
    terminal().tapText(u"现金支付"_s);
    terminal().tapKey(u"del"_s);
    terminal().tapKey(u"5"_s);
    terminal().tapKey(u"0"_s);
    ASSERT_TRUE(terminal().waitText(u"38"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_FALSE(HasFailure());

    // The store pushes the receipt and the kitchen ticket; the terminal
    // prints each once on the receipt printer.
    const auto jobsOf = [&](const QString& title) {
        QStringList found;
        for (const QString& job : store().printed())
            if (printedLines(job).value(1) == title) found << job;
        return found;
    };
    const bool printed = test::waitFor(
        [&] { return !jobsOf(u"收银小票"_s).isEmpty() && !jobsOf(u"厨房总单"_s).isEmpty(); }, kPatience);
    if (!printed) terminal().failWithScreenshot(u"receipt_not_printed"_s, store().printed().join(u"\n---\n"));
    ASSERT_TRUE(printed);
    const QStringList receipts = jobsOf(u"收银小票"_s);
    ASSERT_EQ(receipts.size(), 1) << receipts.join(u"\n---\n").toStdString();
    const QStringList receipt = printedLines(receipts.first());
    EXPECT_EQ(receipt.first(), u"演示门店"_s);
    for (const QString& line : {u"珍珠奶茶 x1 ￥12.00"_s, u"商品金额 ￥12.00"_s, u"实收 ￥12.00"_s, u"现金 ￥50.00"_s,
                                u"找零 ￥38.00"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.join(u'\n').toStdString();
    const auto tagLine = std::find_if(receipt.begin(), receipt.end(), [](const QString& l) { return l.startsWith(u"取餐号: "); });
    ASSERT_NE(tagLine, receipt.end()) << receipt.join(u'\n').toStdString();
    const QString tag = tagLine->mid(5);
    EXPECT_TRUE(jobsOf(u"厨房总单"_s).first().contains(u"珍珠奶茶 x1"_s)) << jobsOf(u"厨房总单"_s).first().toStdString();

    // Back at the menu; the order list shows the sale, newest first and
    // opened, with its line, amount, cashier and tender.
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    const bool detail = terminal().waitText(u"取餐号："_s + tag);
    if (!detail) terminal().failWithScreenshot(u"order_not_listed"_s, u"the sale's order is not open in the order list: "_s + shown());
    ASSERT_TRUE(detail);
    for (const QString& text : {u"珍珠奶茶"_s, u"￥12 x 1杯"_s, u"支付金额：￥12"_s, u"收银员：演示收银员"_s, u"现金"_s})
        EXPECT_TRUE(terminal().waitText(text)) << text.toStdString() << " not shown: " << shown().toStdString();
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/order/submit").size(), 1);
    terminal().screenshot(u"the_sale_in_the_order_list"_s);
}

}  // namespace
}  // namespace kelo::scenario
