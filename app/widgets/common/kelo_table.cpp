/*
 * Draws a table as a list of row widgets under a painted header, reading its cells from a Qt item
 * model by string key. Plain text cells are painted by the row itself, while select boxes, built
 * cells and expansion panels are child widgets placed over that painting. Rows and header both ask
 * the table for column widths and scroll offsets, so their columns line up and frozen columns are
 * redrawn or moved on each sideways scroll. Selection is a list of row keys held by the table: a
 * tap changes it, the built rows and the header box are refreshed, then selectChanged is emitted.
 * Model signals either refresh single rows, append to the list, or match all rows again by key.
 * The map-based model at the end gives each map key a role of its own, which the table looks up by
 * name.
 */
#include "widgets/common/kelo_table.h"

#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

// The operate column is right-aligned whatever its align says, and an align value other than "end"
// or "center" falls back to left. Only the horizontal part is returned; callers add the vertical
// one.
Qt::Alignment cellAlignment(const KeloTableColumn& c) {
    if (c.key == KeloTableColumn::operateKey || c.align == QLatin1String("end")) return Qt::AlignRight;
    if (c.align == QLatin1String("center")) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Invalid and null values become an empty string. Floating point values are written with 15
// significant digits, which hides binary rounding: 0.1 + 0.2 shows as 0.3, not
// 0.30000000000000004.
QString textOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A select box as wide as its column (its tap area), after the column took another width.
void fitColumn(KeloCheckbox* box, qreal width) {
    const int w = int(std::lround(width));
    // Compared in whole pixels, so the spec is set again only when the width really changed. Rows
    // come through here each time they place their cells, which includes every sideways scroll of
    // a table with frozen columns.
    if (box->spec().minWidth == w) return;
    KeloCheckboxSpec spec = box->spec();
    spec.minWidth = w;
    box->setSpec(spec);
}

// A box of a column that reacts to taps (the radio cell).
class TapBox : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;
};

}  // namespace

// ---- KeloTableRow

QVariant KeloTableRow::value(const QString& key) const { return table_->value(index_, key); }

// ---- the row widget

