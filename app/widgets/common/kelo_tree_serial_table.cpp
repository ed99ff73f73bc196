#include "widgets/common/kelo_tree_serial_table.h"

#include "utils/decimal.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

namespace {

// The tappable row over its 1-unit line.
class RowArea : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::fieldBorder);
    }
};

// The lead cell: the indentation, the arrow box (32 × 38) and the serial.
class LeadCell : public QWidget {
public:
    LeadCell(int level, bool arrow, std::optional<QString> serial, const QFont& font, const QColor& color,
             const qreal* turn, QWidget* parent)
        : QWidget(parent), level_(level), arrow_(arrow), serial_(std::move(serial)), color_(color), turn_(turn) {
        setFont(font);
        setFixedSize(serial_ ? 80 : level * KeloTreeSerialTable::indentStep + 32, 38);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int x = level_ * KeloTreeSerialTable::indentStep;
        if (arrow_) {
            const QRectF box(x + 4, 7, 24, 24);
            p.save();
            p.translate(box.center());
            p.rotate(*turn_ * 360);
            p.translate(-box.center());
            paintKeloGlyph(p, box, KeloIcon::arrowDownS, KeloColor::secondaryText);
            p.restore();
        }
        if (serial_) {
            p.setFont(font());
            p.setPen(color_);
            p.drawText(QRect(x + 32, 0, width() - x - 32, height()), Qt::AlignLeft | Qt::AlignVCenter, *serial_);
        }
    }

private:
    int level_;
    bool arrow_;
    std::optional<QString> serial_;
    QColor color_;
    const qreal* turn_;
};

}  // namespace

KeloTreeSerialTable::KeloTreeSerialTable(const KeloTreeSerialTableSpec& spec, QWidget* parent)
    : QWidget(parent),
      spec_(spec),
      expanded_(spec.initiallyExpanded),
      heightAnim_(new QVariantAnimation(this)),
      arrowAnim_(new QVariantAnimation(this)) {
    height_ = expanded_ ? int(spec_.item.children.size() + 1) * rowHeight : rowHeight;
    arrowTurn_ = expanded_ ? 0.5 : 0;
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->setAlignment(Qt::AlignTop);
    heightAnim_->setDuration(200);
    connect(heightAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setFixedHeight(v.toInt()); });
    arrowAnim_->setDuration(200);
    connect(arrowAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        arrowTurn_ = v.toReal();
        if (row_) row_->update();
    });
    setFixedHeight(height_);
    buildRow();
    if (expanded_) showNested(true);
}

void KeloTreeSerialTable::buildRow() {
    delete row_;
    const bool top = spec_.level == 0;
    const QFont font = KeloTheme::font(12, top ? 600 : 400);
    const QColor color = spec_.level > 1 ? KeloColor::secondaryText : KeloColor::text;
    auto* row = new RowArea(this);
    row->setFixedHeight(rowHeight);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 1);
    h->setSpacing(0);
    const KeloTreeSerialTableItem& it = spec_.item;
    h->addWidget(new LeadCell(spec_.level, !it.children.isEmpty(), it.serial, font, color, &arrowTurn_, row));
    auto* labelCell = new QWidget(row);
    labelCell->setFixedWidth(int(it.labelWidth));
    labelCell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lc = new QHBoxLayout(labelCell);
    lc->setContentsMargins(spec_.level * indentStep, 0, 0, 0);
    lc->addWidget(new KeloElidedLabel(it.name, font, color, labelCell));
    h->addWidget(labelCell);
    if (it.subValueWidget) {
        if (QWidget* w = it.subValueWidget()) h->addWidget(w);
    } else if (it.subValueText) {
        auto* sub = new KeloElidedLabel(*it.subValueText, font, KeloColor::secondaryText, row);
        sub->setFixedWidth(keloTextWidth(font, *it.subValueText) + 1);
        h->addWidget(sub);
    }
    if (spec_.valueAtEnd) h->addStretch();
    auto* value = new KeloElidedLabel(valueShown(), font, color, row);
    value->setFixedWidth(it.valueWidth ? int(*it.valueWidth) : keloTextWidth(font, valueShown()) + 1);
    h->addWidget(value);
    h->addSpacing(12);
    if (!spec_.valueAtEnd) h->addStretch();
    connect(row, &KeloTapArea::tapped, this, &KeloTreeSerialTable::toggle);
    column_->insertWidget(0, row);
    row_ = row;
}

int KeloTreeSerialTable::leadWidth() const { return spec_.item.serial ? 80 : spec_.level * indentStep + 32; }

QString KeloTreeSerialTable::valueShown() const {
    return spec_.item.valueText ? *spec_.item.valueText : Decimal::dropZero(Number(spec_.item.value));
}

void KeloTreeSerialTable::showNested(bool show) {
    qDeleteAll(nested_);
    nested_.clear();
    if (!show) return;
    for (const KeloTreeSerialTableItem& child : spec_.item.children) {
        auto* t = new KeloTreeSerialTable({.item = child, .level = spec_.level + 1, .valueAtEnd = spec_.valueAtEnd}, this);
        connect(t, &KeloTreeSerialTable::heightChanged, this, &KeloTreeSerialTable::onNestedHeightChanged);
        column_->addWidget(t);
        nested_.append(t);
    }
}

void KeloTreeSerialTable::animateTo(int height) {
    heightAnim_->stop();
    heightAnim_->setStartValue(this->height());
    heightAnim_->setEndValue(height);
    heightAnim_->start();
}

void KeloTreeSerialTable::toggle() {
    const int children = int(spec_.item.children.size());
    expanded_ = !expanded_;
    const int before = height_;
    height_ = expanded_ ? (children + 1) * rowHeight : rowHeight;
    // Unfolding shows the nested rows at once, in a box that grows to them;
    // folding shrinks the box first and then removes them.
    if (expanded_) showNested(true);
    animateTo(height_);
    if (!expanded_) {
        if (children == 0) {
            showNested(false);
        } else {
            auto conn = std::make_shared<QMetaObject::Connection>();
            *conn = connect(heightAnim_, &QVariantAnimation::finished, this, [this, conn] {
                disconnect(*conn);
                if (!expanded_) showNested(false);
            });
        }
    }
    arrowAnim_->stop();
    arrowAnim_->setStartValue(arrowTurn_);
    arrowAnim_->setEndValue(expanded_ ? 0.5 : 0.0);
    arrowAnim_->start();
    if (height_ != before) emit heightChanged(height_ - before);
}

void KeloTreeSerialTable::onNestedHeightChanged(int delta) {
    height_ += delta;
    animateTo(height_);
    emit heightChanged(delta);
}

void KeloTreeSerialTable::setItem(const KeloTreeSerialTableItem& item) {
    const bool collapse = item.children.size() != spec_.item.children.size();
    spec_.item = item;
    if (collapse && expanded_) {
        expanded_ = false;
        const int before = height_;
        height_ = rowHeight;
        arrowTurn_ = 0;
        heightAnim_->stop();
        setFixedHeight(height_);
        showNested(false);
        emit heightChanged(height_ - before);
    } else if (expanded_) {
        showNested(true);
    }
    buildRow();
}

}  // namespace kelo

#include "moc_kelo_tree_serial_table.cpp"
