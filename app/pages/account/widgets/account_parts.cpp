/*
 * Draws the tappable link and puts together the labels, column and button description that the
 * cards place. AccountLink takes its font from the same theme call when it measures and when it
 * paints, so its size hint fits the drawn text. The free functions only build and return: texts,
 * signals and changes of state are left to the caller.
 */
#include "pages/account/widgets/account_parts.h"

#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPainter>

namespace kelo {

AccountLink::AccountLink(const QString& text, qreal fontSize, QWidget* parent)
    : KeloTapArea(parent), text_(text), fontSize_(fontSize), color_(KeloColor::accent) {
    setCursor(Qt::PointingHandCursor);
    // Fixed both ways keeps a layout from stretching the link, so the area that takes taps stays
    // as large as sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AccountLink::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    // The size hint depends on the text: updateGeometry() tells a surrounding layout, adjustSize()
    // resizes the link itself.
    updateGeometry();
    adjustSize();
    update();
}

void AccountLink::setColor(const QColor& color) {
    color_ = color;
    update();
}

void AccountLink::setWeight(int weight) {
    if (weight_ == weight) return;
    weight_ = weight;
    updateGeometry();
    update();
}

QSize AccountLink::sizeHint() const {
    const QFont font = KeloTheme::font(fontSize_, weight_);
    return QSize(keloTextWidth(font, text_), QFontMetrics(font).height());
}

void AccountLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(KeloTheme::font(fontSize_, weight_));
    p.setPen(isPressed() ? color_.darker(120) : color_);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

QLabel* accountLabel(qreal fontSize, const QColor& color, int weight, QWidget* parent) {
    return keloLabel({}, fontSize, weight, color, parent);
}

AccountHeading addAccountHeading(QVBoxLayout* column) {
    // The labels become children of the widget the layout is installed on, as accountColumn() sets
    // it up; a layout without one gives them no parent.
    QWidget* parent = column->parentWidget();
    auto* title = accountLabel(24, KeloColor::text, 600, parent);
    title->setObjectName(QStringLiteral("cardTitle"));
    auto* subtitle = accountLabel(16, KeloColor::secondaryText, 400, parent);
    subtitle->setObjectName(QStringLiteral("cardSubtitle"));
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(subtitle);
    return {title, subtitle};
}

QVBoxLayout* accountColumn(QWidget* card, int width, int top, int bottom) {
    auto* outer = new QHBoxLayout(card);
    outer->setContentsMargins(0, top, 0, bottom);
    auto* column = new QWidget(card);
    column->setFixedWidth(width);
    // Equal stretches on both sides share the spare width, which centres the fixed-width column.
    outer->addStretch(1);
    outer->addWidget(column);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

KeloButtonSpec accountPrimarySpec(bool ready, const QString& text, QSize size) {
    return {.type = KeloButtonType::primary,
            .text = text,
            .size = size,
            .fontSize = 20,
            .fillColor = ready ? KeloColor::accent : KeloColor::primaryDisabledFill,
            .textColor = KeloColor::white,
            .radius = 8};
}

}  // namespace kelo

#include "moc_account_parts.cpp"