class KeloTableRowWidget : public QWidget {
public:
    // Only select columns and columns with a cellBuilder get a widget here. The entry of a text
    // column stays null in cells_, which is how paintEvent knows to draw that column itself.
    KeloTableRowWidget(KeloTable* table, int row) : QWidget(nullptr), table_(table), row_(row) {
        const KeloTableSpec& s = table->spec_;
        const int cols = int(s.columns.size());
        cells_.resize(cols);
        inner_.resize(cols);
        for (int c = 0; c < cols; ++c) {
            const KeloTableColumn& col = s.columns[c];
            if (col.key == KeloTableColumn::selectKey) {
                if (s.singleSelect) {
                    auto* box = new TapBox(this);
                    auto* lay = new QHBoxLayout(box);
                    lay->setContentsMargins(0, 0, 0, 0);
                    radio_ = new KeloRadioCircle(false, std::nullopt, box);
                    lay->addWidget(radio_, 0, Qt::AlignCenter);
                    // The row number is read when the tap comes, not when the connection is made,
                    // so a widget given another row by setRow acts on the row it shows then.
                    connect(box, &KeloTapArea::tapped, table, [this] { table_->chooseRow(row_); });
                    cells_[c] = box;
                } else {
                    check_ = new KeloCheckbox({.minWidth = int(std::lround(table->columnWidth(c)))}, this);
                    connect(check_, &KeloCheckbox::changed, table, [this](bool) { table_->toggleRow(row_); });
                    cells_[c] = check_;
                }
            } else if (col.cellBuilder) {
                buildCell(c);
            }
        }
        buildExpands();
        refreshSelection();
        // Qt does not clear the background of an opaque widget, so paintEvent has to fill the
        // whole rect before it draws.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int row() const { return row_; }
    void setRow(int row) {
        // Only the number changes here. The contents still belong to the former row until
        // refresh() is called.
        row_ = row;
        // A row of its own height is measured again for what it shows now.
        if (table_->spec_.rowHeightOf) updateGeometry();
    }

    // The row's data changed, or may have (a reset): what shows follows it.
    // Texts are laid out again at the next paint; a built cell is updated by
    // its column's cellUpdater, else built anew (it may show data from
    // outside the model).
    void refresh() {
        // An empty lines_ is the sign for paintEvent to wrap the texts again.
        lines_.clear();
        {
            const KeloTableSpec& s = table_->spec_;
            const KeloTableRow rowView(table_, row_);
            for (int c = 0; c < int(s.columns.size()); ++c) {
                const KeloTableColumn& col = s.columns[c];
                // Text columns have no widget to renew, and the select box is kept because
                // refreshSelection() brings it up to date below.
                if (!col.cellBuilder || col.key == KeloTableColumn::selectKey) continue;
                // The updater gets the widget the builder made, not the padded box around it. When
                // it returns true the cell is kept; false, or no earlier widget, leads to a new
                // build.
                if (inner_[c] && col.cellUpdater && col.cellUpdater(inner_[c], rowView, row_)) continue;
                if (cells_[c]) {
                    // Out of the row at once: until it is deleted a look-up
                    // by name would find the old cell before the new one.
                    cells_[c]->hide();
                    cells_[c]->setParent(nullptr);
                    cells_[c]->deleteLater();
                    cells_[c] = nullptr;
                    inner_[c] = nullptr;
                }
                buildCell(c);
                // The builder may return null, which leaves the cell empty. A child added to a
                // parent that is already visible stays hidden until it is shown.
                if (cells_[c]) cells_[c]->show();
            }
            // Rows of a table without expansion builders skip this part, so their height is not
            // announced as changed on every refresh.
            const bool expandable = std::any_of(s.columns.begin(), s.columns.end(),
                                                [](const KeloTableColumn& col) { return bool(col.expandBuilder); });
            if (expandable) {
                for (QWidget* w : expands_) {
                    w->hide();
                    w->setParent(nullptr);
                    w->deleteLater();
                }
                expands_.clear();
                buildExpands();
                for (QWidget* w : expands_) w->show();
                updateGeometry();
            }
            // New boxes and panels have no geometry yet, and the row itself may keep its size, in
            // which case no resize event would place them.
            placeCells();
        }
        refreshSelection();
        update();
    }

    // The columns took new widths: the texts wrap anew at the next paint and
    // the cells move and widen; every widget of the row stays.
    void relayout() {
        lines_.clear();
        updateGeometry();
        placeCells();
    }

    // Selection is looked up by row key and not by row number, so it stays with its row when rows
    // move or the widget is given another row.
    void refreshSelection() {
        const QVariant key = table_->rowKeyOf(row_);
        const bool on = table_->selected_.contains(key);
        if (check_) {
            check_->setChecked(on);
            check_->setCheckboxDisabled(table_->isDisabled(key));
        }
        if (radio_) radio_->setSelected(on);
    }

    bool hasHeightForWidth() const override { return true; }
    // The width passed in is ignored, as a row is always as wide as the table's content. The
    // height is the row's own plus its panels: a 48 pixel row with one panel of 100 gives 148.
    int heightForWidth(int) const override {
        int h = int(std::lround(table_->rowHeightAt(row_)));
        const int width = int(std::lround(table_->contentWidth()));
        for (QWidget* w : expands_) h += expandHeight(w, width);
        return h;
    }
    QSize sizeHint() const override { return {int(std::lround(table_->contentWidth())), heightForWidth(0)}; }

protected:
    void resizeEvent(QResizeEvent*) override { placeCells(); }

public:
    // Lays the cell widgets out, the frozen ones at the sideways scroll
    // position and above the others.
    void placeCells() {
        // Text cells are not handled here but in paintEvent, which uses the same widths and
        // shifts. The two must agree, or built cells would drift away from the painted columns and
        // lines.
        const int rowH = int(std::lround(table_->rowHeightAt(row_)));
        const int shift = table_->frozenShift();
        const int trailing = table_->trailingShift();
        qreal x = 0;
        for (int c = 0; c < int(cells_.size()); ++c) {
            const qreal w = table_->columnWidth(c);
            // The unshifted position is kept so that a frozen column does not push the next ones
            // along. With column 0 frozen, 100 wide and the view scrolled by 40, its cell goes to
            // 40 while column 1 still starts at 100.
            const qreal x0 = x;
            const bool frozenHere = table_->isFrozenLeading(c) || table_->isFrozenTrailing(c);
            if (table_->isFrozenLeading(c)) x += shift;
            else if (table_->isFrozenTrailing(c)) x += trailing;
            // In a table without a check box, check_ is null and so are the text cells, so the
            // pointers would compare equal; the second test rules that out.
            if (cells_[c] == check_ && check_) {
                fitColumn(check_, w);
                const int h = check_->sizeHint().height();
                // The check box keeps its own height and is centred in the row, while other cells
                // fill the row's height. That is why it is left out of the divider trimming below.
                check_->setGeometry(int(std::lround(x)), (rowH - h) / 2, int(std::lround(w)), h);
            } else if (cells_[c]) {
                cells_[c]->setGeometry(int(std::lround(x)), 0, int(std::lround(w)), rowH);
            }
            if (frozenHere && cells_[c]) {
                // Opaque over what scrolls under it, the row's divider left showing.
                cells_[c]->setAutoFillBackground(true);
                // A child covers what its parent paints, so the cell gives up the bottom pixel
                // where paintEvent draws the divider.
                if (!table_->spec_.hideRowDivider && cells_[c] != check_) cells_[c]->resize(cells_[c]->width(), rowH - 1);
                // One pixel less on the right leaves the column line visible in the same way.
                if (table_->spec_.columnDividers && cells_[c] != check_)
                    cells_[c]->resize(std::max(0, cells_[c]->width() - 1), cells_[c]->height());
                cells_[c]->raise();
            }
            x = x0 + w;
        }
        int y = rowH;
        // Panels are stacked below the row's own height in column order, each over the full width,
        // and do not take part in frozen shifts.
        for (QWidget* e : expands_) {
            const int h = expandHeight(e, width());
            e->setGeometry(0, y, width(), h);
            y += h;
        }
        // Painted texts shift with the frozen columns too, so a repaint is needed even if no child
        // widget moved.
        update();
    }

protected:

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The painting goes in layers: scrolling columns first, then the leading frozen ones on a
        // white ground, then the trailing ones, and the row divider last. Another order would let
        // scrolled text show over frozen columns.
        p.fillRect(rect(), KeloColor::white);
        const KeloTableSpec& s = table_->spec_;
        const qreal rowH = table_->rowHeightAt(row_);
        const qreal pad = s.cellPadding.value_or(12);
        if (lines_.empty()) {
            // Texts are laid out once, at the first paint of the row.
            lines_.resize(s.columns.size());
            for (int c = 0; c < int(s.columns.size()); ++c) {
                const KeloTableColumn& col = s.columns[c];
                // A column with a builder is skipped even if the builder returned null, so its raw
                // value is not painted in place of the missing widget.
                if (cells_[c] || col.key == KeloTableColumn::selectKey || col.cellBuilder) continue;
                // Texts get at most two lines within the column less its padding on both sides: a
                // 120 pixel column with the default padding of 12 wraps at 96.
                lines_[c] = keloWrapLines(font(), table_->cellText(row_, col.key), table_->columnWidth(c) - 2 * pad, 2);
            }
        }
        p.setFont(font());
        p.setPen(KeloColor::text);
        const QFontMetricsF fm(font());
        // Capped because the count comes from the spec and may be larger than the number of
        // columns, which would index past the end below.
        const int frozen = std::min(s.frozenColumns, int(s.columns.size()));
        const int shift = table_->frozenShift();
        auto drawColumn = [&](int c, qreal x) {
            const qreal w = table_->columnWidth(c);
            // The line takes the last pixel of the column and is drawn even for columns without
            // text. The last column has none.
            if (s.columnDividers && c + 1 < int(s.columns.size()))
                p.fillRect(QRectF(x + w - 1, 0, 1, rowH), KeloColor::separator);
            const QStringList& lines = lines_[c];
            if (lines.isEmpty()) return;
            const qreal lineH = fm.height();
            // The block of lines is centred as a whole: two lines of 17 in a row of 48 start at
            // (48 - 34) / 2 = 7.
            qreal y = (rowH - lineH * lines.size()) / 2;
            for (const QString& line : lines) {
                p.drawText(QRectF(x + pad, y, w - 2 * pad, lineH), cellAlignment(s.columns[c]) | Qt::AlignVCenter, line);
                y += lineH;
            }
        };
        qreal x = 0;
        qreal frozenWidth = 0;
        for (int c = 0; c < int(s.columns.size()); ++c) {
            // x advances over frozen columns as well, since scrolling columns keep their place in
            // the content and the frozen ones are merely drawn elsewhere.
            if (c >= frozen && !table_->isFrozenTrailing(c)) drawColumn(c, x);
            else if (c < frozen) frozenWidth += table_->columnWidth(c);
            x += table_->columnWidth(c);
        }
        if (frozen > 0) {
            // The frozen columns over whatever scrolled under them.
            p.fillRect(QRectF(shift, 0, frozenWidth, rowH), KeloColor::white);
            qreal fx = shift;
            for (int c = 0; c < frozen; ++c) {
                drawColumn(c, fx);
                fx += table_->columnWidth(c);
            }
        }
        // trailingShift() is zero or negative and pulls these columns back from their place at the
        // end of the content to the right edge of the view.
        if (s.frozenTrailingColumns > 0) {
            const int trailing = table_->trailingShift();
            qreal tx = 0;
            for (int c = 0; c < int(s.columns.size()); ++c) {
                if (table_->isFrozenTrailing(c)) {
                    p.fillRect(QRectF(tx + trailing, 0, table_->columnWidth(c), rowH), KeloColor::white);
                    drawColumn(c, tx + trailing);
                    // The line before the trailing columns, whatever scrolls under it.
                    if (s.columnDividers && c > 0 && !table_->isFrozenTrailing(c - 1))
                        p.fillRect(QRectF(tx + trailing - 1, 0, 1, rowH), KeloColor::separator);
                }
                tx += table_->columnWidth(c);
            }
        }
        // Drawn last because the white grounds of the frozen columns cover the full row height. It
        // sits at the end of the row proper, above any expansion panels.
        if (!s.hideRowDivider) p.fillRect(QRectF(0, rowH - 1, width(), 1), KeloColor::separator);
    }

private:
    void buildCell(int c) {
        const KeloTableColumn& col = table_->spec_.columns[c];
        const qreal pad = table_->spec_.cellPadding.value_or(12);
        // The builder receives a light view of the row, which reads values through the table by
        // key. A null result leaves the column blank.
        QWidget* w = col.cellBuilder(KeloTableRow(table_, row_), row_);
        if (!w) return;
        auto* box = new QWidget(this);
        auto* lay = new QHBoxLayout(box);
        lay->setContentsMargins(int(pad), 0, int(pad), 0);
        // Adding the widget to the layout also makes it a child of the box, so deleting the box in
        // refresh() deletes it too.
        lay->addWidget(w, 0, cellAlignment(col) | Qt::AlignVCenter);
        cells_[c] = box;
        inner_[c] = w;
    }

