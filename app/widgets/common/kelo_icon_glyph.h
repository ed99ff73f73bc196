#pragma once
// Pictograms of the application's icon font ("kelopad"), by code point (the
// named icons are in kelo_icon.h).
//
// paintKeloGlyph() is the one place that turns a code point into pixels: it
// fills the glyph's outline from the font, scaled to the box.
#include <QColor>
#include <QRectF>
#include <QWidget>

#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

class QPainter;

namespace kelo {

namespace KeloGlyphs = KeloIcon;

// Draws `glyph` filling the square `box` in `color`.
void paintKeloGlyph(QPainter& painter, const QRectF& box, KeloGlyph glyph, const QColor& color);

// A glyph at a fixed size and colour, as an element of a layout.
class KeloIconView : public QWidget {
    Q_OBJECT
public:
    KeloIconView(KeloGlyph glyph, int size, const QColor& color, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    KeloGlyph glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloGlyph glyph_;
    QColor color_;
};

// A tappable glyph (the close icon of dialogs and drawers): the icon centred in
// the button's box.
class KeloGlyphButton : public KeloTapArea {
    Q_OBJECT
public:
    KeloGlyphButton(KeloGlyph glyph, int iconSize, const QColor& color, QWidget* parent = nullptr);
    KeloGlyph glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloGlyph glyph_;
    int iconSize_;
    QColor color_;
};

}  // namespace kelo
