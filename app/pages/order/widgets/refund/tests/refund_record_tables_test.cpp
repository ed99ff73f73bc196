// The refund records drawer's tables: which tender lines a refund shows and
// in what order, the fee texts, and each table's columns, texts and height
// for its rows.
#include "api_test_support.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/order/widgets/refund/refund_record_tables.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace refund_record_tables_test {

// Builds the refund record tables from small hand-made models and compares their line lists,
// titles, cell texts and sizes with fixed values. The helper functions supply the data: one fills
// in the tenders, one makes a goods line, one makes a service fee, and each test changes only what
// its case needs. Expected texts are in English, because the fixture sets the shared locale before
// each test and puts Chinese back afterwards. Most tests look at a table without showing it; the
// timer link test needs a visible route stack, since it taps links and waits for dialogs.
class RefundRecordTablesTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleSettings::instance().setLocale(AppLocale::en); }
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// The amounts 1 to 9 follow the order in which the lines are expected, so a swapped or missing
// tender shows up by its number. refundPayPrice is their sum, 45, which no single tender has, so a
// platform line can be told from the rest.
BrandOrderRefundDetailsNewItemRefundPriceItem everyTender() {
    BrandOrderRefundDetailsNewItemRefundPriceItem p;
    p.refundBalancePrice = 1;
    p.refundWechatPrice = 2;
    p.refundAlipayPrice = 3;
    p.refundUnionPrice = 4;
    p.refundCashPrice = 5;
    p.refundCustomType = u"Coupon book"_s;
    p.refundCustomPrice = 6;
    p.refundOnAccountPrice = 7;
    p.refundIccardPrice = 8;
    p.refundReserveDeskDepositDeductPrice = 9;
    p.refundPayPrice = 45;
    return p;
}

