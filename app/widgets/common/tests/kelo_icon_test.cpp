/*
 * Checks the icon table against a written-out list, and the font behind it by painting glyphs into
 * images and looking at the pixels. The table tests need no painting: they compare names, code
 * points and order. The drawing tests go through render(), which leaves everything but the glyph
 * transparent, so that alpha above zero means ink. A change to the icon list has to be made in the
 * expected list and the counts here as well.
 */
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// The margin adds an empty border on all sides, so that ink leaving the box lands on the image and
// can be seen rather than being clipped at its edge. Size 24 with margin 8 gives a 40 by 40 image
// with the box on pixels 8 to 31.
QImage render(KeloGlyph glyph, int size, const QColor& color = Qt::black, int margin = 0) {
    QImage img(size + 2 * margin, size + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill, leftovers would count as ink and
    // equal glyphs could compare as different.
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintKeloGlyph(p, QRectF(margin, margin, size, size), glyph, color);
    return img;
}

// Faint edge pixels from antialiasing count too, and the colour plays no part.
int inkedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

}  // namespace

TEST(KeloIcon, the_map_holds_every_name_once_at_its_code_point) {
    const auto table = keloIconTable();
    ASSERT_EQ(table.size(), 130u);
    // Sets drop duplicates, so a set as large as the table proves that no name and no code point
    // occurs twice.
    QSet<QString> names;
    QSet<char32_t> points;
    for (const KeloIconEntry& e : table) {
        names.insert(QString::fromLatin1(e.name));
        points.insert(e.icon.codePoint);
        EXPECT_GE(e.icon.codePoint, 0xE000u) << e.name;  // private-use area
        EXPECT_LE(e.icon.codePoint, 0xF8FFu) << e.name;
    }
    EXPECT_EQ(names.size(), 130);
    EXPECT_EQ(points.size(), 130);
    // Names are looked up exactly as spelt in the table. The C++ constant is delete_ because
    // delete is a reserved word, while the table's name has no underscore.
    EXPECT_TRUE(names.contains("delete"));
    EXPECT_TRUE(names.contains("emporaryGoods"));
    EXPECT_EQ(KeloIcon::delete_.codePoint, 0xE003u);
    EXPECT_EQ(KeloIconData::fontFamily(), "kelopad");
    EXPECT_FALSE(KeloIconData::matchTextDirection);
}

// Entries are compared by position, so an icon added in the middle of the table needs its row at
// the same place here; otherwise each row after it fails as well. The code points rise down the
// list with gaps between them, and a gap is not a forgotten row.
TEST(KeloIcon, every_pictogram_has_its_name_and_code_point_in_list_order) {
    struct Expected {
        const char* name;
        char32_t codePoint;
    };
    // The pictogram list of the icon font, as the screens name them.
    // clang-format off
    const Expected expected[] = {
        {"closeCircle", 0xE001}, {"arrowRight", 0xE002}, {"delete", 0xE003}, {"search", 0xE004}, {"close", 0xE005},
        {"filePaste", 0xE006}, {"viewList", 0xE008}, {"vip", 0xE01C}, {"balance", 0xE01F}, {"memberPrice", 0xE020},
        {"coupon", 0xE021}, {"discount", 0xE023}, {"credit", 0xE025}, {"deleteBlack", 0xE026}, {"finance", 0xE027},
        {"goods", 0xE02A}, {"order", 0xE02B}, {"cash", 0xE02C}, {"setting", 0xE02D}, {"arrowDown", 0xE02F},
        {"arrowUp", 0xE030}, {"navBack", 0xE033}, {"nDiscount", 0xE034}, {"removeCircle", 0xE037},
        {"edit", 0xE03E}, {"wxApp", 0xE03F}, {"checkStand", 0xE040}, {"assistant", 0xE041},
        {"memberCardPrice", 0xE042}, {"tiktok", 0xE043}, {"posPal", 0xE045}, {"upStick", 0xE047}, {"move", 0xE048},
        {"upStickLine", 0xE049}, {"storedRights", 0xE04A}, {"alipay", 0xE04B}, {"roundingDiscount", 0xE04C},
        {"priceChange", 0xE04D}, {"cashDiscount", 0xE04F}, {"windowsClose", 0xE050}, {"windowsZoom", 0xE051},
        {"windowsMax", 0xE052}, {"windowsMin", 0xE053}, {"caretLeftSmall", 0xE056}, {"chevronRight", 0xE058},
        {"chevronLeft", 0xE059}, {"add", 0xE05C}, {"qiwei", 0xE05D}, {"checkCircle", 0xE05E},
        {"closeCircle2", 0xE05F}, {"user", 0xE060}, {"desks", 0xE061}, {"backOut", 0xE062}, {"print", 0xE064},
        {"rollback", 0xE065}, {"discount1", 0xE068}, {"order1", 0xE069}, {"refresh", 0xE06B}, {"addDish", 0xE06C},
        {"clock", 0xE072}, {"orderWithCode", 0xE073}, {"odrWithCode", 0xE074}, {"copy", 0xE075},
        {"wallet", 0xE076}, {"errorCircle", 0xE077}, {"warning", 0xE078}, {"successCircle", 0xE079},
        {"payBalance", 0xE07A}, {"payQuick", 0xE07B}, {"payQr", 0xE07C}, {"scanPay", 0xE07D}, {"usr", 0xE07E},
        {"wifiOff", 0xE080}, {"wifiOn", 0xE081}, {"qrCode", 0xE082}, {"removeCircleOutline", 0xE085},
        {"dataSync2", 0xE086}, {"orderLs", 0xE087}, {"recommend1", 0xE090}, {"operatorRights", 0xE097},
        {"operatorLevel", 0xE098}, {"operatorCredit", 0xE099}, {"operatorCoupon", 0xE09A}, {"arrow2", 0xE09B},
        {"remarkEdit", 0xE09E}, {"helpCircle", 0xE09F}, {"meituan", 0xE0A0}, {"online", 0xE0A5},
        {"prtLabel", 0xE0A7}, {"prtTicket", 0xE0A8}, {"wifi", 0xE0AA}, {"blt", 0xE0AE}, {"net", 0xE0B0},
        {"usb", 0xE0B1}, {"exchangeGoods", 0xE0B2}, {"cashOpen", 0xE0B4}, {"memberDay", 0xE0B5},
        {"reserveTable", 0xE0B6}, {"calendar", 0xE0B8}, {"qiahuguanli", 0xE0BA}, {"verify", 0xE0BC},
        {"man", 0xE0BE}, {"emporaryGoods", 0xE0BF}, {"arrowUpS", 0xE0C0}, {"arrowDownS", 0xE0C1},
        {"birthday", 0xE0C5}, {"arrowDown2", 0xE0C6}, {"arrowUp2", 0xE0C7}, {"thirdEleme", 0xE0C8},
        {"thirdMeituan", 0xE0C9}, {"thirdJingdong", 0xE0CA}, {"goodsBooking", 0xE0CB},
        {"vazovevSettlement", 0xE0CC}, {"cunjiu", 0xE0CE}, {"guazhang", 0xE0CF}, {"onAccount", 0xE0D2},
        {"browseOff", 0xE0D3}, {"browseOn", 0xE0D4}, {"unfoldMore", 0xE0D5}, {"icCard", 0xE0D9}, {"exit", 0xE0DA},
        {"douyin", 0xE0DB}, {"printer", 0xE0DC}, {"deskOperations", 0xE0DE}, {"merge", 0xE0DF}, {"sofa", 0xE0E1},
        {"table", 0xE0E2}, {"special", 0xE0E3}, {"dingjin", 0xE0E4}, {"label", 0xE0E5},
    };
    // clang-format on
    const auto table = keloIconTable();
    // Has to stop the test on a mismatch, as the loop runs to the table's size and would read past
    // the end of a shorter expected list.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, expected[i].name) << i;
        EXPECT_EQ(uint(table[i].icon.codePoint), uint(expected[i].codePoint)) << expected[i].name;
    }
}

