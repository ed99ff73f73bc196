// The amount sections: what each table and note shows for given figures.
#include "i18n/locale_settings.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_tree_serial_table.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Builds on the empty line, so figures not named here (refunds, card, balance) keep its values.
// Without a payPrice the line stands for a method whose collected price is missing, which the
// by-cashier table shows as "-".
HandoverPayLine payLine(const QString& name, double all, qint64 payNum, std::optional<double> payPrice,
                        QList<HandoverPayLine> children = {}) {
    HandoverPayLine l = HandoverPayLine::empty();
    l.name = name;
    l.allPrice = all;
    l.payNum = payNum;
    l.payPrice = payPrice;
    l.children = std::move(children);
    return l;
}

HandoverCashierEntry cashier(qint64 id, const QString& name, QList<HandoverPayLine> lines) {
    HandoverCashierEntry e;
    e.userId = id;
    e.userName = name;
    e.payList = std::move(lines);
    e.payTotal = HandoverPayLine::empty();
    return e;
}

// Pins the language and the screen size, since the expected texts are Chinese and the layout
// depends on the scale. LocaleSettings is one instance for the whole process, so TearDown() sets
// Chinese again even when a test stops while in English.
class AmountSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        KeloScale::setScreenSize({1024, 700});
    }
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// A by-shift day whose cash collection is `cash`: one cashier with a cash
// line and a WeChat line with two sub-lines, the same by method, and a
// non-cashier WeChat line with a sub-line.
HandoverPaymentSectionsData byShiftDay(double cash) {
    HandoverPaymentSectionsData d;
    d.handoverType = 1;
    const QList<HandoverPayLine> lines{payLine("微信", 10, 2, 10, {payLine("小程序", 4, 1, 4), payLine("扫码", 6, 1, 6)}),
                                       payLine("现金", cash, 3, cash)};
    d.cashierList = {cashier(3001, "演示收银员", lines)};
    d.payList = lines;
    // The total is written out by hand to match the lines: cash + 10 for the amount and 2 + 3 = 5
    // payments. With cash 250.5 the summary has to show 260.5.
    d.payTotal = payLine("", cash + 10, 5, cash + 10);
    d.nonCashierPayList = {payLine("微信", cash, 1, cash, {payLine("小程序", cash, 1, cash)})};
    d.nonCashierPayTotal = payLine("", cash, 1, cash);
    return d;
}

// `turnover` goes into both tables and their totals. The bonus amount is fixed at 5, so its note
// is there for each call, while `onAccount` decides about the on-account note: 0 leaves it out.
HandoverOrderColumnsData ordersOf(double turnover, double onAccount) {
    HandoverOrderColumnsData d;
    d.orderTypeList = {{.dineNum = 3, .orderType = 1, .orderTypeText = "堂食", .turnoverPrice = turnover, .validOrderNum = 2}};
    d.orderTypeTotal = {.dineNum = 3, .orderType = 0, .orderTypeText = "合计", .turnoverPrice = turnover, .validOrderNum = 2};
    d.outOrderList = {{.payNum = 1, .payPrice = turnover, .realPayPrice = turnover, .transactionType = 1, .transactionTypeText = "储值充值"}};
    d.outOrderTotal = {.payNum = 1, .payPrice = turnover, .realPayPrice = turnover, .transactionTypeText = "合计"};
    d.balanceRewardPrice = 5;
    d.onAccountPrice = onAccount;
    return d;
}

// The sideways scroll bar of a table block.
QScrollBar* sidewaysBar(QWidget* table) {
    // Takes the first scroll area found inside the table. A missing table or area gives nullptr,
    // which the callers assert on before they use the bar.
    auto* area = table ? table->findChild<QAbstractScrollArea*>() : nullptr;
    return area ? area->horizontalScrollBar() : nullptr;
}

// A window narrower than the tables, so they scroll sideways.
struct SectionsWindow {
    // `window` has to stay declared before `column`, because members are initialised in that order
    // and the layout is installed on the window.
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    template <typename W>
    W* add(W* w) {
        // The layout hands the widget over to the window, which then owns it. A test can therefore
        // pass a plain `new` and must not delete the result.
        column->addWidget(w);
        return w;
    }
    void show() {
        // The stretch takes the spare height below the sections. Widgets have to be added before
        // this call, or they would end up under it.
        column->addStretch(1);
        test::showWindow(&window, {600, 1000});
        test::settleInput();
    }
};

