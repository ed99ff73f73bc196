/*
 * Draws dashed separators, one of them with a caption, and turns hexadecimal text into colours.
 * Both widgets fix their size at construction and stroke through drawDashes; the captioned one
 * then paints its text box over the dashes. Its box, width and font come from one chain of
 * helpers, so measuring and painting agree.
 */
#include "widgets/common/kelo_lines.h"

#include "utils/format/date_format.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>

#include <cmath>

namespace kelo {

namespace {

void drawDashes(QPainter& p, qreal x0, qreal x1, qreal y, const QColor& color) {
    QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dash lengths in pen widths, so the width of 1 makes them pixels.
    pen.setDashPattern({qreal(KeloMetric::dashLength), qreal(KeloMetric::dashGap)});
    p.setPen(pen);
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

}  // namespace

KeloDottedLine::KeloDottedLine(int width, QWidget* parent) : QWidget(parent) { setFixedSize(width, 1); }

void KeloDottedLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Half a pixel down is the middle of the widget's single pixel row.
    drawDashes(p, 0, width(), 0.5, KeloColor::controlBorder);
}

KeloCutLine::KeloCutLine(const KeloCutLineSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    const QMargins& m = spec.margin;
    setFixedSize(spec.width + m.left() + m.right(), m.top() + m.bottom());
}

void KeloCutLine::setText(const QString& text) {
    if (text == spec_.text) return;
    spec_.text = text;
    update();
}

QFont KeloCutLine::captionFont() const { return spec_.textFont.value_or(KeloTheme::font(14)); }

int KeloCutLine::captionWidth() const {
    if (spec_.text.isEmpty()) return 0;
    const QFont f = captionFont();
    // pixelSize() is -1 for a font set in points; at 96 dots per inch 12 points give 16 pixels.
    const qreal size = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
    // The application's width estimate of a label, not the font's measure.
    return int(std::lround(stringWidth(spec_.text, size) + 32));
}

QRect KeloCutLine::captionRect() const {
    const int w = captionWidth();
    if (w <= 0) return {};
    // Ten pixels above the line and twenty high, so the line runs through the middle.
    return QRect((spec_.width - w) / 2, spec_.margin.top() - 10, w, 20);
}

void KeloCutLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QMargins& m = spec_.margin;
    drawDashes(p, m.left(), m.left() + spec_.width, m.top(), spec_.color.isValid() ? spec_.color : KeloColor::controlBorder);
    const QRect caption = captionRect();
    if (caption.isEmpty()) return;
    // Covers the dashes behind the caption, so it must follow drawDashes.
    p.fillRect(caption, KeloColor::white);
    p.setFont(captionFont());
    p.setPen(spec_.textColor.isValid() ? spec_.textColor : KeloColor::text);
    p.drawText(caption.adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextDontClip, spec_.text);
}

QColor keloHexColor(const QString& text, const QColor& fallback) {
    QString hex = text.toUpper().remove(QLatin1Char('#'));
    // Six digits get full opacity: "5369F8" becomes "FF5369F8".
    if (hex.size() == 6) hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8) return fallback;
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgba(argb) : fallback;
}

}  // namespace kelo

#include "moc_kelo_lines.cpp"
