#pragma once
// The application's table: a fixed header row over a scrolling body, with
// selection by check boxes or a radio mark, an operations column, cells drawn
// by the caller, rows that unfold extra content and an optional horizontal
// scroll. It neither sorts nor filters and shows no placeholder when empty
// (screens show KeloNoData instead).
//
// Rows come from a Qt model. A column shows the value under its key: the
// model's role of that name (roleNames()), else the model column whose
// horizontal header is that name. KeloTableModel holds JSON-like rows:
//
//   auto* rows = new KeloTableModel(this);
//   rows->setRows({{{"id", 1}, {"name", "可乐"}, {"price", 3.5}}, ...});
//   auto* table = new KeloTable({.columns = {{.key = "col-select", .width = 48},
//                                            {.key = "name", .width = 200, .title = "名称"},
//                                            {.key = "price", .width = 100, .title = "价格", .align = "end"}},
//                                .data = rows, .rowKey = "id", .headerHeight = 50, .rowHeight = 54,
//                                .height = 400}, this);
//   connect(table, &KeloTable::selectChanged, this, [=](const QVariantList& keys) { table->setSelectedKeys(keys); });
//
// The body builds only the rows on screen (KeloListview), so 10,000 rows cost
// what one screen of them costs. A change of the model updates what shows in
// place: rows are matched by `rowKey`, a row that stays keeps its widget, and
// only the cells of a row whose values changed are drawn again (a built cell
// through its column's cellUpdater); a typing, pressed or scrolled row stays.
#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QScrollArea;
class QScrollBar;

namespace kelo {

class KeloCheckbox;
class KeloListview;
class KeloTable;

// One row as the builders see it: its index and its values by key.
class KeloTableRow {
public:
    KeloTableRow(const KeloTable* table, int index) : table_(table), index_(index) {}
    int index() const { return index_; }
    QVariant value(const QString& key) const;
    QVariant operator[](const QString& key) const { return value(key); }

private:
    const KeloTable* table_;
    int index_;
};

struct KeloTableColumn {
    // The row's key whose value shows. "col-select" is the selection column,
    // "col-operate" the operations column (its text is end-aligned).
    QString key;
    qreal width = 100;
    QString title;
    QString align;                          // "end", "center", else the start
    std::optional<QFont> titleFont;         // the header cell's style
    QColor titleColor;
    bool flex = false;                      // takes what is left of the table's `width`
    std::function<QWidget*(const KeloTableRow& row, int index)> cellBuilder;
    // Brings a cell that cellBuilder made up to date when its row's values
    // changed (false: it cannot, and the cell is built anew). Absent: such a
    // cell is built anew; a cell the cashier types in wants one.
    std::function<bool(QWidget* cell, const KeloTableRow& row, int index)> cellUpdater;
    std::function<QWidget*(const KeloTableRow& row, qreal tableWidth, int index)> expandBuilder;
    // The header cell drawn by the caller in place of the title (a title
    // with a tip, say); hidden while it is scrolled under frozen columns.
    std::function<QWidget*()> titleBuilder;

    static inline const QString selectKey = QStringLiteral("col-select");
    static inline const QString operateKey = QStringLiteral("col-operate");
};

struct KeloTableSpec {
    QList<KeloTableColumn> columns;
    QAbstractItemModel* data = nullptr;     // the rows; the table does not own it
    QString rowKey = QStringLiteral("id");
    bool loading = false;
    qreal headerHeight = 50;
    QColor headerColor;                     // invalid: #F7F8FA
    std::optional<QFont> headerFont;        // the header cells' style (14 pixels); absent: medium
    std::optional<qreal> headerFontSize;    // absent: 14, whatever the style says
    QColor headerTextColor;                 // invalid: the secondary text colour
    qreal rowHeight = 54;
    // The height of one row (its index) when rows differ, a cell whose text
    // wraps onto more lines than `rowHeight` holds; absent: `rowHeight`.
    std::function<qreal(int row)> rowHeightOf;
    std::function<void(QScrollBar*)> onScrollControllerReady;
    QVariantList selectedKeys;
    std::optional<qreal> cellPadding;       // absent: 12
    bool showFooter = false;
    bool horizontalScroll = false;
    std::optional<qreal> height;            // the whole table; the body gets height − headerHeight
    std::optional<qreal> width;             // absent: the sum of the column widths
    bool hideRowDivider = false;
    // Lines between the columns too, in the header and the body (the report
    // grids with lines in both directions).
    bool columnDividers = false;
    std::optional<qreal> loadMoreThreshold;
    bool singleSelect = false;
    QVariantList disabledKeys;              // rows that cannot be selected
    // With horizontalScroll: the leading columns that stay in place while the
    // others scroll sideways under them (their cells on a white ground).
    int frozenColumns = 0;
    // The same for trailing columns: they stay at the right edge of the view.
    int frozenTrailingColumns = 0;
    bool slimFooter = false;                // KeloListviewSpec::slimFooter
    std::function<QString()> footerEndText; // KeloListviewSpec::endText
};

class KeloTable : public QWidget {
    Q_OBJECT
public:
    explicit KeloTable(const KeloTableSpec& spec, QWidget* parent = nullptr);
    ~KeloTable() override;