// The note line of `orders` whose text starts with `start`.
HandoverAmountText* noteStarting(QWidget* orders, const QString& start) {
    // The text is trimmed first because the follow-on notes are indented: "   余额赠送金消费…" is found
    // by "余额赠送金消费".
    for (auto* n : orders->findChildren<HandoverAmountText*>())
        if (n->plainText().trimmed().startsWith(start)) return n;
    return nullptr;
}

}  // namespace

// Covers the small text helpers and the label that colours an amount. A missing price gives "-"
// but keeps its count, and 12.0 is written without a fraction.
TEST_F(AmountSectionsTest, formats_and_the_split_of_a_note) {
    EXPECT_EQ(handoverAmountWithCount(12.5, 3), "12.5(3)");
    EXPECT_EQ(handoverAmountWithCount(std::nullopt, 0), "-(0)");
    EXPECT_EQ(handoverAmountWithCount(12.0, 1), "12(1)");
    EXPECT_EQ(handoverCountPair(3, 1), "3/1");
    struct Case {
        QString text, amount;
        QStringList parts;
    };
    // An empty amount, or one that does not occur, leaves the text in one part. Otherwise there
    // are three: before, amount, after. Only the first occurrence splits, so "￥5 and ￥5" keeps its
    // second amount in the last part, and an amount at an edge leaves an empty part there.
    const Case cases[] = {
        {"余额￥5消费", "", {"余额￥5消费"}},
        {"余额￥5消费", "￥6", {"余额￥5消费"}},
        {"￥5 and ￥5", "￥5", {"", "￥5", " and ￥5"}},
        {"spent ￥5", "￥5", {"spent ", "￥5", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitAmountText(c.text, c.amount), c.parts) << c.text.toStdString();
    HandoverAmountText highlighted(QStringLiteral("- 客户挂账消费的金额￥8不计入"), QStringLiteral("￥8"));
    EXPECT_EQ(highlighted.parts().size(), 3);
    // The accent colour's name shows up in the label's rich text only when an amount was found to
    // colour; the plain label below has none.
    EXPECT_TRUE(highlighted.text().contains(KeloColor::accent.name()));
    HandoverAmountText plain(QStringLiteral("无金额"), QString());
    EXPECT_FALSE(plain.text().contains(KeloColor::accent.name()));
}

// As doubles, 0.1 + 0.2 is 0.30000000000000004, so a plain sum could show stray digits. The sum
// comes first in the texts, followed by the two amounts it is made of: 350.5 from 100 and 250.5.
TEST_F(AmountSectionsTest, income_overview_adds_in_decimal) {
    HandoverIncomeOverview overview(0.1, 0.2);
    EXPECT_EQ(overview.amountTexts(), (QStringList{"￥0.3", "￥0.1", "￥0.2"}));
    overview.setData(100, 250.5);
    EXPECT_EQ(overview.amountTexts(), (QStringList{"￥350.5", "￥100", "￥250.5"}));
}

// Text 0 is the cashier summary and text 1 the non-cashier one, which gets no figures here and so
// reads 0 throughout. English drops the Chinese suffix after the amount but keeps the currency
// sign.
TEST_F(AmountSectionsTest, summary_lines_keep_the_symbol_and_the_chinese_suffix) {
    HandoverPaymentSectionsData data;
    data.payTotal.payNum = 3;
    data.payTotal.refundNum = 1;
    data.payTotal.allPrice = 120;
    HandoverPaymentSections zh(data);
    EXPECT_EQ(zh.summaryTexts().at(0), "共 3 次收款 1 次退款，收款合计 ￥120 元");
    EXPECT_EQ(zh.summaryTexts().at(1), "共 0 次收款 0 次退款，收款合计 ￥0 元");
    LocaleSettings::instance().setLocale(AppLocale::en);
    // A second widget is made after the switch, so this checks texts set at construction. Texts
    // changed in place have their own test further down.
    HandoverPaymentSections en(data);
    EXPECT_EQ(en.summaryTexts().at(0), "3 payments, 1 refunds, total ￥120");
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Follows one widget through both hand-over types and both modes. By shift there is a switch
// between the by-cashier table (mode 0) and the collection table (mode 1); by cashier only the
// collection table is shown.
TEST_F(AmountSectionsTest, the_mode_switch_exists_only_by_shift_and_survives_new_data) {
    HandoverPaymentSectionsData byCashier;
    byCashier.handoverType = 2;
    byCashier.cashierList = {cashier(1, "甲", {payLine("现金", 1, 1, 1)})};
    HandoverPaymentSections sections(byCashier);
    EXPECT_EQ(sections.modeSwitch(), nullptr);
    EXPECT_EQ(sections.cashierTable(), nullptr);
    EXPECT_NE(sections.cashierCollectionTable(), nullptr);

    HandoverPaymentSectionsData byShift = byCashier;
    byShift.handoverType = 1;
    byShift.cashierList = {cashier(1024, "甲", {payLine("微信", 10, 2, 10, {payLine("小程序", 4, 1, 4)})})};
    sections.setData(byShift);
    ASSERT_NE(sections.modeSwitch(), nullptr);
    ASSERT_NE(sections.cashierTable(), nullptr);
    sections.cashierTable()->toggle(QStringLiteral("1024-0"));
    sections.setData(byShift);  // another day of the record: the unfolded row stays
    EXPECT_TRUE(sections.cashierTable()->expandedKeys().contains("1024-0"));

    // The getters tell the modes apart: the table of the mode not shown is given as nullptr.
    sections.setMode(1);
    EXPECT_EQ(sections.cashierTable(), nullptr);
    EXPECT_NE(sections.cashierCollectionTable(), nullptr);
    sections.setData(byShift);
    EXPECT_EQ(sections.mode(), 1);
    sections.setMode(0);
    ASSERT_NE(sections.cashierTable(), nullptr);
    // Unfolded rows outlive new figures but not a change of mode, so the by-cashier table comes
    // back folded.
    EXPECT_TRUE(sections.cashierTable()->expandedKeys().isEmpty());

    sections.setData(byCashier);  // by cashier: the stored mode has no effect
    EXPECT_EQ(sections.modeSwitch(), nullptr);
    EXPECT_NE(sections.cashierCollectionTable(), nullptr);
}

// Walks the by-cashier table from folded to three levels deep and back. rowKeys() and rowTexts()
// list only the rows on show, in order, with the total last.
TEST_F(AmountSectionsTest, cashier_table_unfolds_level_by_level_and_marks_missing_prices) {
    const QList<HandoverCashierEntry> list{
        cashier(1024, "甲",
                {payLine("现金", 5, 2, std::nullopt),
                 payLine("微信", 10, 2, 10, {payLine("a", 1, 1, 1), payLine("b", 2, 1, 2), payLine("c", 3, 1, 3, {payLine("c1", 3, 1, 3)})})}),
        cashier(7, "乙", {}),
    };
    // The total row shows what is handed in, not a sum made by the table: the one price present
    // among the lines is 10, yet the row reads 15(4).
    HandoverPayLine total = payLine("", 15, 4, 15);
    HandoverCashierComposition table(list, total);
    // The last two rows have no key: the cashier without lines, who gets a single row of dashes,
    // and the total.
    EXPECT_EQ(table.rowKeys(), (QStringList{"1024-0", "1024-1", "", ""}));
    // The third text is the line's allPrice, the fourth its payPrice with payNum in brackets. The
    // cash line has no price but 2 payments, hence "-(2)".
    EXPECT_EQ(table.rowTexts().at(0), (QStringList{"甲", "现金", "5", "-(2)", "0(0)"}));
    EXPECT_EQ(table.rowTexts().at(2), (QStringList{"乙", "-", "-", "-", "-"}));
    EXPECT_EQ(table.rowTexts().at(3), (QStringList{"合计", "", "15", "15(4)", "0(0)"}));

    table.toggle(QStringLiteral("1024-0"));  // no children: nothing to unfold, but the key is kept harmlessly
    table.toggle(QStringLiteral("1024-0"));
    table.toggle(QStringLiteral("1024-1"));
    // Sub-lines come right below their parent and add their own position to its key, so the three
    // of "1024-1" end in -0, -1 and -2.
    EXPECT_EQ(table.rowKeys().mid(0, 5), (QStringList{"1024-0", "1024-1", "1024-1-0", "1024-1-1", "1024-1-2"}));
    table.toggle(QStringLiteral("1024-1-2"));
    EXPECT_EQ(table.rowKeys().at(5), "1024-1-2-0");
    EXPECT_EQ(table.rowTexts().at(5).at(1), "c1");
    // Folding the outer line takes its whole branch away, including "1024-1-2-0", although
    // "1024-1-2" was not folded itself.
    table.toggle(QStringLiteral("1024-1"));
    EXPECT_EQ(table.rowKeys(), (QStringList{"1024-0", "1024-1", "", ""}));

    // Without cashiers the placeholder is shown in place of all rows, even though a total was
    // handed in.
    HandoverCashierComposition empty({}, total);
    EXPECT_TRUE(empty.showsPlaceholder());
    EXPECT_TRUE(empty.rowTexts().isEmpty());
}

// The collection table goes one level deep, unlike the by-cashier table: the sub-line's own child
// in this data must not reach the row items.
TEST_F(AmountSectionsTest, collection_table_shows_one_level_of_children_and_a_total) {
    HandoverPayLine wx = payLine("微信", 10, 2, 10, {payLine("小程序", 4, 1, 4, {payLine("深层", 1, 1, 1)})});
    wx.refundNum = 1;
    wx.orderPrice = 8;
    wx.cardPrice = 2;
    HandoverCollectionComposition table({wx}, payLine("", 10, 2, 10));
    // Counts are written as payments/refunds, so 2 and 1 give "2/1". Then follow allPrice 10 and
    // orderPrice 8, and cardPrice 2 stands in the last column.
    EXPECT_EQ(table.rowTexts().at(0), (QStringList{"微信", "2/1", "10", "8", "0", "0", "0", "0", "2"}));
    EXPECT_EQ(table.rowTexts().last().at(0), "合计");
    // rows() holds one entry for each top-level line and leaves out the total, while rowTexts()
    // ends with it.
    ASSERT_EQ(table.rows().size(), 1);
    const KeloTreeSerialTableItem& item = table.rows().at(0)->item();
    ASSERT_EQ(item.children.size(), 1);
    EXPECT_TRUE(item.children.at(0).children.isEmpty());
    EXPECT_EQ(item.children.at(0).labelWidth, 190);

    HandoverCollectionComposition empty({}, HandoverPayLine::empty());
    EXPECT_TRUE(empty.showsPlaceholder());
    EXPECT_TRUE(empty.rowTexts().isEmpty());
}

// Starts from data without any figure, which gives no notes and two placeholders, then sets three
// amounts and one order type.
TEST_F(AmountSectionsTest, order_columns_show_a_note_only_for_amounts_not_0) {
    HandoverOrderColumnsData data;
    HandoverOrderColumns none(data);
    EXPECT_TRUE(none.salesNotes().isEmpty());
    EXPECT_TRUE(none.otherNotes().isEmpty());
    EXPECT_TRUE(none.orderTable()->showsPlaceholder());
    EXPECT_TRUE(none.outOrderTable()->showsPlaceholder());

    data.balanceRewardPrice = 5;
    // A negative amount is also not 0, so its note has to appear, with the sign after the currency
    // symbol: ￥-3.
    data.onAccountPrice = -3;
    data.payCodeBalancePrice = 7.5;
    data.orderTypeList = {{.dineNum = 3, .orderType = 1, .orderTypeText = "堂食", .turnoverPrice = 250.5, .validOrderNum = 2}};
    HandoverOrderColumns some(data);
    // The bonus amount brings two lines, the general rule and the indented figure below it; the
    // on-account amount brings one. The pay-code amount goes to the other notes.
    EXPECT_EQ(some.salesNotes(), (QStringList{"- 客户使用余额消费的金额不计入“营业收款”", "   余额赠送金消费￥5记为“支付优惠”",
                                              "- 客户挂账消费的金额￥-3不计入“营业收款”（挂账还款时计入挂账收款）"}));
    EXPECT_EQ(some.otherNotes(), (QStringList{"1. 客户使用余额消费的金额不计入“收款码收款”",
                                              "   余额本金消费￥7.5记为“收款码收入”（会员充值时已计入储值收款）"}));
    // The valid orders (2) come before the diners (3), the other way round from the fields in the
    // data above.
    EXPECT_EQ(some.orderTable()->rowTexts().at(0), (QStringList{"堂食", "2", "3", "￥250.5"}));
    EXPECT_EQ(some.orderTable()->rowTexts().last().at(0), "合计");
}

// The back-end's English names of the other orders' types are longer than
// their column: each shows whole, on two lines of its row.
TEST_F(AmountSectionsTest, long_type_names_of_the_order_tables_show_whole) {
    // English has to be set before the widgets are made, as this test sets no data again
    // afterwards.
    LocaleSettings::instance().setLocale(AppLocale::en);
    HandoverOrderColumnsData data = ordersOf(50, 0);
    data.orderTypeList = {{.dineNum = 2, .orderType = 6, .orderTypeText = "3rd-Party Pickup", .turnoverPrice = 50, .validOrderNum = 1}};
    data.outOrderList = {
        {.payNum = 1, .payPrice = 50, .realPayPrice = 50, .transactionType = 4, .transactionTypeText = "Table Deposit"},
        {.payNum = 2, .payPrice = 100, .realPayPrice = 100, .transactionType = 5, .transactionTypeText = "Booking Deposit"}};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* orders = new HandoverOrderColumns(data, &window);
    column->addWidget(orders);
    column->addStretch(1);
    test::showWindow(&window, {1024, 700});
    test::settleInput();
    QStringList shown;
    // text() is the full name and shownText() what the label displays, line break included.
    // Comparing the displayed text catches a name cut short, which text() alone would hide.
    for (auto* label : orders->outOrderTable()->findChildren<KeloElidedLabel*>())
        if (label->text().contains(u"Deposit"_s)) shown << label->shownText();
    EXPECT_EQ(shown, (QStringList{u"Table\nDeposit"_s, u"Booking\nDeposit"_s}));
    test::expectLayoutClean(&window, u"order tables en"_s);
}

// New figures (another answer, another day of a record) show in the widgets
// there are: a press on a row held across them lands once, the tapped row
// stays, and a table scrolled sideways stays where it was.
TEST_F(AmountSectionsTest, new_figures_keep_the_sections_rows_a_press_and_the_sideways_place) {
    // Three cases in one window: a press in the by-cashier table, a scroll position in the
    // non-cashier table, and a press in the collection table of mode 1.
    SectionsWindow w;
    auto* sections = w.add(new HandoverPaymentSections(byShiftDay(250.5)));
    w.show();
    ASSERT_NE(sections->cashierTable(), nullptr);
    // A QPointer turns null when its widget is deleted, so the checks below can tell an updated
    // widget from a new one put in its place.
    const QPointer<HandoverCashierComposition> cashierTable = sections->cashierTable();
    const QPointer<KeloButtonRadioGroup> modeSwitch = sections->modeSwitch();
    // The by-cashier table's WeChat row, which has sub-lines.
    QPointer<KeloTapArea> wechat;
    // The sub-lines are still folded away at this point, so a label with exactly this text belongs
    // to the parent row.
    for (auto* area : cashierTable->findChildren<KeloTapArea*>())
        for (auto* l : area->findChildren<KeloElidedLabel*>())
            if (l->text() == u"微信") wechat = area;
    ASSERT_TRUE(wechat);
    const auto pressed = test::pressAcross(wechat.data(), [&] { sections->setData(byShiftDay(300)); });
    EXPECT_TRUE(pressed.kept) << "the row under the finger was made anew by new figures";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(cashierTable) << "the by-cashier table was made anew";
    // The one tap unfolded the row, which shows that the press held across the new figures still
    // counted.
    EXPECT_TRUE(cashierTable->expandedKeys().contains(u"3001-0"_s));
    EXPECT_EQ(cashierTable->rowKeys(), (QStringList{"3001-0", "3001-0-0", "3001-0-1", "3001-1", ""}));
    EXPECT_TRUE(wechat) << "the tapped row was made anew by its own tap";
    // Row 3 is the cash line, pushed down by the two sub-lines now on show. Its cashier cell is
    // empty because the name stands on the cashier's first row.
    EXPECT_EQ(cashierTable->rowTexts().at(3), (QStringList{"", "现金", "300", "300(3)", "0(0)"}));
    EXPECT_TRUE(modeSwitch) << "the mode switch was made anew";
    // 300 in cash plus the fixed 10 of the other line gives 310.
    EXPECT_TRUE(sections->summaryTexts().at(0).contains(u"￥310"_s)) << sections->summaryTexts().at(0).toStdString();

    // The non-cashier table scrolled sideways keeps its place across new figures.
    const QPointer<HandoverCollectionComposition> nonCashier = sections->nonCashierTable();
    QScrollBar* bar = sidewaysBar(nonCashier);
    ASSERT_NE(bar, nullptr);
    // The scroll range is known only after the layout has run. Scrolling sooner would leave the
    // bar at 0, and keeping its place would prove nothing.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 0; }));
    const auto scrolled = test::scrollThenReload(bar, bar->maximum() / 2, [&] { sections->setData(byShiftDay(400)); });
    EXPECT_TRUE(scrolled.barKept);
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    ASSERT_TRUE(nonCashier);
    EXPECT_EQ(sections->nonCashierTable(), nonCashier.data());
    EXPECT_EQ(nonCashier->rowTexts().at(0).at(2), "400");

    // By business type: a press on a method row held across new figures unfolds it.
    sections->setMode(1);
    // The mode change brings in another table, so pending events are handled before a row in it is
    // pressed.
    test::settleInput();
    HandoverCollectionComposition* byMethod = sections->cashierCollectionTable();
    ASSERT_NE(byMethod, nullptr);
    ASSERT_FALSE(byMethod->rows().isEmpty());
    const QPointer<KeloTreeSerialTable> row = byMethod->rows().at(0);
    auto* rowArea = qobject_cast<KeloTapArea*>(row->row());
    ASSERT_NE(rowArea, nullptr);
    const auto methodPress = test::pressAcross(rowArea, [&] { sections->setData(byShiftDay(500)); });
    EXPECT_TRUE(methodPress.kept) << "the method row under the finger was made anew";
    EXPECT_EQ(methodPress.taps, 1);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isExpanded());
    EXPECT_EQ(sections->cashierCollectionTable(), byMethod);
    // Row 1 is the cash line even with row 0 unfolded, so rowTexts() of this table does not list
    // sub-lines.
    EXPECT_EQ(byMethod->rowTexts().at(1).at(2), "500");
}

// The same for the order columns. The on-account amount goes from 0 to -3 and back, so one note
// comes and goes while the bonus note beside it has to stay the same widget.
TEST_F(AmountSectionsTest, new_figures_keep_the_order_columns_tables_and_notes) {
    SectionsWindow w;
    auto* orders = w.add(new HandoverOrderColumns(ordersOf(250.5, 0)));
    w.show();
    const QPointer<HandoverOutOrderComposition> other = orders->outOrderTable();
    const QPointer<HandoverOrderComposition> sales = orders->orderTable();
    const QPointer<HandoverAmountText> bonus = noteStarting(orders, u"余额赠送金消费"_s);
    ASSERT_TRUE(bonus);
    QScrollBar* bar = sidewaysBar(other);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 0; }));
    // One set of new figures checks three things: the scroll position, both tables, and a note
    // added after one that stays.
    const auto scrolled = test::scrollThenReload(bar, bar->maximum() / 2, [&] { orders->setData(ordersOf(300, -3)); });
    EXPECT_TRUE(scrolled.barKept);
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_TRUE(other && sales) << "a table was made anew";
    EXPECT_TRUE(bonus) << "a note that stays was made anew";
    EXPECT_EQ(orders->orderTable()->rowTexts().at(0), (QStringList{"堂食", "2", "3", "￥300"}));
    EXPECT_EQ(orders->outOrderTable()->rowTexts().last().at(5), "￥300");
    EXPECT_EQ(orders->salesNotes(), (QStringList{"- 客户使用余额消费的金额不计入“营业收款”", "   余额赠送金消费￥5记为“支付优惠”",
                                               "- 客户挂账消费的金额￥-3不计入“营业收款”（挂账还款时计入挂账收款）"}));
    orders->setData(ordersOf(300, 0));
    EXPECT_EQ(orders->salesNotes().size(), 2) << "a note whose amount went to 0 goes";
    EXPECT_EQ(noteStarting(orders, u"- 客户挂账"_s), nullptr);
}

