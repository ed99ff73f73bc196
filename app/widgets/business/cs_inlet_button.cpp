/*
 * Paints a square button with an icon above a caption, choosing its colours from the type text at
 * every paint, so that the setters only store a value and ask for a repaint.
 */
#include "widgets/business/cs_inlet_button.h"

#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>

namespace kelo {

namespace {

const QColor kLightFill{0xDA, 0xDE, 0xFF};
const QColor kDisabledFill{0xC9, 0xCD, 0xD4};

}  // namespace

CsInletButton::CsInletButton(KeloGlyph icon, const QString& type, const QString& caption, QWidget* parent)
    : KeloTapArea(parent), icon_(icon), type_(type), caption_(caption) {
    setObjectName(QStringLiteral("CsInletButton"));
    setFixedSize(side, side);
}

void CsInletButton::setType(const QString& type) {
    type_ = type;
    update();
}

void CsInletButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

QColor CsInletButton::background() const {
    if (type_ == u"dark") return KeloColor::accent;
    if (type_ == u"disabled") return kDisabledFill;
    return kLightFill;
}

QColor CsInletButton::foreground() const {
    if (type_ == u"dark") return KeloColor::onPrimary;
    if (type_ == u"disabled") return KeloColor::secondaryText;
    return KeloColor::accent;
}

void CsInletButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = background();
    // A press divides the brightness by 1.12 for every type, so a "disabled" button shows it too.
    if (isPressed()) fill = fill.darker(112);
    KeloTheme::fillRounded(p, QRectF(rect()), 4, fill);
    // The icon (19 in a 20 box) above the 8-point caption (line height 1.375), 1 apart.
    const qreal captionHeight = 8 * 1.375;
    // With a height of 40 and a caption of 11 this is (40 - 20 - 1 - 11) / 2 = 4: the icon box
    // spans 4 to 24 and the caption 25 to 36.
    const qreal top = (height() - 20 - 1 - captionHeight) / 2;
    paintKeloGlyph(p, QRectF((width() - 19) / 2.0, top + 0.5, 19, 19), icon_, foreground());
    QFont font = KeloTheme::font(8);
    p.setFont(font);
    p.setPen(foreground());
    // A caption wider than the button is cut with an ellipsis instead of being clipped at both
    // ends by the centring.
    const QString text = QFontMetrics(font).elidedText(caption_, Qt::ElideRight, width());
    p.drawText(QRectF(0, top + 21, width(), captionHeight), Qt::AlignCenter, text);
}

}  // namespace kelo

#include "moc_cs_inlet_button.cpp"
