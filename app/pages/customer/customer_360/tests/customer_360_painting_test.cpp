// The painted lifecycle diagram and strategy icon, read back from a QImage:
// the member's stage in its colour and every other stage grey, the arrows
// above the clipped ring, the white separator, the centring in wide and tall
// boxes; the bulb, its base touching the bottom and the gap above it.
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/customer_360/customer_lifecycle_diagram.h"
#include "pages/customer/customer_360/customer_strategy_icon.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace c360_painting_test {

const QRgb kGrey = 0xC9CDD4;

QImage diagram(qint64 stage, QSize size = {312, 234}, const QStringList& labels = {}) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintCustomerLifecycleDiagram(p, size, stage, labels, u"Current"_s);
    return img;
}

// A point inside each stage, away from its label, in design units.
QPointF stagePoint(int code) {
    if (code == 0) return {20, 10};
    if (code == 1) return {170, 10};
    const QPointF centre(194.7, 116.7);
    const double angle = code == 3 ? 20 : code == 4 ? 120 : code == 5 ? 150 : code == 6 ? 205 : 265;
    const double r = 106;
    return centre + QPointF(r * std::sin(qDegreesToRadians(angle)), -r * std::cos(qDegreesToRadians(angle)));
}

QRgb at(const QImage& img, QPointF design, double scale = 1, QPointF origin = {}) {
    const QPointF p = origin + design * scale;
    return img.pixel(int(p.x()), int(p.y())) & 0xFFFFFF;
}

TEST(LifecycleDiagram, the_current_stage_is_coloured_and_every_other_grey) {
    for (qint64 current = -1; current <= 7; ++current) {
        const QImage img = diagram(current);
        for (int code = 0; code <= 6; ++code) {
            const QRgb expected = code == current ? lifecycleMeta(code).main.rgb() & 0xFFFFFF : kGrey;
            EXPECT_EQ(at(img, stagePoint(code)), expected) << "current " << current << ", stage " << code;
        }
    }
}

TEST(LifecycleDiagram, the_separator_stays_white_between_the_arrows_and_the_ring_is_clipped) {
    const QImage img = diagram(1);
    EXPECT_EQ(at(img, {98.2, 28.75}), 0xFFFFFFu) << "the white line over the tip of the potential arrow";
    EXPECT_EQ(img.pixel(194, 84) >> 24, 0u) << "the ring's hole is not filled";
    // The returning outline reaches beyond the mask at its lower end; the mask hides it.
    EXPECT_EQ(img.pixel(5, 230) >> 24, 0u);
}

TEST(LifecycleDiagram, is_centred_at_scale_one_in_wide_and_tall_boxes_and_draws_nothing_in_an_empty_one) {
    const QImage wide = diagram(3, {624, 234});
    EXPECT_EQ(wide.pixel(150, 117) >> 24, 0u) << "156 free on the left";
    EXPECT_EQ(at(wide, stagePoint(3), 1, {156, 0}), 0x5369F8u);
    const QImage tall = diagram(3, {312, 468});
    EXPECT_EQ(at(tall, stagePoint(3), 1, {0, 117}), 0x5369F8u);
    EXPECT_EQ(at(tall, stagePoint(0), 1, {0, 117}), kGrey);
    const QImage half = diagram(0, {156, 117});
    EXPECT_EQ(at(half, stagePoint(0), 0.5), 0x4E5969u);
    QImage none(10, 10, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    QPainter p(&none);
    paintCustomerLifecycleDiagram(p, QSizeF(0, 10), 3, {}, u"x"_s);
    p.end();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(none.pixel(x, y) >> 24, 0u);
}

TEST(LifecycleDiagram, labels_are_white_on_their_stage) {
    const QStringList labels{u"潜客"_s, u"新增"_s, u"回流"_s, u"活跃"_s, u"忠诚"_s, u"不活跃"_s, u"流失"_s};
    const QImage plain = diagram(-1);
    const QImage labelled = diagram(-1, {312, 234}, labels);
    int white = 0;
    for (int y = 20; y < 38; ++y)
        for (int x = 30; x < 60; ++x)
            if ((labelled.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF && (plain.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++white;
    EXPECT_GT(white, 10) << "the potential label is drawn in white";
}

TEST(StrategyIcon, draws_the_bulb_its_base_and_the_gleam_scaled_to_the_box) {
    for (int scale : {1, 2, 4}) {
        const int side = 14 * scale;
        QImage img(side, side, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        paintCustomerStrategyIcon(p, QSizeF(side, side));
        p.end();
        auto pixel = [&](double x, double y) { return img.pixel(int(x * scale), int(y * scale)); };
        EXPECT_EQ(qAlpha(pixel(7, 7)), 255) << "inside the bulb, scale " << scale;
        EXPECT_GT(qAlpha(pixel(7, 13.6)), 200) << "the base";
        EXPECT_GT(qAlpha(img.pixel(7 * scale, side - 1)), 200) << "the base touches the bottom";
        if (scale >= 2) {
            EXPECT_LT(qAlpha(pixel(7, 12.6)), 64) << "the gap above the base";
        }
        EXPECT_EQ(qAlpha(pixel(0.5, 0.5)), 0) << "outside";
        if (scale >= 4) {
            EXPECT_EQ(pixel(5.5, 2.1) & 0xFFFFFF, 0xFFFFFFu) << "the gleam";
        }
        // Darker on the right: the gradient runs from the accent blue on the right.
        EXPECT_LT(qBlue(pixel(11.5, 5.4)) + qGreen(pixel(11.5, 5.4)), qBlue(pixel(2.2, 7)) + qGreen(pixel(2.2, 7)) + 1);
    }
}

}  // namespace c360_painting_test
