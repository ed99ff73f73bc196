/*
 * Keeps the icon's outlines as vector paths, built on first use and shared by later paints, and
 * fills them through a painter scaled to the wanted size. The free function does the drawing, so
 * it can also paint into another widget's painter; the widget here just calls it with its own
 * fixed size.
 */
#include "pages/customer/customer_360/customer_strategy_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kelo {

namespace {

struct StrategyIconOutlines {
    QPainterPath bulb;
    QPainterPath base;
    QPainterPath gleam;
};

const StrategyIconOutlines& strategyIconOutlines() {
    static const StrategyIconOutlines built = [] {
        StrategyIconOutlines o;
        QPainterPath& b = o.bulb;
        // Runs clockwise from the top middle back to the same point. The widest points, x 12.6 and
        // 1.4, both lie 5.6 from the centre line at x 7.
        b.moveTo(7, 0);
        b.cubicTo(10.0928, 0, 12.6, 2.42168, 12.6, 5.40909);
        b.cubicTo(12.6, 7.476, 11.3996, 9.27245, 9.63529, 10.1828);
        b.lineTo(9.63529, 11.4545);
        b.cubicTo(9.63529, 11.6233, 9.56588, 11.7852, 9.44233, 11.9045);
        b.cubicTo(9.31878, 12.0239, 9.1512, 12.0909, 8.97647, 12.0909);
        b.lineTo(5.02353, 12.0909);
        b.cubicTo(4.8488, 12.0909, 4.68122, 12.0239, 4.55767, 11.9045);
        b.cubicTo(4.43412, 11.7852, 4.36471, 11.6233, 4.36471, 11.4545);
        b.lineTo(4.36471, 10.1831);
        b.cubicTo(2.60038, 9.27245, 1.4, 7.47632, 1.4, 5.40909);
        b.cubicTo(1.4, 2.42168, 3.90715, 0, 7, 0);
        b.closeSubpath();
        // From x 5.02353 to 8.97647, the same span as the flat bottom of the bulb's neck. The
        // radius is half the height, which makes the ends round.
        o.base.addRoundedRect(QRectF(5.02353, 13.0455, 3.95294, 0.9545), 0.47725, 0.47725);
        QPainterPath& g = o.gleam;
        g.moveTo(7.17482, 1.39844);
        g.cubicTo(7.3141, 1.39844, 7.44768, 1.45387, 7.54617, 1.55253);
        g.cubicTo(7.64466, 1.6512, 7.69999, 1.78502, 7.69999, 1.92455);
        g.cubicTo(7.69999, 2.06409, 7.64466, 2.19791, 7.54617, 2.29657);
        g.cubicTo(7.44768, 2.39524, 7.3141, 2.45067, 7.17482, 2.45067);
        g.cubicTo(5.52192, 2.45067, 4.12112, 3.61163, 3.84033, 5.17454);
        g.cubicTo(3.81357, 5.30987, 3.73482, 5.42927, 3.62104, 5.50699);
        g.cubicTo(3.50726, 5.58472, 3.36755, 5.61456, 3.23202, 5.59009);
        g.cubicTo(3.09648, 5.56563, 2.97597, 5.4888, 2.89643, 5.37617);
        g.cubicTo(2.81689, 5.26354, 2.7847, 5.12412, 2.80679, 4.98794);
        g.cubicTo(3.17791, 2.92207, 5.01601, 1.39844, 7.17482, 1.39844);
        g.closeSubpath();
        return o;
    }();
    return built;
}

}  // namespace

void paintCustomerStrategyIcon(QPainter& p, const QSizeF& size) {
    const StrategyIconOutlines& o = strategyIconOutlines();
    // Paired with restore(), so the caller gets its painter back with its own scale and render
    // hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A size of 28 × 14 gives factors 2 and 1, so only the width doubles.
    p.scale(size.width() / 14.0, size.height() / 14.0);
    // From the middle of the right edge to the middle of the left edge.
    QLinearGradient fill(QPointF(14, 7), QPointF(0, 7));
    fill.setColorAt(0.0, QColor(0x5369F8));
    // 0.8 of the way from x 14 to 0 is x 2.8; the padding keeps this lighter blue from there to
    // the left edge.
    fill.setColorAt(0.8, QColor(0x90B3F3));
    fill.setSpread(QGradient::PadSpread);
    p.fillPath(o.bulb, fill);
    p.fillPath(o.base, fill);
    // Last, because it lies on top of the bulb.
    p.fillPath(o.gleam, Qt::white);
    p.restore();
}

KeloCustomerStrategyIcon::KeloCustomerStrategyIcon(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

void KeloCustomerStrategyIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCustomerStrategyIcon(p, size());
}

}  // namespace kelo

#include "moc_customer_strategy_icon.cpp"
