/*
 * Sizes and paints a small rounded label from one spec kept by the widget. The width comes from
 * the text's length, not from font metrics, and becomes a fixed size. The setters change the spec
 * first, then resize or repaint, and painting reads the spec back.
 */
#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"

#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelo {

ThirdPartyCouponTag::ThirdPartyCouponTag(const ThirdPartyCouponTagSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    setObjectName(QStringLiteral("thirdPartyCouponTag"));
    setFont(KeloTheme::font(12));
    // A long coupon name is cut at the maximum width by design.
    setProperty("keloElides", true);
    setFixedSize(sizeHint());
}

int ThirdPartyCouponTag::widthFor(const QString& text, int maxWidth) {
    if (text.isEmpty()) return 0;
    // Five characters give 5 * 12 + 20 = 80; fifteen give 200, which a maxWidth of 140 cuts to
    // 140.
    return std::min<int>(int(text.size()) * 12 + 20, maxWidth);
}

QSize ThirdPartyCouponTag::sizeHint() const {
    const int w = widthFor(spec_.text, spec_.maxWidth);
    return {w, w > 0 ? tagHeight : 0};
}

void ThirdPartyCouponTag::setSelected(bool selected) {
    // An unset flag counts as false, so clearing a tag that was never selected repaints nothing.
    if (spec_.selected.value_or(false) == selected) return;
    spec_.selected = selected;
    update();
}

void ThirdPartyCouponTag::setText(const QString& text) {
    if (spec_.text == text) return;
    spec_.text = text;
    setFixedSize(sizeHint());
    update();
}

void ThirdPartyCouponTag::paintEvent(QPaintEvent*) {
    if (spec_.text.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), 2, 2);
    p.fillPath(body, background());
    // The two notches, half outside the tag: only their inner halves show.
    p.setPen(Qt::NoPen);
    p.setBrush(notchColor());
    const qreal r = notch / 2.0;
    // With notch 6, r is 3 and the centre lies at y = 11, halfway down the 22 high tag.
    p.drawEllipse(QPointF(0, 8 + r), r, r);
    p.drawEllipse(QPointF(width(), 8 + r), r, r);
    p.setPen(spec_.textColor.value_or(defaultText));
    p.setFont(font());
    p.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignCenter, keloElide(font(), spec_.text, width() - 20));
}

}  // namespace kelo

#include "moc_third_party_coupon_tag.cpp"
