/*
 * Provides the white frame of a settlement column with a one-pixel line down its right edge; fill
 * sets a host to a fixed width, puts the frame in it and returns the frame's layout for the
 * caller's content.
 */
#include "pages/settlement/page/components/settlement_bordered_column.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

const QColor SettlementBorderedColumn::borderColor{0xE5, 0xE6, 0xEB};

SettlementBorderedColumn::SettlementBorderedColumn(QWidget* parent) : QWidget(parent), line_(new QWidget(this)) {
    line_->setAutoFillBackground(true);
    QPalette pal = line_->palette();
    pal.setColor(QPalette::Window, borderColor);
    line_->setPalette(pal);
    line_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QVBoxLayout* SettlementBorderedColumn::fill(QWidget* host, int width) {
    host->setFixedWidth(width);
    auto* frame = new SettlementBorderedColumn(host);
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void SettlementBorderedColumn::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

void SettlementBorderedColumn::resizeEvent(QResizeEvent*) {
    // The line is a child widget over the last pixel column, raised so that content reaching the
    // full width does not cover it.
    line_->setGeometry(width() - 1, 0, 1, height());
    line_->raise();
}

}  // namespace kelo

#include "moc_settlement_bordered_column.cpp"
