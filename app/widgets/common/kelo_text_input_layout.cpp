/*
 * Lays out a label box, an optional currency symbol and an input widget in one fixed-size row, and
 * paints the frame behind them by hand. The constructor may widen the label box and stores the
 * result in the row's own spec, which painting reads later. The currency text is filled during
 * construction and again on every show.
 */
#include "widgets/common/kelo_text_input_layout.h"

#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelo {

TextInputLayout::TextInputLayout(const TextInputLayoutSpec& spec, QWidget* child, QWidget* parent)
    : QWidget(parent), spec_(spec), label_(new QLabel(spec.label, this)), child_(child) {
    setFixedSize(spec_.width, rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_->setFont(KeloTheme::font(16, 600));
    // A label longer than its box (English) widens the box rather than lose
    // its ends; the field beside it takes what is left of the row.
    spec_.labelWidth = std::max(spec_.labelWidth, label_->fontMetrics().horizontalAdvance(spec_.label) + 2 * 10);
    // A label text 90 wide gives 90 + 20 = 110 instead of the default 72; paintEvent fills this
    // same width.
    label_->setFixedSize(spec_.labelWidth, rowHeight);
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::text.name()));
    row->addWidget(label_);
    row->addSpacing(15);
    if (!spec_.hideCurrency) {
        currency_ = new QLabel(this);
        currency_->setFont(KeloTheme::font(20, 600));
        currency_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::text.name()));
        row->addWidget(currency_);
        refreshCurrency();
    }
    // Without a child, the stretch takes the spare width, so label and symbol stay at the left.
    if (child_) {
        child_->setParent(this);
        row->addWidget(child_, 1);
    } else {
        row->addStretch(1);
    }
    row->addSpacing(20);
}

QString TextInputLayout::currencyText() const { return currency_ ? currency_->text() : QString(); }

void TextInputLayout::refreshCurrency() {
    if (currency_) currency_->setText(CurrencyFormat::symbolByRef(ProviderScope::of(this)));
}

void TextInputLayout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshCurrency();  // the store's setting may have come since
}

void TextInputLayout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-wide outline inside the widget: a row 400 wide is outlined
    // from 0.5 to 399.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 8, 8);
    if (spec_.greyed) p.fillPath(outline, KeloColor::fieldBorder);
    // The label box takes the row's left corners.
    p.save();
    // The clip rounds only the box's left corners. It is dropped before the outline is drawn, or
    // it would cut off the outer half of that stroke.
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, spec_.labelWidth, rowHeight), KeloColor::fieldBorder);
    p.restore();
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

}  // namespace kelo

#include "moc_kelo_text_input_layout.cpp"
