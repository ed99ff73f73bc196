/*
 * Draws one row of an expandable tree, where each nested row is another widget of the same class
 * one level deeper. A tap flips the open state, reports the height difference to the parent
 * through onHeightChange, turns the arrow, creates or drops the sub-row widgets and animates the
 * height. A parent adds the reported difference to its own target and passes it on. height_ is the
 * height aimed at, while height() is the one shown at that moment of the animation.
 */
#include "pages/finance/overall_business/widgets/overall_business_tree_table.h"

#include "pages/finance/widgets/finance_title.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// A 6-pixel circle centred in a 20-pixel square, with 7 pixels left on each side (7 + 6 + 7).
class TreeDot : public QWidget {
public:
    TreeDot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(20, 20); }
    void setColor(const QColor& color) {
        if (color == color_) return;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(7, 7, 6, 6));
    }

private:
    QColor color_;
};

}  // namespace

OverallBusinessTreeTable::OverallBusinessTreeTable(const OverallBusinessTreeTableSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    setObjectName(u"OverallBusinessTreeTable"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->setAlignment(Qt::AlignTop);
    heightAnim_ = new QVariantAnimation(this);
    heightAnim_->setDuration(kAnimationMs);
    connect(heightAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        setFixedHeight(v.toInt());
        updateGeometry();
    });
    arrowAnim_ = new QVariantAnimation(this);
    arrowAnim_->setDuration(kAnimationMs);
    connect(arrowAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (arrow_) arrow_->setTurns(v.toReal());
    });
    setFixedHeight(kRowHeight);
    buildLine();
}

// The height follows the fixed height set by the animation, so a layout gets the present height
// and not the target.
QSize OverallBusinessTreeTable::sizeHint() const { return {QWidget::sizeHint().width(), height()}; }

QString OverallBusinessTreeTable::amountText() const {
    if (spec_.item.price) return *spec_.item.price;
    // A NaN or infinite value is shown as 0. The symbol is a lone space, which trimmed() takes off
    // again.
    return CurrencyFormat::format(Number(std::isfinite(spec_.item.value) ? spec_.item.value : 0.0),
                                  {.dropZero = true, .symbol = u" "_s})
        .trimmed();
}

// The line is made once; a new item or dot sets its texts, arrow and dot
// in place, so a press on it outlives an answer.
void OverallBusinessTreeTable::buildLine() {
    const int weight = spec_.level == 0 ? 600 : 400;
    const QColor color = spec_.level <= 1 ? KeloColor::text : KeloColor::secondaryText;
    if (!line_) {
        line_ = new KeloTapArea(this);
        line_->setObjectName(u"treeTableLine"_s);
        line_->setFixedHeight(kRowHeight);
        auto* row = new QHBoxLayout(line_);
        row->setContentsMargins(spec_.level * kIndent, 0, 12, 0);
        row->setSpacing(0);
        auto* box = new QWidget(line_);
        box->setFixedSize(20, kRowHeight);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 4, 0, 4);
        arrow_ = new FinanceGlyph(KeloIcon::arrowDownS, 20, KeloColor::secondaryText, expanded_ ? 0.5 : 0, box);
        boxRow->addWidget(arrow_);
        row->addWidget(box);
        dot_ = new TreeDot(spec_.dotColor.value_or(QColor()), line_);
        row->addWidget(dot_);
        name_ = new KeloElidedLabel(spec_.item.name, KeloTheme::font(12, weight), color, line_);
        name_->setObjectName(u"treeTableName"_s);
        row->addWidget(name_, 1);
        amount_ = keloLabel(QString(), 12, weight, color, line_);
        amount_->setObjectName(u"treeTableAmount"_s);
        amount_->setTextFormat(Qt::PlainText);
        row->addWidget(amount_);
        connect(line_, &KeloTapArea::tapped, this, &OverallBusinessTreeTable::toggleSlide);
        column_->insertWidget(0, line_);
    }
    arrow_->setVisible(!spec_.item.children.isEmpty());
    // isHidden() tells whether the arrow itself was hidden, even before the row is on screen,
    // where isVisible() would be false. A running turn is left alone, since setting the position
    // here would make the arrow jump.
    if (!arrow_->isHidden() && arrowAnim_->state() != QAbstractAnimation::Running) arrow_->setTurns(expanded_ ? 0.5 : 0);
    dot_->setVisible(spec_.dotColor.has_value());
    // TreeDot is local to this file, so the member is a plain QWidget; the only object put into it
    // is the TreeDot made above, so the cast holds.
    if (spec_.dotColor) static_cast<TreeDot*>(dot_)->setColor(*spec_.dotColor);
    name_->setText(spec_.item.name);
    const QString amount = amountText();
    if (amount_->text() != amount) amount_->setText(amount);
}

