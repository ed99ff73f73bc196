/*
 * Holds a two-level choice in a field and lets the user change it in a sheet of two columns. A tap
 * travels from a row through its column's signal to the sheet, which stores the choice and hands
 * the options back to the columns, since a column does not move its own highlight. Only a child
 * tap reports a result: the sheet emits group and child together, the field turns them into its
 * path and text, and then the sheet is popped. The field passes that path to the next sheet, which
 * so opens on the last choice.
 */
#include "widgets/common/kelo_tree_select.h"

#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Four whole rows fill a column, 216 / 54 = 4; a longer list scrolls inside it.
constexpr int kColumnHeight = 216;
constexpr int kRowHeight = 54;

class OptionRow : public KeloTapArea {
public:
    OptionRow(int index, bool arrow, QWidget* parent) : KeloTapArea(parent), index_(index), arrow_(arrow) {
        setFixedHeight(kRowHeight);
        setFont(KeloTheme::font(16));
    }
    // A kept row takes its option's place, label and mark in place.
    void show(int index, const QString& label, bool selected) {
        // Stored before the early return: a kept row can move while its label and mark stay the
        // same, and the tap handler finds the option by this index.
        index_ = index;
        if (label == label_ && selected == selected_) return;
        label_ = label;
        selected_ = selected;
        update();
    }
    int index() const { return index_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor color = selected_ ? KeloColor::accent : KeloColor::text;
        // In a row 200 wide with an arrow, the text runs from 20 to 152 and the arrow from 156 to
        // 180, a gap of 4; without an arrow the text may run to 180.
        const int right = arrow_ ? 24 + 4 : 0;
        p.setFont(font());
        p.setPen(color);
        const QRect text = rect().adjusted(20, 0, -20 - right, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, keloElide(font(), label_, text.width()));
        if (arrow_) paintKeloGlyph(p, QRectF(width() - 20 - 24, (height() - 24) / 2.0, 24, 24), KeloIcon::arrowRight, color);
    }

private:
    int index_;
    QString label_;
    bool selected_ = false;
    bool arrow_;
};

}  // namespace

// ---- KeloTreeSelectColumn

KeloTreeSelectColumn::KeloTreeSelectColumn(bool showArrow, QWidget* parent) : QWidget(parent), showArrow_(showArrow) {
    setFixedHeight(kColumnHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // Takes the height a short list leaves free (108 of 216 with two rows), so the rows are not
    // spread over the column.
    rows_->addStretch();
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    keyed_ = new KeloKeyedChildren(rows_, this);
}

void KeloTreeSelectColumn::setOptions(const QList<KeloFormSelectOption>& options, const QVariant& selectedValue) {
    // Both members are set before the update because its callbacks read them while they make or
    // refresh rows.
    options_ = options;
    selected_ = selectedValue;
    // Keyed by value: a tap that changes the choice keeps every row, so the
    // column's scroll and a press on one of its rows survive it.
    QStringList keys;
    for (const auto& o : options_) keys << o.value.toString();
    keyed_->update(
        keys,
        [this](int i) {
            auto* row = new OptionRow(i, showArrow_, list_);
            row->show(i, options_[i].label, options_[i].value == selected_);
            connect(row, &KeloTapArea::tapped, this, [this, row] {
                // The row's index is asked for at the tap, not captured as i, because a later
                // setOptions() may have moved the row; an index past the end of a shortened list
                // is ignored.
                if (row->index() >= options_.size()) return;
                // A copy: a slot that sets this column's options anew frees
                // the list an element reference would point into.
                const KeloFormSelectOption option = options_[row->index()];
                emit tapped(option);
            });
            return row;
        },
        [this](QWidget* w, int i) { static_cast<OptionRow*>(w)->show(i, options_[i].label, options_[i].value == selected_); });
}

QStringList KeloTreeSelectColumn::labels() const {
    QStringList out;
    for (const auto& o : options_) out << o.label;
    return out;
}

QString KeloTreeSelectColumn::highlighted() const {
    // The first option with the selected value wins; when none has it, the result is empty.
    for (const auto& o : options_)
        if (o.value == selected_) return o.label;
    return {};
}

QWidget* KeloTreeSelectColumn::rowAt(int i) const { return keyed_->at(i); }

// ---- KeloTreeSelectSheet

KeloTreeSelectSheet::KeloTreeSelectSheet(const QList<KeloFormSelectOption>& options,
                                         const QList<KeloFormSelectOption>& path, QWidget* parent)
    : QWidget(parent), options_(options) {
    if (!options_.isEmpty()) {
        // Without a path the first group starts open, and second_ keeps its initial -1, which
        // marks no child unless an option has that value.
        first_ = options_.first();
        secondList_ = first_.children;
    }
    // A path counts only with both levels in it; a shorter one leaves the first group open. The
    // children listed come from the path's own copy of the group.
    if (path.size() >= 2) {
        first_ = path[0];
        secondList_ = first_.children;
        second_ = path[1];
    }
    setFixedHeight(sheetHeight);
    auto* row = new QHBoxLayout(this);
    // The margins leave 260 - 2 * 20 = 220 for the columns, which are 216 high.
    row->setContentsMargins(0, 20, 0, 20);
    row->setSpacing(0);
    left_ = new KeloTreeSelectColumn(true, this);
    right_ = new KeloTreeSelectColumn(false, this);
    auto* divider = new QWidget(this);
    divider->setFixedSize(1, kColumnHeight);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(KeloColor::fieldBorder.name()));
    row->addWidget(left_, 1);
    row->addWidget(divider);
    row->addWidget(right_, 1);
    left_->setOptions(options_, first_.value);
    right_->setOptions(secondList_, second_.value);
    connect(left_, &KeloTreeSelectColumn::tapped, this, &KeloTreeSelectSheet::tapFirst);
    connect(right_, &KeloTreeSelectColumn::tapped, this, &KeloTreeSelectSheet::tapSecond);
}

