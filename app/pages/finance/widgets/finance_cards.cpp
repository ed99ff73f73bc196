#include "pages/finance/widgets/finance_cards.h"

#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

int financeCardWidthCalc() { return (KeloScale::screenSize().width() - 24 - 24) / 4; }

FinanceSimpleDataCard::FinanceSimpleDataCard(const QString& label, const QString& hint, const QString& value,
                                             QWidget* parent)
    : QWidget(parent), rawLabel_(label) {
    setObjectName(u"FinanceSimpleDataCard"_s);
    setFixedSize(financeCardWidthCalc(), kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 13);
    column->setSpacing(0);

    auto* line = new QWidget;
    line->setFixedHeight(20);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    label_ = keloLabel(CurrencyFormat::runtimeCurrencyText(label), 14, 600, KeloColor::text, line);
    label_->setTextFormat(Qt::PlainText);
    row->addWidget(label_);
    auto* icon = new KeloIconView(KeloIcon::helpCircle, 16, KeloColor::secondaryText, line);
    row->addWidget(icon);
    row->addStretch(1);
    // The whole line opens the hint, an empty one too.
    hint_ = new KeloPopup(line, hint, kHintWidth, true, false, this);
    hint_->setObjectName(u"financeCardHint"_s);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(hint_);
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(10);
    value_ = keloLabel(value, 20, 600, KeloColor::text, this);
    value_->setTextFormat(Qt::PlainText);
    value_->setFixedHeight(28);
    column->addWidget(value_);
    column->addStretch(1);
}

QString FinanceSimpleDataCard::label() const { return label_->text(); }
QString FinanceSimpleDataCard::value() const { return value_->text(); }

void FinanceSimpleDataCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The store's symbol once the card sits in a scope.
    if (ProviderScope* scope = ProviderScope::of(this))
        label_->setText(CurrencyFormat::runtimeCurrencyTextByRef(scope, rawLabel_));
}

void FinanceSimpleDataCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace kelo