    // Builders that return null add nothing, so positions in expands_ do not match column numbers.
    void buildExpands() {
        const KeloTableRow rowView(table_, row_);
        for (const KeloTableColumn& col : table_->spec_.columns) {
            if (!col.expandBuilder) continue;
            if (QWidget* w = col.expandBuilder(rowView, table_->contentWidth(), row_)) {
                w->setParent(this);
                expands_.push_back(w);
            }
        }
    }

    // A widget that gives no height for the width, or a negative one, is measured by its size
    // hint. Clamping to the minimum and maximum makes a fixed height win over either.
    static int expandHeight(QWidget* w, int width) {
        int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
        if (h < 0) h = w->sizeHint().height();
        return std::clamp(h, w->minimumHeight(), w->maximumHeight());
    }

    KeloTable* table_;
    int row_;
    // One entry per column; null means that the row paints the column itself or that its builder
    // made nothing.
    std::vector<QWidget*> cells_;
    std::vector<QWidget*> inner_;   // what cellBuilder made, inside its cell
    std::vector<QWidget*> expands_;
    // At most one of the two is set, depending on singleSelect; without a select column both stay
    // null.
    KeloCheckbox* check_ = nullptr;
    KeloRadioCircle* radio_ = nullptr;
    // Wrapped lines per column, filled at paint time. The vector is cleared whenever data or
    // widths change; an empty entry inside it just means there is no text to draw.
    mutable std::vector<QStringList> lines_;
};

