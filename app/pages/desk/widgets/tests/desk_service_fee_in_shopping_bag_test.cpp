// The service-fee row under a desk order's goods: what it shows of a fee
// (amount without trailing zeros, the count, the rule in at most two lines),
// long names and rules cut with "…", the faded and struck-through look of a
// fee that does not apply, and a clean layout in both languages.
#include "i18n/locale_settings.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "support/layout_check.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace fee_row_test {

// Builds a joined fee with just the fields this row's tests vary; `invalid` marks one that does
// not apply.
ServiceFeeForRender fee(const QString& name, const QString& rule, double price, qint64 count, bool invalid = false) {
    return {.id = 1, .name = name, .ruleText = rule, .price = price, .diningNum = count, .join = true, .invalid = invalid};
}

class FeeRowTest : public ::testing::Test {
protected:
    // The locale is a process-wide setting, and the layout test ends in English; without this the
    // next test would start in that language.
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// The prices cover a dropped trailing zero (12.50 to "12.5"), a whole number (3.0 to "3"), a small
// fraction that stays, and zero, which still shows as "0".
TEST_F(FeeRowTest, shows_the_fee_as_priced) {
    struct Case {
        double price;
        qint64 count;
        const char* price_text;
        const char* count_text;
    } cases[] = {
        {12.50, 1, "12.5", "1"},
        {3.0, 4, "3", "4"},
        {0.05, 12, "0.05", "12"},
        {0, 1, "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price_text);
        DeskServiceFeeInShoppingBag row(fee(u"Cover"_s, u"2 per guest"_s, c.price, c.count));
        EXPECT_EQ(row.width(), 360);
        EXPECT_EQ(row.nameText(), u"Cover"_s);
        EXPECT_EQ(row.priceText(), QString::fromLatin1(c.price_text));
        EXPECT_EQ(row.countText(), QString::fromLatin1(c.count_text));
        // A rule this short fits, so it comes back as one uncut line.
        EXPECT_EQ(row.ruleLines(), QStringList{u"2 per guest"_s});
        EXPECT_FALSE(row.symbolText().isEmpty());
    }
}

TEST_F(FeeRowTest, long_texts_are_cut_and_the_rule_takes_two_lines_at_most) {
    // Sixty characters, far too wide for a row of 360.
    const QString longName = u"服务费"_s.repeated(20);
    // Repeated eight times so that the rule needs more than the two lines allowed, which forces
    // the cut on the second.
    const QString longRule = u"Charged on the original price of the suitable goods, "_s.repeated(8);
    DeskServiceFeeInShoppingBag longer(fee(longName, longRule, 88.8, 1));
    DeskServiceFeeInShoppingBag shorter(fee(u"Cover"_s, u"per guest"_s, 8, 1));
    EXPECT_TRUE(longer.nameText().endsWith(u'…')) << longer.nameText().toStdString();
    ASSERT_EQ(longer.ruleLines().size(), 2);
    EXPECT_TRUE(longer.ruleLines().last().endsWith(u'…'));
    EXPECT_GT(longer.height(), shorter.height()) << "a second line of rule makes the row taller";

    DeskServiceFeeInShoppingBag noRule(fee(u"Cover"_s, QString(), 8, 1));
    EXPECT_TRUE(noRule.ruleLines().isEmpty());
    // An empty rule has no lines, yet the row is as tall as with a one-line rule.
    EXPECT_EQ(noRule.height(), shorter.height());
}

// Draws the row on a white host and reads single pixels, since neither the fading nor the strike
// shows in the texts.
TEST_F(FeeRowTest, a_fee_that_does_not_apply_is_faded_and_struck_through) {
    struct Case {
        bool invalid;
        QColor tag;
        bool struck;
    } cases[] = {
        {false, QColor(0x47, 0x87, 0xF0), false},
        {true, QColor::fromRgba(0x774787F0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invalid);
        QWidget host;
        // Gives the half-transparent colours a known white background to blend with.
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        host.setPalette(pal);
        auto* row = new DeskServiceFeeInShoppingBag(fee(u"Cover"_s, u"2 per guest"_s, 6, 3, c.invalid), &host);
        host.resize(row->size());
        const QImage drawn = host.grab().toImage();
        // The tag's fill, at a corner of it clear of its text, on white.
        const QColor tagFill = drawn.pixelColor(14, 10 + 4);
        QColor expected = c.tag;
        if (c.tag.alpha() < 255) {
            const double a = c.tag.alphaF();
            // Blends the colour over white by hand. Alpha 0x77 is 119 of 255, so red 71 becomes 71
            // x 0.467 + 255 x 0.533, about 169; green comes to about 199 and blue to 248.
            expected = QColor::fromRgbF(c.tag.redF() * a + (1 - a), c.tag.greenF() * a + (1 - a), c.tag.blueF() * a + (1 - a));
        }
        // A tolerance of 3 absorbs rounding in the painting and in the blend above.
        EXPECT_NEAR(tagFill.red(), expected.red(), 3);
        EXPECT_NEAR(tagFill.green(), expected.green(), 3);
        EXPECT_NEAR(tagFill.blue(), expected.blue(), 3);
        // A point of the middle line between the texts: the strike or white.
        const QColor middle = drawn.pixelColor(row->width() - 40, row->height() / 2);
        EXPECT_EQ(middle == QColor(0xC9, 0xCD, 0xD4), c.struck) << middle.name().toStdString();
        // The strike runs 336 wide, centred: 12 in from both edges.
        EXPECT_EQ(drawn.pixelColor(12, row->height() / 2) == QColor(0xC9, 0xCD, 0xD4), c.struck);
        // Left of the strike's start at 12, so it stays white in both cases: (360 - 336) / 2 = 12.
        EXPECT_EQ(drawn.pixelColor(10, row->height() / 2), QColor(Qt::white));
    }
}

// The name and the rule are both long and the fee is invalid, so cutting and the struck look are
// laid out together.
TEST_F(FeeRowTest, lays_out_cleanly_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        QWidget host;
        auto* row = new DeskServiceFeeInShoppingBag(fee(u"Minimum spend on the suitable goods of this table"_s,
                                                        u"Up to 100 on the suitable goods, charged once per order and never more"_s,
                                                        72.5, 1, true),
                                                    &host);
        host.resize(row->size());
        // Shown as a real window first, so the layout has taken effect before it is checked.
        test::showWindow(&host, row->size());
        test::expectLayoutClean(&host, locale == AppLocale::zh ? u"fee row zh"_s : u"fee row en"_s);
    }
}

}  // namespace fee_row_test
