/*
 * Builds the small shared rows of the order detail: a label beside its value, a link that runs a
 * callback, and a chip with a count. The label row keeps its spec, because a later label change
 * measures again from the stored width. A caller lining up several rows first asks for a common
 * column width and passes it to each of them. The link colour is shared by the link and the chip.
 */
#include "pages/order/widgets/detail/order_info_item.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

int OrderInfoItem::labelColumnWidth(const QStringList& labels, int atLeast, bool bold) {
    const QFont font = KeloTheme::font(14, bold ? 600 : 400);
    int width = atLeast;
    // Measured with the colon and 2 spare, as showLabel does, so a row given this width does not
    // grow past it. With at least 72 asked for, a widest label of 90 gives 92 and one of 200 gives
    // 160.
    for (const QString& label : labels)
        width = std::max(width, keloTextWidth(font, label + t().widgets.calendarFilter.labelColon) + 2);
    return std::min(width, kMaxLabelWidth);
}

OrderInfoItem::OrderInfoItem(const OrderInfoItemSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    const int weight = spec.bold ? 600 : 400;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Created empty and filled by showLabel, which sets the text and the column width together.
    label_ = keloLabel(QString(), 14, weight, KeloColor::secondaryText, this);
    showLabel();
    label_->setAlignment(spec.labelAlignment | Qt::AlignTop);
    label_->setWordWrap(true);
    row->addWidget(label_, 0, Qt::AlignTop);
    // A ready-made widget takes the place of the value text; value, colour and line limit of the
    // spec are then not drawn, though valueText still answers the spec's value.
    if (spec.valueWidget) {
        value_ = spec.valueWidget;
        value_->setParent(this);
    } else {
        value_ = new OrderClampedText(spec.value, KeloTheme::font(14, weight), spec.valueColor.value_or(KeloColor::text),
                                      spec.maxLines, this);
    }
    // The value column has the only stretch, so it takes the width left over by the label, the gap
    // and the trailing widget.
    row->addWidget(value_, 1, Qt::AlignTop);
    if (!spec.noEndGap) row->addSpacing(endGap);
    if (spec.trailingWidget) {
        spec.trailingWidget->setParent(this);
        row->addWidget(spec.trailingWidget, 0, Qt::AlignTop);
    }
}

QString OrderInfoItem::labelText() const { return label_->text(); }

void OrderInfoItem::setLabel(const QString& label) {
    spec_.label = label;
    showLabel();
}

void OrderInfoItem::showLabel() {
    // The colon follows the language: "：" in Chinese, ": " in English.
    const QString text = spec_.label + t().widgets.calendarFilter.labelColon;
    if (label_->text() != text) label_->setText(text);
    // The label column keeps its set width unless the label needs more (the
    // English labels run longer): then it grows to the label, up to a cap
    // beyond which the label wraps.
    const int needed = keloTextWidth(label_->font(), text) + 2;
    // With a set width of 84, a need of 60 keeps 84, 110 widens to 110, and 200 stops at 160 and
    // wraps. The cap limits growth only: a set width above 160 stays.
    label_->setFixedWidth(std::max(spec_.labelWidth, std::min(needed, kMaxLabelWidth)));
}

const QColor ChildPageInlet::linkColor{0x53, 0x69, 0xF8};

ChildPageInlet::ChildPageInlet(const QString& text, std::function<void()> onTap, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("childPageInlet"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = keloLabel(text, 14, 400, color, this);
    row->addWidget(label);
    row->addWidget(new KeloIconView(KeloIcon::chevronRight, 12, color, this));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChildPageInlet::tap() {
    // The callback may be empty, and calling an empty std::function throws.
    if (onTap_) onTap_();
}

void ChildPageInlet::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the link does nothing, so a press can be called off by dragging away.
    if (rect().contains(event->position().toPoint())) tap();
}

OrderCountTag::OrderCountTag(qint64 count, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orderCountTag"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 1, 6, 1);
    label_ = keloLabel(t().order.detail.orderCountTag(QString::number(count)), 12, 400, ChildPageInlet::linkColor, this);
    row->addWidget(label_);
    // A plain QWidget subclass does not draw its style sheet border without this attribute. The
    // sheet selects by object name, which keeps the border off the label inside; the name set
    // above must match it.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#orderCountTag { border: 1px solid #5369F8; border-radius: 2px; }"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString OrderCountTag::text() const { return label_->text(); }

}  // namespace kelo

#include "moc_order_info_item.cpp"
