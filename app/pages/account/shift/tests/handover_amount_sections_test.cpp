// The amount sections: what each table and note shows for given figures.
#include "i18n/locale_settings.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_tree_serial_table.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace {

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

class AmountSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        KeloScale::setScreenSize({1024, 700});
    }
};

}  // namespace

TEST_F(AmountSectionsTest, formats_and_the_split_of_a_note) {
    EXPECT_EQ(handoverAmountWithCount(12.5, 3), "12.5(3)");
    EXPECT_EQ(handoverAmountWithCount(std::nullopt, 0), "-(0)");
    EXPECT_EQ(handoverAmountWithCount(12.0, 1), "12(1)");
    EXPECT_EQ(handoverCountPair(3, 1), "3/1");
    struct Case {
        QString text, amount;
        QStringList parts;
    };
    const Case cases[] = {
        {"余额￥5消费", "", {"余额￥5消费"}},
        {"余额￥5消费", "￥6", {"余额￥5消费"}},
        {"￥5 and ￥5", "￥5", {"", "￥5", " and ￥5"}},
        {"spent ￥5", "￥5", {"spent ", "￥5", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitAmountText(c.text, c.amount), c.parts) << c.text.toStdString();
    HandoverAmountText highlighted(QStringLiteral("- 客户挂账消费的金额￥8不计入"), QStringLiteral("￥8"));
    EXPECT_EQ(highlighted.parts().size(), 3);
    EXPECT_TRUE(highlighted.text().contains(KeloColor::accent.name()));
    HandoverAmountText plain(QStringLiteral("无金额"), QString());
    EXPECT_FALSE(plain.text().contains(KeloColor::accent.name()));
}

TEST_F(AmountSectionsTest, income_overview_adds_in_decimal) {
    HandoverIncomeOverview overview(0.1, 0.2);
    EXPECT_EQ(overview.amountTexts(), (QStringList{"￥0.3", "￥0.1", "￥0.2"}));
    overview.setData(100, 250.5);
    EXPECT_EQ(overview.amountTexts(), (QStringList{"￥350.5", "￥100", "￥250.5"}));
}

TEST_F(AmountSectionsTest, summary_lines_keep_the_symbol_and_the_chinese_suffix) {
    HandoverPaymentSectionsData data;
    data.payTotal.payNum = 3;
    data.payTotal.refundNum = 1;
    data.payTotal.allPrice = 120;
    HandoverPaymentSections zh(data);
    EXPECT_EQ(zh.summaryTexts().at(0), "共 3 次收款 1 次退款，收款合计 ￥120 元");
    EXPECT_EQ(zh.summaryTexts().at(1), "共 0 次收款 0 次退款，收款合计 ￥0 元");
    LocaleSettings::instance().setLocale(AppLocale::en);
    HandoverPaymentSections en(data);
    EXPECT_EQ(en.summaryTexts().at(0), "3 payments, 1 refunds, total ￥120");
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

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

    sections.setMode(1);
    EXPECT_EQ(sections.cashierTable(), nullptr);
    EXPECT_NE(sections.cashierCollectionTable(), nullptr);
    sections.setData(byShift);
    EXPECT_EQ(sections.mode(), 1);
    sections.setMode(0);
    ASSERT_NE(sections.cashierTable(), nullptr);
    EXPECT_TRUE(sections.cashierTable()->expandedKeys().isEmpty());

    sections.setData(byCashier);  // by cashier: the stored mode has no effect
    EXPECT_EQ(sections.modeSwitch(), nullptr);
    EXPECT_NE(sections.cashierCollectionTable(), nullptr);
}

TEST_F(AmountSectionsTest, cashier_table_unfolds_level_by_level_and_marks_missing_prices) {
    const QList<HandoverCashierEntry> list{
        cashier(1024, "甲",
                {payLine("现金", 5, 2, std::nullopt),
                 payLine("微信", 10, 2, 10, {payLine("a", 1, 1, 1), payLine("b", 2, 1, 2), payLine("c", 3, 1, 3, {payLine("c1", 3, 1, 3)})})}),
        cashier(7, "乙", {}),
    };
    HandoverPayLine total = payLine("", 15, 4, 15);
    HandoverCashierComposition table(list, total);
    EXPECT_EQ(table.rowKeys(), (QStringList{"1024-0", "1024-1", "", ""}));
    EXPECT_EQ(table.rowTexts().at(0), (QStringList{"甲", "现金", "5", "-(2)", "0(0)"}));
    EXPECT_EQ(table.rowTexts().at(2), (QStringList{"乙", "-", "-", "-", "-"}));
    EXPECT_EQ(table.rowTexts().at(3), (QStringList{"合计", "", "15", "15(4)", "0(0)"}));

    table.toggle(QStringLiteral("1024-0"));  // no children: nothing to unfold, but the key is kept harmlessly
    table.toggle(QStringLiteral("1024-0"));
    table.toggle(QStringLiteral("1024-1"));
    EXPECT_EQ(table.rowKeys().mid(0, 5), (QStringList{"1024-0", "1024-1", "1024-1-0", "1024-1-1", "1024-1-2"}));
    table.toggle(QStringLiteral("1024-1-2"));
    EXPECT_EQ(table.rowKeys().at(5), "1024-1-2-0");
    EXPECT_EQ(table.rowTexts().at(5).at(1), "c1");
    table.toggle(QStringLiteral("1024-1"));
    EXPECT_EQ(table.rowKeys(), (QStringList{"1024-0", "1024-1", "", ""}));

    HandoverCashierComposition empty({}, total);
    EXPECT_TRUE(empty.showsPlaceholder());
    EXPECT_TRUE(empty.rowTexts().isEmpty());
}

TEST_F(AmountSectionsTest, collection_table_shows_one_level_of_children_and_a_total) {
    HandoverPayLine wx = payLine("微信", 10, 2, 10, {payLine("小程序", 4, 1, 4, {payLine("深层", 1, 1, 1)})});
    wx.refundNum = 1;
    wx.orderPrice = 8;
    wx.cardPrice = 2;
    HandoverCollectionComposition table({wx}, payLine("", 10, 2, 10));
    EXPECT_EQ(table.rowTexts().at(0), (QStringList{"微信", "2/1", "10", "8", "0", "0", "0", "0", "2"}));
    EXPECT_EQ(table.rowTexts().last().at(0), "合计");
    ASSERT_EQ(table.rows().size(), 1);
    const KeloTreeSerialTableItem& item = table.rows().at(0)->item();
    ASSERT_EQ(item.children.size(), 1);
    EXPECT_TRUE(item.children.at(0).children.isEmpty());
    EXPECT_EQ(item.children.at(0).labelWidth, 190);

    HandoverCollectionComposition empty({}, HandoverPayLine::empty());
    EXPECT_TRUE(empty.showsPlaceholder());
    EXPECT_TRUE(empty.rowTexts().isEmpty());
}

TEST_F(AmountSectionsTest, order_columns_show_a_note_only_for_amounts_not_0) {
    HandoverOrderColumnsData data;
    HandoverOrderColumns none(data);
    EXPECT_TRUE(none.salesNotes().isEmpty());
    EXPECT_TRUE(none.otherNotes().isEmpty());
    EXPECT_TRUE(none.orderTable()->showsPlaceholder());
    EXPECT_TRUE(none.outOrderTable()->showsPlaceholder());

    data.balanceRewardPrice = 5;
    data.onAccountPrice = -3;
    data.payCodeBalancePrice = 7.5;
    data.orderTypeList = {{.dineNum = 3, .orderType = 1, .orderTypeText = "堂食", .turnoverPrice = 250.5, .validOrderNum = 2}};
    HandoverOrderColumns some(data);
    EXPECT_EQ(some.salesNotes(), (QStringList{"- 客户使用余额消费的金额不计入“营业收款”", "   余额赠送金消费￥5记为“支付优惠”",
                                              "- 客户挂账消费的金额￥-3不计入“营业收款”（挂账还款时计入挂账收款）"}));
    EXPECT_EQ(some.otherNotes(), (QStringList{"1. 客户使用余额消费的金额不计入“收款码收款”",
                                              "   余额本金消费￥7.5记为“收款码收入”（会员充值时已计入储值收款）"}));
    EXPECT_EQ(some.orderTable()->rowTexts().at(0), (QStringList{"堂食", "2", "3", "￥250.5"}));
    EXPECT_EQ(some.orderTable()->rowTexts().last().at(0), "合计");
}
