#include "pages/order/widgets/refund/refund_price_table_item.h"

#include "utils/decimal.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace kelo {

QString RefundPriceTableItem::plainAmount(double value) {
    // Amounts are cents; a figure summed in floating point reads as its cents.
    return Decimal::dropZero(Number(std::round(value * 100) / 100));
}

RefundPriceTableItem::RefundPriceTableItem(const RefundPriceTableItemSpec& spec, QWidget* parent)
    : QWidget(parent), alwaysShow_(spec.alwaysShow) {
    setObjectName(QStringLiteral("refundPriceTableItem"));
    setFixedSize(kWidth, kHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    label_ = keloLabel(spec.label, 14, spec.bold ? 600 : 400, KeloColor::text, this);
    label_->setFixedWidth(kLabelWidth);
    label_->setWordWrap(true);
    // Two lines at most: a longer tender name is cut rather than pushing the row taller.
    label_->setMaximumHeight(label_->fontMetrics().lineSpacing() * 2);
    h->addWidget(label_);

    refundable_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
    refundable_->setFixedWidth(kRefundableWidth);
    refundable_->setAlignment(Qt::AlignCenter);
    h->addWidget(refundable_);

    auto* end = new QWidget(this);
    end->setFixedWidth(kRefundWidth);
    auto* eh = new QHBoxLayout(end);
    eh->setContentsMargins(0, 0, 0, 0);
    eh->addStretch(1);
    if (spec.input) {
        input_ = spec.input;
        input_->setParent(end);
        eh->addWidget(input_, 0, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        refund_ = keloLabel(QString(), 14, 600, KeloColor::text, end);
        refund_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        eh->addWidget(refund_);
    }
    h->addWidget(end);
    h->addStretch(1);
    setAmounts(spec.refundable, spec.refund);
}

void RefundPriceTableItem::setAmounts(double refundable, double refund) {
    refundable_->setText(plainAmount(refundable));
    if (refund_) refund_->setText(plainAmount(refund));
    shown_ = alwaysShow_ || refundable > 0;
    applyVisibility();
}

void RefundPriceTableItem::setLabel(const QString& label) {
    if (label_->text() != label) label_->setText(label);
}

void RefundPriceTableItem::applyVisibility() {
    // Hidden explicitly, so a parent shown later does not bring an empty row back.
    if (!shown_) {
        hide();
    } else if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        // A row without a parent is not shown as a window: it only stops
        // counting as hidden on purpose, and shows with the parent it joins.
        if (parentWidget()) show();
        else setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
}

QString RefundPriceTableItem::labelText() const { return label_->text(); }
QString RefundPriceTableItem::refundableText() const { return refundable_->text(); }
QString RefundPriceTableItem::refundText() const { return refund_ ? refund_->text() : QString(); }

}  // namespace kelo

#include "moc_refund_price_table_item.cpp"
