/*
 * Builds the row once from a copy of the spec, and later events read that copy: a tap runs its
 * callback, painting draws its line, and a new label replaces both the stored text and the shown
 * one.
 */
#include "pages/reserve/widgets/pre_form_item.h"

#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelo {

PreFormItem::PreFormItem(const PreFormItemSpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    label_ = keloLabel(spec_.label, 14, 600, KeloColor::text, this);
    label_->setObjectName(QStringLiteral("preFormLabel"));
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (spec_.value) {
        // The caller's widget becomes a child of the row here and is deleted with it, so the
        // caller must not delete or reuse it afterwards.
        value_ = spec_.value;
        value_->setParent(this);
        value_->setMaximumWidth(valueWidth);
        row->addWidget(value_, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (spec_.showChevron)
        row->addWidget(new KeloIconView(KeloIcon::chevronRight, 16, KeloColor::secondaryText, this), 0, Qt::AlignVCenter);
    if (spec_.onTap) setCursor(Qt::PointingHandCursor);
}

void PreFormItem::setLabel(const QString& label) {
    spec_.label = label;
    if (label_->text() != label) label_->setText(label);
}

void PreFormItem::onTap() {
    if (spec_.onTap) spec_.onTap();
}

void PreFormItem::paintEvent(QPaintEvent*) {
    if (spec_.noBorder) return;
    QPainter p(this);
    // The line takes the row's last pixel line: at a height of 60 it is y = 59.
    p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::fieldBorder);
}

}  // namespace kelo

#include "moc_pre_form_item.cpp"
