// Bill rows, folding rows and the panel title bar.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "widgets/common/kelo_label.h"

#include <QLabel>

using namespace kelo;

namespace {

// Lays rows out on a real page of the stack, because visibility, row height and taps mean
// something only for a widget that is shown.
class SettlementInfoItemTest : public test::SettlementScreenTest {
protected:
    // A row placed on a shown page, laid out at 296 wide.
    template <typename W, typename Spec>
    W* place(const Spec& spec) {
        // The row is a child of the page and goes away with it, so the returned pointer must not
        // be used after the page has been popped.
        auto* page = new QWidget;
        auto* w = new W(spec, page);
        w->setFixedWidth(296);
        w->move(10, 10);
        stack.pushPage(page);
        test::flushDeletes();
        QCoreApplication::processEvents();
        // The size is settled last, after pending events have run. The width stays fixed at 296,
        // so only the height follows the content.
        w->adjustSize();
        return w;
    }
};

}  // namespace

// The sign of the number and the sign of a deduction are written independently, both before the
// symbol: -3.2 as a deduction gives "--￥3.2". A ready text gets neither sign nor symbol, and a
// missing value leaves the bare symbol.
TEST_F(SettlementInfoItemTest, amounts_carry_their_signs_before_the_symbol_and_no_trailing_zeros) {
    struct Case {
        const char* name;
        SettlementItemValue value;
        bool isMinus;
        QString text;
    };
    const Case cases[] = {
        {"a deduction", 5.0, true, "-￥5"},
        {"trailing zeros dropped", 12.50, false, "￥12.5"},
        {"below zero", -3.2, false, "-￥3.2"},
        {"below zero and a deduction", -3.2, true, "--￥3.2"},
        {"zero", 0.0, false, "￥0"},
        {"zero deducted", 0.0, true, "-￥0"},
        {"no value", std::monostate{}, false, "￥"},
        {"no value deducted", std::monostate{}, true, "-￥"},
        {"a text as it stands", QStringLiteral("-5 元"), true, "-5 元"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettlementInfoItem::amountText(c.value, c.isMinus, QStringLiteral("￥")), c.text) << c.name;
}

// Only the number 0 empties a row. The text "0" and a missing value keep their space, and
// showWhenZero keeps it for the number as well.
TEST_F(SettlementInfoItemTest, a_zero_row_takes_no_space_unless_it_shows_when_zero) {
    struct Case {
        const char* name;
        SettlementItemValue value;
        bool showWhenZero;
        bool empty;
    };
    const Case cases[] = {
        {"zero hidden", 0.0, false, true},
        {"zero shown", 0.0, true, false},
        {"a text is never zero", QStringLiteral("0"), false, false},
        {"no value", std::monostate{}, false, false},
        {"an amount", 1.0, false, false},
    };
    for (const Case& c : cases) {
        auto* row = place<SettlementInfoItem>(SettlementInfoItemSpec{.title = QStringLiteral("包装费"), .value = c.value,
                                                                     .showWhenZero = c.showWhenZero});
        EXPECT_EQ(row->isEmptyRow(), c.empty) << c.name;
        EXPECT_EQ(row->isVisible(), !c.empty) << c.name;
        // An empty row must have height 0 besides being hidden, so that it leaves no gap between
        // its neighbours.
        EXPECT_EQ(row->height(), c.empty ? 0 : 30) << c.name << ": 20 high with 10 below";
        stack.pop();
        test::flushDeletes();
    }
}

TEST_F(SettlementInfoItemTest, highlight_makes_the_title_bold_and_the_amount_red_and_a_colour_overrides_both) {
    struct Case {
        const char* name;
        bool highlight;
        QColor color;
        QColor amount;
        int titleWeight;
    };
    // fromRgba reads the value as alpha, red, green, blue; the leading FF makes this grey fully
    // opaque.
    const QColor grey = QColor::fromRgba(0xFF86909C);
    const Case cases[] = {
        {"plain", false, {}, QColor(0x27, 0x2E, 0x3B), 400},
        {"highlight", true, {}, QColor(0xE3, 0x4D, 0x59), 600},
        {"one colour", true, grey, grey, 600},
    };
    for (const Case& c : cases) {
        SettlementInfoItem row({.title = QStringLiteral("订单应收"), .value = 9.0, .highlight = c.highlight, .color = c.color});
        // Colours and weights are read without showing the row, so they must be set when it is
        // built. With both highlight and a colour given, the amount takes the colour in place of
        // red, while the title stays bold.
        EXPECT_EQ(row.valueLabel()->palette().color(QPalette::WindowText), c.amount) << c.name;
        EXPECT_EQ(row.titleLabel()->font().weight(), c.titleWeight == 600 ? QFont::DemiBold : QFont::Normal) << c.name;
    }
}

TEST_F(SettlementInfoItemTest, the_close_icon_sits_at_the_row_end_and_runs_the_action) {
    int deletes = 0;
    auto* row = place<SettlementInfoItem>(SettlementInfoItemSpec{.title = QStringLiteral("现金"), .value = 80.0,
                                                                 .isMinus = true, .onDelete = [&] { ++deletes; }});
    // The close area exists only when an onDelete action is given; the plain row at the end has
    // none, and its closeArea is null.
    ASSERT_NE(row->closeArea(), nullptr);
    EXPECT_EQ(row->closeArea()->size(), QSize(30, 30));
    // The positions are compared with a tolerance of 5 pixels, so small changes in padding do not
    // fail the test.
    EXPECT_GE(row->closeArea()->geometry().right(), row->width() - 5) << "at the row's end";
    EXPECT_LT(row->valueLabel()->geometry().right(), row->closeArea()->geometry().left() + 5)
        << "the amount stands before the icon";
    test::tap(row->closeArea());
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(row->valueText(), QStringLiteral("-￥80"));
    SettlementInfoItem plain({.title = QStringLiteral("商品总价"), .value = 1.0});
    EXPECT_EQ(plain.closeArea(), nullptr);
}

TEST_F(SettlementInfoItemTest, a_folding_row_opens_with_its_sub_rows_and_folds_on_a_tap_but_not_on_its_close_icon) {
    int deletes = 0;
    auto* row = place<SettlementInfoItemWithSubItems>(SettlementInfoItemWithSubItemsSpec{
        .title = QStringLiteral("抖音代金券"), .icon = KeloIcon::tiktok, .onDelete = [&] { ++deletes; }, .value = 20,
        .subItems = {{.title = QStringLiteral("咖啡券 x2"), .value = 20}, {.title = QStringLiteral("茶券 x1"), .value = 0}}});
    ASSERT_EQ(row->subRows().size(), 2);
    // The row starts unfolded, so the first tap on it folds and the second opens it again.
    EXPECT_TRUE(row->isExpanded());
    EXPECT_TRUE(row->subRows()[1]->isVisible()) << "sub-rows show even at 0";
    EXPECT_EQ(row->subRows()[1]->valueText(), QStringLiteral("-￥0"));
    EXPECT_EQ(row->arrow()->geometry().left(), 100);
    test::tap(row->mainRow()->closeArea());
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(row->isExpanded()) << "the close icon does not fold";
    // The tap lands near the left end, well away from the close icon, which has its own tap area
    // and must not reach the folding.
    test::tap(row->mainRow(), {40, 10});
    EXPECT_FALSE(row->isExpanded());
    EXPECT_FALSE(row->subRows()[0]->isVisible());
    // The sub-rows disappear as soon as the row is tapped, but the arrow turns gradually; its
    // final position is read only after a pause.
    test::spin(std::chrono::milliseconds(300));
    EXPECT_DOUBLE_EQ(row->arrowTurn(), 0.5) << "half a turn once folded";
    test::tap(row->mainRow(), {40, 10});
    EXPECT_TRUE(row->subRows()[0]->isVisible());
}

TEST_F(SettlementInfoItemTest, a_folding_row_of_zero_hides_its_main_row_and_keeps_arrow_and_sub_rows) {
    auto* row = place<SettlementInfoItemWithSubItems>(SettlementInfoItemWithSubItemsSpec{
        .title = QStringLiteral("美团代金券"), .icon = KeloIcon::meituan, .value = 0,
        .subItems = {{.title = QStringLiteral("代金券 x1"), .value = 5}}});
    // The main row follows the zero rule for itself alone. The arrow and the sub-rows stay, so a
    // total of 0 does not hide a voucher worth 5.
    EXPECT_TRUE(row->mainRow()->isEmptyRow());
    EXPECT_TRUE(row->arrow()->isVisible());
    EXPECT_TRUE(row->subRows()[0]->isVisible());
}

TEST_F(SettlementInfoItemTest, the_header_is_60_high_and_its_back_arrow_runs_only_a_given_action) {
    int backs = 0;
    SettlementHeader with({.title = QStringLiteral("商品信息"), .showBack = true, .onBack = [&] { ++backs; }});
    EXPECT_EQ(with.height(), 60);
    ASSERT_NE(with.backArea(), nullptr);
    EXPECT_EQ(with.backArea()->geometry(), QRect(10, 8, 42, 42));
    auto* page = new QWidget;
    auto* without = new SettlementHeader({.title = QStringLiteral("账单信息"), .showBack = true}, page);
    without->setFixedWidth(320);
    stack.pushPage(page);
    test::flushDeletes();
    // The area is there because showBack is set, though no action was given. A tap must then do
    // nothing, not even go back by itself.
    test::tap(without->backArea());  // nothing to run: nothing happens
    // The pushed page and the route below it make two; a tap that popped the page would leave one.
    EXPECT_EQ(stack.routeCount(), 2);
    SettlementHeader none({.title = QStringLiteral("买单操作"), .noBorder = true});
    EXPECT_EQ(none.backArea(), nullptr);
}

// Puts one of each kind of row in a single picture: plain, highlighted, deductible with a close
// icon, folding, and the larger final amount.
TEST_F(SettlementInfoItemTest, screenshot_of_bill_rows) {
    shootWidget(QStringLiteral("bill_rows"), [] {
        auto* box = new QWidget;
        box->setFixedWidth(320);
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(12, 0, 12, 0);
        col->setSpacing(0);
        col->addWidget(new SettlementHeader({.title = t().settlement.orderInfo.billTitle}));
        const auto& tr = t().settlement.orderInfo;
        // The figures are typed in, not calculated by the rows, but they form a bill that adds up:
        // 130.5 less 12 for the member and 20 for the voucher leaves the 98.5 of the last row.
        col->addWidget(new SettlementInfoItem({.title = tr.goodsTotal, .value = 128.5, .valueBold = true}));
        col->addWidget(new SettlementInfoItem({.title = tr.orderSaleAmount, .value = 130.5, .highlight = true, .valueBold = true}));
        col->addWidget(new SettlementInfoItem({.prefixIcon = KeloIcon::vip, .title = tr.memberBenefit,
                                               .subTitle = tr.memberWithName(QStringLiteral("金卡")), .value = 12.0,
                                               .isMinus = true, .onDelete = [] {}}));
        col->addWidget(new SettlementInfoItemWithSubItems({.title = tr.tiktokVoucher, .icon = KeloIcon::tiktok, .value = 20,
                                                           .subItems = {{.title = QStringLiteral("咖啡券 x2"), .value = 20, .onDelete = [] {}}}}));
        col->addWidget(new SettlementInfoItem({.height = 28, .title = tr.needPay, .value = 98.5, .highlight = true,
                                               .valueBold = true, .titleFontSize = 16, .valueFontSize = 20}));
        return box;
    });
}
