#include "widgets/common/kelo_icon_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelo {

void paintKeloGlyph(QPainter& p, const QRectF& box, KeloGlyph glyph, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Outlines are laid out on a 24-unit grid, like the font's glyphs.
    const qreal u = box.width() / 24.0;
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * u, box.top() + y * u); };
    QPen pen(color, std::max<qreal>(1.0, 1.8 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case KeloGlyphs::close:
            p.drawLine(at(6, 6), at(18, 18));
            p.drawLine(at(18, 6), at(6, 18));
            break;
        case KeloGlyphs::chevronLeft: {
            QPainterPath path(at(15, 6.5));
            path.lineTo(at(9.5, 12));
            path.lineTo(at(15, 17.5));
            p.drawPath(path);
            break;
        }
        default:
            // A glyph this build cannot draw yet: a hollow square marks its place.
            p.drawRect(QRectF(at(5, 5), at(19, 19)));
            break;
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
    const QRectF box((width() - iconSize_) / 2.0, (height() - iconSize_) / 2.0, iconSize_, iconSize_);
    paintKeloGlyph(p, box, glyph_, color_);
}

}  // namespace kelo
