/*
 * Splits one column list at frozenCount and gives each half to its own table, both reading the
 * same row model. Equal header and row heights keep the two halves level, and fitRows sets their
 * common height. Nothing here listens to the model, so fitRows has to be called again when the
 * number of rows changes. Lookups by key go through partOf, which finds the half that holds the
 * column.
 */
#include "pages/order/refund/partial/refund_line_grid.h"

#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Both halves are described here so that their heights and padding cannot drift apart; they differ
// only in columns, width and sideways scrolling.
KeloTableSpec lineGridPart(const RefundLineGridSpec& s, QList<KeloTableColumn> columns, bool scrolls, qreal width) {
    QFont header = KeloTheme::font(14, 700);
    return KeloTableSpec{.columns = std::move(columns),
                         .data = s.rows,
                         .headerHeight = s.headerHeight,
                         .headerFont = header,
                         .headerFontSize = 13,  // two lines fit the 40-high band
                         .headerTextColor = KeloColor::text,
                         .rowHeight = s.rowHeight,
                         .cellPadding = 10,
                         .horizontalScroll = scrolls,
                         .width = width};
}

}  // namespace

RefundLineGrid::RefundLineGrid(const RefundLineGridSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    // A count beyond the list, say 9 for 5 columns, freezes all 5 and leaves the right part
    // without columns.
    const int frozenCount = std::clamp(spec_.frozenCount, 0, int(spec_.columns.size()));
    QList<KeloTableColumn> lead = spec_.columns.mid(0, frozenCount);
    QList<KeloTableColumn> rest = spec_.columns.mid(frozenCount);
    qreal leadWidth = 0;
    for (const KeloTableColumn& c : lead) leadWidth += c.width;
    for (const KeloTableColumn& c : spec_.columns) columnsWidth_ += c.width;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    frozen_ = new KeloTable(lineGridPart(spec_, lead, false, leadWidth), this);
    frozen_->setObjectName(QStringLiteral("refundLineGridFrozen"));
    // The right part gets what the frozen columns leave: 1000 wide with 340 frozen gives 660.
    // Columns that need more than that are reached by scrolling.
    scrolling_ = new KeloTable(lineGridPart(spec_, rest, true, std::max<qreal>(0, spec_.width - leadWidth)), this);
    scrolling_->setObjectName(QStringLiteral("refundLineGridScrolling"));
    scrolling_->setFixedWidth(int(std::lround(std::max<qreal>(0, spec_.width - leadWidth))));
    row->addWidget(frozen_);
    row->addWidget(scrolling_);
    setFixedWidth(int(std::lround(spec_.width)));
    // Must follow the creation of both tables, since it sets the height of each.
    fitRows();
}

void RefundLineGrid::fitRows() {
    const int rows = spec_.rows ? spec_.rows->rowCount() : 0;
    // A 40-high header and 3 rows of 80 give 280; without a model only the header's height
    // remains.
    const int h = int(std::lround(spec_.headerHeight + rows * spec_.rowHeight));
    frozen_->setFixedHeight(h);
    scrolling_->setFixedHeight(h);
    setFixedHeight(h);
}

void RefundLineGrid::retitle(const QList<KeloTableColumn>& columns) {
    // A list of another length is ignored, as it could not be split over the existing columns.
    // Widths are expected to be unchanged, because columnsWidth_ is not summed again.
    if (columns.size() != spec_.columns.size()) return;
    spec_.columns = columns;
    const int frozenCount = std::clamp(spec_.frozenCount, 0, int(spec_.columns.size()));
    frozen_->retitle(spec_.columns.mid(0, frozenCount));
    scrolling_->retitle(spec_.columns.mid(frozenCount));
}

// The index counts within the part, not the grid: with 2 frozen columns, the third one is index 0
// of the scrolling part. When the key is not found, the caller's variable keeps its value.
KeloTable* RefundLineGrid::partOf(const QString& key, int* column) const {
    for (KeloTable* part : {frozen_, scrolling_}) {
        const QList<KeloTableColumn>& cols = part->spec().columns;
        for (int i = 0; i < int(cols.size()); ++i) {
            if (cols[i].key != key) continue;
            if (column) *column = i;
            return part;
        }
    }
    return nullptr;
}

QWidget* RefundLineGrid::cellWidget(int row, const QString& key) const {
    int column = -1;
    KeloTable* part = partOf(key, &column);
    QWidget* rowWidget = part ? part->rowWidget(row) : nullptr;
    if (!rowWidget) return nullptr;
    // The row lays its cells out left to right, one child per view cell.
    qreal x = 0;
    // Finds the cell by position: with columns 40 and 300 wide, column 1 starts at x = 40 and is
    // probed at x = 190, halfway down the row. This works only once the row has laid out its
    // children.
    for (int i = 0; i < column; ++i) x += part->columnWidth(i);
    const QPoint at(int(std::lround(x + part->columnWidth(column) / 2)), int(spec_.rowHeight / 2));
    for (QObject* o : rowWidget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->geometry().contains(at)) return w;
    }
    return nullptr;
}

QString RefundLineGrid::cellText(int row, const QString& key) const {
    KeloTable* part = partOf(key);
    return part ? part->cellText(row, key) : QString();
}

QStringList RefundLineGrid::columnKeys() const {
    QStringList keys;
    for (const KeloTableColumn& c : spec_.columns) keys << c.key;
    return keys;
}

// Gives the width from the spec, and 0 for an unknown key.
qreal RefundLineGrid::columnWidth(const QString& key) const {
    for (const KeloTableColumn& c : spec_.columns)
        if (c.key == key) return c.width;
    return 0;
}

}  // namespace kelo

#include "moc_refund_line_grid.cpp"