// A language switch shows the new language on the tables there are (the
// pages hand the same figures again).
TEST_F(AmountSectionsTest, a_language_switch_keeps_the_tables_and_sets_their_texts) {
    // -3 on account puts that note on screen before the switch, so it can be checked as a kept
    // widget too.
    SectionsWindow w;
    auto* sections = w.add(new HandoverPaymentSections(byShiftDay(250.5)));
    auto* orders = w.add(new HandoverOrderColumns(ordersOf(250.5, -3)));
    w.show();
    // The pointers are taken before the switch; one that is null afterwards means its widget was
    // replaced instead of given new texts.
    const QPointer<QWidget> kept[] = {sections->cashierTable(), sections->nonCashierTable(), sections->modeSwitch(),
                                      orders->orderTable(), orders->outOrderTable(),
                                      noteStarting(orders, u"- 客户挂账"_s)};
    LocaleSettings::instance().setLocale(AppLocale::en);
    sections->setData(byShiftDay(250.5));
    orders->setData(ordersOf(250.5, -3));
    test::settleInput();
    for (const QPointer<QWidget>& k : kept) EXPECT_TRUE(k) << "a widget was made anew by the switch";
    EXPECT_EQ(sections->modeSwitch()->options().at(0).label, "By Cashier");
    EXPECT_EQ(sections->summaryTexts().at(0), "5 payments, 0 refunds, total ￥260.5");
    EXPECT_EQ(sections->cashierTable()->rowTexts().last().at(0), "Total");
    EXPECT_EQ(sections->nonCashierTable()->rowTexts().last().at(0), "Total");
    bool header = false;
    // The header cells are paragraphs among others in the table, so all are searched and one match
    // is enough.
    for (auto* p : sections->nonCashierTable()->findChildren<KeloParagraph*>()) header |= p->text() == u"Payment Method";
    EXPECT_TRUE(header) << "the header is in English";
    // value(2) gives an empty string when there are fewer than three notes, so a missing note
    // fails the comparison and does not run out of range.
    EXPECT_EQ(orders->salesNotes().value(2), "- On-account spending ￥-3 is not counted in sales receipts");
    EXPECT_EQ(orders->orderTable()->rowTexts().last().at(0), "Total");
}