// ---- the header

class KeloTableHeaderRow : public QWidget {
public:
    explicit KeloTableHeaderRow(KeloTable* table) : QWidget(table), table_(table) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const KeloTableSpec& s = table_->spec();
        p.fillRect(rect(), s.headerColor.isValid() ? s.headerColor : KeloColor::softFill);
        const qreal pad = s.cellPadding.value_or(12);
        const int frozen = std::min(s.frozenColumns, int(s.columns.size()));
        qreal frozenWidth = 0;
        for (int c = 0; c < frozen; ++c) frozenWidth += table_->columnWidth(c);
        // Draws the titles of columns from up to, but not including, to, with the first one
        // starting at x. The three parts of the header are drawn by separate calls with different
        // starts.
        auto drawTitles = [&](int from, int to, qreal x) {
            for (int c = from; c < to; ++c) {
                const KeloTableColumn& col = s.columns[c];
                const qreal w = table_->columnWidth(c);
                if (s.columnDividers && c + 1 < int(s.columns.size()))
                    p.fillRect(QRectF(x + w - 1, 0, 1, height()), KeloColor::separator);
                // Select columns and columns with a titleBuilder have child widgets over this
                // place, so only their column line is painted.
                if (col.key != KeloTableColumn::selectKey && !col.titleBuilder) {
                    // The header font is dereferenced even when the column has its own, so it must
                    // be set; the table's constructor fills it in.
                    QFont f = col.titleFont.value_or(*s.headerFont);
                    // The header's font size also replaces the size in a column's own title font.
                    f.setPixelSize(int(std::lround(s.headerFontSize.value_or(14))));
                    p.setFont(f);
                    p.setPen(col.titleColor.isValid()      ? col.titleColor
                             : s.headerTextColor.isValid() ? s.headerTextColor
                                                           : KeloColor::secondaryText);
                    // A title longer than its column (English ones) takes a
                    // second line, as the cells below do, before it is cut.
                    const QRectF box(x + pad, 0, w - 2 * pad, height());
                    // As many lines as fit, between one and two: a font 17 high gets two lines in
                    // a header of 40, but one in a header of 30.
                    const int lines = std::max(1, std::min(2, int(height() / QFontMetricsF(f).height())));
                    p.drawText(box, cellAlignment(col) | Qt::AlignVCenter,
                               keloWrapLines(f, col.title, box.width(), lines).join(u'\n'));
                }
                x += w;
            }
        };
        const int trailingFrom = int(s.columns.size()) - std::max(0, s.frozenTrailingColumns);
        // With 6 columns, 1 leading and 2 trailing, this draws columns 1 to 3. The max keeps the
        // range from running backwards when the frozen parts take up all the columns.
        drawTitles(frozen, std::max(frozen, trailingFrom), frozenWidth);
        if (s.frozenTrailingColumns > 0) {
            // The trailing titles at the right edge of the view.
            qreal tx = 0;
            for (int c = 0; c < trailingFrom; ++c) tx += table_->columnWidth(c);
            qreal tw = 0;
            for (int c = trailingFrom; c < int(s.columns.size()); ++c) tw += table_->columnWidth(c);
            const qreal at = tx + table_->trailingShift();
            // The ground is painted before the titles so that scrolling titles drawn above do not
            // show through.
            p.fillRect(QRectF(at, 0, tw, height()), s.headerColor.isValid() ? s.headerColor : KeloColor::softFill);
            drawTitles(trailingFrom, int(s.columns.size()), at);
            // The column before this part draws its own line at its right edge, which scrolls away
            // with it, so the edge of the frozen part needs a line in a fixed place.
            if (s.columnDividers && trailingFrom > 0) p.fillRect(QRectF(at - 1, 0, 1, height()), KeloColor::separator);
        }
        if (frozen > 0) {
            // The frozen titles over whatever scrolled under them.
            const qreal shift = table_->frozenShift();
            p.fillRect(QRectF(shift, 0, frozenWidth, height()), s.headerColor.isValid() ? s.headerColor : KeloColor::softFill);
            drawTitles(0, frozen, shift);
        }
        // With lines between the columns, one under the header too.
        if (s.columnDividers) p.fillRect(QRectF(0, height() - 1, width(), 1), KeloColor::separator);
    }

private:
    KeloTable* table_;
};

// ---- KeloTable