void OverallBusinessTreeTable::buildSubRows() {
    for (OverallBusinessTreeTable* r : std::as_const(subRows_)) {
        // Hidden at once so the layout stops giving the row space; the deletion waits for the
        // event loop, so a row still handling an event is not destroyed under it.
        r->hide();
        r->deleteLater();
    }
    subRows_.clear();
    if (!expanded_) return;
    for (const KeloTreeTableItem& child : spec_.item.children) {
        // A new sub-row starts closed and 28 high, which toggleSlide() counts on when it works out
        // the opened height. Its callback leads back to childChanged() of this row.
        auto* sub = new OverallBusinessTreeTable(
            {.item = child, .level = spec_.level + 1, .onHeightChange = [this](int d) { childChanged(d); }}, this);
        subRows_ << sub;
        column_->addWidget(sub);
    }
}

// With two sub-rows open the target is 84; a sub-row opening its own three rows reports 84 more,
// which makes 168 here and goes on to the row above.
void OverallBusinessTreeTable::childChanged(int delta) {
    height_ += delta;
    if (spec_.onHeightChange) spec_.onHeightChange(delta);
    animateTo(height_);
}

void OverallBusinessTreeTable::animateTo(int height) {
    heightAnim_->stop();
    // Starting from the height shown now lets a change in mid-animation go on without a jump.
    heightAnim_->setStartValue(this->height());
    heightAnim_->setEndValue(height);
    heightAnim_->start();
}

void OverallBusinessTreeTable::toggleSlide() {
    expanded_ = !expanded_;
    const int n = int(spec_.item.children.size());
    // With two sub-rows the opened height is 3 * 28 = 84, and the parent is told 56. A row without
    // any keeps 28 and reports 0.
    height_ = expanded_ ? (n + 1) * kRowHeight : kRowHeight;
    if (spec_.onHeightChange) spec_.onHeightChange(expanded_ ? n * kRowHeight : -n * kRowHeight);
    if (arrow_) {
        arrowAnim_->stop();
        arrowAnim_->setStartValue(arrow_->turns());
        arrowAnim_->setEndValue(expanded_ ? 0.5 : 0.0);
        arrowAnim_->start();
    }
    buildSubRows();
    animateTo(height_);
}

void OverallBusinessTreeTable::setDotColor(std::optional<QColor> color) {
    if (color == spec_.dotColor) return;
    spec_.dotColor = color;
    buildLine();
}

void OverallBusinessTreeTable::setItem(const KeloTreeTableItem& item) {
    // Only the number of sub-rows is compared, not their names; with equal counts the open row at
    // index i takes over child i, whatever it is called.
    const bool sameCount = item.children.size() == spec_.item.children.size();
    spec_.item = item;
    if (!sameCount) {
        expanded_ = false;
        height_ = kRowHeight;
        heightAnim_->stop();
        setFixedHeight(kRowHeight);
    }
    buildLine();
    if (!sameCount) {
        buildSubRows();
        return;
    }
    // The same rows: each keeps its own state.
    for (int i = 0; i < subRows_.size() && i < item.children.size(); ++i) subRows_[i]->setItem(item.children[i]);
}

}  // namespace kelo

#include "moc_overall_business_tree_table.cpp"
