// The goods cell with and without its picture, its texts cut as they should
// be, and the platform icon table.
#include "pages/order/ui/order_clamped_text.h"
#include "pages/order/ui/order_goods_cell.h"
#include "pages/order/ui/order_platform_icons.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

using namespace kelo;

namespace order_ui_test {

// Builds the same cell with and without the picture and compares where the name starts, which
// shows that the gap goes away together with the picture.
TEST(GoodsCell, shows_the_picture_before_the_name_unless_told_not_to) {
    for (bool noThumb : {false, true}) {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        QWidget* cell = goodsCellWidgetGet(QStringLiteral("Large/Less ice"), QStringLiteral("goods/1.png"),
                                           QStringLiteral("Latte"), {.noThumb = noThumb}, &host);
        column->addWidget(cell);
        // Showing the window runs the layouts; the sizes and positions checked below depend on
        // that.
        test::showWindow(&host, {240, 80});
        auto* thumb = cell->findChild<KeloImage*>(QStringLiteral("goodsCellThumb"));
        auto* name = cell->findChild<KeloElidedLabel*>(QStringLiteral("goodsCellName"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), QStringLiteral("Latte"));
        if (noThumb) {
            EXPECT_FALSE(thumb);
            EXPECT_EQ(name->mapTo(cell, QPoint()).x(), 0);  // no picture, no gap
        } else {
            ASSERT_TRUE(thumb);
            EXPECT_EQ(thumb->size(), QSize(50, 50));
            // The name is expected at 50 + 8 = 58; the check asks just for a place right of the
            // picture, so another gap width does not fail it.
            EXPECT_GT(name->mapTo(cell, QPoint()).x(), 50);
        }
    }
}

TEST(GoodsCell, cuts_the_name_to_one_line_and_the_options_to_two) {
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    const QString longText = QStringLiteral("Extra shot/Oat milk/Vanilla/Caramel/Less sugar/No ice/Large cup/Take away");
    QWidget* cell = goodsCellWidgetGet(longText, QString(), QStringLiteral("A very long goods name that cannot fit"),
                                       {.noThumb = true}, &host);
    column->addWidget(cell);
    // Takes the rest of the 200 px height, so the cell is not stretched to fill the window.
    column->addStretch(1);
    host.setFixedWidth(160);
    test::showWindow(&host, {160, 200});
    auto* name = cell->findChild<KeloElidedLabel*>(QStringLiteral("goodsCellName"));
    EXPECT_TRUE(name->shownText().endsWith(u'…')) << name->shownText().toStdString();
    QWidget* options = cell->findChild<QWidget*>(QStringLiteral("goodsCellText"));
    ASSERT_TRUE(options);
    // Measured with the same font size the cell gives its option text, so two lines here equal the
    // label's height for two lines.
    const int line = QFontMetrics(KeloTheme::font(12)).height();
    EXPECT_EQ(options->height(), 2 * line);
}

// The cell has no parent here, so the test deletes it itself.
TEST(GoodsCell, without_options_shows_the_name_alone) {
    QWidget* cell = goodsCellWidgetGet(QString(), QString(), QStringLiteral("Tea"), {.noThumb = true});
    EXPECT_FALSE(cell->findChild<QWidget*>(QStringLiteral("goodsCellText")));
    delete cell;
}

TEST(OrderClampedText, a_long_number_breaks_between_digits_and_only_its_last_line_is_cut) {
    const QFont font = KeloTheme::font(14);
    const QString number = QStringLiteral("2026121710021300012026");
    // Half the number's width plus 8 px of slack: a line breaks at a whole digit, so an exact half
    // could leave a digit too many for the second line.
    const int half = keloTextWidth(font, number) / 2 + 8;
    OrderClampedText two(number, font, KeloColor::text, 2);
    const QStringList lines = two.linesAt(half);
    ASSERT_EQ(lines.size(), 2);
    // Joining the lines gives back all 22 digits, so no digit was dropped at the break and no "…"
    // was added.
    EXPECT_EQ(lines.join(QString()), number);  // nothing lost, nothing cut
    // At the same width a limit of one line has to cut the number.
    OrderClampedText one(number, font, KeloColor::text, 1);
    ASSERT_EQ(one.linesAt(half).size(), 1);
    EXPECT_TRUE(one.linesAt(half).front().endsWith(u'…'));
    EXPECT_EQ(two.heightForWidth(half), 2 * QFontMetrics(font).height());
}

// Besides the three known sources it tries a negative one, zero and 11, the neighbour of 10. The
// size check at the end catches an entry added to the table without a case here.
TEST(PlatformIcons, three_platforms_have_an_icon_and_no_other_source) {
    const struct {
        qint64 source;
        std::optional<KeloGlyph> icon;
    } cases[] = {{9, KeloIcon::thirdMeituan}, {10, KeloIcon::thirdEleme}, {31, KeloIcon::thirdJingdong},
                 {-1, std::nullopt},          {0, std::nullopt},          {11, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(vazovevTakeoutIcon(c.source), c.icon) << c.source;
    EXPECT_EQ(vazovevTakeoutIconMap().size(), 3);
}

}  // namespace order_ui_test