KeloTable::KeloTable(const KeloTableSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec), model_(spec.data) {
    // The header paints with this font without testing it, so it must have a value from here on.
    if (!spec_.headerFont) spec_.headerFont = KeloTheme::font(14, 500);
    selected_ = spec_.selectedKeys;
    // Keys, selection and widths are prepared before the list is made, because its callbacks build
    // rows that read all three.
    resolveKeys();
    computeWidth();

    content_ = new QWidget;
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    header_ = new KeloTableHeaderRow(this);
    header_->setParent(content_);
    header_->setFixedHeight(int(std::lround(spec_.headerHeight)));
    col->addWidget(header_);
    body_ = new KeloListview({.loading = spec_.loading,
                              .itemCount = rowCount(),
                              .itemBuilder = [this](int i) {
                                  // Every item of the list is made here, which is what allows the
                                  // casts to KeloTableRowWidget throughout the table.
                                  auto* w = new KeloTableRowWidget(this, i);
                                  w->setFont(KeloTheme::font(14));
                                  return static_cast<QWidget*>(w);
                              },
                              .loadMoreThreshold = spec_.loadMoreThreshold.value_or(120),
                              .onControllerReady = spec_.onScrollControllerReady,
                              .showFooter = spec_.showFooter,
                              .itemExtent = int(std::lround(spec_.rowHeight)),
                              .slimFooter = spec_.slimFooter,
                              .endText = spec_.footerEndText,
                              .itemKey = [this](int i) { return rowKeyOf(i).toString(); },
                              .itemUpdater =
                                  [](QWidget* w, int i) {
                                      auto* row = static_cast<KeloTableRowWidget*>(w);
                                      // The row number has to be set before refresh(), which reads
                                      // the data of whatever row the widget holds.
                                      row->setRow(i);
                                      row->refresh();
                                  }},
                             content_);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(body_, 1);
    connect(body_, &KeloListview::loadMore, this, &KeloTable::loadMore);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (spec_.horizontalScroll) {
        hscroll_ = new QScrollArea(this);
        hscroll_->setFrameShape(QFrame::NoFrame);
        hscroll_->setWidgetResizable(true);  // the height follows; the width stays the table's
        hscroll_->setWidget(content_);
        keloTouchScroll(hscroll_);
        outer->addWidget(hscroll_);
        // Tells the list which part of the wide content is in view, so that its footer can follow
        // that part.
        auto band = [this] {
            body_->setFooterBand(hscroll_->horizontalScrollBar()->value(), hscroll_->viewport()->width());
        };
        connect(hscroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, band);
        // The view's width is known once laid out and may change: its frozen edges follow it.
        connect(hscroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &KeloTable::markFrozenEdges);
        // Both signals are needed: scrolling changes the value, while a resize of the view can
        // change the range and leave the value alone.
        connect(hscroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, band);
        // Without frozen columns the scroll area moves the content as a whole. Frozen titles and
        // cells have to be moved against the scroll on each change, or they would slide away with
        // the rest.
        if (spec_.frozenColumns > 0 || spec_.frozenTrailingColumns > 0) {
            connect(hscroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
                placeTitleCells();
                header_->update();
                body_->forEachBuiltItem([](int, QWidget* w) { static_cast<KeloTableRowWidget*>(w)->placeCells(); });
            });
            connect(hscroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
                placeTitleCells();
                header_->update();
                body_->forEachBuiltItem([](int, QWidget* w) { static_cast<KeloTableRowWidget*>(w)->placeCells(); });
            });
        }
    } else {
        outer->addWidget(content_);
    }
    // Without sideways scrolling the table is fixed at its full width. With it, the given width is
    // only an upper limit, so a narrower parent can shrink the view and the rest is scrolled.
    if (spec_.height) setFixedHeight(int(std::lround(*spec_.height)));
    if (!spec_.horizontalScroll) setFixedWidth(int(std::lround(tableWidth())));
    else if (spec_.width) setMaximumWidth(int(std::lround(*spec_.width)));
    content_->setFixedWidth(int(std::lround(contentWidth())));
    markFrozenEdges();
    rebuildHeader();
    computeAllSelected();

    if (model_) {
        connect(model_, &QAbstractItemModel::modelReset, this, &KeloTable::onModelReset);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &KeloTable::onModelReset);
        connect(model_, &QAbstractItemModel::rowsMoved, this, &KeloTable::onModelReset);
        connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
            // The list still has the old count at this point. With 20 rows shown, an insert at 20
            // is an append, while one at 5 shifts existing rows and needs matching by key.
            if (first < body_->spec().itemCount) {
                onModelReset();  // inserted in the middle: the rows after it moved
                return;
            }
            // A page appended: the rows shown stay as they are.
            resolveKeys();
            body_->setItemCount(rowCount());
            // Appended rows can end the all-selected state: 20 of 20 selected rows become 20 of
            // 30.
            computeAllSelected();
            rebuildHeader();
        });
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) { onRowsChanged(from.row(), to.row()); });
    }
}

KeloTable::~KeloTable() = default;

// Builds both look-ups anew from the model: role names for models that name their roles, and
// horizontal header texts for models that use columns. It must run again whenever the model may
// have gained keys.
void KeloTable::resolveKeys() {
    roleOf_.clear();
    columnOf_.clear();
    if (!model_) return;
    const QHash<int, QByteArray> roles = model_->roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it) roleOf_.insert(QString::fromUtf8(it.value()), it.key());
    for (int c = 0; c < model_->columnCount(); ++c)
        columnOf_.insert(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), c);
}

int KeloTable::rowCount() const { return model_ ? model_->rowCount() : 0; }

// A role name wins over a header text of the same name. Roles are read from column 0, header
// matches from their own column, and an unknown key gives an invalid value that is shown as empty
// text.
QVariant KeloTable::value(int row, const QString& key) const {
    if (!model_) return {};
    if (auto it = roleOf_.find(key); it != roleOf_.end()) return model_->data(model_->index(row, 0), it.value());
    if (auto it = columnOf_.find(key); it != columnOf_.end())
        return model_->data(model_->index(row, it.value()), Qt::DisplayRole);
    return {};
}

QVariant KeloTable::rowKeyOf(int row) const { return value(row, spec_.rowKey); }

QString KeloTable::cellText(int row, const QString& key) const { return textOf(value(row, key)); }

