/*
 * Draws a small filled tag with centred text, its look given by a spec that is copied when the tag
 * is made. The constructor sets the font and then fixes the size from it, and painting fills that
 * rectangle with the spec's colours.
 */
#include "pages/order/widgets/detail/order_goods_tags.h"

#include "i18n/label_text.h"
#include "i18n/translations.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelo {

CartGoodsTag::CartGoodsTag(const CartGoodsTagSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(QStringLiteral("cartGoodsTag"));
    // The font must be set before the size is asked for, because sizeHint measures the text with
    // it.
    setFont(KeloTheme::font(10, 700));
    setFixedSize(sizeHint());
}

QString CartGoodsTag::text() const { return spec_.text.value_or(t().checkstand.goodsItem.tempTag); }

QSize CartGoodsTag::sizeHint() const {
    // A set width wins; otherwise the 8 added to the text leaves 4 on each side, as the text is
    // drawn centred. A text 22 wide gives a tag of 30 by 16.
    const int width = spec_.width > 0 ? spec_.width : keloTextWidth(font(), text()) + 8;
    return {width, tagHeight};
}

void CartGoodsTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rounded but for the lower left corner, which sits against the name.
    const QRectF r = rect();
    const qreal k = 4;
    QPainterPath path;
    // Starts in the lower left corner and runs clockwise. The other corners are curves with the
    // corner point as control; closing the path draws the bottom edge back to the square corner.
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + k);
    path.quadTo(r.topLeft(), {r.left() + k, r.top()});
    path.lineTo(r.right() - k, r.top());
    path.quadTo(r.topRight(), {r.right(), r.top() + k});
    path.lineTo(r.right(), r.bottom() - k);
    path.quadTo(r.bottomRight(), {r.right() - k, r.bottom()});
    path.closeSubpath();
    p.fillPath(path, spec_.background);
    p.setPen(spec_.textColor);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace kelo

#include "moc_order_goods_tags.cpp"