// Two checks for each icon, because a font can map a code point to an empty glyph: the first would
// pass, but the painted image would have no ink. More than 20 of the 24 x 24 = 576 pixels must be
// touched, which a thin pictogram still reaches.
TEST(KeloIcon, the_shipped_font_has_a_glyph_for_every_icon) {
    EXPECT_EQ(keloIconFontFamily(), "kelopad");
    for (const KeloIconEntry& e : keloIconTable()) {
        EXPECT_TRUE(keloIconFontHasGlyph(e.icon)) << e.name;
        EXPECT_GT(inkedPixels(render(e.icon, 24)), 20) << e.name;
    }
    // Lies between filePaste at 0xE006 and viewList at 0xE008. It shows that the lookup can say
    // no, without which the loop above would prove nothing.
    EXPECT_FALSE(keloIconFontHasGlyph(0xE007));  // a gap in the list
}

// Names this close are easily given the same glyph by mistake. Both images have the same size and
// colour, and QImage compares them by content, so any difference comes from the glyph's shape.
TEST(KeloIcon, look_alike_names_are_different_pictograms) {
    const std::pair<KeloIconData, KeloIconData> pairs[] = {
        {KeloIcon::orderWithCode, KeloIcon::odrWithCode}, {KeloIcon::closeCircle, KeloIcon::closeCircle2},
        {KeloIcon::discount, KeloIcon::discount1},        {KeloIcon::order, KeloIcon::order1},
        {KeloIcon::arrowUp, KeloIcon::arrowUp2},          {KeloIcon::arrowDown, KeloIcon::arrowDown2},
        {KeloIcon::delete_, KeloIcon::deleteBlack},       {KeloIcon::user, KeloIcon::usr},
    };
    for (const auto& [a, b] : pairs) EXPECT_NE(render(a, 32), render(b, 32)) << uint(a.codePoint) << " " << uint(b.codePoint);
}

// The box covers pixels 8 to 31 in both directions, and its centre is at 8 + 12 = 20, where the
// two strokes of the cross meet.
TEST(KeloIcon, a_glyph_is_drawn_inside_its_box_in_its_colour) {
    const QColor grey(0x86, 0x90, 0x9C);
    const QImage img = render(KeloIcon::close, 24, grey, 8);
    int outside = 0;
    bool solid = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() == 0) continue;
            if (x < 8 || y < 8 || x >= 32 || y >= 32) ++outside;
            // Only fully opaque pixels are held to the exact colour: in a premultiplied image the
            // colour of a half-covered edge pixel is rounded and may differ slightly.
            if (c.alpha() == 255) {
                solid = true;
                EXPECT_EQ(c.rgb(), grey.rgb());
            }
        }
    EXPECT_EQ(outside, 0);
    // Without one opaque pixel the colour check above would never have run, and an empty image
    // would pass it.
    EXPECT_TRUE(solid);
    // The cross goes through the centre of the box.
    EXPECT_EQ(img.pixelColor(20, 20).alpha(), 255);
}
