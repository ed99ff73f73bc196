// The partial refund's line tables: their columns by mode and order type,
// what a line shows, and the tick list a tap builds.
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/refund/partial/refund_line_grid.h"
#include "pages/order/refund/partial/refund_line_tables.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

// Fills only what the tests share and derives the unit price: a subtotal of 36 over a total of 3
// gives 12. The max keeps a total of 0 from dividing by zero. Goods type, weight and refundPrice
// keep their defaults until a test sets them.
CanRefundGoods goodsLine(qint64 id, const QString& name, qint64 total, qint64 refunded, double subtotal) {
    CanRefundGoods g;
    g.id = id;
    g.goodsName = name;
    g.total = total;
    g.refundNum = refunded;
    g.subtotal = subtotal;
    g.unitPrice = subtotal / std::max<qint64>(total, 1);
    return g;
}

class RefundLineTablesTest : public ::testing::Test {
protected:
    // Locale and screen size are process-wide state, so both are set before each test builds a
    // table; the expected Chinese texts and fixed widths rest on them.
    void SetUp() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        KeloScale::setScreenSize({1024, 700});
    }
    void TearDown() override { test::flushDeletes(); }
};

// The name or first column takes what the other columns leave of the page. At 1600 with order type
// 1 the goods name gets 1600 - 816 - 24 = 760, and mode 1 takes another 40 for the tick; the fee
// tables give up 50. At 1024 in mode 1 the goods sum is 144, so the minimum of 240 holds, while
// the delivery sum, 1024 - 624 - 50 = 350, is still used as it is.
TEST_F(RefundLineTablesTest, column_widths_follow_the_page_mode_and_order_type) {
    struct Case {
        int page;
        qint64 orderType;
        qint64 mode;
        int goodsName, serviceFirst, deliveryFirst;
    };
    // Order type 2 leaves the goods name 136 more than type 1 (680 against 816 taken); the fee
    // tables take no order type. At 800 each sum is below its minimum: even delivery's 800 - 624 =
    // 176 is raised to 180.
    const Case cases[] = {
        {1600, 1, 0, 1600 - 816 - 24, 1600 - 844, 1600 - 624},
        {1600, 1, 1, 1600 - 816 - 24 - 40, 1600 - 844 - 50, 1600 - 624 - 50},
        {1600, 2, 0, 1600 - 680 - 24, 1600 - 844, 1600 - 624},  // dine-in: no packaging column
        {1024, 1, 1, 240, 180, 350},                              // small pages keep the minimum widths
        {1024, 2, 0, 320, 180, 400},
        {800, 1, 0, 240, 180, 180},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PartialRefundGoodsTable::nameColumnWidth(c.page, c.orderType, c.mode), c.goodsName) << c.page << "/" << c.mode;
        EXPECT_EQ(PartialRefundServiceFeeTable::firstColumnWidth(c.page, c.mode), c.serviceFirst) << c.page << "/" << c.mode;
        EXPECT_EQ(PartialRefundDeliveryFeeTable::firstColumnWidth(c.page, c.mode), c.deliveryFirst) << c.page << "/" << c.mode;
    }
}

// Mode 1 puts the tick column in front and so raises the frozen count from 1 to 2; order type 2
// drops packPrice from the scrolling part and leaves the frozen count alone.
TEST_F(RefundLineTablesTest, columns_by_mode_and_order_type) {
    struct Case {
        qint64 mode;
        qint64 orderType;
        QStringList keys;
        int frozen;
    };
    const Case cases[] = {
        {0, 1, {u"goodsName"_s, u"unitPrice"_s, u"packPrice"_s, u"total"_s, u"subtotal"_s, u"refundedPrice"_s, u"refundPrice"_s}, 1},
        {1, 1, {u"select"_s, u"goodsName"_s, u"unitPrice"_s, u"packPrice"_s, u"total"_s, u"subtotal"_s, u"refundedPrice"_s, u"refundPrice"_s}, 2},
        {1, 2, {u"select"_s, u"goodsName"_s, u"unitPrice"_s, u"total"_s, u"subtotal"_s, u"refundedPrice"_s, u"refundPrice"_s}, 2},
    };
    for (const Case& c : cases) {
        PartialRefundGoodsTable table({.refundGoods = {goodsLine(11, u"拿铁"_s, 2, 0, 30)}, .partRefundType = c.mode, .orderType = c.orderType}, 1024);
        // The keys are compared as one ordered list over both parts of the grid, so a column that
        // moves fails as surely as one that is missing.
        EXPECT_EQ(table.grid()->columnKeys(), c.keys) << c.mode << "/" << c.orderType;
        // The tick and the name stay put while the figures scroll sideways.
        EXPECT_EQ(table.grid()->frozenPart()->spec().columns.size(), c.frozen);
        EXPECT_TRUE(table.grid()->scrollingPart()->spec().horizontalScroll);
    }
}

