/*
 * Shows one item as a row and its children as further tables of the same class below it, so a tree
 * folds level by level. Each table keeps its target height in height_, and an animation brings the
 * widget there. A tap changes the target and emits the difference, which the parent adds to its
 * own target and passes further up, so the ancestors make room too. New data enters through
 * setItem(), which refreshes the widgets in place where the parts match and otherwise rebuilds the
 * row.
 */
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
        // The line takes the lowest unit of the row, which buildRow() keeps free with a bottom
        // margin of 1.
        p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::fieldBorder);
    }
};

// The lead cell: the indentation, the arrow box (32 × 38) and the serial.
class LeadCell : public QWidget {
public:
    // turn points at the table's arrowTurn_ and is read at each paint, so the number must outlive
    // the cell, and the arrow follows a change at the next repaint.
    LeadCell(int level, bool arrow, std::optional<QString> serial, const QFont& font, const QColor& color,
             const qreal* turn, QWidget* parent)
        : QWidget(parent), level_(level), arrow_(arrow), serial_(std::move(serial)), color_(color), turn_(turn) {
        setFont(font);
        // With a serial the cell is 80 wide at every level, so deeper levels leave the serial less
        // room; without one it is just the indentation and the arrow box. leadWidth() repeats this
        // formula, so change both together.
        setFixedSize(serial_ ? 80 : level * KeloTreeSerialTable::indentStep + 32, 38);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setSerial(std::optional<QString> serial) {
        if (serial == serial_) return;
        serial_ = std::move(serial);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int x = level_ * KeloTreeSerialTable::indentStep;
        if (arrow_) {
            const QRectF box(x + 4, 7, 24, 24);
            p.save();
            p.translate(box.center());
            // The turn is a fraction of a full circle: 0.5 * 360 = 180 degrees points the arrow
            // up. The two translations make it spin about the centre of its box.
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
    // One row for the item and one for each child: three children give 4 * rowHeight.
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
    // The lead cell, labels and sub-value widget go with the row, so every pointer to them is set
    // anew below; sub_ and subWidget_ are cleared because the new item may have neither.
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
    auto* lead = new LeadCell(spec_.level, !it.children.isEmpty(), it.serial, font, color, &arrowTurn_, row);
    lead_ = lead;
    h->addWidget(lead);
    auto* labelCell = new QWidget(row);
    labelCell->setFixedWidth(int(it.labelWidth));
    labelCell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lc = new QHBoxLayout(labelCell);
    lc->setContentsMargins(spec_.level * indentStep, 0, 0, 0);
    name_ = new KeloElidedLabel(it.name, font, color, labelCell);
    lc->addWidget(name_);
    h->addWidget(labelCell);
    sub_ = nullptr;
    subWidget_ = nullptr;
    if (it.subValueWidget) {
        // The factory may return null; the row then has no sub-value, and subValueText is not used
        // in its place.
        if (QWidget* w = it.subValueWidget()) {
            h->addWidget(w);
            subWidget_ = w;
        }
    } else if (it.subValueText) {
        sub_ = new KeloElidedLabel(*it.subValueText, font, KeloColor::secondaryText, row);
        h->addWidget(sub_);
    }
    // A stretch before the value pushes it to the right edge, less the 12 of spacing; a stretch
    // after it keeps it next to the cells on its left.
    if (spec_.valueAtEnd) h->addStretch();
    value_ = new KeloElidedLabel(valueShown(), font, color, row);
    h->addWidget(value_);
    h->addSpacing(12);
    if (!spec_.valueAtEnd) h->addStretch();
    connect(row, &KeloTapArea::tapped, this, &KeloTreeSerialTable::toggle);
    // Position 0 keeps a rebuilt row above the nested tables already in the column.
    column_->insertWidget(0, row);
    row_ = row;
    showTexts();
}

void KeloTreeSerialTable::showTexts() {
    const KeloTreeSerialTableItem& it = spec_.item;
    static_cast<LeadCell*>(lead_)->setSerial(it.serial);
    name_->setText(it.name);
    name_->setMaxLines(it.labelLines);
    if (sub_ && it.subValueText) {
        sub_->setText(*it.subValueText);
        sub_->setFixedWidth(keloTextWidth(sub_->font(), *it.subValueText) + 1);
    }
    value_->setText(valueShown());
    // A given width wins; otherwise the label gets one unit more than its measured text.
    value_->setFixedWidth(it.valueWidth ? int(*it.valueWidth) : keloTextWidth(value_->font(), valueShown()) + 1);
}

// The row keeps its widgets when the new item has the same parts: its texts
// change, and a press on it survives. A sub-value widget stays when the new
// item can bring it up to date.
bool KeloTreeSerialTable::sameShape(const KeloTreeSerialTableItem& a, const KeloTreeSerialTableItem& b) {
    // The updater is asked of the new item, because setItem() calls that one on the widget already
    // there.
    const bool sameSub = (!a.subValueWidget && !b.subValueWidget) ||
                         (a.subValueWidget && b.subValueWidget && b.subValueUpdater);
    // For the children only none or some matters, since that decides the arrow. labelWidth counts
    // because buildRow() fixes it, while showTexts() can apply labelLines and valueWidth to the
    // existing labels.
    return a.serial.has_value() == b.serial.has_value() && a.children.isEmpty() == b.children.isEmpty() &&
           a.labelWidth == b.labelWidth && sameSub && a.subValueText.has_value() == b.subValueText.has_value();
}

int KeloTreeSerialTable::leadWidth() const { return spec_.item.serial ? 80 : spec_.level * indentStep + 32; }

QString KeloTreeSerialTable::valueShown() const {
    return spec_.item.valueText ? *spec_.item.valueText : Decimal::dropZero(Number(spec_.item.value));
}

void KeloTreeSerialTable::showNested(bool show) {
    if (!show) {
        // Folded, the nested rows leave with their own folds.
        qDeleteAll(nested_);
        nested_.clear();
        return;
    }
    // New figures for the rows there are: the nested tables stay (with their
    // own folds and a press on them) and take their items in place.
    const QList<KeloTreeSerialTableItem>& children = spec_.item.children;
    // With two tables and three items, the first two tables take their items and a third is
    // created; tables beyond the last item are deleted after the loop.
    for (int i = 0; i < children.size(); ++i) {
        if (i < nested_.size()) {
            nested_[i]->setItem(children[i]);
            continue;
        }
        auto* t = new KeloTreeSerialTable({.item = children[i], .level = spec_.level + 1, .valueAtEnd = spec_.valueAtEnd}, this);
        connect(t, &KeloTreeSerialTable::heightChanged, this, &KeloTreeSerialTable::onNestedHeightChanged);
        column_->addWidget(t);
        nested_.append(t);
    }
    while (nested_.size() > children.size()) delete nested_.takeLast();
}

void KeloTreeSerialTable::animateTo(int height) {
    heightAnim_->stop();
    // Starts from the height now on screen, so a tap in the middle of an animation turns it round
    // without a jump.
    heightAnim_->setStartValue(this->height());
    heightAnim_->setEndValue(height);
    heightAnim_->start();
}

void KeloTreeSerialTable::toggle() {
    const int children = int(spec_.item.children.size());
    expanded_ = !expanded_;
    // height_ may include rows unfolded further down. With three children, one of them showing two
    // of its own, it is 6 rows; folding reports -5 rows, and unfolding again gives 4, as the
    // children are made anew.
    const int before = height_;
    height_ = expanded_ ? (children + 1) * rowHeight : rowHeight;
    // Unfolding shows the nested rows at once, in a box that grows to them;
    // folding shrinks the box first and then removes them.
    if (expanded_) {
        // Unfolded again before the fold finished: the rows still folding
        // away go, and the children come back folded.
        showNested(false);
        showNested(true);
    }
    animateTo(height_);
    if (!expanded_) {
        if (children == 0) {
            showNested(false);
        } else {
            auto conn = std::make_shared<QMetaObject::Connection>();
            *conn = connect(heightAnim_, &QVariantAnimation::finished, this, [this, conn] {
                // Makes the connection serve once. Stopping an animation midway emits no
                // finished(), so after an interrupted fold this slot first runs at the end of the
                // unfolding, where the check of expanded_ keeps the new rows.
                disconnect(*conn);
                if (!expanded_) showNested(false);
            });
        }
    }
    arrowAnim_->stop();
    arrowAnim_->setStartValue(arrowTurn_);
    arrowAnim_->setEndValue(expanded_ ? 0.5 : 0.0);
    arrowAnim_->start();
    // An item without children has the same height either way, (0 + 1) * rowHeight, so it reports
    // nothing.
    if (height_ != before) emit heightChanged(height_ - before);
}

void KeloTreeSerialTable::onNestedHeightChanged(int delta) {
    // The delta goes onto the target, not the height on screen, so changes that arrive during an
    // animation add up correctly.
    height_ += delta;
    animateTo(height_);
    emit heightChanged(delta);
}

void KeloTreeSerialTable::setItem(const KeloTreeSerialTableItem& item) {
    const bool collapse = item.children.size() != spec_.item.children.size();
    // Compared before spec_.item is overwritten, as the old parts are needed.
    bool rebuild = !sameShape(spec_.item, item);
    spec_.item = item;
    if (collapse && expanded_) {
        expanded_ = false;
        const int before = height_;
        height_ = rowHeight;
        arrowTurn_ = 0;
        // A running animation would set its own height again at its next step.
        heightAnim_->stop();
        setFixedHeight(height_);
        showNested(false);
        emit heightChanged(height_ - before);
    } else if (expanded_) {
        // The number of children is unchanged here, so the nested tables only take new items; one
        // that folds because of its own children reports back through onNestedHeightChanged().
        showNested(true);
    }
    // The updater runs only if the row is to be kept, and its returning false means the widget
    // could not take the new item, so the row is rebuilt after all.
    if (!rebuild && subWidget_ && spec_.item.subValueUpdater && !spec_.item.subValueUpdater(subWidget_)) rebuild = true;
    if (rebuild)
        buildRow();
    else
        showTexts();
}

}  // namespace kelo

#include "moc_kelo_tree_serial_table.cpp"
