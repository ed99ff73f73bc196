/*
 * Fills font outlines into a given box, for a passive widget and a tappable one. Both store their
 * glyph and colour and call paintKeloGlyph() on each paint. The button lays its pressed veil
 * first, so the glyph stays on top.
 */
#include "widgets/common/kelo_icon_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelo {

void paintKeloGlyph(QPainter& p, const QRectF& box, KeloGlyph glyph, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (const QPainterPath* unit = detail::keloIconPath(glyph)) {
        QTransform toBox;
        // Points are scaled first and then moved, though the calls read the other way: in a 20 by
        // 20 box at (10, 10), the outline's (0.5, 0.5) lands at (20, 20).
        toBox.translate(box.left(), box.top());
        toBox.scale(box.width(), box.height());
        p.fillPath(toBox.map(*unit), color);
    } else {
        // A code point the font does not have: a hollow square marks its place.
        const qreal u = box.width() / 24.0;
        // At 24 px the pen is 1.8 wide; at 12 px it would be 0.9, so the floor of 1 applies.
        p.setPen(QPen(color, std::max<qreal>(1.0, 1.8 * u)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(5 * u, 5 * u, -5 * u, -5 * u));
    }
    p.restore();
}

KeloIconView::KeloIconView(KeloGlyph glyph, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), glyph_(glyph), color_(color) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeloIconView::setColor(const QColor& color) {
    color_ = color;
    update();
}

void KeloIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintKeloGlyph(p, QRectF(rect()), glyph_, color_);
}

KeloGlyphButton::KeloGlyphButton(KeloGlyph glyph, int iconSize, const QColor& color, QWidget* parent)
    : KeloTapArea(parent), glyph_(glyph), iconSize_(iconSize), color_(color) {
    setCursor(Qt::PointingHandCursor);
    resize(iconSize, iconSize);
}

void KeloGlyphButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isPressed()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor veil = color_;
        veil.setAlphaF(0.12);
        p.setBrush(veil);
        const qreal d = std::min(width(), height());
        p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
    }
    // The icon keeps its size when the button is resized: 20 in a 40 by 40 button starts at (10,
    // 10).
    const QRectF box((width() - iconSize_) / 2.0, (height() - iconSize_) / 2.0, iconSize_, iconSize_);
    paintKeloGlyph(p, box, glyph_, color_);
}

}  // namespace kelo

#include "moc_kelo_icon_glyph.cpp"
