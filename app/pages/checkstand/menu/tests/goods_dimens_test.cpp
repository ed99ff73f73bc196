// The goods panel's sizes, the category bar's rows, the swipe's target, the
// bag quantity of a category, the favourites text and the tile's price rules.
#include "pages/checkstand/menu/check_stand_menu.h"
#include "pages/checkstand/menu/components/goods_list/goods_category_filter.h"
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "menu_test_support.h"

#include <gtest/gtest.h>

namespace menu_test {
namespace {

// Calls the menu's free functions and one static parser directly with hand-built goods, categories
// and bag lines, so no page is opened and no back-end is needed. Table cases stream their input
// into the failure message, since a failing line inside a loop does not say which case it was. The
// expected numbers are worked out by hand from the screen width. Tests that compare translated
// text set the shared LocaleSettings to English first and leave it on Chinese, because that
// setting outlives the test.
TEST(GoodsDimens, tile_width_and_columns_follow_the_screen) {
    struct Case {
        double screen;
        qint64 cardType;
        double width;
        int columns;
    };
    // 1024: (648 - 2 × 273) / 2 + 265 - 1 = 315; (648 - 3 × 193) / 3 + 185 - 1 = 207.
    const Case cases[] = {{1024, 0, 315, 2}, {1024, 1, 207, 3}, {1024, 7, 207, 3},
                          {1280, 0, 265 + (904 - 3 * 273) / 3.0 - 1, 3}, {1366, 1, 185 + (990 - 5 * 193) / 5.0 - 1, 5}};
    // The wider screens follow the same sum with 376 taken off. 1280 leaves 904, which holds three
    // steps of 273 with 85 over, so each tile gains 85 / 3. 1366 leaves 990, five steps of 193
    // with 25 over, so each gains 5 and ends at 185 + 5 - 1 = 189. Card type 7 must come out as
    // type 1 does.
    for (const Case& c : cases) {
        const GoodsItemWidthAndLineCount d = goodsWidgetDimensCalc(c.screen, c.cardType);
        EXPECT_DOUBLE_EQ(d.width, c.width) << c.screen << " " << c.cardType;
        EXPECT_EQ(d.lineCount, c.columns) << c.screen << " " << c.cardType;
        // The ratio assumes a tile 90 high whatever its width: 315 / 90 = 3.5.
        EXPECT_DOUBLE_EQ(d.aspectRatio, c.width / 90) << c.screen;
    }
}

TEST(GoodsDimens, category_rows_follow_cate_line) {
    struct Case {
        qint64 cateLine;
        int categories;
        int rows;
        double rowsHeight;
        bool buttons;
        bool widerThanBar;
    };
    const Case cases[] = {
        {0, 12, 2, 88, false, false},  // as many rows as needed: 6 a row
        {0, 0, 0, 2, false, false},    // none: the row is 16 + 2 high
        {1, 30, 1, 40, true, true},    // one row that scrolls, with the buttons
        {2, 3, 1, 40, true, false},    // at most two, fewer when fewer are needed
        {2, 30, 2, 88, true, true},    // two rows, wider than the bar
        {3, 12, 3, 136, true, false},
    };
    // The heights follow 48 a row less the last gap of 8: 40, 88, 136. With no categories there
    // are no rows, but a height of 2 is still expected.
    for (const Case& c : cases) {
        const CateRowGeometry g = cateRowGeometry(1024, c.cateLine, c.categories);
        EXPECT_EQ(g.rows, c.rows) << c.cateLine << " / " << c.categories;
        EXPECT_DOUBLE_EQ(g.rowsHeight, c.rowsHeight) << c.cateLine << " / " << c.categories;
        EXPECT_EQ(g.scrollButtons, c.buttons) << c.cateLine;
        // The slack of 0.001 keeps floating-point rounding in the row's sum from counting as a row
        // that overflows.
        EXPECT_EQ(g.rowWidth > g.available + 0.001, c.widerThanBar) << c.cateLine << " / " << c.categories;
        // Padding depends on the buttons, not on whether the row overflows: three categories at
        // cateLine 2 fit and still get 50 a side. That leaves 664 - 100 = 564 for the row, against
        // 664 - 24 = 640 without buttons.
        EXPECT_DOUBLE_EQ(g.sidePadding, c.buttons ? 50 : 12);
        // The bar stays as wide as the panel: buttons and padding add up.
        EXPECT_DOUBLE_EQ(g.available + 2 * g.sidePadding, 1024 - 360);
    }
    // The slot of a button at 1024 without buttons: 6 a row of (648 - 660) / 6 - 0.1 + 102.
    EXPECT_NEAR(cateRowGeometry(1024, 0, 5).buttonWidth, 97.9, 1e-9);
}

TEST(GoodsDimens, a_swipe_selects_the_neighbouring_category_and_stops_at_the_ends) {
    const QList<GoodsCategoryListStruct> cates{category(5, u"A"_s, {}), category(6, u"B"_s, {})};
    struct Case {
        qint64 index;
        bool left;
        bool popular;
        bool all;
        std::optional<qint64> id;  // none: nothing happens
        qint64 newIndex;
    };
    // The index counts the synthetic categories too. With both on, the bar is -999, -1, 5, 6, so a
    // left swipe from 1 lands on 5 at index 2, and one from 3 has nowhere to go. With only All on
    // it is -1, 5, 6, and a right swipe from 1 gives -1 at index 0.
    const Case cases[] = {
        {0, true, false, false, 6, 1},     {1, true, false, false, std::nullopt, 0},
        {0, false, false, false, std::nullopt, 0},
        {0, true, true, true, -1, 1},      {1, true, true, true, 5, 2},  {2, false, true, true, -1, 1},
        {1, false, true, true, -999, 0},   {1, false, false, true, -1, 0}, {3, true, true, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        qint64 index = 0;
        const auto target = swipeTargetCategory(cates, c.index, c.left, c.popular, c.all, &index);
        // This has to be an ASSERT: past it, a target implies an expected id, so reading *c.id
        // below is valid.
        ASSERT_EQ(target.has_value(), c.id.has_value()) << c.index << c.left << c.popular << c.all;
        // Where no target is expected, newIndex in the table is only a filler and is not compared.
        if (!target) continue;
        EXPECT_EQ(target->id.value_or(0), *c.id);
        EXPECT_EQ(index, c.newIndex);
    }
}

TEST(GoodsDimens, a_category_counts_each_bag_line_once_even_when_its_children_share_goods) {
    GoodsCartStruct a, b, c;
    a.id = 1, a.goodsId = 10, a.number = 1;
    b.id = 2, b.goodsId = 11, b.number = 2;
    c.id = 3, c.goodsId = 99, c.number = 5;
    const QList<GoodsCartStruct> bag{a, b, c};
    const GoodsCategoryListStruct parent =
        category(1, u"P"_s, {}, {category(2, u"X"_s, {10, 11}), category(3, u"Y"_s, {11})});
    // Goods 11 is in both children but its line of 2 counts once: 1 + 2 = 3. Adding up the
    // children's own totals would give 3 + 2 = 5.
    EXPECT_EQ(categoryBagQuantity(parent, bag), 3);
    // Without children the category's own goods count: 2 + 5 = 7.
    EXPECT_EQ(categoryBagQuantity(category(4, u"Z"_s, {11, 99}), bag), 7);
    EXPECT_EQ(categoryBagQuantity(category(5, u"E"_s, {}), bag), 0);
}

TEST(GoodsDimens, synthetic_categories_go_in_front_and_search_mode_always_has_all) {
    const QList<GoodsCategoryListStruct> menu{category(5, u"A"_s, {})};
    auto ids = [](const QList<GoodsCategoryListStruct>& l) {
        QList<qint64> out;
        for (const auto& c : l) out << c.id.value_or(0);
        return out;
    };
    // The flags here are All, then Favourites, then search mode; swipeTargetCategory takes
    // Favourites before All. Both are plain bools, so a swap would still compile.
    EXPECT_EQ(ids(shownCategories(menu, true, true, false)), (QList<qint64>{-999, -1, 5}));
    EXPECT_EQ(ids(shownCategories(menu, false, true, false)), (QList<qint64>{-999, 5}));
    // Search mode overrides both flags: All appears though it is off, and Favourites goes though
    // it is on.
    EXPECT_EQ(ids(shownCategories(menu, false, true, true)), (QList<qint64>{-1, 5}));
    EXPECT_EQ(ids(shownCategories(menu, false, false, false)), (QList<qint64>{5}));
}

TEST(GoodsDimens, stored_favourites_keep_the_positive_numbers_in_order) {
    const std::pair<QString, QList<qint64>> cases[] = {
        {u"12,abc,0,5"_s, {12, 5}}, {u""_s, {}}, {u"7"_s, {7}}, {u",,-3,8,x9"_s, {8}}, {u"1,1,2"_s, {1, 1, 2}}};
    // An entry that is not wholly a number is dropped, so x9 does not become 9. Repeats are kept.
    for (const auto& [text, ids] : cases) EXPECT_EQ(CheckStandMenu::parsePopularGoodsIds(text), ids) << text.toStdString();
}

TEST(GoodsDimens, the_price_row_takes_the_first_matching_member_right) {
    // Needed for the RC and MP badges; the newcomer and seckill badges are expected in Chinese
    // even in English.
    LocaleSettings::instance().setLocale(AppLocale::en);
    GoodsListStruct card = tileGoods(1, u"a"_s, 10);
    // This goods has both a card price of 7 and a member price of 8, so the expected 7 shows that
    // the card comes first.
    card.memberCardPrice = {.memberCardPrice = 7, .memberCardPriceUsable = true, .hasMemberCard = true};
    card.memberPrice = {.memberPrice = 8, .memberPriceUsable = true};
    GoodsListStruct newcomer = tileGoods(2, u"b"_s, 10);
    newcomer.newcomerActivity = {.newcomerPrice = 6, .newcomerUsable = true};
    GoodsListStruct member = tileGoods(3, u"c"_s, 10);
    member.memberPrice = {.memberPrice = 9, .memberPriceUsable = true};
    GoodsListStruct hiddenDear = member;
    // Dearer than the normal 10 and also marked disableShow; a member is to see 10 and no badge.
    hiddenDear.memberPrice = {.memberPrice = 12, .memberPriceUsable = true, .disableShow = true};
    GoodsListStruct seckill = tileGoods(4, u"d"_s, 10);
    seckill.limitedTimeDiscount = LimitedTimeDiscount{.discountPrice = 5, .join = true};
    GoodsListStruct memberDay = tileGoods(5, u"e"_s, 10);
    memberDay.memberDayPrice = {.memberDayPrice = 8.5, .memberDayPriceUsable = true};
    struct Case {
        const GoodsListStruct* goods;
        bool member;
        QString panel;
        QString badge;
        double price;
    };
    const Case cases[] = {
        {&card, true, u"goodsList"_s, u"RC"_s, 7},        {&card, false, u"goodsList"_s, u""_s, 10},
        {&newcomer, false, u"goodsList"_s, u"新"_s, 6},   {&newcomer, true, u"goodsList"_s, u"新"_s, 6},
        {&member, true, u"goodsList"_s, u"MP"_s, 9},      {&member, true, u"tiktokVerifyList"_s, u""_s, 10},
        {&hiddenDear, true, u"goodsList"_s, u""_s, 10},   {&seckill, false, u"goodsList"_s, u"秒"_s, 5},
        {&memberDay, false, u"goodsList"_s, u""_s, 8.5},
    };
    // Card and member prices need the member flag, while newcomer, seckill and member-day prices
    // apply without it. A member price is also ignored on the tiktokVerifyList panel.
    for (const Case& c : cases) {
        const GoodsTilePrice p = goodsTilePrice(*c.goods, c.member, c.panel);
        EXPECT_EQ(p.badge, c.badge) << c.goods->id << " member " << c.member << " " << c.panel.toStdString();
        EXPECT_DOUBLE_EQ(p.price, c.price) << c.goods->id;
    }
    EXPECT_TRUE(goodsShowsMemberDay(memberDay, false));
    GoodsListStruct both = memberDay;
    both.newcomerActivity = {.newcomerPrice = 6, .newcomerUsable = true};
    // With a newcomer price as well, the second argument decides: false still shows the member
    // day, true hides it.
    EXPECT_TRUE(goodsShowsMemberDay(both, false));
    EXPECT_FALSE(goodsShowsMemberDay(both, true));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(GoodsDimens, unit_texts_and_the_required_label) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(goodsDisplayUnitText(u""_s), u"ea"_s);
    EXPECT_EQ(goodsDisplayUnitText(u"cup"_s), u"cup"_s);
    // Codes 1 and 3 share kg, and the unlisted code 4 gives an empty text instead of a fallback
    // unit.
    const std::pair<qint64, QString> units[] = {{0, u"g"_s}, {1, u"kg"_s}, {2, u"jin (500g)"_s}, {3, u"kg"_s}, {4, u""_s}};
    for (const auto& [code, text] : units) EXPECT_EQ(goodsWeightUnitText(code), text) << code;
    EXPECT_TRUE(goodsRequiredLabel(2, u""_s).startsWith(u"Req'd "_s)) << goodsRequiredLabel(2, u""_s).toStdString();
    EXPECT_TRUE(goodsRequiredLabel(2, u""_s).contains(u"2"_s));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(goodsRequiredLabel(2, u"杯"_s), u"必点2杯"_s);
    // A missing quantity is written as 0, and an empty unit becomes 份.
    EXPECT_EQ(goodsRequiredLabel(std::nullopt, u""_s), u"必点0份"_s);
}

}  // namespace
}  // namespace menu_test
