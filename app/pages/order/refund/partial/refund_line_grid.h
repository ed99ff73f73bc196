#pragma once
// The grid of the partial refund's line tables: a KeloTable whose leading
// columns stay put while the others scroll sideways under a finger. It is two
// tables over one row model, side by side, both as tall as all their rows, so
// the page scrolls them up and down together and only the right part moves
// sideways.
//
//   auto* grid = new RefundLineGrid({.columns = cols, .frozenCount = 2, .rows = model,
//                                    .width = 1000, .rowHeight = 80}, this);
//   model->setRows(...); grid->fitRows();
#include "widgets/common/kelo_table.h"

#include <QList>
#include <QWidget>

namespace kelo {

struct RefundLineGridSpec {
    QList<KeloTableColumn> columns;
    int frozenCount = 1;             // the leading columns that do not scroll
    KeloTableModel* rows = nullptr;  // not owned
    qreal width = 0;                 // the grid on the page
    qreal headerHeight = 40;
    qreal rowHeight = 56;
};

class RefundLineGrid : public QWidget {
    Q_OBJECT
public:
    explicit RefundLineGrid(const RefundLineGridSpec& spec, QWidget* parent = nullptr);

    // Takes the height of the header and of every row of the model.
    void fitRows();
    // The same columns with new titles (another language): both parts'
    // headers are set in place; the rows and the scroll stay.
    void retitle(const QList<KeloTableColumn>& columns);
    qreal columnsWidth() const { return columnsWidth_; }
    KeloTable* frozenPart() const { return frozen_; }
    KeloTable* scrollingPart() const { return scrolling_; }
    // The part and column index that show `key`; null when no column has it.
    KeloTable* partOf(const QString& key, int* column = nullptr) const;
    // The widget of a view cell of row `row` (its column's cell widget), null for text cells.
    QWidget* cellWidget(int row, const QString& key) const;
    // What a text cell shows.
    QString cellText(int row, const QString& key) const;
    // The column keys in order, as the header shows them.
    QStringList columnKeys() const;
    qreal columnWidth(const QString& key) const;

private:
    RefundLineGridSpec spec_;
    qreal columnsWidth_ = 0;
    KeloTable* frozen_;
    KeloTable* scrolling_;
};

}  // namespace kelo
