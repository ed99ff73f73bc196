#include "widgets/common/kelo_tabs.h"

#include "widgets/common/kelo_keyed_children.h"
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
    // New labels move the tabs: a held one is tapped where the finger stays.
    setHoldsAcrossRelayout(true);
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

void KeloTabItem::setLook(const Look& look) {
    const bool selected = look.selected;
    Look next = look;
    next.selected = look_.selected;
    if (!next.activeColor.isValid()) next.activeColor = KeloColor::accent;
    look_ = next;
    setFont(KeloTheme::font(look_.fontSize, 600));
    setFixedSize(sizeHint());
    update();
    setSelected(selected);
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
    // The gap after each tab: between the tabs, and once after the last.
    row_->setSpacing(int(std::lround(spec_.itemGap)));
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

KeloTabItem::Look KeloTabs::lookOf(const KeloTabsOption& o) const {
    return {.selected = o.value == spec_.value,
            .label = o.label,
            .fontSize = spec_.fontSize,
            .height = spec_.height,
            .width = spec_.itemWidth,
            .padding = spec_.itemPadding,
            .activeColor = o.activeColor,
            .indicatorWidth = o.indicatorWidth.value_or(2)};
}

void KeloTabs::rebuild() {
    if (!keyed_) {
        row_->addSpacing(int(std::lround(spec_.itemGap)));
        row_->addStretch();
        keyed_ = new KeloKeyedChildren(row_, this);
    }
    // Keyed by the option's value: a tab that stays keeps its widget and
    // takes its new label, so a press on it outlives new counts or a new
    // language, wherever the new labels move it (a tab holds its press
    // across a relayout).
    QStringList keys;
    keys.reserve(spec_.options.size());
    for (const KeloTabsOption& o : std::as_const(spec_.options)) keys << o.value.toString();
    keyed_->update(
        keys,
        [this](int i) {
            auto* item = new KeloTabItem(lookOf(spec_.options[i]), this);
            // The value of the option the tab shows when tapped: the options
            // set again may have given its key another value.
            connect(item, &KeloTapArea::tapped, this, [this, item] {
                if (const qsizetype i = items_.indexOf(item); i >= 0 && i < spec_.options.size())
                    emit changed(spec_.options[i].value);
            });
            return item;
        },
        [this](QWidget* w, int i) { static_cast<KeloTabItem*>(w)->setLook(lookOf(spec_.options[i])); });
    items_.clear();
    for (QWidget* w : keyed_->children()) items_.append(static_cast<KeloTabItem*>(w));
}

void KeloTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), spec_.color.isValid() ? spec_.color : KeloColor::white);
    if (!spec_.noBorder) p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
}

}  // namespace kelo

#include "moc_kelo_tabs.cpp"