// The weight is added in brackets for the goods type 2 lines, with one decimal even for a whole
// number (2 becomes 2.0). The refunded count brings its own slash, so the two texts joined read
// 3/1 for the plain line.
TEST_F(RefundLineTablesTest, a_line_shows_counts_and_amounts) {
    CanRefundGoods weighed = goodsLine(11, u"车厘子"_s, 1, 0, 45.5);
    weighed.goodsType = 2;
    weighed.weightValue = 1.5;
    weighed.weightUnitText = u"kg"_s;
    CanRefundGoods plain = goodsLine(12, u"可颂"_s, 3, 1, 36);
    // On the goods line refundPrice is the amount already refunded and appears in the
    // refundedPrice column. The column keyed refundPrice is filled from refundGoodsData instead,
    // so the two must not be swapped.
    plain.refundPrice = 12.5;
    CanRefundGoods whole = goodsLine(13, u"面包"_s, 1, 0, 8);
    whole.goodsType = 2;
    whole.weightValue = 2;
    whole.weightUnitText = u"斤"_s;
    EXPECT_EQ(PartialRefundGoodsTable::orderedText(weighed) + PartialRefundGoodsTable::refundedCountText(weighed), u"1(1.5kg)/0"_s);
    EXPECT_EQ(PartialRefundGoodsTable::orderedText(plain) + PartialRefundGoodsTable::refundedCountText(plain), u"3/1"_s);
    EXPECT_EQ(PartialRefundGoodsTable::orderedText(whole), u"1(2.0斤)"_s);

    // Of two entries for one line the last counts; a line without one shows 0.
    PartialRefundGoodsTable table({.refundGoods = {weighed, plain, whole},
                            .refundGoodsData = {{.orderGoodsId = 11, .refundPrice = 10},
                                                {.orderGoodsId = 99, .refundPrice = 7},
                                                {.orderGoodsId = 11, .refundPrice = 20.5}},
                            .partRefundType = 1,
                            .orderType = 1},
                           1024);
    RefundLineGrid* g = table.grid();
    EXPECT_EQ(g->cellText(0, u"refundPrice"_s), u"￥20.5"_s);
    EXPECT_EQ(g->cellText(1, u"refundPrice"_s), u"￥0"_s);
    EXPECT_EQ(g->cellText(1, u"refundedPrice"_s), u"￥12.5"_s);
    EXPECT_EQ(g->cellText(1, u"subtotal"_s), u"￥36"_s);
    // This is 36 / 3 as worked out by goodsLine; whole amounts are shown without decimals.
    EXPECT_EQ(g->cellText(1, u"unitPrice"_s), u"￥12"_s);
    // Three rows of 80 and a fixed 50 make 290, so the height grows with the number of lines.
    EXPECT_EQ(table.pageHeight(), 3 * 80 + 50);
}