// The sum uses the columns' own widths, before a flex column grows. columnWidth() relies on that
// when it works out what is left.
void KeloTable::computeWidth() {
    columnsWidth_ = 0;
    for (const KeloTableColumn& c : spec_.columns) columnsWidth_ += c.width;
}

qreal KeloTable::tableWidth() const { return spec_.width.value_or(columnsWidth_); }

qreal KeloTable::rowHeightAt(int row) const { return spec_.rowHeightOf ? spec_.rowHeightOf(row) : spec_.rowHeight; }

// With sideways scrolling the content is at least as wide as its columns; a larger given width
// still fills out.
qreal KeloTable::contentWidth() const {
    return spec_.horizontalScroll ? std::max(columnsWidth_, tableWidth()) : tableWidth();
}

qreal KeloTable::columnWidth(int i) const {
    const KeloTableColumn& c = spec_.columns[i];
    // A flex column takes what the others leave, never less than its own width.
    if (c.flex && spec_.width) return std::max(c.width, *spec_.width - (columnsWidth_ - c.width));
    return c.width;
}

QScrollBar* KeloTable::scrollController() const { return body_->scrollController(); }

// Adding the scroll value to a column's place cancels the scroll, which keeps the column at the
// left edge of the view.
int KeloTable::frozenShift() const {
    if (spec_.frozenColumns <= 0 || !hscroll_) return 0;
    return hscroll_->horizontalScrollBar()->value();
}

int KeloTable::trailingShift() const {
    if (spec_.frozenTrailingColumns <= 0 || !hscroll_) return 0;
    const QScrollBar* bar = hscroll_->horizontalScrollBar();
    // The distance still to scroll, as a negative number: at 100 of 300 it is -200, and at the end
    // it is 0, where the trailing columns stand in their natural place.
    return bar->value() - bar->maximum();
}

std::pair<qreal, qreal> KeloTable::frozenWidths() const {
    qreal leading = 0, trailing = 0;
    for (int c = 0; c < int(spec_.columns.size()); ++c) {
        if (isFrozenLeading(c)) leading += columnWidth(c);
        else if (isFrozenTrailing(c)) trailing += columnWidth(c);
    }
    return {leading, trailing};
}

// The part of the view between the frozen columns, in the view's own coordinates. Its width stops
// at zero when the frozen columns fill the view.
QRect KeloTable::scrollingBand() const {
    const auto [leading, trailing] = frozenWidths();
    const QRect view = hscroll_ ? hscroll_->viewport()->rect() : content_->rect();
    const int left = int(std::lround(leading));
    return QRect(left, view.top(), std::max(0, view.width() - left - int(std::lround(trailing))), view.height());
}

QWidget* KeloTable::rowWidget(int row) const { return body_->itemWidget(row); }

bool KeloTable::isDisabled(const QVariant& key) const { return spec_.disabledKeys.contains(key); }

// Counts rows and not keys, so disabled keys that no row of the model has do not matter. It walks
// the whole model unless no key is disabled.
int KeloTable::disabledRowCount() const {
    if (spec_.disabledKeys.isEmpty()) return 0;
    int n = 0;
    for (int r = 0, rows = rowCount(); r < rows; ++r) n += isDisabled(rowKeyOf(r)) ? 1 : 0;
    return n;
}

bool KeloTable::isSelectable() const { return rowCount() > 0 && disabledRowCount() < rowCount(); }

void KeloTable::computeAllSelected() {
    const int rows = rowCount();
    // Disabled rows count as dealt with: of 10 rows with 2 disabled, 8 selected ones make all. The
    // test for an empty selection keeps a table with only disabled rows from showing as all
    // selected.
    allSelected_ = rows > 0 && !selected_.isEmpty() && selected_.size() + disabledRowCount() == rows;
    if (headerBox_) {
        headerBox_->setChecked(allSelected_);
        headerBox_->setCheckboxDisabled(!isSelectable());
    }
}

// May be called as often as needed: the select box and the title cells are made once and
// afterwards only placed again.
void KeloTable::rebuildHeader() {
    for (int c = 0; c < int(spec_.columns.size()); ++c) {
        // A single-select table has no box in the header, as selecting all makes no sense there.
        if (spec_.columns[c].key != KeloTableColumn::selectKey || spec_.singleSelect) continue;
        if (!headerBox_) {
            headerBox_ = new KeloCheckbox({.minWidth = int(std::lround(columnWidth(c)))}, header_);
            connect(headerBox_, &KeloCheckbox::changed, this, &KeloTable::toggleAll);
        }
        fitColumn(headerBox_, columnWidth(c));
        qreal x = 0;
        for (int k = 0; k < c; ++k) x += columnWidth(k);
        const int h = headerBox_->sizeHint().height();
        headerBox_->setGeometry(int(std::lround(x)), (header_->height() - h) / 2, int(std::lround(columnWidth(c))), h);
        break;
    }
    for (int c = 0; c < int(spec_.columns.size()); ++c) {
        if (!spec_.columns[c].titleBuilder) continue;
        bool made = false;
        // An entry whose widget is null does not count as made, so its builder is asked again.
        for (const auto& [column, cell] : std::as_const(titleCells_)) made = made || (column == c && cell);
        if (made) continue;
        if (QWidget* cell = spec_.columns[c].titleBuilder()) {
            // Changing the parent hides the widget; placeTitleCells() below decides whether it is
            // shown.
            cell->setParent(header_);
            titleCells_.append({c, cell});
        }
    }
    placeTitleCells();
    computeAllSelected();
    header_->update();
}

