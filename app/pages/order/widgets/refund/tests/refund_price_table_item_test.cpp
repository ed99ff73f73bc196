// The tender row of the refund tender tables: which rows take space, how the
// figures read, and that a caller's input stands in for the refund figure.
#include "pages/order/widgets/refund/refund_price_table_item.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;

namespace refund_price_table_item_test {

TEST(RefundPriceTableItemTest, takes_space_only_for_a_refundable_tender_unless_always_shown) {
    struct Case {
        const char* what;
        double refundable;
        bool alwaysShow;
        bool shown;
    };
    // The limit is zero and is not itself shown: 0.01 takes space, 0 and -3 don't. The always-show
    // flag overrides the amount, negative ones included.
    const Case cases[] = {{"positive", 0.01, false, true},
                          {"zero", 0, false, false},
                          {"negative", -3, false, false},
                          {"zero, always shown", 0, true, true},
                          {"negative, always shown", -3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* row = new RefundPriceTableItem({.label = QStringLiteral("现金"), .refundable = c.refundable,
                                              .alwaysShow = c.alwaysShow});
        column->addWidget(row);
        page.show();
        // shown() is the row's own decision, while isVisible() also needs the page to be on
        // screen, so the page is shown first.
        EXPECT_EQ(row->shown(), c.shown);
        EXPECT_EQ(row->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(row->size(), QSize(320, 50));
        }
    }
}

TEST(RefundPriceTableItemTest, a_recalculation_brings_a_row_back_or_takes_it_away) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* row = new RefundPriceTableItem({.label = QStringLiteral("Cash"), .refundable = 0, .refund = 0}, &page);
    column->addWidget(row);
    page.show();
    EXPECT_FALSE(row->isVisible());
    // Each call decides the visibility again: a refundable amount of 12.5 brings the hidden row
    // back, and the later 0 hides it.
    row->setAmounts(12.5, 2);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->refundableText(), QStringLiteral("12.5"));
    EXPECT_EQ(row->refundText(), QStringLiteral("2"));
    row->setAmounts(0, 0);
    EXPECT_FALSE(row->isVisible());

    // Made without a parent and hidden, then brought back: it joins its page
    // shown, and is never a window of its own.
    auto* loose = new RefundPriceTableItem({.label = QStringLiteral("Cash"), .refundable = 0});
    // The row has no parent yet, and a parentless widget made visible would be a window. So it may
    // only note that it is wanted, and appears after the layout has given it a parent.
    loose->setAmounts(3, 1);
    EXPECT_FALSE(loose->isVisible());
    column->addWidget(loose);
    QCoreApplication::processEvents();  // a layout shows a joining child on the next turn
    EXPECT_TRUE(loose->isVisible());
    EXPECT_FALSE(loose->isWindow());
}

TEST(RefundPriceTableItemTest, figures_read_without_symbol_or_trailing_zeros) {
    struct Case {
        double refundable, refund;
        const char* refundableText;
        const char* refundText;
    };
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so the second case checks that the figure is
    // rounded before it is written.
    const Case cases[] = {{30.0, 12.50, "30", "12.5"}, {0.1 + 0.2, 0.05, "0.3", "0.05"}, {99.99, 0, "99.99", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refundableText);
        RefundPriceTableItem row({.label = QStringLiteral("WeChat"), .refundable = c.refundable, .refund = c.refund});
        EXPECT_EQ(row.refundableText(), QString::fromLatin1(c.refundableText));
        EXPECT_EQ(row.refundText(), QString::fromLatin1(c.refundText));
    }
}

TEST(RefundPriceTableItemTest, an_input_stands_in_for_the_refund_figure_and_belongs_to_the_row) {
    auto* input = new QLineEdit;
    // The pointer clears itself when the input is deleted. The inner block ends the row's life, so
    // the check after it shows that the row took its input along.
    QPointer<QLineEdit> watch = input;
    {
        RefundPriceTableItem row({.label = QStringLiteral("Cash"), .refundable = 5, .refund = 4, .input = input});
        EXPECT_EQ(row.input(), input);
        EXPECT_TRUE(row.isAncestorOf(input));
        EXPECT_TRUE(row.refundText().isEmpty());
        // The refundable figure still follows a recalculation while an input stands in for the
        // refund: 5 becomes 6.
        row.setAmounts(6, 1);
        EXPECT_EQ(row.refundableText(), QStringLiteral("6"));
    }
    EXPECT_TRUE(watch.isNull());
}

TEST(RefundPriceTableItemTest, the_bold_flag_sets_the_label_semi_bold) {
    for (bool bold : {false, true}) {
        RefundPriceTableItem row({.label = QStringLiteral("合计"), .refundable = 1, .bold = bold});
        // Takes the first label found in the row, and the text check confirms that it is the name
        // and not a figure.
        auto* label = row.findChildren<QLabel*>().value(0);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("合计"));
        // Compares two booleans, so a plain row must stay below semi-bold just as a bold one must
        // reach it.
        EXPECT_EQ(label->font().weight() >= QFont::DemiBold, bold);
    }
}

}  // namespace refund_price_table_item_test