// The order of the ids matters: the list follows the taps, not the rows, and a line ticked again
// goes to the end.
TEST_F(RefundLineTablesTest, taps_build_the_tick_list_in_tapping_order) {
    PartialRefundGoodsTable table({.refundGoods = {goodsLine(11, u"拿铁"_s, 2, 0, 30), goodsLine(12, u"可颂"_s, 1, 0, 18)},
                            .partRefundType = 1,
                            .orderType = 1},
                           1024);
    test::showWindow(&table, {1000, 300});
    QSignalSpy spy(&table, &PartialRefundGoodsTable::selectionChanged);
    // The cell is looked up afresh for each tap, since a pointer kept from an earlier tap could
    // belong to a cell that has been replaced. A failed ASSERT leaves only this lambda; the checks
    // after the call still run.
    auto tapTick = [&](int row) {
        QTest::qWait(1);
        test::flushDeletes();
        // The table builds its cells on a later pass of the event loop.
        QWidget* box = nullptr;
        // The predicate stores the cell as it polls, so box holds the widget once the wait
        // succeeds and stays null if it runs out.
        test::waitFor([&] { return (box = table.grid()->cellWidget(row, u"select"_s)) != nullptr; });
        ASSERT_NE(box, nullptr) << "row " << row;
        auto* tick = box->findChild<QWidget*>(u"refundLineTick"_s);
        ASSERT_NE(tick, nullptr);
        test::tap(tick);
    };
    // The list goes from {11} to {11, 12}, then to {12} as the first line is ticked off.
    tapTick(0);
    tapTick(1);
    tapTick(0);  // off again
    EXPECT_EQ(table.selectedIds(), (QList<qint64>{12}));
    tapTick(0);  // on again: at the end
    EXPECT_EQ(table.selectedIds(), (QList<qint64>{12, 11}));
    // Four taps give four signals: ticking off reports as well, and each tap reports once.
    ASSERT_EQ(spy.size(), 4);
    // The signal carries the whole list, not just the id that was tapped.
    EXPECT_EQ(spy.last().at(0).value<QList<qint64>>(), (QList<qint64>{12, 11}));
    // The tick is also held as a value in the grid's own rows, apart from the id list, and the two
    // have to agree.
    EXPECT_TRUE(table.grid()->frozenPart()->value(0, u"select"_s).toBool());

    // Without ticks nothing stays chosen, nor comes back with them.
    table.setInput({.refundGoods = {goodsLine(11, u"拿铁"_s, 2, 0, 30), goodsLine(12, u"可颂"_s, 1, 0, 18)},
                    .partRefundType = 0,
                    .orderType = 1});
    EXPECT_TRUE(table.selectedIds().isEmpty());
    // The goods are the same as before, so ids 11 and 12 could be ticked again if the table had
    // remembered them.
    table.setInput({.refundGoods = {goodsLine(11, u"拿铁"_s, 2, 0, 30), goodsLine(12, u"可颂"_s, 1, 0, 18)},
                    .partRefundType = 1,
                    .orderType = 1});
    EXPECT_TRUE(table.selectedIds().isEmpty());
    // The id list alone is not enough: a row value left at true would still draw a tick.
    EXPECT_FALSE(table.grid()->frozenPart()->value(0, u"select"_s).toBool());
}