// Works in content coordinates, where the view covers from up to from + view. It runs after each
// change of scroll position, range or column widths.
void KeloTable::placeTitleCells() {
    const int shift = frozenShift();
    const int view = hscroll_ ? hscroll_->viewport()->width() : int(std::lround(contentWidth()));
    const int from = hscroll_ ? hscroll_->horizontalScrollBar()->value() : 0;
    const auto [leading, trailing] = frozenWidths();
    for (const auto& [c, cell] : std::as_const(titleCells_)) {
        if (!cell) continue;
        qreal x = 0;
        for (int k = 0; k < c; ++k) x += columnWidth(k);
        if (isFrozenLeading(c)) x += shift;
        else if (isFrozenTrailing(c)) x += trailingShift();
        const int w = int(std::lround(columnWidth(c)));
        // With column lines, a cell leaves its column's line showing.
        const int drawn = spec_.columnDividers && c + 1 < int(spec_.columns.size()) ? w - 1 : w;
        cell->setGeometry(int(std::lround(x)), 0, drawn, int(std::lround(spec_.headerHeight)));
        // A cell of the scrolling part shows only its part between the frozen
        // ones: the frozen titles are painted on the row, under every cell.
        const bool frozen = isFrozenLeading(c) || isFrozenTrailing(c);
        const bool noneFrozen = spec_.frozenColumns <= 0 && spec_.frozenTrailingColumns <= 0;
        if (frozen || noneFrozen) {
            // A frozen cell is shown whole and raised above the scrolling ones. Without frozen
            // columns nothing has to be cut, as the scroll area clips the content.
            cell->clearMask();
            cell->setVisible(true);
            if (frozen) cell->raise();
            continue;
        }
        // Both edges are relative to the cell. For a cell at 200, 100 wide, with 120 frozen on the
        // left and the view scrolled by 130, left is 130 + 120 - 200 = 50, so only its right half
        // shows.
        const int left = int(std::lround(std::max<qreal>(0, from + leading - x)));
        // With column lines, the one before the trailing columns stays showing.
        const int beforeTrailing = spec_.columnDividers && spec_.frozenTrailingColumns > 0 ? 1 : 0;
        const int right = int(std::lround(std::min<qreal>(w, from + view - trailing - x - beforeTrailing)));
        // The cell lies wholly under a frozen part or outside the view. It is hidden instead of
        // being given an empty mask.
        if (right <= left) {
            cell->setVisible(false);
            continue;
        }
        if (left == 0 && right == w) cell->clearMask();
        else cell->setMask(QRegion(left, 0, right - left, cell->height()));
        cell->setVisible(true);
    }
}

void KeloTable::refreshSelection() {
    computeAllSelected();
    // Only the rows on screen have widgets; the others read the selection when built.
    body_->forEachBuiltItem([](int, QWidget* w) { static_cast<KeloTableRowWidget*>(w)->refreshSelection(); });
}

// The selection set from outside replaces the current one and emits no selectChanged, unlike a
// choice made by a tap.
void KeloTable::setSelectedKeys(const QVariantList& keys) {
    spec_.selectedKeys = keys;
    selected_ = keys;
    refreshSelection();
}

void KeloTable::setDisabledKeys(const QVariantList& keys) {
    spec_.disabledKeys = keys;
    refreshSelection();
}

// Columns are matched by position, and only titles, their fonts, colours and builders are taken
// over. Widths, keys and cells stay, so no row has to be rebuilt.
void KeloTable::retitle(const QList<KeloTableColumn>& columns) {
    const int n = int(std::min(columns.size(), spec_.columns.size()));
    for (int c = 0; c < n; ++c) {
        KeloTableColumn& mine = spec_.columns[c];
        const KeloTableColumn& given = columns[c];
        mine.title = given.title;
        mine.titleFont = given.titleFont;
        mine.titleColor = given.titleColor;
        if (!mine.titleBuilder && !given.titleBuilder) continue;
        mine.titleBuilder = given.titleBuilder;
        // Walks backwards because removeAt() shifts the later entries down. Dropping the entry is
        // what makes rebuildHeader() call the new builder.
        for (qsizetype i = titleCells_.size() - 1; i >= 0; --i) {
            if (titleCells_[i].first != c) continue;
            if (QWidget* old = titleCells_[i].second) {
                old->hide();
                old->deleteLater();
            }
            titleCells_.removeAt(i);
        }
    }
    rebuildHeader();  // the title cells of the new builders, placed and shown
}

void KeloTable::setColumnWidths(const QList<KeloTableColumn>& columns) {
    const int n = int(std::min(columns.size(), spec_.columns.size()));
    bool changed = false;
    for (int c = 0; c < n; ++c) {
        // Only widths are taken over, by position; extra columns on either side are ignored.
        if (spec_.columns[c].width == columns[c].width) continue;
        spec_.columns[c].width = columns[c].width;
        changed = true;
    }
    if (!changed) return;
    // The sum comes first, since contentWidth() and the flex columns in columnWidth() are worked
    // out from it by everything that follows.
    computeWidth();
    if (!spec_.horizontalScroll) setFixedWidth(int(std::lround(tableWidth())));
    // The sideways range follows the content's width; the value stays where
    // it was while the range holds it.
    content_->setFixedWidth(int(std::lround(contentWidth())));
    markFrozenEdges();
    // Rows without a widget need nothing, as they read the new widths when they are built.
    body_->forEachBuiltItem([](int, QWidget* w) { static_cast<KeloTableRowWidget*>(w)->relayout(); });
    rebuildHeader();
}