TEST_F(RefundRecordTablesTest, tender_lines_come_in_the_drawers_order_with_the_platform_last) {
    struct Case {
        const char* what;
        // Runs on a fresh everyTender() for its case. Left empty, the full set of tenders is used
        // as it is.
        std::function<void(BrandOrderRefundDetailsNewItemRefundPriceItem&)> change;
        qint64 source;
        QList<RefundPriceLine> lines;
    };
    const QList<RefundPriceLine> all = {{u"Balance"_s, 1}, {u"WeChat"_s, 2},      {u"Alipay"_s, 3},
                                        {u"UnionPay"_s, 4}, {u"Cash"_s, 5},        {u"Coupon book"_s, 6},
                                        {u"On Account"_s, 7}, {u"Prepaid Card"_s, 8}, {u"Deposit"_s, 9}};
    // Sources 0 and -1 add no line. Source 9 appends one after the tenders that carries
    // refundPayPrice, 45, and the tenders keep their own amounts.
    const Case cases[] = {
        {"every tender, no platform", {}, 0, all},
        {"self delivery adds no line", {}, -1, all},
        {"Meituan adds its line with the refund amount", {}, 9, all + QList<RefundPriceLine>{{u"Meituan"_s, 45}}},
        {"a platform line stays at 0",
         [](auto& p) {
             // Clears every tender and the pay amount. The platform line is still expected, at 0:
             // the rule that drops tenders at zero or below does not apply to it.
             p = {};
         },
         31, {{u"JD"_s, 0}}},
        {"an unknown platform gives an empty name", [](auto& p) { p = {}; }, 77, {{QString(), 0}}},
        {"zero and negative tenders are left out",
         [](auto& p) {
             // Cash at -2 goes and WeChat at 0.5 stays, so the limit is "above zero" and fractions
             // are not cut to whole numbers.
             p = {};
             p.refundCashPrice = -2;
             p.refundWechatPrice = 0.5;
         },
         0, {{u"WeChat"_s, 0.5}}},
        {"custom list: one line per positive entry, unnamed ones as Custom Payment",
         [](auto& p) {
             // A list with entries replaces the single custom tender, so the 99 must not appear.
             // The two Voucher entries are judged one by one: the one at 0 is dropped and the one
             // at 12.5 stays.
             p = {};
             p.refundCustomType = u"ignored"_s;
             p.refundCustomPrice = 99;
             p.refundCustomData = QList<RefundCustomDataItem>{{u"Voucher"_s, 0}, {u"Voucher"_s, 12.5}, {QString(), 3}};
         },
         0, {{u"Voucher"_s, 12.5}, {u"Custom Payment"_s, 3}}},
        {"empty custom list: the single custom tender, named as sent",
         [](auto& p) {
             // A list that is set but has no entries falls back to the single pair. Its missing
             // name stays empty here, while a nameless list entry becomes "Custom Payment".
             p = {};
             p.refundCustomData = QList<RefundCustomDataItem>{};
             p.refundCustomPrice = 4;
         },
         0, {{QString(), 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto price = everyTender();
        // Calling an empty std::function throws, so cases without a change skip it.
        if (c.change) c.change(price);
        EXPECT_EQ(refundPriceLines(price, c.source), c.lines);
    }
}

TEST_F(RefundRecordTablesTest, fee_texts_name_one_fee_and_map_the_fee_types) {
    // The delivery fee comes first and the service fee second. With both above zero only the
    // service fee is named: 5 and 3 give $3. The delivery fee shows when the service fee is 0, and
    // two negative fees give no note.
    EXPECT_EQ(refundIncludedFeeNote(5, 3, u"$"_s), u"(incl. service fee $3)"_s);
    EXPECT_EQ(refundIncludedFeeNote(5, 0, u"$"_s), u"(incl. delivery fee $5)"_s);
    EXPECT_EQ(refundIncludedFeeNote(-5, -1, u"$"_s), QString());
    const QStringList types = {u"Fixed Amount"_s, u"Per Guest"_s, u"% of Sale"_s, u"Minimum Spend"_s, u"By Time"_s};
    // The position in the list is the fee type, 0 to 4. Numbers on either side of that range give
    // "-".
    for (int i = 0; i < types.size(); ++i) EXPECT_EQ(refundServiceFeeTypeText(i), types[i]);
    EXPECT_EQ(refundServiceFeeTypeText(5), u"-"_s);
    EXPECT_EQ(refundServiceFeeTypeText(-1), u"-"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(refundIncludedFeeNote(0, 2.5, u"￥"_s), u"（含服务费 ￥2.5）"_s);
}

BrandOrderRefundDetailsNewItemGoodsItem goods(const char* name, qint64 total, double price,
                                              QList<QString> attribute = {}) {
    BrandOrderRefundDetailsNewItemGoodsItem g;
    g.goodsName = QString::fromUtf8(name);
    g.refundTotal = total;
    g.refundPrice = price;
    g.attribute = std::move(attribute);
    return g;
}

TEST_F(RefundRecordTablesTest, goods_table_columns_and_height_follow_the_refund_type) {
    struct Case {
        qint64 refundType;
        int goodsCount;
        QStringList titles;
        int tables;  // the name column stays while the rest scrolls
    };
    // Types 1 and 2 share three columns, while type 3 drops the quantity and has a wider amount
    // column. The type 2 case has no goods, which checks a table of headings only.
    const Case cases[] = {{1, 2, {u"Item"_s, u"Refund Qty"_s, u"Amount"_s}, 2},
                          {2, 0, {u"Item"_s, u"Refund Qty"_s, u"Amount"_s}, 2},
                          {3, 3, {u"Item"_s, u"Refund Amount"_s}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refundType);
        QList<BrandOrderRefundDetailsNewItemGoodsItem> list;
        for (int i = 0; i < c.goodsCount; ++i) list.append(goods("Latte", i + 1, 12.5 + i, {u"Large"_s}));
        MultiRefundGoodsTable table(list, c.refundType, u"$"_s);
        // Each goods line adds 60 to a fixed 42: two lines give 162, three give 222, none gives
        // 42.
        EXPECT_EQ(table.size(), QSize(308, 60 * c.goodsCount + 42));
        EXPECT_EQ(table.columnTitles(), c.titles);
        EXPECT_EQ(table.tables().size(), c.tables);
        const bool partial = c.refundType == 3;
        // The amount is the last column of the last table, the part that scrolls beside the fixed
        // name column.
        const KeloTableColumn& amount = table.tables().last()->spec().columns.last();
        EXPECT_EQ(amount.width, partial ? 164 : 80);
        EXPECT_EQ(amount.titleColor, partial ? KeloColor::text : KeloColor::danger);
        for (int i = 0; i < c.goodsCount; ++i) {
            // Cells are read by key, not by column. The quantity can therefore be read for type 3
            // too, although no title shows it there.
            EXPECT_EQ(table.cellText(i, u"refundTotal"_s), QString::number(i + 1));
            EXPECT_EQ(table.cellText(i, u"spec"_s), u"Large"_s);
        }
        // Row 1 exists only with two goods or more. Its price is 12.5 + 1, shown as $13.5.
        if (c.goodsCount > 1) {
            EXPECT_EQ(table.cellText(1, u"refundPrice"_s), u"$13.5"_s);
        }
    }
}

TEST_F(RefundRecordTablesTest, tender_and_fee_tables_are_as_tall_as_their_rows) {
    auto price = everyTender();
    // Nine tenders and the Meituan line make ten rows, so the height is 36 * 10 + 42 = 402 and the
    // platform sits at index 9.
    MultiRefundPriceTable tenders(price, 9, u"$"_s);
    EXPECT_EQ(tenders.size(), QSize(308, 36 * 10 + 42));
    EXPECT_EQ(tenders.cellText(9, u"name"_s), u"Meituan"_s);
    EXPECT_EQ(tenders.cellText(9, u"price"_s), u"$45"_s);
    EXPECT_EQ(tenders.columnTitles(), (QStringList{u"Details"_s, u"Refund Amount"_s}));

    // With no tender above zero and no platform there are no rows, and only the fixed 42 remains.
    MultiRefundPriceTable none(BrandOrderRefundDetailsNewItemRefundPriceItem{}, 0, u"$"_s);
    EXPECT_EQ(none.height(), 42);
    EXPECT_EQ(none.rowCount(), 0);

    // The width comes from the last argument. The fixed part is 40 here, not 42, so two rows give
    // 112. A fee without a name reads "-".
    MultiRefundServiceFeeTable recordFees({{QString(), 1, 2.5}, {u"Tea"_s, 2, 1}}, u"$"_s, 320);
    EXPECT_EQ(recordFees.size(), QSize(320, 36 * 2 + 40));
    EXPECT_EQ(recordFees.cellText(0, u"name"_s), u"-"_s);
    EXPECT_EQ(recordFees.cellText(0, u"refundPrice"_s), u"$2.5"_s);

    // One amount fills both the subtotal and the refund cell, and the single row gives 36 + 40 =
    // 76.
    RefundDeliveryFeeTable delivery(u"Self pick-up"_s, 6, u"$"_s);
    EXPECT_EQ(delivery.size(), QSize(640, 76));
    EXPECT_EQ(delivery.cellText(0, u"subtotal"_s), u"$6"_s);
    EXPECT_EQ(delivery.cellText(0, u"refundPrice"_s), u"$6"_s);
    RefundDeliveryFeeTable unnamed(QString(), 6, u"$"_s);
    EXPECT_EQ(unnamed.cellText(0, u"name"_s), QString());  // the drawer passes "-" itself
}

// The paid amount goes into subtotal and the refunded one into refundPrice. The timer rule is left
// at its defaults for the caller to fill.
OrderServiceFeeRefundItem fee(const char* name, qint64 type, const char* rule, double paid, double refunded) {
    OrderServiceFeeRefundItem f;
    f.name = QString::fromUtf8(name);
    f.serviceType = type;
    f.ruleText = QString::fromUtf8(rule);
    f.subtotal = paid;
    f.refundPrice = refunded;
    return f;
}

TEST_F(RefundRecordTablesTest, only_by_time_fees_link_to_their_own_timer_rule) {
    KeloRouteStack stack;
    stack.pushPage(new QWidget, u"/order-list"_s);
    test::showWindow(&stack, {1024, 700});
    // Two fees of type 4 with different opening times: a link that opened another row's rule would
    // show the wrong time.
    auto first = fee("Table time", 4, "10 per hour", 20, 10);
    first.timerRule.price = 10;
    first.timerRule.openTime = u"2026-12-18 10:00:00"_s;
    auto second = fee("Late night", 4, "", 8, 0);
    second.timerRule.price = 4;
    second.timerRule.openTime = u"2026-12-18 22:15:00"_s;
    auto* table = new RefundServiceFeeTable({fee("Seat", 1, "2 per guest", 6, 6), first, second}, u"$"_s);
    stack.pushPage(table, u"/fees"_s);
    ASSERT_TRUE(test::waitFor([&] { return table->isVisible(); }));
    EXPECT_EQ(table->height(), 36 * 3 + 40);
    EXPECT_EQ(table->cellText(0, u"serviceType"_s), u"Per Guest"_s);
    EXPECT_EQ(table->cellText(2, u"ruleText"_s), u"-"_s);
    // Row 0 is a per-guest fee and has no link. The two timed rows are asserted, not just
    // expected, because their links are used below.
    EXPECT_EQ(table->timerLink(0), nullptr);
    ASSERT_NE(table->timerLink(1), nullptr);
    ASSERT_NE(table->timerLink(2), nullptr);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        test::tap(table->timerLink(row));
        DeskServiceFeeTimerInfoDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            // The cast gives null for any other route on top, so the wait goes on until the timer
            // dialog is there.
            dialog = qobject_cast<DeskServiceFeeTimerInfoDialog*>(stack.topRoute());
            return dialog != nullptr;
        }));
        EXPECT_EQ(dialog->editAction(), nullptr);
        const QString rows = dialog->rowTexts().join(u'\n');
        EXPECT_TRUE(rows.contains(row == 1 ? u"10:00:00"_s : u"22:15:00"_s)) << rows.toStdString();
        // Row 1's dialog has to go before row 2 is tapped, or the next wait could accept the old
        // dialog.
        stack.pop();
        test::flushDeletes();
    }
}

}  // namespace refund_record_tables_test