TEST_F(RefundLineTablesTest, fee_tables_name_their_types_and_the_store_delivery) {
    // Service type 0 has a translated name, while 7 stands for a type the table has no name for;
    // that cell stays empty instead of falling back to the fee's own name.
    CanRefundServiceFee fixed{.name = u"茶位费"_s, .orderGoodsId = 21, .serviceType = 0, .subtotal = 5};
    CanRefundServiceFee odd{.name = u"其他"_s, .orderGoodsId = 22, .serviceType = 7, .subtotal = 3};
    PartialRefundServiceFeeTable fees({.refundServiceFee = {fixed, odd},
                                .partRefundType = 1,
                                .refundGoodsData = {{.orderGoodsId = 21, .refundPrice = 4}},
                                .selectedIds = {22}},
                               1024);
    // Checked first because an empty translation would let the next comparison pass on two empty
    // texts.
    EXPECT_FALSE(t().order.common.serviceFeeTypes.fixedAmount.isEmpty());
    EXPECT_EQ(fees.grid()->cellText(0, u"serviceType"_s), t().order.common.serviceFeeTypes.fixedAmount);
    EXPECT_EQ(fees.grid()->cellText(1, u"serviceType"_s), QString());
    EXPECT_EQ(fees.grid()->cellText(0, u"refundPrice"_s), u"￥4"_s);
    EXPECT_EQ(fees.grid()->cellText(1, u"refundPrice"_s), u"￥0"_s);
    // The page's ticks are taken once, at creation.
    EXPECT_EQ(fees.selectedIds(), (QList<qint64>{22}));
    fees.setInput({.refundServiceFee = {fixed, odd}, .partRefundType = 1, .selectedIds = {}});
    EXPECT_EQ(fees.selectedIds(), (QList<qint64>{22}));
    // Toggling adds to the ticks the table already holds, so 21 lands behind 22.
    fees.toggle(21);
    EXPECT_EQ(fees.selectedIds(), (QList<qint64>{22, 21}));

    // With an empty deliveryTypeText the table supplies the store delivery text itself. It is
    // tried in two languages, with a table built after each switch.
    for (auto [locale, text] : {std::pair{AppLocale::zh, u"商家自配送"_s}, std::pair{AppLocale::en, u"Store Self-delivery"_s}}) {
        LocaleSettings::instance().setLocale(locale);
        PartialRefundDeliveryFeeTable delivery({.refundDeliveryInfo = {.deliveryTypeText = {}, .price = 6, .refundPrice = 1},
                                         .partRefundType = 1,
                                         .refundableDelivery = 5},
                                        1024);
        EXPECT_EQ(delivery.grid()->cellText(0, u"deliveryType"_s), text);
        EXPECT_EQ(delivery.grid()->cellText(0, u"subPrice"_s), u"￥6"_s);
        EXPECT_EQ(delivery.grid()->cellText(0, u"refundedPrice"_s), u"￥1"_s);
        // This shows the refundableDelivery passed in, here equal to the price of 6 less the 1
        // already refunded.
        EXPECT_EQ(delivery.grid()->cellText(0, u"refundPrice"_s), u"￥5"_s);
        // A delivery fee has no goods line of its own, so its row carries a fixed id.
        EXPECT_EQ(delivery.grid()->frozenPart()->value(0, u"id"_s).toLongLong(), kDeliveryFeeOrderGoodsId);
        QSignalSpy spy(&delivery, &PartialRefundDeliveryFeeTable::selectionChanged);
        // There is a single row, so toggle takes no id and the signal carries a bool in place of a
        // list.
        delivery.toggle();
        ASSERT_EQ(spy.size(), 1);
        EXPECT_TRUE(spy.first().at(0).toBool());
        // Leaving mode 1 drops the tick here too, as it does for the goods.
        delivery.setInput({.partRefundType = 0});
        EXPECT_FALSE(delivery.selected());
    }
    // The locale outlives this test, so it is put back for whatever runs next in the process.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A new language while the figures are dragged sideways: the page sets the
// table's input again; the grid is kept with its rows and its place, and only
// the header speaks the new language.
TEST_F(RefundLineTablesTest, a_new_language_keeps_the_grid_and_where_it_was_dragged) {
    // One input serves both the creation and the later setInput, so the language is all that
    // differs between them.
    const PartialRefundGoodsTableInput input{
        .refundGoods = {goodsLine(11, u"拿铁"_s, 2, 0, 30), goodsLine(12, u"可颂"_s, 3, 1, 36)},
        .partRefundType = 1,
        .orderType = 1};
    PartialRefundGoodsTable table(input, 1024);
    table.resize(1000, table.pageHeight());
    test::showWindow(&table, {1000, table.pageHeight()});
    // A QPointer turns null when its object is destroyed, so a rebuilt grid is caught without
    // touching a dangling pointer.
    const QPointer<RefundLineGrid> grid = table.grid();
    QScrollArea* sideways = grid->scrollingPart()->horizontalArea();
    ASSERT_NE(sideways, nullptr);
    QScrollBar* bar = sideways->horizontalScrollBar();
    test::flushDeletes();
    // With nothing to scroll, the saved place would be 0 and the later comparison would prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0) << "the figures are wider than the page";
    bar->setValue(bar->maximum());
    const int across = bar->value();
    const QPointer<QWidget> row = grid->scrollingPart()->rowWidget(0);
    ASSERT_TRUE(row);
    // Both parts are searched because the columns are split between the frozen and the scrolling
    // table.
    const auto titled = [&](const QString& text) {
        for (const KeloTable* part : {grid->frozenPart(), grid->scrollingPart()})
            for (const KeloTableColumn& c : part->spec().columns)
                if (c.title == text) return true;
        return false;
    };
    // Kept as a copy, so it still holds the Chinese title after the switch and can be checked for
    // absence.
    const QString zh = t().order.refundInfo.orderedAndRefunded;
    EXPECT_TRUE(titled(zh));

    LocaleSettings::instance().setLocale(AppLocale::en);
    table.setInput(input);
    test::flushDeletes();
    ASSERT_FALSE(grid.isNull()) << "the grid was made anew";
    EXPECT_EQ(table.grid(), grid.data());
    EXPECT_EQ(row.data(), grid->scrollingPart()->rowWidget(0)) << "the rows are kept";
    EXPECT_EQ(grid->scrollingPart()->horizontalArea()->horizontalScrollBar()->value(), across);
    EXPECT_TRUE(titled(t().order.refundInfo.orderedAndRefunded));
    EXPECT_FALSE(titled(zh));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo
