// The goods tile: what it shows for stock, prices, tags and the bag, and what
// its tap does through the sale state against the fixture back-end.
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "menu_test_support.h"

#include <gtest/gtest.h>

namespace menu_test {
namespace {

// Builds single tiles from hand-made goods and reads back what they show through their accessors,
// plus one painted pixel. Every tile comes from tile(), is 315 wide and belongs to holder, so a
// test may make several and delete none. GoogleTest makes a new fixture for each test, and holder,
// as a member of the derived class, is destroyed with its tiles before the members of
// MenuPageTest.
class GoodsTileTest : public MenuPageTest {
protected:
    GoodsItem* tile(const GoodsListStruct& g, const GoodsTileContext& ctx = {}) {
        auto* item = new GoodsItem(g, 315, ctx, {}, holder.get());
        item->show();
        return item;
    }
    std::unique_ptr<QWidget> holder = std::make_unique<QWidget>();
};

TEST_F(GoodsTileTest, stock_struck_price_and_bubble_as_the_goods_says) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    GoodsListStruct stocked = tileGoods(1, u"Latte"_s, 12);
    stocked.showStock = 1;
    stocked.stock = Number(qint64(5));
    stocked.minPrice = 15;  // the stock text wins over the struck price
    GoodsListStruct dearer = tileGoods(2, u"Mocha"_s, 12);
    dearer.minPrice = 15;
    GoodsListStruct plain = tileGoods(3, u"Tea"_s, 12);
    GoodsListStruct halfStock = tileGoods(4, u"Cake"_s, 12);
    halfStock.showStock = 1;
    halfStock.stock = Number(2.5);
    halfStock.unit = u"pc"_s;
    struct Case {
        GoodsListStruct goods;
        QString extra;
    };
    // The struck price appears only when no stock text takes its place: the same minPrice of 15
    // shows for dearer but not for stocked. A fractional stock keeps its decimals, 2.5 and not 2.
    const Case cases[] = {{stocked, u"Left5ea"_s}, {dearer, u"￥15"_s}, {plain, u""_s}, {halfStock, u"Left2.5pc"_s}};
    for (const Case& c : cases) EXPECT_EQ(tile(c.goods)->extraText(), c.extra) << c.goods.name.toStdString();

    GoodsTileContext ctx;
    // Bag counts are keyed by goods id, so the 6 under 3 reaches only the tile of plain.
    ctx.bagCounts.insert(3, 1 + 2 + 3);
    EXPECT_EQ(tile(plain, ctx)->bagCount(), 6);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(GoodsTileTest, corner_badge_and_tags_by_kind) {
    GoodsListStruct weighed = tileGoods(1, u"苹果"_s, 12);
    weighed.type = 2;
    weighed.hasSpec = 1;  // weighed comes first
    GoodsListStruct spec = tileGoods(2, u"拿铁"_s, 12);
    spec.hasSpec = 1;
    GoodsListStruct setMeal = tileGoods(3, u"套餐"_s, 30);
    setMeal.type = 1;
    setMeal.saleMethod = 2;
    setMeal.isTimePriceGoods = 1;
    EXPECT_EQ(tile(weighed)->cornerText(), u"称"_s);
    EXPECT_EQ(tile(spec)->cornerText(), u"多"_s);
    EXPECT_EQ(tile(setMeal)->cornerText(), u"套"_s);
    EXPECT_EQ(tile(tileGoods(4, u"水"_s, 2))->cornerText(), u""_s);
    // The order of the tags is fixed by the tile, not by the order in which the fields were set
    // above.
    EXPECT_EQ(tile(setMeal)->tagTexts(), (QStringList{u"时价"_s, u"专享"_s}));
    // A tag row takes the second line of the name.
    EXPECT_EQ(tile(setMeal)->nameLines(), 1);
    EXPECT_EQ(tile(spec)->nameLines(), 2);
}

TEST_F(GoodsTileTest, a_sold_out_goods_takes_no_tap_and_greys_its_frame) {
    GoodsListStruct g = tileGoods(1, u"售罄的"_s, 12);
    g.stock = Number(qint64(0));
    GoodsItem* item = tile(g, {.goodsCardType = 1});
    EXPECT_FALSE(item->tappable());
    // Reads the tile as painted, so the grey is checked on screen and not just as a state.
    EXPECT_EQ(test::pixel(item, item->tileRect().center() + QPoint(100, 0)), QColor(0xF2, 0xF3, 0xF5));
    // The counter-case: goods left in stock must still take a tap.
    EXPECT_TRUE(tile(tileGoods(2, u"有货"_s, 1))->tappable());
}

}  // namespace
}  // namespace menu_test
