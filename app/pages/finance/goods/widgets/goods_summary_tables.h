#pragma once
// The goods sales report's five tables (goods, specs, add-ons, categories,
// refunds): the table's own filters above one grid of its holder's rows.
//
// The grid pages with its holder (20 rows a page, the next when scrolled to
// its end, a spinner row while one loads); its totals row stays on top under
// the headers, its leading columns stay in place sideways (two in the goods
// table, one elsewhere). A tap on a sortable header sorts on the back-end: a
// new column ascending, the same one the other way. The grid keeps its scroll
// places across answers to the same request (a reload, a page); the first
// page of a new sort or filter shows from the grid's top.
#include "i18n/translations.h"
#include "pages/finance/goods/state/goods_summary_state.h"

#include <QHash>
#include <QLabel>

#include "widgets/common/kelo_table.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloTable;
class KeloTableModel;

struct GoodsReportColumnDef {
    QString key;       // the record key; the grid column's name
    QString title;
    QString tip;       // empty: none
    bool sortable = false;
    qreal width = 142;
    std::optional<qreal> tipHeight;  // the tip dialog's own height
};

struct GoodsReportTableDef {
    QList<GoodsReportColumnDef> columns;  // only the visible ones
    int frozenColumns = 1;
    QStringList totalBlanks;  // columns of the totals row shown as "-"
    // A row's values before they become texts (the refund table's labels).
    std::function<Json::Object(Json::Object)> rowMap;
};

// The refund table's label of a sale or refund type: the current language's
// label of the code, or of the code a Chinese or current-language label
// names (case and blanks aside), else the text as sent, else empty.
QString goodsTranslateType(std::optional<qint64> code, const std::optional<QString>& text,
                           const QHash<qint64, QString>& labels, const QHash<QString, qint64>& aliases);
QString goodsNormalizeTypeAlias(const QString& text);
QHash<QString, qint64> goodsBuildTypeAliases(const QHash<qint64, QString>& chinese,
                                             const QHash<qint64, QString>& current);
QHash<qint64, QString> goodsSaleTypeLabels(const Translations& tr);
QHash<qint64, QString> goodsRefundTypeLabels(const Translations& tr);

// The text of a goods report key in the current language ("" when absent).
QString goodsSummaryText(const QString& key);

class GoodsReportTable : public QWidget {
    Q_OBJECT
public:
    // `filters` builds the rows above the grid at each rebuild; `def` the
    // grid's columns for the request as it stands.
    GoodsReportTable(GoodsReportRpBase* rp, std::function<GoodsReportTableDef()> def,
                     std::function<QList<QWidget*>()> filters, QWidget* parent = nullptr);

    GoodsReportRpBase* holder() const { return rp_; }
    KeloTable* grid() const { return grid_; }
    // The grid's height rule: min(rows × 36 + 42, screen height − 272).
    static int gridHeight(int rows, int screenHeight);
    // What a tap on a sortable header does.
    void tapHeader(const QString& column);
    // The cell texts of a row as shown (row 0: the totals row).
    QStringList rowTexts(int row) const;
    QStringList columnKeys() const;

private:
    void rebuild();
    void onRowsChanged();
    QList<KeloTableColumn> columnsOf();
    void refreshHeaders();
    QVariantMap rowOf(const Json::Object& record, bool total) const;
    QWidget* headerCell(const GoodsReportColumnDef& column, const QVariantMap& totals);

    QPointer<GoodsReportRpBase> rp_;
    std::function<GoodsReportTableDef()> def_;
    std::function<QList<QWidget*>()> filters_;
    GoodsReportTableDef shownDef_;
    QVBoxLayout* column_;
    QWidget* gridBox_ = nullptr;
    QPointer<KeloTable> grid_;
    KeloTableModel* model_;
    QVariantMap totals_;
    // What a header cell shows of the answer: set in place on the next.
    struct HeaderParts {
        QPointer<QWidget> marker;
        QPointer<QLabel> total;
    };
    QHash<QString, HeaderParts> headerParts_;
    QStringList shownKeys_;
    QStringList shownTitles_;
    QList<qreal> shownWidths_;
    bool shownEmpty_ = false;
    int shownRows_ = 0;
    QString shownSort_;
    bool shownAscending_ = false;
    quint64 shownGeneration_ = 0;
    QByteArray shownQuery_;
};

// The five tables, each over its holder (made by GoodsSummaryState).
QWidget* goodsSummaryTable(GoodsComprehensiveSummaryRp* rp, QWidget* parent);
QWidget* goodsSpecTable(GoodsSpecSummaryRp* rp, QWidget* parent);
QWidget* goodsIngredientTable(GoodsIngredientSummaryRp* rp, QWidget* parent);
QWidget* goodsCateTable(GoodsCateSummaryRp* rp, QWidget* parent);
QWidget* goodsRefundTable(GoodsRefundSummaryRp* rp, QWidget* parent);

}  // namespace kelo
