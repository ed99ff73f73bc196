#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

QImage render(KeloGlyph glyph, int size, const QColor& color = Qt::black, int margin = 0) {
    QImage img(size + 2 * margin, size + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintKeloGlyph(p, QRectF(margin, margin, size, size), glyph, color);
    return img;
}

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
    EXPECT_TRUE(names.contains("delete"));
    EXPECT_TRUE(names.contains("emporaryGoods"));
    // A few members against the list they come from.
    EXPECT_EQ(KeloIcon::closeCircle.codePoint, 0xE001u);
    EXPECT_EQ(KeloIcon::delete_.codePoint, 0xE003u);
    EXPECT_EQ(KeloIcon::close.codePoint, 0xE005u);
    EXPECT_EQ(KeloIcon::deleteBlack.codePoint, 0xE026u);
    EXPECT_EQ(KeloIcon::arrowDown.codePoint, 0xE02Fu);
    EXPECT_EQ(KeloIcon::odrWithCode.codePoint, 0xE074u);
    EXPECT_EQ(KeloIcon::label.codePoint, 0xE0E5u);
    EXPECT_EQ(KeloIconData::fontFamily(), "kelopad");
    EXPECT_FALSE(KeloIconData::matchTextDirection);
}

TEST(KeloIcon, the_shipped_font_has_a_glyph_for_every_icon) {
    EXPECT_EQ(keloIconFontFamily(), "kelopad");
    for (const KeloIconEntry& e : keloIconTable()) {
        EXPECT_TRUE(keloIconFontHasGlyph(e.icon)) << e.name;
        EXPECT_GT(inkedPixels(render(e.icon, 24)), 20) << e.name;
    }
    EXPECT_FALSE(keloIconFontHasGlyph(0xE007));  // a gap in the list
}

TEST(KeloIcon, look_alike_names_are_different_pictograms) {
    const std::pair<KeloIconData, KeloIconData> pairs[] = {
        {KeloIcon::orderWithCode, KeloIcon::odrWithCode}, {KeloIcon::closeCircle, KeloIcon::closeCircle2},
        {KeloIcon::discount, KeloIcon::discount1},        {KeloIcon::order, KeloIcon::order1},
        {KeloIcon::arrowUp, KeloIcon::arrowUp2},          {KeloIcon::arrowDown, KeloIcon::arrowDown2},
        {KeloIcon::delete_, KeloIcon::deleteBlack},       {KeloIcon::user, KeloIcon::usr},
    };
    for (const auto& [a, b] : pairs) EXPECT_NE(render(a, 32), render(b, 32)) << uint(a.codePoint) << " " << uint(b.codePoint);
}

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
            if (c.alpha() == 255) {
                solid = true;
                EXPECT_EQ(c.rgb(), grey.rgb());
            }
        }
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(solid);
    // The cross goes through the centre of the box.
    EXPECT_EQ(img.pixelColor(20, 20).alpha(), 255);
}