    const KeloTableSpec& spec() const { return spec_; }
    // The owner's selection: replaces the table's.
    void setSelectedKeys(const QVariantList& keys);
    void setDisabledKeys(const QVariantList& keys);
    void setLoading(bool loading);
    // The header of `columns` (the same columns, with their titles in another
    // language, say): titles, title styles and title cells are set in place;
    // the rows, their cells and the scroll stay. A title cell drawn by the
    // caller is built anew from the column's titleBuilder.
    void retitle(const QList<KeloTableColumn>& columns);
    // The widths of `columns` (the same columns, laid out for another
    // language, say): the header, the rows built and their cells are laid
    // out again in place; the rows, their cells, the scroll down and sideways
    // (within the new range), a press on a cell and a drag stay. With
    // retitle, the one way a table there is takes a new language's columns.
    void setColumnWidths(const QList<KeloTableColumn>& columns);
    QVariantList selected() const { return selected_; }
    bool allSelected() const { return allSelected_; }

    qreal columnsWidth() const { return columnsWidth_; }
    // The height of row `row` (`rowHeightOf`, else `rowHeight`), its expanded parts aside.
    qreal rowHeightAt(int row) const;
    // The width the table takes on its page.
    qreal tableWidth() const;
    // The width of its header and rows: with horizontalScroll, the columns may
    // be wider than the table, and the rest scrolls into view.
    qreal contentWidth() const;
    // The drawn width of column `i` (a flex column absorbs the difference).
    qreal columnWidth(int i) const;
    // How far the frozen columns are moved right to stay in view (the
    // sideways scroll position; 0 without frozen columns).
    int frozenShift() const;
    // How far the trailing frozen columns are moved (left, so at most 0) to
    // stay at the right edge of the view.
    int trailingShift() const;
    // Whether column `i` is a leading or a trailing frozen column.
    bool isFrozenLeading(int i) const { return i < spec_.frozenColumns; }
    bool isFrozenTrailing(int i) const { return i >= int(spec_.columns.size()) - spec_.frozenTrailingColumns; }
    QScrollArea* horizontalArea() const { return hscroll_; }
    // Where the columns that scroll show, in the coordinates of the sideways
    // area's viewport (of the table without one): the view less the frozen
    // columns at either edge.
    QRect scrollingBand() const;

    int rowCount() const;
    QVariant rowKeyOf(int row) const;
    QVariant value(int row, const QString& key) const;

    KeloListview* body() const { return body_; }
    QScrollBar* scrollController() const;
    // The header's select-all box (multi-selection with a select column).
    KeloCheckbox* headerCheckbox() const { return headerBox_; }
    // The widget of row `i` while it is on screen.
    QWidget* rowWidget(int row) const;
    // What a text cell shows (a value that is not a text by its text form;
    // a row without the key shows nothing).
    QString cellText(int row, const QString& key) const;

    // What a tap on a row's box does; the row widgets call these.
    void toggleRow(int row);
    void chooseRow(int row);
    void toggleAll(bool all);

signals:
    void selectChanged(const QVariantList& selected);
    void loadMore();

private:
    friend class KeloTableRowWidget;
    friend class KeloTableHeaderRow;
    friend class KeloTableRow;
    void resolveKeys();
    void computeWidth();
    void computeAllSelected();
    int disabledRowCount() const;
    bool isDisabled(const QVariant& key) const;
    bool isSelectable() const;
    void refreshSelection();
    void rebuildHeader();
    void placeTitleCells();
    // Tells the sideways view where the frozen columns keep it (layout checks).
    void markFrozenEdges();
    // The widths of the leading and of the trailing frozen columns.
    std::pair<qreal, qreal> frozenWidths() const;
    void onModelReset();
    void onRowsChanged(int from, int to);

    KeloTableSpec spec_;
    QPointer<QAbstractItemModel> model_;
    QHash<QString, int> roleOf_;    // key → role
    QHash<QString, int> columnOf_;  // key → model column, for keys that are no role
    QVariantList selected_;
    bool allSelected_ = false;
    qreal columnsWidth_ = 0;
    QWidget* content_;
    QWidget* header_;
    KeloCheckbox* headerBox_ = nullptr;
    KeloListview* body_;
    QScrollArea* hscroll_ = nullptr;
    QList<QPair<int, QPointer<QWidget>>> titleCells_;  // column, its header cell
};

// The header cell of a data grid drawn from widgets (the selectors' and
// member dialogs' grids): the text at 14 semibold on the light-grey header
// colour (#F2F5F8), inset 12 left and right, aligned by `alignment` and
// centred vertically.
QWidget* labelWidgetGet(const QString& text, int width, int height, Qt::Alignment alignment = Qt::AlignLeft,
                        QWidget* parent = nullptr);

// JSON-like rows for a KeloTable: each row a map from key to value. Every key
// of any row is a role (Qt::UserRole + n, named by the key).
class KeloTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<QVariantMap> rows);
    void appendRows(const QList<QVariantMap>& rows);
    void setRow(int index, const QVariantMap& row);
    const QVariantMap& row(int index) const { return rows_[index]; }
    const QList<QVariantMap>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void learnKeys(const QVariantMap& row);
    QList<QVariantMap> rows_;
    QHash<int, QByteArray> roles_;
    std::vector<QString> keyOfRole_;  // role − Qt::UserRole → key
};

}  // namespace kelo