// A sideways drag over a table held while new figures arrive goes on to its end.
TEST_F(AmountSectionsTest, a_sideways_drag_over_a_table_survives_new_figures) {
    // By cashier: no by-cashier table widens the window.
    const auto day = [](double cash) {
        HandoverPaymentSectionsData d = byShiftDay(cash);
        // Type 2 takes the by-cashier table away but leaves the non-cashier table, which is the
        // one dragged.
        d.handoverType = 2;
        return d;
    };
    SectionsWindow w;
    auto* sections = w.add(new HandoverPaymentSections(day(250.5)));
    w.show();
    auto* area = sections->nonCashierTable()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QPointer<QScrollBar> bar = area->horizontalScrollBar();
    // The drag covers 400 pixels and has to end beyond 200, so the bar needs a range of more than
    // 300 for the result to mean anything.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 300; }));
    const auto dragged = test::dragAcross(area->viewport(), QPoint(500, 70), QPoint(100, 70),
                                          [&] { sections->setData(day(400)); });
    ASSERT_TRUE(bar) << "the table was made anew under the finger";
    EXPECT_TRUE(dragged.kept);
    // The position is waited for, not read at once, so scrolling that goes on after the release
    // does not upset the check.
    EXPECT_TRUE(test::waitFor([&] { return bar->value() > 200; })) << "scrolled to " << bar->value();
    EXPECT_EQ(sections->nonCashierTable()->rowTexts().at(0).at(2), "400");
}
