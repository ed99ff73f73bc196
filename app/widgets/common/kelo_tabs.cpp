#include "widgets/common/kelo_tabs.h"

#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace kelo {

KeloTabItem::KeloTabItem(const Look& look, QWidget* parent)
    : KeloTapArea(parent), look_(look), anim_(new QVariantAnimation(this)), progress_(look.selected ? 1 : 0) {
    if (!look_.activeColor.isValid()) look_.activeColor = KeloColor::accent;
    anim_->setDuration(200);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
    setFont(KeloTheme::font(look_.fontSize, 600));
    setFixedSize(sizeHint());
}

void KeloTabItem::setSelected(bool selected) {
    if (selected == look_.selected) return;
    look_.selected = selected;
    anim_->stop();
    anim_->setStartValue(progress_);
    anim_->setEndValue(selected ? 1.0 : 0.0);
    anim_->start();
}

QColor KeloTabItem::labelColor() const { return look_.selected ? look_.activeColor : KeloColor::secondaryText; }

QSize KeloTabItem::sizeHint() const {
    const int h = int(std::lround(look_.height));
    if (look_.width) return {int(std::lround(*look_.width)), h};
    return {keloTextWidth(font(), look_.label) + look_.padding.left() + look_.padding.right(), h};
}

void KeloTabItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(KeloTheme::blend(KeloColor::secondaryText, look_.activeColor, progress_));
    p.drawText(rect().marginsRemoved(look_.padding), Qt::AlignCenter, look_.label);
    // The underline is always the accent; only its opacity animates.
    QColor line = KeloColor::accent;
    line.setAlphaF(progress_);
    const qreal w = look_.indicatorWidth;
    p.fillRect(QRectF(0, height() - w, width(), w), line);
}

KeloTabs::KeloTabs(const KeloTabsSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    row_ = new QHBoxLayout(this);
    row_->setSpacing(0);
    const QMargins pad = spec_.padding.value_or(QMargins(12, 0, 12, 0));
    row_->setContentsMargins(pad);
    setFixedHeight(int(std::lround(spec_.height)));
    if (spec_.width) setFixedWidth(int(std::lround(*spec_.width)));
    rebuild();
}

void KeloTabs::setValue(const QVariant& value) {
    spec_.value = value;
    for (int i = 0; i < items_.size(); ++i) items_[i]->setSelected(spec_.options[i].value == value);
}

void KeloTabs::setOptions(const QList<KeloTabsOption>& options) {
    spec_.options = options;
    rebuild();
}

void KeloTabs::rebuild() {
    // The tapped tab may be among them: it goes once its tap is over.
    for (QWidget* item : std::as_const(items_)) {
        item->hide();
        item->deleteLater();
    }
    items_.clear();
    while (QLayoutItem* it = row_->takeAt(0)) delete it;
    for (const KeloTabsOption& o : spec_.options) {
        auto* item = new KeloTabItem({.selected = o.value == spec_.value,
                                      .label = o.label,
                                      .fontSize = spec_.fontSize,
                                      .height = spec_.height,
                                      .width = spec_.itemWidth,
                                      .padding = spec_.itemPadding,
                                      .activeColor = o.activeColor,
                                      .indicatorWidth = o.indicatorWidth.value_or(2)},
                                     this);
        const QVariant v = o.value;
        connect(item, &KeloTapArea::tapped, this, [this, v] { emit changed(v); });
        row_->addWidget(item);
        row_->addSpacing(int(std::lround(spec_.itemGap)));
        items_.append(item);
    }
    row_->addStretch();
}

void KeloTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), spec_.color.isValid() ? spec_.color : KeloColor::white);
    if (!spec_.noBorder) p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
}

}  // namespace kelo

#include "moc_kelo_tabs.cpp"