void KeloTable::markFrozenEdges() {
    if (!hscroll_) return;
    QWidget* view = hscroll_->viewport();
    const auto [leading, trailing] = frozenWidths();
    // The frozen edges, told on the view for what checks a screen's layout.
    // The columns end with the last one: scrolled to its end the view may
    // cut a column at the frozen edge, which a drag back shows whole.
    view->setProperty("keloFrozenLeft", int(std::lround(leading)));
    view->setProperty("keloFrozenRight", int(std::lround(trailing)));
}

void KeloTable::setLoading(bool loading) {
    spec_.loading = loading;
    body_->setLoading(loading);
}

void KeloTable::toggleAll(bool all) {
    const int rows = rowCount();
    // With no rows there is nothing to select, so the selection stays as it is and no signal is
    // sent.
    if (rows == 0) return;
    // Starting from empty leaves the keys in row order when selecting all, and clearing drops
    // every key, including those no longer in the model.
    selected_.clear();
    if (all) {
        for (int r = 0; r < rows; ++r) {
            const QVariant key = rowKeyOf(r);
            if (!isDisabled(key)) selected_.append(key);
        }
    }
    refreshSelection();
    emit selectChanged(selected_);
}

void KeloTable::toggleRow(int row) {
    const QVariant key = rowKeyOf(row);
    if (isDisabled(key)) return;
    // removeOne() returns false when the key was not there, and then the key is added. A second
    // tap therefore takes back the first.
    if (!selected_.removeOne(key)) selected_.append(key);
    refreshSelection();
    emit selectChanged(selected_);
}

void KeloTable::chooseRow(int row) {
    const QVariant key = rowKeyOf(row);
    if (isDisabled(key)) return;
    // The new key replaces the whole selection. Tapping the chosen row again leaves it chosen and
    // still emits the signal.
    selected_ = {key};
    refreshSelection();
    emit selectChanged(selected_);
}

void KeloTable::onModelReset() {
    // Rows are matched by key: the ones that stay keep their widgets.
    resolveKeys();
    // The keys have to be resolved before this call, because the list asks for row keys and
    // refreshes rows through them.
    body_->updateItems(rowCount());
    computeAllSelected();
    rebuildHeader();
}

void KeloTable::onRowsChanged(int from, int to) {
    // The lower bound covers an invalid index, whose row is -1. Rows without a widget are skipped,
    // as they read the current data when built.
    for (int r = std::max(0, from); r <= to; ++r)
        if (auto* w = static_cast<KeloTableRowWidget*>(body_->itemWidget(r))) w->refresh();
}

QWidget* labelWidgetGet(const QString& text, int width, int height, Qt::Alignment alignment, QWidget* parent) {
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("GridHeaderCell"));
    cell->setFixedSize(width, height);
    // A plain widget paints its palette's window colour only with this set; without it the header
    // colour below would not show.
    cell->setAutoFillBackground(true);
    QPalette pal = cell->palette();
    pal.setColor(QPalette::Window, KeloColor::gridHeader);
    cell->setPalette(pal);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(12, 0, 12, 0);
    auto* label = keloLabel(text, 14, 600, KeloColor::text, cell);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return cell;
}

// ---- KeloTableModel

void KeloTableModel::learnKeys(const QVariantMap& row) {
    for (auto it = row.begin(); it != row.end(); ++it) {
        // A key already known keeps its place, since its position is its role number. With "a" and
        // "b" known, "a" is Qt::UserRole and "b" is Qt::UserRole + 1, and a new key gets the next
        // number.
        if (std::find(keyOfRole_.begin(), keyOfRole_.end(), it.key()) != keyOfRole_.end()) continue;
        roles_.insert(Qt::UserRole + int(keyOfRole_.size()), it.key().toUtf8());
        keyOfRole_.push_back(it.key());
    }
}

void KeloTableModel::setRows(QList<QVariantMap> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Keys are learned before the reset ends, because the table reads roleNames() as soon as
    // modelReset arrives. Keys of earlier rows are kept, so role numbers already handed out stay
    // valid.
    for (const QVariantMap& r : rows_) learnKeys(r);
    endResetModel();
}

void KeloTableModel::appendRows(const QList<QVariantMap>& rows) {
    // An empty insert must not be announced, as its last row would come before its first.
    if (rows.isEmpty()) return;
    // The last row is inclusive: 10 rows added to 20 are announced as 20 to 29.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size() - 1));
    for (const QVariantMap& r : rows) {
        learnKeys(r);
        rows_.append(r);
    }
    endInsertRows();
}

void KeloTableModel::setRow(int index, const QVariantMap& row) {
    // A row number outside the model is ignored without a signal.
    if (index < 0 || index >= rows_.size()) return;
    learnKeys(row);
    rows_[index] = row;
    // The parameter hides the model's index() method, hence the explicit this.
    emit dataChanged(this->index(index), this->index(index));
}

// The model is a flat list, so a valid parent has no children.
int KeloTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant KeloTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const int k = role - Qt::UserRole;
    // Built-in roles such as Qt::DisplayRole lie below Qt::UserRole and give a negative k, so they
    // have no value here. Cells are reached through the named roles alone.
    if (k < 0 || k >= int(keyOfRole_.size())) return {};
    // Rows need not have the same keys; one that is missing in this row yields an invalid value.
    return rows_[index.row()].value(keyOfRole_[k]);
}

QHash<int, QByteArray> KeloTableModel::roleNames() const { return roles_; }

}  // namespace kelo

#include "moc_kelo_table.cpp"