void KeloTreeSelectSheet::tapFirst(const KeloFormSelectOption& option) {
    if (option.value == first_.value) return;
    first_ = option;
    // No signal goes out here: a group alone is no result, so closing the sheet now leaves the
    // field's path as it was.
    secondList_ = option.children;
    left_->setOptions(options_, first_.value);
    right_->setOptions(secondList_, second_.value);  // the earlier child stays chosen
}

void KeloTreeSelectSheet::tapSecond(const KeloFormSelectOption& option) {
    if (option.value == second_.value) return;
    second_ = option;
    right_->setOptions(secondList_, second_.value);
    // first_ is the group whose children are listed, as tapFirst() sets both together. The signal
    // goes out before the pop, so the field has its new path and text while the sheet is still
    // there.
    emit changed({first_, option});
    KeloNavigator::pop(this);
}

void KeloTreeSelectSheet::paintEvent(QPaintEvent*) {
    // White, with the top corners rounded 10.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r(rect());
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + 10);
    // The square corner is the control point of the curve, which starts 10 below it and ends 10 to
    // its right.
    path.quadTo(r.topLeft(), QPointF(r.left() + 10, r.top()));
    path.lineTo(r.right() - 10, r.top());
    path.quadTo(r.topRight(), QPointF(r.right() + 1, r.top() + 10));
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, KeloColor::white);
}

// ---- KeloFormTreeSelect

KeloFormTreeSelect::KeloFormTreeSelect(const KeloFormTreeSelectSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    field_ = new KeloFormSelectLayout({.size = spec_.size,
                                       .placeholder = spec_.placeholder,
                                       .fontSize = spec_.fontSize,
                                       .padding = spec_.padding,
                                       .radius = spec_.radius,
                                       .bordered = true},
                                      this);
    setFixedSize(spec_.size);
    connect(field_, &KeloTapArea::tapped, this, [this] {
        // Keeps a second sheet from opening over the first. The check is made here and not in
        // openSheet(), so a direct caller has to look at isOpen() itself.
        if (open_) return;
        openSheet();
    });
}

void KeloFormTreeSelect::openSheet() {
    open_ = true;
    field_->setActive(true);
    auto* sheet = new KeloTreeSelectSheet(spec_.options, path_);
    // A QPointer, so it turns null by itself when the sheet is destroyed; nothing here resets it.
    sheet_ = sheet;
    connect(sheet, &KeloTreeSelectSheet::changed, this, &KeloFormTreeSelect::setPath);
    KeloNavigator::showDialog(this, sheet, {.barrierDismissible = true, .alignment = Qt::AlignBottom})
        .then(this, [this](const QVariant&) {
            // Closed by a choice, a tap outside or otherwise.
            open_ = false;
            field_->setActive(false);
        });
}

void KeloFormTreeSelect::setPath(const QList<KeloFormSelectOption>& path) {
    path_ = path;
    QStringList labels;
    for (const auto& o : path_) labels << o.label;
    text_ = labels.join(QLatin1Char('/'));
    field_->setText(text_);
    // Sent last, so a slot that asks for text() or path() gets the new choice. The value is the
    // child's; a path without a second level changes the text but reports nothing.
    if (path_.size() >= 2) emit changed(path_[1].value);
}

}  // namespace kelo

#include "moc_kelo_tree_select.cpp"
